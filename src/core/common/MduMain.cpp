/*
 * Collects free functions that turn loosely typed values into numbers and printed texts, round
 * amounts, convert date texts, read and write INI entries, handle files and open file dialogs.
 * NzVal is the way in for numbers: the report formatting passes its input through it before a
 * format pattern is applied. Failures follow two styles: the byte count and the rounding raise an
 * overflow error, while the file, INI and dialog routines answer false, 0 or an empty text. The
 * one piece of state kept between calls is the replaceable source of today's date, which is set by
 * one function and read by another. Path routines build on each other, so the trailing-separator
 * and ignore-case rules are each decided in one place.
 */
#include "core/common/MduMain.h"

#include "core/common/AppContext.h"
#include "core/common/KnownErrors.h"
#include "core/platform/vb/DecimalNumber.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/VbError.h"
#include "core/platform/profile/PrivateProfile.h"
#include "core/platform/profile/UserSettings.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/text/Cp932.h"
#include "core/platform/text/StrConv.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

namespace pel {

// ---- Numbers from anything ----------------------------------------------------------------------

double NzVal(const QVariant& value) {
    // A whole number below 10^15 prints as its digits alone and reads back as itself (a negative
    // zero prints as "0"): the text need not be made.
    if (value.typeId() == QMetaType::Int)
        return double(*static_cast<const int*>(value.constData()));
    if (value.typeId() == QMetaType::Double) {
        const double number = *static_cast<const double*>(value.constData());
        if (printsAsWhole(number))
            return number == 0 ? 0.0 : number;
    }
    // Null, Empty and "" count as 0 and are answered here, before any text is made of the value.
    if (IsNull(value) || IsEmpty(value))
        return 0.0;
    if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
        return 0.0;
    // Everything else goes through its text. Commas are taken out first because a number text may
    // carry thousands separators: "1,234" is read as "1234" and not cut at the comma.
    QString text = CStr(value);
    text.remove(QLatin1Char(','));
    return Val(text);
}

// Only Null is replaced by an empty text. Any other value, Empty included, is handed back
// unchanged with its type.
QVariant NzStr(const QVariant& value) {
    return IsNull(value) ? QVariant(QString()) : value;
}

// ---- Bounds of arrays that may never have been sized --------------------------------------------

namespace {

// No value means that the variant holds no list at all, which the two callers must tell apart from
// a list of size 0.
std::optional<qsizetype> listSize(const QVariant& array) {
    switch (array.typeId()) {
    case QMetaType::QVariantList: return array.toList().size();
    case QMetaType::QStringList: return array.toStringList().size();
    default: return std::nullopt;
    }
}

}  // namespace

// A variant that holds no list gives 0, but an empty list gives -1. SafeUBoundEx differs only in
// the first case.
qint32 SafeUBound(const QVariant& array) {
    const std::optional<qsizetype> size = listSize(array);
    return size ? qint32(*size) - 1 : 0;
}

// Gives -1 both for no list and for an empty one, so a loop from 0 to the result does not run in
// either case.
qint32 SafeUBoundEx(const QVariant& array) {
    const std::optional<qsizetype> size = listSize(array);
    return size ? qint32(*size) - 1 : -1;
}

// ---- Report number texts ------------------------------------------------------------------------

namespace {

// A pattern whose decimals are all optional can leave a bare point at the end, as in "5."; at most
// one is taken off.
void chopPoint(QString& text) {
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
}

}  // namespace

// Parts 1 and 2 print the whole part and the decimals separately. For any other part the marks
// inside the format choose the style, tested in the order "+", "△", "/" and "#.0"; the first two
// return at once, so a format with "+" never reaches the later rules.
QString FormatNumberEx(const QVariant& value, const QString& format, int part) {
    const double n = NzVal(value);

    if (part == 1) {
        // The decimals are cut off before formatting, so the format cannot round them up.
        const QString whole = DecimalNumber::fromDouble(n).truncated(0).toPlainString();
        return Format(NzVal(whole), format);
    }
    // The last two characters of the two-decimal text are the decimals: 12.5 becomes "12.50" and
    // gives "50", and 3 gives "00".
    if (part == 2)
        return Format(n, QStringLiteral("0.00")).right(2);

    // With "+" in the format zero prints as nothing and a positive value keeps the sign from the
    // pattern. For a negative value the "+" is removed first, so that only the minus remains to be
    // turned into the mark: -1234 with "+#,##0" gives "▲1,234".
    if (format.contains(QLatin1Char('+'))) {
        if (n == 0.0)
            return {};
        if (n > 0.0)
            return Format(n, format);
        QString text = Format(n, QString(format).remove(QLatin1Char('+')));
        return text.replace(QLatin1Char('-'), QStringLiteral("▲"));
    }

    // Here the mark is only a switch and is taken out before formatting, so positive values print
    // without it. Unlike the "+" style, zero is still printed as the pattern says.
    if (format.contains(QStringLiteral("△"))) {
        QString text = Format(n, QString(format).remove(QStringLiteral("△")));
        if (n < 0.0)
            text.replace(QLatin1Char('-'), QStringLiteral("△"));
        chopPoint(text);
        return text;
    }

    QString pattern = format;
    // With "/" in the format, zero and every value that arrives as a text, even a numeric one,
    // print as a slash. For other values the first "/" stands where a "0" belongs: "#,##/" is used
    // as "#,##0".
    if (pattern.contains(QLatin1Char('/'))) {
        if (value.typeId() == QMetaType::QString || n == 0.0)
            return QStringLiteral("／  ");
        pattern.replace(pattern.indexOf(QLatin1Char('/')), 1, QLatin1Char('0'));
    }
    // This test must come before the replacement below, which removes the "#.0" it looks for.
    if (pattern.contains(QStringLiteral("#.0")) && n == 0.0)
        return {};
    // The forced zero before the point makes 0.5 print as "0.5" and not ".5".
    pattern.replace(QStringLiteral("#.0"), QStringLiteral("0.0"));
    QString text = Format(n, pattern);
    chopPoint(text);
    // Patterns such as "#.##" can still give a text without a whole part. One that amounts to zero
    // (".00") becomes empty, any other gets its zero: ".25" becomes "0.25".
    if (text.startsWith(QLatin1Char('.'))) {
        if (NzVal(text) == 0.0)
            return {};
        text.prepend(QLatin1Char('0'));
    }
    return text;
}

// ---- Texts and byte widths ----------------------------------------------------------------------

qint16 AnsiByteLen(const QString& text) {
    // Counting stops at the first NUL, so whatever follows it in the text adds nothing to the
    // width.
    const qsizetype nul = text.indexOf(QChar(0));
    const int bytes = cp932::byteLength(nul < 0 ? text : text.left(nul));
    // The result is 16 bits wide; a longer text raises an overflow instead of wrapping to a
    // negative length.
    if (bytes > 32767)
        raiseVbError(vberr::Overflow);
    return qint16(bytes);
}

// Compares the texts only, ignoring case. Links, relative parts and "/" against "\" are not evened
// out, so two spellings of one file can count as different.
bool IsSamePath(const QString& path1, const QString& path2) {
    return path1.toUpper() == path2.toUpper();
}

// ---- Message and error boxes --------------------------------------------------------------------

ErrorReport errorReport(const std::exception& e) {
    // The specific types are tested before the general answer: a VbError keeps its own number and
    // description, running out of memory becomes 7, and any other exception becomes 51 with its
    // what() text in the message.
    if (const auto* vb = dynamic_cast<const VbError*>(&e))
        return {vb->number(), vb->description()};
    if (dynamic_cast<const std::bad_alloc*>(&e))
        return {7, QStringLiteral("メモリが不足しています。")};
    return {51, QStringLiteral("内部エラーです。(%1)").arg(QString::fromLocal8Bit(e.what()))};
}

void ShowUnknownError(long lnNumber, const QString& szDescription, const QString& szContact) {
    // Number 0 stands for "no error", so the routine may be called without testing the number
    // first.
    if (lnNumber == 0)
        return;
    const QStringList lines = {QStringLiteral("原因不明のｴﾗｰが発生しました。"),
                               QStringLiteral("続行しても同じｴﾗｰが出るようでしたら"),
                               QStringLiteral("このﾒｯｾｰｼﾞの内容を"),
                               szContact + QStringLiteral("迄ご連絡ください。"),
                               QString(),
                               QStringLiteral("ｴﾗｰ番号：") + QString::number(lnNumber),
                               QStringLiteral("ｴﾗｰ原因：") + szDescription};
    MsgBox(lines.join(QStringLiteral("\r\n")), vbOKOnly | vbExclamation, QStringLiteral("原因不明ｴﾗｰ"));
}

void ShowUnknownError(const std::exception& e, const QString& szContact) {
    // An error with a known cause gets its own text instead of the "unknown error" box, and even
    // that box is left out when hold takes the error over. In both cases the report with number
    // and contact is skipped.
    if (isKnownCause(e)) {
        if (!KnownCauseHeld::hold(e))
            MsgBox(knownCauseText(e), vbOKOnly | vbExclamation);
        return;
    }
    const ErrorReport r = errorReport(e);
    ShowUnknownError(r.number, r.description, szContact);
}

// Unlike ShowUnknownError this has no exemption: number 0 is shown too, and the overload below
// does not look for known causes.
void ShowFatalError(long lnNumber, const QString& szDescription, const QString& szContact) {
    const QStringList lines = {QStringLiteral("このﾒｯｾｰｼﾞの内容を"), szContact + QStringLiteral("迄ご連絡ください。"),
                               QString(), QStringLiteral("ｴﾗｰ番号：") + QString::number(lnNumber),
                               QStringLiteral("ｴﾗｰ原因：") + szDescription};
    MsgBox(lines.join(QStringLiteral("\r\n")), vbOKOnly | vbExclamation, QStringLiteral("致命的ｴﾗｰ"));
}

void ShowFatalError(const std::exception& e, const QString& szContact) {
    const ErrorReport r = errorReport(e);
    ShowFatalError(r.number, r.description, szContact);
}

// ---- INI files and per-user settings ------------------------------------------------------------

namespace {
// The room the program has always given a section or the list of section names.
constexpr int kSectionBufferBytes = 32765;

// Lines that fit the buffer, each followed by a NUL and one more NUL at the end; a line that
// would not fit ends the list.
QStringList fitBuffer(const QStringList& lines) {
    QStringList out;
    // Starts at 1 for the NUL that closes the whole list. A line "a=1" costs 3 bytes plus its own
    // NUL, so 8191 such lines use 1 + 8191 * 4 = 32765 bytes and just fit.
    int used = 1;
    for (const QString& line : lines) {
        const int bytes = cp932::byteLength(line) + 1;
        // Stops rather than skips: a shorter line further on is not taken either, so the result is
        // an unbroken run from the start of the list.
        if (used + bytes > kSectionBufferBytes)
            break;
        used += bytes;
        out << line;
    }
    return out;
}
}  // namespace

// The cut to 254 is counted in code page 932 bytes, not characters, so a value in two-byte
// characters is cut after 127 of them.
QString ReadIni(const QString& szSection, const QString& szKey, const QString& szFile) {
    return cp932::leftBytes(profile::readString(szFile, szSection, szKey), 254);
}

qint32 WriteIni(const QString& szSection, const QString& szKey, const QString& szFile, const QString& szValue) {
    return profile::writeString(szFile, szSection, szKey, szValue) ? 1 : 0;
}

// Goes through the whole-string calls of the profile module, as WriteIniPath does, and not those
// of ReadIni and WriteIni. Keep the pairs together when changing a caller. The 254-byte cut
// applies here as well.
QString ReadIniPath(const QString& szSection, const QString& szKey, const QString& szFile) {
    return cp932::leftBytes(profile::readWholeString(szFile, szSection, szKey), 254);
}

qint32 WriteIniPath(const QString& szSection, const QString& szKey, const QString& szFile, const QString& szPath) {
    return profile::writeWholeString(szFile, szSection, szKey, szPath) ? 1 : 0;
}

// The lines are separated by NUL with none after the last one. WriteIniSection accepts NUL as a
// separator, so the text can be handed back to it.
QString ReadIniSection(const QString& szSection, const QString& szFile) {
    return fitBuffer(profile::readSection(szFile, szSection)).join(QChar(u'\0'));
}

// Each section is cut to the buffer size on its own, so a long one takes no room from the others.
QStringList ReadIniSections(const QStringList& szSections, const QString& szFile) {
    QStringList out;
    for (const QStringList& lines : profile::readSections(szFile, szSections))
        out << fitBuffer(lines).join(QChar(u'\0'));
    return out;
}

qint32 WriteIniSection(const QString& szSection, const QString& szFile, const QString& szData) {
    // CR LF, NUL and a lone CR are all brought to LF before the split, and empty pieces are
    // dropped: "a=1\r\nb=2" and "a=1", NUL, "b=2", NUL both give two lines.
    QString data = szData;
    data.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(u'\0'), QLatin1Char('\n'));
    data.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return profile::writeSection(szFile, szSection, data.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) ? 1 : 0;
}

