#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_RUIJI_HYOJUN of a case database (Osmira.MDB): the individual factors (個別的要因) of each
// similar-area row (T_RUIJI), joined by F_PARENT_CODE = its F_CODE. Deleted with the row. Rows a
// screen adds after Clear are printed (F_PRINT_KBN 1).
class ClsTOMRuijiHyojun : public FactorRowRecord {
public:
    ClsTOMRuijiHyojun();
    static const TableDef& definition();
};

}  // namespace pel
