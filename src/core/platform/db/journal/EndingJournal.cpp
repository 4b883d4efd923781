#include "core/platform/db/journal/EndingJournal.h"

#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/Overlay.h"
#include "core/platform/db/journal/RunLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace pel {

namespace {

const QString kEndingSuffix = QStringLiteral(".ending");
// Where SQLite's records start, and what it reads as the sector size of the journal's header.
constexpr int kSector = 512;
// What a prepared journal holds past SQLite's header fields (bytes SQLite never reads): a journal
// set aside in its place by an ending holds none.
const QByteArray kPreparedTag = QByteArrayLiteral("pelvaro ending\0\0");
constexpr int kTagAt = 28;
// After the tag, the run that wrote it (runRecord): a second sign where the place keeps no locks.
// To the end of the header's sector: a mark holds the machine's whole name.
constexpr int kRunAt = 48;
constexpr int kRunBytes = kSector - kRunAt;
// The bytes written at a time.
constexpr qint64 kChunk = qint64(1) << 20;
// The bytes of pages read at a time: as much as SQLite's own file methods take in one call.
constexpr int kRead = 64 << 10;

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

// Makes the step, told to the file-step hook first; 0 or its errno.
int made(FileStep step, const QString& path, const std::function<int()>& call) {
    if (const int refused = fileStep(step, path))
        return refused;
    int rc = 0;
    do {
        rc = call();
    } while (rc < 0 && errno == EINTR);
    return rc < 0 ? errno : 0;
}

int syncFolderOf(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = made(FileStep::Sync, folder, [fd] { return ::fsync(fd); });
    ::close(fd);
    return error;
}

int writeAll(int fd, const QString& path, const QByteArray& bytes) {
    if (const int refused = fileStep(FileStep::Write, path))
        return refused;
    for (qsizetype at = 0; at < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.constData() + at, size_t(bytes.size() - at));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        at += n;
    }
    return 0;
}

quint32 checksum(quint32 seed, const char* page, int pageSize) {
    quint32 sum = seed;
    for (int i = pageSize - 200; i > 0; i -= 200)
        sum += quint8(page[i]);
    return sum;
}

// The pages a prepared journal records of the file as `played` left it: page 1 and every other
// page the trial wrote.
std::vector<quint32> pagesToRecord(const Overlay& played, int pageSize) {
    const qint64 pages = played.size() / pageSize;
    std::vector<quint32> numbers;
    for (qint64 page = 1; page <= pages; ++page) {
        if (page == 1 || played.wroteAt((page - 1) * pageSize))
            numbers.push_back(quint32(page));
    }
    return numbers;
}

// SQLite's header fields of a journal of `records` records leaving the file `pages` pages large,
// its checksums seeded with `seed`, and past them the tag and the run that writes it.
QByteArray journalHead(size_t records, qint64 pages, int pageSize, quint32 seed) {
    QByteArray bytes(kSector, '\0');
    bytes.replace(0, 8, journalMagic());
    qToBigEndian(quint32(records), bytes.data() + 8);
    qToBigEndian(seed, bytes.data() + 12);
    qToBigEndian(quint32(pages), bytes.data() + 16);
    qToBigEndian(quint32(kSector), bytes.data() + 20);
    qToBigEndian(quint32(pageSize), bytes.data() + 24);
    bytes.replace(kTagAt, kPreparedTag.size(), kPreparedTag);
    bytes.replace(kRunAt, kRunBytes, runRecord().left(kRunBytes - 1).leftJustified(kRunBytes, '\0'));
    return bytes;
}

// Reads `count` pages that follow one another from the page numbered `first` into `into`; false
// when they cannot be read.
using ReadPages = std::function<bool(quint32 first, int count, char* into)>;

// Writes the journal to the descriptor: `head` (journalHead, its seed `seed`), then a record of
// each page of `numbers`, read by `readPages`. Pages that follow one another are read together, a
// run at a time.
int writeJournal(int fd, const QString& path, QByteArray bytes, quint32 seed, const std::vector<quint32>& numbers,
                 int pageSize, const ReadPages& readPages) {
    const qsizetype recordSize = 4 + pageSize + 4;
    bytes.reserve(qsizetype(kChunk) + kRead + (kRead / pageSize + 1) * 8);
    const size_t runPages = size_t(std::max(1, kRead / pageSize));
    QByteArray run;
    for (size_t first = 0; first < numbers.size();) {
        size_t end = first + 1;
        while (end < numbers.size() && end - first < runPages && numbers[end] == numbers[end - 1] + 1)
            ++end;
        run.resize(qsizetype(end - first) * pageSize);
        if (!readPages(numbers[first], int(end - first), run.data()))
            return EIO;
        for (size_t n = first; n < end; ++n) {
            const char* const page = run.constData() + qsizetype(n - first) * pageSize;
            const qsizetype at = bytes.size();
            bytes.resize(at + recordSize);
            char* const record = bytes.data() + at;
            qToBigEndian(numbers[n], record);
            std::memcpy(record + 4, page, size_t(pageSize));
            qToBigEndian(checksum(seed, page, pageSize), record + 4 + pageSize);
        }
        first = end;
        if (bytes.size() >= kChunk) {
            if (const int error = writeAll(fd, path, bytes))
                return error;
            bytes.resize(0);
        }
    }
    return bytes.isEmpty() ? 0 : writeAll(fd, path, bytes);
}

