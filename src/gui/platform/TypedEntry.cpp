#include "gui/platform/TypedEntry.h"

#include "gui/platform/ScreenKeys.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QShortcutEvent>
#include <QSpinBox>
#include <QStyleHints>
#include <QTabBar>
#include <QTextEdit>
#include <QWheelEvent>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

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

// The line an input being typed in shows its text in: the input itself (a text box, a grid's cell
// editor) or the line of a number box.
QLineEdit* lineOf(QWidget* typing) {
    if (auto* line = qobject_cast<QLineEdit*>(typing))
        return line;
    if (auto* combo = qobject_cast<QComboBox*>(typing))
        return combo->lineEdit();
    return qobject_cast<QAbstractSpinBox*>(typing) ? typing->findChild<QLineEdit*>() : nullptr;
}

// What a line shows before its number box discards the figure being typed, the box keeping the
// focus: the value shown anew ("91000" as "91,000"), the caret would keep its index in the old
// text, between digits of the new one. A figure shown otherwise has the caret after it.
class ShownAnew {
public:
    explicit ShownAnew(QWidget* typing) : m_line(lineOf(typing)), m_before(m_line ? m_line->text() : QString()) {}
    void caretAfterFigure() const {
        if (!m_line || m_line->text() == m_before)
            return;
        m_line->deselect();
        m_line->end(false);
    }

private:
    QPointer<QLineEdit> m_line;
    QString m_before;
};

