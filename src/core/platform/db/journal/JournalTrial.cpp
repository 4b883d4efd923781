#include "core/platform/db/journal/JournalTrial.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/EndingJournal.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalPlayBack.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/Overlay.h"
#include "core/platform/db/journal/RepairPlacement.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "core/platform/db/journal/WriteAheadLog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace pel {

namespace {

const QString& kJournalSuffix = journalSuffix();
// The folders the trials make in the temporary folder start so, followed by their run's mark.
const QString kTrialFolderPrefix = QStringLiteral("pel-journal-trial-");
// SQLite's own file methods take at most 128 KiB less one byte in one call.
constexpr qint64 kChunk = qint64(64) << 10;
// What is read of the file for the cheap tests: page 1 at the largest page size (the largest page
// SQLite writes).
constexpr int kFileHead = 65536;

// A journal set aside, to be told; one changed while it was played waits, until the journal that
// ends its file (standing at the journal's name) is played or refused, to be told what became of
// the file.
struct Noted {
    SetAsideJournal journal;
    bool waiting = false;
};

struct State {
    std::mutex mutex;
    std::vector<Noted> setAside;
    // Those of them that stand under their run's name until they are told (EndingJournal.h).
    QSet<QString> underRunsName;
    // Journals changed while they were played where the ending had no name (EndingJournal.h): the
    // file was written as the journal judged would have left it, and the changed one, which stands
    // at the journal's name, is judged anew. Which file it is, so that only that one is told so.
    std::vector<std::pair<QByteArray, WhichFile>> changedBesideAFileEnded;
    std::function<void()> trialHook;
};

State& state() {
    static State* s = new State;  // a connection may be opened as the program ends
    return *s;
}

// Notes the journal standing at the path as changed while it was played, its file written as the
// journal judged would have left it by an ending without a name.
void noteChangedBesideAFileEnded(const QString& journalPath) {
    const QByteArray path = QFile::encodeName(journalPath);
    if (const std::optional<WhichFile> standing = whichFileAt(path)) {
        std::lock_guard lock(state().mutex);
        state().changedBesideAFileEnded.emplace_back(path, *standing);
    }
}

// Whether the journal standing at the path is one so noted; every note of the path is forgotten.
bool takeChangedBesideAFileEnded(const QString& journalPath) {
    const QByteArray path = QFile::encodeName(journalPath);
    const std::optional<WhichFile> standing = whichFileAt(path);
    bool noted = false;
    std::lock_guard lock(state().mutex);
    std::erase_if(state().changedBesideAFileEnded, [&](const std::pair<QByteArray, WhichFile>& changed) {
        if (changed.first != path)
            return false;
        noted = noted || (standing && standing->sameFile(changed.second) && standing->size == changed.second.size);
        return true;
    });
    return noted;
}

// What stands at the journal's name, as SQLite meets it: it tests the name with links followed,
// and opens the journal itself never through a link.
enum class JournalAt {
    None,        // nothing SQLite takes for a journal (nothing, an empty file, a link to nothing)
    Unwritten,   // a journal whose header is not written: no write to play back
    Written,     // a journal whose header is written: a write to play back, as far as its bytes tell
    Link,        // a link to a file: SQLite tests it, finds it, and cannot open it
    Folder,      // no file at all, never opened (a named pipe read waits for a writer for good):
    Pipe,        // a folder, a named pipe,
    Special,     // a device or a socket
    NotReadable, // a plain file the user may not read
    Unreadable,  // one that cannot be read for another cause
};

JournalAt journalAt(const QString& journal) {
    const QByteArray name = QFile::encodeName(journal);
    struct stat st {};
    if (::lstat(name.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? JournalAt::None : JournalAt::Unreadable;
    if (S_ISLNK(st.st_mode)) {
        struct stat target {};
        return ::stat(name.constData(), &target) == 0 ? JournalAt::Link : JournalAt::None;
    }
    if (S_ISDIR(st.st_mode))
        return JournalAt::Folder;
    if (S_ISFIFO(st.st_mode))
        return JournalAt::Pipe;
    if (!S_ISREG(st.st_mode))
        return JournalAt::Special;
    if (st.st_size == 0)
        return JournalAt::None;
    const int fd = openPlainFileToRead(name, false);
    if (fd < 0) {
        switch (errno) {
        case ENOENT: return JournalAt::None;
        case EACCES:
        case EPERM: return JournalAt::NotReadable;
        case ELOOP: return JournalAt::Link;
        case ENXIO: return JournalAt::Special;  // put in its place since
        default: return JournalAt::Unreadable;
        }
    }
    char first = 0;
    ssize_t n = 0;
    do {
        n = ::pread(fd, &first, 1, 0);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0)
        return JournalAt::Unreadable;
    return n == 1 && isJournalHeaderWritten(QByteArray(1, first)) ? JournalAt::Written : JournalAt::Unwritten;
}

// Whether the journal holds a write to play back as far as its bytes tell: a header written.
bool journalHeaderWritten(const QString& journal) {
    return journalAt(journal) == JournalAt::Written;
}

// Reads the file through the connection's handle, from its start, at most `most` bytes.
bool readThrough(sqlite3_file* file, const std::function<bool(const QByteArray&)>& take,
                 sqlite3_int64 most = std::numeric_limits<sqlite3_int64>::max()) {
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return false;
    size = std::min(size, most);
    QByteArray chunk;
    for (sqlite3_int64 at = 0; at < size; at += kChunk) {
        chunk.resize(qsizetype(std::min<sqlite3_int64>(kChunk, size - at)));
        if (file->pMethods->xRead(file, chunk.data(), int(chunk.size()), at) != SQLITE_OK || !take(chunk))
            return false;
    }
    return true;
}

// Reads `n` bytes of a file from `at`; false when they cannot be read.
using ReadAt = std::function<bool(sqlite3_int64 at, int n, char* into)>;

enum class Written {
    Whole,
    NotRead,     // a read failed
    NotWritten,  // the file could not be made, or written whole
};
// Writes `size` bytes read piece by piece to a file made anew at `target`, never through a name that
// stands (a link planted there is not followed); one not written whole is removed.
Written writeNew(const QString& target, sqlite3_int64 size, const ReadAt& read) {
    QFile copy(target);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return Written::NotWritten;
    Written written = Written::Whole;
    QByteArray chunk;
    for (sqlite3_int64 at = 0; at < size && written == Written::Whole; at += chunk.size()) {
        chunk.resize(qsizetype(std::min<sqlite3_int64>(kChunk, size - at)));
        if (!read(at, int(chunk.size()), chunk.data()))
            written = Written::NotRead;
        else if (copy.write(chunk) != chunk.size())
            written = Written::NotWritten;
    }
    if (written == Written::Whole && !copy.flush())
        written = Written::NotWritten;
    copy.close();
    if (written == Written::Whole && copy.error() != QFileDevice::NoError)
        written = Written::NotWritten;
    if (written != Written::Whole)
        copy.remove();
    return written;
}

// Reads the file through its connection's handle.
ReadAt readingThrough(sqlite3_file* file) {
    return [file](sqlite3_int64 at, int n, char* into) {
        return file->pMethods->xRead(file, into, n, at) == SQLITE_OK;
    };
}

// ---- The file system a trial runs on ------------------------------------------------------------
//
// The journal is played back as it would be into the file at its own place: over the file system
// the file's own connection is opened on (journalFileSystemFor), which decides every name read from
// the journal as it does for the file, in the file's folder; what it did with them tells the trial
// whether SQLite would play the journal at all. The trial's database and its journal are
// overlays (FileLayer.h) of the file and the journal judged; nothing outside the trial's folder is
// ever written or deleted, and nothing is synced (the trial is thrown away, and is only as fast as
// it does not wait for the disk).

class TrialFiles;
thread_local TrialFiles* t_trial = nullptr;  // the trial running on this thread

sqlite3_vfs* lowerOf(sqlite3_vfs* vfs) {
    return static_cast<LayerBelow*>(vfs->pAppData)->below;
}

// The path as SQLite names it on the file system (every link resolved).
QByteArray sqliteNameOf(sqlite3_vfs* vfs, const QString& path) {
    QByteArray name(vfs->mxPathname + 1, '\0');
    if ((vfs->xFullPathname(vfs, QFile::encodeName(path).constData(), int(name.size()), name.data()) & 0xff) !=
        SQLITE_OK)
        return QFile::encodeName(path);
    name.truncate(qsizetype(std::strlen(name.constData())));
    return name;
}

// The case file and its journal as a trial plays and checks them, in a folder of its own in the
// user's own folder of the temporary folder, named for this run (a later run removes one a killed
// run left, and this run those of runs that died): the trial's database reads as the file (read
// through its connection's handle, which holds it, and never written) with what the trial writes
// laid over it in a side file of the pages written; its journal, once laid, reads as the journal
// judged (through the descriptor the judgement read, whatever takes the journal's name since), and
// what the trial deletes or cuts of it is the trial's own. Nothing of either is copied. Lives on the
// thread that made it, as the trial does.
class TrialFiles {
public:
    // Raises DiskFull (or names the user's folder another stands in) when the folder or the side file
    // cannot be made, DiskIo naming the file when its size cannot be read.
    TrialFiles(sqlite3_file* file, const QString& databasePath);
    ~TrialFiles() { t_trial = m_outer; }
    TrialFiles(const TrialFiles&) = delete;
    TrialFiles& operator=(const TrialFiles&) = delete;

    // Lays the journal beside the trial's database, `size` bytes read by `read`. Raises DiskFull when
    // it cannot be laid.
    void layJournal(const QString& journalPath, sqlite3_int64 size, ReadAt read);
    // Raises DiskIo naming the file, or the journal, where a read of it failed.
    void raiseWhenUnreadable() const;
    // Whether the journal laid still holds a write to play back: it stands, its header written.
    bool journalLeft();

    const QString& temporary() const { return m_temporary; }
    // A file of the trial's own (its database's or journal's side file, another it opened or wrote)
    // failed to be opened, read or written: the errno of the first such failure, 0 while none has.
    // Only this tells a trial that could not be made from a journal SQLite stopped playing.
    int ownFilesFailure() const;
    void ownFileFailed(int rc) {
        if (m_ownFailure == 0)
            m_ownFailure = errnoOfFailure(rc);
    }
    // Raises what a failure of the trial's own files is: DiskFull when they found no room, DiskIo
    // naming the private folder otherwise. Nothing when none failed, or when one was to grow past
    // what any file may (EFBIG).
    void raiseWhenOwnFilesFailed() const;
    // The trial's database, to be opened on `fileSystem`.
    const QString& database() const { return m_database; }
    const char* fileSystem() const { return m_fileSystem; }
    Overlay& file() { return *m_file; }
    // What the trial played into its database, kept past the trial (with the folder it stands in)
    // for as long as the answer lives; the trial's database is read no more.
    struct Played {
        std::unique_ptr<QTemporaryDir> folder;
        std::unique_ptr<Overlay> file;
    };
    std::shared_ptr<const Played> keepPlayed() {
        auto played = std::make_shared<Played>();
        played->folder = std::move(m_folder);
        played->file = std::move(m_file);
        return played;
    }

    // What SQLite opens by the name as a file of the kind (SQLITE_OPEN_MAIN_DB, …), when it is the
    // trial's database or its journal laid; null otherwise.
    Overlay* overlayOpened(const char* name, int flags);
    // SQLite deletes the name: the journal laid, when it is its name, stands no longer.
    void deleted(const char* name);
    bool inFolder(const char* name) const { return name && QByteArray(name).startsWith(m_folderName); }

private:
    QString m_databasePath;
    QString m_journalPath;
    QString m_temporary;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_database;
    const char* m_fileSystem = nullptr;
    sqlite3_vfs* m_below = nullptr;
    QByteArray m_folderName;  // as SQLite names paths, '/' ended
    QByteArray m_databaseName;
    QByteArray m_journalName;
    std::unique_ptr<Overlay> m_file;
    std::unique_ptr<Overlay> m_journal;
    int m_ownFailure = 0;
    TrialFiles* m_outer = nullptr;
};

// The trial's files below SQLite, other than its overlays: a failed write or cut is noted as the
// trial's own.
const sqlite3_io_methods& passThrough() {
    static const sqlite3_io_methods methods = passThroughFileMethods();
    return methods;
}
int trialWrite(sqlite3_file* f, const void* from, int n, sqlite3_int64 at) {
    const int rc = passThrough().xWrite(f, from, n, at);
    if (rc != SQLITE_OK && t_trial)
        t_trial->ownFileFailed(rc);
    return rc;
}
int trialTruncate(sqlite3_file* f, sqlite3_int64 size) {
    const int rc = passThrough().xTruncate(f, size);
    if (rc != SQLITE_OK && t_trial)
        t_trial->ownFileFailed(rc);
    return rc;
}

int trialSync(sqlite3_file*, int) {
    return SQLITE_OK;
}

const sqlite3_io_methods& trialMethods() {
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m = passThroughFileMethods();
        m.xSync = trialSync;
        m.xWrite = trialWrite;
        m.xTruncate = trialTruncate;
        return m;
    }();
    return methods;
}

int trialOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<OverlaidFile*>(f);
    file->overlay = t_trial ? t_trial->overlayOpened(name, flags) : nullptr;
    const int rc = openBelow(vfs, name, f, int(sizeof(OverlaidFile)), flags, outFlags);
    if (rc != SQLITE_OK) {
        // The trial's own: in its folder, or a temporary file of SQLite's (no name).
        if (t_trial && (!name || t_trial->inFolder(name)))
            t_trial->ownFileFailed(rc);
        return rc;
    }
    f->pMethods = file->overlay ? &overlaidFileMethods() : &trialMethods();
    // The file below an overlaid journal holds only what the trial wrote: the names the journal
    // holds are read through the overlay, as SQLite reads them.
    if (file->overlay && (flags & SQLITE_OPEN_MAIN_JOURNAL))
        playBackReadsThrough(file->layered.below, f);
    return rc;
}
int trialDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (!t_trial || !t_trial->inFolder(name))
        return SQLITE_OK;
    t_trial->deleted(name);
    sqlite3_vfs* lower = lowerOf(vfs);
    return lower->xDelete(lower, name, syncDir);
}

