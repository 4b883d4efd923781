/*
 * Writes to small database files in temporary folders and then judges what is on disk: raw bytes,
 * modification times, header fields and left-over journals, besides what a connection answers. One
 * test kills a write across two files at each file operation in turn and reads the journals before
 * anything reopens the files. The others compare a file before and after work done through
 * Database, often from a table of named cases run by one loop. Many cases rest on scope: a
 * Transaction that leaves its block without commit() is undone, and one opened inside another acts
 * as a save point.
 */
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/RowWrite.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/db/journal/Journals.h"
#include "support/DbFixtures.h"
#include "support/JournalPages.h"
#include "support/KilledWrites.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>
#include <optional>
#include <sqlite3.h>

using namespace pel;

namespace {

// SQLite stores its header integers big-endian, so the bytes are turned to the host's order here.
// Nothing checks the range: `at` + 4 must not pass the end of `bytes`.
quint32 word(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// A time long past, given to a file so that any write shows in its time.
const QDateTime kLongAgo(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

// The file has to be open for its time to be set, and ReadWrite opens it without cutting it short.
// A failed ASSERT returns from this helper only; the calling test runs on with its failure
// recorded.
void ageFile(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
}

// A new QFileInfo is made for each call, so the time comes from the disk and not from what an
// earlier object cached.
QDateTime modifiedAt(const QString& path) {
    return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC();
}

}  // namespace

// A write across two files killed at each file operation: both files' journals hold page 1 as
// their first record, and the pair is read back both before or both after.
TEST(JournalPage1, BothJournalsOfAWriteAcrossTwoFilesHoldPage1First) {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original"));
    const QString work = dir.filePath(QStringLiteral("work"));
    test::makeCasePair(original);
    // Counts, for each file, the runs in which its journal had a first record to check; index 0 is
    // Osmira.MDB, 1 is Hikaku.MDB.
    int journals[2] = {0, 0};
    // Each round lets the write get one operation further than the last. The loop has no condition
    // of its own: it ends at the first `n` the write outlives, and the ASSERT below stops it at
    // 500 should that never come.
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 500) << "the write never finished";
        SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
        // Each round starts from a fresh copy, because the round before may have left half-written
        // files and journals in the folder.
        QDir(work).removeRecursively();
        ASSERT_TRUE(test::copyFolder(original, work));
        const bool killed = test::writeCasePairKilledAt(work, n);
        int i = 0;
        for (const char* name : {"/Osmira.MDB", "/Hikaku.MDB"}) {
            const QString file = work + QString::fromLatin1(name);
            // The journals must be read before the files are opened below, since opening a
            // database may play its journal back and remove it. A journal giving no first page is
            // neither judged nor counted.
            if (const std::optional<quint32> first = test::firstJournaledPage(test::readFile(journalPathOf(file)))) {
                ++journals[i];
                EXPECT_EQ(*first, 1u) << name;
            }
            ++i;
        }
        // Both files are opened and closed before the pair is judged, so the state read is the one
        // a later user of the files would meet, after any recovery.
        for (const char* name : {"/Osmira.MDB", "/Hikaku.MDB"})
            Database::open(work + QString::fromLatin1(name))->close();
        const QString state = test::casePairState(work);
        // Either state is right after a kill, depending on whether it fell before or after the
        // commit took hold; a mixture of the two files is not.
        EXPECT_TRUE(state == QLatin1String("old") || state == QLatin1String("new")) << state.toStdString();
        EXPECT_TRUE(takeSetAsideJournals().empty());
        // A write that ran to its end leaves no choice: only "new" will do, and there is no later
        // operation left to kill.
        if (!killed) {
            EXPECT_EQ(state, QStringLiteral("new"));
            break;
        }
    }
    // Without these two counts the test would pass even if no journal had ever been found, as the
    // check for page 1 would never have run.
    EXPECT_GT(journals[0], 0) << "no kill left the first file's journal";
    EXPECT_GT(journals[1], 0) << "no kill left the second file's journal";
}