// Answers the highest index of vNames and not the count: three sections give 2, none gives -1. The
// previous contents of vNames are replaced.
qint32 ReadIniSectionNames(QStringList& vNames, const QString& szFile) {
    vNames = fitBuffer(profile::sectionNames(szFile));
    return qint32(vNames.size()) - 1;
}

QString GetAppSetting(const QString& szSection, const QString& szKey, const QString& szDefault) {
    return getUserSetting(szSection, szKey, szDefault);
}

void SaveAppSetting(const QString& szSection, const QString& szKey, const QString& szValue) {
    saveUserSetting(szSection, szKey, szValue);
}

// ---- Rounding -----------------------------------------------------------------------------------

namespace {

// 10^n as a double; exact up to 10^22. Raises 6 where the power leaves the double range.
double powerOfTen(int n) {
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The table serves the powers a double holds exactly, so they do not depend on the precision
    // of std::pow. Negative n takes the other path and gives fractions such as 0.01.
    if (n >= 0 && n <= 22)
        return kExact[n];
    const double p = std::pow(10.0, double(n));
    if (!std::isfinite(p))
        raiseVbError(vberr::Overflow);
    return p;
}

// x stored in a single-precision variable and read back. volatile keeps the compiler from
// carrying the wider value past the store at any optimisation level. A value that does not fit
// a single overflows, as storing it always did.
double narrowToSingle(double x) {
    // Values from here on round to infinity in single precision.
    static const double kSingleLimit = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
    // Written as "not less than" so that a NaN, for which every comparison is false, raises as
    // well.
    if (!(std::fabs(x) < kSingleLimit))
        raiseVbError(vberr::Overflow);
    volatile float narrowed = static_cast<float>(x);
    return narrowed;
}

// The number of digits of the whole number x >= 0 written out ("0" has one).
int wholeDigits(double x) {
    int d = 1;
    // Comparing with powers of ten keeps the borders exact, which a logarithm might not: 999 gives
    // 3 and 1000 gives 4. From 1e308 on, the next power leaves the double range and raises.
    while (d < 400 && x >= powerOfTen(d))
        ++d;
    return d;
}

// The whole part of a fixed-point value, toward zero.
qint64 wholeOf(Currency c) {
    // The scaled value counts ten-thousandths, so the integer division drops the four decimals:
    // 12.9999 is held as 129999 and gives 12.
    return c.scaled() / 10000;
}

double withSign(double magnitude, bool negative) {
    if (magnitude == 0.0)
        return 0.0;  // never -0
    return negative ? -magnitude : magnitude;
}

// Modes 1 and 2: half up or truncation through the fixed-point value.
double roundFixed(double a, qint16 mode, qint16 p) {
    if (p >= 1) {
        // Only the whole part takes part; beyond 10^18 the fixed-point range leaves nothing.
        const qint64 n = wholeOf(Currency::fromDouble(a));
        // This also protects the loop below: 10^18 still fits 64 bits, 10^19 does not.
        if (p > 18)
            return 0.0;
        qint64 unit = 1;
        for (int i = 0; i < p; ++i)
            unit *= 10;
        // To hundreds (p = 2) 1250 gives (1250 + 50) / 100 = 13, thus 1300, in mode 1, and 12,
        // thus 1200, in mode 2.
        const qint64 whole = mode == 1 ? (n + unit / 2) / unit : n / unit;
        return double(whole) * powerOfTen(p);
    }
    // Zero or a negative p names the decimals to keep: p = -2 keeps two. Mode 2 then needs no
    // extra digit: 1.239 becomes 123.9, 123 and 1.23.
    const int k = -p;
    if (mode == 1) {
        // One more digit than kept decides the half: 1.2345 -> 12345 -> 1235 -> 1.235.
        const qint64 w = wholeOf(Currency::fromDouble(a * powerOfTen(k + 1)));
        return double((w + 5) / 10) / powerOfTen(k);
    }
    return double(wholeOf(Currency::fromDouble(a * powerOfTen(k)))) / powerOfTen(k);
}

}  // namespace

