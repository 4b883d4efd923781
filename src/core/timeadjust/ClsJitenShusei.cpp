/*
 * Works out the time adjustment of each neighbourhood area from three series of dated rates: kouji
 * and kijun, whose rates follow from prices, and kanteishi, whose rates are entered directly.
 * Loading lays out empty series from the area's earliest case date and the valuation date, then
 * replays the stored rows through the public setters, which recompute totals and emit signals.
 * Settings in the area's own record choose which series gives the index of a date. The period
 * table is one shared result: it has to be built for an area before its rows are read, and saving
 * passes the index of each linked case to be stored.
 */
#include "core/timeadjust/ClsJitenShusei.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/reference/ComparableRecord.h"
#include "core/timeadjust/CountMonths.h"
#include "core/timeadjust/TimeAdjustPeriods.h"

#include <algorithm>
#include <optional>

namespace pel {

namespace {

qint32 setting(const TableRecord& record, const char* column) {
    return CLng(NzVal(record.COLDATA(QLatin1String(column))));
}

// Takes over one column only, so other settings that differ in the caller's record do not slip
// into the area's record.
void copySetting(TableRecord& to, const TableRecord& from, const char* column) {
    to.setCOLDATA(QLatin1String(column), from.COLDATA(QLatin1String(column)));
}

// The position of the first entry starting on szDate, or none.
std::optional<size_t> startingOn(const QStringList& starts, const QString& szDate) {
    const qsizetype i = starts.indexOf(szDate);
    return i < 0 ? std::nullopt : std::optional<size_t>(size_t(i));
}

}  // namespace

ClsJitenShusei::ClsJitenShusei() = default;

ClsJitenShusei::~ClsJitenShusei() {
    // Records a caller still holds must not keep the database closed here.
    for (AreaEntry& area : m_areas)
        DetachAreaCases(area);
}

void ClsJitenShusei::DBPath(const QString& szPath) {
    openFolder(szPath);
}

// Kouji and kijun cases are dated by their point price, all other kinds by their era date. Both
// the start of the series and the index of a case rest on this date, so the two uses must stay the
// same.
QString ClsJitenShusei::caseDate(const LinkedCase& obCase) {
    if (obCase.kind != casekind::kKouji && obCase.kind != casekind::kKijun)
        return EraCaseDate(*obCase.record);
    return PointPriceDate(*obCase.record);
}

// ---- Loading ------------------------------------------------------------------------------------

void ClsJitenShusei::LoadData() {
    m_title = LoadCaseTitle(osmira());
    // Areas are appended, and only those from this position on are built and filled; earlier ones
    // keep their series. All are in place before the first setter runs, because the setters look
    // areas up in m_areas and hold references into it that a growing vector would invalidate.
    const size_t firstNew = m_areas.size();
    for (AreaCases& loaded : LoadAreaCases(osmira(), hikaku()))
        m_areas.push_back(AreaEntry{std::move(loaded), {}, {}, {}, {}});
    for (size_t a = firstNew; a < m_areas.size(); ++a)
        buildSeries(m_areas[a]);
    // A second pass, since stored rows are matched against the start dates that buildSeries lays
    // out.
    for (size_t a = firstNew; a < m_areas.size(); ++a)
        applyStoredRows(m_areas[a]);
}

void ClsJitenShusei::buildSeries(AreaEntry& area) const {
    area.earliest.clear();
    TakeEarliestCaseDate(area.earliest, area, &ClsJitenShusei::caseDate);
    const QString kakakuJiten = KakakuJiten();
    // Lays out the dates with every price and rate at 0 and drops the old total, so starts, ends,
    // prices and rates have equal length and one position serves them all.
    const auto fill = [](Series& series, const std::vector<DatePeriod>& entries) {
        series = Series();
        for (const DatePeriod& entry : entries) {
            series.starts << entry.start;
            series.ends << entry.end;
        }
        series.prices.assign(entries.size(), 0.0);
        series.rates.assign(entries.size(), 0.0);
    };
    fill(area.kouji, KoujiSeries(area.earliest, kakakuJiten));
    fill(area.kijun, KijunSeries(area.earliest, kakakuJiten));
    buildPeriods(area);
}

// Lays the kanteishi periods out anew and sets all their rates to 0, so entered rates do not
// survive a call. It reads F_FIRSTROW_KBN from the area's own record, which is why the setters
// copy the setting before calling it. The prices of this series stay empty.
void ClsJitenShusei::buildPeriods(AreaEntry& area) const {
    Series& periods = area.kanteishi;
    const SeriesTotal total = periods.total;
    periods = Series();
    periods.total = total;  // the total stays until the next rate or setting recomputes it
    std::vector<DatePeriod> back =
        YearlyPeriodsBack(KakakuJiten(), area.earliest, setting(*area.record, "F_FIRSTROW_KBN") == 1);
    // The periods come counted back from the valuation date; reversed, they run from oldest to
    // newest.
    std::reverse(back.begin(), back.end());
    for (const DatePeriod& period : back) {
        periods.starts << period.start;
        periods.ends << period.end;
    }
    periods.rates.assign(back.size(), 0.0);
}

// Replays the stored rows through the public setters, so each row recomputes its series and emits
// its change signal, and the totals are complete after the last row. An area without stored rows
// emits nothing and keeps its rates at 0.
void ClsJitenShusei::applyStoredRows(AreaEntry& area) {
    const std::shared_ptr<ClsTOMJyokyo> record = area.record;
    RecordsetPtr rs = osmira().openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_KBN, F_FROM")
            .arg(ClsTOMJitenShuseiCalc::definition().name()),
        {record->COLDATA(QStringLiteral("F_CODE"))});
    ClsTOMJitenShuseiCalc row;
    for (; !rs->eof(); rs->moveNext()) {
        row.RsToObj(*rs);
        const QString from = NzStr(row.COLDATA(QStringLiteral("F_FROM"))).toString();
        const double hendo = NzVal(row.COLDATA(QStringLiteral("F_HENDO")));
        switch (setting(row, "F_KBN")) {
        case ClsTOMJitenShuseiCalc::kKouji:
            // For kouji and kijun rows F_HENDO holds a price, not a rate; the setter derives the
            // rates from it.
            setKoujiKakaku(*record, from, hendo);
            break;
        case ClsTOMJitenShuseiCalc::kKijun:
            setKijunKakaku(*record, from, hendo);
            break;
        case ClsTOMJitenShuseiCalc::kKanteishi: {
            const qint32 jitenKbn = setting(*record, "F_JITEN_KBN");
            // Rows stored under the other F_JITEN_KBN belong to a different period layout and are
            // passed over. The break leaves the switch only, so the loop goes on with the next
            // row.
            if (setting(row, "F_JITEN_KBN") != jitenKbn || (jitenKbn != 0 && jitenKbn != 1))
                break;
            // A rate of a period the moved dates no longer have is dropped.
            const Series& periods = area.kanteishi;
            const QString to = NzStr(row.COLDATA(QStringLiteral("F_TO"))).toString();
            const std::optional<size_t> i = startingOn(periods.starts, from);
            // The end must match as well as the start, because a period can keep its start while
            // its end moves with the valuation date.
            if (i && periods.ends[qsizetype(*i)] == to)
                setKanteishiHendoRitsu(*record, from, hendo);
            break;
        }
        default:
            break;
        }
    }
}

