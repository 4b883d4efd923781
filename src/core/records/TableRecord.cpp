#include "core/records/TableRecord.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/RowWrite.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/ClsTextFile.h"
#include "core/records/StoredRow.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <cmath>
#include <utility>

namespace pel {

TableRecord::TableRecord(const TableDef& def) : m_def(def), m_slots(def.emptySlots()) {}

TableRecord::~TableRecord() = default;

// ---- Columns ----------------------------------------------------------------------------------

qint32 TableRecord::resolve(const QVariant& vIndexOrString) const {
    // The key's type decides first: a whole number is an index as it is, and a text spelling a
    // column's name is that column unless some name of the table reads as a number. Only the
    // other keys go through the numeric test, which costs far more than the look-up.
    switch (vIndexOrString.typeId()) {
    case QMetaType::Int: return vIndexOrString.toInt();
    case QMetaType::QString: {
        const qint32 named = m_def.position(*static_cast<const QString*>(vIndexOrString.constData()));
        if (named <= ItemCount() && !m_def.hasNumericName())
            return named;
        break;
    }
    default: break;
    }
    if (IsNull(vIndexOrString))
        return ItemCount() + 1;
    if (IsNumeric(vIndexOrString)) {
        try {
            return CLng(vIndexOrString);
        } catch (const VbError&) {
            return 0;  // a number beyond any index
        }
    }
    return m_def.position(vIndexOrString.toString());
}

const ColumnSlot& TableRecord::slotAt(const QVariant& vIndexOrString) const {
    const qint32 i = resolve(vIndexOrString);
    if (i < 1 || i > ItemCount())
        raiseVbError(vberr::SubscriptOutOfRange);
    return m_slots[size_t(i - 1)];
}

bool TableRecord::CheckIndex(const QVariant& vIndexOrString) const {
    const qint32 i = resolve(vIndexOrString);
    return i >= 1 && i <= ItemCount();
}

QString TableRecord::ColTitle(const QVariant& vIndexOrString) const {
    return slotAt(vIndexOrString).title;
}

QVariant TableRecord::COLDATA(const QVariant& vIndexOrString) const {
    return slotAt(vIndexOrString).value;
}

void TableRecord::setCOLDATA(const QVariant& vIndexOrString, const QVariant& vData) {
    const qint32 i = resolve(vIndexOrString);
    if (i < 1 || i > ItemCount())
        return;
    assign(i, vData);
}

void TableRecord::assign(qint32 i, const QVariant& vData) {
    // The copy swapped in: cheaper than assigning over the old value and keeping a copy of it.
    QVariant previous(vData);
    previous.swap(m_slots[size_t(i - 1)].value);
    if (!m_dirtyEvent)
        return;
    try {
        columnAssigned(i, previous);
    } catch (const std::exception&) {
        // A write never fails: what cannot be derived keeps its previous value.
    }
}

void TableRecord::storeValue(qint32 lnIndex, const QVariant& vData) {
    m_slots[size_t(lnIndex - 1)].value = vData;
}

QString TableRecord::ColType(const QVariant& vIndexOrString) const {
    return slotAt(vIndexOrString).typeName;
}

qint16 TableRecord::ColTypeDB(const QVariant& vIndexOrString) const {
    const qint32 i = resolve(vIndexOrString);
    if (i < 1 || i > ItemCount())
        return 0;
    return qint16(m_slots[size_t(i - 1)].fieldType);
}

qint32 TableRecord::FieldLength(const QVariant& vIndexOrString) const {
    return slotAt(vIndexOrString).length;
}

qint32 TableRecord::FieldDBLength(const QVariant& vIndexOrString) const {
    return slotAt(vIndexOrString).dbLength;
}

QString TableRecord::ColName(qint32 lnIndex) const {
    return slotAt(lnIndex).name;
}

qint32 TableRecord::ColIndex(const QString& szName) const {
    return m_def.position(szName);
}

void TableRecord::columnAssigned(qint32, const QVariant&) {}

void TableRecord::setDefaults() {}

void TableRecord::Clear() {
    for (qint32 i = 1; i <= ItemCount(); ++i) {
        const QVariant& empty = m_def.clearedValue(i);
        if (empty.isValid())
            assign(i, empty);
    }
    setDefaults();
}

void TableRecord::CopyData(const TableRecord& obTFmt) {
    const bool previous = m_dirtyEvent;
    m_dirtyEvent = false;
    const qint32 n = std::min(ItemCount(), obTFmt.ItemCount());
    for (qint32 i = 1; i <= n; ++i)
        setCOLDATA(i, obTFmt.m_slots[size_t(i - 1)].value);
    m_dirtyEvent = previous;
}

void TableRecord::CopyDataETC(const TableRecord& obTFmt) {
    const bool previous = m_dirtyEvent;
    m_dirtyEvent = false;
    for (const ColumnSlot& source : obTFmt.m_slots) {
        const qint32 i = ColIndex(source.name);
        if (i <= ItemCount())
            setCOLDATA(i, source.value);
    }
    m_dirtyEvent = previous;
}

// ---- Recordset transfer -----------------------------------------------------------------------

const QVariant* TableRecord::nullRuleStandIn(const ColumnSlot& slot, const QVariant& value) {
    static const QVariant emptyText = QVariant(QString(QLatin1String("")));
    static const QVariant zero = QVariant(0);
    // The type asked once: every value of every row written passes here.
    const int type = value.typeId();
    if (slot.isText())
        return type == QMetaType::Nullptr ? &emptyText : nullptr;
    // A number that was never set (Empty) goes in as 0 too, as an empty text would.
    if (type == QMetaType::Nullptr || type == QMetaType::UnknownType ||
        (type == QMetaType::QString && static_cast<const QString*>(value.constData())->isEmpty()))
        return &zero;
    return nullptr;
}

QVariant TableRecord::forDatabase(const ColumnSlot& slot, const QVariant& value) {
    const QVariant* standIn = nullRuleStandIn(slot, value);
    return standIn ? *standIn : value;
}

bool TableRecord::RsToObj(Recordset& obRs) {
    for (ColumnSlot& slot : m_slots) {
        try {
            const int field = obRs.fieldIndex(slot.name);
            if (field < 0)
                continue;
            // Read in place and copied once, straight into the column.
            const QVariant& value = obRs.valueRef(field);
            const QVariant* standIn = nullRuleStandIn(slot, value);
            slot.value = standIn ? *standIn : value;
        } catch (const std::exception&) {
            // A column that cannot be read keeps its value.
        }
    }
    return true;
}

bool TableRecord::ObjToRs(Recordset& obRs) {
    for (const ColumnSlot& slot : m_slots) {
        try {
            const int field = obRs.fieldIndex(slot.name);
            if (field >= 0)
                obRs.setValue(field, forDatabase(slot, slot.value));
        } catch (const std::exception&) {
            // A value the database refuses is left out of the row.
        }
    }
    return true;
}

void TableRecord::writeColumns(Recordset& obRs) const {
    for (const ColumnSlot& slot : m_slots) {
        const int field = obRs.fieldIndex(slot.name);
        if (field >= 0)
            obRs.setValue(field, forDatabase(slot, slot.value));
    }
}

void TableRecord::writeColumns(RowWrite& row) const {
    const std::shared_ptr<const void> token = row.fieldsToken();
    if (m_writeToken != token) {
        m_writeFields.resize(m_slots.size());
        for (size_t i = 0; i < m_slots.size(); ++i)
            m_writeFields[i] = row.fieldIndex(m_slots[i].name);
        m_writeToken = token;
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const int field = m_writeFields[i];
        if (field < 0)
            continue;
        const ColumnSlot& slot = m_slots[i];
        const QVariant* standIn = nullRuleStandIn(slot, slot.value);
        row.setValue(field, standIn ? *standIn : slot.value);
    }
}

bool TableRecord::SynchroTable(Database& obDB) {
    QSet<QString> present;
    try {
        if (m_def.name().isEmpty())
            throwDbError(dberr::NoSuchTable, QStringLiteral("(no table)"));
        for (const FieldDef& f : obDB.fields(m_def.name()))
            present.insert(f.name);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
    for (qint32 i = 1; i <= ItemCount(); ++i) {
        if (present.contains(m_slots[size_t(i - 1)].name))
            continue;
        try {
            obDB.addField(m_def.name(), m_def.fieldDef(i));
        } catch (const std::exception&) {
            // A field the table cannot take (its name in other letter case) is passed over.
        }
    }
    return true;
}

// ---- Database members -------------------------------------------------------------------------

QVariant TableRecord::keyValue(const ColumnSlot& slot) {
    const QVariant& value = slot.value;
    if (slot.isText())
        return IsNull(value) || IsEmpty(value) ? QString(QLatin1String("")) : CStr(value);
    const bool unset = IsEmpty(value) || IsNull(value) ||
                       (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()) ||
                       !IsNumeric(value);
    if (unset)
        throwDbError(dberr::SyntaxError, slot.name);
    const double d = CDbl(value);
    // Whole numbers bound as integers, so that a key finds its row through the index.
    if (d == std::trunc(d) && std::fabs(d) < 9.0e15)
        return qint64(d);
    return d;
}

TableRecord::Condition TableRecord::conditionOn(const QStringList& keyColumns) const {
    Condition c;
    for (const QString& column : keyColumns) {
        const ColumnSlot& slot = slotAt(column);
        if (!c.sql.isEmpty())
            c.sql += QStringLiteral(" AND ");
        c.sql += slot.name + QStringLiteral(" = ?");
        c.params << keyValue(slot);
    }
    return c;
}

bool TableRecord::readFirstOrRaise(Database& obDB, const QStringList& keyColumns) {
    const Condition where = conditionOn(keyColumns);
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY F_CODE").arg(m_def.name(), where.sql), where.params);
    if (rs->eof())
        return false;
    RsToObj(*rs);
    return true;
}

bool TableRecord::readFirst(Database& obDB, const QStringList& keyColumns) {
    try {
        return readFirstOrRaise(obDB, keyColumns);
    } catch (const std::exception&) {
        return false;
    }
}

int TableRecord::deleteWhere(Database& obDB, const QStringList& keyColumns) {
    const Condition where = conditionOn(keyColumns);
    return obDB.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_def.name(), where.sql), where.params);
}

