#include "core/platform/db/journal/JournalTrial.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RunLeftovers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace pel {

namespace {

const QString& kJournalSuffix = journalSuffix();
// The folders the trials make in the temporary folder start so, followed by their run's mark.
const QString kTrialFolderPrefix = QStringLiteral("pel-journal-trial-");
// SQLite's own file methods take at most 128 KiB less one byte in one call.
constexpr qint64 kChunk = qint64(64) << 10;
// What is read of the file for the cheap tests: page 1 at the largest page size.
constexpr int kFileHead = 65536;

struct State {
    std::mutex mutex;
    std::vector<SetAsideJournal> setAside;
    std::function<void()> trialHook;
};

State& state() {
    static State* s = new State;  // a connection may be opened as the program ends
    return *s;
}

// Whether the journal holds a write to play back as far as its bytes tell: a header written.
bool journalHeaderWritten(const QString& journal) {
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return isJournalHeaderWritten(file.read(1));
}

// Reads the file through the connection's handle, from `at`, at most `most` bytes.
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

// ---- The file system a trial runs on ------------------------------------------------------------
//
// The copy is played back as the file would be at its own place: over the file system the file's
// own connection is opened on (journalFileSystemFor), which decides every name read from the
// journal as it does for the file, in the file's folder; what it did with them tells the trial
// whether SQLite would play the journal at all. Nothing outside the trial's folder is ever deleted;
// the copies are never synced (they are thrown away, and the trial is only as fast as it does not
// wait for the disk).

thread_local QByteArray t_trialFolder;  // the folder of the trial running on this thread, '/' ended

bool inTrialFolder(const char* name) {
    return name && !t_trialFolder.isEmpty() && QByteArray(name).startsWith(t_trialFolder);
}

sqlite3_vfs* lowerOf(sqlite3_vfs* vfs) {
    return static_cast<LayerBelow*>(vfs->pAppData)->below;
}

int trialSync(sqlite3_file*, int) {
    return SQLITE_OK;
}

const sqlite3_io_methods& trialMethods() {
    static const sqlite3_io_methods methods = [] {
        sqlite3_io_methods m = passThroughFileMethods();
        m.xSync = trialSync;
        return m;
    }();
    return methods;
}

int trialOpen(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    const int rc = openBelow(vfs, name, f, sizeof(LayeredFile), flags, outFlags);
    if (rc == SQLITE_OK)
        f->pMethods = &trialMethods();
    return rc;
}
int trialDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (!inTrialFolder(name))
        return SQLITE_OK;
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
        if (layer->lower == lower && layer->vfs.szOsFile == int(sizeof(LayeredFile)) + lower->szOsFile)
            return layer->name.constData();
    }
    auto layer = std::make_unique<Layer>();
    layer->lower = lower;
    layer->name = "pel-journal-trial-" + QByteArray::number(qsizetype(layers.size()));
    layer->appData.below = lower;
    passThroughFileSystem(layer->vfs, layer->name.constData(), &layer->appData, int(sizeof(LayeredFile)));
    layer->vfs.xOpen = trialOpen;
    layer->vfs.xDelete = trialDelete;
    sqlite3_vfs_register(&layer->vfs, 0);
    layers.push_back(std::move(layer));
    return layers.back()->name.constData();
}

// ---- The trial ---------------------------------------------------------------------------------

// A connection to a copy, closed with it.
struct CopyConnection {
    sqlite3* db = nullptr;
    CopyConnection(const QString& path, int flags, const char* fileSystem) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, fileSystem) != SQLITE_OK) {
            sqlite3_close(db);
            db = nullptr;
        }
    }
    ~CopyConnection() { sqlite3_close(db); }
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

struct TrialFolderOnThread {
    explicit TrialFolderOnThread(const QString& folder) { t_trialFolder = QFile::encodeName(folder) + '/'; }
    ~TrialFolderOnThread() { t_trialFolder.clear(); }
};

// Copies the file through its connection's handle; false when it cannot be read (then `readFailed`
// is set) or the copy written.
bool copyThrough(sqlite3_file* file, const QString& target, bool* readFailed = nullptr) {
    // Made anew, never through a name that stands (a link planted there is not followed).
    QFile copy(target);
    bool written = copy.open(QIODevice::WriteOnly | QIODevice::NewOnly);
    const bool read = written && readThrough(file, [&](const QByteArray& chunk) {
                          written = copy.write(chunk) == chunk.size();
                          return written;
                      });
    if (readFailed)
        *readFailed = written && !read;
    const bool copied = read && copy.flush();
    copy.close();
    return copied && copy.error() == QFileDevice::NoError;
}

