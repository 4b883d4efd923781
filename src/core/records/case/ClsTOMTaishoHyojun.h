#pragma once

#include "core/records/FactorRowRecord.h"

namespace pel {

// T_TAISHO_HYOJUN of a case database (Osmira.MDB): the individual factors (個別的要因) of each
// subject parcel (T_TAISHO), acquired or remaining, joined by F_PARENT_CODE = the parcel's F_CODE.
// Deleted with the parcel.
class ClsTOMTaishoHyojun : public FactorRowRecord {
public:
    ClsTOMTaishoHyojun();
    static const TableDef& definition();
};

}  // namespace pel
