/*
 * Tests the errata corrections that CorrectHijun6Kaitei makes to the Hijun.MDB of a folder. The
 * fixture builds a small database of items to be corrected beside look-alikes that must stay as
 * they are, then closes it, and the tests run the corrections and read the file back through fresh
 * connections. The second argument decides whether the user is asked and told of problems or the
 * run stays silent; the third selects the edition. The later tests damage, lock or remove the file
 * and check the message boxes and that its bytes are unchanged.
 */
#include "core/shell/MduHijunVP.h"

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "support/ReadOnlyPlace.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/UpgradeFixtures.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace pel {
namespace {
using namespace test;

// A Hijun.MDB holding a few items of "六次改訂" that the errata correct, and their look-alikes.
class HijunErrataTest : public AppTest {
protected:
    void SetUp() override {
        QDir().mkpath(folder);
        db = makeRecordDatabase(
            folder + QStringLiteral("/Hijun.MDB"),
            {&ClsTHijunMain::definition(), &ClsTHijunMidashi::definition(), &ClsTHijunKakusa::definition()});
        Transaction t(*db);
        const QString rokuji = QStringLiteral("六次改訂");
        // flood and floodTwin are equal in all fields, so both must be corrected. The other two
        // differ from them in one field each, the table name or F_KBN, and must be left alone.
        flood = addMain(rokuji, 2, 1, "優良住宅地域", "環境条件", "洪水・地すべり等");
        floodTwin = addMain(rokuji, 2, 1, "優良住宅地域", "環境条件", "洪水・地すべり等");
        floodOtherTable = addMain(QStringLiteral("七次改訂"), 2, 1, "優良住宅地域", "環境条件", "洪水・地すべり等");
        floodOtherKind = addMain(rokuji, 1, 1, "優良住宅地域", "環境条件", "洪水・地すべり等");
        for (const qint32 parent : {flood, floodTwin, floodOtherTable, floodOtherKind}) {
            // Column 4 gets no cell on purpose: the test expects it to be still absent after the
            // corrections, which shows that they update and do not insert.
            for (const qint16 col : {1, 2, 3})
                addCell(parent, 5, col, 0);
        }
        // A cell of a corrected item outside the corrected row; its 7 must survive.
        addCell(flood, 1, 1, 7);
        // These two differ only in the use name, so the headings of the second show whether the
        // match takes the use into account.
        mendaiHigh = addMain(rokuji, 1, 3, "高度商業地域", "画地条件", "面大増価");
        mendaiNeighbour = addMain(rokuji, 1, 3, "近隣商業地域", "画地条件", "面大増価");
        for (const qint32 parent : {mendaiHigh, mendaiNeighbour}) {
            for (qint16 row = 1; row <= 5; ++row)
                addHeading(parent, row, QStringLiteral("h%1").arg(row));
        }
        // The cells of the last three items start at 0, so a value other than 0 afterwards can
        // only come from a correction.
        slope = addMain(rokuji, 1, 6, "山村奥地林地地域", "自然的条件", "斜面の型");
        addCell(slope, 3, 1, 0);
        village = addMain(rokuji, 2, 5, "小規模開発地域", "環境条件", "住宅地域等の性格規模等");
        addCell(village, 3, 5, 0);
        paddy = addMain(rokuji, 2, 7, "田地地域", "交通・接近条件", "幅員");
        addCell(paddy, 5, 2, 0);
        t.commit();
        // Lets go of the building connection, so that the corrections and the reading helpers open
        // the file for themselves.
        db.reset();
    }

