/*
 * Assembles SQLite rollback journals in memory as big-endian headers and page records.
 * craftedJournal passes the true record count to journalSegment, which also accepts a differing
 * one. Use one shape throughout, since sizes and seed must agree.
 */
#include "support/CraftedJournal.h"

#include <QtEndian>

namespace pel::test {

namespace {

void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToBigEndian(value, bytes.data() + at);
}

// Samples every 200th byte from the end, never byte 0: for 4096 bytes, indexes 3896 down to 96,
// twenty in all.
quint32 checksum(quint32 seed, const QByteArray& data) {
    quint32 sum = seed;
    for (qsizetype i = data.size() - 200; i > 0; i -= 200)
        sum += quint8(data[i]);
    return sum;
}

}  // namespace

QByteArray journalSegment(const std::vector<JournalRecord>& records, quint32 pagesBefore, quint32 recordCount,
                          const JournalShape& shape) {
    QByteArray bytes(shape.sectorSize, '\0');
    bytes.replace(0, 8, QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8));
    put32(bytes, 8, recordCount);
    put32(bytes, 12, shape.seed);
    put32(bytes, 16, pagesBefore);
    put32(bytes, 20, quint32(shape.sectorSize));
    put32(bytes, 24, quint32(shape.pageSize));
    for (const JournalRecord& r : records) {
        QByteArray record(4 + shape.pageSize + 4, '\0');
        put32(record, 0, r.page);
        record.replace(4, shape.pageSize, r.data.leftJustified(shape.pageSize, '\0', true));
        put32(record, 4 + shape.pageSize, checksum(shape.seed, record.mid(4, shape.pageSize)) + (r.badChecksum ? 1 : 0));
        bytes += record;
    }
    return bytes;
}

QByteArray craftedJournal(const std::vector<JournalRecord>& records, quint32 pagesBefore, const JournalShape& shape) {
    return journalSegment(records, pagesBefore, quint32(records.size()), shape);
}

QByteArray padToSector(QByteArray bytes, const JournalShape& shape) {
    // The outer remainder keeps aligned input unchanged: with 512-byte sectors, 1000 bytes gain 24
    // and 1024 gain none.
    bytes.append((shape.sectorSize - bytes.size() % shape.sectorSize) % shape.sectorSize, '\0');
    return bytes;
}

QByteArray namingSuperJournal(const QByteArray& journal, const QByteArray& name, const JournalShape& shape) {
    QByteArray bytes = padToSector(journal, shape);
    QByteArray mark(4, '\0');
    // The page containing the 1 GiB offset, which SQLite never journals: 262145 for 4096-byte
    // pages.
    put32(mark, 0, quint32(0x40000000 / shape.pageSize + 1));
    quint32 sum = 0;
    // Bytes count as signed, so 0xE3 adds -29, wrapping modulo 2^32.
    for (const char c : name)
        sum += quint32(qint32(static_cast<signed char>(c)));
    QByteArray tail(8, '\0');
    put32(tail, 0, quint32(name.size()));
    put32(tail, 4, sum);
    return bytes + mark + name + tail + QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
}

}  // namespace pel::test
