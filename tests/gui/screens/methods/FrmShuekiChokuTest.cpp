/*
 * Drives the worksheet screen of T_SHUEKICHOKU: two grids, numbered boxes and a guide that draws
 * the formula of the focused field. An edit goes into the sheet's record, from which the dependent
 * boxes and cells are refreshed, while loading must show the stored values without recomputing
 * them. Saving writes the area's row and copies its price to F_SHUEKI_KAKAKU in T_JYOKYO, and it
 * also happens on changing the area, closing and printing. The tests therefore compare three
 * places: what is shown, the record in memory and the database.
 */
#include "gui/screens/methods/FrmShuekiChoku.h"

#include "core/methods/ShuekiChokuSheet.h"
#include "core/platform/db/Database.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/EnterOrder.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/AreaScreenHub.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/KindPicker.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "gui/screens/methods/WorksheetScreenTest.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

using CK = ChokuControl::Kind;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A case of two neighbourhood areas, A and B; B has a worksheet stored as saved (its F_B is not
// 100 - F_A, so that a recalculation on loading would show).
class FrmShuekiChokuTest : public WorksheetScreenTest<FrmShuekiChoku> {
protected:
    FrmShuekiChokuTest() : WorksheetScreenTest("FrmShuekiChoku") {
        // The values disagree on purpose: F_YUKAM2_8, the total, is 999 while the one floor filled
        // in has 100. Either figure being put right on opening would reveal a recalculation.
        folder.osmira().execute(
            QStringLiteral("INSERT INTO T_SHUEKICHOKU (F_CODE, F_JYOKYO_CODE, F_A, F_B, F_YUKAM2_1, F_YUKAM2_8, "
                           "F_KIJUN_KAI, F_KUBUN1, F_MEMO, F_KOZO_YUKO, F_TOCHI_SHUEKIM2, F_JIREI1_NO1, "
                           "F_SHISANJISSHITSU1, F_CHIIKISLASH1, F_JIJYO1) "
                           "VALUES (70, ?, 60, 55, 100, 999, 1, ?, ?, ?, 21295, 'R-1', 2914, 1, 100)"),
            {areaB, u("一括"), u("Bの備考"), u("ＲＣ")});
    }
    // Reads the number box as shown, which is a different thing from the record behind it.
    double box(int i) { return screen->ImNum(i)->value(); }
    // Reads the sheet's record in memory, not the database, so it shows whether an edit got past
    // the control before anything is saved.
    double column(const char* name) { return CDbl(screen->chokuSheet().record().COLDATA(QString::fromLatin1(name))); }
    qint64 rows(qint32 area) {
        return stored("SELECT COUNT(*) FROM T_SHUEKICHOKU WHERE F_JYOKYO_CODE = ?", area).toLongLong();
    }
    // Lists the ticked floors of rows 1 to 7; row 8 holds the totals and is left out. Returning
    // the whole list lets a test catch two ticks at once.
    QList<qint32> ticked() {
        QList<qint32> rows;
        for (qint32 row = 1; row <= 7; ++row)
            if (grid(0).cellText(2, row) == QLatin1String("1"))
                rows << row;
        return rows;
    }
    // Sends the event straight to the widget without moving the real focus, so the guide can be
    // tested whether or not the window is active.
    static void focusIn(QWidget* w) {
        QFocusEvent event(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(w, &event);
    }
};

TEST_F(FrmShuekiChokuTest, AnAreaOpensWithTheDefaultsOrAsSavedAndNothingIsRecomputed) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), u("収益価格算出表(直接):【") + folder.path() + u("】"));
    openArea(areaA);
    EXPECT_EQ(screen->openCode(), areaA);
    EXPECT_EQ(screen->guide()->text(), u("近隣地域：1『住宅地域：標準住宅地域』"));
    // A case takes two rows, 3 and 4, 5 and 6, 7 and 8; the percentages stand in the lower one and
    // start at 100.
    for (int row : {4, 6, 8})
        for (int col : {4, 6, 7, 8, 10})
            EXPECT_EQ(shown(1, col, row), 100) << col << "," << row;
    EXPECT_EQ(grid(1).cellText(9, 3), u("0")) << "the slash check off";
    EXPECT_EQ(box(29), 0);
    EXPECT_EQ(box(92), 0);
    EXPECT_EQ(screen->Cbo(1)->currentText(), QString());
    EXPECT_EQ(rows(areaA), 0);
    EXPECT_EQ(grid(0).editEnterAction(), 5);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    openArea(areaB);
    // A recalculation would give 100 - 60 = 40 here, so 55 proves that the stored value was left
    // alone.
    EXPECT_EQ(box(37), 55) << "F_B as saved";
    EXPECT_EQ(box(51), 55);
    EXPECT_EQ(box(49), 60) << "what ImNum(36) shows";
    EXPECT_EQ(column("F_B"), 55) << "the boxes set by loading wrote nothing back";
    // Adding up the floors would give 100 in place of the stored 999.
    EXPECT_EQ(shown(0, 6, 8), 999) << "the totals row as saved";
    EXPECT_EQ(box(45), 999);
    EXPECT_EQ(shown(0, 6, 1), 100);
    EXPECT_EQ(grid(0).cellText(3, 1), u("一括"));
    EXPECT_EQ(ticked(), QList<qint32>{1});
    EXPECT_EQ(grid(1).cellText(9, 3), u("1"));
    EXPECT_EQ(shown(1, 11, 3), 2914);
    // R-1 is the only numbered case of B, so the average equals its own 2,914.
    EXPECT_EQ(box(92), 2914);
    EXPECT_EQ(box(89), 21295);
    EXPECT_EQ(box(91), 21295) << "the price frame";
    EXPECT_EQ(screen->Cbo(1)->currentText(), u("ＲＣ"));
    EXPECT_EQ(screen->reasonBox()->toPlainText(), u("Bの備考"));
}

