#pragma once

#include <QByteArray>
#include <QtGlobal>
#include <vector>

namespace pel::test {

// Rollback journals made byte by byte, as SQLite writes them, for tests that need a journal no
// killed write leaves: page images of one's choosing, checksums that fail, several segments.

struct JournalRecord {
    quint32 page = 0;
    QByteArray data;  // the page's image, pageSize bytes
    bool badChecksum = false;
};

struct JournalShape {
    int pageSize = 4096;
    int sectorSize = 512;
    quint32 seed = 0x1234abcd;  // the checksum seed of the segment
};

// One segment: its header (the record count as given, the file's size in pages before the write)
// padded to the sector, then its records, each with its checksum.
QByteArray journalSegment(const std::vector<JournalRecord>& records, quint32 pagesBefore, quint32 recordCount,
                          const JournalShape& shape = {});
// A journal of one segment counting its records.
QByteArray craftedJournal(const std::vector<JournalRecord>& records, quint32 pagesBefore,
                          const JournalShape& shape = {});
// The bytes padded with zeros to the next sector boundary (where SQLite starts a next segment).
QByteArray padToSector(QByteArray bytes, const JournalShape& shape = {});
// The journal with a super-journal named at its end, as SQLite writes one there: after the
// records, at the next sector boundary, the page number that ends them, the name, its length, its
// checksum and the magic.
QByteArray namingSuperJournal(const QByteArray& journal, const QByteArray& name, const JournalShape& shape = {});

}  // namespace pel::test
