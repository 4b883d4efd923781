#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "support/KilledWrites.h"
#include "support/BoundedChild.h"
#include "support/OtherAccount.h"
#include "support/PlaceWithoutLocks.h"
#include "support/RunsApart.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

class RunLeftovers : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // Folders a run works in, of its mark and six letters or digits of its own.
    const LeftoverShape folders{QStringLiteral("pelrepair-"), QStringLiteral("-[A-Za-z0-9]{6}")};
    // Files made beside a user's file: its name, a marker, the mark, sixteen hexadecimal digits.
    const LeftoverShape files{QStringLiteral(".+\\.pelrepair-"), QStringLiteral("-[0-9a-f]{16}")};
    QString leftoverFolder() { return dir.filePath(QStringLiteral("pelrepair-") + test::deadRunMark() + QStringLiteral("-aB3dE6")); }
    QString leftoverFile() {
        return dir.filePath(QStringLiteral("Osmira.MDB.pelrepair-") + test::deadRunMark() + QStringLiteral("-0123456789abcdef"));
    }
    // A folder of the user's elsewhere, which no removal may reach.
    QString usersFolder() {
        const QString folder = dir.filePath(QStringLiteral("the user's folder"));
        test::writeFile(folder + QStringLiteral("/kept.txt"), "the user's own");
        return folder;
    }
    void TearDown() override { setLeftoverRemovalHook({}); }
};

// An entry listed as a dead run's folder and swapped for a link before its turn comes is left, and
// nothing it points at is removed; so is a link planted among the entries of such a folder.
TEST_F(RunLeftovers, ALinkIsNeverFollowed) {
    const QString users = usersFolder();
    struct Case {
        const char* what;
        bool swapped;  // else the link is inside the leftover folder from the start
    };
    for (const Case& c : {Case{"swapped between the listing and the removal", true},
                          Case{"planted inside a leftover folder", false}}) {
        SCOPED_TRACE(c.what);
        const QString left = leftoverFolder();
        test::writeFile(left + QStringLiteral("/copy"), "a dead run's copy");
        if (!c.swapped) {
            ASSERT_TRUE(QFile::link(users, left + QStringLiteral("/link")));
        }
        setLeftoverRemovalHook([&](const QString& path) {
            if (!c.swapped || path != left)
                return;
            ASSERT_TRUE(QDir(left).removeRecursively());
            ASSERT_TRUE(QFile::link(users, left));
        });
        removeLeftoversOfDeadRuns(dir.path(), folders, Leftover::Folder);
        setLeftoverRemovalHook({});
        EXPECT_EQ(test::readFile(users + QStringLiteral("/kept.txt")), QByteArray("the user's own"));
        if (c.swapped) {
            EXPECT_TRUE(QFileInfo(left).isSymLink());
            QFile::remove(left);
        } else {
            EXPECT_FALSE(QFileInfo::exists(left)) << "the leftover and the link in it are removed";
        }
    }
}

// Only what a run makes, of its exact shape and kind, is removed: a plain file where files are
// left, a folder where folders are; a folder or a link at a file's name stays, as do names that
// merely hold the marker and a dead run's mark, and a folder of the shape in a folder where others
// may rename what the user has (they could have named it so).
TEST_F(RunLeftovers, OnlyWhatARunMakesOfItsExactShapeIsRemoved) {
    const QString users = usersFolder();
    const QString file = leftoverFile();
    test::writeFile(file, "a dead run's copy");
    const QString folderAtAFilesName = leftoverFile();
    test::writeFile(folderAtAFilesName + QStringLiteral("/資料.txt"), "the user's papers");
    const QString linkAtAFilesName = leftoverFile();
    ASSERT_TRUE(QFile::link(users + QStringLiteral("/kept.txt"), linkAtAFilesName));
    const QString dead = test::deadRunMark();
    QStringList merelyMarked;
    for (const QString& name : {QStringLiteral("Osmira.MDB.pelrepair-%1-0"), QStringLiteral("Osmira.MDB.pelrepair-%1"),
                                QStringLiteral("Osmira.MDB.pelrepair-%1-0123456789abcdef.txt"),
                                QStringLiteral("Osmira.MDB.pelrepair-%1-0123456789ABCDEF")}) {
        merelyMarked << dir.filePath(name.arg(dead));
        test::writeFile(merelyMarked.last(), "the user's own");
    }
    removeLeftoversOfDeadRuns(dir.path(), files, Leftover::File);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(test::readFile(folderAtAFilesName + QStringLiteral("/資料.txt")), QByteArray("the user's papers"));
    EXPECT_TRUE(QFileInfo(linkAtAFilesName).isSymLink());
    for (const QString& path : std::as_const(merelyMarked))
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();

    const QString folder = leftoverFolder();
    test::writeFile(folder + QStringLiteral("/copy"), "a dead run's copy");
    for (const mode_t shared : {mode_t(0777), mode_t(02775)}) {
        SCOPED_TRACE(shared);
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), shared), 0);
        removeLeftoversOfDeadRuns(dir.path(), folders, Leftover::Folder);
        EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/copy")));
    }
    for (const mode_t own : {mode_t(01777), mode_t(0700)}) {
        SCOPED_TRACE(own);
        test::writeFile(folder + QStringLiteral("/copy"), "a dead run's copy");
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), own), 0);
        removeLeftoversOfDeadRuns(dir.path(), folders, Leftover::Folder);
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

