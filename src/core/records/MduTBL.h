#pragma once

#include "core/common/ListEntry.h"
#include "core/platform/db/Database.h"

#include <QList>
#include <QString>
#include <array>
#include <memory>
#include <vector>

namespace pel {

class TableRecord;

// The masters of the card folder's Mst.MDB held in memory: the eras, zoning districts and land
// uses (the master caches, by kind), the prefectures and the municipalities. Screens take names,
// codes and list entries from here and convert dates through the eras of T_ERA, never querying
// the database for them. A reload opens Mst.MDB, rebuilds every cache and closes it again:
//
//     OpenMstDB(cardFolder);
//     LoadMstCache(); LoadKenCache(); LoadShiCache();   // each in the caller's own error handling
//     CloseMstDB();
//
// The caches are empty until the first reload, each replaced whole by the next one, and belong to
// the running program's AppContext. Every lookup is a scan of a cache; on an empty cache it gives
// its empty answer.

// The kinds of the master caches, each a table of F_CODE, F_DISPCODE and F_NAME.
constexpr int kMstEra = 1;          // T_ERA, latest era first
constexpr int kMstYoutoChiiki = 2;  // T_YOUTOCHIIKI, by display code
constexpr int kMstTochiYouto = 3;   // T_TOCHIYOUTO, by display code

// One date in both calendars, as the era conversions through T_ERA fill it.
struct EraDate {
    qint32 StartCode = 0;  // F_DISPCODE of the era row the date falls in
    QString EraName;
    QString WarekiYMD;   // "YYMMDD": era year, month, day
    QString SeirekiYMD;  // "YYYYMMDD"
};

// What a program run keeps of Mst.MDB (AppContext::masterCaches()).
struct MasterCache {
    using Rows = std::vector<std::unique_ptr<TableRecord>>;
    // Open only between OpenMstDB and CloseMstDB.
    DatabasePtr db;
    // Kinds 1 to 3 at 0 to 2: ClsTEra, ClsTYoutoChiiki, ClsTTochiYouto records.
    std::array<Rows, 3> masters;
    // ClsTKen records by display code.
    Rows ken;
    // ClsTShi records by display code: those of the installation's prefecture when one is set.
    Rows shi;

    MasterCache();
    ~MasterCache();
};

// ---- Loading ------------------------------------------------------------------------------------
// The loaders raise their errors (no open master database: 91; a missing table …); a cache whose
// reload failed is left empty.

// Opens the folder's Mst.MDB, shared, through the ownership check with its messages; whether the
// file belongs to the program is not looked at. True when a master database is open now; a file
// that did not open has been said by the opening.
bool OpenMstDB(const QString& szFolder);
// Rebuilds the caches of the eras, the zoning districts and the land uses, in that order.
void LoadMstCache();
// Rebuilds the prefecture cache.
void LoadKenCache();
// Rebuilds the municipality cache: with a prefecture set in the program settings ("KenName",
// "Code" above 0), only the municipalities under that prefecture's F_CODE.
void LoadShiCache();
// Closes the master database, never reporting anything.
void CloseMstDB();

// ---- Master caches (kind 1, 2 or 3) ----------------------------------------------------------------

// F_NAME of the first row whose F_DISPCODE is lnCode; the text "0" when no row has it, and for
// any other kind.
QString GetMstName(int nMst, qint32 lnCode);
// F_DISPCODE of row lnIndex (1-based); 0 outside the cache.
qint32 GetMstDispCode(int nMst, qint32 lnIndex);
// Every F_NAME in cache order, joined by Tab: the item list of a grid combo cell.
QString MstSpdCboString(int nMst);
// Every row in cache order: F_NAME with F_DISPCODE as its code (FillMstCombo, FillMstList).
QList<ListEntry> mstListEntries(int nMst);

// ---- Prefectures and municipalities -------------------------------------------------------------

// F_NAME of the prefecture whose F_DISPCODE is lnKenCode; "" when none.
QString GetKenName(qint32 lnKenCode);
// F_NAME of the municipality of display code lnShiCode under the prefecture of display code
// lnKenCode (by its F_CODE); "" when either is missing.
QString GetShiName(qint32 lnKenCode, qint32 lnShiCode);
// Every prefecture with its F_CODE as code (FillKenCombo).
QList<ListEntry> kenListEntries();
// The municipalities whose F_PARENT_CODE is lnKenKey, a prefecture's F_CODE (not its display
// code), with their F_CODE as code; none when no cached prefecture has that F_CODE (FillShiCombo).
QList<ListEntry> shiListEntries(qint32 lnKenKey);
// The municipalities' benchmark-survey names (F_KIJUN_NAME) or published-price names
// (F_HYOJUN_NAME), those not empty, with the municipality's F_DISPCODE as code: of every cached
// municipality for prefecture code 0, otherwise of the prefecture with that display code (none
// when no prefecture has it) (FillKijunShiList, FillHyojunShiList).
QList<ListEntry> kijunShiListEntries(qint32 lnKenCode);
QList<ListEntry> hyojunShiListEntries(qint32 lnKenCode);

// ---- Dates through T_ERA ------------------------------------------------------------------------

// Fills StartCode, EraName and WarekiYMD from SeirekiYMD: the era is the latest whose F_DISPCODE
// (the day before it began) lies before the date, the era year the date's year minus the year of
// that F_DISPCODE plus 1. A date of other than 8 characters, or one before every era, gets no
// era name, era year "00" and StartCode unchanged; WarekiYMD is then "00" and characters 5 to 8.
void SeirekiToWareki(EraDate& udtDate);
// Fills SeirekiYMD from EraName and WarekiYMD ("YYMMDD"): the year of the era's F_DISPCODE plus
// the era year minus 1, then the month and day. No check against the era's end (平成 31.05.01
// gives 20190501). "" when the name is empty or no era has it, or WarekiYMD is not 6 characters.
void WarekiToSeireki(EraDate& udtDate);
// A "YYYYMMDD" date as the era name followed by year 年 month 月 day 日, two digits each, the
// first year 元: 19900401 reads 平成02年04月01日, 20190501 令和元年05月01日. "" for an empty date.
QString SeirekiToWarekiText(const QString& szSeireki);

// Why the day of a date entered in parts cannot stand: "<szField>の日が正しくありません。
// <month>月は<last>日までです。" when the month has no such day (2月30日; 2月29日 outside a
// leap year, the year found through the era; of an era not in T_ERA, any year may be a leap one).
// "" when the day fits, and for a date not complete (a part 0, no era) or a month outside 1 to 12,
// which the callers check on their own.
QString DayOfMonthRefusal(const QString& szField, const QString& szEra, qint32 lnYear, qint32 lnMonth, qint32 lnDay);

}  // namespace pel
