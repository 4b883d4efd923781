#include "core/platform/db/journal/WriteAheadLog.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/db/journal/RunLeftovers.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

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

// The page size a database header gives (offset 16; 1 stands for 65536).
int pageSizeOfHeader(const char* head) {
    const int size = (int(static_cast<unsigned char>(head[16])) << 8) | int(static_cast<unsigned char>(head[17]));
    return size == 1 ? 65536 : size;
}

thread_local JudgedWal* t_judgedWal = nullptr;

// ---- The file system that serves only the log judged ----------------------------------------

struct CheckedWal {
    LayeredFile layered;
    const QByteArray* judged;  // the bytes SQLite may read; null once SQLite has written
    QByteArray kept;           // the judged bytes, held for the handle's life
    JudgedWal* judgement;
};

struct WalLayer : LayerBelow {
    sqlite3_vfs vfs{};
    QByteArray name;
};

CheckedWal* checked(sqlite3_file* f) {
    return reinterpret_cast<CheckedWal*>(f);
}

void refuse(CheckedWal* file) {
    if (file->judgement)
        file->judgement->refused = true;
}

int walRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    CheckedWal* file = checked(f);
    sqlite3_file* below = file->layered.below;
    const int rc = below->pMethods->xRead(below, buf, n, at);
    if (!file->judged || (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ))
        return rc;
    const QByteArray& judged = *file->judged;
    // What was read must be the bytes judged, and nothing past them.
    const qint64 within = std::clamp<qint64>(judged.size() - at, 0, n);
    const bool same = (within == 0 || std::memcmp(buf, judged.constData() + at, size_t(within)) == 0) &&
                      (within == n || rc == SQLITE_IOERR_SHORT_READ);
    if (same)
        return rc;
    refuse(file);
    return SQLITE_IOERR_READ;
}

int walWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    CheckedWal* file = checked(f);
    file->judged = nullptr;
    return file->layered.below->pMethods->xWrite(file->layered.below, buf, n, at);
}

int walTruncate(sqlite3_file* f, sqlite3_int64 size) {
    CheckedWal* file = checked(f);
    file->judged = nullptr;
    return file->layered.below->pMethods->xTruncate(file->layered.below, size);
}

int walClose(sqlite3_file* f) {
    checked(f)->kept.~QByteArray();
    return closeBelow(f);
}

const sqlite3_io_methods& walMethods() {
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m = passThroughAllFileMethods();
        m.xClose = walClose;
        m.xRead = walRead;
        m.xWrite = walWrite;
        m.xTruncate = walTruncate;
        return m;
    }();
    return methods;
}

// Holds the log SQLite has just opened by its name through a descriptor of the judgement's own,
// the file the name held before SQLite opened it (`before`) and holds now; with none standing
// before, the empty one SQLite made. False when the name holds another by then.
bool holdOpenedLog(JudgedWal& judgement, const char* name, const std::optional<WhichFile>& before) {
    const int held = openPlainFileToRead(QByteArray(name), false);
    const std::optional<WhichFile> now = whichFileOf(held);
    if (!now || (before ? !before->sameFile(*now) : now->size != 0)) {
        if (held >= 0)
            ::close(held);
        return false;
    }
    if (judgement.opened >= 0)
        ::close(judgement.opened);
    judgement.opened = held;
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
    new (&file->kept) QByteArray();
    file->judgement = JudgedWal::of(name);
    // Outside an opening no log is ever opened: one put beside a connection that holds no lock
    // between statements (another program that put the file in that mode, a copy) is met by a new
    // opening and a new judgement.
    if (!file->judgement) {
        f->pMethods = &walMethods();
        f->pMethods->xClose(f);
        f->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    if (file->judgement && file->judgement->bytes)
        file->kept = *file->judgement->bytes;
    file->judged = &file->kept;
    f->pMethods = &walMethods();
    sqlite3_int64 size = 0;
    sqlite3_file* below = file->layered.below;
    if (below->pMethods->xFileSize(below, &size) != SQLITE_OK || size != file->kept.size() ||
        !holdOpenedLog(*file->judgement, name, before)) {
        refuse(file);
        f->pMethods->xClose(f);
        f->pMethods = nullptr;
        return SQLITE_CANTOPEN;
    }
    return SQLITE_OK;
}

// Notes a file set aside, or left, in place of the log as SQLite deleted it, to be told.
void tellInPlaceOfLog(const JudgedWal& judged, const QString& log, const QString& aside, SetAsideJournal::Why why) {
    const QString database = judged.database.isEmpty() ? log.chopped(4) : judged.database;
    SetAsideJournal told{database, aside.isEmpty() ? log : aside,
                         aside.isEmpty() ? SetAsideJournal::Why::LeftInPlaceOfThePlayed : why, false};
    told.writeAheadLog = told.why == SetAsideJournal::Why::NotTheFiles;
    noteSetAsideJournal(told);
}

// SQLite deletes the log by its name as the file goes back to its mode, once it has written the
// log into the file and closed it (or unopened, beside a file of no pages): only the log it opened
// (held open by the judgement meanwhile, so that no other file is it) is deleted. Another file
// standing there by then (a memo of the user's, another copy's log renamed over it) is moved to a
// name SQLite does not read, never over another, and told; where the place cannot move it, left
// and told by its name. With no log opened, only an empty one is deleted.
int walLayerDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    sqlite3_vfs* lower = static_cast<LayerBelow*>(vfs->pAppData)->below;
    JudgedWal* judged = name ? JudgedWal::of(name) : nullptr;
    if (!judged)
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
    const std::optional<WhichFile> opened = whichFileOf(judged->opened);
    // The log is written into the file (and synced) before SQLite deletes it.
    judged->endPage1Hold();
    if (!standing || (opened ? standing->sameFile(*opened) : standing->plain && standing->size == 0))
        return lower->xDelete(lower, name, syncDir);
    const QString aside = moveToAFreeName(log, [&] { return freeNameBeside(log, QStringLiteral(".set-aside")); });
    // Beside a log played, it came in the log's place; with none opened, nothing of it was read.
    tellInPlaceOfLog(*judged, log, aside,
                     opened ? SetAsideJournal::Why::InPlaceOfThePlayedLog : SetAsideJournal::Why::NotTheFiles);
    return SQLITE_OK;
}

