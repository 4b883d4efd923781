/*
 * Turns yearly rates of change into a 100-based index for a date, area by area. Loading fills the
 * area list, finds one earliest case date across it, cuts each area's time back from the valuation
 * date into periods kept newest first, and fills in their rates through the public setters.
 * calcHendoTBL then looks up the period holding a date and multiplies that period's factor by
 * those of the newer ones. It leaves its working in one shared table, which the position-based
 * getters read, so they describe the latest calculation, whichever area it was for. SaveData runs
 * the same calculation for the comparables and overwrites that table too.
 */
#include "core/timeadjust/ClsJitenShuseiT.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/timeadjust/CountMonths.h"
#include "core/timeadjust/HendoPeriodRows.h"
#include "core/timeadjust/LinkedCases.h"
#include "core/timeadjust/TimeAdjustPeriods.h"

#include <QDate>
#include <optional>

namespace pel {

namespace {

// The decimals are passed negated, so cut(v, 4) keeps four places and cut(v, 2) keeps two.
double cut(double v, qint16 decimals) {
    return RoundValue(v, 2, qint16(-decimals));
}

}  // namespace

ClsJitenShuseiT::ClsJitenShuseiT() = default;

ClsJitenShuseiT::~ClsJitenShuseiT() {
    // Records a caller still holds must not keep the database closed here.
    for (AreaEntry& area : m_areas)
        DetachAreaCases(area);
}

void ClsJitenShuseiT::DBPath(const QString& szPath) {
    openFolder(szPath);
}

// ---- Loading ------------------------------------------------------------------------------------

void ClsJitenShuseiT::LoadData() {
    // The title comes first because the valuation date read below is taken from it.
    m_title = LoadCaseTitle(osmira());
    for (AreaCases& loaded : LoadAreaCases(osmira(), hikaku()))
        m_areas.push_back(AreaEntry{std::move(loaded), {}});

    const QString kakakuJiten = KakakuJiten();
    // Needs every area loaded: the date is the earliest of the whole folder, so an old case in one
    // area lengthens the periods of the others too.
    const QString earliest = earliestCaseDate();
    for (AreaEntry& area : m_areas)
        buildPeriods(area, kakakuJiten, earliest);
    for (AreaEntry& area : m_areas)
        loadRates(area);
}

QString ClsJitenShuseiT::caseDate(const LinkedCase& obCase) {
    const QString date = EraCaseDate(*obCase.record);
    if (!date.isEmpty() || (obCase.kind != casekind::kKouji && obCase.kind != casekind::kKijun))
        return date;
    return PointPriceDate(*obCase.record);
}

void ClsJitenShuseiT::takeEarliest(QString& szEarliest, const AreaEntry& area) {
    TakeEarliestCaseDate(szEarliest, area, &ClsJitenShuseiT::caseDate);
}

QString ClsJitenShuseiT::earliestCaseDate() const {
    QString earliest;
    for (const AreaEntry& area : m_areas)
        takeEarliest(earliest, area);
    return earliest;
}

// Clearing first drops any rates already set, so rates have to be loaded after this and not
// before. The areas share both dates and can differ only in how the oldest period starts.
void ClsJitenShuseiT::buildPeriods(AreaEntry& area, const QString& szKakakuJiten, const QString& szEarliest) const {
    area.periods.clear();
    const bool fullFirstYear = CLng(NzVal(area.record->COLDATA(QStringLiteral("F_FIRSTROW_KBN")))) == 1;
    for (const DatePeriod& period : YearlyPeriodsBack(szKakakuJiten, szEarliest, fullFirstYear)) {
        PeriodRow row;
        row.start = period.start;
        row.end = period.end;
        // The year is that of the start date and need not be unique. With a valuation date of
        // 20240701 and an earliest case of 20230301, the periods start on 20230701 and 20230301,
        // both in year 2023; only the start tells them apart.
        row.nendo = row.start.left(4);
        area.periods.push_back(row);
    }
}

void ClsJitenShuseiT::loadRates(AreaEntry& area) {
    QStringList starts;
    for (const PeriodRow& row : area.periods)
        starts << row.start;
    const qint32 code = CLng(NzVal(area.record->COLDATA(QStringLiteral("F_CODE"))));
    // The periods are copied: the setters find them again by year and start.
    const std::vector<PeriodRow> periods = area.periods;
    // Holds its own reference, so the record given to the setters and their events lives until the
    // loop ends.
    const std::shared_ptr<ClsTOMJyokyo> record = area.record;
    for (const PeriodRow& row : periods) {
        clsTOMHendo hendo;
        hendo.Clear();
        // A period without a stored row keeps its rates at 0 and raises no event.
        if (!ReadHendoPeriod(osmira(), hendo, code, row.start, starts))
            continue;
        setKoujiHendo(*record, row.nendo, NzVal(hendo.COLDATA(QStringLiteral("F_HENDO_KOUJI"))), row.start);
        setKijunHendo(*record, row.nendo, NzVal(hendo.COLDATA(QStringLiteral("F_HENDO_KIJUN"))), row.start);
        setKanteishiHendoRitsu(*record, row.nendo, NzVal(hendo.COLDATA(QStringLiteral("F_HENDO_KANTEISHI"))),
                               row.start);
        // Of the four rates this is the only one the index uses; the other three are just held
        // with the period.
        setNinteiHendo(*record, row.nendo, NzVal(hendo.COLDATA(QStringLiteral("F_HENDO_NINTEI"))), row.start);
    }
}

// ---- Areas and periods ----------------------------------------------------------------------------

const ClsJitenShuseiT::AreaEntry& ClsJitenShuseiT::area(const TableRecord& obTFmt) const {
    return AreaWithCode(m_areas, obTFmt);
}

ClsJitenShuseiT::AreaEntry& ClsJitenShuseiT::area(const TableRecord& obTFmt) {
    // The cast is sound because this overload runs only on a non-const object, whose m_areas is
    // itself modifiable.
    return const_cast<AreaEntry&>(std::as_const(*this).area(obTFmt));
}

const ClsJitenShuseiT::PeriodRow& ClsJitenShuseiT::period(const TableRecord& obTFmt, qint32 lnIndex) const {
    return ItemAt(area(obTFmt).periods, lnIndex);
}

qint32 ClsJitenShuseiT::KanteishiCnt(const TableRecord& obTFmt) const {
    return qint32(area(obTFmt).periods.size());
}

QString ClsJitenShuseiT::StartYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const {
    const std::vector<PeriodRow>& periods = area(obTFmt).periods;
    // Checked here instead of through ItemAt, so a bad position answers "" and raises nothing; the
    // year getter below relies on this.
    return lnIndex >= 1 && lnIndex <= qint32(periods.size()) ? periods[size_t(lnIndex - 1)].start : QString();
}

QString ClsJitenShuseiT::StartNendoKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const {
    return StartYYMMKanteishi(obTFmt, lnIndex).left(4);
}

QString ClsJitenShuseiT::EndYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const {
    return period(obTFmt, lnIndex).end;
}

// Stops at the first match. Without szFrom, that is the newest period of the year, so an older one
// sharing the year can be reached only by giving its start. The period table is not recomputed; it
// keeps the old rate until the next calculation.
void ClsJitenShuseiT::setRate(const ClsTOMJyokyo& obTFmt, const QString& szNendo, const QString& szFrom,
                              RateField field, double dHendoRitsu) {
    for (PeriodRow& row : area(obTFmt).periods) {
        if (row.nendo == szNendo && (szFrom.isEmpty() || row.start == szFrom)) {
            row.*field = dHendoRitsu;
            return;
        }
    }
}

void ClsJitenShuseiT::setKoujiHendo(const ClsTOMJyokyo& obTFmt, const QString& szNendo, double dHendoRitsu,
                                    const QString& szFrom) {
    setRate(obTFmt, szNendo, szFrom, &PeriodRow::kouji, dHendoRitsu);
    emit ChangeKoujiHendo(obTFmt);
}

void ClsJitenShuseiT::setKijunHendo(const ClsTOMJyokyo& obTFmt, const QString& szNendo, double dHendoRitsu,
                                    const QString& szFrom) {
    setRate(obTFmt, szNendo, szFrom, &PeriodRow::kijun, dHendoRitsu);
    emit ChangeKijunHendo(obTFmt);
}

void ClsJitenShuseiT::setKanteishiHendoRitsu(const ClsTOMJyokyo& obTFmt, const QString& szNendo, double dHendoRitsu,
                                             const QString& szFrom) {
    setRate(obTFmt, szNendo, szFrom, &PeriodRow::kanteishi, dHendoRitsu);
    emit ChangeKanteishiHendo(obTFmt);
}

void ClsJitenShuseiT::setNinteiHendo(const ClsTOMJyokyo& obTFmt, const QString& szNendo, double dHendoRitsu,
                                     const QString& szFrom) {
    setRate(obTFmt, szNendo, szFrom, &PeriodRow::nintei, dHendoRitsu);
    emit ChangeNinteiHendo(obTFmt);
}

// ---- Index ------------------------------------------------------------------------------------------

double ClsJitenShuseiT::calcHendoTBL(const QString& szDate, const AreaEntry& area) {
    // Reset before the search, so a date no period holds leaves the rows listed with 0 months and
    // factor 0, and a total and index of 0.
    m_table = PeriodTable();
    for (const PeriodRow& row : area.periods)
        m_table.rows.push_back({row.start, row.end, row.nintei, 0, 0});

    std::optional<size_t> held;
    for (size_t k = 0; k < m_table.rows.size() && !held; ++k)
        if (m_table.rows[k].start <= szDate && szDate < m_table.rows[k].end)
            held = k;
    if (!held)
        return 0;
    const size_t i = *held;

    const auto f = [&](size_t k) { return 1 + m_table.rows[k].rate / 100; };
    TableRow& own = m_table.rows[i];
    const qint32 b = CountMonths(szDate, own.end);
    const bool ownMonths = CLng(NzVal(area.record->COLDATA(QStringLiteral("F_LASTROW_KBN")))) == 1;
    const qint32 c = ownMonths ? CountMonths(own.start, own.end) : 12;
    // Rounding to Currency's four decimals removes the binary residue of 1.023 − 1, which could
    // otherwise make the later cut lose a unit in the last place. It also drops any part of a rate
    // finer than 0.01 per cent.
    const double r = Currency::fromDouble(f(i) - 1).toDouble();
    double factor = 1;
    // Example: rate 2.3 with 5 months left gives 1 + 0.023 × 5 ÷ 12, cut to 1.0095. If the rate
    // covers the period's own 8 months instead, it is 1 + 0.023 × 5 ÷ 8, cut to 1.0143.
    if (b == 12)
        factor = 1 + r;
    else if (c != 0)
        factor = 1 + r * b / c;
    own.months = b;
    own.factor = cut(factor, 4);

    // Rows before i are the newer periods, and the loop does nothing when i is 0. They always
    // count by twelfths, whatever F_LASTROW_KBN says. Rows after i are older than the case and
    // keep 0 months and factor 0.
    for (size_t k = i; k-- > 0;) {
        TableRow& row = m_table.rows[k];
        row.months = CountMonths(row.start, row.end);
        row.factor = row.months == 12 ? f(k) : cut(1 + (f(k) - 1) * row.months / 12, 4);
    }

    double product = 1;
    for (size_t k = 0; k <= i; ++k) {
        m_table.totalMonths += m_table.rows[k].months;
        product = k == 0 ? m_table.rows[k].factor : product * m_table.rows[k].factor;
    }
    // Only the finished product is cut to two decimals. Example: 1.023 for a full newer year times
    // 1.0054 for 5 months gives 1.0285242, so the index is 102.85 and the total is 17 months.
    m_table.index = cut(product * 100, 2);
    return m_table.index;
}

qint32 ClsJitenShuseiT::GetHendoTBL(const QString& szJitenDate, const TableRecord& obTFmt) {
    // The area is looked up first, so an unknown one raises before the previous table is lost.
    const AreaEntry& entry = area(obTFmt);
    calcHendoTBL(szJitenDate, entry);
    return qint32(entry.periods.size());
}

qint32 ClsJitenShuseiT::GetJitenShuseiHendoArrayCnt(const TableRecord&) const {
    // The area argument is ignored: this counts the rows of the last calculation, 0 before the
    // first.
    return qint32(m_table.rows.size());
}

const ClsJitenShuseiT::TableRow& ClsJitenShuseiT::tableRow(qint32 lnIndex) const {
    return ItemAt(m_table.rows, lnIndex);
}

qint32 ClsJitenShuseiT::GetJitenShuseiHendoStartDate(qint32 lnIndex) const {
    return CLng(Val(tableRow(lnIndex).start));
}

qint32 ClsJitenShuseiT::GetJitenShuseiHendoEndDate(qint32 lnIndex) const {
    return CLng(Val(tableRow(lnIndex).end));
}

double ClsJitenShuseiT::GetJitenShuseiHendoRitsu(qint32 lnIndex) const {
    return tableRow(lnIndex).rate;
}

qint32 ClsJitenShuseiT::GetHendoTBLJitenMonthCnt(qint32 lnIndex) const {
    return tableRow(lnIndex).months;
}

double ClsJitenShuseiT::GetHendoTBLdJitenRitu(qint32 lnIndex) const {
    return tableRow(lnIndex).factor;
}

qint32 ClsJitenShuseiT::GetKikanMonthCntKinrin(const TableRecord& obTFmt, const QString& StartDate,
                                               const QString& EndDate) const {
    QString earliest;
    // Uses this area's comparables only, not the folder-wide date the periods were built from.
    takeEarliest(earliest, area(obTFmt));
    if (!earliest.isEmpty() && earliest >= EndDate)
        return 0;
    // With no dated comparable, earliest is "" and a given StartDate stands. Example: for 20230101
    // to 20240101, an earliest case of 20230601 and a valuation date of 20231201, the months are
    // counted from 20230601 to 20231201.
    const QString from = StartDate <= earliest ? earliest : StartDate;
    const QString kakakuJiten = KakakuJiten();
    const QString to = EndDate > kakakuJiten ? kakakuJiten : EndDate;
    return CountMonths(from, to);
}

// ---- Saving -------------------------------------------------------------------------------------------

void ClsJitenShuseiT::SaveData(bool bUpdateFlg) {
    // Declared outside the loop so that one transaction spans all areas; an exception on the way
    // leaves before the commit.
    std::optional<Transaction> writing;
    if (bUpdateFlg)
        writing.emplace(osmira());
    for (AreaEntry& area : m_areas)
        StoreAreaIndexes(osmira(), m_hikaku.get(), area, bUpdateFlg, [&](const LinkedCase& c) {
            const QString date = caseDate(c);
            // An undated comparable gets 0 without a calculation, so the table still shows the one
            // before it.
            return date.isEmpty() ? 0.0 : calcHendoTBL(date, area);
        });
    if (writing)
        writing->commit();
}

}  // namespace pel
