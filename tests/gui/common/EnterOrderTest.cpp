/*
 * Checks how Enter moves the focus through a given list of fields. Most cases send a Return key to
 * a field in the list and then read the window's focusWidget(); others ask the order directly to
 * move on or back. The options decide what happens at the end of the list and at a locked entry.
 * Multi-line fields keep their Enter, and deleted fields leave the list.
 */
#include "gui/common/EnterOrder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest/QTest>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// A form of four one-line fields a, b, c, d, an editable combo e, a memo and a field outside the
// order.
struct Form {
    Form() {
        auto* box = new QVBoxLayout(&window);
        for (QLineEdit** field : {&a, &b, &c, &d, &outside}) {
            *field = new QLineEdit;
            // The layout hands the field to the window, which deletes it with the form.
            box->addWidget(*field);
        }
        e = new QComboBox;
        e->setEditable(true);
        memo = new QPlainTextEdit;
        box->addWidget(e);
        box->addWidget(memo);
        window.show();
    }
    QWidget window;
    QLineEdit *a, *b, *c, *d, *outside;
    QComboBox* e;
    QPlainTextEdit* memo;
};

void pressEnter(QWidget* w) {
    QTest::keyClick(w, Qt::Key_Return);
}

TEST(EnterOrderTest, EnterWalksTheOrderByTheVariantsRules) {
    using AtEnd = EnterOrder::AtEnd;
    enum Change { None, CDisabled, CHidden };
    struct Case {
        const char* what;
        AtEnd atEnd;
        bool skipLocked;
        Change change;
        char from;  // 'x': the field outside the order
        char focus;
    };
    const Case cases[] = {
        {"next", AtEnd::Wrap, false, None, 'a', 'b'},
        {"last wraps to the first", AtEnd::Wrap, false, None, 'd', 'a'},
        {"last stops", AtEnd::Stop, false, None, 'd', 'd'},
        {"outside goes to the first", AtEnd::Stop, false, None, 'x', 'a'},
        {"a locked entry is skipped", AtEnd::Wrap, true, CDisabled, 'b', 'd'},
        {"a locked entry not skipped keeps the focus", AtEnd::Wrap, false, CDisabled, 'b', 'b'},
        {"a hidden entry keeps the focus", AtEnd::Wrap, true, CHidden, 'b', 'b'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Form f;
        const QHash<char, QWidget*> field{{'a', f.a}, {'b', f.b}, {'c', f.c}, {'d', f.d}, {'x', f.outside}};
        EnterOrder order({f.a, f.b, f.c, f.d}, {c.atEnd, c.skipLocked, true});
        // The lock or the hiding comes after the order is built, so the expected results hold only
        // if an entry's state is read when Enter is pressed. With c disabled, Enter in b reaches d
        // if locked entries are skipped and stays in b if not.
        f.c->setEnabled(c.change != CDisabled);
        f.c->setHidden(c.change == CHidden);
        // The field outside the order is not watched: the form asks the order itself.
        field[c.from]->setFocus();
        if (c.from == 'x')
            order.moveNext(f.outside);
        else
            pressEnter(field[c.from]);
        EXPECT_EQ(f.window.focusWidget(), field[c.focus]);
    }
}

TEST(EnterOrderTest, AComboStandsForItsLineEditAndAMemoKeepsItsEnter) {
    Form f;
    EnterOrder order({f.a, f.e, f.memo, f.b}, {});
    f.e->lineEdit()->setFocus();
    // The list holds the combo, but the key goes to the line edit inside it. The order has to
    // match the two to find the memo as the next entry.
    pressEnter(f.e->lineEdit());
    EXPECT_EQ(f.window.focusWidget(), f.memo);

    QTest::keyClicks(f.memo, QStringLiteral("x"));
    // Although b follows in the list, the memo takes Enter as a line break: the text becomes "x\n"
    // and the focus stays.
    pressEnter(f.memo);
    EXPECT_EQ(f.window.focusWidget(), f.memo);
    EXPECT_EQ(f.memo->toPlainText(), QStringLiteral("x\n"));
}

TEST(EnterOrderTest, BackStopsAtTheFirstAndADeletedEntryDropsOut) {
    Form f;
    EnterOrder order({f.a, f.b, f.c}, {});
    f.b->setFocus();
    EXPECT_TRUE(order.moveBack(f.b));
    EXPECT_EQ(f.window.focusWidget(), f.a);
    // Going back does not wrap: from the first entry it answers false and the focus stays put.
    EXPECT_FALSE(order.moveBack(f.a));
    EXPECT_EQ(f.window.focusWidget(), f.a);

    // Deleting the field also takes it out of the window, so it is not deleted twice. The order
    // then goes from a straight to c, with two entries left.
    delete f.b;
    EXPECT_EQ(order.next(f.a), f.c);
    EXPECT_EQ(order.entries().size(), 2);
}

// Enter comes into a field as Tab does: its text selected, so that the digit typed replaces the
// old value instead of being added to it (日 holding 1, typing 3, gives 3, never 13).
TEST(EnterOrderTest, EnterSelectsTheNextFieldsTextAsTabDoes) {
    Form f;
    auto* day = new QSpinBox;
    day->setRange(0, 31);
    f.window.layout()->addWidget(day);
    f.a->setText(QStringLiteral("令和"));
    f.b->setText(QStringLiteral("1"));
    day->setValue(1);
    f.e->setEditText(QStringLiteral("平成"));
    EnterOrder order({f.a, f.b, day, f.e}, {});
    f.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.window));
    f.a->setFocus();

    pressEnter(f.a);
    ASSERT_EQ(f.window.focusWidget(), f.b);
    EXPECT_EQ(f.b->selectedText(), QStringLiteral("1"));
    QTest::keyClicks(f.b, QStringLiteral("3"));
    EXPECT_EQ(f.b->text(), QStringLiteral("3"));

    pressEnter(f.b);
    QWidget* dayEdit = f.window.focusWidget();
    // The spin box may hold the focus itself or through its inner line edit; either will do.
    ASSERT_TRUE(dayEdit == day || dayEdit->parentWidget() == day);
    QTest::keyClicks(dayEdit, QStringLiteral("3"));
    // Takes the typed text into the value at once. The range 0 to 31 would also accept 13, so a
    // result of 3 proves that the old 1 was replaced.
    day->interpretText();
    EXPECT_EQ(day->value(), 3);

    pressEnter(dayEdit);
    EXPECT_EQ(f.e->lineEdit()->selectedText(), QStringLiteral("平成"));
    QTest::keyClicks(f.e->lineEdit(), QStringLiteral("x"));
    EXPECT_EQ(f.e->currentText(), QStringLiteral("x"));
}

}  // namespace
