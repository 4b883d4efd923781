/*
 * Checks TableRecord, which holds one row of a table as values described by a TableDef, through
 * small record classes made for the tests and real database files. Values go in by setCOLDATA,
 * pass to the database by InsertRec, UpdateRec or ObjToRs, and come back by ReadPrimary or
 * RsToObj. Failures travel in two ways: some calls answer False and others raise, and
 * requireSuccess and inOneTransaction convert one into the other, which the cascading deletes
 * depend on. A test builds its own database in the test's folder, so no rows are shared between
 * tests.
 */
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/TableRecord.h"
#include "core/records/reference/ClsTKen.h"
#include "core/records/reference/ClsTShi.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <QDateTime>

using namespace pel;
using pel::test::errorNumberOf;

namespace {

// A table with every column type, a default and a derived column (F_TOTAL = F_PRICE × F_RATE / 100,
// recomputed while DirtyEvent is on), as the area records derive their prices.
class ClsTSample : public TableRecord {
public:
    ClsTSample() : TableRecord(definition()) {}
    static const TableDef& definition() {
        // Columns are numbered from 1 in this order, and the tests rely on it: F_PRICE is 11,
        // F_TOTAL is 13 and 14 is the first index out of range. Of the two lengths of F_NAME, 250
        // is what FieldLength answers and 10 what FieldDBLength answers; the second sizes the
        // database field, so a text of 11 characters is refused.
        static const TableDef def("T_SAMPLE", {
                                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                                  {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
                                                  {"F_NAME", "名称", "String", 250, 10},
                                                  {"F_FLAG", "ﾌﾗｸﾞ", "Boolean", 0, 0},
                                                  {"F_BYTE", "ﾊﾞｲﾄ", "Byte", 0, 0},
                                                  {"F_SHORT", "整数", "Integer", 0, 0},
                                                  {"F_SINGLE", "単精度", "Single", 0, 0},
                                                  {"F_MONEY", "金額", "Currency", 0, 0},
                                                  {"F_DATE", "日付", "Date", 0, 0},
                                                  {"F_MEMO", "文章", "Memo", 0, 0},
                                                  {"F_PRICE", "価格", "Double", 0, 0},
                                                  {"F_RATE", "率", "Double", 0, 0},
                                                  {"F_TOTAL", "計算価格", "Double", 0, 0},
                                              });
        return def;
    }
    using TableRecord::DeleteParentCode;
    using TableRecord::DeletePrimary;
    using TableRecord::InsertRec;
    using TableRecord::ReadPrimary;
    using TableRecord::UpdateRec;
    // Reads by a key of two columns, one of them a text. The key's values are taken from the
    // record itself, so the caller sets both columns before the call.
    bool ReadOtherKey(Database& db) {
        return readFirst(db, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_NAME")});
    }

    // Counts the recomputations of F_TOTAL, so that a test can tell a load that did not recompute
    // from one that recomputed to the same value.
    int derivations = 0;
    // What the column held before each store the class was told of.
    QVariantList previousValues;

protected:
    // Clear applies this after the empty values, so 100 replaces the 0 just given. The write goes
    // through setCOLDATA and so reaches columnAssigned as a caller's write does.
    void setDefaults() override { setCOLDATA(QStringLiteral("F_RATE"), 100); }
    // Runs after the new value is in place: COLDATA already answers the new price or rate here,
    // and what was there before is known only from vPrevious.
    void columnAssigned(qint32 lnIndex, const QVariant& vPrevious) override {
        previousValues << vPrevious;
        const QString name = ColName(lnIndex);
        if (name != QLatin1String("F_PRICE") && name != QLatin1String("F_RATE"))
            return;
        ++derivations;
        // storeValue puts the total in without calling columnAssigned again, so the derived column
        // adds no entry to previousValues. Either factor may still be unset in a new record, which
        // is why both go through NzVal.
        storeValue(ColIndex(QStringLiteral("F_TOTAL")),
                   NzVal(COLDATA(QStringLiteral("F_PRICE"))) * NzVal(COLDATA(QStringLiteral("F_RATE"))) / 100);
    }
};

// Owners, their items and the items' notes: deleting an owner deletes its items, deleting an item
// its notes, each in one transaction.
class ClsTNote : public TableRecord {
public:
    ClsTNote() : TableRecord(definition()) {}
    static const TableDef& definition() {
        static const TableDef def("T_NOTE", {
                                                {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                                {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
                                                {"F_TEXT", "文章", "String", 250, 20},
                                            });
        return def;
    }
    using TableRecord::DeleteParentCode;
    using TableRecord::InsertRec;
};

class ClsTItem : public TableRecord {
public:
    ClsTItem() : TableRecord(definition()) {}
    static const TableDef& definition() {
        static const TableDef def("T_ITEM", {
                                                {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                                {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
                                                {"F_NAME", "名称", "String", 250, 20},
                                            });
        return def;
    }
    using TableRecord::InsertRec;
    // Takes the place of the base class's plain delete, which would leave the notes behind. A
    // caller sets F_PARENT_CODE alone; deleteWithChildren loads each item found into this record
    // before it calls the function, which is how F_CODE below names the item whose notes must go.
    bool DeleteParentCode(Database& db) {
        return deleteWithChildren(db, {QStringLiteral("F_PARENT_CODE")}, [this](Database& db) {
            ClsTNote note;
            note.setCOLDATA(QStringLiteral("F_PARENT_CODE"), COLDATA(QStringLiteral("F_CODE")));
            // The plain delete of the notes raises when it fails, so its answer needs no check:
            // the error itself stops the cascade.
            note.DeleteParentCode(db);
        });
    }
};

class ClsTOwner : public TableRecord {
public:
    ClsTOwner() : TableRecord(definition()) {}
    static const TableDef& definition() {
        static const TableDef def("T_OWNER", {
                                                 {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                                 {"F_NAME", "名称", "String", 250, 20},
                                             });
        return def;
    }
    using TableRecord::InsertRec;
    // Deletes the owner by its own key and reaches the notes indirectly: the owner's cascade calls
    // the items' cascade, which deletes the notes of each item.
    bool DeletePrimary(Database& db) {
        return deleteWithChildren(db, {QStringLiteral("F_CODE")}, [this](Database& db) {
            ClsTItem item;
            item.setCOLDATA(QStringLiteral("F_PARENT_CODE"), COLDATA(QStringLiteral("F_CODE")));
            // The items' cascade answers False where a plain delete would raise. requireSuccess
            // turns that False into an error, which makes the owner's transaction roll back;
            // without it the owner would be deleted while its items stayed.
            requireSuccess(item.DeleteParentCode(db));
        });
    }
};

class TableRecordTest : public pel::test::AppTest {
protected:
    DatabasePtr sampleDatabase() {
        return test::makeRecordDatabase(app.path(QStringLiteral("Sample.MDB")), {&ClsTSample::definition()});
    }
    static int count(Database& db, const QString& table) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    static QVariant field(Database& db, const QString& sql) { return db.scalar(sql); }
};

TEST_F(TableRecordTest, ColumnsResolveByIndexOrExactName) {
    ClsTSample r;
    // Each column holds ten times its own index, so a value read tells which column was found: 110
    // can only come from F_PRICE at 11.
    for (qint32 i = 1; i <= r.ItemCount(); ++i)
        r.setCOLDATA(i, i * 10);
    struct Case {
        const char* name;
        QVariant index;
        qint32 resolved;  // 0: out of range
    };
    const Case cases[] = {
        {"an index", 3, 3},
        {"a numeric text is an index", QStringLiteral("3"), 3},
        {"a fraction goes to the nearest index", 2.6, 3},
        {"a name", QStringLiteral("F_PRICE"), 11},
        {"a name made at run time", QString::fromLatin1("F_PRI") + QLatin1String("CE"), 11},
        {"another name", QStringLiteral("F_CODE"), 1},
        {"names are case-sensitive", QStringLiteral("f_code"), 0},
        {"a name no column has", QStringLiteral("F_NONE"), 0},
        {"a name made at run time that no column has", QString::fromLatin1("F_NO") + QLatin1String("NE"), 0},
        {"index 0", 0, 0},
        {"ItemCount + 1", 14, 0},
        {"a number beyond any index", 1e12, 0},
        {"Empty", QVariant(), 0},
        {"Null", Null(), 0},
    };
    // Asked twice over: a name asked before is the same column again.
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(r.CheckIndex(c.index), c.resolved > 0);
            if (c.resolved > 0) {
                EXPECT_EQ(r.COLDATA(c.index), QVariant(c.resolved * 10));
                EXPECT_EQ(r.ColTitle(c.index), r.ColTitle(c.resolved));
                EXPECT_EQ(r.ColTypeDB(c.index), r.ColTypeDB(c.resolved));
            } else {
                // An index out of range is met in three ways: these reads raise, ColTypeDB answers
                // 0, and a write is dropped without a word. A caller who must know whether a write
                // arrived has to ask CheckIndex first.
                for (const auto& read : std::initializer_list<std::function<void()>>{
                         [&] { r.COLDATA(c.index); }, [&] { r.ColTitle(c.index); }, [&] { r.ColType(c.index); },
                         [&] { r.FieldLength(c.index); }, [&] { r.FieldDBLength(c.index); }})
                    EXPECT_EQ(errorNumberOf(read), vberr::SubscriptOutOfRange);
                EXPECT_EQ(r.ColTypeDB(c.index), 0);
                // A write out of range stores nothing anywhere.
                r.setCOLDATA(c.index, 999);
                for (qint32 i = 1; i <= r.ItemCount(); ++i)
                    ASSERT_EQ(r.COLDATA(i), QVariant(i * 10));
            }
        }
    EXPECT_EQ(r.ColIndex(QStringLiteral("F_PRICE")), 11);
    // A name not found answers ItemCount + 1, here 14, instead of raising. CheckIndex refuses that
    // index, so a write made with it changes no column.
    EXPECT_EQ(r.ColIndex(QStringLiteral("3")), 14) << "ColIndex takes names only";
    EXPECT_EQ(r.ColIndex(QStringLiteral("f_price")), 14);
    EXPECT_EQ(r.ColName(11), QStringLiteral("F_PRICE"));
    EXPECT_EQ(errorNumberOf([&] { r.ColName(0); }), vberr::SubscriptOutOfRange);
}

TEST_F(TableRecordTest, MetadataComesFromTheDefinition) {
    ClsTSample r;
    EXPECT_EQ(r.TableName(), QStringLiteral("T_SAMPLE"));
    EXPECT_EQ(r.ItemCount(), 13);
    EXPECT_EQ(r.ColTitle(QStringLiteral("F_NAME")), QStringLiteral("名称"));
    EXPECT_EQ(r.ColType(QStringLiteral("F_NAME")), QStringLiteral("String"));
    EXPECT_EQ(r.FieldLength(QStringLiteral("F_NAME")), 250);
    EXPECT_EQ(r.FieldDBLength(QStringLiteral("F_NAME")), 10);
    const std::pair<const char*, qint16> types[] = {
        {"F_FLAG", 1},   {"F_BYTE", 2},  {"F_SHORT", 3}, {"F_CODE", 4},  {"F_MONEY", 5},
        {"F_SINGLE", 6}, {"F_PRICE", 7}, {"F_DATE", 8},  {"F_NAME", 10}, {"F_MEMO", 12},
    };
    for (const auto& [name, code] : types)
        EXPECT_EQ(r.ColTypeDB(QString::fromLatin1(name)), code) << name;
    EXPECT_TRUE(r.DirtyEvent());
    EXPECT_FALSE(r.COLDATA(1).isValid()) << "a new record holds no values";
}

TEST_F(TableRecordTest, ClearGivesEachTypeItsEmptyValueThenTheDefaults) {
    ClsTSample r;
    r.Clear();
    // F_TOTAL is still 0 after the default rate is set, because the price is 0 by then: 0 × 100 /
    // 100. QVariant compares numbers of different types by value, so one expectation serves the
    // whole and the real columns.
    for (const char* number : {"F_CODE", "F_BYTE", "F_SHORT", "F_SINGLE", "F_MONEY", "F_PRICE", "F_TOTAL"})
        EXPECT_EQ(r.COLDATA(QString::fromLatin1(number)), QVariant(0)) << number;
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_DATE")), QVariant(0)) << "a date is cleared to the number 0";
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_FLAG")), QVariant(false));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("")));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_MEMO")), QVariant(QStringLiteral("")));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_RATE")), QVariant(100));
    EXPECT_GT(r.derivations, 0) << "Clear writes through COLDATA, so derived columns follow";
}

TEST_F(TableRecordTest, DerivedColumnsFollowWritesOnlyWhileDirtyEventIsOn) {
    ClsTSample r;
    r.Clear();
    r.setCOLDATA(QStringLiteral("F_PRICE"), 2000);
    // The price alone gave 2000 × 100 / 100 = 2000 with the default rate; this second write
    // recomputes to 2000 × 103.5 / 100 = 2070.
    r.setCOLDATA(QStringLiteral("F_RATE"), 103.5);
    EXPECT_DOUBLE_EQ(r.COLDATA(QStringLiteral("F_TOTAL")).toDouble(), 2070);

    r.setDirtyEvent(false);
    // A recomputation here would give 3000 × 103.5 / 100 = 3105; the total staying at 2070 shows
    // that the price was stored without one.
    r.setCOLDATA(QStringLiteral("F_PRICE"), 3000);
    EXPECT_DOUBLE_EQ(r.COLDATA(QStringLiteral("F_TOTAL")).toDouble(), 2070);
    r.setDirtyEvent(true);

    // Copies and loads never recompute, and leave the switch as they found it.
    ClsTSample source;
    source.Clear();
    source.setCOLDATA(QStringLiteral("F_PRICE"), 5000);
    // F_TOTAL is neither the price nor the rate, so writing it starts no recomputation and the 1
    // stays. Were the copy below to recompute, it would show 5000 instead.
    source.setCOLDATA(QStringLiteral("F_TOTAL"), 1);
    const int before = r.derivations;
    r.CopyData(source);
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_TOTAL")), QVariant(1));
    r.CopyDataETC(source);
    EXPECT_EQ(r.derivations, before);
    EXPECT_TRUE(r.DirtyEvent());
    // Copying with the switch already off tells restoring it from simply turning it on at the end.
    r.setDirtyEvent(false);
    r.CopyData(source);
    EXPECT_FALSE(r.DirtyEvent());
}

TEST_F(TableRecordTest, TheClassIsToldWhatAColumnHeldBeforeEachStore) {
    ClsTSample r;
    r.setCOLDATA(QStringLiteral("F_PRICE"), 2000);
    r.setCOLDATA(QStringLiteral("F_PRICE"), 2000);
    r.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("a"));
    // A number column of the record takes this text as it is. The value is held against the
    // field's type later, when the row is written to the database.
    r.setCOLDATA(QStringLiteral("F_PRICE"), QStringLiteral("abc"));
    // Four writes give four entries although three of them recomputed F_TOTAL: the derived store
    // is not reported.
    ASSERT_EQ(r.previousValues.size(), 4);
    EXPECT_FALSE(r.previousValues.at(0).isValid()) << "a new record's column held nothing";
    EXPECT_EQ(r.previousValues.at(1), QVariant(2000)) << "told also when the value did not change";
    EXPECT_FALSE(r.previousValues.at(2).isValid());
    EXPECT_EQ(r.previousValues.at(3), QVariant(2000));
}

TEST_F(TableRecordTest, CopyDataCopiesByPositionAndCopyDataETCByName) {
    ClsTShi shi;
    shi.Clear();
    // The value names the record and the position it came from, so that after a copy each column
    // shows its source. The texts go into the code columns as well, since the record itself does
    // not convert them.
    for (qint32 i = 1; i <= shi.ItemCount(); ++i)
        shi.setCOLDATA(i, QStringLiteral("shi%1").arg(i));
    ClsTKen ken;
    for (qint32 i = 1; i <= ken.ItemCount(); ++i)
        ken.setCOLDATA(i, QStringLiteral("ken%1").arg(i));

    // From more columns: only as many as the target has.
    ClsTKen byPosition;
    byPosition.CopyData(shi);
    EXPECT_EQ(byPosition.COLDATA(3), QVariant(QStringLiteral("shi3")));

    // From fewer columns: the common positions; the rest keep their values.
    ClsTShi fromKen;
    // Filling the target from shi first makes the untouched positions recognizable: T_KEN has
    // three columns, so position 4 must still say shi4 after the second copy.
    fromKen.CopyData(shi);
    fromKen.CopyData(ken);
    EXPECT_EQ(fromKen.COLDATA(3), QVariant(QStringLiteral("ken3")));
    EXPECT_EQ(fromKen.COLDATA(4), QVariant(QStringLiteral("shi4")));

    // By name: T_KEN and T_SHI share F_CODE, F_DISPCODE and F_NAME, at other positions.
    ClsTShi byName;
    byName.CopyData(shi);
    // By position, ken2 would land in F_PARENT_CODE, the second column of T_SHI. By name it
    // reaches F_DISPCODE, and the columns T_KEN lacks, such as F_PARENT_CODE and F_KIJUN_NAME,
    // keep what they held.
    byName.CopyDataETC(ken);
    EXPECT_EQ(byName.COLDATA(QStringLiteral("F_CODE")), QVariant(QStringLiteral("ken1")));
    EXPECT_EQ(byName.COLDATA(QStringLiteral("F_DISPCODE")), QVariant(QStringLiteral("ken2")));
    EXPECT_EQ(byName.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("ken3")));
    EXPECT_EQ(byName.COLDATA(QStringLiteral("F_PARENT_CODE")), QVariant(QStringLiteral("shi2")));
    EXPECT_EQ(byName.COLDATA(QStringLiteral("F_KIJUN_NAME")), QVariant(QStringLiteral("shi7")));
}

TEST_F(TableRecordTest, RsToObjReadsNullAsEmptyTextOrZeroAndKeepsColumnsWithoutAField) {
    DatabasePtr db = sampleDatabase();
    db->execute(QStringLiteral("INSERT INTO T_SAMPLE (F_CODE) VALUES (1)"));
    // These two columns were given 0 by the table's defaults on the insert, so they are set to
    // NULL here. The other columns checked below have no default and are NULL already.
    db->execute(QStringLiteral("UPDATE T_SAMPLE SET F_SHORT = NULL, F_PRICE = NULL"));
    ClsTSample r;
    RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_SAMPLE"));
    r.RsToObj(*rs);
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("")));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_MEMO")), QVariant(QStringLiteral("")));
    for (const char* number : {"F_SHORT", "F_PRICE", "F_FLAG", "F_BYTE", "F_DATE"})
        EXPECT_EQ(r.COLDATA(QString::fromLatin1(number)), QVariant(0)) << number;
    EXPECT_EQ(r.derivations, 0) << "loading never recomputes";

