/*
 * Writes a value as text under a Visual Basic style pattern, working on decimal digits instead of
 * binary fractions. A DecimalNumber stands for 0.DIGITS times ten to its exponent, so 1234.5 is
 * held as "12345" with exponent 4, and shifting by a power of ten only moves the exponent. Format
 * turns the variant into such a number, picks the pattern section that fits its sign, and hands
 * the magnitude to formatSection, which scales, rounds once and lays the digits out around the
 * literal text. The rounding and digit helpers count on the normalised form that the factories
 * leave behind.
 */
#include "core/common/VbFormat.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/common/VbValue.h"

namespace pel {

// ---- DecimalNumber ---------------------------------------------------------------------------

namespace {

// Brings a number to its one form: no zeros at either end of the digits, and zero as no digits
// with exponent 0 and no sign. A leading zero takes a place with it, so "05" with exponent 1
// becomes "5" with exponent 0, still 0.5; trailing zeros go without touching the exponent.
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

// Cuts the digits after the wanted decimal place and, depending on the mode, carries one into what
// is kept. A negative decimals count rounds to tens, hundreds and so on. Halves are judged on the
// sign-free digits, so a negative number rounds as its magnitude does.
DecimalNumber roundAt(const DecimalNumber& n, int decimals, RoundMode mode) {
    if (n.isZero())
        return n;
    const int keep = n.exponent + decimals;  // digits that stay
    if (keep >= n.digits.size())
        return n;
    DecimalNumber r;
    r.negative = n.negative;
    if (keep < 0)
        return DecimalNumber{};  // below a tenth of the last place: nothing is left

    // With keep at 0 no digit stays, but the first one can still round up into the last place:
    // 0.05 at one decimal is "5" with exponent -1, and HalfAway makes it 0.1.
    const char deciding = n.digits.at(keep);
    const bool moreAfter = n.digits.size() > keep + 1;  // digits never end in '0'
    bool up = false;
    switch (mode) {
    case RoundMode::HalfAway: up = deciding >= '5'; break;
    // An exact half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, while 2.51 is more
    // than half and gives 3. With nothing kept, the neighbour below is 0 and counts as even.
    case RoundMode::HalfEven: {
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
            // The carry ran through every kept digit, so the number gains a place: 9.96 at one
            // decimal keeps "99", turns to "00", then "100" with exponent 2, which is 10.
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
        // std::from_chars takes a minus sign but no plus sign, so the plus has to be stepped over
        // first.
        if (*p == '+')
            ++p;
        std::from_chars(p, end, exp);
    }
    // Scientific text has one digit before the point and this form has none, hence one more:
    // "1.2345e+03" becomes "12345" with exponent 4.
    n.exponent = exp + 1;
    normalise(n);
    return n;
}

}  // namespace

// Takes the value at the given number of significant digits, held within 1 to 17, and so drops the
// binary noise behind them: 0.1 + 0.2 at 15 digits is "3" with exponent 0. Infinities and NaN
// become zero.
DecimalNumber DecimalNumber::fromDouble(double value, int significant) {
    if (!std::isfinite(value) || value == 0.0)
        return DecimalNumber();
    if (significant < 1)
        significant = 1;
    if (significant > 17)
        significant = 17;
    char buf[64];
    // The precision counts the digits after the point, and one digit stands before it, so it is
    // one less than the significant digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, significant - 1);
    return fromScientificText(buf, res.ptr);
}

// Without a precision std::to_chars writes the fewest digits that read back as the same double, so
// 0.1 stays "1" where 17 digits would show its binary remainder.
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
    // Negated as unsigned, because the magnitude of the lowest qint64, 2 to the 63rd, does not fit
    // the signed type.
    const quint64 magnitude = value < 0 ? quint64(0) - quint64(value) : quint64(value);
    n.digits = QByteArray::number(magnitude);
    n.exponent = int(n.digits.size());
    normalise(n);
    return n;
}

// The integer counts units of the last decimal place: 12345 at four decimals is 1.2345.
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

// Multiplies by ten to the given power without touching a digit. Zero is left alone so that its
// exponent stays 0.
DecimalNumber DecimalNumber::shifted(int power) const {
    DecimalNumber r = *this;
    if (!r.isZero())
        r.exponent += power;
    return r;
}

// The digits before the point, empty for a magnitude below 1. Zeros dropped by normalise are put
// back: "5" with exponent 3 gives "500".
QByteArray DecimalNumber::integerDigits() const {
    if (isZero() || exponent <= 0)
        return {};
    QByteArray r = digits.left(exponent);
    if (r.size() < exponent)
        r.append(QByteArray(exponent - r.size(), '0'));
    return r;
}

// The digits after the point, empty for a whole number. A negative exponent stands for zeros right
// after the point: "5" with exponent -2 gives "005".
QByteArray DecimalNumber::fractionDigits() const {
    if (isZero() || exponent >= digits.size())
        return {};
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

// The inverse of fromScaled, and exact: it answers false, leaving out untouched, when digits
// remain beyond the given decimals or the result does not fit a qint64. At two decimals 1.25 gives
// 125, while 1.255 is refused.
bool DecimalNumber::toScaled(int decimals, qint64* out) const {
    const DecimalNumber s = shifted(decimals);
    if (!s.fractionDigits().isEmpty())
        return false;
    const QByteArray whole = s.integerDigits();
    if (whole.size() > 19)
        return false;
    quint64 magnitude = 0;
    for (char c : whole)
        magnitude = magnitude * 10 + quint64(c - '0');  // at most 19 digits: no wrap
    // The negative side of a qint64 reaches one further than the positive side.
    const quint64 limit = s.negative ? quint64(1) << 63 : (quint64(1) << 63) - 1;
    if (magnitude > limit)
        return false;
    *out = s.negative ? qint64(quint64(0) - magnitude) : qint64(magnitude);
    return true;
}

// ---- Format ----------------------------------------------------------------------------------

namespace {

enum class Kind { Zero, Optional, Point, Comma, Literal };

// One piece of a pattern section. The digit placeholders carry no text, since their output comes
// from the number.
struct Token {
    Kind kind;
    QString text;
    bool isDigit() const { return kind == Kind::Zero || kind == Kind::Optional; }
};

// Sections are split at ";" outside quotes and escapes.
QStringList splitSections(const QString& pattern) {
    QStringList sections;
    QString current;
    bool quoted = false;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Quotes and backslashes stay in the section text, because tokenize interprets them again.
        if (c == QLatin1Char('\\') && !quoted && i + 1 < pattern.size()) {
            current += c;
            current += pattern.at(++i);
            continue;
        }
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(';') && !quoted) {
            sections << current;
            current.clear();
            continue;
        }
        current += c;
    }
    sections << current;
    return sections;
}

// Breaks a section into placeholders and literal text, and counts the percent signs, which are
// also shown. A second point is plain text, an unclosed quote runs to the end of the section, and
// a lone backslash at the end is dropped.
std::vector<Token> tokenize(const QString& section, int* percents) {
    std::vector<Token> tokens;
    bool seenPoint = false;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section.at(i);
        switch (c.unicode()) {
        case '\\':
            if (i + 1 < section.size())
                tokens.push_back({Kind::Literal, QString(section.at(++i))});
            break;
        case '"': {
            const int end = section.indexOf(QLatin1Char('"'), i + 1);
            const int stop = end < 0 ? int(section.size()) : end;
            tokens.push_back({Kind::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
            break;
        }
        case '0': tokens.push_back({Kind::Zero, {}}); break;
        case '#': tokens.push_back({Kind::Optional, {}}); break;
        case '.':
            tokens.push_back({seenPoint ? Kind::Literal : Kind::Point, QString(c)});
            seenPoint = true;
            break;
        case ',': tokens.push_back({Kind::Comma, QString(c)}); break;
        case '%':
            ++*percents;
            tokens.push_back({Kind::Literal, QString(c)});
            break;
        default: tokens.push_back({Kind::Literal, QString(c)}); break;
        }
    }
    return tokens;
}

// Lays a magnitude out under one section. The sign comes in through withMinus alone and goes in
// front of the whole result, literal text included.
QString formatSection(DecimalNumber number, const QString& section, bool withMinus) {
    int percents = 0;
    std::vector<Token> tokens = tokenize(section, &percents);

    std::vector<Token> whole;
    std::vector<Token> fraction;
    bool hasPoint = false;
    for (const Token& t : tokens) {
        if (t.kind == Kind::Point && !hasPoint) {
            hasPoint = true;
            continue;
        }
        (hasPoint ? fraction : whole).push_back(t);
    }

    // Commas: between digit placeholders they ask for thousands separators; after the last
    // one each divides by 1,000; elsewhere they are plain text.
    int firstDigit = -1;
    int lastDigit = -1;
    for (int i = 0; i < int(whole.size()); ++i) {
        if (whole[i].isDigit()) {
            if (firstDigit < 0)
                firstDigit = i;
            lastDigit = i;
        }
    }
    // "#,##0" sets grouping; "0,," has two commas after its last placeholder and shows 1234567 as
    // 1.
    bool grouping = false;
    int thousands = 0;
    std::vector<Token> wholeTokens;
    for (int i = 0; i < int(whole.size()); ++i) {
        if (whole[i].kind == Kind::Comma && firstDigit >= 0 && i > firstDigit) {
            if (i < lastDigit)
                grouping = true;
            else
                ++thousands;
            continue;
        }
        if (whole[i].kind == Kind::Comma)
            whole[i].kind = Kind::Literal;
        wholeTokens.push_back(whole[i]);
    }
    for (Token& t : fraction) {
        if (t.kind == Kind::Comma)
            t.kind = Kind::Literal;
    }

    int wholePlaceholders = 0;
    int requiredWhole = 0;
    for (const Token& t : wholeTokens) {
        if (!t.isDigit())
            continue;
        ++wholePlaceholders;
        // From the first 0 on, each placeholder demands a digit, even a #: "#0#" needs two, so 5
        // shows as 05.
        if (requiredWhole > 0 || t.kind == Kind::Zero)
            ++requiredWhole;
    }
    int fractionPlaceholders = 0;
    for (const Token& t : fraction) {
        if (t.isDigit())
            ++fractionPlaceholders;
    }

    // Scaling comes before rounding, so that the places are counted on the figure shown: 0.125
    // under "0%" becomes 12.5 and then 13.
    number = number.shifted(2 * percents - 3 * thousands).roundedHalfAway(fractionPlaceholders);
    QByteArray digits = number.integerDigits();
    const QByteArray decimals = number.fractionDigits();
    if (digits.size() < requiredWhole)
        digits.prepend(QByteArray(requiredWhole - digits.size(), '0'));

    // The whole part is laid out from the right: each placeholder takes one digit, the first
    // one takes all that are left.
    QString out;
    int pos = int(digits.size());
    int written = 0;
    int placeholdersLeft = wholePlaceholders;
    for (int i = int(wholeTokens.size()) - 1; i >= 0; --i) {
        const Token& t = wholeTokens[i];
        if (!t.isDigit()) {
            out.prepend(t.text);
            continue;
        }
        --placeholdersLeft;
        // Literals among the placeholders keep their place from the right: 12345 under "0-00"
        // gives 123-45. A placeholder with no digit left writes nothing.
        const int take = placeholdersLeft == 0 ? pos : std::min(1, pos);
        for (int k = 0; k < take; ++k) {
            if (grouping && written > 0 && written % 3 == 0)
                out.prepend(QLatin1Char(','));
            out.prepend(QLatin1Char(digits.at(--pos)));
            ++written;
        }
    }
    if (wholePlaceholders == 0 && hasPoint)
        out += QString::fromLatin1(digits);  // ".00" still shows the whole part

    if (hasPoint) {
        out += QLatin1Char('.');
        int place = 0;
        for (const Token& t : fraction) {
            if (!t.isDigit()) {
                out += t.text;
                continue;
            }
            // A # past the last decimal writes nothing, yet the point stays: 2 under "0.##" gives
            // "2.", and under "0.00" gives "2.00".
            if (place < decimals.size())
                out += QLatin1Char(decimals.at(place));
            else if (t.kind == Kind::Zero)
                out += QLatin1Char('0');
            ++place;
        }
    }
    if (withMinus)
        out.prepend(QLatin1Char('-'));
    return out;
}

// The value as a decimal number, or none when it cannot be read as one. An empty value counts as 0
// and True as -1.
std::optional<DecimalNumber> numberOf(const QVariant& value) {
    if (IsEmpty(value))
        return DecimalNumber{};
    if (value.metaType() == QMetaType::fromType<Currency>())
        return DecimalNumber::fromScaled(value.value<Currency>().scaled(), 4);
    // Has to come before the general integer case, which goes through a signed 64-bit value that
    // cannot hold these.
    if (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        return DecimalNumber::fromDouble(value.toDouble());
    if (isIntegerTypeId(value.typeId()))
        return DecimalNumber::fromInteger(value.toLongLong());
    switch (value.typeId()) {
    case QMetaType::Bool: return DecimalNumber::fromInteger(value.toBool() ? -1 : 0);
    // A float carries about seven decimal digits; widened to double, 0.1f would otherwise show
    // digits it never held.
    case QMetaType::Float: return DecimalNumber::fromDouble(double(value.toFloat()), 7);
    case QMetaType::Double: return DecimalNumber::fromDouble(value.toDouble());
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime: return DecimalNumber::fromDouble(CDbl(value));
    case QMetaType::QString:
        if (IsNumeric(value))
            return DecimalNumber::fromDouble(CDbl(value));
        return std::nullopt;
    default: return std::nullopt;
    }
}

}  // namespace

// Null gives an empty string, and a value that is no number comes back as its own text whatever
// the pattern says.
QString Format(const QVariant& value, const QString& pattern) {
    if (IsNull(value))
        return {};
    const std::optional<DecimalNumber> number = numberOf(value);
    if (!number)
        return value.toString();
    if (pattern.isEmpty())
        return value.typeId() == QMetaType::QString ? value.toString() : CStr(value);

    const QStringList sections = splitSections(pattern);
    QString section = sections.at(0);
    bool withMinus = number->negative;
    // The sections stand for positive, negative and zero values; an empty or absent one falls back
    // to the first. The choice is made before rounding, so 0.001 under three sections uses the
    // first even if it then shows as 0. A negative section supplies its own sign: -5 under "0;(0)"
    // gives (5).
    if (sections.size() > 1) {
        if (number->isZero() && sections.size() > 2 && !sections.at(2).isEmpty()) {
            section = sections.at(2);
        } else if (number->negative && !sections.at(1).isEmpty()) {
            section = sections.at(1);
            withMinus = false;
        }
    }
    DecimalNumber magnitude = *number;
    magnitude.negative = false;
    return formatSection(magnitude, section, withMinus);
}

}  // namespace pel
