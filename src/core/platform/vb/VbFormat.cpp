/*
 * Turns a value into text by a pattern of digit placeholders, literal text and sections chosen by
 * the number's sign. Format makes a DecimalNumber of the value, takes the pattern's layout from a
 * per-thread cache, picks a section and hands the magnitude to formatSection. A layout comes from
 * splitting the pattern into sections, cutting these into tokens and settling what each comma,
 * point and percent sign means. It holds nothing of the number, so later calls can share it.
 */
#include "core/platform/vb/VbFormat.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "core/platform/vb/DecimalNumber.h"
#include "core/platform/vb/VbValue.h"

namespace pel {

namespace {

// Zero prints a digit even where the number has none; Optional does so only in the whole part to
// the right of a Zero. Comma does not outlast layoutOf, which either counts it or turns it into a
// Literal.
enum class Kind { Zero, Optional, Point, Comma, Literal };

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
        // The backslash stays in the section because tokenize reads the escape again. Taking the
        // next character along keeps an escaped ";" from splitting and an escaped quote from
        // opening quoted text.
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
    // Added even when empty, so there is at least one section and sections.at(0) in Format is
    // valid.
    sections << current;
    return sections;
}

// Adds to *percents without resetting it, so the caller must start it at 0.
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
            // Without a closing quote the text runs to the end of the section. Otherwise i stops
            // on that quote and the loop steps past it.
            const int stop = end < 0 ? int(section.size()) : end;
            tokens.push_back({Kind::Literal, section.mid(i + 1, stop - i - 1)});
            i = stop;
            break;
        }
        case '0': tokens.push_back({Kind::Zero, {}}); break;
        case '#': tokens.push_back({Kind::Optional, {}}); break;
        case '.':
            // Only the first point divides whole part and fraction; later ones print as text.
            tokens.push_back({seenPoint ? Kind::Literal : Kind::Point, QString(c)});
            seenPoint = true;
            break;
        case ',': tokens.push_back({Kind::Comma, QString(c)}); break;
        case '%':
            // A percent sign both scales the number and is printed.
            ++*percents;
            tokens.push_back({Kind::Literal, QString(c)});
            break;
        default: tokens.push_back({Kind::Literal, QString(c)}); break;
        }
    }
    return tokens;
}

// What a section asks for, whatever the number: its tokens before and after the point and what
// its commas and percent signs do.
struct SectionLayout {
    std::vector<Token> wholeTokens;
    std::vector<Token> fraction;
    bool hasPoint = false;
    bool grouping = false;
    int thousands = 0;
    int percents = 0;
    int wholePlaceholders = 0;
    int requiredWhole = 0;
    int fractionPlaceholders = 0;
};

