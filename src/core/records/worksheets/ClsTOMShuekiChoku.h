#pragma once

#include "core/records/worksheets/AreaWorksheetRecord.h"

namespace pel {

// T_SHUEKICHOKU of a case database (Osmira.MDB): the direct income-approach worksheet
// (収益価格算出表(直接)) of one neighbourhood area, joined by F_JYOKYO_CODE = the area's F_CODE. It
// values the land by the land-residual method: the building of best effective use on the standard
// land (F_YOUTO_NAME_YUKO …), its rent from up to three rental cases (F_JIREIn_NO1 … F_SHISANSHIHARAIn)
// and a rent table of seven floor rows with their totals in row 8 (F_KUBUNn … F_KENRIn), the
// expenses, the return on the building, the income-free period and the capitalisation, ending in
// the land's income price per m² (F_TOCHI_SHUEKIM2). One row per area.
class ClsTOMShuekiChoku : public AreaWorksheetRecord {
public:
    ClsTOMShuekiChoku();
    static const TableDef& definition();

protected:
    // After Clear the corrections of the three rental cases are neutral: 100 for circumstances,
    // time, standardisation, building, regional factors and standard floor, 0 for the struck-out
    // flag of the regional comparison (F_CHIIKISLASHn).
    void setDefaults() override;
};

}  // namespace pel
