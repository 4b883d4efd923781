/*
 * Turns the sheets of a job into a flat list of printed pages. The constructor paginates the
 * sheets in order: each is measured into running column and row edges, given a scale from its page
 * setup, and then either placed whole as a form page or cut into runs of columns and rows, one
 * page for each pair. Widths pass from character units through pixels to points, and the edges
 * stay unscaled; the scale and origin of a page carry them onto the paper.
 */
#include "gui/reports/ReportPages.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QMarginsF>

#include <algorithm>
#include <cmath>
#include <functional>

namespace pel {

namespace {

constexpr double kPointsPerInch = 72.0;
constexpr double kPointsPerMm = 72.0 / 25.4;

// The number of rows and columns a geometry measures: the range printed and every shape's end.
void measuredExtent(const Sheet& sheet, const CellArea& range, int& rows, int& columns) {
    rows = range.row2;
    columns = range.col2;
    // Shapes may reach past the print area. Measuring as far as their anchors gives them the real
    // widths and heights there instead of the defaults.
    for (const Shape& shape : sheet.shapes) {
        rows = std::max({rows, shape.anchor.fromRow, shape.anchor.toRow});
        columns = std::max({columns, shape.anchor.fromCol, shape.anchor.toCol});
    }
}

// Builds the edges as running sums. Index 0 is unused and entry c + 1 is the right edge of column
// c, hence the two extra entries: widths of 50, hidden and 30 give 0, 50, 50, 80 from index 1 on.
SheetGeometry measure(const Workbook& book, const Sheet& sheet, int rows, int columns) {
    const CellStyle& base = book.style(0);
    const int digit = maxDigitWidth(base.fontName, base.fontSize);
    SheetGeometry g;
    g.defaultColumnWidth = columnWidthPoints(sheet.defaultColumnWidth, digit);
    g.defaultRowHeight = sheet.defaultRowHeight;
    g.colEdge.assign(size_t(columns) + 2, 0);
    for (int c = 1; c <= columns; ++c) {
        double w = 0;
        if (!sheet.hiddenColumns.contains(c)) {
            const auto it = sheet.columnWidths.constFind(c);
            w = it == sheet.columnWidths.constEnd() ? g.defaultColumnWidth : columnWidthPoints(*it, digit);
        }
        g.colEdge[size_t(c) + 1] = g.colEdge[size_t(c)] + w;
    }
    g.rowEdge.assign(size_t(rows) + 2, 0);
    for (int r = 1; r <= rows; ++r) {
        double h = 0;
        // Row heights are already in points and need no conversion, unlike column widths.
        if (!sheet.hiddenRows.contains(r))
            h = sheet.rowHeights.value(r, sheet.defaultRowHeight);
        g.rowEdge[size_t(r) + 1] = g.rowEdge[size_t(r)] + h;
    }
    return g;
}

// Cuts [first, last] into runs that each fit `room` at `scale`, starting anew after every break.
// span(a, b) is the length of rows or columns a to b.
QList<QPair<int, int>> cut(int first, int last, double room, double scale,
                           const std::function<double(int, int)>& span, const QList<int>& breaks) {
    QList<QPair<int, int>> runs;
    int start = first;
    while (start <= last) {
        // A run holds at least one row or column, even one larger than the room, so the loop
        // always moves on.
        int end = start;
        // A break is listed under the last row before it, and the 0.01 point absorbs rounding.
        // With rows of 40 in a room of 100, rows 1 to 5 become 1-2, 3-4 and 5; a break at 1 makes
        // them 1, 2-3 and 4-5.
        while (end < last && !breaks.contains(end) && span(start, end + 1) * scale <= room + 0.01)
            ++end;
        runs.append({start, end});
        start = end + 1;
    }
    return runs;
}

// The scale a sheet prints at by its page setup: its own percent, or, fitted to pages, the largest
// whole percent (at most 100 %, at least 10 %) at which a range of `size` fills the pages asked for
// in a room of roomW by roomH.
double sheetScale(const PageSetup& setup, const QSizeF& size, double roomW, double roomH) {
    if (!setup.fitToPage)
        return std::clamp(setup.scale, 10, 400) / 100.0;
    // Starting from 1 means fitting never enlarges. A page count of 0 sets no limit in its
    // direction, and the tighter of the two limits wins: a width of 730 in a room of 500 gives
    // 0.6849, hence 68 %.
    double scale = 1.0;
    if (setup.fitWidth > 0 && size.width() > 0)
        scale = std::min(scale, roomW * setup.fitWidth / size.width());
    if (setup.fitHeight > 0 && size.height() > 0)
        scale = std::min(scale, roomH * setup.fitHeight / size.height());
    // A whole percent, rounded down as spreadsheets do; the small allowance keeps an exact
    // percent that the division left a hair short of it.
    return std::max(std::floor(scale * 100 + 1e-9), 10.0) / 100;
}

}  // namespace

// The last entry is the right edge of the last measured column, and default widths continue from
// there: with 3 columns measured, column 6 starts two default widths past entry 4. Columns below 1
// count as 1. The edges must have been measured, since an empty list has no last entry.
double SheetGeometry::columnX(int column) const {
    const int last = int(colEdge.size()) - 1;
    if (column <= last)
        return colEdge[size_t(std::max(column, 1))];
    return colEdge[size_t(last)] + (column - last) * defaultColumnWidth;
}

// Works as columnX does, with the default row height past the measured rows.
double SheetGeometry::rowY(int row) const {
    const int last = int(rowEdge.size()) - 1;
    if (row <= last)
        return rowEdge[size_t(std::max(row, 1))];
    return rowEdge[size_t(last)] + (row - last) * defaultRowHeight;
}

ReportPages::ReportPages(QList<ReportSheet> sheets)
    : m_sheets(std::move(sheets)) {
    // Sized before any sheet is paginated: geometry shares the index of its sheet, and paginate()
    // holds a reference into this vector while it works.
    m_geometry.resize(size_t(m_sheets.size()));
    for (int i = 0; i < m_sheets.size(); ++i)
        paginate(i);
}

void ReportPages::paginate(int sheetIndex) {
    const ReportSheet& rs = m_sheets.at(sheetIndex);
    // Such a sheet adds no page and keeps an empty geometry, so page numbers can't be derived from
    // sheet numbers; PrintedPage::sheet is the link.
    if (!rs.book || rs.sheetIndex < 0 || rs.sheetIndex >= rs.book->sheetCount())
        return;
    const Sheet& sheet = rs.book->sheet(rs.sheetIndex);
    const PageSetup& setup = sheet.pageSetup;
    const CellArea range = sheet.printArea ? *sheet.printArea : usedRange(sheet);
    int rows = 0, columns = 0;
    measuredExtent(sheet, range, rows, columns);
    SheetGeometry& g = m_geometry[size_t(sheetIndex)] = measure(*rs.book, sheet, rows, columns);

    PrintedPage base;
    base.sheet = sheetIndex;
    // A placement replaces the paper and its orientation; margins, centring and the base scale
    // still come from the sheet.
    const bool form = rs.placement.has_value();
    const int paperCode = form ? rs.placement->paperCode : setup.paperSize;
    const bool landscape = (form ? rs.placement->orientation : setup.orientation) == PageSetup::Orientation::Landscape;
    base.paper = paperOfCode(paperCode);
    base.orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    base.paperSize = base.paper.size(QPageSize::Point);
    // QPageSize gives these papers upright, so A4 turns from about 595 by 842 points to 842 by
    // 595.
    if (landscape)
        base.paperSize.transpose();
    const QMarginsF margins(setup.leftMargin * kPointsPerInch, setup.topMargin * kPointsPerInch,
                            setup.rightMargin * kPointsPerInch, setup.bottomMargin * kPointsPerInch);
    // Margins wider than the paper would leave a room of zero or less; at least one point remains
    // for scaling and cutting.
    const double roomW = std::max(1.0, base.paperSize.width() - margins.left() - margins.right());
    const double roomH = std::max(1.0, base.paperSize.height() - margins.top() - margins.bottom());
    const QRectF whole = g.area(range.row1, range.col1, range.row2, range.col2);

    // A form page is laid out by its sheet's page setup, like any sheet, and then enlarged or
    // reduced by the form kit's scale; the paper is the form's.
    const double scale = sheetScale(setup, whole.size(), roomW, roomH);
    // An area larger than the room gets a negative shift and so sticks out equally on both sides.
    const auto centred = [&](const QRectF& area, double at) {
        double x = margins.left(), y = margins.top();
        if (setup.centerHorizontally)
            x += (roomW - area.width() * at) / 2;
        if (setup.centerVertically)
            y += (roomH - area.height() * at) / 2;
        return QPointF(x, y);
    };
    if (form) {
        PrintedPage p = base;
        // The two scales multiply: a sheet fitted at 68 % on a form at 120 % prints at 0.816. It
        // is set before the origin, because centring depends on the final size.
        p.scale = scale * std::max(1, rs.placement->scalePercent) / 100.0;
        p.row1 = range.row1, p.row2 = range.row2, p.col1 = range.col1, p.col2 = range.col2;
        // The form's origin is in hundredths of a millimetre: 254 is 2.54 mm, or 7.2 points.
        p.origin = centred(whole, p.scale) + QPointF(rs.placement->originX / 100.0 * kPointsPerMm,
                                                     rs.placement->originY / 100.0 * kPointsPerMm);
        m_pages.append(p);
        return;
    }

    // "Fit to" pages ignore the row breaks.
    const QList<int> breaks = setup.fitToPage ? QList<int>() : sheet.rowBreaks;
    base.scale = scale;
    // Lengths are differences between edges, so hidden rows and columns take no room. Only rows
    // have manual breaks; columns are cut by width alone.
    const auto colRuns = cut(range.col1, range.col2, roomW, scale, [&g](int a, int b) { return g.columnX(b + 1) - g.columnX(a); }, {});
    const auto rowRuns = cut(range.row1, range.row2, roomH, scale, [&g](int a, int b) { return g.rowY(b + 1) - g.rowY(a); }, breaks);
    for (const auto& [c1, c2] : colRuns) {
        for (const auto& [r1, r2] : rowRuns) {
            PrintedPage p = base;
            p.row1 = r1, p.row2 = r2, p.col1 = c1, p.col2 = c2;
            // Each page is centred by its own part of the range, so a short last page is centred
            // by its own height.
            p.origin = centred(g.area(r1, c1, r2, c2), scale);
            m_pages.append(p);
        }
    }
}

QPageSize paperOfCode(int paperCode) {
    switch (paperCode) {
    case 1: return QPageSize(QPageSize::Letter);
    case 5: return QPageSize(QPageSize::Legal);
    case 8: return QPageSize(QPageSize::A3);
    case 11: return QPageSize(QPageSize::A5);
    case 12: return QPageSize(QPageSize::JisB4);
    case 13: return QPageSize(QPageSize::JisB5);
    default: return QPageSize(QPageSize::A4);
    }
}

QString reportFontFamily(const QString& fontName) {
    if (fontName.contains(QStringLiteral("明朝")) || fontName.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive) ||
        fontName.contains(QStringLiteral("Serif"), Qt::CaseInsensitive))
        return QStringLiteral("Noto Serif CJK JP");
    return QStringLiteral("Noto Sans CJK JP");
}

