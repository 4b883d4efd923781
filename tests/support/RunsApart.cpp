/*
 * Runs work in forked processes whose surroundings differ from the test's own, and brings back
 * what the work says through pipes. A run apart first changes its namespaces, clock, mounts or
 * machine name, then forks again so that the work starts inside them. PausedRun instead holds a
 * process at a chosen point until the test lets it go on. Reading to the end of a pipe relies on
 * each side closing the ends it does not use.
 */
#include "support/RunsApart.h"

#include "core/platform/db/journal/JournalTestHooks.h"
#include "support/BoundedChild.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace pel::test {

// Reads until the writers have closed the pipe. The 60 seconds bound each wait for more, not the
// whole read; on a timeout or error, what came so far is returned.
QByteArray readToTheEnd(int fd) {
    QByteArray said;
    for (;;) {
        pollfd readable{fd, POLLIN, 0};
        if (::poll(&readable, 1, 60'000) <= 0)
            break;
        char piece[4096];
        const ssize_t n = ::read(fd, piece, sizeof piece);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        said.append(piece, n);
    }
    return said;
}

// One write may take just part of the bytes, so it goes on from where the last stopped. A failure
// ends it without notice to the caller.
void writeAll(int fd, const QByteArray& bytes) {
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

const std::vector<RunSetApart>& runsSetApart() {
    static const std::vector<RunSetApart> runs = {
        {"a process namespace and /proc of its own", Apart::OwnProcessNamespace},
        {"another boot id and boot-time clock", Apart::AnotherBoot},
        {"no /proc", Apart::WithoutProc},
        {"a time namespace of its own", Apart::OwnTimeNamespace},
        {"the computer renamed since", Apart::RenamedMachine},
    };
    return runs;
}

std::vector<RunSetApart> runsHereAndSetApart() {
    std::vector<RunSetApart> runs{{"its own boot and namespaces", Apart::Unsandboxed}};
    runs.insert(runs.end(), runsSetApart().begin(), runsSetApart().end());
    return runs;
}

// A failed entering ends the child before it writes, so the caller gets an empty string. The
// children leave by _exit, which skips the exit handlers and buffered output copied from the
// parent.
QString saidByAForkedProcess(const std::function<QString()>& work, const std::function<bool()>& entering) {
    int ends[2];
    if (::pipe(ends) != 0)
        return QStringLiteral("no pipe");
    const pid_t first = ::fork();
    if (first == 0) {
        ::close(ends[0]);
        if (entering && !entering())
            _exit(1);
        writeAll(ends[1], work().toUtf8());
        _exit(0);
    }
    ::close(ends[1]);
    // Read before waiting: a child with more to say than the pipe holds would block, and the wait
    // would never end.
    const QByteArray said = readToTheEnd(ends[0]);
    ::waitpid(first, nullptr, 0);
    return QString::fromUtf8(said);
}

QByteArray renamedMachine() {
    // Zero-filled and read one byte short, so the name is terminated even when cut.
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    return QByteArray(name) + "-renamed";
}

std::optional<QString> saidByARunApart(Apart apart, const QString& temporary, const std::function<QString()>& work) {
    return saidInChild([&]() -> QString {
        QDir().mkpath(temporary);
        qputenv("TMPDIR", QFile::encodeName(temporary));
        if (apart == Apart::RenamedMachine) {
            setMachineName(renamedMachine());
            return saidByAForkedProcess(work);
        }
        // A mount namespace is always taken, since the mount changes below must not reach the rest
        // of the system.
        int namespaces = CLONE_NEWNS;
        if (apart == Apart::OwnProcessNamespace)
            namespaces |= CLONE_NEWPID;
        if (apart == Apart::AnotherBoot || apart == Apart::OwnTimeNamespace)
            namespaces |= CLONE_NEWTIME;
        // Unshare puts only later children into new process and time namespaces, hence the fork at
        // the end. Mounts are made private because shared ones would pass changes back.
        if (::unshare(namespaces) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return QStringLiteral("no sandbox: %1").arg(errno);
        if (apart == Apart::AnotherBoot || apart == Apart::OwnTimeNamespace) {
            // A clock of processes' starts a day ahead.
            QFile offsets(QStringLiteral("/proc/self/timens_offsets"));
            // The offset must be set before the first process enters the time namespace. QFile
            // buffers, so a refusal by the kernel may show only at the flush.
            if (!offsets.open(QIODevice::WriteOnly) || offsets.write("boottime 86400 0\n") <= 0 || !offsets.flush())
                return QStringLiteral("no sandbox: a clock of its own (%1)").arg(errno);
        }
        if (apart == Apart::AnotherBoot) {
            // Another boot's id.
            const QString bootId = temporary + QStringLiteral("/boot_id");
            writeFile(bootId, "0badb007-0000-4000-8000-000000000000\n");
            if (::mount(QFile::encodeName(bootId).constData(), "/proc/sys/kernel/random/boot_id", nullptr, MS_BIND,
                        nullptr) != 0)
                return QStringLiteral("no sandbox: another boot (%1)").arg(errno);
        }
        // A lazy detach works even while /proc is in use.
        if (apart == Apart::WithoutProc && ::umount2("/proc", MNT_DETACH) != 0)
            return QStringLiteral("no sandbox: /proc stays (%1)").arg(errno);
        // The run: the first process of the namespaces taken, with a /proc of its own namespace.
        return saidByAForkedProcess(work, [&] {
            // A proc mount shows the process namespace of whoever mounts it, so the child must do
            // this, not its parent.
            return apart != Apart::OwnProcessNamespace || ::mount("proc", "/proc", "proc", 0, nullptr) == 0;
        });
    });
}

// Three pipes carry the signals: "paused" tells that the work stopped, "release" lets it go on,
// "result" brings its text. The constructor returns once the work has paused or ended, or after 60
// seconds.
PausedRun::PausedRun(const std::function<QString(const std::function<void()>& pause)>& work) {
    int paused[2];
    int release[2];
    int result[2];
    if (::pipe(paused) != 0 || ::pipe(release) != 0 || ::pipe(result) != 0)
        return;
    m_run = ::fork();
    if (m_run == 0) {
        ::close(paused[0]);
        ::close(release[1]);
        ::close(result[0]);
        bool stopped = false;
        const QString said = work([&] {
            // Only the first call of pause stops the work; later ones return at once.
            if (std::exchange(stopped, true))
                return;
            writeAll(paused[1], "p");
            char go = 0;
            while (::read(release[0], &go, 1) < 0 && errno == EINTR) {
            }
        });
        writeAll(result[1], said.toUtf8());
        _exit(0);
    }
    ::close(paused[1]);
    ::close(release[0]);
    ::close(result[1]);
    m_release = release[1];
    m_result = result[0];
    pollfd readable{paused[0], POLLIN, 0};
    char stopped = 0;
    // Work that ends without pausing closes the pipe: poll wakes, read gives 0, and m_stopped
    // stays false.
    m_stopped = ::poll(&readable, 1, 60'000) > 0 && ::read(paused[0], &stopped, 1) == 1;
    ::close(paused[0]);
}

PausedRun::~PausedRun() {
    // ended() leaves -1 here, so a finished run is neither killed nor waited for again; kill with
    // -1 would signal every process it may reach.
    if (m_run > 0) {
        ::kill(m_run, SIGKILL);
        ::waitpid(m_run, nullptr, 0);
    }
    ::close(m_release);
    ::close(m_result);
}

QString PausedRun::ended() {
    // One that never stopped (its work ended before the pause) has nothing to be let go of, and no
    // longer reads.
    if (m_stopped)
        writeAll(m_release, "g");
    // Must follow the release, as a paused process says nothing until let go.
    const QString said = QString::fromUtf8(readToTheEnd(m_result));
    ::waitpid(std::exchange(m_run, -1), nullptr, 0);
    return said;
}

}  // namespace pel::test
