#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_MIDASHI of a comparison-table database: the ranks of one item (F_PARENT_CODE = the item's
// F_CODE in T_MAIN), one row per rank. F_ROW numbers the ranks from 1 in the order of the item's
// rank list (優る … 劣る), F_ROW_TITLE is the rank word and F_KAKUSA the rank's own differential
// in percent as the user enters it, from which the item's rank-by-rank cells (T_KAKUSA) are
// derived. The editor rewrites an item's ranks by deleting them by parent and inserting them again.
class ClsTHijunMidashi : public TableRecord {
public:
    ClsTHijunMidashi();
    static const TableDef& definition();

    // The first row (lowest F_CODE) with this record's F_PARENT_CODE, F_ROW and F_ROW_TITLE.
    // False when none (the record unchanged) or on any error.
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_ROW"), QStringLiteral("F_ROW_TITLE")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the ranks of the item F_PARENT_CODE. False on any error (an unset parent among them).
    bool DeleteParentCode(Database& obDB) {
        return inOneTransaction(obDB, [&] { TableRecord::DeleteParentCode(obDB); });
    }
};

}  // namespace pel
