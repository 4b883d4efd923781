#include "core/common/MduDBCom.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/journal/JournalImage.h"
#include "core/platform/db/journal/JournalTrial.h"
#include "core/platform/db/journal/Journals.h"
#include "support/DbFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace pel;

namespace {

class OlderSaveJournalTest : public test::AppTest {};

constexpr int kSaves = 6;

// Runs the statement through SQLite alone, as a write that does not journal page 1 first: the
// journal it has written once its cache spilled (what a kill then would leave) is answered, and
// the write is committed.
QByteArray committedLeavingItsJournal(const QString& path, const QString& sql) {
    sqlite3* db = nullptr;
    QByteArray journal;
    EXPECT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA cache_size = 2; BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    journal = test::readFile(journalPathOf(path));
    EXPECT_EQ(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    return journal;
}

QString rowsOf(const QString& path) {
    DatabasePtr db = Database::open(path, Database::Access::ReadOnly);
    return test::databaseRows(*db);
}

}  // namespace

// The file's own journals of older saves, made before every write journaled page 1 first: each
// holds no image of page 1, and shares the file's page size and page count, so nothing else in it
// tells its age. Two to five saves behind, every way of opening the file and the repair set it
// aside unplayed, saying so once, and leave the file as it stands (byte for byte where nothing
// else writes it; its rows where the repair compacts it). What is said does not call the journal
// another copy's nor the file unchanged: an earlier version's save killed half way leaves such a
// journal beside a file holding part of that save.
TEST_F(OlderSaveJournalTest, AnOlderSavesJournalWithoutPage1IsSetAsideByEveryOpeningAndTheRepair) {
    QTemporaryDir dir;
    const QString original = dir.filePath(QStringLiteral("original/Osmira.MDB"));
    QDir().mkpath(QFileInfo(original).absolutePath());
    {
        DatabasePtr db = test::makeOwnedDatabase(original);
        db->createTable(QStringLiteral("T_RUIJI"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                    FieldDef::make(QStringLiteral("F_NAME"), FieldType::Memo)});
        Transaction t(*db);
        for (int i = 1; i <= 600; ++i)
            db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"),
                        {i, QStringLiteral("v0 row %1 ").arg(i, 4).repeated(8)});
        t.commit();
    }
    // Save k sets every row's mark to k, its length unchanged: the file keeps its size.
    QList<QByteArray> journalOfSave{QByteArray()};
    for (int k = 1; k <= kSaves; ++k)
        journalOfSave << committedLeavingItsJournal(
            original, QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'v%1' || substr(F_NAME, 3)").arg(k));
    const QByteArray last = test::readFile(original);
    const QString lastRows = rowsOf(original);

    struct Way {
        const char* what;
        std::function<void(const QString&)> open;
        bool byteForByte;  // else the rows (the repair compacts the file)
        bool notedToTell;  // the opening leaves it to be told (else it tells it: in a box, or the
                           // repair among what it kept)
    };
    const Way ways[] = {
        {"an opening shared", [](const QString& path) { Database::open(path)->close(); }, true, true},
        {"an opening exclusive",
         [](const QString& path) { Database::open(path, Database::Access::Exclusive)->close(); }, true, true},
        {"a screen's checked opening",
         [this](const QString& path) {
             app.prompter().answer(vbOK);
             DatabasePtr db;
             EXPECT_TRUE(OpenCheckedDatabase(db, path, false, false, true));
             CloseDatabase(db);
             ASSERT_EQ(app.prompter().boxes().size(), 1);
             EXPECT_TRUE(app.prompter().boxes()[0].text.contains(path));
             app.prompter().clear();
         },
         true, false},
        {"the folder's journals settled", [](const QString& path) { settleJournals(QFileInfo(path).absolutePath()); },
         true, true},
        {"修復と最適化", [](const QString& path) { EXPECT_TRUE(CompactDB(path)); }, false, false},
    };
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString file = work + QStringLiteral("/Osmira.MDB");
    for (int behind = 2; behind <= 5; ++behind) {
        const QByteArray journal = journalOfSave[kSaves + 1 - behind];
        SCOPED_TRACE(QStringLiteral("%1 saves behind").arg(behind).toStdString());
        // What makes it dangerous: only page 1 would tell its age.
        ASSERT_TRUE(isJournalHeaderWritten(journal));
        ASSERT_FALSE(journalImageOfPage1(journal).has_value());
        ASSERT_EQ(journalPagesBefore(journal), quint32(last.size() / 4096));
        // The hub's search, which writes nothing, says so too.
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        test::writeFile(file, last);
        test::writeFile(journalPathOf(file), journal);
        EXPECT_EQ(journalBeside(file), JournalBeside::Refused);
        for (const Way& way : ways) {
            SCOPED_TRACE(way.what);
            QDir(work).removeRecursively();
            QDir().mkpath(work);
            test::writeFile(file, last);
            test::writeFile(journalPathOf(file), journal);
            TakeDatabaseNotices();
            way.open(file);
            if (way.byteForByte) {
                EXPECT_EQ(test::readFile(file), last);
            }
            EXPECT_EQ(rowsOf(file), lastRows);
            EXPECT_FALSE(QFileInfo::exists(journalPathOf(file)));
            // Kept beside the file, unplayed, under a name SQLite does not read.
            int kept = 0;
            for (const QFileInfo& beside : QDir(work).entryInfoList(QDir::Files))
                kept += test::readFile(beside.filePath()) == journal ? 1 : 0;
            EXPECT_EQ(kept, 1);
            // Said once: left to be told, or told by the opening itself.
            const std::vector<SetAsideJournal> told = takeSetAsideJournals();
            const QStringList notices = TakeDatabaseNotices();
            if (way.notedToTell) {
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].why, SetAsideJournal::Why::WithoutPage1);
                EXPECT_TRUE(notices.isEmpty());
                // The save that left it may have reached the file in part: the file is not said to
                // be as it was, and the user is told what to do.
                const QString text = setAsideJournalText(told[0]);
                EXPECT_TRUE(text.contains(file)) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("別のコピー"))) << text.toStdString();
                EXPECT_FALSE(text.contains(QStringLiteral("元のまま"))) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("途中まで書き込まれたまま"))) << text.toStdString();
                EXPECT_TRUE(text.contains(QStringLiteral("ﾊﾞｯｸｱｯﾌﾟから元に戻して"))) << text.toStdString();
            } else {
                EXPECT_TRUE(told.empty());
                EXPECT_EQ(notices.size(), way.byteForByte ? 0 : 1) << notices.join(u'\n').toStdString();
            }
        }
    }
}
