#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/EndingJournal.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalPlayBack.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RunFolders.h"
#include "support/CraftedJournal.h"
#include "support/HalfWrittenRows.h"
#include "support/HotJournalCase.h"
#include "support/BoundedChild.h"
#include "support/KilledWrites.h"
#include "support/PlaceWithoutLocks.h"
#include "support/RunsApart.h"
#include "support/SqliteFileLayer.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdexcept>
#include <sys/stat.h>
#include <vector>

using namespace pel;

// What SQLite plays back of a journal a kill left is what the opening's trial played: the
// super-journal as the trial found it, the bytes the trial read (a play-back stopped by a change
// ends as the judged journal would have ended it), and only the journal played deleted once it is
// played. Each case goes through the program's opening of a case file.

namespace {

using Operation = test::SqliteFileLayer::Operation;

using test::everyPage;
using test::HotCase;
using test::hotCase;
using test::laterCopysPage1;

bool renamed(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

const std::pair<Database::Access, const char*> kAccesses[] = {{Database::Access::Shared, "opened"},
                                                               {Database::Access::Exclusive, "opened exclusively"}};

class JournalPlayBack : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(c.journalBytes.isEmpty()) << "no kill came after the file was written";
        takeSetAsideJournals();
    }
    void TearDown() override {
        setJournalTrialHook({});
        setFileStepHook({});
    }
    // The file and its journal as SQLite names them (every link resolved).
    QByteArray sqliteName(const QString& path) const {
        return QFile::encodeName(QFileInfo(journalPathOf(path)).path() + QLatin1Char('/') + QFileInfo(path).fileName());
    }
    // The one thing set aside since the last look, its bytes and what the user is told of it.
    SetAsideJournal toldOnce(SetAsideJournal::Why why, const QByteArray& bytes) {
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        EXPECT_EQ(told.size(), 1u);
        if (told.empty())
            return {};
        EXPECT_EQ(told[0].why, why);
        EXPECT_EQ(told[0].database, c.file);
        EXPECT_EQ(test::readFile(told[0].setAside), bytes);
        return told[0];
    }

    // Opens the half-written file, its journal beside it, with `bytes` renamed over the journal as
    // SQLite writes the first page it plays; whether they were.
    bool openedWithAFileRenamedOverTheJournal(Database::Access access, const QByteArray& bytes) {
        const QString arriving = dir.filePath(QStringLiteral("arriving.tmp"));
        const QByteArray fileName = sqliteName(c.file);
        test::writeFile(c.file, c.halfWritten);
        test::writeFile(c.journal, c.journalBytes);
        bool armed = false;
        bool put = false;
        setJournalTrialHook([&] { armed = !put; });
        test::SqliteFileLayer disk("pel-renamed-over-played", [&](Operation operation, const QByteArray& name) {
            if (armed && operation == Operation::Write && name == fileName) {
                armed = false;
                put = true;
                test::writeFile(arriving, bytes);
                EXPECT_TRUE(renamed(arriving, c.journal));
            }
            return SQLITE_OK;
        });
        try {
            Database::open(c.file, access)->close();
        } catch (const VbError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
        setJournalTrialHook({});
        return put;
    }

    QTemporaryDir dir;
    const HotCase c = hotCase(dir);
};

// A journal's super-journal decides whether SQLite plays it: missing, the write was committed and
// the journal is deleted unplayed. The trial's finding is part of what was judged: a super-journal
// delivered after the trial found none (a sync tool copying a pair file by file) has the play-back
// refused before a page is played, and the journal judged anew with it standing: one that would leave
// the file damaged is then set aside, the file as it stands, and the file's own played.
TEST_F(JournalPlayBack, ASuperJournalAppearingAfterTheTrialHasTheJournalJudgedAnew) {
    const quint32 pages = quint32(c.whole.size() / 4096);
    const QString superJournal = dir.filePath(QStringLiteral("Osmira.MDB-mj0A1B2C93F"));
    const QString delivered = dir.filePath(QStringLiteral("arriving.tmp"));
    const QByteArray journalName = sqliteName(c.journal);
    struct Case {
        const char* what;
        QByteArray journal;
        bool own;
    };
    // The file's own page 1 and its index's root zeroed, within the journal's first window (every
    // byte of it read by the trial): played back, the file's index would no longer agree with its
    // table, which only a trial finds out.
    test::writeFile(c.file, c.whole);
    const quint32 indexRoot = quint32(test::rootPageOf(c.file, QStringLiteral("IX_NAME")));
    const QByteArray emptiesTheIndex =
        test::craftedJournal({{1, c.whole.left(4096)}, {indexRoot, QByteArray(4096, '\0')}}, pages);
    ASSERT_LT(emptiesTheIndex.size() + 1024, kJudgedWindow);
    const Case cases[] = {
        {"a journal that would leave the file's index without its rows, beside the file whole",
         test::namingSuperJournal(emptiesTheIndex, QFile::encodeName(superJournal)), false},
        {"the file's own journal",
         test::namingSuperJournal(test::craftedJournal(everyPage(c.whole, c.whole.left(4096)), pages),
                                  QFile::encodeName(superJournal)),
         true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto& [access, accessName] : kAccesses) {
            SCOPED_TRACE(accessName);
            test::writeFile(c.file, k.own ? c.halfWritten : c.whole);
            test::writeFile(c.journal, k.journal);
            QFile::remove(superJournal);
            // The super-journal's list: the journal, as SQLite writes it.
            test::writeFile(delivered, journalName + '\0');
            bool arrived = false;
            test::SqliteFileLayer disk("pel-super-journal-arriving", [](Operation, const QByteArray&) { return SQLITE_OK; });
            // The first read of the journal through SQLite comes after the trial: SQLite's own probe.
            disk.setReadHook([&](const QByteArray& name, qint64) {
                if (!arrived && name == journalName) {
                    arrived = true;
                    EXPECT_TRUE(renamed(delivered, superJournal));
                }
                return SQLITE_OK;
            });
            EXPECT_NO_THROW(Database::open(c.file, access)->close());
            EXPECT_TRUE(arrived);
            EXPECT_FALSE(QFile::exists(c.journal));
            if (k.own) {
                EXPECT_EQ(test::readFile(c.file), c.whole);
                EXPECT_TRUE(takeSetAsideJournals().empty());
                // No journal needs it once the file's own is played.
                EXPECT_FALSE(QFile::exists(superJournal));
                continue;
            }
            EXPECT_EQ(test::readFile(c.file), c.whole);
            const SetAsideJournal told = toldOnce(SetAsideJournal::Why::NotWhole, k.journal);
            const QString text = setAsideJournalText(told);
            EXPECT_TRUE(text.contains(c.file) && text.contains(told.setAside)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("今の内容のまま、変更していません"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("元のまま"))) << text.toStdString();
            QFile::remove(told.setAside);
        }
    }
}

// A journal changed once SQLite has begun to play it back (pages of it already in the file) stops
// the play-back: the file then ends as the judged journal would have left it (what the trial played
// is written into it), never part played, and the changed journal is set aside and told as such.
// Cut short before its last window, or one record of a later window rewritten with its checksum
// fitted (another page image in its place, which SQLite would take for the journal's own).
TEST_F(JournalPlayBack, AJournalChangedDuringItsPlayBackLeavesTheFileAsTheJudgedOneWould) {
    const quint32 pages = quint32(c.whole.size() / 4096);
    std::vector<test::JournalRecord> records = everyPage(c.whole, c.whole.left(4096));
    const QByteArray own = test::craftedJournal(records, pages);
    ASSERT_GT(own.size(), 2 * kJudgedWindow + 4104) << "the journal's last record is to lie in a third window";
    records.back().data = QByteArray(4096, '\x5a');
    const QByteArray rewritten = test::craftedJournal(records, pages);
    ASSERT_EQ(rewritten.size(), own.size());
    ASSERT_EQ(rewritten.left(2 * kJudgedWindow), own.left(2 * kJudgedWindow));
    const QByteArray journalName = sqliteName(c.journal);
    const QByteArray fileName = sqliteName(c.file);
    struct Case {
        const char* what;
        QByteArray changedTo;
    };
    const Case cases[] = {
        {"cut short before its last window", own.left(2 * kJudgedWindow + 100)},
        {"a record of its last window rewritten, its checksum fitted", rewritten},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto& [access, accessName] : kAccesses) {
            SCOPED_TRACE(accessName);
            test::writeFile(c.file, c.halfWritten);
            test::writeFile(c.journal, own);
            bool armed = false;
            bool changed = false;
            int pagesPlayedBefore = 0;
            setJournalTrialHook([&] { armed = !changed; });
            test::SqliteFileLayer disk("pel-changed-under-play-back", [&](Operation operation, const QByteArray& name) {
                if (armed && operation == Operation::Write && name == fileName)
                    ++pagesPlayedBefore;
                return SQLITE_OK;
            });
            // Changed in place as SQLite comes to the journal's second window.
            disk.setReadHook([&](const QByteArray& name, qint64 offset) {
                if (armed && name == journalName && offset >= kJudgedWindow && offset < 2 * kJudgedWindow) {
                    armed = false;
                    changed = true;
                    test::writeFile(c.journal, k.changedTo);
                }
                return SQLITE_OK;
            });
            EXPECT_NO_THROW(Database::open(c.file, access)->close());
            setJournalTrialHook({});
            EXPECT_TRUE(changed);
            EXPECT_GT(pagesPlayedBefore, 0) << "the play-back had begun";
            EXPECT_EQ(test::readFile(c.file), c.whole);
            EXPECT_FALSE(QFile::exists(c.journal));
            const SetAsideJournal told = toldOnce(SetAsideJournal::Why::ChangedWhilePlayed, k.changedTo);
            const QString text = setAsideJournalText(told);
            EXPECT_TRUE(text.contains(c.file) && text.contains(told.setAside)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("書き込みの前の状態に戻しました"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("元のまま"))) << text.toStdString();
            QFile::remove(told.setAside);
            // Said once: the next opening finds the file whole and nothing to tell.
            EXPECT_NO_THROW(Database::open(c.file)->close());
            EXPECT_TRUE(takeSetAsideJournals().empty());
            EXPECT_EQ(test::readFile(c.file), c.whole);
        }
    }
}

