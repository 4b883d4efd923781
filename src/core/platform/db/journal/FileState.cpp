#include "core/platform/db/journal/FileState.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pel {

namespace {

FileState stateOf(const struct stat& st) {
    return FileState{quint64(st.st_dev), quint64(st.st_ino), qint64(st.st_size),
                     qint64(st.st_mtim.tv_sec) * 1'000'000'000 + qint64(st.st_mtim.tv_nsec)};
}

}  // namespace

std::optional<FileState> fileStateOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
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

int openPlainFile(const QByteArray& path, int flags, bool followLinks) {
    const int fd = ::open(path.constData(), flags | O_NONBLOCK | O_CLOEXEC | (followLinks ? 0 : O_NOFOLLOW));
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
