/*
 * Runs the parcel selection dialog against a real case folder and checks what it lists and what it
 * answers. Each test goes through pick(), which opens the form by name, lets a callback play the
 * user while the dialog is up, and copies the answer before the form is unloaded. The item texts
 * seen on opening go to `shown`, the message boxes to the application's prompter, where a reply
 * has to be queued before the box appears. Answer 1 comes with a name and code; answer 2 leaves
 * both empty.
 */
#include "gui/screens/methods/FrmBaishuSel.h"

#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

using namespace pel;
using test::KakusaCase;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The differential sheet's case: the area's acquired parcels A1 and A2, two remaining parcels of A1.
class FrmBaishuSelTest : public test::AppTest {
protected:
    FrmBaishuSelTest() { RegisterProgramForms(); }
    // This body runs before the base class and `kase` are torn down, so forms still waiting for
    // their deferred deletion are destroyed while the application and the case folder exist.
    ~FrmBaishuSelTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    struct Picked {
        int result = 0;
        QString name;
        qint32 code = 0;
    };
    // Runs the dialog as the compensation sheet does, the user acting through `act`.
    Picked pick(const QString& path, qint32 area, const std::function<void(FrmBaishuSel&)>& act) {
        ModalRunnerScope runner([&](QDialog& dialog) {
            auto& sel = static_cast<FrmBaishuSel&>(dialog);
            // One test may call pick() several times, so the list is emptied here; otherwise the
            // items of an earlier dialog would be counted again.
            shown = {};
            for (int i = 0; i < sel.list()->count(); ++i)
                shown << sel.list()->itemText(i);
            // The items are recorded first, so `shown` holds what the dialog offered before the
            // user touched it.
            act(sel);
            return 0;
        });
        QWidget* form = CreateFormByName(QStringLiteral("FrmBaishuSel"));
        Picked picked;
        picked.result = callDisp(form, nullptr, path, {area}).toInt();
        // Name and code are properties of the form, so they are copied out before UnloadFormEx;
        // the form must not be read after that.
        picked.name = form->property("BaishuName").toString();
        picked.code = form->property("BaishuCode").toInt();
        UnloadFormEx(form);
        return picked;
    }
    static void press(FrmBaishuSel& sel, const char* button) {
        sel.findChild<QPushButton*>(QLatin1String(button))->click();
    }

    KakusaCase kase{app.path(QStringLiteral("Case"))};
    QStringList shown;
};

}  // namespace

TEST_F(FrmBaishuSelTest, TheAcquiredParcelsAreListedInRowOrderANullKindIncludedAndOkAnswersTheChoice) {
    // Row number 0 puts A2 ahead of A1, so index 0 is A2 and the index 1 chosen below is A1. The
    // NULL kind must still count as acquired, or A2 would drop out of the list.
    kase.folder.osmira().execute(u("UPDATE T_TAISHO SET F_GYO = 0, F_ZAN_KBN = NULL WHERE F_CODE = ?"),
                                 {kase.acquired2});
    const Picked picked = pick(kase.folder.path(), kase.area, [](FrmBaishuSel& sel) {
        EXPECT_EQ(sel.windowTitle(), u("買収地選択"));
        EXPECT_EQ(sel.list()->currentIndex(), -1);
        sel.list()->setCurrentIndex(1);
        press(sel, "CmdOK");
    });
    EXPECT_EQ(shown, (QStringList{u("A2"), u("A1")})) << "remaining parcels are not listed";
    EXPECT_EQ(picked.result, 1);
    EXPECT_EQ(picked.name, u("A1"));
    EXPECT_EQ(picked.code, kase.acquired1);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmBaishuSelTest, CancelAndTheCloseBoxAnswerTwoAndOkWithoutAChoiceStays) {
    // The first two cases choose a parcel and then leave, which shows that a choice alone is not
    // handed over: the name stays empty and the code 0 unless OK took it.
    const struct {
        const char* what;
        std::function<void(FrmBaishuSel&)> act;
        int boxes;
    } cases[] = {
        {"cancel after a choice",
         [](FrmBaishuSel& sel) {
             sel.list()->setCurrentIndex(0);
             press(sel, "CmdCancel");
         },
         0},
        {"the close box after a choice",
         [](FrmBaishuSel& sel) {
             sel.list()->setCurrentIndex(0);
             sel.close();
             EXPECT_FALSE(sel.isVisible());
         },
         0},
        {"OK with nothing chosen, then cancel",
         [](FrmBaishuSel& sel) {
             press(sel, "CmdOK");
             press(sel, "CmdCancel");
         },
         1},
    };
    for (const auto& c : cases) {
        app.prompter().clear();
        // A reply is queued just for the case that expects a box.
        if (c.boxes)
            app.prompter().answer(vbOK);
        const Picked picked = pick(kase.folder.path(), kase.area, c.act);
        EXPECT_EQ(picked.result, 2) << c.what;
        EXPECT_EQ(picked.name, QString()) << c.what;
        EXPECT_EQ(picked.code, 0) << c.what;
        EXPECT_EQ(app.prompter().boxTexts(),
                  c.boxes ? QStringList{u("買収地が選択されていません。")} : QStringList{})
            << c.what;
    }
}

