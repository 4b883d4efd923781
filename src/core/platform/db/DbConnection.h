#pragma once

// Internal to the database layer: the SQLite connection that a Database and its recordsets share.

#include "core/platform/VbError.h"
#include "core/platform/db/FieldDef.h"

#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace pel {

class TextPool;
struct DbConnection;

// The fields of a table or of a query's result, with what the recordsets need to find and
// write them. Shared by the recordsets of a table until its definition changes.
struct TableInfo {
    QString name;  // the table written to; empty for a read-only result
    std::vector<FieldDef> fields;
    std::vector<QString> upperNames;  // for lookups without regard to case
    // Field positions by name as spelt and by upper-case name, the first field of a name winning,
    // so that a row of many fields is not scanned once per field it writes.
    QHash<QString, int> positions;
    QHash<QString, int> upperPositions;
    // The text each field was last found by through a recordset of these fields (null where none
    // yet): a screen's recordsets name the same fields by the same texts, one after the other.
    std::vector<QString> namesFound;
    // What a new row holds before anything is assigned: each field's default, else Null.
    std::vector<QVariant> blankRow;
    std::vector<QString> writeNames;  // quoted table columns; "" where a column cannot be written
    QString quotedName;
    int keyField = -1;  // position of F_CODE when rows are written through it
    // F_CODE is the table's row id (its only key column, declared INTEGER), so a row's change
    // reported by the row id is a change of that key.
    bool keyIsRowid = false;
    // Statements built for writing, by the set of fields they assign ('1' at an assigned field's
    // position); the insert last built or found, as rows of a bulk insert assign the same fields.
    QHash<QByteArray, QString> insertSql;
    QHash<QByteArray, QString> updateSql;
    QHash<QByteArray, QString> updateByKeySql;
    QByteArray lastInsertMask;
    QString lastInsertSql;
    // The update last built or found, by rows or by key alike: a screen saving its record assigns
    // the same fields save after save.
    QByteArray lastUpdateMask[2];
    QString lastUpdateSql[2];

    void addField(const FieldDef& f, const QString& writeName);
    // INSERT of the assigned fields (DEFAULT VALUES when none).
    const QString& insertStatement(const QByteArray& mask);
    // UPDATE of the assigned fields of the rows whose row id (a table's rows) or, byKey, whose
    // key field (a dynaset's rows, a row written by its key) equals the parameter after them.
    const QString& updateStatement(const QByteArray& mask, bool byKey);
    // The first field of the name, spelt exactly, else compared without regard to case; -1 when
    // none. A caller going through the fields in order passes the position after the last one it
    // found: when that field has the name, and no other field is spelt alike, it is the answer.
    int indexOf(const QString& fieldName, int likely = -1) const;
    // The field at the position, refused as a recordset and a row write refuse it: ItemNotFound
    // for no such position, ReadOnly for a column no write reaches (computed, or another table's).
    const FieldDef& writableField(int index) const;
};

// Raises RecordDeleted when the update just run on the connection wrote no row: the row it was
// to write is gone.
void requireRowWritten(DbConnection& conn);

// Which file a path named when it was opened: its device and inode.
struct FileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct DbConnection {
    struct CachedStatement;
    sqlite3* db = nullptr;
    QString name;
    QString canonical;
    bool exclusive = false;
    // Opened read-only and bounded (ReadBounds.h): a file from elsewhere.
    bool readOnly = false;
    std::optional<FileIdentity> identity;
    int transactionLevel = 0;
    // Set when a statement failed and SQLite had ended the open transaction itself: the error
    // that ended it, raised by everything the nest still tries until its levels are rolled back.
    std::optional<VbError> transactionLostBy;
    // Set when the file was opened anew (its path naming another file, or none) and that failed:
    // why, raised by every later use of the closed connection instead of its being invalid.
    std::optional<VbError> reopeningFailedBy;
    // Set when another program put the file in write-ahead-log mode under the connection: the
    // next statement opens it anew (keepViewOfFile).
    bool logModeSinceOpened = false;

