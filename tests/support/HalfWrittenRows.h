#pragma once

#include <QByteArray>
#include <QString>

namespace pel::test {

// A case file of 600 rows of T_RUIJI ("old 1 old 1 …", F_NAME indexed as IX_NAME) at the path; its
// bytes.
QByteArray makeRows(const QString& path);

// The file's own journal as a write (the first 300 rows set to "new") killed after it wrote the
// file leaves it: the file is left half-written to match. Empty when no kill did.
QByteArray killedAfterTheFileWasWritten(const QString& path);

// A file damaged before a write of its own was killed: the rows of makeRows and a table T_OTHER of
// 100 rows indexed on F_NAME (IX_OTHER), whose index page is then zeroed (damage the write does not
// touch), and a write killed after it wrote the file. The file is left half-written, its own journal
// beside it.
struct DamagedBeforeAKill {
    QByteArray damaged;      // the file before the write
    QByteArray halfWritten;  // the file as the kill left it
    QByteArray journal;      // the journal beside it
};
DamagedBeforeAKill damagedBeforeAKilledWrite(const QString& path);

// The page of the file where the named table or index has its root.
qint64 rootPageOf(const QString& path, const QString& name);

// The bytes with their n-th page (from 1, of 4096 bytes) zeroed.
QByteArray withPageZeroed(QByteArray bytes, qint64 page);

}  // namespace pel::test
