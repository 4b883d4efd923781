#include "gui/screens/differential/FrmFukuroKakusa.h"

#include "core/common/MduDBCom.h"
#include "core/differential/FukuroKakusaCalc.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/FormFields.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/platform/ExternalOpener.h"
#include "support/ActiveAgain.h"
#include "support/GrabForLook.h"
#include "support/KakusaCase.h"
#include "support/ReadOnlyPlace.h"
#include "support/RecordedWorkbookJob.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/TrashInTestFolder.h"
#include "support/UserClose.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFocusEvent>
#include <QFontMetricsF>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace pel;
using namespace pel::test;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

class FrmFukuroKakusaTest : public AppTest {
protected:
    KakusaCase kase{app.path(QStringLiteral("Case"))};

    // Shows the calculator of the first acquired parcel; the runner acts as the user.
    int show(FrmFukuroKakusa& dlg, const std::function<int(FrmFukuroKakusa&)>& user) {
        ModalRunnerScope runner([&](QDialog&) {
            ++shown;
            return user(dlg);
        });
        return dlg.Disp(kase.folder.path(), kase.area, kase.acquired1, 1);
    }
    // The parcel's worksheet row (the case gives every parcel an empty one).
    void storeRow(double hijunRate, double choseiRate) {
        kase.folder.osmira().execute(
            QStringLiteral("UPDATE T_FUKUROCHI SET F_HIJUN_TAKU_GENKA = 0.5, F_HIJUN_TAKU_CHISEKI = 40, "
                           "F_HIJUN_CHISEKI = 100, F_HIJUN_KAKUSA = ?, F_CHOSEI_KAKUSA = ? "
                           "WHERE F_DATA_KBN = 1 AND F_TAISHO_CODE = ?"),
            {hijunRate, choseiRate, kase.acquired1});
    }
    QString where() const { return QStringLiteral(" FROM T_FUKUROCHI WHERE F_DATA_KBN = 1 AND F_TAISHO_CODE = ?"); }
    int rows() {
        return kase.folder.osmira().openSnapshot(QStringLiteral("SELECT COUNT(*)") + where(), {kase.acquired1})->value(0).toInt();
    }
    int storedCode() {
        RecordsetPtr rs = kase.folder.osmira().openSnapshot(QStringLiteral("SELECT F_CODE") + where(), {kase.acquired1});
        return rs->eof() ? 0 : rs->value(0).toInt();
    }
    int shown = 0;

    // One key as the user types it: a full-width character comes from the input method.
    static void typeKey(QDoubleSpinBox* box, QChar key) {
        if (key.unicode() < 0x80) {
            QTest::keyClick(box, key.toLatin1());
            return;
        }
        QInputMethodEvent typed;
        typed.setCommitString(QString(key));
        QCoreApplication::sendEvent(box->findChild<QLineEdit*>(), &typed);
    }
    // Shows the dialog and makes it the active window, so that focus moves as the user moves it.
    static bool activate(FrmFukuroKakusa& d) {
        d.show();
        d.activateWindow();
        const bool active = QTest::qWaitForWindowActive(&d);
        EXPECT_TRUE(active);
        return active;
    }
    // Puts the cursor in input i with its figure selected, as a user about to type over it (once the
    // dialog is active).
    static QDoubleSpinBox* typeOver(FrmFukuroKakusa& d, int i) {
        QDoubleSpinBox* box = d.field(i);
        activeAgain(box);
        box->setFocus();
        box->selectAll();
        return box;
    }
    // The box shows `figure` and the whole of it: its text drawn within the box (in a font no
    // smaller than 0.6 of the box's own).
    static void expectWhole(QDoubleSpinBox* box, const QString& figure) {
        auto* edit = box->findChild<QLineEdit*>();
        EXPECT_EQ(box->text(), figure);
        EXPECT_LE(QFontMetricsF(edit->font()).horizontalAdvance(box->text()), edit->contentsRect().width() - 4)
            << box->objectName().toStdString() << " " << figure.toStdString();
        EXPECT_GE(edit->font().pointSizeF(), box->font().pointSizeF() * 0.6);
        const bool atFull = QFontMetricsF(box->font()).horizontalAdvance(figure) <= edit->contentsRect().width() - 4;
        EXPECT_EQ(box->toolTip(), atFull ? QString() : figure) << "a figure drawn smaller is whole in its tooltip";
    }
    // Both rates are those of the inputs `values`, each shown whole: its figure, or a row of "#"
    // filling the box with the figure in its tooltip.
    static void expectRates(FrmFukuroKakusa& d, const std::array<double, 12>& values) {
        for (const int base : {0, 6}) {
            const double rate = FukuroKakusaRounded(
                base + 5,
                FukuroKakusaRate(values[base], values[base + 1], values[base + 2], values[base + 3], values[base + 4]));
            QDoubleSpinBox* box = d.field(base + 5);
            EXPECT_EQ(box->value(), rate) << base;
            const QString figure = Format(rate, QStringLiteral("#,##0.00"));
            if (box->text().contains(QLatin1Char('#'))) {
                auto* edit = box->findChild<QLineEdit*>();
                EXPECT_EQ(box->text(), QString(box->text().size(), QLatin1Char('#')));
                EXPECT_GT(QFontMetricsF(box->font()).horizontalAdvance(figure) * 0.6, edit->contentsRect().width() - 4)
                    << "marks only for a figure that no font fits";
                EXPECT_EQ(box->toolTip(), figure);
            } else {
                expectWhole(box, figure);
            }
        }
    }
};

