/*
 * Checks how the program gets its folders ready when it starts: creating and seeding databases,
 * copying them between the Kihon, card and case folders, writing code lists and version stamps,
 * refusing a second instance and clearing what killed runs left. The helpers at the top reopen a
 * file from disk and turn its tables, rows or bytes into values that one comparison can judge. The
 * fixtures work on a test application whose scripted prompter is given its answer before the call
 * that asks, and keeps the boxes shown so that their text and buttons can be checked. The tests
 * climb from single functions to the whole start-up.
 */
#include "core/shell/MduStartUp.h"

#include "core/common/MduCode.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/JournalSettling.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/db/journal/JournalTestHooks.h"
#include "core/platform/profile/PrivateProfile.h"
#include "core/platform/text/Cp932.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "support/KihonFolder.h"
#include "support/KilledWrites.h"
#include "support/RecordFixtures.h"
#include "support/ReadOnlyPlace.h"
#include "support/RunsApart.h"
#include "support/TempDirScope.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace pel {
namespace {
using namespace test;

// A file that cannot be opened gives an empty array, the same as a file of no bytes, so a
// comparison says something only where one side is known to hold data.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "T_A T_B …" in the order the file holds them.
QString tablesOf(const QString& path) {
    // The rowid of sqlite_master grows as tables are added, so ordering by it gives the order of
    // creation. That lets a test compare the whole layout with one blank-separated string.
    DatabasePtr db = Database::open(path);
    RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
    QStringList names;
    for (; !rs->eof(); rs->moveNext())
        names << rs->value(0).toString();
    return names.join(QLatin1Char(' '));
}

// The rows of T_VER as "code major minor revision name".
QStringList versionRows(const QString& path) {
    // A row comes out as, for example, "1 2026 1 0 Pelvaro_09". Comparing the full list also
    // catches a second row, which a check of row 1 alone would miss.
    DatabasePtr db = Database::open(path);
    RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_VER ORDER BY F_CODE"));
    QStringList rows;
    for (; !rs->eof(); rs->moveNext())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(rs->value(QStringLiteral("F_CODE")).toInt())
                    .arg(rs->value(QStringLiteral("F_MAJOR")).toInt())
                    .arg(rs->value(QStringLiteral("F_MINOR")).toInt())
                    .arg(rs->value(QStringLiteral("F_REVISION")).toInt())
                    .arg(rs->value(QStringLiteral("F_APPNAME")).toString());
    return rows;
}

// Opens the file by itself for the one query, so it sees what is stored on disk. The params fill
// the question marks of the SQL in order.
qint64 count(const QString& path, const QString& sql, const QVariantList& params = {}) {
    return Database::open(path)->scalar(sql, params).toLongLong();
}

// Subfolders are left out and the names come sorted, so the result can be compared with a fixed
// list. A folder that does not exist gives an empty list too.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

// Builds the expected text of the question asked before a file is replaced: the path in brackets,
// the question and, if given, a line on what data the file holds. An empty dataLine drops the
// third line instead of leaving a blank one.
QString overwriteQuestion(const QString& path, const QString& dataLine) {
    QStringList lines = {QStringLiteral("『") + path + QStringLiteral("』"),
                         QStringLiteral("には同名のﾌｧｲﾙが存在します。上書きしますか？")};
    if (!dataLine.isEmpty())
        lines << dataLine;
    return crlf(lines);
}

// Four digits is a minimum width, not a limit: minor 12345 keeps all five, so 1, 12345, 0 gives
// 0001 + 12345 + 0000, thirteen characters. Text order agrees with version order as long as each
// part fits in four digits, because the zeros keep the parts aligned.
TEST(VersionStamp, FormatsEachPartWithFourDigitsAndComparesAsText) {
    struct Case {
        qint32 major, minor, revision;
        const char* stamp;
    };
    const Case cases[] = {
        {2023, 11, 17, "202300110017"},
        {1, 1, 23, "000100010023"},
        {2026, 1, 0, "202600010000"},
        {1, 12345, 0, "0001123450000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionStamp(c.major, c.minor, c.revision), QString::fromLatin1(c.stamp));
    // Without the padding, 1.1.23 and 2023.11.17 would not line up part by part. Padded, the first
    // characters decide: "0001" sorts before "2023".
    EXPECT_LT(VersionStamp(1, 1, 23), VersionStamp(2023, 11, 17));
    EXPECT_EQ(ProgramVersionStamp(), QStringLiteral("202600010000"));
}

// The answer tells whether the table was made by this call, so false on the second call means
// "already there", not a failure.
TEST(CreateRecordTable, CreatesOnceAndCompletesAnOlderFukurochiTable) {
    TestApp app;
    DatabasePtr db = makeRecordDatabase(app.path("Osmira.MDB"), {});
    ClsTOMFukurochi record;
    EXPECT_TRUE(CreateRecordTable(*db, record));
    EXPECT_FALSE(CreateRecordTable(*db, record));

    db->execute(QStringLiteral("DROP TABLE T_FUKUROCHI"));
    // Stands for a table from an older program: the right name, but two of the columns. Creating
    // it again must answer false, as the table exists, and still add the missing columns; the call
    // after that finds nothing to add and the column count stays put.
    db->createTable(QStringLiteral("T_FUKUROCHI"), {record.tableDef().fieldDef(1), record.tableDef().fieldDef(2)});
    EXPECT_FALSE(CreateFukurochiTable(*db));
    EXPECT_EQ(db->fields(QStringLiteral("T_FUKUROCHI")).size(), record.tableDef().columnCount());
    EXPECT_FALSE(CreateFukurochiTable(*db));
    EXPECT_EQ(db->fields(QStringLiteral("T_FUKUROCHI")).size(), record.tableDef().columnCount());
}

TEST(WriteVersionRow, RewritesRowOneOrAddsTheRow) {
    TestApp app;
    DatabasePtr db = makeRecordDatabase(app.path("Hijun.MDB"), {});
    // An old version is written first, so that the expected 2026 1 0 can only come from the call
    // under test.
    db->execute(QStringLiteral("UPDATE T_VER SET F_MAJOR = 1, F_MINOR = 1, F_REVISION = 23"));
    ASSERT_TRUE(WriteVersionRow(*db));
    // Closed before versionRows opens the same file through a connection of its own.
    db->close();
    EXPECT_EQ(versionRows(app.path("Hijun.MDB")), QStringList{QStringLiteral("1 2026 1 0 Pelvaro_09")});

    DatabasePtr empty = makeRecordDatabase(app.path("Empty.MDB"), {});
    // With the table empty there is no row to rewrite. The function must then insert one with code
    // 1, and both ways end in the same single row.
    empty->execute(QStringLiteral("DELETE FROM T_VER"));
    ASSERT_TRUE(WriteVersionRow(*empty));
    empty->close();
    EXPECT_EQ(versionRows(app.path("Empty.MDB")), QStringList{QStringLiteral("1 2026 1 0 Pelvaro_09")});
}

class CreateDatabaseTest : public AppTest {
protected:
    // The card folder has to be set before a test calls anything, because the functions treat it
    // differently from other folders: a master database there is seeded while one elsewhere is
    // copied from it, and an existing Hijun.MDB there is kept without a question.
    void SetUp() override { SetCardMDBPath(app.programFolder() + QStringLiteral("Card")); }
    QString card(const QString& name) { return app.programFolder() + QStringLiteral("Card/") + name; }
};

// Each creating function has the same signature, so one table of function pointers covers them
// all. The order of tables is part of the expectation: in Osmira.MDB, T_VER is sixteenth of
// twenty-one, with five tables after it, while in the other files it comes last.
TEST_F(CreateDatabaseTest, EachFileHoldsItsTablesInOrderAndTheVersionRow) {
    struct Case {
        bool (*create)(const QString&);
        const char* file;
        const char* tables;
    };
    const Case cases[] = {
        {CreateMstDatabase, "Mst.MDB", "T_ERA T_KEN T_SHI T_YOUTOCHIIKI T_TOCHIYOUTO T_BUNSHO T_VER"},
        {CreateHijunDatabase, "Hijun.MDB", "T_MAIN T_MIDASHI T_KAKUSA T_JYOKEN T_HIJUNSETTEI T_VER"},
        {CreateZanchiRituDatabase, "ZanchiRitu.MDB", "T_ZANCHIRITU T_ZANCHIRITUKAKUSA T_VER"},
        {CreateHikakuDatabase, "Hikaku.MDB",
         "T_KOUJI T_KIJUN T_TORIJIREI T_SHUEKI T_KOUJI_HYOJUN T_KIJUN_HYOJUN T_TORIJIREI_HYOJUN T_SHUEKI_HYOJUN "
         "T_KIJUN_NINTEI T_VER"},
        {CreateOsmiraDatabase, "Osmira.MDB",
         "T_TITLE T_TAISHO T_TAISHO_HYOJUN T_JYOKYO T_JYOKYO_HYOJUN T_JYOKYO_CHIIKI T_RUIJI T_RUIJI_HYOJUN "
         "T_RUIJI_CHIIKI T_SHUEKICHOKU T_SHUEKIKAN T_SEKISAN T_JITENSHUSEICALC T_OPTION02 T_KOBETSUSETTEI T_VER "
         "T_ZANCHIHOSHO T_HENDO T_FUKUROCHI T_KIJUN_NINTEI_CHIIKI T_KIJUN_NINTEI_KAKUCHI"},
        {CreateHakkouDatabase, "Hakkou.MDB", "T_TITLE T_VER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = card(QString::fromLatin1(c.file));
        // An assertion, not an expectation: the next two checks open the file and mean nothing if
        // it was not made. The trace above names the database at fault.
        ASSERT_TRUE(c.create(path));
        EXPECT_EQ(tablesOf(path), QString::fromLatin1(c.tables));
        EXPECT_EQ(versionRows(path), QStringList{QStringLiteral("1 2026 1 0 Pelvaro_09")});
    }
    // Nothing but the databases is left in the folder.
    EXPECT_EQ(filesIn(app.programFolder() + QStringLiteral("Card")),
              QStringList({"Hakkou.MDB", "Hijun.MDB", "Hikaku.MDB", "Mst.MDB", "Osmira.MDB", "ZanchiRitu.MDB"}));
}

TEST_F(CreateDatabaseTest, AnExistingFileIsKeptOnNoAndReplacedOnYes) {
    const QString path = app.path(QStringLiteral("Case/Osmira.MDB"));
    QDir().mkpath(app.path(QStringLiteral("Case")));
    ASSERT_TRUE(CreateOsmiraDatabase(path));
    // The row marks this very file. A count of 1 later shows that the file was kept, a count of 0
    // that a new one took its place.
    Database::open(path)->execute(QStringLiteral("INSERT INTO T_TITLE (F_CODE) VALUES (1)"));
    const QString question =
        overwriteQuestion(path, QStringLiteral("（同一状況地域・標準地・類似地域を始め,算定に関するﾃﾞｰﾀです。）"));

    app.prompter().answer(vbNo);
    // Answering No still gives true: the result says that a usable file stands at the path, not
    // that one was created.
    EXPECT_TRUE(CreateOsmiraDatabase(path));
    // One box in all, so the first creation, which met no file, asked nothing.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const ScriptedPrompter::Box& box = app.prompter().boxes().last();
    EXPECT_EQ(box.text, question);
    EXPECT_EQ(box.buttons, MsgButtons::YesNo);
    EXPECT_EQ(box.icon, MsgIcon::Question);
    // The second button of a Yes/No box is No, so pressing Enter without reading keeps the data.
    EXPECT_EQ(box.defaultButton, 2);
    EXPECT_EQ(count(path, QStringLiteral("SELECT COUNT(*) FROM T_TITLE")), 1);

    app.prompter().answer(vbYes);
    EXPECT_TRUE(CreateOsmiraDatabase(path));
    EXPECT_EQ(count(path, QStringLiteral("SELECT COUNT(*) FROM T_TITLE")), 0);
    // The replacement has to be a complete database, not just an emptied T_TITLE; 21 is the number
    // of tables listed for Osmira.MDB in the test above.
    EXPECT_EQ(tablesOf(path).split(QLatin1Char(' ')).size(), 21);
}

TEST_F(CreateDatabaseTest, TheCardFoldersOwnFilesAndAnyHikakuAreKeptWithoutAQuestion) {
    // Opening for writing creates files of zero bytes. A real database is never that small, so a
    // size still at 0 afterwards proves that the file was not rebuilt.
    for (const QString& name : {QStringLiteral("Hijun.MDB"), QStringLiteral("ZanchiRitu.MDB"), QStringLiteral("Hikaku.MDB")})
        QFile(card(name)).open(QIODevice::WriteOnly);
    QDir().mkpath(app.path(QStringLiteral("Case")));
    const QString caseHikaku = app.path(QStringLiteral("Case/Hikaku.MDB"));
    QFile(caseHikaku).open(QIODevice::WriteOnly);

    // True although files were already there: the folder ends up with what it needs. No answer is
    // prepared, as no question is expected.
    EXPECT_TRUE(CreateCardDatabases(app.programFolder() + QStringLiteral("Card")));
    EXPECT_TRUE(CreateHikakuDatabase(caseHikaku));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    for (const QString& path : {card(QStringLiteral("Hijun.MDB")), card(QStringLiteral("Hikaku.MDB")), caseHikaku})
        EXPECT_EQ(QFileInfo(path).size(), 0) << path.toStdString();

    // Another folder's comparison tables are asked about.
    const QString caseHijun = app.path(QStringLiteral("Case/Hijun.MDB"));
    // The same file name that was kept silently in the card folder leads to a question here,
    // because the folder is a different one. Hikaku.MDB is the exception and is kept quietly in
    // both places.
    QFile(caseHijun).open(QIODevice::WriteOnly);
    app.prompter().answer(vbNo);
    EXPECT_TRUE(CreateHijunDatabase(caseHijun));
    EXPECT_EQ(app.prompter().boxes().last().text,
              overwriteQuestion(caseHijun, QStringLiteral("（比準表に関するﾃﾞｰﾀです。）")));
}

TEST_F(CreateDatabaseTest, AFailedCreationLeavesNoFileBehind) {
    // The file is built under a temporary name, which here cannot be made.
    const QString path = app.path(QStringLiteral("Case/Osmira.MDB"));
    // A folder of the same name blocks the temporary file. mkpath also makes the Case folder above
    // it, so the missing target is not what makes this creation fail.
    QDir().mkpath(path + QStringLiteral(".tmp"));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(CreateOsmiraDatabase(path));
    EXPECT_FALSE(QFileInfo::exists(path));

    app.prompter().answer(vbOK);
    // Here the target folder itself is missing. The call reports a bad file name and must not
    // create the folder to help itself.
    EXPECT_FALSE(CreateHijunDatabase(app.path(QStringLiteral("NoSuchFolder/Hijun.MDB"))));
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("ファイル名が不正です。"));
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("NoSuchFolder"))));
}

