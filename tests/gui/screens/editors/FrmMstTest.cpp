/*
 * Drives the master editing screen the way a user does, through its tree nodes, grid models,
 * buttons and Home action, and compares what the grids show with what the tables hold. Editable
 * lists end in an empty new-entry row, so a grid shows one row more than the records left after
 * closing. Typed rows are written when another node opens, and closing drops the empty records,
 * reloads the caches and shows the hub again. Counts that depend on this are therefore read after
 * close, which also destroys the form.
 */
#include "gui/screens/editors/FrmMst.h"

#include "core/common/AppContext.h"
#include "core/editors/MstGrid.h"
#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/ProgramForms.h"
#include "support/HubRoot.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

class FrmMstTest : public test::AppTest {
protected:
    FrmMstTest() {
        RegisterProgramForms();
        SetCardMDBPath(card());
        db = test::makeMstDatabase(card());
    }
    // Forms still waiting for deletion go now, before the hub and the database members they were
    // opened with are destroyed.
    ~FrmMstTest() override { flushDeletes(); }

    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QString card() { return app.context().cardFolder(); }

    // Opens the screen as the hub does: by its form name, then Disp with the hub and a folder.
    FrmMst* open(const QVariantList& args = {}) {
        // Hidden first, so that a visible hub after closing proves that the screen brought it
        // back.
        hub.hide();
        auto* form = qobject_cast<FrmMst*>(CreateFormByName(QStringLiteral("FrmMst")));
        // The folder handed over is deliberately not the card folder, yet the rows the tests
        // expect come from the database in the card folder.
        callDisp(form, &hub, app.path(QStringLiteral("Case")), args);
        return form;
    }
    // The Home action closes the screen, and the flush then carries out its deferred deletion, so
    // the form pointer must not be used after this call.
    static void close(FrmMst* form) {
        form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
        flushDeletes();
    }
    // Rows count from 1 and the new-entry row is included, which is why the expected lists end
    // with an empty string.
    static QStringList column(MstGrid* mst, int col) {
        QStringList out;
        for (int row = 1; row <= mst->grid().MaxRows(); ++row)
            out << mst->grid().cellText(col, row);
        return out;
    }
    static QString text(FrmMst* form, const char* label) {
        return form->findChild<QLabel*>(QLatin1String(label))->text();
    }
    // Reads the single value of any query as a number, not just a COUNT; one test uses it to read
    // F_SEQ.
    qint64 count(const char* sql) { return db->scalar(QString::fromUtf8(sql)).toLongLong(); }

    DatabasePtr db;
    QWidget hub;
};

