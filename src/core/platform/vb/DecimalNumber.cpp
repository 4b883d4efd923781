/*
 * Builds decimal numbers from doubles and integers, rounds and shifts them, and reads them back as
 * digit strings, plain text or a scaled integer. Doubles pass through std::to_chars and a parser
 * of its scientific text; after that the work is done on the decimal digits. Newly built digit
 * strings go through normalise, which sets up the form the other methods rely on, such as isZero
 * testing for empty digits.
 */
#include "core/platform/vb/DecimalNumber.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace pel {

namespace {

// Dropping a leading zero lowers the exponent, since the point stands before the first digit:
// "0012" with exponent 4 becomes "12" with exponent 2. Trailing zeros carry no weight and leave it
// alone. With no digits left the sign goes too, so -0.4 rounded to 0 places is plain zero.
void normalise(DecimalNumber& n) {
    int first = 0;
    while (first < n.digits.size() && n.digits.at(first) == '0') {
        ++first;
        --n.exponent;
    }
    n.digits.remove(0, first);
    while (!n.digits.isEmpty() && n.digits.endsWith('0'))
        n.digits.chop(1);
    if (n.digits.isEmpty()) {
        n.negative = false;
        n.exponent = 0;
    }
}

enum class RoundMode { HalfAway, HalfEven, Truncate };

// Keeps the first exponent + decimals digits and lets the next one decide. 2.675 to 2 places:
// "2675" with exponent 1 keeps 3 digits, the deciding one is 5, and "267" goes up to "268", read
// as 2.68. The sign plays no part, so up means away from zero.
DecimalNumber roundAt(const DecimalNumber& n, int decimals, RoundMode mode) {
    if (n.isZero())
        return n;
    const int keep = n.exponent + decimals;  // digits that stay
    // Nothing lies beyond the last place asked for. This test and the one for a negative keep make
    // digits.at(keep) valid further down.
    if (keep >= n.digits.size())
        return n;
    DecimalNumber r;
    r.negative = n.negative;
    if (keep < 0)
        return DecimalNumber{};  // below a tenth of the last place: nothing is left

    const char deciding = n.digits.at(keep);
    const bool moreAfter = n.digits.size() > keep + 1;  // digits never end in '0'
    bool up = false;
    switch (mode) {
    case RoundMode::HalfAway: up = deciding >= '5'; break;
    case RoundMode::HalfEven: {
        // A tie is a 5 with no digit after it: 2.665 to 2 places keeps the even 6 and gives 2.66,
        // while 2.675 gives 2.68. With keep at 0 the kept part counts as an even zero, so 0.5
        // gives 0.
        const bool keptOdd = keep > 0 && ((n.digits.at(keep - 1) - '0') % 2) == 1;
        up = deciding > '5' || (deciding == '5' && (moreAfter || keptOdd));
        break;
    }
    case RoundMode::Truncate: break;
    }
    r.digits = n.digits.left(keep);
    r.exponent = n.exponent;
    if (up) {
        int i = int(r.digits.size()) - 1;
        while (i >= 0 && r.digits.at(i) == '9') {
            r.digits[i] = '0';
            --i;
        }
        if (i >= 0) {
            r.digits[i] = char(r.digits.at(i) + 1);
        } else {
            // The carry ran through all kept digits, or none were kept. 9.99 to 1 place turns "99"
            // into "00" and then "100" with exponent 2, which is 10; 0.7 to 0 places starts from
            // no digits and becomes "1" with exponent 1.
            r.digits.prepend('1');
            ++r.exponent;
        }
    }
    normalise(r);
    return r;
}

}  // namespace

namespace {

// Reads the scientific text of std::to_chars ("-1.2345e+03") into a number.
DecimalNumber fromScientificText(const char* p, const char* end) {
    DecimalNumber n;
    if (*p == '-') {
        n.negative = true;
        ++p;
    }
    while (p < end && *p != 'e') {
        if (*p != '.')
            n.digits.append(*p);
        ++p;
    }
    int exp = 0;
    if (p < end) {
        ++p;  // 'e'
        // std::from_chars accepts a minus sign but not a plus.
        if (*p == '+')
            ++p;
        std::from_chars(p, end, exp);
    }
    // The text has its point after the first digit, this form before it: "12345" with e+03 is
    // 0.12345 x 10^4.
    n.exponent = exp + 1;
    normalise(n);
    return n;
}

}  // namespace

