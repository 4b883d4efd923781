#pragma once

#include <QVariant>

namespace pel {

class Database;
class Recordset;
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

}  // namespace pel