// ---- Reading and judging ----------------------------------------------------------------------

enum class Read { Missing, NotAFile, Unreadable, Read };

// The log's bytes, read without waiting on what stands at its name and through no link. Unreadable
// leaves the cause in errno.
Read readLog(const QByteArray& path, QByteArray& into) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? Read::Missing : Read::Unreadable;
    if (!S_ISREG(st.st_mode))
        return Read::NotAFile;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? Read::Missing : errno == ELOOP || errno == ENXIO ? Read::NotAFile : Read::Unreadable;
    const auto closed = qScopeGuard([&] { ::close(fd); });
    if (::fstat(fd, &st) != 0)
        return Read::Unreadable;
    if (!S_ISREG(st.st_mode))
        return Read::NotAFile;
    into.resize(qsizetype(st.st_size));
    qint64 done = 0;
    while (done < into.size()) {
        const ssize_t got = ::pread(fd, into.data() + done, size_t(into.size() - done), done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return Read::Unreadable;
        done += got;
    }
    // Grown since it was sized: not read whole.
    char more = 0;
    if (::pread(fd, &more, 1, done) != 0) {
        errno = EIO;
        return Read::Unreadable;
    }
    return Read::Read;
}

// Holds the file exclusively through its handle (no connection of another program has it open in
// that mode then: each holds it shared while the log is open). False when it stays held.
bool holdExclusively(sqlite3_file* file, const std::function<bool(int)>& waitMore) {
    if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK) {
        for (int count = 0;; ++count) {
            if (file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK)
                return true;
            if (!waitMore || !waitMore(count))
                break;
        }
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

std::optional<QSet<QByteArray>> tablesOf(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr) != SQLITE_OK)
        return std::nullopt;
    const auto finalized = qScopeGuard([&] { sqlite3_finalize(stmt); });
    QSet<QByteArray> tables;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        tables.insert(QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))));
    if (rc != SQLITE_DONE)
        return std::nullopt;
    return tables;
}

