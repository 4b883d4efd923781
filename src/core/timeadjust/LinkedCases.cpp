/*
 * Ties the areas and similar areas of a case folder to the comparables their slots adopt, and
 * writes computed indexes back into those slots. Opening the two databases records failures
 * instead of raising them; RequireDatabase raises them once a database is needed. LoadAreaCases
 * reads the areas, then their similar areas, then the comparables, sharing one lookup cache across
 * the load. StoreAreaIndexes finds the slots again by comparable numbers and price date, not by
 * position, so a slot re-read from the database still gets the right index. CaseFolderCases owns
 * the open databases and answers index-based queries on the linked areas.
 */
#include "core/timeadjust/LinkedCases.h"

#include "core/common/DatabaseOwner.h"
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
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"

#include <QDate>
#include <QRegularExpression>
#include <map>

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
    case CaseSlot::Kind::PublishedPoint: return casekind::kKouji;
    case CaseSlot::Kind::BenchmarkPoint: return casekind::kKijun;
    case CaseSlot::Kind::Transaction: return casekind::kToriJirei;
    case CaseSlot::Kind::Income: return casekind::kShueki;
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
    // The first number and the price date are compared as exact text, so a difference in padding
    // or trailing blanks makes the slot name another comparable.
    if (text(obSlots, slot.number1) != text(obCase, "F_NUMBER1") || text(obSlots, slot.date) != text(obCase, "F_JITEN"))
        return false;
    // A slot that is no point has a single further number, kept in its second number column but
    // matched with F_NUMBER3 of the comparable: 12 there matches F_NUMBER3 = 12, whatever
    // F_NUMBER2 holds. loadCases fills the lookup record by the same mapping, so the two must
    // change together.
    if (!slot.isPoint())
        return number(obSlots, slot.number2) == number(obCase, "F_NUMBER3");
    return number(obSlots, slot.number2) == number(obCase, "F_NUMBER2") &&
           number(obSlots, slot.number3) == number(obCase, "F_NUMBER3");
}

// The comparables a load has looked up, by kind, numbers and date (nullptr: not found).
using ComparableReads = std::map<QString, std::shared_ptr<ComparableRecord>>;

// The comparables the record's slots adopt, in slot order, each a record of its own.
std::vector<LinkedCase> loadCases(Database& obHikaku, const TableRecord& obSlots, ComparableReads& readComparables) {
    // The list holds only the slots whose comparable was found. A position in it is therefore not
    // a slot number, which is why storeIndexes matches by content.
    std::vector<LinkedCase> cases;
    for (const CaseSlot& slot : caseSlots()) {
        const QVariant number1 = obSlots.COLDATA(QLatin1String(slot.number1));
        // A first number that is empty or only blanks marks an unused slot; it leaves no
        // placeholder in the list.
        if (RTrim(NzStr(number1).toString()).isEmpty())
            continue;
        std::shared_ptr<ComparableRecord> comparable = newComparable(slot.kind);
        comparable->Clear();
        comparable->setCOLDATA(QStringLiteral("F_NUMBER1"), number1);
        if (slot.isPoint()) {
            comparable->setCOLDATA(QStringLiteral("F_NUMBER2"), obSlots.COLDATA(QLatin1String(slot.number2)));
            comparable->setCOLDATA(QStringLiteral("F_NUMBER3"), obSlots.COLDATA(QLatin1String(slot.number3)));
        } else {
            // The slot has no column for F_NUMBER2 here, so the lookup fixes it at 0 and takes
            // F_NUMBER3 from the slot's second number, as slotNames does.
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
            // A lookup that finds nothing is cached as nullptr, so a missing comparable named by
            // many slots is searched for once a load and left out each time.
            const bool read = comparable->ReadNo(obHikaku);
            found = readComparables.emplace(key, read ? comparable : nullptr).first;
            if (read) {
                // The first slot to name a comparable takes the very record that was read, which
                // the cache also points to. The cache took its own reference before this move, so
                // the entry stays valid.
                cases.push_back({std::move(comparable), kindOf(slot.kind)});
                continue;
            }
        }
        if (found->second) {
            // Later slots get a copy in their own record, so changing one linked case does not
            // change another that names the same comparable.
            comparable->CopyData(*found->second);
            cases.push_back({std::move(comparable), kindOf(slot.kind)});
        }
    }
    return cases;
}