TEST_F(FrmMstTest, OpensOnTheCardFolderAndSwitchesBetweenTheSingleListAndThePrefectures) {
    FrmMst* form = open();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), u("ﾏｽﾀ編集"));
    // Four masters, then the thirteen stock-sentence kinds of the card folder.
    ASSERT_EQ(form->tree()->topLevelItemCount(), 17);
    EXPECT_EQ(form->tree()->topLevelItem(0)->text(0), u("和暦登録"));
    EXPECT_EQ(form->tree()->topLevelItem(4)->text(0), u("『土地評価調書：周辺の状況』文章登録"));
    EXPECT_EQ(form->openKey(), QString());
    EXPECT_TRUE(form->tools().isShown(QStringLiteral("ID_FILE_HOME")));
    EXPECT_FALSE(form->tools().isShown(QStringLiteral("ID_FILE_SAVE")));
    EXPECT_FALSE(form->tools().isShown(QStringLiteral("ID_FILE_EXIT")));

    form->openNode(QStringLiteral("T_ERA"));
    ASSERT_TRUE(form->list());
    EXPECT_EQ(column(form->list(), MstGrid::ColName), QStringList({u("昭和"), u("平成"), u("令和"), QString()}));
    // Column 0 holds the row heading. Three eras fill rows 1 to 3, so the "*" of the new-entry row
    // stands in row 4.
    EXPECT_EQ(form->list()->grid().cellText(0, 4), QStringLiteral("*"));
    // Compares addresses: the view and the list must work on the same grid model, not on two with
    // equal content.
    EXPECT_EQ(&form->listView()->grid(), &form->list()->grid());
    // PanSpd carries the single list and PanOyaKo the prefecture pair; opening a node shows one
    // and hides the other.
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("PanSpd"))->isVisible());
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("PanOyaKo"))->isVisible());
    EXPECT_FALSE(form->findChild<QPushButton*>(QStringLiteral("CsCmdUp"))->isVisible());
    EXPECT_EQ(text(form, "PanMainTitle"), u("和暦登録"));
    EXPECT_EQ(text(form, "PanGuide"), u("『昭和』、『平成』などの元号を登録します。"));

    form->openNode(QStringLiteral("T_KEN"));
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("PanSpd"))->isVisible());
    EXPECT_TRUE(form->findChild<QWidget*>(QStringLiteral("PanOyaKo"))->isVisible());
    EXPECT_EQ(column(form->ken(), MstGrid::ColName), QStringList({u("東京都"), u("神奈川県"), u("大阪府"), QString()}));
    // Opening the node makes the first prefecture active, so the lower grid starts with the
    // municipalities of 東京都.
    EXPECT_EQ(column(form->shi(), MstGrid::ColName), QStringList({u("千代田区"), u("中央区"), QString()}));
    EXPECT_EQ(text(form, "LblKo"), MstGrid::shiCaption(u("東京都")));

    // The user moving to another prefecture shows its municipalities.
    ASSERT_TRUE(form->ken()->grid().userMoveActiveCell(MstGrid::ColName, 2));
    EXPECT_EQ(column(form->shi(), MstGrid::ColName), QStringList({u("横浜市鶴見区"), QString()}));
    EXPECT_EQ(text(form, "LblKo"), MstGrid::shiCaption(u("神奈川県")));

    close(form);
    EXPECT_TRUE(hub.isVisible());
    // Nothing typed: every table as it was, the new-entry rows' records gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ERA"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_KEN"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI"), 4);
}

// The QPointer turns null when the form is destroyed, which lets the test check that closing
// really deletes it.
TEST_F(FrmMstTest, AnEraTypedIsWrittenWhenAnotherMasterOpensAndClosingReloadsTheCaches) {
    QPointer<FrmMst> form = open();
    form->openNode(QStringLiteral("T_ERA"));
    GridModel& grid = form->list()->grid();
    // Row 4 is the new-entry row below the three eras. Typing into it turns it into a real row and
    // adds another new-entry row, giving 5.
    ASSERT_TRUE(grid.userSetCellText(MstGrid::ColDisp, 4, QStringLiteral("20400101")));
    ASSERT_TRUE(grid.userSetCellText(MstGrid::ColName, 4, u("新元号")));
    EXPECT_EQ(grid.MaxRows(), 5);  // a fresh "*" row below the typed one

    // Moving to another node is what writes the typed era; no save action is involved, and the
    // table goes from 3 to 4.
    form->openNode(QStringLiteral("T_TOCHIYOUTO"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ERA"), 4);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_NAME FROM T_ERA WHERE F_DISPCODE = 20400101")).toString(), u("新元号"));
    EXPECT_EQ(text(form, "PanGuide"), u("『住宅地』、『宅地見込地』等を登録します。"));

    // Still empty although the era is already in the table: the caches are filled only on closing,
    // when they hold the three old eras and the new one.
    EXPECT_EQ(AppContext::current().masterCaches().masters[0].size(), 0u);
    close(form);
    EXPECT_FALSE(form);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(AppContext::current().masterCaches().masters[0].size(), 4u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_TOCHIYOUTO"), 8);
}

