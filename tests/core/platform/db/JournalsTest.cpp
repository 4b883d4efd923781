#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/Recordset.h"
#include "support/CraftedJournal.h"
#include "support/DbFixtures.h"
#include "support/FullDisk.h"
#include "support/JournalPages.h"
#include "support/KilledWrites.h"
#include "support/SqliteFileLayer.h"
#include "support/ReadOnlyPlace.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtEndian>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

QStringList journalsIn(const QString& folder) {
    QStringList journals;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        if (isJournalFileName(name))
            journals << name;
    }
    return journals;
}

TEST(Journals, TheNamesOfJournalsAreToldFromOtherFiles) {
    for (const char* name : {"Osmira.MDB-journal", "Osmira.MDB-mj0A1B2C93F", "x-mj1234569AB"})
        EXPECT_TRUE(isJournalFileName(QString::fromLatin1(name))) << name;
    for (const char* name : {"Osmira.MDB", "-journal", "Osmira.MDB-journal.txt", "Osmira.MDB-mj0A1B2C83F",
                             "Osmira.MDB-mj0A1B2C93", "memo-mj.txt", "Osmira.MDB-JOURNAL"})
        EXPECT_FALSE(isJournalFileName(QString::fromLatin1(name))) << name;
}

// A write across the two files of a case, killed at its n-th file operation for n = 1, 2 … until
// it finishes. Settling the folder afterwards leaves no super-journal and no journal SQLite would
// play back, and the two files both as before or both as after: a super-journal a journal still
// needed was not removed before that journal was played back.
TEST(Journals, SettlingAFolderLeavesNoJournalAndThePairWhole) {
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    test::makeCasePair(work);
    int superJournalsLeft = 0;
    const auto settled = [&] {
        const QStringList left = journalsIn(work);
        if (std::any_of(left.cbegin(), left.cend(), [](const QString& name) { return name.contains(QLatin1String("-mj")); }))
            ++superJournalsLeft;
        settleJournals(work);
        for (const QString& name : journalsIn(work)) {
            // A journal whose header was never written is no write to play back: SQLite leaves it.
            EXPECT_FALSE(name.contains(QLatin1String("-mj"))) << name.toStdString();
            const QByteArray head = test::readFile(work + QLatin1Char('/') + name).left(1);
            EXPECT_TRUE(head.isEmpty() || head.at(0) == '\0') << name.toStdString();
        }
        return test::casePairState(work);
    };
    const int exit = test::writeStoppedBeforeEachFileOperation([&] { test::writeCasePair(work); }, [&](long n) {
        SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
        ASSERT_TRUE(test::checkedInPlaceOfFolder(work, [&] {
            const QString state = settled();
            EXPECT_TRUE(state == QLatin1String("old") || state == QLatin1String("new")) << state.toStdString();
        }));
    });
    ASSERT_EQ(exit, 0);
    EXPECT_EQ(settled(), QStringLiteral("new"));
    EXPECT_GT(superJournalsLeft, 0) << "no kill left a super-journal to settle";
}

// The same kills, then the folder renamed before anything opens it again (the hub renames a parent
// folder, the folder goes to the trash and back, a stick is read on another machine): the journals
// name their super-journal where the folder was. Whichever file is opened first, through the
// layer or by settling the folder, finds the pair rolled back whole.
TEST(Journals, AWriteAcrossTwoFilesKilledMidCommitIsRolledBackWholeAfterItsFolderMoved) {
    QTemporaryDir dir;
    // Case folders are named so: Japanese, with spaces.
    const QString work = dir.filePath(QStringLiteral("令和6年度 東町用地"));
    const QString moved = dir.filePath(QStringLiteral("完了 令和6年度 東町用地"));
    test::makeCasePair(work);
    const QString osmira = moved + QStringLiteral("/Osmira.MDB");
    const QString hikaku = moved + QStringLiteral("/Hikaku.MDB");
    const auto rowOf = [](const QString& file, const char* table) {
        DatabasePtr db = Database::open(file);
        return db->scalar(QStringLiteral("SELECT F_NAME FROM %1").arg(QLatin1String(table)));
    };
    // What a kill left, copied once for each of the ways in.
    const QString asKilled = dir.filePath(QStringLiteral("as killed"));
    int superJournalsMoved = 0;
    // The folder as a kill (or the finished write) left it, moved, then opened three ways: the
    // case file first, the comparables file first, the folder settled. Where the write was, there
    // is nothing while the moved copy is opened.
    const auto openedMoved = [&](bool killed) {
        if (!journalsIn(work).filter(QStringLiteral("-mj")).isEmpty())
            ++superJournalsMoved;
        QDir(asKilled).removeRecursively();
        ASSERT_TRUE(test::copyFolder(work, asKilled));
        const QString aside = dir.filePath(QStringLiteral("being written"));
        ASSERT_TRUE(QDir().rename(work, aside));
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(QStringLiteral("opened by way %1").arg(way).toStdString());
            QDir(moved).removeRecursively();
            ASSERT_TRUE(test::copyFolder(asKilled, moved));
            QString first, second;
            if (way == 0) {
                first = rowOf(osmira, "T_RUIJI").toString();
                second = rowOf(hikaku, "T_KOUJI").toString();
            } else if (way == 1) {
                second = rowOf(hikaku, "T_KOUJI").toString();
                first = rowOf(osmira, "T_RUIJI").toString();
            } else {
                settleJournals(moved);
                first = rowOf(osmira, "T_RUIJI").toString();
                second = rowOf(hikaku, "T_KOUJI").toString();
            }
            EXPECT_EQ(first, second);
            EXPECT_TRUE(first == QLatin1String("old") || first == QLatin1String("new")) << first.toStdString();
            if (!killed) {
                EXPECT_EQ(first, QStringLiteral("new"));
            }
            // Nothing is left to play back, and no super-journal once both are whole.
            settleJournals(moved);
            for (const QString& name : journalsIn(moved)) {
                EXPECT_FALSE(name.contains(QLatin1String("-mj"))) << name.toStdString();
                const QByteArray head = test::readFile(moved + QLatin1Char('/') + name).left(1);
                EXPECT_TRUE(head.isEmpty() || head.at(0) == '\0') << name.toStdString();
            }
            EXPECT_EQ(test::casePairState(moved), first);
        }
        ASSERT_TRUE(QDir().rename(aside, work));
    };
    const int exit = test::writeStoppedBeforeEachFileOperation([&] { test::writeCasePair(work); }, [&](long n) {
        SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
        openedMoved(true);
    });
    ASSERT_EQ(exit, 0);
    openedMoved(false);
    EXPECT_GT(superJournalsMoved, 0) << "no kill left a super-journal to move";
}

