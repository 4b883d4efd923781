#pragma once

#include "support/CraftedJournal.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <vector>

namespace pel::test {

// A case of 600 rows (makeRows) half-written by a write killed after it wrote the file, its own
// journal beside it; and the file as it was before that write.
struct HotCase {
    QString file;
    QString journal;
    QByteArray whole;
    QByteArray halfWritten;
    QByteArray journalBytes;
};
// Made in the folder as "Osmira.MDB".
HotCase hotCase(const QTemporaryDir& dir);

// Page 1 of the bytes as another copy of the case, saved five more times, has it.
QByteArray laterCopysPage1(const QByteArray& file);

// The records of a journal of every page of the file (pages of 4096 bytes), page 1 given: played
// back, with page 1 the file's own, it leaves the file as it is.
std::vector<JournalRecord> everyPage(const QByteArray& file, const QByteArray& page1);

}  // namespace pel::test
