#include "core/platform/db/journal/WriteAheadLog.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/db/journal/RepairPlacement.h"
#include "core/platform/db/journal/RunLeftovers.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QUrl>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace pel {

namespace {

constexpr int kWalHeader = 32;
constexpr int kFrameHeader = 24;
constexpr quint32 kWalMagic = 0x377f0682;
constexpr quint32 kWalFormat = 3007000;

quint32 bigEndian32(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
}

// SQLite's checksum of a log: two sums over 32-bit words, read big-endian when the magic's low
// bit is set and little-endian otherwise, carried on from the sums before.
void walChecksum(bool bigEndianWords, const char* data, int n, quint32 sums[2]) {
    quint32 s1 = sums[0];
    quint32 s2 = sums[1];
    const auto* b = reinterpret_cast<const unsigned char*>(data);
    const auto word = [&](int at) {
        return bigEndianWords ? (quint32(b[at]) << 24) | (quint32(b[at + 1]) << 16) | (quint32(b[at + 2]) << 8) |
                                    quint32(b[at + 3])
                              : (quint32(b[at + 3]) << 24) | (quint32(b[at + 2]) << 16) | (quint32(b[at + 1]) << 8) |
                                    quint32(b[at]);
    };
    for (int i = 0; i + 8 <= n; i += 8) {
        s1 += word(i) + s2;
        s2 += word(i + 4) + s1;
    }
    sums[0] = s1;
    sums[1] = s2;
}

thread_local WalToPlay* t_walToPlay = nullptr;

// Reads up to n bytes at `at` of the descriptor, again where a read is cut short: the bytes read
// (fewer where the file ends), or -1 on an error (errno set).
qint64 readAt(int fd, char* into, qint64 n, qint64 at) {
    qint64 done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, into + done, size_t(n - done), at + done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// ---- The file system that serves only the log kept -------------------------------------------

struct CheckedWal {
    LayeredFile layered;
    bool served;  // SQLite's reads are the source's (WalToPlay::source) until it writes the log
    WalToPlay* toPlay;
};

struct WalLayer : LayerBelow {
    sqlite3_vfs vfs{};
    QByteArray name;
};

CheckedWal* checked(sqlite3_file* f) {
    return reinterpret_cast<CheckedWal*>(f);
}

void refuse(CheckedWal* file) {
    if (file->toPlay)
        file->toPlay->refused = true;
}

// What SQLite reads of the log is read from the source (the log's kept copy, or the log as it
// was looked at), never from what stands at its name: what is played is what was kept, read at
// the cost of a read of the file and not of the log held whole. With no source (no log stood, or an
// empty one), the log at the name must hold nothing.
int walRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    CheckedWal* file = checked(f);
    sqlite3_file* below = file->layered.below;
    const int source = file->served && file->toPlay ? file->toPlay->source : -1;
    if (!file->served)
        return below->pMethods->xRead(below, buf, n, at);
    if (source < 0) {
        const int rc = below->pMethods->xRead(below, buf, n, at);
        if (rc != SQLITE_OK)
            return rc;
        refuse(file);
        return SQLITE_IOERR_READ;
    }
    const qint64 got = readAt(source, static_cast<char*>(buf), n, at);
    if (got < 0)
        return SQLITE_IOERR_READ;
    if (got == n)
        return SQLITE_OK;
    // As SQLite's own file system answers a read past the end.
    std::memset(static_cast<char*>(buf) + got, 0, size_t(n - got));
    return SQLITE_IOERR_SHORT_READ;
}

int walWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    CheckedWal* file = checked(f);
    file->served = false;
    return file->layered.below->pMethods->xWrite(file->layered.below, buf, n, at);
}

int walTruncate(sqlite3_file* f, sqlite3_int64 size) {
    CheckedWal* file = checked(f);
    file->served = false;
    return file->layered.below->pMethods->xTruncate(file->layered.below, size);
}

const sqlite3_io_methods& walMethods() {
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m = passThroughAllFileMethods();
        m.xRead = walRead;
        m.xWrite = walWrite;
        m.xTruncate = walTruncate;
        return m;
    }();
    return methods;
}

// Holds the log SQLite has just opened by its name through a descriptor of its own (WalToPlay::opened),
// the file the name held before SQLite opened it (`before`) and holds now, and the one looked at
// (WalToPlay::looked) where one was; with none standing before, the empty one SQLite made. False
// when the name holds another by then.
bool holdOpenedLog(WalToPlay& toPlay, const char* name, const std::optional<WhichFile>& before) {
    const int held = openPlainFileToRead(QByteArray(name), false);
    const std::optional<WhichFile> now = whichFileOf(held);
    if (!now || (before ? !before->sameFile(*now) : now->size != 0) ||
        (toPlay.looked && !toPlay.looked->sameFile(*now))) {
        if (held >= 0)
            ::close(held);
        return false;
    }
    if (toPlay.opened >= 0)
        ::close(toPlay.opened);
    toPlay.opened = held;
    return true;
}

int walLayerOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
    // Every other file is the file system below's own, opened into the room given.
    if (!(flags & SQLITE_OPEN_WAL) || !name)
        return lower->xOpen(lower, name, f, flags, outFlags);
    const std::optional<WhichFile> before = whichFileAt(QByteArray(name));
    const int rc = openBelow(vfs, name, f, int(sizeof(CheckedWal)), flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    CheckedWal* file = checked(f);
    file->toPlay = WalToPlay::of(name);
    // Outside an opening no log is ever opened: one put beside a connection that holds no lock
    // between statements (another program that put the file in that mode, a copy) is met by a new
    // opening, which keeps it anew.
    if (!file->toPlay) {
        f->pMethods = &walMethods();
        f->pMethods->xClose(f);
        f->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    file->served = true;
    f->pMethods = &walMethods();
    sqlite3_int64 size = 0;
    sqlite3_file* below = file->layered.below;
    const qint64 lookedSize = file->toPlay->looked ? file->toPlay->looked->size : 0;
    if (below->pMethods->xFileSize(below, &size) != SQLITE_OK || size != lookedSize ||
        !holdOpenedLog(*file->toPlay, name, before)) {
        refuse(file);
        f->pMethods->xClose(f);
        f->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return SQLITE_OK;
}

// Notes a file set aside, or left, in place of the log as SQLite deleted it, to be told.
void tellInPlaceOfLog(const WalToPlay& toPlay, const QString& log, const QString& aside, SetAsideJournal::Why why) {
    const QString database = toPlay.database.isEmpty() ? log.chopped(4) : toPlay.database;
    SetAsideJournal told{database, aside.isEmpty() ? log : aside,
                         aside.isEmpty() ? SetAsideJournal::Why::LeftInPlaceOfThePlayed : why, false};
    told.writeAheadLog = told.why == SetAsideJournal::Why::NotTheFiles;
    noteSetAsideJournal(told);
}

// SQLite deletes the log by its name as the file goes back to its mode, once it has written the
// log into the file and closed it (or unopened, beside a file of no pages): only the log it opened
// (held open by WalToPlay meanwhile, so that no other file is it) is deleted. Another file
// standing there by then (a memo of the user's, another copy's log renamed over it) is moved to a
// name SQLite does not read, never over another, and told; where the place cannot move it, left
// and told by its name. With no log opened, only an empty one is deleted.
int walLayerDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
    WalToPlay* toPlay = name ? WalToPlay::of(name) : nullptr;
    if (!toPlay)
        return lower->xDelete(lower, name, syncDir);
    // None standing is said as SQLite's own file system says it.
    if (!whichFileAt(QByteArray(name)))
        return lower->xDelete(lower, name, syncDir);
    const QString log = QFile::decodeName(name);
    if (const int refused = fileStep(FileStep::Remove, log)) {
        errno = refused;
        return SQLITE_IOERR_DELETE;
    }
    const std::optional<WhichFile> standing = whichFileAt(QByteArray(name));
    const std::optional<WhichFile> opened = whichFileOf(toPlay->opened);
    if (!standing || (opened ? standing->sameFile(*opened) : standing->plain && standing->size == 0))
        return lower->xDelete(lower, name, syncDir);
    const QString aside = moveToAFreeName(log, [&] { return freeNameBeside(log, QStringLiteral(".set-aside")); });
    // Beside a log played, it came in the log's place; with none opened, nothing of it was read.
    tellInPlaceOfLog(*toPlay, log, aside,
                     opened ? SetAsideJournal::Why::InPlaceOfThePlayedLog : SetAsideJournal::Why::NotTheFiles);
    return SQLITE_OK;
}

// ---- Frames -----------------------------------------------------------------------------------

bool pageSizeTaken(int pageSize) {
    return pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
}

}  // namespace

WalFrames walFramesRead(qint64 size, const std::function<qint64(char* into, qint64 n, qint64 at)>& read,
                        bool toTheFirstCommit) {
    WalFrames frames;
    char header[kWalHeader];
    if (size < kWalHeader || read(header, kWalHeader, 0) != kWalHeader)
        return frames;
    const quint32 magic = bigEndian32(header);
    if ((magic & 0xFFFFFFFEu) != kWalMagic)
        return frames;
    frames.magic = true;
    const int pageSize = int(bigEndian32(header + 8));
    // Whole frames the bytes hold: at the header's page size, or at the smallest where it gives none.
    frames.framesHeld = int((size - kWalHeader) / (kFrameHeader + (pageSizeTaken(pageSize) ? pageSize : 512)));
    if (!pageSizeTaken(pageSize))
        return frames;
    if (bigEndian32(header + 4) != kWalFormat) {
        frames.formatKnown = false;
        return frames;
    }
    const bool bigEndianWords = (magic & 1) != 0;
    quint32 sums[2] = {0, 0};
    walChecksum(bigEndianWords, header, 24, sums);
    if (sums[0] != bigEndian32(header + 24) || sums[1] != bigEndian32(header + 28))
        return frames;
    frames.headerSound = true;
    frames.pageSize = pageSize;
    const quint32 salt1 = bigEndian32(header + 16);
    const quint32 salt2 = bigEndian32(header + 20);
    const qint64 frameSize = kFrameHeader + pageSize;
    QByteArray buffer(frameSize, Qt::Uninitialized);
    int frame = 0;
    for (qint64 offset = kWalHeader; offset + frameSize <= size; offset += frameSize) {
        if (read(buffer.data(), frameSize, offset) != frameSize)
            break;
        const char* at = buffer.constData();
        const quint32 commitSize = bigEndian32(at + 4);
        if (bigEndian32(at) == 0 || bigEndian32(at + 8) != salt1 || bigEndian32(at + 12) != salt2) {
            // SQLite begins a log anew over one written back whole, its first salt moved on by one.
            frames.earlierRoundFollows = bigEndian32(at + 8) == salt1 - 1;
            break;
        }
        walChecksum(bigEndianWords, at, 8, sums);
        walChecksum(bigEndianWords, at + kFrameHeader, pageSize, sums);
        if (sums[0] != bigEndian32(at + 16) || sums[1] != bigEndian32(at + 20))
            break;
        ++frame;
        if (commitSize != 0) {
            frames.committed = frame;
            frames.pagesAfter = commitSize;
            if (toTheFirstCommit)
                break;
        }
    }
    frames.taken = frame;
    return frames;
}

