#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RepairPlacement.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "core/shell/HubFolders.h"
#include "support/CraftedJournal.h"
#include "support/HalfWrittenRows.h"
#include "support/KilledWrites.h"
#include "support/SqliteFileLayer.h"
#include "support/TestApp.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>
#include <sqlite3.h>
#include <unistd.h>

using namespace pel;

namespace {

// A case file as a test lays it beside its journal.
struct LaidCase {
    const char* what;
    QByteArray file;
    QByteArray journal;  // empty: none
};

class RepairDamagedFile : public pel::test::AppTest {
protected:
    QString folder() {
        const QString path = app.path(QStringLiteral("case"));
        QDir().mkpath(path);
        return path;
    }
    QString osmira() { return folder() + QStringLiteral("/Osmira.MDB"); }
    QString journal() { return osmira() + QStringLiteral("-journal"); }
    QString kept() { return osmira() + QStringLiteral(".修復前"); }
    QString keptJournal() { return journal() + QStringLiteral(".set-aside"); }
    // The case file as the case holds it, its journal beside it or none.
    void lay(const LaidCase& c) {
        test::writeFile(osmira(), c.file);
        QFile::remove(journal());
        if (!c.journal.isEmpty())
            test::writeFile(journal(), c.journal);
    }
    QStringList repairCopies() {
        QStringList names = QDir(folder()).entryList({QStringLiteral("*.pelrepair*")}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
    static QVariant scalar(const QString& path, const QString& sql) { return Database::open(path)->scalar(sql); }
};

// A file damaged before a write of its own was killed, its journal beside it: the journal, played
// into a copy, leaves the copy failing its check as the file as it stands fails it, so the damage is
// the file's and not the journal's. Every opening leaves file and journal byte for byte and says the
// damage, with the repair that mends it; the repair plays the journal into its copy before it mends
// that, so the file it puts in place holds every row as before the killed write (none half-written),
// and keeps the file and its journal beside it, told once.
TEST_F(RepairDamagedFile, ItsOwnJournalStaysAndTheRepairKeepsNoHalfWrittenRow) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const QString damage = QStringLiteral("破損しています");
    struct Opening {
        const char* what;
        std::function<QString()> open;  // what it says
    };
    const auto raised = [](const std::function<void()>& open) {
        try {
            open();
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::CannotOpen);
            return e.description();
        }
        return QStringLiteral("opened");
    };
    const Opening openings[] = {
        {"shared", [&] { return raised([&] { Database::open(osmira()); }); }},
        {"exclusive", [&] { return raised([&] { Database::open(osmira(), Database::Access::Exclusive); }); }},
        {"for a repair, told nothing", [&] { return raised([&] { Database::openForRepair(osmira()); }); }},
        // Neither a read-only opening nor the hub's search may say that opening the folder puts it
        // right: they say what opening the folder says.
        {"read-only", [&] { return raised([&] { Database::open(osmira(), Database::Access::ReadOnly); }); }},
        {"the hub's search",
         [&] {
             app.prompter().answer(vbOK);
             searchHubFolders(QFileInfo(folder()).absolutePath(), QStringLiteral("/case"), QString());
             const QString said = app.prompter().boxes().isEmpty() ? QString() : app.prompter().boxes().back().text;
             EXPECT_TRUE(said.contains(damagedBesideJournalError(osmira()).description())) << said.toStdString();
             return said;
         }},
        {"the folder's check", [&] { return CheckDatabaseFile(osmira()); }},
        {"settling the folder",
         [&] {
             settleJournals(folder());
             return damage + QStringLiteral("修復と最適化");
         }},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.what);
        const QString said = opening.open();
        EXPECT_TRUE(said.contains(damage) && said.contains(QStringLiteral("修復と最適化"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("開くと"))) << said.toStdString();
        EXPECT_EQ(test::readFile(osmira()), made.halfWritten);
        EXPECT_EQ(test::readFile(journal()), made.journal);
        EXPECT_TRUE(takeSetAsideJournals().empty());
    }

