/*
 * Opens the dialog that gives an area its number, kind and use, on a case whose one stored area
 * has number 3, and checks what it refuses, what it hands back and when the record stays
 * untouched. disp() takes the place of the modal loop: it shows the dialog, lets the test's lambda
 * work it, and returns the dialog's answer, 1 after an accepted OK and 2 after a cancel. The
 * record is shared by pointer, so a test prepares it first, blank for a new area or read from the
 * case for an existing one, and inspects it afterwards. Answers to expected messages must be
 * queued before the press that raises them.
 */
#include "gui/screens/areas/FrmDlgFugou.h"

#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/ClosedWithoutOk.h"
#include "support/DesktopBoxes.h"
#include "support/GrabForLook.h"
#include "support/PressedButton.h"
#include "support/SelectedForCorrection.h"
#include "support/TestApp.h"
#include "support/TypedInput.h"
#include "support/WholeNumberBoxes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::CaseFolder;

namespace {

class FrmDlgFugouTest : public test::AppTest {
protected:
    FrmDlgFugouTest() {
        // Needed before disp(), which creates the dialog by its registered name.
        RegisterProgramForms();
        stored = folder.addArea(3);
        // Kind 3 and this use differ from what the tests choose, so a record left alone can be
        // told from one written over.
        folder.osmira().execute(
            QStringLiteral("UPDATE T_JYOKYO SET F_CHIIKI_KBN = 3, F_YOUTO_NAME = '近隣商業地域' WHERE F_CODE = ?"), {stored});
        // A blank record stands for a new area: its number reads 0 and no stored row counts as its
        // own.
        area.Clear();
    }
    // Carries out pending deletions while the record and the case folder still exist.
    ~FrmDlgFugouTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the dialog by name as the area screen does; the runner answers it.
    int disp(ModalRunner runner) {
        // Shown as exec would show it, then answered.
        ModalRunnerScope scope([&](QDialog& d) {
            // Showing it first gives isHidden() its meaning: a dialog never shown is hidden from
            // the start, and the checks that it closed would pass for nothing.
            d.show();
            // This value is not what disp() returns: the lambdas answer 0, yet an accepted OK
            // still comes out as 1.
            return runner(d);
        });
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmDlgFugou"));
        // The dialog gets the address of the fixture's record, so an accepted OK changes the very
        // object the test reads afterwards.
        const int result = callDisp(dlg, nullptr, folder.path(), {QVariant::fromValue(&area), 1}).toInt();
        // With no parent given, nothing else deletes the dialog; its answer has been taken out by
        // now.
        delete dlg;
        return result;
    }

