#include "core/common/DatabaseOwner.h"
#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalPlayBack.h"
#include "core/platform/db/journal/Journals.h"
#include "support/CraftedJournal.h"
#include "support/DbFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

using namespace pel;

namespace {

// Names a journal holds (its super-journal's, and those of the journals that super-journal lists)
// are outside input: a journal copied from elsewhere, or made to harm. SQLite tests, opens and
// deletes what they name; through the program's openings they reach nothing but journals beside
// the file, however SQLite reads them (up to a NUL byte inside, not at all beyond its longest path,
// a list to its end whether or not a NUL ends it), and a journal naming anything else is not the
// file's: the file is left byte for byte and the journal set aside, said once.
class JournalNames : public test::AppTest {
protected:
    void SetUp() override {
        folder = app.path(QStringLiteral("令和6年度 東町用地"));
        osmira = folder + QStringLiteral("/Osmira.MDB");
        hikaku = folder + QStringLiteral("/Hikaku.MDB");
        memo = folder + QStringLiteral("/memo.txt");
        outside = app.path(QStringLiteral("elsewhere/keep.txt"));
        otherDatabase = app.path(QStringLiteral("elsewhere/Keep.MDB"));
        QDir().mkpath(folder);
        test::writeFile(outside, "a file outside the case folder\n");
        test::makeOwnedDatabase(otherDatabase)->close();
        test::writeFile(otherDatabase + QStringLiteral("-journal"), test::craftedJournal({}, 0));
        {
            DatabasePtr db = test::makeOwnedDatabase(osmira);
            db->createTable(QStringLiteral("T_RUIJI"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                        FieldDef::make(QStringLiteral("F_NAME"), FieldType::Memo)});
            Transaction t(*db);
            for (int i = 1; i <= 300; ++i)
                db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"),
                            {i, QStringLiteral("old %1 ").arg(i, 3, 10, QLatin1Char('0')).repeated(8)});
            t.commit();
        }
        before = test::readFile(osmira);
        rowsBefore = rowsOf(osmira);
        // A write of the same size: the file's own journal holds the pages it changed as they were.
        Database::open(osmira)->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = replace(F_NAME, 'old', 'new')"));
        after = test::readFile(osmira);
        rowsAfter = rowsOf(osmira);
        ASSERT_EQ(before.size(), after.size());
        const quint32 pages = quint32(before.size() / 4096);
        std::vector<test::JournalRecord> changed;
        for (quint32 p = 1; p <= pages; ++p) {
            if (before.mid((p - 1) * 4096, 4096) != after.mid((p - 1) * 4096, 4096))
                changed.push_back({p, before.mid((p - 1) * 4096, 4096)});
        }
        ASSERT_GT(changed.size(), 2u);
        own = test::craftedJournal(changed, pages);
        // The file's own page 1 and garbage into the last page: played back, the file is damaged.
        broken = test::craftedJournal({{1, after.left(4096)}, {pages, QByteArray(4096, '\x5a')}}, pages);
        test::makeOwnedDatabase(hikaku)->close();
        hikakuBytes = test::readFile(hikaku);
        test::writeFile(memo, "a note of the user's\n");
        takeSetAsideJournals();
        TakeDatabaseNotices();
    }

    static QString rowsOf(const QString& path) {
        DatabasePtr db = Database::open(path, Database::Access::ReadOnly);
        return test::databaseRows(*db);
    }

    QByteArray path(const QString& p) const { return QFile::encodeName(p); }

    QString folder, osmira, hikaku, memo, outside, otherDatabase;
    QByteArray before, after, own, broken, hikakuBytes;
    QString rowsBefore, rowsAfter;
};

enum class Outcome {
    Restored,  // the file's own journal, played back: the file as before the write
    SetAside,  // the file byte for byte as it stands, the journal set aside and said once
    Committed, // its super-journal gone: SQLite deletes it unplayed, the file byte for byte
};