bool TableRecord::deleteWithChildren(Database& obDB, const QStringList& keyColumns,
                                     const std::function<void(Database&)>& deleteChildren) {
    return inOneTransaction(obDB, [&] {
        const Condition where = conditionOn(keyColumns);
        RecordsetPtr rs = obDB.openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY F_CODE").arg(m_def.name(), where.sql), where.params);
        for (; !rs->eof(); rs->moveNext()) {
            RsToObj(*rs);
            if (deleteChildren)
                deleteChildren(obDB);
        }
        CloseRecordset(rs);
        obDB.execute(QStringLiteral("DELETE FROM %1 WHERE %2").arg(m_def.name(), where.sql), where.params);
    });
}

namespace {

// The statements of a set saved by replacement, made once for a table and the columns that name
// the set's owner: a caller saves set after set, owner after owner.
struct SetStatements {
    QString table;
    QStringList columns;
    QString select;
    QString remove;
    QString removeFrom;  // the set's rows from a key on
};

// Whether a value on its way into a column of the slot's type is the value stored there.
bool sameAsStored(const ColumnSlot& slot, const QVariant& value, const QVariant& stored) {
    if (slot.isText())
        return CStr(value) == CStr(stored);
    bool valueNumber = false;
    bool storedNumber = false;
    const double v = value.toDouble(&valueNumber);
    const double s = stored.toDouble(&storedNumber);
    if (valueNumber && storedNumber) {
        if (slot.fieldType == FieldType::Boolean)
            return (v != 0) == (s != 0);
        return v == s;
    }
    return value == stored;
}

// The variant holds a T, told without asking its type's number.
template <class T>
bool holds(const QVariant& v) {
    return stored_row_detail::holds<T>(v);
}

template <class T>
const T& held(const QVariant& v) {
    return *static_cast<const T*>(v.constData());
}

// sameAsStored after the Null rules on both sides, the commonest pairs (a text with a text, whole
// numbers and doubles with each other) told in place: a save compares every value of every row
// it would write. Every other pair goes through sameAsStored, which answers the same for these.
bool storedAlike(const ColumnSlot& slot, const QVariant& value, const QVariant& stored) {
    const QVariant* valueStandIn = TableRecord::nullRuleStandIn(slot, value);
    const QVariant* storedStandIn = TableRecord::nullRuleStandIn(slot, stored);
    const QVariant& v = valueStandIn ? *valueStandIn : value;
    const QVariant& s = storedStandIn ? *storedStandIn : stored;
    if (slot.isText()) {
        if (holds<QString>(v) && holds<QString>(s))
            return held<QString>(v) == held<QString>(s);
    } else if (slot.fieldType != FieldType::Boolean) {
        const bool vInt = holds<int>(v), sInt = holds<int>(s);
        if (vInt && sInt)
            return held<int>(v) == held<int>(s);
        const bool vDouble = holds<double>(v), sDouble = holds<double>(s);
        if ((vInt || vDouble) && (sInt || sDouble))
            return (vInt ? double(held<int>(v)) : held<double>(v)) == (sInt ? double(held<int>(s)) : held<double>(s));
    }
    return sameAsStored(slot, v, s);
}

// Whether the table's keys leave room for `count` rows more above its largest key: a key is then
// found by counting on from the largest (NextFreeCode), never below it.
bool keysLeaveRoom(Database& db, const QString& table, qint32 count) {
    const QVariant largest = db.largestKey(table);
    if (IsNull(largest) || IsEmpty(largest))
        return true;
    bool number = false;
    const qint64 key = largest.toLongLong(&number);
    return number && key >= 0 && key < kLargestCode - qint64(count) - 1;
}

}  // namespace

