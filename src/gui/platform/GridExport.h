#pragma once

#include "core/platform/grid/GridModel.h"

#include <QList>
#include <QString>

namespace pel {

// Hands a grid to the user's spreadsheet program: the texts the grid shows, from column 1 of the
// title row to column lastCol of row lastRow (as copying that block would take them), go into a
// new workbook whose columns `fitColumns` are fitted to their texts (gridTextsWorkbook). The
// workbook is saved as a new "Book<n>" in the export folder (exportFolder), which outlives the
// run, and opened with the desktop's handler; where nothing opens it, a box tells the user where
// it was saved (openSavedFile). Answers the saved file; raises VbError 75 when it cannot be saved.
QString ExportGridToWorkbook(const GridModel& grid, int lastCol, int lastRow, const QList<int>& fitColumns);

}  // namespace pel
