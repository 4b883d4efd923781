#include "gui/platform/TypedEntry.h"

#include "core/common/ClaSpread.h"
#include "gui/common/FormFields.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "support/ActivationTakingPrompter.h"
#include "support/ActiveAgain.h"
#include "support/PressedButton.h"
#include "support/TestApp.h"
#include "support/TypedInput.h"
#include "support/WindowPress.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QComboBox>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace pel;
using namespace pel::test;

namespace {

// A window with a whole-number box (月, 1 to 12) and a decimal one (地積, two decimals, shown to
// two decimals), a box beside them to leave them for, and an act button.
class TypedEntryTest : public AppTest {
protected:
    TypedEntryTest() {
        month->setFieldName(QStringLiteral("月"));
        month->setRange(1, 12);
        month->setValue(2);
        area->setFieldName(QStringLiteral("地積"));
        area->setValue(165.25);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(month);
        layout->addWidget(area);
        layout->addWidget(other);
        layout->addWidget(act);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // Types into the box without leaving it, as the user does key by key.
    static void type(QAbstractSpinBox* box, const QString& keys) {
        typeWithoutLeaving(box, keys);
        ASSERT_EQ(box->text(), keys);
    }
    QLineEdit* edit(QAbstractSpinBox* box) { return box->findChild<QLineEdit*>(); }

    QWidget window;
    WholeNumberBox* month = new WholeNumberBox;
    NumberBox* area = new NumberBox(formatted(QStringLiteral("###,###,###.00")), 2, 999999999.99);
    QLineEdit* other = new QLineEdit;
    QPushButton* act = new QPushButton(QStringLiteral("実行(&X)"));
};

// The figure being typed in either kind of box is taken, or refused: a refused one is said at
// once, naming the box, the box keeps the figure it held, and what was typed stays in it, selected
// and focused, for the user to correct; nothing more is said once the event loop runs. A figure
// taken stays as typed until the box is left, which shows it as the box shows its figures, where
// the text reads as the figure taken; one rounded to the box's decimals shows as taken at once,
// never with digits that are not stored.
TEST_F(TypedEntryTest, TakesTheFigureBeingTypedOrRefusesItLeavingItInTheBoxForCorrection) {
    struct Case {
        bool whole;
        const char* typed;
        bool taken;
        double value;
        const char* said;
        const char* inPlace;  // the box's text once the figure is taken (or refused) in place
        const char* shown;    // the box's text once left
    };
    const Case cases[] = {
        {true, "3", true, 3, nullptr, "3", "3"},
        {true, "13", false, 2, "「月」は1～12の範囲で入力してください。", "13", "13"},
        {true, "1e3", false, 2, "「月」は数値で入力してください。", "1e3", "1e3"},
        {true, "2.5", true, 3, nullptr, "3", "3"},
        {false, "170.5", true, 170.5, nullptr, "170.5", "170.50"},
        {false, "1000000000", false, 165.25, "「地積」は-999,999,999.99～999,999,999.99の範囲で入力してください。",
         "1000000000", "1000000000"},
        {false, "1.2.3", false, 165.25, "「地積」は数値で入力してください。", "1.2.3", "1.2.3"},
        {false, "0.125", true, 0.13, nullptr, ".13", ".13"},
        {false, "1705.005", true, 1705.01, nullptr, "1,705.01", "1,705.01"},
        {false, "1,705.0", true, 1705, nullptr, "1,705.0", "1,705.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        month->setValue(2);
        area->setValue(165.25);
        app.prompter().clear();
        if (c.said)
            app.prompter().answer(vbOK);
        QAbstractSpinBox* box = c.whole ? static_cast<QAbstractSpinBox*>(month) : area;
        type(box, QString::fromUtf8(c.typed));
        EXPECT_EQ(takeTypedEntry(&window), c.taken);
        EXPECT_EQ(c.whole ? double(month->value()) : area->value(), c.value);
        EXPECT_EQ(box->text(), QString::fromUtf8(c.inPlace)) << "as typed until the box is left, where it reads so";
        EXPECT_EQ(app.prompter().boxTexts(), c.said ? QStringList{QString::fromUtf8(c.said)} : QStringList());
        if (!c.taken) {
            // Once the message has gone and the window is active again (on a desktop, a moment after).
            EXPECT_TRUE(activeAgain(&window));
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(edit(box)->selectedText(), box->text()) << "selected for correction";
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(app.prompter().boxes().size(), c.said ? 1 : 0) << "said once";
        // Taken again with nothing typed since: nothing more happens.
        if (c.taken) {
            EXPECT_TRUE(takeTypedEntry(&window));
            EXPECT_EQ(app.prompter().boxes().size(), 0);
            other->setFocus();
            EXPECT_EQ(c.whole ? double(month->value()) : area->value(), c.value);
            EXPECT_EQ(box->text(), QString::fromUtf8(c.shown));
        }
        if (!c.taken) {
            // Left for another box after all, it is refused as leaving does, and the box shows the
            // figure it held again.
            app.prompter().clear();
            app.prompter().answer(vbOK);
            other->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(app.prompter().boxTexts(), QStringList{QString::fromUtf8(c.said)});
            EXPECT_EQ(c.whole ? double(month->value()) : area->value(), c.value);
            EXPECT_NE(box->text(), QString::fromUtf8(c.shown));
        }
        other->setFocus();
    }
}

// A message box (a question the act asks) takes the activation from the window while a figure is
// typed: the box keeps what is typed, of either kind, and takes it afterwards although the window
// has no focused widget until it is activated again.
TEST_F(TypedEntryTest, AFigureTypedSurvivesAnotherWindowTakingTheActivationAndIsTakenAfterIt) {
    for (QAbstractSpinBox* box : {static_cast<QAbstractSpinBox*>(month), static_cast<QAbstractSpinBox*>(area)}) {
        SCOPED_TRACE(box->metaObject()->className());
        month->setValue(2);
        area->setValue(165.25);
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        type(box, QStringLiteral("7"));
        {
            ActivationTakingPrompter asking(app.prompter());
            app.prompter().answer(vbYes);
            EXPECT_EQ(MsgBox(QStringLiteral("ｼｽﾃﾑを終了しますか？"), vbYesNo | vbQuestion), vbYes);
            EXPECT_EQ(asking.takenFrom, 1);
        }
        EXPECT_EQ(box->text(), QStringLiteral("7")) << "what is typed stands";
        EXPECT_NE(QApplication::focusWidget(), box);
        EXPECT_TRUE(takeTypedEntry(&window));
        EXPECT_EQ(box == month ? double(month->value()) : area->value(), 7);
        app.prompter().clear();
    }
}

// Whichever way the box is left (Tab, or an act that takes the figure), the same figure is stored,
// and it is the figure the box shows once left: a box keeping two decimals that shows whole ㎡
// takes "190.5" as 191.
TEST_F(TypedEntryTest, ABoxShowingFewerDecimalsThanItKeepsTakesTheFigureItShowsHoweverItIsLeft) {
    area->setShow(formatted(QStringLiteral("###,###,###")));
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Tab", [&] { QTest::keyClick(area, Qt::Key_Tab); }},
        {"an act", [&] { EXPECT_TRUE(takeTypedEntry(&window)); }},
        {"Enter", [&] { QTest::keyClick(area, Qt::Key_Return); }},
    };
    for (const auto& [way, leave] : ways) {
        SCOPED_TRACE(way);
        area->setValue(180);
        type(area, QStringLiteral("190.5"));
        leave();
        EXPECT_EQ(area->value(), 191);
        other->setFocus();
        EXPECT_EQ(area->value(), 191);
        EXPECT_EQ(area->text(), QStringLiteral("191"));
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// A button connected through connectTakingTyped, pressed by the mouse or by its key, runs its act
// on the figure typed, and not at all on a refused one; its click leaves the focus in the box.
TEST_F(TypedEntryTest, AnActButtonPressedAnyWayReadsTheFigureTypedAndARefusalStopsIt) {
    QList<int> seen;
    connectTakingTyped(act, [&] { seen << month->value(); });
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"mouse", [&] { QTest::mouseClick(act, Qt::LeftButton); }},
        {"its key", [&] { act->click(); }},
    };
    for (const auto& [press, run] : presses) {
        SCOPED_TRACE(press);
        seen.clear();
        month->setValue(2);
        type(month, QStringLiteral("5"));
        run();
        EXPECT_EQ(seen, QList<int>{5});
        EXPECT_TRUE(month->hasFocus()) << "the click left the focus in the box";

        type(month, QStringLiteral("13"));
        app.prompter().answer(vbOK);
        run();
        EXPECT_EQ(seen, QList<int>{5}) << "refused: the act does not run";
        EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("「月」は1～12の範囲で入力してください。")});
        EXPECT_EQ(month->text(), QStringLiteral("13"));
        EXPECT_EQ(month->value(), 5);
        app.prompter().clear();
    }
}

// Every tool of a tool bar and of its menu takes the figure typed on its screen before the screen
// hears of it, and a refused one keeps the click from the screen.
TEST_F(TypedEntryTest, AToolTakesTheFigureTypedOnItsScreenFirstAndARefusalKeepsTheClick) {
    ToolBarSet tools(&window);
    tools.addMenu(QStringLiteral("ID_FILE"), QStringLiteral("ﾌｧｲﾙ(&F)"));
    tools.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_SAVE"), QStringLiteral("保存(&S)"));
    QStringList heard;
    QObject::connect(&tools, &ToolBarSet::ToolClick, [&](const QString& id) {
        heard << QStringLiteral("%1 %2").arg(id).arg(area->value());
    });
    type(area, QStringLiteral("170.5"));
    tools.action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_EQ(heard, QStringList{QStringLiteral("ID_FILE_SAVE 170.5")});

    heard.clear();
    type(area, QStringLiteral("1e3"));
    app.prompter().answer(vbOK);
    tools.action(QStringLiteral("ID_FILE_SAVE"))->trigger();
    EXPECT_TRUE(heard.isEmpty());
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{QStringLiteral("「地積」は数値で入力してください。")});
    EXPECT_EQ(area->text(), QStringLiteral("1e3")) << "left for correction";
    app.prompter().clear();
}

