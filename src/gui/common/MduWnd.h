#pragma once

#include <Qt>

class QLabel;
class QPushButton;
class QString;
class QWidget;

namespace pel {

// Screens reopen where the user left them: the position, size and state of a form, and the sizes of
// its panels and splitter panes, are kept in WindowPos.ini (one section per form, named after the
// form's objectName) when the form unloads and brought back when it loads.
//
// Values are kept in twips (1440 to the inch, at the primary screen's logical DPI) so that files
// written by earlier versions of the program keep their meaning. Positions are those of the window
// frame on the virtual desktop; sizes those of the window's client area. A form shown inside an
// MDI sub-window is placed through its sub-window. Every routine ignores every error: a missing
// file or section leaves the form as designed.

// Writes "FormTop", "FormLeft", for a sizable form "FormWidth" and "FormHeight", and "FormState"
// (0 normal, 1 minimised, 2 maximised). A sizable form is one whose size the user may change (not a
// fixed-size dialog).
void SaveFormPos(QWidget* form);

// Brings back what SaveFormPos wrote, inside the work area (the available geometry of the primary
// screen):
// - normal: the saved position; without one, centred. A form as wide (high) as the work area or
//   wider comes to its left (top) edge at the work area's width (height).
// - minimised: the top left corner of the work area at the present size, shown normal.
// - maximised: shown maximised.
// A sizable form takes its saved size, any other form keeps its own. A saved window that would lie
// outside every screen opens centred on the primary screen.
void RestoreFormPos(QWidget* form);

// Kinds of the pane routines.
enum PaneKind : int {
    kPaneControl = 1,   // the control itself (a panel; inside a splitter, its pane)
    kPaneSplitter = 2,  // pane number nPane of a QSplitter
};

// Kind 1 keeps the control's width under "PanWidth:<control name>", kind 2 the width of pane
// nPane (0 for the first) of the splitter under "SptPanesWidth:<splitter name>:<nPane>".
void SavePaneWidth(QWidget* form, QWidget* control, int nKind, int nPane);
// Reads the same key; when it is empty and dfDefault (twips) is not 0, takes the default; then sets
// the width when there is a value. A splitter pane takes the difference from the other panes, in
// proportion to their sizes; a splitter's panes have a width of their own only when the splitter is
// horizontal.
void RestorePaneWidth(QWidget* form, QWidget* control, int nKind, int nPane, double dfDefault = 0);

// The same with heights under "PanHeight:<control name>" and "SptPanesHeight:<splitter name>:<nPane>";
// a splitter's panes have a height of their own only when the splitter is vertical.
void SavePaneHeight(QWidget* form, QWidget* control, int nKind, int nPane);
void RestorePaneHeight(QWidget* form, QWidget* control, int nKind, int nPane);

// A length in twips as pixels at the primary screen's logical resolution (96 to the inch without a
// screen), for forms that keep the sizes they were designed with.
int TwipsToPixels(double twips, Qt::Orientation axis);

// The window flags of the program's fixed-size modal dialogs: a caption and a close box, no
// system menu, size fixed (isSizable answers False for them).
constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                              Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

// The OK and Cancel buttons of the program's dialogs: "OK(&O)" (CsCmdOK) and "ｷｬﾝｾﾙ(&Q)"
// (CsCmdCancel), neither taking Enter as the default button (Enter moves between fields). The
// caller lays them out and connects their clicks.
struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};
OkCancelButtons makeOkCancelButtons();

// A raised panel captioning a pane of a working screen (" [比準表設定]", " 用途編集" …).
QLabel* makeTitlePanel(const QString& text, const QString& name);

// The hourglass pointer for the length of a scope.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;
};

}  // namespace pel