// A connection to the copy a log is tried on (read and written as the log leaves it), closed with it.
struct PlayedCopyConnection {
    sqlite3* db = nullptr;
    explicit PlayedCopyConnection(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        // The log is read into the connection's own memory: no shared memory is made beside it.
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~PlayedCopyConnection() { sqlite3_close(db); }
    PlayedCopyConnection(const PlayedCopyConnection&) = delete;
    PlayedCopyConnection& operator=(const PlayedCopyConnection&) = delete;
};

enum class WalTrial { Passed, NotTheFiles, WithoutPage1, NotWhole };

// Whether two images of page 1 hold the settings of one file, which no write of rows or tables
// changes: the page size, the modes of writing and reading (a file read in write-ahead-log mode
// says so in every image its log holds), the room reserved in each page, the payload fractions,
// the vacuum settings and the text encoding.
bool sameSettings(const char* a, const char* b) {
    return std::memcmp(a + 16, b + 16, 8) == 0 && std::memcmp(a + 52, b + 52, 8) == 0 &&
           std::memcmp(a + 64, b + 64, 4) == 0;
}

// Whether the log's first image of page 1 (`first`) is SQLite's next write of the file's page 1
// (`page1`), as the file's own writer makes it when none of the log is in the file yet: the change
// counter one on and the version written for that counter (SQLite writes both with every image of
// page 1), the header's name and the room reserved for later use as they were. What else the write
// changed on page 1 (the size, the free pages, the tables, the user version, the version of
// SQLite) is its own.
bool nextWriteOfTheFile(const char* first, const char* page1) {
    const quint32 counter = bigEndian32(page1 + 24) + 1;
    if (bigEndian32(first + 24) != counter || bigEndian32(first + 92) != counter)
        return false;
    return std::memcmp(first, page1, 16) == 0 && std::memcmp(first + 72, page1 + 72, 20) == 0;
}

// Whether each write of the log is one SQLite makes of the file, `filePages` pages long, as the
// writes before it left it (WriteAheadLog.h says how); notes in `everyPage` (as indexes into
// frames.writes) those that write every page the file keeps after them. A write that does not
// follow from the file's own size is another file's (NotTheFiles); one that does not follow from
// the log's writes before it, or from its own page 1, is no whole write (NotWhole).
WalTrial eachWriteFollows(const QByteArray& log, const WalFrames& frames, qint64 filePages, bool autoVacuum,
                          std::vector<size_t>& everyPage) {
    // SQLite never writes the page that holds the file's byte at 1 GiB (its locks live there).
    const qint64 lockPage = 0x40000000 / frames.pageSize + 1;
    qint64 pages = filePages;
    bool sizeOfTheFile = true;  // the size before the write is the file's, no image of page 1 of the log's yet
    for (size_t i = 0; i < frames.writes.size(); ++i) {
        const WalFrames::Write& write = frames.writes[i];
        const qint64 after = write.pagesAfter;
        const WalTrial wrong = sizeOfTheFile ? WalTrial::NotTheFiles : WalTrial::NotWhole;
        if (write.page1 >= 0) {
            // Its page 1 says the size it leaves (SQLite writes the size with the counter it is
            // valid for into every image of page 1 in that mode).
            const char* page1 = log.constData() + write.page1;
            if (bigEndian32(page1 + 28) != write.pagesAfter || bigEndian32(page1 + 92) != bigEndian32(page1 + 24))
                return WalTrial::NotWhole;
        } else if (after != pages) {
            return wrong;
        }
        // The pages it writes in (from, to], the page of the locks counted as written.
        const auto written = [&](qint64 from, qint64 to) {
            const auto begin = std::upper_bound(write.pages.begin(), write.pages.end(), quint32(from));
            const auto end = std::upper_bound(write.pages.begin(), write.pages.end(), quint32(to));
            const bool locks = lockPage > from && lockPage <= to && !std::binary_search(begin, end, quint32(lockPage));
            return qint64(end - begin) + (locks ? 1 : 0);
        };
        const bool everyPageKept = written(0, after) == after;
        if (after > pages ? written(pages, after) != after - pages : after < pages && !autoVacuum && !everyPageKept)
            return wrong;
        if (everyPageKept)
            everyPage.push_back(i);
        pages = after;
        sizeOfTheFile = sizeOfTheFile && write.page1 < 0;
    }
    return WalTrial::Passed;
}

// Whether every page the log writes (and the file keeps after it) holds its last image in the file
// already, read through the file's handle: the log's write-back into the file is done.
bool wholeInFile(const QByteArray& log, const WalFrames& frames, sqlite3_file* file) {
    QByteArray page(frames.pageSize, Qt::Uninitialized);
    for (const auto& [number, image] : frames.lastImages) {
        if (number > frames.pagesAfter)
            continue;
        if (file->pMethods->xRead(file, page.data(), frames.pageSize, sqlite3_int64(number - 1) * frames.pageSize) !=
                SQLITE_OK ||
            std::memcmp(page.constData(), log.constData() + image, size_t(frames.pageSize)) != 0)
            return false;
    }
    return true;
}

// The tests from the files alone: the log's frames and its images of page 1 against the file's,
// each of its writes against the file's size, then the file's pages against the log's when the
// file's page 1 is no longer the one before it. Notes in `everyPage` the writes of every page
// the file keeps (eachWriteFollows), which the trial weighs.
WalTrial fitOfLog(const QByteArray& log, const WalFrames& frames, const QByteArray& page1, sqlite3_file* file,
                  std::vector<size_t>& everyPage) {
    sqlite3_int64 fileSize = 0;
    if (file->pMethods->xFileSize(file, &fileSize) != SQLITE_OK)
        return WalTrial::NotTheFiles;
    if (!frames.formatKnown || !frames.headerSound)
        return WalTrial::NotWhole;
    if (page1.size() < 100 || pageSizeOfHeader(page1.constData()) != frames.pageSize)
        return WalTrial::NotTheFiles;
    if (frames.page1Images.empty())
        return WalTrial::WithoutPage1;
    // The file's size in pages as SQLite counts them, a part page as one.
    const qint64 filePages = (fileSize + frames.pageSize - 1) / frames.pageSize;
    const auto image = [&](size_t i) { return log.constData() + frames.page1Images[i]; };
    const auto counter = [](const char* page) { return bigEndian32(page + 24); };
    const auto applicationId = [](const char* page) { return bigEndian32(page + 68); };
    for (size_t i = 0; i < frames.page1Images.size(); ++i) {
        if (!sameSettings(image(i), page1.constData()) || applicationId(image(i)) != applicationId(page1.constData()))
            return WalTrial::NotTheFiles;
        if (i > 0 && counter(image(i)) != counter(image(i - 1)) && counter(image(i)) != counter(image(i - 1)) + 1)
            return WalTrial::NotTheFiles;
    }
    // None of it in the file yet. (A file with automatic vacuum says so at offset 52, the largest
    // root page it keeps track of; every image of page 1 says the same: sameSettings.)
    if (nextWriteOfTheFile(image(0), page1.constData()))
        return eachWriteFollows(log, frames, filePages, bigEndian32(page1.constData() + 52) != 0, everyPage);
    // All of it in the file already. A page 1 alike is no sign on its own: in that mode a write
    // seldom changes page 1, and two copies that grew alike hold the same.
    return wholeInFile(log, frames, file) ? WalTrial::Passed : WalTrial::NotTheFiles;
}

// A copy (`into`) of the trial's copy of the file with the log's first `frames` frames beside it:
// the file as they leave it, once SQLite reads it. False when it cannot be made.
bool copyWithLogUpTo(const QString& fileCopy, const QByteArray& log, int frames, int pageSize, const QString& into) {
    if (!QFile::copy(fileCopy, into))
        return false;
    if (frames == 0)
        return true;
    QFile out(into + QStringLiteral("-wal"));
    const QByteArray part = log.left(kWalHeader + qsizetype(frames) * (kFrameHeader + pageSize));
    return out.open(QIODevice::NewOnly | QIODevice::WriteOnly) && out.write(part) == part.size() && out.flush();
}

// Whether the statement answers the same rows on both connections, in the same order, each value
// as the same text (a value as SQLite quotes it tells its kind too); none when either fails.
std::optional<bool> sameAnswers(sqlite3* a, sqlite3* b, const QByteArray& sql) {
    sqlite3_stmt* first = nullptr;
    sqlite3_stmt* second = nullptr;
    const auto finalized = qScopeGuard([&] {
        sqlite3_finalize(first);
        sqlite3_finalize(second);
    });
    if (sqlite3_prepare_v2(a, sql.constData(), int(sql.size()), &first, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(b, sql.constData(), int(sql.size()), &second, nullptr) != SQLITE_OK)
        return std::nullopt;
    for (;;) {
        const int rc = sqlite3_step(first);
        const int rc2 = sqlite3_step(second);
        if ((rc != SQLITE_ROW && rc != SQLITE_DONE) || (rc2 != SQLITE_ROW && rc2 != SQLITE_DONE))
            return std::nullopt;
        if (rc != rc2)
            return false;
        if (rc == SQLITE_DONE)
            return true;
        for (int i = 0; i < sqlite3_column_count(first); ++i) {
            const auto* x = sqlite3_column_text(first, i);
            const auto* y = sqlite3_column_text(second, i);
            const int n = sqlite3_column_bytes(first, i);
            if (n != sqlite3_column_bytes(second, i) || (x && y && std::memcmp(x, y, size_t(n)) != 0) || !x != !y)
                return false;
        }
    }
}

// Whether the two files hold the same tables (as their definitions say them) and, in each, the same
// rows, each as often (a virtual table's in the tables its module keeps); none when either cannot
// be read whole. What a VACUUM changes (the pages the rows stand on, the row ids a table without
// a key of its own gives them) is no change.
std::optional<bool> sameRows(const QString& a, const QString& b) {
    PlayedCopyConnection first(a);
    PlayedCopyConnection second(b);
    if (!first.db || !second.db)
        return std::nullopt;
    std::optional<bool> same =
        sameAnswers(first.db, second.db, "SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY type, name");
    if (same != true)
        return same;
    sqlite3_stmt* tables = nullptr;
    const auto finalized = qScopeGuard([&] { sqlite3_finalize(tables); });
    if (sqlite3_prepare_v2(first.db,
                           "SELECT name, (SELECT group_concat(printf('quote(\"%w\")', c.name), ', ') "
                           "FROM pragma_table_info(m.name) AS c), (SELECT count(*) FROM pragma_table_info(m.name)) "
                           "FROM sqlite_master AS m "
                           "WHERE type = 'table' AND sql NOT LIKE 'CREATE VIRTUAL TABLE%'",
                           -1, &tables, nullptr) != SQLITE_OK)
        return std::nullopt;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(tables)) == SQLITE_ROW) {
        const QByteArray table(reinterpret_cast<const char*>(sqlite3_column_text(tables, 0)));
        const QByteArray columns(reinterpret_cast<const char*>(sqlite3_column_text(tables, 1)));
        if (columns.isEmpty())
            return std::nullopt;
        QByteArray order;
        for (int i = 1, n = sqlite3_column_int(tables, 2); i <= n; ++i)
            order += (i > 1 ? ", " : "") + QByteArray::number(i);
        const QByteArray sql = "SELECT " + columns + " FROM \"" + QByteArray(table).replace('"', "\"\"") +
                               "\" ORDER BY " + order;
        same = sameAnswers(first.db, second.db, sql);
        if (same != true)
            return same;
    }
    return rc == SQLITE_DONE ? std::optional<bool>(true) : std::nullopt;
}

