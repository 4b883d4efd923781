/*
 * Tests the store of comparison tables: items in T_MAIN, each with headings, differential cells
 * and criteria that point to it by F_PARENT_CODE. The fixture writes eight items whose keys differ
 * in one respect or another, and the tests read or delete by parts of the key. Deletes are judged
 * by comparing a text summary of all four tables with the summary at the start, so lost items and
 * orphaned children both show. Item codes are used as plain numbers and depend on the order in
 * which SetUp adds the items.
 */
#include "core/platform/db/DbError.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <vector>

using namespace pel;

namespace {

// The last three members name the area and default to the general table: jr 0 with neither sign. A
// neighbourhood area has jr 1 and its number in jyokyo, a similar area jr 2 and its name in ruiji.
struct ItemKey {
    int kbn;
    int chiiki;
    const char* youto;
    const char* hijun;
    const char* jyoken;
    const char* komoku;
    int jr = 0;
    int jyokyo = 0;
    const char* ruiji = "";
};

// Sets the nine key columns and nothing else, so F_CODE and the remaining columns keep what the
// record held. This lets a test reuse a record under another key.
void setKey(ClsTHijunMain& item, const ItemKey& k) {
    item.setCOLDATA(QStringLiteral("F_KBN"), k.kbn);
    item.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), k.chiiki);
    item.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), QString::fromUtf8(k.youto));
    item.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), QString::fromUtf8(k.hijun));
    item.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QString::fromUtf8(k.jyoken));
    item.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QString::fromUtf8(k.komoku));
    item.setCOLDATA(QStringLiteral("F_JR_KBN"), k.jr);
    item.setCOLDATA(QStringLiteral("F_JYOKYO_FUGOU"), k.jyokyo);
    item.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), QString::fromUtf8(k.ruiji));
}

