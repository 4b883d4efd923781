#include "core/records/TableDef.h"

#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"

namespace pel {

TableDef::TableDef(const char* tableName, std::initializer_list<ColumnDef> columns,
                   std::initializer_list<std::initializer_list<const char*>> indexes)
    : TableDef(tableName, std::span<const ColumnDef>(columns.begin(), columns.size()), indexes) {}

TableDef::TableDef(const char* tableName, std::span<const ColumnDef> columns,
                   std::initializer_list<std::initializer_list<const char*>> indexes)
    : m_name(QString::fromUtf8(tableName)) {
    m_slots.reserve(columns.size());
    for (const ColumnDef& c : columns) {
        ColumnSlot slot;
        slot.title = QString::fromUtf8(c.title);
        slot.typeName = QString::fromUtf8(c.typeName);
        slot.length = c.length;
        slot.name = QString::fromUtf8(c.name);
        slot.dbLength = c.dbLength;
        slot.fieldType = fieldTypeFromName(slot.typeName);
        Q_ASSERT_X(slot.fieldType != FieldType::None, "TableDef", "unknown column type name");
        m_slots.push_back(slot);
        m_cleared.push_back(slot.emptyValue());
        // The first column of a name wins, as a search from column 1 finds it.
        if (!m_positions.contains(slot.name))
            m_positions.insert(slot.name, qint32(m_slots.size()));
        m_hasNumericName = m_hasNumericName || IsNumeric(slot.name);
    }
    for (const auto& indexed : indexes) {
        Index index;
        for (const char* column : indexed) {
            index.columns << QString::fromUtf8(column);
            Q_ASSERT_X(m_positions.contains(index.columns.last()), "TableDef", "an index over an unknown column");
        }
        index.name = QStringLiteral("IX_%1_%2").arg(m_name, index.columns.join(QLatin1Char('_')));
        m_indexes.append(index);
    }
}

qint32 TableDef::position(const QString& name) const {
    // Column names are mostly given as literals, whose characters lie in the program's own
    // read-only data for its whole run: the same place and length is the same name, so its
    // position is remembered by where it lies and the name is not hashed again. A name made at
    // run time (held in memory that is freed and reused) is always looked up.
    const bool literal = !name.data_ptr().isMutable() && !name.isEmpty();
    if (!literal)
        return m_positions.value(name, columnCount() + 1);
    LiteralName& remembered = m_literalNames[(quintptr(name.constData()) >> 1) % m_literalNames.size()];
    if (remembered.chars != name.constData() || remembered.size != name.size())
        remembered = {name.constData(), name.size(), m_positions.value(name, columnCount() + 1)};
    return remembered.position;
}

FieldDef TableDef::fieldDef(qint32 lnIndex) const {
    const ColumnSlot& c = column(lnIndex);
    FieldDef f;
    f.name = c.name;
    f.type = c.fieldType;
    f.size = c.fieldType == FieldType::Text ? c.dbLength : 0;
    f.allowZeroLength = true;
    switch (c.fieldType) {
    case FieldType::Integer:
    case FieldType::Long:
    case FieldType::Currency:
    case FieldType::Single:
    case FieldType::Double: f.defaultValue = 0; break;
    default: break;
    }
    return f;
}

QList<FieldDef> TableDef::fieldDefs() const {
    QList<FieldDef> fields;
    fields.reserve(columnCount());
    for (qint32 i = 1; i <= columnCount(); ++i)
        fields.append(fieldDef(i));
    return fields;
}

void TableDef::createTable(Database& obDB) const {
    obDB.createTable(m_name, fieldDefs());
    for (const Index& index : m_indexes)
        obDB.createIndex(m_name, index.name, index.columns);
}

}  // namespace pel
