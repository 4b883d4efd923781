#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// A worksheet kept once per owner row in the case database, joined by its owner column: the
// income and cost worksheets by F_JYOKYO_CODE = the area's F_CODE, the remaining-land
// compensation by F_TAISHO_CODE = the parcel's F_CODE. The database members are the same for
// each: read by key or by owner, add, write, and delete one row or every row of an owner.
class WorksheetRecord : public TableRecord {
public:
    using TableRecord::ReadPrimary;
    // Reads the worksheet of the owner named in the owner column (the lowest F_CODE when several).
    bool ReadOtherKey(Database& obDB) { return readFirst(obDB, {m_ownerColumn}); }
    // The same, raising a read that fails, so that a failure is not taken for a missing row.
    bool ReadOtherKeyOrRaise(Database& obDB) { return readFirstOrRaise(obDB, {m_ownerColumn}); }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the row with this record's F_CODE; raises any error.
    using TableRecord::DeletePrimary;
    // Deletes every worksheet of the owner (only the owner column need be set); raises any error.
    // What goes with a deleted owner.
    bool DeleteParentCode(Database& obDB) {
        deleteWhere(obDB, {m_ownerColumn});
        return true;
    }

protected:
    WorksheetRecord(const TableDef& def, const QString& ownerColumn) : TableRecord(def), m_ownerColumn(ownerColumn) {}

private:
    QString m_ownerColumn;
};

}  // namespace pel