// A copy of the file, taken through its connection's handle, in a folder of its own in the
// temporary folder. The folder is named for this run, so that a later run removes one a killed run
// left (and this run removes those of runs that died). Raises DiskFull when it cannot be made.
struct TrialCopy {
    QString temporary;
    std::unique_ptr<QTemporaryDir> folder;
    QString copy;
};
TrialCopy copyForTrial(sqlite3_file* file, const QString& databasePath) {
    TrialCopy trial;
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty() || QDir::isRelativePath(temporary) || !QFileInfo(temporary).isDir())
        throw trialNotMadeError(databasePath, QString());
    // In the user's own folder: no one else can read the copies, nor plant a name they are written
    // through. Earlier versions left theirs in the temporary folder itself.
    trial.temporary = privateRunFolder();
    if (trial.temporary.isEmpty()) {
        if (const QString taken = privateRunFolderTaken(); !taken.isEmpty())
            throw trialFolderTakenError(databasePath, taken);
        throw trialNotMadeError(databasePath, temporary);
    }
    removeLeftoversOfDeadRuns(temporary, kTrialFolderPrefix);
    removeLeftoversOfDeadRuns(trial.temporary, kTrialFolderPrefix);
    trial.folder = std::make_unique<QTemporaryDir>(trial.temporary + QLatin1Char('/') + kTrialFolderPrefix + runMark() +
                                                   QStringLiteral("-XXXXXX"));
    if (!trial.folder->isValid())
        throw trialNotMadeError(databasePath, trial.temporary);
    trial.copy = trial.folder->filePath(QFileInfo(databasePath).fileName());
    bool readFailed = false;
    if (!copyThrough(file, trial.copy, &readFailed)) {
        // A file that cannot be read is said as such, not as a temporary folder that is full.
        if (readFailed)
            throwDbError(dberr::DiskIo, databasePath);
        throw trialNotMadeError(databasePath, trial.temporary);
    }
    return trial;
}

// Whether a copy passes the check a journal's trial makes of it: the full one (every index agrees
// with its table).
bool passesCheck(const CopyConnection& copy) {
    return copy.text("PRAGMA integrity_check(1)") == QStringLiteral("ok");
}

enum class Trial {
    Passed,
    Failed,
    FailedItsCheck,  // played back, the copy failed its check
    NamesRefused,    // the journal names a file SQLite's file system refuses to reach
    NotPlayed,       // its super-journal is missing: SQLite deletes the journal without playing it
};

// Whether the copy holds the file's bytes as they stand (read through the connection's handle): a
// journal that played nothing back, its records uncounted, leaves it so.
bool sameAsTheFile(sqlite3_file* file, const QString& copyPath) {
    QFile copy(copyPath);
    if (!copy.open(QIODevice::ReadOnly))
        return false;
    qint64 compared = 0;
    const bool same = readThrough(file, [&](const QByteArray& chunk) {
        compared += chunk.size();
        return copy.read(chunk.size()) == chunk;
    });
    return same && compared == copy.size();
}

// A file reached through a name the journal holds (its super-journal, or a journal that lists)
// that could not be read: said as such, naming it, as the journal's own read is.
void raiseWhenUnreadable(const NamesReadFromJournals& names) {
    if (!names.unreadable.isEmpty())
        throwDbError(dberr::DiskIo, QFile::decodeName(names.unreadable));
}

