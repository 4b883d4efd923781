#include "core/platform/db/journal/RunLeftovers.h"

#include "core/platform/db/journal/JournalTestHooks.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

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

// The machine's name as the system gives it, byte for byte.
QByteArray hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QByteArray();
    return QByteArray(name);
}

QString machineInMark() {
    static const QString name = machineMarkOf(hostName());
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

// Removes the plain file as it was listed, when the name is still that file.
void removeFile(int folder, const char* name, const struct stat& listed) {
    struct stat now {};
    if (::fstatat(folder, name, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameEntry(now, listed))
        ::unlinkat(folder, name, 0);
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

// Letters and digits as they are, every other byte of the name as "%XX": the mark ends where they
// do, and no two names share one.
QString machineMarkOf(const QByteArray& hostName) {
    QString mark;
    for (const char c : hostName) {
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

LeftoverShape::LeftoverShape(const QString& beforeMark, const QString& afterMark)
    : m_name(QRegularExpression::anchoredPattern(beforeMark + QStringLiteral("(?<pid>[0-9]{1,10})@(?<machine>[A-Za-z0-9%]*)") + afterMark)) {}

bool LeftoverShape::leftByADeadRun(const QString& name) const {
    const QRegularExpressionMatch match = m_name.match(name);
    return match.hasMatch() && match.captured(u"machine") == machineInMark() &&
           runIsGone(match.captured(u"pid").toLongLong());
}

namespace {

// Whether no other account can rename what the user has in the folder: the user's own that no one
// else may write, or one whose sticky bit keeps each account's names its own.
bool namesStayTheUsers(int folder) {
    struct stat st {};
    if (::fstat(folder, &st) != 0)
        return false;
    return (st.st_mode & S_ISVTX) || (ownedByTheUser(st) && (st.st_mode & 022) == 0);
}

}  // namespace

void removeLeftoversOfDeadRuns(const QString& folder, const LeftoverShape& shape, Leftover kind) {
    if (folder.isEmpty())
        return;
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    if (kind == Leftover::Folder && !namesStayTheUsers(dirFd)) {
        ::close(dirFd);
        return;
    }
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return;
    }
    QList<QByteArray> found;
    while (const dirent* entry = ::readdir(dir)) {
        if (shape.leftByADeadRun(QFile::decodeName(entry->d_name)))
            found << QByteArray(entry->d_name);
    }
    for (const QByteArray& native : std::as_const(found)) {
        struct stat listed {};
        if (::fstatat(dirFd, native.constData(), &listed, AT_SYMLINK_NOFOLLOW) != 0 || !ownedByTheUser(listed))
            continue;
        if (kind == Leftover::File ? !S_ISREG(listed.st_mode) : !S_ISDIR(listed.st_mode))
            continue;
        std::function<void(const QString&)> hook;
        {
            std::lock_guard lock(hooks().mutex);
            hook = hooks().removal;
        }
        if (hook)
            hook(folder + QLatin1Char('/') + QFile::decodeName(native));
        if (kind == Leftover::File)
            removeFile(dirFd, native.constData(), listed);
        else
            removeEntry(dirFd, native.constData(), listed, 0);
    }
    ::closedir(dir);
}

namespace {

bool isPrivateFolder(const struct stat& st) {
    return S_ISDIR(st.st_mode) && ownedByTheUser(st) && (st.st_mode & 07777) == 0700;
}

// The folder at the path, when it is a private folder of the user's (not reached through a link).
bool privateFolderAt(int in, const char* name) {
    struct stat st {};
    return ::fstatat(in, name, &st, AT_SYMLINK_NOFOLLOW) == 0 && isPrivateFolder(st);
}

// Makes the folder anew (never where a name stands), 0700 whatever the user's mask; false when it
// cannot be made so.
bool makePrivateFolder(const QByteArray& path) {
    if (::mkdir(path.constData(), 0700) != 0)
        return false;
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    const bool made = ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && ownedByTheUser(st) && ::fchmod(fd, 0700) == 0;
    ::close(fd);
    return made;
}

// The runtime folder the desktop gives the user, when it is one: a folder of the user's, 0700.
QString runtimeFolder() {
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (runtime.isEmpty() || QDir::isRelativePath(runtime) || !privateFolderAt(AT_FDCWD, QFile::encodeName(runtime).constData()))
        return QString();
    return runtime;
}

QString temporaryFolder() {
    const QString temporary = QDir::tempPath();
    return temporary.isEmpty() || QDir::isRelativePath(temporary) ? QString() : temporary;
}

// The user's own in the runtime folder; made when missing.
QString runtimePrivateFolder(const QString& runtime) {
    const QString path = runtime + QStringLiteral("/pelvaro");
    const QByteArray native = QFile::encodeName(path);
    if (privateFolderAt(AT_FDCWD, native.constData()) || makePrivateFolder(native))
        return path;
    return QString();
}

// The names in the temporary folder of the user's own private folders ("pelvaro-<uid>", as
// earlier versions named it, or "pelvaro-<uid>-…"), found by owner and mode, by name.
QStringList temporaryPrivateFolders(const QString& temporary) {
    const QString stem = QStringLiteral("pelvaro-%1").arg(qint64(::geteuid()));
    const int dirFd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return {};
    DIR* dir = ::fdopendir(dirFd);
    if (!dir) {
        ::close(dirFd);
        return {};
    }
    QStringList found;
    while (const dirent* entry = ::readdir(dir)) {
        const QString name = QFile::decodeName(entry->d_name);
        if ((name == stem || name.startsWith(stem + QLatin1Char('-'))) && privateFolderAt(dirFd, entry->d_name))
            found << temporary + QLatin1Char('/') + name;
    }
    ::closedir(dir);
    found.sort();
    return found;
}

// The folder last found, for the places it was found by, checked again at each use.
struct Found {
    std::mutex mutex;
    QString runtime;
    QString temporary;
    QString folder;
};
Found& found() {
    static Found* f = new Found;
    return *f;
}

}  // namespace

QString privateRunFolder() {
    const QString runtime = runtimeFolder();
    const QString temporary = temporaryFolder();
    Found& last = found();
    std::lock_guard lock(last.mutex);
    if (!last.folder.isEmpty() && last.runtime == runtime && last.temporary == temporary &&
        privateFolderAt(AT_FDCWD, QFile::encodeName(last.folder).constData()))
        return last.folder;
    QString folder;
    if (!runtime.isEmpty())
        folder = runtimePrivateFolder(runtime);
    if (folder.isEmpty() && !temporary.isEmpty()) {
        folder = temporaryPrivateFolders(temporary).value(0);
        // Made anew under a name nobody can guess: a name taken meanwhile is passed over.
        for (int tries = 0; folder.isEmpty() && tries < 8; ++tries) {
            const QString path = temporary + QStringLiteral("/pelvaro-%1-").arg(qint64(::geteuid())) + unguessableName();
            if (makePrivateFolder(QFile::encodeName(path)))
                folder = path;
            else if (errno != EEXIST)
                break;
        }
    }
    last.runtime = runtime;
    last.temporary = temporary;
    last.folder = folder;
    return folder;
}

QStringList privateRunFolders() {
    QStringList folders;
    if (const QString runtime = runtimeFolder(); !runtime.isEmpty()) {
        const QString own = runtime + QStringLiteral("/pelvaro");
        if (privateFolderAt(AT_FDCWD, QFile::encodeName(own).constData()))
            folders << own;
    }
    if (const QString temporary = temporaryFolder(); !temporary.isEmpty())
        folders << temporaryPrivateFolders(temporary);
    return folders;
}

void removeFoldersOfDeadRuns(const LeftoverShape& shape) {
    for (const QString& folder : privateRunFolders())
        removeLeftoversOfDeadRuns(folder, shape, Leftover::Folder);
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
