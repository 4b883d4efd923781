/*
 * Builds template workbooks in memory and saves them as files. A builder turns A1 addresses into
 * areas of its workbook's first sheet and records them as names, merged cells and shapes; numbered
 * slots repeat one area at fixed strides. Bad addresses, repeated names and overlapping merges
 * raise VbError 1004 during the build. TemplateSet::writeAll gives each entry a fresh builder,
 * turns what is thrown into a message and stops at the first failure.
 */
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
    // The address text carries no sheet, so the id is filled in here before the area goes into a
    // name.
    parsed->sheetId = m_book.sheet(0).id();
    return *parsed;
}

void TemplateBuilder::name(const QString& name, CellArea area, bool merge) {
    if (m_book.resolveName(name))
        throw VbError(1004, QStringLiteral("name given twice: ") + name);
    // slotArea shifts without checking, so a run of slots that leaves the sheet is caught here;
    // the tests against 1 cover negative strides.
    if (area.row2 > kMaxRows || area.col2 > kMaxColumns || area.row1 < 1 || area.col1 < 1)
        throw VbError(1004, QStringLiteral("outside the sheet: ") + name);
    // Merging comes before addName, so when the merge raises on an overlap the name has not been
    // registered.
    if (merge)
        this->merge(area.row1, area.col1, area.row2, area.col2);
    m_book.addName(name, area);
}

void TemplateBuilder::merge(int row1, int col1, int row2, int col2) {
    const CellArea area{-1, row1, col1, row2, col2};
    // One cell needs no merge, so callers may pass merge as true for single-cell slots.
    if (area.isSingleCell())
        return;
    // Merging the same area twice raises as well, so a second name on merged cells has to be
    // defined with merge false.
    for (const CellArea& merged : std::as_const(sheet().merges)) {
        if (merged.overlaps(area))
            throw VbError(1004, QStringLiteral("merged over %1: %2").arg(areaAddress(merged), areaAddress(area)));
    }
    sheet().merges.append(area);
}

void TemplateBuilder::defineName(const QString& name, const QString& a1, bool merge) {
    this->name(name, area(a1), merge);
}

namespace {

const QRegularExpression& slotPlaceholder() {
    static const QRegularExpression placeholder(QStringLiteral("%[1-9]"));
    return placeholder;
}

}  // namespace

// Slots count from 1 and slot 1 is the start itself. From B3 with a row stride of 2 and a column
// stride of 0, slot 3 moves down (3 - 1) × 2 = 4 rows to B7.
CellArea TemplateBuilder::slotArea(CellArea start, int i, int rowStride, int colStride) {
    const int down = (i - 1) * rowStride, right = (i - 1) * colStride;
    start.row1 += down;
    start.row2 += down;
    start.col1 += right;
    start.col2 += right;
    return start;
}

QStringList TemplateBuilder::defineSlots(const QString& pattern, const QString& first, int count, int rowStride,
                                         int colStride, bool merge) {
    // Without a marker for arg to replace, every slot would come out with the same name.
    if (!pattern.contains(slotPlaceholder()))
        throw VbError(1004, QStringLiteral("no slot number in: ") + pattern);
    const CellArea start = area(first);
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names << pattern.arg(i);
        name(names.last(), slotArea(start, i, rowStride, colStride), merge);
    }
    return names;
}

void TemplateBuilder::defineShape(const QString& name, const QString& a1, Shape::Kind kind, const QString& text) {
    if (sheet().shape(name))
        throw VbError(1004, QStringLiteral("shape given twice: ") + name);
    // For B2:C3 the anchor runs from row 2, column 2 to row 4, column 4 with zero offsets, as the
    // far corner is the top left of the next cell diagonally.
    const CellArea at = area(a1);
    Shape shape;
    shape.kind = kind;
    shape.name = name;
    // From the first cell's top left corner to the last cell's bottom right one.
    shape.anchor = ShapeAnchor{at.row1, at.col1, 0, 0, at.row2 + 1, at.col2 + 1, 0, 0};
    shape.text = text;
    shape.textHAlign = HAlign::Center;
    shape.textVAlign = VAlign::Center;
    sheet().shapes.append(shape);
}

QStringList TemplateBuilder::defineShapeSlots(const QString& pattern, const QString& first, int count, int rowStride,
                                              int colStride, Shape::Kind kind) {
    if (!pattern.contains(slotPlaceholder()))
        throw VbError(1004, QStringLiteral("no slot number in: ") + pattern);
    const CellArea start = area(first);
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        const CellArea slot = slotArea(start, i, rowStride, colStride);
        names << pattern.arg(i);
        // defineShape takes an address text, so the shifted area is written out, stripped of its $
        // signs and parsed again there.
        defineShape(names.last(), areaAddress(slot).remove(QLatin1Char('$')), kind);
    }
    return names;
}

bool TemplateSet::writeAll(const QString& root, QString& message) const {
    const QDir dir(root);
    // Only these two folders are made, so an entry's folder has to be one of them or exist
    // already.
    for (const QString& folder : {templateWorkbookFolder(), templateFormKitFolder()}) {
        if (!dir.mkpath(folder)) {
            message = QStringLiteral("cannot make ") + dir.filePath(folder);
            return false;
        }
    }
    for (const TemplateEntry& entry : m_entries) {
        const QString path = dir.filePath(entry.folder + QLatin1Char('/') + entry.stem + xlsx::kExtension);
        // The try block sits inside the loop so that the message can name the file being built.
        // Files saved before a failure stay on disk.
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
            // what() gives bytes, not a QString, so they are decoded in the local 8-bit encoding.
            message = path + QStringLiteral(": ") + QString::fromLocal8Bit(e.what());
            return false;
        }
    }
    return true;
}

}  // namespace pel
