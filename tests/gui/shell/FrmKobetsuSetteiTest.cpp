/*
 * Drives the 調査日等登録 screen and its bulk-setting dialog through their own buttons, tools and cells,
 * then checks the grid, the T_KOBETSUSETTEI table of a test case folder, and the message boxes the
 * prompter recorded. The fixture builds a case that yields three pages and opens the screen by
 * form name, with a hub widget whose load count tells whether closing went back to it. An answer
 * to a message box is queued before the action that raises the box, and a ModalRunnerScope is in
 * place before a dialog runs, its lambda playing the user. Closing a screen only posts its
 * deletion, so flushDeletes has to run before a QPointer is checked for null.
 */
#include "gui/shell/FrmKobetsuSettei.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/MduTBL.h"
#include "core/shell/KobetsuSetteiPages.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmKobetsuSetteiDlg.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/ClosedWithoutOk.h"
#include "support/MstFixtures.h"
#include "support/GrabForLook.h"
#include "support/PressedButton.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"
#include "support/TypedInput.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace pel;
using pel::test::CaseFolder;

namespace {

using Col = KobetsuSetteiPages;

// The hub as a screen knows it: shown again and asked to read the case anew when the screen closes.
class RecordingHub : public QWidget {
    Q_OBJECT
public:
    // Q_INVOKABLE makes this callable by name through Qt's meta-object, so a caller holding only a
    // QWidget pointer can reach it.
    Q_INVOKABLE void LoadData() {
        ++loads;
        // Visibility is sampled inside the call because the order matters: checked afterwards, it
        // would be true even if the hub had been shown only after loading.
        shownAtLoad = isVisible();
    }
    int loads = 0;
    bool shownAtLoad = false;
};

// A report layer that records what the screen asks of it.
struct ReportCalls {
    // Kept outside the report object, which is destroyed at the end of each job; the log has to
    // outlive it to hold the final "released" entry.
    QStringList calls;
    bool failPrint08 = false;
};

// Adds the calls these tests check to the recording base class, and can make Print08 throw. A new
// one is built for each print job by the factory a test installs.
class FailingReport : public test::RecordingReport {
public:
    // failPrint08 is copied at construction, so a change to it affects only reports created
    // afterwards.
    explicit FailingReport(ReportCalls& calls) : RecordingReport(calls.calls), m_fail(calls.failPrint08) {}
    void setDBOsmira(const DatabasePtr& obDB) override {
        // Records the state of the connection at the moment of the call; a null pointer and a
        // closed database both read as "none".
        note(QStringLiteral("DBOsmira %1").arg(obDB && obDB->isOpen() ? QStringLiteral("open") : QStringLiteral("none")));
    }
    bool Print08(const QString& szPath, qint32 ePrintMode) override {
        // The base class notes the call before the throw, so a failing job still leaves its
        // Print08 entry in the log.
        RecordingReport::Print08(szPath, ePrintMode);
        if (m_fail)
            throw std::runtime_error("template missing");
        return true;
    }
    void Print_exec(qint32 ePrintMode, const QString& szSavePath) override {
        // The brackets make an empty save path visible, as in "Print_exec 1 []".
        note(QStringLiteral("Print_exec %1 [%2]").arg(ePrintMode).arg(szSavePath));
    }
    // Shows that the job was let go, also when an exception ended it. The base part still exists
    // while this body runs, so note can be used.
    ~FailingReport() override { note(QStringLiteral("released")); }

private:
    bool m_fail;
};

class FrmKobetsuSetteiTest : public test::AppTest {
protected:
    // The order counts: forms are registered before any is created by name, and the master
    // database is opened just long enough to fill the cache. The case then gets one area with
    // three parcels and one similar area, from which the screen makes three pages: No.1 and No.2
    // share page 1, and the similar area is page 3.
    FrmKobetsuSetteiTest() {
        RegisterProgramForms();
        test::makeMstDatabase(app.path(QStringLiteral("Card")));
        OpenMstDB(app.path(QStringLiteral("Card")));
        LoadMstCache();
        CloseMstDB();
        const qint32 area = folder.addArea(1);
        for (const char* parcel : {"No.1", "No.2", "No.3"})
            folder.addParcel(area, QString::fromUtf8(parcel));
        // The "12" and the 7 come back in the text of page 3 as 12－7.
        const qint32 similar =
            folder.addSimilarArea(area, 1, CaseFolder::kToriJirei, QStringLiteral("12"), 0, 7, QStringLiteral("20240101"));
        // Sets the mark that page 3 is expected to show in 類似地域(イ).
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_FUGOU = 'イ' WHERE F_CODE = ?"), {similar});
    }
    // A screen a test leaves open would otherwise outlive its case folder and be unloaded, with a
    // failed save, by whichever frame closes next in this process.
    ~FrmKobetsuSetteiTest() override {
        // A screen that has already been unloaded leaves a null QPointer here, and deleting null
        // does nothing.
        for (const QPointer<FrmKobetsuSettei>& form : opened)
            delete form.data();
        // Carries out deletions still pending while folder and hub exist; as members they are
        // destroyed only after this body ends.
        flushDeletes();
    }

