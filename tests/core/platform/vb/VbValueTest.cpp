/*
 * Pins down how variants convert and compare under the rules of the Visual Basic language: Empty
 * and Null, rounding to integers, error numbers and messages, number to text and back, Currency,
 * and equality. Fixed tables hold the edge cases. Where a faster path exists for plain numbers,
 * random values are also sent through the general decimal path and both results must agree.
 * Currency values are given as whole counts of ten-thousandths, so the expected results are exact
 * integers.
 */
#include <gtest/gtest.h>

#include <QDate>
#include <QStringList>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <vector>

#include "core/platform/vb/DecimalNumber.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/VbError.h"

using namespace pel;

namespace {

// Takes ten-thousandths: cur(25000) is 2.5 and cur(1) is 0.0001.
QVariant cur(qint64 scaled) {
    return QVariant::fromValue(Currency::fromScaled(scaled));
}

}  // namespace

TEST(VbValue, EmptyNullAndNz) {
    // An invalid QVariant stands for Empty, and Null() is a separate value; neither test accepts
    // the other one.
    EXPECT_TRUE(IsEmpty(QVariant()));
    EXPECT_FALSE(IsEmpty(Null()));
    EXPECT_TRUE(IsNull(Null()));
    EXPECT_FALSE(IsNull(QVariant()));
    EXPECT_FALSE(IsNull(QVariant(QString())));  // a null QString is still a text
    EXPECT_EQ(Nz(Null(), 7), QVariant(7));
    // Without a replacement Nz turns Null into Empty.
    EXPECT_TRUE(IsEmpty(Nz(Null())));
    EXPECT_EQ(Nz(QVariant(QStringLiteral("x")), 7), QVariant(QStringLiteral("x")));
}

TEST(VbValue, CLngAndCIntRoundHalvesToEven) {
    struct Case {
        QVariant value;
        qint32 expected;
    };
    // Texts, Currency and doubles share one rule: a half goes to the even neighbour, so 2.5 gives
    // 2, 3.5 gives 4 and "1,234.5" gives 1234. The range applies to the rounded result:
    // -2147483648.5 goes to the even -2147483648, which still fits. That limit is written as
    // -2147483647 - 1 because 2147483648 on its own doesn't fit an int.
    const Case cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {3.5, 4},
        {-2.5, -2},
        {-3.5, -4},
        {2.4999, 2},
        {2.5001, 3},
        {QStringLiteral(" 2.5 "), 2},
        {QStringLiteral("1,234.5"), 1234},
        {true, -1},
        {QVariant(), 0},
        {cur(25000), 2},
        {cur(35000), 4},
        {cur(-25000), -2},
        {cur(25001), 3},
        {2147483647.4, 2147483647},
        {-2147483648.5, -2147483647 - 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(CLng(c.value), c.expected);
        // CInt has to agree with CLng wherever the result fits 16 bits; beyond that it raises
        // Overflow, which the next test covers.
        if (c.expected >= -32768 && c.expected <= 32767) {
            EXPECT_EQ(CInt(c.value), qint16(c.expected));
        }
    }
    EXPECT_EQ(CInt(-32768), -32768);
    EXPECT_EQ(CInt(-32768.5), -32768);
    // The half goes down to the even 32766. One step further, 32767.5 would go up to 32768, and
    // that overflows.
    EXPECT_EQ(CInt(32766.5), 32766);
}

