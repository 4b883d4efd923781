#include "core/timeadjust/ClsJitenShuseiT.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/common/MduTBL.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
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
#include "core/timeadjust/TimeAdjustPeriods.h"

#include <QDate>
#include <QRegularExpression>
#include <optional>

namespace pel {

namespace {

QString text(const TableRecord& record, const char* column) {
    return NzStr(record.COLDATA(QLatin1String(column))).toString();
}

double number(const TableRecord& record, const char* column) {
    return NzVal(record.COLDATA(QLatin1String(column)));
}

qint32 kindOf(CaseSlot::Kind kind) {
    switch (kind) {
    case CaseSlot::Kind::PublishedPoint: return ClsJitenShuseiT::kKouji;
    case CaseSlot::Kind::BenchmarkPoint: return ClsJitenShuseiT::kKijun;
    case CaseSlot::Kind::Transaction: return ClsJitenShuseiT::kToriJirei;
    case CaseSlot::Kind::Income: return ClsJitenShuseiT::kShueki;
    }
    return 0;
}

std::shared_ptr<ComparableRecord> newComparable(CaseSlot::Kind kind) {
    switch (kind) {
    case CaseSlot::Kind::PublishedPoint: return std::make_shared<ClsTKouji>();
    case CaseSlot::Kind::BenchmarkPoint: return std::make_shared<ClsTKijun>();
    case CaseSlot::Kind::Transaction: return std::make_shared<ClsTToriJirei>();
    case CaseSlot::Kind::Income: return std::make_shared<ClsTShueki>();
    }
    return nullptr;
}

// The slot names the comparable: numbers and price date equal, texts as texts, numbers as numbers.
bool slotNames(const TableRecord& obSlots, const CaseSlot& slot, const TableRecord& obCase) {
    if (text(obSlots, slot.number1) != text(obCase, "F_NUMBER1") || text(obSlots, slot.date) != text(obCase, "F_JITEN"))
        return false;
    if (!slot.isPoint())
        return number(obSlots, slot.number2) == number(obCase, "F_NUMBER3");
    return number(obSlots, slot.number2) == number(obCase, "F_NUMBER2") &&
           number(obSlots, slot.number3) == number(obCase, "F_NUMBER3");
}

// An era date "YYMMDD" beside its era as "yyyymmdd"; "" when it gives no date of the calendar.
QString seireki(const QString& szEra, const QString& szWareki) {
    EraDate date;
    date.EraName = szEra;
    date.WarekiYMD = szWareki;
    WarekiToSeireki(date);
    return QDate::fromString(date.SeirekiYMD, QStringLiteral("yyyyMMdd")).isValid() ? date.SeirekiYMD : QString();
}

double cut(double v, qint16 decimals) {
    return RoundValue(v, 2, qint16(-decimals));
}

[[noreturn]] void subscriptOutOfRange() {
    throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("インデックスが有効範囲にありません。"));
}

template <class List>
const auto& at(const List& list, qint32 lnIndex) {
    if (lnIndex < 1 || lnIndex > qint32(list.size()))
        subscriptOutOfRange();
    return list[size_t(lnIndex - 1)];
}

}  // namespace

ClsJitenShuseiT::ClsJitenShuseiT() = default;

ClsJitenShuseiT::~ClsJitenShuseiT() {
    // Records a caller still holds must not keep the database closed here.
    for (AreaEntry& area : m_areas) {
        area.record->DBHikakuObj(nullptr);
        for (SimilarAreaEntry& similar : area.similar)
            similar.record->DBHikakuObj(nullptr);
    }
    CloseDatabase(m_osmira);
    CloseDatabase(m_hikaku);
}

void ClsJitenShuseiT::DBPath(const QString& szPath) {
    m_path = szPath;
    const auto open = [&](DatabasePtr& obDB, const char* file) {
        if (obDB)
            return;
        // A file of another program is never read: closed, it fails the load as a missing one.
        if (!OpenCheckedDatabase(obDB, AddBackslash(szPath) + QLatin1String(file), false, false, true))
            CloseDatabase(obDB);
    };
    open(m_osmira, "Osmira.MDB");
    open(m_hikaku, "Hikaku.MDB");
}

Database& ClsJitenShuseiT::osmira() const {
    if (!m_osmira)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    return *m_osmira;
}

Database& ClsJitenShuseiT::hikaku() const {
    if (!m_hikaku)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    return *m_hikaku;
}

// ---- Loading ------------------------------------------------------------------------------------