// Works on the magnitude and puts the sign back at the end, so both signs round alike: 2.5 gives 3
// and -2.5 gives -3 in mode 1 with p = 0. In modes 1, 2 and 6 p is the power of ten to round to,
// negative for decimals. In mode 7 it is the number of leading digits to keep, and modes 3 to 5
// ignore it.
double RoundValue(double v, qint16 mode, qint16 p) {
    if (v == 0.0)
        return 0.0;
    const bool negative = v < 0;
    const double a = std::fabs(v);
    double r = 0.0;
    switch (mode) {
    case 1:
    case 2:
        // The value is never examined beyond 15 decimals.
        if (p <= -15)
            return v;
        r = roundFixed(a, mode, p);
        break;
    case 3:
        if (a < 1000) {
            r = std::trunc(narrowToSingle(a + 0.5));
        } else {
            // Keeps three leading digits, rounded half up. 12350 has five digits, so q is 100;
            // 123.5 + 0.5 gives 124 and the result is 12400, while 12345 gives 123.95 and 12300.
            const double q = powerOfTen(wholeDigits(std::trunc(a)) - 3);
            r = std::trunc(narrowToSingle(a / q + 0.5)) * q;
        }
        break;
    case 4:
        if (a < 1000) {
            r = std::trunc(a);
        } else {
            const double q = powerOfTen(wholeDigits(std::trunc(a)) - 3);
            // Three leading digits again, without the half: 12399 gives 12300. The narrowing comes
            // before the cut and can matter: 99999999 / 100000 is 999.99999, whose nearest single
            // is 1000. Dropping it would change such results.
            r = std::trunc(narrowToSingle(a / q)) * q;
        }
        break;
    case 5:
        if (a < 100) {
            r = std::trunc(a + 0.5);
        } else {
            // As mode 3 with two leading digits: 1250 gives q = 100, then 12.5 + 0.5 = 13 and
            // 1300.
            const double q = powerOfTen(wholeDigits(std::trunc(a)) - 2);
            r = std::trunc(narrowToSingle(a / q + 0.5)) * q;
        }
        break;
    case 6:
        // Mode 6 rounds up by adding 0.9 before the cut, so a fraction clearly below 0.1 is still
        // dropped: 12.3 becomes 13.2 and 13, but 12.05 becomes 12.95 and 12.
        if (p == 0) {
            r = std::trunc(a + 0.9);
        } else if (p >= 1) {
            // The same rule in units of 10^p: with p = 2, 1230 gives 12.3 + 0.9 = 13.2 and so
            // 1300, and 1205 gives 1200.
            const double u = powerOfTen(p);
            r = std::trunc(narrowToSingle(a / u + 0.9)) * u;
        } else {
            const double u = powerOfTen(-p);
            // Kept apart from the addition so that no fused multiply-add changes the sum.
            const volatile double scaled = a * u;
            r = std::trunc(narrowToSingle(scaled + 0.9)) / u;
        }
        break;
    case 7:
        // A value with no more than p whole digits is only rounded to a whole number. Above that p
        // digits are kept: with p = 4, 123456 has q = 100, 1234.56 + 0.5 gives 1235 and the result
        // is 123500.
        if (a < powerOfTen(p)) {
            r = std::floor(a + 0.5);
        } else {
            const double q = powerOfTen(wholeDigits(std::floor(a)) - p);
            r = std::floor(narrowToSingle(a / q + 0.5)) * q;
        }
        break;
    // An unknown mode gives 0, not the value unrounded.
    default: return 0.0;
    }
    return withSign(r, negative);
}