// The application's filter, as the program's frame installs it.
class PressFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override { return !takeTypedBeforePress(watched, event); }
};

// A button whose act reads the boxes itself, pressed without the focus leaving the box (by its Alt
// key; by the mouse when it never takes the focus), reads the figure typed in either kind of box;
// a refused one is said and the button is not clicked. A button marked as leaving what is typed
// (a cancel) is clicked with a refused text typed, nothing said, the text left as it stands.
TEST_F(TypedEntryTest, AButtonPressedWithoutTheFocusLeavingTheBoxReadsTheFigureTypedOrIsKeptFromARefusedOne) {
    PressFilter filter;
    qApp->installEventFilter(&filter);
    auto* noFocus = new QPushButton(QStringLiteral("計算"));
    noFocus->setFocusPolicy(Qt::NoFocus);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&Q)"));
    leaveTypedFor(cancel);
    window.layout()->addWidget(noFocus);
    window.layout()->addWidget(cancel);
    QStringList seen;
    const auto reads = [&] { seen << QStringLiteral("%1 %2").arg(month->value()).arg(area->value()); };
    QObject::connect(act, &QPushButton::clicked, reads);
    QObject::connect(noFocus, &QPushButton::clicked, reads);
    QObject::connect(cancel, &QPushButton::clicked, reads);

    struct Case {
        bool whole;
        const char* typed;
        const char* read;   // what the act reads; none: refused
        const char* said;
    };
    const Case cases[] = {
        {true, "5", "5 165.25", nullptr},
        {true, "13", nullptr, "「月」は1～12の範囲で入力してください。"},
        {false, "170.5", "2 170.5", nullptr},
        {false, "1.2.3", nullptr, "「地積」は数値で入力してください。"},
    };
    const std::pair<QPushButton*, test::Press> presses[] = {{act, test::Press::AltKey}, {noFocus, test::Press::Mouse}};
    for (const auto& [button, how] : presses) {
        for (const Case& c : cases) {
            SCOPED_TRACE(button->text().toStdString() + " " + test::pressName(how) + " / " + c.typed);
            month->setValue(2);
            area->setValue(165.25);
            seen.clear();
            app.prompter().clear();
            if (c.said)
                app.prompter().answer(vbOK);
            QAbstractSpinBox* box = c.whole ? static_cast<QAbstractSpinBox*>(month) : area;
            type(box, QString::fromLatin1(c.typed));
            test::press(button, how, c.read != nullptr);
            QCoreApplication::processEvents();
            EXPECT_TRUE(activeAgain(&window));
            EXPECT_EQ(seen, c.read ? QStringList{QString::fromUtf8(c.read)} : QStringList());
            EXPECT_EQ(app.prompter().boxTexts(), c.said ? QStringList{QString::fromUtf8(c.said)} : QStringList());
            EXPECT_TRUE(box->hasFocus());
            if (!c.read) {
                EXPECT_EQ(box->text(), QString::fromLatin1(c.typed)) << "left for correction";
                EXPECT_EQ(edit(box)->selectedText(), box->text());
                // The cancel is pressed all the same, by its key and by the mouse, reading the
                // figures held and discarding the text: the box shows its figure again, and
                // nothing is said, then or as the box is left.
                for (const test::Press cancelled : {test::Press::AltKey, test::Press::Mouse}) {
                    SCOPED_TRACE(std::string("cancelled ") + test::pressName(cancelled));
                    type(box, QString::fromLatin1(c.typed));
                    seen.clear();
                    app.prompter().clear();
                    test::press(cancel, cancelled);
                    EXPECT_EQ(seen, QStringList{QStringLiteral("2 165.25")});
                    EXPECT_EQ(box->text(), c.whole ? QStringLiteral("2") : QStringLiteral("165.25"));
                    other->setFocus();
                    QCoreApplication::processEvents();
                    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
                }
            }
            app.prompter().clear();
            other->setFocus();
            QCoreApplication::processEvents();
        }
    }
    qApp->removeEventFilter(&filter);
}

