/*
 * Drives the income worksheet ClsTOMShuekiChoku through setCOLDATA and checks the values, the
 * signals and the errors that follow. A changed input recomputes the columns that depend on it,
 * and these recompute theirs, from the rent table through annual rent, gross income and costs to
 * the land price. Two switches alter this: setCalcEnable stops the recalculation as a whole,
 * setAutoCalcShuekiTotal leaves the totals row to an explicit ExecShuekiTotal. Because stores act
 * at once, their order inside a case is part of what is tested.
 */
#include "core/platform/VbError.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "support/VbErrors.h"
#include "support/WorksheetTesting.h"

#include <QRegularExpression>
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

// A cleared worksheet, recalculating, as the screen holds it once an area without a row is open.
class ShuekiChokuTest : public ::testing::Test {
protected:
    // Without this the columns would be Empty and not 0 or 100, and the corrections among them act
    // as factors and divisors.
    void SetUp() override { r.Clear(); }
    ClsTOMShuekiChoku r;
};

}  // namespace

// The rates first: F_RIMAWARI is 6 − 1 = 5 and F_B is 100 − 70 = 30, so F_SHOKAN is 0.7 × 0.0549 +
// 0.3 × 0.0970 = 0.0675. With b set to 40 by hand a stays 70, the shares no longer add up to 100,
// and the result is 0.0772. Where g equals r the rates' divisor would be 0; they are then given as
// 0.
TEST_F(ShuekiChokuTest, WorkedNumbersOfTheIncomeChain) {
    // Vacancy is 1200000 ÷ 12 = 100000, not 12 %. Building cost is 250000 × (1000 + 120 + 80) ×
    // 1.05 = 315000000; floors 1 to 3 of the parking row do not multiply it. Maintenance takes 10
    // % of the annual rent 1200000, repairs 5 % of the gross income 1201000. Cases that end with
    // an area or a rate of 0 store another value first, since storing 0 over 0 would change
    // nothing and recalculate nothing.
    expectWorkedCases<ClsTOMShuekiChoku>({
        {"return on the building: rates, shares and the income-free correction",
         {{"F_R", 6}, {"F_G", 1}, {"F_M", 1}, {"F_NA", 50}, {"F_NB", 15}, {"F_A", 70}},
         {{"F_ALPHA", 0.9484},
          {"F_KUTAI", 0.0549},
          {"F_SETSUBI", 0.0970},
          {"F_RIMAWARI", 5},
          {"F_B", 30},
          {"F_SHOKAN", 0.0675},
          {"F_MISHUTOCHI_JUNSHUEKI_RITSU", 0.9484}}},
        {"g equal to r: nothing to recover, no correction",
         {{"F_R", 6}, {"F_G", 6}, {"F_M", 1}, {"F_NA", 50}, {"F_NB", 15}},
         {{"F_ALPHA", 0}, {"F_KUTAI", 0}, {"F_SETSUBI", 0}, {"F_RIMAWARI", 0}}},
        {"a change of b leaves a alone",
         {{"F_R", 6}, {"F_G", 1}, {"F_NA", 50}, {"F_NB", 15}, {"F_A", 70}, {"F_B", 40}},
         {{"F_A", 70}, {"F_B", 40}, {"F_SHOKAN", 0.0772}}},
        {"key-money rate", {{"F_UNYO_RIMAWARI", 5}, {"F_SHOKYAKUNEN", 10}}, {{"F_KENRI_RITSU", 0.1295}}},
        {"key-money rate over no years", {{"F_UNYO_RIMAWARI", 5}, {"F_SHOKYAKUNEN", 0}}, {{"F_KENRI_RITSU", 0.05}}},
        {"key money and its rate", {{"F_KENRI_RITSU", 0.1295}, {"F_KENRI8", 1000000}}, {{"F_UNYOEKI", 129500}}},
        {"land price per m² to three figures",
         {{"F_CHISEKI", 500}, {"F_TOCHI_SHUEKI", 123456789}},
         {{"F_TOCHI_SHUEKIM2", 247000}}},
        {"a quotient just below a thousand",
         {{"F_CHISEKI", 1}, {"F_TOCHI_SHUEKI", 999.6}},
         {{"F_TOCHI_SHUEKIM2", 1000}}},
        {"the vacancy rate is a divisor",
         {{"F_KUSHITSU_RITSU", 12}, {"F_SOU_SHUEKI", 1200000}},
         {{"F_KUSHITSU", 100000}, {"F_SOU_HIYOU", 100000}}},
        {"building cost over the floor area and the parking rows, each counted once",
         {{"F_KUBUN1", u("駐車")},
          {"F_SHITA1", 1},
          {"F_UE1", 3},
          {"F_YUKAM2_1", 120},
          {"F_KUBUN2", u("駐車")},
          {"F_YUKAM2_2", 80},
          {"F_NOBEM2_YUKO", 1000},
          {"F_TOUSHI_M2", 250000},
          {"F_KANRI", 5}},
         {{"F_TOUSHI", 315000000}, {"F_YUKAM2_8", 0}}},
        {"building tax cut to hundreds of yen",
         {{"F_TOUSHI", 146913579}, {"F_KOUSO_TATE_RITSU1", 100}, {"F_KOUSO_TATE_RITSU2", 10}},
         {{"F_KOUSO_TATE", 1469100}}},
        {"return, insurance and demolition reserve on the building cost",
         {{"F_SHOKAN", 0.0675}, {"F_SONGAI_RITSU", 0.1}, {"F_TORIKOWASHI_RITSU", 0.35}, {"F_TOUSHI", 315000000}},
         {{"F_TATE_JUN_SHUEKI", 21262500}, {"F_SONGAI", 315000}, {"F_TORIKOWASHI", 1102500}}},
        {"per-m² values and the expense ratio",
         {{"F_CHISEKI", 200}, {"F_SOU_SHUEKI", 1000000}, {"F_JUNBI", 400000}},
         {{"F_SOU_SHUEKI_M2", 5000}, {"F_SOU_HIYOUM2", 2000}, {"F_KEIHI_RITSU", 40}, {"F_JUN_SHUEKI", 600000}}},
        {"an area of 0 makes every per-m² value and the expense ratio 0",
         {{"F_CHISEKI", 200},
          {"F_SOU_SHUEKI", 1000000},
          {"F_JUNBI", 400000},
          {"F_TATE_JUN_SHUEKI", 50000},
          {"F_MISHUTOCHI_JUNSHUEKI", 300000},
          {"F_TOCHI_SHUEKI", 6000000},
          {"F_CHISEKI", 0}},
         {{"F_SOU_SHUEKI_M2", 0},
          {"F_TATE_M2JUN_SHUEKI", 0},
          {"F_SOU_HIYOUM2", 0},
          {"F_MISHUTOCHI_JUNSHUEKI_M2", 0},
          {"F_TOCHI_SHUEKIM2", 0},
          {"F_KEIHI_RITSU", 0}}},
        {"the land's income capitalised",
         {{"F_CHISEKI", 100}, {"F_R", 5}, {"F_ALPHA", 0.9484}, {"F_TOCHI_JUN_SHUEKI", 1000000}},
         {{"F_MISHUTOCHI_JUNSHUEKI", 948400}, {"F_TOCHI_SHUEKI", 18968000}, {"F_TOCHI_SHUEKIM2", 190000}}},
        {"a capitalisation rate of 0 gives no price",
         {{"F_CHISEKI", 100}, {"F_R", 5}, {"F_MISHUTOCHI_JUNSHUEKI", 1000000}, {"F_R", 0}},
         {{"F_RIMAWARI", 0}, {"F_TOCHI_SHUEKI", 0}, {"F_TOCHI_SHUEKIM2", 0}}},
        {"annual rent through gross income, maintenance and repairs",
         {{"F_IJIKANRI_RITSU", 10}, {"F_SHUZEN_RITSU", 5}, {"F_ETC_SHUNYU", 1000}, {"F_SHIHARAI_8", 100000}},
         {{"F_NEN_SHIHARAI", 1200000},
          {"F_SOU_SHUEKI", 1201000},
          {"F_IJIKANRI", 120000},
          {"F_SHUZEN", 60050},
          {"F_SOU_HIYOU", 180050}}},
    });
}

