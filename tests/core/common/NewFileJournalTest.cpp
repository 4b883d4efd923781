#include "core/common/MduDBCom.h"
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
            EXPECT_TRUE(text.contains(QStringLiteral("元のまま"))) << text.toStdString();
        }
    }

    // The file's own: its first write cut off after half its pages reached the file.
    SCOPED_TRACE("a first write cut off half way");
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    const QByteArray whole = writtenInOneTransaction(file);
    put(whole.left(whole.size() / 4096 / 2 * 4096));
    EXPECT_EQ(journalBeside(file), JournalBeside::MayBeOwn);
    takeSetAsideJournals();
    Database::open(file)->close();
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(journalPathOf(file)));
    EXPECT_TRUE(takeSetAsideJournals().empty());
}
