#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "core/shell/HubFolders.h"
#include "support/BoundedChild.h"
#include "support/CaseRepairTest.h"
#include "support/HalfWrittenRows.h"
#include "support/KillPoints.h"
#include "support/KilledWrites.h"
#include "support/OtherAccount.h"
#include "support/RunsApart.h"
#include "support/PlaceWithoutLocks.h"
#include "support/TestApp.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace pel;

namespace {

using test::Apart;
using test::readToTheEnd;
using test::writeAll;
using test::saidByAForkedProcess;
using test::saidByARunApart;

// A case file as a test lays it beside its journal.
struct LaidCase {
    QByteArray file;
    QByteArray journal;
};

// Runs the work as the first process of a process namespace of its own (as a sandboxed desktop
// program runs, at a process number of its own that other runs also have), and gives what it says.
std::optional<QString> saidInOwnProcessNamespace(const std::function<QString()>& work) {
    return test::saidInChild([&]() -> QString {
        if (::unshare(CLONE_NEWPID) != 0)
            return QStringLiteral("no process namespace: %1").arg(errno);
        return saidByAForkedProcess(work);
    });
}

// Gives the next process forked in this process's namespace the number given.
bool nextProcessNumberIs(pid_t pid) {
    QFile last(QStringLiteral("/proc/sys/kernel/ns_last_pid"));
    return last.open(QIODevice::WriteOnly) && last.write(QByteArray::number(qint64(pid) - 1)) > 0;
}

// A repair of the file in a child process, stopped before the first of its file operations that
// `stopsAt` picks until it is let go: a repair at work, as another run finds it. `answer` gives what
// the place answers each operation (0: made); `first` is done in the repair's process before it
// starts.
class PausedRepair {
public:
    PausedRepair(const QString& file, const std::function<bool(FileStep, const QString&)>& stopsAt,
                 const std::function<int(FileStep, const QString&)>& answer = {},
                 const std::function<void()>& first = {}) {
        int paused[2];
        int release[2];
        if (::pipe(paused) != 0 || ::pipe(release) != 0 || ::pipe(m_result) != 0)
            return;
        m_repair = ::fork();
        if (m_repair == 0) {
            if (first)
                first();
            bool stopped = false;
            setFileStepHook([&](FileStep step, const QString& path) {
                if (!stopped && stopsAt(step, path)) {
                    stopped = true;
                    writeAll(paused[1], "p");
                    char go = 0;
                    while (::read(release[0], &go, 1) < 0 && errno == EINTR) {
                    }
                }
                return answer ? answer(step, path) : 0;
            });
            QString why;
            const bool done = CompactDB(file, &why);
            writeAll(m_result[1],
                     (done ? QStringLiteral("done|") : QStringLiteral("not done: ") + why + QLatin1Char('|')).toUtf8() +
                         TakeDatabaseNotices().join(QLatin1Char('|')).toUtf8());
            _exit(0);
        }
        ::close(paused[1]);
        ::close(release[0]);
        ::close(m_result[1]);
        m_release = release[1];
        pollfd readable{paused[0], POLLIN, 0};
        char stopped = 0;
        m_stopped = ::poll(&readable, 1, 60'000) > 0 && ::read(paused[0], &stopped, 1) == 1;
        ::close(paused[0]);
    }
    PausedRepair(const PausedRepair&) = delete;
    PausedRepair& operator=(const PausedRepair&) = delete;
    ~PausedRepair() {
        if (m_repair > 0) {
            ::kill(m_repair, SIGKILL);
            ::waitpid(m_repair, nullptr, 0);
        }
        ::close(m_release);
        ::close(m_result[0]);
    }
    bool stopped() const { return m_stopped; }
    // Lets the repair go on to its end: whether it was done, then what it told.
    QStringList ended() {
        writeAll(m_release, "g");
        const QString said = QString::fromUtf8(readToTheEnd(m_result[0]));
        ::waitpid(std::exchange(m_repair, -1), nullptr, 0);
        return said.split(QLatin1Char('|'));
    }

private:
    pid_t m_repair = -1;
    int m_release = -1;
    int m_result[2] = {-1, -1};
    bool m_stopped = false;
};

// The moment a repair's copy is about to take the file's place.
bool atItsSwap(FileStep step, const QString& path) {
    return step == FileStep::Rename && path.contains(QStringLiteral(".pelrepair-")) &&
           !path.endsWith(QStringLiteral(".names")) && !QFileInfo(path).fileName().startsWith(QLatin1Char('.'));
}

class RepairKeptFiles : public pel::test::CaseRepairTest {
protected:
    // The test's own temporary folder: tests beside it repair files of their own.
    const test::TempDirScope scope{app.path(QStringLiteral("tmp"))};
    QStringList names(const QString& in) {
        QStringList found = QDir(in).entryList(QDir::Files | QDir::Hidden | QDir::System);
        found.sort();
        return found;
    }
    // The case alone in its folder.
    void layAlone(const LaidCase& c) {
        for (const QString& name : names(folder()))
            QFile::remove(folder() + QLatin1Char('/') + name);
        test::writeFile(osmira(), c.file);
        test::writeFile(journal(), c.journal);
    }
    std::function<void()> repairIt = [this] { CompactDB(osmira()); };
    // A damaged file beside its own journal (its rows half-written by the killed write).
    LaidCase damagedCase() {
        const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
        return {made.halfWritten, made.journal};
    }
    // The first file operation at which a repair of the case killed leaves the repaired file in the
    // file's place, its journal still under its own name (0: none does).
    long killedAfterTheSwap(const LaidCase& c) {
        const long after = test::firstKillPointWhere([&](long n) {
            layAlone(c);
            return test::writeKilledAt(n, repairIt) != 3 || test::readFile(osmira()) != c.file;
        });
        layAlone(c);
        const bool killed = test::writeKilledAt(after, repairIt) == 3;
        return killed && test::readFile(osmira()) != c.file && QFile::exists(journal()) ? after : 0;
    }
    // The work folders of repairs in every private folder, and in the runtime folder given.
    QStringList workFolders(const QString& runtime = QString()) {
        QStringList places = privateRunFolders();
        if (!runtime.isEmpty())
            places << runtime + QStringLiteral("/pelvaro");
        QStringList found;
        for (const QString& place : std::as_const(places)) {
            for (const QString& name : QDir(place).entryList({QStringLiteral("pelrepair-*")}, QDir::Dirs | QDir::Hidden))
                found << place + QLatin1Char('/') + name;
        }
        found.removeDuplicates();
        return found;
    }
    // What a run settling the case folder (as the hub, an opening and a repair do first) tells:
    // "told:" and its notices.
    QString settledAndTold() {
        RemoveLeftRepairCopies(folder());
        return QStringLiteral("told:") + TakeDatabaseNotices().join(QLatin1Char('|'));
    }
    // The note a killed repair left beside the file.
    QString note(const QString& in) {
        const QStringList notes = QDir(in).entryList({QStringLiteral("*.pelrepair-*.names")}, QDir::Files | QDir::Hidden);
        return notes.size() == 1 ? in + QLatin1Char('/') + notes[0] : QString();
    }
    // The process number in the mark of the note's run.
    static qint64 markedProcess(const QString& note) {
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("\\.pelrepair-([0-9]+)\\.")).match(QFileInfo(note).fileName());
        return match.hasMatch() ? match.captured(1).toLongLong() : -1;
    }
    // What a finished repair leaves: the repaired file, the file as it was and its journal kept,
    // told once; no work folder anywhere.
    QString finishedAsRepaired(const LaidCase& c, const QStringList& notices) {
        QStringList wrong;
        if (notices.size() != 1 || !notices[0].contains(kept()) || !notices[0].contains(keptJournal()))
            wrong << QStringLiteral("told: ") + notices.join(QLatin1Char('|'));
        const QStringList expected = {QFileInfo(osmira()).fileName(), QFileInfo(kept()).fileName(),
                                      QFileInfo(keptJournal()).fileName()};
        QStringList sortedExpected = expected;
        sortedExpected.sort();
        if (names(folder()) != sortedExpected)
            wrong << QStringLiteral("left: ") + names(folder()).join(QLatin1Char(' '));
        if (test::readFile(kept()) != c.file || test::readFile(keptJournal()) != c.journal)
            wrong << QStringLiteral("the kept files are not the file and its journal as they were");
        if (!workFolders().isEmpty())
            wrong << QStringLiteral("work folders: ") + workFolders().join(QLatin1Char(' '));
        return wrong.join(QLatin1Char('\n'));
    }
};

// A repair killed once its copy took the file's place is finished by a later run however the
// process number of the killed run is held since: by another process, or by the finishing run
// itself (runs started in process namespaces of their own, as sandboxed programs start, each at
// the same small number). The kept names are told, the journal's own name goes (its kept name
// stays), and the work folder with its whole copy goes: the file's own journal is never set aside
// as another copy's.
TEST_F(RepairKeptFiles, ADeadRepairIsFinishedWhateverProcessHoldsItsNumberSince) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    const long swapped = killedAfterTheSwap(c);
    ASSERT_GT(swapped, 0) << "no kill came between the swap and the journal's removal";
    struct Holder {
        const char* what;
        bool finishingRunHoldsIt;
    };
    for (const Holder holder : {Holder{"another process holds the number", false},
                                Holder{"the finishing run holds the number itself", true}}) {
        SCOPED_TRACE(holder.what);
        layAlone(c);
        const std::optional<QString> said = saidInOwnProcessNamespace([&]() -> QString {
            if (test::writeKilledAt(swapped, repairIt) != 3)
                return QStringLiteral("the repair was not killed");
            const qint64 dead = markedProcess(note(folder()));
            if (dead <= 1 || !nextProcessNumberIs(pid_t(dead)))
                return QStringLiteral("no number to hold: %1").arg(dead);
            int ends[2];
            if (::pipe(ends) != 0)
                return QStringLiteral("no pipe");
            const pid_t next = ::fork();
            if (next == 0) {
                ::close(ends[0]);
                if (!holder.finishingRunHoldsIt) {
                    ::pause();
                    _exit(0);
                }
                RemoveLeftRepairCopies(folder());
                writeAll(ends[1], (QStringLiteral("%1\n").arg(qint64(::getpid())) +
                                   TakeDatabaseNotices().join(QLatin1Char('|')))
                                      .toUtf8());
                _exit(0);
            }
            ::close(ends[1]);
            if (next != pid_t(dead))
                return QStringLiteral("the number went to %1, not %2").arg(qint64(next)).arg(dead);
            QString told;
            if (holder.finishingRunHoldsIt) {
                told = QString::fromUtf8(readToTheEnd(ends[0])).section(QLatin1Char('\n'), 1);
            } else {
                RemoveLeftRepairCopies(folder());
                told = TakeDatabaseNotices().join(QLatin1Char('|'));
                ::kill(next, SIGKILL);
            }
            ::waitpid(next, nullptr, 0);
            return QStringLiteral("told:") + told;
        });
        ASSERT_TRUE(said) << "the runs did not end";
        ASSERT_TRUE(said->startsWith(QStringLiteral("told:"))) << said->toStdString();
        const QString told = said->mid(5);
        EXPECT_EQ(finishedAsRepaired(c, told.isEmpty() ? QStringList() : told.split(QLatin1Char('|'))), QString());
        EXPECT_FALSE(QFile::exists(journal()));
    }
}