// One row traced: 100 × 85 % = 85 m², × 3000 = 255000 rent, × 10 months = 2550000 and × 2 months =
// 510000. For floors 2 to 5 the totals take it 5 − 2 + 1 = 4 times, so the rent is 1020000 a month
// and 12240000 a year.
TEST_F(ShuekiChokuTest, RentTableRowsAndTheirTotals) {
    const std::vector<Store> row = {
        {"F_YUKAM2_1", 100}, {"F_YUKOU1", 85}, {"F_SHIHARAIM2_1", 3000}, {"F_HOSHO_MONTH1", 10}, {"F_KENRI_MONTH1", 2}};
    // The additions come after the base row, so they act on a row that is already computed and
    // totalled.
    const auto with = [&row](const std::vector<Store>& more) { return followedBy(row, more); };
    // The multiplier falls back to 1 when the floors are reversed, the lower one is 0, or F_KUBUN1
    // marks the whole building. A parking row adds nothing to the totals, yet its 100 m² reach
    // F_TOUSHI as 1000 × 100 = 100000. Two rows give 85 + 40 = 125 of 150 m², a ratio of 83.3 %.
    expectWorkedCases<ClsTOMShuekiChoku>({
        {"one row for one floor",
         row,
         {{"F_YUKOUM2_1", 85},
          {"F_SHIHARAI_1", 255000},
          {"F_HOSHO1", 2550000},
          {"F_KENRI1", 510000},
          {"F_YUKAM2_8", 100},
          {"F_SHIHARAI_8", 255000}}},
        {"the row stands for floors 2 to 5",
         with({{"F_SHITA1", 2}, {"F_UE1", 5}}),
         {{"F_YUKAM2_8", 400},
          {"F_YUKOUM2_8", 340},
          {"F_SHIHARAI_8", 1020000},
          {"F_HOSHO8", 10200000},
          {"F_KENRI8", 2040000},
          {"F_YUKOU8", 85},
          {"F_YUKOU", 85},
          {"F_NOBEM2_YUKO", 400},
          {"F_NEN_SHIHARAI", 12240000}}},
        {"floors upside down count once", with({{"F_SHITA1", 5}, {"F_UE1", 2}}), {{"F_YUKAM2_8", 100}}},
        {"no lower floor counts once", with({{"F_SHITA1", 0}, {"F_UE1", 5}}), {{"F_YUKAM2_8", 100}}},
        {"a whole-building row counts once",
         with({{"F_SHITA1", 2}, {"F_UE1", 5}, {"F_KUBUN1", u("一括")}}),
         {{"F_YUKAM2_8", 100}, {"F_SHIHARAI_8", 255000}}},
        {"a parking row stays out of the totals but enters the building cost once",
         with({{"F_SHITA1", 2}, {"F_UE1", 5}, {"F_KUBUN1", u("駐車")}, {"F_TOUSHI_M2", 1000}}),
         {{"F_YUKAM2_8", 0}, {"F_SHIHARAI_8", 0}, {"F_YUKOU8", 0}, {"F_TOUSHI", 100000}}},
        {"the effective area to one decimal", {{"F_YUKAM2_1", 123.45}, {"F_YUKOU1", 90}}, {{"F_YUKOUM2_1", 111.1}}},
        {"two rows",
         with({{"F_YUKAM2_2", 50}, {"F_YUKOU2", 80}}),
         {{"F_YUKAM2_8", 150}, {"F_YUKOUM2_8", 125}, {"F_YUKOU8", 83.3}}},
    });

    // All rows empty.
    r.ExecShuekiTotal();
    for (const char* total : {"F_YUKAM2_8", "F_YUKOUM2_8", "F_SHIHARAI_8", "F_HOSHO8", "F_KENRI8", "F_YUKOU8"})
        EXPECT_EQ(val(r, total), 0) << total;
}

