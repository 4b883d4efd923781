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

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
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
    noteSetAsideJournal({database, aside.isEmpty() ? log : aside,
                         aside.isEmpty() ? SetAsideJournal::Why::LeftInPlaceOfThePlayed : why, false});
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

// The log's bytes, read without waiting on what stands at its name and through no link.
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
    if (::pread(fd, &more, 1, done) != 0)
        return Read::Unreadable;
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

struct TrialConnection {
    sqlite3* db = nullptr;
    explicit TrialConnection(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
            return;
        }
        // The log is read into the connection's own memory: no shared memory is made beside it.
        sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr);
    }
    ~TrialConnection() { sqlite3_close(db); }
    TrialConnection(const TrialConnection&) = delete;
    TrialConnection& operator=(const TrialConnection&) = delete;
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

// The tests from the files alone: the log's frames and its images of page 1 against the file's.
WalTrial fitOfLog(const QByteArray& log, const WalFrames& frames, const QByteArray& page1) {
    if (!frames.formatKnown || !frames.headerSound)
        return WalTrial::NotWhole;
    if (page1.size() < 100 || pageSizeOfHeader(page1.constData()) != frames.pageSize)
        return WalTrial::NotTheFiles;
    if (frames.page1Images.empty())
        return WalTrial::WithoutPage1;
    const auto image = [&](size_t i) { return log.constData() + frames.page1Images[i]; };
    const auto counter = [](const char* page) { return bigEndian32(page + 24); };
    const auto applicationId = [](const char* page) { return bigEndian32(page + 68); };
    for (size_t i = 0; i < frames.page1Images.size(); ++i) {
        if (!sameSettings(image(i), page1.constData()) || applicationId(image(i)) != applicationId(page1.constData()))
            return WalTrial::NotTheFiles;
        if (i > 0 && counter(image(i)) != counter(image(i - 1)) && counter(image(i)) != counter(image(i - 1)) + 1)
            return WalTrial::NotTheFiles;
    }
    if (counter(image(0)) == counter(page1.constData()) + 1)
        return WalTrial::Passed;
    for (size_t i = 0; i < frames.page1Images.size(); ++i) {
        if (page1.size() >= frames.pageSize && std::memcmp(image(i), page1.constData(), size_t(frames.pageSize)) == 0)
            return WalTrial::Passed;
    }
    return WalTrial::NotTheFiles;
}

// The log played by SQLite into a private copy of the file, judged as a journal's trial judges.
WalTrial tryTheLog(sqlite3* db, const QString& databasePath, const QByteArray& log, const WalFrames& frames) {
    // Of the shape a journal's trial folder has, so that one a kill left is removed as theirs are.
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
        TrialConnection before(copy);
        if (before.db)
            tablesNow = tablesOf(before.db);
    }
    QFile::remove(copy + QStringLiteral("-wal"));
    {
        QFile out(copy + QStringLiteral("-wal"));
        if (!out.open(QIODevice::NewOnly | QIODevice::WriteOnly) || out.write(log) != log.size() || !out.flush())
            throw trialNotMadeError(databasePath, room);
    }
    {
        TrialConnection played(copy);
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

// Sets the log aside beside the file under a name SQLite does not read, and notes it to be told.
void setLogAside(const QString& databasePath, const QByteArray& wal, SetAsideJournal::Why why) {
    const QString log = QFile::decodeName(wal);
    const QString aside = freeNameBeside(log, QStringLiteral(".set-aside"));
    if (::rename(wal.constData(), QFile::encodeName(aside).constData()) != 0)
        throw foreignJournalStuckError(databasePath);
    noteSetAsideJournal({databasePath, aside, why, false});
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
        if (commitSize != 0) {
            frames.committed = frame;
            frames.pagesAfter = commitSize;
            frames.page1Images = page1Images;
        }
    }
    return frames;
}

JudgedWal::JudgedWal(const QByteArray& wal) : wal(wal), m_outer(t_judgedWal) {
    t_judgedWal = this;
}

JudgedWal::~JudgedWal() {
    t_judgedWal = m_outer;
    if (opened >= 0)
        ::close(opened);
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

bool walStandsBeside(const QString& databasePath) {
    const QFileInfo file(databasePath);
    const QString resolved = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
    struct stat st {};
    if (::lstat(QFile::encodeName(resolved + QStringLiteral("-wal")).constData(), &st) != 0)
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
        setLogAside(databasePath, wal, SetAsideJournal::Why::NotTheFiles);
        return;
    }
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        throwDbError(dberr::CannotOpen, databasePath);
    if (!holdExclusively(file, waitMore))
        throw fileInUseError(databasePath);
    QByteArray log;
    switch (readLog(wal, log)) {
    case Read::Missing: return;
    case Read::NotAFile: setLogAside(databasePath, wal, SetAsideJournal::Why::NotWhole); return;
    case Read::Unreadable: throwDbError(dberr::DiskIo, QFile::decodeName(wal));
    case Read::Read: break;
    }
    const WalFrames frames = walFramesOf(log);
    // A log SQLite takes nothing of plays nothing: it may be opened as it stands, and is removed as
    // the file goes back to its mode. What is no log at all is not removed with one.
    if (frames.formatKnown && frames.committed == 0) {
        if (!frames.magic) {
            setLogAside(databasePath, wal, SetAsideJournal::Why::NotWhole);
            return;
        }
        judged.bytes = log;
        return;
    }
    QByteArray page1;
    if (!readHeld(file, page1, std::max(frames.pageSize, 100)))
        throwDbError(dberr::DiskIo, databasePath);
    WalTrial trial = fitOfLog(log, frames, page1);
    if (trial == WalTrial::Passed)
        trial = tryTheLog(db, databasePath, log, frames);
    switch (trial) {
    case WalTrial::Passed: judged.bytes = log; return;
    case WalTrial::NotTheFiles: setLogAside(databasePath, wal, SetAsideJournal::Why::NotTheFiles); return;
    case WalTrial::WithoutPage1: setLogAside(databasePath, wal, SetAsideJournal::Why::WithoutPage1); return;
    case WalTrial::NotWhole: setLogAside(databasePath, wal, SetAsideJournal::Why::NotWhole); return;
    }
}

}  // namespace pel
