/*
 * Tests the common behaviour of the standards-table editors through a small editor derived from
 * the real base class. The derived class counts loads, saves and its own tool, and its flags make
 * a load or save fail on demand, so each test sets the flags, opens the editor on a case folder
 * and lets a lambda act as the user in the modal run. The base is expected to open the database,
 * load, show the window, save on leaving and close the database. The cursor tests need no modal
 * run: they move the grid's active cell directly and check where the skipping of locked cells puts
 * it.
 */
#include "gui/screens/differential/KijunEditorForm.h"

#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/VbError.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "support/CaseFolder.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include <QAction>
#include <QLabel>
#include <QToolBar>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace pel;
using namespace pel::test;

namespace {

// An editor of one small grid: entries at (2,1), (6,1) and (4,2); row 3 has none and is the wrap
// row; columns 2 to 6 take values, column 7 ends a row.
class TestEditor : public KijunEditorForm {
public:
    TestEditor() : KijunEditorForm(QStringLiteral("TestKijunEditor")) {
        KijunGridLayout l;
        l.name = QStringLiteral("Spd_Test");
        l.cols = 7;
        l.rows = 3;
        // Each entry is column, row and kind. Cells not named here stay locked, which gives the
        // keyboard something to skip: columns 3 to 5 of row 1, and columns 2, 3, 5 and 6 of row 2.
        l.cells = {{2, 1, KijunCell::Num}, {6, 1, KijunCell::Text}, {4, 2, KijunCell::Num}};
        BuildKijunGrid(grid, l);
        addPanel(new GridView(grid));
        watchGrid(grid);
        // Adds a tool that the base class does not know, so that a click on it has to reach
        // dispatchTool.
        addBandTool(QStringLiteral("ID_OWN"), QStringLiteral("自前"));
    }

    int Run(const QString& szPath) {
        showPanel(1);
        // Answers 1 when the editor was shown and left, and 0 when it could not open. A failed
        // save on closing still gives 1.
        return runEditor(szPath, QStringLiteral("試験:【") + szPath + QStringLiteral("】")) ? 1 : 0;
    }
    QVariant Disp(QWidget*, const QString& szPath, const QVariantList&) override { return Run(szPath); }

    GridModel grid;
    int loads = 0;
    int saves = 0;
    int ownTools = 0;
    bool loadRaises = false;
    bool saveAnswer = true;
    bool saveRaises = false;
    bool mouseFlag = true;
    bool databaseOpenAtSave = false;

protected:
    void loadKijun() override {
        ++loads;
        // A plain standard exception stands for an unexpected failure, while saveKijun raises a
        // VbError, so both kinds are seen to end in the same error box.
        if (loadRaises)
            throw std::runtime_error("load failed");
    }
    bool saveKijun() override {
        ++saves;
        // Records the state of the database at the moment of saving, because after the run it is
        // closed and the order could no longer be told.
        databaseOpenAtSave = database() && database()->isOpen();
        if (saveRaises)
            throw VbError(3021, QStringLiteral("write failed"));
        return saveAnswer;
    }
    std::optional<QString> mainTitleText() const override { return QStringLiteral("試験基準表"); }
    // First value column 2, end column 7 and wrap row 3, matching the grid built in the
    // constructor.
    std::optional<KijunWrap> kijunWrap(const GridModel&) const override { return KijunWrap{2, 7, 3}; }
    bool mousePressSetsFlag(const GridModel&) const override { return mouseFlag; }
    bool dispatchTool(const QString& id) override {
        // Answering false for other ids leaves them to the base class, which reports those it does
        // not know either.
        if (id != QStringLiteral("ID_OWN"))
            return false;
        ++ownTools;
        return true;
    }
};

class KijunEditorFormTest : public AppTest {
protected:
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    TestEditor editor;
    // Counts the modal runs, so a test can tell an editor that was refused from one that opened
    // and was left at once.
    int shown = 0;

