/*
 * Drives a grid by key, mouse, wheel, input method and clipboard events, as a user would, and
 * checks the cells, the signals raised and what the panes show. The fixture ties a ClaSpread to
 * the view's model, so a test can prepare cells through either and read the result from both.
 * Columns and rows count from 1 there, while Qt's model indexes and header sections count from 0,
 * with the row first. Keys go to the widget that has the focus, so a test first sets the active
 * cell and focuses the grid, then sends its keys. Change and ButtonClicked are recorded from the
 * end of the set-up on, and the order and number of the entries are part of what is checked.
 */
#include "gui/platform/GridView.h"

#include "core/common/ClaSpread.h"
#include "gui/platform/GridDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// The grid on a form beside another field, for as long as this lives.
class FormWithField {
public:
    // Adding the view to the layout makes it a child of the form, so it is no longer a window of
    // its own. Keys need an active window: call active() before sending them.
    explicit FormWithField(GridView& view) : m_view(view) {
        m_layout = new QVBoxLayout(&m_form);
        field = new QLineEdit(&m_form);
        m_layout->addWidget(field);
        m_layout->addWidget(&view);
        m_form.show();
        m_form.activateWindow();
    }
    // Runs before m_form is destroyed. A QWidget deletes its children, and the view is a plain
    // member of the fixture, so it must have left the form by then.
    ~FormWithField() {
        m_layout->removeWidget(&m_view);
        m_view.setParent(nullptr);  // the fixture owns the grid
    }
    bool active() { return QTest::qWaitForWindowActive(&m_form); }
    QLineEdit* field = nullptr;

private:
    GridView& m_view;
    QWidget m_form;
    QVBoxLayout* m_layout = nullptr;
};

// A shown grid of 20 columns and 100 rows, with the events it raised.
class GridViewTest : public ::testing::Test {
protected:
    // StartObject comes first, so that later calls on spd reach this view's grid. The recorders
    // are connected last, so nothing raised during the set-up gets into changes or clicks. A
    // failed ASSERT here keeps the test body from running, since keys sent to an inactive window
    // would prove nothing.
    void SetUp() override {
        spd.StartObject(grid());
        grid().setMaxCols(20);
        grid().setMaxRows(100);
        view.resize(640, 360);
        view.show();
        view.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
        QObject::connect(&grid(), &GridModel::Change, [this](int c, int r) { changes.append({c, r}); });
        QObject::connect(&grid(), &GridModel::ButtonClicked, [this](int c, int r, int down) {
            clicks.append({c, r, down});
        });
    }

    GridModel& grid() { return view.grid(); }
    // The grid is drawn by several table views, one for each pane. A cell's rectangle and its
    // mouse events belong to the pane that shows it, so look that up anew after freezing rows or
    // columns.
    QTableView* paneOf(int col, int row) { return view.pane(view.paneOf(col, row)); }
    // In the viewport coordinates of the cell's own pane. Column 3, row 4 becomes index(3, 2). A
    // cell scrolled out of sight gives a point outside the viewport, so bring it into sight before
    // clicking it.
    QPoint centreOf(int col, int row) { return paneOf(col, row)->visualRect(grid().index(row - 1, col - 1)).center(); }
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(paneOf(col, row)->viewport(), button, {}, centreOf(col, row));
    }
    // Keys go where the user's would: to whatever has the focus.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) { QTest::keyClick(QApplication::focusWidget(), k, mods); }
    // Looks the focus up for each character, because the first one typed on a cell opens an editor
    // that takes the focus and must get the rest. toLatin1 turns characters outside Latin-1 into
    // 0, so Japanese text has to go through typeChars.
    void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    // Characters as an input method hands them over, one key each.
    void typeChars(const QString& text) {
        // The event carries text but no usable key code, so the receiver has to go by the text.
        for (QChar c : text)
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(c), {});
    }
    void shiftClick(int col, int row) {
        QTest::mouseClick(paneOf(col, row)->viewport(), Qt::LeftButton, Qt::ShiftModifier, centreOf(col, row));
    }
    // A default GridBlock stands for no selection, so a test can compare with {} instead of asking
    // hasSelection first.
    GridBlock block() { return grid().hasSelection() ? grid().selection() : GridBlock{}; }
    // Found by its object name, and null where the view has no such label; refusalShown takes that
    // as not shown.
    QLabel* refusal() { return view.findChild<QLabel*>(QStringLiteral("gridRefusal")); }
    bool refusalShown() { return refusal() && refusal()->isVisible(); }
    // x is the column and y the row, the order used in the calls on the grid.
    QPoint active() { return QPoint(grid().activeCol(), grid().activeRow()); }
    // Moving by code raises no LeaveCell, which tests that count those signals from their first
    // line rely on. Events are processed so that pending work is done before the first key
    // arrives.
    void focusOn(int col, int row) {
        spd.MoveActiveCell(col, row);
        view.focusGrid();
        QApplication::processEvents();
    }
    // Null when the focus is on anything but a line edit, which is how tests see that no editor is
    // open. The field of FormWithField is a line edit too and is returned while it has the focus.
    QLineEdit* openLineEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    // Declared before spd, so it is destroyed after it: the ClaSpread goes while the grid it was
    // started on still exists.
    GridView view;
    ClaSpread spd;
    // One {column, row} for each Change, in the order raised.
    QList<QList<int>> changes;
    // One {column, row, down} for each ButtonClicked, where down is the new state of a check box
    // and 0 for a button.
    QList<QList<int>> clicks;
};

// Tab moves along a row and, at its end, on to the widget after the grid, the figure typed there
// taken; Shift+Tab at the row's start goes to the widget before it. The keys reach what lies beyond.
TEST_F(GridViewTest, TabAtTheEndOfARowLeavesTheGridAndShiftTabAtItsStart) {
    // Row -1 sets up the whole column: values from 0 to 100, shown with one decimal.
    spd.SetupCellTypeFloat(20, -1, 1, QStringLiteral("100"), QStringLiteral("0"), 1, false, true);
    FormWithField form(view);
    ASSERT_TRUE(form.active());
    // One column short of the end, so the first Tab still moves within the row and only the second
    // leaves the grid.
    focusOn(19, 2);
    key(Qt::Key_Tab);
    EXPECT_EQ(active(), QPoint(20, 2)) << "within the row";
    type(QStringLiteral("7"));
    key(Qt::Key_Tab);
    EXPECT_TRUE(form.field->hasFocus()) << "past the row's end";
    EXPECT_EQ(spd.CellValue(20, 2).toDouble(), 7);
    // The cursor stays on the cell it left from. Tab does not run on to the next row, as Enter
    // does with action 5.
    EXPECT_EQ(active(), QPoint(20, 2));

    focusOn(1, 3);
    // The field is the only other widget placed on the form and the focus chain is a ring, so it
    // lies both after and before the grid.
    key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(form.field->hasFocus()) << "before the row's start";
    EXPECT_EQ(active(), QPoint(1, 3));
}

