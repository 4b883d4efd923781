#pragma once

#include "core/platform/grid/GridDisplay.h"
#include "core/platform/grid/GridModel.h"
#include "gui/platform/TypedEntry.h"

#include <QFrame>
#include <QPointer>
#include <array>

class QHeaderView;
class QLabel;
class QScrollBar;
class QTableView;

namespace pel {

class GridDelegate;
class GridPane;

// The spreadsheet grid on a screen: it owns a GridModel (`grid()`, what ClaSpread attaches to)
// and shows it, turning what the user does into the grid's events (Change, ButtonClicked,
// LeaveCell, ColWidthChange, RightClick, MouseDown, GotFocus, LostFocus — signals of the model).
//
// The grid is drawn in four panes so that frozen rows and columns stay in place: the corner
// (frozen rows x frozen columns, with both headers), the top (frozen rows x the other columns,
// with the column headers), the left (the other rows x frozen columns, with the row headers)
// and the main pane, which scrolls. The panes share one selection; each cell shows in exactly
// one of them and is edited there. Row 0 and column 0 are the header row and column. The main
// pane scrolls by whole rows and columns: the first row and column below and beside the frozen
// ones always show whole.
//
// The user works it as a spreadsheet:
// - arrows, Tab, Enter (in the grid's direction), Home/End, Ctrl+Home (the first cell below and
//   beside the frozen ones), Ctrl+End (the last row and column), Page Up/Down (the view and the
//   active cell a page on); hidden rows and columns are passed over, and a move through a span
//   keeps the column (row) it came from; Tab at the end of a row, and Shift+Tab at its start,
//   go on to the widget after (before) the grid;
// - a click or a plain move makes a new active cell and ends the block; Shift with the arrows,
//   the Page keys, Home/End or a click, and dragging from the pressed cell, select a block from
//   the active cell; a click on a column or row header selects the column or row;
// - typing starts an entry over the cell, F2 or a double click an edit of its text, F4 or
//   Alt+Down opens a combo box's list, Space ticks a check box or presses a button; an entry is
//   taken as the cell is left or an act takes it (takeTyped), and stands as typed while another
//   window has the activation (a message, Alt+Tab away and back);
// - Ctrl+C copies the block (or the active cell) as tab-separated text, Ctrl+V pastes such a
//   text from the block's first cell (or the active cell) through the checks of typing, Delete
//   and Backspace empty the unlocked cells of the block (or the active cell).
// With rows selected whole, the block is the active cell's row, one row at a time; pasting and
// emptying then go to the active cell.
//
// Widths are in characters of the grid's font ('0' wide), heights in points.
class GridView : public QFrame, public GridDisplay, public TypedEntry {
    Q_OBJECT

public:
    enum class Pane { Corner = 0, Top = 1, Left = 2, Main = 3 };

    explicit GridView(QWidget* parent = nullptr);
    // Shows a grid kept by a plain class of the screen (which must outlive the view) in place of
    // one of its own.
    explicit GridView(GridModel& grid, QWidget* parent = nullptr);
    ~GridView() override;

    GridModel& grid() { return *m_grid; }
    const GridModel& grid() const { return *m_grid; }
    QTableView* pane(Pane which) const;
    // The pane that shows the cell (rows and columns from 1).
    Pane paneOf(int col, int row) const;
    QScrollBar* verticalBar() const { return m_vbar; }
    QScrollBar* horizontalBar() const { return m_hbar; }

    int colPixels(double width) const;
    double colUnits(int pixels) const;
    int rowPixels(double height) const;

    // GridDisplay
    void scrollToCell(int col, int row) override;
    void focusGrid() override;
    bool gridHasFocus() const override;
    QRect cellRect(int col, int row) const override;
    int topRow() const override;
    int leftCol() const override;
    void setTopRow(int row) override;
    void setLeftCol(int col) override;

    // What the panes, headers and the delegate hand over (not for screens).
    // Moves the active cell by dx columns or dy rows of shown cells, as the user would.
    bool navigate(int dx, int dy, bool wrap = false);
    // The move after Enter, in the grid's direction.
    void enterMove();
    void moveToCell(int col, int row);
    void cellPressed(GridPane* pane, const QModelIndex& index, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                     const QPoint& globalPos);
    void cellDragged(GridPane* pane, const QPoint& viewportPos);
    void cellReleased(const QModelIndex& index);
    void cellDoubleClicked(GridPane* pane, const QModelIndex& index, Qt::KeyboardModifiers mods,
                           const QPoint& globalPos);
    void cellKey(QKeyEvent* event, bool* handled);
    QModelIndex pressedButton() const { return m_pressedButton; }
    // Whether the header of column (row) n is lit: the active cell's, or one the block spans.
    bool headerLit(Qt::Orientation orientation, int n) const;
    // Shows beside the editor why the grid refused its text, until the text changes or the
    // editor closes.
    void showRefusal(QWidget* editor, const QString& why);
    // The cell being edited ends its edit (Change raised); False when the grid refuses its text,
    // which stays open with the reason beside it.
    bool takeTyped() override { return commitOpenEditor(); }
    bool holdsTyped() const override;
    void hideRefusal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // A cell as the user's moves see it: the active cell is the first cell of a span, but a move
    // through the span goes on in the column (row) it came from.
    struct Spot {
        int col = 0;
        int row = 0;
    };

