#include "core/platform/db/Database.h"
#include "core/platform/db/DbConnection.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/WriteAheadLog.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/RunFolders.h"
#include "support/BoundedChild.h"
#include "support/KilledWrites.h"
#include "support/OtherAccount.h"
#include "support/RawSql.h"
#include "support/ReadOnlyPlace.h"
#include "support/RunsApart.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QtEndian>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <optional>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;
using pel::test::killedLogWriter;

namespace {

// Runs the statements on the file through SQLite alone, as another tool would.
void runRaw(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "") << " in " << sql;
    sqlite3_free(error);
    sqlite3_close(db);
}

// Bytes 18 and 19 of the file's header: 1 for rollback-journal mode, 2 for write-ahead-log mode.
QByteArray modeBytes(const QString& file) {
    return test::readFile(file).mid(18, 2);
}

// The log with the size its frame `index` (from 0) gives the file after its write set to `pages`,
// every checksum from that frame on fitted, so that SQLite takes it as written.
QByteArray withCommitSize(QByteArray log, int index, quint32 pages) {
    const auto word = [&](qint64 at, bool big) {
        return big ? qFromBigEndian<quint32>(log.constData() + at) : qFromLittleEndian<quint32>(log.constData() + at);
    };
    const bool bigWords = (word(0, true) & 1) != 0;
    const qint64 frameSize = 24 + qint64(word(8, true));
    quint32 sums[2] = {word(24, true), word(28, true)};
    const auto sum = [&](qint64 at, qint64 n) {
        for (qint64 i = 0; i < n; i += 8) {
            sums[0] += word(at + i, bigWords) + sums[1];
            sums[1] += word(at + i + 4, bigWords) + sums[0];
        }
    };
    for (int f = 0; 32 + (f + 1) * frameSize <= log.size(); ++f) {
        const qint64 at = 32 + f * frameSize;
        if (f == index)
            qToBigEndian(pages, log.data() + at + 4);
        sum(at, 8);
        sum(at + 24, frameSize - 24);
        qToBigEndian(sums[0], log.data() + at + 16);
        qToBigEndian(sums[1], log.data() + at + 20);
    }
    return log;
}

// The names in the folder, files and folders alike.
QStringList namesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// What SQLite itself reads of the file with the log beside it (its own recovery, in a folder of
// its own): every table's definition and rows, in order, and its check. The file alone when `log`
// is null.
QString asSqliteReads(const QByteArray& fileBytes, const QByteArray* log = nullptr) {
    QTemporaryDir scratch;
    const QString copy = scratch.filePath(QStringLiteral("case"));
    test::writeFile(copy, fileBytes);
    if (log)
        test::writeFile(copy + QStringLiteral("-wal"), *log);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(copy).constData(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return QStringLiteral("not opened");
    }
    QString read;
    const auto rows = [&](const QByteArray& sql) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            read += QStringLiteral("[%1]").arg(QString::fromUtf8(sqlite3_errmsg(db)));
            return QStringList();
        }
        QStringList first;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            QStringList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i)
                row << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, i)));
            first << row.value(0);
            read += row.join(QLatin1Char('|')) + QLatin1Char('\n');
        }
        if (rc != SQLITE_DONE)
            read += QStringLiteral("[%1]").arg(rc);
        sqlite3_finalize(stmt);
        return first;
    };
    for (const QString& table : rows("SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name"))
        rows("SELECT * FROM \"" + table.toUtf8() + "\" ORDER BY 1");
    rows("PRAGMA integrity_check");
    sqlite3_close(db);
    return read;
}

class WriteAheadLog : public ::testing::Test {
protected:
    void SetUp() override {
        takeSetAsideJournals();
        makeCase();
    }
    // The case anew: one row, written by the program, and another table, as a case holds tables a
    // write does not change (a write of every page of a file leaves nothing of it to show whose
    // the log is).
    void makeCase() {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
            QFile::remove(file + suffix);
        DatabasePtr db = Database::create(file);
        db->execute(QStringLiteral("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, V VARCHAR(20))"));
        db->execute(QStringLiteral("CREATE TABLE T_AREA (F_CODE INTEGER PRIMARY KEY, F_NAME VARCHAR(20))"));
        db->execute(QStringLiteral("INSERT INTO T VALUES (1, 'own')"));
        db->close();
    }
    void TearDown() override {
        setFileStepHook({});
        takeSetAsideJournals();
    }
    QString valueOfRow1() {
        DatabasePtr db = Database::open(file);
        const QString value = db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")).toString();
        db->close();
        return value;
    }
    // The opening played the log beside the file as SQLite plays it, the file back in its own
    // mode, and told once where the file and the log as they stood (`fileBefore`, `log`) are kept;
    // the kept pair is removed then. Where what SQLite plays of it is damaged (SQLite's own check),
    // the log did not fit the file, whole as it stood: the file is as it stood, the log kept and
    // told (expectSetAsideAsNotFitting). Answers what the file holds, as SQLite reads it.
    QString openedAndPlayed(const QByteArray& fileBefore, const QByteArray& log,
                            Database::Access access = Database::Access::Shared) {
        const QString reference = asSqliteReads(fileBefore, &log);
        const bool fits = reference.endsWith(QStringLiteral("\nok\n"));
        EXPECT_TRUE(fits || asSqliteReads(fileBefore).endsWith(QStringLiteral("\nok\n")));
        try {
            Database::open(file, access)->close();
        } catch (const VbError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        const QString read = asSqliteReads(test::readFile(file));
        if (fits) {
            EXPECT_EQ(read, reference);
            expectKeptAndTold(fileBefore, log);
        } else {
            EXPECT_EQ(read, asSqliteReads(fileBefore));
            expectSetAsideAsNotFitting(log);
        }
        EXPECT_FALSE(QFile::exists(wal));
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm")));
        EXPECT_EQ(modeBytes(file), QByteArray("\x01\x01", 2));
        return read;
    }
    // Told once that the log did not fit the file, which is as it stood: the log kept under its
    // kept name (removed then), and no copy of the file beside it.
    void expectSetAsideAsNotFitting(const QByteArray& log) {
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::LogDidNotFit);
        EXPECT_EQ(told[0].database, file);
        const QString keptFile = keptFileBeforeLog(QFileInfo(file).canonicalFilePath(), 1);
        EXPECT_EQ(told[0].setAside, keptLogOf(keptFile));
        EXPECT_TRUE(test::readFile(told[0].setAside) == log) << "the log as it stood is not kept";
        EXPECT_FALSE(QFile::exists(keptFile));
        const QString text = setAsideJournalText(told[0]);
        EXPECT_TRUE(text.contains(QStringLiteral("合わない")) && text.contains(QStringLiteral("元のまま")) &&
                    text.contains(told[0].setAside) && !text.contains(QStringLiteral("反映しました")))
            << text.toStdString();
        QFile::remove(told[0].setAside);
    }
    // Told once, and kept beside the file under the first names: the file and the log as they stood.
    void expectKeptAndTold(const QByteArray& fileBefore, const QByteArray& log) {
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::LogPlayed);
        EXPECT_EQ(told[0].database, file);
        const QString real = QFileInfo(file).canonicalFilePath();
        EXPECT_EQ(told[0].setAside, keptFileBeforeLog(real, 1));
        EXPECT_EQ(told[0].keptLog, keptLogOf(keptFileBeforeLog(real, 1)));
        EXPECT_TRUE(test::readFile(told[0].setAside) == fileBefore) << "the file as it stood is not kept";
        EXPECT_TRUE(test::readFile(told[0].keptLog) == log) << "the log as it stood is not kept";
        const QString text = setAsideJournalText(told[0]);
        EXPECT_TRUE(text.contains(QStringLiteral("反映しました")) && text.contains(told[0].setAside) &&
                    text.contains(told[0].keptLog))
            << text.toStdString();
        QFile::remove(told[0].setAside);
        QFile::remove(told[0].keptLog);
    }
    // The file opened once, stopped before each of its file operations: `check` runs on the case's
    // folder as a kill there would have left it. The number of operations; 0 when the opening did
    // not finish.
    long killedAtEachFileOperation(const std::function<void()>& check) {
        long kills = 0;
        const int exit = test::writeStoppedBeforeEachFileOperation([&] { Database::open(file)->close(); }, [&](long n) {
            SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
            kills = n;
            ASSERT_TRUE(test::checkedInPlaceOfFolder(dir.path(), [&] {
                try {
                    check();
                } catch (const VbError& e) {
                    ADD_FAILURE() << e.description().toStdString();
                }
            }));
        });
        return exit == 0 ? kills : 0;
    }
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
    const QString wal = file + QStringLiteral("-wal");
};

