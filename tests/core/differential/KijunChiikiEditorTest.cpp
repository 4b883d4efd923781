/*
 * Checks an editor that ties a grid to the rows of T_KIJUN_NINTEI_CHIIKI for one region kind and
 * one area. The constructor prepares the grid for the kind and use, LoadKijun fills its entry
 * cells from stored rows, and SaveKijun writes one stored row per grid row, updating those already
 * there. The tests seed the table directly or type into the grid, then compare cells and columns.
 * A save is all or nothing, and rows outside the editor's kind, area and items stay as they are.
 */
#include "core/differential/KijunChiikiEditor.h"

#include "core/differential/KijunChiikiLayouts.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The tests share one set of index rules: a stored row has ten values, numbered 0 to 9, and value
// n sits in grid column 4 + 2n, so columns 4, 14 and 20 are values 0, 5 and 8. Grid calls take the
// column first, then the row.
class KijunChiikiEditorTest : public AppTest {
protected:
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    Database& db() { return folder.osmira(); }
    // Has to stay below folder: members are initialized in declaration order, and this one inserts
    // a row through it.
    const qint32 area = folder.addArea(1, 1, QStringLiteral("標準住宅地域"));

    // A stored row; answers its F_CODE.
    qint32 store(qint32 kind, qint32 parent, const QString& jyoken, const QString& komoku, const QStringList& data) {
        // Bypasses the editor, so a test can store rows the grid would not write, such as an
        // unknown item. Fewer than ten entries in data leave the remaining columns as Clear set
        // them.
        ClsTKijunNintei_Chiiki rec;
        rec.Clear();
        rec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), kind);
        rec.setCOLDATA(QStringLiteral("F_PARENT_CODE"), parent);
        rec.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
        rec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
        for (int n = 0; n < data.size(); ++n)
            rec.setCOLDATA(rangeColumn(n), data[n]);
        EXPECT_TRUE(rec.InsertRec(db()));
        // The code is read after the insert, from the record that was just stored.
        return CLng(rec.COLDATA(QStringLiteral("F_CODE")));
    }
    // Even n is the start and odd n the end of a pair: 0 gives F_DATA1_S, 5 gives F_DATA3_E and 9
    // gives F_DATA5_E.
    static QString rangeColumn(int n) {
        return QStringLiteral("F_DATA%1_%2").arg(n / 2 + 1).arg(n % 2 ? QStringLiteral("E") : QStringLiteral("S"));
    }
    // The where text is appended directly to the table name, so it must begin with a space; left
    // empty, it counts the whole table.
    int count(const QString& where = QString(), const QVariantList& params = {}) {
        return db().openSnapshot(QStringLiteral("SELECT COUNT(*) FROM T_KIJUN_NINTEI_CHIIKI") + where, params)
            ->value(0)
            .toInt();
    }
    // The ten ranges of the stored row of the item (the only one with the key).
    QStringList ranges(qint32 kind, const QString& komoku, qint32 parent = 0) {
        // A parent of 0 stands for the fixture's area. The condition name is not part of the
        // lookup, so two rows with the same item under different conditions fail the check below.
        // No match answers an empty list.
        RecordsetPtr rs = db().openSnapshot(QStringLiteral("SELECT * FROM T_KIJUN_NINTEI_CHIIKI WHERE F_CHIIKI_KBN = ? "
                                                           "AND F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"),
                                            {kind, parent ? parent : area, komoku});
        QStringList out;
        if (rs->eof())
            return out;
        for (int n = 0; n < 10; ++n)
            out << rs->value(rangeColumn(n)).toString();
        rs->moveNext();
        EXPECT_TRUE(rs->eof()) << "one row per key";
        return out;
    }
    // The texts of the ten value columns of a grid row, captions over them included.
    static QStringList shown(const GridModel& grid, int row) {
        // Unlike ranges, this reads the grid, so a caption such as － appears here where the stored
        // column is empty.
        QStringList out;
        for (int n = 0; n < 10; ++n)
            out << grid.cellText(KijunChiikiValueCol(n), row);
        return out;
    }
};

