/*
 * Makes test databases from record definitions, fills records with values worked out from a seed,
 * and checks records and tables against what is expected. The parts form a round trip: a database
 * is created, a record is filled and stored, and the record read back is compared column by column
 * with the one written. Record columns count from 1, while field lists taken from the database
 * count from 0. A failed ASSERT leaves the helper it stands in, not the test that called it.
 */
#include "support/RecordFixtures.h"

#include "support/DbFixtures.h"

#include "core/platform/vb/VbValue.h"

#include <QDateTime>

namespace pel::test {

// The list is searched for T_VER before anything is created, because an owned database already has
// that table and creating it again would clash. With T_VER in the list, the file starts empty and
// all tables come from the definitions.
DatabasePtr makeRecordDatabase(const QString& path, std::initializer_list<const TableDef*> tables) {
    for (const TableDef* def : tables) {
        if (def->name() == QLatin1String("T_VER")) {
            DatabasePtr db = Database::create(path);
            for (const TableDef* each : tables)
                each->createTable(*db);
            return db;
        }
    }
    DatabasePtr db = makeOwnedDatabase(path);
    for (const TableDef* def : tables)
        def->createTable(*db);
    return db;
}

void fillSample(TableRecord& record, int seed) {
    // A sample holds its own values, not those a worksheet would derive from them.
    const bool dirtyEvent = record.DirtyEvent();
    record.setDirtyEvent(false);
    for (qint32 i = 1; i <= record.ItemCount(); ++i) {
        QVariant v;
        switch (fieldTypeFromName(record.ColType(i))) {
        case FieldType::Boolean: v = (seed + i) % 2 == 0; break;
        // The remainder keeps the value within a byte: seed 7, column 3 gives 52.
        case FieldType::Byte: v = (seed * 7 + i) % 256; break;
        case FieldType::Integer: v = seed * 100 + i; break;
        case FieldType::Long: v = seed * 100000 + i; break;
        // A quarter is exact both in binary and in four decimals, so the value compares equal
        // after a trip through the database.
        case FieldType::Currency: v = QVariant::fromValue(Currency::fromDouble(seed * 1000 + i + 0.25)); break;
        case FieldType::Single:
        case FieldType::Double: v = seed * 1000 + i + 0.25; break;
        // Month stays within 1 to 12 and day within 1 to 28, so the date exists in any month: seed
        // 7, column 3 gives 2020-08-04.
        case FieldType::Date: v = QDateTime(QDate(2020, 1 + seed % 12, 1 + i % 28), QTime(0, 0)); break;
        case FieldType::Text: {
            const QString text = QStringLiteral("%1 %2-%3 ｱｲｳ'").arg(record.ColName(i)).arg(seed).arg(i);
            v = text.left(record.FieldDBLength(i));
            break;
        }
        // Seed 7, column 3 gives 7 characters, repeated to 280.
        case FieldType::Memo: v = QStringLiteral("文章%1-%2\r\n").arg(seed).arg(i).repeated(40); break;
        case FieldType::None: break;
        }
        record.setCOLDATA(i, v);
    }
    // Comes after the loop, which has given F_CODE a value by its type like the other columns.
    record.setCOLDATA(QStringLiteral("F_CODE"), seed);
    record.setDirtyEvent(dirtyEvent);
}

void expectSameValues(const TableRecord& expected, const TableRecord& actual) {
    // Stops here on differing counts, so that the loop asks neither record for a column it lacks.
    ASSERT_EQ(expected.ItemCount(), actual.ItemCount());
    for (qint32 i = 1; i <= expected.ItemCount(); ++i)
        EXPECT_EQ(actual.COLDATA(i), expected.COLDATA(i))
            << expected.ColName(i).toStdString() << ": " << actual.COLDATA(i).toString().toStdString() << " for "
            << expected.COLDATA(i).toString().toStdString();
}

void addRow(Database& db, TableRecord& record) {
    RecordsetPtr rs = db.openTable(record.TableName());
    rs->addNew();
    record.ObjToRs(*rs);
    rs->update();
}

void expectTableAsDefined(Database& db, const TableDef& def) {
    const QList<FieldDef> fields = db.fields(def.name());
    ASSERT_EQ(fields.size(), def.columnCount());
    for (qint32 i = 1; i <= def.columnCount(); ++i) {
        const ColumnSlot& column = def.column(i);
        const FieldDef& field = fields.at(i - 1);
        SCOPED_TRACE(column.name.toStdString());
        EXPECT_EQ(field.name, column.name);
        EXPECT_EQ(field.type, column.fieldType);
        if (column.fieldType == FieldType::Text) {
            EXPECT_EQ(field.size, column.dbLength);
        }
    }
    // The names are compared as an ordered list: the primary key first, then the secondary indexes
    // as the definition lists them.
    QStringList indexes{QStringLiteral("PrimaryKey")};
    for (const TableDef::Index& index : def.indexes()) {
        indexes << index.name;
        QStringList columns;
        // seqno is a column's rank within the index, so the order of the index's columns is
        // checked too.
        RecordsetPtr rs =
            db.openSnapshot(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"), {index.name});
        for (; !rs->eof(); rs->moveNext())
            columns << rs->value(0).toString();
        EXPECT_EQ(columns, index.columns) << index.name.toStdString();
    }
    EXPECT_EQ(db.indexNames(def.name()), indexes);
}

void expectSynchroTableAddsOnlyWhatIsMissing(TableRecord& record, const QString& path) {
    const TableDef& def = record.tableDef();
    QList<FieldDef> older = def.fieldDefs();
    // An older table: its first text column narrower than now, its last other column missing.
    qsizetype resized = -1;
    for (qsizetype i = 0; i < older.size() && resized < 0; ++i) {
        if (older[i].type == FieldType::Text)
            resized = i;
    }
    // With columns F_CODE, a Long and a Text, the Text (2) is resized, so the search steps back
    // from 2 and drops the Long (1).
    qsizetype dropped = older.size() - 1;
    while (dropped > 0 && dropped == resized)
        --dropped;
    ASSERT_GT(dropped, 0) << "a table of F_CODE alone";
    const FieldDef missing = older.takeAt(dropped);
    // Taking out an earlier column moves the resized one down a place: 2 becomes 1 in the example
    // above.
    if (resized > dropped)
        --resized;
    if (resized >= 0)
        older[resized].size = 50;
    DatabasePtr db = Database::create(path);
    db->createTable(def.name(), older);

    EXPECT_TRUE(record.SynchroTable(*db));
    const QList<FieldDef> now = db->fields(def.name());
    ASSERT_EQ(now.size(), def.columnCount());
    // The added column stands last even if it was taken from the middle, so the resized column
    // keeps its index in the older list.
    EXPECT_EQ(now.last().name, missing.name);
    EXPECT_EQ(now.last().type, missing.type);
    EXPECT_EQ(now.last().size, missing.size);
    if (resized >= 0) {
        EXPECT_EQ(now.at(resized).size, 50) << "an existing field keeps its size";
    }

    EXPECT_TRUE(record.SynchroTable(*db));
    EXPECT_EQ(db->fields(def.name()).size(), def.columnCount()) << "a second run adds nothing";
}

}  // namespace pel::test