// The trial's file system over the one named, registered once for each (a file system registered anew under a name
// of one gone gets its own).
const char* trialFileSystemOver(const char* below) {
    sqlite3_vfs* lower = sqlite3_vfs_find(below);
    struct Layer {
        sqlite3_vfs* lower = nullptr;
        QByteArray name;
        LayerBelow appData;
        sqlite3_vfs vfs{};
    };
    static std::mutex mutex;
    static std::vector<std::unique_ptr<Layer>> layers;
    std::lock_guard lock(mutex);
    for (const auto& layer : layers) {
        if (layer->lower == lower && layer->vfs.szOsFile == int(sizeof(OverlaidFile)) + lower->szOsFile)
            return layer->name.constData();
    }
    auto layer = std::make_unique<Layer>();
    layer->lower = lower;
    layer->name = "pel-journal-trial-" + QByteArray::number(qsizetype(layers.size()));
    layer->appData.below = lower;
    passThroughFileSystem(layer->vfs, layer->name.constData(), &layer->appData, int(sizeof(OverlaidFile)));
    layer->vfs.xOpen = trialOpen;
    layer->vfs.xDelete = trialDelete;
    sqlite3_vfs_register(&layer->vfs, 0);
    layers.push_back(std::move(layer));
    return layers.back()->name.constData();
}

const LeftoverShape& trialFolders() {
    static const LeftoverShape shape(QRegularExpression::escape(kTrialFolderPrefix), QStringLiteral("-[A-Za-z0-9]{6}"),
                                     kTrialFolderPrefix);
    return shape;
}

