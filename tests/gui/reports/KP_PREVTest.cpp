#include "gui/reports/KP_PREV.h"

#include "core/common/MduMain.h"
#include "gui/common/MduMainGui.h"
#include "gui/reports/QtReportOutput.h"
#include "gui/reports/ReportPages.h"
#include "gui/reports/ReportPrinter.h"
#include "support/GrabForLook.h"
#include "support/PressedButton.h"
#include "support/ShownWhole.h"
#include "support/TestApp.h"
#include "support/TypedInput.h"

#include <QComboBox>
#include <QScreen>
#include <QStyle>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// A job of `pages` pages: ten rows a page, broken after every tenth row.
QList<ReportSheet> job(int pages) {
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    for (int r = 1; r <= pages * 10; ++r)
        s.setText(r, 1, QStringLiteral("行%1").arg(r));
    for (int p = 1; p < pages; ++p)
        s.rowBreaks.append(p * 10);
    if (pages == 0)
        return {};
    return {ReportSheet{book, 0, std::nullopt}};
}

// Every print asked for, as (first page, last page).
struct PrintLog {
    QList<QPair<int, int>> prints;
    ReportPagePrinterScope scope{[this](const ReportPages&, int first, int last) { prints.append({first, last}); }};
};

class KP_PREVTest : public test::AppTest {
protected:
    void load(int pages) {
        window.setPages(std::make_shared<ReportPages>(job(pages)));
        window.Refresh_Botton();
    }
    QPushButton* button(const char* name) { return window.findChild<QPushButton*>(QLatin1String(name)); }
    QString label(const char* name) { return window.findChild<QLabel*>(QLatin1String(name))->text(); }
    void click(const char* name) { button(name)->click(); }
    bool enabled(const char* name) { return button(name)->isEnabled(); }
    KP_PREV window;
};

TEST_F(KP_PREVTest, ThreePagesArePagedByTheFourCommands) {
    load(3);
    EXPECT_EQ(window.pageCount(), 3);
    EXPECT_EQ(label("lblPage"), QStringLiteral("1"));
    EXPECT_EQ(label("lblMaxPage"), QStringLiteral("3"));
    for (const char* name : {"Command1", "Command2", "Command3", "Command4"})
        EXPECT_TRUE(enabled(name)) << name;

    // Previous on page 1 stays there and disables itself.
    click("Command3");
    EXPECT_EQ(window.shownPage(), 1);
    EXPECT_EQ(label("lblPage"), QStringLiteral("1"));
    EXPECT_FALSE(enabled("Command3"));
    EXPECT_TRUE(enabled("Command2"));

    // Next reaches 2, then 3, and disables itself there.
    click("Command2");
    EXPECT_EQ(window.shownPage(), 2);
    EXPECT_TRUE(enabled("Command3"));
    EXPECT_TRUE(enabled("Command2"));
    click("Command2");
    EXPECT_EQ(window.shownPage(), 3);
    EXPECT_EQ(label("lblPage"), QStringLiteral("3"));
    EXPECT_FALSE(enabled("Command2"));
    EXPECT_TRUE(enabled("Command3"));

    // First and last move the page and its label; previous and next keep their states.
    click("Command4");
    EXPECT_EQ(window.shownPage(), 1);
    EXPECT_EQ(label("lblPage"), QStringLiteral("1"));
    EXPECT_FALSE(enabled("Command2"));
    EXPECT_TRUE(enabled("Command3"));
    click("Command1");
    EXPECT_EQ(window.shownPage(), 3);
    EXPECT_EQ(label("lblPage"), QStringLiteral("3"));
    EXPECT_FALSE(enabled("Command2"));
    EXPECT_TRUE(enabled("Command3"));
}

TEST_F(KP_PREVTest, OneOrNoPageDisablesThePageCommands) {
    for (int pages : {1, 0}) {
        load(pages);
        EXPECT_EQ(label("lblMaxPage"), QString::number(pages));
        for (const char* name : {"Command1", "Command2", "Command3", "Command4"})
            EXPECT_FALSE(enabled(name)) << name << " with " << pages << " pages";
    }
}

