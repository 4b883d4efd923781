/*
 * Drives the number dialog for comparable records end to end: a test fills a record and hands it
 * to the fixture, which creates the dialog by name, lets a runner type and click in it while it is
 * shown, and brings back its result and symbol. The runner checks focus, pick lists and messages
 * while the dialog lives; the record's columns are checked after it has gone. Messages go through
 * one scripted prompter, so an expected refusal needs its answer queued before the key or click
 * that raises it. The kind number decides which fields show: 1 and 2 are points with a place name
 * and price date, 3 and 4 are cases entered by symbol. Result 1 means the record was stored and 2
 * that it was left as it was.
 */
#include "gui/screens/areas/FrmHikakuNumber.h"

#include "core/platform/db/Database.h"
#include "core/records/MduTBL.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "gui/common/MduMainGui.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/ClosedWithoutOk.h"
#include "support/DesktopBoxes.h"
#include "support/MstFixtures.h"
#include "support/GrabForLook.h"
#include "support/PressedButton.h"
#include "support/SelectedForCorrection.h"
#include "support/TestApp.h"
#include "support/TypedInput.h"
#include "support/WholeNumberBoxes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::CaseFolder;

namespace {

// Field numbers used throughout: text 0 is number 1 (the place name), text 1 the symbol, text 3
// the era; num 1 is number 2 (the land-use code), num 2 is number 3, and num 4, 5 and 6 are year,
// month and day. One list widget serves as the pick list of several fields, so its content depends
// on which field has the focus.
class FrmHikakuNumberTest : public test::AppTest {
protected:
    // The order matters: the form must be registered before disp can create it by name, and the
    // master database must exist before it is opened. The three caches are filled while it is
    // open; the dialog's pick lists then show what was cached, so a test that changes the master
    // has to load the cache again.
    FrmHikakuNumberTest() {
        RegisterProgramForms();
        test::makeMstDatabase(app.path(QStringLiteral("Card")))->close();
        OpenMstDB(app.path(QStringLiteral("Card")));
        LoadMstCache();
        LoadKenCache();
        LoadShiCache();
        CloseMstDB();
    }
    // Deletions put off with deleteLater wait for the event loop, which does not run again once
    // the test body is over. Sending them here lets those objects go while the base class and its
    // application are still there.
    ~FrmHikakuNumberTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Opens the dialog by name as the similar-area screen does, shown and active; the runner
    // answers it. Answers Disp's result; the symbol it took back goes to fugou.
    int disp(ComparableRecord& rec, qint32 kind, const QString& symbol, bool check, const std::function<void(QDialog&)>& runner) {
        // The scope has to live until callDisp returns, since the runner is called from inside
        // that call. The 0 returned here is not what disp answers; that comes from callDisp. If
        // the dialog gives up before showing itself, the runner is not called at all.
        ModalRunnerScope scope([&](QDialog& d) {
            d.show();
            d.activateWindow();
            // The pick lists open and close as the focus moves, and focus events reach the fields
            // only in an active window, so the runner must not start before that.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            runner(d);
            return 0;
        });
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmHikakuNumber"));
        // The record travels as a pointer to the base type, whatever its real class, so the dialog
        // writes straight into the caller's object. That object must outlive the call.
        const int result =
            callDisp(dlg, nullptr, folder.path(), {QVariant::fromValue(&rec), kind, symbol, check}).toInt();
        // Read before the delete, because the symbol is handed back as a property of the dialog
        // itself. It is taken after a cancel too.
        fugou = dlg->property("JIREI_FUGOU").toString();
        delete dlg;
        return result;
    }