DecimalNumber DecimalNumber::fromDouble(double value, int significant) {
    if (!std::isfinite(value) || value == 0.0)
        return DecimalNumber();
    if (significant < 1)
        significant = 1;
    // 17 significant digits are enough to tell any two doubles apart, and the limit keeps the text
    // well within buf.
    if (significant > 17)
        significant = 17;
    char buf[64];
    // The precision counts the digits after the point, hence one fewer. At 15 digits 0.1 + 0.2
    // comes out as 0.3.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    return fromScientificText(buf, res.ptr);
}

DecimalNumber DecimalNumber::fromDoubleShortest(double value) {
    if (!std::isfinite(value) || value == 0.0)
        return DecimalNumber();
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    return fromScientificText(buf, res.ptr);
}

DecimalNumber DecimalNumber::fromInteger(qint64 value) {
    DecimalNumber n;
    n.negative = value < 0;
    // Subtracting as unsigned also covers the smallest qint64, whose magnitude does not fit in a
    // qint64.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    n.digits = QByteArray::number(magnitude);
    n.exponent = int(n.digits.size());
    normalise(n);
    return n;
}

DecimalNumber DecimalNumber::fromScaled(qint64 scaled, int decimals) {
    return fromInteger(scaled).shifted(-decimals);
}

DecimalNumber DecimalNumber::roundedHalfAway(int decimals) const {
    return roundAt(*this, decimals, RoundMode::HalfAway);
}

DecimalNumber DecimalNumber::roundedHalfEven(int decimals) const {
    return roundAt(*this, decimals, RoundMode::HalfEven);
}

DecimalNumber DecimalNumber::truncated(int decimals) const {
    return roundAt(*this, decimals, RoundMode::Truncate);
}

DecimalNumber DecimalNumber::shifted(int power) const {
    DecimalNumber r = *this;
    // Zero keeps exponent 0, the form normalise gives it.
    if (!r.isZero())
        r.exponent += power;
    return r;
}

QByteArray DecimalNumber::integerDigits() const {
    if (isZero() || exponent <= 0)
        return {};
    // Zeros dropped by normalise come back here: "12" with exponent 4 reads "1200".
    QByteArray r = digits.left(exponent);
    if (r.size() < exponent)
        r.append(QByteArray(exponent - r.size(), '0'));
    return r;
}

QByteArray DecimalNumber::fractionDigits() const {
    if (isZero() || exponent >= digits.size())
        return {};
    // A negative exponent counts the zeros right after the point: "5" with exponent -2 reads
    // "005".
    if (exponent < 0)
        return QByteArray(-exponent, '0') + digits;
    return digits.mid(exponent);
}

QString DecimalNumber::toPlainString() const {
    const QByteArray whole = integerDigits();
    const QByteArray fraction = fractionDigits();
    QString s;
    if (negative)
        s += QLatin1Char('-');
    s += whole.isEmpty() ? QStringLiteral("0") : QString::fromLatin1(whole);
    if (!fraction.isEmpty())
        s += QLatin1Char('.') + QString::fromLatin1(fraction);
    return s;
}

bool DecimalNumber::toScaled(int decimals, qint64* out) const {
    // 1.2345 with 4 decimals gives 12345; 1.23456 leaves a fraction and is refused, not rounded.
    // *out is written only on success.
    const DecimalNumber s = shifted(decimals);
    if (!s.fractionDigits().isEmpty())
        return false;
    const QByteArray whole = s.integerDigits();
    if (whole.size() > 19)
        return false;
    quint64 magnitude = 0;
    for (char c : whole)
        magnitude = magnitude * 10 + quint64(c - '0');  // at most 19 digits: no wrap
    // A qint64 reaches one further below zero than above it.
    const quint64 limit = s.negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    if (magnitude > limit)
        return false;
    *out = s.negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
    return true;
}

}  // namespace pel