// F_JITEN1 multiplies and F_CHIIKI1 divides: 3000 × 1.02 ÷ 1.05 = 2914.3, kept as 2914, and 2800
// gives 2720. With the region struck out the division is dropped, leaving 3060 and 2856. A
// circumstances or standard-floor correction of 0 makes both trial rents 0.
TEST_F(ShuekiChokuTest, RentalCasesTrialRents) {
    struct Case {
        const char* what;
        std::vector<Store> stores;
        double actual;
        double paid;
        double regional;
    };
    const std::vector<Store> case1 = {
        {"F_JISSHITSU1", 3000}, {"F_SHIHARAI1", 2800}, {"F_JITEN1", 102}, {"F_CHIIKI1", 105}};
    const auto with = [&case1](const std::vector<Store>& more) { return followedBy(case1, more); };
    // F_CHIIKISLASH1 governs what F_CHIIKI1 may hold: 0 while it is 1, and never 0 while it is 0.
    // Applying the comparison again puts in 100, so the former 105 is lost.
    const std::vector<Case> cases = {
        {"corrected for time and region", case1, 2914, 2720, 105},
        {"the regional comparison struck out", with({{"F_CHIIKISLASH1", 1}}), 3060, 2856, 0},
        {"and applied again", with({{"F_CHIIKISLASH1", 1}, {"F_CHIIKISLASH1", 0}}), 3060, 2856, 100},
        {"no circumstances correction", with({{"F_JIJYO1", 0}}), 0, 0, 105},
        {"no standard-floor correction", with({{"F_KIJUNKAI1", 0}}), 0, 0, 105},
        {"an applied comparison never holds 0", with({{"F_CHIIKI1", 0}}), 3060, 2856, 100},
        {"a struck-out one always does", with({{"F_CHIIKISLASH1", 1}, {"F_CHIIKI1", 110}}), 3060, 2856, 0},
    };
    for (const Case& c : cases) {
        ClsTOMShuekiChoku sheet;
        sheet.Clear();
        storeAll(sheet, c.stores);
        EXPECT_EQ(val(sheet, u("F_SHISANJISSHITSU1")), c.actual) << c.what;
        EXPECT_EQ(val(sheet, u("F_SHISANSHIHARAI1")), c.paid) << c.what;
        EXPECT_EQ(val(sheet, u("F_CHIIKI1")), c.regional) << c.what;
        EXPECT_EQ(val(sheet, u("F_SHISANJISSHITSU2")), 0) << c.what << ": other cases stay";
    }

    // The regional factor is put back straight into its slot and announced, then the trial rents.
    storeAll(r, case1);
    WorksheetEvents events(r);
    // Here the factor comes before the rents computed from it, unlike the usual order, since it is
    // written without a recalculating store of its own.
    r.setCOLDATA(u("F_CHIIKISLASH1"), 1);
    EXPECT_EQ(events.take(), QStringList({"F_CHIIKI1", "F_SHISANJISSHITSU1", "F_SHISANSHIHARAI1"}));
    // The 110 is turned back into 0, so listeners have to be told about the very column that was
    // stored. The rents are announced too, although they remain 3060 and 2856.
    r.setCOLDATA(u("F_CHIIKI1"), 110);
    EXPECT_EQ(events.take(), QStringList({"F_CHIIKI1", "F_SHISANJISSHITSU1", "F_SHISANSHIHARAI1"}));
}