    static QLineEdit* text(QDialog& d, int index) {
        return d.findChild<QLineEdit*>(QStringLiteral("ImTxt_%1").arg(index));
    }
    static QSpinBox* num(QDialog& d, int index) { return d.findChild<QSpinBox*>(QStringLiteral("ImNum_%1").arg(index)); }
    static QListWidget* list(QDialog& d) { return d.findChild<QListWidget*>(QStringLiteral("Lst")); }
    static QStringList entries(QDialog& d) {
        QStringList texts;
        for (int i = 0; i < list(d)->count(); ++i)
            texts << list(d)->item(i)->text();
        return texts;
    }
    // With refused set, the answer is queued before the click, as the message is raised and
    // answered inside it. Without it no answer is waiting, so a message there is unexpected.
    void ok(QDialog& d, bool refused) {
        if (refused)
            app.prompter().answer(vbOK);
        d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"))->click();
    }
    // Sends Return straight to the given field, whether or not that field has the focus. The
    // answer to an expected refusal is queued first, as in ok.
    void enter(QWidget* field, bool refused = false) {
        if (refused)
            app.prompter().answer(vbOK);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // Gives an empty string when no message was raised, so a missing message fails the comparison
    // instead of reading past an empty list.
    QString lastBox() { return app.prompter().boxes().isEmpty() ? QString() : app.prompter().boxes().last().text; }
    static QString col(const ComparableRecord& rec, const char* name) { return rec.COLDATA(QLatin1String(name)).toString(); }

    // Built from the application's path, which the base class has ready by then. Its database is
    // the one the dialog searches for numbers already in use.
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    QString fugou;
};

// Walks the checks behind OK one at a time. As each press yields one message, the sequence of
// messages shows the order in which the dialog checks its fields.
TEST_F(FrmHikakuNumberTest, APublishedPointIsRefusedInOrderThenStoredWithItsDate) {
    // Stored beforehand so that 千代田 with number 3 = 5 is taken; the last refusal below runs into
    // it.
    folder.addComparable(CaseFolder::kKouji, QStringLiteral("千代田"), 0, 5, QStringLiteral("20240101"));
    ClsTKouji kouji;
    kouji.Clear();
    const int result = disp(kouji, 1, QStringLiteral("A"), true, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("公示地登録"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("LblNumber"))->text(), QStringLiteral("公示地番号"));
        // A new point opens on an empty era, year 0, month 1, day 1.
        EXPECT_EQ(text(d, 3)->text(), QString());
        EXPECT_EQ(num(d, 4)->value(), 0);
        EXPECT_EQ(num(d, 5)->value(), 1);
        EXPECT_EQ(num(d, 6)->value(), 1);
        // One press of OK: change is applied first, then message is expected, then focus must be
        // in the named field. A null focus means the focus is not checked.
        struct Step {
            std::function<void()> change;
            const char* message;
            QWidget* focus;
        };
        // The changes add up: a step repairs what the step before was refused for and leaves the
        // rest standing. Once the date is whole again, only the clash with the stored point is
        // left to refuse.
        const std::vector<Step> steps = {
            {[] {}, "番号1が未入力です。", text(d, 0)},
            {[&] { text(d, 0)->setText(QStringLiteral("千代田")); }, "番号3が未入力です。", num(d, 2)},
            {[&] { num(d, 2)->setValue(5); }, "価格時点の元号が未入力です。", text(d, 3)},
            {[&] { text(d, 3)->setText(QStringLiteral("令和")); }, "価格時点の年が未入力です。", num(d, 4)},
            {[&] {
                 // 令和6 is 2024. Month 0 can be set in the box, so it is the dialog's own check
                 // that has to catch it, and the same goes for day 0 in the next step.
                 num(d, 4)->setValue(6);
                 num(d, 5)->setValue(0);
             },
             "価格時点の月が未入力です。", num(d, 5)},
            {[&] {
                 num(d, 5)->setValue(1);
                 num(d, 6)->setValue(0);
             },
             "価格時点の日が未入力です。", num(d, 6)},
            {[&] {
                 // 2024 is a leap year, so February ends on the 29th and day 30 is one too many.
                 // The day lies within the box's own range and is wrong only together with year
                 // and month.
                 num(d, 5)->setValue(2);
                 num(d, 6)->setValue(30);
             },
             "価格時点の日が正しくありません。\r\n2月は29日までです。", num(d, 6)},
            {[&] {
                 num(d, 5)->setValue(1);
                 num(d, 6)->setValue(1);
             },
             "既に同じ番号で登録されています。", nullptr},
        };
        for (const Step& step : steps) {
            step.change();
            ok(d, true);
            EXPECT_EQ(lastBox(), QString::fromUtf8(step.message));
            EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
            if (step.focus) {
                EXPECT_EQ(d.focusWidget(), step.focus) << step.message;
            }
            EXPECT_TRUE(d.isVisible()) << step.message;
        }
        // Number 3 going from 5 to 6 is enough to end the clash; place and date stay the same, and
        // this OK closes the dialog.
        num(d, 2)->setValue(6);
        ok(d, false);
    });
    EXPECT_EQ(result, 1);
    // One message for each of the eight steps and none for the accepted OK.
    EXPECT_EQ(app.prompter().boxes().size(), 8);
    EXPECT_EQ(col(kouji, "F_NUMBER1"), QStringLiteral("千代田"));
    EXPECT_EQ(col(kouji, "F_NUMBER3"), QStringLiteral("6"));
    // 令和, 6, 1, 1 is stored as the western date 20240101, and beside it the era and the year are
    // kept apart, the year padded to two digits.
    EXPECT_EQ(col(kouji, "F_JITEN"), QStringLiteral("20240101"));
    EXPECT_EQ(col(kouji, "F_JIREI_JITEN_ERA"), QStringLiteral("令和"));
    EXPECT_EQ(col(kouji, "F_JIREI_JITEN_YY"), QStringLiteral("06"));
    EXPECT_EQ(fugou, QStringLiteral("A"));
}