    // While a write across files is open (TransactionAcross): the connection that does this
    // one's work, and the name this file has there ("main" for the file it was opened on).
    std::shared_ptr<DbConnection> route;
    QString schema;
    // On the connection that holds such a write: the table names (upper case) that more than one
    // of its files has, which a statement meant for an attached file names with its schema; and
    // the schema the statement being prepared or run is meant for, which its authorizer holds
    // every table access to. Empty when it holds none.
    QSet<QString> sharedNames;
    QByteArray expectedSchema;
    // The virtual tables of its files (schema and table, upper case): their modules keep tables of
    // their own (named after them, then '_'), which they write by statements of their own whatever
    // statement of the layer runs.
    QList<QPair<QByteArray, QByteArray>> virtualTables;
    // Whether the table is one a virtual table's module keeps for itself.
    bool isModuleTable(const char* schema, const char* table) const;

    ~DbConnection();
    void close();
    // Begins a write transaction on this connection (the one that runs the statements: never a
    // routed one); its first write journals page 1 first (journalPage1First). Every transaction
    // of the program begins here: Database::beginTrans, and a statement that writes outside a
    // transaction (StatementUse::step), which runs in one begun here.
    void beginWriteTransaction();
    // Ends the open transaction: committed, or rolled back where it changed nothing
    // (transactionChanged); rollbackTransaction rolls it back whatever it did. A failure names the
    // file given, and where SQLite ended the transaction itself it is lost (transactionLost).
    void endTransaction(const QString& file);
    void rollbackTransaction(const QString& file);
    // Journals page 1 of each file the open transaction may write, the file the connection was
    // opened on and every file attached to it, before any other page: called before the
    // transaction's first write. With a schema, of that file alone (a write across files, whose
    // statements each write one file), before the first write of it; a file journaled already in
    // the transaction is not journaled again.
    void journalPage1First(const char* only = nullptr);
    // Whether the open transaction has journaled page 1 of every file it may write.
    bool page1Journaled = false;
    // For a write across files: each file's page 1 is journaled as a row of it is first about to
    // change, by a trigger (temporary, on this connection alone) run before the insert, update or
    // delete of a row of a table the statement writes, rather than before each statement that may
    // change a row. SQLite runs such a trigger before it writes any page for the row, indexes
    // included; a statement that changes no row of a file (an UPDATE or DELETE that finds none)
    // then leaves it unwritten, and the commit writes only the files whose rows changed.
    // A trigger ("pel_page1_<action>_<schema>_<table>") is made as a statement first needs it
    // (rowChangesCovered), and whether it stands on that table is asked of the temporary schema
    // at every statement that needs it, never remembered: SQL of any kind may have taken it away
    // (a rollback to a save point that came before it) or moved it to another table (a table
    // renamed takes its triggers along). Those on the connection's own file stay, disarmed,
    // between writes across files (making one expires every prepared statement of the
    // connection), until the connection's next write of its file alone, which drops them first
    // (beginWriteTransaction): a write of one file never runs them. Those on an attached file go
    // as the write ends (disarmRowChangeTriggers).
    // Arming makes the function they call; false when it cannot be made.
    bool armRowChangeTriggers();
    // Ends the arming; drops the triggers made on the attached schema given (outside the write).
    void disarmRowChangeTriggers(const QString& attachedSchema);
    // Drops the row-change triggers made for the schema's tables (for every schema's when it is
    // empty), wherever they now stand. Outside a transaction: they would come back with its
    // rollback.
    void dropRowChangeTriggers(const QByteArray& schema = QByteArray());
    bool page1BeforeRowChanges = false;
    // A table a statement may write a row of, as SQLite's authorizer tells it at the statement's
    // preparation (its own table, and those of the triggers and actions it runs).
    struct RowWriteSeen {
        QByteArray schema;
        QByteArray table;
        int action = 0;  // SQLITE_INSERT, SQLITE_UPDATE or SQLITE_DELETE
        bool operator==(const RowWriteSeen&) const = default;
    };
    // While set, the authorizer of a write across files adds what it is told of to it.
    std::vector<RowWriteSeen>* recordingRowWrites = nullptr;
    // Whether every row the statement (of the slot, when kept) may change has a trigger that
    // journals its file's page 1 first: makes those missing. False where one cannot be had (a
    // virtual table, its shadow tables, a view, a table SQLite keeps) or what the statement writes
    // is not known: its file is then journaled before it runs, as before any statement.
    bool rowChangesCovered(sqlite3_stmt* stmt, CachedStatement* slot);
    // Why the page-1 step of such a trigger failed, raised by the statement it stopped.
    std::optional<VbError> page1StepFailedBy;
    // What a transaction's end (commit or rollback, SQLite's own included) leaves behind.
    void transactionEnded() {
        forgetLargestKeys();
        page1Journaled = false;
    }