std::vector<int> TableRecord::comparedFields(Recordset& obRs, const QStringList& except) const {
    std::vector<int> fields(m_slots.size(), -1);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        if (!except.contains(m_slots[i].name))
            fields[i] = obRs.fieldIndex(m_slots[i].name);
    }
    return fields;
}

bool TableRecord::storedAlike(Recordset& obRs, const std::vector<int>& fields) const {
    const std::vector<QVariant>* stored = nullptr;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const int field = fields[i];
        if (field < 0)
            continue;
        if (!stored)
            stored = &obRs.rowValues();
        if (!pel::storedAlike(m_slots[i], m_slots[i].value, (*stored)[size_t(field)]))
            return false;
    }
    return true;
}

bool TableRecord::storedAlike(const ForwardRows& rows, const std::vector<int>& fields) const {
    using Held = ForwardRows::Held;
    for (size_t i = 0; i < m_slots.size(); ++i) {
        const int field = fields[i];
        if (field < 0)
            continue;
        const ColumnSlot& slot = m_slots[i];
        const QVariant* standIn = nullRuleStandIn(slot, slot.value);
        const QVariant& v = standIn ? *standIn : slot.value;
        // The commonest pairs told where SQLite holds the value, as storedAlike tells them once
        // it is read: a Null stands for the empty text or 0, a text is its characters, whole
        // numbers and doubles compare by their figure (read as such in the fields that read
        // them so).
        const ForwardRows::Cell stored = rows.cell(field);
        const Held kind = stored.held();
        std::optional<bool> alike;
        if (slot.isText()) {
            if (holds<QString>(v)) {
                if (kind == Held::Null)
                    alike = held<QString>(v).isEmpty();
                else if (kind == Held::Text)
                    alike = stored.isText(held<QString>(v));
            }
        } else if (slot.fieldType != FieldType::Boolean && (holds<int>(v) || holds<double>(v))) {
            const double figure = holds<int>(v) ? double(held<int>(v)) : held<double>(v);
            const FieldType readAs = rows.field(field).type;
            const bool readAsNumber = readAs == FieldType::Long || readAs == FieldType::Integer ||
                                      readAs == FieldType::Byte || readAs == FieldType::Double ||
                                      readAs == FieldType::None;
            if (kind == Held::Null)
                alike = figure == 0;
            else if (kind == Held::Integer && readAsNumber)
                alike = figure == double(stored.integer());
            else if (kind == Held::Real && readAsNumber)
                alike = figure == stored.real();
        }
        if (!alike)
            alike = pel::storedAlike(slot, slot.value, stored.value());
        if (!*alike)
            return false;
    }
    return true;
}

