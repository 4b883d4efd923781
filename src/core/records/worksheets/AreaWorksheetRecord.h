#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// A worksheet kept once per neighbourhood area in the case database (the income and cost
// worksheets), joined by F_JYOKYO_CODE = the area's F_CODE. The database members are the same for
// each: read by key or by area, add, write, and delete one row or every row of an area.
class AreaWorksheetRecord : public TableRecord {
public:
    using TableRecord::ReadPrimary;
    // Reads the worksheet of the area F_JYOKYO_CODE (the lowest F_CODE when several).
    bool ReadOtherKey(Database& obDB) { return readFirst(obDB, {QStringLiteral("F_JYOKYO_CODE")}); }
    // The same, raising a read that fails, so that a failure is not taken for a missing row.
    bool ReadOtherKeyOrRaise(Database& obDB) { return readFirstOrRaise(obDB, {QStringLiteral("F_JYOKYO_CODE")}); }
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
    explicit AreaWorksheetRecord(const TableDef& def) : TableRecord(def) {}
};

}  // namespace pel