    // A statement that writes its files otherwise than by rows (a pragma set, a table made) may
    // have set a user version: the versions known are read again by the next page-1 step.
    void forgetUserVersions();

    // Whether the open transaction (begun by beginWriteTransaction) changed anything of its files:
    // a row added, removed or given another value, or a statement that writes other than rows (a
    // table created, a pragma set). One that changed nothing ends rolled back, not committed
    // (endTransaction): its files keep their bytes and their times, where a commit would have
    // written page 1 with its change counter moved.
    bool transactionChanged = false;
    // A save point of the open transaction begun, let go of, and rolled back to: what it undoes
    // of the transaction's changes, it undoes of transactionChanged too.
    void savepointBegun() { changedBeforeSavepoints.push_back(transactionChanged); }
    void savepointReleased() {
        if (!changedBeforeSavepoints.empty())
            changedBeforeSavepoints.pop_back();
    }
    void savepointRolledBack();
    // Row changes reported to the connection before they were made, each counted (rowEventsSeen);
    // those of the open transaction weighed, while it has changed nothing, by whether they change
    // a value (watched from beginWriteTransaction until the transaction is known changed).
    quint64 rowEventsSeen() const { return rowEventsCount; }
    // Stops weighing row changes once the open transaction is known changed: a writer of many
    // rows pays for the first only.
    void stopWeighingRowChanges();
    // Weighs row changes again (from the transaction's beginning, or once a rollback to a save
    // point has undone what was known changed).
    void weighRowChanges();
    // Takes note of the file the path names, once the connection has it open (the opening makes
    // sure it is the file SQLite holds).
    void noteFileIdentity();
    // Whether the path the file was opened by still names that file (not one put in its place
    // since, nor none, nor a file of another device at the same place).
    bool pathNamesItsFile() const;
    // Whether the file the connection was opened on ("main") is open read-only, asked of SQLite
    // once for the open handle (it does not change while that stays open).
    bool mainIsReadOnly();

    // A judgement lives as long as the connection's view of the file. A connection holds no lock
    // between statements: meanwhile its file may be moved, renamed or replaced (a folder copied
    // over the case, a sync tool), and a journal put beside it. Before a statement that may take
    // its first lock (no transaction, no statement of it in use, no write across files), a
    // connection whose path no longer names its file reads nothing more through it: it is closed
    // and the file opened and judged anew in its place (raising what that opening raises, the
    // connection then closed). Read-only connections too; one held exclusively keeps its lock.
    void keepViewOfFile();
    // Steps a statement that takes the connection's first lock. A journal SQLite met that no
    // judgement let it play (Journals.h: JudgedPlayBack) is judged on this connection, as an
    // opening judges it, and the statement tried again, its bindings kept: played when it proves
    // the file's own, set aside otherwise. When the path no longer names the file held, the
    // statement fails (movedWhileOpenError) rather than judge another file's journal by this one.
    int stepJudged(sqlite3_stmt* stmt);
    // The statements of this connection in use (StatementUse) now.
    int statementsInUse = 0;
    // Which opening of the process the connection is (each opening, anew in its place too, has its
    // own number): what was read through an earlier one is no reading of this one.
    quint64 opening = 0;
    // Throws ObjectInvalid when the database was closed.
    sqlite3* handle() const;
    // The connection that runs this one's statements and transactions, and its open handle.
    DbConnection& target() { return route ? *route : *this; }
    sqlite3* activeHandle() { return target().handle(); }
    // The name of this connection's file on the connection that runs its statements.
    QString schemaName() const { return route ? schema : QStringLiteral("main"); }