// A cancel discards what is being typed in a number box under the scope: the box shows its value
// again, nothing said, so that no refusal follows it as the box is left or its window goes.
void discardTypedEntry(const QWidget* scope) {
    for (QWidget* w = typingIn(scope); w; w = w->parentWidget()) {
        auto* whole = qobject_cast<QSpinBox*>(w);
        auto* decimal = qobject_cast<QDoubleSpinBox*>(w);
        if (whole || decimal) {
            const ShownAnew shown(w);
            if (whole)
                whole->setValue(whole->value());
            else
                decimal->setValue(decimal->value());
            shown.caretAfterFigure();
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

// The widget of the program's window.
QWidget* widgetOf(const QWindow* window) {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

// The widget a press (a wheel turn) received by a window (or a widget) falls on.
QWidget* pressedWidget(QObject* watched, const QSinglePointEvent* event) {
    if (watched->isWidgetType())
        return static_cast<QWidget*>(watched);
    if (!watched->isWindowType())
        return nullptr;
    QWidget* top = widgetOf(static_cast<QWindow*>(watched));
    if (!top)
        return nullptr;
    QWidget* at = top->childAt(event->position().toPoint());
    return at ? at : top;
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
    if (button->property(kLeavesTyped).toBool())
        discardTypedEntry(button->window());
    else if (!takeTypedEntry(button->window()))
        return false;
    // Clicked now, on what was typed as the key was pressed. Qt would show the button down and
    // click it a tenth of a second later, its act then taking what the user typed meanwhile (a
    // cell's entry begun after the key ended by it, "25" stored as 2 and 5).
    button->click();
    return false;
}

// The input under the focus that holds a figure typed and not yet taken; null when there is none.
TypedEntry* focusHoldingTyped() {
    QWidget* focus = QApplication::focusWidget();
    auto* entry = dynamic_cast<TypedEntry*>(focus ? entryHolding(focus->window(), focus) : nullptr);
    return entry && entry->holdsTyped() ? entry : nullptr;
}

bool isAltKey(const QKeyEvent* key) {
    return key->key() == Qt::Key_Alt || key->key() == Qt::Key_Meta;
}

// Alt pressed alone while a figure was being typed, its press kept from the menu bars (which would
// take the focus as it is released, leaving the box, which would refuse the figure with no act
// to stop): released with no other key or press between, it is a tap, which takes the figure first.
bool& altTapPending() {
    static bool pending = false;
    return pending;
}

bool altAloneLeavesTyped(const QKeyEvent* key) {
    return isAltKey(key) && key->modifiers() == Qt::AltModifier && focusHoldingTyped();
}

// What ends a tap of Alt besides another key and a press or release of a mouse button: what ends
// the menu bar's own (the pointer moved, a focus change, the window losing or gaining the
// activation, as Alt+Tab away and back), and a wheel turn, a press on a title bar or a touch.
bool endsAltTap(QEvent::Type type) {
    switch (type) {
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
    case QEvent::ApplicationStateChange:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress: return true;
    default: return false;
    }
}

// Alt tapped: the figure typed is taken first; refused, it is said and the user stays in the box.
// Taken, the menu bars hear the tap as they would have, and the focus goes to the menu bar.
bool takeBeforeAltTap() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus || !takeTypedEntry(focus->window()))
        return false;
    // The state of the keys before each: Alt reads as held as it is pressed, and no more held as
    // it is released.
    if (QWidget* now = QApplication::focusWidget()) {
        QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
        QCoreApplication::sendEvent(now, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
        QCoreApplication::sendEvent(now, &release);
    }
    return false;
}

// A widget on a screen of the frame (a window of its MDI area).
bool onScreen(const QWidget* w) {
    for (; w && !w->isWindow(); w = w->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(w))
            return true;
    return false;
}

// A key that moves the focus to another screen (Ctrl+Tab, Ctrl+F6, with Shift back), which the box
// would be left by.
bool movesToAnotherScreen(const QKeyEvent* key) {
    return screenStepOf(key) != ScreenStep::None;
}

// An input with the focus, which a key may type into or choose by: a text box, a memo, a number box,
// a list box (an editable one's line too), a grid.
bool isInput(QWidget* focus) {
    return qobject_cast<QLineEdit*>(focus) || qobject_cast<QPlainTextEdit*>(focus) || qobject_cast<QTextEdit*>(focus) ||
           qobject_cast<QAbstractSpinBox*>(focus) || qobject_cast<QComboBox*>(focus) ||
           entryHolding(focus->window(), focus);
}

// A letter (a digit, a sign) with Alt held that no shortcut owns reaches the input with the focus;
// no input takes such a key, as no button or menu took it. Ctrl with Alt is left alone: some
// keyboards type characters so.
bool altTypesIntoInput(const QKeyEvent* key) {
    const Qt::KeyboardModifiers mods = key->modifiers();
    if (!(mods & Qt::AltModifier) || (mods & Qt::ControlModifier) || key->text().isEmpty() || !key->text()[0].isPrint())
        return false;
    QWidget* focus = QApplication::focusWidget();
    return focus && isInput(focus);
}

bool takeBeforeKey(const QKeyEvent* key) {
    switch (key->type()) {
    case QEvent::ShortcutOverride:
        if (altAloneLeavesTyped(key)) {
            altTapPending() = true;
            return false;
        }
        if (!isAltKey(key))
            altTapPending() = false;
        return true;
    case QEvent::KeyPress:
        if (isAltKey(key))
            return true;
        altTapPending() = false;
        if (altTypesIntoInput(key))
            return false;
        if (movesToAnotherScreen(key)) {
            QWidget* focus = QApplication::focusWidget();
            return !onScreen(focus) || takeTypedEntry(focus->window());
        }
        return true;
    case QEvent::KeyRelease:
        if (!isAltKey(key) || !std::exchange(altTapPending(), false))
            return true;
        return takeBeforeAltTap();
    default: return true;
    }
}

// Widgets a wheel turn changes a value of, or shows another page of: a number box, a list box, a
// slider, a tab bar. The wheel passes them by, with what is inside them.
bool wheelChangesValue(const QWidget* w) {
    if (qobject_cast<const QScrollBar*>(w))
        return false;
    return qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QTabBar*>(w);
}

bool wheelBeforeWidgets(QObject* watched, const QWheelEvent* wheel) {
    if (!watched->isWindowType() || QApplication::activePopupWidget())
        return true;
    QWidget* top = widgetOf(static_cast<QWindow*>(watched));
    if (!top || top->windowType() == Qt::Popup)
        return true;
    QWidget* at = pressedWidget(watched, wheel);
    for (QWidget* w = at; w && w != top; w = w->parentWidget())
        if (wheelChangesValue(w))
            at = w->parentWidget();
    // As Qt hands it on: from the widget under the pointer to its parents until one takes it
    // (scrolls); sent, not posted by the window system, so that it moves no focus.
    QPointF pos = at->mapFrom(top, wheel->position());
    for (QWidget* w = at; w; w = w->parentWidget()) {
        QWheelEvent turn(pos, wheel->globalPosition(), wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(),
                         wheel->modifiers(), wheel->phase(), wheel->inverted(), wheel->source(),
                         wheel->pointingDevice());
        turn.setTimestamp(wheel->timestamp());
        if (QCoreApplication::sendEvent(w, &turn) && turn.isAccepted())
            break;
        if (w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
            break;
        pos += w->pos();
    }
    return false;
}

// A move of the focus the user made (Tab, a click, a shortcut): he leaves the input, and what he
// enters shows as entering shows it (Tab selects the whole text).
bool movedByTheUser(Qt::FocusReason why) {
    return why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason ||
           why == Qt::ShortcutFocusReason;
}

// An input the focus left, as it stood, for as long as the focus may come back to it without the
// user having gone elsewhere: the menu bar given the keys (Alt tapped, a menu's letter), a press on
// a screen's menu bar (the screen's window takes the focus for the press and hands it back), the
// screen disabled for an act (a print). Qt's line drops the selection then (it keeps it only for
// another window or a pop-up), and the focus given back leaves the caret where the line last had
// it; the text unchanged, the caret and the selection are put back instead, so that what is typed
// next lands where it would have: over the figure selected as the box was entered by Tab, not
// before it. One for each window: another window's inputs (a dialog the act opens) leave it be.
struct LeftInPlace {
    QPointer<QWidget> input;
    TypingAsItStood typing;
};
std::vector<LeftInPlace>& leftInPlace() {
    static std::vector<LeftInPlace> left;
    return left;
}

void keepTypingAsItStood(QObject* watched, const QFocusEvent* event) {
    if (!watched->isWidgetType())
        return;
    auto* widget = static_cast<QWidget*>(watched);
    std::vector<LeftInPlace>& left = leftInPlace();
    std::erase_if(left, [](const LeftInPlace& l) { return !l.input; });
    const auto inWindow = std::find_if(
        left.begin(), left.end(), [widget](const LeftInPlace& l) { return l.input->window() == widget->window(); });
    const Qt::FocusReason why = event->reason();
    if (event->type() == QEvent::FocusOut) {
        // Another window or a pop-up taking the focus leaves the line as it stands.
        QLineEdit* line = lineOf(widget);
        if (!line || why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::ShortcutFocusReason ||
            why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
            return;
        const LeftInPlace stood{widget, TypingAsItStood::of(line)};
        if (inWindow != left.end())
            *inWindow = stood;
        else
            left.push_back(stood);
        return;
    }
    if (inWindow == left.end())
        return;
    if (inWindow->input == widget) {
        // Given back: from the menu bar, a menu, another window, or by the act that took it. The
        // line as the focus left it (its selection dropped, nothing moved since): what the program
        // selected meanwhile (a figure refused, for correction) stands.
        QLineEdit* line = lineOf(widget);
        const TypingAsItStood& stood = inWindow->typing;
        if (!movedByTheUser(why) && line && line->text() == stood.text && !line->hasSelectedText() &&
            line->cursorPosition() == stood.cursor)
            stood.putBack(line);
        left.erase(inWindow);
    } else if ((movedByTheUser(why) || why == Qt::OtherFocusReason) && !qobject_cast<QMdiSubWindow*>(widget)) {
        // The user, or the screen, went on to another input (a screen's window hands the focus on
        // to the input it holds).
        left.erase(inWindow);
    }
}

bool takeBeforeMouse(QObject* watched, const QMouseEvent* event) {
    altTapPending() = false;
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
    // An input of another kind takes its text as it would when left, and shows it as typed.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(entry)) {
        QLineEdit* line = lineOf(spin);
        const TypingAsItStood typing = TypingAsItStood::of(line);
        spin->interpretText();
        typing.putBack(line);
    }
    return true;
}

TypingAsItStood TypingAsItStood::of(const QLineEdit* line) {
    if (!line)
        return {};
    return {line->text(), line->cursorPosition(), line->selectionStart(), int(line->selectedText().size())};
}

void TypingAsItStood::putBack(QLineEdit* line) const {
    if (!line)
        return;
    if (line->text() != text)
        line->setText(text);
    // The selection with the caret at the end it had.
    if (selectionStart >= 0 && cursor == selectionStart)
        line->setSelection(selectionStart + selectionLength, -selectionLength);
    else if (selectionStart >= 0)
        line->setSelection(selectionStart, selectionLength);
    else
        line->setCursorPosition(cursor);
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
    if (endsAltTap(event->type()))
        altTapPending() = false;
    switch (event->type()) {
    case QEvent::Shortcut: return takeBeforeShortcut(watched, static_cast<QShortcutEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: return takeBeforeMouse(watched, static_cast<QMouseEvent*>(event));
    case QEvent::ShortcutOverride:
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return takeBeforeKey(static_cast<QKeyEvent*>(event));
    case QEvent::Wheel: return wheelBeforeWidgets(watched, static_cast<QWheelEvent*>(event));
    case QEvent::FocusOut:
    case QEvent::FocusIn: keepTypingAsItStood(watched, static_cast<QFocusEvent*>(event)); return true;
    default: return true;
    }
}

}  // namespace pel
