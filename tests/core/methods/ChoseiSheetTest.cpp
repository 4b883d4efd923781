/*
 * Drives the land price adjustment sheet from stored case rows to the grid, the totals boxes, the
 * saved entry and the printed pages. The first fixture seeds a case database with two areas, and
 * the second adds title data, report templates and an empty print job on top of it. Prices come
 * from a ClsTouitsuTanka, which announces changes that the helper functions turn into grid cells
 * and formatted totals. Kind 0 works on the whole area and its own row, kind 1 on one land
 * category with a row in T_OPTION02.
 */
#include "core/methods/ChoseiSheet.h"

#include "core/common/ClaSpread.h"
#include "core/methods/ClsTouitsuTanka.h"
#include "core/platform/db/DbError.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "support/CaseFolder.h"
#include "support/PricedParcels.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Area 1 (its standard land at 本町１丁目, priced 123,000) with parcels in F_GYO order: 宅地,
// a blank category, 山林'A (a remaining parcel), 宅地 again, "宅地 " (a category of its own), and
// one whose price and area multiply past ten digits; area 2 with a T_OPTION02 row for 宅地.
class ChoseiSheetTest : public test::AppTest {
protected:
    void SetUp() override {
        area = folder.addArea(1, 1, u("標準住宅地域"));
        other = folder.addArea(2, 1, u("標準住宅地域"));
        // The reason is stored with a CR LF line break. The entry read back from the area row
        // keeps it as it is, while the printed sheet has a bare LF, so both tests depend on this
        // text.
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_SHOZAI = ?, F_HYOKA_KAKAKU = 123000, "
                                               "F_TOUITSU_TANKA = 9000, F_CHOSEI_RIYU = ?, F_CHOSEI_BIKOU = ? WHERE F_CODE = ?"),
                                {u("中央市本町１丁目"), u("理由\r\n二行目"), u("備考"), area});
        // Parcels 5 and 2 go in out of F_GYO order, so a reader that relied on insertion order
        // would list 1-5 before 1-2.
        parcel(area, 1, "宅地", 10000, 123.45, "1-1", "本町１－１");
        parcel(area, 5, "", 800, 10, "1-5");
        parcel(area, 2, "山林'A", 500, 10, "1-2", "", 2);
        parcel(area, 3, "宅地", 9999, 123.45, "1-3");
        parcel(area, 4, "宅地 ", 100, 1, "1-4");
        parcel(area, 6, "   ", 100, 1, "1-6");
        // 2,000,000 × 6,000 gives 12,000,000,000, more than a 32-bit integer holds. The pointer
        // from constData() stays valid because the temporary byte array lives until the call to
        // parcel() has returned.
        parcel(area, 7, "田", 2000000, 6000, QString(70, QChar(0x3042)).toUtf8().constData());
        parcel(other, 1, "宅地", 1, 1, "2-1");
        // This row belongs to the second area and takes key 7. The insert test therefore expects 8
        // as the next key, and the tests that must not add a category row expect a count of 1.
        folder.osmira().execute(QStringLiteral("INSERT INTO T_OPTION02 (F_CODE, F_JYOKYO_CODE, F_CHIMOKU, F_CHOSEI_RIYU, "
                                               "F_CHOSEI_BIKOU, F_TOUITSU_TANKA) VALUES (7, ?, ?, ?, ?, 4321)"),
                                {other, u("宅地"), u("別の地域"), u("他")});
        sheet.setDBObj(Database::open(folder.file(QStringLiteral("Osmira.MDB"))));
    }

    void parcel(qint32 jyokyo, qint32 gyo, const char* chimoku, double baishu, double chiseki, const char* fugou,
                const char* shozai = "", qint32 zanKbn = 0) {
        test::addPricedParcel(folder, jyokyo, gyo, u(chimoku), baishu, chiseki, u(fugou), u(shozai), zanKbn);
    }
    // Returns a reference to the one record member, which the next call clears and reads again, so
    // a result must be used before another area is asked for. A failed read is reported with
    // EXPECT_TRUE because ASSERT_TRUE cannot be used in a function that returns a value.
    const ClsTOMJyokyo& areaRecord(qint32 code) {
        record.Clear();
        record.setCOLDATA(QStringLiteral("F_CODE"), code);
        EXPECT_TRUE(record.ReadPrimary(folder.osmira()));
        return record;
    }
    QVariant stored(const QString& sql, const QVariantList& params) { return folder.osmira().scalar(sql, params); }
    qint64 options() { return folder.count(QStringLiteral("T_OPTION02")); }

    // Declared before the sheet, so the sheet is destroyed first, while the case folder object
    // still exists.
    test::CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 area = 0;
    qint32 other = 0;
    ClsTouitsuTanka sheet;
    ClsTOMJyokyo record;
};

}  // namespace