    // What a query's result columns are (one for a snapshot, one for a dynaset), kept with
    // the statement while it stands as prepared then: no table definition changed since and
    // SQLite has not prepared it again.
    struct KeptResult {
        std::shared_ptr<TableInfo> info;
        quint64 epoch = 0;
        int prepared = 0;
    };
    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
        // What the statement writes (StatementWrites), told at its first use; 0 until then.
        char writes = 0;
        KeptResult results[2];
        std::vector<char> textBytes;  // the bound texts' bytes during a use, kept for the next
        // The tables it may write rows of, once asked (rowChangesCovered).
        bool rowWritesKnown = false;
        std::vector<RowWriteSeen> rowWrites;
    };
    // A prepared statement, kept for reuse while no one else is stepping it; release() gives it
    // back. A statement asked for while in use is prepared afresh (*slot null) and finalized on
    // release.
    sqlite3_stmt* acquire(const QString& sql, CachedStatement** slot);
    void release(sqlite3_stmt* stmt, CachedStatement* slot);
    // The table's fields as the file defines them; throws NoSuchTable. The pointer answered is the
    // one the connection keeps, until it is asked for a table again: a caller keeps a copy.
    const std::shared_ptr<TableInfo>& tableInfo(const QString& table);
    // Tells every connection of the process that a table definition may have changed.
    static void schemaChanged();
    // Finalizes the statements prepared for files attached to this connection; they are idle
    // once its write across files has ended.
    void dropAttachedStatements();

    // The largest F_CODE of a table of this file as a transaction of this connection has it
    // (nullopt for no row), kept until the transaction ends: while it runs no other connection
    // can write the file, and this connection's own row changes are followed as they happen.
    // Null when nothing is kept for the table as named.
    const std::optional<qint64>* keptLargestKey(const QString& table);
    void keepLargestKey(const QString& table, const TableInfo& info, std::optional<qint64> largest);
    // Forgets every kept key: at the end of a transaction, a rollback of part of one, or any
    // change this connection could not follow.
    void forgetLargestKeys() { largestKeys.clear(); }
    // Takes note that SQLite ended the open transaction of its own accord, with the error of the
    // statement that met it; a later failure of the same nest keeps the first cause.
    void transactionLost(const VbError& cause);
    // Takes the changes one statement made: sqlite3_total_changes64 and the count of row changes
    // seen, both as they were before it ran.
    void statementDone(qint64 totalChangesBefore, quint64 rowChangesSeenBefore);
    quint64 rowChangesSeen() const { return rowChangesCount; }
    // Follows the rows this connection changes (installed when the file opens).
    void watchChanges();

    // The buffers of the last row written without a recordset (RowWrite), handed to the next
    // one: a writer of many rows allocates them once.
    std::vector<QVariant> spareRowValues;
    QByteArray spareRowMask;
    // The short texts the dynasets of this connection read, decoded once: a screen opens its
    // record's dynaset save after save, and reads the same texts each time.
    std::unique_ptr<TextPool> dynasetTexts;

    // While routed: the route's sqlite3_total_changes64 when the write across files took this
    // file, so that its changes since can be told.
    qint64 routeChangesBase = 0;
    // The layer's table definition epoch, which schemaChanged advances.
    static quint64 currentSchemaEpoch();

