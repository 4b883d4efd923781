#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/RunFolders.h"
#include "core/platform/db/journal/WriteAheadLog.h"
#include "support/BoundedChild.h"
#include "support/CaseRepairTest.h"
#include "support/HalfWrittenRows.h"
#include "support/KilledWrites.h"
#include "support/PlaceWithoutLocks.h"
#include "support/RawSql.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

// A place that gives no second name to a file and renames only by replacing (some FUSE file
// systems), stood for in a child process by a filter of its calls: a case in write-ahead-log mode
// opens there with its log's saves, the file and the log as they stood kept and told, and a damaged
// case is repaired there, its note and copy made and named as on any place; a kill at any step of
// either leaves what the next run there ends as it would have.

using namespace pel;

namespace {

// What such a place answers: link and linkat refused, and renameat2 with a flag.
struct PlaceKind {
    const char* what;
    int link;
    int rename;
};
const PlaceKind kPlaces[] = {
    {"links refused (EPERM), renames with a flag refused (EINVAL)", EPERM, EINVAL},
    {"neither known to the file system (ENOSYS)", ENOSYS, ENOSYS},
};

const QString kNoFilter = QStringLiteral("no filter");

// The rows of T_RUIJI as SQLite reads them, and its check: every row as before the killed write.
const QString kRowsBeforeTheWrite = QStringLiteral("600 rows, 0.0 new, ok");

// What SQLite alone reads of the file: the value of T's row 1 (or of T_RUIJI's count and the rows
// set to "new"), and its full check.
QString asSqliteReads(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    QString said = QStringLiteral("unreadable");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* read = nullptr;
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &read, nullptr) == SQLITE_OK && sqlite3_step(read) == SQLITE_ROW &&
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            said = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(read, 0))) +
                   QStringLiteral(", ") + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)));
        sqlite3_finalize(read);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return said;
}

class PlaceWithoutLinks : public test::CaseRepairTest {
protected:
    // The test's own temporary folder: the runs in it are the test's alone.
    const test::TempDirScope scope{app.path(QStringLiteral("tmp"))};

    // What the work says in a child process on the place: what it answered, or the error it
    // raised ("error <number>: <text>"); kNoFilter where the place cannot be stood for.
    static std::optional<QString> saidOn(const PlaceKind& place, const std::function<QString()>& work) {
        return test::saidInChild([&] {
            if (!test::seeAPlaceWithoutLinksNorRenameWithoutReplace(place.link, place.rename))
                return kNoFilter;
            try {
                return work();
            } catch (const VbError& e) {
                return QStringLiteral("error %1: %2").arg(e.number()).arg(e.description());
            }
        });
    }
    // Every name in the case's folder but the case's, hidden ones too.
    QStringList beside() {
        QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        names.removeAll(QStringLiteral("Osmira.MDB"));
        return names;
    }
    void alone() {
        for (const QString& name : beside())
            QFile::remove(folder() + QLatin1Char('/') + name);
    }

    // The case in write-ahead-log mode as a tool killed after its commits leaves it: row 1 of T
    // "own" in the file, "tool" in the log. The file's bytes before the log.
    QByteArray walCase() {
        alone();
        QFile::remove(osmira());
        DatabasePtr db = Database::create(osmira());
        db->execute(QStringLiteral("CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, V VARCHAR(20))"));
        db->execute(QStringLiteral("INSERT INTO T VALUES (1, 'own')"));
        db->close();
        m_log = test::killedLogWriter(osmira(), "UPDATE T SET V = 'tool' WHERE F_CODE = 1; "
                                          "INSERT INTO T VALUES (2, 'added by the tool')");
        return test::readFile(osmira());
    }
    // The opening of the WAL case: row 1 as the program reads it, then each text told, one a line.
    static QString openedAndTold(const QString& path) {
        DatabasePtr db = Database::open(path);
        QString said = db->scalar(QStringLiteral("SELECT V FROM T WHERE F_CODE = 1")).toString();
        db->close();
        for (const SetAsideJournal& told : takeSetAsideJournals())
            said += QLatin1Char('\n') + setAsideJournalText(told);
        return said;
    }
    // The repair of the case: "repaired" or "not repaired: <why>", then each notice, one a line.
    static QString repairedAndTold(const QString& path) {
        QString why;
        QString said = CompactDB(path, &why) ? QStringLiteral("repaired") : QStringLiteral("not repaired: ") + why;
        for (const QString& notice : TakeDatabaseNotices())
            said += QLatin1Char('\n') + notice;
        return said;
    }
    static QString rowsOf(const QString& path) {
        return asSqliteReads(path, "SELECT count(*) || ' rows, ' || total(F_NAME LIKE 'new%') || ' new' FROM T_RUIJI");
    }
    // Each kill point of the work on the place (none where it cannot be stood for): the files laid
    // anew by `lay` before each, the work killed there in a child, then `check`.
    void killedAtEveryStep(const PlaceKind& place, const std::function<void()>& lay, const std::function<void()>& work,
                           const std::function<void(long n)>& check) {
        const auto onThePlace = [&] {
            if (!test::seeAPlaceWithoutLinksNorRenameWithoutReplace(place.link, place.rename))
                _exit(7);
            work();
        };
        lay();
        const std::vector<test::FileOperation> operations = test::fileOperationsOf(onThePlace);
        ASSERT_FALSE(operations.empty()) << "the work did not end on the place";
        for (long n = 1; n <= long(operations.size()); ++n) {
            SCOPED_TRACE(QStringLiteral("killed at operation %1 (%2)").arg(n).arg(operations[n - 1].path).toStdString());
            lay();
            ASSERT_EQ(test::writeKilledAt(n, onThePlace), 3);
            check(n);
        }
    }
    QString keptFile() { return osmira() + QStringLiteral(".ログ反映前"); }
    QString keptLog() { return keptLogOf(keptFile()); }
    QByteArray m_log;
};

}  // namespace