// Asks for one index per linked case and writes it to the rate column of every slot of that kind
// naming the comparable. If two slots name the same one, the list has two cases and each writes
// both slots, so the later case's index remains. A case that no slot names any more changes
// nothing. Only the record in memory is touched.
void storeIndexes(TableRecord& obSlots, const std::vector<LinkedCase>& cases, const CaseIndexOf& indexOf) {
    for (const LinkedCase& c : cases) {
        const double index = indexOf(c);
        for (const CaseSlot& slot : caseSlots())
            if (kindOf(slot.kind) == c.kind && slotNames(obSlots, slot, *c.record))
                obSlots.setCOLDATA(QLatin1String(slot.rate), index);
    }
}

}  // namespace

void OpenCaseFolderDatabases(const QString& szPath, DatabasePtr& obOsmira, DatabasePtr& obHikaku,
                             std::exception_ptr& osmiraFailure, std::exception_ptr& hikakuFailure) {
    // A database that is already open is kept, whatever path is passed. Each file has its own
    // failure, so one that cannot be opened does not stop the other from being tried.
    const auto open = [&](DatabasePtr& obDB, std::exception_ptr& failure, const char* file) {
        if (obDB)
            return;
        // A file of another program is never read: closed, it fails the load with its warning.
        if (!OpenOwnedDatabase(obDB, AddBackslash(szPath) + QLatin1String(file), failure))
            CloseDatabase(obDB);
    };
    open(obOsmira, osmiraFailure, "Osmira.MDB");
    open(obHikaku, hikakuFailure, "Hikaku.MDB");
}

// Turns a failure kept at opening into an exception at the point of use. The original error is
// rethrown if there is one; otherwise, as when opening was never tried, the error is that of an
// unset object.
Database& RequireDatabase(const DatabasePtr& obDB, const std::exception_ptr& failure) {
    if (!obDB) {
        if (failure)
            std::rethrow_exception(failure);
        throw VbError(vberr::ObjectNotSet, QStringLiteral("オブジェクト変数が設定されていません。"));
    }
    return *obDB;
}

// The title is the row with F_CODE 1. When it cannot be read the caller still gets a record, a
// cleared one, so the result is never null.
std::unique_ptr<ClsTOMTitle> LoadCaseTitle(Database& obOsmira) {
    auto title = std::make_unique<ClsTOMTitle>();
    title->setCOLDATA(QStringLiteral("F_CODE"), 1);
    if (!title->ReadPrimary(obOsmira))
        title->Clear();
    return title;
}

// Converts the era name and a six-digit era date (two digits each for year, month and day) to a
// Western date: 令和 with 060401 becomes 20240401. With no era, or anything but six digits, the
// result is empty and no conversion is tried.
QString TitleKakakuJiten(const ClsTOMTitle& obTitle) {
    const QString era = text(obTitle, "F_JITEN_ERA");
    const QString wareki = obTitle.kakakuJitenWareki();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    if (era.isEmpty() || !sixDigits.match(wareki).hasMatch())
        return QString();
    EraDate date;
    date.EraName = era;
    date.WarekiYMD = wareki;
    WarekiToSeireki(date);
    return date.SeirekiYMD;
}

std::vector<AreaCases> LoadAreaCases(Database& obOsmira, Database& obHikaku) {
    std::vector<AreaCases> areas;
    {
        // The areas are collected in full and this snapshot released at the end of the block
        // before the similar areas are queried.
        RecordsetPtr rs = obOsmira.openSnapshot(
            QStringLiteral("SELECT * FROM %1 ORDER BY F_FUGOU, F_CODE").arg(ClsTOMJyokyo::definition().name()));
        for (; !rs->eof(); rs->moveNext()) {
            AreaCases area;
            area.record = std::make_shared<ClsTOMJyokyo>();
            area.record->RsToObj(*rs);
            areas.push_back(std::move(area));
        }
    }
    for (AreaCases& area : areas) {
        // F_GYO, then F_CODE, fixes the order of the similar areas, and with it the index by which
        // RuijiObj and HikakuCnt reach them.
        RecordsetPtr rs = obOsmira.openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? ORDER BY F_GYO, F_CODE")
                .arg(ClsTOMRuiji::definition().name()),
            {area.record->COLDATA(QStringLiteral("F_CODE"))});
        for (; !rs->eof(); rs->moveNext()) {
            SimilarAreaCases similar;
            similar.record = std::make_shared<ClsTOMRuiji>();
            similar.record->RsToObj(*rs);
            area.similar.push_back(std::move(similar));
        }
    }
    // One cache serves both loops below, so a comparable adopted by an area and by its similar
    // areas is read from the database once.
    ComparableReads readComparables;
    for (AreaCases& area : areas)
        for (SimilarAreaCases& similar : area.similar)
            similar.cases = loadCases(obHikaku, *similar.record, readComparables);
    for (AreaCases& area : areas)
        area.cases = loadCases(obHikaku, *area.record, readComparables);
    return areas;
}

