#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_RUIJI_CHIIKI of a case database (Osmira.MDB): the regional factors (地域要因) of each
// similar-area row (T_RUIJI), joined by F_PARENT_CODE = its F_CODE. Deleted with the row.
class ClsTOMRuijiChiiki : public FactorRowRecord {
public:
    ClsTOMRuijiChiiki();
    static const TableDef& definition();
};

}  // namespace pel