TEST_F(FrmMstTest, TheRemainingLandScreenOpensItsShortStockSentencesAtOnce) {
    // Inserted before the screen opens so that the list finds it; the sequence number 5 is chosen
    // to differ from the row's position.
    db->execute(QStringLiteral("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (7, 22, 5, 'ABC')"));
    // The argument names the node to open, so the list is ready without a call to openNode.
    FrmMst* form = open({u("残地登録：摘要1")});
    EXPECT_EQ(form->openKey(), u("残地登録：摘要1"));
    ASSERT_TRUE(form->list());
    EXPECT_EQ(form->list()->bunshoKbn(), 22);
    EXPECT_EQ(column(form->list(), MstGrid::ColName), QStringList({QStringLiteral("ABC"), QString()}));
    EXPECT_EQ(form->list()->grid().colWidth(MstGrid::ColName), 11);
    EXPECT_TRUE(form->findChild<QPushButton*>(QStringLiteral("CsCmdUp"))->isVisible());
    EXPECT_EQ(text(form, "PanGuide"), u("残地登録：『対象土地の表示の摘要』で使用する文章を登録します。"));
    close(form);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_BUNSHO"), 1);
    // The sentence was not edited, yet its sequence has gone from 5 to 1: the only row of the list
    // is renumbered on the way to the table.
    EXPECT_EQ(count("SELECT F_SEQ FROM T_BUNSHO"), 1);
}

TEST_F(FrmMstTest, AForeignMasterFileShowsNoRowsAndWritesNothing) {
    // An application name that does not match makes the file count as foreign, which has to be in
    // place before the screen opens.
    db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    // Queued ahead of open because the warning appears while the screen is being opened.
    app.prompter().answer(vbOK);  // the ownership warning
    FrmMst* form = open();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(app.prompter().boxes().size(), 1);
    form->openNode(QStringLiteral("T_ERA"));
    // Zero means that even the new-entry row is missing, so there is nowhere to type and no empty
    // record is created.
    EXPECT_EQ(form->list()->grid().MaxRows(), 0);
    form->openNode(QStringLiteral("T_KEN"));
    EXPECT_EQ(form->ken()->grid().MaxRows(), 0);
    EXPECT_EQ(form->shi()->grid().MaxRows(), 0);
    app.prompter().answer(vbOK);  // the same warning when the caches are reloaded on close
    close(form);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ERA"), 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_KEN"), 3);
}