TEST(VbValue, ConversionsRaiseTheLanguagesErrors) {
    struct Case {
        const char* name;
        // The conversion is wrapped in a function so that it throws inside the try block below and
        // not while the table is being built.
        std::function<void()> call;
        long number;
        const char* description;
    };
    // Overflow is decided after rounding: 2147483647.5 goes to the even 2147483648, one more than
    // a 32-bit integer holds. CCur(1e15) fails because a 64-bit count of ten-thousandths ends near
    // 9.22 × 10^14. The casts to qint32 and qint64 choose the type that the variant holds.
    const Case cases[] = {
        {"CInt(32767.5)", [] { CInt(32767.5); }, vberr::Overflow, "オーバーフローしました。"},
        {"CInt(-32769)", [] { CInt(-32769); }, vberr::Overflow, "オーバーフローしました。"},
        {"CInt(40000 as Long)", [] { CInt(qint32(40000)); }, vberr::Overflow, "オーバーフローしました。"},
        {"CLng(2147483647.5)", [] { CLng(2147483647.5); }, vberr::Overflow, "オーバーフローしました。"},
        {"CLng(1e10 as LongLong)", [] { CLng(qint64(10000000000)); }, vberr::Overflow, "オーバーフローしました。"},
        {"CDbl(\"1e400\")", [] { CDbl(QStringLiteral("1e400")); }, vberr::Overflow, "オーバーフローしました。"},
        {"CCur(1e15)", [] { CCur(1e15); }, vberr::Overflow, "オーバーフローしました。"},
        {"Val(\"9e999\")", [] { Val(QStringLiteral("9e999")); }, vberr::Overflow, "オーバーフローしました。"},
        {"Val(\"&H100000000\")", [] { Val(QStringLiteral("&H100000000")); }, vberr::Overflow,
         "オーバーフローしました。"},
        {"CLng(\"abc\")", [] { CLng(QStringLiteral("abc")); }, vberr::TypeMismatch, "型が一致しません。"},
        {"CDbl(\"\")", [] { CDbl(QString()); }, vberr::TypeMismatch, "型が一致しません。"},
        {"CDbl(\"12円\")", [] { CDbl(QStringLiteral("12円")); }, vberr::TypeMismatch, "型が一致しません。"},
        {"CBool(\"yes\")", [] { CBool(QStringLiteral("yes")); }, vberr::TypeMismatch, "型が一致しません。"},
        {"CLng(Null)", [] { CLng(Null()); }, vberr::InvalidUseOfNull, "Null の使い方が不正です。"},
        {"CDbl(Null)", [] { CDbl(Null()); }, vberr::InvalidUseOfNull, "Null の使い方が不正です。"},
        {"CStr(Null)", [] { CStr(Null()); }, vberr::InvalidUseOfNull, "Null の使い方が不正です。"},
        {"CBool(Null)", [] { CBool(Null()); }, vberr::InvalidUseOfNull, "Null の使い方が不正です。"},
        {"CCur(Null)", [] { CCur(Null()); }, vberr::InvalidUseOfNull, "Null の使い方が不正です。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            c.call();
            // Reached only when the call returned normally; without it a conversion that raises
            // nothing would pass unnoticed.
            ADD_FAILURE() << "no error raised";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), c.number);
            EXPECT_EQ(e.description(), QString::fromUtf8(c.description));
        }
    }
}