TEST_F(FrmHikakuNumberTest, ATransactionCaseIsNumberedByItsSymbolAndCancelKeepsTheRecord) {
    // Makes the symbol ロ a number already in use, for the second half of the test.
    folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("ロ"), 0, 0, QString());
    ClsTToriJirei jirei;
    jirei.Clear();
    jirei.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("旧"));
    const int cancelled = disp(jirei, 3, QStringLiteral("イ"), true, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("取引事例登録"));
        EXPECT_TRUE(text(d, 0)->isHidden());
        EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("PanJiten"))->isHidden());
        // The hidden number 1 starts from the symbol passed in, not from the 旧 the record holds,
        // and then follows the symbol field as it changes.
        EXPECT_EQ(text(d, 0)->text(), QStringLiteral("イ"));
        text(d, 1)->setText(QStringLiteral("ロ"));
        EXPECT_EQ(text(d, 0)->text(), QStringLiteral("ロ"));
        d.findChild<QPushButton*>(QStringLiteral("CsCmdCancel"))->click();
    });
    EXPECT_EQ(cancelled, 2);
    // Cancel still hands back the symbol as last typed, while the record keeps its old number. A
    // caller that reads the symbol must look at the result as well.
    EXPECT_EQ(fugou, QStringLiteral("ロ"));
    EXPECT_EQ(col(jirei, "F_NUMBER1"), QStringLiteral("旧"));

    // An empty symbol empties number 1; a used one is refused; an apostrophe is only a character.
    const int accepted = disp(jirei, 3, QStringLiteral("イ"), true, [&](QDialog& d) {
        text(d, 1)->clear();
        ok(d, true);
        EXPECT_EQ(lastBox(), QStringLiteral("番号1が未入力です。"));
        text(d, 1)->setText(QStringLiteral("ロ"));
        ok(d, true);
        EXPECT_EQ(lastBox(), QStringLiteral("既に同じ番号で登録されています。"));
        text(d, 1)->setText(QStringLiteral("O'Neil"));
        ok(d, false);
    });
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(col(jirei, "F_NUMBER1"), QStringLiteral("O'Neil"));
    // The date panel is hidden for this kind, and storing leaves the price date empty.
    EXPECT_EQ(col(jirei, "F_JITEN"), QString());
    EXPECT_EQ(fugou, QStringLiteral("O'Neil"));
}