// The same beside a connection already open, which holds no lock between statements: a journal
// that appears beside it is judged as its statement meets it, and one changed once SQLite reads on
// ends the file as the judged journal would have left it, set aside and told. The statement that
// met it runs on the file as it then stands, and is answered, never failed with a disk's error.
TEST_F(JournalPlayBack, AJournalChangedAsAnOpenConnectionPlaysItLetsTheStatementRunOnTheFileAsJudged) {
    const quint32 pages = quint32(c.whole.size() / 4096);
    const QByteArray own = test::craftedJournal(everyPage(c.whole, c.whole.left(4096)), pages);
    ASSERT_GT(own.size(), 2 * kJudgedWindow + 4104) << "the journal is to reach a third window";
    const QByteArray cut = own.left(2 * kJudgedWindow + 100);
    const QByteArray journalName = sqliteName(c.journal);
    const QString count = QStringLiteral("SELECT count(*) FROM T_RUIJI");
    // A file held exclusively has no journal put beside it by another: shared, as cases are opened.
    test::writeFile(c.file, c.whole);
    QFile::remove(c.journal);
    bool armed = false;
    bool changed = false;
    setJournalTrialHook([&] { armed = !changed; });
    test::SqliteFileLayer disk("pel-changed-beside-open", [](Operation, const QByteArray&) { return SQLITE_OK; });
    disk.setReadHook([&](const QByteArray& name, qint64 offset) {
        if (armed && name == journalName && offset >= kJudgedWindow && offset < 2 * kJudgedWindow) {
            armed = false;
            changed = true;
            test::writeFile(c.journal, cut);
        }
        return SQLITE_OK;
    });
    DatabasePtr db = Database::open(c.file);
    const QVariant rows = db->scalar(count);
    // A write a kill cut short, its journal beside the file, as another copy left them.
    test::writeFile(c.file, c.halfWritten);
    test::writeFile(c.journal, own);
    QVariant after;
    EXPECT_NO_THROW(after = db->scalar(count));
    setJournalTrialHook({});
    EXPECT_TRUE(changed);
    EXPECT_EQ(after, rows);
    db->close();
    EXPECT_EQ(test::readFile(c.file), c.whole);
    EXPECT_FALSE(QFile::exists(c.journal));
    const SetAsideJournal told = toldOnce(SetAsideJournal::Why::ChangedWhilePlayed, cut);
    QFile::remove(told.setAside);
}

// SQLite deletes the journal it played by its name (or, holding the file exclusively, empties it
// through its handle): a file renamed over that name while the journal is played back (a memo of
// the user's, another file's journal) is not deleted with it, but set aside beside the file and
// told; the file is played back whole.
TEST_F(JournalPlayBack, AFileRenamedOverTheJournalDuringItsPlayBackIsSetAsideNotDeleted) {
    const QByteArray anotherCopys =
        test::craftedJournal({{1, laterCopysPage1(c.whole)}}, quint32(c.whole.size() / 4096));
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"a memo of the user's", QByteArray("東町の評価メモ\n")},
        {"another file's journal", anotherCopys},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto& [access, accessName] : kAccesses) {
            SCOPED_TRACE(accessName);
            EXPECT_TRUE(openedWithAFileRenamedOverTheJournal(access, k.bytes));
            EXPECT_EQ(test::readFile(c.file), c.whole);
            EXPECT_FALSE(QFile::exists(c.journal));
            const SetAsideJournal told = toldOnce(SetAsideJournal::Why::InPlaceOfThePlayed, k.bytes);
            const QString text = setAsideJournalText(told);
            EXPECT_TRUE(text.contains(c.file) && text.contains(told.setAside)) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("削除せずに"))) << text.toStdString();
            QFile::remove(told.setAside);
        }
    }
}

// A file renamed over the journal during its play-back is moved off the journal's name without
// replacing anything, on every place: where the place has no rename that never replaces (some
// network shares and older file systems answer EINVAL or ENOSYS), it is linked to its new name and
// the journal's name removed; where the place has neither, it stays where it stands, and the user
// is told its name rather than nothing. It is never deleted, and the file is played back whole.
TEST_F(JournalPlayBack, AFileInPlaceOfThePlayedJournalIsMovedWithoutReplacingOrToldByItsName) {
    const QByteArray fileName = sqliteName(c.file);
    const QString journalName = QFile::decodeName(fileName) + journalSuffix();
    const QByteArray memo("東町の評価メモ\n");
    struct Case {
        const char* what;
        int rename;  // what the place answers a rename that never replaces
        int link;    // what it answers a link
        bool moved;
    };
    const Case cases[] = {
        {"a place without a rename that never replaces (EINVAL)", EINVAL, 0, true},
        {"a place without a rename that never replaces (ENOSYS)", ENOSYS, 0, true},
        {"a place with neither that rename nor links", EINVAL, EPERM, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        for (const auto& [access, accessName] : kAccesses) {
            SCOPED_TRACE(accessName);
            setFileStepHook([&](FileStep step, const QString& path) {
                if (step == FileStep::Rename && path == journalName)
                    return k.rename;
                if (step == FileStep::Link && path.startsWith(QFile::decodeName(fileName)))
                    return k.link;
                return 0;
            });
            EXPECT_TRUE(openedWithAFileRenamedOverTheJournal(access, memo));
            setFileStepHook({});
            EXPECT_EQ(test::readFile(c.file), c.whole);
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            ASSERT_FALSE(told.empty());
            EXPECT_EQ(told[0].database, c.file);
            const QString text = setAsideJournalText(told[0]);
            EXPECT_TRUE(text.contains(c.file) && text.contains(told[0].setAside)) << text.toStdString();
            if (k.moved) {
                EXPECT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].why, SetAsideJournal::Why::InPlaceOfThePlayed);
                EXPECT_EQ(test::readFile(told[0].setAside), memo);
                EXPECT_FALSE(QFile::exists(c.journal));
            } else {
                EXPECT_EQ(told[0].why, SetAsideJournal::Why::LeftInPlaceOfThePlayed);
                EXPECT_EQ(told[0].setAside, journalName);
            }
            // The memo stands somewhere, whole: where it was told to be, or where a later opening
            // that took it for a journal set it aside (told too).
            bool kept = test::readFile(c.journal) == memo;
            for (const SetAsideJournal& t : told) {
                kept = kept || test::readFile(t.setAside) == memo;
                if (t.setAside != journalName)
                    QFile::remove(t.setAside);
            }
            EXPECT_TRUE(kept);
            QFile::remove(c.journal);
        }
    }
}

// A journal whose header and page 1 agree on a size no file had gets past the tests of its header;
// played, it would grow the file to that size. The trial's copy holds only what the play-back
// writes (the pages the journal holds), and a file grown further than the journal could fill fails
// the trial as a file too large for the place: the journal is set aside as one that would not leave
// the file whole (or kept beside a file damaged as it stands), the file left as it stands, never
// said as a full disk.
TEST_F(JournalPlayBack, AJournalClaimingAnImpossibleSizeFailsItsTrialCleanly) {
    const quint32 pages = quint32(c.whole.size() / 4096);
    struct Case {
        const char* what;
        quint32 claimed;
    };
    const Case cases[] = {
        {"8 TiB", 0x7ffffff0u},
        {"4 GiB", pages + (quint32(1) << 20)},
        {"a thousand pages more than the journal holds", pages + 1000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // The killed write's own journal, its header and its image of page 1 (the first record, one
        // sector in) made to claim the size, the image the file's page 1 as the write before left
        // it (its change counter one less), in bytes the record's checksum does not sample.
        const auto bigEndian = [](quint32 n) {
            return QByteArray::fromHex(QByteArray::number(n, 16).rightJustified(8, '0'));
        };
        QByteArray journal = c.journalBytes;
        const qsizetype image = 512 + 4;
        ASSERT_EQ(journal.mid(512, 4), bigEndian(1));
        const quint32 counter = qFromBigEndian<quint32>(c.halfWritten.constData() + 24);
        journal.replace(16, 4, bigEndian(k.claimed));
        journal.replace(image + 24, 4, bigEndian(counter - 1));
        journal.replace(image + 28, 4, bigEndian(k.claimed));
        journal.replace(image + 92, 4, bigEndian(counter - 1));
        test::writeFile(c.file, c.halfWritten);
        test::writeFile(c.journal, journal);
        try {
            Database::open(c.file)->close();
        } catch (const VbError& e) {
            EXPECT_NE(e.number(), dberr::DiskFull) << e.description().toStdString();
            EXPECT_NE(e.number(), dberr::DiskIo) << e.description().toStdString();
        }
        EXPECT_EQ(test::readFile(c.file), c.halfWritten);
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        if (told.empty())
            EXPECT_EQ(test::readFile(c.journal), journal);
        for (const SetAsideJournal& t : told) {
            EXPECT_EQ(t.why, SetAsideJournal::Why::NotWhole);
            EXPECT_EQ(test::readFile(t.setAside), journal);
            QFile::remove(t.setAside);
        }
        QFile::remove(c.journal);
    }
}

// Another copy's journal set aside says what the file beside it holds, whoever's the journal: beside
// a file that still holds a cut-off write's rows (its index without them), that the file is damaged
// and what may mend it; beside a file that passes its check, that it is left as it stands. Never
// that the file is as it was.
TEST_F(JournalPlayBack, AJournalSetAsideSaysWhatTheFileBesideItHolds) {
    const QByteArray anotherCopys =
        test::craftedJournal({{1, laterCopysPage1(c.whole)}}, quint32(c.whole.size() / 4096));
    struct Case {
        const char* what;
        QByteArray file;
        bool damaged;
    };
    const Case cases[] = {
        {"beside the file a write cut off", c.halfWritten, true},
        {"beside the file whole", c.whole, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(c.file, k.file);
        test::writeFile(c.journal, anotherCopys);
        EXPECT_NO_THROW(Database::open(c.file)->close());
        EXPECT_EQ(test::readFile(c.file), k.file);
        const SetAsideJournal told = toldOnce(SetAsideJournal::Why::NotTheFiles, anotherCopys);
        EXPECT_EQ(told.fileDamaged, k.damaged);
        const QString text = setAsideJournalText(told);
        EXPECT_TRUE(text.contains(c.file) && text.contains(told.setAside)) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("破損しています")), k.damaged) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("修復と最適化")), k.damaged) << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("今の内容のまま、変更していません")), !k.damaged) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("元のまま"))) << text.toStdString();
        QFile::remove(told.setAside);
    }
}