TEST_F(JournalNames, NamesReadFromAJournalReachOnlyJournalsBesideTheFile) {
    const QString superJournal = folder + QStringLiteral("/Osmira.MDB-mj0A1B2C93F");
    const QByteArray named = path(superJournal);
    // The files a journal or list names, each to stand untouched.
    const QByteArray outsideBytes = test::readFile(outside);
    const QByteArray otherBytes = test::readFile(otherDatabase);
    const QByteArray otherJournal = test::readFile(otherDatabase + QStringLiteral("-journal"));
    const QByteArray memoBytes = test::readFile(memo);
    QByteArray longName = path(folder) + '/' + QByteArray(520, 'd') + "/Osmira.MDB-mj0A1B2C93F";
    const QByteArray hostileList = path(hikaku) + '\0' + path(memo) + '\0' + path(outside);
    QByteArray overLongList;
    while (overLongList.size() <= (1 << 20))
        overLongList += path(memo) + '\0';
    overLongList += path(hikaku) + '\0';
    const auto list = [&](const QByteArray& bytes) { return [&, bytes] { test::writeFile(superJournal, bytes); }; };
    const auto link = [&](const QString& to) { return [&, to] { ASSERT_TRUE(QFile::link(to, superJournal)); }; };
    // A super-journal made under a name of bytes that are no UTF-8 (written by another system).
    const QByteArray notUtf8 = path(folder) + "/\x93\x8c\x92\xac.MDB-mj0A1B2C93F";
    const auto listUnder = [&](const QByteArray& name, const QByteArray& bytes) {
        return [&, name, bytes] {
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            EXPECT_EQ(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
            ::close(fd);
        };
    };
    // The file's own journal as a list names it, which the play-back has deleted by the time it
    // reads the list: SQLite reads on to what follows.
    const QByteArray ownJournal = path(osmira) + "-journal" + '\0';

    struct Case {
        const char* what;
        QByteArray journal;
        std::function<void()> beside;  // what else stands beside the file
        Outcome outcome;
        JournalBeside searched = JournalBeside::Refused;  // what the hub's search says of it
    };
    const Case cases[] = {
        {"a NUL inside the name, naming a file of the folder", test::namingSuperJournal(own, path(memo) + '\0' + "x"),
         {}, Outcome::SetAside},
        {"a NUL inside the name, naming a file outside the case folder",
         test::namingSuperJournal(broken, path(outside) + '\0' + "-mj0A1B2C93F"), {}, Outcome::SetAside},
        {"a NUL inside the name, naming the folder's Hikaku.MDB", test::namingSuperJournal(own, path(hikaku) + '\0'),
         {}, Outcome::SetAside},
        {"a broken journal given the same name", test::namingSuperJournal(broken, path(hikaku) + '\0'), {},
         Outcome::SetAside},
        {"a name too long for SQLite to read, on a broken journal", test::namingSuperJournal(broken, longName), {},
         Outcome::SetAside, JournalBeside::MayBeOwn},
        {"a name too long for SQLite to read, on the file's own journal", test::namingSuperJournal(own, longName), {},
         Outcome::Restored, JournalBeside::MayBeOwn},
        {"a list without its final NUL naming Hikaku.MDB and other files", test::namingSuperJournal(own, named),
         list(hostileList), Outcome::SetAside},
        {"a list over 1 MiB naming Hikaku.MDB", test::namingSuperJournal(own, named), list(overLongList),
         Outcome::SetAside},
        {"a list naming another folder's journal, whose database stands there",
         test::namingSuperJournal(own, named), list(path(otherDatabase) + "-journal" + '\0'), Outcome::Restored,
         JournalBeside::MayBeOwn},
        {"a super-journal shaped as SQLite's, missing beside the file", test::namingSuperJournal(own, named), {},
         Outcome::Committed, JournalBeside::None},
        {"a super-journal that is a link to a file outside", test::namingSuperJournal(own, named), link(outside),
         Outcome::SetAside},
        {"a super-journal that is a link to Hikaku.MDB", test::namingSuperJournal(own, named), link(hikaku),
         Outcome::SetAside},
        {"a list naming the file's own journal, then the file itself", test::namingSuperJournal(own, named),
         list(ownJournal + path(osmira) + '\0'), Outcome::SetAside},
        {"a list naming the file's own journal, then its missing write-ahead log",
         test::namingSuperJournal(own, named), list(ownJournal + path(osmira) + "-wal" + '\0'), Outcome::SetAside},
        {"a list naming the file's own journal, then a journal naming the same super-journal, then a note",
         test::namingSuperJournal(own, named),
         [&] {
             // SQLite reads no further than the journal that names it (one whose write ended: it
             // is not played itself).
             list(ownJournal + path(hikaku) + "-journal" + '\0' + path(memo) + '\0')();
             QByteArray ended = test::craftedJournal({}, 0);
             ended.replace(0, 28, QByteArray(28, '\0'));
             test::writeFile(hikaku + QStringLiteral("-journal"), test::namingSuperJournal(ended, named));
         },
         Outcome::Restored, JournalBeside::MayBeOwn},
        {"a super-journal name ending in a line feed, a file of that name beside the file",
         test::namingSuperJournal(own, named + '\n'), listUnder(named + '\n', ownJournal), Outcome::SetAside},
        {"a super-journal whose name is no UTF-8, listing the file's own journal",
         test::namingSuperJournal(own, notUtf8), listUnder(notUtf8, ownJournal), Outcome::Restored,
         JournalBeside::MayBeOwn},
        // SQLite tests the name a journal gives before it plays anything; a name that spells one
        // of its own files (the file's write-ahead log, its journal, the file) is no super-journal
        // for all that.
        {"a super-journal named as the file's own write-ahead log, which is missing",
         test::namingSuperJournal(own, path(osmira) + "-wal"), {}, Outcome::SetAside},
        {"a super-journal named as the file's own journal", test::namingSuperJournal(own, path(osmira) + "-journal"),
         {}, Outcome::SetAside},
        {"a super-journal named as the file itself", test::namingSuperJournal(own, path(osmira)), {},
         Outcome::SetAside},
        // SQLite takes an empty file for none: the write is taken for committed.
        {"a super-journal that stands empty", test::namingSuperJournal(own, named), list(QByteArray()),
         Outcome::Committed, JournalBeside::None},
        {"a super-journal whose name is no UTF-8, empty", test::namingSuperJournal(own, notUtf8),
         listUnder(notUtf8, QByteArray()), Outcome::Committed, JournalBeside::None},
    };

    enum class Way { Shared, Exclusive, ReadOnly, Owned, Settled, Repaired };
    const std::pair<Way, const char*> ways[] = {
        {Way::Shared, "opened"},          {Way::Exclusive, "opened exclusively"},
        {Way::ReadOnly, "opened to read"}, {Way::Owned, "opened as the program's own file"},
        {Way::Settled, "its folder settled"}, {Way::Repaired, "repaired (修復と最適化)"},
    };
    const QString journal = osmira + QStringLiteral("-journal");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& [way, wayName] : ways) {
            SCOPED_TRACE(wayName);
            // The folder as the kill (or whoever made the journal) left it.
            QDir(folder).removeRecursively();
            test::writeFile(osmira, after);
            test::writeFile(hikaku, hikakuBytes);
            test::writeFile(memo, memoBytes);
            test::writeFile(journal, c.journal);
            if (c.beside)
                c.beside();
            app.prompter().clear();
            if (way == Way::Shared) {
                // What the hub's search says of it, before anything is opened, as the opening decides
                // the names: only a trial finds what the pages of a journal do.
                EXPECT_EQ(journalBeside(osmira), c.searched);
            }
            const bool toldByABox = way == Way::Owned && c.outcome == Outcome::SetAside;
            if (toldByABox)
                app.prompter().answer(vbOK);
            switch (way) {
            case Way::Shared: EXPECT_NO_THROW(Database::open(osmira)->scalar(QStringLiteral("SELECT 1"))); break;
            case Way::Exclusive: EXPECT_NO_THROW(Database::open(osmira, Database::Access::Exclusive)); break;
            case Way::ReadOnly:
                // A journal is never played back by a reader: the file cannot be read until it is.
                try {
                    Database::open(osmira, Database::Access::ReadOnly)->scalar(QStringLiteral("SELECT 1"));
                } catch (const std::exception&) {
                }
                break;
            case Way::Owned: {
                DatabasePtr db;
                std::exception_ptr failure;
                EXPECT_TRUE(OpenOwnedDatabase(db, osmira, failure));
                CloseDatabase(db);
                break;
            }
            case Way::Settled: settleJournals(folder); break;
            case Way::Repaired: CompactDB(osmira); break;
            }

            // The files named are untouched, whatever was done.
            EXPECT_EQ(test::readFile(hikaku), hikakuBytes);
            EXPECT_EQ(test::readFile(memo), memoBytes);
            EXPECT_EQ(test::readFile(outside), outsideBytes);
            EXPECT_EQ(test::readFile(otherDatabase), otherBytes);
            EXPECT_EQ(test::readFile(otherDatabase + QStringLiteral("-journal")), otherJournal);

            QStringList told = TakeDatabaseNotices();
            for (const QString& box : app.prompter().boxTexts())
                told << box;
            const auto toldOfTheFile = std::count_if(told.cbegin(), told.cend(),
                                                     [&](const QString& text) { return text.contains(osmira); });
            if (way == Way::ReadOnly) {
                EXPECT_EQ(test::readFile(osmira), after);
                EXPECT_EQ(test::readFile(journal), c.journal);
                EXPECT_EQ(toldOfTheFile, 0);
                continue;
            }
            if (way == Way::Repaired) {
                // Compacted: its rows are what is compared.
                EXPECT_EQ(rowsOf(osmira), c.outcome == Outcome::Restored ? rowsBefore : rowsAfter);
                EXPECT_EQ(test::readFile(hikaku), hikakuBytes);
                continue;
            }
            if (c.outcome != Outcome::SetAside) {
                EXPECT_EQ(test::readFile(osmira), c.outcome == Outcome::Restored ? before : after)
                    << told.join(u'|').toStdString();
                EXPECT_FALSE(QFile::exists(journal));
                EXPECT_FALSE(QFile::exists(journal + QStringLiteral(".set-aside")));
                EXPECT_EQ(toldOfTheFile, 0) << told.join(u'|').toStdString();
            } else {
                EXPECT_EQ(test::readFile(osmira), after);
                EXPECT_FALSE(QFile::exists(journal));
                EXPECT_EQ(test::readFile(journal + QStringLiteral(".set-aside")), c.journal);
                EXPECT_EQ(toldOfTheFile, 1) << told.join(u'|').toStdString();
            }
        }
    }
    ::unlink(notUtf8.constData());
}

