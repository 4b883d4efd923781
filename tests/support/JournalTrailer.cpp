/*
 * Appends a trailer of big-endian fields to a padded journal.
 */
#include "support/JournalTrailer.h"

#include "support/CraftedJournal.h"

#include <QtEndian>

namespace pel::test {

QByteArray namingSuperJournal(const QByteArray& journal, const QByteArray& name) {
    QByteArray bytes = padToSector(journal);
    QByteArray mark(4, '\0');
    qToBigEndian(quint32(0x40000000 / 4096 + 1), mark.data());
    quint32 sum = 0;
    // Bytes count as signed and the sum wraps at 32 bits: 0xE3 adds -29, not 227.
    for (const char c : name)
        sum += quint32(qint32(static_cast<signed char>(c)));
    QByteArray tail(8, '\0');
    qToBigEndian(quint32(name.size()), tail.data());
    qToBigEndian(sum, tail.data() + 4);
    return bytes + mark + name + tail + QByteArray("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
}

}  // namespace pel::test
