/*
 * Stores values into a ClsTOMSekisan record by column name and checks what it derives from them,
 * which ChangeData signals it raises and in what order, and where a recalculation stops. Three
 * blocks compete for the final F_SEKISAN, and F_SAIYO picks among them: 0 takes the first case's
 * price, 1 the estate's, 2 the prospective land's, and 3 gives 0. The worked cases pin the
 * arithmetic, while the event tests drop the signals of the preparation first, so that the lists
 * they compare belong to a single step.
 */
#include "core/platform/VbError.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "support/VbErrors.h"
#include "support/WorksheetTesting.h"

#include <vector>

using namespace pel;
using pel::test::errorNumberOf;
using pel::test::expectWorkedCases;
using pel::test::followedBy;
using pel::test::Store;
using pel::test::storeAll;
using pel::test::val;
using pel::test::WorksheetEvents;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The prospective-land block worked through: converted price 50,000 at 80 %, 5 % incidental
// costs, development costs 10,000 over n 2 at c 0.05, n' 3, maturity r 0.05 over m 2.
const std::vector<Store> kProspective = {{"F_MIKOM_SARACHI", 50000}, {"F_MIKOM_SOCHI", 80},
                                         {"F_MIKOM_FUTAI", 5},       {"F_MIKOM_ZOSEI", 10000},
                                         {"F_MIKOM_TOUKA_N", 2},     {"F_MIKOM_TOUKA_C", 0.05},
                                         {"F_MIKOM_ZENKA_ND", 3},    {"F_MIKOM_JUKU_R", 0.05},
                                         {"F_MIKOM_JUKU_M", 2},      {"F_SAIYO", 2}};

class SekisanTest : public ::testing::Test {
protected:
    // Cleared before each test, so the corrections start at 100 and the other numbers at 0.
    void SetUp() override { r.Clear(); }
    ClsTOMSekisan r;
};

}  // namespace

TEST_F(SekisanTest, WorkedNumbersOfTheThreeBlocks) {
    // The extra stores have to follow the base set: a store of F_MIKOM_TOUKA_C recomputes
    // F_MIKOM_ZENKA, so a factor of 0 set before it would be overwritten.
    const auto prospective = [](const std::vector<Store>& more) { return followedBy(kProspective, more); };
    // Rounding differs by block. The estate's 2001 ÷ 2 = 1000.5 is cut to 1000, while the
    // prospective 1000.5 goes up to 1001, which rounding half to even would not give. The
    // pre-value factor 1 + 0.057 × 3.5 = 1.1995 is cut to 1.19, yet 1 + 0.057 × 2 = 1.114 keeps
    // its third decimal. A case's price runs 10000 × 95 % × 110 % = 10450, plus 3000 = 13450.
    expectWorkedCases<ClsTOMSekisan>({
        {"a case's raw-land price through its corrections",
         {{"F_TAKU1_KAKAKU", 10000}, {"F_TAKU1_JITEN", 95}, {"F_TAKU1_CHIIKI", 110}, {"F_TAKU1_ZOSEI", 3000}},
         {{"F_TAKU1_SOCHI", 10450}, {"F_TAKU1_SANTEI", 13450}}},
        {"a correction of 0 is left out",
         {{"F_TAKU2_KAKAKU", 10000}, {"F_TAKU2_JITEN", 0}, {"F_TAKU2_CHIIKI", 110}},
         {{"F_TAKU2_SOCHI", 11000}, {"F_TAKU1_SOCHI", 0}}},
        {"cut to the yen", {{"F_TAKU3_KAKAKU", 12345.9}}, {{"F_TAKU3_SOCHI", 12345}, {"F_TAKU3_SANTEI", 12345}}},
        {"cut toward zero", {{"F_TAKU1_KAKAKU", -12345.9}}, {{"F_TAKU1_SOCHI", -12345}}},
        {"the estate",
         {{"F_DAN_SOCHI", 60000000}, {"F_DAN_ZOSEI", 40000000}, {"F_DAN_YUKOUM2", 3000}, {"F_SAIYO", 1}},
         {{"F_DAN_TOTAL", 100000000}, {"F_DAN_SEKISAN", 33333}, {"F_SEKISAN", 33333}}},
        {"an estate without effective area",
         {{"F_DAN_SOCHI", 100000000}, {"F_DAN_YUKOUM2", 0}},
         {{"F_DAN_SEKISAN", 0}}},
        {"an estate price half-way is cut", {{"F_DAN_SOCHI", 2001}, {"F_DAN_YUKOUM2", 2}}, {{"F_DAN_SEKISAN", 1000}}},
        {"prospective land",
         kProspective,
         {{"F_MIKOM_TENKANSANTEI", 40000},
          {"F_MIKOM_FUTAISANTEI", 2000},
          {"F_MIKOM_TOUKA", 1.1},
          {"F_MIKOM_ZOSEISANTEI", 11000},
          {"F_MIKOM_ZOSEIGENKA", 27000},
          {"F_MIKOM_ZENKA", 1.15},
          {"F_MIKOM_JUKU", 1.1025},
          {"F_MIKOM_SEKISAN", 21295},
          {"F_SEKISAN", 21295}}},
        {"the pre-value factor cut to two decimals",
         prospective({{"F_MIKOM_ZENKA_ND", 3.5}, {"F_MIKOM_TOUKA_C", 0.057}}),
         {{"F_MIKOM_ZENKA", 1.19}, {"F_MIKOM_TOUKA", 1.114}}},
        {"a prospective price half-way is rounded up",
         {{"F_MIKOM_JUKU_R", 0}, {"F_MIKOM_ZENKA_ND", 0}, {"F_MIKOM_ZOSEIGENKA", 1000.5}},
         {{"F_MIKOM_JUKU", 1}, {"F_MIKOM_ZENKA", 1}, {"F_MIKOM_SEKISAN", 1001}}},
        {"no pre-value factor, no price",
         prospective({{"F_MIKOM_ZENKA", 0}}),
         {{"F_MIKOM_SEKISAN", 0}, {"F_SEKISAN", 0}}},
        {"the first case's price is the block's",
         {{"F_TAKU1_SEKISAN", 12000}, {"F_TAKU2_SEKISAN", 15000}, {"F_TAKU3_SEKISAN", 18000}},
         {{"F_SEKISAN", 12000}}},
        {"no block adopted", prospective({{"F_SAIYO", 3}}), {{"F_SEKISAN", 0}}},
    });
}

