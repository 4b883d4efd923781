/*
 * Answers two questions about a value and its field by comparison alone, writing nothing: whether
 * conversion would alter it, and whether the converted value equals what a row holds.
 */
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
    // Conversion can succeed and still lose a fraction: 2.5 in a Long field is stored whole, so
    // the figures differ and the answer is False.
    switch (f.type) {
    case FieldType::Byte:
    case FieldType::Integer:
    case FieldType::Long: return double(stored.toInt()) == numberFor(f, v);
    case FieldType::Currency:
        return v.userType() == qMetaTypeId<Currency>() || stored.value<Currency>().toDouble() == numberFor(f, v);
    default: return true;
    }
}

bool sameStoredValue(const QVariant& value, const QVariant& stored) {
    const bool valueNull = value.isNull() || !value.isValid();
    const bool storedNull = stored.isNull() || !stored.isValid();
    if (valueNull || storedNull)
        return valueNull == storedNull;
    const int valueType = typeOf(value);
    const int storedType = typeOf(stored);
    const auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Bool;
    };
    if (numeric(valueType) && numeric(storedType)) {
        // Two whole numbers compare as 64-bit integers, since a double is inexact beyond 2^53; a
        // Bool true counts as 1, not -1.
        if (valueType == QMetaType::Double || storedType == QMetaType::Double)
            return value.toDouble() == stored.toDouble();
        return value.toLongLong() == stored.toLongLong();
    }
    // The text "5" never equals the number 5.
    return valueType == storedType && value == stored;
}

}  // namespace pel
