#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_TORIJIREI_HYOJUN of a comparables database (Hikaku.MDB): the factor sheet of each transaction
// case (T_TORIJIREI), joined by F_PARENT_CODE = its F_CODE. One sheet per case in its database,
// shared by every area that adopts it. Deleted with its owner (ClsTToriJirei::DeletePrimary).
class ClsTToriJireiHyojun : public FactorRowRecord {
public:
    ClsTToriJireiHyojun();
    static const TableDef& definition();
};

}  // namespace pel