private:
    // A statement of this connection under the cache key; one meant for an attached file (schemaFor
    // not "main") names the tables its file shares with another in that file's schema.
    sqlite3_stmt* acquireHere(const QString& key, const QString& text, const QString& schemaFor,
                              CachedStatement** slot);
    struct LargestKey {
        QString table;         // as asked for
        QByteArray tableUtf8;  // the table's name in the file, as the change hook names it
        bool followsRowid = false;
        std::optional<qint64> largest;
    };
    void rowChanged(int operation, const char* schema, const char* table, qint64 rowid);
    void rowAboutToChange(int operation, qint64 keyBefore, qint64 keyAfter);
    std::vector<char> changedBeforeSavepoints;
    quint64 rowEventsCount = 0;
    bool weighingRowChanges = false;
    // The statements of the page-1 step for each file of the connection, held by the step itself
    // (every transaction runs them, and nothing else asks for them): the user version read, and
    // written back with the value known (its text made again only when that value changes).
    // The value read stands while the file's data version (SQLite's count of the changes its
    // connection has seen, its own and others') is the one it was read or last confirmed at.
    struct Page1Step {
        QByteArray schema;
        QString file;  // what a failure names
        sqlite3_stmt* read = nullptr;
        bool versionKnown = false;
        qint64 version = 0;
        unsigned int dataVersion = 0;
        sqlite3_stmt* write = nullptr;
        qint64 writtenVersion = 0;  // what the write sets
        quint64 journaledIn = 0;    // the write transaction (writeTransactions) it last ran in
        bool readOnly = false;      // a file opened or attached read-only, which gets no journal
    };
    std::vector<Page1Step> page1Steps;
    // The write transactions begun on the connection (beginWriteTransaction), counted.
    quint64 writeTransactions = 0;
    Page1Step& page1StepFor(const char* schema);
    // The user version of the step's file as this transaction began with it.
    qint64 userVersion(Page1Step& step);
    // After this connection's own commit or rollback: the user versions still known stand at
    // the data version that end left.
    void settleUserVersions();
    // Steps a statement the connection holds once, reset after; raises its failure naming the
    // file, the transaction lost where SQLite ended it.
    bool stepHeldStatement(sqlite3_stmt* stmt, const QString& file, qint64* column = nullptr);
    // Finalizes the page-1 statements of every file, or of the attached files only.
    void dropPage1Steps(bool attachedOnly);
    // BEGIN IMMEDIATE, COMMIT and ROLLBACK, held prepared: every write transaction runs two.
    enum Control { Begin, Commit, Rollback, ControlCount };
    sqlite3_stmt* controlStatements[ControlCount] = {};
    void runControl(Control which, const QString& file);
    void dropControlStatements();
    std::vector<LargestKey> largestKeys;
    quint64 largestKeysEpoch = 0;
    quint64 rowChangesCount = 0;
    QHash<QString, CachedStatement*> statements;        // owned
    QHash<QString, std::shared_ptr<TableInfo>> tables;  // by upper-case name
    quint64 schemaEpoch = 0;
    // The statements last asked for, under the texts they were asked by: a bulk write asks for
    // the same ones row after row, and a transaction of one write for its BEGIN, its statement
    // and its COMMIT, each by the very same string, which is then known without hashing it (the
    // text is held, so the same characters at the same place are the same text).
    struct RecentStatement {
        QString key;
        const QChar* at = nullptr;
        qsizetype size = 0;
        CachedStatement* cached = nullptr;
    };
    static constexpr int kRecentStatements = 8;
    RecentStatement recentStatements[kRecentStatements];
    int nextRecent = 0;
    CachedStatement* recentStatement(const QString& key) const;
    void rememberStatement(const QString& key, CachedStatement* cached);
    // The table last asked for, known alike.
    QString lastTableAsked;
    std::shared_ptr<TableInfo> lastTable;
    // Everything kept of the open file besides its statements, forgotten as it closes.
    void forgetState();
    // The path's bytes for the file system, made once for the text of the path.
    const QByteArray& encodedName() const;
    std::optional<FileIdentity> identityOfPath() const;
    mutable QString encodedFrom;
    mutable QByteArray encoded;
    int mainReadOnly = -1;  // unknown until asked (mainIsReadOnly) of the open handle
    bool rowChangeFunctionMade = false;
    // The names of the row-change triggers made since they were last dropped: those that may
    // stand, which dropping them goes by (what covers a row is asked of the schema alone); and
    // the tables none can be made on, known for the table definitions of one epoch.
    std::vector<QByteArray> rowTriggerNames;
    QSet<QByteArray> untriggerable;
    quint64 untriggerableEpoch = 0;
    // Asks the temporary schema which table the trigger of the name stands on.
    sqlite3_stmt* rowTriggerTable = nullptr;
    bool rowTriggerFor(const RowWriteSeen& write);
    void forgetRowTriggers();
    void forgetLastStatement() {
        for (RecentStatement& recent : recentStatements)
            recent = RecentStatement();
        nextRecent = 0;
    }
};

