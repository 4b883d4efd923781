/*
 * Checks the conversion between Western dates (YYYYMMDD) and Japanese era dates (an era name plus
 * YYMMDD) in both directions. A ClsDate works on its own fields: after SeirekiDate is set,
 * GetWareki fills Era, EraMark and WarekiDate; after Era and WarekiDate are set, GetSeireki fills
 * SeirekiDate. Both look the era up in a table held by the object, which some tests change or
 * empty first. The free functions WarekiTextToSeireki and FormatWareki, covered last, take texts
 * and return one.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "core/common/ClsDate.h"

using namespace pel;

namespace {

// One day in both calendars, used in both directions. The start year of an era counts as 1, so
// 19890107 in 昭和, which starts in 1926, has the era year 1989 - 1926 + 1 = 64 and the wareki
// 640107.
struct EraDateCase {
    const char* seireki;
    const char* era;
    const char* mark;
    const char* wareki;
};

// The last day of each era and the first day of the next, and the edges of the table.
const EraDateCase kBoundaries[] = {
    {"18680908", "明治", "M", "010908"}, {"19120729", "明治", "M", "450729"}, {"19120730", "大正", "T", "010730"},
    {"19261224", "大正", "T", "151224"}, {"19261225", "昭和", "S", "011225"}, {"19890107", "昭和", "S", "640107"},
    {"19890108", "平成", "H", "010108"}, {"20190430", "平成", "H", "310430"}, {"20190501", "令和", "R", "010501"},
    {"20991231", "令和", "R", "811231"},
};

}  // namespace

// A calendar year can belong to two eras, so the day decides: 19890107 is 昭和 64 and 19890108 is 平成
// 01. One object serves all rows, so each call must replace the results of the row before.
TEST(ClsDate, GetWarekiAtEraBoundaries) {
    ClsDate date;
    for (const EraDateCase& c : kBoundaries) {
        SCOPED_TRACE(c.seireki);
        date.setSeirekiDate(QString::fromUtf8(c.seireki));
        date.GetWareki();
        EXPECT_EQ(date.Era(), QString::fromUtf8(c.era));
        EXPECT_EQ(date.EraMark(), QString::fromUtf8(c.mark));
        EXPECT_EQ(date.WarekiDate(), QString::fromUtf8(c.wareki));
    }
}

TEST(ClsDate, GetSeirekiAtEraBoundaries) {
    ClsDate date;
    for (const EraDateCase& c : kBoundaries) {
        SCOPED_TRACE(c.seireki);
        // Not a date, so the row fails if GetSeireki leaves the field untouched.
        date.setSeirekiDate(QStringLiteral("stale"));
        date.setEra(QString::fromUtf8(c.era));
        date.setWarekiDate(QString::fromUtf8(c.wareki));
        date.GetSeireki();
        EXPECT_EQ(date.SeirekiDate(), QString::fromUtf8(c.seireki));
    }
}

// A date that GetWareki cannot place gives empty era fields, not an error. Six digits are
// completed with day 01: 198901 counts as 19890101, a week before 平成 starts, and so is still 昭和
// 64.
TEST(ClsDate, GetWarekiOutsideTheTableOrOfOddTexts) {
    struct Case {
        const char* seireki;
        const char* era;
        const char* wareki;
    };
    const Case cases[] = {
        {"18680907", "", ""},            // the day before the first era
        {"00000000", "", ""},            //
        {"", "", ""},                    //
        {"abc", "", ""},                 // not a number
        {"198901", "昭和", "640101"},    // year and month: the first of the month
        {"201905", "令和", "010501"},    //
        {"2019", "", ""},                // too short to reach any era
        {"19890230", "平成", "010230"},  // not checked against the calendar
        {"&HFFFFFFFFFF", "", ""},        // too large to read: no era, no error
    };
    ClsDate date;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seireki);
        // Old values go into every result field, because an empty result proves nothing unless
        // there was something to clear.
        date.setEra(QStringLiteral("stale"));
        date.setEraMark(QStringLiteral("X"));
        date.setWarekiDate(QStringLiteral("999999"));
        date.setSeirekiDate(QString::fromUtf8(c.seireki));
        date.GetWareki();
        EXPECT_EQ(date.Era(), QString::fromUtf8(c.era));
        EXPECT_EQ(date.WarekiDate(), QString::fromUtf8(c.wareki));
        EXPECT_EQ(date.EraMark().isEmpty(), date.Era().isEmpty());
    }
}

// The Western year is the era's start year plus the era year minus 1, whatever era follows: 昭和 70
// gives 1926 + 70 - 1 = 1995. For a name not in the table, SeirekiDate becomes empty.
TEST(ClsDate, GetSeirekiIgnoresTheEraEndAndNeedsAKnownEra) {
    struct Case {
        const char* era;
        const char* wareki;
        const char* seireki;
    };
    const Case cases[] = {
        {"平成", "310501", "20190501"},  // beyond the era's end: no test
        {"昭和", "700101", "19950101"},  //
        {"令和", "0204", "20200401"},    // year and month: the first of the month
        {"令和", "020401", "20200401"},  //
        {"天保", "010101", ""},          // not in the table
        {"", "010101", ""},              //
        {"令", "010101", ""},            // names compare exactly
    };
    ClsDate date;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wareki);
        date.setEra(QString::fromUtf8(c.era));
        date.setWarekiDate(QString::fromUtf8(c.wareki));
        date.GetSeireki();
        EXPECT_EQ(date.SeirekiDate(), QString::fromUtf8(c.seireki));
    }
}

// Positions start at 1. EraTBL runs from the oldest era to the newest and EraTBLDec the other way,
// so with five rows EraTBLDec(1) equals EraTBL(5). Positions outside the table give an empty text
// or 0.
TEST(ClsDate, TableReadsInBothOrders) {
    ClsDate date;
    ASSERT_EQ(date.TBLCnt(), 5);
    EXPECT_EQ(date.EraTBL(1), QStringLiteral("明治"));
    EXPECT_EQ(date.EraTBL(5), QStringLiteral("令和"));
    EXPECT_EQ(date.EraMarkTBL(4), QStringLiteral("H"));
    EXPECT_EQ(date.StartDateTBL(3), 19261225);
    EXPECT_EQ(date.EraTBLDec(1), QStringLiteral("令和"));
    EXPECT_EQ(date.EraTBLDec(5), QStringLiteral("明治"));
    for (qint32 outside : {0, 6, -1}) {
        SCOPED_TRACE(outside);
        EXPECT_EQ(date.EraTBL(outside), QString());
        EXPECT_EQ(date.EraMarkTBL(outside), QString());
        EXPECT_EQ(date.StartDateTBL(outside), 0);
        EXPECT_EQ(date.EraTBLDec(outside), QString());
    }
    EXPECT_EQ(date.EraTBLSpdCboString(), QStringLiteral("明治\t大正\t昭和\t平成\t令和"));
    EXPECT_EQ(date.EraTBLSpdCboStringDec(), QStringLiteral("令和\t平成\t昭和\t大正\t明治"));
    EXPECT_EQ(date.EraStartDate(QStringLiteral("平成")), 19890108);
    EXPECT_EQ(date.EraStartDate(QStringLiteral("天保")), 0);
    EXPECT_EQ(date.GetEraMark(QStringLiteral("大正")), QStringLiteral("T"));
    EXPECT_EQ(date.GetEraMark(QStringLiteral("大")), QString());
    EXPECT_EQ(ClsDate::DATE_FMT_YYYYMMDD(), QStringLiteral("YYYYMMDD"));
    EXPECT_EQ(ClsDate::DATE_FMT_YYMMDD(), QStringLiteral("YYMMDD"));
    EXPECT_EQ(ClsDate::DATE_FMT_YYMM(), QStringLiteral("YYMM"));
}

// The calls arrive out of date order, yet the table must read by start date afterwards. Five eras
// and two new names make seven rows, as 明治 keeps its single row.
TEST(ClsDate, SettingAStartDateKeepsTheTableSorted) {
    ClsDate date;
    date.setEraStartDate(QStringLiteral("新元"), 20500101);  // appended: latest
    date.setEraStartDate(QStringLiteral("明治"), 19000101);  // an existing era is moved, not added
    date.setEraStartDate(QStringLiteral("古"), 18000101);    // appended: sorted to the front
    ASSERT_EQ(date.TBLCnt(), 7);
    EXPECT_EQ(date.EraTBLSpdCboString(), QStringLiteral("古\t明治\t大正\t昭和\t平成\t令和\t新元"));
    EXPECT_EQ(date.EraStartDate(QStringLiteral("明治")), 19000101);
    EXPECT_EQ(date.EraMarkTBL(7), QString());

    date.setSeirekiDate(QStringLiteral("20500101"));
    date.GetWareki();
    EXPECT_EQ(date.Era(), QStringLiteral("新元"));
    EXPECT_EQ(date.WarekiDate(), QStringLiteral("010101"));
    // The day before the moved start of 明治, so it falls to 古: 1899 - 1800 + 1 = 100. The year then
    // takes three digits and the text grows to seven characters.
    date.setSeirekiDate(QStringLiteral("18991231"));
    date.GetWareki();
    EXPECT_EQ(date.Era(), QStringLiteral("古"));
    EXPECT_EQ(date.WarekiDate(), QStringLiteral("1001231"));  // at least two digits

    // A row without a letter is not found in every text.
    EXPECT_FALSE(date.IsWareki(QStringLiteral("2020/04/01")));
}

// With the table empty, conversions in both directions give empty texts. IsWareki searches for the
// table's names and letters, so it no longer recognises even 令和2年.
TEST(ClsDate, ClearLeavesNoEraToFind) {
    ClsDate date;
    date.Clear();
    EXPECT_EQ(date.TBLCnt(), 0);
    EXPECT_EQ(date.EraTBLSpdCboString(), QString());
    date.setSeirekiDate(QStringLiteral("20200401"));
    date.GetWareki();
    EXPECT_EQ(date.Era(), QString());
    EXPECT_EQ(date.WarekiDate(), QString());
    date.setEra(QStringLiteral("令和"));
    date.setWarekiDate(QStringLiteral("020401"));
    date.GetSeireki();
    EXPECT_EQ(date.SeirekiDate(), QString());
    EXPECT_FALSE(date.IsWareki(QStringLiteral("令和2年")));
    EXPECT_EQ(date.GetWarekiEx(QStringLiteral("20200401"), false, false, false, false), QString());
}

// Each part has a fixed place in the text. On a full-length date a setter replaces only its own
// characters: 20200401 becomes 20201201, then 20201231, then 19991231.
TEST(ClsDate, DatePartsReadAndWrite) {
    ClsDate date;
    date.setSeirekiDate(QStringLiteral("20200401"));
    EXPECT_EQ(date.SeirekiYYYY(), 2020);
    EXPECT_EQ(date.SeirekiMM(), 4);
    EXPECT_EQ(date.SeirekiDD(), 1);
    date.setSeirekiMM(12);
    date.setSeirekiDD(31);
    date.setSeirekiYYYY(1999);
    EXPECT_EQ(date.SeirekiDate(), QStringLiteral("19991231"));

    // A date without its full length is rebuilt around the part.
    struct Rebuild {
        void (ClsDate::*set)(qint32);
        qint32 value;
        bool seireki;
        const char* expected;
    };
    // 202104 is not 8 characters long and 0304 is not 6, so a setter drops the old text and writes
    // zeros around its own part: setSeirekiYYYY(2021) gives 20210000, and the month 04 is lost.
    const Rebuild rebuilds[] = {
        {&ClsDate::setSeirekiYYYY, 2021, true, "20210000"}, {&ClsDate::setSeirekiMM, 4, true, "00000400"},
        {&ClsDate::setSeirekiDD, 9, true, "00000009"},      {&ClsDate::setWarekiYY, 2, false, "020000"},
        {&ClsDate::setWarekiMM, 11, false, "001100"},       {&ClsDate::setWarekiDD, 5, false, "000005"},
    };
    for (const Rebuild& r : rebuilds) {
        SCOPED_TRACE(r.expected);
        // Both dates must be shortened again for each row, since a setter leaves a full-length one
        // behind. After 20210000, setSeirekiMM(4) would give 20210400 instead of 00000400.
        date.setSeirekiDate(QStringLiteral("202104"));
        date.setWarekiDate(QStringLiteral("0304"));
        (date.*r.set)(r.value);
        EXPECT_EQ(r.seireki ? date.SeirekiDate() : date.WarekiDate(), QString::fromUtf8(r.expected));
    }

    date.setWarekiDate(QStringLiteral("310430"));
    date.setWarekiYY(1);
    EXPECT_EQ(date.WarekiDate(), QStringLiteral("010430"));
    EXPECT_EQ(date.WarekiYY(), 1);
    EXPECT_EQ(date.WarekiMM(), 4);
    EXPECT_EQ(date.WarekiDD(), 30);

    date.setSeirekiDate(QStringLiteral("abcdxx"));
    EXPECT_EQ(date.SeirekiYYYY(), 0);
    EXPECT_EQ(date.SeirekiMM(), 0);
    EXPECT_EQ(date.SeirekiDD(), 0);
}

// The text is cut by position first, into 4, 2 and 2 characters for SeirekiDate and 2, 2 and 2 for
// WarekiDate. Each piece is then judged alone: a bad or missing one reads as 0 and does not affect
// the others.
TEST(ClsDate, APartCountsOnlyWhenItIsDigitsWithAnOptionalSign) {
    struct Case {
        bool seireki;  // SeirekiDate "YYYYMMDD", else WarekiDate "YYMMDD"
        const char* date;
        qint32 year;
        qint32 month;
        qint32 day;
    };
    // 20201.51 is cut into "2020", "1." and "51": the dot spoils only the month, and day 51 passes
    // because no range is checked.
    const Case cases[] = {
        {true, "20200401", 2020, 4, 1},
        {true, "20ab0401", 0, 4, 1},  // not read as its leading 20
        {true, "2020a401", 2020, 0, 1},
        {true, "202004x1", 2020, 4, 0},
        {true, "&H1F0401", 0, 4, 1},  // no hexadecimal
        {true, "1e030401", 0, 4, 1},  // no exponent
        {true, "20201.51", 2020, 0, 51},
        {true, " 2020401", 0, 4, 1},  // no blanks
        {true, "+020-4+1", 20, -4, 1},
        {true, "202004", 2020, 4, 0},
        {true, "", 0, 0, 0},
        {false, "310430", 31, 4, 30},
        {false, "3a0430", 0, 4, 30},
        {false, "R10430", 0, 4, 30},
        {false, "01 4-1", 1, 0, -1},
        {false, "0104", 1, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        ClsDate date;
        if (c.seireki) {
            date.setSeirekiDate(QString::fromUtf8(c.date));
            EXPECT_EQ(date.SeirekiYYYY(), c.year);
            EXPECT_EQ(date.SeirekiMM(), c.month);
            EXPECT_EQ(date.SeirekiDD(), c.day);
        } else {
            date.setWarekiDate(QString::fromUtf8(c.date));
            EXPECT_EQ(date.WarekiYY(), c.year);
            EXPECT_EQ(date.WarekiMM(), c.month);
            EXPECT_EQ(date.WarekiDD(), c.day);
        }
    }
}

TEST(ClsDate, GetWarekiExStyles) {
    struct Case {
        const char* seireki;
        // wide writes full-width digits and blanks. easy writes the era letter and dots instead of
        // the name and 年月日. suppress drops a leading zero, and spaced, used here together with
        // suppress, puts a blank in its place to keep the width.
        bool wide, easy, suppress, spaced;
        const char* expected;
    };
    const Case cases[] = {
        {"19890108", false, false, false, false, "平成01年01月08日"},
        {"19890108", false, true, false, false, "H01.01.08"},
        {"19890108", false, true, true, false, "H1.1.8"},
        {"19890108", false, false, true, true, "平成 1年 1月 8日"},
        {"20201231", false, false, true, true, "令和 2年12月31日"},
        {"19890108", true, false, false, false, "平成０１年０１月０８日"},
        {"19890108", true, false, true, true, "平成　１年　１月　８日"},
        {"201905", false, true, false, false, "R01.05.01"},
        {"18680907", false, false, false, false, ""},
        {"", false, true, false, false, ""},
    };
    ClsDate date;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(date.GetWarekiEx(QString::fromUtf8(c.seireki), c.wide, c.easy, c.suppress, c.spaced),
                  QString::fromUtf8(c.expected));
        // The argument stays in SeirekiDate exactly as given, replacing the date set before:
        // 201905 is shown as R01.05.01 but is not stored as 20190501.
        EXPECT_EQ(date.SeirekiDate(), QString::fromUtf8(c.seireki));
    }
}

// No conversion takes place: the era name supplies the letter and the digits are used as they
// come, so 令和 with 20200401 gives R2020.04.01. The format chooses the parts to show. If the length
// or the format name is not accepted, only the letter remains.
TEST(ClsDate, ChangeEasyWarekiFormats) {
    struct Case {
        const char* era;
        const char* wareki;
        bool suppress;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {"平成", "010401", false, "YYMMDD", "H01.04.01"},
        {"平成", "010401", true, "YYMMDD", "H1.4.1"},
        {"平成", "010401", false, "YYMM", "H01.04"},
        {"令和", "20200401", true, "YYYYMMDD", "R2020.4.1"},
        {"令和", "20200401", false, "YYYYMMDD", "R2020.04.01"},
        {"天保", "010401", false, "YYMMDD", "01.04.01"},  // unknown era: no letter
        {"平成", "0104", false, "YYMM", "H"},             // a length of neither 6 nor 8
        {"平成", "010401", false, "yymmdd", "H"},         // format names compare exactly
        {"平成", "010401", false, "", "H"},
    };
    const ClsDate date;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(date.ChangeEasyWareki(QString::fromUtf8(c.era), QString::fromUtf8(c.wareki), c.suppress,
                                        QString::fromUtf8(c.format)),
                  QString::fromUtf8(c.expected));
    }
}

// An era name or a half-width capital era letter anywhere in the text is enough, as in x昭和; no
// date has to follow. IsSeireki is the plain opposite, so an empty text counts as Western.
TEST(ClsDate, IsWarekiLooksForNamesAndLetters) {
    struct Case {
        const char* text;
        bool wareki;
    };
    const Case cases[] = {
        {"2020/04/01", false}, {"20200401", false}, {"", false},     {"h31.4.30", false},  // letters are capitals
        {"H31.4.30", true},    {"令和2年", true},   {"x昭和", true}, {"Ｒ２", false},      // full-width letter
    };
    const ClsDate date;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(date.IsWareki(QString::fromUtf8(c.text)), c.wareki);
        EXPECT_EQ(date.IsSeireki(QString::fromUtf8(c.text)), !c.wareki);
    }
}

TEST(ClsDate, CboMstSetAddsEveryEraName) {
    // Not a widget: addItem is all that Cbo_Mst_Set needs from a list.
    struct ListControl {
        QStringList items;
        void addItem(const QString& text) { items << text; }
    };
    ListControl list;
    const ClsDate date;
    date.Cbo_Mst_Set(nullptr, list);
    EXPECT_EQ(list.items.join(QLatin1Char('\t')), date.EraTBLSpdCboString());
}

// Numbers are separated by 年月日 or slashes, full-width characters count as half-width ones, and 元
// is year 1. A missing month or day becomes 00, so the result need not be a real date.
TEST(ClsDate, WarekiTextToSeirekiReadsWrittenForms) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // 平成31年5月1日 gives 1989 + 31 - 1 = 2019 although 令和 has begun by then. In R2.4.1 the year reads
    // as 2.4, its whole part gives 2019 + 2 - 1 = 2020, and no month or day is left.
    const Case cases[] = {
        {"令和2年4月1日", "20200401"},
        {"R2/4/1", "20200401"},
        {" 平成 31 年 4 月 30 日 ", "20190430"},
        {"令和２年４月１日", "20200401"},  // full-width digits
        {"Ｈ１/１/８", "19890108"},        // full-width letter
        {"　令和2年4月1日", "20200401"},   // a full-width blank in front
        {"令和元年5月1日", "20190501"},    // the first year
        {"S64年1月7日", "19890107"},
        {"平成31年5月1日", "20190501"},  // past the era's end
        {"R2.4.1", "20200000"},          // a dot is no separator: the year 2.4
        {"令和2年", "20200000"},
        {"令和2年4月1日12時", "20200401"},  // what follows the day is ignored
        {"R2/4/1/5/6", "20200401"},         //
        {"2020/4/1", ""},                   // no era
        {"r2/4/1", ""},                     // letters are capitals
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WarekiTextToSeireki(QString::fromUtf8(c.text)), QString::fromUtf8(c.expected));
    }
}

// The date is read first, in any of several written forms, and then the codes are filled in: g for
// the era, e for the era year, and y, m and d for the Western parts. Codes work in capitals too,
// and other characters are copied.
TEST(ClsDate, FormatWarekiCodes) {
    struct Case {
        const char* date;
        const char* format;
        const char* expected;
    };
    // Longer codes win: mmm is read as mm (04) and then m (4), hence 044. A date before the first
    // era keeps its year but loses month and day. An unreadable date leaves only the copied
    // characters, such as two dots, while an empty one gives an empty result.
    const Case cases[] = {
        // 1 April 1989, the first year of 平成
        {"19890401", "ge.m.d", "H1.4.1"},
        {"19890401", "YYYYMMDD", "19890401"},
        {"19890401", "ggge年m月d日", "平成元年4月1日"},
        {"19890401", "GGGEE年MM月DD日", "平成元年04月01日"},
        {"19890401", "gee.mm.dd", "H01.04.01"},
        {"19890401", "geee", "H元"},            // eee: 元 even after the letter
        {"19890401", "ggg g ee", "平成 H 01"},  // the first year as a number after the letter
        {"19890401", "e g", "元 H"},            // ... but only after it
        {"19890401", "yyyy/mm/dd", "1989/04/01"},
        {"19890401", "e/e m-m", "元/ 4-"},  // a code used once drops its repeats
        {"19890401", "Y年", "y年"},         // no code: copied, in lower case
        {"19890401", "mmm", "044"},
        // later years
        {"20201231", "ggge年m月d日", "令和2年12月31日"},
        {"20201231", "gggee", "令和02"},
        {"20201231", "eee", "2"},
        {"19890107", "ge.m.d", "S64.1.7"},
        {"19890108", "ge.m.d", "H1.1.8"},
        {"20190430", "ge.m.d", "H31.4.30"},
        {"20190501", "ggge年", "令和元年"},
        // other written forms of the date
        {"21/4/1", "YYYYMMDD", "20210401"},
        {"2021/4/1", "ge.m.d", "R3.4.1"},
        {"2021/04/1", "ge.m.d", "R3.4.1"},
        {"2021/4/10", "ge.m.d", "R3.4.10"},
        {"2021/04/01", "ge.m.d", "R3.4.1"},
        {"  19890108  ", "ggg", "平成"},
        {"平成元年5月1日", "ge.m.d", "H1.5.1"},
        {"令和2年4月1日", "YYYYMMDD", "20200401"},
        {"H31.4.30", "yyyy", "2019"},    // the dot reads as a year of 31.4
        {"198904", "ge.m.d", "H1.4.1"},  // year and month: the first
        // nothing to read: only the Western year, or nothing
        {"18680907", "yyyy/mm/dd e ggg", "1868//  "},
        {"2021/2/30", "YYYYMMDD", ""},  // no such day
        {"21/2/29", "ge.m.d", ".."},
        {"abc", "ge.m.d", ".."},
        {"ab/cd/ef", "YYYYMMDD", ""},  // read as 20abcdef: no part is a number
        {"20ab0401", "yyyy.mm.dd", ".."},
        {"", "ge.m.d", ""},
        {" 21/4/1 ", "", " 21/4/1 "},  // no format: the date as given
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " | " + c.format);
        EXPECT_EQ(FormatWareki(QString::fromUtf8(c.date), QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
    }
}
