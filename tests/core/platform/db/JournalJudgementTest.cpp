#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalPlayBack.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "support/CraftedJournal.h"
#include "support/HalfWrittenRows.h"
#include "support/HotJournalCase.h"
#include "support/KilledWrites.h"
#include "support/ReadOnlyPlace.h"
#include "support/SqliteFileLayer.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <csignal>
#include <cstdio>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

using test::everyPage;
using test::HotCase;
using test::hotCase;
using test::laterCopysPage1;

// Holds the file shared, as a reader of another connection does, until it goes.
struct Reader {
    sqlite3* db = nullptr;
    explicit Reader(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_file* file = mainFileOf(db);
        EXPECT_TRUE(file && file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK);
    }
    ~Reader() {
        if (sqlite3_file* file = mainFileOf(db))
            file->pMethods->xUnlock(file, SQLITE_LOCK_NONE);
        sqlite3_close(db);
    }
};

// Each test has a folder of its own, and in it a case half-written by a write killed after it wrote
// the file, its own journal beside it.
class JournalJudgement : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(c.journalBytes.isEmpty()) << "no kill came after the file was written"; }
    QTemporaryDir dir;
    const HotCase c = hotCase(dir);
};

QString raisedBy(const std::function<void()>& open, long number) {
    try {
        open();
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), number) << e.description().toStdString();
        return e.description();
    }
    ADD_FAILURE() << "nothing was raised";
    return QString();
}

// What an opening left of the case: the journal gone from beside the file; played, the file whole
// and nothing told; else the file as it was (`before`), and the journal told once as set aside for
// `why`, holding `bytes` (removed then, for the next opening).
void expectPlayedOrSetAside(const HotCase& c, bool played, const QByteArray& before, SetAsideJournal::Why why,
                            const QByteArray& bytes) {
    EXPECT_FALSE(QFile::exists(c.journal));
    const std::vector<SetAsideJournal> told = takeSetAsideJournals();
    if (played) {
        EXPECT_EQ(test::readFile(c.file), c.whole);
        EXPECT_TRUE(told.empty());
        return;
    }
    EXPECT_EQ(test::readFile(c.file), before);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].why, why);
    EXPECT_EQ(test::readFile(told[0].setAside), bytes);
    QFile::remove(told[0].setAside);
}

// What an opening says when the file is held by another connection it waited for: that the file
// is in use, as the hub says it (not that someone holds it exclusively, which nobody does).
TEST_F(JournalJudgement, AnOpeningThatWaitsInVainSaysTheFileIsInUse) {
    struct Case {
        const char* what;
        bool journal;  // a journal to play back beside the file
        Database::Access access;
    };
    const Case cases[] = {
        {"an exclusive opening beside a reader", false, Database::Access::Exclusive},
        {"an opening whose journal's play-back waits on a reader", true, Database::Access::Shared},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(c.file, k.journal ? c.halfWritten : c.whole);
        QFile::remove(c.journal);
        if (k.journal)
            test::writeFile(c.journal, c.journalBytes);
        const Reader reader(c.file);
        const SharedOpeningWait noWait(0);
        const QString said = raisedBy([&] { Database::open(c.file, k.access); }, dberr::OpenedExclusively);
        EXPECT_EQ(said, fileInUseError(c.file).description());
        EXPECT_TRUE(said.contains(QStringLiteral("使用中"))) << said.toStdString();
        EXPECT_EQ(test::readFile(c.file), k.journal ? c.halfWritten : c.whole);
    }
}

