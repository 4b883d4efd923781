#include "gui/shell/FrmSettei.h"

#include "core/records/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HubRoot.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QPointer>
#include <QRadioButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::CaseFolder;

namespace {

// Stands in for the hub. Its LoadData is reachable by name through Qt's meta-object system, and it
// counts the calls so that a test can tell one reload from two. Declaring a Q_OBJECT class in a
// .cpp is why the .moc is included at the end.
class SetteiHub : public QWidget {
    Q_OBJECT
public:
    Q_INVOKABLE void LoadData() { ++loads; }
    int loads = 0;
};

// Owns the case folder and the hub that the screen works on, and opens the screen the way the
// program does, by its registered name.
class FrmSetteiTest : public test::AppTest {
protected:
    FrmSetteiTest() { RegisterProgramForms(); }
    // Runs before the members are destroyed, so a closed screen is gone before its hub and case
    // folder are.
    ~FrmSetteiTest() override { flushDeletes(); }
    // No event loop runs between the steps of a test, so pending deferred deletes are carried out
    // by hand.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    FrmSettei* open() {
        // Hidden first, so that a visible hub later proves that the screen brought it back.
        hub.hide();
        auto* form = qobject_cast<FrmSettei*>(CreateFormByName(QStringLiteral("FrmSettei")));
        callDisp(form, &hub, folder.path());
        return form;
    }
    // Builds the object name from option n (1 to 3) and button i (0 or 1); n = 3 and i = 1 give
    // OptOptionPrint03_1.
    static QRadioButton* option(QWidget* form, int n, int i) {
        return form->findChild<QRadioButton*>(QStringLiteral("OptOptionPrint0%1_%2").arg(n).arg(i));
    }
    // The states of the three options: "0", "1" or "-" for neither.
    static QString options(QWidget* form) {
        QString out;
        for (int n = 1; n <= 3; ++n)
            out += option(form, n, 0)->isChecked() ? QLatin1Char('0') : option(form, n, 1)->isChecked() ? QLatin1Char('1') : QLatin1Char('-');
        return out;
    }
    static QLineEdit* text(QWidget* form, const char* name) { return form->findChild<QLineEdit*>(QLatin1String(name)); }
    // Reads the column straight from the database, so it shows what was written and not what the
    // screen holds. A column name cannot be bound as a parameter, hence the arg().
    QVariant column(const char* name) {
        return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_TITLE WHERE F_CODE = 1").arg(QLatin1String(name)));
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    SetteiHub hub;
};

TEST_F(FrmSetteiTest, LoadsChangesSavesAndReopensWithTheOptions) {
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    // The 7 matches neither button of option 1, which is why the states read "-10" once the screen
    // is open.
    folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JIMUSHO_NAME = '改築工事', F_OPTION_PRINT01 = 7, "
                                           "F_OPTION_PRINT02 = 1, F_PRINT02_TITLE1 = '墓　地' WHERE F_CODE = 1"));
    QPointer<FrmSettei> form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("設定:【") + folder.path() + QStringLiteral("】"));
    EXPECT_EQ(options(form), QStringLiteral("-10"));
    EXPECT_EQ(text(form, "OptTextPrint02_0")->text(), QStringLiteral("墓　地"));
    EXPECT_FALSE(form->tools().isShown(QStringLiteral("ID_EDIT")));

    // With neither button chosen the stored value stays.
    text(form, "OptTextPrint03_0")->setText(QStringLiteral("バス停・ﾓﾉﾚｰﾙ"));
    option(form, 3, 1)->setChecked(true);
    form->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    // Still 7: a save with neither button chosen must not turn an unknown value into 0 or 1.
    EXPECT_EQ(column("F_OPTION_PRINT01").toInt(), 7);
    EXPECT_EQ(column("F_OPTION_PRINT03").toInt(), 1);
    EXPECT_EQ(column("F_PRINT03_TITLE1").toString(), QStringLiteral("バス停・ﾓﾉﾚｰﾙ"));

    // Closing saves without asking and brings the hub back to read the options.
    option(form, 1, 1)->setChecked(true);
    option(form, 2, 0)->setChecked(true);
    form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    // Without this the QPointer would still hold the closed screen.
    flushDeletes();
    EXPECT_FALSE(form);
    EXPECT_EQ(column("F_OPTION_PRINT01").toInt(), 1);
    EXPECT_EQ(column("F_OPTION_PRINT02").toInt(), 0);
    EXPECT_EQ(column("F_PRINT02_TITLE1").toString(), QStringLiteral("墓　地")) << "kept though not in use";
    EXPECT_EQ(column("F_JIMUSHO_NAME").toString(), QStringLiteral("改築工事"));
    EXPECT_TRUE(hub.isVisible());
    // One reload for the whole session: the save before it did not call the hub.
    EXPECT_EQ(hub.loads, 1);

    form = open();
    // Option 1 was set to 1 and option 2 to 0 before the close, and option 3 was saved as 1
    // earlier.
    EXPECT_EQ(options(form), QStringLiteral("101"));
    EXPECT_EQ(text(form, "OptTextPrint03_0")->text(), QStringLiteral("バス停・ﾓﾉﾚｰﾙ"));
    form->close();
}