// Several columns appear more than once because they are reached along different paths, and each
// pass recomputes and announces them. F_KEIHI_RITSU, for one, follows gross income, costs and the
// cost per m². A listener must therefore expect intermediate values.
TEST_F(ShuekiChokuTest, EventsComeDeepestFirstAndNeverForTheStoredColumn) {
    // The area must not be 0, or the expense ratio checked below would be 0 whatever the costs
    // are.
    storeAll(r, {{"F_CHISEKI", 100}, {"F_IJIKANRI_RITSU", 10}, {"F_SHUZEN_RITSU", 5}});
    WorksheetEvents events(r);
    r.setCOLDATA(u("F_SHIHARAI_8"), 100000);
    const QStringList expected = {
        // F_SOU_SHUEKI and what depends on it.
        "F_KEIHI_RITSU", "F_SOU_SHUEKI_M2", "F_KEIHI_RITSU", "F_SOU_HIYOUM2", "F_MISHUTOCHI_JUNSHUEKI",
        "F_TOCHI_JUN_SHUEKI", "F_JUN_SHUEKI", "F_SOU_HIYOU", "F_SHUZEN", "F_KUSHITSU", "F_JUN_SHUEKI", "F_SOU_SHUEKI",
        // F_IJIKANRI and what depends on it.
        "F_KEIHI_RITSU", "F_SOU_HIYOUM2", "F_MISHUTOCHI_JUNSHUEKI", "F_TOCHI_JUN_SHUEKI", "F_JUN_SHUEKI", "F_SOU_HIYOU",
        "F_IJIKANRI",
        // Last the annual rent itself.
        "F_NEN_SHIHARAI"};
    EXPECT_EQ(events.take(), expected);
    // Maintenance 120000 and repairs 60000 against a gross income of 1200000 make 15 %.
    EXPECT_EQ(val(r, u("F_KEIHI_RITSU")), 15);

    // A listener runs inside the recalculation, before it goes on.
    QStringList seen;
    // The slot sees 120000, the maintenance for the earlier rent; 10 % of the new annual rent
    // 2400000 would be 240000. The single entry also shows that F_SOU_SHUEKI is announced once per
    // store.
    QObject::connect(&r, &ClsTOMShuekiChoku::ChangeData, [&](const QString& name) {
        if (name == u("F_SOU_SHUEKI"))
            seen << QString::number(val(r, u("F_IJIKANRI")));
    });
    r.setCOLDATA(u("F_SHIHARAI_8"), 200000);
    EXPECT_EQ(seen, QStringList({"120000"})) << "F_IJIKANRI is recomputed after F_SOU_SHUEKI is announced";
}

