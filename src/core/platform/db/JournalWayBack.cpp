#include "core/platform/db/JournalWayBack.h"

#include "core/platform/db/DbError.h"
#include "core/platform/db/FileState.h"
#include "core/platform/db/JournalImage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <mutex>
#include <optional>
#include <sqlite3.h>
#include <unistd.h>

namespace pel {

namespace {

const QString kJournalSuffix = QStringLiteral("-journal");
// SQLite's own file methods take at most 128 KiB less one byte in one call.
constexpr qint64 kChunk = qint64(64) << 10;
// How long a put-back waits for other programs to finish reading before it writes all the same.
constexpr int kPutBackWaitMs = 5000;

// A journal refused for its file: while both stand as they were put back, the same play-back
// would fail again, so it is refused at once.
struct Refusal {
    FileState database;
    FileState journal;
};

struct State {
    std::mutex mutex;
    std::vector<SetAsideJournal> setAside;
    std::vector<Refusal> refused;
    std::function<void(JournalWayBack::Moment)> hook;
};

State& state() {
    static State* s = new State;  // a connection may be opened as the program ends
    return *s;
}

void reachMoment(JournalWayBack::Moment moment) {
    std::function<void(JournalWayBack::Moment)> hook;
    {
        std::lock_guard lock(state().mutex);
        hook = state().hook;
    }
    if (hook)
        hook(moment);
}

// Whether the journal holds a write to play back as far as its bytes tell: a header written.
bool journalHeaderWritten(const QString& journal) {
    QFile file(journal);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(1);
    return !head.isEmpty() && head.at(0) != '\0';
}

sqlite3_file* mainFile(sqlite3* db) {
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        return nullptr;
    return file;
}

// Reads the file through the connection's handle; a second descriptor, once closed, would drop
// the locks the process holds on the file.
bool readThrough(sqlite3_file* file, const std::function<bool(const QByteArray&)>& take) {
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK)
        return false;
    QByteArray chunk;
    for (sqlite3_int64 at = 0; at < size; at += kChunk) {
        chunk.resize(qsizetype(std::min<sqlite3_int64>(kChunk, size - at)));
        if (file->pMethods->xRead(file, chunk.data(), int(chunk.size()), at) != SQLITE_OK || !take(chunk))
            return false;
    }
    return true;
}

// Writes the copy over the file through the connection's handle, its size as the copy's.
bool writeThrough(sqlite3_file* file, const QString& copy) {
    QFile source(copy);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    sqlite3_int64 at = 0;
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(kChunk);
        if (chunk.isEmpty() || file->pMethods->xWrite(file, chunk.constData(), int(chunk.size()), at) != SQLITE_OK)
            return false;
        at += chunk.size();
    }
    return file->pMethods->xTruncate(file, at) == SQLITE_OK && file->pMethods->xSync(file, SQLITE_SYNC_NORMAL) == SQLITE_OK;
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const bool written = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A name beside the database that SQLite never reads: not "-journal" at its end.
QString setAsideName(const QString& databasePath) {
    const QString base = databasePath + kJournalSuffix + QStringLiteral(".set-aside");
    QString name = base;
    for (int n = 2; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QStringLiteral("-%1").arg(n);
    return name;
}

}  // namespace

struct JournalWayBack::Copies {
    QTemporaryDir folder;
    QString database;
    QString journal;
    QByteArray journalBytes;
};

JournalWayBack::JournalWayBack(sqlite3* db, const QString& databasePath, bool forRepair)
    : m_path(databasePath), m_forRepair(forRepair) {
    const QString journal = databasePath + kJournalSuffix;
    if (!journalHeaderWritten(journal))
        return;
    sqlite3_file* file = mainFile(db);
    if (!file)
        return;
    // Held shared, the file cannot be written nor its journal played back by anyone else; the
    // connection's own first read takes the lock over. A file held for writing is left to the
    // opening, which waits for it as any statement waits.
    if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK)
        return;
    const auto release = [file] { file->pMethods->xUnlock(file, SQLITE_LOCK_NONE); };
    int reserved = 0;
    const bool hot = file->pMethods->xCheckReservedLock(file, &reserved) == SQLITE_OK && !reserved &&
                     journalHeaderWritten(journal);
    if (!hot) {
        release();
        return;
    }
    const std::optional<FileState> databaseNow = fileStateOf(databasePath);
    const std::optional<FileState> journalNow = fileStateOf(journal);
    if (!forRepair && databaseNow && journalNow) {
        std::lock_guard lock(state().mutex);
        for (const Refusal& r : state().refused) {
            if (r.database == *databaseNow && r.journal == *journalNow) {
                release();
                throwDbError(dberr::JournalRefused, databasePath);
            }
        }
    }

    auto copies = std::make_unique<Copies>();
    copies->journalBytes = readFile(journal);
    const int pageSize = journalPageSize(copies->journalBytes);
    JournalOwner owner = JournalOwner::Unknown;
    if (pageSize > 0) {
        QByteArray page1(pageSize, '\0');
        const int rc = file->pMethods->xRead(file, page1.data(), pageSize, 0);
        // A file shorter than a page reads as padded with zeros.
        if (rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ)
            owner = journalOwner(copies->journalBytes, page1);
    }
    if (owner == JournalOwner::Other) {
        const QString aside = setAsideName(databasePath);
        const bool moved = QFile::rename(journal, aside);
        release();
        if (!moved)
            throw foreignJournalStuckError(databasePath);
        std::lock_guard lock(state().mutex);
        state().setAside.push_back({databasePath, aside});
        return;
    }
    m_own = owner == JournalOwner::Own;

