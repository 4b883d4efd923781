/*
 * Checks how an area record prices its comparable slots. Tests store comparables in a database the
 * fixture makes, attach it to a record, write a slot's identity columns and read back the price
 * that the writes have filled in. A table of worked prices comes first; later tests settle which
 * writes reprice, when a cached comparable is reused, and what a miss or a failure leaves behind.
 * With a database attached, a write to an identity or correction column reprices at once, so a
 * marker price lasts until the next such write. The closing tests cover defaults, column positions
 * and the cut form of point prices.
 */
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <QDir>

using namespace pel;

namespace {

QString col(const char* name) {
    return QLatin1String(name);
}

// A case folder with a comparables database holding the four kinds of comparable.
class AreaRecordTest : public test::AppTest {
protected:
    // The folder has to exist before the database file can be created in it. The DBPath test
    // passes this folder and expects the record to find this same file there.
    void SetUp() override {
        QDir().mkpath(app.path(QStringLiteral("Case")));
        hikaku = test::makeRecordDatabase(app.path(QStringLiteral("Case/Hikaku.MDB")),
                                          {&ClsTKouji::definition(), &ClsTKijun::definition(),
                                           &ClsTToriJirei::definition(), &ClsTShueki::definition()});
    }

    // A point of the kind with number "東京中央" 5-2, dated 20240101, at the price.
    template <class Point>
    void addPoint(double price, const QString& number1 = QStringLiteral("東京中央")) {
        Point p;
        p.Clear();
        p.setCOLDATA(QStringLiteral("F_NUMBER1"), number1);
        p.setCOLDATA(QStringLiteral("F_NUMBER2"), 5);
        p.setCOLDATA(QStringLiteral("F_NUMBER3"), 2);
        p.setCOLDATA(QStringLiteral("F_JITEN"), QStringLiteral("20240101"));
        p.setCOLDATA(QStringLiteral("F_KOUKI_KAKAKU"), price);
        ASSERT_TRUE(p.InsertRec(*hikaku));
    }

    // A case of the kind numbered "A" / number2 / 7 (no date), with its land price and corrections.
    template <class Case>
    void addCase(double price, double jijyo, double tateKbn, double tateHosei, qint32 number2 = 0) {
        // Nothing in adopt stands for F_NUMBER2: the 7 it writes to the slot's second number is
        // the case's F_NUMBER3. With the default of 0 the case is found; the test that passes 3
        // shows that another value prevents it.
        Case c;
        c.Clear();
        c.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("A"));
        c.setCOLDATA(QStringLiteral("F_NUMBER2"), number2);
        c.setCOLDATA(QStringLiteral("F_NUMBER3"), 7);
        c.setCOLDATA(QStringLiteral("F_JITEN"), QString(QLatin1String("")));
        c.setCOLDATA(QStringLiteral("F_JIREI_KAKAKU"), price);
        c.setCOLDATA(QStringLiteral("F_JIREI_JIJYO_HOSEI"), jijyo);
        c.setCOLDATA(QStringLiteral("F_JIREI_TATE_KBN"), tateKbn);
        c.setCOLDATA(QStringLiteral("F_JIREI_TATE_HOSEI"), tateHosei);
        ASSERT_TRUE(c.InsertRec(*hikaku));
    }

    // Gives the slot the identity the helpers above add.
    static void adopt(TableRecord& area, const CaseSlot& slot) {
        // The values must match addPoint and addCase exactly, or the lookup misses and the slot
        // prices at 0. With a database attached the slot is repriced while these columns are being
        // written, so its price is meaningful once the last one is in place.
        area.setCOLDATA(col(slot.number1), slot.isPoint() ? QStringLiteral("東京中央") : QStringLiteral("A"));
        if (slot.isPoint()) {
            area.setCOLDATA(col(slot.number2), 5);
            area.setCOLDATA(col(slot.number3), 2);
            area.setCOLDATA(col(slot.date), QStringLiteral("20240101"));
        } else {
            area.setCOLDATA(col(slot.number2), 7);
            area.setCOLDATA(col(slot.date), QString(QLatin1String("")));
        }
    }

    static double price(const TableRecord& area, const CaseSlot& slot) { return CDbl(area.COLDATA(col(slot.price))); }

