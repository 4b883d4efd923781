/*
 * Checks a worksheet record that works out the price of remaining land, the compensation for its
 * loss of value, and the leasehold figures of the S2 and S3 columns. A store that changes a value
 * runs one pass over the whole sheet in the order of kPassOrder, where later results build on
 * earlier ones. The sale-loss rate within that pass is looked up in a rate database handed over
 * with setDBZanchiRituObj. LoadData fills the record from a case database and recalculates. The
 * plain tests need no database, while the two fixtures build theirs anew for each test.
 */
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "support/KakusaCase.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"
#include "support/WorksheetTesting.h"

#include <vector>

using namespace pel;
using pel::test::errorNumberOf;
using pel::test::expectWorkedCases;
using pel::test::KakusaCase;
using pel::test::Store;
using pel::test::storeAll;
using pel::test::val;
using pel::test::WorksheetEvents;

namespace {

// Every result of one pass, in the order it is worked out and announced.
const QStringList kPassOrder = {"F_ZANCHI_HOSEI_T",
                                "F_BAIKYAKU_HOSEI",
                                "F_KAKUCHI_SKAKAKU",
                                "F_KAKUCHI_KAKAKU",
                                "F_ZANCHI_SKAKAKU",
                                "F_ZANCHI_KAKAKU",
                                "F_ZANCHI_BAIKYAKU_KAKAKU",
                                "F_HOSHOGAKU_TANKA",
                                "F_HOSHOGAKU",
                                "F_S2_1_SKAKAKU",
                                "F_S2_1_KAKAKU",
                                "F_S2_2_SKAKAKU",
                                "F_S2_2_KAKAKU",
                                "F_S2_3_SKAKAKU",
                                "F_S2_3_KAKAKU",
                                "F_S2_4_SKAKAKU",
                                "F_S2_4_KAKAKU",
                                "F_S2_5_SKAKAKU",
                                "F_S2_5_KAKAKU",
                                "F_S2_6_SKAKAKU",
                                "F_S2_6_KAKAKU",
                                "F_S2_7_SKAKAKU",
                                "F_S2_7_KAKAKU",
                                "F_S2_8_SKAKAKU",
                                "F_S2_8_KAKAKU",
                                "F_S2_9_SKAKAKU",
                                "F_S2_9_KAKAKU",
                                "F_S3_1_SKAKAKU",
                                "F_S3_1_KAKAKU",
                                "F_S3_2_SKAKAKU",
                                "F_S3_2_KAKAKU",
                                "F_S3_3_SKAKAKU",
                                "F_S3_3_KAKAKU",
                                "F_S3_4_SKAKAKU",
                                "F_S3_4_KAKAKU",
                                "F_S3_5_SKAKAKU",
                                "F_S3_5_KAKAKU",
                                "F_S3_6_SKAKAKU",
                                "F_S3_6_KAKAKU",
                                "F_S3_62_SKAKAKU",
                                "F_S3_62_KAKAKU",
                                "F_S3_7_SKAKAKU",
                                "F_S3_7_KAKAKU",
                                "F_S3_8_SKAKAKU",
                                "F_S3_8_KAKAKU"};

}  // namespace