    QString why;
    EXPECT_TRUE(CompactDB(osmira(), &why)) << why.toStdString();
    const QStringList notices = TakeDatabaseNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(kept()) && notices[0].contains(keptJournal())) << notices[0].toStdString();
    EXPECT_EQ(test::readFile(kept()), made.halfWritten);
    EXPECT_EQ(test::readFile(keptJournal()), made.journal);
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_EQ(repairCopies(), QStringList());
    EXPECT_EQ(scalar(osmira(), QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
    EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")), QVariant(600));
    EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_OTHER")), QVariant(100));
    EXPECT_EQ(CheckDatabaseFile(osmira()), QString());
}

// A case file opened through a link is repaired where the link leads: the link stays a link to the
// repaired file, the file as it was and its journal are kept beside that file, and no journal of
// the old pages is left beside the new one.
TEST_F(RepairDamagedFile, ThroughALinkTheFileTheLinkLeadsToIsRepairedAndTheLinkStays) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const QString elsewhere = app.path(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const QString link = elsewhere + QStringLiteral("/Osmira.MDB");
    ASSERT_TRUE(QFile::link(osmira(), link));

    QString why;
    EXPECT_TRUE(CompactDB(link, &why)) << why.toStdString();
    const QStringList notices = TakeDatabaseNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(kept()) && notices[0].contains(keptJournal())) << notices[0].toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(osmira()).absoluteFilePath());
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Osmira.MDB")});
    EXPECT_EQ(test::readFile(kept()), made.halfWritten);
    EXPECT_EQ(test::readFile(keptJournal()), made.journal);
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_EQ(scalar(osmira(), QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
    EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")), QVariant(600));
}

// Where the place will not let the journal's own name go once the repaired copy stands (a journal
// of another account's in a shared folder), the journal would stand beside a file it is not the
// journal of: the file as it was goes back beside it, nothing kept stays, and the repair is not
// said done.
TEST_F(RepairDamagedFile, AJournalThePlaceWillNotLetGoPutsTheFileBackBesideIt) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    bool refused = false;
    setFileStepHook([&](FileStep step, const QString& path) {
        if (step != FileStep::Remove || path != journal())
            return 0;
        refused = true;
        return EPERM;
    });
    QString why;
    const bool done = CompactDB(osmira(), &why);
    setFileStepHook({});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(done);
    EXPECT_EQ(why, QStringLiteral("修復したファイルを元の場所に置けませんでした。"));
    EXPECT_EQ(test::readFile(osmira()), made.halfWritten);
    EXPECT_EQ(test::readFile(journal()), made.journal);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QFileInfo(osmira()).fileName(), QFileInfo(journal()).fileName()}));
    EXPECT_EQ(TakeDatabaseNotices(), QStringList());
}

