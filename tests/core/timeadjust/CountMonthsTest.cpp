#include "core/timeadjust/CountMonths.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

TEST(CountMonthsTest, CountsMonthBoundariesWithTheHalfMonthRule) {
    struct Case {
        const char* from;
        const char* to;
        int mode;
        qint32 months;
    };
    const Case cases[] = {
        {"20220920", "20230401", 1, 6},                                    // the 20th counts from October
        {"20230320", "20230401", 1, 0},                                    // the last half-month of a period
        {"20220401", "20230401", 1, 12},  {"20230215", "20230401", 1, 1},  // February: the 15th already counts as March
        {"20230214", "20230401", 1, 2},   {"20230115", "20230401", 1, 3},  // other months: the 15th stays
        {"20230116", "20230401", 1, 2},   {"20190410", "20200331", 1, 12},
        {"20190410", "20200331", 2, 11},                                     // mode 2 takes the months as they are
        {"20200215", "20200316", 2, 1},   {"20240401", "20230401", 1, -12},  // backwards
        {"20230401", "", 1, 0},           {"", "20230401", 1, 0},            // not a date
        {"20231301", "20240401", 1, 0},   {"2023ab01", "20240401", 1, 0},
        {"20230230", "20240101", 1, 0},  // no such day, either side, in either mode
        {"20230101", "20231231", 1, 12},  {"20230101", "20231232", 1, 0},
        {"20230231", "20230401", 2, 0},   {"20230400", "20230501", 1, 0},
        {"20240229", "20240401", 1, 1},                                  // a leap day is a date
        {"20230229", "20230401", 1, 0},   {"202304", "20230501", 1, 0},  // no day
        {"2023040101", "20230501", 1, 0}, {"+2023041", "20230501", 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountMonths(QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.mode), c.months)
            << c.from << " → " << c.to << " mode " << c.mode;
}

}  // namespace
