#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "support/DbFixtures.h"
#include "support/KilledWrites.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace pel;

// A judgement lives as long as the connection's view of the file. A shared connection holds no
// lock between statements: meanwhile a journal may be put beside its file, or another file (with
// its own journal) renamed over it. What the connection reads next is judged as an opening judges
// it, never played untried, and only ever through the file its path names.

namespace {

const QString kOld = QStringLiteral("SELECT count(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'");

// A case folder of one file, Osmira.MDB, of 60 rows named "old …".
void makeCase(const QString& folder) {
    QDir().mkpath(folder);
    test::makeRuijiRows(folder + QStringLiteral("/Osmira.MDB"), 60, QStringLiteral("old"), 20);
}

// Copies the case folder to `work` and kills a write of 30 of its rows there at each file
// operation in turn, until a kill leaves a journal to play back (holding page 1) after the file
// itself was written: the file torn without its journal. False when no kill does.
bool killedAfterWritingTheFile(const QString& original, const QString& work) {
    const QString file = work + QStringLiteral("/Osmira.MDB");
    const QByteArray before = test::readFile(original + QStringLiteral("/Osmira.MDB"));
    for (long n = 1; n < 200; ++n) {
        QDir(work).removeRecursively();
        if (!test::copyFolder(original, work))
            return false;
        const int exit = test::writeKilledAt(n, [&] {
            Database::open(file)->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 30"));
        });
        if (exit != 3)
            return false;
        const QByteArray journal = test::readFile(file + QStringLiteral("-journal"));
        if (isJournalHeaderWritten(journal) && journalImageOfPage1(journal) && test::readFile(file) != before)
            return true;
    }
    return false;
}

// The file's rows and check as another program reads it: what is on disk.
QString onDisk(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QString answer = QStringLiteral("(unreadable)");
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return answer;
}

class ConnectionViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        takeSetAsideJournals();
        original = dir.filePath(QStringLiteral("original"));
        kase = dir.filePath(QStringLiteral("case"));
        osmira = kase + QStringLiteral("/Osmira.MDB");
        journal = osmira + QStringLiteral("-journal");
        makeCase(original);
    }
    void TearDown() override { setJournalTrialHook({}); }

    // The next thing the program does with an open connection, each taking its first lock.
    struct NextStep {
        const char* what;
        std::function<int(Database&)> run;  // answers the rows named "old …" as it then finds them
    };
    static std::vector<NextStep> nextSteps() {
        return {
            {"a read", [](Database& db) { return db.scalar(kOld).toInt(); }},
            {"a snapshot", [](Database& db) { return int(db.openSnapshot(kOld)->value(0).toInt()); }},
            {"a write outside a transaction",
             [](Database& db) {
                 db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = F_NAME WHERE F_CODE = 60"));
                 return db.scalar(kOld).toInt();
             }},
            {"a transaction begun",
             [](Database& db) {
                 Transaction t(db);
                 const int old = db.scalar(kOld).toInt();
                 t.commit();
                 return old;
             }},
        };
    }

    QTemporaryDir dir;
    QString original, kase, osmira, journal;
};

}  // namespace

// Another copy's journal put beside the open file (a folder copied over the case): the
// connection's next read judges it as an opening would and sets it aside, the file byte for byte as
// it was, its rows read as they are; it is told once.
TEST_F(ConnectionViewTest, AJournalPutBesideAnOpenConnectionIsJudgedBeforeItsNextRead) {
    // Another copy of the case, written since, whose next write a kill cut off.
    const QString copy = dir.filePath(QStringLiteral("copy"));
    const QString other = dir.filePath(QStringLiteral("other"));
    ASSERT_TRUE(test::copyFolder(original, copy));
    Database::open(copy + QStringLiteral("/Osmira.MDB"))
        ->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'OTHER' || F_CODE"));
    ASSERT_TRUE(killedAfterWritingTheFile(copy, other));
    const QByteArray othersJournal = test::readFile(other + QStringLiteral("/Osmira.MDB-journal"));

    for (const NextStep& next : nextSteps()) {
        SCOPED_TRACE(next.what);
        QDir(kase).removeRecursively();
        ASSERT_TRUE(test::copyFolder(original, kase));
        const QByteArray before = test::readFile(osmira);
        DatabasePtr db = Database::open(osmira);
        EXPECT_EQ(db->scalar(kOld).toInt(), 60);
        test::writeFile(journal, othersJournal);

        EXPECT_EQ(next.run(*db), 60);
        EXPECT_EQ(test::readFile(osmira), before);
        EXPECT_FALSE(QFileInfo::exists(journal));
        EXPECT_EQ(test::readFile(journal + QStringLiteral(".set-aside")), othersJournal);
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::NotTheFiles);
        EXPECT_EQ(told[0].database, osmira);
        // The connection goes on as before.
        db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'later' WHERE F_CODE = 1"));
        EXPECT_EQ(onDisk(osmira, "SELECT F_NAME FROM T_RUIJI WHERE F_CODE = 1"), QStringLiteral("later"));
    }
}