TEST_F(FrmHikakuNumberTest, AnIncomeCaseWithoutNumberThreeClosesOnlyByCancel) {
    ClsTShueki shueki;
    shueki.Clear();
    shueki.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("収1"));
    const int result = disp(shueki, 4, QStringLiteral("1"), false, [&](QDialog& d) {
        // Pressed twice to show that a refusal changes nothing: the second OK meets the same check
        // and gives the same message. Closing the window then answers 2, as cancel does.
        for (int i = 0; i < 2; ++i) {
            ok(d, true);
            EXPECT_EQ(lastBox(), QStringLiteral("番号3が未入力です。"));
        }
        d.close();
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(app.prompter().boxes().size(), 2);
}

// Follows Enter from field to field. Leaving number 1 needs some text and leaving number 2 needs a
// code the master knows; a refusal keeps the focus where it was.
TEST_F(FrmHikakuNumberTest, EnterWalksABenchmarkPointsFieldsCheckingNumbersOneAndTwo) {
    ClsTKijun kijun;
    kijun.Clear();
    disp(kijun, 2, QString(), false, [&](QDialog& d) {
        EXPECT_EQ(d.focusWidget(), text(d, 0));
        enter(text(d, 0), true);
        EXPECT_EQ(lastBox(), QStringLiteral("未入力です。"));
        EXPECT_EQ(d.focusWidget(), text(d, 0));

        text(d, 0)->setText(QStringLiteral("横浜"));
        enter(text(d, 0));
        EXPECT_EQ(d.focusWidget(), num(d, 1));
        num(d, 1)->setValue(4);  // not a land-use code of the master
        enter(num(d, 1), true);
        EXPECT_EQ(lastBox(), QStringLiteral("登録されてない土地用途区分が選択されました。入力し直してください。"));
        EXPECT_EQ(d.focusWidget(), num(d, 1));
        num(d, 1)->setValue(5);
        enter(num(d, 1));
        // No prefecture is configured: the mark of any other prefecture.
        EXPECT_EQ(text(d, 0)->text(), QStringLiteral("横浜(県)"));

        // The focus is checked before Enter is pressed, so an entry proves where the Enter before
        // it led. The last one, number 1, shows that Enter in the day box wraps round to the
        // start, and no Enter is pressed there.
        const QList<QWidget*> order = {num(d, 2), text(d, 3), num(d, 4), num(d, 5), num(d, 6), text(d, 0)};
        for (QWidget* next : order) {
            // ASSERT leaves only this runner, not the test, so the checks after disp still run.
            ASSERT_EQ(d.focusWidget(), next) << next->objectName().toStdString();
            if (next != order.last())
                enter(next);
        }
        // The symbol is not in the order: Enter there goes to the first field.
        text(d, 1)->setFocus();
        enter(text(d, 1));
        EXPECT_EQ(d.focusWidget(), text(d, 0));
        d.close();
    });
    // The empty number 1 and the code 4; the rest of the walk raises nothing.
    EXPECT_EQ(app.prompter().boxes().size(), 2);
}

TEST_F(FrmHikakuNumberTest, PickListsDropBelowTheirFieldsByKind) {
    struct Case {
        qint32 kind;
        QStringList places;
    };
    // Place names depend on the kind: with the same master, kind 1 offers two and kind 2 only the
    // first of them.
    const Case cases[] = {{1, {"千代田", "中央"}}, {2, {"千代田"}}};
    for (const Case& c : cases) {
        ClsTKouji kouji;
        ClsTKijun kijun;
        // The cast gives both branches the base type; two different record classes would otherwise
        // have no common type for the reference.
        ComparableRecord& rec = c.kind == 1 ? static_cast<ComparableRecord&>(kouji) : kijun;
        rec.Clear();
        disp(rec, c.kind, QString(), false, [&](QDialog& d) {
            EXPECT_TRUE(list(d)->isVisible()) << c.kind;
            EXPECT_EQ(entries(d), c.places) << c.kind;
            // The field's lower edge is mapped into the dialog's coordinates, so the test holds
            // even if the field sits inside a panel. The list may touch that edge but not cover
            // the field.
            EXPECT_GE(list(d)->y(), text(d, 0)->mapTo(&d, QPoint(0, text(d, 0)->height())).y());
            text(d, 3)->setFocus();
            EXPECT_EQ(entries(d), (QStringList{"令和", "平成", "昭和"})) << c.kind;
            // The year has no list of its own, so moving there must hide the one left open by the
            // era.
            num(d, 4)->setFocus();
            EXPECT_FALSE(list(d)->isVisible()) << c.kind;
            num(d, 1)->setFocus();
            EXPECT_EQ(list(d)->count(), 8) << c.kind;
            d.close();
        });
    }
}

// A pick list with nothing in it (no place names for the prefecture) does not drop over the
// price date and symbol fields, and a short list is no taller than its entries.
TEST_F(FrmHikakuNumberTest, AnEmptyPickListStaysHiddenAndAShortOneFitsItsEntries) {
    // The fixture has already cached the place names, so emptying the table is not enough: without
    // the reload below the dialog would still offer the old ones.
    Database::open(app.path(QStringLiteral("Card")) + QStringLiteral("/Mst.MDB"))
        ->execute(QStringLiteral("DELETE FROM T_SHI"));
    OpenMstDB(app.path(QStringLiteral("Card")));
    LoadShiCache();
    CloseMstDB();
    ClsTKouji kouji;
    kouji.Clear();
    disp(kouji, 1, QString(), false, [&](QDialog& d) {
        ASSERT_EQ(d.focusWidget(), text(d, 0));
        EXPECT_EQ(list(d)->count(), 0);
        EXPECT_FALSE(list(d)->isVisible());
        text(d, 3)->setFocus();
        ASSERT_TRUE(list(d)->isVisible());
        EXPECT_EQ(list(d)->count(), 3);
        // The upper limit is three rows plus the frame at top and bottom; anything taller would
        // show blank space under the last era.
        EXPECT_LE(list(d)->height(), list(d)->sizeHintForRow(0) * 3 + 2 * list(d)->frameWidth());
        d.close();
    });
}

TEST_F(FrmHikakuNumberTest, AChosenPlaceNameGoesThroughTheNumberRuleAndEscapeGoesBack) {
    ClsTKijun kijun;
    kijun.Clear();
    disp(kijun, 2, QString(), false, [&](QDialog& d) {
        // Down moves from the field into its list with the first row current, and Return there
        // takes the row. The name then gets the same treatment as a typed one: the mark is added
        // and the focus goes on to number 2.
        QTest::keyClick(text(d, 0), Qt::Key_Down);
        EXPECT_EQ(d.focusWidget(), list(d));
        EXPECT_EQ(list(d)->currentRow(), 0);
        QTest::keyClick(list(d), Qt::Key_Return);
        EXPECT_EQ(text(d, 0)->text(), QStringLiteral("千代田(県)"));
        EXPECT_EQ(d.focusWidget(), num(d, 1));
        // The land-use list opened below number 2: its third entry is code 5.
        ASSERT_TRUE(list(d)->isVisible());
        QTest::keyClick(num(d, 1), Qt::Key_Down);
        list(d)->setCurrentRow(2);
        QTest::keyClick(list(d), Qt::Key_Return);
        // Rows count from 0 and the master's entries from 1 here, so row 2 is compared with entry
        // 3.
        EXPECT_EQ(num(d, 1)->value(), GetMstDispCode(kMstTochiYouto, 3));
        EXPECT_EQ(d.focusWidget(), num(d, 2));

        text(d, 3)->setFocus();
        QTest::keyClick(text(d, 3), Qt::Key_Down);
        QTest::keyClick(list(d), Qt::Key_Escape);
        // Escape in the era's list goes to number 3, the field before the era in the Enter order,
        // and not to the era itself.
        EXPECT_EQ(d.focusWidget(), num(d, 2));
        d.close();
    });
}

TEST_F(FrmHikakuNumberTest, ACaseShowsOnlyItsSymbolWhereEnterStaysAndNoListDrops) {
    ClsTShueki shueki;
    shueki.Clear();
    disp(shueki, 4, QStringLiteral("1"), false, [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("収益還元地登録"));
        // Number 1 is hidden for this kind, so the focus starts in the symbol.
        EXPECT_EQ(d.focusWidget(), text(d, 1));
        EXPECT_FALSE(list(d)->isVisible());
        // Its focus order holds numbers 1 and 3 only, both hidden.
        enter(text(d, 1));
        EXPECT_EQ(d.focusWidget(), text(d, 1));
        d.close();
    });
}

