#pragma once

#include <QString>

namespace pel {

class Database;
class TableRecord;

// The twelve-digit stamp of a version: major, minor and revision, each with at least four digits
// ("0000"), joined ("202600010000"). Stamps are compared as texts; a part of 10000 or more gives
// five digits for that part.
QString VersionStamp(qint32 lnMajor, qint32 lnMinor, qint32 lnRevision);
// The running program's stamp.
QString ProgramVersionStamp();

// The table of the record object in the database: every column of its class as a field, the
// index "PrimaryKey" on column 1 and the class's secondary indexes. False, adding nothing, when
// the table exists already or the database refuses it.
bool CreateRecordTable(Database& obDB, const TableRecord& obTFmt);
// T_FUKUROCHI: as CreateRecordTable, but an existing table first receives the columns of
// ClsTOMFukurochi it lacks (so it answers False for an existing table, having completed it).
bool CreateFukurochiTable(Database& obDB);

}  // namespace pel