    ClsTSample partial;
    // The query below selects no F_PRICE, so this value must survive the load. A record loaded
    // from a partial query therefore mixes new values with those it held before.
    partial.setCOLDATA(QStringLiteral("F_PRICE"), 12.5);
    RecordsetPtr some = db->openSnapshot(QStringLiteral("SELECT F_CODE, F_NAME FROM T_SAMPLE"));
    partial.RsToObj(*some);
    EXPECT_EQ(partial.COLDATA(QStringLiteral("F_CODE")), QVariant(1));
    EXPECT_EQ(partial.COLDATA(QStringLiteral("F_PRICE")), QVariant(12.5));
}

TEST_F(TableRecordTest, ObjToRsWritesByTheNullRulesAndSkipsARefusedValue) {
    DatabasePtr db = sampleDatabase();
    ClsTSample r;
    r.setCOLDATA(QStringLiteral("F_CODE"), 1);
    r.setCOLDATA(QStringLiteral("F_PRICE"), QStringLiteral(""));
    r.setCOLDATA(QStringLiteral("F_RATE"), Null());
    r.setCOLDATA(QStringLiteral("F_MEMO"), Null());
    r.setCOLDATA(QStringLiteral("F_SHORT"), QStringLiteral("12"));
    r.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("12345678901"));  // 11 of 10 characters
    RecordsetPtr rs = db->openTable(QStringLiteral("T_SAMPLE"));
    rs->addNew();
    // True does not mean that each value went in: the name of 11 characters is left out and the
    // answer is still True. InsertRec and UpdateRec differ here, as they answer False for such a
    // value and write nothing.
    EXPECT_TRUE(r.ObjToRs(*rs));
    rs->update();
    EXPECT_EQ(field(*db, QStringLiteral("SELECT F_PRICE FROM T_SAMPLE")), QVariant(0.0));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT F_RATE FROM T_SAMPLE")), QVariant(0.0));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT F_MEMO FROM T_SAMPLE")), QVariant(QStringLiteral("")));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT F_SHORT FROM T_SAMPLE")), QVariant(12));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT F_BYTE FROM T_SAMPLE")), QVariant(0)) << "never set: 0";
    EXPECT_TRUE(IsNull(field(*db, QStringLiteral("SELECT F_NAME FROM T_SAMPLE")))) << "refused: left out";
}

