#include "core/platform/db/RowWrite.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/DbConnection.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/FieldHolds.h"

#include <QStringList>

namespace pel {

RowWrite::RowWrite(Database& db, const QString& table) : m_conn(db.connection()) {
    if (!m_conn)
        throwDbError(dberr::ObjectInvalid);
    m_info = m_conn->tableInfo(table);
    // Values left from the row before are never bound: only assigned fields are.
    m_values.swap(m_conn->spareRowValues);
    m_assigned.swap(m_conn->spareRowMask);
    m_values.resize(m_info->fields.size());
    m_assigned.fill('0', qsizetype(m_info->fields.size()));
}

RowWrite::~RowWrite() {
    m_conn->spareRowValues.swap(m_values);
    m_conn->spareRowMask.swap(m_assigned);
}

int RowWrite::fieldIndex(const QString& name) const {
    return m_info->indexOf(name);
}

std::shared_ptr<const void> RowWrite::fieldsToken() const {
    return m_info;
}

bool RowWrite::keyedOnRowid() const {
    return m_info->keyIsRowid && m_info->keyField >= 0;
}

void RowWrite::setValue(int field, const QVariant& value) {
    assignToField(m_values[size_t(field)], m_info->writableField(field), value);
    m_assigned[qsizetype(field)] = '1';
}

void RowWrite::insert() {
    StatementUse q(*m_conn, m_info->insertStatement(m_assigned), m_values, m_assigned);
    q.step();
}

void RowWrite::updateByKey(qint64 key) {
    if (!keyedOnRowid())
        throwDbError(dberr::ReadOnly);
    if (!m_assigned.contains('1'))
        throwDbError(dberr::UpdateWithoutEdit);
    const QVariant rowKey(key);
    // In a write across files each file is written only as a statement first writes it, and a file
    // written is committed (its change counter and time moved) though its rows came out as they
    // were: an UPDATE rewrites the indexes of the fields it sets, and its first write of the file
    // journals page 1. Only a change is sent there; reading the row costs less than the write.
    if (!m_conn->target().expectedSchema.isEmpty() && rowHoldsAssigned(rowKey))
        return;
    StatementUse q(*m_conn, m_info->updateStatement(m_assigned, true), m_values, m_assigned, &rowKey);
    q.step();
    requireRowWritten(*m_conn);
}

bool RowWrite::rowHoldsAssigned(const QVariant& key) const {
    QStringList columns;
    for (size_t i = 0; i < m_info->fields.size(); ++i) {
        if (m_assigned[qsizetype(i)] == '1')
            columns << m_info->writeNames[i];
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                            .arg(columns.join(QLatin1Char(',')), m_info->quotedName,
                                 m_info->writeNames[size_t(m_info->keyField)]);
    StatementUse q(*m_conn, sql, {key});
    if (!q.step())
        return false;  // the UPDATE says the row is gone
    for (int column = 0, i = 0; i < int(m_info->fields.size()); ++i) {
        if (m_assigned[i] != '1')
            continue;
        if (!sameStoredValue(m_values[size_t(i)], readColumn(q.stmt(), column++, m_info->fields[size_t(i)].type)))
            return false;
    }
    return true;
}

}  // namespace pel
