#pragma once

#include "core/platform/db/Database.h"

#include <QString>

namespace pel::test {

// A database file with the ownership table T_VER; with an owner name, one row naming it.
DatabasePtr makeOwnedDatabase(const QString& path, const QString& appName = QStringLiteral("Pelvaro_09"),
                              bool withRow = true);

}  // namespace pel::test