TEST_F(TableRecordTest, IntegersWiderThanTheirColumnAreReadAsTheyAreAndRefusedOnWrite) {
    // A file written elsewhere, without the program's checks, may hold numbers no field of the
    // column's type can: they must reach the program as they are, never wrapped into the field.
    DatabasePtr source = Database::create(app.path(QStringLiteral("Source.MDB")));
    // The declared types set no limits in SQLite: an integer column keeps values of up to 64 bits
    // whatever its name. The plain INSERTs below can therefore store 256 under TINYINT.
    source->execute(QStringLiteral("CREATE TABLE T_SAMPLE (F_CODE INTEGER PRIMARY KEY, F_PARENT_CODE INTEGER, "
                                   "F_BYTE TINYINT, F_SHORT SMALLINT)"));
    DatabasePtr target = sampleDatabase();
    ClsTSample kept;
    kept.Clear();
    // This row is edited again in each case below. A value of 7 in the three columns gives it a
    // valid start.
    for (const char* column : {"F_PARENT_CODE", "F_BYTE", "F_SHORT"})
        kept.setCOLDATA(QString::fromLatin1(column), 7);
    ASSERT_TRUE(kept.InsertRec(*target));
    const QVariant keptCode = kept.COLDATA(QStringLiteral("F_CODE"));

    // Two to the power of 32 plus 5 becomes 5 when cut to 32 bits, and 5 fits a Byte. Such a case
    // catches a conversion that narrows the number first and checks the range afterwards, which
    // 256 alone would not.
    const qint64 beyond32Bits = qint64(1) << 32;
    struct Case {
        const char* column;
        qint64 value;
        bool fits;
    };
    // For each column the values that fit come before those that do not, so the kept row holds a
    // known limit of the column by the time a refused value is tried on it.
    const Case cases[] = {
        {"F_BYTE", 0, true},
        {"F_BYTE", 255, true},
        {"F_BYTE", -1, false},
        {"F_BYTE", 256, false},
        {"F_BYTE", beyond32Bits + 5, false},
        {"F_SHORT", -32768, true},
        {"F_SHORT", 32767, true},
        {"F_SHORT", -32769, false},
        {"F_SHORT", 32768, false},
        {"F_SHORT", beyond32Bits + 12, false},
        {"F_PARENT_CODE", -2147483648LL, true},
        {"F_PARENT_CODE", 2147483647LL, true},
        {"F_PARENT_CODE", -2147483649LL, false},
        {"F_PARENT_CODE", 2147483648LL, false},
        {"F_PARENT_CODE", -beyond32Bits - 3, false},
    };
    qint32 code = 0;
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(column).arg(c.value).toStdString());
        source->execute(QStringLiteral("INSERT INTO T_SAMPLE (F_CODE, %1) VALUES (?, ?)").arg(column), {++code, c.value});
        const QString select = QStringLiteral("SELECT * FROM T_SAMPLE WHERE F_CODE = ?");

        // Reading: the recordset and the record see the number the file holds.
        RecordsetPtr rs = source->openSnapshot(select, {code});
        ASSERT_FALSE(rs->eof());
        EXPECT_EQ(rs->value(column).toLongLong(), c.value);
        ClsTSample read;
        read.setCOLDATA(QStringLiteral("F_CODE"), code);
        ASSERT_TRUE(read.ReadPrimary(*source));
        EXPECT_EQ(read.COLDATA(column).toLongLong(), c.value);

        // Copying: the number goes over as it is.
        ClsTSample copy;
        copy.Clear();
        copy.CopyData(read);
        EXPECT_EQ(copy.COLDATA(column).toLongLong(), c.value);

        // Writing: a number the column holds goes in; one it cannot hold is refused with the
        // column named, and nothing is written.
        const int rows = count(*target, QStringLiteral("T_SAMPLE"));
        ClsTSample added;
        added.CopyData(copy);
        EXPECT_EQ(added.InsertRec(*target), c.fits);
        if (c.fits) {
            // InsertRec gave the record a new key in the target, so the row is looked up by the
            // key that added now holds and not by code, which counts the rows of the source.
            EXPECT_EQ(target->scalar(QStringLiteral("SELECT %1 FROM T_SAMPLE WHERE F_CODE = ?").arg(column),
                                     {added.COLDATA(QStringLiteral("F_CODE"))})
                          .toLongLong(),
                      c.value);
        } else {
            EXPECT_EQ(count(*target, QStringLiteral("T_SAMPLE")), rows);
            // InsertRec answers False without saying why. Going through the recordset itself
            // brings out the error, with its number and the column's name in its description.
            RecordsetPtr table = target->openTable(QStringLiteral("T_SAMPLE"));
            table->addNew();
            try {
                // The refusal comes from setValue itself, before any update(), so the pending row
                // has to be dropped with cancelUpdate afterwards.
                table->setValue(column, copy.COLDATA(column));
                ADD_FAILURE() << "not refused";
            } catch (const VbError& e) {
                EXPECT_EQ(e.number(), dberr::NumericOverflow);
                EXPECT_TRUE(e.description().contains(column)) << e.description().toStdString();
            }
            table->cancelUpdate();
        }

        // ObjToRs over a stored row: the row takes a number its column holds and keeps what it
        // had for one it cannot.
        const QString keptValue = QStringLiteral("SELECT %1 FROM T_SAMPLE WHERE F_CODE = ?").arg(column);
        // Read afresh in each case because earlier cases changed the row: once 32767 has gone into
        // F_SHORT, the refused -32769 must leave 32767 there, not the 7 of the start.
        const qint64 had = target->scalar(keptValue, {keptCode}).toLongLong();
        // The copy still carries the key it was read with, so it is given the key of the row about
        // to be edited.
        copy.setCOLDATA(QStringLiteral("F_CODE"), keptCode);
        RecordsetPtr edited = target->openDynaset(select, {keptCode});
        ASSERT_FALSE(edited->eof());
        edited->edit();
        copy.ObjToRs(*edited);
        edited->update();
        EXPECT_EQ(target->scalar(keptValue, {keptCode}).toLongLong(), c.fits ? c.value : had);
    }
}

