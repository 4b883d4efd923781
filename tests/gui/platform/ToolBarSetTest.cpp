/*
 * Checks one ToolBarSet through its public calls: the layout of its menus and bands, the shown,
 * enabled, ticked and caption state of tools looked up by string id, and the ToolClick signal
 * their clicks send. The fixture readies the set before each test, so a test starts from the
 * working screen's tools and adds or changes what it needs. State goes in through the set's
 * setters and is read back from the set, from the Qt buttons and menus behind it, or from a signal
 * spy. The last tests also watch the message boxes asked of the application's prompter and the Alt
 * keys pressed with the focus in an edit box.
 */
#include "gui/platform/ToolBarSet.h"
#include "support/TestApp.h"
#include "support/WindowPress.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The entries of a menu or band as their ids, "-" for a separator.
QStringList entries(const QList<QAction*>& actions) {
    QStringList ids;
    // A separator is tested for first, so it shows as "-" whatever object name it has, and a
    // missing or misplaced one fails the list comparison.
    for (const QAction* a : actions)
        ids << (a->isSeparator() ? QStringLiteral("-") : a->objectName());
    return ids;
}

// The AppTest base is constructed before the tools member and destroyed after it, so what the base
// holds outlives the set.
class ToolBarSetTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        // The one entry passed in, ID_FILE_EXCEL, turns up both in the ID_FILE menu and at the end
        // of the 編集 band, which the layout test below relies on.
        readyWorkingScreenTools(tools, {{QStringLiteral("ID_FILE_EXCEL"), QStringLiteral("様式第１号(&E)...")}});
    }
    ToolBarSet tools;
};

