#include "core/platform/db/journal/RunLeftovers.h"

#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalTestHooks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

namespace pel {

namespace {

// The machine's name as the system gives it, byte for byte.
QByteArray hostName() {
    char name[256] = {};
    if (::gethostname(name, sizeof name - 1) != 0)
        return QByteArray();
    return QByteArray(name);
}

// The machine's name as marks hold it: the system's, read once, unless a test gave another
// (setMachineName, JournalTestHooks.h).
struct MachineName {
    std::mutex mutex;
    std::optional<QString> given;
};
MachineName& machineName() {
    static MachineName* m = new MachineName;
    return *m;
}
QString machineInMark() {
    static const QString system = machineMarkOf(hostName());
    MachineName& name = machineName();
    std::lock_guard lock(name.mutex);
    return name.given.value_or(system);
}

// When the process ("self", or its number) started, in clock ticks after the machine's boot (the
// 22nd field of its stat, read after the command's name, which may hold anything); none when there
// is no such process here.
std::optional<quint64> startOf(const QString& process) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(process));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    if (nameEnd < 0)
        return std::nullopt;
    // After the name: the state (field 3) ... the start (field 22).
    const QList<QByteArray> fields = line.mid(nameEnd + 2).split(' ');
    bool read = false;
    const quint64 start = fields.value(22 - 3).toULongLong(&read);
    return read ? std::optional<quint64>(start) : std::nullopt;
}

// The machine's boot, as the first eight hexadecimal digits of the id the kernel draws at each boot:
// read once by each process (one forked from a run may see another boot, as a sandbox shows it).
QString bootMark() {
    static std::mutex mutex;
    static pid_t readBy = 0;
    static QString boot;
    std::lock_guard lock(mutex);
    if (readBy != ::getpid()) {
        QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
        const QString id = file.open(QIODevice::ReadOnly)
                               ? QString::fromLatin1(file.readAll()).remove(QLatin1Char('-')).trimmed()
                               : QString();
        boot = id.size() >= 8 ? id.left(8).toLower() : QStringLiteral("00000000");
        readBy = ::getpid();
    }
    return boot;
}

// The process namespace the process runs in, as the number /proc gives it (the same in every
// process of the namespace, whatever /proc is mounted); empty where /proc does not show it.
// (The namespace's number is the inode of its /proc entry, as "pid:[<number>]" reads there.)
quint64 processNamespace() {
    struct stat st {};
    return ::stat("/proc/self/ns/pid", &st) == 0 ? quint64(st.st_ino) : 0;
}
QString pidNamespaceMark() {
    const quint64 space = processNamespace();
    return space ? QString::number(space) : QString();
}
// The time namespace the process runs in, likewise (0 where /proc does not show it: an older
// kernel, no /proc). A run in a time namespace of its own reads every process's start shifted by
// its own clock's offset: only a start read in the same one tells whether a number was given again.
quint64 timeNamespace() {
    struct stat st {};
    return ::stat("/proc/self/ns/time", &st) == 0 ? quint64(st.st_ino) : 0;
}

// Whether /proc is this process namespace's own (it shows this process under its own number):
// only then are the numbers it shows the numbers runs of this namespace hold.
bool procShowsThisNamespace() {
    char self[32] = {};
    const ssize_t n = ::readlink("/proc/self", self, sizeof self - 1);
    return n > 0 && QByteArray(self, int(n)) == QByteArray::number(qint64(::getpid()));
}

// Whether the boot the mark holds is this machine's boot as read now (never the stand-in of a run
// that could not read it).
bool bootKnownAndIs(const QString& boot) {
    QFile file(QStringLiteral("/proc/sys/kernel/random/boot_id"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString id = QString::fromLatin1(file.readAll()).remove(QLatin1Char('-')).trimmed();
    return id.size() >= 8 && id.left(8).toLower() == boot;
}

const QString kRunFilePrefix = QStringLiteral("run-");

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// The names the open folder holds ("." and ".." aside), read through a descriptor of their own:
// the folder's stays open for what is done with them. With `keep`, only the names it keeps (looked
// at as the system gives them, before any is copied).
QList<QByteArray> namesIn(int folder, const std::function<bool(const char* name)>& keep = {}) {
    const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR* dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0)
            ::close(own);
        return {};
    }
    ::rewinddir(dir);
    QList<QByteArray> names;
    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0 && (!keep || keep(name)))
            names << QByteArray(name);
    }
    ::closedir(dir);
    return names;
}