// ---- Settings -------------------------------------------------------------------------------------

void ClsJitenShusei::setJitenKbn(const ClsTOMJyokyo& obTFmt) {
    AreaEntry& entry = area(obTFmt);
    copySetting(*entry.record, obTFmt, "F_JITEN_KBN");
    buildPeriods(entry);
    emit ChangeJitenKbn(obTFmt);
}

// The first-row setting changes the periods themselves, so their rates start again at 0 and the
// total is recomputed before either signal goes out; listeners then read a matching state.
void ClsJitenShusei::setFirstRowKbn(const ClsTOMJyokyo& obTFmt) {
    AreaEntry& entry = area(obTFmt);
    copySetting(*entry.record, obTFmt, "F_FIRSTROW_KBN");
    buildPeriods(entry);
    recalcKanteishi(entry, obTFmt);
    emit ChangeJitenKbn(obTFmt);
    emit ChangeKanteishiHendo(obTFmt);
}

// The last-row setting changes how the total is counted and not the periods, so the entered rates
// are kept.
void ClsJitenShusei::setLastRowKbn(const ClsTOMJyokyo& obTFmt) {
    AreaEntry& entry = area(obTFmt);
    copySetting(*entry.record, obTFmt, "F_LASTROW_KBN");
    recalcKanteishi(entry, obTFmt);
    emit ChangeKanteishiHendo(obTFmt);
}