double columnWidthPoints(double width, int maxDigitWidth) {
    if (width <= 0)
        return 0;
    const double mdw = std::max(1, maxDigitWidth);
    // The added term is worth about half a pixel, which makes the truncation round to the nearest
    // one. For width 10 and 8-pixel digits it is 16: 2576 / 256 * 8 = 80.5, cut to 80 pixels, or
    // 60 points.
    const double pixels = std::trunc(((256 * width + std::trunc(128 / mdw)) / 256) * mdw);
    return pixels * 72.0 / 96.0;
}

int maxDigitWidth(const QString& fontName, double pointSize) {
    // Results are kept for the life of the program by font name and size. The table has no lock,
    // so calls must not overlap between threads.
    static QHash<QString, int> known;
    const QString key = fontName + QLatin1Char('|') + QString::number(pointSize);
    const auto it = known.constFind(key);
    if (it != known.constEnd())
        return *it;
    QFont font(reportFontFamily(fontName));
    // A size in pixels keeps the result independent of the screen's resolution: 11 points are
    // 14.67 pixels, rounded to 15.
    font.setPixelSize(std::max(1, int(std::lround(pointSize * 96.0 / 72.0))));
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (QChar digit = u'0'; digit <= u'9'; digit = QChar(digit.unicode() + 1))
        widest = std::max(widest, metrics.horizontalAdvance(digit));
    const int result = std::max(1, int(std::lround(widest)));
    known.insert(key, result);
    return result;
}

CellArea usedRange(const Sheet& sheet) {
    // The area starts as A1 alone and only grows, so an empty sheet still has a range of one cell
    // and gets a page.
    CellArea area{-1, 1, 1, 1, 1};
    for (const auto& [key, cell] : sheet.cells()) {
        area.row2 = std::max(area.row2, Sheet::keyRow(key));
        area.col2 = std::max(area.col2, Sheet::keyColumn(key));
    }
    for (const CellArea& merge : sheet.merges) {
        area.row2 = std::max(area.row2, merge.row2);
        area.col2 = std::max(area.col2, merge.col2);
    }
    for (const Shape& shape : sheet.shapes) {
        area.row2 = std::max(area.row2, shape.anchor.toRow);
        area.col2 = std::max(area.col2, shape.anchor.toCol);
    }
    return area;
}

}  // namespace pel