TEST_F(KP_PREVTest, PrintingAsksAndPrintsEveryCopyAsOnePrint) {
    struct Case {
        const char* command;
        int copies;
        MsgResult answer;
        QString question;
        QList<QPair<int, int>> prints;
    } cases[] = {
        {"CsCmdPrintAll", 2, vbYes, QStringLiteral("全ページを［2部］印刷します。\u3000よろしいですか？"), {{1, 3}, {1, 3}}},
        {"CsCmdPrintAll", 2, vbNo, QStringLiteral("全ページを［2部］印刷します。\u3000よろしいですか？"), {}},
        {"CsCmdPrintSingle", 0, vbYes, QStringLiteral("表示しているページを［1部］印刷します。\u3000よろしいですか？"), {{2, 2}}},
        {"CsCmdPrintSingle", 3, vbYes, QStringLiteral("表示しているページを［3部］印刷します。\u3000よろしいですか？"),
         {{2, 2}, {2, 2}, {2, 2}}},
    };
    load(3);
    click("Command2");
    for (const Case& c : cases) {
        PrintLog log;
        app.prompter().clear();
        window.setCopies(c.copies);
        app.prompter().answer(c.answer);
        click(c.command);
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        const auto& box = app.prompter().boxes().first();
        EXPECT_EQ(box.text, c.question);
        EXPECT_EQ(box.icon, MsgIcon::Question);
        EXPECT_EQ(box.buttons, MsgButtons::YesNo);
        EXPECT_EQ(log.prints, c.prints) << c.command << " " << c.copies;
    }
}

// A print button pressed by its key (表示ページ印刷(&P)) leaves the focus in 部数: the figure typed
// there is the one printed, never the one the box held before the typing.
TEST_F(KP_PREVTest, ThePrintPressedByItsKeyPrintsTheCopiesStillBeingTyped) {
    load(3);
    click("Command2");
    window.setCopies(1);
    auto* copies = window.findChild<QSpinBox*>(QStringLiteral("ImNumber1_1"));
    ASSERT_NE(copies, nullptr);
    copies->setFocus();
    copies->selectAll();
    QTest::keyClicks(copies, QStringLiteral("3"));
    PrintLog log;
    app.prompter().answer(vbYes);
    click("CsCmdPrintSingle");
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().text,
              QStringLiteral("表示しているページを［3部］印刷します。\u3000よろしいですか？"));
    EXPECT_EQ(log.prints, (QList<QPair<int, int>>{{2, 2}, {2, 2}, {2, 2}}));
}

// 部数 typed past its range and a print button pressed, by the mouse or by its key: the refusal
// alone is said, nothing is asked and nothing printed, and the figure typed stays for correction;
// corrected, the same button asks for and prints the copies typed.
TEST_F(KP_PREVTest, CopiesRefusedStopThePrintHoweverItsButtonIsPressed) {
    load(3);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* copies = window.findChild<QSpinBox*>(QStringLiteral("ImNumber1_1"));
    ASSERT_NE(copies, nullptr);
    const auto type = [&](const char* keys) { test::typeWithoutLeaving(copies, QLatin1String(keys)); };
    for (const test::Press how : {test::Press::Mouse, test::Press::AltKey}) {
        for (const char* name : {"CsCmdPrintSingle", "CsCmdPrintAll"}) {
            SCOPED_TRACE(std::string(test::pressName(how)) + " " + name);
            window.setCopies(1);
            app.prompter().clear();
            PrintLog log;
            type("1000");
            app.prompter().answer(vbOK);
            test::press(button(name), how);
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("「部数」は0～999の範囲で入力してください。")});
            EXPECT_TRUE(log.prints.isEmpty());
            EXPECT_EQ(copies->text(), QStringLiteral("1000"));
            EXPECT_TRUE(copies->hasFocus());
            test::grabForLook(&window, "preview-refused-copies");

            app.prompter().clear();
            type("2");
            app.prompter().answer(vbYes);
            test::press(button(name), how);
            ASSERT_EQ(app.prompter().boxes().size(), 1);
            EXPECT_TRUE(app.prompter().boxTexts().first().contains(QStringLiteral("［2部］印刷します。")))
                << app.prompter().boxTexts().first().toStdString();
            EXPECT_EQ(log.prints.size(), 2) << "one print a copy";
        }
    }
}