// Opened there, the case in write-ahead-log mode reads the log's saves; the file and the log as they
// stood are kept under their names and told once, the log gone, nothing else beside the case. The
// file's copy is written once: the log's, kept first, showed that a file made without a name gets
// none there.
TEST_F(PlaceWithoutLinks, ACaseInWriteAheadLogModeOpensWithItsLogsSaves) {
    for (const PlaceKind& place : kPlaces) {
        SCOPED_TRACE(place.what);
        const QByteArray before = walCase();
        const std::optional<QString> said = saidOn(place, [&] {
            int copies = 0;
            setFileStepHook([&](FileStep step, const QString& path) {
                copies += step == FileStep::Write && path == keptFile() ? 1 : 0;
                return 0;
            });
            const QString opened = openedAndTold(osmira());
            setFileStepHook({});
            return QStringLiteral("%1 copy written\n").arg(copies) + opened;
        });
        ASSERT_TRUE(said) << "the opening did not end";
        if (*said == kNoFilter)
            GTEST_SKIP() << "no place without links to be stood for here";
        QStringList lines = said->split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 3) << said->toStdString();
        EXPECT_EQ(lines.takeFirst(), QStringLiteral("1 copy written"));
        EXPECT_EQ(lines[0], QStringLiteral("tool"));
        EXPECT_TRUE(lines[1].contains(keptFile()) && lines[1].contains(keptLog()) &&
                    lines[1].contains(QStringLiteral("反映しました")))
            << lines[1].toStdString();
        EXPECT_TRUE(test::readFile(keptFile()) == before) << "the file as it stood is not kept";
        EXPECT_TRUE(test::readFile(keptLog()) == m_log) << "the log as it stood is not kept";
        EXPECT_EQ(beside(), (QStringList{QFileInfo(keptFile()).fileName(), QFileInfo(keptLog()).fileName()}));
        EXPECT_EQ(asSqliteReads(osmira(), "SELECT V FROM T WHERE F_CODE = 1"), QStringLiteral("tool, ok"));
    }
}