// An input of the window below: a figure it takes and one it refuses, with the refusal.
struct Entry {
    const char* name;
    const char* typed;
    const char* refused;
    const char* said;  // by a message; a grid says it beside the cell
};
const Entry kEntries[] = {
    {"month", "5", "13", "「月」は1～12の範囲で入力してください。"},
    {"area", "170.5", "1.2.3", "「地積」は数値で入力してください。"},
    {"grid", "42", "150", "0.0～100.0の範囲で入力してください。"},
};

const Entry& entryNamed(const char* name) {
    return *std::find_if(std::begin(kEntries), std::end(kEntries),
                         [name](const Entry& e) { return QLatin1String(e.name) == QLatin1String(name); });
}

bool inGrid(const Entry& e) {
    return QLatin1String(e.name) == QLatin1String("grid");
}

// A window of the program's kinds of input and of the places a press lands on: a whole-number and
// a decimal box, a grid whose cell 2,1 takes 0.0 to 100.0, a menu bar, a tool bar, a list of two
// rows, a plain box and a cancel. The application's filter is the frame's.
class PressTest : public TypedEntryTest {
protected:
    PressTest() {
        qApp->installEventFilter(&filter);
        spd.StartObject(grid->grid());
        grid->grid().setMaxCols(4);
        grid->grid().setMaxRows(4);
        spd.SetupCellTypeFloat(2, -1, 1, QStringLiteral("100"), QStringLiteral("0"), 1, false, true);
        spd.setCellValue(2, 1, 7);
        menu = bar->addMenu(QStringLiteral("ﾌｧｲﾙ(&F)"));
        QObject::connect(menu->addAction(QStringLiteral("保存(&S)")), &QAction::triggered,
                         [this] { acts << QStringLiteral("menu item"); });
        tool = band->addAction(QStringLiteral("保存"));
        list->setHeaderHidden(true);
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("1 標準住宅地域")}));
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("2 標準住宅地域")}));
        leaveTypedFor(cancel);
        window.layout()->setMenuBar(bar);
        for (QWidget* w : std::initializer_list<QWidget*>{band, list, grid, cancel})
            window.layout()->addWidget(w);
        window.resize(640, 600);
        QObject::connect(tool, &QAction::triggered, [this] { acts << QStringLiteral("tool"); });
        QObject::connect(list, &QTreeWidget::itemDoubleClicked, [this] { acts << QStringLiteral("row"); });
        QObject::connect(cancel, &QPushButton::clicked, [this] { acts << QStringLiteral("cancel"); });
        QCoreApplication::processEvents();  // the widgets added shown and laid out
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(band->widgetForAction(tool)->isVisible());
    }
    ~PressTest() override { qApp->removeEventFilter(&filter); }
    // Types the text into the entry without leaving it, the boxes holding 2 and 165.25 and the
    // cell 7; answers the line being typed in.
    QLineEdit* typeInto(const Entry& e, const char* text) {
        month->setValue(2);
        area->setValue(165.25);
        if (inGrid(e)) {
            spd.MoveActiveCell(2, 1);
            grid->focusGrid();
            for (const char c : std::string(text))
                QTest::keyClick(QApplication::focusWidget(), c);
            return qobject_cast<QLineEdit*>(QApplication::focusWidget());
        }
        QAbstractSpinBox* box = QLatin1String(e.name) == QLatin1String("month") ? static_cast<QAbstractSpinBox*>(month)
                                                                                  : area;
        type(box, QString::fromLatin1(text));
        return edit(box);
    }
    // The figure the entry holds.
    QString held(const Entry& e) {
        if (inGrid(e))
            return spd.CellValue(2, 1).toString();
        return QLatin1String(e.name) == QLatin1String("month") ? QString::number(month->value())
                                                                : QString::number(area->value());
    }
    // Alt tapped, the menu bar taking the keys, then Escape, which gives them back.
    void altTappedThenEscape() {
        tapAltAsTheWindowSystem(&window);
        EXPECT_TRUE(bar->hasFocus()) << "the menu bar has the keys";
        keyAsTheWindowSystem(&window, Qt::Key_Escape);
    }
    // Closes an open menu as the user does, by Esc until the menu bar lets the keys go.
    void closeMenu() {
        if (QApplication::activePopupWidget())
            escapeFromTheMenu(&window, bar);
        if (bar->hasFocus())
            QTest::keyClick(bar, Qt::Key_Escape);
        // The window system gives the window back its activation as the menu goes.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    PressFilter filter;
    ClaSpread spd;
    QMenuBar* bar = new QMenuBar;
    QMenu* menu = nullptr;
    QToolBar* band = new QToolBar;
    QAction* tool = nullptr;
    QTreeWidget* list = new QTreeWidget;
    GridView* grid = new GridView;
    QPushButton* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&Q)"));
    QStringList acts;
};