// ---- Date texts ---------------------------------------------------------------------------------

double datePartValue(const QString& text) {
    // Date parts may hold anything, so a text that raises or gives an infinite number counts as 0
    // and the caller needs no handling of its own.
    try {
        const double v = Val(text);
        return std::isfinite(v) ? v : 0.0;
    } catch (const std::exception&) {
        return 0.0;
    }
}

namespace {

// The whole number of 1 to maxDigits ASCII digits; -1 for anything else.
int digitsValue(const QString& text, int maxDigits) {
    if (text.isEmpty() || text.size() > maxDigits)
        return -1;
    int value = 0;
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        // The int cannot overflow here, as the callers allow at most 4 digits.
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Null means the system date. setTodayFunction writes it and GetTodayYMD reads it on every call,
// so a change takes effect at once.
TodayFunction todayFunction = nullptr;

}  // namespace

QString FormatNengappi(const QString& szDate, bool bWide, bool bNoPad) {
    // Six characters are read as a two-digit year, month and day, eight as a four-digit year,
    // month and day; any other length gives "". The calendar is not checked, so month 13 would be
    // printed as it stands.
    const qsizetype yearLength = szDate.size() == 6 ? 2 : szDate.size() == 8 ? 4 : 0;
    if (yearLength == 0)
        return {};
    const QString pattern = bNoPad ? QStringLiteral("#0") : QStringLiteral("00");
    qint32 yearNumber = 0;
    try {
        // A part such as "1E99" is a finite number but too large for a Long, so the conversion has
        // its own catch and the year falls back to 0.
        yearNumber = CLng(datePartValue(szDate.left(yearLength)));
    } catch (const std::exception&) {
        yearNumber = 0;
    }
    // Year 1 is written "元" by this call: "010501" gives "元年05月01日", and "050401" with bNoPad
    // gives "5年4月1日".
    QString year = FormatEraYear(yearNumber, pattern);
    QString month = Format(datePartValue(szDate.mid(yearLength, 2)), pattern);
    QString day = Format(datePartValue(szDate.mid(yearLength + 2, 2)), pattern);
    if (bWide) {
        year = toWide(year);
        month = toWide(month);
        day = toWide(day);
    }
    return year + QStringLiteral("年") + month + QStringLiteral("月") + day + QStringLiteral("日");
}

QString FormatEraYear(qint32 lnYear, const QString& szFormat) {
    // Comes before the format is looked at, so the first year is "元" under every format.
    if (lnYear == 1)
        return QStringLiteral("元");
    if (szFormat.isEmpty())
        return QString::number(lnYear);
    return Format(lnYear, szFormat);
}

QString FormatSlashDate(const QString& szDate) {
    if (szDate.isEmpty())
        return {};
    // Characters are cut by position without any check. "202004" gives "2020/04"; the day is added
    // only when the length is exactly 8.
    QString text = szDate.mid(0, 4) + QLatin1Char('/') + szDate.mid(4, 2);
    if (szDate.size() == 8)
        text += QLatin1Char('/') + szDate.mid(6, 2);
    return text;
}

QString SlashDateToYMD(const QString& szDate) {
    // A text without "/" is taken to be in the wanted form already and comes back untouched, even
    // if it is no date. Only texts with a slash are checked, and those that fail give "".
    if (!szDate.contains(QLatin1Char('/')))
        return szDate;
    // Dates written out by spreadsheets may carry a time of day ("2020/4/1 0:00"): it is dropped.
    QString text = szDate.trimmed();
    // Only a proper time may follow the blank; with anything else behind it the whole text is
    // refused, not just the tail.
    if (const qsizetype blank = text.indexOf(QLatin1Char(' ')); blank >= 0) {
        static const QRegularExpression time(QStringLiteral("^\\d{1,2}:\\d{2}(:\\d{2})?$"));
        if (!time.match(text.mid(blank + 1).trimmed()).hasMatch())
            return {};
        text.truncate(blank);
    }
    const QStringList parts = text.split(QLatin1Char('/'));
    if (parts.size() != 3)
        return {};
    int year = -1;
    // Two-digit years turn at 30: "29" becomes 2029 and "30" becomes 1930. A year of any other
    // length, or with a character that is no digit, stays at -1 and is refused below.
    if (parts.at(0).size() == 4)
        year = digitsValue(parts.at(0), 4);
    else if (parts.at(0).size() == 2 && (year = digitsValue(parts.at(0), 2)) >= 0)
        year += year < 30 ? 2000 : 1900;
    const int month = digitsValue(parts.at(1), 2);
    const int day = digitsValue(parts.at(2), 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    // The digits alone do not make a date: QDate turns down days such as 2021/2/29.
    const QDate date(year, month, day);
    if (!date.isValid())
        return {};
    // The padding makes the result always eight characters long: "2020/4/1" gives "20200401".
    return QStringLiteral("%1%2%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

qint32 GetTodayYMD() {
    const QDate today = todayFunction ? todayFunction() : QDate::currentDate();
    // Packs the date into one number that sorts like the date: 1 April 2020 is 20200401.
    return today.year() * 10000 + today.month() * 100 + today.day();
}

// Passing null brings the system date back.
void setTodayFunction(TodayFunction today) {
    todayFunction = today;
}

// ---- Files and folders --------------------------------------------------------------------------

namespace {

bool isSeparator(QChar c) {
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

// Strips only plain spaces from the end; tabs and full-width blanks stay.
QString rightTrimmedBlanks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.left(end);
}

// The read-only attribute of Windows, as this file system shows it: no write permission for the owner.
bool isReadOnly(const QFileInfo& info) {
    return !(info.permissions() & QFileDevice::WriteOwner);
}

// A file-name pattern as the program has always used them: "*" any run of characters, "?" one
// character, letter case ignored.
bool matchesWildcard(QStringView name, QStringView pattern) {
    // starP remembers the latest "*" and starN how far into the name that star has swallowed.
    // Going back to the latest star is enough, since an earlier one never needs to take more.
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == QLatin1Char('?') || pattern[p].toCaseFolded() == name[n].toCaseFolded())) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            // On a mismatch the star takes one character more and matching resumes behind it. For
            // "aab" against "*ab" the second "a" fails against "b", the star then covers the first
            // "a", and "ab" matches.
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left in the pattern may stand for nothing, anything else makes
    // the match fail.
    while (p < pattern.size() && pattern[p] == QLatin1Char('*'))
        ++p;
    return p == pattern.size();
}

// A name without an extension matches a pattern ending in ".*" as if it ended with a bare ".",
// so that "*.*" takes every file.
bool matchesFilePattern(const QString& name, const QString& pattern) {
    if (matchesWildcard(name, pattern))
        return true;
    // "readme" against "read*.*" is tried again as "read*" and matches. A name with a dot in it
    // gets no second try.
    return pattern.endsWith(QLatin1String(".*")) && !name.contains(QLatin1Char('.')) &&
           matchesWildcard(name, QStringView(pattern).chopped(2));
}

// Folders and read-only files are passed over silently, and a failed removal is not reported.
void removeUnlessReadOnly(const QFileInfo& info) {
    if (!info.isDir() && !isReadOnly(info))
        QFile::remove(info.filePath());
}

qint32 clusterCount(qint64 bytes, qint64 clusterBytes) {
    // Large volumes are capped at the highest 32-bit count instead of wrapping: with 4096-byte
    // clusters that is reached at about 8 TiB.
    return qint32(std::min<qint64>(bytes / clusterBytes, std::numeric_limits<qint32>::max()));
}

}  // namespace

QString AddBackslash(const QString& szPath) {
    // An empty path stays empty; adding the separator would turn it into the root folder.
    if (szPath.isEmpty())
        return szPath;
    // Blanks at the end are ignored only while looking for the separator, and the path itself
    // keeps them. Either kind of slash counts as present, but the one added is "/".
    const QString trimmed = rightTrimmedBlanks(szPath);
    if (!trimmed.isEmpty() && isSeparator(trimmed.back()))
        return szPath;
    return szPath + QLatin1Char('/');
}

bool FileExists(const QString& szPath) {
    if (szPath.isEmpty())
        return false;
    const QFileInfo info(szPath);
    return info.exists() && !info.isDir();
}

bool FolderExists(const QString& szPath) {
    return !szPath.isEmpty() && QFileInfo(szPath).isDir();
}

// Makes a single level: it answers false when the parent is missing and also when the folder is
// there already.
bool MakeFolder(const QString& szPath) {
    return !szPath.isEmpty() && QDir().mkdir(szPath);
}

void KillFile(const QString& szPath) {
    if (szPath.isEmpty())
        return;
    // Wildcards are honoured in the last part of the path only; the part before the slash is used
    // as a folder name as it stands.
    const qsizetype slash = szPath.lastIndexOf(QLatin1Char('/'));
    const QString pattern = szPath.mid(slash + 1);
    if (!pattern.contains(QLatin1Char('*')) && !pattern.contains(QLatin1Char('?'))) {
        removeUnlessReadOnly(QFileInfo(szPath));
        return;
    }
    const QDir folder(slash < 0 ? QStringLiteral(".") : szPath.left(slash + 1));
    // The list is complete before the first file goes, so deleting does not disturb the loop.
    const QFileInfoList files = folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& file : files) {
        if (matchesFilePattern(file.fileName(), pattern))
            removeUnlessReadOnly(file);
    }
}

bool PlaceIsWritable(const QString& szFolder) {
    if (szFolder.isEmpty() || !QFileInfo(szFolder).isDir())
        return false;
    // Creating a file is the real test, since permission flags alone do not tell whether writing
    // works. The probe is removed when it goes out of scope.
    QTemporaryFile probe(AddBackslash(szFolder) + QStringLiteral("pel-XXXXXX.tmp"));
    return probe.open();
}

bool SafeFileCopy(const QString& szFrom, const QString& szTo) {
    if (szFrom.isEmpty() || szTo.isEmpty())
        return false;
    const QFileInfo target(szTo);
    // A target that does not exist yet passes; only an existing one is tested for write
    // permission.
    if (target.isDir() || (target.exists() && isReadOnly(target)))
        return false;
    QFile in(szFrom);
    if (QFileInfo(szFrom).isDir() || !in.open(QIODevice::ReadOnly))
        return false;
    // The copy is written beside the target and then put in its place, so a copy that fails half
    // way leaves the old target whole.
    QSaveFile out(szTo);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n == 0)
            break;
        // A read error or a short write abandons the temporary file, and the target keeps its old
        // contents.
        if (n < 0 || out.write(buffer, n) != n) {
            out.cancelWriting();
            return false;
        }
    }
    // Only here does the copy take the target's place, so success is known from this result and
    // not from the writes before it.
    return out.commit();
}