TEST_F(FrmFukuroKakusaTest, AStoredWorksheetShowsAsStoredAndAnInputRecomputesBothRows) {
    storeRow(0.5, 0);
    const int code = storedCode();
    FrmFukuroKakusa dlg;
    const int result = show(dlg, [&](FrmFukuroKakusa& d) {
        EXPECT_EQ(d.symbolText(0)->text(), QStringLiteral("1"));
        EXPECT_EQ(d.RecCode(), code);
        EXPECT_DOUBLE_EQ(d.field(5)->value(), 0.5) << "the stored rate, not recomputed (0.8)";
        EXPECT_DOUBLE_EQ(d.FukuroKakusa(), 0.5) << "調整 0 gives the 比準表 rate";
        d.field(3)->setValue(10);  // D
        d.field(2)->setValue(0.2);  // C: ratio 0.22
        EXPECT_DOUBLE_EQ(d.field(5)->value(), 0.78);
        d.clickOk();
        return 1;
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(shown, 1);
    RecordsetPtr rs = kase.folder.osmira().openSnapshot(QStringLiteral("SELECT F_CODE, F_HIJUN_KAKUSA") + where(),
                                                        {kase.acquired1});
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toInt(), code);
    EXPECT_DOUBLE_EQ(rs->value(1).toDouble(), 0.78);
    EXPECT_EQ(rows(), 1);
}

// Every input typed key by key, as the user types it: after each key the box shows what was typed
// so far, the cursor after it (nothing rewritten, nothing refused), and both rates are those of
// the figures typed, rounded to their boxes' decimals. Leaving the box (Enter) shows the figure
// rounded to its decimals.
TEST_F(FrmFukuroKakusaTest, EveryBoxKeepsWhatIsTypedKeyByKeyAndTheRatesFollowEachKey) {
    struct Typed {
        int box;
        const char* keys;
        const char* left;  // shown once the box is left
    };
    const Typed typed[] = {
        {0, "0.25", "0.2500"},
        {1, "1234.56", "1,234.56"},
        {4, "100.5", "100.50"},
        {2, "-123456789.1234", "-123,456,789.1234"},
        {3, "987654321", "987,654,321.00"},
        {6, "0.12345", "0.1235"},
        {7, "-123456789.12", "-123,456,789.12"},
        {8, "１．５", "1.5000"},  // full-width, as typed with the input method on
        {9, "1,000.5", "1,000.50"},
        {10, "250", "250.00"},
        {4, "-0.5", "-0.50"},
        {4, "-.25", "-0.25"},
        {0, ".5", "0.5000"},
    };
    FrmFukuroKakusa dlg;
    show(dlg, [&](FrmFukuroKakusa& d) {
        if (!activate(d))
            return 2;
        std::array<double, 12> values{};
        for (const Typed& t : typed) {
            const QString keys = QString::fromUtf8(t.keys);
            SCOPED_TRACE(QStringLiteral("box %1: %2").arg(t.box).arg(keys).toStdString());
            QDoubleSpinBox* box = typeOver(d, t.box);
            for (int n = 1; n <= keys.size(); ++n) {
                typeKey(box, keys.at(n - 1));
                const QString sofar = keys.left(n);
                EXPECT_EQ(box->text(), sofar);
                EXPECT_EQ(box->findChild<QLineEdit*>()->cursorPosition(), n);
                expectWhole(box, sofar);
                const QString digits = plainNumberText(sofar);
                // No digit yet ("-", "-."): 0.
                values[std::size_t(t.box)] = FukuroKakusaRounded(
                    t.box, digits.contains(QRegularExpression(QStringLiteral("\\d"))) ? Val(digits) : 0);
                expectRates(d, values);
            }
            QTest::keyClick(box, Qt::Key_Return);
            EXPECT_FALSE(box->hasFocus()) << "Enter leaves the box";
            EXPECT_EQ(box->text(), QString::fromUtf8(t.left));
            EXPECT_EQ(box->value(), values[std::size_t(t.box)]);
            expectWhole(box, QString::fromUtf8(t.left));
            expectRates(d, values);
        }
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        d.clickOk();
        return 1;
    });
    // What was shown is what is stored.
    RecordsetPtr rs = kase.folder.osmira().openSnapshot(
        QStringLiteral("SELECT F_HIJUN_TAKU_GENKA, F_HIJUN_ROJI_GENKA, F_HIJUN_CHISEKI, F_CHOSEI_TAKU_GENKA, "
                       "F_CHOSEI_ROJI_CHISEKI") +
            where(),
        {kase.acquired1});
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toDouble(), 0.5);
    EXPECT_EQ(rs->value(1).toDouble(), -123456789.1234);
    EXPECT_EQ(rs->value(2).toDouble(), -0.25);
    EXPECT_EQ(rs->value(3).toDouble(), 0.1235);
    EXPECT_EQ(rs->value(4).toDouble(), 1000.5);
}

// A box emptied counts as 0 while it is empty and when it is left; a save while a figure is being
// typed stores it as it will show, and leaves the box as typed.
TEST_F(FrmFukuroKakusaTest, AnEmptiedBoxCountsAs0AndASaveWhileTypingStoresTheFigureAsItWillShow) {
    storeRow(0.5, 0);  // A 0.5, B 40, E 100
    FrmFukuroKakusa dlg;
    show(dlg, [&](FrmFukuroKakusa& d) {
        if (!activate(d))
            return 2;
        QDoubleSpinBox* b = typeOver(d, 1);
        QTest::keyClicks(b, QStringLiteral("12"));
        EXPECT_EQ(d.field(5)->text(), QStringLiteral("0.94"));
        QTest::keyClick(b, Qt::Key_Backspace);
        QTest::keyClick(b, Qt::Key_Backspace);
        EXPECT_EQ(b->text(), QString());
        EXPECT_EQ(d.field(5)->text(), QStringLiteral("1.00")) << "empty: 0";
        QTest::keyClicks(b, QStringLiteral("40.126"));
        EXPECT_EQ(d.field(5)->text(), QStringLiteral("0.79")) << "1 − 0.5 × 40.13 ÷ 100, cut";
        d.tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
        EXPECT_EQ(b->text(), QStringLiteral("40.126")) << "the save rewrites no box being typed in";
        EXPECT_TRUE(b->hasFocus());
        RecordsetPtr rs = kase.folder.osmira().openSnapshot(
            QStringLiteral("SELECT F_HIJUN_TAKU_CHISEKI, F_HIJUN_KAKUSA") + where(), {kase.acquired1});
        EXPECT_EQ(rs->value(0).toDouble(), 40.13);
        EXPECT_EQ(rs->value(1).toDouble(), 0.79);
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(b->text(), QStringLiteral("40.13"));

        typeOver(d, 1);
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_EQ(b->text(), QStringLiteral("0.00")) << "an empty box left is 0";
        EXPECT_EQ(d.field(5)->text(), QStringLiteral("1.00"));
        d.clickCancel();
        return 2;
    });
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
}

