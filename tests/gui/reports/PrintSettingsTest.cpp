#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/reports/FrmPrintOption.h"
#include "gui/reports/FrmPrinterOpt.h"
#include "gui/reports/KP_PRNSET.h"
#include "gui/shell/ProgramForms.h"
#include "support/TestApp.h"
#include "support/UserClose.h"
#include "support/WholeNumberBoxes.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace pel;

namespace {

const QString kSection = QStringLiteral("印刷設定");
const QString kRuiji = QStringLiteral("類似地域概要説明書を近隣地域毎に印刷");

class FrmPrintOptionTest : public test::AppTest {
protected:
    FrmPrintOptionTest() { QDir().mkpath(caseFolder); }
    QString programIni() const { return app.programFolder() + QStringLiteral("Option.ini"); }
    QString caseIni() const { return caseFolder + QStringLiteral("/Option.ini"); }
    static QCheckBox* box(QDialog& d) { return d.findChild<QCheckBox*>(QStringLiteral("ChkRuiji_0")); }
    static void click(QDialog& d, const char* name) { d.findChild<QPushButton*>(QLatin1String(name))->click(); }

    // Opens the dialog by name as the similar-area outline does; `act` plays the user.
    void open(const std::function<void(QDialog&)>& act) {
        RegisterProgramForms();
        QPointer<QWidget> dlg = CreateFormByName(QStringLiteral("FrmPrintOption"));
        ASSERT_TRUE(dlg);
        ModalRunnerScope runner([&](QDialog& d) {
            act(d);
            return d.result();
        });
        callDisp(dlg, nullptr, caseFolder, {1});
        UnloadFormEx(dlg);
    }

