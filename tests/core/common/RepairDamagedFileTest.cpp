#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/RepairPlacement.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "core/shell/HubFolders.h"
#include "support/BoundedChild.h"
#include "support/CaseRepairTest.h"
#include "support/CraftedJournal.h"
#include "support/HalfWrittenRows.h"
#include "support/KilledWrites.h"
#include "support/OtherAccount.h"
#include "support/SqliteFileLayer.h"
#include "support/TestApp.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

// A case file as a test lays it beside its journal.
struct LaidCase {
    const char* what;
    QByteArray file;
    QByteArray journal;  // empty: none
};

class RepairDamagedFile : public pel::test::CaseRepairTest {
protected:
    // The case file as the case holds it, its journal beside it or none.
    void lay(const LaidCase& c) {
        test::writeFile(osmira(), c.file);
        QFile::remove(journal());
        if (!c.journal.isEmpty())
            test::writeFile(journal(), c.journal);
    }
    // The case alone in its folder: every other file there goes.
    void layAlone(const LaidCase& c) {
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(folder() + QLatin1Char('/') + name);
        lay(c);
    }
    std::function<void()> repairIt = [this] { CompactDB(osmira()); };
    // The first file operation at which a repair of the case killed leaves the repaired file in the
    // file's place (from there on every kill does), when the file's journal still stands under its
    // own name beside it (kept under its second name too); 0 when it does not.
    long killedAfterTheSwap(const LaidCase& c) {
        const auto replacedAt = [&](long n) {
            layAlone(c);
            return test::writeKilledAt(n, repairIt) != 3 || test::readFile(osmira()) != c.file;
        };
        long after = 1;
        while (after < (1L << 20) && !replacedAt(after))
            after *= 2;
        for (long before = after / 2; after - before > 1;) {
            const long mid = (before + after) / 2;
            (replacedAt(mid) ? after : before) = mid;
        }
        layAlone(c);
        const bool killed = test::writeKilledAt(after, repairIt) == 3;
        return killed && test::readFile(osmira()) != c.file && QFile::exists(journal()) ? after : 0;
    }
    // A damaged file beside its own journal (damagedBeforeAKilledWrite), and killedAfterTheSwap of it.
    std::pair<LaidCase, long> damagedCaseKilledAfterTheSwap() {
        const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
        const LaidCase c{"a damaged file beside its own journal", made.halfWritten, made.journal};
        return {c, made.journal.isEmpty() ? 0 : killedAfterTheSwap(c)};
    }
    QStringList repairCopies() {
        QStringList names = QDir(folder()).entryList({QStringLiteral("*.pelrepair*")}, QDir::Files | QDir::Hidden);
        names.sort();
        return names;
    }
    static QVariant scalar(const QString& path, const QString& sql) { return Database::open(path)->scalar(sql); }
};

