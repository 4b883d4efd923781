#include "gui/common/AsLoaded.h"

#include "core/platform/grid/GridModel.h"
#include "gui/common/FormFields.h"
#include "gui/platform/GridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;

namespace {

// A screen with an input of every kind, one of them hidden, as a load left them.
struct Screen {
    Screen() {
        auto* box = new QVBoxLayout(&window);
        line = new QLineEdit(QStringLiteral("所在"));
        memo = new QPlainTextEdit(QStringLiteral("周辺の状況"));
        number = new NumberBox([](double v) { return QString::number(v, 'f', 2); }, 2, 999999.99);
        number->setValue(1234.5);
        whole = new QSpinBox;
        whole->setRange(0, 999);
        whole->setValue(3);
        list = new QComboBox;
        list->addItems({QStringLiteral("宅地"), QStringLiteral("田")});
        editable = new QComboBox;
        editable->setEditable(true);
        editable->addItems({QStringLiteral("舗装"), QStringLiteral("未舗装")});
        check = new QCheckBox(QStringLiteral("約"));
        hidden = new QLineEdit(QStringLiteral("山田"));
        tree = new QTreeWidget;
        tree->setColumnCount(2);
        auto* item = new QTreeWidgetItem(tree, {QStringLiteral("1"), QStringLiteral("A-1")});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        grid = new GridView;
        grid->grid().setMaxCols(2);
        grid->grid().setMaxRows(2);
        grid->grid().setCellText(1, 1, QStringLiteral("普通"));
        for (QWidget* w : std::initializer_list<QWidget*>{line, memo, number, whole, list, editable, check, hidden, tree, grid})
            box->addWidget(w);
        hidden->hide();
        window.show();
    }
    QWidget window;
    QLineEdit* line;
    QPlainTextEdit* memo;
    NumberBox* number;
    QSpinBox* whole;
    QComboBox* list;
    QComboBox* editable;
    QCheckBox* check;
    QLineEdit* hidden;
    QTreeWidget* tree;
    GridView* grid;
};

// Whatever the user changes in any input counts, a hidden one and a grid's cell included; a
// change put back does not.
TEST(AsLoaded, EveryInputTheUserChangesCounts) {
    const struct {
        const char* name;
        std::function<void(Screen&)> change;
    } changes[] = {
        {"a line", [](Screen& s) { s.line->setText(QStringLiteral("所在2")); }},
        {"a memo", [](Screen& s) { s.memo->setPlainText(QStringLiteral("閑静な住宅地")); }},
        {"a number box", [](Screen& s) { s.number->setValue(1234.25); }},
        {"a spin box", [](Screen& s) { s.whole->setValue(4); }},
        {"a list's choice", [](Screen& s) { s.list->setCurrentIndex(1); }},
        {"a combo's typed text", [](Screen& s) { s.editable->setEditText(QStringLiteral("砂利")); }},
        {"a check box", [](Screen& s) { s.check->setChecked(true); }},
        {"a hidden input", [](Screen& s) { s.hidden->setText(QStringLiteral("田中")); }},
        {"a list item's check", [](Screen& s) { s.tree->topLevelItem(0)->setCheckState(0, Qt::Checked); }},
        {"a list item's text", [](Screen& s) { s.tree->topLevelItem(0)->setText(1, QStringLiteral("A-2")); }},
        {"a grid cell", [](Screen& s) { s.grid->grid().setCellText(2, 2, QStringLiteral("優る")); }},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.name);
        Screen s;
        AsLoaded loaded;
        EXPECT_TRUE(loaded.changed(&s.window)) << "nothing taken counts as a change";
        loaded.take(&s.window);
        EXPECT_FALSE(loaded.changed(&s.window));
        c.change(s);
        EXPECT_TRUE(loaded.changed(&s.window));
        loaded.take(&s.window);
        EXPECT_FALSE(loaded.changed(&s.window)) << "taken again";
        loaded.forget();
        EXPECT_TRUE(loaded.changed(&s.window));
    }

    // A figure put back as it was, and the focus passing through a number box (which shows its
    // figure differently while typed in), are no change.
    Screen s;
    AsLoaded loaded;
    loaded.take(&s.window);
    s.number->setValue(99);
    s.number->setValue(1234.5);
    s.number->setFocus();
    QTest::keyClick(s.number, Qt::Key_Tab);
    EXPECT_FALSE(loaded.changed(&s.window));

