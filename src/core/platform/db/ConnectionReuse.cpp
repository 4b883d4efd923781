#include "core/platform/db/ConnectionReuse.h"

#include "core/platform/db/DbConnection.h"

#include <sqlite3.h>

namespace pel {

bool connectionReusable(Database& db) {
    if (!db.isOpen() || db.isExclusive() || db.transactionLevel() > 0)
        return false;
    DbConnection& c = *db.connection();
    if (c.route || !sqlite3_get_autocommit(c.db))
        return false;
    // SQLite compares the file it has open with what the path names now.
    int moved = 1;
    return sqlite3_file_control(c.db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && !moved;
}

}  // namespace pel
