#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantList>

namespace pel::test {

// Runs one statement on the database file straight through SQLite, past the program's database
// layer and the checks of the tables it makes (both refuse what a field cannot hold), so that a
// test can make a source written elsewhere: a text in a number column, a Null key, a number
// beyond its column, a text longer than its field. Parameters bind as they are: Null, texts,
// doubles and whole numbers.
void ExecuteRaw(const QString& path, const QString& sql, const QVariantList& params = {});

// The statements run by another tool in write-ahead-log mode, the file and its log left as a
// writer killed after its last commit leaves them (nothing written into the file yet), or, with
// `checkpointed`, killed once the log had been written into the file but before it was removed.
// Answers the log's bytes.
QByteArray killedLogWriter(const QString& file, const char* sql, bool checkpointed = false);

}  // namespace pel::test