TEST_F(KijunChiikiEditorTest, AnAreaWithoutRowsWritesOneRowPerGridRowUnderItsOwnConditionAndItem) {
    // The row counts are the stored rows expected per kind; kind 1 is spelled out item by item at
    // the end.
    const struct {
        qint32 kind;
        const char* youto;
        int rows;
    } kinds[] = {{1, "標準住宅地域", 12}, {2, "", 6}, {3, "普通商業地域", 7}, {4, "工業地域", 7},
                 {5, "宅地見込地", 5},    {6, "都市近郊林地", 8}, {7, "", 6}, {8, "", 6}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        GridModel grid;
        KijunChiikiEditor editor(grid, k.kind, area, QString::fromUtf8(k.youto));
        editor.LoadKijun(db());
        for (int r = 1; r <= grid.MaxRows(); ++r)
            for (int n = 0; n < 10; ++n) {
                // Locked cells are skipped because they may hold a caption; entry cells must be
                // empty when nothing is stored.
                if (!grid.cellLock(KijunChiikiValueCol(n), r)) {
                    EXPECT_EQ(grid.cellText(KijunChiikiValueCol(n), r), QString()) << "row " << r << " value " << n;
                }
            }
        ASSERT_TRUE(editor.SaveKijun(db()));
        // Filtering by kind is needed because every pass saves under the same area and the rows of
        // earlier passes remain.
        EXPECT_EQ(count(QStringLiteral(" WHERE F_CHIIKI_KBN = ? AND F_PARENT_CODE = ?"), {k.kind, area}), k.rows);
    }
    // 住宅 in full: each row under its own condition, the rows without an entry and without an item too.
    RecordsetPtr rs = db().openSnapshot(QStringLiteral("SELECT F_JYOKEN_NAME, F_KOMOKU_NAME, F_DATA1_S, F_DATA5_E "
                                                       "FROM T_KIJUN_NINTEI_CHIIKI WHERE F_CHIIKI_KBN = 1 ORDER BY F_CODE"));
    // Condition and item are joined by a slash, so the last key, その他/, is the row whose item is
    // empty. Ordering by F_CODE makes the expected list follow the order in which the rows were
    // stored.
    QStringList keys;
    for (; !rs->eof(); rs->moveNext()) {
        keys << rs->value(0).toString() + QLatin1Char('/') + rs->value(1).toString();
        EXPECT_EQ(rs->value(2).toString(), QString());
        EXPECT_EQ(rs->value(3).toString(), QString());
    }
    EXPECT_EQ(keys, (QStringList{"街路条件/幅員", "街路条件/舗装", "街路条件/配置", "街路条件/系統及び連続性",
                                 "交通・接近条件/最寄駅への接近性", "交通・接近条件/最寄駅から都心への接近性",
                                 "交通・接近条件/最寄商業施設への接近性",
                                 "交通・接近条件/幼稚園、小学校、公園、病院、官公署等への接近性",
                                 "環境条件/画地の標準的面積", "環境条件/土地の利用度", "その他/その他", "その他/"}));
}

// The first save inserts and the second has to find the same rows again; inserting anew would
// leave 24 rows instead of 12.
TEST_F(KijunChiikiEditorTest, SavingAgainUpdatesEachRowAndAddsNone) {
    GridModel grid;
    KijunChiikiEditor editor(grid, 1, area, QStringLiteral("標準住宅地域"));
    grid.setCellText(4, 1, QStringLiteral("6"));   // 幅員 優る from
    grid.setCellText(14, 1, QStringLiteral("6"));  // 幅員 普通 to
    grid.setCellText(4, 2, QStringLiteral("ｱｽﾌｧﾙﾄ"));
    ASSERT_TRUE(editor.SaveKijun(db()));
    grid.setCellText(4, 1, QStringLiteral("8"));
    ASSERT_TRUE(editor.SaveKijun(db()));
    EXPECT_EQ(count(), 12);
    // Columns 4 and 14 come back as values 0 and 5, and the second entry, 8, has replaced the 6 in
    // the first.
    EXPECT_EQ(ranges(1, QStringLiteral("幅員")), (QStringList{"8", "", "", "", "", "6", "", "", "", ""}));
    EXPECT_EQ(ranges(1, QStringLiteral("舗装")).value(0), QStringLiteral("ｱｽﾌｧﾙﾄ"));

    // A second window on the table shows what was stored.
    GridModel again;
    KijunChiikiEditor reopened(again, 1, area, QStringLiteral("標準住宅地域"));
    reopened.LoadKijun(db());
    // Values 2 and 6 show － in the grid although they were stored empty: captions belong to the
    // layout, not to the data.
    EXPECT_EQ(shown(again, 1), (QStringList{"8", "", "－", "", "", "6", "－", "", "", ""}));
}

