#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_SEKISAN of a case database (Osmira.MDB): the cost-approach worksheet (積算価格算出表) of one
// neighbourhood area, joined by F_JYOKYO_CODE = the area's F_CODE. Three blocks, of which F_SAIYO
// names the adopted one: 0 land in a building-land area from up to three cases (F_TAKUk_…), 1 a
// recently developed estate (F_DAN_…), 2 prospective building land (F_MIKOM_…). F_SEKISAN is the
// adopted cost price per m², F_RIYU the reason. One row per area.
class ClsTOMSekisan : public TableRecord {
public:
    ClsTOMSekisan();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    // Reads the worksheet of the area F_JYOKYO_CODE (the lowest F_CODE when several).
    bool ReadOtherKey(Database& obDB) { return readFirst(obDB, {QStringLiteral("F_JYOKYO_CODE")}); }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the row with this record's F_CODE; raises any error.
    using TableRecord::DeletePrimary;
    // Deletes every worksheet of the area F_JYOKYO_CODE (only that column need be set); raises any
    // error. What goes with a deleted area.
    bool DeleteParentCode(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_JYOKYO_CODE")});
        return true;
    }

protected:
    // After Clear the four corrections of each building-land case (circumstances, time,
    // standardisation, regional differential) are neutral: 100.
    void setDefaults() override;
};

}  // namespace pel