// Copies the file (through its connection's handle) and the journal into a folder of their own,
// plays the journal into the copy and judges the copy as deeply as a play-back can harm it: a
// journal of pages of another copy, or one missing some of its write's pages, can leave every tree
// whole and an index that no longer agrees with its table, which only the full check sees. The
// super-journal's list is read as at the file, after the journal is gone (ListsReadAfterPlayBack).
// Gives in `digest` that of the journal's bytes as they were read. Raises DiskFull when the copies
// cannot be made, DiskIo naming a journal that cannot be read.
Trial tryOnACopy(sqlite3_file* file, const QString& databasePath, const QString& journalPath,
                 const JournalSource& journal, const JournalHeader& header, QByteArray& digest) {
    const TrialCopy trial = copyForTrial(file, databasePath);
    const QString& temporary = trial.temporary;
    const QString& copy = trial.copy;

    const TrialFolderOnThread onThread(trial.folder->path());
    const char* fileSystem = trialFileSystemOver(journalFileSystemFor(databasePath));
    // The tables the file holds as it stands, when that can be read.
    const std::optional<QSet<QString>> tablesNow =
        CopyConnection(copy, SQLITE_OPEN_READONLY, fileSystem).tables();
    QCryptographicHash read(kJudgedDigest);
    if (!copyJournal(journal, copy + kJournalSuffix, &read)) {
        if (const auto* file = dynamic_cast<const JournalFile*>(&journal); file && file->readFailed())
            throwDbError(dberr::DiskIo, journalPath);
        throw trialNotMadeError(databasePath, temporary);
    }
    digest = read.result();

    bool whole = false;
    bool checked = true;  // false: played back whole, the copy failed its check
    std::optional<QSet<QString>> tablesAfter;
    {
        const CopyConnection played(copy, SQLITE_OPEN_READWRITE, fileSystem);
        // The first read plays the journal back. A temporary disk that fills meanwhile is no fault
        // of the journal's.
        const NamesReadFromJournals names;
        const ListsReadAfterPlayBack afterPlayBack(QFile::encodeName(journalPath));
        const int rc = played.run("PRAGMA schema_version");
        raiseWhenUnreadable(names);
        if (names.refused)
            return Trial::NamesRefused;
        if (names.superJournalMissing)
            return Trial::NotPlayed;
        if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN)
            throw trialNotMadeError(databasePath, temporary);
        whole = rc == SQLITE_OK && !journalHeaderWritten(copy + kJournalSuffix);
        if (whole) {
            checked = passesCheck(played);
            whole = checked;
        }
        if (whole)
            tablesAfter = played.tables();
    }
    if (!whole || !tablesAfter)
        return checked || sameAsTheFile(file, copy) ? Trial::Failed : Trial::FailedItsCheck;
    if (QFileInfo(copy).size() != qint64(header.pagesBefore) * header.pageSize)
        return Trial::Failed;
    // One write creates tables or drops them: the tables before and after it hold one another.
    if (tablesNow && !tablesAfter->isEmpty() && !tablesNow->contains(*tablesAfter) && !tablesAfter->contains(*tablesNow))
        return Trial::Failed;
    return Trial::Passed;
}

// Whether the file as it stands (a copy of it, its journal not played) fails the check a trial
// makes. Raises DiskFull when the copy cannot be made.
bool fileFailsItsCheck(sqlite3_file* file, const QString& databasePath) {
    const TrialCopy trial = copyForTrial(file, databasePath);
    const TrialFolderOnThread onThread(trial.folder->path());
    return !passesCheck(CopyConnection(trial.copy, SQLITE_OPEN_READONLY,
                                       trialFileSystemOver(journalFileSystemFor(databasePath))));
}

// Sets the journal aside (beside it) and notes it to be told; raises when it cannot be moved.
void setAside(const QString& databasePath, const QString& journalPath, SetAsideJournal::Why why, bool fileDamaged) {
    const QString aside = setAsideJournalName(journalPath.chopped(kJournalSuffix.size()));
    if (!QFile::rename(journalPath, aside))
        throw foreignJournalStuckError(databasePath);
    std::lock_guard lock(state().mutex);
    state().setAside.push_back({databasePath, aside, why, fileDamaged});
}