// A value outside the limits is judged when the entry ends, not while it is typed: 150 can be
// entered in full and is turned down on Enter.
TEST_F(GridViewTest, TypingIntoANumberCellRefusesAValueOutOfRange) {
    spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("100"), QStringLiteral("0"), 1, false, true);
    // Action 2 sends the cursor down after Enter, which is why the accepted entry in row 1 ends
    // with row 2 active.
    grid().setEditEnterAction(2);
    spd.setCellValue(2, 1, 7);
    focusOn(2, 1);

    type(QStringLiteral("150"));
    ASSERT_NE(openLineEditor(), nullptr);
    EXPECT_EQ(openLineEditor()->text(), QStringLiteral("150"));
    key(Qt::Key_Return);  // refused: the editor stays, the cell keeps its value
    ASSERT_NE(openLineEditor(), nullptr);
    EXPECT_EQ(spd.CellValue(2, 1).toString(), QStringLiteral("7.0"));
    key(Qt::Key_Escape);
    EXPECT_EQ(openLineEditor(), nullptr);

    type(QStringLiteral("42.25"));
    key(Qt::Key_Return);
    // The value is rounded when it is stored, not only for display. 42.25 lies exactly between
    // 42.2 and 42.3 and must go up; rounding halves to the even digit would give 42.2.
    EXPECT_EQ(spd.CellValue(2, 1).toString(), QStringLiteral("42.3"));
    // A single entry: neither the refused 150 nor the Escape raised Change, and nor did the 7 set
    // by code.
    EXPECT_EQ(changes, (QList<QList<int>>{{2, 1}}));
    EXPECT_EQ(grid().activeRow(), 2);  // and Enter went on down
    EXPECT_EQ(grid().displayText(2, 1), QStringLiteral("42.3"));
}

// One click has to do two things, commit the open entry and move the cursor. A LeaveCell handler
// can then count on Change having gone out for the cell being left.
TEST_F(GridViewTest, AnEditEndsWithChangeBeforeTheClickElsewhereLeavesTheCell) {
    QStringList order;
    QObject::connect(&grid(), &GridModel::Change,
                     [&](int c, int r) { order << QStringLiteral("Change %1,%2").arg(c).arg(r); });
    QObject::connect(&grid(), &GridModel::LeaveCell, [&](int c, int r, int nc, int nr, bool&) {
        order << QStringLiteral("LeaveCell %1,%2>%3,%4").arg(c).arg(r).arg(nc).arg(nr);
    });
    focusOn(2, 2);
    type(QStringLiteral("ab"));
    click(3, 4);
    EXPECT_EQ(order, (QStringList{"Change 2,2", "LeaveCell 2,2>3,4"}));
    EXPECT_EQ(spd.CellValue(2, 2).toString(), QStringLiteral("ab"));
}

TEST_F(GridViewTest, EditCellsTakeDigitsOnlyAndTheirLength) {
    // Row 1 alone is set up here, for digits only and at most 4 characters.
    spd.SetupCellTypeEdit(3, 1, 0, 4, 3, 1, false);
    focusOn(3, 1);
    // Characters that do not fit are dropped one by one while typing, without a refusal: the a is
    // no digit, and after 1234 the 5 would be a fifth character.
    type(QStringLiteral("12a345"));
    ASSERT_NE(openLineEditor(), nullptr);
    EXPECT_EQ(openLineEditor()->text(), QStringLiteral("1234"));
    key(Qt::Key_Tab);
    EXPECT_EQ(spd.CellValue(3, 1).toString(), QStringLiteral("1234"));
    EXPECT_EQ(grid().activeCol(), 4);
}

TEST_F(GridViewTest, ANonEditableComboTakesOnlyItsEntries) {
    spd.SetupCellTypeComboBox(4, 2, false);
    // The entries are separated by tabs, so this list has three.
    spd.setCellCboData(4, 2, QStringLiteral("普通\t優る\t劣る"));
    spd.SetupCellTypeComboBox(4, 3, true);
    spd.setCellCboData(4, 3, QStringLiteral("普通\t優る"));
    // Column 4, row 2, the cell with the fixed list. The editable one in row 3 is index(2, 3).
    const QModelIndex fixed = grid().index(1, 3);
    EXPECT_FALSE(grid().setData(fixed, QStringLiteral("やや優る")));
    // setData takes the path of a user's entry: it checks the value and raises Change, hence the
    // {4, 3} expected below. setCellValue raises nothing.
    EXPECT_TRUE(grid().setData(grid().index(2, 3), QStringLiteral("やや優る")));
    EXPECT_EQ(spd.CellValue(4, 3).toString(), QStringLiteral("やや優る"));

    click(4, 2);  // a click opens the list
    // Item views make their editors children of the viewport, so the open combo box is found
    // there.
    auto* combo = paneOf(4, 2)->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    combo->hidePopup();
    combo->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it to stand for the pick.
    emit combo->activated(2);
    QApplication::processEvents();
    EXPECT_EQ(spd.CellValue(4, 2).toString(), QStringLiteral("劣る"));
    EXPECT_EQ(changes, (QList<QList<int>>{{4, 3}, {4, 2}}));
}

// A button reports 0, a check box its new state: 1 after the first click and 0 after the second.
// The locked button in row 5 adds no entry, and toggling a check box counts as a button click, not
// as a Change.
TEST_F(GridViewTest, ButtonsAndCheckBoxesRaiseButtonClickedUnlessLocked) {
    spd.SetupCellTypeButton(5, 4, true, QStringLiteral("複写"));
    spd.SetupCellTypeButton(5, 5, true, QStringLiteral("クリア"));
    spd.setCellLock(5, 5, true);
    spd.SetupCellTypeCheck(6, 4, true);
    click(5, 4);
    click(5, 5);
    click(6, 4);
    click(6, 4);
    EXPECT_EQ(clicks, (QList<QList<int>>{{5, 4, 0}, {6, 4, 1}, {6, 4, 0}}));
    EXPECT_EQ(spd.CellValue(6, 4).toString(), QStringLiteral("0"));
    EXPECT_TRUE(changes.isEmpty());
}

