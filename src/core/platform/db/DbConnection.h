#pragma once

// Internal to the database layer: the SQLite connection that a Database and its recordsets share.

#include "core/platform/db/FieldDef.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace pel {

struct TableInfo {
    QString name;
    std::vector<FieldDef> fields;
    int keyField = -1;  // position of F_CODE when the table is keyed on it
};

struct DbConnection {
    sqlite3* db = nullptr;
    QString name;
    QString canonical;
    bool exclusive = false;
    int transactionLevel = 0;

    ~DbConnection();
    void close();
    // Throws ObjectInvalid when the database was closed.
    sqlite3* handle() const;

    // A prepared statement, kept for reuse while no one else is stepping it; release() gives it
    // back. A statement asked for while in use is prepared afresh and finalized on release.
    sqlite3_stmt* acquire(const QString& sql, bool* cached);
    void release(sqlite3_stmt* stmt, bool cached);
    // The table's fields as the file defines them; throws NoSuchTable.
    const TableInfo& tableInfo(const QString& table);
    void forgetSchema() { tables.clear(); }

private:
    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool busy = false;
    };
    QHash<QString, Cached> statements;
    QHash<QString, TableInfo> tables;  // by upper-case name
    int schemaVersion = -1;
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
    bool m_cached = false;
    sqlite3_stmt* m_stmt = nullptr;
};

void bindValue(sqlite3_stmt* stmt, int position, const QVariant& value);
// A column of the current row, typed by the field's type (None: by what the file holds).
QVariant readColumn(sqlite3_stmt* stmt, int column, FieldType type);
// The field's type as declared in the file ("VARCHAR(50)", "SMALLINT" …).
FieldDef fieldFromDeclaration(const QString& name, const QString& declaration);
// The column's declaration for CREATE TABLE / ADD COLUMN, with its checks.
QString columnDeclaration(const FieldDef& field, bool primaryKey);
// A value converted to what the field stores; throws ConversionError, FieldTooSmall or
// NumericOverflow as the field refuses it. Empty and Null become Null.
QVariant coerceForField(const FieldDef& field, const QVariant& value);
QString quoteIdentifier(const QString& name);

}  // namespace pel
