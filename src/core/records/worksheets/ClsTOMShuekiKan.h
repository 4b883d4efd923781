#pragma once

#include "core/records/worksheets/AreaWorksheetRecord.h"

namespace pel {

// T_SHUEKIKAN of a case database (Osmira.MDB): the simplified income-approach worksheet
// (収益価格算出表(間接)) of one neighbourhood area, joined by F_JYOKYO_CODE = the area's F_CODE. Three
// ways to an income price, one per kind of land, of which F_SAIYO names the adopted one: 0 up to
// four rental cases of a residential-land area (F_TAKUn_…), 1 farmland (F_NOU_…), 2 forest
// (F_RIN_…). F_SHUEKI is the decided income price per m², F_RIYU the reason. One row per area.
class ClsTOMShuekiKan : public AreaWorksheetRecord {
public:
    ClsTOMShuekiKan();
    static const TableDef& definition();

protected:
    // After Clear the four corrections of each rental case (circumstances, time,
    // standardisation, regional differential) are neutral: 100.
    void setDefaults() override;
};

}  // namespace pel
