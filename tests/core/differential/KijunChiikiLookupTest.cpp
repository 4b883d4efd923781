/*
 * Tests how a content is ranked by the stored criteria rows of an area, and when such criteria
 * count as present. The fixture makes a database with the criteria table, addRow stores a row of
 * up to ten bounds, and GetKijunRank or ExistKijunNinteiChiiki is then asked about it. The rule
 * that reads the bounds depends on kind and item, and the item asked for may differ from the one
 * the row is stored under. The remaining tests cover which row is chosen, which items are
 * admitted, Null bounds, quotes in names and database errors.
 */
#include "core/differential/KijunChiikiLookup.h"
#include "core/platform/VbError.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "support/KijunFixture.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

// The condition for rows and queries unless a test names another. It serves even for items such as
// 最寄駅への接近性, because the condition only has to match the stored row and does not choose the rule.
const QString kGairo = QStringLiteral("街路条件");

class KijunChiikiLookupTest : public test::AppTest {
protected:
    // Runs before each test body, so db is set before addRow dereferences it. The list names the
    // record definitions the database is made from; the last test passes an empty list to get one
    // without the criteria table.
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")), {&ClsTKijunNintei_Chiiki::definition()});
    }
    // The bounds are start and end of rank 1, then of rank 2, and so on up to rank 5. A shorter
    // list is allowed and its missing bounds act as empty. The returned number is the row's
    // F_CODE, which some tests need to change the row afterwards by SQL.
    qint32 addRow(qint32 kind, qint32 area, const QString& komoku, const QStringList& bounds,
                  const QString& jyoken = kGairo) {
        return test::addKijunChiikiRow(*db, kind, area, jyoken, komoku, bounds);
    }
    DatabasePtr db;
};

// One criteria row and the ranks of some contents by it.
struct RuleCase {
    const char* what;
    qint32 kind;
    // The item as passed to the lookup. It differs from storedItem where several names lead to one
    // criteria row, as 舗装 of kind 6 does to 林道等の配置、構造等の状態.
    const char* sheetItem;
    const char* storedItem;  // the criteria item the row is kept under
    // Ten texts, start and end by turns, so the start of rank n is at index 2n - 2 and its end at
    // 2n - 1. Text rules use only the starts; the paving rules keep the text in the start and the
    // rate in the end.
    QStringList bounds;
    struct Probe {
        const char* data;
        const char* expected;
        // A second content, needed for the paving rate only. It comes last and has a default so
        // that the other probes can be written as a pair.
        const char* data2 = "";
    };
    std::vector<Probe> probes;
};

// Distance bounds with no gap between the ranks: 優る below 500, then steps at 1000, 1500 and 2000,
// and 劣る from 2000 on. Under a rule that reads all five ranks 700 is やや優る; a rule that skips ranks
// 2 and 4 gives nothing for it.
const QStringList kL5Row{"", "500", "500", "1000", "1000", "1500", "1500", "2000", "2000", ""};