TEST_F(FrmHikakuNumberTest, AForeignComparablesDatabaseAnswersCancelWithoutShowing) {
    // Changes the application name kept in the database's version table, by which the dialog tells
    // that the file belongs to another program. The message comes before the dialog is shown, so
    // its answer has to be queued before disp.
    folder.hikaku().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    ClsTKouji kouji;
    kouji.Clear();
    bool shown = false;
    EXPECT_EQ(disp(kouji, 1, QStringLiteral("A"), true, [&](QDialog&) { shown = true; }), 2);
    EXPECT_FALSE(shown);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(lastBox().contains(QStringLiteral("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
    // The symbol passed in comes back unchanged even though the dialog was not shown.
    EXPECT_EQ(fugou, QStringLiteral("A"));
}

// The numbers and the date of a benchmark point take a point typed in them as a point, rounding it
// when the box is left.
TEST_F(FrmHikakuNumberTest, APointTypedInAWholeNumberBoxIsRoundedWhenTheBoxIsLeft) {
    ClsTKijun kijun;
    kijun.Clear();
    disp(kijun, 2, QStringLiteral("A"), false, [&](QDialog& d) {
        test::expectEveryWholeBoxTakesOnlyAFigure(&d, app.prompter(), 5);
        d.findChild<QPushButton*>(QStringLiteral("CsCmdCancel"))->click();
    });
}

// OK checks and stores exactly the figure being typed, however it is pressed: 日 typed 0 is
// refused as not entered (never stored as the day it replaced), a day past the box's range is
// refused by the box alone, and a day typed right is the one stored.
TEST_F(FrmHikakuNumberTest, OkChecksTheFigureBeingTypedWhicheverWayItIsPressed) {
    for (const test::Press how : {test::Press::Mouse, test::Press::AltKey}) {
        SCOPED_TRACE(test::pressName(how));
        // Emptied for each round, because the checks below compare the whole list of messages and
        // not just the last one.
        app.prompter().clear();
        ClsTKouji kouji;
        kouji.Clear();
        const int result = disp(kouji, 1, QStringLiteral("A"), false, [&](QDialog& d) {
            text(d, 0)->setText(QStringLiteral("千代田"));
            num(d, 2)->setValue(5);
            text(d, 3)->setText(QStringLiteral("令和"));
            num(d, 4)->setValue(6);
            auto* okButton = d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"));
            // The day is typed and the focus stays in its box, so the figure is still being edited
            // when OK is pressed.
            const auto typeDay = [&](const char* keys) { test::typeWithoutLeaving(num(d, 6), QLatin1String(keys)); };
            typeDay("0");
            app.prompter().answer(vbOK);
            test::press(okButton, how);
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("価格時点の日が未入力です。")});
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), num(d, 6));

            app.prompter().clear();
            // 0 lies within the box's 0 to 31 and is left to the dialog's check, while 32 lies
            // outside it and is refused by the box. Only the box's message may appear, not the
            // dialog's as well.
            typeDay("32");
            app.prompter().answer(vbOK);
            test::press(okButton, how);
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("「日」は0～31の範囲で入力してください。")});
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(num(d, 6)->text(), QStringLiteral("32")) << "left for correction";
            test::grabForLook(&d, "hikaku-number-refused-day");
            // Lets anything posted during the refusal run, so that a second message arriving late
            // would be counted.
            QCoreApplication::processEvents();
            EXPECT_EQ(app.prompter().boxes().size(), 1) << "said once";

            app.prompter().clear();
            typeDay("2");
            test::press(okButton, how);
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        });
        EXPECT_EQ(result, 1);
        // Year and month come from 令和6 and the month 1 the dialog opened with; the day is the 2
        // typed last, not the 0 or 32 refused before.
        EXPECT_EQ(col(kouji, "F_JITEN"), QStringLiteral("20240102"));
    }
}

