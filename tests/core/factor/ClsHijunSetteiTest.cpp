/*
 * Checks the object that builds a condition list for a region kind and factor kind and keeps
 * totals of the differentials written to it. Tests start from a fresh object, usually passed
 * through fill, because the list exists only after SetData has run on both kinds. Conditions are
 * then addressed by name or by an index from 1, and a write to an existing condition recomputes
 * the totals. Expected numbers compare exactly, and the failure tests look at what the object
 * keeps when a recomputation cannot be made.
 */
#include <gtest/gtest.h>

#include "core/factor/ClsHijunSettei.h"
#include "core/records/MduPelvaro.h"

#include <functional>
#include <limits>
#include <memory>

using namespace pel;

namespace {

// Condition names are matched whole, so the narrow literals must be decoded as UTF-8; a wrongly
// decoded name would address no condition.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The settings of a region kind and factor kind, filled with the defaults.
void fill(ClsHijunSettei& settei, qint32 chiiki, qint32 youin) {
    // Both kinds go in before SetData, which picks the list from them. A pair it does not know,
    // such as region 9 with factor 1, yields an empty list.
    settei.setChiikiKbn(chiiki);
    settei.setYouinKbn(youin);
    settei.SetData();
}

// The condition list as "name,name*,…", * marking a product.
QString listOf(const ClsHijunSettei& settei) {
    QStringList names;
    // Indexes run from 1 to JyokenCnt() inclusive, so an object without conditions gives an empty
    // string.
    for (qint32 i = 1; i <= settei.JyokenCnt(); ++i)
        names << settei.JyokenNameFromIndex(i) + (settei.WaSekiKbnFromIndex(i) == 2 ? QStringLiteral("*") : QString());
    return names.join(u',');
}

}  // namespace

// One string holds order, names and combination kind, so a condition that moves, goes missing or
// turns from sum to product fails its case. For example {1, 1} must give six names with only 画地条件
// starred, while {1, 2} lacks that condition and stars nothing.
TEST(ClsHijunSettei, DefaultListsByRegionKindAndFactorKind) {
    const QString building = u("街路条件,交通・接近条件,環境条件,画地条件*,行政的条件,その他条件");
    const QString buildingRegional = u("街路条件,交通・接近条件,環境条件,行政的条件,その他条件");
    const QString rural = u("交通・接近条件,自然的条件,宅地化条件,行政的条件,その他条件");
    struct Case {
        qint32 chiiki;
        qint32 youin;
        QString expected;
    };
    // The last four cases step just outside region kinds 1 to 8 and factor kinds 1 and 2, on
    // either side, and expect no list.
    const Case cases[] = {
        {1, 1, building},
        {2, 1, building},
        {3, 1, building},
        {4, 1, building},
        {1, 2, buildingRegional},
        {4, 2, buildingRegional},
        // Prospective building land: every individual condition but 環境条件 is a product.
        {5, 1, u("街路条件*,環境条件,画地条件*,宅地造成条件*,行政的条件*,その他条件*")},
        {5, 2, u("交通・接近条件,環境条件,宅地造成条件*,行政的条件,その他条件")},
        {6, 1, rural},
        {6, 2, rural},
        {7, 1, u("交通・接近条件,自然的条件,画地条件*,行政的条件,その他条件")},
        {8, 1, u("交通・接近条件,自然的条件,画地条件*,行政的条件,その他条件")},
        {7, 2, rural},
        {8, 2, rural},
        {0, 1, QString()},
        {9, 1, QString()},
        {1, 0, QString()},
        {1, 3, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "region " << c.chiiki << " factor " << c.youin);
        // A new object per case, so a list left by the previous kinds cannot stand in for one that
        // was not built.
        ClsHijunSettei settei;
        fill(settei, c.chiiki, c.youin);
        EXPECT_EQ(listOf(settei), c.expected);
    }
}