// A super-journal that stands empty is none to SQLite: the journal naming it is taken for a
// committed write's and deleted unplayed. The trial finds that as the opening will, also for a
// write that grew the file, whose journal played back would have shrunk it (and a trial taking it
// for played would find the file's size wrong and set it aside); the hub's search says the same.
TEST_F(JournalNames, AnEmptySuperJournalIsNoneAndItsJournalIsDeletedUnplayed) {
    const QString superJournal = folder + QStringLiteral("/Osmira.MDB-mj0A1B2C93F");
    const QString journal = osmira + QStringLiteral("-journal");
    test::writeFile(osmira, after);
    {
        DatabasePtr db = Database::open(osmira);
        Transaction t(*db);
        for (int i = 301; i <= 400; ++i)
            db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"),
                        {i, QStringLiteral("grown %1 ").arg(i).repeated(8)});
        t.commit();
    }
    const QByteArray grown = test::readFile(osmira);
    const quint32 pages = quint32(after.size() / 4096);
    ASSERT_GT(grown.size(), after.size());
    std::vector<test::JournalRecord> changed;
    for (quint32 p = 1; p <= pages; ++p) {
        if (after.mid((p - 1) * 4096, 4096) != grown.mid((p - 1) * 4096, 4096))
            changed.push_back({p, after.mid((p - 1) * 4096, 4096)});
    }
    const QByteArray ofTheGrowth = test::craftedJournal(changed, pages);
    const struct {
        const char* what;
        QByteArray journal;
        std::optional<QByteArray> list;  // the super-journal beside the file, when one stands
        QByteArray fileAfter;
        JournalBeside searched;
    } cases[] = {
        {"naming none", ofTheGrowth, std::nullopt, after, JournalBeside::MayBeOwn},
        {"naming one that lists it", test::namingSuperJournal(ofTheGrowth, path(superJournal)),
         path(journal) + '\0', after, JournalBeside::MayBeOwn},
        {"naming one that stands empty", test::namingSuperJournal(ofTheGrowth, path(superJournal)), QByteArray(),
         grown, JournalBeside::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(osmira, grown);
        test::writeFile(journal, c.journal);
        QFile::remove(superJournal);
        if (c.list)
            test::writeFile(superJournal, *c.list);
        EXPECT_EQ(journalBeside(osmira), c.searched);
        EXPECT_NO_THROW(Database::open(osmira)->scalar(QStringLiteral("SELECT 1")));
        EXPECT_EQ(test::readFile(osmira), c.fileAfter);
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_TRUE(takeSetAsideJournals().empty());
        EXPECT_EQ(TakeDatabaseNotices(), QStringList());
    }
}