    // Inserts one item and returns the F_CODE that the record holds after the insert; cells and
    // headings refer to it as F_PARENT_CODE. A failed insert is reported but does not stop the
    // set-up.
    qint32 addMain(const QString& name, qint32 kbn, qint32 chiiki, const char* use, const char* condition,
                   const char* item) {
        ClsTHijunMain main;
        main.Clear();
        main.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), name);
        main.setCOLDATA(QStringLiteral("F_KBN"), kbn);
        main.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiiki);
        main.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), QString::fromUtf8(use));
        main.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QString::fromUtf8(condition));
        main.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QString::fromUtf8(item));
        EXPECT_TRUE(main.InsertRec(*db));
        return main.COLDATA(QStringLiteral("F_CODE")).toInt();
    }
    // The code is the highest one so far plus one. On an empty table MAX gives NULL, which IFNULL
    // turns into 0, so the first cell gets 1.
    void addCell(qint32 parent, qint16 row, qint16 col, double kakusa) {
        db->execute(QStringLiteral("INSERT INTO T_KAKUSA (F_CODE, F_PARENT_CODE, F_ROW, F_COL, F_KAKUSA) "
                                   "VALUES ((SELECT IFNULL(MAX(F_CODE), 0) + 1 FROM T_KAKUSA), ?, ?, ?, ?)"),
                    {parent, row, col, kakusa});
    }
    void addHeading(qint32 parent, qint16 row, const QString& title) {
        db->execute(QStringLiteral("INSERT INTO T_MIDASHI (F_CODE, F_PARENT_CODE, F_ROW, F_ROW_TITLE) "
                                   "VALUES ((SELECT IFNULL(MAX(F_CODE), 0) + 1 FROM T_MIDASHI), ?, ?, ?)"),
                    {parent, row, title});
    }

    // The cell's values (several when the cell is there more than once); empty when absent.
    QVariantList cell(qint32 parent, qint16 row, qint16 col) {
        // A new connection for each read, so the answer comes from the file as the corrections
        // left it. The values are turned into doubles to compare equal to the lists of doubles in
        // the tests.
        DatabasePtr read = Database::open(file());
        RecordsetPtr rs = read->openSnapshot(
            QStringLiteral("SELECT F_KAKUSA FROM T_KAKUSA WHERE F_PARENT_CODE = ? AND F_ROW = ? AND F_COL = ?"),
            {parent, row, col});
        QVariantList values;
        for (; !rs->eof(); rs->moveNext())
            values << rs->value(0).toDouble();
        return values;
    }
    QString heading(qint32 parent, qint16 row) {
        DatabasePtr read = Database::open(file());
        return read
            ->scalar(QStringLiteral("SELECT F_ROW_TITLE FROM T_MIDASHI WHERE F_PARENT_CODE = ? AND F_ROW = ?"),
                     {parent, row})
            .toString();
    }
    QString file() const { return folder + QStringLiteral("/Hijun.MDB"); }

    // Initialised from app, which belongs to the base class and so exists before this member does.
    const QString folder = app.path(QStringLiteral("Case"));
    // Open only during SetUp and null in the test bodies, so addMain, addCell and addHeading,
    // which dereference it, cannot be called from there.
    DatabasePtr db;
    qint32 flood = 0, floodTwin = 0, floodOtherTable = 0, floodOtherKind = 0;
    qint32 mendaiHigh = 0, mendaiNeighbour = 0, slope = 0, village = 0, paddy = 0;
};

