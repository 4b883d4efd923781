#include "core/platform/db/Database.h"

#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/db/DbConnection.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/db/ReadBounds.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/db/journal/WriteAheadLog.h"

#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <climits>
#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <sqlite3.h>
#include <unistd.h>

namespace pel {

namespace {

// How long a connection waits for another connection, of this process or another, that is writing
// for a moment.
constexpr int kBusyWaitMs = 5000;

// The wait openings on this thread share while a SharedOpeningWait lives; null when none does.
thread_local SharedOpeningWait* t_sharedWait = nullptr;

// The wait of one opening: its own, or what is left of the shared one, which it then draws on by
// the time it spent waiting alone.
struct OpeningWait {
    SharedOpeningWait* shared = t_sharedWait;
    int ms = shared ? shared->remainingMs() : kBusyWaitMs;
    qint64 waitedMs = 0;
    ~OpeningWait() {
        if (shared)
            shared->draw(int(waitedMs));
    }
    // SQLite's busy handler: sleeps a little while the wait lasts, counting what it slept.
    static int onBusy(void* self, int count) {
        auto* wait = static_cast<OpeningWait*>(self);
        if (wait->waitedMs >= wait->ms)
            return 0;
        const int step = int(std::min<qint64>({count < 4 ? 1 + count * 2 : 20, wait->ms - wait->waitedMs}));
        QElapsedTimer slept;
        slept.start();
        sqlite3_sleep(step);
        wait->waitedMs += std::max<qint64>(step, slept.elapsed());
        return 1;
    }
    // The opening waited as long as it could and the file is still held.
    void spent() {
        if (shared)
            shared->draw(shared->remainingMs());
    }
};

// Every database open in this process, so that exclusive use can be enforced here (SQLite's
// file locks only take effect once a connection reads) and a folder's files can be closed.
std::mutex g_registryMutex;
std::vector<std::weak_ptr<Database>>& registry() {
    static std::vector<std::weak_ptr<Database>> open;
    return open;
}

QList<DatabasePtr> liveDatabases() {
    std::lock_guard lock(g_registryMutex);
    QList<DatabasePtr> out;
    auto& reg = registry();
    // A database closed stays listed while it lives: its connection may be opened anew in its
    // place (openConnectionAnew).
    for (auto it = reg.begin(); it != reg.end();) {
        DatabasePtr db = it->lock();
        if (!db) {
            it = reg.erase(it);
            continue;
        }
        if (db->isOpen())
            out.append(db);
        ++it;
    }
    return out;
}

// CDbl inside SQL: a number, or a text that reads as one; any other text is an error, so that a
// criterion comparing a non-numeric text as a number fails instead of comparing as text.
void sqlCDbl(sqlite3_context* ctx, int, sqlite3_value** argv) {
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL: sqlite3_result_null(ctx); return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: sqlite3_result_double(ctx, sqlite3_value_double(argv[0])); return;
    default: break;
    }
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(argv[0])), sqlite3_value_bytes(argv[0]));
    try {
        if (IsNumeric(text) && !text.trimmed().isEmpty()) {
            sqlite3_result_double(ctx, CDbl(text));
            return;
        }
    } catch (const VbError&) {
    }
    sqlite3_result_error(ctx, "CDbl: type mismatch", -1);
}

// The first read of a connection whose journal was judged. When the play-back's upgrade of its lock
// meets another connection, SQLite drops every lock the connection holds before it waits, and tries
// again from the start: the lock the judgement held is gone, and a journal put in place of the one
// judged meanwhile would be refused by the file system (Journals.h) and the read fail; and a
// journal left unjudged because another connection held the file for writing is hot once that
// connection dies. So each time it waits, the file is held shared again (waiting on until it can
// be), and the journal that stands then is judged, unless it and the file are as they were when it
// was last judged. A judgement that raises stops the wait; its error is raised once SQLite gives
// up.
struct JudgedFirstRead {
    sqlite3* db = nullptr;
    QString path;
    QString journal;  // the journal SQLite plays for it, by SQLite's own name
    JournalCheck check = JournalCheck::Opening;
    OpeningWait* wait = nullptr;
    bool mustJudge = false;  // a journal stands that was not judged since the lock was last lost
    std::optional<FileState> judgedJournal;
    std::optional<FileState> judgedFile;  // the file beside it then
    std::exception_ptr failure;