// Storing a first sets b to 30, and the change of b recomputes F_SHOKAN; after that the rule of a
// itself computes F_SHOKAN again. This explains the repeated name in the first expected list.
TEST_F(ShuekiChokuTest, OnlyAChangedValueRecalculatesWhileCalcEnableIsOn) {
    WorksheetEvents events(r);
    r.setCOLDATA(u("F_A"), 70);
    EXPECT_EQ(events.take(), QStringList({"F_SHOKAN", "F_B", "F_SHOKAN"}));
    r.setCOLDATA(u("F_A"), 70);
    r.setCOLDATA(u("F_A"), 70.0);
    r.setCOLDATA(u("F_CHISEKI"), QVariant());
    EXPECT_TRUE(events.take().isEmpty()) << "the same value, and Empty for 0, change nothing";

    // A name no column has: nothing stored, nothing recomputed, nothing announced.
    r.setCOLDATA(u("F_NOPE"), 1);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(errorNumberOf([&] { r.COLDATA(u("F_NOPE")); }), vberr::SubscriptOutOfRange);
    EXPECT_EQ(r.ColIndex(u("F_NOPE")), 230);
    // The index returned for an unknown name is itself outside the columns, so using it unchecked
    // raises the same error.
    EXPECT_EQ(errorNumberOf([&] { r.ColName(230); }), vberr::SubscriptOutOfRange);

    // Switched off: values are stored as they come and nothing follows.
    r.setCalcEnable(false);
    r.setCOLDATA(u("F_A"), 60);
    // Still 100 − 70: the 60 is stored, but b does not follow while the switch is off.
    EXPECT_EQ(val(r, u("F_B")), 30);
    EXPECT_TRUE(events.take().isEmpty());
    r.setCalcEnable(true);
    // A value different from the stored 60 is needed here, as an equal one would not trigger the
    // recalculation.
    r.setCOLDATA(u("F_A"), 50);
    EXPECT_EQ(val(r, u("F_B")), 50);
}