// The log played by SQLite into a private copy of the file, judged as a journal's trial judges;
// each write of every page the file keeps (`everyPage`, indexes into frames.writes) weighed by
// the rows it leaves against those it found.
WalTrial tryTheLog(sqlite3* db, const QString& databasePath, const QByteArray& log, const WalFrames& frames,
                   const std::vector<size_t>& everyPage) {
    // Of the shape a journal's trial folder has, so that one a kill left is removed as theirs are.
    removeTrialFoldersOfDeadRuns();
    const QString pattern = trialFolderPattern();
    const QString room = privateRunFolder();
    QTemporaryDir folder(pattern);
    if (pattern.isEmpty() || !folder.isValid())
        throw trialNotMadeError(databasePath, room);
    const QString copy = folder.filePath(QStringLiteral("case"));
    if (!copyHeldFile(db, copy))
        throw trialNotMadeError(databasePath, room);
    std::optional<QSet<QByteArray>> tablesNow;
    {
        PlayedCopyConnection before(copy);
        if (before.db)
            tablesNow = tablesOf(before.db);
    }
    QFile::remove(copy + QStringLiteral("-wal"));
    // Such a write leaves nothing of what stood before it to show whose it is: the log is the
    // file's only where the write kept the rows it found.
    for (const size_t write : everyPage) {
        const QString before = folder.filePath(QStringLiteral("before"));
        const QString after = folder.filePath(QStringLiteral("after"));
        const auto removed = qScopeGuard([&] {
            for (const QString& name : {before, after}) {
                QFile::remove(name + QStringLiteral("-wal"));
                QFile::remove(name);
            }
        });
        if (!copyWithLogUpTo(copy, log, write == 0 ? 0 : frames.writes[write - 1].frames, frames.pageSize, before) ||
            !copyWithLogUpTo(copy, log, frames.writes[write].frames, frames.pageSize, after))
            throw trialNotMadeError(databasePath, room);
        const std::optional<bool> same = sameRows(before, after);
        if (!same)
            return WalTrial::NotWhole;
        if (!*same)
            return WalTrial::NotTheFiles;
    }
    {
        QFile out(copy + QStringLiteral("-wal"));
        if (!out.open(QIODevice::NewOnly | QIODevice::WriteOnly) || out.write(log) != log.size() || !out.flush())
            throw trialNotMadeError(databasePath, room);
    }
    {
        PlayedCopyConnection played(copy);
        if (!played.db)
            throw trialNotMadeError(databasePath, room);
        if (single(played.db, "PRAGMA integrity_check") != QByteArray("ok"))
            return WalTrial::NotWhole;
        const std::optional<QByteArray> pages = single(played.db, "PRAGMA page_count");
        if (!pages || pages->toLongLong() != qint64(frames.pagesAfter))
            return WalTrial::NotWhole;
        const std::optional<QSet<QByteArray>> tablesAfter = tablesOf(played.db);
        if (!tablesAfter)
            return WalTrial::NotWhole;
        if (tablesNow && !tablesAfter->isEmpty() && !tablesNow->contains(*tablesAfter) &&
            !tablesAfter->contains(*tablesNow))
            return WalTrial::NotWhole;
        // SQLite took exactly the frames read here, and wrote them all into the copy.
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(played.db, "PRAGMA wal_checkpoint(FULL)", -1, &stmt, nullptr) != SQLITE_OK)
            return WalTrial::NotWhole;
        const bool whole = sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 0 &&
                           sqlite3_column_int(stmt, 1) == frames.committed &&
                           sqlite3_column_int(stmt, 2) == frames.committed;
        sqlite3_finalize(stmt);
        if (!whole)
            return WalTrial::NotWhole;
    }
    // Page 1 as SQLite played it is the log's last image of it.
    QFile played(copy);
    if (!played.open(QIODevice::ReadOnly))
        throw trialNotMadeError(databasePath, room);
    const QByteArray page1 = played.read(frames.pageSize);
    if (page1.size() != frames.pageSize ||
        std::memcmp(page1.constData(), log.constData() + frames.page1Images.back(), size_t(frames.pageSize)) != 0)
        return WalTrial::NotWhole;
    return WalTrial::Passed;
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