TrialFiles::TrialFiles(sqlite3_file* file, const QString& databasePath) : m_databasePath(databasePath) {
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty() || QDir::isRelativePath(temporary) || !QFileInfo(temporary).isDir())
        throw trialNotMadeError(databasePath, QString());
    // In the user's own folder: no one else can read the trial's files, nor plant a name they are
    // written through. Earlier versions left theirs in the temporary folder itself.
    m_temporary = privateRunFolder();
    if (m_temporary.isEmpty())
        throw trialNotMadeError(databasePath, temporary);
    removeTrialFoldersOfDeadRuns();
    m_folder = std::make_unique<QTemporaryDir>(trialFolderPattern());
    if (!m_folder->isValid())
        throw trialNotMadeError(databasePath, m_temporary);
    m_database = m_folder->filePath(QFileInfo(databasePath).fileName());
    m_fileSystem = trialFileSystemOver(journalFileSystemFor(databasePath));
    m_below = lowerOf(sqlite3_vfs_find(m_fileSystem));
    m_databaseName = sqliteNameOf(m_below, m_database);
    m_journalName = m_databaseName + QFile::encodeName(kJournalSuffix);
    m_folderName = m_databaseName.left(m_databaseName.lastIndexOf('/') + 1);
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        throwDbError(dberr::DiskIo, databasePath);
    m_file = std::make_unique<Overlay>(readingThrough(file), size);
    if (m_file->create(m_below, m_databaseName, SQLITE_OPEN_MAIN_DB) != SQLITE_OK)
        throw trialNotMadeError(databasePath, m_temporary);
    m_outer = std::exchange(t_trial, this);
}

void TrialFiles::layJournal(const QString& journalPath, sqlite3_int64 size, ReadAt read) {
    m_journalPath = journalPath;
    m_journal = std::make_unique<Overlay>(std::move(read), size);
    if (m_journal->create(m_below, m_journalName, SQLITE_OPEN_MAIN_JOURNAL) != SQLITE_OK)
        throw trialNotMadeError(m_databasePath, m_temporary);
    // A play-back writes the pages its journal holds, and grows the file to the size the journal's
    // header gives only where those pages stand (SQLite journals every page a write cuts off the
    // file's end): what it plays never ends past the file and the journal together, its last page
    // written whole. A header that says more (a size no file had, page 1 made to agree) fails the
    // trial as a file grown past what the place allows, the overlay never asked to hold it.
    m_file->limitSize(m_file->size() + size + kFileHead);
}

int TrialFiles::ownFilesFailure() const {
    if (m_ownFailure != 0)
        return m_ownFailure;
    if (m_file && m_file->sideFailure() != 0)
        return m_file->sideFailure();
    return m_journal ? m_journal->sideFailure() : 0;
}

void TrialFiles::raiseWhenOwnFilesFailed() const {
    switch (ownFilesFailure()) {
    case 0:
    // A file larger than the place can hold is what a journal asks for whose header gives an
    // impossible size: the journal's fault, not the place's.
    case EFBIG: return;
    case ENOSPC:
    case EDQUOT: throw trialNotMadeError(m_databasePath, m_temporary);
    default: throwDbError(dberr::DiskIo, m_temporary);
    }
}

void TrialFiles::raiseWhenUnreadable() const {
    if (m_file->baseUnreadable())
        throwDbError(dberr::DiskIo, m_databasePath);
    if (m_journal && m_journal->baseUnreadable())
        throwDbError(dberr::DiskIo, m_journalPath);
}

bool TrialFiles::journalLeft() {
    char first = 0;
    return m_journal && !m_journal->removed() && m_journal->read(&first, 1, 0) == SQLITE_OK &&
           isJournalHeaderWritten(QByteArray(1, first));
}

Overlay* TrialFiles::overlayOpened(const char* name, int flags) {
    if (!name)
        return nullptr;
    if ((flags & SQLITE_OPEN_MAIN_DB) && m_databaseName == name)
        return m_file.get();
    if ((flags & SQLITE_OPEN_MAIN_JOURNAL) && m_journal && !m_journal->removed() && m_journalName == name)
        return m_journal.get();
    return nullptr;
}

void TrialFiles::deleted(const char* name) {
    if (m_journal && m_journalName == name)
        m_journal->remove();
}

// ---- The trial ---------------------------------------------------------------------------------

// A connection to a trial's database, closed with it.
struct TrialConnection {
    sqlite3* db = nullptr;
    explicit TrialConnection(const TrialFiles& trial, int flags) {
        if (sqlite3_open_v2(QFile::encodeName(trial.database()).constData(), &db, flags, trial.fileSystem()) !=
            SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~TrialConnection() { sqlite3_close(db); }
    TrialConnection(const TrialConnection&) = delete;
    TrialConnection& operator=(const TrialConnection&) = delete;
    int run(const char* sql) const { return db ? sqlite3_exec(db, sql, nullptr, nullptr, nullptr) : SQLITE_CANTOPEN; }
    // The first column of the query's first row; none when it fails.
    std::optional<QString> text(const char* sql) const {
        sqlite3_stmt* stmt = nullptr;
        std::optional<QString> answer;
        if (db && sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
        sqlite3_finalize(stmt);
        return answer;
    }
    std::optional<QSet<QString>> tables() const {
        sqlite3_stmt* stmt = nullptr;
        if (!db || sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &stmt, nullptr) !=
                       SQLITE_OK)
            return std::nullopt;
        QSet<QString> names;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            names.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))).toUpper());
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE ? std::optional(names) : std::nullopt;
    }
};

// Whether the trial's database passes the check a journal's trial makes of it: the full one (every
// index agrees with its table).
bool passesCheck(const TrialConnection& trial) {
    return trial.text("PRAGMA integrity_check(1)") == QStringLiteral("ok");
}

enum class Trial {
    Passed,
    Failed,
    FailedItsCheck,  // played back, the trial's database failed its check
    NamesRefused,    // the journal names a file SQLite's file system refuses to reach
    NotPlayed,       // its super-journal is missing: SQLite deletes the journal without playing it
    NotTheFiles,     // the page 1 it played is not the file's, before or after a write of it
    WithoutPage1,    // it played no page 1 of a file that had pages
};

// A file reached through a name the journal holds (its super-journal, or a journal that lists)
// that could not be read: said as such, naming it, as the journal's own read is.
void raiseWhenUnreadable(const NamesReadFromJournals& names) {
    if (!names.unreadable.isEmpty())
        throwDbError(dberr::DiskIo, QFile::decodeName(names.unreadable));
}

// Page 1 as the play-back left the trial's database: none when it played none.
std::optional<QByteArray> page1AsPlayed(Overlay& played, int pageSize) {
    if (!played.wroteAt(0))
        return std::nullopt;
    QByteArray page(pageSize, '\0');
    if (played.read(page.data(), pageSize, 0) != SQLITE_OK)
        return std::nullopt;
    return page;
}

