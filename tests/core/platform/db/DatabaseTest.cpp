#include "core/platform/vb/VbValue.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbConnection.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/FieldHolds.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/RowWrite.h"
#include "support/DbFixtures.h"
#include "support/SqliteFileLayer.h"
#include "support/TestFiles.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QRandomGenerator>
#include <QSaveFile>
#include <functional>
#include <limits>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

// Expects the statement to fail with the layer's error number.
#define EXPECT_DB_ERROR(statement, expectedNumber)                                              \
    do {                                                                                        \
        try {                                                                                   \
            statement;                                                                          \
            ADD_FAILURE() << "no error raised, expected " << (expectedNumber);                  \
        } catch (const VbError& caught) {                                                       \
            EXPECT_EQ(caught.number(), (expectedNumber)) << caught.description().toStdString(); \
        }                                                                                       \
    } while (0)

class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = dir.filePath(QStringLiteral("Hikaku.MDB"));
        db = Database::create(path);
        db->createTable(QStringLiteral("T_CASE"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                   FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 10),
                                                   FieldDef::make(QStringLiteral("F_GYO"), FieldType::Integer),
                                                   FieldDef::make(QStringLiteral("F_KBN"), FieldType::Byte),
                                                   FieldDef::make(QStringLiteral("F_PRICE"), FieldType::Double),
                                                   FieldDef::make(QStringLiteral("F_FLAG"), FieldType::Boolean),
                                                   FieldDef::make(QStringLiteral("F_NOTE"), FieldType::Memo)});
    }
    void insert(int code, const QString& name, int gyo = 0) {
        db->execute(QStringLiteral("INSERT INTO T_CASE (F_CODE, F_NAME, F_GYO) VALUES (?, ?, ?)"), {code, name, gyo});
    }
    QStringList names(const QString& sql, const QVariantList& params = {}) {
        QStringList out;
        RecordsetPtr rs = db->openSnapshot(sql, params);
        while (!rs->eof()) {
            out << rs->value(QStringLiteral("F_NAME")).toString();
            rs->moveNext();
        }
        return out;
    }

    QTemporaryDir dir;
    QString path;
    DatabasePtr db;
};

TEST_F(DatabaseTest, TablesAndFieldsReadBackAsDefined) {
    EXPECT_TRUE(db->tableExists(QStringLiteral("t_case")));
    EXPECT_FALSE(db->tableExists(QStringLiteral("T_NONE")));
    EXPECT_EQ(db->tableNames(), QStringList{QStringLiteral("T_CASE")});
    EXPECT_EQ(db->indexNames(QStringLiteral("T_CASE")), QStringList{QStringLiteral("PrimaryKey")});

    const QList<FieldDef> fields = db->fields(QStringLiteral("T_CASE"));
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[1].type, FieldType::Text);
    EXPECT_EQ(fields[1].size, 10);
    EXPECT_EQ(fields[2].type, FieldType::Integer);
    EXPECT_EQ(fields[3].type, FieldType::Byte);
    EXPECT_EQ(fields[4].type, FieldType::Double);
    EXPECT_EQ(fields[5].type, FieldType::Boolean);
    EXPECT_EQ(fields[6].type, FieldType::Memo);
    EXPECT_EQ(fields[2].defaultValue, QVariant(0));

    EXPECT_DB_ERROR(
        db->createTable(QStringLiteral("T_CASE"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)}),
        dberr::TableExists);
    db->addField(QStringLiteral("T_CASE"), FieldDef::make(QStringLiteral("F_NEW"), FieldType::Long));
    EXPECT_EQ(db->fields(QStringLiteral("T_CASE")).size(), 8);
    EXPECT_DB_ERROR(db->addField(QStringLiteral("T_CASE"), FieldDef::make(QStringLiteral("f_new"), FieldType::Long)),
                    dberr::DuplicateField);
    // A field added later starts at 0 in the rows already there.
    insert(1, QStringLiteral("a"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_NEW FROM T_CASE")), QVariant(0));
}

TEST_F(DatabaseTest, SecondaryIndexesAreListedAfterTheKeyAndAllowEqualValues) {
    db->createIndex(QStringLiteral("t_case"), QStringLiteral("IX_T_CASE_F_NAME_F_GYO"),
                    {QStringLiteral("f_name"), QStringLiteral("F_GYO")});
    EXPECT_EQ(db->indexNames(QStringLiteral("T_CASE")),
              (QStringList{QStringLiteral("PrimaryKey"), QStringLiteral("IX_T_CASE_F_NAME_F_GYO")}));
    insert(1, QStringLiteral("Abc"), 2);
    insert(2, QStringLiteral("abc"), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_CASE WHERE F_NAME = ? AND F_GYO = ?"),
                         {QStringLiteral("ABC"), 2}),
              QVariant(2))
        << "texts still compare without case through the index";
    // SQLite's own index for a UNIQUE constraint is no index of ours.
    db->execute(QStringLiteral("CREATE TABLE T_UNIQUE (F_NAME TEXT UNIQUE)"));
    EXPECT_TRUE(db->indexNames(QStringLiteral("T_UNIQUE")).isEmpty());

    EXPECT_DB_ERROR(db->createIndex(QStringLiteral("T_CASE"), QStringLiteral("IX_OTHER"), {QStringLiteral("F_NONE")}),
                    dberr::ItemNotFound);
    EXPECT_DB_ERROR(db->createIndex(QStringLiteral("T_NONE"), QStringLiteral("IX_OTHER"), {QStringLiteral("F_NAME")}),
                    dberr::NoSuchTable);
    EXPECT_ANY_THROW(db->createIndex(QStringLiteral("T_CASE"), QStringLiteral("IX_T_CASE_F_NAME_F_GYO"),
                                     {QStringLiteral("F_GYO")}));
    EXPECT_EQ(db->indexNames(QStringLiteral("T_CASE")).size(), 2);
}