// A comparison-table database holding items of two tables, of both factor kinds, of two region
// kinds and of areas, each item with two ranks (two headings, four differential cells, two
// criteria cells) unless it is a bare skeleton.
class HijunStoreTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hijun.MDB")),
                                      {&ClsTHijunMain::definition(), &ClsTHijunMidashi::definition(),
                                       &ClsTHijunKakusa::definition(), &ClsTHijunJyoken::definition(),
                                       &ClsTHijunSettei::definition()});
        // Each insert below belongs to this transaction, and commit makes them permanent together.
        // The numbers at the line ends are the codes the items get, counted up in this order: a
        // further item belongs at the end, or the codes used in the tests shift.
        Transaction writing(*db);
        addItem({1, 1, "住宅地", "七次改訂", "街路条件", "幅員"});                       // 1
        addItem({2, 1, "住宅地", "七次改訂", "環境条件", "日照"});                       // 2
        addItem({1, 1, "住宅地", "七次改訂", "街路条件", "幅員", 1, 5});                 // 3: neighbourhood area 5
        addItem({1, 1, "住宅地", "七次改訂", "街路条件", "幅員", 2, 0, "A-1"});          // 4: similar area A-1
        addItem({1, 2, "住宅地", "七次改訂", "街路条件", "幅員"});                       // 5: other region kind
        addItem({1, 1, "商業地", "七次改訂", "街路条件", "幅員"});                       // 6: other use
        addItem({1, 1, "住宅地", "八次改訂", "街路条件", "幅員"});                       // 7: other table
        addItem({1, 1, "住宅地", "七次改訂", "画地条件", "間口"}, false);                // 8: skeleton
        writing.commit();
    }

    qint32 addItem(const ItemKey& k, bool withChildren = true) {
        ClsTHijunMain item;
        item.Clear();
        setKey(item, k);
        item.setCOLDATA(QStringLiteral("F_KETA"), 2);
        item.setCOLDATA(QStringLiteral("F_HASU"), 1);
        EXPECT_TRUE(item.InsertRec(*db));
        // Read only after InsertRec, which is what gives the record its code; the children need it
        // as their parent.
        const QVariant code = item.COLDATA(QStringLiteral("F_CODE"));
        if (!withChildren)
            return code.toInt();
        const QStringList ranks{QStringLiteral("優る"), QStringLiteral("普通")};
        for (int r = 1; r <= 2; ++r) {
            ClsTHijunMidashi heading;
            heading.Clear();
            heading.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
            heading.setCOLDATA(QStringLiteral("F_ROW"), r);
            heading.setCOLDATA(QStringLiteral("F_ROW_TITLE"), ranks[r - 1]);
            EXPECT_TRUE(heading.InsertRec(*db));
            // Every rank is compared with every rank, giving 2 x 2 = 4 cells. With two headings
            // and two criteria, an item with children therefore counts as 2/4/2.
            for (int c = 1; c <= 2; ++c) {
                ClsTHijunKakusa cell;
                cell.Clear();
                cell.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
                cell.setCOLDATA(QStringLiteral("F_ROW"), r);
                cell.setCOLDATA(QStringLiteral("F_COL"), c);
                cell.setCOLDATA(QStringLiteral("F_ROW_TITLE"), ranks[r - 1]);
                cell.setCOLDATA(QStringLiteral("F_COL_TITLE"), ranks[c - 1]);
                // A rank compared with itself differs by 0; the cells (1,2) and (2,1) get 2.5.
                cell.setCOLDATA(QStringLiteral("F_KAKUSA"), r == c ? 0.0 : 2.5);
                EXPECT_TRUE(cell.InsertRec(*db));
            }
            ClsTHijunJyoken criterion;
            criterion.Clear();
            criterion.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
            criterion.setCOLDATA(QStringLiteral("F_ROW"), r);
            criterion.setCOLDATA(QStringLiteral("F_COL"), 1);
            // Gives 4 for the first rank and 8 for the second, so the two criteria of an item can
            // be told apart.
            criterion.setCOLDATA(QStringLiteral("F_VALUE"), QString::number(r * 4));
            EXPECT_TRUE(criterion.InsertRec(*db));
        }
        return code.toInt();
    }

    // Every item and every parent its children name, in code order: "code:headings/cells/criteria",
    // marked "-" when the item itself is gone (its children orphaned).
    QString state() {
        // The union collects the codes of the items and of the parents named by any child, each
        // once. Starting from T_MAIN alone would hide children whose item is gone.
        RecordsetPtr rs = db->openSnapshot(QStringLiteral(
            "SELECT c, (SELECT COUNT(*) FROM T_MAIN WHERE F_CODE = c),"
            " (SELECT COUNT(*) FROM T_MIDASHI WHERE F_PARENT_CODE = c),"
            " (SELECT COUNT(*) FROM T_KAKUSA WHERE F_PARENT_CODE = c),"
            " (SELECT COUNT(*) FROM T_JYOKEN WHERE F_PARENT_CODE = c)"
            " FROM (SELECT F_CODE AS c FROM T_MAIN UNION SELECT F_PARENT_CODE FROM T_MIDASHI"
            " UNION SELECT F_PARENT_CODE FROM T_KAKUSA UNION SELECT F_PARENT_CODE FROM T_JYOKEN) ORDER BY c"));
        QStringList parts;
        for (; !rs->eof(); rs->moveNext()) {
            // Item 1 as written gives "1:2/4/2" and the skeleton "8:0/0/0". If item 2 were deleted
            // without its children, it would read "-2:2/4/2" and match no expected text.
            parts << QStringLiteral("%1%2:%3/%4/%5")
                         .arg(rs->value(1).toInt() == 1 ? QString() : QStringLiteral("-"))
                         .arg(rs->value(0).toInt())
                         .arg(rs->value(2).toInt())
                         .arg(rs->value(3).toInt())
                         .arg(rs->value(4).toInt());
        }
        return parts.join(QLatin1Char(' '));
    }

    // Builds the expected summary after a delete by dropping whole entries. The colon is part of
    // the prefix so that code 1 would not also take an entry such as 10 or 12.
    static QString without(const QString& all, const std::vector<int>& codes) {
        QStringList parts = all.split(QLatin1Char(' '));
        for (int code : codes)
            parts.removeIf([&](const QString& p) { return p.startsWith(QStringLiteral("%1:").arg(code)); });
        return parts.join(QLatin1Char(' '));
    }

    DatabasePtr db;
    // The summary right after SetUp. It must be kept in step with the items added there.
    const QString everything = QStringLiteral("1:2/4/2 2:2/4/2 3:2/4/2 4:2/4/2 5:2/4/2 6:2/4/2 7:2/4/2 8:0/0/0");
};