// A repair at work is alive to every run that reaches its case, by the locks it holds on its note
// and copy beside the file, each taken before the file bears its name: a run with the same
// temporary folder, one in a process namespace of its own (where the repair's process number
// names no process, or another one), one with a temporary folder of its own too (which never
// finds the repair's run file), under another boot id and a clock of processes' starts that runs
// elsewhere, without /proc, or on the computer renamed since. Stopped as its note is named (made unnamed, or under a hidden name
// where the place makes no unnamed files), as its copy is made right after, at its swap or as its
// journal's own name goes, seen by the hub's settling of the folder (what an opening of the file
// and a repair do first too), nothing of it is touched and nothing is told; the repair then ends
// well, its kept names told once.
TEST_F(RepairKeptFiles, ALiveRepairIsAliveToEveryRunThatReachesItsCase) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    struct Stop {
        const char* what;
        std::function<bool(FileStep, const QString&)> at;
        std::function<int(FileStep, const QString&)> answer;  // the place's answers
    };
    const auto isNote = [](const QString& path) { return path.contains(QStringLiteral(".names")); };
    // A place without unnamed files: the note and the copy are made under hidden names.
    const auto noUnnamedFiles = [](FileStep step, const QString&) { return step == FileStep::Create ? EOPNOTSUPP : 0; };
    const Stop stops[] = {
        {"stopped at its swap", atItsSwap, {}},
        {"stopped as its journal's own name goes",
         [this](FileStep step, const QString& path) { return step == FileStep::Remove && path == journal(); }, {}},
        // From its making to its name the note is locked: no run ever sees it named and free.
        {"stopped as its note, made and locked, is given its name",
         [&](FileStep step, const QString& path) { return step == FileStep::Link && isNote(path); }, {}},
        {"stopped as its copy is made, its note just named",
         [&](FileStep step, const QString& path) {
             return step == FileStep::Create && path.contains(QStringLiteral(".pelrepair-")) && !isNote(path);
         },
         {}},
        {"made under hidden names, stopped as its note is given its name",
         [&](FileStep step, const QString& path) { return step == FileStep::Rename && isNote(path); }, noUnnamedFiles},
    };
    struct Run {
        const char* what;
        Apart apart;
        bool ownTemporaryFolder;
    };
    const Run runs[] = {
        {"the same temporary folder", Apart::Unsandboxed, false},
        {"the same temporary folder, in a process namespace and /proc of its own", Apart::OwnProcessNamespace, false},
        {"a temporary folder of its own", Apart::Unsandboxed, true},
        {"a process namespace and /proc of its own", Apart::OwnProcessNamespace, true},
        {"another boot id and boot-time clock", Apart::AnotherBoot, true},
        {"no /proc", Apart::WithoutProc, true},
        {"a time namespace of its own", Apart::OwnTimeNamespace, true},
        {"the same temporary folder, on the computer renamed since", Apart::RenamedMachine, false},
    };
    QStringList unavailable;
    for (const Stop& stop : stops) {
        for (const Run& run : runs) {
            SCOPED_TRACE(std::string(stop.what) + ", seen by a run with " + run.what);
            layAlone(c);
            PausedRepair repair(osmira(), stop.at, stop.answer);
            ASSERT_TRUE(repair.stopped()) << "the repair never stopped";
            const QStringList before = names(folder());
            const QStringList workBefore = workFolders();
            ASSERT_EQ(workBefore.size(), 1);
            const QString temporary = run.ownTemporaryFolder ? app.path(QStringLiteral("elsewhere")) : QDir::tempPath();
            const std::optional<QString> seen = saidByARunApart(run.apart, temporary, [&] { return settledAndTold(); });
            ASSERT_TRUE(seen) << "the second run did not end";
            if (seen->startsWith(QStringLiteral("no sandbox"))) {
                unavailable << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(run.what), *seen);
                repair.ended();
                continue;
            }
            EXPECT_EQ(*seen, QStringLiteral("told:")) << "nothing is told of a repair at work";
            EXPECT_EQ(names(folder()), before);
            EXPECT_EQ(workFolders(), workBefore);

            const QStringList ended = repair.ended();
            ASSERT_EQ(ended.value(0), QStringLiteral("done")) << ended.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(finishedAsRepaired(c, ended.mid(1)), QString());
        }
    }
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// The moment a repair's journal is about to lose its own name (its kept name made, the file
// replaced).
std::function<bool(FileStep, const QString&)> asItsJournalGoes(const QString& journal) {
    return [journal](FileStep step, const QString& path) { return step == FileStep::Remove && path == journal; };
}