TEST_F(GridViewTest, EnterMovesTheCursorInTheGridsDirection) {
    struct Case {
        int action;
        int col, row;
    };
    // Each row holds the action, then the column and row expected from (3, 3): 0 stays, 1 goes up,
    // 2 down, 3 left and 5 right.
    const Case cases[] = {{0, 3, 3}, {1, 3, 2}, {2, 3, 4}, {3, 2, 3}, {5, 4, 3}};
    for (const Case& c : cases) {
        grid().setEditEnterAction(c.action);
        focusOn(3, 3);
        key(Qt::Key_Return);
        EXPECT_EQ(grid().activeCol(), c.col) << c.action;
        EXPECT_EQ(grid().activeRow(), c.row) << c.action;
    }
    // Right runs on to the next row at the end of one; hidden columns are passed over.
    grid().setEditEnterAction(5);
    // Row -4 addresses the column as a whole, so this hides column 20 and makes 19 the last one
    // shown. Enter in (19, 3) must then land on (1, 4), not on the hidden cell.
    spd.setCellHidden(20, -4, true);
    focusOn(19, 3);
    type(QStringLiteral("x"));
    key(Qt::Key_Return);
    EXPECT_EQ(spd.CellValue(19, 3).toString(), QStringLiteral("x"));
    EXPECT_EQ(grid().activeCol(), 1);
    EXPECT_EQ(grid().activeRow(), 4);
    // The pane's current index has to follow the model's active cell: column 1, row 4 is index(3,
    // 0).
    EXPECT_EQ(paneOf(1, 4)->currentIndex(), grid().index(3, 0));
}

// A handler may replace a move: it sets cancel and puts the active cell elsewhere itself. The grid
// must then keep the handler's cell and not carry out the move first asked for.
TEST_F(GridViewTest, ALeaveCellHandlerSkipsLockedCells) {
    spd.setCellLock(3, 2, true);
    spd.setCellLock(4, 2, true);
    QList<QList<int>> leaves;
    QObject::connect(&grid(), &GridModel::LeaveCell, [&](int c, int r, int nc, int nr, bool& cancel) {
        leaves.append({c, r, nc, nr});
        int col = nc;
        // Walks right from the requested cell. For 3 the locked columns 3 and 4 are passed and 5
        // is taken. The bound makes the search stop at the last column, whether or not that one is
        // locked.
        while (col < grid().MaxCols() && grid().cellLock(col, nr))
            ++col;
        if (col != nc) {
            cancel = true;
            // Setting the cell from inside the handler raises no further LeaveCell, or the handler
            // would run again for its own move. The two entries in leaves at the end show this.
            grid().setActiveCell(col, nr);
        }
    });
    focusOn(2, 2);
    key(Qt::Key_Right);
    EXPECT_EQ(grid().activeCol(), 5);
    // The view has to end up on column 5 as well, not on the column the key pointed at.
    EXPECT_EQ(view.pane(GridView::Pane::Main)->currentIndex(), grid().index(1, 4));
    click(4, 2);  // a click on a locked cell is led past it as well
    EXPECT_EQ(grid().activeCol(), 5);
    EXPECT_EQ(leaves, (QList<QList<int>>{{2, 2, 3, 2}, {5, 2, 4, 2}}));
}

// Changes made through spd are silent for a check box, a list and a number alike, and so are moves
// of the active cell. Only what the user does, or setData, is reported.
TEST_F(GridViewTest, ValuesSetByCodeRaiseNoEvents) {
    spd.SetupCellTypeCheck(1, -1, true);
    spd.SetupCellTypeComboBox(2, -1, false);
    spd.setCellCboData(2, -1, QStringLiteral("A\tB"));
    spd.SetupCellTypeFloat(3, -1, 1, QStringLiteral("999"), QStringLiteral("0"), 0, false, false);
    focusOn(3, 1);
    for (int r = 1; r <= 10; ++r) {
        spd.setCellValue(1, r, r % 2 == 0);
        spd.setCellValue(2, r, QStringLiteral("B"));
        spd.setCellValue(3, r, r);
        spd.MoveActiveCell(3, r);
    }
    // Gives anything queued by the loop its chance to fire before the lists are checked for being
    // empty.
    QApplication::processEvents();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(view.pane(GridView::Pane::Main)->currentIndex(), grid().index(9, 2));
}

TEST_F(GridViewTest, FrozenRowsAndColumnsStayInPlaceWhileTheRestScrolls) {
    // Row 0 is the header row, so this text comes back from headerData for section 0 further down.
    spd.setCellText(1, 0, QStringLiteral("記号"));
    grid().setRowsFrozen(2);
    grid().setColsFrozen(1);
    spd.setColWidth(-1, 10);
    spd.setCellHidden(7, -4, true);
    // Column 3, row 5, two columns by two rows. QTableView asks for the row first, so the same
    // span is read as columnSpan(4, 2).
    grid().addCellSpan(3, 5, 2, 2);
    QApplication::processEvents();

    // The pane follows from which side is frozen. With 2 rows and 1 column frozen, (1, 1) is
    // frozen both ways, (5, 2) only by its row and (1, 50) only by its column.
    EXPECT_EQ(view.paneOf(1, 1), GridView::Pane::Corner);
    EXPECT_EQ(view.paneOf(5, 2), GridView::Pane::Top);
    EXPECT_EQ(view.paneOf(1, 50), GridView::Pane::Left);
    QTableView* main = view.pane(GridView::Pane::Main);
    // The main pane hides the frozen rows and columns, which the other panes show; otherwise they
    // would appear twice.
    EXPECT_TRUE(main->isRowHidden(0));
    EXPECT_TRUE(main->isColumnHidden(0));
    EXPECT_TRUE(main->isColumnHidden(6));
    EXPECT_EQ(main->columnSpan(4, 2), 2);
    EXPECT_EQ(view.pane(GridView::Pane::Corner)->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("記号"));

    // Taken before scrolling, one cell for each pane and one in the header, to be compared with
    // the places after it.
    const QRect corner = view.cellRect(1, 1);
    const QRect top = view.cellRect(12, 1);
    const QRect left = view.cellRect(1, 70);
    const QRect body = view.cellRect(12, 70);
    const QRect header = view.cellRect(12, 0);
    grid().setTopRow(60);
    grid().setLeftCol(10);
    QApplication::processEvents();
    const int dy = main->verticalScrollBar()->value();
    const int dx = main->horizontalScrollBar()->value();
    // Had nothing scrolled, the comparisons below would hold by themselves, so both offsets must
    // be above zero.
    ASSERT_GT(dy, 0);
    ASSERT_GT(dx, 0);
    EXPECT_EQ(grid().topRow(), 60);
    EXPECT_EQ(grid().leftCol(), 10);
    // The corner stays put, the top pane and the header follow only the sideways scroll, the left
    // pane only the downward one, and the main pane both. The scroll values serve as pixel offsets
    // here; values counted in rows would not fit.
    EXPECT_EQ(view.cellRect(1, 1), corner);
    EXPECT_EQ(view.cellRect(12, 1), top.translated(-dx, 0));
    EXPECT_EQ(view.cellRect(12, 0), header.translated(-dx, 0));
    EXPECT_EQ(view.cellRect(1, 70), left.translated(0, -dy));
    EXPECT_EQ(view.cellRect(12, 70), body.translated(-dx, -dy));
    EXPECT_EQ(view.verticalBar()->value(), dy);

    // Moving to a cell out of sight scrolls it into sight; frozen cells need no scrolling.
    spd.MoveActiveCell(20, 100);
    QApplication::processEvents();
    EXPECT_TRUE(main->viewport()->rect().contains(main->visualRect(grid().index(99, 19))));
    // Taken at the far end, so any scrolling caused by the move to the frozen cell (1, 1) would
    // show as a difference.
    const int bottom = main->verticalScrollBar()->value();
    spd.MoveActiveCell(1, 1);
    EXPECT_EQ(main->verticalScrollBar()->value(), bottom);
}