// Also lays the kanteishi periods out again, which sets their rates to 0, whichever series is
// chosen. No signal is emitted and no total recomputed.
void ClsJitenShusei::setSaiyoKbn(const ClsTOMJyokyo& obTFmt) {
    AreaEntry& entry = area(obTFmt);
    copySetting(*entry.record, obTFmt, "F_SAIYO");
    buildPeriods(entry);
}

// ---- Series ---------------------------------------------------------------------------------------

const ClsJitenShusei::AreaEntry& ClsJitenShusei::area(const TableRecord& obTFmt) const {
    return AreaWithCode(m_areas, obTFmt);
}

ClsJitenShusei::AreaEntry& ClsJitenShusei::area(const TableRecord& obTFmt) {
    // Shares the lookup with the const overload. Casting const away is allowed because this
    // overload runs on a non-const object, so the entry found is not const either.
    return const_cast<AreaEntry&>(std::as_const(*this).area(obTFmt));
}

qint32 ClsJitenShusei::KoujiCnt(const TableRecord& obTFmt) const {
    return qint32(area(obTFmt).kouji.starts.size());
}

qint32 ClsJitenShusei::KijunCnt(const TableRecord& obTFmt) const {
    return qint32(area(obTFmt).kijun.starts.size());
}

qint32 ClsJitenShusei::KanteishiCnt(const TableRecord& obTFmt) const {
    return qint32(area(obTFmt).kanteishi.starts.size());
}

QString ClsJitenShusei::StartYYMMKouji(const TableRecord& obTFmt, qint32 lnIndex) const {
    return ItemAt(area(obTFmt).kouji.starts, lnIndex);
}

QString ClsJitenShusei::EndYYMMKouji(const TableRecord& obTFmt, qint32 lnIndex) const {
    return ItemAt(area(obTFmt).kouji.ends, lnIndex);
}

QString ClsJitenShusei::StartYYMMKijun(const TableRecord& obTFmt, qint32 lnIndex) const {
    return ItemAt(area(obTFmt).kijun.starts, lnIndex);
}

QString ClsJitenShusei::EndYYMMKijun(const TableRecord& obTFmt, qint32 lnIndex) const {
    return ItemAt(area(obTFmt).kijun.ends, lnIndex);
}

// Positions count from 1, and one outside the periods gives an empty text.
QString ClsJitenShusei::StartYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const {
    const QStringList& starts = area(obTFmt).kanteishi.starts;
    return lnIndex >= 1 && lnIndex <= starts.size() ? starts[lnIndex - 1] : QString();
}

QString ClsJitenShusei::EndYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const {
    return ItemAt(area(obTFmt).kanteishi.ends, lnIndex);
}

namespace {

// The date must equal the start of an entry as text; a date inside a period is not found. The 0
// for an unknown date looks the same as a stored 0.
double valueStartingOn(const QStringList& starts, const std::vector<double>& values, const QString& szDate) {
    const std::optional<size_t> i = startingOn(starts, szDate);
    return i ? values[*i] : 0.0;
}

}  // namespace

double ClsJitenShusei::KoujiHendo(const TableRecord& obTFmt, const QString& szDate) const {
    const Series& series = area(obTFmt).kouji;
    return valueStartingOn(series.starts, series.rates, szDate);
}

double ClsJitenShusei::KijunHendo(const TableRecord& obTFmt, const QString& szDate) const {
    const Series& series = area(obTFmt).kijun;
    return valueStartingOn(series.starts, series.rates, szDate);
}

double ClsJitenShusei::KoujiKakaku(const TableRecord& obTFmt, const QString& szDate) const {
    const Series& series = area(obTFmt).kouji;
    return valueStartingOn(series.starts, series.prices, szDate);
}

double ClsJitenShusei::KijunKakaku(const TableRecord& obTFmt, const QString& szDate) const {
    const Series& series = area(obTFmt).kijun;
    return valueStartingOn(series.starts, series.prices, szDate);
}

double ClsJitenShusei::KanteishiHendoRitsu(const TableRecord& obTFmt, const QString& szDate) const {
    const Series& series = area(obTFmt).kanteishi;
    return valueStartingOn(series.starts, series.rates, szDate);
}

// The rates of the whole series are derived again, as one price can bear on more than one rate,
// and then the total from those rates. A date that starts no entry changes no price, yet the
// recomputing and the signal still happen.
void ClsJitenShusei::setKoujiKakaku(const ClsTOMJyokyo& obTFmt, const QString& szDate, double dKakaku) {
    Series& series = area(obTFmt).kouji;
    if (const std::optional<size_t> i = startingOn(series.starts, szDate))
        series.prices[*i] = dKakaku;
    series.rates = RatesFromPrices(series.prices);
    series.total = KoujiTotal(series.starts, series.rates, KakakuJiten());
    emit ChangeKoujiHendo(obTFmt);
}

