#include "core/platform/vb/VbValue.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "core/platform/VbError.h"
#include "core/platform/vb/DecimalNumber.h"

namespace pel {

namespace {

QString descriptionOf(long number) {
    switch (number) {
    case vberr::InvalidProcedureCall: return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case vberr::Overflow: return QStringLiteral("オーバーフローしました。");
    case vberr::DivisionByZero: return QStringLiteral("0 で除算しました。");
    case vberr::SubscriptOutOfRange: return QStringLiteral("インデックスが有効範囲にありません。");
    case vberr::TypeMismatch: return QStringLiteral("型が一致しません。");
    case vberr::InvalidUseOfNull: return QStringLiteral("Null の使い方が不正です。");
    case vberr::ObjectNotSet: return QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。");
    default: return QStringLiteral("アプリケーション定義またはオブジェクト定義のエラーです。");
    }
}

bool isCurrency(const QVariant& v) {
    return v.metaType() == QMetaType::fromType<Currency>();
}

// Blanks the language skips inside a number text that Val reads.
bool isValBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Blanks allowed around a number text that converts as a whole.
bool isEdgeBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int digitValue(QChar c, int radix) {
    int d = -1;
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        d = u - '0';
    else if (u >= 'a' && u <= 'f')
        d = u - 'a' + 10;
    else if (u >= 'A' && u <= 'F')
        d = u - 'A' + 10;
    return d >= 0 && d < radix ? d : -1;
}

enum class Parsed { Ok, NotNumber, Overflow };

// "&H…" (hexadecimal), "&O…" or "&…" (octal) from position i, which holds the "&". Reads the
// digits that follow; *end is where reading stopped. Up to 16 bits the value is an Integer and
// up to 32 bits a Long, so "&HFFFF" is -1 and "&H10000" is 65536.
Parsed readRadix(const QString& s, int i, double* out, int* end) {
    ++i;
    int radix = 8;
    if (i < s.size() && (s.at(i) == QLatin1Char('H') || s.at(i) == QLatin1Char('h'))) {
        radix = 16;
        ++i;
    } else if (i < s.size() && (s.at(i) == QLatin1Char('O') || s.at(i) == QLatin1Char('o'))) {
        ++i;
    }
    quint64 value = 0;
    int digits = 0;
    for (; i < s.size(); ++i) {
        const int d = digitValue(s.at(i), radix);
        if (d < 0)
            break;
        value = value * quint64(radix) + quint64(d);
        ++digits;
        if (value > 0xFFFFFFFFull) {
            *end = i;
            return Parsed::Overflow;
        }
    }
    *end = i;
    if (digits == 0)
        return Parsed::NotNumber;
    if (value <= 0xFFFFull)
        *out = double(qint16(quint16(value)));
    else
        *out = double(qint32(quint32(value)));
    return Parsed::Ok;
}

// Converts "[-]digits[.digits][e[-]digits]" (plain ASCII) to a double; values too large for a
// double overflow, values too small for one read as 0.
Parsed asciiToDouble(const QByteArray& ascii, double* out) {
    double v = 0;
    const auto res = std::from_chars(ascii.constData(), ascii.constData() + ascii.size(), v);
    if (res.ec == std::errc()) {
        *out = v == 0.0 ? 0.0 : v;
        return Parsed::Ok;
    }
    if (res.ec != std::errc::result_out_of_range)
        return Parsed::NotNumber;
    // Out of range: huge or tiny. The position of the first significant digit tells which.
    int exponent = 0;
    const int e = int(ascii.indexOf('e'));
    if (e >= 0)
        exponent = ascii.mid(e + 1).toInt();
    QByteArray mantissa = e >= 0 ? ascii.left(e) : ascii;
    if (mantissa.startsWith('-'))
        mantissa.remove(0, 1);
    const int point = int(mantissa.indexOf('.'));
    const int wholeLen = point >= 0 ? point : int(mantissa.size());
    int index = 0;  // of the first non-zero digit, the point left out
    bool found = false;
    for (char c : mantissa) {
        if (c == '.')
            continue;
        if (c != '0') {
            found = true;
            break;
        }
        ++index;
    }
    const int firstSignificant = wholeLen - index;  // the value is about 10^(this - 1)
    if (found && firstSignificant + exponent > 0)
        return Parsed::Overflow;
    *out = 0.0;
    return Parsed::Ok;
}

// Reads "sign digits [. digits] [E|D [sign] digits]" from position i; blanks are expected to be
// gone already. With commas allowed, "," may follow a digit of the whole part. *end is where
// reading stopped; NotNumber when there was no digit.
Parsed readDecimal(const QString& s, int i, bool commas, double* out, int* end) {
    QByteArray ascii;
    if (i < s.size() && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-'))) {
        if (s.at(i) == QLatin1Char('-'))
            ascii += '-';
        ++i;
    }
    ascii += '0';
    int digits = 0;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (isDigit(c)) {
            ascii += char(c.unicode());
            ++digits;
        } else if (commas && c == QLatin1Char(',') && digits > 0) {
            continue;
        } else {
            break;
        }
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        ascii += '.';
        for (++i; i < s.size() && isDigit(s.at(i)); ++i) {
            ascii += char(s.at(i).unicode());
            ++digits;
        }
    }
    if (digits == 0) {
        *end = i;
        return Parsed::NotNumber;
    }
    if (i < s.size()) {
        const QChar e = s.at(i).toUpper();
        if (e == QLatin1Char('E') || e == QLatin1Char('D')) {
            int j = i + 1;
            QByteArray exponent = "e";
            if (j < s.size() && (s.at(j) == QLatin1Char('+') || s.at(j) == QLatin1Char('-'))) {
                if (s.at(j) == QLatin1Char('-'))
                    exponent += '-';
                ++j;
            }
            const int firstExponentDigit = j;
            int power = 0;  // held below 100000: beyond that the result is infinite or 0 anyway
            for (; j < s.size() && isDigit(s.at(j)); ++j)
                power = std::min(power * 10 + (s.at(j).unicode() - '0'), 99999);
            if (j > firstExponentDigit) {
                ascii += exponent + QByteArray::number(power);
                i = j;
            }
        }
    }
    *end = i;
    return asciiToDouble(ascii, out);
}

// The form most number texts take, a sign and at most 15 digits with or without a decimal point
// and nothing else: the digits as a whole number over the power of ten of the decimals. Both are
// exact doubles and one division rounds once, to the double nearest the decimal value, which is
// what readDecimal's conversion gives ("-0" too reads as 0). False for any other text.
bool readPlainDecimal(QStringView s, double* out) {
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    qsizetype i = 0;
    const qsizetype n = s.size();
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    quint64 digits = 0;
    int count = 0;
    int decimals = -1;  // none until the point
    for (; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c >= u'0' && c <= u'9') {
            if (++count > 15)
                return false;
            digits = digits * 10 + (c - u'0');
            if (decimals >= 0)
                ++decimals;
        } else if (c == u'.' && decimals < 0) {
            decimals = 0;
        } else {
            return false;
        }
    }
    if (count == 0)
        return false;
    const double value = double(digits) / kPowers[decimals > 0 ? decimals : 0];
    *out = negative && digits != 0 ? -value : value;
    return true;
}