TEST(ClsHijunSettei, DefaultSettingsAndRebuildingResetsThem) {
    ClsHijunSettei settei;
    fill(settei, 1, 1);
    // Each write moves a setting off its default: one digit instead of three, sum instead of
    // product, half up instead of truncation, base 0 instead of 1. Values equal to the defaults
    // would let a rebuild that resets nothing pass.
    settei.setTotalKeta(1);
    settei.setTotalWaSekiKbn(1);
    settei.setCalcTypeName(u("街路条件"), u("四捨五入"));
    settei.setCalcKijunFromIndex(4, 0);
    settei.setShuseiKakusa(u("街路条件"), -2);

    // The kinds are still those given by fill, so this call alone rebuilds the same list with its
    // defaults and clears the differentials.
    settei.SetData();
    for (qint32 i = 1; i <= settei.JyokenCnt(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(settei.CalcTypeFromIndex(i), 2);
        EXPECT_EQ(settei.CalcTypeNameFromIndex(i), u("切り捨て"));
        EXPECT_EQ(settei.CalcKijunFromIndex(i), 1);
        EXPECT_EQ(settei.CalcKijunNameFromIndex(i), u("格差(100基準)に対しての丸め計算を実行"));
        EXPECT_EQ(settei.KetaFromIndex(i), 3);
        EXPECT_EQ(settei.ShuseiKakusaFromIndex(i), 0);
        EXPECT_EQ(settei.CalcKakusaFromIndex(i), 0);
    }
    // The combination kind is the default that differs between conditions, so it is checked by
    // name outside the loop.
    EXPECT_EQ(settei.WaSekiKbnName(u("画地条件")), u("積"));
    EXPECT_EQ(settei.WaSekiKbnName(u("街路条件")), u("和"));
    // The totals carry settings of their own, and the rebuild has to reset these as well as the
    // list.
    EXPECT_EQ(settei.TotalKeta(), 3);
    EXPECT_EQ(settei.TotalCalcType(), 2);
    EXPECT_EQ(settei.TotalWaSekiKbn(), 2);
    EXPECT_EQ(settei.TotalCalcKijun(), 1);
    EXPECT_EQ(settei.TotalShuseiKakusa(), 0);
    EXPECT_EQ(settei.TotalCalcKakusa(), 0);
}

// The worked numbers of the calculation on the default settings (two decimals, truncating;
// products and totals rounded on the 100-based value). Results compare exactly: a differential
// is the nearest double to its decimal value, never −0.6400000000000006.
TEST(ClsHijunSettei, WorkedNumbers) {
    // Row totals of an individual-factor settings object of a residential area whose first three
    // conditions hold the given decided and table differentials, after a change of setting.
    const auto totals = [](const std::function<void(ClsHijunSettei&)>& change) {
        // The change comes before the differentials, so each write below already recomputes under
        // the new setting. The three conditions left unwritten hold 0, which adds nothing to a sum
        // and multiplies a product by 1.
        ClsHijunSettei settei;
        fill(settei, 1, 1);
        change(settei);
        const double conditions[] = {-2, -3.44, 5};
        for (qint32 i = 1; i <= 3; ++i) {
            settei.setShuseiKakusaFromIndex(i, conditions[i - 1]);
            settei.setCalcKakusa(settei.JyokenNameFromIndex(i), conditions[i - 1]);
        }
        // Both kinds of differential receive the same values, so the two totals must agree, and
        // the cases need to check only one of them.
        EXPECT_EQ(settei.TotalCalcKakusa(), settei.TotalShuseiKakusa());
        return settei.TotalShuseiKakusa();
    };
    const auto defaults = [](qint32 keta) {
        // The shared pointer keeps the object alive while a case calls GetKakusa on the returned
        // temporary.
        auto settei = std::make_shared<ClsHijunSettei>();
        fill(*settei, 1, 1);
        settei->setTotalKeta(keta);
        return settei;
    };
    // The computation is deferred until the loop at the end, where its text names it in a failure
    // message.
    struct Case {
        const char* what;
        std::function<double()> compute;
        double expected;
    };
    // The digit setting is one more than the decimals kept: −2.456 becomes −2.45 at 3 and −2 at 1.
    // The product of −5 and +1.65 is 0.95 × 1.0165 × 100 = 96.5675. Base 1 truncates that to
    // 96.56, giving −3.44, while base 0 truncates the difference −3.4325, giving −3.43.
    const Case cases[] = {
        {"table differential of a cell −2.456", [&] { return defaults(3)->GetKakusa(-2.456); }, -2.45},
        {"table differential of a cell 2.456", [&] { return defaults(3)->GetKakusa(2.456); }, 2.45},
        {"table differential with TotalKeta 1", [&] { return defaults(1)->GetKakusa(-2.456); }, -2},
        // Whatever the totals round by, an item's table differential is truncated.
        {"table differential with totals half up",
         [&] {
             auto settei = defaults(3);
             // Half up would give −2.46, so −2.45 shows that GetKakusa does not follow this
             // setting.
             settei->setTotalCalcType(1);
             return settei->GetKakusa(-2.456);
         },
         -2.45},
        {"sum condition −2.006 and −1.45", [] { return *combineKakusa({-2.006, -1.45}, 1, 1, 3, 2); }, -3.45},
        {"product condition −5 and +1.65, base 1", [] { return *combineKakusa({-5, 1.65}, 2, 1, 3, 2); }, -3.44},
        {"product condition −5 and +1.65, base 0", [] { return *combineKakusa({-5, 1.65}, 2, 0, 3, 2); }, -3.43},
        {"product condition of zeros, base 1", [] { return *combineKakusa({0, 0}, 2, 1, 3, 2); }, 0},
        {"product condition of zeros, base 0", [] { return *combineKakusa({0, 0}, 2, 0, 3, 2); }, 0},
        {"sum condition without members", [] { return *combineKakusa({}, 1, 1, 3, 2); }, 0},
        {"totals of −2, −3.44, +5", [&] { return totals([](ClsHijunSettei&) {}); }, -0.64},
        {"totals of −2, −3.44, +5 on base 0", [&] { return totals([](ClsHijunSettei& s) { s.setTotalCalcKijun(0); }); },
         -0.63},
        {"totals of −2, −3.44, +5 by sum", [&] { return totals([](ClsHijunSettei& s) { s.setTotalWaSekiKbn(1); }); },
         -0.44},
        {"totals of −2, −3.44, +5 half up at one decimal",
         [&] {
             // The unrounded product is 0.98 × 0.9656 × 1.05 × 100 = 99.36024. One decimal half up
             // makes it 99.4, hence −0.6; the default two decimals, truncated, make it 99.36,
             // hence −0.64. Rounding after each factor would end at 99.35 instead.
             return totals([](ClsHijunSettei& s) {
                 s.setTotalKeta(2);
                 s.setTotalCalcType(1);
             });
         },
         -0.6},
        // Kinds 3 to 5 are significant-digit roundings, which a differential does not take.
        {"totals with a rounding kind not offered", [&] { return totals([](ClsHijunSettei& s) { s.setTotalCalcType(3); }); },
         -100},
        {"trial price of 50,000 at −0.64", [] { return roundKakusa(50000 * (100 + -0.64) / 100, 1, 2); }, 49680},
        {"purchase price of 49,680", [] { return MarumeKakaku(49680); }, 49600},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.compute(), c.expected) << c.what;
}

// combineKakusa gives an empty optional when the combination kind is neither 1 nor 2, or when a
// product is asked for on a base other than 0 or 1. The object meets that result by keeping its
// last total.
TEST(ClsHijunSettei, CombinationsThatAreNeitherSumNorProductGiveNothing) {
    EXPECT_FALSE(combineKakusa({-5}, 0, 1, 3, 2));
    EXPECT_FALSE(combineKakusa({-5}, 3, 1, 3, 2));
    EXPECT_FALSE(combineKakusa({-5}, 2, 2, 3, 2));
    // The base is not consulted for a sum.
    EXPECT_EQ(combineKakusa({-5}, 1, 7, 3, 2), -5);

    ClsHijunSettei settei;
    fill(settei, 1, 1);
    // Written under valid settings, so that −2 is a known total for the later writes to leave
    // standing.
    settei.setShuseiKakusaFromIndex(1, -2);
    settei.setTotalCalcKijun(2);
    settei.setShuseiKakusaFromIndex(2, -3);
    EXPECT_EQ(settei.TotalShuseiKakusa(), -2) << "a product total on an unknown base keeps its value";
    // Now the combination kind is the obstacle instead of the base, and the write of −4 likewise
    // leaves the total at −2.
    settei.setTotalWaSekiKbn(0);
    settei.setShuseiKakusaFromIndex(3, -4);
    EXPECT_EQ(settei.TotalShuseiKakusa(), -2);
}

TEST(ClsHijunSettei, TheDigitSettingIsTheObjectsOne) {
    ClsHijunSettei settei;
    fill(settei, 1, 1);
    EXPECT_EQ(settei.KETA(u("存在しない条件")), 3) << "read with any name: TotalKeta";
    EXPECT_EQ(settei.KetaFromIndex(99), 3);

    settei.setKETA(u("存在しない条件"), 1);
    settei.setKetaFromIndex(0, 1);
    EXPECT_EQ(settei.TotalKeta(), 3) << "a write through a missing condition changes nothing";

    // The total is worked out on the 100-based value: 102.456 is cut to 102.45 at three digits,
    // 102.4 at two and 102 at one, which gives the 2.45, 2.4 and 2 expected below.
    settei.setShuseiKakusa(u("街路条件"), 2.456);
    EXPECT_EQ(settei.TotalShuseiKakusa(), 2.45);
    settei.setKETA(u("環境条件"), 2);
    EXPECT_EQ(settei.TotalKeta(), 2);
    EXPECT_EQ(settei.TotalShuseiKakusa(), 2.4) << "the write recomputes";
    settei.setKetaFromIndex(1, 1);
    EXPECT_EQ(settei.TotalShuseiKakusa(), 2);

    // Without SetData there is no condition to write the digits through, so only setTotalKeta can
    // set them.
    ClsHijunSettei empty;
    empty.setTotalKeta(4);
    EXPECT_EQ(empty.TotalKeta(), 4) << "TotalKeta is stored whatever the list holds";
}

// Texts are matched exactly, and one that is not recognised writes 0 rather than leaving the
// former number in place.
TEST(ClsHijunSettei, NamesWrittenAsText) {
    struct Case {
        QString written;
        qint32 calcKijun;
    };
    const Case kijun[] = {
        {u("格差(100基準)に対しての丸め計算を実行"), 1},
        {u("格差(+,-)に対しての丸め計算を実行"), 0},
        {u("100基準"), 0},
        {QString(), 0},
    };
    for (const Case& c : kijun) {
        ClsHijunSettei settei;
        fill(settei, 1, 1);
        // 7 is neither base, so a 0 or 1 read afterwards must have come from the name setter.
        settei.setCalcKijunFromIndex(4, 7);
        settei.setCalcKijunName(u("画地条件"), c.written);
        EXPECT_EQ(settei.CalcKijunFromIndex(4), c.calcKijun) << c.written.toStdString();
    }

    ClsHijunSettei settei;
    fill(settei, 1, 1);
    // A number that has no text reads back as an empty name.
    settei.setCalcKijunFromIndex(1, 7);
    EXPECT_EQ(settei.CalcKijunName(u("街路条件")), QString());
    settei.setWaSekiKbnName(u("街路条件"), u("合計"));
    EXPECT_EQ(settei.WaSekiKbn(u("街路条件")), 0);
    EXPECT_EQ(settei.WaSekiKbnName(u("街路条件")), QString());
    settei.setWaSekiKbnNameFromIndex(1, u("積"));
    EXPECT_EQ(settei.WaSekiKbn(u("街路条件")), 2);
    // The stored numbers do not follow the position in the offered list: 丸め計算 is fourth there but
    // stored as 7, and 切り上げ is third but stored as 6.
    settei.setCalcTypeNameFromIndex(1, u("丸め計算"));
    EXPECT_EQ(settei.CalcType(u("街路条件")), 7);
    settei.setCalcTypeName(u("街路条件"), u("切り上げ"));
    EXPECT_EQ(settei.CalcTypeFromIndex(1), 6);
    settei.setCalcTypeName(u("街路条件"), u("上３桁丸め"));
    EXPECT_EQ(settei.CalcTypeNameFromIndex(1), u("上３桁丸め")) << "a kind the list does not offer can be written";
    // This spelling lacks the り of 切り捨て, so it counts as unknown and the kind written before is
    // replaced by 0.
    settei.setCalcTypeName(u("街路条件"), u("切捨て"));
    EXPECT_EQ(settei.CalcType(u("街路条件")), 0);

    // The offered names come as one tab-separated string, so their order is part of what is
    // checked.
    EXPECT_EQ(settei.CalcTypeSpdData(), u("四捨五入\t切り捨て\t切り上げ\t丸め計算"));
    EXPECT_EQ(settei.WaSekiKbnSpdData(), u("和\t積"));
    EXPECT_EQ(settei.CalcKijunSpdData(),
              u("格差(+,-)に対しての丸め計算を実行\t格差(100基準)に対しての丸め計算を実行"));
}

TEST(ClsHijunSettei, MissingConditionsReadEmptyAndWriteNothing) {
    ClsHijunSettei never;
    EXPECT_EQ(never.JyokenCnt(), 0);
    EXPECT_EQ(never.JyokenNameFromIndex(1), QString());
    EXPECT_EQ(never.TotalKeta(), 0);

    ClsHijunSettei settei;
    fill(settei, 1, 1);
    // Conditions that all hold 0 cannot produce 7 or 8, so these serve as markers: a recomputation
    // set off by one of the ignored writes would turn them into 0.
    settei.setTotalShuseiKakusa(7);
    settei.setTotalCalcKakusa(8);
    const QString missing = u("街路");  // a prefix is not the name
    settei.setShuseiKakusa(missing, -2);
    settei.setCalcKakusa(missing, -2);
    settei.setCalcType(missing, 1);
    settei.setWaSekiKbn(missing, 1);
    // The six conditions have indexes 1 to 6; 0, 7 and −1 lie outside at both ends.
    settei.setShuseiKakusaFromIndex(0, -2);
    settei.setCalcKakusaFromIndex(7, -2);
    settei.setWaSekiKbnFromIndex(-1, 1);
    EXPECT_EQ(settei.TotalShuseiKakusa(), 7) << "a written total stands until a write recomputes";
    EXPECT_EQ(settei.TotalCalcKakusa(), 8);
    EXPECT_EQ(settei.ShuseiKakusa(missing), 0);
    EXPECT_EQ(settei.CalcType(missing), 0);
    EXPECT_EQ(settei.WaSekiKbn(missing), 0);
    EXPECT_EQ(settei.CalcTypeName(missing), QString());
    EXPECT_EQ(settei.CalcKijunName(missing), QString());
    EXPECT_EQ(settei.WaSekiKbnName(missing), QString());
    EXPECT_EQ(settei.CalcKakusaFromIndex(7), 0);
    EXPECT_EQ(settei.JyokenNameFromIndex(7), QString());

    // Writing 0 over 0 still recomputes, and a write of the decided differential refreshes the
    // table total too, so both markers become 0.
    settei.setShuseiKakusa(u("街路条件"), 0);
    EXPECT_EQ(settei.TotalShuseiKakusa(), 0);
    EXPECT_EQ(settei.TotalCalcKakusa(), 0);
}

TEST(ClsHijunSettei, TheFirstConditionOfANameIsAddressed) {
    ClsHijunSettei settei;
    fill(settei, 1, 1);
    // Name and index reach the same entry: 画地条件 is fourth and 行政的条件 fifth in this list. One value
    // is written by name and read by index, the other the reverse way.
    settei.setShuseiKakusa(u("画地条件"), -5);
    EXPECT_EQ(settei.ShuseiKakusaFromIndex(4), -5);
    settei.setCalcKakusaFromIndex(5, 3);
    EXPECT_EQ(settei.CalcKakusa(u("行政的条件")), 3);
}

TEST(ClsHijunSettei, AFailingRecomputationKeepsTheValueWritten) {
    ClsHijunSettei settei;
    fill(settei, 1, 1);
    // Sets a total of −2 first; with a total still at 0, one reset by the failure would look the
    // same as one that was kept.
    settei.setShuseiKakusa(u("街路条件"), -2);
    const double huge = std::numeric_limits<double>::max();
    EXPECT_NO_THROW(settei.setShuseiKakusa(u("環境条件"), huge));
    EXPECT_EQ(settei.ShuseiKakusa(u("環境条件")), huge);
    EXPECT_EQ(settei.TotalShuseiKakusa(), -2) << "the totals keep their last values";
    // This setter recomputes too and meets the same huge value, so the new digit setting must be
    // stored although the totals cannot follow.
    EXPECT_NO_THROW(settei.setTotalKeta(2));
    EXPECT_EQ(settei.TotalKeta(), 2);
    EXPECT_THROW(settei.GetKakusa(huge), std::exception) << "GetKakusa raises to its caller";
}

// The combined setter must leave the same state as setCalcKakusa followed by setShuseiKakusa, also
// where a recomputation fails. The expected state therefore comes from making the two writes on a
// twin object, not from fixed numbers.
TEST(ClsHijunSettei, BothDifferentialsAtOnceLeaveWhatTheTwoWritesLeave) {
    const double huge = std::numeric_limits<double>::max();
    struct Case {
        const char* what;
        std::function<void(ClsHijunSettei&)> before;
        const char* jyoken;
        double calc;
        double shusei;
    };
    const Case cases[] = {
        {"ordinary values", [](ClsHijunSettei&) {}, "街路条件", -3.44, 5},
        {"a product total", [](ClsHijunSettei& s) { s.setTotalWaSekiKbn(2); }, "環境条件", 4, -2.5},
        {"a total on an unknown base",
         [](ClsHijunSettei& s) {
             s.setTotalWaSekiKbn(2);
             s.setTotalCalcKijun(2);
         },
         "街路条件", -1, -2},
        {"a table differential beyond range", [](ClsHijunSettei&) {}, "環境条件", huge, -2},
        {"a decided differential beyond range", [](ClsHijunSettei&) {}, "環境条件", -2, huge},
        {"both beyond range", [](ClsHijunSettei&) {}, "画地条件", huge, huge},
        // The first write's recomputation then leaves a decided total the second cannot replace.
        {"a decided total set aside, then beyond range",
         [](ClsHijunSettei& s) { s.setTotalShuseiKakusa(42); }, "環境条件", -7, huge},
        {"a condition the settings lack", [](ClsHijunSettei&) {}, "無い条件", -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both twins go through identical steps. The case's own change comes after the two
        // differentials, because those writes would recompute a total set by hand, such as the 42.
        auto prepared = [&] {
            auto settei = std::make_unique<ClsHijunSettei>();
            fill(*settei, 1, 1);
            settei->setShuseiKakusa(u("街路条件"), -2);
            settei->setCalcKakusa(u("交通・接近条件"), 3);
            c.before(*settei);
            return settei;
        };
        const auto twice = prepared();
        const auto once = prepared();
        const QString jyoken = u(c.jyoken);
        // The order matters. In the case starting from 42, this write recomputes the decided total
        // to −2, and the failing second write leaves it there; a combined setter that recomputed
        // only once, after storing both values, would keep 42.
        twice->setCalcKakusa(jyoken, c.calc);
        twice->setShuseiKakusa(jyoken, c.shusei);
        EXPECT_NO_THROW(once->setCalcAndShuseiKakusa(jyoken, c.calc, c.shusei));
        EXPECT_EQ(once->TotalCalcKakusa(), twice->TotalCalcKakusa());
        EXPECT_EQ(once->TotalShuseiKakusa(), twice->TotalShuseiKakusa());
        // The conditions are compared as well as the totals, since a value beyond range is stored
        // even when the totals do not move.
        for (qint32 i = 1; i <= twice->JyokenCnt(); ++i) {
            EXPECT_EQ(once->CalcKakusaFromIndex(i), twice->CalcKakusaFromIndex(i)) << i;
            EXPECT_EQ(once->ShuseiKakusaFromIndex(i), twice->ShuseiKakusaFromIndex(i)) << i;
        }
    }
}
