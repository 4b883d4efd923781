#pragma once

#include "core/platform/db/Database.h"

#include <QString>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace pel::test {

// Stores columns of one row as given, past the record classes and their recalculation:
//   setColumns(folder.osmira(), "T_JYOKYO", area, {{"F_CHISEKI", 1234.25}});
// Nothing is done for no columns.
void setColumns(Database& db, const QString& table, qint32 code,
                std::initializer_list<std::pair<const char*, QVariant>> values);

}  // namespace pel::test
