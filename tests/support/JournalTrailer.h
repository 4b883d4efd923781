#pragma once

#include <QByteArray>

namespace pel::test {

// The journal with a super-journal named at its end, as SQLite writes one there: padded to its
// sector, a mark, the name, its length and checksum, and the journal's magic. The name is taken as
// given, NUL bytes and any length included.
QByteArray namingSuperJournal(const QByteArray& journal, const QByteArray& name);

}  // namespace pel::test