// A place that keeps no locks (its open-file-description locks refused with ENOLCK or EINVAL, as
// some network and FUSE file systems refuse them, while SQLite's own locks work): no lock tells
// whether a repair works, so what it left beside the file counts as a live run's unless the run
// looking sees it dead on a machine of its name, in its own boot and process namespace. A repair
// at work, seen by a run set apart (a process namespace of its own, another boot id, no /proc, the
// computer renamed since), is left whole and told once as left so; the repair ends well, its kept
// names told once. A repair killed after its swap is left so by such a run, and finished (its kept
// names told once) by a run of its own name, boot and namespace.
TEST_F(RepairKeptFiles, InAPlaceWithoutLocksNothingIsRemovedOnAGuess) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    const auto withoutLocks = [](int error) {
        if (!test::seeAPlaceWithoutLocks(error))
            _exit(9);
    };
    const auto settled = [&](int error) {
        return [&, error] {
            withoutLocks(error);
            return settledAndTold();
        };
    };
    const auto toldAsLeft = [](const QString& seen, const QString& note) {
        const QStringList told = seen.mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        return told.size() == 1 && told[0].contains(note) && told[0].contains(QStringLiteral("確かめられない"));
    };
    struct Case {
        const char* what;
        int error;
        bool atItsSwap;  // else as its journal's own name goes
        Apart apart;
    };
    const Case cases[] = {
        {"ENOLCK, at its swap, a process namespace of its own", ENOLCK, true, Apart::OwnProcessNamespace},
        {"ENOLCK, as its journal goes, another boot id", ENOLCK, false, Apart::AnotherBoot},
        {"ENOLCK, at its swap, no /proc", ENOLCK, true, Apart::WithoutProc},
        {"EINVAL, as its journal goes, a process namespace of its own", EINVAL, false, Apart::OwnProcessNamespace},
        {"EINVAL, at its swap, another boot id", EINVAL, true, Apart::AnotherBoot},
        {"EINVAL, as its journal goes, no /proc", EINVAL, false, Apart::WithoutProc},
        {"ENOLCK, at its swap, the computer renamed since", ENOLCK, true, Apart::RenamedMachine},
        {"EINVAL, as its journal goes, the computer renamed since", EINVAL, false, Apart::RenamedMachine},
    };
    QStringList unavailable;
    const QString elsewhere = app.path(QStringLiteral("elsewhere"));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        layAlone(c);
        PausedRepair repair(osmira(), k.atItsSwap ? std::function(atItsSwap) : asItsJournalGoes(journal()), {},
                            [&] { withoutLocks(k.error); });
        ASSERT_TRUE(repair.stopped()) << "the repair never stopped";
        const QString itsNote = note(folder());
        const QStringList before = names(folder());
        const std::optional<QString> seen = saidByARunApart(k.apart, elsewhere, settled(k.error));
        ASSERT_TRUE(seen) << "the second run did not end";
        if (seen->startsWith(QStringLiteral("no sandbox"))) {
            unavailable << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(k.what), *seen);
            repair.ended();
            continue;
        }
        EXPECT_TRUE(toldAsLeft(*seen, itsNote)) << seen->toStdString();
        EXPECT_EQ(names(folder()), before);
        const QStringList ended = repair.ended();
        ASSERT_EQ(ended.value(0), QStringLiteral("done")) << ended.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(finishedAsRepaired(c, ended.mid(1)), QString());
    }

    SCOPED_TRACE("killed after its swap");
    const long swapped = killedAfterTheSwap(c);
    ASSERT_GT(swapped, 0);
    layAlone(c);
    ASSERT_EQ(test::writeKilledAt(swapped,
                                  [&] {
                                      withoutLocks(ENOLCK);
                                      CompactDB(osmira());
                                  }),
              3);
    ASSERT_NE(test::readFile(osmira()), c.file);
    const QString itsNote = note(folder());
    const QStringList before = names(folder());
    for (const Apart way : {Apart::OwnProcessNamespace, Apart::RenamedMachine}) {
        const std::optional<QString> apart = saidByARunApart(way, elsewhere, settled(ENOLCK));
        ASSERT_TRUE(apart);
        if (!apart->startsWith(QStringLiteral("no sandbox"))) {
            EXPECT_TRUE(toldAsLeft(*apart, itsNote)) << apart->toStdString();
            EXPECT_EQ(names(folder()), before);
        }
    }
    const std::optional<QString> here = test::saidInChild(settled(ENOLCK));
    ASSERT_TRUE(here && here->startsWith(QStringLiteral("told:"))) << here.value_or(QString()).toStdString();
    EXPECT_EQ(finishedAsRepaired(c, here->mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts)), QString());
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// 修復と最適化 killed at any of its steps (each file operation beside the case, its own and SQLite's,
// and the first of the writes of its copy in its work folder, all alike), and the computer renamed
// since (or given another name by the network): on a place that keeps locks, the locks of what the
// killed repair left decide, not the name its marks bear. The run after it finishes what was left as a run under the
// old name would: an opening of the file never says it is in use (killed with the repaired copy in
// place and the journal beside it under both names, too), nothing is told as left undecided, the
// file stands with its own journal or repaired with both kept and told, and no copy, note or work
// folder stays.
TEST_F(RepairKeptFiles, ARepairKilledAtAnyStepIsFinishedOnTheComputerRenamedSince) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    layAlone(c);
    const std::vector<test::FileOperation> operations = test::fileOperationsOf(repairIt);
    std::vector<long> steps;
    bool workWritten = false;
    for (size_t i = 0; i < operations.size(); ++i) {
        const bool beside = QFileInfo(operations[i].path).absolutePath() == folder();
        if (operations[i].step || beside || !std::exchange(workWritten, true))
            steps.push_back(long(i) + 1);
    }
    long kills = 0;
    long replacedBesideItsJournal = 0;
    for (const long n : steps) {
        SCOPED_TRACE(testing::Message() << "killed at file operation " << n);
        layAlone(c);
        ASSERT_EQ(test::writeKilledAt(n, repairIt), 3);
        ++kills;
        const bool replaced = test::readFile(osmira()) != c.file;
        if (replaced && QFile::exists(journal()))
            ++replacedBesideItsJournal;
        const std::optional<QString> seen = saidByARunApart(Apart::RenamedMachine, QDir::tempPath(), [&] {
            QString opened = QStringLiteral("opened");
            try {
                Database::open(osmira())->close();
            } catch (const VbError& e) {
                opened = QString::number(e.number());
            }
            return opened + QLatin1Char(' ') + settledAndTold();
        });
        ASSERT_TRUE(seen && !seen->startsWith(QStringLiteral("no sandbox"))) << seen.value_or(QString()).toStdString();
        EXPECT_FALSE(seen->startsWith(QString::number(dberr::OpenedExclusively) + QLatin1Char(' '))) << seen->toStdString();
        EXPECT_FALSE(seen->contains(QStringLiteral("確かめられない"))) << seen->toStdString();
        QStringList expected = {QFileInfo(osmira()).fileName()};
        if (replaced) {
            expected << QFileInfo(kept()).fileName() << QFileInfo(keptJournal()).fileName();
            EXPECT_TRUE(seen->contains(kept()) && seen->contains(keptJournal())) << seen->toStdString();
            EXPECT_EQ(test::readFile(kept()), c.file);
            EXPECT_EQ(test::readFile(keptJournal()), c.journal);
        } else {
            expected << QFileInfo(journal()).fileName();
            EXPECT_EQ(test::readFile(osmira()), c.file);
            EXPECT_EQ(test::readFile(journal()), c.journal);
        }
        expected.sort();
        EXPECT_EQ(names(folder()), expected);
        EXPECT_EQ(workFolders(), QStringList());
    }
    RecordProperty("kills", int(kills));
    RecordProperty("killsWithTheRepairedCopyBesideTheJournal", int(replacedBesideItsJournal));
    EXPECT_GT(kills, 10);
    EXPECT_GT(replacedBesideItsJournal, 0) << "no kill left the repaired copy in place beside the journal";
}

