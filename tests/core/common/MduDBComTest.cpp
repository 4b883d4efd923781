#include "core/common/MduDBCom.h"
#include "core/common/DatabaseOwner.h"
#include "core/common/SharedDatabaseScope.h"
#include "core/platform/db/ReadBounds.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/RunLeftovers.h"
#include "core/platform/vb/VbValue.h"
#include "support/CraftedJournal.h"
#include "support/DatabaseFaults.h"
#include "support/DbFixtures.h"
#include "support/FullDisk.h"
#include "support/HalfWrittenRows.h"
#include "support/KilledWrites.h"
#include "support/KnownCauseBox.h"
#include "support/ReadOnlyPlace.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <functional>

using namespace pel;
using pel::test::crlf;

namespace {

class MduDBComTest : public pel::test::AppTest {
protected:
    QString file(const QString& name) { return app.path(name); }
    DatabasePtr tableWithKeys(const QList<qint64>& keys) {
        DatabasePtr db = Database::create(file(QStringLiteral("keys.MDB")));
        db->createTable(QStringLiteral("T_KEYS"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)});
        for (qint64 k : keys)
            db->execute(QStringLiteral("INSERT INTO T_KEYS (F_CODE) VALUES (?)"), {k});
        return db;
    }
    static QString notOurs(const QString& path, const QString& reason) {
        return crlf({path, QString(), QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。"),
                     QStringLiteral("指定し直してください。") + reason});
    }
};