// A rate of 0 counts as 100 % in both land prices. Results are cut, not rounded: 123456 × 0.95 =
// 117283.2 becomes 117283 in F_KAKUCHI_SKAKAKU and 117200 in F_KAKUCHI_KAKAKU, while F_S2_1_KAKAKU
// keeps the yen. With a rate of 0.001 %, 50000 comes to 0.5 and is cut to 0, and a remaining land
// priced at 0 gives a compensation of 0, not the whole 50000.
TEST(ClsTOMZanchiTest, WorkedNumbersOfTheThreeSheets) {
    // In the case with 30.05 %, 30050 − 10000 gives 20050 in F_S2_5_SKAKAKU, cut to 20000 in
    // F_S2_5_KAKAKU. The area of 2 then makes 40000 from the cut price and 40100 from the uncut
    // one, and F_S2_9_KAKAKU is the 100 between them. The negative case has 9850 − 10000 = −150,
    // which becomes −100 and not −200. In form 10-2-3, (10000 − 8000) × 60 % = 1200; with the 600
    // of F_S3_5_KAKAKU that is 1800, and the area of 3 makes 5400.
    expectWorkedCases<ClsTOMZanchi>({
        {"every input 0 but the standard land's price: both rates count as 100",
         {{"F_KAKUCHI_KAKUSA", 0}, {"F_ZANCHI_HOSEI", 0}, {"F_ZANCHI_MENSEKI", 120}, {"F_HYOJUNCHI_KAKAKU", 50000}},
         {{"F_KAKUCHI_SKAKAKU", 50000},
          {"F_KAKUCHI_KAKAKU", 50000},
          {"F_ZANCHI_KAKAKU", 50000},
          {"F_ZANCHI_BAIKYAKU_KAKAKU", 50000},
          {"F_HOSHOGAKU_TANKA", 0},
          {"F_HOSHOGAKU", 0},
          {"F_BAIKYAKU_HOSEI", 0}}},
        {"the acquired parcel's price cut to the yen and to hundreds",
         {{"F_HYOJUNCHI_KAKAKU", 123456}, {"F_KAKUCHI_KAKUSA", 95}},
         {{"F_KAKUCHI_SKAKAKU", 117283}, {"F_KAKUCHI_KAKAKU", 117200}, {"F_S2_1_KAKAKU", 117283}}},
        {"the remaining land's price cut to tens",
         {{"F_HYOJUNCHI_KAKAKU", 5678}, {"F_ZANCHI_HOSEI", 90}},
         {{"F_ZANCHI_SKAKAKU", 5110}, {"F_ZANCHI_KAKAKU", 5110}, {"F_S3_2_KAKAKU", 5110}}},
        {"a price below 100 stays to the yen",
         {{"F_HYOJUNCHI_KAKAKU", 99}},
         {{"F_KAKUCHI_KAKAKU", 99}, {"F_ZANCHI_KAKAKU", 99}}},
        {"a remaining land worth nothing is no compensation",
         {{"F_HYOJUNCHI_KAKAKU", 50000}, {"F_ZANCHI_HOSEI", 0.001}, {"F_ZANCHI_MENSEKI", 10}},
         {{"F_KAKUCHI_KAKAKU", 50000}, {"F_ZANCHI_KAKAKU", 0}, {"F_HOSHOGAKU_TANKA", 0}, {"F_HOSHOGAKU", 0}}},
        {"the parcel-condition rate's complement", {{"F_ZANCHI_HOSEI_KAKUTI", 85}}, {{"F_ZANCHI_HOSEI_T", 15}}},
        {"a right of 0 %: the leasehold prices count it as 100 %, the losses as 0 %",
         {{"F_HYOJUNCHI_KAKAKU", 10000}, {"F_ZANCHI_HOSEI", 80}, {"F_ZANCHI_MENSEKI", 10}, {"F_KENRI_WARI", 0}},
         {{"F_S2_1_KAKAKU", 10000},
          {"F_S2_2_KAKAKU", 8000},
          {"F_S2_3_KAKAKU", 10000},
          {"F_S2_4_KAKAKU", 0},
          {"F_S3_3_KAKAKU", 2000},
          {"F_S3_4_KAKAKU", 2000},
          {"F_S3_7_SKAKAKU", 0},
          {"F_S3_7_KAKAKU", 0},
          {"F_S3_8_KAKAKU", 0}}},
        {"the remaining leasehold's compensation cut to hundreds",
         {{"F_HYOJUNCHI_KAKAKU", 100000},
          {"F_KAKUCHI_KAKUSA", 30.05},
          {"F_ZANCHI_HOSEI", 10},
          {"F_KENRI_WARI", 100},
          {"F_ZANCHI_MENSEKI", 2}},
         {{"F_S2_3_KAKAKU", 30050},
          {"F_S2_4_KAKAKU", 10000},
          {"F_S2_5_SKAKAKU", 20050},
          {"F_S2_5_KAKAKU", 20000},
          {"F_S2_6_KAKAKU", 40000},
          {"F_S2_7_KAKAKU", 20050},
          {"F_S2_8_SKAKAKU", 40100},
          {"F_S2_8_KAKAKU", 40100},
          {"F_S2_9_KAKAKU", 100}}},
        {"a negative difference cut toward zero",
         {{"F_HYOJUNCHI_KAKAKU", 100000}, {"F_KAKUCHI_KAKUSA", 9.85}, {"F_ZANCHI_HOSEI", 10}, {"F_KENRI_WARI", 100}},
         {{"F_S2_5_SKAKAKU", -150}, {"F_S2_5_KAKAKU", -100}}},
        {"form 10-2-3 with a right of 60 % and a marketability loss",
         {{"F_HYOJUNCHI_KAKAKU", 10000},
          {"F_ZANCHI_HOSEI", 80},
          {"F_KENRI_WARI", 60},
          {"F_S3_5_KENRI", 50},
          {"F_S3_5_SIJO", 15},
          {"F_ZANCHI_MENSEKI", 3}},
         {{"F_S3_3_KAKAKU", 2000},
          {"F_S3_4_KAKAKU", 1200},
          {"F_S3_5_KAKAKU", 600},
          {"F_S3_6_SKAKAKU", 1800},
          {"F_S3_6_KAKAKU", 1800},
          {"F_S3_62_KAKAKU", 5400},
          {"F_S3_7_SKAKAKU", 1200},
          {"F_S3_7_KAKAKU", 1200},
          {"F_S3_8_KAKAKU", 3600}}},
    });
}

