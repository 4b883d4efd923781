/*
 * Drives the worksheet screen of T_SEKISAN through its grids, options and tools, then checks what
 * it shows against what the case database holds. Typed cells feed the computed cells, the chosen
 * option picks which block's price goes to the price box, and a save writes that price both to the
 * area's T_SEKISAN row and to F_SEKISAN_KAKAKU in T_JYOKYO. Saving is also triggered by opening
 * another area, closing and printing, so those paths are tried with writes that succeed and writes
 * that are refused. Answers are queued in the prompter before the action that asks, and its boxes
 * pile up over a test.
 */
#include "gui/screens/methods/FrmSekisan.h"

#include "core/methods/SekisanSheet.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/ProgramForms.h"
#include "core/platform/db/Database.h"
#include "core/records/MduPelvaro.h"
#include "gui/screens/areas/AreaScreenHub.h"
#include "support/CaseFolder.h"
#include "support/KindPicker.h"
#include "support/MstFixtures.h"
#include "support/ReadOnlyPlace.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "gui/screens/methods/WorksheetScreenTest.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// B has a worksheet adopting the prospective land.
class FrmSekisanTest : public WorksheetScreenTest<FrmSekisan> {
protected:
    FrmSekisanTest() : WorksheetScreenTest("FrmSekisan") {
        // The stored row adopts option 2 at 21295 while F_DAN_SEKISAN holds 33333, so a screen
        // that showed the wrong block's price for B would be noticed. T_JYOKYO is not given the
        // price here: it gets there by a save of B.
        folder.osmira().execute(
            QStringLiteral("INSERT INTO T_SEKISAN (F_CODE, F_JYOKYO_CODE, F_MIKOM_SEKISAN, F_DAN_SEKISAN, F_SAIYO, "
                           "F_SEKISAN, F_RIYU) VALUES (50, ?, 21295, 33333, 2, 21295, ?)"),
            {areaB, u("見込地として")});
    }
    // Counts the area's rows in the database itself, so 0 means nothing was inserted and 1 after
    // several saves means the row was updated in place.
    qint64 rows(qint32 area) {
        return stored("SELECT COUNT(*) FROM T_SEKISAN WHERE F_JYOKYO_CODE = ?", area).toLongLong();
    }
};

TEST_F(FrmSekisanTest, AnAreaWithoutARowOpensWithTheDefaultsAndWritesNothingUntilSaved) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), u("積算価格算出表:【") + folder.path() + u("】"));
    EXPECT_TRUE(screen->openKey().isEmpty());
    openArea(areaA);
    EXPECT_EQ(screen->openCode(), areaA);
    EXPECT_EQ(screen->guide()->text(), u("近隣地域：1『住宅地域：標準住宅地域』"));
    // The percentage cells start at 100, which leaves a price unchanged when multiplied in.
    for (int row = 1; row <= 3; ++row)
        for (int col = 5; col <= 8; ++col)
            EXPECT_EQ(shown(0, col, row), 100) << col << "," << row;
    EXPECT_EQ(shown(2, 18, 1), 0);
    EXPECT_TRUE(screen->option(0)->isChecked());
    EXPECT_EQ(screen->priceBox()->value(), 0);
    EXPECT_TRUE(screen->priceBox()->isReadOnly());
    // Opening an area must not insert its row; the defaults live on the screen until a save.
    EXPECT_EQ(rows(areaA), 0);
    EXPECT_EQ(grid(0).editEnterAction(), 5) << "Enter moves right";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmSekisanTest, EditsRefreshTheDependentCellsAndTheAdoptedPrice) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // 10,000 × 95/100 × 110/100 = 10,450; the two percentages left at 100 change nothing.
    type(0, 4, 1, "10000");
    type(0, 6, 1, "95");
    type(0, 8, 1, "110");
    EXPECT_EQ(shown(0, 9, 1), 10450);
    // Column 10 is added after the percentages: 10,450 + 2,000 = 12,450.
    type(0, 10, 1, "2000");
    EXPECT_EQ(shown(0, 11, 1), 12450);
    EXPECT_EQ(shown(0, 12, 1), 0) << "the case's price stays as entered";
    // Column 12 is typed by hand and is what option 0 adopts, so the price box takes 12,000 and
    // not the computed 12,450.
    type(0, 12, 1, "12000");
    EXPECT_EQ(screen->priceBox()->value(), 12000);
    type(0, 12, 2, "15000");
    EXPECT_EQ(screen->priceBox()->value(), 12000) << "only the first case is adopted";

    // 100,000,000 / 3,000 = 33,333.3, shown as 33,333. Option 0 is still chosen here, so the price
    // box follows this block only after the click on option 1.
    type(1, 2, 1, "100000000");
    type(1, 5, 1, "3000");
    EXPECT_EQ(shown(1, 6, 1), 33333);
    screen->option(1)->click();
    EXPECT_EQ(screen->priceBox()->value(), 33333);
    // A change of the adopted block's price reaches the box.
    type(1, 5, 1, "4000");
    EXPECT_EQ(screen->priceBox()->value(), 25000);
    // Going back to option 0 brings back 12,000, so adopting another block must not overwrite the
    // first block's own price.
    screen->option(0)->click();
    EXPECT_EQ(screen->priceBox()->value(), 12000);
}