void ClsJitenShuseiT::LoadData() {
    auto title = std::make_unique<ClsTOMTitle>();
    title->setCOLDATA(QStringLiteral("F_CODE"), 1);
    if (!title->ReadPrimary(osmira()))
        title->Clear();
    m_title = std::move(title);

    const size_t firstNew = m_areas.size();
    {
        RecordsetPtr rs = osmira().openSnapshot(
            QStringLiteral("SELECT * FROM %1 ORDER BY F_FUGOU, F_CODE").arg(ClsTOMJyokyo::definition().name()));
        for (; !rs->eof(); rs->moveNext()) {
            AreaEntry area;
            area.record = std::make_shared<ClsTOMJyokyo>();
            area.record->RsToObj(*rs);
            m_areas.push_back(std::move(area));
        }
    }
    for (size_t a = firstNew; a < m_areas.size(); ++a) {
        RecordsetPtr rs = osmira().openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO, F_CODE")
                .arg(ClsTOMRuiji::definition().name()),
            {m_areas[a].record->COLDATA(QStringLiteral("F_CODE"))});
        for (; !rs->eof(); rs->moveNext()) {
            SimilarAreaEntry similar;
            similar.record = std::make_shared<ClsTOMRuiji>();
            similar.record->RsToObj(*rs);
            m_areas[a].similar.push_back(std::move(similar));
        }
    }
    ComparableReads readComparables;
    for (size_t a = firstNew; a < m_areas.size(); ++a)
        for (SimilarAreaEntry& similar : m_areas[a].similar)
            similar.cases = loadCases(*similar.record, readComparables);
    for (size_t a = firstNew; a < m_areas.size(); ++a)
        m_areas[a].cases = loadCases(*m_areas[a].record, readComparables);

    const QString kakakuJiten = KakakuJiten();
    const QString earliest = earliestCaseDate();
    for (AreaEntry& area : m_areas)
        buildPeriods(area, kakakuJiten, earliest);
    for (AreaEntry& area : m_areas)
        loadRates(area);
}

std::vector<ClsJitenShuseiT::CaseEntry> ClsJitenShuseiT::loadCases(const TableRecord& obSlots,
                                                                  ComparableReads& readComparables) const {
    std::vector<CaseEntry> cases;
    for (const CaseSlot& slot : caseSlots()) {
        const QVariant number1 = obSlots.COLDATA(QLatin1String(slot.number1));
        if (RTrim(NzStr(number1).toString()).isEmpty())
            continue;
        std::shared_ptr<ComparableRecord> comparable = newComparable(slot.kind);
        comparable->Clear();
        comparable->setCOLDATA(QStringLiteral("F_NUMBER1"), number1);
        if (slot.isPoint()) {
            comparable->setCOLDATA(QStringLiteral("F_NUMBER2"), obSlots.COLDATA(QLatin1String(slot.number2)));
            comparable->setCOLDATA(QStringLiteral("F_NUMBER3"), obSlots.COLDATA(QLatin1String(slot.number3)));
        } else {
            comparable->setCOLDATA(QStringLiteral("F_NUMBER2"), 0);
            comparable->setCOLDATA(QStringLiteral("F_NUMBER3"), obSlots.COLDATA(QLatin1String(slot.number2)));
        }
        comparable->setCOLDATA(QStringLiteral("F_JITEN"), obSlots.COLDATA(QLatin1String(slot.date)));
        // Areas and their similar areas share their comparables: each is read once a load.
        const QString key = QStringList{QString::number(kindOf(slot.kind)), CStr(comparable->COLDATA(QStringLiteral("F_NUMBER1"))),
                                        CStr(comparable->COLDATA(QStringLiteral("F_NUMBER2"))),
                                        CStr(comparable->COLDATA(QStringLiteral("F_NUMBER3"))),
                                        CStr(comparable->COLDATA(QStringLiteral("F_JITEN")))}
                                .join(QChar(0));
        auto found = readComparables.find(key);
        if (found == readComparables.end()) {
            const bool read = comparable->ReadNo(hikaku());
            found = readComparables.emplace(key, read ? comparable : nullptr).first;
            if (read) {
                cases.push_back({std::move(comparable), kindOf(slot.kind)});
                continue;
            }
        }
        if (found->second) {
            comparable->CopyData(*found->second);
            cases.push_back({std::move(comparable), kindOf(slot.kind)});
        }
    }
    return cases;
}

QString ClsJitenShuseiT::caseDate(const TableRecord& obCase) {
    const QString era = text(obCase, "F_JIREI_JITEN_ERA");
    const QVariant yy = obCase.COLDATA(QStringLiteral("F_JIREI_JITEN_YY"));
    const QVariant mm = obCase.COLDATA(QStringLiteral("F_JIREI_JITEN_MM"));
    const QVariant dd = obCase.COLDATA(QStringLiteral("F_JIREI_JITEN_DD"));
    if (era.isEmpty() || NzVal(yy) == 0 || NzVal(mm) == 0 || NzVal(dd) == 0)
        return QString();
    const QString pattern = QStringLiteral("00");
    return seireki(era, Format(yy, pattern) + Format(mm, pattern) + Format(dd, pattern));
}

