#include "gui/platform/TypedEntry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcutEvent>
#include <QSpinBox>
#include <QWidget>

namespace pel {

namespace {

// The property leaveTypedFor sets on a button.
constexpr char kLeavesTyped[] = "pelLeavesTyped";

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

// A cancel discards what is being typed in a number box under the scope: the box shows its value
// again, nothing said, so that no refusal follows it as the box is left or its window goes.
void discardTypedEntry(const QWidget* scope) {
    for (QWidget* w = typingIn(scope); w; w = w->parentWidget()) {
        if (auto* spin = qobject_cast<QSpinBox*>(w)) {
            spin->setValue(spin->value());
            return;
        }
        if (auto* spin = qobject_cast<QDoubleSpinBox*>(w)) {
            spin->setValue(spin->value());
            return;
        }
        if (w == scope || w->isWindow())
            return;
    }
}

// The filter discardTypedOnHide installs: the dialog hears its hide before its boxes do.
class DiscardTypedOnHide : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Hide && !event->spontaneous() && watched == parent())
            discardTypedEntry(static_cast<QWidget*>(watched));
        return false;
    }
};

constexpr char kDiscardsTypedOnHide[] = "pelDiscardsTypedOnHide";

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

void leaveTypedFor(QAbstractButton* button) {
    button->setProperty(kLeavesTyped, true);
    // A click that moved the focus would have the box take (or refuse) the text before the press
    // is heard here.
    button->setFocusPolicy(Qt::TabFocus);
}

void discardTypedOnHide(QDialog* dialog) {
    if (dialog->property(kDiscardsTypedOnHide).toBool())
        return;
    dialog->setProperty(kDiscardsTypedOnHide, true);
    dialog->installEventFilter(new DiscardTypedOnHide(dialog));
}

bool takeTypedBeforePress(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::Shortcut && type != QEvent::MouseButtonPress)
        return true;
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled())
        return true;
    const bool leaves = button->property(kLeavesTyped).toBool();
    if (type == QEvent::Shortcut) {
        // The button's own key, not shared: Qt clicks it without moving the focus. Shared, Qt moves
        // the focus to it, and the box takes its figure as it is left.
        const auto* shortcut = static_cast<QShortcutEvent*>(event);
        if (shortcut->isAmbiguous() || shortcut->key().isEmpty() || shortcut->key() != button->shortcut())
            return true;
    } else if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton ||
               (!leaves && button->focusPolicy() != Qt::NoFocus)) {
        // A button taking the focus by a click takes it from the box, which takes its figure then.
        return true;
    }
    if (leaves) {
        discardTypedEntry(button->window());
        return true;
    }
    return takeTypedEntry(button->window());
}

}  // namespace pel
