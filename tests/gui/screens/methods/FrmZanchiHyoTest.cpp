/*
 * Tests the remaining-land compensation list, FrmZanchiHyo, from opening an area through editing,
 * saving, printing and leaving. FrmZanchiHyoTest works the grid directly and swaps the two screens
 * the sheet opens by name for StandInScreen, whose static members carry the recorded calls and the
 * act to run back to the test. FrmZanchiHyoByHandTest puts the same case in the main frame and
 * uses real keys and clicks, leaving a cell editor open when a command is given. Prompter answers
 * are queued before the action that asks for them, and results are checked in the grid, the
 * message boxes and the case file.
 */
#include "gui/screens/methods/FrmZanchiHyo.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/reports/QtReportOutput.h"
#include "gui/reports/ReportPrinter.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/AreaScreenHub.h"
#include "gui/screens/methods/FrmBaishuSel.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/KakusaCase.h"
#include "support/Form6Fixtures.h"
#include "support/ProgramReports.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/GrabForLook.h"
#include "support/UserClose.h"
#include "support/WindowPress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;
using Col = ZanchiHyoSheet::Col;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Stands for a screen the sheet opens by name ("FrmZanchi", "FrmKakusa"): records the call, runs
// the test's act (what the screen writes) and, on closing, shows its caller again as those screens
// do, the remaining-land mode going back to off.
class StandInScreen : public QWidget, public NamedForm {
public:
    struct Call {
        QString form;
        QString path;
        QVariantList args;
        bool callerVisible;
        bool zanchiMode;
    };
    // The form registry creates the object, so the test has no pointer of its own; this list is
    // how closeStandIn and TearDown reach it. QPointer entries turn null when a screen is deleted,
    // so stale ones can be skipped.
    StandInScreen() { open << this; }
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override {
        // Recorded before onDisp runs, so the snapshot shows what the sheet had done by itself
        // before the test's act changed anything. A null caller counts as not visible.
        calls.push_back({objectName(), szPath, vArgs, obFrm && obFrm->isVisible(), AppContext::current().zanchiMode()});
        m_caller = obFrm;
        // Calling an empty std::function throws, and tests that set no act leave it empty.
        if (onDisp)
            onDisp();
        show();
        return QVariant();
    }
    // Static, since the instances are made inside the registry's factory. The values therefore
    // outlive a test, and the fixture has to reset them.
    static inline std::vector<Call> calls;
    static inline std::function<void()> onDisp;
    static inline QList<QPointer<StandInScreen>> open;

protected:
    void closeEvent(QCloseEvent* event) override {
        // The mode goes off before the caller is shown, so whatever the caller does on being shown
        // already runs outside remaining-land mode.
        AppContext::current().setZanchiMode(false);
        showCaller(m_caller);
        event->accept();
    }

private:
    // A QPointer, because the caller may be destroyed while this screen is still open.
    QPointer<QWidget> m_caller;
};

// The differential sheet's case: one residential area whose acquired parcel A1 has the remaining
// parcels R1 and R2 (rows 1 and 2); A2 has none.
class FrmZanchiHyoTest : public ScreenByNameTest<FrmZanchiHyo> {
protected:
    FrmZanchiHyoTest() {
        RegisterProgramForms();
        StandInScreen::calls.clear();
        StandInScreen::onDisp = {};
        for (const QString& name : standIns)
            registerForm(name, [] { return static_cast<QWidget*>(new StandInScreen); });
    }
    void TearDown() override {
        for (const QPointer<StandInScreen>& s : std::as_const(StandInScreen::open))
            if (s)
                UnloadFormEx(s);
        StandInScreen::open.clear();
        StandInScreen::onDisp = {};
        ScreenByNameTest::TearDown();
        for (const QString& name : standIns)
            unregisterForm(name);
        RegisterProgramForms();
        AppContext::current().setZanchiMode(false);
    }