    // Records receive this as a raw pointer through DBHikakuObj. As a fixture member it outlives
    // the records declared in the test bodies.
    DatabasePtr hikaku;
};

// ---- The arithmetic --------------------------------------------------------------------------

enum class Area { Neighbourhood, Similar };

// Point rows leave the three case figures at 0, since addPoint takes a price alone. The
// percentages differ in form: differential and regional are offsets from 100 (-5 means 95), while
// rate is the percentage itself (103.5).
struct PriceCase {
    const char* what;
    Area area;
    int slot;  // index into caseSlots(): 0-4 transaction, 5 published, 6 benchmark, 7-11 income
    // the comparable: a point's price, or a case's price, circumstances, built-on kind and reduction
    double p, jijyo, tateKbn, tateHosei;
    // the slot and the record
    double differential, rate, regional;
    double expected;
};

// Cases work out as price / circumstances / reduction * rate / (100 + differential), in percent,
// times the regional factor in a similar area. First row: 100000 * 1.035 / 0.95 = 108947.37, cut
// to 108947; the second multiplies by 1.10 before the cut and gives 119842. Third row: 50000 /
// 0.80 / 0.90 * 0.982 / 1.03 = 66208.2. With built-on kind 1, or a reduction of 0, the 0.90 drops
// out and 59587 remains. Circumstances of 0 also count as 100.
const PriceCase kPriceCases[] = {
    {"case: regional differential not applied in the neighbourhood area", Area::Neighbourhood, 0, 100000, 0, 1, 0,
     -5, 103.5, 10, 108947},
    {"case: regional differential applied in a similar area", Area::Similar, 0, 100000, 0, 1, 0, -5, 103.5, 10,
     119842},
    {"case: circumstances and built-on reduction divide", Area::Neighbourhood, 0, 50000, 80, 0, 90, 3, 98.2, 0,
     66208},
    {"case: built-on kind 1 ignores the reduction", Area::Neighbourhood, 2, 50000, 80, 1, 90, 3, 98.2, 0, 59587},
    {"case: a reduction of 0 counts as 100", Area::Neighbourhood, 4, 50000, 80, 0, 0, 3, 98.2, 0, 59587},
    {"case: a rate of 0 counts as 100", Area::Neighbourhood, 1, 100000, 0, 1, 0, 0, 0, 0, 100000},
    {"case: an individual differential of -100 prices at 0", Area::Similar, 0, 100000, 0, 1, 0, -100, 103.5, 10, 0},
    {"case: a regional differential of -100 prices a similar area's case at 0", Area::Similar, 3, 100000, 0, 1, 0,
     0, 0, -100, 0},
    {"case: truncated, never rounded up", Area::Neighbourhood, 0, 99999, 0, 1, 0, 0, 100.9, 0, 100898},
    {"income case: as a transaction case", Area::Similar, 9, 80000, 0, 1, 0, 0, 0, 5, 84000},
    {"income case: no regional differential in the neighbourhood area", Area::Neighbourhood, 11, 80000, 0, 1, 0, 0,
     0, 5, 80000},
    {"published point: regional differential in the neighbourhood area", Area::Neighbourhood, 5, 200000, 0, 0, 0, 10,
     0, -5, 172727},
    {"published point: the same in a similar area", Area::Similar, 5, 200000, 0, 0, 0, 10, 0, -5, 172727},
    {"benchmark point: divided by the differential, then the regional and the rate", Area::Neighbourhood, 6, 150000,
     0, 0, 0, -3, 101.2, 4, 162754},
    {"benchmark point: an individual differential of -100 prices at 0", Area::Similar, 6, 150000, 0, 0, 0, -100,
     101.2, 4, 0},
    {"published point: a regional differential of -100 prices at 0", Area::Neighbourhood, 5, 200000, 0, 0, 0, 10, 0,
     -100, 0},
};

