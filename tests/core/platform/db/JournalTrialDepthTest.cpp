#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/VbError.h"
#include "support/CraftedJournal.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <vector>

using namespace pel;

namespace {

// Journals whose play-back leaves every tree of the file whole and an index that no longer agrees
// with its table ("row N missing from index"): a quick check passes such a file; the trial's check
// must not.
//
// The files: a table of 600 rows with an index on a key column, rebuilt in key order, so that every
// file made by the same steps from rows of the same sizes has the same pages in the same places:
// a sibling copy (half its keys others) and another case (every row another) can have their pages
// played into the file without a tree noticing.

constexpr int kPage = 4096;
constexpr int kRows = 600;
constexpr int kFirstCode = 1000;

QString keyOf(QChar side, int row) {
    return QStringLiteral("%1%2").arg(side).arg(row, 5, 10, QLatin1Char('0'));
}

void run(sqlite3* db, const QString& sql) {
    char* message = nullptr;
    ASSERT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message), SQLITE_OK) << message;
}

// A file of the table, row i keyed keyOf(side(i), i) and named after `names`.
void makeRows(const QString& path, const std::function<QChar(int)>& side, char names) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr),
              SQLITE_OK);
    run(db, QStringLiteral("PRAGMA application_id = 1346718806"));
    run(db, QStringLiteral("CREATE TABLE T_ROWS (F_CODE INTEGER PRIMARY KEY, F_KEY VARCHAR(10), F_NAME TEXT)"));
    run(db, QStringLiteral("CREATE INDEX IX_KEY ON T_ROWS (F_KEY)"));
    run(db, QStringLiteral("BEGIN"));
    for (int i = 0; i < kRows; ++i)
        run(db, QStringLiteral("INSERT INTO T_ROWS VALUES (%1, '%2', '%3')")
                    .arg(kFirstCode + i)
                    .arg(keyOf(side(i), i), QString(80, QLatin1Char(names))));
    run(db, QStringLiteral("COMMIT"));
    run(db, QStringLiteral("VACUUM"));
    sqlite3_close(db);
}

QByteArray pageOf(const QByteArray& file, quint32 page) {
    return file.mid(qsizetype(page - 1) * kPage, kPage);
}

bool isTableLeaf(const QByteArray& file, quint32 page) {
    return page > 1 && pageOf(file, page).at(0) == char(0x0d);
}

// The pages (other than page 1) where the two files differ, the table's leaves or the others.
std::vector<quint32> pagesDiffering(const QByteArray& a, const QByteArray& b, bool tableLeaves) {
    std::vector<quint32> pages;
    for (quint32 p = 2; p <= quint32(a.size() / kPage); ++p) {
        if (pageOf(a, p) != pageOf(b, p) && isTableLeaf(a, p) == tableLeaves)
            pages.push_back(p);
    }
    return pages;
}

std::vector<test::JournalRecord> imagesOf(const QByteArray& file, const std::vector<quint32>& pages) {
    std::vector<test::JournalRecord> records;
    for (const quint32 p : pages)
        records.push_back({p, pageOf(file, p)});
    return records;
}

void put32(QByteArray& bytes, qsizetype at, quint32 value) {
    qToBigEndian(value, bytes.data() + at);
}

QByteArray withCounter(QByteArray page1, quint32 counter) {
    put32(page1, 24, counter);
    put32(page1, 92, counter);
    return page1;
}

// What a check answers of the file played back with the journal by SQLite alone, in a folder of
// its own.
QString checkedAfterPlayBack(const QString& folder, const QByteArray& file, const QByteArray& journal,
                             const char* check) {
    QDir(folder).removeRecursively();
    const QString path = folder + QStringLiteral("/played.db");
    test::writeFile(path, file);
    test::writeFile(path + QStringLiteral("-journal"), journal);
    sqlite3* db = nullptr;
    QString answer;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, check, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        answer = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return answer;
}

struct Files {
    QByteArray before;  // the file as it stood before the write, and as its journal restores it
    QByteArray after;   // the same file with the write done (row keys swapped in pairs)
    QByteArray half;    // the write cut off half way into the file: page 1 and the table written
    QByteArray ownJournal;
    QByteArray sibling;  // a sibling copy: the keys of its later half its own, its size the same
    QByteArray other;    // another case of the same schema, every row its own
};

