#pragma once

#include "core/platform/db/FieldDef.h"

#include <QVariant>

namespace pel {

// True when the field stores the value as it stands: coerceForField accepts it and gives back the
// same figure (no fraction rounded away by a whole-number field, no decimal cut by a Currency) or
// the same text. Null and Empty answer True; what a record makes of them is its Null rule. An
// import asks it before it writes a value it did not make itself.
bool fieldHoldsAsIs(const FieldDef& field, const QVariant& value);

}  // namespace pel
