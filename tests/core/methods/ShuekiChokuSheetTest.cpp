/*
 * Checks ShuekiChokuSheet: two grids, one for floors and one for rent cases, and many single boxes
 * that all stand for columns of one record. An edit goes from the cell to the record, the record
 * recomputes, and its ChangeData signal brings the results back to the cells through the
 * connection made in SetUp. Loading works the other way and must not recompute, so stored figures
 * stay as they were saved. The tests go from the mapping of cells and boxes, through editing and
 * clearing, to loading and saving one row per area along with the area's price.
 */
#include "core/methods/ShuekiChokuSheet.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

using namespace pel;

namespace {

using CK = ChokuControl::Kind;

class ShuekiChokuSheetTest : public test::AppTest {
protected:
    // The grids are set up before the signal is connected, so the handler does not write to a grid
    // that has no layout yet.
    void SetUp() override {
        QDir().mkpath(app.path(QStringLiteral("Case")));
        folder = std::make_unique<test::CaseFolder>(app.path(QStringLiteral("Case")));
        areaA = folder->addArea(1);
        areaB = folder->addArea(2);
        sheet.SetupGrids();
        // The screen's part: what the record recomputes is shown in its cell.
        QObject::connect(&sheet.record(), &RecalculatingWorksheet::ChangeData,
                         [this](const QString& column) { sheet.RecordToCell(column); });
    }
    QVariant scalar(const QString& sql, const QVariantList& args = {}) { return folder->osmira().scalar(sql, args); }
    qint64 rows(qint32 area) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM T_SHUEKICHOKU WHERE F_JYOKYO_CODE = ?"), {area}).toLongLong();
    }
    // LoadWorksheet fills the record. The loop then shows every column, numbered from 1, so that
    // no cell keeps what the previous area had there.
    void load(qint32 area) {
        sheet.LoadWorksheet(folder->osmira(), area);
        ClsTOMShuekiChoku& rec = sheet.shuekiChoku();
        for (qint32 i = 1; i <= rec.ItemCount(); ++i)
            sheet.RecordToCell(rec.ColName(i));
    }
    // Sets the cell and hands it to the record, as the screen does after an edit. Columns
    // recomputed on the way come back through ChangeData, so a test can read the dependent cells
    // straight afterwards.
    void edit(int g, qint32 col, qint32 row, const QString& text) {
        ASSERT_TRUE(sheet.grid(g).setCellText(col, row, text));
        sheet.CellToRecord({g, col, row});
    }
    double cell(int g, qint32 col, qint32 row) { return CDbl(sheet.cellValue({g, col, row})); }
    double stored(const char* column) { return CDbl(sheet.record().COLDATA(QString::fromLatin1(column))); }
    // The floor rows whose 基準階 box is ticked.
    QList<qint32> ticked() {
        // Rows 1 to 7 are the floors. Row 8 is the totals row, whose column 2 holds the label 計
        // instead of a box.
        QList<qint32> rows;
        for (qint32 row = 1; row <= 7; ++row)
            if (sheet.grid(ShuekiChokuSheet::kFloors).cellText(2, row) == QLatin1String("1"))
                rows << row;
        return rows;
    }

    std::unique_ptr<test::CaseFolder> folder;
    ShuekiChokuSheet sheet;
    qint32 areaA = 0, areaB = 0;
};