    copies->database = copies->folder.filePath(QStringLiteral("database"));
    copies->journal = copies->folder.filePath(QStringLiteral("journal"));
    bool copied = copies->folder.isValid() && writeFile(copies->journal, copies->journalBytes);
    if (copied) {
        QFile target(copies->database);
        copied = target.open(QIODevice::WriteOnly) &&
                 readThrough(file, [&](const QByteArray& chunk) { return target.write(chunk) == chunk.size(); }) &&
                 target.flush();
        target.close();
        copied = copied && target.error() == QFileDevice::NoError;
    }
    if (!copied) {
        release();
        throw wayBackNotKeptError(databasePath, QDir::tempPath());
    }
    m_copies = std::move(copies);
    reachMoment(Moment::Copied);
}

JournalWayBack::~JournalWayBack() = default;

bool JournalWayBack::mustPutBack(sqlite3* db, bool firstReadOk) const {
    if (!m_copies)
        return false;
    // A journal SQLite could not play back (the file cannot be written, another program took it)
    // still stands; unless the file was written meanwhile, nothing is to be undone.
    if (readFile(m_path + kJournalSuffix) == m_copies->journalBytes) {
        sqlite3_file* file = mainFile(db);
        QFile copy(m_copies->database);
        if (file && copy.open(QIODevice::ReadOnly) &&
            readThrough(file, [&](const QByteArray& chunk) { return copy.read(chunk.size()) == chunk; }) &&
            copy.atEnd())
            return false;
    }
    if (!firstReadOk)
        return true;
    sqlite3_stmt* stmt = nullptr;
    bool whole = false;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        const char* answer = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        whole = answer && qstrcmp(answer, "ok") == 0;
    }
    sqlite3_finalize(stmt);
    // For a repair, a journal that is not another file's is kept played back: the damage the
    // check finds was the file's, and the repair that follows deals with it.
    return !whole && !m_forRepair;
}

void JournalWayBack::putBackAndRaise(sqlite3* db) const {
    reachMoment(Moment::PuttingBack);
    const QString journal = m_path + kJournalSuffix;
    sqlite3_file* file = mainFile(db);
    bool back = false;
    if (file) {
        // Taken for writing, so that no other program reads the file half put back; one that
        // keeps reading past the wait does not stop the put-back.
        file->pMethods->xLock(file, SQLITE_LOCK_SHARED);
        bool exclusive = false;
        for (int waited = 0; !exclusive && waited <= kPutBackWaitMs; waited += 10) {
            exclusive = file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK;
            if (!exclusive)
                QThread::msleep(10);
        }
        // The journal first: a kill between the two leaves it beside the played-back file, and the
        // next opening plays it back once more, to the same pages.
        back = writeFile(journal, m_copies->journalBytes) && writeThrough(file, m_copies->database);
        file->pMethods->xUnlock(file, SQLITE_LOCK_SHARED);
    }
    if (!back) {
        m_copies->folder.setAutoRemove(false);
        throw journalNotPutBackError(m_path, m_copies->database, m_copies->journal);
    }
    if (!m_forRepair) {
        const std::optional<FileState> databaseNow = fileStateOf(m_path);
        const std::optional<FileState> journalNow = fileStateOf(journal);
        if (databaseNow && journalNow) {
            std::lock_guard lock(state().mutex);
            state().refused.push_back({*databaseNow, *journalNow});
        }
    }
    throwDbError(dberr::JournalRefused, m_path);
}

void JournalWayBack::setMomentHook(std::function<void(Moment)> hook) {
    std::lock_guard lock(state().mutex);
    state().hook = std::move(hook);
}

std::vector<SetAsideJournal> takeSetAsideJournals() {
    std::lock_guard lock(state().mutex);
    return std::exchange(state().setAside, {});
}

QString setAsideJournalText(const SetAsideJournal& journal) {
    return QStringLiteral("データベース '%1' の横に、別のコピーのデータの書き込み途中の記録が残っていました。"
                          "このファイルの記録ではないため使わずに、'%2' という名前で残しました。"
                          "データベースは元のままです。")
        .arg(journal.database, journal.setAside);
}

JournalBeside journalBeside(const QString& databasePath) {
    const QString journal = databasePath + kJournalSuffix;
    if (!journalHeaderWritten(journal))
        return JournalBeside::None;
    const QByteArray bytes = readFile(journal);
    const int pageSize = journalPageSize(bytes);
    if (pageSize <= 0)
        return JournalBeside::Own;
    // Read through SQLite's own handle: a descriptor of this process's, once closed, would drop the
    // locks a connection of it may hold on the file.
    QByteArray page1(pageSize, '\0');
    sqlite3* db = nullptr;
    bool read = false;
    if (sqlite3_open_v2(QFile::encodeName(databasePath).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        if (sqlite3_file* file = mainFile(db)) {
            const int rc = file->pMethods->xRead(file, page1.data(), pageSize, 0);
            read = rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ;
        }
    }
    sqlite3_close(db);
    if (!read)
        return JournalBeside::Own;
    return journalOwner(bytes, page1) == JournalOwner::Other ? JournalBeside::Other : JournalBeside::Own;
}

}  // namespace pel
