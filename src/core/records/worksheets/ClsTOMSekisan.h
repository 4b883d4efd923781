#pragma once

#include "core/records/worksheets/RecalculatingWorksheet.h"

namespace pel {

// T_SEKISAN of a case database (Osmira.MDB): the cost-approach worksheet (積算価格算出表) of one
// neighbourhood area, joined by F_JYOKYO_CODE = the area's F_CODE. Three blocks, of which F_SAIYO
// names the adopted one: 0 land in a building-land area from up to three cases (F_TAKUk_…), 1 a
// recently developed estate (F_DAN_…), 2 prospective building land (F_MIKOM_…). F_SEKISAN is the
// adopted cost price per m², F_RIYU the reason. One row per area.
//
// Recalculation. Every store recomputes the columns derived from the stored one, also when the
// value did not change, and announces each (deepest first). The arithmetic is fixed point of four
// decimals: sums and differences exact, products rounded to four decimals, quotients, powers and
// scalings by 100 taken in double precision and brought back (halves to even); cuts toward zero
// and the block's half-up rounding go through RoundCurrency. An error (a text in a column a rule
// reads, a value beyond the fixed-point range, a power that cannot be taken) ends the
// recalculation of the stored column silently; what it had stored stays.
class ClsTOMSekisan : public RecalculatingWorksheet {
    Q_OBJECT

public:
    ClsTOMSekisan();
    static const TableDef& definition();

protected:
    // After Clear the four corrections of each building-land case (circumstances, time,
    // standardisation, regional differential) are neutral: 100.
    void setDefaults() override;
    void columnAssigned(qint32 lnIndex, const QVariant& vPrevious) override;

private:
    static const RuleTable<ClsTOMSekisan>& rules();
};

}  // namespace pel
