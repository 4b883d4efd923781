#pragma once

#include "core/platform/db/Database.h"
#include "core/platform/db/FieldDef.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

namespace pel {

class Recordset;
class TableDef;
class TableRecord;

// Whether rows already stored hold what a write would put there, so that a save can leave alone
// what it would only write again. Both answer True only where the write would store the very same
// values; any doubt (a value the field would refuse, a missing row) answers False, and the caller
// then writes as it always has.

// The stored value of the field is what writing `value` into it stores: the value converted to
// the field's type as the database layer converts it, then equal in type and value (Null only to
// Null).
bool storesAs(const FieldDef& field, const QVariant& stored, const QVariant& value);
// The same for a text or a number held as such, which need not be wrapped first.
inline bool storesAs(const FieldDef& field, const QVariant& stored, const QString& value);
inline bool storesAs(const FieldDef& field, const QVariant& stored, double value);

// storesAs for one value told against many stored values: the value converted once.
class StoredForm {
public:
    StoredForm(const FieldDef& field, const QVariant& value);
    bool storedAs(const QVariant& stored) const;

private:
    bool m_refused = false;
    QVariant m_written;
    int m_type = QMetaType::UnknownType;
};

namespace stored_row_detail {

// The variant holds a T. The type's description is compared in place first (QVariant::typeId is
// not inlined and a save tells every value it would write); a description of another library
// for the same type is still told by its number.
template <class T>
bool holds(const QVariant& v) {
    return v.data_ptr().typeInterface() == QMetaType::fromType<T>().iface() ||
           v.typeId() == QMetaType::fromType<T>().id();
}

}  // namespace stored_row_detail

// The commonest pairs, which the conversion writes as they are unless it refuses them (a text too
// long or empty where the field takes no empty text, a number not finite), told without copying
// the value: a save compares every value of every row it would write.
inline bool storesAs(const FieldDef& field, const QVariant& stored, const QString& value) {
    if (!field.isText())
        return storesAs(field, stored, QVariant(value));
    if ((field.type == FieldType::Text && field.size > 0 && value.size() > field.size) ||
        (!field.allowZeroLength && value.isEmpty()))
        return false;
    if (!stored_row_detail::holds<QString>(stored))
        return false;
    // The very text read from the row (shared) needs no comparison of its characters; others are
    // equal where their UTF-16 units are.
    const QString& text = *static_cast<const QString*>(stored.constData());
    return text.size() == value.size() &&
           (text.constData() == value.constData() ||
            std::memcmp(text.constData(), value.constData(), size_t(value.size()) * sizeof(QChar)) == 0);
}

inline bool storesAs(const FieldDef& field, const QVariant& stored, double value) {
    if (field.type != FieldType::Double)
        return storesAs(field, stored, QVariant(value));
    return std::isfinite(value) && stored_row_detail::holds<double>(stored) &&
           *static_cast<const double*>(stored.constData()) == value;
}

inline bool StoredForm::storedAs(const QVariant& stored) const {
    if (m_refused || (stored.data_ptr().typeInterface() != m_written.data_ptr().typeInterface() &&
                      stored.typeId() != m_type))
        return false;
    // Read in place: a save compares every value of every row it would write.
    switch (m_type) {
    case QMetaType::Nullptr: return true;
    case QMetaType::Double:
        return *static_cast<const double*>(m_written.constData()) == *static_cast<const double*>(stored.constData());
    case QMetaType::Float:
        return *static_cast<const float*>(m_written.constData()) == *static_cast<const float*>(stored.constData());
    case QMetaType::Int:
        return *static_cast<const int*>(m_written.constData()) == *static_cast<const int*>(stored.constData());
    case QMetaType::QString:
        return *static_cast<const QString*>(m_written.constData()) == *static_cast<const QString*>(stored.constData());
    default: return m_written == stored;
    }
}

// The row with the record's F_CODE holds every column of the record as UpdateRec writes it (a
// Null text as the empty text, an unset or empty number as 0), fields of the table the record
// lacks left aside as UpdateRec leaves them.
bool storedRowMatches(const TableRecord& record, Database& obDB);
// The same for the row the recordset stands on (one of the record's table, read as it is stored).
bool rowHoldsRecord(const TableRecord& record, Recordset& rs);

// The rows of a table whose column holds one of a set of whole numbers, read at once: while
// nothing is written to the file since, each number's rows are those a query of `column = ?`
// for that number alone reads, in the order asked, and nothing need be read again.
class RowsByNumber {
public:
    // Reads them, the file's content mark taken first. Nothing is read for fewer than two
    // numbers, more than one statement binds, or a read that fails (the single queries then
    // raise what they raise); nor kept when a row holds the column's value otherwise than as
    // a whole number of 32 bits (then only the file's own comparison tells which number it is).
    void read(Database& db, const QString& table, const QString& column, const std::vector<qint32>& numbers,
              const QString& orderBy = QString());
    struct Found {
        int count = 0;                // the number's rows
        Recordset* first = nullptr;   // standing on the first of them; null when none
    };
    // Nullopt unless the number was read from this file and nothing was written to it since.
    std::optional<Found> find(Database& db, qint32 number);
    // rowHoldsRecord, the fields of the record's columns found once for the rows read.
    bool holds(const TableRecord& record, Recordset& rs);

private:
    Database* m_db = nullptr;
    ContentMark m_mark;
    RecordsetPtr m_rows;
    int m_at = 0;  // the row the recordset stands on
    // Each number read: its first row's place and its count of rows (0 for none).
    QHash<qint32, std::pair<int, int>> m_places;
    const TableDef* m_fieldsFor = nullptr;
    std::vector<int> m_fields;
};

// storedRowMatches, answered from the rows read at once where they tell the answer: one row of
// the record's F_CODE, or none.
bool storedRowMatches(const TableRecord& record, Database& obDB, RowsByNumber& rows);

}  // namespace pel