TEST_F(GridViewTest, ResizingAColumnHeaderRaisesColWidthChange) {
    QList<QList<int>> widths;
    QObject::connect(&grid(), &GridModel::ColWidthChange, [&](int a, int b) { widths.append({a, b}); });
    QHeaderView* header = view.pane(GridView::Pane::Top)->horizontalHeader();
    // The last pixel of section 1, which is column 2, where the header lets the user grab the
    // border. A section starting at 70 and 70 wide gives 139.
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    // The whole drag raises one signal, with the first and last column concerned, here both 2.
    EXPECT_EQ(widths, (QList<QList<int>>{{2, 2}}));
    EXPECT_GT(spd.ColWidth(2), 8);
    // The drag took place in the Top pane's header; the main pane must take the new width over, or
    // headers and cells would no longer line up.
    EXPECT_EQ(view.pane(GridView::Pane::Main)->columnWidth(1), header->sectionSize(1));
}

TEST_F(GridViewTest, RightClicksFocusAndRedraw) {
    QList<QList<int>> rights;
    int gained = 0, lost = 0;
    QObject::connect(&grid(), &GridModel::RightClick, [&](int type, int c, int r, int, int) {
        rights.append({type, c, r});
    });
    QObject::connect(&grid(), &GridModel::GotFocus, [&] { ++gained; });
    QObject::connect(&grid(), &GridModel::LostFocus, [&] { ++lost; });
    click(4, 6, Qt::RightButton);
    EXPECT_EQ(rights, (QList<QList<int>>{{1, 4, 6}}));
    EXPECT_EQ(grid().activeRow(), 1);  // a right click leaves the active cell

    // The grid on a form beside another field.
    {
        FormWithField form(view);
        ASSERT_TRUE(form.active());
        form.field->setFocus();
        // Showing the form and moving the focus to the field can raise focus signals too, so
        // counting starts only here.
        gained = lost = 0;
        view.focusGrid();
        EXPECT_EQ(gained, 1);
        // focusOn calls focusGrid again while the grid already has the focus, and that must not
        // count as gaining it anew.
        focusOn(3, 3);  // moving within the grid is no focus change
        EXPECT_EQ(gained, 1);
        form.field->setFocus();
        EXPECT_EQ(lost, 1);
    }

    grid().setRedraw(false);
    QApplication::processEvents();  // the screen gets a chance to repaint: it must not
    EXPECT_FALSE(view.updatesEnabled());
    // With redraw off the new width is held back: the pane still has the old one on the next line,
    // and takes 20 once redraw is on again.
    spd.setColWidth(3, 20);
    EXPECT_NE(view.pane(GridView::Pane::Main)->columnWidth(2), view.colPixels(20));
    grid().setRedraw(true);
    EXPECT_TRUE(view.updatesEnabled());
    EXPECT_EQ(view.pane(GridView::Pane::Main)->columnWidth(2), view.colPixels(20));
}

// ---- How cells show ----------------------------------------------------------------------------

struct FitCase {
    // Picks the kind of cell: 2 holds a number, 3 right-aligned text and 4 left-aligned text.
    int col;
    int spare;  // cell width less the text's width, in pixels
    bool whole;
    // Not simply the opposite of whole: left-aligned text that does not fit has both false, as its
    // full text is still drawn and then cut by the cell.
    bool hashes;
};

