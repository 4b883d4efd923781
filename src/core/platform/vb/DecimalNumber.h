#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace pel {

// A number held as decimal digits, so that rounding happens on the value people read, not on
// the binary double: 2.675 is "2675" with the point after the first digit, and rounds up.
//   value = 0.d1 d2 d3 ... x 10^exponent
// digits has no leading and no trailing zeros and is empty for zero (which is never negative).
struct DecimalNumber {
    bool negative = false;
    QByteArray digits;
    int exponent = 0;

    bool isZero() const { return digits.isEmpty(); }

    // The double as the language prints it: its nearest decimal of `significant` digits.
    static DecimalNumber fromDouble(double value, int significant = 15);
    // The shortest decimal that reads back as the same double: 1234.9999999999998, 0.00015,
    // 123456789012.9996 (more than the language's 15 digits, none invented).
    static DecimalNumber fromDoubleShortest(double value);
    static DecimalNumber fromInteger(qint64 value);
    // scaled / 10^decimals, exactly (Currency is fromScaled(c.scaled(), 4)).
    static DecimalNumber fromScaled(qint64 scaled, int decimals);

    // Rounded to `decimals` places after the point (negative: to tens, hundreds …).
    DecimalNumber roundedHalfAway(int decimals) const;
    DecimalNumber roundedHalfEven(int decimals) const;
    // Cut after `decimals` places, toward zero.
    DecimalNumber truncated(int decimals) const;
    // Multiplied by 10^power.
    DecimalNumber shifted(int power) const;

    // The digits before the point ("" below 1) and after it (trailing zeros left out).
    QByteArray integerDigits() const;
    QByteArray fractionDigits() const;
    // Plain notation, never an exponent: "-1234.5", "0.001", "0".
    QString toPlainString() const;
    // value x 10^decimals as an integer when it is whole and fits; false otherwise.
    bool toScaled(int decimals, qint64* out) const;
};

}  // namespace pel
