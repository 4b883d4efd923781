#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_KOUJI_HYOJUN of a comparables database (Hikaku.MDB): the factor sheet of each published land-
// price point (T_KOUJI), joined by F_PARENT_CODE = its F_CODE. One sheet per point in its database,
// shared by every area that adopts it. Deleted with its owner (ClsTKouji::DeletePrimary).
class ClsTKoujiHyojun : public FactorRowRecord {
public:
    ClsTKoujiHyojun();
    static const TableDef& definition();
};

}  // namespace pel
