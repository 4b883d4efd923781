#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_KIJUN_NINTEI_CHIIKI of a case database (Osmira.MDB): the regional-differential criteria table
// (認定基準表) of each neighbourhood area (F_PARENT_CODE = the area's F_CODE in T_JYOKYO). For each
// condition and item of the regional factors under a region kind (F_CHIIKI_KBN, 1 to 8) a row
// holds the band of factor data that belongs to each of the five ranks "優る", "やや優る", "普通",
// "やや劣る" and "劣る" (F_DATA1_S/F_DATA1_E … F_DATA5_S/F_DATA5_E, as text). A numeric item has a
// start and an end per rank, a categorical one names each rank's value in the start; a rank with
// both empty has no band. Area, region kind, condition and item name a row; nothing in the table
// enforces it: the editor looks a row up before writing it.
class ClsTKijunNintei_Chiiki : public TableRecord {
public:
    ClsTKijunNintei_Chiiki();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    // Reads the row of this record's area, region kind, condition and item (the lowest F_CODE
    // when several).
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_CHIIKI_KBN"),
                                QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("F_KOMOKU_NAME")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes every row of the area F_PARENT_CODE, whatever its region kind (only F_PARENT_CODE
    // need be set); raises any error. What goes with a deleted area.
    using TableRecord::DeleteParentCode;
    // Deletes the row with this record's F_CODE; raises any error.
    using TableRecord::DeletePrimary;
};

}  // namespace pel
