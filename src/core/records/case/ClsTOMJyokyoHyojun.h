#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_JYOKYO_HYOJUN of a case database (Osmira.MDB): the individual factors (個別的要因) of the
// standard land of each neighbourhood area (T_JYOKYO), joined by F_PARENT_CODE = the area's F_CODE.
// Deleted with the area. Rows a screen adds after Clear are printed (F_PRINT_KBN 1).
class ClsTOMJyokyoHyojun : public FactorRowRecord {
public:
    ClsTOMJyokyoHyojun();
    static const TableDef& definition();
};

}  // namespace pel
