#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_JYOKEN of a comparison-table database: the criteria cells of one item (F_PARENT_CODE = the
// item's F_CODE in T_MAIN), one per rank (F_ROW, numbered as in T_MIDASHI) and criteria title
// (F_COL, the title's position in the item's list of criteria titles). F_VALUE holds the
// criterion as text, numbers too: for a range ("m以上,m未満") column 1 is the lower and column 2
// the upper bound of the rank's range, for a wording ("文言") column 1 is the wording. Empty
// cells are stored as "".
class ClsTHijunJyoken : public TableRecord {
public:
    ClsTHijunJyoken();
    static const TableDef& definition();

    // The row with this record's F_CODE into the record; raises any error. Without a row the
    // record stays as it was.
    void GetRecFromCode(Database& obDB) { readFirstOrRaise(obDB, {QStringLiteral("F_CODE")}); }

    using TableRecord::ReadPrimary;
    // The first cell (lowest F_CODE) with this record's F_PARENT_CODE, F_ROW and F_COL. False
    // when none (the record unchanged) or on any error.
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_ROW"), QStringLiteral("F_COL")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the criteria cells of the item F_PARENT_CODE. False on any error (an unset parent
    // among them).
    bool DeleteParentCode(Database& obDB) {
        return inOneTransaction(obDB, [&] { TableRecord::DeleteParentCode(obDB); });
    }
};

}  // namespace pel