// A super-journal that becomes what the file system refuses after the journal's trial (a link put
// in its place) does not have the journal deleted unplayed as a committed write's, unsaid: the
// play-back stops before a page is played, and the opening judges the journal anew, which sets it
// aside and says so. The file stays as it stands; what the link leads to is never reached.
TEST_F(JournalNames, ASuperJournalMadeALinkAfterTheTrialKeepsTheJournalForANewJudgement) {
    const QString superJournal = folder + QStringLiteral("/Osmira.MDB-mj0A1B2C93F");
    const QString journal = osmira + QStringLiteral("-journal");
    const QByteArray named = test::namingSuperJournal(own, path(superJournal));
    const QByteArray memoBytes = test::readFile(memo);
    for (const auto access : {Database::Access::Shared, Database::Access::Exclusive}) {
        SCOPED_TRACE(access == Database::Access::Shared ? "opened" : "opened exclusively");
        test::writeFile(osmira, after);
        test::writeFile(journal, named);
        test::writeFile(superJournal, path(journal) + '\0');
        int trialsPassed = 0;
        setJournalTrialHook([&] {
            ++trialsPassed;
            QFile::remove(superJournal);
            ASSERT_TRUE(QFile::link(memo, superJournal));
        });
        EXPECT_NO_THROW(Database::open(osmira, access)->close());
        setJournalTrialHook({});
        EXPECT_EQ(trialsPassed, 1);
        EXPECT_EQ(test::readFile(osmira), after);
        EXPECT_FALSE(QFile::exists(journal));
        const std::vector<SetAsideJournal> told = takeSetAsideJournals();
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].why, SetAsideJournal::Why::NotTheFiles);
        EXPECT_EQ(test::readFile(told[0].setAside), named);
        EXPECT_EQ(test::readFile(memo), memoBytes);
        QFile::remove(told[0].setAside);
        QFile::remove(superJournal);
    }
}