// Where SQLite meets the journal: a connection on the file system the program opens files on
// plays no journal beside the file that no judgement let through, not even the file's own; its read
// fails as on a file that cannot be opened, and the file and the journal stay as they are.
TEST_F(ConnectionViewTest, NoJournalIsPlayedWithoutAJudgementMadeForIt) {
    ASSERT_TRUE(killedAfterWritingTheFile(original, kase));
    const QByteArray file = test::readFile(osmira);
    const QByteArray ownJournal = test::readFile(journal);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(osmira).constData(), &db, SQLITE_OPEN_READWRITE,
                              journalFileSystemFor(osmira)),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_CANTOPEN);
    sqlite3_close(db);
    EXPECT_EQ(test::readFile(osmira), file);
    EXPECT_EQ(test::readFile(journal), ownJournal);
    // An opening judges it, and plays it.
    EXPECT_EQ(Database::open(osmira)->scalar(kOld).toInt(), 60);
    EXPECT_FALSE(QFileInfo::exists(journal));
}

// The file's own journal put beside it with the file it belongs to: a pair (another copy of the
// case, its write cut off by a kill after it had written the file) renamed over the open case, or a
// whole copy alone. The connection reads nothing more through the file it held: it opens the file
// the path now names, judging its journal (the pair is restored whole, as an opening restores it),
// and reads and writes that file.
TEST_F(ConnectionViewTest, AFileRenamedOverAnOpenConnectionIsOpenedAndJudgedAnew) {
    const QString killed = dir.filePath(QStringLiteral("killed"));
    ASSERT_TRUE(killedAfterWritingTheFile(original, killed));
    const QByteArray pairsFile = test::readFile(killed + QStringLiteral("/Osmira.MDB"));
    const QByteArray pairsJournal = test::readFile(killed + QStringLiteral("/Osmira.MDB-journal"));
    ASSERT_NE(onDisk(killed + QStringLiteral("/Osmira.MDB"), "PRAGMA integrity_check"), QStringLiteral("ok"))
        << "the pair's file is torn without its journal";
    // A whole copy whose rows were all renamed.
    const QString renamed = dir.filePath(QStringLiteral("renamed"));
    ASSERT_TRUE(test::copyFolder(original, renamed));
    Database::open(renamed + QStringLiteral("/Osmira.MDB"))
        ->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'copy' WHERE F_CODE > 10"));
    const QByteArray copysFile = test::readFile(renamed + QStringLiteral("/Osmira.MDB"));

    struct Put {
        const char* what;
        QByteArray file;
        QByteArray journal;  // empty: none
        int old;             // rows named "old …" in the file once it is read
    };
    const Put puts[] = {
        {"a pair cut off by a kill", pairsFile, pairsJournal, 60},
        {"a whole copy", copysFile, QByteArray(), 10},
    };
    for (const Put& put : puts) {
        for (const NextStep& next : nextSteps()) {
            SCOPED_TRACE(QStringLiteral("%1, then %2").arg(put.what, next.what).toStdString());
            QDir(kase).removeRecursively();
            ASSERT_TRUE(test::copyFolder(original, kase));
            DatabasePtr db = Database::open(osmira);
            EXPECT_EQ(db->scalar(kOld).toInt(), 60);
            // Each written beside, then renamed over: the journal first, as a sync tool might.
            if (!put.journal.isEmpty()) {
                test::writeFile(journal + QStringLiteral(".part"), put.journal);
                ASSERT_TRUE(QFile::rename(journal + QStringLiteral(".part"), journal));
            }
            test::writeFile(osmira + QStringLiteral(".part"), put.file);
            ASSERT_EQ(::rename(QFile::encodeName(osmira + QStringLiteral(".part")).constData(),
                               QFile::encodeName(osmira).constData()),
                      0);

            EXPECT_EQ(next.run(*db), put.old);
            EXPECT_FALSE(QFileInfo::exists(journal));
            EXPECT_TRUE(takeSetAsideJournals().empty());
            EXPECT_EQ(onDisk(osmira, "PRAGMA integrity_check"), QStringLiteral("ok"));
            EXPECT_EQ(onDisk(osmira, "SELECT count(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'"),
                      QString::number(put.old));
            // What it writes reaches the file at its path.
            db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'later' WHERE F_CODE = 1"));
            EXPECT_EQ(onDisk(osmira, "SELECT F_NAME FROM T_RUIJI WHERE F_CODE = 1"), QStringLiteral("later"));
        }
    }
}

