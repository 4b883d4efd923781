#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/FileLayer.h"
#include "core/platform/db/journal/WriteAheadLog.h"
#include "core/shell/HubFolders.h"
#include "support/CaseFolder.h"
#include "support/CraftedJournal.h"
#include "support/ReadOnlyPlace.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

#include <csignal>
#include <optional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

// Another program holding the file at a lock level (SQLITE_LOCK_RESERVED: writing its journal;
// SQLITE_LOCK_EXCLUSIVE: writing the file as it commits) until it goes.
class Writer {
public:
    Writer(const QString& path, int level) {
        int ready[2];
        if (::pipe(ready) != 0 || ::pipe(m_done) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            sqlite3* db = nullptr;
            sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_file* file = mainFileOf(db);
            char held = file && file->pMethods->xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK &&
                                file->pMethods->xLock(file, level) == SQLITE_OK
                            ? 'y'
                            : 'n';
            char c = 0;
            if (::write(ready[1], &held, 1) != 1 || ::read(m_done[0], &c, 1) != 1)
                _exit(1);
            _exit(0);
        }
        char held = 0;
        m_held = m_pid > 0 && ::read(ready[0], &held, 1) == 1 && held == 'y';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~Writer() {
        const char c = 'd';
        [[maybe_unused]] const ssize_t told = ::write(m_done[1], &c, 1);
        if (m_pid > 0)
            ::waitpid(m_pid, nullptr, 0);
        ::close(m_done[0]);
        ::close(m_done[1]);
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    bool held() const { return m_held; }

private:
    pid_t m_pid = -1;
    int m_done[2] = {-1, -1};
    bool m_held = false;
};

class HubSearchBesideAWriter : public test::AppTest {
protected:
    // A case with its title at the folder; its Osmira.MDB.
    static QString madeCase(const QString& kase) {
        test::CaseFolder folder(kase);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        return kase + QStringLiteral("/Osmira.MDB");
    }
    QStringList messages() {
        QStringList texts;
        for (const auto& box : app.prompter().boxes())
            texts << box.text;
        return texts;
    }
};

// A journal whose super-journal is gone is one SQLite deletes unplayed only when no connection
// holds the file for writing: the same journal beside a writer under way (its write across files
// committing: the super-journal gone, the journal not yet) is that writer's. The search says the
// first is removed as the folder opens, and the second that another program is writing the file,
// never that it is a finished write's.
TEST_F(HubSearchBesideAWriter, OnlyAJournalNoWriterHoldsIsTakenForAFinishedWrites) {
    const QString root = app.path(QStringLiteral("Dat"));
    const QString kase = root + QStringLiteral("/Case");
    const QString osmira = madeCase(kase);
    const QString journal = osmira + QStringLiteral("-journal");
    const QByteArray file = test::readFile(osmira);
    const QByteArray bytes = test::namingSuperJournal(
        test::craftedJournal({{1, file.left(4096)}}, quint32(file.size() / 4096)),
        QFile::encodeName(kase) + "/Osmira.MDB-mj0A1B2C93F");
    const QString finished = QStringLiteral("書き込みの済んだ");
    const QString inUse = QStringLiteral("ほかのプログラムが書き込みに使用中");
    struct Case {
        const char* what;
        int writerLock;  // 0: none
        bool deletedUnplayed;
        const QString* said;  // what the search says of the file; null: nothing
    };
    const Case cases[] = {
        {"a finished write's journal", 0, true, &finished},
        {"a writer writing its journal", SQLITE_LOCK_RESERVED, false, nullptr},
        {"a writer committing", SQLITE_LOCK_EXCLUSIVE, false, &inUse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        test::writeFile(journal, bytes);
        std::optional<Writer> writer;
        if (c.writerLock) {
            writer.emplace(osmira, c.writerLock);
            ASSERT_TRUE(writer->held());
        }
        EXPECT_EQ(journalDeletedUnplayed(osmira), c.deletedUnplayed);
        if (c.said)
            app.prompter().answer(vbOK);
        {
            const SharedOpeningWait wait(200);
            searchHubFolders(root, QString(), QString());
        }
        const QString said = messages().join(QLatin1Char('\n'));
        if (c.said) {
            EXPECT_TRUE(said.contains(*c.said)) << said.toStdString();
            EXPECT_TRUE(said.contains(osmira)) << said.toStdString();
        }
        if (c.said != &finished)
            EXPECT_FALSE(said.contains(finished)) << said.toStdString();
        // The search wrote nothing.
        EXPECT_EQ(test::readFile(journal), bytes);
        EXPECT_EQ(test::readFile(osmira), file);
    }
}

// The statements run on the file in write-ahead-log mode by another tool killed after its commits:
// the file as before them, their log beside it. With `held`, the tool is alive instead, the file
// open in that mode until `held` is let go (a write on it).
QByteArray writtenInLogMode(const QString& file, const char* sql) {
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(file).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QByteArray before = test::readFile(file);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    const QByteArray log = test::readFile(file + QStringLiteral("-wal"));
    sqlite3_close(db);
    test::writeFile(file, before);
    QFile::remove(file + QStringLiteral("-shm"));
    return log;
}

// The search says of a write-ahead log beside a case what opening the folder does with it: plays
// it (the file's own or another copy's: whose it is is not judged), sets aside what stands at its
// name and is no log, finds the file in use while another program has it open in that mode, says
// that the place cannot be written where this user cannot write it (never that the file is in
// use); and it writes nothing.
TEST_F(HubSearchBesideAWriter, ALogBesideACaseIsSaidAsTheOpeningTreatsIt) {
    const QString root = app.path(QStringLiteral("Dat"));
    const QString kase = root + QStringLiteral("/Case");
    const QString osmira = madeCase(kase);
    const QString wal = osmira + QStringLiteral("-wal");
    const QString other = app.path(QStringLiteral("other.MDB"));
    const QByteArray original = test::readFile(osmira);
    // In the file's mode, as another tool left it.
    const auto ownLog = [&] { return writtenInLogMode(osmira, "PRAGMA user_version = 7"); };
    const auto anotherCopysLog = [&] {
        test::writeFile(other, original);
        const QByteArray log = writtenInLogMode(other, "PRAGMA user_version = 9");
        // The case written by the program since the copy was taken.
        DatabasePtr db = Database::open(osmira);
        db->execute(QStringLiteral("PRAGMA user_version = 2"));
        db->close();
        return log;
    };
    struct Case {
        const char* what;
        std::function<QByteArray()> log;
        QString said;
        bool held;                   // another program has the file open in that mode
        bool readOnlyPlace = false;  // the case's folder and files cannot be written
    };
    const Case cases[] = {
        {"the file's own", ownLog, walLeftForItsFolderText(osmira), false},
        {"another copy's", anotherCopysLog, walLeftForItsFolderText(osmira), false},
        {"a memo at its name", [] { return QByteArray("東町の評価メモ\n"); }, walRefusedText(osmira), false},
        {"a live writer's", ownLog, QStringLiteral("ほかのプログラムが使用中"), true},
        {"the file's own, on a place this user cannot write", ownLog,
         walUnplayedByAReaderError(osmira, false).description(), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        test::writeFile(osmira, original);
        const QByteArray log = c.log();
        const QByteArray file = test::readFile(osmira);
        test::writeFile(wal, log);
        std::optional<Writer> writer;
        if (c.held) {
            writer.emplace(osmira, SQLITE_LOCK_SHARED);
            ASSERT_TRUE(writer->held());
        }
        std::optional<test::ReadOnlyPlace> place;
        if (c.readOnlyPlace) {
            place.emplace(kase);
            if (!place->holds())
                GTEST_SKIP() << place->why().toStdString();
        }
        app.prompter().answer(vbOK);
        {
            const SharedOpeningWait wait(200);
            searchHubFolders(root, QString(), QString());
        }
        place.reset();
        const QString said = messages().join(QLatin1Char('\n'));
        EXPECT_TRUE(said.contains(c.said)) << said.toStdString();
        EXPECT_EQ(said.contains(QStringLiteral("使用中")), c.held) << said.toStdString();
        EXPECT_FALSE(said.contains(QStringLiteral("元に戻"))) << said.toStdString();
        EXPECT_EQ(test::readFile(osmira), file);
        EXPECT_EQ(test::readFile(wal), log);
        writer.reset();
        QFile::remove(wal);
    }
}

}  // namespace
