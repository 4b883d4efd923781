#pragma once

#include "core/platform/db/FieldDef.h"
#include "core/records/ColumnSlot.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>
#include <span>
#include <vector>

namespace pel {

class Database;

// The columns of one table, declared once per record class and shared by all its records:
//
//     const TableDef& ClsTKen::definition() {
//         static const TableDef def("T_KEN", {
//             {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
//             {"F_DISPCODE", "ｺｰﾄﾞ", "Long", 0, 0},
//             {"F_NAME", "県名", "String", 250, 255},
//         });
//         return def;
//     }
//
// Column 1 of every table is F_CODE, a "Long", the key under the index "PrimaryKey". A record
// of something that is no table (one line of a text file) has an empty table name.
//
// A table whose rows are looked up by other columns declares secondary, non-unique indexes over
// them after its columns, one list of columns each:
//
//     static const TableDef def("T_KOUJI_HYOJUN", {...}, {{"F_PARENT_CODE"}});
//
// They make the reads and deletes by those columns fast and change no answer. Only createTable
// makes them; SynchroTable adds columns, never indexes.
class TableDef {
public:
    // A secondary index: named "IX_", the table's name, "_" and its columns joined by "_"
    // ("IX_T_KOUJI_HYOJUN_F_PARENT_CODE").
    struct Index {
        QString name;
        QStringList columns;
    };

    TableDef(const char* tableName, std::initializer_list<ColumnDef> columns,
             std::initializer_list<std::initializer_list<const char*>> indexes = {});
    // For tables that share a column list kept elsewhere.
    TableDef(const char* tableName, std::span<const ColumnDef> columns,
             std::initializer_list<std::initializer_list<const char*>> indexes = {});

    const QString& name() const { return m_name; }
    qint32 columnCount() const { return qint32(m_slots.size()); }
    // Column lnIndex, 1-based; lnIndex must lie in 1 .. columnCount().
    const ColumnSlot& column(qint32 lnIndex) const { return m_slots[size_t(lnIndex - 1)]; }
    // The columns with empty values, as a new record starts.
    const std::vector<ColumnSlot>& emptySlots() const { return m_slots; }
    // What clearing gives column lnIndex (ColumnSlot::emptyValue), made once.
    const QVariant& clearedValue(qint32 lnIndex) const { return m_cleared[size_t(lnIndex - 1)]; }
    // The position of the column named exactly so (letter case counts); columnCount() + 1 when
    // no column has the name.
    qint32 position(const QString& name) const;
    // True when a column's name reads as a number (IsNumeric); a text key spelling such a name
    // stands for an index, not for the column.
    bool hasNumericName() const { return m_hasNumericName; }

    // The database field of column lnIndex, by the program's field definition rule: a "String"
    // is a text of the database length, a "Memo" a long text, both allowing the empty text;
    // "Integer", "Long", "Currency", "Single" and "Double" default to 0; "Boolean", "Byte" and
    // "Date" get no property.
    FieldDef fieldDef(qint32 lnIndex) const;
    QList<FieldDef> fieldDefs() const;
    const QList<Index>& indexes() const { return m_indexes; }
    // Creates the table in the database with every column, the index "PrimaryKey" on F_CODE and
    // the secondary indexes; raises the database's error when the table exists already.
    void createTable(Database& obDB) const;

private:
    QString m_name;
    std::vector<ColumnSlot> m_slots;
    std::vector<QVariant> m_cleared;
    QHash<QString, qint32> m_positions;
    // Positions of names given as literals, by where their characters lie (see position()).
    struct LiteralName {
        const QChar* chars = nullptr;
        qsizetype size = 0;
        qint32 position = 0;
    };
    mutable std::array<LiteralName, 64> m_literalNames{};
    bool m_hasNumericName = false;
    QList<Index> m_indexes;
};

}  // namespace pel