// An opening whose file is moved (or another put at its name) says so, and says what it wrote to
// the file it held: the journal a kill left played back into it, or nothing at all.
TEST_F(JournalPlayBack, AFileMovedWhileItIsOpenedIsToldWithWhatWasWrittenToIt) {
    const QString moved = c.file + QStringLiteral(".moved");
    const QByteArray journalName = sqliteName(c.journal);
    const QByteArray fileName = sqliteName(c.file);
    struct Case {
        const char* what;
        bool withJournal;  // else the file stands alone, whole
        bool played;
    };
    const Case cases[] = {
        {"moved once its journal was played back", true, true},
        {"moved as it is first read, no journal beside it", false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        QFile::remove(moved);
        test::writeFile(c.file, k.withJournal ? c.halfWritten : c.whole);
        if (k.withJournal)
            test::writeFile(c.journal, c.journalBytes);
        bool done = false;
        const auto move = [&] {
            if (!done) {
                done = true;
                EXPECT_TRUE(renamed(c.file, moved));
            }
        };
        // The played journal is deleted once the play-back is over; a file alone is first read.
        test::SqliteFileLayer disk("pel-moved-while-opened", [&](Operation operation, const QByteArray& name) {
            if (k.withJournal && operation == Operation::Delete && name.startsWith(journalName))
                move();
            return SQLITE_OK;
        });
        disk.setReadHook([&](const QByteArray& name, qint64) {
            if (!k.withJournal && name == fileName)
                move();
            return SQLITE_OK;
        });
        QString said;
        try {
            Database::open(c.file);
            ADD_FAILURE() << "opened";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::FileNotFound);
            said = e.description();
        }
        EXPECT_TRUE(done);
        EXPECT_EQ(said, movedWhileOpenError(c.file, k.played).description());
        EXPECT_TRUE(said.contains(c.file)) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("このファイルには何も書き込んでいません")), !k.played) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("書き込みの記録の内容を書き戻しました")), k.played) << said.toStdString();
        // What was written is the file as it was before the write cut off.
        EXPECT_EQ(test::readFile(moved), c.whole);
        EXPECT_FALSE(QFile::exists(c.journal));
    }
}

}  // namespace

// A journal SQLite stops playing with a disk's error (pages or headers it cannot play) while every
// file of the trial's own was written is the journal's fault, not the disk's: it is set aside as a
// journal that fails its trial, and the file is left as it stands, through an opening and through a
// repair. Only the trial's own files finding no room say the disk is full, and leave the file with
// its journal.
TEST_F(JournalPlayBack, AJournalThatDoesNotPlayIsNeverToldAsAFullDisk) {
    const quint32 pages = quint32(c.whole.size() / 4096);
    const std::vector<test::JournalRecord> records = everyPage(c.whole, c.whole.left(4096));
    const QByteArray own = test::craftedJournal(records, pages);
    std::vector<test::JournalRecord> changed = records;
    changed[2].data.fill('\x5a', 4096);
    QByteArray impossibleSector = own;
    impossibleSector.replace(20, 4, QByteArray::fromHex("7fffffff"));
    QByteArray impossiblePageSize = own;
    impossiblePageSize.replace(24, 4, QByteArray::fromHex("00000300"));
    struct Case {
        const char* what;
        QByteArray journal;
    };
    const Case cases[] = {
        {"a page image changed, its checksum fitted", test::craftedJournal(changed, pages)},
        {"a header giving an impossible page count", test::craftedJournal(records, 0xfffffff0u)},
        {"a header giving an impossible sector size", impossibleSector},
        {"a header giving an impossible page size", impossiblePageSize},
    };
    const QString diskFull = QStringLiteral("空き容量");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::writeFile(c.file, c.halfWritten);
        test::writeFile(c.journal, k.journal);
        try {
            Database::open(c.file)->close();
        } catch (const VbError& e) {
            EXPECT_NE(e.number(), dberr::DiskFull) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(diskFull)) << e.description().toStdString();
        }
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        EXPECT_EQ(test::readFile(c.file), c.halfWritten);
        // Set aside, or kept where it is beside a file damaged as it stands.
        if (told.empty())
            EXPECT_EQ(test::readFile(c.journal), k.journal);
        for (const SetAsideJournal& t : told) {
            EXPECT_EQ(test::readFile(t.setAside), k.journal);
            EXPECT_FALSE(setAsideJournalText(t).contains(diskFull)) << setAsideJournalText(t).toStdString();
            QFile::remove(t.setAside);
        }

        // The repair: the file as it was and the journal unplayed are kept beside it.
        test::writeFile(c.file, c.halfWritten);
        test::writeFile(c.journal, k.journal);
        QString why;
        CompactDB(c.file, &why);
        EXPECT_FALSE(why.contains(diskFull)) << why.toStdString();
        TakeDatabaseNotices();
        takeSetAsideJournals();
        bool journalKept = false;
        bool fileKept = false;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            const QByteArray bytes = test::readFile(dir.filePath(name));
            journalKept = journalKept || bytes == k.journal;
            fileKept = fileKept || bytes == c.halfWritten;
        }
        EXPECT_TRUE(journalKept);
        EXPECT_TRUE(fileKept);
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(name));
    }

    // The trial's own files failing as the journal is played into them: the disk is full where they
    // found no room, a disk error of the private folder otherwise; the file stays with its journal.
    const QByteArray ownJournal = test::craftedJournal(records, pages);
    struct Failure {
        const char* what;
        int rc;
        long number;
        QString said;
    };
    const Failure failures[] = {
        {"no room", SQLITE_FULL, dberr::DiskFull, diskFull},
        {"a disk error", SQLITE_IOERR_WRITE, dberr::DiskIo, privateRunFolder()},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        for (const bool repair : {false, true}) {
            SCOPED_TRACE(repair ? "repaired" : "opened");
            test::writeFile(c.file, c.halfWritten);
            test::writeFile(c.journal, ownJournal);
            {
                test::SqliteFileLayer disk("pel-trial-files-failing", [&](Operation operation, const QByteArray& name) {
                    return operation == Operation::Write && name.contains("pel-journal-trial-") ? f.rc : SQLITE_OK;
                });
                if (repair) {
                    QString why;
                    EXPECT_FALSE(CompactDB(c.file, &why));
                    if (f.number == dberr::DiskFull)
                        EXPECT_TRUE(why.contains(diskFull)) << why.toStdString();
                    else
                        EXPECT_FALSE(why.contains(diskFull)) << why.toStdString();
                } else {
                    try {
                        Database::open(c.file)->close();
                        ADD_FAILURE() << "the file opened";
                    } catch (const VbError& e) {
                        EXPECT_EQ(e.number(), f.number) << e.description().toStdString();
                        EXPECT_TRUE(e.description().contains(f.said)) << e.description().toStdString();
                    }
                }
            }
            EXPECT_EQ(test::readFile(c.file), c.halfWritten);
            EXPECT_EQ(test::readFile(c.journal), ownJournal);
            EXPECT_TRUE(takeSetAsideJournals().empty());
            TakeDatabaseNotices();
        }
    }
}

// A journal changed while SQLite plays it back ends the file as the judged journal would have left
// it, through a journal of the program's own written before the file is: killed at any of its
// steps, the next opening finds the file as it was with a journal it plays, or as judged; a write
// that fails is said, naming the file; what was set aside is told once, by whichever run lives to.
namespace {

// The index (from 1, as kills count them) of the first file operation `picks` takes; 0 when none.
long firstOperation(const std::vector<test::FileOperation>& operations,
                    const std::function<bool(const test::FileOperation&)>& picks) {
    for (size_t i = 0; i < operations.size(); ++i) {
        if (picks(operations[i]))
            return long(i + 1);
    }
    return 0;
}

// The case's journal names as the tests' runs find them.
QStringList toldNames(const std::vector<SetAsideJournal>& told) {
    QStringList names;
    for (const SetAsideJournal& journal : told)
        names << journal.setAside;
    return names;
}

}  // namespace

class JournalEnding : public JournalPlayBack {
protected:
    void SetUp() override {
        JournalPlayBack::SetUp();
        ASSERT_GT(own.size(), 2 * kJudgedWindow + 4104) << "the journal is to reach a third window";
    }
    // The case half written with its own journal beside it.
    void halfWrittenWithItsJournal() {
        test::writeFile(c.file, c.halfWritten);
        test::writeFile(c.journal, own);
    }
    // Stops the run at `pause` as its ending is about to put its journal at the journal's name.
    void stopAsItPlacesItsJournal(const std::function<void()>& pause) {
        const QString journalName = QFile::decodeName(sqliteName(c.journal));
        setFileStepHook([journalName, pause](FileStep step, const QString& path) {
            if (step == FileStep::Rename && path == journalName)
                pause();
            return 0;
        });
    }
    // The same, with nothing else beside the file.
    void laidAnew() {
        for (const QString& name : besideTheFile())
            QFile::remove(dir.filePath(name));
        halfWrittenWithItsJournal();
    }
    // The case laid anew, the opening killed at the first of its file operations `picks` takes (as
    // a run of it that is not killed makes them, the place answering `refusing`): that operation's
    // number, 0 where there is none, -1 where the opening was not killed there.
    long killedAtTheFirst(const std::function<void()>& opening,
                          const std::function<bool(const test::FileOperation&)>& picks,
                          const std::function<int(FileStep, const QString&)>& refusing = {}) {
        laidAnew();
        const long at = firstOperation(test::fileOperationsOf(opening, refusing), picks);
        laidAnew();
        return at > 0 && test::writeKilledAt(at, opening, refusing) != 3 ? -1 : at;
    }
    // What stands beside the case other than the file (a journal, what an ending left).
    QStringList besideTheFile() const {
        QStringList names = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.removeAll(QFileInfo(c.file).fileName());
        return names;
    }
    // The cut journal told once as changed while played, and nothing else beside the file.
    void toldTheCutJournalAlone() {
        const SetAsideJournal told = toldOnce(SetAsideJournal::Why::ChangedWhilePlayed, cut);
        EXPECT_EQ(besideTheFile(), QStringList{QFileInfo(told.setAside).fileName()});
        QFile::remove(told.setAside);
    }
    // Opens the case with the journal changed to `changedTo` as SQLite reads its second window,
    // or, `atOnce`, as soon as it passed its trial. Once the ending has begun (its first step, the
    // journal's name taken), each write to the file fails with `failure` (none when 0); the place
    // refuses with `placing` (an errno; none when 0) to rename or link at the journal's name.
    // Counts in `pagesPlayedBefore` the file's writes before the change.
    void openChanged(const QByteArray& changedTo, bool atOnce, int failure = 0, int* pagesPlayedBefore = nullptr,
                     int placing = 0) {
        const QByteArray journalName = sqliteName(c.journal);
        const QByteArray fileName = sqliteName(c.file);
        bool armed = false;
        bool changed = false;
        bool ending = false;
        const auto change = [&] {
            armed = false;
            changed = true;
            test::writeFile(c.journal, changedTo);
        };
        setJournalTrialHook([&] {
            armed = !changed;
            if (armed && atOnce)
                change();
        });
        if (failure != 0 || placing != 0) {
            setFileStepHook([&](FileStep step, const QString& path) {
                const bool atTheJournal = step == FileStep::Rename && path == QFile::decodeName(journalName);
                ending = ending || atTheJournal;
                return atTheJournal || step == FileStep::Link ? placing : 0;
            });
        }
        test::SqliteFileLayer disk("pel-ending-disk", [&](Operation operation, const QByteArray& name) {
            if (operation != Operation::Write || name != fileName)
                return SQLITE_OK;
            if (pagesPlayedBefore && !changed)
                ++*pagesPlayedBefore;
            return ending ? failure : SQLITE_OK;
        });
        disk.setReadHook([&](const QByteArray& name, qint64 offset) {
            if (armed && name == journalName && offset >= kJudgedWindow && offset < 2 * kJudgedWindow)
                change();
            return SQLITE_OK;
        });
        const auto unhooked = qScopeGuard([&] {
            setJournalTrialHook({});
            if (failure != 0 || placing != 0)
                setFileStepHook({});
        });
        Database::open(c.file)->close();
    }