// The file's own log, left by another tool killed after its commits (or after it had begun to
// write them into the file), is played at the opening, the file and the log as they stood kept
// beside it and told once, and the file goes back to its own mode: the log and its shared memory
// gone, the header saying rollback mode.
TEST_F(WriteAheadLog, TheFilesOwnLogIsPlayedAndTheFileGoesBackToItsMode) {
    struct Case {
        const char* what;
        const char* sql;
        bool checkpointed;
    };
    const Case cases[] = {
        {"a write of a row and of page 1", "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3", false},
        {"rows added until the file grows, in two writes",
         "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
         "INSERT INTO T SELECT i, 'row' FROM n; UPDATE T SET V = 'mine' WHERE F_CODE = 1",
         false},
        {"a log killed while it was written into the file",
         "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        const QByteArray log = killedLogWriter(file, c.sql, c.checkpointed);
        ASSERT_TRUE(walStandsBeside(file));
        openedAndPlayed(test::readFile(file), log);
        EXPECT_EQ(valueOfRow1(), QStringLiteral("mine"));
        // The program's writes are journaled in rollback mode again.
        DatabasePtr db = Database::open(file);
        db->execute(QStringLiteral("UPDATE T SET V = 'saved' WHERE F_CODE = 1"));
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        db->close();
        EXPECT_FALSE(QFile::exists(wal));
        EXPECT_TRUE(takeSetAsideJournals().empty());
    }
}

// A tool's session on the case in write-ahead-log mode, the tool killed at its end (its process
// gone, SQLite's automatic checkpoint at 1,000 pages left as it ran): every kind of session
// reaches its last commit at the next opening, as SQLite itself reads the file with the log, and
// the file and the log as they stood are kept and told.
TEST_F(WriteAheadLog, EveryKindOfToolSessionReachesItsLastCommit) {
    const auto rows = [](int from, int to, int width) {
        return "WITH RECURSIVE n(i) AS (SELECT " + QByteArray::number(from) + " UNION ALL SELECT i + 1 FROM n WHERE i < " +
               QByteArray::number(to) + ") INSERT INTO T SELECT i, printf('%0" + QByteArray::number(width) + "d', i) FROM n";
    };
    // About 20 pages a write: the log passes 1,000 pages in its 50th.
    QByteArray manySaves;
    for (int i = 0; i < 60; ++i)
        manySaves += rows(2 + i * 100, 101 + i * 100, 600) + ";";
    enum class End { Killed, WriteBackHeldByItsReader, KilledInItsWriteBack };
    struct Case {
        const char* what;
        QByteArray sql;  // the tool's statements, each its own write; the last sets row 1 to 'last'
        End end;
        int rows;  // T's rows at the last commit
    };
    const Case cases[] = {
        {"one save", "UPDATE T SET V = 'x' WHERE F_CODE = 1", End::Killed, 1},
        {"many saves across the automatic checkpoint", manySaves, End::Killed, 6001},
        {"a checkpoint asked, then more saves",
         rows(2, 2000, 100) + "; PRAGMA wal_checkpoint; " + rows(2001, 2300, 100) + "; DELETE FROM T WHERE F_CODE % 7 = 0",
         End::Killed, 1972},
        {"a write-back held back by the tool's own reader", manySaves, End::WriteBackHeldByItsReader, 6001},
        {"a write-back killed halfway", rows(2, 3000, 200), End::KilledInItsWriteBack, 3000},
        {"a VACUUM", rows(2, 3000, 100) + "; DELETE FROM T WHERE F_CODE > 1000; VACUUM", End::Killed, 1000},
        {"a table renamed, one dropped and one made",
         "ALTER TABLE T_AREA RENAME TO T_AREA_OLD; DROP TABLE T_AREA_OLD; CREATE TABLE T_NEW (A INTEGER); "
         "INSERT INTO T_NEW VALUES (7); " + rows(2, 500, 100),
         End::Killed, 500},
        {"automatic vacuum",
         "PRAGMA auto_vacuum = FULL; VACUUM; " + rows(2, 2000, 100) +
             "; CREATE INDEX T_V ON T (V); CREATE TABLE T_MORE (A); DROP INDEX T_V; DELETE FROM T WHERE F_CODE > 800",
         End::Killed, 800},
        {"an import", "CREATE TABLE T_IMPORTED (K INTEGER PRIMARY KEY, V TEXT); " + rows(2, 8000, 200) +
                          "; INSERT INTO T_IMPORTED SELECT * FROM T",
         End::Killed, 8000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        const QByteArray sql = c.sql + "; UPDATE T SET V = 'last' WHERE F_CODE = 1";
        const pid_t tool = ::fork();
        ASSERT_GE(tool, 0);
        if (tool == 0) {
            sqlite3* db = nullptr;
            sqlite3* reader = nullptr;
            if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(3);
            if (c.end == End::WriteBackHeldByItsReader &&
                (sqlite3_open(QFile::encodeName(file).constData(), &reader) != SQLITE_OK ||
                 sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM T", nullptr, nullptr, nullptr) != SQLITE_OK))
                _exit(4);
            if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(5);
            // Killed: nothing closed.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(tool, &status, 0), tool);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const QByteArray log = test::readFile(wal);
        ASSERT_FALSE(log.isEmpty());
        if (c.end == End::KilledInItsWriteBack) {
            // The pages in its first half written back, as SQLite writes them (in order), and no more.
            const QByteArray before = test::readFile(file);
            QTemporaryDir scratch;
            const QString copy = scratch.filePath(QStringLiteral("case"));
            test::writeFile(copy, before);
            test::writeFile(copy + QStringLiteral("-wal"), log);
            runRaw(copy, "PRAGMA wal_checkpoint(TRUNCATE)");
            const QByteArray after = test::readFile(copy);
            const qsizetype half = std::min(before.size(), after.size()) / 2 / 4096 * 4096;
            ASSERT_NE(after.left(half), before.left(half));
            test::writeFile(file, after.left(half) + before.mid(half));
        }
        const QString read = openedAndPlayed(test::readFile(file), log);
        EXPECT_TRUE(read.contains(QStringLiteral("1|last\n"))) << "the last commit was not reached";
        EXPECT_TRUE(read.endsWith(QStringLiteral("ok\n"))) << read.right(200).toStdString();
        DatabasePtr db = Database::open(file);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")), QVariant(c.rows));
        db->close();
    }
}

// Another copy's log beside the file (a folder copied over the case, a sync tool), and the file's
// own whose writes never touched page 1: nothing in the files shows whose a log is, so each is
// played as SQLite plays it, the file and the log as they stood kept beside it and told.
TEST_F(WriteAheadLog, ALogOfAnotherCopyIsPlayedWithTheFileAsItStoodKept) {
    struct Case {
        const char* what;
        bool fileInLogMode;     // the file itself put in write-ahead-log mode first
        const char* fileWrite;  // what the file was written with since the copy was taken
        const char* otherSql;   // what the log beside it holds, written on the copy (or on the file)
        bool ownLog;            // the log is the file's own
    };
    const Case cases[] = {
        {"another copy's, beside a file in that mode written once since (the copy twice)", true,
         "UPDATE T SET V = 'own2' WHERE F_CODE = 1; PRAGMA user_version = 1",
         "UPDATE T SET V = 'other' WHERE F_CODE = 1; PRAGMA user_version = 8; PRAGMA user_version = 9", false},
        {"another copy's, beside a file in rollback mode written once since", false,
         "UPDATE T SET V = 'own2' WHERE F_CODE = 1; PRAGMA user_version = 1",
         "UPDATE T SET V = 'other' WHERE F_CODE = 1; PRAGMA user_version = 9", false},
        {"another copy's, beside a file the program wrote since", true, nullptr,
         "UPDATE T SET V = 'other' WHERE F_CODE = 1; PRAGMA user_version = 9", false},
        {"the file's own, whose write never touched page 1", true, nullptr,
         "UPDATE T SET V = 'other' WHERE F_CODE = 1", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        if (c.fileInLogMode)
            runRaw(file, "PRAGMA journal_mode = WAL");
        const QString other = dir.filePath(QStringLiteral("other.MDB"));
        QFile::remove(other);
        ASSERT_TRUE(QFile::copy(file, other));
        if (c.fileWrite) {
            runRaw(file, c.fileWrite);
        } else if (!c.ownLog) {
            DatabasePtr db = Database::open(file);
            db->execute(QStringLiteral("UPDATE T SET V = 'own2' WHERE F_CODE = 1"));
            db->close();
        }
        QByteArray log;
        if (c.ownLog) {
            log = killedLogWriter(file, c.otherSql);
        } else {
            log = killedLogWriter(other, c.otherSql);
            QFile::rename(other + QStringLiteral("-wal"), wal);
        }
        const QByteArray before = test::readFile(file);
        openedAndPlayed(before, log);
        EXPECT_EQ(valueOfRow1(), QStringLiteral("other"));
    }
}

// Another program that has the file open in write-ahead-log mode uses the log: the file is in use,
// and neither the log nor the file is touched.
TEST_F(WriteAheadLog, ALiveWritersLogIsInUseAndLeftAlone) {
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        sqlite3* db = nullptr;
        if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK ||
            sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0; "
                         "UPDATE T SET V = 'live' WHERE F_CODE = 1; PRAGMA user_version = 4",
                         nullptr, nullptr, nullptr) != SQLITE_OK)
            _exit(3);
        char c = 'r';
        if (::write(ready[1], &c, 1) != 1 || ::read(done[0], &c, 1) != 1)
            _exit(4);
        _exit(0);
    }
    const auto ended = qScopeGuard([&] {
        const char c = 'd';
        [[maybe_unused]] const ssize_t told = ::write(done[1], &c, 1);
        ::waitpid(writer, nullptr, 0);
        for (const int fd : {ready[0], ready[1], done[0], done[1]})
            ::close(fd);
    });
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    const QByteArray fileBefore = test::readFile(file);
    const QByteArray logBefore = test::readFile(wal);
    ASSERT_FALSE(logBefore.isEmpty());
    EXPECT_EQ(journalBeside(file), JournalBeside::InUse);
    for (const Database::Access access : {Database::Access::Shared, Database::Access::Exclusive}) {
        const SharedOpeningWait noWait(0);
        try {
            Database::open(file, access);
            ADD_FAILURE() << "a file another program uses was opened";
        } catch (const VbError& e) {
            EXPECT_TRUE(e.description().contains(QStringLiteral("使用中"))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(test::readFile(file), fileBefore);
    EXPECT_EQ(test::readFile(wal), logBefore);
    EXPECT_TRUE(takeSetAsideJournals().empty());
}

// A connection that only reads never reads the file past a log beside it: it says that opening the
// folder judges the log and carries its writes into the file when it is the file's; the log stays
// for that opening.
TEST_F(WriteAheadLog, AReaderNeverReadsTheFilePastALog) {
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    ASSERT_TRUE(QFile::copy(file, other));
    const QByteArray log = killedLogWriter(other, "UPDATE T SET V = 'other' WHERE F_CODE = 1; PRAGMA user_version = 9");
    ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), wal));
    try {
        Database::open(file, Database::Access::ReadOnly);
        ADD_FAILURE() << "the file was read past its log";
    } catch (const VbError& e) {
        EXPECT_EQ(e.description(), walUnplayedByAReaderError(file, true).description());
        EXPECT_FALSE(e.description().contains(QStringLiteral("元に戻"))) << e.description().toStdString();
    }
    EXPECT_EQ(test::readFile(wal), log);
    EXPECT_TRUE(takeSetAsideJournals().empty());
}

// Settling a folder plays the file's own log, as it plays a journal, before the folder is moved.
TEST_F(WriteAheadLog, SettlingTheFolderPlaysTheFilesOwnLog) {
    killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3");
    settleJournals(dir.path());
    EXPECT_FALSE(QFile::exists(wal));
    EXPECT_EQ(modeBytes(file), QByteArray("\x01\x01", 2));
    EXPECT_EQ(valueOfRow1(), QStringLiteral("mine"));
}

// A log put beside a connection opened before it (another program putting the file in that mode
// and writing) is never read by it: the connection says the file is in use.
TEST_F(WriteAheadLog, ALogPutBesideAnOpenConnectionIsNeverRead) {
    DatabasePtr db = Database::open(file);
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")).toString(), QStringLiteral("own"));
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    ASSERT_TRUE(QFile::copy(file, other));
    killedLogWriter(other, "UPDATE T SET V = 'other' WHERE F_CODE = 1; PRAGMA user_version = 9");
    ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), wal));
    try {
        const QString value = db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")).toString();
        EXPECT_EQ(value, QStringLiteral("own"));
    } catch (const VbError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("使用中"))) << e.description().toStdString();
    }
    db->close();
    EXPECT_TRUE(QFile::exists(wal));
}