// A file damaged before a write of its own was killed, its journal beside it: the journal, played
// into a copy, leaves the copy failing its check as the file as it stands fails it, so the damage is
// the file's and not the journal's. Every opening leaves file and journal byte for byte and says the
// damage, with the repair that mends it; the repair plays the journal into its copy before it mends
// that, so the file it puts in place holds every row as before the killed write (none half-written),
// and keeps the file and its journal beside it, told once.
TEST_F(RepairDamagedFile, ItsOwnJournalStaysAndTheRepairKeepsNoHalfWrittenRow) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const QString damage = QStringLiteral("破損しています");
    struct Opening {
        const char* what;
        std::function<QString()> open;  // what it says
    };
    const auto raised = [](const std::function<void()>& open) {
        try {
            open();
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::CannotOpen);
            return e.description();
        }
        return QStringLiteral("opened");
    };
    const Opening openings[] = {
        {"shared", [&] { return raised([&] { Database::open(osmira()); }); }},
        {"exclusive", [&] { return raised([&] { Database::open(osmira(), Database::Access::Exclusive); }); }},
        {"for a repair, told nothing", [&] { return raised([&] { Database::openForRepair(osmira()); }); }},
        // Neither a read-only opening nor the hub's search may say that opening the folder puts it
        // right: they say what opening the folder says.
        {"read-only", [&] { return raised([&] { Database::open(osmira(), Database::Access::ReadOnly); }); }},
        {"the hub's search",
         [&] {
             app.prompter().answer(vbOK);
             searchHubFolders(QFileInfo(folder()).absolutePath(), QStringLiteral("/case"), QString());
             const QString said = app.prompter().boxes().isEmpty() ? QString() : app.prompter().boxes().back().text;
             EXPECT_TRUE(said.contains(damagedBesideJournalError(osmira()).description())) << said.toStdString();
             return said;
         }},
        {"the folder's check", [&] { return CheckDatabaseFile(osmira()); }},
        {"settling the folder",
         [&] {
             settleJournals(folder());
             return damage + QStringLiteral("修復と最適化");
         }},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.what);
        const QString said = opening.open();
        EXPECT_TRUE(said.contains(damage) && said.contains(QStringLiteral("修復と最適化"))) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("開くと"))) << said.toStdString();
        EXPECT_EQ(test::readFile(osmira()), made.halfWritten);
        EXPECT_EQ(test::readFile(journal()), made.journal);
        EXPECT_TRUE(takeSetAsideJournals().empty());
    }

    QString why;
    EXPECT_TRUE(CompactDB(osmira(), &why)) << why.toStdString();
    const QStringList notices = TakeDatabaseNotices();
    ASSERT_EQ(notices.size(), 1) << notices.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(notices[0].contains(kept()) && notices[0].contains(keptJournal())) << notices[0].toStdString();
    EXPECT_EQ(test::readFile(kept()), made.halfWritten);
    EXPECT_EQ(test::readFile(keptJournal()), made.journal);
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_EQ(repairCopies(), QStringList());
    EXPECT_EQ(scalar(osmira(), QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
    EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")), QVariant(600));
    EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_OTHER")), QVariant(100));
    EXPECT_EQ(CheckDatabaseFile(osmira()), QString());
}

namespace {
quint32 bigEndianAt(const QByteArray& bytes, qsizetype at) {
    return quint32(quint8(bytes[at])) << 24 | quint32(quint8(bytes[at + 1])) << 16 |
           quint32(quint8(bytes[at + 2])) << 8 | quint32(quint8(bytes[at + 3]));
}
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

// A journal's first segment as SQLite reads it: where its records start, how long each is, and
// the checksum a record's page image must carry to be played.
struct JournalLayout {
    explicit JournalLayout(const QByteArray& journal)
        : seed(bigEndianAt(journal, 12)), sector(bigEndianAt(journal, 20)), pageSize(bigEndianAt(journal, 24)) {}
    qsizetype recordAt(int i) const { return qsizetype(sector) + qsizetype(i) * (pageSize + 8); }
    quint32 checksumOf(const QByteArray& image) const {
        quint32 sum = seed;
        for (qsizetype i = qsizetype(pageSize) - 200; i > 0; i -= 200)
            sum += quint8(image[i]);
        return sum;
    }
    // The journal with its i-th record changed by `change` (its page number and image), the
    // checksum fitted to what it now holds.
    QByteArray changed(QByteArray journal, int i, const std::function<void(quint32&, QByteArray&)>& change) const {
        const qsizetype at = recordAt(i);
        quint32 page = bigEndianAt(journal, at);
        QByteArray image = journal.mid(at + 4, pageSize);
        change(page, image);
        putBigEndian(journal, at, page);
        journal.replace(at + 4, pageSize, image);
        putBigEndian(journal, at + 4 + pageSize, checksumOf(image));
        return journal;
    }
    quint32 seed, sector, pageSize;
};
}  // namespace

// The file's own journal (of a write killed after it wrote the file) with page images, or their
// page numbers, changed and their checksums fitted, as a faulty disk or a program may leave it:
// SQLite plays such a journal, and what it asks of the file (a size past its bound among others)
// is no full disk. Neither the repair nor an opening says the disk is full; the repair leaves file
// and journal as they were or repairs the file, keeping both beside it.
TEST_F(RepairDamagedFile, AJournalWithChangedPageImagesIsNeverSaidToFillTheDisk) {
    test::makeRows(osmira());
    const QByteArray own = test::killedAfterTheFileWasWritten(osmira());
    ASSERT_FALSE(own.isEmpty()) << "no kill came after the file was written";
    const QByteArray halfWritten = test::readFile(osmira());
    const JournalLayout layout(own);
    const quint32 pages = bigEndianAt(own, 16);
    ASSERT_EQ(bigEndianAt(own, layout.recordAt(0)), 1u);
    const QByteArray changedImage = layout.changed(own, 1, [](quint32&, QByteArray& image) {
        image.replace(100, 2000, QByteArray(2000, '\xa5'));
    });
    const QByteArray page1Counting = layout.changed(own, 0, [](quint32&, QByteArray& image) {
        putBigEndian(image, 28, 0x00ffffff);
    });
    QByteArray farPage = layout.changed(own, 1, [&](quint32& page, QByteArray&) { page = pages + 5000; });
    putBigEndian(farPage, 16, pages + 5000);
    const QByteArray swapped = layout.changed(
        layout.changed(own, 1, [&](quint32& page, QByteArray&) { page = bigEndianAt(own, layout.recordAt(2)); }), 2,
        [&](quint32& page, QByteArray&) { page = bigEndianAt(own, layout.recordAt(1)); });
    // A file damaged before its write was killed: the repair plays its journal into its copy.
    QFile::remove(osmira());
    QFile::remove(journal());
    const test::DamagedBeforeAKill damaged = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(damaged.journal.isEmpty()) << "no kill came after the file was written";
    const JournalLayout damagedLayout(damaged.journal);
    ASSERT_EQ(bigEndianAt(damaged.journal, damagedLayout.recordAt(0)), 1u);
    const auto countingUpTo = [&](quint32 count) {
        return damagedLayout.changed(damaged.journal, 0, [&](quint32&, QByteArray& image) {
            putBigEndian(image, 28, count);
        });
    };
    QByteArray damagedFarPage =
        damagedLayout.changed(damaged.journal, 1, [&](quint32& page, QByteArray&) { page = 0x3ffffff0; });
    putBigEndian(damagedFarPage, 16, 0x3fffffff);
    const LaidCase cases[] = {
        {"a damaged file's, a page moved to the last a file may have", damaged.halfWritten, damagedFarPage},
        {"a damaged file's, page 1 counting all the pages a file may have", damaged.halfWritten,
         countingUpTo(0x3fffffff)},
        {"a damaged file's, page 1 counting a page less", damaged.halfWritten, countingUpTo(0x3ffffffe)},
        {"a page image changed", halfWritten, changedImage},
        {"page 1 counting pages the file never had", halfWritten, page1Counting},
        {"a page moved past the file's end", halfWritten, farPage},
        {"two pages' numbers swapped", halfWritten, swapped},
    };
    const QString fullDisk = QStringLiteral("空き容量");
    for (const LaidCase& c : cases) {
        SCOPED_TRACE(c.what);
        layAlone(c);
        try {
            Database::open(osmira())->close();
        } catch (const VbError& e) {
            EXPECT_NE(e.number(), dberr::DiskFull) << e.description().toStdString();
            EXPECT_FALSE(e.description().contains(fullDisk)) << e.description().toStdString();
        }
        takeSetAsideJournals();
        layAlone(c);
        QString why;
        const bool done = CompactDB(osmira(), &why);
        EXPECT_FALSE(why.contains(fullDisk)) << why.toStdString();
        const QStringList notices = TakeDatabaseNotices();
        for (const QString& notice : notices)
            EXPECT_FALSE(notice.contains(fullDisk)) << notice.toStdString();
        if (done) {
            EXPECT_EQ(scalar(osmira(), QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
        } else {
            EXPECT_EQ(test::readFile(osmira()), c.file);
            EXPECT_EQ(test::readFile(journal()), c.journal);
        }
        takeSetAsideJournals();
    }
}

// A case file opened through a link is repaired where the link leads: the link stays a link to the
// repaired file, the file as it was and its journal are kept beside that file, and no journal of
// the old pages is left beside the new one.
TEST_F(RepairDamagedFile, ThroughALinkTheFileTheLinkLeadsToIsRepairedAndTheLinkStays) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const QString elsewhere = app.path(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const QString link = elsewhere + QStringLiteral("/Osmira.MDB");
    ASSERT_TRUE(QFile::link(osmira(), link));

    QString why;
    EXPECT_TRUE(CompactDB(link, &why)) << why.toStdString();
    const QStringList notices = TakeDatabaseNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(kept()) && notices[0].contains(keptJournal())) << notices[0].toStdString();
    EXPECT_EQ(QFileInfo(link).symLinkTarget(), QFileInfo(osmira()).absoluteFilePath());
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("Osmira.MDB")});
    EXPECT_EQ(test::readFile(kept()), made.halfWritten);
    EXPECT_EQ(test::readFile(keptJournal()), made.journal);
    EXPECT_FALSE(QFile::exists(journal()));
    EXPECT_EQ(scalar(osmira(), QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
    EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")), QVariant(600));
}

// Where the place will not let the journal's own name go once the repaired copy stands (a journal
// of another account's in a shared folder), the journal would stand beside a file it is not the
// journal of: the file as it was goes back beside it, nothing kept stays, and the repair is not
// said done.
TEST_F(RepairDamagedFile, AJournalThePlaceWillNotLetGoPutsTheFileBackBesideIt) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    bool refused = false;
    setFileStepHook([&](FileStep step, const QString& path) {
        if (step != FileStep::Remove || path != journal())
            return 0;
        refused = true;
        return EPERM;
    });
    QString why;
    const bool done = CompactDB(osmira(), &why);
    setFileStepHook({});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(done);
    EXPECT_EQ(why, QStringLiteral("修復したファイルを元の場所に置けませんでした。"));
    EXPECT_EQ(test::readFile(osmira()), made.halfWritten);
    EXPECT_EQ(test::readFile(journal()), made.journal);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              (QStringList{QFileInfo(osmira()).fileName(), QFileInfo(journal()).fileName()}));
    EXPECT_EQ(TakeDatabaseNotices(), QStringList());
}