// Every press of the mouse outside the input being typed in, as the window system delivers it,
// the menu bar's Alt key and Alt tapped alone, take what is typed first, in a whole-number box, a
// decimal one and a grid's cell alike. A figure taken lets the press go on (Alt, F, S runs the
// menu's item); one refused is said once and stays typed, selected, with the focus, and the press,
// its release and a double-click do nothing: no act, no menu, no row chosen, no focus moved, the
// menu bar left alone; what is typed next replaces it. A cancel passes, the box showing its figure
// again.
TEST_F(PressTest, APressAnywhereTakesTheEntryTypedFirstAndARefusalKeepsThePressTheFocusAndTheText) {
    struct Place {
        const char* where;
        std::function<void()> press;
        const char* act;  // what the press does on a figure taken
    };
    // Alt tapped alone, then the menu's letter, as keyboard users open a menu: the user goes on once
    // the menu bar has the focus.
    const auto altThenF = [&] {
        tapAltAsTheWindowSystem(&window);
        if (bar->hasFocus())
            keyAsTheWindowSystem(&window, Qt::Key_F);
    };
    const Place presses[] = {
        {"a tool", [&] { clickAsTheWindowSystem(band->widgetForAction(tool)); }, "tool"},
        {"a row, double-clicked",
         [&] {
             clickAsTheWindowSystem(list->viewport(), Click::Double,
                                    list->visualItemRect(list->topLevelItem(1)).center());
         },
         "row"},
        {"another box", [&] { clickAsTheWindowSystem(other); }, "focus"},
        {"the menu bar",
         [&] { clickAsTheWindowSystem(bar, Click::Quick, bar->actionGeometry(menu->menuAction()).center()); }, "menu"},
        {"Alt+F",
         [&] {
             ASSERT_NE(QApplication::focusWidget(), nullptr);
             QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
         },
         "menu"},
        {"Alt, then F", altThenF, "menu"},
        {"Alt, F, S",
         [&] {
             altThenF();
             if (QWidget* popup = QApplication::activePopupWidget())
                 QTest::keyClick(popup, Qt::Key_S);
         },
         "menu item"},
    };
    for (const Entry& e : kEntries) {
        for (const Place& p : presses) {
            for (const bool refused : {false, true}) {
                SCOPED_TRACE(std::string(e.name) + " / " + p.where + (refused ? " / refused" : ""));
                list->setCurrentItem(list->topLevelItem(0));
                const char* text = refused ? e.refused : e.typed;
                QLineEdit* typing = typeInto(e, text);
                ASSERT_NE(typing, nullptr);
                const QString before = held(e);
                acts.clear();
                app.prompter().clear();
                const bool cell = inGrid(e);
                if (refused && !cell)
                    app.prompter().answer(vbOK);
                p.press();
                if (refused) {
                    EXPECT_TRUE(activeAgain(&window));
                    EXPECT_EQ(app.prompter().boxTexts(), cell ? QStringList() : QStringList{QString::fromUtf8(e.said)});
                    EXPECT_TRUE(typing->hasFocus()) << "the focus stays";
                    EXPECT_EQ(typing->text(), QString::fromLatin1(text));
                    EXPECT_EQ(typing->selectedText(), typing->text());
                    if (cell)
                        EXPECT_EQ(grid->findChild<QLabel*>(QStringLiteral("gridRefusal"))->text(),
                                  QString::fromUtf8(e.said));
                    EXPECT_EQ(held(e), before) << "nothing taken";
                    EXPECT_TRUE(acts.isEmpty()) << acts.join(u' ').toStdString();
                    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                    EXPECT_EQ(list->currentItem(), list->topLevelItem(0));
                    QCoreApplication::processEvents();
                    EXPECT_EQ(app.prompter().boxes().size(), cell ? 0 : 1) << "said once";
                    EXPECT_FALSE(bar->hasFocus());
                    keyAsTheWindowSystem(&window, Qt::Key_4);
                    EXPECT_EQ(typing->text(), QStringLiteral("4")) << "the correction typed replaces it";
                    // The cancel passes, the figure held shown again (a grid cell keeps its editor).
                    if (!cell) {
                        clickAsTheWindowSystem(cancel);
                        EXPECT_EQ(acts, QStringList{QStringLiteral("cancel")});
                        EXPECT_EQ(held(e), before);
                        EXPECT_EQ(app.prompter().boxes().size(), 1);
                    } else {
                        QTest::keyClick(typing, Qt::Key_Escape);
                    }
                } else {
                    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
                    EXPECT_EQ(held(e), cell ? QStringLiteral("42.0") : QString::fromLatin1(text));
                    const QString act = QString::fromLatin1(p.act);
                    if (act == QStringLiteral("focus"))
                        EXPECT_TRUE(other->hasFocus());
                    else if (act == QStringLiteral("menu"))
                        EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
                    else
                        EXPECT_EQ(acts, QStringList{act});
                    closeMenu();
                }
                other->setFocus();
                QCoreApplication::processEvents();
                app.prompter().clear();
            }
        }
    }
}

