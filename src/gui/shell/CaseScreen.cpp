#include "gui/shell/CaseScreen.h"

#include "core/common/MduDBCom.h"
#include "core/common/KnownErrors.h"
#include "core/common/MduMain.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/ReportErrors.h"
#include "gui/platform/TypedEntry.h"
#include "gui/shell/MDIFormMain.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pel {

namespace {

// A widget that only holds others (the scrolled page of a screen's body): no input of its own.
bool onlyHolds(const QWidget* w) {
    return qobject_cast<const QScrollArea*>(w);
}

// The first input or list of the screen in the order Tab goes: the first widget Tab can reach that
// is no button, else the first one Tab can reach; null when none can take the focus.
QWidget* firstInput(QWidget* screen) {
    QWidget* firstButton = nullptr;
    for (QWidget* w = screen->nextInFocusChain(); w != screen; w = w->nextInFocusChain()) {
        if (!screen->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() ||
            !w->isVisibleTo(screen) || w->focusProxy() || onlyHolds(w))
            continue;
        if (!qobject_cast<QAbstractButton*>(w))
            return w;
        if (!firstButton)
            firstButton = w;
    }
    return firstButton;
}

// A screen that has put the focus nowhere of its own (or on what cannot take it: the open button of
// its list, disabled until a row is chosen; or on the page that holds its inputs) opens with it in
// its first input or list, so that its keys and the menu's work before a click.
void focusFirstInput(QWidget* screen) {
    if (QWidget* held = screen->focusWidget();
        held && held->isEnabled() && held->isVisibleTo(screen) && !onlyHolds(held))
        return;
    if (QWidget* first = firstInput(screen))
        first->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void showInFrame(QWidget* screen) {
    if (MDIFormMain* frame = MDIFormMain::current()) {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        if (!sub)
            sub = frame->mdiArea()->addSubWindow(screen);
        sub->showMaximized();
        frame->mdiArea()->setActiveSubWindow(sub);
        focusFirstInput(screen);
        return;
    }
    screen->showMaximized();
    focusFirstInput(screen);
}

bool runFileTool(QWidget* screen, const QString& id, const std::function<void()>& save) {
    if (id == QStringLiteral("ID_FILE_HOME")) {
        UnloadFormEx(screen);
    } else if (id == QStringLiteral("ID_FILE_EXIT")) {
        if (MDIFormMain* frame = MDIFormMain::current())
            frame->close();
    } else if (id == QStringLiteral("ID_FILE_SAVE")) {
        if (takeTypedEntry(screen))
            save();
    } else {
        return false;
    }
    return true;
}

namespace {

// While it lives, the boxes that only tell something (an OK alone) are kept instead of shown, for
// the leaving step to say them in its one question; every other box and dialog is passed on.
class TellingBoxesHeld final : public Prompter {
public:
    TellingBoxesHeld() : m_next(&prompter()), m_previous(setPrompter(this)) {}
    ~TellingBoxesHeld() override { setPrompter(m_previous); }
    TellingBoxesHeld(const TellingBoxesHeld&) = delete;
    TellingBoxesHeld& operator=(const TellingBoxesHeld&) = delete;

    MsgResult messageBox(const MessageBoxRequest& request) override {
        if (request.buttons != MsgButtons::Ok)
            return m_next->messageBox(request);
        m_held << request;
        return vbOK;
    }
    QStringList openFiles(const FileDialogRequest& request) override { return m_next->openFiles(request); }
    QString saveFile(const FileDialogRequest& request) override { return m_next->saveFile(request); }
    QString chooseFolder(const QString& title, const QString& initialFolder) override {
        return m_next->chooseFolder(title, initialFolder);
    }
    std::optional<quint32> chooseColor(quint32 initial) override { return m_next->chooseColor(initial); }
    std::optional<FontChoice> chooseFont(const FontChoice& initial) override { return m_next->chooseFont(initial); }

    // What the kept boxes said, each text once.
    QString text() const {
        QStringList texts;
        for (const MessageBoxRequest& request : m_held)
            if (!texts.contains(request.text))
                texts << request.text;
        return texts.join(QStringLiteral("\r\n"));
    }
    // Shows the kept boxes after all, as they were asked for.
    void show() const {
        for (const MessageBoxRequest& request : m_held)
            m_next->messageBox(request);
    }
    // Shows a box that only tells, past the holding.
    void forward(const QString& text) const {
        m_next->messageBox(MessageBoxRequest::fromFlags(text, vbOKOnly | vbExclamation, defaultMessageTitle()));
    }

private:
    Prompter* m_next;
    Prompter* m_previous;
    QList<MessageBoxRequest> m_held;
};

// The known cause of a write that failed without raising (as noted), as knownCauseText says it; ""
// when none was noted or it is no known one. `unwritable` tells whether it is a place that cannot
// be written.
QString notedKnownCause(const std::exception_ptr& cause, bool& unwritable) {
    unwritable = false;
    if (!cause)
        return QString();
    try {
        std::rethrow_exception(cause);
    } catch (const std::exception& e) {
        unwritable = isUnwritablePlace(e);
        return knownCauseText(e);
    } catch (...) {
    }
    return QString();
}

}  // namespace

bool saveOrLeaveUnsaved(const std::function<bool()>& save, const QString& question, bool changed) {
    return saveOrLeaveUnsaved(save, question, [changed] { return changed; });
}

bool saveOrLeaveUnsaved(const std::function<bool()>& save, const QString& question,
                        const std::function<bool()>& changed) {
    clearWriteFailure();
    QString cause;
    {
        KnownCauseHeld held;
        TellingBoxesHeld told;
        bool saved = false;
        try {
            saved = save();
        } catch (const std::exception& e) {
            // Said as every error is, and so kept for the one question below.
            ShowUnknownError(e, kContactText);
        }
        if (saved) {
            // What a save that went through said is shown after all.
            told.show();
            if (held.held())
                told.forward(held.text());
            return true;
        }
        bool unwritable = held.unwritablePlace();
        cause = held.held() ? held.text() : notedKnownCause(takeWriteFailure(), unwritable);
        // Nothing of the user's is lost where the case cannot be written: what failed to be
        // stored is what the screen filled in by itself, and it fills it in again next time.
        if (unwritable && !changed())
            return true;
        if (cause.isEmpty())
            cause = told.text();
    }
    while (cause.endsWith(u'\n') || cause.endsWith(u'\r'))
        cause.chop(1);
    QStringList lines = {QStringLiteral("変更した内容を保存できませんでした。")};
    if (!cause.isEmpty())
        lines << cause;
    lines << QString() << question << QStringLiteral("（「いいえ」を選ぶと、変更した内容はそのまま画面に残ります。）");
    return MsgBox(lines.join(QStringLiteral("\r\n")), vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
}

bool saveBeforeOpening(const std::function<bool()>& save, bool changed) {
    if (changed)
        return save();
    clearWriteFailure();
    KnownCauseHeld held;
    TellingBoxesHeld told;
    // What the save said is said after all, unless it is left unsaid below.
    const auto sayHeld = [&] {
        told.show();
        if (held.held())
            told.forward(held.text());
    };
    bool saved = false;
    try {
        saved = save();
    } catch (...) {
        sayHeld();
        throw;
    }
    if (!saved) {
        bool unwritable = held.unwritablePlace();
        if (!held.held()) {
            // Looked at only: the screen may still say it.
            const std::exception_ptr noted = takeWriteFailure();
            notedKnownCause(noted, unwritable);
            noteWriteFailure(noted);
        }
        if (unwritable)
            return true;
    }
    sayHeld();
    return saved;
}

QString closeUnsavedQuestion() {
    return QStringLiteral("変更を保存せずに閉じますか？");
}

void sayWriteFailed(const QString& text) {
    if (const std::exception_ptr cause = takeWriteFailure()) {
        try {
            std::rethrow_exception(cause);
        } catch (const std::exception& e) {
            if (isKnownCause(e)) {
                ShowUnknownError(e, kContactText);
                return;
            }
        } catch (...) {
        }
    }
    MsgBox(text, vbExclamation);
}

void showCaller(QWidget* obFrm) {
    try {
        if (!obFrm || !IsOwnWindow(obFrm))
            return;
        if (auto* sub = qobject_cast<QMdiSubWindow*>(obFrm->parentWidget()))
            sub->show();
        obFrm->show();
    } catch (...) {
    }
}

void hideScreen(QWidget* screen) {
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->hide();
    screen->hide();
}

void returnToCaller(QWidget* obFrm) {
    try {
        if (!obFrm || !IsOwnWindow(obFrm))
            return;
        showCaller(obFrm);
        if (obFrm->metaObject()->indexOfMethod("LoadData()") >= 0)
            QMetaObject::invokeMethod(obFrm, "LoadData", Qt::DirectConnection);
    } catch (...) {
    }
}

CaseScreen::CaseScreen(const QString& formName, const QString& captionTitle,
                       const QList<ToolBarSet::ToolDef>& printTools, QWidget* parent)
    : QWidget(parent), m_captionTitle(captionTitle) {
    setObjectName(formName);
    setWindowTitle(captionTitle);
    m_tools = new ToolBarSet(this);
    readyWorkingScreenTools(*m_tools, printTools);
    connect(m_tools, &ToolBarSet::ToolClick, this, &CaseScreen::onToolClick);
    m_body = new QVBoxLayout(this);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_body->addWidget(m_tools->widget());
}

CaseScreen::~CaseScreen() {
    // A screen that goes without being closed (the program ending) must not hold its database.
    CloseDatabase(m_db);
}

QVariant CaseScreen::Disp(QWidget* obFrm, const QString& szPath, const QVariantList&) {
    Disp(obFrm, szPath);
    return QVariant();
}

void CaseScreen::Disp(QWidget* obFrm, const QString& szPath) {
    setWindowTitle(m_captionTitle + QStringLiteral(":【") + szPath + QStringLiteral("】"));
    m_szPath = szPath;
    m_obFrm = obFrm;
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Osmira.MDB"), false, false, true)) {
        CloseDatabase(m_db);
        UnloadFormEx(this);
        return;
    }
    applyCaseScreenState(*m_tools);
    statusBarClear();
    try {
        loadCase();
        m_asLoaded.take(this);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        CloseDatabase(m_db);
        UnloadFormEx(this);
        return;
    }
    showInFrame(this);
}

bool CaseScreen::saveReporting() {
    return saveReportingFailure([this] { return m_db && saveCase(); });
}

bool CaseScreen::dispatchTool(const QString&) {
    return false;
}

void CaseScreen::onToolClick(const QString& id) {
    try {
        if (!runFileTool(this, id, [this] { saveReporting(); }) && !dispatchTool(id))
            m_tools->reportUnknownTool(id);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void CaseScreen::closeEvent(QCloseEvent* event) {
    if (unloadSteps())
        event->accept();
    else
        event->ignore();
}

bool CaseScreen::unloadSteps() {
    if (m_unloaded)
        return true;
    // A figure refused keeps the screen, the user in the box to correct it.
    if (!takeTypedEntry(this))
        return false;
    if (m_db &&
        !saveOrLeaveUnsaved([this] { return saveCase(); }, closeUnsavedQuestion(), m_asLoaded.changedWhenAsked(this)))
        return false;
    m_unloaded = true;
    CloseDatabase(m_db);
    returnToCaller(m_obFrm);
    m_obFrm = nullptr;
    return true;
}

}  // namespace pel