TEST_F(CreateDatabaseTest, ANewCardMasterDatabaseIsSeeded) {
    ASSERT_TRUE(CreateMstDatabase(card(QStringLiteral("Mst.MDB"))));
    const QString path = card(QStringLiteral("Mst.MDB"));
    // Reads a table afresh from the file as "code display-code name". The table name is put into
    // the SQL text because a bound parameter can stand for a value but not for a table.
    const auto rows = [&](const QString& table) {
        DatabasePtr db = Database::open(path);
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT F_CODE, F_DISPCODE, F_NAME FROM %1 ORDER BY F_CODE").arg(table));
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1 %2 %3").arg(rs->value(0).toInt()).arg(rs->value(1).toInt()).arg(rs->value(2).toString());
        return out;
    };
    // The middle number reads as a date, year first, and is the day before the era began: 20190430
    // for 令和, which started on 1 May 2019.
    EXPECT_EQ(rows(QStringLiteral("T_ERA")),
              QStringList({"1 19261224 昭和", "2 19890107 平成", "3 20190430 令和"}));
    // Code and display code differ here: the codes run from 1 to 8 without gaps, while the display
    // codes start at 0 and skip. Neither can be used in place of the other.
    EXPECT_EQ(rows(QStringLiteral("T_TOCHIYOUTO")),
              QStringList({"1 0 住宅地", "2 3 宅地見込地", "3 5 商業地", "4 7 準工業地", "5 9 工業地",
                           "6 10 調整区域内宅地", "7 13 現況林地", "8 20 林地"}));
    const QStringList zoning = rows(QStringLiteral("T_YOUTOCHIIKI"));
    ASSERT_EQ(zoning.size(), 13);
    EXPECT_EQ(zoning.first(), QStringLiteral("1 1 第１種低層住居専用地域"));
    EXPECT_EQ(zoning.at(6), QStringLiteral("7 7 準住居地域"));
    EXPECT_EQ(zoning.last(), QStringLiteral("13 13 用途地域の指定はない"));

    const QStringList kens = rows(QStringLiteral("T_KEN"));
    ASSERT_EQ(kens.size(), 47);
    for (const char* row : {"1 1 北海道", "13 13 東京都", "14 14 神奈川県", "26 26 京都府", "27 27 大阪府",
                            "30 30 和歌山県", "46 46 鹿児島県", "47 47 沖縄県"})
        EXPECT_TRUE(kens.contains(QString::fromUtf8(row))) << row;
    // Japan's prefecture names end in one of these four characters, so the loop catches a cut or
    // garbled name among the rows that are not spelled out above.
    for (const QString& ken : kens)
        EXPECT_TRUE(ken.endsWith(u'県') || ken.endsWith(u'都') || ken.endsWith(u'道') || ken.endsWith(u'府'))
            << ken.toStdString();
    // These two tables are created but left empty by the seeding.
    EXPECT_EQ(count(path, QStringLiteral("SELECT COUNT(*) FROM T_SHI")), 0);
    EXPECT_EQ(count(path, QStringLiteral("SELECT COUNT(*) FROM T_BUNSHO")), 0);

    // Seeding again meets the first key and adds nothing.
    EXPECT_FALSE(SeedMasterDatabase(app.programFolder() + QStringLiteral("Card")));
    EXPECT_EQ(count(path, QStringLiteral("SELECT COUNT(*) FROM T_KEN")), 47);
}

