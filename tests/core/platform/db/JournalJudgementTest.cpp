#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/FileLayer.h"
#include "core/platform/db/JournalTrial.h"
#include "core/platform/db/RunLeftovers.h"
#include "support/CraftedJournal.h"
#include "support/HalfWrittenRows.h"
#include "support/KilledWrites.h"
#include "support/ReadOnlyPlace.h"
#include "support/SqliteFileLayer.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

using namespace pel;

namespace {

// A case of 600 rows half-written by a write killed after it wrote the file, its own journal beside
// it; and the file as it was before that write.
struct HotCase {
    QString file;
    QString journal;
    QByteArray whole;
    QByteArray halfWritten;
    QByteArray journalBytes;
};
HotCase hotCase(const QTemporaryDir& dir) {
    HotCase c;
    c.file = dir.filePath(QStringLiteral("Osmira.MDB"));
    c.journal = c.file + QStringLiteral("-journal");
    c.whole = test::makeRows(c.file);
    c.journalBytes = test::killedAfterTheFileWasWritten(c.file);
    c.halfWritten = test::readFile(c.file);
    return c;
}

// Page 1 of the bytes as another copy of the case, saved five more times, has it.
QByteArray laterCopysPage1(const QByteArray& file) {
    QByteArray page = file.left(4096);
    const quint32 counter = qFromBigEndian<quint32>(page.constData() + 24) + 5;
    qToBigEndian(counter, page.data() + 24);
    qToBigEndian(counter, page.data() + 92);
    return page;
}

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

// A read-only opening never plays a journal back. Beside a genuine journal in a place that can be
// written, it says that the last write was cut off and that opening the folder puts it right; in a
// place that cannot be written, that the folder must be copied first.
TEST_F(JournalJudgement, AReadOnlyOpeningOfACutOffWriteSaysWhatPutsItRight) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "a place that can be written" : "a place that cannot be written");
        std::unique_ptr<test::ReadOnlyPlace> place;
        if (!writable) {
            place = std::make_unique<test::ReadOnlyPlace>(dir.path());
            if (!place->holds())
                GTEST_SKIP() << place->why().toStdString();
        }
        const QString said = raisedBy([&] { Database::open(c.file, Database::Access::ReadOnly); }, dberr::ReadOnly);
        EXPECT_EQ(said, writable ? journalLeftForItsFolderError(c.file).description()
                                 : journalInReadOnlyPlaceError(c.file).description());
        place.reset();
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
// as: as it was, or, where it holds the unfinished write and fails its check, damaged, with what to do.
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
        EXPECT_EQ(text.contains(QStringLiteral("元のまま")), !c.damaged) << text.toStdString();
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

// An opening killed while it tries a journal leaves its copies in the user's own folder of the
// temporary folder; a later trial removes them, and never those of a run still going (its process
// alive, or on another machine, where it cannot be seen to have died).
TEST_F(JournalJudgement, TheCopiesOfAKilledTrialAreRemovedByALaterOne) {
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
    QStringList live = {QStringLiteral("pel-journal-trial-%1@%2-live").arg(qint64(::getppid())).arg(machine),
                        QStringLiteral("pel-journal-trial-1@%1x-elsewhere").arg(machine)};
    for (const QString& name : live)
        test::writeFile(temporary.filePath(name) + QStringLiteral("/Osmira.MDB"), "a trial at work");

    Database::open(c.file)->close();
    EXPECT_FALSE(temporary.exists(left[0]));
    for (const QString& name : live) {
        EXPECT_TRUE(temporary.exists(name)) << name.toStdString();
        QDir(temporary.filePath(name)).removeRecursively();
    }
}

}  // namespace