// What an opening does with the log beside the file it holds through `file`.
enum class LogVerdict {
    None,          // none stands
    Play,          // shown the file's own (or committing nothing): the first read plays it
    NotALog,       // what stands at its name is no log
    NotTheFiles,
    WithoutPage1,
    NotWhole,
};

// The log at `wal` (read into `log`) judged against the file held through `file`: the tests from the
// files alone, then the trial. Raises walNotReadableError (DiskIo naming the log when the disk fails
// it) when the log cannot be read, DiskIo naming the file when its page 1 cannot be, and
// trialNotMadeError when the trial's files cannot be made.
LogVerdict verdictOn(sqlite3* db, sqlite3_file* file, const QString& databasePath, const QByteArray& wal,
                     QByteArray& log) {
    switch (readLog(wal, log)) {
    case Read::Missing: return LogVerdict::None;
    case Read::NotAFile: return LogVerdict::NotALog;
    case Read::Unreadable:
        if (errno == EACCES || errno == EPERM)
            throw walNotReadableError(databasePath, QFile::decodeName(wal));
        throwDbError(dberr::DiskIo, QFile::decodeName(wal));
    case Read::Read: break;
    }
    if (log.isEmpty())
        return LogVerdict::None;
    const WalFrames frames = walFramesOf(log);
    // A log SQLite takes nothing of plays nothing: it may be opened as it stands, and is removed as
    // the file goes back to its mode. What is no log at all is not removed with one.
    if (frames.formatKnown && frames.committed == 0)
        return frames.magic ? LogVerdict::Play : LogVerdict::NotALog;
    QByteArray page1;
    if (!readHeld(file, page1, std::max(frames.pageSize, 100)))
        throwDbError(dberr::DiskIo, databasePath);
    std::vector<size_t> everyPage;
    WalTrial trial = fitOfLog(log, frames, page1, file, everyPage);
    if (trial == WalTrial::Passed)
        trial = tryTheLog(db, databasePath, log, frames, everyPage);
    switch (trial) {
    case WalTrial::Passed: return LogVerdict::Play;
    case WalTrial::NotTheFiles: return LogVerdict::NotTheFiles;
    case WalTrial::WithoutPage1: return LogVerdict::WithoutPage1;
    case WalTrial::NotWhole: break;
    }
    return LogVerdict::NotWhole;
}

}  // namespace