TEST_F(HijunErrataTest, CorrectsTheCellsAndHeadingsOfEveryMatchingItemAndAddsNothing) {
    CorrectHijun6Kaitei(folder, false, 6.3);

    struct Cell {
        qint32 parent;
        qint16 row, col;
        QVariantList values;
    };
    // Each expected value is a list, so a doubled cell would show as two values and an absent one
    // as an empty list. A single number could not tell these cases apart.
    const Cell cells[] = {
        {flood, 5, 1, {5.0}},          {flood, 5, 2, {4.0}},
        {flood, 5, 3, {2.5}},          {flood, 5, 4, {}},  // absent, and stays so
        {flood, 1, 1, {7.0}},          {floodTwin, 5, 1, {5.0}},
        {floodTwin, 5, 3, {2.5}},      {floodOtherTable, 5, 1, {0.0}},
        {floodOtherKind, 5, 1, {0.0}}, {slope, 3, 1, {22.0}},
        {village, 3, 5, {-8.5}},       {paddy, 5, 2, {9.5}},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(cell(c.parent, c.row, c.col), c.values) << c.parent << " (" << c.row << "," << c.col << ")";

    // Row 1 keeps its title and rows 2 to 5 are renamed. Rows count from 1 and the array from 0,
    // hence row - 1.
    const char* const high[] = {"h1", "やや優る", "優る", "相当に優る", "特に優る"};
    for (qint16 row = 1; row <= 5; ++row) {
        EXPECT_EQ(heading(mendaiHigh, row), QString::fromUtf8(high[row - 1])) << row;
        EXPECT_EQ(heading(mendaiNeighbour, row), QStringLiteral("h%1").arg(row)) << row;
    }

    // A second run must leave the same contents. A correction that added to the old value would
    // turn the 5 of flood into 10 here.
    const QStringList once = databaseContents(file());
    CorrectHijun6Kaitei(folder, false, 6.3);
    EXPECT_EQ(databaseContents(file()), once) << "the corrections are plain assignments";
}

TEST_F(HijunErrataTest, AsksFirstWhenToldAndNoLeavesTheFileAlone) {
    const QStringList before = databaseContents(file());
    // One answer for each of the two calls below, queued before the boxes appear.
    app.prompter().answer(vbNo);
    app.prompter().answer(vbNo);
    CorrectHijun6Kaitei(folder, true, 6.3);
    CorrectHijun6Kaitei(folder, true, 6.16);
    EXPECT_EQ(databaseContents(file()), before);

    const auto& boxes = app.prompter().boxes();
    ASSERT_EQ(boxes.size(), 2);
    // The question names the edition by the digits after the point: 6.3 gives 3 and 6.16 gives 16.
    // Read as plain decimals, 6.16 would come before 6.3.
    EXPECT_EQ(boxes[0].text, crlf({QStringLiteral("比準表（六次改訂3版）のデータを修正します。"),
                                   QStringLiteral("よろしいですか？")}));
    EXPECT_EQ(boxes[0].icon, MsgIcon::Question);
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(boxes[0].defaultButton, 1);
    EXPECT_EQ(boxes[0].title, AppContext::appTitle());
    EXPECT_EQ(boxes[1].text, crlf({QStringLiteral("比準表（六次改訂16版）のデータを修正します。"),
                                   QStringLiteral("よろしいですか？")}));

    app.prompter().answer(vbYes);
    CorrectHijun6Kaitei(folder, true, 6.3);
    // A cell from the last group is enough to show that Yes lets the corrections run.
    EXPECT_EQ(cell(paddy, 5, 2), QVariantList{9.5});
}

TEST_F(HijunErrataTest, ACorrectionThatFailsAbandonsOnlyItself) {
    // Without this table the heading correction fails. The cells of flood and paddy must be
    // corrected all the same, so one failure neither stops the others nor undoes them.
    Database::open(file())->execute(QStringLiteral("DROP TABLE T_MIDASHI"));
    CorrectHijun6Kaitei(folder, false, 6.3);
    EXPECT_EQ(cell(flood, 5, 1), QVariantList{5.0});
    EXPECT_EQ(cell(paddy, 5, 2), QVariantList{9.5}) << "the last group runs after the failed headings";
}

TEST_F(HijunErrataTest, PassesOverAMissingFolderOrFile) {
    // Asking is switched on and still no box may appear: the file is looked for before the
    // question is put. The first call has no folder, the second a folder without the file.
    CorrectHijun6Kaitei(app.path(QStringLiteral("Nowhere")), true, 6.3);
    QFile::remove(file());
    CorrectHijun6Kaitei(folder, true, 6.3);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// A case that cannot be written (a CD, a write-protected stick) takes no correction: the user who
// asked for them is told once why, naming the file, after the question, not once per correction
// nor never; the start-up's conversion passes over it without a word.
TEST_F(HijunErrataTest, ACaseThatCannotBeWrittenIsSaidOnceWhenTheUserAsked) {
    const QByteArray before = readFile(file());
    test::ReadOnlyPlace place(folder);
    // Where write protection cannot be brought about, the test is skipped with the reason, since
    // the corrections would then simply succeed.
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    CorrectHijun6Kaitei(folder, false, 6.3);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();

    // Two answers, in the order of the boxes: Yes to the question, then OK to the notice that the
    // file cannot be written.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    CorrectHijun6Kaitei(folder, true, 6.3);
    ASSERT_EQ(app.prompter().boxes().size(), 2) << app.prompter().boxTexts().join(u'\n').toStdString();
    const auto& box = app.prompter().boxes()[1];
    EXPECT_TRUE(box.text.contains(file())) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("読み取り専用"))) << box.text.toStdString();
    // The notice must give the actual reason, read-only, and not fall back on the text for an
    // unknown cause.
    EXPECT_FALSE(box.text.contains(QStringLiteral("原因不明"))) << box.text.toStdString();
    EXPECT_EQ(box.buttons, MsgButtons::Ok);
    place.release();
    // Compared byte for byte after both runs, so the silent run is covered too.
    EXPECT_EQ(readFile(file()), before);
}

