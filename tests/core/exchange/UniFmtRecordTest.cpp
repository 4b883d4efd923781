/*
 * Exercises a record held in memory: how a layout becomes columns, how a key finds one of them,
 * and how values go in and out, either directly or through a database row. The fixtures build
 * their layout in SetUp, so the tests there start with columns in place; without a layout a stored
 * value is simply dropped. Both record classes share a base, through which the tests without a
 * fixture compare them before any layout exists.
 */
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"

#include "ExchangeTestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::TestLayout;

namespace {

// Five columns; 4 repeats the field name of 3 and the long name of 2, 5 has a half-width long name.
class UniFmtRecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Columns are numbered from 1 in the order of these calls, while rows counts from 0, so
        // rows[3] below is column 4.
        layout.code(2, QStringLiteral("[市区町村コード][県コード]"))
            .number("Long", 0, 0, QStringLiteral("[取引価格][総額]"))
            .text(10, QStringLiteral("[座標][位置座標][Ｘ]"))
            .text(10, QStringLiteral("[取引価格][総額]"));
        rows.assign(layout.rows().begin(), layout.rows().end());
        rows[3].FieldName = "COLDATA03";
        rows[3].LongName = "[取引価格][総額]";
        // Column 5 starts as a copy of column 3 and would share both of its names if the next two
        // lines did not replace them.
        rows.push_back(rows[2]);
        rows[4].FieldName = "COLDATA05";
        rows[4].LongName = "[ﾃﾞｰﾀ]";
        obj.BuildLayout(rows);
        // Each value is ten times its column number, so a value read back tells which column the
        // key found: 30 means column 3.
        for (qint32 k = 1; k <= obj.DataCnt(); ++k)
            obj.setCOLDATA(k, k * 10);
    }
    TestLayout layout;
    std::vector<ColDefRow> rows;
    clsUniFmt obj;
};

TEST_F(UniFmtRecordTest, KeysFindColumnsByNumberFieldNameOrWidenedLongName) {
    struct Case {
        QVariant key;
        QVariant found;  // the value of the column found, "" for none
    };
    const QString none;
    // A number, or a text that reads as one, is taken as a column number; outside 1 to 5 it finds
    // nothing, even when it is too large for 32 bits. A text that starts with a half-width "[" is
    // compared with the long names, both sides widened first, so either spelling of column 5 finds
    // it. Other text must equal a field name exactly, case included.
    const Case cases[] = {
        {1, 10},
        {qint64(5), 50},
        {2.4, 20},  // converted as CLng does
        {QStringLiteral("3"), 30},
        {QStringLiteral(" 2 "), 20},
        {0, none},
        {-1, none},
        {6, none},  // DataCnt + 1
        {QStringLiteral("9999999999"), none},
        {1e12, none},
        {QVariant(), none},
        {Null(), none},
        {QStringLiteral("COLDATA01"), 10},
        {QStringLiteral("coldata01"), none},
        {QStringLiteral("COLDATA03"), 30},   // the lower of two columns of that field name
        {QStringLiteral("県コード"), none},  // short names are no keys
        {QStringLiteral("[市区町村コード][県コード]"), 10},
        {QStringLiteral("[市区町村コード][県ｺｰﾄﾞ]"), 10},
        {QStringLiteral("[市区町村ｺｰﾄﾞ][県ｺｰﾄﾞ]"), 10},
        {QStringLiteral("［市区町村コード］［県コード］"), none},  // a full-width "［" makes a field name
        {QStringLiteral("[座標][位置座標][X]"), 30},
        {QStringLiteral("[取引価格][総額]"), 20},  // the lower of two columns of that long name
        {QStringLiteral("[データ]"), 50},
        {QStringLiteral("[ﾃﾞｰﾀ]"), 50},
        {QStringLiteral("[デ-タ]"), none},
        {QStringLiteral("[取引価格]"), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key.toString().toStdString());
        EXPECT_EQ(obj.COLDATA(c.key), c.found);
    }
}