// What another user owns is never removed, whether it is a leftover itself or lies in one of the
// user's.
TEST_F(RunLeftovers, WhatAnotherUserOwnsStays) {
    if (!test::anotherAccountCanBeTaken())
        GTEST_SKIP() << "only root can give a file to another user";
    const uid_t other = test::kOtherAccount;
    const QString planted = leftoverFolder();
    test::writeFile(planted + QStringLiteral("/copy"), "planted");
    const QString plantedFile = leftoverFile();
    test::writeFile(plantedFile, "planted");
    const QString ours = leftoverFolder();
    test::writeFile(ours + QStringLiteral("/theirs"), "another user's");
    test::writeFile(ours + QStringLiteral("/mine"), "a dead run's copy");
    for (const QString& path : {planted, planted + QStringLiteral("/copy"), plantedFile, ours + QStringLiteral("/theirs")})
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), other, other), 0);

    removeLeftoversOfDeadRuns(dir.path(), folders, Leftover::Folder);
    removeLeftoversOfDeadRuns(dir.path(), files, Leftover::File);
    EXPECT_TRUE(QFileInfo::exists(planted + QStringLiteral("/copy")));
    EXPECT_TRUE(QFileInfo::exists(plantedFile));
    EXPECT_TRUE(QFileInfo::exists(ours + QStringLiteral("/theirs")));
    EXPECT_FALSE(QFileInfo::exists(ours + QStringLiteral("/mine")));
}

// A mark holds the machine's name exactly, byte for byte: names that differ only in what is not a
// letter or a digit, or in bytes that are no UTF-8, give different marks; and a leftover marked by
// another machine (its run cannot be seen to have died) stays.
TEST_F(RunLeftovers, MachinesWhoseNamesLookAlikeAreTwoMachines) {
    const struct {
        QByteArray one;
        QByteArray other;
    } pairs[] = {{"pc-1", "pc_1"},           {"経理PC", "総務PC"},     {"pc%2D1", "pc-1"},
                 {"pc.1", "pc-1"},           {"\xff" "1", "\xfe" "1"}, {"\xff" "1", "\xef\xbf\xbd" "1"}};
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.one.toHex().toStdString());
        const QString one = machineMarkOf(pair.one);
        const QString other = machineMarkOf(pair.other);
        EXPECT_NE(one, other);
        const QRegularExpression markable(QStringLiteral("^[A-Za-z0-9%]*$"));
        EXPECT_TRUE(markable.match(one).hasMatch()) << one.toStdString();
    }
    EXPECT_EQ(machineMarkOf("\xff" "1"), QStringLiteral("%FF1"));
    const QString here = runMark().section(QLatin1Char('@'), 1);
    const QString dead = test::deadRunMark().section(QLatin1Char('@'), 0, 0);
    const QString elsewhere = dir.filePath(
        QStringLiteral("Osmira.MDB.pelrepair-%1@%2%3-0123456789abcdef").arg(dead, here, QStringLiteral("%2D")));
    test::writeFile(elsewhere, "another machine's repair at work");
    removeLeftoversOfDeadRuns(dir.path(), files, Leftover::File);
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
}