// The same, the pages read from `played`.
int writeJournal(int fd, const QString& path, Overlay& played, int pageSize) {
    const std::vector<quint32> numbers = pagesToRecord(played, pageSize);
    const quint32 seed = QRandomGenerator::system()->generate();
    return writeJournal(fd, path, journalHead(numbers.size(), played.size() / pageSize, pageSize, seed), seed, numbers,
                        pageSize, [&](quint32 first, int count, char* into) {
                            return played.read(into, count * pageSize, qint64(first - 1) * pageSize) == SQLITE_OK;
                        });
}

// Whether the open file is a prepared journal (not one an ending set aside in its place), and
// then the run that wrote it.
bool isPrepared(int fd, QByteArray* run = nullptr) {
    QByteArray head(kRunAt + kRunBytes, '\0');
    if (!readWholeAt(fd, 0, head.size(), head.data()) || !head.startsWith(journalMagic()) ||
        head.mid(kTagAt, kPreparedTag.size()) != kPreparedTag)
        return false;
    if (run)
        *run = head.mid(kRunAt).split('\0').value(0);
    return true;
}

int removeName(const QString& path) {
    return made(FileStep::Remove, path, [&] { return ::unlink(native(path).constData()); });
}

// The names an ending gives its journal beside the journal at `journalPath`: "<journal>.ending",
// then "<journal>.ending-2" … where two runs end plays of one file at once (each judged it, holding
// it shared). Fixed and few: an opening finds what dead runs left by looking at them, never by
// reading the folder.
constexpr int kMostEndings = 8;
QString endingName(const QString& journalPath, int n) {
    return journalPath + kEndingSuffix + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
}
// An opening looks past the first name only where something stands at it: while any other name
// stands, the first is never left empty. A run that takes the first name away (its ending done, a
// journal told) while another stands leaves an empty file there, a gate, and so does a run about to
// put its journal in place under another (what a kill then leaves is always found). A gate goes
// once nothing stands past it. (An empty file holds no journal: one at the first name is a gate.)
// Only a plain file counts: nothing else at an ending's name is ever an ending's, nor looked into.
bool othersStand(const QString& journalPath) {
    for (int n = 2; n <= kMostEndings; ++n) {
        struct stat st {};
        if (::lstat(native(endingName(journalPath, n)).constData(), &st) == 0 && S_ISREG(st.st_mode))
            return true;
    }
    return false;
}
void keepTheGate(const QString& journalPath) {
    const QString first = endingName(journalPath, 1);
    int fd = -1;
    made(FileStep::Create, first, [&] {
        fd = ::open(native(first).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        return fd;
    });
    if (fd >= 0)
        ::close(fd);
}
bool isGate(const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_size == 0;
}
// Called once what stood at an ending's name is gone from it: the first left a gate while others
// stand, a gate with nothing past it removed.
void vacated(const QString& path) {
    const qsizetype at = path.lastIndexOf(kEndingSuffix);
    if (at < 0)
        return;
    const QString journalPath = path.left(at);
    const QString first = endingName(journalPath, 1);
    struct stat st {};
    const bool standing = ::lstat(native(first).constData(), &st) == 0;
    if (othersStand(journalPath)) {
        if (!standing)
            keepTheGate(journalPath);
    } else if (standing && isGate(st)) {
        removeName(first);
    }
}

// Where the place cannot make a file without a name, the one earlier versions made it under until
// it was whole: hidden, of the same number (looked at still, for what such a run left).
QString makingName(const QString& journalPath, int n) {
    const QFileInfo journal(journalPath);
    return journal.absolutePath() + QStringLiteral("/.") + journal.fileName() + kEndingSuffix +
           (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
}
// The hidden names it is made under now: "." and the journal's name, ".ending.", the run's mark,
// "." and a part nobody can guess (removeFilesLeftUnnamed's shape). Never the same twice, and the
// run that made one is known by it, so that what a maker killed before its first byte left is
// removed once its run has ended (runIsAlive), and never keeps another from being made.
LeftoverShape makingShape(const QString& journalPath) {
    const QString before = QFileInfo(journalPath).fileName() + kEndingSuffix + QLatin1Char('.');
    return LeftoverShape(QRegularExpression::escape(before), QString());
}
QString newMakingName(const QString& journalPath) {
    const QFileInfo journal(journalPath);
    return journal.absolutePath() + QStringLiteral("/.") + journal.fileName() + kEndingSuffix + QLatin1Char('.') +
           runMark() + QLatin1Char('.') + unguessableName();
}
// Where the place has no exchange of names, the second name the changed journal is linked to.
QString changedName(const QString& ending) {
    return ending + QStringLiteral(".changed");
}
// Where the place keeps no locks, a second name the prepared journal is given before it takes the
// journal's place ("<ending>.run"): the run it records is then the run of the changed journal put
// at the ending's name (which records none), until that one is told.
QString companionName(const QString& ending) {
    return ending + QStringLiteral(".run");
}

// Whether the error says that the place keeps no locks (rather than that another holds one).
bool keepsNoLocks(int error) {
    return error == EINVAL || error == ENOLCK || error == ENOSYS || error == EOPNOTSUPP;
}

// The locks this run holds on what its endings keep beside a case under their names (the changed
// journal set aside, until it is told): another run leaves such a file alone.
std::mutex& keptMutex() {
    static std::mutex mutex;
    return mutex;
}
QHash<QString, int>& keptLocks() {
    static QHash<QString, int>* locks = new QHash<QString, int>;  // held until the process ends
    return *locks;
}
void holdUnderName(const QString& path, int fd) {
    std::lock_guard lock(keptMutex());
    if (const int before = keptLocks().value(path, -1); before >= 0)
        ::close(before);
    keptLocks().insert(path, fd);
}
bool stillNames(int fd, const QString& path);

// Whether this run holds what stands at the path (its own ending's, to be told by it).
bool heldByThisRun(const QString& path) {
    int fd = -1;
    {
        std::lock_guard lock(keptMutex());
        fd = keptLocks().value(path, -1);
    }
    return fd >= 0 && stillNames(fd, path);
}
void letGoOf(const QString& path) {
    std::lock_guard lock(keptMutex());
    if (const int fd = keptLocks().take(path); fd > 0)
        ::close(fd);
}

// How another run's file beside a case stands, as runIsAlive (RunFolders.h) judges its run: taken
// up (the descriptor, its lock held by this run now where the place keeps locks: its run has
// ended), or left to its run, alive by its lock (`held`; so is a file this run cannot open) or not
// shown to have ended.
struct TakenUp {
    int fd = -1;
    bool held = false;
};

// The run a prepared journal records, or, for a file that records none, the one the prepared
// journal at `recordAt` records (empty where none does).
QByteArray runOf(int fd, const QString& recordAt) {
    QByteArray run;
    if (isPrepared(fd, &run) || recordAt.isEmpty())
        return run;
    const int other = openPlainFileToRead(native(recordAt), false);
    if (other >= 0) {
        isPrepared(other, &run);
        ::close(other);
    }
    return run;
}

// Opens the plain file at the path and takes its work lock; its run judged by that lock, and where
// the place keeps none, by the run it records (runOf).
TakenUp takeUp(const QString& path, const QString& recordAt = QString()) {
    TakenUp taken;
    short type = F_WRLCK;
    const int fd = openToTakeUp(path, &type);
    if (fd < 0) {
        // Not to be opened (another account's): left as it stands, as a live run's.
        taken.held = true;
        return taken;
    }
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    RunLock found = RunLock::Free;
    if (::fcntl(fd, F_OFD_SETLK, &lock) != 0)
        found = keepsNoLocks(errno) ? RunLock::Unknown : RunLock::Held;
    if (runIsAlive(found == RunLock::Unknown ? QString::fromUtf8(runOf(fd, recordAt)) : QString(), found)) {
        taken.held = found == RunLock::Held;
        ::close(fd);
        return taken;
    }
    taken.fd = fd;
    return taken;
}

// Whether the path still names the file open on the descriptor.
bool stillNames(int fd, const QString& path) {
    const std::optional<WhichFile> open = whichFileOf(fd);
    const std::optional<WhichFile> standing = whichFileAt(native(path));
    return open && standing && open->sameFile(*standing);
}

// Removes the second name a prepared journal was given beside `ending` (companionName): only a
// prepared journal is removed there, never what another put at that name.
void removeCompanionOf(const QString& ending) {
    const QString companion = companionName(ending);
    const int fd = openPlainFileToRead(native(companion), false);
    if (fd < 0)
        return;
    const bool prepared = isPrepared(fd) && stillNames(fd, companion);
    ::close(fd);
    if (prepared)
        removeName(companion);
}

// Whether the two names hold the same journal: one file under both, or, in a folder copied since
// (a copy makes two files of two names of one), the same bytes.
bool sameJournal(const QString& a, const QString& b) {
    struct stat first {};
    struct stat second {};
    if (::lstat(native(a).constData(), &first) != 0 || ::lstat(native(b).constData(), &second) != 0 ||
        !S_ISREG(second.st_mode) || first.st_size != second.st_size)
        return false;
    if (first.st_dev == second.st_dev && first.st_ino == second.st_ino)
        return true;
    const JournalFile one(a);
    const JournalFile other(b);
    QByteArray x;
    QByteArray y;
    for (qint64 at = 0; at < one.size(); at += kChunk) {
        const qint64 n = std::min(kChunk, one.size() - at);
        x.resize(qsizetype(n));
        y.resize(qsizetype(n));
        if (!one.read(at, n, x.data()) || !other.read(at, n, y.data()) || x != y)
            return false;
    }
    return true;
}

// Puts the prepared journal at the journal's name, what stood there kept under the prepared one's
// name and locked by this run until it is told (holdUnderName): in one exchange; where the place
// has none (EINVAL, ENOSYS: some network and older file systems), a second name linked to what
// stands ("<prepared>.changed"), the prepared one renamed over the journal's name, and the second
// name renamed to the prepared one's. The name what stood there is kept under; empty where it could
// not be put (`error` then says why), everything as it was.
QString putInPlace(const QString& prepared, const QString& journalPath, int* error) {
    const QByteArray from = native(prepared);
    const QByteArray to = native(journalPath);
    // Locked before it leaves the journal's name: no run ever finds it unlocked under the other.
    const int held = openPlainFile(to, O_RDWR, false);
    if (held >= 0 && !takeWorkLock(held) && !keepsNoLocks(errno)) {
        *error = errno;
        ::close(held);
        return QString();
    }
    const auto keptHeld = [&](const QString& kept) {
        if (held < 0)
            return;
        if (stillNames(held, kept))
            holdUnderName(kept, held);
        else
            ::close(held);
    };
    *error = made(FileStep::Rename, journalPath, [&] {
        return ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_EXCHANGE);
    });
    if (*error == 0) {
        keptHeld(prepared);
        return prepared;
    }
    if (*error != EINVAL && *error != ENOSYS) {
        if (held >= 0)
            ::close(held);
        return QString();
    }
    const QString second = changedName(prepared);
    *error = made(FileStep::Link, second, [&] { return ::link(to.constData(), native(second).constData()); });
    if (*error == 0) {
        *error = made(FileStep::Rename, prepared, [&] { return ::rename(from.constData(), to.constData()); });
        if (*error != 0)
            removeName(second);
    }
    if (*error != 0) {
        if (held >= 0)
            ::close(held);
        return QString();
    }
    // Under the prepared one's name, as an exchange leaves it; under the second where it cannot be.
    const QString kept = moveWithoutReplacing(second, prepared) == 0 ? prepared : second;
    keptHeld(kept);
    return kept;
}

}  // namespace