// A named pipe put at the name of the repair's note as the note is added to (a place without hard
// links, where the copy kept of the file is told in the note) never keeps the repair waiting for a
// reader: the note cannot be written, the file and its journal stay as they were, and the repair is
// not said done.
TEST_F(RepairDamagedFile, APipeAtItsNotesNameNeverKeepsTheRepairWaiting) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const std::optional<QString> said = test::saidInChild([&] {
        int noteWrites = 0;
        bool piped = false;
        setFileStepHook([&](FileStep step, const QString& path) {
            if (step == FileStep::Link)
                return EPERM;
            // The second write of the note is the one that opens it again, to add to it.
            if (step == FileStep::Write && path.endsWith(QStringLiteral(".names")) && ++noteWrites == 2) {
                QFile::remove(path);
                piped = ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
            }
            return 0;
        });
        QString why;
        const bool done = CompactDB(osmira(), &why);
        setFileStepHook({});
        TakeDatabaseNotices();
        return QStringLiteral("%1 %2").arg(piped ? "piped" : "not piped", done ? "done" : "not done");
    });
    ASSERT_TRUE(said) << "the repair did not end";
    EXPECT_EQ(*said, QStringLiteral("piped not done"));
    EXPECT_EQ(test::readFile(osmira()), made.halfWritten);
    EXPECT_EQ(test::readFile(journal()), made.journal);
}

