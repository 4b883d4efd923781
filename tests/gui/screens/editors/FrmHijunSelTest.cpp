/*
 * Runs the modal dialog in which the user picks the name of a comparison table, and checks what
 * its caller gets. The helper pick opens it by name on a folder, records the offered list and the
 * first selection, lets a callback act, and returns the result with the chosen name. The result is
 * 1 for OK and 2 for leaving without a choice, and the name is read from the form's HijunName
 * property before the form is unloaded. Scripted prompter answers stand for the user's reply to
 * the warnings.
 */
#include "gui/screens/editors/FrmHijunSel.h"

#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// A case folder whose Hijun.MDB holds two table names, one of them in both factor kinds.
class FrmHijunSelTest : public test::AppTest {
protected:
    // The fixture is a local, so it is gone before a test opens the dialog on the same file.
    FrmHijunSelTest() {
        RegisterProgramForms();
        QDir().mkpath(folder);
        test::HijunFixture seventh(folder + QStringLiteral("/Hijun.MDB"), u("七次改訂"));
        seventh.addTables(1, GetYoutoName(1, 1));
        // The second name gets a single row of factor kind 2, while the first has rows in both
        // kinds. A list that shows both once must therefore look across the kinds and drop
        // repeats.
        seventh.db().execute(QStringLiteral("INSERT INTO T_MAIN (F_CODE, F_KBN, F_CHIIKI_KBN, F_HIJUN_NAME) "
                                            "VALUES (900000, 2, 1, ?)"),
                             {u("独自比準表")});
    }
    ~FrmHijunSelTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Runs the dialog as the differential-rate sheet does, the user acting through `act`; answers
    // the result and the name read after it.
    std::pair<int, QString> pick(const QString& path, const std::function<void(FrmHijunSel&)>& act) {
        ModalRunnerScope runner([&](QDialog& dialog) {
            // The cast holds because pick creates just this form; the runner itself hands over a
            // plain QDialog.
            auto& sel = static_cast<FrmHijunSel&>(dialog);
            shown = {};
            for (int i = 0; i < sel.list()->count(); ++i)
                shown << sel.list()->itemText(i);
            // Taken before the callback acts, so it is the dialog's own first selection.
            preselected = sel.list()->currentIndex();
            act(sel);
            return 0;
        });
        QWidget* form = CreateFormByName(QStringLiteral("FrmHijunSel"));
        const int result = callDisp(form, nullptr, path).toInt();
        // The property has to be read before UnloadFormEx. After result 2 it is not read and the
        // name stays empty.
        const QString name = result != 2 ? form->property("HijunName").toString() : QString();
        UnloadFormEx(form);
        return {result, name};
    }
    static void press(FrmHijunSel& sel, const char* button) {
        sel.findChild<QPushButton*>(QLatin1String(button))->click();
    }

    const QString folder = app.path(QStringLiteral("Case"));
    QStringList shown;
    int preselected = 0;
};

// Index 1 is the second name, so the answer must come from the selection and not from the first
// entry.
TEST_F(FrmHijunSelTest, OkAnswersTheChosenNameEachNameListedOnce) {
    const auto [result, name] = pick(folder, [](FrmHijunSel& sel) {
        sel.list()->setCurrentIndex(1);
        press(sel, "CmdOK");
    });
    EXPECT_EQ(shown, (QStringList{u("七次改訂"), u("独自比準表")}));
    // Nothing is preselected, which is what makes OK without a choice possible.
    EXPECT_EQ(preselected, -1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(name, u("独自比準表"));
}

// Presses OK with nothing selected, which must warn and keep the dialog, and then leaves it by one
// of two ways.
TEST_F(FrmHijunSelTest, OkWithoutAChoiceStaysAndCancelOrTheCloseBoxAnswerTwo) {
    struct Case {
        const char* what;
        std::function<void(FrmHijunSel&)> leave;
    };
    const Case cases[] = {
        {"cancel", [](FrmHijunSel& sel) { press(sel, "CmdCancel"); }},
        {"close box",
         [](FrmHijunSel& sel) {
             // Sending the event straight to the dialog runs its close handler as the close box
             // would.
             QCloseEvent event;
             QCoreApplication::sendEvent(&sel, &event);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share one prompter, so its boxes are cleared for the count of one to hold in
        // the second case too.
        app.prompter().clear();
        app.prompter().answer(vbOK);
        const auto [result, name] = pick(folder, [&](FrmHijunSel& sel) {
            // The dialog has to survive this click, or the way out below would have nothing to act
            // on.
            press(sel, "CmdOK");
            c.leave(sel);
        });
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes().at(0).text, u("比準表名が選択されていません。"));
        EXPECT_EQ(result, 2);
        EXPECT_TRUE(name.isEmpty());
    }
}

// The two paths differ in their message: one folder does not exist, the other exists but holds no
// Hijun.MDB. Either way the dialog still opens with an empty list.
TEST_F(FrmHijunSelTest, AMissingFolderOrFileLeavesTheListEmpty) {
    const QString empty = app.path(QStringLiteral("Empty"));
    QDir().mkpath(empty);
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {app.path(QStringLiteral("Nowhere")), u("ﾌｫﾙﾀﾞが存在しません")},
        {empty, u("指定したﾌｫﾙﾀﾞ\r\n") + empty + u("\r\nには比準ﾃﾞｰﾀが存在しません。指定し直してください。")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        app.prompter().clear();
        // The warning is raised before the user can act, so its answer is queued before pick.
        app.prompter().answer(vbOK);
        const auto [result, name] = pick(c.path, [](FrmHijunSel& sel) { press(sel, "CmdCancel"); });
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes().at(0).text, c.message);
        EXPECT_EQ(app.prompter().boxes().at(0).icon, MsgIcon::Exclamation);
        EXPECT_TRUE(shown.isEmpty());
        EXPECT_EQ(result, 2);
    }
}

}  // namespace
