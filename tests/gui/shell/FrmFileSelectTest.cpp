/*
 * Exercises FrmFileSelect, the hub that shows the folder tree, picks a right pane for the folder
 * selected and opens the other screens from its menu and toolbar. The fixture builds a root folder
 * with a card folder below it, and makeCase adds case folders whose databases decide which pane,
 * panels and messages appear. Tests select a node, which readies that folder, then call a menu
 * index or tool id and compare the panes, the files on disk and the recorded boxes. Screens are
 * replaced by recorders that note how they were called. Later tests place the hub in the MDI frame
 * to check focus and pane widths.
 */
#include "gui/shell/FrmFileSelect.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Database.h"
#include "core/platform/profile/PrivateProfile.h"
#include "core/platform/text/Cp932.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/HubMenu.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/QtPrompter.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HubRoot.h"
#include "support/MstFixtures.h"
#include "support/NextModal.h"
#include "support/ReadOnlyPlace.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/TrashInTestFolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace pel;
using namespace pel::test;

namespace {

// A screen as the hub knows it: created by name, its Disp recorded. It keeps its caller and, when
// it closes, shows the caller again and calls its LoadData by name, as the settings screens do.
class RecordingScreen : public QWidget, public NamedForm {
public:
    // What the hub passed to one Disp. callerVisible is taken at that moment, because the caller
    // is shown again later and could no longer be asked.
    struct Call {
        QString form;
        QWidget* caller;
        QString path;
        QVariantList args;
        bool callerVisible;
    };
    // The call is noted before the failure is thrown, so a failing screen is recorded as well.
    // objectName is the name the form was created under, as the factory itself sets none.
    QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) override {
        calls.push_back({objectName(), obFrm, szPath, vArgs, obFrm && obFrm->isVisible()});
        m_caller = obFrm;
        if (failing)
            throw VbError(5, QStringLiteral("プロシージャの呼び出し、または引数が不正です。"));
        show();
        return QVariant();
    }
    // Shared by the instances, since the hub creates the screens and the test sees them just
    // through this list. Screens empties it at the start of a test, and the tests clear it between
    // cases.
    static inline std::vector<Call> calls;
    static inline bool failing = false;

protected:
    // The caller is shown before LoadData runs on it. The call goes by name, so the recorder needs
    // no knowledge of the caller's class, and a caller that is already deleted leaves m_caller
    // null.
    void closeEvent(QCloseEvent* event) override {
        if (IsOwnWindow(m_caller)) {
            m_caller->show();
            QMetaObject::invokeMethod(m_caller, "LoadData");
        }
        event->accept();
    }

private:
    QPointer<QWidget> m_caller;
};

// Registers recording screens under the names for the length of a test.
class Screens {
public:
    // The recorder's static state outlives a test, so it is reset before the names are registered.
    explicit Screens(const QStringList& names) : m_names(names) {
        RecordingScreen::calls.clear();
        RecordingScreen::failing = false;
        for (const QString& name : names)
            registerForm(name, [] { return static_cast<QWidget*>(new RecordingScreen); });
    }
    ~Screens() {
        // topLevelWidgets returns a list of its own, so deleting while walking it is fine. The
        // cast picks out the recorders and leaves the hub, the frame and other windows alone.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<RecordingScreen*>(w))
                delete w;
        for (const QString& name : m_names)
            unregisterForm(name);
        RecordingScreen::failing = false;
    }

private:
    QStringList m_names;
};

class FrmFileSelectTest : public AppTest {
protected:
    // The trash is set up inside the test's folder before a hub exists, because the delete
    // commands move folders to the trash.
    FrmFileSelectTest() : trash(app.path(QStringLiteral("home"))) {
        // The hub enables what is registered: start from no screens, whatever ran before.
        UnregisterProgramForms();
        makeHubRoot(root());
    }
    ~FrmFileSelectTest() override {
        // Screens and forms closed during the test wait for deletion in the event queue; they are
        // deleted here while the test's application object still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString root(const QString& relative = QString()) const {
        return app.path(QStringLiteral("Dat")) + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }
    // The card folder lies below the root, so the tree shows it.
    QString card() const { return root(QStringLiteral("カード保管")); }

    // A case folder below the root with its title page, a comparison table and, unless left out,
    // a neighbourhood area.
    void makeCase(const QString& relative, const QString& jimusho, int optionPrint = 0, bool withArea = true) {
        // optionPrint goes to F_OPTION_PRINT01, which decides whether menu panel 27 shows. Without
        // the area the case is complete on disk, yet the steps that need a neighbourhood refuse to
        // open. folder goes out of scope at the end, before a hub reads the case.
        CaseFolder folder(root(relative));
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = ?, F_OPTION_PRINT01 = ?"),
                                {jimusho, optionPrint});
        if (withArea)
            folder.addArea(1);
        folder.addHijunMain(QStringLiteral("六次改訂"));
    }

    static QTreeWidget* tree(FrmFileSelect& hub) { return hub.findChild<QTreeWidget*>(QStringLiteral("Tvw")); }
    static QTreeWidget* list(FrmFileSelect& hub) { return hub.findChild<QTreeWidget*>(QStringLiteral("Lvw")); }
    static QLabel* label(FrmFileSelect& hub, const char* name) { return hub.findChild<QLabel*>(QLatin1String(name)); }
    // The number in the object name is the one that sspMenuClick takes.
    static QPushButton* panel(FrmFileSelect& hub, int index) {
        return hub.findChild<QPushButton*>(QStringLiteral("sspMenu_%1").arg(index));
    }
    // Walks the whole tree, collapsed branches included. A node keeps its full path in the user
    // role, which is compared as a folder and not as text; null means that the tree has no such
    // node.
    static QTreeWidgetItem* node(FrmFileSelect& hub, const QString& path) {
        for (QTreeWidgetItemIterator it(tree(hub)); *it; ++it)
            if (isSameFolder((*it)->data(0, Qt::UserRole).toString(), path))
                return *it;
        return nullptr;
    }
    // Selects the folder's node as the user does.
    static void select(FrmFileSelect& hub, const QString& path) {
        // A failed assertion here leaves this helper but not the test, so later lines of the test
        // still run. Making the item current is what starts the hub's readying of the folder.
        QTreeWidgetItem* item = node(hub, path);
        ASSERT_NE(item, nullptr) << path.toStdString();
        tree(hub)->setCurrentItem(item);
    }
    // Gives the tree the focus, as a click into it does.
    static void focusTree(FrmFileSelect& hub) {
        // The edit commands look at where the focus is, and a widget gets it only in an active
        // window, so the window is activated and waited for first.
        hub.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&hub));
        tree(hub)->setFocus();
        ASSERT_TRUE(tree(hub)->hasFocus());
    }
    QStringList texts() {
        QStringList out;
        for (const auto& box : app.prompter().boxes())
            out << box.text;
        return out;
    }
    QStringList childNames(const QString& folder) const {
        return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

    TrashInTestFolder trash;
};

