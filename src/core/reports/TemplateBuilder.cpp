#include "core/reports/TemplateBuilder.h"

#include "core/platform/VbError.h"
#include "core/platform/workbook/Xlsx.h"

#include <QDir>
#include <QRegularExpression>

namespace pel {

TemplateBuilder::TemplateBuilder(const QString& sheetName) {
    if (sheetName != m_book.sheet(0).name())
        m_book.renameSheet(0, sheetName);
}

CellArea TemplateBuilder::area(const QString& a1) const {
    std::optional<CellArea> parsed = parseArea(a1);
    if (!parsed)
        throw VbError(1004, QStringLiteral("not a cell or area: ") + a1);
    parsed->sheetId = m_book.sheet(0).id();
    return *parsed;
}

void TemplateBuilder::name(const QString& name, CellArea area, bool merge) {
    if (m_book.resolveName(name))
        throw VbError(1004, QStringLiteral("name given twice: ") + name);
    if (area.row2 > kMaxRows || area.col2 > kMaxColumns || area.row1 < 1 || area.col1 < 1)
        throw VbError(1004, QStringLiteral("outside the sheet: ") + name);
    m_book.addName(name, area);
    if (merge && !area.isSingleCell())
        sheet().merges.append(CellArea{-1, area.row1, area.col1, area.row2, area.col2});
}

void TemplateBuilder::defineName(const QString& name, const QString& a1, bool merge) {
    this->name(name, area(a1), merge);
}

QStringList TemplateBuilder::defineSlots(const QString& pattern, const QString& first, int count, int rowStride,
                                         int colStride, bool merge) {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    if (!pattern.contains(placeholder))
        throw VbError(1004, QStringLiteral("no slot number in: ") + pattern);
    const CellArea start = area(first);
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        CellArea slot = start;
        const int down = (i - 1) * rowStride, right = (i - 1) * colStride;
        slot.row1 += down;
        slot.row2 += down;
        slot.col1 += right;
        slot.col2 += right;
        names << pattern.arg(i);
        name(names.last(), slot, merge);
    }
    return names;
}

bool TemplateSet::writeAll(const QString& root, QString& message) const {
    const QDir dir(root);
    for (const QString& folder : {templateWorkbookFolder(), templateFormKitFolder()}) {
        if (!dir.mkpath(folder)) {
            message = QStringLiteral("cannot make ") + dir.filePath(folder);
            return false;
        }
    }
    for (const TemplateEntry& entry : m_entries) {
        const QString path = dir.filePath(entry.folder + QLatin1Char('/') + entry.stem + xlsx::kExtension);
        try {
            TemplateBuilder builder(entry.sheetName.isEmpty() ? entry.stem : entry.sheetName);
            entry.build(builder);
            QString why;
            if (!xlsx::save(builder.book(), path, why)) {
                message = path + QStringLiteral(": ") + why;
                return false;
            }
        } catch (const VbError& e) {
            message = path + QStringLiteral(": ") + e.description();
            return false;
        } catch (const std::exception& e) {
            message = path + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
            return false;
        }
    }
    return true;
}

}  // namespace pel
