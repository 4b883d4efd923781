#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/RowWrite.h"
#include "core/platform/db/TransactionAcross.h"
#include "support/JournalPages.h"
#include "support/KilledWrites.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

// Two files of one case as the program keeps them: each has its own tables and both have T_VER.
class TransactionAcrossTest : public ::testing::Test {
protected:
    void SetUp() override {
        osmiraPath = dir.filePath(QStringLiteral("Osmira.MDB"));
        hikakuPath = dir.filePath(QStringLiteral("Hikaku.MDB"));
        osmira = Database::create(osmiraPath);
        hikaku = Database::create(hikakuPath);
        const QList<FieldDef> fields{FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                     FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 10)};
        osmira->createTable(QStringLiteral("T_RUIJI"), fields);
        hikaku->createTable(QStringLiteral("T_KOUJI"), fields);
        for (const DatabasePtr& db : {osmira, hikaku}) {
            db->createTable(QStringLiteral("T_VER"), fields);
            db->execute(QStringLiteral("INSERT INTO T_VER (F_CODE, F_NAME) VALUES (1, ?)"),
                        {db == osmira ? QStringLiteral("osmira") : QStringLiteral("hikaku")});
        }
        osmira->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (1, 'old')"));
        hikaku->execute(QStringLiteral("INSERT INTO T_KOUJI (F_CODE, F_NAME) VALUES (1, 'old')"));
    }

    // The rows of a table as another program reads the file: what is on disk. (A connection of
    // this process would join a write across the file.)
    static QStringList onDisk(const QString& path, const QString& table) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* stmt = nullptr;
        const QByteArray sql = QStringLiteral("SELECT F_CODE, F_NAME FROM %1 ORDER BY F_CODE").arg(table).toUtf8();
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr), SQLITE_OK);
        QStringList rows;
        while (stmt && sqlite3_step(stmt) == SQLITE_ROW)
            rows << QStringLiteral("%1:%2")
                        .arg(sqlite3_column_int(stmt, 0))
                        .arg(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1))));
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return rows;
    }
    // Gives both files (closed) a time long past, so that any write shows in it; answers their bytes.
    std::array<QByteArray, 2> agedFiles() const {
        std::array<QByteArray, 2> bytes;
        const QString paths[2] = {osmiraPath, hikakuPath};
        for (int i = 0; i < 2; ++i) {
            QFile file(paths[i]);
            EXPECT_TRUE(file.open(QIODevice::ReadWrite));
            EXPECT_TRUE(file.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
            bytes[size_t(i)] = file.readAll();
        }
        return bytes;
    }
    // The same, both files then opened again.
    std::array<QByteArray, 2> agedAndOpened() {
        const std::array<QByteArray, 2> bytes = agedFiles();
        osmira = Database::open(osmiraPath);
        hikaku = Database::open(hikakuPath);
        return bytes;
    }
    static QDateTime modifiedAt(const QString& path) {
        return QFileInfo(path).fileTime(QFileDevice::FileModificationTime).toUTC();
    }
    static inline const QDateTime kLongAgo{QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC};
    // How many of the files have a journal beside them that holds a page, each expected to hold
    // page 1 first (a write stopped before its n-th file operation).
    static int journalsWithPage1First(const QStringList& files, long n) {
        int journals = 0;
        for (const QString& file : files) {
            QFile journal(file + QStringLiteral("-journal"));
            if (!journal.open(QIODevice::ReadOnly))
                continue;
            if (const std::optional<quint32> first = test::firstJournaledPage(journal.readAll())) {
                ++journals;
                EXPECT_EQ(*first, 1u) << file.toStdString() << " stopped before operation " << n;
            }
        }
        return journals;
    }
    // The pair copied into the folder (made anew), each file given a full-text table of the
    // module's (T_NOTE) that holds one note.
    void copiedWithNotes(const QString& folder, const char* module) const {
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        for (const QString& name : {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")}) {
            ASSERT_TRUE(QFile::copy(dir.filePath(name), folder + QLatin1Char('/') + name));
            DatabasePtr db = Database::open(folder + QLatin1Char('/') + name);
            db->execute(QStringLiteral("CREATE VIRTUAL TABLE T_NOTE USING %1(F_TEXT)").arg(QLatin1String(module)));
            db->execute(QStringLiteral("INSERT INTO T_NOTE (F_TEXT) VALUES ('old note')"));
        }
    }
    QStringList ruiji() const { return onDisk(osmiraPath, QStringLiteral("T_RUIJI")); }
    QStringList kouji() const { return onDisk(hikakuPath, QStringLiteral("T_KOUJI")); }

    QTemporaryDir dir;
    QString osmiraPath, hikakuPath;
    DatabasePtr osmira, hikaku;
};

TEST_F(TransactionAcrossTest, BothFilesCommitTogetherThroughEveryConnectionOfThem) {
    // Another part of the program holds its own connection to the second file, opened before
    // the write; a third is opened in the middle of it (as a recomputation does).
    DatabasePtr otherHikaku = Database::open(hikakuPath);
    {
        TransactionAcross t(*osmira, *hikaku);
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new' WHERE F_CODE = 1"));
        hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new' WHERE F_CODE = 1"));
        RecordsetPtr rs = otherHikaku->openDynaset(QStringLiteral("SELECT * FROM T_KOUJI"));
        rs->addNew();
        rs->setValue(QStringLiteral("F_CODE"), 2);
        rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("added"));
        rs->update();
        DatabasePtr lateHikaku = Database::open(hikakuPath);
        // The write's own rows are seen through every connection of the file.
        EXPECT_EQ(lateHikaku->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI WHERE F_NAME <> 'old'")).toInt(), 2);
        lateHikaku->execute(QStringLiteral("DELETE FROM T_KOUJI WHERE F_NAME = 'added'"));
        lateHikaku->execute(QStringLiteral("INSERT INTO T_KOUJI (F_CODE, F_NAME) VALUES (3, 'late')"));
        // Nothing is on disk before the commit.
        EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:old")});
        t.commit();
    }
    EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:new")});
    EXPECT_EQ(kouji(), (QStringList{QStringLiteral("1:new"), QStringLiteral("3:late")}));
    // Afterwards each connection works on its own file again.
    otherHikaku->execute(QStringLiteral("INSERT INTO T_KOUJI (F_CODE, F_NAME) VALUES (4, 'own')"));
    EXPECT_EQ(kouji(), (QStringList{QStringLiteral("1:new"), QStringLiteral("3:late"), QStringLiteral("4:own")}));
    EXPECT_FALSE(osmira->tableExists(QStringLiteral("T_KOUJI")));
}

// A failure at any point of the write leaves both files as they were.
// A write across two files that changes nothing in either ends without writing: both files keep
// their bytes and their times, and no journal is left beside either.
TEST_F(TransactionAcrossTest, AWriteAcrossTwoFilesThatChangesNothingWritesNeither) {
    osmira->close();
    hikaku->close();
    const std::array<QByteArray, 2> before = agedFiles();
    const QString paths[2] = {osmiraPath, hikakuPath};
    osmira = Database::open(osmiraPath);
    hikaku = Database::open(hikakuPath);
    EXPECT_TRUE(inOneTransactionAcross(*osmira, *hikaku, [&] {
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'old' WHERE F_CODE = 1"));
        hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = F_NAME"));
        RecordsetPtr rs = hikaku->openDynaset(QStringLiteral("SELECT * FROM T_VER"));
        rs->edit();
        rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("hikaku"));
        rs->update();
    }));
    osmira->close();
    hikaku->close();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(paths[i].toStdString());
        QFile file(paths[i]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before[size_t(i)]);
        EXPECT_EQ(modifiedAt(paths[i]), kLongAgo);
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({QStringLiteral("Hikaku.MDB"), QStringLiteral("Osmira.MDB")}));
    // The same write giving one row another value commits both files together.
    osmira = Database::open(osmiraPath);
    hikaku = Database::open(hikakuPath);
    EXPECT_TRUE(inOneTransactionAcross(*osmira, *hikaku, [&] {
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'old' WHERE F_CODE = 1"));
        hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
    }));
    EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:new")});
}

