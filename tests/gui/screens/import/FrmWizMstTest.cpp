/*
 * Drives the master import wizard as a user would and checks the list it offers, the boxes it
 * raises and what ends up in the target database. The fixture builds two master folders, and each
 * test hands open() a lambda that works on the modal wizard. The lambda finds widgets by object
 * name, enters a source folder, presses buttons and queues an answer before an action that raises
 * a box. The first test then reads the target file back; the second ends without an import.
 */
#include "gui/screens/import/FrmWizMst.h"

#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/MstFixtures.h"
#include "support/NamedModal.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The target's masters and a source's, the source with the municipality 港区 (東京都, 103) more.
class FrmWizMstTest : public test::AppTest {
protected:
    FrmWizMstTest() {
        RegisterProgramForms();
        // The new row hangs under parent 1, while the built-in prefecture list holds 13 for the
        // same 東京都. The two numberings differ, so only the name can link the prefecture across
        // them.
        test::makeMstDatabase(source)->execute(
            QStringLiteral("INSERT INTO T_SHI (F_CODE, F_PARENT_CODE, F_DISPCODE, F_NAME) VALUES (9, 1, 103, ?)"),
            {u("港区")});
        test::makeMstDatabase(target);
    }
    // Runs before the base class is torn down, so widgets released with deleteLater() are
    // destroyed while the test application still exists.
    ~FrmWizMstTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    void open(const QVariantList& args, const std::function<void(FrmWizMst&)>& user) {
        // The count must be 1: had the wizard not come up, the lambda would not have run and its
        // expectations would have gone unchecked.
        EXPECT_EQ(test::runNamedModal<FrmWizMst>(QStringLiteral("FrmWizMst"), target, args, user).shown, 1);
    }
    template <class W>
    static W* child(QWidget& w, const char* name) {
        // Searches the descendants for object name and class together, so a widget of another
        // class under the same name counts as missing.
        W* found = w.findChild<W*>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    static void click(QWidget& w, const char* name) { child<QAbstractButton>(w, name)->click(); }
    static QStringList column(QTreeWidget* list, int col) {
        QStringList out;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            out << list->topLevelItem(i)->text(col);
        return out;
    }
    // Takes the names from the database file and not from the wizard. The order by F_CODE puts an
    // imported row last when its key is above the existing ones.
    QStringList targetShi() {
        DatabasePtr db = Database::open(target + QStringLiteral("/Mst.MDB"));
        RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT F_NAME FROM T_SHI ORDER BY F_CODE"));
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }

    // Both paths are set before the constructor body runs, although they are declared below it, so
    // the body can already build databases in them.
    const QString source = app.path(QStringLiteral("Source"));
    const QString target = app.path(QStringLiteral("Target"));
};

// Opened on the municipalities of 東京都: the built-in prefectures at first, the source's once it
// is read, 東京都 carried over by name; its municipalities listed, ticked and imported.
TEST_F(FrmWizMstTest, ImportsTheMunicipalitiesOfThePrefectureAskedFor) {
    open({QStringLiteral("T_KEN"), u("東京都")}, [&](FrmWizMst& w) {
        w.show();
        EXPECT_EQ(w.windowTitle(), u("ﾏｽﾀ取込ｳｨｻﾞｰﾄﾞ"));
        QComboBox* mst = child<QComboBox>(w, "CboMst");
        QComboBox* ken = child<QComboBox>(w, "CboKen");
        EXPECT_EQ(mst->currentText(), u("市区町村マスタ"));
        EXPECT_EQ(ken->count(), 47);
        EXPECT_EQ(ken->currentText(), u("東京都"));
        EXPECT_EQ(ken->currentData().toInt(), 13);
        EXPECT_TRUE(child<QLineEdit>(w, "ImTxtSakiPath")->isReadOnly());

        child<QLineEdit>(w, "ImTxtMotoPath")->setText(source);
        click(w, "CmdNext");
        // A failed ASSERT leaves this lambda only, not the test, so the code after open() still
        // runs.
        ASSERT_EQ(w.currentStep(), 1);
        EXPECT_EQ(ken->count(), 3) << "the source's prefectures";
        EXPECT_EQ(ken->currentText(), u("東京都"));
        // isVisibleTo() ignores whether the window itself is on screen and tells only whether the
        // wizard hides the box.
        EXPECT_TRUE(ken->isVisibleTo(&w));
        QTreeWidget* list = child<QTreeWidget>(w, "LvwList");
        EXPECT_EQ(list->headerItem()->text(2), u("市区町村名"));
        EXPECT_EQ(column(list, 2), (QStringList{u("千代田区"), u("中央区"), u("港区")}));
        click(w, "CmdCheck_0");

        // Back and on again with the same folder keeps the list and its ticks.
        click(w, "CmdBack");
        click(w, "CmdNext");
        EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Checked);
        app.prompter().answer(vbOK);
        click(w, "CmdOK");
        EXPECT_EQ(app.prompter().boxTexts().last(), u("取り込み終了しました！\r\n3件のﾃﾞｰﾀを取り込みました。"));
        EXPECT_TRUE(w.isEnabled());
    });
    // Three rows were imported, yet there are five names and not seven: 千代田区 and 中央区, which the
    // target already had, appear once each, and only 港区 is new.
    EXPECT_EQ(targetShi(), (QStringList{u("千代田区"), u("中央区"), u("横浜市鶴見区"), u("大阪市都島区"), u("港区")}));
}

