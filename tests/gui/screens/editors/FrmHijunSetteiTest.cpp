/*
 * Checks the screen that edits how comparison results are calculated, from its group list to the
 * rows it stores in T_HIJUNSETTEI. The fixture prepares a case folder, and open shows the screen
 * with a plain widget as its hub, hidden beforehand so that its return can be seen. The tests then
 * search, open a group, change settings and close, counting the stored rows over a fresh
 * connection. Closing deletes the form later, so flushDeletes must run before the outcome of
 * closing is checked. The last test reaches the same screen through the real hub.
 */
#include "gui/screens/editors/FrmHijunSettei.h"

#include "core/common/AppContext.h"
#include "core/platform/db/Database.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/HubMenu.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/HubRoot.h"
#include "support/TestApp.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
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

// No event loop runs in these tests, so objects released with deleteLater would otherwise stay
// alive.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A case folder whose Hijun.MDB holds the skeletons of 標準住宅地域 and 高度商業地域.
class FrmHijunSetteiTest : public test::AppTest {
protected:
    FrmHijunSetteiTest() : folder(app.path("Case")) {
        RegisterProgramForms();
        test::HijunFixture hijun(folder.hijun());
        hijun.addTables(1, u("標準住宅地域"));
        hijun.addTables(3, u("高度商業地域"));
        // Closed after the skeletons are in, before a screen opens the same folder.
        folder.close();
    }
    ~FrmHijunSetteiTest() override { flushDeletes(); }

    // The returned form may already be closing itself; the test that expects this keeps it in a
    // QPointer.
    FrmHijunSettei* open() {
        hub.hide();
        auto* form = qobject_cast<FrmHijunSettei*>(CreateFormByName(QStringLiteral("FrmHijunSettei")));
        callDisp(form, &hub, folder.path(), {});
        return form;
    }
    template <class W>
    static W* child(QWidget* form, const char* name) {
        return form->findChild<W*>(QLatin1String(name));
    }
    qint64 settingRows() {
        // A new connection reads what is stored in the file and not what the screen holds in
        // memory.
        DatabasePtr db = Database::open(folder.file(QStringLiteral("Hijun.MDB")));
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_HIJUNSETTEI")).toLongLong();
    }

    test::CaseFolder folder;
    QWidget hub;
};

// Follows one session on the screen: search, open, change, save, close.
TEST_F(FrmHijunSetteiTest, ListsOpensEditsAndSavesAGroup) {
    FrmHijunSettei* form = open();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), u("比準計算設定:【") + folder.path() + u("】"));
    auto* chiiki = child<QComboBox>(form, "CboChiiki");
    ASSERT_EQ(chiiki->count(), 3);
    EXPECT_EQ(chiiki->itemText(0), u("(全ての地域)"));
    EXPECT_EQ(chiiki->itemText(2), u("商業地域"));
    // The list stays empty and opening is off until a search has run.
    EXPECT_EQ(form->list()->topLevelItemCount(), 0);
    EXPECT_FALSE(child<QPushButton>(form, "CsCmdOpen")->isEnabled());
    EXPECT_TRUE(child<QWidget>(form, "PanRightBody")->isHidden());

    form->Search();
    ASSERT_EQ(form->list()->topLevelItemCount(), 2);  // individual factors, both names of a group as one
    QTreeWidgetItem* first = form->list()->topLevelItem(0);
    EXPECT_EQ(first->text(0), u("標準住宅地域"));
    EXPECT_EQ(first->text(2), u("個別的要因"));
    form->list()->setCurrentItem(first);
    form->OpenSelected();
    EXPECT_FALSE(child<QWidget>(form, "PanRightBody")->isHidden());
    EXPECT_EQ(child<QLabel>(form, "PanGuide")->text(), u("個別的要因－住宅地域－標準住宅地域"));
    EXPECT_EQ(child<QComboBox>(form, "CboKeta")->currentText(), u("小数点２桁"));
    // The example text follows the settings: 93.1125 cut at the third decimal gives 93.11. It is
    // replaced when the calculation basis changes below.
    EXPECT_EQ(child<QLabel>(form, "LblKijunMsg")->text(), u("例：93.1125→小数点第3位切り捨て→93.11"));
    // The number of grid rows is the base for the row counts after saving.
    const int conditions = form->gridView()->grid().MaxRows();
    ASSERT_GT(conditions, 0);

    // The choice reaches the editor's settings at once, without a save: index 0 means one digit in
    // TotalKeta.
    child<QComboBox>(form, "CboKeta")->setCurrentIndex(0);
    EXPECT_EQ(form->editor()->settings().TotalKeta(), 1);
    child<QComboBox>(form, "CboCalcKijun")->setCurrentIndex(0);
    EXPECT_EQ(child<QLabel>(form, "LblKijunMsg")->text(), u("例：93.1125＝-6.8875→小数点第3位切り捨て→-68.77＝93.12"));

    app.prompter().answer(vbOK);
    form->tools().action(QStringLiteral("ID_EDIT_SELECT"))->trigger();
    // This command ends in a box that names its own id, so the answer is queued before it is
    // triggered.
    EXPECT_EQ(app.prompter().boxes().last().text, u("[ ID_EDIT_SELECT ] が存在しません！"));
    app.prompter().answer(vbOK);
    child<QPushButton>(form, "CsCmdImport")->click();
    EXPECT_EQ(app.prompter().boxes().last().text, u("開発中"));

    form->tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    // A save stores one row for each grid row and one more for the group.
    EXPECT_EQ(settingRows(), conditions + 1);
    form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    flushDeletes();
    EXPECT_EQ(settingRows(), conditions + 1) << "closing wrote the group again, in place of the earlier rows";
    EXPECT_TRUE(hub.isVisible());
}

// A Hijun.MDB whose T_VER names another program is refused: one message, the form gone, the hub
// back and no settings written.
TEST_F(FrmHijunSetteiTest, AForeignDatabaseClosesTheScreenWithoutWriting) {
    {
        DatabasePtr db = Database::open(folder.file(QStringLiteral("Hijun.MDB")));
        db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    }
    app.prompter().answer(vbOK);
    // Becomes null when the form is deleted, which a raw pointer could not show.
    QPointer<FrmHijunSettei> form = open();
    flushDeletes();
    EXPECT_TRUE(form.isNull());
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(settingRows(), 0);
}

// Uses its own TestApp and the real hub instead of the fixture above.
TEST(FrmHijunSetteiHubTest, TheHubsHiddenEntryOpensTheScreenOnTheCardFolder) {
    test::TestApp app;
    RegisterProgramForms();
    // Entry 8 is enabled here because its form is registered, so the forms have to be registered
    // first.
    EXPECT_TRUE(isHubMenuEnabled(8, false, isFormRegistered(hubMenuItem(8)->formName)));
    const QString card = test::makeHubRoot(app.path(QStringLiteral("Dat")));
    {
        // The hub lives in an inner block so that it is destroyed before the last flush.
        FrmFileSelect hub;
        hub.Disp();
        test::selectHubFolder(hub, card);
        hub.sspMenuClick(8);
        FrmHijunSettei* form = test::shownTopLevelForm<FrmHijunSettei>();
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->isVisible());
        EXPECT_FALSE(hub.isVisible());
        form->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
        flushDeletes();
        EXPECT_TRUE(hub.isVisible());
    }
    flushDeletes();
    EXPECT_EQ(app.prompter().unusedAnswers(), 0);
}

}  // namespace
