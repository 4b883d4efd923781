/*
 * Checks a worksheet record that prices land from its income: rental cases numbered by slot, a
 * farmland part and a forest part. The tests store inputs by column name and read computed columns
 * back, since a store itself sets off the recalculation. WorksheetEvents gathers the names the
 * record announces, and take() hands over and empties that list, so a take() whose result is
 * dropped clears the way for the next check. The fixture's record is cleared before each test,
 * while the table-driven tests build a new sheet per case.
 */
#include "core/platform/VbError.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"
#include "support/VbErrors.h"
#include "support/WorksheetTesting.h"

#include <vector>

using namespace pel;
using pel::test::errorNumberOf;
using pel::test::Store;
using pel::test::storeAll;
using pel::test::val;
using pel::test::WorksheetEvents;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

QString taku(int n, const char* part) {
    return u("F_TAKU%1_%2").arg(n).arg(u(part));
}

class ShuekiKanTest : public ::testing::Test {
protected:
    // Clear() puts the corrections at 100 and the other numbers at 0, the start the tests on r
    // count on.
    void SetUp() override { r.Clear(); }
    ClsTOMShuekiKan r;
};

}  // namespace

// Land is income less expenses less the building's share; price is land over the rate in percent
// and over the site area, times the four corrections in percent. The neutral row gives 1000000 /
// 0.05 / 200 = 100000. With 95, 102.5, 100 and 110 the factor is 1.071125, and 107112.5 is cut to
// 107112. A zero area or rate gives a price of 0 and no error.
TEST_F(ShuekiKanTest, RentalCasePrices) {
    struct Case {
        const char* what;
        double income, expenses, building, site, rate;
        double jijyo, jiten, hyojun, chiiki;
        double net, land, price;
    };
    // In the loss row −3427 at a rate of 1000 % is −342.7: cutting gives −342, where rounding
    // would give −343.
    const Case cases[] = {
        {"all corrections neutral", 3000000, 1500000, 500000, 200, 5, 100, 100, 100, 100, 1500000, 1000000, 100000},
        {"the four corrections in turn", 3000000, 1500000, 500000, 200, 5, 95, 102.5, 100, 110, 1500000, 1000000,
         107112},
        {"a correction of 0 as if 100", 3000000, 1500000, 500000, 200, 5, 0, 100, 0, 100, 1500000, 1000000, 100000},
        {"no site area", 3000000, 1500000, 500000, 0, 5, 100, 100, 100, 100, 1500000, 1000000, 0},
        {"no capitalisation rate", 3000000, 1500000, 500000, 200, 0, 100, 100, 100, 100, 1500000, 1000000, 0},
        {"a loss cut toward zero", 1000, 2000, 2427, 1, 1000, 100, 100, 100, 100, -1000, -3427, -342},
    };
    for (const Case& c : cases) {
        // The same inputs give the same price in every case slot.
        for (int n : {1, 3}) {
            ClsTOMShuekiKan sheet;
            sheet.Clear();
            storeAll(sheet, {{taku(n, "SOUSHUEKI"), c.income},
                             {taku(n, "SOUHIYOU"), c.expenses},
                             {taku(n, "TATEMONO"), c.building},
                             {taku(n, "SHIKICHI"), c.site},
                             {taku(n, "RIMAWARI"), c.rate},
                             {taku(n, "JIJYO"), c.jijyo},
                             {taku(n, "JITEN"), c.jiten},
                             {taku(n, "HYOJUN"), c.hyojun},
                             {taku(n, "CHIIKI"), c.chiiki}});
            EXPECT_EQ(val(sheet, taku(n, "JUNSHUEKI")), c.net) << c.what << ", case " << n;
            EXPECT_EQ(val(sheet, taku(n, "TOCHI")), c.land) << c.what << ", case " << n;
            EXPECT_EQ(val(sheet, taku(n, "SANTEI")), c.price) << c.what << ", case " << n;
            EXPECT_EQ(val(sheet, taku(2, "SANTEI")), 0) << c.what << ": a store touches its own case only";
        }
    }
}

