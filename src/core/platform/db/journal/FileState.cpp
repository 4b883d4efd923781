#include "core/platform/db/journal/FileState.h"

#include <QFile>

#include <cerrno>
#include <mutex>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace pel {

namespace {

FileState stateOf(const struct stat& st) {
    return FileState{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1'000'000'000 + qint64(st.st_mtim.tv_nsec)};
}

std::optional<WhichFile> identityBy(int fd, const char* path) {
    struct statx st {};
    const int flags = AT_SYMLINK_NOFOLLOW | (*path ? 0 : AT_EMPTY_PATH);
    if (::statx(fd, path, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0)
        return std::nullopt;
    WhichFile identity;
    identity.device = quint64(makedev(st.stx_dev_major, st.stx_dev_minor));
    identity.inode = st.stx_ino;
    if (st.stx_mask & STATX_BTIME)
        identity.born = std::pair<qint64, quint32>(st.stx_btime.tv_sec, st.stx_btime.tv_nsec);
    identity.plain = S_ISREG(st.stx_mode);
    identity.size = qint64(st.stx_size);
    return identity;
}

}  // namespace

std::optional<WhichFile> whichFileAt(const QByteArray& path) {
    return path.isEmpty() ? std::nullopt : identityBy(AT_FDCWD, path.constData());
}

std::optional<WhichFile> whichFileOf(int descriptor) {
    return descriptor < 0 ? std::nullopt : identityBy(descriptor, "");
}

std::optional<FileState> fileStateOf(const QString& path) {
    return fileStateOf(QFile::encodeName(path).constData());
}

std::optional<FileState> fileStateOf(const char* encodedPath) {
    struct stat st {};
    if (::stat(encodedPath, &st) != 0)
        return std::nullopt;
    return stateOf(st);
}

std::optional<FileState> fileStateOf(int descriptor) {
    struct stat st {};
    if (descriptor < 0 || ::fstat(descriptor, &st) != 0)
        return std::nullopt;
    return stateOf(st);
}

int openPlainFileToRead(const QByteArray& path, bool followLinks) {
    return openPlainFile(path, O_RDONLY, followLinks);
}

namespace {

std::mutex g_leaseWaitMutex;
LeaseWaitNotice g_leaseWaitNotice;

void tellLeaseWait(const char* path, bool waiting) {
    LeaseWaitNotice notice;
    {
        std::lock_guard lock(g_leaseWaitMutex);
        notice = g_leaseWaitNotice;
    }
    if (notice)
        notice(QFile::decodeName(path), waiting);
}

}  // namespace

void setLeaseWaitNotice(LeaseWaitNotice notice) {
    std::lock_guard lock(g_leaseWaitMutex);
    g_leaseWaitNotice = std::move(notice);
}

int openWaitingOutALease(const char* path, const std::function<int()>& open) {
    // A lease another program holds on a plain file (a file server's, let go a moment after it is
    // asked) makes the open that never waits fail at once, though the lease's holder has been asked
    // to let go: the file is waited for as an opening that may wait waits, up to the time the
    // system gives a holder before it breaks the lease.
    static const qint64 leaseBreakMs = [] {
        QFile limit(QStringLiteral("/proc/sys/fs/lease-break-time"));
        bool read = false;
        const qint64 seconds = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toLongLong(&read) : 0;
        return (read && seconds > 0 ? seconds : 45) * 1000 + 1000;
    }();
    int fd = -1;
    bool told = false;
    for (qint64 waited = 0;; waited += 20) {
        fd = open();
        if (fd >= 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || waited >= leaseBreakMs)
            break;
        if (!told) {
            told = true;
            tellLeaseWait(path, true);
        }
        ::usleep(20 * 1000);
    }
    if (told) {
        const int saved = errno;
        tellLeaseWait(path, false);
        errno = saved;
    }
    return fd;
}

int openPlainFile(const QByteArray& path, int flags, bool followLinks) {
    const int fd = openWaitingOutALease(path.constData(), [&] {
        return ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
    });
    if (fd < 0)
        return -1;
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!plain) {
        ::close(fd);
        errno = ENXIO;
        return -1;
    }
    // Reads and writes of a plain file never wait anyway; what uses it expects the usual answers.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace pel