TEST_F(AreaRecordTest, PricesEachSlotInThePartsOrderWithItsZeroRules) {
    for (const PriceCase& c : kPriceCases) {
        SCOPED_TRACE(c.what);
        // The rows share one database, and the helpers give comparables of a kind the same
        // identity. Without these deletes an earlier row's comparable could be found in place of
        // this one's.
        hikaku->execute(QStringLiteral("DELETE FROM T_KOUJI"));
        hikaku->execute(QStringLiteral("DELETE FROM T_KIJUN"));
        hikaku->execute(QStringLiteral("DELETE FROM T_TORIJIREI"));
        hikaku->execute(QStringLiteral("DELETE FROM T_SHUEKI"));
        // Bound by reference because the loop at the end tells this slot from the others by
        // address, which needs caseSlots() to hand out the same elements on each call.
        const CaseSlot& slot = caseSlots()[size_t(c.slot)];
        switch (slot.kind) {
        case CaseSlot::Kind::PublishedPoint: addPoint<ClsTKouji>(c.p); break;
        case CaseSlot::Kind::BenchmarkPoint: addPoint<ClsTKijun>(c.p); break;
        case CaseSlot::Kind::Transaction: addCase<ClsTToriJirei>(c.p, c.jijyo, c.tateKbn, c.tateHosei); break;
        case CaseSlot::Kind::Income: addCase<ClsTShueki>(c.p, c.jijyo, c.tateKbn, c.tateHosei); break;
        }
        ClsTOMJyokyo jyokyo;
        ClsTOMRuiji ruiji;
        // The cast gives both branches the common type AreaRecord, so the reference binds to one
        // of the two records and not to a copy.
        AreaRecord& area = c.area == Area::Neighbourhood ? static_cast<AreaRecord&>(jyokyo) : ruiji;
        area.Clear();
        area.DBHikakuObj(hikaku.get());
        adopt(area, slot);
        area.setCOLDATA(col(slot.differential), c.differential);
        area.setCOLDATA(col(slot.rate), c.rate);
        // Written last: the regional differential reprices every slot, so the price read below has
        // all three figures in place. A neighbourhood record leaves it out for cases but applies
        // it to points: 200000 / 1.10 * 0.95 = 172727.27 for slot 5 in both areas.
        area.setCOLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"), c.regional);
        // The first benchmark row traced: 150000 * 1.012 / 0.97 * 1.04 = 162754.6, cut to 162754.
        // A differential of -100 makes the divisor 0, and the expected result is then a price of
        // 0, not an error.
        EXPECT_EQ(area.COLDATA(col(slot.price)), QVariant(c.expected));
        for (const CaseSlot& other : caseSlots()) {
            if (&other == &slot)
                continue;
            EXPECT_EQ(price(area, other), 0.0) << other.price;
        }
    }
}

// ---- When prices are recomputed --------------------------------------------------------------

