/*
 * Drives the new-version check from CheckNewVersion to the dialog it shows, with the download, the
 * modal loop and the opening of addresses replaced by test doubles. A test first serves a version
 * file, then calls check(), which answers the dialog from inside a callback and returns what it
 * saw. The addresses opened, the HTTP requests and the message boxes collect over a whole test, so
 * later counts include earlier checks. The remembered tick box also carries from one check to the
 * next, which makes the order of calls matter.
 */
#include "gui/shell/FrmVerCheck.h"

#include "core/common/MduMain.h"
#include "core/platform/text/Cp932.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/shell/FrmVer.h"
#include "gui/shell/MduStartUpGui.h"
#include "support/FakeHttp.h"
#include "support/TestApp.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// What the test saw of one FrmVerCheck.
struct Shown {
    QString text;
    bool ticked = false;
    bool downloadEnabled = false;
};

class FrmVerCheckTest : public test::AppTest {
protected:
    // The base class has already set up the program folder here, so both settings are in the ini
    // file before a test body runs a check.
    FrmVerCheckTest() {
        WriteIni(QStringLiteral("VerCheck"), QStringLiteral("Host"), systemIni(), QStringLiteral("ver.example.jp"));
        WriteIni(QStringLiteral("VerCheck"), QStringLiteral("HomePage"), systemIni(), QStringLiteral("https://www.example.jp/"));
    }
    // The file name is appended directly, so programFolder() has to end with its separator.
    QString systemIni() const { return app.programFolder() + QStringLiteral("QjSystem.ini"); }

    // A version file announcing 2026.01.05 at start-up and 2026.01.06 on demand, each with its own
    // message and address.
    void serveNewer(const QString& downloadUrl = QStringLiteral("https://www.example.jp/dl/setup.zip")) {
        // The address is filled in before encoding, so the whole file is served as CP932 bytes.
        // The doubled backslash puts the two characters \n into the Msg line, and the dialog is
        // expected to turn them into a line break.
        http.serve(200, cp932::encode(QStringLiteral("[Pelvaro_09]\r\n1=2026.01.05\r\n2=2026.01.06\r\n"
                                                     "Msg=新しいバージョンがあります。\\n今すぐ更新してください。\r\n"
                                                     "Msg2=<b>版</b> 2026.01.06\r\n"
                                                     "DownloadUrl=%1\r\nDownloadUrl2=https://www.example.jp/dl2/\r\n")
                                          .arg(downloadUrl)));
    }
    // Both keys equal the running version, which the about box writes as 2026.1.0, so neither
    // start-up nor the about box finds anything newer. The text is plain ASCII and needs no
    // encoding.
    void serveCurrent() { http.serve(200, "[Pelvaro_09]\r\n1=2026.01.00\r\n2=2026.01.00\r\n"); }

    // Runs the check; each FrmVerCheck shown is recorded, its buttons in `clicks` pressed, then
    // closed with the tick box set as `tick` says.
    QList<Shown> check(int bStartUp, QStringList clicks = {}, bool tick = false) {
        QList<Shown> shown;
        // The callback runs once per dialog. When the check shows none, it never runs and the
        // returned list stays empty, which is how the tests recognise a silent check.
        ModalRunnerScope runner([&](QDialog& dialog) {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("最新バージョン情報"));
            Shown s;
            s.text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("imTxt"))->toPlainText();
            auto* chk = dialog.findChild<QCheckBox*>(QStringLiteral("Chk"));
            s.ticked = chk->isChecked();
            s.downloadEnabled = dialog.findChild<QPushButton*>(QStringLiteral("Cmd_2"))->isEnabled();
            // Recorded before any button is pressed, so ticked and downloadEnabled describe the
            // dialog as it opened.
            shown << s;
            for (const QString& name : clicks)
                dialog.findChild<QPushButton*>(name)->click();
            EXPECT_NE(dialog.result(), QDialog::Accepted) << "the address buttons keep it open";
            dialog.reject();
            EXPECT_NE(dialog.result(), QDialog::Accepted) << "it has no close box";
            // The tick has to be set before Cmd_1 is pressed, because closing stores it as
            // ExeOpen: "1" when ticked, "0" when not.
            chk->setChecked(tick);
            dialog.findChild<QPushButton*>(QStringLiteral("Cmd_1"))->click();
            return dialog.result();
        });
        CheckNewVersion(bStartUp);
        return shown;
    }
    QString exeOpen() const { return GetAppSetting(QStringLiteral("FrmVerCheck"), QStringLiteral("ExeOpen")); }

    test::FakeHttp http;
    QList<QUrl> opened;
    // Declared after opened, so the list exists before the callback can append to it and outlives
    // the callback's scope. Returning true reports the address as opened.
    ExternalOpenerScope opener{[this](const QUrl& url) {
        opened << url;
        return true;
    }};
};