TEST_F(DatabaseTest, OnlyAKeyOfF_CodeAloneMakesOneCodeOneRow) {
    EXPECT_TRUE(db->keyedOnCodeAlone(QStringLiteral("t_case")));
    db->execute(QStringLiteral("CREATE TABLE T_PLAIN (F_CODE INTEGER, F_NAME TEXT)"));
    db->execute(QStringLiteral("CREATE TABLE T_PAIR (F_CODE INTEGER, F_ROW INTEGER, PRIMARY KEY (F_CODE, F_ROW))"));
    db->execute(QStringLiteral("CREATE TABLE T_OTHER (F_CODE INTEGER, F_ID INTEGER PRIMARY KEY)"));
    db->execute(QStringLiteral("CREATE TABLE T_LONG (F_CODE LONG PRIMARY KEY, F_NAME TEXT)"));
    EXPECT_FALSE(db->keyedOnCodeAlone(QStringLiteral("T_PLAIN")));
    EXPECT_FALSE(db->keyedOnCodeAlone(QStringLiteral("T_PAIR")));
    EXPECT_FALSE(db->keyedOnCodeAlone(QStringLiteral("T_OTHER")));
    EXPECT_TRUE(db->keyedOnCodeAlone(QStringLiteral("T_LONG")));
    // The key of (F_CODE, F_ROW) lets one F_CODE stand on two rows.
    db->execute(QStringLiteral("INSERT INTO T_PAIR VALUES (1, 1), (1, 2)"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_PAIR WHERE F_CODE = 1")), QVariant(2));
    EXPECT_DB_ERROR(db->keyedOnCodeAlone(QStringLiteral("T_NONE")), dberr::NoSuchTable);
}

TEST_F(DatabaseTest, RefusesWhatTheFieldCannotHoldWhateverTheStatement) {
    struct Case {
        const char* field;
        QVariant value;
        long error;
    };
    const Case cases[] = {
        {"F_NAME", QStringLiteral("12345678901"), dberr::FieldTooSmall},
        {"F_GYO", QStringLiteral("abc"), dberr::ConversionError},
        {"F_GYO", 32768, dberr::NumericOverflow},
        {"F_GYO", -32769, dberr::NumericOverflow},
        {"F_KBN", 256, dberr::NumericOverflow},
        {"F_KBN", -1, dberr::NumericOverflow},
        {"F_PRICE", QStringLiteral("12円"), dberr::ConversionError},
        {"F_CODE", 2147483648LL, dberr::NumericOverflow},
        {"F_FLAG", QStringLiteral("yes"), dberr::ConversionError},
    };
    insert(1, QStringLiteral("a"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        RecordsetPtr rs = db->openTable(QStringLiteral("T_CASE"));
        rs->edit();
        EXPECT_DB_ERROR(rs->setValue(QString::fromLatin1(c.field), c.value), c.error);
        EXPECT_DB_ERROR(db->execute(QStringLiteral("UPDATE T_CASE SET %1 = ?").arg(QLatin1String(c.field)), {c.value}),
                        c.error);
    }
    // Nothing was changed by the refused statements.
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE")), QStringList{QStringLiteral("a")});
}

TEST_F(DatabaseTest, ConvertsAssignedValuesToTheFieldType) {
    RecordsetPtr rs = db->openTable(QStringLiteral("T_CASE"));
    rs->addNew();
    rs->setValue(QStringLiteral("f_code"), QStringLiteral("7"));
    rs->setValue(QStringLiteral("F_NAME"), 12.5);
    rs->setValue(QStringLiteral("F_GYO"), 2.5);  // halves to even
    rs->setValue(QStringLiteral("F_KBN"), 3.5);
    rs->setValue(QStringLiteral("F_PRICE"), QStringLiteral("1,234.5"));
    rs->setValue(QStringLiteral("F_FLAG"), -1);
    rs->update();

    RecordsetPtr back = db->openSnapshot(QStringLiteral("SELECT * FROM T_CASE WHERE F_CODE = ?"), {7});
    ASSERT_FALSE(back->eof());
    EXPECT_EQ(back->value(QStringLiteral("F_NAME")), QVariant(QStringLiteral("12.5")));
    EXPECT_EQ(back->value(QStringLiteral("F_GYO")), QVariant(2));
    EXPECT_EQ(back->value(QStringLiteral("F_KBN")), QVariant(4));
    EXPECT_EQ(back->value(QStringLiteral("F_PRICE")), QVariant(1234.5));
    EXPECT_EQ(back->value(QStringLiteral("F_FLAG")), QVariant(true));
    // A Memo never set reads as Null; the layer does not invent values.
    EXPECT_TRUE(IsNull(back->value(QStringLiteral("F_NOTE"))));
    EXPECT_DB_ERROR(back->value(QStringLiteral("F_MISSING")), dberr::ItemNotFound);
}

// What a field holds as it stands, as an import asks before it writes a row: a value the field
// refuses, or one its conversion would change (a fraction rounded into a whole number, decimals
// cut from a Currency), does not hold. Null is left to the records' Null rule.
TEST(FieldHoldsAsIs, TellsTheValuesAFieldStoresUnchanged) {
    const auto field = [](FieldType type, int size = 0) { return FieldDef::make(QStringLiteral("F"), type, size); };
    const QString huge(10 * 1024 * 1024, QLatin1Char('x'));
    struct Case {
        const char* what;
        FieldDef field;
        QVariant value;
        bool holds;
    };
    const Case cases[] = {
        {"a whole number in a Long", field(FieldType::Long), 7, true},
        {"a whole number's text in a Long", field(FieldType::Long), QStringLiteral("7"), true},
        {"the largest Long", field(FieldType::Long), qint64(2147483647), true},
        {"2^31 in a Long", field(FieldType::Long), qint64(2147483648LL), false},
        {"1e308 in a Long", field(FieldType::Long), 1e308, false},
        {"a fraction in a Long", field(FieldType::Long), 2.5, false},
        {"a fraction's text in a Long", field(FieldType::Long), QStringLiteral("20400101.5"), false},
        {"a text in a Long", field(FieldType::Long), QStringLiteral("平成元年"), false},
        {"an empty text in a Long", field(FieldType::Long), QString(), false},
        {"Null in a Long", field(FieldType::Long), Null(), true},
        {"32768 in an Integer", field(FieldType::Integer), 32768, false},
        {"256 in a Byte", field(FieldType::Byte), 256, false},
        {"1e308 in a Double", field(FieldType::Double), 1e308, true},
        {"infinity in a Double", field(FieldType::Double), std::numeric_limits<double>::infinity(), false},
        {"a text in a Double", field(FieldType::Double), QStringLiteral("高い"), false},
        {"four decimals in a Currency", field(FieldType::Currency), 1.2345, true},
        {"five decimals in a Currency", field(FieldType::Currency), 1.23456, false},
        {"1e308 in a Currency", field(FieldType::Currency), 1e308, false},
        {"a text that fits its field", field(FieldType::Text, 5), QStringLiteral("abcde"), true},
        {"a text longer than its field", field(FieldType::Text, 5), QStringLiteral("abcdef"), false},
        {"a number in a text field", field(FieldType::Text, 5), 12.5, true},
        {"10 MB in a Memo", field(FieldType::Memo), huge, true},
        {"10 MB in a text field", field(FieldType::Text, 255), huge, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fieldHoldsAsIs(c.field, c.value), c.holds) << c.what;
}

TEST_F(DatabaseTest, TextsAreBoundNeverPastedAndCompareWithoutCase) {
    insert(1, QStringLiteral("O'Brien"));
    insert(2, QStringLiteral("abc"));
    insert(3, QStringLiteral("ABD"));
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE WHERE F_NAME = ?"), {QStringLiteral("o'brien")}),
              QStringList{QStringLiteral("O'Brien")});
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE WHERE F_NAME = ?"), {QStringLiteral("x' OR '1'='1")}),
              QStringList());
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE ORDER BY F_NAME")),
              (QStringList{QStringLiteral("abc"), QStringLiteral("ABD"), QStringLiteral("O'Brien")}));
    EXPECT_DB_ERROR(db->execute(QStringLiteral("DELETE FROM T_CASE; DROP TABLE T_CASE")), dberr::SyntaxError);
    EXPECT_DB_ERROR(db->execute(QStringLiteral("DELETE FROM T_CASE WHERE F_CODE = ?")), dberr::SyntaxError);
}

TEST_F(DatabaseTest, TransactionsRollBackWholeAndByLevel) {
    insert(1, QStringLiteral("kept"));
    {
        Transaction t(*db);
        insert(2, QStringLiteral("inner"));
        // Left without commit: the guard rolls back.
    }
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE")), QStringList{QStringLiteral("kept")});

    db->beginTrans();
    insert(2, QStringLiteral("outer"));
    db->beginTrans();
    insert(3, QStringLiteral("nested"));
    db->rollback();
    EXPECT_EQ(db->transactionLevel(), 1);
    db->commitTrans();
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE ORDER BY F_CODE")),
              (QStringList{QStringLiteral("kept"), QStringLiteral("outer")}));
    EXPECT_DB_ERROR(db->commitTrans(), dberr::NoTransaction);

    // A failing statement inside a transaction leaves every row as it was.
    try {
        Transaction t(*db);
        db->execute(QStringLiteral("DELETE FROM T_CASE WHERE F_CODE = 1"));
        insert(2, QStringLiteral("dup"));  // duplicate key
        t.commit();
        ADD_FAILURE() << "the duplicate key was accepted";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::DuplicateKey);
    }
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE ORDER BY F_CODE")),
              (QStringList{QStringLiteral("kept"), QStringLiteral("outer")}));
}