    const QByteArray own =
        test::craftedJournal(everyPage(c.whole, c.whole.left(4096)), quint32(c.whole.size() / 4096));
    const QByteArray cut = own.left(2 * kJudgedWindow + 100);
};

// Changed before a page of it is played (as soon as its trial passed) or once pages of it are in the
// file, the journal judged ends the file as it would have: at once, by the opening itself, the
// changed one set aside and told, nothing else left beside the file.
TEST_F(JournalEnding, AJournalChangedBeforeOrDuringItsPlayBackEndsTheFileAsJudgedAtOnce) {
    for (const bool atOnce : {true, false}) {
        SCOPED_TRACE(atOnce ? "changed before a page was played" : "changed during the play-back");
        halfWrittenWithItsJournal();
        int pagesPlayedBefore = 0;
        EXPECT_NO_THROW(openChanged(cut, atOnce, 0, &pagesPlayedBefore));
        EXPECT_EQ(pagesPlayedBefore > 0, !atOnce);
        EXPECT_EQ(test::readFile(c.file), c.whole);
        toldTheCutJournalAlone();
    }
}

// What the user is told of a journal set aside, word for word, with the database and the name it
// was set aside under in their places.
namespace told {
const QString kChanged = QStringLiteral(
    "データベース '%1' の横に残っていた書き込み途中の記録で元に戻している間に、その記録が書き換えられました。");
const QString kKept = QStringLiteral("書き換えられた記録は使わずに、'%2' という名前で残しました。");
const QString kEndedAsJudged =
    kChanged + QStringLiteral("データベースは、確かめておいた記録のとおりに書き込みの前の状態に戻しました。") + kKept;
const QString kNotYetEnded =
    kChanged + kKept +
    QStringLiteral("データベースは、まだ書き込みの前の状態に戻っていません。確かめておいた記録のとおりに戻すための"
                   "記録をデータベースの横に残してあり、次にデータベースを開くときに戻します。");
const QString kNotEnded = kChanged + kKept +
                          QStringLiteral("元に戻すために用意してあった記録は、このファイルのものと確かめられなかったため"
                                         "使わず、データベースは書き込みの前の状態に戻していません。");
// Beside the file half written, which fails its check as it stands.
const QString kEndingNotUsed =
    QStringLiteral("データベース '%1' の横に、書き込み途中の記録で元に戻す作業を終えるためにこのプログラムが用意した"
                   "記録が残っていました。このファイルを元に戻す記録と確かめられないため使わずに、'%2' という名前で"
                   "残しました。データベースは破損しています。「修復と最適化」で、残っているデータを修復できる場合が"
                   "あります。");
const QString kNotWhole = QStringLiteral("データベース '%1' の横に、書き込み途中の記録が残っていました。この記録で元に"
                                         "戻してもファイルが正しい状態にならないため使わずに、'%2' という名前で残しました。"
                                         "データベースは書き込みが途中で終わったままで、破損しています。「修復と最適化」"
                                         "で修復できる場合があります。");
}  // namespace told

// The ending's writes into the file failing (a disk error, no room), or the place refusing to put
// its journal at the journal's name (neither an exchange of names nor a link): the opening fails,
// naming the file and the cause, and says nothing done that is not. A changed journal already set
// aside is told at once with the file not yet taken back, the journal that ends it standing at the
// journal's name; where nothing was set aside nothing is told. The next opening plays the journal
// that ends the file, leaving it as judged, and tells only what was not told yet.
TEST_F(JournalEnding, AnEndingWhoseWritesFailIsSaidAndFinishedByTheNextOpening) {
    struct Failure {
        const char* what;
        int rc;
        int placing;
        long number;
        bool setAside;  // the changed journal was set aside before the failure
    };
    const Failure failures[] = {
        {"a disk error", SQLITE_IOERR_WRITE, 0, dberr::DiskIo, true},
        {"no room", SQLITE_FULL, 0, dberr::DiskFull, true},
        {"no rename nor link at the journal's name", SQLITE_OK, EPERM, dberr::DiskIo, false},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.what);
        halfWrittenWithItsJournal();
        try {
            openChanged(cut, false, f.rc, nullptr, f.placing);
            ADD_FAILURE() << "the file opened";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), f.number) << e.description().toStdString();
            EXPECT_EQ(e.description().toStdString(), dbErrorText(f.number, c.file).toStdString());
        }
        // What the program tells beside the error, as it tells it after every opening.
        const std::vector<SetAsideJournal> toldAtTheFailure = takeSetAsideJournals();
        QString setAside;
        if (f.setAside) {
            ASSERT_EQ(toldAtTheFailure.size(), 1u);
            const SetAsideJournal& t = toldAtTheFailure[0];
            setAside = t.setAside;
            EXPECT_EQ(t.why, SetAsideJournal::Why::ChangedWhilePlayed);
            EXPECT_EQ(t.ended, SetAsideJournal::FileEnded::NotYet);
            EXPECT_EQ(test::readFile(setAside), cut);
            EXPECT_EQ(setAsideJournalText(t).toStdString(), told::kNotYetEnded.arg(c.file, setAside).toStdString());
            EXPECT_TRUE(isEndingJournal(JournalFile(c.journal))) << "the journal that ends the file is in place";
        } else {
            EXPECT_TRUE(toldAtTheFailure.empty());
            EXPECT_EQ(test::readFile(c.journal), cut);
            EXPECT_EQ(besideTheFile().filter(QStringLiteral(".ending")).size(), 1);
        }
        EXPECT_NO_THROW(Database::open(c.file)->close());
        EXPECT_EQ(test::readFile(c.file), c.whole);
        const std::vector<SetAsideJournal> toldNext = takeSetAsideJournals();
        if (f.setAside) {
            EXPECT_TRUE(toldNext.empty());
        } else {
            ASSERT_EQ(toldNext.size(), 1u);
            setAside = toldNext[0].setAside;
            EXPECT_EQ(toldNext[0].why, SetAsideJournal::Why::ChangedWhilePlayed);
            EXPECT_EQ(test::readFile(setAside), cut);
            EXPECT_EQ(setAsideJournalText(toldNext[0]).toStdString(),
                      told::kEndedAsJudged.arg(c.file, setAside).toStdString());
        }
        EXPECT_EQ(besideTheFile(), QStringList{QFileInfo(setAside).fileName()});
        QFile::remove(setAside);
    }
}

// A journal an ending left that does not end this file: another copy's (the file beside it replaced
// by a copy saved later), or one cut short. Beside a changed journal, or standing at the journal's
// name with the changed one set aside and waiting, it is judged as any journal is, never played:
// set aside and told as what it is, the changed journal told as what it is (or as not taken back,
// where it waited), and the file left byte for byte as it stands.
TEST_F(JournalEnding, AnEndingJournalThatIsNotTheFilesIsSetAsideAndToldAsWhatItIs) {
    QByteArray laterCopy = c.halfWritten;
    laterCopy.replace(0, 4096, laterCopysPage1(c.halfWritten));
    struct Case {
        const char* what;
        bool atTheJournalsName;  // the ending put its journal in place before its write failed
        bool cutShort;           // else the file is replaced by another copy
    };
    const Case cases[] = {
        {"another copy's, beside the changed journal", false, false},
        {"one cut short, beside the changed journal", false, true},
        {"another copy's, at the journal's name", true, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        halfWrittenWithItsJournal();
        // Left by an ending that failed before a page was played: the file as it was.
        EXPECT_THROW(openChanged(cut, true, k.atTheJournalsName ? SQLITE_IOERR_WRITE : SQLITE_OK, nullptr,
                                 k.atTheJournalsName ? 0 : EPERM),
                     VbError);
        ASSERT_EQ(test::readFile(c.file), c.halfWritten);
        const QString ending =
            k.atTheJournalsName ? c.journal : dir.filePath(besideTheFile().filter(QStringLiteral(".ending")).value(0));
        ASSERT_TRUE(isEndingJournal(JournalFile(ending)));
        QByteArray endingBytes = test::readFile(ending);
        if (k.cutShort) {
            endingBytes = endingBytes.left(endingBytes.size() / 2);
            test::writeFile(ending, endingBytes);
        }
        const QByteArray file = k.cutShort ? c.halfWritten : laterCopy;
        test::writeFile(c.file, file);

        EXPECT_NO_THROW(Database::open(c.file)->close());
        EXPECT_EQ(test::readFile(c.file), file);
        EXPECT_FALSE(QFile::exists(c.journal));
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 2u);
        // The one set aside first is told first.
        const SetAsideJournal& endingTold = k.atTheJournalsName ? told[1] : told[0];
        const SetAsideJournal& changedTold = k.atTheJournalsName ? told[0] : told[1];
        EXPECT_EQ(endingTold.why, SetAsideJournal::Why::EndingNotUsed);
        EXPECT_EQ(test::readFile(endingTold.setAside), endingBytes);
        EXPECT_EQ(setAsideJournalText(endingTold).toStdString(),
                  told::kEndingNotUsed.arg(c.file, endingTold.setAside).toStdString());
        EXPECT_EQ(test::readFile(changedTold.setAside), cut);
        if (k.atTheJournalsName) {
            EXPECT_EQ(changedTold.why, SetAsideJournal::Why::ChangedWhilePlayed);
            EXPECT_EQ(setAsideJournalText(changedTold).toStdString(),
                      told::kNotEnded.arg(c.file, changedTold.setAside).toStdString());
        } else {
            EXPECT_EQ(changedTold.why, SetAsideJournal::Why::NotWhole);
            EXPECT_EQ(setAsideJournalText(changedTold).toStdString(),
                      told::kNotWhole.arg(c.file, changedTold.setAside).toStdString());
        }
        QStringList left = besideTheFile();
        left.removeAll(QFileInfo(endingTold.setAside).fileName());
        left.removeAll(QFileInfo(changedTold.setAside).fileName());
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        QFile::remove(endingTold.setAside);
        QFile::remove(changedTold.setAside);
    }
}

