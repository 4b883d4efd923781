/*
 * Tests the functions that fill the filter lists, build the list of table items and delete the
 * selected ones. ReadHijunList finds its groups in the rows of T_MAIN but takes the items of a
 * group from the catalogue, so an item without a row is still listed while its group has others. A
 * listed item carries a HijunKey, which DeleteSelected uses to find the rows to remove. An empty
 * name or a region kind of 0 means no restriction.
 */
#include "core/editors/HijunList.h"
#include "core/factor/ClsKomokuData.h"
#include "core/records/MduPelvaro.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A folder's comparison tables: "七次改訂" for two uses of region kind 1 and for region kind 5, and
// a table whose name holds an apostrophe and a "\" for one use of region kind 1.
class HijunListTest : public test::AppTest {
protected:
    // The second use is added before the first, so a list in the order of insertion would fail the
    // check of the uses.
    void SetUp() override {
        seventh.addTables(1, GetYoutoName(1, 2));
        seventh.addTables(1, GetYoutoName(1, 1));
        seventh.addTables(5, GetYoutoName(5, 1));
        // Writes into the same database under another name. The apostrophe would end an SQL string
        // early if the name were pasted into a statement.
        test::HijunFixture odd(seventh.db(), oddName);
        odd.addTables(1, GetYoutoName(1, 1));
    }

    // The (condition, item) pairs of a list.
    static QStringList items(const QList<HijunListItem>& list) {
        QStringList out;
        for (const HijunListItem& item : list)
            out << item.jyokenName + QLatin1Char('/') + item.komokuName;
        return out;
    }

    test::HijunFixture seventh{app.path(QStringLiteral("Hijun.MDB")), u("七次改訂")};
    const QString oddName = u("O'Neil\\表");
    const QString setsumen = u("画地条件/道路の位置・規模・系統等-接面のとき");
};

TEST_F(HijunListTest, FilterListsComeFromTheRowsOfTheFactorKind) {
    // The name with the Latin O sorts before the one that starts with 七.
    EXPECT_EQ(HijunList::HijunNames(seventh.db(), 1), (QStringList{oddName, u("七次改訂")}));
    EXPECT_TRUE(HijunList::HijunNames(seventh.db(), 3).isEmpty());
    EXPECT_EQ(HijunList::ChiikiKbns(seventh.db(), 1, QString()), (QList<qint32>{1, 5}));
    EXPECT_EQ(HijunList::ChiikiKbns(seventh.db(), 2, oddName), (QList<qint32>{1}));
    // Uses in their order within the region kind, not in the order of their names.
    EXPECT_EQ(HijunList::YoutoNames(seventh.db(), 1, u("七次改訂"), 1),
              (QStringList{GetYoutoName(1, 1), GetYoutoName(1, 2)}));
    EXPECT_EQ(HijunList::YoutoNames(seventh.db(), 1, oddName, 0), (QStringList{GetYoutoName(1, 1)}));
    EXPECT_EQ(HijunList::YoutoNames(seventh.db(), 1, QString(), 5), (QStringList{GetYoutoName(5, 1)}));
}

TEST_F(HijunListTest, AllRegionKindsOfferTheNineConditions) {
    // A region kind of 0 stands for all kinds, while kind 1 below brings only its own conditions.
    const QStringList nine = HijunList::JyokenNames(1, 0);
    ASSERT_EQ(nine.size(), 9);
    EXPECT_EQ(nine.first(), u("街路条件"));
    EXPECT_EQ(nine.last(), u("その他条件"));
    const QStringList own = HijunList::JyokenNames(2, 1);
    EXPECT_LT(own.size(), 9);
    EXPECT_TRUE(own.contains(u("街路条件")));
    EXPECT_EQ(HijunList::allHijunText(2), u("(全ての比準表)"));
    EXPECT_EQ(HijunList::allHijunText(1), u("(全ての基準表)"));
}