bool TableRecord::storedAs(Recordset& obRs, const QStringList& except) const {
    return storedAlike(obRs, comparedFields(obRs, except));
}

// ---- A set saved by replacement ---------------------------------------------------------------
//
// replaceRows in its steps: the set's statements; the rows made one by one and compared with the
// stored set, in F_CODE order, up to the first that differs; and where anything differs, in one
// transaction, the stored rows that are not kept deleted and the rest of the set added under keys
// given in ascending order, so that the set comes back in the order it was saved.
//
// What is found alike is kept one of two ways. Inside a transaction begun before the read, no
// other connection writes the table until the save is done: the rows found alike stay where they
// are, under their keys, and only the stored rows from the first that differs on are replaced, the
// rows added taking keys above every key of the table. Elsewhere, and where the keys are about to
// run out (a row added may then take a key below the set's own), the whole set is written anew,
// the rows found alike going in again as they were made.
class TableRecord::SetReplacement {
public:
    // The set's statements and owner: an unset owner raises here, before anything is read.
    SetReplacement(TableRecord& record, Database& db, const QStringList& setColumns, qint32 count,
                   const std::function<void(qint32)>& fillRow);
    // Makes the rows in turn, each compared with the stored row in its place, up to the first
    // that differs, which the record then holds. True when the set is stored as it would be
    // written; then nothing is left to write.
    bool storedAsWritten();
    // Deletes the stored rows that are not kept and adds the rest of the set.
    void write() {
        removeReplaced();
        addRows();
    }

private:
    void findStatements();
    // Row i from the caller, on the record cleared, with the set's owner given back.
    void makeRow(qint32 i);
    // The fields the rows are compared by: every column but F_CODE.
    std::vector<int> comparedFields(const ForwardRows& stored) const;
    void removeReplaced();
    void addRows();
    // Written anew, the rows found alike go in first, under the first keys; the row made last,
    // which differs, is kept aside meanwhile.
    void addRowsFoundAlike(std::vector<qint32>::const_iterator& key);

