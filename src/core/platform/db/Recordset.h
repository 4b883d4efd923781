#pragma once

#include "core/platform/db/FieldDef.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3_stmt;
struct sqlite3_value;

namespace pel {

class Database;
class StatementUse;
struct DbConnection;
struct TableInfo;

// Texts read again and again (the item names of every parcel's factor sheet) decoded once: the
// same bytes answer the same text, shared. Short texts only, and a bounded number of them; any
// other text is decoded as it comes.
class TextPool {
public:
    // The text of the bytes; it stays as it is until the pool is asked again.
    const QString& text(const char* utf8, int size);
    // A query begins: its texts mostly come in the order the last one's came (the same items of
    // another parcel), so each is first compared with the text met at its place then.
    void restart() { m_place = 0; }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    using Texts = std::unordered_map<std::string, QString, Hash, std::equal_to<>>;
    Texts m_texts;
    // The text met at each place of the last query (elements of m_texts stay where they are).
    std::vector<const Texts::value_type*> m_byPlace;
    size_t m_place = 0;
    // The empty text as the decoder gives it for bytes that are there but none; a text the pool
    // does not keep, as last decoded.
    const QString m_empty = QString::fromUtf8("", 0);
    QString m_decoded;
};

// A set of rows with a current row. A snapshot is a read-only copy; a dynaset and a table can
// be edited: AddNew or Edit, assign fields, Update. Field names compare without regard to case.
// A Null field reads as Null (QVariant holding nullptr).
class Recordset {
public:
    enum class Type { Table, Dynaset, Snapshot };
    enum class EditMode { None, Edit, AddNew };

    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    Type type() const { return m_type; }
    bool isOpen() const;
    void close();

    // Before the first row / after the last; both when there is no row.
    bool bof();
    bool eof();
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    int recordCount();

    int fieldCount() const;
    const FieldDef& field(int index) const;
    // -1 when the recordset has no such field.
    int fieldIndex(const QString& name) const;
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // The current row's value; while editing, the value being edited.
    QVariant value(const QString& name);
    QVariant value(int index);
    // The same value without a copy; it stays valid until the recordset moves, edits or changes.
    const QVariant& valueRef(int index);
    // All of the current row's values in field order, without a copy: for reading many fields of
    // each row; valid as long as valueRef's, and raising what valueRef raises without a row.
    const std::vector<QVariant>& rowValues();
    // Assigns a field of the row being edited or added, converted to the field's type.
    void setValue(const QString& name, const QVariant& v);
    void setValue(int index, const QVariant& v);
    void setValue(int index, QVariant&& v);

    void addNew();
    void edit();
    void update();
    void cancelUpdate();
    // Deletes the current row; it stays current (and unreadable) until the next move.
    void deleteCurrent();
    EditMode editMode() const { return m_editMode; }

    // Tables only: the index used by seek, "PrimaryKey".
    void setIndex(const QString& name);
    // Makes the first row whose key compares with `key` as asked ("=", ">=", ">", "<=", "<")
    // the current one; answers whether one was found (noMatch is the opposite).
    bool seek(const QString& comparison, const QVariant& key);
    bool noMatch() const { return m_noMatch; }

    // The values of the row `ahead` places after the current one (0: the current one) of a
    // snapshot or dynaset, read in place without moving: for comparing many rows at once. Null
    // past the last row, before the first, and where only moving tells (a table, a row deleted or
    // being edited); valid as long as rowValues'.
    const std::vector<QVariant>* rowAhead(int ahead);

private:
    friend class Database;
    struct Row {
        qint64 key = 0;
        std::vector<QVariant> values;
    };
    enum class Position { Unresolved, OnRow, Deleted, None };  // tables; BOF and EOF are flags

