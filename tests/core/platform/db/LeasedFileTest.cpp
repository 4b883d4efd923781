#include "core/platform/db/Database.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "support/HalfWrittenRows.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <csignal>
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

// A lease on the case file is waited for as SQLite's own opening waits, until it is let go: the file
// is opened to be written, and written, never taken for one in a read-only place.
TEST(LeasedFile, ALeaseOnTheCaseFileIsWaitedForAndTheFileWritten) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
    test::makeRows(file);
    ReadLease lease(file);
    if (!lease.held())
        GTEST_SKIP() << "no lease can be taken here";
    DatabasePtr db = Database::open(file);
    EXPECT_EQ(db->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'leased' WHERE F_CODE = 1")), 1);
    db->close();
    EXPECT_TRUE(lease.broken());
    db = Database::open(file, Database::Access::ReadOnly);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_NAME FROM T_RUIJI WHERE F_CODE = 1")).toString(),
              QStringLiteral("leased"));
}

// A lease on a hot journal is waited for as well: the journal, the file's own, is played back and
// nothing is said of it.
TEST(LeasedFile, ALeaseOnAHotJournalIsWaitedForAndTheJournalPlayed) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Osmira.MDB"));
    const QByteArray whole = test::makeRows(file);
    ASSERT_FALSE(test::killedAfterTheFileWasWritten(file).isEmpty());
    const QString journal = file + QStringLiteral("-journal");
    takeSetAsideJournals();
    ReadLease lease(journal);
    if (!lease.held())
        GTEST_SKIP() << "no lease can be taken here";
    DatabasePtr db = Database::open(file);
    db->close();
    EXPECT_TRUE(lease.broken());
    EXPECT_EQ(test::readFile(file), whole);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(takeSetAsideJournals().empty());
}

}  // namespace