// Selects one folder of each kind in turn and compares the whole right side, so a part left over
// from the folder before would be noticed.
TEST_F(FrmFileSelectTest, EachKindOfFolderShowsItsRightPane) {
    Screens screens({QStringLiteral("FrmTitle"), QStringLiteral("FrmMst"), QStringLiteral("FrmHijun"),
                     QStringLiteral("FrmKakusa")});
    // The two cases differ in the last argument: 1 shows the option panel 27 and 0 hides it. The
    // third folder is left without databases and so counts as new.
    makeCase(QStringLiteral("2026/道路改良"), QStringLiteral("北部土木事務所"), 1);
    makeCase(QStringLiteral("2026/河川改修"), QStringLiteral("南部土木事務所"), 0);
    QDir().mkpath(root(QStringLiteral("2026/新規")));
    FrmFileSelect hub;
    hub.Disp();
    ASSERT_EQ(hub.pane(), HubPane::RootGuide) << "no history: the root is shown";
    EXPECT_TRUE(label(hub, "PanRightCaption")->isVisible());
    EXPECT_TRUE(label(hub, "PanRightCaption")->text().startsWith(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞにはﾃﾞｰﾀを作成することはできません。")));

    struct Case {
        QString folder;
        HubPane pane;
        bool newPanel, menu, guide, info;
        QString jimusho;
        bool optionPanel;
    };
    const Case cases[] = {
        {card(), HubPane::Card, false, true, true, false, QString(), false},
        {root(QStringLiteral("2026/新規")), HubPane::NewData, true, false, false, false, QString(), false},
        {root(QStringLiteral("2026/道路改良")), HubPane::Case, false, true, false, true, QStringLiteral("北部土木事務所"), true},
        {root(QStringLiteral("2026/河川改修")), HubPane::Case, false, true, false, true, QStringLiteral("南部土木事務所"), false},
        {root(), HubPane::RootGuide, false, false, false, false, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.toStdString());
        select(hub, c.folder);
        EXPECT_EQ(hub.pane(), c.pane);
        EXPECT_EQ(hub.currentFolder(), c.folder);
        // The folder is remembered as soon as it is selected, not just when the hub closes.
        EXPECT_EQ(GetHistoryPath(), c.folder);
        EXPECT_EQ(hub.findChild<QWidget*>(QStringLiteral("PanNew"))->isVisible(), c.newPanel);
        EXPECT_EQ(hub.findChild<QScrollArea*>(QStringLiteral("VsVP"))->isVisible(), c.menu);
        // The labels and panels below lie inside the menu pane; with that pane hidden they would
        // count as invisible whatever their own state.
        if (c.menu) {
            EXPECT_EQ(label(hub, "PanGuide")->isVisible(), c.guide);
            EXPECT_EQ(hub.findChild<QWidget*>(QStringLiteral("PanInfo"))->isVisible(), c.info);
            EXPECT_EQ(label(hub, "LblJimushoName")->text(), c.jimusho);
            EXPECT_EQ(label(hub, "LblMenuPath")->text(), c.folder);
            // isVisibleTo asks whether the panel would show with the hub shown, so the answer
            // depends on the panels and not on the window.
            EXPECT_EQ(panel(hub, 27)->isVisibleTo(&hub), c.optionPanel);
        }
        if (c.pane != HubPane::RootGuide) {
            // Every folder shown has the card databases; only the new one lacks the case's.
            EXPECT_TRUE(HasCardDatabases(c.folder));
            EXPECT_EQ(HasCaseData(c.folder), c.pane == HubPane::Case);
        }
        // The new-folder button is off on the card folder and on for the root, where case folders
        // are made.
        EXPECT_EQ(hub.findChild<QPushButton*>(QStringLiteral("sspTool_0"))->isEnabled(), c.pane != HubPane::Card);
    }
    // The card folder enables its registered panels only; a case every registered one.
    select(hub, card());
    // Panels 0 and 15 belong to registered screens as well, but they work on a case and stay off
    // here; 1 and 7 open the master and the comparison tables, which the card folder has.
    for (int i : {0, 1, 3, 7, 15})
        EXPECT_EQ(panel(hub, i)->isEnabled(), i == 1 || i == 7) << i;
    select(hub, root(QStringLiteral("2026/道路改良")));
    for (int i : {0, 1, 3, 7, 13, 15})
        EXPECT_EQ(panel(hub, i)->isEnabled(), i != 3) << i << ": FrmJyokyo is not registered";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// Three hubs are started in turn: the first leaves a folder in the history, the second returns to
// it and the third finds it gone.
TEST_F(FrmFileSelectTest, TheTreeShowsEveryFolderAndTheStartReturnsToTheLastOne) {
    makeCase(QStringLiteral("2025/案件A"), QStringLiteral("東部事務所"));
    QDir().mkpath(root(QStringLiteral("2025/案件A/資料")));
    QString last;
    {
        FrmFileSelect hub;
        hub.Disp();
        // One top item stands for the root and shows its full path. It starts expanded while the
        // year folder below it stays collapsed, though its descendants are in the tree already.
        EXPECT_EQ(tree(hub)->topLevelItemCount(), 1);
        QTreeWidgetItem* top = tree(hub)->topLevelItem(0);
        EXPECT_EQ(top->text(0), root());
        EXPECT_TRUE(top->isExpanded());
        ASSERT_NE(node(hub, root(QStringLiteral("2025/案件A/資料"))), nullptr);
        EXPECT_FALSE(node(hub, root(QStringLiteral("2025")))->isExpanded());
        select(hub, root(QStringLiteral("2025/案件A")));
        last = hub.currentFolder();
        // A click on the node already selected readies its folder again.
        ASSERT_TRUE(QFile::remove(last + QStringLiteral("/ZanchiRitu.MDB")));
        // On the part of the node the pane shows (a long name runs on beyond it).
        const QRect rect =
            tree(hub)->visualItemRect(tree(hub)->currentItem()).intersected(tree(hub)->viewport()->rect());
        // Item views receive their mouse events on the viewport, so the click is sent there and
        // not to the tree widget.
        QTest::mouseClick(tree(hub)->viewport(), Qt::LeftButton, {}, rect.center());
        EXPECT_TRUE(QFileInfo::exists(last + QStringLiteral("/ZanchiRitu.MDB")));
        hub.close();
    }
    // The first hub has left its scope by now, so what this one knows comes from the stored
    // history.
    FrmFileSelect again;
    again.Disp();
    EXPECT_EQ(again.currentFolder(), last);
    EXPECT_EQ(again.pane(), HubPane::Case);
    ASSERT_NE(tree(again)->currentItem(), nullptr);
    EXPECT_EQ(tree(again)->currentItem()->data(0, Qt::UserRole).toString(), last);
    EXPECT_TRUE(tree(again)->currentItem()->parent()->isExpanded()) << "its ancestors are opened";

    // The history folder gone: the root is shown.
    QDir(root(QStringLiteral("2025"))).removeRecursively();
    // The second hub is still alive, but the new one reads the history itself; the stored folder
    // no longer exists, so the root takes its place.
    FrmFileSelect third;
    third.Disp();
    EXPECT_EQ(third.currentFolder(), root());
    EXPECT_EQ(third.pane(), HubPane::RootGuide);
}

// A plain folder gets the new-data pane, and the button there turns it into a case without leaving
// the folder or asking anything.
TEST_F(FrmFileSelectTest, NewDataCreatesTheCaseAndShowsTheMenu) {
    QDir().mkpath(root(QStringLiteral("新規案件")));
    FrmFileSelect hub;
    hub.Disp();
    select(hub, root(QStringLiteral("新規案件")));
    ASSERT_EQ(hub.pane(), HubPane::NewData);
    EXPECT_EQ(label(hub, "LblNewPath")->text(), root(QStringLiteral("新規案件")));
    hub.findChild<QPushButton*>(QStringLiteral("CmdNewData"))->click();
    EXPECT_EQ(hub.pane(), HubPane::Case);
    // Osmira.MDB is the file that makes the folder a case; the card databases alone, copied on
    // selection, do not.
    EXPECT_TRUE(QFileInfo::exists(root(QStringLiteral("新規案件/Osmira.MDB"))));
    // The message panel of the creation must be gone once the menu is up.
    EXPECT_FALSE(label(hub, "PanNewMsg")->isVisible());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmFileSelectTest, AFolderTheCardFolderCannotServeKeepsThePane) {
    QDir().mkpath(root(QStringLiteral("新規案件")));
    FrmFileSelect hub;
    hub.Disp();
    ASSERT_EQ(hub.pane(), HubPane::RootGuide);
    // Removed after the tree was filled, so that the node can still be selected while the copying
    // of the card databases has no source.
    QDir(card()).removeRecursively();
    app.prompter().answer(vbOK);
    select(hub, root(QStringLiteral("新規案件")));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("が存在しません！再インストールしてください！")));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Critical);
    // The labels are filled before the copy is tried and the pane is switched after it, so a
    // failed copy leaves the old pane with the new path.
    EXPECT_EQ(hub.pane(), HubPane::RootGuide) << "the pane keeps its state";
    EXPECT_EQ(label(hub, "LblNewPath")->text(), root(QStringLiteral("新規案件"))) << "the labels name the new folder";
    EXPECT_FALSE(HasCardDatabases(root(QStringLiteral("新規案件"))));
}

// A case on a place that cannot be written lacks its comparables file: the failed copy names the
// file and why, and the hub does not offer to create new data where a case lies.
TEST_F(FrmFileSelectTest, ACaseThatCannotBeGivenItsFilesIsNotOfferedForNewData) {
    const QString folder = root(QStringLiteral("読取専用"));
    // Closed at once, since the next line takes one of the folder's files away.
    CaseFolder(folder).close();
    QFile::remove(folder + QStringLiteral("/Hikaku.MDB"));
    // With ZanchiRitu.MDB in place Hikaku.MDB is the one file still to be copied, so exactly one
    // box with exactly that name can be expected.
    ASSERT_TRUE(QFile::copy(card() + QStringLiteral("/ZanchiRitu.MDB"), folder + QStringLiteral("/ZanchiRitu.MDB")));
    FrmFileSelect hub;
    hub.Disp();
    // Made read-only after the hub has filled its tree and after the files are arranged, as
    // neither would work as set up afterwards.
    ReadOnlyPlace place(folder);
    // Some accounts and file systems let the write through regardless of the permissions; the test
    // would then fail for a reason that is not the hub's, so it is skipped.
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    app.prompter().answer(vbOK);
    select(hub, folder);
    ASSERT_EQ(texts().size(), 1);
    EXPECT_EQ(texts()[0], QStringLiteral("ｶｰﾄﾞﾌｧｲﾙのｺﾋﾟｰに失敗しました。\r\n") + folder +
                              QStringLiteral("/Hikaku.MDB\r\nﾌｫﾙﾀﾞが書き込みできない場所にあります。"));
    // The folder still holds Osmira.MDB, so offering to create new data would aim at an existing
    // case.
    EXPECT_NE(hub.pane(), HubPane::NewData);
    EXPECT_FALSE(hub.findChild<QWidget*>(QStringLiteral("PanNew"))->isVisible());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/Hikaku.MDB")));
}

