#include "gui/platform/TypedEntry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QWidget>

namespace pel {

namespace {

bool within(const QWidget* scope, const QWidget* w) {
    return w && (w == scope || scope->isAncestorOf(w));
}

// The input the user is typing in under the scope: the focus of the application, or, while another
// window is active (the close question, a message, a menu), the focus the scope's window gives
// back when it is active again.
QWidget* typingIn(const QWidget* scope) {
    if (QWidget* focus = QApplication::focusWidget(); within(scope, focus))
        return focus;
    if (QWidget* kept = scope->window()->focusWidget(); within(scope, kept))
        return kept;
    return nullptr;
}

}  // namespace

bool takeTypedEntry(const QWidget* scope) {
    if (!scope)
        return true;
    QWidget* focus = typingIn(scope);
    // The input is the focused widget or holds it (a box's line edit, a grid's cell editor).
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (auto* entry = dynamic_cast<TypedEntry*>(w))
            return entry->takeTyped();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
            if (!spin->isReadOnly())
                spin->interpretText();
            return true;
        }
        if (w == scope || w->isWindow())
            break;
    }
    return true;
}

void connectTakingTyped(QAbstractButton* button, std::function<void()> act) {
    button->setFocusPolicy(Qt::TabFocus);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, act = std::move(act)] {
        if (takeTypedEntry(button->window()))
            act();
    });
}

}  // namespace pel