// A read-only connection never plays a journal back. Beside a genuine journal in a place that can
// be written, it says that the last write was cut off and that opening the folder puts it right; in
// a place that cannot be written, that the folder must be copied first. So says its opening, and so
// does a read of a connection opened before another program's write was cut off.
TEST_F(JournalJudgement, AReadOnlyConnectionBesideACutOffWriteSaysWhatPutsItRight) {
    // A place that cannot be written is made last: where none can be made, the test ends there.
    for (const bool writable : {true, false})
    for (const bool openedBefore : {false, true}) {
        SCOPED_TRACE(writable ? "a place that can be written" : "a place that cannot be written");
        SCOPED_TRACE(openedBefore ? "a connection opened before the write was cut off" : "an opening");
        DatabasePtr before;
        if (openedBefore) {
            test::writeFile(c.file, c.whole);
            QFile::remove(c.journal);
            before = Database::open(c.file, Database::Access::ReadOnly);
            EXPECT_NO_THROW(before->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI")));
            test::writeFile(c.file, c.halfWritten);
            test::writeFile(c.journal, c.journalBytes);
        }
        std::unique_ptr<test::ReadOnlyPlace> place;
        if (!writable) {
            place = std::make_unique<test::ReadOnlyPlace>(dir.path());
            if (!place->holds())
                GTEST_SKIP() << place->why().toStdString();
        }
        const QString said = raisedBy(
            [&] {
                if (before)
                    before->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI"));
                else
                    Database::open(c.file, Database::Access::ReadOnly);
            },
            dberr::ReadOnly);
        EXPECT_EQ(said, writable ? journalLeftForItsFolderError(c.file).description()
                                 : journalInReadOnlyPlaceError(c.file).description());
        place.reset();
        before.reset();
        EXPECT_EQ(test::readFile(c.file), c.halfWritten);
        EXPECT_EQ(test::readFile(c.journal), c.journalBytes);
    }
}

// A journal refused for a repair says why: not shown to be the file's own, or, played into a copy,
// not leaving the file whole.
TEST_F(JournalJudgement, ARefusedJournalSaysWhyItWasRefused) {
    QDir().mkpath(dir.filePath(QStringLiteral("refused")));
    const QString file = dir.filePath(QStringLiteral("refused/Osmira.MDB"));
    const QByteArray whole = test::makeRows(file);
    const quint32 pages = quint32(whole.size() / 4096);
    const quint32 tablePage = quint32(test::rootPageOf(file, QStringLiteral("T_RUIJI")));
    struct Case {
        const char* what;
        QByteArray journal;
        QString says;
    };
    const Case cases[] = {
        {"a later copy's journal", test::craftedJournal({{1, laterCopysPage1(whole)}}, pages),
         QStringLiteral("このファイルのものと確かめられない")},
        {"a journal whose play-back damages a table",
         test::craftedJournal({{1, whole.left(4096)}, {tablePage, QByteArray(4096, 'S')}}, pages),
         QStringLiteral("元に戻してもファイルが正しい状態にならない")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(file + QStringLiteral("-journal"), c.journal);
        const QString said = raisedBy([&] { Database::openForRepair(file); }, dberr::JournalRefused);
        EXPECT_TRUE(said.contains(c.says) && said.contains(file)) << said.toStdString();
        EXPECT_EQ(test::readFile(file), whole);
        EXPECT_EQ(test::readFile(file + QStringLiteral("-journal")), c.journal);
    }
}

// A journal set aside as no whole journal (cut short since its write) says what the file is left
// as: unchanged, as it stands, or, where it holds the unfinished write and fails its check, damaged,
// with what to do.
TEST_F(JournalJudgement, AJournalSetAsideSaysWhetherTheFileIsLeftDamaged) {
    const QString damagedFile = dir.filePath(QStringLiteral("damaged/Osmira.MDB"));
    QDir().mkpath(dir.filePath(QStringLiteral("damaged")));
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(damagedFile);
    ASSERT_FALSE(made.journal.isEmpty());
    const HotCase& hot = c;
    struct Case {
        const char* what;
        QString file;
        QByteArray bytes;
        QByteArray journal;  // cut short since its write
        bool damaged;
    };
    const Case cases[] = {
        {"beside a file that holds the unfinished write and fails its check", damagedFile, made.halfWritten,
         made.journal.left(made.journal.size() / 2), true},
        {"beside the file as it was before the write", hot.file, hot.whole,
         hot.journalBytes.left(hot.journalBytes.size() / 2), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(c.file, c.bytes);
        test::writeFile(c.file + QStringLiteral("-journal"), c.journal);
        takeSetAsideJournals();
        EXPECT_NO_THROW(Database::open(c.file));
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::NotWhole);
        EXPECT_EQ(test::readFile(told[0].setAside), c.journal);
        EXPECT_EQ(test::readFile(c.file), c.bytes);
        const QString text = setAsideJournalText(told[0]);
        EXPECT_EQ(text.contains(QStringLiteral("破損しています")), c.damaged) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("修復と最適化")), c.damaged) << text.toStdString();
        // What the file holds is said, never that it is as it was before the write.
        EXPECT_FALSE(text.contains(QStringLiteral("元のまま"))) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("今の内容のまま、変更していません")), !c.damaged) << text.toStdString();
    }
}