    TableRecord& m_record;
    Database& m_db;
    const QStringList& m_setColumns;
    const qint32 m_count;
    const std::function<void(qint32)>& m_fillRow;
    SetStatements m_statements;
    QVariantList m_params;  // the owner as the statements bind it
    QVariantList m_owner;   // the owner as the record holds it, given to every row made
    const bool m_heldAlready;
    bool m_keepInPlace = false;
    bool m_noneStored = true;
    qint32 m_rowsAlike = 0;         // the rows made alike to those stored before the first that differs
    bool m_differs = false;         // row m_rowsAlike differs from the stored one, or none is stored there
    QVariant m_firstReplaced;       // kept in place: the key of the first stored row not kept, when one is
    std::vector<QVariant> m_alike;  // written anew: the rows found alike, their columns one row after another
};

TableRecord::SetReplacement::SetReplacement(TableRecord& record, Database& db, const QStringList& setColumns,
                                            qint32 count, const std::function<void(qint32)>& fillRow)
    : m_record(record), m_db(db), m_setColumns(setColumns), m_count(count), m_fillRow(fillRow),
      m_heldAlready(db.transactionLevel() > 0) {
    findStatements();
    for (const QString& column : m_setColumns)
        m_owner << m_record.COLDATA(column);
}

void TableRecord::SetReplacement::findStatements() {
    static thread_local std::vector<SetStatements> madeBefore;
    const QString& table = m_record.m_def.name();
    const auto found = std::find_if(madeBefore.begin(), madeBefore.end(), [&](const SetStatements& s) {
        return s.table == table && s.columns == m_setColumns;
    });
    if (found != madeBefore.end()) {
        m_statements = *found;
        for (const QString& column : m_setColumns)
            m_params << keyValue(m_record.slotAt(column));
        return;
    }
    const Condition condition = m_record.conditionOn(m_setColumns);
    const QString where = m_setColumns.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
    const QString whereFrom = m_setColumns.isEmpty() ? QStringLiteral(" WHERE F_CODE >= ?")
                                                     : QStringLiteral(" WHERE (%1) AND F_CODE >= ?").arg(condition.sql);
    m_statements = {table, m_setColumns, QStringLiteral("SELECT * FROM %1%2 ORDER BY F_CODE").arg(table, where),
                    QStringLiteral("DELETE FROM %1%2").arg(table, where),
                    QStringLiteral("DELETE FROM %1%2").arg(table, whereFrom)};
    madeBefore.push_back(m_statements);
    m_params = condition.params;
}

