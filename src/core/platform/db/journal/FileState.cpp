#include "core/platform/db/journal/FileState.h"

#include <QFile>

#include <sys/stat.h>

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

}  // namespace pel
