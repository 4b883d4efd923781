/*
 * Keeps the rates, texts and ticks of one area's periods in memory and moves them between the
 * stored rows and the calculator. Opening an area builds the period list from the calculator,
 * loads the first period and hands three of its rates on; a later rate edit goes to the calculator
 * as well. Switching periods writes the active one before the next is loaded, because the entries
 * hold one period at a time. An entry's position in the array is its position in HendoRowDefs,
 * which names its columns, adoption code and calculator rate.
 */
#include "core/timeadjust/HendoSheet.h"

#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "core/timeadjust/HendoPeriodRows.h"

namespace pel {

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Builds the three column names from one suffix and one digit: "KOUJI" with "1" gives
// F_HENDO_KOUJI, F_MEMO_KOUJI, F_JITENSHUSEI_PRINT01 and the sentence kind 1. The fixed 0 in the
// name means that print must stay a single digit.
HendoRowDef rowDef(const char* header, const char* suffix, const char* print, qint32 saiyo, HendoRate rate) {
    const QString name = QString::fromLatin1(suffix);
    const QString printColumn = QStringLiteral("F_JITENSHUSEI_PRINT0") + QLatin1String(print);
    return {s(header),   QStringLiteral("F_HENDO_") + name,  QStringLiteral("F_MEMO_") + name,
            printColumn, QString::fromLatin1(print).toInt(), saiyo,
            rate};
}

// Text limits of a review text on form 4-2.
constexpr double kMemoBytes = 324;
// 6 lines of 54 bytes make the 324 bytes above, so the three limits have to change together.
constexpr qint16 kMemoBytesPerLine = 54;
constexpr qint16 kMemoLines = 6;

using RateSetter = void (ClsJitenShuseiT::*)(const ClsTOMJyokyo&, const QString&, double, const QString&);

// A row without a calculator rate gives nullptr, which handOver takes as nothing to do.
RateSetter setterOf(HendoRate rate) {
    switch (rate) {
    case HendoRate::Kouji: return &ClsJitenShuseiT::setKoujiHendo;
    case HendoRate::Kijun: return &ClsJitenShuseiT::setKijunHendo;
    case HendoRate::Kanteishi: return &ClsJitenShuseiT::setKanteishiHendoRitsu;
    case HendoRate::Nintei: return &ClsJitenShuseiT::setNinteiHendo;
    case HendoRate::None: break;
    }
    return nullptr;
}

}  // namespace

const std::array<HendoRowDef, 7>& HendoRowDefs() {
    static const std::array<HendoRowDef, 7> rows = {
        rowDef("取引事例群", "RUIJI", "6", clsTOMHendo::kSaiyoNone, HendoRate::None),
        rowDef("公示標準地", "KOUJI", "1", clsTOMHendo::kSaiyoKouji, HendoRate::Kouji),
        rowDef("地価調査地", "KIJUN", "2", clsTOMHendo::kSaiyoKijun, HendoRate::Kijun),
        rowDef("不動産鑑定士等", "KANTEISHI", "7", clsTOMHendo::kSaiyoKanteishi, HendoRate::Kanteishi),
        rowDef("日本不動産研究所", "KENKYU", "4", clsTOMHendo::kSaiyoNone, HendoRate::None),
        rowDef("その他", "SHI", "3", clsTOMHendo::kSaiyoNone, HendoRate::None),
        rowDef("認定変動率", "NINTEI", "8", clsTOMHendo::kSaiyoNone, HendoRate::Nintei),
    };
    return rows;
}

qint32 HendoSaiyo(const HendoEntries& entries) {
    const auto& defs = HendoRowDefs();
    qint32 best = clsTOMHendo::kSaiyoNone;
    for (std::size_t k = 0; k < defs.size(); ++k) {
        // The highest code among the ticked rows wins, so the precedence is the numeric order of
        // the kSaiyo codes, whatever the order of the rows.
        if (entries[k].adopted && defs[k].saiyo > best)
            best = defs[k].saiyo;
    }
    return best;
}

HendoEntries HendoEntriesFromRecord(const clsTOMHendo& obRec) {
    const auto& defs = HendoRowDefs();
    const qint32 saiyo = CLng(NzVal(obRec.COLDATA(QStringLiteral("F_SAIYO"))));
    HendoEntries entries;
    for (std::size_t k = 0; k < defs.size(); ++k) {
        entries[k].rate = CDbl(NzVal(obRec.COLDATA(defs[k].rateColumn)));
        entries[k].memo = NzStr(obRec.COLDATA(defs[k].memoColumn)).toString();
        entries[k].strike = CLng(NzVal(obRec.COLDATA(defs[k].printColumn)));
        // Without the first test a stored F_SAIYO equal to kSaiyoNone would tick the rows that
        // cannot be adopted.
        entries[k].adopted = defs[k].saiyo != clsTOMHendo::kSaiyoNone && defs[k].saiyo == saiyo;
    }
    return entries;
}

QString HendoTextWarnings(const HendoEntries& entries) {
    const auto& defs = HendoRowDefs();
    QString text;
    for (std::size_t k = 0; k < defs.size(); ++k) {
        const QString warning = CheckTextLimit(entries[k].memo, kMemoBytes, kMemoBytesPerLine, kMemoLines);
        if (!warning.isEmpty())
            text += QLatin1Char('[') + defs[k].header + QLatin1Char(']') + warning + QLatin1Char(' ');
    }
    return text;
}