TEST_F(KijunChiikiEditorTest, LoadingFillsEntryCellsOnlyAndTheHigherCodeWins) {
    const QStringList all{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    store(1, area, QStringLiteral("街路条件"), QStringLiteral("幅員"), all);
    // Same item under another condition and with a higher code. It wins because rows are matched
    // by item, not by condition.
    store(1, area, QStringLiteral("別の条件"), QStringLiteral("幅員"), {"10", "11", "12", "13", "14", "15", "16", "17", "18", "19"});
    store(1, area, QStringLiteral("環境条件"), QStringLiteral("土地の利用度"), all);
    // Differs from the editor's kind 1, so grid row 3, 配置, must stay blank even though the area
    // and the item match.
    store(2, area, QStringLiteral("街路条件"), QStringLiteral("配置"), all);  // another kind
    GridModel grid;
    KijunChiikiEditor editor(grid, 1, area, QStringLiteral("標準住宅地域"));
    editor.LoadKijun(db());
    // 幅員: 優る S, 普通 S and E, 劣る E take entries, the captions stay; the later row wins.
    EXPECT_EQ(shown(grid, 1), (QStringList{"10", "", "－", "", "14", "15", "－", "", "", "19"}));
    EXPECT_EQ(shown(grid, 10), (QStringList{"a", "", "－", "", "e", "f", "－", "", "", "j"}));
    EXPECT_EQ(shown(grid, 3), (QStringList{"", "", "－", "", "", "", "－", "", "", ""}));
}

TEST_F(KijunChiikiEditorTest, TheShogyoUseDecidesWhichStoredValuesShowAndALockedOneIsStoredEmpty) {
    // Both editors below work on this area as kind 3 and differ only in the use they are given, so
    // a changed lock comes from the use alone.
    const qint32 shop = folder.addArea(2, 3, QStringLiteral("郊外路線商業地域"));
    {
        GridModel grid;
        KijunChiikiEditor roadside(grid, 3, shop, QStringLiteral("郊外路線商業地域"));
        EXPECT_FALSE(grid.cellLock(8, 1)) << "幅員 やや優る takes entries by the road";
        EXPECT_TRUE(grid.cellLock(4, 2)) << "舗装 takes none";
        // Columns 8, 6 and 20 are values 2, 1 and 8. They take entries under the roadside use and
        // lose them under the general commercial one.
        grid.setCellText(8, 1, QStringLiteral("5"));
        grid.setCellText(6, 6, QStringLiteral("300"));   // 主要幹線道路等 優る to
        grid.setCellText(20, 5, QStringLiteral("900"));  // 官公署 劣る from
        ASSERT_TRUE(roadside.SaveKijun(db()));
    }
    // The roadside save has already stored a 舗装 row, so this one has the higher code and is the
    // one shown after the change of use.
    store(3, shop, QStringLiteral("街路条件"), QStringLiteral("舗装"), {"ｱｽﾌｧﾙﾄ", "90"});
    // The use changes: the cells that lose their entry neither show nor keep their values.
    GridModel grid;
    KijunChiikiEditor other(grid, 3, shop, QStringLiteral("普通商業地域"));
    other.LoadKijun(db());
    EXPECT_EQ(grid.cellText(8, 1), QString());
    EXPECT_EQ(grid.cellText(6, 6), QString());
    EXPECT_EQ(grid.cellText(20, 5), QStringLiteral("－")) << "劣る shows its caption";
    EXPECT_EQ(grid.cellText(4, 2), QStringLiteral("ｱｽﾌｧﾙﾄ")) << "the later 舗装 row, an entry for this use";
    // The save writes every grid row, so it also clears the stored values whose cells are now
    // locked; － must not be stored in place of the 900.
    ASSERT_TRUE(other.SaveKijun(db()));
    EXPECT_EQ(ranges(3, QStringLiteral("幅員"), shop).value(2), QString());
    EXPECT_EQ(ranges(3, QStringLiteral("主要幹線道路等との接近性"), shop).value(1), QString());
    EXPECT_EQ(ranges(3, QStringLiteral("官公署との接近性"), shop).value(8), QString());
}

TEST_F(KijunChiikiEditorTest, RowsOfOtherItemsAreasAndKindsAreLeftAsTheyWere) {
    // Three neighbours, each differing from the editor's rows in one respect: the item, the parent
    // area or the region kind. A lookup that left out one of these would overwrite or reuse one of
    // them.
    const qint32 foreign = store(1, area, QStringLiteral("街路条件"), QStringLiteral("昔の項目"), {"1", "2"});
    const qint32 otherArea = store(1, area + 100, QStringLiteral("街路条件"), QStringLiteral("幅員"), {"7"});
    const qint32 otherKind = store(2, area, QStringLiteral("街路条件"), QStringLiteral("幅員"), {"9"});
    GridModel grid;
    KijunChiikiEditor editor(grid, 1, area, QStringLiteral("標準住宅地域"));
    editor.LoadKijun(db());
    grid.setCellText(4, 1, QStringLiteral("6"));
    ASSERT_TRUE(editor.SaveKijun(db()));
    // The three seeded rows remain and the grid adds its own twelve; a reused neighbour would make
    // the total smaller.
    EXPECT_EQ(count(), 3 + 12);
    for (const auto& [code, first] : {std::pair{foreign, "1"}, std::pair{otherArea, "7"}, std::pair{otherKind, "9"}}) {
        RecordsetPtr rs = db().openSnapshot(QStringLiteral("SELECT F_DATA1_S FROM T_KIJUN_NINTEI_CHIIKI WHERE F_CODE = ?"),
                                            {code});
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->value(0).toString(), QString::fromUtf8(first));
    }
}

