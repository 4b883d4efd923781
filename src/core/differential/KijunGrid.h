#pragma once

#include "core/platform/grid/GridColor.h"
#include "core/platform/grid/GridModel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace pel {

// ---- Colours of the criteria grids -----------------------------------------------------------------

// Cells the program fills or derives and locks: generated bounds, mirrored bounds, the standard
// parcel's column, criteria-driven rank cells of the differential sheet.
constexpr quint32 kKijunColor = RGB(216, 235, 254);
// The grid's own background around the cells.
constexpr quint32 kKijunGridBack = RGB(234, 234, 234);
// Rank-header rows of the parcel grids.
constexpr quint32 kKijunHeaderColor = RGB(192, 255, 255);
// Fixed captions (units, "－", item names).
constexpr quint32 kKijunCaptionColor = RGB(192, 192, 192);

// ---- What a cell is --------------------------------------------------------------------------------

enum class KijunCell : quint8 {
    Label,   // a locked caption showing its text, in kKijunCaptionColor
    Num,     // an entry of digits only (character set 3), white, unlocked: a bound the user types
    Text,    // an entry of any text (character set 6), white, unlocked: a description of a rank
    Gen1,    // a number with one decimal (−9999.9 … 9999.9), centred, no separators, in
             // kKijunColor, locked: filled by the row generators or opened for hand entry
    Gen3,    // as Gen1 with three decimals (−9999.999 … 9999.999)
    Float1,  // as Gen1 but white and unlocked: typed by the user
    Mirror,  // digits only, in kKijunColor, locked: filled from the cell it mirrors
    Text60,  // any text of up to 60 characters, one line, centred, white, unlocked
};

// One cell of a layout: where it is, what it is, the text it starts with (a label's caption), how
// many columns and rows it joins, and a colour other than its kind's when it has one.
struct KijunGridCell {
    KijunGridCell() = default;
    KijunGridCell(int c, int r, KijunCell k = KijunCell::Label, QString t = {}, int spanCols = 1, int spanRows = 1,
                  std::optional<quint32> color = std::nullopt)
        : col(c), row(r), kind(k), text(std::move(t)), cols(spanCols), rows(spanRows), back(color) {}

    int col = 0;
    int row = 0;
    KijunCell kind = KijunCell::Label;
    QString text;
    int cols = 1;
    int rows = 1;
    std::optional<quint32> back;
};

// A criteria grid once and for all: size, column headers and widths, the rows painted as rank
// headers, the cells that are more than an empty locked cell, and the rows the use hides (hidden
// rows are still loaded and saved like any other).
//
//     KijunGridLayout l;
//     l.name = "Spd_Den"; l.cols = 22; l.rows = 6;
//     l.headerRows = {1};
//     l.cells.push_back({1, 2, KijunCell::Label, "地積"});
//     l.cells.push_back({3, 2, KijunCell::Num});
//     BuildKijunGrid(grid, l);
struct KijunGridLayout {
    QString name;
    int cols = 0;
    int rows = 0;
    QStringList headers;     // column-header texts from column 1; missing ones stay empty
    QList<double> colWidths;  // from column 1 in the grid's width units; missing ones stay
    QList<int> headerRows;    // painted kKijunHeaderColor
    QList<KijunGridCell> cells;
    QList<int> hiddenRows;

    // The cell given for (col, row), or null.
    const KijunGridCell* cellAt(int col, int row) const;
};

// Lays the grid out from scratch: size, headers and widths, background kKijunGridBack, every cell
// empty, locked and without a span; then the header rows' colour, then each cell of the layout
// with its kind, text, span and colour, then the hidden rows. Entry cells are the only unlocked
// ones. Raises VbError 9 when a cell lies outside the grid.
void BuildKijunGrid(GridModel& grid, const KijunGridLayout& layout);

// Whether a cell of a built grid takes typing: unlocked and shown.
bool KijunEntryCell(const GridModel& grid, int col, int row);

// A text picture of a built grid for reviewing it against its design: one line per row,
// "r<row>[ hidden][ header]:" followed by its non-empty or non-label cells as
// " c<col>=<kind>[<span>][ '<text>'][ #<colour>]" where kind is one of label, num, text, gen1,
// gen3, float1, mirror, text60 (an unlocked cell of another type shows as "entry"), span is
// "<cols>x<rows>" and the colour is shown only where it differs from the kind's own.
QString KijunGridSnapshot(const GridModel& grid);

// ---- Keyboard movement -----------------------------------------------------------------------------

// Where the keyboard takes the cursor when it arrives at (col, row): past the last column
// (col == endCol) to firstCol of the next row, from the wrap row back to (firstCol, 1), and on to
// the right past every locked cell. A grid without any unlocked cell in its range leaves the
// cursor at (col, row).
struct KijunWrap {
    int firstCol = 1;
    int endCol = 0;
    int wrapRow = 0;
};
GridSpan KijunNextEntry(const GridModel& grid, int col, int row, const KijunWrap& wrap);

}  // namespace pel