// One changed input runs the whole sheet, including results that do not read it, such as
// F_ZANCHI_HOSEI_T here.
TEST(ClsTOMZanchiTest, AChangedValueRunsOnePassAnnouncingEachResultOnceInOrder) {
    ClsTOMZanchi r;
    r.Clear();
    WorksheetEvents events(r);
    r.setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), 50000);
    EXPECT_EQ(events.take(), kPassOrder);

    // The equal number runs nothing, so the single pass heard after these two stores is the
    // text's.
    r.setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), 50000);
    r.setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), QStringLiteral("50000"));
    EXPECT_EQ(events.take(), kPassOrder) << "a text is another value than the number";
    r.setCOLDATA(QStringLiteral("F_TEKIYO1"), QString());
    EXPECT_EQ(events.take(), QStringList()) << "an unchanged value runs nothing";

    r.setCOLDATA(QStringLiteral("F_NO_SUCH_COLUMN"), 1);
    EXPECT_EQ(events.take(), QStringList()) << "a name no column has stores nothing and runs nothing";

    r.setCalcEnable(false);
    r.setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), 60000);
    EXPECT_EQ(events.take(), QStringList());
    EXPECT_EQ(val(r, "F_KAKUCHI_KAKAKU"), 50000) << "stored as given while off";
    // Turning calculation on again runs nothing by itself: the one pass heard comes from ReCalc(),
    // which catches up with the 60000 stored meanwhile.
    r.setCalcEnable(true);
    r.ReCalc();
    EXPECT_EQ(events.take(), kPassOrder);
    EXPECT_EQ(val(r, "F_KAKUCHI_KAKAKU"), 60000);

    // With DirtyEvent off the record is not merely silent: a change to 70000 leaves the price at
    // 60000, so results go stale.
    r.setDirtyEvent(false);
    r.CalcKingaku();
    r.setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), 70000);
    EXPECT_EQ(events.take(), QStringList()) << "nothing at all without DirtyEvent";
    EXPECT_EQ(val(r, "F_KAKUCHI_KAKAKU"), 60000);
}

// In VB a comparison with Null is neither true nor false. A store to or from Null therefore does
// not count as a change, and the results stay at what the last pass left.
TEST(ClsTOMZanchiTest, NullIsStoredWithoutAPassAndStopsTheNextOneWhereItIsRead) {
    ClsTOMZanchi r;
    r.Clear();
    storeAll(r, {{"F_HYOJUNCHI_KAKAKU", 50000}, {"F_ZANCHI_HOSEI_KAKUTI", 90}});
    WorksheetEvents events(r);
    const QVariant null = QVariant::fromValue(nullptr);
    r.setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), null);
    EXPECT_TRUE(IsNull(r.COLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"))));
    EXPECT_EQ(events.take(), QStringList());
    r.setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), 10);
    EXPECT_EQ(events.take(), QStringList()) << "from Null counts as no change";

    r.setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), null);
    // The first two results do not read the price, so they are still worked out, the first as 100
    // − 80 = 20. The acquired parcel's price comes next and fails on the Null, which ends the pass
    // there.
    r.setCOLDATA(QStringLiteral("F_ZANCHI_HOSEI_KAKUTI"), 80);
    EXPECT_EQ(events.take(), (QStringList{"F_ZANCHI_HOSEI_T", "F_BAIKYAKU_HOSEI"})) << "stops silently at the price";
    EXPECT_EQ(val(r, "F_ZANCHI_HOSEI_T"), 20);
    EXPECT_EQ(val(r, "F_KAKUCHI_KAKAKU"), 50000) << "the later results keep their values";
    // 94 is VB's "Invalid use of Null". The failure that setCOLDATA keeps to itself reaches the
    // caller of ReCalc().
    EXPECT_EQ(errorNumberOf([&] { r.ReCalc(); }), 94) << "ReCalc gives the error to its caller";
}

