#include "core/platform/db/RowWrite.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/DbConnection.h"
#include "core/platform/db/DbError.h"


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
    StatementUse q(*m_conn, m_info->updateStatement(m_assigned, true), m_values, m_assigned, &rowKey);
    q.step();
    requireRowWritten(*m_conn);
}

}  // namespace pel
