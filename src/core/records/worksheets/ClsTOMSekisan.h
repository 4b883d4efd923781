#pragma once

#include "core/records/worksheets/AreaWorksheetRecord.h"

namespace pel {

// T_SEKISAN of a case database (Osmira.MDB): the cost-approach worksheet (積算価格算出表) of one
// neighbourhood area, joined by F_JYOKYO_CODE = the area's F_CODE. Three blocks, of which F_SAIYO
// names the adopted one: 0 land in a building-land area from up to three cases (F_TAKUk_…), 1 a
// recently developed estate (F_DAN_…), 2 prospective building land (F_MIKOM_…). F_SEKISAN is the
// adopted cost price per m², F_RIYU the reason. One row per area.
class ClsTOMSekisan : public AreaWorksheetRecord {
public:
    ClsTOMSekisan();
    static const TableDef& definition();

protected:
    // After Clear the four corrections of each building-land case (circumstances, time,
    // standardisation, regional differential) are neutral: 100.
    void setDefaults() override;
};

}  // namespace pel