// A file or journal that cannot be read is not judged: the opening raises, naming what cannot be
// read, and the file's own journal stays where it is, unplayed (it is never taken for another
// file's). The file's read fails as it is opened, as its journal is judged, or as it is copied for
// the trial; the journal's as it is judged (cut short under the reader's hands).
TEST_F(JournalJudgement, AFileOrJournalThatCannotBeReadKeepsTheJournal) {
    const QByteArray cut = c.journalBytes.left(100);
    struct Case {
        const char* what;
        int atRead;         // the read of the file at which it happens
        bool journalCut;    // else the file's read fails
        QString named;      // what the error names
        QByteArray journal; // the journal afterwards
    };
    const Case cases[] = {
        {"the file's read fails as it is opened", 1, false, c.file, c.journalBytes},
        {"the file's read fails as its journal is judged", 2, false, c.file, c.journalBytes},
        {"the file's read fails as it is copied for the trial", 3, false, c.file, c.journalBytes},
        {"the journal's read fails as it is judged", 2, true, c.journal, cut},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(c.journal, c.journalBytes);
        takeSetAsideJournals();
        {
            test::SqliteFileLayer disk("pel-unreadable", [](test::SqliteFileLayer::Operation, const QByteArray&) {
                return SQLITE_OK;
            });
            int reads = 0;
            disk.setReadHook([&](const QByteArray& name, qint64) {
                if (!name.endsWith("Osmira.MDB") || ++reads < k.atRead)
                    return SQLITE_OK;
                if (!k.journalCut)
                    return SQLITE_IOERR_READ;
                if (reads == k.atRead)
                    QFile::resize(c.journal, cut.size());
                return SQLITE_OK;
            });
            const QString said = raisedBy([&] { Database::open(c.file); }, dberr::DiskIo);
            EXPECT_TRUE(said.contains(QStringLiteral("'%1'").arg(k.named))) << said.toStdString();
        }
        EXPECT_TRUE(takeSetAsideJournals().empty());
        EXPECT_EQ(test::readFile(c.file), c.halfWritten);
        EXPECT_EQ(test::readFile(c.journal), k.journal);
    }
}

// What the hub's search reads of a file is told from the files alone. A journal played back or
// emptied by another program between its look at the file and its read of the journal is none: it
// is not taken for another file's.
TEST_F(JournalJudgement, AJournalGoneBeforeItIsReadIsNone) {
    struct Case {
        const char* what;
        std::function<void()> meanwhile;
    };
    const Case cases[] = {
        {"played back and removed", [&] { QFile::remove(c.journal); }},
        {"emptied", [&] { test::writeFile(c.journal, QByteArray()); }},
        {"its header zeroed", [&] { test::writeFile(c.journal, QByteArray(512, '\0') + c.journalBytes.mid(512)); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(c.file, c.halfWritten);
        test::writeFile(c.journal, c.journalBytes);
        ASSERT_EQ(journalBeside(c.file), JournalBeside::MayBeOwn);
        bool done = false;
        test::SqliteFileLayer disk("pel-played-meanwhile", [](test::SqliteFileLayer::Operation, const QByteArray&) {
            return SQLITE_OK;
        });
        disk.setReadHook([&](const QByteArray& name, qint64) {
            if (!done && name.endsWith("Osmira.MDB")) {
                done = true;
                k.meanwhile();
            }
            return SQLITE_OK;
        });
        EXPECT_EQ(journalBeside(c.file), JournalBeside::None);
        EXPECT_TRUE(done);
    }
}

// When the play-back's upgrade of its lock meets another connection, SQLite lets go of every lock
// and tries again: the journal that stands then is judged again before anything plays it. Here,
// once the file's own journal has passed its trial, another file's takes its place and a reader
// holds the file: the opening sets that journal aside and writes nothing of it.
TEST_F(JournalJudgement, AJournalIsJudgedAgainOnceTheLockOfItsTrialWasLost) {
    const QByteArray anotherCopys =
        test::craftedJournal({{1, laterCopysPage1(c.whole)}}, quint32(c.whole.size() / 4096));
    std::unique_ptr<Reader> reader;
    setJournalTrialHook([&] {
        if (reader)
            return;
        test::writeFile(c.journal, anotherCopys);
        reader = std::make_unique<Reader>(c.file);
    });
    takeSetAsideJournals();
    EXPECT_NO_THROW(Database::open(c.file)->close());
    setJournalTrialHook({});
    reader.reset();
    EXPECT_EQ(test::readFile(c.file), c.halfWritten);
    const std::vector<SetAsideJournal> told = takeSetAsideJournals();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].why, SetAsideJournal::Why::NotTheFiles);
    EXPECT_EQ(test::readFile(told[0].setAside), anotherCopys);
}