TEST_F(DatabaseTest, TableRecordsetMovesSeeksEditsAndDeletes) {
    RecordsetPtr empty = db->openTable(QStringLiteral("T_CASE"));
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_DB_ERROR(empty->moveFirst(), dberr::NoCurrentRecord);
    EXPECT_DB_ERROR(empty->value(QStringLiteral("F_NAME")), dberr::NoCurrentRecord);

    insert(5, QStringLiteral("five"));
    insert(2, QStringLiteral("two"));
    insert(9, QStringLiteral("nine"));
    RecordsetPtr rs = db->openTable(QStringLiteral("T_CASE"));
    EXPECT_EQ(rs->recordCount(), 3);
    QStringList order;
    for (; !rs->eof(); rs->moveNext())
        order << rs->value(QStringLiteral("F_NAME")).toString();
    EXPECT_EQ(order, (QStringList{QStringLiteral("two"), QStringLiteral("five"), QStringLiteral("nine")}));
    EXPECT_DB_ERROR(rs->moveNext(), dberr::NoCurrentRecord);
    rs->movePrevious();
    EXPECT_EQ(rs->value(QStringLiteral("F_CODE")), QVariant(9));

    EXPECT_DB_ERROR(rs->seek(QStringLiteral("="), 5), dberr::NoCurrentIndex);
    rs->setIndex(QStringLiteral("PrimaryKey"));
    EXPECT_TRUE(rs->seek(QStringLiteral("="), 5));
    EXPECT_EQ(rs->value(QStringLiteral("F_NAME")), QVariant(QStringLiteral("five")));
    EXPECT_FALSE(rs->seek(QStringLiteral("="), 6));
    EXPECT_TRUE(rs->noMatch());
    EXPECT_DB_ERROR(rs->value(QStringLiteral("F_NAME")), dberr::NoCurrentRecord);
    EXPECT_TRUE(rs->seek(QStringLiteral(">="), 6));
    EXPECT_EQ(rs->value(QStringLiteral("F_CODE")), QVariant(9));

    rs->edit();
    rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("NINE"));
    EXPECT_EQ(rs->value(QStringLiteral("F_NAME")), QVariant(QStringLiteral("NINE")));
    rs->update();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_NAME FROM T_CASE WHERE F_CODE = 9")),
              QVariant(QStringLiteral("NINE")));
    EXPECT_DB_ERROR(rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("x")), dberr::UpdateWithoutEdit);

    ASSERT_TRUE(rs->seek(QStringLiteral("="), 2));
    rs->deleteCurrent();
    EXPECT_DB_ERROR(rs->value(QStringLiteral("F_NAME")), dberr::RecordDeleted);
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("F_CODE")), QVariant(5));
    EXPECT_EQ(rs->recordCount(), 2);

    // Fields not assigned on AddNew take the table's defaults.
    rs->addNew();
    rs->setValue(QStringLiteral("F_CODE"), 12);
    rs->update();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_GYO FROM T_CASE WHERE F_CODE = 12")), QVariant(0));
    EXPECT_TRUE(IsNull(db->scalar(QStringLiteral("SELECT F_NAME FROM T_CASE WHERE F_CODE = 12"))));
}

// A row added after another starts from the table's blanks, whatever the row before assigned:
// read before it is assigned, written without it, and kept so by a dynaset.
TEST_F(DatabaseTest, EachAddedRowStartsFromTheBlanks) {
    const struct {
        const char* what;
        std::function<RecordsetPtr()> open;
    } kinds[] = {
        {"table", [&] { return db->openTable(QStringLiteral("T_CASE")); }},
        {"dynaset", [&] { return db->openDynaset(QStringLiteral("SELECT * FROM T_CASE ORDER BY F_CODE")); }},
    };
    int code = 0;
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.what);
        RecordsetPtr rs = kind.open();
        rs->addNew();
        rs->setValue(QStringLiteral("F_CODE"), ++code);
        rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("x"));
        rs->setValue(QStringLiteral("F_GYO"), 5);
        rs->update();
        rs->addNew();
        EXPECT_TRUE(IsNull(rs->value(QStringLiteral("F_NAME"))));
        rs->setValue(QStringLiteral("F_CODE"), ++code);
        rs->update();
        const int second = code;
        rs->addNew();
        rs->setValue(QStringLiteral("F_CODE"), ++code);
        rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("y"));
        const std::vector<QVariant>& values = rs->rowValues();
        EXPECT_EQ(values[size_t(rs->fieldIndex(QStringLiteral("F_GYO")))], QVariant(0));
        rs->update();
        const QString row = QStringLiteral("SELECT quote(F_NAME) || '/' || quote(F_GYO) FROM T_CASE WHERE F_CODE = ?");
        EXPECT_EQ(db->scalar(row, {second}), QVariant(QStringLiteral("NULL/0")));
        EXPECT_EQ(db->scalar(row, {code}), QVariant(QStringLiteral("'y'/0")));
        if (rs->type() == Recordset::Type::Dynaset) {
            rs->moveLast();
            rs->movePrevious();
            EXPECT_TRUE(IsNull(rs->value(QStringLiteral("F_NAME"))));
            EXPECT_EQ(rs->value(QStringLiteral("F_GYO")), QVariant(0));
        }
    }
}

