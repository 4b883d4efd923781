#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_KIJUN_HYOJUN of a comparables database (Hikaku.MDB): the factor sheet of each prefectural
// benchmark point (T_KIJUN), joined by F_PARENT_CODE = its F_CODE. One sheet per point in its
// database, shared by every area that adopts it. Deleted with its owner (ClsTKijun::DeletePrimary).
class ClsTKijunHyojun : public FactorRowRecord {
public:
    ClsTKijunHyojun();
    static const TableDef& definition();
};

}  // namespace pel