// What a connection's first read plays of a log is the log kept, byte for byte, read from its kept
// copy: a frame written since at the log's name is never read; a log grown since, another file put
// at its name, or a log no opening kept, is refused, and nothing of it is played.
TEST_F(WriteAheadLog, OnlyTheLogKeptIsRead) {
    killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3");
    const QByteArray judgedBytes = test::readFile(wal);
    const QByteArray fileBytes = test::readFile(file);
    const QString keptCopy = dir.filePath(QStringLiteral("kept.wal"));
    test::writeFile(keptCopy, judgedBytes);
    // In its last frame, the one that commits 'mine': read from the name, SQLite would stop before.
    QByteArray rewritten = judgedBytes;
    rewritten[rewritten.size() - 100] = char(rewritten.at(rewritten.size() - 100) ^ 0x55);
    const QString arriving = dir.filePath(QStringLiteral("arriving"));
    struct Case {
        const char* what;
        std::function<void()> since;  // what happens at the log's name once it was looked at
        bool judged;                  // a WalToPlay lives
        bool read;
    };
    const Case cases[] = {
        {"the log kept", [] {}, true, true},
        {"a frame rewritten since, in place", [&] { test::writeFile(wal, rewritten); }, true, true},
        {"grown since", [&] { test::writeFile(wal, judgedBytes + QByteArray(4096 + 24, '\x01')); }, true, false},
        {"another file of the same bytes put at its name",
         [&] {
             test::writeFile(arriving, judgedBytes);
             ASSERT_TRUE(std::rename(QFile::encodeName(arriving).constData(), QFile::encodeName(wal).constData()) == 0);
         },
         true, false},
        {"none kept", [] {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(file, fileBytes);
        QFile::remove(wal);
        test::writeFile(wal, judgedBytes);
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READWRITE,
                                  walCheckedFileSystemOver(nullptr)),
                  SQLITE_OK);
        std::optional<WalToPlay> judged;
        if (c.judged) {
            judged.emplace(walSqliteUses(db));
            judged->looked = whichFileAt(QFile::encodeName(wal));
            judged->source = ::open(QFile::encodeName(keptCopy).constData(), O_RDONLY | O_CLOEXEC);
        }
        c.since();
        // Read as the file's schema is read (by the statement's preparation), then its row.
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT V FROM T WHERE F_CODE = 1", -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        if (c.read) {
            ASSERT_EQ(rc, SQLITE_ROW);
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "mine");
        } else {
            EXPECT_NE(rc, SQLITE_ROW);
            if (judged)
                EXPECT_TRUE(judged->refused);
        }
        sqlite3_finalize(stmt);
        judged.reset();
        sqlite3_close(db);
        if (!c.read)
            EXPECT_EQ(test::readFile(file), fileBytes);
    }
}

// Once the file's own log is written into it, SQLite deletes the log by its name as the file goes
// back to its own mode: only the log it played goes. A file renamed over that name meanwhile (a
// memo of the user's, another copy's log) is set aside beside the file and told, never deleted,
// also where the place has no rename that never replaces (it is linked to its new name instead);
// where the place has neither, it is left at the log's name and told by that name (and the file is
// not read past it until it is moved). The file holds the log's writes either way.
TEST_F(WriteAheadLog, AFileRenamedOverThePlayedLogIsSetAsideNotDeleted) {
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    QFile::remove(other);
    ASSERT_TRUE(QFile::copy(file, other));
    const QByteArray anotherCopys =
        killedLogWriter(other, "UPDATE T SET V = 'other' WHERE F_CODE = 1; PRAGMA user_version = 9");
    QFile::remove(other + QStringLiteral("-wal"));
    const QByteArray memo("東町の評価メモ\n");
    struct Case {
        const char* what;
        QByteArray arriving;
        int rename;  // what the place answers a rename that never replaces
        int link;    // what it answers a link
        SetAsideJournal::Why why;
    };
    const Case cases[] = {
        {"a memo of the user's", memo, 0, 0, SetAsideJournal::Why::InPlaceOfThePlayedLog},
        {"another copy's log", anotherCopys, 0, 0, SetAsideJournal::Why::InPlaceOfThePlayedLog},
        {"a memo, on a place without a rename that never replaces", memo, EINVAL, 0,
         SetAsideJournal::Why::InPlaceOfThePlayedLog},
        {"a memo, on a place with neither that rename nor links", memo, EINVAL, EPERM,
         SetAsideJournal::Why::LeftInPlaceOfThePlayed},
    };
    const QString arriving = dir.filePath(QStringLiteral("arriving.tmp"));
    for (const Case& k : cases) {
        for (const Database::Access access : {Database::Access::Shared, Database::Access::Exclusive}) {
            SCOPED_TRACE(k.what);
            SCOPED_TRACE(access == Database::Access::Shared ? "opened" : "opened exclusively");
            makeCase();
            killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3");
            bool put = false;
            setFileStepHook([&](FileStep step, const QString& path) {
                const bool log = path.endsWith(QStringLiteral("-wal"));
                // Renamed over the log as it is about to be deleted.
                if (step == FileStep::Remove && log && !put) {
                    put = true;
                    test::writeFile(arriving, k.arriving);
                    EXPECT_EQ(std::rename(QFile::encodeName(arriving).constData(), QFile::encodeName(wal).constData()),
                              0);
                    return 0;
                }
                if (step == FileStep::Rename && log)
                    return k.rename;
                if (step == FileStep::Link && path.contains(QStringLiteral("-wal")))
                    return k.link;
                return 0;
            });
            try {
                DatabasePtr db = Database::open(file, access);
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")).toString(),
                          QStringLiteral("mine"));
                db->close();
            } catch (const VbError& e) {
                // Left at the log's name, it keeps the file from being read past it until it is
                // moved: a place that can move nothing without replacing cannot set it aside.
                EXPECT_EQ(k.why, SetAsideJournal::Why::LeftInPlaceOfThePlayed) << e.description().toStdString();
                EXPECT_TRUE(e.description().contains(QStringLiteral("名前を変えられない")) &&
                            e.description().contains(QFileInfo(file).canonicalFilePath() + QStringLiteral("-wal")))
                    << e.description().toStdString();
            }
            setFileStepHook({});
            EXPECT_TRUE(put);
            // The log was played with the file as it stood kept (told as every log played is).
            std::vector<SetAsideJournal> told;
            for (const SetAsideJournal& t : takeSetAsideJournals()) {
                if (t.why != SetAsideJournal::Why::LogPlayed) {
                    told.push_back(t);
                    continue;
                }
                QFile::remove(t.setAside);
                QFile::remove(t.keptLog);
            }
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told[0].why, k.why);
            EXPECT_EQ(told[0].database, file);
            const QString text = setAsideJournalText(told[0]);
            EXPECT_TRUE(text.contains(file) && text.contains(told[0].setAside)) << text.toStdString();
            if (k.why == SetAsideJournal::Why::LeftInPlaceOfThePlayed) {
                EXPECT_EQ(told[0].setAside, QFileInfo(file).canonicalFilePath() + QStringLiteral("-wal"));
            } else {
                EXPECT_EQ(told.size(), 1u);
                EXPECT_EQ(test::readFile(told[0].setAside), k.arriving);
                EXPECT_FALSE(QFile::exists(wal));
                EXPECT_TRUE(text.contains(QStringLiteral("削除せずに"))) << text.toStdString();
            }
            // What arrived stands somewhere, whole: where it was told to be, or where the next read,
            // which found it at the log's name, set it aside (told too).
            bool kept = QFile::exists(wal) && test::readFile(wal) == k.arriving;
            for (const SetAsideJournal& t : told) {
                kept = kept || (QFile::exists(t.setAside) && test::readFile(t.setAside) == k.arriving);
                if (t.setAside != told[0].setAside || k.why != SetAsideJournal::Why::LeftInPlaceOfThePlayed)
                    QFile::remove(t.setAside);
            }
            EXPECT_TRUE(kept);
            QFile::remove(wal);
            EXPECT_EQ(valueOfRow1(), QStringLiteral("mine"));
            EXPECT_EQ(modeBytes(file), QByteArray("\x01\x01", 2));
        }
    }
}

// Two copies of a file in that mode each append as many rows, alike in size but not in content,
// and the file writes its own into itself; the copy's log then holds an image of page 1 byte for
// byte the file's (in that mode page 1 changes only as the file grows). Nothing tells it from the
// file's own: it is played as SQLite plays it (its pages replace the file's), and the file and the
// log as they stood are kept and told, so that the file's own rows are never out of reach.
TEST_F(WriteAheadLog, AnotherCopysLogWithTheFilesPage1IsPlayedWithTheFileKept) {
    runRaw(file, "PRAGMA journal_mode = WAL");
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    QFile::remove(other);
    ASSERT_TRUE(QFile::copy(file, other));
    const char* const appendOwn =
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 501) INSERT INTO T SELECT i, 'own' FROM n";
    runRaw(file, appendOwn);
    ASSERT_FALSE(QFile::exists(wal));
    const QByteArray log = killedLogWriter(
        other,
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 501) INSERT INTO T SELECT i, 'cpy' FROM n");
    const WalFrames frames = walFramesOf(log);
    const QByteArray page1 = test::readFile(file).left(frames.pageSize);
    ASSERT_TRUE(log.contains(page1)) << "the copy's page 1 is not the file's";
    ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), wal));

    EXPECT_EQ(journalBeside(file), JournalBeside::MayBeOwn);
    const QByteArray before = test::readFile(file);
    EXPECT_EQ(asSqliteReads(before).count(QStringLiteral("|own\n")), 501);
    openedAndPlayed(before, log);
}