// A text that converts as a whole: blanks around it, "&H"/"&O" forms, thousands commas.
Parsed parseWhole(const QString& text, double* out) {
    int first = 0;
    int last = int(text.size());
    while (first < last && isEdgeBlank(text.at(first)))
        ++first;
    while (last > first && isEdgeBlank(text.at(last - 1)))
        --last;
    if (first == last)
        return Parsed::NotNumber;
    const QString s = text.mid(first, last - first);
    int end = 0;
    const Parsed p = s.at(0) == QLatin1Char('&') ? readRadix(s, 0, out, &end) : readDecimal(s, 0, true, out, &end);
    if (p == Parsed::NotNumber || end != s.size())
        return Parsed::NotNumber;
    return p;
}

double roundHalfEven(double v) {
    return std::nearbyint(v);
}  // the default mode rounds to even

qint64 checkedRound(const QVariant& v, qint64 low, qint64 high) {
    if (isCurrency(v)) {
        const qint64 scaled = v.value<Currency>().scaled();
        qint64 whole = scaled / 10000;
        const qint64 rest = scaled % 10000;
        const qint64 absRest = rest < 0 ? -rest : rest;
        if (absRest > 5000 || (absRest == 5000 && whole % 2 != 0))
            whole += scaled < 0 ? -1 : 1;
        if (whole < low || whole > high)
            raiseVbError(vberr::Overflow);
        return whole;
    }
    const double r = roundHalfEven(CDbl(v));
    if (!std::isfinite(r) || r < double(low) || r > double(high))
        raiseVbError(vberr::Overflow);
    return qint64(r);
}