// A write across two files that changes one of them commits that one alone: the other, read or not
// reached at all, keeps its bytes and its time. Either file may be the one changed.
TEST_F(TransactionAcrossTest, AWriteAcrossTwoFilesLeavesTheFileItDidNotWriteAsItWas) {
    struct Case {
        const char* name;
        bool firstChanged;  // else the second
        std::function<void(Database& changed, Database& other)> work;
    };
    const auto change = [](Database& db) {
        db.execute(QStringLiteral("UPDATE T_VER SET F_NAME = 'changed' WHERE F_CODE = 1"));
    };
    const Case cases[] = {
        {"the second file not reached", true, [&](Database& changed, Database&) { change(changed); }},
        {"the second file read before and after the change", true,
         [&](Database& changed, Database& other) {
             EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI")), QVariant(1));
             change(changed);
             RecordsetPtr rs = other.openDynaset(QStringLiteral("SELECT * FROM T_VER"));
             EXPECT_EQ(rs->value(QStringLiteral("F_NAME")), QVariant(QStringLiteral("hikaku")));
         }},
        {"the first file read, the second changed", false,
         [&](Database& changed, Database& other) {
             EXPECT_EQ(other.scalar(QStringLiteral("SELECT F_NAME FROM T_VER")), QVariant(QStringLiteral("osmira")));
             change(changed);
         }},
    };
    osmira->close();
    hikaku->close();
    const QString paths[2] = {osmiraPath, hikakuPath};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<QByteArray, 2> before = agedFiles();
        osmira = Database::open(osmiraPath);
        hikaku = Database::open(hikakuPath);
        EXPECT_TRUE(inOneTransactionAcross(*osmira, *hikaku, [&] {
            c.work(c.firstChanged ? *osmira : *hikaku, c.firstChanged ? *hikaku : *osmira);
        }));
        osmira->close();
        hikaku->close();
        const int changed = c.firstChanged ? 0 : 1;
        EXPECT_EQ(onDisk(paths[changed], QStringLiteral("T_VER")), QStringList{QStringLiteral("1:changed")});
        EXPECT_NE(modifiedAt(paths[changed]), kLongAgo);
        const int other = 1 - changed;
        QFile file(paths[other]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before[size_t(other)]);
        EXPECT_EQ(modifiedAt(paths[other]), kLongAgo);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  QStringList({QStringLiteral("Hikaku.MDB"), QStringLiteral("Osmira.MDB")}));
        // Put back for the next case.
        DatabasePtr db = Database::open(paths[changed]);
        db->execute(QStringLiteral("UPDATE T_VER SET F_NAME = ?"),
                    {c.firstChanged ? QStringLiteral("osmira") : QStringLiteral("hikaku")});
        db->close();
    }
}