// SQLite plays every record a journal counts, so of two records of page 1 the file is left with the
// later. A journal whose first record of page 1 is the file's own and whose later one is another
// copy's is set aside by every opening and the hub's search, the file byte for byte; so is one
// holding page 1 twice in a segment at all, which no write leaves. Of records of page 1 in two
// segments the later is judged: the file's own there, the journal is played.
TEST_F(JournalJudgement, OfTwoRecordsOfPage1TheOneSqlitePlaysLastIsJudged) {
    const quint32 pages = quint32(c.whole.size() / 4096);
    const QByteArray own = c.whole.left(4096);
    const QByteArray another = laterCopysPage1(c.whole);
    test::JournalShape secondSegment;
    secondSegment.seed = 0x600dcafe;
    struct Case {
        const char* what;
        QByteArray journal;
        bool played;
    };
    const Case cases[] = {
        {"the file's page 1, then another copy's",
         test::craftedJournal({{1, own}, {2, c.whole.mid(4096, 4096)}, {1, another}}, pages), false},
        {"the file's page 1 twice", test::craftedJournal({{1, own}, {1, own}}, pages), false},
        {"another copy's in the first segment, the file's in the second",
         test::padToSector(test::craftedJournal({{1, another}}, pages)) +
             test::journalSegment({{1, own}}, pages, 1, secondSegment),
         true},
        {"the file's in the first segment, another copy's in the second",
         test::padToSector(test::craftedJournal({{1, own}}, pages)) +
             test::journalSegment({{1, another}}, pages, 1, secondSegment),
         false},
    };
    const std::pair<const char*, Database::Access> openings[] = {{"shared", Database::Access::Shared},
                                                                  {"exclusive", Database::Access::Exclusive}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(c.file, c.whole);
        test::writeFile(c.journal, k.journal);
        EXPECT_EQ(journalBeside(c.file), k.played ? JournalBeside::MayBeOwn : JournalBeside::Refused);
        for (const auto& [how, access] : openings) {
            SCOPED_TRACE(how);
            test::writeFile(c.file, c.whole);
            for (const QString& left : QDir(dir.path()).entryList({QStringLiteral("*.set-aside*")}))
                QFile::remove(dir.filePath(left));
            test::writeFile(c.journal, k.journal);
            takeSetAsideJournals();
            EXPECT_NO_THROW(Database::open(c.file, access)->close());
            EXPECT_EQ(test::readFile(c.file), c.whole);
            EXPECT_FALSE(QFile::exists(c.journal));
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            if (k.played) {
                EXPECT_TRUE(told.empty());
                continue;
            }
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].why, SetAsideJournal::Why::NotTheFiles);
            EXPECT_EQ(test::readFile(told[0].setAside), k.journal);
        }
    }
}

// SQLite plays a hot journal segment by segment: it steps over a header counting no records and
// reads on at the next sector, and it takes the file's size before the write from the first header
// alone, playing a page another header counts beyond. Page 1 standing there is the one played, and
// the one judged: the file's own is played (the half-written file whole again); another copy's
// (the same page with another user version) is set aside by every opening and the hub's search,
// the file byte for byte.
TEST_F(JournalJudgement, Page1IsJudgedAsSqlitePlaysIt) {
    const quint32 pages = quint32(c.whole.size() / 4096);
    const QByteArray own = c.whole.left(4096);
    QByteArray another = own;
    qToBigEndian(quint32(7), another.data() + 60);  // its user version
    std::vector<test::JournalRecord> allButPage1 = everyPage(c.whole, own);
    allButPage1.erase(allButPage1.begin());
    test::JournalShape second;
    second.seed = 0x600dcafe;
    test::JournalShape third;
    third.seed = 0x0badf00d;
    struct Case {
        const char* what;
        QByteArray file;
        QByteArray journal;
        bool played;
    };
    const Case cases[] = {
        {"the file's page 1 after a header counting none", c.halfWritten,
         test::padToSector(test::journalSegment({}, pages, 0)) +
             test::journalSegment(everyPage(c.whole, own), pages, pages, second),
         true},
        {"the file's page 1 in a segment whose header gives no pages before", c.halfWritten,
         test::padToSector(test::craftedJournal(allButPage1, pages)) + test::journalSegment({{1, own}}, 0, 1, second),
         true},
        {"another page 1 after a header counting none", c.whole,
         test::padToSector(test::craftedJournal({{1, own}}, pages)) +
             test::padToSector(test::journalSegment({}, pages, 0, second)) +
             test::journalSegment({{1, another}}, pages, 1, third),
         false},
        {"another page 1 in a segment whose header gives no pages before", c.whole,
         test::padToSector(test::craftedJournal({{1, own}}, pages)) + test::journalSegment({{1, another}}, 0, 1, second),
         false},
    };
    enum class Way { Shared, Exclusive, Settled };
    const std::pair<Way, const char*> ways[] = {
        {Way::Shared, "opened"}, {Way::Exclusive, "opened exclusively"}, {Way::Settled, "its folder settled"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(c.file, k.file);
        test::writeFile(c.journal, k.journal);
        EXPECT_EQ(journalBeside(c.file), k.played ? JournalBeside::MayBeOwn : JournalBeside::Refused);
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(wayName);
            test::writeFile(c.file, k.file);
            test::writeFile(c.journal, k.journal);
            takeSetAsideJournals();
            switch (way) {
            case Way::Shared: EXPECT_NO_THROW(Database::open(c.file)->close()); break;
            case Way::Exclusive: EXPECT_NO_THROW(Database::open(c.file, Database::Access::Exclusive)->close()); break;
            case Way::Settled: settleJournals(dir.path()); break;
            }
            expectPlayedOrSetAside(c, k.played, k.file, SetAsideJournal::Why::NotTheFiles, k.journal);
        }
    }
}

