#pragma once

#include "core/platform/db/Database.h"

#include <QString>
#include <QtGlobal>

struct sqlite3;

namespace pel {

// Opens a database file from elsewhere read-only: it is never written (not even to roll back a
// journal another program left), and its statements are bounded. Fails as Database::open fails.
DatabasePtr openReadOnly(const QString& path);

// How far one statement on a database opened read-only may go. Such a file comes from elsewhere
// and is read, never written; it may hold a view that never ends, or rows whose sort fills the
// disk with temporary storage, and nothing read from it may hang the program or eat the disk. A
// statement that goes past a bound is stopped and raises ReadStopped.
struct ReadBounds {
    qint64 steps = 1'000'000'000;  // steps of SQLite's virtual machine from the statement's start
    qint64 milliseconds = 60'000;  // time from the statement's start
    // Temporary storage (sorts, intermediate results) of all read-only connections together.
    qint64 tempBytes = qint64(512) << 20;
};
// The bounds in force; a test narrows them, and puts them back.
ReadBounds readBounds();
void setReadBounds(const ReadBounds& bounds);
// The temporary storage the read-only connections hold at present.
qint64 boundedTempBytes();

// Internal to the database layer.
// The file layer a read-only connection is opened on: it passes the database file through and
// counts the temporary files; a write that would take them past twice the bound fails as a full
// disk would (the statement is stopped at the bound itself, so only a single large write meets it).
const char* boundedFileLayerName();
// Bounds the statements of a connection just opened read-only, before its first read; the
// bounds live as long as the connection. Raises when they cannot be installed.
void boundReads(sqlite3* db);

}  // namespace pel