TEST_F(TableRecordTest, InsertRecTakesTheNextKeyAfterTheLargest) {
    DatabasePtr db = sampleDatabase();
    db->execute(QStringLiteral("INSERT INTO T_SAMPLE (F_CODE, F_NAME) VALUES (5, 'old')"));
    ClsTSample r;
    r.Clear();
    // The key set by the caller plays no part: the largest key is 5, so the new row gets 6, even
    // though 2 is free. InsertRec puts the key it chose back into the record, where a caller finds
    // it.
    r.setCOLDATA(QStringLiteral("F_CODE"), 2);
    r.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("new"));
    ASSERT_TRUE(r.InsertRec(*db));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_CODE")), QVariant(6));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT F_NAME FROM T_SAMPLE WHERE F_CODE = 6")),
              QVariant(QStringLiteral("new")));
    EXPECT_EQ(count(*db, QStringLiteral("T_SAMPLE")), 2);
}

TEST_F(TableRecordTest, RefusedValuesWriteNothingAndAnswerFalse) {
    DatabasePtr db = sampleDatabase();
    ClsTSample stored;
    stored.Clear();
    stored.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("kept"));
    stored.setCOLDATA(QStringLiteral("F_PRICE"), 100);
    ASSERT_TRUE(stored.InsertRec(*db));

    struct Case {
        const char* name;
        const char* column;
        QVariant value;
    };
    const Case cases[] = {
        {"a text longer than its field", "F_NAME", QStringLiteral("12345678901")},
        {"a text that is no number in a number field", "F_SHORT", QStringLiteral("abc")},
        {"a number beyond its field", "F_BYTE", 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClsTSample r;
        r.Clear();
        // 77 is a mark: an insert that took its key before checking the values would leave 2 here,
        // the next after the stored row's 1.
        r.setCOLDATA(QStringLiteral("F_CODE"), 77);
        r.setCOLDATA(QString::fromLatin1(c.column), c.value);
        EXPECT_FALSE(r.InsertRec(*db));
        EXPECT_EQ(r.COLDATA(QStringLiteral("F_CODE")), QVariant(77)) << "no key was taken";
        EXPECT_EQ(count(*db, QStringLiteral("T_SAMPLE")), 1);

        ClsTSample changed;
        changed.setCOLDATA(QStringLiteral("F_CODE"), stored.COLDATA(QStringLiteral("F_CODE")));
        ASSERT_TRUE(changed.ReadPrimary(*db));
        // An acceptable change goes along with the refused one. If UpdateRec wrote column by
        // column until the refusal, the price would read 200; 100 shows that the row is written
        // whole or not at all.
        changed.setCOLDATA(QStringLiteral("F_PRICE"), 200);
        changed.setCOLDATA(QString::fromLatin1(c.column), c.value);
        EXPECT_FALSE(changed.UpdateRec(*db));
        EXPECT_EQ(field(*db, QStringLiteral("SELECT F_PRICE FROM T_SAMPLE")), QVariant(100.0));
        EXPECT_EQ(field(*db, QStringLiteral("SELECT F_NAME FROM T_SAMPLE")), QVariant(QStringLiteral("kept")));
    }
}