TEST_F(GridViewTest, ANumberTooWideForItsCellShowsWholeOrAsHashesNeverCut) {
    spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("99999999999"), QStringLiteral("-99999999999"), 1, false, true);
    spd.SetupCellTypeEdit(3, -1, 1, 0, 0, 1, false);  // right-aligned text
    spd.SetupCellTypeEdit(4, -1, 0, 0, 0, 1, false);  // left-aligned text
    grid().setCellNumber(2, 1, -8318450.6);
    grid().setCellText(3, 1, QStringLiteral("右寄せの備考"));
    grid().setCellText(4, 1, QStringLiteral("左寄せの備考"));
    auto* delegate = qobject_cast<GridDelegate*>(paneOf(2, 1)->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    // Cell widths are derived from the measured text, so the cases hold for whatever font the
    // platform supplies.
    const QFontMetrics metrics(paneOf(2, 1)->font());
    const FitCase cases[] = {
        {2, 12, true, false},                         // within the margins
        {2, 3, true, false},                          // over the margins
        {2, -1, false, true},                         // nowhere: "#"s, never the digits that fit
        {2, -40, false, true}, {3, -1, false, true},  // right-aligned text likewise
        {4, -1, false, false},                        // left-aligned text is cut at the edge
    };
    for (const FitCase& c : cases) {
        const QModelIndex index = grid().index(0, c.col - 1);
        const QString text = grid().displayText(c.col, 1);
        // A text 70 pixels wide with a spare of -40 gets a cell 30 wide; with 3 it gets 73, enough
        // for the text but not for its usual margins.
        const QRect cell(0, 0, metrics.horizontalAdvance(text) + c.spare, 20);
        bool whole = false;
        const QString shown = delegate->drawnText(index, cell, metrics, nullptr, &whole);
        EXPECT_EQ(whole, c.whole) << c.col << " " << c.spare;
        if (c.hashes) {
            // An empty string would pass the comparison with a run of its own length, so it is
            // ruled out first. How many signs fit depends on the font and is left open.
            EXPECT_FALSE(shown.isEmpty());
            EXPECT_EQ(shown, QString(shown.size(), QLatin1Char('#'))) << c.col << " " << c.spare;
        } else {
            EXPECT_EQ(shown, text) << c.col << " " << c.spare;
        }
    }

    // On the screen: a narrow column shows "#"s and gives the whole figure in the tool tip.
    spd.setColWidth(2, 5);
    QApplication::processEvents();
    QTableView* pane = paneOf(2, 1);
    const QRect rect = pane->visualRect(grid().index(0, 1));
    EXPECT_EQ(delegate->drawnText(grid().index(0, 1), rect, metrics).count(QLatin1Char('#')),
              delegate->drawnText(grid().index(0, 1), rect, metrics).size());
    // Sent straight to the viewport, as Qt would do after the mouse had rested there, so the test
    // need not wait.
    QHelpEvent help(QEvent::ToolTip, rect.center(), pane->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(pane->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("-8,318,450.6"));
    // The tool tip is shared by the whole application and would otherwise stay up into the next
    // test.
    QToolTip::hideText();
}

// ---- Refusals -----------------------------------------------------------------------------------

TEST_F(GridViewTest, ARefusedEntryKeepsItsEditorWhateverTriesToEndIt) {
    spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("100"), QStringLiteral("0"), 1, false, true);
    int leaves = 0;
    QObject::connect(&grid(), &GridModel::LeaveCell, [&](int, int, int, int, bool&) { ++leaves; });
    // The ways an entry can end within the grid. Right and Down belong here because an editor
    // opened by typing leaves the arrows to the grid; one opened with F2 keeps them.
    const std::pair<const char*, std::function<void()>> ends[] = {
        {"Enter", [this] { key(Qt::Key_Return); }},
        {"Tab", [this] { key(Qt::Key_Tab); }},
        {"Right", [this] { key(Qt::Key_Right); }},
        {"Down", [this] { key(Qt::Key_Down); }},
        {"click", [this] { click(3, 4); }},
        {"header",
         [this] {
             // Section 5 is column 6, so a header click that went through would move the active
             // cell away from (2, 3).
             QHeaderView* header = view.pane(GridView::Pane::Top)->horizontalHeader();
             QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                               QPoint(header->sectionViewportPosition(5) + 10, header->height() / 2));
         }},
    };
    grid().setEditEnterAction(2);
    for (const auto& [name, end] : ends) {
        spd.setCellValue(2, 3, 7);
        focusOn(2, 3);
        leaves = 0;
        type(QStringLiteral("1500"));
        end();
        QLineEdit* editor = openLineEditor();
        ASSERT_NE(editor, nullptr) << name;
        EXPECT_EQ(editor->text(), QStringLiteral("1500")) << name;
        EXPECT_EQ(active(), QPoint(2, 3)) << name;
        EXPECT_EQ(spd.CellValue(2, 3).toString(), QStringLiteral("7.0")) << name;
        EXPECT_EQ(leaves, 0) << name;
        ASSERT_TRUE(refusalShown()) << name;
        // The limits are written with the cell's own decimals: 0 and 100 appear as 0.0 and 100.0.
        EXPECT_EQ(refusal()->text(), QStringLiteral("0.0～100.0の範囲で入力してください。")) << name;
        EXPECT_EQ(editor->selectedText(), QStringLiteral("1500")) << name << ": selected, for the correction";
        type(QStringLiteral("1"));
        EXPECT_EQ(editor->text(), QStringLiteral("1")) << name << ": the correction replaces it";
        key(Qt::Key_Escape);  // gives the old value back
        EXPECT_EQ(openLineEditor(), nullptr) << name;
        EXPECT_FALSE(refusalShown()) << name;
        EXPECT_EQ(spd.CellValue(2, 3).toString(), QStringLiteral("7.0")) << name;
    }
    // Neither the refusals and Escapes nor the values set by code in each round raised Change.
    EXPECT_TRUE(changes.isEmpty());

    // The focus going to another field of the form leaves the entry open, and says why.
    FormWithField form(view);
    ASSERT_TRUE(form.active());
    focusOn(2, 3);
    type(QStringLiteral("150"));
    QLineEdit* editor = openLineEditor();
    ASSERT_NE(editor, nullptr);
    // Unlike a key or a click in the grid, this does move the focus away, so the editor has to
    // stay open without it.
    form.field->setFocus();
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("150"));
    EXPECT_TRUE(refusalShown());
    EXPECT_EQ(spd.CellValue(2, 3).toString(), QStringLiteral("7.0"));
    editor->setFocus();
    // setText replaces the refused 150 as a whole. 15 lies within the limits, so the next loss of
    // focus commits it and raises the only Change of this test.
    editor->setText(QStringLiteral("15"));
    form.field->setFocus();  // a text the cell takes is committed on the way out
    EXPECT_EQ(spd.CellValue(2, 3).toString(), QStringLiteral("15.0"));
    EXPECT_EQ(changes, (QList<QList<int>>{{2, 3}}));
}

// ---- Typing, edits and lists --------------------------------------------------------------------

TEST_F(GridViewTest, F2AndADoubleClickEditTheTextWhereTypingReplacesIt) {
    const std::pair<const char*, std::function<void()>> opens[] = {
        {"F2", [this] { key(Qt::Key_F2); }},
        {"double click", [this] { QTest::mouseDClick(paneOf(3, 2)->viewport(), Qt::LeftButton, {}, centreOf(3, 2)); }},
    };
    for (const auto& [name, open] : opens) {
        // Restores the text for each way of opening, since the round before has changed it.
        spd.setCellValue(3, 2, QStringLiteral("幅員"));
        focusOn(3, 2);
        open();
        ASSERT_NE(openLineEditor(), nullptr) << name;
        type(QStringLiteral("6"));  // appends
        key(Qt::Key_Left);          // the arrows move the caret
        type(QStringLiteral("X"));
        // Up takes the caret to the start of the text instead of moving to another row. The text
        // grows from 幅員6 to 幅員X6 to Y幅員X6.
        key(Qt::Key_Up);
        type(QStringLiteral("Y"));
        ASSERT_NE(openLineEditor(), nullptr) << name;
        EXPECT_EQ(active(), QPoint(3, 2)) << name;
        key(Qt::Key_Return);
        EXPECT_EQ(spd.CellValue(3, 2).toString(), QStringLiteral("Y幅員X6")) << name;
    }

    // Typing over the cell replaces its text, and an arrow ends the entry and moves on.
    focusOn(3, 2);
    type(QStringLiteral("Z"));
    key(Qt::Key_Right);
    EXPECT_EQ(spd.CellValue(3, 2).toString(), QStringLiteral("Z"));
    EXPECT_EQ(active(), QPoint(4, 2));
    // One Change for each committed entry: the two rounds of the loop and the Z.
    EXPECT_EQ(changes, (QList<QList<int>>{{3, 2}, {3, 2}, {3, 2}}));
}