// Killed at each file operation from the moment the journal is changed (and at some before): the
// next run's opening leaves the file as judged, tells the changed journal once when one was set
// aside (the run that set it aside never told it), and leaves nothing of the dead run beside the
// case nor a trial folder of it in the private folder. So on a place that cannot exchange two
// names (some network and older file systems answer EINVAL), where the ending links a second name
// to the changed journal and renames its own over it.
TEST_F(JournalEnding, AJournalChangedDuringItsPlayBackKilledAtEveryStepOfTheEndingLeavesTheFileAsJudged) {
    // A temporary folder of the test's own: its private folder is put aside at each kill, which no
    // other run may be using meanwhile.
    const QTemporaryDir place;
    const test::TempDirScope temporary(place.filePath(QStringLiteral("tmp")));
    const QString privateFolder = privateRunFolder();
    ASSERT_FALSE(privateFolder.isEmpty());
    const QString journalName = QFile::decodeName(sqliteName(c.journal));
    struct Place {
        const char* what;
        std::function<int(FileStep, const QString&)> refusing;
    };
    const Place places[] = {
        {"names exchanged", {}},
        {"no exchange of names", [&](FileStep step, const QString& path) {
             return step == FileStep::Rename && path == journalName ? EINVAL : 0;
         }},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        halfWrittenWithItsJournal();
        int checked = 0;
        int toldChanged = 0;
        const auto check = [&] {
            // What the run told before it died stands under the name it told.
            const QStringList toldByTheRun = besideTheFile().filter(QStringLiteral(".set-aside"));
            EXPECT_NO_THROW(Database::open(c.file)->close());
            EXPECT_EQ(test::readFile(c.file), c.whole);
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            EXPECT_LE(told.size(), 1u);
            QStringList left = besideTheFile();
            for (const QString& name : toldByTheRun)
                left.removeAll(name);
            for (const SetAsideJournal& journal : told) {
                EXPECT_EQ(journal.why, SetAsideJournal::Why::ChangedWhilePlayed);
                EXPECT_EQ(test::readFile(journal.setAside), cut);
                left.removeAll(QFileInfo(journal.setAside).fileName());
                ++toldChanged;
            }
            EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
            EXPECT_TRUE(QDir(privateFolder).entryList({QStringLiteral("pel-journal-trial-*")}, QDir::Dirs).isEmpty());
        };
        const int exit = test::writeStoppedBeforeEachFileOperation(
            [&] {
                openChanged(cut, false);
                // Told, as the program tells what its openings set aside.
                takeSetAsideJournals();
            },
            [&](long n) {
                if (test::readFile(c.journal) == own && n % 40 != 0)
                    return;
                SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
                ++checked;
                ASSERT_TRUE(test::checkedInPlaceOfFolders({dir.path(), privateFolder}, check));
            },
            place.refusing);
        EXPECT_EQ(exit, 0);
        EXPECT_GT(checked, 5);
        EXPECT_GT(toldChanged, 0) << "no kill came after the changed journal was set aside";
        // The run that lived told it itself: nothing is told again.
        EXPECT_NO_THROW(Database::open(c.file)->close());
        EXPECT_TRUE(takeSetAsideJournals().empty());
        EXPECT_EQ(test::readFile(c.file), c.whole);
        const QStringList left = besideTheFile();
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(test::readFile(dir.filePath(left[0])), cut);
        QFile::remove(dir.filePath(left[0]));
    }
}



// An ending at work is alive to every run that reaches its case, by the locks it holds on its
// journal and on the changed one it set aside: a run in a process namespace of its own, one with a
// temporary folder of its own, under another boot id, or without /proc. Stopped as it puts its
// journal at the journal's name, or with the changed journal set aside but not yet told, it is
// seen by a second run's opening of the case: nothing beside the case is touched, nothing told;
// the ending then tells the name it kept, which stands.
TEST_F(JournalEnding, AnEndingAtWorkIsAliveToEveryRunThatReachesItsCase) {
    const QTemporaryDir place;
    struct Stop {
        const char* what;
        bool placing;
    };
    const Stop stops[] = {{"stopped as it puts its journal in place", true},
                          {"its changed journal set aside, not yet told", false}};
    struct Run {
        const char* what;
        test::Apart apart;
        bool ownTemporaryFolder;
    };
    const Run runs[] = {
        {"a temporary folder of its own", test::Apart::Unsandboxed, true},
        {"a process namespace and /proc of its own", test::Apart::OwnProcessNamespace, true},
        {"another boot id and boot-time clock", test::Apart::AnotherBoot, true},
        {"no /proc", test::Apart::WithoutProc, true},
        {"a time namespace of its own", test::Apart::OwnTimeNamespace, true},
    };
    QStringList unavailable;
    for (const Stop& stop : stops) {
        for (const Run& run : runs) {
            SCOPED_TRACE(std::string(stop.what) + ", seen by a run with " + run.what);
            halfWrittenWithItsJournal();
            test::PausedRun ending([&](const std::function<void()>& pause) {
                if (stop.placing)
                    stopAsItPlacesItsJournal(pause);
                try {
                    openChanged(cut, false);
                } catch (const VbError& e) {
                    return e.description();
                }
                pause();
                const std::vector<SetAsideJournal> told = takeSetAsideJournals();
                QString said = QStringLiteral("told");
                for (const SetAsideJournal& journal : told)
                    said += QLatin1Char('|') + (test::readFile(journal.setAside) == cut ? journal.setAside : QString());
                return said;
            });
            ASSERT_TRUE(ending.stopped()) << "the ending never stopped";
            const QStringList before = besideTheFile();
            const QString temporary = run.ownTemporaryFolder ? place.filePath(QStringLiteral("elsewhere")) : QDir::tempPath();
            const std::optional<QString> seen = test::saidByARunApart(run.apart, temporary, [&] {
                // The ending holds the file until this run has answered: it is said in use at once.
                const SharedOpeningWait inUseAtOnce(0);
                try {
                    Database::open(c.file)->close();
                } catch (const VbError&) {
                    // Held by the ending: in use.
                }
                return QStringLiteral("told:") + toldNames(takeSetAsideJournals()).join(QLatin1Char('|'));
            });
            ASSERT_TRUE(seen) << "the second run did not end";
            if (seen->startsWith(QStringLiteral("no sandbox"))) {
                unavailable << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(run.what), *seen);
                ending.ended();
                continue;
            }
            EXPECT_EQ(*seen, QStringLiteral("told:")) << "nothing is told of an ending at work";
            EXPECT_EQ(besideTheFile(), before);

            const QStringList said = ending.ended().split(QLatin1Char('|'));
            ASSERT_EQ(said.size(), 2) << said.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(said[0], QStringLiteral("told"));
            EXPECT_FALSE(said[1].isEmpty()) << "the name told holds the changed journal";
            EXPECT_EQ(test::readFile(c.file), c.whole);
            EXPECT_EQ(besideTheFile(), QStringList{QFileInfo(said[1]).fileName()});
            QFile::remove(said[1]);
        }
    }
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// Killed before its ending's journal holds a byte (made without a name, or, where the place cannot
// make one, under a hidden name), the opening leaves nothing bearing an ending's name: the next
// opening plays the file's own journal, tells nothing and leaves nothing beside the file.
TEST_F(JournalEnding, AnOpeningKilledBeforeItsEndingsFirstByteLeavesNothingToTell) {
    const QString folder = QFileInfo(c.journal).absolutePath();
    struct Place {
        const char* what;
        std::function<int(FileStep, const QString&)> refusing;
    };
    const Place places[] = {
        {"made without a name", {}},
        {"no file without a name",
         [&](FileStep step, const QString& path) { return step == FileStep::Create && path == folder ? EOPNOTSUPP : 0; }},
    };
    const auto opening = [&] { openChanged(cut, false); };
    const auto laid = [&] {
        for (const QString& name : besideTheFile())
            QFile::remove(dir.filePath(name));
        halfWrittenWithItsJournal();
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.what);
        laid();
        const long firstByte = firstOperation(test::fileOperationsOf(opening, place.refusing),
                                              [](const test::FileOperation& o) { return o.step == FileStep::Write; });
        ASSERT_GT(firstByte, 0) << "the ending wrote nothing";
        laid();
        ASSERT_EQ(test::writeKilledAt(firstByte, opening, place.refusing), 3);
        EXPECT_NO_THROW(Database::open(c.file)->close());
        EXPECT_TRUE(toldNames(takeSetAsideJournals()).isEmpty());
        EXPECT_EQ(test::readFile(c.file), c.whole);
        EXPECT_EQ(besideTheFile(), QStringList());
    }
}

