#include "core/common/MduPelvaro.h"

namespace pel {

// ---- Rounding settings and price truncation -----------------------------------------------------

// ---- Program settings ---------------------------------------------------------------------------

// ---- Region kinds, use names and factor vocabulary ----------------------------------------------

// ---- Code-name tables ---------------------------------------------------------------------------

// ---- Text limits and card-file copies -----------------------------------------------------------

// ---- Grid column layouts ------------------------------------------------------------------------

}  // namespace pel