// Another account that takes, in a shared temporary folder (sticky, as /tmp is), the name the
// user's private folder once had, or one of the names it now has, in any of three ways (a folder, a
// link, a file), never stops the user: the journal's trial and the repair's copy are made in a
// folder of the user's own all the same, and nothing is made in or through what was planted.
TEST_F(RepairDamagedFile, NamesAnotherAccountTakesInTheTemporaryFolderNeverStopTheUser) {
    if (!test::anotherAccountCanBeTaken())
        GTEST_SKIP() << "only root can become another account";
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const QString whole = app.path(QStringLiteral("whole/Osmira.MDB"));
    QDir().mkpath(QFileInfo(whole).absolutePath());
    test::makeRows(whole);
    const QByteArray wholeJournal = test::killedAfterTheFileWasWritten(whole);
    const QByteArray wholeHalfWritten = test::readFile(whole);
    ASSERT_FALSE(wholeJournal.isEmpty());
    const QString elsewhere = app.path(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    const QByteArray stem = QByteArray("pelvaro-") + QByteArray::number(qint64(::geteuid()));
    // The name earlier versions gave the folder, and one of the shape it has now.
    const QList<QByteArray> names = {stem, stem + "-0123456789abcdef"};
    struct Way {
        const char* what;
        std::function<bool(int folder, const char* name)> take;
        mode_t type;
    };
    const QByteArray link = QFile::encodeName(elsewhere);
    const Way ways[] = {
        {"a folder", [](int folder, const char* name) { return ::mkdirat(folder, name, 0700) == 0; }, S_IFDIR},
        {"a link", [&](int folder, const char* name) { return ::symlinkat(link.constData(), folder, name) == 0; },
         S_IFLNK},
        {"a file",
         [](int folder, const char* name) {
             const int fd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL, 0600);
             return fd >= 0 && ::close(fd) == 0;
         },
         S_IFREG},
    };
    int n = 0;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        const QString temporary = app.path(QStringLiteral("shared-tmp-%1").arg(++n));
        QDir().mkpath(temporary);
        ASSERT_EQ(::chmod(QFile::encodeName(temporary).constData(), 01777), 0);
        const test::TempDirScope scope(temporary);
        ASSERT_TRUE(test::asAnotherAccount(temporary, [&](int folder) {
            for (const QByteArray& name : names) {
                if (!way.take(folder, name.constData()))
                    return false;
            }
            return true;
        }));

        // The repair of a damaged file beside its own journal (the journal's trial, then the
        // repair's copy), and an opening that plays a file's own journal back.
        lay({"", made.halfWritten, made.journal});
        QString why;
        EXPECT_TRUE(CompactDB(osmira(), &why)) << why.toStdString();
        EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")),
                  QVariant(600));
        TakeDatabaseNotices();
        QFile::remove(kept());
        QFile::remove(keptJournal());
        test::writeFile(whole, wholeHalfWritten);
        test::writeFile(whole + QStringLiteral("-journal"), wholeJournal);
        EXPECT_EQ(scalar(whole, QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")), QVariant(600));
        EXPECT_FALSE(QFile::exists(whole + QStringLiteral("-journal")));

        const QString own = privateRunFolder();
        EXPECT_TRUE(own.startsWith(temporary + QLatin1Char('/'))) << own.toStdString();
        for (const QByteArray& name : names) {
            const QString planted = temporary + QLatin1Char('/') + QFile::decodeName(name);
            EXPECT_NE(own, planted);
            struct stat st {};
            ASSERT_EQ(::lstat(QFile::encodeName(planted).constData(), &st), 0);
            EXPECT_EQ(st.st_uid, test::kOtherAccount);
            EXPECT_EQ(st.st_mode & S_IFMT, way.type);
            if (way.type == S_IFDIR) {
                EXPECT_EQ(QDir(planted).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
            }
        }
        EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
}

// In a case folder others may write (one anyone may write, an office's group share), another
// account cannot delete the user's folders and files but may rename them: what it renames to the
// names a repair gives its copies and notes (with a dead run's mark) stays, with all it holds,
// whichever run meets it (the opening of the folder, 修復と最適化). Only the plain files of the
// user's that a dead repair left go.
TEST_F(RepairDamagedFile, WhatAnotherAccountRenamedToARepairsLeftoverNameStays) {
    if (!test::anotherAccountCanBeTaken())
        GTEST_SKIP() << "only root can become another account";
    const QByteArray whole = test::makeRows(app.path(QStringLiteral("whole.MDB")));
    const QString dead = test::deadRunMark();
    const QString copyName = QStringLiteral("Osmira.MDB.pelrepair-%1-0123456789abcdef").arg(dead);
    struct Share {
        const char* what;
        mode_t mode;
        gid_t group;  // the folder's, and the other account's
    };
    const Share shares[] = {{"a folder anyone may write", 0777, test::kOtherAccount},
                            {"an office's group share", 02775, 4242}};
    struct Run {
        const char* what;
        std::function<void(const QString& folder)> run;
    };
    const Run runs[] = {
        {"the opening of the folder", [](const QString& folder) { RemoveLeftRepairCopies(folder); }},
        {"修復と最適化", [](const QString& folder) { EXPECT_TRUE(CompactDB(folder + QStringLiteral("/Osmira.MDB"))); }},
    };
    int n = 0;
    for (const Share& share : shares)
    for (const Run& run : runs) {
        SCOPED_TRACE(share.what);
        SCOPED_TRACE(run.what);
        const QString folder = app.path(QStringLiteral("shared-%1").arg(++n));
        const auto in = [&](const QString& name) { return folder + QLatin1Char('/') + name; };
        test::writeFile(in(QStringLiteral("Osmira.MDB")), whole);
        ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 0, share.group), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), share.mode), 0);
        test::writeFile(in(QStringLiteral("資料/地図.pdf")), "the user's map");
        test::writeFile(in(QStringLiteral("資料/写真.jpg")), "the user's photograph");
        test::writeFile(in(QStringLiteral("写真/現地.jpg")), "the user's photograph");
        ASSERT_TRUE(QFile::link(in(QStringLiteral("資料")), in(QStringLiteral("近道"))));
        // A copy a killed repair left.
        test::writeFile(in(copyName.left(copyName.size() - 1) + QLatin1Char('0')), "a dead repair's copy");
        const QStringList renamed = {copyName, copyName + QStringLiteral(".names"),
                                     copyName + QStringLiteral("-fedcba9876543210")};
        ASSERT_TRUE(test::asAnotherAccount(folder, [&](int fd) {
            const auto rename = [&](const char* from, const QString& to) {
                return ::renameat(fd, from, fd, QFile::encodeName(to).constData()) == 0;
            };
            return rename("資料", renamed[0]) && rename("写真", renamed[1]) && rename("近道", renamed[2]);
        }, share.group));

        run.run(folder);
        TakeDatabaseNotices();
        EXPECT_EQ(test::readFile(in(renamed[0] + QStringLiteral("/地図.pdf"))), QByteArray("the user's map"));
        EXPECT_EQ(test::readFile(in(renamed[0] + QStringLiteral("/写真.jpg"))), QByteArray("the user's photograph"));
        EXPECT_EQ(test::readFile(in(renamed[1] + QStringLiteral("/現地.jpg"))), QByteArray("the user's photograph"));
        EXPECT_TRUE(QFileInfo(in(renamed[2])).isSymLink());
        EXPECT_FALSE(QFile::exists(in(copyName.left(copyName.size() - 1) + QLatin1Char('0'))));
    }
}

