#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

namespace pel {

class Database;
struct DbConnection;
struct TableInfo;

// One row written into a table without a recordset around it: for a writer of many rows, which
// needs neither the row read first nor a cursor. Fields are assigned by position, each value
// converted and checked as Recordset::setValue converts it (raising what it raises), and the row
// is added or written over by the very statements a table or dynaset recordset runs for the same
// fields. Fields not assigned keep the table's defaults (a new row) or their values. A field no
// write reaches is refused as a recordset refuses it.
class RowWrite {
public:
    // A row of the table, no field assigned; raises NoSuchTable.
    RowWrite(Database& db, const QString& table);
    ~RowWrite();
    RowWrite(const RowWrite&) = delete;
    RowWrite& operator=(const RowWrite&) = delete;

    // The field of the name, spelt exactly, else compared without regard to case; -1 when none.
    int fieldIndex(const QString& name) const;
    // The table's fields as they stand: the same object while its definition stays as it is
    // (Database::fieldsToken), for a caller that keeps the positions of its own columns.
    std::shared_ptr<const void> fieldsToken() const;
    // True when F_CODE is the table's row id, so that one key names at most one row.
    bool keyedOnRowid() const;

    void setValue(int field, const QVariant& value);

    // Adds the row.
    void insert();
    // Writes the assigned fields over the row whose F_CODE is key (keyedOnRowid tables only); raises
    // RecordDeleted when no row has the key, as a recordset's update of a row gone does. At least
    // one field must be assigned. Inside a write across files (TransactionAcross) a row that holds
    // every assigned value already is left as it is, as a recordset's edit leaves it: a file whose
    // rows nothing changes is not written there, nor committed.
    void updateByKey(qint64 key);

private:
    // Whether the row of the key holds every assigned field's value alike (sameStoredValue).
    bool rowHoldsAssigned(const QVariant& key) const;

    std::shared_ptr<DbConnection> m_conn;
    std::shared_ptr<TableInfo> m_info;
    std::vector<QVariant> m_values;
    QByteArray m_assigned;
};

}  // namespace pel