// Alt and a character no shortcut of the window owns type nothing into a figure being typed, and
// take nothing: the figure stays as typed, and is taken as the box is left.
TEST_F(PressTest, AltAndACharacterNothingOwnsTypeNothingIntoAFigure) {
    for (const Entry& e : kEntries) {
        for (const Qt::Key key : {Qt::Key_O, Qt::Key_5, Qt::Key_Period}) {
            SCOPED_TRACE(std::string(e.name) + " / Alt+" + QKeySequence(key).toString().toStdString());
            QLineEdit* typing = typeInto(e, e.typed);
            ASSERT_NE(typing, nullptr);
            app.prompter().clear();
            keyAsTheWindowSystem(&window, key, Qt::AltModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(typing->text(), QString::fromLatin1(e.typed));
            EXPECT_TRUE(typing->hasFocus());
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            other->setFocus();
            QCoreApplication::processEvents();
            EXPECT_EQ(held(e), inGrid(e) ? QStringLiteral("42.0") : QString::fromLatin1(e.typed)) << "taken as left";
        }
    }
}

// A figure being typed, the key typed after an act, and what each input then holds.
struct GoingOn {
    const char* name;
    const char* show;  // the area box's format; none: left as it stands
    const char* typed;
    const char* shown;  // the input after the act: a box shows the figure as typed, a cell as taken
    Qt::Key next;
    const char* afterTaken;   // the line once the next key is typed after the figure was taken
    const char* storedTaken;  // the figure the input holds once left after it
    const char* afterTyped;   // the line once the next key is typed after the figure still typed
    const char* storedTyped;
};
// 地積 shown whole, as 比準価格 is ("91000" taken reads "91,000" once left), and to two decimals
// ("1705" reads "1,705.00").
const GoingOn kGoingOn[] = {
    {"month", nullptr, "1", "1", Qt::Key_1, "11", "11", "11", "11"},
    {"area", "###,###,###", "91000", "91000", Qt::Key_7, "910007", "910007", "910007", "910007"},
    {"area", "###,###,###.00", "1705", "1705", Qt::Key_7, "17057", "17057", "17057", "17057"},
    // A cell taken is no longer edited: the key starts an entry over it.
    {"grid", nullptr, "4", "4.0", Qt::Key_2, "2", "2.0", "42", "42.0"},
};

// After an act that takes the figure typed without leaving its input (Alt tapped then Escape, the
// menu opened by Alt and closed, a button pressed by its Alt key, a tool), a box shows the figure
// as it came (typed, by the input method, pasted), the caret where it was, and the next key lands
// where it would have had nothing happened: never after decimals nobody typed, never between the
// digits of a figure shown anew. A cell's entry starts over it.
TEST_F(PressTest, WhatIsTypedAfterAnActThatTakesTheFigureInPlaceLandsWhereItWouldHave) {
    QStringList ran;
    connectTakingTyped(act, [&] { ran << QStringLiteral("act"); });
    const std::pair<const char*, std::function<void()>> acts[] = {
        {"Alt tapped, then Escape", [&] { altTappedThenEscape(); }},
        {"Alt, F, the menu closed",
         [&] {
             tapAltAsTheWindowSystem(&window);
             keyAsTheWindowSystem(&window, Qt::Key_F);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
             EXPECT_TRUE(escapeFromTheMenu(&window, bar)) << "the menu bar has the keys";
             keyAsTheWindowSystem(&window, Qt::Key_Escape);
         }},
        {"a button by its Alt key",
         [&] {
             keyAsTheWindowSystem(&window, Qt::Key_X, Qt::AltModifier);
             // Clicked as the key is pressed: a click a moment later would take what the user
             // types next (a cell's entry ended after its first key).
             EXPECT_EQ(ran, QStringList{QStringLiteral("act")});
         }},
        {"a tool", [&] { clickAsTheWindowSystem(band->widgetForAction(tool)); }},
    };
    for (const GoingOn& g : kGoingOn) {
        const Entry& e = entryNamed(g.name);
        if (g.show)
            area->setShow(formatted(QString::fromLatin1(g.show)));
        for (const Came how : kEveryWayCome) {
            if (inGrid(e) && how != Came::Typed)
                continue;
            for (const auto& [name, run] : acts) {
                SCOPED_TRACE(std::string(g.name) + " " + (g.show ? g.show : "") + " / " + nameOf(how) + " / " + name);
                QLineEdit* typing = typeInto(e, g.typed);
                ASSERT_NE(typing, nullptr);
                const QString typed = QString::fromLatin1(g.typed);
                QAbstractSpinBox* box = month->hasFocus() ? static_cast<QAbstractSpinBox*>(month) : area;
                const QString came = inGrid(e) ? typed : comeIntoBox(box, typed, how);
                app.prompter().clear();
                ran.clear();
                run();
                QCoreApplication::processEvents();
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_FALSE(bar->hasFocus());
                const QString next = QKeySequence(g.next).toString();
                QString expected = QString::fromLatin1(g.afterTaken);
                if (inGrid(e)) {
                    EXPECT_TRUE(grid->gridHasFocus());
                    EXPECT_EQ(held(e), QString::fromLatin1(g.shown));
                } else {
                    ASSERT_TRUE(typing->hasFocus()) << "the focus is back in the box";
                    EXPECT_EQ(typing->text(), came) << "as it came";
                    expected = how == Came::CaretToStart ? next + came : came + next;
                }
                keyAsTheWindowSystem(&window, g.next);
                QLineEdit* line = typingLine();
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->text(), expected) << "typed on where it would have been";
                other->setFocus();
                QCoreApplication::processEvents();
                const QString stored = how == Came::CaretToStart ? next + typed : QString::fromLatin1(g.storedTaken);
                EXPECT_EQ(held(e), stored);
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            }
        }
    }
}

