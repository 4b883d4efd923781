/*
 * Loads a comparison or criteria table into a grid, edits it, saves it and reads the rows back by
 * SQL. In a comparison table column 1 holds the rank titles, column 2 each rank's own differential
 * and the columns from 3 on the matrix. RecalcKakusa derives a matrix cell as (100 + comparable) /
 * (100 + standard) × 100 − 100, with the digits set by keta and the rounding by hasu. Saving needs
 * a successful load first: without one SaveHijun returns true and writes nothing. A save that
 * fails midway leaves the old rows in place.
 */
#include "core/editors/HijunDel.h"
#include "core/editors/HijunGrid.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The grid's cell as a number (an empty cell reads 0).
double cell(HijunGrid& table, qint32 col, qint32 row) {
    return Val(table.grid().cellText(col, row));
}

// One comparison table of the residential use, opened on the item 幅員 (five ranks: 優る, やや優る,
// 普通, やや劣る, 劣る). Rows and columns below count ranks: cell(c + 2, r) compares a comparable of rank c with a
// standard land of rank r.
class HijunGridTest : public test::AppTest {
protected:
    void SetUp() override { hijun.addTables(1, youto); }

    // Leaves the area fields at their defaults, which the test of a missing item depends on.
    HijunKey key(const QString& komoku = u("幅員")) const {
        HijunKey k;
        k.kbn = 1;
        k.chiikiKbn = 1;
        k.youtoName = youto;
        k.hijunName = hijun.hijunName();
        k.jyokenName = u("街路条件");
        k.komokuName = komoku;
        return k;
    }
    int count(const QString& sql, const QVariantList& params = {}) { return hijun.db().scalar(sql, params).toInt(); }
    // The stored differential of one cell of the item.
    double stored(qint32 row, qint32 col) {
        // Row and column are ranks here, row first, while cell() takes the grid column first:
        // stored(3, 1) is the value that cell(table, 3, 3) shows.
        return hijun.db()
            .scalar(QStringLiteral("SELECT F_KAKUSA FROM T_KAKUSA WHERE F_PARENT_CODE = ? AND F_ROW = ? AND F_COL = ?"),
                    {hijun.itemCode(item), row, col})
            .toDouble();
    }
    // The row counts of three tables in one string, so a single comparison shows that no row was
    // added or lost. Changed values do not show in it and have to be checked apart.
    QString counts() {
        return QStringLiteral("%1 %2 %3")
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")))
            .arg(count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA")));
    }

    const QString youto = u("標準住宅地域");
    test::HijunFixture hijun{app.path(QStringLiteral("Hijun.MDB"))};
    const test::HijunItem item{1, 1, u("標準住宅地域"), u("街路条件"), u("幅員")};
};

TEST_F(HijunGridTest, RecalculationRoundsWithTheSettings) {
    struct Case {
        qint32 keta;
        qint32 hasu;
        double best;      // own differential of 優る (row 1)
        double standard;  // own differential of 普通 (row 3)
        // Grid cell (3, 3): 105 / 100 × 100 − 100 = 5.
        double bestOnStandard;
        // Grid cell (5, 1): 100 / 105 × 100 − 100 = −4.7619, before keta and hasu are applied.
        double standardOnBest;
    };
    const Case cases[] = {
        {2, 2, 5, 0, 5.0, -4.7},   // −4.7619 cut
        {2, 1, 5, 0, 5.0, -4.8},   // rounded half up
        {3, 2, 5, 0, 5.0, -4.76},  // two decimals
        {1, 1, 5, 0, 5, -5},       // whole numbers
        {2, 1, 0, 0, 0, 0},        // all zero gives zero
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("KETA %1 HASU %2").arg(c.keta).arg(c.hasu).toStdString());
        HijunGrid table(2);
        ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
        // A keta of 1 leaves whole numbers, 2 one decimal and 3 two decimals; a hasu of 1 rounds
        // and 2 cuts.
        table.setKeta(c.keta);
        table.setHasu(c.hasu);
        table.grid().setCellNumber(2, 1, c.best);
        table.grid().setCellNumber(2, 3, c.standard);
        table.RecalcKakusa();
        EXPECT_DOUBLE_EQ(cell(table, 3, 3), c.bestOnStandard);
        EXPECT_DOUBLE_EQ(cell(table, 5, 1), c.standardOnBest);
        EXPECT_EQ(table.grid().cellText(3, 1), QString());  // the diagonal untouched
    }
}

