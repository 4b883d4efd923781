#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <cmath>

namespace pel {

// The value conversions every screen, record and report relies on, with the rules of the
// language the program's data was first written with. Written once: never re-implement them.
//
// Values are QVariant: Empty is QVariant() (no value), Null is QVariant::fromValue(nullptr).

// Throws VbError with the number and the description the runtime shows for it
// (5, 6, 9, 13 and 94 have their own texts; other numbers get a generic one).
[[noreturn]] void raiseVbError(long number);

QVariant Null();
bool IsEmpty(const QVariant& v);
bool IsNull(const QVariant& v);
// Null gives valueIfNull (Empty by default); anything else is returned unchanged.
QVariant Nz(const QVariant& v, const QVariant& valueIfNull = QVariant());

// True for the QMetaType ids of whole-number types (int, qint64, short, char …).
bool isIntegerTypeId(int typeId);

// The leading number of a text: blanks, tabs and line feeds are skipped anywhere; "&H" and "&O"
// prefixes read hexadecimal and octal; a text that does not begin with a number gives 0.
// "1,234" gives 1 (the comma stops the number).
double Val(const QString& text);
// The same of a part of a text, read without copying it where it is a plain number.
double Val(QStringView text);

// True when the value is a number, or a text that reads wholly as one ("1,234", " 12 ", "1e3",
// "&H1F", "-5"); False for Empty text, Null and other texts. Empty counts as numeric.
bool IsNumeric(const QVariant& v);

// Conversions that fail as the language does: a text that is not a number raises error 13
// (type mismatch), Null raises 94 (invalid use of Null), a value outside the type raises 6
// (overflow). Empty converts to 0. Booleans are -1 (True) and 0.
double CDbl(const QVariant& v);
// Halves go to the even neighbour: CLng(2.5) = 2, CLng(3.5) = 4, CLng(-2.5) = -2.
qint32 CLng(const QVariant& v);
qint16 CInt(const QVariant& v);
bool CBool(const QVariant& v);
// Numbers print in at most 15 significant digits, without a trailing ".0" ("0.1", "1E+16",
// "-1.5"); True/False print "True"/"False"; Empty prints ""; Null raises 94.
QString CStr(const QVariant& v);
// A whole number below 10^15: all its digits are among the 15 that CStr prints, so it prints as
// its integer and reads back as itself.
inline bool printsAsWhole(double d) {
    return std::fabs(d) < 1e15 && d == std::trunc(d);
}

// The language's "a = b" on two values, True only where it is True: Empty equals 0 and the empty
// text; numbers (Booleans, fixed point) compare by value, texts exactly (letter case counts); a
// number never equals a text. A comparison with Null has no answer and gives False.
bool VarEqual(const QVariant& a, const QVariant& b);

// A fixed-point amount with four decimals, as the database's Currency fields hold it.
class Currency {
public:
    constexpr Currency() = default;
    // From a double, rounding its decimal value to the nearest 1/10,000 with halves to even;
    // raises 6 out of range. Every conversion of a floating value to fixed point goes through here.
    static Currency fromDouble(double value);
    static constexpr Currency fromScaled(qint64 scaled) { return Currency(scaled); }
    constexpr qint64 scaled() const { return m_scaled; }
    // The nearest double to the exact decimal value (ties to even), at any size.
    double toDouble() const;
    auto operator<=>(const Currency&) const = default;

private:
    constexpr explicit Currency(qint64 scaled) : m_scaled(scaled) {}
    qint64 m_scaled = 0;
};
Currency CCur(const QVariant& v);
// Fixed-point arithmetic: sums and differences are exact; a product is rounded to four decimals,
// halves to even. Each raises 6 when the result leaves the fixed-point range.
Currency operator+(Currency a, Currency b);
Currency operator-(Currency a, Currency b);
Currency operator*(Currency a, Currency b);

}  // namespace pel

Q_DECLARE_METATYPE(pel::Currency)