QByteArray walSqliteUses(sqlite3* db) {
    const char* file = db ? sqlite3_db_filename(db, "main") : nullptr;
    return file && *file ? QByteArray(sqlite3_filename_wal(file)) : QByteArray();
}

WalFrames walFramesOf(const QByteArray& log) {
    WalFrames frames;
    if (log.size() < kWalHeader)
        return frames;
    const char* at = log.constData();
    const quint32 magic = bigEndian32(at);
    if ((magic & 0xFFFFFFFEu) != kWalMagic)
        return frames;
    frames.magic = true;
    const int pageSize = int(bigEndian32(at + 8));
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
        return frames;
    if (bigEndian32(at + 4) != kWalFormat) {
        frames.formatKnown = false;
        return frames;
    }
    const bool bigEndianWords = (magic & 1) != 0;
    quint32 sums[2] = {0, 0};
    walChecksum(bigEndianWords, at, 24, sums);
    if (sums[0] != bigEndian32(at + 24) || sums[1] != bigEndian32(at + 28))
        return frames;
    frames.headerSound = true;
    frames.pageSize = pageSize;
    const quint32 salt1 = bigEndian32(at + 16);
    const quint32 salt2 = bigEndian32(at + 20);
    std::vector<qint64> page1Images;
    std::vector<std::pair<quint32, qint64>> images;
    size_t committedImages = 0;
    const qint64 frameSize = kFrameHeader + pageSize;
    int frame = 0;
    for (qint64 offset = kWalHeader; offset + frameSize <= log.size(); offset += frameSize) {
        const char* header = at + offset;
        const quint32 page = bigEndian32(header);
        const quint32 commitSize = bigEndian32(header + 4);
        if (page == 0 || bigEndian32(header + 8) != salt1 || bigEndian32(header + 12) != salt2)
            break;
        walChecksum(bigEndianWords, header, 8, sums);
        walChecksum(bigEndianWords, header + kFrameHeader, pageSize, sums);
        if (sums[0] != bigEndian32(header + 16) || sums[1] != bigEndian32(header + 20))
            break;
        ++frame;
        if (page == 1)
            page1Images.push_back(offset + kFrameHeader);
        images.emplace_back(page, offset + kFrameHeader);
        if (commitSize != 0) {
            WalFrames::Write write;
            write.frames = frame;
            write.pagesAfter = commitSize;
            for (size_t i = committedImages; i < images.size(); ++i) {
                write.pages.push_back(images[i].first);
                if (images[i].first == 1)
                    write.page1 = images[i].second;
            }
            std::sort(write.pages.begin(), write.pages.end());
            write.pages.erase(std::unique(write.pages.begin(), write.pages.end()), write.pages.end());
            frames.writes.push_back(std::move(write));
            frames.committed = frame;
            frames.pagesAfter = commitSize;
            frames.page1Images = page1Images;
            committedImages = images.size();
        }
    }
    for (size_t i = 0; i < committedImages; ++i)
        frames.lastImages[images[i].first] = images[i].second;
    return frames;
}

// A write of page 1 held back until the file's next sync (JudgedWal::holdPage1Writes): the
// file's handle is given methods of its own that keep the write and serve it to reads meanwhile.
struct JudgedWal::Page1Hold {
    sqlite3_file* file = nullptr;  // null once SQLite has closed it
    const sqlite3_io_methods* below = nullptr;
    sqlite3_io_methods methods{};
    QByteArray page;  // the write held; empty when none is
    Page1Hold* outer = nullptr;