TEST_F(MduDBComTest, NextFreeCodeGrowsFromTheLargestKey) {
    struct Case {
        const char* name;
        QList<qint64> keys;
        qint32 start;
        qint32 expected;
    };
    const Case cases[] = {
        {"empty table", {}, 0, 1},
        {"dense keys", {1, 2, 3}, 0, 4},
        {"a gap is not reused", {1, 7}, 0, 8},
        {"start n tries n + 2", {5}, 3, 6},
        {"start n tries n + 2, free", {1}, 3, 5},
        {"after the largest key the search wraps to 1", {1, 2, 2147483647}, 0, 3},
        {"a start at the largest key wraps too", {1}, 2147483646, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabasePtr db = tableWithKeys(c.keys);
        qint32 start = c.start;
        EXPECT_EQ(NextFreeCode(*db, QStringLiteral("T_KEYS  "), start), c.expected);
        EXPECT_EQ(start, c.expected);
        db->close();
        QFile::remove(file(QStringLiteral("keys.MDB")));
    }
}

// The keys of rows added one after another, asked for at once, are those NextFreeCode finds for
// each row as it goes in: on from the largest key, and where 2147483647 is taken, the lowest free
// keys from 1 on, past the keys in use.
TEST_F(MduDBComTest, NextFreeCodesAreTheKeysOfRowsAddedOneAfterAnother) {
    constexpr qint64 top = 2147483647;
    struct Case {
        const char* name;
        QList<qint64> keys;
        qint32 count;
        std::vector<qint32> expected;
    };
    const Case cases[] = {
        {"none asked", {1, 2}, 0, {}},
        {"empty table", {}, 3, {1, 2, 3}},
        {"above the largest, gaps left", {1, 7}, 2, {8, 9}},
        {"the last keys, then the free ones from 1", {2, top - 3}, 5, {qint32(top - 2), qint32(top - 1), qint32(top), 1, 3}},
        {"the largest taken: free keys from 1 on", {1, 3, 4, 7, top}, 4, {2, 5, 6, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DatabasePtr db = tableWithKeys(c.keys);
        const QString table = QStringLiteral("T_KEYS");
        EXPECT_EQ(NextFreeCodes(*db, table + QStringLiteral("  "), c.count), c.expected);
        std::vector<qint32> oneByOne;
        for (qint32 i = 0; i < c.count; ++i) {
            oneByOne.push_back(NextFreeCode(*db, table));
            db->execute(QStringLiteral("INSERT INTO T_KEYS (F_CODE) VALUES (?)"), {oneByOne.back()});
        }
        EXPECT_EQ(oneByOne, c.expected);
        db->close();
        QFile::remove(file(QStringLiteral("keys.MDB")));
    }
    DatabasePtr db = tableWithKeys({});
    EXPECT_THROW(NextFreeCodes(*db, QStringLiteral("T_NONE"), 1), VbError);
}

TEST_F(MduDBComTest, NextFreeCodeRaisesForAMissingTable) {
    DatabasePtr db = tableWithKeys({});
    try {
        NextFreeCode(*db, QStringLiteral("T_NONE"));
        ADD_FAILURE() << "no error";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::NoSuchTable);
    }
}

// Inside a transaction the next free code follows every change the transaction makes to the
// table, and a rollback takes it back to what the file holds: each answer is the one a fresh
// look at the file gives.
TEST_F(MduDBComTest, NextFreeCodeInATransactionFollowsEveryChangeAndItsRollback) {
    DatabasePtr db = tableWithKeys({1, 2, 3});
    Database& d = *db;
    DatabasePtr other = Database::create(file(QStringLiteral("other.MDB")));
    other->createTable(QStringLiteral("T_KEYS"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)});
    other->close();
    d.execute(QStringLiteral("ATTACH DATABASE ? AS other"), {file(QStringLiteral("other.MDB"))});
    const QString table = QStringLiteral("T_KEYS");
    auto add = [&](qint32 code) {
        RecordsetPtr rs = d.openTable(table);
        rs->addNew();
        rs->setValue(QStringLiteral("F_CODE"), code);
        rs->update();
    };
    auto run = [&](const char* sql) { d.execute(QString::fromLatin1(sql)); };
    struct Step {
        const char* name;
        std::function<void()> change;
        qint32 expected;
    };
    const Step steps[] = {
        {"the first question reads the file", [] {}, 4},
        {"a row added under the code", [&] { add(NextFreeCode(d, table)); }, 5},
        {"a row added above it by SQL", [&] { run("INSERT INTO T_KEYS (F_CODE) VALUES (9)"); }, 10},
        {"a smaller key deleted", [&] { run("DELETE FROM T_KEYS WHERE F_CODE = 2"); }, 10},
        {"the largest key deleted", [&] { run("DELETE FROM T_KEYS WHERE F_CODE = 9"); }, 5},
        {"the largest key moved down", [&] { run("UPDATE T_KEYS SET F_CODE = 0 WHERE F_CODE = 4"); }, 4},
        {"rows added from a query", [&] { run("INSERT INTO T_KEYS (F_CODE) SELECT F_CODE + 20 FROM T_KEYS"); }, 24},
        {"a larger key in the attached file's table of that name",
         [&] { run("INSERT INTO other.T_KEYS (F_CODE) VALUES (100)"); }, 24},
        {"a nested transaction rolled back",
         [&] {
             d.beginTrans();
             add(NextFreeCode(d, table));
             add(NextFreeCode(d, table));
             EXPECT_EQ(NextFreeCode(d, table), 26);
             d.rollback();
         },
         24},
        {"a statement failing after its first row",
         [&] {
             try {
                 run("INSERT INTO T_KEYS (F_CODE) VALUES (40), (23)");
                 ADD_FAILURE() << "the duplicate key was taken";
             } catch (const VbError&) {
             }
         },
         24},
        {"the table emptied at once", [&] { run("DELETE FROM T_KEYS"); }, 1},
        {"the table made again",
         [&] {
             run("DROP TABLE T_KEYS");
             d.createTable(table, {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)});
             add(7);
         },
         8},
    };
    d.beginTrans();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        const QVariant largest = d.scalar(QStringLiteral("SELECT MAX(F_CODE) FROM main.T_KEYS"));
        EXPECT_EQ(NextFreeCode(d, table), IsNull(largest) ? 1 : largest.toInt() + 1);
        EXPECT_EQ(NextFreeCode(d, table), step.expected) << "asked twice without a change";
    }
    d.rollback();
    EXPECT_EQ(NextFreeCode(d, table), 4) << "after the rollback, the file's rows";
    {
        Transaction t(d);
        add(NextFreeCode(d, table));
        EXPECT_EQ(NextFreeCode(d, table), 5);
    }
    EXPECT_EQ(NextFreeCode(d, table), 4) << "after a transaction left without commit";
}

