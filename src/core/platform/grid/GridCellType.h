#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace pel {

// The kinds of cell a grid knows, numbered with the codes the program's screens set and read.
enum class GridCellKind : quint8 {
    Date = 0,
    Edit = 1,
    Float = 2,
    Static = 5,
    Button = 7,
    Combo = 8,
    Check = 10,
};

// Horizontal alignment codes.
enum GridAlign : int { GridAlignLeft = 0, GridAlignRight = 1, GridAlignCenter = 2 };
// Vertical alignment codes of static-text cells.
enum GridVAlign : int { GridVAlignTop = 0, GridVAlignBottom = 1, GridVAlignCenter = 2 };
// Edit-cell character sets: digits only, or any text (every other code).
constexpr int kGridCharSetDigits = 3;
// Edit-cell character case: 0 lower, 1 as typed, 2 upper.
enum GridCharCase : int { GridCaseLower = 0, GridCaseAsTyped = 1, GridCaseUpper = 2 };

// What a cell is and how it takes input. Cells share one description per distinct set of
// settings (the grid keeps a table of them), so a column of two thousand number cells costs one.
struct GridCellType {
    GridCellKind kind = GridCellKind::Edit;

    // Edit: at most maxLength characters (0: no limit), character set and case, several lines.
    int maxLength = 0;
    int charSet = 0;
    int charCase = GridCaseAsTyped;
    bool multiLine = false;

    // Float: the range as texts (an empty text leaves that side open), decimals, a currency
    // sign in front and thousands separators.
    QString maxText;
    QString minText;
    // Float: the range the user may type, where it lies within the range (an empty text: that
    // side of the range). A number outside it set by code is kept as it stands: a figure stored
    // before shows as it is, while the user cannot type another such.
    QString typedMinText;
    QString typedMaxText;
    int decimals = 0;
    bool money = false;
    bool separator = false;

    // Static text: wrapping and vertical alignment.
    bool wordWrap = false;
    int vAlign = GridVAlignCenter;

    // Check box and button: centred; button caption.
    bool centered = false;
    QString caption;

    // Combo box: the entries, and whether a text outside them may be typed.
    QStringList items;
    bool editable = false;

    // Date: four-digit years, order code (1 day-month-year, 2 month-day-year, any other
    // year-month-day), separator, and the range as "YYYYMMDD" texts.
    bool century = true;
    int dateFormat = 3;
    QChar dateSeparator = QLatin1Char('/');
    QString dateMin;
    QString dateMax;

    bool operator==(const GridCellType&) const = default;
};

size_t qHash(const GridCellType& type, size_t seed = 0);

// Border edges of a cell, each with its own line style (0 none).
enum GridBorderEdge : int { GridEdgeLeft = 0, GridEdgeRight = 1, GridEdgeTop = 2, GridEdgeBottom = 3 };
// Border type bits as the screens give them.
enum GridBorderType : int {
    GridBorderLeft = 1,
    GridBorderRight = 2,
    GridBorderTop = 4,
    GridBorderBottom = 8,
    GridBorderOutline = 16,
};
// Line styles: 0 none, 1 solid, 2 dash, 3 dot, 4 dash-dot, 5 dash-dot-dot; others are drawn solid.
enum GridBorderStyle : int {
    GridLineNone = 0,
    GridLineSolid = 1,
    GridLineDash = 2,
    GridLineDot = 3,
    GridLineDashDot = 4,
    GridLineDashDotDot = 5,
};

struct GridBorder {
    quint16 edges = 0;  // four bits of line style per edge, in GridBorderEdge order
    quint32 color = 0;

    int style(GridBorderEdge edge) const { return (edges >> (4 * int(edge))) & 0xF; }
    void setStyle(GridBorderEdge edge, int lineStyle) {
        const int shift = 4 * int(edge);
        edges = quint16((edges & ~(0xF << shift)) | ((lineStyle & 0xF) << shift));
    }
    bool operator==(const GridBorder&) const = default;
};

}  // namespace pel
