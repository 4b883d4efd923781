#include "core/records/StoredRow.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/FieldDef.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"

#include <cmath>
#include <optional>

namespace pel {

// The commonest pairs, which the conversion writes as they are unless it refuses them (a text too
// long or empty where the field takes no empty text, a number not finite), told without copying
// the value: a save compares every value of every row it would write.
bool storesAs(const FieldDef& field, const QVariant& stored, const QString& value) {
    if (!field.isText())
        return storesAs(field, stored, QVariant(value));
    if ((field.type == FieldType::Text && field.size > 0 && value.size() > field.size) ||
        (!field.allowZeroLength && value.isEmpty()))
        return false;
    return stored.typeId() == QMetaType::QString && *static_cast<const QString*>(stored.constData()) == value;
}

bool storesAs(const FieldDef& field, const QVariant& stored, double value) {
    if (field.type != FieldType::Double)
        return storesAs(field, stored, QVariant(value));
    return std::isfinite(value) && stored.typeId() == QMetaType::Double &&
           *static_cast<const double*>(stored.constData()) == value;
}

namespace {

// A number into a whole-number field as the conversion writes it: halves to the even neighbour,
// refused (nullopt) out of the field's range.
std::optional<int> wholeFor(FieldType type, double value) {
    const double r = std::nearbyint(value);
    const double lo = type == FieldType::Byte ? 0 : type == FieldType::Integer ? -32768 : -2147483648.0;
    const double hi = type == FieldType::Byte ? 255 : type == FieldType::Integer ? 32767 : 2147483647.0;
    if (!(r >= lo && r <= hi))
        return std::nullopt;
    return int(r);
}

// A number into a whole-number field, told without building the converted value.
bool storesWhole(FieldType type, const QVariant& stored, double value) {
    const std::optional<int> whole = wholeFor(type, value);
    return whole && stored.typeId() == QMetaType::Int && *static_cast<const int*>(stored.constData()) == *whole;
}

bool isWholeNumberField(FieldType type) {
    return type == FieldType::Byte || type == FieldType::Integer || type == FieldType::Long;
}

}  // namespace

bool storesAs(const FieldDef& field, const QVariant& stored, const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QString:
        if (field.isText())
            return storesAs(field, stored, *static_cast<const QString*>(value.constData()));
        break;
    case QMetaType::Double:
        if (field.type == FieldType::Double)
            return storesAs(field, stored, *static_cast<const double*>(value.constData()));
        if (isWholeNumberField(field.type))
            return storesWhole(field.type, stored, *static_cast<const double*>(value.constData()));
        break;
    case QMetaType::Int:
        if (field.type == FieldType::Long)
            return stored.typeId() == QMetaType::Int &&
                   *static_cast<const int*>(stored.constData()) == *static_cast<const int*>(value.constData());
        if (isWholeNumberField(field.type))
            return storesWhole(field.type, stored, *static_cast<const int*>(value.constData()));
        break;
    default: break;
    }
    QVariant written;
    try {
        written = coerceForField(field, value);
    } catch (const std::exception&) {
        return false;  // refused: the write raises, as it always has
    }
    const int type = written.typeId();
    if (type != stored.typeId())
        return false;
    // Read in place: a save compares every value of every row it would write.
    switch (type) {
    case QMetaType::Nullptr: return true;
    case QMetaType::Double:
        return *static_cast<const double*>(written.constData()) == *static_cast<const double*>(stored.constData());
    case QMetaType::Float:
        return *static_cast<const float*>(written.constData()) == *static_cast<const float*>(stored.constData());
    case QMetaType::Int:
        return *static_cast<const int*>(written.constData()) == *static_cast<const int*>(stored.constData());
    case QMetaType::QString:
        return *static_cast<const QString*>(written.constData()) == *static_cast<const QString*>(stored.constData());
    default: return written == stored;
    }
}

bool rowHoldsRecord(const TableRecord& record, Recordset& rs) {
    // A record's columns are its table's, in order: names and types read there in place, as a
    // save compares every column of every row it would write.
    const TableDef& def = record.tableDef();
    for (qint32 i = 1; i <= record.ItemCount(); ++i) {
        const ColumnSlot& column = def.column(i);
        const int field = rs.fieldIndex(column.name);
        if (field < 0)
            continue;
        const QVariant value = record.COLDATA(i);
        // The Null rules of the record's writes.
        const QVariant* written = TableRecord::nullRuleStandIn(column, value);
        if (!written)
            written = &value;
        if (!storesAs(rs.field(field), rs.valueRef(field), *written))
            return false;
    }
    return true;
}

bool storedRowMatches(const TableRecord& record, Database& obDB) {
    RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(record.TableName()),
                                        {record.COLDATA(QStringLiteral("F_CODE"))});
    return !rs->eof() && rowHoldsRecord(record, *rs);
}

}  // namespace pel