Files makeFiles(const QString& folder) {
    Files f;
    QDir().mkpath(folder);
    const QString mine = folder + QStringLiteral("/mine.db");
    const QString sibling = folder + QStringLiteral("/sibling.db");
    const QString other = folder + QStringLiteral("/other.db");
    makeRows(mine, [](int) { return QLatin1Char('K'); }, 'n');
    makeRows(sibling, [](int i) { return i < kRows / 2 ? QLatin1Char('K') : QLatin1Char('S'); }, 'n');
    makeRows(other, [](int) { return QLatin1Char('G'); }, 'o');
    f.before = test::readFile(mine);
    f.sibling = test::readFile(sibling);
    f.other = test::readFile(other);
    // The write: the keys of rows far apart swapped in pairs, each row keeping its size.
    {
        sqlite3* db = nullptr;
        sqlite3_open_v2(QFile::encodeName(mine).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        run(db, QStringLiteral("BEGIN"));
        for (int i = 0; i < 6; ++i) {
            const int a = i * 50;
            const int b = kRows - 1 - i * 50;
            run(db, QStringLiteral("UPDATE T_ROWS SET F_KEY = '%1' WHERE F_CODE = %2").arg(keyOf(QLatin1Char('K'), b)).arg(kFirstCode + a));
            run(db, QStringLiteral("UPDATE T_ROWS SET F_KEY = '%1' WHERE F_CODE = %2").arg(keyOf(QLatin1Char('K'), a)).arg(kFirstCode + b));
        }
        run(db, QStringLiteral("COMMIT"));
        sqlite3_close(db);
    }
    f.after = test::readFile(mine);
    const quint32 pages = quint32(f.before.size() / kPage);
    std::vector<quint32> written = pagesDiffering(f.before, f.after, true);
    const std::vector<quint32> indexWritten = pagesDiffering(f.before, f.after, false);
    written.insert(written.end(), indexWritten.begin(), indexWritten.end());
    std::vector<test::JournalRecord> records{{1, f.before.left(kPage)}};
    for (const test::JournalRecord& r : imagesOf(f.before, written))
        records.push_back(r);
    f.ownJournal = test::craftedJournal(records, pages);
    // Cut off after page 1 and the table's pages were written, before the index's.
    f.half = f.before;
    f.half.replace(0, kPage, f.after.left(kPage));
    for (const quint32 p : pagesDiffering(f.before, f.after, true))
        f.half.replace(qsizetype(p - 1) * kPage, kPage, pageOf(f.after, p));
    return f;
}

quint32 counterOf(const QByteArray& file) {
    return qFromBigEndian<quint32>(file.constData() + 24);
}

// The journal with the record of the page left out, its count one less.
QByteArray withoutRecordOf(const QByteArray& journal, quint32 page) {
    QByteArray bytes = journal.left(512);
    const quint32 count = qFromBigEndian<quint32>(journal.constData() + 8);
    put32(bytes, 8, count - 1);
    for (qsizetype at = 512; at + kPage + 8 <= journal.size(); at += kPage + 8) {
        if (qFromBigEndian<quint32>(journal.constData() + at) != page)
            bytes += journal.mid(at, kPage + 8);
    }
    return bytes;
}

// The journal with one character of a key in the record of the page changed, at a byte the
// checksum does not sample (it samples every 200th byte from the page's end).
QByteArray withKeyByteChanged(const QByteArray& journal, quint32 page) {
    QByteArray bytes = journal;
    for (qsizetype at = 512; at + kPage + 8 <= bytes.size(); at += kPage + 8) {
        if (qFromBigEndian<quint32>(bytes.constData() + at) != page)
            continue;
        const QByteArray image = bytes.mid(at + 4, kPage);
        for (qsizetype key = image.indexOf("K00"); key >= 0; key = image.indexOf("K00", key + 1)) {
            const qsizetype digit = key + 5;
            if ((kPage - digit) % 200 != 0) {
                bytes[at + 4 + digit] = image.at(digit) == '9' ? '0' : char(image.at(digit) + 1);
                return bytes;
            }
        }
    }
    ADD_FAILURE() << "no key in the record of page " << page;
    return bytes;
}

struct Case {
    const char* what;
    QByteArray file;
    QByteArray journal;
    bool played;        // the file's own, whole: played back, leaving `before`
    bool hasPage1 = true;
};

std::vector<Case> cases(const Files& f) {
    const quint32 pages = quint32(f.before.size() / kPage);
    const std::vector<quint32> siblingsTable = pagesDiffering(f.before, f.sibling, true);
    const std::vector<quint32> othersTable = pagesDiffering(f.before, f.other, true);
    std::vector<test::JournalRecord> siblingWithPage1{{1, f.sibling.left(kPage)}};
    std::vector<test::JournalRecord> otherWithPage1{{1, withCounter(f.other.left(kPage), counterOf(f.after) - 1)}};
    for (const test::JournalRecord& r : imagesOf(f.sibling, siblingsTable))
        siblingWithPage1.push_back(r);
    for (const test::JournalRecord& r : imagesOf(f.other, othersTable))
        otherWithPage1.push_back(r);
    QByteArray noRecords = f.ownJournal;
    put32(noRecords, 8, 0);
    QByteArray smallSectors = f.ownJournal;
    put32(smallSectors, 20, 32);
    const quint32 tablePage = pagesDiffering(f.before, f.after, true).front();
    const quint32 indexPage = pagesDiffering(f.before, f.after, false).front();
    return {
        {"the file's own journal, the file written since", f.after, f.ownJournal, true},
        {"the file's own journal, the file written half way", f.half, f.ownJournal, true},
        {"a sibling copy's journal holding page 1", f.before, test::craftedJournal(siblingWithPage1, pages), false},
        {"a sibling copy's journal without page 1", f.before, test::craftedJournal(imagesOf(f.sibling, siblingsTable), pages),
         false, false},
        {"another case's journal, its page 1 one counter step below", f.after, test::craftedJournal(otherWithPage1, pages),
         false},
        // Read as SQLite reads them, these two hold no page 1 (none counted, or none where the
        // sector size puts the records): none of the program's journals lacks it.
        {"the file's own journal with its record count set to 0", f.half, noRecords, false, false},
        {"the file's own journal with its sector size set to 32", f.half, smallSectors, false, false},
        {"the file's own journal with the record of an index page dropped", f.after,
         withoutRecordOf(f.ownJournal, indexPage), false},
        {"the file's own journal with a byte of a key changed where the checksum does not look", f.after,
         withKeyByteChanged(f.ownJournal, tablePage), false},
    };
}

// Each journal beside the file, through every way the program opens it. The file's own journal,
// whole, restores the file exactly. Every other one leaves the file byte for byte: an opening sets
// it aside and says so once, a read-only opening leaves both as they are, and a repair refuses it
// where it stands. Each is one a quick check of its play-back lets through.
TEST(JournalTrialDepth, APlayBackThatLeavesAnIndexWithoutItsRowsIsRefused) {
    QTemporaryDir dir;
    const Files f = makeFiles(dir.filePath(QStringLiteral("made")));
    ASSERT_EQ(f.before.size(), f.after.size());
    ASSERT_EQ(f.before.size(), f.sibling.size());
    ASSERT_EQ(f.before.size(), f.other.size());
    ASSERT_EQ(f.before.left(kPage), f.sibling.left(kPage)) << "the sibling's page 1 is the file's";
    const QString scratch = dir.filePath(QStringLiteral("scratch"));
    const QString folder = dir.filePath(QStringLiteral("case"));
    const QString file = folder + QStringLiteral("/Osmira.MDB");
    const QString journal = file + QStringLiteral("-journal");
    const auto put = [&](const Case& c) {
        QDir(folder).removeRecursively();
        test::writeFile(file, c.file);
        test::writeFile(journal, c.journal);
    };
    for (const Case& c : cases(f)) {
        SCOPED_TRACE(c.what);
        if (!c.played) {
            ASSERT_EQ(checkedAfterPlayBack(scratch, c.file, c.journal, "PRAGMA quick_check"), QStringLiteral("ok"));
            ASSERT_NE(checkedAfterPlayBack(scratch, c.file, c.journal, "PRAGMA integrity_check"), QStringLiteral("ok"));
        }
        takeSetAsideJournals();
        const std::vector<std::pair<const char*, Database::Access>> ways = {
            {"opened", Database::Access::Shared},
            {"opened exclusively", Database::Access::Exclusive},
        };
        for (const auto& [way, access] : ways) {
            SCOPED_TRACE(way);
            put(c);
            EXPECT_NO_THROW(Database::open(file, access)->close());
            EXPECT_FALSE(QFile::exists(journal));
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            if (c.played) {
                EXPECT_EQ(test::readFile(file), f.before);
                EXPECT_TRUE(told.empty());
                continue;
            }
            EXPECT_EQ(test::readFile(file), c.file);
            EXPECT_EQ(told.size(), 1u);
            if (told.size() == 1) {
                EXPECT_EQ(told[0].database, file);
                EXPECT_EQ(test::readFile(told[0].setAside), c.journal);
                EXPECT_EQ(told[0].why,
                          c.hasPage1 ? SetAsideJournal::Why::NotWhole : SetAsideJournal::Why::WithoutPage1);
            }
            // Said once: the next opening finds nothing to tell, and the file is still as it was.
            Database::open(file, access)->close();
            EXPECT_TRUE(takeSetAsideJournals().empty());
            EXPECT_EQ(test::readFile(file), c.file);
        }
        {
            SCOPED_TRACE("opened read-only");
            put(c);
            try {
                Database::open(file, Database::Access::ReadOnly)->close();
            } catch (const VbError&) {
            }
            EXPECT_EQ(test::readFile(file), c.file);
            EXPECT_EQ(test::readFile(journal), c.journal);
            EXPECT_TRUE(takeSetAsideJournals().empty());
        }
        {
            SCOPED_TRACE("opened for a repair");
            put(c);
            if (c.played) {
                EXPECT_NO_THROW(Database::openForRepair(file)->close());
                EXPECT_EQ(test::readFile(file), f.before);
                continue;
            }
            try {
                Database::openForRepair(file)->close();
                ADD_FAILURE() << "opened for a repair";
            } catch (const VbError& e) {
                EXPECT_EQ(e.number(), dberr::JournalRefused) << e.description().toStdString();
            }
            EXPECT_EQ(test::readFile(file), c.file);
            EXPECT_EQ(test::readFile(journal), c.journal);
            EXPECT_TRUE(takeSetAsideJournals().empty());
        }
    }
}

// The journal that would end a play-back of one of them is written while the trial's check runs;
// refused, it is never named: whether made without a name or, where the place cannot make one,
// under a hidden name, nothing of it stays beside the file, which holds the file and the journal set
// aside alone.
TEST(JournalTrialDepth, ARefusedJournalLeavesNothingOfItsEndingBesideTheFile) {
    QTemporaryDir dir;
    const Files f = makeFiles(dir.filePath(QStringLiteral("made")));
    const QString folder = dir.filePath(QStringLiteral("case"));
    const QString file = folder + QStringLiteral("/Osmira.MDB");
    struct Place {
        const char* what;
        bool unnamed;
    };
    const Place places[] = {{"made without a name", true}, {"no file without a name", false}};
    long endingsBegun = 0;
    for (const Case& c : cases(f)) {
        if (c.played)
            continue;
        SCOPED_TRACE(c.what);
        for (const Place& place : places) {
            SCOPED_TRACE(place.what);
            QDir(folder).removeRecursively();
            test::writeFile(file, c.file);
            test::writeFile(file + QStringLiteral("-journal"), c.journal);
            takeSetAsideJournals();
            setFileStepHook([&](FileStep step, const QString& path) {
                if (step != FileStep::Create || !path.startsWith(folder))
                    return 0;
                ++endingsBegun;
                return !place.unnamed && path == folder ? EOPNOTSUPP : 0;
            });
            EXPECT_NO_THROW(Database::open(file)->close());
            setFileStepHook({});
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            ASSERT_EQ(told.size(), 1u);
            QStringList expected = {QFileInfo(file).fileName(), QFileInfo(told[0].setAside).fileName()};
            expected.sort();
            QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
            left.sort();
            EXPECT_EQ(left, expected) << left.join(QLatin1Char(' ')).toStdString();
            EXPECT_EQ(test::readFile(file), c.file);
        }
    }
    EXPECT_GT(endingsBegun, 0) << "no refused journal's ending was begun";
}

}  // namespace
