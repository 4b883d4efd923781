#include "core/platform/db/journal/JournalImage.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace pel {

namespace {

// The byte SQLite locks a file's pages around; the page holding it is never journaled, and its
// number marks the end of the records (the super-journal's name follows).
constexpr quint64 kPendingByte = 0x40000000;
// The longest super-journal name SQLite reads from a journal's end: the longest path of its Unix
// file system. A longer one is no name to it (it plays the journal back as one naming none).
constexpr qint64 kLongestSuperJournalName = 512;
// The page size SQLite gives a file whose header names none it takes.
constexpr int kDefaultPageSize = 4096;

quint32 word(const QByteArray& bytes, qint64 at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

bool powerOfTwoWithin(quint32 value, quint32 least, quint32 most) {
    return value >= least && value <= most && (value & (value - 1)) == 0;
}

// Reads a journal a piece at a time, forward: the bytes asked for are those of the piece in memory
// when it holds them, and otherwise the next piece is read from where they start.
class Pieces {
public:
    explicit Pieces(const JournalSource& journal) : m_journal(journal) {}
    qint64 size() const { return m_journal.size(); }
    // The `length` bytes from `at`; null when the journal ends before them or they cannot be read.
    const char* bytes(qint64 at, qint64 length) {
        if (at < 0 || length < 0 || at + length > m_journal.size())
            return nullptr;
        if (at < m_at || at + length > m_at + m_piece.size()) {
            const qint64 wanted = std::min(std::max(m_journal.pieceSize(), length), m_journal.size() - at);
            m_piece.resize(qsizetype(wanted));
            m_at = at;
            if (!m_journal.read(at, wanted, m_piece.data())) {
                m_piece.clear();
                return nullptr;
            }
        }
        return m_piece.constData() + (at - m_at);
    }

private:
    const JournalSource& m_journal;
    QByteArray m_piece;
    qint64 m_at = 0;
};

quint32 word(const char* bytes) {
    return qFromBigEndian<quint32>(bytes);
}

// The first header as SQLite reads it before it plays anything back: a page size of 0 is taken
// as `pageSizeIfNone`, and sizes out of range end the journal before its first record.
std::optional<JournalHeader> firstHeader(const JournalSource& journal, int pageSizeIfNone) {
    char head[28];
    if (!journal.read(0, sizeof head, head) || std::memcmp(head, journalMagic().constData(), 8) != 0)
        return std::nullopt;
    JournalHeader h;
    const quint32 sectorSize = word(head + 20);
    quint32 pageSize = word(head + 24);
    h.pagesBefore = word(head + 16);
    if (pageSize == 0)
        pageSize = quint32(pageSizeIfNone);
    if (!powerOfTwoWithin(pageSize, 512, 65536) || !powerOfTwoWithin(sectorSize, 32, 65536))
        return std::nullopt;
    h.pageSize = int(pageSize);
    h.sectorSize = int(sectorSize);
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

bool JournalBytes::read(qint64 at, qint64 length, char* into) const {
    if (at < 0 || length < 0 || at + length > m_bytes.size())
        return false;
    std::memcpy(into, m_bytes.constData() + at, size_t(length));
    return true;
}

// SQLite reads a journal it plays a few bytes at a time (a record's page number, its page, its
// checksum): each read of the trial is served from a window read ahead with the record before,
// rather than by a system call of its own.
constexpr qint64 kReadAhead = qint64(64) << 10;

struct JournalFile::Open {
    int descriptor = -1;
    QByteArray window;  // the bytes from windowAt, as read
    qint64 windowAt = 0;
    ~Open() {
        if (descriptor >= 0)
            ::close(descriptor);
    }
};

JournalFile::JournalFile(const QString& path, qint64 pieceSize) : JournalSource(pieceSize), m_open(new Open) {
    // Opened as SQLite opens a journal (never through a link), and never waited on.
    m_open->descriptor = openPlainFileToRead(QFile::encodeName(path), false);
    const std::optional<FileState> opened = fileStateOf(m_open->descriptor);
    if (opened)
        m_size = opened->size;
    else
        m_failed = m_open->descriptor >= 0 || errno != ENOENT;
}

JournalFile::~JournalFile() = default;

bool JournalFile::read(qint64 at, qint64 length, char* into) const {
    // Past its end a journal ends; only bytes it has that cannot be read are a failure.
    if (at < 0 || length < 0 || at + length > m_size)
        return false;
    Open& open = *m_open;
    const int descriptor = open.descriptor;
    const auto readAhead = [&] {
        if (at >= open.windowAt && at + length <= open.windowAt + open.window.size())
            return true;
        open.window.resize(qsizetype(std::min(kReadAhead, m_size - at)));
        open.windowAt = at;
        if (readWholeAt(descriptor, at, open.window.size(), open.window.data()))
            return true;
        open.window.clear();
        return false;
    };
    bool read = descriptor >= 0;
    // A read of a window or more (a judged journal's, JudgedWindows) is read straight into place.
    if (read && length < kReadAhead && readAhead())
        std::memcpy(into, open.window.constData() + (at - open.windowAt), size_t(length));
    else if (read)
        // Larger than a window, or cut short since it was opened (the bytes asked may still stand).
        read = readWholeAt(descriptor, at, length, into);
    m_failed = m_failed || !read;
    return read;
}

std::optional<FileState> JournalFile::state() const {
    return fileStateOf(m_open->descriptor);
}

std::shared_ptr<const void> JournalFile::heldOpen() const {
    const int held = m_open->descriptor < 0 ? -1 : ::fcntl(m_open->descriptor, F_DUPFD_CLOEXEC, 0);
    if (held < 0)
        return nullptr;
    return std::shared_ptr<const void>(new int(held), [](const void* descriptor) {
        const int* const fd = static_cast<const int*>(descriptor);
        ::close(*fd);
        delete fd;
    });
}

bool readWholeAt(int descriptor, qint64 at, qint64 length, char* into) {
    for (qint64 done = 0; done < length;) {
        const ssize_t n = ::pread(descriptor, into + done, size_t(length - done), off_t(at + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

int journalPageSize(const QByteArray& journal) {
    const std::optional<JournalHeader> h = firstHeader(JournalBytes(journal), 0);
    return h ? h->pageSize : 0;
}

std::optional<JournalHeader> journalHeader(const JournalSource& journal, const QByteArray& fileHead) {
    const int filePageSize = headerPageSize(fileHead);
    return firstHeader(journal, filePageSize ? filePageSize : kDefaultPageSize);
}

std::optional<quint32> journalPagesBefore(const QByteArray& journal) {
    const std::optional<JournalHeader> h = journalHeader(JournalBytes(journal), QByteArray());
    return h ? std::optional(h->pagesBefore) : std::nullopt;
}

namespace {

// How a walk through a journal's records ended.
enum class RecordsEnd {
    Ended,    // as a journal ends: no whole header with the magic where the next one would stand,
              // a page number that ends the journal, or the walk stopped by its caller
    Cut,      // a record its header counts runs past the end, or its checksum fails
};

// Walks the records SQLite plays back of a hot journal, in SQLite's own loop: segment by segment,
// each header giving its record count and checksum seed (a header counting none is stepped over,
// and the next one read at the next sector); the file's size in pages before the write is the
// first header's alone, and a record of a page beyond it is skipped unread, in whichever segment
// it stands. `take` gets each page played (its segment, counted from 0, its number and bytes) and
// answers whether to go on.
RecordsEnd walkRecords(const JournalSource& journal, const JournalHeader& first,
                       const std::function<bool(int, quint32, const char*)>& take) {
    Pieces pieces(journal);
    const qint64 size = pieces.size();
    const qint64 sector = first.sectorSize;
    const qint64 pageSize = first.pageSize;
    const qint64 recordSize = pageSize + 8;
    const quint64 endMark = kPendingByte / quint64(pageSize) + 1;
    qint64 at = 0;  // the header being read
    for (int segment = 0;; ++segment) {
        // A header must be whole and carry the magic; otherwise the journal ends here.
        const char* header = at + sector <= size ? pieces.bytes(at, 28) : nullptr;
        if (!header || std::memcmp(header, journalMagic().constData(), 8) != 0)
            return RecordsEnd::Ended;
        quint64 records = word(header + 8);
        const quint32 seed = word(header + 12);
        // SQLite counts the records of a journal written without syncs from the first header's
        // end, whichever segment says so.
        if (records == 0xffffffffu)
            records = quint64((size - sector) / recordSize);
        qint64 record = at + sector;
        for (quint64 n = 0; n < records; ++n, record += recordSize) {
            if (record + recordSize > size)
                return RecordsEnd::Cut;
            const char* bytes = pieces.bytes(record, recordSize);
            if (!bytes)
                return RecordsEnd::Cut;
            const quint32 page = word(bytes);
            if (page == 0 || page == endMark)
                return RecordsEnd::Ended;
            if (page > first.pagesBefore)
                continue;
            const char* data = bytes + 4;
            if (pageChecksum(seed, data, quint32(pageSize)) != word(data + pageSize))
                return RecordsEnd::Cut;
            if (!take(segment, page, data))
                return RecordsEnd::Ended;
        }
        // The next header starts at the next sector boundary (right after a header counting none).
        at = (record + sector - 1) / sector * sector;
    }
}

}  // namespace

namespace {

// Whose the journal is by its image of page 1 (see journalOwner).
JournalOwner ownerByImage(const std::optional<QByteArray>& image, const QByteArray& filePage1) {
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

// Walks the whole journal as SQLite plays it back: whether a counted record is cut short or
// fails its checksum, the image of page 1 it plays back, if any, and whether one segment holds
// page 1 twice.
struct Walked {
    RecordsEnd end = RecordsEnd::Ended;
    std::optional<QByteArray> page1;
    bool page1Twice = false;
};
Walked walkWhole(const JournalSource& journal, const JournalHeader& first) {
    Walked walked;
    int segmentOfPage1 = -1;
    walked.end = walkRecords(journal, first, [&](int segment, quint32 page, const char* data) {
        if (page != 1)
            return true;
        // SQLite plays every record it counts, so of two records of a page the later is what the
        // file is left with. SQLite journals a page once in a transaction: a segment holding page
        // 1 twice was not written by one.
        walked.page1Twice = walked.page1Twice || segmentOfPage1 == segment;
        segmentOfPage1 = segment;
        walked.page1 = QByteArray(data, first.pageSize);
        return true;
    });
    return walked;
}

}  // namespace

std::optional<QByteArray> journalImageOfPage1(const JournalSource& journal, int pageSizeIfNone) {
    const std::optional<JournalHeader> first = firstHeader(journal, pageSizeIfNone);
    return first ? walkWhole(journal, *first).page1 : std::nullopt;
}

std::optional<QByteArray> journalImageOfPage1(const QByteArray& journal, int pageSizeIfNone) {
    return journalImageOfPage1(JournalBytes(journal), pageSizeIfNone);
}

JournalOwner journalOwner(const JournalSource& journal, const QByteArray& filePage1) {
    const std::optional<JournalHeader> header = journalHeader(journal, filePage1);
    return ownerByImage(header ? walkWhole(journal, *header).page1 : std::nullopt, filePage1);
}

JournalOwner journalOwner(const QByteArray& journal, const QByteArray& filePage1) {
    return journalOwner(JournalBytes(journal), filePage1);
}

QByteArray superJournalNameIn(const QByteArray& tail, qint64 journalSize) {
    if (tail.size() < 16 || journalSize < 16)
        return {};
    const QByteArray end = tail.right(16);
    if (end.mid(8) != journalMagic())
        return {};
    const quint32 length = qFromBigEndian<quint32>(end.constData());
    if (length == 0 || length > kLongestSuperJournalName || qint64(length) > journalSize - 16 || qint64(length) > tail.size() - 16)
        return {};
    const QByteArray name = tail.mid(tail.size() - 16 - length, length);
    quint32 checksum = qFromBigEndian<quint32>(end.constData() + 4);
    for (const char c : name)
        checksum -= quint32(qint32(static_cast<signed char>(c)));
    // SQLite takes the name as a C string: up to a NUL byte inside it.
    return checksum == 0 ? QByteArray(name.constData()) : QByteArray();
}

bool isJournalHeaderWritten(const QByteArray& journalStart) {
    return !journalStart.isEmpty() && journalStart.at(0) != '\0';
}

QByteArray journalTail(const JournalSource& journal) {
    const qint64 length = std::min<qint64>(journal.size(), kLongestSuperJournalName + 16);
    QByteArray tail(qsizetype(length), '\0');
    return journal.read(journal.size() - length, length, tail.data()) ? tail : QByteArray();
}

bool isNewFilesJournal(const JournalSource& journal, const QByteArray& fileHead) {
    const std::optional<JournalHeader> header = journalHeader(journal, fileHead);
    return header && header->pagesBefore == 0;
}

JournalFit journalFit(const QByteArray& journal, const QByteArray& fileHead, qint64 fileSize) {
    return journalFit(JournalBytes(journal), fileHead, fileSize);
}

JournalFit journalFit(const JournalSource& journal, const QByteArray& fileHead, qint64 /*fileSize*/) {
    const std::optional<JournalHeader> header = journalHeader(journal, fileHead);
    if (!header)
        return JournalFit::NotAJournal;
    // With synchronous=FULL (Database.cpp) SQLite syncs a segment's records before its header
    // counts them, so no kill or power cut leaves a counted record short or failing its checksum:
    // such a journal was damaged or cut since (a copy that ended early), and played back it would
    // restore only part of the write.
    const Walked walked = walkWhole(journal, *header);
    if (walked.end == RecordsEnd::Cut)
        return JournalFit::NotAJournal;
    // A new file's: it plays back as an empty file, which only a file whose first write is the
    // one cut off may become. A file with a change counter past 1 has had a write finished since
    // its first (the program's new files commit their header alone first); one at 1 is judged by
    // its contents (isNewFilesJournal).
    if (header->pagesBefore == 0)
        return isDatabaseHeader(fileHead) && word(fileHead, 24) > 1 ? JournalFit::NotTheFiles : JournalFit::MayBeOwn;
    // No write journals a page twice in one segment; of two records of page 1 the file is left
    // with the later, which alone could not be judged by the first.
    if (walked.page1Twice)
        return JournalFit::NotTheFiles;
    return playedPage1Fit(walked.page1, fileHead, *header);
}

JournalFit playedPage1Fit(const std::optional<QByteArray>& played, const QByteArray& fileHead,
                          const JournalHeader& header) {
    // A new file's journal plays back no page.
    if (header.pagesBefore == 0)
        return JournalFit::MayBeOwn;
    // Every write of the program journals page 1 first: a journal of a file that had pages and
    // plays back no image of it is none of the program's.
    if (!played)
        return JournalFit::WithoutPage1;
    if (ownerByImage(played, fileHead) != JournalOwner::Own || headerPageSize(*played) != header.pageSize)
        return JournalFit::NotTheFiles;
    const std::optional<quint32> imagePages = headerPageCount(*played);
    return imagePages && *imagePages != header.pagesBefore ? JournalFit::NotTheFiles : JournalFit::MayBeOwn;
}

}  // namespace pel
