#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_JYOKYO_CHIIKI of a case database (Osmira.MDB): the regional factors (地域要因) of each
// neighbourhood area (T_JYOKYO), joined by F_PARENT_CODE = the area's F_CODE; the area's
// individual factors, on the same owner code, are in T_JYOKYO_HYOJUN. Deleted with the area. Rows
// a screen adds after Clear are printed (F_PRINT_KBN 1).
class ClsTOMJyokyoChiiki : public FactorRowRecord {
public:
    ClsTOMJyokyoChiiki();
    static const TableDef& definition();
};

}  // namespace pel