    static QSpinBox* number(QDialog& d) { return d.findChild<QSpinBox*>(QStringLiteral("ImNum")); }
    static QComboBox* combo(QDialog& d, const char* name) { return d.findChild<QComboBox*>(QLatin1String(name)); }
    // A text that is not in the list gives index -1 and clears the choice, so a misspelt name
    // shows up as "not chosen".
    static void choose(QComboBox* box, const QString& text) { box->setCurrentIndex(box->findText(text)); }
    static void ok(QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"))->click(); }
    // The dialog active, a kind and a use chosen: the number alone is left to decide.
    static void activeWithKindAndUse(QDialog& d) {
        // Typed keys and Alt shortcuts need an active window, hence the wait before anything is
        // typed.
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        // The kind comes first, because choosing it fills the list of uses that the next line
        // picks from.
        choose(combo(d, "CboChiiki"), QStringLiteral("住宅地域"));
        choose(combo(d, "CboYouto"), QStringLiteral("標準住宅地域"));
    }
    static QStringList items(QComboBox* box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    // The code of the stored row, used to read it back; its area number is 3.
    qint32 stored = 0;
    ClsTOMJyokyo area;
};

TEST_F(FrmDlgFugouTest, RefusesInOrderThenWritesTheChoicesIntoTheRecord) {
    const int result = disp([&](QDialog& d) {
        struct Step {
            std::function<void()> change;
            const char* message;
            QWidget* focus;
        };
        // The changes add up: each step cures the refusal before it, so OK gets one check further,
        // from number to kind to use to duplicate. The table is built in here because it points at
        // the dialog's own boxes.
        const std::vector<Step> steps = {
            {[] {}, "符号が未入力です。", number(d)},
            {[&] { number(d)->setValue(3); }, "地域名が未選択です。", combo(d, "CboChiiki")},
            {[&] { choose(combo(d, "CboChiiki"), QStringLiteral("宅地見込地地域")); }, "用途名が未選択です。",
             combo(d, "CboYouto")},
            // Number 3 is the stored area's, and a new record excludes no row.
            {[&] { choose(combo(d, "CboYouto"), QStringLiteral("小規模開発地域")); }, "既に同じ番号で登録されています。",
             nullptr},
        };
        for (const Step& step : steps) {
            step.change();
            app.prompter().answer(vbOK);
            ok(d);
            // Boxes pile up over the steps, so the newest is the one this press raised.
            EXPECT_EQ(app.prompter().boxes().last().text, QString::fromUtf8(step.message));
            EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
            // The duplicate step names no box, so where the focus goes is left open there.
            if (step.focus) {
                EXPECT_EQ(d.focusWidget(), step.focus) << step.message;
            }
            EXPECT_FALSE(d.isHidden());
        }
        // Number 4 is free, so this OK closes the dialog; no answer is queued because no message
        // may come.
        number(d)->setValue(4);
        ok(d);
        EXPECT_TRUE(d.isHidden());
        return 0;
    });
    EXPECT_EQ(result, 1);
    // One box for each of the four refusals, so the accepted OK said nothing.
    EXPECT_EQ(app.prompter().boxes().size(), 4);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_FUGOU")).toInt(), 4);
    // The one number entered goes into both number columns.
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_HYOJUN_FUGOU")).toInt(), 4);
    // The kind is stored as its code, 5 for 宅地見込地地域, while the use is stored as its text.
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_CHIIKI_KBN")).toInt(), 5);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString(), QStringLiteral("小規模開発地域"));
}

TEST_F(FrmDlgFugouTest, RenumberingAnAreaToItsOwnNumberAsksForKindAndUseAgain) {
    // The code is the key ReadPrimary looks up, so it has to be set before the read.
    area.setCOLDATA(QStringLiteral("F_CODE"), stored);
    ASSERT_TRUE(area.ReadPrimary(folder.osmira()));
    disp([&](QDialog& d) {
        EXPECT_EQ(number(d)->value(), 3);
        // The letter follows from the number: 1 is A, 2 is B, 3 is C.
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("ImTxtAlpha"))->text(), QStringLiteral("C"));
        // The stored kind 3 is not preselected, and with no kind chosen the list of uses is empty.
        EXPECT_EQ(combo(d, "CboChiiki")->currentIndex(), -1);
        EXPECT_EQ(combo(d, "CboYouto")->count(), 0);
        app.prompter().answer(vbOK);
        // Stops at the kind, so number 3 was not refused as entered nor as taken.
        ok(d);
        EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("地域名が未選択です。"));
        choose(combo(d, "CboChiiki"), QStringLiteral("商業地域"));
        choose(combo(d, "CboYouto"), QStringLiteral("普通商業地域"));
        // Accepted with number 3 unchanged: the record's own row is left out of the duplicate
        // check, unlike for a new area.
        ok(d);
        return 0;
    });
    EXPECT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_FUGOU")).toInt(), 3);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString(), QStringLiteral("普通商業地域"));
}

TEST_F(FrmDlgFugouTest, UsesFollowTheChosenKindAndOnlyKindFiveShowsItsNote) {
    disp([&](QDialog& d) {
        QComboBox* kinds = combo(d, "CboChiiki");
        QComboBox* uses = combo(d, "CboYouto");
        QWidget* note = d.findChild<QWidget*>(QStringLiteral("PanNote"));
        EXPECT_EQ(kinds->count(), 8);
        struct Case {
            const char* kind;
            QStringList uses;
            bool note;
        };
        const Case cases[] = {
            {"住宅地域", {"優良住宅地域", "標準住宅地域", "混在住宅地域", "農家集落地域"}, false},
            {"宅地見込地地域",
             {"大中規模開発地域", "小規模開発地域", "小規模開発地域（標準住宅地域）", "小規模開発地域（混在住宅地域）",
              "小規模開発地域（農家集落地域）", "小規模開発地域（郊外路線商業地域）"},
             true},
            {"田地地域", {"田地地域"}, false},
        };
        for (const Case& c : cases) {
            // From the second round on this leaves a use selected, so the -1 expected below proves
            // that changing the kind dropped it. In the first round there may be nothing to pick
            // yet.
            choose(uses, uses->itemText(0));
            choose(kinds, QString::fromUtf8(c.kind));
            EXPECT_EQ(items(uses), c.uses) << c.kind;
            EXPECT_EQ(uses->currentIndex(), -1) << c.kind;
            EXPECT_EQ(!note->isHidden(), c.note) << c.kind;
        }
        // Neither OK nor cancel was pressed; disp() deletes the dialog and its answer is not
        // looked at.
        return 0;
    });
}

