/*
 * Pins down the text that Format gives for a value and a pattern, and the decimal rounding that
 * goes with it. Most tests are tables of value, pattern and expected text that run through one
 * shared check. The DecimalNumber test looks at rounding alone, with halves going away from zero,
 * halves going to even, and cutting. The last two tests guard shortcuts: remembered patterns must
 * not affect each other, and whole doubles read as integers must equal their decimal reading.
 */
#include <gtest/gtest.h>

#include "core/platform/vb/DecimalNumber.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"

#include <QRandomGenerator>
#include <cmath>

using namespace pel;

namespace {

struct Case {
    // The type held by the variant matters as much as the number: an int, a double, a qint64, a
    // text and a Currency may each be read in their own way, so keep the casts in the tables.
    QVariant value;
    const char* pattern;
    const char* expected;
};

void check(const Case& c) {
    SCOPED_TRACE(testing::Message() << "Format(" << c.value.toString().toStdString() << ", \"" << c.pattern << "\")");
    EXPECT_EQ(Format(c.value, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.expected));
}

}  // namespace

TEST(VbFormat, ZeroPaddedAndIntegerPatterns) {
    // Halves go away from zero here, so 2.5 prints "3", whereas CLng gives 2. Digits that exceed
    // the places are kept in front (12345 in "0000"), a # after the first 0 pads like a 0 ("#0#"
    // gives "05"), and digits run on across a literal, as in "123-4567".
    const Case cases[] = {
        {5, "0", "5"},
        {0, "0", "0"},
        {2.5, "0", "3"},
        {-2.5, "0", "-3"},
        {0.5, "0", "1"},
        {1234.5, "0", "1235"},
        {5, "00", "05"},
        {123, "00", "123"},
        {7, "000", "007"},
        {12, "0000", "0012"},
        {12345, "0000", "12345"},
        {0, "#0", "0"},
        {5.5, "#0", "6"},
        {12, "##0", "12"},
        {5, "#0#", "05"},
        {1234567, "000-0000", "123-4567"},
        {1e20, "0", "100000000000000000000"},
        {qint64(123456789012345678), "#,##0", "123,456,789,012,345,678"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(VbFormat, ThousandsAndDecimals) {
    // Rounding works on the decimal digits of the value, not on its binary form: the double
    // nearest 2.675 lies slightly below it and still gives "2.68". Rounding comes before grouping,
    // so 999.5 carries to "1,000". The point is printed whenever the pattern has one, even with
    // nothing after it ("1,234."), and without a 0 before the point a zero integer part disappears
    // (".50" style: 0.5 gives ".5").
    const Case cases[] = {
        {1.25, "##0.0", "1.3"},
        {-1.25, "##0.0", "-1.3"},
        {0, "##0.0", "0.0"},
        {2.675, "##0.00", "2.68"},
        {1234567, "#,##0", "1,234,567"},
        {0, "#,##0", "0"},
        {-1234.5, "#,##0", "-1,235"},
        {999.5, "#,##0", "1,000"},
        {1234.56, "#,##0.0", "1,234.6"},
        {1234.5, "#,##0.00", "1,234.50"},
        {0.125, "#,##0.00", "0.13"},
        {1234, "#,##0.##", "1,234."},
        {1234.5, "#,##0.##", "1,234.5"},
        {1234.567, "#,##0.##", "1,234.57"},
        {0, "#,##0.##", "0."},
        {0.004, "#,##0.##", "0."},
        {1234567, "###,###", "1,234,567"},
        {12, "###,###", "12"},
        {1234, "###,###.##", "1,234."},
        {0.5, "###,###.##", ".5"},
        {1234567890, "###,###,###", "1,234,567,890"},
        {1234.5, "###,###,###.00", "1,234.50"},
        {0, "###,###,###.00", ".00"},
        {2.675, "0.00", "2.68"},
        {0.125, "0.00", "0.13"},
        {1.005, "0.00", "1.01"},
        {-0.125, "0.00", "-0.13"},
        {0.0001, "0.00", "0.00"},
        {0.05, "0.0", "0.1"},
        {0.25, "0.0", "0.3"},
        {9.96, "0.0", "10.0"},
        {1.5, ".00", "1.50"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(VbFormat, OptionalPlacesPrintOnlyWhatCounts) {
    // The number of decimal places, # and 0 together, sets the rounding: 1.2345 in "0.##0" is
    // rounded to three places, 1.235. For 1.5 the 5 takes the first #, the second # prints nothing
    // and the final 0 prints "0", which makes "1.50".
    const Case cases[] = {
        {0, "#,###", ""},
        {0.4, "#,###", ""},
        {0.5, "#,###", "1"},
        {1234, "#,###", "1,234"},
        {0, "###,###", ""},
        {0, "###,###.##", "."},
        // Optional places are filled from the left, required ones print "0" when nothing is left.
        {1.5, "0.##0", "1.50"},
        {1, "0.##0", "1.0"},
        {1.2345, "0.##0", "1.235"},
        {1.5, "0.###0", "1.50"},
        {1.23456, "0.###0", "1.2346"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(VbFormat, LiteralsSectionsAndScaling) {
    // A minus sign goes in front of the whole result, literals included ("-+1,234"), but a
    // negative section of its own replaces it, as in "(1,234)". An empty negative section falls
    // back to the first one with its minus. Scaling comes before rounding: % turns 0.125 into 12.5
    // and then "13%", and a comma after the last integer place divides by 1000, so 1234567 becomes
    // 1234.567 and then "1,235".
    const Case cases[] = {
        {1234, "+#,##0", "+1,234"},
        {-1234, "+#,##0", "-+1,234"},
        {5, "△#,##0", "△5"},
        {1500, "#,##0円", "1,500円"},
        {1500, "#,##0\"㎡\"", "1,500㎡"},
        {5, "\\#0", "#5"},
        {-1234, "#,##0;(#,##0);\"zero\"", "(1,234)"},
        {0, "#,##0;(#,##0);\"zero\"", "zero"},
        {5, "#,##0;(#,##0);\"zero\"", "5"},
        {-1234, "#,##0;▲#,##0", "▲1,234"},
        {0, "#,##0;▲#,##0", "0"},
        {-5, "0;;\"-\"", "-5"},
        {0, "0;;\"-\"", "-"},
        {0.125, "0%", "13%"},
        {0.1234, "0.0%", "12.3%"},
        {1234567, "#,##0,", "1,235"},
        {1234567, "#,##0,.0", "1,234.6"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(VbFormat, ValuesThatAreNotDoubles) {
    // Null gives no text at all, while Empty counts as 0. A text that reads as a number is
    // formatted as one, and any other text comes back unchanged. Currency counts ten-thousandths,
    // so -5 is -0.0005, which rounds away from zero to "-0.001".
    const Case cases[] = {
        {Null(), "0", ""},
        {QVariant(), "0", "0"},
        {QVariant(), "#,###", ""},
        {QStringLiteral("abc"), "#,##0", "abc"},
        {QString(), "0", ""},
        {QStringLiteral("1,234"), "#,##0.00", "1,234.00"},
        {QStringLiteral(" 2.675 "), "0.00", "2.68"},
        {true, "0", "-1"},
        {QVariant::fromValue(Currency::fromScaled(12345000)), "#,##0.00", "1,234.50"},
        {QVariant::fromValue(Currency::fromScaled(-5)), "0.000", "-0.001"},
        {0.1 + 0.2, "", "0.3"},
        {QStringLiteral("007"), "", "007"},
    };
    for (const Case& c : cases)
        check(c);
}

// The sign is decided by the value before rounding, as the language's runtime does.
TEST(VbFormat, SmallNegativeValuesKeepTheirSign) {
    // -0.0 prints without a sign because it isn't less than zero, whereas -0.001 is, even though
    // its digits round to 0.00.
    const Case cases[] = {
        {-0.001, "0.00", "-0.00"},
        {-0.4, "0", "-0"},
        {-0.0, "0", "0"},
    };
    for (const Case& c : cases)
        check(c);
}

TEST(DecimalNumber, RoundsOnTheDecimalDigits) {
    struct RoundCase {
        double value;
        // A negative count rounds to the left of the point: 1250 at -2 gives 1300 away from zero
        // and 1200 to even.
        int decimals;
        const char* halfAway;
        const char* halfEven;
        const char* cut;
    };
    const RoundCase cases[] = {
        {2.675, 2, "2.68", "2.68", "2.67"},
        {2.665, 2, "2.67", "2.66", "2.66"},
        {-2.5, 0, "-3", "-2", "-2"},
        {0.5, 0, "1", "0", "0"},
        {1.5, 0, "2", "2", "1"},
        {9.995, 2, "10", "10", "9.99"},
        {0.04, 1, "0", "0", "0"},
        {0.05, 1, "0.1", "0", "0"},
        {1250, -2, "1300", "1200", "1200"},
        {123456789012345678.0, 0, "123456789012346000", "123456789012346000", "123456789012346000"},
    };
    for (const RoundCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " at " << c.decimals);
        const DecimalNumber n = DecimalNumber::fromDouble(c.value);
        EXPECT_EQ(n.roundedHalfAway(c.decimals).toPlainString(), QString::fromLatin1(c.halfAway));
        EXPECT_EQ(n.roundedHalfEven(c.decimals).toPlainString(), QString::fromLatin1(c.halfEven));
        // Cutting doesn't always leave the digits alone: 123456789012345678.0 has already been
        // rounded to 15 significant digits by fromDouble, so it ends in 6000 here as well.
        EXPECT_EQ(n.truncated(c.decimals).toPlainString(), QString::fromLatin1(c.cut));
    }
    EXPECT_EQ(DecimalNumber::fromDouble(1e-7).toPlainString(), QStringLiteral("0.0000001"));
    // The smallest qint64 has no positive counterpart in its type, so its digits can't be taken by
    // simply negating it.
    EXPECT_EQ(DecimalNumber::fromInteger(std::numeric_limits<qint64>::min()).toPlainString(),
              QStringLiteral("-9223372036854775808"));
}

// A pattern is laid out once and then remembered: its answers stay its own after many other
// patterns (more than are remembered at once), and patterns differing in one character or in
// their sections never answer for each other.
TEST(VbFormat, APatternAnswersTheSameWhateverWasFormattedBefore) {
    const Case cases[] = {
        {-1234.565, "#,##0.00", "-1,234.57"},
        {-1234.565, "#,##0.00;(#,##0.00)", "(1,234.57)"},
        {0, "#,##0.00;(#,##0.00);\"zero\"", "zero"},
        {0, "#,##0.00;;", "0.00"},
        {97.5, "##0.0", "97.5"},
        {97.55, "##0.00", "97.55"},
        {1234567, "0,", "1235"},
        {0.125, "0.0%", "12.5%"},
    };
    for (const Case& c : cases)
        check(c);
    // The quoted literal holds n, so all 300 patterns differ. For n = 9 the pattern is "000"
    // followed by "x9" in quotes, and the answer is "009x9"; for n = 14 there is one place and the
    // answer is "14x14".
    for (int n = 0; n < 300; ++n)
        EXPECT_EQ(
            Format(n, QStringLiteral("0") + QString(n % 7, QLatin1Char('0')) + QStringLiteral("\"x") +
                          QString::number(n) + QStringLiteral("\"")),
            QString::number(n).rightJustified(1 + n % 7, QLatin1Char('0')) + QStringLiteral("x") + QString::number(n));
    // The same table again, now that the loop has put 300 other patterns in between.
    for (const Case& c : cases)
        check(c);
}

// Format reads a whole double below 10^15 as the integer it is: that must be the very number the
// language's 15-digit reading gives, sign of zero and all.
TEST(VbFormat, AWholeDoubleReadsAsItsIntegerExactly) {
    // Comparing the fields instead of the printed text also catches equal numbers that are stored
    // with different digits and exponents. For -0.0 the integer is a plain 0, so the decimal
    // reading must not be negative either.
    auto same = [](double d) {
        const DecimalNumber printed = DecimalNumber::fromDouble(d);
        const DecimalNumber whole = DecimalNumber::fromInteger(qint64(d));
        EXPECT_EQ(printed.negative, whole.negative) << d;
        EXPECT_EQ(printed.digits, whole.digits) << d;
        EXPECT_EQ(printed.exponent, whole.exponent) << d;
    };
    for (const double d : {0.0, -0.0, 1.0, -1.0, 10.0, 100.0, -100.0, 999999999999999.0, -999999999999999.0,
                           999999999999998.0, 123456789012345.0, 100000000000000.0, 2147483648.0, -2147483649.0})
        same(d);
    QRandomGenerator random(20261214);
    for (int n = 0; n < 200000; ++n) {
        // Choosing the length first gives short numbers as much weight as long ones. With 3 digits
        // and a random 0.75 the value is 0.5 × 1000 = 500.
        const int digits = 1 + int(random.bounded(15));
        const double limit = std::pow(10.0, digits);
        const double d = std::trunc((random.generateDouble() * 2 - 1) * limit);
        // With 15 digits and a random 0.0 the value is exactly -10^15, which is already outside
        // the range under test.
        if (std::fabs(d) < 1e15)
            same(d);
    }
    // And the patterns this program prints differentials, rates and prices with.
    const Case cases[] = {
        {100.0, "##0.0", "100.0"},
        {-100.0, "##0.00", "-100.00"},
        {95.0, "##0.000", "95.000"},
        {0.0, "##0.0000", "0.0000"},
        {-0.0, "0.00", "0.00"},
        {1234567.0, "#,##0", "1,234,567"},
        {-5.0, "##0", "-5"},
        {999999999999999.0, "0", "999999999999999"},
        // From 10^15 on a whole number has more digits than the language prints.
        {1234567890123456.0, "0", "1234567890123460"},
    };
    for (const Case& c : cases)
        check(c);
}
