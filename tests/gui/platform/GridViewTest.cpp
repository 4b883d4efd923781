#include "gui/platform/GridView.h"

#include "core/common/ClaSpread.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// A shown grid of 20 columns and 100 rows, with the events it raised.
class GridViewTest : public ::testing::Test {
protected:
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
    QTableView* paneOf(int col, int row) { return view.pane(view.paneOf(col, row)); }
    QPoint centreOf(int col, int row) { return paneOf(col, row)->visualRect(grid().index(row - 1, col - 1)).center(); }
    void click(int col, int row, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseClick(paneOf(col, row)->viewport(), button, {}, centreOf(col, row));
    }
    // Keys go where the user's would: to whatever has the focus.
    void key(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
    }
    void focusOn(int col, int row) {
        spd.MoveActiveCell(col, row);
        view.focusGrid();
        QApplication::processEvents();
    }
    QLineEdit* openLineEditor() { return qobject_cast<QLineEdit*>(QApplication::focusWidget()); }

    GridView view;
    ClaSpread spd;
    QList<QList<int>> changes;
    QList<QList<int>> clicks;
};

TEST_F(GridViewTest, TypingIntoANumberCellRefusesAValueOutOfRange) {
    spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("100"), QStringLiteral("0"), 1, false, true);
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
    EXPECT_EQ(spd.CellValue(2, 1).toString(), QStringLiteral("42.3"));
    EXPECT_EQ(changes, (QList<QList<int>>{{2, 1}}));
    EXPECT_EQ(grid().activeRow(), 2);  // and Enter went on down
    EXPECT_EQ(grid().displayText(2, 1), QStringLiteral("42.3"));
}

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
    spd.SetupCellTypeEdit(3, 1, 0, 4, 3, 1, false);
    focusOn(3, 1);
    type(QStringLiteral("12a345"));
    ASSERT_NE(openLineEditor(), nullptr);
    EXPECT_EQ(openLineEditor()->text(), QStringLiteral("1234"));
    key(Qt::Key_Tab);
    EXPECT_EQ(spd.CellValue(3, 1).toString(), QStringLiteral("1234"));
    EXPECT_EQ(grid().activeCol(), 4);
}

TEST_F(GridViewTest, ANonEditableComboTakesOnlyItsEntries) {
    spd.SetupCellTypeComboBox(4, 2, false);
    spd.setCellCboData(4, 2, QStringLiteral("普通\t優る\t劣る"));
    spd.SetupCellTypeComboBox(4, 3, true);
    spd.setCellCboData(4, 3, QStringLiteral("普通\t優る"));
    const QModelIndex fixed = grid().index(1, 3);
    EXPECT_FALSE(grid().setData(fixed, QStringLiteral("やや優る")));
    EXPECT_TRUE(grid().setData(grid().index(2, 3), QStringLiteral("やや優る")));
    EXPECT_EQ(spd.CellValue(4, 3).toString(), QStringLiteral("やや優る"));

    click(4, 2);  // a click opens the list
    auto* combo = paneOf(4, 2)->viewport()->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_FALSE(combo->isEditable());
    EXPECT_EQ(combo->count(), 3);
    combo->hidePopup();
    combo->setCurrentIndex(2);
    emit combo->activated(2);
    QApplication::processEvents();
    EXPECT_EQ(spd.CellValue(4, 2).toString(), QStringLiteral("劣る"));
    EXPECT_EQ(changes, (QList<QList<int>>{{4, 3}, {4, 2}}));
}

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
    spd.setCellHidden(20, -4, true);
    focusOn(19, 3);
    type(QStringLiteral("x"));
    key(Qt::Key_Return);
    EXPECT_EQ(spd.CellValue(19, 3).toString(), QStringLiteral("x"));
    EXPECT_EQ(grid().activeCol(), 1);
    EXPECT_EQ(grid().activeRow(), 4);
    EXPECT_EQ(paneOf(1, 4)->currentIndex(), grid().index(3, 0));
}

