/*
 * Turns a block of grid text into a saved workbook and then opens it, strictly in that order: copy
 * the texts, build, save, open.
 */
#include "gui/platform/GridExport.h"

#include "core/platform/VbError.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/reports/GridWorkbook.h"
#include "gui/platform/ExternalOpener.h"

#include <QDir>

namespace pel {

QString ExportGridToWorkbook(const GridModel& grid, int lastCol, int lastRow, const QList<int>& fitColumns) {
    // Row 0 takes the title row in, while starting at column 1 leaves the row headers out.
    const QString block = grid.blockText(GridBlock{1, 0, lastCol, lastRow});
    const Workbook book = gridTextsWorkbook(GridModel::splitBlockText(block), fitColumns);
    const QString folder = exportFolder();
    QDir().mkpath(folder);
    const QString path = freeBookPath(folder);
    QString message;
    if (!xlsx::save(book, path, message))
        throw VbError(75, path + QStringLiteral(" : ") + message);
    openSavedFile(path);
    return path;
}

}  // namespace pel