// Builds the date from separate era, year, month and day columns, padding each number to two
// digits: 平成, 30, 4, 1 gives 300401 and then 20180401. A missing era or a zero part gives an empty
// text.
QString EraCaseDate(const TableRecord& obCase) {
    const QString era = text(obCase, "F_JIREI_JITEN_ERA");
    const QVariant yy = obCase.COLDATA(QStringLiteral("F_JIREI_JITEN_YY"));
    const QVariant mm = obCase.COLDATA(QStringLiteral("F_JIREI_JITEN_MM"));
    const QVariant dd = obCase.COLDATA(QStringLiteral("F_JIREI_JITEN_DD"));
    if (era.isEmpty() || NzVal(yy) == 0 || NzVal(mm) == 0 || NzVal(dd) == 0)
        return QString();
    const QString pattern = QStringLiteral("00");
    EraDate date;
    date.EraName = era;
    date.WarekiYMD = Format(yy, pattern) + Format(mm, pattern) + Format(dd, pattern);
    WarekiToSeireki(date);
    // Parts that are each nonzero can still form no real day, such as 30 February; the calendar
    // check turns those into an empty text too.
    return QDate::fromString(date.SeirekiYMD, QStringLiteral("yyyyMMdd")).isValid() ? date.SeirekiYMD : QString();
}

QString PointPriceDate(const TableRecord& obPoint) {
    const QString jiten = text(obPoint, "F_JITEN");
    return QDate::fromString(jiten, QStringLiteral("yyyyMMdd")).isValid() ? jiten : QString();
}

// Lowers szEarliest to the earliest date among the area's own and its similar areas' cases. It is
// input as well as output: an empty text means no date so far, and calls for several areas in turn
// accumulate. Cases with an empty date are passed over. The comparison is by text, which follows
// the calendar only while caseDate returns yyyyMMdd: 20231231 sorts before 20240101.
void TakeEarliestCaseDate(QString& szEarliest, const AreaCases& area, const CaseDateOf& caseDate) {
    const auto consider = [&](const std::vector<LinkedCase>& cases) {
        for (const LinkedCase& c : cases) {
            const QString date = caseDate(c);
            if (!date.isEmpty() && (szEarliest.isEmpty() || date < szEarliest))
                szEarliest = date;
        }
    };
    for (const SimilarAreaCases& similar : area.similar)
        consider(similar.cases);
    consider(area.cases);
}

namespace {

// A row deleted since the load (by another screen or machine) has nothing left to hold an index,
// so it is passed over; a row that is still there but cannot be written fails the save.
void requireWrittenUnlessGone(bool bWritten, const TableRecord& obTFmt, Database& obDB) {
    if (bWritten)
        return;
    // A failed update does not tell a deleted row from one that could not be written, so the row
    // is counted by its F_CODE: 0 lets the save go on, 1 fails it.
    const QVariant stillThere =
        obDB.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE F_CODE = ?").arg(obTFmt.TableName()),
                    {obTFmt.COLDATA(QStringLiteral("F_CODE"))});
    requireSuccess(stillThere.toLongLong() == 0);
}

}  // namespace