// Farm price is net income over the rate: 50000 / 0.04 = 1250000. The forest factor is (1 + r)^u −
// 1 with r a fraction, not a percentage: 1.05^10 − 1 = 0.628… is cut to 0.62. Forest price is
// balance over factor less capital: 2300 / 2.26 − 150 = 867.69…, cut to 867.
TEST_F(ShuekiKanTest, FarmlandAndForest) {
    struct Case {
        const char* what;
        std::vector<Store> stores;
        const char* column;
        double expected;
    };
    // The order of the stores counts. A computed column may be stored directly and keeps that
    // value until an input above it is stored. In the last row the price is already 867 when the
    // factor of 0 takes it away.
    const std::vector<Case> cases = {
        {"farm net income", {{"F_NOU_SOSHUNYU", 120000}, {"F_NOU_KEIEIHI", 70000}}, "F_NOU_JUNSHUNYU", 50000},
        {"farm price",
         {{"F_NOU_SOSHUNYU", 120000}, {"F_NOU_KEIEIHI", 70000}, {"F_NOU_RIMAWARI", 4}},
         "F_NOU_SHUEKI",
         1250000},
        {"farm price cut", {{"F_NOU_JUNSHUNYU", 50000}, {"F_NOU_RIMAWARI", 3}}, "F_NOU_SHUEKI", 1666666},
        {"no farm rate", {{"F_NOU_JUNSHUNYU", 50000}, {"F_NOU_RIMAWARI", 0}}, "F_NOU_SHUEKI", 0},
        {"forest balance",
         {{"F_RIN_BATSUSHUNYU", 2000}, {"F_RIN_KANBATSU", 500}, {"F_RIN_ZORIN", 200}},
         "F_RIN_SASHIHIKI",
         2300},
        {"forest factor from a fraction", {{"F_RIN_KANGEN_R", 0.05}, {"F_RIN_KANGEN_U", 10}}, "F_RIN_KANGEN", 0.62},
        {"no periods", {{"F_RIN_KANGEN_R", 0.05}, {"F_RIN_KANGEN_U", 0}}, "F_RIN_KANGEN", 0},
        {"no rate", {{"F_RIN_KANGEN_R", 0}, {"F_RIN_KANGEN_U", 10}}, "F_RIN_KANGEN", 0},
        {"forest price",
         {{"F_RIN_SASHIHIKI", 2300}, {"F_RIN_KANGEN", 2.26}, {"F_RIN_SHIHON", 150}},
         "F_RIN_SHUEKI",
         867},
        {"no forest factor, no price",
         {{"F_RIN_SASHIHIKI", 2300}, {"F_RIN_KANGEN", 2.26}, {"F_RIN_SHIHON", 150}, {"F_RIN_KANGEN", 0}},
         "F_RIN_SHUEKI",
         0},
    };
    for (const Case& c : cases) {
        ClsTOMShuekiKan sheet;
        sheet.Clear();
        storeAll(sheet, c.stores);
        EXPECT_DOUBLE_EQ(val(sheet, u(c.column)), c.expected) << c.what;
    }
}

// A computed column is announced after the columns worked out from it, so the price comes first
// and the net income last. The stored column itself is not announced, and storing one in mid-chain
// runs only what depends on it.
TEST_F(ShuekiKanTest, EveryStoreRecalculatesAndAnnouncesDeepestFirst) {
    WorksheetEvents events(r);
    struct Case {
        const char* column;
        QStringList expected;
    };
    const Case cases[] = {
        {"F_TAKU2_SOUSHUEKI", {"F_TAKU2_SANTEI", "F_TAKU2_TOCHI", "F_TAKU2_JUNSHUEKI"}},
        {"F_TAKU4_SOUHIYOU", {"F_TAKU4_SANTEI", "F_TAKU4_TOCHI", "F_TAKU4_JUNSHUEKI"}},
        {"F_TAKU1_JUNSHUEKI", {"F_TAKU1_SANTEI", "F_TAKU1_TOCHI"}},
        {"F_TAKU1_TATEMONO", {"F_TAKU1_SANTEI", "F_TAKU1_TOCHI"}},
        {"F_TAKU3_SHIKICHI", {"F_TAKU3_SANTEI"}},
        {"F_TAKU3_CHIIKI", {"F_TAKU3_SANTEI"}},
        {"F_NOU_SOSHUNYU", {"F_NOU_SHUEKI", "F_NOU_JUNSHUNYU"}},
        {"F_NOU_RIMAWARI", {"F_NOU_SHUEKI"}},
        {"F_RIN_ZORIN", {"F_RIN_SHUEKI", "F_RIN_SASHIHIKI"}},
        {"F_RIN_KANGEN_U", {"F_RIN_SHUEKI", "F_RIN_KANGEN"}},
        {"F_RIN_SHIHON", {"F_RIN_SHUEKI"}},
        {"F_TAKU1_SANTEI", {}},
        {"F_SHUEKI", {}},
        {"F_SAIYO", {}},
    };
    for (const Case& c : cases) {
        // The same value twice: the same events twice.
        for (int pass = 1; pass <= 2; ++pass) {
            r.setCOLDATA(u(c.column), 10);
            EXPECT_EQ(events.take(), c.expected) << c.column << ", pass " << pass;
        }
    }

    // A name no column has.
    r.setCOLDATA(u("F_NOPE"), 1);
    EXPECT_TRUE(events.take().isEmpty());
    // Storing under an unknown name passes quietly, but reading it raises an error.
    EXPECT_EQ(errorNumberOf([&] { r.COLDATA(u("F_NOPE")); }), vberr::SubscriptOutOfRange);
    // For an unknown name ColIndex answers an index that ColName refuses, not an error.
    EXPECT_EQ(r.ColIndex(u("F_NOPE")), 76);
    EXPECT_EQ(errorNumberOf([&] { r.ColName(76); }), vberr::SubscriptOutOfRange);
}

