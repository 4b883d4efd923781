#pragma once

#include "support/ActiveAgain.h"

#include <QAbstractSpinBox>
#include <QApplication>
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

// The line the user types in: the one with the focus (a text box, a grid's cell editor) or that of
// the number box with the focus; null when the focus is in neither.
inline QLineEdit* typingLine() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus)
        return nullptr;
    if (auto* line = qobject_cast<QLineEdit*>(focus))
        return line;
    return qobject_cast<QAbstractSpinBox*>(focus) ? focus->findChild<QLineEdit*>() : nullptr;
}

}  // namespace pel::test