// Where something else stands at the name of the user's own temporary folder (a link another
// account planted there), neither the journal's trial nor the repair's copy is made through it:
// the repair says that folder is the cause, naming it, and leaves the file and its journal as they
// were and what the link points at untouched.
TEST_F(RepairDamagedFile, AFolderPlantedInPlaceOfTheUsersOwnIsSaidAsTheCause) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const QString temporary = app.path(QStringLiteral("shared-tmp"));
    const test::TempDirScope scope(temporary);
    const QString own = temporary + QStringLiteral("/pelvaro-%1").arg(qint64(::geteuid()));
    const QString elsewhere = app.path(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    ASSERT_TRUE(QFile::link(elsewhere, own));
    using Case = LaidCase;
    const Case cases[] = {
        {"a damaged file beside its own journal (the journal's trial)", made.halfWritten, made.journal},
        {"a damaged file alone (the repair's copy)", made.damaged, QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay(c);
        QString why;
        EXPECT_FALSE(CompactDB(osmira(), &why));
        EXPECT_TRUE(why.contains(own) && why.contains(QStringLiteral("このユーザー専用のフォルダではない")))
            << why.toStdString();
        EXPECT_EQ(test::readFile(osmira()), c.file);
        EXPECT_EQ(QFile::exists(journal()), !c.journal.isEmpty());
        if (!c.journal.isEmpty()) {
            EXPECT_EQ(test::readFile(journal()), c.journal);
        }
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
        EXPECT_TRUE(QFileInfo(own).isSymLink());
        TakeDatabaseNotices();
    }
}

// 修復と最適化 holds the file from its check until the repaired copy has taken its place: another
// connection that writes meanwhile (as another copy of the program would) is kept out, so nothing is
// written into what is kept as it was. Whatever stands beside the file: no journal, the file's own
// that does not mend its damage, another copy's.
TEST_F(RepairDamagedFile, NothingWritesTheFileFromTheRepairsCheckToItsReplacement) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty());
    const QByteArray whole = test::makeRows(app.path(QStringLiteral("whole.MDB")));
    const QByteArray siblings =
        test::craftedJournal({{1, whole.left(4096)}, {quint32(test::rootPageOf(app.path(QStringLiteral("whole.MDB")),
                                                                                QStringLiteral("T_RUIJI"))),
                                                      QByteArray(4096, 'S')}},
                             quint32(whole.size() / 4096));
    using Case = LaidCase;
    const Case cases[] = {
        {"a damaged file without a journal", made.damaged, QByteArray()},
        {"a damaged file beside its own journal", made.halfWritten, made.journal},
        {"a whole file beside another copy's journal", whole, siblings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay(c);
        // As the repair reads its copy, another connection tries to write the file.
        int intruder = -1;
        test::SqliteFileLayer layer("pel-repair-intruder", [](test::SqliteFileLayer::Operation, const QByteArray&) {
            return SQLITE_OK;
        });
        layer.setReadHook([&](const QByteArray& name, qint64) {
            if (intruder != -1 || !name.contains("pelrepair"))
                return SQLITE_OK;
            sqlite3* other = nullptr;
            intruder = sqlite3_open_v2(QFile::encodeName(osmira()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
            if (intruder == SQLITE_OK)
                intruder = sqlite3_exec(other, "UPDATE T_RUIJI SET F_NAME = 'intruder' WHERE F_CODE = 1", nullptr,
                                        nullptr, nullptr);
            sqlite3_close(other);
            return SQLITE_OK;
        });
        QString why;
        EXPECT_TRUE(CompactDB(osmira(), &why)) << why.toStdString();
        layer.setReadHook(nullptr);
        EXPECT_EQ(intruder & 0xff, SQLITE_BUSY);
        EXPECT_EQ(test::readFile(kept()), c.file);
        EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME = 'intruder'")), QVariant(0));
        TakeDatabaseNotices();
        QFile::remove(kept());
        QFile::remove(keptJournal());
    }
}

// A repair killed while it works leaves its copy beside the file; a later repair (or the opening of
// the folder) removes it, and never the copy of a repair still running (its process alive, here or
// on another machine: that one cannot be seen to have died).
TEST_F(RepairDamagedFile, ACopyAKilledRepairLeftIsRemovedByALaterRunOnly) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    test::writeFile(osmira(), made.damaged);
    QFile::remove(journal());
    QStringList left;
    for (long n = 1; n < 5000 && left.isEmpty(); ++n) {
        test::writeFile(osmira(), made.damaged);
        if (test::writeKilledAt(n, [&] { CompactDB(osmira()); }) != 3)
            break;
        left = repairCopies();
    }
    ASSERT_FALSE(left.isEmpty()) << "no kill left a repair's copy";
    const QString machine = runMark().section(QLatin1Char('@'), 1);
    QStringList live = {
        QStringLiteral("Osmira.MDB.pelrepair-%1@%2").arg(qint64(::getppid())).arg(machine),
        QStringLiteral("Osmira.MDB.pelrepair-1@%1x").arg(machine),
    };
    live.sort();
    for (const QString& name : live)
        test::writeFile(folder() + QLatin1Char('/') + name, "a repair at work");

    struct Run {
        const char* what;
        std::function<void()> run;
    };
    const Run runs[] = {
        {"a later repair", [&] { EXPECT_TRUE(CompactDB(osmira())); }},
        {"the folder's cleaning", [&] { RemoveLeftRepairCopies(folder()); }},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        for (const QString& name : std::as_const(left))
            test::writeFile(folder() + QLatin1Char('/') + name, "left by a killed repair");
        run.run();
        TakeDatabaseNotices();
        EXPECT_EQ(repairCopies(), live);
    }
}

// 修復と最適化 killed at any file operation (SQLite's and its own: the copy it writes beside the
// file, the second names, the renames) leaves either the file with its own journal beside it, or
// the repaired file with the file and its journal kept beside it; a leftover is never the only
// whole copy. The next run finishes what the killed one left: a file not replaced keeps its
// journal and loses the second names, a file replaced loses the journal's own name (its kept name
// stays) and the kept names are told, as the killed run could not tell them.
TEST_F(RepairDamagedFile, KilledAtAnyFileOperationItLeavesTheFileWithItsJournalOrTheRepairWithBothKept) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const QString wholePath = app.path(QStringLiteral("whole.MDB"));
    const QByteArray whole = test::makeRows(wholePath);
    const QByteArray siblings = test::craftedJournal(
        {{1, whole.left(4096)}, {quint32(test::rootPageOf(wholePath, QStringLiteral("T_RUIJI"))), QByteArray(4096, 'S')}},
        quint32(whole.size() / 4096));
    using Case = LaidCase;
    const Case cases[] = {
        {"a damaged file beside its own journal", made.halfWritten, made.journal},
        {"a whole file beside another copy's journal", whole, siblings},
    };
    // Where the place has no hard links, what is kept is a copy.
    struct Place {
        const char* what;
        std::function<int(FileStep, const QString&)> refusing;
    };
    const Place places[] = {
        {"a place with hard links", {}},
        {"a place without hard links", [](FileStep step, const QString&) { return step == FileStep::Link ? EPERM : 0; }},
    };
    // Each run starts from the case file and its journal alone.
    const auto layAlone = [&](const Case& c) {
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(folder() + QLatin1Char('/') + name);
        lay(c);
    };
    for (const Place& place : places)
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(place.what);
        long kills = 0;
        for (long n = 1; n < 5000; ++n) {
            layAlone(c);
            const int exit = test::writeKilledAt(n, [&] { CompactDB(osmira()); }, place.refusing);
            if (exit != 3) {
                EXPECT_EQ(exit, 0);
                break;
            }
            ++kills;
            SCOPED_TRACE(testing::Message() << "killed at file operation " << n);
            const bool replaced = test::readFile(osmira()) != c.file;
            if (replaced) {
                EXPECT_EQ(test::readFile(kept()), c.file);
                EXPECT_EQ(test::readFile(keptJournal()), c.journal);
            } else {
                EXPECT_EQ(test::readFile(journal()), c.journal);
            }

            RemoveLeftRepairCopies(folder());
            const QStringList notices = TakeDatabaseNotices();
            QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            left.sort();
            QStringList expected = {QFileInfo(osmira()).fileName()};
            if (replaced)
                expected << QFileInfo(kept()).fileName() << QFileInfo(keptJournal()).fileName();
            else
                expected << QFileInfo(journal()).fileName();
            expected.sort();
            EXPECT_EQ(left, expected);
            if (!replaced) {
                EXPECT_EQ(test::readFile(osmira()), c.file);
                EXPECT_EQ(test::readFile(journal()), c.journal);
                EXPECT_FALSE(QFile::exists(kept()));
                EXPECT_FALSE(QFile::exists(keptJournal()));
                EXPECT_EQ(notices, QStringList());
                continue;
            }
            EXPECT_FALSE(QFile::exists(journal()));
            EXPECT_EQ(test::readFile(keptJournal()), c.journal);
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].contains(kept()) && notices[0].contains(keptJournal())) << notices[0].toStdString();
            EXPECT_EQ(scalar(osmira(), QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
            EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")),
                      QVariant(600));
        }
        EXPECT_GT(kills, 10);
    }
}