// Repaired there (修復と最適化), a damaged case is mended: a file damaged before a write of its own
// was killed, its journal beside it (played into the copy before it is mended), and one whose
// index page alone is zeroed. The file as it was, and its journal, are kept and told once; no
// note, copy or hidden file of the repair stays.
TEST_F(PlaceWithoutLinks, ADamagedCaseIsRepaired) {
    struct Damaged {
        const char* what;
        std::function<std::pair<QByteArray, QByteArray>()> lay;  // the file and its journal (empty: none)
    };
    const Damaged cases[] = {
        {"damaged before a write of its own was killed, its journal beside it",
         [&] {
             const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
             return std::pair{made.halfWritten, made.journal};
         }},
        {"its index page zeroed",
         [&] {
             const QByteArray rows = test::makeRows(osmira());
             const QByteArray damaged = test::withPageZeroed(rows, test::rootPageOf(osmira(), QStringLiteral("IX_NAME")));
             return std::pair{damaged, QByteArray()};
         }},
    };
    for (const PlaceKind& place : kPlaces) {
        for (const Damaged& c : cases) {
            SCOPED_TRACE(std::string(place.what) + ", " + c.what);
            alone();
            QFile::remove(osmira());
            const auto [file, laidJournal] = c.lay();
            alone();
            test::writeFile(osmira(), file);
            if (!laidJournal.isEmpty())
                test::writeFile(journal(), laidJournal);
            const std::optional<QString> said = saidOn(place, [&] { return repairedAndTold(osmira()); });
            ASSERT_TRUE(said) << "the repair did not end";
            if (*said == kNoFilter)
                GTEST_SKIP() << "no place without links to be stood for here";
            const QStringList lines = said->split(QLatin1Char('\n'));
            ASSERT_EQ(lines.value(0), QStringLiteral("repaired")) << said->toStdString();
            ASSERT_EQ(lines.size(), 2) << said->toStdString();
            EXPECT_TRUE(lines[1].contains(kept())) << lines[1].toStdString();
            EXPECT_TRUE(test::readFile(kept()) == file) << "the file as it was is not kept";
            QStringList expected{QFileInfo(kept()).fileName()};
            if (!laidJournal.isEmpty()) {
                EXPECT_TRUE(lines[1].contains(keptJournal())) << lines[1].toStdString();
                EXPECT_TRUE(test::readFile(keptJournal()) == laidJournal) << "the journal is not kept";
                expected << QFileInfo(keptJournal()).fileName();
            }
            expected.sort();
            EXPECT_EQ(beside(), expected);
            EXPECT_EQ(rowsOf(osmira()), kRowsBeforeTheWrite);
        }
    }
}

// Killed at every file operation of its opening there, the case in write-ahead-log mode is ended by
// the next opening there: the log's saves read, the file whole, the pair as it stood kept once
// (never a second pair), no log beside it. What a kill in the middle of writing a copy of the pair
// left under a hidden name (the place gives a file made without a name none) goes as the copy is
// made again.
TEST_F(PlaceWithoutLinks, AKillAtEveryStepOfTheOpeningLeavesWhatTheNextOpeningEnds) {
    for (const PlaceKind& place : kPlaces) {
        SCOPED_TRACE(place.what);
        QByteArray before;
        bool filtered = true;
        killedAtEveryStep(
            place, [&] { before = walCase(); }, [&] { Database::open(osmira())->close(); },
            [&](long) {
                const std::optional<QString> said = saidOn(place, [&] { return openedAndTold(osmira()); });
                ASSERT_TRUE(said) << "the opening did not end";
                filtered = *said != kNoFilter;
                EXPECT_EQ(said->section(QLatin1Char('\n'), 0, 0), QStringLiteral("tool")) << said->toStdString();
                EXPECT_EQ(asSqliteReads(osmira(), "SELECT V FROM T WHERE F_CODE = 1"), QStringLiteral("tool, ok"));
                EXPECT_TRUE(test::readFile(keptFile()) == before) << "the file as it stood is not kept";
                EXPECT_TRUE(test::readFile(keptLog()) == m_log) << "the log as it stood is not kept";
                EXPECT_EQ(beside(), (QStringList{QFileInfo(keptFile()).fileName(), QFileInfo(keptLog()).fileName()}));
            });
        if (!filtered)
            GTEST_SKIP() << "no place without links to be stood for here";
    }
}

// Killed at every file operation of a repair there, the damaged case beside its own journal is
// ended by the next repair there: every row as before the killed write, the file as it was and its
// journal kept under their names, nothing of the repair's own (note, copy) left.
TEST_F(PlaceWithoutLinks, AKillAtEveryStepOfTheRepairLeavesWhatTheNextRepairEnds) {
    QFile::remove(osmira());
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const PlaceKind& place = kPlaces[0];
    bool filtered = true;
    killedAtEveryStep(
        place,
        [&] {
            alone();
            test::writeFile(osmira(), made.halfWritten);
            test::writeFile(journal(), made.journal);
        },
        [&] { CompactDB(osmira()); },
        [&](long) {
            const std::optional<QString> said = saidOn(place, [&] { return repairedAndTold(osmira()); });
            ASSERT_TRUE(said) << "the repair did not end";
            filtered = *said != kNoFilter;
            EXPECT_TRUE(said->startsWith(QStringLiteral("repaired"))) << said->toStdString();
            EXPECT_EQ(rowsOf(osmira()), kRowsBeforeTheWrite);
            EXPECT_TRUE(test::readFile(kept()) == made.halfWritten) << "the file as it was is not kept";
            EXPECT_TRUE(test::readFile(keptJournal()) == made.journal) << "the journal is not kept";
            EXPECT_TRUE(beside().filter(QStringLiteral("pelrepair")).isEmpty()) << beside().join(' ').toStdString();
            EXPECT_FALSE(QFile::exists(journal()));
        });
    if (!filtered)
        GTEST_SKIP() << "no place without links to be stood for here";
}