void ClsJitenShuseiT::takeEarliest(QString& szEarliest, const AreaEntry& area) {
    const auto consider = [&](const std::vector<CaseEntry>& cases) {
        for (const CaseEntry& c : cases) {
            const QString date = caseDate(*c.record);
            if (!date.isEmpty() && (szEarliest.isEmpty() || date < szEarliest))
                szEarliest = date;
        }
    };
    for (const SimilarAreaEntry& similar : area.similar)
        consider(similar.cases);
    consider(area.cases);
}

QString ClsJitenShuseiT::earliestCaseDate() const {
    QString earliest;
    for (const AreaEntry& area : m_areas)
        takeEarliest(earliest, area);
    return earliest;
}

void ClsJitenShuseiT::buildPeriods(AreaEntry& area, const QString& szKakakuJiten, const QString& szEarliest) const {
    area.periods.clear();
    const bool fullFirstYear = CLng(NzVal(area.record->COLDATA(QStringLiteral("F_FIRSTROW_KBN")))) == 1;
    for (const DatePeriod& period : YearlyPeriodsBack(szKakakuJiten, szEarliest, fullFirstYear)) {
        PeriodRow row;
        row.start = period.start;
        row.end = period.end;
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
    const std::shared_ptr<ClsTOMJyokyo> record = area.record;
    for (const PeriodRow& row : periods) {
        clsTOMHendo hendo;
        hendo.Clear();
        if (!ReadHendoPeriod(osmira(), hendo, code, row.start, starts))
            continue;
        setKoujiHendo(*record, row.nendo, NzVal(hendo.COLDATA(QStringLiteral("F_HENDO_KOUJI"))), row.start);
        setKijunHendo(*record, row.nendo, NzVal(hendo.COLDATA(QStringLiteral("F_HENDO_KIJUN"))), row.start);
        setKanteishiHendoRitsu(*record, row.nendo, NzVal(hendo.COLDATA(QStringLiteral("F_HENDO_KANTEISHI"))),
                               row.start);
        setNinteiHendo(*record, row.nendo, NzVal(hendo.COLDATA(QStringLiteral("F_HENDO_NINTEI"))), row.start);
    }
}

// ---- Areas and periods ----------------------------------------------------------------------------

qint32 ClsJitenShuseiT::findAreaIndex(const TableRecord& obTFmt) const {
    const double code = NzVal(obTFmt.COLDATA(QStringLiteral("F_CODE")));
    for (size_t i = 0; i < m_areas.size(); ++i)
        if (NzVal(m_areas[i].record->COLDATA(QStringLiteral("F_CODE"))) == code)
            return qint32(i + 1);
    return 0;
}

const ClsJitenShuseiT::AreaEntry& ClsJitenShuseiT::area(const TableRecord& obTFmt) const {
    return at(m_areas, findAreaIndex(obTFmt));
}

ClsJitenShuseiT::AreaEntry& ClsJitenShuseiT::area(const TableRecord& obTFmt) {
    return const_cast<AreaEntry&>(std::as_const(*this).area(obTFmt));
}

const ClsJitenShuseiT::PeriodRow& ClsJitenShuseiT::period(const TableRecord& obTFmt, qint32 lnIndex) const {
    return at(area(obTFmt).periods, lnIndex);
}

const ClsJitenShuseiT::SimilarAreaEntry& ClsJitenShuseiT::similar(const TableRecord& obTFmt,
                                                                  qint32 lnRuijiIndex) const {
    return at(area(obTFmt).similar, lnRuijiIndex);
}

QString ClsJitenShuseiT::KakakuJiten() const {
    if (!m_title)
        return QString();
    const QString era = text(*m_title, "F_JITEN_ERA");
    const QString wareki = m_title->kakakuJitenWareki();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (era.isEmpty() || !sixDigits.match(wareki).hasMatch())
        return QString();
    EraDate date;
    date.EraName = era;
    date.WarekiYMD = wareki;
    WarekiToSeireki(date);
    return date.SeirekiYMD;
}

qint32 ClsJitenShuseiT::KanteishiCnt(const TableRecord& obTFmt) const {
    return qint32(area(obTFmt).periods.size());
}

QString ClsJitenShuseiT::StartYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const {
    const std::vector<PeriodRow>& periods = area(obTFmt).periods;
    return lnIndex >= 1 && lnIndex <= qint32(periods.size()) ? periods[size_t(lnIndex - 1)].start : QString();
}

QString ClsJitenShuseiT::StartNendoKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const {
    return StartYYMMKanteishi(obTFmt, lnIndex).left(4);
}

QString ClsJitenShuseiT::EndYYMMKanteishi(const TableRecord& obTFmt, qint32 lnIndex) const {
    return period(obTFmt, lnIndex).end;
}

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
    const double r = Currency::fromDouble(f(i) - 1).toDouble();
    double factor = 1;
    if (b == 12)
        factor = 1 + r;
    else if (c != 0)
        factor = 1 + r * b / c;
    own.months = b;
    own.factor = cut(factor, 4);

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
    m_table.index = cut(product * 100, 2);
    return m_table.index;
}

