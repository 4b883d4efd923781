#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_KIJUN_NINTEI_KAKUCHI of a case database (Osmira.MDB): the parcel criteria table (画地) of each
// neighbourhood area (F_PARENT_CODE = the area's F_CODE in T_JYOKYO) for its region kind
// (F_CHIIKI_KBN) and use (F_YOUTO_NAME): one row per line F_ROW (from 1) of the editor's grid.
//   - A heading line (the grid line reading "比較項目"): F_KOMOKU_NAME empty, F_ROW_CNT 0, the
//     captions of the five rank columns below it in F_DATA1_S … F_DATA5_S, the ends empty. The
//     captions differ from heading to heading and from use to use: band n of an item line means
//     the rank named in column n of the heading line above it.
//   - An item line: the item in F_KOMOKU_NAME, F_ROW_CNT not 0, up to five bands (F_DATAn_S to
//     F_DATAn_E, as text), and for two items of region kind 7 the standard land's own content
//     (F_HYOUJUN_DATA).
// Area, region kind, use and line name a row; nothing in the table enforces it: the editor looks
// a row up before writing it.
class ClsTKijunNintei_Kakuchi : public TableRecord {
public:
    ClsTKijunNintei_Kakuchi();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    // Reads the row of this record's area, region kind, use and line (the lowest F_CODE when
    // several).
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_CHIIKI_KBN"),
                                QStringLiteral("F_YOUTO_NAME"), QStringLiteral("F_ROW")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes every row of the area F_PARENT_CODE, of every use and region kind (only
    // F_PARENT_CODE need be set); raises any error. What goes with a deleted area.
    using TableRecord::DeleteParentCode;
    // Deletes the row with this record's F_CODE; raises any error.
    using TableRecord::DeletePrimary;
};

}  // namespace pel
