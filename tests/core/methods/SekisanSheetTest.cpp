/*
 * Checks how SekisanSheet moves values between its grids, its record and the database. Text put
 * into a cell reaches the record only through CellToRecord, the record recomputes what depends on
 * it, and RecordToCell brings a column back to its cell. SaveWorksheet then stores the record as
 * the area's one row in T_SEKISAN and the price in the area's row in T_JYOKYO, both or neither.
 * The fixture makes two areas without a worksheet row, so a test can load one, switch to the other
 * and come back.
 */
#include "core/methods/SekisanSheet.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include <QDir>
#include <gtest/gtest.h>
#include <memory>

using namespace pel;

namespace {

class SekisanSheetTest : public test::AppTest {
protected:
    // The directory has to exist before the case folder is made in it, and the grids have to be
    // set up before a test touches a cell.
    void SetUp() override {
        QDir().mkpath(app.path(QStringLiteral("Case")));
        folder = std::make_unique<test::CaseFolder>(app.path(QStringLiteral("Case")));
        areaA = folder->addArea(1);
        areaB = folder->addArea(2);
        sheet.SetupGrids();
    }
    QVariant scalar(const QString& sql, const QVariantList& args = {}) { return folder->osmira().scalar(sql, args); }
    qint64 rows(qint32 area) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM T_SEKISAN WHERE F_JYOKYO_CODE = ?"), {area}).toLongLong();
    }
    // Stands for a user's edit: setting the text changes the grid alone, and CellToRecord is what
    // hands it to the record and sets off the recalculation.
    void edit(int g, qint32 col, qint32 row, const QString& text) {
        ASSERT_TRUE(sheet.grid(g).setCellText(col, row, text));
        sheet.CellToRecord({g, col, row});
    }
    double cell(int g, qint32 col, qint32 row) { return CDbl(sheet.cellValue({g, col, row})); }

    std::unique_ptr<test::CaseFolder> folder;
    SekisanSheet sheet;
    qint32 areaA = 0, areaB = 0;
};

TEST_F(SekisanSheetTest, CellsAndColumnsMapBothWays) {
    struct Case {
        int grid;
        qint32 col, row;
        const char* column;
    };
    // In grid 0 the row picks the numbered group of columns, so row 2 leads to an F_TAKU2_ column.
    // Grids 1 and 2 are used with row 1 only.
    const Case cases[] = {
        {0, 2, 1, "F_TAKU1_JIREI_NO"}, {0, 4, 2, "F_TAKU2_KAKAKU"},      {0, 12, 3, "F_TAKU3_SEKISAN"},
        {1, 2, 1, "F_DAN_SOCHI"},      {1, 6, 1, "F_DAN_SEKISAN"},       {2, 4, 1, "F_MIKOM_TENKANSANTEI"},
        {2, 14, 1, "F_MIKOM_ZENKA"},   {2, 18, 1, "F_MIKOM_SEKISAN"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(sheet.columnOf({c.grid, c.col, c.row}), QString::fromLatin1(c.column));
        const auto cell = sheet.cellOf(QString::fromLatin1(c.column));
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->grid, c.grid);
        EXPECT_EQ(cell->col, c.col);
        EXPECT_EQ(cell->row, c.row);
    }
    // The clear buttons, the header and cells beyond the grid stand for nothing; the decision
    // columns are on no grid.
    for (const WorksheetCell& none : {WorksheetCell{0, 1, 1}, WorksheetCell{0, 4, 0}, WorksheetCell{0, 4, 4},
                                      WorksheetCell{1, 7, 1}, WorksheetCell{3, 2, 1}})
        EXPECT_TRUE(sheet.columnOf(none).isEmpty());
    // These columns belong to the record but have no cell, so a caller must test the result of
    // cellOf before using it.
    EXPECT_FALSE(sheet.cellOf(QStringLiteral("F_SEKISAN")));
    EXPECT_FALSE(sheet.cellOf(QStringLiteral("F_RIYU")));
    EXPECT_EQ(sheet.grid(0).editEnterAction(), 5) << "Enter moves to the cell on the right";
    EXPECT_TRUE(sheet.grid(0).cellLock(9, 1));
    EXPECT_FALSE(sheet.grid(0).cellLock(10, 1));
}

