#pragma once

#include "gui/reports/ReportPages.h"

#include <QImage>
#include <QString>
#include <QStringList>

class QPagedPaintDevice;
class QPainter;

namespace pel {

// Draws the pages of a report job with QPainter, the same way on every device: cells with their
// fills, texts and borders, merged areas as one box, then the shapes and pictures over them.
//
// A cell shows its text as it stands and its number through Format with the cell's number-format
// code ("General" and "@" as CStr shows it; colour and condition codes in brackets are dropped).
// Texts are placed as the style says: general alignment puts numbers right and texts left; "centre
// across" centres over the following empty cells of the same alignment; "distributed" spreads the
// characters over the cell; vertical ones stand one character under another. A text that wraps
// breaks at the cell's edge, never inside a figure ("１２３４", "-1,258.5"), and when its lines are
// taller than the cell it takes a smaller font, down to 6 points on paper (never below its own
// size); a text that shrinks to fit takes a smaller font, down to the same size, and then wraps into
// the cell's height. A text too wide for its cell runs on over empty
// neighbours, as in the spreadsheet; a figure (a number, or a text that is one figure such as
// "1,999,999,923") never prints in part nor breaks across lines: too wide for its cell, it takes a
// smaller font where the style shrinks to fit, else it prints as a row of "#" filling the cell.
// Shapes holding a text print it in their own font and alignment.
// Hidden shapes are not drawn.

// The text a cell shows.
QString reportCellText(const Cell& cell, const CellStyle& style);

// Draws page `index` on a painter whose coordinates are the paper's, in points from its top left
// corner.
void paintReportPage(QPainter& painter, const ReportPages& pages, int index);

// The texts of page `index` that do not print whole at `dpi`, each as its cell's address (or its
// shape's name), a blank and the text: a text its cell cuts at the smallest size it takes, a
// number printed as "#".
QStringList reportPageCutTexts(const ReportPages& pages, int index, double dpi = 300);

// Page `index` as an image of the whole paper at `dpi` dots to the inch, white where nothing is drawn.
QImage reportPageImage(const ReportPages& pages, int index, double dpi = 96);

// Draws pages first to last (0-based) on a printer or PDF device, each on its own paper.
// False when the device cannot be painted on.
bool paintReportPages(QPagedPaintDevice& device, const ReportPages& pages, int first, int last);

// Writes every page into one PDF file; false with the reason in `message` when the file cannot be
// written.
bool writeReportPdf(const ReportPages& pages, const QString& path, QString& message);
// The same for pages first to last (0-based).
bool writeReportPdf(const ReportPages& pages, int first, int last, const QString& path, QString& message);

}  // namespace pel
