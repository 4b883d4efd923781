#include "gui/screens/areas/AreaListScreen.h"

#include "core/platform/profile/PrivateProfile.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/MduMainGui.h"
#include "gui/screens/areas/AreaListPane.h"
#include "support/CaseFolder.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// A hub that counts its reloads.
class NotedCaller : public QWidget {
    Q_OBJECT
public:
    // Expected to stay 0: a screen that closes, or fails to open, shows its caller again without
    // having it reload.
    int loads = 0;
public slots:
    void LoadData() { ++loads; }
};

// A screen on the shell that notes what the shell asks of it and answers as the test says.
class NotedScreen : public AreaListScreen {
public:
    // The one tool handed in, ID_FILE_EXCEL, is given no action here, which is what lets the
    // toolbar test see it reported as missing.
    NotedScreen()
        : AreaListScreen(QStringLiteral("FrmNoted"), QStringLiteral("近隣地域テスト"), QStringLiteral("選んでください。"),
                         {{QStringLiteral("ID_FILE_EXCEL"), QStringLiteral("[１号] 土地評価調書")}}, nullptr) {
        setRightBody(new QLabel(QStringLiteral("body")));
    }
    // Filled in calling order, so one comparison proves both the order and what was left out: a
    // lone "save" entry means the shell stopped before loading.
    QStringList calls;
    bool saveAnswer = true;
    bool raiseOnSave = false;
    bool loadAnswer = true;

    // The pages are added only once the open area is saved; a refused save makes this answer false
    // with nothing recorded by the report.
    bool print() {
        PrintJob job;
        job.szStem = QStringLiteral("様式第１号");
        job.ePrintMode = 3;
        job.addPages = [](CoRpt& obRpt) { obRpt.Print01(3); };
        return runPrint(job);
    }

protected:
    bool saveArea() override {
        // Names the area being left, not the one selected: going from area 3 to area 1 notes the
        // save of 3 and then the load of 1.
        calls << QStringLiteral("save %1").arg(openCode());
        // Raised after the call is noted, so a failing save still leaves its entry; saveAnswer is
        // not reached then.
        if (raiseOnSave)
            throw std::runtime_error("disk full");
        return saveAnswer;
    }
    bool loadArea(qint32 code) override {
        calls << QStringLiteral("load %1").arg(code);
        return loadAnswer;
    }
    // A refused close must leave no such entry: the screen that stays still needs its databases.
    void closeDatabases() override { calls << QStringLiteral("closeDatabases"); }
};

class AreaListScreenTest : public AppTest {
protected:
    AreaListScreenTest() {
        // Stored out of number order: the list orders by F_FUGOU.
        third = folder.addArea(3);
        first = folder.addArea(1);
        second = folder.addArea(2);
        // Each row's texts come from its own number, so area 2 reads 2 and A-2, and a row filled
        // from another area's record would show at once.
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = F_FUGOU, F_JYOKYO_KBN = 'A-' || "
                                               "F_FUGOU, F_CHIIKI_KBN = 8, F_YOUTO_NAME = '畑地地域'"));
    }
    // A test may end with the screen open and saves refused. Saving is allowed again first, so
    // that the unload is not held up by a question nobody answers.
    ~AreaListScreenTest() override {
        if (screen) {
            screen->saveAnswer = true;
            UnloadFormEx(screen);
        }
        // Done while the members still exist, so the screen is deleted before the caller and the
        // case folder it was opened with.
        deleteUnloaded();
    }

    // Answers null when the screen closed itself while opening. The caller is hidden before the
    // call, as a hub is behind its screen, so finding it visible later proves that it was given
    // back.
    NotedScreen* open() {
        caller.show();
        screen = new NotedScreen;
        // The factory hands out the screen already built, so the test keeps a typed pointer to the
        // very object the shell opens. The name is needed for this one creation only and is
        // dropped right after it.
        registerForm(QStringLiteral("FrmNoted"), [this] { return static_cast<QWidget*>(screen.data()); });
        QWidget* form = CreateFormByName(QStringLiteral("FrmNoted"));
        unregisterForm(QStringLiteral("FrmNoted"));
        caller.hide();
        callDisp(form, &caller, folder.path());
        // A screen that gave up is only scheduled for deletion; flushing now turns the guarded
        // pointer null before it is returned.
        deleteUnloaded();
        return screen;
    }
    // deleteLater() only posts an event, and these tests run no event loop that would deliver it.
    // The null receiver means the pending deletions of all objects are carried out.
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // For tools that have an action only; a tool without one is tried by emitting ToolClick
    // instead.
    void click(const char* id) { screen->tools().action(QLatin1String(id))->trigger(); }
    QTreeWidget* list() { return screen->pane().list(); }
    QTreeWidgetItem* row(int i) { return list()->topLevelItem(i); }
    // Selects in the order given, after dropping the old selection, so {2, 0} makes row 0 the one
    // selected last.
    void selectRows(std::initializer_list<int> rows) {
        list()->clearSelection();
        for (int i : rows)
            row(i)->setSelected(true);
    }
    QStringList texts() {
        QStringList t;
        for (const auto& box : app.prompter().boxes())
            t << box.text;
        return t;
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    NotedCaller caller;
    // Turns null by itself when the screen is deleted, which is how the tests see that it closed.
    QPointer<NotedScreen> screen;
    // Record codes, not area numbers: the area numbered 3 was stored first, so the two need not
    // agree.
    qint32 first = 0, second = 0, third = 0;
};