TEST_F(SekisanSheetTest, EditsRecomputeAndClearingARowEmptiesItIntoTheRecord) {
    sheet.LoadWorksheet(folder->osmira(), areaA);
    // The reference is taken once and used after further loads in the tests below, as loading
    // refills the sheet's own record instead of replacing it.
    ClsTOMSekisan& rec = sheet.sekisan();
    // Columns are numbered from 1 to ItemCount inclusive. Without this loop the grid would not
    // show the loaded record.
    for (qint32 i = 1; i <= rec.ItemCount(); ++i)
        sheet.RecordToCell(rec.ColName(i));
    EXPECT_EQ(cell(0, 5, 2), 100) << "an area without a row opens with neutral corrections";
    edit(0, 2, 2, QStringLiteral("A-2"));
    edit(0, 4, 2, QStringLiteral("10000"));
    edit(0, 6, 2, QStringLiteral("95"));
    edit(0, 8, 2, QStringLiteral("110"));
    // 10000 × 95/100 × 110/100 = 10450. The corrections not typed here stay at 100 and so change
    // nothing.
    EXPECT_EQ(CDbl(rec.COLDATA(QStringLiteral("F_TAKU2_SOCHI"))), 10450);

    sheet.ClearGridRow(0, 2);
    EXPECT_EQ(sheet.grid(0).cellText(2, 2), QString());
    // A cleared correction is 0 and not the neutral 100 of a newly opened area, so the product
    // falls to 0 as well.
    EXPECT_EQ(cell(0, 4, 2), 0);
    EXPECT_EQ(cell(0, 6, 2), 0);
    EXPECT_EQ(rec.COLDATA(QStringLiteral("F_TAKU2_JIREI_NO")).toString(), QString());
    EXPECT_EQ(CDbl(rec.COLDATA(QStringLiteral("F_TAKU2_JITEN"))), 0);
    EXPECT_EQ(CDbl(rec.COLDATA(QStringLiteral("F_TAKU2_SOCHI"))), 0) << "the record recomputed";
    sheet.ClearGridRow(0, 4);  // beyond the grid: nothing
}

TEST_F(SekisanSheetTest, SaveInsertsThenUpdatesOneRowAndCopiesThePriceWithIt) {
    sheet.LoadWorksheet(folder->osmira(), areaA);
    ClsTOMSekisan& rec = sheet.sekisan();
    rec.setCOLDATA(QStringLiteral("F_DAN_SOCHI"), 100000000);
    rec.setCOLDATA(QStringLiteral("F_DAN_YUKOUM2"), 3000);
    rec.setCOLDATA(QStringLiteral("F_SAIYO"), 1);
    // 100000000 / 3000 = 33333.3, of which the record keeps 33333. F_SAIYO = 1 is set first, as
    // F_SEKISAN is the decided value and follows that choice.
    ASSERT_EQ(CDbl(rec.COLDATA(QStringLiteral("F_SEKISAN"))), 33333);
    ASSERT_TRUE(sheet.SaveWorksheet(folder->osmira(), areaA, 33333.0));
    EXPECT_EQ(rows(areaA), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?"), {areaA}).toInt(), 33333);

    // Loaded again (or cleared and loaded), the next save updates the same row.
    sheet.LoadWorksheet(folder->osmira(), areaB);
    sheet.LoadWorksheet(folder->osmira(), areaA);
    EXPECT_EQ(CLng(rec.COLDATA(QStringLiteral("F_SAIYO"))), 1);
    rec.setCOLDATA(QStringLiteral("F_DAN_YUKOUM2"), 4000);
    // 100000000 / 4000 = 25000. The row count staying at 1 shows that the save found the row it
    // had inserted earlier.
    ASSERT_TRUE(sheet.SaveWorksheet(folder->osmira(), areaA, 25000.0));
    EXPECT_EQ(rows(areaA), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_DAN_SEKISAN FROM T_SEKISAN WHERE F_JYOKYO_CODE = ?"), {areaA}).toInt(), 25000);
    EXPECT_EQ(rows(areaB), 0) << "only loading wrote nothing";

    // An area gone meanwhile: nothing written, and that is no failure.
    folder->osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {areaB});
    sheet.LoadWorksheet(folder->osmira(), areaB);
    EXPECT_TRUE(sheet.SaveWorksheet(folder->osmira(), areaB, 0.0));
    EXPECT_EQ(rows(areaB), 0);
}

TEST_F(SekisanSheetTest, APriceTheAreaCannotHoldWritesNeitherThePriceNorTheRow) {
    // The first price is one more than 2147483647, the largest signed 32-bit integer, and the
    // second has a fraction. Neither fits a whole-number price, and the save has to refuse before
    // it leaves a row behind.
    for (const double price : {2147483648.0, 1234.5}) {
        SCOPED_TRACE(price);
        sheet.LoadWorksheet(folder->osmira(), areaA);
        sheet.sekisan().setCOLDATA(QStringLiteral("F_DAN_SOCHI"), 5000);
        EXPECT_FALSE(sheet.SaveWorksheet(folder->osmira(), areaA, price));
        EXPECT_EQ(rows(areaA), 0);
        EXPECT_EQ(scalar(QStringLiteral("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?"), {areaA}).toInt(), 0);
    }
}

TEST_F(SekisanSheetTest, AWorksheetRowThatCannotBeWrittenLeavesTheAreaPriceAsItWas) {
    // 777 is a mark: it differs from the price saved below, so a price written ahead of the
    // failing row would be noticed.
    folder->osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_SEKISAN_KAKAKU = 777 WHERE F_CODE = ?"), {areaA});
    sheet.LoadWorksheet(folder->osmira(), areaA);
    // Dropped only after loading, so that the save is the step that fails. The area's own table is
    // still there and could take the price.
    folder->osmira().execute(QStringLiteral("DROP TABLE T_SEKISAN"));
    EXPECT_FALSE(sheet.SaveWorksheet(folder->osmira(), areaA, 5000.0));
    EXPECT_EQ(scalar(QStringLiteral("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?"), {areaA}).toInt(), 777);
    EXPECT_ANY_THROW(sheet.LoadWorksheet(folder->osmira(), areaA)) << "a failed read is not a missing row";
}

}  // namespace