namespace {

// ---- Reading ----------------------------------------------------------------------------------

enum class Read { Missing, NotAFile, Unreadable, Read };

// A log opened to be looked at: its descriptor (closed with it), and which file it is and its size
// then.
struct OpenedLog {
    int fd = -1;
    WhichFile which;
    OpenedLog() = default;
    OpenedLog(const OpenedLog&) = delete;
    OpenedLog& operator=(const OpenedLog&) = delete;
    ~OpenedLog() {
        if (fd >= 0)
            ::close(fd);
    }
    int release() { return std::exchange(fd, -1); }
};

// Opens the log without waiting on what stands at its name and through no link. Unreadable leaves
// the cause in errno.
Read openLog(const QByteArray& path, OpenedLog& log) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Read::Missing : Read::Unreadable;
    if (!S_ISREG(st.st_mode))
        return Read::NotAFile;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Read::Missing : errno == ELOOP || errno == ENXIO ? Read::NotAFile : Read::Unreadable;
    log.fd = fd;
    const std::optional<WhichFile> which = whichFileOf(fd);
    if (!which)
        return Read::Unreadable;
    if (!which->plain)
        return Read::NotAFile;
    log.which = *which;
    return Read::Read;
}

// Whether the plain file at the path holds what the log held as it was opened, byte for byte.
bool holdsTheLog(const QString& path, const OpenedLog& log) {
    OpenedLog other;
    if (openLog(QFile::encodeName(path), other) != Read::Read || other.which.size != log.which.size)
        return false;
    QByteArray one(1 << 20, Qt::Uninitialized);
    QByteArray two(1 << 20, Qt::Uninitialized);
    for (qint64 at = 0; at < log.which.size; at += one.size()) {
        const qint64 n = std::min<qint64>(one.size(), log.which.size - at);
        if (readAt(log.fd, one.data(), n, at) != n || readAt(other.fd, two.data(), n, at) != n ||
            std::memcmp(one.constData(), two.constData(), size_t(n)) != 0)
            return false;
    }
    return true;
}

// Holds the file exclusively through its handle (no connection of another program has it open in
// that mode then: each holds it shared while the log is open). A file another program holds for a
// moment (a writer committing, a tool's write-back as it closes, another opening playing the same
// log) refuses even the shared hold: that is waited for as the exclusive one is. False when it
// stays held.
bool holdExclusively(sqlite3_file* file, const std::function<bool(int)>& waitMore) {
    int level = SQLITE_LOCK_SHARED;
    for (int count = 0;; ++count) {
        if (file->pMethods->xLock(file, level) == SQLITE_OK) {
            if (level == SQLITE_LOCK_EXCLUSIVE)
                return true;
            level = SQLITE_LOCK_EXCLUSIVE;
            continue;
        }
        if (!waitMore || !waitMore(count))
            break;
    }
    file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    return false;
}

// The file's first n bytes (fewer in a file that holds fewer), read through its handle.
bool readHeld(sqlite3_file* file, QByteArray& into, int n) {
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return false;
    into.resize(int(std::min<sqlite3_int64>(n, size)));
    return file->pMethods->xRead(file, into.data(), int(into.size()), 0) == SQLITE_OK;
}

// The answer of a statement of one row and one column on the connection; null when it fails.
std::optional<QByteArray> single(sqlite3* db, const char* sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    const auto finalized = qScopeGuard([&] { sqlite3_finalize(stmt); });
    if (sqlite3_step(stmt) != SQLITE_ROW)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    return QByteArray(text ? text : "");
}
// What stands at the log's name is not to be played and cannot be moved.
VbError walStuckError(const QString& databasePath, const QString& wal) {
    return VbError(dberr::ReadOnly,
                   QStringLiteral("データベース '%1' の横に、このファイルのものと確かめられない書き込みログ '%2' が"
                                  "ありますが、名前を変えられないため開けません(書き込みできない場所にあるなど)。"
                                  "'%2' を除いてフォルダを書き込みできる場所にコピーしてから開いてください。")
                       .arg(databasePath, wal));
}

// Sets the log aside beside the file under a name SQLite does not read (never over another file),
// and notes it to be told.
void setLogAside(const QString& databasePath, const QByteArray& wal, SetAsideJournal::Why why) {
    const QString log = QFile::decodeName(wal);
    const QString aside = moveToAFreeName(log, [&] { return freeNameBeside(log, QStringLiteral(".set-aside")); });
    if (aside.isEmpty())
        throw walStuckError(databasePath, log);
    SetAsideJournal told{databasePath, aside, why, false};
    told.writeAheadLog = true;
    noteSetAsideJournal(told);
}

// What stands at the log's name, as SQLite would take it.
enum class LogFound {
    None,              // nothing, or an empty file
    NotALog,           // no plain file, or one without SQLite's magic: SQLite would delete it
    FormatUnknown,     // a log of a format SQLite refuses to read
    NothingCommitted,  // a log SQLite takes whole and that commits nothing, or holds no frame: SQLite
                       // removes it, and nothing of it is lost
    NotTaken,          // frames SQLite does not take (its header or a frame before the first commit
                       // broken), none before them committing: SQLite would delete it unplayed, and
                       // with it whatever the frames hold
    Commits,           // a log SQLite plays
};