TEST_F(CreateDatabaseTest, AnotherMasterDatabaseBecomesACopyOfTheCardFolders) {
    // The card folder's file must exist first, as it is the source of the copy.
    ASSERT_TRUE(CreateMstDatabase(card(QStringLiteral("Mst.MDB"))));
    QDir().mkpath(app.path(QStringLiteral("Other")));
    const QString other = app.path(QStringLiteral("Other/Mst.MDB"));
    EXPECT_TRUE(CreateMstDatabase(other));
    // Equality byte by byte shows a file copy; it also covers tables and rows that no query here
    // looks at.
    EXPECT_EQ(bytesOf(other), bytesOf(card(QStringLiteral("Mst.MDB"))));

    // A copy cannot replace a file that is open.
    DatabasePtr open = Database::open(other);
    // For a folder other than the card folder, SeedMasterDatabase works by copying the file, which
    // is why an open target makes it fail. The connection opened above has to stay alive until the
    // call is over.
    app.prompter().answer(vbOK);
    EXPECT_FALSE(SeedMasterDatabase(app.path(QStringLiteral("Other"))));
    EXPECT_EQ(app.prompter().boxes().last().title, QStringLiteral("原因不明ｴﾗｰ"));
}

TEST_F(CreateDatabaseTest, ACaseFolderGetsItsOwnCopiesOfWhatItLacks) {
    const QString cardFolder = app.programFolder() + QStringLiteral("Card");
    ASSERT_TRUE(CreateMstDatabase(card(QStringLiteral("Mst.MDB"))));
    ASSERT_TRUE(CreateCardDatabases(cardFolder));
    const QString caseFolder = app.path(QStringLiteral("Case"));
    QDir().mkpath(caseFolder);
    // The case starts with two files of its own, both empty, and lacks Hikaku.MDB and
    // ZanchiRitu.MDB. The zero size later tells the case's own Hijun.MDB from a copy of the card
    // folder's.
    QFile(caseFolder + QStringLiteral("/Hijun.MDB")).open(QIODevice::WriteOnly);
    QFile(caseFolder + QStringLiteral("/Osmira.MDB")).open(QIODevice::WriteOnly);
    // False while files are missing. After the copying it turns true although Hijun.MDB and
    // Osmira.MDB still have zero bytes, so the test for case data goes by which files are there,
    // not by their content.
    EXPECT_FALSE(HasCaseData(caseFolder));

    app.prompter().answer(vbOK);
    // Two files are copied but one message appears: ZanchiRitu.MDB is filled in silently, while a
    // missing Hikaku.MDB is reported because the cases chosen earlier are not in the copy.
    EXPECT_TRUE(CopyCardFiles(caseFolder));
    // The case lacked its comparables: kept as the card folder's copy, and said.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text,
              crlf({QStringLiteral("この案件の比較事例ﾌｧｲﾙが見つからなかったため、ｶｰﾄﾞ保管ﾌｫﾙﾀﾞの比較事例ﾌｧｲﾙを"),
                    caseFolder + QStringLiteral("/Hikaku.MDB"),
                    QStringLiteral("としてｺﾋﾟｰしました。案件で選んでいた事例は、このﾌｧｲﾙにはありません。")}));
    // Emptied so that the last check of this test judges the new case alone.
    app.prompter().clear();
    EXPECT_EQ(QFileInfo(caseFolder + QStringLiteral("/Hijun.MDB")).size(), 0) << "the case's own file stays";
    EXPECT_EQ(bytesOf(caseFolder + QStringLiteral("/Hikaku.MDB")), bytesOf(card(QStringLiteral("Hikaku.MDB"))));
    EXPECT_EQ(bytesOf(caseFolder + QStringLiteral("/ZanchiRitu.MDB")), bytesOf(card(QStringLiteral("ZanchiRitu.MDB"))));
    EXPECT_TRUE(HasCaseData(caseFolder));
    // The card folder has no Osmira.MDB, so it must not pass for a case even though it holds the
    // other databases.
    EXPECT_FALSE(HasCaseData(cardFolder));
    EXPECT_TRUE(HasCardDatabases(cardFolder));

    // A new case: its case database, then the card folder's copies.
    const QString newCase = app.path(QStringLiteral("Case2"));
    QDir().mkpath(newCase);
    EXPECT_TRUE(CreateCaseDatabase(newCase));
    EXPECT_TRUE(HasCaseData(newCase));
    // Hikaku.MDB is copied here as well, but a new case has no earlier choice of cases to lose, so
    // nothing is said.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// A case folder on a place that cannot be written lacks its comparables: the failed copy names