TEST_F(AreaListScreenTest, ListsTheAreasInNumberOrderAndOpensTheLastSelected) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("近隣地域テスト:【") + folder.path() + QStringLiteral("】"));
    ASSERT_EQ(list()->topLevelItemCount(), 3);
    EXPECT_EQ(screen->pane().selectedCodes(), QList<qint32>{});
    // Row i must carry number i + 1 although area 3 was stored first; kind 8 and the stored use
    // both read 畑地地域, hence the same text twice.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        EXPECT_EQ(row(i)->text(0), n);
        EXPECT_EQ((QStringList{row(i)->text(1), row(i)->text(2), row(i)->text(3), row(i)->text(4)}),
                  (QStringList{n, QStringLiteral("A-") + n, QStringLiteral("畑地地域"), QStringLiteral("畑地地域")}));
    }
    EXPECT_TRUE(list()->isColumnHidden(0));
    EXPECT_FALSE(screen->pane().openButton()->isEnabled());
    EXPECT_TRUE(screen->openKey().isEmpty());
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("LblNoArea"))->isVisible());

    // Two selected: the lower one in list order opens, whichever was selected last.
    selectRows({2, 0});
    // Enabled by hand, since click() does nothing on a disabled button and the rows were selected
    // from code.
    screen->pane().openButton()->setEnabled(true);
    screen->pane().openButton()->click();
    EXPECT_EQ(screen->calls, QStringList{QStringLiteral("load %1").arg(third)}) << "nothing open: nothing saved";
    EXPECT_EQ(screen->openKey(), QString::number(third));
    EXPECT_EQ(screen->rightPane()->property("Tag").toString(), QString::number(third));
    EXPECT_FALSE(screen->findChild<QLabel*>(QStringLiteral("LblNoArea"))->isVisible());

    // The list sorted by 番号 descending: the last selected in list order is now the first area.
    list()->header()->sectionClicked(1);
    list()->header()->sectionClicked(1);
    EXPECT_EQ(row(0)->text(1), QStringLiteral("3"));
    // Rows 0 and 2 are now areas 3 and 1. The lower row wins again, so area 1 opens after area 3
    // is saved.
    selectRows({0, 2});
    screen->calls.clear();
    screen->openSelected();
    EXPECT_EQ(screen->calls, (QStringList{QStringLiteral("save %1").arg(third), QStringLiteral("load %1").arg(first)}));
    EXPECT_EQ(screen->openCode(), first);
}

