/*
 * Pins the arithmetic that turns yearly prices or rates into a change up to the valuation date.
 * Prices first become percentage rates; the total functions chain those as factors and return the
 * formula text along with the result; the index functions start from a comparable's date and give
 * 100 times the change still to come, or 0 for a date the series does not cover. The sources
 * divide time differently: years from 1 January, calendar years made of two halves, or appraisers'
 * periods taken alone or in pairs. Results are cut, not rounded.
 */
#include "core/timeadjust/PriceSeries.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

TEST(PriceSeriesTest, RatesAreTheChangeFromTheYearBeforeCutToOneDecimal) {
    struct Case {
        const char* name;
        std::vector<double> prices;
        std::vector<double> rates;
    };
    // A price of 0 gives no rate for its own year nor for the next, which would otherwise divide
    // by it. A fall is cut towards zero: 101000 ÷ 103000 is a change of -1.94, kept as -1.9.
    const Case cases[] = {
        {"rising then falling", {100000, 103000, 101000}, {0, 3.0, -1.9}},
        {"the example", {100000, 103000, 105000}, {0, 3.0, 1.9}},
        {"a zero price", {100000, 0, 105000}, {0, 0, 0}},
        {"one entry", {100000}, {0}},
    };
    // Comparing vectors compares the doubles exactly, without the small tolerance that
    // EXPECT_DOUBLE_EQ allows elsewhere.
    for (const Case& c : cases)
        EXPECT_EQ(RatesFromPrices(c.prices), c.rates) << c.name;
}

// Prices 100000, 103000 and 105000 for 2018, 2019 and 2020, valuation date 1 April 2020.
class PublishedPointSeriesTest : public ::testing::Test {
protected:
    const QStringList starts = {QStringLiteral("20180101"), QStringLiteral("20190101"), QStringLiteral("20200101")};
    // The last period ends on the valuation date, not on 31 December.
    const QStringList ends = {QStringLiteral("20181231"), QStringLiteral("20191231"), QStringLiteral("20200401")};
    const std::vector<double> rates = RatesFromPrices({100000, 103000, 105000});
    const QString kakakuJiten = QStringLiteral("20200401");
};

TEST_F(PublishedPointSeriesTest, TheTotalRunsToTheValuationDateWithItsFormula) {
    // The first rate is left out, as no earlier price stands behind it. The newest one serves
    // twice, for its full year and for the 3 months after 1 January 2020: 1 + 0.019 × 3 ÷ 12 is
    // 1.00475, cut to 1.004 before it is multiplied.
    const SeriesTotal total = KoujiTotal(starts, rates, kakakuJiten);
    EXPECT_EQ(total.text, QStringLiteral("( 1 + 0.030 ) = 1.030\r\n"
                                         "( 1 + 0.019 ) = 1.019\r\n"
                                         "( 1 + 0.019X3/12 ) = 1.004\r\n"
                                         "(1+0.030)X(1+0.019)X(1+0.004)-1 = 0.053"));
    EXPECT_DOUBLE_EQ(total.total, 5.3);

    // A one-entry series totals 0.
    const SeriesTotal single = KoujiTotal({QStringLiteral("20200101")}, {0}, kakakuJiten);
    // With one entry there is no full year to list, so only the line for the valuation year
    // remains.
    EXPECT_DOUBLE_EQ(single.total, 0);
    EXPECT_EQ(single.text, QStringLiteral("( 1 + 0.000X3/12 ) = 1.000\r\n(1+0.000)-1 = 0.000"));
}

TEST_F(PublishedPointSeriesTest, TheIndexTakesEachYearsChangeToTheNextYear) {
    struct Case {
        const char* date;
        double index;
    };
    // The uncut factors matter in the first case: their product is 1.0545, while the 1.004 used by
    // the total would bring it down to 1.0537 and the index to 105.3.
    const Case cases[] = {
        {"20180101", 105.4},  // 1.03 × 1.019 × (1 + 0.019 × 3 ÷ 12), factors not cut
        {"20190701", 101.4},  // 1 + 0.019 × 6 ÷ 12, then the valuation year's 3 months
        {"20200101", 100.4},  // in the valuation year: its own rate for 3 months
        {"20200402", 0},      // after the valuation date
        {"20171231", 0},      // before the series
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KoujiIndex(starts, ends, rates, kakakuJiten, QString::fromLatin1(c.date)), c.index) << c.date;
}