TEST_F(GridViewTest, FullWidthDigitsTypedIntoANumberCellAreReadAsHalfWidth) {
    spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("99999"), QStringLiteral("-99999"), 2, false, true);
    focusOn(2, 1);
    // The sign, the comma and the point are full width as well, and all are converted as they
    // arrive. The editor keeps the comma, the stored value drops it, and the display puts it back
    // and fills up to two decimals.
    typeChars(QStringLiteral("－１，２３４．５"));
    ASSERT_NE(openLineEditor(), nullptr);
    EXPECT_EQ(openLineEditor()->text(), QStringLiteral("-1,234.5"));
    key(Qt::Key_Return);
    EXPECT_EQ(spd.CellValue(2, 1).toString(), QStringLiteral("-1234.50"));
    EXPECT_EQ(grid().displayText(2, 1), QStringLiteral("-1,234.50"));

    // As an input method hands over what it composed.
    focusOn(2, 2);
    // The text still being composed comes first and goes to the grid itself, as no editor is open
    // yet.
    QInputMethodEvent composing(QStringLiteral("３４"), {});
    QApplication::sendEvent(QApplication::focusWidget(), &composing);
    // Its composing text is empty, so the commit takes the place of what was being composed. The
    // result must be 34, not 3434.
    QInputMethodEvent committed;
    committed.setCommitString(QStringLiteral("３４"));
    QApplication::sendEvent(QApplication::focusWidget(), &committed);
    key(Qt::Key_Return);
    EXPECT_EQ(spd.CellValue(2, 2).toString(), QStringLiteral("34.00"));
}

TEST_F(GridViewTest, AltDownAndF4OpenAClosedCombosList) {
    spd.SetupCellTypeComboBox(4, -1, false);
    spd.setCellCboData(4, -1, QStringLiteral("普通\t優る\t劣る"));
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_F4, Qt::NoModifier},
                                                              {Qt::Key_Down, Qt::AltModifier}};
    for (const auto& [k, mods] : keys) {
        focusOn(4, 2);
        key(k, mods);
        QApplication::processEvents();
        auto* combo = paneOf(4, 2)->viewport()->findChild<QComboBox*>();
        ASSERT_NE(combo, nullptr) << k;
        EXPECT_TRUE(combo->view()->isVisible()) << k;
        // Alt+Down opens the list and must not also move down a row, as plain Down does.
        EXPECT_EQ(active(), QPoint(4, 2)) << k;
        combo->hidePopup();
        key(Qt::Key_Escape);
        // processEvents alone need not carry out a deferred delete. Were the old combo box still a
        // child of the viewport, findChild could return it in the next round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
    }
}

// ---- Clipboard and clearing ---------------------------------------------------------------------

TEST_F(GridViewTest, CtrlCCopiesTheBlockAsTheGridShowsIt) {
    spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("99999999"), QStringLiteral("0"), 0, false, true);
    spd.setCellValue(2, 1, 1234567);
    spd.setCellValue(3, 1, QStringLiteral("所在"));
    spd.setCellValue(2, 2, 0);
    // Shift+Left and Shift+Up from here give columns 2 to 3 and rows 1 to 2.
    focusOn(3, 2);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_C, Qt::ControlModifier);
    // Tabs part the cells and CR LF the rows, with none after the last. The number is copied with
    // its separators, as displayed, and the empty cell (3, 2) still has its tab before it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1,234,567\t所在\r\n0\t"));
    spd.setCellValue(3, 3, QStringLiteral("地番"));
    // The active cell stayed at (3, 2) while the block grew, so Down leads to (3, 3).
    key(Qt::Key_Down);  // no block: the active cell alone
    key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("地番"));
}

TEST_F(GridViewTest, CtrlVPastesFromTheBlocksFirstCellThroughTheChecksOfTyping) {
    spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("100"), QStringLiteral("0"), 1, false, true);
    spd.setCellLock(3, 6, true);
    spd.setCellValue(3, 6, QStringLiteral("固定"));
    spd.setCellValue(2, 6, 7);
    focusOn(2, 5);
    // Fills from (2, 5): 50 and p go into row 5, 500 and q into row 6. The 500 is above the limit
    // and q meets a locked cell; each is left out by itself and the rest still goes in.
    QGuiApplication::clipboard()->setText(QStringLiteral("50\tp\r\n500\tq\r\n"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spd.CellValue(2, 5).toString(), QStringLiteral("50.0"));
    EXPECT_EQ(spd.CellValue(3, 5).toString(), QStringLiteral("p"));
    EXPECT_EQ(spd.CellValue(2, 6).toString(), QStringLiteral("7.0"));   // out of range
    EXPECT_EQ(spd.CellValue(3, 6).toString(), QStringLiteral("固定"));  // locked
    EXPECT_EQ(changes, (QList<QList<int>>{{2, 5}, {3, 5}}));

    // At the grid's edge what lies beyond is dropped.
    changes.clear();
    focusOn(19, 100);
    // From (19, 100) the c would fall into column 21 and the d into row 101, neither of which
    // exists.
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\tc\r\nd"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spd.CellValue(19, 100).toString(), QStringLiteral("a"));
    EXPECT_EQ(spd.CellValue(20, 100).toString(), QStringLiteral("b"));
    EXPECT_EQ(changes, (QList<QList<int>>{{19, 100}, {20, 100}}));

    // A block selected upwards takes the paste at its first cell.
    focusOn(6, 11);
    key(Qt::Key_Left, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("k"));
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spd.CellValue(5, 10).toString(), QStringLiteral("k"));
    EXPECT_EQ(spd.CellValue(6, 11).toString(), QString());
}

TEST_F(GridViewTest, DeleteAndBackspaceEmptyTheUnlockedCellsOfTheBlock) {
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_Backspace}) {
        // The entries would otherwise add up over the two keys.
        changes.clear();
        for (int r = 3; r <= 4; ++r) {
            for (int c = 2; c <= 3; ++c)
                spd.setCellValue(c, r, QStringLiteral("x"));
        }
        spd.setCellLock(3, 4, true);
        focusOn(2, 3);
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::ShiftModifier);
        key(k);
        EXPECT_EQ(spd.CellValue(2, 3).toString(), QString()) << k;
        EXPECT_EQ(spd.CellValue(3, 3).toString(), QString()) << k;
        EXPECT_EQ(spd.CellValue(2, 4).toString(), QString()) << k;
        EXPECT_EQ(spd.CellValue(3, 4).toString(), QStringLiteral("x")) << k;
        // Cells are emptied row by row, left to right, and the locked (3, 4) is passed over
        // without a signal.
        EXPECT_EQ(changes, (QList<QList<int>>{{2, 3}, {3, 3}, {2, 4}})) << k;
        // Backspace on a cell clears it; it must not open an editor as a typed character does.
        EXPECT_EQ(openLineEditor(), nullptr) << k;
    }
}

// ---- Moving and selecting -----------------------------------------------------------------------