// Plays the journal into the trial's database and judges that as deeply as a play-back can harm
// it: a journal of pages of another copy, or one missing some of its write's pages, can leave every
// tree whole and an index that no longer agrees with its table, which only the full check sees.
// The super-journal's list is read as at the file, after the journal is gone
// (ListsReadAfterPlayBack). The page 1 the play-back left is judged against the file's first page
// (`fileHead`), as the cheap tests judge the journal's image of it: what SQLite played is what
// counts. `windows` reads the journal for the trial, taking the digest of each window as SQLite
// first reads it (what the play-back at the file is then served from). Raises DiskFull when the
// trial's files cannot be made or written (DiskIo naming the private folder when that fails for
// another cause than room), DiskIo naming the file or a journal that cannot be read. A play-back
// SQLite stops with a disk's error while every file of the trial's own was written is the journal's:
// it fails. A journal that passes leaves in `played`, when given, what the trial played of it, and
// in `ending` the journal that ends its play-back as judged, written and synced while the check ran
// (EndingJournalWriting), to be named once it is prepared (EndingJournal::prepare); one that does
// not pass leaves none, what was written of it discarded unnamed.
Trial tryTheJournal(sqlite3_file* file, const QString& databasePath, const QString& journalPath, JudgedWindows& windows,
                    const JournalHeader& header, const QByteArray& fileHead,
                    std::shared_ptr<const TrialFiles::Played>* played = nullptr,
                    std::unique_ptr<EndingJournalWriting>* ending = nullptr) {
    TrialFiles trial(file, databasePath);
    // The tables the file holds as it stands, when that can be read.
    const std::optional<QSet<QString>> tablesNow = TrialConnection(trial, SQLITE_OPEN_READONLY).tables();
    trial.raiseWhenUnreadable();
    trial.layJournal(journalPath, windows.size(),
                     [&](sqlite3_int64 at, int n, char* into) { return windows.read(at, n, into); });

    bool whole = false;
    bool checked = true;  // false: played back whole, the file failed its check
    std::optional<QSet<QString>> tablesAfter;
    std::unique_ptr<EndingJournalWriting> writing;
    {
        const TrialConnection played(trial, SQLITE_OPEN_READWRITE);
        // The first read plays the journal back. A temporary disk that fills meanwhile is no fault
        // of the journal's; a play-back SQLite stops with a disk's error while the trial's own files
        // were all written is the journal's (pages or headers it cannot play): it does not play.
        const NamesReadFromJournals names;
        const ListsReadAfterPlayBack afterPlayBack(QFile::encodeName(journalPath));
        const int rc = played.run("PRAGMA schema_version");
        raiseWhenUnreadable(names);
        trial.raiseWhenUnreadable();
        if (names.refused)
            return Trial::NamesRefused;
        if (names.superJournalMissing)
            return Trial::NotPlayed;
        trial.raiseWhenOwnFilesFailed();
        whole = rc == SQLITE_OK && !trial.journalLeft();
        // Whose the journal is, by the page 1 SQLite played into the trial's database.
        if (whole) {
            switch (playedPage1Fit(page1AsPlayed(trial.file(), header.pageSize), fileHead, header)) {
            case JournalFit::NotTheFiles: return Trial::NotTheFiles;
            case JournalFit::WithoutPage1: return Trial::WithoutPage1;
            case JournalFit::MayBeOwn:
            case JournalFit::NotAJournal: break;
            }
        }
        if (whole) {
            // Written while the check reads what was played; waited for before anything else.
            if (ending)
                writing = std::make_unique<EndingJournalWriting>(journalPath, trial.file(), header.pageSize);
            const struct Waited {
                EndingJournalWriting* writing;
                ~Waited() {
                    if (writing)
                        writing->wait();
                }
            } waited{writing.get()};
            checked = passesCheck(played);
            whole = checked;
            if (whole)
                tablesAfter = played.tables();
        }
        trial.raiseWhenUnreadable();
        trial.raiseWhenOwnFilesFailed();
    }
    if (!whole || !tablesAfter) {
        const bool asItStands = !checked && trial.file().sameAsBase();
        trial.raiseWhenUnreadable();
        return checked || asItStands ? Trial::Failed : Trial::FailedItsCheck;
    }
    if (trial.file().size() != qint64(header.pagesBefore) * header.pageSize)
        return Trial::Failed;
    // One write creates tables or drops them: the tables before and after it hold one another.
    if (tablesNow && !tablesAfter->isEmpty() && !tablesNow->contains(*tablesAfter) &&
        !tablesAfter->contains(*tablesNow))
        return Trial::Failed;
    if (played)
        *played = trial.keepPlayed();
    if (ending)
        *ending = std::move(writing);
    return Trial::Passed;
}

// Whether the file as it stands (its journal not played) fails the check a trial makes. Raises
// DiskFull when the trial's files cannot be made, DiskIo when the file cannot be read.
bool fileFailsItsCheck(sqlite3_file* file, const QString& databasePath) {
    TrialFiles trial(file, databasePath);
    const bool passes = passesCheck(TrialConnection(trial, SQLITE_OPEN_READONLY));
    trial.raiseWhenUnreadable();
    trial.raiseWhenOwnFilesFailed();
    return !passes;
}

// Sets the journal aside (beside it) and notes it to be told; false when it cannot be moved.
// One changed while it was played beside a file an ending without a name wrote as judged is told
// so, whatever its judgement now: the file is no longer as it stood.
bool setAsideTold(const QString& databasePath, const QString& journalPath, SetAsideJournal::Why why, bool fileDamaged) {
    const bool changedWhilePlayed = takeChangedBesideAFileEnded(journalPath);
    const QString aside = setAsideJournalName(journalPath.chopped(kJournalSuffix.size()));
    if (!QFile::rename(journalPath, aside))
        return false;
    SetAsideJournal told{databasePath, aside, why, fileDamaged};
    if (changedWhilePlayed) {
        told.why = SetAsideJournal::Why::ChangedWhilePlayed;
        told.ended = SetAsideJournal::FileEnded::AsJudged;
    }
    noteSetAsideJournal(told);
    return true;
}

// The same; raises when it cannot be moved.
void setAside(const QString& databasePath, const QString& journalPath, SetAsideJournal::Why why, bool fileDamaged) {
    if (!setAsideTold(databasePath, journalPath, why, fileDamaged))
        throw foreignJournalStuckError(databasePath);
}

// What SQLite's play-back of a journal that passed may be ended by (JudgedJournal): the file
// written as the trial played the judged journal into it, through the connection's handle and the
// journal prepared for it (`pageSize` the journal's), what stands at the journal's name set aside;
// a file renamed over the journal as it is deleted, set aside.
// A journal that ends a file (`endsAFile`, EndingJournal.h), played whole or ended as judged, ends
// it as the journal that ending set aside was judged to: what waited for it is told so.
void endingsOfPlayBack(JudgedJournal& judged, sqlite3_file* file, const QString& databasePath,
                       const QString& journalPath, std::shared_ptr<const TrialFiles::Played> played,
                       std::unique_ptr<EndingJournalWriting> written, int pageSize, bool endsAFile) {
    if (played) {
        // Prepared before SQLite plays a page: an ending's first step then is the exchange of names.
        int unprepared = 0;
        std::shared_ptr<EndingJournal> ending =
            EndingJournal::prepare(std::move(written), journalPath, *played->file, pageSize, &unprepared);
        // Without it, a journal changed during its play-back would leave the file half played: it
        // is not played at all, and the opening says why (a full disk, a place that cannot be
        // written), the file as it was.
        if (!ending) {
            if (unprepared == EROFS || unprepared == EACCES || unprepared == EPERM)
                throw journalInReadOnlyPlaceError(databasePath);
            throw playBackEndingError(databasePath, unprepared);
        }
        judged.endAsJudged = [file, databasePath, journalPath, played, ending, unprepared, endsAFile] {
            if (!ending)
                return unprepared;
            const int error = ending->endInto(file, *played->file);
            // Without a name, the changed journal stays at the journal's name, judged anew: it is
            // told with what was done to the file.
            if (ending->setAside().isEmpty() && ending->fileWritten())
                noteChangedBesideAFileEnded(journalPath);
            // Told as the file stands: ended as judged once it is written, else by the journal
            // that ends it, standing at the journal's name for the next opening.
            if (!ending->setAside().isEmpty()) {
                SetAsideJournal aside{databasePath, ending->setAside(), SetAsideJournal::Why::ChangedWhilePlayed,
                                      false};
                if (ending->fileWritten())
                    aside.ended = SetAsideJournal::FileEnded::AsJudged;
                noteSetAsideUnderRunsName(aside);
            }
            if (ending->fileWritten() && endsAFile)
                endingPlayed(databasePath);
            return error;
        };
        judged.playedWhole = [ending, databasePath, endsAFile] {
            if (ending)
                ending->drop();
            if (endsAFile)
                endingPlayed(databasePath);
        };
    }
    judged.setAsideInPlaceOfPlayed = [databasePath](const QString& path, bool moved) {
        noteSetAsideJournal({databasePath, path,
                             moved ? SetAsideJournal::Why::InPlaceOfThePlayed
                                   : SetAsideJournal::Why::LeftInPlaceOfThePlayed,
                             false});
    };
}

// Whether the file beside a new file's journal holds data the journal would empty it of: a page
// past its header. The program's new files commit their header alone first, so no write of the
// program's leaves a new file's journal beside more; another program's file written whole in one
// transaction (an earlier version's, a copy VACUUM INTO made) stands at change counter 1 as one
// whose first write was cut off does, and garbled in a page it fails its check as that one does.
// The files do not tell them apart, and a file with data is never emptied on a guess, whole or
// damaged: the journal is set aside, and a repair mends the file from what it holds.
bool holdsData(const JournalSource& journal, const QByteArray& head, sqlite3_int64 size) {
    if (!isNewFilesJournal(journal, head))
        return false;
    const std::optional<JournalHeader> header = journalHeader(journal, head);
    return size > header->pageSize;
}