    // A figure typed in a box that takes it only as it is left counts while the box still has
    // the focus: the screen asks before it closes, and its save gets the figure.
    {
        Screen t;
        t.window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&t.window));
        t.number->setKeyboardTracking(false);
        AsLoaded typed;
        typed.take(&t.window);
        t.number->setFocus();
        t.number->selectAll();
        QTest::keyClicks(t.number, QStringLiteral("77"));
        EXPECT_EQ(t.number->value(), 1234.5) << "not taken yet";
        EXPECT_TRUE(typed.changed(&t.window));
        EXPECT_EQ(t.number->value(), 77.0);
    }

    // What the screen keeps outside its inputs counts as the screen serialises it.
    loaded.take(&s.window, QByteArrayLiteral("parcels 1"));
    EXPECT_FALSE(loaded.changed(&s.window, QByteArrayLiteral("parcels 1")));
    EXPECT_TRUE(loaded.changed(&s.window, QByteArrayLiteral("parcels 2")));
}

// A grid is compared by what its model counts of its texts: a screen that writes again what its
// grid shows (as a sheet recomputed on leaving does), colours a cell or moves the cursor leaves
// it as loaded; a text changed, a row added or the rows put in another order count.
TEST(AsLoaded, AGridCountsByItsTexts) {
    const struct {
        const char* name;
        std::function<void(GridModel&)> act;
        bool counts;
    } acts[] = {
        {"its texts written again", [](GridModel& g) { g.setCellText(1, 1, QStringLiteral("普通")); }, false},
        {"a cell coloured, the cursor moved",
         [](GridModel& g) {
             g.setCellBackColor(1, 1, RGB(255, 0, 0));
             g.setActiveCell(2, 2);
         },
         false},
        {"a text changed and put back",
         [](GridModel& g) {
             g.setCellText(1, 1, QStringLiteral("優る"));
             g.setCellText(1, 1, QStringLiteral("普通"));
         },
         true},
        {"a row added", [](GridModel& g) { g.setMaxRows(3); }, true},
        {"the rows in another order", [](GridModel& g) { g.sortRows(1); }, true},
    };
    for (const auto& a : acts) {
        SCOPED_TRACE(a.name);
        Screen s;
        s.grid->grid().setCellText(1, 2, QStringLiteral("劣る"));
        AsLoaded loaded;
        loaded.take(&s.window);
        a.act(s.grid->grid());
        EXPECT_EQ(loaded.changed(&s.window), a.counts);
    }
}

// The answer a save on leaving asks for only when it needs it is the one of the moment it is
// asked, what the screen keeps outside its inputs read then; the figure being typed is taken at
// once, before the save runs.
TEST(AsLoaded, TheAnswerGivenWhenAskedIsThatOfTheMomentAsked) {
    Screen s;
    AsLoaded loaded;
    EXPECT_TRUE(loaded.changedWhenAsked(&s.window)()) << "nothing taken";
    loaded.take(&s.window, QByteArrayLiteral("parcels 1"));
    int keptRead = 0;
    QByteArray kept = QByteArrayLiteral("parcels 1");
    const std::function<bool()> answer = loaded.changedWhenAsked(&s.window, [&] {
        ++keptRead;
        return kept;
    });
    EXPECT_EQ(keptRead, 0) << "nothing read before asked";
    EXPECT_FALSE(answer());
    EXPECT_EQ(keptRead, 1);
    s.grid->grid().setCellText(2, 1, QStringLiteral("優る"));
    EXPECT_TRUE(answer());
    s.grid->grid().setCellText(2, 1, QString());
    loaded.take(&s.window, kept);
    EXPECT_FALSE(answer());
    kept = QByteArrayLiteral("parcels 2");
    EXPECT_TRUE(answer());

    Screen t;
    t.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&t.window));
    t.number->setKeyboardTracking(false);
    AsLoaded typed;
    typed.take(&t.window);
    t.number->setFocus();
    t.number->selectAll();
    QTest::keyClicks(t.number, QStringLiteral("77"));
    const std::function<bool()> typedAnswer = typed.changedWhenAsked(&t.window);
    EXPECT_EQ(t.number->value(), 77.0) << "taken before the save";
    EXPECT_TRUE(typedAnswer());
}

}  // namespace
