#pragma once

#include "core/records/worksheets/RecalculatingWorksheet.h"

namespace pel {

// T_SHUEKIKAN of a case database (Osmira.MDB): the simplified income-approach worksheet
// (収益価格算出表(間接)) of one neighbourhood area, joined by F_JYOKYO_CODE = the area's F_CODE. Three
// ways to an income price, one per kind of land, of which F_SAIYO names the adopted one: 0 up to
// four rental cases of a residential-land area (F_TAKUn_…), 1 farmland (F_NOU_…), 2 forest
// (F_RIN_…). F_SHUEKI is the decided income price per m², F_RIYU the reason. One row per area.
//
// Recalculation. Every store recomputes the columns derived from the stored one, also when the
// value did not change, and announces each (deepest first). The arithmetic is fixed point of four
// decimals: sums, differences and products in fixed point, quotients, powers and scalings by 100
// in double precision brought back to four decimals (halves to even); the prices are cut toward
// zero through RoundCurrency. A site area, rate or forest factor of 0 gives a price of 0; the
// forest factor's r is a fraction ((1 + r)^u − 1). An error (a text in a column a step reads, a
// value beyond the fixed-point range, a power that cannot be taken) ends its step: the target
// keeps its value and is not announced; the steps above it go on.
class ClsTOMShuekiKan : public RecalculatingWorksheet {
    Q_OBJECT

public:
    ClsTOMShuekiKan();
    static const TableDef& definition();

protected:
    // After Clear the four corrections of each rental case (circumstances, time,
    // standardisation, regional differential) are neutral: 100.
    void setDefaults() override;
    void columnAssigned(qint32 lnIndex, const QVariant& vPrevious) override;

private:
    static const RuleTable<ClsTOMShuekiKan>& rules();
};

}  // namespace pel