TEST_F(KP_PREVTest, DispFillsTheZoomListsAndThePaperLabel) {
    load(2);
    bool ran = false;
    ModalRunnerScope runner([&](QDialog& d) {
        ran = true;
        auto* mode = d.findChild<QComboBox*>(QStringLiteral("cmbZoomMode"));
        EXPECT_EQ(mode->count(), 2);
        EXPECT_EQ(mode->itemText(0), QStringLiteral("表示倍率"));
        EXPECT_EQ(mode->currentText(), QStringLiteral("ページ全体"));
        auto* zoom = d.findChild<QComboBox*>(QStringLiteral("cmbZoom"));
        EXPECT_EQ(zoom->itemText(0), QStringLiteral("25"));
        EXPECT_EQ(zoom->itemText(zoom->count() - 1), QStringLiteral("400"));
        EXPECT_EQ(zoom->count(), 16);
        auto* paper = d.findChild<QLabel*>(QStringLiteral("LblPaperInfo"));
        EXPECT_EQ(paper->text(), QStringLiteral("縦 A4"));
        EXPECT_TRUE(paper->isHidden());
        // Choosing a percentage shows the page at that zoom.
        zoom->setCurrentIndex(3);
        emit zoom->activated(3);
        EXPECT_EQ(mode->currentIndex(), 0);
        d.findChild<QPushButton*>(QStringLiteral("CSCmdBtn1_0"))->click();
        return d.result();
    });
    window.Disp();
    EXPECT_TRUE(ran);
}

TEST_F(KP_PREVTest, TheReportOutputPrintsCopiesAndPreviewsWithTheCopiesBox) {
    QtReportOutput output;
    {
        PrintLog log;
        output.print(job(3), 2);
        EXPECT_EQ(log.prints, (QList<QPair<int, int>>{{1, 3}, {1, 3}}));
    }
    {
        PrintLog log;
        output.print(job(1), 0);
        EXPECT_EQ(log.prints, (QList<QPair<int, int>>{{1, 1}}));
    }
    int copies = -1;
    QString maxPage;
    ModalRunnerScope runner([&](QDialog& d) {
        copies = d.findChild<QSpinBox*>(QStringLiteral("ImNumber1_1"))->value();
        maxPage = d.findChild<QLabel*>(QStringLiteral("lblMaxPage"))->text();
        return int(QDialog::Rejected);
    });
    output.preview(job(4), 1);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(maxPage, QStringLiteral("4"));
}

}  // namespace

// A preview last left near the top of a screen barely taller than it (at y 40, 760 high) opens with
// its title bar and its row of page buttons on the screen: it moves up rather than running off the
// bottom.
TEST_F(KP_PREVTest, APreviewLeftLowOpensWithItsPageButtonsOnTheScreen) {
    const QString ini = app.context().writablePath(QStringLiteral("WindowPos.ini"));
    const int twips = 15;  // a pixel of the test screen at 96 DPI
    WriteIni(QStringLiteral("KP_PREV"), QStringLiteral("FormTop"), ini, QString::number(40 * twips));
    WriteIni(QStringLiteral("KP_PREV"), QStringLiteral("FormLeft"), ini, QString::number(20 * twips));
    WriteIni(QStringLiteral("KP_PREV"), QStringLiteral("FormState"), ini, QStringLiteral("0"));
    KP_PREV low;
    const QRect screen = low.screen()->availableGeometry();
    const int titleBar = low.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &low);
    EXPECT_LE(low.y() + titleBar + low.height(), screen.bottom() + 1);
    low.show();
    QList<QWidget*> paging;
    for (const char* name : {"Command1", "Command2", "Command3", "Command4"})
        paging.append(low.findChild<QPushButton*>(QLatin1String(name)));
    const QStringList faults = test::notShownWhole(low, paging);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}