// The user's private folder is a folder of the user's that no one else can reach, in a place no
// other account can take, on the disk of the temporary folder (never the desktop's runtime folder,
// small and held in memory): made anew in the temporary folder under a name nobody can guess,
// found again by owner and mode (the user's own, 0700, no link), every other folder of such a name
// passed over. The folder an earlier version made in the runtime folder is among those looked at.
TEST_F(RunLeftovers, ThePrivateFolderIsTheUsersAloneInAPlaceNoOneElseCanTake) {
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        ::lstat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    const QString stem = QStringLiteral("pelvaro-%1").arg(qint64(::geteuid()));
    QString own;
    {
        const test::TempDirScope scope(temporary);
        // The user's own open to others, and a link to one of the user's, are no private folders.
        const QString open = temporary + QLatin1Char('/') + stem + QStringLiteral("-0");
        ASSERT_TRUE(QDir().mkpath(open));
        ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
        ASSERT_TRUE(QDir().mkpath(elsewhere));
        ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
        ASSERT_TRUE(QFile::link(elsewhere, temporary + QLatin1Char('/') + stem + QStringLiteral("-1")));

        own = privateRunFolder();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^%1/%2-[0-9a-f]{16}$")
                                           .arg(QRegularExpression::escape(temporary), stem))
                        .match(own)
                        .hasMatch())
            << own.toStdString();
        EXPECT_EQ(modeOf(own), 0700u);
        EXPECT_EQ(modeOf(open), 0777u) << "what is passed over is left as it is";
        EXPECT_EQ(privateRunFolders(), QStringList{own});
    }
    {
        // Another run finds it again by owner and mode.
        const test::TempDirScope scope(dir.filePath(QStringLiteral("another")));
        EXPECT_NE(privateRunFolder(), own);
    }
    {
        const test::TempDirScope scope(temporary);
        EXPECT_EQ(privateRunFolder(), own);
        // The runtime folder named or not, the folder is the same; what an earlier version made
        // there is looked at while it is named.
        const QString runtime = dir.filePath(QStringLiteral("runtime"));
        ASSERT_TRUE(QDir().mkpath(runtime + QStringLiteral("/pelvaro")));
        ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), 0700), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(runtime + QStringLiteral("/pelvaro")).constData(), 0700), 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        EXPECT_EQ(privateRunFolder(), own);
        EXPECT_EQ(privateRunFolders(), (QStringList{own, runtime + QStringLiteral("/pelvaro")}));
        qunsetenv("XDG_RUNTIME_DIR");
        EXPECT_EQ(privateRunFolder(), own);
    }
}