TEST_F(TableRecordTest, UpdateRecOfAMissingRowAnswersFalse) {
    DatabasePtr db = sampleDatabase();
    ClsTSample r;
    r.Clear();
    r.setCOLDATA(QStringLiteral("F_CODE"), 9);
    EXPECT_FALSE(r.UpdateRec(*db));
    // A missing row is not added instead: UpdateRec changes rows that exist and does nothing else.
    EXPECT_EQ(count(*db, QStringLiteral("T_SAMPLE")), 0);
}

TEST_F(TableRecordTest, UpdateRecWritesTheRowsOfItsKeyAndTellsWhyItFailed) {
    // Keyed on F_CODE as the program creates its tables, and a table from elsewhere whose
    // F_CODE is no key and names two rows.
    DatabasePtr keyed = sampleDatabase();
    keyed->execute(QStringLiteral("INSERT INTO T_SAMPLE (F_CODE, F_NAME) VALUES (5, 'old')"));
    DatabasePtr unkeyed = Database::create(app.path(QStringLiteral("Unkeyed.MDB")));
    // This table has two of the record's thirteen columns. UpdateRec still succeeds on it, so
    // columns of the record without a field are passed over and do not count as a failure.
    unkeyed->execute(QStringLiteral("CREATE TABLE T_SAMPLE (F_CODE INTEGER, F_NAME VARCHAR(10))"));
    unkeyed->execute(QStringLiteral("INSERT INTO T_SAMPLE (F_CODE, F_NAME) VALUES (5, 'old'), (5, 'old'), (6, 'old')"));

    struct Case {
        const char* name;
        Database* db;
        QVariant key;
        QString text;
        long error;          // what requireSuccess raises for the answer; 0 when it was True
        int rowsWithText;    // rows holding the text afterwards
    };
    const QString tooLong = QStringLiteral("12345678901");
    const Case cases[] = {
        {"a key given as text", keyed.get(), QStringLiteral("5"), QStringLiteral("text"), 0, 1},
        {"a key given as a whole double", keyed.get(), 5.0, QStringLiteral("double"), 0, 1},
        {"a missing row, before a refused value", keyed.get(), 9, tooLong, dberr::Generic, 0},
        {"a refused value of a stored row", keyed.get(), 5, tooLong, dberr::FieldTooSmall, 0},
        {"every row of a key that is no row id", unkeyed.get(), 5, QStringLiteral("both"), 0, 2},
        {"a missing row of such a table", unkeyed.get(), 7, QStringLiteral("none"), dberr::Generic, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClsTSample r;
        r.Clear();
        r.setCOLDATA(QStringLiteral("F_CODE"), c.key);
        r.setCOLDATA(QStringLiteral("F_NAME"), c.text);
        // requireSuccess raises the reason behind a False answer. Key 9 with the overlong text
        // gives the generic error, because the row is looked for before the values are checked;
        // key 5 with the same text finds its row and gives the error of the field's size.
        EXPECT_EQ(errorNumberOf([&] { requireSuccess(r.UpdateRec(*c.db)); }), c.error);
        EXPECT_EQ(c.db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_SAMPLE WHERE F_NAME = ?"), {c.text}).toInt(),
                  c.rowsWithText);
    }
    EXPECT_EQ(count(*keyed, QStringLiteral("T_SAMPLE")), 1);
    // The key still limits the write where it is not unique: both rows of code 5 were changed,
    // while the row of code 6 keeps its name.
    EXPECT_EQ(field(*unkeyed, QStringLiteral("SELECT F_NAME FROM T_SAMPLE WHERE F_CODE = 6")),
              QVariant(QStringLiteral("old")));
}

TEST_F(TableRecordTest, KeysAreBoundSoAnyTextMatchesAndAnUnsetNumberNeverDoes) {
    DatabasePtr db = sampleDatabase();
    for (const char* name : {"O'Neil", "a\"b", "x) OR (1=1"}) {
        ClsTSample r;
        r.Clear();
        r.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 3);
        r.setCOLDATA(QStringLiteral("F_NAME"), QString::fromUtf8(name));
        ASSERT_TRUE(r.InsertRec(*db)) << name;
    }
    ClsTSample found;
    // The key is given as a text although the column is a Long, and it still finds the rows stored
    // with 3.
    found.setCOLDATA(QStringLiteral("F_PARENT_CODE"), QStringLiteral("3"));
    found.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("o'neil"));
    ASSERT_TRUE(found.ReadOtherKey(*db)) << "an apostrophe is a character like any other; letter case is ignored";
    EXPECT_EQ(found.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("O'Neil")));

    ClsTSample injected;
    injected.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 3);
    // Joined into the statement, this text would close the literal and make the condition true for
    // any row. Bound as a value, it is just a name that no row has.
    injected.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("nothing') OR ('1'='1"));
    EXPECT_FALSE(injected.ReadOtherKey(*db));

    const QVariant unset[] = {QVariant(), QStringLiteral(""), QStringLiteral("  "), Null(), QStringLiteral("abc")};
    for (const QVariant& key : unset) {
        SCOPED_TRACE(key.toString().toStdString());
        ClsTSample r;
        // A mark that must outlast the failed read: a miss loads nothing into the record, so the
        // name stays as set.
        r.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("unchanged"));
        r.setCOLDATA(QStringLiteral("F_CODE"), key);
        EXPECT_FALSE(r.ReadPrimary(*db));
        EXPECT_EQ(r.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("unchanged")));
        EXPECT_FALSE(r.UpdateRec(*db));
        // An unset key is answered differently by kind of call: the read and the update say False,
        // a plain delete raises. A cascade that calls plain deletes therefore stops at an unset
        // key without checking for it.
        EXPECT_NE(errorNumberOf([&] { r.DeletePrimary(*db); }), 0) << "a plain delete raises";
        r.setCOLDATA(QStringLiteral("F_PARENT_CODE"), key);
        EXPECT_NE(errorNumberOf([&] { r.DeleteParentCode(*db); }), 0);
    }
    // None of the unset keys widened a delete to the whole table: the three rows added at the
    // start are still there.
    EXPECT_EQ(count(*db, QStringLiteral("T_SAMPLE")), 3);
}

