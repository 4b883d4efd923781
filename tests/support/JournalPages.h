#pragma once

#include <QByteArray>
#include <optional>

namespace pel::test {

// The page of a journal's first record, when the journal has one of a page the file had before
// the write: its header written as far as its sector size, and the first record's page number
// after it. None for no journal, a header zeroed as a write ended (a file held exclusively keeps
// its journal so), or a new file's (it had no page to journal).
std::optional<quint32> firstJournaledPage(const QByteArray& journal);

// A database file as SQLite reads it: as many pages as its header counts, where the count is valid.
// The compaction commits before it cuts the file to its new size: a kill between the two leaves
// the pages it freed at its end, which no reader reads.
QByteArray asSqliteReadsIt(QByteArray file);

}  // namespace pel::test