TEST_F(FrmDlgFugouTest, CancelAndTheCloseBoxLeaveTheRecordAsItWas) {
    area.setCOLDATA(QStringLiteral("F_CODE"), stored);
    ASSERT_TRUE(area.ReadPrimary(folder.osmira()));
    const std::vector<std::function<void(QDialog&)>> leave = {
        [](QDialog& d) { d.findChild<QPushButton*>(QStringLiteral("CsCmdCancel"))->click(); },
        [](QDialog& d) { d.close(); },
    };
    for (const auto& how : leave) {
        const int result = disp([&](QDialog& d) {
            // Number, kind and use would together pass OK, so an unchanged record can only come
            // from the way the dialog was left.
            number(d)->setValue(9);
            choose(combo(d, "CboChiiki"), QStringLiteral("住宅地域"));
            choose(combo(d, "CboYouto"), QStringLiteral("標準住宅地域"));
            how(d);
            EXPECT_TRUE(d.isHidden());
            return 0;
        });
        // Both ways out answer 2. The second round reuses the record, which still holds the stored
        // values only if the first one wrote nothing.
        EXPECT_EQ(result, 2);
        EXPECT_EQ(area.COLDATA(QStringLiteral("F_FUGOU")).toInt(), 3);
        EXPECT_EQ(area.COLDATA(QStringLiteral("F_YOUTO_NAME")).toString(), QStringLiteral("近隣商業地域"));
    }
}

// Esc, the close box and ｷｬﾝｾﾙ cancel alike: a number still being typed, refused (past the range)
// or not, is neither checked nor handed back nor said, not even after the dialog went.
TEST_F(FrmDlgFugouTest, LeavingWithoutOkDropsTheNumberBeingTypedSilently) {
    area.setCOLDATA(QStringLiteral("F_CODE"), stored);
    ASSERT_TRUE(area.ReadPrimary(folder.osmira()));
    for (const test::Closing how : test::kClosings) {
        // The first is one past the limit of 999999, the second a number that OK would accept.
        for (const char* typed : {"1000000", "9"}) {
            SCOPED_TRACE(std::string(test::closingName(how)) + " " + typed);
            app.prompter().clear();
            const int result = disp([&](QDialog& d) {
                d.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
                // The text stays uncommitted in the box, so leaving the dialog is what has to deal
                // with it.
                test::typeWithoutLeaving(number(d), QLatin1String(typed));
                test::closeWithoutOk(d, how);
                EXPECT_TRUE(d.isHidden());
                EXPECT_EQ(number(d)->text(), QStringLiteral("3")) << "the stored number shown again";
                return 0;
            });
            EXPECT_EQ(result, 2);
            EXPECT_EQ(area.COLDATA(QStringLiteral("F_FUGOU")).toInt(), 3);
            // Looked at after the dialog was deleted, so a message raised during its destruction
            // would be caught too.
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        }
    }
}

TEST_F(FrmDlgFugouTest, EnterInTheNumberKeepsTheFocusThereTheLetterBeingHidden) {
    disp([&](QDialog& d) {
        number(d)->setFocus();
        QTest::keyClick(number(d), Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), number(d));
        return 0;
    });
}

TEST_F(FrmDlgFugouTest, AForeignCaseDatabaseAnswersCancelWithoutShowing) {
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    // Set only if the runner is reached, so it tells whether the dialog got as far as being shown.
    bool shown = false;
    const int result = disp([&](QDialog&) {
        shown = true;
        return 0;
    });
    EXPECT_EQ(result, 2);
    EXPECT_FALSE(shown);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
    // The blank record's number is still 0: nothing was written before the case was turned down.
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_FUGOU")).toInt(), 0);
}

