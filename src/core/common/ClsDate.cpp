/*
 * Converts dates between western text (yyyymmdd) and Japanese era dates (an era name plus yymmdd
 * text), and writes them out in display forms. Both directions work from a table of eras kept in
 * ascending order of start date and searched by date, by exact name or by 1-based index. An object
 * holds the two forms side by side: setting one leaves the other stale until GetWareki or
 * GetSeireki derives it again. The free routines at the end each use a fresh object with the
 * built-in eras. WarekiTextToSeireki splits written era text into parts, and FormatWareki brings
 * its input to western digits, derives the era date and fills in a format.
 */
#include "core/common/ClsDate.h"

#include "core/platform/vb/VbString.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

#include "core/common/MduMain.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/text/StrConv.h"

namespace pel {

namespace {

// The number a part of a date is written as: digits with an optional sign. Anything else is no
// number and reads 0 ("20ab", "1.5", " 1", ""), so that a part of a broken date is never taken
// for its leading digits. Parts are at most four characters.
qint32 partNumber(const QString& text) {
    // A sign is accepted only in front; a text of nothing but a sign still reads 0.
    const bool signed_ = !text.isEmpty() && (text.at(0) == QLatin1Char('+') || text.at(0) == QLatin1Char('-'));
    const qsizetype first = signed_ ? 1 : 0;
    if (first == text.size())
        return 0;
    qint32 value = 0;
    for (qsizetype i = first; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
        // The sum cannot overflow with the two to four characters the callers cut out; a longer
        // text would need a range check here.
        value = value * 10 + (c.unicode() - '0');
    }
    return text.at(0) == QLatin1Char('-') ? -value : value;
}

// The leading number of a text, as the era year of GetSeireki is read ("2a" is 2).
qint32 leadingNumber(const QString& text) {
    // A conversion that throws counts as 0, so GetSeireki gets a number whatever the era year
    // holds.
    try {
        return CLng(datePartValue(text));
    } catch (const std::exception&) {
        return 0;
    }
}

// The part written with the pattern, or replacing its characters in a full-length date.
QString replacedPart(const QString& date, int fullLength, int start, int length, const QString& part,
                     const QString& rebuilt) {
    // Only a full-length date has its parts at known positions. With any other length the old text
    // is dropped and the rebuilt one used, its other parts zero: month 5 set on "20240131" gives
    // "20240531", on an empty date "00000500".
    if (date.size() != fullLength)
        return rebuilt;
    return date.left(start) + part + date.mid(start + length);
}

// An era date in the forms of the official papers, shared by GetWarekiEx and ChangeEasyWareki.
QString formatEraDate(const QString& eraDate, bool wide, bool zeroSuppress, bool dotted, bool spaced,
                      const QString& format) {
    // The length decides the split: 6 characters are yymmdd, 8 are yyyymmdd. Any other length, an
    // empty date included, gives an empty text.
    QString parts[3];
    if (eraDate.size() == 6) {
        parts[0] = eraDate.mid(0, 2);
        parts[1] = eraDate.mid(2, 2);
        parts[2] = eraDate.mid(4, 2);
    } else if (eraDate.size() == 8) {
        parts[0] = eraDate.mid(0, 4);
        parts[1] = eraDate.mid(4, 2);
        parts[2] = eraDate.mid(6, 2);
    } else {
        return {};
    }
    // Pattern "#0" drops a leading zero but still writes 0 as "0"; "00" pads to two digits.
    const QString pattern = zeroSuppress ? QStringLiteral("#0") : QStringLiteral("00");
    for (QString& part : parts) {
        part = Format(datePartValue(part), pattern);
        // Padding comes before widening, so that the added blanks go through toWide together with
        // the digits. It shows only with zero suppression, since "00" already fills both places; a
        // four-digit year is cut to its last two digits.
        if (spaced)
            part = (QStringLiteral("  ") + part).right(2);
        if (wide)
            part = toWide(part);
    }
    // Just these three formats are known; any other gives an empty text. The year-and-month one
    // leaves out the day.
    const bool fullDate = format == ClsDate::DATE_FMT_YYYYMMDD() || format == ClsDate::DATE_FMT_YYMMDD();
    const bool yearMonth = format == ClsDate::DATE_FMT_YYMM();
    if (!fullDate && !yearMonth)
        return {};
    if (dotted) {
        QString text = parts[0] + QLatin1Char('.') + parts[1];
        if (fullDate)
            text += QLatin1Char('.') + parts[2];
        return text;
    }
    QString text = parts[0] + QStringLiteral("年") + parts[1] + QStringLiteral("月");
    if (fullDate)
        text += parts[2] + QStringLiteral("日");
    return text;
}

// Anchored, so that the pattern must cover the text from end to end, and the dot matches line
// breaks too.
bool matchesWhole(const QString& text, const QString& pattern) {
    const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                QRegularExpression::DotMatchesEverythingOption);
    return re.match(text).hasMatch();
}

}  // namespace