// A figure typed past a box's range is refused as the box is left, once, naming the box, and the box
// goes back to the figure it held before: never the part of the typed figure it took on the way.
TEST_F(FrmFukuroKakusaTest, AFigureTypedOutOfRangeIsRefusedAndTheBoxKeepsWhatItHeld) {
    storeRow(0.5, 0);  // A 0.5, B 40, E 100
    FrmFukuroKakusa dlg;
    show(dlg, [&](FrmFukuroKakusa& d) {
        if (!activate(d))
            return 2;
        QDoubleSpinBox* b = typeOver(d, 1);
        app.prompter().answer(vbOK);
        QTest::keyClicks(b, QStringLiteral("1234567890"));
        QTest::keyClick(b, Qt::Key_Return);
        QTest::qWait(0);  // the refusal follows the focus change that committed it
        EXPECT_EQ(b->text(), QStringLiteral("40.00"));
        EXPECT_EQ(d.field(5)->text(), QStringLiteral("0.80"));
        EXPECT_EQ(app.prompter().boxes().size(), 1);
        if (!app.prompter().boxes().isEmpty()) {
            EXPECT_TRUE(app.prompter().boxes().first().text.contains(s("有効宅地部分の面積")))
                << app.prompter().boxes().first().text.toStdString();
        }

        // A character no figure has stands where it was typed and the entry is refused whole, the
        // rates computed from the figure the box held.
        for (const char* stray : {"1e3", "1.2.3", "1 000"}) {
            SCOPED_TRACE(stray);
            app.prompter().clear();
            typeOver(d, 1);
            app.prompter().answer(vbOK);
            QTest::keyClicks(b, QString::fromLatin1(stray));
            EXPECT_EQ(b->text(), QString::fromLatin1(stray));
            QTest::keyClick(b, Qt::Key_Return);
            QTest::qWait(0);
            EXPECT_TRUE(activeAgain(&d)) << "the dialog active again after the message";
            EXPECT_EQ(b->text(), QStringLiteral("40.00"));
            EXPECT_EQ(d.field(5)->text(), QStringLiteral("0.80"));
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{s("「比準表の有効宅地部分の面積」は数値で入力してください。")});
        }

        // Saved by the tool while the box is still being typed in: refused once, what was typed
        // left in the box, selected, for the user to correct; nothing stored.
        app.prompter().clear();
        typeOver(d, 1);
        app.prompter().answer(vbOK);
        QTest::keyClicks(b, QStringLiteral("9876543210"));
        d.tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
        QTest::qWait(0);
        EXPECT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(b->text(), QStringLiteral("9876543210"));
        EXPECT_EQ(b->findChild<QLineEdit*>()->selectedText(), QStringLiteral("9876543210"));
        EXPECT_EQ(kase.folder.osmira()
                      .openSnapshot(QStringLiteral("SELECT F_HIJUN_TAKU_CHISEKI") + where(), {kase.acquired1})
                      ->value(0)
                      .toDouble(),
                  40.0);

        // Emptied, then the figure it held typed again: taken as typed.
        typeOver(d, 1);
        QTest::keyClick(b, Qt::Key_Delete);
        QTest::keyClicks(b, QStringLiteral("40"));
        EXPECT_EQ(d.field(5)->text(), QStringLiteral("0.80"));
        d.clickOk();
        return 1;
    });
    RecordsetPtr rs = kase.folder.osmira().openSnapshot(
        QStringLiteral("SELECT F_HIJUN_TAKU_CHISEKI, F_HIJUN_KAKUSA") + where(), {kase.acquired1});
    EXPECT_EQ(rs->value(0).toDouble(), 40.0);
    EXPECT_EQ(rs->value(1).toDouble(), 0.8);
}