    // Runs the editor; the runner acts as the user inside the modal run.
    int run(const std::function<void(TestEditor&)>& user) {
        // The runner returns without closing the window, so a test whose lambda does nothing to
        // leave still ends, and the editor saves on the way out.
        ModalRunnerScope runner([&](QDialog&) {
            ++shown;
            user(editor);
            return 0;
        });
        return editor.Run(folder.path());
    }
    void click(const char* id) { editor.tools().action(QString::fromUtf8(id))->trigger(); }
    // Just the opening of the error box is compared; the text after it is left unchecked.
    QString errorBoxHead() const { return QStringLiteral("原因不明のｴﾗｰが発生しました。"); }
};

TEST_F(KijunEditorFormTest, OpensModallyWithCaptionTitleAndTheStandardBand) {
    const int shownResult = run([&](TestEditor& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("試験:【") + folder.path() + QStringLiteral("】"));
        EXPECT_EQ(e.mainTitle()->text(), QStringLiteral("試験基準表"));
        EXPECT_TRUE(e.database() && e.database()->isOpen());
        EXPECT_EQ(e.shownPanel(), 1);
        // Separators are actions too and are left out, so the list holds the four standard tools
        // followed by the editor's own.
        QStringList band;
        for (QAction* a : e.tools().band(QStringLiteral("標準"))->actions())
            if (!a->isSeparator())
                band << a->text();
        EXPECT_EQ(band, (QStringList{"戻る(&H)...", "保存(&S)", "印刷ﾌﾟﾚﾋﾞｭｰ(&R)...", "印刷(&P)...", "自前"}));
        // No report factory is set in this test, so preview and print must be disabled while
        // saving stays possible.
        EXPECT_FALSE(e.tools().isEnabled(QStringLiteral("ID_FILE_PREVIEW"))) << "no report layer";
        EXPECT_FALSE(e.tools().isEnabled(QStringLiteral("ID_FILE_PRINT")));
        EXPECT_TRUE(e.tools().isEnabled(QStringLiteral("ID_FILE_SAVE")));
        EXPECT_EQ(e.loads, 1);
        EXPECT_EQ(e.saves, 0);
    });
    EXPECT_EQ(shownResult, 1);
    EXPECT_EQ(shown, 1);
}

TEST_F(KijunEditorFormTest, EveryWayOutSavesOnceWithoutAQuestionAndClosesTheDatabase) {
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"戻る", [this] { click("ID_FILE_HOME"); }},
        {"終了", [this] { click("ID_FILE_EXIT"); }},
        {"close box", [this] { editor.close(); }},
        {"Escape", [this] { editor.reject(); }},
    };
    for (const auto& [way, act] : ways) {
        SCOPED_TRACE(way);
        // The same editor is opened again for each way out, so the counter starts from zero to
        // show exactly one save per run.
        editor.saves = 0;
        // The lambda below cannot portably capture a structured binding before C++20, so act gets
        // an ordinary reference first.
        const std::function<void()>& leave = act;
        run([&](TestEditor&) { leave(); });
        EXPECT_EQ(editor.saves, 1);
        EXPECT_TRUE(editor.databaseOpenAtSave);
        // The database may be gone or merely closed; either state passes.
        EXPECT_FALSE(editor.database() && editor.database()->isOpen());
        EXPECT_TRUE(app.prompter().boxes().isEmpty());
    }
}

TEST_F(KijunEditorFormTest, AFailedSaveOnCloseIsReportedAndTheWindowClosesAllTheSame) {
    // A save that answers false is reported with the write failure message, while one that raises
    // brings the general error box. In both cases Run still answers 1, so a failing save cannot
    // keep the user in the window.
    editor.saveAnswer = false;
    app.prompter().answer(vbOK);
    EXPECT_EQ(run([&](TestEditor&) { click("ID_FILE_HOME"); }), 1);
    ASSERT_EQ(app.prompter().boxTexts(), QStringList{"ﾃﾞｰﾀの書き込みに失敗しました。"});
    EXPECT_FALSE(editor.database() && editor.database()->isOpen());

    app.prompter().clear();
    editor.saveAnswer = true;
    editor.saveRaises = true;
    app.prompter().answer(vbOK);
    EXPECT_EQ(run([&](TestEditor&) { editor.close(); }), 1);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.startsWith(errorBoxHead()));
}