// Outside a transaction every question reads the file, so another connection's rows count at
// once; a transaction starts from the file as it then is.
TEST_F(MduDBComTest, NextFreeCodeCountsAnotherConnectionsRowsOutsideATransaction) {
    DatabasePtr mine = tableWithKeys({1});
    DatabasePtr theirs = Database::open(file(QStringLiteral("keys.MDB")));
    const QString table = QStringLiteral("T_KEYS");
    auto theyAdd = [&](qint32 code) {
        theirs->execute(QStringLiteral("INSERT INTO T_KEYS (F_CODE) VALUES (?)"), {code});
    };

    EXPECT_EQ(NextFreeCode(*mine, table), 2);
    theyAdd(2);
    EXPECT_EQ(NextFreeCode(*mine, table), 3);

    mine->beginTrans();
    const qint32 code = NextFreeCode(*mine, table);
    mine->execute(QStringLiteral("INSERT INTO T_KEYS (F_CODE) VALUES (?)"), {code});
    EXPECT_EQ(NextFreeCode(*mine, table), 4);
    mine->commitTrans();
    theyAdd(4);
    theyAdd(5);
    EXPECT_EQ(NextFreeCode(*mine, table), 6);

    mine->beginTrans();
    EXPECT_EQ(NextFreeCode(*mine, table), 6);
    mine->rollback();
    theyAdd(6);
    mine->beginTrans();
    EXPECT_EQ(NextFreeCode(*mine, table), 7) << "a new transaction reads the file again";
    mine->commitTrans();
}

TEST_F(MduDBComTest, OpenCheckedDatabaseAcceptsOwnFilesInAnyLetterCase) {
    const QString path = file(QStringLiteral("Osmira.MDB"));
    test::makeOwnedDatabase(path, QStringLiteral("pelvaro_09"))->close();
    DatabasePtr db;
    EXPECT_TRUE(OpenCheckedDatabase(db, path, false, false, true));
    ASSERT_TRUE(db);
    EXPECT_TRUE(db->isOpen());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    CloseDatabase(db);
    EXPECT_FALSE(db);
}

// A screen or a print may be the first to open a case file beside which another file's journal
// stands: the journal is set aside, the file opens as it is, and the user is told once, naming
// the file, whether or not the caller asked for messages.
TEST_F(MduDBComTest, OpenCheckedDatabaseTellsOnceOfAnotherFilesJournalSetAside) {
    const QString path = file(QStringLiteral("Osmira.MDB"));
    test::makeOwnedDatabase(path, QStringLiteral("Pelvaro_09"))->close();
    const QByteArray before = test::readFile(path);
    QByteArray page1 = before.left(4096);
    qToBigEndian(qFromBigEndian<quint32>(page1.constData() + 24) + 7, page1.data() + 24);
    test::writeFile(path + QStringLiteral("-journal"), test::craftedJournal({{1, page1}}, quint32(before.size() / 4096)));
    for (const bool showMessages : {false, true}) {
        SCOPED_TRACE(showMessages ? "with messages" : "without messages");
        app.prompter().clear();
        app.prompter().answer(vbOK);
        DatabasePtr db;
        EXPECT_TRUE(OpenCheckedDatabase(db, path, false, false, showMessages));
        CloseDatabase(db);
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_TRUE(app.prompter().boxes()[0].text.contains(path)) << app.prompter().boxes()[0].text.toStdString();
        EXPECT_EQ(test::readFile(path), before);
        // Told once: the next opening says nothing.
        EXPECT_TRUE(OpenCheckedDatabase(db, path, false, false, true));
        CloseDatabase(db);
        EXPECT_EQ(app.prompter().boxes().size(), 1);
        QFile::rename(path + QStringLiteral("-journal.set-aside"), path + QStringLiteral("-journal"));
    }
}

