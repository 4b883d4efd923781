#pragma once

#include "core/platform/workbook/Workbook.h"

#include <QDateTime>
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

// The folder of the workbooks handed to another program (a grid exported for a spreadsheet
// program): "Export" in the program's data folder. Unlike the run's temporary folder it outlives
// the run, so that a workbook the user still has open elsewhere, and the edits saved into it,
// stay when the program ends. Not made here: the export makes it.
QString exportFolder();

// How long an exported workbook is kept after it was last written.
constexpr int kExportKeptDays = 30;

// Removes from the export folder the exported workbooks ("Book<n>" files) last written more than
// kExportKeptDays days before `now`; the program does this once at its start, so that the folder
// does not grow for ever. Newer workbooks and every other file stay. Answers how many were
// removed; a file that cannot be removed stays for a later start.
int removeOldExports(const QDateTime& now);

}  // namespace pel