// On a place that keeps no locks (F_OFD_SETLK refused; SQLite's own locks work), what an ending
// left is judged by the run its prepared journal names (for the changed journal it set aside, the
// prepared journal's second name): taken for a dead run's only where this boot, process namespace
// and time namespace show that run ended, kept otherwise. Killed at its exchange of names (the
// changed journal at the journal's name, the prepared one beside it, the file part played), or
// before it told the changed journal it set aside, the ending is seen by runs set apart (each with
// a temporary folder of its own): nothing beside the case is removed, moved, played or set aside
// around what it left, the opening of a changed journal beside it refused as undecided; a changed
// journal kept is told where it stands, once by each run. A run of the killed run's own boot and
// namespaces then finishes it: the file as judged, the changed journal told once, nothing left.
TEST_F(JournalEnding, OnAPlaceWithoutLocksWhatAnEndingLeftIsKeptUnlessItsRunIsShownEnded) {
    const QTemporaryDir place;
    const QString journalName = QFile::decodeName(sqliteName(c.journal));
    const QString ending = c.journal + QStringLiteral(".ending");
    const auto lockless = [&] {
        if (!test::seeAPlaceWithoutLocks(EINVAL))
            _exit(7);
        openChanged(cut, false);
        takeSetAsideJournals();
    };
    halfWrittenWithItsJournal();
    const std::vector<test::FileOperation> operations = test::fileOperationsOf(lockless);
    const long placing = firstOperation(operations, [&](const test::FileOperation& o) {
        return o.step == FileStep::Rename && o.path == journalName;
    });
    const long telling = firstOperation(operations, [&](const test::FileOperation& o) {
        return o.step == FileStep::Rename && o.path == ending;
    });
    ASSERT_GT(placing, 0);
    ASSERT_GT(telling, placing);
    // What a run without locks says, opening the case twice: what it was told each time (or the
    // number of the error that kept it from opening).
    const auto seenWithoutLocks = [&] {
        if (!test::seeAPlaceWithoutLocks(EINVAL))
            return QStringLiteral("no filter");
        QStringList said;
        for (int opening = 0; opening < 2; ++opening) {
            try {
                Database::open(c.file)->close();
                said << QStringLiteral("told:") + toldNames(takeSetAsideJournals()).join(QLatin1Char('|'));
            } catch (const VbError& e) {
                said << QString::number(e.number()) + QLatin1Char(':') +
                            toldNames(takeSetAsideJournals()).join(QLatin1Char('|'));
            }
        }
        return said.join(QLatin1Char('\n'));
    };
    // Every file beside the case with its bytes, and the case's.
    const auto standing = [&] {
        QStringList files;
        const QStringList names = besideTheFile() << QFileInfo(c.file).fileName();
        for (const QString& name : names)
            files << name + QLatin1Char('=') + QString::fromLatin1(test::readFile(dir.filePath(name)).toHex().left(64)) +
                         QString::number(test::readFile(dir.filePath(name)).size());
        return files;
    };
    // The case as a run without locks killed at its n-th file operation left it.
    const auto killedAt = [&](long n) {
        for (const QString& name : besideTheFile())
            QFile::remove(dir.filePath(name));
        halfWrittenWithItsJournal();
        return test::writeKilledAt(n, lockless) == 3;
    };
    struct Kill {
        const char* what;
        long at;
        QString seenApart;  // what each run set apart says
    };
    const Kill kills[] = {
        {"killed at its exchange of names", placing,
         QStringLiteral("%1:\n%1:").arg(dberr::OpenedExclusively)},
        {"killed before it told the changed journal it set aside", telling,
         QStringLiteral("told:%1\ntold:").arg(ending)},
    };
    QStringList unavailable;
    for (const Kill& kill : kills) {
        SCOPED_TRACE(kill.what);
        ASSERT_TRUE(killedAt(kill.at));
        ASSERT_TRUE(QFile::exists(ending));
        const QStringList left = standing();
        for (const test::RunSetApart& run : test::runsSetApart()) {
            SCOPED_TRACE(std::string("seen by a run with ") + run.what);
            const std::optional<QString> seen =
                test::saidByARunApart(run.apart, place.filePath(QStringLiteral("elsewhere")), seenWithoutLocks);
            ASSERT_TRUE(seen);
            if (seen->startsWith(QStringLiteral("no sandbox"))) {
                unavailable << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(run.what), *seen);
                continue;
            }
            EXPECT_EQ(*seen, kill.seenApart);
            EXPECT_EQ(standing(), left);
        }
        // A run of the killed run's own boot and namespaces finishes it.
        const std::optional<QString> seen = test::saidInChild(seenWithoutLocks);
        ASSERT_TRUE(seen);
        ASSERT_TRUE(seen->startsWith(QStringLiteral("told:"))) << seen->toStdString();
        const QStringList told = seen->section(QLatin1Char('\n'), 0, 0).mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        ASSERT_EQ(told.size(), 1) << seen->toStdString();
        EXPECT_TRUE(seen->endsWith(QStringLiteral("\ntold:"))) << "told twice: " << seen->toStdString();
        EXPECT_EQ(test::readFile(c.file), c.whole);
        EXPECT_EQ(test::readFile(told[0]), cut);
        EXPECT_EQ(besideTheFile(), QStringList{QFileInfo(told[0]).fileName()});
    }
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// Where the place makes no file without a name, an ending's journal is made under a hidden name of
// its own, which bears its run's mark. Openings killed between that making and its first byte, ten
// in a row (more than an ending has names), never keep the next from making its own: what a killed
// maker left is removed once its run is seen ended (by the lock it no longer holds, or, on a place
// without locks, by its mark in this boot and these namespaces), and kept, never in the way, by a
// run set apart that cannot see it so.
TEST_F(JournalEnding, OpeningsKilledBeforeTheirEndingsFirstByteNeverKeepAnEndingFromBeingMade) {
    const QTemporaryDir place;
    const QString folder = QFileInfo(c.journal).absolutePath();
    const auto noUnnamedFiles = [&](FileStep step, const QString& path) {
        return step == FileStep::Create && path == folder ? EOPNOTSUPP : 0;
    };
    const auto hiddenEndings = [&] { return besideTheFile().filter(QRegularExpression(QStringLiteral("^\\..*\\.ending\\."))); };
    const auto laid = [&] {
        for (const QString& name : besideTheFile())
            QFile::remove(dir.filePath(name));
        halfWrittenWithItsJournal();
    };
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "a place with locks" : "a place without locks");
        // Killed, its file steps are told to the killing hook, which stands for the place.
        const auto killedOpening = [&] {
            if (!locks && !test::seeAPlaceWithoutLocks(ENOLCK))
                _exit(9);
            openChanged(cut, false);
        };
        const auto opening = [&] {
            setFileStepHook(noUnnamedFiles);
            killedOpening();
            setFileStepHook({});
            return QStringLiteral("told:") + toldNames(takeSetAsideJournals()).join(QLatin1Char('|'));
        };
        laid();
        const long firstByte = firstOperation(test::fileOperationsOf(killedOpening, noUnnamedFiles),
                                              [](const test::FileOperation& o) { return o.step == FileStep::Write; });
        ASSERT_GT(firstByte, 0) << "the ending wrote nothing";
        laid();
        for (int kill = 0; kill < 10; ++kill) {
            ASSERT_EQ(test::writeKilledAt(firstByte, killedOpening, noUnnamedFiles), 3);
            EXPECT_EQ(test::readFile(c.file), c.halfWritten);
            EXPECT_EQ(test::readFile(c.journal), own);
            EXPECT_EQ(hiddenEndings().size(), 1) << hiddenEndings().join(QLatin1Char(' ')).toStdString();
        }
        const QString killedLeft = hiddenEndings().value(0);
        ASSERT_TRUE(test::readFile(dir.filePath(killedLeft)).isEmpty());

        // A run set apart makes its own and ends the file as judged.
        const std::optional<QString> apart =
            test::saidByARunApart(test::Apart::OwnProcessNamespace, place.filePath(QStringLiteral("elsewhere")), opening);
        ASSERT_TRUE(apart);
        if (apart->startsWith(QStringLiteral("no sandbox")))
            GTEST_SKIP() << apart->toStdString();
        const QStringList told = apart->mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        ASSERT_EQ(told.size(), 1) << apart->toStdString();
        EXPECT_EQ(test::readFile(c.file), c.whole);
        EXPECT_EQ(test::readFile(told[0]), cut);
        // What the killed maker left goes where its lock tells; without locks that run keeps it.
        EXPECT_EQ(hiddenEndings(), locks ? QStringList() : QStringList{killedLeft});

        // A run of the killed makers' own boot and namespaces removes it as it makes its own.
        laid();
        if (!locks)
            test::writeFile(dir.filePath(killedLeft), "");
        const std::optional<QString> here = test::saidInChild(opening);
        ASSERT_TRUE(here && here->startsWith(QStringLiteral("told:"))) << here.value_or(QString()).toStdString();
        EXPECT_EQ(test::readFile(c.file), c.whole);
        EXPECT_EQ(hiddenEndings(), QStringList());
    }
}

// Where no ending can be made at all (no room beside the case: its file cannot be made, or not
// written), a journal whose play-back could be cut short by a change is not played: the opening
// says the disk is full, naming the file, and the file and its journal stay as they were, nothing
// told. A case that needs no such guard (no journal beside it) opens on that full place all the same.
TEST_F(JournalEnding, WhereNoEndingCanBeMadeTheJournalIsNotPlayedAndTheDiskIsSaidFull) {
    const QString folder = QFileInfo(c.journal).absolutePath();
    struct Full {
        const char* what;
        std::function<int(FileStep, const QString&)> refusing;
    };
    const Full fulls[] = {
        {"no file can be made", [](FileStep step, const QString&) { return step == FileStep::Create ? ENOSPC : 0; }},
        {"none can be written", [](FileStep step, const QString&) { return step == FileStep::Write ? ENOSPC : 0; }},
        {"none can be made without a name, nor written under one",
         [&](FileStep step, const QString& path) {
             return step == FileStep::Create && path == folder ? EOPNOTSUPP : step == FileStep::Write ? ENOSPC : 0;
         }},
    };
    const auto unhooked = qScopeGuard([] { setFileStepHook({}); });
    for (const Full& full : fulls) {
        SCOPED_TRACE(full.what);
        halfWrittenWithItsJournal();
        setFileStepHook(full.refusing);
        long said = 0;
        QString text;
        try {
            openChanged(cut, false);
        } catch (const VbError& e) {
            said = e.number();
            text = e.description();
        }
        EXPECT_EQ(said, dberr::DiskFull);
        EXPECT_TRUE(text.contains(c.file)) << text.toStdString();
        EXPECT_EQ(test::readFile(c.file), c.halfWritten);
        EXPECT_EQ(test::readFile(c.journal), own);
        EXPECT_EQ(besideTheFile(), QStringList{QFileInfo(c.journal).fileName()});
        EXPECT_TRUE(takeSetAsideJournals().empty());

        QFile::remove(c.journal);
        test::writeFile(c.file, c.whole);
        EXPECT_NO_THROW(Database::open(c.file)->close());
        setFileStepHook({});
    }
}