// A child process sets 30 rows of the case's T_RUIJI to "new" and dies at its n-th file operation
// (test::dieAtFileOperation). Its exit status: 3 when killed, 0 when the write finished, 4 when it
// failed, -1 when it did not exit.
int caseWriteKilledAt(const QString& osmira, long n) {
    return test::writeKilledAt(n, [&] {
        Database::open(osmira)->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 30"));
    });
}

// Copies the case folder to work and kills a write of its Osmira.MDB there at each file operation
// in turn, until a kill leaves a journal to play back that `wanted` takes (given the journal's and
// the file's bytes); false when none does.
bool killedLeaving(const QString& original, const QString& work,
                   const std::function<bool(const QByteArray&, const QByteArray&)>& wanted) {
    const QString journal = work + QStringLiteral("/Osmira.MDB-journal");
    for (long n = 1; n < 200; ++n) {
        QDir(work).removeRecursively();
        if (!test::copyFolder(original, work))
            return false;
        if (caseWriteKilledAt(work + QStringLiteral("/Osmira.MDB"), n) != 3)
            return false;  // the write ended before a kill
        const QByteArray bytes = test::readFile(journal);
        const QByteArray head = bytes.left(1);
        if (!head.isEmpty() && head != "<" && head.at(0) != '\0' &&
            wanted(bytes, test::readFile(work + QStringLiteral("/Osmira.MDB"))))
            return true;
    }
    return false;
}

bool killedLeavingAJournal(const QString& original, const QString& work) {
    return killedLeaving(original, work, [](const QByteArray&, const QByteArray&) { return true; });
}

// A journal that tells whose it is: it holds an image of page 1.
bool holdsPage1(const QByteArray& journal, const QByteArray&) {
    return journalImageOfPage1(journal).has_value();
}

// A case's Osmira.MDB with so many rows of the test's own.
void makeCase(const QString& folder, int rows) {
    QDir().mkpath(folder);
    test::makeRuijiRows(folder + QStringLiteral("/Osmira.MDB"), rows, QStringLiteral("old"), 20);
}

QVariant valueIn(const QString& file, const QString& sql) {
    DatabasePtr db = Database::open(file);
    return db->scalar(sql);
}

// Two cases in the folder: "other", and one whose killed write left a journal holding page 1,
// whose bytes are answered (empty when no kill left one). The journal is not put anywhere yet.
QByteArray anotherCasesJournal(const QTemporaryDir& dir) {
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString mine = dir.filePath(QStringLiteral("mine"));
    makeCase(source, 60);
    makeCase(dir.filePath(QStringLiteral("other")), 600);
    if (!killedLeaving(source, mine, holdsPage1))
        return QByteArray();
    return test::readFile(mine + QStringLiteral("/Osmira.MDB-journal"));
}