// the file and why, and the folder is left as it was.
TEST_F(CreateDatabaseTest, ACopyIntoAPlaceThatCannotBeWrittenNamesTheFileAndWhy) {
    ASSERT_TRUE(CreateMstDatabase(card(QStringLiteral("Mst.MDB"))));
    ASSERT_TRUE(CreateCardDatabases(app.programFolder() + QStringLiteral("Card")));
    const QString caseFolder = app.path(QStringLiteral("Case"));
    QDir().mkpath(caseFolder);
    // With these three in place, Hikaku.MDB is the one file left to copy, so a single message is
    // expected. They must be laid before the folder is made read-only on the next line.
    for (const char* name : {"Osmira.MDB", "Hijun.MDB", "ZanchiRitu.MDB"})
        QFile(caseFolder + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
    ReadOnlyPlace place(caseFolder);
    // Where the write protection does not take hold, the copy would succeed and the checks below
    // would be wrong, so the test is skipped with the reason.
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    app.prompter().answer(vbOK);
    CopyCardFiles(caseFolder);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text,
              crlf({QStringLiteral("ｶｰﾄﾞﾌｧｲﾙのｺﾋﾟｰに失敗しました。"), caseFolder + QStringLiteral("/Hikaku.MDB"),
                    QStringLiteral("ﾌｫﾙﾀﾞが書き込みできない場所にあります。")}));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Critical);
    EXPECT_FALSE(QFileInfo::exists(caseFolder + QStringLiteral("/Hikaku.MDB")));
    EXPECT_FALSE(HasCaseData(caseFolder));
}

