#pragma once

#include <QString>
#include <QVariant>

namespace pel {

// The land-valuation routines shared by every screen: rounding settings and price truncation,
// program settings, region kinds and use names, code-name tables, text limits and card-file copies.

// ---- Rounding settings and price truncation -----------------------------------------------------

// ---- Program settings ---------------------------------------------------------------------------

// ---- Region kinds, use names and factor vocabulary ----------------------------------------------

// ---- Code-name tables ---------------------------------------------------------------------------

// ---- Text limits and card-file copies -----------------------------------------------------------

// ---- Grid column layouts ------------------------------------------------------------------------

}  // namespace pel