// Every kill of a case's write that leaves a journal: the journal is the file's own, and opening
// the file plays it back as ever (both before the file was written and after), leaving the write
// whole or undone and nothing set aside.
TEST(Journals, TheFilesOwnJournalIsPlayedBackAfterAKillAtAnyMoment) {
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    makeCase(work, 60);
    const QString osmira = work + QStringLiteral("/Osmira.MDB");
    takeSetAsideJournals();
    int own = 0;
    int writtenSince = 0;
    const auto openedAfter = [&] {
        const QByteArray journal = test::readFile(osmira + QStringLiteral("-journal"));
        if (journal.size() > 1 && journal.at(0) != '\0') {
            const QByteArray file = test::readFile(osmira);
            if (journalOwner(journal, file) == JournalOwner::Own) {
                ++own;
                if (file.left(4096) != journalImageOfPage1(journal))
                    ++writtenSince;
            }
        }
        const QVariant changed = valueIn(osmira, QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME = 'new'"));
        EXPECT_EQ(valueIn(osmira, QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
        EXPECT_FALSE(QFile::exists(osmira + QStringLiteral("-journal.set-aside")));
        EXPECT_TRUE(takeSetAsideJournals().empty());
        return changed;
    };
    const int exit = test::writeStoppedBeforeEachFileOperation(
        [&] { Database::open(osmira)->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 30")); },
        [&](long n) {
            SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
            ASSERT_TRUE(test::checkedInPlaceOfFolder(work, [&] {
                const QVariant changed = openedAfter();
                EXPECT_TRUE(changed == QVariant(0) || changed == QVariant(30)) << changed.toString().toStdString();
            }));
        });
    ASSERT_EQ(exit, 0);
    EXPECT_EQ(openedAfter(), QVariant(30));
    EXPECT_GT(own, 0) << "no kill left a journal holding page 1";
    EXPECT_GT(writtenSince, 0) << "no kill came after the file was written";
}

// The program's own writes, each killed at every file operation in turn (a child process dies
// there): every journal a kill leaves holds page 1 as its first record, however the cache spills
// and in exclusive locking mode too, and after the next opening the file is byte for byte as it
// stood before the write the kill cut off, or as the write left it, nothing set aside.
struct KilledWrite {
    const char* what;
    int rows;  // of the case the writes start from; 0: no file, the first step creates it
    std::vector<std::function<void(const QString&)>> steps;  // each one commit, on the file's path
};

// The file as SQLite reads it after the first k steps, for k = 0 … all, run unkilled on a copy.
QList<QByteArray> statesOf(const KilledWrite& w, const QString& original, const QString& work) {
    QList<QByteArray> states;
    for (size_t k = 0; k <= w.steps.size(); ++k) {
        QDir(work).removeRecursively();
        EXPECT_TRUE(test::copyFolder(original, work));
        const QString file = work + QStringLiteral("/Osmira.MDB");
        for (size_t i = 0; i < k; ++i)
            w.steps[i](file);
        // A step may leave the file held (exclusively) for the next.
        for (const DatabasePtr& db : Database::openDatabases())
            db->close();
        states << test::asSqliteReadsIt(test::readFile(file));
    }
    return states;
}

// The writes, and the connection the one of a file opened exclusively holds between its steps.
struct ProgramsWrites {
    std::shared_ptr<DatabasePtr> held;
    std::vector<KilledWrite> writes;
};
ProgramsWrites programsWrites() {
    const auto update = [](const char* sql, int cache = 0) {
        return [sql, cache](const QString& file) {
            DatabasePtr db = Database::open(file);
            if (cache)
                db->execute(QStringLiteral("PRAGMA cache_size = %1").arg(cache));
            db->execute(QString::fromLatin1(sql));
        };
    };
    // A step through a table recordset of the file, its cache small enough to spill.
    const auto throughRecordset = [](const std::function<void(Recordset&)>& write) {
        return [write](const QString& file) {
            DatabasePtr db = Database::open(file);
            db->execute(QStringLiteral("PRAGMA cache_size = 2"));
            write(*db->openTable(QStringLiteral("T_RUIJI")));
        };
    };
    const QList<FieldDef> fields{FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                 FieldDef::make(QStringLiteral("F_NAME"), FieldType::Memo)};
    const auto held = std::make_shared<DatabasePtr>();
    const std::vector<KilledWrite> writes = {
        {"an update", 60, {update("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 30")}},
        {"an update whose cache spills before it commits", 600,
         {update("UPDATE T_RUIJI SET F_NAME = F_NAME || ' changed'", 2)}},
        {"rows added: the file grows", 60,
         {update("INSERT INTO T_RUIJI (F_CODE, F_NAME) SELECT F_CODE + 1000, F_NAME || F_NAME FROM T_RUIJI")}},
        {"rows deleted", 600, {update("DELETE FROM T_RUIJI WHERE F_CODE % 3 <> 0")}},
        {"a recordset's AddNew, Edit and Delete, each outside a transaction", 600,
         {throughRecordset([](Recordset& rs) {
              rs.addNew();
              rs.setValue(QStringLiteral("F_CODE"), 5000);
              rs.setValue(QStringLiteral("F_NAME"), QStringLiteral("added ").repeated(400));
              rs.update();
          }),
          throughRecordset([](Recordset& rs) {
              rs.moveFirst();
              rs.edit();
              rs.setValue(QStringLiteral("F_NAME"), QStringLiteral("edited"));
              rs.update();
          }),
          throughRecordset([](Recordset& rs) {
              rs.moveLast();
              rs.deleteCurrent();
          })}},
        {"a transaction of many statements whose cache spills", 600,
         {[](const QString& file) {
             DatabasePtr db = Database::open(file);
             db->execute(QStringLiteral("PRAGMA cache_size = 2"));
             Transaction t(*db);
             for (int i = 1; i <= 600; i += 7)
                 db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = ? WHERE F_CODE = ?"),
                             {QStringLiteral("row %1 saved ").arg(i).repeated(10), i});
             t.commit();
         }}},
        {"a table and an index made", 60,
         {[fields](const QString& file) {
             DatabasePtr db = Database::open(file);
             Transaction t(*db);
             db->createTable(QStringLiteral("T_NEW"), fields);
             db->createIndex(QStringLiteral("T_RUIJI"), QStringLiteral("IX_NAME"), {QStringLiteral("F_NAME")});
             t.commit();
         }}},
        {"a field added outside a transaction", 60,
         {[](const QString& file) {
             Database::open(file)->addField(QStringLiteral("T_RUIJI"),
                                            FieldDef::make(QStringLiteral("F_MEMO"), FieldType::Memo));
         }}},
        // Once a connection holding the file exclusively has committed, SQLite alone would leave
        // page 1 unjournaled.
        {"three writes of a file opened exclusively", 600,
         {[held](const QString& file) {
              *held = Database::open(file, Database::Access::Exclusive);
              (*held)->execute(QStringLiteral("PRAGMA cache_size = 2"));
              (*held)->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'first' WHERE F_CODE <= 300"));
          },
          [held](const QString&) {
              (*held)->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'second ' || F_NAME WHERE F_CODE > 300"));
          },
          [held](const QString&) {
              Transaction t(**held);
              (*held)->execute(QStringLiteral("DELETE FROM T_RUIJI WHERE F_CODE % 2 = 0"));
              t.commit();
              held->reset();
          }}},
        {"the compaction", 600, {update("DELETE FROM T_RUIJI WHERE F_CODE % 2 = 0"), update("VACUUM", 2)}},
        {"the indexes made again", 600,
         {[](const QString& file) {
              Database::open(file)->createIndex(QStringLiteral("T_RUIJI"), QStringLiteral("IX_NAME"),
                                                {QStringLiteral("F_NAME")});
          },
          update("REINDEX", 2)}},
        {"a new file, its table and rows, then an update", 0,
         {[](const QString& file) { Database::create(file)->close(); },
          [fields](const QString& file) {
              DatabasePtr db = Database::open(file);
              Transaction t(*db);
              db->createTable(QStringLiteral("T_RUIJI"), fields);
              for (int i = 1; i <= 200; ++i)
                  db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"),
                              {i, QStringLiteral("row %1 ").arg(i).repeated(20)});
              t.commit();
          },
          update("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 30")}},
    };
    return {held, writes};
}

// Each write a suite of its own, so that they run side by side.
class JournalsProgramsWriteKilled : public testing::TestWithParam<size_t> {};

TEST_P(JournalsProgramsWriteKilled, AnywhereItLeavesTheFileAsBeforeOrAfter) {
    const ProgramsWrites all = programsWrites();
    const std::shared_ptr<DatabasePtr>& held = all.held;
    ASSERT_LT(GetParam(), all.writes.size());
    const KilledWrite& w = all.writes[GetParam()];
    QTemporaryDir dir;
    {
        SCOPED_TRACE(w.what);
        const QString original = dir.filePath(QStringLiteral("original-%1").arg(w.rows));
        if (!QFileInfo::exists(original)) {
            QDir().mkpath(original);
            if (w.rows)
                makeCase(original, w.rows);
        }
        const QString work = dir.filePath(QStringLiteral("work"));
        const QString osmira = work + QStringLiteral("/Osmira.MDB");
        const QList<QByteArray> states = statesOf(w, original, work);
        held->reset();
        takeSetAsideJournals();
        int journals = 0;
        // What a kill at one moment leaves, as the next opening finds it.
        const auto openedAfter = [&] {
            const QByteArray journal = test::readFile(journalPathOf(osmira));
            if (const std::optional<quint32> first = test::firstJournaledPage(journal)) {
                ++journals;
                EXPECT_EQ(*first, 1u) << "a journal whose first record is not page 1";
            }
            if (QFileInfo(osmira).size() > 0)
                Database::open(osmira)->close();
            EXPECT_TRUE(takeSetAsideJournals().empty());
            return test::asSqliteReadsIt(test::readFile(osmira));
        };
        QDir(work).removeRecursively();
        ASSERT_TRUE(test::copyFolder(original, work));
        long kills = 0;
        const int exit = test::writeStoppedBeforeEachFileOperation(
            [&] {
                for (const auto& step : w.steps)
                    step(osmira);
            },
            [&](long n) {
                SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
                kills = n;
                ASSERT_TRUE(test::checkedInPlaceOfFolder(work, [&] {
                    const QByteArray now = openedAfter();
                    // A new file a kill left before its header was written is none yet.
                    EXPECT_TRUE(states.contains(now) || (w.rows == 0 && now.isEmpty()))
                        << "the file is in no state a commit left: " << now.size() << " bytes";
                }));
            });
        ASSERT_EQ(exit, 0);
        EXPECT_GT(kills, 0);
        EXPECT_EQ(openedAfter(), states.last());
        EXPECT_GT(journals, 0) << "no kill left a journal";
    }
}

INSTANTIATE_TEST_SUITE_P(AnUpdate, JournalsProgramsWriteKilled, testing::Values(size_t(0)));
INSTANTIATE_TEST_SUITE_P(AnUpdateWhoseCacheSpills, JournalsProgramsWriteKilled, testing::Values(size_t(1)));
INSTANTIATE_TEST_SUITE_P(RowsAdded, JournalsProgramsWriteKilled, testing::Values(size_t(2)));
INSTANTIATE_TEST_SUITE_P(RowsDeleted, JournalsProgramsWriteKilled, testing::Values(size_t(3)));
INSTANTIATE_TEST_SUITE_P(ARecordsetsAddNewEditAndDelete, JournalsProgramsWriteKilled, testing::Values(size_t(4)));
INSTANTIATE_TEST_SUITE_P(ATransactionWhoseCacheSpills, JournalsProgramsWriteKilled, testing::Values(size_t(5)));
INSTANTIATE_TEST_SUITE_P(ATableAndAnIndexMade, JournalsProgramsWriteKilled, testing::Values(size_t(6)));
INSTANTIATE_TEST_SUITE_P(AFieldAdded, JournalsProgramsWriteKilled, testing::Values(size_t(7)));
INSTANTIATE_TEST_SUITE_P(ThreeWritesOfAFileOpenedExclusively, JournalsProgramsWriteKilled, testing::Values(size_t(8)));
INSTANTIATE_TEST_SUITE_P(TheCompaction, JournalsProgramsWriteKilled, testing::Values(size_t(9)));
INSTANTIATE_TEST_SUITE_P(TheIndexesMadeAgain, JournalsProgramsWriteKilled, testing::Values(size_t(10)));
INSTANTIATE_TEST_SUITE_P(ANewFileItsTableAndRowsThenAnUpdate, JournalsProgramsWriteKilled, testing::Values(size_t(11)));

// A new file made as the program makes one (its header, then its tables and rows in one write),
// killed at every file operation: the next opening leaves it as one of its commits left it (0
// bytes, its header alone, or whole), never another file's journal's work.
TEST(Journals, ANewFileKilledAnywhereIsLeftAsOneOfItsCommitsLeftIt) {
    QTemporaryDir dir;
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString file = work + QStringLiteral("/Osmira.MDB");
    const auto make = [&](bool whole) {
        DatabasePtr db = Database::create(file);
        if (!whole)
            return;
        Transaction t(*db);
        db->createTable(QStringLiteral("T_RUIJI"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                    FieldDef::make(QStringLiteral("F_NAME"), FieldType::Memo)});
        for (int i = 1; i <= 200; ++i)
            db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"),
                        {i, QStringLiteral("row %1 ").arg(i).repeated(20)});
        t.commit();
    };
    QDir().mkpath(work);
    make(false);
    const QByteArray headerOnly = test::readFile(file);
    QFile::remove(file);
    make(true);
    const QByteArray whole = test::readFile(file);
    takeSetAsideJournals();
    int newFileJournals = 0;
    const auto openedAfter = [&] {
        const QByteArray journal = test::readFile(file + QStringLiteral("-journal"));
        if (journal.size() > 1 && journal.at(0) != '\0' && journalPagesBefore(journal) == 0u &&
            QFileInfo(file).size() > 0)
            ++newFileJournals;
        if (QFileInfo(file).size() > 0) {
            try {
                Database::open(file)->close();
            } catch (const VbError& e) {
                ADD_FAILURE() << e.description().toStdString() << " " << QFileInfo(file).size() << " bytes, journal "
                              << journal.size() << " bytes, " << journal.left(32).toHex().toStdString();
            }
        }
        EXPECT_TRUE(takeSetAsideJournals().empty());
        return test::readFile(file);
    };
    QDir(work).removeRecursively();
    QDir().mkpath(work);
    const int exit = test::writeStoppedBeforeEachFileOperation([&] { make(true); }, [&](long n) {
        SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
        ASSERT_TRUE(test::checkedInPlaceOfFolder(work, [&] {
            const QByteArray now = openedAfter();
            EXPECT_TRUE(!QFileInfo::exists(file) || now.isEmpty() || now == headerOnly || now == whole)
                << now.size() << " bytes";
        }));
    });
    ASSERT_EQ(exit, 0);
    EXPECT_EQ(openedAfter(), whole);
    EXPECT_GT(newFileJournals, 0) << "no kill left a new file's journal beside a written file";
}

// A journal that belongs to another file: a case's killed write left it, and the folder was then
// copied over another case's. Whichever way opens the file first, the journal is never played into
// it: it is set aside beside the file, the file stays byte for byte as it was, and the opening
// notes it once, naming the file.
TEST(Journals, AnotherFilesJournalIsSetAsideWhicheverWayOpensTheFile) {
    QTemporaryDir dir;
    const QByteArray journalBytes = anotherCasesJournal(dir);
    ASSERT_FALSE(journalBytes.isEmpty()) << "no kill left a journal holding page 1";
    const QString other = dir.filePath(QStringLiteral("other"));
    const QString osmira = other + QStringLiteral("/Osmira.MDB");
    const QString journal = osmira + QStringLiteral("-journal");
    const QString aside = journal + QStringLiteral(".set-aside");
    const QByteArray before = test::readFile(osmira);
    takeSetAsideJournals();

    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"opened", [&] { Database::open(osmira); }},
        {"opened exclusively", [&] { Database::open(osmira, Database::Access::Exclusive); }},
        {"its folder settled", [&] { settleJournals(other); }},
    };
    for (const auto& [way, open] : ways) {
        SCOPED_TRACE(way);
        test::writeFile(journal, journalBytes);
        open();
        EXPECT_EQ(test::readFile(osmira), before);
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(test::readFile(aside), journalBytes);
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].database, osmira);
        EXPECT_EQ(told[0].setAside, aside);
        const QString text = setAsideJournalText(told[0]);
        EXPECT_TRUE(text.contains(osmira) && text.contains(aside)) << text.toStdString();
        EXPECT_EQ(valueIn(osmira, QStringLiteral("SELECT COUNT(*) FROM T_RUIJI")), QVariant(600));
        // Said once: the next opening finds nothing to tell.
        Database::open(osmira);
        EXPECT_TRUE(takeSetAsideJournals().empty());
        QFile::remove(aside);
    }
    // A second one set aside beside the first takes a name of its own.
    test::writeFile(aside, "kept");
    test::writeFile(journal, journalBytes);
    Database::open(osmira);
    EXPECT_EQ(test::readFile(aside), QByteArray("kept"));
    EXPECT_EQ(test::readFile(aside + QStringLiteral("-2")), journalBytes);
    EXPECT_EQ(takeSetAsideJournals().size(), 1u);
}

