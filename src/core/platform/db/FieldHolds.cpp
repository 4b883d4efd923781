#include "core/platform/db/FieldHolds.h"

#include "core/platform/db/DbConnection.h"
#include "core/platform/vb/VbValue.h"

#include <exception>

namespace pel {

bool fieldHoldsAsIs(const FieldDef& f, const QVariant& v) {
    if (IsEmpty(v) || IsNull(v))
        return true;
    QVariant stored;
    try {
        stored = coerceForField(f, v);
    } catch (const std::exception&) {
        return false;
    }
    switch (f.type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return double(stored.toInt()) == numberFor(f, v);
    case FieldType::Currency:
        return v.userType() == qMetaTypeId<Currency>() || stored.value<Currency>().toDouble() == numberFor(f, v);
    default: return true;
    }
}

}  // namespace pel
