#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_SHUEKI_HYOJUN of a comparables database (Hikaku.MDB): the factor sheet of each income case
// (T_SHUEKI), joined by F_PARENT_CODE = its F_CODE. One sheet per case in its database, shared by
// every area that adopts it. Deleted with its owner (ClsTShueki::DeletePrimary).
class ClsTShuekiHyojun : public FactorRowRecord {
public:
    ClsTShuekiHyojun();
    static const TableDef& definition();
};

}  // namespace pel