// F_CHIIKISLASH2 is set because it forces F_CHIIKI2 to 0; Clear has to bring that factor back to
// 100 as well.
TEST_F(ShuekiChokuTest, ClearWithCalcEnableOffLeavesComputedColumnsAtZero) {
    storeAll(r, {{"F_JISSHITSU1", 3000}, {"F_CHIIKISLASH2", 1}, {"F_R", 6}, {"F_NA", 50}, {"F_YUKAM2_1", 100}});
    // Makes sure there is a computed value to wipe; otherwise the check for 0 below would prove
    // nothing.
    ASSERT_NE(val(r, u("F_SHISANJISSHITSU1")), 0);
    WorksheetEvents events(r);
    r.setCalcEnable(false);
    r.Clear();
    EXPECT_TRUE(events.take().isEmpty());
    int corrections = 0;
    for (qint32 i = 1; i <= r.ItemCount(); ++i) {
        const QString name = r.ColName(i);
        if (r.ColType(i) == u("String")) {
            // Text columns are cleared to an empty string, not to an Empty value.
            EXPECT_EQ(r.COLDATA(i), QVariant(QString())) << qPrintable(name);
            continue;
        }
        const bool correction =
            QRegularExpression(u("^F_(JIJYO|JITEN|HYOJUN|TATE|CHIIKI|KIJUNKAI)[1-3]$")).match(name).hasMatch();
        corrections += correction;
        EXPECT_EQ(val(r, name), correction ? 100 : 0) << qPrintable(name);
    }
    // Six kinds of correction for three rental cases. The count catches a pattern that no longer
    // matches the column names.
    EXPECT_EQ(corrections, 18);
}

// setCOLDATA itself does not raise these errors: the value is stored, the recalculation running at
// that point ends, and columns it had not reached keep their former results.
TEST_F(ShuekiChokuTest, AnErrorEndsOnlyTheRecalculationItArisesIn) {
    storeAll(r, {{"F_R", 6},
                 {"F_G", 1},
                 {"F_M", 1},
                 {"F_NA", 50},
                 {"F_NB", 15},
                 {"F_SHUZEN_RITSU", 5},
                 {"F_IJIKANRI_RITSU", 10}});
    WorksheetEvents events(r);

    // 1 + r is an unguarded divisor of the income-free correction: r = −100 % ends the whole group.
    r.setCOLDATA(u("F_R"), -100);
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(r.COLDATA(u("F_R")), QVariant(-100));
    EXPECT_EQ(val(r, u("F_ALPHA")), 0.9484);
    EXPECT_EQ(val(r, u("F_KUTAI")), 0.0549);
    EXPECT_EQ(val(r, u("F_RIMAWARI")), 5);
    r.setCOLDATA(u("F_R"), 7);
    EXPECT_EQ(val(r, u("F_RIMAWARI")), 6) << "the sheet recalculates again afterwards";
    events.take();

    // A text where a number belongs: kept, nothing recomputed, nothing announced.
    r.setCOLDATA(u("F_CHISEKI"), u("abc"));
    EXPECT_TRUE(events.take().isEmpty());
    EXPECT_EQ(r.COLDATA(u("F_CHISEKI")), QVariant(u("abc")));

    // Deeper down the error ends only the column it arises in: F_SOU_SHUEKI cannot be spread over
    // the area, yet it is stored and announced, and maintenance follows the annual rent.
    r.setCOLDATA(u("F_SHIHARAI_8"), 100000);
    const QStringList seen = events.take();
    EXPECT_EQ(seen.first(), u("F_SOU_SHUEKI"));
    EXPECT_EQ(seen.last(), u("F_NEN_SHIHARAI"));
    EXPECT_TRUE(seen.contains(u("F_IJIKANRI")));
    EXPECT_EQ(val(r, u("F_SOU_SHUEKI")), 1200000);
    EXPECT_EQ(val(r, u("F_SHUZEN")), 0) << "the group of F_SOU_SHUEKI ended at its first rule";
    EXPECT_EQ(val(r, u("F_IJIKANRI")), 120000);
}

