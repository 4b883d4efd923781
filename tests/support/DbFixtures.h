#pragma once

#include "core/platform/db/Database.h"

#include <QString>

namespace pel::test {

// A database file with the ownership table T_VER; with an owner name, one row naming it.
DatabasePtr makeOwnedDatabase(const QString& path, const QString& appName = QStringLiteral("Pelvaro_09"),
                              bool withRow = true);

// A new database file of one table T_RUIJI (F_CODE, F_NAME) with `rows` rows in one commit, row i
// named "<stem> i " repeated `repeat` times: a case file of a known size for the journal tests and
// benchmarks. Answers the file, open.
DatabasePtr makeRuijiRows(const QString& path, int rows, const QString& stem, int repeat);

// Every row of every table of the database, table by table in name order and row by row in
// storage order, as text: two files compare equal when they hold the same data.
QString databaseRows(Database& db);

}  // namespace pel::test
