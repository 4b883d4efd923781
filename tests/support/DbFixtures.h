#pragma once

#include "core/platform/db/Database.h"

#include <QString>

namespace pel::test {

// A database file with the ownership table T_VER; with an owner name, one row naming it.
DatabasePtr makeOwnedDatabase(const QString& path, const QString& appName = QStringLiteral("Pelvaro_09"),
                              bool withRow = true);

// Every row of every table of the database, table by table in name order and row by row in
// storage order, as text: two files compare equal when they hold the same data.
QString databaseRows(Database& db);

}  // namespace pel::test