// A path without any separator gives "" and not the path itself: "a/b.txt" gives "b.txt", but
// "b.txt" alone gives nothing.
QString GetFileName(const QString& szPath) {
    const qsizetype sep = std::max(szPath.lastIndexOf(QLatin1Char('/')), szPath.lastIndexOf(QLatin1Char('\\')));
    return sep < 0 ? QString() : szPath.mid(sep + 1);
}

QString StripExtension(const QString& szPath) {
    const qsizetype dot = szPath.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? szPath : szPath.left(dot);
}

// No short form is made: an existing path comes back as it is, and a missing one gives "".
QString ShortPathName(const QString& szPath) {
    return !szPath.isEmpty() && QFileInfo::exists(szPath) ? szPath : QString();
}

qint32 GetDiskFreeInfo(const QString& szPath, qint32& lnSectorsPerCluster, qint32& lnBytesPerSector,
                       qint32& lnFreeClusters, qint32& lnTotalClusters) {
    // All four outputs are cleared first, so every early return of 0 leaves them at 0 and not at
    // the caller's old values.
    lnSectorsPerCluster = lnBytesPerSector = lnFreeClusters = lnTotalClusters = 0;
    if (szPath.isEmpty())
        return 0;
    // A target folder that is not made yet lies on the volume of its nearest existing parent.
    QString probe = QFileInfo(szPath).absoluteFilePath();
    while (!QFileInfo::exists(probe)) {
        // At the root the parent is the path itself; without this test the loop would never end.
        const QString parent = QFileInfo(probe).path();
        if (parent == probe)
            return 0;
        probe = parent;
    }
    const QStorageInfo volume(probe);
    if (!volume.isValid() || !volume.isReady())
        return 0;
    constexpr qint32 kSectorBytes = 512;
    // At least one sector, so that the cluster size used as divisor below cannot be 0. A block of
    // 4096 bytes gives 8 sectors, and 1 GiB free then counts as 262144 clusters.
    const qint32 sectors = std::max(1, volume.blockSize() / kSectorBytes);
    const qint64 clusterBytes = qint64(sectors) * kSectorBytes;
    lnSectorsPerCluster = sectors;
    lnBytesPerSector = kSectorBytes;
    lnFreeClusters = clusterCount(volume.bytesAvailable(), clusterBytes);
    lnTotalClusters = clusterCount(volume.bytesTotal(), clusterBytes);
    return 1;
}