// What SQLite reads of the journal it plays is what the trial read. Written in place after the
// trial (the same file, as large), once SQLite has opened it to play it back and reads the
// super-journal's name at its end, it is neither played nor deleted: the play-back ends as the
// journal judged would have ended it, the file whole, and the changed journal is set aside as such.
// So whether its end changed (now naming a super-journal, a record of it spoilt), found before a
// page is played, or only its first window (another copy's journal), found as SQLite reads on.
TEST_F(JournalJudgement, AJournalWrittenUnderItsPlayBackIsNeitherPlayedNorDeleted) {
    const quint32 pages = quint32(c.whole.size() / 4096);
    const QByteArray own = test::craftedJournal(everyPage(c.whole, c.whole.left(4096)), pages);
    ASSERT_GT(own.size(), 2 * kJudgedWindow) << "the journal's end is to lie in a window of its own";
    const QByteArray anotherCopys = test::craftedJournal(everyPage(c.whole, laterCopysPage1(c.whole)), pages);
    const QByteArray superJournal = QFile::encodeName(dir.filePath(QStringLiteral("Osmira.MDB-mj0A1B2C93F")));
    const QByteArray namingMissing = test::namingSuperJournal(QByteArray(), superJournal);
    ASSERT_EQ(anotherCopys.size(), own.size());
    struct Case {
        const char* what;
        QByteArray rewrite;  // written over the journal's end
        SetAsideJournal::Why why;
        bool endedAsJudged;
    };
    const Case cases[] = {
        {"another copy's journal written over it", anotherCopys, SetAsideJournal::Why::ChangedWhilePlayed, true},
        {"its end rewritten to name a super-journal that is not there", namingMissing,
         SetAsideJournal::Why::ChangedWhilePlayed, true},
    };
    const QByteArray journalName = QFile::encodeName(journalPathOf(c.file));
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto access : {Database::Access::Shared, Database::Access::Exclusive}) {
            SCOPED_TRACE(access == Database::Access::Shared ? "opened" : "opened exclusively");
            test::writeFile(c.file, c.halfWritten);
            test::writeFile(c.journal, own);
            takeSetAsideJournals();
            bool armed = false;
            bool rewritten = false;
            setJournalTrialHook([&] { armed = !rewritten; });
            test::SqliteFileLayer disk("pel-rewritten-under-play-back",
                                       [](test::SqliteFileLayer::Operation, const QByteArray&) { return SQLITE_OK; });
            disk.setReadHook([&](const QByteArray& name, qint64 offset) {
                if (armed && name == journalName && offset > 0) {
                    armed = false;
                    rewritten = true;
                    QFile journal(c.journal);
                    EXPECT_TRUE(journal.open(QIODevice::ReadWrite));
                    EXPECT_TRUE(journal.seek(own.size() - k.rewrite.size()));
                    EXPECT_EQ(journal.write(k.rewrite), k.rewrite.size());
                }
                return SQLITE_OK;
            });
            EXPECT_NO_THROW(Database::open(c.file, access)->close());
            setJournalTrialHook({});
            EXPECT_TRUE(rewritten);
            expectPlayedOrSetAside(c, false, k.endedAsJudged ? c.whole : c.halfWritten, k.why,
                                   own.left(own.size() - k.rewrite.size()) + k.rewrite);
        }
    }
}