// What the files alone tell of the journal beside a database, read through the handle of a
// connection to it (the caller holds the file as it needs): the steps an opening takes before its
// trial, and all that a reader that must not write takes.
struct JournalLook {
    JournalBeside beside = JournalBeside::None;   // None, BeingWritten, or MayBeOwn / Refused
    bool sized = false;                           // the file's size could be read
    bool read = false;                            // and its head
    std::optional<SetAsideJournal::Why> refused;  // why the cheap tests refuse it
    QByteArray head;                              // the file's first page (or more)
};

JournalLook lookAtJournal(sqlite3_file* file, const QString& journalPath, const JournalSource& journal) {
    JournalLook look;
    int reserved = 0;
    if (file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved) {
        look.beside = JournalBeside::BeingWritten;
        return look;
    }
    sqlite3_int64 size = 0;
    look.sized = file->pMethods->xFileSize(file, &size) == SQLITE_OK;
    // SQLite takes no journal beside an empty file for one to play back.
    if ((look.sized && size == 0) || !journalHeaderWritten(journalPath))
        return look;
    look.beside = JournalBeside::MayBeOwn;
    if (!look.sized)
        return look;
    look.read = readThrough(file, [&](const QByteArray& chunk) { look.head += chunk; return true; }, kFileHead);
    switch (journalFit(journal, look.head, size)) {
    case JournalFit::MayBeOwn: break;
    case JournalFit::NotAJournal: look.refused = SetAsideJournal::Why::NotWhole; break;
    case JournalFit::NotTheFiles:
        look.refused = isNewFilesJournal(journal, look.head) ? SetAsideJournal::Why::NewFileBesideData
                                                             : SetAsideJournal::Why::NotTheFiles;
        break;
    case JournalFit::WithoutPage1: look.refused = SetAsideJournal::Why::WithoutPage1; break;
    }
    if (!look.refused && look.read && holdsData(journal, look.head, size))
        look.refused = SetAsideJournal::Why::NewFileBesideData;
    if (look.refused)
        look.beside = JournalBeside::Refused;
    return look;
}

// The file held shared through its connection's handle while it is judged: let go when the
// judgement ends, unless it is kept (for the connection's first read, which plays the journal back
// while it still holds the file, or for a repair that goes on with it).
class HeldShared {
public:
    explicit HeldShared(sqlite3_file* file)
        : m_file(file), m_held(file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK) {}
    ~HeldShared() {
        if (m_held)
            m_file->pMethods->xUnlock(m_file, SQLITE_LOCK_NONE);
    }
    HeldShared(const HeldShared&) = delete;
    HeldShared& operator=(const HeldShared&) = delete;
    explicit operator bool() const { return m_held; }
    sqlite3_file* file() const { return m_file; }
    // Leaves the file held when the judgement ends.
    void keep() { m_held = false; }

private:
    sqlite3_file* m_file;
    bool m_held;
};

// What the judgement of a journal found: none to play back (none stands, another connection is
// writing, or SQLite deletes it unplayed), one shown to be the file's own, or one refused.
struct Verdict {
    enum class Kind { NoneToPlay, Passed, Refused } kind = Kind::NoneToPlay;
    SetAsideJournal::Why why = SetAsideJournal::Why::NotTheFiles;  // refused so
    Trial trial = Trial::Passed;                                    // what its trial found, when it had one
};

// The cheap tests, then the trial, of the journal beside the file held; what SQLite may then open
// of it at the play-back is noted (JudgedPlayBack). Raises DiskIo, naming it, when the file's first
// page or the journal cannot be read, and as the trial raises. The journal is read where it stands
// now, `source` (its own name, or one beside it it is to be renamed to: SQLite opens the same file
// by its device and inode), and played as if it stood at `journalPath`.
Verdict verdictOn(sqlite3_file* file, const QString& databasePath, const QString& journalPath,
                  const QByteArray& sqliteJournal, const QString& source) {
    // Read a piece at a time where it lies: a journal as large as the case costs no memory of
    // its size.
    const JournalFile journal(source);
    const JournalLook look = lookAtJournal(file, source, journal);
    if (look.beside == JournalBeside::None || look.beside == JournalBeside::BeingWritten || !look.sized)
        return {};
    // One gone meanwhile (played back or removed) is none.
    if (journal.size() == 0 && !journal.readFailed())
        return {};
    // A file whose first page cannot be read is not judged: that would take its own journal for
    // another file's.
    if (!look.read)
        throwDbError(dberr::DiskIo, databasePath);
    // A journal unread is not judged: what it was found to be is no verdict on its bytes.
    if (journal.readFailed())
        throwDbError(dberr::DiskIo, source);
    if (look.refused)
        return {Verdict::Kind::Refused, *look.refused, Trial::Passed};
    // Whatever the journal names, SQLite decides it through the file system the trial is played
    // on, as it will for the file: the trial finds out whether it plays the journal at all.
    JudgedWindows windows([&](qint64 at, qint64 length, char* into) { return journal.read(at, length, into); },
                          journal.size());
    std::shared_ptr<const TrialFiles::Played> played;
    std::unique_ptr<EndingJournalWriting> ending;
    const Trial trial = tryTheJournal(file, databasePath, journalPath, windows, *journalHeader(journal, look.head),
                                      look.head, &played, &ending);
    if (journal.readFailed())
        throwDbError(dberr::DiskIo, source);
    // What SQLite may open of it at the play-back: this file, with the bytes the trial read and the
    // super-journal as the trial found it; a play-back stopped by a changed window ends as the
    // trial played it.
    if (trial == Trial::Passed || trial == Trial::NotPlayed) {
        if (const std::optional<FileState> state = journal.state()) {
            auto judged = std::make_shared<JudgedJournal>();
            judged->device = state->device;
            judged->inode = state->inode;
            judged->size = windows.size();
            judged->windows = windows.digests();
            judged->held = journal.heldOpen();
            judged->superJournalMissing = trial == Trial::NotPlayed;
            endingsOfPlayBack(*judged, file, databasePath, journalPath, std::move(played), std::move(ending),
                              journalHeader(journal, look.head)->pageSize, isEndingJournal(journal));
            noteJudgedJournal(sqliteJournal, std::move(judged));
        }
    }
    switch (trial) {
    case Trial::Passed: return {Verdict::Kind::Passed, SetAsideJournal::Why::NotTheFiles, trial};
    case Trial::Failed:
    case Trial::FailedItsCheck: return {Verdict::Kind::Refused, SetAsideJournal::Why::NotWhole, trial};
    case Trial::NamesRefused:
    case Trial::NotTheFiles: return {Verdict::Kind::Refused, SetAsideJournal::Why::NotTheFiles, trial};
    case Trial::WithoutPage1: return {Verdict::Kind::Refused, SetAsideJournal::Why::WithoutPage1, trial};
    case Trial::NotPlayed:
        // A super-journal gone: the write was committed, and SQLite deletes the journal unplayed
        // at the connection's first read.
        break;
    }
    return {};
}

// Tells a test that a journal passed its trial, the file still held.
void trialPassed() {
    std::function<void()> hook;
    {
        std::lock_guard lock(state().mutex);
        hook = state().trialHook;
    }
    if (hook)
        hook();
}