// Esc, the close box and ｷｬﾝｾﾙ cancel alike: a figure still being typed, refused or not, is neither
// checked nor stored nor said, not even after the dialog went, and the box shows the stored date.
TEST_F(FrmHikakuNumberTest, LeavingWithoutOkDropsTheFigureBeingTypedSilently) {
    for (const test::Closing how : test::kClosings) {
        // 32 would be refused if it were checked and 2 would be accepted, so the pair shows both
        // that nothing is said and that nothing is stored.
        for (const char* typed : {"32", "2"}) {
            SCOPED_TRACE(std::string(test::closingName(how)) + " " + typed);
            app.prompter().clear();
            ClsTKouji kouji;
            kouji.Clear();
            kouji.setCOLDATA(QStringLiteral("F_JITEN"), QStringLiteral("20240101"));
            const int result = disp(kouji, 1, QStringLiteral("A"), false, [&](QDialog& d) {
                test::typeWithoutLeaving(num(d, 6), QLatin1String(typed));
                test::closeWithoutOk(d, how);
                EXPECT_FALSE(d.isVisible());
                // The box can still be read here because disp deletes the dialog only after the
                // runner has returned.
                EXPECT_EQ(num(d, 6)->text(), QStringLiteral("1")) << "the stored day shown again";
            });
            EXPECT_EQ(result, 2);
            EXPECT_EQ(col(kouji, "F_JITEN"), QStringLiteral("20240101"));
            // Checked after disp, and so after the dialog was deleted, to catch a message raised
            // while it was being taken down.
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        }
    }
}

