/*
 * Tests the import of a municipality list from an archive, from single lines up to the whole
 * dialogue with the user. ParseLine sorts each line into taken, skipped or refused, ReadList
 * collects the rows and the numbers of refused lines, UnpackArchive fetches the list into a work
 * folder, and ReplaceShi swaps the municipalities of one prefecture in T_SHI. ImportList runs
 * these steps behind its questions and reloads the grid. The fixture gives each test a database
 * and a temporary folder of its own, and the prompter must hold the answers before ImportList is
 * called.
 */
#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/editors/KenShiFd.h"
#include "core/editors/MstGrid.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/text/Cp932.h"
#include "support/ArchiveFiles.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

TEST(KenShiFdList, LinesTakenSkippedAndRefused) {
    using Line = KenShiFd::Line;
    const struct {
        const char* line;
        Line outcome;
        // Expected values in the order code, name, print name, then field 8 and field 7. The name
        // is field 6, or field 5 if that is empty, and the print name is fields 5 and 6 joined:
        // 西多摩郡 and 奥多摩町 give 西多摩郡奥多摩町. In the line with "1,05" the comma inside the quotes splits
        // as well, so every later field moves up by one: the code is 1, the name "a" and the print
        // name "xa".
        ShiListRow row;
    } cases[] = {
        {"13,101,x,x,千代田区,,千代田,千代田K",
         Line::Taken,
         {101, u("千代田区"), u("千代田区"), u("千代田K"), u("千代田")}},
        {"\"13\",\"102\",x,x,\"西多摩郡\",\"奥多摩町\",\"奥多\"\"摩\",\"\"",
         Line::Taken,
         {102, u("奥多摩町"), u("西多摩郡奥多摩町"), QString(), u("奥多摩")}},
        {"13,103abc,,,港区,,,,extra", Line::Taken, {103, u("港区"), u("港区"), QString(), QString()}},
        {"県,市区町村,a,b,郡,市,基準,標準", Line::Skipped, {}},  // a heading: field 1 is no number
        {"13,0,x,x,a,b,c,d", Line::Skipped, {}},
        {"13,104,x,x,a,b,c", Line::Skipped, {}},  // seven fields
        {"", Line::Skipped, {}},
        {"13,\"1,05\",x,x,a,b,c,d", Line::Taken, {1, "a", "xa", "c", "b"}},  // quotes go first: the comma splits
        // Codes a Long holds, up to its ends; beyond them, and beyond any number, the line is refused.
        {"13,2147483647,x,x,a,b,c,d", Line::Taken, {2147483647, "b", "ab", "d", "c"}},
        {"13,-2147483648,x,x,a,b,c,d", Line::Taken, {-2147483647 - 1, "b", "ab", "d", "c"}},
        {"13,2147483648,x,x,a,b,c,d", Line::Refused, {}},
        {"13,-2147483649,x,x,a,b,c,d", Line::Refused, {}},
        {"13,1e300,x,x,a,b,c,d", Line::Refused, {}},
        {"13,1e400,x,x,a,b,c,d", Line::Refused, {}},
        {"13,-1e400,x,x,a,b,c,d", Line::Refused, {}},
        {"13,1e400,x,x,a,b,c", Line::Skipped, {}},  // too short to be read at all
        // A code with a fraction is no code: never cut to another municipality's.
        {"13,13101.5,x,x,a,b,c,d", Line::Refused, {}},
        {"13,-0.5,x,x,a,b,c,d", Line::Refused, {}},
        {"13,101.0,x,x,a,b,c,d", Line::Taken, {101, "b", "ab", "d", "c"}},
        {"13,1.01e2,x,x,a,b,c,d", Line::Taken, {101, "b", "ab", "d", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ShiListRow row;
        EXPECT_EQ(KenShiFd::ParseLine(u(c.line), row), c.outcome);
        // Only a taken line has a defined row; for the other outcomes its content is left open.
        if (c.outcome == Line::Taken) {
            EXPECT_EQ(row, c.row);
        }
    }
}

TEST(KenShiFdList, RefusedLinesAreLeftOutAndNumberedTheOthersTaken) {
    QTemporaryDir dir;
    const QString path = dir.filePath("SIKUCHOU.TXT");
    test::writeFile(path, "13,101,a,b,x,,,\r\nheading\r\n13,1e400,a,b,y,,,\r\n13,103,a,b,z,,,\r\n13,104.5,a,b,w,,,\r\n");
    QList<ShiListRow> rows;
    // Starts with a leftover entry to show that ReadList clears the list and does not append to
    // it.
    QList<qint32> refused{99};
    EXPECT_TRUE(KenShiFd::ReadList(path, rows, &refused));
    EXPECT_EQ(refused, (QList<qint32>{3, 5}));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(1).dispCode, 103);
    test::writeFile(path, "13,101,a,b,x,,,\r\n");
    // Reads into the same lists again: both the old rows and the old refusals must be gone.
    EXPECT_TRUE(KenShiFd::ReadList(path, rows, &refused));
    EXPECT_TRUE(refused.isEmpty());
    EXPECT_EQ(rows.size(), 1);
}

// The field is compared as a number read from its start, so "09" and "9ken" both match 9. An empty
// field reads as 0 and differs from 9 but not from 0. A number too large to hold differs from any
// code, even -1e400 from 0.
TEST(KenShiFdList, ThePrefectureQuestionOnlyWhenTheFirstFieldReadsAnotherCode) {
    const struct {
        const char* field;
        qint32 code;
        bool asked;
    } cases[] = {{"9", 9, false}, {"09", 9, false}, {"9ken", 9, false}, {"13", 9, true},
                 {"", 9, true},   {"", 0, false},   {"1e400", 9, true}, {"-1e400", 0, true}};
    for (const auto& c : cases)
        EXPECT_EQ(KenShiFd::CodeDiffers(u(c.field), c.code), c.asked) << c.field << " " << c.code;
}

class KenShiFdTest : public test::AppTest {
protected:
    void SetUp() override {
        db = test::makeMstDatabase(app.programFolder());
        // The per-user work folder lies under the temporary location: keep it inside the test.
        m_oldTmp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(app.path("tmp")));
        QDir().mkpath(app.path("tmp"));
        QDir().mkpath(app.path("Data01"));
    }
    void TearDown() override {
        // A null value means that the variable was not set before, so it is removed again and not
        // left behind as an empty one.
        if (m_oldTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", m_oldTmp);
        AppTest::TearDown();
    }

    void writeArchive(const QByteArray& listName, const QString& text) {
        // The list is encoded as CP932 and stored in the archive under listName. The archive keeps
        // the same path, so a second call in a test replaces the first.
        test::writeFile(app.path("Data01/SIKUCHOU.LZH"), test::lh0Archive({{listName, cp932::encode(text)}}));
    }
    QStringList shiNames(qint32 parent) {
        QStringList out;
        // Sorted by F_CODE, which ReplaceShi hands out in list order, so the names come back in
        // the order of the list.
        auto rs = db->openSnapshot("SELECT F_NAME FROM T_SHI WHERE F_PARENT_CODE = ? ORDER BY F_CODE", {parent});
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }

    DatabasePtr db;
    QByteArray m_oldTmp;
};

TEST_F(KenShiFdTest, AnArchiveMadeHereReplacesOnePrefecturesMunicipalities) {
    // The first line is a heading and the last has only five fields; both are skipped, which
    // leaves two rows.
    writeArchive("SIKUCHOU.TXT", u("\"県\",\"ｺｰﾄﾞ\",a,b,郡,市,基準,標準\r\n"
                                   "\"1\",\"101\",a,b,\"千代田区\",\"\",千代田,千代田\r\n"
                                   "1,105,a,b,西多摩郡,\"日の出町\",日の出,\r\n"
                                   "1,106,a,b,short\r\n"));
    QString listPath;
    ASSERT_EQ(KenShiFd::UnpackArchive(app.path("Data01/SIKUCHOU.LZH"), listPath), KenShiFd::Unpack::Done);
    const QString work = AppContext::current().tempFolder();
    EXPECT_TRUE(work.startsWith(app.path("tmp")));
    // The archive is copied to the work folder and unpacked in Temp below it, so the program
    // folder gets neither the copy nor a Temp folder.
    EXPECT_TRUE(FileExists(work + "SIKUCHOU.LZH"));
    EXPECT_EQ(listPath, work + "Temp/SIKUCHOU.TXT");
    EXPECT_FALSE(FileExists(app.programFolder() + "SIKUCHOU.LZH"));
    EXPECT_FALSE(FolderExists(app.programFolder() + "Temp"));

    // The heading's first field without its quotes; it is the raw text, whether or not it is a
    // number.
    EXPECT_EQ(KenShiFd::FirstField(listPath), u("県"));
    QList<ShiListRow> rows;
    ASSERT_TRUE(KenShiFd::ReadList(listPath, rows));
    ASSERT_EQ(rows.size(), 2);
    QList<qint32> codes;
    KenShiFd::ReplaceShi(*db, 1, rows, &codes);
    // The new F_CODE values of the inserted rows, not the municipality codes 101 and 105 of the
    // list.
    EXPECT_EQ(codes, (QList<qint32>{5, 6}));
    EXPECT_EQ(shiNames(1), (QStringList{u("千代田区"), u("日の出町")}));
    EXPECT_EQ(db->scalar("SELECT F_PRINT_NAME FROM T_SHI WHERE F_CODE = 6").toString(), u("西多摩郡日の出町"));
    // The other prefecture keeps its municipality, as only rows under the given parent are
    // replaced.
    EXPECT_EQ(shiNames(2), (QStringList{u("横浜市鶴見区")}));

    KenShiFd::ReplaceShi(*db, 2, {}, nullptr);  // a list with no line taken empties the prefecture
    EXPECT_TRUE(shiNames(2).isEmpty());
}

TEST_F(KenShiFdTest, AFailingInsertLeavesThePrefectureAsItWas) {
    // The trigger refuses the second row only, so by then the first insert has gone through and
    // has to be undone together with the deletion.
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON T_SHI WHEN NEW.F_DISPCODE = 999 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    QList<ShiListRow> rows{{101, "a", "a", "", ""}, {999, "b", "b", "", ""}};
    EXPECT_ANY_THROW(KenShiFd::ReplaceShi(*db, 1, rows));
    EXPECT_EQ(shiNames(1), (QStringList{u("千代田区"), u("中央区")}));
    // Shows that the failed call has left no transaction open on the shared connection.
    EXPECT_EQ(db->transactionLevel(), 0);
}

TEST_F(KenShiFdTest, ArchivesThatYieldNoList) {
    QString listPath;
    test::writeFile(app.path("Data01/SIKUCHOU.LZH"), "not an archive");
    EXPECT_EQ(KenShiFd::UnpackArchive(app.path("Data01/SIKUCHOU.LZH"), listPath), KenShiFd::Unpack::ExtractFailed);
    // This archive can be unpacked and its content is a valid line; what makes it NoList is the
    // name of the file inside.
    writeArchive("OTHER.TXT", "1,101,a,b,c,d,e,f");
    EXPECT_EQ(KenShiFd::UnpackArchive(app.path("Data01/SIKUCHOU.LZH"), listPath), KenShiFd::Unpack::NoList);
}

TEST_F(KenShiFdTest, TheImportAsksBeforeReplacingAndWhenTheListIsForAnotherCode) {
    writeArchive("SIKUCHOU.TXT", u("13,101,a,b,千代田区,,千代田,千代田\r\n13,103,a,b,港区,,,\r\n"));
    const QStringList before = shiNames(1);
    const QString replace = u("指定した場所より市区町村ﾃﾞｰﾀを取り込みます。\n"
                              "現在表示されている市区町村を全て削除して取り込み直します。\nよろしいですか？");
    const QString otherCode = u("県ｺｰﾄﾞ(1)：東京都\nに13のﾃﾞｰﾀを取り込もうとしています。\n"
                                "問題がないようでしたら『はい』のﾎﾞﾀﾝを押してください。\n"
                                "設定しなおす場合は『いいえ』を押してください。\n");
    // Each case gives the answers in the order of the boxes and the texts those boxes must have.
    // The folder and archive checks come before the first question, and the question about the
    // other code comes only after the user has agreed to replace. The case that is taken must stay
    // last, because it changes the municipalities that the others compare with before.
    const struct {
        const char* name;
        QString folder;
        QList<MsgResult> answers;
        QStringList texts;
        bool taken;
    } cases[] = {
        {"no folder", app.path("none"), {vbOK}, {u("指定されたﾌｫﾙﾀﾞは存在しないか、移動しています。")}, false},
        {"no archive", app.programFolder(), {vbOK}, {u("指定されたﾌｫﾙﾀﾞに『SIKUCHOU.LZH』は存在しません。")}, false},
        {"not replaced", app.path("Data01"), {vbNo}, {replace}, false},
        {"another code refused", app.path("Data01"), {vbYes, vbNo}, {replace, otherCode}, false},
        {"another code taken", app.path("Data01"), {vbYes, vbYes, vbOK}, {replace, otherCode, u("取り込み終了しました。")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the boxes of the previous case, so the texts collected below belong to this one
        // alone.
        app.prompter().clear();
        for (MsgResult a : c.answers)
            app.prompter().answer(a);
        MstGrid shi(QStringLiteral("T_SHI"));
        EXPECT_EQ(KenShiFd::ImportList(db.get(), 1, u("東京都"), c.folder, shi), c.taken);
        QStringList texts;
        for (const auto& box : app.prompter().boxes())
            texts << box.text;
        EXPECT_EQ(texts, c.texts);
        if (c.taken) {
            // The new-entry row's empty record is there as on every load.
            EXPECT_EQ(shiNames(1), (QStringList{u("千代田区"), u("港区"), QString()}));
            EXPECT_EQ(shi.grid().MaxRows(), 3);  // the list and the new-entry row
            EXPECT_TRUE(shi.isNewEntryRow(3));
        } else {
            EXPECT_EQ(shiNames(1), before);
        }
    }
    EXPECT_EQ(app.prompter().boxes().first().defaultButton, 2);  // No is the default of the questions
}

// A prefecture code beyond any number is asked about; a line whose municipality code is none (a
// fraction, or beyond what a code holds) is left out, counted and named, the other lines taken,
// as the case-file import leaves out the cases it cannot hold; a list of nothing but such lines is
// not taken, so the municipalities there are stay. (The list taken comes last.)
TEST_F(KenShiFdTest, NumbersNoCodeCanHoldAreAskedAboutOrLeftOutCountedAndNamed) {
    const QString replace =
        u("指定した場所より市区町村ﾃﾞｰﾀを取り込みます。\n"
          "現在表示されている市区町村を全て削除して取り込み直します。\nよろしいですか？");
    const QStringList before = shiNames(1);
    const struct {
        const char* list;
        QList<MsgResult> answers;
        QStringList texts;
        MsgIcon lastIcon;
        QStringList names;  // the prefecture's municipalities afterwards; none: as before
    } cases[] = {
        {"1e400,101,a,b,千代田区,,千代田,千代田\r\n",
         {vbYes, vbNo},
         {replace, u("県ｺｰﾄﾞ(1)：東京都\nに1e400のﾃﾞｰﾀを取り込もうとしています。\n"
                     "問題がないようでしたら『はい』のﾎﾞﾀﾝを押してください。\n"
                     "設定しなおす場合は『いいえ』を押してください。\n")},
         MsgIcon::Question,
         {}},
        {"1,1e400,a,b,港区,,,\r\n1,101.25,a,b,新宿区,,,\r\n",
         {vbYes, vbOK},
         {replace, u("取込が出来ません。\n『SIKUCHOU.TXT』の市区町村ｺｰﾄﾞとして扱えない2行（1、2行目）は取り込んでいません。")},
         MsgIcon::Exclamation,
         {}},
        {"1,101,a,b,千代田区,,千代田,千代田\r\n1,1e300,a,b,港区,,,\r\n1,13103.5,a,b,新宿区,,,\r\n1,104,a,b,,渋谷区,,\r\n",
         {vbYes, vbOK},
         {replace, u("取り込み終了しました。\n『SIKUCHOU.TXT』の市区町村ｺｰﾄﾞとして扱えない2行（2、3行目）は取り込んでいません。")},
         MsgIcon::Exclamation,
         {u("千代田区"), u("渋谷区"), QString()}},  // and the grid's row for a new entry
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        writeArchive("SIKUCHOU.TXT", u(c.list));
        app.prompter().clear();
        for (MsgResult a : c.answers)
            app.prompter().answer(a);
        MstGrid shi(QStringLiteral("T_SHI"));
        // An empty names list stands for an import that was not taken, so it gives the expected
        // return value here and selects the old names below.
        EXPECT_EQ(KenShiFd::ImportList(db.get(), 1, u("東京都"), app.path("Data01"), shi), !c.names.isEmpty());
        QStringList texts;
        for (const auto& box : app.prompter().boxes())
            texts << box.text;
        EXPECT_EQ(texts, c.texts);
        EXPECT_EQ(app.prompter().boxes().last().icon, c.lastIcon);
        EXPECT_EQ(shiNames(1), c.names.isEmpty() ? before : c.names);
    }
}

TEST_F(KenShiFdTest, AnImportThatFailsShowsTheErrorAndKeepsTheMunicipalities) {
    writeArchive("SIKUCHOU.TXT", u("1,101,a,b,千代田区,,千代田,千代田\r\n1,999,a,b,港区,,,\r\n"));
    // The first row can be inserted and the second cannot, so the import fails after it has begun
    // to replace the municipalities.
    db->execute("CREATE TRIGGER refuse BEFORE INSERT ON T_SHI WHEN NEW.F_DISPCODE = 999 "
                "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);  // the unexpected-error box
    MstGrid shi(QStringLiteral("T_SHI"));
    EXPECT_FALSE(KenShiFd::ImportList(db.get(), 1, u("東京都"), app.path("Data01"), shi));
    EXPECT_EQ(shiNames(1), (QStringList{u("千代田区"), u("中央区")}));
    // The question and the error box; the closing message must not appear after a failure.
    EXPECT_EQ(app.prompter().boxes().size(), 2);

    // With no database there is nothing to import into, and the call returns false although folder
    // and archive are in order.
    EXPECT_FALSE(KenShiFd::ImportList(nullptr, 1, u("東京都"), app.path("Data01"), shi));  // a foreign file
}

}  // namespace
