/*
 * Opens the valuation sheet over a fresh case of two areas, edits its grid or its remarks as a
 * user would, and reads the case database back with SQL. The grid has a column for each area and a
 * row for each figure, and the remarks belong to the title row of the case. Saving happens on the
 * save action, on closing, before form two is written and, for the valuation, on the edit itself.
 * The report is replaced by one that notes its calls, and it has to be set before the sheet opens
 * for the form's button to be enabled.
 */
#include "gui/screens/areas/FrmHyojunKakaku.h"

#include "core/areas/HyojunKakakuSheet.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/KindPicker.h"
#include "support/MstFixtures.h"
#include "support/ReadOnlyPlace.h"
#include "support/RecordedWorkbookJob.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/TestApp.h"
#include "support/TrashInTestFolder.h"
#include "support/UserClose.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QToolBar>
#include <QUrl>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;
namespace row = pel::hyojunrow;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Two areas and the title row with remarks.
class FrmHyojunKakakuTest : public ScreenByNameTest<FrmHyojunKakaku> {
protected:
    // The first area has an appraiser in F_KANTEI_A and the second has none, so a name that
    // spreads along the row can be seen in column 2. The remarks are stored with CRLF, which the
    // box is expected to show as a plain line feed.
    FrmHyojunKakakuTest() {
        RegisterProgramForms();
        folder.addTitle(u("令和"), 6, 4, 1);
        folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_CHOSHO_SONOTA = ?"), {u("前回の特記\r\n二行目")});
        area1 = folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", 1}, {"F_KANTEI_A", u("第一鑑定")}, {"F_HYOKA_KAKAKU", 50000}});
        area2 = folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", 2}, {"F_HYOKA_KAKAKU", 40000}});
    }
    FrmHyojunKakaku* open() {
        return openByName(QStringLiteral("FrmHyojunKakaku"), folder.path());
    }
    GridModel& grid() { return screen->sheet().grid(); }
    QVariant stored(qint32 code, const char* column) {
        // A column name cannot be bound as a parameter, so it goes into the text and must be a
        // literal of the test; the code is bound.
        return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(column)),
                                      {code});
    }
    QString remarksStored() {
        return folder.osmira().scalar(QStringLiteral("SELECT F_CHOSHO_SONOTA FROM T_TITLE WHERE F_CODE = 1")).toString();
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    // The F_CODE values of the two rows, needed to read them back with stored(). Column 1 of the
    // grid is area1 and column 2 area2.
    qint32 area1 = 0, area2 = 0;
};

TEST_F(FrmHyojunKakakuTest, TheSheetShowsTheAreasAndRemarksAndSavesWhatIsTypedOnSaveAndClose) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), u("標準地評価調書作成:【") + folder.path() + u("】"));
    ASSERT_EQ(grid().MaxCols(), 2);
    EXPECT_EQ(screen->remarksBox()->toPlainText(), u("前回の特記\n二行目"));

    // Typed into column 1, the institution fills the row at once.
    ASSERT_TRUE(grid().userSetCellText(1, row::KanteiA, u("新鑑定")));
    EXPECT_EQ(grid().cellText(2, row::KanteiA), u("新鑑定"));
    // Row 8 is read back below as F_SEKISAN_KAKAKU; row 7, used in the form two test, is
    // F_SHUEKI_KAKAKU.
    ASSERT_TRUE(grid().userSetCellText(2, 8, u("33000")));
    screen->remarksBox()->setPlainText(u("今回の特記"));
    click("ID_FILE_SAVE");
    // Nothing was typed in this cell: the name came from column 1, so this shows that a filled-in
    // value is stored like a typed one.
    EXPECT_EQ(stored(area2, "F_KANTEI_A").toString(), u("新鑑定"));
    EXPECT_EQ(stored(area2, "F_SEKISAN_KAKAKU").toInt(), 33000);
    EXPECT_EQ(remarksStored(), u("今回の特記"));

    // A second change after the save, so that the closing has something of its own to write. It
    // must do so without asking, as the empty list of boxes confirms.
    screen->remarksBox()->setPlainText(u("閉じる前に"));
    click("ID_FILE_HOME");
    deleteUnloaded();
    EXPECT_FALSE(screen);
    EXPECT_EQ(remarksStored(), u("閉じる前に"));
    EXPECT_TRUE(caller.isVisible());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmHyojunKakakuTest, AChangedValuationIsSavedAtOnce) {
    ASSERT_TRUE(open());
    // No save is clicked before the database is read, so the edit of the valuation row has to
    // write by itself. userSetCellText() is used because it acts as the user's edit.
    ASSERT_TRUE(grid().userSetCellText(2, row::Hyoka, u("45000")));
    EXPECT_EQ(stored(area2, "F_HYOKA_KAKAKU").toInt(), 45000);
    EXPECT_EQ(grid().cellText(2, row::Saikou), u("0")) << "no acquired parcel";
}