TEST_F(ShuekiChokuTest, TotalsRowOnDemand) {
    // Switched off, a floor row changes without its totals until they are asked for.
    r.setAutoCalcShuekiTotal(false);
    storeAll(r, {{"F_YUKAM2_1", 100}, {"F_YUKOU1", 80}, {"F_SHIHARAIM2_1", 1000}});
    EXPECT_EQ(val(r, u("F_YUKAM2_8")), 0);
    WorksheetEvents events(r);
    // The stored row yields 100 × 80 % = 80 m² and 80 × 1000 = 80000 a month. As recalculation is
    // still on, the total carries on to the annual rent, 960000.
    r.ExecShuekiTotal();
    const QStringList seen = events.take();
    const QStringList totals = {"F_YUKAM2_8", "F_YUKOUM2_8", "F_SHIHARAI_8", "F_HOSHO8", "F_KENRI8", "F_YUKOU8"};
    qsizetype at = -1;
    for (const QString& total : totals) {
        // Searching from behind the previous hit checks the relative order and lets the signals of
        // dependent columns lie in between. A missing total returns −1 and fails the comparison.
        const qsizetype next = seen.indexOf(total, at + 1);
        EXPECT_GT(next, at) << qPrintable(total) << " in the order of the totals row";
        at = next;
    }
    EXPECT_EQ(val(r, u("F_NEN_SHIHARAI")), 960000);

    // Without recalculation the totals are still computed, and so is the building cost, which
    // the totals row recomputes itself; the income chain stays.
    r.setCalcEnable(false);
    storeAll(r, {{"F_YUKAM2_2", 50}, {"F_KUBUN3", u("駐車")}, {"F_YUKAM2_3", 30}, {"F_TOUSHI_M2", 1000}});
    r.ExecShuekiTotal();
    // The parking row's 30 m² stay out of this total of 100 + 50. The building cost adds them to
    // the F_NOBEM2_YUKO of the earlier run: (100 + 30) × 1000 = 130000.
    EXPECT_EQ(val(r, u("F_YUKAM2_8")), 150);
    EXPECT_EQ(val(r, u("F_NOBEM2_YUKO")), 100) << "not recomputed from the totals";
    EXPECT_EQ(val(r, u("F_TOUSHI")), 130000);

    // Its errors reach the caller.
    r.setCOLDATA(u("F_YUKAM2_4"), u("abc"));
    // Unlike a store, which keeps an unusable value and ends quietly, the explicit call passes the
    // error on, so callers have to be ready for it.
    EXPECT_EQ(errorNumberOf([&] { r.ExecShuekiTotal(); }), vberr::TypeMismatch);
}

// Changing g after the fact must leave no column at its old value. The signals show that the
// change reaches the land price, and the comparison with a second sheet shows that the results do
// not depend on the path taken.
TEST_F(ShuekiChokuTest, AChangeOfRentGrowthAloneCarriesThroughToTheLandPrice) {
    // Both sheets are built from the same list and differ in F_G alone. Gross income and building
    // cost are stored directly, so no rent rows are needed.
    const auto sheetWith = [](double growth) {
        return std::vector<Store>{{"F_CHISEKI", 500},
                                  {"F_R", 6},
                                  {"F_G", growth},
                                  {"F_M", 1},
                                  {"F_NA", 50},
                                  {"F_NB", 15},
                                  {"F_A", 70},
                                  {"F_TOUSHI", 315000000},
                                  {"F_SOU_SHUEKI", 60000000},
                                  {"F_JUNBI", 12000000}};
    };
    storeAll(r, sheetWith(1));
    WorksheetEvents events(r);
    r.setCOLDATA(u("F_G"), 2);
    // Checked for presence and not for order, which the test of the event order covers.
    const QStringList seen = events.take();
    for (const char* column : {"F_ALPHA", "F_KUTAI", "F_SETSUBI", "F_RIMAWARI", "F_SHOKAN", "F_TATE_JUN_SHUEKI",
                               "F_TOCHI_JUN_SHUEKI", "F_MISHUTOCHI_JUNSHUEKI", "F_TOCHI_SHUEKI", "F_TOCHI_SHUEKIM2"})
        EXPECT_TRUE(seen.contains(u(column))) << column;

    // The sheet ends as one entered with that growth from the start.
    ClsTOMShuekiChoku fresh;
    fresh.Clear();
    storeAll(fresh, sheetWith(2));
    for (qint32 i = 1; i <= r.ItemCount(); ++i)
        EXPECT_TRUE(VarEqual(r.COLDATA(i), fresh.COLDATA(i))) << qPrintable(r.ColName(i));
    // Two sheets with a price of 0 would also match; this makes sure that the chain did produce
    // one.
    EXPECT_GT(val(r, u("F_TOCHI_SHUEKIM2")), 0);
}