TEST_F(FrmSekisanTest, TheClearButtonEmptiesTheRowOnlyWhenNotAnsweredNo) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // With the percentages at their default of 100 the row computes to 10,000, which gives the
    // refused clear something to leave standing.
    type(0, 2, 2, "B-1");
    type(0, 4, 2, "10000");
    app.prompter().answer(vbNo);
    ASSERT_TRUE(grid(0).userClickButton(1, 2));
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("2行目のデータをクリアします。よろしいですか？")});
    EXPECT_EQ(shown(0, 9, 2), 10000);
    app.prompter().answer(vbYes);
    ASSERT_TRUE(grid(0).userClickButton(1, 2));
    EXPECT_EQ(grid(0).cellText(2, 2), QString());
    EXPECT_EQ(shown(0, 4, 2), 0);
    // A cleared row goes to 0, not back to the 100 that a new area opens with.
    EXPECT_EQ(shown(0, 6, 2), 0);
    EXPECT_EQ(shown(0, 9, 2), 0);
    EXPECT_EQ(shown(0, 11, 2), 0);
    EXPECT_EQ(shown(0, 9, 1), 0) << "row 1 untouched";
}

TEST_F(FrmSekisanTest, SavingInsertsThenUpdatesOneRowCopiesThePriceAndAnotherAreaKeepsItsAdoption) {
    ASSERT_TRUE(open());
    openArea(areaA);
    type(1, 2, 1, "100000000");
    type(1, 5, 1, "3000");
    screen->option(1)->click();
    screen->reasonBox()->setPlainText(u("一団地として"));
    click("ID_FILE_SAVE");
    EXPECT_EQ(rows(areaA), 1);
    // The price is copied to the area's own record in the same save, as the integer 33333 shown in
    // the box.
    EXPECT_EQ(stored("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 33333);
    EXPECT_EQ(stored("SELECT F_RIYU FROM T_SEKISAN WHERE F_JYOKYO_CODE = ?", areaA).toString(), u("一団地として"));

    // B, stored with option 2, shows it after A showed option 1; opening B saved A once more.
    openArea(areaB);
    EXPECT_TRUE(screen->option(2)->isChecked());
    EXPECT_EQ(screen->priceBox()->value(), 21295);
    EXPECT_EQ(screen->reasonBox()->toPlainText(), u("見込地として"));
    EXPECT_EQ(rows(areaA), 1);
    // B is saved unedited. F_SAIYO must still be 2, which shows that setting the options while
    // loading did not carry A's choice into B's record.
    click("ID_FILE_SAVE");
    EXPECT_EQ(stored("SELECT F_SAIYO FROM T_SEKISAN WHERE F_JYOKYO_CODE = ?", areaB).toInt(), 2);
    EXPECT_EQ(stored("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaB).toInt(), 21295);
    EXPECT_EQ(rows(areaB), 1);

    openArea(areaA);
    EXPECT_TRUE(screen->option(1)->isChecked());
    // 100,000,000 / 4,000 = 25,000. Closing without the save tool has to write it, to the row that
    // A already has.
    type(1, 5, 1, "4000");
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(rows(areaA), 1);
    EXPECT_EQ(stored("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 25000);
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmSekisanTest, AFailedWriteWritesNothingAndKeepsTheScreenOpen) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // 5,000 / 1 keeps the adopted price at exactly 5,000, the value looked for once the write goes
    // through at the end.
    type(1, 2, 1, "5000");
    type(1, 5, 1, "1");
    screen->option(1)->click();
    ASSERT_EQ(screen->priceBox()->value(), 5000);
    // A has no row yet, so its save goes through INSERT and meets this trigger. T_JYOKYO stays
    // writable, so a price found there would mean the two writes are not tied together.
    folder.osmira().execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON T_SEKISAN "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Said once, in the question of leaving; No stays.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    ASSERT_EQ(app.prompter().boxTexts().size(), 1);
    EXPECT_TRUE(app.prompter().boxTexts()[0].startsWith(
        u("変更した内容を保存できませんでした。\r\nﾃﾞｰﾀの書き込みに失敗しました。\r\n\r\n変更を保存せずに閉じますか？")));
    EXPECT_EQ(stored("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 0)
        << "the price is not copied without its row";
    EXPECT_FALSE(caller.isVisible());
    // Nor is another area opened.
    app.prompter().answer(vbNo);
    // Changing the area saves the open one first. As that fails and the answer is No, A must stay
    // open with its edits.
    openArea(areaB);
    EXPECT_EQ(screen->openCode(), areaA);
    folder.osmira().execute(QStringLiteral("DROP TRIGGER Refuse"));
    // The edit was kept through both refusals, so with the trigger gone the same close saves it
    // without retyping.
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(stored("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 5000);
}

// On a case that cannot be written (a CD), a worksheet changed and closed says once why, naming the
// file, and asks whether to close without the change: No stays with it, Yes closes.
TEST_F(FrmSekisanTest, OnAReadOnlyCaseAChangedWorksheetAsksOnceAndClosesWithoutIt) {
    const QString osmira = folder.file(QStringLiteral("Osmira.MDB"));
    ASSERT_TRUE(open());
    openArea(areaA);
    type(1, 2, 1, "5000");
    // The folder is made read-only after the screen is open and edited, so that the save is what
    // fails and not the opening. Where the place cannot be made to refuse writes the test has
    // nothing to show and is skipped.
    ReadOnlyPlace place(folder.path());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();

    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    ASSERT_EQ(app.prompter().boxes().size(), 1) << app.prompter().boxTexts().join(u'|').toStdString();
    const QString text = app.prompter().boxes()[0].text;
    EXPECT_TRUE(text.startsWith(u("変更した内容を保存できませんでした。"))) << text.toStdString();
    EXPECT_TRUE(text.contains(osmira)) << text.toStdString();
    EXPECT_TRUE(text.contains(u("変更を保存せずに閉じますか？"))) << text.toStdString();

    // The first try's box is still in the list, so two boxes in total mean one for this try.
    app.prompter().answer(vbYes);
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(app.prompter().boxes().size(), 2) << "one box a try";
    EXPECT_TRUE(caller.isVisible());
    place.release();
    EXPECT_EQ(rows(areaA), 0);
}

TEST_F(FrmSekisanTest, AWorksheetThatCannotBeReadLeavesNoAreaOpen) {
    ASSERT_TRUE(open());
    // Renaming the table makes the read of B's worksheet fail while the area itself is still in
    // the list.
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_SEKISAN RENAME TO T_SEKISAN_GONE"));
    app.prompter().answer(vbOK);
    openArea(areaB);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().title, u("原因不明ｴﾗｰ"));
    EXPECT_TRUE(screen->openKey().isEmpty());
    // Nothing half loaded is written on closing.
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_SEKISAN_GONE RENAME TO T_SEKISAN"));
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(rows(areaB), 1);
    EXPECT_EQ(stored("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaB).toInt(), 0);
}

}  // namespace

namespace {

TEST_F(FrmSekisanTest, TheReasonsSentencesAreRegisteredOfKind14AndRecalledIntoTheReason) {
    expectStockSentences(14, "T_SEKISAN", "F_RIYU");
}

TEST_F(FrmSekisanTest, AnUnknownToolIsReported) {
    ASSERT_TRUE(open());
    app.prompter().answer(vbOK);
    // The signal is emitted directly because no button on the bar carries this id.
    emit screen->tools().ToolClick(QStringLiteral("ID_NOT_THERE"));
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("[ ID_NOT_THERE ] が存在しません！")});
}

// A plain TEST, so it runs without the fixture's case and stored row.
TEST(FrmSekisanHub, HubEntry20OpensTheSheetAndIsShownAgainWhenItCloses) {
    expectHubEntryOpensAndReturns<FrmSekisan>(20);
}

TEST_F(FrmSekisanTest, ACaseDatabaseOfAnotherProgramClosesTheScreenAtOnceWritingNothing) {
    // The name in T_VER is changed before the screen opens, since the check is made during
    // opening.
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    // The result of opening is left unchecked on purpose; what counts is that the screen is gone
    // afterwards and the caller is back.
    open();
    EXPECT_FALSE(screen);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(caller.isVisible());
    EXPECT_EQ(rows(areaB), 1);
}

}  // namespace

namespace {

TEST_F(FrmSekisanTest, PrintingSavesFirstAndPrintsEverySelectedAreaInListOrderInOneJob) {
    // The edits run inside the helper, before it prints: 9,000 / 1 gives a price that can reach
    // T_JYOKYO only if printing saves first.
    expectSelectedAreasPrinted("Print13", [&] {
        type(1, 2, 1, "9000");
        type(1, 5, 1, "1");
        screen->option(1)->click();
    });
    EXPECT_EQ(stored("SELECT F_SEKISAN_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 9000) << "saved first";

    // A save that fails refuses the print.
    printCalls.clear();
    // The row exists by now, so the trigger has to refuse UPDATE where the earlier test refused
    // INSERT. Nothing is edited in between, so printing must try the save even so.
    folder.osmira().execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON T_SEKISAN "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    app.prompter().answer(vbOK);
    click("ID_FILE_PRINT");
    EXPECT_TRUE(printCalls.isEmpty());
    // Unlike closing, a refused print reports the failure without asking whether to leave.
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("ﾃﾞｰﾀの書き込みに失敗しました。\r\n")});
    folder.osmira().execute(QStringLiteral("DROP TRIGGER Refuse"));
}

TEST_F(FrmSekisanTest, WithoutAReportLayerThePrintToolsAreDisabled) {
    ASSERT_TRUE(open());
    for (const char* id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT"})
        EXPECT_FALSE(screen->tools().isEnabled(QLatin1String(id))) << id;
}

}  // namespace