    // After a judgement: `toPlay`, it passed and the file is held; otherwise a journal that still
    // stands was left unjudged (its file held for writing) or was never written.
    void judged(bool toPlay, bool lockToBeLost) {
        judgedJournal = fileStateOf(journal);
        judgedFile = fileStateOf(path);
        mustJudge = toPlay ? lockToBeLost : judgedJournal.has_value();
    }
    static int onBusy(void* self, int count) {
        auto* read = static_cast<JudgedFirstRead*>(self);
        sqlite3_file* file = mainFileOf(read->db);
        if (!file)
            return OpeningWait::onBusy(read->wait, count);
        for (;; ++count) {
            if (!OpeningWait::onBusy(read->wait, count))
                return 0;
            if (file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK)
                break;
        }
        if (read->mustJudge || fileStateOf(read->journal) != read->judgedJournal ||
            fileStateOf(read->path) != read->judgedFile) {
            try {
                read->judged(judgeJournal(read->db, read->path, read->check), false);
            } catch (...) {
                file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
                read->failure = std::current_exception();
                return 0;
            }
        }
        return 1;
    }
};

// Takes the file held shared up to exclusive through the connection's handle, waiting for other
// connections as an opening waits; raises (in use) when it cannot, the file then let go.
void holdExclusively(sqlite3* db, const QString& path, OpeningWait& wait) {
    sqlite3_file* file = mainFileOf(db);
    if (!file)
        throwDbError(dberr::CannotOpen, path);
    // A file SQLite could open only for reading cannot be written by anyone here either: it stays
    // held shared (a repair then finds the place cannot be written).
    if (sqlite3_db_readonly(db, "main") == 1)
        return;
    for (int count = 0;; ++count) {
        int rc = file->pMethods->xLock(file, SQLITE_LOCK_RESERVED);
        if (rc == SQLITE_OK)
            rc = file->pMethods->xLock(file, SQLITE_LOCK_EXCLUSIVE);
        if (rc == SQLITE_OK)
            return;
        if ((rc & 0xff) != SQLITE_BUSY) {
            file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
            throwSqliteError(nullptr, rc, path);
        }
        if (!OpeningWait::onBusy(&wait, count)) {
            file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
            wait.spent();
            throw fileInUseError(path);
        }
    }
}

// An opening whose first read met a journal other than the one it judged (renamed over it or
// written since, or standing where none was judged to play): nothing of it was played, and the
// opening judges anew on a connection of its own.
struct JournalToJudgeAgain {};

// Opens anew, judging anew, while the journal judged is replaced before its play-back.
template <class Open>
auto judgedAnewWhileReplaced(const QString& path, const Open& open) {
    for (int judgement = 1;; ++judgement) {
        try {
            return open();
        } catch (const JournalToJudgeAgain&) {
            // Someone keeps putting journals in its place: the file is said to be in use.
            if (judgement == kJudgements)
                throw fileInUseError(path);
        }
    }
}

void runPragma(sqlite3* db, const char* sql, const QString& path = QString()) {
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        throwSqliteError(db, rc, path);
}

}  // namespace

SharedOpeningWait::SharedOpeningWait(int ms)
    : m_remainingMs(t_sharedWait ? std::min(ms, t_sharedWait->remainingMs()) : ms),
      m_startMs(m_remainingMs),
      m_outer(t_sharedWait) {
    t_sharedWait = this;
}

SharedOpeningWait::~SharedOpeningWait() {
    t_sharedWait = m_outer;
    if (m_outer)
        m_outer->draw(m_startMs - m_remainingMs);
}

void SharedOpeningWait::draw(int ms) {
    m_remainingMs = std::max(0, m_remainingMs - std::max(0, ms));
}

Database::Database(std::shared_ptr<DbConnection> conn) : m_conn(std::move(conn)) {}

Database::~Database() {
    close();
}

DatabasePtr Database::open(const QString& path, Access access) {
    return judgedAnewWhileReplaced(path, [&] { return openFile(path, access, false, false, nullptr); });
}

DatabasePtr Database::openForRepair(const QString& path, JournalLeft* left) {
    return judgedAnewWhileReplaced(path, [&] { return openFile(path, Access::Exclusive, false, true, left); });
}

DatabasePtr Database::create(const QString& path) {
    return openFile(path, Access::Shared, true, false, nullptr);
}

bool Database::copyFileTo(const QString& target) {
    return copyHeldFile(m_conn->handle(), target);
}

PlayedCopy Database::playedCopyTo(const QString& target) {
    return playedCopyOf(m_conn->handle(), m_conn->name, target);
}