TEST_F(AreaRecordTest, EachTriggerColumnRepricesItsOwnSlotAndNothingElseDoes) {
    addCase<ClsTToriJirei>(100000, 0, 1, 0);
    addPoint<ClsTKouji>(200000);
    ClsTOMJyokyo area;
    area.Clear();
    area.DBHikakuObj(hikaku.get());
    adopt(area, transactionSlot(1));
    adopt(area, publishedPointSlot());
    ASSERT_EQ(price(area, transactionSlot(1)), 100000);
    ASSERT_EQ(price(area, publishedPointSlot()), 200000);

    // 1.0 marks a price as untouched, since pricing would give 100000 or 200000 for the adopted
    // slots and 0 for empty ones. Writing a price column triggers nothing, so the mark stays.
    const auto reset = [&] {
        for (const CaseSlot& s : caseSlots())
            area.setCOLDATA(col(s.price), 1.0);
    };
    // The last two figures are the prices expected after the write, 1 meaning not repriced. The
    // write counts, not a change of value: F_KOUJI_NO3 is given the 2 it already holds and still
    // reprices its slot.
    struct {
        const char* column;
        QVariant value;
        double transaction, point;
    } cases[] = {
        {"F_TJ01_SHUSEI_KAKUSA", 0, 100000, 1},
        {"F_TJ01_JITENRITSU", 0, 100000, 1},
        {"F_TJIREI_01_JITEN", QString(QLatin1String("")), 100000, 1},
        {"F_KOUJI_JITENRITSU", 0, 1, 200000},
        {"F_KOUJI_NO3", 2, 1, 200000},
        {"F_CHIIKI_SHUSEI_KAKUSA", 0, 100000, 200000},
        {"F_TJIREI_01_FUGOU", QStringLiteral("(1)"), 1, 1},
        {"F_TJ01_CALC_KAKUSA", 12, 1, 1},
        {"F_KOUJI_CALC_KAKUSA", 12, 1, 1},
        {"F_CHIIKI_CALC_KAKUSA", 12, 1, 1},
        {"F_TJ01_KAKAKU", 1, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        reset();
        area.setCOLDATA(col(c.column), c.value);
        EXPECT_EQ(price(area, transactionSlot(1)), c.transaction);
        EXPECT_EQ(price(area, publishedPointSlot()), c.point);
        EXPECT_EQ(price(area, benchmarkPointSlot()), c.column == std::string("F_CHIIKI_SHUSEI_KAKUSA") ? 0.0 : 1.0)
            << "the regional differential reprices every slot, the empty ones at 0";
    }
}

TEST_F(AreaRecordTest, NothingIsRepricedWithoutADatabaseOrWithTheSwitchOff) {
    addCase<ClsTToriJirei>(100000, 0, 1, 0);
    for (bool attached : {false, true}) {
        SCOPED_TRACE(attached ? "switch off" : "no database");
        ClsTOMRuiji area;
        area.Clear();
        if (attached) {
            area.DBHikakuObj(hikaku.get());
            area.setDirtyEvent(false);
        }
        // Written before the trigger columns, so a repricing by adopt or the regional write would
        // replace it. The explicit calls ReCalcKakaku and CalcKingaku are held back in the same
        // way.
        area.setCOLDATA(QStringLiteral("F_TJ01_KAKAKU"), 5.0);
        adopt(area, transactionSlot(1));
        area.setCOLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"), 10);
        area.ReCalcKakaku();
        area.CalcKingaku();
        EXPECT_EQ(area.COLDATA(QStringLiteral("F_TJ01_KAKAKU")), QVariant(5.0));
        EXPECT_EQ(price(area, publishedPointSlot()), 0);
    }
}

TEST_F(AreaRecordTest, LoadingAndCopyingKeepTheStoredPricesUntilReCalcKakaku) {
    addCase<ClsTToriJirei>(100000, 0, 1, 0);
    DatabasePtr osmira = test::makeRecordDatabase(app.path(QStringLiteral("Case/Osmira.MDB")), {&ClsTOMRuiji::definition()});
    // No database is attached to this record, so its trigger writes compute nothing and 1234 can
    // stand beside inputs that come to 110000.
    ClsTOMRuiji stored;
    stored.Clear();
    stored.setCOLDATA(QStringLiteral("F_CODE"), 1);
    adopt(stored, transactionSlot(1));
    stored.setCOLDATA(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"), 10);
    stored.setCOLDATA(QStringLiteral("F_TJ01_KAKAKU"), 1234.0);  // disagrees with its inputs
    test::addRow(*osmira, stored);

    ClsTOMRuiji loaded;
    // Attached before the read, so a load that counted as writing the columns would replace 1234.
    // DirtyEvent has to be on afterwards, or later edits would go unpriced.
    loaded.DBHikakuObj(hikaku.get());
    loaded.setCOLDATA(QStringLiteral("F_CODE"), 1);
    ASSERT_TRUE(loaded.ReadPrimary(*osmira));
    EXPECT_EQ(CDbl(loaded.COLDATA(QStringLiteral("F_TJ01_KAKAKU"))), 1234.0);
    EXPECT_TRUE(loaded.DirtyEvent());

    ClsTOMRuiji copied, copiedByName;
    copied.DBHikakuObj(hikaku.get());
    copiedByName.DBHikakuObj(hikaku.get());
    copied.CopyData(loaded);
    copiedByName.CopyDataETC(loaded);
    EXPECT_EQ(CDbl(copied.COLDATA(QStringLiteral("F_TJ01_KAKAKU"))), 1234.0);
    EXPECT_EQ(CDbl(copiedByName.COLDATA(QStringLiteral("F_TJ01_KAKAKU"))), 1234.0);

    loaded.ReCalcKakaku();
    // 100000 * 1.10 for the regional differential of 10, which a similar-area record applies to
    // cases.
    EXPECT_EQ(CDbl(loaded.COLDATA(QStringLiteral("F_TJ01_KAKAKU"))), 110000.0);
}

TEST_F(AreaRecordTest, TheCachedComparableServesWhileTheSlotIdentityIsUnchanged) {
    addPoint<ClsTKouji>(200000);
    addPoint<ClsTKouji>(300000, QStringLiteral("大阪北"));
    ClsTOMJyokyo area;
    area.Clear();
    area.DBHikakuObj(hikaku.get());
    adopt(area, publishedPointSlot());
    ASSERT_EQ(price(area, publishedPointSlot()), 200000);

    // Changes both rows behind the record's back. From here 200000 can come only from the cached
    // comparable and 100000 only from a new read; ReCalcKakaku does not refresh the cache by
    // itself.
    hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_KOUKI_KAKAKU = 100000"));
    area.setCOLDATA(QStringLiteral("F_KOUJI_SHUSEI_KAKUSA"), 0);
    area.ReCalcKakaku();
    EXPECT_EQ(price(area, publishedPointSlot()), 200000) << "an unchanged identity reads nothing";

    // Writing the date reprices the slot, but a Null is not seen as a change of identity, so
    // blanking a part keeps the old comparable in use.
    area.setCOLDATA(QStringLiteral("F_KOUJI_JITEN"), Null());
    EXPECT_EQ(price(area, publishedPointSlot()), 200000) << "a Null part compares as equal";

    area.setCOLDATA(QStringLiteral("F_KOUJI_NO1"), QStringLiteral("大阪北"));
    area.setCOLDATA(QStringLiteral("F_KOUJI_JITEN"), QStringLiteral("20240101"));
    EXPECT_EQ(price(area, publishedPointSlot()), 100000);
    // Returning to the first identity gives 100000, not the earlier 200000: the slot keeps one
    // comparable, and reading the second replaced it.
    area.setCOLDATA(QStringLiteral("F_KOUJI_NO1"), QStringLiteral("東京中央"));
    EXPECT_EQ(price(area, publishedPointSlot()), 100000) << "a changed identity reads the comparable again";
}

TEST_F(AreaRecordTest, AMissingComparablePricesAtZeroUntilItIsAdded) {
    ClsTOMJyokyo area;
    area.Clear();
    area.DBHikakuObj(hikaku.get());
    adopt(area, transactionSlot(2));
    EXPECT_EQ(price(area, transactionSlot(2)), 0);
    area.setCOLDATA(QStringLiteral("F_TJ02_SHUSEI_KAKUSA"), 0);
    EXPECT_EQ(price(area, transactionSlot(2)), 0);

    // The identity is not written again after this. The next write to the differential repeats the
    // lookup, which it would not do had the miss been cached.
    addCase<ClsTToriJirei>(100000, 0, 1, 0);
    area.setCOLDATA(QStringLiteral("F_TJ02_SHUSEI_KAKUSA"), 0);
    EXPECT_EQ(price(area, transactionSlot(2)), 100000) << "a miss leaves nothing cached";
}

TEST_F(AreaRecordTest, ACaseWithASecondNumberIsNeverAdopted) {
    addCase<ClsTToriJirei>(100000, 0, 1, 0, 3);
    ClsTOMJyokyo area;
    area.Clear();
    area.DBHikakuObj(hikaku.get());
    // 9.0 instead of the 0 left by Clear, so the 0 at the end shows that the slot was priced and
    // found nothing.
    area.setCOLDATA(QStringLiteral("F_TJ01_KAKAKU"), 9.0);
    adopt(area, transactionSlot(1));
    EXPECT_EQ(price(area, transactionSlot(1)), 0);
}

TEST_F(AreaRecordTest, AFailureStopsTheRecalculationAtItsSlotAndOnlyReCalcKakakuRaises) {
    addCase<ClsTToriJirei>(100000, 0, 1, 0);
    ClsTOMJyokyo area;
    area.Clear();
    area.DBHikakuObj(hikaku.get());
    // All three slots take the same case. Their prices are then marked 7, to tell a slot the
    // recalculation reached from one it did not.
    for (int n = 1; n <= 3; ++n)
        adopt(area, transactionSlot(n));
    for (int n = 1; n <= 3; ++n)
        area.setCOLDATA(col(transactionSlot(n).price), 7.0);

    area.setCOLDATA(QStringLiteral("F_TJ02_SHUSEI_KAKUSA"), QStringLiteral("abc"));  // swallowed
    EXPECT_EQ(price(area, transactionSlot(2)), 0);
    // Marked again, otherwise the 0 found after ReCalcKakaku could be left over from the write
    // above.
    area.setCOLDATA(col(transactionSlot(2).price), 7.0);

    // 13 is Visual Basic's type mismatch, from the text in slot 2's differential. The slots are
    // worked through in order, and a raised error leaves the record partly recalculated: 100000,
    // then 0 in place of 7, then the untouched 7.
    EXPECT_EQ(test::errorNumberOf([&] { area.ReCalcKakaku(); }), 13);
    EXPECT_EQ(price(area, transactionSlot(1)), 100000) << "priced before the failure";
    EXPECT_EQ(price(area, transactionSlot(2)), 0) << "the failing slot";
    EXPECT_EQ(price(area, transactionSlot(3)), 7) << "after the failure: as it was";
}

TEST_F(AreaRecordTest, ClearWithADatabaseAttachedEndsWithEveryPriceAtZero) {
    addCase<ClsTToriJirei>(100000, 0, 1, 0);
    addPoint<ClsTKijun>(150000);
    ClsTOMRuiji area;
    area.Clear();
    area.DBHikakuObj(hikaku.get());
    adopt(area, transactionSlot(1));
    adopt(area, benchmarkPointSlot());
    ASSERT_EQ(price(area, benchmarkPointSlot()), 150000);
    area.Clear();
    for (const CaseSlot& s : caseSlots())
        EXPECT_EQ(price(area, s), 0) << s.price;
}

TEST_F(AreaRecordTest, DBPathOpensTheCaseFoldersComparablesOnlyWhenNoneIsAttached) {
    addPoint<ClsTKouji>(200000);
    {
        ClsTOMJyokyo area;
        area.DBPath(QString());
        area.Clear();
        adopt(area, publishedPointSlot());
        EXPECT_EQ(price(area, publishedPointSlot()), 0) << "the empty text attaches nothing";
    }
    {
        ClsTOMJyokyo area;
        area.DBPath(app.path(QStringLiteral("Case")));
        area.Clear();
        adopt(area, publishedPointSlot());
        EXPECT_EQ(price(area, publishedPointSlot()), 200000);
    }
    {
        // This database has the T_KOUJI table but no rows, so a price of 0 shows that DBPath did
        // not replace it; the Case folder would give 200000. Declared before the record, it is
        // destroyed after it.
        DatabasePtr other = test::makeRecordDatabase(app.path(QStringLiteral("Other.MDB")), {&ClsTKouji::definition()});
        ClsTOMJyokyo area;
        area.DBHikakuObj(other.get());
        area.DBPath(app.path(QStringLiteral("Case")));
        area.Clear();
        adopt(area, publishedPointSlot());
        EXPECT_EQ(price(area, publishedPointSlot()), 0) << "the attached database stays";
    }
    {
        // The answer is queued before the call, because opening a missing file shows a message box
        // inside DBPath.
        app.prompter().answer(vbOK);
        ClsTOMJyokyo area;
        area.DBPath(app.path(QStringLiteral("Nowhere")));
        ASSERT_EQ(app.prompter().boxes().size(), 1) << "the open reports the missing file";
        area.Clear();
        adopt(area, publishedPointSlot());
        EXPECT_EQ(price(area, publishedPointSlot()), 0) << "and nothing is attached";
    }
    EXPECT_TRUE(hikaku->isOpen()) << "a database handed in or opened apart stays open";
}

// ---- Own members -----------------------------------------------------------------------------

TEST_F(AreaRecordTest, DefaultsAfterClear) {
    // Set before Clear, which fills F_KANTEI_A from the company name.
    SetCompanyName(QStringLiteral("ﾌﾞﾚﾝｳﾞｨｸ鑑定"));
    ClsTOMJyokyo area;
    EXPECT_FALSE(area.COLDATA(QStringLiteral("F_SAIYO")).isValid()) << "a fresh record holds no value";
    area.Clear();
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_KANTEI_A")), QVariant(QStringLiteral("ﾌﾞﾚﾝｳﾞｨｸ鑑定")));
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_KANTEI_B")), QVariant(QString(QLatin1String(""))));
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_SAIYO")), QVariant(3));
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_FIRSTROW_KBN")), QVariant(1));
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_LASTROW_KBN")), QVariant(1));
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(area.COLDATA(QStringLiteral("F_JITENSHUSEI_PRINT%1").arg(n, 2, 10, QLatin1Char('0'))), QVariant(1));
    EXPECT_EQ(CDbl(area.COLDATA(QStringLiteral("F_HENDO_KOUJI"))), 0.0);
    EXPECT_EQ(area.ItemCount(), 200);
    EXPECT_EQ(area.FieldLength(QStringLiteral("F_SAIYOUKO_HANTEI")), 240);
    EXPECT_EQ(area.FieldDBLength(QStringLiteral("F_KINRIN_HANI")), 240);

    ClsTOMRuiji ruiji;
    ruiji.Clear();
    EXPECT_EQ(ruiji.ItemCount(), 127);
    EXPECT_EQ(ruiji.COLDATA(QStringLiteral("F_TATE_KBN")), QVariant(1));
    EXPECT_EQ(ruiji.COLDATA(QStringLiteral("F_TATE_HOSEI")), QVariant(0));
}

TEST_F(AreaRecordTest, SharedColumnsLieWhereEachTableHasThem) {
    ClsTOMJyokyo jyokyo;
    ClsTOMRuiji ruiji;
    // Positions count from 1. A column the table lacks answers one past the last: 201 for the 200
    // columns of ClsTOMJyokyo, 128 for the 127 of ClsTOMRuiji.
    const struct {
        const char* column;
        qint32 inJyokyo, inRuiji;
    } cases[] = {
        {"F_KIJUN_KAKAKU_B", 21, 128},   {"F_SAIYO", 54, 128},        {"F_TJIREI_01_NO1", 55, 13},
        {"F_KIJUN_FUGOU", 104, 62},      {"F_TSAIYO01", 105, 63},     {"F_SSAIYO05", 114, 72},
        {"F_HYOJUN_HIJUN_NAME", 12, 73}, {"F_CHIIKI_HIJUN_NAME", 13, 74}, {"F_TJ01_SHUSEI_KAKUSA", 115, 75},
        {"F_KIJUN_KAKAKU", 164, 124},    {"F_TOKUCHO", 16, 125},      {"F_CHISEKI_CHECK", 200, 128},
        {"F_SHOYU_ADDR", 201, 127},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(jyokyo.ColIndex(col(c.column)), c.inJyokyo) << c.column;
        EXPECT_EQ(ruiji.ColIndex(col(c.column)), c.inRuiji) << c.column;
    }
    EXPECT_EQ(jyokyo.ColTitle(QStringLiteral("F_CHIIKI_HIJUN_NAME")), QStringLiteral("比準表名-標準"));
    EXPECT_EQ(ruiji.ColType(QStringLiteral("F_TATE_KBN")), QStringLiteral("Double"));
}

TEST_F(AreaRecordTest, PointPricesAreShownCutToTheirPrecision) {
    // The cut goes down, not to the nearest, and its step depends on the size: hundreds for
    // 123456.7, tens for 5678.9 (5670, not 5680), whole units for 99.9.
    const struct {
        double stored, shown;
    } cases[] = {{123456.7, 123400}, {5678.9, 5670}, {99.9, 99}, {0, 0}};
    for (const auto& c : cases) {
        ClsTOMRuiji area;
        area.setCOLDATA(QStringLiteral("F_KOUJI_KAKAKU"), c.stored);
        area.setCOLDATA(QStringLiteral("F_KIJUN_KAKAKU"), c.stored);
        EXPECT_EQ(area.KoujiKakaku(), c.shown) << c.stored;
        EXPECT_EQ(area.KijunKakaku(), c.shown) << c.stored;
        EXPECT_EQ(area.COLDATA(QStringLiteral("F_KOUJI_KAKAKU")), QVariant(c.stored));
    }
}

}  // namespace