// A changed journal an ending set aside and a killed run did not tell stands at whichever name
// the ending had (two endings at once give the second "<journal>.ending-2"): found there though no
// journal stands beside it and the first name holds only the gate the run that had it left, it is
// told once and moved to a set-aside name, the file as judged, and the gate goes. So where the place keeps no locks, by a run of the killed run's boot
// and namespaces; a run set apart keeps it where it stands and tells it there, once.
TEST_F(JournalEnding, AChangedJournalLeftAtASecondEndingsNameIsToldOnce) {
    const QTemporaryDir place;
    const QString ending = c.journal + QStringLiteral(".ending");
    const QString second = ending + QStringLiteral("-2");
    for (const bool locks : {true, false}) {
        SCOPED_TRACE(locks ? "a place with locks" : "a place without locks");
        const auto withoutLocks = [&] {
            if (!locks && !test::seeAPlaceWithoutLocks(EINVAL))
                _exit(7);
        };
        const auto killedOpening = [&] {
            withoutLocks();
            openChanged(cut, false);
            takeSetAsideJournals();
        };
        const auto seen = [&] {
            withoutLocks();
            QStringList said;
            for (int opening = 0; opening < 2; ++opening) {
                Database::open(c.file)->close();
                said << QStringLiteral("told:") + toldNames(takeSetAsideJournals()).join(QLatin1Char('|'));
            }
            return said.join(QLatin1Char('\n'));
        };
        ASSERT_GT(killedAtTheFirst(killedOpening,
                                   [&](const test::FileOperation& o) {
                                       return o.step == FileStep::Rename && o.path == ending;
                                   }),
                  0);
        ASSERT_FALSE(QFile::exists(c.journal));
        // Renumbered as the second of two endings left it.
        for (const QString& name : besideTheFile()) {
            if (name.startsWith(QFileInfo(ending).fileName()))
                ASSERT_TRUE(renamed(dir.filePath(name), second + dir.filePath(name).mid(ending.size())));
        }
        ASSERT_EQ(test::readFile(second), cut);
        ASSERT_EQ(test::readFile(c.file), c.whole);
        // The first name as the run that had it leaves it once done while the second stands: an
        // empty gate an ordinary opening looks past.
        test::writeFile(ending, "");

        if (!locks) {
            const QStringList before = besideTheFile();
            const std::optional<QString> apart =
                test::saidByARunApart(test::Apart::OwnProcessNamespace, place.filePath(QStringLiteral("elsewhere")), seen);
            ASSERT_TRUE(apart);
            if (!apart->startsWith(QStringLiteral("no sandbox"))) {
                EXPECT_EQ(*apart, QStringLiteral("told:%1\ntold:").arg(second));
                EXPECT_EQ(besideTheFile(), before);
            }
        }
        const std::optional<QString> here = test::saidInChild(seen);
        ASSERT_TRUE(here && here->startsWith(QStringLiteral("told:"))) << here.value_or(QString()).toStdString();
        const QStringList told = here->section(QLatin1Char('\n'), 0, 0).mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        ASSERT_EQ(told.size(), 1) << here->toStdString();
        EXPECT_TRUE(here->endsWith(QStringLiteral("\ntold:"))) << "told twice: " << here->toStdString();
        EXPECT_EQ(test::readFile(told[0]), cut);
        EXPECT_EQ(test::readFile(c.file), c.whole);
        EXPECT_EQ(besideTheFile(), QStringList{QFileInfo(told[0]).fileName()});
    }
}

// What a dead run's ending left, held by another program's lock (a backup tool reading it), counts
// as a live run's: the changed journal at the journal's name is not set aside around it, nothing
// beside the case is touched or told, and the opening says the file is in use. Once the tool lets
// go, the next opening ends the file as judged with it, the changed journal told once.
TEST_F(JournalEnding, AnEndingHeldByAnotherProgramIsLeftAndTheFileSaidInUse) {
    const QString journalName = QFile::decodeName(sqliteName(c.journal));
    const QString ending = c.journal + QStringLiteral(".ending");
    const auto killedOpening = [&] {
        openChanged(cut, false);
        takeSetAsideJournals();
    };
    ASSERT_GT(killedAtTheFirst(killedOpening,
                               [&](const test::FileOperation& o) {
                                   return o.step == FileStep::Rename && o.path == journalName;
                               }),
              0);
    ASSERT_EQ(test::readFile(c.journal), cut);
    ASSERT_TRUE(isEndingJournal(JournalFile(ending)));
    const QByteArray partPlayed = test::readFile(c.file);

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t tool = ::fork();
    if (tool == 0) {
        ::close(ready[0]);
        const int fd = ::open(QFile::encodeName(ending).constData(), O_RDONLY | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        if (fd < 0 || ::fcntl(fd, F_SETLK, &lock) != 0)
            _exit(1);
        test::writeAll(ready[1], "h");
        ::pause();
        _exit(0);
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1) << "the ending could not be held";
    ::close(ready[0]);
    const QStringList before = besideTheFile();
    const QByteArray endingBytes = test::readFile(ending);
    long said = 0;
    try {
        Database::open(c.file)->close();
    } catch (const VbError& e) {
        said = e.number();
    }
    ::kill(tool, SIGKILL);
    ::waitpid(tool, nullptr, 0);
    EXPECT_EQ(said, dberr::OpenedExclusively);
    EXPECT_TRUE(takeSetAsideJournals().empty());
    EXPECT_EQ(besideTheFile(), before);
    EXPECT_EQ(test::readFile(c.journal), cut);
    EXPECT_EQ(test::readFile(ending), endingBytes);
    EXPECT_EQ(test::readFile(c.file), partPlayed);

    EXPECT_NO_THROW(Database::open(c.file)->close());
    EXPECT_EQ(test::readFile(c.file), c.whole);
    toldTheCutJournalAlone();
}

// On a place that keeps no locks, an ending at work, stopped as it puts its journal at the
// journal's name (the changed journal still there, its own beside it), is alive to a run of its own
// boot and namespaces by its number and start, and undecided to a run set apart, which cannot
// place it: one in a process namespace or a time namespace of its own (every start it reads
// shifted by its clock), under another boot id, or without /proc. Nothing beside the case is
// removed, moved or played around it; the ending then ends the file as judged.
TEST_F(JournalEnding, OnAPlaceWithoutLocksAnEndingAtWorkIsNeverTakenForADeadOne) {
    const QTemporaryDir place;
    QStringList unavailable;
    for (const test::RunSetApart& run : test::runsHereAndSetApart()) {
        SCOPED_TRACE(std::string("seen by a run with ") + run.what);
        laidAnew();
        test::PausedRun ending([&](const std::function<void()>& pause) {
            if (!test::seeAPlaceWithoutLocks(EINVAL))
                return QStringLiteral("no filter");
            stopAsItPlacesItsJournal(pause);
            try {
                openChanged(cut, false);
            } catch (const VbError& e) {
                return e.description();
            }
            return QStringLiteral("told:") + toldNames(takeSetAsideJournals()).join(QLatin1Char('|'));
        });
        ASSERT_TRUE(ending.stopped()) << "the ending never stopped";
        const QStringList before = besideTheFile();
        const QByteArray prepared = test::readFile(c.journal + QStringLiteral(".ending"));
        ASSERT_FALSE(prepared.isEmpty());
        const std::optional<QString> seen = test::saidByARunApart(run.apart, place.filePath(QStringLiteral("elsewhere")), [&] {
            if (!test::seeAPlaceWithoutLocks(EINVAL))
                return QStringLiteral("no filter");
            // The ending holds the file until this run has answered: it is said in use at once.
            const SharedOpeningWait inUseAtOnce(0);
            try {
                Database::open(c.file)->close();
            } catch (const VbError& e) {
                return QString::number(e.number()) + QStringLiteral(" told:") +
                       toldNames(takeSetAsideJournals()).join(QLatin1Char('|'));
            }
            return QStringLiteral("opened told:") + toldNames(takeSetAsideJournals()).join(QLatin1Char('|'));
        });
        ASSERT_TRUE(seen) << "the second run did not end";
        if (seen->startsWith(QStringLiteral("no sandbox"))) {
            unavailable << QStringLiteral("%1 (%2)").arg(QString::fromUtf8(run.what), *seen);
            ending.ended();
            continue;
        }
        EXPECT_EQ(*seen, QStringLiteral("%1 told:").arg(dberr::OpenedExclusively));
        EXPECT_EQ(besideTheFile(), before);
        EXPECT_EQ(test::readFile(c.journal + QStringLiteral(".ending")), prepared);

        const QString said = ending.ended();
        ASSERT_TRUE(said.startsWith(QStringLiteral("told:"))) << said.toStdString();
        const QStringList told = said.mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
        ASSERT_EQ(told.size(), 1);
        EXPECT_EQ(test::readFile(told[0]), cut);
        EXPECT_EQ(test::readFile(c.file), c.whole);
        EXPECT_EQ(besideTheFile(), QStringList{QFileInfo(told[0]).fileName()});
    }
    if (!unavailable.isEmpty())
        GTEST_SKIP() << "not to be set apart here: " << unavailable.join(QStringLiteral("; ")).toStdString();
}

// A case's own killed write is played back whatever the place offers and whatever stands at the
// names an ending gives: where no name can be given (a place that gives no second name and renames
// only plainly, as some FUSE file systems do, or every name taken by what is no ending's), SQLite
// plays the journal without an ending, nothing of it left beside the case; what stands at a name and
// is not a plain file is passed over, never opened, and stays as it stood.
namespace {

// The rows of the case as SQLite reads them, and what its own check says: "600 rows, 0 new, ok"
// for the file as it was before the killed write. Only for a file with no journal beside it.
QString rowsOf(const QString& path) {
    sqlite3* db = nullptr;
    QString said = QStringLiteral("unreadable");
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* rows = nullptr;
        sqlite3_stmt* check = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*), total(F_NAME LIKE 'new%') FROM T_RUIJI", -1, &rows, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(rows) == SQLITE_ROW &&
            sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK &&
            sqlite3_step(check) == SQLITE_ROW)
            said = QStringLiteral("%1 rows, %2 new, %3")
                       .arg(sqlite3_column_int64(rows, 0))
                       .arg(sqlite3_column_int64(rows, 1))
                       .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))));
        sqlite3_finalize(rows);
        sqlite3_finalize(check);
    }
    sqlite3_close(db);
    return said;
}
const QString kRowsBeforeTheWrite = QStringLiteral("600 rows, 0 new, ok");

