#include "core/records/ColumnSlot.h"

namespace pel {

QVariant ColumnSlot::emptyValue() const {
    switch (fieldType) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double:
    // A date column is cleared to the number 0, not to a date.
    case FieldType::Date: return 0;
    case FieldType::Boolean: return false;
    case FieldType::Text:
    case FieldType::Memo: return QString(QLatin1String(""));
    case FieldType::None: break;
    }
    return {};
}

}  // namespace pel