// The log at `wal` (opened on `log`), looked at as SQLite recovers it. Raises walNotReadableError
// (DiskIo naming the log when the disk fails it) when it cannot be read.
LogFound logFound(const QString& databasePath, const QByteArray& wal, OpenedLog& log) {
    const auto unreadable = [&] {
        if (errno == EACCES || errno == EPERM)
            throw walNotReadableError(databasePath, QFile::decodeName(wal));
        throwDbError(dberr::DiskIo, QFile::decodeName(wal));
    };
    switch (openLog(wal, log)) {
    case Read::Missing: return LogFound::None;
    case Read::NotAFile: return LogFound::NotALog;
    case Read::Unreadable: unreadable(); break;
    case Read::Read: break;
    }
    if (log.which.size == 0)
        return LogFound::None;
    bool failed = false;
    const WalFrames frames = walFramesRead(
        log.which.size,
        [&](char* into, qint64 n, qint64 at) {
            const qint64 got = readAt(log.fd, into, n, at);
            failed = failed || got < 0;
            return got;
        },
        true);
    if (failed)
        unreadable();
    if (!frames.magic)
        return LogFound::NotALog;
    if (!frames.formatKnown)
        return LogFound::FormatUnknown;
    if (frames.committed > 0)
        return LogFound::Commits;
    // Read to its end: no frame commits.
    const bool takenWhole =
        frames.headerSound && (frames.taken == frames.framesHeld || frames.earlierRoundFollows);
    return frames.framesHeld == 0 || takenWhole ? LogFound::NothingCommitted : LogFound::NotTaken;
}

// ---- Keeping the file and the log as they stood ---------------------------------------------

constexpr int kMostKeptPairs = 1000;

// Makes the file at `path` anew (never over a name that stands), locked, written by `write` (given
// the descriptor) and synced before it bears the name: 0, or the errno (EEXIST: the name stands).
int keepAs(const QString& path, mode_t mode, const std::function<int(int fd)>& write) {
    const int fd = makeLockedFile(path, mode, nullptr, [&](int made) {
        const int error = write(made);
        return error ? error : syncFile(made, path);
    });
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

// Writes the file's bytes, read through its handle (held exclusively) a MiB at a time, through the
// descriptor of `path`; 0, or the errno.
int copyThroughHandle(sqlite3_file* file, int fd, const QString& path) {
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return EIO;
    QByteArray chunk;
    for (sqlite3_int64 at = 0; at < size; at += chunk.size()) {
        chunk.resize(qsizetype(std::min<sqlite3_int64>(1 << 20, size - at)));
        if (file->pMethods->xRead(file, chunk.data(), int(chunk.size()), at) != SQLITE_OK)
            return EIO;
        if (const int error = writeAll(fd, path, chunk))
            return error;
    }
    return 0;
}

// Copies the log's bytes as it was opened through the descriptor of `path`, a MiB at a time; 0, or
// the errno.
int copyLog(const OpenedLog& log, int fd, const QString& path) {
    QByteArray chunk;
    for (qint64 at = 0; at < log.which.size; at += chunk.size()) {
        chunk.resize(qsizetype(std::min<qint64>(1 << 20, log.which.size - at)));
        if (readAt(log.fd, chunk.data(), chunk.size(), at) != chunk.size())
            return EIO;
        if (const int error = writeAll(fd, path, chunk))
            return error;
    }
    return 0;
}

// Removes a file the opening kept (told to the file-step hook first); false where it stands still.
bool removeKept(const QString& path) {
    if (const int refused = fileStep(FileStep::Remove, path)) {
        errno = refused;
        return false;
    }
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
}

// Keeps the file (read through its held handle) and the log beside the database at `real` (SQLite's
// name for it), unless a pair whose log is this one stands already: that pair is the state before
// anything of it was played. The log is kept first, so that a log kept alone that is this log
// marks where an opening killed before it kept the file left off (nothing is played before both
// stand): the file is kept beside it. Where the file cannot be kept, the log's copy goes again (it
// holds the log that still stands at its name, and would only take the room the user is asked to
// make). Notes the pair in `toPlay`, its kept log the source of SQLite's reads of the log; raises
// walNotKeptError when it cannot be made.
void keepFileAndLog(sqlite3_file* file, const QString& databasePath, const QString& real, const OpenedLog& log,
                    WalToPlay& toPlay) {
    struct stat st {};
    const mode_t mode = ::stat(QFile::encodeName(real).constData(), &st) == 0 ? (st.st_mode & 0666) : 0600;
    const auto keep = [&](const QString& path, bool ofTheFile) {
        return keepAs(path, mode, [&](int fd) {
            return ofTheFile ? copyThroughHandle(file, fd, path) : copyLog(log, fd, path);
        });
    };
    for (int n = 1; n <= kMostKeptPairs; ++n) {
        const QString keptFile = keptFileBeforeLog(real, n);
        const QString keptLog = keptLogOf(keptFile);
        const bool fileStands = ::lstat(QFile::encodeName(keptFile).constData(), &st) == 0;
        const bool logStands = ::lstat(QFile::encodeName(keptLog).constData(), &st) == 0;
        const bool thisLog =
            logStands && S_ISREG(st.st_mode) && st.st_size == log.which.size && holdsTheLog(keptLog, log);
        if ((logStands && !thisLog) || (fileStands && !logStands))
            continue;
        int error = logStands ? 0 : keep(keptLog, false);
        if (error == EEXIST)
            continue;
        if (!error && !fileStands) {
            error = keep(keptFile, true);
            if (error)
                removeKept(keptLog);
        }
        if (error == EEXIST)
            continue;
        if (error)
            throw walNotKeptError(databasePath, error);
        syncFolder(QFileInfo(keptFile).absolutePath());
        // SQLite reads the log from here: the bytes kept.
        OpenedLog kept;
        if (openLog(QFile::encodeName(keptLog), kept) != Read::Read || kept.which.size != log.which.size)
            throw walNotKeptError(databasePath, EIO);
        toPlay.source = kept.release();
        toPlay.keptFile = keptFile;
        toPlay.keptLog = keptLog;
        return;
    }
    throw walNotKeptError(databasePath, EEXIST);
}

// Whether the plain file at the path begins with the bytes (no link followed).
bool beginsWith(const QString& path, const QByteArray& bytes) {
    OpenedLog file;
    QByteArray head(bytes.size(), Qt::Uninitialized);
    return openLog(QFile::encodeName(path), file) == Read::Read &&
           readAt(file.fd, head.data(), head.size(), 0) == head.size() && head == bytes;
}

// The pairs kept beside the case before the one at `keptFile`, as this code keeps them (a file of
// SQLite's format, a log of its magic: never a file of the user's that only bears such a name),
// removed, the file of each first (a log left alone is no pair, and stays); the names of those
// removed.
QStringList earlierPairsRemoved(const QString& keptFile) {
    const QString real = keptFile.left(keptFile.lastIndexOf(QStringLiteral(".ログ反映前")));
    QStringList removed;
    for (int n = 1; n <= kMostKeptPairs; ++n) {
        const QString earlier = keptFileBeforeLog(real, n);
        const QString earlierLog = keptLogOf(earlier);
        if (earlier == keptFile || !beginsWith(earlier, QByteArray("SQLite format 3", 16)))
            continue;
        QByteArray magic(4, Qt::Uninitialized);
        qToBigEndian(kWalMagic, magic.data());
        QByteArray magicBig = magic;
        magicBig[3] = char(magicBig.at(3) | 1);
        if (!beginsWith(earlierLog, magic) && !beginsWith(earlierLog, magicBig))
            continue;
        if (removeKept(earlier) && removeKept(earlierLog))
            removed << earlier << earlierLog;
    }
    return removed;
}

// Whether SQLite's check finds the file whole, read as it stands (nothing beside it read).
bool wholeAsItStands(const QString& path) {
    sqlite3* db = nullptr;
    const auto closed = qScopeGuard([&] { sqlite3_close(db); });
    const QByteArray uri = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        return false;
    return single(db, "PRAGMA integrity_check") == QByteArray("ok");
}

// Removes the file at SQLite's name for it, where it is still the one `held` is open on (no other
// put there since; -1: whatever stands); false where it stands still.
bool removeAtSqlitesName(const QByteArray& name, int held) {
    const std::optional<WhichFile> standing = whichFileAt(name);
    if (!standing)
        return true;
    if (held >= 0) {
        const std::optional<WhichFile> opened = whichFileOf(held);
        if (!opened || !standing->sameFile(*opened))
            return true;
    }
    return removeKept(QFile::decodeName(name));
}

}  // namespace