TEST_F(HijunGridTest, RecalculationCutsTheOwnDifferentialsToTheSetting) {
    HijunGrid table(2);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    table.setKeta(3);
    table.grid().setCellNumber(2, 1, 5.19);
    table.setKeta(2);  // re-typed only: the cell still holds 5.19
    table.setHasu(2);
    table.RecalcKakusa();
    // 5.19 cut to one decimal is 5.1, where rounding would give 5.2. 普通 has a differential of 0,
    // so the matrix cell equals that of 優る.
    EXPECT_DOUBLE_EQ(cell(table, 3, 3), 5.1);
}

TEST_F(HijunGridTest, AStandardRankOfMinusHundredKeepsItsRow) {
    HijunGrid table(2);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    // The divisor of the whole first row becomes 100 − 100 = 0, so none of its cells can be
    // computed.
    table.grid().setCellNumber(2, 1, -100);
    // 7 and 8 serve as markers: they would be gone if the row were computed or emptied.
    table.grid().setCellNumber(4, 1, 7);
    table.grid().setCellNumber(5, 1, 8);
    table.RecalcKakusa();
    EXPECT_DOUBLE_EQ(cell(table, 4, 1), 7);
    EXPECT_DOUBLE_EQ(cell(table, 5, 1), 8);
    EXPECT_DOUBLE_EQ(cell(table, 3, 3), -100);  // as a comparable it is worth nothing
}

