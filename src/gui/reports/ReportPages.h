#pragma once

#include "core/common/ReportOutput.h"

#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace pel {

// The printed pages of a report job: its sheets cut into pages as a spreadsheet prints them, the
// one list that the printer, the preview, PDF files and images all draw from.
//
//     ReportPages pages(sheets);                 // the sheets in print order
//     for (int i = 0; i < pages.pageCount(); ++i)
//         ... pages.page(i) ...                  // what part of which sheet, where on which paper
//
// All lengths are in points (1/72 inch).
//
// A sheet laid out by its own page setup prints its print area, or else everything from A1 to the
// last cell that holds a value or a look, the last merged cell and the end of the last shape. Pages
// run down, then across: a new page starts after a row break and where the next row or column would
// pass the paper's margins at the sheet's scale. "Fit to" pages take the largest whole percent (at
// most 100 %, at least 10 %) at which the range fills the pages asked for, and then ignore the row
// breaks, as a spreadsheet does. A page centred on its paper is centred within the margins.
//
// A form page (a ReportSheet with a placement) is one page on the form's paper: the range laid out
// as the sheet's page setup asks (its scale or "fit to", its margins and centring), then enlarged
// or reduced by the form's scale and moved by the form's origin. A form fitted to one page at the
// form kit's 100 % thus keeps every column inside the margins.
//
// Column widths are kept in the spreadsheet's character units: a width is a number of the digits
// of the workbook's default font (the font of style 0) plus 5 pixels of padding, at 96 pixels to
// the inch; the digit width is the widest of "0" to "9" in that font, in whole pixels, measured
// with the font the report draws it with (see reportFontFamily).
struct PrintedPage {
    int sheet = 0;            // index into the job's sheets
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QSizeF paperSize;         // points, as oriented
    double scale = 1;         // sheet points to paper points
    int row1 = 1, row2 = 1, col1 = 1, col2 = 1;
    // Where the top left corner of (row1, col1) lies on the paper.
    QPointF origin;
};

// Where the rows and columns of one sheet lie, in unscaled points from the corner of A1.
struct SheetGeometry {
    std::vector<double> colEdge;  // colEdge[c]: left edge of column c (c ≥ 1); hidden columns are 0 wide
    std::vector<double> rowEdge;  // rowEdge[r]: top edge of row r
    double columnX(int column) const;
    double rowY(int row) const;
    // Sizes of the columns and rows past the measured ones.
    double defaultColumnWidth = 0;
    double defaultRowHeight = 0;
    // The rectangle of the cells from (row1, col1) to (row2, col2).
    QRectF area(int row1, int col1, int row2, int col2) const { return QRectF(QPointF(columnX(col1), rowY(row1)), QPointF(columnX(col2 + 1), rowY(row2 + 1))); }
};

class ReportPages {
public:
    explicit ReportPages(QList<ReportSheet> sheets);

    int pageCount() const { return int(m_pages.size()); }
    // 0-based.
    const PrintedPage& page(int index) const { return m_pages.at(index); }
    const ReportSheet& sheet(int index) const { return m_sheets.at(index); }
    const SheetGeometry& geometry(int sheet) const { return m_geometry.at(size_t(sheet)); }

private:
    void paginate(int sheetIndex);
    QList<ReportSheet> m_sheets;
    std::vector<SheetGeometry> m_geometry;
    QList<PrintedPage> m_pages;
};

// The paper of a spreadsheet or form paper code (9 A4, 8 A3, 11 A5, 12 B4, 13 B5, 1 Letter,
// 5 Legal; B4 and B5 are the Japanese sizes); any other code is A4.
QPageSize paperOfCode(int paperCode);

// The family a report draws a font of the workbook with: Japanese Mincho faces ("ＭＳ 明朝",
// "ＭＳ Ｐ明朝", "MS Mincho" …) print in Noto Serif CJK JP, everything else in Noto Sans CJK JP.
QString reportFontFamily(const QString& fontName);

// A column width in character units as points, for the given digit width in pixels.
double columnWidthPoints(double width, int maxDigitWidth);
// The digit width of a font in whole pixels at 96 pixels to the inch.
int maxDigitWidth(const QString& fontName, double pointSize);

// The rows and columns that a sheet prints without a print area: from A1 to the last cell with a
// value or a look, the last merged cell and the last cell a shape reaches.
CellArea usedRange(const Sheet& sheet);

}  // namespace pel
