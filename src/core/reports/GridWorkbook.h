#pragma once

#include "core/platform/workbook/Workbook.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pel {

// A grid's shown texts as a workbook of their own, for the user to go on with in a spreadsheet
// program: one sheet, "Sheet1", the texts row by row from A1. Every text stays a text, as the
// grid showed it (separators included); a text of several lines wraps in its cell. The columns
// of `fitColumns` (1-based) are made as wide as their longest line (fittedColumnWidth); the
// others keep the default width.
Workbook gridTextsWorkbook(const QList<QStringList>& rows, const QList<int>& fitColumns);

// The width, in the spreadsheet's character units, that shows the longest line of the texts:
// its byte count in CP932 (a full-width character is two units wide, a half-width one one) and
// one unit of margin. 0 when every text is empty.
double fittedColumnWidth(const QStringList& texts);

// A file name for a new workbook in `folder` that no file has yet: "Book1", "Book2" … with the
// report layer's extension.
QString freeBookPath(const QString& folder);

}  // namespace pel