// In a frame of 1024×768 the cards take the height: the formula guide below them keeps the
// room of a short formula (a line in words and one with the values) and no more.
TEST_F(FrmShuekiChokuTest, OnA1024ScreenTheCardsTakeTheHeightTheGuideDoesNotNeed) {
    // The frame must be up and sized before the screen opens, since the heights compared below
    // come from the room it gives.
    MDIFormMain frame;
    frame.show();
    frame.resize(1024, 768);
    ASSERT_TRUE(open());
    openArea(areaA);
    // The layout is settled by pending events, so heights read before this could be out of date.
    QApplication::processEvents();
    auto* cards = screen->findChild<QScrollArea*>(QStringLiteral("Scr_0"));
    auto* guide = screen->findChild<QScrollArea*>(QStringLiteral("Scr_1"));
    ASSERT_TRUE(cards && guide);
    EXPECT_GE(cards->height(), 3 * guide->height()) << cards->height() << " above " << guide->height();
    // The lower bound keeps the first check from being met by a guide squeezed to nothing: three
    // text lines must still fit.
    EXPECT_GE(guide->viewport()->height(), 3 * QFontMetrics(screen->guidePicture()->font()).height());
    // The frame is a local of this test, so the screen is unloaded and deleted while the frame
    // still exists.
    UnloadFormEx(screen);
    deleteUnloaded();
}

TEST_F(FrmShuekiChokuTest, EditsRefreshEveryBoxAndCellThatDependsOnThem) {
    ASSERT_TRUE(open());
    openArea(areaA);

    // F_MAGUCHI: nothing depends on it.
    QHash<int, double> before;
    // Takes a snapshot of the 93 boxes, so that an unwanted refresh shows up whichever box it
    // hits.
    for (int i = 1; i <= 93; ++i)
        before.insert(i, box(i));
    screen->ImNum(13)->setValue(12.5);
    EXPECT_EQ(column("F_MAGUCHI"), 12.5);
    for (int i = 1; i <= 93; ++i) {
        if (i != 13) {
            EXPECT_EQ(box(i), before.value(i)) << i;
        }
    }

    // F_SOU_SHUEKI and F_CHISEKI: the per-m² values.
    screen->ImNum(29)->setValue(3000000);
    for (int i : {55, 70, 79})
        EXPECT_EQ(box(i), 3000000) << i;
    // 3,000,000 / 300 = 10,000.
    screen->ImNum(12)->setValue(300);
    EXPECT_EQ(box(30), 10000);

    // F_A: F_B in 37 and 51, and 49 repeats F_A.
    screen->ImNum(36)->setValue(60);
    EXPECT_EQ(box(37), 40);
    EXPECT_EQ(box(51), 40);
    EXPECT_EQ(box(49), 60);

    // A floor row: its effective area and rent, the totals row, the boxes that show the totals.
    type(0, 6, 1, "100");
    type(0, 7, 1, "80");
    type(0, 9, 1, "3000");
    EXPECT_EQ(shown(0, 8, 1), 80);
    EXPECT_EQ(shown(0, 10, 1), 240000);
    EXPECT_EQ(shown(0, 10, 8), 240000);
    EXPECT_EQ(box(18), 240000);
    EXPECT_EQ(box(20), 2880000);
    EXPECT_EQ(box(58), 2880000);
    EXPECT_EQ(box(45), 100);

    // The slash check of case 2, ticked and unticked.
    ASSERT_TRUE(grid(1).userToggleCheck(9, 5));
    EXPECT_EQ(column("F_CHIIKISLASH2"), 1);
    ASSERT_TRUE(grid(1).userToggleCheck(9, 5));
    EXPECT_EQ(column("F_CHIIKISLASH2"), 0);

    // The averages of the numbered cases: 12,345 and 12,346 give 12,346; case 3 has no number.
    type(1, 2, 3, "R-1");
    type(1, 2, 5, "R-2");
    type(1, 3, 3, "12345");
    type(1, 3, 4, "10000");
    type(1, 3, 5, "12346");
    type(1, 3, 6, "10001");
    type(1, 3, 7, "99999");
    type(1, 3, 8, "99999");
    // Case 3 is computed like the others, so it is the empty number in column 2 that keeps its
    // 99,999 out of both averages.
    EXPECT_EQ(shown(1, 11, 7), 99999);
    EXPECT_EQ(box(92), 12346);
    EXPECT_EQ(box(93), 10001);
}