// An input entered by Tab, its text selected, or with the caret or the selection moved in it,
// keeps them through Alt, the menus and every act that leaves the user in it with nothing typed:
// what is typed next replaces the figure selected (170, never 170165.25), or lands where the caret
// stood, in a whole-number box, a decimal box, a text box and a grid's cell alike, and it is what
// the input holds once left.
TEST_F(PressTest, TheCaretAndTheSelectionStayThroughAltTheMenusAndEveryAct) {
    auto* whole = new WholeNumberBox;
    whole->setRange(0, 999999);
    auto* text = new QLineEdit;
    for (QWidget* w : std::initializer_list<QWidget*>{whole, text})
        window.layout()->addWidget(w);
    spd.SetupCellTypeFloat(3, -1, 1, QStringLiteral("999999"), QStringLiteral("0"), 2, false, true);
    QCoreApplication::processEvents();
    const auto figure = [](double v) { return QString::number(v, 'g', 15); };

    struct Input {
        const char* name;
        QWidget* input;
        std::function<void()> hold;  // the input holding its figure (text), not being typed in
        std::function<QString()> held;
    };
    const Input inputs[] = {
        {"a whole-number box", whole, [&] { whole->setValue(165); }, [&] { return figure(whole->value()); }},
        {"a decimal box", area, [&] { area->setValue(165.25); }, [&] { return figure(area->value()); }},
        {"a text box", text, [&] { text->setText(QStringLiteral("1番地")); }, [&] { return text->text(); }},
        {"a grid's cell", grid,
         [&] {
             spd.setCellValue(3, 1, 165.25);
             spd.MoveActiveCell(3, 1);
         },
         [&] { return figure(spd.CellValue(3, 1).toDouble()); }},
    };
    // How the user stands in the input, what he types after the act, and what it then shows.
    struct Standing {
        const char* how;
        std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // after Tab
        const char* typed;
        bool replaces;  // the typed keys replace all but the first character, else land before all
    };
    const Standing standings[] = {
        {"entered by Tab", {}, "170", true},
        {"the caret moved to the start", {{Qt::Key_Home, Qt::NoModifier}}, "170", false},
        {"all but the first selected",
         {{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Right, Qt::NoModifier}, {Qt::Key_End, Qt::ShiftModifier}},
         "70",
         true},
    };
    ActivationTakingPrompter asking(app.prompter());
    const std::pair<const char*, std::function<void()>> acts[] = {
        {"Alt tapped, then Escape", [&] { altTappedThenEscape(); }},
        {"Alt+F, Escape, Escape",
         [&] {
             keyAsTheWindowSystem(&window, Qt::Key_F, Qt::AltModifier);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
             EXPECT_TRUE(escapeFromTheMenu(&window, bar)) << "the menu bar has the keys";
             keyAsTheWindowSystem(&window, Qt::Key_Escape);
         }},
        {"a menu opened and closed by the mouse",
         [&] {
             const QPoint title = bar->actionGeometry(menu->menuAction()).center();
             clickAsTheWindowSystem(bar, Click::Quick, title);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the menu opened";
             clickAsTheWindowSystem(bar, Click::Quick, title);
             EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the menu closed";
             EXPECT_TRUE(activeAgain(&window)) << "the window active again as the menu goes";
         }},
        {"a print, the window disabled meanwhile",
         [&] {
             // As the program's frame does for a print: the focus goes nowhere while the screen is
             // disabled, and back to the input once it is enabled again.
             QWidget* focus = QApplication::focusWidget();
             window.setEnabled(false);
             QCoreApplication::processEvents();
             EXPECT_EQ(QApplication::focusWidget(), nullptr);
             window.setEnabled(true);
             focus->setFocus(Qt::OtherFocusReason);
         }},
        {"a message answered",
         [&] {
             app.prompter().answer(vbOK);
             MsgBox(QStringLiteral("保存しました。"), vbInformation);
             // The window system gives the window its activation back as the box goes.
             window.activateWindow();
             EXPECT_TRUE(activeAgain(&window));
         }},
    };
    for (const Input& in : inputs) {
        const bool cell = in.input == grid;
        for (const Standing& st : standings) {
            if (cell && !st.keys.empty())
                continue;  // a cell not being edited has no caret
            for (const auto& [act, run] : acts) {
                SCOPED_TRACE(std::string(in.name) + " / " + st.how + " / " + act);
                in.hold();
                const QString held = cell ? QStringLiteral("165.25") : in.held();
                tabInto(in.input);
                ASSERT_TRUE(cell ? grid->gridHasFocus() : in.input->hasFocus()) << "entered by Tab";
                for (const auto& [key, modifiers] : st.keys)
                    keyAsTheWindowSystem(&window, key, modifiers);
                app.prompter().clear();
                run();
                QCoreApplication::processEvents();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                EXPECT_FALSE(bar->hasFocus());
                ASSERT_TRUE(focusSettles([&] { return cell ? grid->gridHasFocus() : in.input->hasFocus(); }))
                    << "the focus back in the input";
                const QString typed = QString::fromLatin1(st.typed);
                for (const QChar c : typed)
                    keyAsTheWindowSystem(&window, Qt::Key(c.unicode()));
                const QString expected = st.replaces ? (st.keys.empty() ? typed : held.left(1) + typed) : typed + held;
                QLineEdit* line = typingLine();
                ASSERT_NE(line, nullptr);
                EXPECT_EQ(line->text(), expected) << "shown";
                keyAsTheWindowSystem(&window, Qt::Key_Tab);
                QCoreApplication::processEvents();
                EXPECT_EQ(in.held(), cell ? figure(expected.toDouble()) : expected) << "stored";
                EXPECT_EQ(app.prompter().boxTexts(), std::string(act) == "a message answered"
                                                         ? QStringList{QStringLiteral("保存しました。")}
                                                         : QStringList());
            }
        }
    }
}