// OK with a figure out of range still in its box (clicked with the mouse, typed in a box not yet
// left, or after 戻る's Yes) says so once, naming the box, and stays open with the focus in that box
// and what was typed left in it, selected, for the user to correct, storing nothing, the other
// figures typed included; corrected, OK stores every figure and closes.
TEST_F(FrmFukuroKakusaTest, OkWithAFigureOutOfRangeStillInABoxRefusesItAndStaysOpenStoringNothing) {
    enum class Ok { Clicked, BackYes };
    for (const Ok how : {Ok::Clicked, Ok::BackYes}) {
        SCOPED_TRACE(how == Ok::Clicked ? "OK clicked" : "戻る, Yes");
        storeRow(0.5, 0);  // A 0.5, B 40, E 100
        app.prompter().clear();
        FrmFukuroKakusa dlg;
        const int result = show(dlg, [&](FrmFukuroKakusa& d) {
            if (!activate(d))
                return 2;
            QDoubleSpinBox* b = typeOver(d, 1);
            QTest::keyClicks(b, QStringLiteral("50"));
            QTest::keyClick(b, Qt::Key_Return);
            QDoubleSpinBox* e = typeOver(d, 4);
            QTest::keyClicks(e, QStringLiteral("1234567890"));
            // The rate as the figure before the refused one gives it, never as 123456789 (the part
            // typed on the way) gives it.
            EXPECT_EQ(d.field(5)->text(), QStringLiteral("0.75"));
            if (how == Ok::BackYes) {
                app.prompter().answer(vbYes);
                app.prompter().answer(vbOK);
                QTest::keyClick(e, Qt::Key_Escape);
            } else {
                app.prompter().answer(vbOK);
            }
            if (how == Ok::Clicked)
                QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Cmd_0")), Qt::LeftButton);
            QTest::qWait(0);  // the refusal follows the act that committed the figure
            EXPECT_TRUE(d.isVisible()) << "stays open";
            EXPECT_TRUE(activeAgain(&d)) << "the dialog active again after the message";
            EXPECT_TRUE(e->hasFocus()) << "the focus in the box refused";
            EXPECT_EQ(e->text(), QStringLiteral("1234567890")) << "what was typed, selected to correct";
            EXPECT_EQ(e->findChild<QLineEdit*>()->selectedText(), QStringLiteral("1234567890"));
            // Another window taking the activation (the message itself, shown) leaves it there.
            QFocusEvent away(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
            QCoreApplication::sendEvent(e, &away);
            QEvent deactivated(QEvent::ActivationChange);
            QCoreApplication::sendEvent(e, &deactivated);
            QTest::qWait(0);
            EXPECT_EQ(e->text(), QStringLiteral("1234567890"));
            EXPECT_EQ(app.prompter().boxes().size(), how == Ok::Clicked ? 1 : 2) << "said once";
            e->setFocus();
            e->selectAll();
            const QStringList said = app.prompter().boxTexts();
            EXPECT_EQ(said.filter(s("「比準表の画地の総面積」は")).size(), 1) << said.join(u'|').toStdString();
            EXPECT_EQ(said.size(), how == Ok::Clicked ? 1 : 2) << said.join(u'|').toStdString();
            RecordsetPtr rs = kase.folder.osmira().openSnapshot(
                QStringLiteral("SELECT F_HIJUN_TAKU_CHISEKI, F_HIJUN_CHISEKI") + where(), {kase.acquired1});
            EXPECT_EQ(rs->value(0).toDouble(), 40.0) << "nothing stored, the other figure typed included";
            EXPECT_EQ(rs->value(1).toDouble(), 100.0);

            QTest::keyClicks(e, QStringLiteral("200"));
            QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("Cmd_0")), Qt::LeftButton);
            EXPECT_FALSE(d.isVisible());
            return 1;
        });
        EXPECT_EQ(result, 1);
        RecordsetPtr rs = kase.folder.osmira().openSnapshot(
            QStringLiteral("SELECT F_HIJUN_TAKU_CHISEKI, F_HIJUN_CHISEKI, F_HIJUN_KAKUSA") + where(), {kase.acquired1});
        EXPECT_EQ(rs->value(0).toDouble(), 50.0);
        EXPECT_EQ(rs->value(1).toDouble(), 200.0);
        EXPECT_EQ(rs->value(2).toDouble(), 0.87);  // 1 − 0.5 × 50 ÷ 200, cut to 0.87
    }
}

