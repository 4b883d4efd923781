#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_FUKUROCHI of a case database (Osmira.MDB): the landlocked-land differential worksheet
// (袋地格差率計算表) of one owner: a subject parcel (F_DATA_KBN 1, F_TAISHO_CODE = its F_CODE in
// T_TAISHO) or a similar area (F_DATA_KBN 2, F_TAISHO_CODE = its F_CODE in T_RUIJI), under the
// neighbourhood area F_JYOKYO_CODE. A landlocked parcel reaches the road through a narrow strip;
// its rate is 1 − (A × B + C × D) ÷ E, with A and C the reduction rates (fractions) of the
// effective building-land part and of the strip, B and D their areas and E the parcel's. The
// worksheet holds the inputs and the rate twice: as the comparison table gives them (F_HIJUN_…) and
// as the appraiser adjusted them (F_CHOSEI_…); the adjusted rate counts when it is not 0. The
// landlocked-land sheet computes the rates; the record only keeps them. One row per owner.
class ClsTOMFukurochi : public TableRecord {
public:
    // F_DATA_KBN: the owner kinds.
    static constexpr qint32 kTaisho = 1;  // subject parcel
    static constexpr qint32 kRuiji = 2;   // similar area

    ClsTOMFukurochi();
    static const TableDef& definition();

    // The landlocked-land sheet sets it; the record computes nothing, so it has no effect.
    void setCalcEnable(bool) {}

    using TableRecord::ReadPrimary;
    // Reads the worksheet of this record's area, owner kind and owner (the lowest F_CODE when
    // several).
    bool ReadOtherKey(Database& obDB) {
        return readFirst(
            obDB, {QStringLiteral("F_JYOKYO_CODE"), QStringLiteral("F_DATA_KBN"), QStringLiteral("F_TAISHO_CODE")});
    }
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes the worksheets of the owner F_TAISHO_CODE of the kind F_DATA_KBN (both must be set):
    // a parcel and a similar area may share a code, and each deletes only its own. Raises any
    // error.
    bool DeleteParentCode(Database& obDB) {
        deleteWhere(obDB, {QStringLiteral("F_TAISHO_CODE"), QStringLiteral("F_DATA_KBN")});
        return true;
    }
    // Deletes the row with this record's F_CODE; raises any error.
    using TableRecord::DeletePrimary;
};

}  // namespace pel