TEST_F(KijunEditorFormTest, ADatabaseThatIsNotTheProgramsOrALoadThatFailsShowsNothingAndWritesNothing) {
    // The program recognises its own database by F_APPNAME in T_VER. With another name the opening
    // stops before loadKijun, hence no load, no window and no save.
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    EXPECT_EQ(run([](TestEditor&) {}), 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(editor.loads, 0);
    EXPECT_EQ(editor.saves, 0);
    EXPECT_EQ(app.prompter().boxes().size(), 1);

    // With the name put back the check passes and the load itself fails. Nothing must be saved
    // then, since the grid does not hold the stored values and would overwrite them.
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Pelvaro_09'"));
    app.prompter().clear();
    editor.loadRaises = true;
    app.prompter().answer(vbOK);
    EXPECT_EQ(run([](TestEditor&) {}), 0);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(editor.saves, 0);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.startsWith(errorBoxHead()));
    EXPECT_FALSE(editor.database() && editor.database()->isOpen());
}

TEST_F(KijunEditorFormTest, ToolsAreDispatchedOnTheirIdAndAnUnknownIdIsReported) {
    // Answers the box for the unknown id. It is queued before the run because the box appears
    // inside it.
    app.prompter().answer(vbOK);
    run([&](TestEditor& e) {
        click("ID_FILE_SAVE");
        EXPECT_EQ(e.saves, 1);
        click("ID_OWN");
        EXPECT_EQ(e.ownTools, 1);
        e.onToolClick(QStringLiteral("ID_FILE"));  // a menu heading: nothing
        e.onToolClick(QStringLiteral("ID_WINDOW"));
        EXPECT_TRUE(app.prompter().boxes().isEmpty());
        e.onToolClick(QStringLiteral("ID_NOTHING"));
    });
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("[ ID_NOTHING ] が存在しません！"));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Critical);
    EXPECT_EQ(editor.saves, 2) << "the tool's save and the one on closing";
}

TEST_F(KijunEditorFormTest, PrintingSavesThenAddsForm6_1AndEndsTheJobWithPrintExec) {
    QStringList calls;
    // The factory is set before the editor opens, and the two report tools are then enabled in the
    // run. The reports it makes write to the one calls list, which is cleared before each job.
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    run([&](TestEditor& e) {
        EXPECT_TRUE(e.tools().isEnabled(QStringLiteral("ID_FILE_PREVIEW")));
        EXPECT_TRUE(e.tools().isEnabled(QStringLiteral("ID_FILE_PRINT")));
        // The number is the mode handed on to the report: 1 for the preview and 0 for the printer.
        // It turns up in both the page call and the closing Print_exec.
        const std::pair<const char*, int> modes[] = {{"ID_FILE_PREVIEW", 1}, {"ID_FILE_PRINT", 0}};
        for (const auto& [id, mode] : modes) {
            SCOPED_TRACE(id);
            calls.clear();
            // The counter keeps running through the loop, so each job is measured against its
            // value just before the click.
            const int before = e.saves;
            click(id);
            EXPECT_EQ(e.saves, before + 1);
            // Stops here if the list has another length, since the checks below index into it.
            ASSERT_EQ(calls.size(), 3) << calls.join('\n').toStdString();
            EXPECT_EQ(calls[0], QStringLiteral("DBOsmira open"));
            EXPECT_EQ(calls[1], QStringLiteral("Print08 %1 %2").arg(folder.path()).arg(mode));
            EXPECT_TRUE(calls[2].startsWith(QStringLiteral("Print_exec %1 ").arg(mode))) << calls[2].toStdString();
            // The window has to accept input again once the job is over.
            EXPECT_TRUE(e.isEnabled());
        }
        // A save that fails ends the job before any page.
        calls.clear();
        e.saveAnswer = false;
        app.prompter().answer(vbOK);
        click("ID_FILE_PRINT");
        EXPECT_TRUE(calls.isEmpty());
        // Put back so that the save on closing succeeds; otherwise a second failure box would
        // appear and break the check on the box texts.
        e.saveAnswer = true;
    });
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{"ﾃﾞｰﾀの書き込みに失敗しました。"});
}

