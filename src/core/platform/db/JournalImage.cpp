#include "core/platform/db/JournalImage.h"

#include <QRegularExpression>
#include <QtEndian>

#include <functional>

namespace pel {

namespace {

// The byte SQLite locks a file's pages around; the page holding it is never journaled, and its
// number marks the end of the records (the super-journal's name follows).
constexpr quint64 kPendingByte = 0x40000000;
// The page size SQLite gives a file whose header names none it takes.
constexpr int kDefaultPageSize = 4096;

quint32 word(const QByteArray& bytes, qint64 at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

bool powerOfTwoWithin(quint32 value, quint32 least, quint32 most) {
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

struct Header {
    quint32 sectorSize = 0;
    quint32 pageSize = 0;
    quint32 pagesBefore = 0;
};

// The first header as SQLite reads it before it plays anything back: a page size of 0 is taken
// as `pageSizeIfNone`, and sizes out of range end the journal before its first record.
std::optional<Header> firstHeader(const QByteArray& journal, int pageSizeIfNone) {
    if (journal.size() < 28 || !journal.startsWith(journalMagic()))
        return std::nullopt;
    Header h;
    h.sectorSize = word(journal, 20);
    h.pageSize = word(journal, 24);
    h.pagesBefore = word(journal, 16);
    if (h.pageSize == 0)
        h.pageSize = quint32(pageSizeIfNone);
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

bool isDatabaseHeader(const QByteArray& head) {
    return head.size() >= 100 && head.startsWith(QByteArray("SQLite format 3\0", 16));
}

// The page size a database header gives (1 stands for 65536); 0 when it gives none SQLite takes.
int headerPageSize(const QByteArray& head) {
    if (!isDatabaseHeader(head))
        return 0;
    const quint32 size = qFromBigEndian<quint16>(head.constData() + 16);
    const quint32 pageSize = size == 1 ? 65536 : size;
    return powerOfTwoWithin(pageSize, 512, 65536) ? int(pageSize) : 0;
}

// The page count a database header gives, when it is valid (written by the commit that wrote the
// change counter beside it, offset 92 equal to offset 24) and not 0.
std::optional<quint32> headerPageCount(const QByteArray& head) {
    if (!isDatabaseHeader(head) || word(head, 92) != word(head, 24) || word(head, 28) == 0)
        return std::nullopt;
    return word(head, 28);
}

}  // namespace

const QByteArray& journalMagic() {
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    return magic;
}

int journalPageSize(const QByteArray& journal) {
    const std::optional<Header> h = firstHeader(journal, 0);
    return h ? int(h->pageSize) : 0;
}

int journalPlayPageSize(const QByteArray& journal, const QByteArray& fileHead) {
    const int filePageSize = headerPageSize(fileHead);
    const std::optional<Header> h = firstHeader(journal, filePageSize ? filePageSize : kDefaultPageSize);
    return h ? int(h->pageSize) : 0;
}

std::optional<quint32> journalPagesBefore(const QByteArray& journal) {
    if (journal.size() < 28 || !journal.startsWith(journalMagic()))
        return std::nullopt;
    return word(journal, 16);
}

namespace {

// How a walk through a journal's records ended.
enum class RecordsEnd {
    Ended,    // as a journal ends: a header not whole or without the magic, a count of 0, a page
              // number that ends the journal, or the walk stopped by its caller
    Cut,      // a record its header counts runs past the end, or its checksum fails
};

// Walks the records SQLite would play back of a hot journal, segment by segment, each header
// giving its record count and checksum seed; `take` gets each page the file had before the write
// (its number and bytes) and answers whether to go on. Pages beyond that size are skipped unread,
// as SQLite skips them.
RecordsEnd walkRecords(const QByteArray& journal, const Header& first,
                       const std::function<bool(quint32, const char*)>& take) {
    const qint64 size = journal.size();
    const qint64 sector = first.sectorSize;
    const qint64 pageSize = first.pageSize;
    const qint64 recordSize = pageSize + 8;
    const quint64 endMark = kPendingByte / quint64(pageSize) + 1;
    qint64 at = 0;  // the header being read
    while (true) {
        // A header must be whole and carry the magic; otherwise the journal ends here.
        if (at + sector > size || journal.mid(at, 8) != journalMagic())
            return RecordsEnd::Ended;
        quint64 records = word(journal, at + 8);
        const quint32 seed = word(journal, at + 12);
        const quint32 pagesBefore = word(journal, at + 16);
        if (records == 0xffffffffu)
            records = quint64((size - sector) / recordSize);
        if (records == 0)
            return RecordsEnd::Ended;
        qint64 record = at + sector;
        for (quint64 n = 0; n < records; ++n, record += recordSize) {
            if (record + recordSize > size)
                return RecordsEnd::Cut;
            const quint32 page = word(journal, record);
            if (page == 0 || page == endMark)
                return RecordsEnd::Ended;
            if (page > pagesBefore)
                continue;
            const char* data = journal.constData() + record + 4;
            if (pageChecksum(seed, data, quint32(pageSize)) != word(journal, record + 4 + pageSize))
                return RecordsEnd::Cut;
            if (!take(page, data))
                return RecordsEnd::Ended;
        }
        // The next header starts at the next sector boundary.
        at = (record + sector - 1) / sector * sector;
    }
}

}  // namespace

std::optional<QByteArray> journalImageOfPage1(const QByteArray& journal, int pageSizeIfNone) {
    const std::optional<Header> first = firstHeader(journal, pageSizeIfNone);
    if (!first)
        return std::nullopt;
    std::optional<QByteArray> image;
    walkRecords(journal, *first, [&](quint32 page, const char* data) {
        if (page == 1)
            image = QByteArray(data, first->pageSize);
        return !image;
    });
    return image;
}

JournalOwner journalOwner(const QByteArray& journal, const QByteArray& filePage1) {
    const int pageSize = journalPlayPageSize(journal, filePage1);
    const std::optional<QByteArray> image = pageSize ? journalImageOfPage1(journal, pageSize) : std::nullopt;
    if (!image)
        return JournalOwner::Unknown;
    QByteArray file = filePage1.left(image->size());
    if (file.size() < image->size())
        file.append(image->size() - file.size(), '\0');
    if (file == *image)
        return JournalOwner::Own;
    // Written since: the counter one on, and nothing a write leaves alone changed (a file without
    // a table yet has no text encoding: its first table gives it one).
    const auto same = [&](qint64 from, qint64 length) { return file.mid(from, length) == image->mid(from, length); };
    const bool encodingKept = same(56, 4) || word(*image, 56) == 0;
    const bool fixedFieldsSame = same(0, 16) && same(16, 2) && same(20, 1) && encodingKept && same(68, 4);
    const bool counterOneOn = word(file, 24) == word(*image, 24) + 1;
    return fixedFieldsSame && counterOneOn ? JournalOwner::Own : JournalOwner::Other;
}

QByteArray superJournalNameIn(const QByteArray& tail, qint64 journalSize) {
    if (tail.size() < 16 || journalSize < 16)
        return {};
    const QByteArray end = tail.right(16);
    if (end.mid(8) != journalMagic())
        return {};
    const quint32 length = qFromBigEndian<quint32>(end.constData());
    if (length == 0 || length > 65536 || qint64(length) > journalSize - 16 || qint64(length) > tail.size() - 16)
        return {};
    const QByteArray name = tail.mid(tail.size() - 16 - length, length);
    quint32 checksum = qFromBigEndian<quint32>(end.constData() + 4);
    for (const char c : name)
        checksum -= quint32(qint32(static_cast<signed char>(c)));
    return checksum == 0 && !name.contains('\0') ? name : QByteArray();
}

bool isSuperJournalName(const QString& fileName) {
    static const QRegularExpression name(QStringLiteral(".-mj[0-9A-F]{6}9[0-9A-F]{2}$"));
    return name.match(fileName).hasMatch();
}

const QString& journalSuffix() {
    static const QString suffix = QStringLiteral("-journal");
    return suffix;
}

QString journalPathOf(const QString& databasePath) {
    return databasePath + journalSuffix();
}

bool isJournalHeaderWritten(const QByteArray& journalStart) {
    return !journalStart.isEmpty() && journalStart.at(0) != '\0';
}

bool isRollbackJournalName(const QString& fileName) {
    return fileName.size() > journalSuffix().size() && fileName.endsWith(journalSuffix());
}

JournalFit journalFit(const QByteArray& journal, const QByteArray& fileHead, qint64 /*fileSize*/) {
    const int pageSize = journalPlayPageSize(journal, fileHead);
    const std::optional<quint32> pagesBefore = journalPagesBefore(journal);
    if (!pageSize || !pagesBefore)
        return JournalFit::NotAJournal;
    // SQLite syncs a segment's records before its header counts them, so no kill or power cut
    // leaves a counted record short or failing its checksum: such a journal was damaged or cut
    // since (a copy that ended early), and played back it would restore only part of the write.
    if (walkRecords(journal, *firstHeader(journal, pageSize), [](quint32, const char*) { return true; }) ==
        RecordsEnd::Cut)
        return JournalFit::NotAJournal;
    // A super-journal is named by a path read from the journal: only a name shaped as SQLite's
    // own is ever looked for.
    const QByteArray superJournal = superJournalNameIn(journal.right(65536 + 16), journal.size());
    if (!superJournal.isEmpty()) {
        const QByteArray fileName = superJournal.mid(superJournal.lastIndexOf('/') + 1);
        if (!isSuperJournalName(QString::fromUtf8(fileName)))
            return JournalFit::NotTheFiles;
    }
    // A new file's: it plays back as an empty file, which only a file whose first write is the
    // one cut off may become.
    if (*pagesBefore == 0)
        return isDatabaseHeader(fileHead) && word(fileHead, 24) > 1 ? JournalFit::NotTheFiles : JournalFit::MayBeOwn;
    // Every write of the program journals page 1 first: a journal of a file that had pages and
    // holds no image of it is none of the program's.
    const std::optional<QByteArray> image = journalImageOfPage1(journal, pageSize);
    if (!image || journalOwner(journal, fileHead) != JournalOwner::Own || headerPageSize(*image) != pageSize)
        return JournalFit::NotTheFiles;
    const std::optional<quint32> imagePages = headerPageCount(*image);
    return imagePages && *imagePages != *pagesBefore ? JournalFit::NotTheFiles : JournalFit::MayBeOwn;
}

}  // namespace pel