TEST_F(FrmBaishuSelTest, AnAreaWithoutAcquiredParcelsListsNothingAndOkSaysSo) {
    const qint32 area = kase.addArea(1, KakusaCase::youto());
    // The area's one parcel is a remaining one, so the list comes out empty although the area does
    // have a parcel.
    kase.folder.addParcel(area, QStringLiteral("Z"), 2, kase.acquired1);
    app.prompter().answer(vbOK);
    const Picked picked = pick(kase.folder.path(), area, [](FrmBaishuSel& sel) {
        press(sel, "CmdOK");
        press(sel, "CmdCancel");
    });
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(picked.result, 2);
    // The single box comes from OK; the cancel after it adds none. The size is asserted because
    // the next line reads box 0.
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
}

TEST_F(FrmBaishuSelTest, AFolderOrDatabaseThatIsMissingOrNotTheProgramsListsNothing) {
    const QString other = app.path(QStringLiteral("Empty"));
    QDir().mkpath(other);
    const struct {
        const char* what;
        QString path;
        const char* text;
    } cases[] = {
        {"no folder", app.path(QStringLiteral("Nowhere")), "ﾌｫﾙﾀﾞが存在しません"},
        {"no case database", other, "には買収地が存在しません。指定し直してください。"},
    };
    for (const auto& c : cases) {
        app.prompter().clear();
        // The reply is queued before the dialog is opened because this message comes from the
        // loading, not from a button.
        app.prompter().answer(vbOK);
        const Picked picked = pick(c.path, kase.area, [](FrmBaishuSel& sel) { press(sel, "CmdCancel"); });
        EXPECT_TRUE(shown.isEmpty()) << c.what;
        EXPECT_EQ(picked.result, 2) << c.what;
        ASSERT_EQ(app.prompter().boxes().size(), 1) << c.what;
        EXPECT_TRUE(app.prompter().boxes()[0].text.contains(u(c.text))) << c.what;
    }

    // A case database of another system: after the ownership message nothing is read from it.
    app.prompter().clear();
    // The version row is replaced by one naming another program. The parcels stay in the database,
    // so an empty list shows that they were not read.
    kase.folder.osmira().execute(u("DELETE FROM T_VER"));
    kase.folder.osmira().execute(u("INSERT INTO T_VER (F_CODE, F_APPNAME) VALUES (1, 'Other')"));
    app.prompter().answer(vbOK);
    const Picked picked = pick(kase.folder.path(), kase.area, [](FrmBaishuSel& sel) { press(sel, "CmdCancel"); });
    EXPECT_TRUE(shown.isEmpty());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(u("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
}
