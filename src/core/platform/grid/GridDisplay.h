#pragma once

#include <QRect>

namespace pel {

// What only a grid on the screen can do: scroll, take the focus, tell where a cell is drawn.
// The view implements it and registers itself with its grid; a grid without a view answers these
// calls itself and does nothing visible.
class GridDisplay {
public:
    virtual ~GridDisplay() = default;

    // Scrolls the cell into sight (frozen rows and columns need no scrolling).
    virtual void scrollToCell(int col, int row) = 0;
    virtual void focusGrid() = 0;
    virtual bool gridHasFocus() const = 0;
    // The cell's rectangle in the view's coordinates; empty when it is not drawn.
    virtual QRect cellRect(int col, int row) const = 0;
    // The first scrolling row and column in sight.
    virtual int topRow() const = 0;
    virtual int leftCol() const = 0;
    virtual void setTopRow(int row) = 0;
    virtual void setLeftCol(int col) = 0;
};

}  // namespace pel
