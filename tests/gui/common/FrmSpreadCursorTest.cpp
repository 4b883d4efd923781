/*
 * Checks the dialog that asks which way the cursor goes after Enter. Most tests open it through
 * Disp with a runner in place of the modal loop, press its buttons as a user would, and then read
 * the answer from Disp and the direction from CursorDirect. One test uses the real modal loop, and
 * another checks what is stored when the dialog is destroyed.
 */
#include "gui/common/FrmSpreadCursor.h"

#include "core/common/MduMain.h"
#include "gui/common/MduMainGui.h"
#include "support/TestApp.h"

#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <functional>

using namespace pel;

namespace {

class FrmSpreadCursorTest : public test::AppTest {
protected:
    // Runs Disp with a runner that acts on the open dialog as the user would.
    int disp(FrmSpreadCursor& dlg, int code, const std::function<void(QDialog&)>& act) {
        // The runner stands in for the modal loop while the scope lives, so the scope must outlast
        // the call to Disp. It hands the dialog's result back to Disp.
        ModalRunnerScope scope([&](QDialog& d) {
            EXPECT_EQ(&d, &dlg);
            d.show();
            act(d);
            EXPECT_FALSE(d.isVisible()) << "the dialog hides itself";
            return d.result();
        });
        return dlg.Disp(code);
    }
    static void click(QDialog& d, const char* name) { d.findChild<QPushButton*>(QString::fromLatin1(name))->click(); }
};

TEST_F(FrmSpreadCursorTest, ShowsItsCaptionsAndPreselectsTheDirectionOfTheCode) {
    FrmSpreadCursor dlg;
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Enter押下後のｶｰｿﾙ方向設定"));
    EXPECT_EQ(dlg.findChild<QGroupBox*>()->title(), QStringLiteral("ｶｰｿﾙの方向"));
    QStringList labels;
    for (const auto* opt : dlg.findChildren<QRadioButton*>())
        labels << opt->text();
    // Both lists are sorted, so the radio buttons may be created in any order; the push buttons
    // below are compared in theirs.
    labels.sort();
    QStringList expected{QStringLiteral("↑上"), QStringLiteral("下↓"), QStringLiteral("←左"), QStringLiteral("右→")};
    expected.sort();
    EXPECT_EQ(labels, expected);
    QStringList buttons;
    for (const auto* b : dlg.findChildren<QPushButton*>())
        buttons << b->text();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("OK(&O)"), QStringLiteral("ｷｬﾝｾﾙ(&C)")}));
    EXPECT_EQ(dlg.CursorDirect(), 0) << "nothing set before Disp";

    // Codes 1, 2, 3 and 5 preselect themselves; the others tried, 0, 4, 99 and -1, fall back to 2.
    const std::pair<int, int> cases[] = {{0, 2}, {1, 1}, {2, 2}, {3, 3}, {4, 2}, {5, 5}, {99, 2}, {-1, 2}};
    for (const auto& [code, preselected] : cases) {
        int seen = -1;
        disp(dlg, code, [&](QDialog& d) {
            // Read while the dialog is open and before OK, so it shows the preselection and not an
            // answer. A -1 left over would mean that the runner never ran.
            seen = dlg.CursorDirect();
            click(d, "CmdOK");
        });
        EXPECT_EQ(seen, preselected) << "code " << code;
    }
}

TEST_F(FrmSpreadCursorTest, OkAnswersOneWithTheChoiceCancelAndTheCloseBoxAnswerTwo) {
    FrmSpreadCursor dlg;
    EXPECT_EQ(disp(dlg, 2,
                   [](QDialog& d) {
                       d.findChild<QRadioButton*>(QStringLiteral("OptLeft"))->click();
                       click(d, "CmdOK");
                   }),
              1);
    EXPECT_EQ(dlg.CursorDirect(), 3);

    EXPECT_EQ(disp(dlg, 5, [](QDialog& d) { click(d, "CmdCancel"); }), 2);
    EXPECT_EQ(disp(dlg, 5, [](QDialog& d) { d.close(); }), 2) << "the close box cancels";
    // Hiding sets no result of its own, and the OK given earlier on this same dialog must not show
    // through.
    EXPECT_EQ(disp(dlg, 5, [](QDialog& d) { d.hide(); }), 2) << "hidden without an answer counts as cancel";
}

TEST_F(FrmSpreadCursorTest, KeepsItsPositionButNotItsSize) {
    const QString ini = app.context().writablePath(QStringLiteral("WindowPos.ini"));
    QSize designed;
    {
        FrmSpreadCursor dlg;
        designed = dlg.size();
        // The position is written by the time the dialog is destroyed at the end of this block.
        // The file holds 15 units for each pixel: 75 × 15 = 1125 and 120 × 15 = 1800.
        dlg.move(120, 75);
    }
    EXPECT_EQ(ReadIni(QStringLiteral("FrmSpreadCursor"), QStringLiteral("FormTop"), ini), QStringLiteral("1125"));
    EXPECT_EQ(ReadIni(QStringLiteral("FrmSpreadCursor"), QStringLiteral("FormLeft"), ini), QStringLiteral("1800"));
    EXPECT_TRUE(ReadIni(QStringLiteral("FrmSpreadCursor"), QStringLiteral("FormWidth"), ini).isEmpty());

    FrmSpreadCursor again;
    EXPECT_EQ(again.pos(), QPoint(120, 75));
    EXPECT_EQ(again.size(), designed);
}

TEST_F(FrmSpreadCursorTest, WithoutARunnerTheDialogRunsItsOwnModalLoop) {
    FrmSpreadCursor dlg;
    // A timer of zero waits for an event loop, so the clicks come only once Disp runs its own.
    // Code 5 preselects 5, so the 1 read afterwards comes from the click.
    QTimer::singleShot(0, &dlg, [&dlg] {
        dlg.findChild<QRadioButton*>(QStringLiteral("OptUp"))->click();
        dlg.findChild<QPushButton*>(QStringLiteral("CmdOK"))->click();
    });
    EXPECT_EQ(dlg.Disp(5), 1);
    EXPECT_EQ(dlg.CursorDirect(), 1);
    EXPECT_FALSE(dlg.isVisible());
}

}  // namespace