// Two copies of a file in that mode part, and each writes page 1 since: each appends 124 rows
// (alike in length, so that their pages are laid out alike), written into the file by the tool
// that wrote them, and the copy then writes more into a log that is put beside the file. Whether
// the copy wrote page 1 more often before its log began, its log wrote at another size before its
// first write of page 1, or neither (then nothing at all tells the copy's log from the file's
// own), the log is played as SQLite plays it, the file and the log as they stood kept and told.
TEST_F(WriteAheadLog, TwoCopiesThatEachWrotePage1SinceTheyPartedArePlayedWithTheFileKept) {
    // 124 rows of the given mark, each `width` characters long.
    const auto append124 = [](const char* mark, int width) {
        return QByteArray("WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 125) "
                          "INSERT INTO T SELECT i, '") +
               mark + "' || printf('%0" + QByteArray::number(width - 3) + "d', i) FROM n";
    };
    const char* const log600 =
        "WITH RECURSIVE n(i) AS (SELECT 126 UNION ALL SELECT i + 1 FROM n WHERE i < 725) "
        "INSERT INTO T SELECT i, printf('cpy%097d', i) FROM n";
    struct Case {
        const char* what;
        int copysWidth;                // the length of the copy's 124 rows
        const char* copyBeforeItsLog;  // what the copy wrote into itself before its log, past the rows
        const char* firstInItsLog;     // what its log holds before the 600 rows
    };
    const Case cases[] = {
        {"the copy wrote page 1 once more before its log", 100, "PRAGMA user_version = 7", nullptr},
        {"the copy's log wrote at another size before its first write of page 1", 300, nullptr,
         "UPDATE T SET V = 'cpy' WHERE F_CODE = 1"},
        {"the copy wrote page 1 as often and kept the file's size", 100, nullptr, nullptr},
    };
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        runRaw(file, "PRAGMA journal_mode = WAL");
        QFile::remove(other);
        ASSERT_TRUE(QFile::copy(file, other));
        runRaw(file, append124("own", 100).constData());
        runRaw(other, append124("cpy", c.copysWidth).constData());
        if (c.copyBeforeItsLog)
            runRaw(other, c.copyBeforeItsLog);
        const QByteArray fileBefore = test::readFile(file);
        const QByteArray copyBefore = test::readFile(other);
        ASSERT_EQ(fileBefore.mid(24, 4) == copyBefore.mid(24, 4), c.copyBeforeItsLog == nullptr)
            << "the copies' page 1 were not written as often as the case says";
        ASSERT_EQ(fileBefore.size() == copyBefore.size(), c.copysWidth == 100);
        const QByteArray sql =
            c.firstInItsLog ? QByteArray(c.firstInItsLog) + "; " + QByteArray(log600) : QByteArray(log600);
        const QByteArray log = killedLogWriter(other, sql.constData());
        ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), wal));

        EXPECT_EQ(journalBeside(file), JournalBeside::MayBeOwn);
        EXPECT_EQ(asSqliteReads(fileBefore).count(QStringLiteral("|own")), 125);
        openedAndPlayed(fileBefore, log);
    }
}

// Rows from `from` to `to` added to T, each 100 characters long and marked.
QByteArray rowsAdded(int from, int to, const char* mark) {
    return "WITH RECURSIVE n(i) AS (SELECT " + QByteArray::number(from) + " UNION ALL SELECT i + 1 FROM n WHERE i < " +
           QByteArray::number(to) + ") INSERT INTO T SELECT i, printf('" + mark + "%097d', i) FROM n";
}

// The file's change counter (page 1, offset 24).
quint32 changeCounter(const QString& file) {
    return qFromBigEndian<quint32>(test::readFile(file).constData() + 24);
}

// Writes page 1 of the file in write-ahead-log mode, by another tool, until its change counter is
// the one given (each such write moves it on by one).
void counterMovedTo(const QString& file, quint32 counter) {
    for (int i = 0; changeCounter(file) < counter && i < 100000; ++i)
        runRaw(file, QByteArray("PRAGMA user_version = " + QByteArray::number(i % 7 + 10)).constData());
}

// Whatever its writes show of the file they were made on (the file's own log growing it, or
// beginning with a VACUUM, or with one between its writes, or writing every page of a file of a
// few pages; another copy's that wrote page 1 as often, or was larger or smaller when its log
// began, or began with a VACUUM; another case's whose change counter matched), a log is played as
// SQLite plays it, the file and the log as they stood kept and told. Where it was made on this
// file, the file holds its last commit.
TEST_F(WriteAheadLog, ALogIsPlayedWhateverItsWritesShowOfTheFile) {
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    // The file in that mode with the rows given, and a copy taken then beside it.
    const auto parted = [&](int rows) {
        makeCase();
        runRaw(file, "PRAGMA journal_mode = WAL; DELETE FROM T");
        runRaw(file, rowsAdded(1, rows, "own").constData());
        QFile::remove(other);
        QFile::remove(other + QStringLiteral("-wal"));
        QFile::copy(file, other);
    };
    // Another copy's log put beside the file: the file and the copy wrote what they did since they
    // parted (into themselves), then the copy its log.
    const auto copysLog = [&](int rows, const QByteArray& fileWrote, const QByteArray& copyWrote,
                              const QByteArray& logged) {
        parted(rows);
        runRaw(file, fileWrote.constData());
        runRaw(other, copyWrote.constData());
        const QByteArray log = killedLogWriter(other, logged.constData());
        QFile::rename(other + QStringLiteral("-wal"), wal);
        return log;
    };
    struct Case {
        const char* what;
        std::function<QByteArray()> put;  // puts the log beside the file: its bytes
        int rowsAfter;            // the file's rows after the opening (-1: another's log, as SQLite reads it)
        const char* markOfRow1;   // the mark of row 1's value then
    };
    const Case cases[] = {
        {"the file's own, its first write growing the file",
         [&] {
             parted(2000);
             return killedLogWriter(file, (rowsAdded(2001, 2600, "new") + "; UPDATE T SET V = 'mine' WHERE F_CODE = 1").constData());
         },
         2600, "mine"},
        {"the file's own, beginning with a VACUUM",
         [&] {
             parted(2000);
             runRaw(file, "DELETE FROM T WHERE F_CODE > 1500");
             return killedLogWriter(file, "VACUUM; UPDATE T SET V = 'mine' WHERE F_CODE = 1");
         },
         1500, "mine"},
        {"the file's own, a VACUUM between its writes",
         [&] {
             parted(2000);
             return killedLogWriter(file, "DELETE FROM T WHERE F_CODE > 1500; VACUUM; UPDATE T SET V = 'mine' WHERE F_CODE = 1");
         },
         1500, "mine"},
        {"another copy's that wrote page 1 as often and kept the file's size",
         [&] { return copysLog(2000, "PRAGMA user_version = 1", "PRAGMA user_version = 2", rowsAdded(2001, 2400, "cpy")); },
         2400, "own"},
        {"another copy's, 1,200 rows when its log began, its first write growing it past the file's size",
         [&] {
             return copysLog(1000, rowsAdded(1001, 2500, "own"), rowsAdded(1001, 1200, "cpy"), rowsAdded(1201, 4000, "cpy"));
         },
         4000, "own"},
        {"the file's own, in a file of a few pages every one of which its first write writes",
         [&] {
             makeCase();
             runRaw(file, "DROP TABLE T_AREA; VACUUM");
             return killedLogWriter(file, (rowsAdded(2, 300, "new") + "; UPDATE T SET V = 'mine' WHERE F_CODE = 1").constData());
         },
         300, "mine"},
        {"another copy's, 4,000 rows when its log began beside the file's 2,500",
         [&] {
             return copysLog(2000, rowsAdded(2001, 2500, "own"), rowsAdded(2001, 4000, "cpy"),
                             "PRAGMA user_version = 5; UPDATE T SET V = printf('cpz%097d', F_CODE); " +
                                 rowsAdded(4001, 4400, "cpy"));
         },
         -1, ""},
        {"another copy's, 1,200 rows when its log began beside the file's 2,500",
         [&] {
             return copysLog(1000, rowsAdded(1001, 2500, "own"), rowsAdded(1001, 1200, "cpy"),
                             "PRAGMA user_version = 5; UPDATE T SET V = printf('cpz%097d', F_CODE); " +
                                 rowsAdded(1201, 1300, "cpy"));
         },
         -1, ""},
        {"another copy's, beginning with a VACUUM",
         [&] {
             return copysLog(2500, "PRAGMA user_version = 1", "DELETE FROM T WHERE F_CODE > 1200",
                             "VACUUM; UPDATE T SET V = 'cpy' WHERE F_CODE = 1");
         },
         -1, ""},
        {"another case's whose change counter matched",
         [&] {
             parted(2000);
             QFile::remove(other);
             {
                 DatabasePtr db = Database::create(other);
                 db->execute(QStringLiteral("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, V VARCHAR(20))"));
                 db->close();
             }
             runRaw(other, "PRAGMA journal_mode = WAL");
             runRaw(other, rowsAdded(1, 1700, "oth").constData());
             counterMovedTo(other, changeCounter(file));
             counterMovedTo(file, changeCounter(other));
             const QByteArray log = killedLogWriter(other, "VACUUM; UPDATE T SET V = 'oth' WHERE F_CODE = 1");
             QFile::rename(other + QStringLiteral("-wal"), wal);
             return log;
         },
         -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray log = c.put();
        ASSERT_TRUE(walStandsBeside(file));
        EXPECT_EQ(journalBeside(file), JournalBeside::MayBeOwn);
        const QString read = openedAndPlayed(test::readFile(file), log);
        if (c.rowsAfter < 0)
            continue;
        EXPECT_TRUE(read.endsWith(QStringLiteral("ok\n"))) << read.right(200).toStdString();
        DatabasePtr db = Database::open(file);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")), QVariant(c.rowsAfter));
        EXPECT_TRUE(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")).toString().startsWith(
            QLatin1String(c.markOfRow1)));
        db->close();
    }
}