namespace {

// What no opening gets as far as SQLite: a file to make that stands; one to open that does not, or
// is a folder, or that a connection of this program holds exclusively (or holds at all, for an
// exclusive opening). Answers the file's canonical path (none for a file to make): the one
// resolution of its links the opening makes.
QString refuseBeforeOpening(const QString& path, bool exclusive, bool create) {
    const QFileInfo info(path);
    if (create) {
        if (info.exists())
            throwDbError(dberr::DatabaseExists, path);
        return QString();
    }
    if (!info.exists())
        throwDbError(dberr::FileNotFound, path);
    if (info.isDir())
        throwDbError(dberr::CannotOpen, path);
    const QString canonical = info.canonicalFilePath();
    for (const DatabasePtr& other : liveDatabases()) {
        if (other->canonicalPath() == canonical && (other->isExclusive() || exclusive))
            throwDbError(dberr::OpenedExclusively, path);
    }
    return canonical;
}

// SQLite's connection to the file, on the connection given (closed), nothing read yet; raises what
// SQLite answered.
// With `asItStands`, the file is read as one nothing changes (readAsItStandsOnAReadOnlyPlace).
void connectTo(DbConnection& connection, const QString& path, const QString& canonical, bool readOnly, bool exclusive,
               bool create, bool asItStands = false) {
    DbConnection* const conn = &connection;
    // A connection is used by one thread at a time, so SQLite need not lock it for each call.
    int flags = (readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (create)
        flags |= SQLITE_OPEN_CREATE;
    QByteArray name = path.toUtf8();
    if (asItStands) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + QUrl::toPercentEncoding(path, "/") + "?immutable=1";
    }
    // A connection that may write may play a journal back: names read from one are decided where
    // SQLite meets them (Journals.h). One that only reads never plays a journal back.
    // Its write-ahead log is read only as kept (WriteAheadLog.h).
    const char* fileSystem =
        readOnly ? boundedFileLayerName()
                 : walCheckedFileSystemOver(canonical.isEmpty()
                                                ? journalFileSystemFor(path)
                                                : journalFileSystemIn(QFile::encodeName(QFileInfo(canonical).path())));
    const int rc = sqlite3_open_v2(name.constData(), &conn->db, flags, fileSystem);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(conn->db);
        conn->db = nullptr;
        throwDbError(rc == SQLITE_CANTOPEN         ? dberr::CannotOpen
                     : (rc & 0xff) == SQLITE_IOERR ? dberr::DiskIo
                                                   : dberr::Generic,
                     path);
    }
    sqlite3_extended_result_codes(conn->db, 1);
    static std::atomic<quint64> openings{0};
    conn->opening = ++openings;
    conn->name = path;
    conn->exclusive = exclusive;
    conn->readOnly = readOnly;
}