// What becomes of a journal refused: a journal is blamed only for what it makes worse. Where the
// file as it stands fails the same check, the damage is the file's: the journal stays, and a repair
// plays it into a copy before it mends that. One set aside beside such a file is said with the
// damage. A journal no write of the program's left may be an earlier version's, whose write the
// file may hold in part: whether the file fails its check tells what to say of it. A repair's
// judgement given `left` says there what it left, the file still held; otherwise the journal is
// set aside, or, for a repair, left where it is and said by what is raised. False: nothing to play.
bool leaveOrSetAside(HeldShared& held, const QString& databasePath, const QString& journalPath,
                     const Verdict& verdict, JournalCheck check, JournalLeft* left) {
    // What the file holds is told with whatever is set aside: a cut-off write the journal set aside
    // does not put right may have left it damaged, whoever's the journal. Beside another copy's
    // journal the check only tells what to say: one that cannot be made (no room for it) says the
    // file is left as it stands, which it is.
    bool fileDamaged = false;
    if (verdict.why != SetAsideJournal::Why::NotTheFiles) {
        fileDamaged = fileFailsItsCheck(held.file(), databasePath);
    } else {
        try {
            fileDamaged = fileFailsItsCheck(held.file(), databasePath);
        } catch (const VbError&) {
        }
    }
    // A journal that was to end the file (one an ending prepared) is not played: what was set aside
    // waiting for it is told so, and it is told as what it is.
    endingRefused(databasePath);
    const SetAsideJournal::Why why =
        isEndingJournal(JournalFile(journalPath)) ? SetAsideJournal::Why::EndingNotUsed : verdict.why;
    if (fileDamaged && verdict.trial == Trial::FailedItsCheck) {
        if (!left)
            throw damagedBesideJournalError(databasePath);
        *left = JournalLeft::FileDamaged;
        held.keep();
        return false;
    }
    if (check == JournalCheck::Repair) {
        if (!left)
            throw journalRefusedError(databasePath, verdict.trial == Trial::FailedItsCheck);
        *left = JournalLeft::Refused;
        held.keep();
        return false;
    }
    setAside(databasePath, journalPath, why, fileDamaged);
    return false;
}

// What stands at the journal's name, once it is shown to be readable as a journal; raises what
// keeps it from being read as one, naming it: nothing of the file is judged, played or read past it.
JournalAt readableJournalAt(const QString& databasePath, const QString& journalPath) {
    const JournalAt at = journalAt(journalPath);
    switch (at) {
    case JournalAt::Link: throw journalIsALinkError(databasePath, journalPath);
    case JournalAt::Folder: throw journalNotAFileError(databasePath, journalPath, QStringLiteral("フォルダ"));
    case JournalAt::Pipe: throw journalNotAFileError(databasePath, journalPath, QStringLiteral("名前付きパイプ"));
    case JournalAt::Special: throw journalNotAFileError(databasePath, journalPath, QStringLiteral("特殊なファイル"));
    case JournalAt::NotReadable: throw journalNotReadableError(databasePath, journalPath);
    case JournalAt::Unreadable: throwDbError(dberr::DiskIo, journalPath);
    case JournalAt::None:
    case JournalAt::Unwritten:
    case JournalAt::Written: break;
    }
    return at;
}

// A run that died ending the play-back of the file's own journal (or an ending of this run that
// could not put its journal in place) left the journal that ends the file as judged, `prepared`,
// beside the journal refused (the journal changed). It is judged where it lies, as any journal is,
// and takes the journal's place only once it is shown to be the file's: the one refused is then
// set aside and told, and the verdict on the journal now standing is answered. One not shown to be
// the file's is never played: it is set aside and told, and none is answered (the refused journal
// goes as it would have without it).
std::optional<Verdict> endingInPlaceOf(HeldShared& held, const QString& databasePath, const QString& journalPath,
                                       const QByteArray& sqliteJournal, const QString& prepared) {
    const Verdict verdict = verdictOn(held.file(), databasePath, journalPath, sqliteJournal, prepared);
    if (verdict.kind == Verdict::Kind::Passed) {
        if (usePreparedEnding(databasePath, journalPath, prepared))
            return verdict;
        // Not at the journal's name, it cannot be played.
        noteJudgedJournal(sqliteJournal, nullptr);
    } else if (verdict.kind == Verdict::Kind::Refused) {
        bool fileDamaged = false;
        try {
            fileDamaged = fileFailsItsCheck(held.file(), databasePath);
        } catch (const VbError&) {
            // What the file holds then goes untold here: the refused journal's text tells it.
        }
        // Moved as an ending's journal set aside is: never over another, its lock let go.
        if (const QString aside = moveToToldName(prepared); aside != prepared) {
            noteSetAsideJournal({databasePath, aside, SetAsideJournal::Why::EndingNotUsed, fileDamaged});
            return std::nullopt;
        }
    }
    removePreparedEnding(prepared);
    return std::nullopt;
}

// What the judgement of a journal comes to, the file held.
bool judged(HeldShared& held, const QString& databasePath, const QString& journalPath, const Verdict& verdict,
            JournalCheck check, JournalLeft* left) {
    switch (verdict.kind) {
    case Verdict::Kind::NoneToPlay:
        return false;
    case Verdict::Kind::Passed:
        trialPassed();
        held.keep();
        return true;  // the connection's first read plays it back
    case Verdict::Kind::Refused:
        break;
    }
    return leaveOrSetAside(held, databasePath, journalPath, verdict, check, left);
}

}  // namespace

void raiseWhenJournalUnread(const QString& databasePath) {
    readableJournalAt(databasePath, journalPathOf(databasePath));
}

bool journalWrittenBeside(const QString& databasePath) {
    return journalHeaderWritten(journalPathOf(databasePath));
}

QString freeNameBeside(const QString& path, const QString& suffix) {
    QString name = path + suffix;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = path + suffix + QStringLiteral("-%1").arg(n);
    return name;
}

QString setAsideJournalName(const QString& databasePath) {
    return freeNameBeside(databasePath, kJournalSuffix + QStringLiteral(".set-aside"));
}

bool judgeJournal(sqlite3* db, const QString& databasePath, JournalCheck check, JournalLeft* left) {
    // The journal judged is the one SQLite will open: its own name for it, a linked file or
    // folder resolved. Until a journal passes, none is let through to be played (JudgedPlayBack).
    const QByteArray sqliteJournal = journalSqliteUses(db);
    noteJudgedJournal(sqliteJournal, nullptr);
    const QString journalPath = sqliteJournal.isEmpty() ? journalPathOf(databasePath) : QFile::decodeName(sqliteJournal);
    const bool written = readableJournalAt(databasePath, journalPath) == JournalAt::Written;
    // What runs that died while they ended a play-back left: told, or kept for a journal refused.
    // Only where such a run left something is its trial folder looked for: an ordinary opening
    // reads no folder.
    EndingsLeft endings = settleEndingsOfDeadRuns(databasePath, journalPath, written);
    QString prepared = std::exchange(endings.prepared, QString());
    const bool endingsLeft = endings.found;
    // Removed once the journal standing is judged without it; kept for the next opening where no
    // judgement could be made (what is raised says why).
    const int raised = std::uncaught_exceptions();
    const auto preparedGone = qScopeGuard([&] {
        if (!prepared.isEmpty() && std::uncaught_exceptions() == raised)
            removePreparedEnding(prepared);
    });
    if (endingsLeft)
        removeTrialFoldersOfDeadRuns();
    if (!written)
        return false;
    // A repair killed once its copy had taken the file's place left the file's journal beside the
    // repaired file, kept already under a second name: that repair is finished first (its journal's
    // own name goes, and what it kept is told), never the journal judged as another copy's.
    // Beside a file a repair at work (or one whose end cannot be told) has replaced, the journal is
    // that repair's: left alone, and the file with it.
    if (recoverKilledPlacements(QFileInfo(journalPath).absolutePath(), journalPath))
        throw fileInUseError(databasePath);
    if (!journalHeaderWritten(journalPath))
        return false;
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        return false;
    // Held shared, the file cannot be written nor its journal played back by anyone else; the
    // connection's own first read takes the lock over. A file held for writing is left to the
    // opening, which waits for it as any statement waits.
    HeldShared held(file);
    if (!held)
        return false;
    const Verdict verdict = verdictOn(file, databasePath, journalPath, sqliteJournal, journalPath);
    if (verdict.kind == Verdict::Kind::Refused && !prepared.isEmpty()) {
        if (const std::optional<Verdict> ending =
                endingInPlaceOf(held, databasePath, journalPath, sqliteJournal, std::exchange(prepared, QString())))
            return judged(held, databasePath, journalPath, *ending, check, left);
    }
    // A journal refused beside what another run's ending keeps (its run alive, or not to be told):
    // that ending may be all that takes the file to what was judged. Nothing is set aside around it.
    if (verdict.kind == Verdict::Kind::Refused && check == JournalCheck::Opening &&
        endings.kept != EndingsLeft::Kept::None)
        throw endings.kept == EndingsLeft::Kept::Alive ? fileInUseError(databasePath)
                                                       : endingUndecidedError(databasePath);
    return judged(held, databasePath, journalPath, verdict, check, left);
}