// 修復と最適化 holds the file from its check until the repaired copy has taken its place: another
// connection that writes meanwhile (as another copy of the program would) is kept out, so nothing is
// written into what is kept as it was. Whatever stands beside the file: no journal, the file's own
// that does not mend its damage, another copy's.
TEST_F(RepairDamagedFile, NothingWritesTheFileFromTheRepairsCheckToItsReplacement) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty());
    const QByteArray whole = test::makeRows(app.path(QStringLiteral("whole.MDB")));
    const QByteArray siblings =
        test::craftedJournal({{1, whole.left(4096)}, {quint32(test::rootPageOf(app.path(QStringLiteral("whole.MDB")),
                                                                                QStringLiteral("T_RUIJI"))),
                                                      QByteArray(4096, 'S')}},
                             quint32(whole.size() / 4096));
    using Case = LaidCase;
    const Case cases[] = {
        {"a damaged file without a journal", made.damaged, QByteArray()},
        {"a damaged file beside its own journal", made.halfWritten, made.journal},
        {"a whole file beside another copy's journal", whole, siblings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lay(c);
        // As the repair reads its copy, another connection tries to write the file.
        int intruder = -1;
        test::SqliteFileLayer layer("pel-repair-intruder", [](test::SqliteFileLayer::Operation, const QByteArray&) {
            return SQLITE_OK;
        });
        layer.setReadHook([&](const QByteArray& name, qint64) {
            if (intruder != -1 || !name.contains("pelrepair"))
                return SQLITE_OK;
            sqlite3* other = nullptr;
            intruder = sqlite3_open_v2(QFile::encodeName(osmira()).constData(), &other, SQLITE_OPEN_READWRITE, nullptr);
            if (intruder == SQLITE_OK)
                intruder = sqlite3_exec(other, "UPDATE T_RUIJI SET F_NAME = 'intruder' WHERE F_CODE = 1", nullptr,
                                        nullptr, nullptr);
            sqlite3_close(other);
            return SQLITE_OK;
        });
        QString why;
        EXPECT_TRUE(CompactDB(osmira(), &why)) << why.toStdString();
        layer.setReadHook(nullptr);
        EXPECT_EQ(intruder & 0xff, SQLITE_BUSY);
        EXPECT_EQ(test::readFile(kept()), c.file);
        EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME = 'intruder'")), QVariant(0));
        TakeDatabaseNotices();
        QFile::remove(kept());
        QFile::remove(keptJournal());
    }
}

// A repair killed while it works leaves its copy beside the file; a later repair (or the opening of
// the folder) removes it, and never the copy of a repair still running (its process alive, here or
// on another machine: that one cannot be seen to have died).
TEST_F(RepairDamagedFile, ACopyAKilledRepairLeftIsRemovedByALaterRunOnly) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    test::writeFile(osmira(), made.damaged);
    QFile::remove(journal());
    // The kills before the repair has made its copy beside the file leave none: the first kill
    // looked at is the one after that copy was made (its file operations are counted once, by a
    // repair that finishes, and what that one left goes).
    long from = 1;
    const std::vector<test::FileOperation> operations = test::fileOperationsOf([&] { CompactDB(osmira()); });
    for (size_t i = 0; i < operations.size(); ++i) {
        if (operations[i].step == FileStep::Create && QFileInfo(operations[i].path).absolutePath() == folder() &&
            operations[i].path.contains(repairCopyMarker())) {
            from = long(i) + 2;
            break;
        }
    }
    for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(folder() + QLatin1Char('/') + name);
    QStringList left;
    for (long n = from; n < 5000 && left.isEmpty(); ++n) {
        test::writeFile(osmira(), made.damaged);
        if (test::writeKilledAt(n, [&] { CompactDB(osmira()); }) != 3)
            break;
        left = repairCopies();
    }
    ASSERT_FALSE(left.isEmpty()) << "no kill left a repair's copy";
    const QString machine = runMark().section(QLatin1Char('@'), 1);
    QStringList live = {
        QStringLiteral("Osmira.MDB.pelrepair-%1@%2-0123456789abcdef").arg(qint64(::getppid())).arg(machine),
        QStringLiteral("Osmira.MDB.pelrepair-1@%1x-0123456789abcdef").arg(machine),
    };
    live.sort();
    for (const QString& name : live)
        test::writeFile(folder() + QLatin1Char('/') + name, "a repair at work");

    struct Run {
        const char* what;
        std::function<void()> run;
    };
    const Run runs[] = {
        {"a later repair", [&] { EXPECT_TRUE(CompactDB(osmira())); }},
        {"the folder's cleaning", [&] { RemoveLeftRepairCopies(folder()); }},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(run.what);
        for (const QString& name : std::as_const(left))
            test::writeFile(folder() + QLatin1Char('/') + name, "left by a killed repair");
        run.run();
        TakeDatabaseNotices();
        EXPECT_EQ(repairCopies(), live);
    }
}

