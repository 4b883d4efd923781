#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Journals.h"
#include "support/KilledWrites.h"
#include "support/SqliteFileLayer.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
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
    const QString original = dir.filePath(QStringLiteral("original"));
    const QString work = dir.filePath(QStringLiteral("work"));
    test::makeCasePair(original);
    int superJournalsLeft = 0;
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 500) << "the write never finished";
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        for (const QString& name : {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")})
            ASSERT_TRUE(QFile::copy(original + QLatin1Char('/') + name, work + QLatin1Char('/') + name));
        const bool killed = test::writeCasePairKilledAt(work, n);
        SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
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
        const QString state = test::casePairState(work);
        EXPECT_TRUE(state == QLatin1String("old") || state == QLatin1String("new")) << state.toStdString();
        if (!killed)
            break;
    }
    EXPECT_GT(superJournalsLeft, 0) << "no kill left a super-journal to settle";
}

// The same kills, then the folder renamed before anything opens it again (the hub renames a parent
// folder, the folder goes to the trash and back, a stick is read on another machine): the journals
// name their super-journal where the folder was. Whichever file is opened first, through the
// layer or by settling the folder, finds the pair rolled back whole.
TEST(Journals, AWriteAcrossTwoFilesKilledMidCommitIsRolledBackWholeAfterItsFolderMoved) {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original"));
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString moved = dir.filePath(QStringLiteral("moved"));
    test::makeCasePair(original);
    const QString osmira = moved + QStringLiteral("/Osmira.MDB");
    const QString hikaku = moved + QStringLiteral("/Hikaku.MDB");
    const auto rowOf = [](const QString& file, const char* table) {
        DatabasePtr db = Database::open(file);
        return db->scalar(QStringLiteral("SELECT F_NAME FROM %1").arg(QLatin1String(table))).toString();
    };
    int superJournalsMoved = 0;
    bool finished = false;
    for (long n = 1; !finished; ++n) {
        ASSERT_LT(n, 500) << "the write never finished";
        // Three ways in: the case file first, the comparables file first, the folder settled.
        for (int way = 0; way < 3; ++way) {
            SCOPED_TRACE(QStringLiteral("killed at operation %1, opened by way %2").arg(n).arg(way).toStdString());
            QDir(work).removeRecursively();
            QDir(moved).removeRecursively();
            QDir().mkpath(work);
            for (const QString& name : {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")})
                ASSERT_TRUE(QFile::copy(original + QLatin1Char('/') + name, work + QLatin1Char('/') + name));
            const bool killed = test::writeCasePairKilledAt(work, n);
            if (way == 0 && !journalsIn(work).filter(QStringLiteral("-mj")).isEmpty())
                ++superJournalsMoved;
            ASSERT_TRUE(QDir().rename(work, moved));
            QString first, second;
            if (way == 0) {
                first = rowOf(osmira, "T_RUIJI");
                second = rowOf(hikaku, "T_KOUJI");
            } else if (way == 1) {
                second = rowOf(hikaku, "T_KOUJI");
                first = rowOf(osmira, "T_RUIJI");
            } else {
                settleJournals(moved);
                first = rowOf(osmira, "T_RUIJI");
                second = rowOf(hikaku, "T_KOUJI");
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
            finished = !killed;
        }
    }
    EXPECT_GT(superJournalsMoved, 0) << "no kill left a super-journal to move";
}

// Copies the case folder to work and kills a write of its Osmira.MDB there at the first file
// operation that leaves a journal to play back; false when none did.
bool killedLeavingAJournal(const QString& original, const QString& work) {
    const QString journal = work + QStringLiteral("/Osmira.MDB-journal");
    for (long n = 1; n < 100; ++n) {
        QDir(work).removeRecursively();
        if (!test::copyFolder(original, work))
            return false;
        const pid_t child = fork();
        if (child == 0) {
            test::dieAtFileOperation(n);
            try {
                DatabasePtr db = Database::open(work + QStringLiteral("/Osmira.MDB"));
                db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE <= 30"));
            } catch (...) {
                _exit(4);
            }
            _exit(0);
        }
        int status = 0;
        if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 3)
            return false;  // the write ended before a kill
        const QByteArray head = test::readFile(journal).left(1);
        if (!head.isEmpty() && head != "<" && head.at(0) != '\0')
            return true;
    }
    return false;
}

// A case's Osmira.MDB with so many rows of the test's own.
void makeCase(const QString& folder, int rows) {
    QDir().mkpath(folder);
    DatabasePtr db = Database::create(folder + QStringLiteral("/Osmira.MDB"));
    db->createTable(QStringLiteral("T_RUIJI"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                FieldDef::make(QStringLiteral("F_NAME"), FieldType::Memo)});
    Transaction t(*db);
    for (int i = 1; i <= rows; ++i)
        db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"),
                    {i, QStringLiteral("old %1 ").arg(i).repeated(20)});
    t.commit();
}

// A journal that belongs to another file: a case's killed write left it, and the folder was then
// copied over another case's. Played back, it would leave the other case's file half one database,
// half the other; instead the file and the journal stay as they were and the opening says so.
// The case's own journal is played back as ever.
TEST(Journals, AJournalThatDoesNotBringItsFileBackIsLeftWithItAndSaidSo) {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original"));
    const QString mine = dir.filePath(QStringLiteral("mine"));
    const QString other = dir.filePath(QStringLiteral("other"));
    makeCase(original, 60);
    makeCase(other, 600);
    const QString journal = mine + QStringLiteral("/Osmira.MDB-journal");
    ASSERT_TRUE(killedLeavingAJournal(original, mine));
    const QByteArray otherBefore = test::readFile(other + QStringLiteral("/Osmira.MDB"));
    const QByteArray journalBytes = test::readFile(journal);
    ASSERT_TRUE(QFile::copy(journal, other + QStringLiteral("/Osmira.MDB-journal")));

    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "opened" : "settled");
        if (way == 0) {
            try {
                Database::open(other + QStringLiteral("/Osmira.MDB"));
                ADD_FAILURE() << "the opening played the journal back";
            } catch (const VbError& e) {
                EXPECT_EQ(e.number(), dberr::JournalRefused);
                EXPECT_TRUE(e.description().contains(other + QStringLiteral("/Osmira.MDB"))) << e.description().toStdString();
            }
        } else {
            settleJournals(other);
        }
        EXPECT_EQ(test::readFile(other + QStringLiteral("/Osmira.MDB")), otherBefore);
        EXPECT_EQ(test::readFile(other + QStringLiteral("/Osmira.MDB-journal")), journalBytes);
    }

    // The case's own journal brings it back to its last save.
    DatabasePtr db = Database::open(mine + QStringLiteral("/Osmira.MDB"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME = 'new'")), QVariant(0));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
    EXPECT_FALSE(QFile::exists(journal));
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
        test::SqliteFileLayer readOnly("pel-test-read-only-media", [](test::SqliteFileLayer::Operation, const QByteArray&) {
            return SQLITE_READONLY;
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
