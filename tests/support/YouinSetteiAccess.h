#pragma once

#include "core/factor/ClsHijunSettei.h"
#include "core/factor/ClsYouinAll.h"

namespace pel {

// The settings object of a tree row in the model's current factor kind, for tests that put a row
// at another digit setting than the default the calculation runs on.
struct YouinSetteiAccess {
    static ClsHijunSettei& settei(ClsYouinAll& y, qint32 lnTreeIndex) { return *y.setteiOfIndex(lnTreeIndex); }
};

}  // namespace pel