// How many times an opening, or a connection's read, judges a journal that keeps being put in place
// of the one it judged before the file is said to be in use.
constexpr int kJudgements = 5;

// Opens the connection's file anew in its place, as it was opened (shared or read-only), judging
// its journal anew (Database.cpp); the connection is closed first, and stays closed when the
// opening raises.
void openConnectionAnew(DbConnection& conn);

// What a statement may write of its files. Nothing: what SQLite counts as read-only, and BEGIN
// IMMEDIATE or EXCLUSIVE (which only lock), VACUUM (which runs only outside a transaction, and
// journals page 1 first of itself: it copies the file back from page 1 on) and the pragmas that
// ask or set the journal's mode or checkpoint a log (SQLite counts them as writes; they write no
// page). Rows: INSERT, UPDATE, DELETE and REPLACE (with or without WITH before them), whose
// changes are told row by row. File: every other write (a table created or altered, a pragma set).
enum class StatementWrites : char { Nothing = 1, Rows, File };
StatementWrites statementWrites(sqlite3_stmt* stmt);
// Whether the statement writes a page of its file (it is not StatementWrites::Nothing).
bool writesAPage(sqlite3_stmt* stmt);

// Binds parameters on construction and resets the statement on destruction, so a cached
// statement never holds a lock after use; the next use binds every parameter anew.
class StatementUse {
public:
    StatementUse(DbConnection& conn, const QString& sql, const QVariantList& params = {});
    // Binds the values whose mask byte is '1', in their order, then `trailing` when given: a
    // record's assigned fields bound where they stand.
    StatementUse(DbConnection& conn, const QString& sql, const std::vector<QVariant>& values, const QByteArray& mask,
                 const QVariant* trailing = nullptr);
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    // Steps once: true while a row is there; throws on error.
    bool step();
    // The file an error of the statement names, when not the connection's own (an attached one).
    void concerns(const QString& file) { m_file = file; }
    sqlite3_stmt* stmt() const { return m_stmt; }
    // Whether the statement writes its file otherwise than by rows (StatementWrites::File): a
    // table made or altered among others.
    bool writesFile() const;
    // The result columns kept for this statement as kind (0 snapshot, 1 dynaset), or null;
    // asked once the statement has stepped, when it stands as prepared for the file as it is.
    std::shared_ptr<TableInfo> keptResult(int kind) const;
    void keepResult(int kind, std::shared_ptr<TableInfo> info);

private:
    void begin(const QString& sql, int given);
    // Before the first step: the transaction a write outside one runs in, page 1 journaled first,
    // and what the statement's changes are weighed by.
    void prepareFirstStep(DbConnection& runner);
    void journalPage1Before(DbConnection& runner, StatementWrites writes);
    // Raises the failure of a step (rc), ending what the statement began.
    [[noreturn]] void raiseFailure(DbConnection& runner, int rc);
    // Ends the transaction the statement began for itself: committed (rolled back when the commit
    // fails, which is then raised) or rolled back.
    void endOwnTransaction(bool commit);
    // Room for the bytes of texts of so many code units in all, before any is bound.
    void makeTextRoom(qsizetype units);
    void bind(int position, const QVariant& value);