TEST_F(MduDBComTest, AnOfferedConnectionIsReusedOnlyWhileItSeesWhatANewOneWould) {
    const QString path = file(QStringLiteral("Osmira.MDB"));
    DatabasePtr jobs = test::makeOwnedDatabase(path);
    jobs->execute(QStringLiteral("CREATE TABLE T_ROWS (F_CODE INTEGER PRIMARY KEY)"));
    DatabasePtr other = Database::open(path);
    const auto rows = [](Database& db) { return CLng(db.scalar(QStringLiteral("SELECT COUNT(*) FROM T_ROWS"))); };
    const auto reopen = [&] {
        DatabasePtr db;
        // The same file under another spelling.
        EXPECT_TRUE(OpenCheckedDatabase(db, QFileInfo(path).path() + QStringLiteral("/./Osmira.MDB"), false, false, true));
        return db;
    };
    const auto sharesJobs = [&](const DatabasePtr& db) { return db.get() == jobs.get(); };

    {
        SharedDatabaseScope scope{&jobs};
        // The job's connection, with what another connection committed since.
        other->execute(QStringLiteral("INSERT INTO T_ROWS (F_CODE) VALUES (1)"));
        DatabasePtr calculator = reopen();
        EXPECT_TRUE(sharesJobs(calculator));
        EXPECT_EQ(rows(*calculator), 1);
        other->execute(QStringLiteral("INSERT INTO T_ROWS (F_CODE) VALUES (2)"));
        EXPECT_EQ(rows(*calculator), 2);
        CloseDatabase(calculator);
        EXPECT_TRUE(jobs->isOpen()) << "closing the second handle leaves the job's database open";
        EXPECT_EQ(rows(*jobs), 2);

        // While the job's connection is in a transaction, a new connection would not see its rows.
        jobs->beginTrans();
        jobs->execute(QStringLiteral("INSERT INTO T_ROWS (F_CODE) VALUES (3)"));
        DatabasePtr during = reopen();
        EXPECT_FALSE(sharesJobs(during));
        EXPECT_EQ(rows(*during), 2);
        jobs->rollback();
        CloseDatabase(during);
    }
    {
        // A file opened read-only is bounded and never written: it is no connection to lend.
        DatabasePtr readOnly = openReadOnly(path);
        SharedDatabaseScope scope{&readOnly};
        DatabasePtr opened = reopen();
        EXPECT_NE(opened.get(), readOnly.get());
        CloseDatabase(opened);
    }
    // Without the scope the file is opened anew.
    DatabasePtr outside = reopen();
    EXPECT_FALSE(sharesJobs(outside));
    CloseDatabase(outside);

    // The file replaced by another: the job's connection still has the old one, so a new one is
    // opened on the new one, and the job's own reads nothing more through the old one: its next
    // statement opens the file its path names.
    other->close();
    const QString replacement = file(QStringLiteral("replacement.MDB"));
    DatabasePtr made = test::makeOwnedDatabase(replacement);
    made->execute(QStringLiteral("CREATE TABLE T_ROWS (F_CODE INTEGER PRIMARY KEY)"));
    made->close();
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(replacement, path));
    SharedDatabaseScope scope{&jobs};
    DatabasePtr after = reopen();
    EXPECT_FALSE(sharesJobs(after));
    EXPECT_EQ(rows(*after), 0);
    EXPECT_EQ(rows(*jobs), 0);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(MduDBComTest, OpenCheckedDatabaseRefusesForeignAndUnstampedFilesButLeavesThemOpen) {
    struct Case {
        const char* name;
        QString appName;
        bool withRow;
        bool showMsg;
        QString reason;  // empty: no box
    };
    const Case cases[] = {
        {"foreign", QStringLiteral("OtherApp"), true, true, QStringLiteral("(ｱﾌﾟﾘｹｰｼｮﾝが違います)")},
        {"foreign, quiet", QStringLiteral("OtherApp"), true, false, QString()},
        {"empty T_VER", QString(), false, true, QStringLiteral("(T_VERなし)")},
        {"Null owner", QString(), true, true, QStringLiteral("(ｱﾌﾟﾘｹｰｼｮﾝが違います)")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.prompter().clear();
        const QString path = file(QStringLiteral("case%1.MDB").arg(n++));
        DatabasePtr made = test::makeOwnedDatabase(path, c.appName, c.withRow);
        if (c.withRow && c.appName.isEmpty())
            made->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = NULL"));
        made->close();
        if (!c.reason.isEmpty())
            app.prompter().answer(vbOK);
        DatabasePtr db;
        EXPECT_FALSE(OpenCheckedDatabase(db, path, false, false, c.showMsg));
        ASSERT_TRUE(db);
        EXPECT_TRUE(db->isOpen());
        if (c.reason.isEmpty()) {
            EXPECT_TRUE(app.prompter().boxes().isEmpty());
        } else {
            ASSERT_EQ(app.prompter().boxes().size(), 1);
            const auto& box = app.prompter().boxes().first();
            EXPECT_EQ(box.title, QStringLiteral("ペルバロ"));
            EXPECT_EQ(box.text, notOurs(path, c.reason));
            EXPECT_EQ(box.icon, MsgIcon::Exclamation);
            EXPECT_EQ(box.buttons, MsgButtons::Ok);
        }
        CloseDatabase(db);
    }
}

TEST_F(MduDBComTest, OpenCheckedDatabaseFailuresKeepTheHandleAndReportAsTheyShould) {
    const QString missing = file(QStringLiteral("missing.MDB"));
    const QString junk = file(QStringLiteral("junk.MDB"));
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(2048, 'j'));
    f.close();
    const QString noVer = file(QStringLiteral("nover.MDB"));
    Database::create(noVer)->close();
    const QString own = file(QStringLiteral("own.MDB"));
    test::makeOwnedDatabase(own)->close();

    // A handle passed in keeps its value when the open fails.
    DatabasePtr sentinel = test::makeOwnedDatabase(file(QStringLiteral("sentinel.MDB")));

    // Missing file, not a database, damaged: known causes, said plainly with the file and what to
    // do; a caller that asks for no message gets none.
    const QString damaged = file(QStringLiteral("damaged.MDB"));
    {
        test::makeOwnedDatabase(damaged)->close();
        QFile d(damaged);
        ASSERT_TRUE(d.open(QIODevice::ReadWrite));
        const qint64 size = d.size();
        ASSERT_GE(size, 2048);
        // The header stays; the pages after it are overwritten.
        d.seek(1024);
        d.write(QByteArray(size - 1024, '\x5A'));
    }
    struct Case {
        const char* what;
        QString path;
        bool showMsg;
        const char* whatToDo;
    };
    const char* const lookForIt = "ファイルが移動または削除されていないか確認してください。";
    const char* const repair = "「修復と最適化」で修復できる場合があります。";
    const Case cases[] = {
        {"missing", missing, true, lookForIt},
        {"missing, no ownership warning asked", missing, false, lookForIt},
        {"not a database", junk, true, repair},
        {"not a database, no ownership warning asked", junk, false, repair},
        {"damaged", damaged, true, repair},
    };
    DatabasePtr db = sentinel;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        if (c.showMsg)
            app.prompter().answer(vbOK);
        db = sentinel;
        EXPECT_FALSE(OpenCheckedDatabase(db, c.path, false, false, c.showMsg));
        if (db != sentinel)
            CloseDatabase(db);
        if (!c.showMsg) {
            EXPECT_TRUE(app.prompter().boxes().isEmpty());
            continue;
        }
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_TRUE(test::isPlainBoxNaming(app.prompter().boxes().first(), c.path, QString::fromUtf8(c.whatToDo)));
    }
    db = sentinel;
    app.prompter().clear();
    app.prompter().answer(vbOK);
    EXPECT_FALSE(OpenCheckedDatabase(db, missing, false, false, true));
    EXPECT_EQ(db, sentinel) << "a handle passed in keeps its value when the open fails";
    app.prompter().answer(vbOK);
    EXPECT_FALSE(OpenCheckedDatabase(db, junk, false, false, true));
    EXPECT_EQ(db, sentinel);

    // No T_VER table: the box, and the database stays open in the handle.
    app.prompter().clear();
    app.prompter().answer(vbOK);
    EXPECT_FALSE(OpenCheckedDatabase(db, noVer, false, false, true));
    EXPECT_NE(db, sentinel);
    EXPECT_TRUE(db && db->isOpen());
    EXPECT_EQ(app.prompter().boxes().size(), 1);
    CloseDatabase(db);

    // Held exclusively: silent for an exclusive open, the box for a shared one.
    app.prompter().clear();
    DatabasePtr holder;
    ASSERT_TRUE(OpenCheckedDatabase(holder, own, true, false, true));
    db = nullptr;
    EXPECT_FALSE(OpenCheckedDatabase(db, own, true, false, true));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    app.prompter().answer(vbOK);
    EXPECT_FALSE(OpenCheckedDatabase(db, own, false, false, true));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(test::isPlainBoxNaming(
        app.prompter().boxes().first(), own,
        QStringLiteral("そのファイルを使っているほかのプログラムを終了してから、もう一度操作してください。")));
    EXPECT_FALSE(db);
}