// The first save provides a known state, 6 in row 1, to which the failed one has to return.
TEST_F(KijunChiikiEditorTest, ASaveThatFailsHalfWayLeavesTheTableAsItWas) {
    GridModel grid;
    KijunChiikiEditor editor(grid, 1, area, QStringLiteral("標準住宅地域"));
    grid.setCellText(4, 1, QStringLiteral("6"));
    ASSERT_TRUE(editor.SaveKijun(db()));
    // Row 11 (その他) holds a text longer than its column: the database refuses that row.
    grid.setCellText(4, 1, QStringLiteral("8"));
    // Row 1 is valid and comes before row 11 in the grid, so its 8 can already be written when the
    // refusal arrives. Finding 6 afterwards shows that the earlier write was taken back too.
    grid.setCellText(4, 11, QString(300, QLatin1Char('x')));
    EXPECT_FALSE(editor.SaveKijun(db()));
    EXPECT_EQ(count(), 12);
    EXPECT_EQ(ranges(1, QStringLiteral("幅員")).value(0), QStringLiteral("6")) << "row 1 went back";

    // A table that is gone: nothing is written, the answer is False.
    db().execute(QStringLiteral("DROP TABLE T_KIJUN_NINTEI_CHIIKI"));
    // Puts a short text back, so that the missing table is the one remaining reason for the save
    // to fail.
    grid.setCellText(4, 11, QStringLiteral("x"));
    EXPECT_FALSE(editor.SaveKijun(db()));
}

// Needs neither folder nor database, hence no fixture. Kinds 1 and 3 to 6 put the use in brackets,
// kinds 2, 7 and 8 ignore it, and 0 and 9 answer an empty title. The use is not checked against
// the kind: a residential use appears in the commercial title unchanged.
TEST(KijunChiikiTitleTest, TitlesPerRegionKind) {
    const QString use = QStringLiteral("標準住宅地域");
    const std::pair<qint32, const char*> titles[] = {
        {1, "住宅地（標準住宅地域）地域格差認定基準表"}, {2, "別荘地　地域格差認定基準表"},
        {3, "商業地（標準住宅地域）地域格差認定基準表"}, {4, "工業地（標準住宅地域）地域格差認定基準表"},
        {5, "宅地見込地（標準住宅地域）地域格差認定基準表"}, {6, "林地（標準住宅地域）地域格差認定基準表"},
        {7, "田地　地域格差認定基準表"}, {8, "畑地　地域格差認定基準表"}, {9, ""}, {0, ""},
    };
    for (const auto& [kind, title] : titles)
        EXPECT_EQ(KijunChiikiTitle(kind, use), QString::fromUtf8(title)) << kind;
}

}  // namespace