// Whether the file beside a new file's journal holds a finished write, which the journal would
// empty it of: more than its header (a page past the first), whole by the full check on a copy.
// The counter the cheap tests go by stands at 1 in a file written whole in one transaction as in
// one whose first write was cut off (JournalImage.h); a write cut off leaves pages it counts
// missing or stale, which the check finds. Raises DiskFull when the copy cannot be made.
bool holdsAFinishedWrite(sqlite3_file* file, const QString& databasePath, const JournalSource& journal,
                         const QByteArray& head, sqlite3_int64 size) {
    if (!isNewFilesJournal(journal, head))
        return false;
    const std::optional<JournalHeader> header = journalHeader(journal, head);
    return size > header->pageSize && !fileFailsItsCheck(file, databasePath);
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

JournalLook lookAtJournal(sqlite3_file* file, const QString& databasePath, const QString& journalPath,
                          const JournalSource& journal) {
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
    if (!look.refused && look.read && holdsAFinishedWrite(file, databasePath, journal, look.head, size))
        look.refused = SetAsideJournal::Why::NewFileBesideData;
    if (look.refused)
        look.beside = JournalBeside::Refused;
    return look;
}

}  // namespace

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
    noteJudgedJournal(sqliteJournal, std::nullopt);
    const QString journalPath = sqliteJournal.isEmpty() ? journalPathOf(databasePath) : QFile::decodeName(sqliteJournal);
    if (!journalHeaderWritten(journalPath))
        return false;
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        return false;
    // Held shared, the file cannot be written nor its journal played back by anyone else; the
    // connection's own first read takes the lock over. A file held for writing is left to the
    // opening, which waits for it as any statement waits.
    if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK)
        return false;
    bool held = true;
    const auto release = [&] {
        if (held)
            file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
        held = false;
    };
    try {
        // Read a piece at a time where it lies: a journal as large as the case costs no memory of
        // its size.
        const JournalFile journal(journalPath);
        const JournalLook look = lookAtJournal(file, databasePath, journalPath, journal);
        if (look.beside == JournalBeside::None || look.beside == JournalBeside::BeingWritten || !look.sized) {
            release();
            return false;
        }
        // One gone meanwhile (played back or removed) is none.
        if (journal.size() == 0 && !journal.readFailed()) {
            release();
            return false;
        }
        // A file whose first page cannot be read is not judged: that would take its own journal for
        // another file's.
        if (!look.read)
            throwDbError(dberr::DiskIo, databasePath);
        // A journal unread is not judged: what it was found to be is no verdict on its bytes.
        if (journal.readFailed())
            throwDbError(dberr::DiskIo, journalPath);
        std::optional<SetAsideJournal::Why> refused = look.refused;
        // Whatever the journal names, SQLite decides it through the file system the copy is played
        // on, as it will for the file: the trial finds out whether it plays the journal at all.
        Trial trial = Trial::Passed;
        QByteArray digest;
        if (!refused) {
            trial = tryOnACopy(file, databasePath, journalPath, journal, *journalHeader(journal, look.head), digest);
            // What SQLite may open of it at the play-back: this file, with the bytes the trial read.
            if (trial == Trial::Passed || trial == Trial::NotPlayed) {
                if (const std::optional<FileState> judged = journal.state())
                    noteJudgedJournal(sqliteJournal, JudgedJournal{judged->device, judged->inode, digest});
            }
            switch (trial) {
            case Trial::Passed: break;
            case Trial::Failed:
            case Trial::FailedItsCheck: refused = SetAsideJournal::Why::NotWhole; break;
            case Trial::NamesRefused: refused = SetAsideJournal::Why::NotTheFiles; break;
            case Trial::NotPlayed:
                // A super-journal gone: the write was committed, and SQLite deletes the journal
                // unplayed at the connection's first read.
                release();
                return false;
            }
        }
        if (!refused) {
            std::function<void()> hook;
            {
                std::lock_guard lock(state().mutex);
                hook = state().trialHook;
            }
            if (hook)
                hook();
            return true;  // the connection's first read plays it back
        }
        // A journal is blamed only for what it makes worse. Where the file as it stands fails the
        // same check, the damage is the file's: the journal stays, and a repair plays it into a copy
        // before it mends that. One set aside beside such a file is said with the damage.
        // A journal no write of the program's left may be an earlier version's, whose write the
        // file may hold in part: whether the file fails its check tells what to say of it.
        const bool fileDamaged =
            (refused == SetAsideJournal::Why::NotWhole || refused == SetAsideJournal::Why::WithoutPage1) &&
            fileFailsItsCheck(file, databasePath);
        if (fileDamaged && trial == Trial::FailedItsCheck) {
            if (left) {
                *left = JournalLeft::FileDamaged;
                return false;
            }
            release();
            throw damagedBesideJournalError(databasePath);
        }
        if (check == JournalCheck::Repair) {
            if (left) {
                *left = JournalLeft::Refused;
                return false;
            }
            release();
            throw journalRefusedError(databasePath, trial == Trial::FailedItsCheck);
        }
        setAside(databasePath, journalPath, *refused, fileDamaged);
        release();
        return false;
    } catch (...) {
        release();
        throw;
    }
}

