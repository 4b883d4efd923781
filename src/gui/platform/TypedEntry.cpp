#include "gui/platform/TypedEntry.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QShortcutEvent>
#include <QSpinBox>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

#include <optional>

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

// The input under the scope that holds the widget (a number box holding its line edit, a grid
// holding its cell editor): null when the widget is in none.
QWidget* entryHolding(const QWidget* scope, QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (dynamic_cast<TypedEntry*>(w))
            return w;
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin && !spin->isReadOnly())
            return w;
        if (w == scope || w->isWindow())
            break;
    }
    return nullptr;
}

// A press whose figure was refused: it, its release and the presses of a double-click on the same
// spot that follow it go no further.
struct RefusedPress {
    QPointer<QWidget> at;
    quint64 time = 0;
    bool held = false;  // its button not yet released
};
std::optional<RefusedPress>& refusedPress() {
    static std::optional<RefusedPress> press;
    return press;
}

// The press last looked at: the window receives it first, then the widget under the mouse and, as
// long as none accepts it, their parents; it is looked at once.
struct SeenPress {
    QEvent::Type type = QEvent::None;
    quint64 time = 0;
    QPointF global;
};
SeenPress& seenPress() {
    static SeenPress seen;
    return seen;
}

// The widget a press received by a window (or a widget) falls on.
QWidget* pressedWidget(QObject* watched, const QMouseEvent* event) {
    if (watched->isWidgetType())
        return static_cast<QWidget*>(watched);
    if (!watched->isWindowType())
        return nullptr;
    const auto* window = static_cast<QWindow*>(watched);
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == window) {
            QWidget* at = top->childAt(event->position().toPoint());
            return at ? at : top;
        }
    }
    return nullptr;
}

bool takeBeforeShortcut(QObject* watched, const QShortcutEvent* shortcut) {
    // A menu bar's Alt key: the menu opens only on a figure taken.
    if (auto* bar = qobject_cast<QMenuBar*>(watched))
        return !bar->isEnabled() || takeTypedEntry(bar->window());
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button || !button->isEnabled())
        return true;
    // The button's own key, not shared: Qt clicks it without moving the focus. Shared, Qt moves
    // the focus to it, and the box takes its figure as it is left.
    if (shortcut->isAmbiguous() || shortcut->key().isEmpty() || shortcut->key() != button->shortcut())
        return true;
    if (button->property(kLeavesTyped).toBool()) {
        discardTypedEntry(button->window());
        return true;
    }
    return takeTypedEntry(button->window());
}

// Alt alone, pressed while a figure is being typed: the menu bar would take the focus as the key
// is released, leaving the box, which would refuse the figure with no act to stop.
bool altAloneLeavesTyped(const QKeyEvent* key) {
    if ((key->key() != Qt::Key_Alt && key->key() != Qt::Key_Meta) || key->modifiers() != Qt::AltModifier)
        return false;
    QWidget* focus = QApplication::focusWidget();
    const auto* entry = dynamic_cast<const TypedEntry*>(focus ? entryHolding(focus->window(), focus) : nullptr);
    return entry && entry->holdsTyped();
}

bool takeBeforeMouse(QObject* watched, const QMouseEvent* event) {
    std::optional<RefusedPress>& refused = refusedPress();
    if (event->type() == QEvent::MouseButtonRelease) {
        if (!refused || !refused->held)
            return true;
        if (event->buttons() == Qt::NoButton)
            refused->held = false;
        return false;
    }
    QWidget* at = pressedWidget(watched, event);
    if (!at)
        return true;
    SeenPress& seen = seenPress();
    if (seen.type == event->type() && seen.time == event->timestamp() && seen.global == event->globalPosition())
        return true;  // the same press passed on to a parent: looked at already
    seen = SeenPress{event->type(), event->timestamp(), event->globalPosition()};
    // The second press of a double-click whose first was refused (and the double-click it makes).
    if (refused && refused->at == at &&
        event->timestamp() - refused->time < quint64(QGuiApplication::styleHints()->mouseDoubleClickInterval())) {
        refused->held = true;
        return false;
    }
    refused.reset();
    // A pop-up (a menu, a list's drop-down) opened with the figure taken, or by the box itself.
    if (QApplication::activePopupWidget())
        return true;
    QWidget* scope = at->window();
    if (QWidget* entry = entryHolding(scope, typingIn(scope)); !entry || entry == at || entry->isAncestorOf(at))
        return true;
    if (auto* button = qobject_cast<QAbstractButton*>(at); button && button->property(kLeavesTyped).toBool()) {
        if (button->isEnabled())
            discardTypedEntry(scope);
        return true;
    }
    if (takeTypedEntry(scope))
        return true;
    refused = RefusedPress{at, event->timestamp(), true};
    return false;
}

}  // namespace

bool takeTypedEntry(const QWidget* scope) {
    if (!scope)
        return true;
    QWidget* entry = entryHolding(scope, typingIn(scope));
    if (auto* typed = dynamic_cast<TypedEntry*>(entry))
        return typed->takeTyped();
    // An input of another kind takes its text as it would when left.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(entry))
        spin->interpretText();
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
    switch (event->type()) {
    case QEvent::Shortcut: return takeBeforeShortcut(watched, static_cast<QShortcutEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: return takeBeforeMouse(watched, static_cast<QMouseEvent*>(event));
    case QEvent::ShortcutOverride: return !altAloneLeavesTyped(static_cast<QKeyEvent*>(event));
    default: return true;
    }
}

}  // namespace pel
