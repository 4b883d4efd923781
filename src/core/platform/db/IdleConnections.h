#pragma once

// Internal to the database layer: the connections of files this process closed lately, kept
// open for the next opening of the same file.
//
// Opening a file costs SQLite a read and parse of its whole schema before the first statement;
// a case file's tables declare thousands of column checks, and a screen that opens the case
// files pays for them at every opening, and again for freeing them at every closing. A
// connection closed while it stands as a new one would (no transaction, statement, attached
// file or changed limit; see Database::close) is kept instead, a few at most, and the next
// shared opening of its file takes it.
//
// A kept connection holds no lock and sees the file as any long-open connection does: whatever
// another connection or program commits meanwhile (rows, table definitions) is seen at its
// next read, as SQLite checks the file's change counter and schema cookie at every read. A
// file replaced or removed since (another file now at the path) is not taken: the connection
// is closed and the file opened anew. Opening a file exclusively closes its kept connection
// first.

#include <QString>

#include <memory>

namespace pel {

struct DbConnection;

// Keeps the open connection (DbConnection::detachForKeeping) for the next opening of its file;
// the oldest kept beyond the bound is closed.
void keepIdleConnection(std::unique_ptr<DbConnection> conn);
// The kept connection of the file (its canonical path), now the caller's; null when none is
// kept, or the one kept no longer has the file at the path (it is closed then).
std::unique_ptr<DbConnection> takeIdleConnection(const QString& canonical);
// Closes the kept connection of the file; of every file when canonical is empty.
void closeIdleConnections(const QString& canonical = QString());

}  // namespace pel