// A place that gives no second name and renames only plainly: the errors it answers.
struct NamelessPlace {
    const char* what;
    int link;
    int rename;  // to a rename with a flag (without replacing, or an exchange)
};
const NamelessPlace kNamelessPlaces[] = {
    {"links refused (EPERM), renames with a flag refused (EINVAL)", EPERM, EINVAL},
    {"neither known to the file system (ENOSYS)", ENOSYS, ENOSYS},
};

}  // namespace

class EndingNames : public JournalEnding {
protected:
    // What a child run on such a place (none: an ordinary one) says of `work`: what it was told, or
    // the number of the error it raised; "no filter" where the place cannot be stood for. With
    // `texts`, each told's text follows, one a line.
    std::optional<QString> saidOn(const NamelessPlace* place, const std::function<void()>& work, bool texts = false) {
        return test::saidInChild([&] {
            if (place && !test::seeAPlaceWithoutLinksNorRenameWithoutReplace(place->link, place->rename))
                return QStringLiteral("no filter");
            try {
                work();
            } catch (const VbError& e) {
                return QString::number(e.number());
            } catch (const std::runtime_error& e) {
                return QString::fromUtf8(e.what());
            }
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            QString said = QStringLiteral("told:") + toldNames(told).join(QLatin1Char('|'));
            for (const SetAsideJournal& journal : told)
                said += texts ? QLatin1Char('\n') + setAsideJournalText(journal) : QString();
            return said;
        });
    }
};

// Opened, repaired (修復と最適化), or opened with the journal changed by another program as SQLite
// plays it: the file as it was before the killed write, its rows whole; nothing told but the
// changed journal, nothing of an ending left beside the case. The changed journal is told as what
// it is, with what was done: the file put back to its state before the write, not left as it stood.
TEST_F(EndingNames, OnAPlaceWithoutLinksNorRenameWithoutReplaceTheCasesOwnKilledWriteIsPlayedBack) {
    struct Act {
        const char* what;
        std::function<void()> act;
        bool changed;
    };
    const Act acts[] = {
        {"opened", [&] { Database::open(c.file)->close(); }, false},
        {"repaired",
         [&] {
             QString why;
             if (!CompactDB(c.file, &why))
                 throw std::runtime_error("not repaired: " + why.toStdString());
         },
         false},
        {"opened, the journal changed as it is played", [&] { openChanged(cut, false); }, true},
    };
    for (const NamelessPlace& place : kNamelessPlaces) {
        for (const Act& act : acts) {
            SCOPED_TRACE(std::string(place.what) + ", " + act.what);
            laidAnew();
            const std::optional<QString> said = saidOn(&place, act.act, true);
            ASSERT_TRUE(said);
            if (*said == QStringLiteral("no filter"))
                GTEST_SKIP() << "no place without links to be stood for here";
            ASSERT_TRUE(said->startsWith(QStringLiteral("told:"))) << said->toStdString();
            const QStringList lines = said->split(QLatin1Char('\n'));
            const QStringList told = lines[0].mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
            ASSERT_EQ(told.size(), act.changed ? 1 : 0) << said->toStdString();
            if (act.changed) {
                const QString text = lines.value(1);
                EXPECT_TRUE(text.contains(QStringLiteral("その記録が書き換えられました。")) &&
                            text.contains(QStringLiteral("書き込みの前の状態に戻しました。")) &&
                            !text.contains(QStringLiteral("変更していません")) && text.contains(told[0]))
                    << text.toStdString();
            }
            ASSERT_FALSE(QFile::exists(c.journal));
            EXPECT_EQ(rowsOf(c.file), kRowsBeforeTheWrite);
            QStringList left = besideTheFile();
            for (const QString& name : told) {
                EXPECT_EQ(test::readFile(name), cut);
                left.removeAll(QFileInfo(name).fileName());
            }
            EXPECT_TRUE(left.filter(QStringLiteral("journal")).isEmpty()) << left.join(QLatin1Char(' ')).toStdString();
        }
    }
}

// At every name an ending gives (and, in one row, at each of their second names too), on an
// ordinary place and on one without links: a named pipe, a folder, a link to the journal, a link
// to nothing, a socket, or a plain file of another shape. The case's own killed write is played
// back, nothing told of what is no file; what is not a plain file stands as it stood, never opened
// (a pipe opened would keep the run waiting for good: the run is a child, bounded in time); a
// plain file of another shape is never removed: told where it stands or under the name it was moved
// to.
TEST_F(EndingNames, WhateverStandsAtTheEndingsNamesTheCasesOwnKilledWriteIsPlayedBack) {
    const QByteArray memo = "a note of the user's, named like an ending";
    struct Kind {
        const char* what;
        std::function<bool(const QString& path)> make;
        mode_t type;
    };
    const QByteArray journalName = QFile::encodeName(c.journal);
    const Kind kinds[] = {
        {"a named pipe", [](const QString& p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; },
         S_IFIFO},
        {"a folder", [](const QString& p) { return QDir().mkdir(p); }, S_IFDIR},
        {"a link to the journal",
         [&](const QString& p) { return ::symlink(journalName.constData(), QFile::encodeName(p).constData()) == 0; },
         S_IFLNK},
        {"a link to nothing",
         [](const QString& p) { return ::symlink("nowhere", QFile::encodeName(p).constData()) == 0; }, S_IFLNK},
        {"a socket",
         [](const QString& p) { return ::mknod(QFile::encodeName(p).constData(), S_IFSOCK | 0600, 0) == 0; },
         S_IFSOCK},
        {"a plain file of another shape", [&](const QString& p) { return test::writeFile(p, memo), true; }, S_IFREG},
    };
    struct Names {
        const char* what;
        bool secondNames;
    };
    const Names names[] = {{"at every ending's name", false}, {"at every ending's name and its second names", true}};
    const NamelessPlace* places[] = {nullptr, &kNamelessPlaces[0]};
    for (const NamelessPlace* place : places) {
        for (const Names& at : names) {
            for (const Kind& kind : kinds) {
                SCOPED_TRACE(std::string(place ? place->what : "an ordinary place") + ", " + kind.what + " " + at.what);
                laidAnew();
                QStringList standing;
                for (int n = 1; n <= 8; ++n) {
                    const QString ending = c.journal + QStringLiteral(".ending") +
                                           (n > 1 ? QStringLiteral("-%1").arg(n) : QString());
                    standing << ending;
                    if (at.secondNames)
                        standing << ending + QStringLiteral(".changed") << ending + QStringLiteral(".run");
                }
                for (const QString& path : standing)
                    ASSERT_TRUE(kind.make(path)) << path.toStdString();
                const std::optional<QString> said = saidOn(place, [&] { Database::open(c.file)->close(); });
                ASSERT_TRUE(said) << "the opening did not end";
                if (*said == QStringLiteral("no filter"))
                    GTEST_SKIP() << "no place without links to be stood for here";
                ASSERT_TRUE(said->startsWith(QStringLiteral("told:"))) << said->toStdString();
                const QStringList told = said->mid(5).split(QLatin1Char('|'), Qt::SkipEmptyParts);
                EXPECT_FALSE(QFile::exists(c.journal));
                EXPECT_EQ(rowsOf(c.file), kRowsBeforeTheWrite);
                if (kind.type != S_IFREG) {
                    EXPECT_TRUE(told.isEmpty()) << said->toStdString();
                    for (const QString& path : standing) {
                        struct stat st {};
                        EXPECT_TRUE(::lstat(QFile::encodeName(path).constData(), &st) == 0 &&
                                    (st.st_mode & S_IFMT) == kind.type)
                            << path.toStdString();
                    }
                    EXPECT_EQ(besideTheFile().size(), kind.type == S_IFDIR ? 0 : standing.size())
                        << besideTheFile().join(QLatin1Char(' ')).toStdString();
                } else {
                    // Each memo where it stood, or told under the name it was moved to.
                    int memos = 0;
                    for (const QString& name : besideTheFile())
                        memos += test::readFile(dir.filePath(name)) == memo ? 1 : 0;
                    EXPECT_EQ(memos, standing.size());
                    for (const QString& name : told)
                        EXPECT_EQ(test::readFile(name), memo);
                }
                for (const QString& path : standing) {
                    QFile::remove(path);
                    QDir().rmdir(path);
                }
            }
        }
    }
}

// On a place without links nor rename without replace, the opening of the case killed at every
// file operation it makes: the next opening on that place plays the journal the kill left (or
// finds the file played whole), the rows as they were before the killed write, nothing told and
// nothing left beside the case.
TEST_F(EndingNames, OnAPlaceWithoutLinksAKillAtEveryStepLeavesNoHalfRow) {
    const QTemporaryDir place;
    const test::TempDirScope temporary(place.filePath(QStringLiteral("tmp")));
    const QString privateFolder = privateRunFolder();
    ASSERT_FALSE(privateFolder.isEmpty());
    const NamelessPlace& nameless = kNamelessPlaces[0];
    laidAnew();
    int checked = 0;
    const int exit = test::writeStoppedBeforeEachFileOperation(
        [&] {
            if (!test::seeAPlaceWithoutLinksNorRenameWithoutReplace(nameless.link, nameless.rename))
                _exit(7);
            Database::open(c.file)->close();
        },
        [&](long n) {
            SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
            ++checked;
            ASSERT_TRUE(test::checkedInPlaceOfFolders({dir.path(), privateFolder}, [&] {
                EXPECT_EQ(saidOn(&nameless, [&] { Database::open(c.file)->close(); }), QStringLiteral("told:"));
                EXPECT_EQ(rowsOf(c.file), kRowsBeforeTheWrite);
                EXPECT_EQ(besideTheFile(), QStringList());
            }));
        });
    if (exit == 7)
        GTEST_SKIP() << "no place without links to be stood for here";
    EXPECT_EQ(exit, 0);
    EXPECT_GT(checked, 5);
    EXPECT_EQ(rowsOf(c.file), kRowsBeforeTheWrite);
    EXPECT_EQ(besideTheFile(), QStringList());
}