TEST(WriteDefaultCodeIni, WritesTheSixtySevenListsInOrderInCp932) {
    TestApp app;
    const QString path = app.programFolder() + QStringLiteral("Code.Ini");
    ASSERT_TRUE(WriteDefaultCodeIni(path));

    QStringList sections;
    // The lists are numbered from 1, and the comparison covers their order in the file as well as
    // their names.
    for (int no = 1; no <= kCodeListCount; ++no)
        sections << codeListSection(no);
    EXPECT_EQ(profile::sectionNames(path), sections);
    int lines = 0;
    for (const QString& section : sections)
        lines += profile::readSection(path, section).size();
    // The total over all 67 lists; a line lost or added anywhere changes it, unless another list
    // makes up for it.
    EXPECT_EQ(lines, 487);
    const QStringList shapes = profile::readSection(path, QStringLiteral("形状"));
    EXPECT_EQ(shapes.size(), 9);
    // Entries keep the order they were written in: code 0 comes last here. Codes are also kept as
    // text, as "00" below shows.
    EXPECT_EQ(shapes.last(), QStringLiteral("0,記載無し"));
    EXPECT_EQ(profile::readSection(path, QStringLiteral("土地用途区分")).first(), QStringLiteral("00,住宅地"));
    EXPECT_EQ(profile::readSection(path, QStringLiteral("新築中古")), QStringList({"1,新築", "2,中古"}));
    // Searches the raw bytes, because text that has already been decoded no longer shows the
    // encoding or the CRLF line ends.
    EXPECT_TRUE(bytesOf(path).contains(cp932::encode(QStringLiteral("[宅地－個別要因]\r\n1111,街路,道路の系統・連続性\r\n"))));

    // Reads the file back the way the program does, to show that what was written can also be
    // loaded. The loader is given a list number and no path, so it finds Code.Ini in the program
    // folder itself.
    LoadCodeList(26);
    EXPECT_EQ(CodeListName(26, 1), QStringLiteral("道路の系統・連続性"));
    EXPECT_EQ(filesIn(app.programFolder()), QStringList{QStringLiteral("Code.Ini")});
}

// A program folder with its "Kihon" and a card folder that start-up makes ready.
class EnsureCardFolderTest : public AppTest {
protected:
    void SetUp() override {
        installKihon(app.programFolder());
        SetCardMDBPath(cardFolder);
    }
    QString cardFile(const QString& name) const { return cardFolder + QLatin1Char('/') + name; }
    // The version stamp lives in a QjSystem.ini inside the card folder, a different file from the
    // one of the same name in the program folder. It goes with the folder's databases, wherever
    // the folder is.
    QString stamp() const {
        return ReadIni(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), QStringLiteral("Card"), cardFile(QStringLiteral("QjSystem.ini")));
    }
    // Lets a test make the folder look older without touching its databases.
    void setStamp(const QString& value) {
        WriteIni(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), QStringLiteral("Card"), cardFile(QStringLiteral("QjSystem.ini")), value);
    }
    // Both members are set when the fixture is constructed, after app in the base class and before
    // SetUp runs, so SetUp can already use cardFolder. Note that kihon ends in a slash and
    // cardFolder does not.
    const QString cardFolder = app.path(QStringLiteral("Card"));
    const QString kihon = app.programFolder() + QStringLiteral("Kihon/");
};