// 修復と最適化 killed at any file operation (SQLite's and its own: the copy it writes beside the
// file, the second names, the renames) leaves either the file with its own journal beside it, or
// the repaired file with the file and its journal kept beside it; a leftover is never the only
// whole copy. The next run finishes what the killed one left: a file not replaced keeps its
// journal and loses the second names, a file replaced loses the journal's own name (its kept name
// stays) and the kept names are told, as the killed run could not tell them; and the work folder
// the killed run left in the user's private folder (a whole copy of the file) goes. The same when
// the folder the kill left was copied elsewhere before (no file in it the one the repair noted):
// the names that stand tell.
//
// Each case in each place is a suite of its own, so that the four run side by side.
struct KilledRepair {
    bool anotherCopysJournal;  // the whole file beside another copy's journal, else the damaged one beside its own
    bool withoutHardLinks;
};
class RepairDamagedFileKilled : public RepairDamagedFile, public testing::WithParamInterface<KilledRepair> {};

TEST_P(RepairDamagedFileKilled, AtAnyFileOperationItLeavesTheFileWithItsJournalOrTheRepairWithBothKept) {
    // A temporary folder of the test's own: tests running beside it repair files of their own.
    const test::TempDirScope scope(app.path(QStringLiteral("tmp")));
    const auto workFolders = [] {
        QStringList found;
        for (const QString& folder : privateRunFolders())
            found += QDir(folder).entryList({QStringLiteral("pelrepair-*")}, QDir::Dirs | QDir::Hidden);
        return found;
    };
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty()) << "no kill came after the file was written";
    const QString wholePath = app.path(QStringLiteral("whole.MDB"));
    const QByteArray whole = test::makeRows(wholePath);
    const QByteArray siblings = test::craftedJournal(
        {{1, whole.left(4096)}, {quint32(test::rootPageOf(wholePath, QStringLiteral("T_RUIJI"))), QByteArray(4096, 'S')}},
        quint32(whole.size() / 4096));
    using Case = LaidCase;
    const Case cases[] = {
        {"a damaged file beside its own journal", made.halfWritten, made.journal},
        {"a whole file beside another copy's journal", whole, siblings},
    };
    // Where the place has no hard links, what is kept is a copy.
    struct Place {
        const char* what;
        std::function<int(FileStep, const QString&)> refusing;
    };
    const Place places[] = {
        {"a place with hard links", {}},
        {"a place without hard links", [](FileStep step, const QString&) { return step == FileStep::Link ? EPERM : 0; }},
    };
    const Case& c = cases[GetParam().anotherCopysJournal ? 1 : 0];
    const Place& place = places[GetParam().withoutHardLinks ? 1 : 0];
    // Each run starts from the case file and its journal alone (layAlone).
    {
        SCOPED_TRACE(c.what);
        SCOPED_TRACE(place.what);
        long kills = 0;
        long workLeft = 0;
        // What the next runs find after a repair killed at its n-th file operation, the folders as the
        // kill left them.
        const auto checkKilledAt = [&](long n) {
            ++kills;
            SCOPED_TRACE(testing::Message() << "killed at file operation " << n);
            const bool replaced = test::readFile(osmira()) != c.file;
            if (replaced) {
                EXPECT_EQ(test::readFile(kept()), c.file);
                EXPECT_EQ(test::readFile(keptJournal()), c.journal);
            } else {
                EXPECT_EQ(test::readFile(journal()), c.journal);
            }
            if (!workFolders().isEmpty())
                ++workLeft;
            const QString moved = app.path(QStringLiteral("moved"));
            QDir(moved).removeRecursively();
            QDir().mkpath(moved);
            for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
                ASSERT_TRUE(QFile::copy(folder() + QLatin1Char('/') + name, moved + QLatin1Char('/') + name));

            RemoveLeftRepairCopies(folder());
            EXPECT_EQ(workFolders(), QStringList());
            const QStringList notices = TakeDatabaseNotices();
            QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            left.sort();
            QStringList expected = {QFileInfo(osmira()).fileName()};
            if (replaced)
                expected << QFileInfo(kept()).fileName() << QFileInfo(keptJournal()).fileName();
            else
                expected << QFileInfo(journal()).fileName();
            expected.sort();
            EXPECT_EQ(left, expected);
            if (!replaced) {
                EXPECT_EQ(test::readFile(osmira()), c.file);
                EXPECT_EQ(test::readFile(journal()), c.journal);
                EXPECT_FALSE(QFile::exists(kept()));
                EXPECT_FALSE(QFile::exists(keptJournal()));
                EXPECT_EQ(notices, QStringList());
                RemoveLeftRepairCopies(moved);
                EXPECT_EQ(TakeDatabaseNotices(), QStringList());
                EXPECT_EQ(test::readFile(moved + QStringLiteral("/Osmira.MDB")), c.file);
                EXPECT_EQ(test::readFile(moved + QStringLiteral("/Osmira.MDB-journal")), c.journal);
                return;
            }
            EXPECT_FALSE(QFile::exists(journal()));
            EXPECT_EQ(test::readFile(keptJournal()), c.journal);
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].contains(kept()) && notices[0].contains(keptJournal())) << notices[0].toStdString();
            {
                DatabasePtr repaired = Database::open(osmira());
                EXPECT_EQ(repaired->scalar(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
                EXPECT_EQ(repaired->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")),
                          QVariant(600));
            }

            // Copied elsewhere, the same is told of the copy.
            RemoveLeftRepairCopies(moved);
            const QStringList told = TakeDatabaseNotices();
            const QString movedFile = moved + QStringLiteral("/Osmira.MDB");
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told[0].contains(movedFile + QStringLiteral(".修復前")) &&
                        told[0].contains(movedFile + QStringLiteral("-journal.set-aside")))
                << told[0].toStdString();
            EXPECT_FALSE(QFile::exists(movedFile + QStringLiteral("-journal")));
            EXPECT_EQ(test::readFile(movedFile + QStringLiteral("-journal.set-aside")), c.journal);
            EXPECT_EQ(test::readFile(movedFile), test::readFile(osmira()));
        };
        // One repair, stopped before each file operation: while the case folder holds the file and its
        // journal alone (the repair's work is all in its own folder yet), the next runs are seen with
        // copies in place of the case folder and the private folder, which a kill would have left so.
        // From the first operation that leaves more beside the file, what the repair noted of the files
        // it keeps (which files they are) is what the next run goes by: each such kill is a real one of
        // a repair run anew on the laid case, its files those it noted.
        const auto privateFolders = [&] {
            QStringList under;
            for (const QString& folder : privateRunFolders()) {
                if (folder.startsWith(app.path(QStringLiteral("tmp")) + QLatin1Char('/')))
                    under << folder;
            }
            return under;
        };
        const auto onlyTheCase = [&] {
            QStringList names = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::Dirs |
                                                         QDir::NoDotAndDotDot);
            names.sort();
            QStringList laid = {QFileInfo(osmira()).fileName()};
            if (!c.journal.isEmpty())
                laid << QFileInfo(journal()).fileName();
            laid.sort();
            return names == laid && test::readFile(osmira()) == c.file && test::readFile(journal()) == c.journal;
        };
        std::vector<long> killedAnew;
        layAlone(c);
        const int finished = test::writeStoppedBeforeEachFileOperation(
            repairIt,
            [&](long n) {
                if (!killedAnew.empty() || !onlyTheCase()) {
                    killedAnew.push_back(n);
                    return;
                }
                QStringList folders = privateFolders();
                folders.prepend(folder());
                ASSERT_TRUE(test::checkedInPlaceOfFolders(folders, [&] { checkKilledAt(n); }));
            },
            place.refusing);
        EXPECT_EQ(finished, 0);
        for (const long n : killedAnew) {
            layAlone(c);
            ASSERT_EQ(test::writeKilledAt(n, repairIt, place.refusing), 3) << n;
            checkKilledAt(n);
        }
        EXPECT_GT(kills, 10);
        EXPECT_GT(workLeft, 0) << "no kill left a repair's work folder";
    }
}