// Esc in a number box is 戻る: with nothing changed it closes at once, answering Cancel; with a figure
// typed (left or still in its box, or out of range) it asks whether to save first: Yes stores what
// is shown and answers OK, No closes storing nothing, Cancel stays with the figures as typed.
TEST_F(FrmFukuroKakusaTest, EscInANumberBoxIsBackAskingOnlyWhenAFigureChanged) {
    struct Case {
        const char* name;
        const char* keys;  // typed into B over its figure; null: nothing typed
        bool left;         // B left (Enter) before Esc
        int answer;        // to the question; 0: no question expected
        int result;        // what the dialog answers; 0: still open
        double stored;     // B in the row afterwards
    };
    const Case cases[] = {
        {"nothing changed", nullptr, false, 0, 2, 40},
        {"typed over with the same figure", "40", true, 0, 2, 40},
        {"typed, not left, Yes", "55.5", false, vbYes, 1, 55.5},
        {"typed and left, No", "55.5", true, vbNo, 2, 40},
        {"typed, Cancel", "55.5", false, vbCancel, 0, 40},
        {"out of range, No", "1234567890", false, vbNo, 2, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeRow(0.8, 0);  // A 0.5, B 40, E 100, the rate as they give it
        app.prompter().clear();
        FrmFukuroKakusa dlg;
        const int result = show(dlg, [&](FrmFukuroKakusa& d) {
            if (!activate(d))
                return 2;
            QDoubleSpinBox* b = typeOver(d, 1);
            if (c.keys) {
                QTest::keyClicks(b, QLatin1String(c.keys));
                if (c.left)
                    QTest::keyClick(b, Qt::Key_Return);
            }
            QDoubleSpinBox* in = c.left ? d.field(2) : b;
            EXPECT_TRUE(in->hasFocus());
            if (c.answer)
                app.prompter().answer(static_cast<MsgResult>(c.answer));
            QTest::keyClick(in, Qt::Key_Escape);
            QTest::qWait(0);
            EXPECT_EQ(app.prompter().boxTexts(),
                      c.answer ? QStringList{s("格差率計算表が変更されています。保存しますか？")} : QStringList{});
            if (c.answer) {
                EXPECT_EQ(app.prompter().boxes().value(0).buttons, MsgButtons::YesNoCancel);
            }
            EXPECT_EQ(d.isVisible(), c.result == 0);
            if (c.result == 0) {
                EXPECT_EQ(b->text(), QLatin1String(c.keys)) << "the figure as typed, still in its box";
                EXPECT_DOUBLE_EQ(d.field(5)->value(), 0.72) << "1 − 0.5 × 55.5 ÷ 100, cut";
                d.clickCancel();
            }
            return 0;
        });
        EXPECT_EQ(result, c.result == 0 ? 2 : c.result);
        RecordsetPtr rs =
            kase.folder.osmira().openSnapshot(QStringLiteral("SELECT F_HIJUN_TAKU_CHISEKI") + where(), {kase.acquired1});
        EXPECT_EQ(rs->value(0).toDouble(), c.stored);
    }
}

// The window's close box is one more way back: with A and E typed and left by Tab and B still being
// typed, it asks what Esc and 戻る ask, and each answer does what it does for them: Yes stores every
// figure (the one being typed included) and answers OK, No closes storing nothing, Cancel stays
// with the figures as typed and the focus in the box typed in.
TEST_F(FrmFukuroKakusaTest, TheCloseBoxAsksAsEscAndBackDoAndEachAnswerStoresTheSame) {
    enum class Way { Esc, Back, CloseBox };
    const std::pair<Way, const char*> ways[] = {{Way::Esc, "Esc"}, {Way::Back, "戻る"}, {Way::CloseBox, "close box"}};
    struct Case {
        int answer;
        int result;  // what the dialog answers; 0: still open
        std::array<double, 4> stored;  // A, B, E and the rate of 比準表 in the row afterwards
    };
    const Case cases[] = {
        {vbYes, 1, {0.25, 150, 200, 0.81}},  // 1 − 0.25 × 150 ÷ 200 = 0.8125, cut
        {vbNo, 2, {0, 0, 0, 0}},
        {vbCancel, 0, {0, 0, 0, 0}},
    };
    for (const auto& w : ways) {
        const Way way = w.first;
        for (const Case& c : cases) {
            SCOPED_TRACE(QStringLiteral("%1, answer %2").arg(s(w.second)).arg(c.answer).toStdString());
            kase.folder.osmira().execute(QStringLiteral("UPDATE T_FUKUROCHI SET F_HIJUN_TAKU_GENKA = 0, "
                                                        "F_HIJUN_TAKU_CHISEKI = 0, F_HIJUN_CHISEKI = 0, F_HIJUN_KAKUSA = 0"));
            app.prompter().clear();
            FrmFukuroKakusa dlg;
            const int result = show(dlg, [&](FrmFukuroKakusa& d) {
                if (!activate(d))
                    return 2;
                QTest::keyClicks(typeOver(d, 0), QStringLiteral("0.25"));
                QTest::keyClick(d.field(0), Qt::Key_Tab);
                QTest::keyClicks(typeOver(d, 4), QStringLiteral("200"));
                QTest::keyClick(d.field(4), Qt::Key_Tab);
                QDoubleSpinBox* b = typeOver(d, 1);
                QTest::keyClicks(b, QStringLiteral("150"));
                app.prompter().answer(static_cast<MsgResult>(c.answer));
                switch (way) {
                case Way::Esc: QTest::keyClick(b, Qt::Key_Escape); break;
                case Way::Back: d.tools().action(QStringLiteral("ID_FILE_CLOSE"))->trigger(); break;
                case Way::CloseBox: EXPECT_FALSE(closeAsTheUser(d)) << "the dialog hides itself, or stays"; break;
                }
                QTest::qWait(0);
                EXPECT_EQ(app.prompter().boxTexts(), QStringList{s("格差率計算表が変更されています。保存しますか？")});
                EXPECT_EQ(app.prompter().boxes().value(0).buttons, MsgButtons::YesNoCancel);
                EXPECT_EQ(d.isVisible(), c.result == 0);
                if (c.result == 0) {
                    EXPECT_TRUE(activeAgain(&d)) << "the dialog active again after the question";
                    EXPECT_TRUE(b->hasFocus());
                    EXPECT_EQ(b->text(), QStringLiteral("150")) << "the figure as typed, still in its box";
                    EXPECT_EQ(d.field(5)->text(), QStringLiteral("0.81"));
                    d.clickCancel();
                }
                return 0;
            });
            EXPECT_EQ(result, c.result == 0 ? 2 : c.result);
            RecordsetPtr rs = kase.folder.osmira().openSnapshot(
                QStringLiteral("SELECT F_HIJUN_TAKU_GENKA, F_HIJUN_TAKU_CHISEKI, F_HIJUN_CHISEKI, F_HIJUN_KAKUSA") + where(),
                {kase.acquired1});
            ASSERT_FALSE(rs->eof());
            EXPECT_EQ((std::array<double, 4>{rs->value(0).toDouble(), rs->value(1).toDouble(), rs->value(2).toDouble(),
                                             rs->value(3).toDouble()}),
                      c.stored);
        }
    }
}

// The close box with a figure out of range still in its box asks first, as 戻る does; Yes refuses
// the figure, naming the box, and the dialog stays open with the focus in it and what was typed
// left there, selected, storing nothing; No then closes storing nothing. Unchanged, the close box
// closes at once, answering Cancel. Hidden, the dialog closes when its caller unloads it.
TEST_F(FrmFukuroKakusaTest, TheCloseBoxWithARefusedFigureLeavesTheUserInItsBoxAndStoresNothing) {
    storeRow(0.8, 0);  // A 0.5, B 40, E 100
    FrmFukuroKakusa dlg;
    int result = show(dlg, [&](FrmFukuroKakusa& d) {
        if (!activate(d))
            return 2;
        QDoubleSpinBox* e = typeOver(d, 4);
        QTest::keyClicks(e, QStringLiteral("1234567890"));
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        EXPECT_FALSE(closeAsTheUser(d));
        QTest::qWait(0);
        EXPECT_TRUE(d.isVisible()) << "stays open";
        EXPECT_TRUE(activeAgain(&d)) << "the dialog active again after the messages";
        EXPECT_TRUE(e->hasFocus());
        EXPECT_EQ(e->text(), QStringLiteral("1234567890"));
        EXPECT_EQ(e->findChild<QLineEdit*>()->selectedText(), QStringLiteral("1234567890"));
        test::grabForLook(&d, "calculator-refused-on-close");
        const QStringList said = app.prompter().boxTexts();
        EXPECT_EQ(said.size(), 2) << said.join(u'|').toStdString();
        EXPECT_EQ(said.value(0), s("格差率計算表が変更されています。保存しますか？"));
        EXPECT_TRUE(said.value(1).startsWith(s("「比準表の画地の総面積」は"))) << said.value(1).toStdString();
        EXPECT_EQ(kase.folder.osmira().openSnapshot(QStringLiteral("SELECT F_HIJUN_CHISEKI") + where(), {kase.acquired1})
                      ->value(0)
                      .toDouble(),
                  100.0);

        app.prompter().answer(vbNo);
        EXPECT_FALSE(closeAsTheUser(d));
        EXPECT_FALSE(d.isVisible());
        return 0;
    });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(app.prompter().boxes().size(), 3);
    EXPECT_EQ(kase.folder.osmira().openSnapshot(QStringLiteral("SELECT F_HIJUN_CHISEKI") + where(), {kase.acquired1})
                  ->value(0)
                  .toDouble(),
              100.0);

    app.prompter().clear();
    FrmFukuroKakusa unchanged;
    result = show(unchanged, [&](FrmFukuroKakusa& d) {
        d.show();
        EXPECT_FALSE(closeAsTheUser(d));
        EXPECT_FALSE(d.isVisible());
        return 0;
    });
    EXPECT_EQ(result, 2);
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    EXPECT_TRUE(closeAsTheUser(unchanged)) << "hidden: closed by its caller's unload without a word";
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// Whatever its figures, the dialog keeps the size it opened with, well within a 1024-pixel screen,
// its buttons inside it; every figure shows whole in its box, drawn smaller where it is wider than
// the box; a rate too wide even so shows as "#" marks, with the figure whole in its tooltip.
TEST_F(FrmFukuroKakusaTest, NineDigitFiguresKeepTheDialogWithinA1024ScreenAndEveryFigureWhole) {
    struct Figure {
        int box;
        const char* keys;
    };
    const std::vector<std::vector<Figure>> cases = {
        {{0, "-123456789.1234"}, {2, "-123456789.1234"}},
        {{1, "-123456789.12"}, {3, "987654321.99"}},
        {{0, "-999999999.9999"}, {8, "-999999999.9999"}},
        {{0, "999999999.9999"}, {1, "999999999.99"}, {4, "0.01"}},  // 比準表's rate about −10^20
        {{6, "123456789"}, {7, "123456789"}, {10, "123456789"}},    // 調整's rate −123,456,788
        {{9, "-999999999.99"}, {10, "999999999.99"}},
    };
    for (const auto& figures : cases) {
        SCOPED_TRACE(QStringLiteral("case %1").arg(&figures - cases.data()).toStdString());
        FrmFukuroKakusa dlg;
        show(dlg, [&](FrmFukuroKakusa& d) {
            if (!activate(d))
                return 2;
            const QSize opened = d.frameGeometry().size();
            EXPECT_LE(opened.width(), 1000) << "within 1024 with a window frame";
            for (const Figure& f : figures) {
                QDoubleSpinBox* box = typeOver(d, f.box);
                QTest::keyClicks(box, QLatin1String(f.keys));
                expectWhole(box, QLatin1String(f.keys));
                QTest::keyClick(box, Qt::Key_Return);
            }
            QApplication::processEvents();
            EXPECT_EQ(d.frameGeometry().size(), opened);
            for (const char* name : {"Cmd_0", "Cmd_1"}) {
                auto* button = d.findChild<QPushButton*>(QLatin1String(name));
                EXPECT_TRUE(d.rect().contains(QRect(button->mapTo(&d, QPoint(0, 0)), button->size()))) << name;
            }
            std::array<double, 12> values{};
            for (int i = 0; i < 12; ++i) {
                values[std::size_t(i)] = d.field(i)->value();
                if (i != 5 && i != 11)
                    expectWhole(d.field(i),
                                Format(d.field(i)->value(), FukuroKakusaDecimals(i) == 4 ? QStringLiteral("#,##0.0000")
                                                                                         : QStringLiteral("#,##0.00")));
            }
            expectRates(d, values);
            d.clickCancel();
            return 2;
        });
        QCoreApplication::processEvents();
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    }
}

TEST_F(FrmFukuroKakusaTest, DeletingThenCancellingLeavesNoWorksheetAndALaterSaveWritesANewRow) {
    storeRow(0.5, 0.6);
    FrmFukuroKakusa dlg;
    app.prompter().answer(vbNo);
    app.prompter().answer(vbYes);
    EXPECT_EQ(show(dlg,
                   [&](FrmFukuroKakusa& d) {
                       d.tools().action(QStringLiteral("ID_EDIT_CUT"))->trigger();
                       EXPECT_EQ(rows(), 1) << "No keeps it";
                       d.tools().action(QStringLiteral("ID_EDIT_CUT"))->trigger();
                       EXPECT_EQ(rows(), 0);
                       EXPECT_EQ(d.RecCode(), 0);
                       EXPECT_DOUBLE_EQ(d.field(11)->value(), 0);
                       d.tools().action(QStringLiteral("ID_FILE_CLOSE"))->trigger();
                       return 2;
                   }),
              2);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(app.prompter().boxes().value(0).text, s("格差率計算表を削除します。よろしいですか？"));

    FrmFukuroKakusa again;
    show(again, [&](FrmFukuroKakusa& d) {
        app.prompter().answer(vbYes);
        d.tools().action(QStringLiteral("ID_EDIT_CUT"))->trigger();
        d.field(4)->setValue(100);
        d.tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
        EXPECT_GT(d.RecCode(), 0);
        d.clickCancel();
        return 2;
    });
    EXPECT_EQ(rows(), 1) << "the save after the delete wrote a new row";
}

// A figure refused while still being typed is dropped with the worksheet it was typed in: deleted,
// the worksheet shows anew, and a save after it refuses nothing (no empty warning, no figure from
// before the delete put back).
TEST_F(FrmFukuroKakusaTest, AFigureRefusedThenDeletedWithItsWorksheetIsRefusedNoMore) {
    storeRow(0.5, 0);  // A 0.5, B 40, E 100
    FrmFukuroKakusa dlg;
    show(dlg, [&](FrmFukuroKakusa& d) {
        if (!activate(d))
            return 2;
        QDoubleSpinBox* e = typeOver(d, 4);
        QTest::keyClicks(e, QStringLiteral("1234567890"));
        app.prompter().clear();
        app.prompter().answer(vbYes);
        d.tools().action(QStringLiteral("ID_EDIT_CUT"))->trigger();
        EXPECT_EQ(e->text(), QStringLiteral("0.00"));
        d.tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
        QTest::qWait(0);
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{s("格差率計算表を削除します。よろしいですか？")});
        EXPECT_EQ(e->text(), QStringLiteral("0.00"));
        d.clickCancel();
        return 2;
    });
}

TEST_F(FrmFukuroKakusaTest, OkWhoseRowHasGoneSaysSoAndStaysOpen) {
    storeRow(0.5, 0);
    FrmFukuroKakusa dlg;
    app.prompter().answer(vbNo);
    const int result = show(dlg, [&](FrmFukuroKakusa& d) {
        kase.folder.osmira().execute(QStringLiteral("DELETE") + where(), {kase.acquired1});
        d.clickOk();
        EXPECT_EQ(app.prompter().boxTexts(),
                  QStringList{s("変更した内容を保存できませんでした。\r\nﾃﾞｰﾀの書き込みに失敗しました。\r\n\r\n"
                                "変更を保存せずに閉じますか？\r\n（「いいえ」を選ぶと、変更した内容はそのまま画面に残ります。）")});
        return 0;
    });
    EXPECT_EQ(result, 0) << "neither OK nor Cancel took effect";
    EXPECT_EQ(rows(), 0);
}

// On a case that cannot be written: a worksheet left as it was read goes with OK and 戻る without a
// box; a changed one is said once, naming the file and the cause, by 保存; OK asks once whether to
// close without it (No stays, Yes cancels); 戻る asks whether to save it first.
TEST_F(FrmFukuroKakusaTest, OnACaseThatCannotBeWrittenAChangeIsSaidOnceAndNeverDroppedSilently) {
    storeRow(0.5, 0);
    const QString osmira = kase.folder.file(QStringLiteral("Osmira.MDB"));
    kase.folder.close();
    CloseDatabase(kase.zanchiRitu);
    const QByteArray before = readFile(osmira);
    ReadOnlyPlace place(kase.folder.path());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    const auto expectCause = [&](const QString& text) {
        EXPECT_TRUE(text.contains(osmira)) << text.toStdString();
        EXPECT_TRUE(text.contains(s("フォルダを書き込みできる場所にコピーしてから"))) << text.toStdString();
    };

    for (const bool viaOk : {true, false}) {
        SCOPED_TRACE(viaOk ? "OK" : "戻る");
        app.prompter().clear();
        FrmFukuroKakusa unchanged;
        const int result = show(unchanged, [&](FrmFukuroKakusa& d) {
            if (viaOk)
                d.clickOk();
            else
                d.tools().action(QStringLiteral("ID_FILE_CLOSE"))->trigger();
            return 0;
        });
        EXPECT_EQ(result, viaOk ? 1 : 2);
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    }

    app.prompter().clear();
    FrmFukuroKakusa dlg;
    int result = show(dlg, [&](FrmFukuroKakusa& d) {
        d.field(4)->setValue(120);
        app.prompter().answer(vbOK);
        d.tools().action(QStringLiteral("ID_FILE_SAVE"))->trigger();
        EXPECT_EQ(app.prompter().boxes().size(), 1);
        expectCause(app.prompter().boxes().value(0).text);
        EXPECT_EQ(app.prompter().boxes().value(0).buttons, MsgButtons::Ok);

        app.prompter().answer(vbNo);
        d.clickOk();
        EXPECT_EQ(app.prompter().boxes().size(), 2) << "one question";
        const QString question = app.prompter().boxes().value(1).text;
        expectCause(question);
        EXPECT_TRUE(question.contains(s("変更を保存せずに閉じますか？"))) << question.toStdString();
        EXPECT_EQ(app.prompter().boxes().value(1).buttons, MsgButtons::YesNo);
        EXPECT_DOUBLE_EQ(d.field(4)->value(), 120) << "No keeps the change on screen";

        app.prompter().answer(vbYes);
        d.clickOk();
        EXPECT_EQ(app.prompter().boxes().size(), 3);
        return 0;
    });
    EXPECT_EQ(result, 2) << "closed without the change: nothing handed back";

    app.prompter().clear();
    FrmFukuroKakusa back;
    result = show(back, [&](FrmFukuroKakusa& d) {
        d.field(4)->setValue(120);
        app.prompter().answer(vbCancel);
        d.tools().action(QStringLiteral("ID_FILE_CLOSE"))->trigger();
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{s("格差率計算表が変更されています。保存しますか？")});
        EXPECT_EQ(app.prompter().boxes().value(0).buttons, MsgButtons::YesNoCancel);
        app.prompter().answer(vbYes);
        app.prompter().answer(vbNo);
        d.tools().action(QStringLiteral("ID_FILE_CLOSE"))->trigger();
        EXPECT_EQ(app.prompter().boxes().size(), 3) << "Yes saves, and the failure is asked once";
        EXPECT_TRUE(d.field(4)->value() == 120);
        app.prompter().answer(vbNo);
        d.tools().action(QStringLiteral("ID_FILE_CLOSE"))->trigger();
        EXPECT_EQ(app.prompter().boxes().size(), 4);
        return 0;
    });
    EXPECT_EQ(result, 2) << "No leaves without saving";
    place.release();
    EXPECT_EQ(readFile(osmira), before);
}