TEST_F(HijunListTest, TheListShowsEveryCatalogueItemOfEachGroup) {
    // An item whose row is gone stays listed while its group has rows.
    seventh.db().execute(QStringLiteral("DELETE FROM T_MAIN WHERE F_KOMOKU_NAME = ? AND F_KBN = 1"), {u("幅員")});
    const QList<HijunListItem> all = HijunList::ReadHijunList(seventh.db(), 2, 1, QString(), 0, QString(), QString());
    // Items without ranks have no comparison table.
    ClsKomokuData catalogue;
    ClsKomokuData item;
    // The expected number of items is worked out from the catalogue itself, so it follows when the
    // catalogue changes.
    ASSERT_TRUE(catalogue.SeekJyokenKomoku(1, GetYoutoName(1, 1), 1));
    qint32 ranked = 0;
    // The catalogue counts its items from 1. Only those that SeekYouinData finds and that have at
    // least one rank are added up.
    for (qint32 i = 1; i <= catalogue.KomokuCnt(); ++i)
        if (item.SeekYouinData(1, GetYoutoName(1, 1), 1, catalogue.JyokenName(i), catalogue.KomokuName(i)) &&
            item.RankCnt() > 0)
            ++ranked;
    ASSERT_GT(ranked, 0);
    // Some items must be without ranks, or the counts below would also pass for a list that leaves
    // none out.
    ASSERT_LT(ranked, catalogue.KomokuCnt());
    // Compares the name as well, because two tables share region kind 1 and the same use.
    const auto inGroup = [&](const QString& name, qint32 kind, const QString& youto) {
        return std::count_if(all.begin(), all.end(), [&](const HijunListItem& item) {
            return item.hijunName == name && item.key.chiikiKbn == kind && item.youtoName == youto;
        });
    };
    // The 幅員 deleted above is among the ranked items, so a list made from the rows would come out
    // one short here and in the next line.
    EXPECT_EQ(inGroup(u("七次改訂"), 1, GetYoutoName(1, 1)), ranked);
    EXPECT_EQ(inGroup(oddName, 1, GetYoutoName(1, 1)), ranked);
    EXPECT_TRUE(items(all).contains(u("街路条件/幅員")));
    EXPECT_EQ(all.first().hijunName, oddName);  // groups in name order
    EXPECT_EQ(all.first().chiikiName, u("住宅地域"));
    EXPECT_EQ(all.first().key.kbn, 1);

    const QList<HijunListItem> odd =
        HijunList::ReadHijunList(seventh.db(), 2, 1, oddName, 1, GetYoutoName(1, 1), u("街路条件"));
    ASSERT_FALSE(odd.isEmpty());
    for (const HijunListItem& item : odd) {
        EXPECT_EQ(item.key.hijunName, oddName);
        EXPECT_EQ(item.jyokenName, u("街路条件"));
    }
}

TEST_F(HijunListTest, TheContactItemOfRegionKindFiveHasNoComparisonTable) {
    // Only the kind of table changes between the calls: 2 asks for comparison tables and 1 for
    // criteria tables.
    const auto list = [&](qint32 tableKind) {
        return items(HijunList::ReadHijunList(seventh.db(), tableKind, 1, u("七次改訂"), 5, QString(), u("画地条件")));
    };
    EXPECT_FALSE(list(2).contains(setsumen));
    // Guards the check above, which an empty list would pass too.
    EXPECT_FALSE(list(2).isEmpty());
    EXPECT_TRUE(list(1).contains(setsumen));  // it has criteria titles

    HijunKey key;
    key.kbn = 1;
    key.chiikiKbn = 5;
    key.jyokenName = u("画地条件");
    key.komokuName = u("道路の位置・規模・系統等-接面のとき");
    EXPECT_TRUE(HijunList::IsRefusedItem(key));
    // The same item under factor kind 2 is accepted, so the refusal depends on more than the two
    // names.
    key.kbn = 2;
    EXPECT_FALSE(HijunList::IsRefusedItem(key));
}