// OK checks 番号２ as Enter does, however it is pressed: 4 typed (no land-use code) is refused,
// the focus back in 番号２ with the 4 the check read, selected, nothing stored; 5 typed over it is
// stored. The code
// list open below 番号２ leaves OK and ｷｬﾝｾﾙ in reach of the mouse.
TEST_F(FrmHikakuNumberTest, OkRefusesAnUnknownLandUseCodeAsEnterDoes) {
    enum class How { Enter, AltKey, Mouse };
    const std::pair<How, const char*> hows[] = {{How::Enter, "Enter"}, {How::AltKey, "Alt+O"}, {How::Mouse, "a click"}};
    for (const auto& row : hows) {
        const How how = row.first;
        SCOPED_TRACE(row.second);
        app.prompter().clear();
        ClsTKijun kijun;
        kijun.Clear();
        const int result = disp(kijun, 2, QStringLiteral("A"), false, [&](QDialog& d) {
            auto* okButton = d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"));
            // Used for the two ways of pressing the button. The Enter rounds send the key to
            // number 2 instead and do not come through here for it.
            const auto pressOk = [&] {
                test::press(okButton, how == How::Mouse ? test::Press::Mouse : test::Press::AltKey);
            };
            text(d, 0)->setText(QStringLiteral("横浜"));
            num(d, 2)->setValue(8);
            text(d, 3)->setText(QStringLiteral("令和"));
            num(d, 4)->setValue(6);

            test::typeWithoutLeaving(num(d, 1), QStringLiteral("4"));
            ASSERT_TRUE(list(d)->isVisible());
            // childAt gives the topmost child at a point, so a list lying over a button's centre
            // would be found in its place.
            for (QPushButton* button : d.findChildren<QPushButton*>())
                EXPECT_EQ(d.childAt(button->mapTo(&d, button->rect().center())), button)
                    << button->objectName().toStdString();
            test::grabForLook(&d, "hikaku-number-land-use-list");
            app.prompter().answer(vbOK);
            if (how == How::Enter)
                enter(num(d, 1));
            else
                pressOk();
            QCoreApplication::processEvents();
            EXPECT_EQ(app.prompter().boxTexts(),
                      QStringList{QStringLiteral("登録されてない土地用途区分が選択されました。入力し直してください。")});
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), num(d, 1));
            EXPECT_EQ(num(d, 1)->value(), 4) << "the figure checked is the one typed";
            EXPECT_EQ(num(d, 1)->findChild<QLineEdit*>()->selectedText(), QStringLiteral("4")) << "selected";

            // What the user types next replaces it.
            app.prompter().clear();
            // One key is enough only because the 4 is selected; otherwise the 5 would be added to
            // it and the box would hold two digits.
            QTest::keyClick(num(d, 1), Qt::Key_5);
            EXPECT_EQ(num(d, 1)->text(), QStringLiteral("5"));
            // Enter only checks the field and moves on to number 3, so a press of OK is still
            // needed to store. In the other rounds OK does both at once.
            if (how == How::Enter) {
                enter(num(d, 1));
                EXPECT_EQ(d.focusWidget(), num(d, 2)) << "Enter goes on";
                test::press(okButton, test::Press::Mouse);
            } else {
                pressOk();
            }
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(col(kijun, "F_NUMBER2"), QStringLiteral("5"));
        // The mark is added to number 1 on every route here, also when number 2 is first accepted
        // by OK and not by Enter.
        EXPECT_EQ(col(kijun, "F_NUMBER1"), QStringLiteral("横浜(県)"));
    }
}

}  // namespace

