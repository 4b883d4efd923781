#pragma once

#include <QString>

#include <exception>
#include <vector>

namespace pel {

class Database;

// The Japanese era calendar with its own built-in table of eras (明治 to 令和), independent of
// any database: converts between Western dates "YYYYMMDD" and era dates "YYMMDD" beside an era
// name, and writes era dates in the styles of the official forms. Used for report texts; the
// screens convert through the era rows of the master database instead, whose table differs.
//
// Nothing here raises an error: unknown era names, dates before the first era and texts of an
// unexpected length give empty results.
class ClsDate {
public:
    // Fills the table with the five eras, earliest first.
    ClsDate();

    static QString DATE_FMT_YYYYMMDD() { return QStringLiteral("YYYYMMDD"); }
    static QString DATE_FMT_YYMMDD() { return QStringLiteral("YYMMDD"); }
    static QString DATE_FMT_YYMM() { return QStringLiteral("YYMM"); }

    // Appends every era name, in table order, to a list control (anything with addItem(QString)).
    // The database is not used. A failure stops the filling silently.
    template <typename ComboBox>
    void Cbo_Mst_Set(Database* db, ComboBox& cbo) const;

    // Empties the era table; every conversion then finds no era.
    void Clear();

    // The first day of the named era as YYYYMMDD, 0 when no era has that name.
    qint32 EraStartDate(const QString& szEra) const;
    // Sets the first day of the named era, appending the era when the table lacks it; the table
    // is sorted again by first day.
    void setEraStartDate(const QString& szEra, qint32 lnStartDate);

    qint32 TBLCnt() const { return qint32(m_rows.size()); }
    // Row index (1-based) of the table: "" or 0 outside 1..TBLCnt.
    QString EraTBL(qint32 index) const;
    QString EraMarkTBL(qint32 index) const;
    qint32 StartDateTBL(qint32 index) const;
    // The names read latest first.
    QString EraTBLDec(qint32 index) const;
    // All names joined with Tab (the item list of a grid combo-box cell), in table order or
    // latest first.
    QString EraTBLSpdCboString() const;
    QString EraTBLSpdCboStringDec() const;

    // The current date in both calendars, stored as given.
    const QString& Era() const { return m_era; }
    void setEra(const QString& value) { m_era = value; }
    const QString& EraMark() const { return m_eraMark; }
    void setEraMark(const QString& value) { m_eraMark = value; }
    // "YYMMDD": era year, month and day.
    const QString& WarekiDate() const { return m_warekiDate; }
    void setWarekiDate(const QString& value) { m_warekiDate = value; }
    // "YYYYMMDD".
    const QString& SeirekiDate() const { return m_seirekiDate; }
    void setSeirekiDate(const QString& value) { m_seirekiDate = value; }

    // Converts the Western date and writes the era date: the era letter (bEasy) or name, then
    // year, month and day, dotted (bEasy) or with 年, 月, 日. Year 1 is written as a number.
    // "" for a date before the first era.
    QString GetWarekiEx(const QString& szSeireki, bool bWide, bool bEasy, bool bZeroSuppress, bool bSpace);
    // The era letter of the name ("" for an unknown name), then the era date dotted in the
    // named format (DATE_FMT_…): 平成, "010401", "YYMMDD" -> "H01.04.01".
    QString ChangeEasyWareki(const QString& szEra, const QString& szWareki, bool bZeroSuppress,
                             const QString& szFormat) const;

    // The parts of the current dates; 0 when the characters are not digits with an optional sign
    // ("20ab", "1.5" and " 1" read 0). Writing a part replaces its characters when the date has
    // its full length, otherwise the date is rebuilt with zeros in the other parts.
    qint32 SeirekiYYYY() const;
    qint32 SeirekiMM() const;
    qint32 SeirekiDD() const;
    void setSeirekiYYYY(qint32 value);
    void setSeirekiMM(qint32 value);
    void setSeirekiDD(qint32 value);
    qint32 WarekiYY() const;
    qint32 WarekiMM() const;
    qint32 WarekiDD() const;
    void setWarekiYY(qint32 value);
    void setWarekiMM(qint32 value);
    void setWarekiDD(qint32 value);

    // SeirekiDate ("YYYYMMDD", or "YYYYMM" read as the first of the month) to WarekiDate, Era
    // and EraMark; all three empty before the first era.
    void GetWareki();
    // Era and WarekiDate ("YYMMDD", or "YYMM") to SeirekiDate; empty for an unknown era. The
    // era's end is not checked: 平成 31/05/01 is 1 May 2019.
    void GetSeireki();

    // The letter of the era with exactly that name, "" when none.
    QString GetEraMark(const QString& szEra) const;
    // True when the text holds any era name or era letter (letters compared case-sensitively).
    bool IsWareki(const QString& szText) const;
    bool IsSeireki(const QString& szText) const { return !IsWareki(szText); }

private:
    struct Row {
        qint32 startDate = 0;
        QString name;
        QString letter;
    };
    const Row* rowAt(qint32 index) const;
    const Row* rowNamed(const QString& name) const;
    void sortRows();

    std::vector<Row> m_rows;
    QString m_era;
    QString m_eraMark;
    QString m_warekiDate;
    QString m_seirekiDate;
};

template <typename ComboBox>
void ClsDate::Cbo_Mst_Set(Database* /*db*/, ComboBox& cbo) const {
    try {
        for (qint32 i = 1; i <= TBLCnt(); ++i)
            cbo.addItem(EraTBL(i));
    } catch (const std::exception&) {
        // Filling a list is never worth an error box; what was added stays.
    }
}

// An era date in almost any written form ("令和2年4月1日", "令和元年5月1日", "R2/4/1", full-width
// characters, blanks) to "YYYYMMDD"; "" when no era name or letter begins it. 年, 月, 日 and "/" separate
// year, month and day; a dot does not ("R2.4.1" reads as the year 2.4). Parts after the day
// are ignored.
QString WarekiTextToSeireki(const QString& szWareki);

// A date written as "YYYYMMDD", as a slash date ("2021/4/1", or "21/4/1" in this century) or in
// the era calendar ("平成元年5月1日", "H1.5.1"), written with a format code read left to right:
//   "ggg" era name, "g" era letter, "eee" era year with 元 for the first year, "ee" two digits
//   and "e" plain digits (元 for the first year unless "g" came before), "yyyy" Western year,
//   "mm"/"m" month and "dd"/"d" day with or without a leading zero; any other character is
//   copied. Once a code is used, its other occurrences in the format are dropped.
// Codes are read case-insensitively: "ge.m.d" -> "H1.4.1", "YYYYMMDD" -> "19890401". An empty
// date gives ""; an empty format gives the date unchanged; a part that cannot be read (a date
// that does not exist, before the first era) writes nothing for its codes.
QString FormatWareki(const QString& szDate, const QString& szFormat);

}  // namespace pel