// Goes by the first bytes of the file, never by its extension: 1 for a bitmap, 3 for a JPEG, 0 for
// anything else or a file that cannot be read.
qint16 GetImageType(const QString& szPath) {
    QFile file(szPath);
    if (szPath.isEmpty() || QFileInfo(szPath).isDir() || !file.open(QIODevice::ReadOnly))
        return 0;
    QByteArray head = file.read(4);
    head.resize(4, '\0');
    if (head.startsWith("BM"))
        return 1;
    // Any JPEG: the marker after FF D8 FF is E0 with a JFIF header, E1 with the Exif header of
    // cameras and phones, or another application marker.
    if (head.startsWith(QByteArray("\xFF\xD8\xFF", 3)))
        return 3;
    return 0;
}

QString findPathIgnoringCase(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // An absolute path starts from "/", a relative one from nothing, so the result stays relative
    // when the input was.
    QString found = path.startsWith(QLatin1Char('/')) ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        QString next = found + part;
        // The exact spelling wins; the folder is listed only when that is missing. Of several
        // names differing only in case, the first in the sorted list is taken.
        if (!QFileInfo::exists(next)) {
            const QDir folder(found.isEmpty() ? QStringLiteral(".") : found);
            const QStringList names =
                folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
            const auto match = std::find_if(names.cbegin(), names.cend(), [&](const QString& name) {
                return name.compare(part, Qt::CaseInsensitive) == 0;
            });
            // One part without a match ends the search, and the path comes back wholly unchanged,
            // not half corrected.
            if (match == names.cend())
                return path;
            next = found + *match;
        }
        found = next + QLatin1Char('/');
    }
    // Each step added a slash, so the last one goes unless the caller's path ended with one.
    if (!path.endsWith(QLatin1Char('/')))
        found.chop(1);
    return found;
}