    // Shows the dialog as exec does, active, for its keys and buttons to be pressed as the user does.
    static void showActive(QDialog& d) {
        d.show();
        d.activateWindow();
        // Activation is asynchronous, and key focus and Alt shortcuts depend on the active window,
        // so keys sent earlier could be lost.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
    }
    // A test body does not return to the event loop, where deleteLater normally takes effect. The
    // null receiver makes this cover pending deletions of all objects in this thread.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the screen as the hub does: by its form name, then Disp with the hub and the folder.
    FrmKobetsuSettei* open() {
        // Hidden first, so that a visible hub later proves the screen brought it back.
        hub.hide();
        auto* form = qobject_cast<FrmKobetsuSettei*>(CreateFormByName(QStringLiteral("FrmKobetsuSettei")));
        // Tracked before Disp, because Disp may already close the screen. The pointer returned may
        // then refer to a form awaiting deletion, which is why such a caller keeps it in a
        // QPointer.
        opened.append(form);
        callDisp(form, &hub, folder.path());
        return form;
    }
    static void tool(FrmKobetsuSettei* form, const char* id) { form->tools().action(QLatin1String(id))->trigger(); }
    // QAbstractButton::click does not move the focus, so a field being edited is not left by it.
    // Tests about half-typed input use test::press instead.
    static void click(QWidget* form, const char* name) { form->findChild<QPushButton*>(QLatin1String(name))->click(); }
    // The column comes before the row, and rows count from 1, so row n is page n.
    static QString cell(FrmKobetsuSettei* form, int col, int row) {
        return form->pages().spread().CellValue(col, row).toString();
    }
    QString stored(const char* column, int page) {
        // A column name cannot be a bound parameter, so it is spliced into the text and must be a
        // literal from the test; the page is bound. Reading through the folder's own database
        // shows what was stored, not what the grid displays.
        return folder.osmira()
            .scalar(QStringLiteral("SELECT %1 FROM T_KOBETSUSETTEI WHERE F_PAGE = ?").arg(QLatin1String(column)), {page})
            .toString();
    }

    // Needs app from the base class, which is constructed before the members.
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    RecordingHub hub;
    QList<QPointer<FrmKobetsuSettei>> opened;
};

// Covers both ways of storing: the save tool while the screen stays open, and the save that
// closing makes by itself.
TEST_F(FrmKobetsuSetteiTest, ShowsThePagesAndClosingSavesAndGoesBackToTheHub) {
    QPointer<FrmKobetsuSettei> form = open();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("調査日等登録:【") + folder.path() + QStringLiteral("】"));
    ASSERT_EQ(form->pages().pageCount(), 3);
    EXPECT_EQ(cell(form, Col::kColPageInfo, 1), QStringLiteral("近隣地域(1)に属する対象地：No.1,No.2"));
    EXPECT_EQ(cell(form, Col::kColPageInfo, 3), QStringLiteral("類似地域(イ)に属する：12－7"));
    EXPECT_FALSE(form->tools().isShown(QStringLiteral("ID_FILE_EXIT")));
    EXPECT_TRUE(form->tools().isEnabled(QStringLiteral("ID_FILE_SAVE")));