// The whole of the file, locked for writing on its open file description: the lock is the run's
// while any descriptor of that description is open, and goes when the process ends.
struct flock wholeFileLock(short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;
    return lock;
}

// This run's identity: the mark's part before the machine, and the run files it holds locked (by
// folder). A process forked from a run takes one of its own at its first use.
struct RunIdentity {
    std::mutex mutex;
    pid_t pid = 0;
    QString id;
    QHash<QString, int> files;
};
RunIdentity& identity() {
    static RunIdentity* r = new RunIdentity;  // the files stay locked until the process ends
    return *r;
}

// Makes the run's file in the folder, locked before it takes its name: no run's file stands
// unlocked under its name while the run lives. It is made under a hidden name first
// (".run-<id>-<a part nobody can guess>"), which a run killed before the rename leaves: another run
// removes such a file only while it holds its lock itself, so a file taken so before its maker
// locked it is made again under another name. The descriptor, or -1.
int makeRunFile(const QString& folder, const QString& id) {
    const QString path = folder + QLatin1Char('/') + kRunFilePrefix + id;
    for (int tries = 0; tries < 8; ++tries) {
        const QString making =
            folder + QStringLiteral("/.") + kRunFilePrefix + id + QLatin1Char('-') + unguessableName();
        const int fd = ::open(native(making).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        if (takeWorkLock(fd) && ::renameat2(AT_FDCWD, native(making).constData(), AT_FDCWD, native(path).constData(),
                                            RENAME_NOREPLACE) == 0)
            return fd;
        const bool takenMeanwhile = errno == EAGAIN || errno == EACCES || errno == ENOENT;
        ::unlink(native(making).constData());
        ::close(fd);
        if (!takenMeanwhile)
            return -1;
    }
    return -1;
}

bool sameEntry(const struct stat& a, const struct stat& b);

// Removes this run's files as it ends normally (a run killed leaves them to the next run): each
// while its name is still the file this run holds. A process forked from a run that ends holds
// none of its parent's.
void removeOwnRunFiles() {
    RunIdentity& own = identity();
    std::lock_guard lock(own.mutex);
    if (own.pid != ::getpid())
        return;
    for (auto file = own.files.cbegin(); file != own.files.cend(); ++file) {
        const QByteArray path = native(file.key() + QLatin1Char('/') + kRunFilePrefix + own.id);
        struct stat held {};
        struct stat standing {};
        if (::fstat(file.value(), &held) == 0 && ::lstat(path.constData(), &standing) == 0 && sameEntry(held, standing))
            ::unlink(path.constData());
        ::close(file.value());
    }
    own.files.clear();
}

// This run's id, its file made (and locked) in the private folder in use when it is not there yet.
QString ownRunId() {
    RunIdentity& own = identity();
    std::lock_guard lock(own.mutex);
    if (own.pid != ::getpid()) {
        // Forked: the files are the parent's (their locks stay the parent's while it lives).
        for (const int fd : std::as_const(own.files))
            ::close(fd);
        own.files.clear();
        own.pid = ::getpid();
        own.id = QStringLiteral("%1.%2.%3.%4")
                     .arg(qint64(own.pid))
                     .arg(startOf(QStringLiteral("self")).value_or(0))
                     .arg(bootMark())
                     .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
        // The namespace the number is given in: only a run in the same one can see the number free.
        if (const QString space = pidNamespaceMark(); !space.isEmpty())
            own.id += QLatin1Char('.') + space;
        // The clock its start was read by ("t0" where it cannot be known): only a run reading by
        // the same clock can compare it. Its presence marks this form, which locks what it keeps
        // from before it bears its name.
        own.id += QStringLiteral(".t%1").arg(timeNamespace());
    }
    const QString folder = privateRunFolder();
    if (!folder.isEmpty() && !own.files.contains(folder)) {
        const int fd = makeRunFile(folder, own.id);
        if (fd >= 0) {
            static const bool removedAtTheEnd = std::atexit(removeOwnRunFiles) == 0;
            (void)removedAtTheEnd;
            own.files.insert(folder, fd);
        }
    }
    return own.id;
}

bool ownedByTheUser(const struct stat& st);

// How a run's work lock stands on a file: held by a run alive, free (its run ended), no such file,
// or not to be told (the place keeps no locks, or no plain file of the user's stands there).
enum class WorkLock { Held, Free, NoFile, Unknown };

// How the work lock stands on the entry of the folder.
WorkLock workLockAt(int folder, const char* name) {
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? WorkLock::NoFile : WorkLock::Unknown;
    struct stat st {};
    struct flock lock = wholeFileLock(F_WRLCK);
    WorkLock found = WorkLock::Unknown;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ownedByTheUser(st) && ::fcntl(fd, F_OFD_GETLK, &lock) == 0)
        found = lock.l_type != F_UNLCK ? WorkLock::Held : WorkLock::Free;
    ::close(fd);
    return found;
}