// The three keys miss differently: below the range, just above it, and by an unknown name. The
// getters answer with fixed values instead of failing, and the type's is the text "0", not an
// empty one.
TEST_F(UniFmtRecordTest, AKeyThatFindsNothingReadsNotFoundValuesAndWritesNothing) {
    for (const QVariant& key : {QVariant(0), QVariant(6), QVariant(QStringLiteral("COLDATA99"))}) {
        EXPECT_EQ(obj.FieldType(key), QStringLiteral("0"));
        EXPECT_EQ(obj.Length(key), 0);
        EXPECT_EQ(obj.SmallNum(key), 0);
        EXPECT_EQ(obj.NaviNo(key), 0);
        EXPECT_EQ(obj.LongName(key), QString());
        EXPECT_EQ(obj.FieldName(key), QString());
        EXPECT_EQ(obj.ColName(key), QString());
        EXPECT_EQ(obj.MaxValue(key), QString());
        EXPECT_EQ(obj.MinValue(key), QString());
        obj.setCOLDATA(key, 5);
    }
    // Unchanged values in all five columns show that the failed writes did not land in a
    // neighbour.
    for (qint32 k = 1; k <= obj.DataCnt(); ++k)
        EXPECT_EQ(obj.COLDATA(k), k * 10);

    // Keys that do find a column, for contrast. Columns 2 and 4 share this long name, and "Long"
    // is the type of column 2.
    EXPECT_EQ(obj.FieldType(QStringLiteral("[取引価格][総額]")), QStringLiteral("Long"));
    EXPECT_EQ(obj.Length(1), 2);
    EXPECT_EQ(obj.ColName(3), QStringLiteral("列3"));
}

TEST_F(UniFmtRecordTest, StoredValuesKeepTheirTypeUntilCleared) {
    // Column 2 is a number column, yet the setter takes this text unconverted and unchecked.
    obj.setCOLDATA(2, QStringLiteral("12x"));
    EXPECT_EQ(obj.COLDATA(2), QVariant(QStringLiteral("12x")));

    EXPECT_TRUE(obj.ClearData());
    for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
        SCOPED_TRACE(k);
        const QVariant cleared = obj.COLDATA(k);
        if (k == 2) {
            EXPECT_EQ(cleared.typeId(), QMetaType::Double);
            EXPECT_EQ(cleared.toDouble(), 0);
        } else {
            EXPECT_EQ(cleared, QVariant(QString()));
        }
        EXPECT_FALSE(obj.columnDef(k).Dirty);
    }
}

TEST(UniFmtRecord, BeforeALayoutNothingIsFoundAndClearingSucceeds) {
    clsUniFmt first;
    clsUniFmt2011 second;
    for (UniFmtBase* obj : std::initializer_list<UniFmtBase*>{&first, &second}) {
        EXPECT_EQ(obj->DataCnt(), 0);
        EXPECT_EQ(obj->COLDATA(1), QVariant(QString()));
        // There is no column 1 yet, so the value is dropped, as the next read shows.
        obj->setCOLDATA(1, 5);
        EXPECT_EQ(obj->COLDATA(1), QVariant(QString()));
        EXPECT_TRUE(obj->ClearData());
        EXPECT_EQ(obj->StartColNo(), 0);
        EXPECT_EQ(obj->TextFileNo(), 0);
        EXPECT_EQ(obj->TextFileName(), QString());
        EXPECT_EQ(obj->FormatVer(), QString());
        EXPECT_FALSE(obj->OldFormat());
    }
    EXPECT_EQ(first.FORMAT_VER_H11(), QStringLiteral("H11"));
    EXPECT_EQ(first.FORMAT_VER_H16(), QStringLiteral("H16"));
    EXPECT_EQ(first.FORMAT_VER_H18(), QStringLiteral("H18"));
    EXPECT_EQ(second.FORMAT_VER_H18(), QStringLiteral("H18"));
    EXPECT_EQ(second.FORMAT_VER_H22(), QStringLiteral("H22"));
    EXPECT_EQ(second.FORMAT_VER_H23KO(), QStringLiteral("H23KO"));
}