// A run is known to be alive by the lock it holds on its own file: a leftover of a run alive is
// never a dead run's, and one of a run that ended is, at once. (The process numbers another
// process or namespace holds meanwhile: RepairKeptFiles.) Where no lock can be known (its file
// gone), the run is dead only where this run sees it ended in the same boot, process namespace and
// time namespace: its number free, or held by a process that started at another moment. Anything
// else counts as alive: a mark of another boot, process or time namespace, one without them (an
// earlier version's), another machine's. A lock known decides before the mark.
TEST_F(RunLeftovers, ARunIsKnownAliveByTheLockOnItsOwnFileNotByItsNumber) {
    const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp")));
    const auto markOfAChild = [](bool staysAlive, pid_t* child) {
        int ends[2];
        if (::pipe(ends) != 0)
            return QString();
        *child = ::fork();
        if (*child == 0) {
            ::close(ends[0]);
            const QByteArray mark = runMark().toUtf8();
            if (::write(ends[1], mark.constData(), size_t(mark.size())) != mark.size())
                _exit(1);
            ::close(ends[1]);
            if (staysAlive)
                ::pause();
            _exit(0);
        }
        ::close(ends[1]);
        const QByteArray mark = test::readToTheEnd(ends[0]);
        ::close(ends[0]);
        if (!staysAlive)
            ::waitpid(*child, nullptr, 0);
        return QString::fromUtf8(mark);
    };
    const auto nameOf = [](const QString& mark) { return QStringLiteral("Osmira.MDB.pelrepair-%1-0123456789abcdef").arg(mark); };
    const QString own = runMark();
    // Its process and time namespaces too, where /proc shows them.
    EXPECT_TRUE(QRegularExpression(
                    QStringLiteral("^[0-9]+\\.[0-9]+\\.[0-9a-f]{8}\\.[0-9a-f]{8}\\.[0-9]+\\.t[1-9][0-9]*@[A-Za-z0-9%]*$"))
                    .match(own)
                    .hasMatch())
        << own.toStdString();
    EXPECT_EQ(files.markIn(nameOf(own)), own);
    EXPECT_FALSE(files.leftByADeadRun(nameOf(own)));

    pid_t ended = 0;
    const QString endedMark = markOfAChild(false, &ended);
    ASSERT_FALSE(endedMark.isEmpty());
    EXPECT_TRUE(files.leftByADeadRun(nameOf(endedMark)));

    pid_t alive = 0;
    const QString aliveMark = markOfAChild(true, &alive);
    ASSERT_FALSE(aliveMark.isEmpty());
    EXPECT_FALSE(files.leftByADeadRun(nameOf(aliveMark)));
    ::kill(alive, SIGKILL);
    ::waitpid(alive, nullptr, 0);
    EXPECT_TRUE(files.leftByADeadRun(nameOf(aliveMark)));

    // No run file of theirs: marks of the ended child's number (free) and of this run's number
    // (held), each with the parts changed one at a time.
    const QString machine = own.section(QLatin1Char('@'), 1);
    const QStringList parts = own.section(QLatin1Char('@'), 0, 0).split(QLatin1Char('.'));
    ASSERT_EQ(parts.size(), 6);
    const QString otherBoot = parts[2] == QStringLiteral("00000000") ? QStringLiteral("00000001") : QStringLiteral("00000000");
    struct Mark {
        const char* what;
        qint64 pid;
        QString start;
        QString boot;
        QString namespaces;  // what follows the random part
        QString machine;
        bool alive;
    };
    const QString spaces = QLatin1Char('.') + parts[4] + QLatin1Char('.') + parts[5];
    const QString laterStart = QString::number(parts[1].toLongLong() + 1);
    const Mark marks[] = {
        {"its number free, in this boot and both namespaces", ended, parts[1], parts[2], spaces, machine, false},
        {"its number held by a process that started later", ::getpid(), laterStart, parts[2], spaces, machine, false},
        {"its number held, the start the same (this run)", ::getpid(), parts[1], parts[2], spaces, machine, true},
        {"another boot", ended, parts[1], otherBoot, spaces, machine, true},
        {"another process namespace", ended, parts[1], parts[2], QLatin1Char('.') + parts[4] + QStringLiteral("1.") + parts[5], machine, true},
        {"another time namespace", ::getpid(), laterStart, parts[2], QLatin1Char('.') + parts[4] + QStringLiteral(".t1"), machine, true},
        {"its time namespace unknown (t0)", ended, parts[1], parts[2], QLatin1Char('.') + parts[4] + QStringLiteral(".t0"), machine, true},
        {"an earlier mark without its time namespace", ended, parts[1], parts[2], QLatin1Char('.') + parts[4], machine, true},
        {"an earlier mark without namespaces", ended, parts[1], parts[2], QString(), machine, true},
        {"another machine", ended, parts[1], parts[2], spaces, machine + QStringLiteral("%2D"), true},
    };
    for (const Mark& m : marks) {
        SCOPED_TRACE(m.what);
        const QString mark =
            QStringLiteral("%1.%2.%3.0badf00d%4@%5").arg(m.pid).arg(m.start, m.boot, m.namespaces, m.machine);
        EXPECT_EQ(runIsAlive(mark, RunLock::Unknown), m.alive) << mark.toStdString();
        EXPECT_EQ(files.leftByADeadRun(nameOf(mark)), !m.alive);
        // A lock known decides.
        EXPECT_TRUE(runIsAlive(mark, RunLock::Held));
        EXPECT_FALSE(runIsAlive(mark, RunLock::Free));
    }
    // An earlier version's mark, its number alone: never shown ended.
    EXPECT_TRUE(runIsAlive(QStringLiteral("%1@%2").arg(qint64(ended)).arg(machine), RunLock::Unknown));
    EXPECT_TRUE(runIsAlive(QString(), RunLock::Unknown));
    // Only a mark of this version's form (with a namespace) is one whose lock tells, whatever
    // machine's name it bears.
    EXPECT_TRUE(files.locksWhatItKeeps(nameOf(endedMark)));
    EXPECT_FALSE(files.locksWhatItKeeps(nameOf(QStringLiteral("%1.%2.%3.0badf00d@%4").arg(qint64(ended)).arg(parts[1], parts[2], machine))));
    EXPECT_TRUE(files.locksWhatItKeeps(nameOf(QStringLiteral("%1.%2.%3.0badf00d%4@%5x").arg(qint64(ended)).arg(parts[1], parts[2], spaces, machine))));
}