    QString caseFolder = app.path(QStringLiteral("案件"));
};

TEST_F(FrmPrintOptionTest, ACaseWithoutItsOwnFileShowsTheProgramsDefault) {
    struct Case {
        QString programValue;
        QString caseValue;
        bool ticked;
    } cases[] = {
        {QString(), QString(), false},                            // no file anywhere
        {QStringLiteral("1"), QString(), true},                   // the default
        {QStringLiteral("1"), QStringLiteral("0"), false},        // the case's own choice
        {QStringLiteral("0"), QStringLiteral("1"), true},
    };
    for (const Case& c : cases) {
        QFile::remove(programIni());
        QFile::remove(caseIni());
        if (!c.programValue.isEmpty())
            WriteIni(kSection, kRuiji, programIni(), c.programValue);
        if (!c.caseValue.isEmpty())
            WriteIni(kSection, kRuiji, caseIni(), c.caseValue);
        bool ticked = !c.ticked;
        open([&](QDialog& d) {
            ticked = box(d)->isChecked();
            click(d, "CsCmdCancel");
        });
        EXPECT_EQ(ticked, c.ticked) << c.programValue.toStdString() << "/" << c.caseValue.toStdString();
        EXPECT_EQ(QFile::exists(caseIni()), !c.caseValue.isEmpty()) << "cancel writes nothing";
    }
}

TEST_F(FrmPrintOptionTest, RegisteringTheDefaultKeepsTheDialogOpenAndTheCaseFileAsItWas) {
    WriteIni(kSection, kRuiji, programIni(), QStringLiteral("0"));
    app.prompter().answer(vbOK);
    bool stillOpen = false;
    open([&](QDialog& d) {
        box(d)->setChecked(true);
        click(d, "CsCmdOK_1");
        stillOpen = d.result() == 0;
        // The close box then hides it without writing.
        test::closeAsTheUser(d);
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().text, QStringLiteral("規定値として登録されました。"));
    EXPECT_EQ(app.prompter().boxes().first().icon, MsgIcon::Information);
    EXPECT_EQ(ReadIni(kSection, kRuiji, programIni()), QStringLiteral("1"));
    EXPECT_FALSE(QFile::exists(caseIni()));
}

TEST_F(FrmPrintOptionTest, ConfirmingWritesTheCaseFolderOnly) {
    for (bool tick : {true, false}) {
        open([&](QDialog& d) {
            box(d)->setChecked(tick);
            click(d, "CsCmdOK_0");
            EXPECT_EQ(d.result(), QDialog::Accepted);
        });
        EXPECT_EQ(ReadIni(kSection, kRuiji, caseIni()), tick ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_FALSE(QFile::exists(programIni()));
    }
}

class FrmPrinterOptTest : public test::AppTest {};

TEST_F(FrmPrinterOptTest, OkStoresPaperAndScaleCancelAndTheCloseBoxStoreNothing) {
    FrmPrinterOpt dlg;
    QString shownPaper;
    int shownScale = 0;
    {
        // Nothing stored: A4 at 100 %.
        ModalRunnerScope runner([&](QDialog& d) {
            shownPaper = d.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText();
            shownScale = d.findChild<QSpinBox*>(QStringLiteral("ImNumber1_0"))->value();
            d.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(1);
            d.findChild<QSpinBox*>(QStringLiteral("ImNumber1_0"))->setValue(122);
            d.findChild<QPushButton*>(QStringLiteral("Command1_0"))->click();
            return d.result();
        });
        EXPECT_TRUE(dlg.Disp(QStringLiteral("様式第３号")));
    }
    EXPECT_EQ(shownPaper, QStringLiteral("A4"));
    EXPECT_EQ(shownScale, 100);
    EXPECT_EQ(GetPaperSize(QStringLiteral("様式第３号")), QStringLiteral("B4"));
    EXPECT_EQ(GetPaperScale(QStringLiteral("様式第３号")), 122);
    for (bool closeBox : {false, true}) {
        ModalRunnerScope runner([&](QDialog& d) {
            shownPaper = d.findChild<QComboBox*>(QStringLiteral("Combo1"))->currentText();
            d.findChild<QComboBox*>(QStringLiteral("Combo1"))->setCurrentIndex(2);
            if (closeBox)
                test::closeAsTheUser(d);
            else
                d.findChild<QPushButton*>(QStringLiteral("Command1_1"))->click();
            return d.result();
        });
        EXPECT_FALSE(dlg.Disp(QStringLiteral("様式第３号")));
        EXPECT_EQ(shownPaper, QStringLiteral("B4"));
        EXPECT_EQ(GetPaperSize(QStringLiteral("様式第３号")), QStringLiteral("B4"));
    }
}

class KP_PRNSETTest : public test::AppTest {
protected:
    QString ini() const { return app.programFolder() + QStringLiteral("KP_PRINT.Ini"); }
};

TEST_F(KP_PRNSETTest, ShowsTheStoredValuesAScaleOutOfRangeAs100AndWritesThemBackOnClose) {
    struct Case {
        QString scale;
        int shown;
    } cases[] = {{QStringLiteral("150"), 150}, {QStringLiteral("45"), 100}, {QStringLiteral("401"), 100},
                 {QString(), 100}, {QStringLiteral("400"), 400}};
    for (const Case& c : cases) {
        WriteIni(kSection, QStringLiteral("倍率"), ini(), c.scale);
        WriteIni(kSection, QStringLiteral("X座標"), ini(), QStringLiteral("-5"));
        KP_PRNSET window;
        int shown = 0;
        double x = 0;
        ModalRunnerScope runner([&](QDialog& d) {
            shown = d.findChild<QSpinBox*>(QStringLiteral("imNumber1_0"))->value();
            x = d.findChild<QDoubleSpinBox*>(QStringLiteral("imNumber1_1"))->value();
            d.findChild<QDoubleSpinBox*>(QStringLiteral("imNumber1_2"))->setValue(2.5);
            test::closeAsTheUser(d);
            return d.result();
        });
        window.Disp();
        EXPECT_EQ(shown, c.shown) << c.scale.toStdString();
        EXPECT_EQ(x, -5);
        EXPECT_EQ(ReadIni(kSection, QStringLiteral("倍率"), ini()), QString::number(c.shown));
        EXPECT_EQ(ReadIni(kSection, QStringLiteral("X座標"), ini()), QStringLiteral("-5"));
        EXPECT_EQ(ReadIni(kSection, QStringLiteral("Y座標"), ini()), QStringLiteral("2.5"));
    }
}

// A scale typed and the dialog closed at once (Esc, its title bar) is the scale stored: the box is
// never left, and its figure is taken as it closes.
TEST_F(KP_PRNSETTest, AScaleStillBeingTypedWhenTheDialogClosesIsStored) {
    WriteIni(kSection, QStringLiteral("倍率"), ini(), QStringLiteral("100"));
    KP_PRNSET window;
    ModalRunnerScope runner([&](QDialog& d) {
        auto* scale = d.findChild<QSpinBox*>(QStringLiteral("imNumber1_0"));
        scale->setFocus();
        scale->selectAll();
        QTest::keyClicks(scale, QStringLiteral("150"));
        d.reject();
        return d.result();
    });
    window.Disp();
    EXPECT_EQ(ReadIni(kSection, QStringLiteral("倍率"), ini()), QStringLiteral("150"));
}

// The scale of both print dialogs takes a point typed in it as a point, rounding it when the box is
// left, and refuses a figure that rounds past 400, naming the box.
TEST_F(KP_PRNSETTest, TheScaleOfBothPrintDialogsRoundsAPointTypedInIt) {
    KP_PRNSET window;
    ModalRunnerScope runner([&](QDialog& d) {
        test::expectEveryWholeBoxTakesOnlyAFigure(&d, app.prompter(), 1);
        test::closeAsTheUser(d);
        return d.result();
    });
    window.Disp();
    FrmPrinterOpt dlg;
    ModalRunnerScope options([&](QDialog& d) {
        test::expectEveryWholeBoxTakesOnlyAFigure(&d, app.prompter(), 1);
        d.findChild<QPushButton*>(QStringLiteral("Command1_1"))->click();
        return d.result();
    });
    EXPECT_FALSE(dlg.Disp(QStringLiteral("様式第３号")));
}

}  // namespace