TEST_F(FrmVerCheckTest, StartUpShowsTheMessageOfKeyOneAndOpensItsAddress) {
    serveNewer();
    const QList<Shown> shown = check(1, {QStringLiteral("Cmd_2"), QStringLiteral("Cmd_0")});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("新しいバージョンがあります。\n今すぐ更新してください。"));
    EXPECT_FALSE(shown[0].ticked);
    EXPECT_TRUE(shown[0].downloadEnabled);
    // The order follows the clicks: Cmd_2 opens the download address, then Cmd_0 the home page
    // from the ini file.
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.jp/dl/setup.zip")),
                                   QUrl(QStringLiteral("https://www.example.jp/"))}));
    EXPECT_EQ(exeOpen(), QStringLiteral("0"));
    EXPECT_EQ(http.requests().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(FrmVerCheckTest, TheStartUpSwitchHidesTheDialogButTheCheckStillRuns) {
    serveNewer();
    EXPECT_EQ(check(1, {}, true).size(), 1);
    EXPECT_EQ(exeOpen(), QStringLiteral("1"));
    EXPECT_TRUE(check(1).isEmpty());
    // The second request belongs to the check that showed nothing, which proves that the switch
    // suppresses the dialog and not the download.
    EXPECT_EQ(http.requests().size(), 2);

    // From the about box the switch does not count, and shows ticked; closing unticked writes "0",
    // so the next start-up shows the dialog again.
    const QList<Shown> manual = check(0, {}, false);
    ASSERT_EQ(manual.size(), 1);
    EXPECT_TRUE(manual[0].ticked);
    EXPECT_EQ(exeOpen(), QStringLiteral("0"));
    EXPECT_EQ(check(1).size(), 1);
}

TEST_F(FrmVerCheckTest, TheAboutBoxUsesKeyTwoAndItsOwnMessageAsPlainText) {
    serveNewer();
    const QList<Shown> shown = check(0, {QStringLiteral("Cmd_2")});
    ASSERT_EQ(shown.size(), 1);
    // The tags must survive literally. Had the message been set as rich text, toPlainText() would
    // return it without them.
    EXPECT_EQ(shown[0].text, QStringLiteral("<b>版</b> 2026.01.06"));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl(QStringLiteral("https://www.example.jp/dl2/"))}));
}

TEST_F(FrmVerCheckTest, OutcomesWithoutANewerVersion) {
    // At start-up nothing shows, whether the program is current or the download failed.
    serveCurrent();
    EXPECT_TRUE(check(1).isEmpty());
    http.fail(http::HttpError::TimedOut);
    EXPECT_TRUE(check(1).isEmpty());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());

    // From the about box: current -> mode 9 without download; failed -> the information box.
    serveCurrent();
    // Cmd_2 is disabled in this mode, and click() on a disabled button does nothing, so opened
    // stays empty below.
    const QList<Shown> shown = check(0, {QStringLiteral("Cmd_2")});
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].text, QStringLiteral("現在のバージョンは最新です。"));
    EXPECT_FALSE(shown[0].downloadEnabled);
    EXPECT_TRUE(opened.isEmpty());

    http.serve(404, "missing");
    // The answer is queued beforehand because the box is asked while check() is still running.
    app.prompter().answer(vbOK);
    EXPECT_TRUE(check(0).isEmpty());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    const auto& box = app.prompter().boxes().last();
    EXPECT_EQ(box.text, QStringLiteral("確認がとれませんでした。\r\nしばらくして、再度確認をしてください。\r\n"));
    EXPECT_EQ(box.icon, MsgIcon::Information);
    EXPECT_EQ(box.title, QStringLiteral("ペルバロ"));
}

TEST_F(FrmVerCheckTest, OnlyWebAddressesOpen) {
    for (const char* address : {"file:///usr/bin/xterm", "C:\\Windows\\system32\\cmd.exe", "javascript:alert(1)", ""}) {
        SCOPED_TRACE(address);
        serveNewer(QString::fromLatin1(address));
        // The dialog still appears for each address. Every pass closes it unticked, so ExeOpen
        // stays "0" and the next start-up check is not suppressed.
        EXPECT_EQ(check(1, {QStringLiteral("Cmd_2")}).size(), 1);
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(FrmVerCheckTest, TheAboutBoxShowsVersionAndFolderAndRunsTheCheck) {
    serveCurrent();
    FrmVer about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("このｼｽﾃﾑについて"));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("LblVersion"))->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ：2026.1.0"));
    QString folder = app.programFolder();
    // The label shows the folder without the trailing separator.
    folder.chop(1);
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("LblPath"))->text(),
              QStringLiteral("実行環境：") + QDir::toNativeSeparators(folder));
    EXPECT_EQ(about.findChild<QLabel*>(QStringLiteral("LblTitle"))->text(), QStringLiteral("ペルバロ"));

    QStringList seen;
    {
        ModalRunnerScope runner([&](QDialog& dialog) {
            seen << dialog.objectName();
            // Command2 starts the check while the about box is still being answered, so this
            // callback is entered again for FrmVerCheck. The inner dialog is closed first, and
            // only then does CmdClose close the about box, which gives the order expected in seen.
            if (dialog.objectName() == QLatin1String("FrmVer")) {
                dialog.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
                dialog.findChild<QPushButton*>(QStringLiteral("CmdClose"))->click();
            } else {
                dialog.findChild<QPushButton*>(QStringLiteral("Cmd_1"))->click();
            }
            return dialog.result();
        });
        about.Disp();
    }
    EXPECT_EQ(seen, (QStringList{QStringLiteral("FrmVer"), QStringLiteral("FrmVerCheck")}));
    EXPECT_EQ(http.requests().size(), 1);
    // Showing and closing the about box must have stored its position. The value itself is left
    // open and only its presence is checked.
    EXPECT_FALSE(ReadIni(QStringLiteral("FrmVer"), QStringLiteral("FormTop"), app.programFolder() + QStringLiteral("WindowPos.ini")).isEmpty());
}

}  // namespace