// Walks each rule along its edges. With kL5Row, 500 is already やや優る because starts are inclusive,
// and 1000 is 普通 because ends are exclusive. "1,200" and "1200m" are read as 1200, while "約1200m"
// does not begin with a number and ranks like an empty content, below 500. An empty result means
// that no rank applies.
TEST_F(KijunChiikiLookupTest, EachRuleRanksTheContentByItsRanges) {
    // An empty or 0 bound is not the same everywhere. In the distance rule a 劣る start of 0 counts
    // as not entered, so 2500 gets nothing. In the width rule an empty 優る start is met by every
    // content: 5 lies in the 普通 band from 4 to 6, yet the first rank catches it and yields an
    // empty text. For paving, rates are compared as numbers, so "50.0" equals "50", and an empty
    // rate equals 0.
    const std::vector<RuleCase> cases = {
        {"L5: below E1, start inclusive, end exclusive, open 劣る",
         1,
         "最寄駅への接近性",
         "最寄駅への接近性",
         kL5Row,
         {{"499", "優る"},
          {"500", "やや優る"},
          {"999.9", "やや優る"},
          {"1000", "普通"},
          {"1,200", "普通"},
          {"1999", "やや劣る"},
          {"2000", "劣る"},
          {"99999", "劣る"},
          {"", "優る"},
          {"約1200m", "優る"},
          {"1200m", "普通"}}},
        {"L5 without a 劣る start: beyond やや劣る is nothing",
         1,
         "最寄駅への接近性",
         "最寄駅への接近性",
         {"", "500", "500", "1000", "1000", "1500", "1500", "2000", "", ""},
         {{"2500", ""}, {"1700", "やや劣る"}}},
        {"L5 with a 劣る start of 0",
         1,
         "最寄駅への接近性",
         "最寄駅への接近性",
         {"", "500", "500", "1000", "1000", "1500", "1500", "2000", "0", ""},
         {{"2500", ""}}},
        {"L5 on 優る, 普通, 劣る only behaves as L3",
         1,
         "最寄駅への接近性",
         "最寄駅への接近性",
         {"", "500", "", "", "500", "1000", "", "", "1000", ""},
         {{"499", "優る"}, {"700", "普通"}, {"1000", "劣る"}}},
        {"L3 reads columns 1, 3 and 5 only",
         2,
         "都心への接近性",
         "都心への接近性",
         {"", "10", "10", "20", "20", "30", "30", "40", "40", ""},
         {{"9", "優る"}, {"15", ""}, {"25", "普通"}, {"35", ""}, {"40", "劣る"}}},
        {"L3U: at or beyond S3 is 普通, never worse",
         3,
         "官公署との接近性",
         "官公署との接近性",
         {"", "300", "300", "600", "600", "900", "900", "1200", "1200", ""},
         {{"299", "優る"}, {"300", "やや優る"}, {"600", "普通"}, {"1300", "普通"}}},
        {"L3U with S3 empty",
         3,
         "官公署との接近性",
         "官公署との接近性",
         {"", "300", "300", "600"},
         {{"700", ""}, {"100", "優る"}}},
        {"公共公益施設への接近性 reads the same row by L5",
         3,
         "公共公益施設への接近性",
         "官公署との接近性",
         {"", "300", "300", "600", "600", "900", "900", "1200", "1200", ""},
         {{"1300", "劣る"}, {"1000", "やや劣る"}}},
        {"H5: from S1, bands, below E5",
         3,
         "幅員",
         "幅員",
         {"8", "", "6", "8", "4", "6", "2", "4", "", "2"},
         {{"8", "優る"}, {"7.9", "やや優る"}, {"6", "やや優る"}, {"4", "普通"}, {"2", "やや劣る"}, {"1.9", "劣る"}}},
        {"H5 with an empty 優る start takes every content and gives nothing",
         3,
         "幅員",
         "幅員",
         {"", "", "6", "8", "4", "6", "2", "4", "", "2"},
         {{"5", ""}, {"0", ""}, {"9", ""}}},
        {"H3: from S1, band 3, below E5",
         1,
         "幅員",
         "幅員",
         {"6", "", "5", "6", "4", "6", "", "", "", "4"},
         {{"6", "優る"}, {"5.5", "普通"}, {"3.9", "劣る"}}},
        {"H3 with S1 entered as 0",
         1,
         "土地の利用度",
         "土地の利用度",
         {"0", "", "", "", "40", "60", "", "", "", "40"},
         {{"50", ""}}},
        {"H3X: starts exclusive, ends inclusive",
         1,
         "画地の標準的面積",
         "画地の標準的面積",
         {"200", "", "", "", "150", "200", "", "", "", "150"},
         {{"200", "普通"}, {"200.5", "優る"}, {"150.1", "普通"}, {"150", "劣る"}, {"100", "劣る"}}},
        {"T5: the first rank whose start holds the text",
         6,
         "舗装",
         "林道等の配置、構造等の状態",
         {"良好", "", "やや良好", "", "普通", "", "やや不良", "", "不良", ""},
         {{"普通", "普通"}, {"不良", "劣る"}, {"悪い", ""}, {"", ""}}},
        {"T5: an empty content equals an empty 優る start",
         6,
         "舗装",
         "林道等の配置、構造等の状態",
         {"", "", "やや良好", "", "普通"},
         {{"", "優る"}}},
        {"P3: text and rate equal, columns 1, 3, 5",
         3,
         "舗装",
         "舗装",
         {"舗装", "100", "舗装", "80", "舗装", "50", "", "", "未舗装", ""},
         {{"舗装", "優る", "100"},
          {"舗装", "普通", "50.0"},
          {"舗装", "", "80"},
          {"舗装", "", ""},
          {"未舗装", "劣る", ""},
          {"未舗装", "劣る", "0"},
          {"未舗装", "", "10"}}},
        {"P5: all five columns",
         4,
         "舗装",
         "舗装",
         {"舗装", "100", "舗装", "80", "舗装", "50", "舗装", "20", "未舗装", ""},
         {{"舗装", "やや優る", "80"}, {"舗装", "やや劣る", "20"}, {"舗装", "", "30"}}},
        {"工業: the full-width interchange item reads the half-width criteria item",
         4,
         "高速道路Ｉ．Ｃ．への接近性",
         "高速I.C.への接近性",
         kL5Row,
         {{"1200", "普通"}}},
        {"田地: 出荷的集荷地 by L3",
         7,
         "出荷的集荷地との接近性",
         "出荷的集荷地との接近性",
         kL5Row,
         {{"700", ""}, {"1200", "普通"}}},
        {"畑地: 出荷的集荷地 by L5",
         8,
         "出荷的集荷地との接近性",
         "出荷的集荷地との接近性",
         kL5Row,
         {{"700", "やや優る"}}},
        {"田地: 幅員 as 農道の状態 by H5",
         7,
         "幅員",
         "農道の状態",
         {"4", "", "3", "4", "2", "3", "1", "2", "", "1"},
         {{"2.5", "普通"}}},
        {"宅地見込地: the distance item reads 最寄駅への接近性",
         5,
         "最寄駅への接近性-距離",
         "最寄駅への接近性",
         kL5Row,
         {{"1600", "やや劣る"}}},
    };
    qint32 area = 100;
    for (const RuleCase& c : cases) {
        // Every case gets an area of its own, the first being 101. Several cases share kind and
        // item, and in a common area the newest row would decide for all of them.
        ++area;
        addRow(c.kind, area, QString::fromUtf8(c.storedItem), c.bounds);
        for (const RuleCase::Probe& p : c.probes) {
            // The expectation does not stop the test, so the message has to name the rule and both
            // contents to show which probe failed.
            EXPECT_EQ(GetKijunRank(*db, c.kind, area, kGairo, QString::fromUtf8(c.sheetItem), QString::fromUtf8(p.data),
                                   QString::fromUtf8(p.data2))
                          .toStdString(),
                      p.expected)
                << c.what << ": " << p.data << " / " << p.data2;
        }
    }
}