// The copy a repair writes beside the file is made anew under a name nobody can guess: a link
// planted at its name as it is made is never written through (another name is taken), and one
// swapped in before it takes the file's place is refused, the file and its journal left as they
// were. The file is never made a link, nor is what a link points at written.
TEST_F(RepairDamagedFile, TheRepairsCopyIsNeverWrittenOrPutInPlaceThroughALink) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty());
    const QString victim = app.path(QStringLiteral("the user's own.txt"));
    const QByteArray victimBytes("what the user keeps elsewhere");
    struct Case {
        const char* what;
        FileStep step;  // the moment the link is planted
        bool repaired;
    };
    const Case cases[] = {
        {"a link planted as the copy is made", FileStep::Create, true},
        {"the copy swapped for a link before it takes the file's place", FileStep::Rename, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(osmira(), made.halfWritten);
        test::writeFile(journal(), made.journal);
        test::writeFile(victim, victimBytes);
        QString planted;
        setFileStepHook([&](FileStep step, const QString& path) {
            if (!planted.isEmpty() || step != c.step || !path.contains(repairCopyMarker()) ||
                path.endsWith(QStringLiteral(".names")))
                return 0;
            planted = path;
            QFile::remove(path);
            EXPECT_TRUE(QFile::link(victim, path));
            return 0;
        });
        QString why;
        const bool done = CompactDB(osmira(), &why);
        setFileStepHook({});
        ASSERT_FALSE(planted.isEmpty());
        EXPECT_EQ(test::readFile(victim), victimBytes);
        EXPECT_FALSE(QFileInfo(osmira()).isSymLink());
        EXPECT_EQ(done, c.repaired) << why.toStdString();
        if (c.repaired) {
            EXPECT_EQ(test::readFile(kept()), made.halfWritten);
            EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")),
                      QVariant(600));
        } else {
            EXPECT_EQ(why, QStringLiteral("修復したファイルを元の場所に置けませんでした。"));
            EXPECT_EQ(test::readFile(osmira()), made.halfWritten);
            EXPECT_EQ(test::readFile(journal()), made.journal);
            EXPECT_FALSE(QFile::exists(kept()));
            EXPECT_FALSE(QFile::exists(keptJournal()));
        }
        TakeDatabaseNotices();
        QFile::remove(planted);
        QFile::remove(kept());
        QFile::remove(keptJournal());
    }
}

}  // namespace