void TableRecord::SetReplacement::makeRow(qint32 i) {
    m_record.Clear();
    m_fillRow(i);
    for (qsizetype k = 0; k < m_setColumns.size(); ++k)
        m_record.setCOLDATA(m_setColumns.at(k), m_owner.at(k));
}

std::vector<int> TableRecord::SetReplacement::comparedFields(const ForwardRows& stored) const {
    std::vector<int> fields(m_record.m_slots.size(), -1);
    for (size_t k = 0; k < fields.size(); ++k) {
        if (m_record.m_slots[k].name != QLatin1String("F_CODE"))
            fields[k] = stored.fieldIndex(m_record.m_slots[k].name);
    }
    return fields;
}

bool TableRecord::SetReplacement::storedAsWritten() {
    ForwardRows stored(m_db, m_statements.select, m_params);
    const int codeField = stored.fieldIndex(QStringLiteral("F_CODE"));
    m_keepInPlace = m_heldAlready && codeField >= 0 && keysLeaveRoom(m_db, m_record.m_def.name(), m_count);
    m_noneStored = stored.atEnd();
    const std::vector<int> fields = m_noneStored ? std::vector<int>() : comparedFields(stored);
    for (; m_rowsAlike < m_count; ++m_rowsAlike) {
        makeRow(m_rowsAlike);
        if (stored.atEnd() || !m_record.storedAlike(stored, fields)) {
            m_differs = true;
            break;
        }
        stored.moveNext();
        if (m_keepInPlace)
            continue;
        if (m_alike.empty())
            m_alike.reserve(size_t(m_count) * m_record.m_slots.size());
        for (const ColumnSlot& slot : m_record.m_slots)
            m_alike.push_back(slot.value);
    }
    if (!m_differs && stored.atEnd())
        return true;
    if (m_keepInPlace && !stored.atEnd())
        m_firstReplaced = stored.cell(codeField).value();
    return false;
}

void TableRecord::SetReplacement::removeReplaced() {
    if (m_keepInPlace) {
        if (m_firstReplaced.isValid()) {
            QVariantList from = m_params;
            from << m_firstReplaced;
            m_db.execute(m_statements.removeFrom, from);
        }
        return;
    }
    // Inside a transaction begun before the read no other connection has written the table
    // since: a set read as empty has nothing to delete.
    if (!(m_noneStored && m_heldAlready))
        m_db.execute(m_statements.remove, m_params);
}

