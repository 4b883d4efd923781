/*
 * Builds SQLite rollback journals and database pages as byte arrays in memory and checks which
 * database file a journal is judged to belong to. The helpers make a page 1, journal records
 * around it and a page 1 as a later write leaves it. Tables of cases pair a journal with a file
 * and the verdict expected. Each pair goes through a shared helper that hands the judging call a
 * journal source instead of raw bytes. One table asks for an owner, the other for a cheaper fit,
 * and a test between them checks the extracted image and page size.
 */
#include "core/platform/db/journal/JournalImage.h"
#include "support/CraftedJournal.h"
#include "support/JournalReadings.h"

#include <QtEndian>
#include <gtest/gtest.h>
#include <vector>

using namespace pel;

namespace {

constexpr int kPage = 1024;
constexpr int kSector = 512;
constexpr quint32 kSeed = 0x1234abcd;

// Writes four bytes in the big-endian order SQLite uses on disk. There is no bounds check, so at +
// 4 must lie within the array. The non-const data() detaches a shared QByteArray first, so copies
// of the same page keep their old bytes.
void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToBigEndian(value, bytes.data() + at);
}
quint32 get32(const QByteArray& bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.constData() + at);
}

// Page 1 of a database as SQLite writes it: the magic text, the page size, the change counter.
QByteArray page1(quint32 counter, quint32 pages = 3) {
    QByteArray page(kPage, '\0');
    // The length is given because the text's sixteenth byte is a NUL, which a length-less
    // QByteArray constructor would take as the end.
    page.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    // Big-endian 16-bit page size: 1024 is stored as 4 then 0.
    page[16] = char(kPage >> 8);
    page[17] = char(kPage & 0xff);
    // Write and read version 1 mean a rollback-journal database; 2 would mean WAL.
    page[18] = page[19] = 1;
    // The payload fractions 64, 32 and 32 are fixed by the file format.
    page[21] = 64;
    page[22] = 32;
    page[23] = 32;
    put32(page, 24, counter);
    put32(page, 28, pages);
    put32(page, 56, 1);           // UTF-8
    put32(page, 68, 1346718806);  // the program's application id
    // SQLite trusts the page count at 28 only while the number here equals the change counter at
    // 24, so both get the same value.
    put32(page, 92, counter);
    // A varied filler past the 100-byte header lets one altered byte tell two pages apart: byte
    // 300 holds 2100 % 256 = 52, so the 'x' (120) a case puts there is a real difference.
    for (int i = 100; i < kPage; ++i)
        page[i] = char(i * 7);
    return page;
}

using test::JournalRecord;
const test::JournalShape kShape{kPage, kSector, kSeed};

// The count for the header is passed apart from the records so that the two can disagree: 0 with a
// record present, or 0xffffffff for a count to be worked out from the journal's size. A seed other
// than kSeed gives a later segment checksums of its own, so its records hold only against their
// own header.
QByteArray segment(const std::vector<JournalRecord>& records, quint32 pagesBefore, quint32 count, quint32 seed = kSeed) {
    return test::journalSegment(records, pagesBefore, count, {kPage, kSector, seed});
}
// The default of 3 pages before the write agrees with the page count page1() puts in its header.
QByteArray journal(const std::vector<JournalRecord>& records, quint32 pagesBefore = 3) {
    return test::craftedJournal(records, pagesBefore, kShape);
}
// SQLite looks for a further header only at a sector boundary, so whatever precedes another
// segment must be padded. In its layout a 512-byte header and one record of 4 + 1024 + 4 bytes end
// at 1544, and the next header starts at 2048.
QByteArray padToSector(const QByteArray& bytes) {
    return test::padToSector(bytes, kShape);
}

QByteArray otherPage(char fill) {
    return QByteArray(kPage, fill);
}