QString doubleText(double value, int significant) {
    const DecimalNumber n = DecimalNumber::fromDouble(value, significant);
    if (n.isZero())
        return QStringLiteral("0");
    const int power = n.exponent - 1;
    if (power >= -4 && power < significant)
        return n.toPlainString();
    QString s = n.negative ? QStringLiteral("-") : QString();
    s += QLatin1Char(n.digits.at(0));
    if (n.digits.size() > 1)
        s += QLatin1Char('.') + QString::fromLatin1(n.digits.mid(1));
    s += power < 0 ? QStringLiteral("E-") : QStringLiteral("E+");
    s += QStringLiteral("%1").arg(std::abs(power), 2, 10, QLatin1Char('0'));
    return s;
}

const QDate& dateZero() {
    static const QDate zero(1899, 12, 30);
    return zero;
}

}  // namespace

bool isIntegerTypeId(int typeId) {
    switch (typeId) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong: return true;
    default: return false;
    }
}

void raiseVbError(long number) {
    throw VbError(number, descriptionOf(number));
}

QVariant Null() {
    return QVariant::fromValue(nullptr);
}

bool IsEmpty(const QVariant& v) {
    return !v.isValid();
}

bool IsNull(const QVariant& v) {
    return v.typeId() == QMetaType::Nullptr;
}

QVariant Nz(const QVariant& v, const QVariant& valueIfNull) {
    return IsNull(v) ? valueIfNull : v;
}

double Val(const QString& text) {
    double plain = 0;
    if (readPlainDecimal(text, &plain))
        return plain;
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (!isValBlank(c))
            s += c;
    }
    if (s.isEmpty())
        return 0.0;
    double v = 0;
    int end = 0;
    const Parsed p = s.at(0) == QLatin1Char('&') ? readRadix(s, 0, &v, &end) : readDecimal(s, 0, false, &v, &end);
    if (p == Parsed::Overflow)
        raiseVbError(vberr::Overflow);
    return p == Parsed::Ok ? v : 0.0;
}

double Val(QStringView text) {
    double plain = 0;
    if (readPlainDecimal(text, &plain))
        return plain;
    return Val(text.toString());
}

bool IsNumeric(const QVariant& v) {
    if (IsEmpty(v))
        return true;
    if (isCurrency(v))
        return true;
    const int type = v.typeId();
    if (type == QMetaType::Bool || type == QMetaType::Double || type == QMetaType::Float || isIntegerTypeId(type))
        return true;
    if (type == QMetaType::QString) {
        double d = 0;
        return parseWhole(v.toString(), &d) == Parsed::Ok;
    }
    return false;
}