// The rule stands where SQLite meets the names, not in the program's trial before it: SQLite
// itself, on the file system the program opens the file on, never tests, opens or deletes a file
// through a name that is not a journal's beside the file. Without a judgement made for it, it plays
// no journal at all; let through as a judgement lets the journal, it meets such a name (a link
// named as a super-journal is none) before a page is played, and the read fails rather than take
// the journal for a committed write's: the journal stays for the opening to judge anew. (The
// trial, whose journal stands in a folder of its own, finds such a name missing: NamesRefused.)
TEST_F(JournalNames, SQLiteItselfReachesNothingButJournalsThroughTheFileSystemTheFileIsOpenedOn) {
    const QString superJournal = folder + QStringLiteral("/Osmira.MDB-mj0A1B2C93F");
    const QByteArray outsideBytes = test::readFile(outside);
    const QByteArray memoBytes = test::readFile(memo);
    const struct {
        const char* what;
        QByteArray name;
        QString linkTo;  // the super-journal beside the file is a link to this, when given
    } cases[] = {
        {"a NUL inside the name, naming a file of the folder", path(memo) + '\0', QString()},
        {"a NUL inside the name, naming a file outside the case folder", path(outside) + '\0', QString()},
        {"a NUL inside the name, naming the folder's Hikaku.MDB", path(hikaku) + '\0' + "-mj0A1B2C93F", QString()},
        {"a database of the folder, named whole", path(hikaku), QString()},
        {"a super-journal that is a link to Hikaku.MDB", path(superJournal), hikaku},
        {"a super-journal that is a link to a file outside", path(superJournal), outside},
    };
    for (const auto& c : cases) {
        for (const bool judged : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, %2").arg(QLatin1String(c.what), judged ? "judged" : "unjudged").toStdString());
            test::writeFile(osmira, after);
            const QByteArray journal = test::namingSuperJournal(own, c.name);
            test::writeFile(osmira + QStringLiteral("-journal"), journal);
            if (!c.linkTo.isEmpty()) {
                ASSERT_TRUE(QFile::link(c.linkTo, superJournal));
            }
            sqlite3* db = nullptr;
            ASSERT_EQ(
                sqlite3_open_v2(path(osmira).constData(), &db, SQLITE_OPEN_READWRITE, journalFileSystemFor(osmira)),
                SQLITE_OK);
            std::optional<JudgedPlayBack> playBack;
            if (judged) {
                playBack.emplace(journalSqliteUses(db));
                const std::optional<FileState> state = fileStateOf(osmira + QStringLiteral("-journal"));
                ASSERT_TRUE(state);
                // Judged as a trial judges it, having read every byte.
                JudgedWindows trial(
                    [&journal](qint64 at, qint64 length, char* into) {
                        std::memcpy(into, journal.constData() + at, size_t(length));
                        return true;
                    },
                    journal.size());
                QByteArray read(journal.size(), '\0');
                ASSERT_TRUE(trial.read(0, journal.size(), read.data()));
                auto judgedJournal = std::make_shared<JudgedJournal>();
                judgedJournal->device = state->device;
                judgedJournal->inode = state->inode;
                judgedJournal->size = journal.size();
                judgedJournal->windows = trial.digests();
                playBack->judged = judgedJournal;
            }
            EXPECT_EQ(sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff,
                      judged ? SQLITE_IOERR : SQLITE_CANTOPEN)
                << sqlite3_errmsg(db);
            if (judged)
                EXPECT_TRUE(playBack->refused);
            sqlite3_close(db);
            EXPECT_EQ(test::readFile(osmira), after);
            EXPECT_EQ(test::readFile(osmira + QStringLiteral("-journal")), journal);
            EXPECT_EQ(test::readFile(hikaku), hikakuBytes);
            EXPECT_EQ(test::readFile(memo), memoBytes);
            EXPECT_EQ(test::readFile(outside), outsideBytes);
            QFile::remove(superJournal);
        }
    }
}

