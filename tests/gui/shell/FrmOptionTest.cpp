/*
 * Drives the options dialog through its named child widgets and checks the result in three places:
 * the stored settings, the running program's context and the disk. A test loads the settings into
 * the dialog, edits boxes, queues the answer the prompter will give, and only then clicks OK,
 * because the click runs the whole save before it returns. The prompter keeps the boxes it was
 * asked to show, so counting them tells whether a question came up again. Several tests first
 * prepare a card folder and the prefecture list, which also stores a card path and so silences the
 * first-run question.
 */
#include "gui/shell/FrmOption.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/text/Cp932.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduMainGui.h"
#include "support/KihonFolder.h"
#include "support/TestApp.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace pel;

namespace {

class FrmOptionTest : public test::AppTest {
protected:
    // Puts the Kihon files into the program folder before a test body runs; one test takes
    // Hijun.MDB away again to make the preparation of a card folder fail.
    FrmOptionTest() { test::installKihon(app.programFolder()); }

    // Widgets are found by object name, and the tests use the pointer at once, so a renamed widget
    // ends in a null dereference instead of a failed expectation.
    QLineEdit* edit(FrmOption& dlg, const char* name) { return dlg.findChild<QLineEdit*>(QString::fromLatin1(name)); }
    QComboBox* ken(FrmOption& dlg) { return dlg.findChild<QComboBox*>(QStringLiteral("Cbo_0")); }
    // The click handler runs inside this call, so the answers for the boxes it shows must be
    // queued beforehand.
    void ok(FrmOption& dlg) { dlg.findChild<QPushButton*>(QStringLiteral("CsCmdOK"))->click(); }
    // The prefectures of a ready card folder in the master caches.
    void loadPrefectures() {
        const QString card = app.programFolder() + QStringLiteral("Card");
        // Storing the path here also means that OK in a dialog opened later does not ask the
        // network question.
        SetCardMDBPath(card);
        // A failed ASSERT leaves this helper only; the calling test would go on with empty caches.
        ASSERT_TRUE(EnsureCardFolder(card));
        OpenMstDB(card);
        LoadKenCache();
        CloseMstDB();
    }
    // The folder the running program uses, held apart from the stored setting that GetCardMDBPath
    // reads; the tests compare both so that the two cannot drift apart.
    QString cardFolderOfTheRun() const { return AppContext::current().cardFolder(); }
};

TEST_F(FrmOptionTest, FirstSetUpProposesCardAsksAboutTheNetworkAndStoresEverything) {
    FrmOption dlg;
    dlg.LoadSettings();
    const QString proposed = app.programFolder() + QStringLiteral("Card");
    EXPECT_EQ(edit(dlg, "ImTxtCardPath")->text(), proposed);
    EXPECT_EQ(dlg.findChild<QLabel*>(QStringLiteral("LblMsg"))->text(), QString());

    // Cancel in the question leaves everything as it was and the dialog open.
    app.prompter().answer(vbCancel);
    ok(dlg);
    // The proposal lives in the text box alone until the question is answered with OK, so nothing
    // is stored yet.
    EXPECT_EQ(GetCardMDBPath(), QString());
    EXPECT_NE(dlg.result(), QDialog::Accepted);

    edit(dlg, "ImTxt_0")->setText(QStringLiteral("ミルダ県中央市１－２"));
    // An empty company name is accepted and stored as empty, as the check on GetCompanyName below
    // shows.
    edit(dlg, "ImTxt_1")->setText(QString());
    edit(dlg, "ImTxt_2")->setText(QStringLiteral("012-345-6789"));
    app.prompter().answer(vbOK);
    ok(dlg);
    // One box from the cancelled attempt and one from this attempt, since the list is not cleared
    // in between.
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    const auto& question = app.prompter().boxes().last();
    EXPECT_TRUE(question.text.startsWith(QStringLiteral("LAN環境で御使用になられますか？\r\nLAN環境で使用される場合は\r\n")));
    EXPECT_TRUE(question.text.endsWith(QStringLiteral("指定しなおす場合は\r\n『ｷｬﾝｾﾙ』ﾎﾞﾀﾝを押してください。")));
    EXPECT_EQ(question.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(question.icon, MsgIcon::Question);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(GetCardMDBPath(), proposed);
    EXPECT_EQ(cardFolderOfTheRun(), proposed);
    EXPECT_TRUE(HasCardDatabases(proposed));
    EXPECT_EQ(GetCompanyAddress(), QStringLiteral("ミルダ県中央市１－２"));
    EXPECT_EQ(GetCompanyName(), QString());
    EXPECT_EQ(GetCompanyTel(), QStringLiteral("012-345-6789"));

    // Once a card folder is stored, the question is not asked again.
    FrmOption again;
    again.LoadSettings();
    ok(again);
    EXPECT_EQ(again.result(), QDialog::Accepted);
    EXPECT_EQ(app.prompter().boxes().size(), 2);
}

// Covers refusals at two stages: a path turned down at once, and a folder that can be made but not
// filled with its databases.
TEST_F(FrmOptionTest, AFolderThatCannotBeUsedIsRefusedAndThePreviousOneStays) {
    loadPrefectures();
    const QString previous = GetCardMDBPath();
    FrmOption dlg;
    dlg.LoadSettings();

    struct Case {
        const char* name;
        QString folder;
        QString message;
    };
    const QString uncreatable = QStringLiteral("指定したﾌｫﾙﾀﾞを作成することができませんでした。指定し直してください。");
    const Case cases[] = {
        {"empty", QString(), QStringLiteral("ｶｰﾄﾞ保存ﾌｫﾙﾀﾞが指定されていません。必ず指定してださい。")},
        {"two levels below a missing folder", app.path(QStringLiteral("Missing/Card")), uncreatable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit(dlg, "ImTxtCardPath")->setText(c.folder);
        // Each refused path shows one message, which needs its own answer.
        app.prompter().answer(vbOK);
        ok(dlg);
        EXPECT_EQ(app.prompter().boxes().last().text, c.message);
        EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    // The refusal must not leave the missing parent folder behind as a half-done creation.
    EXPECT_FALSE(QFileInfo::exists(app.path(QStringLiteral("Missing"))));

    // A folder that cannot be made ready (the base comparison tables are gone): the card folder of
    // the settings and of the running program stays the previous one.
    QFile::remove(app.programFolder() + QStringLiteral("Kihon/Hijun.MDB"));
    // Lies directly below the existing test folder, unlike Missing/Card, so the failure comes from
    // preparing the databases and not from creating the folder.
    const QString broken = app.path(QStringLiteral("NewCard"));
    edit(dlg, "ImTxtCardPath")->setText(broken);
    // An edit in another box, there to show that a failed folder holds back the company data as
    // well.
    edit(dlg, "ImTxt_1")->setText(QStringLiteral("未保存の社名"));
    app.prompter().answer(vbOK);
    ok(dlg);
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Critical);
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(GetCardMDBPath(), previous);
    EXPECT_EQ(cardFolderOfTheRun(), previous);
    EXPECT_EQ(GetCompanyName(), QString());

    // Cancel afterwards writes nothing either.
    dlg.findChild<QPushButton*>(QStringLiteral("CsCmdCancel"))->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(GetCardMDBPath(), previous);
}

TEST_F(FrmOptionTest, ThePrefectureIsStoredOnlyWhenAnItemIsSelected) {
    loadPrefectures();
    FrmOption dlg;
    dlg.LoadSettings();
    ASSERT_GT(ken(dlg)->count(), 40);
    // Index -1 means no selection, the state in which OK must leave the stored prefecture alone.
    EXPECT_EQ(ken(dlg)->currentIndex(), -1) << "no prefecture of the masters is named ミルダ県";

    SetIniKenName(QStringLiteral("大阪府"));
    // Loading again into the same dialog picks up the name stored a line earlier.
    dlg.LoadSettings();
    EXPECT_EQ(ken(dlg)->currentText(), QStringLiteral("大阪府"));
    ken(dlg)->setCurrentIndex(ken(dlg)->findText(QStringLiteral("北海道")));
    ok(dlg);
    EXPECT_EQ(GetIniKenName(), QStringLiteral("北海道"));
    // The code is stored together with the name, though the user picks by name only.
    EXPECT_EQ(GetIniKenCode(), QStringLiteral("1"));

    SetIniKenName(QStringLiteral("架空県"));
    // A name and code that match no item: the pair must survive OK unchanged, because the box then
    // has no selection.
    SetIniKenCode(99);
    FrmOption unknown;
    unknown.LoadSettings();
    EXPECT_EQ(ken(unknown)->currentIndex(), -1);
    ok(unknown);
    EXPECT_EQ(unknown.result(), QDialog::Accepted);
    EXPECT_EQ(GetIniKenName(), QStringLiteral("架空県"));
    EXPECT_EQ(GetIniKenCode(), QStringLiteral("99"));
}

// A card folder whose path holds letters CP932 has no form for is made ready, kept whole in the
// settings (beside what the settings file's other readers find there) and shown whole the next
// time, where it was once kept with "?" and then said not to exist.
TEST_F(FrmOptionTest, ACardFolderOfAnyLettersIsKeptWhole) {
    loadPrefectures();
    // The second name holds a letter outside the basic plane, which is two QChars long, and also a
    // subfolder.
    for (const QString& name : {QStringLiteral("カード ä"), QStringLiteral("𠮷野/カード")}) {
        SCOPED_TRACE(name.toStdString());
        const QString chosen = app.path(name);
        // Made beforehand because OK refuses a path whose parent folder is missing, as the second
        // name's would be.
        ASSERT_TRUE(QDir().mkpath(chosen));
        FrmOption dlg;
        dlg.LoadSettings();
        app.prompter().answerFolder(chosen);
        dlg.findChild<QPushButton*>(QStringLiteral("CmdGetFolder_0"))->click();
        EXPECT_EQ(edit(dlg, "ImTxtCardPath")->text(), chosen);
        ok(dlg);
        // The message after << is evaluated only on failure, when the list has a last box.
        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxes().last().text.toStdString();
        EXPECT_EQ(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(GetCardMDBPath(), chosen);
        EXPECT_EQ(cardFolderOfTheRun(), chosen);
        EXPECT_TRUE(HasCardDatabases(chosen));
        // The shared ini entry holds what survives a round trip through CP932, so it may differ
        // from the path GetCardMDBPath returns whole.
        EXPECT_EQ(ReadIni(QStringLiteral("CardMDBPath"), QStringLiteral("Path"),
                          AppContext::current().writablePath(QStringLiteral("QjSystem.ini"))),
                  cp932::decode(cp932::encode(chosen)));

        FrmOption again;
        again.LoadSettings();
        EXPECT_EQ(edit(again, "ImTxtCardPath")->text(), chosen);
    }
}

TEST_F(FrmOptionTest, BrowsingReplacesThePathOnlyWhenAFolderIsChosen) {
    FrmOption dlg;
    dlg.LoadSettings();
    const QString proposed = edit(dlg, "ImTxtCardPath")->text();
    // An empty folder stands for a cancelled folder dialog.
    app.prompter().answerFolder(QString());
    dlg.findChild<QPushButton*>(QStringLiteral("CmdGetFolder_0"))->click();
    EXPECT_EQ(edit(dlg, "ImTxtCardPath")->text(), proposed);
    // The folder does not exist; browsing just fills the box, and any check waits for OK.
    app.prompter().answerFolder(app.path(QStringLiteral("Shared")));
    dlg.findChild<QPushButton*>(QStringLiteral("CmdGetFolder_0"))->click();
    EXPECT_EQ(edit(dlg, "ImTxtCardPath")->text(), app.path(QStringLiteral("Shared")));
}

}  // namespace
