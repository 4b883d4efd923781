#include "gui/shell/MDIFormMain.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/db/journal/FileState.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/ScreenKeys.h"
#include "gui/platform/TypedEntry.h"
#include "gui/shell/FrmConnect.h"
#include "gui/shell/MduStartUpGui.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStatusBar>
#include <QThread>
#include <QTime>
#include <QTimer>
#include <QWindow>

#include <cmath>

namespace pel {

namespace {

MDIFormMain* g_frame = nullptr;

const QString kHubForm = QStringLiteral("FrmFileSelect");

// Creates the form by name; the hub alone is also displayed (with no arguments). A hub that is not
// yet part of the program leaves the frame without one.
void OpenFormByName(const QString& szFormName) {
    if (szFormName == kHubForm && !isFormRegistered(szFormName))
        return;
    QWidget* form = CreateFormByName(szFormName);
    if (form && szFormName == kHubForm)
        callDisp(form, nullptr, QString());
}

QLabel* addPanel(QStatusBar* bar, int stretch, bool permanent) {
    auto* panel = new QLabel(bar);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (permanent)
        bar->addPermanentWidget(panel, stretch);
    else
        bar->addWidget(panel, stretch);
    return panel;
}

}  // namespace

MDIFormMain::MDIFormMain(QWidget* parent)
    : QMainWindow(parent), m_mdi(new QMdiArea(this)), m_clock(new QTimer(this)) {
    setObjectName(QStringLiteral("MDIFormMain"));
    setWindowTitle(AppContext::frameCaption());
    setWindowState(Qt::WindowMaximized);
    setCentralWidget(m_mdi);
    QStatusBar* bar = statusBar();
    m_message = addPanel(bar, 1, false);
    m_insert = addPanel(bar, 0, true);
    m_numLock = addPanel(bar, 0, true);
    m_date = addPanel(bar, 0, true);
    m_time = addPanel(bar, 0, true);
    showKeyStates();
    showClock();
    connect(m_clock, &QTimer::timeout, this, &MDIFormMain::showClock);
    m_clock->start(1000);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        // A screen disabled for an act (a print, a long read) takes the focus from its box.
        if (old && !now && !old->isEnabled() && old->window() == this) {
            m_focusBeforeDisabled = old;
            m_focusWhileDisabled.clear();
        } else if (now && now->window() == this && now != m_focusWhileDisabled) {
            m_focusBeforeDisabled.clear();
        }
    });
    if (!g_frame) {
        g_frame = this;
        // Told on the thread that waits; shown on the window's own.
        setLeaseWaitNotice([this](const QString& file, bool waiting) {
            QMetaObject::invokeMethod(this, "showLeaseWait",
                                      QThread::currentThread() == thread() ? Qt::DirectConnection : Qt::QueuedConnection,
                                      Q_ARG(QString, file), Q_ARG(bool, waiting));
        });
    }
}

MDIFormMain::~MDIFormMain() {
    if (g_frame == this) {
        setLeaseWaitNotice({});
        g_frame = nullptr;
    }
}

void MDIFormMain::showLeaseWait(const QString& file, bool waiting) {
    if (waiting) {
        m_beforeLeaseWait = SBarMsg();
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Set as every status line is, painted at once: the waiting thread sleeps meanwhile.
        SBarMsg(QStringLiteral("ほかのプログラムが '%1' を使っているため、空くのを待っています・・・")
                    .arg(QDir::toNativeSeparators(file)));
    } else {
        QGuiApplication::restoreOverrideCursor();
        SBarMsg(m_beforeLeaseWait);
    }
}

MDIFormMain* MDIFormMain::current() {
    return g_frame;
}

void MDIFormMain::Disp() {
    OpenFormByName(kHubForm);
    showMaximized();

    const QString connectIni = findProgramFile(QStringLiteral("Connect.ini"));
    const QString section = QStringLiteral("接続確認");
    const QString key = QStringLiteral("接続");
    if (!FileExists(connectIni))
        WriteIni(section, key, connectIni, QStringLiteral("0"));
    const long ask = std::lround(Val(ReadIni(section, key, connectIni)));
    intSelect = 1;
    if (ask == 1) {
        FrmConnect dialog(this);
        dialog.Disp();
    }
    if (intSelect != 0)
        CheckNewVersion(1);
}

bool MDIFormMain::CheckUnload() {
    return MsgBox(QStringLiteral("ｼｽﾃﾑを終了しますか？"), vbYesNo | vbQuestion) == vbYes;
}

void MDIFormMain::SBarClear() {
    m_message->clear();
}

QString MDIFormMain::SBarMsg() const {
    return m_message->text();
}

void MDIFormMain::SBarMsg(const QString& szMsg) {
    m_message->setText(szMsg);
    statusBar()->repaint();
}

