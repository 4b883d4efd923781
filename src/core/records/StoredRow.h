#pragma once

#include "core/platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <optional>
#include <vector>

namespace pel {

class Recordset;
class TableDef;
class TableRecord;
struct FieldDef;

// Whether rows already stored hold what a write would put there, so that a save can leave alone
// what it would only write again. Both answer True only where the write would store the very same
// values; any doubt (a value the field would refuse, a missing row) answers False, and the caller
// then writes as it always has.

// The stored value of the field is what writing `value` into it stores: the value converted to
// the field's type as the database layer converts it, then equal in type and value (Null only to
// Null).
bool storesAs(const FieldDef& field, const QVariant& stored, const QVariant& value);
// The same for a text or a number held as such, which need not be wrapped first.
bool storesAs(const FieldDef& field, const QVariant& stored, const QString& value);
bool storesAs(const FieldDef& field, const QVariant& stored, double value);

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
