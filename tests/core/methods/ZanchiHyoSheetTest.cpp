/*
 * Checks ZanchiHyoSheet, the grid in which the remaining parcels of an area are compensated.
 * LoadRows joins each parcel with its worksheet row and the breakdown of the acquired parcel it
 * was cut from, and Save writes all of that back, together with the parcel's area factor. A row
 * that is appended has no key until SetParent has given it an acquired parcel and a save has
 * stored it. Moving and deleting rows reach the database at once, without a save. The last tests
 * cover the rows a save leaves out and the message that names them.
 */
#include "core/methods/ZanchiHyoSheet.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;
using test::KakusaCase;
using Col = ZanchiHyoSheet::Col;

namespace {

// The literals hold Japanese text in UTF-8, and this turns them into the strings that the grid and
// the SQL calls take.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The compensation sheet on the differential sheet's case: the area's two remaining parcels R1 and
// R2 were cut from the acquired parcel A1; A2 has none. The sheet writes through a connection of
// its own, as the screen's.
class ZanchiHyoSheetTest : public test::AppTest {
protected:
    // Open only hands the sheet its connection, the rates, the folder and the area with the name
    // of its region kind. The rows appear with LoadRows. A test may call this again to switch the
    // same sheet to another area.
    void open(qint32 area, const QString& chiiki) {
        sheet.Open(db, kase.zanchiRitu, kase.folder.path(), area, chiiki);
        ASSERT_TRUE(sheet.LoadRows());
    }
    void openCase() { open(kase.area, u("住宅地域")); }
    QString cell(qint32 col, qint32 row) { return sheet.grid().cellText(col, row); }
    // Puts text in a cell directly, without the range check that userSetCellText makes. A failed
    // ASSERT leaves only this helper, so the calling test goes on.
    void type(qint32 col, qint32 row, const char* text) {
        ASSERT_TRUE(sheet.grid().setCellText(col, row, u(text))) << col << "," << row;
    }
    QVariant scalar(const char* sql, const QVariantList& params = {}) {
        return kase.folder.osmira().scalar(u(sql), params);
    }
    qint64 count(const char* table) { return scalar((std::string("SELECT COUNT(*) FROM ") + table).c_str()).toLongLong(); }
    // Reads the area factor stored for a parcel, the 地積 item of the 画地条件 in T_TAISHO_HYOJUN. It
    // goes through the case's own connection, so it sees what the sheet has committed.
    QVariant chiseki(qint32 parcel) {
        return scalar("SELECT F_DATA FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ? AND F_JYOKEN_NAME = '画地条件' "
                      "AND F_KOMOKU_NAME = '地積'",
                      {parcel});
    }

    // The order of these members matters: db opens a file in the folder that kase makes, and the
    // sheet works on db. They are destroyed in the reverse order, so the sheet goes first and the
    // folder last.
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    DatabasePtr db = Database::open(kase.folder.file(QStringLiteral("Osmira.MDB")));
    ZanchiHyoSheet sheet;
};

}  // namespace

