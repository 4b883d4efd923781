#pragma once

#include "core/platform/db/Database.h"

#include <QString>
#include <vector>

namespace pel {

class ClsYouinAll;

// The per-parcel summary of the differentials that a mode-1 save of the differential sheet writes
// into the remaining-land compensation records (T_ZANCHIHOSHO): which factors differ from the
// standard land, how the parcel's rate is made up, the rate, the parcel-condition (画地条件) rate
// and the purchase unit price.
//
// One procedure serves every region kind; the kinds differ only in the factors they list
// (leading conditions, 画地条件 items, trailing conditions) and in two special cases: 林地地域
// has a parcel-condition rate of 100 whatever its conditions, 田地地域 and 畑地地域 list five
// price-level and deduction items as one term "管理の程度".
struct ZanchiBun {
    QString list;              // factor names joined by "、" CR LF
    QString breakdown;         // "（name）value/100" terms joined by "×"
    QString kakuchiBreakdown;  // the 画地条件 terms only
    double rate = 100;         // 100 + the total decided differential, as its text reads
    double kakuchiRate = 100;  // 100 + the 画地条件 differential, 100 when that reads 0
    double price = 0;          // the purchase unit price
};

// The factors one writer lists, in listing order, and where its parcels' area is found.
struct ZanchiBunFactors {
    const char* writer;
    std::vector<const char*> leading;  // conditions before the 画地条件 items
    std::vector<const char*> items;    // items of 画地条件
    bool kanri;                        // the composite 管理の程度 after the items
    std::vector<const char*> trailing;
    bool kakuchiRate;      // False: the parcel-condition rate is 100 whatever 画地条件 reads
    const char* areaItem;  // the 画地条件 item whose data is the area; none where the user types it
    double areaScale = 1;  // what the stored area is multiplied by (田 and 畑 store it per 100 ㎡)
};

// One entry in which a parcel differs from the standard land: a condition with its 100-based value
// as the model writes it (at the row's rounding position), or a 画地条件 item (or the composite
// 管理の程度) with 100 + its differential in plain decimal (95, 97.5, 103).
struct ZanchiBunTerm {
    QString name;
    QString value;
    bool kakuchi;  // an item of 画地条件
};

// The name of the writer the region kind and use choose ("Jyutaku", "TakumiSho" …); empty for a
// region kind outside 1 to 8, which writes nothing.
QString ZanchiBunWriterName(qint32 lnChiikiKbn, const QString& szYoutoName);

// The factors of the writer the region kind and use choose, the suburban roadside use of 商業地域
// with its own; raises 9 for a region kind outside 1 to 8.
const ZanchiBunFactors& ZanchiBunFactorsOf(qint32 lnChiikiKbn, const QString& szYoutoName);
// The entries of tree row lnTBLIndex in which it differs from the standard land, in listing order:
// conditions whose value reads neither 100 nor 0, items and 管理の程度 whose differential is not 0.
std::vector<ZanchiBunTerm> ZanchiBunTerms(ClsYouinAll& obYouin, qint32 lnTBLIndex, const ZanchiBunFactors& f);
// The entries' names joined by "、" CR LF.
QString ZanchiBunList(const std::vector<ZanchiBunTerm>& terms);
// The entries as "（name）value/100" joined by "×"; with bKakuchiOnly the 画地条件 entries only.
QString ZanchiBunBreakdown(const std::vector<ZanchiBunTerm>& terms, bool bKakuchiOnly);

// The summary of tree row lnTBLIndex of a loaded mode-1 model, for the region kind and use of
// the open area; its conditions are written with two decimals.
ZanchiBun BuildZanchiBun(ClsYouinAll& obYouin, qint32 lnTBLIndex, qint32 lnChiikiKbn, const QString& szYoutoName);

// Writes the summary of every parcel row (row kind 6) of the model: bBaishu True (acquired
// parcels) into the "before" columns of the record of each remaining parcel remaining from it,
// False (remaining parcels) into the "after" columns of the parcel's own record. A parcel without
// a record is passed over; no record is created. Texts longer than their column are cut to it.
// The records get obZanchiRitu as their rate database. Raises on any database error, and when a
// record that was read cannot be rewritten; the caller's transaction undoes what was written.
// With bChangedOnly a record whose row already holds what the write would store is left alone.
void SetZanchiBun(ClsYouinAll& obYouin, Database& obDB, const DatabasePtr& obZanchiRitu, qint32 lnChiikiKbn,
                  const QString& szYoutoName, bool bBaishu, bool bChangedOnly = false);

}  // namespace pel