TEST_F(TableRecordTest, ReadsTakeTheRowWithTheLowestKeyAndLeaveTheRecordOnAMiss) {
    DatabasePtr db = sampleDatabase();
    // The keys go in out of order and each price is ten times its key, so the price tells which
    // row was read: 30 means the row of key 3, the lowest, although 7 was written first.
    for (int code : {7, 3, 5})
        db->execute(
            QStringLiteral("INSERT INTO T_SAMPLE (F_CODE, F_PARENT_CODE, F_NAME, F_PRICE) VALUES (?, 1, 'x', ?)"),
            {code, code * 10});
    ClsTSample r;
    r.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
    r.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("X"));
    ASSERT_TRUE(r.ReadOtherKey(*db));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_CODE")), QVariant(3));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_PRICE")), QVariant(30.0));

    // After this miss the record is a mixture: F_CODE is the 4 that was looked for, while F_PRICE
    // is still the 30 of the row read before. A caller must heed the answer before using the other
    // columns.
    r.setCOLDATA(QStringLiteral("F_CODE"), 4);
    EXPECT_FALSE(r.ReadPrimary(*db));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_CODE")), QVariant(4));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_PRICE")), QVariant(30.0));
    r.setCOLDATA(QStringLiteral("F_CODE"), QStringLiteral("5"));
    ASSERT_TRUE(r.ReadPrimary(*db));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_PRICE")), QVariant(50.0));
}

