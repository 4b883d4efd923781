/*
 * Tells whether an open database can stand in for a new connection, asking SQLite only once the
 * cheaper checks pass.
 */
#include "core/platform/db/ConnectionReuse.h"

#include "core/platform/db/DbConnection.h"

#include <sqlite3.h>

namespace pel {

bool connectionReusable(Database& db) {
    if (!db.isOpen() || db.isExclusive() || db.isReadOnly() || db.transactionLevel() > 0)
        return false;
    DbConnection& c = *db.connection();
    return !c.route && sqlite3_get_autocommit(c.db) && c.pathNamesItsFile();
}

}  // namespace pel