TEST_F(HijunGridTest, AResultOutsideTheRangeKeepsItsCellAndIsNamed) {
    // 劣る (row 5) at −99: a comparable of any other rank against it computes as 9,900, which no
    // cell of the setting takes. Those cells keep their stored 12.5 and the save writes 12.5.
    hijun.setKakusa(item, u("劣る"), u("優る"), 12.5);
    hijun.setKakusa(item, u("劣る"), u("普通"), 12.5);
    struct Case {
        qint32 keta;
        const char* range;
        const char* bestOnWorst;
    };
    // 優る is set to 1 below, so against 劣る it comes to 101 / 1 × 100 − 100 = 10,000, which is above
    // the upper end of both ranges.
    const Case cases[] = {
        {2, "（-999.9～999.9）", "「劣る」の行・「優る」の列：10,000.0"},
        {1, "（-999～999）", "「劣る」の行・「優る」の列：10,000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keta);
        // The box of the previous pass would upset the count of 1 below.
        app.prompter().clear();
        HijunGrid table(2);
        ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
        table.setKeta(c.keta);
        table.grid().setCellNumber(2, 1, 1);
        table.grid().setCellNumber(2, 5, -99);
        app.prompter().answer(vbOK);
        table.RecalcKakusa();

        ASSERT_EQ(app.prompter().boxes().size(), 1);
        const auto box = app.prompter().boxes().at(0);
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        const QStringList lines = box.text.split(QStringLiteral("\r\n"));
        // Two lines of text come first, then one for each of the four other ranks. The fifth cell
        // of the row is the diagonal and is not computed.
        ASSERT_EQ(lines.size(), 6) << box.text.toStdString();
        EXPECT_TRUE(lines[0].contains(u(c.range))) << lines[0].toStdString();
        EXPECT_EQ(lines[2], u(c.bestOnWorst));
        EXPECT_TRUE(lines[3].startsWith(u("「劣る」の行・「やや優る」の列：")));
        EXPECT_TRUE(lines[5].startsWith(u("「劣る」の行・「やや劣る」の列：")));
        EXPECT_EQ(table.grid().cellText(3, 5).toDouble(), 12.5) << "kept, never emptied";
        // No 12.5 was stored for やや優る, so the cell it keeps reads 0 and not the computed 9,900.
        EXPECT_EQ(table.grid().cellText(4, 5).toDouble(), 0);
        // 劣る against 優る is 1 / 101 × 100 − 100 = −99.0099, which fits both ranges and shows as
        // −99.
        EXPECT_DOUBLE_EQ(cell(table, 7, 1), -99) << "the other cells are computed";
        EXPECT_DOUBLE_EQ(cell(table, 3, 3), 1);

        ASSERT_TRUE(table.SaveHijun(hijun.db()));
        // With a keta of 1 the save stores integer parts, so the 12.5 still shown in the grid goes
        // into the table as 12.
        EXPECT_DOUBLE_EQ(stored(5, 1), c.keta == 1 ? 12 : 12.5);
        EXPECT_DOUBLE_EQ(stored(5, 3), c.keta == 1 ? 12 : 12.5);
        // Lets the next pass start from 12.5 again, whatever this one has stored.
        hijun.setKakusa(item, u("劣る"), u("優る"), 12.5);
        hijun.setKakusa(item, u("劣る"), u("普通"), 12.5);
    }
}

TEST_F(HijunGridTest, LoadsTheStoredTableAndSavesEveryCell) {
    hijun.setKakusa(item, u("普通"), u("優る"), 2.5);
    HijunGrid table(2);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    const qint32 n = table.rankCount();
    ASSERT_EQ(n, 5);
    EXPECT_EQ(table.grid().MaxCols(), n + 2);
    EXPECT_EQ(table.grid().cellText(1, 1), u("優る"));
    EXPECT_EQ(table.grid().cellText(3, 0), u("優る"));
    EXPECT_DOUBLE_EQ(cell(table, 3, 3), 2.5);
    // Grid column 5 is rank 5 − 2 = 3, the same rank as row 3.
    EXPECT_TRUE(table.grid().cellLock(5, 3));  // the diagonal
    EXPECT_EQ(table.grid().cellBackColor(5, 3), vbButtonFace);
    EXPECT_EQ(table.keta(), 2);
    EXPECT_EQ(table.hasu(), 1);

    // A keta of 3 makes room for two decimals, so that the change to 1 below meets values with a
    // fraction.
    table.setKeta(3);
    table.grid().setCellNumber(5, 1, 4.76);
    table.grid().setCellNumber(3, 3, -4.76);
    table.setKeta(1);  // 小数点なし without 再計算: the integer parts are stored
    table.setHasu(6);
    ASSERT_TRUE(table.SaveHijun(hijun.db()));

    const qint32 code = hijun.itemCode(item);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI WHERE F_PARENT_CODE = ?"), {code}), n);
    // The diagonal is stored as well, which makes 5 × 5 = 25 rows and not 20.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA WHERE F_PARENT_CODE = ?"), {code}), n * n);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA WHERE F_PARENT_CODE = ? AND F_ROW = F_COL AND "
                                   "F_KAKUSA = 0"),
                    {code}),
              n);
    // 4.76 and −4.76 lose their decimals towards zero, so the second becomes −4 and not −5. Column
    // 2 was left alone, so the save does not recalculate over these typed cells.
    EXPECT_DOUBLE_EQ(stored(1, 3), 4);
    EXPECT_DOUBLE_EQ(stored(3, 1), -4);
    // Reads both settings as one number: keta 1 × 10 + hasu 6 = 16.
    EXPECT_EQ(count(QStringLiteral("SELECT F_KETA * 10 + F_HASU FROM T_MAIN WHERE F_CODE = ?"), {code}), 16);
    EXPECT_EQ(hijun.db()
                  .scalar(QStringLiteral("SELECT F_COL_TITLE FROM T_KAKUSA WHERE F_PARENT_CODE = ? AND F_ROW = 1 "
                                         "AND F_COL = 3"),
                          {code})
                  .toString(),
              u("普通"));
}