TEST_F(FrmShuekiChokuTest, TheClearButtonsAskAndClearAFloorOrBothRowsOfACase) {
    ASSERT_TRUE(open());
    openArea(areaA);
    type(0, 6, 2, "50");
    type(1, 2, 3, "R-1");
    type(1, 3, 3, "10000");
    type(1, 3, 4, "8000");
    struct Case {
        const char* what;
        int grid, row;
        MsgResult answer;
        const char* question;
        bool cleared;
    };
    // The grids are filled once and carry over from case to case, so the two refusals must come
    // before the clears that empty them. The question for case 1 names row 3, where its button is,
    // though row 4 is cleared with it.
    const Case cases[] = {
        {"floor 2, No", 0, 2, vbNo, "2行目のデータをクリアします。よろしいですか？", false},
        {"case 1, No", 1, 3, vbNo, "3行目のデータをクリアします。よろしいですか？", false},
        {"floor 2, Yes", 0, 2, vbYes, "2行目のデータをクリアします。よろしいですか？", true},
        {"case 1, Yes", 1, 3, vbYes, "3行目のデータをクリアします。よろしいですか？", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boxes pile up in the prompter, so it is emptied to let the comparison below see this
        // pass's question alone.
        app.prompter().clear();
        app.prompter().answer(c.answer);
        ASSERT_TRUE(grid(c.grid).userClickButton(1, c.row));
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{u(c.question)});
        if (c.grid == 0) {
            EXPECT_EQ(column("F_YUKAM2_2"), c.cleared ? 0 : 50);
            // The totals row must follow the clear: floor 2 held the only area, so the sum drops
            // from 50 to 0.
            EXPECT_EQ(shown(0, 6, 8), c.cleared ? 0 : 50);
        } else {
            EXPECT_EQ(grid(1).cellText(2, 3), c.cleared ? QString() : u("R-1"));
            EXPECT_EQ(column("F_SHISANJISSHITSU1"), c.cleared ? 0 : 10000);
            EXPECT_EQ(column("F_SHISANSHIHARAI1"), c.cleared ? 0 : 8000) << "the lower row too";
        }
    }
    app.prompter().clear();
    // Row 0 is the header; a click there must not be taken for a row to clear.
    grid(0).userClickButton(1, 0);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "the header row asks nothing";
}

