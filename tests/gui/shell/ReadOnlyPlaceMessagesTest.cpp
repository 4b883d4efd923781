#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/HubFolders.h"
#include "core/shell/MduStartUp.h"
#include "core/shell/MduUpgrade.h"
#include "support/CaseFolder.h"
#include "support/ReadOnlyPlace.h"
#include "support/NextModal.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/UpgradeFixtures.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The messages of the user's own files that cannot be written or are not databases, shown as the
// program shows them: each box must be the message meant, and show every line of it whole (a long
// line or path is wrapped within the box, never cut at its edge or below its last line).
class ReadOnlyPlaceMessagesTest : public AppTest {
protected:
    // The last box the program asked for must be made of these lines; it is then shown through the
    // program's own prompter and looked at while it is up.
    void expectLastBoxShownWhole(const QStringList& lines) {
        ASSERT_FALSE(app.prompter().boxes().isEmpty());
        const ScriptedPrompter::Box& asked = app.prompter().boxes().last();
        EXPECT_EQ(asked.text, crlf(lines)) << asked.text.toStdString();
        const MessageBoxRequest request{asked.title, asked.text, asked.buttons, asked.icon, asked.defaultButton};
        bool shown = false;
        actOnShownBox(request, [&](QMessageBox& box) {
            shown = true;
            // The box is closed whatever is found, or the prompter would wait on it for ever.
            if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
                EXPECT_EQ(label->text(), lines.join(QLatin1Char('\n')));
                expectWhole(box, *label);
            } else {
                ADD_FAILURE() << "the box shows no text";
            }
            box.done(0);
        });
        EXPECT_TRUE(shown);
    }

    static void expectWhole(const QMessageBox& box, const QLabel& label) {
        // No word is wider than the label (a wrapped label breaks only between words, unless the
        // box has it break anywhere), and the lines its width makes all fit below one another.
        if (label.wordWrap()) {
            EXPECT_LE(label.minimumSizeHint().width(), label.width()) << "a word is cut at the edge";
            EXPECT_LE(label.heightForWidth(label.width()), label.height()) << "lines are cut at the bottom";
        } else {
            EXPECT_LE(label.sizeHint().width(), label.width()) << "a line is cut at the edge";
            EXPECT_LE(label.sizeHint().height(), label.height()) << "lines are cut at the bottom";
        }
        // The label lies within the box, and the box on the screen.
        EXPECT_TRUE(box.rect().contains(QRect(label.mapTo(&box, QPoint(0, 0)), label.size())));
        EXPECT_TRUE(box.screen()->availableGeometry().contains(box.frameGeometry()));
    }
};

TEST_F(ReadOnlyPlaceMessagesTest, TheMessagesOfUnwritablePlacesAndEmptyFilesShowWhole) {
    SetCardMDBPath(app.programFolder() + QStringLiteral("Card"));
    ASSERT_TRUE(CreateMstDatabase(app.programFolder() + QStringLiteral("Card/Mst.MDB")));
    ASSERT_TRUE(CreateCardDatabases(app.programFolder() + QStringLiteral("Card")));

    // 修復と最適化 of a folder with a 0-byte case database.
    const QString empty = app.path(QStringLiteral("Empty"));
    CaseFolder(empty).close();
    writeFile(empty + QStringLiteral("/Osmira.MDB"), QByteArray());
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    CompactFolder(empty);
    expectLastBoxShownWhole({QStringLiteral("次のﾌｧｲﾙは修復と最適化ができませんでした。ﾌｧｲﾙは元のまま残してあります。"),
                             QStringLiteral("Osmira.MDB：空のファイル(0バイト)で、データがありません。")});

    // A case lacking its comparables file gets the card folder's.
    const auto caseLackingComparables = [&](const char* folder) {
        const QString path = app.path(QLatin1String(folder));
        QDir().mkpath(path);
        for (const char* name : {"Osmira.MDB", "Hijun.MDB", "ZanchiRitu.MDB"})
            QFile(path + QLatin1Char('/') + QLatin1String(name)).open(QIODevice::WriteOnly);
        return path;
    };
    const QString lacking = caseLackingComparables("Lacking");
    app.prompter().answer(vbOK);
    CopyCardFiles(lacking);
    expectLastBoxShownWhole(
        {QStringLiteral("この案件の比較事例ﾌｧｲﾙが見つからなかったため、ｶｰﾄﾞ保管ﾌｫﾙﾀﾞの比較事例ﾌｧｲﾙを"),
         lacking + QStringLiteral("/Hikaku.MDB"),
         QStringLiteral("としてｺﾋﾟｰしました。案件で選んでいた事例は、このﾌｧｲﾙにはありません。")});

    // The same on a place that cannot be written, and an old folder there.
    const QString stuck = caseLackingComparables("Stuck");
    const QString old = app.path(QStringLiteral("Old"));
    QDir().mkpath(old);
    makeOldestFolder(old + QLatin1Char('/'));
    {
        ReadOnlyPlace stuckPlace(stuck);
        ReadOnlyPlace oldPlace(old);
        if (!stuckPlace.holds() || !oldPlace.holds())
            GTEST_SKIP() << stuckPlace.why().toStdString() << oldPlace.why().toStdString();
        app.prompter().answer(vbOK);
        CopyCardFiles(stuck);
        expectLastBoxShownWhole({QStringLiteral("ｶｰﾄﾞﾌｧｲﾙのｺﾋﾟｰに失敗しました。"),
                                 stuck + QStringLiteral("/Hikaku.MDB"),
                                 QStringLiteral("ﾌｫﾙﾀﾞが書き込みできない場所にあります。")});
        app.prompter().answer(vbOK);
        UpgradeFolder(old);
        expectLastBoxShownWhole(
            {QStringLiteral("ﾌｫﾙﾀﾞ"), old,
             QStringLiteral("は書き込みできない場所にあるため、ﾃﾞｰﾀﾍﾞｰｽを現在のﾊﾞｰｼﾞｮﾝに変換できません。"),
             QStringLiteral("書き込みできる場所にｺﾋﾟｰしてから開いてください。")});
        app.prompter().answer(vbYes);
        app.prompter().answer(vbOK);
        CompactFolder(old);
        expectLastBoxShownWhole({QStringLiteral("指定したﾌｫﾙﾀﾞ"), old,
                                 QStringLiteral("は書き込みできない場所にあるため、修復と最適化を実行できません。"),
                                 QStringLiteral("書き込みできる場所にｺﾋﾟｰしてから実行してください。")});
    }
}

}  // namespace