// Benchmark prices date from 1 July, so a calendar year takes its first half from its own entry
// and its second from the next: 2018 is 1.010 × 1.005, cut to 0.015. Where no later entry exists,
// the newest rate is used again.
TEST(PriceSeriesTest, TheBenchmarkTotalSplitsEachYearIntoItsHalves) {
    const QStringList starts = {QStringLiteral("20170701"), QStringLiteral("20180701"), QStringLiteral("20190701")};
    struct Case {
        const char* name;
        const char* kakakuJiten;
        const char* text;
        double total;
    };
    // In the second case 1 July to 1 November is 4 months, so 2019 becomes 1.005 × (1 + 0.010 × 4
    // ÷ 12) = 1.0083, cut to 0.008, and no line for a following year is added.
    const Case cases[] = {
        {"9 months past the last 1 July: a line for the months after December", "20200401",
         "(1+0.020X6/12) X (1+0.010X6/12)-1 = 0.015\r\n"
         "(1+0.010X6/12) X (1+0.010X6/12)-1 = 0.010\r\n(1+0.010X3/12)-1 = 0.002\r\n"
         "(1+0.015) X (1+0.010) X (1+0.002)-1= 0.027",
         2.7},
        {"4 months: the last half prorated", "20191101",
         "(1+0.020X6/12) X (1+0.010X6/12)-1 = 0.015\r\n(1+0.010X6/12) X (1+0.010X4/12)-1 = 0.008\r\n"
         "(1+0.015) X (1+0.008)-1= 0.023",
         2.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SeriesTotal total = KijunTotal(starts, {0, 2.0, 1.0}, QString::fromLatin1(c.kakakuJiten));
        EXPECT_EQ(total.text, QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(total.total, c.total);
    }
    EXPECT_DOUBLE_EQ(KijunTotal({QStringLiteral("20190701")}, {0}, QStringLiteral("20200401")).total, 0)
        << "a one-entry series";
}

// Valuation date 1 April 2020, earliest case 10 September 2017: the oldest period from that case.
TEST(PriceSeriesTest, TheAppraiserTotalTakesThePeriodsAloneOrInPairs) {
    const QStringList starts = {QStringLiteral("20170910"), QStringLiteral("20180401"), QStringLiteral("20190401")};
    const QStringList ends = {QStringLiteral("20180401"), QStringLiteral("20190401"), QStringLiteral("20200401")};
    const QString kakakuJiten = QStringLiteral("20200401");
    struct Case {
        const char* name;
        QStringList starts;
        QStringList ends;
        std::vector<double> rates;
        bool paired;
        bool ownMonths;
        const char* text;
        double total;
    };
    // With ownMonths a rate covers its period as it stands; without it the rate is annual, and 7
    // months of 3.0 give 0.0175, cut to 0.017. Pairing starts from the oldest period and leaves an
    // odd newest one alone. Inside a pair the months are prorated even with ownMonths set: (1 +
    // 0.010 × 7 ÷ 12) × 1.020 is 1.0259, cut to 0.025.
    const Case cases[] = {
        {"one year each", starts, ends, {1.0, 2.0, 3.0}, false, true,
         "( 1 + 0.010 ) = 1.010\r\n( 1 + 0.020 ) = 1.020\r\n( 1 + 0.030 ) = 1.030\r\n"
         "(1+0.010)X(1+0.020)X(1+0.030)-1 = 0.061",
         6.1},
        {"a newest period of 7 months read as annual", {QStringLiteral("20190915")}, {kakakuJiten}, {3.0}, false,
         false, "( 1 + 0.030X7/12 ) = 1.017\r\n(1+0.017)-1 = 0.017", 1.7},
        {"the same read up to the valuation date", {QStringLiteral("20190915")}, {kakakuJiten}, {3.0}, false, true,
         "( 1 + 0.030 ) = 1.030\r\n(1+0.030)-1 = 0.030", 3.0},
        {"in pairs", starts, ends, {1.0, 2.0, 3.0}, true, true,
         "(1+0.010X7/12) X (1+0.020X12/12)-1 = 0.025\r\n(1+0.030)-1 = 0.030\r\n"
         "(1+0.025)X(1+0.030)-1 = 0.055",
         5.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SeriesTotal total = KanteishiTotal(c.starts, c.ends, c.rates, c.paired, c.ownMonths, kakakuJiten);
        EXPECT_EQ(total.text, QString::fromLatin1(c.text));
        EXPECT_DOUBLE_EQ(total.total, c.total);
    }
}

TEST(PriceSeriesTest, TheAppraiserIndexProratesTheCasesPeriodByMonthsAsTheyAre) {
    const QStringList starts = {QStringLiteral("20170910"), QStringLiteral("20180401"), QStringLiteral("20190401")};
    const QStringList ends = {QStringLiteral("20180401"), QStringLiteral("20190401"), QStringLiteral("20200401")};
    const std::vector<double> rates = {1.0, 2.0, 3.0};
    struct Case {
        const char* date;
        bool ownMonths;
        double index;
    };
    // 1.02 × 1.03 is 1.0506, hence 105.0 on the shared boundary. Counting that day in the earlier
    // period with its full rate would add a factor of 1.01.
    const Case cases[] = {
        {"20180101", true, 105.5},   // (1 + 0.01 × 3 ÷ 7) × 1.02 × 1.03
        {"20180101", false, 105.3},  // (1 + 0.01 × 3 ÷ 12) × 1.02 × 1.03
        {"20180401", true, 105.0},   // a shared boundary: the later period, all 12 months: 1.02 × 1.03
        {"20190415", true, 103.0},   // mode 2: April counts, 12 months
        {"20200401", true, 0},       // on the valuation date
        {"20170909", true, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KanteishiIndex(starts, ends, rates, c.ownMonths, QString::fromLatin1(c.date)), c.index)
            << c.date << " " << c.ownMonths;
}

TEST(PriceSeriesTest, TheBenchmarkIndexWorksOnCalendarYearsOfTwoHalves) {
    // Entries from 1 July 2017, 2018 and 2019 with rates 0, 2.0 and 1.0: the years 2018 (0.015),
    // 2019 (0.010) and 2020 up to 1 April (0.002).
    const QStringList starts = {QStringLiteral("20170701"), QStringLiteral("20180701"), QStringLiteral("20190701")};
    struct Case {
        const char* date;
        double index;
    };
    // The yearly changes are used here as already cut to three decimals. On the valuation date
    // itself the index is 100.0, where the unpaired appraiser index gives 0.
    const Case cases[] = {
        {"20180101", 102.7},  // 1.015 × 1.010 × 1.002
        {"20190701", 100.7},  // half of 2019's 0.010, then 1.002
        {"20200401", 100.0},  // on the valuation date
        {"20191231", 100.2},  // a row's last half-month counts no month
        {"20171231", 0},      // before the first calendar year
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KijunIndex(starts, {0, 2.0, 1.0}, QStringLiteral("20200401"), QString::fromLatin1(c.date)),
                         c.index)
            << c.date;
}

TEST(PriceSeriesTest, ThePairedAppraiserIndexWorksOnPairsOfPeriods) {
    // Rows: 10 September 2017 to 1 April 2019 (0.025) and 1 April 2019 to 1 April 2020 (0.030).
    const QStringList starts = {QStringLiteral("20170910"), QStringLiteral("20180401"), QStringLiteral("20190401")};
    const QStringList ends = {QStringLiteral("20180401"), QStringLiteral("20190401"), QStringLiteral("20200401")};
    struct Case {
        const char* date;
        double index;
    };
    // January 2018 to April 2019 is 15 of the 19 months that began in September 2017, so the first
    // row gives 1.0197, and 1.0197 × 1.03 is 1.0503. Here a shared boundary belongs to the earlier
    // row, unlike in the unpaired index.
    const Case cases[] = {
        {"20180101", 105.0},  // (1 + 0.025 × 15 ÷ 19) × 1.03
        {"20190401", 103.0},  // the end of the first row: no month of it left
        {"20200401", 100.0},
        {"20170901", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(KanteishiPairedIndex(starts, ends, {1.0, 2.0, 3.0}, true, QStringLiteral("20200401"),
                                              QString::fromLatin1(c.date)),
                         c.index)
            << c.date;
}

}  // namespace
