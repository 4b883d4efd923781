#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_KIJUN_NINTEI of a comparables database (Hikaku.MDB): the individual-differential criteria
// table (個別格差認定基準表) of each comparable. A row names its comparable by kind (F_HIKAKU_KBN,
// below) and key (F_PARENT_CODE = the comparable's F_CODE in the table of its kind) and holds the
// criterion of one condition and item under one region kind (F_CHIIKI_KBN, 1 to 8). A comparable's
// criteria table is its rows of its current region kind; within them the condition and item
// (F_JYOKEN_NAME, F_KOMOKU_NAME) name a row, which nothing in the table enforces.
//
// The criterion: when F_DATA2 read as a number is above 0, the range F_DATA1 to F_DATA2 (both
// included), otherwise the single value F_DATA1. Region kind 2 (別荘地域) uses single values
// only and files its items under a heading item (F_BIG_KOMOKU_NAME).
class ClsTKijunNintei : public TableRecord {
public:
    // The comparable kinds of F_HIKAKU_KBN.
    static constexpr qint32 kKouji = 1;      // published land-price point, T_KOUJI
    static constexpr qint32 kKijun = 2;      // prefectural benchmark point, T_KIJUN
    static constexpr qint32 kToriJirei = 3;  // transaction case, T_TORIJIREI
    static constexpr qint32 kShueki = 4;     // income case, T_SHUEKI

    ClsTKijunNintei();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    // Reads the row of this record's comparable (F_PARENT_CODE, F_HIKAKU_KBN), region kind,
    // condition and item; the lowest F_CODE when several.
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_HIKAKU_KBN"),
                                QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_JYOKEN_NAME"),
                                QStringLiteral("F_KOMOKU_NAME")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the criteria table of this record's comparable under this record's region kind
    // (only F_PARENT_CODE, F_HIKAKU_KBN and F_CHIIKI_KBN need be set); raises any error.
    bool DeleteOtherKey(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_HIKAKU_KBN"),
                           QStringLiteral("F_CHIIKI_KBN")});
        return true;
    }
    // Deletes the row with this record's F_CODE; raises any error.
    using TableRecord::DeletePrimary;

    // Deletes every row of this record's comparable (F_PARENT_CODE, F_HIKAKU_KBN), whatever its
    // region kind: what goes with a deleted comparable, so that no row is left for the next
    // comparable that receives the freed key. Raises any error.
    void deleteComparableRows(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_HIKAKU_KBN")});
    }
};

}  // namespace pel
