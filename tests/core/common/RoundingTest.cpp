/*
 * Checks the rounding routines, and the names, digit masks and limits that belong to their
 * settings, against fixed tables of inputs and results. Most tests loop over a local table and run
 * each row under a trace, so a failing row is identified and the rest still run. Results are
 * compared exactly, as doubles, as raw scaled integers or as strings, with no tolerance. Range
 * errors go through one shared helper that expects the overflow error number. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "support/VbErrors.h"

using namespace pel;

namespace {

// A fixed-point value from a decimal the test spells exactly.
Currency cur(double value) {
    return Currency::fromDouble(value);
}

// Takes the call as a function object instead of a result, so the rounding runs inside the helper
// that turns its error into a number.
void expectOverflow(const std::function<void()>& call) {
    EXPECT_EQ(pel::test::errorNumberOf(call), vberr::Overflow);
}

}  // namespace

TEST(Rounding, RoundValueInEveryMode) {
    struct Case {
        double value;
        qint16 mode;
        // A power of ten counted from the units digit: 1 rounds to tens (1235 gives 1240), 0 to
        // units, -2 to hundredths (1.235 gives 1.24). In mode 7 it is instead the number of
        // significant digits, so 123456 with 3 gives 123000.
        qint16 position;
        double expected;
    };
    // Mode 6 is not a plain ceiling. 1.1 + 0.9 reaches 2.0 and gives 2, but 12.05 + 0.9 is 12.95
    // and gives 12, so a remainder below a tenth of the unit is dropped. Negative values move away
    // from zero: -5.3 becomes -6.2 and then -6.
    const Case cases[] = {
        // 1 half up
        {1234.5, 1, 0, 1235},
        {-1234.5, 1, 0, -1235},
        {1234, 1, 1, 1230},
        {1235, 1, 1, 1240},
        {1249.9, 1, 2, 1200},
        {1250, 1, 2, 1300},
        {1.2345, 1, -3, 1.235},
        {1.235, 1, -2, 1.24},
        {-1.235, 1, -2, -1.24},
        // Only the whole part of the fixed-point value counts: 1244.99996 is 1245.0000.
        {1244.99996, 1, 1, 1250},
        {-0.3, 1, 0, 0},
        // 2 truncate
        {1299, 2, 1, 1290},
        {1.2999, 2, -2, 1.29},
        {0.29, 2, -2, 0.29},
        {-7.89, 2, -1, -7.8},
        {12.5, 2, 0, 12},
        {123456789012.9996, 2, 0, 123456789012},
        {123456, 2, 20, 0},
        // The value is never examined beyond 15 decimals.
        {1.23456789, 1, -15, 1.23456789},
        {-1.5, 2, -20, -1.5},
        // 3 half up to 3 significant digits
        {999.5, 3, 0, 1000},
        {123456, 3, 0, 123000},
        {123500, 3, 0, 124000},
        {-123500, 3, 0, -124000},
        {12.34, 3, 0, 12},
        // 4 truncate to 3 significant digits; single precision turns 123.99999999 into 124.
        {999.9, 4, 0, 999},
        {123456, 4, 0, 123000},
        {123999.99999999, 4, 0, 124000},
        // 5 half up to 2 significant digits
        {99.5, 5, 0, 100},
        {12500, 5, 0, 13000},
        // 6 add 0.9 units and truncate
        {1.05, 6, 0, 1},
        {1.1, 6, 0, 2},
        {-5.3, 6, 0, -6},
        {-5, 6, 0, -5},
        {1234, 6, 1, 1240},
        {1230, 6, 1, 1230},
        {1.23, 6, -1, 1.3},
        {12.05, 6, 0, 12},
        // Above 2^24 units single precision loses the last unit.
        {123456789, 6, 1, 123456800},
        // 7 half up to p significant digits
        {123456, 7, 3, 123000},
        {123.4, 7, 3, 123},
        {999.5, 7, 3, 1000},
        {-123456, 7, 3, -123000},
        // Unknown modes and zero
        {1234.5, 0, 0, 0},
        {-1234.5, 8, 0, 0},
        {0, 1, 0, 0},
        {0, 6, 2, 0},
        {0, 9, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " mode " << c.mode << " at " << c.position);
        const double r = RoundValue(c.value, c.mode, c.position);
        EXPECT_EQ(r, c.expected);
        // Negative zero compares equal to 0, so the check above would accept it. A case such as
        // -0.3 in mode 1 needs this separate look at the sign bit.
        EXPECT_FALSE(std::signbit(r) && r == 0) << "negative zero";
    }
}

TEST(Rounding, RoundValueOverflowsWhenTheScaledValueLeavesTheFixedPointRange) {
    // At four decimals mode 1 scales by 10^5.
    EXPECT_EQ(RoundValue(9e9, 1, -4), 9e9);
    // The fixed-point range ends near 9.22e14. 9e9 times 10^5 is 9e14 and fits, while 1e10 times
    // 10^5 is 1e15 and does not.
    expectOverflow([] { RoundValue(1e10, 1, -4); });
    expectOverflow([] { RoundValue(-1e10, 2, -5); });
    // 1e15 is outside the range before any scaling, so rounding to the left of the decimal point
    // does not rescue it.
    expectOverflow([] { RoundValue(1e15, 1, 2); });
    expectOverflow([] { RoundValue(1e300, 6, 1); });  // beyond single precision
}

TEST(Rounding, RoundCurrencyInEveryMode) {
    struct Case {
        double value;
        // One more than the number of decimals kept: 1 rounds to units, 2 to tenths, 5 to the
        // fourth decimal. 0 and -1 go on to the left, to tens and hundreds, so 1235 at 0 gives
        // 1240.
        qint32 keta;
        qint32 mode;
        qint16 significant;
        double expected;
    };
    // Mode 7 works on the digit at the chosen place: 0 to 3 become 0, 4 to 6 become 5, and 7 to 9
    // carry into the next place. At hundreds, 1450 has the digit 4 and gives 1500; at tens, 1234
    // has the digit 3 and gives 1200.
    const Case cases[] = {
        {12.5, 1, 1, 0, 13},
        {-12.5, 1, 1, 0, -13},
        {12.9, 1, 2, 0, 12},
        {-12.9, 1, 2, 0, -12},
        {12.35, 2, 1, 0, 12.4},
        {-3.45, 2, 1, 0, -3.5},
        {12.05, 1, 6, 0, 12},
        {12.1, 1, 6, 0, 13},
        {1234, 0, 2, 0, 1230},
        {-1234, 0, 2, 0, -1230},
        {1235, 0, 1, 0, 1240},
        {123456, -1, 2, 0, 123400},
        {1.23456, 5, 1, 0, 1.2346},
        // 123.1 is 123.09999… in binary: the 15-digit quotient still reaches the tenth.
        {1231, 0, 6, 0, 1240},
        {1230, 0, 6, 0, 1230},
        // 7, the 0/5/10 rule
        {123, 1, 7, 0, 120},
        {124, 1, 7, 0, 125},
        {126, 1, 7, 0, 125},
        {127, 1, 7, 0, 130},
        {19.6, 1, 7, 0, 20},
        {-124, 1, 7, 0, -125},
        {12.3, 2, 7, 0, 12.0},
        {12.4, 2, 7, 0, 12.5},
        {-12.4, 2, 7, 0, -12.5},
        {12.7, 2, 7, 0, 13.0},
        {12.34, 3, 7, 0, 12.35},
        {12.38, 3, 7, 0, 12.4},
        {1.23456, 5, 7, 0, 1.2345},
        {1450, -1, 7, 0, 1500},
        {1234, 0, 7, 0, 1200},
        // Beyond four decimals nothing is cut.
        {1.2345, 6, 2, 0, 1.2345},
        // Significant digits decide instead of the digit setting.
        {99.9, 1, 1, 3, 99.9},
        {-99.9, 1, 2, 3, -99.9},
        {123456, 1, 1, 3, 123000},
        {123456, 1, 2, 2, 120000},
        {123456, 1, 1, 7, 123456},
        // Other modes
        {123.45, 1, 3, 0, 0},
        {123.45, 1, 4, 0, 0},
        {123.45, 1, 5, 0, 0},
        {123.45, 1, 0, 0, 0},
        {123.45, 1, 8, 0, 0},
        {0, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " keta " << c.keta << " mode " << c.mode << " significant "
                                        << c.significant);
        // Comparing the scaled integers checks every ten-thousandth and keeps binary fractions out
        // of the comparison.
        EXPECT_EQ(RoundCurrency(cur(c.value), c.keta, c.mode, c.significant).scaled(), cur(c.expected).scaled());
    }
}

TEST(Rounding, RoundCurrencyOverflowsOutsideTheFixedPointRange) {
    const Currency max = Currency::fromScaled(std::numeric_limits<qint64>::max());
    const Currency min = Currency::fromScaled(std::numeric_limits<qint64>::min());
    expectOverflow([&] { RoundCurrency(max, 0, 1); });       // rounds up past the range
    expectOverflow([&] { RoundCurrency(max, 1, 1); });       // adding the half leaves the range
    expectOverflow([&] { RoundCurrency(min, 1, 2); });       // no magnitude
    // The intermediate value decides, not the result: 1e14 would fit unchanged, but in tenths it
    // is 1e15. 1e13 becomes 1e14 and passes.
    expectOverflow([] { RoundCurrency(cur(1e14), 2, 2); });  // scaled to tenths
    // Truncation adds nothing, so even the largest value works: 922337203685477.5807 loses its
    // four decimals.
    EXPECT_EQ(RoundCurrency(max, 1, 2).scaled(), 9223372036854770000);
    EXPECT_EQ(RoundCurrency(cur(1e13), 2, 2).scaled(), cur(1e13).scaled());
}

TEST(Rounding, RoundCurrencyBeyondFourDecimalsKeepsEveryValue) {
    // No digit lies beyond the fourth decimal, so nothing is scaled and nothing can overflow.
    const qint64 max = std::numeric_limits<qint64>::max();
    const qint64 min = std::numeric_limits<qint64>::min();
    struct Case {
        // Held as a raw integer because a double cannot represent the extreme 64-bit values
        // exactly.
        qint64 scaled;
        qint32 keta;
        qint32 mode;
        qint64 expected;
    };
    const Case cases[] = {
        {max, 6, 1, max},
        {max, 6, 6, max},
        {min, 6, 2, min},
        {min, 100, 7, min},
        {1000000000000000000, 7, 1, 1000000000000000000},  // 10^14
        {-12345, 9, 2, -12345},
        {max, 6, 3, 0},  // a mode the routine does not handle still gives 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.scaled << " keta " << c.keta << " mode " << c.mode);
        EXPECT_EQ(RoundCurrency(Currency::fromScaled(c.scaled), c.keta, c.mode).scaled(), c.expected);
    }
}

TEST(Rounding, PriceTruncationBySize) {
    struct Case {
        double price;
        double expected;
    };
    // The step grows with the price: 99.99 is cut to units, 9999 to tens and 12399 to hundreds.
    const Case cases[] = {
        {99.99, 99}, {99.7, 99}, {100, 100}, {9999, 9990}, {10000, 10000}, {12399, 12300}, {12345, 12300}, {0, 0},
        // Above 2^53 ten-thousandths the fixed-point result still reads back as a whole hundred.
        {69057230055393.27, 69057230055300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(MarumeKakaku(c.price), c.expected);
        EXPECT_EQ(MarumeKakakuCur(c.price), c.expected);
    }
    // Negative prices: floor in floating point, toward zero through the fixed-point rounding.
    EXPECT_EQ(MarumeKakaku(-5.5), -6);
    EXPECT_EQ(MarumeKakakuCur(-5.5), -5);
    expectOverflow([] { MarumeKakakuCur(1e15); });
}

TEST(Rounding, SettingNamesAndDigitMasks) {
    struct Name {
        std::function<QString(qint32)> name;
        std::function<qint32(const QString&)> code;
        // The code of the first name. The others follow without gaps, so the name at index i has
        // the code first + i.
        qint32 first;
        QStringList names;
    };
    const Name tables[] = {
        {GetCalcTypeName,
         GetCalcTypeFromName,
         1,
         {QStringLiteral("四捨五入"), QStringLiteral("切り捨て"), QStringLiteral("上３桁丸め"),
          QStringLiteral("上３桁切り捨て"), QStringLiteral("上２桁丸め"), QStringLiteral("切り上げ"),
          QStringLiteral("丸め計算")}},
        {GetWaSekiKbnName, GetWaSekiKbnFromName, 1, {QStringLiteral("和"), QStringLiteral("積")}},
        {GetCalcKijunName,
         GetCalcKijunFromName,
         0,
         {QStringLiteral("格差(+,-)に対しての丸め計算を実行"),
          QStringLiteral("格差(100基準)に対しての丸め計算を実行")}},
        {GetKetaName,
         GetKetaFromName,
         1,
         {QStringLiteral("小数点なし"), QStringLiteral("小数点１桁"), QStringLiteral("小数点２桁"),
          QStringLiteral("小数点３桁"), QStringLiteral("小数点４桁")}},
    };
    for (const Name& t : tables) {
        SCOPED_TRACE(t.names.first().toStdString());
        for (qint32 i = 0; i < t.names.size(); ++i) {
            EXPECT_EQ(t.name(t.first + i), t.names.at(i));
            EXPECT_EQ(t.code(t.names.at(i)), t.first + i);
        }
        // Codes just outside the table give an empty name.
        EXPECT_EQ(t.name(t.first - 1), QString());
        EXPECT_EQ(t.name(t.first + qint32(t.names.size())), QString());
        EXPECT_EQ(t.code(QStringLiteral("なし")), 0);
        // Names must match exactly; one trailing space makes the name unknown and gives 0. In the
        // table that starts at 0, that is also the code of the first name.
        EXPECT_EQ(t.code(t.names.last() + QLatin1Char(' ')), 0);
    }

    struct Keta {
        qint32 keta;
        qint32 places;
        const char* format;
        const char* max;
        const char* min;
    };
    // Settings 1 to 5 give one decimal place fewer than their number, and the limits are all nines
    // in the same layout. Other settings give 0 places and empty strings; as setting 1 also has 0
    // places, only the strings tell them apart.
    const Keta digits[] = {
        {1, 0, "##0", "999", "-999"},
        {2, 1, "##0.0", "999.9", "-999.9"},
        {3, 2, "##0.00", "999.99", "-999.99"},
        {4, 3, "##0.000", "999.999", "-999.999"},
        {5, 4, "##0.0000", "999.9999", "-999.9999"},
        {0, 0, "", "", ""},
        {-1, 0, "", "", ""},
        {6, 0, "", "", ""},
    };
    for (const Keta& k : digits) {
        SCOPED_TRACE(k.keta);
        EXPECT_EQ(GetKetaPlaces(k.keta), k.places);
        EXPECT_EQ(GetKetaFormat(k.keta), QString::fromUtf8(k.format));
        EXPECT_EQ(GetKetaMax(k.keta), QString::fromUtf8(k.max));
        EXPECT_EQ(GetKetaMin(k.keta), QString::fromUtf8(k.min));
    }
}