// The file removed from under an open connection: its next statement says the file is not found,
// and nothing more is read or written through the file it held.
TEST_F(ConnectionViewTest, AFileRemovedFromUnderAnOpenConnectionIsNotFound) {
    ASSERT_TRUE(test::copyFolder(original, kase));
    DatabasePtr db = Database::open(osmira);
    EXPECT_EQ(db->scalar(kOld).toInt(), 60);
    ASSERT_TRUE(QFile::remove(osmira));
    try {
        db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'lost' WHERE F_CODE = 1"));
        ADD_FAILURE() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::FileNotFound);
        EXPECT_TRUE(e.description().contains(osmira)) << e.description().toStdString();
    }
    EXPECT_FALSE(db->isOpen());
    EXPECT_FALSE(QFileInfo::exists(osmira));
    // Every later use says the same, never that the database is invalid.
    try {
        db->scalar(kOld);
        ADD_FAILURE() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::FileNotFound);
        EXPECT_TRUE(e.description().contains(osmira)) << e.description().toStdString();
    }
}

// The case folder renamed between the trial of its journal and the first read: the journal judged
// is not where SQLite looks for it, and what the opening would read is no longer the file at its
// path. The opening says the file moved while it was being opened, naming it, and leaves the file
// and its journal as they were; the next opening at the new name restores it.
TEST_F(ConnectionViewTest, AFolderRenamedBetweenTheTrialAndTheFirstReadIsSaidToHaveMoved) {
    ASSERT_TRUE(killedAfterWritingTheFile(original, kase));
    const QByteArray file = test::readFile(osmira);
    const QByteArray ownJournal = test::readFile(journal);
    const QString moved = dir.filePath(QStringLiteral("moved"));
    setJournalTrialHook([&] { ASSERT_TRUE(QDir().rename(kase, moved)); });
    try {
        Database::open(osmira);
        ADD_FAILURE() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::FileNotFound);
        EXPECT_TRUE(e.description().contains(osmira)) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("移動"))) << e.description().toStdString();
    }
    setJournalTrialHook({});
    const QString there = moved + QStringLiteral("/Osmira.MDB");
    EXPECT_EQ(test::readFile(there), file);
    EXPECT_EQ(test::readFile(there + QStringLiteral("-journal")), ownJournal);

    DatabasePtr db = Database::open(there);
    EXPECT_EQ(db->scalar(kOld).toInt(), 60);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_FALSE(QFileInfo::exists(there + QStringLiteral("-journal")));
    EXPECT_TRUE(takeSetAsideJournals().empty());
}

// Inside a transaction the journal beside the file is the transaction's own: a statement whose
// first step cannot open a file (the second file's journal, where a folder stands at its name) fails
// as it is, and the first file's journal is never judged, set aside or played; the write rolled back
// leaves both files as they were.
TEST_F(ConnectionViewTest, AFileThatCannotBeOpenedInsideATransactionLeavesItsJournalAlone) {
    ASSERT_TRUE(test::copyFolder(original, kase));
    const QString other = kase + QStringLiteral("/Other.MDB");
    test::makeRuijiRows(other, 10, QStringLiteral("other"), 20);
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(other).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "ALTER TABLE T_RUIJI RENAME TO T_OTHER", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    const QByteArray before = test::readFile(osmira);
    const QByteArray otherBefore = test::readFile(other);
    DatabasePtr first = Database::open(osmira);
    DatabasePtr second = Database::open(other);
    {
        TransactionAcross t(*first, *second);
        first->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 30"));
        ASSERT_TRUE(QFileInfo::exists(journal));
        ASSERT_TRUE(QDir().mkdir(other + QStringLiteral("-journal")));
        EXPECT_THROW(second->execute(QStringLiteral("UPDATE T_OTHER SET F_NAME = 'new'")), VbError);
        EXPECT_TRUE(QFileInfo(journal).isFile()) << "the transaction's own journal stands";
        EXPECT_TRUE(takeSetAsideJournals().empty());
    }
    QDir().rmdir(other + QStringLiteral("-journal"));
    EXPECT_EQ(first->scalar(kOld).toInt(), 60);
    first->close();
    second->close();
    EXPECT_EQ(test::readFile(osmira), before);
    EXPECT_EQ(test::readFile(other), otherBefore);
    EXPECT_EQ(QDir(kase).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("Osmira.MDB"), QStringLiteral("Other.MDB")}));
}