// First the row has to be picked by area, kind, condition and item together, then the newest of
// the matching ones decides. The three other rows end 優る at 1000, so 700 would come out as 優る if
// any of the keys were ignored; its own row gives やや優る, from 500 to 1000.
TEST_F(KijunChiikiLookupTest, FindsTheNewestRowOfTheAreaKindConditionAndItem) {
    const QString item = QStringLiteral("最寄駅への接近性");
    // Another area, another kind and another condition hold rows that would rank 700 otherwise.
    addRow(1, 1, item, kL5Row);
    addRow(1, 2, item, {"", "1000"});
    addRow(2, 1, item, {"", "1000"});
    addRow(1, 1, item, {"", "1000"}, QStringLiteral("交通条件"));

    EXPECT_EQ(GetKijunRank(*db, 1, 1, kGairo, item, QStringLiteral("700")), QStringLiteral("やや優る"));
    EXPECT_EQ(GetKijunRank(*db, 1, 3, kGairo, item, QStringLiteral("700")), QString());  // no row

    // The older row stays in the table. With the first rank now ending at 800, 700 changes to 優る,
    // which shows that the rows are not merged.
    addRow(1, 1, item, {"", "800"});  // the later row decides
    EXPECT_EQ(GetKijunRank(*db, 1, 1, kGairo, item, QStringLiteral("700")), QStringLiteral("優る"));
}

// Two translations meet here: the condition その他条件 is looked up as その他, and for kind 7 the item
// 最寄集落への接近性 as 集落との接近性. Then 1200 falls between 1000 and 1500 and is 普通.
TEST_F(KijunChiikiLookupTest, ConditionOtherIsKeptAsその他) {
    const QString item = QStringLiteral("最寄集落への接近性");
    addRow(7, 1, QStringLiteral("集落との接近性"), kL5Row, QStringLiteral("その他"));
    EXPECT_EQ(GetKijunRank(*db, 7, 1, QStringLiteral("その他条件"), item, QStringLiteral("1200")),
              QStringLiteral("普通"));
    EXPECT_TRUE(ExistKijunNinteiChiiki(*db, 7, 1, QStringLiteral("その他条件"), item));
    // The row belongs to その他 only, so another condition must not find it.
    EXPECT_FALSE(ExistKijunNinteiChiiki(*db, 7, 1, kGairo, item));
}

