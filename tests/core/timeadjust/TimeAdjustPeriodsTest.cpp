/*
 * Checks three functions that cut the time between an earliest case and a valuation date into
 * periods, given and returned as yyyyMMdd texts. Two series run forward on fixed year boundaries
 * and end at the valuation date; the third steps back a year at a time, newest first. A missing or
 * impossible date gives an empty list.
 */
#include "core/timeadjust/TimeAdjustPeriods.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QString joined(const std::vector<DatePeriod>& periods) {
    QStringList out;
    for (const DatePeriod& p : periods)
        out << p.start + QLatin1Char('-') + p.end;
    return out.join(QLatin1Char(' '));
}

// E 10 September 2017, V 1 April 2020.
TEST(TimeAdjustPeriodsTest, TheSeriesRunFromTheEarliestCaseToTheValuationDate) {
    const QString e = QStringLiteral("20170910");
    const QString v = QStringLiteral("20200401");
    EXPECT_EQ(joined(KoujiSeries(e, v)),
              QStringLiteral("20170101-20171231 20180101-20181231 20190101-20191231 20200101-20200401"));
    EXPECT_EQ(joined(KijunSeries(e, v)), QStringLiteral("20160701-20170630 20170701-20180630 20180701-20190630 "
                                                        "20190701-20200401"));
    // The flag decides the oldest period: false cuts it at the earliest case, 20170910, while true
    // leaves it a whole year from 20170401.
    EXPECT_EQ(joined(YearlyPeriodsBack(v, e, false)),
              QStringLiteral("20190401-20200401 20180401-20190401 20170910-20180401"));
    EXPECT_EQ(joined(YearlyPeriodsBack(v, e, true)),
              QStringLiteral("20190401-20200401 20180401-20190401 20170401-20180401"));

    EXPECT_EQ(joined(KoujiSeries(QStringLiteral("20200210"), v)), QStringLiteral("20200101-20200401"))
        << "an earliest case in the valuation year";
    EXPECT_TRUE(KoujiSeries(QString(), v).empty());
    EXPECT_TRUE(KijunSeries(QString(), v).empty());
    EXPECT_TRUE(YearlyPeriodsBack(QString(), e, true).empty()) << "no valuation date";
    EXPECT_TRUE(YearlyPeriodsBack(v, QStringLiteral("20170230"), true).empty()) << "no calendar date";
}

}  // namespace