TEST_F(HijunStoreTest, EachTableReadsByExactlyItsOwnKey) {
    // Works on database files of its own, not on db. The three area columns are missing from the
    // key of T_MAIN, so items that differ only in area share one key.
    test::expectReadOtherKeyOn<ClsTHijunMain>(app.path(QStringLiteral("Main.MDB")),
                                              {QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN"),
                                               QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_YOUTO_NAME"),
                                               QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")});
    test::expectReadOtherKeyOn<ClsTHijunMidashi>(
        app.path(QStringLiteral("Midashi.MDB")),
        {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_ROW"), QStringLiteral("F_ROW_TITLE")});
    test::expectReadOtherKeyOn<ClsTHijunKakusa>(
        app.path(QStringLiteral("Kakusa.MDB")),
        {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_COL"), QStringLiteral("F_COL_TITLE"),
         QStringLiteral("F_ROW"), QStringLiteral("F_ROW_TITLE")});
    test::expectReadOtherKeyOn<ClsTHijunJyoken>(
        app.path(QStringLiteral("Jyoken.MDB")),
        {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_ROW"), QStringLiteral("F_COL")});
}

TEST_F(HijunStoreTest, AnItemSharedByAreaTablesReadsAsTheLowestCode) {
    // Items 1, 3 and 4 differ only in their area: all three answer the key, and the general
    // table's item, written first, is the one read whichever area the record names.
    ClsTHijunMain item;
    item.Clear();
    setKey(item, {1, 1, "住宅地", "七次改訂", "街路条件", "幅員", 2, 0, "A-1"});
    // The read overwrites the area given in the key: the record asked with 2 and A-1 and comes
    // back with 0 and an empty text.
    ASSERT_TRUE(item.ReadOtherKey(*db));
    EXPECT_EQ(item.COLDATA(QStringLiteral("F_CODE")), QVariant(1));
    EXPECT_EQ(item.COLDATA(QStringLiteral("F_JR_KBN")), QVariant(0));
    EXPECT_EQ(item.COLDATA(QStringLiteral("F_RUIJI_FUGOU")), QVariant(QString()));

    // Its codes renumbered so that the similar area's item has the lowest: that one is read now.
    db->execute(QStringLiteral("UPDATE T_MAIN SET F_CODE = 20 WHERE F_CODE = 1"));
    // The three items now have codes 20, 3 and 0. The record still names the general area from the
    // read before, so finding A-1 below shows that the code alone decides.
    db->execute(QStringLiteral("UPDATE T_MAIN SET F_CODE = 0 WHERE F_CODE = 4"));
    ASSERT_TRUE(item.ReadOtherKey(*db));
    EXPECT_EQ(item.COLDATA(QStringLiteral("F_CODE")), QVariant(0));
    EXPECT_EQ(item.COLDATA(QStringLiteral("F_RUIJI_FUGOU")), QVariant(QStringLiteral("A-1")));

    // An unset factor kind matches nothing.
    ClsTHijunMain unset;
    // The key is otherwise that of item 1, so only the factor kind set to Null afterwards can
    // cause the miss.
    setKey(unset, {1, 1, "住宅地", "七次改訂", "街路条件", "幅員"});
    unset.setCOLDATA(QStringLiteral("F_KBN"), QVariant());
    EXPECT_FALSE(unset.ReadOtherKey(*db));
}

TEST_F(HijunStoreTest, DeleteSingleTakesTheItemReadOtherKeyFinds) {
    ClsTHijunMain item;
    item.Clear();
    // The area is that of item 3, yet item 1 goes first, because the delete finds its item by the
    // key without the area.
    setKey(item, {1, 1, "住宅地", "七次改訂", "街路条件", "幅員", 1, 5});
    ASSERT_TRUE(item.DeleteHijun_Single(*db));
    EXPECT_EQ(item.COLDATA(QStringLiteral("F_CODE")), QVariant(1)) << "the record holds the item deleted";
    EXPECT_EQ(state(), without(everything, {1}));
    // The same key now finds the next lowest code: item 3 here, then item 4 in the call after it.
    ASSERT_TRUE(item.DeleteHijun_Single(*db));
    ASSERT_TRUE(item.DeleteHijun_Single(*db));
    EXPECT_EQ(state(), without(everything, {1, 3, 4}));

    // No item left with the key: nothing goes, not even the children of the code the record holds.
    item.setCOLDATA(QStringLiteral("F_CODE"), 2);
    // Answers false when no item has the key, unlike the deletes of whole tables, which answer
    // true when there is nothing to delete.
    EXPECT_FALSE(item.DeleteHijun_Single(*db));
    EXPECT_EQ(item.COLDATA(QStringLiteral("F_CODE")), QVariant(2));
    EXPECT_EQ(state(), without(everything, {1, 3, 4}));

    // A skeleton without children goes as well.
    ClsTHijunMain skeleton;
    setKey(skeleton, {1, 1, "住宅地", "七次改訂", "画地条件", "間口"});
    EXPECT_TRUE(skeleton.DeleteHijun_Single(*db));
    EXPECT_EQ(state(), without(everything, {1, 3, 4, 8}));
}

TEST_F(HijunStoreTest, DeletingATableOfOneRegionKindUseAndArea) {
    struct Case {
        const char* what;
        ItemKey key;  // F_KBN, F_JYOKEN_NAME and F_KOMOKU_NAME take no part
        std::vector<int> gone;
    };
    // The first key names factor kind 2, but items 1 and 8 of kind 1 go with item 2. What stays
    // differs in area (3, 4), region kind (5), use (6) or name (7). The last key has no items and
    // still answers true.
    const Case cases[] = {
        {"the general table, both factor kinds, skeleton included", {2, 1, "住宅地", "七次改訂", "", "", 0, 0, ""}, {1, 2, 8}},
        {"a neighbourhood area's table", {1, 1, "住宅地", "七次改訂", "x", "y", 1, 5, ""}, {3}},
        {"a similar area's table", {1, 1, "住宅地", "七次改訂", "", "", 2, 0, "A-1"}, {4}},
        {"another region kind", {1, 2, "住宅地", "七次改訂", "", "", 0, 0, ""}, {5}},
        {"a table no item has", {1, 1, "住宅地", "七次改訂", "", "", 1, 6, ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // It is never committed, so leaving the loop body rolls the delete back and the next case
        // finds all eight items again. The summary is taken before that, while the delete is still
        // visible.
        Transaction undoneAfterwards(*db);
        ClsTHijunMain table;
        table.Clear();
        setKey(table, c.key);
        EXPECT_TRUE(table.DeleteHijun_ChiikiKbn_Youto(*db));
        EXPECT_EQ(state(), without(everything, c.gone));
    }
}

TEST_F(HijunStoreTest, DeletingByNameTakesEveryTableOfTheName) {
    ClsTHijunSettei settings;
    settings.Clear();
    settings.setCOLDATA(QStringLiteral("F_KBN"), 1);
    // A settings row is added so that the count further down can show the delete leaves that table
    // alone.
    test::addRow(*db, settings);

    ClsTHijunMain table;
    table.Clear();
    table.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), QStringLiteral("七次改訂"));
    EXPECT_TRUE(table.DeleteHijunName(*db));
    // Items 1 to 6 and 8 go, whatever their region kind, use or area; only the item of the other
    // name remains.
    EXPECT_EQ(state(), QStringLiteral("7:2/4/2"));
    EXPECT_EQ(table.COLDATA(QStringLiteral("F_CODE")), QVariant(8)) << "the last item deleted";
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_HIJUNSETTEI")), QVariant(1))
        << "the calculation settings are kept by use, not by table";

    table.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), QStringLiteral("九次改訂"));
    EXPECT_TRUE(table.DeleteHijunName(*db)) << "a name no item has";
    // With nothing deleted the code is not touched, so the record still holds the 8 from the call
    // before.
    EXPECT_EQ(table.COLDATA(QStringLiteral("F_CODE")), QVariant(8));
    EXPECT_EQ(state(), QStringLiteral("7:2/4/2"));
}

TEST_F(HijunStoreTest, ADeleteFailingHalfWayLeavesEveryRowAsItWas) {
    // The criteria cells of item 4 refuse to go after items 1 and 3 lost theirs.
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON T_JYOKEN WHEN OLD.F_PARENT_CODE = 4 "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ClsTHijunMain table;
    table.Clear();
    table.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), QStringLiteral("七次改訂"));
    EXPECT_FALSE(table.DeleteHijunName(*db));
    EXPECT_EQ(state(), everything);
    // A transaction left open would make later changes depend on a commit that never comes.
    EXPECT_EQ(db->transactionLevel(), 0);

    // Here the refusing item is the only one selected, so the failure falls inside a single item:
    // those of its rows that had already gone must return.
    setKey(table, {1, 1, "住宅地", "七次改訂", "", "", 2, 0, "A-1"});
    EXPECT_FALSE(table.DeleteHijun_ChiikiKbn_Youto(*db));
    EXPECT_EQ(state(), everything);

    // Without the criteria table every delete of an item fails before anything goes.
    db->execute(QStringLiteral("DROP TABLE T_JYOKEN"));
    ClsTHijunMain item;
    setKey(item, {2, 1, "住宅地", "七次改訂", "環境条件", "日照"});
    EXPECT_FALSE(item.DeleteHijun_Single(*db));
    // The rows are counted directly because state() also reads T_JYOKEN, which no longer exists.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")), QVariant(8));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI WHERE F_PARENT_CODE = 2")), QVariant(2));
}

TEST_F(HijunStoreTest, ChildDeletesAnswerFalseInsteadOfRaising) {
    // Takes the child class as a template parameter, since the three classes share the method name
    // but each has its own table. Such a lambda has to be called through operator(), as below.
    auto check = [&]<class Child>(const char* table) {
        SCOPED_TRACE(table);
        auto rows = [&](const char* where) {
            return db->scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                  .arg(QLatin1String(table), QLatin1String(where)))
                .toInt();
        };
        // Counted before the delete, so that afterwards it can be shown that no other item lost a
        // row.
        const int others = rows("F_PARENT_CODE <> 2");
        Child child;
        child.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 2);
        EXPECT_TRUE(child.DeleteParentCode(*db));
        EXPECT_EQ(rows("F_PARENT_CODE = 2"), 0);
        EXPECT_EQ(rows("F_PARENT_CODE <> 2"), others);
        // An empty text stands for a parent that was never set; the delete must refuse it and not
        // go on with an empty condition.
        child.setCOLDATA(QStringLiteral("F_PARENT_CODE"), QString());
        EXPECT_FALSE(child.DeleteParentCode(*db)) << "an unset parent";
        // Comes last in the check, as it takes the table away. Each check drops only the table it
        // was given, so the next one still finds its own.
        db->execute(QStringLiteral("DROP TABLE %1").arg(QLatin1String(table)));
        child.setCOLDATA(QStringLiteral("F_PARENT_CODE"), 1);
        EXPECT_FALSE(child.DeleteParentCode(*db)) << "no table";
    };
    check.operator()<ClsTHijunMidashi>("T_MIDASHI");
    check.operator()<ClsTHijunKakusa>("T_KAKUSA");
    check.operator()<ClsTHijunJyoken>("T_JYOKEN");
}