    GridModel& grid = form->grid()->grid();
    ASSERT_TRUE(grid.userSetCellText(Col::kColTantou, 2, QStringLiteral("山田")));
    ASSERT_TRUE(grid.userSetCellText(Col::kColYear, 2, QStringLiteral("6")));
    tool(form, "ID_FILE_SAVE");
    EXPECT_EQ(stored("F_TANTOU", 2), QStringLiteral("山田"));

    // Entered after the save above, so finding 4321 in the table proves that closing saved again.
    ASSERT_TRUE(grid.userSetCellText(Col::kColNaisen, 3, QStringLiteral("4321")));
    tool(form, "ID_FILE_HOME");
    flushDeletes();
    EXPECT_FALSE(form) << "the screen is unloaded";
    EXPECT_EQ(stored("F_NAISEN", 3), QStringLiteral("4321"));
    EXPECT_EQ(stored("F_CHOUSA_YY", 2), QStringLiteral("6"));
    // One row per page: the second save replaced the rows of the first instead of adding three
    // more, and pages without input have a row too.
    EXPECT_EQ(folder.count(QStringLiteral("T_KOBETSUSETTEI")), 3);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hub.loads, 1);
    EXPECT_TRUE(hub.shownAtLoad);

    // Reopened, the screen shows what was stored.
    form = open();
    EXPECT_EQ(cell(form, Col::kColTantou, 2), QStringLiteral("山田"));
    EXPECT_EQ(cell(form, Col::kColNaisen, 3), QStringLiteral("4321"));
    form->close();
}

// Runs one screen through four uses of the bulk button: no marks, cancel, OK, and the close box.
// Each step relies on the marks and values left by the one before.
TEST_F(FrmKobetsuSetteiTest, BulkSettingAsksForMarksAndFillsOnlyWhatTheDialogGives) {
    FrmKobetsuSettei* form = open();
    GridModel& grid = form->grid()->grid();
    // Page 1 starts with a person, which the dialog will leave blank and must not erase, and with
    // year 30, which the dialog's 6 must replace.
    ASSERT_TRUE(grid.userSetCellText(Col::kColTantou, 1, QStringLiteral("田中")));
    ASSERT_TRUE(grid.userSetCellText(Col::kColYear, 1, QStringLiteral("30")));

    // With no row marked, a message is expected instead of the dialog, so no ModalRunnerScope is
    // set up for this click.
    app.prompter().answer(vbOK);
    click(form, "CsCmdIkkatsu");
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, test::crlf({QStringLiteral("『印』にﾁｪｯｸが入っている行がありません。"),
                                                          QStringLiteral("一括でｾｯﾄする行の『印』にﾁｪｯｸを入れてください。")}));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Information);

    click(form, "CsCmdAllSel");
    // Everything was just marked, so toggling row 3 clears it and leaves rows 1 and 2 as the
    // targets.
    ASSERT_TRUE(grid.userToggleCheck(Col::kColMark, 3));
    EXPECT_EQ(cell(form, Col::kColMark, 3), QStringLiteral("0"));

    // Cancel changes nothing and the dialog goes.
    QPointer<FrmKobetsuSetteiDlg> dialog;
    {
        // The lambda acts on the dialog while it runs modally, and the scope ends with the block
        // so that the next use can install its own.
        ModalRunnerScope scope([&](QDialog& d) {
            dialog = qobject_cast<FrmKobetsuSetteiDlg*>(&d);
            // A value is entered before cancelling, so a dialog that applied it anyway would show
            // up as year 5 on page 2.
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_11"))->setValue(5);
            click(&d, "CsCmdCancel");
            return d.result();
        });
        click(form, "CsCmdIkkatsu");
    }
    // No flushDeletes comes first: after a cancel the dialog must already be gone when the click
    // returns.
    EXPECT_FALSE(dialog);
    EXPECT_EQ(cell(form, Col::kColYear, 2), QString());

    // OK: the era, the year 6 and the extension go onto the marked pages; the person stays.
    {
        ModalRunnerScope scope([&](QDialog& d) {
            dialog = qobject_cast<FrmKobetsuSetteiDlg*>(&d);
            auto* era = d.findChild<QComboBox*>(QStringLiteral("Cbo_10"));
            EXPECT_EQ(era->currentText(), QString()) << "no era chosen at first";
            era->setCurrentIndex(era->findText(QStringLiteral("令和")));
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_11"))->setValue(6);
            // The two trailing spaces must be dropped and the inner one kept, giving "内線 99" in
            // the cells.
            d.findChild<QLineEdit*>(QStringLiteral("ImTxt_0"))->setText(QStringLiteral("内線 99  "));
            click(&d, "CsCmdOK");
            return d.result();
        });
        click(form, "CsCmdIkkatsu");
    }
    EXPECT_TRUE(dialog) << "after OK the dialog stays loaded";
    for (int row : {1, 2}) {
        EXPECT_EQ(cell(form, Col::kColEra, row), QStringLiteral("令和"));
        EXPECT_EQ(cell(form, Col::kColYear, row), QStringLiteral("6"));
        // The month box was left at 0, which counts as not given: the cell stays empty and does
        // not become "0".
        EXPECT_EQ(cell(form, Col::kColMonth, row), QString());
        EXPECT_EQ(cell(form, Col::kColNaisen, row), QStringLiteral("内線 99"));
    }
    EXPECT_EQ(cell(form, Col::kColTantou, 1), QStringLiteral("田中"));
    EXPECT_EQ(cell(form, Col::kColEra, 3), QString()) << "an unmarked page keeps its values";
    EXPECT_EQ(cell(form, Col::kColMark, 1), QStringLiteral("1")) << "the marks stay";

    // The next time the dialog starts empty again.
    {
        ModalRunnerScope scope([&](QDialog& d) {
            EXPECT_EQ(d.findChild<QSpinBox*>(QStringLiteral("ImNum_11"))->value(), 0);
            EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("ImTxt_0"))->text(), QString());
            d.reject();  // the close box
            return d.result();
        });
        click(form, "CsCmdIkkatsu");
    }
    // Leaving by the close box applied nothing; the 6 from the earlier OK is still there.
    EXPECT_EQ(cell(form, Col::kColYear, 1), QStringLiteral("6"));
    form->close();
}