// Whether the run file's lock is held (by a run alive); none when it cannot be told.
std::optional<bool> runFileLocked(int folder, const char* name) {
    switch (workLockAt(folder, name)) {
    case WorkLock::Held: return true;
    case WorkLock::Free: return false;
    default: return std::nullopt;
    }
}

// Whether the run of the id holds its file in a private folder; none where no such file is found
// with its lock to be known.
std::optional<bool> runFileLockedInAPrivateFolder(const QString& id) {
    const QByteArray runFile = native(kRunFilePrefix + id);
    for (const QString& folder : privateRunFolders()) {
        const int dirFd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0)
            continue;
        const std::optional<bool> locked = runFileLocked(dirFd, runFile.constData());
        ::close(dirFd);
        if (locked)
            return locked;
    }
    return std::nullopt;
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
    for (const QByteArray& name : namesIn(folder)) {
        struct stat st {};
        if (::fstatat(folder, name.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && ownedByTheUser(st))
            removeEntry(folder, name.constData(), st, depth + 1);
    }
    ::close(folder);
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
    return ownRunId() + QLatin1Char('@') + machineInMark();
}

namespace {

// A run's mark (those of earlier versions read too: the process id alone; no time namespace; no
// process namespace either).
const QString kMarkPattern = QStringLiteral(
    "(?<id>(?<pid>[0-9]{1,10})(?:\\.(?<start>[0-9]{1,20})\\.(?<boot>[0-9a-f]{8})\\.[0-9a-f]{8}"
    "(?:\\.(?<space>[0-9]{1,20}))?(?:\\.t(?<time>[0-9]{1,20}))?)?)"
    "@(?<machine>[A-Za-z0-9%]*)");

const QRegularExpression& markShape() {
    static const QRegularExpression shape(QRegularExpression::anchoredPattern(kMarkPattern));
    return shape;
}

// Whether a run of the mark locks what it keeps from before it bears its name (the form that
// carries its process or time namespace): only then does a lock free tell that it has ended. The
// machine's name plays no part: a computer renamed, or named anew by the network, is the same
// machine, and a lock another machine holds on a shared place is seen where that place keeps locks.
bool markLocksWhatItKeeps(const QRegularExpressionMatch& mark) {
    return !mark.captured(u"space").isEmpty() || !mark.captured(u"time").isEmpty();
}

// Whether this process sees the run of the mark ended: a run of this machine, marked in this boot,
// this process namespace and this time namespace (each read here, none missing from the mark),
// whose number no process holds, or a process that started at another moment holds (a start read
// by the same clock). /proc must be this namespace's own.
bool shownEndedHere(const QRegularExpressionMatch& mark) {
    if (mark.captured(u"machine") != machineInMark() || mark.captured(u"start").isEmpty())
        return false;
    const QString space = pidNamespaceMark();
    const quint64 clock = timeNamespace();
    if (space.isEmpty() || mark.captured(u"space") != space || clock == 0 ||
        mark.captured(u"time") != QString::number(clock) || !bootKnownAndIs(mark.captured(u"boot")) ||
        !procShowsThisNamespace())
        return false;
    const qint64 pid = mark.captured(u"pid").toLongLong();
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return true;
    const QString start = mark.captured(u"start");
    const std::optional<quint64> now = startOf(QString::number(pid));
    return start != QStringLiteral("0") && now && QString::number(*now) != start;
}

}  // namespace

LeftoverShape::LeftoverShape(const QString& beforeMark, const QString& afterMark, const QString& literalStart)
    : m_name(QRegularExpression::anchoredPattern(beforeMark + kMarkPattern + afterMark)),
      m_start(QFile::encodeName(literalStart)) {}