TEST_F(AreaListScreenTest, AFailedSaveOrReadKeepsTheOpenArea) {
    ASSERT_TRUE(open());
    selectRows({0});
    screen->openSelected();
    ASSERT_EQ(screen->openCode(), first);

    struct Case {
        const char* what;
        bool saveAnswer, raiseOnSave, loadAnswer;
        QStringList calls;
        QStringList boxes;
    };
    // A refused or raised save stops before any load. An area that is gone is noticed only after
    // the open one was saved, so the last case has two calls and no box.
    const Case cases[] = {
        {"refused save", false, false, true, {QStringLiteral("save %1").arg(first)},
         {QStringLiteral("変更を保存せずに、選んだ地域を開きますか？")}},
        {"failing save", true, true, true, {QStringLiteral("save %1").arg(first)}, {QStringLiteral("disk full")}},
        {"area gone", true, false, false,
         {QStringLiteral("save %1").arg(first), QStringLiteral("load %1").arg(second)}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.prompter().clear();
        // The one question of a save that failed: No stays with the open area.
        for (int i = 0; i < c.boxes.size(); ++i)
            app.prompter().answer(vbNo);
        screen->calls.clear();
        screen->saveAnswer = c.saveAnswer;
        screen->raiseOnSave = c.raiseOnSave;
        screen->loadAnswer = c.loadAnswer;
        selectRows({1});
        screen->openSelected();
        EXPECT_EQ(screen->calls, c.calls);
        EXPECT_EQ(screen->openCode(), first);
        // Fatal on a mismatch, because the loop below indexes the boxes by the expected texts,
        // which are only looked for as parts of the message.
        ASSERT_EQ(app.prompter().boxes().size(), c.boxes.size());
        for (int i = 0; i < c.boxes.size(); ++i)
            EXPECT_TRUE(app.prompter().boxes()[i].text.contains(c.boxes[i])) << app.prompter().boxes()[i].text.toStdString();
    }

    // An area that cannot be read while none is open leaves no empty body behind.
    screen->saveAnswer = true;
    screen->raiseOnSave = false;
    screen->loadAnswer = false;
    // With saves succeeding again the screen unloads without a question, and a second one can be
    // opened with no area in it.
    UnloadFormEx(screen);
    deleteUnloaded();
    ASSERT_TRUE(open());
    // The reopened screen is a new object with its flags at their defaults, so the refusal has to
    // be set again.
    screen->loadAnswer = false;
    selectRows({1});
    screen->openSelected();
    EXPECT_TRUE(screen->openKey().isEmpty());
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("LblNoArea"))->isVisible());
}

TEST_F(AreaListScreenTest, TheToolbarSelectsReportsUnknownToolsAndHidesWhatTheScreensDoNotUse) {
    ASSERT_TRUE(open());
    ToolBarSet& tools = screen->tools();
    for (const char* id : {"ID_VIEW", "ID_DATA", "ID_TOOL", "ID_WINDOW", "ID_HELP", "ID_FILE_EXIT", "ID_EDIT_COPY",
                           "ID_EDIT_PASTE"})
        EXPECT_FALSE(tools.isShown(QLatin1String(id))) << id;
    for (const char* id : {"ID_FILE", "ID_EDIT", "ID_FILE_HOME", "ID_FILE_SAVE", "ID_FILE_EXCEL", "ID_EDIT_CUT"})
        EXPECT_TRUE(tools.isShown(QLatin1String(id))) << id;
    EXPECT_FALSE(tools.isEnabled(QStringLiteral("ID_FILE_COMPACT")));

    click("ID_EDIT_SELECT");
    EXPECT_EQ(screen->pane().selectedCodes(), (QList<qint32>{first, second, third}));
    selectRows({1});
    // Inverts the selection: with only row 1 selected, areas 1 and 3 end up selected.
    click("ID_EDIT_SELECTAS");
    EXPECT_EQ(screen->pane().selectedCodes(), (QList<qint32>{first, third}));
    // Enabled first so that clearing the selection can be seen to disable it.
    screen->pane().openButton()->setEnabled(true);
    click("ID_EDIT_SELECTCLA");
    EXPECT_EQ(screen->pane().selectedCodes(), QList<qint32>{});
    EXPECT_FALSE(screen->pane().openButton()->isEnabled());

    // An id without an action: a menu heading is passed over, any other tool is reported.
    app.prompter().answer(vbOK);
    emit tools.ToolClick(QStringLiteral("ID_EDIT"));
    emit tools.ToolClick(QStringLiteral("ID_FILE_EXCEL"));
    // Two tools were sent but one box is expected: the heading ID_EDIT stays silent.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("[ ID_FILE_EXCEL ] が存在しません！"));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Critical);
}

