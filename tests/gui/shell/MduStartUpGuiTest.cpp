/*
 * Runs the program's start-up, Main, on a fresh program folder and checks two outcomes: a visible
 * frame handed to the caller, or null after a single message. The Kihon tables must be installed
 * first, since their presence decides which outcome follows.
 */
#include "gui/shell/MduStartUpGui.h"

#include "core/records/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "gui/shell/MDIFormMain.h"
#include "support/KihonFolder.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QApplication>
#include <QFile>
#include <gtest/gtest.h>

using namespace pel;

namespace {

class MainTest : public test::AppTest {};

TEST_F(MainTest, StartsInAnEmptyProgramFolderUpToTheFrameAndClosingAsks) {
    test::installKihon(app.programFolder());
    std::unique_ptr<MDIFormMain> frame = Main();
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("ペルバロ(ミルダ県)"));
    EXPECT_TRUE(HasCardDatabases(app.programFolder() + QStringLiteral("Card")));
    // A busy pointer set during start-up must be gone by the time the frame is handed over.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    app.prompter().answer(vbNo);
    EXPECT_FALSE(test::closeAsTheUser(*frame));
    app.prompter().answer(vbYes);
    EXPECT_TRUE(test::closeAsTheUser(*frame));
    // One question for each close, the refused and the accepted; start-up itself asked nothing.
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("ｼｽﾃﾑを終了しますか？"));
}

TEST_F(MainTest, WithoutKihonComparisonTablesTheProgramEndsBeforeAnyWindow) {
    // The list names the table left out, the one the message below reports.
    test::installKihon(app.programFolder(), {QStringLiteral("Hijun.MDB")});
    app.prompter().answer(vbOK);
    EXPECT_EQ(Main(), nullptr);
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().last().text,
              app.programFolder() + QStringLiteral("Kihon/Hijun.MDB") +
                  QStringLiteral("が存在しません！再インストールしてください！\r\n"));
    EXPECT_EQ(app.prompter().boxes().last().title, QStringLiteral("ペルバロ"));
    EXPECT_EQ(MDIFormMain::current(), nullptr);
    // Hidden top-level widgets may exist, so visibility is tested, not an empty list.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
}

}  // namespace