void ClsJitenShusei::setKijunKakaku(const ClsTOMJyokyo& obTFmt, const QString& szDate, double dKakaku) {
    Series& series = area(obTFmt).kijun;
    if (const std::optional<size_t> i = startingOn(series.starts, szDate))
        series.prices[*i] = dKakaku;
    series.rates = RatesFromPrices(series.prices);
    series.total = KijunTotal(series.starts, series.rates, KakakuJiten());
    emit ChangeKijunHendo(obTFmt);
}

void ClsJitenShusei::setKanteishiHendoRitsu(const ClsTOMJyokyo& obTFmt, const QString& szDate, double dHendoRitsu) {
    AreaEntry& entry = area(obTFmt);
    if (const std::optional<size_t> i = startingOn(entry.kanteishi.starts, szDate))
        entry.kanteishi.rates[*i] = dHendoRitsu;
    recalcKanteishi(entry, obTFmt);
    emit ChangeKanteishiHendo(obTFmt);
}

// Takes both settings from the record handed in, not from the area's own, so a caller's record has
// to agree with the area's or the total will not fit what index() gives. With an F_JITEN_KBN other
// than 0 or 1 the former total stays.
void ClsJitenShusei::recalcKanteishi(AreaEntry& area, const TableRecord& obTFmt) const {
    const qint32 jitenKbn = setting(obTFmt, "F_JITEN_KBN");
    if (jitenKbn != 0 && jitenKbn != 1)
        return;
    Series& periods = area.kanteishi;
    periods.total = KanteishiTotal(periods.starts, periods.ends, periods.rates, jitenKbn == 1,
                                   setting(obTFmt, "F_LASTROW_KBN") == 1, KakakuJiten());
}

double ClsJitenShusei::KoujiTotalHendo(const TableRecord& obTFmt) const {
    return area(obTFmt).kouji.total.total;
}

double ClsJitenShusei::KijunTotalHendo(const TableRecord& obTFmt) const {
    return area(obTFmt).kijun.total.total;
}

double ClsJitenShusei::KanteishiTotalHendo(const TableRecord& obTFmt) const {
    return area(obTFmt).kanteishi.total.total;
}

QString ClsJitenShusei::KoujiBun(const TableRecord& obTFmt) const {
    return area(obTFmt).kouji.total.text;
}

QString ClsJitenShusei::KijunBun(const TableRecord& obTFmt) const {
    return area(obTFmt).kijun.total.text;
}

QString ClsJitenShusei::KanteishiBun(const TableRecord& obTFmt) const {
    return area(obTFmt).kanteishi.total.text;
}

// ---- Index and period table ---------------------------------------------------------------------

double ClsJitenShusei::index(const QString& szDate, const AreaEntry& area) const {
    if (szDate.isEmpty())
        return 0;
    const TableRecord& settings = *area.record;
    const QString kakakuJiten = KakakuJiten();
    const bool ownMonths = setting(settings, "F_LASTROW_KBN") == 1;
    const Series& kanteishi = area.kanteishi;
    switch (setting(settings, "F_SAIYO")) {
    case 1: return KoujiIndex(area.kouji.starts, area.kouji.ends, area.kouji.rates, kakakuJiten, szDate);
    case 2: return KijunIndex(area.kijun.starts, area.kijun.rates, kakakuJiten, szDate);
    case 3:
        switch (setting(settings, "F_JITEN_KBN")) {
        case 0: return KanteishiIndex(kanteishi.starts, kanteishi.ends, kanteishi.rates, ownMonths, szDate);
        case 1:
            return KanteishiPairedIndex(kanteishi.starts, kanteishi.ends, kanteishi.rates, ownMonths, kakakuJiten,
                                        szDate);
        default: return 0;
        }
    default: return 0;
    }
}

double ClsJitenShusei::Index(const QString& szJitenDate, const TableRecord& obTFmt) const {
    return index(szJitenDate, area(obTFmt));
}