TEST_F(DatabaseTest, DynasetWritesThroughItsKeyAndSnapshotRefuses) {
    insert(1, QStringLiteral("a"), 1);
    insert(2, QStringLiteral("b"), 2);
    insert(3, QStringLiteral("c"), 3);
    RecordsetPtr rs = db->openDynaset(QStringLiteral("SELECT * FROM T_CASE WHERE F_GYO >= ? ORDER BY F_GYO DESC"), {2});
    ASSERT_EQ(rs->recordCount(), 2);
    EXPECT_EQ(rs->value(QStringLiteral("F_NAME")), QVariant(QStringLiteral("c")));
    rs->edit();
    rs->setValue(QStringLiteral("F_GYO"), 30);
    rs->update();
    rs->moveNext();
    rs->deleteCurrent();
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    rs->addNew();
    rs->setValue(QStringLiteral("F_CODE"), 4);
    rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("d"));
    rs->update();
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE ORDER BY F_CODE")),
              (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_GYO FROM T_CASE WHERE F_CODE = 3")), QVariant(30));
    // A too-long text is refused by the dynaset's field as the table defines it.
    rs->moveFirst();
    rs->edit();
    EXPECT_DB_ERROR(rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("12345678901")), dberr::FieldTooSmall);

    RecordsetPtr snap = db->openSnapshot(QStringLiteral("SELECT * FROM T_CASE"));
    EXPECT_DB_ERROR(snap->edit(), dberr::ReadOnly);
    RecordsetPtr keyless = db->openDynaset(QStringLiteral("SELECT F_NAME FROM T_CASE"));
    EXPECT_DB_ERROR(keyless->addNew(), dberr::ReadOnly);
}

// A query asked again takes the columns it had, until the table's definition changes: through
// this layer, or behind it by another program on the same file.
TEST_F(DatabaseTest, AQueryAskedAgainSeesTheColumnsTheTableHasNow) {
    insert(1, QStringLiteral("a"), 1);
    const QString query = QStringLiteral("SELECT * FROM T_CASE");
    auto fieldNames = [&](const QString& kind) {
        RecordsetPtr rs = kind == QLatin1String("dynaset") ? db->openDynaset(query) : db->openSnapshot(query);
        QStringList out;
        for (int i = 0; i < rs->fieldCount(); ++i)
            out << rs->field(i).name;
        return out;
    };
    for (const QString& kind : {QStringLiteral("snapshot"), QStringLiteral("dynaset")}) {
        SCOPED_TRACE(kind.toStdString());
        EXPECT_EQ(fieldNames(kind).size(), 7);
        EXPECT_EQ(fieldNames(kind).size(), 7);
    }

    db->addField(QStringLiteral("T_CASE"), FieldDef::make(QStringLiteral("F_MORE"), FieldType::Long));
    EXPECT_EQ(fieldNames(QStringLiteral("snapshot")).last(), QStringLiteral("F_MORE"));
    EXPECT_EQ(fieldNames(QStringLiteral("dynaset")).last(), QStringLiteral("F_MORE"));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE T_CASE ADD COLUMN F_BEHIND INTEGER; UPDATE T_CASE SET F_BEHIND = 7",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(other);
    RecordsetPtr rs = db->openSnapshot(query);
    ASSERT_EQ(rs->fieldCount(), 9);
    EXPECT_EQ(rs->field(8).name, QStringLiteral("F_BEHIND"));
    EXPECT_EQ(rs->value(QStringLiteral("F_BEHIND")), QVariant(7));
    EXPECT_EQ(rs->value(QStringLiteral("F_NAME")), QVariant(QStringLiteral("a")));
}

// Every text is stored as the bytes QString::toUtf8 gives it (an unpaired surrogate as "?"),
// bound as a parameter or written by a recordset, alone or beside other texts. The rows go in one
// commit: how a text is stored does not hang on the commit it goes in, and the check reads what
// the file holds once committed.
TEST_F(DatabaseTest, TextsAreStoredAsTheirUtf8WhateverTheyHold) {
    QRandomGenerator random(20261214);
    auto randomText = [&] {
        QString text;
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i) {
            switch (random.bounded(6)) {
            case 0: text += QChar(char16_t(random.bounded(0x80))); break;
            case 1: text += QChar(char16_t(0xD800 + random.bounded(0x800))); break;  // a surrogate, paired or not
            case 2: text += QChar(char16_t(0x3040 + random.bounded(0x100))); break;
            case 3: text += QChar(char16_t(0x80 + random.bounded(0x780))); break;
            case 4: text += QString::fromUcs4(U"\U0002000B"); break;
            default: text += QChar(char16_t(random.bounded(0x10000))); break;
            }
        }
        return text;
    };
    auto hexOf = [](const QString& text) { return QString::fromLatin1(text.toUtf8().toHex().toUpper()); };
    struct Row {
        QString note;
        QString name;
    };
    std::vector<Row> rows;
    {
        Transaction transaction(*db);
        RecordsetPtr rs = db->openTable(QStringLiteral("T_CASE"));
        for (int code = 1; code <= 2000; ++code) {
            const Row row{randomText(), randomText().left(10)};
            if (code % 2) {
                db->execute(QStringLiteral("INSERT INTO T_CASE (F_CODE, F_NOTE, F_NAME) VALUES (?, ?, ?)"),
                            {code, row.note, row.name});
            } else {
                rs->addNew();
                rs->setValue(QStringLiteral("F_NAME"), row.name);
                rs->setValue(QStringLiteral("F_CODE"), code);
                rs->setValue(QStringLiteral("F_NOTE"), row.note);
                rs->update();
            }
            rows.push_back(row);
        }
        transaction.commit();
    }
    db->close();
    db = Database::open(path);
    RecordsetPtr stored =
        db->openSnapshot(QStringLiteral("SELECT F_CODE, hex(F_NOTE), hex(F_NAME) FROM T_CASE ORDER BY F_CODE"));
    for (int code = 1; code <= 2000; ++code, stored->moveNext()) {
        ASSERT_FALSE(stored->eof()) << code;
        ASSERT_EQ(stored->value(0).toInt(), code);
        EXPECT_EQ(stored->value(1).toString(), hexOf(rows[size_t(code - 1)].note)) << code;
        EXPECT_EQ(stored->value(2).toString(), hexOf(rows[size_t(code - 1)].name)) << code;
    }
    EXPECT_TRUE(stored->eof());
}