// The bulk dialog's survey date refuses a day its month lacks, naming the date, and stays open.
TEST_F(FrmKobetsuSetteiTest, TheBulkDialogRefusesADayItsMonthLacks) {
    // The dialog is run without the screen here, so its result is read from Disp and from the
    // getters.
    FrmKobetsuSetteiDlg dlg;
    ModalRunnerScope scope([&](QDialog& d) {
        auto* era = d.findChild<QComboBox*>(QStringLiteral("Cbo_10"));
        era->setCurrentIndex(era->findText(QStringLiteral("令和")));
        // 令和7 is 2025, not a leap year, so February ends on the 28th and the 30 below is refused.
        d.findChild<QSpinBox*>(QStringLiteral("ImNum_11"))->setValue(7);
        d.findChild<QSpinBox*>(QStringLiteral("ImNum_12"))->setValue(2);
        d.findChild<QSpinBox*>(QStringLiteral("ImNum_13"))->setValue(30);
        app.prompter().answer(vbOK);
        click(&d, "CsCmdOK");
        EXPECT_EQ(app.prompter().boxTexts(),
                  QStringList{QStringLiteral("調査年月日の日が正しくありません。\r\n2月は28日までです。")});
        // The refused OK must not have set the result, or the dialog would count as accepted while
        // still open.
        EXPECT_NE(d.result(), QDialog::Accepted);
        d.findChild<QSpinBox*>(QStringLiteral("ImNum_13"))->setValue(28);
        click(&d, "CsCmdOK");
        return d.result();
    });
    // Disp returns 1 after OK; leaving the dialog without OK gives 2.
    EXPECT_EQ(dlg.Disp(), 1);
    EXPECT_EQ(dlg.ChousaDD(), 28);
    // Still the single box from the 30, so the second OK with 28 passed without a message.
    EXPECT_EQ(app.prompter().boxTexts().size(), 1);
}

