/*
 * Checks the wrapper through which a grid is read and changed by column and row number.
 * StartObject ties the wrapper to a GridModel, and from then on a change made through the wrapper
 * can be checked on the grid itself, which several tests do. Negative numbers stand for special
 * places: -1 for all, -2 for the active one, -3 for the last one and, for hiding, -4 for the
 * direction not meant. Not every member takes each of them, and the tests pin down which are
 * refused.
 */
#include "core/common/ClaSpread.h"

#include "core/platform/VbError.h"
#include "support/VbErrors.h"

#include <functional>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::errorNumberOf;

namespace {

// A wrapper on a grid of 6 columns and 10 rows whose cells hold "c,r".
class ClaSpreadTest : public ::testing::Test {
protected:
    // Row 0 and column 0 are the headers and are filled too. The row test calls this again before
    // each of its cases, which brings back the size and the texts.
    void SetUp() override {
        grid.setMaxCols(6);
        grid.setMaxRows(10);
        for (int r = 0; r <= 10; ++r) {
            for (int c = 0; c <= 6; ++c)
                grid.setCellText(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        }
        spd.StartObject(grid);
    }
    QString text(int col, int row) const { return spd.CellText(col, row).toString(); }
    // Starts at row 1, so the header is left out, and runs to the present row count, so the list
    // grows and shrinks with the grid.
    QStringList column(int col) const {
        QStringList texts;
        for (int r = 1; r <= grid.MaxRows(); ++r)
            texts << text(col, r);
        return texts;
    }
    GridModel grid;
    ClaSpread spd;
};

TEST(ClaSpreadObject, WithoutAGridEveryMemberRaisesObjectNotSet) {
    ClaSpread spd;
    EXPECT_FALSE(spd.CheckSpd());
    EXPECT_EQ(errorNumberOf([&] { spd.Spd(); }), vberr::ObjectNotSet);
    EXPECT_EQ(errorNumberOf([&] { spd.CellValue(1, 1); }), vberr::ObjectNotSet);
    EXPECT_EQ(errorNumberOf([&] { spd.InsertRow(-3, 1); }), vberr::ObjectNotSet);

    GridModel grid;
    spd.StartObject(grid);
    spd.setHiddenActive(true);
    EXPECT_TRUE(spd.CheckSpd());
    EXPECT_EQ(&spd.Spd(), &grid);
    spd.EndObject();
    EXPECT_TRUE(spd.CheckSpd());  // stays as StartObject left it
    EXPECT_FALSE(spd.HiddenActive());
    EXPECT_EQ(errorNumberOf([&] { spd.ColWidth(1); }), vberr::ObjectNotSet);

    // A grid that goes away leaves the wrapper without one, not with a dangling one.
    auto shortLived = std::make_unique<GridModel>();
    spd.StartObject(*shortLived);
    // The grid is destroyed while the wrapper is still tied to it; the next call must raise an
    // error and not reach freed memory.
    shortLived.reset();
    EXPECT_EQ(errorNumberOf([&] { spd.Spd(); }), vberr::ObjectNotSet);
}

TEST_F(ClaSpreadTest, SpecialIndexesNameTheActiveAndLastCells) {
    spd.MoveActiveCell(2, 4);
    // The active cell is column 2, row 4, so last column with active row gives "6,4", and active
    // column with last row gives "2,10".
    EXPECT_EQ(text(-3, -2), QStringLiteral("6,4"));
    EXPECT_EQ(text(-2, -3), QStringLiteral("2,10"));
    spd.MoveActiveRow(-3);
    spd.MoveActiveCol(-3);
    EXPECT_EQ(grid.activeCol(), 6);
    EXPECT_EQ(grid.activeRow(), 10);
    // The two moves above made column 6, row 10 active, so -2, -2 now writes there.
    spd.setCellValue(-2, -2, 12.5);
    EXPECT_EQ(text(6, 10), QStringLiteral("12.5"));

    spd.setCellLock(-1, 3, true);               // a whole row
    spd.setCellBackColor(4, -1, vbButtonFace);  // a whole column
    spd.setCellForeColor(-1, -1, vbBlue);       // the sheet
    EXPECT_TRUE(spd.CellLock(1, 3));
    EXPECT_TRUE(spd.CellLock(6, 3));
    EXPECT_FALSE(spd.CellLock(1, 4));
    EXPECT_EQ(spd.CellBackColor(4, 9), vbButtonFace);
    EXPECT_EQ(spd.CellForeColor(-3, -3), vbBlue);

    // The later call for the last column overrides the one for all columns, so column 1 keeps 5
    // while column 6 is set to 8.5.
    spd.setColWidth(-1, 5);
    spd.setColWidth(-3, 8.5);
    EXPECT_EQ(spd.ColWidth(1), 5);
    EXPECT_EQ(spd.ColWidth(6), 8);  // rounded half to even
    spd.setRowHeight(-2, 30);
    EXPECT_EQ(spd.RowHeight(10), 30);

    // What a member does not translate reaches the grid, which refuses it.
    const std::function<void()> refused[] = {
        [&] { spd.CellText(-1, 1); },
        [&] { spd.CellValue(7, 1); },
        [&] { spd.CellType(-2, 1); },
        [&] { spd.ColWidth(-1); },
        [&] { spd.CellLock(-4, 1); },
        [&] { spd.MoveActiveCell(1, 11); },
        [&] { spd.SetupCellTypeCheck(-2, 1, true); },
        [&] { spd.CopyColData(-3, 1); },
        [&] { spd.CellHidden(-3, -4); },
    };
    // Each call names a place outside the 6 by 10 grid or a special index its member does not
    // take, and all must end in the same error.
    for (const auto& call : refused)
        EXPECT_EQ(errorNumberOf(call), vberr::SubscriptOutOfRange);
}

TEST_F(ClaSpreadTest, MembersPutTheRedrawSwitchBackAsTheyFoundIt) {
    spd.setCellBackColor(1, 1, vbRed);
    EXPECT_TRUE(grid.redraw());
    // With the switch off beforehand, a member that simply turned it on at its end would fail
    // here.
    grid.setRedraw(false);
    spd.SetupCellTypeEdit(1, -1, 0, 10, 0, 1, false);
    spd.CellLock(1, 1);
    EXPECT_FALSE(grid.redraw());
    grid.setRedraw(true);
    // Column 9 does not exist, so the call ends in an error; the switch must be put back on that
    // way out too.
    EXPECT_EQ(errorNumberOf([&] { spd.setCellAlign(9, 1, 1); }), vberr::SubscriptOutOfRange);
    EXPECT_TRUE(grid.redraw());
}

// One case of the row test: an operation run on a freshly filled grid, with the row count and the
// first column expected afterwards.
struct RowOp {
    const char* name;
    std::function<void(ClaSpread&)> op;
    int rows;
    QStringList column1;  // rows 1..rows of column 1
};

TEST_F(ClaSpreadTest, InsertAndDeleteRowsWithAndWithoutMode1) {
    const QStringList before{"1,1", "1,2", "1,3", "1,4", "1,5", "1,6", "1,7", "1,8", "1,9", "1,10"};
    const RowOp ops[] = {
        {"insert last, mode 1", [](ClaSpread& s) { s.InsertRow(-3, 1); }, 11, before + QStringList{""}},
        {"insert 2, mode 1", [](ClaSpread& s) { s.InsertRow(2, 1); }, 11, QStringList{"1,1", ""} + before.mid(1)},
        // Without mode 1 the count stays: the last row drops off the end.
        {"insert 2, mode 0", [](ClaSpread& s) { s.InsertRow(2, 0); }, 10, QStringList{"1,1", ""} + before.mid(1, 8)},
        {"insert active, mode 0",
         [](ClaSpread& s) {
             // Makes the last row the active one, so that -2 inserts at row 10: with the count
             // fixed, "1,10" drops off and an empty row takes its place.
             s.MoveActiveCell(1, 10);
             s.InsertRow(-2, 0);
         },
         10, before.mid(0, 9) + QStringList{""}},
        {"delete 3, mode 1", [](ClaSpread& s) { s.DeleteRow(3, 1); }, 9, before.mid(0, 2) + before.mid(3)},
        // Without mode 1 an empty row comes in at the end.
        {"delete 3, mode 0", [](ClaSpread& s) { s.DeleteRow(3, 0); }, 10,
         before.mid(0, 2) + before.mid(3) + QStringList{""}},
        {"delete last, mode 1", [](ClaSpread& s) { s.DeleteRow(-3, 1); }, 9, before.mid(0, 9)},
    };
    for (const RowOp& op : ops) {
        SetUp();
        op.op(spd);
        EXPECT_EQ(grid.MaxRows(), op.rows) << op.name;
        EXPECT_EQ(column(1), op.column1) << op.name;
    }

    // On a grid without rows a delete does nothing and raises no error, even for row 5.
    grid.setMaxRows(0);
    spd.DeleteRow(-2, 1);
    spd.DeleteRow(5, 0);
    EXPECT_EQ(grid.MaxRows(), 0);
    // With no last row to go by, -3 still adds one, which becomes row 1.
    spd.InsertRow(-3, 1);
    EXPECT_EQ(grid.MaxRows(), 1);
    EXPECT_EQ(errorNumberOf([&] { spd.InsertRow(3, 0); }), vberr::SubscriptOutOfRange);
}

TEST_F(ClaSpreadTest, InsertAndDeleteColumns) {
    spd.InsertCol(2, 1);
    EXPECT_EQ(grid.MaxCols(), 7);
    EXPECT_EQ(text(3, 1), QStringLiteral("2,1"));
    EXPECT_EQ(text(2, 1), QString());
    // Mode 0 keeps the seven columns: the old column 2 moves back from 3 to 2 and an empty column
    // comes in at 7.
    spd.DeleteCol(2, 0);
    EXPECT_EQ(grid.MaxCols(), 7);
    EXPECT_EQ(text(2, 1), QStringLiteral("2,1"));
    EXPECT_EQ(text(7, 1), QString());
    // Takes off the empty column 7. The insert at 1 then keeps six columns, so the old column 5
    // ends up at 6 and the old column 6 is lost.
    spd.DeleteCol(-3, 1);
    spd.InsertCol(1, 0);
    EXPECT_EQ(grid.MaxCols(), 6);
    EXPECT_EQ(text(1, 5), QString());
    EXPECT_EQ(text(6, 5), QStringLiteral("5,5"));
    grid.setMaxCols(0);
    // Without columns, deleting and copying do nothing and raise no error.
    spd.DeleteCol(1, 1);
    spd.CopyColData(1, 2);
    EXPECT_EQ(grid.MaxCols(), 0);
}

TEST_F(ClaSpreadTest, CellHiddenReadsAndSetsColumnsAndRows) {
    // -4 marks the direction left out: this call hides column 5 alone and the next one row 3
    // alone.
    spd.setCellHidden(5, -4, true);
    spd.setCellHidden(-4, 3, true);
    EXPECT_TRUE(spd.CellHidden(5, -4));
    EXPECT_TRUE(spd.CellHidden(5, -1));
    EXPECT_FALSE(spd.CellHidden(5, 4));  // with both given the row decides
    EXPECT_TRUE(spd.CellHidden(1, 3));
    EXPECT_TRUE(spd.CellHidden(-4, 3));
    EXPECT_FALSE(spd.CellHidden(-4, 4));

    // -1 beside a real index: the whole column (row) of that index, nothing else.
    spd.setCellHidden(2, -1, true);
    EXPECT_TRUE(grid.colHidden(2));
    EXPECT_FALSE(grid.rowHidden(1));
    spd.setCellHidden(-1, 7, true);
    EXPECT_TRUE(grid.rowHidden(7));
    EXPECT_FALSE(grid.colHidden(1));

    spd.MoveActiveCell(4, 6);
    // With two real places given, the setter hides both the column and the row, whereas the reader
    // goes by the row.
    spd.setCellHidden(-2, -2, true);
    EXPECT_TRUE(grid.colHidden(4));
    EXPECT_TRUE(grid.rowHidden(6));
    EXPECT_EQ(grid.activeCol(), 4);  // HiddenActive is off: the active cell stays
    spd.setCellHidden(-2, -4, false);
    EXPECT_FALSE(grid.colHidden(4));
}

TEST_F(ClaSpreadTest, HiddenActiveMovesTheActiveCellOffWhatIsHidden) {
    spd.setHiddenActive(true);
    spd.setCellHidden(3, -4, true);
    spd.MoveActiveCell(2, 5);
    // Column 3 is already hidden, so the active cell skips it and goes from 2 to 4.
    spd.setCellHidden(2, -4, true);  // to the next shown column
    EXPECT_EQ(grid.activeCol(), 4);
    spd.setCellHidden(5, -4, true);
    spd.setCellHidden(6, -4, true);
    // The active cell may be put on a hidden column. Hiding that column once more still moves it
    // off: only 1 and 4 are shown, so it goes to 4.
    spd.MoveActiveCell(6, 5);
    spd.setCellHidden(6, -4, true);  // none to the right: the last shown one
    EXPECT_EQ(grid.activeCol(), 4);
    EXPECT_EQ(grid.activeRow(), 5);

    spd.setCellHidden(-4, 10, true);
    spd.MoveActiveCell(4, 9);
    // Row 10 is hidden already and nothing is shown below row 9, so the active cell goes up to row
    // 8.
    spd.setCellHidden(-4, 9, true);  // rows likewise, from the end backwards
    EXPECT_EQ(grid.activeRow(), 8);
    EXPECT_EQ(grid.activeCol(), 4);
}

TEST_F(ClaSpreadTest, CopyColDataCopiesTextsTypesWidthAndLooks) {
    spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("999"), QStringLiteral("-999"), 1, false, true);
    spd.setCellValue(2, 4, 12.25);
    spd.setCellLock(2, 4, true);
    spd.setCellBackColor(2, 5, RGB(216, 235, 254));
    spd.setCellForeColor(2, 6, vbRed);
    spd.SetupCellTypeButton(2, 7, true, QStringLiteral("複写"));
    spd.setColWidth(2, 11.5);
    // The target column comes first and the source second: column 5 takes over what column 2
    // holds.
    spd.CopyColData(5, 2);
    EXPECT_EQ(text(5, 0), QStringLiteral("2,0"));
    // The cells take one decimal, and 12.25 becomes 12.3: the half is rounded away from zero,
    // unlike the column width, where 8.5 reads as 8.
    EXPECT_EQ(text(5, 4), QStringLiteral("12.3"));
    EXPECT_EQ(spd.CellType(5, 4), 2);
    EXPECT_EQ(spd.CellValue(5, 7).toString(), QStringLiteral("複写"));
    // Asked of the grid, because the wrapper's ColWidth answers a rounded number and would hide a
    // lost fraction.
    EXPECT_EQ(grid.colWidth(5), 11.5);
    EXPECT_TRUE(spd.CellLock(5, 4));
    EXPECT_FALSE(spd.CellLock(5, 5));
    EXPECT_EQ(spd.CellAlign(5, 1), 1);
    EXPECT_EQ(spd.CellBackColor(5, 5), RGB(216, 235, 254));
    EXPECT_EQ(spd.CellForeColor(5, 6), vbRed);
    spd.setCellValue(5, 1, QStringLiteral("5000"));  // the copied range holds: refused, emptied
    EXPECT_EQ(text(5, 1), QString());
    spd.CopyColData(5, 5);  // onto itself: as it was
    EXPECT_EQ(text(5, 0), QStringLiteral("2,0"));
    EXPECT_EQ(text(5, 4), QStringLiteral("12.3"));
    EXPECT_EQ(spd.CellType(5, 4), 2);
    EXPECT_EQ(spd.CellValue(5, 7).toString(), QStringLiteral("複写"));
}

TEST_F(ClaSpreadTest, ComboSelectionRules) {
    spd.SetupCellTypeComboBox(3, -1, false);
    // Tabs part the entries, and their indexes start at 0: 普通 is 0, 優る is 1 and 劣る is 2.
    spd.setCellCboData(3, -1, QStringLiteral("普通\t優る\t劣る"));
    EXPECT_EQ(spd.CellType(3, 2), 8);
    EXPECT_EQ(spd.CellCboData(3, 2), QStringLiteral("普通\t優る\t劣る"));

    spd.setCellCboSelValue(3, 2, 0, QStringLiteral("劣る"));
    EXPECT_EQ(spd.CellCboSelIndex(3, 2), 2);
    // -2 asks for the selected entry and a number from 0 up for the entry at that index. -1 and 7
    // name no entry and give an empty text without an error.
    EXPECT_EQ(spd.CellCboSelValue(3, 2, -2), QStringLiteral("劣る"));
    EXPECT_EQ(spd.CellCboSelValue(3, 2, 1), QStringLiteral("優る"));
    EXPECT_EQ(spd.CellCboSelValue(3, 2, -1), QString());
    EXPECT_EQ(spd.CellCboSelValue(3, 2, 7), QString());

    spd.setCellCboSelValue(3, 2, 0, QStringLiteral("やや優る"));  // not in the list: nothing selected
    EXPECT_EQ(spd.CellCboSelIndex(3, 2), -1);
    EXPECT_EQ(spd.CellCboSelValue(3, 2, -2), QString());

    spd.setCellValue(3, 3, QStringLiteral("優る"));
    spd.setCellValue(3, 3, QStringLiteral("やや優る"));  // not an entry of a non-editable combo: none left
    EXPECT_EQ(spd.CellValue(3, 3).toString(), QString());
    EXPECT_EQ(spd.CellCboSelIndex(3, 3), -1);
    spd.setCellCboSelIndex(3, 3, 0);
    EXPECT_EQ(text(3, 3), QStringLiteral("普通"));
    // Three entries end at index 2, so 3 is one past the end. Setting it raises an error, while
    // reading the entry at a bad index above does not.
    EXPECT_EQ(errorNumberOf([&] { spd.setCellCboSelIndex(3, 3, 3); }), 380);

    // Turning the cells editable keeps their lists; they then take any text.
    spd.SetupCellTypeComboBox(3, -1, true);
    EXPECT_EQ(spd.CellCboData(3, 3), QStringLiteral("普通\t優る\t劣る"));
    spd.setCellValue(3, 3, QStringLiteral("やや優る"));
    EXPECT_EQ(spd.CellValue(3, 3).toString(), QStringLiteral("やや優る"));
    // A text typed in from outside the list stays as the value but has no index.
    EXPECT_EQ(spd.CellCboSelIndex(3, 3), -1);
}

TEST_F(ClaSpreadTest, CellValueOfChecksButtonsNumbersAndLabels) {
    spd.SetupCellTypeCheck(1, -1, true);
    spd.setCellValue(1, 1, true);
    spd.setCellValue(1, 2, 0);
    spd.setCellValue(1, 3, QStringLiteral("1"));
    EXPECT_EQ(spd.CellValue(1, 1).toString(), QStringLiteral("1"));
    EXPECT_EQ(spd.CellValue(1, 2).toString(), QStringLiteral("0"));
    EXPECT_EQ(spd.CellValue(1, 3).toString(), QStringLiteral("1"));
    EXPECT_EQ(spd.CellValue(1, 4).toString(), QStringLiteral("0"));  // never ticked: "1,4" was no tick
    EXPECT_EQ(spd.CellType(1, 1), 10);

    // The value of a button cell is its caption, so writing a value changes what the button shows.
    spd.SetupCellTypeButton(2, 1, true, QStringLiteral("ｸﾘｱ"));
    EXPECT_EQ(spd.CellValue(2, 1).toString(), QStringLiteral("ｸﾘｱ"));
    spd.setCellValue(2, 1, QStringLiteral("全普通"));
    EXPECT_EQ(spd.CellValue(2, 1).toString(), QStringLiteral("全普通"));
    EXPECT_EQ(spd.CellType(2, 1), 7);

    spd.SetupCellTypeFloat(3, -1, 1, QStringLiteral("9999"), QStringLiteral("-9999"), 0, false, true);
    spd.setCellValue(3, 1, 1234);
    spd.setCellValue(3, 2, QVariant::fromValue(nullptr));
    spd.setCellValue(3, 3, 12345);  // out of range: refused, and the cell emptied
    EXPECT_EQ(spd.CellValue(3, 1).toString(), QStringLiteral("1234"));
    // The thousands comma belongs to the display only; the value read above is the plain 1234.
    EXPECT_EQ(grid.displayText(3, 1), QStringLiteral("1,234"));
    EXPECT_EQ(spd.CellValue(3, 2).toString(), QString());
    EXPECT_EQ(spd.CellValue(3, 3).toString(), QString());

    spd.SetupCellTypeLabel(4, -1, QStringLiteral("合計"), true, 2, 0);
    EXPECT_EQ(spd.CellType(4, 7), 5);
    EXPECT_EQ(text(4, 7), QStringLiteral("合計"));
    EXPECT_EQ(text(4, 0), QStringLiteral("4,0"));  // the header keeps its text
    EXPECT_EQ(spd.CellAlign(4, 7), 2);
    EXPECT_EQ(grid.cellType(4, 7).vAlign, GridVAlignTop);

    // -3 sets up row 10 alone. Row 9, which has not been set up, reads as type 1.
    spd.SetupCellTypeEdit(5, -3, 0, 255, 6, 1, false);
    EXPECT_EQ(grid.cellType(5, 10).maxLength, 255);
    EXPECT_EQ(spd.CellType(5, 9), 1);
    spd.SetupCellTypeDate(6, 1, 2, true, 3, '/');
    EXPECT_EQ(spd.CellType(6, 1), 0);
}

TEST_F(ClaSpreadTest, SetupCellMaxWidthWidensToTheTextButNeverNarrows) {
    spd.setColWidth(1, 6);
    spd.setCellText(1, 0, QStringLiteral("所在地番"));  // 8 bytes
    // -1 asks for the width the text needs. Full-width characters count as two, so four of them
    // need 8, and the column grows from 6.
    spd.SetupCellMaxWidth(1, 0, -1);
    EXPECT_EQ(grid.colWidth(1), 8);
    spd.setCellText(1, 0, QStringLiteral("ｼｮｻｲ\r\n所在地"));  // 4 and 6 bytes a line
    // Lines are measured one by one and the longest counts: 6 fits in 8, so the width stays.
    // Counting the whole text would give at least 10 and widen the column.
    spd.SetupCellMaxWidth(1, 0, -1);
    EXPECT_EQ(grid.colWidth(1), 8);
    spd.SetupCellTypeFloat(2, 1, 1, QString(), QString(), 0, false, true);
    spd.setCellValue(2, 1, 1234567890);  // shown "1,234,567,890": 13
    // The text as shown is measured, commas included: ten digits and three commas make 13.
    spd.SetupCellMaxWidth(2, 1, -1);
    EXPECT_EQ(grid.colWidth(2), 13);
    // A width given outright is taken as it is, even when it narrows the column, here from 13 to
    // 3.5.
    spd.SetupCellMaxWidth(2, 1, 3.5);
    EXPECT_EQ(grid.colWidth(2), 3.5);
}

TEST_F(ClaSpreadTest, BordersApplyTheLastTypeStyleAndColourGiven) {
    // Type 2 is the right edge and type 8 the bottom edge. The style is given once, and the later
    // call for row 4 draws with it too, so cell 6, 4 ends up with both edges.
    spd.setCellBorderType(6, -1, 2);
    spd.setCellBorderStyle(6, -1, 1);
    spd.setCellBorderType(-1, 4, 8);
    EXPECT_EQ(grid.cellBorder(6, 4).style(GridEdgeRight), GridLineSolid);
    EXPECT_EQ(grid.cellBorder(6, 4).style(GridEdgeBottom), GridLineSolid);
    EXPECT_EQ(grid.cellBorder(1, 4).style(GridEdgeBottom), GridLineSolid);
    // Row 5 has no bottom line, so the call for row 4 touched that row alone.
    EXPECT_EQ(grid.cellBorder(1, 5).style(GridEdgeBottom), GridLineNone);
    spd.setCellBorderColor(2, 2, vbRed);  // applies the type last given: the bottom edge
    EXPECT_EQ(grid.cellBorder(2, 2).style(GridEdgeBottom), GridLineSolid);
    EXPECT_EQ(grid.cellBorder(2, 2).color, vbRed);
}

}  // namespace
