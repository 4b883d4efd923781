#include "core/platform/db/Recordset.h"

#include "core/platform/vb/VbValue.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbConnection.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/FieldHolds.h"

#include <algorithm>
#include <sqlite3.h>

namespace pel {

Recordset::Recordset(std::shared_ptr<DbConnection> conn, Type type) : m_conn(std::move(conn)), m_type(type) {}

Recordset::~Recordset() {
    giveBuffersBack();
}

void Recordset::takeBuffers() {
    // A recordset edits one row and is closed, one after the other: the buffers of the last one
    // are taken over, as a row written without a recordset takes them (RowWrite).
    if (m_buffer.capacity() == 0 && m_assigned.capacity() == 0) {
        m_buffer.swap(m_conn->spareRowValues);
        m_assigned.swap(m_conn->spareRowMask);
    }
}

void Recordset::giveBuffersBack() {
    if (m_conn && m_conn->spareRowValues.capacity() == 0 && m_conn->spareRowMask.capacity() == 0) {
        m_conn->spareRowValues.swap(m_buffer);
        m_conn->spareRowMask.swap(m_assigned);
    }
}

bool Recordset::isOpen() const {
    return m_conn && m_conn->db;
}

void Recordset::close() {
    giveBuffersBack();
    m_conn.reset();
    m_rows.clear();
    m_editMode = EditMode::None;
}

DbConnection& Recordset::conn() const {
    if (!m_conn || !m_conn->db)
        throwDbError(dberr::ObjectInvalid);
    return *m_conn;
}

// ---------------------------------------------------------------------------------------------
// Opening

const QString& TextPool::text(const char* utf8, int size) {
    constexpr int kLongest = 64;
    constexpr size_t kMost = 4096;
    // An empty text is not a missing one: the decoder tells them apart, and so does this.
    if (size == 0 && utf8)
        return m_empty;
    if (size <= 0 || size > kLongest || !utf8)
        return m_decoded = QString::fromUtf8(utf8, size);
    const std::string_view bytes(utf8, size_t(size));
    const size_t place = m_place++;
    if (place < m_byPlace.size() && m_byPlace[place] && m_byPlace[place]->first == bytes)
        return m_byPlace[place]->second;
    const Texts::value_type* met = nullptr;
    if (const auto it = m_texts.find(bytes); it != m_texts.end())
        met = &*it;
    else if (m_texts.size() < kMost)
        met = &*m_texts.emplace(bytes, QString::fromUtf8(utf8, size)).first;
    if (place < kMost) {
        if (place >= m_byPlace.size())
            m_byPlace.resize(place + 1, nullptr);
        m_byPlace[place] = met;
    }
    return met ? met->second : (m_decoded = QString::fromUtf8(utf8, size));
}

void Recordset::loadQuery(const QString& sql, const QVariantList& params, TextPool* pool) {
    DbConnection& c = conn();
    if (pool)
        pool->restart();
    StatementUse q(c, sql, params);
    sqlite3_stmt* stmt = q.stmt();
    const int n = sqlite3_column_count(stmt);
    if (n == 0)
        throwDbError(dberr::SyntaxError, QStringLiteral("not a query"));
    // Stepped first: a statement SQLite has to prepare again for a changed file is so by then,
    // and its columns are those of its rows.
    bool hasRow = q.step();
    const int kind = m_type == Type::Dynaset ? 1 : 0;
    m_info = q.keptResult(kind);
    if (!m_info) {
        m_info = describeResult(c, stmt);
        q.keepResult(kind, m_info);
    }
    const TableInfo& info = *m_info;
    for (; hasRow; hasRow = q.step()) {
        Row row;
        appendRowValues(row.values, stmt, info.fields, pool);
        if (info.keyField >= 0)
            row.key = sqlite3_column_int64(stmt, info.keyField);
        m_rows.push_back(std::move(row));
    }
    m_pos = 0;
}

std::shared_ptr<TableInfo> Recordset::describeResult(DbConnection& c, sqlite3_stmt* stmt) const {
    const int n = sqlite3_column_count(stmt);
    auto shared = std::make_shared<TableInfo>();
    TableInfo& info = *shared;

    // A dynaset writes its rows back through the key, F_CODE, of the table it selects from,
    // and checks what is assigned as that table defines its fields.
    std::shared_ptr<TableInfo> base;
    if (m_type == Type::Dynaset) {
        for (int i = 0; i < n && !base; ++i) {
            const char* origin = sqlite3_column_origin_name(stmt, i);
            const char* table = sqlite3_column_table_name(stmt, i);
            if (origin && table &&
                QString::fromUtf8(origin).compare(QLatin1String("F_CODE"), Qt::CaseInsensitive) == 0) {
                base = c.tableInfo(QString::fromUtf8(table));
                info.keyField = i;
                info.name = base->name;
                info.quotedName = base->quotedName;
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        const QString shown = QString::fromUtf8(sqlite3_column_name(stmt, i));
        const char* origin = sqlite3_column_origin_name(stmt, i);
        const char* table = sqlite3_column_table_name(stmt, i);
        if (base && origin && table && base->name.compare(QString::fromUtf8(table), Qt::CaseInsensitive) == 0) {
            const QString originName = QString::fromUtf8(origin);
            auto it = std::find_if(base->fields.begin(), base->fields.end(), [&](const FieldDef& f) {
                return f.name.compare(originName, Qt::CaseInsensitive) == 0;
            });
            if (it != base->fields.end()) {
                FieldDef f = *it;
                f.name = shown;
                info.addField(f, it->name);
                continue;
            }
        }
        const char* decl = sqlite3_column_decltype(stmt, i);
        info.addField(fieldFromDeclaration(shown, decl ? QString::fromUtf8(decl) : QString()), QString());
    }
    return shared;
}

void Recordset::openTableCursor(const QString& table) {
    m_info = conn().tableInfo(table);
    m_position = Position::Unresolved;
}

// ---------------------------------------------------------------------------------------------
// Moving

bool Recordset::fetchTableRow(const QString& where, const QVariantList& params, const char* order) {
    DbConnection& c = conn();
    StatementUse q(c,
                   QStringLiteral("SELECT rowid, * FROM %1%2 ORDER BY rowid %3 LIMIT 1")
                       .arg(m_info->quotedName, where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where,
                            QLatin1String(order)),
                   params);
    if (!q.step())
        return false;
    m_current.key = sqlite3_column_int64(q.stmt(), 0);
    m_current.values.clear();
    m_current.values.reserve(m_info->fields.size());
    for (size_t i = 0; i < m_info->fields.size(); ++i)
        m_current.values.push_back(readColumn(q.stmt(), int(i) + 1, m_info->fields[i].type));
    m_position = Position::OnRow;
    m_bofFlag = m_eofFlag = false;
    return true;
}

void Recordset::resolve() {
    if (m_type != Type::Table || m_position != Position::Unresolved)
        return;
    if (!fetchTableRow(QString(), {}, "ASC")) {
        m_position = Position::None;
        m_bofFlag = m_eofFlag = true;
    }
}

bool Recordset::bof() {
    conn();
    if (m_type != Type::Table)
        return m_rows.empty() || m_pos < 0;
    resolve();
    return m_bofFlag;
}

bool Recordset::eof() {
    conn();
    if (m_type != Type::Table)
        return m_rows.empty() || m_pos >= int(m_rows.size());
    resolve();
    return m_eofFlag;
}

void Recordset::moveFirst() {
    moveToEnd(true);
}

void Recordset::moveLast() {
    moveToEnd(false);
}

void Recordset::moveToEnd(bool first) {
    conn();
    m_editMode = EditMode::None;
    m_rowDeleted = false;
    if (m_type != Type::Table) {
        if (m_rows.empty())
            throwDbError(dberr::NoCurrentRecord);
        m_pos = first ? 0 : int(m_rows.size()) - 1;
        return;
    }
    if (!fetchTableRow(QString(), {}, first ? "ASC" : "DESC")) {
        m_position = Position::None;
        m_bofFlag = m_eofFlag = true;
        throwDbError(dberr::NoCurrentRecord);
    }
}

void Recordset::moveNext() {
    step(true);
}

void Recordset::movePrevious() {
    step(false);
}

void Recordset::step(bool forward) {
    conn();
    m_editMode = EditMode::None;
    if (m_type != Type::Table) {
        if (m_rowDeleted) {
            m_rowDeleted = false;
            if (forward)  // the row after the deleted one has moved into its place
                return;
        }
        if (forward ? eof() : bof())
            throwDbError(dberr::NoCurrentRecord);
        m_pos += forward ? 1 : -1;
        return;
    }
    resolve();
    if (forward ? m_eofFlag : m_bofFlag)
        throwDbError(dberr::NoCurrentRecord);
    // From before the first row (or after the last) every row lies ahead.
    const bool outside = forward ? m_bofFlag : m_eofFlag;
    const qint64 from =
        outside ? (forward ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max()) : m_current.key;
    if (!fetchTableRow(forward ? QStringLiteral("rowid > ?") : QStringLiteral("rowid < ?"), {from},
                       forward ? "ASC" : "DESC")) {
        m_position = Position::None;
        m_eofFlag = forward;
        m_bofFlag = !forward;
    }
}

int Recordset::recordCount() {
    DbConnection& c = conn();
    if (m_type != Type::Table)
        return int(m_rows.size());
    StatementUse q(c, QStringLiteral("SELECT count(*) FROM %1").arg(m_info->quotedName));
    return q.step() ? sqlite3_column_int(q.stmt(), 0) : 0;
}

// ---------------------------------------------------------------------------------------------
// Fields

int Recordset::fieldCount() const {
    return m_info ? int(m_info->fields.size()) : 0;
}

const FieldDef& Recordset::field(int index) const {
    return m_info->fields.at(size_t(index));
}

int Recordset::fieldIndex(const QString& name) const {
    // The very text found at the likely place before (a caller's literal, a record's column
    // name), by this recordset or another of the same fields, is that field again, without
    // comparing its characters: the copy kept of it keeps its characters where they are and as
    // they are.
    std::vector<QString>& namesFound = m_info->namesFound;
    const size_t likely = size_t(m_likelyField) < namesFound.size() ? size_t(m_likelyField) : 0;
    if (likely < namesFound.size()) {
        const QString& seen = namesFound[likely];
        if (seen.constData() == name.constData() && seen.size() == name.size() && !seen.isNull()) {
            m_likelyField = int(likely) + 1;
            return int(likely);
        }
    }
    const int found = m_info->indexOf(name, m_likelyField);
    if (found >= 0) {
        m_likelyField = found + 1;
        namesFound[size_t(found)] = name;
    }
    return found;
}

int Recordset::checkedIndex(const QString& name) const {
    const int i = fieldIndex(name);
    if (i < 0)
        throwDbError(dberr::ItemNotFound, name);
    return i;
}

const std::vector<QVariant>& Recordset::currentValues() {
    if (m_type != Type::Table) {
        if (m_rowDeleted)
            throwDbError(dberr::RecordDeleted);
        if (m_pos < 0 || m_pos >= int(m_rows.size()))
            throwDbError(dberr::NoCurrentRecord);
        return m_rows[size_t(m_pos)].values;
    }
    resolve();
    if (m_position == Position::Deleted)
        throwDbError(dberr::RecordDeleted);
    if (m_position != Position::OnRow)
        throwDbError(dberr::NoCurrentRecord);
    return m_current.values;
}

void Recordset::requireCurrent() {
    currentValues();
}

QVariant Recordset::value(const QString& name) {
    return value(checkedIndex(name));
}

QVariant Recordset::value(int index) {
    return valueRef(index);
}

const QVariant& Recordset::valueRef(int index) {
    conn();
    if (index < 0 || index >= fieldCount())
        throwDbError(dberr::ItemNotFound, QString::number(index));
    if (m_editMode != EditMode::None) {
        if (!m_unblanked.empty() && m_unblanked[size_t(index)]) {
            m_buffer[size_t(index)] = m_info->blankRow[size_t(index)];
            m_unblanked[size_t(index)] = 0;
        }
        return m_buffer[size_t(index)];
    }
    return currentValues()[size_t(index)];
}

const std::vector<QVariant>& Recordset::rowValues() {
    conn();
    if (m_editMode != EditMode::None) {
        settleBlanks();
        return m_buffer;
    }
    return currentValues();
}

void Recordset::settleBlanks() {
    for (size_t i = 0; i < m_unblanked.size(); ++i) {
        if (m_unblanked[i]) {
            m_buffer[i] = m_info->blankRow[i];
            m_unblanked[i] = 0;
        }
    }
}

void Recordset::setValue(const QString& name, const QVariant& v) {
    setValue(checkedIndex(name), v);
}

[[gnu::always_inline]] inline const FieldDef& Recordset::writableField(int index) {
    // TableInfo::writableField's refusals, told here in place: every value of every row written
    // passes here.
    if (!m_conn || !m_conn->db)
        throwDbError(dberr::ObjectInvalid);
    if (index < 0 || size_t(index) >= m_info->fields.size())
        throwDbError(dberr::ItemNotFound, QString::number(index));
    if (m_editMode == EditMode::None)
        throwDbError(dberr::UpdateWithoutEdit);
    if (m_info->writeNames[size_t(index)].isEmpty())
        throwDbError(dberr::ReadOnly);
    return m_info->fields[size_t(index)];
}

void Recordset::setValue(int index, const QVariant& v) {
    assignToField(m_buffer[size_t(index)], writableField(index), v);
    m_assigned[qsizetype(index)] = '1';
    if (!m_unblanked.empty())
        m_unblanked[size_t(index)] = 0;
}

void Recordset::setValue(int index, QVariant&& v) {
    m_buffer[size_t(index)] = coerceForField(writableField(index), std::move(v));
    m_assigned[qsizetype(index)] = '1';
    if (!m_unblanked.empty())
        m_unblanked[size_t(index)] = 0;
}

// ---------------------------------------------------------------------------------------------
// Editing

void Recordset::requireUpdatable() const {
    if (m_type == Type::Snapshot || m_info->name.isEmpty() || (m_type == Type::Dynaset && m_info->keyField < 0))
        throwDbError(dberr::ReadOnly);
}

void Recordset::addNew() {
    conn();
    requireUpdatable();
    const std::vector<QVariant>& blank = m_info->blankRow;
    takeBuffers();
    if (m_addedLast && m_buffer.size() == blank.size()) {
        // The fields the row added last assigned keep its values until they are assigned again
        // or read: a writer of many rows assigns the same fields row after row.
        m_unblanked.resize(blank.size());
        for (size_t i = 0; i < blank.size(); ++i) {
            if (m_assigned[qsizetype(i)] == '1')
                m_unblanked[i] = 1;
        }
    } else {
        m_buffer = blank;
        m_unblanked.assign(blank.size(), 0);
    }
    if (m_assigned.size() == qsizetype(blank.size()))
        std::fill_n(m_assigned.data(), blank.size(), '0');
    else
        m_assigned.fill('0', qsizetype(blank.size()));
    m_editMode = EditMode::AddNew;
    m_addedLast = false;
}

void Recordset::edit() {
    conn();
    requireUpdatable();
    const std::vector<QVariant>& row = currentValues();
    takeBuffers();
    // Made anew in the room the buffer has: assigned value by value, each would first be asked
    // what it held.
    m_buffer.clear();
    m_buffer.insert(m_buffer.end(), row.begin(), row.end());
    // No field of an edited row waits for its blank (empty: none).
    m_unblanked.clear();
    const qsizetype fields = qsizetype(m_info->fields.size());
    m_assigned.resize(fields);
    std::fill_n(m_assigned.data(), fields, '0');
    m_editMode = EditMode::Edit;
    m_addedLast = false;
}

void Recordset::cancelUpdate() {
    if (m_editMode == EditMode::None)
        throwDbError(dberr::UpdateWithoutEdit);
    m_editMode = EditMode::None;
}

void Recordset::update() {
    DbConnection& c = conn();
    if (m_editMode == EditMode::None)
        throwDbError(dberr::UpdateWithoutEdit);
    const QByteArray& mask = m_assigned;
    auto assigned = [&](size_t i) { return mask[qsizetype(i)] == '1'; };
    // Only assigned fields are written: the others keep the table's defaults (a new row) or
    // their values (an edited row). Dynaset columns carry the table's own field names, taken
    // over when the dynaset was opened. The values are bound where they stand in the buffer.
    if (m_editMode == EditMode::AddNew) {
        TableInfo& info = *m_info;
        {
            StatementUse q(c, info.insertStatement(mask), m_buffer, mask);
            q.step();
        }
        if (m_type == Type::Dynaset) {
            settleBlanks();
            Row row;
            row.values = m_buffer;
            row.key = assigned(size_t(info.keyField)) ? m_buffer[size_t(info.keyField)].toLongLong()
                                                      : sqlite3_last_insert_rowid(c.activeHandle());
            row.values[size_t(info.keyField)] = int(row.key);
            const bool atEnd = m_pos >= int(m_rows.size());
            m_rows.push_back(std::move(row));
            if (atEnd)  // stay after the last row, as before
                m_pos = int(m_rows.size());
        }
        m_editMode = EditMode::None;
        m_addedLast = true;
        return;
    }

    // Edit: write the assigned fields over the row, found by its row id (tables) or key (dynasets).
    qint64 key = m_type == Type::Table ? m_current.key : m_rows[size_t(m_pos)].key;
    // An edit that gives every field the value the row holds writes nothing: saving what was
    // shown unchanged must work where the file cannot be written (a CD, a write-protected stick).
    const std::vector<QVariant>& held = m_type == Type::Table ? m_current.values : m_rows[size_t(m_pos)].values;
    const bool anyAssigned = mask.contains('1');
    bool changes = false;
    for (size_t i = 0; anyAssigned && i < m_buffer.size() && !changes; ++i)
        changes = assigned(i) && !sameStoredValue(m_buffer[i], held[i]);
    if (changes) {
        const QString& sql = m_info->updateStatement(mask, m_type != Type::Table);
        const QVariant rowKey(key);
        StatementUse q(c, sql, m_buffer, mask, &rowKey);
        q.step();
        requireRowWritten(c);
    }
    if (m_info->keyField >= 0 && assigned(size_t(m_info->keyField)))
        key = m_buffer[size_t(m_info->keyField)].toLongLong();
    // The buffer is the row now; what it is left holding is read no more (an edit or an addition
    // after a row edited fills it anew).
    if (m_type == Type::Table) {
        m_current.values.swap(m_buffer);
        m_current.key = key;
    } else {
        m_rows[size_t(m_pos)].values.swap(m_buffer);
        m_rows[size_t(m_pos)].key = key;
    }
    m_editMode = EditMode::None;
}

void Recordset::deleteCurrent() {
    DbConnection& c = conn();
    requireUpdatable();
    requireCurrent();
    m_editMode = EditMode::None;
    if (m_type == Type::Table) {
        StatementUse q(c, QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_info->quotedName), {m_current.key});
        q.step();
        m_position = Position::Deleted;
        return;
    }
    StatementUse q(c,
                   QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                       .arg(m_info->quotedName, quoteIdentifier(m_info->fields[size_t(m_info->keyField)].name)),
                   {m_rows[size_t(m_pos)].key});
    q.step();
    m_rows.erase(m_rows.begin() + m_pos);
    m_rowDeleted = true;
}

// ---------------------------------------------------------------------------------------------
// Seeking

void Recordset::setIndex(const QString& name) {
    conn();
    if (m_type != Type::Table)
        throwDbError(dberr::NoCurrentIndex);
    if (name.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) != 0 || m_info->keyField < 0)
        throwDbError(dberr::ItemNotFound, name);
    m_index = QStringLiteral("PrimaryKey");
}

bool Recordset::seek(const QString& comparison, const QVariant& key) {
    conn();
    if (m_type != Type::Table || m_index.isEmpty())
        throwDbError(dberr::NoCurrentIndex);
    m_editMode = EditMode::None;
    const QString op = comparison.trimmed();
    const char* order = "ASC";
    if (op == QLatin1String("<") || op == QLatin1String("<="))
        order = "DESC";
    else if (op != QLatin1String("=") && op != QLatin1String(">") && op != QLatin1String(">="))
        throwDbError(dberr::SyntaxError, comparison);
    // Keys are whole numbers: a key that is not one can match nothing.
    const QVariant k = coerceForField(FieldDef::make(QStringLiteral("F_CODE"), FieldType::Double), key);
    const bool found = !IsNull(k) && fetchTableRow(QStringLiteral("rowid %1 ?").arg(op), {k}, order);
    m_noMatch = !found;
    if (!found)
        m_position = Position::None;
    return found;
}

const std::vector<QVariant>* Recordset::rowAhead(int ahead) {
    conn();
    if (m_type == Type::Table || m_rowDeleted || m_editMode != EditMode::None || m_pos < 0 || ahead < 0 ||
        ahead >= int(m_rows.size()) - m_pos)
        return nullptr;
    return &m_rows[size_t(m_pos + ahead)].values;
}

// ---------------------------------------------------------------------------------------------
// Forward rows

ForwardRows::ForwardRows(Database& db, const QString& sql, const QVariantList& params) : m_conn(db.connection()) {
    if (!m_conn || !m_conn->db)
        throwDbError(dberr::ObjectInvalid);
    m_query = std::make_unique<StatementUse>(*m_conn, sql, params);
    sqlite3_stmt* stmt = m_query->stmt();
    const int n = sqlite3_column_count(stmt);
    if (n == 0)
        throwDbError(dberr::SyntaxError, QStringLiteral("not a query"));
    // Stepped first, as a snapshot is: its columns are then those of its rows.
    m_atEnd = !m_query->step();
    // The columns as a snapshot of the query describes them, kept with the statement alike.
    m_info = m_query->keptResult(0);
    if (!m_info) {
        m_info = std::make_shared<TableInfo>();
        for (int i = 0; i < n; ++i) {
            const char* decl = sqlite3_column_decltype(stmt, i);
            m_info->addField(fieldFromDeclaration(QString::fromUtf8(sqlite3_column_name(stmt, i)),
                                                  decl ? QString::fromUtf8(decl) : QString()),
                             QString());
        }
        m_query->keepResult(0, m_info);
    }
}

ForwardRows::~ForwardRows() = default;

void ForwardRows::moveNext() {
    if (m_atEnd || !m_query)
        throwDbError(dberr::NoCurrentRecord);
    m_atEnd = !m_query->step();
}

void ForwardRows::close() {
    m_query.reset();
    m_atEnd = true;
}

int ForwardRows::fieldCount() const {
    return int(m_info->fields.size());
}

const FieldDef& ForwardRows::field(int index) const {
    return m_info->fields.at(size_t(index));
}

int ForwardRows::fieldIndex(const QString& name) const {
    return m_info->indexOf(name);
}

ForwardRows::Cell ForwardRows::cell(int field) const {
    if (m_atEnd || !m_query)
        throwDbError(dberr::NoCurrentRecord);
    const FieldDef& f = m_info->fields.at(size_t(field));
    return Cell(sqlite3_column_value(m_query->stmt(), field), f.type);
}

QVariant ForwardRows::Cell::value() const {
    return readValue(m_value, m_readAs);
}

ForwardRows::Held ForwardRows::Cell::held() const {
    switch (sqlite3_value_type(m_value)) {
    case SQLITE_NULL: return Held::Null;
    case SQLITE_INTEGER: return Held::Integer;
    case SQLITE_FLOAT: return Held::Real;
    case SQLITE_TEXT: return Held::Text;
    default: return Held::Blob;
    }
}

qint64 ForwardRows::Cell::integer() const {
    return sqlite3_value_int64(m_value);
}

double ForwardRows::Cell::real() const {
    return sqlite3_value_double(m_value);
}

bool ForwardRows::Cell::isText(const QString& text) const {
    const char* bytes = reinterpret_cast<const char*>(sqlite3_value_text(m_value));
    return sameUtf8(text, bytes, sqlite3_value_bytes(m_value));
}

}  // namespace pel