TEST_F(FrmShuekiChokuTest, TheStandardFloorColumnShowsExactlyTheStoredRowAfterEveryClick) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // One action with the state expected after it. Either clickRow or clearRow is set and the
    // other is 0, which the loop reads as not used.
    struct Step {
        const char* what;
        int clickRow;    // 基準階 box clicked, or
        int clearRow;    // the row cleared (answered Yes)
        double kijun;
        QList<qint32> ticked;
    };
    // The steps build on each other and cannot be reordered. A second click on 5 would leave the
    // box empty by itself, so the screen has to put the tick back to match F_KIJUN_KAI, which
    // stays 5.
    const Step steps[] = {
        {"tick 3", 3, 0, 3, {3}},
        {"tick 5: 3 unticked", 5, 0, 5, {5}},
        {"untick 5: still the standard floor", 5, 0, 5, {5}},
        {"clear 2: the standard floor stays 5", 0, 2, 5, {5}},
        {"clear 5: no standard floor", 0, 5, 0, {}},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.clickRow) {
            ASSERT_TRUE(grid(0).userToggleCheck(2, s.clickRow));
        } else {
            app.prompter().answer(vbYes);
            ASSERT_TRUE(grid(0).userClickButton(1, s.clearRow));
        }
        // The record and the ticks are compared after each step because the fault to catch is the
        // two drifting apart.
        EXPECT_EQ(column("F_KIJUN_KAI"), s.kijun);
        EXPECT_EQ(ticked(), s.ticked);
    }
}

TEST_F(FrmShuekiChokuTest, EnterWalksTheOrderAndTheFocusedFieldsFormulaIsDrawn) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // QApplication::focusWidget() is null unless a window of the program is active, and the key
    // clicks below are sent to the widget it returns.
    screen->activateWindow();
    QApplication::setActiveWindow(screen);
    screen->ImNum(89)->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen->ImTxt(10));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen->ImTxt(0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), screen->ImNum(1));
    // Pins the length of the Enter order, so a control dropped from it or entered twice is noticed
    // without walking the whole chain.
    EXPECT_EQ(screen->enterOrder()->entries().size(), 110);

    // A number box: the formula in words and with the values, under a red rule.
    const ClsTOMShuekiChoku& rec = screen->chokuSheet().shuekiChoku();
    // Box 20 shows F_NEN_SHIHARAI, a computed value, so the guide must have both a text in words
    // and one with numbers.
    focusIn(screen->ImNum(20));
    EXPECT_EQ(screen->guideJP(), rec.GuideJP(QStringLiteral("F_NEN_SHIHARAI")));
    EXPECT_FALSE(screen->guideJP().isEmpty());
    EXPECT_FALSE(screen->guideNum().isEmpty());
    // The rule is looked for down the middle column of the drawn picture, so its exact height does
    // not matter, only that a pure red pixel lies there.
    const QImage picture = screen->guidePicture()->grab().toImage();
    bool red = false;
    for (int y = 0; y < picture.height() && !red; ++y)
        red = picture.pixelColor(picture.width() / 2, y) == QColor(255, 0, 0);
    EXPECT_TRUE(red);
    // A combo box keeps the guide; a text box has none.
    focusIn(screen->Cbo(3));
    EXPECT_FALSE(screen->guideJP().isEmpty());
    focusIn(screen->ImTxt(6));
    EXPECT_TRUE(screen->guideJP().isEmpty());
    // A grid: its active cell's formula, and the cell it moves to.
    grid(0).setActiveCell(10, 1);
    grid(0).notifyFocus(true);
    EXPECT_EQ(screen->guideJP(), rec.GuideJP(QStringLiteral("F_SHIHARAI_1")));
    grid(0).userMoveActiveCell(8, 2);
    EXPECT_EQ(screen->guideJP(), rec.GuideJP(QStringLiteral("F_YUKOUM2_2")));
    grid(0).userMoveActiveCell(4, 2);
    EXPECT_TRUE(screen->guideJP().isEmpty()) << "an input column";
}

