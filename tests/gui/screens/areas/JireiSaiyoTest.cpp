/*
 * Checks the dialog that asks which two comparables are to change places. Each test opens it by
 * name through Disp while a runner takes the place of the user, setting the two combo boxes and
 * pressing a button. Result and choices are read back afterwards, the choices from the properties
 * JireiFrom and JireiTo.
 */
#include "gui/screens/areas/JireiSaiyo.h"

#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/TestApp.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pel;

namespace {

class JireiSaiyoTest : public test::AppTest {
protected:
    JireiSaiyoTest() { RegisterProgramForms(); }
    // deleteLater() needs an event loop to act, and none runs between tests, so the pending
    // deletions are carried out here.
    ~JireiSaiyoTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the dialog by name; the runner acts on it. Answers Disp's result.
    int disp(const std::function<void(QDialog&)>& runner) {
        // The runner acts while Disp is inside its modal call, so the scope must stand before Disp
        // is called and last until it returns.
        ModalRunnerScope scope([&](QDialog& d) {
            runner(d);
            return 0;
        });
        QWidget* dlg = CreateFormByName(QStringLiteral("JireiSaiyo"));
        const int result = callDisp(dlg, nullptr, QString()).toInt();
        // The choices are read before the form is unloaded, as they are properties of the dialog
        // itself.
        from = dlg->property("JireiFrom").toString();
        to = dlg->property("JireiTo").toString();
        UnloadFormEx(dlg);
        return result;
    }
    static QComboBox* box(QDialog& d, int index) { return d.findChild<QComboBox*>(QStringLiteral("Cbo_%1").arg(index)); }
    static void click(QDialog& d, int index) { d.findChild<QPushButton*>(QStringLiteral("Cmd_%1").arg(index))->click(); }

    QString from;
    QString to;
};

TEST_F(JireiSaiyoTest, OkIsRefusedUntilTwoDifferentSlotsAreChosen) {
    struct Case {
        const char* from;
        const char* to;
        const char* message;
    };
    // With both boxes empty the two are equal, so that message wins; with one empty, the message
    // names that side.
    const Case cases[] = {
        {"", "", "移行元と移行先が同じです。"},  // the equality is tested first
        {"ｂ事例", "ｂ事例", "移行元と移行先が同じです。"},
        {"", "ａ事例", "移行元を選択してください。"},
        {"ｃ事例", "", "移行先を選択してください。"},
    };
    const int result = disp([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("事例入替ダイアログ"));
        EXPECT_FALSE(d.windowFlags() & Qt::WindowCloseButtonHint);
        for (int i : {0, 1}) {
            QStringList entries;
            for (int k = 0; k < box(d, i)->count(); ++k)
                entries << box(d, i)->itemText(k);
            EXPECT_EQ(entries, (QStringList{QString(), QStringLiteral("ａ事例"), QStringLiteral("ｂ事例"),
                                            QStringLiteral("ｃ事例")}));
        }
        // A refused OK leaves the dialog open, so all four cases run in the same dialog.
        for (const Case& c : cases) {
            box(d, 0)->setCurrentText(QString::fromUtf8(c.from));
            box(d, 1)->setCurrentText(QString::fromUtf8(c.to));
            app.prompter().answer(vbOK);
            click(d, 0);
            EXPECT_EQ(app.prompter().boxes().last().text, QString::fromUtf8(c.message)) << c.from << " " << c.to;
            EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Information);
        }
        box(d, 0)->setCurrentText(QStringLiteral("ｃ事例"));
        box(d, 1)->setCurrentText(QStringLiteral("ａ事例"));
        click(d, 0);
    });
    EXPECT_EQ(result, JireiSaiyo::BUTTON_OK);
    EXPECT_EQ(app.prompter().boxes().size(), 4);
    EXPECT_EQ(from, QStringLiteral("ｃ事例"));
    EXPECT_EQ(to, QStringLiteral("ａ事例"));
    // Rows count from 0: ａ is 0 and ｃ is 2. An empty choice gives -1, as the next test shows.
    EXPECT_EQ(JireiSaiyo::slotRow(from), 2);
    EXPECT_EQ(JireiSaiyo::slotRow(to), 0);
}

TEST_F(JireiSaiyoTest, CancelAndEscapeAnswerCancelWithTheBoxesFilledAnew) {
    EXPECT_EQ(disp([](QDialog& d) {
                  box(d, 0)->setCurrentText(QStringLiteral("ａ事例"));
                  click(d, 1);
              }),
              JireiSaiyo::BUTTON_CANCEL);
    // Cancelling does not wipe the choice; only the result tells the caller to ignore it.
    EXPECT_EQ(from, QStringLiteral("ａ事例"));
    EXPECT_EQ(disp([](QDialog& d) {
                  EXPECT_EQ(box(d, 0)->currentText(), QString());
                  d.reject();
              }),
              JireiSaiyo::BUTTON_CANCEL);
    EXPECT_EQ(JireiSaiyo::slotRow(QString()), -1);
}

}  // namespace