WalToPlay::Ended checkWhatWasPlayed(sqlite3* db, WalToPlay& toPlay, bool unread) {
    if (toPlay.keptFile.isEmpty() || toPlay.refused)
        return WalToPlay::Ended::NotChecked;
    if (!unread) {
        const std::optional<QByteArray> check = single(db, "PRAGMA integrity_check");
        if (check == QByteArray("ok"))
            return toPlay.ended = WalToPlay::Ended::Whole;
        const int rc = sqlite3_errcode(db) & 0xff;
        if (!check && rc != SQLITE_CORRUPT && rc != SQLITE_NOTADB)
            throwSqliteError(db, sqlite3_extended_errcode(db), toPlay.database);
    }
    if (!wholeAsItStands(toPlay.keptFile))
        return WalToPlay::Ended::NotChecked;
    // The connection lets go of the log without writing it into the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // The file's copy first: a log kept alone that is the log beside the file is given the file
    // again by the next opening, which plays and checks it anew.
    removeKept(toPlay.keptFile);
    // Held exclusively still: no other connection has the log's shared memory open. It goes
    // before the log, which the next opening would otherwise not play again to remove it.
    removeAtSqlitesName(toPlay.wal.chopped(4) + "-shm", -1);
    if (!removeAtSqlitesName(toPlay.wal, toPlay.opened))
        throw walStuckError(toPlay.database, QFile::decodeName(toPlay.wal));
    return toPlay.ended = WalToPlay::Ended::DidNotFit;
}

void removeToolsSharedMemory(sqlite3* db) {
    const QByteArray wal = walSqliteUses(db);
    if (!wal.isEmpty())
        removeAtSqlitesName(wal.chopped(4) + "-shm", -1);
}

QByteArray walSqliteUses(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return file && *file ? QByteArray(sqlite3_filename_wal(file)) : QByteArray();
}

WalFrames walFramesOf(const QByteArray& log, bool toTheFirstCommit) {
    return walFramesRead(
        log.size(),
        [&](char* into, qint64 n, qint64 at) {
            const qint64 got = std::clamp<qint64>(log.size() - at, 0, n);
            std::memcpy(into, log.constData() + at, size_t(got));
            return got;
        },
        toTheFirstCommit);
}

WalToPlay::WalToPlay(const QByteArray& wal) : wal(wal), m_outer(t_walToPlay) {
    t_walToPlay = this;
}