// Conditions and items can contain an apostrophe, which would end a text literal if names were put
// into the SQL itself. Both lookups must take them as plain values.
TEST_F(KijunChiikiLookupTest, NamesAreValuesNotSql) {
    const QString jyoken = QStringLiteral("地主's条件");
    const QString item = QStringLiteral("地主's項目");
    addRow(1, 1, QStringLiteral("幅員"), {"6", "", "", "", "4", "6", "", "", "", "4"}, jyoken);
    // This item has no ranking rule, so it is tested through ExistKijunNinteiChiiki, which accepts
    // an item under its own name.
    addRow(1, 1, item, {"良"}, jyoken);

    EXPECT_EQ(GetKijunRank(*db, 1, 1, jyoken, QStringLiteral("幅員"), QStringLiteral("5")), QStringLiteral("普通"));
    EXPECT_TRUE(ExistKijunNinteiChiiki(*db, 1, 1, jyoken, item));
    // No condition has this text, so nothing may be found. The item does exist in the area, and a
    // condition that matched everything would give true.
    EXPECT_FALSE(ExistKijunNinteiChiiki(*db, 1, 1, QStringLiteral("x' OR '1'='1"), item));
    EXPECT_EQ(GetKijunRank(*db, 1, 1, QStringLiteral("' OR 1=1 --"), QStringLiteral("幅員"), QStringLiteral("5")),
              QString());
}

// Compares two separate things: whether an item is admitted for a kind, and whether a row stored
// under that very name ranks it. Kinds 0 and 9 are simply not admitted and give an empty rank,
// without an error.
TEST_F(KijunChiikiLookupTest, ItemsOutsideTheKindsListAreNeverRanked) {
    // Each item has a row under its own name that ranks 1 as 優る by a distance rule: only an
    // admitted item whose rule reads such a row under that name answers.
    struct Case {
        qint32 kind;
        const char* item;
        // The expected answer of IsKijunKomoku. True does not promise a rank, since some admitted
        // items have no rule or read their row under another name.
        bool gate;
        // The expected rank of content 1 by kL5Row, where a distance rule gives 優る because 1 is
        // below 500.
        const char* rank;
    };
    const Case cases[] = {
        {1, "最寄駅への接近性", true, "優る"},
        {1, "幅員", true, ""},  // larger is better: an empty 優る start gives nothing
        {2, "各画地の面積・配置の状態", true, ""},  // kept under "各画地の面積配置の状態"
        {2, "各画地の面積配置の状態", false, ""},
        {3, "公共公益施設への接近性", true, ""},  // kept under "官公署との接近性"
        {4, "高速道路Ｉ．Ｃ．への接近性", true, ""},
        {4, "高速I.C.への接近性", false, ""},
        {4, "規制", false, ""},
        {4, "公共公益施設への接近性", true, ""},  // admitted, never ranked
        {5, "標高", true, ""},                    // admitted, never ranked
        {5, "最寄駅への接近性", false, ""},
        {6, "標高", true, "優る"},
        {6, "林道等の配置、構造等の状態", false, ""},
        {7, "その他", false, ""},
        {8, "傾斜", true, ""},
        {0, "最寄駅への接近性", false, ""},
        {9, "最寄駅への接近性", false, ""},
    };
    qint32 area = 0;
    for (const Case& c : cases) {
        const QString item = QString::fromUtf8(c.item);
        EXPECT_EQ(IsKijunKomoku(c.kind, item), c.gate) << c.kind << " " << c.item;
        // The row is stored even for items that are not admitted, so an empty rank there can't be
        // put down to a missing row.
        addRow(c.kind, ++area, item, kL5Row);
        EXPECT_EQ(GetKijunRank(*db, c.kind, area, kGairo, item, QStringLiteral("1")).toStdString(), c.rank)
            << c.kind << " " << c.item;
    }
}