// A stock-sentence entry lists nothing and hides the prefectures, so Start finds nothing ticked;
// the target folder as the source lists nothing either, and says so at each read.
TEST_F(FrmWizMstTest, EntriesAndSourcesThatListNothing) {
    open({QStringLiteral("T_ERA"), QString()}, [&](FrmWizMst& w) {
        w.show();
        child<QLineEdit>(w, "ImTxtMotoPath")->setText(source);
        click(w, "CmdNext");
        QTreeWidget* list = child<QTreeWidget>(w, "LvwList");
        EXPECT_EQ(list->topLevelItemCount(), 3);
        EXPECT_FALSE(child<QComboBox>(w, "CboKen")->isVisibleTo(&w));
        // A change of master on the list step refreshes the list at once, without Back and Next.
        child<QComboBox>(w, "CboMst")->setCurrentIndex(5);
        EXPECT_EQ(list->topLevelItemCount(), 0);
        EXPECT_FALSE(list->header()->isVisibleTo(&w)) << "no columns";
        app.prompter().answer(vbOK);
        click(w, "CmdOK");
        EXPECT_EQ(app.prompter().boxTexts().last(), u("取り込むﾃﾞｰﾀが選択されていません。選択を行ってください。"));
        EXPECT_EQ(w.currentStep(), 1);

        click(w, "CmdBack");
        child<QLineEdit>(w, "ImTxtMotoPath")->setText(target);
        // Drops the boxes gathered so far, so that the two counted below are those of the target
        // folder: one from Next, one from the change of master.
        app.prompter().clear();
        app.prompter().answer(vbOK);
        click(w, "CmdNext");
        app.prompter().answer(vbOK);
        child<QComboBox>(w, "CboMst")->setCurrentIndex(3);
        EXPECT_EQ(list->topLevelItemCount(), 0) << "the target's own masters";
        const QString own = target + QStringLiteral("/Mst.MDB\r\n\r\nこのﾌｧｲﾙは取込先のﾌｧｲﾙです。");
        ASSERT_EQ(app.prompter().boxTexts().size(), 2);
        EXPECT_TRUE(app.prompter().boxTexts().at(0).startsWith(own));
        EXPECT_TRUE(app.prompter().boxTexts().at(1).startsWith(own));
        // The false result does not mean that the window stayed: it is hidden as well, so both are
        // checked.
        EXPECT_FALSE(test::closeAsTheUser(w));
        EXPECT_TRUE(w.isHidden());
    });
}

}  // namespace