// The sale-loss rate from a rate database: kind 1, urgency rows with ranges of the remaining
// land's total rate.
class ClsTOMZanchiRateTest : public test::AppTest {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no test works on a half-filled
    // table. The parent row goes in before its cells, as each of them carries its F_CODE in
    // F_PARENT_CODE.
    void SetUp() override {
        rates = test::makeRecordDatabase(app.path(QStringLiteral("ZanchiRitu.MDB")),
                                         {&ClsTZanchiRitu::definition(), &ClsTZanchiRituKakusa::definition()});
        ClsTZanchiRitu table;
        table.Clear();
        table.setCOLDATA(QStringLiteral("F_KBN"), 1);
        ASSERT_TRUE(table.InsertRec(*rates));
        const struct {
            const char* row;
            const char* from;
            const char* to;
            double kakusa;
        } cells[] = {
            {"急を要する", "10", "15", 7}, {"急を要する", "15", "20", 100}, {"相当'急を要する", "0", "100", 12.5}};
        // The cells share F_ROW 3 and differ in F_COL, so it is the row title that tells the two
        // urgencies apart.
        int col = 3;
        for (const auto& c : cells) {
            ClsTZanchiRituKakusa cell;
            cell.Clear();
            cell.setCOLDATA(QStringLiteral("F_PARENT_CODE"), table.COLDATA(QStringLiteral("F_CODE")));
            cell.setCOLDATA(QStringLiteral("F_ROW"), 3);
            cell.setCOLDATA(QStringLiteral("F_COL"), col++);
            cell.setCOLDATA(QStringLiteral("F_ROW_TITLE"), QString::fromUtf8(c.row));
            cell.setCOLDATA(QStringLiteral("F_COL_TITLE"), QString::fromUtf8(c.from));
            cell.setCOLDATA(QStringLiteral("F_COL_TITLE2"), QString::fromUtf8(c.to));
            cell.setCOLDATA(QStringLiteral("F_KAKUSA"), c.kakusa);
            ASSERT_TRUE(cell.InsertRec(*rates));
        }
    }
    DatabasePtr rates;
};

// The rate looked up is 100 less F_ZANCHI_HOSEI_KAKUTI, and a range holds its lower bound but not
// its upper one. 85 gives 15 and so a loss of 100 %. 85.5 gives 14.5 and so 7 %: 50000 × 0.93 =
// 46500, a loss of 3500 per unit, and 35000 for the area of 10. 95 gives 5, below the urgency's
// first range, and the loss is 0. A price brought to 0 by the sale loss is compensated in full,
// unlike a remaining land whose own price is 0.
TEST_F(ClsTOMZanchiRateTest, TheSaleLossRateIsLookedUpAtTheRemainingLandsTotalRate) {
    const struct {
        const char* what;
        const char* sokyu;
        double kakuti;
        bool withRates;
        double baikyaku, baikyakuKakaku, tanka, hoshogaku;
    } cases[] = {
        {"15 lies in the range from 15, not in the one up to 15; a loss of 100 % compensates the acquired parcel's "
         "whole price",
         "急を要する", 85, true, 100, 0, 50000, 500000},
        {"just below 15", "急を要する", 85.5, true, 7, 46500, 3500, 35000},
        {"an urgency with an apostrophe", "相当'急を要する", 80, true, 12.5, 43750, 6250, 62500},
        {"no range holds the rate", "急を要する", 95, true, 0, 50000, 0, 0},
        {"no rate database", "急を要する", 85.5, false, 0, 50000, 0, 0},
    };
    for (const auto& c : cases) {
        ClsTOMZanchi r;
        if (c.withRates)
            r.setDBZanchiRituObj(rates);
        // Clear() keeps the database set just before it; otherwise the lookups would find no rates
        // and answer 0.
        r.Clear();
        storeAll(r, {{"F_HYOJUNCHI_KAKAKU", 50000},
                     {"F_ZANCHI_MENSEKI", 10},
                     {"F_SOKYU_BUN", QString::fromUtf8(c.sokyu)},
                     {"F_ZANCHI_HOSEI_KAKUTI", c.kakuti}});
        EXPECT_DOUBLE_EQ(val(r, "F_BAIKYAKU_HOSEI"), c.baikyaku) << c.what;
        EXPECT_DOUBLE_EQ(val(r, "F_ZANCHI_BAIKYAKU_KAKAKU"), c.baikyakuKakaku) << c.what;
        EXPECT_DOUBLE_EQ(val(r, "F_HOSHOGAKU_TANKA"), c.tanka) << c.what;
        EXPECT_DOUBLE_EQ(val(r, "F_HOSHOGAKU"), c.hoshogaku) << c.what;
    }
}