// The open for a caller that needs the file further on: nothing is said here; whatever keeps the
// file from being used (gone, another program's, noted damaged) is kept, naming the file, for the
// caller to raise where it needs it, so that the user's act says it once.
TEST_F(MduDBComTest, OpenOwnedDatabaseKeepsWhyAFileCannotBeUsedForTheCallerToSay) {
    const QString own = file(QStringLiteral("own.MDB"));
    test::makeOwnedDatabase(own)->close();
    const QString foreign = file(QStringLiteral("foreign.MDB"));
    test::makeOwnedDatabase(foreign)->close();
    test::makeFaulty(foreign, test::DatabaseFault::Foreign);
    const QString damaged = file(QStringLiteral("damaged.MDB"));
    test::makeOwnedDatabase(damaged)->close();
    test::makeFaulty(damaged, test::DatabaseFault::NotedDamaged);
    const QString missing = file(QStringLiteral("missing.MDB"));
    struct Case {
        const char* what;
        QString path;
        long kept;  // the number of the failure kept, 0 for none (the file opened)
    };
    const Case cases[] = {
        {"our own file", own, 0},
        {"a missing file", missing, dberr::FileNotFound},
        {"another program's file", foreign, dberr::UnrecognisedFormat},
        {"a file noted damaged", damaged, dberr::CannotOpen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        DatabasePtr db;
        std::exception_ptr failure = std::make_exception_ptr(VbError(dberr::Generic, QStringLiteral("earlier")));
        EXPECT_EQ(OpenOwnedDatabase(db, c.path, failure), c.kept == 0);
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        if (!c.kept) {
            EXPECT_FALSE(failure);
            EXPECT_TRUE(db && db->isOpen());
        } else {
            ASSERT_TRUE(failure);
            try {
                std::rethrow_exception(failure);
            } catch (const VbError& e) {
                EXPECT_EQ(e.number(), c.kept);
                EXPECT_TRUE(e.description().contains(c.path)) << e.description().toStdString();
            }
        }
        CloseDatabase(db);
    }
}

TEST_F(MduDBComTest, ClosingEmptyHandlesDoesNothing) {
    DatabasePtr db;
    RecordsetPtr rs;
    CloseDatabase(db);
    CloseRecordset(rs);
    CloseDatabase(db);
    EXPECT_FALSE(db);
    EXPECT_FALSE(rs);
}

TEST_F(MduDBComTest, CloseFolderDatabasesClosesFilesOpenedUnderAnySpelling) {
    QDir().mkpath(file(QStringLiteral("case")));
    QDir().mkpath(file(QStringLiteral("other")));
    test::makeOwnedDatabase(file(QStringLiteral("case/Osmira.MDB")))->close();
    test::makeOwnedDatabase(file(QStringLiteral("other/Osmira.MDB")))->close();
    DatabasePtr a, b, c;
    ASSERT_TRUE(OpenCheckedDatabase(a, file(QStringLiteral("case//Osmira.MDB")), false, false, true));
    ASSERT_TRUE(OpenCheckedDatabase(b, file(QStringLiteral("other/../case/./Osmira.MDB")), false, false, true));
    ASSERT_TRUE(OpenCheckedDatabase(c, file(QStringLiteral("other/Osmira.MDB")), false, false, true));
    CloseFolderDatabases(file(QStringLiteral("case/")));
    EXPECT_FALSE(a->isOpen());
    EXPECT_FALSE(b->isOpen());
    EXPECT_TRUE(c->isOpen());
}

TEST_F(MduDBComTest, CompactDBChecksAndCompactsAndSaysWhetherItDid) {
    const QString path = file(QStringLiteral("Hijun.MDB"));
    {
        DatabasePtr db = test::makeOwnedDatabase(path);
        db->createTable(QStringLiteral("T_BIG"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                  FieldDef::make(QStringLiteral("F_TEXT"), FieldType::Memo)});
        Transaction t(*db);
        for (int i = 1; i <= 200; ++i)
            db->execute(QStringLiteral("INSERT INTO T_BIG VALUES (?, ?)"), {i, QString(2000, QLatin1Char('x'))});
        t.commit();
        db->execute(QStringLiteral("DELETE FROM T_BIG"));
    }
    const qint64 before = QFileInfo(path).size();
    EXPECT_TRUE(CompactDB(path));
    EXPECT_LT(QFileInfo(path).size(), before / 4);
    DatabasePtr check;
    EXPECT_TRUE(OpenCheckedDatabase(check, path, false, false, true));
    // In use elsewhere, and not a database at all: False.
    EXPECT_FALSE(CompactDB(path));
    CloseDatabase(check);
    QFile junk(file(QStringLiteral("junk.MDB")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a database");
    junk.close();
    EXPECT_FALSE(CompactDB(junk.fileName()));
}

TEST_F(MduDBComTest, CreateJetDatabaseSaysWhyItFailed) {
    DatabasePtr db;
    EXPECT_TRUE(CreateJetDatabase(db, file(QStringLiteral("new.MDB"))));
    CloseDatabase(db);
    struct Case {
        QString path;
        QString text;
    };
    const Case cases[] = {
        {file(QStringLiteral("new.MDB")), QStringLiteral("指定ファイルは既に存在します。")},
        {file(QStringLiteral("no/such/folder/new.MDB")), QStringLiteral("ファイル名が不正です。")},
    };
    for (const Case& c : cases) {
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_FALSE(CreateJetDatabase(db, c.path));
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes().first().text, c.text);
        EXPECT_EQ(app.prompter().boxes().first().icon, MsgIcon::None);
    }
}

}  // namespace

// 修復と最適化 never loses what it was given. Beside each file a journal: its play-back proven on a
// copy (played, nothing kept), or refused (the file repaired as it stands on a copy, the file and
// journal kept beside it under names told once), or a file that cannot be repaired (file and
// journal byte for byte as before, nothing left beside them).
TEST_F(MduDBComTest, ARepairNeverLosesWhatItWasGiven) {
    const QString path = file(QStringLiteral("Osmira.MDB"));
    const QByteArray whole = test::makeRows(path);
    const QByteArray ownJournal = test::killedAfterTheFileWasWritten(path);
    ASSERT_FALSE(ownJournal.isEmpty()) << "no kill came after the file was written";
    const QByteArray halfWritten = test::readFile(path);
    const quint32 pages = quint32(whole.size() / 4096);
    qint64 tablePage = 0;
    {
        DatabasePtr db = Database::open(path);
        QFile::remove(path + QStringLiteral("-journal.set-aside"));
        tablePage = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'T_RUIJI'")).toLongLong();
    }
    test::writeFile(path, whole);
    // A sibling copy's journal: page 1 the file's own, a table page of another file's.
    const QByteArray siblings = test::craftedJournal({{1, whole.left(4096)}, {quint32(tablePage), QByteArray(4096, 'S')}}, pages);
    QByteArray rowsLost = whole;
    rowsLost.replace(int((tablePage - 1) * 4096), 4096, QByteArray(4096, '\0'));
    // A byte the checksum of the first record counts (every 200th from the page's end).
    QByteArray badChecksum = ownJournal;
    badChecksum[512 + 4 + 96] = char(badChecksum[512 + 4 + 96] ^ 0x55);

    enum class Outcome { Played, RepairedKeepingBoth, Unrepaired };
    struct Case {
        const char* what;
        QByteArray file;
        QByteArray journal;
        Outcome outcome;
    };
    const Case cases[] = {
        {"the file's own journal", halfWritten, ownJournal, Outcome::Played},
        {"a sibling copy's journal beside a whole file", whole, siblings, Outcome::RepairedKeepingBoth},
        {"a sibling copy's journal beside a file whose rows are damaged", rowsLost, siblings, Outcome::Unrepaired},
        {"the file's own journal cut short", halfWritten, ownJournal.left(ownJournal.size() / 2), Outcome::Unrepaired},
        {"the file's own journal with a checksum that fails", halfWritten, badChecksum, Outcome::Unrepaired},
    };
    const QString journal = path + QStringLiteral("-journal");
    const QString kept = path + QStringLiteral(".修復前");
    const QString keptJournal = journal + QStringLiteral(".set-aside");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(path, c.file);
        test::writeFile(journal, c.journal);
        TakeDatabaseNotices();
        QString why;
        const bool done = CompactDB(path, &why);
        const QStringList notices = TakeDatabaseNotices();
        switch (c.outcome) {
        case Outcome::Played:
            EXPECT_TRUE(done) << why.toStdString();
            EXPECT_TRUE(notices.isEmpty()) << notices.join(QLatin1Char('\n')).toStdString();
            EXPECT_FALSE(QFile::exists(kept));
            break;
        case Outcome::RepairedKeepingBoth:
            EXPECT_TRUE(done) << why.toStdString();
            EXPECT_EQ(test::readFile(kept), c.file);
            EXPECT_EQ(test::readFile(keptJournal), c.journal);
            ASSERT_EQ(notices.size(), 1);
            EXPECT_TRUE(notices[0].contains(kept) && notices[0].contains(keptJournal)) << notices[0].toStdString();
            break;
        case Outcome::Unrepaired:
            // A half-written file may still be whole as it stands: then it is repaired, both kept.
            if (done) {
                EXPECT_EQ(test::readFile(kept), c.file);
                EXPECT_EQ(test::readFile(keptJournal), c.journal);
                break;
            }
            EXPECT_EQ(test::readFile(path), c.file);
            EXPECT_EQ(test::readFile(journal), c.journal);
            EXPECT_FALSE(QFile::exists(kept));
            EXPECT_FALSE(QFile::exists(path + QStringLiteral(".pelrepair")));
            EXPECT_EQ(why, QStringLiteral("破損しているため、修復できませんでした。"));
            break;
        }
        if (done) {
            DatabasePtr db = Database::open(path);
            EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
            // Every row as the file had it before the write the kill cut off, or as it stood.
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI WHERE F_NAME LIKE 'old%'")), QVariant(600));
        }
        QFile::remove(kept);
        QFile::remove(keptJournal);
        QFile::remove(journal);
    }
}

