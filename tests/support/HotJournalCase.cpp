/*
 * Prepares a half-written case with its journal, and the pages and records from which tests craft
 * other journals.
 */
#include "support/HotJournalCase.h"

#include "support/HalfWrittenRows.h"
#include "support/TestFiles.h"

#include <QtEndian>

namespace pel::test {

// The file is read raw straight after the kill; opening it through SQLite first could play the
// journal back and undo the half-written state.
HotCase hotCase(const QTemporaryDir& dir) {
    HotCase c;
    c.file = dir.filePath(QStringLiteral("Osmira.MDB"));
    c.journal = c.file + QStringLiteral("-journal");
    c.whole = makeRows(c.file);
    c.journalBytes = killedAfterTheFileWasWritten(c.file);
    c.halfWritten = readFile(c.file);
    return c;
}

// The change counter (byte 24) and its copy (byte 92) must agree for the header's page count to be
// valid: 7 becomes 12 in both.
QByteArray laterCopysPage1(const QByteArray& file) {
    QByteArray page = file.left(4096);
    const quint32 counter = qFromBigEndian<quint32>(page.constData() + 24) + 5;
    qToBigEndian(counter, page.data() + 24);
    qToBigEndian(counter, page.data() + 92);
    return page;
}

std::vector<JournalRecord> everyPage(const QByteArray& file, const QByteArray& page1) {
    std::vector<JournalRecord> records{{1, page1}};
    for (qsizetype at = 4096; at < file.size(); at += 4096)
        records.push_back({quint32(at / 4096 + 1), file.mid(at, 4096)});
    return records;
}

}  // namespace pel::test
