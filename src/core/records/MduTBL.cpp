/*
 * Reads five tables of a master database into per-run caches of records and answers name, code,
 * list and date questions by scanning them. A load goes through one shared routine that needs the
 * database already open, so opening comes before the loaders and closing after them; the lookups
 * touch only the caches and work with the database closed. Rows carry both an internal F_CODE,
 * which links municipalities to prefectures, and an F_DISPCODE, and each lookup depends on being
 * given the right one. Date conversion in both directions rests on the era rows, whose F_DISPCODE
 * is itself a date.
 */
#include "core/records/MduTBL.h"

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableRecord.h"
#include "core/records/reference/ClsTEra.h"
#include "core/records/reference/ClsTKen.h"
#include "core/records/reference/ClsTShi.h"
#include "core/records/reference/ClsTTochiYouto.h"
#include "core/records/reference/ClsTYoutoChiiki.h"

#include <QDate>

#include <algorithm>

namespace pel {

// Constructor and destructor are defined here, where TableRecord is a complete type; the header
// only forward-declares it, and the unique_ptr rows cannot be destroyed without its definition.
MasterCache::MasterCache() = default;
MasterCache::~MasterCache() = default;

MasterCache& AppContext::masterCaches() {
    // Created on first use and then kept, so every caller within one context shares the same rows
    // and the same database handle.
    if (!m_masterCaches)
        m_masterCaches = std::make_shared<MasterCache>();
    return *m_masterCaches;
}

namespace {

MasterCache& caches() {
    return AppContext::current().masterCaches();
}

Database& masterDatabase() {
    MasterCache& c = caches();
    if (!c.db || !c.db->isOpen())
        raiseVbError(vberr::ObjectNotSet);
    return *c.db;
}

// Every row of the query, each in a new record of its table filled by RsToObj.
template <class Record>
void reload(MasterCache::Rows& rows, const QString& sql, const QVariantList& params = {}) {
    // Emptied before the database is asked for, so with no open database the old rows are gone by
    // the time error 91 is raised.
    rows.clear();
    Database& db = masterDatabase();
    RecordsetPtr rs = db.openSnapshot(sql, params);
    for (; !rs->eof(); rs->moveNext()) {
        auto record = std::make_unique<Record>();
        // Filled before it is added, so a record whose reading raises never enters the cache.
        record->RsToObj(*rs);
        rows.push_back(std::move(record));
    }
    CloseRecordset(rs);
}

// The cache of a master kind; nullptr for any other kind.
const MasterCache::Rows* masterRows(int nMst) {
    if (nMst < kMstEra || nMst > kMstTochiYouto)
        return nullptr;
    // Kinds count from 1 and the array from 0: kind 3 is element 2. The range check above keeps
    // the index inside the array.
    return &caches().masters[size_t(nMst - 1)];
}

double number(const TableRecord& r, const char* column) {
    return NzVal(r.COLDATA(QLatin1String(column)));
}

QString text(const TableRecord& r, const char* column) {
    return CStr(Nz(r.COLDATA(QLatin1String(column)), QString()));
}

double dispCode(const TableRecord& r) {
    return number(r, "F_DISPCODE");
}

// The calendar year of an era row's F_DISPCODE (its first four digits), the era's first year.
qint32 firstYear(const TableRecord& era) {
    return CLng(Val(CStr(era.COLDATA(QStringLiteral("F_DISPCODE"))).left(4)));
}

// The prefecture of display code lnKenCode; nullptr when none.
const TableRecord* kenByDispCode(qint32 lnKenCode) {
    // The result points into the cache, which owns the record; it must not be kept across a
    // LoadKenCache.
    for (const auto& ken : caches().ken) {
        if (dispCode(*ken) == lnKenCode)
            return ken.get();
    }
    return nullptr;
}

// The non-empty names of one kind of the municipalities of a prefecture given by display code
// (every municipality for 0), with their display codes.
QList<ListEntry> surveyNameEntries(qint32 lnKenCode, const char* nameColumn) {
    QList<ListEntry> entries;
    double parent = 0;
    if (lnKenCode != 0) {
        const TableRecord* ken = kenByDispCode(lnKenCode);
        if (!ken)
            return entries;
        // Municipalities refer to their prefecture by F_CODE, so the display code is translated
        // once here before the rows are compared.
        parent = number(*ken, "F_CODE");
    }
    for (const auto& shi : caches().shi) {
        if (lnKenCode != 0 && number(*shi, "F_PARENT_CODE") != parent)
            continue;
        // Municipalities without a name of the requested kind are dropped, so a position in the
        // result does not match a position in the cache.
        const QString name = text(*shi, nameColumn);
        if (!name.isEmpty())
            entries.append({name, CLng(dispCode(*shi))});
    }
    return entries;
}

}  // namespace

// ---- Loading ------------------------------------------------------------------------------------

bool OpenMstDB(const QString& szFolder) {
    MasterCache& c = caches();
    OpenCheckedDatabase(c.db, AddBackslash(szFolder) + QStringLiteral("Mst.MDB"), false, false, true);
    return c.db && c.db->isOpen();
}

void LoadMstCache() {
    MasterCache& c = caches();
    // All three are emptied first: if an early query raises, the later kinds are left empty
    // instead of keeping rows of the previous load.
    for (MasterCache::Rows& rows : c.masters)
        rows.clear();
    // The descending order is a precondition of SeirekiToWareki, which takes the first era that
    // fits.
    reload<ClsTEra>(c.masters[kMstEra - 1], QStringLiteral("SELECT * FROM T_ERA ORDER BY F_DISPCODE DESC, F_CODE"));
    reload<ClsTYoutoChiiki>(c.masters[kMstYoutoChiiki - 1],
                            QStringLiteral("SELECT * FROM T_YOUTOCHIIKI ORDER BY F_DISPCODE, F_CODE"));
    reload<ClsTTochiYouto>(c.masters[kMstTochiYouto - 1],
                           QStringLiteral("SELECT * FROM T_TOCHIYOUTO ORDER BY F_DISPCODE, F_CODE"));
}

void LoadKenCache() {
    reload<ClsTKen>(caches().ken, QStringLiteral("SELECT * FROM T_KEN ORDER BY F_DISPCODE, F_CODE"));
}

void LoadShiCache() {
    // A setting that is missing or not numeric counts as 0 and loads the municipalities of every
    // prefecture.
    const qint32 kenCode = CLng(Val(GetIniKenCode()));
    if (kenCode > 0) {
        reload<ClsTShi>(caches().shi,
                        QStringLiteral("SELECT * FROM T_SHI WHERE F_PARENT_CODE = ? ORDER BY F_DISPCODE, F_CODE"),
                        {kenCode});
    } else {
        reload<ClsTShi>(caches().shi, QStringLiteral("SELECT * FROM T_SHI ORDER BY F_DISPCODE, F_CODE"));
    }
}

void CloseMstDB() {
    CloseDatabase(caches().db);
}

// ---- Master caches ------------------------------------------------------------------------------

QString GetMstName(int nMst, qint32 lnCode) {
    if (const MasterCache::Rows* rows = masterRows(nMst)) {
        for (const auto& row : *rows) {
            if (dispCode(*row) == lnCode)
                return text(*row, "F_NAME");
        }
    }
    return QStringLiteral("0");
}

qint32 GetMstDispCode(int nMst, qint32 lnIndex) {
    const MasterCache::Rows* rows = masterRows(nMst);
    if (!rows || lnIndex < 1 || lnIndex > qint32(rows->size()))
        return 0;
    return CLng(dispCode(*(*rows)[size_t(lnIndex - 1)]));
}

QString MstSpdCboString(int nMst) {
    QStringList names;
    // Built from mstListEntries, so item i (from 0) of the combo cell is the row GetMstDispCode
    // finds at index i + 1.
    for (const ListEntry& e : mstListEntries(nMst))
        names << e.text;
    return names.join(QLatin1Char('\t'));
}

QList<ListEntry> mstListEntries(int nMst) {
    QList<ListEntry> entries;
    if (const MasterCache::Rows* rows = masterRows(nMst)) {
        for (const auto& row : *rows)
            entries.append({text(*row, "F_NAME"), CLng(dispCode(*row))});
    }
    return entries;
}

// ---- Prefectures and municipalities -------------------------------------------------------------

QString GetKenName(qint32 lnKenCode) {
    const TableRecord* ken = kenByDispCode(lnKenCode);
    return ken ? text(*ken, "F_NAME") : QString();
}

QString GetShiName(qint32 lnKenCode, qint32 lnShiCode) {
    const TableRecord* ken = kenByDispCode(lnKenCode);
    if (!ken)
        return {};
    const double parent = number(*ken, "F_CODE");
    for (const auto& shi : caches().shi) {
        if (number(*shi, "F_PARENT_CODE") == parent && dispCode(*shi) == lnShiCode)
            return text(*shi, "F_NAME");
    }
    return {};
}

QList<ListEntry> kenListEntries() {
    QList<ListEntry> entries;
    // The code handed out is F_CODE, the key shiListEntries expects; GetKenName and GetShiName
    // take the display code instead.
    for (const auto& ken : caches().ken)
        entries.append({text(*ken, "F_NAME"), CLng(number(*ken, "F_CODE"))});
    return entries;
}

QList<ListEntry> shiListEntries(qint32 lnKenKey) {
    QList<ListEntry> entries;
    const MasterCache& c = caches();
    // Municipalities are listed only under a cached prefecture, so an empty prefecture cache gives
    // an empty list even when municipalities are loaded.
    const bool known = std::any_of(c.ken.begin(), c.ken.end(),
                                   [&](const auto& ken) { return number(*ken, "F_CODE") == lnKenKey; });
    if (!known)
        return entries;
    for (const auto& shi : c.shi) {
        if (number(*shi, "F_PARENT_CODE") == lnKenKey)
            entries.append({text(*shi, "F_NAME"), CLng(number(*shi, "F_CODE"))});
    }
    return entries;
}

QList<ListEntry> kijunShiListEntries(qint32 lnKenCode) {
    return surveyNameEntries(lnKenCode, "F_KIJUN_NAME");
}

QList<ListEntry> hyojunShiListEntries(qint32 lnKenCode) {
    return surveyNameEntries(lnKenCode, "F_HYOJUN_NAME");
}

// ---- Dates through T_ERA ------------------------------------------------------------------------

void SeirekiToWareki(EraDate& udtDate) {
    udtDate.EraName.clear();
    udtDate.WarekiYMD.clear();
    // A reference to the input field, which is why only the two output texts are cleared above.
    const QString& ymd = udtDate.SeirekiYMD;
    qint32 eraYear = 0;
    if (ymd.size() == 8) {
        const double date = Val(ymd);
        // Latest era first: the first that began before the date is the date's.
        for (const auto& era : caches().masters[kMstEra - 1]) {
            // Strictly less, because F_DISPCODE is the day before the era. With 20190430 stored,
            // 20190430 still falls to the preceding era, while 20190501 matches and gives 2019 -
            // 2019 + 1 = 1, hence "010501".
            if (dispCode(*era) < date) {
                eraYear = CLng(Val(ymd.left(4))) - firstYear(*era) + 1;
                udtDate.StartCode = CLng(dispCode(*era));
                udtDate.EraName = text(*era, "F_NAME");
                break;
            }
        }
    }
    udtDate.WarekiYMD = Format(eraYear, QStringLiteral("00")) + ymd.mid(4, 4);
}

void WarekiToSeireki(EraDate& udtDate) {
    udtDate.SeirekiYMD.clear();
    if (udtDate.EraName.isEmpty() || udtDate.WarekiYMD.size() != 6)
        return;
    for (const auto& era : caches().masters[kMstEra - 1]) {
        if (text(*era, "F_NAME") == udtDate.EraName) {
            // The era's first year counts as year 1, hence the minus 1: 平成31 is 1989 + 31 - 1 =
            // 2019.
            const qint32 year = firstYear(*era) + CLng(Val(udtDate.WarekiYMD.left(2))) - 1;
            udtDate.SeirekiYMD = Format(year, QStringLiteral("0000")) + udtDate.WarekiYMD.mid(2, 4);
            return;
        }
    }
}

QString DayOfMonthRefusal(const QString& szField, const QString& szEra, qint32 lnYear, qint32 lnMonth, qint32 lnDay) {
    if (szEra.isEmpty() || lnYear <= 0 || lnMonth < 1 || lnMonth > 12 || lnDay <= 0)
        return QString();
    // The era date is put together as six characters only to find the calendar year; the
    // remainders by 100 keep year and day at two digits, and the day is judged below by its full
    // value.
    EraDate date;
    date.EraName = szEra;
    date.WarekiYMD = QStringLiteral("%1%2%3")
                         .arg(lnYear % 100, 2, 10, QLatin1Char('0'))
                         .arg(lnMonth, 2, 10, QLatin1Char('0'))
                         .arg(lnDay % 100, 2, 10, QLatin1Char('0'));
    // A year of three digits does not fit the two-digit form; clearing the text makes the
    // conversion give no year, so the leap-year fallback applies instead of a wrong year.
    if (lnYear >= 100)
        date.WarekiYMD.clear();
    WarekiToSeireki(date);
    // An era the master lacks leaves the year open: a leap year, the most generous.
    const int year = date.SeirekiYMD.isEmpty() ? 2000 : CLng(Val(date.SeirekiYMD.left(4)));
    // For February, 令和6 becomes 2024 and allows 29 days, 令和5 becomes 2023 and allows 28.
    const int last = QDate(year, lnMonth, 1).daysInMonth();
    if (lnDay <= last)
        return QString();
    return QStringLiteral("%1の日が正しくありません。\r\n%2月は%3日までです。").arg(szField).arg(lnMonth).arg(last);
}

QString SeirekiToWarekiText(const QString& szSeireki) {
    // Works on a local EraDate: SeirekiToWareki fills the era name and the six-digit text, which
    // are then joined for display.
    EraDate date;
    date.SeirekiYMD = szSeireki;
    SeirekiToWareki(date);
    return date.EraName + FormatNengappi(date.WarekiYMD, false, false);
}

}  // namespace pel