// A newer copy of a case put over a folder that still held an older killed write's journal: played
// back, the old pages would replace newer rows and the file would still pass its check. A journal
// two saves behind the file is no longer its own: it is set aside and every newer row stays.
TEST(Journals, AStaleJournalOfTheSameCaseIsSetAside) {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original"));
    const QString killed = dir.filePath(QStringLiteral("killed"));
    const QString newer = dir.filePath(QStringLiteral("newer"));
    makeCase(original, 60);
    ASSERT_TRUE(killedLeaving(original, killed, holdsPage1));
    ASSERT_TRUE(test::copyFolder(original, newer));
    const QString osmira = newer + QStringLiteral("/Osmira.MDB");
    {
        DatabasePtr db = Database::open(osmira);
        db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'second'"));
        db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'third'"));
    }
    const QByteArray before = test::readFile(osmira);
    ASSERT_TRUE(QFile::copy(killed + QStringLiteral("/Osmira.MDB-journal"), osmira + QStringLiteral("-journal")));
    takeSetAsideJournals();
    EXPECT_EQ(valueIn(osmira, QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME = 'third'")), QVariant(60));
    EXPECT_EQ(test::readFile(osmira), before);
    EXPECT_EQ(takeSetAsideJournals().size(), 1u);
}

// A case whose schema spans pages, and a journal crafted to play its page 1 back unchanged (so it is
// the file's own) and garbage into another page: into a page of the schema, so that the first read
// after the play-back fails, or into a page of a table, so that only the check finds it.
struct CraftedCase {
    QString file;
    QByteArray fileBytes;
    QByteArray journal;
};
CraftedCase craftedCase(const QString& folder, bool intoTheSchema) {
    QDir().mkpath(folder);
    CraftedCase c;
    c.file = folder + QStringLiteral("/Osmira.MDB");
    quint32 tablePage = 0;
    {
        DatabasePtr db = Database::create(c.file);
        Transaction t(*db);
        for (int i = 0; i < 120; ++i)
            db->createTable(QStringLiteral("T_TABLE_WITH_A_LONG_NAME_%1").arg(i),
                            {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                             FieldDef::make(QStringLiteral("F_NAME"), FieldType::Memo)});
        for (int i = 1; i <= 50; ++i)
            db->execute(QStringLiteral("INSERT INTO T_TABLE_WITH_A_LONG_NAME_7 (F_CODE, F_NAME) VALUES (?, ?)"),
                        {i, QStringLiteral("row %1 ").arg(i).repeated(10)});
        t.commit();
        tablePage = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'T_TABLE_WITH_A_LONG_NAME_7'"))
                        .toUInt();
    }
    c.fileBytes = test::readFile(c.file);
    const QByteArray page1 = c.fileBytes.left(4096);
    // Page 1 is the schema's interior page; its right-most child is a page of the schema.
    EXPECT_EQ(quint8(page1.at(100)), 0x05);
    const quint32 schemaPage = qFromBigEndian<quint32>(page1.constData() + 108);
    const quint32 pages = quint32(c.fileBytes.size() / 4096);
    c.journal = test::craftedJournal(
        {{1, page1}, {intoTheSchema ? schemaPage : tablePage, QByteArray(4096, char(0x5a))}}, pages);
    test::writeFile(c.file + QStringLiteral("-journal"), c.journal);
    return c;
}

// A journal whose image of page 1 is the file's own page 1 but whose play-back would not leave the
// file whole (the first read fails, or only the check): it is tried on a copy, found wanting and
// set aside, said once; the file is never written. For a repair it is left where it is, unplayed,
// and refused.
TEST(Journals, AJournalWhosePlayBackFailsIsSetAsideAndTheFileNeverWritten) {
    QTemporaryDir dir;
    for (const bool intoTheSchema : {true, false}) {
        SCOPED_TRACE(intoTheSchema ? "the first read fails" : "the check fails");
        const CraftedCase c = craftedCase(dir.filePath(intoTheSchema ? QStringLiteral("schema") : QStringLiteral("table")),
                                          intoTheSchema);
        const QString journal = c.file + QStringLiteral("-journal");
        takeSetAsideJournals();
        try {
            Database::openForRepair(c.file);
            ADD_FAILURE() << "the file opened for a repair";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::JournalRefused);
            EXPECT_TRUE(e.description().contains(c.file)) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("修復と最適化"))) << e.description().toStdString();
        }
        EXPECT_EQ(test::readFile(c.file), c.fileBytes);
        EXPECT_EQ(test::readFile(journal), c.journal);
        EXPECT_TRUE(takeSetAsideJournals().empty());

        EXPECT_NO_THROW(Database::open(c.file));
        EXPECT_EQ(test::readFile(c.file), c.fileBytes);
        EXPECT_FALSE(QFile::exists(journal));
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::NotWhole);
        EXPECT_EQ(test::readFile(told[0].setAside), c.journal);
        const QString text = setAsideJournalText(told[0]);
        EXPECT_TRUE(text.contains(c.file) && text.contains(told[0].setAside)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("別のコピー"))) << text.toStdString();
        Database::open(c.file);
        EXPECT_TRUE(takeSetAsideJournals().empty());
    }
}

