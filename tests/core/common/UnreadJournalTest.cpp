#include "core/common/DatabaseOwner.h"
#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "core/platform/db/journal/Overlay.h"
#include "core/shell/HubFolders.h"
#include "support/BoundedChild.h"
#include "support/CraftedJournal.h"
#include "support/HalfWrittenRows.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace pel;

namespace {

// What stands at a path, its last part not followed: its kind, and a link's target.
QString standing(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return QStringLiteral("nothing");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("a link to ") + QFileInfo(path).symLinkTarget();
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("a named pipe");
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("a folder");
    return QStringLiteral("a file of %1 bytes").arg(qint64(st.st_size));
}

// What an opening raises, or "opened".
QString raisedBy(const std::function<void()>& open) {
    try {
        open();
    } catch (const VbError& e) {
        return e.description();
    }
    return QStringLiteral("opened");
}

// One of the program's ways to a case file, and what it says of it.
struct Way {
    const char* what;
    std::function<QString()> say;
};

// Every way the program reaches a case file: its openings, the hub's search, the folder's check and
// its settling, and 修復と最適化. `place` is where the search starts; the case lies in its "case".
// Each runs in a child process of its own (saidInChild), where every box it shows is answered.
std::vector<Way> waysTo(const QString& osmira, const QString& place, test::ScriptedPrompter& prompter) {
    const QString folder = QFileInfo(osmira).absolutePath();
    std::vector<Way> ways = {
        {"the hub's search",
         [=, &prompter] {
             searchHubFolders(place, QStringLiteral("/case"), QString());
             return prompter.boxes().isEmpty() ? QString() : prompter.boxes().back().text;
         }},
        {"a shared opening", [=] { return raisedBy([&] { Database::open(osmira); }); }},
        {"an exclusive opening", [=] { return raisedBy([&] { Database::open(osmira, Database::Access::Exclusive); }); }},
        {"a read-only opening", [=] { return raisedBy([&] { Database::open(osmira, Database::Access::ReadOnly); }); }},
        {"an opening for a repair", [=] { return raisedBy([&] { Database::openForRepair(osmira); }); }},
        {"an owned opening",
         [=] {
             DatabasePtr db;
             std::exception_ptr failure;
             if (OpenOwnedDatabase(db, osmira, failure))
                 return QStringLiteral("opened");
             return raisedBy([&] { std::rethrow_exception(failure); });
         }},
        {"the folder's check", [=] { return CheckDatabaseFile(osmira); }},
        {"settling the folder",
         [=] {
             settleJournals(folder);
             return QStringLiteral("settled");
         }},
        {"修復と最適化",
         [=] {
             QString why;
             return CompactDB(osmira, &why) ? QStringLiteral("repaired") : why;
         }},
    };
    for (Way& way : ways) {
        way.say = [say = way.say, &prompter] {
            for (int box = 0; box < 4; ++box)
                prompter.answer(vbOK);
            return say();
        };
    }
    return ways;
}

class UnreadJournal : public test::AppTest {
protected:
    QString place() { return app.path(QStringLiteral("cases")); }
    QString folder() {
        const QString path = place() + QStringLiteral("/case");
        QDir().mkpath(path);
        return path;
    }
    QString osmira() { return folder() + QStringLiteral("/Osmira.MDB"); }
    QString journal() { return journalPathOf(osmira()); }
};

// What stands at the journal's name and is no file SQLite can read as a journal (a named pipe, which
// anyone who may write a shared case folder can make, a folder, a link to the file's own journal
// kept elsewhere, which SQLite never opens through) keeps no way to the file waiting, and each says
// the same: the journal, what it is, and what to do. Nothing of the file or of what stands there
// changes.
TEST_F(UnreadJournal, WhatIsNoJournalFileIsSaidAsItIsAndWaitedOnNowhere) {
    const QByteArray whole = test::makeRows(osmira());
    const QByteArray ownJournal = test::killedAfterTheFileWasWritten(osmira());
    ASSERT_FALSE(ownJournal.isEmpty()) << "no kill came after the file was written";
    const QByteArray halfWritten = test::readFile(osmira());
    const QString elsewhere = app.path(QStringLiteral("kept/Osmira.MDB-journal"));
    struct Case {
        const char* what;
        QByteArray file;
        std::function<void()> lay;  // what it puts at the journal's name
        QString said;
    };
    const Case cases[] = {
        {"a named pipe", whole,
         [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(journal()).constData(), 0666), 0); },
         journalNotAFileError(osmira(), journal(), QStringLiteral("名前付きパイプ")).description()},
        {"a folder", whole,
         [&] { test::writeFile(journal() + QStringLiteral("/inside"), "what someone keeps there"); },
         journalNotAFileError(osmira(), journal(), QStringLiteral("フォルダ")).description()},
        {"a link to the file's own journal kept elsewhere", halfWritten,
         [&] {
             test::writeFile(elsewhere, ownJournal);
             ASSERT_TRUE(QFile::link(elsewhere, journal()));
         },
         journalIsALinkError(osmira(), journal()).description()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(journal()).removeRecursively();
        QFile::remove(journal());
        test::writeFile(osmira(), c.file);
        c.lay();
        const QString laid = standing(journal());
        for (const Way& way : waysTo(osmira(), place(), app.prompter())) {
            SCOPED_TRACE(way.what);
            const std::optional<QString> said = test::saidInChild(way.say);
            ASSERT_TRUE(said.has_value()) << "it did not end";
            if (QByteArrayView(way.what) != "settling the folder") {
                EXPECT_TRUE(said->contains(c.said)) << said->toStdString();
            }
            EXPECT_EQ(test::readFile(osmira()), c.file);
            EXPECT_EQ(standing(journal()), laid);
            EXPECT_EQ(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                      QStringList({QStringLiteral("Osmira.MDB"), QStringLiteral("Osmira.MDB-journal")}));
        }
        if (QFileInfo::exists(elsewhere)) {
            EXPECT_EQ(test::readFile(elsewhere), ownJournal);
        }
    }