    void buildPanes();
    void syncAll();
    void applyCols(int first, int last);
    void applyRows(int first, int last);
    void applySpans();
    void applyOptions();
    void applyGeometry();
    void syncCurrent(bool scroll);
    // An edit in progress ends (and raises Change) before the user moves on; False when the grid
    // refuses its text, which keeps it open.
    bool commitOpenEditor();
    void syncSelection();
    void repaintPanes();
    void onRowsInserted(int first, int last);
    void onRowsRemoved(int first, int last);
    void onColsInserted(int first, int last);
    void onColsRemoved(int first, int last);
    void onFocusChanged(QWidget* old, QWidget* now);
    void onRedrawChanged(bool on);
    void onHeaderResized(int logical, int oldSize, int newSize);
    void updateBars();
    bool paneHidesCol(Pane which, int col) const;
    bool paneHidesRow(Pane which, int row) const;
    QModelIndex modelIndex(int col, int row) const;
    bool nextShown(int* col, int* row, int dx, int dy, bool wrap) const;
    // Where the user's moves start from: the spot last reached while it is still in the active
    // cell, else the active cell.
    Spot activeSpot() const;
    // The far corner of the block the user is extending, the active cell when there is none.
    Spot extentSpot() const;
    // A plain move (the block ends) or, with extend, the block's far corner moving to the spot.
    void moveOrExtend(Spot to, bool extend);
    void moveToSpot(Spot to);
    void extendTo(Spot to);
    bool step(int dx, int dy, bool extend, bool wrap = false);
    // Tab (Shift+Tab) brought the keys in while the active cell is none the user sees (a hidden
    // column or row, a header, a cell gone, as after rows were added to an empty grid): they go to
    // the first shown cell that is typed into, else the first shown, as a move of the user's.
    void enteredByTab();
    void leaveByTab(bool next);
    void pageMove(int direction, bool extend);
    // Shown rows that fit whole in the main pane from its top row.
    int pageRows() const;
    int firstShownCol(int from) const;
    int firstShownRow(int from) const;
    int lastShownCol() const;
    int lastShownRow() const;
    bool beginEdit(int col, int row, bool openList);
    void openComboList();
    GridBlock blockOrActive() const;
    void copyBlock();
    void pasteBlock();
    void clearBlock();
    void selectWholeActiveRow();
    void headerPressed(QHeaderView* header, QMouseEvent* mouse);
    // The cell at a point of the view, through whichever pane shows it.
    bool cellAtPoint(const QPoint& viewPos, Spot* at) const;
    // The scroll position nearest `pos` at which a row (column) of the main pane starts: the
    // first at or after it (forward), or the last at or before it.
    int wholeScroll(Qt::Orientation orientation, int pos, bool forward) const;
    void snapScroll(Qt::Orientation orientation, int value);
    void fitScrollRange(QScrollBar* bar, Qt::Orientation orientation);

    QPointer<GridModel> m_grid;
    // One delegate a pane: an editor belongs to the pane that opened it.
    std::array<GridDelegate*, 4> m_delegates{};
    std::array<GridPane*, 4> m_panes{};
    QScrollBar* m_vbar = nullptr;
    QScrollBar* m_hbar = nullptr;
    double m_charWidth = 7;
    bool m_applying = false;
    bool m_syncingCurrent = false;
    bool m_hadFocus = false;
    bool m_redrawCheckPending = false;
    int m_resizedFirst = -1;
    int m_resizedLast = -1;
    QPersistentModelIndex m_pressedButton;
    // The spot a move reached and the active cell it belongs to.
    Spot m_spot;
    Spot m_spotCell;
    // The far corner of the block the user extends, the block it made and the active cell it
    // was made from.
    Spot m_extent;
    GridBlock m_extentBlock;
    Spot m_extentAnchor;
    bool m_dragging = false;
    bool m_fittingRange = false;
    int m_lastScroll[2] = {0, 0};
    QLabel* m_refusal = nullptr;
    QPointer<QWidget> m_refusedEditor;
};

}  // namespace pel