qint32 ClsJitenShuseiT::GetHendoTBL(const QString& szJitenDate, const TableRecord& obTFmt) {
    const AreaEntry& entry = area(obTFmt);
    calcHendoTBL(szJitenDate, entry);
    return qint32(entry.periods.size());
}

qint32 ClsJitenShuseiT::GetJitenShuseiHendoArrayCnt(const TableRecord&) const {
    return qint32(m_table.rows.size());
}

const ClsJitenShuseiT::TableRow& ClsJitenShuseiT::tableRow(qint32 lnIndex) const {
    return at(m_table.rows, lnIndex);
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
    takeEarliest(earliest, area(obTFmt));
    if (!earliest.isEmpty() && earliest >= EndDate)
        return 0;
    const QString from = StartDate <= earliest ? earliest : StartDate;
    const QString kakakuJiten = KakakuJiten();
    const QString to = EndDate > kakakuJiten ? kakakuJiten : EndDate;
    return CountMonths(from, to);
}

// ---- Saving -------------------------------------------------------------------------------------------

void ClsJitenShuseiT::storeIndexes(TableRecord& obSlots, const std::vector<CaseEntry>& cases, const AreaEntry& area) {
    for (const CaseEntry& c : cases) {
        const QString date = caseDate(*c.record);
        const double index = date.isEmpty() ? 0.0 : calcHendoTBL(date, area);
        for (const CaseSlot& slot : caseSlots())
            if (kindOf(slot.kind) == c.kind && slotNames(obSlots, slot, *c.record))
                obSlots.setCOLDATA(QLatin1String(slot.rate), index);
    }
}

void ClsJitenShuseiT::SaveData(bool bUpdateFlg) {
    std::optional<Transaction> writing;
    if (bUpdateFlg)
        writing.emplace(osmira());
    for (AreaEntry& area : m_areas) {
        for (SimilarAreaEntry& similar : area.similar) {
            similar.record->DBHikakuObj(m_hikaku.get());
            storeIndexes(*similar.record, similar.cases, area);
            if (bUpdateFlg)
                requireSuccess(similar.record->UpdateRec(osmira()));
        }
        area.record->DBHikakuObj(m_hikaku.get());
        if (bUpdateFlg)
            area.record->ReadPrimary(osmira());  // the stored row is what gets written
        storeIndexes(*area.record, area.cases, area);
        if (bUpdateFlg)
            requireSuccess(area.record->UpdateRec(osmira()));
    }
    if (writing)
        writing->commit();
}

// ---- Comparables ----------------------------------------------------------------------------------------

qint32 ClsJitenShuseiT::RuijiTreeCnt(const TableRecord& obTFmt) const {
    return qint32(area(obTFmt).similar.size());
}

std::shared_ptr<ClsTOMRuiji> ClsJitenShuseiT::RuijiObj(const TableRecord& obTFmt, qint32 lnRuijiIndex) const {
    return similar(obTFmt, lnRuijiIndex).record;
}

qint32 ClsJitenShuseiT::HikakuCnt(const TableRecord& obTFmt, qint32 lnRuijiIndex) const {
    return qint32(similar(obTFmt, lnRuijiIndex).cases.size());
}

qint32 ClsJitenShuseiT::DataKbn(const TableRecord& obTFmt, qint32 lnRuijiIndex, qint32 lnHikakuIndex) const {
    return at(similar(obTFmt, lnRuijiIndex).cases, lnHikakuIndex).kind;
}

std::shared_ptr<ComparableRecord> ClsJitenShuseiT::HikakuDataObj(const TableRecord& obTFmt, qint32 lnRuijiIndex,
                                                                 qint32 lnHikakuIndex) const {
    return at(similar(obTFmt, lnRuijiIndex).cases, lnHikakuIndex).record;
}

qint32 ClsJitenShuseiT::KinrinHikakuCnt(const TableRecord& obTFmt) const {
    return qint32(area(obTFmt).cases.size());
}

qint32 ClsJitenShuseiT::KinrinDataKbn(const TableRecord& obTFmt, qint32 lnHikakuIndex) const {
    return at(area(obTFmt).cases, lnHikakuIndex).kind;
}

std::shared_ptr<ComparableRecord> ClsJitenShuseiT::KinrinHikakuDataObj(const TableRecord& obTFmt,
                                                                       qint32 lnHikakuIndex) const {
    return at(area(obTFmt).cases, lnHikakuIndex).record;
}

}  // namespace pel