// A rate looked up again at the same row title and total rate answers what the database holds
// now, whichever connection changed it.
TEST_F(ClsTOMZanchiRateTest, ARateChangedSinceTheLastLookupIsLookedUpAgain) {
    ClsTOMZanchi r;
    r.setDBZanchiRituObj(rates);
    r.Clear();
    storeAll(r, {{"F_HYOJUNCHI_KAKAKU", 50000},
                 {"F_ZANCHI_MENSEKI", 10},
                 {"F_SOKYU_BUN", QStringLiteral("急を要する")},
                 {"F_ZANCHI_HOSEI_KAKUTI", 85.5}});
    EXPECT_DOUBLE_EQ(val(r, "F_BAIKYAKU_HOSEI"), 7);
    // ReCalc() is needed to look the rate up again, since storing the same inputs once more would
    // count as no change and run no pass.
    r.ReCalc();
    EXPECT_DOUBLE_EQ(val(r, "F_BAIKYAKU_HOSEI"), 7) << "nothing changed";
    // The row with '10' as its lower bound is the range from 10 to 15, which holds the total rate
    // of 100 − 85.5 = 14.5.
    const QString update = QStringLiteral("UPDATE T_ZANCHIRITUKAKUSA SET F_KAKUSA = ? WHERE F_COL_TITLE = '10'");
    rates->execute(update, {9});
    r.ReCalc();
    EXPECT_DOUBLE_EQ(val(r, "F_BAIKYAKU_HOSEI"), 9) << "changed through the record's own database";
    {
        // The block lets go of the second connection before the next lookup, which goes through
        // the record's own database.
        DatabasePtr other = Database::open(app.path(QStringLiteral("ZanchiRitu.MDB")));
        other->execute(update, {11});
    }
    r.ReCalc();
    EXPECT_DOUBLE_EQ(val(r, "F_BAIKYAKU_HOSEI"), 11) << "changed through another connection";
    // A record with no lookup behind it must see 11 as well, not a rate found earlier. It needs no
    // land price, because the sale-loss rate is worked out before any price is read.
    ClsTOMZanchi second;
    second.setDBZanchiRituObj(rates);
    second.Clear();
    storeAll(second, {{"F_SOKYU_BUN", QStringLiteral("急を要する")}, {"F_ZANCHI_HOSEI_KAKUTI", 85.5}});
    EXPECT_DOUBLE_EQ(val(second, "F_BAIKYAKU_HOSEI"), 11) << "another record";
}

// LoadData on the differential sheet's case: the first acquired parcel has two remaining parcels.
class ClsTOMZanchiLoadTest : public test::AppTest {
protected:
    // app comes from the base class and so is built before kase, whose initialiser needs its path.
    KakusaCase kase{app.path(QStringLiteral("Case"))};

    void update(const QString& sql, const QVariantList& params) { kase.folder.osmira().execute(sql, params); }
};