// Each computed column is a step of its own: an error leaves it as it was and does not reach the
// caller of setCOLDATA.
TEST_F(ShuekiKanTest, AnErrorEndsItsStepOnly) {
    storeAll(r, {{"F_TAKU1_SHIKICHI", 200}, {"F_TAKU1_RIMAWARI", 5}, {"F_TAKU1_SOUSHUEKI", 1000000}});
    ASSERT_EQ(val(r, u("F_TAKU1_SANTEI")), 100000);
    WorksheetEvents events(r);

    // The price cannot be read from a text site area: it keeps its value and is not announced,
    // while the columns above it go on.
    r.setCOLDATA(u("F_TAKU1_SHIKICHI"), u("abc"));
    EXPECT_TRUE(events.take().isEmpty());
    // Expenses and building are 0 here, so land becomes 2000000. With a readable area the price
    // would have doubled to 200000.
    r.setCOLDATA(u("F_TAKU1_SOUSHUEKI"), 2000000);
    EXPECT_EQ(events.take(), QStringList({"F_TAKU1_TOCHI", "F_TAKU1_JUNSHUEKI"}));
    EXPECT_EQ(val(r, u("F_TAKU1_TOCHI")), 2000000);
    EXPECT_EQ(val(r, u("F_TAKU1_SANTEI")), 100000);

    // A negative base with a fractional power.
    r.setCOLDATA(u("F_RIN_KANGEN_R"), 0.05);
    r.setCOLDATA(u("F_RIN_KANGEN_U"), 10);
    events.take();
    // The base is 1 + r, here −1. The power 10 works and announces two names; the power 0.5 fails,
    // so both stores together leave one pair.
    r.setCOLDATA(u("F_RIN_KANGEN_R"), -2);
    r.setCOLDATA(u("F_RIN_KANGEN_U"), 0.5);
    EXPECT_EQ(events.take(), QStringList({"F_RIN_SHUEKI", "F_RIN_KANGEN"}))
        << "(−1)^10 − 1 is 0; (−1)^0.5 is no number";
    EXPECT_EQ(val(r, u("F_RIN_KANGEN")), 0);

    // Beyond the fixed-point range.
    r.setCOLDATA(u("F_NOU_SOSHUNYU"), 9.2e14);
    // 9.2e14 fits VB's Currency, whose limit is near 9.22e14, but the new difference of 1.84e15
    // does not.
    r.setCOLDATA(u("F_NOU_KEIEIHI"), -9.2e14);
    EXPECT_EQ(val(r, u("F_NOU_JUNSHUNYU")), 9.2e14) << "the difference overflows and is not stored";
}

TEST_F(ShuekiKanTest, ClearAndCopyData) {
    ClsTOMShuekiKan sheet;
    storeAll(sheet, {{"F_TAKU2_SOUSHUEKI", 3000000},
                     {"F_TAKU2_SHIKICHI", 200},
                     {"F_TAKU2_RIMAWARI", 5},
                     {"F_NOU_SOSHUNYU", 120000},
                     {"F_NOU_RIMAWARI", 4},
                     {"F_RIN_KANGEN_R", 0.05},
                     {"F_RIN_KANGEN_U", 10},
                     {"F_RIN_BATSUSHUNYU", 2300},
                     {"F_SAIYO", 1},
                     {"F_SHUEKI", 1250000},
                     {"F_RIYU", u("農地")}});
    ClsTOMShuekiKan copy;
    copy.CopyData(sheet);
    // Columns count from 1, so ItemCount() is itself a valid index.
    for (qint32 i = 1; i <= sheet.ItemCount(); ++i)
        EXPECT_EQ(copy.COLDATA(i), sheet.COLDATA(i)) << qPrintable(sheet.ColName(i));

    WorksheetEvents events(sheet);
    sheet.Clear();
    int corrections = 0;
    for (qint32 i = 1; i <= sheet.ItemCount(); ++i) {
        const QString name = sheet.ColName(i);
        if (sheet.ColType(i) == u("String") || sheet.ColType(i) == u("Memo")) {
            // QString() compares equal to a null and to an empty text alike.
            EXPECT_EQ(sheet.COLDATA(i).toString(), QString()) << qPrintable(name);
            continue;
        }
        const bool correction = name.endsWith(u("_JIJYO")) || name.endsWith(u("_JITEN")) ||
                                name.endsWith(u("_HYOJUN")) || name.endsWith(u("_CHIIKI"));
        // Four corrections in each of four cases make 16. The count shows that the suffixes
        // matched, as an unmatched column reset to 0 would pass the check below.
        corrections += correction;
        EXPECT_EQ(val(sheet, name), correction ? 100 : 0) << qPrintable(name);
    }
    EXPECT_EQ(corrections, 16);
    // Clear() announces computed columns too, so its resets run the recalculation as stores do.
    const QStringList seen = events.take();
    for (const char* computed : {"F_TAKU2_SANTEI", "F_NOU_SHUEKI", "F_RIN_KANGEN", "F_RIN_SHUEKI"})
        EXPECT_TRUE(seen.contains(u(computed))) << computed;
    EXPECT_EQ(seen.last(), u("F_TAKU4_SANTEI")) << "the last correction set is case 4's regional one";
}