// ---- ClsDate ------------------------------------------------------------------------------------

ClsDate::ClsDate() {
    // Start dates are yyyymmdd read as one number, so comparing the numbers compares the dates.
    m_rows = {
        {18680908, QStringLiteral("明治"), QStringLiteral("M")},
        {19120730, QStringLiteral("大正"), QStringLiteral("T")},
        {19261225, QStringLiteral("昭和"), QStringLiteral("S")},
        {19890108, QStringLiteral("平成"), QStringLiteral("H")},
        {20190501, QStringLiteral("令和"), QStringLiteral("R")},
    };
    sortRows();
}

// Empties the era table only; the stored dates and era stay. Until setEraStartDate adds rows,
// GetWareki and GetSeireki leave their results empty.
void ClsDate::Clear() {
    m_rows.clear();
}

// Index 1 is the earliest era; outside 1..TBLCnt the result is null. The pointer goes into the
// table, so do not keep it across Clear or setEraStartDate, which drop or reorder rows.
const ClsDate::Row* ClsDate::rowAt(qint32 index) const {
    if (index < 1 || index > TBLCnt())
        return nullptr;
    return &m_rows[std::size_t(index - 1)];
}

// Exact, case-sensitive match on the full name, never on the letter; null if there is none.
const ClsDate::Row* ClsDate::rowNamed(const QString& name) const {
    for (const Row& row : m_rows) {
        if (row.name == name)
            return &row;
    }
    return nullptr;
}

// Must run after each change of a start date: GetWareki takes the row before the first later one,
// which is right only in ascending order. Rows with equal dates keep their order, and GetWareki
// then picks the last of them.
void ClsDate::sortRows() {
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [](const Row& a, const Row& b) { return a.startDate < b.startDate; });
}

qint32 ClsDate::EraStartDate(const QString& szEra) const {
    const Row* row = rowNamed(szEra);
    return row ? row->startDate : 0;
}

// A name not yet in the table adds an era with an empty letter. Sorting afterwards can shift the
// index of other eras, so indexes read earlier may name a different one.
void ClsDate::setEraStartDate(const QString& szEra, qint32 lnStartDate) {
    auto it = std::find_if(m_rows.begin(), m_rows.end(), [&](const Row& row) { return row.name == szEra; });
    if (it == m_rows.end()) {
        m_rows.push_back({lnStartDate, szEra, QString()});
    } else {
        it->startDate = lnStartDate;
    }
    sortRows();
}

QString ClsDate::EraTBL(qint32 index) const {
    const Row* row = rowAt(index);
    return row ? row->name : QString();
}

QString ClsDate::EraMarkTBL(qint32 index) const {
    const Row* row = rowAt(index);
    return row ? row->letter : QString();
}

qint32 ClsDate::StartDateTBL(qint32 index) const {
    const Row* row = rowAt(index);
    return row ? row->startDate : 0;
}

// Counts from the newest era: with the five built-in ones, index 1 reads row 5 and index 5 reads
// row 1. The range check comes first so that the subtraction cannot overflow on an extreme index.
QString ClsDate::EraTBLDec(qint32 index) const {
    if (index < 1 || index > TBLCnt())
        return {};
    return EraTBL(TBLCnt() - index + 1);
}

// Tab is the separator ClaSpread uses for a combo box cell's entries. The 0-based entry n of the
// list is era n + 1 of EraTBL.
QString ClsDate::EraTBLSpdCboString() const {
    QStringList names;
    for (qint32 i = 1; i <= TBLCnt(); ++i)
        names << EraTBL(i);
    return names.join(QLatin1Char('\t'));
}

// Same form with the newest era first; entry n matches EraTBLDec(n + 1).
QString ClsDate::EraTBLSpdCboStringDec() const {
    QStringList names;
    for (qint32 i = 1; i <= TBLCnt(); ++i)
        names << EraTBLDec(i);
    return names.join(QLatin1Char('\t'));
}