// A file the file system refuses to open is left without methods, as SQLite requires of every
// open that fails (it would otherwise close what was never opened): a name read from a journal
// that reaches no journal, and a journal's play-back where none was judged to play.
TEST_F(JournalNames, AnOpenRefusedLeavesTheFileWithoutMethods) {
    sqlite3_vfs* vfs = sqlite3_vfs_find(journalFileSystemFor(osmira));
    ASSERT_NE(vfs, nullptr);
    test::writeFile(osmira + QStringLiteral("-journal"), own);
    const JudgedPlayBack noneJudged(QFile::encodeName(journalPathOf(osmira)));
    const struct {
        const char* what;
        QByteArray name;
        int flags;
    } cases[] = {
        {"a note of the folder named as a super-journal", path(memo), SQLITE_OPEN_READONLY | SQLITE_OPEN_SUPER_JOURNAL},
        {"a super-journal's name that stands for nothing", path(folder) + "/Osmira.MDB-mj0A1B2C93F",
         SQLITE_OPEN_READONLY | SQLITE_OPEN_SUPER_JOURNAL},
        {"the journal to play back where none was judged", QFile::encodeName(journalPathOf(osmira)),
         SQLITE_OPEN_READWRITE | SQLITE_OPEN_MAIN_JOURNAL},
    };
    static const sqlite3_io_methods stale{};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<char> room(size_t(vfs->szOsFile), '\x5a');
        auto* file = reinterpret_cast<sqlite3_file*>(room.data());
        file->pMethods = &stale;
        int outFlags = 0;
        EXPECT_EQ(vfs->xOpen(vfs, c.name.constData(), file, c.flags, &outFlags), SQLITE_CANTOPEN);
        EXPECT_EQ(file->pMethods, nullptr);
    }
    EXPECT_TRUE(noneJudged.refused);
    EXPECT_EQ(test::readFile(osmira + QStringLiteral("-journal")), own);
}

}  // namespace