bool runIsAlive(const QString& mark, RunLock lock) {
    if (lock != RunLock::Unknown)
        return lock == RunLock::Held;
    const QRegularExpressionMatch match = markShape().match(mark);
    if (!match.hasMatch())
        return true;
    const QString id = match.captured(u"id");
    if (id == ownRunId())
        return true;
    // Its own file in a private folder, where one is found with its lock to be known: whatever
    // machine's name the mark bears.
    if (!match.captured(u"start").isEmpty()) {
        if (const std::optional<bool> locked = runFileLockedInAPrivateFolder(id))
            return *locked;
    }
    // No lock to be known: only a run of this machine's name can be seen to have ended.
    return !shownEndedHere(match);
}

QString LeftoverShape::markIn(const QString& name) const {
    const QRegularExpressionMatch match = m_name.match(name);
    return match.hasMatch() ? match.captured(u"id") + QLatin1Char('@') + match.captured(u"machine") : QString();
}

bool LeftoverShape::leftByADeadRun(const QString& name) const {
    const QString mark = markIn(name);
    return !mark.isEmpty() && !runIsAlive(mark, RunLock::Unknown);
}

bool LeftoverShape::locksWhatItKeeps(const QString& name) const {
    const QRegularExpressionMatch match = m_name.match(name);
    return match.hasMatch() && markLocksWhatItKeeps(match);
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

// Whether the entry of the folder is a dead run's leftover of the shape (runIsAlive): by the lock
// `lockOf` finds for it, where its run locks what it keeps.
bool leftByADeadRun(const QString& name, const LeftoverShape& shape,
                    const std::function<RunLock(const QString&)>& lockOf) {
    const QString mark = shape.markIn(name);
    if (mark.isEmpty())
        return false;
    return !runIsAlive(mark, lockOf && shape.locksWhatItKeeps(name) ? lockOf(name) : RunLock::Unknown);
}

}  // namespace