// Overwrites the stored western date and derives the era form from it, so the object's earlier
// date is lost. "20240105" becomes "060105" in 令和: with bEasy and bZeroSuppress the result is
// "R6.1.5", and without bEasy "令和6年1月5日".
QString ClsDate::GetWarekiEx(const QString& szSeireki, bool bWide, bool bEasy, bool bZeroSuppress, bool bSpace) {
    m_seirekiDate = szSeireki;
    GetWareki();
    return (bEasy ? m_eraMark : m_era) +
           formatEraDate(m_warekiDate, bWide, bZeroSuppress, bEasy, bSpace, DATE_FMT_YYMMDD());
}

// Works on its arguments and leaves the stored dates alone. An unknown era only loses its letter;
// the digits are still written.
QString ClsDate::ChangeEasyWareki(const QString& szEra, const QString& szWareki, bool bZeroSuppress,
                                  const QString& szFormat) const {
    return GetEraMark(szEra) + formatEraDate(szWareki, false, bZeroSuppress, true, false, szFormat);
}

// The readers cut by position, so a part the stored text is too short for reads 0: "202405" has
// month 5 and day 0.
qint32 ClsDate::SeirekiYYYY() const {
    return partNumber(m_seirekiDate.mid(0, 4));
}

qint32 ClsDate::SeirekiMM() const {
    return partNumber(m_seirekiDate.mid(4, 2));
}

qint32 ClsDate::SeirekiDD() const {
    return partNumber(m_seirekiDate.mid(6, 2));
}

// The setters can be called in any order: the first on an empty date builds eight digits, and the
// later ones replace their own part. The era date does not follow until GetWareki.
void ClsDate::setSeirekiYYYY(qint32 value) {
    const QString part = Format(value, QStringLiteral("0000"));
    m_seirekiDate = replacedPart(m_seirekiDate, 8, 0, 4, part, part + QStringLiteral("0000"));
}

void ClsDate::setSeirekiMM(qint32 value) {
    const QString part = Format(value, QStringLiteral("00"));
    m_seirekiDate = replacedPart(m_seirekiDate, 8, 4, 2, part, QStringLiteral("0000") + part + QStringLiteral("00"));
}

void ClsDate::setSeirekiDD(qint32 value) {
    const QString part = Format(value, QStringLiteral("00"));
    m_seirekiDate = replacedPart(m_seirekiDate, 8, 6, 2, part, QStringLiteral("000000") + part);
}

qint32 ClsDate::WarekiYY() const {
    return partNumber(m_warekiDate.mid(0, 2));
}

qint32 ClsDate::WarekiMM() const {
    return partNumber(m_warekiDate.mid(2, 2));
}

qint32 ClsDate::WarekiDD() const {
    return partNumber(m_warekiDate.mid(4, 2));
}

// Same scheme on the six digits yymmdd. The era name is kept apart and not touched, and GetSeireki
// brings the western date in line.
void ClsDate::setWarekiYY(qint32 value) {
    const QString part = Format(value, QStringLiteral("00"));
    m_warekiDate = replacedPart(m_warekiDate, 6, 0, 2, part, part + QStringLiteral("0000"));
}

void ClsDate::setWarekiMM(qint32 value) {
    const QString part = Format(value, QStringLiteral("00"));
    m_warekiDate = replacedPart(m_warekiDate, 6, 2, 2, part, QStringLiteral("00") + part + QStringLiteral("00"));
}

void ClsDate::setWarekiDD(qint32 value) {
    const QString part = Format(value, QStringLiteral("00"));
    m_warekiDate = replacedPart(m_warekiDate, 6, 4, 2, part, QStringLiteral("0000") + part);
}