    DbConnection& m_conn;
    DbConnection::CachedStatement* m_slot = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    // The bound texts' bytes (UTF-8, each ending in a NUL), until the statement is reset: in the
    // cached statement's buffer, or this use's own for a statement prepared for one use. The
    // room is made before the first text is bound and never moves while the statement is used.
    std::vector<char> m_ownTextBytes;
    char* m_textAt = nullptr;
    qint64 m_totalChangesBefore = 0;
    quint64 m_rowChangesSeenBefore = 0;
    // For a statement of rows run while its transaction has changed nothing: the changes of the
    // connection that runs it and the row changes it was told of, before its first step.
    bool m_weighsRows = false;
    qint64 m_runnerChangesBefore = 0;
    quint64 m_rowEventsBefore = 0;
    // A change that no row event told (a table emptied at once) is a change of the transaction.
    void noteChangesUntold();
    // What the statement writes, told once for a statement kept for reuse.
    StatementWrites writesOfStatement() const;
    QString m_file;
    bool m_stepped = false;
    // The connection that counts this use among its statements in use.
    struct InUse {
        DbConnection* counted = nullptr;
        ~InUse() {
            if (counted)
                --counted->statementsInUse;
        }
    } m_inUse;
    // A write run outside a transaction runs in one of its own, begun at its first step.
    bool m_ownTransaction = false;
};

// The statement with every shared name (a table of that name in another file of the connection,
// or the schema table) that is not already qualified written as schema.name, so that it reaches
// the table of the file it is meant for. Texts in quotes and comments are left alone.
QString qualifySharedNames(const QString& sql, const QString& schema, const QSet<QString>& sharedNames);

// A value's type, asked without the call into Qt that QVariant::typeId makes: the layer asks it of
// every value it assigns, binds and compares.
inline int typeOf(const QVariant& value) {
    return value.data_ptr().typeId();
}

// A text into a text field, a whole number into a Long, a double into a Double: stored as they
// are given, which is what coerceForField gives them; raises as it refuses them. False for every
// other value (Null included), which only the conversion tells.
bool storedAsGiven(const FieldDef& field, const QVariant& value);

// Assigns the value to a row's slot of the field as coerceForField converts it (raising what it
// raises). A value the field stores as given over one of its kind is written in place: a writer of
// many rows assigns the same fields row after row.
void assignToField(QVariant& slot, const FieldDef& field, const QVariant& value);

// The figure a value stands for in a numeric field; raises ConversionError for one that is none.
double numberFor(const FieldDef& field, const QVariant& value);

// Whether the bytes are the text as a statement binds it (UTF-8, an unpaired surrogate as "?").
bool sameUtf8(QStringView text, const char* utf8, int size);

void bindValue(sqlite3_stmt* stmt, int position, const QVariant& value);
// A column of the current row, typed by the field's type (None: by what the file holds).
QVariant readColumn(sqlite3_stmt* stmt, int column, FieldType type);
// The same for a column's value; a text through the pool when one is given.
QVariant readValue(sqlite3_value* value, FieldType type, TextPool* pool = nullptr);
// The current row's values, each read as readValue reads it for its field, added to a row.
void appendRowValues(std::vector<QVariant>& row, sqlite3_stmt* stmt, const std::vector<FieldDef>& fields,
                     TextPool* pool);
// The field's type as declared in the file ("VARCHAR(50)", "SMALLINT" …).
FieldDef fieldFromDeclaration(const QString& name, const QString& declaration);
// The column's declaration for CREATE TABLE / ADD COLUMN, with its checks.
QString columnDeclaration(const FieldDef& field, bool primaryKey);
QString quoteIdentifier(const QString& name);

}  // namespace pel
