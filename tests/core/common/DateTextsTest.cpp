/*
 * Checks the free functions that turn date texts into display forms and back, and the one that
 * gives today's date as a number. The formatters work on digits by position and return an empty or
 * partial text when some are missing, while SlashDateToYMD also checks the calendar. Today's date
 * comes from a replaceable function, so a test can fix the day.
 */
#include <gtest/gtest.h>

#include <QDate>

#include "core/common/MduMain.h"

using namespace pel;

TEST(DateTexts, FormatNengappi) {
    struct Case {
        const char* date;
        bool wide;
        bool noPad;
        const char* expected;
    };
    // The length decides the form: six digits hold an era year, eight a Western one, and other
    // lengths give an empty text. Year 01 becomes 元 with or without padding, but 00 stays a
    // number.
    const Case cases[] = {
        {"020401", false, false, "02年04月01日"},
        {"020401", false, true, "2年4月1日"},
        {"010401", false, false, "元年04月01日"},
        {"010401", true, true, "元年４月１日"},
        {"101231", false, true, "10年12月31日"},
        {"000000", false, false, "00年00月00日"},
        {"000000", false, true, "0年0月0日"},
        {"20200401", false, false, "2020年04月01日"},
        {"20200401", true, false, "２０２０年０４月０１日"},
        {"2020040", false, false, ""},
        {"0204", false, false, ""},
        {"", false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(FormatNengappi(QString::fromUtf8(c.date), c.wide, c.noPad), QString::fromUtf8(c.expected));
    }
}

TEST(DateTexts, FormatEraYear) {
    struct Case {
        qint32 year;
        const char* format;
        const char* expected;
    };
    // Year 1 is 元 whatever the format. "00" is a minimum width, so 5 becomes 05 and 2020 is not
    // cut.
    const Case cases[] = {
        {1, "00", "元"}, {1, "", "元"},   {1, "#0", "元"},  {0, "00", "00"}, {0, "", "0"},
        {2, "", "2"},    {5, "00", "05"}, {12, "#0", "12"}, {-3, "", "-3"},  {2020, "00", "2020"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(FormatEraYear(c.year, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
    }
}

TEST(DateTexts, FormatSlashDate) {
    struct Case {
        const char* date;
        const char* expected;
    };
    // The first slash follows even an incomplete year, but the day appears only when both its
    // digits are there: 2020040 gives 2020/04.
    const Case cases[] = {
        {"", ""},          {"20200401", "2020/04/01"}, {"202004", "2020/04"},
        {"2020", "2020/"}, {"2020040", "2020/04"},     {"12", "12/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(FormatSlashDate(QString::fromUtf8(c.date)), QString::fromUtf8(c.expected));
    }
}

TEST(DateTexts, SlashDateToYMD) {
    struct Case {
        const char* date;
        const char* expected;
    };
    const Case cases[] = {
        {"2020/4/1", "20200401"},
        {"2020/04/01", "20200401"},
        {" 2020/4/1 ", "20200401"},
        {"2020/2/29", "20200229"},
        {"20/4/1", "20200401"},  // two-digit years: 1930 to 2029
        {"29/12/31", "20291231"},
        {"30/1/1", "19300101"},
        {"2020/4/1 0:00", "20200401"},  // a time of day is dropped
        {"2020/4/1 13:05:09", "20200401"},
        {"2020/4/1 noon", ""},
        {"2019/2/29", ""},  // no such day
        {"2020/13/1", ""},
        {"2020/0/1", ""},
        {"2020/4", ""},
        {"2020/4/1/2", ""},
        {"a/b/c", ""},
        {"/", ""},
        {"20200401", "20200401"},  // no slash: unchanged
        {"abc", "abc"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        EXPECT_EQ(SlashDateToYMD(QString::fromUtf8(c.date)), QString::fromUtf8(c.expected));
    }
}

TEST(DateTexts, GetTodayYMDComesFromTheSetDay) {
    setTodayFunction([] { return QDate(2024, 2, 29); });
    EXPECT_EQ(GetTodayYMD(), 20240229);
    setTodayFunction([] { return QDate(1999, 12, 31); });
    EXPECT_EQ(GetTodayYMD(), 19991231);
    // The set function outlives the test, so without this line later tests in the same process
    // would still get the fixed day.
    setTodayFunction(nullptr);
}
