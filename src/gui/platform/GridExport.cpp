#include "gui/platform/GridExport.h"

#include "core/common/AppContext.h"
#include "core/platform/VbError.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/reports/GridWorkbook.h"
#include "gui/platform/ExternalOpener.h"

namespace pel {

QString ExportGridToWorkbook(const GridModel& grid, int lastCol, int lastRow, const QList<int>& fitColumns) {
    const QString block = grid.blockText(GridBlock{1, 0, lastCol, lastRow});
    const Workbook book = gridTextsWorkbook(GridModel::splitBlockText(block), fitColumns);
    const QString path = freeBookPath(AppContext::current().tempFolder());
    QString message;
    if (!xlsx::save(book, path, message))
        throw VbError(75, path + QStringLiteral(" : ") + message);
    openExternal(QUrl::fromLocalFile(path));
    return path;
}

}  // namespace pel
