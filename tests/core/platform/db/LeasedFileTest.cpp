#include "core/platform/db/Database.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "support/BoundedChild.h"
#include "support/HalfWrittenRows.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

// Another process (a file server's client, a sync tool) holding a read lease on the file: told
// when someone opens it to write (the lease broken), it lets the lease go a moment later.
class ReadLease {
public:
    explicit ReadLease(const QString& path) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_broken) != 0)
            return;
        m_holder = ::fork();
        if (m_holder == 0) {
            ::close(ready[0]);
            ::close(m_broken[0]);
            sigset_t io;
            sigemptyset(&io);
            sigaddset(&io, SIGIO);
            sigprocmask(SIG_BLOCK, &io, nullptr);
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            char answer = fd >= 0 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1 || answer != 'y')
                _exit(1);
            int signal = 0;
            sigwait(&io, &signal);
            const char broken = 'b';
            if (::write(m_broken[1], &broken, 1) != 1)
                _exit(2);
            ::usleep(300 * 1000);
            ::fcntl(fd, F_SETLEASE, F_UNLCK);
            ::close(fd);
            _exit(0);
        }
        ::close(ready[1]);
        ::close(m_broken[1]);
        char answer = 0;
        m_held = m_holder > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
        ::close(ready[0]);
    }
    ~ReadLease() {
        if (m_holder > 0) {
            ::kill(m_holder, SIGKILL);
            ::waitpid(m_holder, nullptr, 0);
        }
        ::close(m_broken[0]);
    }
    ReadLease(const ReadLease&) = delete;
    ReadLease& operator=(const ReadLease&) = delete;
    bool held() const { return m_held; }
    // Whether the lease was asked to break (blocks until the holder says so or ends).
    bool broken() {
        char c = 0;
        return ::read(m_broken[0], &c, 1) == 1 && c == 'b';
    }

private:
    pid_t m_holder = -1;
    int m_broken[2] = {-1, -1};
    bool m_held = false;
};

// Runs the opening as a run that sees /proc, or as one in a sandbox without it (a mount namespace
// of its own with /proc unmounted), and gives what it says.
std::optional<QString> openedAsARun(bool withProc, const std::function<QString()>& opening) {
    if (withProc)
        return opening();
    return test::saidInChild([&]() -> QString {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0)
            return QStringLiteral("no sandbox: %1").arg(errno);
        if (QFile::exists(QStringLiteral("/proc/self")))
            return QStringLiteral("/proc still stands");
        return opening();
    });
}

struct Sight {
    const char* what;
    bool withProc;
};
const Sight kSights[] = {{"a run that sees /proc", true}, {"a run without /proc", false}};

// A lease on the case file is waited for as SQLite's own opening waits, until it is let go: the file
// is opened to be written, and written, never taken for one in a read-only place; by a run without
// /proc as by one with it. The wait is told as it begins and as it ends, naming the file, so that the
// program can show it; an opening that finds no lease tells nothing.
TEST(LeasedFile, ALeaseOnTheCaseFileIsWaitedForAndTheFileWritten) {
    for (const Sight& sight : kSights) {
        SCOPED_TRACE(sight.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
        test::makeRows(file);
        const QString canonical = QFileInfo(file).canonicalFilePath();
        // The rows written, then what was told in order: "+" as a wait began, "-" as it ended, each
        // with the file it named.
        const auto written = [&](const QString& name) -> QString {
            QStringList told;
            setLeaseWaitNotice([&](const QString& waitedFor, bool waiting) {
                told << (waiting ? QStringLiteral("+") : QStringLiteral("-")) +
                            (QFileInfo(waitedFor).canonicalFilePath() == canonical ? QStringLiteral("case") : waitedFor);
            });
            const auto unset = qScopeGuard([] { setLeaseWaitNotice({}); });
            try {
                DatabasePtr db = Database::open(file);
                const int changed =
                    db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = ? WHERE F_CODE = 1"), {name});
                db->close();
                return (QStringList{QString::number(changed)} + told).join(QLatin1Char(' '));
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
        };
        const std::optional<QString> unleased =
            openedAsARun(sight.withProc, [&] { return written(QStringLiteral("free")); });
        ASSERT_TRUE(unleased);
        EXPECT_EQ(*unleased, QStringLiteral("1"));
        ReadLease lease(file);
        if (!lease.held())
            GTEST_SKIP() << "no lease can be taken here";
        const std::optional<QString> said =
            openedAsARun(sight.withProc, [&] { return written(QStringLiteral("leased")); });
        ASSERT_TRUE(said);
        EXPECT_EQ(*said, QStringLiteral("1 +case -case"));
        EXPECT_TRUE(lease.broken());
        DatabasePtr db = Database::open(file, Database::Access::ReadOnly);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_NAME FROM T_RUIJI WHERE F_CODE = 1")).toString(),
                  QStringLiteral("leased"));
    }
}

// A lease on a hot journal is waited for as well: the journal, the file's own, is played back and
// nothing is said of it; by a run without /proc as by one with it.
TEST(LeasedFile, ALeaseOnAHotJournalIsWaitedForAndTheJournalPlayed) {
    for (const Sight& sight : kSights) {
        SCOPED_TRACE(sight.what);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
        const QByteArray whole = test::makeRows(file);
        ASSERT_FALSE(test::killedAfterTheFileWasWritten(file).isEmpty());
        const QString journal = file + QStringLiteral("-journal");
        takeSetAsideJournals();
        ReadLease lease(journal);
        if (!lease.held())
            GTEST_SKIP() << "no lease can be taken here";
        const std::optional<QString> said = openedAsARun(sight.withProc, [&]() -> QString {
            try {
                Database::open(file)->close();
                return QStringLiteral("set aside: %1").arg(takeSetAsideJournals().size());
            } catch (const std::exception& e) {
                return QString::fromUtf8(e.what());
            }
        });
        ASSERT_TRUE(said);
        EXPECT_EQ(*said, QStringLiteral("set aside: 0"));
        EXPECT_TRUE(lease.broken());
        EXPECT_EQ(test::readFile(file), whole);
        EXPECT_FALSE(QFile::exists(journal));
    }
}

}  // namespace
