/*
 * Converts one field of text to its column's type by lending coerceForField a FieldDef built from
 * the column's name and type.
 */
#include "core/records/MduClsTSub.h"

#include "core/platform/db/FieldDef.h"
#include "core/records/TableRecord.h"

namespace pel {

QVariant TextToColValueSub(const TableRecord& obTFmt, const QString& szText, qint32 lnIndex, bool& bFailed) {
    bFailed = false;
    if (lnIndex < 1 || lnIndex > obTFmt.ItemCount())
        return {};
    const ColumnSlot& column = obTFmt.tableDef().column(lnIndex);
    if (column.isText())
        return szText;
    FieldDef field;
    field.name = column.name;
    field.type = column.fieldType;
    try {
        const QVariant v = coerceForField(field, szText);
        if (v.isValid() && v.typeId() != QMetaType::Nullptr)
            return v;
    } catch (const std::exception&) {
    }
    // Reached by a raised error as well as by a conversion that gave no value or Null.
    bFailed = true;
    return column.emptyValue();
}

}  // namespace pel