INSTANTIATE_TEST_SUITE_P(ItsOwnJournal, RepairDamagedFileKilled, testing::Values(KilledRepair{false, false}));
INSTANTIATE_TEST_SUITE_P(AnotherCopysJournal, RepairDamagedFileKilled, testing::Values(KilledRepair{true, false}));
INSTANTIATE_TEST_SUITE_P(ItsOwnJournalWithoutLinks, RepairDamagedFileKilled, testing::Values(KilledRepair{false, true}));
INSTANTIATE_TEST_SUITE_P(AnotherCopysJournalWithoutLinks, RepairDamagedFileKilled,
                         testing::Values(KilledRepair{true, true}));

// The run that finishes a repair killed after its copy took the file's place tells the names the
// file and its journal were kept under; killed itself at any moment before it has told them (at
// any file operation, or having ended before it told anything), the run after it tells them. Once
// told, no later run tells them again.
TEST_F(RepairDamagedFile, WhatAKilledRepairKeptIsToldEvenWhenTheRunThatFinishesItIsKilled) {
    const std::pair<LaidCase, long> killed = damagedCaseKilledAfterTheSwap();
    const LaidCase& c = killed.first;
    const long swapped = killed.second;
    ASSERT_GT(swapped, 0) << "no kill came between the swap and the journal's removal";
    // The folder as the killed repair left it, under second names: each finishing run starts from
    // it, the same files (their devices and inodes as the repair noted them).
    layAlone(c);
    ASSERT_EQ(test::writeKilledAt(swapped, repairIt), 3);
    const QString asKilled = app.path(QStringLiteral("killed"));
    QDir().mkpath(asKilled);
    const QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : left)
        ASSERT_EQ(::link(QFile::encodeName(folder() + QLatin1Char('/') + name).constData(),
                         QFile::encodeName(asKilled + QLatin1Char('/') + name).constData()),
                  0);
    // What the finishing run told, as the user saw it.
    const QString seen = app.path(QStringLiteral("seen.txt"));
    long kills = 0;
    for (long m = 0; m < 100; ++m) {
        SCOPED_TRACE(testing::Message() << "the finishing run killed at file operation " << m);
        for (const QString& name : QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System))
            QFile::remove(folder() + QLatin1Char('/') + name);
        for (const QString& name : left)
            ASSERT_EQ(::link(QFile::encodeName(asKilled + QLatin1Char('/') + name).constData(),
                             QFile::encodeName(folder() + QLatin1Char('/') + name).constData()),
                      0);
        QFile::remove(seen);
        // 0: the finishing run ends before it tells anything.
        const int exit = m == 0 ? test::writeKilledAt(1000, [&] { RemoveLeftRepairCopies(folder()); })
                                : test::writeKilledAt(m, [&] {
                                      RemoveLeftRepairCopies(folder());
                                      TellDatabaseNotices([&](const QStringList& notices) {
                                          test::writeFile(seen, notices.join(QLatin1Char('\n')).toUtf8());
                                      });
                                  });
        const bool told = test::readFile(seen).contains(QFile::encodeName(kept()));
        if (m > 0 && exit != 3) {
            EXPECT_EQ(exit, 0);
            EXPECT_TRUE(told);
            RemoveLeftRepairCopies(folder());
            EXPECT_EQ(TakeDatabaseNotices(), QStringList()) << "told again";
            break;
        }
        ++kills;
        RemoveLeftRepairCopies(folder());
        const QStringList notices = TakeDatabaseNotices();
        if (!told) {
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].contains(kept()) && notices[0].contains(keptJournal())) << notices[0].toStdString();
        }
        EXPECT_FALSE(QFile::exists(journal()));
        EXPECT_EQ(test::readFile(keptJournal()), c.journal);
        EXPECT_EQ(test::readFile(kept()), c.file);
        RemoveLeftRepairCopies(folder());
        EXPECT_EQ(TakeDatabaseNotices(), QStringList()) << "told again";
    }
    EXPECT_GE(kills, 3);
}

