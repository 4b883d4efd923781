#pragma once

#include "core/platform/db/FieldDef.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

namespace pel {

class Database;
class Recordset;
enum class JournalLeft;
enum class PlayedCopy;
class TextPool;
struct DbConnection;
struct ContentMark;
using DatabasePtr = std::shared_ptr<Database>;
using RecordsetPtr = std::unique_ptr<Recordset>;

// One open database file. Files are SQLite databases in rollback-journal mode, so each stays
// one file that can be copied, archived and restored. Every failure throws VbError with the
// layer's numbers (DbError.h).
//
// Text compares without regard to letter case. Values are always bound as parameters ("?"),
// never pasted into the SQL text. The layer refuses a text longer than its field, a text that is
// not a number in a numeric field and a number outside its field's range, whatever the statement.
//
// Access: a database opened exclusively cannot be opened again, in this process or another,
// until it is closed; one opened shared cannot be opened exclusively in this process. A database
// opened ReadOnly is never written, and each of its statements is bounded (ReadBounds.h): the way
// a file from elsewhere is read.
class Database {
public:
    enum class Access { Shared, Exclusive, ReadOnly };

    static DatabasePtr open(const QString& path, Access access = Access::Shared);
    // Opens exclusively for a repair: as open, except that a journal a kill left that fails its
    // trial on a copy is left where it is, unplayed. Without
    // `left`, JournalRefused is raised for it (or the damage, when it is the file's). With `left`,
    // the file is held all the same and `left` says what stands beside it unplayed: then no
    // statement may run on the database (the file is held through its handle, which a statement
    // would let go), only copyFileTo and playedCopyTo, until it is closed. Held from the judgement
    // to the close, no other connection of this program or another writes the file meanwhile.
    static DatabasePtr openForRepair(const QString& path, JournalLeft* left = nullptr);
    // For a repair: copies the file as it stands (its journal unplayed) to `target`, reading it through
    // the connection's own handle (false when the copy cannot be made or written); or plays the
    // journal beside it into the copy (JournalTrial.h: copyHeldFile, playedCopyOf).
    bool copyFileTo(const QString& target);
    PlayedCopy playedCopyTo(const QString& target);
    // Creates a new empty database file; fails (DatabaseExists) when the file exists.
    static DatabasePtr create(const QString& path);

    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Closes the file; recordsets still open on it fail from then on. Closing twice does nothing.
    // The file is released at once: nothing of it stays open behind the database, so that it can
    // be removed, moved, replaced or made read-only, and the next opening sees it as it then is.
    void close();
    bool isOpen() const;
    // The path as it was opened, and the file's canonical path.
    QString name() const;
    QString canonicalPath() const;
    bool isExclusive() const;
    // Opened with Access::ReadOnly.
    bool isReadOnly() const;

    // Runs one statement; answers the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // The first column of the first row of a query; Empty when it gives no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // The table's largest F_CODE, as SELECT MAX(F_CODE) answers it (Null when it has no row).
    // Inside a transaction the answer is kept for the table until the transaction ends or part of
    // it is rolled back: no other connection can write meanwhile, and this connection's own
    // inserts and deletes carry it along, so a bulk insert asks the file once.
    QVariant largestKey(const QString& table);

    // A read-only copy of the rows of a query, taken at once.
    RecordsetPtr openSnapshot(const QString& sql, const QVariantList& params = {});
    // The rows of a query on one table, which can be edited, deleted and added to. Rows are
    // identified by their F_CODE, which the query must select.
    RecordsetPtr openDynaset(const QString& sql, const QVariantList& params = {});
    // The whole table, in key order, read as it is moved through; can seek on "PrimaryKey".
    RecordsetPtr openTable(const QString& table);

    QStringList tableNames() const;
    bool tableExists(const QString& table) const;
    QList<FieldDef> fields(const QString& table) const;
    // "PrimaryKey" when the table is keyed on F_CODE, then the table's other indexes in the order
    // they were created.
    QStringList indexNames(const QString& table) const;
    // True when the table is keyed on F_CODE (its index "PrimaryKey"), without listing the other
    // indexes; raises for a missing table.
    bool hasPrimaryKey(const QString& table) const;
    // Creates a table; a field named F_CODE becomes its key under the index "PrimaryKey".
    void createTable(const QString& table, const QList<FieldDef>& fields);
    // Creates a non-unique index over the fields, in their order, each compared as its field
    // compares (texts without regard to letter case). Raises when the table or a field is missing
    // or the database has an index of that name.
    void createIndex(const QString& table, const QString& index, const QStringList& fields);
    void addField(const QString& table, const FieldDef& field);