// The folders a run works in, in the user's private folder (the copies a journal is tried on, the
// copy a repair works on), are left to it whatever the run looking: one sharing the temporary
// folder from a process namespace and /proc of its own, under another boot id, without /proc, or
// in a time namespace of its own (every other run's start read shifted), on a place with locks
// (the run's own file locked) and one without (its mark alone, which such a run cannot place). Once
// the run is killed, a run of its own boot and namespaces removes them; a run set apart does so
// only where the lock on the run's own file tells it ended.
TEST_F(RunLeftovers, TheFoldersOfALiveRunAreLeftToItWhereverTheRunLookingIs) {
    const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp")));
    const QString own = privateRunFolder();
    ASSERT_FALSE(own.isEmpty());
    const auto runsFolders = [&] {
        QStringList found =
            QDir(own).entryList({QStringLiteral("pel-journal-trial-*"), QStringLiteral("pelrepair-*")}, QDir::Dirs);
        found.sort();
        return found;
    };
    struct Place {
        const char* what;
        bool locks;
    };
    QStringList unavailable;
    for (const Place& place : {Place{"a place with locks", true}, Place{"a place without locks", false}}) {
        SCOPED_TRACE(place.what);
        const auto withoutLocks = [&] {
            if (!place.locks && !test::seeAPlaceWithoutLocks(ENOLCK))
                _exit(9);
        };
        const auto sweep = [&] {
            withoutLocks();
            removeTrialFoldersOfDeadRuns();
            removeFoldersOfDeadRuns(folders);
            return QStringLiteral("swept");
        };
        QStringList itsFolders;
        {
            test::PausedRun run([&](const std::function<void()>& pause) {
                withoutLocks();
                const QTemporaryDir trial(trialFolderPattern());
                const QTemporaryDir work(privateRunFolder() + QStringLiteral("/pelrepair-") + runMark() +
                                         QStringLiteral("-XXXXXX"));
                test::writeFile(trial.filePath(QStringLiteral("Osmira.MDB")), "a trial at work");
                test::writeFile(work.filePath(QStringLiteral("Osmira.MDB")), "a repair at work");
                pause();
                return QStringLiteral("ended");
            });
            ASSERT_TRUE(run.stopped());
            itsFolders = runsFolders();
            ASSERT_EQ(itsFolders.size(), 2);
            for (const test::RunSetApart& apart : test::runsHereAndSetApart()) {
                SCOPED_TRACE(std::string("swept by a run with ") + apart.what);
                const std::optional<QString> said = test::saidByARunApart(apart.apart, QDir::tempPath(), sweep);
                ASSERT_TRUE(said);
                if (said->startsWith(QStringLiteral("no sandbox"))) {
                    unavailable << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(apart.what), *said);
                    continue;
                }
                EXPECT_EQ(*said, QStringLiteral("swept"));
                EXPECT_EQ(runsFolders(), itsFolders);
            }
        }
        // Killed: a run set apart removes them only by the run's own file.
        const std::optional<QString> apart = test::saidByARunApart(test::Apart::OwnProcessNamespace, QDir::tempPath(), sweep);
        ASSERT_TRUE(apart);
        if (!apart->startsWith(QStringLiteral("no sandbox")))
            EXPECT_EQ(runsFolders(), place.locks ? QStringList() : itsFolders);
        const std::optional<QString> here = test::saidInChild(sweep);
        ASSERT_EQ(here, QStringLiteral("swept"));
        EXPECT_EQ(runsFolders(), QStringList());
    }
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// The computer renamed (or given another name by the network) since a run marked what it keeps:
// where the place keeps locks, the lock decides whatever name the mark bears, so that what a killed
// run left goes (its trial and work folders and its own file in the private folder; beside a case,
// a file it locked from before its name, and files it was making under hidden names, a hidden
// ending's too), and what a live run keeps stays. Where the place keeps no locks, the name is all
// that places a run: what a run of another name left stays, never removed on a guess, while a run
// of the same name that sees it ended removes it.
TEST_F(RunLeftovers, WhereLocksTellARenamedComputerJudgesARunByItsLockNotItsName) {
    const LeftoverShape hiddenEndings{QRegularExpression::escape(QStringLiteral("Osmira.MDB-journal.ending.")), QString()};
    struct Case {
        const char* what;
        bool locks;
        bool killed;
        test::Apart judgedBy;
        bool removed;
    };
    const Case cases[] = {
        {"with locks, a live run, judged on the computer renamed", true, false, test::Apart::RenamedMachine, false},
        {"with locks, a killed run, judged on the computer renamed", true, true, test::Apart::RenamedMachine, true},
        {"without locks, a live run, judged on the computer renamed", false, false, test::Apart::RenamedMachine, false},
        {"without locks, a killed run, judged on the computer renamed", false, true, test::Apart::RenamedMachine, false},
        {"without locks, a killed run, judged under its own name", false, true, test::Apart::Unsandboxed, true},
    };
    int n = 0;
    QStringList unavailable;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp-%1").arg(++n)));
        const QString beside = dir.filePath(QStringLiteral("case-%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(beside));
        ASSERT_FALSE(privateRunFolder().isEmpty());
        const QString markFile = dir.filePath(QStringLiteral("mark-%1").arg(n));
        const auto withoutLocks = [&] {
            if (!c.locks && !test::seeAPlaceWithoutLocks(ENOLCK))
                _exit(9);
        };
        // What the run keeps: named by its mark, each of its own kind.
        const auto whatTheRunKeeps = [&] {
            const QString id = test::readFile(markFile).isEmpty() ? QStringLiteral("-")
                                                                   : QString::fromUtf8(test::readFile(markFile)).section(QLatin1Char('@'), 0, 0);
            QStringList found;
            for (const QString& folder : {privateRunFolder(), beside}) {
                for (const QString& name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
                    if (name.contains(id))
                        found << name;
                }
            }
            found.sort();
            return found;
        };
        std::optional<test::PausedRun> run;
        run.emplace([&](const std::function<void()>& pause) {
            withoutLocks();
            const QString mark = runMark();
            test::writeFile(markFile, mark.toUtf8());
            QTemporaryDir trial(trialFolderPattern());
            QTemporaryDir work(privateRunFolder() + QStringLiteral("/pelrepair-") + mark + QStringLiteral("-XXXXXX"));
            trial.setAutoRemove(false);
            work.setAutoRemove(false);
            test::writeFile(trial.filePath(QStringLiteral("Osmira.MDB")), "a trial's copy");
            test::writeFile(work.filePath(QStringLiteral("Osmira.MDB")), "a repair's copy");
            // Beside the case: a copy locked from before its name, and two files being made under
            // hidden names (a repair's copy, an ending), each locked as it is made.
            const int copy = makeLockedFile(beside + QStringLiteral("/Osmira.MDB.pelrepair-") + mark +
                                                QStringLiteral("-0123456789abcdef"),
                                            0600);
            for (const QString& hidden :
                 {QStringLiteral("/.Osmira.MDB.pelrepair-%1-1111111111111111.0123456789abcdef").arg(mark),
                  QStringLiteral("/.Osmira.MDB-journal.ending.%1.0123456789abcdef").arg(mark)}) {
                const int fd = ::open(QFile::encodeName(beside + hidden).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (fd < 0 || (c.locks && !takeWorkLock(fd)))
                    return QStringLiteral("not made");
            }
            if (copy < 0)
                return QStringLiteral("not made");
            pause();
            return QStringLiteral("ended");
        });
        ASSERT_TRUE(run->stopped()) << "the run never stopped";
        const QStringList kept = whatTheRunKeeps();
        // Its trial and work folders, its copy and two hidden files beside the case, and its own
        // file where the place keeps locks.
        ASSERT_EQ(kept.size(), c.locks ? 6 : 5) << kept.join(QLatin1Char(' ')).toStdString();
        if (c.killed)
            run.reset();
        const std::optional<QString> said = test::saidByARunApart(c.judgedBy, QDir::tempPath(), [&] {
            withoutLocks();
            removeTrialFoldersOfDeadRuns();
            removeFoldersOfDeadRuns(folders);
            removeLeftoversOfDeadRuns(beside, files, Leftover::File,
                                      [&](const QString& name) { return runLockAt(beside + QLatin1Char('/') + name); });
            removeFilesLeftUnnamed(beside, files);
            removeFilesLeftUnnamed(beside, hiddenEndings);
            return QStringLiteral("swept");
        });
        ASSERT_TRUE(said);
        if (said->startsWith(QStringLiteral("no sandbox"))) {
            unavailable << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(c.what), *said);
            continue;
        }
        EXPECT_EQ(*said, QStringLiteral("swept"));
        EXPECT_EQ(whatTheRunKeeps(), c.removed ? QStringList() : kept);
        if (run)
            EXPECT_EQ(run->ended(), QStringLiteral("ended"));
    }
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// A run killed as it names its own file (made and locked under a hidden name, not yet renamed)
// leaves it under that name: a later run's cleaning removes it, never one a run is making now (its
// lock held), nor a live run's own file.
TEST_F(RunLeftovers, ARunFileLeftUnnamedByAKilledRunGoes) {
    const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp")));
    const QString own = privateRunFolder();
    ASSERT_FALSE(own.isEmpty());
    const QString ownFile = own + QStringLiteral("/run-") + runMark().section(QLatin1Char('@'), 0, 0);
    ASSERT_TRUE(QFileInfo::exists(ownFile));
    const QString killed = own + QStringLiteral("/.run-4242.17.0badf00d.0000abcd-0123456789abcdef");
    const QString making = own + QStringLiteral("/.run-4243.17.0badf00d.0000abcd-fedcba9876543210");
    test::writeFile(killed, "");
    test::writeFile(making, "");
    const int held = ::open(QFile::encodeName(making).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_TRUE(takeWorkLock(held));
    removeFoldersOfDeadRuns(folders);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(making));
    EXPECT_TRUE(QFileInfo::exists(ownFile));
    ::close(held);
    removeFoldersOfDeadRuns(folders);
    EXPECT_FALSE(QFileInfo::exists(making));
    EXPECT_TRUE(QFileInfo::exists(ownFile));
}

// On a place that keeps no locks, a run's file, and one a run killed as it made it left under its
// hidden name, are judged by the run's mark: removed by a run that sees that run ended in its own
// boot and namespaces, kept by a run set apart, which cannot.
TEST_F(RunLeftovers, OnAPlaceWithoutLocksARunsFileGoesOnlyOnceItsRunIsShownEnded) {
    const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp")));
    const QString own = privateRunFolder();
    ASSERT_FALSE(own.isEmpty());
    const QString dead = test::deadRunMark().section(QLatin1Char('@'), 0, 0);
    const QString hidden = own + QStringLiteral("/.run-") + dead + QStringLiteral("-0123456789abcdef");
    const QString file = own + QStringLiteral("/run-") + dead;
    test::writeFile(hidden, "");
    test::writeFile(file, "");
    const auto sweep = [&] {
        if (!test::seeAPlaceWithoutLocks(ENOLCK))
            return QStringLiteral("no filter");
        removeFoldersOfDeadRuns(folders);
        return QStringLiteral("swept");
    };
    const std::optional<QString> apart = test::saidByARunApart(test::Apart::OwnProcessNamespace, QDir::tempPath(), sweep);
    ASSERT_TRUE(apart);
    if (!apart->startsWith(QStringLiteral("no sandbox"))) {
        EXPECT_EQ(*apart, QStringLiteral("swept"));
        EXPECT_TRUE(QFileInfo::exists(hidden));
        EXPECT_TRUE(QFileInfo::exists(file));
    }
    EXPECT_EQ(test::saidInChild(sweep), QStringLiteral("swept"));
    EXPECT_FALSE(QFileInfo::exists(hidden));
    EXPECT_FALSE(QFileInfo::exists(file));
}

// A run that ends normally removes its own file from its private folder as it goes; one killed
// leaves it, for the next run's cleaning.
TEST_F(RunLeftovers, ARunRemovesItsOwnFileAsItEnds) {
    const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp")));
    const QString own = privateRunFolder();
    ASSERT_FALSE(own.isEmpty());
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "ended normally");
        int told[2];
        ASSERT_EQ(::pipe(told), 0);
        const pid_t run = ::fork();
        if (run == 0) {
            const QByteArray file = QFile::encodeName(own + QStringLiteral("/run-") + runMark().section(QLatin1Char('@'), 0, 0));
            const bool made = QFileInfo::exists(QFile::decodeName(file));
            if (::write(told[1], file.constData(), size_t(file.size())) != file.size() || !made)
                _exit(1);
            if (killed)
                ::raise(SIGKILL);
            std::exit(0);
        }
        ::close(told[1]);
        char name[4096] = {};
        const ssize_t n = ::read(told[0], name, sizeof name - 1);
        ::close(told[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(run, &status, 0), run);
        ASSERT_GT(n, 0);
        const QString file = QFile::decodeName(QByteArray(name, int(n)));
        EXPECT_EQ(QFileInfo::exists(file), killed) << file.toStdString();
        QFile::remove(file);
    }
}

// A file made beside a case is locked from before it bears its name, made unnamed or (where the
// place makes no unnamed files) under a hidden name: at its naming nothing stands at the name, and
// what stands hidden is locked, left by a run cleaning the folder. Named, it is locked until its
// descriptor closes. What a maker killed before the naming left under a hidden name goes with the
// cleaning; one a maker holds stays.
TEST_F(RunLeftovers, AFileMadeLockedIsNeverSeenNamedAndFree) {
    const QString path = dir.filePath(QStringLiteral("Osmira.MDB.pelrepair-") + runMark() + QStringLiteral("-0123456789abcdef"));
    const auto hiddenBeside = [&] {
        return QDir(dir.path()).entryList({QStringLiteral(".Osmira.MDB.pelrepair-*")}, QDir::Files | QDir::Hidden);
    };
    const auto clearHook = qScopeGuard([] { setFileStepHook({}); });
    for (const bool unnamedFiles : {true, false}) {
        SCOPED_TRACE(unnamedFiles ? "a place with unnamed files" : "a place without them");
        QFile::remove(path);
        QStringList atNaming;
        setFileStepHook([&](FileStep step, const QString&) {
            if (step == FileStep::Create)
                return unnamedFiles ? 0 : EOPNOTSUPP;
            if ((step == FileStep::Link || step == FileStep::Rename) && atNaming.isEmpty()) {
                atNaming << (QFileInfo::exists(path) ? QStringLiteral("named already") : QString());
                const QStringList hidden = hiddenBeside();
                atNaming << QString::number(hidden.size());
                for (const QString& name : hidden) {
                    if (workLockHeldAt(dir.filePath(name)) != true)
                        atNaming << name + QStringLiteral(" free");
                }
                removeFilesLeftUnnamed(dir.path(), files);
                atNaming << QString::number(hiddenBeside().size());
            }
            return 0;
        });
        bool locked = false;
        const int fd = makeLockedFile(path, 0600, &locked, [](int made) { return ::write(made, "n", 1) == 1 ? 0 : EIO; });
        setFileStepHook({});
        ASSERT_GE(fd, 0) << errno;
        EXPECT_TRUE(locked);
        const QString hiddenMade = unnamedFiles ? QStringLiteral("0") : QStringLiteral("1");
        EXPECT_EQ(atNaming, (QStringList{QString(), hiddenMade, hiddenMade}));
        EXPECT_EQ(test::readFile(path), "n");
        EXPECT_EQ(hiddenBeside(), QStringList());
        EXPECT_EQ(workLockHeldAt(path), true);
        ::close(fd);
        EXPECT_EQ(workLockHeldAt(path), false);
    }
    // Left by a maker killed before the naming, and one being made now.
    const QString killed = dir.filePath(QStringLiteral(".Osmira.MDB.pelrepair-") + runMark() +
                                        QStringLiteral("-1111111111111111.0123456789abcdef"));
    const QString making = dir.filePath(QStringLiteral(".Osmira.MDB.pelrepair-") + runMark() +
                                        QStringLiteral("-2222222222222222.0123456789abcdef"));
    test::writeFile(killed, "");
    test::writeFile(making, "");
    const int held = ::open(QFile::encodeName(making).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_TRUE(takeWorkLock(held));
    removeFilesLeftUnnamed(dir.path(), files);
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_TRUE(QFileInfo::exists(making));
    ::close(held);
}

// A plain file another program holds a lease on (let go a moment after it is asked to) is waited
// for, never taken for one that cannot be opened.
TEST_F(RunLeftovers, AFileALeaseHoldsIsWaitedFor) {
    const QString path = dir.filePath(QStringLiteral("Osmira.MDB-journal"));
    test::writeFile(path, "a journal");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        ::close(ready[0]);
        static volatile sig_atomic_t asked = 0;
        ::signal(SIGIO, [](int) { asked = 1; });
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
        // A write lease: no one else may open the file until it is let go.
        if (fd < 0 || ::fcntl(fd, F_SETLEASE, F_WRLCK) != 0)
            _exit(1);
        if (::write(ready[1], "l", 1) != 1)
            _exit(1);
        while (!asked)
            ::usleep(1000);
        ::usleep(300 * 1000);
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
        _exit(0);
    }
    ::close(ready[1]);
    char leased = 0;
    ASSERT_EQ(::read(ready[0], &leased, 1), 1) << "no lease could be taken";
    ::close(ready[0]);
    const int fd = openPlainFileToRead(QFile::encodeName(path), false);
    const int why = errno;
    int status = 0;
    ::waitpid(holder, &status, 0);
    ASSERT_GE(fd, 0) << "errno " << why;
    char bytes[9] = {};
    EXPECT_EQ(::read(fd, bytes, sizeof bytes), 9);
    ::close(fd);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

}  // namespace

// One look at the temporary folder finds what dead runs left in it and in the user's private
// folder there, and only that: beside unrelated entries (a name that is no UTF-8, names that begin
// as a leftover's or a private folder's do and are not of their shape), a dead run's trial folder
// left in the temporary folder itself (as earlier versions left them) and its trial and work
// folders in the private folder go; this run's own stay, and the private folder found is the one
// the run goes on using.
TEST_F(RunLeftovers, OneLookAtTheTemporaryFolderRemovesWhatDeadRunsLeftAndNothingElse) {
    const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp")));
    const QString temporary = QDir::tempPath();
    const QString own = privateRunFolder();
    ASSERT_FALSE(own.isEmpty());
    const QString dead = test::deadRunMark();
    const auto folderAt = [](const QString& path) {
        test::writeFile(path + QStringLiteral("/Osmira.MDB"), "a copy");
        return path;
    };
    const QStringList gone = {
        folderAt(temporary + QStringLiteral("/pel-journal-trial-") + dead + QStringLiteral("-aB3dE6")),
        folderAt(own + QStringLiteral("/pel-journal-trial-") + dead + QStringLiteral("-aB3dE6")),
        folderAt(own + QStringLiteral("/pelrepair-") + dead + QStringLiteral("-aB3dE6")),
    };
    const QString notUtf8 = QFile::decodeName(QFile::encodeName(temporary) + "/\xff\xfe-other");
    test::writeFile(notUtf8, "another program's");
    const QStringList stay = {
        folderAt(temporary + QStringLiteral("/pel-journal-trial-unrelated")),
        // A work folder's shape, but outside a private folder: no run of the program put it there.
        folderAt(temporary + QStringLiteral("/pelrepair-") + dead + QStringLiteral("-aB3dE6")),
        folderAt(own + QStringLiteral("/pel-journal-trial-") + runMark() + QStringLiteral("-aB3dE6")),
        folderAt(own + QStringLiteral("/pelrepair-") + runMark() + QStringLiteral("-aB3dE6")),
        folderAt(temporary + QStringLiteral("/pelvaro-%1x").arg(qint64(::geteuid()))),
        notUtf8,
    };
    removeTrialFoldersOfDeadRuns({&folders});
    for (const QString& path : gone)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString& path : stay)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
    EXPECT_EQ(privateRunFolder(), own);
}
