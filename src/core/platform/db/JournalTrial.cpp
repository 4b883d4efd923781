#include "core/platform/db/JournalTrial.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/FileLayer.h"
#include "core/platform/db/JournalImage.h"
#include "core/platform/db/Journals.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <functional>
#include <mutex>
#include <optional>
#include <sqlite3.h>

namespace pel {

namespace {

const QString& kJournalSuffix = journalSuffix();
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

enum class Trial {
    Passed,
    Failed,
    NamesRefused,  // the journal names a file SQLite's file system refuses to reach
    NotPlayed,     // its super-journal is missing: SQLite deletes the journal without playing it
};

// Copies the file (through its connection's handle) and the journal into a folder of their own,
// plays the journal into the copy and judges the copy as deeply as a play-back can harm it: a
// journal of pages of another copy, or one missing some of its write's pages, can leave every tree
// whole and an index that no longer agrees with its table, which only the full check sees. Raises
// DiskFull when the copies cannot be made.
Trial tryOnACopy(sqlite3_file* file, const QString& databasePath, const JournalSource& journal,
                 const JournalHeader& header) {
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty() || QDir::isRelativePath(temporary) || !QFileInfo(temporary).isDir())
        throw trialNotMadeError(databasePath, QString());
    QTemporaryDir folder(temporary + QStringLiteral("/pel-journal-trial-XXXXXX"));
    if (!folder.isValid())
        throw trialNotMadeError(databasePath, temporary);
    const QString copy = folder.filePath(QFileInfo(databasePath).fileName());
    bool copied = false;
    {
        QFile target(copy);
        copied = target.open(QIODevice::WriteOnly) &&
                 readThrough(file, [&](const QByteArray& chunk) { return target.write(chunk) == chunk.size(); }) &&
                 target.flush();
        target.close();
        copied = copied && target.error() == QFileDevice::NoError;
    }
    if (!copied)
        throw trialNotMadeError(databasePath, temporary);

    const TrialFolderOnThread onThread(folder.path());
    const char* fileSystem = trialFileSystemOver(journalFileSystemFor(databasePath));
    // The tables the file holds as it stands, when that can be read.
    const std::optional<QSet<QString>> tablesNow =
        CopyConnection(copy, SQLITE_OPEN_READONLY, fileSystem).tables();
    if (!copyJournal(journal, copy + kJournalSuffix))
        throw trialNotMadeError(databasePath, temporary);

