#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QDialog;
class QEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace pel {

// What is being typed in an input is not its value yet: a number box takes the text as it is left
// (Tab, a click elsewhere), a grid cell as its edit ends. An act the user starts without leaving
// the input (a tool of the tool bar or its menu, a button pressed by its Alt key or Enter, the
// window's close box, Alt+F4) takes it first, here, so that the act reads and stores what the user
// sees typed; and a text the input refuses stops the act, the user left in the input to correct it.
//
//     void FrmX::okClicked() {
//         if (!takeTypedEntry(this))
//             return;              // refused: said, the user is back in the box
//         … check and store the values …
//     }
//
// Every way of leaving an input stores the same figure: taking it here is leaving it.

// An input that holds typed text not yet taken (a number box, a grid with a cell being edited).
class TypedEntry {
public:
    virtual ~TypedEntry() = default;
    // Takes what is typed as leaving the input would, and answers True; nothing typed is nothing
    // to take. A text the input refuses is said at once (the input's own words), stays in the
    // input, selected, with the focus, and the answer is False. A second call with nothing typed
    // since does nothing.
    virtual bool takeTyped() = 0;
    // True while the input holds text typed and not yet taken.
    virtual bool holdsTyped() const = 0;
};

// Takes the entry being typed in the input with the focus under `scope` (the scope itself, or a
// widget inside it): the application's focus, else the focus the scope's window keeps while
// another window (a message, a menu) is active. True when nothing is typed there or it was taken;
// False when it was refused, said, and the user left in the input: the act that asked stops.
// An input of another kind (a plain spin box) takes its text as it would when left.
// A number box keeps showing the figure as typed, the caret and the selection where they were,
// until it is left: its value is the figure, and what is typed next after the act (Alt tapped then
// Escape, a print, a preview closed, a message answered) lands where it would have had nothing
// happened ("1705", then 7, is 17057), never after decimals or separators the user did not type.
// A cell of a grid ends its edit, and what is typed next starts an entry over it.
bool takeTypedEntry(const QWidget* scope);

// What the line of a number box shows as the user left it: the text, the caret, the selection. A
// box that shows its figure anew without the user leaving it (an act taking the figure, the menu
// bar given the keys) puts it back, so that the next key lands where it would have.
struct TypingAsItStood {
    static TypingAsItStood of(const QLineEdit* line);
    // The line shows the text again, with the caret and the selection as they stood (moved with
    // the text unchanged, they are put back all the same).
    void putBack(QLineEdit* line) const;

    QString text;
    int cursor = 0;
    int selectionStart = -1;
    int selectionLength = 0;
};

// Runs `act` on every click of the button (the mouse, its Alt key, Space, Enter on a default
// button), the entry being typed in the button's window taken first: a refused one stops the act.
// A click leaves the focus where it is (the button takes it by Tab only), so that the entry is
// taken here, not as its box loses the focus to the button and the act reads what it held before.
void connectTakingTyped(QAbstractButton* button, std::function<void()> act);

// Marks a button whose act discards what is typed (a dialog's ｷｬﾝｾﾙ, 閉じる, a 戻る that leaves
// unsaved): pressed (by the mouse or its Alt key) it takes nothing, and a number box being typed
// in shows its value again, nothing said, so that a text the box refuses never keeps the user
// from cancelling, nor is said after the cancel. A click leaves the focus where it is (the button
// takes it by Tab only), as for connectTakingTyped.
void leaveTypedFor(QAbstractButton* button);

// Has the dialog, whenever it goes without its act having taken what is typed (Esc, its close box,
// a cancel), go as its ｷｬﾝｾﾙ does: a number box being typed in shows its value again as the dialog
// hides, nothing said, so that no refusal follows about a box that is gone. An act that takes the
// entry first (connectTakingTyped, a close that asks) leaves nothing typed to discard. Every modal
// form runModal shows has it.
void discardTypedOnHide(QDialog* dialog);

// For the application's event filter, which sees each press before anything else does (the window
// receives it first, and the focus moves only as it is passed on to a widget). A press of any mouse
// button anywhere in a window (a tool, a button, a list row, another screen, a tab, the menu bar, a
// screen's close box) takes the entry being typed in that window first, unless it falls within the
// entry itself; a menu's Alt key and letter on a menu bar do the same before the menu opens, and so
// does a button's own Alt key (which Qt delivers as QEvent::Shortcut), which then clicks the button
// at once (Qt would click it a moment later, on what was typed meanwhile); and a key that moves
// the focus to another screen (Ctrl+Tab, Ctrl+F6, with Shift or not).
// Alt tapped alone while an input holds a figure typed takes it too, as it is released: the menu
// bar takes the focus then only on a figure taken (Alt, F, S runs the item as it does with
// nothing typed). A tap is Alt pressed and released with nothing between: what ends the menu bar's
// own tap ends it (another key, a press or release of a mouse button, the pointer moved, a focus
// change, the window losing or gaining the activation, as Alt+Tab away and back), and so does a
// wheel turn; its release then takes nothing, says nothing and leaves the focus in the input.
// Alt and a character that no shortcut owns type nothing into any input (a text box, a memo, a
// number box, a list box, a grid).
// A button marked by leaveTypedFor discards the entry instead and is pressed.
// Answers False when the figure was refused (said, the user left in the box with it typed and
// selected): the event is to be swallowed, and so are the release of that press and the presses
// of a double-click that follow it, so that no act runs however fast the click; False too for a
// button's own key, the button clicked here. A shortcut of
// another kind or one the button shares with another (Qt then only moves the focus to it), a press
// while a pop-up is open, and every other event answer True, nothing taken.
//
// An input (a text box, a number box, a list box one types into) that the focus leaves without the
// user leaving it, for the menu bar (Alt tapped, a menu's letter, a menu opened and closed) or as
// its screen is disabled for an act (a print), and that has it given back with its text unchanged,
// shows the caret and the selection as they stood: a figure selected as the box was entered by Tab
// is still selected, and what is typed next replaces it. The user moving on (Tab, a click, a
// shortcut) or the screen moving the focus elsewhere forgets it.
//
// A wheel turn never changes a figure nor moves the focus: received by a window, it is handed from
// the widget under the pointer to its parents until one scrolls (a screen, a list, a grid), passing
// over number boxes, list boxes, sliders and tab bars, and with no focus given; nothing scrolls, it
// does nothing. The answer is then False: the window is not to hand it on as it would.
bool takeTypedBeforePress(QObject* watched, QEvent* event);

}  // namespace pel