TEST_F(ToolBarSetTest, ReadySetLaysOutTheMenusAndBands) {
    EXPECT_EQ(entries(tools.menuBar()->actions()),
              (QStringList{"ID_FILE", "ID_EDIT", "ID_VIEW", "ID_DATA", "ID_TOOL", "ID_WINDOW", "ID_HELP"}));
    EXPECT_EQ(entries(tools.menu(QStringLiteral("ID_FILE"))->actions()),
              (QStringList{"ID_FILE_HOME", "-", "ID_FILE_SAVE", "-", "ID_FILE_EXCEL", "-", "ID_FILE_COMPACT", "-",
                           "ID_FILE_EXIT"}));
    EXPECT_EQ(entries(tools.menu(QStringLiteral("ID_EDIT"))->actions()),
              (QStringList{"ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT", "-", "ID_EDIT_RENAME", "-", "ID_EDIT_SELECT",
                           "ID_EDIT_SELECTAS", "ID_EDIT_SELECTCLA"}));
    EXPECT_EQ(entries(tools.band(QStringLiteral("標準"))->actions()), QStringList{"ID_FILE_HOME"});
    EXPECT_EQ(entries(tools.band(QStringLiteral("編集"))->actions()),
              (QStringList{"ID_FILE_SAVE", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT", "ID_FILE_EXCEL"}));
    struct Caption {
        const char* id;
        QString caption;
    };
    // The rows cover menu headings, built-in entries and the entry passed in by SetUp. ID_NONE
    // stands for an id the set does not have: its caption is empty rather than an error.
    const Caption captions[] = {
        {"ID_FILE", QStringLiteral("ﾌｧｲﾙ(&F)")},
        {"ID_FILE_HOME", QStringLiteral("ﾒﾆｭｰへ戻る(&H)...")},
        {"ID_FILE_COMPACT", QStringLiteral("修復と最適化(&R)...")},
        {"ID_FILE_EXCEL", QStringLiteral("様式第１号(&E)...")},
        {"ID_EDIT_SELECTCLA", QStringLiteral("選択の解除(&E)")},
        {"ID_TOOL_RESTOR", QStringLiteral("ﾚｽﾄｱ(&R)...")},
        {"ID_HELP", QStringLiteral("ﾍﾙﾌﾟ")},
        {"ID_HELP_VERSION", QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&V)...")},
        {"ID_NONE", QString()},
    };
    for (const Caption& c : captions)
        EXPECT_EQ(tools.caption(QLatin1String(c.id)), c.caption) << c.id;
}

TEST_F(ToolBarSetTest, CaseScreenStateShowsOnlyTheFileMenu) {
    applyCaseScreenState(tools);
    struct State {
        const char* id;
        bool shown, enabled;
    };
    // Shown and enabled are separate flags: ID_EDIT is hidden yet still enabled, while ID_EDIT_CUT
    // is shown but disabled. A tool's shown flag is its own and does not follow its heading, so
    // ID_EDIT_CUT answers true although ID_EDIT is hidden.
    const State states[] = {
        {"ID_FILE", true, true},         {"ID_EDIT", false, true},        {"ID_DATA", false, true},
        {"ID_HELP", false, true},        {"ID_TOOL", false, true},        {"ID_VIEW", false, true},
        {"ID_WINDOW", false, true},      {"ID_FILE_EXIT", false, true},   {"ID_FILE_COMPACT", false, true},
        {"ID_FILE_HOME", true, true},    {"ID_FILE_SAVE", true, true},    {"ID_FILE_EXCEL", true, true},
        {"ID_EDIT_CUT", true, false},    {"ID_EDIT_COPY", true, false},   {"ID_EDIT_PASTE", true, false},
    };
    for (const State& s : states) {
        EXPECT_EQ(tools.isShown(QLatin1String(s.id)), s.shown) << s.id;
        EXPECT_EQ(tools.isEnabled(QLatin1String(s.id)), s.enabled) << s.id;
    }
    // One tool wherever it appears: the band's button follows the menu entry.
    QWidget* saveButton = tools.band(QStringLiteral("編集"))->widgetForAction(tools.action(QStringLiteral("ID_FILE_SAVE")));
    QWidget* copyButton = tools.band(QStringLiteral("編集"))->widgetForAction(tools.action(QStringLiteral("ID_EDIT_COPY")));
    // QToolBar::widgetForAction answers null for an action the band does not carry, so both
    // buttons are checked before use.
    ASSERT_TRUE(saveButton && copyButton);
    EXPECT_TRUE(saveButton->isEnabled());
    EXPECT_FALSE(copyButton->isEnabled());
}

TEST_F(ToolBarSetTest, ClicksCarryTheToolId) {
    tools.widget()->show();
    QSignalSpy clicks(&tools, &ToolBarSet::ToolClick);
    auto* home = qobject_cast<QToolButton*>(
        tools.band(QStringLiteral("標準"))->widgetForAction(tools.action(QStringLiteral("ID_FILE_HOME"))));
    ASSERT_TRUE(home);
    QTest::mouseClick(home, Qt::LeftButton);
    // Triggering the action takes the menu entry's route, without a button. Both routes must end
    // in the same signal with the tool's id.
    tools.action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    // A disabled tool sends nothing.
    tools.setEnabled(QStringLiteral("ID_EDIT_CUT"), false);
    tools.action(QStringLiteral("ID_EDIT_CUT"))->trigger();
    // Counted after the disabled trigger, so a signal from ID_EDIT_CUT would make it 3. It must be
    // an ASSERT, since the lines below index two entries.
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][0].toString(), QStringLiteral("ID_FILE_HOME"));
    EXPECT_EQ(clicks[1][0].toString(), QStringLiteral("ID_FILE_SAVE"));
}

TEST_F(ToolBarSetTest, TickedToolsAndOwnMenus) {
    tools.addMenu(QStringLiteral("ID_OPTION"), QStringLiteral("ｵﾌﾟｼｮﾝ書式"));
    tools.addTool(QStringLiteral("ID_OPTION"), QStringLiteral("ID_OPTION_01"), QStringLiteral("買収地価格調書(地目分類明細)"));
    // The final true makes this a tool that can be ticked, added to a menu that already exists.
    tools.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_重複起動チェックを行う"), QStringLiteral("重複起動チェックを行う"), true);
    tools.setShown(QStringLiteral("ID_OPTION"), false);

    const QString tick = QStringLiteral("ID_重複起動チェックを行う");
    tools.setTicked(tick, true);
    EXPECT_TRUE(tools.isTicked(tick));
    // Triggering a checkable action flips it, so the tick set just above goes from true to false.
    tools.action(tick)->trigger();
    EXPECT_FALSE(tools.isTicked(tick));

    // A hidden menu still pops up by its id.
    tools.popup(QStringLiteral("ID_OPTION"), QPoint(10, 10));
    EXPECT_TRUE(tools.menu(QStringLiteral("ID_OPTION"))->isVisible());
    // Closed here so that no open popup is left to take the input of later tests.
    tools.menu(QStringLiteral("ID_OPTION"))->close();
    tools.setCaption(QStringLiteral("ID_OPTION_01"), QStringLiteral("x"));
    EXPECT_EQ(tools.caption(QStringLiteral("ID_OPTION_01")), QStringLiteral("x"));
    // An unknown id answers false to these queries.
    EXPECT_FALSE(tools.isShown(QStringLiteral("ID_NONE")));
    EXPECT_FALSE(tools.isTicked(QStringLiteral("ID_NONE")));
}

TEST_F(ToolBarSetTest, UnknownToolsAreReportedUnlessTheyOpenAMenu) {
    tools.reportUnknownTool(QStringLiteral("ID_EDIT"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    // The reply is given before the call that asks for the box.
    app.prompter().answer(vbOK);
    // ID_HELP_VERSION is in the set and has a caption, but opens no menu, so it is reported. Being
    // defined is not enough to keep a tool from the message.
    tools.reportUnknownTool(QStringLiteral("ID_HELP_VERSION"));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, QStringLiteral("[ ID_HELP_VERSION ] が存在しません！"));
    EXPECT_EQ(app.prompter().boxes()[0].icon, MsgIcon::Critical);
}

// Which key letters the set answers, with the focus in a box: a shown heading opens its menu; a
// hidden one takes no letter, the box keeping the keys (shown again, it takes its letter back);
// a band tool on no menu is clicked by its letter, whatever its enabled state went through or its
// caption became; a band tool a menu carries is left to its menu.
TEST_F(ToolBarSetTest, KeyLettersReachShownMenusAndBandToolsOnNoMenu) {
    tools.addBand(QStringLiteral("印刷"));
    // Defined and put on a band without being added to a menu, which is what lets its letter P
    // click it directly.
    tools.defineTool(QStringLiteral("ID_FILE_PRINT"), QStringLiteral("[第３号] 取引事例地からの比準表(&P)..."));
    tools.addToBand(QStringLiteral("印刷"), QStringLiteral("ID_FILE_PRINT"));
    applyCaseScreenState(tools);
    QWidget screen;
    auto* layout = new QVBoxLayout(&screen);
    // The layout makes screen the parent of the set's widget, so that widget goes with screen at
    // the end of the test body, before the fixture's tools.
    layout->addWidget(tools.widget());
    auto* box = new QLineEdit(&screen);
    layout->addWidget(box);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    box->setFocus();
    QSignalSpy clicks(&tools, &ToolBarSet::ToolClick);
    auto* print = qobject_cast<QToolButton*>(
        tools.band(QStringLiteral("印刷"))->widgetForAction(tools.action(QStringLiteral("ID_FILE_PRINT"))));
    ASSERT_TRUE(print);
    // Presses Alt and the letter; answers what the keys reached: "menu <id>" for a menu opened,
    // "tool <id>" for a tool clicked, "box" when the box kept them.
    const auto reached = [&](Qt::Key letter) {
        // Clicks of an earlier press would otherwise be taken for this one's.
        clicks.clear();
        keyAsTheWindowSystem(box, letter, Qt::AltModifier);
        // A button pressed by its key shows itself down, and is clicked a moment later.
        if (print->isDown())
            EXPECT_TRUE(QTest::qWaitFor([&] { return !clicks.isEmpty(); }));
        QString what;
        // An open menu is looked for before the clicks and the focus, and is closed at once so the
        // next press starts without a popup.
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            what = QStringLiteral("menu ") + menu->objectName();
            menu->close();
        } else if (!clicks.isEmpty()) {
            what = QStringLiteral("tool ") + clicks[0][0].toString();
        } else if (box->hasFocus()) {
            what = QStringLiteral("box");
        } else {
            // Matches no expected answer, so a stray focus fails with the class name of the widget
            // that took it.
            what = QStringLiteral("focus on ") +
                   (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        }
        box->setFocus();
        return what.toStdString();
    };
    // E also covers a tool carried by both: ID_FILE_EXCEL has the letter E and sits on the 編集
    // band, but being in the ID_FILE menu it leaves Alt+E to the box.
    const struct {
        Qt::Key letter;
        const char* reached;
    } cases[] = {
        {Qt::Key_F, "menu ID_FILE"}, {Qt::Key_D, "box"}, {Qt::Key_E, "box"}, {Qt::Key_T, "box"},
        {Qt::Key_V, "box"},          {Qt::Key_W, "box"}, {Qt::Key_S, "box"}, {Qt::Key_P, "tool ID_FILE_PRINT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(reached(c.letter), c.reached) << QKeySequence(c.letter).toString().toStdString();
    // Hiding the heading took its letter away, yet caption() must still answer the text with its
    // "&D".
    EXPECT_EQ(tools.caption(QStringLiteral("ID_DATA")), QStringLiteral("ﾃﾞｰﾀ(&D)")) << "the caption as given";

    tools.setShown(QStringLiteral("ID_DATA"), true);
    EXPECT_EQ(reached(Qt::Key_D), "menu ID_DATA");
    tools.setEnabled(QStringLiteral("ID_FILE_PRINT"), false);
    EXPECT_EQ(reached(Qt::Key_P), "box");
    // The letter has to come back after a disable and enable, not just work the first time.
    tools.setEnabled(QStringLiteral("ID_FILE_PRINT"), true);
    EXPECT_EQ(reached(Qt::Key_P), "tool ID_FILE_PRINT");
    // A new caption moves the letter: Q now clicks the tool, and P must be given up to the box.
    tools.setCaption(QStringLiteral("ID_FILE_PRINT"), QStringLiteral("印刷(&Q)..."));
    EXPECT_EQ(reached(Qt::Key_Q), "tool ID_FILE_PRINT");
    EXPECT_EQ(reached(Qt::Key_P), "box");
    // The caption changes while the heading is shown and the heading is hidden afterwards, so the
    // new letter G must be released too, with the caption kept as given.
    tools.setCaption(QStringLiteral("ID_DATA"), QStringLiteral("ﾃﾞｰﾀ(&G)"));
    tools.setShown(QStringLiteral("ID_DATA"), false);
    EXPECT_EQ(reached(Qt::Key_G), "box");
    EXPECT_EQ(tools.caption(QStringLiteral("ID_DATA")), QStringLiteral("ﾃﾞｰﾀ(&G)"));
}

}  // namespace
