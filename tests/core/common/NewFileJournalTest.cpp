#include "core/common/MduDBCom.h"
#include "core/platform/VbError.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "support/CraftedJournal.h"
#include "support/DbFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace pel;

namespace {

class NewFileJournalTest : public test::AppTest {};

quint32 changeCounterOf(const QByteArray& file) {
    return file.size() >= 28 ? qFromBigEndian<quint32>(file.constData() + 24) : 0;
}

void runRaw(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// The statements that make a master file of 499 rows, as one write.
QString masterRows() {
    QString sql = QStringLiteral("CREATE TABLE T_MST (F_CODE INTEGER PRIMARY KEY, F_NAME TEXT);");
    for (int i = 1; i <= 499; ++i)
        sql += QStringLiteral("INSERT INTO T_MST VALUES (%1, 'master row %1 %2');").arg(i).arg(QString(60, u'x'));
    return sql;
}

// A file holding data that stands at change counter 1: written whole in one transaction.
QByteArray writtenInOneTransaction(const QString& path) {
    runRaw(path, QStringLiteral("BEGIN;") + masterRows() + QStringLiteral("COMMIT;"));
    return test::readFile(path);
}

// As an earlier version made its files: the program's mark and the tables in the same first write.
QByteArray earlierVersionsFile(const QString& path) {
    runRaw(path, QStringLiteral("BEGIN; PRAGMA application_id = 1346718806;") + masterRows() + QStringLiteral("COMMIT;"));
    return test::readFile(path);
}

// A copy SQLite makes of a file of the program's with VACUUM INTO: one transaction too.
QByteArray vacuumedInto(const QString& path) {
    const QString source = path + QStringLiteral(".source");
    {
        DatabasePtr db = test::makeOwnedDatabase(source);
        db->execute(QStringLiteral("CREATE TABLE T_MST (F_CODE INTEGER PRIMARY KEY, F_NAME TEXT)"));
        Transaction t(*db);
        for (int i = 1; i <= 499; ++i)
            db->execute(QStringLiteral("INSERT INTO T_MST VALUES (?, ?)"), {i, QStringLiteral("row %1").arg(i)});
        t.commit();
    }
    runRaw(source, QStringLiteral("VACUUM INTO '%1'").arg(path));
    QFile::remove(source);
    return test::readFile(path);
}

// A file the program made: its header committed alone before its tables and rows.
QByteArray programsFile(const QString& path) {
    {
        DatabasePtr db = test::makeOwnedDatabase(path);
        db->execute(QStringLiteral("CREATE TABLE T_MST (F_CODE INTEGER PRIMARY KEY, F_NAME TEXT)"));
        db->execute(QStringLiteral("INSERT INTO T_MST VALUES (1, 'one')"));
    }
    return test::readFile(path);
}

}  // namespace

// A new file's journal, played back, leaves the file of 0 bytes. Beside a file that holds a
// finished write it is never played, whether the file stands at change counter 1 (written whole in
// one transaction: by another program, an earlier version, SQLite's VACUUM INTO) or past it (every
// file the program makes commits its header alone first): every opening and the hub's search set
// it aside, the file stays byte for byte, and it is said once as what it is. Beside a file whose
// first write was cut off half way, it is the file's own and is played back as before.
TEST_F(NewFileJournalTest, ANewFilesJournalBesideAFileHoldingAFinishedWriteIsSetAside) {
    struct Made {
        const char* what;
        std::function<QByteArray(const QString&)> make;
        bool atCounter1;
    };
    const Made files[] = {
        {"a file written in one transaction", writtenInOneTransaction, true},
        {"an earlier version's file", earlierVersionsFile, true},
        {"a copy made by VACUUM INTO", vacuumedInto, true},
        {"a file the program made", programsFile, false},
    };
    struct Way {
        const char* what;
        std::function<void(const QString&)> open;
    };
    const Way ways[] = {
        {"an opening shared", [](const QString& path) { Database::open(path)->close(); }},
        {"an opening exclusive",
         [](const QString& path) { Database::open(path, Database::Access::Exclusive)->close(); }},
        {"the folder's journals settled", [](const QString& path) { settleJournals(QFileInfo(path).absolutePath()); }},
    };
    const QByteArray newFilesJournal = test::craftedJournal({}, 0);
    ASSERT_TRUE(isJournalHeaderWritten(newFilesJournal));
    ASSERT_EQ(journalPagesBefore(newFilesJournal), 0u);

    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString file = work + QStringLiteral("/Mst.MDB");
    const auto put = [&](const QByteArray& bytes) {
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        test::writeFile(file, bytes);
        test::writeFile(journalPathOf(file), newFilesJournal);
    };
    for (const Made& made : files) {
        SCOPED_TRACE(made.what);
        QDir().mkpath(work);
        QFile::remove(file);
        const QByteArray bytes = made.make(file);
        ASSERT_GT(bytes.size(), 4096);
        if (made.atCounter1)
            ASSERT_EQ(changeCounterOf(bytes), 1u);
        else
            ASSERT_GE(changeCounterOf(bytes), 2u);
        // The hub's search, which writes nothing, says so too.
        put(bytes);
        EXPECT_EQ(journalBeside(file), JournalBeside::Refused);
        EXPECT_EQ(test::readFile(file), bytes);
        for (const Way& way : ways) {
            SCOPED_TRACE(way.what);
            put(bytes);
            takeSetAsideJournals();
            way.open(file);
            EXPECT_EQ(test::readFile(file), bytes);
            EXPECT_FALSE(QFileInfo::exists(journalPathOf(file)));
            int kept = 0;
            for (const QFileInfo& beside : QDir(work).entryInfoList(QDir::Files))
                kept += test::readFile(beside.filePath()) == newFilesJournal ? 1 : 0;
            EXPECT_EQ(kept, 1);
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].why, SetAsideJournal::Why::NewFileBesideData);
            const QString text = setAsideJournalText(told[0]);
            EXPECT_TRUE(text.contains(file)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("空のファイル"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("今の内容のまま、変更していません"))) << text.toStdString();
        }
    }

    // A first write cut off after half its pages reached the file holds data too, which the files
    // do not tell from a finished write's garbled since: the file is kept as it stands, damaged,
    // and said so.
    SCOPED_TRACE("a first write cut off half way");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    const QByteArray whole = writtenInOneTransaction(file);
    const QByteArray half = whole.left(whole.size() / 4096 / 2 * 4096);
    put(half);
    EXPECT_EQ(journalBeside(file), JournalBeside::Refused);
    takeSetAsideJournals();
    EXPECT_THROW(Database::open(file)->execute(QStringLiteral("SELECT count(*) FROM T_MST")), VbError);
    EXPECT_EQ(test::readFile(file), half);
    EXPECT_FALSE(QFileInfo::exists(journalPathOf(file)));
    const std::vector<SetAsideJournal> told = takeSetAsideJournals();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].why, SetAsideJournal::Why::NewFileBesideData);
    EXPECT_TRUE(told[0].fileDamaged);
}