SectionLayout layoutOf(const QString& section) {
    SectionLayout l;
    std::vector<Token> tokens = tokenize(section, &l.percents);

    std::vector<Token> whole;
    for (const Token& t : tokens) {
        if (t.kind == Kind::Point && !l.hasPoint) {
            l.hasPoint = true;
            continue;
        }
        (l.hasPoint ? l.fraction : whole).push_back(t);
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
    // In "#,##0,," the first comma lies between placeholders and asks for grouping; the last two
    // follow the last placeholder and set thousands to 2, so 1234567 prints as "1". A comma before
    // the first placeholder is text.
    for (int i = 0; i < int(whole.size()); ++i) {
        if (whole[i].kind == Kind::Comma && firstDigit >= 0 && i > firstDigit) {
            if (i < lastDigit)
                l.grouping = true;
            else
                ++l.thousands;
            continue;
        }
        if (whole[i].kind == Kind::Comma)
            whole[i].kind = Kind::Literal;
        l.wholeTokens.push_back(whole[i]);
    }
    for (Token& t : l.fraction) {
        if (t.kind == Kind::Comma)
            t.kind = Kind::Literal;
    }

    // From the first "0" on, every placeholder needs a digit, a "#" included: "#,##0" requires 1,
    // "0##" requires 3.
    for (const Token& t : l.wholeTokens) {
        if (!t.isDigit())
            continue;
        ++l.wholePlaceholders;
        if (l.requiredWhole > 0 || t.kind == Kind::Zero)
            ++l.requiredWhole;
    }
    for (const Token& t : l.fraction) {
        if (t.isDigit())
            ++l.fractionPlaceholders;
    }
    return l;
}

// Expects the number without its sign; withMinus puts the minus before the whole text, leading
// literals included.
QString formatSection(DecimalNumber number, const SectionLayout& l, bool withMinus) {
    const std::vector<Token>& wholeTokens = l.wholeTokens;
    const std::vector<Token>& fraction = l.fraction;
    const bool hasPoint = l.hasPoint;
    const bool grouping = l.grouping;
    const int wholePlaceholders = l.wholePlaceholders;
    const int requiredWhole = l.requiredWhole;
    const int fractionPlaceholders = l.fractionPlaceholders;

    // Scaling must come before rounding: 0.125 under "0%" becomes 12.5 and then 13. Rounding to
    // the number of fraction placeholders also ensures that decimals has no more digits than there
    // are placeholders to print them.
    number = number.shifted(2 * l.percents - 3 * l.thousands).roundedHalfAway(fractionPlaceholders);
    QByteArray digits = number.integerDigits();
    const QByteArray decimals = number.fractionDigits();
    // 7 under "000" becomes "007" here, so the loop below needs no zeros of its own. Zero has no
    // digits and prints nothing under "#".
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
        // 1234 under "#,##0": the three placeholders on the right take 4, 3 and 2, and the first
        // takes the 1. Once pos is 0 a placeholder prints nothing.
        const int take = placeholdersLeft == 0 ? pos : std::min(1, pos);
        for (int k = 0; k < take; ++k) {
            // written counts digits only, so literals do not shift the groups of three. The comma
            // is added just before a further digit, so none can stand ahead of the first one.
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
            // decimals has no trailing zeros: 1.5 under "0.00" takes its last zero from the
            // pattern, under "0.##" it stays "1.5". The point is printed either way, so 5 under
            // "0.##" gives "5.".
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

// A pattern's sections laid out once: a program formats with a few patterns many times over.
struct PatternLayout {
    std::vector<SectionLayout> sections;
    // Kept beside the layouts, index for index, because a section of two quotes also prints
    // nothing yet counts as filled when Format chooses.
    std::vector<bool> empty;  // the section's text is empty
};

// The reference points into the cache and holds only until the next call on the same thread, which
// may clear the table or move its entries.
const PatternLayout& layoutOfPattern(const QString& pattern) {
    // Per thread, and forgotten whole when it grows beyond the patterns a program uses.
    thread_local QHash<QString, PatternLayout> known;
    const auto found = known.constFind(pattern);
    if (found != known.constEnd())
        return *found;
    // Clearing before the insertion keeps the table at 256 layouts or fewer.
    if (known.size() >= 256)
        known.clear();
    PatternLayout layout;
    for (const QString& section : splitSections(pattern)) {
        layout.sections.push_back(layoutOf(section));
        layout.empty.push_back(section.isEmpty());
    }
    return *known.insert(pattern, std::move(layout));
}

// The number to format, or nullopt when the value is not one. Empty counts as zero.
std::optional<DecimalNumber> numberOf(const QVariant& value) {
    if (IsEmpty(value))
        return DecimalNumber{};
    // Built from the scaled integer, so all four decimals are exact and no double comes between.
    if (value.metaType() == QMetaType::fromType<Currency>())
        return DecimalNumber::fromScaled(value.value<Currency>().scaled(), 4);
    // fromInteger takes a qint64, so larger values go by way of a double and keep 15 significant
    // digits.
    if (value.typeId() == QMetaType::ULongLong && value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
        return DecimalNumber::fromDouble(value.toDouble());
    if (isIntegerTypeId(value.typeId()))
        return DecimalNumber::fromInteger(value.toLongLong());
    switch (value.typeId()) {
    // True is -1 in Visual Basic.
    case QMetaType::Bool: return DecimalNumber::fromInteger(value.toBool() ? -1 : 0);
    // At 15 digits 0.1f would show as 0.100000001490116; at 7 it is 0.1.
    case QMetaType::Float: return DecimalNumber::fromDouble(double(value.toFloat()), 7);
    case QMetaType::Double: {
        const double d = *static_cast<const double*>(value.constData());
        // A whole number below 10^15 has all its digits among the 15 the language prints: read
        // as the integer it is, without printing the double first.
        if (printsAsWhole(d))
            return DecimalNumber::fromInteger(qint64(d));
        return DecimalNumber::fromDouble(d);
    }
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

QString Format(const QVariant& value, const QString& pattern) {
    if (IsNull(value))
        return {};
    const std::optional<DecimalNumber> number = numberOf(value);
    // Text that is not numeric comes back as it is, whatever the pattern.
    if (!number)
        return value.toString();
    // A string keeps its own spelling here, "007" staying "007", although it was read as a number
    // above.
    if (pattern.isEmpty())
        return value.typeId() == QMetaType::QString ? value.toString() : CStr(value);

    const PatternLayout& layout = layoutOfPattern(pattern);
    const std::vector<SectionLayout>& sections = layout.sections;
    const SectionLayout* section = &sections.at(0);
    bool withMinus = number->negative;
    // Under "0;(0)" -5 prints as "(5)", the second section replacing the minus. An empty section
    // falls back to the first: under "0;" -5 prints as "-5". Zero uses the first section unless a
    // third one is filled.
    if (sections.size() > 1) {
        if (number->isZero() && sections.size() > 2 && !layout.empty.at(2)) {
            section = &sections.at(2);
        } else if (number->negative && !layout.empty.at(1)) {
            section = &sections.at(1);
            withMinus = false;
        }
    }
    // From here on the sign travels in withMinus alone.
    DecimalNumber magnitude = *number;
    magnitude.negative = false;
    return formatSection(magnitude, *section, withMinus);
}

}  // namespace pel