double CDbl(const QVariant& v) {
    if (IsEmpty(v))
        return 0.0;
    if (IsNull(v))
        raiseVbError(vberr::InvalidUseOfNull);
    if (isCurrency(v))
        return v.value<Currency>().toDouble();
    const int type = v.typeId();
    if (type == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (type == QMetaType::Double || type == QMetaType::Float || isIntegerTypeId(type))
        return v.toDouble();
    if (type == QMetaType::QString) {
        double d = 0;
        switch (parseWhole(v.toString(), &d)) {
        case Parsed::Ok: return d;
        case Parsed::Overflow: raiseVbError(vberr::Overflow);
        case Parsed::NotNumber: break;
        }
        raiseVbError(vberr::TypeMismatch);
    }
    // Dates count days from 1899-12-30, the time of day being the fraction.
    if (type == QMetaType::QDate)
        return double(dateZero().daysTo(v.toDate()));
    if (type == QMetaType::QTime)
        return v.toTime().msecsSinceStartOfDay() / 86400000.0;
    if (type == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        return double(dateZero().daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
    }
    raiseVbError(vberr::TypeMismatch);
}

qint32 CLng(const QVariant& v) {
    return qint32(checkedRound(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint16 CInt(const QVariant& v) {
    return qint16(checkedRound(v, std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max()));
}

bool CBool(const QVariant& v) {
    if (IsEmpty(v))
        return false;
    if (IsNull(v))
        raiseVbError(vberr::InvalidUseOfNull);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
            return false;
    }
    if (isCurrency(v))
        return v.value<Currency>().scaled() != 0;
    return CDbl(v) != 0.0;
}

QString CStr(const QVariant& v) {
    if (IsEmpty(v))
        return {};
    if (IsNull(v))
        raiseVbError(vberr::InvalidUseOfNull);
    if (isCurrency(v))
        return DecimalNumber::fromScaled(v.value<Currency>().scaled(), 4).toPlainString();
    const int type = v.typeId();
    if (type == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (type == QMetaType::ULongLong)
        return QString::number(v.toULongLong());
    if (isIntegerTypeId(type))
        return QString::number(v.toLongLong());
    if (type == QMetaType::Double) {
        // A whole number below 10^15 prints as its digits alone (a negative zero as "0").
        const double number = *static_cast<const double*>(v.constData());
        if (printsAsWhole(number))
            return QString::number(qint64(number));
        return doubleText(number, 15);
    }
    if (type == QMetaType::Float)
        return doubleText(double(v.toFloat()), 7);
    if (type == QMetaType::QDate)
        return v.toDate().toString(QStringLiteral("yyyy/MM/dd"));
    if (type == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("H:mm:ss"));
    if (type == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("yyyy/MM/dd"));
        return dt.toString(QStringLiteral("yyyy/MM/dd H:mm:ss"));
    }
    return v.toString();
}

Currency Currency::fromDouble(double value) {
    if (!std::isfinite(value))
        raiseVbError(vberr::Overflow);
    // Decided on the shortest decimal that reads back as the double, the value people typed:
    // 0.00015 (binary 0.000149999…) is a half and gives 0.0002, 1234.9999999999998 (1.235 × 1000
    // in binary) gives 1235, and digits beyond fifteen still count (123456789012.9996).
    // Most values met are a figure of at most four decimals read back. When k / 10^4 reads back
    // as the double itself, it is that double's shortest decimal: below 10^9 a double's reading
    // interval is far narrower than 10^-4, so no other decimal of four places (nor any shorter
    // one) lies in it. Then nothing needs printing.
    if (std::fabs(value) < 1e9) {
        const double k = std::nearbyint(value * 10000.0);
        if (k / 10000.0 == value)
            return Currency(qint64(k));
    }
    qint64 scaled = 0;
    if (!DecimalNumber::fromDoubleShortest(value).roundedHalfEven(4).toScaled(4, &scaled))
        raiseVbError(vberr::Overflow);
    return Currency(scaled);
}

double Currency::toDouble() const {
    // Below 2^53 the count is exact as a double and one division rounds once. Above it the count
    // would round on its own before the division rounds again (the whole hundred 69057230055300
    // would come out as 69057230055299.99), so the exact decimal is read instead.
    constexpr qint64 exactLimit = qint64(1) << 53;
    if (m_scaled > -exactLimit && m_scaled < exactLimit)
        return double(m_scaled) / 10000.0;
    char text[32];
    char* end = std::to_chars(text, text + 24, m_scaled).ptr;
    std::memcpy(end, "e-4", 3);
    end += 3;
    double value = 0.0;
    std::from_chars(text, end, value);
    return value;
}

Currency CCur(const QVariant& v) {
    if (IsEmpty(v))
        return Currency();
    if (IsNull(v))
        raiseVbError(vberr::InvalidUseOfNull);
    if (isCurrency(v))
        return v.value<Currency>();
    const int type = v.typeId();
    DecimalNumber n;
    if (type == QMetaType::Bool)
        n = DecimalNumber::fromInteger(v.toBool() ? -1 : 0);
    else if (isIntegerTypeId(type) && type != QMetaType::ULongLong)
        n = DecimalNumber::fromInteger(v.toLongLong());
    else if (type == QMetaType::Float)
        n = DecimalNumber::fromDouble(double(v.toFloat()), 7).roundedHalfEven(4);
    else
        return Currency::fromDouble(CDbl(v));
    qint64 scaled = 0;
    if (!n.toScaled(4, &scaled))
        raiseVbError(vberr::Overflow);
    return Currency::fromScaled(scaled);
}

namespace {

bool isNumberValue(const QVariant& v) {
    const int type = v.typeId();
    return isCurrency(v) || type == QMetaType::Bool || type == QMetaType::Double || type == QMetaType::Float ||
           isIntegerTypeId(type);
}

qint64 checkedScaled(__int128 scaled) {
    if (scaled > std::numeric_limits<qint64>::max() || scaled < std::numeric_limits<qint64>::min())
        raiseVbError(vberr::Overflow);
    return static_cast<qint64>(scaled);
}

}  // namespace

bool VarEqual(const QVariant& a, const QVariant& b) {
    if (IsNull(a) || IsNull(b))
        return false;
    if (IsEmpty(a) && IsEmpty(b))
        return true;
    if (IsEmpty(a) || IsEmpty(b)) {
        const QVariant& other = IsEmpty(a) ? b : a;
        if (isNumberValue(other))
            return CDbl(other) == 0.0;
        if (other.typeId() == QMetaType::QString)
            return other.toString().isEmpty();
        return false;
    }
    const bool na = isNumberValue(a), nb = isNumberValue(b);
    if (na && nb) {
        if (isCurrency(a) && isCurrency(b))
            return a.value<Currency>() == b.value<Currency>();
        return CDbl(a) == CDbl(b);
    }
    if (na || nb)
        return false;
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString)
        return a.toString() == b.toString();
    return a == b;
}

Currency operator+(Currency a, Currency b) {
    return Currency::fromScaled(checkedScaled(__int128(a.scaled()) + b.scaled()));
}

Currency operator-(Currency a, Currency b) {
    return Currency::fromScaled(checkedScaled(__int128(a.scaled()) - b.scaled()));
}

Currency operator*(Currency a, Currency b) {
    // The exact product has eight decimals; four go, the half to the even neighbour.
    const __int128 p = __int128(a.scaled()) * b.scaled();
    constexpr __int128 unit = 10000;
    __int128 q = p / unit;
    const __int128 r = p % unit;
    const __int128 twice = (r < 0 ? -r : r) * 2;
    if (twice > unit || (twice == unit && (q % 2) != 0))
        q += p < 0 ? -1 : 1;
    return Currency::fromScaled(checkedScaled(q));
}

}  // namespace pel