// Page 1 first changes nothing a commit would not: a transaction that writes nothing writes
// nothing, and a write leaves every header field as it was but the change counter.
TEST(JournalPage1, Page1FirstChangesNothingACommitWouldNot) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
    // Closed at once, so that the bytes read next are those of a file no connection is still
    // writing.
    test::makeRuijiRows(file, 60, QStringLiteral("old"), 20)->close();
    const QByteArray before = test::readFile(file);
    DatabasePtr db = Database::open(file);
    // A transaction that only reads, and what only asks the journal's mode, write nothing.
    {
        Transaction t(*db);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI")), QVariant(60));
        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA main.journal_mode")), QVariant(QStringLiteral("delete")));
        t.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA main.journal_mode")), QVariant(QStringLiteral("delete")));
    ASSERT_EQ(test::readFile(file), before);
    // Run outside a Transaction, the UPDATE is one commit of its own, which is what the + 1 below
    // counts on.
    db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 30"));
    db->close();
    const QByteArray after = test::readFile(file);
    ASSERT_EQ(after.size(), before.size());
    // The change counter and the version-valid-for number move on together; every other field of
    // the header stands.
    for (int at = 0; at < 100; at += 4) {
        // In SQLite's 100-byte header these two fields start at bytes 24 and 92, both multiples of
        // 4, so the steps of four meet each exactly. One commit raises each by 1; a page-1 step
        // that committed separately would make it 2.
        if (at == 24 || at == 92)
            EXPECT_EQ(word(after, at), word(before, at) + 1) << at;
        else
            EXPECT_EQ(after.mid(at, 4), before.mid(at, 4)) << at;
    }
}

// A statement that writes and answers rows is run only inside a transaction: outside one its rows
// would be read before the write commits, and a use ended early would lose it.
TEST(JournalPage1, AStatementThatWritesAndAnswersRowsRunsInATransaction) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
    DatabasePtr db = test::makeRuijiRows(file, 3, QStringLiteral("old"), 1);
    const QByteArray before = test::readFile(file);
    const QString sql = QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' RETURNING F_CODE");
    // The throw alone would not show that the statement never ran; the unchanged bytes checked
    // next do.
    EXPECT_THROW(db->openSnapshot(sql), VbError);
    EXPECT_EQ(test::readFile(file), before);
    {
        Transaction t(*db);
        // The UPDATE has no WHERE, so it answers one row for each of the table's three. The
        // recordset is a temporary of this statement and is let go before the commit.
        EXPECT_EQ(db->openSnapshot(sql)->recordCount(), 3);
        t.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME = 'new'")), QVariant(3));
}

