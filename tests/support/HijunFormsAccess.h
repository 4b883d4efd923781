#pragma once

#include "core/records/case/ClsTOMTitle.h"
#include "core/reports/ClsRpt_CoRpt.h"

namespace pel {

// The page fillers of forms 3, 4-1 and 4-2 as the batch drivers call them: on the job's open
// template and current page, with the job's line counter.
struct HijunFormsAccess {
    static void PrintHijunKakaku(ClsRpt_CoRpt& job, ClsTOMJyokyo& area, qint32 panel) {
        ClsTOMTitle title;
        job.PrintHijunKakaku(area, title, panel);
    }
    static void PrintJitenShuseiRitsu(ClsRpt_CoRpt& job, ClsTOMJyokyo& area) {
        ClsTOMTitle title;
        job.PrintJitenShuseiRitsu(area, title);
    }
    static bool hendoPages(ClsRpt_CoRpt& job, ClsJitenShuseiT& calc, ClsTOMJyokyo& area) {
        return job.hendoPages(calc, area);
    }
};

}  // namespace pel