    Recordset(std::shared_ptr<DbConnection> conn, Type type);
    void loadQuery(const QString& sql, const QVariantList& params, TextPool* pool = nullptr);
    // What the columns of a query's result are, as this kind of recordset uses them.
    std::shared_ptr<TableInfo> describeResult(DbConnection& c, sqlite3_stmt* stmt) const;
    void openTableCursor(const QString& table);
    DbConnection& conn() const;
    void resolve();
    void moveToEnd(bool first);
    void step(bool forward);
    bool fetchTableRow(const QString& where, const QVariantList& params, const char* order);
    const std::vector<QVariant>& currentValues();
    int checkedIndex(const QString& name) const;
    // The field an assignment goes to, raising what assigning it raises.
    const FieldDef& writableField(int index);
    void requireCurrent();
    void requireUpdatable() const;
    // Every field of the buffer that still holds the last added row's value, and was not
    // assigned since, set back to its blank.
    void settleBlanks();
    // The edit buffers of the connection's last row written, taken when this one has none yet;
    // given back as it closes.
    void takeBuffers();
    void giveBuffersBack();

    std::shared_ptr<DbConnection> m_conn;
    Type m_type;
    std::shared_ptr<TableInfo> m_info;  // the fields, and the table rows are written to
    // Snapshots and dynasets: the rows, and the current position (-1 before the first).
    std::vector<Row> m_rows;
    int m_pos = 0;
    bool m_rowDeleted = false;
    // Tables: the current row.
    Position m_position = Position::Unresolved;
    Row m_current;
    QString m_index;
    bool m_noMatch = false;
    // The row being edited or added, and which fields were assigned: '1' at an assigned field's
    // position, '0' elsewhere (also the key of the statements that write them).
    EditMode m_editMode = EditMode::None;
    std::vector<QVariant> m_buffer;
    QByteArray m_assigned;
    // While adding a row after another: 1 at a field whose buffer value is still the last row's,
    // set back to the field's blank as soon as it is read unassigned. Empty while editing a row.
    std::vector<char> m_unblanked;
    bool m_addedLast = false;  // the buffer holds the row added last, its mask in m_assigned
    // The position after the field last found by name: fields are mostly named in order.
    mutable int m_likelyField = 0;
    bool m_bofFlag = false;
    bool m_eofFlag = false;
};

// The rows of a query read one at a time, forward, each value told where SQLite holds it: for
// comparing stored rows with rows about to be written, where a difference in the first row
// ends the reading. The query runs until the reader is closed or destroyed; close it before
// the rows it read are written.
class ForwardRows {
public:
    // How a value is held in the file.
    enum class Held { Null, Integer, Real, Text, Blob };

    // Runs the query; raises as a snapshot of it raises.
    ForwardRows(Database& db, const QString& sql, const QVariantList& params = {});
    ~ForwardRows();
    ForwardRows(const ForwardRows&) = delete;
    ForwardRows& operator=(const ForwardRows&) = delete;

    // After the last row; at once when there is none.
    bool atEnd() const { return m_atEnd; }
    void moveNext();
    // Ends the query.
    void close();

    int fieldCount() const;
    const FieldDef& field(int index) const;
    // -1 when the rows have no such field.
    int fieldIndex(const QString& name) const;

    // One value of the current row, where SQLite holds it; valid until the reader moves.
    class Cell {
    public:
        // The value as a snapshot reads it.
        QVariant value() const;
        Held held() const;
        // The value as a number: meant for a value held as a number.
        qint64 integer() const;
        double real() const;
        // Whether a value held as a text is the text, character for character.
        bool isText(const QString& text) const;

    private:
        friend class ForwardRows;
        Cell(sqlite3_value* value, FieldType readAs) : m_value(value), m_readAs(readAs) {}
        sqlite3_value* m_value;
        FieldType m_readAs;
    };
    Cell cell(int field) const;

private:
    std::shared_ptr<DbConnection> m_conn;  // outlives the query
    std::unique_ptr<StatementUse> m_query;
    std::shared_ptr<TableInfo> m_info;
    bool m_atEnd = true;
};

}  // namespace pel