TEST_F(FrmMstTest, TheGridButtonsActOnTheGridTheirPanelShows) {
    FrmMst* form = open();
    form->openNode(QStringLiteral("T_KEN"));
    // Marks on the municipalities of 東京都, then "市削除" with the question answered Yes.
    ASSERT_TRUE(form->shi()->grid().userToggleCheck(MstGrid::ColMark, 2));
    app.prompter().answer(vbYes);
    form->findChild<QPushButton*>(QStringLiteral("CsCmdKoDel"))->click();
    EXPECT_EQ(column(form->shi(), MstGrid::ColName), QStringList({u("千代田区"), QString()}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI WHERE F_NAME = '中央区'"), 0);

    // "県削除" takes the prefecture with its municipalities and shows those of the row now active.
    form->findChild<QPushButton*>(QStringLiteral("CsCmdOyaInvertSel"))->click();
    ASSERT_TRUE(form->ken()->grid().userToggleCheck(MstGrid::ColMark, 2));
    ASSERT_TRUE(form->ken()->grid().userToggleCheck(MstGrid::ColMark, 3));
    ASSERT_TRUE(form->ken()->grid().userToggleCheck(MstGrid::ColMark, 4));
    app.prompter().answer(vbYes);
    form->findChild<QPushButton*>(QStringLiteral("CsCmdOyaDel"))->click();
    EXPECT_EQ(column(form->ken(), MstGrid::ColName), QStringList({u("神奈川県"), u("大阪府"), QString()}));
    // Zero covers 千代田区 as well as the empty record of the new-entry row that belonged to 東京都.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI WHERE F_PARENT_CODE = 1"), 0);
    // 神奈川県 has moved up into the active row, so the caption and the lower grid must follow it
    // although the user moved no cell.
    EXPECT_EQ(text(form, "LblKo"), MstGrid::shiCaption(u("神奈川県")));
    EXPECT_EQ(column(form->shi(), MstGrid::ColName), QStringList({u("横浜市鶴見区"), QString()}));
    close(form);
}

// The entry dialog as the screen calls it: Disp with the row's text and the kind, OK (1) or
// cancel (2), the text in its Bunsho.
class FakeBunshoToroku : public QDialog, public NamedForm {
public:
    QVariant Disp(QWidget*, const QString&, const QVariantList& vArgs) override {
        calls << vArgs;
        // Set whatever the answer is, so on cancel a text is there to be taken and the screen has
        // to go by the returned value. The text passed in comes first, which shows whether the
        // row's content was handed over.
        setProperty("Bunsho", vArgs.value(0).toString() + u("、駅に近い。"));
        return answer;
    }
    // Static because the screen creates the dialog itself through the form name and the test never
    // holds the instance; the values therefore last from one dialog to the next.
    static inline QList<QVariantList> calls;
    static inline int answer = 1;
};

TEST_F(FrmMstTest, TheEntryButtonPutsTheDialogsTextIntoTheSentenceRow) {
    // Done after the fixture has registered the program's forms, so that the name now creates the
    // fake.
    registerForm(QStringLiteral("FrmBunshoToroku"), [] { return static_cast<QWidget*>(new FakeBunshoToroku); });
    FakeBunshoToroku::calls.clear();
    FrmMst* form = open();
    form->openNode(GetBunshoKbnName(10));
    GridModel& grid = form->list()->grid();
    FakeBunshoToroku::answer = 2;
    // The table has no sentences, so row 1 is the new-entry row and the dialog is handed an empty
    // text.
    ASSERT_TRUE(grid.userClickButton(MstGrid::ColBunshoButton, 1));
    EXPECT_EQ(grid.MaxRows(), 1) << "cancel changes nothing";
    FakeBunshoToroku::answer = 1;
    ASSERT_TRUE(grid.userClickButton(MstGrid::ColBunshoButton, 1));
    // The cancelled call was recorded too, which makes two; asserted because the first is indexed
    // next.
    ASSERT_EQ(FakeBunshoToroku::calls.size(), 2);
    EXPECT_EQ(FakeBunshoToroku::calls[0], QVariantList({QString(), 10}));
    // The empty row text plus the fake's suffix gives only the suffix, and filling the new-entry
    // row has added another one below.
    EXPECT_EQ(column(form->list(), MstGrid::ColName), QStringList({u("、駅に近い。"), QString()}));
    close(form);
    // Withdrawn only after the screen has closed, so the name no longer creates the fake once this
    // test is over.
    unregisterForm(QStringLiteral("FrmBunshoToroku"));
    flushDeletes();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = 10")).toString(),
              u("、駅に近い。"));
    // Only the sentence remains; the empty record of the new-entry row went when the screen
    // closed.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_BUNSHO"), 1);
}

TEST(FrmMstHubTest, TheHubsMasterToolOpensTheScreenOnTheCardFolder) {
    test::TestApp app;
    RegisterProgramForms();
    const QString root = app.path(QStringLiteral("Dat"));
    const QString card = test::makeHubRoot(root);
    {
        // The inner block destroys the hub before the last flush, so deletions posted up to then
        // are carried out while the application still exists.
        FrmFileSelect hub;
        hub.Disp();
        test::selectHubFolder(hub, card);
        hub.sspMenuClick(1);
        // The hub creates the screen itself and hands back no pointer, so the form is looked up
        // among the visible top-level windows.
        FrmMst* form = test::shownTopLevelForm<FrmMst>();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(hub.isVisible());
        form->openNode(QStringLiteral("T_KEN"));
        // The count includes the new-entry row, so it stands for three prefectures.
        EXPECT_EQ(form->ken()->grid().MaxRows(), 4);
        form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
        // The screen has to be gone before the hub is destroyed at the end of the block.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(hub.isVisible());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app.prompter().unusedAnswers(), 0);
}

}  // namespace