// A repair at work between its swap and the removal of its journal's own name (the repaired copy in
// the file's place, the journal still beside it under both names) is alive to a second run that
// opens the file: on a place with locks by the lock on its note, whatever the computer's name is
// now, and without them by its mark (a run of its own namespaces sees it at work, a run set apart
// or on the computer renamed since cannot tell). The opening touches
// nothing of it, never takes the journal's own name away nor judges it beside the repaired file,
// and says the file is in use; the repair then ends well, its kept names told once.
TEST_F(RepairKeptFiles, AnOpeningBesideALiveRepairTouchesNothingOfIt) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    struct Case {
        const char* what;
        bool locks;
        Apart apart;
    };
    const Case cases[] = {
        {"with locks, the same namespaces", true, Apart::Unsandboxed},
        {"with locks, a process namespace of its own", true, Apart::OwnProcessNamespace},
        {"without locks, the same namespaces", false, Apart::Unsandboxed},
        {"without locks, a process namespace of its own", false, Apart::OwnProcessNamespace},
        {"without locks, a time namespace of its own", false, Apart::OwnTimeNamespace},
        {"with locks, the computer renamed since", true, Apart::RenamedMachine},
        {"without locks, the computer renamed since", false, Apart::RenamedMachine},
    };
    QStringList unavailable;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const auto withoutLocks = [&] {
            if (!k.locks && !test::seeAPlaceWithoutLocks(ENOLCK))
                _exit(9);
        };
        layAlone(c);
        PausedRepair repair(osmira(), asItsJournalGoes(journal()), {}, withoutLocks);
        ASSERT_TRUE(repair.stopped()) << "the repair never stopped";
        const QStringList before = names(folder());
        const QByteArray repaired = test::readFile(osmira());
        ASSERT_NE(repaired, c.file);
        const std::optional<QString> seen = saidByARunApart(k.apart, app.path(QStringLiteral("elsewhere")), [&] {
            withoutLocks();
            try {
                Database::open(osmira())->close();
            } catch (const VbError& e) {
                TakeDatabaseNotices();
                return QString::number(e.number());
            }
            return QStringLiteral("opened");
        });
        ASSERT_TRUE(seen) << "the second run did not end";
        if (seen->startsWith(QStringLiteral("no sandbox"))) {
            unavailable << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(k.what), *seen);
            repair.ended();
            continue;
        }
        EXPECT_EQ(*seen, QString::number(dberr::OpenedExclusively));
        EXPECT_EQ(names(folder()), before);
        EXPECT_EQ(test::readFile(journal()), c.journal);
        EXPECT_EQ(test::readFile(osmira()), repaired);

        const QStringList ended = repair.ended();
        ASSERT_EQ(ended.value(0), QStringLiteral("done")) << ended.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(finishedAsRepaired(c, ended.mid(1)), QString());
    }
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// A repair of an earlier version killed before its swap (its note and copy beside the file, the
// mark in their names without namespaces, the note without the line naming itself): its run cannot
// be shown ended, and the lock of what it keeps tells nothing (that version did not lock it from
// before it bore its name). What it left is judged as one: note and copy both stay, and each run
// tells them once, as they stand.
TEST_F(RepairKeptFiles, AKilledRepairOfAnEarlierVersionIsLeftWholeAndToldAsItStands) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    layAlone(c);
    const std::vector<test::FileOperation> operations = test::fileOperationsOf(repairIt);
    long swap = 0;
    for (size_t i = 0; i < operations.size() && swap == 0; ++i) {
        if (operations[i].step && atItsSwap(*operations[i].step, operations[i].path))
            swap = long(i + 1);
    }
    ASSERT_GT(swap, 0);
    layAlone(c);
    ASSERT_EQ(test::writeKilledAt(swap, repairIt), 3);
    ASSERT_EQ(test::readFile(osmira()), c.file);
    // As the earlier version named and wrote them.
    const QRegularExpression namespaces(QStringLiteral("\\.[0-9]+\\.t[0-9]+@"));
    for (const QString& name : names(folder())) {
        if (!name.contains(QStringLiteral(".pelrepair-")))
            continue;
        const QString earlier = QString(name).replace(namespaces, QStringLiteral("@"));
        ASSERT_NE(earlier, name);
        ASSERT_TRUE(QFile::rename(folder() + QLatin1Char('/') + name, folder() + QLatin1Char('/') + earlier));
    }
    const QString itsNote = note(folder());
    ASSERT_FALSE(itsNote.isEmpty());
    const QString itsCopy = itsNote.chopped(6);
    ASSERT_TRUE(QFile::exists(itsCopy));
    QByteArray lines = test::readFile(itsNote);
    ASSERT_TRUE(lines.startsWith('/'));
    test::writeFile(itsNote, lines.mid(lines.indexOf('\n') + 1));
    const QStringList before = names(folder());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "the first run" : "the next run");
        const std::optional<QString> seen = test::saidInChild([&] { return settledAndTold(); });
        ASSERT_TRUE(seen && seen->startsWith(QStringLiteral("told:"))) << seen.value_or(QString()).toStdString();
        const QStringList told = seen->mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        ASSERT_EQ(told.size(), 1) << seen->toStdString();
        EXPECT_TRUE(told[0].contains(itsNote) && told[0].contains(itsCopy + QStringLiteral("、")) &&
                    told[0].contains(QStringLiteral("確かめられない")))
            << told[0].toStdString();
        EXPECT_EQ(names(folder()), before);
        EXPECT_TRUE(QFile::exists(itsCopy));
    }
}