TEST_F(FrmFukuroKakusaTest, TheSheetToolSavesThenWritesTheWorkbookAndOpensIt) {
    RecordedWorkbookJob workbook(app);
    QStringList& calls = workbook.calls;
    QList<QUrl>& opened = workbook.opened;
    FrmFukuroKakusa dlg;
    show(dlg, [&](FrmFukuroKakusa& d) {
        EXPECT_TRUE(d.tools().isEnabled(QStringLiteral("ID_FILE_EXCEL")));
        d.field(4)->setValue(100);
        d.field(0)->setValue(0.1);
        d.field(1)->setValue(100);
        d.tools().action(QStringLiteral("ID_FILE_EXCEL"))->trigger();
        EXPECT_TRUE(d.isEnabled());
        d.clickCancel();
        return 2;
    });
    ASSERT_EQ(calls.size(), 3) << calls.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(calls.mid(0, 2), (QStringList{QStringLiteral("DBOsmira open"), QStringLiteral("Print17 3")}));
    const QRegularExpression exec(QStringLiteral("^Print_exec 3 (.*/袋地格差率計算表_\\d{8}_\\d{6}\\.xlsx)$"));
    const QRegularExpressionMatch m = exec.match(calls[2]);
    ASSERT_TRUE(m.hasMatch()) << calls[2].toStdString();
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(m.captured(1))});
    EXPECT_DOUBLE_EQ(kase.folder.osmira().openSnapshot(QStringLiteral("SELECT F_HIJUN_KAKUSA") + where(), {kase.acquired1})
                         ->value(0)
                         .toDouble(),
                     0.9)
        << "saved before printing, though cancelled afterwards";
}