// OK checks and hands on exactly the date being typed, however it is pressed: 2月30日 with the
// 30 still being typed is refused, never handed on to the pages; a day past the box's range is
// refused by the box alone; 28 typed is the day handed on.
TEST_F(FrmKobetsuSetteiTest, TheBulkDialogsOkChecksTheDayBeingTypedWhicheverWayItIsPressed) {
    // A mouse press and an Alt key reach the button by different routes, and a day that is still
    // being typed must be taken in before the check on both.
    for (const test::Press how : {test::Press::Mouse, test::Press::AltKey}) {
        SCOPED_TRACE(test::pressName(how));
        // Boxes recorded in the previous round would otherwise be counted in this one.
        app.prompter().clear();
        FrmKobetsuSetteiDlg dlg;
        ModalRunnerScope scope([&](QDialog& d) {
            showActive(d);
            auto* era = d.findChild<QComboBox*>(QStringLiteral("Cbo_10"));
            era->setCurrentIndex(era->findText(QStringLiteral("令和")));
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_11"))->setValue(7);
            d.findChild<QSpinBox*>(QStringLiteral("ImNum_12"))->setValue(2);
            auto* day = d.findChild<QSpinBox*>(QStringLiteral("ImNum_13"));
            auto* okButton = d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"));
            // Puts the text into the day box and keeps the focus there, so the number is still
            // unfinished input when OK is pressed.
            const auto typeDay = [&](const char* keys) { test::typeWithoutLeaving(day, QLatin1String(keys)); };
            typeDay("30");
            app.prompter().answer(vbOK);
            test::press(okButton, how);
            EXPECT_EQ(app.prompter().boxTexts(),
                      QStringList{QStringLiteral("調査年月日の日が正しくありません。\r\n2月は28日までです。")});
            EXPECT_TRUE(d.isVisible());

            app.prompter().clear();
            // 32 lies outside the box's 0 to 31, so the range message is expected alone, without
            // the one about February's length.
            typeDay("32");
            app.prompter().answer(vbOK);
            test::press(okButton, how);
            EXPECT_EQ(app.prompter().boxTexts(),
                      QStringList{QStringLiteral("「調査年月日の日」は0～31の範囲で入力してください。")});
            EXPECT_TRUE(d.isVisible());
            test::grabForLook(&d, "bulk-settings-refused-day");

            app.prompter().clear();
            typeDay("28");
            test::press(okButton, how);
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            return d.result();
        });
        EXPECT_EQ(dlg.Disp(), 1);
        EXPECT_EQ(dlg.ChousaMM(), 2);
        EXPECT_EQ(dlg.ChousaDD(), 28);
    }
}

// Typed into the grid, a day its month lacks is refused at once, naming the date; the cell keeps
// its value and the save writes the date as it was.
TEST_F(FrmKobetsuSetteiTest, TheGridRefusesADayItsMonthLacks) {
    QPointer<FrmKobetsuSettei> form = open();
    ASSERT_TRUE(form);
    GridModel& grid = form->grid()->grid();
    // The day is set last: era, year and month must each be accepted without a message while the
    // date is incomplete.
    for (const auto& [col, text] : {std::pair{Col::kColEra, "令和"}, {Col::kColYear, "7"}, {Col::kColMonth, "2"}})
        ASSERT_TRUE(grid.userSetCellText(col, 1, QString::fromUtf8(text)));
    EXPECT_TRUE(app.prompter().boxTexts().isEmpty());
    app.prompter().answer(vbOK);
    // The call returns true although the day is refused, so its result does not tell whether the
    // value was kept; the cell check below does.
    ASSERT_TRUE(grid.userSetCellText(Col::kColDay, 1, QStringLiteral("29")));
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{QStringLiteral("調査年月日の日が正しくありません。\r\n2月は28日までです。")});
    EXPECT_EQ(cell(form, Col::kColDay, 1), QString());
    tool(form, "ID_FILE_SAVE");
    EXPECT_EQ(stored("F_CHOUSA_MM", 1), QStringLiteral("2"));
    // An empty day cell is stored as 0.
    EXPECT_EQ(stored("F_CHOUSA_DD", 1), QStringLiteral("0"));
}

// The application name in T_VER is changed before opening, so the screen must report the foreign
// file, unload itself and return to the hub, all from within open.
TEST_F(FrmKobetsuSetteiTest, AForeignCaseDatabaseClosesTheScreenWritingNothing) {
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    // A row already in the table makes an unwanted save visible: it would change 残す or raise the
    // row count above 1.
    folder.osmira().execute(QStringLiteral("INSERT INTO T_KOBETSUSETTEI (F_CODE, F_PAGE, F_TANTOU) VALUES (1, 1, '残す')"));
    // Queued before open, because the message appears while the screen is still being opened.
    app.prompter().answer(vbOK);
    QPointer<FrmKobetsuSettei> form = open();
    flushDeletes();
    EXPECT_FALSE(form);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
    EXPECT_EQ(stored("F_TANTOU", 1), QStringLiteral("残す"));
    EXPECT_EQ(folder.count(QStringLiteral("T_KOBETSUSETTEI")), 1);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hub.loads, 1);
}

