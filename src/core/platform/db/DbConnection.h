#pragma once

// Internal to the database layer: the SQLite connection that a Database and its recordsets share.

#include "core/platform/db/FieldDef.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <memory>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pel {

// The fields of a table or of a query's result, with what the recordsets need to find and
// write them. Shared by the recordsets of a table until its definition changes.
struct TableInfo {
    QString name;  // the table written to; empty for a read-only result
    std::vector<FieldDef> fields;
    std::vector<QString> upperNames;  // for lookups without regard to case
    std::vector<QString> writeNames;  // quoted table columns; "" where a column cannot be written
    QString quotedName;
    int keyField = -1;  // position of F_CODE when rows are written through it
    // Statements built for writing, by the set of fields they assign.
    QHash<QByteArray, QString> insertSql;
    QHash<QByteArray, QString> updateSql;

    void addField(const FieldDef& f, const QString& writeName);
};

struct DbConnection {
    sqlite3* db = nullptr;
    QString name;
    QString canonical;
    bool exclusive = false;
    int transactionLevel = 0;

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

    ~DbConnection();
    void close();
    // Throws ObjectInvalid when the database was closed.
    sqlite3* handle() const;
    // The connection that runs this one's statements and transactions, and its open handle.
    DbConnection& target() { return route ? *route : *this; }
    sqlite3* activeHandle() { return target().handle(); }
    // The name of this connection's file on the connection that runs its statements.
    QString schemaName() const { return route ? schema : QStringLiteral("main"); }

    struct CachedStatement {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    // A prepared statement, kept for reuse while no one else is stepping it; release() gives it
    // back. A statement asked for while in use is prepared afresh (*slot null) and finalized on
    // release.
    sqlite3_stmt* acquire(const QString& sql, CachedStatement** slot);
    void release(sqlite3_stmt* stmt, CachedStatement* slot);
    // The table's fields as the file defines them; throws NoSuchTable.
    std::shared_ptr<TableInfo> tableInfo(const QString& table);
    // Tells every connection of the process that a table definition may have changed.
    static void schemaChanged();
    // Finalizes the statements prepared for files attached to this connection; they are idle
    // once its write across files has ended.
    void dropAttachedStatements();

private:
    // A statement of this connection under the cache key; one meant for an attached file (schemaFor
    // not "main") names the tables its file shares with another in that file's schema.
    sqlite3_stmt* acquireHere(const QString& key, const QString& text, const QString& schemaFor,
                              CachedStatement** slot);
    QHash<QString, CachedStatement*> statements;        // owned
    QHash<QString, std::shared_ptr<TableInfo>> tables;  // by upper-case name
    quint64 schemaEpoch = 0;
};

// Binds parameters on construction and resets the statement on destruction, so a cached
// statement never holds a lock or a stale binding after use.
class StatementUse {
public:
    StatementUse(DbConnection& conn, const QString& sql, const QVariantList& params = {});
    ~StatementUse();
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;
    // Steps once: true while a row is there; throws on error.
    bool step();
    sqlite3_stmt* stmt() const { return m_stmt; }

private:
    DbConnection& m_conn;
    DbConnection::CachedStatement* m_slot = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
};

// The statement with every shared name (a table of that name in another file of the connection,
// or the schema table) that is not already qualified written as schema.name, so that it reaches
// the table of the file it is meant for. Texts in quotes and comments are left alone.
QString qualifySharedNames(const QString& sql, const QString& schema, const QSet<QString>& sharedNames);

void bindValue(sqlite3_stmt* stmt, int position, const QVariant& value);
// A column of the current row, typed by the field's type (None: by what the file holds).
QVariant readColumn(sqlite3_stmt* stmt, int column, FieldType type);
// The field's type as declared in the file ("VARCHAR(50)", "SMALLINT" …).
FieldDef fieldFromDeclaration(const QString& name, const QString& declaration);
// The column's declaration for CREATE TABLE / ADD COLUMN, with its checks.
QString columnDeclaration(const FieldDef& field, bool primaryKey);
QString quoteIdentifier(const QString& name);

}  // namespace pel