// A figure refused, by the dialog's check (番号２ typed 4, no land-use code, by Enter or OK; 日 typed
// 0) or by its box (日 typed 32), with the message a window of its own that takes the activation as
// on a desktop: said once, and once the dialog is active again (the window system gives it back
// after the message has gone) the figure is there as typed, selected, with the focus, so that "5"
// typed replaces it; the figure corrected is the one OK stores.
TEST_F(FrmHikakuNumberTest, ARefusedFigureIsSelectedWhenTheFocusComesBackAfterTheMessage) {
    enum class How { Enter, Mouse, AltKey };
    // One round: typed goes into the box and is refused with said, then 5 replaces it and must
    // turn up in column as stored.
    struct Case {
        const char* name;
        qint32 kind;
        int box;  // ImNum_<box>
        const char* typed;
        How how;
        const char* said;
        const char* column;  // where the 5 is stored
        const char* stored;
    };
    const char* const unknownUse = "登録されてない土地用途区分が選択されました。入力し直してください。";
    // The rows cover both sources of a refusal: the dialog's check (4 and 0) and the box's range
    // (32). Corrected to 5, the day gives 20240105, with 令和6 and the month 1 the dialog opens
    // with.
    const Case cases[] = {
        {"番号２ 4, Enter", 2, 1, "4", How::Enter, unknownUse, "F_NUMBER2", "5"},
        {"番号２ 4, OK by the mouse", 2, 1, "4", How::Mouse, unknownUse, "F_NUMBER2", "5"},
        {"番号２ 4, OK by Alt+O", 2, 1, "4", How::AltKey, unknownUse, "F_NUMBER2", "5"},
        {"日 32, OK", 1, 6, "32", How::Mouse, "「日」は0～31の範囲で入力してください。", "F_JITEN", "20240105"},
        {"日 0, OK", 1, 6, "0", How::Mouse, "価格時点の日が未入力です。", "F_JITEN", "20240105"},
    };
    // Declared outside the loop so that it stays in force for all the rounds.
    test::BoxesAsOnTheDesktop desktop;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.prompter().clear();
        ClsTKouji kouji;
        ClsTKijun kijun;
        ComparableRecord& rec = c.kind == 1 ? static_cast<ComparableRecord&>(kouji) : kijun;
        rec.Clear();
        const int result = disp(rec, c.kind, QStringLiteral("A"), false, [&](QDialog& d) {
            auto* okButton = d.findChild<QPushButton*>(QStringLiteral("CsCmdOK"));
            text(d, 0)->setText(c.kind == 1 ? QStringLiteral("千代田") : QStringLiteral("横浜"));
            num(d, 2)->setValue(8);
            text(d, 3)->setText(QStringLiteral("令和"));
            num(d, 4)->setValue(6);
            QSpinBox* box = num(d, c.box);
            test::typeWithoutLeaving(box, QLatin1String(c.typed));
            app.prompter().answer(vbOK);
            if (c.how == How::Enter)
                test::keyAsTheWindowSystem(&d, Qt::Key_Return);
            else
                test::press(okButton, c.how == How::Mouse ? test::Press::Mouse : test::Press::AltKey);
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{QString::fromUtf8(c.said)});
            ASSERT_TRUE(d.isVisible());
            // The checks below count on this helper to type the 5 and to empty the message list;
            // nothing else between the refusal and the last OK does either.
            test::expectSelectedForCorrection(box, QLatin1String(c.typed), app.prompter());
            test::press(okButton, test::Press::Mouse);
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        });
        EXPECT_EQ(result, 1);
        EXPECT_EQ(col(rec, c.column), QLatin1String(c.stored));
    }
}