quint32 word(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Page 1 of the bytes with its change counter (and the counter its page count is valid for) set.
QByteArray withCounter(QByteArray page, quint32 counter) {
    qToBigEndian(counter, page.data() + 24);
    qToBigEndian(counter, page.data() + 92);
    return page;
}

using test::namingSuperJournal;

// Journals that are not the file's own, beside a case of 600 rows (and its Hikaku.MDB): whichever
// way the file is opened, neither file of the folder is written, the journal is set aside and
// said once, and the case keeps its rows. For a repair the journal is left where it is, unplayed.
TEST(Journals, AJournalNotShownToBeTheFilesOwnNeverWritesTheFolder) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("case"));
    makeCase(folder, 600);
    const QString osmira = folder + QStringLiteral("/Osmira.MDB");
    const QString hikaku = folder + QStringLiteral("/Hikaku.MDB");
    {
        DatabasePtr db = Database::create(hikaku);
        db->createTable(QStringLiteral("T_KOUJI"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)});
        db->execute(QStringLiteral("INSERT INTO T_KOUJI (F_CODE) VALUES (1)"));
    }
    // Another database of the program, of other tables, every page of it journaled.
    const QString otherFile = dir.filePath(QStringLiteral("other/Hikaku.MDB"));
    QDir().mkpath(QFileInfo(otherFile).path());
    {
        DatabasePtr db = Database::create(otherFile);
        db->createTable(QStringLiteral("T_OTHER"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)});
        for (int i = 1; i <= 50; ++i)
            db->execute(QStringLiteral("INSERT INTO T_OTHER (F_CODE) VALUES (?)"), {i});
    }
    const QByteArray file = test::readFile(osmira);
    const QByteArray page1 = file.left(4096);
    const quint32 pages = quint32(file.size() / 4096);
    const quint32 counter = word(page1, 24);
    const QByteArray other = test::readFile(otherFile);
    std::vector<test::JournalRecord> otherPages;
    for (quint32 p = 1; p <= quint32(other.size() / 4096); ++p)
        otherPages.push_back({p, p == 1 ? withCounter(other.left(4096), counter - 1) : other.mid((p - 1) * 4096, 4096)});
    test::JournalShape pageSizeZero;
    QByteArray olderCopys = test::craftedJournal({{1, withCounter(page1, counter - 2)}}, pages);
    QByteArray olderCopysSizeZero = olderCopys;
    qToBigEndian(quint32(0), olderCopysSizeZero.data() + 24);
    const QByteArray ownImage = test::craftedJournal({{1, page1}}, pages);
    const QByteArray missingFolder = QFile::encodeName(dir.filePath(QStringLiteral("gone")));

    struct Case {
        const char* what;
        QByteArray journal;
    };
    const Case cases[] = {
        {"a new file's journal (nothing before it) beside a full database", test::craftedJournal({}, 0)},
        {"a journal without page 1 that would grow the file to 2.5 GiB",
         test::craftedJournal({{2, file.mid(4096, 4096)}}, 2621440)},
        {"the file's own page 1 with a page count it contradicts", test::craftedJournal({{1, page1}}, 0x7ffffff0)},
        {"another database of the program, its counter one below the file's",
         test::craftedJournal(otherPages, quint32(other.size() / 4096))},
        {"an older copy's journal with a page size of 0 (read as the file's)", olderCopysSizeZero},
        {"no journal at all behind its first byte", QByteArray("garbage, not a journal").repeated(50)},
        {"a super-journal named as the file itself, in a folder gone",
         test::namingSuperJournal(ownImage, missingFolder + "/Osmira.MDB")},
        {"a super-journal named as another database of the folder, in a folder gone",
         test::namingSuperJournal(ownImage, missingFolder + "/Hikaku.MDB")},
    };
    const QByteArray hikakuBefore = test::readFile(hikaku);
    const QString journal = osmira + QStringLiteral("-journal");
    const QString aside = journal + QStringLiteral(".set-aside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::pair<const char*, std::function<void()>>> ways = {
            {"opened", [&] { Database::open(osmira); }},
            {"opened exclusively", [&] { Database::open(osmira, Database::Access::Exclusive); }},
            {"its folder settled", [&] { settleJournals(folder); }},
        };
        takeSetAsideJournals();
        for (const auto& [way, open] : ways) {
            SCOPED_TRACE(way);
            test::writeFile(journal, c.journal);
            EXPECT_NO_THROW(open());
            EXPECT_EQ(test::readFile(osmira), file);
            EXPECT_EQ(test::readFile(hikaku), hikakuBefore);
            EXPECT_FALSE(QFile::exists(journal));
            EXPECT_EQ(test::readFile(aside), c.journal);
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].database, osmira);
            EXPECT_EQ(valueIn(osmira, QStringLiteral("SELECT COUNT(*) FROM T_RUIJI")), QVariant(600));
            EXPECT_TRUE(takeSetAsideJournals().empty());
            QFile::remove(aside);
        }
        test::writeFile(journal, c.journal);
        try {
            Database::openForRepair(osmira);
            ADD_FAILURE() << "opened for a repair";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::JournalRefused) << e.description().toStdString();
        }
        EXPECT_EQ(test::readFile(osmira), file);
        EXPECT_EQ(test::readFile(journal), c.journal);
        EXPECT_EQ(test::readFile(hikaku), hikakuBefore);
        QFile::remove(journal);
    }
    Q_UNUSED(pageSizeZero);
}