TEST_F(HijunStoreTest, TheUncalledReadsRaiseTheirErrors) {
    ClsTHijunMain item;
    item.Clear();
    item.setCOLDATA(QStringLiteral("F_CODE"), 6);
    // The result is looked up in the record: item 6 is the one whose use is 商業地.
    item.GetRecFromCode(*db);
    EXPECT_EQ(item.COLDATA(QStringLiteral("F_YOUTO_NAME")), QVariant(QStringLiteral("商業地")));

    // By use, table, condition and item name: the first of items 1, 3, 4 and 5 (another region kind).
    ClsTHijunMain byName;
    // No item has factor kind 9 or region kind 9, so finding a row shows that neither is part of
    // this lookup.
    setKey(byName, {9, 9, "住宅地", "七次改訂", "街路条件", "幅員"});
    byName.GetHijunFromName(*db);
    EXPECT_EQ(byName.COLDATA(QStringLiteral("F_CODE")), QVariant(1));

    ClsTHijunJyoken criterion;
    // Criteria are numbered through all items: item 1 has codes 1 and 2, item 2 has 3 and 4. Code
    // 4 is thus the second rank of item 2, whose value is 2 x 4 = 8.
    criterion.setCOLDATA(QStringLiteral("F_CODE"), 4);
    criterion.GetRecFromCode(*db);
    EXPECT_EQ(criterion.COLDATA(QStringLiteral("F_VALUE")), QVariant(QStringLiteral("8")));

    ClsTHijunMain none;
    none.setCOLDATA(QStringLiteral("F_CODE"), 99);
    none.GetRecFromCode(*db);
    EXPECT_EQ(none.COLDATA(QStringLiteral("F_CODE")), QVariant(99)) << "no row: the record stays as it was";

    db->execute(QStringLiteral("DROP TABLE T_MAIN"));
    item.setCOLDATA(QStringLiteral("F_CODE"), 1);
    // With the table gone ReadPrimary answers false, while GetRecFromCode passes the error on to
    // its caller.
    EXPECT_FALSE(item.ReadPrimary(*db));
    EXPECT_EQ(test::errorNumberOf([&] { item.GetRecFromCode(*db); }), dberr::NoSuchTable);
}

}  // namespace

