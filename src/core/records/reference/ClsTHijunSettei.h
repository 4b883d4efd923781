#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_HIJUNSETTEI of a comparison-table database: how the item differentials of a comparison
// combine and round, for one factor kind (F_KBN), region kind (F_CHIIKI_KBN) and use
// (F_YOUTO_NAME), whatever the table's name. Such a set holds one total row (F_JYOKEN_NAME "")
// and one row per condition. F_KETA is the set's digit setting, repeated in every row;
// F_WASEKI_KBN 1 adds the differentials (和), 2 multiplies them as 100-based factors (積); F_HASU
// is the rounding kind; F_CALC_KIJUN 0 rounds the ± differential, 1 the 100-based value (a
// condition row that adds keeps 0).
//
// A set is replaced whole: the settings editor deletes it (DeleteYouin_ChiikiKbn_Youto) and adds
// each row itself through a table recordset, F_CODE from NextFreeCode, and ObjToRs; the class has
// no InsertRec.
class ClsTHijunSettei : public TableRecord {
public:
    ClsTHijunSettei();
    static const TableDef& definition();

    // The row with this record's F_CODE into the record; raises any error. Without a row the
    // record stays as it was.
    void GetRecFromCode(Database& obDB) { readFirstOrRaise(obDB, {QStringLiteral("F_CODE")}); }

    using TableRecord::ReadPrimary;
    // A row of the set of this record's F_KBN, F_CHIIKI_KBN and F_YOUTO_NAME, total or condition
    // (the one with the lowest F_CODE: the first the editor wrote, the total). False when the
    // set has no row (the record unchanged) or on any error.
    bool ReadOtherKey(Database& obDB) {
        return readFirst(obDB, {QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_YOUTO_NAME")});
    }
    using TableRecord::UpdateRec;
    // Deletes every row of the set of this record's F_KBN, F_CHIIKI_KBN and F_YOUTO_NAME. True,
    // also when the set has none; raises any error (an unset key among them).
    bool DeleteYouin_ChiikiKbn_Youto(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_YOUTO_NAME")});
        return true;
    }
};

}  // namespace pel
