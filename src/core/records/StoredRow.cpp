#include "core/records/StoredRow.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/FieldDef.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"

#include <cmath>
#include <optional>

namespace pel {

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
    return StoredForm(field, value).storedAs(stored);
}

StoredForm::StoredForm(const FieldDef& field, const QVariant& value) {
    try {
        m_written = coerceForField(field, value);
    } catch (const std::exception&) {
        m_refused = true;  // the write raises, as it always has
    }
    m_type = m_written.typeId();
}

namespace {

// The recordset's field of each of the record's columns, -1 where it has none.
std::vector<int> fieldsOf(const TableRecord& record, const Recordset& rs) {
    const TableDef& def = record.tableDef();
    std::vector<int> fields(size_t(record.ItemCount()));
    for (qint32 i = 1; i <= record.ItemCount(); ++i)
        fields[size_t(i - 1)] = rs.fieldIndex(def.column(i).name);
    return fields;
}

bool rowHoldsRecordAt(const TableRecord& record, Recordset& rs, const std::vector<int>& fields) {
    // A record's columns are its table's, in order: names and types read there in place, as a
    // save compares every column of every row it would write.
    const TableDef& def = record.tableDef();
    const std::vector<QVariant>* values = nullptr;
    for (qint32 i = 1; i <= record.ItemCount(); ++i) {
        const int field = fields[size_t(i - 1)];
        if (field < 0)
            continue;
        if (!values)
            values = &rs.rowValues();
        const QVariant value = record.COLDATA(i);
        // The Null rules of the record's writes.
        const QVariant* written = TableRecord::nullRuleStandIn(def.column(i), value);
        if (!written)
            written = &value;
        if (!storesAs(rs.field(field), (*values)[size_t(field)], *written))
            return false;
    }
    return true;
}

}  // namespace

bool rowHoldsRecord(const TableRecord& record, Recordset& rs) {
    return rowHoldsRecordAt(record, rs, fieldsOf(record, rs));
}

void RowsByNumber::read(Database& db, const QString& table, const QString& column, const std::vector<qint32>& numbers,
                        const QString& orderBy) {
    m_rows.reset();
    m_places.clear();
    QHash<qint32, std::pair<int, int>> places;
    QVariantList params;
    for (const qint32 number : numbers)
        if (!places.contains(number)) {
            places.insert(number, {-1, 0});
            params << number;
        }
    // Every SQLite takes this many parameters in one statement.
    constexpr qsizetype kMostParams = 999;
    if (params.size() < 2 || params.size() > kMostParams)
        return;
    // `column IN (?, …)` compares as `column = ?` does for each of them (a list of values, not a
    // query, whose rows would be compared otherwise); the value as the file holds it, untyped by
    // its field, tells which number a row was read for. Ordered by the column first, an index of
    // it gives the rows in order without sorting them.
    QString marks(params.size() * 2 - 1, u',');
    for (qsizetype i = 0; i < params.size(); ++i)
        marks[i * 2] = u'?';
    const QString sql = QStringLiteral("SELECT *, +%2 AS PEL_NUMBER FROM %1 WHERE %2 IN (%3) ORDER BY %2%4")
                            .arg(table, column, marks,
                                 orderBy.isEmpty() ? QString() : QStringLiteral(", ") + orderBy);
    ContentMark mark;
    RecordsetPtr rows;
    try {
        mark = db.contentMark();
        rows = db.openSnapshot(sql, params);
    } catch (const std::exception&) {
        return;
    }
    const int numberField = rows->fieldCount() - 1;
    int at = 0;
    for (; !rows->eof(); rows->moveNext(), ++at) {
        const QVariant& value = rows->valueRef(numberField);
        const auto place = value.typeId() == QMetaType::Int ? places.find(*static_cast<const int*>(value.constData()))
                                                             : places.end();
        if (place == places.end())
            return;
        if (place->second++ == 0)
            place->first = at;
    }
    m_db = &db;
    m_mark = std::move(mark);
    m_rows = std::move(rows);
    m_at = at;
    m_places = std::move(places);
}

std::optional<RowsByNumber::Found> RowsByNumber::find(Database& db, qint32 number) {
    if (!m_rows || m_db != &db)
        return std::nullopt;
    const auto place = m_places.constFind(number);
    if (place == m_places.constEnd())
        return std::nullopt;
    if (!db.unchangedSince(m_mark)) {
        m_rows.reset();  // never again: what was written since is not in it
        m_places.clear();
        return std::nullopt;
    }
    if (place->second == 0)
        return Found{};
    const int to = place->first;
    if (to < m_at) {
        m_rows->moveFirst();
        m_at = 0;
    }
    for (; m_at < to; ++m_at)
        m_rows->moveNext();
    return Found{place->second, m_rows.get()};
}

bool RowsByNumber::holds(const TableRecord& record, Recordset& rs) {
    if (&rs != m_rows.get())
        return rowHoldsRecord(record, rs);
    // Every record compared with the read is of the same table: its fields are found once.
    if (m_fieldsFor != &record.tableDef()) {
        m_fields = fieldsOf(record, rs);
        m_fieldsFor = &record.tableDef();
    }
    return rowHoldsRecordAt(record, rs, m_fields);
}

bool storedRowMatches(const TableRecord& record, Database& obDB, RowsByNumber& rows) {
    const QVariant code = record.COLDATA(QStringLiteral("F_CODE"));
    if (code.typeId() == QMetaType::Int) {
        if (const std::optional<RowsByNumber::Found> found = rows.find(obDB, *static_cast<const int*>(code.constData())))
            if (found->count <= 1)
                return found->first && rows.holds(record, *found->first);
    }
    return storedRowMatches(record, obDB);
}

bool storedRowMatches(const TableRecord& record, Database& obDB) {
    RecordsetPtr rs = obDB.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(record.TableName()),
                                        {record.COLDATA(QStringLiteral("F_CODE"))});
    return !rs->eof() && rowHoldsRecord(record, *rs);
}

}  // namespace pel
