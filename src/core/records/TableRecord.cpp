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
    constexpr qint64 kMaxKey = 2147483647;
    const QVariant largest = db.largestKey(table);
    if (IsNull(largest) || IsEmpty(largest))
        return true;
    bool number = false;
    const qint64 key = largest.toLongLong(&number);
    return number && key >= 0 && key < kMaxKey - qint64(count) - 1;
}

// The keys `count` rows added one after another take, NextFreeCode finding each as its row goes
// in: above the largest key, and once the last key there is has been taken, the lowest free keys
// from 1 on. Answered in ascending order: given to the rows in turn, they keep the set's order
// where the keys run out and start again from below. A table without its key raises here, as an
// added row would.
std::vector<qint32> keysInOrder(Database& db, const QString& table, qint32 count) {
    constexpr qint64 kMaxKey = 2147483647;
    std::vector<qint32> keys;
    if (count <= 0)
        return keys;
    keys.reserve(size_t(count));
    const qint64 largest = qint64(NzVal(db.largestKey(table)));
    qint64 key = NextFreeCode(db, table);
    keys.push_back(qint32(key));
    RecordsetPtr rs;
    while (qint32(keys.size()) < count) {
        if (key > largest && key < kMaxKey) {
            ++key;  // above every key of the table, free
        } else {
            if (key > largest)
                key = 0;  // the last key taken: on from below
            if (!rs) {
                rs = db.openTable(table);
                rs->setIndex(QStringLiteral("PrimaryKey"));
            }
            do
                ++key;
            while (rs->seek(QStringLiteral("="), key));
        }
        keys.push_back(qint32(key));
    }
    CloseRecordset(rs);
    std::sort(keys.begin(), keys.end());
    return keys;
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

bool TableRecord::replaceRows(Database& obDB, const QStringList& setColumns, qint32 lnCount,
                              const std::function<void(qint32)>& fillRow) {
    clearWriteFailure();
    try {
        // The set's statements and owner: an unset owner raises here, before anything is read.
        static thread_local std::vector<SetStatements> madeBefore;
        auto statements = std::find_if(madeBefore.begin(), madeBefore.end(), [&](const SetStatements& s) {
            return s.table == m_def.name() && s.columns == setColumns;
        });
        QVariantList params;
        if (statements == madeBefore.end()) {
            const Condition condition = conditionOn(setColumns);
            const QString where = setColumns.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.sql;
            const QString whereFrom = setColumns.isEmpty()
                                          ? QStringLiteral(" WHERE F_CODE >= ?")
                                          : QStringLiteral(" WHERE (%1) AND F_CODE >= ?").arg(condition.sql);
            madeBefore.push_back({m_def.name(), setColumns,
                                  QStringLiteral("SELECT * FROM %1%2 ORDER BY F_CODE").arg(m_def.name(), where),
                                  QStringLiteral("DELETE FROM %1%2").arg(m_def.name(), where),
                                  QStringLiteral("DELETE FROM %1%2").arg(m_def.name(), whereFrom)});
            statements = madeBefore.end() - 1;
            params = condition.params;
        } else {
            for (const QString& column : setColumns)
                params << keyValue(slotAt(column));
        }
        const QString select = statements->select;
        const QString remove = statements->remove;
        const QString removeFrom = statements->removeFrom;
        QVariantList kept;
        for (const QString& column : setColumns)
            kept << COLDATA(column);
        const auto fill = [&](qint32 i) {
            Clear();
            fillRow(i);
            for (qsizetype k = 0; k < setColumns.size(); ++k)
                setCOLDATA(setColumns.at(k), kept.at(k));
        };

        // The set as it is stored, compared row by row as the rows are made: where it is what
        // would be written, nothing is. Once a difference shows, the rest go straight into the
        // table.
        const bool heldAlready = obDB.transactionLevel() > 0;
        // Inside a transaction begun before the read, no other connection writes the table until
        // the save is done: the rows found alike stay where they are, under their keys, and only
        // the stored rows from the first that differs on are replaced. The rows added take keys
        // above every key of the table, so the set keeps its order, unless the keys are about to
        // run out and a new key may be found below: then the whole set is written anew, its keys
        // (wrapped to the lowest free ones) given in ascending order, so that it keeps its order.
        ForwardRows rs(obDB, select, params);
        const int codeField = rs.fieldIndex(QStringLiteral("F_CODE"));
        const bool keepAlikeInPlace = heldAlready && codeField >= 0 && keysLeaveRoom(obDB, m_def.name(), lnCount);
        const bool noneStored = rs.atEnd();
        std::vector<int> fields;
        if (!noneStored) {
            fields.assign(m_slots.size(), -1);
            for (size_t k = 0; k < m_slots.size(); ++k) {
                if (m_slots[k].name != QLatin1String("F_CODE"))
                    fields[k] = rs.fieldIndex(m_slots[k].name);
            }
        }
        std::vector<QVariant> alike;
        qint32 rowsMade = 0;
        bool differs = false;
        for (; rowsMade < lnCount; ++rowsMade) {
            fill(rowsMade);
            if (rs.atEnd() || !storedAlike(rs, fields)) {
                differs = true;
                break;
            }
            rs.moveNext();
            if (keepAlikeInPlace)
                continue;
            if (alike.empty())
                alike.reserve(size_t(lnCount) * m_slots.size());
            for (const ColumnSlot& slot : m_slots)
                alike.push_back(slot.value);
        }
        if (!differs && rs.atEnd())
            return true;
        // The first stored row that is not kept in place, when one is.
        QVariant firstReplaced;
        if (keepAlikeInPlace && !rs.atEnd())
            firstReplaced = rs.cell(codeField).value();
        rs.close();
        return inOneTransaction(obDB, [&] {
            if (keepAlikeInPlace) {
                if (firstReplaced.isValid()) {
                    QVariantList from = params;
                    from << firstReplaced;
                    obDB.execute(removeFrom, from);
                }
            } else {
                // Inside a transaction begun before the read no other connection has written the
                // table since: a set read as empty has nothing to delete.
                if (!(noneStored && heldAlready))
                    obDB.execute(remove, params);
                std::vector<QVariant> current;
                if (differs && rowsMade > 0) {
                    current.reserve(m_slots.size());
                    for (ColumnSlot& slot : m_slots)
                        current.push_back(std::move(slot.value));
                }
                const qint32 rowsAdded = differs ? lnCount : rowsMade;
                const std::vector<qint32> keys = keysInOrder(obDB, m_def.name(), rowsAdded);
                auto key = keys.begin();
                for (size_t at = 0; at < alike.size(); at += m_slots.size()) {
                    for (size_t k = 0; k < m_slots.size(); ++k)
                        m_slots[k].value = std::move(alike[at + k]);
                    insertUnder(obDB, *key++);
                }
                for (size_t k = 0; k < current.size(); ++k)
                    m_slots[k].value = std::move(current[k]);
                if (!differs)
                    return;
                insertUnder(obDB, *key++);
                for (qint32 i = rowsMade + 1; i < lnCount; ++i) {
                    fill(i);
                    insertUnder(obDB, *key++);
                }
                return;
            }
            // Kept in place, the set's keys leave room above the largest: each added row's key is
            // above the last.
            if (!differs)
                return;
            requireSuccess(InsertRec(obDB));
            for (qint32 i = rowsMade + 1; i < lnCount; ++i) {
                fill(i);
                requireSuccess(InsertRec(obDB));
            }
        });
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