// A transaction whose statements change nothing ends without writing: the file keeps its bytes and
// its time, however the nothing was asked for. One that changes anything commits.
TEST(JournalPage1, AWriteThatChangesNothingWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(Database&)> work;
        bool writes;
    };
    // Wraps a case's work in a transaction that is committed even when nothing changed, which is
    // the point of the test. The work is captured by value, because the returned function is
    // called long after the argument is gone.
    const auto inTransaction = [](std::function<void(Database&)> work) {
        return [work](Database& db) {
            Transaction t(db);
            work(db);
            t.commit();
        };
    };
    const QString sameName = QStringLiteral("UPDATE T_RUIJI SET F_NAME = F_NAME WHERE F_CODE <= 30");
    const Case cases[] = {
        {"UPDATEs that give rows the values they hold", inTransaction([&](Database& db) {
             db.execute(sameName);
             // Goes further than `sameName`: it reaches every row and assigns F_CODE as well.
             db.execute(QStringLiteral("UPDATE T_RUIJI SET F_CODE = F_CODE, F_NAME = F_NAME"));
         }),
         false},
        {"an UPDATE outside a transaction that changes no value", [&](Database& db) { db.execute(sameName); }, false},
        {"a DELETE that finds no row",
         inTransaction([](Database& db) { db.execute(QStringLiteral("DELETE FROM T_RUIJI WHERE F_CODE < 0")); }),
         false},
        {"a dynaset edit setting the values the row holds", inTransaction([](Database& db) {
             RecordsetPtr rs = db.openDynaset(QStringLiteral("SELECT * FROM T_RUIJI WHERE F_CODE = 7"));
             // The value is taken from the row itself, so update() is asked to store what is
             // already there.
             const QVariant name = rs->value(QStringLiteral("F_NAME"));
             rs->edit();
             rs->setValue(QStringLiteral("F_NAME"), name);
             rs->update();
         }),
         false},
        {"a row written by its key with the values it holds", inTransaction([](Database& db) {
             const QVariant name = db.scalar(QStringLiteral("SELECT F_NAME FROM T_RUIJI WHERE F_CODE = 9"));
             RowWrite row(db, QStringLiteral("T_RUIJI"));
             row.setValue(row.fieldIndex(QStringLiteral("F_NAME")), name);
             row.updateByKey(9);
         }),
         false},
        {"a change undone by its save point", inTransaction([](Database& db) {
             {
                 // With the wrapping transaction already open, this one is a save point; it is
                 // never committed, so the block's end undoes the UPDATE.
                 Transaction inner(db);
                 db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE = 3"));
             }
             db.execute(QStringLiteral("DELETE FROM T_RUIJI WHERE F_CODE < 0"));
         }),
         false},
        {"a change undone by its save point, then UPDATEs that give rows the values they hold",
         inTransaction([&](Database& db) {
             {
                 Transaction inner(db);
                 db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'x' WHERE F_CODE = 3"));
             }
             // These writes follow a change that was undone, and must not be taken for changes
             // because of it.
             db.execute(sameName);
             RowWrite row(db, QStringLiteral("T_RUIJI"));
             row.setValue(row.fieldIndex(QStringLiteral("F_NAME")),
                          db.scalar(QStringLiteral("SELECT F_NAME FROM T_RUIJI WHERE F_CODE = 9")));
             row.updateByKey(9);
         }),
         false},
        {"a change undone by its save point, then another", inTransaction([&](Database& db) {
             {
                 Transaction inner(db);
                 db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'x' WHERE F_CODE = 3"));
             }
             db.execute(sameName);
             // The counterpart of the case before: an undone change and equal values must not hide
             // a real change made after them.
             db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'y' WHERE F_CODE = 4"));
         }),
         true},
        {"one value changed among equal ones", inTransaction([&](Database& db) {
             db.execute(sameName);
             // Row 5 is also among the rows `sameName` has just rewritten with equal values, so
             // one real change has to be told from those around it.
             db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE = 5"));
         }),
         true},
        {"a change in a save point let go of", inTransaction([](Database& db) {
             Transaction inner(db);
             db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE = 3"));
             // Committing the inner one only hands its change to the outer transaction; it reaches
             // the file when the wrapper commits.
             inner.commit();
         }),
         true},
        {"a text given only another letter case", inTransaction([](Database& db) {
             // Values must be compared exactly: a comparison that ignores letter case would take
             // this for no change and lose it.
             db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = upper(F_NAME) WHERE F_CODE = 4"));
         }),
         true},
        {"every row removed at once",
         inTransaction([](Database& db) { db.execute(QStringLiteral("DELETE FROM T_RUIJI")); }), true},
        {"a row added", inTransaction([](Database& db) {
             db.execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (1000, 'added')"));
         }),
         true},
        {"the user version set",
         inTransaction([](Database& db) { db.execute(QStringLiteral("PRAGMA user_version = 7")); }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
        test::makeRuijiRows(file, 60, QStringLiteral("old"), 20)->close();
        // Done after the file is closed and before it is opened again, so that any later write
        // moves the time away from 2001.
        ageFile(file);
        const QByteArray before = test::readFile(file);
        DatabasePtr db = Database::open(file);
        c.work(*db);
        EXPECT_EQ(db->transactionLevel(), 0);
        db->close();
        EXPECT_FALSE(QFileInfo::exists(journalPathOf(file)));
        if (c.writes) {
            EXPECT_NE(test::readFile(file), before);
            EXPECT_NE(modifiedAt(file), kLongAgo);
        } else {
            // Bytes alone would miss a write that puts back the same content; the time checked
            // next shows it.
            EXPECT_EQ(test::readFile(file), before);
            EXPECT_EQ(modifiedAt(file), kLongAgo);
        }
    }
}

// The page-1 step writes each file's user version back as the file holds it at that transaction,
// however it came to hold it: set by the connection itself (in a transaction of its own, after rows
// it wrote, outside a transaction), by another connection of the process, by another program while
// the file was closed, or held by the second file of a write across files, one partner after
// another under the same attached name. A version set and then undone is the one before.
TEST(JournalPage1, EveryWriteKeepsTheUserVersionTheFileHolds) {
    const auto userVersion = [](Database& db) { return db.scalar(QStringLiteral("PRAGMA user_version")).toInt(); };
    // Reads the version through a new connection, so the answer comes from the file and not from
    // what a longer-lived connection may remember.
    const auto versionOnOpening = [&](const QString& file) {
        DatabasePtr db = Database::open(file);
        const int version = userVersion(*db);
        db->close();
        return version;
    };
    // The text carries the code, so code 3 stores "written 3" and the row really changes; a write
    // of equal values would not reach the file and would test nothing.
    const auto writeRow = [](Database& db, int code) {
        Transaction t(db);
        db.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = ? WHERE F_CODE = ?"),
                   {QStringLiteral("written %1").arg(code), code});
        t.commit();
    };
    struct Case {
        const char* name;
        // Changes the file's user version (to 7, or undone) between writes of the connection it is given.
        std::function<void(DatabasePtr&, const QString&)> change;
        int version = 7;
    };
    const Case cases[] = {
        {"set by the connection itself",
         [&](DatabasePtr& db, const QString&) {
             Transaction t(*db);
             db->execute(QStringLiteral("PRAGMA user_version = 7"));
             t.commit();
         }},
        {"set by the connection after rows it wrote",
         [&](DatabasePtr& db, const QString&) {
             Transaction t(*db);
             db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'before' WHERE F_CODE = 2"));
             db->execute(QStringLiteral("PRAGMA user_version = 7"));
             t.commit();
         }},
        {"set by the connection outside a transaction",
         [&](DatabasePtr& db, const QString&) { db->execute(QStringLiteral("PRAGMA user_version = 7")); }},
        {"set and rolled back",
         [&](DatabasePtr& db, const QString&) {
             // Left without a commit, so both the row and the version are undone and 0 is
             // expected.
             Transaction t(*db);
             db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'undone' WHERE F_CODE = 2"));
             db->execute(QStringLiteral("PRAGMA user_version = 7"));
         },
         0},
        {"set in a save point rolled back to",
         [&](DatabasePtr& db, const QString&) {
             Transaction t(*db);
             {
                 // Only the version is set within the save point. Its undoing takes the version
                 // back to 0, while the outer transaction still commits the change to row 2.
                 Transaction inner(*db);
                 db->execute(QStringLiteral("PRAGMA user_version = 7"));
             }
             db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'kept' WHERE F_CODE = 2"));
             t.commit();
         },
         0},
        {"set by another connection of the process",
         [&](DatabasePtr&, const QString& file) {
             // `db` stays open meanwhile, having last seen version 0; its next write must keep the
             // 7 that this connection commits.
             DatabasePtr other = Database::open(file);
             writeRow(*other, 2);
             Transaction t(*other);
             other->execute(QStringLiteral("PRAGMA user_version = 7"));
             t.commit();
             other->close();
         }},
        {"set by another program while the file was closed",
         [&](DatabasePtr& db, const QString& file) {
             // The change is made through a bare sqlite3 handle, past Database altogether, and
             // while `db` is closed; the connection opened afterwards replaces the caller's.
             db->close();
             sqlite3* raw = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &raw), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(raw, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(raw);
             db = Database::open(file);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
        test::makeRuijiRows(file, 10, QStringLiteral("old"), 2)->close();
        DatabasePtr db = Database::open(file);
        // Makes the connection write once at version 0 before the change, so that a value held
        // over from this write would show up afterwards.
        writeRow(*db, 1);
        EXPECT_EQ(userVersion(*db), 0);
        c.change(db, file);
        writeRow(*db, 3);
        // The second write starts from the page the first one left, so a version lost there would
        // not go unseen.
        writeRow(*db, 4);
        EXPECT_EQ(userVersion(*db), c.version);
        db->close();
        EXPECT_EQ(versionOnOpening(file), c.version);
    }

    // Writes across files, each with another second file of its own user version.
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("Osmira.MDB"));
    test::makeRuijiRows(first, 10, QStringLiteral("old"), 2)->close();
    // This one connection serves all three rounds, so whatever it keeps from one partner is still
    // there when the next is joined.
    DatabasePtr db = Database::open(first);
    for (int partner = 1; partner <= 3; ++partner) {
        SCOPED_TRACE(partner);
        const QString second = dir.filePath(QStringLiteral("Hikaku%1.MDB").arg(partner));
        {
            DatabasePtr made = test::makeRuijiRows(second, 10, QStringLiteral("old"), 2);
            // Gives versions 11, 22 and 33. They differ from each other and from the first file's
            // 0, so a version carried over from another file cannot pass for the right one.
            made->execute(QStringLiteral("PRAGMA user_version = %1").arg(partner * 11));
            made->close();
        }
        DatabasePtr other = Database::open(second);
        TransactionAcross across(*db, *other);
        // The row moves on with the partner: updating the same row each time would, from the
        // second round, store the "first" it already holds and change nothing.
        db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'first' WHERE F_CODE = ?"), {partner});
        other->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'second' WHERE F_CODE = ?"), {partner});
        // The commit comes before `other` is closed; `across` itself lasts until the end of the
        // round.
        across.commit();
        other->close();
        EXPECT_EQ(versionOnOpening(second), partner * 11);
        EXPECT_EQ(userVersion(*db), 0);
    }
    db->close();
}