// A note another program changes while the repair works (a sync tool writing it anew as a new
// file of the same bytes, removing it, or renaming it "… (1)"): a run set apart (a process
// namespace and temporary folder of its own) removes nothing of the repair's, the copy known by its
// own lock; a note replaced is told as left (its lock tells nothing), one gone leaves nothing to
// tell. The repair ends well, its kept names told once, a note replaced by a copy of it going
// with it.
TEST_F(RepairKeptFiles, ANoteChangedByAnotherProgramLeavesTheRepairsFilesAlone) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    enum class Change { Replaced, Removed, Renamed };
    struct Case {
        const char* what;
        Change change;
        bool atItsSwap;  // else as its journal's own name goes
    };
    const Case cases[] = {
        {"replaced, at its swap", Change::Replaced, true},
        {"replaced, as its journal goes", Change::Replaced, false},
        {"removed, at its swap", Change::Removed, true},
        {"removed, as its journal goes", Change::Removed, false},
        {"renamed, at its swap", Change::Renamed, true},
        {"renamed, as its journal goes", Change::Renamed, false},
    };
    QStringList unavailable;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        layAlone(c);
        PausedRepair repair(osmira(), k.atItsSwap ? std::function(atItsSwap) : asItsJournalGoes(journal()));
        ASSERT_TRUE(repair.stopped()) << "the repair never stopped";
        const QString itsNote = note(folder());
        ASSERT_FALSE(itsNote.isEmpty());
        const QString renamed = itsNote + QStringLiteral(" (1)");
        switch (k.change) {
        case Change::Replaced:
            test::writeFile(itsNote + QStringLiteral(".sync"), test::readFile(itsNote));
            ASSERT_EQ(::rename(QFile::encodeName(itsNote + QStringLiteral(".sync")).constData(),
                               QFile::encodeName(itsNote).constData()),
                      0);
            break;
        case Change::Removed: ASSERT_TRUE(QFile::remove(itsNote)); break;
        case Change::Renamed: ASSERT_TRUE(QFile::rename(itsNote, renamed)); break;
        }
        const QStringList before = names(folder());
        const std::optional<QString> seen = saidByARunApart(Apart::OwnProcessNamespace, app.path(QStringLiteral("elsewhere")),
                                                            [&] { return settledAndTold(); });
        ASSERT_TRUE(seen) << "the second run did not end";
        if (seen->startsWith(QStringLiteral("no sandbox"))) {
            unavailable << *seen;
            repair.ended();
            continue;
        }
        EXPECT_EQ(names(folder()), before);
        const QStringList told = seen->mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        if (k.change == Change::Replaced)
            EXPECT_TRUE(told.size() == 1 && told[0].contains(itsNote)) << seen->toStdString();
        else
            EXPECT_EQ(told, QStringList());

        const QStringList ended = repair.ended();
        ASSERT_EQ(ended.value(0), QStringLiteral("done")) << ended.join(QLatin1Char('|')).toStdString();
        if (k.change == Change::Renamed) {
            // What another program named so is no note of the repair's: it stays.
            EXPECT_TRUE(QFile::exists(renamed));
            QFile::remove(renamed);
        }
        EXPECT_EQ(finishedAsRepaired(c, ended.mid(1)), QString());
    }
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// Two repairs of one file at once: the second starts while the first holds the file (and waits
// for it), and the first then puts its repaired copy in the file's place. The second says the file
// is in use by another program (the other repaired it), never that it was moved; the first ends
// well.
TEST_F(RepairKeptFiles, TheSecondOfTwoRepairsAtOnceSaysTheFileIsInUse) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    layAlone(c);
    PausedRepair first(osmira(), atItsSwap);
    ASSERT_TRUE(first.stopped()) << "the first repair never stopped";
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t second = ::fork();
    if (second == 0) {
        ::close(result[0]);
        QString why;
        const bool done = CompactDB(osmira(), &why);
        writeAll(result[1], (done ? QStringLiteral("done") : why).toUtf8());
        _exit(0);
    }
    ::close(result[1]);
    // The second waits for the file (an opening waits five seconds for a file another holds).
    ::usleep(1000 * 1000);
    const QStringList ended = first.ended();
    const QString said = QString::fromUtf8(readToTheEnd(result[0]));
    ::close(result[0]);
    ::waitpid(second, nullptr, 0);
    ASSERT_EQ(ended.value(0), QStringLiteral("done")) << ended.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(said, QStringLiteral("ほかのプログラムが使用中です。")) << said.toStdString();
    EXPECT_EQ(finishedAsRepaired(c, ended.mid(1)), QString());
}