// Takes a round trip for several menu entries: the hub hides, the screen is called with its path
// and arguments, and closing the screen brings the hub back with fresh labels.
TEST_F(FrmFileSelectTest, AMenuClickOpensTheScreenWithItsArgumentsAndTheHubComesBack) {
    Screens screens({QStringLiteral("FrmTitle"), QStringLiteral("FrmMst"), QStringLiteral("FrmHijun"),
                     QStringLiteral("FrmKakusa"), QStringLiteral("FrmSettei"), QStringLiteral("FrmHijunKakaku")});
    makeCase(QStringLiteral("道路改良"), QStringLiteral("北部土木事務所"));
    const QString folder = root(QStringLiteral("道路改良"));
    MDIFormMain frame;
    // The frame exists before the hub is made, and Disp places the hub in it as a subwindow.
    // Hiding and showing therefore has to reach that subwindow, not just the hub widget inside it.
    auto* hub = new FrmFileSelect;
    hub->Disp();
    frame.show();
    auto* sub = qobject_cast<QMdiSubWindow*>(hub->parentWidget());
    ASSERT_NE(sub, nullptr) << "the hub is an MDI child of the frame";
    EXPECT_TRUE(sub->isMaximized());
    select(*hub, folder);
    ASSERT_EQ(hub->pane(), HubPane::Case);

    struct Case {
        int index;
        QString form;
        QString path;
        QVariantList args;
        bool zanchi;
    };
    // Entry 1 opens on the card folder although a case is selected. Entries 15 and 29 open the
    // same form and differ in the argument and in the zanchi mode; 17 comes after 29 to show that
    // the mode is switched off again.
    const Case cases[] = {
        {0, QStringLiteral("FrmTitle"), folder, {}, false},
        {1, QStringLiteral("FrmMst"), card(), {}, false},
        {2, QStringLiteral("FrmSettei"), folder, {}, false},
        {7, QStringLiteral("FrmHijun"), folder, {2}, false},
        {15, QStringLiteral("FrmKakusa"), folder, {3}, false},
        {29, QStringLiteral("FrmKakusa"), folder, {1}, true},
        {17, QStringLiteral("FrmHijunKakaku"), folder, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        RecordingScreen::calls.clear();
        // Runs the screen's Disp before it returns, so the recorded call can be read at once.
        hub->sspMenuClick(c.index);
        ASSERT_EQ(RecordingScreen::calls.size(), 1u);
        const RecordingScreen::Call& call = RecordingScreen::calls.front();
        EXPECT_EQ(call.form, c.form);
        EXPECT_EQ(call.caller, hub);
        EXPECT_EQ(call.path, c.path);
        EXPECT_EQ(call.args, c.args);
        EXPECT_FALSE(call.callerVisible) << "the hub hides before Disp";
        EXPECT_FALSE(sub->isVisible());
        EXPECT_EQ(AppContext::current().zanchiMode(), c.zanchi);

        // The screen writes the title and closes: the hub is back with the new title.
        Database::open(folder + QStringLiteral("/Osmira.MDB"))
            ->execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = ?"), {c.form});
        // Closed recorders from earlier rounds may still be around under the same name, as
        // FrmKakusa is opened twice, so the visible one is looked for.
        QWidget* screen = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == c.form && w->isVisible())
                screen = w;
        ASSERT_NE(screen, nullptr);
        // The recorder's closeEvent shows the hub and then calls its LoadData, which reads the
        // office name written just above.
        screen->close();
        EXPECT_TRUE(sub->isVisible());
        EXPECT_TRUE(hub->isVisible());
        EXPECT_EQ(label(*hub, "LblJimushoName")->text(), c.form) << "LoadData ran";
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// Covers three ways in which a step does not open: Disp throws, the form cannot be made, and the
// check before the screen refuses.
TEST_F(FrmFileSelectTest, AScreenThatFailsGivesTheHubBack) {
    Screens screens({QStringLiteral("FrmTitle")});
    // The name counts as registered, so the panel is enabled, but the factory yields nothing.
    registerForm(QStringLiteral("FrmJyokyo"), []() -> QWidget* { return nullptr; });
    makeCase(QStringLiteral("道路改良"), QStringLiteral("北部土木事務所"));
    FrmFileSelect hub;
    hub.Disp();
    select(hub, root(QStringLiteral("道路改良")));

    struct Case {
        int index;
        bool failingDisp;
        int boxes;  // the creation's own box for a form that cannot be made
    };
    // A throwing Disp shows no box of the hub's own, while the form that cannot be created brings
    // one, which needs its answer queued.
    const Case cases[] = {{0, true, 0}, {3, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        app.prompter().clear();
        for (int i = 0; i < c.boxes; ++i)
            app.prompter().answer(vbOK);
        RecordingScreen::failing = c.failingDisp;
        hub.sspMenuClick(c.index);
        EXPECT_TRUE(hub.isVisible());
        EXPECT_EQ(app.prompter().boxes().size(), c.boxes);
        // The failed screen is deleted through the event queue; it is delivered here so that a
        // screen left visible would be noticed below.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (QWidget* w : QApplication::topLevelWidgets())
            EXPECT_FALSE(w->objectName() == QLatin1String("FrmTitle") && w->isVisible()) << "the failed screen is unloaded";
    }
    // Screens takes back just the names it was given, so this one is removed by hand.
    unregisterForm(QStringLiteral("FrmJyokyo"));

    // A failed test opens nothing and leaves the hub as it is.
    makeCase(QStringLiteral("区域未登録"), QStringLiteral("西部土木事務所"), 0, false);
    // The folder was made after the tree was filled and has no node to select, so it is shown
    // directly.
    hub.ShowFolder(root(QStringLiteral("区域未登録")), 1);
    ASSERT_EQ(hub.pane(), HubPane::Case);
    app.prompter().clear();
    RecordingScreen::calls.clear();
    hub.sspMenuClick(0);
    ASSERT_EQ(RecordingScreen::calls.size(), 1u) << "the title page needs nothing";
    EXPECT_EQ(RecordingScreen::calls[0].path, root(QStringLiteral("区域未登録")));
    RecordingScreen::calls.clear();
    // The title page opened above hid the hub, and its recorder was not closed; the hub is shown
    // again so that the check after the refusal means something.
    hub.show();
    app.prompter().answer(vbOK);
    // Entry 17 needs a neighbourhood area, which this case lacks. The refusal comes before the hub
    // hides and before a screen is created.
    hub.sspMenuClick(17);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_TRUE(RecordingScreen::calls.empty());
    EXPECT_EQ(texts(), QStringList{crlf({QStringLiteral("比準価格算出を行うには『近隣地域』が必要です。"),
                                         QStringLiteral("『近隣地域登録』を行ってください。")})});
}

TEST_F(FrmFileSelectTest, TheToolbarIsSetUpAndDispatchesOnTheId) {
    Screens screens({QStringLiteral("FrmHijun")});
    // Written before the hub loads, because the tick is read then; a later change of the file
    // would not be seen.
    WriteIni(QStringLiteral("FrmFileSelect"), QStringLiteral("STARTCHECK"),
             app.context().writablePath(QStringLiteral("QjSystem.ini")), QStringLiteral("0"));
    FrmFileSelect hub;
    hub.Disp();
    ToolBarSet& tools = hub.tools();
    for (const char* id : {"ID_FILE", "ID_EDIT", "ID_HELP", "ID_TOOL", "ID_TOOL_BACKUP", "ID_TOOL_RESTOR", "ID_TOOL_HIJYUN03"})
        EXPECT_TRUE(tools.isShown(QString::fromUtf8(id))) << id;
    for (const char* id : {"ID_DATA", "ID_VIEW", "ID_WINDOW", "ID_OPTION", "ID_EDIT_SELECT", "ID_EDIT_SELECTAS",
                           "ID_EDIT_SELECTCLA"})
        EXPECT_FALSE(tools.isShown(QString::fromUtf8(id))) << id;
    struct Enabled {
        const char* id;
        bool enabled;
    };
    // The entries follow the registered screens: the comparison table is on because FrmHijun is
    // registered, and the master is off because its form is not. The home and save tools stay off
    // in the hub.
    const Enabled enabled[] = {{"ID_FILE_COMPACT", true}, {"ID_FILE_EXIT", true}, {"ID_FILE_HOME", false},
                               {"ID_FILE_SAVE", false},   {"ID_比準表", true},     {"ID_マスタ", false},
                               {"ID_OPTION_01", false}};
    for (const Enabled& e : enabled)
        EXPECT_EQ(tools.isEnabled(QString::fromUtf8(e.id)), e.enabled) << e.id;
    EXPECT_EQ(tools.caption(QStringLiteral("ID_TOOL_RESTOR")), QStringLiteral("復元(&R)..."));

    // The single-instance tick, read on load, written on each click.
    const QString key = QStringLiteral("ID_重複起動チェックを行う");
    EXPECT_FALSE(tools.isTicked(key));
    // Triggering the action toggles the tick and writes the new state at once, here from 0 to 1.
    tools.action(key)->trigger();
    EXPECT_EQ(ReadIni(QStringLiteral("FrmFileSelect"), QStringLiteral("STARTCHECK"),
                      app.context().writablePath(QStringLiteral("QjSystem.ini"))),
              QStringLiteral("1"));

    // The card's comparison tables open on the card folder.
    tools.action(QStringLiteral("ID_比準表"))->trigger();
    ASSERT_EQ(RecordingScreen::calls.size(), 1u);
    EXPECT_EQ(RecordingScreen::calls[0].path, card());
    EXPECT_EQ(RecordingScreen::calls[0].args, QVariantList{2});

    hub.toolClick(QStringLiteral("ID_VIEW"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "a menu heading needs no action";
    app.prompter().answer(vbOK);
    // An id without a handler is reported by name. The heading ID_VIEW before it is let through
    // without a box.
    hub.toolClick(QStringLiteral("ID_DATA_IO"));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("[ ID_DATA_IO ] が存在しません！"));
}

// Runs the folder commands one after another on the same tree, each step working on what the one
// before left, so the order of the blocks cannot be changed freely. After each command the disk,
// the node and the selection have to agree.
TEST_F(FrmFileSelectTest, FolderCommandsWorkOnTheTreeInPlace) {
    // The default name is taken beforehand, so the new folder has to get the number (1).
    QDir().mkpath(root(QStringLiteral("2026/新しいフォルダ")));
    makeCase(QStringLiteral("2026/道路改良"), QStringLiteral("北部土木事務所"));
    QDir().mkpath(root(QStringLiteral("2026/道路改良/写真")));
    FrmFileSelect hub;
    hub.Disp();
    focusTree(hub);

    // A new folder below the selected one, named after the ones there, shown at once.
    select(hub, root(QStringLiteral("2026")));
    // Creates the folder on disk, adds its node and selects it, which readies it like a click and
    // so leads to the new-data pane.
    hub.sspToolClick(0);
    const QString made = root(QStringLiteral("2026/新しいフォルダ(1)"));
    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_EQ(hub.currentFolder(), made);
    EXPECT_EQ(hub.pane(), HubPane::NewData);
    ASSERT_NE(node(hub, made), nullptr);
    tree(hub)->setFocus();  // ends the label editing the new folder starts with

    // Rename: a refusal leaves the node and the disk; a rename re-keys the subtree.
    QTreeWidgetItem* item = node(hub, root(QStringLiteral("2026/道路改良")));
    app.prompter().answer(vbOK);
    // Changing the item's text is what the end of the label editing does, and the hub answers it
    // with the rename on disk. When that is refused, the old text is put back into the node.
    item->setText(0, QStringLiteral("新しいフォルダ"));
    EXPECT_EQ(item->text(0), QStringLiteral("道路改良"));
    EXPECT_EQ(texts().last(), QStringLiteral("新しいフォルダ は既に存在しますので指定できません。"));
    // A name longer than the file system takes (100 kanji, 300 bytes) is refused in words.
    app.prompter().answer(vbOK);
    // The character takes 3 bytes in UTF-8, so 100 of them make 300, above the 255 bytes that
    // common file systems allow for one name.
    item->setText(0, QString(100, QChar(0x9053)));
    EXPECT_EQ(item->text(0), QStringLiteral("道路改良"));
    EXPECT_EQ(texts().last(), QStringLiteral("フォルダ名が長すぎます。短い名前を指定してください。"));
    select(hub, root(QStringLiteral("2026/道路改良")));
    // Allowed this time. The folder is the one shown, so the current folder and the path label
    // have to change with it, though no new selection is made.
    item->setText(0, QStringLiteral("道路改良第2期"));
    EXPECT_TRUE(QFileInfo(root(QStringLiteral("2026/道路改良第2期/写真"))).isDir());
    EXPECT_EQ(hub.currentFolder(), root(QStringLiteral("2026/道路改良第2期")));
    EXPECT_EQ(label(hub, "LblMenuPath")->text(), root(QStringLiteral("2026/道路改良第2期")));
    // Finding the child under its new path shows that the paths kept in the nodes below were
    // changed along with the renamed one.
    select(hub, root(QStringLiteral("2026/道路改良第2期/写真")));
    EXPECT_EQ(hub.currentFolder(), root(QStringLiteral("2026/道路改良第2期/写真")));

    // Copy and paste: the copy lands beside the original as "コピー～" + name, selected and shown.
    app.prompter().clear();
    select(hub, root(QStringLiteral("2026/道路改良第2期")));
    hub.toolClick(QStringLiteral("ID_EDIT_COPY"));
    // The copy puts the path on the clipboard as plain text; the folder itself is read at the
    // paste.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), root(QStringLiteral("2026/道路改良第2期")));
    select(hub, root(QStringLiteral("2026")));
    hub.toolClick(QStringLiteral("ID_EDIT_PASTE"));
    // The source lies directly below 2026, the folder pasted into, so its name is taken there and
    // the copy gets the prefix.
    const QString copy = root(QStringLiteral("2026/コピー～道路改良第2期"));
    EXPECT_TRUE(QFileInfo(copy + QStringLiteral("/写真")).isDir());
    EXPECT_EQ(hub.currentFolder(), copy);
    EXPECT_EQ(hub.pane(), HubPane::Case);
    ASSERT_NE(tree(hub)->currentItem(), nullptr);
    EXPECT_EQ(tree(hub)->currentItem()->data(0, Qt::UserRole).toString(), copy);

    // Pasting into its own subtree is refused.
    select(hub, root(QStringLiteral("2026/道路改良第2期/写真")));
    app.prompter().answer(vbOK);
    // The clipboard still holds the parent of the folder now selected; copying it there would put
    // the folder into itself.
    hub.toolClick(QStringLiteral("ID_EDIT_PASTE"));
    EXPECT_EQ(texts().last(), QStringLiteral("コピー元のﾌｫﾙﾀﾞの中には貼り付けできません。"));

    // Delete asks, moves to the trash and selects the neighbour; the last child gives the parent.
    app.prompter().clear();
    select(hub, copy);
    app.prompter().answer(vbYes);
    // The cut tool deletes and does not put anything aside for a later paste.
    hub.toolClick(QStringLiteral("ID_EDIT_CUT"));
    EXPECT_FALSE(QFileInfo::exists(copy));
    EXPECT_EQ(node(hub, copy), nullptr);
    EXPECT_EQ(app.prompter().boxes().size(), 1);
    const QString photos = root(QStringLiteral("2026/道路改良第2期/写真"));
    // 写真 is the one child of its folder, so there is no neighbour left to select and the parent
    // takes its place.
    select(hub, photos);
    app.prompter().answer(vbYes);
    hub.toolClick(QStringLiteral("ID_EDIT_CUT"));
    EXPECT_FALSE(QFileInfo::exists(photos));
    EXPECT_EQ(hub.currentFolder(), root(QStringLiteral("2026/道路改良第2期")));

    // Declining keeps the folder and the node.
    app.prompter().answer(vbNo);
    hub.toolClick(QStringLiteral("ID_EDIT_CUT"));
    EXPECT_TRUE(QFileInfo::exists(root(QStringLiteral("2026/道路改良第2期"))));
    EXPECT_NE(node(hub, root(QStringLiteral("2026/道路改良第2期"))), nullptr);
}

// The card folder and the root carry the whole data, so the commands refuse them with a message of
// their own before doing anything.
TEST_F(FrmFileSelectTest, TheCardAndRootNodesRefuseTheCommands) {
    FrmFileSelect hub;
    hub.Disp();
    focusTree(hub);
    struct Case {
        QString folder;
        const char* tool;
        QString message;
    };
    // Each row expects one message box and a folder that still exists. The last row aims the
    // copying of the card's tables at the card folder itself, where source and target would be the
    // same.
    const Case cases[] = {
        {card(), "ID_EDIT_CUT", QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは削除できません。")},
        {card(), "ID_EDIT_COPY", QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞはｺﾋﾟｰできません。")},
        {card(), "ID_EDIT_RENAME", QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞは名前の変更できません。")},
        {root(), "ID_EDIT_CUT", QStringLiteral("最上位のﾌｫﾙﾀﾞは削除できません。")},
        {card(), "ID_ｶｰﾄﾞ比準表複写", QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞには複写できません。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        select(hub, c.folder);
        app.prompter().clear();
        app.prompter().answer(vbOK);
        hub.toolClick(QString::fromUtf8(c.tool));
        ASSERT_EQ(texts().size(), 1);
        EXPECT_EQ(texts()[0], c.message);
        EXPECT_TRUE(QFileInfo(c.folder).isDir());
    }
    // The edit menu pops up over the tree, except on the card folder's node.
    QMenu* edit = hub.tools().menu(QStringLiteral("ID_EDIT"));
    ASSERT_NE(edit, nullptr);
    for (const QString& folder : {card(), root()}) {
        select(hub, folder);
        // Sent as a right click would send it. On the card folder the commands of the menu are
        // refused anyway, so the menu does not open there.
        emit tree(hub)->customContextMenuRequested(QPoint(4, 4));
        EXPECT_EQ(edit->isVisible(), folder != card()) << folder.toStdString();
        // Hidden again so that an open menu from one folder is not taken for that of the next.
        edit->hide();
    }

    // Outside the tree, the delete tool deletes nothing.
    select(hub, card());
    hub.findChild<QPushButton*>(QStringLiteral("sspTool_1"))->click();
    app.prompter().clear();
    // In a text box the same tool is not about folders, so there is neither a question nor a hint,
    // although the card folder is still selected in the tree.
    hub.findChild<QLineEdit*>(QStringLiteral("ImTxtSearchFolder"))->setFocus();
    hub.toolClick(QStringLiteral("ID_EDIT_CUT"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmFileSelectTest, CardTablesAreCopiedIntoTheFolderShown) {
    makeCase(QStringLiteral("道路改良"), QStringLiteral("北部土木事務所"));
    const QString folder = root(QStringLiteral("道路改良"));
    FrmFileSelect hub;
    hub.Disp();
    select(hub, folder);
    // Two boxes come up: the question whether to copy, and the report when it is done.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    hub.toolClick(QStringLiteral("ID_ｶｰﾄﾞ比準表複写"));
    EXPECT_EQ(texts().last(), QStringLiteral("ｶｰﾄﾞ比準表が複写しました。"));
    // Compared byte for byte: the case's own Hijun.MDB is replaced as a file and not merged with
    // the card's.
    EXPECT_EQ(readFile(folder + QStringLiteral("/Hijun.MDB")), readFile(card() + QStringLiteral("/Hijun.MDB")));
}

TEST_F(FrmFileSelectTest, TheSearchListsMatchingFoldersAndOpensOne) {
    makeCase(QStringLiteral("2026/道路改良"), QStringLiteral("北部土木事務所"));
    makeCase(QStringLiteral("2026/河川改修"), QStringLiteral("南部土木事務所"));
    FrmFileSelect hub;
    hub.Disp();
    // The second tool button switches from the tree, and the search starts from the root unless
    // another place is entered.
    hub.sspToolClick(1);
    EXPECT_EQ(hub.viewMode(), 2);
    EXPECT_EQ(hub.findChild<QLineEdit*>(QStringLiteral("ImTxtSearchPlace"))->text(), root());
    // The word stands in the office name of one case and in neither folder name, so the hit shows
    // that the search reads the title data.
    hub.findChild<QLineEdit*>(QStringLiteral("ImTxtSearchValue"))->setText(QStringLiteral("南部"));
    hub.cmdSearchClick();
    ASSERT_EQ(list(hub)->topLevelItemCount(), 1);
    QTreeWidgetItem* hit = list(hub)->topLevelItem(0);
    EXPECT_EQ(hit->text(0), QStringLiteral("河川改修"));
    EXPECT_EQ(hit->text(2), QStringLiteral("南部土木事務所"));
    list(hub)->setCurrentItem(hit);
    // Opening a hit selects its folder as the tree would, so the pane and the current folder
    // change as they do there.
    hub.csCmdOpenClick();
    EXPECT_EQ(hub.currentFolder(), root(QStringLiteral("2026/河川改修")));
    EXPECT_EQ(hub.pane(), HubPane::Case);

    hub.findChild<QLineEdit*>(QStringLiteral("ImTxtSearchValue"))->setText(QStringLiteral("該当なし"));
    app.prompter().answer(vbOK);
    hub.cmdSearchClick();
    EXPECT_EQ(texts().last(), crlf({QStringLiteral("検索結果は0件です。"),
                                    QStringLiteral("条件や探す場所を見直してもう一度検索してみてください。")}));

    // The view mode and the texts are kept; the next start searches again.
    hub.findChild<QLineEdit*>(QStringLiteral("ImTxtSearchValue"))->setText(QStringLiteral("北部"));
    hub.close();
    FrmFileSelect again;
    again.Disp();
    EXPECT_EQ(again.viewMode(), 2);
    ASSERT_EQ(list(again)->topLevelItemCount(), 1);
    EXPECT_EQ(list(again)->topLevelItem(0)->text(0), QStringLiteral("道路改良"));
}

// The search's list, like every list with an open button, is worked by the keys alone: a row the
// keys make current is taken as clicked, and Return (or the keypad's Enter) opens it.
TEST_F(FrmFileSelectTest, TheSearchListOpensAFolderByTheKeys) {
    makeCase(QStringLiteral("2026/道路改良"), QStringLiteral("北部土木事務所"));
    makeCase(QStringLiteral("2026/河川改修"), QStringLiteral("北部土木事務所"));
    // The two Enter keys have different key codes, and the keypad's also carries a modifier, so a
    // handler for one would miss the other.
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } opens[] = {{"Return", Qt::Key_Return, Qt::NoModifier}, {"the keypad's Enter", Qt::Key_Enter, Qt::KeypadModifier}};
    for (const auto& o : opens) {
        SCOPED_TRACE(o.name);
        FrmFileSelect hub;
        hub.Disp();
        hub.sspToolClick(1);
        hub.findChild<QLineEdit*>(QStringLiteral("ImTxtSearchValue"))->setText(QStringLiteral("北部"));
        hub.cmdSearchClick();
        ASSERT_EQ(list(hub)->topLevelItemCount(), 2);
        auto* open = hub.findChild<QPushButton*>(QStringLiteral("CsCmdOpen"));
        list(hub)->setFocus();
        list(hub)->clearSelection();
        // Makes the first row current without selecting it, so that the Down key alone has to move
        // to the second row and select it.
        list(hub)->setCurrentItem(list(hub)->topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
        // Switched off so that the check after the key press shows that the key switched it on.
        open->setEnabled(false);
        QTest::keyClick(list(hub), Qt::Key_Down);
        EXPECT_TRUE(open->isEnabled()) << "the row the keys chose counts as clicked";
        QTreeWidgetItem* chosen = list(hub)->currentItem();
        ASSERT_EQ(chosen, list(hub)->topLevelItem(1));
        EXPECT_TRUE(chosen->isSelected());
        // Read before Return, while the row is certain to be the chosen one. The order of the hits
        // is not assumed, which is why the name is taken from the list.
        const QString name = chosen->text(0);
        QTest::keyClick(list(hub), o.key, o.modifiers);
        EXPECT_EQ(hub.currentFolder(), root(QStringLiteral("2026/") + name));
        EXPECT_EQ(hub.pane(), HubPane::Case);
    }
}

// The backup and restore tools exist once for the folder shown and once for the card. What tells
// them apart is the path in the boxes: a backup takes it as the source and a restore as the
// destination.
TEST_F(FrmFileSelectTest, ToolsOpenTheirDialogsOnTheRightFolder) {
    makeCase(QStringLiteral("道路改良"), QStringLiteral("北部土木事務所"));
    const QString folder = root(QStringLiteral("道路改良"));
    FrmFileSelect hub;
    hub.Disp();
    select(hub, folder);
    struct Case {
        const char* tool;
        QString dialog, title, source, dest;
    };
    // An empty source or dest means that the box is not compared, either because it holds a kept
    // setting or because the dialog has no such box.
    const Case cases[] = {
        {"ID_TOOL_BACKUP", QStringLiteral("FrmBackupRestore"), QStringLiteral("バックアップ"), folder, QString()},
        {"ID_TOOL_RESTOR", QStringLiteral("FrmBackupRestore"), QStringLiteral("復元"), QString(), folder},
        {"ID_ｶｰﾄﾞﾊﾞｯｸｱｯﾌﾟ", QStringLiteral("FrmBackupRestore"), QStringLiteral("バックアップ"), card(), QString()},
        {"ID_ｶｰﾄﾞﾚｽﾄｱ", QStringLiteral("FrmBackupRestore"), QStringLiteral("復元"), QString(), card()},
        {"ID_TOOL_OPTION", QStringLiteral("FrmOption"), QStringLiteral("設定"), QString(), QString()},
        {"ID_HELP_VERSION", QStringLiteral("FrmVer"), QStringLiteral("このｼｽﾃﾑについて"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        QStringList shown;
        // Runs in place of the modal loop, notes what came up and rejects it, so nothing is copied
        // or changed.
        ModalRunnerScope runner([&](QDialog& dialog) {
            shown << dialog.objectName() << dialog.windowTitle();
            const auto text = [&](int i) {
                auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i));
                return edit ? edit->text() : QString();
            };
            if (!c.source.isEmpty()) {
                EXPECT_EQ(text(0), c.source);
            }
            if (!c.dest.isEmpty()) {
                EXPECT_EQ(text(1), c.dest);
            }
            dialog.reject();
            return int(QDialog::Rejected);
        });
        hub.toolClick(QString::fromUtf8(c.tool));
        // The list has exactly one name and one title, so a second dialog opened by the same tool
        // would show up here as well.
        EXPECT_EQ(shown, (QStringList{c.dialog, c.title}));
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    EXPECT_TRUE(hub.isVisible()) << "dialogs leave the hub shown";
}

TEST_F(FrmFileSelectTest, ACompletedBackupRefillsTheTree) {
    FrmFileSelect hub;
    hub.Disp();
    select(hub, card());
    // Made behind the hub's back after the tree was filled. The tree does not watch the disk, so
    // the node can come just from a refill.
    QDir().mkpath(root(QStringLiteral("後から作成")));
    ASSERT_EQ(node(hub, root(QStringLiteral("後から作成"))), nullptr);
    const QString dest = app.path(QStringLiteral("backup"));
    QDir().mkpath(dest);
    // The source box is left as the tool filled it, with the card folder, and just the destination
    // is set.
    ModalRunnerScope runner([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(dest);
        dialog.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        return dialog.result();
    });
    // Yes to the question and OK to the report, in the order in which they come.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    hub.toolClick(QStringLiteral("ID_TOOL_BACKUP"));
    EXPECT_EQ(texts().last(), QStringLiteral("バックアップが完了しました。"));
    EXPECT_NE(node(hub, root(QStringLiteral("後から作成"))), nullptr);
    EXPECT_EQ(hub.currentFolder(), card()) << "the folder shown last is shown again";
}

// A backup of the root, whose files all lie in its case folders: 開始 says that it holds nothing to
// back up and that the sub-folder option would take them, asks nothing and writes nothing; the
// dialog stays open for the option or another folder.
TEST_F(FrmFileSelectTest, ABackupOfTheRootSaysItsFilesLieInItsSubFolders) {
    makeCase(QStringLiteral("道路改良"), QStringLiteral("北部土木事務所"));
    const QString dest = app.path(QStringLiteral("backup"));
    QDir().mkpath(dest);
    // A file of an earlier set lies in the destination, so that a run that started by clearing or
    // overwriting it would be noticed.
    writeFile(dest + QStringLiteral("/Qj_Pelvaro_09.LST"), "an earlier set");
    FrmFileSelect hub;
    hub.Disp();
    select(hub, root());
    bool stayedOpen = false;
    ModalRunnerScope runner([&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("Text1_1"))->setText(dest);
        dialog.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
        // The result is read right after the click, before reject sets it; a run that had
        // completed would have accepted the dialog.
        stayedOpen = dialog.result() != QDialog::Accepted;
        dialog.reject();
        return int(QDialog::Rejected);
    });
    app.prompter().clear();
    // One answer for one box: were the start question asked too, the count of the texts below
    // would not be 1.
    app.prompter().answer(vbOK);
    hub.toolClick(QStringLiteral("ID_TOOL_BACKUP"));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].startsWith(QStringLiteral("バックアップ元\r\n") + root() +
                                      QStringLiteral("\r\nの直下にはバックアップするファイルがありません。")))
        << texts()[0].toStdString();
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("『ｻﾌﾞﾌｫﾙﾀﾞもﾊﾞｯｸｱｯﾌﾟ対象とする』")));
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(QDir(dest).entryList(QDir::Files), QStringList{QStringLiteral("Qj_Pelvaro_09.LST")});
    EXPECT_EQ(readFile(dest + QStringLiteral("/Qj_Pelvaro_09.LST")), "an earlier set");
}

// Checks the guide for the root, then changes the root, cancels with a valid root, and cancels
// once the root is gone.
TEST_F(FrmFileSelectTest, TheRootGuideAndAChangedRoot) {
    FrmFileSelect hub;
    hub.Disp();
    focusTree(hub);
    select(hub, card());
    hub.findChild<QPushButton*>(QStringLiteral("CmdNewData"))->setFocus();
    select(hub, root());
    tree(hub)->setFocus();
    // The full guide, expected once the root is selected and the tree has the focus. Right after
    // the start on the root the caption begins with a wording in half-width kana instead.
    EXPECT_EQ(label(hub, "PanRightCaption")->text(),
              QStringLiteral("ルートフォルダにはデータを作成することはできません。\r\n\r\n"
                             "案件毎に『フォルダ』を作成してから作業を開始してください。\r\n\r\n\r\n"
                             "ルートフォルダの変更を行う場合は\r\n『ツール』-『ルートフォルダの変更』\r\n"
                             "をクリックして変更してください。\r\n\r\n\r\n"
                             "初めてご使用される方は『カード保管フォルダ』をクリックして\r\nマスタの整備を行ってください。"
                             "特に都道府県・市区町村の登録を忘れないようにしてください。"));

    const QString other = app.path(QStringLiteral("別ルート"));
    QDir().mkpath(other + QStringLiteral("/案件X"));
    // The folder picker takes its answers from a queue too; the empty string used further down
    // stands for a cancelled choice.
    app.prompter().answerFolder(other);
    hub.toolClick(QStringLiteral("ID_TOOL_ROOTCHANGE"));
    EXPECT_EQ(GetRootPath(), other);
    // The tree is rebuilt from the new root at once, so the folder made below it beforehand has
    // its node.
    EXPECT_EQ(tree(hub)->topLevelItem(0)->text(0), other);
    EXPECT_NE(node(hub, other + QStringLiteral("/案件X")), nullptr);
    EXPECT_TRUE(label(hub, "PanRightCaption")->text().endsWith(
        QStringLiteral("特に都道府県・市区町村の登録を忘れないようにしてください。")));

    // Cancelled with a valid root: nothing; with none: the warning.
    app.prompter().answerFolder(QString());
    hub.toolClick(QStringLiteral("ID_TOOL_ROOTCHANGE"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    // Takes the root away, so that the same cancelled choice now leaves the program without a
    // valid root and brings the warning.
    QDir(other).removeRecursively();
    app.prompter().answerFolder(QString());
    app.prompter().answer(vbOK);
    hub.toolClick(QStringLiteral("ID_TOOL_ROOTCHANGE"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞが設定されていない状態で\r\nｱﾌﾟﾘｹｰｼｮﾝを実行しないで下さい。\r\n"
                                                  "必ずﾙｰﾄﾌｫﾙﾀﾞの設定を行ってください。\r\n")});
}

// A root folder and a folder last shown whose paths hold letters CP932 has no form for are kept
// whole: the next start shows the tree from the chosen root, returns to the last folder and says
// nothing, where it once said that the existing root "does not exist".
TEST_F(FrmFileSelectTest, ARootOfAnyLettersIsKeptWholeForTheNextStart) {
    // The first name has a letter outside CP932; the second begins with a character that takes two
    // UTF-16 units, so it also shows that such a pair is not split.
    for (const QString& name : {QStringLiteral("ルート ä"), QStringLiteral("𠮷野")}) {
        SCOPED_TRACE(name.toStdString());
        const QString chosen = app.path(name);
        const QString last = chosen + QStringLiteral("/案件 ö");
        // makeCase builds below the usual root, so the case is made there under a plain name and
        // then moved to its place below the chosen root.
        makeCase(QStringLiteral("x"), QStringLiteral("東部事務所"));
        ASSERT_TRUE(QDir().mkpath(chosen));
        ASSERT_TRUE(QDir().rename(root(QStringLiteral("x")), last));
        {
            FrmFileSelect hub;
            hub.Disp();
            app.prompter().answerFolder(chosen);
            hub.toolClick(QStringLiteral("ID_TOOL_ROOTCHANGE"));
            select(hub, last);
            EXPECT_EQ(hub.pane(), HubPane::Case);
            // Closed and destroyed before the next hub starts, which then has to rely on the
            // stored paths alone.
            hub.close();
        }
        FrmFileSelect again;
        again.Disp();
        EXPECT_EQ(texts(), QStringList());
        EXPECT_EQ(tree(again)->topLevelItem(0)->text(0), chosen);
        EXPECT_EQ(again.currentFolder(), last);
        EXPECT_EQ(again.pane(), HubPane::Case);
        // The settings file holds what other readers of it always read there.
        EXPECT_EQ(profile::readString(AppContext::current().writablePath(QStringLiteral("QjSystem.ini")),
                                      QStringLiteral("RootPath"), QStringLiteral("Path")),
                  cp932::decode(cp932::encode(chosen)));
        // The entry read above holds just what CP932 can carry, which differs from the chosen
        // path, so the whole path must be kept in some other way.
        again.close();
        // Puts the usual root back, since the second name starts again with a hub on it.
        SetRootPath(root());
    }
}

// The option form opens for a case with an area and is refused for one without, although its tool
// is enabled for both: the check is made at the click.
TEST_F(FrmFileSelectTest, TheOptionFormsNeedANeighbourhoodArea) {
    Screens screens({QStringLiteral("FrmBaishuKakaku"), QStringLiteral("FrmChosei")});
    makeCase(QStringLiteral("道路改良"), QStringLiteral("北部土木事務所"), 1);
    makeCase(QStringLiteral("区域未登録"), QStringLiteral("西部土木事務所"), 0, false);
    FrmFileSelect hub;
    hub.Disp();
    struct Case {
        QString folder;
        const char* tool;
        QString form;
        QString message;
    };
    const Case cases[] = {
        {root(QStringLiteral("道路改良")), "ID_OPTION_02", QStringLiteral("FrmChosei"), QString()},
        {root(QStringLiteral("区域未登録")), "ID_OPTION_02", QString(),
         QStringLiteral("土地価格調整内訳表（分類明細）を行うには『近隣地域』が必要です。\r\n『近隣地域登録』を行ってください。")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // The first case leaves the hub hidden behind the screen it opened; without this the
        // visibility check of the second would fail.
        hub.show();
        select(hub, c.folder);
        RecordingScreen::calls.clear();
        app.prompter().clear();
        if (!c.message.isEmpty())
            app.prompter().answer(vbOK);
        EXPECT_TRUE(hub.tools().isEnabled(QString::fromUtf8(c.tool)));
        // The acquisition-price sheet has no variant by land category: its entry stays greyed.
        EXPECT_FALSE(hub.tools().isEnabled(QStringLiteral("ID_OPTION_01")));
        hub.toolClick(QString::fromUtf8(c.tool));
        // An empty form name marks the refused case: one message, no call and the hub still shown.
        if (c.form.isEmpty()) {
            EXPECT_TRUE(RecordingScreen::calls.empty());
            EXPECT_EQ(texts(), QStringList{c.message});
            EXPECT_TRUE(hub.isVisible());
        } else {
            ASSERT_EQ(RecordingScreen::calls.size(), 1u);
            EXPECT_EQ(RecordingScreen::calls[0].form, c.form);
            EXPECT_EQ(RecordingScreen::calls[0].path, c.folder);
            EXPECT_EQ(RecordingScreen::calls[0].args, QVariantList{1});
            EXPECT_FALSE(hub.isVisible());
        }
    }
}

// A case whose Osmira.MDB is damaged or empty: the hub says so as it shows the folder, and every
// step and option form that reads the file says that once more and nothing else, never that data
// is missing; nothing opens. A whole case that holds nothing gets each step's own message.
TEST_F(FrmFileSelectTest, ACaseFileThatCannotBeReadIsNoCaseWithoutData) {
    const QStringList forms{QStringLiteral("FrmHendo"),        QStringLiteral("FrmHyokaPrint"),
                            QStringLiteral("FrmHijunKakaku"),  QStringLiteral("FrmHyojunKakaku"),
                            QStringLiteral("FrmBaishuKakaku"), QStringLiteral("FrmZanchiHyo"),
                            QStringLiteral("FrmChosei")};
    Screens screens(forms);
    // The first two are complete cases whose Osmira.MDB is overwritten below, one with bytes that
    // are no database and one with nothing. The third keeps whole databases that hold no rows.
    makeCase(QStringLiteral("破損"), QStringLiteral("北部土木事務所"));
    makeCase(QStringLiteral("空ファイル"), QStringLiteral("北部土木事務所"));
    CaseFolder(root(QStringLiteral("未入力"))).close();
    const QByteArray damaged(8192, 'x');
    writeFile(root(QStringLiteral("破損/Osmira.MDB")), damaged);
    writeFile(root(QStringLiteral("空ファイル/Osmira.MDB")), QByteArray());
    const QString chosei = QStringLiteral("土地価格調整内訳表（分類明細）を行うには『近隣地域』が必要です。\r\n"
                                          "『近隣地域登録』を行ってください。");
    FrmFileSelect hub;
    hub.Disp();
    struct Folder {
        QString name;
        const char* said;  // in the box the hub shows as it shows the folder; "" for none
    };
    const Folder folders[] = {
        {QStringLiteral("破損"), "破損しています"},
        {QStringLiteral("空ファイル"), "空のファイル(0バイト)"},
        {QStringLiteral("未入力"), ""},
    };
    for (const Folder& f : folders) {
        SCOPED_TRACE(f.name.toStdString());
        const QString folder = root(f.name);
        app.prompter().clear();
        // An empty text marks the folder whose file can be read, for which no box is expected on
        // selection.
        const bool broken = *f.said != 0;
        if (broken)
            app.prompter().answer(vbOK);
        select(hub, folder);
        ASSERT_EQ(texts().size(), broken ? 1 : 0);
        // The box shown on selection is kept, as the steps below must repeat exactly this text for
        // a file that cannot be read.
        const QString damage = broken ? texts()[0] : QString();
        if (broken) {
            EXPECT_TRUE(damage.contains(folder + QStringLiteral("/Osmira.MDB"))) << damage.toStdString();
            EXPECT_TRUE(damage.contains(QString::fromUtf8(f.said))) << damage.toStdString();
        }
        ASSERT_EQ(hub.pane(), HubPane::Case);
        // Each step that checks the case before its screen opens, then the option form.
        for (const int index : {16, 26, 17, 21, 23, 30, -1}) {
            // Index -1 stands for the option form, which is reached through the toolbar and has no
            // menu index.
            SCOPED_TRACE(index);
            RecordingScreen::calls.clear();
            app.prompter().clear();
            app.prompter().answer(vbOK);
            if (index < 0)
                hub.toolClick(QStringLiteral("ID_OPTION_02"));
            else
                hub.sspMenuClick(index);
            EXPECT_TRUE(RecordingScreen::calls.empty());
            EXPECT_TRUE(hub.isVisible());
            // Three outcomes: the damage text when the file cannot be read, the option form's own
            // text, or the text that belongs to the menu entry. The list compared has one element,
            // so a second message would fail the check.
            const QString expected = broken ? damage : index < 0 ? chosei : hubMenuMessageText(*hubMenuItem(index));
            EXPECT_EQ(texts(), QStringList{expected});
        }
    }
    // The contents are unchanged after all the steps: the hub neither repairs the file nor puts a
    // fresh one in its place.
    EXPECT_EQ(readFile(root(QStringLiteral("破損/Osmira.MDB"))), damaged);
    EXPECT_EQ(readFile(root(QStringLiteral("空ファイル/Osmira.MDB"))), QByteArray());
}

// 削除 with the focus gone from the tree (a box shown as a damaged folder opened takes it):
// nothing is deleted, the user is told that the tree's selection is what is deleted, and the tree
// has the focus again, so that the next 削除 asks about the folder selected there. In the search
// pane the user is told to switch to the tree.
TEST_F(FrmFileSelectTest, DeleteWithoutTheTreesFocusSaysWhatItDeletes) {
    makeCase(QStringLiteral("破損"), QStringLiteral("北部土木事務所"));
    const QString folder = root(QStringLiteral("破損"));
    // The damage serves to raise a box on selection, the situation in which the tree loses its
    // focus in use.
    writeFile(folder + QStringLiteral("/Osmira.MDB"), QByteArray(8192, 'x'));
    FrmFileSelect hub;
    hub.Disp();
    focusTree(hub);
    app.prompter().answer(vbOK);
    select(hub, folder);
    ASSERT_EQ(texts().size(), 1);
    // Taken away explicitly, because the recorded box is no real window and does not take the
    // focus itself.
    tree(hub)->clearFocus();
    ASSERT_FALSE(tree(hub)->hasFocus());

    app.prompter().clear();
    app.prompter().answer(vbOK);
    // Told and not asked: the folder is still there afterwards, and the focus is back in the tree,
    // so the same command can be repeated.
    hub.toolClick(QStringLiteral("ID_EDIT_CUT"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ﾌｫﾙﾀﾞの削除は、ﾂﾘｰで選択したﾌｫﾙﾀﾞに行います。\r\n"
                                                  "ﾂﾘｰの選択を確かめて、\r\nもう一度『削除』を行ってください。")});
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(tree(hub)->hasFocus());

    app.prompter().clear();
    app.prompter().answer(vbYes);
    // Now the tree has the focus, and the question names the folder, so the user sees what would
    // go.
    hub.toolClick(QStringLiteral("ID_EDIT_CUT"));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("「破損」"))) << texts()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));

    hub.findChild<QPushButton*>(QStringLiteral("sspTool_1"))->click();
    // With the focus in the hit list the command could be taken to mean the hit; the text sends
    // the user back to the tree view.
    list(hub)->setFocus();
    app.prompter().clear();
    app.prompter().answer(vbOK);
    hub.toolClick(QStringLiteral("ID_EDIT_CUT"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("ﾌｫﾙﾀﾞの削除は、『ﾂﾘｰ表示』に切り替えて\r\n"
                                                  "削除するﾌｫﾙﾀﾞをﾂﾘｰで選択してから行ってください。")});
}

// A damaged folder clicked in the tree, in the program's frame: its box, shown through the
// program's own prompter, closes leaving no window active. The tree gets the focus back, so that
// 削除 then asks about the folder selected there.
TEST_F(FrmFileSelectTest, AClickOnADamagedFolderLeavesTheTreeItsFocus) {
    makeCase(QStringLiteral("破損"), QStringLiteral("北部土木事務所"));
    const QString folder = root(QStringLiteral("破損"));
    writeFile(folder + QStringLiteral("/Osmira.MDB"), QByteArray(8192, 'x'));
    // The frame creates the hub by its name, so the name has to be registered before the frame's
    // Disp.
    registerForm(QStringLiteral("FrmFileSelect"), [] { return static_cast<QWidget*>(new FrmFileSelect); });
    auto frame = std::make_unique<MDIFormMain>();
    frame->Disp();
    // The frame opens maximised; it is brought to a normal size so that the resize takes effect.
    frame->showNormal();
    frame->resize(1024, 768);
    auto* hub = frame->findChild<FrmFileSelect*>(QStringLiteral("FrmFileSelect"));
    ASSERT_NE(hub, nullptr);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    tree(*hub)->setFocus();
    ASSERT_TRUE(tree(*hub)->hasFocus());
    {
        QtPrompter shown;
        // The real prompter is in force inside this block. After it the recording one is back and
        // takes the answer queued for the deletion.
        PrompterScope scope(&shown);
        QString said;
        // Arranged before the click, because the click does not return until the box has been
        // closed.
        actOnNextModal<QMessageBox>([&](QMessageBox& box) {
            said = box.text();
            QTest::keyClick(&box, Qt::Key_Return);
        });
        QTreeWidget* tvw = tree(*hub);
        QTest::mouseClick(tvw->viewport(), Qt::LeftButton, {}, tvw->visualItemRect(node(*hub, folder)).center());
        EXPECT_TRUE(said.contains(QStringLiteral("破損しています"))) << said.toStdString();
    }
    // Closing the box leaves the window system to activate the frame again, which takes a moment,
    // and without an active frame the tree could not have the focus.
    EXPECT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    EXPECT_TRUE(tree(*hub)->hasFocus());
    app.prompter().answer(vbYes);
    hub->toolClick(QStringLiteral("ID_EDIT_CUT"));
    ASSERT_EQ(texts().size(), 1);
    EXPECT_TRUE(texts()[0].contains(QStringLiteral("「破損」"))) << texts()[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder));
    frame->close();
    unregisterForm(QStringLiteral("FrmFileSelect"));
}

// The program started twice: the frame opens maximised and shows the hub in it. The left pane's
// width the user left comes back, and the menu keeps the rest of the window, never less than it
// needs to show its panels.
TEST_F(FrmFileSelectTest, TheMenuPaneSurvivesARestart) {
    Screens screens({QStringLiteral("FrmTitle")});
    registerForm(QStringLiteral("FrmFileSelect"), [] { return static_cast<QWidget*>(new FrmFileSelect); });
    makeCase(QStringLiteral("道路改良"), QStringLiteral("北部土木事務所"));
    // One start of the program up to the first layout; without processing the events the splitter
    // would not have its final sizes.
    const auto start = [] {
        auto frame = std::make_unique<MDIFormMain>();
        frame->Disp();
        QApplication::processEvents();
        return frame;
    };
    const auto hubOf = [](MDIFormMain& frame) {
        return frame.findChild<FrmFileSelect*>(QStringLiteral("FrmFileSelect"));
    };
    // The width the menu's panels need, and the width its scrolling pane gives them.
    const auto menuNeeds = [](FrmFileSelect& hub) {
        return hub.findChild<QWidget*>(QStringLiteral("PanMenu"))->minimumSizeHint().width();
    };
    // maximumViewportSize is the viewport as it would be without scroll bars, so a bar that
    // happens to show does not change the result.
    const auto menuRoom = [](FrmFileSelect& hub) {
        return hub.findChild<QScrollArea*>(QStringLiteral("VsVP"))->maximumViewportSize().width();
    };
    int leftWidth = 0;
    {
        auto frame = start();
        FrmFileSelect* hub = hubOf(*frame);
        ASSERT_NE(hub, nullptr);
        select(*hub, root(QStringLiteral("道路改良")));
        auto* spt = hub->findChild<QSplitter*>(QStringLiteral("Spt"));
        // Below this width a third for the tree could come near the smallest strip and the kept
        // width could not be told from the limit.
        ASSERT_GT(spt->width(), 700);
        // The user drags the handle to a third of the width.
        leftWidth = spt->width() / 3;
        spt->setSizes({leftWidth, spt->width() - leftWidth - spt->handleWidth()});
        QApplication::processEvents();
        // Read back from the splitter, which may have moved the handle to respect the smallest
        // sizes of its panes.
        leftWidth = spt->sizes()[0];
        frame->close();
    }
    // Two restarts, because a width that shifts a little with each save and restore would show in
    // the second one.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        auto frame = start();
        FrmFileSelect* hub = hubOf(*frame);
        ASSERT_NE(hub, nullptr);
        auto* spt = hub->findChild<QSplitter*>(QStringLiteral("Spt"));
        // The width the user left, as far as it leaves the menu its panels' width (or, in a
        // window too narrow for both, all but a strip of the tree).
        const int total = spt->width() - spt->handleWidth();
        // The panels' width plus what the pane's frame takes, but at most the total less 120. With
        // 1000 in total, panels of 600 and a frame of 20, the menu needs 620 and the tree may keep
        // up to 380; with 700 in total the menu is held to 580 and the tree keeps 120.
        const int menu = std::min(menuNeeds(*hub) + (spt->widget(1)->width() - menuRoom(*hub)), total - 120);
        // The tree has the width the user left unless the menu's need is greater. The 2 pixels
        // allow for rounding in the splitter.
        EXPECT_NEAR(spt->sizes()[0], std::min(leftWidth, total - menu), 2);
        EXPECT_GE(spt->sizes()[1], menu - 2) << "the menu keeps its room";
        EXPECT_GE(spt->sizes()[0], 118) << "a strip of the tree stays";
        frame->close();
    }

    // A saved width wider than the window leaves the menu the width it needs.
    WriteIni(QStringLiteral("FrmFileSelect"), QStringLiteral("SptPanesWidth:Spt:0"),
             AppContext::current().writablePath(QStringLiteral("WindowPos.ini")), QStringLiteral("9000000"));
    // Starts with the huge width just written; taken as it stands it would push the menu out of
    // the window.
    auto frame = start();
    FrmFileSelect* hub = hubOf(*frame);
    select(*hub, root(QStringLiteral("道路改良")));
    QApplication::processEvents();
    auto* spt = hub->findChild<QSplitter*>(QStringLiteral("Spt"));
    // The 120 is the strip left to the tree, and a further 20 is allowed because the frame around
    // the panels is not counted here.
    EXPECT_GE(spt->sizes()[1], std::min(menuNeeds(*hub), spt->width() - spt->handleWidth() - 120 - 20))
        << "the menu keeps its room";
    frame->close();
    unregisterForm(QStringLiteral("FrmFileSelect"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// On a small screen the hub still fits its frame: the menu keeps its panels' width while the
// window has room for them and a strip of the tree, else it takes what is left and scrolls.
TEST_F(FrmFileSelectTest, TheHubFitsANarrowFrameWithItsMenuScrolling) {
    registerForm(QStringLiteral("FrmFileSelect"), [] { return static_cast<QWidget*>(new FrmFileSelect); });
    makeCase(QStringLiteral("道路改良"), QStringLiteral("北部土木事務所"));
    auto frame = std::make_unique<MDIFormMain>();
    frame->Disp();
    QApplication::processEvents();
    auto* hub = frame->findChild<FrmFileSelect*>(QStringLiteral("FrmFileSelect"));
    ASSERT_NE(hub, nullptr);
    auto* spt = hub->findChild<QSplitter*>(QStringLiteral("Spt"));
    // Measured once from the panels themselves, so the test follows the font and style it runs
    // with.
    const int panels = hub->findChild<QWidget*>(QStringLiteral("PanMenu"))->minimumSizeHint().width();
    for (const int width : {1600, 1024, 800}) {
        SCOPED_TRACE(width);
        // Set back from maximised for the resize to hold; the widths then go from roomy to too
        // narrow for both panes.
        frame->showNormal();
        frame->resize(width, 700);
        QApplication::processEvents();
        auto* area = frame->findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
        // A smallest width asked for by the hub would make the window wider than the size it was
        // given, so the real widths are compared.
        EXPECT_LE(hub->window()->width(), width);
        EXPECT_LE(hub->parentWidget()->width(), area->viewport()->width()) << "the hub fits its frame";
        EXPECT_GE(spt->sizes()[0], 100) << "a strip of the tree stays";
        // Selected in each round, so that the menu pane is the one being laid out at this width.
        select(*hub, root(QStringLiteral("道路改良")));
        QApplication::processEvents();
        // The menu's panels show whole where the hub has room for them and a strip of the tree.
        EXPECT_GE(spt->sizes()[1], std::min(panels, spt->width() - spt->handleWidth() - 120) - 2);
    }
    frame->close();
    unregisterForm(QStringLiteral("FrmFileSelect"));
}

}  // namespace

// On a 1024×768 screen the tree shows its folders' names whole beside a menu whose panels show
// whole too; a name longer than the pane (the root's full path) scrolls rather than being cut.
TEST_F(FrmFileSelectTest, TheTreeShowsItsNamesWholeOnA1024Screen) {
    registerForm(QStringLiteral("FrmFileSelect"), [] { return static_cast<QWidget*>(new FrmFileSelect); });
    // Names of the length used in practice, one of them a level deeper, where the indentation
    // takes part of the pane.
    for (const char* name : {"国道1号線道路改良工事", "県道23号線拡幅工事（北部）", "2026年度/一級河川改修工事"})
        makeCase(QString::fromUtf8(name), QStringLiteral("北部土木事務所"));
    auto frame = std::make_unique<MDIFormMain>();
    frame->Disp();
    frame->showNormal();
    frame->resize(1024, 768);
    QApplication::processEvents();
    auto* hub = frame->findChild<FrmFileSelect*>(QStringLiteral("FrmFileSelect"));
    ASSERT_NE(hub, nullptr);
    select(*hub, root(QStringLiteral("国道1号線道路改良工事")));
    // Items in a collapsed branch have no rectangle on the view, so the tree is opened before it
    // is measured.
    tree(*hub)->expandAll();
    QApplication::processEvents();

    QTreeWidget* tvw = tree(*hub);
    // The right edge a name needs: where the item starts, the icon, the text in the tree's font
    // and 8 pixels for the gaps between them.
    const auto needs = [tvw](QTreeWidgetItem* item) {
        return tvw->visualItemRect(item).left() + tvw->iconSize().width() +
               tvw->fontMetrics().horizontalAdvance(item->text(0)) + 8;
    };
    for (QTreeWidgetItemIterator it(tvw); *it; ++it) {
        SCOPED_TRACE((*it)->text(0).toStdString());
        // The root may be wider than the pane, but its item has to span the whole path so that
        // scrolling reaches the end. QRect::right() is one less than left plus width, hence the 1
        // added.
        if (*it == tvw->topLevelItem(0))
            EXPECT_GE(tvw->visualItemRect(*it).right() + 1, needs(*it)) << "the root's path is reached by scrolling";
        else
            EXPECT_LE(needs(*it), tvw->viewport()->width()) << "the name shows whole";
    }
    auto* spt = hub->findChild<QSplitter*>(QStringLiteral("Spt"));
    // The tree's names must not be gained at the menu's cost, so its panels are measured in the
    // same layout.
    EXPECT_GE(spt->sizes()[1], hub->findChild<QWidget*>(QStringLiteral("PanMenu"))->minimumSizeHint().width())
        << "the menu's panels show whole";
    frame->close();
    unregisterForm(QStringLiteral("FrmFileSelect"));
}