// SQLite syncs a journal's records before its header counts them, so a journal whose counted
// records run short or fail their checksum was cut or damaged after its write (a copy that ended
// early): played back, it would restore part of the write and leave the rest, a file neither as it
// was nor as the write left it. Beside the file its write left, it is set aside and the file kept.
TEST(Journals, AJournalCutOrDamagedSinceItsWriteIsSetAsideNotPlayedInPart) {
    QTemporaryDir dir;
    const QString source = dir.filePath(QStringLiteral("source"));
    const QString work = dir.filePath(QStringLiteral("work"));
    makeCase(source, 60);
    const QByteArray before = test::readFile(source + QStringLiteral("/Osmira.MDB"));
    constexpr qint64 kRecord = 4096 + 8;
    // A kill after the file was written, its journal counting several records.
    ASSERT_TRUE(killedLeaving(source, work, [&](const QByteArray& journal, const QByteArray& file) {
        return file != before && word(journal, 8) >= 3 && word(journal, 8) != 0xffffffffu;
    }));
    const QByteArray written = test::readFile(work + QStringLiteral("/Osmira.MDB"));
    const QByteArray own = test::readFile(work + QStringLiteral("/Osmira.MDB-journal"));
    const qint64 firstRecord = word(own, 20);  // the header fills its sector
    QByteArray badChecksum = own;
    const qint64 secondChecksum = firstRecord + 2 * kRecord - 4;
    badChecksum[secondChecksum] = char(badChecksum[secondChecksum] ^ 0x01);
    const struct {
        const char* what;
        QByteArray journal;
    } cases[] = {
        {"cut inside its second record", own.left(firstRecord + kRecord + 100)},
        {"its second record's checksum damaged", badChecksum},
    };
    const QString osmira = work + QStringLiteral("/Osmira.MDB");
    const QString journal = osmira + QStringLiteral("-journal");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        takeSetAsideJournals();
        test::writeFile(osmira, written);
        test::writeFile(journal, c.journal);
        // Read, as every opening of the program reads, which plays a journal it takes.
        EXPECT_NO_THROW(Database::open(osmira)->scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master")));
        EXPECT_EQ(test::readFile(osmira), written);
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(test::readFile(journal + QStringLiteral(".set-aside")), c.journal);
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::NotWhole);
        QFile::remove(journal + QStringLiteral(".set-aside"));
    }
    // Whole, the same journal restores the file as it was.
    test::writeFile(osmira, written);
    test::writeFile(journal, own);
    EXPECT_NO_THROW(Database::open(osmira)->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI")));
    EXPECT_EQ(test::readFile(osmira), before);
}