// On a case that cannot be written, the sheet of a worksheet as stored saves nothing and asks where
// its workbook goes, proposing the place a PDF of it would go; the workbook is written there.
TEST_F(FrmFukuroKakusaTest, TheSheetToolOfAReadOnlyCaseAsksWhereTheWorkbookGoes) {
    RecordedWorkbookJob workbook(app);
    QStringList& calls = workbook.calls;
    QList<QUrl>& opened = workbook.opened;
    storeRow(0.5, 0);
    kase.folder.close();
    CloseDatabase(kase.zanchiRitu);
    const QString home = app.path(QStringLiteral("home"));
    const TrashInTestFolder homeScope(home);
    const QString documents = home + QStringLiteral("/Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    ReadOnlyPlace place(kase.folder.path());
    if (!place.holds())
        GTEST_SKIP() << place.why().toStdString();
    const QString chosen = QDir(documents).filePath(s("袋地格差率計算表.xlsx"));
    app.prompter().answerSave(chosen);
    FrmFukuroKakusa dlg;
    show(dlg, [&](FrmFukuroKakusa& d) {
        d.tools().action(QStringLiteral("ID_FILE_EXCEL"))->trigger();
        d.clickCancel();
        return 2;
    });
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
    ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
    EXPECT_EQ(QDir(app.prompter().fileDialogs().first().initialFolder).absolutePath(), QDir(documents).absolutePath());
    EXPECT_EQ(calls.value(2), QStringLiteral("Print_exec 3 ") + chosen);
    EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(chosen)});
    place.release();
}

