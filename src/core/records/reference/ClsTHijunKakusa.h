#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_KAKUSA of a comparison-table database: the rank-by-rank differential cells of one item
// (F_PARENT_CODE = the item's F_CODE in T_MAIN), n × n for n ranks. F_ROW and F_COL number the
// ranks from 1 as T_MIDASHI does and every cell repeats their rank words (F_ROW_TITLE,
// F_COL_TITLE). F_KAKUSA is the differential in percent of a compared property rated F_COL
// against a base property rated F_ROW; the diagonal is stored as 0. Readers find a cell by its
// two titles or by (F_COL, F_ROW).
class ClsTHijunKakusa : public TableRecord {
public:
    ClsTHijunKakusa();
    static const TableDef& definition();

    // The first cell (lowest F_CODE) with this record's F_PARENT_CODE, F_COL, F_COL_TITLE, F_ROW
    // and F_ROW_TITLE. False when none (the record unchanged) or on any error.
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_COL"), QStringLiteral("F_COL_TITLE"),
                                QStringLiteral("F_ROW"), QStringLiteral("F_ROW_TITLE")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the cells of the item F_PARENT_CODE. False on any error (an unset parent among them).
    bool DeleteParentCode(Database& obDB) {
        return inOneTransaction(obDB, [&] { TableRecord::DeleteParentCode(obDB); });
    }
};

}  // namespace pel
