#pragma once

#include <QString>
#include <QVariant>

namespace pel {

class TableRecord;

// The shared routines behind the record classes that are not members of TableRecord itself
// (clearing, copying, the index-or-name rule, recordset transfer and SynchroTable are its
// members).

// The text converted to the type of column lnIndex of the record, as the text reader stores a
// field: "Byte", "Integer" and "Long" to whole numbers (halves to the even neighbour), "Single",
// "Double" and "Currency" to numbers, "Boolean" to a flag ("True", "False" or a number), "Date" to
// a date, "String" and "Memo" unchanged. A text that does not convert (empty, not a number, out
// of the type's range) gives the type's empty value (0, False, or the empty text) with bFailed
// True; an index out of range gives Empty.
QVariant TextToColValueSub(const TableRecord& obTFmt, const QString& szText, qint32 lnIndex, bool& bFailed);

}  // namespace pel