    // Nested transactions; a rollback undoes the innermost level.
    void beginTrans();
    void commitTrans();
    void rollback();
    int transactionLevel() const;
    // True while SQLite has ended the transaction of its own accord (it does so on a full disk,
    // an I/O error, lack of memory): the whole nest is over. Until its outermost level is rolled
    // back, every statement, save point, release and commit of the nest raises the error that
    // ended it, and none runs outside a transaction; rolling back a level runs nothing.
    bool transactionLost() const;
    // Raises the error that ended the transaction when transactionLost; else does nothing.
    void throwIfTransactionLost() const;

    // Every database open in this process, in the order they were opened.
    static QList<DatabasePtr> openDatabases();

    // Internal: the connection the recordsets share.
    const std::shared_ptr<DbConnection>& connection() const { return m_conn; }

    // A mark of the file's state, taken before reading what is to be kept: while unchangedSince
    // answers True for it, every row and table definition of the file is as it was when the
    // mark was taken, so rows read after it may stand for the file. Any write of this program
    // (kept, still open or rolled back), any commit of another connection or program and any
    // table definition change makes it answer False; so does anything the mark cannot tell.
    // Reading leaves it as it is.
    ContentMark contentMark();
    bool unchangedSince(const ContentMark& mark);

    // True when F_CODE alone is the table's key, so that one F_CODE names at most one row;
    // raises for a missing table.
    bool keyedOnCodeAlone(const QString& table) const;

    // The same snapshot, its texts decoded through the pool: for many queries whose rows repeat
    // the same texts (the item names of every parcel's factor sheet).
    RecordsetPtr openSnapshot(const QString& sql, const QVariantList& params, TextPool& pool);

    // A token of the table's fields as fields() answers them: the same object while they stay
    // as they are, another once a table definition may have changed. A caller keeps what it
    // derived from the fields with the token and derives it again when the token differs.
    std::shared_ptr<const void> fieldsToken(const QString& table) const;

private:
    explicit Database(std::shared_ptr<DbConnection> conn);
    static DatabasePtr openFile(const QString& path, Access access, bool create, bool forRepair, JournalLeft* left);
    static DatabasePtr registered(std::shared_ptr<DbConnection> conn);
    std::shared_ptr<DbConnection> m_conn;
};

// What contentMark takes: the connection and which opening of it (a file put in its place is
// opened anew in the same connection), its PRAGMA data_version (commits of other
// connections) and sqlite3_total_changes64 (its own row changes), the layer's table definition
// epoch, and, while a write across files routes the file through another connection, that
// connection and its sqlite3_total_changes64.
struct ContentMark {
    bool known = false;
    std::weak_ptr<DbConnection> own;  // a mark holds for the connection it was taken of only
    quint64 opening = 0;
    qint64 dataVersion = 0;
    qint64 ownChanges = 0;
    quint64 schemaEpoch = 0;
    bool routed = false;
    std::weak_ptr<DbConnection> host;
    qint64 hostChanges = 0;
};

// One wait shared by the openings of this thread while it lives: a file another program holds is
// waited for (for a write it is committing) at most as long as is left of it, each opening drawing
// on it only the time it spent waiting (not its reads, copies or a slow share), and an opening
// that waited in vain spends the rest, so a folder whose files another copy of the program holds keeps
// the user waiting once, not once per file. Without one, each opening waits up to 5 s on its own.
// One made while another lives has at most what is left of the outer one, and draws on it.
class SharedOpeningWait {
public:
    explicit SharedOpeningWait(int ms = 5000);
    ~SharedOpeningWait();
    SharedOpeningWait(const SharedOpeningWait&) = delete;
    SharedOpeningWait& operator=(const SharedOpeningWait&) = delete;

    int remainingMs() const { return m_remainingMs; }
    void draw(int ms);

private:
    int m_remainingMs;
    int m_startMs;
    SharedOpeningWait* m_outer;
};

// Runs a group of writes that must not stop half way: rolled back unless committed.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

private:
    Database& m_db;
    bool m_done = false;
};

}  // namespace pel
