#pragma once

#include "core/platform/db/Database.h"

#include <QString>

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

// The name of the writer the region kind and use choose ("Jyutaku", "TakumiSho" …); empty for a
// region kind outside 1 to 8, which writes nothing.
QString ZanchiBunWriterName(qint32 lnChiikiKbn, const QString& szYoutoName);

// The summary of tree row lnTBLIndex of a loaded mode-1 model, for the region kind and use of
// the open area.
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