WalToPlay::~WalToPlay() {
    t_walToPlay = m_outer;
    if (opened >= 0)
        ::close(opened);
    if (source >= 0)
        ::close(source);
    if (keptFile.isEmpty() || refused)
        return;
    SetAsideJournal told{database, keptFile, SetAsideJournal::Why::LogPlayed, false};
    told.writeAheadLog = true;
    told.keptLog = keptLog;
    if (ended == Ended::DidNotFit) {
        told.why = SetAsideJournal::Why::LogDidNotFit;
        told.setAside = keptLog;
        // The file's copy, where the place would not let it go, is named too.
        told.keptLog = QFileInfo::exists(keptFile) ? keptFile : QString();
    }
    try {
        if (ended == Ended::Whole)
            told.replaced = earlierPairsRemoved(keptFile);
        noteSetAsideJournal(told);
    } catch (...) {
        // Left untold: the pair stands beside the file under its names.
    }
}

QString keptFileBeforeLog(const QString& databasePath, int n) {
    return databasePath + QStringLiteral(".ログ反映前") + (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
}

QString keptLogOf(const QString& keptFile) {
    return keptFile + QStringLiteral(".wal");
}

WalToPlay* WalToPlay::of(const char* wal) {
    for (WalToPlay* toPlay = t_walToPlay; toPlay; toPlay = toPlay->m_outer) {
        if (wal && toPlay->wal == wal)
            return toPlay;
    }
    return nullptr;
}

const char* walCheckedFileSystemOver(const char* belowName) {
    static std::mutex mutex;
    static std::map<QByteArray, std::unique_ptr<WalLayer>> layers;
    std::lock_guard lock(mutex);
    const QByteArray key(belowName ? belowName : "");
    if (const auto it = layers.find(key); it != layers.end())
        return it->second->name.constData();
    sqlite3_vfs* lower = sqlite3_vfs_find(belowName);
    if (!lower)
        return belowName;
    auto layer = std::make_unique<WalLayer>();
    layer->below = lower;
    layer->name = "pel-wal-" + QByteArray::number(qulonglong(layers.size())) + "-" + key;
    passThroughFileSystem(layer->vfs, layer->name.constData(), layer.get(), int(sizeof(CheckedWal)));
    // Every file but the log is the file system below's, opened into the same room.
    layer->vfs.szOsFile = std::max(layer->vfs.szOsFile, lower->szOsFile);
    layer->vfs.xOpen = walLayerOpen;
    layer->vfs.xDelete = walLayerDelete;
    if (sqlite3_vfs_register(&layer->vfs, 0) != SQLITE_OK)
        return belowName;
    const char* name = layer->name.constData();
    layers.emplace(key, std::move(layer));
    return name;
}

bool inWriteAheadLogMode(sqlite3* db) {
    return single(db, "PRAGMA main.journal_mode") == QByteArray("wal");
}

bool headerInWriteAheadLogMode(sqlite3* db) {
    sqlite3_file* file = db ? mainFileOf(db) : nullptr;
    QByteArray header;
    return file && readHeld(file, header, 100) && header.size() >= 100 && header.at(19) == 2;
}

VbError logModeWhileOpenError(const QString& databasePath) {
    // Told as a file moved under the connection is (movedWhileOpenError): what was open is gone.
    return VbError(dberr::FileNotFound,
                   QStringLiteral("データベース '%1' は、開いている間にほかのプログラムによって書き込みログを使う形式に"
                                  "変えられたため、この操作では読めませんでした。次の操作では開き直して読みますので、"
                                  "もう一度操作してください。")
                       .arg(databasePath));
}

namespace {

// The database's path, every link on the way resolved (as far as it exists).
QString resolvedPath(const QString& databasePath) {
    const QFileInfo info(databasePath);
    return info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
}

// Whether the file and its folder may be written (a log made, played, set aside).
bool placeWritable(const QString& resolved) {
    return ::access(QFile::encodeName(QFileInfo(resolved).absolutePath()).constData(), W_OK) == 0 &&
           ::access(QFile::encodeName(resolved).constData(), W_OK) == 0;
}

}  // namespace

bool placeOfFileWritable(const QString& databasePath) {
    return placeWritable(resolvedPath(databasePath));
}

bool readAsItStandsOnAReadOnlyPlace(sqlite3* db, const QString& databasePath) {
    // SQLite opens a file it may not write only to read: nothing more is looked at otherwise.
    if (sqlite3_db_readonly(db, "main") != 1 || !headerInWriteAheadLogMode(db))
        return false;
    const QString resolved = resolvedPath(databasePath);
    if (placeWritable(resolved))
        return false;
    if (walStandsBeside(databasePath))
        throw journalUnplayedByAReaderError(databasePath);
    // A tool's shared memory of the log (and an empty log) beside it hold nothing to play: what
    // decides is whether anything can write the file.
    if (!nothingCanWrite(resolved))
        throw logModeOnAPlaceOthersWriteError(databasePath);
    return true;
}

bool nothingCanWrite(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct statx file {};
    if (::statx(AT_FDCWD, name.constData(), 0, STATX_BASIC_STATS | STATX_MNT_ID, &file) != 0)
        return false;
    if ((file.stx_attributes_mask & STATX_ATTR_IMMUTABLE) && (file.stx_attributes & STATX_ATTR_IMMUTABLE))
        return true;
    struct statvfs place {};
    if (::statvfs(name.constData(), &place) != 0 || !(place.f_flag & ST_RDONLY))
        return false;
    // Whether the file system itself is read-only is in its options of the mount the file is on
    // ("<id> <parent> <major:minor> <root> <mount point> <options> … - <kind> <source> <its
    // options>"): a mount of its own that only reads may stand beside one that writes it.
    QFile mounts(QStringLiteral("/proc/self/mountinfo"));
    if (!mounts.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mountId = QByteArray::number(file.stx_mnt_id);
    const QByteArray device = QByteArray::number(file.stx_dev_major) + ':' + QByteArray::number(file.stx_dev_minor);
    static const QSet<QByteArray> ownKinds{"ext2",  "ext3",  "ext4",    "xfs",     "btrfs",    "f2fs",  "jfs",
                                          "reiserfs", "nilfs2", "vfat", "msdos", "exfat",   "ntfs",    "ntfs3",
                                          "hfs",   "hfsplus", "iso9660", "udf", "squashfs", "erofs", "cramfs",
                                          "romfs", "tmpfs"};
    for (const QByteArray& line : mounts.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5 || ((file.stx_mask & STATX_MNT_ID) ? fields[0] != mountId : fields[2] != device))
            continue;
        const qsizetype dash = fields.indexOf("-");
        if (dash < 0 || dash + 3 >= fields.size())
            return false;
        return ownKinds.contains(fields[dash + 1]) && fields[dash + 3].split(',').contains("ro");
    }
    return false;
}

bool walStandsBeside(const QString& databasePath) {
    struct stat st {};
    if (::lstat(QFile::encodeName(resolvedPath(databasePath) + QStringLiteral("-wal")).constData(), &st) != 0)
        return false;
    return !S_ISREG(st.st_mode) || st.st_size > 0;
}

void keepWriteAheadLog(sqlite3* db, const QString& databasePath, WalToPlay& toPlay, bool journalToPlay,
                       const std::function<bool(int)>& waitMore) {
    const QByteArray& wal = toPlay.wal;
    toPlay.database = databasePath;
    struct stat st {};
    if (wal.isEmpty() || ::lstat(wal.constData(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size == 0))
        return;
    // SQLite leaves no log beside a journal of its own to play back: the journal is played, and the
    // log kept aside unplayed.
    if (journalToPlay) {
        setLogAside(databasePath, wal, S_ISREG(st.st_mode) ? SetAsideJournal::Why::NotTheFiles : SetAsideJournal::Why::NotALog);
        return;
    }
    // On a place that cannot be written a log can be neither kept, nor played, nor set aside:
    // whatever the file's mode.
    if (sqlite3_db_readonly(db, "main") == 1 && !placeWritable(resolvedPath(databasePath)))
        throw journalUnplayedByAReaderError(databasePath);
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        throwDbError(dberr::CannotOpen, databasePath);
    if (!holdExclusively(file, waitMore))
        throw fileInUseError(databasePath);
    OpenedLog log;
    switch (logFound(databasePath, wal, log)) {
    case LogFound::None: return;
    case LogFound::NotALog: setLogAside(databasePath, wal, SetAsideJournal::Why::NotALog); return;
    // SQLite would delete a log it cannot read whole unplayed: kept before it sees it.
    case LogFound::FormatUnknown:
    case LogFound::NotTaken: setLogAside(databasePath, wal, SetAsideJournal::Why::NotWhole); return;
    case LogFound::NothingCommitted:
        // SQLite's to remove, read as it was looked at.
        toPlay.looked = log.which;
        toPlay.source = log.release();
        return;
    case LogFound::Commits: break;
    }
    keepFileAndLog(file, databasePath, QFile::decodeName(wal).chopped(4), log, toPlay);
    toPlay.looked = log.which;
}

JournalBeside walBeside(const QString& databasePath) {
    if (!walStandsBeside(databasePath))
        return JournalBeside::None;
    // Read through SQLite's own handle, as an opening reads (a second descriptor of this process's,
    // once closed, would drop the locks a connection of it may hold on the file).
    // Opened to be written, never written: only so may its handle ask for the locks that tell a
    // connection using the log.
    sqlite3* db = nullptr;
    const auto closed = qScopeGuard([&] { sqlite3_close(db); });
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return JournalBeside::MayBeOwn;
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        return JournalBeside::MayBeOwn;
    // Where this user cannot write the file SQLite opened it only to read, through a descriptor
    // that can take no exclusive lock whoever holds the file: the opening says the place cannot be
    // written, and so does the search.
    if (sqlite3_db_readonly(db, "main") == 1)
        return JournalBeside::MayBeOwn;
    // A connection using the log holds the file shared for as long as it is open.
    if (!holdExclusively(file, {}))
        return JournalBeside::InUse;
    file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    try {
        OpenedLog log;
        switch (logFound(databasePath, walSqliteUses(db), log)) {
        case LogFound::None: return JournalBeside::None;
        case LogFound::NotALog:
        case LogFound::FormatUnknown:
        case LogFound::NotTaken: return JournalBeside::Refused;
        case LogFound::NothingCommitted:
        case LogFound::Commits: break;
        }
    } catch (const std::exception&) {
        // Unreadable: the opening says why.
    }
    return JournalBeside::MayBeOwn;
}

QString walLeftForItsFolderText(const QString& databasePath) {
    return QStringLiteral("データベース '%1' の横に、ほかのプログラムが残した書き込みログがあります。このﾌｫﾙﾀﾞを"
                          "開くと、ファイルとログを今のまま別の名前で残してから、ログの書き込みをデータベースに"
                          "反映します(反映するとデータベースが壊れるログは、反映せずに残します)。")
        .arg(databasePath);
}

QString walRefusedText(const QString& databasePath) {
    return QStringLiteral("データベース '%1' の横に、書き込みログの名前で、SQLite が読める書き込みログではないものが"
                          "置かれています。このﾌｫﾙﾀﾞを開くと、それは反映せずに別の名前で残します。")
        .arg(databasePath);
}

VbError walNotKeptError(const QString& databasePath, int error) {
    const QString what = QStringLiteral("データベース '%1' の横に、ほかのプログラムが残した書き込みログがありますが、");
    const QString unplayed = QStringLiteral("ログの書き込みは反映せずに、データベースもログも元のまま残してあります。");
    switch (error) {
    case ENOSPC:
    case EDQUOT:
        return VbError(dberr::DiskFull,
                       (what + QStringLiteral("反映する前のファイルとログを残すためのディスクの空きが足りないため、") +
                        unplayed + QStringLiteral("空きを作ってから、開き直してください。"))
                           .arg(databasePath));
    case EACCES:
    case EPERM:
    case EROFS: return walUnplayedByAReaderError(databasePath, false);
    case EEXIST: {
        const QString first = keptFileBeforeLog(resolvedPath(databasePath), 1);
        return VbError(dberr::Generic,
                       (what + QStringLiteral("反映する前のファイルとログを残すための名前('%2'、'%3'…'%4' と、それぞれの"
                                              "名前に '.wal' を付けたもの)がすべてほかのファイルに使われているため、") +
                        unplayed + QStringLiteral("それらのファイルを別のフォルダーへ移してから、開き直してください。"))
                           .arg(databasePath, first, keptFileBeforeLog(resolvedPath(databasePath), 2),
                                keptFileBeforeLog(resolvedPath(databasePath), kMostKeptPairs)));
    }
    default:
        return VbError(dberr::DiskIo,
                       (what + QStringLiteral("反映する前のファイルとログを残せなかった(ディスクまたはネットワークの"
                                              "エラー)ため、") +
                        unplayed)
                           .arg(databasePath));
    }
}

VbError walUnplayedByAReaderError(const QString& databasePath, bool placeWritable) {
    if (!placeWritable)
        return VbError(dberr::ReadOnly,
                       QStringLiteral("データベース '%1' の横に、ほかのプログラムが残した書き込みログがありますが、"
                                      "書き込みできない場所にあるため、反映する前のファイルとログを残すことができず、"
                                      "ログの書き込みを反映できません。"
                                      "フォルダを書き込みできる場所にコピーしてから開いてください。")
                           .arg(databasePath));
    return VbError(dberr::ReadOnly, walLeftForItsFolderText(databasePath) +
                                        QStringLiteral("ﾌｫﾙﾀﾞを開いてから、もう一度操作してください。"));
}

VbError logModeOnAPlaceOthersWriteError(const QString& databasePath) {
    return VbError(dberr::ReadOnly,
                   QStringLiteral("データベース '%1' は、ほかのプログラムによって書き込みログを使う形式にされたまま、"
                                  "書き込みできない場所にあります。ここではほかのユーザーやプログラムが書き込んでも"
                                  "それを知ることができず、正しく読めないことがあるため、開きません。"
                                  "フォルダを書き込みできる場所にコピーしてから開いてください。")
                       .arg(databasePath));
}

VbError walNotReadableError(const QString& databasePath, const QString& wal) {
    return VbError(dberr::DiskIo,
                   QStringLiteral("データベース '%1' の書き込みログ '%2' を読む権限がない(ほかのユーザーのファイル"
                                  "など)ため、ログの書き込みをデータベースに反映できません。"
                                  "データベースは開かず、元のまま残してあります。'%2' を読めるようにしてから、"
                                  "開き直してください。")
                       .arg(databasePath, wal));
}

QString setAsideLogText(const SetAsideJournal& log) {
    QString what;
    switch (log.why) {
    case SetAsideJournal::Why::LogPlayed: {
        QString text = QStringLiteral("データベース '%1' の横に、ほかのプログラムが残した書き込みログがありました。"
                                      "その書き込みをデータベースに反映しました。反映する前のデータベースを '%2'、"
                                      "ログを '%3' という名前で残してあります。")
                           .arg(log.database, log.setAside, log.keptLog);
        if (!log.replaced.isEmpty())
            text += QStringLiteral("以前にログを反映したときに残した %1 は、今回残したものに置き換えて削除しました。")
                        .arg(QLatin1Char('\'') + log.replaced.join(QStringLiteral("'、'")) + QLatin1Char('\''));
        return text;
    }
    case SetAsideJournal::Why::LogDidNotFit:
        return QStringLiteral("データベース '%1' の横に、ほかのプログラムが残した書き込みログがありましたが、"
                              "このデータベースに合わないログでした(反映した結果を SQLite が調べると破損していた、"
                              "または読めなかった)。そのため反映せずに、データベースは元のまま変えていません。"
                              "ログは '%2' という名前で残してあります。")
                   .arg(log.database, log.setAside) +
               (log.keptLog.isEmpty() ? QString()
                                      : QStringLiteral("反映する前のデータベースの写し '%1' も残っています。").arg(log.keptLog));
    case SetAsideJournal::Why::NotALog:
        return QStringLiteral("データベース '%1' の書き込みログの名前の場所に、書き込みログではない%3が置かれていました。"
                              "データベースを開けるように、削除せずに '%2' という名前に変えて残しました。"
                              "データベースは今のまま使います。")
            .arg(log.database, log.setAside,
                 QFileInfo(log.setAside).isDir() ? QStringLiteral("フォルダー") : QStringLiteral("ファイル"));
    case SetAsideJournal::Why::NotWhole:
        what = QStringLiteral("データベース '%1' の横に、SQLite では読めない(形式が違うか、壊れている)書き込みログが"
                              "残っていました。そのため、");
        break;
    default:
        what = QStringLiteral("データベース '%1' の横に、書き込み途中の記録と書き込みログが両方残っていました。"
                              "書き込み途中の記録でデータベースを元に戻し、");
        break;
    }
    return (what + QStringLiteral("ログの書き込みはデータベースに反映せずに、'%2' という名前で残しました。"))
        .arg(log.database, log.setAside);
}

}  // namespace pel