TEST_F(HijunListTest, AnAreaTablesItemsCarryItsArea) {
    // Gives the tables of region kind 5 to a similar area. Those of region kind 1 are left without
    // one, which the second list below relies on.
    seventh.db().execute(
        QStringLiteral("UPDATE T_MAIN SET F_JR_KBN = 2, F_RUIJI_FUGOU = 'R-1' WHERE F_CHIIKI_KBN = 5"));
    const QList<HijunListItem> list =
        HijunList::ReadHijunList(seventh.db(), 2, 1, u("七次改訂"), 5, QString(), QString());
    ASSERT_FALSE(list.isEmpty());
    for (const HijunListItem& item : list) {
        EXPECT_EQ(item.key.jrKbn, 2);
        EXPECT_EQ(item.key.ruijiFugou, QStringLiteral("R-1"));
    }
    const QList<HijunListItem> general =
        HijunList::ReadHijunList(seventh.db(), 2, 1, u("七次改訂"), 1, QString(), QString());
    ASSERT_FALSE(general.isEmpty());
    EXPECT_EQ(general.first().key.jrKbn, 0);
}

TEST_F(HijunListTest, DeletingSelectedItemsTakesTheirRowsFromTheLastToTheFirst) {
    QList<HijunKey> selected;
    for (const HijunListItem& item : HijunList::ReadHijunList(seventh.db(), 2, 1, oddName, 1, QString(), u("街路条件")))
        selected << item.key;
    // The first item loses its row below, and at least one more is needed for something to be
    // deleted.
    ASSERT_GE(selected.size(), 2);
    const HijunKey missing = selected.at(0);
    // The item at index 0 stays in the selection although its row is gone.
    seventh.db().execute(
        QStringLiteral("DELETE FROM T_MAIN WHERE F_HIJUN_NAME = ? AND F_KOMOKU_NAME = ? AND F_KBN = 1"),
        {oddName, missing.komokuName});
    // Clears the header rows orphaned by the statement above, so that the count of orphans at the
    // end tells of DeleteSelected alone.
    seventh.db().execute(
        QStringLiteral("DELETE FROM T_MIDASHI WHERE F_PARENT_CODE NOT IN (SELECT F_CODE FROM T_MAIN)"));
    const int before = seventh.db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toInt();

    EXPECT_TRUE(HijunList::DeleteSelected(seventh.db(), {}).isEmpty());
    app.prompter().answer(vbCancel);
    EXPECT_TRUE(HijunList::DeleteSelected(seventh.db(), selected).isEmpty());
    EXPECT_EQ(app.prompter().boxes().last().text,
              u("選択中の比準表を削除します。\r\n比準表は削除すると元に戻せませんがよろしいですか？"));

    app.prompter().answer(vbOK);
    // With four items selected this gives 3, 2, 1. Going from last to first, a caller can take the
    // entries out of its list one by one without shifting the indices still to come.
    QList<qint32> expected;
    for (qint32 i = qint32(selected.size()) - 1; i >= 1; --i)
        expected << i;  // the item without a row is not deleted
    EXPECT_EQ(HijunList::DeleteSelected(seventh.db(), selected), expected);
    // One row of T_MAIN goes for each deleted item, and index 0 had none to lose.
    EXPECT_EQ(seventh.db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_MAIN")).toInt(),
              before - (selected.size() - 1));
    EXPECT_EQ(seventh.db()
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI WHERE F_PARENT_CODE NOT IN "
                                         "(SELECT F_CODE FROM T_MAIN)"))
                  .toInt(),
              0);
    // The group keeps its other rows: the deleted items are listed again.
    EXPECT_EQ(HijunList::ReadHijunList(seventh.db(), 2, 1, oddName, 1, QString(), u("街路条件")).size(),
              selected.size());
}

}  // namespace
