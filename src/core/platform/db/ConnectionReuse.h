#pragma once

#include "core/platform/db/Database.h"

namespace pel {

// Whether code that would open the database's file again, shared, may use this database instead
// and read and write what a new connection would: the database is open, neither exclusive nor
// read-only (a read-only connection is bounded and never writes), no transaction of its
// connection is open (a new connection would not see its rows yet) and it takes no part in a
// write across files, and its path still names the file its connection has open (a file replaced
// or removed since would be opened anew). What other connections write to the file is seen as
// they commit, as by a new connection.
bool connectionReusable(Database& db);

}  // namespace pel