// A figure an act took in place, the caret or the selection then moved in it (Home, Shift+Home),
// keeps them through the menu bar: the box shown anew as the keys go to the menu bar shows the
// figure as typed again as they come back, the caret and the selection where the user last put
// them, never where they stood as the act took it.
TEST_F(PressTest, TheCaretMovedAfterAnActTookTheFigureStaysThroughTheMenuBar) {
    const std::pair<const char*, Qt::KeyboardModifiers> moves[] = {
        {"Home", Qt::NoModifier},
        {"Shift+Home", Qt::ShiftModifier},
    };
    area->setShow(formatted(QStringLiteral("###,###,###.00")));
    for (const auto& [move, modifiers] : moves) {
        SCOPED_TRACE(move);
        QLineEdit* typing = typeInto(entryNamed("area"), "1705");
        clickAsTheWindowSystem(band->widgetForAction(tool));
        EXPECT_EQ(acts, QStringList{QStringLiteral("tool")});
        acts.clear();
        EXPECT_EQ(area->value(), 1705) << "taken by the act";
        keyAsTheWindowSystem(&window, Qt::Key_Home, modifiers);
        altTappedThenEscape();
        QCoreApplication::processEvents();
        ASSERT_TRUE(area->hasFocus());
        EXPECT_EQ(typing->text(), QStringLiteral("1705"));
        keyAsTheWindowSystem(&window, Qt::Key_7);
        // Before it, or over the figure selected.
        EXPECT_EQ(typing->text(), modifiers == Qt::NoModifier ? QStringLiteral("71705") : QStringLiteral("7"));
        other->setFocus();
    }
}

// Alt is a tap only when pressed and released with nothing between; what ends the menu bar's own
// tap ends the one that takes a figure. Held while the pointer moves, over a wheel turn, or while
// another window takes the activation and gives it back (Alt+Tab away and back), its release takes
// nothing and says nothing, a figure typed in a box, a decimal box or a cell, the box refuses it
// or not, or nothing typed at all (the pointer moved, Alt+Tab): the focus stays in the input, the
// menu bar is left alone, and the next key goes on from what was typed.
TEST_F(PressTest, AltHeldWhileThePointerMovesOverAWheelTurnOrAnotherWindowIsNoTap) {
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("他のｱﾌﾟﾘｹｰｼｮﾝ"));
    elsewhere.resize(200, 80);
    const auto pointerMoved = [&] {
        for (const QWidget* over : {static_cast<QWidget*>(list), static_cast<QWidget*>(cancel)})
            QTest::mouseMove(window.windowHandle(), over->mapTo(&window, over->rect().center()));
    };
    const std::pair<const char*, std::function<void()>> betweens[] = {
        {"the pointer moved", pointerMoved},
        {"a wheel turn over the input",
         [&] { wheelAsTheWindowSystem(QApplication::focusWidget(), 1, {}, Qt::AltModifier); }},
        {"a wheel turn over the list", [&] { wheelAsTheWindowSystem(list->viewport(), 2, {}, Qt::AltModifier); }},
        {"another window activated and the window again",
         [&] {
             elsewhere.show();
             elsewhere.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
             window.activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
             // Gone again, as the other program's window is left behind: a window manager that
             // has not yet done with its showing cannot give it the activation back later.
             elsewhere.hide();
             ASSERT_TRUE(activeAgain(&window));
         }},
    };
    enum class Typing { Nothing, Valid, Refused };
    for (const GoingOn& g : kGoingOn) {
        const Entry& e = entryNamed(g.name);
        if (g.show)
            area->setShow(formatted(QString::fromLatin1(g.show)));
        for (const auto& [name, between] : betweens) {
            for (const Typing what : {Typing::Nothing, Typing::Valid, Typing::Refused}) {
                const bool nothing = what == Typing::Nothing;
                // With nothing typed, the tap is the menu bar's own, which a wheel turn leaves be.
                if (nothing && (inGrid(e) || QByteArray(name).startsWith("a wheel")))
                    continue;
                const bool refused = what == Typing::Refused;
                SCOPED_TRACE(std::string(g.name) + " / Alt held over " + name +
                             (refused ? " / refused" : nothing ? " / nothing typed" : ""));
                const char* text = refused ? e.refused : g.typed;
                QPointer<QLineEdit> typing = typeInto(e, text);
                ASSERT_NE(typing, nullptr);
                if (nothing) {
                    // Taken as the box is left, and the box entered again, the caret at its end.
                    other->setFocus();
                    QCoreApplication::processEvents();
                    (QLatin1String(e.name) == QLatin1String("month") ? static_cast<QWidget*>(month) : area)->setFocus();
                    typing->deselect();
                    typing->end(false);
                }
                const QString before = held(e);
                const QString shown = typing->text();
                app.prompter().clear();
                pressAltAsTheWindowSystem(&window);
                between();
                releaseAltAsTheWindowSystem(&window);
                QCoreApplication::processEvents();
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
                EXPECT_FALSE(bar->hasFocus()) << "no tap: the menu bar left alone";
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                ASSERT_TRUE(typing) << "the cell still edited";
                EXPECT_TRUE(focusSettles([&] { return typing && typing->hasFocus(); })) << "the focus stays in the input";
                EXPECT_EQ(typing->text(), shown) << "still typed, nothing taken";
                EXPECT_EQ(held(e), before);
                keyAsTheWindowSystem(&window, g.next);
                const QString next = QKeySequence(g.next).toString();
                if (refused) {
                    EXPECT_EQ(typing->text(), QString::fromLatin1(text) + next);
                    if (inGrid(e))
                        QTest::keyClick(typing, Qt::Key_Escape);
                    else if (QLatin1String(e.name) == QLatin1String("month"))
                        month->setValue(month->value());
                    else
                        area->setValue(area->value());
                } else if (nothing) {
                    EXPECT_EQ(typing->text(), shown + next) << "typed on in the box";
                } else {
                    EXPECT_EQ(typing->text(), QString::fromLatin1(g.afterTyped)) << "typed on where it was typed";
                    other->setFocus();
                    QCoreApplication::processEvents();
                    EXPECT_EQ(held(e), QString::fromLatin1(g.storedTyped));
                }
                other->setFocus();
                QCoreApplication::processEvents();
                EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            }
        }
    }
}

