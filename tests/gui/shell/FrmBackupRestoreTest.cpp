/*
 * Runs the backup and restore dialog without a user and checks its captions, its input checks, its
 * questions and the settings it leaves in QjSystem.ini. The disp helper installs a runner for the
 * modal loop, so the test's lambda works the open dialog while Disp waits for the result. Mode 1
 * is backup and mode 2 restore; Disp gives 1 for a completed run, 2 for a cancelled one and 0 for
 * a mode it does not know. Answers to message boxes are queued before the button that raises them
 * is clicked.
 */
#include "gui/shell/FrmBackupRestore.h"

#include "core/common/MduMain.h"
#include "gui/common/MduMainGui.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <functional>

using namespace pel;
using namespace pel::test;

namespace {

class FrmBackupRestoreTest : public AppTest {
protected:
    // Runs Disp with a runner that acts on the open dialog as the user would.
    int disp(FrmBackupRestore& dlg, const QString& folder, int mode, const std::function<void(QDialog&)>& act) {
        // The dialog is shown first because act checks visibility and focus, which a hidden dialog
        // cannot have. The runner is in force for this one Disp; act has to close the dialog
        // itself, since nothing else ends it.
        ModalRunnerScope scope([&](QDialog& d) {
            d.show();
            act(d);
            return d.result();
        });
        return dlg.Disp(folder, mode);
    }
    static QLineEdit* text1(QDialog& d, int i) { return d.findChild<QLineEdit*>(QStringLiteral("Text1_%1").arg(i)); }
    static void click(QDialog& d, const QString& name) { d.findChild<QPushButton*>(name)->click(); }
    // The dialog's folders as kept, whole whatever letters they hold.
    QString ini(const QString& key) {
        return ReadIniPath("Path", key, app.context().writablePath("QjSystem.ini"));
    }
    QString dir(const QString& name) {
        QDir().mkpath(app.path(name));
        return app.path(name);
    }
};

TEST_F(FrmBackupRestoreTest, ShowsTheCaptionsAndFoldersOfEachMode) {
    WriteIni("Path", "BackupSaki", app.context().writablePath("QjSystem.ini"), "/backups");
    WriteIni("Path", "SubDir", app.context().writablePath("QjSystem.ini"), "1");
    struct Case {
        int mode;
        QString title, label0, label1, text0, text1;
        bool options;
    };
    // In restore mode the source box starts with the program's data folder and the given folder
    // becomes the destination. In backup mode the given folder is the source and the destination
    // is the one kept under BackupSaki.
    const QString own = app.context().dataFolder();
    const Case cases[] = {
        {1, "バックアップ", "バックアップするフォルダ：", "バックアップ保存先：", "/cases/道路", "/backups", true},
        {2, "復元", "復元ﾃﾞｰﾀの入っているフォルダ：", "復元先フォルダ：", own, "/cases/道路", false},
    };
    for (const Case& c : cases) {
        FrmBackupRestore dlg;
        EXPECT_EQ(disp(dlg, "/cases/道路", c.mode,
                       [&](QDialog& d) {
                           EXPECT_EQ(d.windowTitle(), c.title);
                           EXPECT_EQ(d.findChild<QLabel*>("LblMainTitle")->text(), c.title);
                           EXPECT_EQ(d.findChild<QLabel*>("LblTitle_0")->text(), c.label0);
                           EXPECT_EQ(d.findChild<QLabel*>("LblTitle_1")->text(), c.label1);
                           EXPECT_EQ(text1(d, 0)->text(), c.text0);
                           EXPECT_EQ(text1(d, 1)->text(), c.text1);
                           EXPECT_EQ(d.findChild<QWidget*>("PanBackupOpt")->isVisible(), c.options);
                           EXPECT_EQ(d.findChild<QCheckBox*>("ChkOpt_0")->isChecked(), c.options);
                           // ClearDir was not written above, so its tick stays off, while ChkOpt_0
                           // follows SubDir in backup mode alone.
                           EXPECT_FALSE(d.findChild<QCheckBox*>("ChkOpt_1")->isChecked());
                           click(d, "CmdCancel");
                       }),
                  2);
    }
    // An unknown mode returns before a dialog is run, so no runner is needed here.
    FrmBackupRestore dlg;
    EXPECT_EQ(dlg.Disp("/cases", 3), 0);
    EXPECT_TRUE(ini("BackupMoto").isEmpty()) << "nothing written without a completed run";
}

TEST_F(FrmBackupRestoreTest, TheStartButtonChecksTheBoxesInOrderAndStaysOpen) {
    const QString there = dir("there");
    const QString file = app.path("a file");
    writeFile(file, "not a folder");
    const QString tail = QStringLiteral("\r\n『参照』ボタンを使うと設定が簡単です。");
    const QString gone = QStringLiteral("のフォルダが存在しません。設定してください。");
    struct Case {
        int mode;
        QString source, dest, text;
    };
    // The source is checked before the destination: a source that does not exist is reported even
    // with an empty destination. An empty path leaves its line in the message blank, which gives
    // the doubled line break, and a path that names a file gets a text of its own.
    const Case cases[] = {
        {1, "", there, "バックアップ元\r\n\r\nが未入力です。設定してください。" + tail},
        {1, "/no/such", "", "バックアップ元\r\n/no/such\r\n" + gone + tail},
        {1, file, "", "バックアップ元\r\n" + file + "\r\nに誤りがあります。設定してください。" + tail},
        {1, there, "", "バックアップ先\r\n\r\nが未入力です。設定してください。" + tail},
        {1, there, "/no/such", "バックアップ先\r\n/no/such\r\n" + gone + tail},
        {1, there, file, "バックアップ先\r\n" + file + "\r\nに誤りがあります。設定してください。" + tail},
        {2, "", there, "復元元\r\n\r\nが未入力です。設定してください。" + tail},
        {2, "/no/such", there, "復元元\r\n/no/such\r\n" + gone + tail},
        {2, there, "/no/such", "復元先\r\n/no/such\r\n" + gone + tail},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        app.prompter().clear();
        app.prompter().answer(vbOK);
        FrmBackupRestore dlg;
        disp(dlg, there, c.mode, [&](QDialog& d) {
            text1(d, 0)->setText(c.source);
            text1(d, 1)->setText(c.dest);
            // The focus is put on the second box first, so that finding it on the first one is the
            // dialog's doing. It goes there even when the destination was at fault.
            text1(d, 1)->setFocus();
            click(d, "CmdOK");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), text1(d, 0));
            click(d, "CmdCancel");
        });
        ASSERT_EQ(app.prompter().boxes().size(), 1);
        EXPECT_EQ(app.prompter().boxes()[0].text, c.text);
        EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Exclamation);
    }
}

