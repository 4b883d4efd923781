#pragma once

#include "core/platform/grid/GridDisplay.h"
#include "core/platform/grid/GridModel.h"

#include <QFrame>
#include <QPointer>
#include <array>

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
// one of them and is edited there. Row 0 and column 0 are the header row and column.
//
// Widths are in characters of the grid's font ('0' wide), heights in points.
class GridView : public QFrame, public GridDisplay {
    Q_OBJECT

public:
    enum class Pane { Corner = 0, Top = 1, Left = 2, Main = 3 };

    explicit GridView(QWidget* parent = nullptr);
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

    // What the panes and the delegate hand over (not for screens).
    // Arrow keys, Tab, Home/End, Page keys: moves the active cell as the user would.
    bool navigate(int dx, int dy, bool wrap = false);
    // The move after Enter, in the grid's direction.
    void enterMove();
    void moveToCell(int col, int row);
    void cellPressed(GridPane* pane, const QModelIndex& index, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                     const QPoint& globalPos, bool* proceed);
    void cellReleased(const QModelIndex& index);
    void cellKey(QKeyEvent* event, bool* handled);
    QModelIndex pressedButton() const { return m_pressedButton; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildPanes();
    void syncAll();
    void applyCols(int first, int last);
    void applyRows(int first, int last);
    void applySpans();
    void applyOptions();
    void applyGeometry();
    void syncCurrent(bool scroll);
    // An edit in progress ends (and raises Change) before the user moves on.
    void commitOpenEditor();
    void syncSelection();
    void onUserSelection();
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

    QPointer<GridModel> m_grid;
    // One delegate a pane: an editor belongs to the pane that opened it.
    std::array<GridDelegate*, 4> m_delegates{};
    std::array<GridPane*, 4> m_panes{};
    QScrollBar* m_vbar = nullptr;
    QScrollBar* m_hbar = nullptr;
    double m_charWidth = 7;
    bool m_applying = false;
    bool m_syncingSelection = false;
    bool m_syncingCurrent = false;
    bool m_hadFocus = false;
    bool m_redrawCheckPending = false;
    int m_resizedFirst = -1;
    int m_resizedLast = -1;
    QPersistentModelIndex m_pressedButton;
};

}  // namespace pel