// A bulk write asks for the same statement and table by the very same string row after row; the
// answer is always what the text names now: after the table was made anew, after the statements
// kept were let go, and while the statement is still in use by an enclosing loop.
TEST_F(DatabaseTest, AStatementOrTableAskedAgainByTheSameTextIsWhatItNamesNow) {
    const QString table = QStringLiteral("T_CASE");
    const QString byCode = QStringLiteral("SELECT F_NAME FROM T_CASE WHERE F_CODE = ?");
    insert(1, QStringLiteral("a"));
    insert(2, QStringLiteral("b"));
    EXPECT_EQ(db->openTable(table)->fieldCount(), 7);
    EXPECT_EQ(db->scalar(byCode, {1}).toString(), QStringLiteral("a"));

    // Many other statements: those kept are let go to make room.
    for (int i = 0; i < 600; ++i)
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT %1 + F_CODE FROM T_CASE WHERE F_CODE = ?").arg(i), {1}).toInt(),
                  i + 1);
    EXPECT_EQ(db->scalar(byCode, {2}).toString(), QStringLiteral("b"));

    // The same text while a use of it is still stepping.
    RecordsetPtr outer = db->openTable(table);
    QStringList seen;
    for (; !outer->eof(); outer->moveNext())
        seen << db->scalar(byCode, {outer->value(QStringLiteral("F_CODE"))}).toString();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    outer.reset();

    db->execute(QStringLiteral("DROP TABLE T_CASE"));
    db->createTable(table, {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                            FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 5)});
    RecordsetPtr rs = db->openTable(table);
    EXPECT_EQ(rs->fieldCount(), 2);
    rs->addNew();
    rs->setValue(QStringLiteral("F_CODE"), 3);
    EXPECT_DB_ERROR(rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("123456")), dberr::FieldTooSmall);
    rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("c"));
    rs->update();
    EXPECT_EQ(db->scalar(byCode, {3}).toString(), QStringLiteral("c"));
    EXPECT_TRUE(IsEmpty(db->scalar(byCode, {1})));
}

// Texts bound as parameters arrive whole, a NUL inside one too, and the length check counts
// their characters either way.
TEST_F(DatabaseTest, BoundTextsArriveWholeAndAreCheckedByTheirLength) {
    const QString withNul = QStringLiteral("a") + QChar(0) + QStringLiteral("b");
    const QString cases[] = {QStringLiteral("取引事例"), withNul, QStringLiteral("1234567890"), QStringLiteral("a")};
    int code = 0;
    for (const QString& text : cases) {
        SCOPED_TRACE(text.toStdString());
        insert(++code, text);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_NAME FROM T_CASE WHERE F_CODE = ?"), {code}).toString(), text);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_CASE WHERE F_NAME = ?"), {text}).toInt(), 1);
    }
    EXPECT_DB_ERROR(insert(++code, QStringLiteral("12345678901")), dberr::FieldTooSmall);
}

TEST_F(DatabaseTest, QueriesCountGroupJoinAndConvertNumbers) {
    insert(1, QStringLiteral("10"), 1);
    insert(2, QStringLiteral("9"), 1);
    insert(3, QStringLiteral("x"), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) AS F_CNT FROM T_CASE")), QVariant(3));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT MAX(F_CODE) AS F_MAX FROM T_CASE")), QVariant(3));
    EXPECT_TRUE(IsNull(db->scalar(QStringLiteral("SELECT MAX(F_CODE) FROM T_CASE WHERE F_CODE > 5"))));
    EXPECT_FALSE(db->scalar(QStringLiteral("SELECT F_CODE FROM T_CASE WHERE F_CODE > 5")).isValid());
    // Numbers held as texts compare as numbers through CDbl; a text that is none fails.
    EXPECT_EQ(names(QStringLiteral("SELECT * FROM T_CASE WHERE F_GYO = 1 AND CDbl(F_NAME) >= ? ORDER BY CDbl(F_NAME)"),
                    {9.5}),
              QStringList{QStringLiteral("10")});
    EXPECT_DB_ERROR(db->openSnapshot(QStringLiteral("SELECT * FROM T_CASE WHERE CDbl(F_NAME) > 0")),
                    dberr::CriteriaTypeMismatch);
    // GROUP BY, DISTINCT and a join of two tables, read by field name.
    db->createTable(QStringLiteral("T_AREA"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                               FieldDef::make(QStringLiteral("F_FUGOU"), FieldType::Text, 10)});
    db->execute(QStringLiteral("INSERT INTO T_AREA (F_CODE, F_FUGOU) VALUES (1, 'A'), (2, 'B')"));
    RecordsetPtr grouped = db->openSnapshot(QStringLiteral(
        "SELECT a.F_FUGOU, COUNT(c.F_CODE) AS F_CNT FROM T_AREA a LEFT JOIN T_CASE c ON c.F_GYO = a.F_CODE "
        "GROUP BY a.F_FUGOU ORDER BY a.F_FUGOU DESC"));
    ASSERT_EQ(grouped->recordCount(), 2);
    EXPECT_EQ(grouped->value(QStringLiteral("f_fugou")), QVariant(QStringLiteral("B")));
    EXPECT_EQ(grouped->value(QStringLiteral("F_CNT")), QVariant(1));
    grouped->moveNext();
    EXPECT_EQ(grouped->value(QStringLiteral("F_CNT")), QVariant(2));
    EXPECT_EQ(db->openSnapshot(QStringLiteral("SELECT DISTINCT F_GYO FROM T_CASE"))->recordCount(), 2);
    EXPECT_DB_ERROR(db->openSnapshot(QStringLiteral("SELECT * FROM T_NONE")), dberr::NoSuchTable);
    EXPECT_DB_ERROR(db->openTable(QStringLiteral("T_NONE")), dberr::NoSuchTable);
}

TEST_F(DatabaseTest, FieldsAreFoundByExactNameFirstThenWithoutCaseTheFirstOfANameWinning) {
    insert(1, QStringLiteral("one"), 7);
    RecordsetPtr rs = db->openSnapshot(
        QStringLiteral("SELECT F_NAME AS Fa, F_GYO AS FA, F_CODE AS fa, F_CODE AS F_X, F_GYO AS F_X FROM T_CASE"));
    struct Case {
        const char* name;
        int index;
    };
    const Case cases[] = {{"Fa", 0}, {"FA", 1}, {"fa", 2}, {"fA", 0}, {"F_X", 3}, {"f_x", 3}, {"F_Y", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rs->fieldIndex(QString::fromLatin1(c.name)), c.index);
        EXPECT_EQ(rs->hasField(QString::fromLatin1(c.name)), c.index >= 0);
    }
    EXPECT_EQ(rs->value(QStringLiteral("fA")), QVariant(QStringLiteral("one")));
    EXPECT_EQ(rs->value(QStringLiteral("f_x")), QVariant(1));
    EXPECT_DB_ERROR(rs->value(QStringLiteral("F_Y")), dberr::ItemNotFound);
}