// What the hub's search says of a log beside a case is what the opening then does with it: plays
// it (whoever's it is), sets aside what stands at its name and is no log, or finds the file in use
// (ALiveWritersLogIsInUseAndLeftAlone); none when no log, or only an empty one, stands.
TEST_F(WriteAheadLog, TheHubsSearchSeesTheLogAsTheOpeningDoes) {
    struct Case {
        const char* what;
        std::function<void()> put;
        JournalBeside searched;
    };
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    const Case cases[] = {
        {"none", [] {}, JournalBeside::None},
        {"an empty log", [&] { test::writeFile(wal, QByteArray()); }, JournalBeside::None},
        {"the file's own", [&] { killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3"); },
         JournalBeside::MayBeOwn},
        {"the file's own, written into the file already",
         [&] { killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3", true); },
         JournalBeside::MayBeOwn},
        {"another copy's",
         [&] {
             QFile::remove(other);
             QFile::copy(file, other);
             DatabasePtr db = Database::open(file);
             db->execute(QStringLiteral("UPDATE T SET V = 'own2' WHERE F_CODE = 1"));
             db->close();
             killedLogWriter(other, "UPDATE T SET V = 'other' WHERE F_CODE = 1; PRAGMA user_version = 9");
             QFile::rename(other + QStringLiteral("-wal"), wal);
         },
         JournalBeside::MayBeOwn},
        {"a memo at its name", [&] { test::writeFile(wal, QByteArray("東町の評価メモ\n")); }, JournalBeside::Refused},
        {"a folder at its name", [&] { QDir().mkdir(wal); }, JournalBeside::Refused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        QDir(wal).removeRecursively();
        c.put();
        const QStringList before = namesIn(dir.path());
        EXPECT_EQ(journalBeside(file), c.searched);
        // The search moved and wrote nothing.
        EXPECT_EQ(namesIn(dir.path()), before);
        DatabasePtr db = Database::open(file);
        db->close();
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        // Played with the file and the log as they stood kept, or set aside: told once.
        EXPECT_EQ(told.size(), c.searched == JournalBeside::None ? 0u : 1u);
        for (const SetAsideJournal& t : told) {
            EXPECT_EQ(t.why == SetAsideJournal::Why::LogPlayed, c.searched == JournalBeside::MayBeOwn);
            QFile::remove(t.keptLog);
            if (QFileInfo(t.setAside).isDir())
                QDir(t.setAside).removeRecursively();
            else
                QFile::remove(t.setAside);
        }
        EXPECT_FALSE(walStandsBeside(file));
    }
}

// Another case's log, its file laid out otherwise (a table of 2,000 rows, the page size given), as
// a tool killed after its last commit leaves it: its bytes.
QByteArray anotherCasesLog(const QString& other, int pageSize) {
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(other + suffix);
    runRaw(other, ("PRAGMA page_size = " + QByteArray::number(pageSize) +
                   "; CREATE TABLE X (A INTEGER PRIMARY KEY, B TEXT); "
                   "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                   "INSERT INTO X SELECT i, printf('%0100d', i) FROM n")
                      .constData());
    return killedLogWriter(other, "UPDATE X SET B = 'z' WHERE A % 40 = 0; PRAGMA user_version = 5");
}

// Each text says what was set aside or played: a log's writes go forward, so none speaks of taking
// the file back; what stood at the log's name and was no log is told as what it is, a log of a
// format SQLite does not read as one, a log played with where the file and the log as they stood
// are kept, and a log whose play SQLite's check finds damaged as one that did not fit the file.
TEST_F(WriteAheadLog, EachTextSaysWhatWasSetAside) {
    struct Case {
        const char* what;
        std::function<void()> put;
        SetAsideJournal::Why why;
        const char* says;
    };
    const Case cases[] = {
        {"a folder", [&] { QDir().mkdir(wal); }, SetAsideJournal::Why::NotALog, "書き込みログではないフォルダー"},
        {"a memo", [&] { test::writeFile(wal, QByteArray("東町の評価メモ\n")); }, SetAsideJournal::Why::NotALog,
         "書き込みログではないファイル"},
        {"a log of a format SQLite does not read",
         [&] {
             QByteArray log = killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1");
             qToBigEndian(quint32(3007001), log.data() + 4);
             test::writeFile(wal, log);
         },
         SetAsideJournal::Why::NotWhole, "読めない(形式が違うか、壊れている)"},
        {"a log whose write never touched page 1",
         [&] { killedLogWriter(file, "UPDATE T SET V = 'other' WHERE F_CODE = 1"); }, SetAsideJournal::Why::LogPlayed,
         "反映しました"},
        {"a log whose last write says the file is larger than the pages it holds",
         [&] {
             const QByteArray log =
                 killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3");
             const WalFrames frames = walFramesOf(log);
             test::writeFile(wal, withCommitSize(log, frames.committed - 1, frames.pagesAfter + 3));
         },
         SetAsideJournal::Why::LogPlayed, "反映しました"},
        {"another case's log, its file larger and laid out otherwise",
         [&] {
             const QString other = dir.filePath(QStringLiteral("other.MDB"));
             anotherCasesLog(other, 4096);
             QFile::rename(other + QStringLiteral("-wal"), wal);
         },
         SetAsideJournal::Why::LogDidNotFit, "合わない"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        c.put();
        try {
            Database::open(file)->close();
        } catch (const VbError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, c.why);
        const QString text = setAsideJournalText(told[0]);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.says))) << text.toStdString();
        EXPECT_TRUE(text.contains(file) && text.contains(told[0].setAside)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("元に戻"))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("書き込み途中の記録"))) << text.toStdString();
        if (QFileInfo(told[0].setAside).isDir())
            QDir(told[0].setAside).removeRecursively();
        else
            QFile::remove(told[0].setAside);
        QFile::remove(told[0].keptLog);
    }
    EXPECT_TRUE(walNotReadableError(file, wal).description().contains(QStringLiteral("読む権限がない")));
    EXPECT_FALSE(walNotReadableError(file, wal).description().contains(QStringLiteral("ディスク")));
}

// The file's own log played at the opening (one with a VACUUM among its writes too), the opening
// killed before each file operation of its keeping of the file and the log, its play-back, its
// write-back into the file and the file's return to its own mode: the next opening finds the log's
// writes in the file, whole, the file in its own mode, and beside it one pair only, the file and
// the log as they stood before the first opening (never a file a killed write-back left in part),
// told unless the killed opening had removed the log already; nothing else left beside the file or
// in the private folder.
TEST_F(WriteAheadLog, KilledAtEveryStepOfItsPlayBackTheNextOpeningEndsIt) {
    // A temporary folder of the test's own, in the case's folder: the private folder is copied with
    // it as each kill is checked, and no other run uses it meanwhile.
    const test::TempDirScope temporary(dir.filePath(QStringLiteral("tmp")));
    const char* const logs[] = {
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 300) "
        "INSERT INTO T SELECT i, printf('%020d', i) FROM n; UPDATE T SET V = 'mine' WHERE F_CODE = 1",
        "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO T SELECT i, printf('%020d', i) FROM n; DELETE FROM T WHERE F_CODE > 300; VACUUM; "
        "UPDATE T SET V = 'mine' WHERE F_CODE = 1",
    };
    for (const char* logged : logs) {
    SCOPED_TRACE(logged);
    makeCase();
    const QByteArray log = killedLogWriter(file, logged);
    const QByteArray fileBefore = test::readFile(file);
    const QString real = QFileInfo(file).canonicalFilePath();
    const QString keptFile = keptFileBeforeLog(real, 1);
    const QString room = privateRunFolder();
    ASSERT_FALSE(room.isEmpty());
    const auto trialFolders = [&] { return namesIn(room).filter(QStringLiteral("trial")); };
    int logsLeft = 0;
    int told = 0;
    const auto opened = [&] {
        if (QFile::exists(wal))
            ++logsLeft;
        DatabasePtr db = Database::open(file);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")), QVariant(QStringLiteral("mine")));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")), QVariant(300));
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
        db->close();
        for (const SetAsideJournal& t : takeSetAsideJournals()) {
            ++told;
            EXPECT_EQ(t.why, SetAsideJournal::Why::LogPlayed) << setAsideJournalText(t).toStdString();
            EXPECT_EQ(t.setAside, keptFile);
        }
        EXPECT_EQ(namesIn(dir.path()), (QStringList{QStringLiteral("Osmira.MDB"), QFileInfo(keptFile).fileName(),
                                                    QFileInfo(keptLogOf(keptFile)).fileName(), QStringLiteral("tmp")}));
        EXPECT_TRUE(test::readFile(keptFile) == fileBefore) << "the file as it stood is not what is kept";
        EXPECT_TRUE(test::readFile(keptLogOf(keptFile)) == log) << "the log as it stood is not what is kept";
        EXPECT_EQ(modeBytes(file), QByteArray("\x01\x01", 2));
        EXPECT_TRUE(trialFolders().isEmpty()) << trialFolders().join(QLatin1Char(' ')).toStdString();
    };
    const long kills = killedAtEachFileOperation(opened);
    ASSERT_GT(kills, 0);
    opened();
    EXPECT_GT(logsLeft, 0);
    EXPECT_GT(told, 0);
    RecordProperty(QByteArray(logged).contains("VACUUM") ? "killsWithAVacuum" : "kills", int(kills));
    QFile::remove(keptFile);
    QFile::remove(keptLogOf(keptFile));
    }
}