PlayedCopy playedCopyOf(sqlite3* db, const QString& databasePath, const QString& target) {
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        return PlayedCopy::NotPlayed;
    const QByteArray sqliteJournal = journalSqliteUses(db);
    const JournalFile journal(QFile::decodeName(sqliteJournal));
    const TrialCopy trial = copyForTrial(file, databasePath);
    const TrialFolderOnThread onThread(trial.folder->path());
    if (!copyJournal(journal, trial.copy + kJournalSuffix)) {
        if (journal.readFailed())
            throwDbError(dberr::DiskIo, QFile::decodeName(sqliteJournal));
        throw trialNotMadeError(databasePath, trial.temporary);
    }
    {
        const CopyConnection played(trial.copy, SQLITE_OPEN_READWRITE,
                                    trialFileSystemOver(journalFileSystemFor(databasePath)));
        // A journal whose super-journal is gone is deleted unplayed, and one naming what the file
        // system refuses is not played: neither is a copy with the journal played back.
        const NamesReadFromJournals names;
        const ListsReadAfterPlayBack afterPlayBack(sqliteJournal);
        const int rc = played.run("PRAGMA schema_version");
        raiseWhenUnreadable(names);
        if (rc != SQLITE_OK || names.refused || names.superJournalMissing)
            return PlayedCopy::NotPlayed;
    }
    if (journalHeaderWritten(trial.copy + kJournalSuffix))
        return PlayedCopy::NotPlayed;
    // Made anew at the target, never through a name that stands there.
    QFile played(trial.copy);
    QFile copy(target);
    if (!played.open(QIODevice::ReadOnly) || !copy.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return PlayedCopy::NotWritten;
    while (!played.atEnd()) {
        const QByteArray chunk = played.read(kChunk);
        if (chunk.isEmpty() || copy.write(chunk) != chunk.size())
            return PlayedCopy::NotWritten;
    }
    return copy.flush() ? PlayedCopy::Made : PlayedCopy::NotWritten;
}

bool copyHeldFile(sqlite3* db, const QString& target) {
    sqlite3_file* file = mainFileOf(db);
    return file && copyThrough(file, target);
}

void setJournalTrialHook(std::function<void()> hook) {
    std::lock_guard lock(state().mutex);
    state().trialHook = std::move(hook);
}

std::vector<SetAsideJournal> takeSetAsideJournals() {
    std::lock_guard lock(state().mutex);
    return std::exchange(state().setAside, {});
}

QString setAsideJournalText(const SetAsideJournal& journal) {
    QString what;
    switch (journal.why) {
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
                              "この記録で元に戻すと書き込みの終わったデータが消えて空のファイルになるため使わずに、"
                              "'%2' という名前で残しました。");
        break;
    }
    what = what.arg(journal.database, journal.setAside);
    if (journal.fileDamaged)
        return what + QStringLiteral("データベースは書き込みが途中で終わったままで、破損しています。"
                                     "「修復と最適化」で修復できる場合があります。");
    // The write that left it may have reached the file in part before it was cut off, and nothing
    // in the files tells how far.
    if (journal.why == SetAsideJournal::Why::WithoutPage1)
        return what + QStringLiteral("データベースには、その書き込みが途中まで書き込まれたまま残っている場合があります。"
                                     "データの内容を確かめ、正しくない場合はﾊﾞｯｸｱｯﾌﾟから元に戻してください。");
    return what + QStringLiteral("データベースは元のままです。");
}

JournalBeside journalBeside(const QString& databasePath) {
    // The journal SQLite would play: beside the file a link points at.
    const QString journalPath = journalPathOf(databasePath);
    if (!journalHeaderWritten(journalPath) || QFileInfo(databasePath).size() == 0)
        return JournalBeside::None;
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
                look = lookAtJournal(file, databasePath, journalPath, journal);
        } catch (const std::exception&) {
            // The file's contents could not be judged (no room for a copy): the opening says why.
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
    // opening holds it, so that no write comes between the copy and the check.
    if (!file || file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK)
        return JournalBeside::MayBeOwn;
    JournalBeside beside = JournalBeside::MayBeOwn;
    try {
        QByteArray digest;
        if (const std::optional<JournalHeader> header = journalHeader(journal, look.head);
            header && tryOnACopy(file, databasePath, journalPath, journal, *header, digest) == Trial::FailedItsCheck &&
            fileFailsItsCheck(file, databasePath))
            beside = JournalBeside::FileDamaged;
    } catch (const std::exception&) {
        // A trial that cannot be made tells nothing: the opening says why.
    }
    file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
    return beside;
}

VbError journalUnplayedByAReaderError(const QString& databasePath) {
    const QFileInfo file(databasePath);
    const QString resolved = file.canonicalFilePath().isEmpty() ? file.absoluteFilePath() : file.canonicalFilePath();
    const bool writable = ::access(QFile::encodeName(QFileInfo(resolved).absolutePath()).constData(), W_OK) == 0 &&
                          ::access(QFile::encodeName(resolved).constData(), W_OK) == 0;
    if (!writable)
        return journalInReadOnlyPlaceError(databasePath);
    if (journalBeside(databasePath) == JournalBeside::FileDamaged)
        return damagedBesideJournalError(databasePath);
    return journalLeftForItsFolderError(databasePath);
}

}  // namespace pel