PlayedCopy playedCopyOf(sqlite3* db, const QString& databasePath, const QString& target) {
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        return PlayedCopy::NotPlayed;
    const QByteArray sqliteJournal = journalSqliteUses(db);
    const QString journalPath = QFile::decodeName(sqliteJournal);
    const JournalFile journal(journalPath);
    TrialFiles trial(file, databasePath);
    trial.layJournal(journalPath, journal.size(),
                     [&](sqlite3_int64 at, int n, char* into) { return journal.read(at, n, into); });
    {
        const TrialConnection played(trial, SQLITE_OPEN_READWRITE);
        // A journal whose super-journal is gone is deleted unplayed, and one naming what the file
        // system refuses is not played: neither is a copy with the journal played back.
        const NamesReadFromJournals names;
        const ListsReadAfterPlayBack afterPlayBack(sqliteJournal);
        const int rc = played.run("PRAGMA schema_version");
        raiseWhenUnreadable(names);
        trial.raiseWhenUnreadable();
        if (rc != SQLITE_OK || names.refused || names.superJournalMissing)
            return PlayedCopy::NotPlayed;
    }
    if (trial.journalLeft())
        return PlayedCopy::NotPlayed;
    // The repair works on a whole file of its own: the file as the journal played back left it.
    Overlay& played = trial.file();
    const Written written = writeNew(target, played.size(), [&](sqlite3_int64 at, int n, char* into) {
        return played.read(into, n, at) == SQLITE_OK;
    });
    trial.raiseWhenUnreadable();
    return written == Written::Whole ? PlayedCopy::Made : PlayedCopy::NotWritten;
}

bool copyHeldFile(sqlite3* db, const QString& target) {
    sqlite3_file* file = mainFileOf(db);
    sqlite3_int64 size = 0;
    return file && file->pMethods->xFileSize(file, &size) == SQLITE_OK &&
           writeNew(target, size, readingThrough(file)) == Written::Whole;
}

VbError playBackEndingError(const QString& databasePath, int error) {
    return dbError(error == ENOSPC || error == EDQUOT ? dberr::DiskFull : dberr::DiskIo, databasePath);
}

void setJournalTrialHook(std::function<void()> hook) {
    std::lock_guard lock(state().mutex);
    state().trialHook = std::move(hook);
}

std::vector<SetAsideJournal> takeSetAsideJournals() {
    std::vector<Noted> noted;
    QSet<QString> underRunsName;
    {
        std::lock_guard lock(state().mutex);
        noted = std::exchange(state().setAside, {});
        underRunsName = std::exchange(state().underRunsName, {});
    }
    std::vector<SetAsideJournal> taken;
    for (Noted& n : noted) {
        SetAsideJournal& journal = n.journal;
        if (underRunsName.contains(journal.setAside))
            journal.setAside = moveToToldName(journal.setAside);
        // Told before the journal that ends the file was played: it still stands for the next opening.
        if (n.waiting)
            journal.ended = SetAsideJournal::FileEnded::NotYet;
        taken.push_back(std::move(journal));
    }
    return taken;
}

namespace {

// A journal changed while it was played is told with what became of its file. Noted without it,
// that is decided by what stands at the journal's name: the journal that ends the file (one an
// ending prepared) still to be played there, or none, the ending done.
Noted noted(const SetAsideJournal& journal) {
    Noted n{journal, false};
    if (journal.why == SetAsideJournal::Why::ChangedWhilePlayed && !journal.ended) {
        n.waiting = isEndingJournal(JournalFile(journalPathOf(journal.database)));
        if (!n.waiting)
            n.journal.ended = SetAsideJournal::FileEnded::AsJudged;
    }
    return n;
}

// What waited for the journal that ends the database's file is told as `ended`.
void endingDecided(const QString& databasePath, SetAsideJournal::FileEnded ended) {
    std::lock_guard lock(state().mutex);
    for (Noted& n : state().setAside) {
        if (n.waiting && n.journal.database == databasePath) {
            n.waiting = false;
            n.journal.ended = ended;
        }
    }
}

}  // namespace

void endingPlayed(const QString& databasePath) {
    endingDecided(databasePath, SetAsideJournal::FileEnded::AsJudged);
}

void endingRefused(const QString& databasePath) {
    endingDecided(databasePath, SetAsideJournal::FileEnded::NotEnded);
}

void noteSetAsideUnderRunsName(const SetAsideJournal& journal) {
    Noted n = noted(journal);
    std::lock_guard lock(state().mutex);
    state().setAside.push_back(std::move(n));
    state().underRunsName.insert(journal.setAside);
}

void removeTrialFoldersOfDeadRuns(const std::vector<const LeftoverShape*>& alsoThese) {
    std::vector<const LeftoverShape*> shapes{&trialFolders()};
    shapes.insert(shapes.end(), alsoThese.begin(), alsoThese.end());
    // Earlier versions left theirs in the temporary folder itself.
    removeFoldersOfDeadRuns(shapes, &trialFolders());
}

QString trialFolderPattern() {
    const QString room = privateRunFolder();
    if (room.isEmpty())
        return QString();
    return room + QLatin1Char('/') + kTrialFolderPrefix + runMark() + QStringLiteral("-XXXXXX");
}

void noteSetAsideJournal(const SetAsideJournal& journal) {
    Noted n = noted(journal);
    std::lock_guard lock(state().mutex);
    state().setAside.push_back(std::move(n));
}

