/*
 * Works on database files directly through SQLite, for states the program's own layer would not
 * produce. One function runs a single statement with bound parameters, the other leaves a file and
 * its write-ahead log as an interrupted writer would. Problems are recorded as test failures, not
 * returned.
 */
#include "support/RawSql.h"
#include "support/TestFiles.h"

#include <QFile>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace pel::test {

void ExecuteRaw(const QString& path, const QString& sql, const QVariantList& params) {
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error, not a new empty database.
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << "cannot open " << path.toStdString();
        // SQLite can hand out a handle even when opening fails, and it still has to be closed.
        sqlite3_close(db);
        return;
    }
    // The tables this program makes check their values; a file written elsewhere need not.
    sqlite3_exec(db, "PRAGMA ignore_check_constraints = ON", nullptr, nullptr, nullptr);
    sqlite3_stmt* stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) != SQLITE_OK) {
        ADD_FAILURE() << sqlite3_errmsg(db);
        sqlite3_close(db);
        return;
    }
    for (int i = 0; i < params.size(); ++i) {
        const QVariant& v = params.at(i);
        if (!v.isValid() || v.isNull()) {
            sqlite3_bind_null(stmt, i + 1);
        } else if (v.typeId() == QMetaType::QString) {
            const QByteArray utf8 = v.toString().toUtf8();
            // SQLite must copy the text, because utf8 is gone before the statement runs.
            sqlite3_bind_text(stmt, i + 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        } else if (v.typeId() == QMetaType::Double) {
            sqlite3_bind_double(stmt, i + 1, v.toDouble());
        } else {
            sqlite3_bind_int64(stmt, i + 1, v.toLongLong());
        }
    }
    // A statement that yields a row, such as a SELECT, also counts as a failure.
    if (sqlite3_step(stmt) != SQLITE_DONE)
        ADD_FAILURE() << sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

QByteArray killedLogWriter(const QString& file, const char* sql, bool checkpointed) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    // Both files are read before the close, because closing the last connection writes the log
    // into the database and deletes it.
    const QByteArray before = readFile(file);
    const QByteArray log = readFile(file + QStringLiteral("-wal"));
    sqlite3_close(db);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
    // The close has already done the checkpoint; putting the earlier bytes back undoes it.
    if (!checkpointed)
        writeFile(file, before);
    writeFile(file + QStringLiteral("-wal"), log);
    QFile::remove(file + QStringLiteral("-shm"));
    return log;
}

}  // namespace pel::test