// SQLite opens a case file through every link on its way and plays the journal beside the file it
// reaches: that is the journal judged, whether the file is a link, its folder is, or both. Beside
// the file stands its own journal (played: the file whole again) or another copy's (set aside
// there, the file byte for byte); a journal beside the link, which SQLite never reads, is left as
// it is. The hub's search says what the opening does.
TEST_F(JournalJudgement, TheJournalJudgedIsTheOneBesideTheFileALinkLeadsTo) {
    const QByteArray anotherCopys =
        test::craftedJournal({{1, laterCopysPage1(c.whole)}}, quint32(c.whole.size() / 4096));
    const QString linkedFolder = dir.filePath(QStringLiteral("東町 (link)"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("linked"))));
    ASSERT_TRUE(QFile::link(c.file, dir.filePath(QStringLiteral("linked/Osmira.MDB"))));
    ASSERT_TRUE(QFile::link(dir.path(), linkedFolder));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("linked")), dir.filePath(QStringLiteral("both"))));
    struct Layout {
        const char* what;
        QString opened;
        bool besideTheLink;  // a journal stands beside the link too, which SQLite never reads
    };
    const Layout layouts[] = {
        {"the case file is a link", dir.filePath(QStringLiteral("linked/Osmira.MDB")), true},
        {"the case folder is a link", linkedFolder + QStringLiteral("/Osmira.MDB"), false},
        {"the folder is a link to a folder whose file is a link", dir.filePath(QStringLiteral("both/Osmira.MDB")), true},
    };
    struct Journal {
        const char* what;
        QByteArray bytes;
        bool own;
    };
    const Journal journals[] = {{"its own journal", c.journalBytes, true}, {"another copy's journal", anotherCopys, false}};
    enum class Way { Shared, Exclusive, Settled };
    const std::pair<Way, const char*> ways[] = {
        {Way::Shared, "opened"}, {Way::Exclusive, "opened exclusively"}, {Way::Settled, "its folder settled"}};
    const QString setAside = c.journal + QStringLiteral(".set-aside");
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.what);
        const QString decoy = layout.opened + QStringLiteral("-journal");
        for (const Journal& journal : journals) {
            SCOPED_TRACE(journal.what);
            for (const auto& [way, wayName] : ways) {
                SCOPED_TRACE(wayName);
                test::writeFile(c.file, c.halfWritten);
                test::writeFile(c.journal, journal.bytes);
                QFile::remove(setAside);
                if (layout.besideTheLink)
                    test::writeFile(decoy, anotherCopys);
                takeSetAsideJournals();
                if (way == Way::Shared) {
                    EXPECT_EQ(journalBeside(layout.opened),
                              journal.own ? JournalBeside::MayBeOwn : JournalBeside::Refused);
                }
                switch (way) {
                case Way::Shared: EXPECT_NO_THROW(Database::open(layout.opened)->close()); break;
                case Way::Exclusive:
                    EXPECT_NO_THROW(Database::open(layout.opened, Database::Access::Exclusive)->close());
                    break;
                case Way::Settled: settleJournals(QFileInfo(layout.opened).path()); break;
                }
                const std::vector<SetAsideJournal> told = takeSetAsideJournals();
                EXPECT_FALSE(QFile::exists(c.journal));
                if (journal.own) {
                    EXPECT_EQ(test::readFile(c.file), c.whole);
                    EXPECT_TRUE(told.empty());
                } else {
                    EXPECT_EQ(test::readFile(c.file), c.halfWritten);
                    ASSERT_EQ(told.size(), 1u);
                    EXPECT_EQ(told[0].setAside, setAside);
                    EXPECT_EQ(test::readFile(setAside), anotherCopys);
                }
                if (layout.besideTheLink) {
                    EXPECT_EQ(test::readFile(decoy), anotherCopys);
                    QFile::remove(decoy);
                }
            }
        }
    }
}

