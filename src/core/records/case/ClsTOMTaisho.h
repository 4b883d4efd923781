#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_TAISHO of a case database (Osmira.MDB): the subject parcels (対象地) of the neighbourhood areas,
// joined by F_JYOKYO_CODE = the area's F_CODE and listed by F_GYO. A parcel is an acquired parcel
// (買収地), priced from the area's standard land through its individual-factor differential, or a
// remaining parcel (残地, F_ZAN_KBN 2) of the acquired parcel F_ZAN_OYA_CODE, which carries the
// remaining-land compensation. Any other F_ZAN_KBN, Null in the database included (it reads 0),
// is an acquired parcel: the program selects acquired parcels with
// "(F_ZAN_KBN <> 2 OR F_ZAN_KBN IS NULL)".
//
// A parcel owns its factor sheet (T_TAISHO_HYOJUN by F_PARENT_CODE), its compensation worksheet
// (T_ZANCHIHOSHO by F_TAISHO_CODE) and its landlocked-land worksheet of a subject parcel
// (T_FUKUROCHI by F_TAISHO_CODE, kind 1). Deleting a parcel deletes them; it leaves the parcel's
// remaining parcels, which are rows of their own.
class ClsTOMTaisho : public TableRecord {
public:
    // F_ZAN_KBN of a remaining parcel.
    static constexpr qint32 kZanKbnZanchi = 2;

    ClsTOMTaisho();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    using TableRecord::UpdateRec;
    // Deletes the parcel with this record's F_CODE with its factor sheet, compensation worksheet
    // and landlocked-land worksheet, in one transaction. True when it ran to the end, also when no
    // row had the key; False, with every row as it was, on any error. The record then holds the
    // parcel deleted (its old values when none).
    bool DeletePrimary(Database& obDB);
    // The same for every parcel of the area F_JYOKYO_CODE: what goes with a deleted area.
    bool DeleteParentCode(Database& obDB);

private:
    // Deletes the children of the parcel loaded in this record; raises.
    void deleteChildren(Database& obDB);
};

}  // namespace pel
