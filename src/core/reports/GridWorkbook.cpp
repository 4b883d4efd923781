/*
 * Turns the texts of a grid into a workbook and looks after the folder where such workbooks are
 * kept. The cell texts and column widths are worked out in memory; nothing here saves the
 * workbook. File names and the cleanup share one stem and extension, so that removeOldExports
 * recognises the names freeBookPath gives out.
 */
#include "core/reports/GridWorkbook.h"

#include "core/common/AppContext.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/workbook/Xlsx.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace pel {

// Lines are measured singly, since a text with breaks wraps in its cell: "ab" above "標準地" counts 2
// and 6 bytes and gives 7.
double fittedColumnWidth(const QStringList& texts) {
    int widest = 0;
    for (const QString& text : texts) {
        for (const QString& line : text.split(QLatin1Char('\n')))
            widest = std::max(widest, cp932::byteLength(line));
    }
    return widest == 0 ? 0 : widest + 1;
}

Workbook gridTextsWorkbook(const QList<QStringList>& rows, const QList<int>& fitColumns) {
    Workbook book;
    Sheet& sheet = book.sheet(0);
    CellStyle wrapped;
    wrapped.wrap = true;
    const int wrapStyle = book.addStyle(wrapped);
    for (int r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows.at(r);
        for (int c = 0; c < cells.size(); ++c) {
            const QString& text = cells.at(c);
            if (text.isEmpty())
                continue;
            sheet.setText(r + 1, c + 1, text);
            if (text.contains(QLatin1Char('\n')))
                sheet.setStyle(r + 1, c + 1, wrapStyle);
        }
    }
    // A row too short for the column counts as an empty text. A column with no text at all gets no
    // width entry and so keeps the default.
    for (int column : fitColumns) {
        QStringList texts;
        for (const QStringList& cells : rows)
            texts << cells.value(column - 1);
        if (const double width = fittedColumnWidth(texts); width > 0)
            sheet.columnWidths[column] = width;
    }
    return book;
}

namespace {
const QString kBookStem = QStringLiteral("Book");
}  // namespace

// Only looks for a free name and does not reserve it: two calls with no file written in between
// give the same path.
QString freeBookPath(const QString& folder) {
    const QDir dir(folder);
    for (int n = 1;; ++n) {
        const QString path = dir.filePath(kBookStem + QString::number(n) + xlsx::kExtension);
        if (!QFileInfo::exists(path))
            return path;
    }
}

QString exportFolder() {
    return AppContext::current().dataFolder() + QStringLiteral("Export/");
}

int removeOldExports(const QDateTime& now) {
    // Anchored at both ends, so "Book12.xlsx" matches but "MyBook1.xlsx" and "Book.xlsx" do not.
    const QRegularExpression exported(QStringLiteral("^") + kBookStem + QStringLiteral("\\d+") +
                                      QRegularExpression::escape(xlsx::kExtension) + QStringLiteral("$"));
    const QDateTime oldest = now.addDays(-kExportKeptDays);
    int removed = 0;
    for (const QFileInfo& file : QDir(exportFolder()).entryInfoList(QDir::Files | QDir::Hidden)) {
        // The removal comes last in the condition, so it is tried only on a file that passed both
        // tests, and a failed removal is not counted.
        if (exported.match(file.fileName()).hasMatch() && file.lastModified() < oldest &&
            QFile::remove(file.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

}  // namespace pel