TEST_F(ZanchiHyoSheetTest, AnAreaLoadsItsRemainingParcelsInOrderWithWorksheetAndBreakdown) {
    // F_GYO = 9 puts R1 behind R2, so a load in key order would fail the two CodeOf checks below.
    kase.folder.osmira().execute(u("UPDATE T_TAISHO SET F_GYO = 9, F_BIKOU = '角' WHERE F_CODE = ?"), {kase.remaining1});
    kase.folder.osmira().execute(u("UPDATE T_ZANCHIHOSHO SET F_CHIBAN = '5-2', F_ZANCHI_MENSEKI = 80.25 "
                                   "WHERE F_TAISHO_CODE = ?"),
                                 {kase.remaining1});
    openCase();
    ASSERT_EQ(sheet.grid().MaxRows(), 2);
    const qint32 r1 = 2;
    EXPECT_EQ(sheet.CodeOf(1), kase.remaining2) << "F_GYO order";
    EXPECT_EQ(sheet.CodeOf(r1), kase.remaining1);
    EXPECT_EQ(sheet.ParentOf(r1), kase.acquired1);
    EXPECT_EQ(cell(Col::kOyaFugou, r1), u("A1"));
    EXPECT_EQ(cell(Col::kFugou, r1), u("R1"));
    EXPECT_EQ(cell(Col::kBikou, r1), u("角"));
    EXPECT_EQ(cell(Col::kChiban, r1), u("5-2"));
    EXPECT_EQ(cell(Col::kZanchi, r1), u("80.25"));
    EXPECT_EQ(cell(Col::kHyojunKakaku, r1), u("50000"));
    // The acquired parcel's breakdown: its area item and its price from the standard land.
    EXPECT_EQ(cell(Col::kMaeChiseki, r1), u("150.00"));
    EXPECT_EQ(cell(Col::kKakuchiKakusa, r1), u("100.00"));
    EXPECT_EQ(cell(Col::kKakuchiKakaku, r1), u("50000"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(ZanchiHyoSheetTest, ASaveWritesTheParcelItsWorksheetAndItsAreaFactorAndSkipsRowsWithoutAParent) {
    openCase();
    // A new row starts without a key and without a parent. SetParent supplies the acquired parcel,
    // whose breakdown fills the row's factor cells that are compared after the save.
    const qint32 row = sheet.AppendRow();
    sheet.SetParent(row, u("A2"), kase.acquired2);
    // The trailing spaces here and below are there to be cut: the stored texts are compared
    // without them.
    type(Col::kShozai, row, "東町  ");
    type(Col::kChiban, row, "12-3  ");
    type(Col::kZanchi, row, "80.5");
    type(Col::kBikou, row, "北側 ");
    // Filled in but without a parent, so this row must neither be stored nor stop the others from
    // being stored.
    const qint32 orphan = sheet.AppendRow();
    type(Col::kChiban, orphan, "X-1");
    const qint64 parcels = count("T_TAISHO");

    // An empty string means success. A database error comes as an exception instead, as the
    // failing save further down shows.
    ASSERT_EQ(sheet.Save(), QString());
    const qint32 code = sheet.CodeOf(row);
    ASSERT_GT(code, 0);
    EXPECT_EQ(sheet.CodeOf(orphan), 0) << "a row without an acquired parcel gets no key";
    EXPECT_EQ(count("T_TAISHO"), parcels + 1);
    // All columns are joined into one text and compared in one go. In SQLite a NULL in any of them
    // makes the whole text NULL, so a column left unset fails the check too. The lot number also
    // serves as the parcel's F_FUGOU, 2 marks a remaining parcel, and 3 is its place behind the
    // two loaded rows.
    EXPECT_EQ(scalar("SELECT F_FUGOU || '|' || F_ZAN_KBN || '|' || F_ZAN_OYA_CODE || '|' || F_GYO || '|' || "
                     "F_JYOKYO_CODE || '|' || F_BIKOU FROM T_TAISHO WHERE F_CODE = ?",
                     {code})
                  .toString(),
              QStringLiteral("12-3|2|%1|3|%2|北側").arg(kase.acquired2).arg(kase.area));
    EXPECT_EQ(scalar("SELECT F_SHOZAI || '|' || F_CHIBAN || '|' || F_ZANCHI_MENSEKI FROM T_ZANCHIHOSHO "
                     "WHERE F_TAISHO_CODE = ?",
                     {code})
                  .toString(),
              u("東町|12-3|80.5"));
    // The breakdown of the acquired parcel goes with the worksheet.
    EXPECT_EQ(NzVal(kase.zanchi(code, u("F_KAKUCHI_KAKUSA"))), NzVal(cell(Col::kKakuchiKakusa, row)));
    EXPECT_EQ(kase.zanchi(code, u("F_KAKUCHI_KAKUSA_BUN")).toString(), cell(Col::kKakusaBun, row));
    EXPECT_EQ(NzVal(chiseki(code)), 80.5);

    // A second save updates the same rows.
    const qint64 worksheets = count("T_ZANCHIHOSHO"), factors = count("T_TAISHO_HYOJUN");
    type(Col::kZanchi, row, "81");
    ASSERT_EQ(sheet.Save(), QString());
    EXPECT_EQ(sheet.CodeOf(row), code);
    EXPECT_EQ(count("T_TAISHO"), parcels + 1);
    EXPECT_EQ(count("T_ZANCHIHOSHO"), worksheets);
    EXPECT_EQ(count("T_TAISHO_HYOJUN"), factors);
    EXPECT_EQ(NzVal(chiseki(code)), 81);
}

TEST_F(ZanchiHyoSheetTest, TheRegionKindDecidesTheAreaFactorAndWhetherTheAreaBeforeIsTyped) {
    // For region kinds 7 and 8 the factor is the area divided by 100, so 1250.5 is stored as
    // 12.505. For the others it is stored as typed. Only kinds 5 and 6 leave the area before the
    // acquisition to the user.
    const struct {
        qint32 chiikiKbn;
        double factor;
        bool chisekiOpen;
    } cases[] = {
        {1, 1250.5, false}, {3, 1250.5, false}, {5, 1250.5, true},
        {6, 1250.5, true},  {7, 12.505, false}, {8, 12.505, false},
    };
    for (const auto& c : cases) {
        const QString chiiki = GetChiikiKbnName(qint16(c.chiikiKbn));
        const qint32 area = kase.addArea(c.chiikiKbn, GetYoutoName(qint16(c.chiikiKbn), 1));
        const qint32 acquired = kase.folder.addParcel(area, QStringLiteral("P"));
        const qint32 remaining = kase.folder.addParcel(area, QStringLiteral("Z"), 2, acquired);
        open(area, chiiki);
        ASSERT_EQ(sheet.grid().MaxRows(), 1) << chiiki.toStdString();
        EXPECT_EQ(!sheet.grid().cellLock(Col::kMaeChiseki, 1), c.chisekiOpen) << chiiki.toStdString();
        // The colour has to go with the lock: 0 is used exactly where the cell may be typed in.
        EXPECT_EQ(sheet.grid().cellForeColor(Col::kMaeChiseki, 1) == 0, c.chisekiOpen) << chiiki.toStdString();
        EXPECT_TRUE(sheet.grid().cellLock(Col::kKakuchiKakusa, 1));
        EXPECT_FALSE(sheet.grid().cellLock(Col::kZanchi, 1));
        type(Col::kZanchi, 1, "1250.5");
        ASSERT_EQ(sheet.Save(), QString());
        // Saved twice on purpose. The second save has to find the area factor of the first, and
        // the count of 1 below would be 2 if it were inserted again.
        ASSERT_EQ(sheet.Save(), QString());
        EXPECT_DOUBLE_EQ(NzVal(chiseki(remaining)), c.factor) << chiiki.toStdString();
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = '地積'",
                         {remaining})
                      .toInt(),
                  1)
            << chiiki.toStdString();
    }
}

// An area is never negative: typed below 0 (or beyond what the remaining-land screen shows) it is
// refused with that screen's range and the cell keeps what it held, so the save stores no negative
// area from which form 10-1 would print a negative compensation. One stored before shows as it
// stands and is saved as it was.
TEST_F(ZanchiHyoSheetTest, AnAreaIsTypedWithinTheRemainingLandScreensRangeAndOneStoredBeforeShowsAsItIs) {
    // Region kind 5 is used because its area before the acquisition is open, so all three area
    // columns can be typed in.
    const qint32 area = kase.addArea(5, GetYoutoName(5, 1));
    const qint32 acquired = kase.folder.addParcel(area, QStringLiteral("P"));
    const qint32 remaining = kase.folder.addParcel(area, QStringLiteral("Z"), 2, acquired);
    // The three areas are written past the sheet, so that a negative value is already stored when
    // the rows are loaded.
    kase.folder.osmira().execute(u("UPDATE T_ZANCHIHOSHO SET F_SHUTOKUMAE_CHISEKI = 200, F_SHUTOKU_MENSEKI = 90, "
                                   "F_ZANCHI_MENSEKI = -50 WHERE F_TAISHO_CODE = ?"),
                                 {remaining});
    open(area, GetChiikiKbnName(5));
    ASSERT_EQ(sheet.grid().MaxRows(), 1);
    EXPECT_EQ(cell(Col::kZanchi, 1), u("-50.00")) << "stored before: shown, not refused";
    // The refused entries lie just outside both ends of the range or well below 0. The one in
    // full-width characters is read as the number -0.01, so that way of typing does not get round
    // the limit.
    const struct {
        qint32 col;
        const char* typed;
        const char* kept;
    } cases[] = {
        {Col::kMaeChiseki, "-50", "200.00"},       {Col::kShutoku, "-50", "90.00"},
        {Col::kShutoku, "－０．０１", "90.00"},     {Col::kZanchi, "-1", "-50.00"},
        {Col::kZanchi, "1000000000", "-50.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // userSetCellText is the way of a user's entry and checks the range. refusalText gives the
        // message for the same text, and neither changes the cell.
        EXPECT_FALSE(sheet.grid().userSetCellText(c.col, 1, u(c.typed)));
        EXPECT_EQ(sheet.grid().refusalText(c.col, 1, u(c.typed)), u("0.00～999,999,999.99の範囲で入力してください。"));
        EXPECT_EQ(cell(c.col, 1), u(c.kept));
    }
    ASSERT_EQ(sheet.Save(), QString());
    // The areas are real numbers in the database, so joined as text they read 200.0 and not 200.
    EXPECT_EQ(scalar("SELECT F_SHUTOKUMAE_CHISEKI || '|' || F_SHUTOKU_MENSEKI || '|' || F_ZANCHI_MENSEKI FROM "
                     "T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?",
                     {remaining})
                  .toString(),
              u("200.0|90.0|-50.0"));
    // Both ends of the range are themselves allowed, and the upper one is accepted with its
    // thousands separators.
    EXPECT_TRUE(sheet.grid().userSetCellText(Col::kZanchi, 1, u("0")));
    EXPECT_TRUE(sheet.grid().userSetCellText(Col::kShutoku, 1, u("999,999,999.99")));
}

TEST_F(ZanchiHyoSheetTest, TheSaveRecalculatesWithTheRateDatabaseItIsGiven) {
    // F_BAIKYAKU_HOSEI is stored as 0, which no longer fits the other values. A 24 can therefore
    // only come from a calculation with the rates.
    kase.folder.osmira().execute(u("UPDATE T_ZANCHIHOSHO SET F_SOKYU_BUN = ?, F_ZANCHI_HOSEI_KAKUTI = 80, "
                                   "F_ZANCHI_MENSEKI = 10, F_BAIKYAKU_HOSEI = 0 WHERE F_TAISHO_CODE = ?"),
                                 {KakusaCase::quotedUrgent(), kase.remaining1});
    openCase();
    EXPECT_EQ(cell(Col::kBaikyaku, 1), u("24")) << "shown as the rates give it";
    // The change of area gives the save something to recalculate from, and the result must still
    // be based on the rate database passed to Open.
    type(Col::kZanchi, 1, "20");
    ASSERT_EQ(sheet.Save(), QString());
    // 100 − 80 = 20 lies in the range from 20 of the second urgency row.
    EXPECT_EQ(NzVal(kase.zanchi(kase.remaining1, u("F_BAIKYAKU_HOSEI"))), 24);
    EXPECT_GT(NzVal(kase.zanchi(kase.remaining1, u("F_HOSHOGAKU"))), 0);
}

TEST_F(ZanchiHyoSheetTest, AFailedSaveLeavesTheDatabaseAndTheNewRowsAsTheyWere) {
    openCase();
    // An existing row is changed as well, so the failure has to undo updates and not only inserts.
    type(Col::kChiban, 1, "changed");
    const qint32 row = sheet.AppendRow();
    sheet.SetParent(row, u("A2"), kase.acquired2);
    const qint64 parcels = count("T_TAISHO"), worksheets = count("T_ZANCHIHOSHO");
    // The last write of the first new row fails.
    kase.folder.osmira().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON T_TAISHO_HYOJUN BEGIN "
                                   "SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_THROW(sheet.Save(), std::exception);
    EXPECT_EQ(count("T_TAISHO"), parcels);
    EXPECT_EQ(count("T_ZANCHIHOSHO"), worksheets);
    EXPECT_EQ(scalar("SELECT F_FUGOU FROM T_TAISHO WHERE F_CODE = ?", {kase.remaining1}).toString(), u("R1"));
    EXPECT_EQ(kase.zanchi(kase.remaining1, u("F_CHIBAN")).toString(), QString());
    // The key must be taken back in the grid too. If it stayed, the next save would try to update
    // a parcel that does not exist.
    EXPECT_EQ(sheet.CodeOf(row), 0) << "no key of a row that was not stored";
    kase.folder.osmira().execute(u("DROP TRIGGER refuse"));
    // With the trigger gone the same sheet saves without being loaded again, which shows that the
    // failure left it usable and the typed row still in it.
    ASSERT_EQ(sheet.Save(), QString());
    EXPECT_EQ(count("T_TAISHO"), parcels + 1);
}

TEST_F(ZanchiHyoSheetTest, DeletionAndMovingReachTheDatabaseAtOnce) {
    const qint32 third = kase.folder.addParcel(kase.area, QStringLiteral("R3"), 2, kase.acquired2);
    openCase();
    ASSERT_EQ(sheet.grid().MaxRows(), 3);
    // MoveRow works on the active row, so the row is chosen here. After the move the active cell
    // has followed it to row 2, and a second press would move the same parcel on.
    sheet.grid().setActiveCell(Col::kChiban, 1);
    type(Col::kChiban, 1, "typed");
    EXPECT_FALSE(sheet.MoveRow(-1)) << "nothing above row 1";
    ASSERT_TRUE(sheet.MoveRow(1));
    EXPECT_EQ(sheet.grid().activeRow(), 2);
    EXPECT_EQ(cell(Col::kChiban, 2), u("typed")) << "the edit moves with its row";
    // The two rows have exchanged their F_GYO. The typed lot number is not saved by this, as
    // moving writes nothing but the order.
    EXPECT_EQ(scalar("SELECT F_GYO FROM T_TAISHO WHERE F_CODE = ?", {kase.remaining1}).toInt(), 2);
    EXPECT_EQ(scalar("SELECT F_GYO FROM T_TAISHO WHERE F_CODE = ?", {kase.remaining2}).toInt(), 1);
    EXPECT_EQ(scalar("SELECT F_FUGOU FROM T_TAISHO WHERE F_CODE = ?", {kase.remaining1}).toString(), u("R1"))
        << "only the order is written";

    // Rows 1 and 3 are ticked and the one between them is not. Deleting from the top without
    // allowing for the rows moving up would hit the wrong parcel.
    ASSERT_TRUE(sheet.grid().setCellText(Col::kMark, 1, QStringLiteral("1")));
    ASSERT_TRUE(sheet.grid().setCellText(Col::kMark, 3, QStringLiteral("1")));
    EXPECT_EQ(sheet.TickedRows(), (QList<qint32>{1, 3}));
    ASSERT_TRUE(sheet.DeleteTicked());
    ASSERT_EQ(sheet.grid().MaxRows(), 1);
    EXPECT_EQ(sheet.CodeOf(1), kase.remaining1);
    // A deleted parcel takes its worksheet and its factors with it, so all three tables are
    // checked for both keys.
    for (const qint32 gone : {kase.remaining2, third}) {
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_TAISHO WHERE F_CODE = ?", {gone}).toInt(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?", {gone}).toInt(), 0);
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ?", {gone}).toInt(), 0);
    }
}