TEST_F(EnsureCardFolderTest, AnEmptyCardFolderIsFilledOnceFromKihon) {
    ASSERT_TRUE(EnsureCardFolder(cardFolder));
    EXPECT_EQ(filesIn(cardFolder),
              QStringList({"Hijun.MDB", "Hikaku.MDB", "Mst.MDB", "QjSystem.ini", "ZanchiRitu.MDB"}));
    for (const QString& name : {QStringLiteral("Hijun.MDB"), QStringLiteral("ZanchiRitu.MDB"), QStringLiteral("Mst.MDB")})
        EXPECT_EQ(bytesOf(cardFile(name)), bytesOf(kihon + name)) << name.toStdString();
    // Hikaku.MDB is not among Kihon's files, so it is created in place and checked by its version
    // row instead of by its bytes.
    EXPECT_EQ(versionRows(cardFile(QStringLiteral("Hikaku.MDB"))), QStringList{QStringLiteral("1 2026 1 0 Pelvaro_09")});
    EXPECT_EQ(stamp(), QStringLiteral("202600010000"));

    // A second start finds the folder ready and writes nothing.
    setStamp(QStringLiteral("202300110017"));
    const QDateTime hikakuTime = QFileInfo(cardFile(QStringLiteral("Hikaku.MDB"))).lastModified();
    // The emptied table is a trace: if the second start copied Hijun.MDB from Kihon again, the
    // rows would be back. The stamp set above is older than the program's but not old enough to
    // trigger a refresh, and it must not be raised either.
    Database::open(cardFile(QStringLiteral("Hijun.MDB")))->execute(QStringLiteral("DELETE FROM T_MIDASHI"));
    ASSERT_TRUE(EnsureCardFolder(cardFolder));
    EXPECT_EQ(stamp(), QStringLiteral("202300110017"));
    EXPECT_EQ(count(cardFile(QStringLiteral("Hijun.MDB")), QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")), 0);
    EXPECT_EQ(QFileInfo(cardFile(QStringLiteral("Hikaku.MDB"))).lastModified(), hikakuTime);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(EnsureCardFolderTest, AnOldCardFolderGetsTheRemainingLandRatesOfKihon) {
    ASSERT_TRUE(EnsureCardFolder(cardFolder));
    // Damage that only a full replacement mends. Hijun.MDB is emptied as well, to show that the
    // refresh leaves that file alone.
    Database::open(cardFile(QStringLiteral("ZanchiRitu.MDB")))->execute(QStringLiteral("DROP TABLE T_ZANCHIRITU"));
    Database::open(cardFile(QStringLiteral("Hijun.MDB")))->execute(QStringLiteral("DELETE FROM T_MIDASHI"));
    // 202300110016 is one below the stamp that the previous test found to be left alone, so the
    // two tests together fix the limit. An empty stamp counts as old too: as text it sorts before
    // any other.
    for (const QString& old : {QStringLiteral("202300110016"), QString()}) {
        SCOPED_TRACE(old.toStdString());
        setStamp(old);
        ASSERT_TRUE(EnsureCardFolder(cardFolder));
        EXPECT_EQ(bytesOf(cardFile(QStringLiteral("ZanchiRitu.MDB"))), bytesOf(kihon + QStringLiteral("ZanchiRitu.MDB")));
        EXPECT_EQ(count(cardFile(QStringLiteral("Hijun.MDB")), QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")), 0)
            << "the card folder's comparison tables stay its own";
        EXPECT_EQ(stamp(), QStringLiteral("202600010000"));
    }
}

TEST_F(EnsureCardFolderTest, WhatCannotBeMadeReadyIsReportedAndAnswersFalse) {
    // Kihon's comparison tables are missing: named, even though the card folder has its own.
    QFile::remove(kihon + QStringLiteral("Hijun.MDB"));
    QDir().mkpath(cardFolder);
    QFile::copy(builtKihonFolder() + QStringLiteral("/Hijun.MDB"), cardFile(QStringLiteral("Hijun.MDB")));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(EnsureCardFolder(cardFolder));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().last().text,
              kihon + QStringLiteral("Hijun.MDB") + QStringLiteral("が存在しません！再インストールしてください！\r\n"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Critical);
    // The folder still holds just the file the test put there, so Kihon is checked before anything
    // is created or copied.
    EXPECT_EQ(filesIn(cardFolder), QStringList{QStringLiteral("Hijun.MDB")});

    // A folder two levels below an existing one is not made.
    const QString deep = app.path(QStringLiteral("Missing/Card"));
    app.prompter().answer(vbOK);
    // The parent folder is missing as well. The call must fail without leaving that parent behind.
    EXPECT_FALSE(EnsureCardFolder(deep));
    EXPECT_EQ(app.prompter().boxes().last().text,
              QStringLiteral("指定したﾌｫﾙﾀﾞを作成することができませんでした。指定し直してください。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Missing"))));

    EXPECT_FALSE(EnsureCardFolder(QString()));
}

class StartUpTest : public AppTest {
protected:
    // Unlike the fixture above, no card folder is set: start-up has to choose one itself unless a
    // test sets it.
    void SetUp() override { installKihon(app.programFolder()); }
    QString systemIni() const { return app.programFolder() + QStringLiteral("QjSystem.ini"); }
};

TEST_F(StartUpTest, AnEmptyProgramFolderIsMadeReady) {
    ASSERT_TRUE(startUpBeforeFrame());
    const QString card = app.programFolder() + QStringLiteral("Card");
    // With nothing configured, start-up picks Card under the program folder, stores that choice in
    // the settings and gives it to the application context; both places must agree.
    EXPECT_EQ(GetCardMDBPath(), card);
    EXPECT_EQ(app.context().cardFolder(), card);
    EXPECT_TRUE(HasCardDatabases(card));
    EXPECT_EQ(GetIniKenCode(), QString::number(kDefaultKenCode));
    EXPECT_EQ(profile::sectionNames(app.programFolder() + QStringLiteral("Code.Ini")).size(), 67);
    // Start-up also records the program folder in an INI file of the user's settings, outside the
    // program folder. It is read back through a separate QSettings object.
    QSettings published(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Brenvik"), QStringLiteral("Brenvik"));
    EXPECT_EQ(published.value(QStringLiteral("Pelvaro_09/AppPath")).toString(), app.programFolder());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(StartUpTest, SettingsAndCodeListsThatExistStayAsTheyAre) {
    const QString codeIni = app.programFolder() + QStringLiteral("code.ini");
    // The existing file has a lower-case name and no content. Start-up must accept it as the code
    // list file and neither fill it nor write a second one. The check for Code.Ini needs a file
    // system that tells upper from lower case.
    QFile(codeIni).open(QIODevice::WriteOnly);
    SetIniKenCode(27);
    const QString card = app.path(QStringLiteral("Elsewhere"));
    // The configured folder does not exist yet; start-up makes it and fills it, and the default
    // Card folder stays without files.
    SetCardMDBPath(card);
    ASSERT_TRUE(startUpBeforeFrame());
    EXPECT_EQ(QFileInfo(codeIni).size(), 0);
    EXPECT_FALSE(QFileInfo::exists(app.programFolder() + QStringLiteral("Code.Ini")));
    EXPECT_EQ(GetIniKenCode(), QStringLiteral("27"));
    EXPECT_TRUE(HasCardDatabases(card));
    EXPECT_TRUE(filesIn(app.programFolder() + QStringLiteral("Card")).isEmpty());
}

TEST_F(StartUpTest, ASecondInstanceStopsBeforeTouchingAnything) {
    // The lock file's name is made from the program folder and the window caption, so it has to
    // match what start-up uses. Two QLockFile objects exclude each other even within one process,
    // which lets the test play the other instance; the 0 means no waiting.
    QLockFile other(app.programFolder() + AppContext::frameCaption() + QStringLiteral(".lock"));
    ASSERT_TRUE(other.tryLock(0));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(startUpBeforeFrame());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("ペルバロは既に起動されています。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
    EXPECT_TRUE(filesIn(app.programFolder() + QStringLiteral("Card")).isEmpty());
    // Still empty, so the instance check comes before the card folder is chosen and filled.
    EXPECT_EQ(GetCardMDBPath(), QString());

    // Switched off, the test is not made.
    WriteIni(QStringLiteral("FrmFileSelect"), QStringLiteral("STARTCHECK"), systemIni(), QStringLiteral("0"));
    EXPECT_TRUE(startUpBeforeFrame());

    // The instance that holds the lock passes again.
    other.unlock();
    WriteIni(QStringLiteral("FrmFileSelect"), QStringLiteral("STARTCHECK"), systemIni(), QStringLiteral("1"));
    // The first call takes the lock and the second finds it held by this same run, which must not
    // count as another instance. The last line shows that the lock is kept after the calls return.
    EXPECT_TRUE(CheckSingleInstance());
    EXPECT_TRUE(CheckSingleInstance());
    EXPECT_FALSE(other.tryLock(0));
}

TEST_F(StartUpTest, AProgramFolderWithoutKihonComparisonTablesEndsStartUp) {
    QFile::remove(app.programFolder() + QStringLiteral("Kihon/Hijun.MDB"));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(startUpBeforeFrame());
    EXPECT_EQ(app.prompter().boxes().last().text, app.programFolder() + QStringLiteral("Kihon/Hijun.MDB") +
                                                      QStringLiteral("が存在しません！再インストールしてください！\r\n"));
    // No code list file, so the card folder is prepared before the code lists are written, and a
    // failure there stops the rest.
    EXPECT_FALSE(QFileInfo::exists(app.programFolder() + QStringLiteral("Code.Ini")));
}

// A run killed while it settled a case (the hub opening a folder whose two files a kill cut off in
// one write) may leave a trial folder holding a copy of the case in the user's private folder; a
// repair killed leaves its work folder, another whole copy. The start-up removes what such dead
// runs left there, on the computer renamed since too (their run files' locks tell they ended),
// and leaves what a live run keeps.
TEST_F(StartUpTest, TheStartRemovesWhatDeadRunsLeftInThePrivateFolder) {
    const TempDirScope scope(app.path(QStringLiteral("tmp")));
    const QString own = privateRunFolder();
    ASSERT_FALSE(own.isEmpty());
    // Lists the trial and repair folders whose names contain the given id. An empty id leaves only
    // wildcards and so matches the folders of every run.
    const auto kept = [&](const QString& id) {
        return QDir(own).entryList({QStringLiteral("pel-journal-trial-*%1*").arg(id), QStringLiteral("pelrepair-*%1*").arg(id)},
                                   QDir::Dirs | QDir::Hidden);
    };
    // The pair as a write killed in its commit left it: a super-journal, and journals to play back
    // (their headers written).
    const QString untouched = app.path(QStringLiteral("untouched"));
    const QString kase = app.path(QStringLiteral("Case"));
    makeCasePair(untouched);
    // Rebuilds the case folder from the clean pair, lets a write be killed at file operation n,
    // and tells whether the remains are the ones wanted: a super-journal is there and the
    // journal's first byte is not zero. SQLite does not play back a journal whose header is
    // zeroed. A failed copy, a missing journal or an empty one gives false through the empty head.
    const auto lay = [&](long n) {
        // Without this, journals from the previous attempt could be taken for the result of this
        // one.
        QDir(kase).removeRecursively();
        const QByteArray head = copyFolder(untouched, kase) && writeCasePairKilledAt(kase, n)
                                    ? readFile(kase + QStringLiteral("/Osmira.MDB-journal")).left(1)
                                    : QByteArray();
        return !QDir(kase).entryList({QStringLiteral("*-mj*")}, QDir::Files).isEmpty() && !head.isEmpty() &&
               head.at(0) != '\0';
    };
    // Tries operation 1, 2, 3 and so on until the remains fit. The bound ends the search: 499 is
    // the last value tried, and reaching 500 fails the test instead of looping on.
    long cut = 1;
    while (!lay(cut))
        ASSERT_LT(++cut, 500) << "no kill left journals to play back";
    // The moments of the settling at which a trial folder stands.
    const auto settle = [&] { settleJournals(kase); };
    // Collects the numbers of the file operations before which a trial folder was standing, found
    // by letting one settling run through with a stop at each operation.
    std::vector<long> withATrial;
    ASSERT_EQ(writeStoppedBeforeEachFileOperation(settle,
                                                  [&](long n) {
                                                      if (!kept(QString()).isEmpty())
                                                          withATrial.push_back(n);
                                                  }),
              0);
    ASSERT_FALSE(withATrial.empty()) << "no trial folder stood while the settling ran";
    // The settling above ran to its end and used up the journals, so the same broken pair is laid
    // again before the run that is to be killed.
    ASSERT_TRUE(lay(cut));
    // Kills at the last of the collected moments, when the trial folder stands. A 3 is expected
    // for the killed run, against the 0 of the run that finished.
    ASSERT_EQ(writeKilledAt(withATrial.back(), settle), 3);
    const QStringList settling = kept(QString());
    ASSERT_EQ(settling.size(), 1) << "the killed settling left no trial folder";

    // A repair killed at its work, and a run at work: each says its mark's run part in the file.
    const auto keeping = [&](const QString& said) {
        return [&, said](const std::function<void()>& pause) {
            const QString mark = runMark();
            QTemporaryDir trial(trialFolderPattern());
            QTemporaryDir work(privateRunFolder() + QStringLiteral("/pelrepair-") + mark + QStringLiteral("-XXXXXX"));
            // QTemporaryDir would otherwise delete the folders when the live run ends; what
            // happens to them is to be decided by start-up alone.
            trial.setAutoRemove(false);
            work.setAutoRemove(false);
            writeFile(trial.filePath(QStringLiteral("Osmira.MDB")), "a trial's copy");
            writeFile(work.filePath(QStringLiteral("Osmira.MDB")), "a repair's copy");
            writeFile(said, mark.section(QLatin1Char('@'), 0, 0).toUtf8());
            pause();
            return QStringLiteral("ended");
        };
    };
    const QString killedSaid = app.path(QStringLiteral("killed"));
    {
        // The run is still paused when the block ends and the object is destroyed, so it ends
        // without any clean-up. The count of 2 after the block confirms that both folders were
        // left.
        PausedRun killed(keeping(killedSaid));
        ASSERT_TRUE(killed.stopped());
    }
    const QString killedId = QString::fromUtf8(readFile(killedSaid));
    ASSERT_EQ(kept(killedId).size(), 2);
    const QString liveSaid = app.path(QStringLiteral("live"));
    // Declared outside a block, so this run stays paused, and alive, all through the start-up
    // below.
    PausedRun live(keeping(liveSaid));
    ASSERT_TRUE(live.stopped());
    const QString liveId = QString::fromUtf8(readFile(liveSaid));
    ASSERT_EQ(kept(liveId).size(), 2);

    // Renamed after the folders were made, so their marks come from the old name. A clean-up that
    // recognised its own folders by the present machine name would pass over them.
    setMachineName(renamedMachine());
    // Restores the name on every way out, including a failed assertion, which returns early; later
    // tests would otherwise run under the changed name.
    const auto nameBack = qScopeGuard([] { setMachineName(std::nullopt); });
    ASSERT_TRUE(startUpBeforeFrame());
    EXPECT_FALSE(QFileInfo::exists(own + QLatin1Char('/') + settling[0])) << "the killed settling's trial folder goes";
    EXPECT_EQ(kept(killedId), QStringList()) << "the killed repair's folders go";
    EXPECT_EQ(kept(liveId).size(), 2) << "the live run's folders stay";
    // Asked last, since this lets the paused run go on to its end. Its answer also shows that it
    // was still alive while start-up cleaned up.
    EXPECT_EQ(live.ended(), QStringLiteral("ended"));
}

TEST(BuildKihonFolder, HoldsTheHeadingsOfTheBuiltInTableAndIsMadeOnce) {
    TestApp app;
    const QString kihon = builtKihonFolder();
    const QString hijun = kihon + QStringLiteral("/Hijun.MDB");
    EXPECT_EQ(count(hijun, QStringLiteral("SELECT COUNT(*) FROM T_MAIN")), 1148);
    // The same number as the total above, so there is no row in T_MAIN with other values in these
    // columns.
    EXPECT_EQ(count(hijun,
                    QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_HIJUN_NAME = ? AND F_JR_KBN = 0 AND "
                                   "F_JYOKYO_FUGOU = 0 AND F_RUIJI_FUGOU = ''"),
                    {QStringLiteral("六次改訂")}),
              1148);
    // The two columns are joined to count distinct pairs of them, 24 in all.
    EXPECT_EQ(count(hijun, QStringLiteral("SELECT COUNT(DISTINCT F_CHIIKI_KBN || F_YOUTO_NAME) FROM T_MAIN")), 24);
    EXPECT_EQ(count(hijun, QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")), 4370);
    EXPECT_EQ(count(hijun, QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI WHERE F_KAKUSA <> 0")), 0);
    EXPECT_EQ(count(hijun, QStringLiteral("SELECT COUNT(*) FROM T_KAKUSA")), 0);
    EXPECT_EQ(count(kihon + QStringLiteral("/Mst.MDB"), QStringLiteral("SELECT COUNT(*) FROM T_KEN")), 47);
    EXPECT_EQ(tablesOf(kihon + QStringLiteral("/ZanchiRitu.MDB")), QStringLiteral("T_ZANCHIRITU T_ZANCHIRITUKAKUSA T_VER"));
    for (const QString& name : {QStringLiteral("Mst.MDB"), QStringLiteral("Hijun.MDB"), QStringLiteral("ZanchiRitu.MDB")})
        EXPECT_EQ(versionRows(kihon + QLatin1Char('/') + name), QStringList{QStringLiteral("1 2026 1 0 Pelvaro_09")});

    // Made again over a copy, nothing changes.
    const QString copy = app.path(QStringLiteral("Kihon"));
    // Lays a finished Kihon folder under the test's own folder, so that the shared built one is
    // not touched by the second build.
    installKihon(app.path(QString()));
    const QByteArray before = bytesOf(copy + QStringLiteral("/Hijun.MDB"));
    ASSERT_TRUE(buildKihonFolder(copy));
    EXPECT_EQ(bytesOf(copy + QStringLiteral("/Hijun.MDB")), before);
    // Hikaku.MDB is not part of Kihon, and no temporary file may remain from the second build.
    EXPECT_EQ(filesIn(copy), QStringList({"Hijun.MDB", "Mst.MDB", "ZanchiRitu.MDB"}));
}

}  // namespace
}  // namespace pel