// The moved-folder file system maps only names shaped as journals': a journal whose super-journal
// is named as a database of the folder, in a folder that is gone, played by SQLite itself through
// the file system the program picks for the file, never reaches that database.
TEST(Journals, TheMovedFolderLayerNeverMapsADatabaseNamedByAJournal) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("case"));
    test::makeCasePair(folder);
    const QString osmira = folder + QStringLiteral("/Osmira.MDB");
    const QString hikaku = folder + QStringLiteral("/Hikaku.MDB");
    const QByteArray file = test::readFile(osmira);
    const QByteArray hikakuBefore = test::readFile(hikaku);
    const QByteArray gone = QFile::encodeName(dir.filePath(QStringLiteral("gone")));
    for (const char* named : {"/Osmira.MDB", "/Hikaku.MDB"}) {
        SCOPED_TRACE(named);
        test::writeFile(osmira + QStringLiteral("-journal"),
                        test::namingSuperJournal(test::craftedJournal({{1, file.left(4096)}}, quint32(file.size() / 4096)),
                                           gone + named));
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(osmira).constData(), &db, SQLITE_OPEN_READWRITE,
                                  journalFileSystemFor(osmira)),
                  SQLITE_OK);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        EXPECT_EQ(test::readFile(osmira), file);
        EXPECT_EQ(test::readFile(hikaku), hikakuBefore);
        QFile::remove(osmira + QStringLiteral("-journal"));
    }
}

// Where the temporary folder cannot take the copies (it is a file, or there is none), the journal
// is not played back untried: the opening says so, naming the file and never a folder it does not
// have, and nothing is changed or left behind.
TEST(Journals, NoPlayBackWithoutItsTrial) {
    QTemporaryDir dir;
    const CraftedCase c = craftedCase(dir.filePath(QStringLiteral("case")), false);
    const QString notAFolder = dir.filePath(QStringLiteral("temp-is-a-file"));
    test::writeFile(notAFolder, "x");
    const QByteArray tmp = qgetenv("TMPDIR");
    for (const QString& temporary : {notAFolder, dir.filePath(QStringLiteral("no-such-folder"))}) {
        SCOPED_TRACE(temporary.toStdString());
        qputenv("TMPDIR", QFile::encodeName(temporary));
        const QStringList before = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        try {
            Database::open(c.file);
            ADD_FAILURE() << "the file opened";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::DiskFull);
            EXPECT_TRUE(e.description().contains(c.file)) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(QStringLiteral("''"))) << e.description().toStdString();
        }
        EXPECT_EQ(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
        EXPECT_EQ(test::readFile(c.file), c.fileBytes);
        EXPECT_EQ(test::readFile(c.file + QStringLiteral("-journal")), c.journal);
    }
    qputenv("TMPDIR", tmp);
}