QString findProgramFile(const QString& fileName) {
    const AppContext& context = AppContext::current();
    const QString own = findPathIgnoringCase(context.dataFolder() + fileName);
    // The data folder has precedence over the program folder. When both are the same folder, a
    // second search could find nothing new.
    if (QFileInfo::exists(own) || context.dataFolder() == context.programFolder())
        return own;
    const QString beside = findPathIgnoringCase(context.programFolder() + fileName);
    // If the file is in neither place the data folder's path is the answer, so the caller gets a
    // path that may not exist.
    return QFileInfo::exists(beside) ? beside : own;
}

// ---- File and folder dialogs --------------------------------------------------------------------

namespace {

// The NUL-separated pairs the callers pass, in the prompt service's "description|pattern" form.
QString dialogFilter(const QString& szFilter) {
    QStringList parts = szFilter.split(QChar(u'\0'));
    // The closing NULs of the list leave empty parts at the end, which would become stray "|"
    // signs. "Text", NUL, "*.txt", NUL, NUL gives "Text|*.txt".
    while (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts.join(QLatin1Char('|'));
}

QString withoutNul(QString text) {
    return text.remove(QChar(u'\0'));
}

// Writes the defaults into the caller's own strings, so they hold the title and folder used once
// the dialog has closed. A folder of blanks counts as none, but a title of blanks is kept.
void fillDialogDefaults(QString& szInitDir, QString& szTitle, const QString& defaultTitle) {
    if (szTitle.isEmpty())
        szTitle = defaultTitle;
    if (rightTrimmedBlanks(szInitDir).isEmpty())
        szInitDir = AppContext::current().programFolder();
}

}  // namespace

QString ShowOpenFileDlg(const QString& szFilter, QString& szInitDir, QString& szTitle) {
    try {
        fillDialogDefaults(szInitDir, szTitle, QStringLiteral("ファイルを開く"));
        FileDialogRequest request;
        request.title = szTitle;
        request.initialFolder = szInitDir;
        request.filter = dialogFilter(szFilter);
        const QStringList chosen = prompter().openFiles(request);
        // Only the first file is returned, even if several come back. Cancelling gives "", and so
        // does an exception, so the caller cannot tell the two apart.
        return chosen.isEmpty() ? QString() : withoutNul(chosen.first());
    } catch (const std::exception&) {
        return {};
    }
}

QString ShowSaveFileDlg(const QString& szFilter, QString& szInitDir, QString& szTitle, const QString& szFileName) {
    try {
        fillDialogDefaults(szInitDir, szTitle, QStringLiteral("ファイルを保存する"));
        FileDialogRequest request;
        request.title = szTitle;
        request.initialFolder = szInitDir;
        // The proposed name may come from a fixed-size buffer padded with NULs, so they are
        // removed on the way in as well as from the answer.
        request.fileName = withoutNul(szFileName);
        request.filter = dialogFilter(szFilter);
        return withoutNul(prompter().saveFile(request));
    } catch (const std::exception&) {
        return {};
    }
}

QString BrowseFolder(const QString& szInitDir, const QString& szTitle) {
    try {
        // Only the title gets a default. The starting folder is passed on as given, even when
        // empty, and neither argument is changed for the caller.
        const QString title = szTitle.isEmpty() ? QStringLiteral("ﾌｫﾙﾀﾞを選択してください") : szTitle;
        return withoutNul(prompter().chooseFolder(title, szInitDir));
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace pel