struct ExtendCase {
    const char* name;
    // Runs with (3, 3) active and no block selected.
    std::function<void()> act;
    GridBlock block;  // {} for none
};

TEST_F(GridViewTest, ShiftExtendsTheBlockFromTheActiveCellAndAPlainMoveEndsIt) {
    int leaves = 0;
    QObject::connect(&grid(), &GridModel::LeaveCell, [&](int, int, int, int, bool&) { ++leaves; });
    auto shifted = [this](std::initializer_list<Qt::Key> keys) {
        // Copies the keys, because the array behind an initializer_list is gone once the call is
        // over, while the returned function runs later.
        const std::vector<Qt::Key> list(keys);
        return [this, list] {
            for (Qt::Key k : list)
                key(k, Qt::ShiftModifier);
        };
    };
    // A block is given with its smaller column and row first, whichever way it grew: left and up
    // from (3, 3) is {2, 2, 3, 3}. Coming back to the single active cell leaves no block at all.
    const ExtendCase cases[] = {
        {"right right down", shifted({Qt::Key_Right, Qt::Key_Right, Qt::Key_Down}), {3, 3, 5, 4}},
        {"left up", shifted({Qt::Key_Left, Qt::Key_Up}), {2, 2, 3, 3}},
        {"there and back", shifted({Qt::Key_Right, Qt::Key_Left}), {}},
        {"click", [this] { shiftClick(6, 7); }, {3, 3, 6, 7}},
        {"end", shifted({Qt::Key_End}), {3, 3, 20, 3}},
        {"home", shifted({Qt::Key_Home}), {1, 3, 3, 3}},
    };
    for (const ExtendCase& c : cases) {
        focusOn(3, 3);
        // Left and back again ends at (3, 3) and drops the block of the case before. These plain
        // moves raise LeaveCell, so the count is reset after them.
        key(Qt::Key_Left);
        key(Qt::Key_Right);  // a plain move: no block
        ASSERT_FALSE(grid().hasSelection()) << c.name;
        leaves = 0;
        c.act();
        EXPECT_EQ(block(), c.block) << c.name;
        EXPECT_EQ(active(), QPoint(3, 3)) << c.name;  // the active cell stays the anchor
        EXPECT_EQ(leaves, 0) << c.name;
    }

    // Shift+Page Down reaches a page further down from the active cell, even where code moved
    // it away from a block; a plain move or click then ends the block.
    spd.MoveActiveCell(3, 5);
    key(Qt::Key_PageDown, Qt::ShiftModifier);
    const GridBlock paged = block();
    EXPECT_EQ(paged.col1, 3);
    EXPECT_EQ(paged.col2, 3);
    EXPECT_EQ(paged.row1, 5);
    // The length of a page depends on the window and the row heights, so only a lower bound is
    // checked.
    EXPECT_GT(paged.row2, 12);
    // Moves on from the active cell (3, 5), not from the far end of the block.
    key(Qt::Key_Down);
    EXPECT_FALSE(grid().hasSelection());
    EXPECT_EQ(active(), QPoint(3, 6));
    key(Qt::Key_Right, Qt::ShiftModifier);
    click(8, 8);
    EXPECT_FALSE(grid().hasSelection());
}

TEST_F(GridViewTest, WithRowsSelectedWholeTheBlockIsTheActiveCellsRow) {
    // In this mode the block always spans all 20 columns and follows the active cell, whether a
    // click, a key or code moves it. Shift does not extend it.
    grid().setSelectWholeRows(true);
    click(3, 5);
    EXPECT_EQ(block(), (GridBlock{1, 5, 20, 5}));
    key(Qt::Key_Down);
    EXPECT_EQ(block(), (GridBlock{1, 6, 20, 6}));
    key(Qt::Key_Down, Qt::ShiftModifier);  // one row at a time
    EXPECT_EQ(block(), (GridBlock{1, 7, 20, 7}));
    spd.MoveActiveCell(2, 9);
    EXPECT_EQ(block(), (GridBlock{1, 9, 20, 9}));
    spd.setCellValue(2, 9, QStringLiteral("x"));
    spd.setCellValue(3, 9, QStringLiteral("y"));
    key(Qt::Key_Delete);  // the active cell, not the row
    EXPECT_EQ(spd.CellValue(2, 9).toString(), QString());
    EXPECT_EQ(spd.CellValue(3, 9).toString(), QStringLiteral("y"));
}

struct DragCase {
    const char* name;
    // The column whose cells are of this kind; the drag runs from row 8 here to row 10 of the next
    // column.
    int col;
};

TEST_F(GridViewTest, ADragSelectsFromThePressedCellWhateverItsKind) {
    spd.SetupCellTypeCheck(4, -1, true);
    spd.SetupCellTypeButton(5, -1, true, QStringLiteral("複写"));
    spd.SetupCellTypeLabel(7, -1, QStringLiteral("見出し"), false, 0, 2);
    const DragCase cases[] = {{"check", 4}, {"button", 5}, {"text", 6}, {"static", 7}};
    for (const DragCase& c : cases) {
        // An old block whose corner a stale anchor would drag from.
        focusOn(2, 2);
        key(Qt::Key_Right, Qt::ShiftModifier);
        key(Qt::Key_Down, Qt::ShiftModifier);
        QWidget* viewport = paneOf(c.col, 8)->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, centreOf(c.col, 8));
        // Press, move and release are sent one by one so that the release lands in another cell.
        // For the check box this gives the block {4, 8, 5, 10}.
        QTest::mouseMove(viewport, centreOf(c.col + 1, 10));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, centreOf(c.col + 1, 10));
        EXPECT_EQ(block(), (GridBlock{c.col, 8, c.col + 1, 10})) << c.name;
        EXPECT_EQ(active(), QPoint(c.col, 8)) << c.name;
    }
    // The check box in (4, 8) did toggle, although the release came elsewhere.
    EXPECT_EQ(clicks, (QList<QList<int>>{{4, 8, 1}}));  // the button saw no release on itself
}

struct JumpCase {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
    QPoint to;
};

TEST_F(GridViewTest, HomeAndEndGoToTheFirstAndLastShownCells) {
    grid().setRowsFrozen(2);
    grid().setColsFrozen(1);
    // Row -4 hides a column as a whole and column -4 a row. Column 20 and row 100 put the last
    // shown cell at (19, 99). With column 1 frozen and 2 hidden, the first shown cell beside the
    // frozen ones is in column 3.
    spd.setCellHidden(20, -4, true);
    spd.setCellHidden(-4, 100, true);
    spd.setCellHidden(2, -4, true);
    const JumpCase cases[] = {
        {Qt::Key_Home, Qt::ControlModifier, {3, 3}},  // below and beside the frozen ones
        {Qt::Key_End, Qt::ControlModifier, {19, 99}},
        {Qt::Key_Home, Qt::NoModifier, {1, 50}},
        {Qt::Key_End, Qt::NoModifier, {19, 50}},
    };
    for (const JumpCase& c : cases) {
        // Home alone goes to column 1 although it is frozen; only with Ctrl are the frozen rows
        // and columns left out.
        focusOn(10, 50);
        key(c.key, c.mods);
        EXPECT_EQ(active(), c.to) << c.key << " " << c.mods;
    }
}