TEST_F(ZanchiHyoSheetTest, TheAcquiredParcelsOfAnAreaAreListedInRowOrderNullKindIncluded) {
    // F_GYO = 0 puts A2 ahead of A1, so the expected list is the reverse of the order by name.
    kase.folder.osmira().execute(u("UPDATE T_TAISHO SET F_GYO = 0 WHERE F_CODE = ?"), {kase.acquired2});
    // A parcel without a kind counts as acquired. A plain comparison in SQL would drop it, since
    // NULL is not equal to anything.
    kase.folder.osmira().execute(u("UPDATE T_TAISHO SET F_ZAN_KBN = NULL WHERE F_CODE = ?"), {kase.acquired1});
    const QList<QPair<QString, qint32>> expected{{u("A2"), kase.acquired2}, {u("A1"), kase.acquired1}};
    EXPECT_EQ(BaishuParcels(kase.folder.osmira(), kase.area), expected);
    const qint32 other = kase.addArea(1, KakusaCase::youto());
    kase.folder.addParcel(other, QStringLiteral("Z"), 2, kase.acquired1);
    EXPECT_TRUE(BaishuParcels(kase.folder.osmira(), other).isEmpty()) << "remaining parcels only";
}

// A row whose acquired parcel is not chosen is not stored; those that hold the user's entries are
// the ones the save must name, each kept in the grid as typed, while the others are stored.
TEST_F(ZanchiHyoSheetTest, RowsWithoutAnAcquiredParcelThatHoldEntriesAreNamedAndKeptAsTyped) {
    openCase();
    const struct {
        const char* what;
        qint32 col;  // 0: nothing typed
        const char* typed;
        bool parent;
        bool named;
    } cases[] = {
        {"added and left empty", 0, "", false, false},
        {"only marked for deletion", Col::kMark, "1", false, false},
        {"spaces only", Col::kShozai, "   ", false, false},
        {"a remaining area", Col::kZanchi, "20", false, true},
        {"a lot number of two lines", Col::kChiban, "7-1\r\n（分筆）", false, true},
        {"a remark", Col::kBikou, "北", false, true},
        {"its parcel chosen", Col::kZanchi, "30", true, false},
    };
    QList<qint32> named;
    QMap<qint32, QString> typedIn;
    for (const auto& c : cases) {
        const qint32 row = sheet.AppendRow();
        if (c.parent)
            sheet.SetParent(row, u("A2"), kase.acquired2);
        if (c.col != 0)
            ASSERT_TRUE(sheet.grid().setCellText(c.col, row, u(c.typed))) << c.what;
        if (c.named)
            named << row;
        // Keeps the text as the grid shows it before the save. A row with nothing typed is
        // followed through kShozai, as any column would do to show that it stays empty.
        typedIn.insert(row, cell(c.col == 0 ? Col::kShozai : c.col, row));
    }
    EXPECT_EQ(sheet.RowsNotStored(), named);
    const qint64 parcels = count("T_TAISHO");

    ASSERT_EQ(sheet.Save(), QString());
    EXPECT_EQ(count("T_TAISHO"), parcels + 1) << "only the row with its parcel is stored";
    for (qsizetype i = 0; i < qsizetype(std::size(cases)); ++i) {
        // Two rows were loaded, so the cases start at row 3: the remaining area is in row 6, the
        // lot number in row 7 and the remark in row 8.
        const qint32 row = 3 + qint32(i);
        EXPECT_EQ(sheet.CodeOf(row) > 0, cases[i].parent) << cases[i].what;
        EXPECT_EQ(cell(cases[i].col == 0 ? Col::kShozai : cases[i].col, row), typedIn.value(row)) << cases[i].what;
    }
    EXPECT_EQ(sheet.grid().MaxRows(), 2 + qint32(std::size(cases))) << "every row stays";
    EXPECT_EQ(sheet.RowsNotStored(), named) << "still not stored";
    // A row is named by its number, with the lot number added if it has one. The line break inside
    // that lot number becomes a space, as otherwise one row would take two lines of the message.
    EXPECT_EQ(sheet.NotStoredText(), u("取得に係る画地が選ばれていない行は保存していません。\r\n"
                                       "　6行目\r\n"
                                       "　7行目（地番：7-1 （分筆））\r\n"
                                       "　8行目\r\n"
                                       "「参照」で取得に係る画地を選ぶと保存できます。"));

    // Its parcel chosen, the row is stored with what was typed, and no longer named.
    sheet.SetParent(6, u("A2"), kase.acquired2);
    ASSERT_EQ(sheet.Save(), QString());
    ASSERT_GT(sheet.CodeOf(6), 0);
    EXPECT_EQ(NzVal(kase.zanchi(sheet.CodeOf(6), u("F_ZANCHI_MENSEKI"))), 20);
    EXPECT_EQ(sheet.RowsNotStored(), (QList<qint32>{7, 8}));

    // Many rows: the first ten named, the rest counted.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(sheet.grid().setCellText(Col::kBikou, sheet.AppendRow(), u("未")));
    const QStringList lines = sheet.NotStoredText().split(u("\r\n"));
    // One heading, ten rows, the line with the count and the closing hint make 13 lines.
    ASSERT_EQ(lines.size(), 13);
    EXPECT_EQ(lines[10], u("　17行目"));
    EXPECT_EQ(lines[11], u("　ほか2行"));
}

// The area before the acquisition is the user's entry only where the region kind has it typed.
TEST_F(ZanchiHyoSheetTest, TheAreaBeforeCountsAsAnEntryOnlyWhereItIsTyped) {
    // Kind 5 leaves this cell to the user, while kind 1 fills it from the acquired parcel. A value
    // there is something the user could lose only in the first case.
    for (const auto& [kbn, entry] : {std::pair{5, true}, std::pair{1, false}}) {
        const QString kind = GetChiikiKbnName(qint16(kbn));
        const qint32 area = kase.addArea(kbn, GetYoutoName(qint16(kbn), 1));
        open(area, kind);
        const qint32 row = sheet.AppendRow();
        // setCellText reaches the cell even where it is locked, so both kinds hold the same 99 and
        // only the region kind decides the outcome.
        ASSERT_TRUE(sheet.grid().setCellText(Col::kMaeChiseki, row, u("99")));
        EXPECT_EQ(sheet.RowsNotStored(), entry ? QList<qint32>{row} : QList<qint32>{}) << kind.toStdString();
    }
}