TEST_F(DatabaseTest, ExclusiveUseShutsOutOtherOpens) {
    db->close();
    {
        DatabasePtr exclusive = Database::open(path, Database::Access::Exclusive);
        EXPECT_DB_ERROR(Database::open(path), dberr::OpenedExclusively);
        EXPECT_DB_ERROR(Database::open(path, Database::Access::Exclusive), dberr::OpenedExclusively);
        exclusive->close();
        DatabasePtr again = Database::open(path);
        EXPECT_DB_ERROR(Database::open(path, Database::Access::Exclusive), dberr::OpenedExclusively);
    }
    // Two shared connections: one reads while the other writes.
    DatabasePtr reader = Database::open(path);
    DatabasePtr writer = Database::open(path);
    writer->execute(QStringLiteral("INSERT INTO T_CASE (F_CODE, F_NAME) VALUES (1, 'a')"));
    RecordsetPtr rows = reader->openSnapshot(QStringLiteral("SELECT * FROM T_CASE"));
    writer->execute(QStringLiteral("INSERT INTO T_CASE (F_CODE, F_NAME) VALUES (2, 'b')"));
    EXPECT_EQ(rows->recordCount(), 1);
    EXPECT_EQ(reader->scalar(QStringLiteral("SELECT COUNT(*) FROM T_CASE")), QVariant(2));
}

