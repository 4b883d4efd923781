#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_ZANCHIRITUKAKUSA of a remaining-land rate database: one row per cell of a rate table
// (F_PARENT_CODE = the table's F_CODE in T_ZANCHIRITU). F_ROW and F_COL are the editor's grid
// positions, so the first cell is row 3, column 3: grid columns 1 and 2 hold the row titles
// (F_ROW_TITLE, the category lookups match, and F_ROW_TITLE2, shown only), grid rows 1 and 2 the
// column titles (F_COL_TITLE and F_COL_TITLE2, the lower and upper bound of the column's range
// as numbers written as text). Every cell repeats the titles of its row and column; F_KAKUSA is
// its percentage. The editor saves the cells of the table's extent (updated in place, or
// inserted when missing) and deletes those outside it.
class ClsTZanchiRituKakusa : public TableRecord {
public:
    ClsTZanchiRituKakusa();
    static const TableDef& definition();

    // The cell (lowest F_CODE) with this record's F_PARENT_CODE, F_COL and F_ROW. False when
    // none (the record unchanged) or on any error.
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_COL"), QStringLiteral("F_ROW")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the cells of the table F_PARENT_CODE. False on any error (an unset parent among them).
    bool DeleteParentCode(Database& obDB) {
        return inOneTransaction(obDB, [&] { TableRecord::DeleteParentCode(obDB); });
    }
};

}  // namespace pel