    // Makes the write held, as the write SQLite asked for.
    int writeHeld() {
        if (page.isEmpty())
            return SQLITE_OK;
        const int rc = below->xWrite(file, page.constData(), int(page.size()), 0);
        if (rc == SQLITE_OK)
            page.clear();
        return rc;
    }
};

namespace {

thread_local JudgedWal::Page1Hold* t_page1Hold = nullptr;

JudgedWal::Page1Hold* holdOf(sqlite3_file* f) {
    for (JudgedWal::Page1Hold* hold = t_page1Hold; hold; hold = hold->outer) {
        if (hold->file == f)
            return hold;
    }
    return nullptr;
}

int heldWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    JudgedWal::Page1Hold* hold = holdOf(f);
    // Page 1 whole: kept until the sync that ends the write-back.
    if (at == 0 && n >= 100) {
        hold->page = QByteArray(static_cast<const char*>(buf), n);
        return SQLITE_OK;
    }
    return hold->below->xWrite(f, buf, n, at);
}

int heldRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    JudgedWal::Page1Hold* hold = holdOf(f);
    const int rc = hold->below->xRead(f, buf, n, at);
    if ((rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) && at < hold->page.size()) {
        const qint64 within = std::min<qint64>(hold->page.size() - at, n);
        std::memcpy(buf, hold->page.constData() + at, size_t(within));
        return within == n ? SQLITE_OK : rc;
    }
    return rc;
}

int heldSync(sqlite3_file* f, int flags) {
    JudgedWal::Page1Hold* hold = holdOf(f);
    if (const int rc = hold->writeHeld(); rc != SQLITE_OK)
        return rc;
    return hold->below->xSync(f, flags);
}

int heldClose(sqlite3_file* f) {
    JudgedWal::Page1Hold* hold = holdOf(f);
    // Unsynced, the write is dropped: the log still stands, and is played again by the next opening.
    hold->file = nullptr;
    f->pMethods = hold->below;
    return hold->below->xClose(f);
}

}  // namespace

void JudgedWal::holdPage1Writes(sqlite3_file* file) {
    if (m_hold || !file)
        return;
    m_hold = std::make_unique<Page1Hold>();
    m_hold->file = file;
    m_hold->below = file->pMethods;
    m_hold->methods = *file->pMethods;
    m_hold->methods.xWrite = heldWrite;
    m_hold->methods.xRead = heldRead;
    m_hold->methods.xSync = heldSync;
    m_hold->methods.xClose = heldClose;
    m_hold->outer = std::exchange(t_page1Hold, m_hold.get());
    file->pMethods = &m_hold->methods;
}

JudgedWal::JudgedWal(const QByteArray& wal) : wal(wal), m_outer(t_judgedWal) {
    t_judgedWal = this;
}

void JudgedWal::endPage1Hold() {
    if (!m_hold)
        return;
    if (m_hold->file) {
        m_hold->writeHeld();
        m_hold->file->pMethods = m_hold->below;
        m_hold->file = nullptr;
    }
}

JudgedWal::~JudgedWal() {
    t_judgedWal = m_outer;
    if (opened >= 0)
        ::close(opened);
    if (m_hold) {
        t_page1Hold = m_hold->outer;
        // A write still held was never synced: the write-back failed, the log stands, and the next
        // opening plays it again. It is dropped (the opening closes the connection).
        if (m_hold->file)
            m_hold->file->pMethods = m_hold->below;
    }
}