// The number takes a point typed in it as a point, rounding it when the box is left.
TEST_F(FrmDlgFugouTest, APointTypedInTheNumberIsRoundedWhenTheBoxIsLeft) {
    disp([&](QDialog& d) {
        test::expectEveryWholeBoxTakesOnlyAFigure(&d, app.prompter(), 1);
        d.findChild<QPushButton*>(QStringLiteral("CsCmdCancel"))->click();
        return 2;
    });
}

// OK checks and hands back exactly the symbol being typed, however it is pressed: 3, the stored
// area's, typed on a new area is refused as taken (never as not entered, never handed back), and 4
// typed over it is the one handed back.
TEST_F(FrmDlgFugouTest, OkChecksTheSymbolBeingTypedWhicheverWayItIsPressed) {
    for (const test::Press how : {test::Press::Mouse, test::Press::AltKey}) {
        SCOPED_TRACE(test::pressName(how));
        app.prompter().clear();
        // The round before left 4 in the record, which would let the last check pass even if
        // nothing were handed back.
        area.Clear();
        const int result = disp([&](QDialog& d) {
            activeWithKindAndUse(d);
            auto* okButton = d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"));
            const auto typeSymbol = [&](const char* keys) { test::typeWithoutLeaving(number(d), QLatin1String(keys)); };
            typeSymbol("3");
            app.prompter().answer(vbOK);
            test::press(okButton, how);
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("既に同じ番号で登録されています。")});
            EXPECT_FALSE(d.isHidden());
            test::grabForLook(&d, "fugou-refused");

            // Emptied so that the next check sees only what the second press says.
            app.prompter().clear();
            // Replaces the refused figure instead of adding to it: the result is 4, not 34.
            typeSymbol("4");
            test::press(okButton, how);
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            EXPECT_TRUE(d.isHidden());
            return 0;
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(area.COLDATA(QStringLiteral("F_FUGOU")).toInt(), 4);
    }
}

}  // namespace

// A number refused, by the dialog's check (0 typed: not entered) or by its box (past its range),
// as OK is pressed, with the message a window of its own that takes the activation as on a
// desktop: said once, and once the dialog is active again the number is there as typed, selected,
// with the focus, so that "5" typed replaces it; the number corrected is the one handed back.
TEST_F(FrmDlgFugouTest, ARefusedNumberIsSelectedWhenTheFocusComesBackAfterTheMessage) {
    struct Case {
        const char* typed;
        test::Press how;
        const char* said;
    };
    // The box takes 0 to 999999, so 0 gets past it and is stopped by the dialog's own check, while
    // 1000000 is stopped by the box; each is tried with both ways of pressing OK.
    const Case cases[] = {
        {"0", test::Press::Mouse, "符号が未入力です。"},
        {"0", test::Press::AltKey, "符号が未入力です。"},
        {"1000000", test::Press::Mouse, "「標準地の番号」は0～999999の範囲で入力してください。"},
        {"1000000", test::Press::AltKey, "「標準地の番号」は0～999999の範囲で入力してください。"},
    };
    // Created outside the loop so that it holds for the dialog of each case.
    test::BoxesAsOnTheDesktop desktop;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " " + test::pressName(c.how));
        app.prompter().clear();
        // Drops the 5 that the case before handed back, so the final check depends on this case
        // alone.
        area.Clear();
        const int result = disp([&](QDialog& d) {
            activeWithKindAndUse(d);
            auto* okButton = d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"));
            test::typeWithoutLeaving(number(d), QLatin1String(c.typed));
            app.prompter().answer(vbOK);
            test::press(okButton, c.how);
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{QString::fromUtf8(c.said)});
            EXPECT_FALSE(d.isHidden());
            // Leaves 5 in the box in place of the refused number, which is why the next press is
            // accepted with nothing more typed.
            test::expectSelectedForCorrection(number(d), QLatin1String(c.typed), app.prompter());
            test::press(okButton, test::Press::Mouse);
            EXPECT_TRUE(d.isHidden());
            return 0;
        });
        EXPECT_EQ(result, 1);
        // The refusal was already checked and is gone from the prompter by now, so a box found
        // here would be a second message.
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        EXPECT_EQ(area.COLDATA(QStringLiteral("F_FUGOU")).toInt(), 5);
    }
}
