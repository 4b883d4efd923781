#include "core/platform/db/journal/RunLeftovers.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace pel {

namespace {

QString machineInMark() {
    static const QString name = machineMarkOf(QSysInfo::machineHostName());
    return name;
}

bool runIsGone(qint64 pid) {
    if (pid <= 0 || pid == qint64(::getpid()))
        return false;
    return ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

struct Hooks {
    std::mutex mutex;
    std::function<int(FileStep, const QString&)> fileStep;
    std::function<void(const QString&)> removal;
};
Hooks& hooks() {
    static Hooks* h = new Hooks;  // a run's files may be removed as the program ends
    return *h;
}

bool ownedByTheUser(const struct stat& st) {
    return st.st_uid == ::geteuid();
}

bool sameEntry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// Deeper than this, a folder is no run's copies.
constexpr int kDeepest = 16;

void removeEntry(int folder, const char* name, const struct stat& listed, int depth);

// Removes what the open folder holds that the user owns, reaching each entry from the folder's
// descriptor. Closes the descriptor.
void removeContents(int folder, int depth) {
    DIR* dir = ::fdopendir(folder);
    if (!dir) {
        ::close(folder);
        return;
    }
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        if (name != "." && name != "..")
            names << name;
    }
    for (const QByteArray& name : std::as_const(names)) {
        struct stat st {};
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && ownedByTheUser(st))
            removeEntry(folder, name.constData(), st, depth + 1);
    }
    ::closedir(dir);
}

// Removes the entry as it was listed: a folder only when it is still that folder (opened without
// following a link, then compared), with what it holds; anything else as the name it is.
void removeEntry(int folder, const char* name, const struct stat& listed, int depth) {
    if (!S_ISDIR(listed.st_mode)) {
        ::unlinkat(folder, name, 0);
        return;
    }
    if (depth > kDeepest)
        return;
    const int inner = ::openat(folder, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (inner < 0)
        return;
    struct stat opened {};
    if (::fstat(inner, &opened) != 0 || !sameEntry(opened, listed) || !ownedByTheUser(opened)) {
        ::close(inner);
        return;
    }
    removeContents(inner, depth);
    ::unlinkat(folder, name, AT_REMOVEDIR);
}

}  // namespace

// Letters and digits as they are, every other byte of the name's UTF-8 as "%XX": the mark ends
// where they do, and no two names share one.
QString machineMarkOf(const QString& hostName) {
    QString mark;
    for (const char c : hostName.toUtf8()) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z'))
            mark += QLatin1Char(c);
        else
            mark += QStringLiteral("%%1").arg(uint(byte), 2, 16, QLatin1Char('0')).toUpper();
    }
    return mark;
}

QString runMark() {
    return QStringLiteral("%1@%2").arg(qint64(::getpid())).arg(machineInMark());
}

bool leftByADeadRun(const QString& name, const QString& marker) {
    const QRegularExpression marked(QRegularExpression::escape(marker) + QStringLiteral("([0-9]+)@([A-Za-z0-9%]*)"));
    const QRegularExpressionMatch match = marked.match(name);
    return match.hasMatch() && match.captured(2) == machineInMark() && runIsGone(match.captured(1).toLongLong());
}

void removeLeftoversOfDeadRuns(const QString& folder, const QString& marker) {
    if (folder.isEmpty())
        return;
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    QStringList found;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name.contains(marker) && leftByADeadRun(name, marker))
            found << name;
    }
    for (const QString& name : std::as_const(found)) {
        const QByteArray native = QFile::encodeName(name);
        struct stat listed {};
        if (::fstatat(dirFd, native.constData(), &listed, AT_SYMLINK_NOFOLLOW) != 0 || !ownedByTheUser(listed))
            continue;
        std::function<void(const QString&)> hook;
        {
            std::lock_guard lock(hooks().mutex);
            hook = hooks().removal;
        }
        if (hook)
            hook(folder + QLatin1Char('/') + name);
        removeEntry(dirFd, native.constData(), listed, 0);
    }
    ::closedir(dir);
}

namespace {
QString privateRunFolderPath() {
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty() || QDir::isRelativePath(temporary))
        return QString();
    return temporary + QStringLiteral("/pelvaro-%1").arg(qint64(::geteuid()));
}
}  // namespace

QString privateRunFolderTaken() {
    const QString path = privateRunFolderPath();
    struct stat st {};
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QString();
    return S_ISDIR(st.st_mode) && ownedByTheUser(st) ? QString() : path;
}

QString privateRunFolder() {
    const QString path = privateRunFolderPath();
    if (path.isEmpty())
        return QString();
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return QString();
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QString();
    struct stat st {};
    bool usable = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && ownedByTheUser(st);
    // The user's own folder that others could reach is made private again, as a runtime folder is.
    if (usable && (st.st_mode & 077) != 0)
        usable = ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return usable ? path : QString();
}

QString unguessableName() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->generate64(), 16, 16, QLatin1Char('0'));
}

void setFileStepHook(std::function<int(FileStep, const QString&)> hook) {
    std::lock_guard lock(hooks().mutex);
    hooks().fileStep = std::move(hook);
}

int fileStep(FileStep step, const QString& path) {
    std::function<int(FileStep, const QString&)> hook;
    {
        std::lock_guard lock(hooks().mutex);
        hook = hooks().fileStep;
    }
    return hook ? hook(step, path) : 0;
}

void setLeftoverRemovalHook(std::function<void(const QString&)> hook) {
    std::lock_guard lock(hooks().mutex);
    hooks().removal = std::move(hook);
}

}  // namespace pel
