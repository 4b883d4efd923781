/*
 * Reads big-endian fields straight from journal and database headers, without opening either in
 * SQLite.
 */
#include "support/JournalPages.h"

#include <QtEndian>

namespace pel::test {

namespace {

quint32 word(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

}  // namespace

std::optional<quint32> firstJournaledPage(const QByteArray& journal) {
    if (journal.size() < 28)
        return std::nullopt;
    const quint32 sector = word(journal, 20);
    // With a sector size of 512 the first page number sits at byte 512, so 516 bytes are needed.
    if (sector == 0 || word(journal, 16) == 0 || journal.size() < qsizetype(sector) + 4)
        return std::nullopt;
    return word(journal, sector);
}

QByteArray asSqliteReadsIt(QByteArray file) {
    if (file.size() >= 100 && word(file, 24) == word(file, 92) && word(file, 28) > 0) {
        const quint32 size = qFromBigEndian<quint16>(file.constData() + 16);
        // A stored page size of 1 stands for 65536, which 16 bits cannot hold.
        file.truncate(qsizetype(word(file, 28)) * (size == 1 ? 65536 : size));
    }
    return file;
}

}  // namespace pel::test