TEST_F(DatabaseTest, OpenTellsMissingForeignAndClosedApart) {
    EXPECT_DB_ERROR(Database::open(dir.filePath(QStringLiteral("none.MDB"))), dberr::FileNotFound);
    QFile junk(dir.filePath(QStringLiteral("junk.MDB")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_DB_ERROR(Database::open(junk.fileName()), dberr::UnrecognisedFormat);
    EXPECT_DB_ERROR(Database::create(path), dberr::DatabaseExists);

    RecordsetPtr rs = db->openTable(QStringLiteral("T_CASE"));
    db->close();
    db->close();
    EXPECT_FALSE(db->isOpen());
    EXPECT_DB_ERROR(rs->eof(), dberr::ObjectInvalid);
    EXPECT_DB_ERROR(db->execute(QStringLiteral("DELETE FROM T_CASE")), dberr::ObjectInvalid);
}

// A row written without a recordset is refused as a recordset refuses it: each value, and an
// update of a row that is gone.
TEST_F(DatabaseTest, ARowWriteRefusesWhatARecordsetRefuses) {
    insert(1, QStringLiteral("one"));
    const auto errorOf = [](const std::function<void()>& write) {
        try {
            write();
        } catch (const VbError& e) {
            return e.number();
        }
        return 0L;
    };
    struct Case {
        int field;
        QVariant value;
    };
    const Case cases[] = {{1, QString(11, QLatin1Char('x'))}, {2, QStringLiteral("abc")}, {3, 300},
                          {2, 40000},  {-1, 1},       {7, 1}, {1, QStringLiteral("ok")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        RecordsetPtr rs = db->openTable(QStringLiteral("T_CASE"));
        rs->edit();
        const long byRecordset = errorOf([&] { rs->setValue(c.field, c.value); });
        RowWrite row(*db, QStringLiteral("T_CASE"));
        EXPECT_EQ(errorOf([&] { row.setValue(c.field, c.value); }), byRecordset);
    }
    // The row gone since it was read.
    RecordsetPtr rs = db->openDynaset(QStringLiteral("SELECT * FROM T_CASE"));
    rs->edit();
    rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("two"));
    db->execute(QStringLiteral("DELETE FROM T_CASE"));
    EXPECT_DB_ERROR(rs->update(), dberr::RecordDeleted);
    RowWrite row(*db, QStringLiteral("T_CASE"));
    ASSERT_TRUE(row.keyedOnRowid());
    row.setValue(row.fieldIndex(QStringLiteral("F_NAME")), QStringLiteral("two"));
    EXPECT_DB_ERROR(row.updateByKey(1), dberr::RecordDeleted);
}

// Another copy of the program: one committing a write holds the file for a moment, and an opening
// meanwhile waits for it; one holding the file exclusively shuts every opening out.
TEST_F(DatabaseTest, AnOpeningWaitsForAnotherProgramsCommitButNotForAFileHeldExclusively) {
    insert(1, QStringLiteral("one"));
    db->close();
    // The child takes the file as told and says so on the pipe, then lets go of it after holdMs.
    const auto holdInChild = [&](const char* sql, int holdMs) {
        int ready[2];
        EXPECT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        if (child == 0) {
            close(ready[0]);
            sqlite3* other = nullptr;
            if (sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
                sqlite3_exec(other, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
                _exit(2);
            if (write(ready[1], "x", 1) != 1)
                _exit(3);
            usleep(useconds_t(holdMs) * 1000);
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close_v2(other);
            _exit(0);
        }
        close(ready[1]);
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1) << "the other program took the file";
        close(ready[0]);
        return child;
    };
    const auto finished = [](pid_t child) {
        int status = 0;
        return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    };

    // A write being committed: its exclusive lock, held for less than the wait.
    pid_t child = holdInChild("BEGIN EXCLUSIVE; UPDATE T_CASE SET F_NAME = 'two'", 300);
    db = Database::open(path);
    EXPECT_EQ(names(QStringLiteral("SELECT F_NAME FROM T_CASE")), QStringList{QStringLiteral("two")});
    db->close();
    EXPECT_TRUE(finished(child));

    // The file held exclusively for longer than any commit takes.
    child = holdInChild("PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT; SELECT 1 FROM T_CASE", 60000);
    EXPECT_DB_ERROR(Database::open(path), dberr::OpenedExclusively);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    db = Database::open(path);
    EXPECT_EQ(names(QStringLiteral("SELECT F_NAME FROM T_CASE")), QStringList{QStringLiteral("two")});
}

// A closed database leaves nothing of its file open: the file can be removed (its space freed) or
// replaced, and the next opening reads what the file holds then, whatever happened to it meanwhile.
class ReopenTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        insert(1, QStringLiteral("one"));
        db->close();
        db = Database::open(path);
    }
    // Runs SQL on a connection of its own, as another program would.
    void elsewhere(const char* sql) {
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(other, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close_v2(other);
    }
    // The bytes of another database whose table's row is named so.
    QByteArray otherDatabase(const QString& name) {
        const QString other = dir.filePath(QStringLiteral("Other.MDB"));
        QFile::remove(other);
        {
            DatabasePtr o = Database::create(other);
            o->createTable(QStringLiteral("T_CASE"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                      FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 10)});
            o->execute(QStringLiteral("INSERT INTO T_CASE (F_CODE, F_NAME) VALUES (1, ?)"), {name});
        }
        return test::readFile(other);
    }
    // Another database put in the file's place as a copy is: written to a new file renamed over it.
    void replaceWith(const QString& name) {
        QSaveFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(otherDatabase(name));
        ASSERT_TRUE(out.commit());
    }
};

TEST_F(ReopenTest, AClosedDatabaseHoldsNoFileOpen) {
    EXPECT_EQ(names(QStringLiteral("SELECT F_NAME FROM T_CASE")), QStringList{QStringLiteral("one")});
    RecordsetPtr rows = db->openTable(QStringLiteral("T_CASE"));
    EXPECT_FALSE(test::filesHeldOpenUnder(dir.path()).isEmpty()) << "the check sees an open file";
    db->close();
    EXPECT_EQ(test::filesHeldOpenUnder(dir.path()), QStringList());
    EXPECT_DB_ERROR(rows->eof(), dberr::ObjectInvalid);
    // Removed, it is gone for good: nothing of this process keeps its pages.
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(test::filesHeldOpenUnder(dir.path()), QStringList());
}

TEST_F(ReopenTest, ReadsWhatTheFileHoldsNowWhateverHappenedSinceItsClose) {
    // Rows and table definitions another program writes meanwhile.
    const QString all = QStringLiteral("SELECT * FROM T_CASE ORDER BY F_CODE");
    EXPECT_FALSE(db->openSnapshot(all)->hasField(QStringLiteral("F_MORE")));
    EXPECT_EQ(db->fields(QStringLiteral("T_CASE")).size(), 7);
    db->close();
    elsewhere("INSERT INTO T_CASE (F_CODE, F_NAME) VALUES (2, 'two');"
              "ALTER TABLE T_CASE ADD COLUMN F_MORE INTEGER DEFAULT 5; CREATE TABLE T_NEW (F_CODE INTEGER)");
    db = Database::open(path);
    RecordsetPtr rows = db->openSnapshot(all);
    ASSERT_EQ(rows->recordCount(), 2);
    EXPECT_EQ(rows->value(QStringLiteral("F_MORE")), QVariant(5));
    EXPECT_TRUE(db->tableExists(QStringLiteral("T_NEW")));
    EXPECT_EQ(db->fields(QStringLiteral("T_CASE")).back().name, QStringLiteral("F_MORE"));

    // Another file put in its place, and then a file removed and made again.
    db->close();
    replaceWith(QStringLiteral("copied"));
    db = Database::open(path);
    EXPECT_EQ(names(QStringLiteral("SELECT F_NAME FROM T_CASE")), QStringList{QStringLiteral("copied")});
    db->close();
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_DB_ERROR(Database::open(path), dberr::FileNotFound);
    replaceWith(QStringLiteral("new"));
    db = Database::open(path);
    EXPECT_EQ(names(QStringLiteral("SELECT F_NAME FROM T_CASE")), QStringList{QStringLiteral("new")});

    // Overwritten where it stands with what is no database.
    db->close();
    {
        QFile junk(path);
        ASSERT_TRUE(junk.open(QIODevice::ReadWrite));
        junk.write(QByteArray(int(junk.size()), 'x'));
    }
    EXPECT_DB_ERROR(Database::open(path), dberr::UnrecognisedFormat);
}

// A copy written over the file where it stands (as cp or a copy onto a network share writes it)
// whose header counts happen to equal the old file's: SQLite could not tell the two apart by the
// header, so only a connection opened anew reads the new file's pages, and a write then keeps
// them.
TEST_F(ReopenTest, AFileOverwrittenInPlaceWithTheSameHeaderCountsIsReadAsItNowIs) {
    EXPECT_EQ(names(QStringLiteral("SELECT F_NAME FROM T_CASE")), QStringList{QStringLiteral("one")});
    db->close();
    const QByteArray before = test::readFile(path);
    QByteArray copy = otherDatabase(QStringLiteral("copied"));
    ASSERT_GE(copy.size(), 40);
    // The change counter, the page count and the free list, bytes 24 to 39 of the header.
    copy.replace(24, 16, before.mid(24, 16));
    copy.resize(before.size());
    {
        QFile in(path);
        ASSERT_TRUE(in.open(QIODevice::ReadWrite));
        in.write(copy);
    }
    db = Database::open(path);
    EXPECT_EQ(names(QStringLiteral("SELECT F_NAME FROM T_CASE")), QStringList{QStringLiteral("copied")});
    db->execute(QStringLiteral("INSERT INTO T_CASE (F_CODE, F_NAME) VALUES (2, 'two')"));
    db->close();
    db = Database::open(path);
    EXPECT_EQ(names(QStringLiteral("SELECT F_NAME FROM T_CASE ORDER BY F_CODE")),
              (QStringList{QStringLiteral("copied"), QStringLiteral("two")}));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
}

// A mark of the file stands while nothing but reading happened: every write of any connection,
// whether kept or undone, and every table definition change makes it stand no more.
TEST_F(DatabaseTest, AContentMarkStandsOnlyWhileTheFileIsMerelyRead) {
    insert(1, QStringLiteral("one"));
    DatabasePtr other = Database::open(path);
    auto byAnotherProgram = [&](const char* sql) {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    };
    // What each connection sees changed: the file's own and another one of this process.
    struct Case {
        const char* name;
        bool changes, changesForOther;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"nothing", false, false, [] {}},
        {"reads of both connections", false, false,
         [&] {
             names(QStringLiteral("SELECT * FROM T_CASE"));
             other->scalar(QStringLiteral("SELECT COUNT(*) FROM T_CASE"));
             db->fields(QStringLiteral("T_CASE"));
         }},
        {"a transaction that wrote nothing", false, false,
         [&] {
             Transaction t(*db);
             names(QStringLiteral("SELECT * FROM T_CASE"));
             t.commit();
         }},
        {"its own write", true, true, [&] { insert(2, QStringLiteral("two")); }},
        {"its own write, still open", true, false,
         [&] {
             db->beginTrans();
             db->execute(QStringLiteral("UPDATE T_CASE SET F_GYO = 5"));
         }},
        {"its own write, rolled back", true, true,
         [&] {
             Transaction t(*db);
             db->execute(QStringLiteral("UPDATE T_CASE SET F_GYO = 5"));
         }},
        {"another connection's commit", true, true,
         [&] { other->execute(QStringLiteral("UPDATE T_CASE SET F_NAME = 'other'")); }},
        {"another connection's write, rolled back", true, true,
         [&] {
             Transaction t(*other);
             other->execute(QStringLiteral("UPDATE T_CASE SET F_NAME = 'other'"));
         }},
        {"another program's commit", true, true, [&] { byAnotherProgram("UPDATE T_CASE SET F_GYO = 7"); }},
        {"a copy of the file renamed over it", true, true,
         [&] {
             test::writeFile(path + QStringLiteral(".part"), test::readFile(path));
             ASSERT_TRUE(QFile::remove(path));
             ASSERT_TRUE(QFile::rename(path + QStringLiteral(".part"), path));
         }},
        {"another program's table", true, true, [&] { byAnotherProgram("CREATE TABLE T_RAW (F_CODE INTEGER)"); }},
        {"a field added", true, true,
         [&] { other->addField(QStringLiteral("T_CASE"), FieldDef::make(QStringLiteral("F_MORE"), FieldType::Long)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ContentMark mark = db->contentMark();
        const ContentMark otherMark = other->contentMark();
        c.act();
        EXPECT_EQ(db->unchangedSince(mark), !c.changes);
        EXPECT_EQ(other->unchangedSince(otherMark), !c.changesForOther);
        while (db->transactionLevel() > 0)
            db->rollback();
    }
    EXPECT_FALSE(db->unchangedSince(ContentMark{})) << "a mark never taken";
    EXPECT_FALSE(db->unchangedSince(other->contentMark())) << "a mark of another connection";
    const ContentMark mark = db->contentMark();
    db->close();
    EXPECT_FALSE(db->unchangedSince(mark)) << "a closed file";
}

}  // namespace

// Texts decoded through a pool read exactly as decoded one by one: the same bytes met again (in
// the same query or a later one), long texts, empty and missing ones, numbers read as texts,
// bytes that are no UTF-8, and more distinct texts than the pool keeps.
TEST_F(DatabaseTest, ASnapshotReadThroughATextPoolReadsAsOneWithout) {
    QRandomGenerator random(20261215);
    const QStringList common{QStringLiteral("画地条件"), QStringLiteral("地積"), QStringLiteral("普通"),
                             QStringLiteral("150.00"), QStringLiteral("ｳ"), QStringLiteral("a")};
    Transaction rows(*db);
    for (int code = 1; code <= 6000; ++code) {
        QVariant name;
        QVariant note;
        switch (random.bounded(5)) {
        case 0: name = common[random.bounded(common.size())]; break;
        case 1: name = QString(); break;
        case 2: name = Null(); break;
        case 3: name = QStringLiteral("名%1").arg(code); break;  // distinct: more than the pool keeps
        default: name = QString::number(random.bounded(100)); break;
        }
        switch (random.bounded(4)) {
        case 0: note = QString(70, QChar(u'長')); break;  // longer than the pool holds
        case 1: note = common[random.bounded(common.size())] + QString(20, QChar(u'x')); break;
        default: note = common[random.bounded(common.size())]; break;
        }
        db->execute(QStringLiteral("INSERT INTO T_CASE (F_CODE, F_NAME, F_NOTE, F_GYO) VALUES (?, ?, ?, ?)"),
                    {code, name, note, code % 7});
    }
    // Bytes that are no UTF-8, a number where a text stands, an empty text.
    sqlite3* raw = nullptr;
    rows.commit();
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw,
                           "INSERT INTO T_CASE (F_CODE, F_NAME, F_NOTE) VALUES (6001, CAST(x'ff41' AS TEXT), "
                           "CAST(x'e381' AS TEXT)), (6002, CAST(x'ff41' AS TEXT), ''), (6003, '', CAST(x'e381' AS TEXT))",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(raw);
    const QString sql = QStringLiteral("SELECT F_NAME, F_NOTE, F_CODE, F_GYO, F_GYO || '' AS F_TEXT FROM T_CASE "
                                       "WHERE F_GYO = ? OR F_CODE > 6000 ORDER BY F_CODE");
    TextPool pool;
    for (int gyo = 0; gyo < 7; ++gyo) {
        RecordsetPtr plain = db->openSnapshot(sql, {gyo});
        RecordsetPtr pooled = db->openSnapshot(sql, {gyo}, pool);
        ASSERT_EQ(pooled->recordCount(), plain->recordCount());
        for (; !plain->eof(); plain->moveNext(), pooled->moveNext()) {
            for (int i = 0; i < plain->fieldCount(); ++i) {
                const QVariant& expected = plain->valueRef(i);
                const QVariant& got = pooled->valueRef(i);
                ASSERT_EQ(got.typeId(), expected.typeId()) << gyo << " " << i;
                ASSERT_EQ(got.isNull(), expected.isNull()) << gyo << " " << i;
                ASSERT_EQ(got, expected) << gyo << " " << i << ": " << expected.toString().toStdString();
                if (expected.typeId() == QMetaType::QString) {
                    ASSERT_EQ(got.toString().isNull(), expected.toString().isNull()) << gyo << " " << i;
                }
            }
        }
    }
}

// The rows ahead of a snapshot's or dynaset's current one read, without moving, as moving to each
// reads it; where only moving tells (a table, a deleted row, a row being edited) none is given.
TEST_F(DatabaseTest, RowsAheadReadAsMovingToThemReads) {
    insert(1, QStringLiteral("a"), 1);
    insert(2, QStringLiteral("b"), 2);
    insert(3, QStringLiteral("c"), 3);
    const QString sql = QStringLiteral("SELECT * FROM T_CASE ORDER BY F_CODE");
    for (const bool dynaset : {false, true}) {
        SCOPED_TRACE(dynaset ? "dynaset" : "snapshot");
        RecordsetPtr rs = dynaset ? db->openDynaset(sql) : db->openSnapshot(sql);
        rs->moveNext();
        const std::vector<QVariant>* second = rs->rowAhead(0);
        const std::vector<QVariant>* third = rs->rowAhead(1);
        ASSERT_TRUE(second && third);
        EXPECT_EQ(rs->rowAhead(2), nullptr);
        EXPECT_EQ(rs->rowAhead(-1), nullptr);
        EXPECT_EQ(*second, rs->rowValues());
        rs->moveNext();
        EXPECT_EQ(*third, rs->rowValues());
        rs->moveNext();
        EXPECT_TRUE(rs->eof());
        EXPECT_EQ(rs->rowAhead(0), nullptr);
    }
    RecordsetPtr dynaset = db->openDynaset(sql);
    dynaset->edit();
    EXPECT_EQ(dynaset->rowAhead(0), nullptr);
    dynaset->cancelUpdate();
    dynaset->deleteCurrent();
    EXPECT_EQ(dynaset->rowAhead(0), nullptr);
    dynaset->moveNext();
    ASSERT_NE(dynaset->rowAhead(0), nullptr);
    EXPECT_EQ(*dynaset->rowAhead(0), dynaset->rowValues());
    EXPECT_EQ(db->openTable(QStringLiteral("T_CASE"))->rowAhead(0), nullptr);
}

// The wait openings share is drawn on only by the time they spend waiting for a file another
// connection holds: an opening that is slow for itself (a slow share, a long copy) leaves it whole
// for the openings after it, and one that waits in vain spends it.
TEST(SharedOpeningWaitTest, OnlyTheTimeSpentWaitingIsCharged) {
    QTemporaryDir dir;
    const QString slowFile = dir.filePath(QStringLiteral("slow.MDB"));
    const QString heldFile = dir.filePath(QStringLiteral("held.MDB"));
    Database::create(heldFile)->execute(QStringLiteral("CREATE TABLE T (F_CODE INTEGER)"));
    const SharedOpeningWait wait(300);
    {
        // Every write of the file takes 150 ms: its making takes longer than the whole wait.
        test::SqliteFileLayer slow("pel-test-slow-share", [](test::SqliteFileLayer::Operation operation, const QByteArray&) {
            if (operation == test::SqliteFileLayer::Operation::Write)
                QThread::msleep(150);
            return SQLITE_OK;
        });
        QElapsedTimer took;
        took.start();
        Database::create(slowFile)->close();
        ASSERT_GT(took.elapsed(), 300);
    }
    EXPECT_EQ(wait.remainingMs(), 300);

    // Another connection holding the file for good: the opening waits what is left, in vain.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(heldFile).constData(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_THROW(Database::open(heldFile), VbError);
    EXPECT_EQ(wait.remainingMs(), 0);
    sqlite3_close(holder);
}
