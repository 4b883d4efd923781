#pragma once

#include "support/ActiveAgain.h"
#include "support/WindowPress.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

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

// How a figure comes into a number box.
enum class Came {
    Typed,         // key by key
    InputMethod,   // committed by the input method, in full-width digits
    Pasted,        // pasted by Ctrl+V
    CaretToStart,  // typed, then the caret moved to its start by Home
};
constexpr Came kEveryWayCome[] = {Came::Typed, Came::InputMethod, Came::Pasted, Came::CaretToStart};

inline const char* nameOf(Came how) {
    switch (how) {
    case Came::Typed: return "typed";
    case Came::InputMethod: return "by the input method";
    case Came::Pasted: return "pasted";
    case Came::CaretToStart: return "typed, the caret moved to the start";
    }
    return "";
}

// The digits of the figure as the input method commits them: full-width.
inline QString fullWidth(const QString& digits) {
    QString wide;
    for (const QChar c : digits)
        wide += c.isDigit() ? QChar(0xFF10 + c.digitValue()) : c;
    return wide;
}

// Puts the digits into the box over its text that way, as the user does, and stays in the box;
// answers what the box then shows.
inline QString comeIntoBox(QAbstractSpinBox* box, const QString& digits, Came how) {
    activeAgain(box);
    box->setFocus();
    box->selectAll();
    QWidget* window = box->window();
    switch (how) {
    case Came::Typed:
    case Came::CaretToStart:
        for (const QChar c : digits)
            QTest::keyClick(window->windowHandle(), c.toLatin1());
        if (how == Came::CaretToStart)
            QTest::keyClick(window->windowHandle(), Qt::Key_Home);
        break;
    case Came::InputMethod: {
        QInputMethodEvent committed;
        committed.setCommitString(fullWidth(digits));
        QCoreApplication::sendEvent(box->findChild<QLineEdit*>(), &committed);
        break;
    }
    case Came::Pasted:
        QGuiApplication::clipboard()->setText(digits);
        QTest::keyClick(window->windowHandle(), Qt::Key_V, Qt::ControlModifier);
        QTest::mouseMove(window->windowHandle(), window->windowHandle()->mapFromGlobal(QCursor::pos()));
        break;
    }
    return box->text();
}

// Enters the input by Tab from the widget before it in the focus chain, as the user comes in (a
// box shows its text selected then). The keys go as the window system delivers them
// (keyAsTheWindowSystem).
inline void tabInto(QWidget* input) {
    QWidget* before = input;
    do
        before = before->previousInFocusChain();
    while (before != input && (!(before->focusPolicy() & Qt::TabFocus) || before->focusProxy() ||
                               !before->isVisible() || !before->isEnabled() || input->isAncestorOf(before)));
    before->setFocus(Qt::OtherFocusReason);
    keyAsTheWindowSystem(input, Qt::Key_Tab);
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