// The stored rows hold values that LoadData must either replace or keep. The parent's correction
// of −5.0 becomes a rate of 100 − 5 = 95, and 50000 gives 47500. The parcel without a parent keeps
// its stored 90, which gives 45000. The stored standard price of 0 gives way to 50000 in each
// case.
TEST_F(ClsTOMZanchiLoadTest, LoadDataTakesTheParentsRateAndTheAreasPriceAndRecalculates) {
    // The orphan is added before the UPDATE that has no WHERE, so that its T_ZANCHIHOSHO row gets
    // the rate of 90 too.
    const qint32 orphan = kase.folder.addParcel(kase.area, QStringLiteral("R3"), 2, 0);
    update(QStringLiteral("UPDATE T_TAISHO SET F_HYOJUN_SHUSEI_KAKUSA = -5.0 WHERE F_CODE = ?"), {kase.acquired1});
    update(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_KAKUCHI_KAKUSA = 90, F_HYOJUNCHI_KAKAKU = 0, F_SOKYU_BUN = ?, "
                          "F_ZANCHI_HOSEI_KAKUTI = 80, F_ZANCHI_MENSEKI = 10"),
           {KakusaCase::quotedUrgent()});
    // Without its row, remaining2 loads as a new record. The urgency stored above is gone with the
    // row, so its sale-loss rate is 0 and not 24, while the parent's rate still applies.
    kase.folder.osmira().execute(QStringLiteral("DELETE FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?"),
                                 {kase.remaining2});

    const struct {
        const char* what;
        qint32 parcel;
        bool hasRow;
        double kakuchiKakusa, kakuchiKakaku, baikyaku;
    } cases[] = {
        {"a parent at -5.0", kase.remaining1, true, 95, 47500, 24},
        {"no parent keeps the stored rate", orphan, true, 90, 45000, 24},
        {"no row: a new record", kase.remaining2, false, 95, 47500, 0},
    };
    for (const auto& c : cases) {
        ClsTOMZanchi r;
        // Calculation is off beforehand, so that the check after the load shows LoadData itself
        // turning it on.
        r.setCalcEnable(false);
        ASSERT_TRUE(r.LoadData(kase.folder.osmira(), kase.zanchiRitu, c.parcel)) << c.what;
        EXPECT_TRUE(r.CalcEnable()) << c.what;
        EXPECT_EQ(CLng(r.COLDATA(QStringLiteral("F_TAISHO_CODE"))), c.parcel) << c.what;
        // A new record already has the parcel's code but still an F_CODE of 0, which tells it from
        // one read from a row.
        EXPECT_EQ(CLng(r.COLDATA(QStringLiteral("F_CODE"))) != 0, c.hasRow) << c.what;
        EXPECT_DOUBLE_EQ(val(r, "F_KAKUCHI_KAKUSA"), c.kakuchiKakusa) << c.what;
        EXPECT_DOUBLE_EQ(val(r, "F_HYOJUN_KAKUSA"), 100) << c.what;
        EXPECT_DOUBLE_EQ(val(r, "F_HYOJUNCHI_KAKAKU"), 50000) << c.what;
        EXPECT_EQ(CLng(r.COLDATA(QStringLiteral("F_CHIIKI_KBN"))), 1) << c.what;
        EXPECT_EQ(r.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString(), KakusaCase::youto()) << c.what;
        EXPECT_DOUBLE_EQ(val(r, "F_KAKUCHI_KAKAKU"), c.kakuchiKakaku) << c.what;
        // 100 − 80 = 20 lies in the range from 20 of the second urgency row.
        EXPECT_DOUBLE_EQ(val(r, "F_BAIKYAKU_HOSEI"), c.baikyaku) << c.what;
    }
    // LoadData reports a failure in a message box, so an empty list means that no load above
    // showed an error.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(ClsTOMZanchiLoadTest, AFailingLoadShowsTheErrorAndAnswersFalse) {
    // A rate table whose bound is no number makes the lookup fail.
    kase.zanchiRitu->execute(QStringLiteral("UPDATE T_ZANCHIRITUKAKUSA SET F_COL_TITLE = 'x'"));
    update(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_SOKYU_BUN = ?"), {KakusaCase::urgent()});
    // The answer is set before the load, because the box asks for it while LoadData is still
    // running.
    app.prompter().answer(vbOK);
    ClsTOMZanchi r;
    // The error does not leave LoadData as an exception: it becomes a message box and the answer
    // false. 13 is VB's type mismatch, raised here because the bound 'x' has to serve as a number.
    EXPECT_FALSE(r.LoadData(kase.folder.osmira(), kase.zanchiRitu, kase.remaining1));
    // This is an ASSERT because first() below must not be called on an empty list.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().first().text.startsWith(QStringLiteral("エラー番号：13 ")))
        << app.prompter().boxes().first().text.toStdString();
    // A failed load leaves calculation on as well, so a caller need not restore it.
    EXPECT_TRUE(r.CalcEnable());
}