// Criteria exist when the newest matching row holds at least one text among its ten bounds; a row
// alone is not enough.
TEST_F(KijunChiikiLookupTest, ExistsWhenTheNewestRowHoldsABound) {
    const QString item = QStringLiteral("最寄駅への接近性");
    EXPECT_FALSE(ExistKijunNinteiChiiki(*db, 1, 1, kGairo, item));  // no row

    addRow(1, 1, item, {});
    EXPECT_FALSE(ExistKijunNinteiChiiki(*db, 1, 1, kGairo, item));  // ten empty bounds

    // Fills only the end of the fifth rank, so a check that stopped before the last bound would
    // fail.
    addRow(1, 2, item, {"", "", "", "", "", "", "", "", "", "3000"});
    EXPECT_TRUE(ExistKijunNinteiChiiki(*db, 1, 2, kGairo, item));  // the last bound alone

    addRow(1, 3, item, kL5Row);
    // An empty row added after a filled one hides it: the search does not go back to an older row
    // that has bounds. The code is kept for the update below.
    const qint32 newest = addRow(1, 3, item, {});
    EXPECT_FALSE(ExistKijunNinteiChiiki(*db, 1, 3, kGairo, item));  // the newest row is empty
    db->execute(QStringLiteral("UPDATE T_KIJUN_NINTEI_CHIIKI SET F_DATA1_S = NULL, F_DATA3_E = ' ' WHERE F_CODE = ?"),
                {newest});
    EXPECT_TRUE(ExistKijunNinteiChiiki(*db, 1, 3, kGairo, item));  // a blank is a text, Null is not

    // Items are looked up under their criteria item, others under their own name.
    addRow(6, 4, QStringLiteral("林道等の配置、構造等の状態"), {"良好"});
    // 規制 has no ranking rule for kind 4, but its criteria still count as present; here only the
    // start of the third rank is filled.
    addRow(4, 4, QStringLiteral("規制"), {"", "", "", "", "普通"});
    EXPECT_TRUE(ExistKijunNinteiChiiki(*db, 6, 4, kGairo, QStringLiteral("舗装")));
    EXPECT_TRUE(ExistKijunNinteiChiiki(*db, 4, 4, kGairo, QStringLiteral("規制")));
    EXPECT_FALSE(ExistKijunNinteiChiiki(*db, 6, 4, kGairo, QStringLiteral("規制")));
}

// Sets the first rank's bounds to Null in a text row and in a paving row, because the two rules
// treat Null differently.
TEST_F(KijunChiikiLookupTest, NullBoundsReadAsEmptyExceptForPaving) {
    const qint32 rinchi = addRow(6, 1, QStringLiteral("林道等の配置、構造等の状態"), {"", "", "良好"});
    // The third rank is 舗装 with an empty rate and the fifth 未舗装, so after the update a 舗装 content
    // can still reach 普通.
    const qint32 shogyo = addRow(3, 1, QStringLiteral("舗装"), {"", "", "", "", "舗装", "", "", "", "未舗装", ""});
    // The Nulls are written by SQL after the rows are stored, since the bounds given to addRow are
    // texts.
    db->execute(QStringLiteral("UPDATE T_KIJUN_NINTEI_CHIIKI SET F_DATA1_S = NULL, F_DATA1_E = NULL "
                               "WHERE F_CODE IN (?, ?)"),
                {rinchi, shogyo});
    // A Null text rank reads as "" and takes an empty content; a Null paving text equals nothing.
    EXPECT_EQ(GetKijunRank(*db, 6, 1, kGairo, QStringLiteral("舗装"), QString()), QStringLiteral("優る"));
    // Content and rate are both empty. If Null read as an empty text here too, the first rank
    // would match and the answer would be 優る.
    EXPECT_EQ(GetKijunRank(*db, 3, 1, kGairo, QStringLiteral("舗装"), QString(), QString()), QString());
    EXPECT_EQ(GetKijunRank(*db, 3, 1, kGairo, QStringLiteral("舗装"), QStringLiteral("舗装"), QString()),
              QStringLiteral("普通"));
}

// A failing query must come out as VbError and not pass for "no rank" or "no criteria", which
// callers could not tell from a real answer.
TEST_F(KijunChiikiLookupTest, DatabaseErrorsReachTheCaller) {
    // Replaces the fixture's database by one without tables, so any query for criteria rows has to
    // fail.
    db = test::makeRecordDatabase(app.path(QStringLiteral("Empty.MDB")), {});
    EXPECT_THROW(GetKijunRank(*db, 1, 1, kGairo, QStringLiteral("幅員"), QStringLiteral("5")), VbError);
    EXPECT_THROW(ExistKijunNinteiChiiki(*db, 1, 1, kGairo, QStringLiteral("幅員")), VbError);
    // An item without a rule asks nothing of the database.
    EXPECT_EQ(GetKijunRank(*db, 4, 1, kGairo, QStringLiteral("規制"), QStringLiteral("5")), QString());
}

}  // namespace
