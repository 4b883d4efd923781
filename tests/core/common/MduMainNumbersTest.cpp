/*
 * Checks the helpers that read numbers out of variants, replace Null, find array bounds, format
 * numbers, count code page bytes and compare paths. Nearly all the tests walk a local table of
 * inputs and expected results, with a trace naming the failing row, and share no state, so they
 * can run in any order. The exception in method is the whole-number test, which compares NzVal
 * with a slower calculation through text over fixed and generated values.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <vector>

#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"

using namespace pel;

// Commas go first, then Val reads as far as the text makes a number, skipping blanks, tabs and
// line feeds: "1,2 3\t4\n5" gives 12345, "12円" stops at 12 and "1.5e2x" gives 150. Null, Empty and
// text without a leading number give 0.
TEST(MduMainNumbers, NzValReadsTheLeadingNumberWithoutCommas) {
    struct Case {
        QVariant value;
        double expected;
    };
    const Case cases[] = {
        {Null(), 0},
        {QVariant(), 0},
        {QString(), 0},
        {QStringLiteral("abc"), 0},
        {QStringLiteral("-1,000"), -1000},
        {QStringLiteral(" 5"), 5},
        {QStringLiteral("1,234.5"), 1234.5},
        {QStringLiteral("12円"), 12},
        {QStringLiteral("1,2 3\t4\n5"), 12345},
        {QStringLiteral("1.5e2x"), 150},
        {42, 42},
        {-2.5, -2.5},
        {0.1 + 0.2, 0.3},  // read through its printed text, 15 digits
        {true, 0},         // "True" is not a number
        {QVariant::fromValue(Currency::fromScaled(15000)), 1.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        // An exact comparison on purpose: 0.1 + 0.2 taken as a double is 0.30000000000000004 and
        // would fail against 0.3.
        EXPECT_EQ(NzVal(c.value), c.expected);
    }
}

// Whole numbers are taken without printing them: the answer must be the printed text's, bit for bit.
TEST(MduMainNumbers, NzValOfWholeNumbersIsThatOfTheirText) {
    // The reference result: print the value, drop the commas, read the text again.
    auto viaText = [](const QVariant& v) { return Val(CStr(v).remove(QLatin1Char(','))); };
    // Compares bytes because == calls 0.0 and -0.0 equal, and the sign of zero has to match too.
    auto sameBits = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // The fixed values sit where a shortcut could go wrong: both int limits, both zeros, and the
    // step from 15 to 16 digits at 1e15. 999999999999999.5 and 5e-324 aren't whole, and
    // 9007199254740993.0 is already rounded to ...992 as a double.
    std::vector<QVariant> values = {0,
                                    -1,
                                    std::numeric_limits<int>::max(),
                                    std::numeric_limits<int>::min(),
                                    0.0,
                                    -0.0,
                                    1e15 - 1,
                                    -(1e15 - 1),
                                    1e15,
                                    999999999999999.5,
                                    123456789012345.0,
                                    9007199254740993.0,
                                    -5.0,
                                    5e-324};
    // The fixed seed yields the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(34);
    for (int i = 0; i < 100000; ++i) {
        const double magnitude = std::pow(10.0, double(random() % 17));
        // The shift leaves 53 random bits, which ldexp scales into 0 up to but not including 1.
        // Times a power from 10^0 to 10^16 and truncated, that gives whole numbers of many
        // lengths; power 0 always gives zero, with either sign.
        const double whole = std::trunc(std::ldexp(double(random() >> 11), -53) * magnitude);
        values.emplace_back(random() % 2 ? whole : -whole);
        values.emplace_back(int(random()));
    }
    for (const QVariant& v : values) {
        SCOPED_TRACE(CStr(v).toStdString());
        EXPECT_TRUE(sameBits(NzVal(v), viaText(v)));
    }
}

// Null becomes an empty string; everything else tried here passes through, an Empty variant
// included.
TEST(MduMainNumbers, NzStrOnlyReplacesNull) {
    const QVariant fromNull = NzStr(Null());
    EXPECT_EQ(fromNull.typeId(), QMetaType::QString);
    EXPECT_EQ(fromNull.toString(), QString());

    const QVariant number = NzStr(5);
    // The type is checked as well, since toInt() would also give 5 from the text "5".
    EXPECT_EQ(number.typeId(), QMetaType::Int);
    EXPECT_EQ(number.toInt(), 5);

    EXPECT_TRUE(IsEmpty(NzStr(QVariant())));
    EXPECT_EQ(NzStr(QStringLiteral("x")), QVariant(QStringLiteral("x")));
}

// The two functions differ where there is no sized array: SafeUBound answers 0 and SafeUBoundEx
// -1. A 0 from SafeUBound can therefore mean one element or no array, while SafeUBoundEx gives 0
// or more only for the rows that hold an element.
TEST(MduMainNumbers, SafeUBoundOfSizedAndUnsizedArrays) {
    struct Case {
        const char* name;
        QVariant array;
        qint32 bound;
        qint32 boundEx;
    };
    const Case cases[] = {
        {"Empty", QVariant(), 0, -1},
        {"Null", Null(), 0, -1},
        {"a number", 5, 0, -1},
        {"a text", QStringLiteral("abc"), 0, -1},
        {"0 to 0", QVariantList{1}, 0, 0},
        {"0 to 2", QVariantList{1, 2, 3}, 2, 2},
        {"text list 0 to 1", QStringList{QStringLiteral("a"), QStringLiteral("b")}, 1, 1},
        {"no elements", QVariantList{}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SafeUBound(c.array), c.bound);
        EXPECT_EQ(SafeUBoundEx(c.array), c.boundEx);
    }
    // An optional without a value plays the array that was never sized; the one-element vector
    // shows SafeUBound giving the same 0 for both.
    const std::optional<std::vector<int>> unsized;
    const std::optional<std::vector<int>> single = std::vector<int>{7};
    EXPECT_EQ(SafeUBound(unsized), 0);
    EXPECT_EQ(SafeUBoundEx(unsized), -1);
    EXPECT_EQ(SafeUBound(single), 0);
    EXPECT_EQ(SafeUBoundEx(single), 0);
}

// Parts 1 and 2 split a number into its whole part and two decimals; 0.999 gives "00" in part 2
// because it rounds to 1.00 and the whole is left out. With part 0 the marks in the format choose
// the treatment: under "#,###.##" a bare leading point gets a 0 before it, so 0.5 gives "0.5",
// while 0.001 rounds away and gives nothing.
TEST(MduMainNumbers, FormatNumberEx) {
    struct Case {
        QVariant value;
        const char* format;
        int part;
        const char* expected;
    };
    const Case cases[] = {
        // part 1: the whole part, cut before formatting
        {-12.9, "#,##0", 1, "-12"},
        {1234.99, "#,##0", 1, "1,234"},
        {QStringLiteral("1,234.99"), "#,##0", 1, "1,234"},
        {0.5, "#,##0", 1, "0"},
        {-0.5, "#,##0", 1, "0"},
        // part 2: the two decimals, rounded
        {3.456, "", 2, "46"},
        {3.005, "", 2, "01"},
        {12, "", 2, "00"},
        {0.999, "", 2, "00"},
        // the report's own format
        {1234, "#,##0.##", 0, "1,234"},
        {1234.5, "#,##0.##", 0, "1,234.5"},
        {1234.567, "#,##0.##", 0, "1,234.57"},
        {0, "#,##0.##", 0, "0"},
        {Null(), "#,##0.##", 0, "0"},
        {QStringLiteral("1,234.5"), "#,##0.##", 0, "1,234.5"},
        // "+": a plus sign for gains, "▲" for losses, nothing for 0
        {5, "+#,##0.0", 0, "+5.0"},
        {-5, "+#,##0.0", 0, "▲5.0"},
        {0, "+#,##0.0", 0, ""},
        // "△": the minus shown as "△", no bare point
        {-5, "△#,##0.##", 0, "△5"},
        {-1.5, "△#,##0.##", 0, "△1.5"},
        {5, "△#,##0.##", 0, "5"},
        // "/": a full-width slash for texts and 0, otherwise a "0"
        {0, "#,##/", 0, "／  "},
        {QStringLiteral("12"), "#,##/", 0, "／  "},
        {12.4, "#,##/", 0, "12"},
        // "#.0": nothing for 0, otherwise read as "0.0"
        {0, "#,###.0", 0, ""},
        {0.5, "#,###.0", 0, "0.5"},
        {1234.56, "#,###.0", 0, "1,234.6"},
        // a text beginning with the point
        {0.5, "#,###.##", 0, "0.5"},
        {0.001, "#,###.##", 0, ""},
        {0.001, "#,###.#0", 0, ""},
        {0.5, "#,###.#0", 0, "0.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value.toString().toStdString() << " \"" << c.format << "\" part "
                                        << c.part);
        // Both texts hold characters beyond ASCII, such as "▲", so they are decoded as UTF-8
        // before the comparison.
        EXPECT_EQ(FormatNumberEx(c.value, QString::fromUtf8(c.format), c.part), QString::fromUtf8(c.expected));
    }
}

// Half-width characters count one byte and full-width ones two, so "ab土地" is 2 + 4 = 6. Counting
// stops at the first NUL: "a", NUL, "bc" gives 1.
TEST(MduMainNumbers, AnsiByteLenCountsCodePageBytes) {
    struct Case {
        QString text;
        qint16 bytes;
    };
    const Case cases[] = {
        {QStringLiteral("abc"), 3},
        {QStringLiteral("土地価"), 6},
        {QStringLiteral("ｶﾀｶﾅ"), 4},
        {QStringLiteral("ab土地"), 6},
        {QStringLiteral("～－"), 4},
        {QString(), 0},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("bc"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(AnsiByteLen(c.text), c.bytes);
    }
}

// The paths are compared as text, full-width letters included in the case folding. Nothing is
// trimmed or normalised, so a closing backslash, a leading blank or a forward slash makes a
// different path; callers must bring both sides to one form first.
TEST(MduMainNumbers, IsSamePathIgnoresLetterCaseOnly) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"C:\\Data\\Case", "c:\\data\\CASE", true},
        {"C:\\Data\\Case", "C:\\Data\\Case\\", false},
        {" C:\\a", "C:\\a", false},
        {"C:/a", "C:\\a", false},
        {"ａ鑑定", "Ａ鑑定", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " / " << c.b);
        EXPECT_EQ(IsSamePath(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.same);
    }
}