    FrmZanchiHyo* open() { return openByName(QStringLiteral("FrmZanchiHyo"), kase.folder.path()); }
    // Works in two steps as the pane does: the selection is reduced to this one area, then the
    // selected area is opened. The pane must already list the area, so one added after the screen
    // opened needs a pane load first.
    void openArea(qint32 code) {
        screen->pane().selectOnly(code);
        screen->openSelected();
    }
    ZanchiHyoSheet& sheet() { return screen->sheet(); }
    QString cell(qint32 col, qint32 row) { return sheet().grid().cellText(col, row); }
    // Fails when the grid refuses the input, for example in a locked cell. The ASSERT leaves this
    // helper but not the calling test.
    void type(qint32 col, qint32 row, const char* text) {
        ASSERT_TRUE(sheet().grid().userSetCellText(col, row, u(text))) << col << "," << row;
    }
    void press(const char* name) { screen->findChild<QPushButton*>(QLatin1String(name))->click(); }
    QVariant scalar(const char* sql, const QVariantList& params = {}) { return kase.folder.osmira().scalar(u(sql), params); }
    qint64 count(const char* table) { return scalar((std::string("SELECT COUNT(*) FROM ") + table).c_str()).toLongLong(); }
    // The area figure is not a column of the parcel: it is one row of T_TAISHO_HYOJUN, found by
    // the parcel's code together with the condition and item names.
    QVariant chiseki(qint32 parcel) {
        return scalar("SELECT F_DATA FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ? AND F_JYOKEN_NAME = '画地条件' "
                      "AND F_KOMOKU_NAME = '地積'",
                      {parcel});
    }
    // Closes the screen the sheet opened, as the user does.
    void closeStandIn() {
        ASSERT_FALSE(StandInScreen::open.isEmpty());
        UnloadFormEx(StandInScreen::open.last());
        deleteUnloaded();
    }

    // Initialised as a member so that the list is ready when the constructor's body registers
    // these names; TearDown uses the same list to remove them.
    const QStringList standIns{QStringLiteral("FrmKakusa"), QStringLiteral("FrmZanchi")};
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    const QString noParent = u("取得に係る画地を参照していないデータがあります。");
};

}  // namespace

TEST_F(FrmZanchiHyoTest, TheHubEntryOpensTheSheetAndItsHomeToolReturns) {
    expectHubEntryOpensAndReturns<FrmZanchiHyo>(30);
}