// The journal a play-back opens is the one its trial read. Put in its place after the trial (a
// folder copied over the case, a sync tool), it is never played untried. Renamed over it, another
// file, it is judged anew: played only when that proves it the file's own (the same bytes under
// another file), else set aside, the file as it stands. Written into the file judged, that journal
// is changed: the file ends as it would have left it, at once, and the changed one is set aside.
TEST_F(JournalJudgement, AJournalPutInPlaceOfTheJudgedOneAfterItsTrialIsJudgedAnew) {
    const QByteArray anotherCopys =
        test::craftedJournal({{1, laterCopysPage1(c.whole)}}, quint32(c.whole.size() / 4096));
    const QString replacement = c.journal + QStringLiteral(".new");
    struct Case {
        const char* what;
        QByteArray bytes;
        bool renamed;  // else written into the judged file
        bool own;
        QByteArray left;  // the file, where the journal is set aside
        SetAsideJournal::Why why;
    };
    const Case cases[] = {
        {"another copy's journal renamed over it", anotherCopys, true, false, c.halfWritten,
         SetAsideJournal::Why::NotTheFiles},
        {"another copy's journal written into it", anotherCopys, false, false, c.whole,
         SetAsideJournal::Why::ChangedWhilePlayed},
        {"the same bytes renamed over it", c.journalBytes, true, true, c.whole, SetAsideJournal::Why::NotTheFiles},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto access : {Database::Access::Shared, Database::Access::Exclusive}) {
            SCOPED_TRACE(access == Database::Access::Shared ? "opened" : "opened exclusively");
            test::writeFile(c.file, c.halfWritten);
            test::writeFile(c.journal, c.journalBytes);
            takeSetAsideJournals();
            int trialsPassed = 0;
            setJournalTrialHook([&] {
                if (++trialsPassed > 1)
                    return;
                if (k.renamed) {
                    test::writeFile(replacement, k.bytes);
                    ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(c.journal).constData()),
                              0);
                } else {
                    test::writeFile(c.journal, k.bytes);
                }
            });
            EXPECT_NO_THROW(Database::open(c.file, access)->close());
            setJournalTrialHook({});
            EXPECT_EQ(trialsPassed, k.own ? 2 : 1);
            expectPlayedOrSetAside(c, k.own, k.left, k.why, k.bytes);
        }
    }
}

// A journal replaced after every trial (someone writing there all the while) is never played: the
// opening says the file is in use, leaving the file and the journal standing as they are.
TEST_F(JournalJudgement, AJournalReplacedAfterEveryTrialLeavesTheFileInUse) {
    const QString replacement = c.journal + QStringLiteral(".new");
    test::writeFile(c.file, c.halfWritten);
    test::writeFile(c.journal, c.journalBytes);
    int trialsPassed = 0;
    setJournalTrialHook([&] {
        ++trialsPassed;
        test::writeFile(replacement, c.journalBytes);
        ASSERT_EQ(::rename(QFile::encodeName(replacement).constData(), QFile::encodeName(c.journal).constData()), 0);
    });
    const QString said = raisedBy([&] { Database::open(c.file); }, dberr::OpenedExclusively);
    setJournalTrialHook({});
    EXPECT_EQ(said, fileInUseError(c.file).description());
    EXPECT_EQ(trialsPassed, 5);
    EXPECT_EQ(test::readFile(c.file), c.halfWritten);
    EXPECT_EQ(test::readFile(c.journal), c.journalBytes);
    EXPECT_TRUE(takeSetAsideJournals().empty());
}

// A file the journal names that cannot be read as its trial plays it (its super-journal, or a
// journal that lists) is said as that file, not as a temporary folder that could not be made;
// the file and its journal stay as they are.
TEST_F(JournalJudgement, AFileTheJournalNamesThatCannotBeReadIsSaidByName) {
    const QString superJournal = dir.filePath(QStringLiteral("Osmira.MDB-mj0A1B2C93F"));
    const QString otherJournal = dir.filePath(QStringLiteral("Hikaku.MDB-journal"));
    const QByteArray journal = test::namingSuperJournal(c.journalBytes, QFile::encodeName(superJournal));
    QByteArray ended = test::craftedJournal({}, 0);
    ended.replace(0, 28, QByteArray(28, '\0'));
    test::writeFile(superJournal, QFile::encodeName(c.journal) + '\0' + QFile::encodeName(otherJournal) + '\0');
    test::writeFile(otherJournal, test::namingSuperJournal(ended, QFile::encodeName(superJournal) + "-another"));
    for (const QString& unreadable : {superJournal, otherJournal}) {
        SCOPED_TRACE(unreadable.toStdString());
        test::writeFile(c.file, c.halfWritten);
        test::writeFile(c.journal, journal);
        takeSetAsideJournals();
        test::SqliteFileLayer disk("pel-unreadable-names", [](test::SqliteFileLayer::Operation, const QByteArray&) {
            return SQLITE_OK;
        });
        disk.setReadHook([&](const QByteArray& name, qint64) {
            return name == QFile::encodeName(unreadable) ? SQLITE_IOERR_READ : SQLITE_OK;
        });
        const QString said = raisedBy([&] { Database::open(c.file); }, dberr::DiskIo);
        EXPECT_TRUE(said.contains(QStringLiteral("'%1'").arg(unreadable))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("一時フォルダ"))) << said.toStdString();
        EXPECT_TRUE(takeSetAsideJournals().empty());
        EXPECT_EQ(test::readFile(c.file), c.halfWritten);
        EXPECT_EQ(test::readFile(c.journal), journal);
        EXPECT_TRUE(QFile::exists(superJournal));
    }
}