// Whether the path no longer names the file the connection holds (moved, renamed, or another put
// in its place since SQLite opened it).
bool fileMoved(sqlite3* db) {
    int moved = 0;
    return db && sqlite3_file_control(db, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved;
}

// What ends an opening once the file is held as it is to be used: the file's identity taken from
// its path, which must still name the file SQLite opened and read (a folder renamed between the
// judgement and the first read leaves the journal judged unplayed, and what was read is not the
// file at its path): otherwise nothing more is read through it, and what the opening wrote to the
// file it held (a journal played back) is said.
void noteFileHeld(DbConnection& conn, const QString& path, const QString& canonical, const JudgedPlayBack& playBack) {
    conn.canonical = canonical.isEmpty() ? QFileInfo(path).canonicalFilePath() : canonical;
    conn.noteFileIdentity();
    if (fileMoved(conn.db))
        throw movedWhileOpenError(path, playBack.began);
}

// The first read, which plays a journal judged the file's own, and the settings every connection
// writes with; what it raises is said as the opening says it.
void readFirstAndSettle(DbConnection& conn, bool create, const JudgedFirstRead& firstRead, const JudgedPlayBack& playBack,
                        bool toPlayBack, WalToPlay* wal) {
    sqlite3* db = conn.db;
    const QString& path = conn.name;
    // Find out now whether the file is a database and whether someone holds it: a file
    // that is not one, or one held exclusively, must fail here and not at the first read.
    // Another program committing a write holds the file for a moment, as one holding it
    // exclusively holds it for good: the opening waits as any statement waits, and only a
    // file still held after that is taken for one held exclusively.
    try {
        if (conn.exclusive) {
            runPragma(db, "PRAGMA locking_mode = EXCLUSIVE", path);
            runPragma(db, "BEGIN EXCLUSIVE; COMMIT", path);
        } else {
            runPragma(db, "SELECT count(*) FROM sqlite_master", path);
        }
    } catch (const VbError& e) {
        if (firstRead.failure)
            std::rethrow_exception(firstRead.failure);
        // A journal no plain file, or unreadable, put in place since it was looked at: SQLite
        // cannot open it, and says the file is missing.
        if (!create)
            raiseWhenJournalUnread(path);
        // A play-back whose ending as judged could not be written: nothing is said done.
        if (playBack.endingFailure != 0)
            throw playBackEndingError(path, playBack.endingFailure);
        if (playBack.refused || (wal && wal->refused))
            throw JournalToJudgeAgain{};
        // A log SQLite could not read as it played it, beside a file whole as it stood: set aside
        // unwritten, and the file opened anew as it stood.
        const int rc = sqlite3_errcode(db) & 0xff;
        if (wal && (rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB) &&
            checkWhatWasPlayed(db, *wal, true) == WalToPlay::Ended::DidNotFit)
            throw JournalToJudgeAgain{};
        // A journal to be played back in a place that cannot be written: nothing of the file
        // can be read until it is.
        if (toPlayBack && e.number() == dberr::ReadOnly)
            throw journalInReadOnlyPlaceError(path);
        // A read-only opening never plays a journal back (JournalTrial.h says what it says).
        if (conn.readOnly && sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK)
            throw journalUnplayedByAReaderError(path);
        throw;
    }
    // Every write syncs a journal segment's records before its header counts them, and the
    // journal before the file is written: what the judging of a journal a kill left relies on
    // (JournalImage.h), and what SQLite does with synchronous=FULL alone. Its default, set here
    // so that no build of SQLite and no setting of the user's changes it; after the first read,
    // as the pragma reads the file (and would meet a journal no judgement lets through).
    runPragma(db, "PRAGMA synchronous = FULL", path);
    // A file the program writes is in its own mode, a rollback journal beside it while it is
    // written: a write-ahead log its first read played is written into the file and removed, and
    // the file's header says so again. Nothing is written where the file
    // is in that mode already.
    if (!conn.readOnly) {
        try {
            // What SQLite played of a log is asked of its own check before it is written into the
            // file: a log that does not fit the file is set aside, and the file opened as it stood.
            if (wal && checkWhatWasPlayed(db, *wal, false) == WalToPlay::Ended::DidNotFit)
                throw JournalToJudgeAgain{};
            // Out of that mode without a journal: the log is written into the file and removed,
            // then only page 1's mode bytes change, by one write. A journal of that write would
            // hold page 1 in the log's mode, which no play-back can make a file that opens.
            const bool inLogMode = inWriteAheadLogMode(db);
            if (inLogMode)
                runPragma(db, "PRAGMA journal_mode = OFF", path);
            runPragma(db, "PRAGMA journal_mode = DELETE", path);
            if (inLogMode && conn.exclusive)
                removeToolsSharedMemory(db);
        } catch (const VbError&) {
            if (wal && wal->refused)
                throw JournalToJudgeAgain{};
            // Not written back: the earlier pairs stay beside the case with the new one.
            if (wal && wal->ended == WalToPlay::Ended::Whole)
                wal->ended = WalToPlay::Ended::NotChecked;
            throw;
        }
    }
    if (create) {
        // Writes the header, so that the new file is a database from the start: a write like
        // every other (its journal, of a file of no pages, holds none).
        StatementUse(conn, QStringLiteral("PRAGMA application_id = 1346718806")).step();
    }
}

}  // namespace