// Alt and a letter that nothing owns type nothing in any input: a text box, a memo, a list box one
// types into, a list box one chooses from (no item chosen by the letter); the next key goes on from
// where the user was.
TEST_F(PressTest, AltAndALetterNothingOwnsTypeNothingInAnyInput) {
    auto* memo = new QPlainTextEdit;
    auto* editable = new QComboBox;
    editable->setEditable(true);
    auto* kinds = new QComboBox;
    kinds->addItems({QStringLiteral("a"), QStringLiteral("j"), QStringLiteral("5")});
    for (QWidget* w : std::initializer_list<QWidget*>{memo, editable, kinds})
        window.layout()->addWidget(w);
    QCoreApplication::processEvents();
    struct Input {
        const char* what;
        QWidget* focus;
        std::function<QString()> text;
        std::function<void()> reset;
    };
    const Input inputs[] = {
        {"a text box", other, [&] { return other->text(); }, [&] { other->setText(QStringLiteral("abc")); }},
        {"a memo", memo, [&] { return memo->toPlainText(); },
         [&] {
             memo->setPlainText(QStringLiteral("abc"));
             memo->moveCursor(QTextCursor::End);
         }},
        {"a list box typed into", editable, [&] { return editable->currentText(); },
         [&] { editable->setEditText(QStringLiteral("abc")); }},
        {"a list box chosen from", kinds, [&] { return kinds->currentText(); }, [&] { kinds->setCurrentIndex(0); }},
    };
    for (const Input& in : inputs) {
        for (const Qt::Key key : {Qt::Key_J, Qt::Key_5, Qt::Key_Period}) {
            SCOPED_TRACE(std::string(in.what) + " / Alt+" + QKeySequence(key).toString().toStdString());
            in.reset();
            in.focus->setFocus();
            const QString before = in.text();
            app.prompter().clear();
            keyAsTheWindowSystem(&window, key, Qt::AltModifier);
            QCoreApplication::processEvents();
            EXPECT_EQ(in.text(), before) << "nothing typed, nothing chosen";
            EXPECT_TRUE(in.focus->hasFocus());
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            if (in.focus != kinds) {
                keyAsTheWindowSystem(&window, Qt::Key_D);
                EXPECT_EQ(in.text(), before + QLatin1Char('d')) << "typed on where the user was";
            }
        }
    }
}

// A wheel turn, as the window system delivers it, never changes a figure nor moves the focus: over
// a number box or a list box with nothing typed, with a figure typed in a box, and with one the box
// refuses (nothing said, the figure still typed). It scrolls what is under the pointer and scrolls
// (a pane, a list, a grid), over a number box in it too, and does nothing elsewhere.
TEST_F(PressTest, AWheelTurnScrollsWhatIsUnderThePointerAndNeverChangesAFigureNorMovesTheFocus) {
    // A pane that scrolls, holding a number box and a list box, and rows enough in list and grid.
    auto* pane = new QScrollArea;
    auto* inside = new QWidget;
    auto* column = new QVBoxLayout(inside);
    auto* count = new WholeNumberBox;
    count->setRange(0, 99);
    count->setValue(50);
    auto* kind = new QComboBox;
    kind->addItems({QStringLiteral("宅地"), QStringLiteral("田"), QStringLiteral("畑")});
    kind->setCurrentIndex(1);
    column->addWidget(count);
    column->addWidget(kind);
    column->addSpacing(600);
    pane->setWidget(inside);
    pane->setFixedHeight(90);
    window.layout()->addWidget(pane);
    for (int i = 3; i <= 40; ++i)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{QStringLiteral("%1 標準住宅地域").arg(i)}));
    grid->grid().setMaxRows(60);
    window.resize(640, 760);
    QCoreApplication::processEvents();

    struct Place {
        const char* where;
        QWidget* under;
        QAbstractSlider* scrolls;  // none: nothing there scrolls
    };
    const Place places[] = {
        {"the month box", month, nullptr},
        {"the area box", area, nullptr},
        {"a number box in a pane", count, pane->verticalScrollBar()},
        {"a list box in a pane", kind, pane->verticalScrollBar()},
        {"a list", list->viewport(), list->verticalScrollBar()},
        {"a grid", grid->pane(GridView::Pane::Main)->viewport(), grid->verticalBar()},
    };
    struct Typing {
        const char* what;
        const char* text;  // none: nothing typed, the focus in the plain box
    };
    const Typing typings[] = {{"nothing typed", nullptr}, {"a figure typed", "170.5"}, {"a refused one", "1.2.3"}};
    for (const Typing& t : typings) {
        for (const Place& p : places) {
            SCOPED_TRACE(std::string(p.where) + " / " + t.what);
            month->setValue(2);
            area->setValue(165.25);
            count->setValue(50);
            kind->setCurrentIndex(1);
            pane->verticalScrollBar()->setValue(0);
            list->verticalScrollBar()->setValue(0);
            grid->setTopRow(1);
            other->setFocus();
            QCoreApplication::processEvents();
            if (t.text)
                type(area, QString::fromLatin1(t.text));
            QWidget* focus = QApplication::focusWidget();
            const int scrolled = p.scrolls ? p.scrolls->value() : 0;
            app.prompter().clear();
            wheelAsTheWindowSystem(p.under, 3);
            QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), focus);
            EXPECT_EQ(month->value(), 2);
            EXPECT_EQ(area->value(), 165.25);
            EXPECT_EQ(count->value(), 50);
            EXPECT_EQ(kind->currentIndex(), 1);
            EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
            if (t.text)
                EXPECT_EQ(area->text(), QString::fromLatin1(t.text)) << "still typed";
            if (p.scrolls)
                EXPECT_GT(p.scrolls->value(), scrolled) << "scrolled";
            area->setValue(165.25);
        }
    }
}

}  // namespace