void TableRecord::SetReplacement::addRows() {
    const qint32 alikeAgain = m_keepInPlace ? 0 : m_rowsAlike;
    const qint32 made = m_differs ? m_count - m_rowsAlike : 0;
    // Where the keys run out and start again from below, a row added later takes a lower key:
    // given to the rows in ascending order, the keys keep the set's order. A table without its
    // key raises here, as an added row would.
    std::vector<qint32> keys = NextFreeCodes(m_db, m_record.m_def.name(), alikeAgain + made);
    std::sort(keys.begin(), keys.end());
    auto key = std::as_const(keys).begin();
    addRowsFoundAlike(key);
    if (!m_differs)
        return;
    m_record.insertUnder(m_db, *key++);  // the row that differs, made already
    for (qint32 i = m_rowsAlike + 1; i < m_count; ++i) {
        makeRow(i);
        m_record.insertUnder(m_db, *key++);
    }
}

void TableRecord::SetReplacement::addRowsFoundAlike(std::vector<qint32>::const_iterator& key) {
    if (m_alike.empty())
        return;
    std::vector<ColumnSlot>& columns = m_record.m_slots;
    std::vector<QVariant> differing;
    if (m_differs) {
        differing.reserve(columns.size());
        for (ColumnSlot& slot : columns)
            differing.push_back(std::move(slot.value));
    }
    for (size_t at = 0; at < m_alike.size(); at += columns.size()) {
        for (size_t k = 0; k < columns.size(); ++k)
            columns[k].value = std::move(m_alike[at + k]);
        m_record.insertUnder(m_db, *key++);
    }
    for (size_t k = 0; k < differing.size(); ++k)
        columns[k].value = std::move(differing[k]);
}

bool TableRecord::replaceRows(Database& obDB, const QStringList& setColumns, qint32 lnCount,
                              const std::function<void(qint32)>& fillRow) {
    clearWriteFailure();
    try {
        SetReplacement set(*this, obDB, setColumns, lnCount, fillRow);
        if (set.storedAsWritten())
            return true;
        return inOneTransaction(obDB, [&] { set.write(); });
    } catch (const std::exception&) {
        noteWriteFailure(std::current_exception());
        return false;
    }
}

bool TableRecord::ReadPrimary(Database& obDB) {
    return readFirst(obDB, {QStringLiteral("F_CODE")});
}

bool TableRecord::InsertRec(Database& obDB) {
    clearWriteFailure();
    try {
        // The row goes in by an INSERT of its own: a recordset of the table would only add a
        // cursor and a copy of the table's blank row. The columns are checked before a key is
        // sought.
        RowWrite row(obDB, m_def.name());
        writeColumns(row);
        const qint32 key = NextFreeCode(obDB, m_def.name());
        insertAs(row, key);
        return true;
    } catch (const std::exception&) {
        noteWriteFailure(std::current_exception());
        return false;
    }
}

void TableRecord::insertUnder(Database& obDB, qint32 key) {
    RowWrite row(obDB, m_def.name());
    writeColumns(row);
    insertAs(row, key);
}

void TableRecord::insertAs(RowWrite& row, qint32 key) {
    setCOLDATA(QStringLiteral("F_CODE"), key);
    const QString code = QStringLiteral("F_CODE");
    const int field = row.fieldIndex(code);
    if (field < 0)
        throwDbError(dberr::ItemNotFound, code);
    row.setValue(field, key);
    row.insert();
}