TEST_F(FrmZanchiHyoTest, AnOpenedAreaShowsItsRemainingParcels) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), u("残地補償額算定一覧作成:【") + kase.folder.path() + u("】"));
    openArea(kase.area);
    EXPECT_EQ(screen->openCode(), kase.area);
    EXPECT_EQ(screen->guide()->text(), u("近隣地域：1『住宅地域：標準住宅地域』"));
    ASSERT_EQ(sheet().grid().MaxRows(), 2);
    EXPECT_EQ(sheet().CodeOf(1), kase.remaining1);
    EXPECT_EQ(cell(Col::kOyaFugou, 2), u("A1"));
    EXPECT_EQ(sheet().grid().colsFrozen(), 6);
    EXPECT_EQ(sheet().grid().editEnterAction(), 5) << "Enter moves right";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmZanchiHyoTest, SanshoChoosesTheAcquiredParcelThroughTheDialogAndTheSaveWritesThreeTables) {
    ASSERT_TRUE(open());
    openArea(kase.area);
    press("CsCmd_0");
    ASSERT_EQ(sheet().grid().MaxRows(), 3);
    // The cases run in order on the same row, each building on the one before. Both cancels first
    // move the selection to A1: the first must still leave the row empty, and the last must still
    // leave A2, so a mere selection in the dialog is not taken over.
    const struct {
        const char* what;
        bool ok;
        int index;
        const char* fugou;
        qint32 code;
    } cases[] = {
        {"cancel leaves the row", false, 0, "", 0},
        {"OK takes the parcel and its breakdown", true, 1, "A2", kase.acquired2},
        {"a later cancel keeps the choice", false, 0, "A2", kase.acquired2},
    };
    for (const auto& c : cases) {
        QStringList shown;
        {
            // The runner acts in place of the user while the dialog is up, so it has to be in
            // force when the button cell is clicked. It returns 0 for OK and Cancel alike; the
            // choice reaches the sheet through the button pressed.
            ModalRunnerScope runner([&](QDialog& dialog) {
                auto& sel = static_cast<FrmBaishuSel&>(dialog);
                for (int i = 0; i < sel.list()->count(); ++i)
                    shown << sel.list()->itemText(i);
                sel.list()->setCurrentIndex(c.index);
                sel.findChild<QPushButton*>(QLatin1String(c.ok ? "CmdOK" : "CmdCancel"))->click();
                return 0;
            });
            ASSERT_TRUE(sheet().grid().userClickButton(Col::kSansho, 3)) << c.what;
        }
        // The choices are the acquired parcels; the remaining parcels R1 and R2 of the same area
        // are not offered as parents.
        EXPECT_EQ(shown, (QStringList{u("A1"), u("A2")})) << c.what;
        EXPECT_EQ(cell(Col::kOyaFugou, 3), u(c.fugou)) << c.what;
        EXPECT_EQ(sheet().ParentOf(3), c.code) << c.what;
    }
    // Neither figure was typed: both came into the row with the choice of A2.
    EXPECT_EQ(cell(Col::kKakuchiKakaku, 3), u("50000"));
    EXPECT_EQ(cell(Col::kMaeChiseki, 3), u("150.00"));

    type(Col::kChiban, 3, "7-1");
    type(Col::kZanchi, 3, "40");
    // Counted just before the save, so the checks below measure what this one save adds. The third
    // table, T_TAISHO_HYOJUN, is checked through chiseki.
    const qint64 parcels = count("T_TAISHO"), worksheets = count("T_ZANCHIHOSHO");
    click("ID_FILE_SAVE");
    // A new row has code 0 until it is stored, so the code can be read only after the save.
    const qint32 code = sheet().CodeOf(3);
    ASSERT_GT(code, 0);
    EXPECT_EQ(count("T_TAISHO"), parcels + 1);
    EXPECT_EQ(count("T_ZANCHIHOSHO"), worksheets + 1);
    EXPECT_EQ(scalar("SELECT F_ZAN_OYA_CODE FROM T_TAISHO WHERE F_CODE = ? AND F_ZAN_KBN = 2", {code}).toInt(),
              kase.acquired2);
    EXPECT_EQ(kase.zanchi(code, u("F_CHIBAN")).toString(), u("7-1"));
    EXPECT_EQ(NzVal(chiseki(code)), 40);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmZanchiHyoTest, ColumnTenIsOpenOnlyForForestAndProspectiveLandAndPaddyAreasStoreTheAreaPer100) {
    // The same 1250.5 is typed for each kind. Kinds 7 and 8 store 1250.5 / 100 = 12.505, the
    // others the figure as typed. Kind 1 is the mixed case: its column is locked although its area
    // is stored undivided.
    const struct {
        qint32 chiikiKbn;
        bool chisekiOpen;
        double factor;
    } cases[] = {{5, true, 1250.5}, {6, true, 1250.5}, {7, false, 12.505}, {8, false, 12.505}, {1, false, 1250.5}};
    ASSERT_TRUE(open());
    for (const auto& c : cases) {
        const std::string kind = GetChiikiKbnName(qint16(c.chiikiKbn)).toStdString();
        const qint32 area = kase.addArea(c.chiikiKbn, GetYoutoName(qint16(c.chiikiKbn), 1));
        const qint32 acquired = kase.folder.addParcel(area, QStringLiteral("P"));
        const qint32 remaining = kase.folder.addParcel(area, QStringLiteral("Z"), 2, acquired);
        // The area was written straight to the case file after the screen opened, so the pane has
        // to read the file again before it can select it.
        screen->pane().load(kase.folder.osmira());
        openArea(area);
        ASSERT_EQ(screen->openCode(), area) << kind;
        // userSetCellText returns false when the cell refuses input, so the result itself tells
        // whether the column is open.
        EXPECT_EQ(sheet().grid().userSetCellText(Col::kMaeChiseki, 1, QStringLiteral("99")), c.chisekiOpen) << kind;
        type(Col::kZanchi, 1, "1250.5");
        click("ID_FILE_SAVE");
        EXPECT_DOUBLE_EQ(NzVal(chiseki(remaining)), c.factor) << kind;
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmZanchiHyoTest, UchiwakeAndTheRateCommandRefuseRowsWithoutAnAcquiredParcel) {
    ASSERT_TRUE(open());
    openArea(kase.area);
    // The added row 3 has no acquired parcel yet, which is what both commands below must object
    // to.
    press("CsCmd_0");
    app.prompter().answer(vbOK);
    ASSERT_TRUE(sheet().grid().userClickButton(Col::kUchiwake, 3));
    app.prompter().answer(vbOK);
    press("CmdKakusaZan");
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    for (const auto& box : app.prompter().boxes()) {
        EXPECT_EQ(box.text, noParent);
        EXPECT_EQ(box.icon, MsgIcon::Information);
    }
    EXPECT_TRUE(StandInScreen::calls.empty());
    EXPECT_TRUE(screen->isVisible());

    // An area without remaining parcels: the rate command does nothing at all.
    const qint32 empty = kase.addArea(1, KakusaCase::youto());
    screen->pane().load(kase.folder.osmira());
    openArea(empty);
    ASSERT_EQ(screen->openCode(), empty);
    press("CmdKakusaZan");
    // Still the two boxes from before: an empty sheet brings neither the refusal nor a screen.
    EXPECT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_TRUE(StandInScreen::calls.empty());
}

TEST_F(FrmZanchiHyoTest, UchiwakeSavesOpensTheRemainingLandScreenAndOnlyItsReturnReloadsTheActiveRow) {
    ASSERT_TRUE(open());
    openArea(kase.area);
    type(Col::kChiban, 1, "1-1");
    type(Col::kChiban, 2, "2-2");
    // Switching windows keeps what is typed.
    screen->hide();
    screen->show();
    EXPECT_EQ(cell(Col::kChiban, 1), u("1-1"));

    // The act changes both parcels in the file. If the sheet reloaded more than the active row on
    // return, row 2 would show the new text as well.
    StandInScreen::onDisp = [this] {
        kase.folder.osmira().execute(u("UPDATE T_ZANCHIHOSHO SET F_CHIBAN = '画面で' WHERE F_TAISHO_CODE IN (?, ?)"),
                                     {kase.remaining1, kase.remaining2});
    };
    // The active cell is set explicitly because the active row is the one read again when the
    // opened screen returns.
    sheet().grid().setActiveCell(Col::kUchiwake, 1);
    ASSERT_TRUE(sheet().grid().userClickButton(Col::kUchiwake, 1));
    ASSERT_EQ(StandInScreen::calls.size(), 1u);
    // A reference into the static vector, valid as long as no further Disp adds a call.
    const StandInScreen::Call& call = StandInScreen::calls[0];
    EXPECT_EQ(call.form, u("FrmZanchi"));
    // This screen is given the folder with a trailing backslash, unlike FrmKakusa, which gets the
    // plain path.
    EXPECT_EQ(call.path, AddBackslash(kase.folder.path()));
    EXPECT_EQ(call.args, (QVariantList{kase.remaining1}));
    EXPECT_FALSE(call.callerVisible);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(kase.zanchi(kase.remaining2, u("F_CHIBAN")).toString(), u("画面で")) << "saved before, written after";

    // Typed while the other screen is open and not stored anywhere, so a full reload on return
    // would lose it.
    type(Col::kChiban, 2, "unsaved");
    closeStandIn();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(cell(Col::kChiban, 1), u("画面で")) << "the active row shows what the screen wrote";
    EXPECT_EQ(cell(Col::kChiban, 2), u("unsaved")) << "the other rows keep what they show";
    // A plain hide and show after the return must not read the file again.
    screen->hide();
    screen->show();
    EXPECT_EQ(cell(Col::kChiban, 2), u("unsaved"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmZanchiHyoTest, TheRateCommandOpensTheDifferentialSheetInRemainingLandModeAfterASave) {
    ASSERT_TRUE(open());
    openArea(kase.area);
    type(Col::kChiban, 1, "9-9");
    sheet().grid().setActiveCell(Col::kChiban, 2);
    QString savedFirst;
    // The act reads the file at the moment the sheet opens, before its own update, which is the
    // one point where the order of save and opening can be seen. It holds a reference to a local,
    // so it must not run after the test body; TearDown clears it.
    StandInScreen::onDisp = [this, &savedFirst] {
        savedFirst = kase.zanchi(kase.remaining1, u("F_CHIBAN")).toString();
        kase.folder.osmira().execute(u("UPDATE T_ZANCHIHOSHO SET F_CHIBAN = '格差率' WHERE F_TAISHO_CODE IN (?, ?)"),
                                     {kase.remaining1, kase.remaining2});
    };
    press("CmdKakusaZan");
    ASSERT_EQ(StandInScreen::calls.size(), 1u);
    const StandInScreen::Call& call = StandInScreen::calls[0];
    EXPECT_EQ(call.form, u("FrmKakusa"));
    EXPECT_EQ(call.path, kase.folder.path());
    EXPECT_EQ(call.args, (QVariantList{1, kase.area}));
    EXPECT_TRUE(call.zanchiMode);
    EXPECT_FALSE(call.callerVisible);
    EXPECT_EQ(savedFirst, u("9-9")) << "saved before the sheet opened";
    closeStandIn();
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(AppContext::current().zanchiMode());
    EXPECT_EQ(cell(Col::kChiban, 2), u("格差率")) << "the active row is read again";
    EXPECT_EQ(cell(Col::kChiban, 1), u("9-9")) << "the other rows show what they showed";
}

TEST_F(FrmZanchiHyoTest, AFailedSaveWritesNothingSaysSoAndRefusesWhatAskedForIt) {
    ASSERT_TRUE(open());
    openArea(kase.area);
    type(Col::kChiban, 1, "new");
    // The new row gets a parent, so the save really tries to insert it and does not pass it over
    // as incomplete.
    sheet().SetParent(sheet().AppendRow(), u("A2"), kase.acquired2);
    const qint64 parcels = count("T_TAISHO");
    // In SQLite, RAISE(ABORT) undoes just the statement that failed. Rows already inserted into
    // T_TAISHO would stay unless the save rolls back as a whole, and the count below checks
    // exactly that.
    kase.folder.osmira().execute(u("CREATE TRIGGER refuse BEFORE INSERT ON T_TAISHO_HYOJUN BEGIN "
                                   "SELECT RAISE(ABORT, 'refused'); END"));
    app.prompter().answer(vbOK);
    ASSERT_TRUE(sheet().grid().userClickButton(Col::kUchiwake, 1));
    EXPECT_TRUE(StandInScreen::calls.empty()) << "nothing opened";
    EXPECT_TRUE(screen->isVisible());
    // Closing tries the save again and, when that fails too, asks whether to close without saving.
    // No keeps the screen open.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen)) << "the close is refused";
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes()[0].title, u("原因不明ｴﾗｰ"));
    EXPECT_TRUE(app.prompter().boxes()[1].text.contains(u("変更を保存せずに閉じますか？")));
    EXPECT_EQ(count("T_TAISHO"), parcels);
    EXPECT_EQ(kase.zanchi(kase.remaining1, u("F_CHIBAN")).toString(), QString());
    // The row must not keep a code from the undone insert, or a later save would take it for a
    // stored parcel.
    EXPECT_EQ(sheet().CodeOf(3), 0);
    kase.folder.osmira().execute(u("DROP TRIGGER refuse"));
}

TEST_F(FrmZanchiHyoTest, ARateDatabaseOfAnotherSystemClosesTheScreenAtOnce) {
    kase.zanchiRitu->execute(u("DELETE FROM T_VER"));
    kase.zanchiRitu->execute(u("INSERT INTO T_VER (F_CODE, F_APPNAME) VALUES (1, 'Other')"));
    app.prompter().answer(vbOK);
    // The result is not asserted: the screen is expected to close itself during opening, which
    // leaves the screen pointer null.
    open();
    EXPECT_FALSE(screen);
    EXPECT_TRUE(caller.isVisible());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(u("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
}

TEST_F(FrmZanchiHyoTest, PrintingSavesFirstAndPrintsForm101OfEverySelectedArea) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    // This area gets no remaining parcels, yet it is selected and still has its own Print16Area
    // call.
    const qint32 second = kase.addArea(1, KakusaCase::youto());
    ASSERT_TRUE(open());
    for (const char* id : {"ID_FILE_PREVIEW", "ID_FILE_PRINT"})
        EXPECT_TRUE(screen->tools().isEnabled(QLatin1String(id))) << id;
    openArea(kase.area);
    type(Col::kChiban, 1, "3-3");
    screen->pane().selectAll();
    click("ID_FILE_PREVIEW");
    // Two databases opened, one call for each of the two areas, and one final Print_exec for the
    // whole job.
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls.mid(0, 4), (QStringList{u("DBOsmira open"), u("DBZanchiRitu open"),
                                            QStringLiteral("Print16Area %1 1").arg(kase.area),
                                            QStringLiteral("Print16Area %1 1").arg(second)}));
    // The start of the file name is compared, since the rest is not fixed by the test. The first
    // figure is 1 for a preview and 0 for a print.
    EXPECT_TRUE(calls[4].startsWith(u("Print_exec 1 ") + kase.folder.path() + u("/様式第１０号－１_")))
        << calls[4].toStdString();
    EXPECT_EQ(kase.zanchi(kase.remaining1, u("F_CHIBAN")).toString(), u("3-3")) << "saved first";
    calls.clear();
    click("ID_FILE_PRINT");
    EXPECT_TRUE(calls.last().startsWith(u("Print_exec 0 ")));
    EXPECT_TRUE(screen->isEnabled());
}

// The tool captioned "[第10号-1] 残地補償額算定表" previews form 10-1, the list of the remaining
// parcels with the compensation the grid shows (worked out with the screen's rate table: a sale
// loss of 12 % for 急を要する), and printed without a printer proposes that form's file.
TEST_F(FrmZanchiHyoTest, ItsToolsPrintForm101WithTheCompensationTheGridShows) {
    // The desktop's output, keeping what it would preview in place of the window.
    struct PreviewKeepingOutput : QtReportOutput {
        void preview(const QList<ReportSheet>& sheets, int) override { previewed = sheets; }
        // Kept after the click returns. The test holds its own shared pointer to the output, so it
        // can read the sheets the program handed over.
        QList<ReportSheet> previewed;
    };
    auto output = std::make_shared<PreviewKeepingOutput>();
    QString message;
    ASSERT_TRUE(installProgramReports(app.context(), output, message)) << message.toStdString();
    // The 5 set here selects the sheet variant: the page checked below is 10-1(標５).
    kase.folder.osmira().execute(u("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = 5 WHERE F_CODE = ?"), {kase.area});
    const std::pair<const char*, QVariant> columns[] = {
        {"F_SOKYU_BUN", KakusaCase::urgent()}, {"F_ZANCHI_HOSEI_KAKUTI", 88}, {"F_ZANCHI_HOSEI", 87.3},
        {"F_ZANCHI_MENSEKI", 123.45}, {"F_CHIBAN", u("3-3")}};
    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the
    // value is bound.
    for (const auto& [column, value] : columns)
        kase.folder.osmira().execute(u("UPDATE T_ZANCHIHOSHO SET %1 = ? WHERE F_TAISHO_CODE = ?").arg(u(column)),
                                     {value, kase.remaining1});
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->tools().action(QStringLiteral("ID_FILE_PREVIEW"))->text(), u("[第10号-1] 残地補償額算定表"));
    openArea(kase.area);
    ASSERT_EQ(sheet().grid().displayText(Col::kHoshogaku, 1), u("1,435,970"));
    // The two figures belong together: 11,632.00 × 123.45 = 1,435,970.4, shown as 1,435,970.
    ASSERT_EQ(sheet().grid().displayText(Col::kHoshoTanka, 1), u("11,632.00"));

    click("ID_FILE_PREVIEW");
    ASSERT_EQ(output->previewed.size(), 1) << app.prompter().boxTexts().join(u'\n').toStdString();
    const QList<PageRecord> pages = recordPages(*output->previewed.first().book);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].sheet, u("10-1(標５)"));
    EXPECT_EQ(pages[0].values.value(QStringLiteral("F_CHIBAN_1")), u("3-3"));
    EXPECT_EQ(pages[0].values.value(QStringLiteral("F_HOSHOGAKU_1")), u("1,435,970 円"));
    // The form prints the same unit price as the grid but without its two decimals.
    EXPECT_EQ(pages[0].values.value(QStringLiteral("F_HOSHOGAKU_TANKA_1")), u("11,632 円／㎡"));

    // Holds to the end of the test. With no printer reported, the print command asks for a file to
    // save instead.
    const DefaultPrinterCheckScope noPrinter([] { return false; });
    app.prompter().answerSave(QString());
    click("ID_FILE_PRINT");
    ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
    const FileDialogRequest& asked = app.prompter().fileDialogs().first();
    EXPECT_EQ(QDir(asked.initialFolder), QDir(kase.folder.path()));
    // The digits differ from run to run, so the name is matched by its shape: the form's name,
    // eight digits, six digits and the pdf ending.
    EXPECT_TRUE(QRegularExpression(u("^様式第１０号－１_\\d{8}_\\d{6}\\.pdf$")).match(asked.fileName).hasMatch())
        << asked.fileName.toStdString();
    EXPECT_TRUE(app.prompter().boxTexts().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();
}