TEST_F(ShuekiChokuSheetTest, CellsAndColumnsMapBothWaysByRowAndCase) {
    struct Case {
        int grid;
        qint32 col, row;
        const char* column;
    };
    // In grid 0 the row number is the number in the column name, up to 8 for the totals. In grid 1
    // case k takes rows 2k+1 and 2k+2, so case 3 has rows 7 and 8: F_JISSHITSU is in the upper
    // row, F_SHIHARAI in the lower.
    const Case cases[] = {
        {0, 3, 1, "F_KUBUN1"},          {0, 6, 4, "F_YUKAM2_4"},       {0, 14, 7, "F_KENRI7"},
        {0, 6, 8, "F_YUKAM2_8"},        {0, 7, 8, "F_YUKOU8"},         {0, 10, 8, "F_SHIHARAI_8"},
        {1, 2, 3, "F_JIREI1_NO1"},      {1, 3, 3, "F_JISSHITSU1"},     {1, 3, 4, "F_SHIHARAI1"},
        {1, 5, 5, "F_JITEN2"},          {1, 4, 6, "F_JIJYO2"},         {1, 9, 7, "F_CHIIKISLASH3"},
        {1, 10, 8, "F_KIJUNKAI3"},      {1, 11, 7, "F_SHISANJISSHITSU3"}, {1, 11, 8, "F_SHISANSHIHARAI3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(sheet.columnOf({c.grid, c.col, c.row}), QString::fromLatin1(c.column));
        const auto shownIn = sheet.cellOf(QString::fromLatin1(c.column));
        ASSERT_TRUE(shownIn);
        EXPECT_EQ(shownIn->grid, c.grid);
        EXPECT_EQ(shownIn->col, c.col);
        EXPECT_EQ(shownIn->row, c.row);
    }
    // Every row's 基準階 box stands for the standard floor, which no single cell shows.
    EXPECT_EQ(sheet.columnOf({0, 2, 5}), QStringLiteral("F_KIJUN_KAI"));
    EXPECT_FALSE(sheet.cellOf(QStringLiteral("F_KIJUN_KAI")));
    // The clear buttons, the titles, the fixed 100s and the totals row's other cells stand for
    // nothing; F_KUBUN8 is shown nowhere.
    for (const WorksheetCell& none : {WorksheetCell{0, 1, 1}, WorksheetCell{0, 3, 8}, WorksheetCell{0, 4, 8},
                                      WorksheetCell{1, 2, 1}, WorksheetCell{1, 3, 2}, WorksheetCell{1, 1, 3},
                                      WorksheetCell{1, 2, 4}, WorksheetCell{1, 4, 3}, WorksheetCell{1, 5, 4}})
        EXPECT_TRUE(sheet.columnOf(none).isEmpty()) << none.grid << ":" << none.col << "," << none.row;
    EXPECT_FALSE(sheet.cellOf(QStringLiteral("F_KUBUN8")));
    EXPECT_EQ(sheet.grid(1).editEnterAction(), 5);
    EXPECT_TRUE(sheet.grid(0).cellLock(6, 8)) << "the totals row is locked";
    EXPECT_TRUE(sheet.grid(1).cellLock(11, 3));
    EXPECT_EQ(sheet.grid(0).cellText(2, 8), QStringLiteral("計"));
    // Each of these two corrections is a fraction with one typed half. In column 4 the fixed 100
    // is above the typed value, in column 5 it is below, which is why those cells lead to no
    // column.
    EXPECT_EQ(sheet.grid(1).cellText(4, 3), QStringLiteral("100"));
    EXPECT_EQ(sheet.grid(1).cellText(5, 4), QStringLiteral("100"));
}

TEST_F(ShuekiChokuSheetTest, BoxesWriteAndShowTheirColumns) {
    struct Case {
        ChokuControl control;
        const char* written;
    };
    // An empty name marks a box that shows a value but writes none. Text, Combo and Number each
    // count their indexes separately, so the kind is always needed with the index.
    const Case cases[] = {
        {{CK::Number, 12}, "F_CHISEKI"},       {{CK::Number, 89}, "F_TOCHI_SHUEKIM2"}, {{CK::Number, 18}, ""},
        {{CK::Number, 49}, ""},                {{CK::Number, 92}, ""},                  {{CK::Text, 0}, "F_YOUTO_NAME_GEN"},
        {{CK::Text, 10}, "F_MEMO"},            {{CK::Combo, 6}, "F_DOURO_SHURUI"},      {{CK::Number, 17}, "F_YUKOU"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShuekiChokuSheet::boxColumn(c.control), QString::fromLatin1(c.written)) << c.control.index;

    // Gives the indexes of the boxes that show a column, in the order of the field list. The
    // comparisons below depend on that order too.
    const auto showing = [](const char* column) {
        QList<int> boxes;
        for (const ChokuField* f : ShuekiChokuSheet::boxesShowing(QString::fromLatin1(column)))
            boxes << f->control.index;
        return boxes;
    };
    // One value may be shown in several places. When the column changes, each of these boxes has
    // to be refreshed, not just the one that writes it.
    EXPECT_EQ(showing("F_SOU_SHUEKI"), (QList<int>{29, 55, 70, 79}));
    EXPECT_EQ(showing("F_TOUSHI"), (QList<int>{43, 62, 66, 73}));
    EXPECT_EQ(showing("F_B"), (QList<int>{37, 51}));
    EXPECT_EQ(showing("F_TOCHI_SHUEKIM2"), (QList<int>{89, 91}));
    EXPECT_EQ(showing("F_YUKAM2_8"), (QList<int>{45}));

    // ImNum(1) to ImNum(93) once each; the boxes that only show are the ones listed.
    QSet<int> numbers, showOnly;
    // Goes through the whole field list, so a number used twice or a box that wrongly gains or
    // loses its written column is found. With 19 boxes that only show, 74 of the 93 number boxes
    // write.
    for (const ChokuField& f : ShuekiChokuSheet::fields()) {
        if (f.control.kind != CK::Number)
            continue;
        EXPECT_FALSE(numbers.contains(f.control.index)) << f.control.index;
        numbers << f.control.index;
        if (f.written.isEmpty())
            showOnly << f.control.index;
    }
    EXPECT_EQ(numbers.size(), 93);
    EXPECT_EQ(showOnly, (QSet<int>{18, 21, 26, 45, 49, 51, 55, 58, 62, 66, 70, 73, 79, 80, 82, 90, 91, 92, 93}));
}

TEST_F(ShuekiChokuSheetTest, EnterWalksTheHundredAndTenFieldsInTheirOrder) {
    const QList<ChokuControl>& order = ShuekiChokuSheet::enterOrder();
    // Stops the test on a wrong size, since the positions up to 109 are used as indexes below.
    ASSERT_EQ(order.size(), 110);
    struct At {
        int position;
        ChokuControl control;
    };
    // The order does not follow the box numbers: 14 comes before 9 and 30 before 29. Each grid is
    // a single stop, at positions 29 and 44. Boxes that only show can be stops as well, as 18 and
    // 92 are.
    const At cases[] = {
        {0, {CK::Text, 0}},    {2, {CK::Combo, 0}},   {19, {CK::Number, 14}}, {20, {CK::Number, 9}},
        {29, {CK::Grid, 0}},   {30, {CK::Number, 18}}, {31, {CK::Number, 20}}, {42, {CK::Number, 30}},
        {43, {CK::Number, 29}}, {44, {CK::Grid, 1}},   {45, {CK::Number, 92}}, {47, {CK::Number, 31}},
        {108, {CK::Number, 89}}, {109, {CK::Text, 10}},
    };
    for (const At& c : cases)
        EXPECT_EQ(order[c.position], c.control) << c.position;
    EXPECT_FALSE(order.contains(ChokuControl{CK::Number, 90}));
    EXPECT_FALSE(order.contains(ChokuControl{CK::Number, 91}));
    QSet<int> distinct;
    for (const ChokuControl& c : order)
        distinct << int(c.kind) * 1000 + c.index;
    EXPECT_EQ(distinct.size(), 110);
}

TEST_F(ShuekiChokuSheetTest, TheStandardFloorColumnShowsExactlyTheRowStored) {
    load(areaA);
    GridModel& floors = sheet.grid(ShuekiChokuSheet::kFloors);
    struct Step {
        const char* what;
        std::function<void()> act;
        double kijun;
        QList<qint32> ticked;
    };
    // The steps run in order on one loaded sheet, each starting from the state the last one left.
    // Unticking the standard floor puts the tick back, because a floor is dropped only by clearing
    // its row or by choosing another.
    const Step steps[] = {
        {"tick row 3", [&] { edit(0, 2, 3, QStringLiteral("1")); }, 3, {3}},
        {"tick row 5: row 3 unticked", [&] { edit(0, 2, 5, QStringLiteral("1")); }, 5, {5}},
        {"untick row 5: still the standard floor", [&] { edit(0, 2, 5, QStringLiteral("0")); }, 5, {5}},
        {"clear row 2: the standard floor stays", [&] { sheet.ClearGridRow(0, 2); }, 5, {5}},
        {"clear row 5: no standard floor", [&] { sheet.ClearGridRow(0, 5); }, 0, {}},
        {"the record names row 6", [&] {
             // Here the change starts in the record and not in a cell, and RecordToCell must tick
             // row 6 and leave the other rows empty.
             sheet.record().setCOLDATA(QStringLiteral("F_KIJUN_KAI"), 6);
             sheet.RecordToCell(QStringLiteral("F_KIJUN_KAI"));
         }, 6, {6}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(stored("F_KIJUN_KAI"), s.kijun);
        EXPECT_EQ(ticked(), s.ticked);
    }
    // Redrawing the box column must stop at row 7, or the label of the totals row would be
    // overwritten.
    EXPECT_EQ(floors.cellText(2, 8), QStringLiteral("計"));
}

TEST_F(ShuekiChokuSheetTest, FloorEditsRerunTheTotalsRowAndClearingARowEmptiesItIntoTheRecord) {
    load(areaA);
    edit(0, 6, 1, QStringLiteral("100"));
    edit(0, 7, 1, QStringLiteral("80"));
    edit(0, 9, 1, QStringLiteral("3000"));
    edit(0, 6, 2, QStringLiteral("50"));
    EXPECT_EQ(cell(0, 8, 1), 80);
    // Column 8 holds 80 and column 9 holds 3000, which makes 240000. It is the only such amount,
    // so the totals row shows the same figure.
    EXPECT_EQ(cell(0, 10, 1), 240000);
    EXPECT_EQ(cell(0, 6, 8), 150) << "the totals row follows";
    EXPECT_EQ(stored("F_SHIHARAI_8"), 240000);
    // A parking row counts not at all: the kind alone reruns the totals.
    edit(0, 3, 2, QStringLiteral("駐車"));
    // Row 2 held 50 of the 150, and marking it as parking leaves the 100 of row 1.
    EXPECT_EQ(cell(0, 6, 8), 100);

    sheet.ClearGridRow(0, 1);
    EXPECT_EQ(cell(0, 6, 1), 0);
    EXPECT_EQ(stored("F_YUKAM2_1"), 0);
    // Clearing has to reach the record and run the totals again. Emptying the cells alone would
    // leave 240000 in the totals row and in the next save.
    EXPECT_EQ(stored("F_SHIHARAI_8"), 0);
    EXPECT_EQ(cell(0, 10, 8), 0);
    EXPECT_EQ(sheet.record().COLDATA(QStringLiteral("F_KUBUN2")).toString(), QStringLiteral("駐車")) << "row 2 kept";
}

TEST_F(ShuekiChokuSheetTest, TheSlashCheckStoresOneOrZeroAndAShownValueOtherThanThoseLeavesIt) {
    load(areaA);
    edit(1, 3, 5, QStringLiteral("10000"));
    edit(1, 8, 6, QStringLiteral("80"));
    // 10000 × 100/80 = 12500: the factor typed in the lower row of case 2 divides. With the slash
    // set it is left out, and the result returns to 10000.
    EXPECT_EQ(cell(1, 11, 5), 12500);
    edit(1, 9, 5, QStringLiteral("1"));
    EXPECT_EQ(stored("F_CHIIKISLASH2"), 1);
    EXPECT_EQ(cell(1, 11, 5), 10000) << "the regional factor struck out";
    edit(1, 9, 5, QStringLiteral("0"));
    EXPECT_EQ(stored("F_CHIIKISLASH2"), 0);
    // A stored value may be something other than 0 or 1. Showing 2 leaves the box as it was, here
    // at the 0 of the edit before.
    sheet.record().setCOLDATA(QStringLiteral("F_CHIIKISLASH2"), 2);
    sheet.RecordToCell(QStringLiteral("F_CHIIKISLASH2"));
    EXPECT_EQ(sheet.grid(1).cellText(9, 5), QStringLiteral("0"));
}

TEST_F(ShuekiChokuSheetTest, TheAveragesCountTheNumberedCasesOnly) {
    struct Case {
        const char* what;
        const char* numbers[3];
        double jisshitsu[3];
        double shiharai[3];
        double averageJ, averageS;
    };
    // Only cases with a number count, so 99999 and 50000 are left out although they are filled in.
    // Halves go up: (12345 + 12346) / 2 = 12345.5 gives 12346, and 10000.5 gives 10001, where
    // rounding to the even number would give 10000. With no numbered case the result is 0 and
    // nothing is divided.
    const Case cases[] = {
        {"none numbered", {"", "", ""}, {1000, 2000, 3000}, {900, 900, 900}, 0, 0},
        {"12,345 and 12,346", {"R-1", "R-2", ""}, {12345, 12346, 99999}, {10000, 10001, 1}, 12346, 10001},
        {"an unnumbered case between", {"R-1", "", "R-3"}, {1000, 50000, 2001}, {1, 1, 2}, 1501, 2},
        {"one case", {"", "R-2", ""}, {0, 7777, 0}, {0, 6666, 0}, 7777, 6666},
    };
    load(areaA);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int k = 0; k < 3; ++k) {
            const qint32 upper = 3 + 2 * k;
            // The values are set in the grid alone, without CellToRecord, as the averages are
            // worked out from what the cells hold. The upper row is 3, 5 or 7, and the row below
            // it carries the second rent.
            sheet.grid(1).setCellText(2, upper, QString::fromUtf8(c.numbers[k]));
            sheet.grid(1).setCellNumber(11, upper, c.jisshitsu[k]);
            sheet.grid(1).setCellNumber(11, upper + 1, c.shiharai[k]);
        }
        const auto [j, s] = sheet.CalcAverageRent();
        EXPECT_EQ(j, c.averageJ);
        EXPECT_EQ(s, c.averageS);
    }
}

TEST_F(ShuekiChokuSheetTest, ACasesClearButtonClearsBothItsRowsIntoTheRecord) {
    load(areaA);
    edit(1, 2, 3, QStringLiteral("R-1"));
    edit(1, 3, 3, QStringLiteral("10000"));
    edit(1, 3, 4, QStringLiteral("8000"));
    edit(1, 4, 4, QStringLiteral("95"));
    edit(1, 9, 3, QStringLiteral("1"));
    edit(1, 3, 5, QStringLiteral("5000"));
    // The button is named by the upper row of the case, and row 4 has to be cleared along with row
    // 3. The columns checked below come from both rows.
    sheet.ClearButtonRows(1, 3);
    EXPECT_EQ(sheet.record().COLDATA(QStringLiteral("F_JIREI1_NO1")).toString(), QString());
    for (const char* column : {"F_JISSHITSU1", "F_SHIHARAI1", "F_JIJYO1", "F_CHIIKISLASH1", "F_SHISANJISSHITSU1",
                               "F_SHISANSHIHARAI1"})
        EXPECT_EQ(stored(column), 0) << column;
    // The slash box is a check box, so cleared means 0 and not an empty text.
    EXPECT_EQ(sheet.grid(1).cellText(9, 3), QStringLiteral("0"));
    EXPECT_EQ(stored("F_JISSHITSU2"), 5000) << "case 2 untouched";
}

TEST_F(ShuekiChokuSheetTest, LoadingWritesNoClearedCellAndRecomputesNothingThenSavingInsertsAndUpdatesOneRow) {
    // The stored row contradicts itself on purpose: 60 and 55 do not add up to 100, and the total
    // 999 does not match the single floor of 100. If loading recomputed anything, one of these
    // would change.
    folder->osmira().execute(QStringLiteral("INSERT INTO T_SHUEKICHOKU (F_CODE, F_JYOKYO_CODE, F_A, F_B, F_YUKAM2_1, "
                                            "F_YUKAM2_8, F_KIJUN_KAI) VALUES (70, ?, 60, 55, 100, 999, 1)"),
                             {areaB});
    load(areaA);
    EXPECT_EQ(stored("F_JIJYO1"), 100) << "an area without a row: the defaults";
    // This edit is never saved. It leaves a filled cell in the grid that loading the next area has
    // to empty without writing the emptied cell into that area's record.
    edit(0, 6, 3, QStringLiteral("40"));
    load(areaB);
    EXPECT_EQ(stored("F_B"), 55) << "stored as saved, not 100 - F_A";
    EXPECT_EQ(stored("F_YUKAM2_8"), 999);
    EXPECT_EQ(stored("F_YUKAM2_3"), 0) << "area A's row 3 was not written into B's record";
    EXPECT_EQ(cell(0, 6, 3), 0);
    EXPECT_EQ(cell(0, 6, 1), 100);
    EXPECT_EQ(ticked(), QList<qint32>{1});
    // The recalculation is on again after loading.
    sheet.record().setCOLDATA(QStringLiteral("F_A"), 70);
    // 100 - 70 = 30, so the rule that loading left alone applies to the first change after it.
    EXPECT_EQ(stored("F_B"), 30);

    load(areaA);
    sheet.record().setCOLDATA(QStringLiteral("F_CHISEKI"), 300);
    sheet.record().setCOLDATA(QStringLiteral("F_TOCHI_SHUEKI"), 10000000);
    // 10000000 / 300 = 33333.3, cut to three figures as 33300. The later 9000000 / 300 = 30000
    // needs no rounding.
    ASSERT_EQ(stored("F_TOCHI_SHUEKIM2"), 33300) << "three figures";
    ASSERT_TRUE(sheet.SaveWorksheet(folder->osmira(), areaA, 33300.0));
    EXPECT_EQ(rows(areaA), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?"), {areaA}).toInt(), 33300);
    sheet.record().setCOLDATA(QStringLiteral("F_TOCHI_SHUEKI"), 9000000);
    // The price passed in is the record's recomputed value, and the save puts it in the area's row
    // while the worksheet row is updated in place.
    ASSERT_TRUE(sheet.SaveWorksheet(folder->osmira(), areaA, stored("F_TOCHI_SHUEKIM2")));
    EXPECT_EQ(rows(areaA), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_TOCHI_SHUEKIM2 FROM T_SHUEKICHOKU WHERE F_JYOKYO_CODE = ?"), {areaA})
                  .toDouble(),
              30000);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?"), {areaA}).toInt(), 30000);
}

}  // namespace