// A derived column is announced after the columns that depend on it, because its own store runs
// their recalculation first. F_SEKISAN therefore leads the estate's list, although F_DAN_TOTAL is
// computed first. It is announced there even though F_SAIYO is 0 and the estate's price is not the
// one adopted.
TEST_F(SekisanTest, EventOrders) {
    WorksheetEvents events(r);
    struct Case {
        const char* what;
        std::vector<Store> before;
        Store store;
        QStringList expected;
    };
    const std::vector<Case> cases = {
        {"a case's price", {}, {"F_TAKU1_KAKAKU", 10000}, {"F_TAKU1_SANTEI", "F_TAKU1_SOCHI"}},
        {"the estate's costs", {}, {"F_DAN_ZOSEI", 1000}, {"F_SEKISAN", "F_DAN_SEKISAN", "F_DAN_TOTAL"}},
        {"the converted price passes the chain twice",
         {{"F_MIKOM_SOCHI", 80}, {"F_MIKOM_FUTAI", 5}},
         {"F_MIKOM_SARACHI", 50000},
         {"F_SEKISAN", "F_MIKOM_SEKISAN", "F_MIKOM_ZOSEIGENKA", "F_MIKOM_TENKANSANTEI", "F_SEKISAN", "F_MIKOM_SEKISAN",
          "F_MIKOM_ZOSEIGENKA", "F_MIKOM_FUTAISANTEI"}},
        {"the rate of return moves both factors",
         {},
         {"F_MIKOM_TOUKA_C", 0.05},
         {"F_SEKISAN", "F_MIKOM_SEKISAN", "F_MIKOM_ZOSEIGENKA", "F_MIKOM_ZOSEISANTEI", "F_MIKOM_TOUKA", "F_SEKISAN",
          "F_MIKOM_SEKISAN", "F_MIKOM_ZENKA"}},
        {"the adoption, announced even unchanged", {}, {"F_SAIYO", 0}, {"F_SEKISAN"}},
        {"another case's price is no block's", {}, {"F_TAKU2_SEKISAN", 100}, {}},
        {"the reason", {}, {"F_RIYU", u("理由")}, {}},
    };
    // Clear and the preparing stores raise signals of their own; the first take() discards them,
    // so the expected list covers just the one store under test.
    for (const Case& c : cases) {
        r.Clear();
        storeAll(r, c.before);
        events.take();
        r.setCOLDATA(c.store.column, c.store.value);
        EXPECT_EQ(events.take(), c.expected) << c.what;
        // Every store recalculates, so the same store raises the same events again.
        r.setCOLDATA(c.store.column, c.store.value);
        EXPECT_EQ(events.take().size(), c.expected.size()) << c.what << ", stored again";
    }

    // The first pass through the raw-land cost still sees the old incidental costs.
    r.Clear();
    storeAll(r, {{"F_MIKOM_SOCHI", 80}, {"F_MIKOM_FUTAI", 5}});
    QList<double> costs;
    // The slot reads the column while the signal is being delivered, which shows the intermediate
    // value that a read after setCOLDATA would miss.
    QObject::connect(&r, &ClsTOMSekisan::ChangeData, [&](const QString& name) {
        if (name == u("F_MIKOM_ZOSEIGENKA"))
            costs << val(r, u("F_MIKOM_ZOSEIGENKA"));
    });
    r.setCOLDATA(u("F_MIKOM_SARACHI"), 50000);
    // 50000 × 80 % = 40000 with incidental costs still at 0, then 40000 − 2000 = 38000 once the 5
    // % has been recomputed. Development costs are 0 here.
    EXPECT_EQ(costs, QList<double>({40000, 38000}));
}