// Results are cleared first, so that an empty date, an empty table or a date before the first era
// leaves all three empty and not those of the previous call.
void ClsDate::GetWareki() {
    m_warekiDate.clear();
    m_era.clear();
    m_eraMark.clear();
    if (m_seirekiDate.isEmpty() || m_rows.empty())
        return;
    QString date = m_seirekiDate;
    if (date.size() == 6)
        date += QStringLiteral("01");  // a year and month stand for the first of the month

    const double d = datePartValue(date);
    // The era is the last one starting on or before the date.
    auto next = std::find_if(m_rows.begin(), m_rows.end(), [d](const Row& row) { return double(row.startDate) > d; });
    // Also guards the step back below: at the first row there is no row before it.
    if (next == m_rows.begin())
        return;  // before the first era
    const Row& row = *(next - 1);

    m_era = row.name;
    m_eraMark = row.letter;
    // Era years follow calendar years, the starting year being year 1, whatever the month:
    // 20240105 gives 2024 - 2019 + 1 = 6, and 19890107, still 昭和, gives 1989 - 1926 + 1 = 64.
    // Month and day are copied as text without a calendar check.
    const double eraYear = std::floor(d / 10000.0) - double(row.startDate / 10000) + 1.0;
    m_warekiDate = Format(eraYear, QStringLiteral("00")) + date.mid(4, 4);
}

// Needs the era's full name and the era digits set beforehand; an unknown era leaves the western
// date empty.
void ClsDate::GetSeireki() {
    m_seirekiDate.clear();
    QString date = m_warekiDate;
    // Four digits are year and month; the day becomes the first, as in GetWareki.
    if (date.size() == 4)
        date += QStringLiteral("01");
    const Row* row = rowNamed(m_era);
    if (!row)
        return;
    // Reverses GetWareki's sum: 平成 "310430" gives 1989 + 31 - 1 = 2019, so "20190430". The end of
    // the era is not checked: 平成 35 gives 2023.
    const qint64 year = qint64(row->startDate / 10000) + leadingNumber(date.mid(0, 2)) - 1;
    m_seirekiDate = Format(year, QStringLiteral("0000")) + date.mid(2, 4);
}

QString ClsDate::GetEraMark(const QString& szEra) const {
    const Row* row = rowNamed(szEra);
    return row ? row->letter : QString();
}

// Looks anywhere in the text, not just at its start, and minds case: with the built-in eras a
// capital M, T, S, H or R is enough.
bool ClsDate::IsWareki(const QString& szText) const {
    // A row without a name or letter has nothing to look for; an empty text would be "found"
    // in every date.
    for (const Row& row : m_rows) {
        if (!row.name.isEmpty() && szText.contains(row.name))
            return true;
        if (!row.letter.isEmpty() && szText.contains(row.letter))
            return true;
    }
    return false;
}

// ---- Module routines ----------------------------------------------------------------------------

QString WarekiTextToSeireki(const QString& szWareki) {
    // Trace: "令和6年1月5日" loses its era name, splits into 6, 1 and 5, becomes "060105" and comes
    // back as "20240105". Text without a known era at its start gives an empty result.
    ClsDate date;
    // Blanks go after narrowing too, so that a full-width blank does not hide the era name; the
    // first year of an era is written 元.
    QString text = toNarrow(Trim(szWareki).remove(QLatin1Char(' '))).remove(QLatin1Char(' '));
    text.replace(QStringLiteral("元年"), QStringLiteral("1年"));

    QString era;
    for (qint32 i = 1; i <= date.TBLCnt(); ++i) {
        const QString name = date.EraTBL(i);
        const QString letter = date.EraMarkTBL(i);
        if (!name.isEmpty() && text.startsWith(name)) {
            era = name;
            text.remove(0, name.size());
            break;
        }
        if (!letter.isEmpty() && text.startsWith(letter)) {
            // The name is stored even when the letter matched, because GetSeireki looks the era up
            // by name.
            era = name;
            text.remove(0, letter.size());
            break;
        }
    }

    // Year, month and day; whatever follows the day is ignored.
    QString parts[3];
    int current = 0;
    for (QChar c : text) {
        // The third separator ends the loop before the index can run past the three parts.
        if (c == QChar(u'年') || c == QChar(u'月') || c == QChar(u'日') || c == QLatin1Char('/')) {
            ++current;
            if (current >= 3)
                break;
            continue;
        }
        parts[current] += c;
    }

    // Each part is padded to two digits because GetSeireki cuts the era date by position.
    QString wareki;
    for (const QString& part : parts)
        wareki += Format(datePartValue(part), QStringLiteral("00"));
    date.setEra(era);
    date.setWarekiDate(wareki);
    date.GetSeireki();
    return date.SeirekiDate();
}