TEST(UniFmtRecord, BuildingALayoutReplacesTheColumnsAndEmptiesTheValues) {
    TestLayout three;
    three.texts(3);
    TestLayout two;
    two.texts(2);
    clsUniFmt obj;
    obj.BuildLayout(three.rows());
    obj.setCOLDATA(1, QStringLiteral("x"));
    // The same layout again still discards the "x" stored above.
    obj.BuildLayout(three.rows());
    EXPECT_EQ(obj.DataCnt(), 3);
    // A freshly built column holds Empty, whereas a column that does not exist, like 3 below,
    // reads as an empty text.
    EXPECT_TRUE(IsEmpty(obj.COLDATA(1)));
    obj.BuildLayout(two.rows());
    EXPECT_EQ(obj.DataCnt(), 2);
    EXPECT_EQ(obj.COLDATA(3), QVariant(QString()));
}

// A table whose fields are named like the columns, holding some of them.
class UniFmtRecordsetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // COLDATA03 gets no field in the table and F_CODE matches no column, so both kinds of
        // mismatch are covered.
        layout.text(10).number("Long").text(10).number("Currency", 1, 2);
        obj.BuildLayout(layout.rows());
        db = Database::create(dir.filePath(QStringLiteral("Case.MDB")));
        db->createTable(QStringLiteral("T_CASE"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                   FieldDef::make(QStringLiteral("COLDATA01"), FieldType::Text, 10),
                                                   FieldDef::make(QStringLiteral("COLDATA02"), FieldType::Long),
                                                   FieldDef::make(QStringLiteral("COLDATA04"), FieldType::Double)});
    }
    // Declared before db and so destroyed after it: the database is released before its folder is
    // removed.
    QTemporaryDir dir;
    TestLayout layout;
    clsUniFmt obj;
    DatabasePtr db;
};

TEST_F(UniFmtRecordsetTest, RsToObjFillsTheFieldsTheRowHasAndReadsNullsAsEmptyValues) {
    db->execute(
        QStringLiteral("INSERT INTO T_CASE (F_CODE, COLDATA01, COLDATA02, COLDATA04) VALUES (1, NULL, NULL, -1.25)"));
    obj.setCOLDATA(3, QStringLiteral("kept"));
    RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_CASE"));
    EXPECT_TRUE(obj.RsToObj(*rs));
    EXPECT_EQ(obj.COLDATA(1), QVariant(QString()));
    EXPECT_EQ(obj.COLDATA(2).toDouble(), 0);
    EXPECT_FALSE(IsNull(obj.COLDATA(2)));
    // A column without a field keeps its old value, so an object reused for several rows carries
    // it from one to the next.
    EXPECT_EQ(obj.COLDATA(3), QVariant(QStringLiteral("kept")));
    EXPECT_EQ(obj.COLDATA(4).toDouble(), -1.25);
}

TEST_F(UniFmtRecordsetTest, ObjToRsWritesWhatTheFieldsTakeAndSkipsTheRest) {
    obj.setCOLDATA(1, QStringLiteral("東京"));
    obj.setCOLDATA(2, QStringLiteral("not a number"));  // refused by the field, skipped
    obj.setCOLDATA(3, QStringLiteral("no field"));
    obj.setCOLDATA(4, QString());  // an empty number goes as 0
    RecordsetPtr rs = db->openDynaset(QStringLiteral("SELECT * FROM T_CASE"));
    // The caller starts the new row and saves it; ObjToRs only fills fields in between, and a
    // refused field does not make it return false.
    rs->addNew();
    rs->setValue(QStringLiteral("F_CODE"), 7);
    EXPECT_TRUE(obj.ObjToRs(*rs));
    rs->update();

    // Read through a new recordset, so the values come from the saved row and not from the one
    // just edited.
    RecordsetPtr back = db->openSnapshot(QStringLiteral("SELECT * FROM T_CASE"));
    ASSERT_FALSE(back->eof());
    EXPECT_EQ(back->value(QStringLiteral("COLDATA01")).toString(), QStringLiteral("東京"));
    EXPECT_EQ(back->value(QStringLiteral("COLDATA02")).toInt(), 0);
    EXPECT_EQ(back->value(QStringLiteral("COLDATA04")).toDouble(), 0);
}

}  // namespace
