#pragma once

#include "core/methods/WorksheetSheet.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"

namespace pel {

// The simplified income-approach worksheet (収益価格算出表(間接)) of the open area without its
// widgets: three card grids (0 the rental cases, a row a case; 1 farmland; 2 forest) mapped onto
// ClsTOMShuekiKan. The decided price stays in the worksheet: nothing is copied into the area.
class ShuekiKanSheet : public WorksheetSheet {
public:
    enum Grid { kTakuchi = 0, kNouchi = 1, kRinchi = 2 };
    static constexpr qint32 kBunshoKbn = 16;

    ShuekiKanSheet();

    ClsTOMShuekiKan& shuekiKan() const { return static_cast<ClsTOMShuekiKan&>(record()); }

protected:
    std::unique_ptr<WorksheetRecord> blankRecord() const override;
};

}  // namespace pel