// Stores the similar areas first, then the area itself. Without bUpdate the indexes go only into
// the loaded records; with it each record is also written to the database.
void StoreAreaIndexes(Database& obOsmira, Database* obHikaku, AreaCases& area, bool bUpdate,
                      const CaseIndexOf& indexOf) {
    for (SimilarAreaCases& similar : area.similar) {
        similar.record->DBHikakuObj(obHikaku);
        storeIndexes(*similar.record, similar.cases, indexOf);
        if (bUpdate)
            requireWrittenUnlessGone(similar.record->UpdateRec(obOsmira), *similar.record, obOsmira);
    }
    area.record->DBHikakuObj(obHikaku);
    // The area is read again before its indexes go in, so that the update does not put back column
    // values from the time of loading. If its slots were changed meanwhile, only those still
    // naming a loaded comparable take an index. When the area is gone, the similar areas written
    // above stay written.
    if (bUpdate && !area.record->ReadPrimary(obOsmira))
        return;  // the area is gone: nothing to write
    storeIndexes(*area.record, area.cases, indexOf);
    if (bUpdate)
        requireWrittenUnlessGone(area.record->UpdateRec(obOsmira), *area.record, obOsmira);
}

// Undoes the DBHikakuObj calls of StoreAreaIndexes. The records are shared and may outlive the
// database handed to them, so this belongs before that database is closed.
void DetachAreaCases(AreaCases& area) {
    area.record->DBHikakuObj(nullptr);
    for (SimilarAreaCases& similar : area.similar)
        similar.record->DBHikakuObj(nullptr);
}

double AreaCode(const TableRecord& obTFmt) {
    return NzVal(obTFmt.COLDATA(QStringLiteral("F_CODE")));
}

CaseFolderCases::CaseFolderCases() = default;

CaseFolderCases::~CaseFolderCases() {
    CloseDatabase(m_osmira);
    CloseDatabase(m_hikaku);
}

// Raises no opening failure that was recorded; it stays in the member beside its database until
// that database is required.
void CaseFolderCases::openFolder(const QString& szPath) {
    m_path = szPath;
    OpenCaseFolderDatabases(szPath, m_osmira, m_hikaku, m_osmiraFailure, m_hikakuFailure);
}

QString CaseFolderCases::KakakuJiten() const {
    return m_title ? TitleKakakuJiten(*m_title) : QString();
}

qint32 CaseFolderCases::RuijiTreeCnt(const TableRecord& obTFmt) const {
    return qint32(areaCases(obTFmt).similar.size());
}

// Hands out the loaded record itself, not a copy, so a change made through it is seen by
// everything else that uses this area.
std::shared_ptr<ClsTOMRuiji> CaseFolderCases::RuijiObj(const TableRecord& obTFmt, qint32 lnRuijiIndex) const {
    return ItemAt(areaCases(obTFmt).similar, lnRuijiIndex).record;
}

// Counts the comparables found at loading, not the slots; unused slots and unfound comparables are
// not included. This is the range for lnHikakuIndex in DataKbn and HikakuDataObj.
qint32 CaseFolderCases::HikakuCnt(const TableRecord& obTFmt, qint32 lnRuijiIndex) const {
    return qint32(ItemAt(areaCases(obTFmt).similar, lnRuijiIndex).cases.size());
}

qint32 CaseFolderCases::DataKbn(const TableRecord& obTFmt, qint32 lnRuijiIndex, qint32 lnHikakuIndex) const {
    return ItemAt(ItemAt(areaCases(obTFmt).similar, lnRuijiIndex).cases, lnHikakuIndex).kind;
}

std::shared_ptr<ComparableRecord> CaseFolderCases::HikakuDataObj(const TableRecord& obTFmt, qint32 lnRuijiIndex,
                                                                 qint32 lnHikakuIndex) const {
    return ItemAt(ItemAt(areaCases(obTFmt).similar, lnRuijiIndex).cases, lnHikakuIndex).record;
}

// This and the two methods below work on the comparables in the area's own slots, whereas the ones
// above go through a similar area.
qint32 CaseFolderCases::KinrinHikakuCnt(const TableRecord& obTFmt) const {
    return qint32(areaCases(obTFmt).cases.size());
}

qint32 CaseFolderCases::KinrinDataKbn(const TableRecord& obTFmt, qint32 lnHikakuIndex) const {
    return ItemAt(areaCases(obTFmt).cases, lnHikakuIndex).kind;
}

std::shared_ptr<ComparableRecord> CaseFolderCases::KinrinHikakuDataObj(const TableRecord& obTFmt,
                                                                       qint32 lnHikakuIndex) const {
    return ItemAt(areaCases(obTFmt).cases, lnHikakuIndex).record;
}

// Never returns normally, so a caller needs no fallback value after it.
void RaiseSubscriptOutOfRange() {
    throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("インデックスが有効範囲にありません。"));
}

}  // namespace pel
