#include "gui/screens/differential/FrmKakusa.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableRecord.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/differential/FrmFukuroKakusa.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HubRoot.h"
#include "support/KakusaCase.h"
#include "support/KijunFixture.h"
#include "support/RecordedWorkbookJob.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QUrl>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

const QString kGairo = s("街路条件");
const QString kKakuchi = s("画地条件");

// Holds one case folder, a caller window and the screen under test. Tests may close the screen
// themselves; teardown then finds m_form null and unloads nothing.
class FrmKakusaTest : public AppTest {
protected:
    void SetUp() override {
        RegisterProgramForms();
        // The case must exist before open(), which passes its folder path to the screen.
        kase = std::make_unique<KakusaCase>(app.path(QStringLiteral("Case")));
        caller.setObjectName(QStringLiteral("FrmZanchiHosho"));
    }
    void TearDown() override {
        // Checked before teardown queues its own answer below, which would otherwise be counted as
        // left over from the test.
        EXPECT_EQ(app.prompter().unusedAnswers(), 0) << "queued answers were never asked for";
        if (m_form) {
            // Differentials a test left differing are accepted, so that the screen can go.
            app.prompter().answer(vbOK);
            UnloadFormEx(m_form);
        }
        // Runs the pending deletions while the case folder, the caller and the application context
        // still exist.
        deleteUnloaded();
        // Drops the vbOK queued above when the unloading asked nothing.
        app.prompter().clear();
        // The flag lives in the shared context, so a test that failed halfway would otherwise pass
        // it on to the next one.
        AppContext::current().setZanchiMode(false);
        AppTest::TearDown();
    }

    // Opens the screen as a caller does (the caller hidden first); nullptr when it closed again.
    FrmKakusa* open(qint32 mode, qint32 jyokyo = 0, qint32 zanchi = 0) {
        // The caller is shown and then hidden, so that a later isVisible() on it can only be true
        // because the closing screen showed it again.
        caller.show();
        caller.hide();
        QWidget* form = CreateFormByName(QStringLiteral("FrmKakusa"));
        // Stored before callDisp(), so that the guarded pointer turns null if the screen closes
        // itself while it is opening.
        m_form = qobject_cast<FrmKakusa*>(form);
        EXPECT_NE(m_form, nullptr);
        // The three values are the mode, the area code and the parcel code. With both codes 0 the
        // list is shown and no sheet is open; an area code opens its sheet directly.
        callDisp(form, &caller, kase->folder.path(), {mode, jyokyo, zanchi});
        // A screen that closed itself is only marked for deletion until now; without this step the
        // pointer would still look valid to the caller.
        deleteUnloaded();
        return m_form;
    }
    // Objects given to deleteLater() go when their posted event is delivered. The tests run no
    // event loop of their own, so they deliver these events by hand before checking that a pointer
    // is null.
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void click(const QString& id) { m_form->tools().action(id)->trigger(); }
    template <class T>
    T* child(const char* name) {
        // Looks the widget up by its object name. The name is added to the failure message, as the
        // type alone would not tell which lookup failed.
        T* w = m_form->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Selects the list item of the code and presses "開く(&O)".
    void openArea(qint32 code) {
        QTreeWidget* lvw = m_form->list();
        // An earlier selection would otherwise stay beside the new one, and the open button or a
        // print would see both areas.
        lvw->clearSelection();
        for (int i = 0; i < lvw->topLevelItemCount(); ++i)
            if (KakusaKeyCode(lvw->topLevelItem(i)->data(0, Qt::UserRole).toString()) == code) {
                // Selecting an item from code emits no itemClicked, so the signal is sent by hand
                // to let the screen react as to a mouse click.
                lvw->topLevelItem(i)->setSelected(true);
                emit lvw->itemClicked(lvw->topLevelItem(i), 0);
            }
        child<QPushButton>("CsCmdOpen")->click();
    }
    GridModel& grid() { return m_form->gridView()->grid(); }
    ClsYouinAll& youin() { return m_form->sheet().youin(); }
    // Column first, then row, as in the grid's own calls.
    QString cell(int col, int row) { return grid().cellText(col, row); }
    // Finds the row by condition group and item name, so the tests do not depend on fixed row
    // numbers. Rows 2 and 3 carry prices, buttons and totals; item rows are expected below them.
    qint32 row(const QString& jyoken, const char* komoku) {
        return m_form->sheet().FindItemRow(jyoken, s(komoku));
    }
    // Lists the texts of the boxes shown since the prompter was last cleared, in order. Tests that
    // count messages per pass clear it between passes.
    QStringList texts() {
        QStringList out;
        for (const auto& box : app.prompter().boxes())
            out << box.text;
        return out;
    }

    std::unique_ptr<KakusaCase> kase;
    QWidget caller;
    // Guarded pointer: it becomes null when the screen is deleted, which is how the tests
    // recognise a finished close.
    QPointer<FrmKakusa> m_form;
};

TEST_F(FrmKakusaTest, TheHubsPanelsThirteenAndFifteenOpenTheSheetAndClosingShowsTheHubAgain) {
    const QString root = app.path(QStringLiteral("Dat"));
    makeHubRoot(root);
    // The case is created inside the hub's root folder, so that the hub can show it as one of its
    // own.
    KakusaCase hubCase(root + s("/道路改良"));
    FrmFileSelect fileSelect;
    test::showHubCase(fileSelect, hubCase.folder.path());
    ASSERT_EQ(fileSelect.pane(), HubPane::Case);
    // Panel 13 opens the screen in mode 1 and panel 15 in mode 3. Both passes use the same hub
    // window, so the second also proves that the first close left it usable.
    for (const auto& [panel, mode] : {std::pair{13, 1}, std::pair{15, 3}}) {
        SCOPED_TRACE(panel);
        QPointer<FrmKakusa> screen = test::clickHubEntry<FrmKakusa>(fileSelect, panel);
        ASSERT_FALSE(screen.isNull());
        EXPECT_TRUE(screen->isWindow());
        EXPECT_FALSE(fileSelect.isVisible());
        EXPECT_EQ(screen->sheet().SanteiKbn(), mode);
        // From the hub, mode 1 also offers the way back to the menu. Opened by the fixture's
        // caller, the same mode shows the shorter caption, as the test of the modes checks.
        EXPECT_EQ(screen->tools().caption(QStringLiteral("ID_FILE_HOME")), s("ﾒﾆｭｰへ戻る(&H)..."));
        screen->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
        // The home tool closes the screen, but the object goes only with its deferred deletion.
        deleteUnloaded();
        EXPECT_TRUE(screen.isNull());
        EXPECT_TRUE(fileSelect.isVisible());
    }
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FrmKakusaTest, PrintToolsSaveThenPrintTheSelectedAreasAndOpenTheSavedWorkbook) {
    // Records the report calls and the opened addresses, so no real workbook program is needed.
    RecordedWorkbookJob workbook(app);
    QStringList& calls = workbook.calls;
    QList<QUrl>& opened = workbook.opened;
    ASSERT_TRUE(open(1));
    EXPECT_TRUE(m_form->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL9-2")));
    // The print works on the selected areas, so one has to be selected first.
    openArea(kase->area);
    click(QStringLiteral("ID_FILE_EXCEL9-2"));
    ASSERT_EQ(calls.size(), 4) << calls.join(QLatin1Char('\n')).toStdString();
    // The first three calls are fixed in content and order: open the database, set the path, then
    // print the area. The last one holds a changing file name and is matched separately.
    EXPECT_EQ(calls.mid(0, 3), (QStringList{QStringLiteral("DBOsmira open"),
                                            QStringLiteral("DBPath ") + kase->folder.path(),
                                            QStringLiteral("Print15Single %1 1 3").arg(kase->folder.path())}));
    // The name ends in eight digits, an underscore and six digits, so only its shape can be
    // checked. The bracketed part captures the full path for the comparison with the opened file.
    const QRegularExpression exec(QStringLiteral("^Print_exec 3 (.*/様式第９号－２_\\d{8}_\\d{6}\\.xlsx)$"));
    const QRegularExpressionMatch m = exec.match(calls[3]);
    ASSERT_TRUE(m.hasMatch()) << calls[3].toStdString();
    // The file opened must be the very one passed to the save call, not merely one with a similar
    // name.
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(m.captured(1))});
    EXPECT_TRUE(m_form->isEnabled());