namespace {

// Removes, of the names listed in the open folder at `folder`, the leftovers of the shape and kind
// that dead runs left (removeLeftoversOfDeadRuns).
void removeListedLeftovers(int dirFd, const QString& folder, const QList<QByteArray>& names,
                           const LeftoverShape& shape, Leftover kind,
                           const std::function<RunLock(const QString&)>& lockOf) {
    if (kind == Leftover::Folder && !namesStayTheUsers(dirFd))
        return;
    QList<QByteArray> found;
    for (const QByteArray& name : names) {
        if (shape.mayHold(name.constData()) && leftByADeadRun(QFile::decodeName(name), shape, lockOf))
            found << name;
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
}

}  // namespace

void removeLeftoversOfDeadRuns(const QString& folder, const LeftoverShape& shape, Leftover kind,
                               const std::function<RunLock(const QString&)>& lockOf) {
    if (folder.isEmpty())
        return;
    const int dirFd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    removeListedLeftovers(dirFd, folder, namesIn(dirFd), shape, kind, lockOf);
    ::close(dirFd);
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

// Of the names listed in the open temporary folder, the user's own private folders ("pelvaro-<uid>",
// as earlier versions named it, or "pelvaro-<uid>-…"), found by owner and mode, by name; a name
// that does not begin so is passed over undecoded.
QStringList privateFoldersAmong(int dirFd, const QString& temporary, const QList<QByteArray>& names) {
    const QByteArray stem = "pelvaro-" + QByteArray::number(qint64(::geteuid()));
    QStringList found;
    for (const QByteArray& native : names) {
        if (!native.startsWith(stem) || (native.size() > stem.size() && native.at(stem.size()) != '-'))
            continue;
        if (privateFolderAt(dirFd, native.constData()))
            found << temporary + QLatin1Char('/') + QFile::decodeName(native);
    }
    found.sort();
    return found;
}

// The user's own private folders in the temporary folder.
QStringList temporaryPrivateFolders(const QString& temporary) {
    const int dirFd = ::open(QFile::encodeName(temporary).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return {};
    const QStringList found = privateFoldersAmong(dirFd, temporary, namesIn(dirFd));
    ::close(dirFd);
    return found;
}

// The private folders of the temporary folder as a pass over what dead runs left found them, for
// as long as it lasts (on its thread): what runIsAlive looks for in them is looked for there
// without listing the temporary folder again.
thread_local const QStringList* t_listedPrivateFolders = nullptr;

// The folder last found, for the temporary folder it was found in, checked again at each use.
struct Found {
    std::mutex mutex;
    QString temporary;
    QString folder;
};
Found& found() {
    static Found* f = new Found;
    return *f;
}

}  // namespace

QString privateRunFolder() {
    const QString temporary = temporaryFolder();
    Found& last = found();
    std::lock_guard lock(last.mutex);
    if (!last.folder.isEmpty() && last.temporary == temporary &&
        privateFolderAt(AT_FDCWD, QFile::encodeName(last.folder).constData()))
        return last.folder;
    QString folder;
    if (!temporary.isEmpty()) {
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
    last.temporary = temporary;
    last.folder = folder;
    return folder;
}

namespace {

// The private folders of the temporary folder (`inTemporary`), and where earlier versions worked.
QStringList privateRunFoldersWith(const QStringList& inTemporary) {
    QStringList folders = inTemporary;
    // Where earlier versions worked: the runtime folder named now, and the one the system gives the
    // user whether it is named or not.
    for (const QString& runtime : {runtimeFolder(), QStringLiteral("/run/user/%1").arg(qint64(::geteuid()))}) {
        const QString own = runtime + QStringLiteral("/pelvaro");
        if (!runtime.isEmpty() && !folders.contains(own) && privateFolderAt(AT_FDCWD, QFile::encodeName(own).constData()))
            folders << own;
    }
    return folders;
}

}  // namespace

QStringList privateRunFolders() {
    if (t_listedPrivateFolders)
        return privateRunFoldersWith(*t_listedPrivateFolders);
    const QString temporary = temporaryFolder();
    return privateRunFoldersWith(temporary.isEmpty() ? QStringList() : temporaryPrivateFolders(temporary));
}

namespace {

// The mark of the run whose file (or file being made under its hidden name) the name is.
QString markOfRunFile(const QByteArray& name) {
    static const QRegularExpression shape(QStringLiteral("^\\.?") + QRegularExpression::escape(kRunFilePrefix) +
                                          QStringLiteral("(.+?)(?:-[0-9a-f]{16})?$"));
    const QRegularExpressionMatch match = shape.match(QFile::decodeName(name));
    return match.hasMatch() ? match.captured(1) + QLatin1Char('@') + machineInMark() : QString();
}

// How the work lock stands on the open plain file of the user's, taken by this run where it is
// free: Free (taken), Held (by a run alive), or Unknown (the place keeps no locks).
RunLock takeLockOf(int fd) {
    if (takeWorkLock(fd))
        return RunLock::Free;
    return errno == EAGAIN || errno == EACCES ? RunLock::Held : RunLock::Unknown;
}

// Removes the entry of the folder, a file a run left under its hidden name as it made it, when its
// run has ended (runIsAlive: its lock, taken here; where the place keeps none, its mark).
void removeIfItsRunEnded(int folder, const char* name, const QString& mark) {
    const int fd = ::openat(folder, name, O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat opened {};
    struct stat standing {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ownedByTheUser(opened) &&
        !runIsAlive(mark, takeLockOf(fd)) && ::fstatat(folder, name, &standing, AT_SYMLINK_NOFOLLOW) == 0 &&
        sameEntry(opened, standing))
        ::unlinkat(folder, name, 0);
    ::close(fd);
}

// Removes the files of runs that have ended from the folder, and those a run killed as it made its
// file left under their hidden name: each as runIsAlive judges its run. A run's file stays while
// anything else in the folder bears its mark, under whatever machine's name (a folder of another
// kind not yet looked at): its lock is what tells that run ended.
void removeFilesOfEndedRuns(const QString& folder) {
    const int dirFd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    const QByteArray unnamed = '.' + native(kRunFilePrefix);
    const QList<QByteArray> names = namesIn(dirFd);
    const auto bearsItsMark = [&](const QString& mark) {
        const QByteArray marked = native(mark.section(QLatin1Char('@'), 0, 0) + QLatin1Char('@'));
        return std::any_of(names.cbegin(), names.cend(), [&](const QByteArray& other) {
            return !other.startsWith(native(kRunFilePrefix)) && !other.startsWith(unnamed) && other.contains(marked);
        });
    };
    for (const QByteArray& name : names) {
        if (name.startsWith(native(kRunFilePrefix))) {
            const QString mark = markOfRunFile(name);
            if (bearsItsMark(mark))
                continue;
            const WorkLock lock = workLockAt(dirFd, name.constData());
            if (lock != WorkLock::NoFile && !mark.isEmpty() &&
                !runIsAlive(mark, lock == WorkLock::Held   ? RunLock::Held
                                  : lock == WorkLock::Free ? RunLock::Free
                                                           : RunLock::Unknown))
                ::unlinkat(dirFd, name.constData(), 0);
        } else if (name.startsWith(unnamed)) {
            if (const QString mark = markOfRunFile(name); !mark.isEmpty())
                removeIfItsRunEnded(dirFd, name.constData(), mark);
        }
    }
    ::close(dirFd);
}

}  // namespace

void removeFoldersOfDeadRuns(const std::vector<const LeftoverShape*>& shapes,
                             const LeftoverShape* inTheTemporaryFolderToo) {
    const QString temporary = temporaryFolder();
    QStringList inTemporary;
    const QStringList* outer = std::exchange(t_listedPrivateFolders, &inTemporary);
    const auto restored = qScopeGuard([&] { t_listedPrivateFolders = outer; });
    const int dirFd =
        temporary.isEmpty() ? -1 : ::open(native(temporary).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        // Of a folder every program shares, only the names that begin as the program's do.
        const QByteArray privateStart = "pelvaro-" + QByteArray::number(qint64(::geteuid()));
        const QList<QByteArray> names = namesIn(dirFd, [&](const char* name) {
            return std::strncmp(name, privateStart.constData(), size_t(privateStart.size())) == 0 ||
                   (inTheTemporaryFolderToo && inTheTemporaryFolderToo->mayHold(name));
        });
        inTemporary = privateFoldersAmong(dirFd, temporary, names);
        // The one privateRunFolder finds first, found now: the run's mark and first use ask for it.
        if (!inTemporary.isEmpty()) {
            Found& last = found();
            std::lock_guard lock(last.mutex);
            if (last.temporary != temporary || last.folder.isEmpty()) {
                last.temporary = temporary;
                last.folder = inTemporary.first();
            }
        }
        if (inTheTemporaryFolderToo)
            removeListedLeftovers(dirFd, temporary, names, *inTheTemporaryFolderToo, Leftover::Folder, {});
        ::close(dirFd);
    }
    for (const QString& folder : privateRunFoldersWith(inTemporary)) {
        for (const LeftoverShape* shape : shapes)
            removeLeftoversOfDeadRuns(folder, *shape, Leftover::Folder);
        removeFilesOfEndedRuns(folder);
    }
}

void removeFoldersOfDeadRuns(const LeftoverShape& shape) {
    removeFoldersOfDeadRuns({&shape});
}

std::optional<bool> workLockHeldAt(const QString& path) {
    switch (runLockAt(path)) {
    case RunLock::Held: return true;
    case RunLock::Free: return false;
    case RunLock::Unknown: break;
    }
    return std::nullopt;
}

RunLock runLockAt(const QString& path) {
    const QFileInfo info(path);
    const int dirFd = ::open(native(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return RunLock::Unknown;
    const WorkLock found = workLockAt(dirFd, native(info.fileName()).constData());
    ::close(dirFd);
    switch (found) {
    case WorkLock::Held: return RunLock::Held;
    case WorkLock::Free: return RunLock::Free;
    case WorkLock::NoFile:
    case WorkLock::Unknown: break;
    }
    return RunLock::Unknown;
}

bool takeWorkLock(int fd) {
    struct flock lock = wholeFileLock(F_WRLCK);
    return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
}

int openToTakeUp(const QString& path, short* lockType) {
    int fd = openPlainFile(native(path), O_RDWR, false);
    *lockType = F_WRLCK;
    if (fd < 0 && (errno == EROFS || errno == EACCES)) {
        fd = openPlainFileToRead(native(path), false);
        *lockType = F_RDLCK;
    }
    return fd;
}

int takeUpFileOfADeadRun(const QString& path, const LeftoverShape& shape, const std::function<bool(int)>& lockTells) {
    const QString name = QFileInfo(path).fileName();
    const QString mark = shape.markIn(name);
    if (mark.isEmpty()) {
        errno = EAGAIN;
        return -1;
    }
    short type = F_WRLCK;
    const int fd = openToTakeUp(path, &type);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !ownedByTheUser(st)) {
        ::close(fd);
        return -1;
    }
    struct flock lock = wholeFileLock(type);
    RunLock found = RunLock::Unknown;
    if (::fcntl(fd, F_OFD_SETLK, &lock) == 0)
        found = RunLock::Free;
    else if (errno == EAGAIN || errno == EACCES)
        found = RunLock::Held;
    // The lock tells only on the file its run made and locked before it bore its name (not one put
    // at its name since, nor one of a run that locked nothing).
    const bool itsOwnFile = !lockTells || found != RunLock::Free || lockTells(fd);
    if (found != RunLock::Unknown && (!shape.locksWhatItKeeps(name) || !itsOwnFile))
        found = RunLock::Unknown;
    if (runIsAlive(mark, found)) {
        ::close(fd);
        errno = found == RunLock::Held ? EAGAIN : EBUSY;
        return -1;
    }
    return fd;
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

bool givesNoSecondName(int error) {
    return error == EPERM || error == EINVAL || error == ENOSYS || error == EOPNOTSUPP || error == EMLINK ||
           error == EXDEV;
}

int moveWithoutReplacing(const QString& from, const QString& to, WithoutSecondNames withoutSecondNames) {
    const QByteArray source = native(from);
    const QByteArray target = native(to);
    int error = fileStep(FileStep::Rename, from);
    if (error == 0 && ::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) != 0)
        error = errno;
    if (error != EINVAL && error != ENOSYS)
        return error;
    error = fileStep(FileStep::Link, to);
    if (error == 0 && ::link(source.constData(), target.constData()) != 0)
        error = errno;
    if (error != 0 && givesNoSecondName(error) && withoutSecondNames == WithoutSecondNames::SeenFreeFirst) {
        // Neither way here: a plain rename, once nothing is seen at the name.
        if (const int refused = fileStep(FileStep::Rename, from))
            return refused;
        struct stat standing {};
        if (::lstat(target.constData(), &standing) == 0)
            return EEXIST;
        if (errno != ENOENT)
            return errno;
        return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
    }
    if (error != 0)
        return error;
    // `from` is removed only while it names the file linked: a file renamed over it since stays
    // (the file linked then has `to` for its only name, moved all the same).
    struct stat linked {};
    struct stat standing {};
    if (::lstat(target.constData(), &linked) != 0)
        return errno;
    if (::lstat(source.constData(), &standing) != 0 || linked.st_dev != standing.st_dev ||
        linked.st_ino != standing.st_ino)
        return 0;
    error = fileStep(FileStep::Remove, from);
    if (error == 0 && ::unlink(source.constData()) != 0)
        error = errno;
    // Left with its own name alone, as it stood.
    if (error != 0)
        ::unlink(target.constData());
    return error;
}

QString moveToAFreeName(const QString& path, const std::function<QString()>& freeName) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const QString aside = freeName();
        const int error = moveWithoutReplacing(path, aside);
        if (error == 0)
            return aside;
        if (error != EEXIST)
            break;
    }
    return QString();
}

namespace {

// Whether the place makes no unnamed files (O_TMPFILE refused: an older file system or kernel).
bool noUnnamedFiles(int error) {
    return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// Gives the unnamed file open on the descriptor the name, never over what stands there: through
// the descriptor itself where the process may, else through /proc. 0, or the errno of the last way
// tried.
int nameUnnamedFile(int fd, const QByteArray& path) {
    if (::linkat(fd, "", AT_FDCWD, path.constData(), AT_EMPTY_PATH) == 0)
        return 0;
    if (errno == EEXIST)
        return EEXIST;
    const QByteArray open = "/proc/self/fd/" + QByteArray::number(fd);
    return ::linkat(AT_FDCWD, open.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
}

// A hidden name a file is made under beside its name: "." and the name, "." and a part nobody can
// guess.
const QRegularExpression& hiddenNameShape() {
    static const QRegularExpression shape(QStringLiteral("^\\.(.+)\\.[0-9a-f]{16}$"));
    return shape;
}

}  // namespace

namespace {

// The file systems (by device) where a file made without a name was found to get none (no second
// name given there): what is made there goes under a hidden name at once, written once.
struct Unnamable {
    std::mutex mutex;
    QSet<quint64> devices;
};
Unnamable& unnamable() {
    static Unnamable* u = new Unnamable;
    return *u;
}
std::optional<quint64> deviceOf(const QString& folder) {
    struct stat st {};
    if (::stat(native(folder).constData(), &st) != 0)
        return std::nullopt;
    return quint64(st.st_dev);
}

}  // namespace

namespace {

// Removes what makers of a file of this name that were killed before they named it left under
// their hidden names, each once its lock shows its maker ended (where the place keeps no locks it
// stays: nothing tells whose it is).
void removeHiddenMakingsOf(const QFileInfo& info) {
    const int dirFd = ::open(native(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    const QByteArray start = '.' + native(info.fileName()) + '.';
    const auto itsOwn = [&](const char* name) { return std::strncmp(name, start.constData(), size_t(start.size())) == 0; };
    for (const QByteArray& name : namesIn(dirFd, itsOwn)) {
        if (hiddenNameShape().match(QFile::decodeName(name)).captured(1) == info.fileName())
            removeIfItsRunEnded(dirFd, name.constData(), QString());
    }
    ::close(dirFd);
}

}  // namespace

int makeLockedFile(const QString& path, mode_t mode, bool* locked, const std::function<int(int)>& beforeNaming) {
    const QFileInfo info(path);
    const QByteArray target = native(path);
    removeHiddenMakingsOf(info);
    const int refused = fileStep(FileStep::Create, path);
    if (refused != 0 && !noUnnamedFiles(refused)) {
        errno = refused;
        return -1;
    }
    bool unnamed = refused == 0;
    const std::optional<quint64> device = deviceOf(info.absolutePath());
    if (unnamed && device) {
        std::lock_guard lock(unnamable().mutex);
        unnamed = !unnamable().devices.contains(*device);
    }
    for (int tries = 0; tries < 8; ++tries) {
        QString hidden;
        int fd = -1;
        if (unnamed) {
            fd = ::open(native(info.absolutePath()).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
            if (fd < 0 && !noUnnamedFiles(errno))
                return -1;
            unnamed = fd >= 0;
        }
        if (!unnamed) {
            hidden = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') + unguessableName();
            fd = ::open(native(hidden).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            if (fd < 0)
                return -1;
        }
        const bool lockTaken = takeWorkLock(fd);
        if (!lockTaken && (errno == EAGAIN || errno == EACCES)) {
            // A run cleaning the folder took the hidden file first (and removes it): made again.
            ::close(fd);
            continue;
        }
        int error = beforeNaming ? beforeNaming(fd) : 0;
        if (error == 0 && unnamed) {
            error = fileStep(FileStep::Link, path);
            if (error == 0) {
                error = nameUnnamedFile(fd, target);
                if (givesNoSecondName(error) && device) {
                    std::lock_guard lock(unnamable().mutex);
                    unnamable().devices.insert(*device);
                }
            }
            if (error != 0 && error != EEXIST && tries + 1 < 8) {
                // Neither way names it here (no /proc): made again under a hidden name.
                ::close(fd);
                unnamed = false;
                continue;
            }
        } else if (error == 0) {
            error = moveWithoutReplacing(hidden, path);
        }
        if (error != 0) {
            if (!hidden.isEmpty()) {
                struct stat made {};
                struct stat standing {};
                if (::fstat(fd, &made) == 0 && ::lstat(native(hidden).constData(), &standing) == 0 &&
                    sameEntry(made, standing))
                    ::unlink(native(hidden).constData());
            }
            ::close(fd);
            errno = error;
            return -1;
        }
        if (locked)
            *locked = lockTaken;
        return fd;
    }
    errno = EAGAIN;
    return -1;
}

void removeFilesLeftUnnamed(const QString& folder, const LeftoverShape& shape) {
    const int dirFd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return;
    for (const QByteArray& name : namesIn(dirFd)) {
        if (!name.startsWith('.'))
            continue;
        const QString named = hiddenNameShape().match(QFile::decodeName(name)).captured(1);
        if (!named.isEmpty() && shape.locksWhatItKeeps(named))
            removeIfItsRunEnded(dirFd, name.constData(), shape.markIn(named));
    }
    ::close(dirFd);
}

void setMachineName(std::optional<QByteArray> hostName) {
    MachineName& name = machineName();
    std::lock_guard lock(name.mutex);
    name.given = hostName ? std::optional<QString>(machineMarkOf(*hostName)) : std::nullopt;
}

void setLeftoverRemovalHook(std::function<void(const QString&)> hook) {
    std::lock_guard lock(hooks().mutex);
    hooks().removal = std::move(hook);
}

}  // namespace pel

namespace pel {

QByteArray runRecord() {
    return runMark().toUtf8();
}

}  // namespace pel