TEST(VbValue, CStrPrintsFifteenSignificantDigits) {
    struct Case {
        QVariant value;
        const char* expected;
    };
    // Doubles switch to exponent form at 10^15 and, on the small side, between 0.0001 and 0.00001,
    // with at least two exponent digits ("1E-05"). Fifteen digits make 0.1 + 0.2 print as "0.3". A
    // qint64 isn't a double, so all 18 of its digits are printed, and a text comes back with its
    // blanks and commas.
    const Case cases[] = {
        {0.1 + 0.2, "0.3"},
        {1e16, "1E+16"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {-0.5, "-0.5"},
        {100.0, "100"},
        {-0.0, "0"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {-1.5e-7, "-1.5E-07"},
        {1.5f, "1.5"},
        {qint32(-42), "-42"},
        {qint64(123456789012345678), "123456789012345678"},
        {true, "True"},
        {false, "False"},
        {cur(15000), "1.5"},
        {cur(-1), "-0.0001"},
        {cur(1000000), "100"},
        {QVariant(), ""},
        {QStringLiteral(" 1,0 "), " 1,0 "},
        {QDate(2024, 1, 5), "2024/01/05"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(CStr(c.value), QString::fromUtf8(c.expected));
    }
}

// Whole numbers below 10^15 are printed without the decimal machinery: the text must be its.
TEST(VbValue, CStrOfWholeNumbersIsTheirFifteenDigitDecimal) {
    // The reference result: fifteen significant digits written without an exponent, which matches
    // CStr only below 10^15. Zero is written out separately so that -0.0 is also expected as "0".
    auto viaDecimal = [](double d) {
        const DecimalNumber n = DecimalNumber::fromDouble(d, 15);
        return n.isZero() ? QStringLiteral("0") : n.toPlainString();
    };
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 1e15 - 1, -(1e15 - 1), 999999999999999.0, 1e14, -1e14};
    std::mt19937_64 random(15);
    for (int i = 0; i < 100000; ++i) {
        // A power from 10^0 to 10^15 is chosen first, so that small numbers turn up as often as
        // large ones.
        const double magnitude = std::pow(10.0, double(random() % 16));
        // The upper 53 bits scaled by 2^-53 give a fraction from 0 up to but not including 1, so
        // the whole number stays below 10^15.
        const double whole = std::trunc(std::ldexp(double(random() >> 11), -53) * magnitude);
        values.push_back(random() % 2 ? whole : -whole);
    }
    for (double d : values) {
        SCOPED_TRACE(d);
        EXPECT_EQ(CStr(d), viaDecimal(d));
    }
}

TEST(VbValue, ValReadsTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    // Val drops blanks, tabs and line breaks even between digits and stops at the first character
    // that can't continue the number, so "1,234" gives 1. Hex follows the width of the language's
    // integers: &HFFFF is a 16-bit -1, &H10000 is 65536 and &HFFFFFFFF is a 32-bit -1. An exponent
    // without digits is ignored, and one that is too small gives 0 instead of an error.
    const Case cases[] = {
        {"1,234", 1},
        {"  12 34", 1234},
        {"\t1\n2", 12},
        {"1 e 3", 1000},
        {"&H1F", 31},
        {"&h1f", 31},
        {"&O17", 15},
        {"&17", 15},
        {"&HFFFF", -1},
        {"&H8000", -32768},
        {"&H10000", 65536},
        {"&HFFFFFFFF", -1},
        {"&H", 0},
        {"1e3", 1000},
        {"1D2", 100},
        {"1.5e", 1.5},
        {"2.5E-1x", 0.25},
        {"abc", 0},
        {"", 0},
        {"-.5", -0.5},
        {"+5", 5},
        {"- 5", -5},
        {".5", 0.5},
        {"1.2.3", 1.2},
        {"12円", 12},
        {"0.1", 0.1},
        {"1e-400", 0},
        {"1e0003", 1000},
        {"5e-0000000001", 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Val(QString::fromUtf8(c.text)), c.expected);
    }
}

// Val reads plain numbers ("-12.5", "007") by a short way; blanks are skipped anywhere, so the
// same text behind a blank goes the general way and must read as the same double, zero's sign
// included.
TEST(VbValue, ValReadsPlainNumbersAsTheGeneralWayDoes) {
    std::mt19937 random(1214);
    // The first 42 characters are forty digits and two points; signs, exponent letters, blanks, a
    // comma and the pieces of a hex prefix come after them.
    const char pieces[] = "0123456789012345678901234567890123456789..-+eEd, x\t&H";
    // Fixed texts around the points where a short way could go wrong: signed zeros, 15 against 16
    // digits, many leading zeros, and 2^53 + 1, which no double holds exactly.
    std::vector<QString> texts = {QStringLiteral("-0"), QStringLiteral("-0.000"), QStringLiteral("+0"),
                                  QStringLiteral("0.1"), QStringLiteral("999999999999999"),
                                  QStringLiteral("9999999999999999"), QStringLiteral("0.000000000000001"),
                                  QStringLiteral("9007199254740993"), QStringLiteral("."), QStringLiteral("-"),
                                  QStringLiteral("12."), QStringLiteral("-.5"), QStringLiteral("1.2.3"),
                                  QStringLiteral("00000000000000000001"), QStringLiteral("2.675"),
                                  QStringLiteral("1.005"), QStringLiteral("0.30000000000000004")};
    for (int i = 0; i < 200000; ++i) {
        QString text = random() % 3 == 0 ? QStringLiteral("-") : QString();
        const int length = int(random() % 19);
        const bool plain = random() % 4 != 0;  // mostly digits and a point
        for (int k = 0; k < length; ++k) {
            // 42 limits the choice to digits and points and has to change with pieces. sizeof also
            // counts the closing NUL, which is why one is taken off.
            const size_t choices = plain ? 42 : sizeof(pieces) - 1;
            text += QLatin1Char(pieces[random() % choices]);
        }
        texts.push_back(text);
    }
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        double general = 0;
        bool generalFailed = false;
        try {
            // The blank in front changes nothing in the value, but it sends the text down the
            // general way.
            general = Val(QLatin1Char(' ') + text);
        } catch (const VbError&) {
            generalFailed = true;
        }
        if (generalFailed) {
            // An exponent put together at random can overflow. The short way must then raise an
            // error too, instead of returning some number.
            ASSERT_THROW(Val(text), VbError);
            continue;
        }
        const double shortWay = Val(text);
        // -0.0 and 0.0 compare equal, so the comparison below would miss a lost sign.
        ASSERT_EQ(std::signbit(shortWay), std::signbit(general));
        ASSERT_EQ(shortWay, general);
    }
}

TEST(VbValue, IsNumericWantsTheWholeTextToBeANumber) {
    struct Case {
        QVariant value;
        bool expected;
    };
    // Stricter than Val: "12円", "1e" and "1 2" are refused, although Val reads a number from the
    // start of the first two and joins the digits of the third. Blanks around the number and
    // commas inside it are accepted, but a comma in front is not. Empty counts as numeric and Null
    // doesn't; a date is refused even though CDbl converts one.
    const Case cases[] = {
        {QVariant(), true},
        {Null(), false},
        {QString(), false},
        {QStringLiteral("  "), false},
        {QStringLiteral("1,234"), true},
        {QStringLiteral(" 12 "), true},
        {QStringLiteral("1e3"), true},
        {QStringLiteral("1e"), false},
        {QStringLiteral("&H1F"), true},
        {QStringLiteral("&HZZ"), false},
        {QStringLiteral("-5"), true},
        {QStringLiteral("+.5"), true},
        {QStringLiteral("1."), true},
        {QStringLiteral("-"), false},
        {QStringLiteral("."), false},
        {QStringLiteral("1 2"), false},
        {QStringLiteral("12円"), false},
        {QStringLiteral("abc"), false},
        {QStringLiteral(",5"), false},
        {true, true},
        {3.5, true},
        {qint32(7), true},
        {cur(1), true},
        {QDate(2024, 1, 1), false},
        {QStringList{QStringLiteral("1")}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(IsNumeric(c.value), c.expected);
    }
}

TEST(VbValue, CDblAndCBoolOfTexts) {
    EXPECT_EQ(CDbl(QStringLiteral(" 1,234.5 ")), 1234.5);
    EXPECT_EQ(CDbl(QStringLiteral("&H1F")), 31);
    // Dates count in days with 30 December 1899 as day 0, so 1 January 1900 is 2.
    EXPECT_EQ(CDbl(QDate(1900, 1, 1)), 2);
    EXPECT_EQ(CDbl(true), -1);
    EXPECT_TRUE(CBool(QStringLiteral("true")));
    EXPECT_FALSE(CBool(QStringLiteral(" False ")));
    // The number isn't rounded first: whatever differs from zero is True, down to the 0.0001 of
    // the last check.
    EXPECT_TRUE(CBool(QStringLiteral("0.5")));
    EXPECT_FALSE(CBool(QStringLiteral("0")));
    EXPECT_FALSE(CBool(QVariant()));
    EXPECT_TRUE(CBool(cur(1)));
}

TEST(VbValue, CurrencyRoundsTheDecimalValueHalfToEven) {
    struct Case {
        QVariant value;
        qint64 scaled;
    };
    // The fifth decimal is judged on decimal digits: 0.00015 is 1.5 ten-thousandths and goes to 2,
    // 0.00025 is 2.5 and also goes to 2. 1.000051 lies just above a half and therefore goes up to
    // 10001. True is -1, hence -10000, and a Currency passes through unchanged.
    const Case cases[] = {
        {0.00005, 0},
        {0.00015, 2},
        {0.00025, 2},
        {0.00035, 4},
        {-0.00015, -2},
        {1.00005, 10000},
        {1.00015, 10002},
        {1.000051, 10001},
        {2.675, 26750},
        // 1.235 × 1000 in binary: the four decimals absorb the error.
        {1.235 * 1000, 12350000},
        // More than 15 significant digits still decide the fourth decimal.
        {123456789012.9996, 1234567890129996},
        {1.23456, 12346},
        {922337203685477.0, 9223372036854770000},
        {QStringLiteral("1.00005"), 10000},
        {QStringLiteral("1,234.56789"), 12345679},
        {QVariant(), 0},
        {true, -10000},
        {qint32(5), 50000},
        {cur(123), 123},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(CCur(c.value).scaled(), c.scaled);
        // For doubles the direct constructor has to give the same count as the conversion through
        // a variant.
        if (c.value.typeId() == QMetaType::Double) {
            EXPECT_EQ(Currency::fromDouble(c.value.toDouble()).scaled(), c.scaled);
        }
    }
    EXPECT_EQ(Currency::fromScaled(15000).toDouble(), 1.5);
}

// A double is decided on its shortest decimal however it is reached: values of four decimals
// and fewer (the common case), values just off them, halves, and values of every magnitude.
TEST(VbValue, CurrencyFromDoubleAgreesWithItsShortestDecimal) {
    // The reference result: the shortest decimal that reads back as the same double, rounded half
    // to even at four places. EXPECT_TRUE is used because the ASSERT macros can't stand in a
    // function that returns a value.
    auto viaDecimal = [](double value) {
        qint64 scaled = 0;
        EXPECT_TRUE(DecimalNumber::fromDoubleShortest(value).roundedHalfEven(4).toScaled(4, &scaled));
        return scaled;
    };
    std::mt19937_64 random(20261214);
    std::vector<double> values = {0.0, -0.0, 1e-300, -1e-300, 0.00005, 0.00015, 999999999.9999, 1e9 - 0.00005,
                                  1e9, 1e9 + 0.0001, 123456.78905, std::nextafter(0.1, 1.0), std::nextafter(0.1, 0.0)};
    for (int i = 0; i < 40000; ++i) {
        // k runs from -10^13 up to just under 10^13, so k / 10000 covers about ±10^9 with at most
        // four decimals.
        const qint64 k = qint64(random() % 20000000000000ULL) - 10000000000000LL;
        const double exact = double(k) / 10000.0;
        values.push_back(exact);
        // ±2e13 lies outside the range of the values and only gives the direction: the next double
        // up, then the next one down.
        values.push_back(std::nextafter(exact, 2e13));
        values.push_back(std::nextafter(exact, -2e13));
        // Half a ten-thousandth more puts the value on or right next to a tie, where a small
        // binary error could choose the wrong neighbour.
        values.push_back(exact + 0.00005);
        // A fraction below 1 times a power from 2^-40 to 2^39 gives magnitudes up to about 5.5 ×
        // 10^11, well inside the range of Currency.
        values.push_back(std::ldexp(double(random() % 1000000007) / 1000000007.0, int(random() % 80) - 40));
    }
    for (const double value : values) {
        // Seventeen digits tell neighbouring doubles apart in a failure message.
        SCOPED_TRACE(QString::number(value, 'g', 17).toStdString());
        ASSERT_EQ(Currency::fromDouble(value).scaled(), viaDecimal(value));
    }
}

TEST(VbValue, CurrencyReadsAsTheNearestDouble) {
    // The expected values are decimal literals, which the compiler rounds correctly.
    struct Case {
        qint64 scaled;
        double value;
    };
    // Beyond 2^53 a count may no longer fit a double exactly. Converting it and then dividing by
    // 10000 would round twice and could end on a neighbour of the right double, so the large odd
    // counts matter here.
    const Case cases[] = {
        {1, 0.0001},
        {-1, -0.0001},
        {15000, 1.5},
        {26750, 2.675},
        {9007199254740991, 900719925474.0991},  // 2^53 - 1, the last count exact as a double
        {9007199254740993, 900719925474.0993},
        {-9007199254740993, -900719925474.0993},
        {690572300553932700, 69057230055393.27},
        {690572300553000000, 69057230055300.0},
        {1234567890123456789, 123456789012345.6789},
        {std::numeric_limits<qint64>::max(), 922337203685477.5807},
        {std::numeric_limits<qint64>::min(), -922337203685477.5808},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scaled);
        EXPECT_EQ(Currency::fromScaled(c.scaled).toDouble(), c.value);
    }
}

TEST(VbValue, CurrencyArithmeticKeepsFourDecimals) {
    struct Case {
        qint64 a;
        qint64 b;
        qint64 sum;
        qint64 difference;
        qint64 product;
    };
    // A product of two counts carries the factor 10000 twice, so one has to be divided out: 15000
    // × 25000 / 10000 = 37500, which is 3.75. Halves left by that division go to the even count,
    // for negative results as well.
    const Case cases[] = {
        {15000, 25000, 40000, -10000, 37500},  // 1.5 and 2.5
        // 0.0005 × 0.5 = 0.00025: the half goes to the even neighbour 0.0002; 0.0015 × 0.5 to 0.0008.
        {5, 5000, 5005, -4995, 2},
        {15, 5000, 5015, -4985, 8},
        {-5, 5000, 4995, -5005, -2},
        {-15, 5000, 4985, -5015, -8},
        // 1.0001 × 1.0001 = 1.00020001.
        {10001, 10001, 20002, 0, 10002},
    };
    for (const Case& c : cases) {
        const Currency a = Currency::fromScaled(c.a), b = Currency::fromScaled(c.b);
        EXPECT_EQ((a + b).scaled(), c.sum) << c.a << " + " << c.b;
        EXPECT_EQ((a - b).scaled(), c.difference) << c.a << " - " << c.b;
        EXPECT_EQ((a * b).scaled(), c.product) << c.a << " * " << c.b;
    }
    const Currency max = Currency::fromScaled(std::numeric_limits<qint64>::max());
    // The amount 1.0, not the smallest step, which would be a count of 1.
    const Currency one = Currency::fromScaled(10000);
    // Sum, difference and product each pass the 64-bit range once: above the largest count, below
    // the smallest one, and at twice the largest. Each has to raise an error instead of wrapping
    // round.
    for (const std::function<void()>& overflow : std::initializer_list<std::function<void()>>{
             [&] { (void)(max + one); },
             [&] { (void)(Currency::fromScaled(std::numeric_limits<qint64>::min()) - one); },
             [&] { (void)(max * Currency::fromScaled(20000)); }}) {
        try {
            overflow();
            ADD_FAILURE() << "no overflow";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), vberr::Overflow);
        }
    }
}