TEST_F(TableRecordTest, PlainDeletesTakeTheirRowsOnly) {
    DatabasePtr db = sampleDatabase();
    // The remainder makes 1 the parent of codes 1 and 3, and 0 the parent of codes 2 and 4.
    // Deleting code 2 and then the rows of parent 1 must leave 4 alone.
    for (int code = 1; code <= 4; ++code)
        db->execute(QStringLiteral("INSERT INTO T_SAMPLE (F_CODE, F_PARENT_CODE) VALUES (?, ?)"), {code, code % 2});
    ClsTSample r;
    r.setCOLDATA(QStringLiteral("F_CODE"), 2);
    EXPECT_TRUE(r.DeletePrimary(*db));
    EXPECT_EQ(count(*db, QStringLiteral("T_SAMPLE")), 3);
    // F_CODE still holds 2 from the delete before, but DeleteParentCode looks at the parent's
    // column and not at it.
    r.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
    EXPECT_TRUE(r.DeleteParentCode(*db));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT GROUP_CONCAT(F_CODE) FROM T_SAMPLE")), QVariant(QStringLiteral("4")));
    r.setCOLDATA(QStringLiteral("F_CODE"), 99);
    EXPECT_TRUE(r.DeletePrimary(*db)) << "a key no row has deletes nothing";
}

// Runs the cascades on three linked tables filled through InsertRec, so the keys and parent codes
// are those the records themselves assign. It builds its own database and does not use T_SAMPLE.
class CascadeTest : public TableRecordTest {
protected:
    // The tables start empty, so keys run from 1 in the order of insertion: owner 1 has items 1
    // and 2 with notes 1 to 4, owner 2 has items 3 and 4 with notes 5 to 8. The tests name rows by
    // these numbers.
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Cascade.MDB")),
                                      {&ClsTOwner::definition(), &ClsTItem::definition(), &ClsTNote::definition()});
        // Two owners with two items each, every item with two notes.
        for (int owner = 1; owner <= 2; ++owner) {
            ClsTOwner o;
            o.Clear();
            ASSERT_TRUE(o.InsertRec(*db));
            for (int i = 0; i < 2; ++i) {
                ClsTItem item;
                // Clear has to come before the parent's code is set, as it would put that column
                // back to 0 and leave the item without its owner.
                item.Clear();
                item.setCOLDATA(QStringLiteral("F_PARENT_CODE"), o.COLDATA(QStringLiteral("F_CODE")));
                ASSERT_TRUE(item.InsertRec(*db));
                for (int n = 0; n < 2; ++n) {
                    ClsTNote note;
                    note.Clear();
                    note.setCOLDATA(QStringLiteral("F_PARENT_CODE"), item.COLDATA(QStringLiteral("F_CODE")));
                    ASSERT_TRUE(note.InsertRec(*db));
                }
            }
        }
    }
    // Gives the rows of owners, items and notes in that order, so one comparison covers the three
    // tables; the state after SetUp reads "2 4 8".
    QString counts() {
        return QStringLiteral("%1 %2 %3")
            .arg(count(*db, QStringLiteral("T_OWNER")))
            .arg(count(*db, QStringLiteral("T_ITEM")))
            .arg(count(*db, QStringLiteral("T_NOTE")));
    }
    DatabasePtr db;
};

TEST_F(CascadeTest, DeletingAnOwnerDeletesItsDescendantsOnly) {
    ClsTOwner o;
    o.setCOLDATA(QStringLiteral("F_CODE"), 1);
    EXPECT_TRUE(o.DeletePrimary(*db));
    // One owner, its two items and their four notes are gone from "2 4 8". The smallest parent
    // code left among the items is then 2, so the right owner's items went.
    EXPECT_EQ(counts(), QStringLiteral("1 2 4"));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT MIN(F_PARENT_CODE) FROM T_ITEM")), QVariant(2));
    // The cascades nest, an items' cascade inside the owner's. Level 0 shows that each transaction
    // begun was also ended, on success here and after a failure in the next test.
    EXPECT_EQ(db->transactionLevel(), 0);

    o.setCOLDATA(QStringLiteral("F_CODE"), 1);
    EXPECT_TRUE(o.DeletePrimary(*db)) << "an owner that is gone: nothing to delete";
    EXPECT_EQ(counts(), QStringLiteral("1 2 4"));
}

TEST_F(CascadeTest, AChildDeleteRaisingLeavesEveryRowAsItWas) {
    // A child's plain delete raises: without the notes' table the items' cascade fails.
    db->execute(QStringLiteral("DROP TABLE T_NOTE"));
    const QString before =
        QStringLiteral("%1 %2").arg(count(*db, QStringLiteral("T_OWNER"))).arg(count(*db, QStringLiteral("T_ITEM")));
    ClsTOwner o;
    o.setCOLDATA(QStringLiteral("F_CODE"), 1);
    // The error raised by the notes' delete does not reach the caller: the items' cascade turns it
    // into False, the owner's cascade raises again through requireSuccess, and DeletePrimary
    // answers False in the end.
    EXPECT_FALSE(o.DeletePrimary(*db));
    EXPECT_EQ(
        QStringLiteral("%1 %2").arg(count(*db, QStringLiteral("T_OWNER"))).arg(count(*db, QStringLiteral("T_ITEM"))),
        before);
    EXPECT_EQ(db->transactionLevel(), 0);

    ClsTItem item;
    // The plain delete of the base class raises for an unset key; the cascade takes the same
    // failure and answers False.
    item.setCOLDATA(QStringLiteral("F_PARENT_CODE"), QVariant());
    EXPECT_FALSE(item.DeleteParentCode(*db)) << "an unset key fails the cascade";
}

TEST_F(CascadeTest, AFailingChildCascadeRollsTheParentBack) {
    // Half way: the first item's notes are gone when the second item's last note is refused.
    // The items' cascade answers False instead of raising; the owner must not go on without it.
    db->execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON T_NOTE WHEN OLD.F_CODE = 4 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ClsTOwner o;
    o.setCOLDATA(QStringLiteral("F_CODE"), 1);
    EXPECT_FALSE(o.DeletePrimary(*db));
    // ABORT in a SQLite trigger undoes just the statement that met it, so notes 1 and 2, deleted
    // by an earlier statement, come back through the rollback of the owner's transaction. Ending
    // the items' cascade for good on its own would have lost them.
    EXPECT_EQ(counts(), QStringLiteral("2 4 8"));
}

