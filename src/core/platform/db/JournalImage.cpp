#include "core/platform/db/JournalImage.h"

#include <QtEndian>

namespace pel {

namespace {

const QByteArray kJournalMagic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
// The byte SQLite locks a file's pages around; the page holding it is never journaled, and its
// number marks the end of the records (the super-journal's name follows).
constexpr quint64 kPendingByte = 0x40000000;

quint32 word(const QByteArray& bytes, qint64 at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

bool powerOfTwoWithin(quint32 value, quint32 least, quint32 most) {
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

struct Header {
    quint32 sectorSize = 0;
    quint32 pageSize = 0;
};

// The sizes of the first header, as SQLite checks them before it plays anything back.
std::optional<Header> firstHeader(const QByteArray& journal) {
    if (journal.size() < 28 || !journal.startsWith(kJournalMagic))
        return std::nullopt;
    Header h;
    h.sectorSize = word(journal, 20);
    h.pageSize = word(journal, 24);
    if (!powerOfTwoWithin(h.pageSize, 512, 65536) || !powerOfTwoWithin(h.sectorSize, 32, 65536))
        return std::nullopt;
    return h;
}

// The checksum SQLite keeps with a journaled page: the seed plus every 200th byte from the end.
quint32 pageChecksum(quint32 seed, const char* page, quint32 pageSize) {
    quint32 sum = seed;
    for (qint64 i = qint64(pageSize) - 200; i > 0; i -= 200)
        sum += quint8(page[i]);
    return sum;
}

}  // namespace

int journalPageSize(const QByteArray& journal) {
    const std::optional<Header> h = firstHeader(journal);
    return h ? int(h->pageSize) : 0;
}

std::optional<QByteArray> journalImageOfPage1(const QByteArray& journal) {
    const std::optional<Header> first = firstHeader(journal);
    if (!first)
        return std::nullopt;
    const qint64 size = journal.size();
    const qint64 sector = first->sectorSize;
    const qint64 pageSize = first->pageSize;
    const qint64 recordSize = pageSize + 8;
    const quint64 endMark = kPendingByte / quint64(pageSize) + 1;
    qint64 at = 0;  // the header being read
    while (true) {
        // A header must be whole and carry the magic; otherwise the journal ends here.
        if (at + sector > size || journal.mid(at, 8) != kJournalMagic)
            return std::nullopt;
        quint64 records = word(journal, at + 8);
        const quint32 seed = word(journal, at + 12);
        const quint32 pagesBefore = word(journal, at + 16);
        if (records == 0xffffffffu)
            records = quint64((size - sector) / recordSize);
        qint64 record = at + sector;
        for (quint64 n = 0; n < records; ++n, record += recordSize) {
            if (record + recordSize > size)
                return std::nullopt;
            const quint32 page = word(journal, record);
            if (page == 0 || page == endMark)
                return std::nullopt;
            // A page beyond the size the file had is skipped unread.
            if (page > pagesBefore)
                continue;
            const char* data = journal.constData() + record + 4;
            if (pageChecksum(seed, data, quint32(pageSize)) != word(journal, record + 4 + pageSize))
                return std::nullopt;
            if (page == 1)
                return QByteArray(data, pageSize);
        }
        // The next header starts at the next sector boundary.
        at = (record + sector - 1) / sector * sector;
    }
}

JournalOwner journalOwner(const QByteArray& journal, const QByteArray& filePage1) {
    const std::optional<QByteArray> image = journalImageOfPage1(journal);
    if (!image)
        return JournalOwner::Unknown;
    QByteArray file = filePage1.left(image->size());
    if (file.size() < image->size())
        file.append(image->size() - file.size(), '\0');
    if (file == *image)
        return JournalOwner::Own;
    // Written since: the counter one on, and nothing a write leaves alone changed.
    const auto same = [&](qint64 from, qint64 length) { return file.mid(from, length) == image->mid(from, length); };
    const bool fixedFieldsSame = same(0, 16) && same(16, 2) && same(20, 1) && same(56, 4) && same(68, 4);
    const bool counterOneOn = word(file, 24) == word(*image, 24) + 1;
    return fixedFieldsSame && counterOneOn ? JournalOwner::Own : JournalOwner::Other;
}

}  // namespace pel