TEST_F(SekisanTest, ClearRecalculatesAsItStores) {
    ClsTOMSekisan sheet;
    storeAll(sheet, kProspective);
    // Attached after the preparing stores, so the recorder holds the signals of Clear alone.
    WorksheetEvents events(sheet);
    sheet.Clear();
    // Column numbers start at 1 and run up to and including ItemCount().
    for (qint32 i = 1; i <= sheet.ItemCount(); ++i) {
        const QString name = sheet.ColName(i);
        if (sheet.ColType(i) == u("String") || sheet.ColType(i) == u("Memo"))
            continue;
        const bool correction = name.contains(u("_JIJYO")) || name.contains(u("_JITEN")) ||
                                name.contains(u("_HYOJUN")) || name.contains(u("_CHIIKI"));
        EXPECT_EQ(CDbl(sheet.COLDATA(i)), correction ? 100 : 0) << qPrintable(name);
    }
    // The twelve corrections come last, each raising the case's price and then its raw-land price.
    QStringList expected;
    for (int k = 1; k <= 3; ++k) {
        for (int correction = 0; correction < 4; ++correction)
            expected << u("F_TAKU%1_SANTEI").arg(k) << u("F_TAKU%1_SOCHI").arg(k);
    }
    const QStringList seen = events.take();
    // Guards the mid() below: with fewer signals than expected the start position would be
    // negative. The tail compared is 3 cases × 4 corrections × 2 signals = 24 entries; what comes
    // before it is left open.
    ASSERT_GE(seen.size(), expected.size());
    EXPECT_EQ(seen.mid(seen.size() - expected.size()), expected);
}

// The steps build on one another: the prospective values stored here remain for the maturity
// check, and the unusable values left behind are what the copy at the end has to carry over.
TEST_F(SekisanTest, StoreRuleAndStops) {
    WorksheetEvents events(r);

    // A name no column has.
    r.setCOLDATA(u("F_NOPE"), 1);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(errorNumberOf([&] { r.COLDATA(u("F_NOPE")); }), vberr::SubscriptOutOfRange);
    EXPECT_EQ(r.ColIndex(u("F_NOPE")), 61);

    // A text where a number belongs ends the recalculation of the stored column.
    storeAll(r, kProspective);
    events.take();
    // The text itself is kept in its column, but F_MIKOM_TENKANSANTEI stays at the 40000 computed
    // from the former 80 %.
    r.setCOLDATA(u("F_MIKOM_SOCHI"), u("abc"));
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(val(r, u("F_MIKOM_TENKANSANTEI")), 40000);
    EXPECT_EQ(r.COLDATA(u("F_MIKOM_SOCHI")), QVariant(u("abc")));

    // A power that cannot be taken: the maturity factor keeps its value.
    storeAll(r, {{"F_MIKOM_JUKU_R", -2}});
    events.take();
    r.setCOLDATA(u("F_MIKOM_JUKU_M"), 0.5);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(val(r, u("F_MIKOM_JUKU")), 1);

    // A value beyond the fixed-point range.
    r.setCOLDATA(u("F_DAN_SOCHI"), 1e15);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(val(r, u("F_DAN_TOTAL")), 0);

    // Copies and loads store as they are.
    ClsTOMSekisan copy;
    WorksheetEvents copied(copy);
    // The source now holds a text in F_MIKOM_SOCHI and derived columns that no longer match their
    // inputs. Equality in all columns shows that CopyData takes them over without recomputing.
    copy.CopyData(r);
    EXPECT_TRUE(copied.take().isEmpty());
    for (qint32 i = 1; i <= r.ItemCount(); ++i)
        EXPECT_EQ(copy.COLDATA(i), r.COLDATA(i)) << qPrintable(r.ColName(i));
}