TEST_F(CascadeTest, ASaveByReplacementFailingHalfWayKeepsTheOldRows) {
    auto replaceItems = [&](const QStringList& names) {
        // inOneTransaction rolls back and answers False when the function raises, so each step
        // inside has to raise on failure: the delete does so by itself, the insert needs
        // requireSuccess.
        return inOneTransaction(*db, [&] {
            ClsTNote note;
            note.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
            note.DeleteParentCode(*db);
            for (const QString& name : names) {
                // The same record serves for all the names, so it is cleared before each one and
                // the parent's code is set again after that.
                note.Clear();
                note.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
                note.setCOLDATA(QStringLiteral("F_TEXT"), name);
                requireSuccess(note.InsertRec(*db));
            }
        });
    };
    // The first text fits and is inserted; the second has 29 characters for a field of 20 and is
    // refused. By then the old notes are deleted and "a" is written, so both steps have to be
    // undone.
    EXPECT_FALSE(replaceItems({QStringLiteral("a"), QStringLiteral("longer than twenty characters")}));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE F_PARENT_CODE = 1")), QVariant(2));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE F_TEXT = 'a'")), QVariant(0));

    EXPECT_TRUE(replaceItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(field(*db, QStringLiteral("SELECT GROUP_CONCAT(F_TEXT) FROM T_NOTE WHERE F_PARENT_CODE = 1")),
              QVariant(QStringLiteral("a,b,c")));
    // The eight notes lose the two of item 1 and gain three: 8 - 2 + 3 = 9. The failed attempt
    // before left nothing that would change the sum.
    EXPECT_EQ(count(*db, QStringLiteral("T_NOTE")), 9);
}

TEST_F(TableRecordTest, TheTableIsCreatedFromItsDefinition) {
    DatabasePtr db = sampleDatabase();
    test::expectTableAsDefined(*db, ClsTSample::definition());
    // Numbers but "Byte" default to 0; "Boolean", "Byte" and "Date" get nothing.
    db->execute(QStringLiteral("INSERT INTO T_SAMPLE (F_CODE) VALUES (1)"));
    for (const char* zero : {"F_SHORT", "F_MONEY", "F_SINGLE", "F_PRICE"})
        EXPECT_EQ(NzVal(field(*db, QStringLiteral("SELECT %1 FROM T_SAMPLE").arg(QString::fromLatin1(zero)))), 0.0)
            << zero;
    EXPECT_FALSE(IsNull(field(*db, QStringLiteral("SELECT F_MONEY FROM T_SAMPLE"))));
    for (const char* none : {"F_FLAG", "F_BYTE", "F_DATE", "F_NAME", "F_MEMO"})
        EXPECT_TRUE(IsNull(field(*db, QStringLiteral("SELECT %1 FROM T_SAMPLE").arg(QString::fromLatin1(none)))))
            << none;
    // Creating a table that exists raises and does not replace it, so createTable cannot be used
    // to bring an older table up to date; SynchroTable does that.
    EXPECT_EQ(errorNumberOf([&] { ClsTSample::definition().createTable(*db); }), dberr::TableExists);
}

TEST_F(TableRecordTest, SynchroTableAddsEveryMissingColumnByTheFieldRule) {
    DatabasePtr db = Database::create(app.path(QStringLiteral("Old.MDB")));
    // The old table differs from the definition in three ways: most columns are missing, F_NAME is
    // 50 wide instead of 10, and F_OLD is unknown to the definition. Just the first is changed by
    // the call; the other two stay.
    db->createTable(QStringLiteral("T_SAMPLE"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                 FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 50),
                                                 FieldDef::make(QStringLiteral("F_OLD"), FieldType::Text, 5)});
    db->execute(QStringLiteral("INSERT INTO T_SAMPLE (F_CODE, F_NAME) VALUES (1, 'old row')"));
    ClsTSample r;
    EXPECT_TRUE(r.SynchroTable(*db));

    const QList<FieldDef> fields = db->fields(QStringLiteral("T_SAMPLE"));
    QStringList names;
    for (const FieldDef& f : fields)
        names << f.name;
    EXPECT_EQ(names, (QStringList{"F_CODE", "F_NAME", "F_OLD", "F_PARENT_CODE", "F_FLAG", "F_BYTE", "F_SHORT",
                                  "F_SINGLE", "F_MONEY", "F_DATE", "F_MEMO", "F_PRICE", "F_RATE", "F_TOTAL"}));
    EXPECT_EQ(fields.at(1).size, 50) << "an existing field keeps its size";
    // The first three fields were there before, so the check starts at the fourth. The added ones
    // stand at the end in the definition's order, which differs from the record's numbering, so
    // the definition is looked up by name through ColIndex.
    for (const FieldDef& f : fields.mid(3))
        EXPECT_EQ(f.type, ClsTSample::definition().column(r.ColIndex(f.name)).fieldType) << f.name.toStdString();
    // The row already there gets 0 in the new numbers but "Boolean", "Byte" and "Date".
    EXPECT_EQ(field(*db, QStringLiteral("SELECT F_SHORT FROM T_SAMPLE")), QVariant(0));
    EXPECT_TRUE(IsNull(field(*db, QStringLiteral("SELECT F_BYTE FROM T_SAMPLE"))));
    EXPECT_TRUE(IsNull(field(*db, QStringLiteral("SELECT F_MEMO FROM T_SAMPLE"))));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(TableRecordTest, SynchroTableWithoutItsTableShowsTheErrorBox) {
    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("Empty.MDB")), {});
    ClsTSample r;
    app.prompter().answer(vbOK);
    // A table that is missing altogether is not created: SynchroTable adds columns to a table that
    // exists, and otherwise shows the box and answers False. The answer to the box is queued
    // beforehand.
    EXPECT_FALSE(r.SynchroTable(*db));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().title, QStringLiteral("原因不明ｴﾗｰ"));
    EXPECT_FALSE(db->tableExists(QStringLiteral("T_SAMPLE")));
}

TEST_F(TableRecordTest, ARowRoundTrips) {
    test::expectRowRoundTrips<ClsTSample>(app.path(QStringLiteral("RoundTrip.MDB")));
}

}  // namespace