TEST_F(FrmHyojunKakakuTest, AFailedSaveKeepsTheSheetOpen) {
    ASSERT_TRUE(open());
    // setCellText() puts the 256 characters in without the checks of a user's edit, so the fault
    // is met by the save and not by the cell.
    grid().setCellText(1, row::KanteiB, QString(256, QLatin1Char('x')));
    // The failed save asks whether to close without saving; No keeps the sheet, and the caller
    // must therefore stay hidden.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("原因不明のｴﾗｰが発生しました。")));
    EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("変更を保存せずに閉じますか？")));
    EXPECT_FALSE(caller.isVisible());
    // With the cell emptied the save works again, so the same close now succeeds and needs no
    // answer.
    grid().setCellText(1, row::KanteiB, QString());
    EXPECT_TRUE(closeAsTheUser(*screen));
}

TEST_F(FrmHyojunKakakuTest, ACaseOfAnotherProgramClosesTheSheetAtOnceWritingNothing) {
    folder.hikaku().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    // The version row was changed before this, so the sheet closes while loading and no screen is
    // asserted. The remarks checked at the end still have their CRLF, which shows that they were
    // not even written back unchanged.
    open();
    EXPECT_FALSE(screen);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("Hikaku.MDB")));
    EXPECT_TRUE(caller.isVisible());
    EXPECT_EQ(remarksStored(), u("前回の特記\r\n二行目"));
}

TEST_F(FrmHyojunKakakuTest, OnlyTheFileMenuShowsAndFormTwoHasItsOwnBand) {
    ASSERT_TRUE(open());
    ToolBarSet& tools = screen->tools();
    QStringList menus;
    // Collects the visible menus alone, since the others are hidden and not removed from the bar.
    for (QAction* a : tools.menuBar()->actions())
        if (a->isVisible())
            menus << a->text();
    EXPECT_EQ(menus, QStringList{u("ﾌｧｲﾙ(&F)")});
    // Shown and enabled are separate states: the compact entry stays in sight but cannot be used,
    // while the exit entry is not shown at all.
    EXPECT_TRUE(tools.isShown(QStringLiteral("ID_FILE_COMPACT")));
    EXPECT_FALSE(tools.isEnabled(QStringLiteral("ID_FILE_COMPACT")));
    EXPECT_FALSE(tools.isShown(QStringLiteral("ID_FILE_EXIT")));
    for (const char* id : {"ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT"})
        EXPECT_FALSE(tools.isEnabled(QLatin1String(id))) << id;
    EXPECT_EQ(tools.caption(QStringLiteral("ID_FILE_EXCEL")), u("[第２号] 標準地評価調書"));
    EXPECT_FALSE(tools.isEnabled(QStringLiteral("ID_FILE_EXCEL"))) << "no report layer";
    ASSERT_NE(tools.band(u("様式")), nullptr);
    EXPECT_TRUE(tools.band(u("様式"))->actions().contains(tools.action(QStringLiteral("ID_FILE_EXCEL"))));
    EXPECT_FALSE(tools.band(u("編集"))->actions().contains(tools.action(QStringLiteral("ID_FILE_EXCEL"))));
}

