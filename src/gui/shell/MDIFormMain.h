#pragma once

#include <QMainWindow>
#include <QPointer>

class QKeyEvent;
class QMdiArea;
class QLabel;
class QTimer;

namespace pel {

// The frame: the MDI parent of every screen, with a status bar and neither menu bar nor toolbar.
// Besides being the parent it serves the whole program with the status-bar message (SBarMsg,
// SBarClear), the exit question (CheckUnload) and the orderly shut-down that unloads every other
// form. One frame is loaded for the run; current() finds it.
//
// The status bar has five panels: 1 the message text (the widest), 2 the insert-key state ("INS"
// while the Insert key has switched overwriting off, as it starts), 3 the num-lock state, 4 the
// date, 5 the time.
//
// Closing: the figure being typed in the focused box is taken first (takeTypedEntry), and one refused
// keeps the program open; then a close the user asks for at the window (its close box, Alt+F4, the
// window menu) asks the exit question and goes on only on Yes; a close from code is not questioned.
// A screen's own close box takes the figure typed in it the same way before the screen closes, and
// so does any press of the mouse in the program, or a menu bar's Alt key, before the focus moves:
// a figure refused keeps the press from going on (takeTypedBeforePress); so do the keys that move
// the focus to another screen: Ctrl+Tab, Ctrl+F6 (the next screen) and, with Shift, the previous.
// No wheel turn changes a figure or moves the focus: it scrolls what is under the pointer.
// An act that disables its screen for a while (a print) gives the focus back to the box that had
// it when the screen is enabled again, where the focus has gone nowhere else (the frame activated
// again meanwhile, as a preview closes, puts it nowhere the user chose). Once closing, every other
// form is unloaded (a form that refuses or fails is passed over), the frame's geometry is kept in
// WindowPos.ini and the program ends.
class MDIFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit MDIFormMain(QWidget* parent = nullptr);
    ~MDIFormMain() override;

    // The frame of the run; nullptr before it is loaded and after it is gone.
    static MDIFormMain* current();

    // Opens the hub (the form registered as "FrmFileSelect", when there is one), shows the frame
    // maximised and, unless declined, runs the newest-version check: Connect.ini (made with
    // "接続確認"/"接続" = "0" when missing) asks first, through FrmConnect, when that key reads as 1.
    void Disp();
    // "ｼｽﾃﾑを終了しますか？" (Yes/No, question icon, Yes the default); True on Yes.
    bool CheckUnload();
    void SBarClear();
    // The text of panel 1; setting it repaints the status bar at once, so that the message shows
    // during a long loop.
    QString SBarMsg() const;
    void SBarMsg(const QString& szMsg);

    // 1: run the newest-version check after start-up; 0: skip it. Set by FrmConnect.
    int intSelect = 0;

    QMdiArea* mdiArea() const { return m_mdi; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    // While an opening waits for a file another program holds (a lease, up to 45 seconds): the
    // busy pointer and a line naming the file in the status bar; both go as the wait ends.
    void showLeaseWait(const QString& file, bool waiting);

private:
    // Unloads every loaded form but the frame; errors are passed over. False when a form refused
    // to close (a screen whose save was refused keeps its edits for the user to mend).
    bool UnloadAllForms();
    // An event received by the frame's window or a widget in it (not a dialog's).
    bool inFrame(const QObject* watched) const;
    // Ctrl+Tab and Ctrl+F6 activate the next screen, with Shift the previous (ScreenKeys.h); True
    // when the key was one.
    bool moveToAnotherScreen(const QKeyEvent* key);
    void showKeyStates();
    void showClock();

    QMdiArea* m_mdi;
    QLabel* m_message;
    QLabel* m_insert;
    QLabel* m_numLock;
    QLabel* m_date;
    QLabel* m_time;
    QTimer* m_clock;
    bool m_overwrite = false;
    // The box that had the focus as its screen was disabled, until the focus goes anywhere, and
    // where the frame's activation put the focus while the screen was still disabled.
    QPointer<QWidget> m_focusBeforeDisabled;
    QPointer<QWidget> m_focusWhileDisabled;
    QString m_beforeLeaseWait;  // the status bar's line as a wait for a leased file began
};

// The frame's status bar from any screen (nothing without a frame).
void statusBarMessage(const QString& szMsg);
void statusBarClear();

}  // namespace pel