namespace {

// A file written whole in one transaction (change counter 1) with one page of its index garbled:
// its rows read, its full check fails.
QByteArray writtenOnceWithAnIndexGarbled(const QString& path) {
    runRaw(path, QStringLiteral("BEGIN;") + masterRows() +
                     QStringLiteral("CREATE INDEX I_NAME ON T_MST (F_NAME); COMMIT;"));
    int root = 0;
    {
        sqlite3* db = nullptr;
        sqlite3_stmt* stmt = nullptr;
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        if (sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 'I_NAME'", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW)
            root = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        sqlite3_close(db);
    }
    QByteArray bytes = test::readFile(path);
    EXPECT_GT(root, 1);
    // The cells of the index's root page, past its header, overwritten.
    const qsizetype at = qsizetype(root - 1) * 4096;
    for (qsizetype i = at + 12; i < at + 4096; ++i)
        bytes[i] = char(0xA5 ^ (i & 0x3F));
    test::writeFile(path, bytes);
    return bytes;
}

int rowsOf(const QString& path) {
    DatabasePtr db = Database::open(path);
    return db->scalar(QStringLiteral("SELECT count(*) FROM T_MST NOT INDEXED")).toInt();
}

}  // namespace

// A file that holds data is never emptied by a new file's journal, damaged or not: beside a file
// written in one transaction with one index page garbled, the hub's search refuses the journal, an
// opening sets it aside and says the file is damaged, the file keeping every byte; a repair keeps
// the journal and the file as it was beside the repaired file, which holds every row.
TEST_F(NewFileJournalTest, ANewFilesJournalNeverEmptiesADamagedFileThatHoldsData) {
    const QByteArray newFilesJournal = test::craftedJournal({}, 0);
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString file = work + QStringLiteral("/Mst.MDB");
    QDir().mkpath(work);
    const QByteArray damaged = writtenOnceWithAnIndexGarbled(file);
    ASSERT_EQ(changeCounterOf(damaged), 1u);
    const auto put = [&] {
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        test::writeFile(file, damaged);
        test::writeFile(journalPathOf(file), newFilesJournal);
    };
    const auto besideWith = [&](const QByteArray& bytes) {
        QStringList names;
        for (const QFileInfo& beside : QDir(work).entryInfoList(QDir::Files))
            if (beside.filePath() != file && test::readFile(beside.filePath()) == bytes)
                names << beside.fileName();
        return names;
    };

    put();
    EXPECT_EQ(journalBeside(file), JournalBeside::Refused);
    EXPECT_EQ(test::readFile(file), damaged);

    {
        SCOPED_TRACE("an opening");
        put();
        takeSetAsideJournals();
        EXPECT_EQ(rowsOf(file), 499);
        EXPECT_EQ(test::readFile(file), damaged);
        EXPECT_FALSE(QFileInfo::exists(journalPathOf(file)));
        EXPECT_EQ(besideWith(newFilesJournal).size(), 1);
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::NewFileBesideData);
        EXPECT_TRUE(told[0].fileDamaged);
        const QString text = setAsideJournalText(told[0]);
        EXPECT_TRUE(text.contains(file)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("空のファイル"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("破損"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("修復と最適化"))) << text.toStdString();
    }
    {
        SCOPED_TRACE("修復と最適化");
        put();
        takeSetAsideJournals();
        QString why;
        EXPECT_TRUE(CompactDB(file, &why)) << why.toStdString();
        // Told once, here: what the repair kept is no later test's to tell.
        EXPECT_EQ(TakeDatabaseNotices().size(), 1);
        EXPECT_EQ(rowsOf(file), 499);
        {
            DatabasePtr db = Database::open(file);
            EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
        }
        EXPECT_FALSE(QFileInfo::exists(journalPathOf(file)));
        const QStringList keptFile = besideWith(damaged);
        ASSERT_EQ(keptFile.size(), 1);
        EXPECT_TRUE(keptFile[0].contains(QStringLiteral("修復前"))) << keptFile[0].toStdString();
        EXPECT_EQ(besideWith(newFilesJournal).size(), 1);
    }
}