void MDIFormMain::closeEvent(QCloseEvent* event) {
    // The figure being typed is taken before the question takes the activation from its box (the
    // screens' saves on closing then find it taken); a figure refused keeps the program open.
    if (!takeTypedEntry(this)) {
        event->ignore();
        return;
    }
    // Only the window system's close is the user's: a close from code is never questioned.
    if (event->spontaneous() && !CheckUnload()) {
        event->ignore();
        return;
    }
    if (!UnloadAllForms()) {
        event->ignore();
        return;
    }
    SaveFormPos(this);
    event->accept();
    QCoreApplication::quit();
}

bool MDIFormMain::eventFilter(QObject* watched, QEvent* event) {
    // A screen's close box: the screen saves what it shows as it closes, so the figure being typed
    // in it is taken first, and a figure refused keeps it open with the user in the box.
    if (event->type() == QEvent::Close) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(watched);
            sub && sub->mdiArea() == m_mdi && sub->widget() && !takeTypedEntry(sub->widget())) {
            event->ignore();
            return true;
        }
        return QMainWindow::eventFilter(watched, event);
    }
    // A press of the mouse anywhere in the program, a menu bar's Alt key and a button's own Alt
    // key take the figure being typed before the focus moves or an act reads the box: a figure
    // refused keeps the press (its release and a double-click with it) from going any further.
    if (!takeTypedBeforePress(watched, event))
        return true;
    if (event->type() == QEvent::KeyPress && inFrame(watched) && moveToAnotherScreen(static_cast<QKeyEvent*>(event)))
        return true;
    // The frame activated again while the act still holds the screen (its preview closed, the
    // window system giving the frame back): the focus goes to the first widget that takes it, a
    // place the user never chose.
    if (event->type() == QEvent::FocusIn && m_focusBeforeDisabled && !m_focusBeforeDisabled->isEnabled() &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason && inFrame(watched) &&
        watched->isWidgetType())
        m_focusWhileDisabled = static_cast<QWidget*>(watched);
    // The act that disabled the screen is over, the screen open: the focus goes back to its box.
    if (event->type() == QEvent::EnabledChange && watched == m_focusBeforeDisabled) {
        QWidget* box = m_focusBeforeDisabled;
        const QWidget* focus = box->window()->focusWidget();
        if (box->isEnabled() && box->isVisible() && (!focus || focus == m_focusWhileDisabled)) {
            m_focusBeforeDisabled.clear();
            m_focusWhileDisabled.clear();
            box->setFocus(Qt::OtherFocusReason);
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Insert &&
        !static_cast<QKeyEvent*>(event)->isAutoRepeat() && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->hasFocus()) {
        m_overwrite = !m_overwrite;
        showKeyStates();
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MDIFormMain::inFrame(const QObject* watched) const {
    if (watched->isWindowType())
        return watched == windowHandle();
    return watched->isWidgetType() && static_cast<const QWidget*>(watched)->window() == this;
}

bool MDIFormMain::moveToAnotherScreen(const QKeyEvent* key) {
    // The program's own keys, whatever the platform binds (the MDI area's Ctrl+Tab waits for Ctrl's
    // release, and X11 has no Ctrl+F6): each press moves at once.
    switch (screenStepOf(key)) {
    case ScreenStep::Next: m_mdi->activateNextSubWindow(); return true;
    case ScreenStep::Previous: m_mdi->activatePreviousSubWindow(); return true;
    case ScreenStep::None: return false;
    }
    return false;
}

bool MDIFormMain::UnloadAllForms() {
    // Unloading a form may unload others (a screen closing its dialogs), so the forms are held
    // weakly and each is looked at again when its turn comes.
    // The newest screens are asked first, so that one refusing keeps the hub that opened it.
    QList<QPointer<QWidget>> forms;
    const QList<QMdiSubWindow*> windows = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if ((*it)->widget())
            forms << (*it)->widget();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const Qt::WindowType type = window->windowType();
        if (qobject_cast<MDIFormMain*>(window) || type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop)
            continue;
        if (!window->parentWidget() || qobject_cast<QDialog*>(window))
            forms << window;
    }
    for (const QPointer<QWidget>& form : forms) {
        try {
            if (form && form != this) {
                UnloadFormEx(form);
                // A form that refused its close is still shown: the shut-down stops there.
                if (form && form->isVisible())
                    return false;
            }
        } catch (...) {
            // A form that cannot be unloaded is passed over; the shut-down goes on.
        }
    }
    return true;
}

void MDIFormMain::showKeyStates() {
    m_insert->setText(QStringLiteral("INS"));
    m_insert->setEnabled(!m_overwrite);
    // The keyboard's lock states cannot be read on every platform; the panel keeps its place.
    m_numLock->setText(QStringLiteral("NUM"));
    m_numLock->setEnabled(false);
}

void MDIFormMain::showClock() {
    m_date->setText(QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
    m_time->setText(QTime::currentTime().toString(QStringLiteral("H:mm")));
}

void statusBarMessage(const QString& szMsg) {
    if (MDIFormMain* frame = MDIFormMain::current())
        frame->SBarMsg(szMsg);
}

void statusBarClear() {
    if (MDIFormMain* frame = MDIFormMain::current())
        frame->SBarClear();
}

}  // namespace pel