TEST_F(GridViewTest, ALeaveCellHandlerSkipsLockedCells) {
    spd.setCellLock(3, 2, true);
    spd.setCellLock(4, 2, true);
    QList<QList<int>> leaves;
    QObject::connect(&grid(), &GridModel::LeaveCell, [&](int c, int r, int nc, int nr, bool& cancel) {
        leaves.append({c, r, nc, nr});
        int col = nc;
        while (col < grid().MaxCols() && grid().cellLock(col, nr))
            ++col;
        if (col != nc) {
            cancel = true;
            grid().setActiveCell(col, nr);
        }
    });
    focusOn(2, 2);
    key(Qt::Key_Right);
    EXPECT_EQ(grid().activeCol(), 5);
    EXPECT_EQ(view.pane(GridView::Pane::Main)->currentIndex(), grid().index(1, 4));
    click(4, 2);  // a click on a locked cell is led past it as well
    EXPECT_EQ(grid().activeCol(), 5);
    EXPECT_EQ(leaves, (QList<QList<int>>{{2, 2, 3, 2}, {5, 2, 4, 2}}));
}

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
    QApplication::processEvents();
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_TRUE(clicks.isEmpty());
    EXPECT_EQ(view.pane(GridView::Pane::Main)->currentIndex(), grid().index(9, 2));
}

TEST_F(GridViewTest, FrozenRowsAndColumnsStayInPlaceWhileTheRestScrolls) {
    spd.setCellText(1, 0, QStringLiteral("記号"));
    grid().setRowsFrozen(2);
    grid().setColsFrozen(1);
    spd.setColWidth(-1, 10);
    spd.setCellHidden(7, -4, true);
    grid().addCellSpan(3, 5, 2, 2);
    QApplication::processEvents();

    EXPECT_EQ(view.paneOf(1, 1), GridView::Pane::Corner);
    EXPECT_EQ(view.paneOf(5, 2), GridView::Pane::Top);
    EXPECT_EQ(view.paneOf(1, 50), GridView::Pane::Left);
    QTableView* main = view.pane(GridView::Pane::Main);
    EXPECT_TRUE(main->isRowHidden(0));
    EXPECT_TRUE(main->isColumnHidden(0));
    EXPECT_TRUE(main->isColumnHidden(6));
    EXPECT_EQ(main->columnSpan(4, 2), 2);
    EXPECT_EQ(view.pane(GridView::Pane::Corner)->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("記号"));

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
    ASSERT_GT(dy, 0);
    ASSERT_GT(dx, 0);
    EXPECT_EQ(grid().topRow(), 60);
    EXPECT_EQ(grid().leftCol(), 10);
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
    const int bottom = main->verticalScrollBar()->value();
    spd.MoveActiveCell(1, 1);
    EXPECT_EQ(main->verticalScrollBar()->value(), bottom);
}

TEST_F(GridViewTest, ResizingAColumnHeaderRaisesColWidthChange) {
    QList<QList<int>> widths;
    QObject::connect(&grid(), &GridModel::ColWidthChange, [&](int a, int b) { widths.append({a, b}); });
    QHeaderView* header = view.pane(GridView::Pane::Top)->horizontalHeader();
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 40, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 40, y));
    EXPECT_EQ(widths, (QList<QList<int>>{{2, 2}}));
    EXPECT_GT(spd.ColWidth(2), 8);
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
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* field = new QLineEdit(&form);
    layout->addWidget(field);
    layout->addWidget(&view);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    field->setFocus();
    gained = lost = 0;
    view.focusGrid();
    EXPECT_EQ(gained, 1);
    focusOn(3, 3);  // moving within the grid is no focus change
    EXPECT_EQ(gained, 1);
    field->setFocus();
    EXPECT_EQ(lost, 1);
    layout->removeWidget(&view);
    view.setParent(nullptr);  // the fixture owns the grid

    grid().setRedraw(false);
    QApplication::processEvents();  // the screen gets a chance to repaint: it must not
    EXPECT_FALSE(view.updatesEnabled());
    spd.setColWidth(3, 20);
    EXPECT_NE(view.pane(GridView::Pane::Main)->columnWidth(2), view.colPixels(20));
    grid().setRedraw(true);
    EXPECT_TRUE(view.updatesEnabled());
    EXPECT_EQ(view.pane(GridView::Pane::Main)->columnWidth(2), view.colPixels(20));
}

}  // namespace
