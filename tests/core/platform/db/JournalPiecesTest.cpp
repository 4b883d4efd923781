#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalPlayBack.h"
#include "core/platform/db/journal/Journals.h"
#include "support/CraftedJournal.h"
#include "support/JournalReadings.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <algorithm>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

using namespace pel;

namespace {

// A journal is read a piece at a time where it lies; what it is judged to be does not depend on
// where its pieces end. Journals of many pieces: several segments, records straddling pieces, page
// 1 far in, a damaged record far in, a super-journal named at the end of a journal longer than the
// tail read for it.

constexpr int kPage = 1024;
const test::JournalShape kShape{kPage, 512, 0x5eed};

QByteArray page1(quint32 counter, quint32 pages) {
    QByteArray page(kPage, '\0');
    page.replace(0, 16, QByteArray("SQLite format 3\0", 16));
    page[16] = char(kPage >> 8);
    page[18] = page[19] = 1;
    page[21] = 64;
    page[22] = page[23] = 32;
    qToBigEndian(counter, page.data() + 24);
    qToBigEndian(pages, page.data() + 28);
    qToBigEndian(quint32(1), page.data() + 56);
    qToBigEndian(counter, page.data() + 92);
    return page;
}

QByteArray filled(quint32 page) {
    QByteArray bytes(kPage, '\0');
    for (int i = 0; i < kPage; ++i)
        bytes[i] = char(page * 31 + i);
    return bytes;
}

// Segments of 40 records each of pages 2…, the last record of the last segment page 1 when asked;
// `bad`: the n-th record overall (from 0) fails its checksum.
QByteArray segments(int count, bool withPage1, int bad = -1) {
    constexpr quint32 kPages = 200;
    QByteArray bytes;
    quint32 page = 2;
    int n = 0;
    for (int s = 0; s < count; ++s) {
        std::vector<test::JournalRecord> records;
        for (int r = 0; r < 40; ++r, ++n) {
            const bool last = s == count - 1 && r == 39;
            const quint32 p = last && withPage1 ? 1 : page++;
            records.push_back({p, p == 1 ? page1(7, kPages) : filled(p), n == bad});
        }
        bytes = test::padToSector(bytes, kShape) +
                test::journalSegment(records, kPages, quint32(records.size()), {kPage, 512, 0x5eed + quint32(s)});
    }
    return bytes;
}

TEST(JournalPieces, AJournalOfManyPiecesIsJudgedAsAWholeOne) {
    const QByteArray file = page1(7, 200) + QByteArray(199 * kPage, 'f');
    QByteArray countedBySize = segments(1, true);
    qToBigEndian(quint32(0xffffffffu), countedBySize.data() + 8);
    struct Case {
        const char* what;
        QByteArray journal;
        std::optional<QByteArray> page1;
        JournalFit fit;
    };
    const Case cases[] = {
        {"three segments, page 1 the last record", segments(3, true), page1(7, 200), JournalFit::MayBeOwn},
        // Every write of the program journals page 1 first: a journal without it is none of its.
        {"three segments without page 1", segments(3, false), std::nullopt, JournalFit::WithoutPage1},
        {"a record failing its checksum in the third segment", segments(3, true, 100), std::nullopt,
         JournalFit::NotAJournal},
        {"a record failing its checksum in the first", segments(3, true, 3), std::nullopt, JournalFit::NotAJournal},
        {"cut short in its last record", segments(3, true).chopped(100), std::nullopt, JournalFit::NotAJournal},
        {"one segment counted from the journal's size", countedBySize, page1(7, 200), JournalFit::MayBeOwn},
    };
    for (const Case& c : cases) {
        test::expectInEveryReading<std::optional<QByteArray>>(
            c.journal, [](const JournalSource& j) { return journalImageOfPage1(j, kPage); }, c.page1, c.what);
        test::expectInEveryReading<JournalFit>(
            c.journal, [&](const JournalSource& j) { return journalFit(j, file, file.size()); }, c.fit, c.what);
    }
}


TEST(JournalPieces, TheSuperJournalNamedAtTheEndOfALongJournalIsFoundInItsTail) {
    const QByteArray name = "/cases/A/Osmira.MDB-mj1A2B3C9D4";
    struct Case {
        const char* what;
        QByteArray journal;
    };
    const Case cases[] = {
        {"a journal shorter than the tail", test::namingSuperJournal(segments(1, true), name, kShape)},
        {"a journal much longer than the tail", test::namingSuperJournal(segments(3, true), name, kShape)},
        {"a name of the longest length read, ending a long journal",
         test::namingSuperJournal(segments(3, true), "/" + QByteArray(65535, 'n'), kShape)},
        {"no name", segments(3, true)},
    };
    for (const Case& c : cases) {
        const QByteArray expected = superJournalNameIn(c.journal.right(65536 + 16), c.journal.size());
        test::expectInEveryReading<QByteArray>(
            c.journal,
            [](const JournalSource& j) {
                const QByteArray tail = journalTail(j);
                return superJournalNameIn(tail, tail.size());
            },
            expected, c.what);
    }
}

// Only names spelt as SQLite spells super-journals are taken for one: to the name's very end.
TEST(JournalPieces, ASuperJournalNameIsSpeltAsSQLiteSpellsIt) {
    const struct {
        const char* name;
        bool superJournal;
    } cases[] = {
        {"Osmira.MDB-mj0A1B2C93F", true},
        {"Osmira.MDB-mj0A1B2C93F\n", false},
        {"Osmira.MDB-mj0A1B2C93F\r", false},
        {"Osmira.MDB-mj0A1B2C93F ", false},
        {"Osmira.MDB-mj0a1b2c93f", false},
        {"Osmira.MDB-mj0A1B2C83F", false},
        {"-mj0A1B2C93F", false},
        {"Osmira.MDB-journal", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSuperJournalName(QString::fromLatin1(c.name)), c.superJournal) << c.name;
}

// A journal is read where it lies, byte for byte however SQLite's reads fall about the window read
// ahead (a few bytes, a page, its end first, more than a window); one that is gone reads as empty,
// not as a failed read; one cut short after it was opened still gives the bytes that stand, and
// fails for the rest.
TEST(JournalPieces, AJournalIsReadWhereItLies) {
    QTemporaryDir dir;
    QByteArray journal = segments(3, true);
    for (int i = 0; journal.size() < 300000; ++i)
        journal.append(char(i * 131 + i / 251));
    const QString path = dir.filePath(QStringLiteral("Osmira.MDB-journal"));
    test::writeFile(path, journal);
    for (const qint64 step : {qint64(4), qint64(700), qint64(4096), qint64(65536) + 3, kJournalPiece}) {
        const JournalFile source(path);
        QByteArray tail(20, '\0');
        ASSERT_TRUE(source.read(journal.size() - 20, 20, tail.data()));
        EXPECT_EQ(tail, journal.right(20));
        QByteArray read;
        for (qint64 at = 0; at < source.size(); at += step) {
            QByteArray piece(qsizetype(std::min(step, source.size() - at)), '\0');
            ASSERT_TRUE(source.read(at, piece.size(), piece.data())) << step << " " << at;
            read += piece;
        }
        EXPECT_EQ(read, journal) << step;
        EXPECT_FALSE(source.readFailed());
    }
    const JournalFile cut(path);
    ASSERT_TRUE(QFile::resize(path, 100000));
    QByteArray head(10, '\0');
    EXPECT_TRUE(cut.read(90000, 10, head.data()));
    EXPECT_EQ(head, journal.mid(90000, 10));
    EXPECT_FALSE(cut.read(150000, 10, head.data()));
    EXPECT_TRUE(cut.readFailed());

    const JournalFile gone(dir.filePath(QStringLiteral("gone-journal")));
    EXPECT_EQ(gone.size(), 0);
    EXPECT_FALSE(gone.readFailed());
    EXPECT_EQ(journalFit(gone, page1(7, 200), 200 * kPage), JournalFit::NotAJournal);
}

// The play-back of a judged journal is served the bytes its trial read, a window at a time, each
// checked before any of its bytes is returned: every byte read alike passes, in reads of any size
// and across windows; a byte changed anywhere in a window read, or a window the trial never read,
// fails the read that reaches it and is said as changed. The trial's own reads of a window twice
// must find it alike.
TEST(JournalPieces, AJudgedJournalIsServedOnlyTheBytesItsTrialRead) {
    QByteArray journal(qsizetype(3 * kJudgedWindow + 1000), '\0');
    for (qsizetype i = 0; i < journal.size(); ++i)
        journal[i] = char(i * 13 + i / 4099);
    const auto reading = [](const QByteArray* bytes) {
        return [bytes](qint64 at, qint64 length, char* into) {
            std::copy_n(bytes->constData() + at, length, into);
            return true;
        };
    };
    // The trial reads the first two windows and the journal's end.
    JudgedWindows trial(reading(&journal), journal.size());
    QByteArray read(5000, '\0');
    ASSERT_TRUE(trial.read(0, 16, read.data()));
    ASSERT_TRUE(trial.read(kJudgedWindow - 10, 5000, read.data()));
    ASSERT_TRUE(trial.read(journal.size() - 16, 16, read.data()));
    ASSERT_TRUE(trial.read(0, 16, read.data()));
    EXPECT_FALSE(trial.changed());

    struct Case {
        const char* what;
        qsizetype changedAt;  // -1: nothing changed
        qint64 readAt;
        qint64 length;
        bool served;
    };
    const Case cases[] = {
        {"as the trial read it, a read across two windows", -1, kJudgedWindow - 100, 200, true},
        {"as the trial read it, its end", -1, journal.size() - 1000, 1000, true},
        {"a byte changed in the window read", 70000, kJudgedWindow + 10, 4, false},
        {"a byte changed in the window's last byte", 2 * kJudgedWindow - 1, 2 * kJudgedWindow - 4, 4, false},
        {"a byte changed in a window not read", 70000, 10, 4, true},
        {"a window the trial never read", -1, 2 * kJudgedWindow + 10, 4, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QByteArray now = journal;
        if (k.changedAt >= 0)
            now[k.changedAt] = char(now[k.changedAt] ^ 1);
        JudgedWindows played(reading(&now), now.size(), trial.digests());
        QByteArray served(qsizetype(k.length), '\0');
        EXPECT_EQ(played.read(k.readAt, k.length, served.data()), k.served);
        EXPECT_EQ(played.changed(), !k.served);
        if (k.served)
            EXPECT_EQ(served, journal.mid(qsizetype(k.readAt), qsizetype(k.length)));
    }
    // The trial finding a window it read before changed since.
    QByteArray changing = journal;
    JudgedWindows changedUnderTrial(reading(&changing), changing.size());
    ASSERT_TRUE(changedUnderTrial.read(0, 16, read.data()));
    ASSERT_TRUE(changedUnderTrial.read(journal.size() - 16, 16, read.data()));
    changing[5] = char(changing[5] ^ 1);
    EXPECT_FALSE(changedUnderTrial.read(0, 16, read.data()));
    EXPECT_TRUE(changedUnderTrial.changed());
}

}  // namespace