// Replaces the one table of this object, so rows read afterwards belong to the area built last.
// With an F_SAIYO outside 1 to 3 it is left empty.
void ClsJitenShusei::buildTable(const AreaEntry& area) {
    m_table = PeriodTable();
    const Series* series = nullptr;
    switch (setting(*area.record, "F_SAIYO")) {
    case 1: series = &area.kouji; break;
    case 2: series = &area.kijun; break;
    case 3: series = &area.kanteishi; break;
    default: return;
    }
    const QString kakakuJiten = KakakuJiten();
    const size_t n = series->rates.size();
    for (size_t i = 0; i < n; ++i) {
        TableRow row;
        row.start = series->starts[qsizetype(i)];
        row.end = series->ends[qsizetype(i)];
        // A published-point year changes by the next year's price; the valuation year by its own.
        const bool nextRate = series == &area.kouji && i + 1 < n;
        row.rate = RoundValue(series->rates[nextRate ? i + 1 : i], 2, -1);
        row.months = CountMonths(row.start, row.end);
        // The yearly rate is shared out by months: 3 percent over 8 months gives 1 + 0.03 * 8 / 12
        // = 1.02. Evaluation runs left to right from a floating-point rate, so months / 12 is
        // never an integer division.
        row.factor = 1 + row.rate / 100 * row.months / 12;
        m_table.totalMonths += row.months;
        m_table.rows.push_back(row);
    }
}

qint32 ClsJitenShusei::GetHendoTBL(const QString& szJitenDate, const TableRecord& obTFmt) {
    const AreaEntry& entry = area(obTFmt);
    buildTable(entry);
    index(szJitenDate, entry);
    return qint32(m_table.rows.size());
}

// Rebuilds the table and joins one term per row: factors 1.02 and 1.03 give "(1+0.020)X(1+0.030)".
// Three decimals are shown while the table keeps the full factor, so multiplying the printed terms
// can differ slightly. An empty table gives an empty text.
QString ClsJitenShusei::GetJitenShuseiBunsho(const QString& szJitenDate, const TableRecord& obTFmt) {
    GetHendoTBL(szJitenDate, obTFmt);
    QStringList terms;
    for (const TableRow& row : m_table.rows)
        terms << QStringLiteral("(1+%1)").arg(Format(row.factor - 1, QStringLiteral("0.000")));
    return terms.join(QStringLiteral("X"));
}

qint32 ClsJitenShusei::GetJitenShuseiHendoArrayCnt(const TableRecord& obTFmt) {
    buildTable(area(obTFmt));
    return qint32(m_table.rows.size());
}

// Reads whatever table was built last, for whichever area, so GetHendoTBL, GetJitenShuseiBunsho or
// GetJitenShuseiHendoArrayCnt has to be called for the wanted area first. The reference ends with
// the next build.
const ClsJitenShusei::TableRow& ClsJitenShusei::tableRow(qint32 lnIndex) const {
    return ItemAt(m_table.rows, lnIndex);
}

// The date text is read as one number, its digits unchanged; an empty text gives 0.
qint32 ClsJitenShusei::GetJitenShuseiHendoStartDate(qint32 lnIndex) const {
    return CLng(Val(tableRow(lnIndex).start));
}

qint32 ClsJitenShusei::GetJitenShuseiHendoEndDate(qint32 lnIndex) const {
    return CLng(Val(tableRow(lnIndex).end));
}

double ClsJitenShusei::GetJitenShuseiHendoRitsu(qint32 lnIndex) const {
    return tableRow(lnIndex).rate;
}

qint32 ClsJitenShusei::GetHendoTBLJitenMonthCnt(qint32 lnIndex) const {
    return tableRow(lnIndex).months;
}

double ClsJitenShusei::GetHendoTBLdJitenRitu(qint32 lnIndex) const {
    return tableRow(lnIndex).factor;
}

// The change over the row's own months in percent, not the yearly rate: for 3 percent a year over
// 8 months this gives 2, where GetJitenShuseiHendoRitsu gives 3.
double ClsJitenShusei::GetHendoTBLdHendoRitu(qint32 lnIndex) const {
    return (tableRow(lnIndex).factor - 1) * 100;
}

// ---- Saving -------------------------------------------------------------------------------------------

void ClsJitenShusei::SaveData(bool bUpdateFlg) {
    std::optional<Transaction> writing;
    if (bUpdateFlg)
        writing.emplace(osmira());
    for (AreaEntry& entry : m_areas)
        StoreAreaIndexes(osmira(), m_hikaku.get(), entry, bUpdateFlg,
                         [&](const LinkedCase& c) { return index(caseDate(c), entry); });
    if (writing)
        writing->commit();
}

}  // namespace pel