// The file's page 1 as a write leaves it: the counter one on and the size and freelist changed.
QByteArray writtenSince(const QByteArray& image, quint32 by = 1) {
    QByteArray page = image;
    // With an image at counter 41, by = 1 gives 42, the one step a single write makes; by = 2
    // gives 43, a file that has moved on without this journal.
    put32(page, 24, get32(image, 24) + by);
    put32(page, 92, get32(image, 24) + by);
    put32(page, 28, get32(image, 28) + 5);
    put32(page, 32, 9);
    // A byte outside the header changes too, so the written page differs from its image in content
    // as well.
    page[500] = char(page[500] + 1);
    return page;
}

TEST(JournalImage, WhoseAJournalIsFollowsFromItsImageOfPage1) {
    const QByteArray image = page1(41);
    // Starts from a page that would pass as written once since the image, then sets one byte, so
    // that byte alone decides the verdict. Byte 16 set to 8 makes the page size 2048; 59 and 71
    // are the low bytes of the encoding and the application id.
    const auto changed = [&](int at, char value) {
        QByteArray page = writtenSince(image);
        page[at] = value;
        return page;
    };
    struct Case {
        const char* what;
        QByteArray journal;
        QByteArray file;
        JournalOwner owner;
    };
    // The image is at counter 41. A file identical to it, or one at 42 with the same fixed header
    // fields, is Own; 43, 40, or an equal counter with other content is Other. Unknown is expected
    // where no usable record of page 1 is reached: a failed checksum ends the reading, as does
    // page 0x40000000 / 1024 + 1 = 1048577, the lock page, which SQLite never journals.
    const std::vector<Case> cases = {
        {"cut off before the file was written", journal({{2, otherPage('a')}, {1, image}}), image, JournalOwner::Own},
        {"the file written since", journal({{1, image}, {3, otherPage('b')}}), writtenSince(image), JournalOwner::Own},
        {"an older copy's: two saves behind", journal({{1, image}}), writtenSince(image, 2), JournalOwner::Other},
        {"a newer copy's: the file behind it", journal({{1, image}}), page1(40), JournalOwner::Other},
        {"another file at the same counter", journal({{1, image}}), changed(300, 'x').replace(24, 4, image.mid(24, 4)),
         JournalOwner::Other},
        {"another page size", journal({{1, image}}), changed(16, 8), JournalOwner::Other},
        {"another text encoding", journal({{1, image}}), changed(59, 2), JournalOwner::Other},
        {"another application", journal({{1, image}}), changed(71, 0), JournalOwner::Other},
        {"not a database", journal({{1, image}}), QByteArray(kPage, 'z'), JournalOwner::Other},
        {"a file shorter than a page", journal({{1, image}}), image.left(100), JournalOwner::Other},
        {"no page 1 journaled", journal({{2, otherPage('a')}, {3, otherPage('b')}}), page1(7), JournalOwner::Unknown},
        {"page 1 with a checksum that fails", journal({{1, image, true}}), page1(7), JournalOwner::Unknown},
        {"page 1 after a record whose checksum fails", journal({{2, otherPage('a'), true}, {1, image}}), page1(7),
         JournalOwner::Unknown},
        {"page 1 after the end mark", journal({{0x40000000 / kPage + 1, otherPage('a')}, {1, image}}), page1(7),
         JournalOwner::Unknown},
        {"page 1 beyond the size the file had", journal({{1, image}}, 0), page1(7), JournalOwner::Unknown},
        {"no record counted (cut off before its sync)", segment({{1, image}}, 3, 0), page1(7), JournalOwner::Unknown},
        {"records counted from the journal's size", segment({{2, otherPage('a')}, {1, image}}, 3, 0xffffffffu),
         writtenSince(image, 2), JournalOwner::Other},
        {"page 1 in a later segment", padToSector(journal({{2, otherPage('a')}})) + segment({{1, image}}, 3, 1, 77),
         writtenSince(image, 2), JournalOwner::Other},
        // SQLite steps over a header counting no records, and takes the size before the write from
        // the first header alone.
        {"page 1 after a header counting none", padToSector(segment({}, 3, 0)) + segment({{1, image}}, 3, 1, 77), image,
         JournalOwner::Own},
        {"page 1 after a header counting none, another copy's",
         padToSector(journal({{1, image}})) + padToSector(segment({}, 3, 0, 78)) + segment({{1, page1(45)}}, 3, 1, 77),
         image, JournalOwner::Other},
        {"page 1 in a segment whose header gives no pages before",
         padToSector(journal({{2, otherPage('a')}})) + segment({{1, image}}, 0, 1, 77), image, JournalOwner::Own},
        // SQLite plays every record it counts: of two records of page 1 the file is left with the later.
        {"page 1 twice, the later another copy's", journal({{1, image}, {1, page1(45)}}), image, JournalOwner::Other},
        {"page 1 twice, the later the file's", journal({{1, page1(45)}, {1, image}}), image, JournalOwner::Own},
        {"page 1 in two segments, the later another copy's",
         padToSector(journal({{1, image}})) + segment({{1, page1(45)}}, 3, 1, 77), image, JournalOwner::Other},
        {"a record cut short", journal({{1, image}}).chopped(10), writtenSince(image, 2), JournalOwner::Unknown},
        {"not a journal", QByteArray(4096, 'j'), page1(7), JournalOwner::Unknown},
        {"an empty journal", QByteArray(), page1(7), JournalOwner::Unknown},
    };
    for (const Case& c : cases)
        test::expectInEveryReading<JournalOwner>(
            c.journal, [&](const JournalSource& j) { return journalOwner(j, c.file); }, c.owner, c.what);
}