// A repair killed once its copy took the file's place, whose note another process holds (one that
// inherited it, or a tool reading it): held, the repair counts as alive, and the file's opening
// touches nothing of it: it never judges the journal beside the repaired file as another copy's,
// nor sets it aside a second time, nor takes its own name away; it says the file is in use and
// tells nothing. Once the holder lets go, the next opening finishes it: the journal's own name
// goes, its kept name stays, and the kept names are told once.
TEST_F(RepairKeptFiles, ADeadRepairsNoteHeldByAnotherProcessNeverHasItsJournalSetAsideAgain) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    const long swapped = killedAfterTheSwap(c);
    ASSERT_GT(swapped, 0);
    layAlone(c);
    ASSERT_EQ(test::writeKilledAt(swapped, repairIt), 3);
    ASSERT_TRUE(QFile::exists(journal()));
    const QString itsNote = note(folder());
    ASSERT_FALSE(itsNote.isEmpty());
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        const int fd = ::open(QFile::encodeName(itsNote).constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0 || !takeWorkLock(fd))
            _exit(1);
        writeAll(ready[1], "h");
        ::pause();
        _exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1) << "the note could not be held";
    ::close(ready[0]);

    const QStringList before = names(folder());
    long said = 0;
    try {
        Database::open(osmira())->close();
    } catch (const VbError& e) {
        said = e.number();
    }
    const QStringList told = TakeDatabaseNotices();
    EXPECT_EQ(said, dberr::OpenedExclusively);
    EXPECT_EQ(told, QStringList());
    EXPECT_EQ(names(folder()), before);
    EXPECT_EQ(test::readFile(journal()), c.journal);
    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);

    Database::open(osmira())->close();
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_FALSE(QFile::exists(keptJournal() + QStringLiteral("-2"))) << "the journal was set aside again";
    // Its work folder goes as the hub settles the folder.
    RemoveLeftRepairCopies(folder());
    EXPECT_EQ(finishedAsRepaired(c, TakeDatabaseNotices()), QString());
}

// A case folder copied while a repair works in it (its file replaced, the journal's own name not
// gone yet) holds new files, no run's at work: opening the copied case finishes what the copy holds
// of the repair (the journal's own name goes, its kept name stays) and tells the kept names once,
// never setting the journal aside a second time. The repair itself ends well.
TEST_F(RepairKeptFiles, ACaseCopiedWhileARepairWorksIsFinishedOnceWhereItWasCopied) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    layAlone(c);
    PausedRepair repair(
        osmira(), [this](FileStep step, const QString& path) { return step == FileStep::Remove && path == journal(); });
    ASSERT_TRUE(repair.stopped()) << "the repair never stopped";
    const QString copied = app.path(QStringLiteral("copied"));
    QDir(copied).removeRecursively();
    QDir().mkpath(copied);
    for (const QString& name : names(folder()))
        ASSERT_TRUE(QFile::copy(folder() + QLatin1Char('/') + name, copied + QLatin1Char('/') + name));
    const QString copiedFile = copied + QStringLiteral("/Osmira.MDB");

    Database::open(copiedFile)->close();
    const QStringList told = TakeDatabaseNotices();
    ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(told[0].contains(copiedFile + QStringLiteral(".修復前"))) << told[0].toStdString();
    EXPECT_EQ(names(copied), (QStringList{QStringLiteral("Osmira.MDB"), QStringLiteral("Osmira.MDB-journal.set-aside"),
                                          QStringLiteral("Osmira.MDB.修復前")}));
    EXPECT_EQ(test::readFile(copiedFile + QStringLiteral("-journal.set-aside")), c.journal);
    Database::open(copiedFile)->close();
    EXPECT_EQ(TakeDatabaseNotices(), QStringList()) << "told again";

    const QStringList ended = repair.ended();
    ASSERT_EQ(ended.value(0), QStringLiteral("done")) << ended.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(finishedAsRepaired(c, ended.mid(1)), QString());
}

