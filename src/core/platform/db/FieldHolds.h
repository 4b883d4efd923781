#pragma once

#include "core/platform/db/FieldDef.h"

#include <QVariant>

namespace pel {

// True when the field stores the value as it stands: coerceForField accepts it and gives back the
// same figure (no fraction rounded away by a whole-number field, no decimal cut by a Currency) or
// the same text. Null and Empty answer True; what a record makes of them is its Null rule. An
// import asks it before it writes a value it did not make itself.
bool fieldHoldsAsIs(const FieldDef& field, const QVariant& value);

// Whether a value as its field stores it (coerceForField's answer) is the value read from a row:
// the same kind of value with the same contents, whole numbers and doubles by their figure. Texts
// compare exactly: a change of letter case is a change. An edit that gives every field a value so
// held writes nothing.
bool sameStoredValue(const QVariant& value, const QVariant& stored);

}  // namespace pel