TEST(ChoseiSheetKinds, TheKindComesFromTheFirstArgumentAndNamesTheScreen) {
    // An argument of 1, as a number or as text, selects kind 1. A missing argument, 0, 2 and an
    // empty string fall back to kind 0.
    const struct {
        QVariantList args;
        qint32 kind;
    } cases[] = {{{}, 0}, {{0}, 0}, {{1}, 1}, {{QStringLiteral("1")}, 1}, {{2}, 0}, {{QString()}, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ChoseiKbnOf(c.args), c.kind) << c.args.value(0).toString().toStdString();
    EXPECT_EQ(ChoseiCaptionTitle(0), u("土地価格調整内訳表"));
    EXPECT_EQ(ChoseiMainTitle(0), u(" [土地価格調整内訳表]"));
    EXPECT_EQ(ChoseiCaptionTitle(1), u("土地価格調整内訳表（分類明細）"));
    EXPECT_EQ(ChoseiMainTitle(1), u(" [土地価格調整内訳表（分類明細）]"));
    EXPECT_EQ(ChoseiFittedColumns(), (QList<int>{1, 2, 3, 4, 5}));
}

TEST_F(ChoseiSheetTest, TheGridListsTheStandardLandThenEveryParcelAndTakesThePricesAsAnnounced) {
    GridModel grid;
    ClaSpread spd;
    spd.StartObject(grid);
    LayOutChoseiGrid(spd);
    // The layout alone makes the six columns and the headings in row 0. Data rows come with
    // FillChoseiGrid.
    EXPECT_EQ(grid.MaxCols(), 6);
    EXPECT_EQ(grid.MaxRows(), 0);
    EXPECT_EQ(grid.cellText(5, 0), u("調整前の買収価格 (円)"));
    EXPECT_EQ(grid.colsFrozen(), 1);

    sheet.SetData(areaRecord(area), QString());
    FillChoseiGrid(spd, sheet);
    ASSERT_EQ(grid.MaxRows(), 8) << "the standard land and seven parcels, the remaining one too";
    // Row 1 is the standard land, with its place in column 2 and its price in column 4, so parcel
    // i sits in row i + 1. Columns 5 and 6 stay empty in both rows because the fill writes no
    // adjusted prices.
    const QStringList standard{"", u("中央市本町１丁目"), "", "123,000", "", ""};
    const QStringList first{"1-1", u("本町１－１"), "123.45", "10,000", "", ""};
    for (int col = 1; col <= 6; ++col) {
        EXPECT_EQ(grid.displayText(col, 1), standard[col - 1]) << col;
        EXPECT_EQ(grid.displayText(col, 2), first[col - 1]) << col;
        EXPECT_TRUE(grid.cellLock(col, 2));
    }
    EXPECT_EQ(grid.displayText(1, 3), u("1-2")) << "F_GYO order";
    EXPECT_EQ(grid.displayText(1, 8), QString(70, QChar(0x3042))) << "a long symbol shows whole";

    // The worksheet's announcements fill columns 5 and 6; one without a row is passed over.
    QObject::connect(&sheet, &ClsTouitsuTanka::ChangeData, &sheet,
                     [&](qint32 i, const QString& name) { ShowChoseiPrice(spd, sheet, i, name); });
    // The slot holds references to the local grid objects while the sheet is a fixture member, so
    // the unit price must not change after this test body has ended.
    sheet.setTouitsuTanka(10000);
    EXPECT_EQ(grid.displayText(5, 2), u("1,234,500"));
    EXPECT_EQ(grid.displayText(6, 2), u("1,234,500"));
    // Row 4 is parcel 3: 9,999 × 123.45 = 1,234,376.55, cut down to 1,234,376 rather than rounded
    // up.
    EXPECT_EQ(grid.displayText(5, 4), u("1,234,376"));
    EXPECT_EQ(grid.displayText(5, 8), u("12,000,000,000")) << "past ten digits, not emptied";
    EXPECT_EQ(grid.displayText(6, 8), u("60,000,000"));
    EXPECT_EQ(grid.displayText(5, 1), QString()) << "the standard land has no prices";
    // With three rows left, parcels 1 and 2 still have their rows 2 and 3, but the announcements
    // for parcels 3 to 7 point at rows 4 to 8. They must neither fail nor make the grid grow
    // again.
    grid.setMaxRows(3);
    sheet.setTouitsuTanka(20000);
    EXPECT_EQ(grid.MaxRows(), 3);
    EXPECT_EQ(grid.displayText(6, 2), u("2,469,000"));
}

TEST_F(ChoseiSheetTest, EachTotalHasItsBoxAndItsFormat) {
    // The category picks parcels 1 and 3 but not "宅地 " with its trailing space. Before: 1,234,500
    // + 1,234,376 = 2,468,876; divided by 246.90 m² that is 9,999.49…, cut to 9,999. After: 246.90
    // × 10,000 = 2,469,000, a ratio of 100.005…, shown as 100.0.
    sheet.SetData(areaRecord(area), u("宅地"));
    sheet.setTouitsuTanka(10000);
    const struct {
        const char* name;
        ChoseiTotal box;
        const char* text;
    } cases[] = {
        {"F_TOTAL_CHISEKI", ChoseiTotal::Chiseki, "246.90"},
        {"F_TOTAL_MAEKAKAKU", ChoseiTotal::MaeKakaku, "2,468,876"},
        {"F_AVE_KAKAKU", ChoseiTotal::AveTanka, "9,999"},
        {"F_TOTAL_ATOKAKAKU", ChoseiTotal::AtoKakaku, "2,469,000"},
        {"F_WARIAI", ChoseiTotal::Wariai, "100.0"},
    };
    for (const auto& c : cases) {
        const std::optional<ChoseiTotal> box = ChoseiTotalOf(QLatin1String(c.name));
        // The check has to stop the test here, since the next lines dereference the optional.
        ASSERT_TRUE(box) << c.name;
        EXPECT_EQ(*box, c.box) << c.name;
        EXPECT_EQ(ChoseiTotalText(*box, ChoseiTotalValue(sheet, *box)), u(c.text)) << c.name;
    }
    // These are names of single parcel values, not of totals, and the lookup answers them with an
    // empty optional. A caller can thus tell which announcements concern a box.
    EXPECT_FALSE(ChoseiTotalOf(QStringLiteral("F_MAEKAKAKU")));
    EXPECT_FALSE(ChoseiTotalOf(QStringLiteral("F_CHISEKI")));
    EXPECT_EQ(ChoseiTotalText(ChoseiTotal::Wariai, 99.9), u("99.9"));
    EXPECT_EQ(ChoseiTotalText(ChoseiTotal::MaeKakaku, 0), u("0"));
    EXPECT_EQ(ChoseiTotalText(ChoseiTotal::MaeKakaku, 123456789012345.0), u("123,456,789,012,345"));
}

TEST_F(ChoseiSheetTest, TheCategoriesComeInTheOrderTheyFirstAppearEachOnceBlankOnesLeftOut) {
    // 宅地 occurs in rows 1 and 3 but is listed once, at its first place. The empty category of row
    // 5 and the three spaces of row 6 are dropped, yet the trailing space of "宅地 " is kept, so
    // blanks are recognised without trimming the names that are returned.
    EXPECT_EQ(ChoseiChimokuList(folder.osmira(), area), (QStringList{u("宅地"), u("山林'A"), u("宅地 "), u("田")}));
    EXPECT_EQ(ChoseiChimokuList(folder.osmira(), other), QStringList{u("宅地")});
    EXPECT_TRUE(ChoseiChimokuList(folder.osmira(), 99).isEmpty());
}

TEST_F(ChoseiSheetTest, KindZeroSavesTheThreeColumnsOfTheAreaRowAndNothingElse) {
    EXPECT_EQ(ChoseiEntryOf(areaRecord(area)), (ChoseiEntry{9000, u("理由\r\n二行目"), u("備考")}));
    // The category passed here has no effect under kind 0, as the unchanged count of T_OPTION02
    // rows shows at the end.
    SaveChoseiEntry(folder.osmira(), kChoseiJyokyo, area, u("宅地"), {12345, u("新しい理由"), u("新しい備考")});
    EXPECT_EQ(ChoseiEntryOf(areaRecord(area)), (ChoseiEntry{12345, u("新しい理由"), u("新しい備考")}));
    // The appraised price lies outside the three saved columns and the second area outside the
    // addressed row, so both must keep their values.
    EXPECT_EQ(stored(QStringLiteral("SELECT F_HYOKA_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?"), {area}).toInt(), 123000);
    EXPECT_EQ(stored(QStringLiteral("SELECT F_TOUITSU_TANKA FROM T_JYOKYO WHERE F_CODE = ?"), {other}).toInt(), 0);
    EXPECT_EQ(options(), 1) << "kind 0 writes no category row";
}

TEST_F(ChoseiSheetTest, KindOneInsertsTheCategorysRowOnceAndUpdatesItAfterwards) {
    // A category without a row reads as a default entry rather than as an error, which is the
    // state before its first save. Rows are found by area and category together: 宅地 has one in the
    // second area.
    EXPECT_EQ(ReadChoseiChimokuEntry(folder.osmira(), area, u("山林'A")), ChoseiEntry{});
    EXPECT_EQ(ReadChoseiChimokuEntry(folder.osmira(), other, u("宅地")), (ChoseiEntry{4321, u("別の地域"), u("他")}));

    // The apostrophe in the category would end an SQL string literal early if the name were pasted
    // into a statement, so the insert, the lookup and the later update are all exercised with it.
    SaveChoseiEntry(folder.osmira(), kChoseiChimoku, area, u("山林'A"), {500, u("山林の理由"), QString()});
    EXPECT_EQ(options(), 2);
    const QVariant code = stored(QStringLiteral("SELECT F_CODE FROM T_OPTION02 WHERE F_CHIMOKU = ?"), {u("山林'A")});
    EXPECT_EQ(code.toInt(), 8) << "the next free key";
    SaveChoseiEntry(folder.osmira(), kChoseiChimoku, area, u("山林'A"), {600, u("改めた"), u("備考")});
    EXPECT_EQ(options(), 2) << "the second save updates";
    EXPECT_EQ(ReadChoseiChimokuEntry(folder.osmira(), area, u("山林'A")), (ChoseiEntry{600, u("改めた"), u("備考")}));
    EXPECT_EQ(ReadChoseiChimokuEntry(folder.osmira(), other, u("宅地")), (ChoseiEntry{4321, u("別の地域"), u("他")}));
    EXPECT_EQ(ChoseiEntryOf(areaRecord(area)).tanka, 9000) << "the area row is not written";
}

TEST_F(ChoseiSheetTest, AnAreaDeletedMeanwhileTakesNothing) {
    // With the area row gone, kind 0 has nothing to update, and kind 1 must notice this before it
    // inserts. Neither call may throw, and the one remaining category row is that of the second
    // area.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {area});
    for (qint32 kind : {kChoseiJyokyo, kChoseiChimoku})
        SaveChoseiEntry(folder.osmira(), kind, area, u("宅地"), {1, u("x"), u("y")});
    EXPECT_EQ(options(), 1) << "no category row is left behind a deleted area";
}

TEST_F(ChoseiSheetTest, ARefusedWriteRaisesAndLeavesTheDatabaseAsItWas) {
    // Each trigger blocks one of the three write paths: the update of the area row, the first
    // insert of a category and the update of an existing category row.
    const struct {
        const char* trigger;
        qint32 kind;
        const char* chimoku;
    } cases[] = {
        {"BEFORE UPDATE ON T_JYOKYO", kChoseiJyokyo, ""},
        {"BEFORE INSERT ON T_OPTION02", kChoseiChimoku, "田"},
        {"BEFORE UPDATE ON T_OPTION02", kChoseiChimoku, "宅地"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trigger);
        // 宅地 has a stored row in the second area, so saving it there takes the update path, while
        // 田 has none in the first area and takes the insert path. Comparing as Latin-1 works
        // because both sides hold the same bytes.
        const qint32 owner = QLatin1String(c.chimoku) == QLatin1String("宅地") ? other : area;
        folder.osmira().execute(QStringLiteral("CREATE TRIGGER Refuse %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(QLatin1String(c.trigger)));
        EXPECT_THROW(SaveChoseiEntry(folder.osmira(), c.kind, owner, u(c.chimoku), {1, u("x"), u("y")}), VbError);
        // The next case creates a trigger of the same name, so this one has to go first.
        folder.osmira().execute(QStringLiteral("DROP TRIGGER Refuse"));
        EXPECT_EQ(options(), 1);
        EXPECT_EQ(ChoseiEntryOf(areaRecord(area)).tanka, 9000);
        EXPECT_EQ(ReadChoseiChimokuEntry(folder.osmira(), other, u("宅地")).tanka, 4321);
    }
}

namespace {

// Every reconciliation of the area printed as the screen's grid and boxes show it: the rows of a
// grid laid out and filled as the screen fills it, the totals through the screen's formats.
class ChoseiPrintTest : public ChoseiSheetTest {
protected:
    void SetUp() override {
        // The base fixture must run first, since it creates the case rows that the title data is
        // added to. The print job state is shared outside the fixture and is reset here and again
        // in TearDown, so pages of one test are not counted in another.
        ChoseiSheetTest::SetUp();
        crfJobState() = CrfJobState{};
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
        folder.addTitle(u("令和"), 6, 4, 1);
        folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = ?, F_ROSEN_NAME = ?, "
                                               "F_KOUJI_KASHO = ? WHERE F_CODE = 1"),
                                {u("中央事務所"), u("国道１号"), u("本町地区")});
        db = Database::open(folder.file(QStringLiteral("Osmira.MDB")));
    }
    void TearDown() override {
        crfJobState() = CrfJobState{};
        ChoseiSheetTest::TearDown();
    }
    DatabasePtr db;
};

}  // namespace

TEST_F(ChoseiPrintTest, EachKindPrintsItsReconciliationsWithTheFiguresTheScreenShows) {
    const QStringList caseTexts = ChoseiCaseTexts(*db);
    EXPECT_EQ(caseTexts, (QStringList{u("中央事務所"), u("国道１号"), u("本町地区")}));

    const QList<chosei::Printed> whole = ChoseiPrintedOfArea(db, areaRecord(area), 0, caseTexts);
    ASSERT_EQ(whole.size(), 1);
    const chosei::Printed& p = whole[0];
    EXPECT_EQ(p.title, u("土地価格調整内訳表"));
    EXPECT_EQ(p.caseTexts, caseTexts);
    EXPECT_EQ(p.guide, u("近隣地域：1『住宅地域：標準住宅地域』"));
    EXPECT_TRUE(p.chimoku.isEmpty());
    ASSERT_EQ(p.rows.size(), 8) << "the standard land and every parcel";
    EXPECT_EQ(p.rows[0], (QStringList{"", u("中央市本町１丁目"), "", "123,000", "", ""}));
    // The stored unit price applies here: 123.45 × 9,000 = 1,111,050. Unlike the freshly filled
    // grid, printed rows carry the prices before and after adjustment in the last two columns.
    EXPECT_EQ(p.rows[1], (QStringList{"1-1", u("本町１－１"), "123.45", "10,000", "1,234,500", "1,111,050"}));
    EXPECT_EQ(p.rows[3], (QStringList{"1-3", "", "123.45", "9,999", "1,234,376", "1,111,050"})) << "cut to the yen";
    EXPECT_EQ(p.rows[7][4], u("12,000,000,000"));
    // The stored unit price 9,000, the totals as the boxes show them.
    ChoseiTotal order[] = {ChoseiTotal::Chiseki, ChoseiTotal::MaeKakaku, ChoseiTotal::AtoKakaku,
                           ChoseiTotal::AveTanka, ChoseiTotal::Wariai};
    // A second worksheet is set up the way the screen does it. The unit price is given before the
    // area is loaded and carries over, and the expected figures are that price followed by the
    // five totals in the order above.
    ClsTouitsuTanka shown;
    shown.setDBObj(db);
    shown.setTouitsuTanka(9000);
    shown.SetData(areaRecord(area), QString());
    QStringList figures{u("9,000")};
    for (ChoseiTotal total : order)
        figures << ChoseiTotalText(total, ChoseiTotalValue(shown, total));
    EXPECT_EQ(p.figureTexts, figures);
    // The areas of the seven parcels add up: 123.45 + 10 + 123.45 + 1 + 10 + 1 + 6,000 = 6,268.90.
    // Parcels with a blank category count in the whole-area sheet.
    EXPECT_EQ(p.figureTexts[1], u("6,268.90"));
    EXPECT_EQ(p.riyu, u("理由\n二行目")) << "the lines as the box shows them";
    EXPECT_EQ(p.bikou, u("備考"));

    // The second area has one category with a stored price, so one sheet results; its parcel of 1
    // m² costs 1 × 4,321 after adjustment.
    const QList<chosei::Printed> classified = ChoseiPrintedOfArea(db, areaRecord(other), 1, caseTexts);
    ASSERT_EQ(classified.size(), 1);
    EXPECT_EQ(classified[0].title, u("土地価格調整内訳表（分類明細）"));
    EXPECT_EQ(classified[0].chimoku, u("地目：宅地"));
    EXPECT_EQ(classified[0].rows.value(1), (QStringList{"2-1", "", "1.00", "1", "1", "4,321"}));
    EXPECT_EQ(classified[0].figureTexts.value(0), u("4,321")) << "the category's own unit price";
    EXPECT_EQ(classified[0].riyu, u("別の地域"));

    QStringList categories;
    QList<int> rows;
    for (const chosei::Printed& printed : ChoseiPrintedOfArea(db, areaRecord(area), 1, caseTexts)) {
        categories << printed.chimoku;
        rows << int(printed.rows.size());
        // The price 9,000 of the area row is not used as a fallback for a category.
        EXPECT_EQ(printed.figureTexts.value(0), u("0")) << "no row of its own yet";
    }
    EXPECT_EQ(categories, (QStringList{u("地目：宅地"), u("地目：山林'A"), u("地目：宅地 "), u("地目：田")}));
    // Each count includes the standard land, so 宅地 with two parcels gives 3 and the other
    // categories give 2.
    EXPECT_EQ(rows, (QList<int>{3, 2, 2, 2}));
}

TEST_F(ChoseiPrintTest, TheChosenAreasPrintInOrderAndAFailureLeavesNoPageBehind) {
    // The areas print in the order given, not by code, so the second area makes the first page.
    // The unknown code 999 adds nothing to the returned count.
    EXPECT_EQ(PrintChoseiAreas(db, {other, 999, area}, 0, 1), 2) << "an area gone is passed over";
    ASSERT_EQ(crfJobState().pages.size(), 2);
    const auto guideOf = [](int page) {
        const ReportSheet& sheet = crfJobState().pages.at(page);
        // The guide cell is found through its defined name in the page's own workbook, so the test
        // does not depend on its position.
        const CellArea at = *sheet.book->resolveName(chosei::kGuide, 0);
        return sheet.book->sheet(0).cell(at.row1, at.col1).value.toString();
    };
    EXPECT_EQ(guideOf(0), u("近隣地域：2『住宅地域：標準住宅地域』"));
    EXPECT_EQ(guideOf(1), u("近隣地域：1『住宅地域：標準住宅地域』"));
    crfJobState() = CrfJobState{};
    // The first area has four categories and the second has one, hence five pages.
    EXPECT_EQ(PrintChoseiAreas(db, {area, other}, 1, 1), 5) << "each category of each area";
    EXPECT_EQ(crfJobState().pages.size(), 5);
    crfJobState() = CrfJobState{};

    // The second area cannot be read (its row raises an overflow when it is looked up): the first
    // area's pages, made by then, go with the job.
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_JYOKYO RENAME TO T_JYOKYO_ROWS"));
    folder.osmira().execute(QStringLiteral("CREATE VIEW T_JYOKYO AS SELECT * FROM T_JYOKYO_ROWS WHERE "
                                           "CASE WHEN F_CODE = %1 THEN abs(-9223372036854775807 - 1) ELSE 1 END")
                                .arg(other));
    EXPECT_THROW(PrintChoseiAreas(db, {area, other}, 0, 1), std::exception);
    // The exception must reach the caller, but only after the job is closed and the page already
    // made for the first area is discarded.
    EXPECT_FALSE(crfJobState().jobOpen);
    EXPECT_TRUE(crfJobState().pages.isEmpty());
}