// The matrix is derived from the ranks' own differentials: saved after the user changed one
// (幅員 優る 3 → 5) without 再計算, the table is recalculated first, so the matrix stored and shown
// again is that of 5, not the 3.0 of before. A matrix cell typed over differentials left as they
// were is the user's and is saved as typed.
TEST_F(HijunGridTest, ASaveAfterAnOwnDifferentialChangedStoresTheMatrixDerivedFromIt) {
    {
        HijunGrid table(2);
        ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
        table.grid().setCellNumber(2, 1, 3);
        table.RecalcKakusa();
        ASSERT_TRUE(table.SaveHijun(hijun.db()));
        // The database now holds a matrix made from 3, the outdated value that the next save must
        // replace.
        EXPECT_DOUBLE_EQ(stored(3, 1), 3.0);
    }
    {
        HijunGrid table(2);
        ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
        // Typed as by a user and followed by no RecalcKakusa, so SaveHijun itself has to notice
        // the change in column 2.
        ASSERT_TRUE(table.grid().userSetCellText(2, 1, QStringLiteral("5")));
        ASSERT_TRUE(table.SaveHijun(hijun.db()));
        EXPECT_DOUBLE_EQ(cell(table, 3, 3), 5.0);
    }
    HijunGrid table(2);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    EXPECT_DOUBLE_EQ(cell(table, 2, 1), 5.0);
    EXPECT_DOUBLE_EQ(cell(table, 3, 3), 5.0) << "普通 against 優る, from 5";
    // 100 / 105 × 100 − 100 = −4.7619, which the defaults of keta 2 and hasu 1 round to −4.8.
    EXPECT_DOUBLE_EQ(cell(table, 5, 1), -4.8);
    EXPECT_DOUBLE_EQ(stored(3, 1), 5.0);

    // Typed into the matrix, the differentials unchanged: saved as typed, reopened as typed.
    ASSERT_TRUE(table.grid().userSetCellText(3, 3, QStringLiteral("6")));
    ASSERT_TRUE(table.SaveHijun(hijun.db()));
    EXPECT_DOUBLE_EQ(stored(3, 1), 6.0);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(HijunGridTest, StoredSettingsWithoutAnEntryFallBackToTheDefaults) {
    // LoadHijun takes over neither number: a keta of 0 is replaced by 2 and a hasu of 5 by 1.
    hijun.db().execute(QStringLiteral("UPDATE T_MAIN SET F_KETA = 0, F_HASU = 5"));
    HijunGrid table(2);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    EXPECT_EQ(table.keta(), 2);
    EXPECT_EQ(table.hasu(), 1);
}

TEST_F(HijunGridTest, ChildRowsOutsideTheGridArePassedOver) {
    const qint32 code = hijun.itemCode(item);
    // Row 9 lies beyond the five ranks of the item.
    hijun.db().execute(QStringLiteral("INSERT INTO T_MIDASHI (F_CODE, F_PARENT_CODE, F_ROW, F_ROW_TITLE, F_KAKUSA) "
                                      "VALUES (90001, ?, 9, 'x', 3)"),
                       {code});
    // Column 7 lies beyond rank 5, row 0 before rank 1, and (2, 2) on the diagonal. Taken as it
    // stands, F_COL 7 would go to grid column 9, while the grid ends at 7.
    hijun.db().execute(QStringLiteral("INSERT INTO T_KAKUSA (F_CODE, F_PARENT_CODE, F_ROW, F_COL, F_KAKUSA) "
                                      "VALUES (90001, ?, 1, 7, 3), (90002, ?, 0, 1, 3), (90003, ?, 2, 2, 3)"),
                       {code, code, code});
    HijunGrid table(2);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    EXPECT_EQ(table.rankCount(), 5);
    EXPECT_EQ(table.grid().cellText(4, 2), QString());  // a stored diagonal stays empty
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(HijunGridTest, AMissingItemOpensWithDefaultsAndSavingInsertsIt) {
    // Read before the deletion, as the code cannot be looked up once the row is gone.
    const qint32 code = hijun.itemCode(item);
    hijun.db().execute(QStringLiteral("DELETE FROM T_MIDASHI WHERE F_PARENT_CODE = ?"), {code});
    hijun.db().execute(QStringLiteral("DELETE FROM T_MAIN WHERE F_CODE = ?"), {code});
    // The table belongs to a neighbourhood area; the list's key does not say so.
    hijun.db().execute(QStringLiteral("UPDATE T_MAIN SET F_JR_KBN = 1, F_JYOKYO_FUGOU = 3"));

    HijunGrid table(2);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    EXPECT_EQ(table.keta(), 2);
    EXPECT_EQ(table.hasu(), 1);
    EXPECT_EQ(table.grid().cellText(2, 1), QString());
    // A matrix cell without a stored row shows a zero with the one decimal of keta 2, while the
    // own differential above stays blank.
    EXPECT_EQ(table.grid().cellText(3, 2), QStringLiteral("0.0"));
    ASSERT_TRUE(table.SaveHijun(hijun.db()));

    ClsTHijunMain row;
    // The new row gets a code that the test does not know beforehand, so it is looked up by the
    // same key as the load used.
    key().toRecord(row);
    ASSERT_TRUE(row.ReadOtherKey(hijun.db()));
    // The key names no area, so kind 1 and number 3 can only come from the other rows of the same
    // table.
    EXPECT_EQ(CLng(row.COLDATA(QStringLiteral("F_JR_KBN"))), 1);
    EXPECT_EQ(CLng(row.COLDATA(QStringLiteral("F_JYOKYO_FUGOU"))), 3);
    EXPECT_EQ(CLng(row.COLDATA(QStringLiteral("F_SEQ"))), 0);
    EXPECT_EQ(CLng(row.COLDATA(QStringLiteral("F_KETA"))), 2);
    const qint32 newCode = CLng(row.COLDATA(QStringLiteral("F_CODE")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA WHERE F_PARENT_CODE = ?"), {newCode}), 25);
    // The table keeps one owner: the deletion dialog lists one table.
    const HijunDel groups(hijun.db().name());
    // An item saved without the area would form a group of its own and make this 2.
    ASSERT_EQ(groups.groups().size(), 1);
    EXPECT_EQ(groups.groups().at(0).jrKbn, 1);
}

TEST_F(HijunGridTest, AnItemTheCatalogueDoesNotKnowIsNotOpened) {
    const QString before = counts();
    HijunGrid table(2);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(table.LoadHijun(hijun.db(), key(u("無い項目"))));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().at(0).text,
              u("読み込もうとしたﾃﾞｰﾀは\r\n移動または削除されているため存在しません。"));
    EXPECT_FALSE(table.isOpen());
    // With no table open the save has nothing to do and counts as a success.
    EXPECT_TRUE(table.SaveHijun(hijun.db()));
    EXPECT_EQ(counts(), before);
}

TEST_F(HijunGridTest, ATableReadOnlyInPartIsNotKeptOpen) {
    hijun.setKakusa(item, u("普通"), u("優る"), 2.5);
    // T_MAIN and T_MIDASHI stay readable and only the matrix fails. The load therefore stops when
    // the ranks are already known, which is why rankCount() is 5 on a table that is not open.
    hijun.db().execute(QStringLiteral("ALTER TABLE T_KAKUSA RENAME TO T_KAKUSA_OLD"));
    HijunGrid table(2);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(table.LoadHijun(hijun.db(), key()));
    EXPECT_EQ(app.prompter().boxes().last().text,
              u("読み込もうとしたﾃﾞｰﾀは\r\n移動または削除されているため存在しません。"));
    EXPECT_FALSE(table.isOpen());
    EXPECT_EQ(table.rankCount(), 5);
    // T_KAKUSA is still renamed at this point, so a true result shows that the save did not try to
    // write to it.
    EXPECT_TRUE(table.SaveHijun(hijun.db()));  // nothing to save
    hijun.db().execute(QStringLiteral("ALTER TABLE T_KAKUSA_OLD RENAME TO T_KAKUSA"));
    EXPECT_DOUBLE_EQ(stored(3, 1), 2.5);
}

TEST_F(HijunGridTest, ReadOnlyLocksEveryCellAndWritesNothing) {
    hijun.setKakusa(item, u("普通"), u("優る"), 2.5);
    const QString before = counts();
    HijunGrid table(2);
    table.setReadOnly(true);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    // Neither the new setting nor the recalculation may unlock a cell or lead the save to write.
    // SaveHijun still returns true, so its result does not tell that the table was read-only.
    table.setKeta(1);
    table.RecalcKakusa();
    for (qint32 row = 1; row <= table.rankCount(); ++row)
        for (qint32 col = 1; col <= table.grid().MaxCols(); ++col)
            EXPECT_TRUE(table.grid().cellLock(col, row)) << col << "," << row;
    ASSERT_TRUE(table.SaveHijun(hijun.db()));
    EXPECT_EQ(counts(), before);
    EXPECT_DOUBLE_EQ(stored(3, 1), 2.5);
    EXPECT_EQ(count(QStringLiteral("SELECT F_KETA FROM T_MAIN WHERE F_CODE = ?"), {hijun.itemCode(item)}), 2);
}

TEST_F(HijunGridTest, AFailedSaveLeavesEveryRowAsItWas) {
    hijun.setKakusa(item, u("普通"), u("優る"), 2.5);
    HijunGrid table(2);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    // The 9 and the new keta give the header rows, the matrix and T_MAIN each a change that the
    // failed save has to take back.
    table.grid().setCellNumber(2, 1, 9);
    table.setKeta(3);
    // Refuses matrix row 3 only, so the failure can come after other rows of the item have been
    // replaced.
    hijun.db().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_KAKUSA WHEN NEW.F_ROW = 3 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = counts();
    app.prompter().answer(vbOK);
    EXPECT_FALSE(table.SaveHijun(hijun.db()));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().at(0).title, u("原因不明ｴﾗｰ"));
    // The counts would not show old rows replaced by as many new ones. One value of each table is
    // checked as well: 2.5 in the matrix, a keta of 2, and a header sum of 0 instead of 9.
    EXPECT_EQ(counts(), before);
    EXPECT_DOUBLE_EQ(stored(3, 1), 2.5);
    EXPECT_EQ(count(QStringLiteral("SELECT F_KETA FROM T_MAIN WHERE F_CODE = ?"), {hijun.itemCode(item)}), 2);
    EXPECT_EQ(
        count(QStringLiteral("SELECT SUM(F_KAKUSA) FROM T_MIDASHI WHERE F_PARENT_CODE = ?"), {hijun.itemCode(item)}),
        0);
}

TEST_F(HijunGridTest, MarksExactlyTheCellOfTheTwoRanks) {
    HijunGrid table(2);
    table.setReadOnly(true);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    // An empty or unknown rank gives false, and the count of red cells below shows that these two
    // calls marked nothing.
    EXPECT_FALSE(table.MarkCell(u("普通"), QString()));
    EXPECT_FALSE(table.MarkCell(u("普通"), u("無い")));
    // The standard rank comes first and gives the row, 3 for 普通. The comparable 優る is rank 1 and
    // gives column 1 + 2 = 3.
    ASSERT_TRUE(table.MarkCell(u("普通"), u("優る")));
    // Counted over the whole grid, since a look at (3, 3) alone would miss a second red cell.
    int red = 0;
    for (qint32 row = 1; row <= table.rankCount(); ++row)
        for (qint32 col = 1; col <= table.grid().MaxCols(); ++col)
            red += table.grid().cellBackColor(col, row) == vbRed ? 1 : 0;
    EXPECT_EQ(red, 1);
    EXPECT_EQ(table.grid().cellBackColor(3, 3), vbRed);
    EXPECT_EQ(table.grid().cellForeColor(3, 3), vbWhite);
    EXPECT_EQ(table.grid().activeCol(), 3);
    EXPECT_EQ(table.grid().activeRow(), 3);
}

TEST_F(HijunGridTest, ACriteriaTableKeepsItsTextsPerRankAndTitle) {
    hijun.setJyoken(item, 1, 1, QStringLiteral("6.0"));
    // Kind 1 is the criteria table. Its own differentials in column 2 are hidden, and the columns
    // from 3 on belong to the four titles instead of the ranks.
    HijunGrid table(1);
    ASSERT_TRUE(table.LoadHijun(hijun.db(), key()));
    EXPECT_TRUE(table.grid().colHidden(2));
    EXPECT_EQ(table.grid().MaxCols(), 2 + 4);
    EXPECT_EQ(table.grid().cellText(3, 0), u("m以上"));
    EXPECT_EQ(table.grid().cellText(3, 1), QStringLiteral("6.0"));
    // Grid column 4 is the second title, stored as F_COL 2. The 9 is stored as 9.0, in the same
    // form as the 6.0 above.
    table.grid().setCellText(4, 3, QStringLiteral("9"));
    ASSERT_TRUE(table.SaveHijun(hijun.db()));
    const qint32 code = hijun.itemCode(item);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_JYOKEN WHERE F_PARENT_CODE = ?"), {code}), 5 * 4);
    EXPECT_EQ(hijun.db()
                  .scalar(QStringLiteral("SELECT F_VALUE FROM T_JYOKEN WHERE F_PARENT_CODE = ? AND F_ROW = 3 AND "
                                         "F_COL = 2"),
                          {code})
                  .toString(),
              QStringLiteral("9.0"));
    // Saving criteria writes to T_JYOKEN and adds no matrix rows for the item.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA WHERE F_PARENT_CODE = ?"), {code}), 0);
}

}  // namespace