// An opening killed while it tries a journal leaves its copies in the user's own folder of the
// temporary folder; a later trial removes them, and never those of a run still going (its process
// alive, or on another machine, where it cannot be seen to have died).
TEST_F(JournalJudgement, TheCopiesOfAKilledTrialAreRemovedByALaterOne) {
    // A temporary folder of the test's own: tests running beside it kill trials of their own.
    const test::TempDirScope scope(dir.filePath(QStringLiteral("tmp")));
    const QDir temporary(privateRunFolder());
    const auto trialFolders = [&] {
        QStringList names = temporary.entryList({QStringLiteral("pel-journal-trial-*")}, QDir::Dirs);
        names.sort();
        return names;
    };
    const QStringList before = trialFolders();
    EXPECT_EQ(test::writeKilledAt(1, [&] { Database::open(c.file); }), 3);
    QStringList left = trialFolders();
    for (const QString& name : before)
        left.removeAll(name);
    ASSERT_EQ(left.size(), 1) << "the killed trial left no copies";
    const QString machine = runMark().section(QLatin1Char('@'), 1);
    QStringList live = {QStringLiteral("pel-journal-trial-%1@%2-LiVe00").arg(qint64(::getppid())).arg(machine),
                        QStringLiteral("pel-journal-trial-1@%1x-abcdef").arg(machine)};
    for (const QString& name : live)
        test::writeFile(temporary.filePath(name) + QStringLiteral("/Osmira.MDB"), "a trial at work");

    Database::open(c.file)->close();
    EXPECT_FALSE(temporary.exists(left[0]));
    for (const QString& name : live) {
        EXPECT_TRUE(temporary.exists(name)) << name.toStdString();
        QDir(temporary.filePath(name)).removeRecursively();
    }
}

// A copy a repair works on that cannot be written whole (the place fills up as it is written) is
// removed: no half of the file is left behind to be taken for it. A copy of the file as it stands,
// and one with its journal played back (of page 1 alone here: its trial reads nothing of the file
// past its first page).
TEST_F(JournalJudgement, ACopyNotWrittenWholeIsRemoved) {
    const QByteArray journal =
        test::craftedJournal({{1, c.halfWritten.left(4096)}}, quint32(c.halfWritten.size() / 4096));
    test::writeFile(c.journal, journal);
    const QString target = dir.filePath(QStringLiteral("copy.MDB"));
    struct Case {
        const char* what;
        std::function<bool(sqlite3*)> copy;
    };
    const Case cases[] = {
        {"the file as it stands", [&](sqlite3* db) { return copyHeldFile(db, target); }},
        {"the file with its journal played back",
         [&](sqlite3* db) { return playedCopyOf(db, c.file, target) == PlayedCopy::Made; }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const bool fills : {false, true}) {
            SCOPED_TRACE(fills ? "the place fills up" : "room enough");
            QFile::remove(target);
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                // Once the copy is being written (the file read past its first page), no file grows
                // past half the case's size: a write past it fails as on a full disk.
                std::signal(SIGXFSZ, SIG_IGN);
                test::SqliteFileLayer disk("pel-filling", [](test::SqliteFileLayer::Operation, const QByteArray&) {
                    return SQLITE_OK;
                });
                disk.setReadHook([&](const QByteArray& name, qint64 offset) {
                    if (fills && name == QFile::encodeName(c.file) && offset >= 4096) {
                        const rlim_t cap = rlim_t(c.halfWritten.size() / 2);
                        const rlimit limit{cap, cap};
                        setrlimit(RLIMIT_FSIZE, &limit);
                    }
                    return SQLITE_OK;
                });
                sqlite3* db = nullptr;
                sqlite3_open_v2(QFile::encodeName(c.file).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
                sqlite3_file* file = mainFileOf(db);
                if (!file || file->pMethods->xLock(file, SQLITE_LOCK_SHARED) != SQLITE_OK)
                    _exit(3);
                try {
                    _exit(k.copy(db) ? 1 : 0);
                } catch (...) {
                    _exit(4);
                }
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), fills ? 0 : 1);
            EXPECT_EQ(QFile::exists(target), !fills);
            if (!fills) {
                EXPECT_EQ(test::readFile(target), c.halfWritten);
            }
        }
        EXPECT_EQ(test::readFile(c.file), c.halfWritten);
        EXPECT_EQ(test::readFile(c.journal), journal);
    }
}

}  // namespace