// Where the file and the log cannot be kept beside the case (no room, a place that refuses the
// writes, a disk error, every name taken by the user's files), nothing is played: the opening says
// why, with the true number and text, the file and the log stay as they were, nothing is told as
// played, and nothing of the pair is left beside the case (the log's copy, made first, goes again
// where the file's finds no room); the user's files at the names stay untouched. Once the cause is
// gone the next opening plays the log.
TEST_F(WriteAheadLog, WhereTheFileAndTheLogCannotBeKeptNothingIsPlayed) {
    struct Case {
        const char* what;
        int error;           // what the place answers a write of the kept copies
        bool ofTheFileOnly;  // the log kept, then the file refused
        bool namesTaken;     // every name a pair may bear holds a file of the user's
        long number;
        const char* says;
    };
    const Case cases[] = {
        {"no room", ENOSPC, false, false, dberr::DiskFull, "空きが足りない"},
        {"no room left for the file, the log kept", ENOSPC, true, false, dberr::DiskFull, "空きが足りない"},
        {"a place that refuses the writes", EACCES, false, false, dberr::ReadOnly, "書き込みできない場所"},
        {"a disk error", EIO, false, false, dberr::DiskIo, "ディスクまたはネットワークのエラー"},
        {"every name taken", 0, false, true, dberr::Generic, "すべてほかのファイルに使われている"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        const QByteArray log = killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3");
        const QByteArray before = test::readFile(file);
        const QString real = QFileInfo(file).canonicalFilePath();
        const QString keptFile = keptFileBeforeLog(real, 1);
        QStringList users;
        for (int n = 1; c.namesTaken && n <= 1000; ++n) {
            users << keptFileBeforeLog(real, n);
            test::writeFile(users.last(), QByteArray("利用者のメモ"));
        }
        const QStringList namesBefore = namesIn(dir.path());
        setFileStepHook([&](FileStep step, const QString& path) {
            const bool kept = c.ofTheFileOnly ? path == keptFile : path.startsWith(keptFile);
            return step == FileStep::Write && kept ? c.error : 0;
        });
        try {
            Database::open(file)->close();
            ADD_FAILURE() << "opened";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), c.number) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(file) && e.description().contains(QString::fromUtf8(c.says)))
                << e.description().toStdString();
        }
        setFileStepHook({});
        EXPECT_TRUE(takeSetAsideJournals().empty());
        EXPECT_TRUE(test::readFile(file) == before);
        EXPECT_TRUE(test::readFile(wal) == log);
        EXPECT_EQ(namesIn(dir.path()), namesBefore);
        for (const QString& user : users) {
            EXPECT_EQ(test::readFile(user), QByteArray("利用者のメモ"));
            QFile::remove(user);
        }
        openedAndPlayed(before, log);
        EXPECT_EQ(valueOfRow1(), QStringLiteral("mine"));
    }
}

// A log that does not fit the file (what SQLite plays of it its own check finds damaged, or SQLite
// cannot read it at all: "malformed") beside a file whole as it stands: nothing of it is written
// into the file, which stays as it stood; the log is kept under its kept name (no copy of the file
// beside it) and told once, truly; the case opens, and later openings, exclusive ones too, find
// nothing more to tell.
TEST_F(WriteAheadLog, ALogThatDoesNotFitTheFileLeavesItAsItStood) {
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    struct Case {
        const char* what;
        std::function<QByteArray()> put;  // puts the log beside the file: its bytes
    };
    const Case cases[] = {
        {"another case's, its file larger and laid out otherwise",
         [&] {
             const QByteArray log = anotherCasesLog(other, 4096);
             EXPECT_TRUE(QFile::rename(other + QStringLiteral("-wal"), wal));
             return log;
         }},
        {"another case's, of another page size (SQLite cannot read it)",
         [&] {
             const QByteArray log = anotherCasesLog(other, 1024);
             EXPECT_TRUE(QFile::rename(other + QStringLiteral("-wal"), wal));
             return log;
         }},
    };
    for (const Case& c : cases) {
        for (const Database::Access access : {Database::Access::Shared, Database::Access::Exclusive}) {
            SCOPED_TRACE(c.what);
            SCOPED_TRACE(access == Database::Access::Shared ? "opened" : "opened exclusively");
            makeCase();
            const QByteArray log = c.put();
            const QByteArray before = test::readFile(file);
            ASSERT_FALSE(asSqliteReads(before, &log).endsWith(QStringLiteral("\nok\n"))) << "SQLite plays it whole";
            EXPECT_EQ(journalBeside(file), JournalBeside::MayBeOwn);
            openedAndPlayed(before, log, access);
            EXPECT_EQ(valueOfRow1(), QStringLiteral("own"));
            DatabasePtr db = Database::open(file, Database::Access::Exclusive);
            EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
            db->close();
            EXPECT_TRUE(takeSetAsideJournals().empty());
            EXPECT_EQ(namesIn(dir.path()).filter(QStringLiteral("Osmira")), QStringList{QStringLiteral("Osmira.MDB")});
        }
    }
}

// A file damaged already as it stood, beside a log whose play SQLite's check finds damaged too:
// nothing whole is to be put back, and the log is played and told as every log played is, the file
// as it stood kept with it.
TEST_F(WriteAheadLog, ALogBesideAFileDamagedAlreadyIsPlayedAndTold) {
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    const QByteArray log = anotherCasesLog(other, 4096);
    ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), wal));
    // T_AREA's page (the third) no page SQLite knows.
    QByteArray damaged = test::readFile(file);
    damaged[2 * 4096] = char(0x0f);
    test::writeFile(file, damaged);
    ASSERT_FALSE(asSqliteReads(damaged).endsWith(QStringLiteral("\nok\n")));
    try {
        Database::open(file)->close();
    } catch (const VbError&) {
        // The file as SQLite left it may not open: said as a damaged file is.
    }
    expectKeptAndTold(damaged, log);
    EXPECT_FALSE(QFile::exists(wal));
}

// A log SQLite would delete unplayed though it holds frames (its header's checksum or page size
// broken, a salt or a page of a frame before its first commit broken: the tool's commits after it
// would be gone) is set aside whole before SQLite sees it, and told; the file stays as it stood and
// opens. Only a log SQLite takes whole and that commits nothing (a write cut off before its
// commit, a log begun anew over frames written back) is SQLite's to remove, unseen and untold.
TEST_F(WriteAheadLog, ALogSqliteWouldDeleteUnplayedIsKeptAndTold) {
    const QByteArray log = killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3");
    const QByteArray fileBytes = test::readFile(file);
    const auto broken = [&](qsizetype at) {
        QByteArray b = log;
        b[at] = char(b.at(at) ^ 0x40);
        return b;
    };
    QByteArray pageSizeBroken = log;
    qToBigEndian(quint32(3000), pageSizeBroken.data() + 8);
    // Begun anew by SQLite once its frames were written back: its first salt moved on by one, its
    // header's checksum fitted, no frame of the new round written yet.
    QByteArray begunAnew = log;
    qToBigEndian(qFromBigEndian<quint32>(log.constData() + 16) + 1, begunAnew.data() + 16);
    {
        const bool bigWords = (qFromBigEndian<quint32>(log.constData()) & 1) != 0;
        quint32 sums[2] = {0, 0};
        for (int i = 0; i < 24; i += 8) {
            const auto word = [&](int at) {
                return bigWords ? qFromBigEndian<quint32>(begunAnew.constData() + at)
                                : qFromLittleEndian<quint32>(begunAnew.constData() + at);
            };
            sums[0] += word(i) + sums[1];
            sums[1] += word(i + 4) + sums[0];
        }
        qToBigEndian(sums[0], begunAnew.data() + 24);
        qToBigEndian(sums[1], begunAnew.data() + 28);
    }
    makeCase();
    const QByteArray uncommitted = killedLogWriter(
        file, "PRAGMA cache_size = 2; BEGIN; WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
              "INSERT INTO T SELECT i, printf('%0100d', i) FROM n");
    const WalFrames cutOff = walFramesOf(uncommitted);
    ASSERT_TRUE(cutOff.committed == 0 && cutOff.framesHeld > 0 && cutOff.taken == cutOff.framesHeld);
    struct Case {
        const char* what;
        QByteArray log;
        bool kept;
    };
    const Case cases[] = {
        {"its header's checksum broken", broken(24), true},
        {"its page size broken", pageSizeBroken, true},
        {"a salt of its first frame broken", broken(32 + 8), true},
        {"the page of its first frame broken", broken(32 + 24 + 200), true},
        {"frames that commit nothing, whole", uncommitted, false},
        {"begun anew, only the earlier round's frames after its header", begunAnew, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(file, fileBytes);
        test::writeFile(wal, c.log);
        EXPECT_EQ(journalBeside(file), c.kept ? JournalBeside::Refused : JournalBeside::MayBeOwn);
        EXPECT_EQ(valueOfRow1(), QStringLiteral("own"));
        EXPECT_FALSE(QFile::exists(wal));
        EXPECT_EQ(asSqliteReads(test::readFile(file)), asSqliteReads(fileBytes));
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), c.kept ? 1u : 0u);
        if (!c.kept)
            continue;
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::NotWhole);
        EXPECT_TRUE(test::readFile(told[0].setAside) == c.log) << "the log is not kept whole";
        const QString text = setAsideJournalText(told[0]);
        EXPECT_TRUE(text.contains(QStringLiteral("壊れている")) && text.contains(told[0].setAside) &&
                    text.contains(QStringLiteral("反映せずに")))
            << text.toStdString();
        QFile::remove(told[0].setAside);
    }
}

// A log that does not fit the file, the opening killed before each file operation of its keeping,
// its check and its setting aside: the next opening reaches the same end, never a file the play
// damaged: the file as it stood, whole, the log kept under its kept name and nothing else beside
// the file, told by the opening that set it aside.
TEST_F(WriteAheadLog, ALogThatDoesNotFitKilledAtEveryStepLeavesTheFileAsItStood) {
    const test::TempDirScope temporary(dir.filePath(QStringLiteral("tmp")));
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    const QByteArray log = anotherCasesLog(other, 4096);
    for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(other + suffix);
    test::writeFile(wal, log);
    const QByteArray fileBefore = test::readFile(file);
    const QString asItStood = asSqliteReads(fileBefore);
    const QString keptLog = keptLogOf(keptFileBeforeLog(QFileInfo(file).canonicalFilePath(), 1));
    int told = 0;
    const auto opened = [&] {
        DatabasePtr db = Database::open(file);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")), QVariant(QStringLiteral("own")));
        db->close();
        for (const SetAsideJournal& t : takeSetAsideJournals()) {
            ++told;
            EXPECT_EQ(t.why, SetAsideJournal::Why::LogDidNotFit) << setAsideJournalText(t).toStdString();
            EXPECT_EQ(t.setAside, keptLog);
        }
        EXPECT_EQ(asSqliteReads(test::readFile(file)), asItStood);
        EXPECT_EQ(namesIn(dir.path()), (QStringList{QStringLiteral("Osmira.MDB"), QFileInfo(keptLog).fileName(),
                                                    QStringLiteral("tmp")}));
        EXPECT_TRUE(test::readFile(keptLog) == log) << "the log as it stood is not what is kept";
    };
    const long kills = killedAtEachFileOperation(opened);
    ASSERT_GT(kills, 0);
    opened();
    EXPECT_GT(told, 0);
    RecordProperty("kills", int(kills));
}