    // The preview saves no workbook: nothing to open.
    calls.clear();
    opened.clear();
    click(QStringLiteral("ID_FILE_PREVIEW"));
    // value(1) gives an empty string if fewer calls were recorded, so a missing call fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(calls.value(1), QStringLiteral("Print08Single 1 1"));
    EXPECT_TRUE(opened.isEmpty());
}

// The case folder gone while the sheet is open (a network drive dropped): a workbook says that the
// folder cannot be found, with its path, before anything is saved or made. Back again, it is made.
TEST_F(FrmKakusaTest, AWorkbookAfterTheCaseFolderWentAwayNamesTheFolder) {
    QStringList calls;
    // The factory hands each report the same list, so any report call made during the failed
    // attempt would show up in it.
    app.context().setReportFactory([&] { return std::make_unique<WritingReport>(calls); });
    // Takes over the opening of files for this test and reports success without starting a
    // program.
    ExternalOpenerScope opener([](const QUrl&) { return true; });
    ASSERT_TRUE(open(1));
    openArea(kase->area);
    const QString path = kase->folder.path();
    const QString away = path + QStringLiteral("-away");
    // Renaming takes the folder away while the screen still holds its path, and allows the same
    // folder to come back below.
    ASSERT_TRUE(QDir().rename(path, away));
    app.prompter().answer(vbOK);
    click(QStringLiteral("ID_FILE_EXCEL9-2"));
    EXPECT_EQ(texts(), QStringList{s("ﾃﾞｰﾀﾌｫﾙﾀﾞ\r\n") + path +
                                   s("\r\nが見つかりません。\r\nﾌｫﾙﾀﾞが移動または削除されたか、\r\nﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞが切断されています。")});
    // An empty list shows that the folder is checked before the report is asked for anything.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(m_form->isEnabled());

    ASSERT_TRUE(QDir().rename(away, path));
    // Clears the message of the first attempt, so that the final check sees only what the second
    // one showed.
    app.prompter().clear();
    click(QStringLiteral("ID_FILE_EXCEL9-2"));
    EXPECT_EQ(calls.size(), 4) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FrmKakusaTest, EachModeSetsUpItsTextsToolsAndList) {
    // The mode decides the title, the list heading, the criteria button and which workbook tool is
    // shown: mode 1 has the 9-2 form, modes 2 and 3 have the general one.
    const struct {
        qint32 mode;
        const char* title;
        const char* listTitle;
        const char* kijun;
        bool excel;
        bool excel92;
    } cases[] = {
        {1, " [買収画地の個別格差率算定]", "近隣地域符号編集", "[10-3号]の画地認定基準表", false, true},
        {2, " [類似地域等個別要因算定]", "類似地域符号編集", "[6号]の認定基準表", true, false},
        {3, "[地域格差認定基準表作成と格差率算定]", "近隣地域符号編集", "[６号]の地域格差認定基準表", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(open(c.mode));
        EXPECT_FALSE(caller.isVisible());
        EXPECT_EQ(m_form->windowTitle(), s(c.title) + s(":【") + kase->folder.path() + s("】"));
        EXPECT_EQ(child<QLabel>("PanLvwTitle_1")->text(), s(c.listTitle));
        EXPECT_EQ(child<QPushButton>("CmdKijun")->text(), s(c.kijun));
        // The combo appears only when an area adopts a comparable, and the plain case has none.
        EXPECT_FALSE(m_form->combo()->isVisibleTo(m_form)) << "no area adopts a comparable";
        EXPECT_EQ(m_form->tools().isShown(QStringLiteral("ID_FILE_EXCEL")), c.excel);
        EXPECT_EQ(m_form->tools().isShown(QStringLiteral("ID_FILE_EXCEL9-2")), c.excel92);
        EXPECT_EQ(m_form->tools().caption(QStringLiteral("ID_FILE_HOME")), c.mode == 1 ? s("戻る") : s("ﾒﾆｭｰへ戻る(&H)..."));
        // No report layer: no printing; no record: none of the record tools.
        EXPECT_FALSE(m_form->tools().isEnabled(QStringLiteral("ID_FILE_PRINT")));
        // The print tools stand once, on the print band.
        for (const char* id : {"ID_FILE_PRINT", "ID_FILE_EXCEL"}) {
            QAction* tool = m_form->tools().action(QLatin1String(id));
            EXPECT_TRUE(m_form->tools().band(s("印刷"))->actions().contains(tool)) << id;
            EXPECT_FALSE(m_form->tools().band(s("編集"))->actions().contains(tool)) << id;
        }
        // These tools work on an opened area, so they stay disabled while only the list is shown.
        for (const QString& id : KakusaRecordTools())
            EXPECT_FALSE(m_form->tools().isEnabled(id)) << id.toStdString();
        EXPECT_FALSE(child<QWidget>("PanRightBody")->isVisibleTo(m_form));
        // Mode 2 lists similar areas, of which this case has none; modes 1 and 3 list its one
        // area.
        EXPECT_EQ(m_form->list()->topLevelItemCount(), c.mode == 2 ? 0 : 1);
        // Unloaded within the loop, because the next open() replaces m_form and the old screen
        // would be left behind.
        UnloadFormEx(m_form);
        deleteUnloaded();
        EXPECT_TRUE(m_form.isNull());
        EXPECT_TRUE(caller.isVisible());
    }
    EXPECT_TRUE(texts().isEmpty()) << texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(FrmKakusaTest, OpeningAnAreaShowsItsSheetAndATypedRankRewritesTheTotals) {
    const HijunItem haba{1, 1, KakusaCase::youto(), kGairo, QStringLiteral("幅員")};
    // Gives the standard table one entry: from rank 普通 to rank 優る the road width is worth 2.5. The
    // expected totals below come from this number.
    kase->hijun.setKakusa(haba, s("普通"), s("優る"), 2.5);
    ASSERT_TRUE(open(1));
    openArea(kase->area);
    EXPECT_TRUE(child<QWidget>("PanRightBody")->isVisibleTo(m_form));
    EXPECT_EQ(child<QLineEdit>("ImTxt_0")->text(), kase->hijun.hijunName());
    EXPECT_TRUE(child<QLabel>("PanGuide")->text().startsWith(s("近隣地域：")));
    // The criteria tool additionally needs the regional editor to be registered; the others follow
    // the opened record alone.
    for (const QString& id : KakusaRecordTools())
        EXPECT_EQ(m_form->tools().isEnabled(id),
                  id != s("ID_認定基準表") || isFormRegistered(s("FrmKijun_Nintei_Chiiki")))
            << id.toStdString();
    ASSERT_EQ(youin().TreeCnt(), 3) << "the standard land and two acquired parcels";

    const qint32 r = row(kGairo, "幅員");
    ASSERT_GT(r, 3);
    // Index 1 is the standard land, so index 2 is the first acquired parcel. Its rank column is
    // followed by the decided differential (rank + 1) and the table differential (rank + 2).
    const qint32 rank = youin().RankColFromIndex(2);
    grid().setActiveCell(rank, r);
    ASSERT_TRUE(grid().userSetCellText(rank, r, s("優る")));
    EXPECT_EQ(Val(cell(rank + 2, r)), 2.5) << "the table differential of the row";
    // Row 3 holds the totals, which start from 100: 100 + 2.5 = 102.5.
    EXPECT_EQ(Val(cell(rank + 2, 3)), 102.5) << "the table total";
    // The rank fills only the table differential. The decided one is entered separately, and it is
    // the one that moves the price.
    ASSERT_TRUE(grid().userSetCellText(rank + 1, r, s("2.5")));
    EXPECT_EQ(Val(cell(rank + 1, 3)), 102.5) << "the decided total";
    // The price is the standard's 50000 times the decided total: 50000 × 102.5 / 100 = 51250.
    EXPECT_EQ(Val(cell(youin().DataColFromIndex(2), 2)), 51250) << "the parcel's price";
    qint32 subtotal = 0;
    // Takes the first 合計 row at or below the item, which is the subtotal of its own condition
    // group. It is also 102.5, as no other item of the group has a differential.
    for (qint32 i = r; i <= grid().MaxRows() && !subtotal; ++i)
        if (cell(4, i) == s("合計"))
            subtotal = i;
    ASSERT_GT(subtotal, 0);
    EXPECT_EQ(Val(cell(rank + 1, subtotal)), 102.5);
    EXPECT_EQ(Val(cell(youin().DataColFromIndex(3), 2)), 50000) << "the other parcel keeps its price";
}

TEST_F(FrmKakusaTest, TheGridButtonsAskAndActOnlyOnYes) {
    const HijunItem haba{1, 1, KakusaCase::youto(), kGairo, QStringLiteral("幅員")};
    kase->hijun.setKakusa(haba, s("普通"), s("優る"), 2.5);
    ASSERT_TRUE(open(1));
    openArea(kase->area);
    const qint32 r = row(kGairo, "幅員");
    const qint32 rank = youin().RankColFromIndex(2);
    ASSERT_TRUE(grid().userSetCellText(rank, r, s("優る")));

    // 複写: table differentials into the decided ones.
    app.prompter().answer(vbNo);
    // The button in row 2 of the decided column copies the table differentials. After No the cell
    // must still be empty.
    ASSERT_TRUE(grid().userClickButton(rank + 1, 2));
    EXPECT_EQ(cell(rank + 1, r), QString());
    app.prompter().answer(vbYes);
    ASSERT_TRUE(grid().userClickButton(rank + 1, 2));
    EXPECT_EQ(Val(cell(rank + 1, r)), 2.5);
    EXPECT_EQ(Val(cell(rank + 1, 3)), 102.5);

    // 全普通 and クリア on the parcel's rank column.
    app.prompter().answer(vbNo);
    // On the rank column, the button in row 3 sets the ranks to 普通 and the one in row 2 clears
    // them.
    ASSERT_TRUE(grid().userClickButton(rank, 3));
    EXPECT_EQ(cell(rank, r), s("優る"));
    app.prompter().answer(vbYes);
    ASSERT_TRUE(grid().userClickButton(rank, 3));
    EXPECT_EQ(cell(rank, r), s("普通"));
    // Between 普通 and 普通 there is no differential, and the cell is left empty rather than showing
    // 0.
    EXPECT_EQ(cell(rank + 2, r), QString()) << "the table differential follows the rank";
    app.prompter().answer(vbYes);
    ASSERT_TRUE(grid().userClickButton(rank, 2));
    EXPECT_EQ(cell(rank, r), QString());
    // Five questions for five clicks: a refused click asks as well, so the two texts answered
    // first with No appear twice.
    EXPECT_EQ(texts(), (QStringList{s("計算格差を決定格差へコピーします。よろしいですか？"),
                                    s("計算格差を決定格差へコピーします。よろしいですか？"),
                                    s("画地条件以外に、ランクを「普通」へセットします。よろしいですか？"),
                                    s("画地条件以外に、ランクを「普通」へセットします。よろしいですか？"),
                                    s("画地条件以外に、ランクをクリアします。よろしいですか？")}));
}

TEST_F(FrmKakusaTest, TheLandlockedCalculatorsRateOf085BecomesMinus15) {
    ASSERT_TRUE(open(1));
    openArea(kase->area);
    const qint32 r = row(kKakuchi, "袋地");
    ASSERT_GT(r, 3);
    const qint32 rank = youin().RankColFromIndex(2);
    int shown = 0;
    // Runs in place of the modal loop, so the calculator can be filled in and confirmed while the
    // button click is still being handled. The returned value serves as the dialog's result.
    ModalRunnerScope runner([&](QDialog& dialog) {
        ++shown;
        auto* calc = qobject_cast<FrmFukuroKakusa*>(&dialog);
        EXPECT_NE(calc, nullptr);
        if (!calc)
            return 0;
        EXPECT_EQ(calc->symbolText(0)->text(), QStringLiteral("1"));
        calc->field(0)->setValue(0.15);
        calc->field(1)->setValue(100);
        calc->field(4)->setValue(100);
        // The entries 0.15, 100 and 100 bring the calculated field to a rate of 0.85.
        EXPECT_DOUBLE_EQ(calc->field(5)->value(), 0.85);
        calc->clickOk();
        return 1;
    });
    // In the 袋地 row the rank cell acts as a button that opens the calculator.
    ASSERT_TRUE(grid().userClickButton(rank, r));
    EXPECT_EQ(shown, 1);
    // The rate becomes a differential in points: (0.85 - 1) × 100 = -15. It goes straight into the
    // decided column, so the total is 100 - 15 = 85.
    EXPECT_EQ(Val(cell(rank + 1, r)), -15);
    EXPECT_EQ(Val(cell(rank + 1, 3)), 85);
    // The worksheet itself is stored under the parcel's code and keeps the rate 0.85, not the -15
    // shown in the grid.
    RecordsetPtr rs = kase->folder.osmira().openSnapshot(
        QStringLiteral("SELECT F_HIJUN_KAKUSA FROM T_FUKUROCHI WHERE F_TAISHO_CODE = ?"), {kase->acquired1});
    ASSERT_FALSE(rs->eof()) << "OK stored the worksheet";
    EXPECT_DOUBLE_EQ(rs->value(0).toDouble(), 0.85);
}

TEST_F(FrmKakusaTest, TheComboSwitchesBetweenSimilarAreasAndAdoptingAreas) {
    // The area points to the comparable by its three numbers and its date, so these must equal the
    // values given to addComparable() below.
    kase->folder.osmira().execute(
        QStringLiteral("UPDATE T_JYOKYO SET F_KOUJI_NO1 = 'K', F_KOUJI_NO2 = 0, F_KOUJI_NO3 = 1, "
                       "F_KOUJI_JITEN = '20240101' WHERE F_CODE = ?"),
        {kase->area});
    kase->folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    // A second area without a comparable makes the filter visible: the adopting list must still
    // show a single item.
    kase->addArea(1, KakusaCase::youto());
    ASSERT_TRUE(open(2));
    QComboBox* cbo = m_form->combo();
    EXPECT_TRUE(cbo->isVisibleTo(m_form));
    EXPECT_EQ(cbo->currentText(), s("類似地域"));
    EXPECT_EQ(m_form->sheet().SanteiKbn(), 2);
    EXPECT_EQ(m_form->list()->headerItem()->text(0), s("区分"));

    cbo->setCurrentIndex(1);
    // Setting the index from code does not emit activated(), so the signal for a user's choice is
    // sent separately.
    emit cbo->activated(1);
    // The combo stays within one screen but changes the mode: entry 0 is mode 2, entry 1 is mode
    // 4.
    EXPECT_EQ(m_form->sheet().SanteiKbn(), 4);
    ASSERT_EQ(m_form->list()->topLevelItemCount(), 1) << "only the area that adopts a comparable";
    EXPECT_EQ(m_form->list()->headerItem()->text(0), s("近隣地域符号"));
    openArea(kase->area);
    EXPECT_EQ(m_form->sheet().openCode(), kase->area);
    EXPECT_EQ(child<QLineEdit>("ImTxt_0")->text(), kase->hijun.hijunName());

    // Its own item again changes nothing: the sheet stays open.
    emit cbo->activated(1);
    EXPECT_TRUE(child<QWidget>("PanRightBody")->isVisibleTo(m_form));

    cbo->setCurrentIndex(0);
    emit cbo->activated(0);
    EXPECT_EQ(m_form->sheet().SanteiKbn(), 2);
    // A real change of entry closes the opened sheet, as its area belongs to the list just left.
    EXPECT_FALSE(child<QWidget>("PanRightBody")->isVisibleTo(m_form));
    EXPECT_EQ(m_form->list()->headerItem()->text(0), s("区分"));
}

TEST_F(FrmKakusaTest, OpenedWithBothCodesOnlyTheParcelsSheetShowsAndThePaneWidthIsNotKept) {
    // Set before opening: with the flag on, the sheet holds the remaining parcels instead of the
    // acquired ones.
    AppContext::current().setZanchiMode(true);
    ASSERT_TRUE(open(1, kase->area, kase->remaining2));
    EXPECT_EQ(m_form->sheet().openCode(), kase->area);
    EXPECT_EQ(m_form->splitter()->sizes().value(0), 0) << "the list is collapsed";
    EXPECT_EQ(m_form->tools().caption(QStringLiteral("ID_FILE_HOME")), s("戻る"));
    ClsYouinAll& y = youin();
    ASSERT_EQ(y.TreeCnt(), 3);
    // The other remaining parcel is still part of the sheet and only its column is hidden, so
    // TreeIndex() finds it.
    EXPECT_TRUE(grid().colHidden(y.DataColFromIndex(y.TreeIndex(kase->remaining1))));
    EXPECT_FALSE(grid().colHidden(y.DataColFromIndex(y.TreeIndex(kase->remaining2))));
    UnloadFormEx(m_form);
    deleteUnloaded();
    EXPECT_TRUE(m_form.isNull());
    // The closing screen resets the flag itself; teardown has not run yet.
    EXPECT_FALSE(AppContext::current().zanchiMode());
    QFile ini(AppContext::current().writablePath(QStringLiteral("WindowPos.ini")));
    const QByteArray written = ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    // The collapsed list has width 0, which must not be written as the pane width. A file that
    // cannot be opened counts as holding no width.
    EXPECT_FALSE(written.contains("SptPanesWidth")) << written.toStdString();
}

TEST_F(FrmKakusaTest, ClosingRefusedByCancelThenClosedResetsTheFlagAndShowsTheCaller) {
    const HijunItem haba{1, 1, KakusaCase::youto(), kGairo, QStringLiteral("幅員")};
    kase->hijun.setKakusa(haba, s("普通"), s("優る"), 2.5);
    AppContext::current().setZanchiMode(true);
    // With an area code the sheet is open at once, so openArea() is not needed here.
    ASSERT_TRUE(open(1, kase->area));
    const qint32 rank = youin().RankColFromIndex(2);
    // Leaves the table differential at 2.5 while the decided one is empty. This difference is what
    // makes the closing ask.
    ASSERT_TRUE(grid().userSetCellText(rank, row(kGairo, "幅員"), s("優る")));

    app.prompter().answer(vbCancel);
    EXPECT_FALSE(closeAsTheUser(*m_form));
    EXPECT_TRUE(AppContext::current().zanchiMode()) << "the flag stays while the sheet does";
    EXPECT_FALSE(caller.isVisible());

    app.prompter().answer(vbOK);
    // OK accepts the difference. Only now is the flag reset and the caller shown, after the
    // refused close left both as they were.
    EXPECT_TRUE(closeAsTheUser(*m_form));
    EXPECT_FALSE(AppContext::current().zanchiMode());
    EXPECT_TRUE(caller.isVisible());
    EXPECT_EQ(app.prompter().boxes().size(), 2);
    // The closed window still exists here, so the test deletes it and clears the pointer to keep
    // teardown from unloading it again.
    m_form->deleteLater();
    m_form = nullptr;
    deleteUnloaded();
}

TEST_F(FrmKakusaTest, ToolsOfNoActionSayTheyDoNotExistAndTheTableToolsNeedTheEditor) {
    ASSERT_TRUE(open(1));
    openArea(kase->area);
    EXPECT_TRUE(m_form->tools().isEnabled(QStringLiteral("ID_VIEW_HIJUN")));
    m_form->tools().setShown(QStringLiteral("ID_HELP_VERSION"), true);
    app.prompter().answer(vbOK);
    click(QStringLiteral("ID_HELP_VERSION"));
    // The message names the tool id, so a tool without an action is reported instead of being
    // ignored.
    EXPECT_EQ(texts(), QStringList{s("[ ID_HELP_VERSION ] が存在しません！")});

    // The registry decides whether the tools are offered. The area is opened again afterwards
    // because the states are checked on a newly opened sheet.
    unregisterForm(QStringLiteral("FrmHijun"));
    unregisterForm(QStringLiteral("FrmHijunSel"));
    openArea(kase->area);
    EXPECT_FALSE(m_form->tools().isEnabled(QStringLiteral("ID_VIEW_HIJUN")));
    EXPECT_FALSE(m_form->tools().isEnabled(QStringLiteral("ID_VIEW_KIJUN")));
    EXPECT_FALSE(child<QPushButton>("CsCmdHijunSel")->isEnabled());
    // Restores the two forms for whatever runs next in the same process.
    RegisterProgramForms();
}

TEST_F(FrmKakusaTest, ACaseDatabaseOfAnotherProgramClosesTheScreenAtOnce) {
    kase->folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    // Set on purpose, to show that a refused opening resets the flag just as a normal close does.
    AppContext::current().setZanchiMode(true);
    app.prompter().answer(vbOK);
    // The result is not asserted as in the other tests, since a null screen is the expected
    // outcome here.
    open(1);
    EXPECT_TRUE(m_form.isNull());
    EXPECT_TRUE(caller.isVisible());
    EXPECT_FALSE(AppContext::current().zanchiMode());
    EXPECT_EQ(app.prompter().boxes().size(), 1) << "the ownership message only";
}

// ---- The criteria editors ------------------------------------------------------------------------

// Stands for a criteria editor: answers what the test's function answers for the arguments.
class StandInEditor : public QWidget, public NamedForm {
public:
    using Run = std::function<QVariant(const QVariantList&)>;
    explicit StandInEditor(Run run) : m_run(std::move(run)) {}
    // Ignores the parent and the path; the arguments go to the test's function, and its result
    // returns to the sheet as if an editor had been used.
    QVariant Disp(QWidget*, const QString&, const QVariantList& vArgs) override { return m_run(vArgs); }

private:
    Run m_run;
};

class FrmKakusaKijunTest : public FrmKakusaTest {
protected:
    void TearDown() override {
        // The program's own editors, where it has them, come back for the tests after.
        unregisterForm(kChiikiForm);
        unregisterForm(kKakuchiForm);
        RegisterProgramForms();
        FrmKakusaTest::TearDown();
    }
    void standIn(const QString& name, StandInEditor::Run run) {
        // The factory keeps its own copy of the function and makes a new editor for each opening.
        // What the function captures by reference must live as long as the test may open it.
        registerForm(name, [run] { return new StandInEditor(run); });
    }
    // Types into a content cell of the grid as the user does.
    void typeData(qint32 n, const QString& jyoken, const char* komoku, const QString& text) {
        const qint32 r = row(jyoken, komoku);
        grid().setCellText(youin().DataColFromIndex(n), r, text);
        // The change handler is called directly after the text is written, so that the sheet
        // derives the rank from the new content.
        m_form->sheet().Spd_CellChanged(youin().DataColFromIndex(n), r);
    }
    QString rankOf(qint32 n, const QString& jyoken, const char* komoku) {
        return cell(youin().RankColFromIndex(n), row(jyoken, komoku));
    }

    const QString kChiikiForm = QStringLiteral("FrmKijun_Nintei_Chiiki");
    const QString kKakuchiForm = QStringLiteral("FrmKijun_Nintei_Kakuchi");
};

TEST_F(FrmKakusaKijunTest, AfterTheRegionalEditorTheSheetLocksAgainAndDerivesOnlyOnYes) {
    kase->folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    kase->folder.addSimilarArea(kase->area, 1, CaseFolder::kKouji, QStringLiteral("K"), 0, 1,
                                QStringLiteral("20240101"));
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // Removes the criteria entered in the previous pass; otherwise the second one would start
        // with a locked rank cell.
        kase->folder.osmira().execute(QStringLiteral("DELETE FROM T_KIJUN_NINTEI_CHIIKI"));
        QVariantList asked;
        standIn(kChiikiForm, [&](const QVariantList& vArgs) {
            asked = vArgs;
            // The user enters criteria for the width: 優る from 6.
            addKijunChiikiRow(kase->folder.osmira(), 1, kase->area, kGairo, s("幅員"),
                              {"6", "", "", "", "4", "6", "", "", "", "3"});
            return QVariant(1);
        });
        ASSERT_TRUE(open(3));
        openArea(kase->area);
        const qint32 rank = youin().RankColFromIndex(1);
        const qint32 r = row(kGairo, "幅員");
        EXPECT_FALSE(m_form->sheet().spd().CellLock(rank, r)) << "no criteria yet";
        // Without criteria the 7 leads to no rank, so a rank found later must come from the new
        // criteria.
        typeData(1, kGairo, "幅員", QStringLiteral("7"));
        EXPECT_EQ(cell(rank, r), QString());

        app.prompter().answer(yes ? vbYes : vbNo);
        // Yes is followed by a second box that needs OK. Queueing that answer for No as well would
        // leave it unused and fail the teardown.
        if (yes)
            app.prompter().answer(vbOK);
        click(s("ID_認定基準表"));
        EXPECT_EQ(asked, (QVariantList{1, kase->area, KakusaCase::youto()}));
        // The lock depends on whether criteria exist, not on the answer: once they do, the rank is
        // no longer typed by hand.
        EXPECT_TRUE(m_form->sheet().spd().CellLock(rank, r));
        // The typed 7 lies above the limit of 6, so Yes derives 優る; No leaves the cell empty.
        EXPECT_EQ(cell(rank, r), yes ? s("優る") : QString());
        EXPECT_EQ(texts().size(), yes ? 2 : 1);
        app.prompter().clear();
        UnloadFormEx(m_form);
        deleteUnloaded();
    }
}

TEST_F(FrmKakusaKijunTest, TheParcelEditorGetsTheStandardsFrontageAndItsFlagsGoIntoTheRecord) {
    QVariantList asked;
    standIn(kKakuchiForm, [&](const QVariantList& vArgs) {
        asked = vArgs;
        // Four flags come back; the first and the last are set, and the checks below look for them
        // in the frontage field and the 長大 field (F_KIJUN_FLG_CHOUDAI) of the area.
        return QVariant(QVariantList{1, 0, 0, 1});
    });
    ASSERT_TRUE(open(1));
    openArea(kase->area);
    typeData(1, kKakuchi, "間口", QStringLiteral("12"));
    typeData(1, kKakuchi, "奥行", QStringLiteral("18"));
    typeData(2, kKakuchi, "間口", QStringLiteral("5"));
    // Kept for comparison: the rank of a frontage of 5 under the criteria that applied before the
    // change.
    const QString parcelRank = rankOf(2, kKakuchi, "間口狭小");
    EXPECT_FALSE(parcelRank.isEmpty());
    // The editor types the frontage row by hand: 普通 from 4.
    kase->folder.osmira().execute(
        QStringLiteral("UPDATE T_KIJUN_NINTEI_KAKUCHI SET F_DATA1_S = '4' WHERE F_KOMOKU_NAME = ?"), {s("間口狭小")});

    app.prompter().answer(vbNo);
    child<QPushButton>("CmdKijun")->click();
    // The last two arguments are the standard's frontage and depth, 12 and 18, as typed on the
    // sheet and not yet saved.
    EXPECT_EQ(asked, (QVariantList{1, kase->area, KakusaCase::youto(), 12.0, 18.0}));
    // Index 1 is the standard land's record, which here carries the flags of the area.
    const TableRecord* area = youin().DataObj(1);
    EXPECT_EQ(CLng(area->COLDATA(QStringLiteral("F_KIJUN_FLG_MAGUCHI"))), 1);
    EXPECT_EQ(CLng(area->COLDATA(QStringLiteral("F_KIJUN_FLG_CHOUDAI"))), 1);
    EXPECT_EQ(rankOf(2, kKakuchi, "間口狭小"), parcelRank) << "No keeps the ranks";

    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    // Derives all ranks again on request. A frontage of 5 is not below the new limit of 4, so the
    // parcel becomes 普通.
    click(QStringLiteral("ID_RANK_ALL"));
    EXPECT_EQ(rankOf(2, kKakuchi, "間口狭小"), s("普通"));
    // Deriving could write new limits over the criteria; the set frontage flag must keep the 4 in
    // the database.
    EXPECT_EQ(kase->folder.osmira()
                  .scalar(QStringLiteral("SELECT F_DATA1_S FROM T_KIJUN_NINTEI_KAKUCHI WHERE F_KOMOKU_NAME = ?"),
                          {s("間口狭小")})
                  .toString(),
              QStringLiteral("4"))
        << "the flag spares the hand-typed row";
    // The flags were placed in the record in memory; saving takes them to the area's row.
    click(QStringLiteral("ID_FILE_SAVE"));
    EXPECT_EQ(kase->folder.osmira()
                  .scalar(QStringLiteral("SELECT F_KIJUN_FLG_CHOUDAI FROM T_JYOKYO WHERE F_CODE = ?"), {kase->area})
                  .toInt(),
              1);
}

TEST_F(FrmKakusaKijunTest, TheEditorsAreOfferedOnlyWhenTheyArePartOfTheProgram) {
    for (const qint32 mode : {1, 3}) {
        SCOPED_TRACE(mode);
        unregisterForm(kChiikiForm);
        unregisterForm(kKakuchiForm);
        ASSERT_TRUE(open(mode));
        openArea(kase->area);
        EXPECT_FALSE(child<QPushButton>("CmdKijun")->isEnabled());
        EXPECT_FALSE(m_form->tools().isEnabled(s("ID_認定基準表")));
        standIn(mode == 1 ? kKakuchiForm : kChiikiForm, [](const QVariantList&) { return QVariant(); });
        // Opening the area again makes the screen look up the editors anew, as the first opening
        // found none.
        openArea(kase->area);
        EXPECT_TRUE(child<QPushButton>("CmdKijun")->isEnabled());
        // The button serves both modes with the editor that fits, while the tool belongs to the
        // regional editor and stays off in mode 1.
        EXPECT_EQ(m_form->tools().isEnabled(s("ID_認定基準表")), mode == 3);
        UnloadFormEx(m_form);
        deleteUnloaded();
    }
}

TEST_F(FrmKakusaKijunTest, TheProgramsEditorsOpenForTheAreaOnShow) {
    struct Case {
        qint32 mode;
        const char* name;
    };
    for (const Case& c : {Case{3, "FrmKijun_Nintei_Chiiki"}, Case{1, "FrmKijun_Nintei_Kakuchi"}}) {
        SCOPED_TRACE(c.mode);
        ASSERT_TRUE(open(c.mode));
        openArea(kase->area);
        QString shown;
        // Lets the real editor appear, notes its name and dismisses it, so that nothing is
        // entered.
        ModalRunnerScope runner([&](QDialog& dlg) {
            shown = dlg.objectName();
            return int(QDialog::Rejected);
        });
        // Queued before the click because the question about the ranks follows the editor within
        // the same call, even when it was dismissed.
        app.prompter().answer(vbNo);
        child<QPushButton>("CmdKijun")->click();
        EXPECT_EQ(shown, s(c.name));
        // Looks at the last box only; with no box at all, value() gives an empty text and the
        // comparison fails.
        EXPECT_EQ(texts().value(texts().size() - 1),
                  crlf({s("全ての要因項目のﾗﾝｸを"), s("ﾃﾞｰﾀと基準表を元に取得いたします。"), s("よろしいですか？")}));
        app.prompter().clear();
        UnloadFormEx(m_form);
        deleteUnloaded();
    }
}

}  // namespace