// What keeps 修復と最適化 from making or writing its copy (a place that cannot be written, a full
// disk) is said as that, naming the place (the file's, or the user's own folder where the copy is
// repaired), not as damage the file does not have; the file and its journal stay byte for byte, and
// nothing is left beside them.
TEST_F(MduDBComTest, ARepairThePlaceOrDiskRefusesSaysWhyAndLeavesTheFile) {
    const QString folder = file(QStringLiteral("case"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/Osmira.MDB");
    const QByteArray whole = test::makeRows(path);
    qint64 indexPage = 0;
    {
        DatabasePtr db = Database::open(path);
        indexPage = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'IX_NAME'")).toLongLong();
    }
    ASSERT_GT(indexPage, 1);
    QByteArray indexLost = whole;
    indexLost.replace(int((indexPage - 1) * 4096), 4096, QByteArray(4096, '\0'));
    // Another copy's journal beside a whole file: the file is repaired as it stands, on a copy.
    const QByteArray siblings =
        test::craftedJournal({{1, whole.left(4096)}, {quint32(indexPage), QByteArray(4096, 'S')}},
                             quint32(whole.size() / 4096));
    const QString journal = path + QStringLiteral("-journal");

    struct Case {
        const char* what;
        QByteArray file;
        QByteArray journal;  // empty: none
        bool readOnly;       // else the disk fills as the copy is written
        QString why;
    };
    const Case cases[] = {
        {"another copy's journal, in a place that cannot be written", whole, siblings, true,
         QStringLiteral("書き込みできない場所にあります。")},
        {"an index damaged, the disk full", indexLost, QByteArray(), false,
         QStringLiteral("ディスクの空き容量が不足しているため、'%1' に書き込めません。").arg(privateRunFolder())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::writeFile(path, c.file);
        QFile::remove(journal);
        if (!c.journal.isEmpty())
            test::writeFile(journal, c.journal);
        const QStringList before = QDir(folder).entryList(QDir::Files);
        QString why;
        bool done = true;
        if (c.readOnly) {
            test::ReadOnlyPlace place(folder);
            if (!place.holds())
                GTEST_SKIP() << place.why().toStdString();
            done = CompactDB(path, &why);
        } else {
            test::FullDisk disk;
            disk.full(QStringLiteral("pelrepair"));
            done = CompactDB(path, &why);
        }
        EXPECT_FALSE(done);
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(test::readFile(path), c.file);
        if (!c.journal.isEmpty()) {
            EXPECT_EQ(test::readFile(journal), c.journal);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), before);
        TakeDatabaseNotices();
    }
}