QString HendoGuideLine(const TableRecord& obArea, const QString& szKakakuJiten) {
    const qint16 chiikiKbn = qint16(CLng(NzVal(obArea.COLDATA(QStringLiteral("F_CHIIKI_KBN")))));
    return s("近隣地域：") + NzStr(obArea.COLDATA(QStringLiteral("F_FUGOU"))).toString() + s("『") +
           GetChiikiKbnName(chiikiKbn) + s("：") + NzStr(obArea.COLDATA(QStringLiteral("F_YOUTO_NAME"))).toString() +
           s("』") + QStringLiteral("   ") + s("価格時点：") + SeirekiToWarekiText(szKakakuJiten);
}

QString HendoBookName(const QDateTime& at) {
    return reportOutputFileName(s("様式第４号－２"), at);
}

HendoSheet::HendoSheet(Database& obDB, ClsJitenShuseiT& obCalc) : m_db(obDB), m_calc(obCalc) {}

bool HendoSheet::needsEntries() const {
    return m_active >= 0 && m_periods.at(std::size_t(m_active)).months > 0;
}

bool HendoSheet::OpenJyokyo(qint32 lnCode) {
    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_CODE"), lnCode);
    if (!area.ReadPrimary(m_db))
        return false;
    // The periods are collected aside, so an error from the calculator leaves the area opened
    // before intact.
    std::vector<HendoPeriodLine> periods;
    for (qint32 k = 1; k <= m_calc.KanteishiCnt(area); ++k) {
        HendoPeriodLine line;
        line.nendo = m_calc.StartNendoKanteishi(area, k);
        line.start = m_calc.StartYYMMKanteishi(area, k);
        line.end = m_calc.EndYYMMKanteishi(area, k);
        line.startText = SeirekiToWarekiText(line.start);
        line.endText = SeirekiToWarekiText(line.end);
        line.months = m_calc.GetKikanMonthCntKinrin(area, line.start, line.end);
        periods.push_back(line);
    }
    m_area.setCOLDATA(QStringLiteral("F_CODE"), lnCode);
    m_code = lnCode;
    m_periods = std::move(periods);
    m_active = -1;
    m_entries = {};
    if (!m_periods.empty())
        LoadHendoRow(0);
    // These are positions in HendoRowDefs, so a row inserted ahead of them there would change
    // which rates go to the calculator here. With no period active, handOver does nothing.
    for (int row : {1, 2, 3})
        handOver(row);
    return true;
}

void HendoSheet::LoadHendoRow(int row) {
    m_active = row;
    clsTOMHendo record;
    record.Clear();
    const HendoPeriodLine& line = m_periods.at(std::size_t(row));
    // When no row is found, the record keeps the values of Clear, and these become the entries
    // shown.
    if (line.months != 0)
        ReadHendoPeriod(m_db, record, m_code, line.start, currentStarts());
    m_entries = HendoEntriesFromRecord(record);
}

void HendoSheet::setRate(int row, double dRate) {
    m_entries.at(std::size_t(row)).rate = dRate;
    handOver(row);
}

// Calls the setter through the member pointer from setterOf, with m_area naming the area and the
// period's year and start naming the period. Rows without a setter are passed over.
void HendoSheet::handOver(int row) {
    if (m_code == 0 || m_active < 0)
        return;
    const HendoPeriodLine& line = m_periods.at(std::size_t(m_active));
    if (line.nendo.isEmpty())
        return;
    if (const RateSetter setter = setterOf(HendoRowDefs().at(std::size_t(row)).rate))
        (m_calc.*setter)(m_area, line.nendo, m_entries.at(std::size_t(row)).rate, line.start);
}

bool HendoSheet::selectPeriod(int row) {
    if (row == m_active || row < 0 || std::size_t(row) >= m_periods.size())
        return true;
    // What was entered stays on screen when it could not be written, so that it is not lost.
    if (!SaveHendoRow())
        return false;
    LoadHendoRow(row);
    return true;
}

bool HendoSheet::SaveHendoRow() {
    if (m_code == 0 || !needsEntries())
        return true;
    const HendoPeriodLine& line = m_periods.at(std::size_t(m_active));
    if (line.nendo.isEmpty())
        return true;
    clsTOMHendo record;
    record.Clear();
    // A period without a row reads as one left empty: left empty, it has nothing to store.
    if (m_entries == HendoEntriesFromRecord(record) && !ReadHendoPeriod(m_db, record, m_code, line.start, currentStarts()))
        return true;
    // The read above may have filled the record, its key included, so it is emptied before the new
    // values go in.
    record.Clear();
    record.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), m_code);
    record.setCOLDATA(QStringLiteral("F_NENDO"), line.nendo);
    record.setCOLDATA(QStringLiteral("F_FROM"), line.start);
    record.setCOLDATA(QStringLiteral("F_TO"), line.end);
    record.setCOLDATA(QStringLiteral("F_SAIYO"), HendoSaiyo(m_entries));
    const auto& defs = HendoRowDefs();
    for (std::size_t k = 0; k < defs.size(); ++k) {
        record.setCOLDATA(defs[k].rateColumn, m_entries[k].rate);
        record.setCOLDATA(defs[k].memoColumn, m_entries[k].memo);
        record.setCOLDATA(defs[k].printColumn, m_entries[k].strike);
    }
    // The starts of all periods are needed here, so that the row of another current period in the
    // same year is not among those replaced.
    return SaveHendoPeriod(m_db, record, currentStarts());
}

bool HendoSheet::SaveHendo() {
    if (m_code == 0)
        return true;
    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_CODE"), m_code);
    if (!area.ReadPrimary(m_db))
        return true;
    // The row goes first: SaveData runs only once the period is written or had nothing to write,
    // so a failed write leaves the comparables' stored rates alone.
    if (!SaveHendoRow())
        return false;
    m_calc.SaveData(true);
    return true;
}

QStringList HendoSheet::currentStarts() const {
    QStringList starts;
    for (const HendoPeriodLine& line : m_periods)
        starts << line.start;
    return starts;
}

}  // namespace pel