TEST_F(FrmBackupRestoreTest, ACompletedBackupClosesTheDialogAndKeepsItsSettings) {
    writeFile(app.path("case/Osmira.MDB"), "case");
    const QString dest = dir("backups");
    FrmBackupRestore dlg;
    // The answers are used up in this order: the first click ends with the refusal, the second
    // uses the other two.
    app.prompter().answer(vbNo);   // the question: the dialog stays open
    app.prompter().answer(vbYes);  // asked again
    app.prompter().answer(vbOK);   // completed
    EXPECT_EQ(disp(dlg, app.path("case"), 1,
                   [&](QDialog& d) {
                       text1(d, 1)->setText(dest);
                       d.findChild<QCheckBox*>("ChkOpt_0")->setChecked(true);
                       click(d, "CmdOK");
                       EXPECT_TRUE(d.isVisible());
                       click(d, "CmdOK");
                       EXPECT_FALSE(d.isVisible());
                   }),
              1);
    const auto& boxes = app.prompter().boxes();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].text, QStringLiteral("バックアップを実行します。\r\n\r\n※サブフォルダもバックアップ対象となります。\r\n\r\nよろしいですか？"));
    EXPECT_EQ(boxes[0].buttons, MsgButtons::YesNo);
    // Button 2 of a Yes/No box is No, so Return alone does not start the run.
    EXPECT_EQ(boxes[0].defaultButton, 2);
    EXPECT_EQ(boxes[2].text, QStringLiteral("バックアップが完了しました。"));
    EXPECT_TRUE(FileExists(dest + "/Qj_Pelvaro_09.000"));
    // The folders and options are written by the completed run; the cancelled dialogs of the first
    // test leave BackupMoto empty.
    EXPECT_EQ(ini("BackupSaki"), dest);
    EXPECT_EQ(ini("BackupMoto"), app.path("case"));
    EXPECT_EQ(ini("SubDir"), "1");
    EXPECT_EQ(ini("ClearDir"), "0");
}

}  // namespace
