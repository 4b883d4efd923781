#pragma once

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <initializer_list>

namespace pel::test {

// A new database file of the program's own (T_VER stamped with its name) holding the given
// tables, each created from its record class's definition (T_VER among them: created empty):
//     DatabasePtr db = makeRecordDatabase(app.path("Mst.MDB"), {&ClsTKen::definition()});
DatabasePtr makeRecordDatabase(const QString& path, std::initializer_list<const TableDef*> tables);

// Gives every column of the record a value of its type that differs by column and by seed and
// fits its field (texts within the database length, a long one in a "Memo"); F_CODE gets seed.
void fillSample(TableRecord& record, int seed);

// Every column of actual holds what expected holds (as the database gives values back).
void expectSameValues(const TableRecord& expected, const TableRecord& actual);

// Adds the record's values as a new row through a table recordset and ObjToRs, as the users of a
// table without InsertRec do.
void addRow(Database& db, TableRecord& record);

// The table of a fresh database, created from the record's definition, has every column with its
// field type and text size, the index "PrimaryKey" and the definition's secondary indexes over
// their columns.
void expectTableAsDefined(Database& db, const TableDef& def);

// SynchroTable on a table that lacks the definition's last column and has one text column of
// another size than the definition's: the missing column is added by the field definition rule,
// the existing one keeps its size. Uses a fresh database at path.
void expectSynchroTableAddsOnlyWhatIsMissing(TableRecord& record, const QString& path);

// A row round-trips through the table in a fresh database: written (InsertRec when the class has
// one, else addRow), read back (ReadPrimary when the class has one, else RsToObj on a snapshot),
// changed (UpdateRec, else Edit and ObjToRs), and read back again.
template <class Record>
void expectRowRoundTrips(const QString& path) {
    DatabasePtr db = makeRecordDatabase(path, {&Record::definition()});
    Record written;
    written.setDirtyEvent(false);  // a worksheet keeps the sample values: nothing recomputed
    fillSample(written, 7);
    if constexpr (requires(Record r, Database& d) { r.InsertRec(d); }) {
        ASSERT_TRUE(written.InsertRec(*db));
    } else {
        addRow(*db, written);
    }
    auto readBack = [&](Record& into) {
        into.setCOLDATA(QStringLiteral("F_CODE"), written.COLDATA(QStringLiteral("F_CODE")));
        if constexpr (requires(Record r, Database& d) { r.ReadPrimary(d); }) {
            ASSERT_TRUE(into.ReadPrimary(*db));
        } else {
            RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(into.TableName()),
                                               {written.COLDATA(QStringLiteral("F_CODE"))});
            ASSERT_FALSE(rs->eof());
            into.RsToObj(*rs);
        }
    };
    Record first;
    readBack(first);
    expectSameValues(written, first);

    const QVariant key = written.COLDATA(QStringLiteral("F_CODE"));
    fillSample(written, 8);
    written.setCOLDATA(QStringLiteral("F_CODE"), key);
    if constexpr (requires(Record r, Database& d) { r.UpdateRec(d); }) {
        ASSERT_TRUE(written.UpdateRec(*db));
    } else {
        RecordsetPtr rs = db->openDynaset(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = ?").arg(written.TableName()),
                                          {key});
        ASSERT_FALSE(rs->eof());
        rs->edit();
        written.ObjToRs(*rs);
        rs->update();
    }
    Record second;
    readBack(second);
    expectSameValues(written, second);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(written.TableName())).toInt(), 1);
}

// ReadOtherKey of the record class matches on exactly the given key columns: a row written with
// sample values (an apostrophe in every text) is read whole by a record holding the same key
// values whatever it holds elsewhere, and is not found once any one key column differs; a miss
// leaves the record as it was. Uses a fresh database at path.
template <class Record>
void expectReadOtherKeyOn(const QString& path, const QStringList& keyColumns) {
    DatabasePtr db = makeRecordDatabase(path, {&Record::definition()});
    // The rows hold the values written: a worksheet recomputes nothing here.
    Record row;
    row.setDirtyEvent(false);
    for (const QString& key : keyColumns)
        ASSERT_TRUE(row.CheckIndex(key)) << key.toStdString();
    fillSample(row, 3);
    if constexpr (requires(Record r, Database& d) { r.InsertRec(d); }) {
        ASSERT_TRUE(row.InsertRec(*db));
    } else {
        addRow(*db, row);
    }
    for (qint32 i = 2; i <= row.ItemCount(); ++i) {
        const QString column = row.ColName(i);
        SCOPED_TRACE(column.toStdString());
        Record probe;
        probe.setDirtyEvent(false);
        probe.CopyData(row);
        probe.setCOLDATA(QStringLiteral("F_CODE"), 0);
        const QVariant value = row.COLDATA(i);
        const QVariant other = value.typeId() == QMetaType::QString ? QVariant(value.toString() + QLatin1Char('x'))
                                                                    : QVariant(CDbl(value) + 1);
        probe.setCOLDATA(i, other);
        const bool isKey = keyColumns.contains(column);
        EXPECT_EQ(probe.ReadOtherKey(*db), !isKey);
        if (isKey) {
            EXPECT_EQ(probe.COLDATA(i), other) << "a miss leaves the record as it was";
            EXPECT_EQ(probe.COLDATA(QStringLiteral("F_CODE")), QVariant(0));
        } else {
            expectSameValues(row, probe);
        }
    }
}

}  // namespace pel::test