struct SpanMoveCase {
    QPoint from;
    Qt::Key key;
    QPoint through;  // the span's first cell
    QPoint to;
};

// Inside a merged cell the active cell is its first one, so the column or row the user came along
// has to be remembered apart from it. Down from (4, 4) gives (2, 5), and the next Down comes out
// at (4, 7), not at (2, 7).
TEST_F(GridViewTest, AMoveThroughAMergedCellKeepsItsColumnOrRow) {
    grid().addCellSpan(2, 5, 3, 2);  // columns 2-4, rows 5-6
    const SpanMoveCase cases[] = {
        {{4, 4}, Qt::Key_Down, {2, 5}, {4, 7}}, {{4, 7}, Qt::Key_Up, {2, 5}, {4, 4}},
        {{3, 4}, Qt::Key_Down, {2, 5}, {3, 7}}, {{1, 6}, Qt::Key_Right, {2, 5}, {5, 6}},
        {{5, 6}, Qt::Key_Left, {2, 5}, {1, 6}},
    };
    for (const SpanMoveCase& c : cases) {
        focusOn(c.from.x(), c.from.y());
        key(c.key);
        EXPECT_EQ(active(), c.through) << c.key;
        key(c.key);
        EXPECT_EQ(active(), c.to) << c.key;
    }
}

// ---- Scrolling ----------------------------------------------------------------------------------

TEST_F(GridViewTest, TheFirstRowAndColumnBesideTheFrozenOnesAlwaysShowWhole) {
    grid().setRowsFrozen(2);
    grid().setColsFrozen(1);
    // One row of another height, so that a row's position cannot be had by multiplying.
    spd.setRowHeight(7, 25);
    spd.setColWidth(-1, 11);
    view.resize(617, 343);  // a page of no whole number of rows or columns
    QApplication::processEvents();
    QTableView* main = view.pane(GridView::Pane::Main);
    // The first scrolled row and column must begin exactly at the edge of the main pane: a
    // position below 0 would mean they are partly hidden.
    auto topWhole = [&] {
        return main->verticalHeader()->sectionViewportPosition(grid().topRow() - 1) == 0 &&
               main->horizontalHeader()->sectionViewportPosition(grid().leftCol() - 1) == 0;
    };
    auto activeShown = [&] {
        return main->viewport()->rect().contains(
            main->visualRect(grid().index(grid().activeRow() - 1, grid().activeCol() - 1)));
    };
    focusOn(3, 3);
    // Every fourth step goes right and the others down: 30 down and 10 right, from (3, 3) to (13,
    // 33), checked after each step.
    for (int i = 0; i < 40; ++i) {
        key(i % 4 == 3 ? Qt::Key_Right : Qt::Key_Down);
        ASSERT_TRUE(topWhole()) << i;
        ASSERT_TRUE(activeShown()) << i;
    }
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_TRUE(topWhole());
    EXPECT_TRUE(activeShown());
    // The end of the scroll range has to fall on the start of a row too, so that the last row
    // shows whole while the top one is not cut.
    EXPECT_EQ(main->verticalScrollBar()->value(), main->verticalScrollBar()->maximum());

    // The wheel and the scroll bar too.
    for (int delta : {-120, -120, 120}) {
        QWheelEvent wheel(QPointF(20, 20), main->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(main->viewport(), &wheel);
        EXPECT_TRUE(topWhole()) << delta;
    }
    // An offset that need not be the start of a row, so the view has to settle on one by itself.
    view.verticalBar()->setValue(view.verticalBar()->value() / 2 + 5);
    EXPECT_TRUE(topWhole());

    // Page Down turns the view a page and takes the active cell as far, where it showed before.
    focusOn(5, 20);
    const int row = grid().activeRow();
    const int top = grid().topRow();
    const int y = main->visualRect(grid().index(row - 1, 4)).top();
    key(Qt::Key_PageDown);
    // The page is measured by how far the active cell went. If it went from row 20 to 30, the top
    // row must have moved on by 10 as well, and the cell keeps its height on the screen.
    const int page = grid().activeRow() - row;
    EXPECT_GT(page, 5);
    EXPECT_EQ(grid().topRow(), top + page);
    EXPECT_EQ(main->visualRect(grid().index(grid().activeRow() - 1, 4)).top(), y);
    EXPECT_TRUE(topWhole());
    key(Qt::Key_PageUp);
    EXPECT_EQ(grid().activeRow(), row);
}

// ---- Headers ------------------------------------------------------------------------------------

TEST_F(GridViewTest, TheActiveCellsHeadersLightAndAHeaderClickSelectsItsColumnOrRow) {
    focusOn(4, 6);
    EXPECT_TRUE(view.headerLit(Qt::Horizontal, 4));
    EXPECT_TRUE(view.headerLit(Qt::Vertical, 6));
    EXPECT_FALSE(view.headerLit(Qt::Horizontal, 5));

    QHeaderView* columns = view.pane(GridView::Pane::Top)->horizontalHeader();
    // Section 6 is column 7. The click selects all 100 rows of it and makes its first cell active.
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, {},
                      QPoint(columns->sectionViewportPosition(6) + 10, columns->height() / 2));
    EXPECT_EQ(block(), (GridBlock{7, 1, 7, 100}));
    EXPECT_EQ(active(), QPoint(7, 1));
    // Section 8 is column 9. With Shift the block grows from the column clicked before, to 7
    // through 9.
    QTest::mouseClick(columns->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      QPoint(columns->sectionViewportPosition(8) + 10, columns->height() / 2));
    EXPECT_EQ(block(), (GridBlock{7, 1, 9, 100}));
    // Column 8 was neither clicked nor holds the active cell; its header lights because the block
    // covers it.
    EXPECT_TRUE(view.headerLit(Qt::Horizontal, 8));

    // Row headers belong to the Left pane, as the column headers belong to the Top pane. Section 4
    // is row 5.
    QHeaderView* rows = view.pane(GridView::Pane::Left)->verticalHeader();
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      QPoint(rows->width() / 2, rows->sectionViewportPosition(4) + 5));
    EXPECT_EQ(block(), (GridBlock{1, 5, 20, 5}));
    EXPECT_EQ(active(), QPoint(1, 5));
}

}  // namespace
