#pragma once

#include "support/ActiveAgain.h"

#include <QAbstractSpinBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

namespace pel::test {

// Replaces the box's text with what the input method commits, as a Japanese user types (full-width
// digits included), and commits it as leaving the box does; the messages the commit posts are shown.
inline void typeIntoBox(QAbstractSpinBox* box, const QString& text) {
    activeAgain(box);
    box->setFocus();
    box->selectAll();
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QCoreApplication::sendEvent(box->findChild<QLineEdit*>(), &typed);
    box->interpretText();
    QCoreApplication::processEvents();
}

// Types the keys over the box's text, key by key, and stays in the box: the figure is still being
// typed, not yet the box's value. Both wait for the box's window to be active first, as the user
// does (activeAgain).
inline void typeWithoutLeaving(QAbstractSpinBox* box, const QString& keys) {
    activeAgain(box);
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, keys);
}

}  // namespace pel::test