namespace {

// Opens the file on the connection given (closed), as openFile says; closed again when it raises.
void openOn(DbConnection& connection, const QString& path, Database::Access access, bool create, bool forRepair,
            JournalLeft* left) {
    const bool readOnly = access == Database::Access::ReadOnly && !create;
    const QString canonical = refuseBeforeOpening(path, access == Database::Access::Exclusive, create);
    connectTo(connection, path, canonical, readOnly, access == Database::Access::Exclusive, create);
    DbConnection* const conn = &connection;
    // A file another tool left in write-ahead-log mode on a place that cannot be written: SQLite
    // reads it only as a file nothing changes.
    try {
        if (!create && readAsItStandsOnAReadOnlyPlace(conn->db, path)) {
            conn->close();
            connectTo(connection, path, canonical, readOnly, access == Database::Access::Exclusive, create, true);
        }
    } catch (...) {
        conn->close();
        throw;
    }
    sqlite3* db = conn->db;

    // The opening waits for a file other programs hold as long as its scope allows.
    OpeningWait wait;
    // Its first read plays only the journal judged (JudgedPlayBack, Journals.h).
    JudgedPlayBack playBack(journalSqliteUses(db));
    try {
        sqlite3_busy_handler(db, &OpeningWait::onBusy, &wait);
        if (readOnly) {
            boundReads(db);
            // What SQLite cannot read at the journal's name is said as it is, as every opening
            // says it (judgeJournal asks the same), and not as the file's own failure.
            raiseWhenJournalUnread(path);
            // A reader never plays a write-ahead log, nor reads the file past one untried: it is
            // judged as the file's folder is opened, as a journal is.
            if (!create && walStandsBeside(path))
                throw journalUnplayedByAReaderError(path);
        }
        // A journal a kill left is judged first, on a copy; the first read below plays it into the
        // file only when it proved the file's own (else it has been set aside).
        JudgedFirstRead firstRead;
        firstRead.db = db;
        firstRead.path = path;
        firstRead.journal = QFile::decodeName(playBack.journal);
        if (firstRead.journal.isEmpty())
            firstRead.journal = journalPathOf(path);
        firstRead.check = forRepair ? JournalCheck::Repair : JournalCheck::Opening;
        firstRead.wait = &wait;
        JournalLeft leftBeside = JournalLeft::None;
        const bool toPlayBack =
            !readOnly && !create && judgeJournal(db, path, firstRead.check, left ? &leftBeside : nullptr);
        if (left)
            *left = leftBeside;
        if (leftBeside != JournalLeft::None) {
            // Held for the repair as it stands, its journal unplayed: no statement runs on it.
            holdExclusively(db, path, wait);
            sqlite3_busy_timeout(db, kBusyWaitMs);
            noteFileHeld(*conn, path, canonical, playBack);
            return;
        }
        // Its write-ahead log is played as SQLite plays it, the file and the log kept first, and
        // only what was kept is read of it.
        std::optional<WalToPlay> wal;
        if (!readOnly) {
            wal.emplace(walSqliteUses(db));
            if (!create)
                keepWriteAheadLog(db, path, *wal, toPlayBack,
                                  [&](int count) { return OpeningWait::onBusy(&wait, count) != 0; });
        }
        if (!readOnly && !create) {
            // Its first wait is a lock lost.
            firstRead.judged(toPlayBack, true);
            sqlite3_busy_handler(db, &JudgedFirstRead::onBusy, &firstRead);
        }
        readFirstAndSettle(*conn, create, firstRead, playBack, toPlayBack, wal ? &*wal : nullptr);
    } catch (const VbError& e) {
        // What failed to read a file moved meanwhile says that it moved.
        const bool moved = fileMoved(db);
        conn->close();
        if (moved)
            throw movedWhileOpenError(path, playBack.began);
        if (e.number() == dberr::Locked) {
            wait.spent();
            throw fileInUseError(path);
        }
        throw;
    } catch (...) {
        conn->close();
        throw;
    }
    try {
        sqlite3_busy_timeout(db, kBusyWaitMs);
        conn->watchChanges();
        sqlite3_create_function_v2(db, "CDbl", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, sqlCDbl, nullptr,
                                   nullptr, nullptr);
        noteFileHeld(*conn, path, canonical, playBack);
    } catch (...) {
        conn->close();
        throw;
    }
}

}  // namespace

DatabasePtr Database::openFile(const QString& path, Access access, bool create, bool forRepair, JournalLeft* left) {
    auto conn = std::make_shared<DbConnection>();
    openOn(*conn, path, access, create, forRepair, left);
    return registered(std::move(conn));
}

void openConnectionAnew(DbConnection& conn) {
    const QString path = conn.name;
    const Database::Access access = conn.readOnly ? Database::Access::ReadOnly : Database::Access::Shared;
    conn.close();
    try {
        judgedAnewWhileReplaced(path, [&] { openOn(conn, path, access, false, false, nullptr); });
    } catch (const VbError& e) {
        conn.reopeningFailedBy = e;
        throw;
    }
}

DatabasePtr Database::registered(std::shared_ptr<DbConnection> conn) {
    DatabasePtr database(new Database(std::move(conn)));
    {
        std::lock_guard lock(g_registryMutex);
        registry().push_back(database);
    }
    // A file opened while a write across it is open works inside that write.
    joinOpenedDatabase(*database);
    return database;
}

void Database::close() {
    if (m_conn)
        m_conn->close();
}

bool Database::isOpen() const {
    return m_conn && m_conn->db;
}
QString Database::name() const {
    return m_conn->name;
}
QString Database::canonicalPath() const {
    return m_conn->canonical;
}
bool Database::isExclusive() const {
    return m_conn->exclusive;
}
bool Database::isReadOnly() const {
    return m_conn->readOnly;
}