// A folder a killed repair left, copied elsewhere, holds new files; one of them may carry the number
// (device and inode) the repair's note gave another file (ext4 gives a freed inode to the next new
// file at once). Such a file is never taken for the one the note names: a file not replaced keeps
// its own journal and nothing is told of a repair; a file replaced keeps the file as it was under
// its kept name, told. The note's numbers are moved onto the copies as the file system would give
// them, so that the case is the same on every disk.
TEST_F(RepairKeptFiles, ANewFileCarryingTheNumbersTheNoteGaveAnotherIsNeverTakenForIt) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    const long swapped = killedAfterTheSwap(c);
    ASSERT_GT(swapped, 0);
    const auto numbersOf = [](const QString& path) {
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return QStringLiteral("%1 %2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    };
    struct Kill {
        const char* what;
        long at;
        bool replaced;
    };
    // Killed before the swap (the copy and the file's second name beside it) and after it.
    for (const Kill kill : {Kill{"killed before the swap", swapped - 1, false}, Kill{"killed after the swap", swapped, true}}) {
        SCOPED_TRACE(kill.what);
        layAlone(c);
        ASSERT_EQ(test::writeKilledAt(kill.at, repairIt), 3);
        ASSERT_EQ(test::readFile(osmira()) != c.file, kill.replaced);
        const QString moved = app.path(QStringLiteral("moved"));
        QDir(moved).removeRecursively();
        QDir().mkpath(moved);
        for (const QString& name : names(folder()))
            ASSERT_TRUE(QFile::copy(folder() + QLatin1Char('/') + name, moved + QLatin1Char('/') + name));
        const QString movedNote = note(moved);
        ASSERT_FALSE(movedNote.isEmpty());
        QStringList lines = QString::fromUtf8(test::readFile(movedNote)).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 5);
        const QString movedFile = moved + QStringLiteral("/Osmira.MDB");
        const auto renumbered = [&](int line, const QString& path) {
            lines[line] = numbersOf(path) + QLatin1Char(' ') + lines[line].section(QLatin1Char(' '), 2);
        };
        if (!kill.replaced) {
            // The file in the copied folder has the number the repaired copy had.
            renumbered(4, movedFile);
        } else {
            // The file has the number of the file as it was, and the kept file that of a copy
            // kept of it.
            renumbered(3, movedFile);
            while (lines.size() < 6)
                lines << QString();
            lines[5] = lines[3];
            renumbered(5, movedFile + QStringLiteral(".修復前"));
        }
        if (lines.last().isEmpty())
            lines.removeLast();
        test::writeFile(movedNote, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        const QByteArray movedBefore = test::readFile(movedFile);

        RemoveLeftRepairCopies(moved);
        const QStringList told = TakeDatabaseNotices();
        EXPECT_EQ(test::readFile(movedFile), movedBefore);
        if (!kill.replaced) {
            EXPECT_EQ(told, QStringList());
            EXPECT_EQ(test::readFile(movedFile + QStringLiteral("-journal")), c.journal) << "the file lost its journal";
        } else {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(movedFile + QStringLiteral(".修復前"))) << told[0].toStdString();
            EXPECT_EQ(test::readFile(movedFile + QStringLiteral(".修復前")), c.file) << "the file as it was is gone";
            EXPECT_EQ(test::readFile(movedFile + QStringLiteral("-journal.set-aside")), c.journal);
            EXPECT_FALSE(QFile::exists(movedFile + QStringLiteral("-journal")));
        }
        // The folder the repair worked in is finished as ever.
        RemoveLeftRepairCopies(folder());
        TakeDatabaseNotices();
    }
}

// The same with the numbers as the disk gives them: the files of a folder a killed repair left are
// removed and made again from their bytes (moved off the disk and back), the file first, right
// after the repair's copy went; on ext4 it takes the copy's inode. The file is never taken for the
// repaired copy.
TEST_F(RepairKeptFiles, AFolderMovedOffTheDiskAndBackKeepsTheFileWithItsJournal) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    const long swapped = killedAfterTheSwap(c);
    ASSERT_GT(swapped, 0);
    layAlone(c);
    ASSERT_EQ(test::writeKilledAt(swapped - 1, repairIt), 3);
    ASSERT_EQ(test::readFile(osmira()), c.file);
    QHash<QString, QByteArray> bytes;
    for (const QString& name : names(folder()))
        bytes.insert(name, test::readFile(folder() + QLatin1Char('/') + name));
    const QString copyName =
        names(folder()).filter(QRegularExpression(QStringLiteral("\\.pelrepair-.*-[0-9a-f]{16}$"))).value(0);
    ASSERT_FALSE(copyName.isEmpty());
    struct stat copyEntry {};
    ASSERT_EQ(::lstat(QFile::encodeName(folder() + QLatin1Char('/') + copyName).constData(), &copyEntry), 0);
    // The copy goes first and the file is made again at once; then the rest, the copy last.
    ASSERT_TRUE(QFile::remove(folder() + QLatin1Char('/') + copyName));
    ASSERT_TRUE(QFile::remove(osmira()));
    test::writeFile(osmira(), bytes.value(QStringLiteral("Osmira.MDB")));
    struct stat fileEntry {};
    ASSERT_EQ(::lstat(QFile::encodeName(osmira()).constData(), &fileEntry), 0);
    const bool inodeTaken = fileEntry.st_ino == copyEntry.st_ino;
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it) {
        if (it.key() == QStringLiteral("Osmira.MDB") || it.key() == copyName)
            continue;
        QFile::remove(folder() + QLatin1Char('/') + it.key());
        test::writeFile(folder() + QLatin1Char('/') + it.key(), it.value());
    }
    test::writeFile(folder() + QLatin1Char('/') + copyName, bytes.value(copyName));
    SCOPED_TRACE(inodeTaken ? "the file took the copy's inode" : "the disk gave the file another inode");

    RemoveLeftRepairCopies(folder());
    EXPECT_EQ(TakeDatabaseNotices(), QStringList());
    EXPECT_EQ(test::readFile(osmira()), c.file);
    EXPECT_EQ(test::readFile(journal()), c.journal) << "the file lost its journal";
}