// Expects three boxes in order: the save tool's error, then one question for each of the two
// attempts to close.
TEST_F(FrmKobetsuSetteiTest, AFailedSaveOnCloseIsReported) {
    QPointer<FrmKobetsuSettei> form = open();
    // The era column takes any text; one longer than its field cannot be stored.
    form->pages().spread().setCellValue(Col::kColEra, 1, QString(300, QLatin1Char('x')));
    app.prompter().answer(vbOK);
    tool(form, "ID_FILE_SAVE");
    // Closing says it in one question: No stays, Yes closes without the change.
    app.prompter().answer(vbNo);
    form->close();
    flushDeletes();
    // After No the screen must survive even a flush of pending deletions.
    ASSERT_TRUE(form);
    app.prompter().answer(vbYes);
    form->close();
    flushDeletes();
    EXPECT_FALSE(form);
    ASSERT_EQ(app.prompter().boxes().size(), 3);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。"));
    for (int i : {1, 2})
        EXPECT_TRUE(app.prompter().boxes()[i].text.startsWith(QStringLiteral("変更した内容を保存できませんでした。")) &&
                    app.prompter().boxes()[i].text.contains(QStringLiteral("変更を保存せずに閉じますか？")))
            << app.prompter().boxes()[i].text.toStdString();
    // The oversized era is on page 1 only, yet pages 2 and 3 have no rows either: a failed save
    // leaves nothing half written.
    EXPECT_EQ(folder.count(QStringLiteral("T_KOBETSUSETTEI")), 0);
    // Only the close that went through reloads the hub; the one answered No does not.
    EXPECT_EQ(hub.loads, 1);
}

// No report factory is installed here, which is what keeps both print tools disabled.
TEST_F(FrmKobetsuSetteiTest, PrintToolsNeedTheReportLayer) {
    FrmKobetsuSettei* form = open();
    EXPECT_FALSE(form->tools().isEnabled(QStringLiteral("ID_FILE_PREVIEW")));
    EXPECT_FALSE(form->tools().isEnabled(QStringLiteral("ID_FILE_PRINT")));
    form->close();
}

TEST_F(FrmKobetsuSetteiTest, PrintsFormSixOneThroughTheReportLayerAfterSaving) {
    ReportCalls report;
    // Installed before the screen opens, so that its print tools are enabled. The factory refers
    // to the local report, which every job shares as its log.
    app.context().setReportFactory([&] { return std::make_unique<FailingReport>(report); });
    FrmKobetsuSettei* form = open();
    EXPECT_TRUE(form->tools().isEnabled(QStringLiteral("ID_FILE_PREVIEW")));
    ASSERT_TRUE(form->grid()->grid().userSetCellText(Col::kColTantou, 1, QStringLiteral("佐藤")));

    tool(form, "ID_FILE_PREVIEW");
    // The whole sequence is compared, so order counts: database, Print08, Print_exec, release.
    // Preview passes mode 1 and printing passes 0.
    EXPECT_EQ(report.calls, (QStringList{QStringLiteral("DBOsmira open"), QStringLiteral("Print08 %1 1").arg(folder.path()),
                                         QStringLiteral("Print_exec 1 []"), QStringLiteral("released")}));
    EXPECT_EQ(stored("F_TANTOU", 1), QStringLiteral("佐藤")) << "saved before printing";
    EXPECT_TRUE(form->isEnabled());

    report.calls.clear();
    tool(form, "ID_FILE_PRINT");
    EXPECT_EQ(report.calls, (QStringList{QStringLiteral("DBOsmira open"), QStringLiteral("Print08 %1 0").arg(folder.path()),
                                         QStringLiteral("Print_exec 0 []"), QStringLiteral("released")}));

    // A failing report: the warning, the job released, the screen usable again.
    report.calls.clear();
    // Takes effect on the next job because the factory builds a new report, which copies the flag.
    report.failPrint08 = true;
    app.prompter().answer(vbOK);
    tool(form, "ID_FILE_PRINT");
    EXPECT_EQ(report.calls.last(), QStringLiteral("released"));
    // Also shows that the two successful jobs above raised no message, since the boxes were not
    // cleared in between.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("印刷中にエラーが発生しました。処理を中断します。"));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(form->isEnabled());
    form->close();
}