namespace {

// Makes the file the journal is written to: without a name (O_TMPFILE) where `unnamed`, the place
// has that and /proc names its descriptor for the link that gives it one (-1, `error` 0, where it
// cannot); else under a hidden name of its own (newMakingName), what makers that have ended left
// under such names removed first. Locked before anything is written (`locked` false where the place
// keeps no locks): never found unlocked under a name while its maker lives. The descriptor, or -1
// (`error` its errno).
int makeLocked(const QString& journalPath, mode_t mode, bool unnamed, QString* making, int* error, bool* locked) {
    const QString folder = QFileInfo(journalPath).absolutePath();
    int fd = -1;
    if (unnamed) {
        *error = 0;
        if (::access("/proc/self/fd", X_OK) != 0)
            return -1;
        *error = made(FileStep::Create, folder, [&] {
            fd = ::open(native(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
            return fd;
        });
        if (*error == EOPNOTSUPP || *error == EISDIR || *error == EINVAL)
            *error = 0;
        if (*error != 0 || fd < 0)
            return -1;
        *locked = takeWorkLock(fd);
        if (*locked || keepsNoLocks(errno))
            return fd;
        *error = errno;
        ::close(fd);
        return -1;
    }
    removeFilesLeftUnnamed(folder, makingShape(journalPath));
    for (int tries = 0; tries < 8; ++tries) {
        const QString path = newMakingName(journalPath);
        *error = made(FileStep::Create, path, [&] {
            fd = ::open(native(path).constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
            return fd;
        });
        if (*error == EEXIST)
            continue;
        if (*error != 0)
            return -1;
        *locked = takeWorkLock(fd);
        if ((*locked || keepsNoLocks(errno)) && stillNames(fd, path)) {
            *making = path;
            return fd;
        }
        // Taken for a dead run's before it was locked: made again.
        ::close(fd);
    }
    *error = EEXIST;
    return -1;
}

// Whether something stands at the path (nothing followed).
bool stands(const QString& path) {
    struct stat st {};
    return ::lstat(native(path).constData(), &st) == 0;
}

// Gives the whole journal made its name: the first free of endingName's whose second names
// (changedName, companionName) are free too; whatever stands at a name (a named pipe, a folder, a
// link, a file of another's) is passed over, never opened. The name, or empty (`error` its errno;
// EEXIST where every name is taken).
QString giveItsName(int fd, const QString& journalPath, const QString& making, int* error) {
    const QByteArray unnamed = "/proc/self/fd/" + QByteArray::number(fd);
    for (int n = 1; n <= kMostEndings; ++n) {
        const QString path = endingName(journalPath, n);
        if (stands(changedName(path)) || stands(companionName(path))) {
            *error = EEXIST;
            continue;
        }
        if (making.isEmpty()) {
            *error = made(FileStep::Link, path, [&] {
                return ::linkat(AT_FDCWD, unnamed.constData(), AT_FDCWD, native(path).constData(), AT_SYMLINK_FOLLOW);
            });
        } else {
            // Its exchange of names needs what such a place lacks: no name given there, the ending
            // goes nameless.
            *error = moveWithoutReplacing(making, path, WithoutSecondNames::Refused);
        }
        if (*error == 0)
            return path;
        if (*error != EEXIST)
            return QString();
    }
    *error = EEXIST;
    return QString();
}

}  // namespace

// A journal made and written: its descriptor (-1 when none was made, `error` 0 where the place
// cannot make one without a name), the hidden name it was made under (none: made without a name).
struct MadeEnding {
    int fd = -1;
    QString making;
    int error = 0;
    bool unnamed = true;
    bool locked = false;  // its work lock taken (none where the place keeps no locks)
};

namespace {

// The journal's own mode: the prepared one takes the journal's name.
mode_t modeOfJournal(const QString& journalPath) {
    struct stat st {};
    return ::stat(native(journalPath).constData(), &st) == 0 ? (st.st_mode & 0666) : 0644;
}

// Makes the journal (without a name where `unnamed`, else under its hidden one), writes it by
// `write` and syncs it.
MadeEnding makeAndWrite(const QString& journalPath, mode_t mode, bool unnamed,
                        const std::function<int(int fd, const QString& path)>& write) {
    MadeEnding made;
    made.unnamed = unnamed;
    made.fd = makeLocked(journalPath, mode, unnamed, &made.making, &made.error, &made.locked);
    if (made.fd < 0)
        return made;
    const QString writing = made.making.isEmpty() ? QFileInfo(journalPath).absolutePath() : made.making;
    made.error = write(made.fd, writing);
    if (made.error == 0)
        made.error = pel::made(FileStep::Sync, writing, [fd = made.fd] { return ::fsync(fd); });
    return made;
}

// Discards what was made and never named: the file without a name closed, one under its hidden
// name removed.
void discard(MadeEnding& made) {
    if (made.fd < 0)
        return;
    if (!made.making.isEmpty())
        removeName(made.making);
    ::close(made.fd);
    made.fd = -1;
}

// Reads `n` bytes at `at` of the descriptor, past its end zeros; false when they cannot be read.
bool readOrZeros(int fd, qint64 at, qint64 n, char* into) {
    for (qint64 done = 0; done < n;) {
        const ssize_t got = ::pread(fd, into + done, size_t(n - done), off_t(at + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0) {
            std::memset(into + done, 0, size_t(n - done));
            return true;
        }
        done += got;
    }
    return true;
}

}  // namespace

std::unique_ptr<EndingJournal> EndingJournal::named(const QString& journalPath, MadeEnding made, int* error,
                                                    bool* retry) {
    *retry = false;
    *error = made.error;
    if (made.fd < 0) {
        *retry = made.unnamed && made.error == 0;
        return nullptr;
    }
    QString path;
    bool unnamable = false;
    bool nameless = false;
    if (*error == 0) {
        path = giveItsName(made.fd, journalPath, made.making, error);
        unnamable = path.isEmpty() && *error != EEXIST;
        // Every name taken, or (made under its hidden name, which the place could not move) no
        // name given here without replacing what may stand there.
        nameless = path.isEmpty() && (*error == EEXIST || (!made.unnamed && givesNoSecondName(*error)));
    }
    if (*error == 0)
        *error = syncFolderOf(path);
    if (*error == 0)
        return std::unique_ptr<EndingJournal>(new EndingJournal(journalPath, path, made.fd, made.locked));
    if (!path.isEmpty())
        removeName(path);
    else if (!made.making.isEmpty())
        removeName(made.making);
    ::close(made.fd);
    if (nameless) {
        *error = 0;
        return std::unique_ptr<EndingJournal>(new EndingJournal(journalPath, QString(), -1, false));
    }
    *retry = made.unnamed && unnamable;
    return nullptr;
}

std::unique_ptr<EndingJournal> EndingJournal::prepare(const QString& journalPath, Overlay& played, int pageSize,
                                                      int* error) {
    *error = EINVAL;
    if (pageSize <= 0)
        return nullptr;
    const mode_t mode = modeOfJournal(journalPath);
    // Without a name first; where the place cannot make one, or give it a name by a link (no hard
    // links), under the hidden one.
    for (const bool unnamed : {true, false}) {
        bool retry = false;
        std::unique_ptr<EndingJournal> ending =
            named(journalPath,
                  makeAndWrite(journalPath, mode, unnamed,
                               [&](int fd, const QString& path) { return writeJournal(fd, path, played, pageSize); }),
                  error, &retry);
        if (ending || !retry)
            return ending;
    }
    return nullptr;
}

struct EndingJournalWriting::Work {
    QString journalPath;
    mode_t mode = 0644;
    int pageSize = 0;
    std::vector<quint32> numbers;
    quint32 seed = 0;
    QByteArray head;
    // The pages not read from the side file: page 1, and any not written to it whole.
    QHash<quint32, QByteArray> taken;
    int side = -1;  // the side file, read through a descriptor of its own
    std::thread thread;
    MadeEnding made;

    ~Work() {
        if (thread.joinable())
            thread.join();
        discard(made);
        if (side >= 0)
            ::close(side);
    }
    bool readPages(quint32 first, int count, char* into) const {
        const qint64 size = pageSize;
        for (int i = 0; i < count;) {
            if (const auto page = taken.constFind(first + quint32(i)); page != taken.cend()) {
                std::memcpy(into + i * size, page->constData(), size_t(size));
                ++i;
                continue;
            }
            int end = i + 1;
            while (end < count && !taken.contains(first + quint32(end)))
                ++end;
            if (!readOrZeros(side, qint64(first - 1 + quint32(i)) * size, (end - i) * size, into + i * size))
                return false;
            i = end;
        }
        return true;
    }
    void write() {
        try {
            const auto writing = [&](int fd, const QString& path) {
                return writeJournal(fd, path, head, seed, numbers, pageSize, [&](quint32 first, int count, char* into) {
                    return readPages(first, count, into);
                });
            };
            made = makeAndWrite(journalPath, mode, true, writing);
            if (made.fd < 0 && made.error == 0)
                made = makeAndWrite(journalPath, mode, false, writing);
        } catch (...) {
            if (made.error == 0)
                made.error = ENOMEM;
        }
    }
};

EndingJournalWriting::EndingJournalWriting(const QString& journalPath, Overlay& played, int pageSize) {
    if (pageSize <= 0)
        return;
    auto work = std::make_unique<Work>();
    // A descriptor of its own, closed when the writing is done: that drops the locks the trial's
    // connection holds on the side file, which are nobody's business but this run's (the file is
    // the trial's own, in the run's private folder, which no other process opens); SQLite keeps
    // what it holds of its locks in memory, and the trial's connection reads on unaffected.
    work->side = ::open(played.sidePath().constData(), O_RDONLY | O_CLOEXEC);
    if (work->side < 0)
        return;
    work->journalPath = journalPath;
    work->mode = modeOfJournal(journalPath);
    work->pageSize = pageSize;
    work->numbers = pagesToRecord(played, pageSize);
    work->seed = QRandomGenerator::system()->generate();
    work->head = journalHead(work->numbers.size(), played.size() / pageSize, pageSize, work->seed);
    for (const quint32 page : work->numbers) {
        const qint64 at = qint64(page - 1) * pageSize;
        if (page != 1 && played.wroteAll(at, at + pageSize))
            continue;
        QByteArray bytes(pageSize, '\0');
        if (played.read(bytes.data(), pageSize, at) != SQLITE_OK)
            return;
        work->taken.insert(page, bytes);
    }
    // Where no thread can be had, nothing is begun: prepare makes it all.
    try {
        work->thread = std::thread([w = work.get()] { w->write(); });
    } catch (const std::system_error&) {
        return;
    }
    m_work = std::move(work);
}

EndingJournalWriting::~EndingJournalWriting() = default;

void EndingJournalWriting::wait() {
    if (m_work && m_work->thread.joinable())
        m_work->thread.join();
}

std::unique_ptr<EndingJournal> EndingJournal::prepare(std::unique_ptr<EndingJournalWriting> begun,
                                                      const QString& journalPath, Overlay& played, int pageSize,
                                                      int* error) {
    if (!begun || !begun->m_work)
        return prepare(journalPath, played, pageSize, error);
    begun->wait();
    MadeEnding made = std::exchange(begun->m_work->made, MadeEnding{});
    bool retry = false;
    std::unique_ptr<EndingJournal> ending = named(journalPath, std::move(made), error, &retry);
    if (ending || !retry)
        return ending;
    // Made without a name, which the place cannot give it: made anew under the hidden one.
    retry = false;
    return named(journalPath,
                 makeAndWrite(journalPath, modeOfJournal(journalPath), false,
                              [&](int fd, const QString& path) { return writeJournal(fd, path, played, pageSize); }),
                 error, &retry);
}

EndingJournal::~EndingJournal() {
    // One an ending could not put in place stays: the file may hold pages of the play-back, and
    // only this journal takes it to what was judged. Let go, it is the next opening's to use.
    if (!(m_unplaced && !m_exchanged))
        drop();
    if (m_fd >= 0)
        ::close(m_fd);
}

void EndingJournal::drop() {
    if (m_exchanged || m_dropped)
        return;
    m_dropped = true;
    if (m_path.isEmpty())
        return;
    removeName(m_path);
    if (m_companion)
        removeName(companionName(m_path));
    vacated(m_path);
}

int EndingJournal::endInto(sqlite3_file* file, Overlay& played) {
    if (m_dropped)
        return EIO;
    if (m_ended)
        return 0;
    if (m_path.isEmpty()) {
        // Nameless: the file written as judged in place, the changed journal left where it stands
        // to be judged anew.
        if (const int rc = played.writeInto(file); rc != SQLITE_OK)
            return errnoOfFailure(rc);
        m_written = true;
        m_ended = true;
        return 0;
    }
    if (!m_exchanged) {
        // Where the place keeps no locks, the run of the changed journal about to take this one's
        // name is known by this one under a second name until that one is told (companionName).
        if (!m_locked && !m_companion) {
            const QString companion = companionName(m_path);
            m_companion = made(FileStep::Link, companion, [&] {
                              return ::link(native(m_path).constData(), native(companion).constData());
                          }) == 0;
        }
        // Under another name than the first, what a kill leaves from here on is found by an
        // ordinary opening through the gate.
        if (m_path != endingName(m_journalPath, 1))
            keepTheGate(m_journalPath);
        int error = 0;
        const QString kept = putInPlace(m_path, m_journalPath, &error);
        if (kept.isEmpty()) {
            m_unplaced = true;
            return error;
        }
        m_path = kept;
        m_exchanged = true;
        if (const int error = syncFolderOf(m_journalPath))
            return error;
    }
    if (!m_written) {
        if (const int rc = played.writeInto(file); rc != SQLITE_OK)
            return errnoOfFailure(rc);
        m_written = true;
    }
    // The journal put in place goes as SQLite's own goes once its write is whole: by its name.
    if (const int error = removeName(m_journalPath))
        return error;
    m_ended = true;
    return syncFolderOf(m_journalPath);
}

namespace {

// Removes a prepared journal's name, and its second name where the place keeps no locks.
void removeWithItsCompanion(const QString& path) {
    removeName(path);
    removeCompanionOf(path);
    vacated(path);
}

// What a run that died left at the path, taken up (`taken`): a second name of the journal standing
// goes, a changed journal set aside is told, a prepared journal kept for the judgement
// (`prepared`, its lock held) or removed.
void settleTakenUp(const QString& databasePath, const QString& journalPath, const QString& path, int taken,
                   QString* prepared) {
    if (!stillNames(taken, path)) {
        ::close(taken);
        return;
    }
    if (isPrepared(taken)) {
        if (prepared && prepared->isEmpty()) {
            *prepared = path;
            holdUnderName(path, taken);
            return;
        }
        removeWithItsCompanion(path);
    } else if (sameJournal(path, journalPath)) {
        // A second name of what stands at the journal's name, linked by an ending that died before
        // it put its journal there: what stands is judged as it is.
        removeName(path);
        vacated(path);
    } else {
        // Set aside by an ending whose run died before telling it.
        holdUnderName(path, taken);
        const QString told = moveToToldName(path);
        noteSetAsideJournal({databasePath, told, SetAsideJournal::Why::ChangedWhilePlayed, false});
        return;
    }
    ::close(taken);
}

// The changed journals this process has told where they stand, kept for runs not shown ended:
// each told once.
std::mutex& toldInPlaceMutex() {
    static std::mutex mutex;
    return mutex;
}
QSet<QString>& toldInPlace() {
    static QSet<QString>* told = new QSet<QString>;
    return *told;
}

// What stood at a name an ending gives.
enum class Found { Nothing, Settled, Alive, Undecided };

// Settles what stands at the path beside the journal, if anything. What stands under a hidden name
// (`making`) was never whole, and goes untold. What a run alive or not shown ended keeps is left as
// it stands; a changed journal so kept is told there, once by this process.
Found settleAt(const QString& databasePath, const QString& journalPath, const QString& path, QString* prepared,
               const QString& recordAt, bool making = false) {
    struct stat st {};
    if (::lstat(native(path).constData(), &st) != 0)
        return Found::Nothing;
    if (!S_ISREG(st.st_mode) || heldByThisRun(path))
        return Found::Settled;
    const TakenUp taken = takeUp(path, recordAt);
    if (taken.fd >= 0 && making) {
        if (stillNames(taken.fd, path))
            removeName(path);
        ::close(taken.fd);
        return Found::Settled;
    }
    if (taken.fd >= 0) {
        settleTakenUp(databasePath, journalPath, path, taken.fd, prepared);
        return Found::Settled;
    }
    if (taken.held)
        return Found::Alive;
    if (!making) {
        const int fd = openPlainFileToRead(native(path), false);
        const bool changed = fd >= 0 && !isPrepared(fd);
        if (fd >= 0)
            ::close(fd);
        bool tell = changed && !sameJournal(path, journalPath);
        if (tell) {
            std::lock_guard lock(toldInPlaceMutex());
            tell = !toldInPlace().contains(path);
            toldInPlace().insert(path);
        }
        if (tell)
            noteSetAsideJournal({databasePath, path, SetAsideJournal::Why::ChangedWhilePlayed, false});
    }
    return Found::Undecided;
}

// Settles what a prepared journal's second name (companionName) left beside the ending's name
// holds: it goes with the changed journal it names the run of, or alone, once its run has ended.
void settleCompanion(const QString& ending) {
    const QString companion = companionName(ending);
    struct stat st {};
    if (::lstat(native(companion).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return;
    const TakenUp taken = takeUp(companion);
    if (taken.fd < 0)
        return;
    if (stillNames(taken.fd, companion) && isPrepared(taken.fd))
        removeName(companion);
    ::close(taken.fd);
}

}  // namespace

EndingsLeft settleEndingsOfDeadRuns(const QString& databasePath, const QString& journalPath, bool keepPrepared) {
    EndingsLeft left;
    const auto count = [&](Found found) {
        left.found = left.found || found != Found::Nothing;
        if (found == Found::Alive)
            left.kept = std::max(left.kept, EndingsLeft::Kept::Alive);
        if (found == Found::Undecided)
            left.kept = EndingsLeft::Kept::Undecided;
    };
    // Every name an ending gives, whichever stands: two endings at once may leave the second alone
    // (behind a gate at the first, where no journal is to be judged; an ordinary opening looks at
    // the first alone).
    bool gate = false;
    for (int n = 1; n <= kMostEndings; ++n) {
        const QString path = endingName(journalPath, n);
        if (n == 1) {
            struct stat st {};
            const bool standing = ::lstat(native(path).constData(), &st) == 0;
            if (!standing && !keepPrepared)
                break;
            gate = standing && isGate(st);
            left.found = left.found || gate;
        }
        // Beside a journal still to be judged: also what a run killed while it made or put its own
        // in place left (a journal an earlier version was writing under its hidden name, a second
        // name of the changed journal).
        if (keepPrepared) {
            // Never whole: no play-back waits for it, and it keeps nothing from being judged.
            left.found = settleAt(databasePath, journalPath, makingName(journalPath, n), nullptr, QString(), true) !=
                             Found::Nothing ||
                         left.found;
            count(settleAt(databasePath, journalPath, changedName(path), nullptr, companionName(path)));
        }
        if (n == 1 && gate)
            continue;
        const Found found =
            settleAt(databasePath, journalPath, path, keepPrepared ? &left.prepared : nullptr, companionName(path));
        count(found);
        // Left alone once what it named the run of is told; looked at only beside a journal to be
        // judged, or where something stood at the ending's name.
        if (found == Found::Settled || (found == Found::Nothing && keepPrepared))
            settleCompanion(path);
    }
    // A gate with nothing past it goes.
    if (gate && !othersStand(journalPath)) {
        struct stat st {};
        if (::lstat(native(endingName(journalPath, 1)).constData(), &st) == 0 && isGate(st))
            removeName(endingName(journalPath, 1));
    }
    // What makers that have ended left under hidden names as they made journals for it: looked for
    // only beside a journal to be judged (no folder is read on an ordinary opening).
    if (keepPrepared)
        removeFilesLeftUnnamed(QFileInfo(journalPath).absolutePath(), makingShape(journalPath));
    return left;
}

bool usePreparedEnding(const QString& databasePath, const QString& journalPath, const QString& prepared) {
    int error = 0;
    const QString kept = putInPlace(prepared, journalPath, &error);
    if (kept.isEmpty())
        return false;
    // Now the journal judged: a dead run's no more.
    if (kept != prepared)
        letGoOf(prepared);
    syncFolderOf(journalPath);
    const QString told = moveToToldName(kept);
    noteSetAsideJournal({databasePath, told, SetAsideJournal::Why::ChangedWhilePlayed, false});
    return true;
}

void removePreparedEnding(const QString& prepared) {
    removeWithItsCompanion(prepared);
    letGoOf(prepared);
}

bool isEndingJournal(const JournalSource& journal) {
    QByteArray head(kTagAt + kPreparedTag.size(), '\0');
    return journal.size() >= head.size() && journal.read(0, head.size(), head.data()) &&
           head.startsWith(journalMagic()) && head.mid(kTagAt) == kPreparedTag;
}

QString moveToToldName(const QString& setAside) {
    const QString journal = setAside.left(setAside.lastIndexOf(kEndingSuffix));
    const QString told =
        moveToAFreeName(setAside, [&] { return setAsideJournalName(journal.chopped(journalSuffix().size())); });
    // Told under its free name: no run's any more, nor the second name that said whose it was.
    letGoOf(setAside);
    if (!told.isEmpty()) {
        removeCompanionOf(setAside);
        vacated(setAside);
    }
    if (told.isEmpty())
        return setAside;
    syncFolderOf(told);
    return told;
}

}  // namespace pel