// The case folder gone while the calculator is open (a network drive dropped): the sheet tool says
// that the folder cannot be found, with its path, before anything is saved or made.
TEST_F(FrmFukuroKakusaTest, TheSheetToolAfterTheCaseFolderWentAwayNamesTheFolder) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<WritingReport>(calls); });
    const QString path = kase.folder.path();
    const QString away = path + QStringLiteral("-away");
    FrmFukuroKakusa dlg;
    show(dlg, [&](FrmFukuroKakusa& d) {
        d.field(4)->setValue(100);
        EXPECT_TRUE(QDir().rename(path, away));
        app.prompter().answer(vbOK);
        d.tools().action(QStringLiteral("ID_FILE_EXCEL"))->trigger();
        EXPECT_TRUE(d.isEnabled());
        EXPECT_TRUE(QDir().rename(away, path));
        d.clickCancel();
        return 2;
    });
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{s("ﾃﾞｰﾀﾌｫﾙﾀﾞ\r\n") + path +
                          s("\r\nが見つかりません。\r\nﾌｫﾙﾀﾞが移動または削除されたか、\r\nﾈｯﾄﾜｰｸﾄﾞﾗｲﾌﾞが切断されています。")});
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char('\n')).toStdString();
}

TEST_F(FrmFukuroKakusaTest, ACaseDatabaseOfAnotherProgramAnswersCancelWritingNothing) {
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    FrmFukuroKakusa dlg;
    EXPECT_EQ(show(dlg, [](FrmFukuroKakusa& d) {
                  d.clickOk();
                  return 1;
              }),
              2);
    EXPECT_EQ(shown, 0) << "the dialog is never shown";
    EXPECT_EQ(dlg.FukuroKakusa(), 0);
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(kase.folder.osmira().openSnapshot(QStringLiteral("SELECT SUM(F_HIJUN_KAKUSA) FROM T_FUKUROCHI"))->value(0).toDouble(), 0);
}

}  // namespace