namespace {

// The sheet in the program's frame of 1024×768, worked by the mouse and the keys as the user does.
class FrmZanchiHyoByHandTest : public FrmZanchiHyoTest {
protected:
    void SetUp() override {
        FrmZanchiHyoTest::SetUp();
        frame.show();
        frame.resize(1024, 768);
        frame.activateWindow();
        // Keys are sent to the focused widget, and there is reliably one only in an active window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    // The screen on the case's area with a row added (追加), then `before`, then 20 typed as the
    // row's remaining area, the figure still in its cell's editor.
    void openWithRowTyped(const std::function<void()>& before = {}) {
        // Fatal checks in here end this helper alone, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE to stop the test as well.
        ASSERT_TRUE(open());
        openArea(kase.area);
        ASSERT_EQ(screen->openCode(), kase.area);
        press("CsCmd_0");
        ASSERT_EQ(sheet().grid().MaxRows(), 3);
        if (before)
            before();
        // Opening the screen and running `before` may have taken activation away from the frame,
        // and the typing below depends on it.
        frame.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
        sheet().grid().setActiveCell(Col::kZanchi, 3);
        screen->gridView()->focusGrid();
        // The focused widget is looked up anew for each key: the first key goes to the grid and
        // opens the cell's editor, and the second has to reach that editor.
        for (const char key : {'2', '0'})
            QTest::keyClick(QApplication::focusWidget(), key);
        auto* typing = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(typing && typing->text() == QStringLiteral("20")) << "typed in the cell";
    }
    void pressTool(const char* id) {
        const QString tool = QLatin1String(id);
        // The tool's action may sit on several bands or on none. widgetForAction gives null for a
        // band without it, and a hidden button cannot be clicked, so the first visible one is
        // used.
        for (QToolBar* band : frame.findChildren<QToolBar*>())
            if (QWidget* button = band->widgetForAction(screen->tools().action(tool)); button && button->isVisible()) {
                clickAsTheWindowSystem(button);
                return;
            }
        FAIL() << id << " is on no band";
    }
    // The remaining parcels of the area as the case file holds them.
    qint64 storedRows() {
        // Starts at 2 for this case, the parcels R1 and R2, so a stored third row shows as 3.
        return scalar("SELECT COUNT(*) FROM T_TAISHO WHERE F_JYOKYO_CODE = ? AND F_ZAN_KBN = 2", {kase.area})
            .toLongLong();
    }

    MDIFormMain frame;
    bool closedByBox = false;  // whether the close box's close was accepted
    // The text names row 3, the row openWithRowTyped adds after the case's two parcels.
    const QString notStored = u("取得に係る画地が選ばれていない行は保存していません。\r\n"
                                "　3行目\r\n"
                                "「参照」で取得に係る画地を選ぶと保存できます。");
};

}  // namespace

// 保存 with a row whose acquired parcel is not chosen says which row was not stored and why; the
// row stays with what was typed and the other rows are stored. Its parcel chosen, 保存 stores it.
TEST_F(FrmZanchiHyoByHandTest, SavingARowWithoutItsAcquiredParcelSaysSoAndKeepsTheRowUntilItsParcelIsChosen) {
    // The change to row 1 gives the save something it can store, so the test can tell a row left
    // out from a save that failed as a whole.
    ASSERT_NO_FATAL_FAILURE(
        openWithRowTyped([this] { ASSERT_TRUE(sheet().grid().userSetCellText(Col::kChiban, 1, u("1-9"))); }));
    app.prompter().answer(vbOK);
    pressTool("ID_FILE_SAVE");
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, notStored);
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    ASSERT_EQ(sheet().grid().MaxRows(), 3) << "the row stays";
    // 20 was still in the editor when the tool was clicked. Shown as 20.00, it has been committed
    // to the cell and formatted.
    EXPECT_EQ(sheet().grid().displayText(Col::kZanchi, 3), u("20.00")) << "with what was typed";
    EXPECT_EQ(sheet().CodeOf(3), 0);
    EXPECT_EQ(storedRows(), 2) << "the case file has no such row";
    EXPECT_EQ(kase.zanchi(kase.remaining1, u("F_CHIBAN")).toString(), u("1-9")) << "the other rows are stored";
    // Lets pending painting finish before the frame is grabbed.
    QApplication::processEvents();
    grabForLook(&frame, "zanchi-row-not-stored");