// The repair's whole copy goes into the private folder on the disk, never into the desktop's
// runtime folder (small, held in memory): a repair killed after its swap while the runtime folder
// was named, and finished by a run started without it, leaves no work folder anywhere, nor the
// other way round; and a work folder an earlier version left in the runtime folder goes once a
// run sees that folder.
TEST_F(RepairKeptFiles, WorkFoldersGoWhetherTheRuntimeFolderIsNamedOrNot) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    const long swapped = killedAfterTheSwap(c);
    ASSERT_GT(swapped, 0);
    const QString runtime = app.path(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
    const auto nameTheRuntimeFolder = [&](bool named) {
        if (named)
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        else
            qunsetenv("XDG_RUNTIME_DIR");
    };
    for (const bool killedWithIt : {true, false}) {
        SCOPED_TRACE(killedWithIt ? "killed with the runtime folder named" : "killed without it");
        layAlone(c);
        ASSERT_EQ(test::writeKilledAt(swapped, [&] {
                      nameTheRuntimeFolder(killedWithIt);
                      CompactDB(osmira());
                  }),
                  3);
        EXPECT_EQ(workFolders(runtime).size(), 1);
        EXPECT_FALSE(QFileInfo::exists(runtime + QStringLiteral("/pelvaro"))) << "the runtime folder was used";
        nameTheRuntimeFolder(!killedWithIt);
        RemoveLeftRepairCopies(folder());
        EXPECT_EQ(finishedAsRepaired(c, TakeDatabaseNotices()), QString());
        EXPECT_EQ(workFolders(runtime), QStringList());
        nameTheRuntimeFolder(false);
    }
    // An earlier version's work folder in the runtime folder, of a run that has ended.
    const QString old = runtime + QStringLiteral("/pelvaro/pelrepair-") + test::deadRunMark() + QStringLiteral("-aB3dE6");
    test::writeFile(old + QStringLiteral("/Osmira.MDB"), "a whole copy");
    ASSERT_EQ(::chmod(QFile::encodeName(runtime + QStringLiteral("/pelvaro")).constData(), 0700), 0);
    nameTheRuntimeFolder(true);
    RemoveLeftRepairCopies(folder());
    nameTheRuntimeFolder(false);
    EXPECT_FALSE(QFileInfo::exists(old));
}

// With a runtime folder far too small for a copy of the file (a tmpfs of 4 KiB, mounted for the
// test in a mount namespace of its own) and room on the disk, the repair of a damaged file and
// the opening of a file whose journal must be tried both go through: nothing is refused as a full
// disk while the disk has room.
TEST_F(RepairKeptFiles, ARuntimeFolderTooSmallNeverRefusesTheRepairOrTheTrial) {
    const LaidCase damaged = damagedCase();
    ASSERT_FALSE(damaged.journal.isEmpty());
    ASSERT_GT(damaged.file.size(), 32 << 10);
    const QString runtime = app.path(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    const QString killedWrite = app.path(QStringLiteral("killed/Osmira.MDB"));
    QDir().mkpath(QFileInfo(killedWrite).absolutePath());
    test::makeRows(killedWrite);
    const QByteArray cutJournal = test::killedAfterTheFileWasWritten(killedWrite);
    ASSERT_GT(cutJournal.size(), 4 << 10);
    layAlone(damaged);
    const std::optional<QString> said = test::saidInChild([&]() -> QString {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", QFile::encodeName(runtime).constData(), "tmpfs", 0, "size=4k,mode=0700") != 0)
            return QStringLiteral("no small folder: %1").arg(errno);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        QString why;
        const bool repaired = CompactDB(osmira(), &why);
        TakeDatabaseNotices();
        QString opened;
        try {
            opened = Database::open(killedWrite)->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI")).toString();
        } catch (const std::exception& e) {
            opened = QString::fromUtf8(e.what());
        }
        return QStringLiteral("%1 %2|%3").arg(repaired ? "repaired" : "not repaired", why, opened);
    });
    ASSERT_TRUE(said);
    EXPECT_EQ(*said, QStringLiteral("repaired |600"));
    EXPECT_FALSE(QFile::exists(killedWrite + QStringLiteral("-journal")));
}

// What 修復と最適化 says when the file cannot be opened, or its note's name is taken, is the cause:
// never a disk or network error of the case file. The file and its journal stay as they were.
TEST_F(RepairKeptFiles, EachFailureSaysItsCause) {
    const LaidCase c = damagedCase();
    ASSERT_FALSE(c.journal.isEmpty());
    // The folders opened to other accounts to be passed through, with their modes before.
    std::vector<std::pair<QString, uint>> opened;
    struct Case {
        const char* what;
        std::function<void()> lay;          // in the test process
        std::function<void()> inTheRepair;  // in the repair's process, before it starts
        std::optional<uid_t> account;
        QString says;  // what `why` holds (a part of it)
        bool fileStays;
    };
    const Case cases[] = {
        {"a named pipe at the note's name as it is made", [&] { layAlone(c); },
         [&] {
             setFileStepHook([](FileStep step, const QString& path) {
                 if (step == FileStep::Create && path.endsWith(QStringLiteral(".names")))
                     ::mkfifo(QFile::encodeName(path).constData(), 0600);
                 return 0;
             });
         },
         std::nullopt, QStringLiteral("名前付きパイプ"), true},
        {"a named pipe at the file's name",
         [&] {
             layAlone(c);
             QFile::remove(osmira());
             ::mkfifo(QFile::encodeName(osmira()).constData(), 0600);
         },
         {}, std::nullopt, QStringLiteral("ファイルではなく名前付きパイプです。"), false},
        {"a file the account may not read or write",
         [&] {
             layAlone(c);
             // The account reaches the folder (every folder above it may be passed through), not
             // the file.
             for (QString above = QFileInfo(folder()).absolutePath(); above.size() > 1;
                  above = QFileInfo(above).absolutePath()) {
                 struct stat st {};
                 if (::stat(QFile::encodeName(above).constData(), &st) == 0 && !(st.st_mode & S_IXOTH)) {
                     opened.emplace_back(above, st.st_mode & 07777);
                     ::chmod(QFile::encodeName(above).constData(), (st.st_mode & 07777) | S_IXOTH);
                 }
             }
             ::chmod(QFile::encodeName(folder()).constData(), 0777);
             ::chmod(QFile::encodeName(osmira()).constData(), 0600);
         },
         {}, test::kOtherAccount, QStringLiteral("このファイルを読み書きする権限がありません。"), true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        if (k.account && !test::anotherAccountCanBeTaken())
            continue;
        k.lay();
        const std::optional<QString> said = test::saidInChild(
            [&] {
                if (k.inTheRepair)
                    k.inTheRepair();
                QString why;
                const bool done = CompactDB(osmira(), &why);
                return done ? QStringLiteral("done") : why;
            },
            k.account);
        ::chmod(QFile::encodeName(folder()).constData(), 0700);
        for (const auto& [above, mode] : std::exchange(opened, {}))
            ::chmod(QFile::encodeName(above).constData(), mode_t(mode));
        ASSERT_TRUE(said) << "the repair did not end";
        EXPECT_TRUE(said->contains(k.says)) << said->toStdString();
        EXPECT_FALSE(said->contains(QStringLiteral("ディスク"))) << said->toStdString();
        if (k.fileStays) {
            EXPECT_EQ(test::readFile(osmira()), c.file);
            EXPECT_EQ(test::readFile(journal()), c.journal);
        }
    }
}

}  // namespace
