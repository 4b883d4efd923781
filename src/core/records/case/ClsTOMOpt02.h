#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_OPTION02 of a case database (Osmira.MDB): the price reconciliation (価格調整) of one
// neighbourhood area (F_JYOKYO_CODE) for one land category (F_CHIMOKU, the text of the parcels'
// F_CHIMOKU), kept when the title page offers the per-land-category features: the uniform unit
// price (F_TOUITSU_TANKA, yen per m²), the reasons (F_CHOSEI_RIYU) and a remark. Area and land
// category name a row; the screen looks it up before writing it.
class ClsTOMOpt02 : public TableRecord {
public:
    ClsTOMOpt02();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    // Reads the row of this record's area and land category (the lowest F_CODE when several). Any
    // text is a land category, one with an apostrophe too.
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_CHIMOKU")});
    }
    // The same, but a failed read raises, so that a save never takes it for a missing row.
    bool ReadOtherKeyOrRaise(Database& obDB) {
        return readFirstOrRaise(obDB, {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_CHIMOKU")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the row with this record's F_CODE. False on any error.
    bool DeletePrimary(Database& obDB) {
        return inOneTransaction(obDB, [&] { TableRecord::DeletePrimary(obDB); });
    }
    // Deletes every row of the area F_JYOKYO_CODE (only that column need be set); raises any
    // error. What goes with a deleted area.
    bool DeleteParentCode(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_JYOKYO_CODE")});
        return true;
    }
};

}  // namespace pel