TEST_F(FrmHyojunKakakuTest, FormTwoIsWrittenThroughTheReportAfterTheSaveAndOpened) {
    // Must be made before the sheet opens; without a report the entry stays disabled, as the test
    // before this one checks.
    RecordedWorkbookJob workbook(app);
    QStringList& calls = workbook.calls;
    QList<QUrl>& opened = workbook.opened;
    ASSERT_TRUE(open());
    ASSERT_TRUE(screen->tools().isEnabled(QStringLiteral("ID_FILE_EXCEL")));
    ASSERT_TRUE(grid().userSetCellText(1, 7, u("12000")));
    click("ID_FILE_EXCEL");
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls.mid(0, 3), (QStringList{u("DBOsmira open"), u("DBPath ") + folder.path(), u("Print02 3")}));
    // The file name carries eight and six digits that change from run to run, so a pattern is
    // matched and the captured name is used to check that this very file, in the case folder, was
    // opened.
    const QRegularExpression exec(u("^Print_exec 3 .*/(様式第２号_\\d{8}_\\d{6}\\.xlsx)$"));
    const QRegularExpressionMatch m = exec.match(calls[3]);
    ASSERT_TRUE(m.hasMatch()) << calls[3].toStdString();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(folder.file(m.captured(1)))});
    EXPECT_EQ(stored(area1, "F_SHUEKI_KAKAKU").toInt(), 12000) << "saved first";
    EXPECT_TRUE(screen->isEnabled());
}

// On a case that cannot be written (a CD, a write-protected stick), [第２号] on the sheet as it was
// opened stores nothing new, so it reaches the workbook, which it asks to save where it can be
// written.
TEST_F(FrmHyojunKakakuTest, FormTwoOfAReadOnlyCaseIsSavedWhereItCanBeWritten) {
    RecordedWorkbookJob workbook(app);
    const QString home = app.path(QStringLiteral("home"));
    const TrashInTestFolder homeScope(home);
    const QString documents = home + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    // The case as the program leaves it: the sheet saved once, as a CD would have been burnt.
    folder.close();
    // Opening and unloading once stores whatever the sheet fills in by itself. Without this round
    // the read-only opening could have something new to write, and the test would no longer be
    // about an unchanged sheet.
    ASSERT_TRUE(open());
    UnloadFormEx(screen);
    deleteUnloaded();
    ReadOnlyPlace place(folder.path());
    // If the write protection does not take hold on this machine, the test could prove nothing, so
    // it is skipped with the reason.
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    ASSERT_TRUE(open());
    const QString chosen = QDir(documents).filePath(u("様式第２号.xlsx"));
    // The path is queued as the answer to the save dialog, which must come up once and start in
    // the Documents folder made above.
    app.prompter().answerSave(chosen);
    click("ID_FILE_EXCEL");
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
    EXPECT_EQ(QDir(app.prompter().fileDialogs().first().initialFolder).absolutePath(), QDir(documents).absolutePath());
    EXPECT_TRUE(QFileInfo::exists(chosen));
    EXPECT_EQ(workbook.opened, QList<QUrl>{QUrl::fromLocalFile(chosen)});
    // Gives write access back before the fixture is torn down, since the sheet is still open on
    // this folder.
    place.release();
}

TEST_F(FrmHyojunKakakuTest, TheRemarksTakeAndGiveStockSentencesOfKindEleven) {
    // The picker put under this name answers with the kind it was asked for, so the text "sentence
    // 11" proves that the remarks ask for kind 11.
    registerForm(QStringLiteral("FrmBunsho"), [] { return static_cast<QWidget*>(new KindPicker); });
    // A guard and not a last line, because a failed ASSERT returns from the test early and the
    // registration would stay behind.
    const auto unregister = qScopeGuard([] { unregisterForm(QStringLiteral("FrmBunsho")); });
    const QString card = app.path(QStringLiteral("Card"));
    SetCardMDBPath(card);
    // Creates the master database and closes it at once, so that the sheet can open it by the path
    // set just before.
    makeMstDatabase(card)->close();
    ASSERT_TRUE(open());
    screen->findChild<QPushButton*>(QStringLiteral("CsCmdBunshoYobidashi"))->click();
    deleteUnloaded();
    EXPECT_EQ(screen->remarksBox()->toPlainText(), u("sentence 11"));

    app.prompter().answer(vbYes);
    screen->findChild<QPushButton*>(QStringLiteral("CsCmdBunshoToroku"))->click();
    // Opened afresh, so the count comes from what was stored in the file and not from something
    // the sheet holds.
    DatabasePtr master = Database::open(card + QStringLiteral("/Mst.MDB"));
    EXPECT_EQ(master->scalar(QStringLiteral("SELECT COUNT(*) FROM T_BUNSHO WHERE F_DATA_KBN = 11 AND F_BUNSHO = ?"),
                             {u("sentence 11")})
                  .toInt(),
              1);
}

}  // namespace