    // The journal itself put in the link's place is played back as the file's own.
    QFile::remove(journal());
    ASSERT_TRUE(QFile::rename(elsewhere, journal()));
    EXPECT_EQ(CheckDatabaseFile(osmira()), QString());
    EXPECT_EQ(test::readFile(osmira()), whole);
}

// A named pipe where a journal names its super-journal, or where a trial makes its side file, is
// never opened to read: nothing waits on it, and a journal naming it is not played.
TEST_F(UnreadJournal, APipeWhereASuperJournalOrATrialsSideFileStandsIsNeverWaitedOn) {
    test::makeRows(osmira());
    const QByteArray ownJournal = test::killedAfterTheFileWasWritten(osmira());
    ASSERT_FALSE(ownJournal.isEmpty()) << "no kill came after the file was written";
    const QByteArray halfWritten = test::readFile(osmira());
    const QString superJournal = osmira() + QStringLiteral("-mj0123459AB");
    ASSERT_EQ(::mkfifo(QFile::encodeName(superJournal).constData(), 0666), 0);
    const QByteArray naming = test::namingSuperJournal(ownJournal, QFile::encodeName(superJournal));
    for (const Way& way : waysTo(osmira(), place(), app.prompter())) {
        SCOPED_TRACE(way.what);
        for (const QString& name : QDir(folder()).entryList({QStringLiteral("*journal*")}, QDir::Files | QDir::Hidden))
            QFile::remove(folder() + QLatin1Char('/') + name);
        test::writeFile(osmira(), halfWritten);
        test::writeFile(journal(), naming);
        EXPECT_TRUE(test::saidInChild(way.say).has_value()) << "it did not end";
        EXPECT_EQ(standing(superJournal), QStringLiteral("a named pipe"));
        // The journal is no file's whose super-journal can be read: never played (a repair mends
        // the file as it stands, keeping it beside).
        if (QByteArrayView(way.what) != "修復と最適化") {
            EXPECT_EQ(test::readFile(osmira()), halfWritten);
        }
    }

    // A trial's side file is made anew: what stands at its name is not opened instead.
    const QString side = app.path(QStringLiteral("side"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(side).constData(), 0666), 0);
    const std::optional<QString> made = test::saidInChild([&] {
        Overlay overlay([](sqlite3_int64, int, char*) { return true; }, 0);
        return QString::number(overlay.create(sqlite3_vfs_find(nullptr), QFile::encodeName(side), SQLITE_OPEN_MAIN_DB));
    });
    ASSERT_TRUE(made.has_value()) << "it did not end";
    EXPECT_NE(*made, QStringLiteral("0"));
    EXPECT_EQ(standing(side), QStringLiteral("a named pipe"));
}

// A user of a shared case folder meets a journal another account left that only that account may
// read: every way says which journal cannot be read and why, and none takes it for a file in use or
// a fault of the disk. Both accounts act in child processes of their own (root reads everything).
TEST_F(UnreadJournal, AnotherAccountsJournalTheUserMayNotReadIsSaidSo) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as two other accounts";
    constexpr uid_t user = 65532;
    constexpr uid_t other = 65533;
    // A place both accounts reach: the test's own temporary folder may be closed to them.
    QTemporaryDir shared(QStringLiteral("/tmp/pel-shared-XXXXXX"));
    ASSERT_TRUE(shared.isValid());
    const QString place = shared.path();
    const QString folder = place + QStringLiteral("/case");
    const QString osmira = folder + QStringLiteral("/Osmira.MDB");
    const QString usersTemp = place + QStringLiteral("/temp");
    ASSERT_TRUE(QDir().mkpath(folder) && QDir().mkpath(usersTemp));
    ASSERT_EQ(::chmod(QFile::encodeName(place).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    ASSERT_EQ(::chown(QFile::encodeName(usersTemp).constData(), user, user), 0);
    test::makeRows(osmira);
    const QByteArray ownJournal = test::killedAfterTheFileWasWritten(osmira);
    ASSERT_FALSE(ownJournal.isEmpty());
    const QByteArray halfWritten = test::readFile(osmira);
    ASSERT_EQ(::chown(QFile::encodeName(osmira).constData(), user, user), 0);
    const QString journal = journalPathOf(osmira);
    ASSERT_TRUE(QFile::remove(journal));
    const std::optional<QString> made = test::saidInChild(
        [&] {
            QFile file(journal);
            const bool written = file.open(QIODevice::WriteOnly | QIODevice::NewOnly) &&
                                 file.write(ownJournal) == ownJournal.size() &&
                                 file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
            return written ? QStringLiteral("made") : file.errorString();
        },
        other);
    ASSERT_EQ(made, QStringLiteral("made"));

    const QString expected = journalNotReadableError(osmira, journal).description();
    for (const Way& way : waysTo(osmira, place, app.prompter())) {
        SCOPED_TRACE(way.what);
        const std::optional<QString> said = test::saidInChild(
            [&] {
                qputenv("TMPDIR", QFile::encodeName(usersTemp));
                return way.say();
            },
            user);
        ASSERT_TRUE(said.has_value()) << "it did not end";
        if (QByteArrayView(way.what) != "settling the folder") {
            EXPECT_TRUE(said->contains(expected)) << said->toStdString();
            EXPECT_FALSE(said->contains(QStringLiteral("使用中"))) << said->toStdString();
        }
        EXPECT_EQ(test::readFile(osmira), halfWritten);
        EXPECT_EQ(test::readFile(journal), ownJournal);
    }
}

}  // namespace
