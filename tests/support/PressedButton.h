#pragma once

#include "support/ActiveAgain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeySequence>
#include <QTest>
#include <gtest/gtest.h>

namespace pel::test {

// The ways a user presses a button.
enum class Press {
    Mouse,   // a click on it: a button that takes the focus by a click takes it from the box
    AltKey,  // its Alt key (the "&O" of "OK(&O)") typed where the focus is: the focus stays there
};

inline const char* pressName(Press how) {
    return how == Press::Mouse ? "by the mouse" : "by its Alt key";
}

// Presses the button as the user does, once its window is active (activeAgain), and returns once
// its click has come (a button pressed by its
// key shows itself down first and is clicked a moment later). With `clicks` False the press is
// expected to be kept from the button (a figure typed refused first): no click comes, and a key
// leaves the button up, so that none comes later either.
inline void press(QAbstractButton* button, Press how, bool clicks = true) {
    activeAgain(button);
    bool clicked = false;
    const QMetaObject::Connection seen =
        QObject::connect(button, &QAbstractButton::clicked, button, [&clicked] { clicked = true; });
    if (how == Press::Mouse) {
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        const QKeySequence key = QKeySequence::mnemonic(button->text());
        EXPECT_FALSE(key.isEmpty()) << button->text().toStdString();
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : button->window();
        QTest::keySequence(at, key);
        if (clicks)
            EXPECT_TRUE(QTest::qWaitFor([&clicked] { return clicked; })) << "the key pressed the button";
        else
            EXPECT_FALSE(button->isDown()) << "the key was kept from the button";
    }
    EXPECT_EQ(clicked, clicks);
    QObject::disconnect(seen);
}

}  // namespace pel::test