// After a repair killed between putting its copy in the file's place and removing the file's
// journal, an ordinary opening (before any opening of the folder) finishes that repair: the
// journal, kept already under its second name, loses its own name, and the kept names are told;
// it is never set aside as another copy's under a name of its own.
TEST_F(RepairDamagedFile, AnOpeningAfterARepairKilledBeforeItsJournalWentFinishesThatRepair) {
    const std::pair<LaidCase, long> killed = damagedCaseKilledAfterTheSwap();
    const LaidCase& c = killed.first;
    const long swapped = killed.second;
    ASSERT_GT(swapped, 0) << "no kill came between the swap and the journal's removal";
    struct Opening {
        const char* what;
        std::function<void()> open;
    };
    const Opening openings[] = {
        {"an opening of the record layer", [&] { Database::open(osmira())->close(); }},
        {"the program's checked opening",
         [&] {
             app.prompter().answer(vbOK);
             // The test's file is no case's (its ownership is not checked here): what the opening
             // tells is.
             DatabasePtr db;
             OpenCheckedDatabase(db, osmira(), false, false, false);
             if (db)
                 db->close();
         }},
    };
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.what);
        layAlone(c);
        ASSERT_EQ(test::writeKilledAt(swapped, repairIt), 3);
        ASSERT_EQ(test::readFile(journal()), c.journal);
        app.prompter().clear();
        opening.open();
        QStringList notices = TakeDatabaseNotices();
        for (const auto& box : app.prompter().boxes())
            notices << box.text;
        ASSERT_EQ(notices.size(), 1);
        EXPECT_TRUE(notices[0].contains(kept()) && notices[0].contains(keptJournal())) << notices[0].toStdString();
        EXPECT_FALSE(notices[0].contains(QStringLiteral("別のコピー"))) << notices[0].toStdString();
        QStringList left = QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        left.sort();
        QStringList expected = {QFileInfo(osmira()).fileName(), QFileInfo(kept()).fileName(),
                                QFileInfo(keptJournal()).fileName()};
        expected.sort();
        EXPECT_EQ(left, expected);
        EXPECT_EQ(test::readFile(keptJournal()), c.journal);
        EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")),
                  QVariant(600));
    }
}

// The copy a repair writes beside the file is made anew under a name nobody can guess: a link
// planted at its name as it is made is never written through (another name is taken), and one
// swapped in before it takes the file's place is refused, the file and its journal left as they
// were. The file is never made a link, nor is what a link points at written.
TEST_F(RepairDamagedFile, TheRepairsCopyIsNeverWrittenOrPutInPlaceThroughALink) {
    const test::DamagedBeforeAKill made = test::damagedBeforeAKilledWrite(osmira());
    ASSERT_FALSE(made.journal.isEmpty());
    const QString victim = app.path(QStringLiteral("the user's own.txt"));
    const QByteArray victimBytes("what the user keeps elsewhere");
    struct Case {
        const char* what;
        FileStep step;  // the moment the link is planted
        bool repaired;
    };
    const Case cases[] = {
        {"a link planted as the copy is made", FileStep::Create, true},
        {"the copy swapped for a link before it takes the file's place", FileStep::Rename, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(osmira(), made.halfWritten);
        test::writeFile(journal(), made.journal);
        test::writeFile(victim, victimBytes);
        QString planted;
        setFileStepHook([&](FileStep step, const QString& path) {
            if (!planted.isEmpty() || step != c.step || !path.contains(repairCopyMarker()) ||
                path.endsWith(QStringLiteral(".names")))
                return 0;
            planted = path;
            QFile::remove(path);
            EXPECT_TRUE(QFile::link(victim, path));
            return 0;
        });
        QString why;
        const bool done = CompactDB(osmira(), &why);
        setFileStepHook({});
        ASSERT_FALSE(planted.isEmpty());
        EXPECT_EQ(test::readFile(victim), victimBytes);
        EXPECT_FALSE(QFileInfo(osmira()).isSymLink());
        EXPECT_EQ(done, c.repaired) << why.toStdString();
        if (c.repaired) {
            EXPECT_EQ(test::readFile(kept()), made.halfWritten);
            EXPECT_EQ(scalar(osmira(), QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")),
                      QVariant(600));
        } else {
            EXPECT_EQ(why, QStringLiteral("修復したファイルを元の場所に置けませんでした。"));
            EXPECT_EQ(test::readFile(osmira()), made.halfWritten);
            EXPECT_EQ(test::readFile(journal()), made.journal);
            EXPECT_FALSE(QFile::exists(kept()));
            EXPECT_FALSE(QFile::exists(keptJournal()));
        }
        TakeDatabaseNotices();
        QFile::remove(planted);
        QFile::remove(kept());
        QFile::remove(keptJournal());
    }
}

}  // namespace
