#pragma once

#include <QString>
#include <QVariant>

namespace pel {

// The number texts of a comparable as its number dialog builds them.

// num followed by s; the empty text when num is the empty text or the number 0 (nothing to mark).
QString Str_Plus(const QVariant& num, const QString& s);

// A benchmark point's number 1 with its prefecture mark, one of "(道)", "(都)", "(府)", "(県)" (half-
// width parentheses around a full-width character) at its very end.
// - Sub-number Edaban 13 or 20 (the kinds the prefecture numbers without a mark): a trailing mark
//   is cut off, in TakutiNO too, and the result is TakutiNO.
// - Any other sub-number: a text already ending in one of the marks is kept as it is; otherwise
//   the mark of the configured prefecture (GetIniKenCode) is appended: 1 "(道)", 13 "(都)", 26 and
//   27 "(府)", every other code "(県)". The empty text stays empty.
QString KijuntiNO_GET(QString& TakutiNO, qint32 Edaban);

}  // namespace pel