TEST_F(FrmShuekiChokuTest, SavingInsertsThenUpdatesOneRowCopyingThePriceAndAnotherAreaKeepsItsOwn) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // 10,000,000 / 300 = 33,333.3, which the price box shows as 33,300. Box 91 repeats the price.
    screen->ImNum(12)->setValue(300);
    screen->ImNum(88)->setValue(10000000);
    ASSERT_EQ(box(89), 33300);
    EXPECT_EQ(box(91), 33300);
    // ImTxt serves fields of more than one widget type, so the remark has to be cast to the
    // multi-line edit it is.
    static_cast<QPlainTextEdit*>(screen->ImTxt(10))->setPlainText(u("Aの備考"));
    click("ID_FILE_SAVE");
    EXPECT_EQ(rows(areaA), 1);
    EXPECT_EQ(stored("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 33300);
    EXPECT_EQ(stored("SELECT F_MEMO FROM T_SHUEKICHOKU WHERE F_JYOKYO_CODE = ?", areaA).toString(), u("Aの備考"));

    // Opening B saves A again. B's box 12 must then read 0, as nothing was stored for it; 300
    // would be left over from A.
    openArea(areaB);
    EXPECT_EQ(box(89), 21295);
    EXPECT_EQ(box(12), 0);
    EXPECT_EQ(screen->reasonBox()->toPlainText(), u("Bの備考"));
    // B is saved unedited and its stored 21,295 is copied as it stands, although its other fields
    // would not produce it.
    click("ID_FILE_SAVE");
    EXPECT_EQ(stored("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaB).toInt(), 21295);
    EXPECT_EQ(rows(areaB), 1);

    openArea(areaA);
    EXPECT_EQ(box(89), 33300);
    // 9,000,000 / 300 = 30,000. It is saved by closing, and B's price must stay as it was.
    screen->ImNum(88)->setValue(9000000);
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(rows(areaA), 1);
    EXPECT_EQ(stored("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 30000);
    EXPECT_EQ(stored("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaB).toInt(), 21295);
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmShuekiChokuTest, AFailedWriteWritesNeitherThePriceNorTheRowAndKeepsTheScreenOpen) {
    ASSERT_TRUE(open());
    openArea(areaA);
    // 5,000,000 / 100 = 50,000, the price expected in T_JYOKYO once the write is let through.
    screen->ImNum(12)->setValue(100);
    screen->ImNum(88)->setValue(5000000);
    // A has no row yet, so its save is an INSERT and is stopped here, while T_JYOKYO would still
    // accept the price.
    folder.osmira().execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON T_SHUEKICHOKU "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Said once, in the question of leaving; No stays.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    ASSERT_EQ(app.prompter().boxTexts().size(), 1);
    EXPECT_TRUE(app.prompter().boxTexts()[0].startsWith(
        u("変更した内容を保存できませんでした。\r\nﾃﾞｰﾀの書き込みに失敗しました。\r\n\r\n変更を保存せずに閉じますか？")));
    // A price written before the refused row has to be undone with it, or the area would show a
    // price that no worksheet backs.
    EXPECT_EQ(stored("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 0);
    EXPECT_FALSE(caller.isVisible());
    app.prompter().answer(vbNo);
    openArea(areaB);
    EXPECT_EQ(screen->openCode(), areaA) << "nor is another area opened";
    folder.osmira().execute(QStringLiteral("DROP TRIGGER Refuse"));
    // The edits survived both refusals, so this close saves them without retyping.
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(stored("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 50000);
}

TEST_F(FrmShuekiChokuTest, PrintingSavesFirstAndPrintsEverySelectedAreaInListOrderInOneJob) {
    // The captions are checked inside the callback because the screen is opened by the helper. The
    // edits that follow give 900,000 / 100 = 9,000, which the later check finds in T_JYOKYO only
    // if printing saved first.
    expectSelectedAreasPrinted("Print12", [&] {
        EXPECT_EQ(screen->tools().action(QStringLiteral("ID_FILE_PREVIEW"))->text(), u("[第７号-１]収益価格算出表"));
        EXPECT_EQ(screen->tools().action(QStringLiteral("ID_FILE_PRINT"))->text(), u("(7-1)印刷(&P)..."));
        screen->ImNum(12)->setValue(100);
        screen->ImNum(88)->setValue(900000);
    });
    EXPECT_EQ(stored("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 9000) << "saved first";
}

TEST_F(FrmShuekiChokuTest, TheRemarksSentencesAreRegisteredOfKind15AndRecalledIntoTheRemark) {
    expectStockSentences(15, "T_SHUEKICHOKU", "F_MEMO");
    // Recalled sentences go to the reason box, so it has to be the same widget as the remark
    // field, number 10.
    EXPECT_EQ(screen->reasonBox(), screen->ImTxt(10));
}

TEST_F(FrmShuekiChokuTest, AnUnknownToolIsReported) {
    ASSERT_TRUE(open());
    app.prompter().answer(vbOK);
    // Emitted directly, as no button on the bar has this id.
    emit screen->tools().ToolClick(QStringLiteral("ID_NOT_THERE"));
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("[ ID_NOT_THERE ] が存在しません！")});
}

TEST(FrmShuekiChokuHub, HubEntry18OpensTheSheetAndIsShownAgainWhenItCloses) {
    // 18 is this screen's entry number in the hub; the other worksheet screen is opened by 20.
    expectHubEntryOpensAndReturns<FrmShuekiChoku>(18);
}

}  // namespace