// A tool's session on the case ended by a kill, ten times over, each followed by an opening: one
// earlier state stands beside the case after each, the one before its last play, the text naming
// the pair it replaced; a file of the user's at a name such a pair may bear is never touched.
TEST_F(WriteAheadLog, OneEarlierStateIsKeptPerCase) {
    const QString real = QFileInfo(file).canonicalFilePath();
    const QString usersMemo = keptFileBeforeLog(real, 2);
    test::writeFile(usersMemo, QByteArray("東町の評価メモ\n"));
    QStringList earlier;
    for (int run = 1; run <= 10; ++run) {
        SCOPED_TRACE(run);
        const QByteArray value = "run" + QByteArray::number(run);
        const pid_t tool = ::fork();
        ASSERT_GE(tool, 0);
        if (tool == 0) {
            sqlite3* db = nullptr;
            const QByteArray sql = "PRAGMA journal_mode = WAL; UPDATE T SET V = '" + value + "' WHERE F_CODE = 1";
            if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK ||
                sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(3);
            _exit(0);  // killed: nothing closed
        }
        int status = 0;
        ASSERT_EQ(::waitpid(tool, &status, 0), tool);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        const QByteArray before = test::readFile(file);
        const QByteArray log = test::readFile(wal);
        EXPECT_EQ(valueOfRow1(), QString::fromLatin1(value));
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::LogPlayed);
        EXPECT_TRUE(test::readFile(told[0].setAside) == before);
        EXPECT_TRUE(test::readFile(told[0].keptLog) == log);
        EXPECT_EQ(told[0].replaced, earlier);
        const QString text = setAsideJournalText(told[0]);
        for (const QString& replaced : earlier)
            EXPECT_TRUE(text.contains(replaced) && text.contains(QStringLiteral("置き換えて削除しました")))
                << text.toStdString();
        QStringList beside{QFileInfo(told[0].setAside).fileName(), QFileInfo(told[0].keptLog).fileName(),
                           QFileInfo(usersMemo).fileName(), QStringLiteral("Osmira.MDB")};
        beside.sort();
        EXPECT_EQ(namesIn(dir.path()), beside);
        earlier = QStringList{told[0].setAside, told[0].keptLog};
    }
    EXPECT_EQ(test::readFile(usersMemo), QByteArray("東町の評価メモ\n"));
}

// A file another program holds for a moment (here for a fraction of the opening's wait, as a
// writer committing or a tool's write-back as it closes holds it) is waited for, the log beside it
// then played: never said to be in use.
TEST_F(WriteAheadLog, AFileHeldForAMomentIsWaitedFor) {
    killedLogWriter(file, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    ASSERT_GE(holder, 0);
    if (holder == 0) {
        // SQLite's exclusive lock: its whole shared range written.
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000000 + 2;
        lock.l_len = 510;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0 || ::write(ready[1], "x", 1) != 1)
            _exit(3);
        ::usleep(300 * 1000);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    try {
        DatabasePtr db = Database::open(file);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")).toString(), QStringLiteral("mine"));
        db->close();
    } catch (const VbError& e) {
        ADD_FAILURE() << e.description().toStdString();
    }
    ::waitpid(holder, nullptr, 0);
    const std::vector<SetAsideJournal> told = takeSetAsideJournals();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].why, SetAsideJournal::Why::LogPlayed);
}

// A tool killed in write-ahead-log mode leaves its log's shared memory beside the case too: every
// opening that plays the log removes it, an exclusive one and a repair's too (their SQLite keeps
// the log's memory of its own and never opens the tool's).
TEST_F(WriteAheadLog, TheToolsSharedMemoryGoesWithItsLogWhateverTheOpening) {
    struct Case {
        const char* what;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"an opening", [&] { Database::open(file)->close(); }},
        {"an exclusive opening", [&] { Database::open(file, Database::Access::Exclusive)->close(); }},
        {"a repair's", [&] {
             DatabasePtr db = Database::openForRepair(file, nullptr);
             db->execute(QStringLiteral("VACUUM"));
             db->close();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        const pid_t tool = ::fork();
        ASSERT_GE(tool, 0);
        if (tool == 0) {
            sqlite3* db = nullptr;
            if (sqlite3_open(QFile::encodeName(file).constData(), &db) != SQLITE_OK ||
                sqlite3_exec(db, "PRAGMA journal_mode = WAL; UPDATE T SET V = 'mine' WHERE F_CODE = 1", nullptr, nullptr,
                             nullptr) != SQLITE_OK)
                _exit(3);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(tool, &status, 0), tool);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        ASSERT_TRUE(QFile::exists(file + QStringLiteral("-shm")));
        c.open();
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm")));
        EXPECT_FALSE(QFile::exists(wal));
        EXPECT_EQ(valueOfRow1(), QStringLiteral("mine"));
        for (const SetAsideJournal& t : takeSetAsideJournals()) {
            QFile::remove(t.setAside);
            QFile::remove(t.keptLog);
        }
    }
}

// A file in that mode beside a journal whose header was never written (a kill as an earlier version
// began to take the file back to its own mode): the journal is no write to play back, and the file
// opens and goes back to its mode.
TEST_F(WriteAheadLog, AFileInThatModeBesideAnUnwrittenJournalOpens) {
    runRaw(file, "PRAGMA journal_mode = WAL");
    const QByteArray page1 = test::readFile(file).left(4096);
    QByteArray journal(512, '\0');
    journal += QByteArray(4, '\0') + page1 + QByteArray(4, '\0');
    test::writeFile(file + QStringLiteral("-journal"), journal);
    EXPECT_EQ(valueOfRow1(), QStringLiteral("own"));
    EXPECT_EQ(modeBytes(file), QByteArray("\x01\x01", 2));
    EXPECT_TRUE(takeSetAsideJournals().empty());
    // The program's next write makes its own journal, and removes it.
    DatabasePtr db = Database::open(file);
    db->execute(QStringLiteral("UPDATE T SET V = 'saved' WHERE F_CODE = 1"));
    db->close();
    EXPECT_EQ(namesIn(dir.path()), QStringList{QStringLiteral("Osmira.MDB")});
    EXPECT_EQ(valueOfRow1(), QStringLiteral("saved"));
}

// A case another tool left in write-ahead-log mode on a place that cannot be written (a CD, a
// write-protected stick): with no log beside it (or an empty one) it opens and reads as a case in
// rollback mode there does, every write refused as on such a place, where nothing can write it
// (else it says why it does not open: ACaseInThatModeIsReadAsItStandsOnlyWhereNothingCanWriteIt); with a log beside it, which can
// be neither judged nor played there, the opening says at once that the place cannot be written and
// the folder is to be copied to one that can, as of a journal there; so of another copy's log beside
// a case in rollback mode. A tool's shared memory of the log left beside it with an empty log holds
// nothing to play: the case is read as one with no log. Never that the file is missing, nor that
// it is in use, nor a disk error.
TEST_F(WriteAheadLog, ACaseInThatModeOnAReadOnlyPlaceIsReadOrToldWhyNot) {
    struct Case {
        const char* what;
        bool emptyLog;
        const char* logged;  // what a log beside it holds; none when null
        bool copysLog;       // the log is another copy's, beside the file in rollback mode
        bool shm = false;    // the log's shared memory, as a tool killed leaves it, beside it too
    };
    const Case cases[] = {
        {"no log beside it", false, nullptr, false},
        {"an empty log beside it", true, nullptr, false},
        {"a log beside it", false, "UPDATE T SET V = 'mine' WHERE F_CODE = 1; PRAGMA user_version = 3", false},
        {"another copy's log beside a case in rollback mode", false,
         "UPDATE T SET V = 'other' WHERE F_CODE = 1; PRAGMA user_version = 9", true},
        {"a tool's shared memory of the log and an empty log beside it", true, nullptr, false, true},
    };
    const QString other = dir.filePath(QStringLiteral("other.MDB"));
    const Database::Access accesses[] = {Database::Access::Shared, Database::Access::Exclusive,
                                         Database::Access::ReadOnly};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeCase();
        QFile::remove(other);
        if (c.copysLog) {
            ASSERT_TRUE(QFile::copy(file, other));
            killedLogWriter(other, c.logged);
            ASSERT_TRUE(QFile::rename(other + QStringLiteral("-wal"), wal));
            QFile::remove(other);
        } else {
            runRaw(file, "PRAGMA journal_mode = WAL");
            ASSERT_FALSE(QFile::exists(wal));
        }
        if (c.emptyLog)
            test::writeFile(wal, QByteArray());
        if (c.logged && !c.copysLog)
            killedLogWriter(file, c.logged);
        if (c.shm)
            test::writeFile(file + QStringLiteral("-shm"), QByteArray(32768, '\x11'));
        const QByteArray fileBefore = test::readFile(file);
        const QStringList namesBefore = namesIn(dir.path());
        test::ReadOnlyPlace place(dir.path());
        if (!place.holds())
            GTEST_SKIP() << place.why().toStdString();
        // Read as it stands only where nothing can write it (as root, the place's files are marked
        // immutable); elsewhere told why not.
        const bool nothingWrites = nothingCanWrite(file);
        // The hub's search says what the opening says: the place cannot be written (never that
        // the file is in use).
        if (c.logged)
            EXPECT_EQ(journalBeside(file), JournalBeside::MayBeOwn);
        for (const Database::Access access : accesses) {
            SCOPED_TRACE(int(access));
            try {
                DatabasePtr db = Database::open(file, access);
                EXPECT_FALSE(c.logged) << "a log was read past on a place that cannot be written";
                EXPECT_TRUE(nothingWrites) << "read as it stands where others may write it";
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")), QVariant(QStringLiteral("own")));
                if (access != Database::Access::ReadOnly) {
                    try {
                        db->execute(QStringLiteral("UPDATE T SET V = 'saved' WHERE F_CODE = 1"));
                        ADD_FAILURE() << "written on a place that cannot be written";
                    } catch (const VbError& e) {
                        EXPECT_EQ(e.number(), dberr::ReadOnly) << e.description().toStdString();
                    }
                }
                db->close();
            } catch (const VbError& e) {
                EXPECT_EQ(e.description(), c.logged         ? walUnplayedByAReaderError(file, false).description()
                                           : nothingWrites ? QString()
                                                           : logModeOnAPlaceOthersWriteError(file).description());
            }
        }
        place.release();
        EXPECT_EQ(test::readFile(file), fileBefore);
        EXPECT_EQ(namesIn(dir.path()), namesBefore);
        EXPECT_TRUE(takeSetAsideJournals().empty());
    }
}