TEST_F(KijunEditorFormTest, TheKeyboardSkipsLockedCellsAndWrapsFromTheWrapRowToRowOne) {
    GridModel& g = editor.grid;
    struct Move {
        int fromCol, fromRow, toCol, toRow;  // the move asked for
        int col, row;                        // where the cursor lands
    };
    // The second move, traced: column 7 ends row 1, so the search goes on at column 2 of row 2,
    // finds columns 2 and 3 locked and stops at column 4. The third passes columns 5 and 6,
    // reaches the end column, arrives at row 3 and starts over at column 2 of row 1, which is an
    // entry.
    const Move moves[] = {
        {2, 1, 3, 1, 6, 1},  // past the locked cells of row 1
        {6, 1, 7, 1, 4, 2},  // the end column: on to the next row's first entry
        {4, 2, 5, 2, 2, 1},  // the last entry of the last entry row: back to row 1
        {4, 2, 4, 3, 2, 1},  // down into the wrap row
        {2, 1, 2, 2, 4, 2},  // down onto a locked cell: to the right
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(QStringLiteral("(%1,%2)->(%3,%4)").arg(m.fromCol).arg(m.fromRow).arg(m.toCol).arg(m.toRow).toStdString());
        // Places the cursor without the skipping; the next line is the user's move, which the
        // editor may redirect.
        g.setActiveCell(m.fromCol, m.fromRow);
        g.userMoveActiveCell(m.toCol, m.toRow);
        EXPECT_EQ(g.activeCol(), m.col);
        EXPECT_EQ(g.activeRow(), m.row);
    }
}

TEST_F(KijunEditorFormTest, AMousePressLetsTheNextMoveGoWhereItWasAskedOnce) {
    GridModel& g = editor.grid;
    g.setActiveCell(2, 1);
    // The press sets the flag that lets one move pass unchanged, so that a click can select a
    // locked cell. The move uses it up.
    g.notifyMouseDown(1, 0, 10, 10);
    EXPECT_TRUE(editor.skipSuppressed());
    g.userMoveActiveCell(3, 2);
    EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(3, 2)) << "the clicked locked cell";
    EXPECT_FALSE(editor.skipSuppressed());
    // Columns 4 and 5 of row 1 are locked, so the cursor goes on to column 6.
    g.userMoveActiveCell(4, 1);
    EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(6, 1)) << "the keyboard skips again";

    // A grid whose presses do not set the flag skips even after a click.
    editor.mouseFlag = false;
    g.notifyMouseDown(1, 0, 10, 10);
    EXPECT_FALSE(editor.skipSuppressed());
    // The cursor already stands at (6,1). A press that wrongly counted would leave it at (3,1),
    // while the skipping carries it from column 3 back to column 6.
    g.userMoveActiveCell(3, 1);
    EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(6, 1));
}

TEST_F(KijunEditorFormTest, TheShownPanelAndItsGridFillTheWindowBelowTheTitle) {
    run([&](TestEditor& e) {
        // The window is given a size and shown so that the layout is really applied before widths
        // are read.
        e.resize(900, 500);
        e.show();
        QWidget* p = e.panel(1);
        ASSERT_TRUE(p);
        EXPECT_TRUE(p->isVisible());
        auto* view = p->findChild<GridView*>();
        ASSERT_TRUE(view);
        EXPECT_GT(p->width(), 800);
        EXPECT_GT(view->height(), 200);
        // Shrinking to 700 shows that the panel follows the window in both directions and that the
        // grid does not reach past its right edge.
        e.resize(700, 400);
        EXPECT_LT(p->width(), 700);
        EXPECT_LE(view->geometry().right(), p->width());
        e.hide();
    });
}

}  // namespace
