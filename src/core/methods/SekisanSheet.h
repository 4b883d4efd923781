#pragma once

#include "core/methods/WorksheetSheet.h"
#include "core/records/worksheets/ClsTOMSekisan.h"

namespace pel {

// The cost-approach worksheet (積算価格算出表, form 8-1) of the open area without its widgets: the
// three card grids (0 building-land cases, a row a case; 1 the developed estate; 2 prospective
// building land) mapped onto ClsTOMSekisan, and the area's price copied into F_SEKISAN_KAKAKU
// when it is saved.
class SekisanSheet : public WorksheetSheet {
public:
    enum Grid { kTakuchi = 0, kDanchi = 1, kMikomi = 2 };
    static constexpr qint32 kBunshoKbn = 14;

    SekisanSheet();

    ClsTOMSekisan& sekisan() const { return static_cast<ClsTOMSekisan&>(record()); }

protected:
    std::unique_ptr<WorksheetRecord> blankRecord() const override;
};

}  // namespace pel