// A save across the two files that gives one file's rows the values they hold, through a record's
// keyed write or a dynaset's edit, before or after the other file's change, commits the changed file
// alone: the other keeps its bytes (its change counter) and its time. A keyed write that does change
// a value commits both.
TEST_F(TransactionAcrossTest, ASaveAcrossTwoFilesCommitsOnlyTheFileWhoseRowsItChanged) {
    const auto keyedWrite = [](Database& db, const QString& table, const QString& name) {
        RowWrite row(db, table);
        row.setValue(row.fieldIndex(QStringLiteral("F_NAME")), name);
        row.updateByKey(1);
    };
    const auto dynasetEdit = [](Database& db, const QString& table, const QString& name) {
        RecordsetPtr rs = db.openDynaset(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = 1").arg(table));
        rs->edit();
        rs->setValue(QStringLiteral("F_NAME"), name);
        rs->update();
    };
    struct Case {
        const char* name;
        bool firstChanged;     // else the second
        bool otherWrittenToo;  // the other file is given a value it does not hold
        std::function<void(Database& changed, Database& other, const QString& otherTable)> work;
    };
    const auto change = [](Database& db) {
        db.execute(QStringLiteral("UPDATE T_VER SET F_NAME = 'changed' WHERE F_CODE = 1"));
    };
    const Case cases[] = {
        {"keyed write of the second file after the first's change", true, false,
         [&](Database& changed, Database& other, const QString& table) {
             change(changed);
             keyedWrite(other, table, QStringLiteral("old"));
         }},
        {"keyed write of the second file before the first's change", true, false,
         [&](Database& changed, Database& other, const QString& table) {
             keyedWrite(other, table, QStringLiteral("old"));
             change(changed);
         }},
        {"keyed write of the first file, the second changed", false, false,
         [&](Database& changed, Database& other, const QString& table) {
             keyedWrite(other, table, QStringLiteral("old"));
             change(changed);
             keyedWrite(other, table, QStringLiteral("old"));
         }},
        {"dynaset edit of the second file around the first's change", true, false,
         [&](Database& changed, Database& other, const QString& table) {
             dynasetEdit(other, table, QStringLiteral("old"));
             change(changed);
             dynasetEdit(other, table, QStringLiteral("old"));
         }},
        {"a letter's case is a change", true, true,
         [&](Database& changed, Database& other, const QString& table) {
             change(changed);
             keyedWrite(other, table, QStringLiteral("OLD"));
         }},
    };
    osmira->close();
    hikaku->close();
    const QString paths[2] = {osmiraPath, hikakuPath};
    const QString tables[2] = {QStringLiteral("T_RUIJI"), QStringLiteral("T_KOUJI")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<QByteArray, 2> before = agedAndOpened();
        const int changed = c.firstChanged ? 0 : 1;
        const int other = 1 - changed;
        EXPECT_TRUE(inOneTransactionAcross(*osmira, *hikaku, [&] {
            c.work(c.firstChanged ? *osmira : *hikaku, c.firstChanged ? *hikaku : *osmira, tables[other]);
        }));
        osmira->close();
        hikaku->close();
        EXPECT_EQ(onDisk(paths[changed], QStringLiteral("T_VER")), QStringList{QStringLiteral("1:changed")});
        EXPECT_NE(modifiedAt(paths[changed]), kLongAgo);
        QFile file(paths[other]);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        if (c.otherWrittenToo) {
            EXPECT_EQ(onDisk(paths[other], tables[other]), QStringList{QStringLiteral("1:OLD")});
            EXPECT_NE(modifiedAt(paths[other]), kLongAgo);
        } else {
            EXPECT_EQ(file.readAll(), before[size_t(other)]);
            EXPECT_EQ(modifiedAt(paths[other]), kLongAgo);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  QStringList({QStringLiteral("Hikaku.MDB"), QStringLiteral("Osmira.MDB")}));
        // Put back for the next case.
        for (int i = 0; i < 2; ++i) {
            DatabasePtr db = Database::open(paths[i]);
            db->execute(QStringLiteral("UPDATE T_VER SET F_NAME = ?"),
                        {i == 0 ? QStringLiteral("osmira") : QStringLiteral("hikaku")});
            db->execute(QStringLiteral("UPDATE %1 SET F_NAME = 'old'").arg(tables[i]));
            db->close();
        }
    }
}

// A write across two files whose statements change no row of one file (an UPDATE or DELETE that
// finds no row, run as a statement of its own text, or a recordset's edit giving a row the value
// it holds) leaves that file unwritten: its bytes (page 1, its change counter) and its time stay,
// and no journal is left beside it; the other file commits as before. Neither changed: neither
// is written.
TEST_F(TransactionAcrossTest, AFileWhoseStatementsChangeNoRowIsNotWrittenByTheCommit) {
    enum Unchanged { First, Second, Both };
    const auto findsNoRow = [](Database& db, const QString& table) {
        EXPECT_EQ(db.execute(QStringLiteral("UPDATE %1 SET F_NAME = 'x' WHERE F_CODE = 99").arg(table)), 0);
        EXPECT_EQ(db.execute(QStringLiteral("DELETE FROM %1 WHERE F_NAME = 'none'").arg(table)), 0);
    };
    const auto editsAsItIs = [](Database& db, const QString& table) {
        RecordsetPtr rs = db.openDynaset(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = 1").arg(table));
        rs->edit();
        rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("old"));
        rs->update();
        RecordsetPtr none = db.openDynaset(QStringLiteral("SELECT * FROM %1 WHERE F_CODE = 99").arg(table));
        EXPECT_TRUE(none->eof());
    };
    struct Case {
        const char* name;
        Unchanged unchanged;
        std::function<void(Database& db, const QString& table)> nothing;
    };
    const Case cases[] = {
        {"the first file by execute", First, findsNoRow},
        {"the second file by execute", Second, findsNoRow},
        {"both files by execute", Both, findsNoRow},
        {"the first file by recordset", First, editsAsItIs},
        {"the second file by recordset", Second, editsAsItIs},
        {"both files by recordset", Both, editsAsItIs},
    };
    osmira->close();
    hikaku->close();
    const QString paths[2] = {osmiraPath, hikakuPath};
    const QString tables[2] = {QStringLiteral("T_RUIJI"), QStringLiteral("T_KOUJI")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::array<QByteArray, 2> before = agedAndOpened();
        Database* dbs[2] = {osmira.get(), hikaku.get()};
        const bool unchanged[2] = {c.unchanged != Second, c.unchanged != First};
        EXPECT_TRUE(inOneTransactionAcross(*osmira, *hikaku, [&] {
            // The unchanged file's statements run both before and after the other's change.
            for (int i = 0; i < 2; ++i) {
                if (unchanged[i])
                    c.nothing(*dbs[i], tables[i]);
            }
            for (int i = 0; i < 2; ++i) {
                if (!unchanged[i])
                    dbs[i]->execute(QStringLiteral("UPDATE T_VER SET F_NAME = 'changed' WHERE F_CODE = 1"));
            }
            for (int i = 0; i < 2; ++i) {
                if (unchanged[i])
                    c.nothing(*dbs[i], tables[i]);
            }
        }));
        osmira->close();
        hikaku->close();
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(paths[i].toStdString());
            QFile file(paths[i]);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            if (unchanged[i]) {
                EXPECT_EQ(file.readAll(), before[size_t(i)]);
                EXPECT_EQ(modifiedAt(paths[i]), kLongAgo);
            } else {
                EXPECT_EQ(onDisk(paths[i], QStringLiteral("T_VER")), QStringList{QStringLiteral("1:changed")});
                EXPECT_NE(modifiedAt(paths[i]), kLongAgo);
            }
            EXPECT_EQ(onDisk(paths[i], tables[i]), QStringList{QStringLiteral("1:old")});
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  QStringList({QStringLiteral("Hikaku.MDB"), QStringLiteral("Osmira.MDB")}));
        // Put back for the next case.
        for (int i = 0; i < 2; ++i) {
            DatabasePtr db = Database::open(paths[i]);
            db->execute(QStringLiteral("UPDATE T_VER SET F_NAME = ?"),
                        {i == 0 ? QStringLiteral("osmira") : QStringLiteral("hikaku")});
            db->close();
        }
    }
}

