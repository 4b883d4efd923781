/*
 * Runs the same checks over many record classes of the case database. A Table entry wraps a class
 * behind functions taking TableRecord, so one loop can create, insert and delete without naming
 * the class; key lookups go through a template helper instead. The checks cover what Clear leaves
 * in the record and in the stored row, which rows a delete by owner takes, which columns
 * ReadOtherKey matches on, and which deletes answer false. The table-driven tests use a separate
 * database file per entry, while the last test puts two tables in one.
 */
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTKobetsuSettei.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMOpt02.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <QHash>
#include <functional>
#include <memory>

using namespace pel;
using pel::test::errorNumberOf;

namespace {

class CaseTablesTest : public pel::test::AppTest {};

// A record class of the case database, reached without knowing it.
struct Table {
    const char* name;
    std::function<std::unique_ptr<TableRecord>()> make;
    // These methods are called on the concrete class, so the lambdas cast the TableRecord back to
    // it. The record passed in must come from make of the same Table; with another class the cast
    // is undefined behaviour.
    std::function<bool(TableRecord&, Database&)> insertRec;
    std::function<bool(TableRecord&, Database&)> deleteParentCode;
};

template <class Record>
Table table() {
    Table t;
    t.name = nullptr;
    t.make = [] { return std::make_unique<Record>(); };
    t.insertRec = [](TableRecord& r, Database& db) { return static_cast<Record&>(r).InsertRec(db); };
    // Set when the class has such a method, otherwise left an empty std::function. Calling an
    // empty one throws std::bad_function_call, so a class without the method cannot be listed in
    // the owner test below.
    if constexpr (requires(Record r, Database & db) { r.DeleteParentCode(db); })
        t.deleteParentCode = [](TableRecord& r, Database& db) { return static_cast<Record&>(r).DeleteParentCode(db); };
    return t;
}

TEST_F(CaseTablesTest, ClearGivesEveryColumnItsEmptyValueAndTheTableItsDefaults) {
    struct Case {
        Table table;
        QHash<QString, QVariant> defaults;  // every other column holds its empty value
    };
    // Names of the columns that Clear sets to 100 in three of the worksheets. choku gets 18 of
    // them, F_JIJYO1 to F_KIJUNKAI3.
    QHash<QString, QVariant> choku, kan, sekisan;
    for (int n = 1; n <= 3; ++n) {
        for (const char* stem : {"F_JIJYO", "F_JITEN", "F_HYOJUN", "F_TATE", "F_CHIIKI", "F_KIJUNKAI"})
            choku.insert(QString::fromLatin1(stem) + QString::number(n), 100);
    }
    // kan covers four groups and sekisan the first three: F_TAKU3_JITEN goes into both,
    // F_TAKU4_JITEN into kan alone, making 16 and 12 names.
    for (int n = 1; n <= 4; ++n) {
        for (const char* correction : {"JIJYO", "JITEN", "HYOJUN", "CHIIKI"}) {
            kan.insert(QStringLiteral("F_TAKU%1_%2").arg(n).arg(QLatin1String(correction)), 100);
            if (n <= 3)
                sekisan.insert(QStringLiteral("F_TAKU%1_%2").arg(n).arg(QLatin1String(correction)), 100);
        }
    }
    const Case cases[] = {
        {table<ClsTOMJyokyoHyojun>(), {{QStringLiteral("F_PRINT_KBN"), 1}}},
        {table<ClsTOMJyokyoChiiki>(), {{QStringLiteral("F_PRINT_KBN"), 1}}},
        {table<ClsTOMRuijiHyojun>(), {{QStringLiteral("F_PRINT_KBN"), 1}}},
        {table<ClsTOMRuijiChiiki>(), {}},
        {table<ClsTOMTaishoHyojun>(), {}},
        {table<clsTOMHendo>(), {{QStringLiteral("F_SAIYO"), 3}}},
        {table<ClsTOMJitenShuseiCalc>(), {}},
        {table<ClsTOMFukurochi>(), {}},
        {table<ClsTOMOpt02>(), {}},
        {table<ClsTKobetsuSettei>(), {}},
        {table<ClsTKijunNintei_Chiiki>(), {}},
        {table<ClsTKijunNintei_Kakuchi>(), {}},
        {table<ClsTOMShuekiChoku>(), choku},
        {table<ClsTOMShuekiKan>(), kan},
        {table<ClsTOMSekisan>(), sekisan},
        {table<ClsTOMZanchi>(),
         {{QStringLiteral("F_HYOJUN_KAKUSA"), 100},
          {QStringLiteral("F_KAKUCHI_KAKUSA"), 100},
          {QStringLiteral("F_ZANCHI_HOSEI"), 100},
          {QStringLiteral("F_ZANCHI_HOSEI_KAKUTI"), 100}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TableRecord> record = c.table.make();
        SCOPED_TRACE(record->TableName().toStdString());
        // The comparison further down walks the record's columns and looks them up in defaults, so
        // a misspelt key would go unnoticed there. This check makes it fail at once.
        for (auto it = c.defaults.begin(); it != c.defaults.end(); ++it)
            ASSERT_TRUE(record->CheckIndex(it.key())) << it.key().toStdString();

        // Clear overwrites whatever the record held, and what it gives is what InsertRec stores.
        test::fillSample(*record, 5);
        record->Clear();
        DatabasePtr db =
            test::makeRecordDatabase(app.path(record->TableName() + QStringLiteral(".MDB")), {&record->tableDef()});
        ASSERT_TRUE(c.table.insertRec(*record, *db));
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM ") + record->TableName());
        ASSERT_FALSE(rs->eof());
        // Columns are numbered from 1 and ItemCount is the last one, hence <=. The first column is
        // left out of the comparison.
        for (qint32 i = 2; i <= record->ItemCount(); ++i) {
            const QString name = record->ColName(i);
            const bool isText =
                record->ColType(i) == QLatin1String("String") || record->ColType(i) == QLatin1String("Memo");
            // The type decides the empty value of a column that defaults does not name: text for
            // String and Memo, 0 for anything else. The record is compared as it is, the stored
            // value after toString or CDbl, so the database may return a different numeric type.
            const QVariant expected = c.defaults.value(name, isText ? QVariant(QStringLiteral("")) : QVariant(0));
            EXPECT_EQ(record->COLDATA(i), expected) << name.toStdString();
            if (isText)
                EXPECT_EQ(rs->value(name).toString(), expected.toString()) << name.toStdString();
            else
                EXPECT_EQ(CDbl(rs->value(name)), CDbl(expected)) << name.toStdString();
        }
    }
}

TEST_F(CaseTablesTest, AnOwnersRowsGoWithItsDeleteAndNoOtherOwnersRows) {
    struct Case {
        Table table;
        const char* ownerColumn;
    };
    // The owner column differs between tables. Listing the wrong one would leave the real owner
    // column of the deleting record unset, and the delete then raises.
    const Case cases[] = {
        {table<ClsTOMJyokyoHyojun>(), "F_PARENT_CODE"},     {table<ClsTOMJyokyoChiiki>(), "F_PARENT_CODE"},
        {table<ClsTOMRuijiHyojun>(), "F_PARENT_CODE"},      {table<ClsTOMRuijiChiiki>(), "F_PARENT_CODE"},
        {table<ClsTOMTaishoHyojun>(), "F_PARENT_CODE"},     {table<clsTOMHendo>(), "F_JYOKYO_CODE"},
        {table<ClsTOMJitenShuseiCalc>(), "F_JYOKYO_CODE"},  {table<ClsTOMOpt02>(), "F_JYOKYO_CODE"},
        {table<ClsTKijunNintei_Chiiki>(), "F_PARENT_CODE"}, {table<ClsTKijunNintei_Kakuchi>(), "F_PARENT_CODE"},
        {table<ClsTOMShuekiChoku>(), "F_JYOKYO_CODE"},      {table<ClsTOMShuekiKan>(), "F_JYOKYO_CODE"},
        {table<ClsTOMSekisan>(), "F_JYOKYO_CODE"},          {table<ClsTOMZanchi>(), "F_TAISHO_CODE"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<TableRecord> record = c.table.make();
        record->setDirtyEvent(false);  // the sample values as written, none recomputed
        const QString owner = QString::fromLatin1(c.ownerColumn);
        const QString tableName = record->TableName();
        SCOPED_TRACE(tableName.toStdString());
        DatabasePtr db = test::makeRecordDatabase(app.path(tableName + QStringLiteral(".MDB")), {&record->tableDef()});
        // Owner 7 has rows that differ in every other column (another region kind, use, year …);
        // owner 8 one row.
        for (const auto& [seed, ownerCode] : {std::pair{1, 7}, std::pair{2, 7}, std::pair{3, 8}}) {
            test::fillSample(*record, seed);
            // Set after fillSample so that no sample value can replace it.
            record->setCOLDATA(owner, ownerCode);
            ASSERT_TRUE(c.table.insertRec(*record, *db));
        }
        auto rowsOf = [&](int ownerCode) {
            return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(tableName, owner), {ownerCode})
                .toInt();
        };

        // A new record, because the one used for the inserts still holds the values of seed 3. If
        // the delete also filtered on another column, that column would be unset here and the two
        // differing rows of owner 7 would not both go.
        std::unique_ptr<TableRecord> deleter = c.table.make();
        deleter->setCOLDATA(owner, 7);
        EXPECT_TRUE(c.table.deleteParentCode(*deleter, *db)) << "only the owner need be set";
        EXPECT_EQ(rowsOf(7), 0);
        EXPECT_EQ(rowsOf(8), 1);
        EXPECT_TRUE(c.table.deleteParentCode(*deleter, *db)) << "an owner without rows";

        // An owner that was not set must not pass for some default code. The count afterwards
        // shows that owner 8's row is still there.
        std::unique_ptr<TableRecord> unset = c.table.make();
        EXPECT_NE(errorNumberOf([&] { c.table.deleteParentCode(*unset, *db); }), 0) << "an unset owner raises";
        EXPECT_EQ(rowsOf(8), 1);
    }
}

TEST_F(CaseTablesTest, ReadOtherKeyMatchesOnExactlyItsKeyColumnsWhateverTheirText) {
    // The sample rows hold an apostrophe in every text, a land category or a use name among them.
    struct Case {
        const char* name;
        // expectReadOtherKeyOn takes the record class as a template argument, so each entry names
        // its class inside a lambda; the shared signature lets different classes sit in one list.
        std::function<void(const QString& path)> check;
    };
    // The column lists stand for the complete key, so a column added to or dropped from a lookup
    // has to change here as well.
    const Case cases[] = {
        {"fluctuation-rate period: area, year and start",
         [](const QString& path) {
             test::expectReadOtherKeyOn<clsTOMHendo>(path, {"F_JYOKYO_CODE", "F_NENDO", "F_FROM"});
         }},
        {"landlocked land: area, owner kind and owner",
         [](const QString& path) {
             test::expectReadOtherKeyOn<ClsTOMFukurochi>(path, {"F_JYOKYO_CODE", "F_DATA_KBN", "F_TAISHO_CODE"});
         }},
        {"reconciliation: area and land category",
         [](const QString& path) {
             test::expectReadOtherKeyOn<ClsTOMOpt02>(path, {"F_JYOKYO_CODE", "F_CHIMOKU"});
         }},
        {"regional criteria: area, region kind, condition and item",
         [](const QString& path) {
             test::expectReadOtherKeyOn<ClsTKijunNintei_Chiiki>(
                 path, {"F_PARENT_CODE", "F_CHIIKI_KBN", "F_JYOKEN_NAME", "F_KOMOKU_NAME"});
         }},
        {"parcel criteria: area, region kind, use and line",
         [](const QString& path) {
             test::expectReadOtherKeyOn<ClsTKijunNintei_Kakuchi>(
                 path, {"F_PARENT_CODE", "F_CHIIKI_KBN", "F_YOUTO_NAME", "F_ROW"});
         }},
        {"case factor rows: owner, condition and item",
         [](const QString& path) {
             test::expectReadOtherKeyOn<ClsTOMTaishoHyojun>(path, {"F_PARENT_CODE", "F_JYOKEN_NAME", "F_KOMOKU_NAME"});
         }},
        {"direct income worksheet: area",
         [](const QString& path) { test::expectReadOtherKeyOn<ClsTOMShuekiChoku>(path, {"F_JYOKYO_CODE"}); }},
        {"simplified income worksheet: area",
         [](const QString& path) { test::expectReadOtherKeyOn<ClsTOMShuekiKan>(path, {"F_JYOKYO_CODE"}); }},
        {"cost worksheet: area",
         [](const QString& path) { test::expectReadOtherKeyOn<ClsTOMSekisan>(path, {"F_JYOKYO_CODE"}); }},
        {"remaining-land compensation: parcel",
         [](const QString& path) { test::expectReadOtherKeyOn<ClsTOMZanchi>(path, {"F_TAISHO_CODE"}); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The counter gives every entry its own file, ReadOtherKey1.MDB to ReadOtherKey10.MDB, so
        // rows stored for one lookup cannot turn up in another.
        c.check(app.path(QStringLiteral("ReadOtherKey%1.MDB").arg(++n)));
    }
}

TEST_F(CaseTablesTest, DeletesThatAnswerFalseInsteadOfRaising) {
    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")),
                                              {&ClsTOMOpt02::definition(), &ClsTOMZanchi::definition()});
    ClsTOMOpt02 opt;
    opt.Clear();
    opt.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), 1);
    opt.setCOLDATA(QStringLiteral("F_CHIMOKU"), QStringLiteral("宅地"));
    // DeletePrimary is called on this same object further down with no key set by hand, so the
    // record must still hold its primary key after the insert.
    ASSERT_TRUE(opt.InsertRec(*db));
    ClsTOMZanchi zanchi;
    zanchi.Clear();
    zanchi.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), 4);
    ASSERT_TRUE(zanchi.InsertRec(*db));

    // No Clear here, so the key has not been set. DeletePrimary answers false to that, whereas
    // DeleteParentCode in the owner test raises for an unset owner.
    ClsTOMOpt02 unsetOpt;
    EXPECT_FALSE(unsetOpt.DeletePrimary(*db));
    ClsTOMZanchi unsetZanchi;
    EXPECT_FALSE(unsetZanchi.DeletePrimary(*db));
    EXPECT_TRUE(opt.DeletePrimary(*db));
    EXPECT_TRUE(zanchi.DeletePrimary(*db));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_OPTION02")).toInt(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIHOSHO")).toInt(), 0);
    // Dropping the table makes the next delete fail in the database itself, a second way to reach
    // false besides an unset key.
    db->execute(QStringLiteral("DROP TABLE T_OPTION02"));
    EXPECT_FALSE(opt.DeletePrimary(*db)) << "a missing table";
}

}  // namespace