// Another tool puts the file in write-ahead-log mode while a screen has it open, and leaves it so:
// the act that meets it is told so (never that the file is missing), and the next act opens the
// file anew and reads it, the file back in its own mode.
TEST_F(WriteAheadLog, AFilePutInThatModeUnderAnOpenConnectionIsOpenedAnew) {
    DatabasePtr db = Database::open(file);
    ASSERT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")), QVariant(QStringLiteral("own")));
    runRaw(file, "PRAGMA journal_mode = WAL; UPDATE T SET V = 'theirs' WHERE F_CODE = 1");
    ASSERT_EQ(modeBytes(file), QByteArray("\x02\x02", 2));
    try {
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")), QVariant(QStringLiteral("theirs")));
    } catch (const VbError& e) {
        EXPECT_EQ(e.description(), logModeWhileOpenError(file).description());
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")), QVariant(QStringLiteral("theirs")));
    db->execute(QStringLiteral("UPDATE T SET V = 'saved' WHERE F_CODE = 1"));
    db->close();
    EXPECT_EQ(modeBytes(file), QByteArray("\x01\x01", 2));
    EXPECT_FALSE(QFile::exists(wal));
    EXPECT_EQ(valueOfRow1(), QStringLiteral("saved"));
}

// A user of a shared case folder meets a log another account left that only that account may read:
// the opening says the log cannot be read for want of permission (no disk or network error), and
// leaves the file and the log as they are.
TEST(WriteAheadLogOfAnotherAccount, AnUnreadableLogIsToldAsOne) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs another account";
    constexpr uid_t user = 65532;
    // A place both accounts reach: the test's own temporary folder may be closed to them.
    QTemporaryDir shared(QStringLiteral("/tmp/pel-shared-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    const QString folder = shared.path() + QStringLiteral("/case");
    const QString file = folder + QStringLiteral("/Osmira.MDB");
    const QString usersTemp = shared.path() + QStringLiteral("/temp");
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(usersTemp));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(usersTemp).constData(), user, user), 0);
    {
        DatabasePtr db = Database::create(file);
        db->execute(QStringLiteral("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, V VARCHAR(20))"));
        db->close();
    }
    const QByteArray log = killedLogWriter(file, "INSERT INTO T VALUES (1, 'mine'); PRAGMA user_version = 3");
    const QString wal = file + QStringLiteral("-wal");
    ASSERT_EQ(::chown(QFile::encodeName(file).constData(), user, user), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(wal).constData(), 0600), 0);
    const QByteArray before = test::readFile(file);

    const std::optional<QString> said = test::saidInChild(
        [&] {
            qputenv("TMPDIR", QFile::encodeName(usersTemp));
            try {
                Database::open(file)->close();
                return QStringLiteral("opened");
            } catch (const VbError& e) {
                return e.description();
            }
        },
        user);
    ASSERT_TRUE(said.has_value()) << "it did not end";
    EXPECT_EQ(*said, walNotReadableError(file, QFileInfo(file).canonicalFilePath() + QStringLiteral("-wal")).description());
    EXPECT_EQ(test::readFile(file), before);
    EXPECT_EQ(test::readFile(wal), log);
}

}  // namespace

namespace {

// What a reader of the case says: its rows when opened, the rows one statement read while another
// wrote the file, and the rows a statement read after; or why it did not open.
QString readWhileAnotherWrites(const QString& file, const std::function<void()>& pause) {
    try {
        DatabasePtr db = Database::open(file);
        QString said = QStringLiteral("opened %1").arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt());
        sqlite3* h = db->connection()->handle();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(h, "SELECT F_CODE, V FROM T", -1, &stmt, nullptr) != SQLITE_OK)
            return said + QStringLiteral("; not prepared");
        int rows = 0;
        int rc = SQLITE_ROW;
        while (rows < 2000 && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            ++rows;
        pause();
        while (rc == SQLITE_ROW && (rc = sqlite3_step(stmt)) == SQLITE_ROW)
            ++rows;
        said += QStringLiteral("; during %1").arg(rows);
        if (rc != SQLITE_DONE)
            said += QStringLiteral(" (SQLite %1)").arg(rc);
        sqlite3_finalize(stmt);
        try {
            said += QStringLiteral("; after %1").arg(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T")).toInt());
        } catch (const VbError& e) {
            said += QStringLiteral("; after: error %1").arg(e.number());
        }
        db->close();
        return said;
    } catch (const VbError& e) {
        return QStringLiteral("error %1: %2").arg(e.number()).arg(e.description());
    }
}

}  // namespace

// A case another tool left in write-ahead-log mode, with no log beside it, on a place this user
// cannot write, while another account or another mount writes it (11,111 rows, of which it
// removes every second): SQLite's reading "as it stands" takes no lock and sees no writer, so it
// is kept for what nothing can write (a read-only file system, the medium itself): the file is
// read whole there, and no writer can change it. Anywhere else the opening says what is true (the
// place cannot be written; copy the folder) and reads nothing torn.
TEST(WriteAheadLogBesideAnotherWriter, ACaseInThatModeIsReadAsItStandsOnlyWhereNothingCanWriteIt) {
    if (!test::anotherAccountCanBeTaken())
        GTEST_SKIP() << "needs another account and mounts of its own";
    // A place every account reaches: the test's own temporary folder may be closed to them.
    QTemporaryDir shared(QStringLiteral("/tmp/pel-shared-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    const QString folder = shared.path() + QStringLiteral("/case");
    const QString file = folder + QStringLiteral("/Osmira.MDB");
    const QString usersTemp = shared.path() + QStringLiteral("/temp");
    const QString secondMount = shared.path() + QStringLiteral("/second");
    const QString medium = shared.path() + QStringLiteral("/medium");
    for (const QString& made : {folder, usersTemp, secondMount, medium})
        ASSERT_TRUE(QDir().mkpath(made));
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(usersTemp).constData(), 01777), 0);
    const auto madeCase = [&] {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(file + suffix);
        {
            DatabasePtr db = Database::create(file);
            db->execute(QStringLiteral("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, V VARCHAR(400))"));
            db->close();
        }
        runRaw(file,
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 11111) "
               "INSERT INTO T SELECT i, printf('%0400d', i) FROM n; PRAGMA journal_mode = WAL");
        return !QFile::exists(file + QStringLiteral("-wal"));
    };
    // Another program removes every second row (and then compacts the file), and closes (its log
    // written into the file).
    const char* const writes[] = {"DELETE FROM T WHERE F_CODE % 2 = 0", "DELETE FROM T WHERE F_CODE % 2 = 0; VACUUM"};
    const auto anotherWrites = [](const QString& at, const char* sql) {
        sqlite3* db = nullptr;
        const bool written = sqlite3_open(QFile::encodeName(at).constData(), &db) == SQLITE_OK &&
                             sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return written;
    };
    // The mount namespace of the reader's own, where its place is made.
    const auto ownMounts = [] {
        return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    };
    struct Case {
        const char* what;
        // In the reader's process: makes its place; the path it opens, empty when it cannot.
        std::function<QString()> place;
        QString opened;    // that path
        bool writerThere;  // the other writer writes in the reader's place (none else reaches it)
        bool read;         // read as it stands
    };
    const Case cases[] = {
        {"a folder of another account, which writes it",
         [&] {
             qputenv("TMPDIR", QFile::encodeName(usersTemp));
             const bool became = ::setgroups(0, nullptr) == 0 && ::setresgid(test::kOtherAccount, test::kOtherAccount,
                                                                               test::kOtherAccount) == 0 &&
                                 ::setresuid(test::kOtherAccount, test::kOtherAccount, test::kOtherAccount) == 0;
             return became ? file : QString();
         },
         file, false, false},
        {"a mount that may only read, of a place another mount writes",
         [&] {
             const QByteArray second = QFile::encodeName(secondMount);
             const bool mounted =
                 ownMounts() &&
                 ::mount(QFile::encodeName(folder).constData(), second.constData(), nullptr, MS_BIND, nullptr) == 0 &&
                 ::mount(nullptr, second.constData(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
             return mounted ? secondMount + QStringLiteral("/Osmira.MDB") : QString();
         },
         secondMount + QStringLiteral("/Osmira.MDB"), false, false},
        {"a file system that only reads (a CD, a write-protected stick)",
         [&] {
             const QByteArray at = QFile::encodeName(medium);
             const QString copy = medium + QStringLiteral("/Osmira.MDB");
             const bool mounted = ownMounts() && ::mount("pel-medium", at.constData(), "tmpfs", 0, nullptr) == 0 &&
                                  QFile::copy(file, copy) &&
                                  ::mount(nullptr, at.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
             return mounted ? copy : QString();
         },
         medium + QStringLiteral("/Osmira.MDB"), true, true},
    };
    for (const Case& c : cases) {
      for (const char* sql : writes) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(sql);
        ASSERT_TRUE(madeCase());
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
        bool written = false;
        test::PausedRun reader([&](const std::function<void()>& pause) {
            const QString path = c.place();
            if (path.isEmpty())
                return QStringLiteral("no place: %1").arg(errno);
            QString said = readWhileAnotherWrites(path, [&] {
                pause();
                if (c.writerThere)
                    written = anotherWrites(path, sql);
            });
            return c.writerThere ? said + (written ? QStringLiteral("; written") : QStringLiteral("; not written"))
                                 : said;
        });
        // While the reader reads (or once it has said why it does not).
        reader.stopped();
        if (!c.writerThere)
            written = anotherWrites(file, sql);
        const QString said = reader.ended();
        ASSERT_FALSE(said.startsWith(QLatin1String("no place"))) << said.toStdString();
        if (c.read) {
            EXPECT_EQ(said, QStringLiteral("opened 11111; during 11111; after 11111; not written"));
        } else {
            EXPECT_EQ(said, QStringLiteral("error %1: %2")
                                .arg(dberr::ReadOnly)
                                .arg(logModeOnAPlaceOthersWriteError(c.opened).description()));
            EXPECT_TRUE(written);
        }
      }
    }
}