TEST_F(TransactionAcrossTest, AFailureAnywhereLeavesBothFilesAsTheyWere) {
    struct Case {
        const char* name;
        std::function<void(Database& os, Database& hk)> work;
    };
    const auto writeBoth = [](Database& os, Database& hk) {
        os.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
        hk.execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
    };
    const std::vector<Case> cases{
        {"second file refuses its write after the first was written",
         [&](Database& os, Database& hk) {
             os.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
             hk.execute(QStringLiteral("INSERT INTO T_KOUJI (F_CODE, F_NAME) VALUES (1, 'dup')"));
         }},
        {"first file fails after the second was written",
         [&](Database& os, Database& hk) {
             hk.execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
             os.execute(QStringLiteral("UPDATE T_NONE SET F_NAME = 'new'"));
         }},
        {"a nested transaction of a file commits, then the caller fails",
         [&](Database& os, Database& hk) {
             {
                 Transaction inner(hk);
                 writeBoth(os, hk);
                 inner.commit();
             }
             throw VbError(dberr::Generic, QStringLiteral("after the inner commit"));
         }},
        {"a table is created through the second file",
         [&](Database& os, Database& hk) {
             writeBoth(os, hk);
             hk.createTable(QStringLiteral("T_NEW"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(inOneTransactionAcross(*osmira, *hikaku, [&] { c.work(*osmira, *hikaku); }));
        EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:old")});
        EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:old")});
        EXPECT_FALSE(osmira->tableExists(QStringLiteral("T_NEW")));
        EXPECT_EQ(osmira->transactionLevel(), 0);
        EXPECT_EQ(hikaku->transactionLevel(), 0);
    }
    // The connections are whole afterwards: the same write succeeds.
    EXPECT_TRUE(inOneTransactionAcross(*osmira, *hikaku, [&] { writeBoth(*osmira, *hikaku); }));
    EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:new")});
    EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:new")});
}

TEST_F(TransactionAcrossTest, NestedWritesUndoOnlyTheirOwnAndInnerAcrossJoinsTheOuter) {
    {
        TransactionAcross outer(*osmira, *hikaku);
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'outer'"));
        EXPECT_FALSE(inOneTransactionAcross(*hikaku, *osmira, [&] {
            hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'inner'"));
            throw VbError(dberr::Generic, QStringLiteral("inner"));
        }));
        EXPECT_EQ(hikaku->scalar(QStringLiteral("SELECT F_NAME FROM T_KOUJI")).toString(), QStringLiteral("old"));
        {
            TransactionAcross inner(*hikaku, *osmira);
            hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'kept'"));
            inner.commit();
        }
        EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:old")});
        outer.commit();
    }
    EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:outer")});
    EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:kept")});
}

TEST_F(TransactionAcrossTest, ATableBothFilesHaveIsReachedInTheFileThatNamesIt) {
    {
        TransactionAcross t(*osmira, *hikaku);
        EXPECT_EQ(hikaku->scalar(QStringLiteral("SELECT F_NAME FROM T_VER")).toString(), QStringLiteral("hikaku"));
        EXPECT_EQ(hikaku->scalar(QStringLiteral("SELECT F_NAME FROM \"t_ver\" WHERE F_NAME <> 'T_VER'")).toString(),
                  QStringLiteral("hikaku"));
        EXPECT_EQ(osmira->scalar(QStringLiteral("SELECT F_NAME FROM T_VER")).toString(), QStringLiteral("osmira"));
        EXPECT_EQ(hikaku->tableNames(), (QStringList{QStringLiteral("T_KOUJI"), QStringLiteral("T_VER")}));
        EXPECT_EQ(hikaku->fields(QStringLiteral("T_VER")).size(), 2);
        RecordsetPtr rs = hikaku->openTable(QStringLiteral("T_VER"));
        rs->edit();
        rs->setValue(QStringLiteral("F_NAME"), QStringLiteral("hk2"));
        rs->update();
        t.commit();
    }
    EXPECT_EQ(onDisk(hikakuPath, QStringLiteral("T_VER")), QStringList{QStringLiteral("1:hk2")});
    EXPECT_EQ(onDisk(osmiraPath, QStringLiteral("T_VER")), QStringList{QStringLiteral("1:osmira")});
}

TEST_F(TransactionAcrossTest, RefusesAFileInATransactionOfItsOwn) {
    Transaction own(*hikaku);
    hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'own'"));
    try {
        TransactionAcross t(*osmira, *hikaku);
        ADD_FAILURE() << "no error raised";
    } catch (const VbError& e) {
        EXPECT_EQ(e.number(), dberr::Locked);
    }
    own.commit();
    EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:own")});
}

// SQLite makes the super-journal beside the first file and looks each journal's name up beside it:
// a pair in two folders, cut off mid-commit, would have the second file's journal deleted unplayed.
// Such a pair is refused before anything is written, by its files as links resolve them, naming
// both; each file is written as before on its own.
TEST_F(TransactionAcrossTest, RefusesFilesInTwoFoldersBeforeWritingEither) {
    QDir(dir.path()).mkpath(QStringLiteral("other"));
    const QString elsewhere = dir.filePath(QStringLiteral("other/Hikaku.MDB"));
    ASSERT_TRUE(QFile::copy(hikakuPath, elsewhere));
    const QString linkBeside = dir.filePath(QStringLiteral("Link.MDB"));
    ASSERT_TRUE(QFile::link(elsewhere, linkBeside));
    struct Case {
        const char* what;
        QString second;
    };
    for (const Case& c : {Case{"a file in a folder beneath", elsewhere},
                          Case{"a link beside the first to a file elsewhere", linkBeside}}) {
        SCOPED_TRACE(c.what);
        const QByteArray before = [&] {
            QFile f(elsewhere);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        DatabasePtr second = Database::open(c.second);
        try {
            TransactionAcross t(*osmira, *second);
            ADD_FAILURE() << "no error raised";
        } catch (const VbError& e) {
            EXPECT_EQ(e.number(), dberr::Generic);
            EXPECT_TRUE(e.description().contains(osmiraPath)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(c.second)) << e.description().toStdString();
            EXPECT_TRUE(e.description().contains(QStringLiteral("別々のフォルダ"))) << e.description().toStdString();
        }
        EXPECT_FALSE(inOneTransactionAcross(*osmira, *second, [&] {
            osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
            second->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
        }));
        EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:old")});
        QFile f(elsewhere);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        // Nothing is left attached or routed: each file is written on its own.
        second->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'alone'"));
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'alone'"));
        EXPECT_EQ(onDisk(elsewhere, QStringLiteral("T_KOUJI")), QStringList{QStringLiteral("1:alone")});
        EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:alone")});
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'old'"));
        second->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'old'"));
    }
}

// ---- A kill at any moment ----------------------------------------------------------------------

// A child process writes both files in one write across them and dies at its n-th file operation,
// for n = 1, 2 … until it finishes; after each, both files opened again hold both their old rows
// or both their new ones.
TEST_F(TransactionAcrossTest, AKillAtAnyFileOperationLeavesBothFilesBeforeOrBothAfter) {
    osmira->close();
    hikaku->close();
    const QString work = dir.filePath(QStringLiteral("work"));
    int before = 0, after = 0;
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 500) << "the write never finished";
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        for (const QString& name : {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")})
            ASSERT_TRUE(QFile::copy(dir.filePath(name), work + QLatin1Char('/') + name));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::dieAtFileOperation(n);
            try {
                DatabasePtr os = Database::open(work + QStringLiteral("/Osmira.MDB"));
                DatabasePtr hk = Database::open(work + QStringLiteral("/Hikaku.MDB"));
                TransactionAcross t(*os, *hk);
                os->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
                hk->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
                hk->execute(QStringLiteral("INSERT INTO T_KOUJI (F_CODE, F_NAME) VALUES (2, 'new')"));
                t.commit();
            } catch (...) {
                _exit(4);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        ASSERT_NE(WEXITSTATUS(status), 4) << "the write failed at operation " << n;
        SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
        // Opening the files plays back what the kill left: the journals and the super-journal.
        DatabasePtr os = Database::open(work + QStringLiteral("/Osmira.MDB"));
        DatabasePtr hk = Database::open(work + QStringLiteral("/Hikaku.MDB"));
        const QString ruiji = os->scalar(QStringLiteral("SELECT F_NAME FROM T_RUIJI")).toString();
        const int kouji = hk->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI WHERE F_NAME = 'new'")).toInt();
        const int rows = hk->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI")).toInt();
        if (ruiji == QLatin1String("old")) {
            EXPECT_EQ(kouji, 0);
            EXPECT_EQ(rows, 1);
            ++before;
        } else {
            EXPECT_EQ(ruiji, QStringLiteral("new"));
            EXPECT_EQ(kouji, 2);
            ++after;
        }
        os->close();
        hk->close();
        if (WEXITSTATUS(status) == 0)
            break;
    }
    // The kills fell before the commit, inside it, and after it.
    EXPECT_GT(before, 1);
    EXPECT_GT(after, 0);
}

// The same with one file left as it was: a child changes the first file and gives the second's row
// the value it holds (or runs a statement that finds no row of it), dying at its n-th file
// operation for n = 1, 2 … until it finishes. After each kill, the files opened again, the first holds its old row or its new one and the second keeps its
// bytes and its time, no journal ever beside it. The pair is prepared once and copied.
TEST_F(TransactionAcrossTest, AKillAtAnyFileOperationLeavesTheFileTheWriteDidNotChangeAsItWas) {
    osmira->close();
    hikaku->close();
    const std::array<QByteArray, 2> prepared = agedFiles();
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString workOsmira = work + QStringLiteral("/Osmira.MDB");
    const QString workHikaku = work + QStringLiteral("/Hikaku.MDB");
    // The second file's row given the value it holds by a keyed write (no statement runs), or
    // a statement of its own text that finds no row.
    for (const bool byStatement : {false, true}) {
    SCOPED_TRACE(byStatement ? "a statement finding no row" : "a keyed write");
    int before = 0, after = 0;
    for (long n = 1;; ++n) {
        ASSERT_LT(n, 500) << "the write never finished";
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        for (const QString& name : {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")}) {
            const QString copy = work + QLatin1Char('/') + name;
            ASSERT_TRUE(QFile::copy(dir.filePath(name), copy));
            QFile f(copy);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(kLongAgo, QFileDevice::FileModificationTime));
        }
        const int status = test::writeKilledAt(n, [&] {
            DatabasePtr os = Database::open(workOsmira);
            DatabasePtr hk = Database::open(workHikaku);
            TransactionAcross t(*os, *hk);
            os->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
            if (byStatement) {
                hk->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'x' WHERE F_CODE = 99"));
            } else {
                RowWrite row(*hk, QStringLiteral("T_KOUJI"));
                row.setValue(row.fieldIndex(QStringLiteral("F_NAME")), QStringLiteral("old"));
                row.updateByKey(1);
            }
            t.commit();
        });
        ASSERT_TRUE(status == 0 || status == 3) << "the write failed at operation " << n;
        SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
        // Opening the files plays back what the kill left.
        DatabasePtr os = Database::open(workOsmira);
        DatabasePtr hk = Database::open(workHikaku);
        const QString ruiji = os->scalar(QStringLiteral("SELECT F_NAME FROM T_RUIJI")).toString();
        EXPECT_EQ(hk->scalar(QStringLiteral("SELECT F_NAME FROM T_KOUJI")).toString(), QStringLiteral("old"));
        os->close();
        hk->close();
        if (ruiji == QLatin1String("old")) {
            ++before;
        } else {
            EXPECT_EQ(ruiji, QStringLiteral("new"));
            ++after;
        }
        QFile file(workHikaku);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), prepared[1]);
        EXPECT_EQ(modifiedAt(workHikaku), kLongAgo);
        // The first file may keep a journal the kill cut before it held anything; the second never
        // had one.
        EXPECT_EQ(QDir(work).entryList({QStringLiteral("Hikaku*")}, QDir::Files),
                  QStringList{QStringLiteral("Hikaku.MDB")});
        if (status == 0)
            break;
    }
    EXPECT_GT(before, 1);
    EXPECT_GT(after, 0);
    }
}

// A full-text table (FTS5 or FTS4) in either file, written directly (in the first file or in the
// second) or through the user's own triggers, inside a write across both files: its index's own tables are the module's, and the
// statement that writes it journals its file first. The write, stopped before each of its file
// operations, leaves each file's journal with page 1 first; finished, both files hold it whole.
TEST_F(TransactionAcrossTest, AWriteAcrossTwoFilesWritesFullTextTablesWithPage1First) {
    // The first file's row is updated (its trigger writes the first file's full-text table) and
    // the second file's full-text table written; or the first file's full-text table written and
    // the second file's row updated; or both rows updated.
    enum class Way { SecondDirectly, FirstDirectly, ThroughTriggers };
    struct Case {
        const char* name;
        const char* module;
        Way way;
    };
    const Case cases[] = {{"fts5 of the second file directly", "fts5", Way::SecondDirectly},
                          {"fts5 of the first file directly", "fts5", Way::FirstDirectly},
                          {"fts5 through the user's triggers", "fts5", Way::ThroughTriggers},
                          {"fts4 of the second file directly", "fts4", Way::SecondDirectly},
                          {"fts4 of the first file directly", "fts4", Way::FirstDirectly},
                          {"fts4 through the user's triggers", "fts4", Way::ThroughTriggers}};
    osmira->close();
    hikaku->close();
    const QString original = dir.filePath(QStringLiteral("original"));
    const QString work = dir.filePath(QStringLiteral("work"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        copiedWithNotes(original, c.module);
        for (const QString& name : {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")}) {
            DatabasePtr db = Database::open(original + QLatin1Char('/') + name);
            const QString table = name.startsWith(QLatin1Char('O')) ? QStringLiteral("T_RUIJI") : QStringLiteral("T_KOUJI");
            db->execute(QStringLiteral("CREATE TRIGGER note AFTER UPDATE ON %1 BEGIN "
                                       "INSERT INTO T_NOTE (F_TEXT) VALUES (new.F_NAME || ' note'); END")
                            .arg(table));
        }
        const QString workOsmira = work + QStringLiteral("/Osmira.MDB");
        const QString workHikaku = work + QStringLiteral("/Hikaku.MDB");
        QDir(work).removeRecursively();
        QDir().mkpath(work);
        for (const QString& name : {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")})
            ASSERT_TRUE(QFile::copy(original + QLatin1Char('/') + name, work + QLatin1Char('/') + name));
        int journals = 0;
        const int exit = test::writeStoppedBeforeEachFileOperation(
            [&] {
                DatabasePtr os = Database::open(workOsmira);
                DatabasePtr hk = Database::open(workHikaku);
                TransactionAcross t(*os, *hk);
                if (c.way == Way::FirstDirectly)
                    os->execute(QStringLiteral("INSERT INTO T_NOTE (F_TEXT) VALUES ('new note')"));
                else
                    os->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
                if (c.way == Way::SecondDirectly)
                    hk->execute(QStringLiteral("INSERT INTO T_NOTE (F_TEXT) VALUES ('new note')"));
                else
                    hk->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
                t.commit();
            },
            [&](long n) { journals += journalsWithPage1First({workOsmira, workHikaku}, n); });
        ASSERT_EQ(exit, 0);
        EXPECT_GT(journals, 0);
        DatabasePtr os = Database::open(workOsmira);
        DatabasePtr hk = Database::open(workHikaku);
        EXPECT_EQ(os->scalar(QStringLiteral("SELECT F_NAME FROM T_RUIJI")),
                  QVariant(c.way == Way::FirstDirectly ? QStringLiteral("old") : QStringLiteral("new")));
        EXPECT_EQ(hk->scalar(QStringLiteral("SELECT F_NAME FROM T_KOUJI")),
                  QVariant(c.way == Way::SecondDirectly ? QStringLiteral("old") : QStringLiteral("new")));
        EXPECT_EQ(os->scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE T_NOTE MATCH 'new'")), QVariant(1));
        EXPECT_EQ(hk->scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE T_NOTE MATCH 'new'")), QVariant(1));
        for (const DatabasePtr& db : {os, hk}) {
            db->execute(QStringLiteral("INSERT INTO T_NOTE (T_NOTE) VALUES ('integrity-check')"));
            EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
        }
    }
}

// A statement of the second file that names the first file's full-text store (`main.` and one of
// the tables the index's module keeps) is refused, as a statement naming any table of the other
// file is: only the module's own statements reach its tables from another file's. The write,
// stopped before each of its file operations, leaves no journal but with page 1 first, and the
// pair as it was; the statements of each file's own full-text tables are left as they are.
TEST_F(TransactionAcrossTest, AStatementNamingTheOtherFilesFullTextStoreIsRefused) {
    struct Case {
        const char* module;
        const char* statement;
    };
    const Case cases[] = {{"fts5", "DELETE FROM main.T_NOTE_content"},
                          {"fts5", "INSERT INTO main.T_NOTE_data (id, block) VALUES (900, x'00')"},
                          {"fts5", "SELECT COUNT(*) FROM main.T_NOTE_docsize"},
                          {"fts4", "DELETE FROM main.T_NOTE_content"},
                          {"fts4", "UPDATE main.T_NOTE_docsize SET size = x''"}};
    osmira->close();
    hikaku->close();
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString workOsmira = work + QStringLiteral("/Osmira.MDB");
    const QString workHikaku = work + QStringLiteral("/Hikaku.MDB");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        SCOPED_TRACE(c.module);
        copiedWithNotes(work, c.module);
        const QByteArray osmiraBefore = test::readFile(workOsmira);
        int journals = 0;
        const int exit = test::writeStoppedBeforeEachFileOperation(
            [&] {
                DatabasePtr os = Database::open(workOsmira);
                DatabasePtr hk = Database::open(workHikaku);
                TransactionAcross t(*os, *hk);
                hk->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
                hk->execute(QStringLiteral("INSERT INTO T_NOTE (F_TEXT) VALUES ('new note')"));
                hk->execute(QString::fromLatin1(c.statement));
                t.commit();
            },
            [&](long n) { journals += journalsWithPage1First({workOsmira, workHikaku}, n); });
        EXPECT_EQ(exit, 4) << "the statement was not refused";
        EXPECT_GT(journals, 0);
        EXPECT_EQ(test::readFile(workOsmira), osmiraBefore);
        DatabasePtr os = Database::open(workOsmira);
        DatabasePtr hk = Database::open(workHikaku);
        EXPECT_EQ(hk->scalar(QStringLiteral("SELECT F_NAME FROM T_KOUJI")), QVariant(QStringLiteral("old")));
        for (const DatabasePtr& db : {os, hk}) {
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTE WHERE T_NOTE MATCH 'note'")), QVariant(1));
            EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
        }
        // Each file's own store is its own to name, in the write across as outside it.
        TransactionAcross t(*os, *hk);
        EXPECT_EQ(hk->scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTE_content")), QVariant(1));
        EXPECT_EQ(os->scalar(QStringLiteral("SELECT COUNT(*) FROM T_NOTE_content")), QVariant(1));
    }
}

// The triggers that journal a file's page 1 outlive the write that made them only as the file's
// tables stand: writes across the files, one rolled back after it made its triggers, then the first
// file's table dropped and made anew, then writes again. Stopped before each file operation, every
// journal holds page 1 first; the second file, whose statements find no row, is never written.
TEST_F(TransactionAcrossTest, TheTriggersKeptBetweenWritesFollowRollbacksAndTablesMadeAnew) {
    osmira->close();
    hikaku->close();
    const std::array<QByteArray, 2> prepared = agedFiles();
    int journals = 0;
    const auto writeAcross = [&](Database& os, Database& hk, const QString& name, bool fail) {
        const bool done = inOneTransactionAcross(os, hk, [&] {
            os.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = ?"), {name});
            hk.execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'x' WHERE F_CODE = 99"));
            hk.execute(QStringLiteral("DELETE FROM T_KOUJI WHERE F_CODE = 99"));
            if (fail)
                throw VbError(dberr::Generic, QStringLiteral("given up"));
        });
        EXPECT_EQ(done, !fail);
    };
    const int exit = test::writeStoppedBeforeEachFileOperation(
        [&] {
            DatabasePtr os = Database::open(osmiraPath);
            DatabasePtr hk = Database::open(hikakuPath);
            writeAcross(*os, *hk, QStringLiteral("undone"), true);
            writeAcross(*os, *hk, QStringLiteral("first"), false);
            os->execute(QStringLiteral("DROP TABLE T_RUIJI"));
            os->createTable(QStringLiteral("T_RUIJI"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                        FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 10)});
            os->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (1, 'made')"));
            writeAcross(*os, *hk, QStringLiteral("undone"), true);
            writeAcross(*os, *hk, QStringLiteral("second"), false);
        },
        [&](long n) { journals += journalsWithPage1First({osmiraPath, hikakuPath}, n); });
    ASSERT_EQ(exit, 0);
    EXPECT_GT(journals, 0);
    EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:second")});
    QFile file(hikakuPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), prepared[1]);
    EXPECT_EQ(modifiedAt(hikakuPath), kLongAgo);
}

// Whether the trigger that journals a file's page 1 stands on a table is asked of the schema, never
// remembered: SQL may have renamed the table (its trigger goes along, and a table made under its
// name has none) or rolled back to a save point made before the trigger (which takes it away), in
// a write across the files or between two. Each case is prepared once: a child writes across both
// files (the SQL among its statements, or after it), then writes every row of the first file's
// table and the second's row across them again, stopped before each of its file operations. Every
// journal holds page 1 first, and the pair, opened as a kill in the second write leaves it, is both
// as before that write or both as after.
TEST_F(TransactionAcrossTest, TheTriggersFollowWhatSqlDidToTheirTables) {
    const auto updated = [](Database& os, const char* name) {
        os.execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = ?"), {QString::fromLatin1(name)});
    };
    const auto renamedAndMadeAnew = [](Database& os) {
        os.execute(QStringLiteral("ALTER TABLE T_RUIJI RENAME TO T_RUIJI_OLD"));
        os.createTable(QStringLiteral("T_RUIJI"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                   FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 10)});
        os.execute(QStringLiteral("CREATE INDEX T_RUIJI_BY_NAME ON T_RUIJI (F_NAME)"));
        os.execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) SELECT F_CODE, F_NAME FROM T_RUIJI_OLD"));
    };
    struct Case {
        const char* name;
        std::function<void(Database& os)> inFirstWrite;
        std::function<void(Database& os)> between;
        const char* ruijiBefore;  // what the first file's rows hold before the second write
    };
    const Case cases[] = {
        {"the table renamed and one made under its name in the write",
         [&](Database& os) {
             updated(os, "mid");
             renamedAndMadeAnew(os);
         },
         {}, "mid"},
        {"the table renamed and one made under its name between the writes", [&](Database& os) { updated(os, "mid"); },
         renamedAndMadeAnew, "mid"},
        {"a rollback to a save point made before the trigger",
         [&](Database& os) {
             os.execute(QStringLiteral("SAVEPOINT before_the_trigger"));
             updated(os, "undone");
             os.execute(QStringLiteral("ROLLBACK TO before_the_trigger"));
             os.execute(QStringLiteral("RELEASE before_the_trigger"));
         },
         {}, "old"},
    };
    // Rows over several pages of the table and of an index of it.
    osmira->execute(QStringLiteral("CREATE INDEX T_RUIJI_NAME ON T_RUIJI (F_NAME)"));
    {
        Transaction t(*osmira);
        for (int key = 2; key <= 400; ++key)
            osmira->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, 'old')"), {key});
        t.commit();
    }
    osmira->close();
    hikaku->close();
    const QString work = dir.filePath(QStringLiteral("work"));
    const QString workOsmira = work + QStringLiteral("/Osmira.MDB");
    const QString workHikaku = work + QStringLiteral("/Hikaku.MDB");
    const QString secondWriteBegun = dir.filePath(QStringLiteral("second write begun"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(work).removeRecursively();
        QFile::remove(secondWriteBegun);
        QDir().mkpath(work);
        for (const QString& name : {QStringLiteral("Osmira.MDB"), QStringLiteral("Hikaku.MDB")})
            ASSERT_TRUE(QFile::copy(dir.filePath(name), work + QLatin1Char('/') + name));
        int journals = 0, before = 0, after = 0;
        const int exit = test::writeStoppedBeforeEachFileOperation(
            [&] {
                DatabasePtr os = Database::open(workOsmira);
                DatabasePtr hk = Database::open(workHikaku);
                if (!inOneTransactionAcross(*os, *hk, [&] {
                        hk->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'mid'"));
                        c.inFirstWrite(*os);
                    }))
                    throw VbError(dberr::Generic, QStringLiteral("the first write failed"));
                if (c.between)
                    c.between(*os);
                QFile(secondWriteBegun).open(QIODevice::WriteOnly);
                TransactionAcross t(*os, *hk);
                updated(*os, "new");
                hk->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
                t.commit();
            },
            [&](long n) {
                journals += journalsWithPage1First({workOsmira, workHikaku}, n);
                if (!QFile::exists(secondWriteBegun))
                    return;
                SCOPED_TRACE(QStringLiteral("killed at operation %1").arg(n).toStdString());
                ASSERT_TRUE(test::checkedInPlaceOfFolder(work, [&] {
                    DatabasePtr os = Database::open(workOsmira);
                    DatabasePtr hk = Database::open(workHikaku);
                    const RecordsetPtr names =
                        os->openSnapshot(QStringLiteral("SELECT DISTINCT F_NAME FROM T_RUIJI"));
                    QStringList ruiji;
                    for (; !names->eof(); names->moveNext())
                        ruiji << names->value(0).toString();
                    const QString kouji = hk->scalar(QStringLiteral("SELECT F_NAME FROM T_KOUJI")).toString();
                    if (kouji == QLatin1String("new")) {
                        EXPECT_EQ(ruiji, QStringList{QStringLiteral("new")});
                        ++after;
                    } else {
                        EXPECT_EQ(kouji, QStringLiteral("mid"));
                        EXPECT_EQ(ruiji, QStringList{QString::fromLatin1(c.ruijiBefore)});
                        ++before;
                    }
                    for (const DatabasePtr& db : {os, hk})
                        EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA integrity_check")), QVariant(QStringLiteral("ok")));
                }));
            });
        ASSERT_EQ(exit, 0);
        EXPECT_GT(journals, 0);
        EXPECT_GT(before, 1);
        EXPECT_GT(after, 0);
    }
}

// A file's mark stands through a write across files only while that write has changed nothing; a
// mark taken inside one lasts no longer than the write, undone or not.
TEST_F(TransactionAcrossTest, AContentMarkSeesWritesThatAWriteAcrossRoutesElsewhere) {
    DatabasePtr otherHikaku = Database::open(hikakuPath);
    struct Case {
        const char* name;
        bool changesFirst, changesSecond;
        std::function<void()> work;
    };
    const Case cases[] = {
        {"reading both files", false, false,
         [&] {
             osmira->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI"));
             hikaku->scalar(QStringLiteral("SELECT COUNT(*) FROM T_KOUJI"));
             otherHikaku->scalar(QStringLiteral("SELECT COUNT(*) FROM T_VER"));
         }},
        {"writing the attached file", true, true,
         [&] { hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'")); }},
        {"writing it through a connection of its own", true, true,
         [&] { otherHikaku->execute(QStringLiteral("INSERT INTO T_KOUJI (F_CODE, F_NAME) VALUES (9, 'x')")); }},
        {"writing the first file", true, true,
         [&] { osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ContentMark first = osmira->contentMark();
        const ContentMark second = hikaku->contentMark();
        const ContentMark secondOther = otherHikaku->contentMark();
        TransactionAcross t(*osmira, *hikaku);
        const ContentMark inside = hikaku->contentMark();
        c.work();
        EXPECT_EQ(osmira->unchangedSince(first), !c.changesFirst);
        EXPECT_EQ(hikaku->unchangedSince(second), !c.changesSecond);
        EXPECT_EQ(otherHikaku->unchangedSince(secondOther), !c.changesSecond);
        EXPECT_EQ(hikaku->unchangedSince(inside), !c.changesSecond);
        // Rolled back: the write's end takes the marks made inside it along.
    }
    const ContentMark second = hikaku->contentMark();
    ContentMark inside;
    {
        TransactionAcross t(*osmira, *hikaku);
        inside = hikaku->contentMark();
        EXPECT_TRUE(hikaku->unchangedSince(inside));
        t.commit();
    }
    EXPECT_FALSE(hikaku->unchangedSince(inside)) << "a mark taken inside a write that has ended";
    EXPECT_TRUE(hikaku->unchangedSince(second)) << "a write across that changed nothing";
    {
        TransactionAcross t(*osmira, *hikaku);
        hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'kept'"));
        t.commit();
    }
    EXPECT_FALSE(hikaku->unchangedSince(second)) << "a write across that was committed";
}

// ---- A transaction SQLite ends itself ------------------------------------------------------------

// On a full disk SQLite rolls the whole transaction back by itself. The disk is filled on demand:
// a file may grow no further than it is (PRAGMA max_page_count), and a row of many pages needs it
// to grow.
class TransactionLostTest : public TransactionAcrossTest {
protected:
    void SetUp() override {
        TransactionAcrossTest::SetUp();
        osmira->createTable(QStringLiteral("T_BIG"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                                      FieldDef::make(QStringLiteral("F_MEMO"), FieldType::Memo)});
    }
    static void fillDisk(Database& db) {
        const int pages = db.scalar(QStringLiteral("PRAGMA page_count")).toInt();
        db.scalar(QStringLiteral("PRAGMA max_page_count = %1").arg(pages));
    }
    static void freeDisk(Database& db) { db.scalar(QStringLiteral("PRAGMA max_page_count = 1073741823")); }
    static void writeBig(Database& db) {
        db.execute(QStringLiteral("INSERT INTO T_BIG (F_CODE, F_MEMO) VALUES (1, ?)"),
                   {QString(40000, QLatin1Char('x'))});
    }
    static void addRuiji(Database& db, int code) {
        db.execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"),
                   {code, QStringLiteral("unit %1").arg(code)});
    }
    // The error a statement raises, or -1 when it raises none.
    static long errorOf(const std::function<void()>& statement, QString* description = nullptr) {
        try {
            statement();
        } catch (const VbError& e) {
            if (description)
                *description = e.description();
            return e.number();
        }
        return -1;
    }
};

// Units under one enclosing transaction, as an import runs them: once a unit meets the full disk
// the run is over. No later unit writes (none commits on its own outside the run), the run's
// commit raises the full disk, and the file holds nothing of the run; the enclosing transaction
// ends cleanly and the file takes the next write as usual.
TEST_F(TransactionLostTest, ARunOfUnitsEndsWholeWithoutAMixOnceTheDiskIsFull) {
    QList<long> outcomes;
    {
        Transaction run(*osmira);
        for (int unit = 2; unit <= 5; ++unit) {
            outcomes << errorOf([&] {
                Transaction t(*osmira);
                addRuiji(*osmira, unit);
                if (unit == 3)
                    writeBig(*osmira);
                t.commit();
            });
            if (unit == 2)
                fillDisk(*osmira);
        }
        EXPECT_TRUE(osmira->transactionLost());
        EXPECT_EQ(osmira->transactionLevel(), 1);
        QString why;
        EXPECT_EQ(errorOf([&] { run.commit(); }, &why), dberr::DiskFull);
        EXPECT_TRUE(why.contains(osmiraPath)) << why.toStdString();
    }
    EXPECT_EQ(outcomes, (QList<long>{-1, dberr::DiskFull, dberr::DiskFull, dberr::DiskFull}));
    EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:old")});
    EXPECT_EQ(osmira->transactionLevel(), 0);
    EXPECT_FALSE(osmira->transactionLost());
    freeDisk(*osmira);
    {
        Transaction t(*osmira);
        addRuiji(*osmira, 2);
        t.commit();
    }
    EXPECT_EQ(ruiji(), (QStringList{QStringLiteral("1:old"), QStringLiteral("2:unit 2")}));
}

// A save nested in another: after the inner one meets the full disk, nothing the outer one still
// tries runs, reads included (they would see the file without the outer one's writes), and the
// outer one ends without an error of its own.
TEST_F(TransactionLostTest, ANestedSaveOnAFullDiskEndsTheWholeNest) {
    fillDisk(*osmira);
    {
        Transaction outer(*osmira);
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
        EXPECT_EQ(errorOf([&] {
                      Transaction inner(*osmira);
                      writeBig(*osmira);
                      inner.commit();
                  }),
                  dberr::DiskFull);
        EXPECT_EQ(errorOf([&] { addRuiji(*osmira, 2); }), dberr::DiskFull);
        EXPECT_EQ(errorOf([&] { osmira->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI")); }), dberr::DiskFull);
        EXPECT_EQ(errorOf([&] { osmira->openSnapshot(QStringLiteral("SELECT * FROM T_RUIJI")); }), dberr::DiskFull);
        EXPECT_EQ(errorOf([&] { osmira->beginTrans(); }), dberr::DiskFull);
        EXPECT_EQ(osmira->transactionLevel(), 1);
        EXPECT_EQ(errorOf([&] { outer.commit(); }), dberr::DiskFull);
    }
    EXPECT_EQ(osmira->transactionLevel(), 0);
    EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:old")});
    EXPECT_EQ(osmira->scalar(QStringLiteral("SELECT COUNT(*) FROM T_RUIJI")).toInt(), 1);
}

// A save across two files whose first file is full after the second was written: neither file
// changes, the second file's later writes and save points raise the full disk, and both files
// work on their own connections afterwards.
TEST_F(TransactionLostTest, ASaveAcrossTwoFilesOnAFullDiskLeavesBothAsTheyWere) {
    fillDisk(*osmira);
    {
        TransactionAcross both(*osmira, *hikaku);
        hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
        osmira->execute(QStringLiteral("UPDATE T_RUIJI SET F_NAME = 'new'"));
        EXPECT_EQ(errorOf([&] { writeBig(*osmira); }), dberr::DiskFull);
        EXPECT_TRUE(hikaku->transactionLost());
        EXPECT_EQ(
            errorOf([&] { hikaku->execute(QStringLiteral("INSERT INTO T_KOUJI (F_CODE, F_NAME) VALUES (2, 'x')")); }),
            dberr::DiskFull);
        EXPECT_EQ(errorOf([&] { Transaction t(*hikaku); }), dberr::DiskFull);
        EXPECT_EQ(errorOf([&] { both.commit(); }), dberr::DiskFull);
    }
    EXPECT_EQ(ruiji(), QStringList{QStringLiteral("1:old")});
    EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:old")});
    EXPECT_EQ(osmira->transactionLevel(), 0);
    EXPECT_EQ(hikaku->transactionLevel(), 0);
    freeDisk(*osmira);
    EXPECT_TRUE(inOneTransactionAcross(*osmira, *hikaku, [&] {
        hikaku->execute(QStringLiteral("UPDATE T_KOUJI SET F_NAME = 'new'"));
        writeBig(*osmira);
    }));
    EXPECT_EQ(kouji(), QStringList{QStringLiteral("1:new")});
}

// The errors of the file itself name the file: a full disk, and a folder moved away while it was open.
TEST_F(TransactionLostTest, TheErrorsOfTheFileNameIt) {
    fillDisk(*osmira);
    QString why;
    EXPECT_EQ(errorOf([&] { writeBig(*osmira); }, &why), dberr::DiskFull);
    EXPECT_EQ(why, QStringLiteral("ディスクの空き容量が不足しているため、'%1' に書き込めません。").arg(osmiraPath));

    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    const QString path = dir.filePath(QStringLiteral("sub/Gone.MDB"));
    DatabasePtr gone = Database::create(path);
    gone->createTable(QStringLiteral("T_A"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)});
    ASSERT_TRUE(QDir(dir.path()).rename(QStringLiteral("sub"), QStringLiteral("moved")));
    EXPECT_EQ(errorOf([&] { gone->execute(QStringLiteral("INSERT INTO T_A (F_CODE) VALUES (1)")); }, &why),
              dberr::FileNotFound);
    EXPECT_EQ(why, QStringLiteral("ファイル '%1' が見つかりませんでした。").arg(path));
}

}  // namespace
