#pragma once

#include <QString>
#include <QVariant>

namespace pel {

// The language's number formatting: each section of the pattern ("positive;negative;zero") is
// made of "0" (a digit always shown), "#" (a digit shown when it counts), "." (the point, its
// first occurrence), "," (thousands separators when it stands between digit placeholders, a
// division by 1,000 for each one standing right after the last of them), "%" (shown, and the
// value multiplied by 100), "\x" and "..." (literals) and any other character, printed as it is.
//   - Halves round away from zero on the decimal value (2.675 -> "2.68", -2.5 -> "-3").
//   - A negative value of a one-section pattern gets "-" in front of everything, chosen before
//     rounding (-0.4 with "0" prints "-0", as the language does); the negative section prints
//     the value without its sign.
//   - Leading digits beyond the placeholders are all shown; "#" placeholders with nothing to show
//     print nothing, so 0 with "#,###" is "" and 1234 with "#,##0.##" is "1,234.".
//   - Null gives "", Empty formats as 0, True as -1; a text that reads as a number is formatted,
//     any other text is returned unchanged. An empty pattern prints the value as CStr does.
// Scientific patterns ("0.00E+00") and date patterns are not supported: their letters print
// as literals.
QString Format(const QVariant& value, const QString& pattern);

}  // namespace pel