// ReadTableArea finds a table by name, region kind and use, and copies only the area of its lowest
// item code into the record. That sets it apart from ReadOtherKey, which also needs factor kind,
// condition and item name and loads the whole row.
TEST_F(HijunStoreTest, ATableAreaIsThatOfItsLowestCode) {
    // The last three members are the area expected afterwards: that of the table when found,
    // otherwise the one the key came with.
    struct Case {
        ItemKey key;
        bool found;
        qint32 jrKbn;
        qint32 jyokyoFugou;
        const char* ruijiFugou;
    };
    const Case cases[] = {
        // Items 1, 3 and 4 share name, region kind and use: the general item 1 owns the table,
        // whatever factor kind, condition, item or area the record names.
        {{2, 1, "住宅地", "七次改訂", "その他", "何か", 2, 0, "A-1"}, true, 0, 0, ""},
        {{1, 2, "住宅地", "七次改訂", "街路条件", "幅員", 1, 9}, true, 0, 0, ""},
        // No such table: the record keeps its own area.
        {{1, 3, "住宅地", "七次改訂", "街路条件", "幅員", 1, 9}, false, 1, 9, ""},
        {{1, 1, "住宅地", "九次改訂", "街路条件", "幅員", 2, 0, "B-2"}, false, 2, 0, "B-2"},
    };
    // In the second case region kind 2 leaves item 5 as the only match, and its general area
    // replaces the 1 and 9 of the key. The two misses change one part each, the region kind and
    // the name.
    for (const Case& c : cases) {
        ClsTHijunMain record;
        record.Clear();
        setKey(record, c.key);
        EXPECT_EQ(record.ReadTableArea(*db), c.found);
        EXPECT_EQ(record.COLDATA(QStringLiteral("F_JR_KBN")).toInt(), c.jrKbn);
        EXPECT_EQ(record.COLDATA(QStringLiteral("F_JYOKYO_FUGOU")).toInt(), c.jyokyoFugou);
        EXPECT_EQ(record.COLDATA(QStringLiteral("F_RUIJI_FUGOU")).toString(), QString::fromUtf8(c.ruijiFugou));
        EXPECT_EQ(record.COLDATA(QStringLiteral("F_KOMOKU_NAME")).toString(),
                  QString::fromUtf8(c.key.komoku));  // the key itself untouched
    }
    // The similar area's item renumbered to the lowest code: the table is the similar area's now.
    db->execute(QStringLiteral("UPDATE T_MAIN SET F_CODE = 0 WHERE F_CODE = 4"));
    ClsTHijunMain record;
    record.Clear();
    // The key names item 2, which belongs to the general area. Its table now also contains code 0,
    // the similar area's item, and that lower code decides the area although its condition and
    // item name differ.
    setKey(record, {1, 1, "住宅地", "七次改訂", "環境条件", "日照"});
    ASSERT_TRUE(record.ReadTableArea(*db));
    EXPECT_EQ(record.COLDATA(QStringLiteral("F_JR_KBN")).toInt(), 2);
    EXPECT_EQ(record.COLDATA(QStringLiteral("F_RUIJI_FUGOU")).toString(), QStringLiteral("A-1"));
}