QString FormatWareki(const QString& szDate, const QString& szFormat) {
    // An empty date gives an empty text, whatever the format; an empty format gives the date back
    // as it came.
    if (szDate.isEmpty())
        return {};
    if (szFormat.isEmpty())
        return szDate;

    // Makes the codes case-insensitive; literal letters in the format come out in lower case as
    // well.
    QString rest = szFormat.toLower();
    QString text = Trim(szDate).replace(QStringLiteral("元年"), QStringLiteral("1年"));

    ClsDate date;
    if (date.IsWareki(text))
        text = WarekiTextToSeireki(text);

    // A two-digit year is one of this century; a month or day of one digit is read as a
    // calendar date.
    if (matchesWhole(text, QStringLiteral("../.*/.*")))
        text.prepend(QStringLiteral("20"));
    // A date with month and day both in two digits, such as "2024/01/05", matches none of these
    // and only loses its slashes below.
    if (matchesWhole(text, QStringLiteral(".{4}/./.")) || matchesWhole(text, QStringLiteral(".{4}/.{2}/.")) ||
        matchesWhole(text, QStringLiteral(".{4}/./.{2}")))
        text = SlashDateToYMD(text);  // "" for a day the calendar does not have
    text.remove(QLatin1Char('/'));

    date.setSeirekiDate(text);
    date.GetWareki();
    // Month and day come from the era date, not the western one. So "202405" has day 1, which
    // GetWareki filled in, and a date before the first era writes its western year but neither
    // month nor day.
    const qint32 eraYear = date.WarekiYY();
    const qint32 year = date.SeirekiYYYY();
    const qint32 month = date.WarekiMM();
    const qint32 day = date.WarekiDD();
    // A part that could not be read writes nothing.
    const auto number = [](qint32 value, const QString& pattern) {
        return value == 0 ? QString() : Format(value, pattern);
    };
    const auto eraYearText = [&](const QString& pattern, bool gannen) {
        if (eraYear == 0)
            return QString();
        return gannen ? FormatEraYear(eraYear, pattern) : Format(eraYear, pattern);
    };

    struct Code {
        QString code;
        int id;
    };
    enum { EraName, EraLetter, Year3, Year2, Year1, Western, Month2, Month1, Day2, Day1 };
    // Longer codes must stand before their own beginnings, as the first match wins: with "m" ahead
    // of "mm", two-digit months would never be written. For 20240105, "ggge年m月d日" gives "令和6年1月5日"
    // and "ge.mm.dd" gives "R6.01.05".
    const Code codes[] = {
        {QStringLiteral("ggg"), EraName}, {QStringLiteral("g"), EraLetter}, {QStringLiteral("eee"), Year3},
        {QStringLiteral("ee"), Year2},    {QStringLiteral("e"), Year1},     {QStringLiteral("yyyy"), Western},
        {QStringLiteral("mm"), Month2},   {QStringLiteral("m"), Month1},    {QStringLiteral("dd"), Day2},
        {QStringLiteral("d"), Day1},
    };

    QString out;
    bool letterWritten = false;  // after the era letter, the first year is written as a number
    // Each pass removes at least the character or code at the front, so the loop ends.
    while (!rest.isEmpty()) {
        const Code* found = nullptr;
        for (const Code& c : codes) {
            if (rest.startsWith(c.code)) {
                found = &c;
                break;
            }
        }
        // Anything that starts no code is copied as it stands, a lone "yy" included, since only
        // "yyyy" is a code.
        if (!found) {
            out += rest.at(0);
            rest.remove(0, 1);
            continue;
        }
        switch (found->id) {
        case EraName:
            out += date.Era();
            letterWritten = false;
            break;
        case EraLetter:
            out += date.EraMark();
            letterWritten = true;
            break;
        // Unlike the two shorter codes, this one goes through FormatEraYear even after the era
        // letter.
        case Year3: out += eraYearText(QString(), true); break;
        case Year2: out += eraYearText(QStringLiteral("00"), !letterWritten); break;
        case Year1: out += eraYearText(QString(), !letterWritten); break;
        case Western: out += number(year, QStringLiteral("0000")); break;
        case Month2: out += number(month, QStringLiteral("00")); break;
        case Month1: out += number(month, QStringLiteral("0")); break;
        case Day2: out += number(day, QStringLiteral("00")); break;
        case Day1: out += number(day, QStringLiteral("0")); break;
        }
        // A code is written once: its other occurrences in the format are dropped.
        rest.remove(found->code, Qt::CaseInsensitive);
    }
    return out;
}

}  // namespace pel
