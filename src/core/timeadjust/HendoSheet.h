#pragma once

#include "core/records/case/ClsTOMJyokyo.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace pel {

class ClsJitenShuseiT;
class Database;
class TableRecord;
class clsTOMHendo;

// The fluctuation-rate sheet of form 4-2 (変動率の認定及び諸変動率の比較表) without its widgets: the
// periods of the open neighbourhood area as the calculator builds them, the seven source rows of
// the active period with the T_HENDO columns they hold, the rates handed to the calculator, the
// review-text warnings and the writing of a period's row.

// Which calculator rate a source row drives.
enum class HendoRate { None, Kouji, Kijun, Kanteishi, Nintei };

// One of the seven source rows: its header, its T_HENDO columns (rate, review text, strike-out
// mark), its stock-sentence kind (the strike-out column's suffix), its adoption code (F_SAIYO; 0
// for a row that cannot be adopted) and the calculator rate it drives.
struct HendoRowDef {
    QString header;
    QString rateColumn;
    QString memoColumn;
    QString printColumn;
    qint32 bunshoKbn;
    qint32 saiyo;
    HendoRate rate;
};
// 取引事例群, 公示標準地, 地価調査地, 不動産鑑定士等, 日本不動産研究所, その他, 認定変動率.
const std::array<HendoRowDef, 7>& HendoRowDefs();

// A period of the open area as the period grid shows it: year key, start and end as era text and
// as "yyyymmdd", and the months of it that the area's comparables need.
struct HendoPeriodLine {
    QString nendo;
    QString startText;
    QString start;
    QString endText;
    QString end;
    qint32 months = 0;
};

// What a source row holds: rate (%), review text, strike-out mark as the tick box holds it, and
// the adoption tick (only rows with an adoption code count).
struct HendoEntry {
    double rate = 0;
    QString memo;
    qint32 strike = 0;
    bool adopted = false;
    bool operator==(const HendoEntry&) const = default;
};
using HendoEntries = std::array<HendoEntry, 7>;

// The least annual rate (%) a source row takes as typed, with one decimal: a fall of 100 % a year
// or more would leave a price nothing, or less than nothing, to be adjusted from.
inline QString HendoLeastRate() {
    return QStringLiteral("-99.9");
}

// The adoption code the ticks give: 不動産鑑定士等 before 地価調査地 before 公示標準地, else 0.
qint32 HendoSaiyo(const HendoEntries& entries);
// The rows as a stored row shows them: rates, texts and marks by column, the row whose adoption
// code is F_SAIYO ticked (none for 0 or any other value).
HendoEntries HendoEntriesFromRecord(const clsTOMHendo& obRec);
// The review-text warnings: "[" header "]" warning " " for each row whose text does not fit 324
// bytes, 54 a line, 6 lines; "" when all fit.
QString HendoTextWarnings(const HendoEntries& entries);

// The guide line of an open area: "近隣地域：" F_FUGOU "『" region-kind name "：" F_YOUTO_NAME "』", three
// blanks, "価格時点：" and the valuation date "yyyymmdd" as era text.
QString HendoGuideLine(const TableRecord& obArea, const QString& szKakakuJiten);
// Form 4-2's output file: "様式第４号－２_" + yyyymmdd + "_" + hhmmss (24-hour) and the report
// layer's extension.
QString HendoBookName(const QDateTime& at);

// The screen's state over one case: the case database and the calculator (loaded) stay the
// caller's. Row and period positions are 0-based.
class HendoSheet {
public:
    HendoSheet(Database& obDB, ClsJitenShuseiT& obCalc);

    // Opens the area of that F_CODE: its periods, the first one active, and the first period's
    // rates of 公示標準地, 地価調査地 and 不動産鑑定士等 handed to the calculator. False, the open area
    // kept, when the area does not read. Raises database errors, and error 9 for an area the
    // calculator did not load.
    bool OpenJyokyo(qint32 lnCode);
    // The open area's F_CODE, 0 when none.
    qint32 openCode() const { return m_code; }
    const std::vector<HendoPeriodLine>& periods() const { return m_periods; }
    // The active period, -1 when none.
    int activeRow() const { return m_active; }
    // The rows of the active period. Without a stored row, and always for a period without months
    // (nothing is read for it), the rows of a cleared record: rates 0, texts empty, no marks,
    // 不動産鑑定士等 adopted.
    const HendoEntries& entries() const { return m_entries; }
    // Whether the active period needs rates (has months); else the sheet says none are needed.
    bool needsEntries() const;

    // Editing the active period. A rate of 公示標準地, 地価調査地, 不動産鑑定士等 or 認定変動率 reaches
    // the calculator at once; the others wait for the row to be written.
    void setRate(int row, double dRate);
    void setMemo(int row, const QString& szMemo) { m_entries.at(row).memo = szMemo; }
    void setStrike(int row, qint32 value) { m_entries.at(row).strike = value; }
    void setAdopted(int row, bool bAdopted) { m_entries.at(row).adopted = bAdopted; }

    // Leaves the active period for another: writes the active one (SaveHendoRow), then shows the
    // other. When the write fails the active period stays, with what was entered, and the answer
    // is False. Nothing for the same period or one out of range. Raises the read's database errors.
    bool selectPeriod(int row);
    // Writes the active period's row (its year and start, the ticks' adoption code, the seven rows)
    // in place of the rows it replaces, in one transaction. True when written or when nothing had
    // to be: no area or period open, a period without months, a row stored as it would be written,
    // or a period with no row left empty. False, the stored rows as they were, when it could not
    // be written.
    bool SaveHendoRow();
    // The save step: True at once with no area open or when the open area no longer reads; else
    // the active period's row is written and, only when it was, the calculator stores the rates of
    // every comparable (SaveData with its update flag). False when the row could not be written;
    // SaveData's errors are raised.
    bool SaveHendo();

private:
    void LoadHendoRow(int row);
    void handOver(int row);
    QStringList currentStarts() const;

    Database& m_db;
    ClsJitenShuseiT& m_calc;
    ClsTOMJyokyo m_area;  // names the open area to the calculator (F_CODE only)
    qint32 m_code = 0;
    std::vector<HendoPeriodLine> m_periods;
    int m_active = -1;
    HendoEntries m_entries;
};

}  // namespace pel
