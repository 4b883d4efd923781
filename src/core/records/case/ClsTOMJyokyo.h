#pragma once

#include "core/records/case/AreaRecord.h"

namespace pel {

// T_JYOKYO of the case database (Osmira.MDB): one neighbourhood area (近隣地域) per row, the unit of
// work of a case. It describes the area's standard land, holds the prices found for it with their
// reasons, the sources of its fluctuation rates, the twelve comparables adopted for it (case
// slots, AreaRecord) with their differentials, rates and standardised prices, the reconciliation
// to the uniform unit price and the switches of its parcel criteria table. Every other table of
// the case hangs off an area.
//
// The area's own transaction and income cases are priced without the regional differential; its
// published and benchmark points with it (AreaRecord has the arithmetic).
//
// Rows are added by the area registration screen itself (AddNew, ObjToRs, Update under a key from
// NextFreeCode): the class has no InsertRec.
class ClsTOMJyokyo : public AreaRecord {
public:
    ClsTOMJyokyo();
    static const TableDef& definition();

    using TableRecord::ReadPrimary;
    using TableRecord::UpdateRec;
    // Deletes the area with F_CODE and everything of the case that hangs off it: its subject
    // parcels (with their own rows), similar-area rows (with their factor rows), income and cost
    // worksheets, factor rows, criteria tables, fluctuation-rate periods, time-adjustment rows and
    // land-category reconciliation. Then, from the comparables database (attached, or opened from
    // DBPath), the comparables its similar-area rows adopted that no slot of another area or
    // similar area still adopts (ClsTOMRuiji::DeleteParentCode). Both files commit together. True
    // when it ran to its end, also when no area had the key; False, with every row of both files
    // as it was, on any error. The record then holds the deleted row.
    bool DeletePrimary(Database& obDB);

protected:
    // After Clear: the appraiser A is the configured company, B none; the time-adjustment rows
    // start and end at their first kind, rate row 3 is adopted, and every rate source prints.
    void setDefaults() override;
};

}  // namespace pel