TEST(JournalImage, TheImageIsThePageItself) {
    const QByteArray image = page1(5);
    // Page 3 comes first, so the image has to be found by its page number and not by its place.
    const std::optional<QByteArray> found = journalImageOfPage1(journal({{3, otherPage('c')}, {1, image}}));
    // An ASSERT, since the next line dereferences the optional.
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(*found, image);
    // Of two, the later: the one SQLite plays last.
    EXPECT_EQ(journalImageOfPage1(journal({{1, page1(9)}, {3, otherPage('c')}, {1, image}})), image);
    EXPECT_EQ(journalPageSize(journal({{1, image}})), kPage);
    QByteArray oddSize = journal({{1, image}});
    // Offset 24 in a journal header is the page size, whereas in a database page it is the change
    // counter. 1000 is no power of two, so the size is reported as 0 and no image is given, though
    // the record itself is unchanged.
    put32(oddSize, 24, 1000);
    EXPECT_EQ(journalPageSize(oddSize), 0);
    EXPECT_FALSE(journalImageOfPage1(oddSize).has_value());
}

}  // namespace

namespace {

// The cheap tests, from the files alone: what may be the file's own goes on to the trial on a copy;
// what cannot be is refused there. The file: page 1 of a database of 3 pages (and its size).
TEST(JournalImage, TheCheapTestsRefuseWhatCannotBeTheFilesOwn) {
    const QByteArray image = page1(41);
    // Three pages of 1024 bytes, in agreement with the count of 3 in the header of page 1.
    const QByteArray file = image + otherPage('b') + otherPage('c');
    // Takes the journal by value and alters only its first header; the records and their checksums
    // stay as they were.
    const auto withPageSize = [](QByteArray journal, quint32 size) {
        put32(journal, 24, size);
        return journal;
    };
    const auto firstTable = [&] {
        // The file as its first table leaves it: given a text encoding it had none of.
        QByteArray before = image;
        put32(before, 56, 0);
        return before;
    };
    // A database just after its first write: counter 1, one page. The journal of that write has no
    // records and 0 pages before, as there was nothing to save, so it can fit this file but not
    // one already at counter 41.
    const QByteArray newFile = page1(1, 1);
    struct Case {
        const char* what;
        QByteArray journal;
        QByteArray file;
        JournalFit fit;
    };
    // Unlike the owner table, a journal lacking page 1 has a verdict of its own here, whatever the
    // page size, page count or file beside it. Page 1 twice in one segment is refused even when
    // both images are the file's, while across segments the later one decides. A page count of
    // 0x7ffffff0 is refused because the journaled page 1 itself says 3.
    const Case cases[] = {
        {"its own page 1, the file not yet written", journal({{1, image}}), file, JournalFit::MayBeOwn},
        {"its own page 1, the file written since", journal({{1, image}}), writtenSince(image) + otherPage('b'),
         JournalFit::MayBeOwn},
        {"an older copy's page 1", journal({{1, image}}), writtenSince(image, 2), JournalFit::NotTheFiles},
        {"its own page 1 with a page count it contradicts", journal({{1, image}}, 0x7ffffff0), file,
         JournalFit::NotTheFiles},
        {"an older copy's page 1, a page size of 0 taken as the file's", withPageSize(journal({{1, image}}), 0),
         writtenSince(image, 2), JournalFit::NotTheFiles},
        {"its own page 1, a page size of 0 taken as the file's", withPageSize(journal({{1, image}}), 0), file,
         JournalFit::MayBeOwn},
        // Every write of the program journals page 1 first: none of its journals lacks it.
        {"no page 1, the file's page size and count its own", journal({{2, otherPage('a')}}), file,
         JournalFit::WithoutPage1},
        {"no page 1, another page count", journal({{2, otherPage('a')}}, 2621440), file, JournalFit::WithoutPage1},
        {"no page 1, another page size", journal({{2, otherPage('a')}}), [&] {
             // Works on a copy, as other rows use the same file; 8 then 0 reads as a page size of
             // 2048 against the journal's 1024.
             QByteArray f = file;
             f[16] = char(0x08);
             f[17] = 0;
             return f;
         }(), JournalFit::WithoutPage1},
        {"no page 1 beside a file that is no database", journal({{2, otherPage('a')}}), QByteArray(3 * kPage, 'x'),
         JournalFit::WithoutPage1},
        // A page journaled twice in one segment is no write's, and only the later would be played.
        {"page 1 twice in a segment, the later another copy's", journal({{1, image}, {1, page1(45)}}), file,
         JournalFit::NotTheFiles},
        {"page 1 twice in a segment, both the file's", journal({{1, image}, {2, otherPage('a')}, {1, image}}), file,
         JournalFit::NotTheFiles},
        {"page 1 in two segments, judged by the later",
         padToSector(journal({{1, page1(45)}})) + segment({{1, image}}, 3, 1, 77), file, JournalFit::MayBeOwn},
        {"page 1 in two segments, the later another copy's",
         padToSector(journal({{1, image}})) + segment({{1, page1(45)}}, 3, 1, 77), file, JournalFit::NotTheFiles},
        {"another copy's page 1 after a header counting none",
         padToSector(journal({{1, image}})) + padToSector(segment({}, 3, 0, 78)) + segment({{1, page1(45)}}, 3, 1, 77),
         file, JournalFit::NotTheFiles},
        {"another copy's page 1 in a segment whose header gives no pages before",
         padToSector(journal({{1, image}})) + segment({{1, page1(45)}}, 0, 1, 77), file, JournalFit::NotTheFiles},
        {"its own page 1 only after a header counting none", padToSector(segment({}, 3, 0)) + segment({{1, image}}, 3, 1, 77),
         file, JournalFit::MayBeOwn},
        {"a new file's, the file's first write cut off", journal({}, 0), newFile, JournalFit::MayBeOwn},
        {"a new file's beside a database written before", journal({}, 0), file, JournalFit::NotTheFiles},
        {"its first table's, the file given its encoding since", journal({{1, firstTable()}}), writtenSince(firstTable()),
         JournalFit::MayBeOwn},
        {"no journal header", QByteArray(4096, 'j'), file, JournalFit::NotAJournal},
        {"a page size SQLite does not take", withPageSize(journal({{1, image}}), 1000), file, JournalFit::NotAJournal},
    };
    // The size passed is that of the bytes given, so content and length agree in every row, such
    // as 3072 for the three-page file and 1024 for the new one.
    for (const Case& c : cases)
        test::expectInEveryReading<JournalFit>(
            c.journal, [&](const JournalSource& j) { return journalFit(j, c.file, c.file.size()); }, c.fit, c.what);
}

}  // namespace