TEST_F(AreaListScreenTest, CloseSavesFirstAndGivesTheCallerBackWithoutReloadingIt) {
    const QString ini = app.context().writablePath(QStringLiteral("WindowPos.ini"));
    ASSERT_TRUE(open());
    // 5300 twips until the user has chosen a width (the small offscreen desktop may take a little
    // of it for the right pane's least width).
    EXPECT_NEAR(screen->splitter()->sizes()[0], 5300 / 15, 30);
    selectRows({0});
    screen->openSelected();

    screen->saveAnswer = false;
    screen->calls.clear();
    app.prompter().answer(vbNo);
    click("ID_FILE_HOME");
    // Without the flush, a screen already scheduled for deletion would still look alive to the
    // next check.
    deleteUnloaded();
    ASSERT_TRUE(screen) << "a failed save keeps the screen when the user says No";
    EXPECT_EQ(screen->calls, QStringList{QStringLiteral("save %1").arg(first)});
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    EXPECT_FALSE(caller.isVisible());
    // One box from the tool and one from the close box; the prompter was not cleared between the
    // two tries.
    EXPECT_EQ(app.prompter().boxes().size(), 2) << "one question a try";
    app.prompter().clear();

    screen->saveAnswer = true;
    screen->splitter()->setSizes({300, 500});
    screen->calls.clear();
    click("ID_FILE_HOME");
    deleteUnloaded();
    EXPECT_FALSE(screen);
    EXPECT_TRUE(caller.isVisible());
    EXPECT_EQ(caller.loads, 0);
    // The width is kept in twips, so 300 pixels are stored as 4500.
    EXPECT_EQ(profile::readString(ini, QStringLiteral("FrmNoted"), QStringLiteral("SptPanesWidth:Spt:0")).toInt(), 300 * 15);

    // The width comes back at the next opening.
    ASSERT_TRUE(open());
    EXPECT_NEAR(screen->splitter()->sizes()[0], 300, 2);
}

TEST_F(AreaListScreenTest, ACaseDatabaseThatDoesNotOpenClosesTheScreenAtOnce) {
    // The fixture's own connection is closed first, so that the file is no longer in use when it
    // is removed.
    folder.close();
    QFile::remove(folder.file(QStringLiteral("Osmira.MDB")));
    app.prompter().answer(vbOK);
    open();
    EXPECT_FALSE(screen);
    EXPECT_TRUE(caller.isVisible());
    EXPECT_EQ(caller.loads, 0);
    EXPECT_EQ(app.prompter().boxes().size(), 1);
}

TEST_F(AreaListScreenTest, PrintingSavesTheOpenAreaFirst) {
    QStringList calls;
    // The report writes into this local list, which is separate from the screen's own; a report
    // may be made only while this test body runs.
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    ASSERT_TRUE(open());
    selectRows({0});
    screen->openSelected();

    screen->saveAnswer = false;
    screen->calls.clear();
    EXPECT_FALSE(screen->print());
    EXPECT_EQ(screen->calls, QStringList{QStringLiteral("save %1").arg(first)});
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(screen->isEnabled());

    screen->saveAnswer = true;
    EXPECT_TRUE(screen->print());
    // Guards the two indexed reads below: the third entry is the page added by the job, the last
    // the run itself with the case folder.
    ASSERT_EQ(calls.size(), 4);
    EXPECT_EQ(calls[2], QStringLiteral("Print01 3"));
    EXPECT_TRUE(calls[3].startsWith(QStringLiteral("Print_exec 3 ") + folder.path()));
}

}  // namespace

#include "AreaListScreenTest.moc"