QString setAsideJournalText(const SetAsideJournal& journal) {
    if (journal.writeAheadLog)
        return setAsideLogText(journal);
    QString what;
    switch (journal.why) {
    case SetAsideJournal::Why::NotALog:
    case SetAsideJournal::Why::LogPlayed:
    case SetAsideJournal::Why::LogDidNotFit: return setAsideLogText(journal);
    case SetAsideJournal::Why::NotTheFiles:
        what = QStringLiteral("データベース '%1' の横に、別のコピーのデータの書き込み途中の記録が残っていました。"
                              "このファイルの記録ではないため使わずに、'%2' という名前で残しました。");
        break;
    case SetAsideJournal::Why::NotWhole:
        what = QStringLiteral("データベース '%1' の横に、書き込み途中の記録が残っていました。"
                              "この記録で元に戻してもファイルが正しい状態にならないため使わずに、"
                              "'%2' という名前で残しました。");
        break;
    case SetAsideJournal::Why::WithoutPage1:
        what = QStringLiteral("データベース '%1' の横に、このプログラムの書き込みのものではない書き込み途中の記録が"
                              "残っていました（以前の版のプログラムや、ほかのプログラムが残したものと思われます）。"
                              "このファイルのものか確かめられないため使わずに、'%2' という名前で残しました。");
        break;
    case SetAsideJournal::Why::NewFileBesideData:
        what = QStringLiteral("データベース '%1' の横に、新しいファイルを作る途中の記録が残っていました。"
                              "この記録で元に戻すとファイルにあるデータがすべて消えて空のファイルになるため使わずに、"
                              "'%2' という名前で残しました。");
        break;
    // Said as the file stands: as the journal judged leaves it (whatever stood at the journal's
    // name after), or not yet, or not at all.
    case SetAsideJournal::Why::ChangedWhilePlayed: {
        const QString changed = QStringLiteral("データベース '%1' の横に残っていた書き込み途中の記録で元に戻している間に、"
                                               "その記録が書き換えられました。");
        const QString kept = QStringLiteral("書き換えられた記録は使わずに、'%2' という名前で残しました。");
        QString text;
        switch (journal.ended.value_or(SetAsideJournal::FileEnded::NotYet)) {
        case SetAsideJournal::FileEnded::AsJudged:
            text = changed + QStringLiteral("データベースは、確かめておいた記録のとおりに書き込みの前の状態に戻しました。") +
                   kept;
            break;
        case SetAsideJournal::FileEnded::NotYet:
            text = changed + kept +
                   QStringLiteral("データベースは、まだ書き込みの前の状態に戻っていません。確かめておいた記録のとおりに"
                                  "戻すための記録をデータベースの横に残してあり、次にデータベースを開くときに戻します。");
            break;
        case SetAsideJournal::FileEnded::NotEnded:
            text = changed + kept +
                   QStringLiteral("元に戻すために用意してあった記録は、このファイルのものと確かめられなかったため使わず、"
                                  "データベースは書き込みの前の状態に戻していません。");
            break;
        }
        return text.arg(journal.database, journal.setAside);
    }
    case SetAsideJournal::Why::EndingNotUsed:
        what = QStringLiteral("データベース '%1' の横に、書き込み途中の記録で元に戻す作業を終えるためにこのプログラムが"
                              "用意した記録が残っていました。このファイルを元に戻す記録と確かめられないため使わずに、"
                              "'%2' という名前で残しました。");
        break;
    // A journal played takes the file back to before its write; a log played carries its writes
    // into the file.
    case SetAsideJournal::Why::InPlaceOfThePlayed:
    case SetAsideJournal::Why::InPlaceOfThePlayedLog: {
        const bool log = journal.why == SetAsideJournal::Why::InPlaceOfThePlayedLog;
        return ((log ? QStringLiteral("データベース '%1' に書き込み途中の記録の書き込みを反映している間に、")
                     : QStringLiteral("データベース '%1' を書き込み途中の記録で書き込みの前の状態に戻している間に、")) +
                QStringLiteral("その記録の名前の場所に別のファイルが置かれました。そのファイルは削除せずに、'%2' という"
                               "名前で残しました。") +
                (log ? QStringLiteral("データベースには記録の書き込みを反映してあります。")
                     : QStringLiteral("データベースは書き込みの前の状態に戻してあります。")))
            .arg(journal.database, journal.setAside);
    }
    // Named as it stands: an opening would take it for a journal there.
    case SetAsideJournal::Why::LeftInPlaceOfThePlayed:
        return QStringLiteral("データベース '%1' の横の書き込み途中の記録を使い終えて削除するときに、その記録の名前の"
                              "場所に別のファイル '%2' が置かれていました。そのファイルは削除していませんが、この"
                              "場所では名前を変えられないため、そのまま残っています。次にデータベースを開くときに"
                              "書き込み途中の記録と見なされないよう、別の場所へ移してください。")
            .arg(journal.database, journal.setAside);
    }
    what = what.arg(journal.database, journal.setAside);
    // Beside a new file's journal the damage may be a first write cut off or a page garbled since,
    // beside another copy's the file's own write cut off or any other: the file is kept with what
    // it holds either way.
    if (journal.fileDamaged && (journal.why == SetAsideJournal::Why::NewFileBesideData ||
                                journal.why == SetAsideJournal::Why::NotTheFiles ||
                                journal.why == SetAsideJournal::Why::EndingNotUsed))
        return what + QStringLiteral("データベースは破損しています。「修復と最適化」で、残っているデータを"
                                     "修復できる場合があります。");
    if (journal.fileDamaged)
        return what + QStringLiteral("データベースは書き込みが途中で終わったままで、破損しています。"
                                     "「修復と最適化」で修復できる場合があります。");
    // The write that left it may have reached the file in part before it was cut off, and nothing
    // in the files tells how far.
    if (journal.why == SetAsideJournal::Why::WithoutPage1)
        return what + QStringLiteral("データベースには、その書き込みが途中まで書き込まれたまま残っている場合があります。"
                                     "データの内容を確かめ、正しくない場合はﾊﾞｯｸｱｯﾌﾟから元に戻してください。");
    // Nothing tells whether a write of its own reached the file before it was cut off: the file is
    // said to be left as it stands, not as it was before any write.
    return what + QStringLiteral("データベースは今の内容のまま、変更していません。");
}

JournalBeside journalBeside(const QString& databasePath) {
    // The journal SQLite would play: beside the file a link points at.
    const QString journalPath = journalPathOf(databasePath);
    // Without a journal to play, the file's write-ahead log is looked at as the opening looks at it.
    if (!journalHeaderWritten(journalPath) || QFileInfo(databasePath).size() == 0)
        return walBeside(databasePath);
    // Read through SQLite's own handle: a descriptor of this process's, once closed, would drop the
    // locks a connection of it may hold on the file.
    sqlite3* db = nullptr;
    const JournalFile journal(journalPath);
    JournalLook look;
    look.beside = JournalBeside::MayBeOwn;
    sqlite3_file* file = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        file = mainFileOf(db);
        try {
            if (file)
                look = lookAtJournal(file, journalPath, journal);
        } catch (const std::exception&) {
            // The file's contents could not be judged (no room for a trial): the opening says why.
            look = JournalLook{};
            look.beside = JournalBeside::MayBeOwn;
        }
    }
    const auto closed = qScopeGuard([&] { sqlite3_close(db); });
    // Played back or emptied since it was first looked at: none stands.
    if (!journalHeaderWritten(journalPath))
        return JournalBeside::None;
    if (journal.readFailed())
        return JournalBeside::MayBeOwn;  // an opening says why it cannot be read
    if (look.beside != JournalBeside::MayBeOwn || !look.read)
        return look.beside;
    // What the opening's trial finds through the file system the journal is played on: a name it
    // refuses sets the journal aside; a super-journal missing has SQLite delete it unplayed.
    switch (superJournalState(databasePath, journalTail(journal))) {
    case SuperJournalState::Unsound: return JournalBeside::Refused;
    case SuperJournalState::Missing: return JournalBeside::None;
    case SuperJournalState::Unreadable:  // an opening says which file cannot be read
    case SuperJournalState::None:
    case SuperJournalState::Stands: break;
    }
    // The file's own damage beside its journal is told as an opening tells it: the journal stays,
    // and opening the folder does not mend the file. The file is held shared meanwhile, as an
    // opening holds it, so that no write comes between the trial and the check.
    if (!file || file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK)
        return JournalBeside::MayBeOwn;
    JournalBeside beside = JournalBeside::MayBeOwn;
    try {
        JudgedWindows windows([&](qint64 at, qint64 length, char* into) { return journal.read(at, length, into); },
                              journal.size());
        const std::optional<JournalHeader> header = journalHeader(journal, look.head);
        switch (header ? tryTheJournal(file, databasePath, journalPath, windows, *header, look.head) : Trial::Passed) {
        case Trial::FailedItsCheck:
            if (fileFailsItsCheck(file, databasePath))
                beside = JournalBeside::FileDamaged;
            break;
        // Whose page 1 SQLite played sets the journal aside as the opening's trial does.
        case Trial::NotTheFiles:
        case Trial::WithoutPage1: beside = JournalBeside::Refused; break;
        default: break;
        }
    } catch (const std::exception&) {
        // A trial that cannot be made tells nothing: the opening says why.
    }
    file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    return beside;
}

VbError journalUnplayedByAReaderError(const QString& databasePath) {
    try {
        raiseWhenJournalUnread(databasePath);
    } catch (const VbError& unread) {
        return unread;
    }
    const bool writable = placeOfFileWritable(databasePath);
    if (!journalWrittenBeside(databasePath) && walStandsBeside(databasePath))
        return walUnplayedByAReaderError(databasePath, writable);
    if (!writable)
        return journalInReadOnlyPlaceError(databasePath);
    if (journalBeside(databasePath) == JournalBeside::FileDamaged)
        return damagedBesideJournalError(databasePath);
    return journalLeftForItsFolderError(databasePath);
}

VbError endingUndecidedError(const QString& databasePath) {
    return VbError(dberr::OpenedExclusively,
                   QStringLiteral("データベース '%1' の横に、書き込み途中の記録で元に戻す作業の途中でこのプログラムの別の"
                                  "実行が残したファイルがあります。その実行がまだ動いているかどうかをこの場所では"
                                  "確かめられないため、何も変えずにそのまま残し、データベースは開きませんでした。"
                                  "その実行を終えてから、またはそのコンピューターで開き直してください。")
                       .arg(databasePath));
}

}  // namespace pel
