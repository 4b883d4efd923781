/*
 * Drives a GridModel through its public calls and checks the cell texts, looks, spans and signals
 * that result. Cells are addressed column first, then row: row 0 and column 0 are the headers, and
 * -1 in a setter stands for a whole column or row, or for the sheet when given twice. The fixture
 * fills its grid with texts naming their own position, so a text found elsewhere tells which cell
 * moved there. Calls starting with "user" act as the person at the screen, under locks, typing
 * limits and events, while the plain setters act as code. Small builders make the cell types, and
 * a recorder turns signals into lists of integers for comparison.
 */
#include "core/platform/grid/GridModel.h"

#include "core/platform/VbError.h"
#include "support/VbErrors.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

using namespace pel;

namespace {

// The limits are texts, and an empty one leaves that side open: with only "100" as the maximum, a
// refusal names just the upper limit. The separator and money settings affect the shown text,
// while the stored one stays plain, as "-1234567" beside "-¥1,234,567".
GridCellType floatType(const QString& min, const QString& max, int decimals, bool separator = false,
                       bool money = false) {
    GridCellType t;
    t.kind = GridCellKind::Float;
    t.minText = min;
    t.maxText = max;
    t.decimals = decimals;
    t.separator = separator;
    t.money = money;
    return t;
}

// The kind stays at its default, a plain text cell. A maxLength of 0 sets no limit, so editType(0,
// kGridCharSetDigits) still takes the four characters of "0123".
GridCellType editType(int maxLength, int charSet = 0) {
    GridCellType t;
    t.maxLength = maxLength;
    t.charSet = charSet;
    return t;
}

// With editable false the cell holds one of the items or nothing; with editable true the items are
// mere suggestions and other texts are taken as well.
GridCellType comboType(const QStringList& items, bool editable) {
    GridCellType t;
    t.kind = GridCellKind::Combo;
    t.items = items;
    t.editable = editable;
    return t;
}

// Records the events of a grid as lists of their integer arguments.
struct Events {
    // Create the recorder after the grid is set up, or the set-up's own notices are recorded too.
    // The connections keep the recorder's address, so it must stay alive and in place while the
    // grid still sends signals.
    explicit Events(GridModel& grid) {
        QObject::connect(&grid, &GridModel::Change, [this](int c, int r) { change.append({c, r}); });
        QObject::connect(&grid, &GridModel::ButtonClicked, [this](int c, int r, int down) {
            clicked.append({c, r, down});
        });
        // The cancel argument is left unnamed and untouched, so recording a move never stops it.
        QObject::connect(&grid, &GridModel::LeaveCell, [this](int c, int r, int nc, int nr, bool&) {
            leave.append({c, r, nc, nr});
        });
        // Model indexes count from 0 without the headers, while the grid's own signals carry grid
        // numbers. A recorded {1, 2, 3, 4} therefore means grid columns 2 to 4 and rows 3 to 5.
        QObject::connect(&grid, &QAbstractItemModel::dataChanged, [this](const QModelIndex& a, const QModelIndex& b) {
            data.append({a.column(), a.row(), b.column(), b.row()});
        });
        QObject::connect(&grid, &GridModel::colsLayoutChanged, [this](int a, int b) { cols.append({a, b}); });
        QObject::connect(&grid, &QAbstractItemModel::rowsInserted, [this](const QModelIndex&, int a, int b) {
            inserted.append({a, b});
        });
    }
    // The numbers stand column first in change, clicked, leave and data; cols and inserted hold a
    // first and a last number.
    QList<QList<int>> change, clicked, leave, data, cols, inserted;
};

GridCellType kindType(GridCellKind kind) {
    GridCellType t;
    t.kind = kind;
    return t;
}

// A grid of 5 columns and 6 rows whose cells hold "c,r".
class GridModelTest : public ::testing::Test {
protected:
    // The size comes first because writing to a cell outside the grid raises an error. Both loops
    // start at 0 so that the headers get texts too: the header of column 2 holds "2,0".
    void SetUp() override {
        grid.setMaxCols(5);
        grid.setMaxRows(6);
        for (int r = 0; r <= 6; ++r) {
            for (int c = 0; c <= 5; ++c)
                grid.setCellText(c, r, QStringLiteral("%1,%2").arg(c).arg(r));
        }
    }
    // Starts at row 1, so the header text is left out and the list has as many entries as MaxRows.
    QStringList column(int col) const {
        QStringList texts;
        for (int r = 1; r <= grid.MaxRows(); ++r)
            texts << grid.cellText(col, r);
        return texts;
    }
    QStringList row(int r) const {
        QStringList texts;
        for (int c = 1; c <= grid.MaxCols(); ++c)
            texts << grid.cellText(c, r);
        return texts;
    }
    // GoogleTest builds a new fixture object for every test, so changes to the grid do not carry
    // over from one test to the next.
    GridModel grid;
};

// The order of the calls is what counts here: where a column and a row cross, the setting made
// last is the one read back, so moving a setter changes the expected colours.
TEST_F(GridModelTest, AttributesOfColumnsRowsAndSheetReachEveryCellTheyCover) {
    grid.setCellBackColor(2, 3, RGB(1, 1, 1));   // a cell of its own
    grid.setCellBackColor(2, -1, RGB(2, 2, 2));  // the whole column, that cell included
    EXPECT_EQ(grid.cellBackColor(2, 3), RGB(2, 2, 2));
    grid.setCellBackColor(-1, 4, RGB(3, 3, 3));  // a row set later wins where it crosses the column
    EXPECT_EQ(grid.cellBackColor(2, 4), RGB(3, 3, 3));
    EXPECT_EQ(grid.cellBackColor(2, 5), RGB(2, 2, 2));
    grid.setCellBackColor(2, -1, RGB(4, 4, 4));  // and a column set after the row wins again
    EXPECT_EQ(grid.cellBackColor(2, 4), RGB(4, 4, 4));
    EXPECT_EQ(grid.cellBackColor(3, 4), RGB(3, 3, 3));

    // Rows added later take the column's attributes, not the neighbouring cells' own ones.
    grid.setCellLock(5, -1, true);
    // This lock belongs to one cell of the row that is last at the time. Adding rows by copying
    // the last one would lock (4, 8) as well, which is checked below.
    grid.setCellLock(4, 6, true);
    grid.setMaxRows(8);
    EXPECT_TRUE(grid.cellLock(5, 8));
    EXPECT_FALSE(grid.cellLock(4, 8));
    EXPECT_EQ(grid.cellBackColor(2, 8), RGB(4, 4, 4));
    // Column 1 had no colour set at any level covering row 8, so the default window background
    // shows.
    EXPECT_EQ(grid.cellBackColor(1, 8), vbWindowBackground);

    // The whole sheet overrides every level.
    grid.setCellBackColor(-1, -1, vbButtonFace);
    for (int c = 1; c <= 5; ++c) {
        for (int r = 1; r <= 8; ++r)
            ASSERT_EQ(grid.cellBackColor(c, r), vbButtonFace) << c << "," << r;
    }
    // Reading with row -1 asks for the column's own level, which the sheet setting must have
    // replaced too.
    EXPECT_EQ(grid.cellBackColor(2, -1), vbButtonFace);
}

// A column's looks copied at once must leave the grid as the four cell setters do, whichever level
// (cell, row, column, sheet) each attribute of a source cell comes from.
TEST(GridModelLooks, CopyingAColumnsLooksMatchesTheCellSetters) {
    // Column 2 draws its looks from all levels: the background from the sheet, the lock from the
    // column, the text colour of row 3 and alignment of row 7 from rows, and the rest from single
    // cells such as (2, 5). Both grids must be built by the same calls to be comparable.
    auto build = [](GridModel& g) {
        g.setMaxCols(6);
        g.setMaxRows(7);
        g.setCellBackColor(-1, -1, vbButtonFace);
        g.setCellLock(2, -1, true);
        g.setCellForeColor(-1, 3, RGB(9, 9, 9));
        g.setCellAlign(2, 4, 2);
        g.setCellBackColor(2, 5, RGB(1, 2, 3));
        g.setCellLock(2, 6, false);
        g.setCellAlign(-1, 7, 1);
        g.setCellBackColor(5, 2, RGB(7, 7, 7));  // the target's own looks are replaced
        g.setCellLock(5, -1, false);
        g.setCellForeColor(5, 6, RGB(4, 4, 4));
    };
    // Source 5 is also the target, so the second round copies a column onto itself, which has to
    // agree with reading and writing back each value.
    for (int src : {2, 5}) {
        GridModel bulk;
        GridModel single;
        build(bulk);
        build(single);
        bulk.setRedraw(false);
        single.setRedraw(false);
        bulk.copyCellLooks(src, 5);
        // The loop starts at row 1, so the reference grid leaves the header's looks alone, and the
        // bulk copy has to do the same.
        for (int r = 1; r <= single.MaxRows(); ++r) {
            single.setCellLock(5, r, single.cellLock(src, r));
            single.setCellAlign(5, r, single.cellAlign(src, r));
            single.setCellForeColor(5, r, single.cellForeColor(src, r));
            single.setCellBackColor(5, r, single.cellBackColor(src, r));
        }
        // Later changes to the row and column levels reach the cells alike.
        for (GridModel* g : {&bulk, &single}) {
            g->setCellBackColor(-1, 3, RGB(5, 5, 5));
            g->setCellLock(5, -1, true);
            // Rows 8 and 9 are new and take their looks from the column and sheet levels, so a
            // bulk copy that had changed the column level instead of the cells would differ there.
            g->setMaxRows(9);
            g->setRedraw(true);
        }
        // The range includes the headers and the columns beside the target, which catches a copy
        // reaching too far as well as one that misses a cell.
        for (int c = 0; c <= 6; ++c) {
            for (int r = 0; r <= 9; ++r) {
                SCOPED_TRACE(testing::Message() << src << ": " << c << "," << r);
                EXPECT_EQ(bulk.cellLock(c, r), single.cellLock(c, r));
                EXPECT_EQ(bulk.cellAlign(c, r), single.cellAlign(c, r));
                EXPECT_EQ(bulk.cellForeColor(c, r), single.cellForeColor(c, r));
                EXPECT_EQ(bulk.cellBackColor(c, r), single.cellBackColor(c, r));
            }
        }
    }
}

// A layout locks the whole sheet first and opens single cells afterwards, while columns and rows
// keep coming in on the right and in between: the sheet's lock is their default too.
TEST_F(GridModelTest, TheSheetsLockCoversColumnsAndRowsAddedLater) {
    grid.setCellLock(-1, -1, true);
    grid.setMaxCols(9);
    // The inserted column is the tenth and lies between existing ones, so the lock must reach it
    // from the sheet and not from the growth at the right edge.
    grid.insertColsAt(2);
    grid.insertRowsAt(3);
    grid.setMaxRows(8);
    for (int c = 1; c <= grid.MaxCols(); ++c) {
        for (int r = 1; r <= grid.MaxRows(); ++r)
            ASSERT_TRUE(grid.cellLock(c, r)) << c << "," << r;
    }
    // What is opened later wins over the sheet, for the cells of that level only.
    grid.setCellLock(8, 4, false);
    // Opens column 9 as a level of its own, whereas the line before opens one cell. The row added
    // next tells them apart: (9, 9) is open, (8, 9) is still locked.
    grid.setCellLock(9, -1, false);
    grid.setMaxRows(9);
    EXPECT_FALSE(grid.cellLock(8, 4));
    EXPECT_TRUE(grid.cellLock(8, 9));
    EXPECT_FALSE(grid.cellLock(9, 9));
    grid.setMaxCols(11);
    EXPECT_TRUE(grid.cellLock(11, 9));
    // A grid emptied to nothing and laid out again keeps the sheet's setting.
    grid.setMaxRows(0);
    // With both counts at 0 there is no cell left to carry the lock, so the lock found on (3, 2)
    // afterwards can only come from the sheet level.
    grid.setMaxCols(0);
    grid.setMaxCols(3);
    grid.setMaxRows(2);
    EXPECT_TRUE(grid.cellLock(3, 2));
}

TEST_F(GridModelTest, InsertingAndRemovingRowsAndColumnsKeepsCellsTogether) {
    grid.setCellForeColor(3, 2, vbRed);
    grid.setCellType(3, -1, kindType(GridCellKind::Check));
    // Two columns come in at 2 and 3, so the old column 3 becomes column 5 and takes its red cell
    // and its check box type along.
    grid.insertColsAt(2, 2);
    EXPECT_EQ(grid.MaxCols(), 7);
    EXPECT_EQ(row(2), (QStringList{"1,2", "", "", "2,2", "3,2", "4,2", "5,2"}));
    EXPECT_EQ(grid.cellText(2, 0), QString());
    EXPECT_EQ(grid.cellForeColor(5, 2), vbRed);
    EXPECT_EQ(grid.cellType(5, 6).kind, GridCellKind::Check);
    // Column 3 was the check box column before the insertion. The new column bearing that number
    // must start with the default type.
    EXPECT_EQ(grid.cellType(3, 6).kind, GridCellKind::Edit);

    // Columns 1 to 3 go, which are the old first column and the two empty ones. The red cell moves
    // from column 5 to column 2.
    grid.removeColsAt(1, 3);
    EXPECT_EQ(row(2), (QStringList{"2,2", "3,2", "4,2", "5,2"}));
    EXPECT_EQ(grid.cellForeColor(2, 2), vbRed);

    grid.insertRowsAt(3);
    EXPECT_EQ(column(1), (QStringList{"2,1", "2,2", "", "2,3", "2,4", "2,5", "2,6"}));
    // The count is the second argument: rows 1 and 2 go, and the empty row inserted before moves
    // up to row 1.
    grid.removeRowsAt(1, 2);
    EXPECT_EQ(column(1), (QStringList{"", "2,3", "2,4", "2,5", "2,6"}));
    grid.reserveRows(100);  // room only: no row comes or moves
    // Five rows are left, so 6 is one past the last row. That is still a valid place and appends a
    // row.
    grid.insertRowsAt(6);
    EXPECT_EQ(column(1), (QStringList{"", "2,3", "2,4", "2,5", "2,6", ""}));
    grid.setMaxRows(0);
    EXPECT_EQ(grid.rowCount(), 0);
    // Row 0 is not part of the row count, so emptying the grid leaves the header texts in place.
    EXPECT_EQ(grid.cellText(1, 0), QStringLiteral("2,0"));  // the header row stays
}

TEST_F(GridModelTest, SpansFollowInsertedAndRemovedRows) {
    // The arguments are the first column, the first row, the number of columns and the number of
    // rows, so this span covers columns 2 and 3.
    grid.addCellSpan(2, 2, 2, 3);  // rows 2..4
    grid.insertRowsAt(1);
    // Asking for a covered cell gives the whole span: (3, 5) is its bottom right corner after the
    // shift to rows 3 to 5.
    EXPECT_EQ(grid.spanAt(3, 5), (GridSpan{2, 3, 2, 3}));
    grid.insertRowsAt(4);  // inside the span: it grows
    EXPECT_EQ(grid.spanAt(2, 3), (GridSpan{2, 3, 2, 4}));
    // The span covers rows 3 to 6 here. Removing rows 3 to 5 leaves its last row, which moves up
    // to row 3, so a height of 1 remains at the same place.
    grid.removeRowsAt(3, 3);  // its top three rows go
    EXPECT_EQ(grid.spanAt(2, 3), (GridSpan{2, 3, 2, 1}));
    grid.removeRowsAt(3);
    EXPECT_TRUE(grid.cellSpans().empty());
    // A cell outside any span is reported as a span of one column and one row starting at itself.
    EXPECT_EQ(grid.spanAt(2, 3), (GridSpan{2, 3, 1, 1}));
    // Two columns from column 5 would reach column 6, which a grid of five columns does not have.
    EXPECT_THROW(grid.addCellSpan(5, 1, 2, 1), VbError);
}

// The byUser field chooses between typing and a setter called by code. For a case not accepted,
// stored and shown are not read; the expected text then depends on who made the entry.
struct NumberCase {
    const char* typed;
    bool byUser;
    bool accepted;
    const char* stored;
    const char* shown;
};

TEST_F(GridModelTest, NumberCellsRoundWithinTheirRangeAndRefuseTheRest) {
    grid.setCellType(1, 1, floatType(QStringLiteral("-999.9"), QStringLiteral("999.9"), 1, true));
    grid.setCellType(2, 1, floatType(QStringLiteral("-999999999999"), QStringLiteral("999999999999"), 0, true, true));
    const NumberCase cases[] = {
        {"12.34", false, true, "12.3", "12.3"},
        {"12.35", true, true, "12.4", "12.4"},  // halves away from zero on the decimal value
        {"-12.35", true, true, "-12.4", "-12.4"},
        {"999.9", true, true, "999.9", "999.9"},
        {"999.96", true, false, "", ""},  // rounds to 1000.0, beyond the maximum
        {"1000", false, false, "", ""},
        {"-1000", true, false, "", ""},
        {"0.25", true, true, "0.3", "0.3"},
        {"-0.04", false, true, "0.0", "0.0"},
        {"1,5", true, true, "15.0", "15.0"},
        {"abc", true, false, "", ""},
        {"1e2", true, false, "", ""},  // typed numbers are plain digits
        {"1e2", false, true, "100.0", "100.0"},
        {"", true, true, "", ""},
    };
    for (const NumberCase& c : cases) {
        // Every case starts from 7.0, so a cell left as it was can be told from one that was
        // emptied.
        grid.setCellText(1, 1, QStringLiteral("7.0"));
        const bool ok = c.byUser ? grid.userSetCellText(1, 1, QString::fromUtf8(c.typed))
                                 : grid.setCellText(1, 1, QString::fromUtf8(c.typed));
        EXPECT_EQ(ok, c.accepted) << c.typed;
        // The user's refused entry leaves the cell as it was; a value code cannot store empties it.
        const QString refused = c.byUser ? QStringLiteral("7.0") : QString();
        // For example "1000" from code leaves an empty cell, while "999.96" typed by the user
        // leaves the 7.0 in place.
        EXPECT_EQ(grid.cellText(1, 1), c.accepted ? QString::fromUtf8(c.stored) : refused) << c.typed;
        if (c.accepted) {
            EXPECT_EQ(grid.displayText(1, 1), QString::fromUtf8(c.shown)) << c.typed;
        }
    }
    ASSERT_TRUE(grid.setCellText(2, 1, QStringLiteral("-1234567")));
    // The stored text keeps plain digits and the sign, so code can read it as a number. The yen
    // sign and the separators are added for display, with the minus before the yen sign.
    EXPECT_EQ(grid.cellText(2, 1), QStringLiteral("-1234567"));
    EXPECT_EQ(grid.displayText(2, 1), QStringLiteral("-¥1,234,567"));
}

// The stored text of a refused case is empty because the cell is emptied before each entry.
struct TypedCase {
    GridCellType type;
    bool locked;
    const char* typed;
    bool accepted;
    const char* stored;
};

TEST_F(GridModelTest, TypedTextsFollowTheCellTypeAndLock) {
    // The limit counts characters, not bytes: the four characters of 画地条件 fit, and one more letter
    // is refused.
    const GridCellType limited = editType(4);
    // Digits here are the half-width ones, so "12.5" is refused for its point and full-width "１２"
    // for its width.
    const GridCellType digits = editType(0, kGridCharSetDigits);
    GridCellType upper;
    // The case setting converts and does not refuse: "abc" is taken and stored as "ABC".
    upper.charCase = GridCaseUpper;
    GridCellType date;
    date.kind = GridCellKind::Date;
    // The limits are written without slashes. 1900/01/01 is a real date but lies before the
    // minimum, while 2023/2/29 is refused because that year has no such day; accepted dates are
    // stored with two-digit months and days.
    date.dateMin = QStringLiteral("19120729");
    date.dateMax = QStringLiteral("20871231");
    const TypedCase cases[] = {
        {limited, false, "画地条件", true, "画地条件"},
        {limited, false, "画地条件X", false, ""},
        {limited, true, "ab", false, ""},
        {digits, false, "0123", true, "0123"},
        {digits, false, "12.5", false, ""},
        {digits, false, "１２", false, ""},
        {upper, false, "abc", true, "ABC"},
        {GridCellType{}, false, "two\nlines", false, ""},
        {comboType({"普通", "優る"}, false), false, "普通", true, "普通"},
        {comboType({"普通", "優る"}, false), false, "劣る", false, ""},
        {comboType({"普通", "優る"}, true), false, "劣る", true, "劣る"},
        {kindType(GridCellKind::Static), false, "x", false, ""},
        {kindType(GridCellKind::Button), false, "x", false, ""},
        {date, false, "2024/2/29", true, "2024/02/29"},
        {date, false, "2023/2/29", false, ""},
        {date, false, "1900/01/01", false, ""},
    };
    for (const TypedCase& c : cases) {
        grid.setCellType(3, 3, c.type);
        // Set in every round, since the cell is reused and the lock of one case would otherwise
        // hold for the next.
        grid.setCellLock(3, 3, c.locked);
        grid.setCellText(3, 3, QString());
        const QString typed = QString::fromUtf8(c.typed);
        EXPECT_EQ(grid.userSetCellText(3, 3, typed), c.accepted) << c.typed;
        EXPECT_EQ(grid.cellText(3, 3), QString::fromUtf8(c.stored)) << c.typed;
        // The index takes row and column from 0, so (2, 2) is grid cell (3, 3). A view relies on
        // this flag to decide whether to open an editor, so it must agree with what
        // userSetCellText would refuse by lock and kind.
        EXPECT_EQ(bool(grid.flags(grid.index(2, 2)) & Qt::ItemIsEditable),
                  !c.locked && c.type.kind != GridCellKind::Static && c.type.kind != GridCellKind::Button)
            << c.typed;
    }
}

TEST_F(GridModelTest, CombosTakeOnlyTheirEntriesUnlessEditable) {
    grid.setCellType(1, -1, comboType({"A", "B", "C"}, false));
    EXPECT_FALSE(grid.setCellText(1, 1, QStringLiteral("Z")));
    // A refused text from code does not leave the earlier one standing: the cell is emptied and
    // the index is -1.
    EXPECT_EQ(grid.cellText(1, 1), QString());  // refused: no entry left selected
    EXPECT_EQ(grid.comboIndex(1, 1), -1);
    EXPECT_TRUE(grid.setCellText(1, 1, QStringLiteral("B")));
    EXPECT_EQ(grid.comboIndex(1, 1), 1);
    EXPECT_TRUE(grid.setCellText(1, 2, QStringLiteral("C")));

    // A new list keeps the selections it still holds.
    grid.setComboItems(1, -1, {"C", "D"});
    // This cell held "B", which the new list lacks. Cell (1, 2) keeps its "C", whose index falls
    // from 2 to 0 as the list changes, so an index must not be kept across a new list.
    EXPECT_EQ(grid.cellText(1, 1), QString());
    EXPECT_EQ(grid.cellText(1, 2), QStringLiteral("C"));
    EXPECT_EQ(grid.comboIndex(1, 2), 0);
    // Adding an entry for one cell gives that cell a type of its own; row 4 below still has the
    // column's two entries.
    grid.appendComboItem(1, 3, QStringLiteral("E"));
    EXPECT_EQ(grid.cellType(1, 3).items, (QStringList{"C", "D", "E"}));
    EXPECT_EQ(grid.cellType(1, 4).items, (QStringList{"C", "D"}));
}

TEST_F(GridModelTest, OnlyTheUserRaisesEvents) {
    grid.setCellType(1, -1, kindType(GridCellKind::Check));
    grid.setCellType(2, -1, kindType(GridCellKind::Button));
    // Created after the cell types are set, so the lists start empty.
    Events events(grid);
    const auto& change = events.change;
    const auto& clicked = events.clicked;
    const auto& leave = events.leave;

    grid.setCellText(3, 3, QStringLiteral("code"));
    grid.setCellText(1, 3, QStringLiteral("True"));
    grid.setCellText(-1, 4, QStringLiteral("0"));
    grid.setActiveCell(4, 4);
    EXPECT_EQ(change.count() + clicked.count() + leave.count(), 0);
    // A check box stores "1" or "0", and "True" from code is turned into that form.
    EXPECT_EQ(grid.cellText(1, 3), QStringLiteral("1"));

    EXPECT_TRUE(grid.userSetCellText(3, 3, QStringLiteral("typed")));
    EXPECT_TRUE(grid.userSetCellText(3, 3, QStringLiteral("typed")));  // no change, no event
    ASSERT_EQ(change.count(), 1);
    EXPECT_EQ(change.at(0), (QList<int>{3, 3}));

    EXPECT_TRUE(grid.userToggleCheck(1, 3));
    // Model row 2 and column 0 are grid cell (1, 3), the box just unticked. A tick through the
    // view's role must take the same path as userToggleCheck and raise the same event.
    EXPECT_TRUE(grid.setData(grid.index(2, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(grid.userClickButton(2, 5));
    grid.setCellLock(2, 6, true);
    EXPECT_FALSE(grid.userClickButton(2, 6));
    // The cell is unlocked but is no check box, so there is nothing to toggle.
    EXPECT_FALSE(grid.userToggleCheck(3, 3));
    ASSERT_EQ(clicked.count(), 3);
    // The third number is the new state of a check box, 0 after the first toggle and 1 after the
    // second; a button gives 0.
    EXPECT_EQ(clicked, (QList<QList<int>>{{1, 3, 0}, {1, 3, 1}, {2, 5, 0}}));
    EXPECT_EQ(grid.cellText(1, 3), QStringLiteral("1"));
    // Check boxes report through ButtonClicked alone, so the count is still the one typed text.
    EXPECT_EQ(change.count(), 1);
}

TEST_F(GridModelTest, HandlersMayChangeTheGridFromInsideAnEvent) {
    QObject::connect(&grid, &GridModel::Change, [this](int col, int row) {
        // The neighbour must be written before the row is inserted, because the row number passed
        // to the handler is stale once the rows have shifted.
        grid.setCellText(col + 1, row, grid.cellText(col, row) + QStringLiteral("!"));
        grid.insertRowsAt(1);
    });
    EXPECT_TRUE(grid.userSetCellText(1, 2, QStringLiteral("x")));
    // The text was written to row 2 and the insertion moved it to row 3. Writing from code raises
    // no Change, so the handler does not call itself again.
    EXPECT_EQ(grid.cellText(2, 3), QStringLiteral("x!"));
    EXPECT_EQ(grid.MaxRows(), 7);
}

TEST_F(GridModelTest, LeaveCellHandlersCancelOrRedirect) {
    grid.setActiveCell(1, 1);
    QList<QList<int>> seen;
    int mode = 0;
    // The test sets mode between the moves: 0 lets the move happen, 1 cancels it, 2 moves the
    // active cell elsewhere from inside the handler.
    QObject::connect(&grid, &GridModel::LeaveCell, [&](int col, int row, int newCol, int newRow, bool& cancel) {
        seen.append({col, row, newCol, newRow});
        if (mode == 1)
            cancel = true;
        if (mode == 2)
            grid.setActiveCell(newCol + 1, newRow);
    });
    EXPECT_TRUE(grid.userMoveActiveCell(2, 1));
    mode = 1;
    EXPECT_FALSE(grid.userMoveActiveCell(3, 3));
    EXPECT_EQ(grid.activeCol(), 2);
    mode = 2;
    // The handler puts the active cell on column 4. The interrupted move must not overwrite that
    // with column 3, and it returns false because its own target was not reached.
    EXPECT_FALSE(grid.userMoveActiveCell(3, 1));
    EXPECT_EQ(grid.activeCol(), 4);
    // Three entries for three user moves: the setActiveCell inside the handler raised no LeaveCell
    // of its own.
    EXPECT_EQ(seen, (QList<QList<int>>{{1, 1, 2, 1}, {2, 1, 3, 3}, {2, 1, 3, 1}}));
}

TEST_F(GridModelTest, RedrawOffHoldsBackChangeNoticesUntilItComesBack) {
    Events events(grid);
    const auto& data = events.data;
    const auto& cols = events.cols;
    const auto& inserted = events.inserted;
    grid.setRedraw(false);
    // This cell and (4, 5) below are the opposite corners of the block reported later, grid
    // columns 2 to 4 and rows 3 to 5.
    grid.setCellText(2, 3, QStringLiteral("a"));
    grid.setCellBackColor(4, 5, vbRed);
    grid.setColWidth(3, 12);
    grid.setMaxRows(7);
    EXPECT_EQ(data.count(), 0);
    EXPECT_EQ(cols.count(), 0);
    EXPECT_EQ(inserted.count(), 1);  // the view must always know the model's shape
    grid.setRedraw(true);
    // One notice for the block the changes covered (model columns and rows count from 0).
    EXPECT_EQ(data, (QList<QList<int>>{{1, 2, 3, 4}}));
    // Column widths are reported by their own signal, which carries grid column numbers, so column
    // 3 appears as 3 and not as 2.
    EXPECT_EQ(cols, (QList<QList<int>>{{3, 3}}));
}

TEST_F(GridModelTest, BordersAddEdgesAndOutlineTheRange) {
    // The third argument names the edges to set. Edges not named keep their line, which is why the
    // crossing cell ends up with both a right and a bottom line.
    grid.applyBorder(2, -1, GridBorderRight, GridLineSolid, vbBlack);
    grid.applyBorder(-1, 3, GridBorderBottom, GridLineDash, vbBlue);
    const GridBorder crossing = grid.cellBorder(2, 3);
    EXPECT_EQ(crossing.style(GridEdgeRight), GridLineSolid);
    EXPECT_EQ(crossing.style(GridEdgeBottom), GridLineDash);
    // A cell has one border colour for all its edges, so the later blue replaces the black of the
    // right edge as well.
    EXPECT_EQ(crossing.color, vbBlue);
    EXPECT_EQ(grid.cellBorder(2, 5).style(GridEdgeBottom), GridLineNone);
    // GridLineNone takes a line away, and again just from the named edge: the dashed bottom line
    // stays.
    grid.applyBorder(2, 3, GridBorderRight, GridLineNone, vbBlack);
    EXPECT_EQ(grid.cellBorder(2, 3).style(GridEdgeRight), GridLineNone);
    EXPECT_EQ(grid.cellBorder(2, 3).style(GridEdgeBottom), GridLineDash);

    // The block runs from column 3, row 2 to column 4, row 3. An outline draws the outer sides
    // alone, so the top left cell gets no right line and the bottom right cell no left one.
    grid.applyBorder(GridBlock{3, 2, 4, 3}, GridBorderOutline, GridLineSolid, vbBlack);
    const GridBorder topLeft = grid.cellBorder(3, 2);
    EXPECT_EQ(topLeft.style(GridEdgeLeft), GridLineSolid);
    EXPECT_EQ(topLeft.style(GridEdgeTop), GridLineSolid);
    EXPECT_EQ(topLeft.style(GridEdgeRight), GridLineNone);
    EXPECT_EQ(grid.cellBorder(4, 3).style(GridEdgeRight), GridLineSolid);
    EXPECT_EQ(grid.cellBorder(4, 3).style(GridEdgeBottom), GridLineSolid);
    EXPECT_EQ(grid.cellBorder(4, 3).style(GridEdgeLeft), GridLineNone);
}

TEST_F(GridModelTest, SortingMovesWholeRowsNumbersBeforeTextsEmptiesLast) {
    const QStringList keys{"10", "", "2", "b", "a", "2"};
    for (int r = 1; r <= 6; ++r) {
        grid.setCellText(1, r, keys[r - 1]);
        // The colour marks the row a cell started in, so the checks can see whether looks travel
        // with the texts.
        grid.setCellForeColor(2, r, RGB(r, 0, 0));
    }
    grid.sortRows(1);
    EXPECT_EQ(column(1), (QStringList{"2", "2", "10", "a", "b", ""}));
    // The key "2" stands in rows 3 and 6, which come first in that order, then 10 from row 1.
    // Compared as text, "10" would come before "2".
    EXPECT_EQ(column(2), (QStringList{"2,3", "2,6", "2,1", "2,5", "2,4", "2,2"}));
    EXPECT_EQ(grid.cellForeColor(2, 1), RGB(3, 0, 0));
    // This sorts the rows as the first sort left them. Turning the ascending order round would put
    // the empty row on top and "2,6" before "2,3"; both are ruled out below.
    grid.sortRows(1, false);
    EXPECT_EQ(column(1), (QStringList{"b", "a", "10", "2", "2", ""}));
    EXPECT_EQ(column(2).mid(3, 2), (QStringList{"2,3", "2,6"}));  // equal keys keep their order
}

// The count of content changes moves with every way a cell's text can change, code's and the
// user's, and only then: a text set again as it is, and the cells' looks, leave it, so that a
// screen that fills its grid again with what it shows is not taken for the user's change.
TEST(GridModelContent, TheCountMovesExactlyWhenATextChanges) {
    using Act = std::function<void(GridModel&)>;
    // Entries without a before step rely on the null default, and the name is printed when a check
    // fails.
    const struct {
        const char* name;
        Act act;
        bool moves;
        Act before = nullptr;  // done before the count is read
    } acts[] = {
        {"a text from code", [](GridModel& g) { g.setCellText(2, 3, QStringLiteral("x")); }, true},
        {"a number from code", [](GridModel& g) { g.setCellNumber(2, 3, 7); }, true},
        {"a value from code", [](GridModel& g) { g.setCellValue(2, 3, QVariant(8)); }, true},
        {"a whole column", [](GridModel& g) { g.setCellText(2, -1, QStringLiteral("y")); }, true},
        {"a text typed", [](GridModel& g) { g.userSetCellText(2, 3, QStringLiteral("z")); }, true},
        {"a check box ticked", [](GridModel& g) { g.userToggleCheck(5, 1); }, true},
        {"a paste", [](GridModel& g) { g.userPasteText(2, 1, QStringLiteral("p\tq")); }, true},
        {"a block cleared",
         [](GridModel& g) {
             g.clearRange({1, 1, 2, 2});
         },
         true},
        {"a block copied",
         [](GridModel& g) {
             // The block is given as left, top, right, bottom, followed by the target's left
             // column and top row. The values 1 and 2 land on (3, 4) and (3, 5), which hold other
             // texts.
             g.copyRange({1, 1, 1, 2}, 3, 4);
         },
         true},
        {"a block copied onto itself shifted",
         [](GridModel& g) {
             // Source rows 1 and 2 and target rows 2 and 3 share row 2, so the cells are read and
             // written within the same area.
             g.copyRange({1, 1, 1, 2}, 1, 2);
         },
         true},
        {"a row added", [](GridModel& g) { g.setMaxRows(7); }, true},
        {"a row removed", [](GridModel& g) { g.removeRowsAt(2); }, true},
        {"a row inserted", [](GridModel& g) { g.insertRowsAt(2); }, true},
        {"a column added", [](GridModel& g) { g.setMaxCols(6); }, true},
        {"a column removed", [](GridModel& g) { g.removeColsAt(1); }, true},
        {"rows sorted into another order", [](GridModel& g) { g.sortRows(1, false); }, true},
        {"a text set as it is", [](GridModel& g) { g.setCellText(2, 3, QStringLiteral("2,3")); }, false},
        {"a value set as it is", [](GridModel& g) { g.setCellValue(2, 3, QStringLiteral("2,3")); }, false},
        {"a whole column set as it is", [](GridModel& g) { g.setCellText(3, -1, QStringLiteral("same")); }, false,
         [](GridModel& g) {
             for (int r = 1; r <= g.MaxRows(); ++r)
                 g.setCellText(3, r, QStringLiteral("same"));
         }},
        {"an empty block cleared",
         [](GridModel& g) {
             g.clearRange({1, 1, 2, 2});
         },
         false,
         [](GridModel& g) {
             // Clearing once beforehand means the counted call finds nothing but empty cells.
             g.clearRange({1, 1, 2, 2});
         }},
        {"a block copied onto one like it",
         [](GridModel& g) {
             g.copyRange({2, 1, 2, 2}, 3, 1);
         },
         false,
         [](GridModel& g) {
             g.copyRange({2, 1, 2, 2}, 3, 1);
         }},
        {"rows sorted that were in order", [](GridModel& g) { g.sortRows(1); }, false},
        {"a header's text", [](GridModel& g) { g.setCellText(2, 0, QStringLiteral("見出し")); }, false},
        {"headers cleared", [](GridModel& g) { g.clearRange({0, 0, 4, 0}); }, false},
        {"a block copied onto the row headers", [](GridModel& g) { g.copyRange({2, 1, 2, 3}, 0, 1); }, false},
        {"colours, lock and alignment",
         [](GridModel& g) {
             g.setCellBackColor(2, 3, RGB(1, 2, 3));
             g.setCellForeColor(-1, 2, RGB(4, 5, 6));
             g.setCellLock(2, 3, true);
             // Looks are set at cell and row level here, since neither may count as a change of
             // content.
             g.setCellAlign(2, 3, GridAlignRight);
         },
         false},
        {"sizes, hidden rows and the cursor",
         [](GridModel& g) {
             g.setColWidth(2, 20);
             g.setRowHidden(3, true);
             g.setActiveCell(2, 3);
             g.setSelection(1, 1, 2, 2);
         },
         false},
        {"a text refused to the user", [](GridModel& g) { g.userSetCellText(2, 3, QStringLiteral("x")); }, false,
         [](GridModel& g) { g.setCellLock(2, 3, true); }},
    };
    for (const auto& a : acts) {
        SCOPED_TRACE(a.name);
        // Column 1 holds the rows' numbers in order, column 5 check boxes.
        GridModel g;
        g.setMaxCols(5);
        g.setMaxRows(6);
        // Column 1 holds 1 to 6 in ascending order, so sorting it ascending moves nothing and
        // sorting it descending moves rows.
        for (int r = 0; r <= 6; ++r)
            for (int c = 0; c <= 4; ++c)
                g.setCellText(c, r, c == 1 && r > 0 ? QString::number(r) : QStringLiteral("%1,%2").arg(c).arg(r));
        g.setCellType(5, -1, kindType(GridCellKind::Check));
        // Gives the box in row 1 a definite unticked state for the act that toggles it.
        g.setCellText(5, 1, QStringLiteral("0"));
        if (a.before)
            a.before(g);
        const quint64 count = g.contentChanges();
        a.act(g);
        // The check is whether the count moved, not by how much, so an act that changes several
        // cells may add any amount.
        EXPECT_EQ(g.contentChanges() != count, a.moves);
    }
}

TEST_F(GridModelTest, HeadersShowLettersAndNumbersWhenLeftEmpty) {
    grid.setCellText(2, 0, QString());
    grid.setCellText(0, 3, QString());
    grid.setCellText(4, 0, QStringLiteral("所在\r\n地番"));
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    // An empty header falls back to its position, counted from 1: model column 1 shows B and model
    // row 2 shows 3.
    EXPECT_EQ(grid.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    // A header text of several lines is handed to the view with plain line feeds, whatever line
    // ends were stored.
    EXPECT_EQ(grid.headerData(3, Qt::Horizontal).toString(), QStringLiteral("所在\n地番"));
    // Letters go on after Z as in spreadsheets: 28 is 26 + 2, hence AB.
    EXPECT_EQ(GridModel::columnLetters(28), QStringLiteral("AB"));
}

TEST_F(GridModelTest, AHeaderCellMadeAButtonShowsItsCaption) {
    GridCellType button;
    button.kind = GridCellKind::Button;
    button.caption = QStringLiteral("初期行番号");
    grid.setCellType(2, 0, button);
    // A type given to a whole column covers the cells below the header and not the header itself,
    // so column 3 goes on showing its header text while (3, 1) shows the caption.
    grid.setCellType(3, -1, button);
    EXPECT_EQ(grid.headerData(1, Qt::Horizontal).toString(), QStringLiteral("初期行番号"));
    EXPECT_EQ(grid.displayText(2, 0), QStringLiteral("初期行番号"));
    EXPECT_EQ(grid.headerData(2, Qt::Horizontal).toString(), grid.cellText(3, 0));
    EXPECT_EQ(grid.displayText(3, 1), QStringLiteral("初期行番号"));
}

TEST_F(GridModelTest, BlockTextGivesTheShownTextsAsSpreadsheetsTakeThem) {
    grid.setCellType(2, -1, floatType(QStringLiteral("-99999999"), QStringLiteral("99999999"), 1, true, true));
    grid.setCellType(3, 2, kindType(GridCellKind::Check));
    GridCellType button = kindType(GridCellKind::Button);
    button.caption = QStringLiteral("複写");
    grid.setCellType(3, 3, button);
    grid.setCellNumber(2, 1, -8318450.6);
    grid.setCellText(2, 2, QString());
    grid.setCellNumber(2, 3, 5);
    grid.setCellText(3, 2, QStringLiteral("1"));
    grid.setCellText(1, 2, QStringLiteral("所在\r\n\"地番\""));  // two lines and quotes
    grid.setCellText(1, 3, QStringLiteral("\"引用"));
    grid.setCellText(4, 1, QStringLiteral("a\tb"));
    // The covered cell keeps its text but shows nothing, so the block text has an empty field in
    // its place, and the tab stored there needs no quoting.
    grid.addCellSpan(3, 1, 2, 1);  // (4,1) is covered by (3,1)
    grid.setCellText(2, 0, QStringLiteral("価格"));

    // Fields are parted by tabs and rows by CR LF, with none after the last row. A text with a
    // line break or a leading quote is put in quotes with its own quotes doubled, and the line
    // break inside it becomes a single line feed to stay apart from a row end.
    EXPECT_EQ(grid.blockText(GridBlock{1, 0, 4, 3}).toStdString(), std::string("1,0\t価格\t3,0\t4,0\r\n"
                                                                               "1,1\t-¥8,318,450.6\t3,1\t\r\n"
                                                                               "\"所在\n\"\"地番\"\"\"\t\t1\t4,2\r\n"
                                                                               "\"\"\"引用\"\t¥5.0\t複写\t4,3"));
    EXPECT_EQ(grid.blockText(GridBlock{4, 2, 4, 2}), QStringLiteral("4,2"));
    // Column 6 lies outside the grid, and the block is refused as a whole instead of being cut to
    // fit.
    EXPECT_EQ(pel::test::errorNumberOf([this] { grid.blockText(GridBlock{1, 1, 6, 1}); }), vberr::SubscriptOutOfRange);
}

struct SplitCase {
    const char* text;
    QList<QStringList> rows;
};

TEST_F(GridModelTest, SplittingABlockTextReadsRowsCellsAndQuotes) {
    const SplitCase cases[] = {
        {"", {}},
        {"a", {{"a"}}},
        {"a\tb\r\nc\td", {{"a", "b"}, {"c", "d"}}},
        {"a\tb\r\nc\td\r\n", {{"a", "b"}, {"c", "d"}}},  // one final line end is no row
        {"a\nb\rc", {{"a"}, {"b"}, {"c"}}},
        {"a\t\tc\r\n\r\nd\t", {{"a", "", "c"}, {""}, {"d", ""}}},
        {"\"x\ty\"\t\"1\n2\"\r\n\"say \"\"hi\"\"\"", {{"x\ty", "1\n2"}, {"say \"hi\""}}},
        {"\"\"\tz", {{"", "z"}}},
        {"a\t\"\"", {{"a", ""}}},
        {"\"open\tquote", {{"\"open", "quote"}}},  // never closed: read as it stands
        {"\"in\"side\tq", {{"\"in\"side", "q"}}},
    };
    // A quote opens a quoted cell only at the cell's start, and only if its closing quote is
    // followed by a tab, a line end or the end of the text. Otherwise the quotes are ordinary
    // characters, as in "in"side. A blank line between rows gives a row with one empty cell, while
    // an empty text gives no row.
    for (const SplitCase& c : cases)
        EXPECT_EQ(GridModel::splitBlockText(QString::fromUtf8(c.text)), c.rows) << c.text;

    // What blockText writes reads back cell for cell.
    grid.setCellText(2, 2, QStringLiteral("\"x\"\ty"));
    grid.setCellText(3, 3, QStringLiteral("two\r\nlines"));
    // The one thing that does not come back unchanged is the CR LF inside a cell, which the
    // writing side has already turned into a line feed.
    const QList<QStringList> back = GridModel::splitBlockText(grid.blockText(GridBlock{2, 2, 3, 3}));
    EXPECT_EQ(back, (QList<QStringList>{{"\"x\"\ty", "3,2"}, {"2,3", "two\nlines"}}));
}

TEST_F(GridModelTest, PastingTakesEachCellAsTypedAndLeavesLockedAndRefusingCells) {
    grid.setCellType(2, -1, floatType(QStringLiteral("-999.9"), QStringLiteral("999.9"), 1));
    grid.setCellType(3, -1, comboType({"普通", "優る"}, false));
    grid.setCellType(4, -1, kindType(GridCellKind::Check));
    // The "4,r" texts are replaced with 0, so a pasted 1 is a change that raises an event and a
    // pasted 0 is not.
    grid.setCellText(4, -1, QStringLiteral("0"));
    grid.setCellLock(3, 4, true);
    // The value pasted here is out of range, and a known content shows that the refused cell was
    // left alone.
    grid.setCellText(2, 5, QStringLiteral("7.0"));
    Events events(grid);

    // From (2,4): a row with a locked combo cell, a row with a value out of range and a text not
    // in the list, a row beyond the grid's last row; columns beyond the last one are dropped.
    GridBlock covered;
    // The result is false as soon as a cell within the grid refuses its text. Texts falling beyond
    // the edges are dropped and do not count as refusals.
    EXPECT_FALSE(grid.userPasteText(2, 4,
                                    QStringLiteral("1.25\t優る\t1\t5,4\tx\r\n"
                                                   "1500\t劣る\t0\t\r\n"
                                                   "-3\t普通\t1\tz\r\n"
                                                   "9\t9\t9\t9\r\n"),
                                    &covered));
    // The block reported covers the cells the paste reached, refused ones included, cut at the
    // grid's last column and row.
    EXPECT_EQ(covered, (GridBlock{2, 4, 5, 6}));
    EXPECT_EQ(grid.cellText(2, 4), QStringLiteral("1.3"));
    EXPECT_EQ(grid.cellText(3, 4), QStringLiteral("3,4"));  // locked
    EXPECT_EQ(grid.cellText(4, 4), QStringLiteral("1"));
    EXPECT_EQ(grid.cellText(5, 4), QStringLiteral("5,4"));  // the same text: no change
    EXPECT_EQ(grid.cellText(2, 5), QStringLiteral("7.0"));  // out of range
    EXPECT_EQ(grid.cellText(3, 5), QStringLiteral("3,5"));  // not in the list
    EXPECT_EQ(grid.cellText(4, 5), QStringLiteral("0"));
    EXPECT_EQ(grid.cellText(5, 5), QString());
    EXPECT_EQ(grid.cellText(2, 6), QStringLiteral("-3.0"));
    EXPECT_EQ(grid.cellText(3, 6), QStringLiteral("普通"));
    EXPECT_EQ(grid.cellText(5, 6), QStringLiteral("z"));
    // Events come row by row from left to right. Cell (5, 4) is missing because it received the
    // text it held, and (5, 5) is there because an empty field empties a cell.
    EXPECT_EQ(events.change, (QList<QList<int>>{{2, 4}, {5, 5}, {2, 6}, {3, 6}, {5, 6}}));
    EXPECT_EQ(events.clicked, (QList<QList<int>>{{4, 4, 1}, {4, 6, 1}}));

    // Every cell taken; a money cell takes the currency sign it shows.
    grid.setCellType(1, 1, floatType(QString(), QString(), 0, true, true));
    EXPECT_TRUE(grid.userPasteText(1, 1, QStringLiteral("-¥1,234")));
    EXPECT_EQ(grid.cellText(1, 1), QStringLiteral("-1234"));
    // Column 2 has the same number kind without the money setting, so the yen sign makes its text
    // unreadable as a number.
    EXPECT_FALSE(grid.userPasteText(2, 1, QStringLiteral("¥5")));  // not a money cell
}

TEST_F(GridModelTest, AHandlerThatShrinksTheGridStopsThePasteAtItsNewEdge) {
    QObject::connect(&grid, &GridModel::Change, [this](int, int row) {
        // Runs while the paste is still going on. The paste has to look at the row count again
        // after each event, or it would go on to rows 3 and 4, which no longer exist.
        if (row == 1)
            grid.setMaxRows(2);
    });
    // The two texts that lost their rows are dropped like any others beyond the edge, so the paste
    // still counts as fully taken.
    EXPECT_TRUE(grid.userPasteText(1, 1, QStringLiteral("a\r\nb\r\nc\r\nd")));
    EXPECT_EQ(grid.MaxRows(), 2);
    EXPECT_EQ(column(1), (QStringList{"a", "b"}));
}

TEST_F(GridModelTest, ClearingABlockEmptiesItsUnlockedTypedCells) {
    grid.setCellType(2, -1, floatType(QString(), QString(), 0));
    grid.setCellType(3, 2, kindType(GridCellKind::Check));
    grid.setCellType(3, 3, kindType(GridCellKind::Static));
    grid.setCellType(3, 4, comboType({"普通", "優る"}, false));
    grid.setCellText(2, -1, QStringLiteral("5"));
    // Empty before the clearing, so it must be missing from the events.
    grid.setCellText(2, 3, QString());
    grid.setCellText(3, 2, QStringLiteral("1"));
    grid.setCellText(3, 3, QStringLiteral("見出し"));
    grid.setCellText(3, 4, QStringLiteral("優る"));
    grid.setCellLock(1, 3, true);
    Events events(grid);
    // The block spans columns 1 to 3 and rows 2 to 4. Check boxes, static cells and locked cells
    // inside it keep their content, while a fixed combo may be emptied although its list has no
    // empty entry.
    grid.userClearRange(GridBlock{1, 2, 3, 4});
    EXPECT_EQ(row(2), (QStringList{"", "", "1", "4,2", "5,2"}));
    EXPECT_EQ(row(3), (QStringList{"1,3", "", "見出し", "4,3", "5,3"}));
    EXPECT_EQ(row(4), (QStringList{"", "", "", "4,4", "5,4"}));
    // One event for each cell that really lost a text, row by row: (2, 3) was empty already and
    // (1, 3) is locked.
    EXPECT_EQ(events.change, (QList<QList<int>>{{1, 2}, {2, 2}, {1, 4}, {2, 4}, {3, 4}}));
    EXPECT_TRUE(events.clicked.isEmpty());
}

struct WideCase {
    const char* typed;
    const char* stored;  // "" refused
};

TEST_F(GridModelTest, NumberCellsReadFullWidthDigitsSignsAndPoint) {
    grid.setCellType(1, 1, floatType(QStringLiteral("-99999"), QStringLiteral("99999"), 1, true));
    const WideCase cases[] = {
        {"１２", "12.0"},      {"－１，２３４．５", "-1234.5"},
        {"＋３．２５", "3.3"}, {"ー５", "-5.0"},  // the minus key with kana input on
        {"−５", "-5.0"},       {"　７　", "7.0"},
        {"１２ａ", ""},        {"１ー２", ""},
    };
    for (const WideCase& c : cases) {
        grid.setCellText(1, 1, QString());
        const bool taken = grid.userSetCellText(1, 1, QString::fromUtf8(c.typed));
        // An empty stored text marks a refusal, so the expected answer is read from the first
        // character. The long-vowel mark counts as a minus only in front of the digits: "ー５" is
        // -5, but "１ー２" is refused.
        EXPECT_EQ(taken, *c.stored != '\0') << c.typed;
        EXPECT_EQ(grid.cellText(1, 1), QString::fromUtf8(c.stored)) << c.typed;
    }
    // The conversion needs no cell, so no range or number of decimals is applied to its result.
    EXPECT_EQ(GridModel::typedNumberText(QStringLiteral("－１２．５")), QStringLiteral("-12.5"));
}

struct RefusalCase {
    GridCellType type;
    const char* typed;
    const char* why;
};

TEST_F(GridModelTest, ARefusalSaysWhatTheCellTakes) {
    const RefusalCase cases[] = {
        {floatType(QStringLiteral("-999.9"), QStringLiteral("999.9"), 1), "1500",
         "-999.9～999.9の範囲で入力してください。"},
        {floatType(QStringLiteral("0"), QStringLiteral("99999999"), 0, true, true), "-1",
         "¥0～¥99,999,999の範囲で入力してください。"},
        {floatType(QStringLiteral("0"), QString(), 2), "abc", "0.00以上の数値を入力してください。"},
        {floatType(QString(), QStringLiteral("100"), 0), "200", "100以下の数値を入力してください。"},
        {floatType(QStringLiteral("0"), QStringLiteral("100"), 0), "50", ""},
        {comboType({"普通", "優る", "劣る"}, false), "やや優る", "一覧の中から選んでください：普通、優る、劣る"},
        {editType(4), "画地条件X", "4文字以内で入力してください。"},
        {editType(0, kGridCharSetDigits), "12a", "半角数字のみ入力できます。"},
        {GridCellType{}, "two\nlines", "改行は入力できません。"},
    };
    // An empty text means the entry would be taken, as for 50 between 0 and 100. The limits appear
    // as the cell would show them, with its decimals, separators and yen sign, and a missing limit
    // changes the wording.
    for (const RefusalCase& c : cases) {
        grid.setCellType(2, 2, c.type);
        EXPECT_EQ(grid.refusalText(2, 2, QString::fromUtf8(c.typed)), QString::fromUtf8(c.why)) << c.typed;
    }
    grid.setCellLock(2, 2, true);
    EXPECT_EQ(grid.refusalText(2, 2, QStringLiteral("50")), QStringLiteral("このセルは変更できません。"));
}

// A number cell whose user may type less than its range holds (an area is never negative, though
// one stored before shows as it is): code sets the whole range, the user is refused outside the
// range he may type and told that range; the cell keeps what it held.
TEST_F(GridModelTest, TheRangeTheUserMayTypeHoldsForTypingAlone) {
    GridCellType area = floatType(QStringLiteral("-999999999999.99"), QStringLiteral("999999999999.99"), 2, true);
    // Narrower than the cell's range on both sides. Code can still store -50 or 5,000,000,000,
    // which the user could not type.
    area.typedMinText = QStringLiteral("0");
    area.typedMaxText = QStringLiteral("999999999.99");
    grid.setCellType(2, 2, area);
    EXPECT_TRUE(grid.setCellNumber(2, 2, -50));
    EXPECT_EQ(grid.cellText(2, 2), QStringLiteral("-50.00")) << "stored before, shown as it stands";
    EXPECT_TRUE(grid.setCellNumber(2, 2, 5e9));
    Events events(grid);
    const struct {
        const char* typed;
        bool taken;
    } cases[] = {{"-50", false},         {"－０．０１", false}, {"1000000000", false}, {"-0.001", true},
                 {"0", true},            {"12.5", true},       {"999,999,999.99", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Puts back a value outside the typed range, so each accepted entry is a change and each
        // refused one can be seen to leave the cell alone.
        grid.setCellNumber(2, 2, -50);
        // Rounding comes before the range check: "-0.001" becomes 0.00 at two decimals and is
        // taken, while "－０．０１" stays below zero and is refused.
        EXPECT_EQ(grid.userSetCellText(2, 2, QString::fromUtf8(c.typed)), c.taken);
        if (!c.taken) {
            EXPECT_EQ(grid.cellText(2, 2), QStringLiteral("-50.00"));
            EXPECT_EQ(grid.refusalText(2, 2, QString::fromUtf8(c.typed)),
                      QStringLiteral("0.00～999,999,999.99の範囲で入力してください。"));
        }
    }
    // Matches the four accepted cases. The -50 set by code in each round adds nothing.
    EXPECT_EQ(events.change.size(), 4);
    // Pasted like typed.
    grid.setCellNumber(2, 2, 10);
    EXPECT_FALSE(grid.userPasteText(2, 2, QStringLiteral("-5")));
    EXPECT_EQ(grid.cellText(2, 2), QStringLiteral("10.00"));
    // A typed range beyond the range's ends changes nothing.
    area.typedMinText = QStringLiteral("-9999999999999");
    area.typedMaxText = QStringLiteral("9999999999999");
    grid.setCellType(2, 2, area);
    // The message names the cell's own range, showing that the wider typed limits are cut back to
    // it.
    EXPECT_EQ(grid.refusalText(2, 2, QStringLiteral("abc")),
              QStringLiteral("-999,999,999,999.99～999,999,999,999.99の範囲で入力してください。"));
}

// The before value must leave a text in the cell, or an emptied cell could not be told from one
// that was empty all along.
struct ValueCase {
    GridCellType type;
    QVariant before;
    QVariant value;
    const char* stored;
};

// Values from code go in as each kind of cell takes them, replacing what the cell held; a value
// the cell does not take empties it.
TEST_F(GridModelTest, ValuesFromCodeGoInAsEachKindOfCellTakesThem) {
    const GridCellType number = floatType(QStringLiteral("-999"), QStringLiteral("999"), 2);
    // The list has an empty entry, so an empty value is one of its choices.
    const GridCellType fixedCombo = comboType({"A", "B", ""}, false);
    const GridCellType freeCombo = comboType({"A", "B"}, true);
    const GridCellType check = kindType(GridCellKind::Check);
    const GridCellType label = kindType(GridCellKind::Static);
    const ValueCase cases[] = {
        {editType(0), "x", QStringLiteral("画地条件12"), "画地条件12"},
        {editType(0), "x", 12.5, "12.5"},
        {editType(0), "x", 7, "7"},
        {editType(0), "x", true, "True"},
        {editType(0), "x", QVariant(), ""},
        {editType(3), "x", QStringLiteral("longer"), "longer"},  // code is not held to the typing limit
        {number, 1.0, 12.345, "12.35"},
        {number, 1.0, -12.345, "-12.35"},
        {number, 1.0, 7, "7.00"},
        {number, 1.0, QStringLiteral("12.5"), "12.50"},
        {number, 1.0, QStringLiteral("1,2"), "12.00"},
        {number, 1.0, 999.004, "999.00"},
        {number, 1.0, 999.005, ""},  // rounds beyond the maximum
        {number, 1.0, QStringLiteral("abc"), ""},
        {number, 1.0, QVariant(), ""},
        {number, 1.0, true, ""},
        {fixedCombo, "A", QStringLiteral("B"), "B"},
        {fixedCombo, "A", QStringLiteral("Z"), ""},
        {fixedCombo, "A", QString(), ""},
        {freeCombo, "A", QStringLiteral("Z"), "Z"},
        {check, false, true, "1"},
        {check, true, false, "0"},
        {check, false, 2, "1"},
        {check, true, 0, "0"},
        {check, false, QStringLiteral("True"), "1"},
        {check, true, QStringLiteral("no"), ""},
        {label, "x", 1.5, "1.5"},
    };
    for (const ValueCase& c : cases) {
        grid.setCellType(2, 3, c.type);
        grid.setCellValue(2, 3, c.before);
        // Stops the test if the starting value was not stored, since the cases expecting an empty
        // cell would then prove nothing.
        ASSERT_FALSE(grid.cellText(2, 3).isEmpty()) << c.stored;
        grid.setCellValue(2, 3, c.value);
        EXPECT_EQ(grid.cellText(2, 3), QString::fromUtf8(c.stored)) << c.value.toString().toStdString();
        EXPECT_EQ(grid.cellText(3, 3), QStringLiteral("3,3"));  // the neighbour is untouched
    }

    // Many kinds side by side: every cell keeps its own.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 5; ++c)
            grid.setCellType(c, r, editType(r * 10 + c));
    }
    // Each cell was given its own length limit, for example 32 for row 3, column 2. Reading them
    // after all are set shows that a later type did not replace an earlier one.
    for (int r = 1; r <= 6; ++r) {
        for (int c = 1; c <= 5; ++c)
            EXPECT_EQ(grid.cellType(c, r).maxLength, r * 10 + c) << c << "," << r;
    }

    // A type given again, right after itself and after another, and the default type.
    const GridCellType given[] = {editType(7), editType(7), comboType({"A", "B"}, false), editType(7),
                                  GridCellType{}};
    for (int c = 1; c <= 5; ++c)
        grid.setCellType(c, 6, given[c - 1]);
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(grid.cellType(c, 6), given[c - 1]) << c;
}

// A number from code is written with the cell's decimals: every digit of the rounded units, the
// point, zeros before and after it as needed, and the sign. The expected text is built from the
// units' own decimal digits.
TEST_F(GridModelTest, NumbersFromCodeAreWrittenWithEveryDigitOfTheirUnits) {
    // A fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(4020);
    for (int decimals = 0; decimals <= 6; ++decimals) {
        grid.setCellType(2, 3, floatType(QString(), QString(), decimals));
        const double scale = std::pow(10.0, decimals);
        // These values sit where the count of digits changes or zeros have to be filled in: 1
        // needs leading zeros, 100 and 1000000 must keep their trailing ones.
        std::vector<qint64> units = {0, 1, -1, 9, 10, 99, 100, 101, -100, 999999, 1000000, 123456789012345};
        for (int i = 0; i < 3000; ++i) {
            // Drawing the number of digits first makes short values as frequent as long ones. It
            // stops at 15 because a double keeps 15 significant decimal digits reliably.
            const int digits = int(random() % 15) + 1;
            const qint64 limit = qint64(std::pow(10.0, digits));
            units.push_back(qint64(random() % quint64(limit)) * (random() % 2 ? 1 : -1));
        }
        for (const qint64 u : units) {
            // Padding to one digit more than the decimals leaves a zero before the point: 5 units
            // at three decimals become "0005" and then "0.005". The sign is added last so that it
            // is not counted as a digit.
            QString expected = QString::number(u < 0 ? -u : u).rightJustified(decimals + 1, QLatin1Char('0'));
            if (decimals > 0)
                expected.insert(expected.size() - decimals, QLatin1Char('.'));
            if (u < 0)
                expected.prepend(QLatin1Char('-'));
            // The division gives the double nearest to the decimal value, often not exact, and the
            // cell has to round it back to the same units.
            grid.setCellValue(2, 3, double(u) / scale);
            ASSERT_EQ(grid.cellText(2, 3), expected) << u << " with " << decimals << " decimals";
        }
    }
}

// The notice held back while redraw is off covers every cell changed, in whatever order they
// came, and none set to the text it already held.
TEST_F(GridModelTest, TheHeldBackNoticeCoversEveryChangedCellInAnyOrder) {
    Events events(grid);
    grid.setRedraw(false);
    grid.setCellValue(3, 4, QStringLiteral("a"));
    grid.setCellBackColor(2, 5, vbRed);
    grid.setCellForeColor(4, 2, vbBlue);
    // Counting this cell would widen the block to model column 4, and the next one would stretch
    // it to column 0 and row 5, so the exact block below shows that both were left out.
    grid.setCellValue(5, 3, QStringLiteral("5,3"));  // already so: no change
    grid.setCellValue(1, 6, QStringLiteral("1,6"));  // likewise
    grid.setCellValue(3, 3, QStringLiteral("b"));
    EXPECT_TRUE(events.data.isEmpty());
    grid.setRedraw(true);
    // The smallest block around grid cells (3, 4), (2, 5), (4, 2) and (3, 3): grid columns 2 to 4
    // and rows 2 to 5, written from 0.
    EXPECT_EQ(events.data, (QList<QList<int>>{{1, 1, 3, 4}}));
    EXPECT_EQ(grid.cellBackColor(2, 5), vbRed);
    EXPECT_EQ(grid.cellForeColor(4, 2), vbBlue);

    // A list given to a whole column leaves its empty cells alone and empties what it no longer holds.
    grid.setCellType(1, -1, comboType({"1,1", "1,2"}, false));
    grid.setCellText(1, 2, QString());
    grid.setRedraw(false);
    grid.setComboItems(1, -1, {"1,1", "1,3"});
    grid.setRedraw(true);
    // The text "1,3" outlived the first list, which did not hold it, so giving a type leaves the
    // texts alone. The new list does hold it, while the texts of rows 4 to 6 are in neither list
    // and go.
    EXPECT_EQ(column(1), (QStringList{"1,1", "", "1,3", "", "", ""}));
}

TEST_F(GridModelTest, IndexesOutsideTheGridRaiseTheSubscriptError) {
    // Covers one past each edge and numbers below -1, which stand for nothing. -1 itself is
    // refused where a single text is read, row 8 is beyond the place right after the last row, and
    // removing two columns from column 5 runs over the edge.
    const std::function<void()> calls[] = {
        [this] { grid.cellText(6, 1); },        [this] { grid.cellText(1, 7); },
        [this] { grid.cellText(-1, 1); },       [this] { grid.setCellText(-2, 1, {}); },
        [this] { grid.setCellLock(1, -3, 1); }, [this] { grid.setActiveCell(0, 7); },
        [this] { grid.colWidth(-1); },          [this] { grid.insertRowsAt(8); },
        [this] { grid.removeColsAt(5, 2); },
    };
    for (const auto& call : calls)
        EXPECT_EQ(pel::test::errorNumberOf(call), vberr::SubscriptOutOfRange);
}

}  // namespace