// A missing title row reads as all options 0; the row appears on close and not on opening.
TEST_F(FrmSetteiTest, ACaseWithoutTitleOpensClearedAndClosingCreatesTheTitle) {
    FrmSettei* form = open();
    EXPECT_EQ(options(form), QStringLiteral("000"));
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 0);
    form->close();
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 1);
    EXPECT_EQ(column("F_KAMI3").toInt(), 1);
}

TEST_F(FrmSetteiTest, AForeignCaseDatabaseClosesTheScreenWritingNothing) {
    folder.osmira().execute(QStringLiteral("DELETE FROM T_VER"));
    // Queued before open() because the box comes up while the screen is still loading.
    app.prompter().answer(vbOK);
    QPointer<FrmSettei> form = open();
    flushDeletes();
    EXPECT_FALSE(form);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.endsWith(QStringLiteral("指定し直してください。(T_VERなし)")));
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 0);
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hub.loads, 1);
}

TEST_F(FrmSetteiTest, AFailedSaveIsReportedAndTheScreenStillCloses) {
    QPointer<FrmSettei> form = open();
    // Dropped after the screen has loaded, so that loading succeeds and saving alone fails.
    folder.osmira().execute(QStringLiteral("DROP TABLE T_TITLE"));
    app.prompter().answer(vbOK);
    form->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    // Closing says it in one question: No stays, Yes closes without the change.
    app.prompter().answer(vbNo);
    form->close();
    flushDeletes();
    ASSERT_TRUE(form);
    app.prompter().answer(vbYes);
    form->close();
    flushDeletes();
    EXPECT_FALSE(form);
    // Box 0 comes from the save button, box 1 from the close answered No and box 2 from the close
    // answered Yes.
    ASSERT_EQ(app.prompter().boxes().size(), 3);
    EXPECT_EQ(app.prompter().boxes()[0].title, QStringLiteral("原因不明ｴﾗｰ"));
    for (int i : {1, 2}) {
        EXPECT_TRUE(app.prompter().boxes()[i].text.contains(QStringLiteral("原因不明のｴﾗｰが発生しました。")));
        EXPECT_TRUE(app.prompter().boxes()[i].text.contains(QStringLiteral("変更を保存せずに閉じますか？")));
    }
    // The close answered No must not reload the hub; just the one that went through does.
    EXPECT_EQ(hub.loads, 1);
}

TEST_F(FrmSetteiTest, EnterInTheRegionTitleMovesToTheUseTitleOnly) {
    FrmSettei* form = open();
    QLineEdit* region = text(form, "OptTextPrint02_0");
    QLineEdit* use = text(form, "OptTextPrint02_1");
    region->setFocus();
    QTest::keyClick(region, Qt::Key_Return);
    // The form's own focusWidget() is asked because it remembers the focused child even when the
    // window is not active.
    EXPECT_EQ(form->focusWidget(), use);
    QTest::keyClick(use, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), use);
    form->close();
}

TEST_F(FrmSetteiTest, OpenedFromTheHubItsLandCategoryOptionTurnsTheHubsOptionPanelOn) {
    const QString root = app.path(QStringLiteral("Dat"));
    const QString card = test::makeHubRoot(root);
    CaseFolder caseFolder(root + QStringLiteral("/道路改良"));
    caseFolder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    caseFolder.addArea(1);
    // Lets go of the databases before the hub and the settings screen open the same case.
    caseFolder.close();

    MDIFormMain frame;
    auto* hubForm = new FrmFileSelect;
    hubForm->Disp();
    frame.show();
    auto* tree = hubForm->findChild<QTreeWidget*>(QStringLiteral("Tvw"));
    // Walks nested items too; the hub acts on the current item, so the case must be selected
    // before the menu click.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("道路改良"))
            tree->setCurrentItem(*it);
    QPushButton* optionPanel = hubForm->findChild<QPushButton*>(QStringLiteral("sspMenu_27"));
    ASSERT_NE(optionPanel, nullptr);
    // isHidden() tells whether the button itself was hidden, whatever the visibility of its
    // parents, which matters while the hub is out of sight.
    EXPECT_TRUE(optionPanel->isHidden());

    hubForm->sspMenuClick(2);
    QPointer<FrmSettei> form;
    // The screen is not returned by the menu click, so it is looked up among the frame's
    // subwindows by type.
    for (QMdiSubWindow* sub : frame.mdiArea()->subWindowList())
        if (auto* f = qobject_cast<FrmSettei*>(sub->widget()))
            form = f;
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(hubForm->isVisible());
    option(form, 1, 1)->setChecked(true);
    form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    flushDeletes();
    EXPECT_FALSE(form);
    EXPECT_TRUE(hubForm->isVisible());
    EXPECT_FALSE(optionPanel->isHidden()) << "the hub read the new option";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

}  // namespace

#include "FrmSetteiTest.moc"