TEST(VbValue, VarEqualComparesAsTheLanguageDoes) {
    struct Case {
        QVariant a;
        QVariant b;
        bool equal;
    };
    // Numbers compare by value whatever their type, so 100 equals a Currency of 100, and True
    // equals -1. A number never equals a text here, not even 1 and "1", and texts differ by case.
    // Empty equals 0, but Null equals nothing, not even another Null.
    const Case cases[] = {
        {QVariant(), QVariant(), true},
        {QVariant(), 0, true},
        {0.0, QVariant(), true},
        {QVariant(), QStringLiteral(""), true},
        {QVariant(), 1, false},
        {QVariant(), QStringLiteral("a"), false},
        {70, 70.0, true},
        {100, cur(1000000), true},
        {false, 0, true},
        {true, -1, true},
        {1, QStringLiteral("1"), false},
        {QStringLiteral("abc"), QStringLiteral("abc"), true},
        {QStringLiteral("abc"), QStringLiteral("ABC"), false},
        {Null(), Null(), false},
        {Null(), QVariant(), false},
        {0, Null(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VarEqual(c.a, c.b), c.equal) << c.a.toString().toStdString() << " = " << c.b.toString().toStdString();
        // Swapping the operands must not change the answer, so each row in the table needs only
        // one order.
        EXPECT_EQ(VarEqual(c.b, c.a), c.equal) << "either way round";
    }
}