// A file the corrections cannot go into: the start-up's conversion passes over it without a
// word; the user's tool says it once, naming the file, asks nothing and changes nothing.
TEST_F(HijunErrataTest, AFileThatCannotTakeTheCorrectionsIsSaidOnceWhenTheUserAsked) {
    // The intact bytes are the base for the damaged copies and are written back after each case.
    const QByteArray whole = readFile(file());
    qint64 tablePage = 0;
    {
        DatabasePtr read = Database::open(file());
        // SQLite records here the page where the table's tree starts. Zeroing that page spoils the
        // table while the file header stays readable.
        tablePage =
            read->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = 'T_KAKUSA'")).toLongLong();
    }
    // Page 1 carries the file header. Zeroing it would make the file no database at all, which is
    // a different case in the list.
    ASSERT_GT(tablePage, 1);
    // Pages count from 1, so page 3 covers bytes 8192 to 12287. The sum holds only for a page size
    // of 4096. The length of the file does not change.
    const auto zeroPage = [&](qint64 page) {
        QByteArray bytes = whole;
        bytes.replace(int((page - 1) * 4096), 4096, QByteArray(4096, '\0'));
        return bytes;
    };
    // Runs at once: it stamps the real file as another program's, keeps a copy of the bytes and
    // puts the intact file back before the cases start.
    const QByteArray foreign = [&] {
        setStamp(*Database::open(file()), QStringLiteral("202600010000"), QStringLiteral("OtherApp"));
        const QByteArray bytes = readFile(file());
        writeFile(file(), whole);
        return bytes;
    }();
    struct Case {
        const char* name;
        QByteArray bytes;
        bool noted;  // found damaged when the hub checked its folder
        QString said;
    };
    const Case cases[] = {
        {"no database", QByteArray(whole.size(), 'x'), false, QStringLiteral("破損しています")},
        {"no database, noted", QByteArray(whole.size(), 'x'), true, QStringLiteral("破損しています")},
        {"a table page zeroed", zeroPage(tablePage), false, QStringLiteral("破損しています")},
        {"a table page zeroed, noted", zeroPage(tablePage), true, QStringLiteral("破損しています")},
        {"another program's", foreign, false, QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(file(), c.bytes);
        // Checking the file first makes its damage known before the corrections run. The outcome
        // must be the same with and without that earlier check.
        if (c.noted) {
            ASSERT_FALSE(CheckDatabaseFile(file()).isEmpty());
        }
        // Drops the boxes of the previous case, so the counts below belong to this one.
        app.prompter().clear();
        CorrectHijun6Kaitei(folder, false, 6.3);
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();

        app.prompter().answer(vbOK);
        CorrectHijun6Kaitei(folder, true, 6.3);
        // One box only: the file is found unfit before the question, so the notice takes its
        // place.
        ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
        const auto& box = app.prompter().boxes()[0];
        EXPECT_TRUE(box.text.contains(file())) << box.text.toStdString();
        EXPECT_TRUE(box.text.contains(c.said)) << box.text.toStdString();
        EXPECT_FALSE(box.text.contains(QStringLiteral("原因不明"))) << box.text.toStdString();
        EXPECT_EQ(box.icon, MsgIcon::Exclamation);
        EXPECT_EQ(box.buttons, MsgButtons::Ok) << "nothing is asked";
        EXPECT_EQ(readFile(file()), c.bytes);
        writeFile(file(), whole);
        // The restored file must pass the check before the next case starts, or damage found in
        // this one could colour its result.
        ASSERT_EQ(CheckDatabaseFile(file()), QString());
    }
}

}  // namespace
}  // namespace pel