// With a main frame alive, the screen opens as a subwindow in its MDI area.
TEST_F(FrmKobetsuSetteiTest, ShowsMaximisedInTheFrameAndLeavesItWhenClosed) {
    MDIFormMain frame;
    // Text left by an earlier screen, which opening this one must clear.
    frame.SBarMsg(QStringLiteral("前の画面の表示"));
    QPointer<FrmKobetsuSettei> form = open();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frame.mdiArea());
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(frame.SBarMsg(), QString());
    // With no month entered there is nothing to measure the day against, so 31 is accepted and
    // stored as typed.
    ASSERT_TRUE(form->grid()->grid().userSetCellText(Col::kColDay, 1, QStringLiteral("31")));
    tool(form, "ID_FILE_HOME");
    flushDeletes();
    EXPECT_FALSE(form);
    EXPECT_TRUE(frame.mdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(stored("F_CHOUSA_DD", 1), QStringLiteral("31"));
    EXPECT_EQ(hub.loads, 1);
}

// Esc, the close box and ｷｬﾝｾﾙ leave the bulk dialog alike: a day still being typed, refused (past
// the range) or not, is neither checked nor handed on nor said, not even after the dialog went.
TEST_F(FrmKobetsuSetteiTest, LeavingTheBulkDialogWithoutOkDropsTheDayBeingTypedSilently) {
    // Each way of leaving is tried with 32, which the box would refuse, and with 5, which it would
    // accept; both must be dropped alike.
    for (const test::Closing how : test::kClosings) {
        for (const char* typed : {"32", "5"}) {
            SCOPED_TRACE(std::string(test::closingName(how)) + " " + typed);
            app.prompter().clear();
            FrmKobetsuSetteiDlg dlg;
            ModalRunnerScope scope([&](QDialog& d) {
                showActive(d);
                auto* day = d.findChild<QSpinBox*>(QStringLiteral("ImNum_13"));
                test::typeWithoutLeaving(day, QLatin1String(typed));
                test::closeWithoutOk(d, how);
                EXPECT_FALSE(d.isVisible());
                // Even the valid 5 must not have become the box's value.
                EXPECT_EQ(day->value(), 0);
                return d.result();
            });
            EXPECT_EQ(dlg.Disp(), 2);
            EXPECT_EQ(dlg.ChousaDD(), 0);
            // Gives a message delayed until after the dialog closed the chance to appear before
            // the check that there is none.
            QCoreApplication::processEvents();
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        }
    }
}

// The expected order is not that of the numbers in the names: after the day in ImNum_13 come
// ImTxt_9 and then ImTxt_0.
TEST_F(FrmKobetsuSetteiTest, EnterInTheBulkDialogMovesAlongItsFieldsAndWrapsAround) {
    FrmKobetsuSetteiDlg dlg;
    const QStringList order = {QStringLiteral("Cbo_10"),  QStringLiteral("ImNum_11"), QStringLiteral("ImNum_12"),
                               QStringLiteral("ImNum_13"), QStringLiteral("ImTxt_9"),  QStringLiteral("ImTxt_0")};
    for (int i = 0; i < order.size(); ++i) {
        QWidget* from = dlg.findChild<QWidget*>(order[i]);
        QTest::keyClick(from, Qt::Key_Return);
        // The modulo closes the circle: from index 5, (5 + 1) % 6 is 0, so ImTxt_0 leads back to
        // Cbo_10. focusWidget also works on a dialog that was never shown, as it reports the child
        // last given focus within the window.
        EXPECT_EQ(dlg.focusWidget(), dlg.findChild<QWidget*>(order[(i + 1) % order.size()])) << order[i].toStdString();
    }
}

}  // namespace

#include "FrmKobetsuSetteiTest.moc"