std::optional<bool> TableRecord::updateWithoutRead(Database& obDB, qint64 key) {
    // Where F_CODE is the row id the key names one row at most, and the UPDATE a dynaset of it
    // runs tells whether the row was there (a row gone raises RecordDeleted). Anything amiss
    // before the write (a value refused) is left to the recordset, which reads the row first and
    // answers as it always has.
    std::optional<RowWrite> row;
    try {
        row.emplace(obDB, m_def.name());
        if (!row->keyedOnRowid() || row->fieldIndex(QStringLiteral("F_CODE")) < 0)
            return std::nullopt;
        writeColumns(*row);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    try {
        row->updateByKey(key);
    } catch (const VbError& e) {
        // A file that cannot be written is read first: a row that already holds every value
        // is then left as it is, and only a real change fails.
        if (e.number() == dberr::ReadOnly)
            return std::nullopt;
        if (e.number() != dberr::RecordDeleted)
            throw;
        return false;
    }
    return true;
}

bool TableRecord::UpdateRec(Database& obDB) {
    clearWriteFailure();
    try {
        const Condition where = conditionOn({QStringLiteral("F_CODE")});
        if (where.params.at(0).typeId() == QMetaType::LongLong) {
            if (const std::optional<bool> written = updateWithoutRead(obDB, where.params.at(0).toLongLong()))
                return *written;
        }
        RecordsetPtr rs =
            obDB.openDynaset(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(m_def.name(), where.sql), where.params);
        if (rs->eof())
            return false;
        rs->edit();
        writeColumns(*rs);
        rs->update();
        return true;
    } catch (const std::exception&) {
        noteWriteFailure(std::current_exception());
        return false;
    }
}

bool TableRecord::DeletePrimary(Database& obDB) {
    deleteWhere(obDB, {QStringLiteral("F_CODE")});
    return true;
}

bool TableRecord::DeleteParentCode(Database& obDB) {
    deleteWhere(obDB, {QStringLiteral("F_PARENT_CODE")});
    return true;
}

// ---- Text ------------------------------------------------------------------------------------

ClsTextFile& TableRecord::textFile() {
    if (!m_textFile)
        m_textFile = std::make_unique<ClsTextFile>();
    return *m_textFile;
}

bool TableRecord::ReadOpenText(const QString& szPath) {
    return textFile().ReadOpenText(szPath);
}

bool TableRecord::WriteOpenText(const QString& szPath, bool bOpenOutPut) {
    return textFile().WriteOpenText(szPath, bOpenOutPut);
}

void TableRecord::CloseText() {
    textFile().CloseText();
}

bool TableRecord::EOFText() {
    return textFile().EOFText();
}

qint16 TableRecord::FileRead() {
    try {
        return textFile().FileRead(*this);
    } catch (const std::exception&) {
        return ClsTextFile::kError;
    }
}

qint16 TableRecord::FileReadEx(bool bSkipFlg) {
    try {
        return textFile().FileReadEx(*this, bSkipFlg);
    } catch (const std::exception&) {
        return ClsTextFile::kError;
    }
}

bool TableRecord::FileWrite() {
    return true;
}

// ---- Transactions -----------------------------------------------------------------------------

bool inOneTransaction(Database& obDB, const std::function<void()>& work) {
    clearWriteFailure();
    try {
        Transaction t(obDB);
        work();
        t.commit();
        clearWriteFailure();
        return true;
    } catch (const std::exception&) {
        noteWriteFailure(std::current_exception());
        return false;
    }
}

void requireSuccess(bool bSucceeded) {
    const std::exception_ptr cause = takeWriteFailure();
    if (bSucceeded)
        return;
    if (cause)
        std::rethrow_exception(cause);
    throwDbError(dberr::Generic, QStringLiteral("a dependent write failed"));
}

QString TextTooLongRefusal(const TableRecord& obRec) {
    for (qint32 i = 1; i <= obRec.ItemCount(); ++i) {
        if (obRec.ColType(i) != QLatin1String("String"))
            continue;
        const qint32 most = obRec.FieldDBLength(i);
        const QVariant value = obRec.COLDATA(i);
        if (most <= 0 || IsNull(value) || IsEmpty(value))
            continue;
        const qsizetype length = CStr(value).size();
        if (length > most)
            return QStringLiteral("「%1」は%2文字以内で入力してください。（%3文字あります）")
                .arg(obRec.ColTitle(i))
                .arg(most)
                .arg(length);
    }
    return QString();
}

}  // namespace pel