    // Drops the first message, so that the check after the second save sees new boxes only.
    app.prompter().clear();
    {
        ModalRunnerScope runner([](QDialog& dialog) {
            auto& sel = static_cast<FrmBaishuSel&>(dialog);
            // Index 1 is A2, the second of the two acquired parcels in the list.
            sel.list()->setCurrentIndex(1);
            sel.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
            return 0;
        });
        ASSERT_TRUE(sheet().grid().userClickButton(Col::kSansho, 3));
    }
    pressTool("ID_FILE_SAVE");
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();
    const qint32 code = sheet().CodeOf(3);
    ASSERT_GT(code, 0);
    EXPECT_EQ(storedRows(), 3);
    EXPECT_EQ(scalar("SELECT F_ZAN_OYA_CODE FROM T_TAISHO WHERE F_CODE = ?", {code}).toInt(), kase.acquired2);
    EXPECT_EQ(NzVal(kase.zanchi(code, u("F_ZANCHI_MENSEKI"))), 20);
}

// Leaving with such a row asks first, as leaving with a change that cannot be saved does: No keeps
// the screen and the row as typed, Yes leaves without storing it.
TEST_F(FrmZanchiHyoByHandTest, LeavingWithARowWithoutItsAcquiredParcelAsksFirst) {
    const qint32 other = kase.addArea(1, KakusaCase::youto());
    // Each way pairs the act of leaving with its own test of having left, because the outcome
    // shows differently: an accepted close, a deleted screen, or another open area.
    const struct {
        const char* what;
        std::function<void()> leave;
        const char* question;
        std::function<bool()> left;  // whether the screen was left
    } ways[] = {
        {"the close box", [this] { closedByBox = closeAsTheUser(*screen); }, "変更を保存せずに閉じますか？",
         [this] { return closedByBox; }},
        {"戻る", [this] { pressTool("ID_FILE_HOME"); }, "変更を保存せずに閉じますか？",
         [this] {
             // The screen is deleted later than it is closed; without carrying out the deletion
             // here the pointer would still be set and the check would fail.
             deleteUnloaded();
             return !screen;
         }},
        {"another area opened",
         [this, other] {
             screen->pane().load(kase.folder.osmira());
             openArea(other);
         },
         "変更を保存せずに、選んだ地域を開きますか？", [this, other] { return screen->openCode() == other; }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.what);
        // Every round starts from a newly opened screen with its own typed row, since the round
        // before it ended by leaving.
        ASSERT_NO_FATAL_FAILURE(openWithRowTyped());
        app.prompter().clear();
        app.prompter().answer(vbNo);
        way.leave();
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        const QString asked = app.prompter().boxes()[0].text;
        // One box carries everything: that the changes could not be saved, which row is the cause,
        // and the question belonging to this way of leaving.
        EXPECT_TRUE(asked.startsWith(u("変更した内容を保存できませんでした。\r\n") + notStored + u("\r\n\r\n") +
                                     u(way.question)))
            << asked.toStdString();
        EXPECT_EQ(app.prompter().boxes()[0].buttons, MsgButtons::YesNo);
        // Fatal, because the lines after it use the screen that No should have kept.
        ASSERT_FALSE(way.left()) << "No stays";
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->openCode(), kase.area);
        EXPECT_EQ(sheet().grid().displayText(Col::kZanchi, 3), u("20.00"));

        // The same act is repeated on the same screen. It must ask again, with exactly one new
        // box, and not remember the earlier No.
        app.prompter().clear();
        app.prompter().answer(vbYes);
        way.leave();
        EXPECT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_TRUE(way.left()) << "Yes leaves";
        EXPECT_EQ(storedRows(), 2) << "without storing the row";
        // After another area is opened the screen is still there, so it is unloaded here;
        // otherwise the next round would not start with a fresh one.
        if (screen)
            UnloadFormEx(screen);
        deleteUnloaded();
        app.prompter().clear();
    }
}