namespace {
bool changesSchema(const QString& sql) {
    // Told by its first letter first: nearly every statement run is no definition.
    const QChar* p = sql.constData();
    const QChar* const end = p + sql.size();
    while (p < end && p->isSpace())
        ++p;
    const char16_t first = p < end ? (p->unicode() | 0x20) : 0;
    if (first != u'c' && first != u'a' && first != u'd')
        return false;
    const QStringView s = QStringView(sql).trimmed();
    return s.startsWith(QLatin1String("CREATE"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("ALTER"), Qt::CaseInsensitive) ||
           s.startsWith(QLatin1String("DROP"), Qt::CaseInsensitive);
}
}  // namespace

int Database::execute(const QString& sql, const QVariantList& params) {
    StatementUse q(*m_conn, sql, params);
    while (q.step()) {
    }
    if (q.writesFile() && changesSchema(sql))
        DbConnection::schemaChanged();
    return sqlite3_changes(m_conn->activeHandle());
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    StatementUse q(*m_conn, sql, params);
    if (!q.step())
        return QVariant();
    const char* decl = sqlite3_column_decltype(q.stmt(), 0);
    return readColumn(q.stmt(), 0,
                      decl ? fieldFromDeclaration(QString(), QString::fromUtf8(decl)).type : FieldType::None);
}

QVariant Database::largestKey(const QString& table) {
    DbConnection& c = *m_conn;
    // Outside a transaction another connection may add a row at any moment: ask each time.
    const bool inTransaction = !sqlite3_get_autocommit(c.handle());
    if (inTransaction) {
        if (const std::optional<qint64>* kept = c.keptLargestKey(table)) {
            if (!*kept)
                return Null();
            const qint64 key = **kept;
            return key >= INT_MIN && key <= INT_MAX ? QVariant(int(key)) : QVariant(key);
        }
    }
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    const QVariant largest = scalar(QStringLiteral("SELECT MAX(F_CODE) AS F_MAX FROM \"") + quoted + QLatin1Char('"'));
    if (!inTransaction)
        return largest;
    // Kept only for a table as SQLite names it (letter case aside) and for whole-number keys.
    const std::shared_ptr<TableInfo> info = c.tableInfo(table);
    if (sqlite3_stricmp(info->name.toUtf8().constData(), table.toUtf8().constData()) != 0)
        return largest;
    if (IsNull(largest))
        c.keepLargestKey(table, *info, std::nullopt);
    else if (isIntegerTypeId(largest.typeId()))
        c.keepLargestKey(table, *info, largest.toLongLong());
    return largest;
}

RecordsetPtr Database::openSnapshot(const QString& sql, const QVariantList& params) {
    RecordsetPtr rs(new Recordset(m_conn, Recordset::Type::Snapshot));
    rs->loadQuery(sql, params);
    return rs;
}

RecordsetPtr Database::openSnapshot(const QString& sql, const QVariantList& params, TextPool& pool) {
    RecordsetPtr rs(new Recordset(m_conn, Recordset::Type::Snapshot));
    rs->loadQuery(sql, params, &pool);
    return rs;
}

RecordsetPtr Database::openDynaset(const QString& sql, const QVariantList& params) {
    RecordsetPtr rs(new Recordset(m_conn, Recordset::Type::Dynaset));
    if (!m_conn->dynasetTexts)
        m_conn->dynasetTexts = std::make_unique<TextPool>();
    rs->loadQuery(sql, params, m_conn->dynasetTexts.get());
    return rs;
}

RecordsetPtr Database::openTable(const QString& table) {
    RecordsetPtr rs(new Recordset(m_conn, Recordset::Type::Table));
    rs->openTableCursor(table);
    return rs;
}

QStringList Database::tableNames() const {
    StatementUse q(*m_conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                           "'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
    QStringList names;
    while (q.step())
        names << readColumn(q.stmt(), 0, FieldType::Text).toString();
    return names;
}

bool Database::tableExists(const QString& table) const {
    StatementUse q(*m_conn,
                   QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                   {table.trimmed()});
    return q.step();
}

QList<FieldDef> Database::fields(const QString& table) const {
    const auto info = m_conn->tableInfo(table);
    return QList<FieldDef>(info->fields.begin(), info->fields.end());
}

bool Database::hasPrimaryKey(const QString& table) const {
    return m_conn->tableInfo(table)->keyField >= 0;
}

QStringList Database::indexNames(const QString& table) const {
    const auto info = m_conn->tableInfo(table);
    QStringList names;
    if (info->keyField >= 0)
        names << QStringLiteral("PrimaryKey");
    // Indexes SQLite makes on its own (for UNIQUE constraints) have no SQL and are not ours.
    StatementUse q(*m_conn,
                   QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                  "AND sql IS NOT NULL ORDER BY rowid"),
                   {info->name});
    while (q.step())
        names << readColumn(q.stmt(), 0, FieldType::Text).toString();
    return names;
}

void Database::createTable(const QString& table, const QList<FieldDef>& fields) {
    if (tableExists(table))
        throwDbError(dberr::TableExists, table);
    QStringList columns;
    QSet<QString> seen;
    bool keyed = false;
    for (const FieldDef& f : fields) {
        if (seen.contains(f.name.toUpper()))
            throwDbError(dberr::DuplicateField, f.name);
        seen.insert(f.name.toUpper());
        const bool key = !keyed && f.name.compare(QLatin1String("F_CODE"), Qt::CaseInsensitive) == 0;
        keyed = keyed || key;
        FieldDef def = f;
        if (key)
            def.type = FieldType::Long;
        columns << columnDeclaration(def, key);
    }
    execute(QStringLiteral("CREATE TABLE %1 (%2)")
                .arg(quoteIdentifier(table.trimmed()), columns.join(QStringLiteral(", "))));
    DbConnection::schemaChanged();
}

void Database::createIndex(const QString& table, const QString& index, const QStringList& fields) {
    const auto info = m_conn->tableInfo(table);
    QStringList columns;
    for (const QString& name : fields) {
        const auto found = std::find(info->upperNames.begin(), info->upperNames.end(), name.toUpper());
        if (found == info->upperNames.end())
            throwDbError(dberr::ItemNotFound, name);
        columns << quoteIdentifier(info->fields[size_t(found - info->upperNames.begin())].name);
    }
    if (columns.isEmpty())
        throwDbError(dberr::SyntaxError, index);
    execute(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                .arg(quoteIdentifier(index), info->quotedName, columns.join(QStringLiteral(", "))));
}

void Database::addField(const QString& table, const FieldDef& field) {
    const auto info = m_conn->tableInfo(table);
    for (const FieldDef& f : info->fields) {
        if (f.name.compare(field.name, Qt::CaseInsensitive) == 0)
            throwDbError(dberr::DuplicateField, field.name);
    }
    execute(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(info->quotedName, columnDeclaration(field, false)));
    DbConnection::schemaChanged();
}

// Levels are counted on the connection that runs the statements: inside a write across files
// (TransactionAcross) every file's transactions nest in that one. Once SQLite has ended the
// transaction itself, BEGIN, SAVEPOINT, RELEASE and COMMIT raise the cause (StatementUse refuses
// them) and a rollback only counts its level off.
void Database::beginTrans() {
    DbConnection& runner = m_conn->target();
    const int level = runner.transactionLevel;
    if (level == 0) {
        runner.keepViewOfFile();
        runner.beginWriteTransaction();
    } else {
        execute(QStringLiteral("SAVEPOINT pel_%1").arg(level));
        runner.savepointBegun();
    }
    runner.transactionLevel = level + 1;
}

void Database::commitTrans() {
    DbConnection& runner = m_conn->target();
    const int level = runner.transactionLevel;
    if (level <= 0)
        throwDbError(dberr::NoTransaction);
    // A transaction that changed nothing ends without writing (DbConnection::endTransaction).
    if (level == 1) {
        try {
            runner.endTransaction(m_conn->name);
        } catch (...) {
            // What a failed end undid of rows the change hook never heard of.
            m_conn->forgetLargestKeys();
            throw;
        }
    } else {
        execute(QStringLiteral("RELEASE pel_%1").arg(level - 1));
        runner.savepointReleased();
    }
    runner.transactionLevel = level - 1;
}

void Database::rollback() {
    DbConnection& runner = m_conn->target();
    const int level = runner.transactionLevel;
    if (level <= 0)
        throwDbError(dberr::NoTransaction);
    runner.transactionLevel = level - 1;
    // Undone inserts are not reported: what was kept of the tables' keys is no longer known.
    runner.forgetLargestKeys();
    m_conn->forgetLargestKeys();
    if (runner.transactionLostBy) {
        // SQLite undid everything already and knows no save point of the nest.
        if (level == 1)
            runner.transactionLostBy.reset();
        return;
    }
    if (level == 1) {
        runner.rollbackTransaction(m_conn->name);
    } else {
        execute(QStringLiteral("ROLLBACK TO pel_%1").arg(level - 1));
        execute(QStringLiteral("RELEASE pel_%1").arg(level - 1));
        runner.savepointRolledBack();
    }
    DbConnection::schemaChanged();
}

int Database::transactionLevel() const {
    return m_conn->target().transactionLevel;
}

bool Database::transactionLost() const {
    const DbConnection& runner = m_conn->target();
    return runner.transactionLevel > 0 && runner.transactionLostBy.has_value();
}

void Database::throwIfTransactionLost() const {
    if (transactionLost())
        throw *m_conn->target().transactionLostBy;
}

QList<DatabasePtr> Database::openDatabases() {
    return liveDatabases();
}

Transaction::Transaction(Database& db) : m_db(db) {
    m_db.beginTrans();
}

Transaction::~Transaction() {
    if (!m_done && m_db.isOpen()) {
        try {
            m_db.rollback();
        } catch (...) {
            // The connection is gone or already rolled back; nothing is left to undo.
        }
    }
}

void Transaction::commit() {
    m_db.commitTrans();
    m_done = true;
}

namespace {

// PRAGMA data_version as the file's own connection sees it. While a write across files routes the
// file elsewhere, that write may hold it: then the version is not waited for but left unknown.
std::optional<qint64> ownDataVersion(DbConnection& conn) {
    sqlite3* db = conn.handle();
    const bool routed = conn.route != nullptr;
    std::optional<qint64> version;
    if (!routed) {
        // Asked before and after every kept read: the statement is kept with the connection's
        // others rather than prepared at each asking.
        static const QString kDataVersion = QStringLiteral("PRAGMA data_version");
        DbConnection::CachedStatement* slot = nullptr;
        sqlite3_stmt* stmt = nullptr;
        try {
            stmt = conn.acquire(kDataVersion, &slot);
        } catch (const VbError&) {
            return version;
        }
        if (sqlite3_step(stmt) == SQLITE_ROW)
            version = sqlite3_column_int64(stmt, 0);
        conn.release(stmt, slot);
        return version;
    }
    sqlite3_busy_timeout(db, 0);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_busy_timeout(db, kBusyWaitMs);
    return version;
}

}  // namespace

ContentMark Database::contentMark() {
    ContentMark mark;
    // Taken of the file the path names: a file put in its place is opened anew first, and one that
    // cannot be leaves the mark unknown (the read after it says why).
    try {
        m_conn->keepViewOfFile();
    } catch (const VbError&) {
        return mark;
    }
    sqlite3* own = m_conn->handle();
    const std::optional<qint64> version = ownDataVersion(*m_conn);
    if (!version)
        return mark;
    mark.known = true;
    mark.own = m_conn;
    mark.opening = m_conn->opening;
    mark.dataVersion = *version;
    mark.ownChanges = sqlite3_total_changes64(own);
    mark.schemaEpoch = DbConnection::currentSchemaEpoch();
    if (m_conn->route) {
        mark.routed = true;
        mark.host = m_conn->route;
        mark.hostChanges = sqlite3_total_changes64(m_conn->route->handle());
    }
    return mark;
}

bool Database::unchangedSince(const ContentMark& mark) {
    if (!mark.known || !isOpen() || mark.own.lock() != m_conn)
        return false;
    const ContentMark now = contentMark();
    if (!now.known || now.opening != mark.opening || now.dataVersion != mark.dataVersion ||
        now.ownChanges != mark.ownChanges || now.schemaEpoch != mark.schemaEpoch)
        return false;
    const std::shared_ptr<DbConnection>& host = m_conn->route;
    // A mark taken inside a write across files holds only while that write goes on: what it read
    // there may yet be undone in ways this file's own connection does not see.
    if (mark.routed)
        return host && mark.host.lock() == host && now.hostChanges == mark.hostChanges;
    // Commits of writes across files that ended since show in data_version, their rollbacks in
    // the epoch; one going on has changed nothing while its connection has made no change.
    return !host || now.hostChanges == m_conn->routeChangesBase;
}

bool Database::keyedOnCodeAlone(const QString& table) const {
    // Asked of the file's own list of columns: the table's full description is more than needed.
    StatementUse cols(
        *m_conn,
        QStringLiteral("PRAGMA %1.table_info(%2)").arg(quoteIdentifier(m_conn->schemaName()), quoteIdentifier(table)));
    bool listed = false;
    int keyColumns = 0;
    bool codeFirst = false;
    while (cols.step()) {
        listed = true;
        const int keyPosition = sqlite3_column_int(cols.stmt(), 5);
        if (keyPosition > 0)
            ++keyColumns;
        // F_CODE is the first column of the key; a key of more columns leaves it free to repeat.
        if (keyPosition == 1 && readColumn(cols.stmt(), 1, FieldType::Text)
                                        .toString()
                                        .compare(QLatin1String("F_CODE"), Qt::CaseInsensitive) == 0)
            codeFirst = true;
    }
    if (!listed)
        throwDbError(dberr::NoSuchTable, table);
    return codeFirst && keyColumns == 1;
}

std::shared_ptr<const void> Database::fieldsToken(const QString& table) const {
    // The description the connection keeps of the table, built anew after any definition change.
    return m_conn->tableInfo(table);
}

}  // namespace pel