JudgedWal* JudgedWal::of(const char* wal) {
    for (JudgedWal* judged = t_judgedWal; judged; judged = judged->m_outer) {
        if (wal && judged->wal == wal)
            return judged;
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

bool readAsItStandsOnAReadOnlyPlace(sqlite3* db, const QString& databasePath) {
    // SQLite opens a file it may not write only to read: nothing more is looked at otherwise.
    if (sqlite3_db_readonly(db, "main") != 1 || !headerInWriteAheadLogMode(db))
        return false;
    const QString resolved = resolvedPath(databasePath);
    if (placeWritable(resolved))
        return false;
    if (walStandsBeside(databasePath))
        throw journalUnplayedByAReaderError(databasePath);
    struct stat st {};
    if (::lstat(QFile::encodeName(resolved + QStringLiteral("-shm")).constData(), &st) == 0 || errno != ENOENT)
        return false;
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

void judgeWriteAheadLog(sqlite3* db, const QString& databasePath, JudgedWal& judged, bool journalToPlay,
                        const std::function<bool(int)>& waitMore) {
    const QByteArray& wal = judged.wal;
    judged.database = databasePath;
    struct stat st {};
    if (wal.isEmpty() || ::lstat(wal.constData(), &st) != 0 || (S_ISREG(st.st_mode) && st.st_size == 0))
        return;
    // SQLite never leaves a log beside a journal of its own to play back: a log then is another's.
    if (journalToPlay) {
        setLogAside(databasePath, wal, S_ISREG(st.st_mode) ? SetAsideJournal::Why::NotTheFiles : SetAsideJournal::Why::NotALog);
        return;
    }
    // On a place that cannot be written a log can be neither judged (a handle that may only read
    // never holds the file exclusively), nor played, nor set aside: whatever the file's mode.
    if (sqlite3_db_readonly(db, "main") == 1 && !placeWritable(resolvedPath(databasePath)))
        throw journalUnplayedByAReaderError(databasePath);
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        throwDbError(dberr::CannotOpen, databasePath);
    if (!holdExclusively(file, waitMore))
        throw fileInUseError(databasePath);
    QByteArray log;
    const LogVerdict verdict = verdictOn(db, file, databasePath, wal, log);
    switch (verdict) {
    case LogVerdict::None: return;
    case LogVerdict::Play:
        judged.bytes = log;
        judged.holdPage1Writes(file);
        return;
    case LogVerdict::NotALog: setLogAside(databasePath, wal, SetAsideJournal::Why::NotALog); return;
    case LogVerdict::NotTheFiles: setLogAside(databasePath, wal, SetAsideJournal::Why::NotTheFiles); return;
    case LogVerdict::WithoutPage1: setLogAside(databasePath, wal, SetAsideJournal::Why::WithoutPage1); return;
    case LogVerdict::NotWhole: setLogAside(databasePath, wal, SetAsideJournal::Why::NotWhole); return;
    }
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
    // A connection using the log holds the file shared for as long as it is open.
    if (!holdExclusively(file, {}))
        return JournalBeside::InUse;
    // Held shared while it is judged: no write comes between.
    file->pMethods->xUnlock(file, SQLITE_LOCK_SHARED);
    LogVerdict verdict = LogVerdict::Play;
    try {
        QByteArray log;
        verdict = verdictOn(db, file, databasePath, walSqliteUses(db), log);
    } catch (const std::exception&) {
        // Unreadable, or no room for the trial: the opening says why.
    }
    file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    switch (verdict) {
    case LogVerdict::None: return JournalBeside::None;
    case LogVerdict::Play: return JournalBeside::MayBeOwn;
    case LogVerdict::NotALog:
    case LogVerdict::NotTheFiles:
    case LogVerdict::WithoutPage1:
    case LogVerdict::NotWhole: break;
    }
    return JournalBeside::Refused;
}

QString walLeftForItsFolderText(const QString& databasePath) {
    return QStringLiteral("データベース '%1' の横に、ほかのプログラムが残した書き込みログがあります。このﾌｫﾙﾀﾞを"
                          "開くと、そのログを確かめ、このファイルのものであれば書き込みをデータベースに反映します。")
        .arg(databasePath);
}

QString walRefusedText(const QString& databasePath) {
    return QStringLiteral("データベース '%1' の横に、このファイルのものと確かめられない書き込みログが残っています。"
                          "このﾌｫﾙﾀﾞを開くと、そのログは反映せずに別の名前で残します。")
        .arg(databasePath);
}

VbError walUnplayedByAReaderError(const QString& databasePath, bool placeWritable) {
    if (!placeWritable)
        return VbError(dberr::ReadOnly,
                       QStringLiteral("データベース '%1' の横に、ほかのプログラムが残した書き込みログがありますが、"
                                      "書き込みできない場所にあるため、確かめて反映することができません。"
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
                                  "など)ため、ログの書き込みをデータベースに反映してよいか確かめられません。"
                                  "データベースは開かず、元のまま残してあります。'%2' を読めるようにしてから、"
                                  "開き直してください。")
                       .arg(databasePath, wal));
}

QString setAsideLogText(const SetAsideJournal& log) {
    QString what;
    switch (log.why) {
    case SetAsideJournal::Why::NotALog:
        return QStringLiteral("データベース '%1' の書き込みログの名前の場所に、書き込みログではない%3が置かれていました。"
                              "データベースを開けるように、削除せずに '%2' という名前に変えて残しました。"
                              "データベースは今のまま使います。")
            .arg(log.database, log.setAside,
                 QFileInfo(log.setAside).isDir() ? QStringLiteral("フォルダー") : QStringLiteral("ファイル"));
    case SetAsideJournal::Why::WithoutPage1:
        what = QStringLiteral("データベース '%1' の横に、ほかのプログラムが残した書き込みログがありました。"
                              "このファイルのログか確かめられないため、");
        break;
    case SetAsideJournal::Why::NotWhole:
        what = QStringLiteral("データベース '%1' の横に、書き込みログが残っていました。その書き込みを反映すると"
                              "ファイルが正しい状態にならないため、");
        break;
    default:
        what = QStringLiteral("データベース '%1' の横に、別のコピーのものと思われる書き込みログが残っていました。"
                              "このファイルのログと確かめられないため、");
        break;
    }
    return (what + QStringLiteral("ログの書き込みはデータベースに反映せずに、'%2' という名前で残しました。"
                                  "データベースは今のまま使います。"))
        .arg(log.database, log.setAside);
}

}  // namespace pel