    bool whole = false;
    std::optional<QSet<QString>> tablesAfter;
    {
        const CopyConnection played(copy, SQLITE_OPEN_READWRITE, fileSystem);
        // The first read plays the journal back. A temporary disk that fills meanwhile is no fault
        // of the journal's.
        const NamesReadFromJournals names;
        const int rc = played.run("PRAGMA schema_version");
        if (names.refused)
            return Trial::NamesRefused;
        if (names.superJournalMissing)
            return Trial::NotPlayed;
        if ((rc & 0xff) == SQLITE_FULL || (rc & 0xff) == SQLITE_IOERR || (rc & 0xff) == SQLITE_CANTOPEN)
            throw trialNotMadeError(databasePath, temporary);
        whole = rc == SQLITE_OK && !journalHeaderWritten(copy + kJournalSuffix);
        whole = whole && played.text("PRAGMA integrity_check(1)") == QStringLiteral("ok");
        if (whole)
            tablesAfter = played.tables();
    }
    if (!whole || !tablesAfter)
        return Trial::Failed;
    if (QFileInfo(copy).size() != qint64(header.pagesBefore) * header.pageSize)
        return Trial::Failed;
    // One write creates tables or drops them: the tables before and after it hold one another.
    if (tablesNow && !tablesAfter->isEmpty() && !tablesNow->contains(*tablesAfter) && !tablesAfter->contains(*tablesNow))
        return Trial::Failed;
    return Trial::Passed;
}

// Sets the journal aside and notes it to be told; raises when it cannot be moved.
void setAside(const QString& databasePath, SetAsideJournal::Why why) {
    const QString aside = setAsideJournalName(databasePath);
    if (!QFile::rename(databasePath + kJournalSuffix, aside))
        throw foreignJournalStuckError(databasePath);
    std::lock_guard lock(state().mutex);
    state().setAside.push_back({databasePath, aside, why});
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

JournalLook lookAtJournal(sqlite3_file* file, const QString& databasePath, const JournalSource& journal) {
    JournalLook look;
    int reserved = 0;
    if (file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && reserved) {
        look.beside = JournalBeside::BeingWritten;
        return look;
    }
    sqlite3_int64 size = 0;
    look.sized = file->pMethods->xFileSize(file, &size) == SQLITE_OK;
    // SQLite takes no journal beside an empty file for one to play back.
    if ((look.sized && size == 0) || !journalHeaderWritten(databasePath + kJournalSuffix))
        return look;
    look.beside = JournalBeside::MayBeOwn;
    if (!look.sized)
        return look;
    look.read = readThrough(file, [&](const QByteArray& chunk) { look.head += chunk; return true; }, kFileHead);
    switch (journalFit(journal, look.head, size)) {
    case JournalFit::MayBeOwn: break;
    case JournalFit::NotAJournal: look.refused = SetAsideJournal::Why::NotWhole; break;
    case JournalFit::NotTheFiles: look.refused = SetAsideJournal::Why::NotTheFiles; break;
    }
    if (look.refused)
        look.beside = JournalBeside::Refused;
    return look;
}

}  // namespace

QString setAsideJournalName(const QString& databasePath) {
    const QString base = databasePath + kJournalSuffix + QStringLiteral(".set-aside");
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

bool judgeJournal(sqlite3* db, const QString& databasePath, JournalCheck check) {
    if (!journalHeaderWritten(databasePath + kJournalSuffix))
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
        const JournalFile journal(databasePath + kJournalSuffix);
        const JournalLook look = lookAtJournal(file, databasePath, journal);
        if (look.beside == JournalBeside::None || look.beside == JournalBeside::BeingWritten || !look.sized) {
            release();
            return false;
        }
        std::optional<SetAsideJournal::Why> refused = look.refused;
        // Whatever the journal names, SQLite decides it through the file system the copy is played
        // on, as it will for the file: the trial finds out whether it plays the journal at all.
        if (!refused) {
            switch (tryOnACopy(file, databasePath, journal, *journalHeader(journal, look.head))) {
            case Trial::Passed: break;
            case Trial::Failed: refused = SetAsideJournal::Why::NotWhole; break;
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
        if (check == JournalCheck::Repair) {
            release();
            throwDbError(dberr::JournalRefused, databasePath);
        }
        setAside(databasePath, *refused);
        release();
        return false;
    } catch (...) {
        release();
        throw;
    }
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
    const QString what =
        journal.why == SetAsideJournal::Why::NotTheFiles
            ? QStringLiteral("データベース '%1' の横に、別のコピーのデータの書き込み途中の記録が残っていました。"
                             "このファイルの記録ではないため使わずに、'%2' という名前で残しました。")
            : QStringLiteral("データベース '%1' の横に、書き込み途中の記録が残っていました。"
                             "この記録で元に戻してもファイルが正しい状態にならないため使わずに、"
                             "'%2' という名前で残しました。");
    return what.arg(journal.database, journal.setAside) + QStringLiteral("データベースは元のままです。");
}

JournalBeside journalBeside(const QString& databasePath) {
    if (!journalHeaderWritten(databasePath + kJournalSuffix) || QFileInfo(databasePath).size() == 0)
        return JournalBeside::None;
    // Read through SQLite's own handle: a descriptor of this process's, once closed, would drop the
    // locks a connection of it may hold on the file.
    sqlite3* db = nullptr;
    const JournalFile journal(databasePath + kJournalSuffix);
    JournalLook look;
    look.beside = JournalBeside::MayBeOwn;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (sqlite3_file* file = mainFileOf(db))
            look = lookAtJournal(file, databasePath, journal);
    }
    sqlite3_close(db);
    if (look.beside != JournalBeside::MayBeOwn || !look.read)
        return look.beside;
    // What the opening's trial finds through the file system the journal is played on: a name it
    // refuses sets the journal aside; a super-journal missing has SQLite delete it unplayed.
    switch (superJournalState(databasePath, journalTail(journal))) {
    case SuperJournalState::Unsound: return JournalBeside::Refused;
    case SuperJournalState::Missing: return JournalBeside::None;
    case SuperJournalState::None:
    case SuperJournalState::Stands: break;
    }
    return JournalBeside::MayBeOwn;
}

}  // namespace pel