// Whether another process could take the file for writing now: asked by a child process of its own
// descriptor (a descriptor of this process, once closed, would drop this process's locks).
bool anotherProcessCouldWrite(const QString& file) {
    const pid_t child = fork();
    if (child == 0) {
        const int fd = ::open(QFile::encodeName(file).constData(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 0x40000002;  // the bytes SQLite's readers hold
        lock.l_len = 510;
        const bool free = fd >= 0 && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
        _exit(free ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The file is held from before its journal is tried on a copy until the journal has been played
// into it: no other program writes it, or plays its journal, between the trial and the play-back.
TEST(Journals, TheFileIsHeldFromTheTrialToThePlayBack) {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original"));
    const QString kase = dir.filePath(QStringLiteral("case"));
    makeCase(original, 60);
    ASSERT_TRUE(killedLeaving(original, kase, holdsPage1));
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    ASSERT_TRUE(anotherProcessCouldWrite(osmira));
    std::vector<bool> couldWrite;
    setJournalTrialHook([&] { couldWrite.push_back(anotherProcessCouldWrite(osmira)); });
    Database::open(osmira)->close();
    setJournalTrialHook({});
    EXPECT_EQ(couldWrite, std::vector<bool>({false}));
    EXPECT_FALSE(QFile::exists(osmira + QStringLiteral("-journal")));
    EXPECT_TRUE(anotherProcessCouldWrite(osmira));
}

// Another file's journal in a place that cannot be written cannot be set aside: the file is not
// opened (the journal is never played into it) and the message names the file.
TEST(Journals, AnotherFilesJournalThatCannotBeSetAsideKeepsTheFileClosed) {
    QTemporaryDir dir;
    const QByteArray journalBytes = anotherCasesJournal(dir);
    ASSERT_FALSE(journalBytes.isEmpty()) << "no kill left a journal holding page 1";
    const QString other = dir.filePath(QStringLiteral("other"));
    const QString osmira = other + QStringLiteral("/Osmira.MDB");
    test::writeFile(osmira + QStringLiteral("-journal"), journalBytes);
    const QByteArray before = test::readFile(osmira);
    test::ReadOnlyPlace place(other);
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    try {
        Database::open(osmira);
        ADD_FAILURE() << "the file opened";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::ReadOnly);
        EXPECT_TRUE(e.description().contains(osmira)) << e.description().toStdString();
    }
    place.release();
    EXPECT_EQ(test::readFile(osmira), before);
    EXPECT_EQ(test::readFile(osmira + QStringLiteral("-journal")), journalBytes);
}

// A case on a CD or a write-protected stick, with a journal a kill left: it cannot be played back
// there, so nothing of the file can be read. The opening says so, naming the file, and that the
// folder must be copied to a place that can be written; the files stay as they are.
TEST(Journals, AJournalWhereNothingCanBeWrittenNamesItsFileAndSaysToCopyTheFolder) {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original"));
    const QString kase = dir.filePath(QStringLiteral("case"));
    makeCase(original, 60);
    ASSERT_TRUE(killedLeavingAJournal(original, kase));
    const QString osmira = kase + QStringLiteral("/Osmira.MDB");
    const QByteArray before = test::readFile(osmira);
    const QByteArray journal = test::readFile(osmira + QStringLiteral("-journal"));
    {
        // The medium holding the case cannot be written; the temporary folder can.
        const QByteArray medium = QFile::encodeName(kase);
        test::SqliteFileLayer readOnly("pel-test-read-only-media",
                                       [medium](test::SqliteFileLayer::Operation, const QByteArray& file) {
                                           return file.startsWith(medium) ? SQLITE_READONLY : SQLITE_OK;
                                       });
        try {
            Database::open(osmira);
            ADD_FAILURE() << "the file opened";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::ReadOnly);
            EXPECT_TRUE(e.description().contains(osmira)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("コピーしてから開いてください"))) << e.description().toStdString();
        }
    }
    EXPECT_EQ(test::readFile(osmira), before);
    EXPECT_EQ(test::readFile(osmira + QStringLiteral("-journal")), journal);
}

// SQLite reads the names of super-journals and the journals they list as bytes, whatever their
// encoding; so does settling a folder, which removes a super-journal only when no journal it lists
// needs it. A name that is no UTF-8 is the file of those bytes, never the one its text spells
// where it cannot be spelt (the replacement character's bytes).
TEST(Journals, SettlingAFolderReadsTheNamesOfSuperJournalsAndTheirListsAsBytes) {
    QTemporaryDir dir;
    const QByteArray folder = QFile::encodeName(dir.path());
    const QByteArray notUtf8 = "\x93\x8c";
    const QByteArray spelt = QFile::encodeName(QFile::decodeName(notUtf8));
    ASSERT_NE(spelt, notUtf8);
    const auto write = [](const QByteArray& path, const QByteArray& bytes) {
        const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);
    };
    const auto stands = [](const QByteArray& path) { return ::access(path.constData(), F_OK) == 0; };
    // A journal of a write across files that a kill cut off: its header written, naming the
    // super-journal.
    const auto journalNaming = [&](const QByteArray& superJournal) {
        return test::namingSuperJournal(test::craftedJournal({}, 0), folder + '/' + superJournal);
    };
    const struct {
        const char* what;
        QByteArray superJournal;  // its file name
        QByteArray listed;        // the file name of the journal it lists
        QByteArray standing;      // the file name of a journal naming it that stands, if any
        bool kept;
    } cases[] = {
        {"one of a name that is no UTF-8, listing a journal gone", notUtf8 + ".MDB-mj0A1B2C93F", "Gone.MDB-journal",
         {}, false},
        {"one of a name that is no UTF-8, listing a journal that names it", notUtf8 + ".MDB-mj0A1B2C93F",
         "Osmira.MDB-journal", "Osmira.MDB-journal", true},
        {"one listing a journal of a name that is no UTF-8, which names it", "Osmira.MDB-mj0A1B2C93F",
         notUtf8 + ".MDB-journal", notUtf8 + ".MDB-journal", true},
        {"one listing a journal of a name that is no UTF-8, gone, where its spelling stands",
         "Osmira.MDB-mj0A1B2C93F", notUtf8 + ".MDB-journal", spelt + ".MDB-journal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray superJournal = folder + '/' + c.superJournal;
        write(superJournal, folder + '/' + c.listed + '\0');
        if (!c.standing.isEmpty())
            write(folder + '/' + c.standing, journalNaming(c.superJournal));
        settleJournals(dir.path());
        EXPECT_EQ(stands(superJournal), c.kept);
        if (!c.standing.isEmpty()) {
            EXPECT_TRUE(stands(folder + '/' + c.standing));
            ::unlink((folder + '/' + c.standing).constData());
        }
        ::unlink(superJournal.constData());
    }
}

// A write in progress in another connection is left alone: its journal and the super-journal
// that names it stay, and the write still commits.
TEST(Journals, AWriteInProgressKeepsItsJournals) {
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("case"));
    test::makeCasePair(folder);
    const QString journal = folder + QStringLiteral("/Osmira.MDB-journal");
    // A super-journal cut off before it listed its journals, while a journal stands.
    const QString cutOff = folder + QStringLiteral("/Osmira.MDB-mj0000009AB");
    // One listing only journals that are gone.
    const QString orphan = folder + QStringLiteral("/Osmira.MDB-mj1111119CD");
    QFile(cutOff).open(QIODevice::WriteOnly);
    {
        QFile list(orphan);
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(QFile::encodeName(folder + QStringLiteral("/Gone.MDB-journal")) + '\0');
    }
    DatabasePtr osmira = Database::open(folder + QStringLiteral("/Osmira.MDB"));
    Transaction write(*osmira);
    osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
    ASSERT_TRUE(QFile::exists(journal));
    settleJournals(folder);
    EXPECT_TRUE(QFile::exists(journal));
    EXPECT_TRUE(QFile::exists(cutOff));
    EXPECT_FALSE(QFile::exists(orphan));
    write.commit();
    osmira->close();
    EXPECT_EQ(test::casePairState(folder), QStringLiteral("new/old"));
    settleJournals(folder);
    EXPECT_EQ(journalsIn(folder), QStringList());
}

}  // namespace

