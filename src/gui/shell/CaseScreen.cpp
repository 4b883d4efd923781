#include "gui/shell/CaseScreen.h"

#include "core/common/MduDBCom.h"
#include "core/common/KnownErrors.h"
#include "core/common/MduMain.h"
#include "core/platform/db/DbError.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/ReportErrors.h"
#include "gui/shell/MDIFormMain.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMetaObject>
#include <QVBoxLayout>

namespace pel {

void showInFrame(QWidget* screen) {
    if (MDIFormMain* frame = MDIFormMain::current()) {
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
        if (!sub)
            sub = frame->mdiArea()->addSubWindow(screen);
        sub->showMaximized();
        frame->mdiArea()->setActiveSubWindow(sub);
        return;
    }
    screen->showMaximized();
}

bool runFileTool(QWidget* screen, const QString& id, const std::function<void()>& save) {
    if (id == QStringLiteral("ID_FILE_HOME")) {
        UnloadFormEx(screen);
    } else if (id == QStringLiteral("ID_FILE_EXIT")) {
        if (MDIFormMain* frame = MDIFormMain::current())
            frame->close();
    } else if (id == QStringLiteral("ID_FILE_SAVE")) {
        save();
    } else {
        return false;
    }
    return true;
}

bool saveOrLeaveUnsaved(const std::function<bool()>& save, const QString& question) {
    KnownCauseHeld held;
    try {
        if (save())
            return true;
    } catch (const std::exception& e) {
        if (!KnownCauseHeld::hold(e)) {
            ShowUnknownError(e, kContactText);
            return false;
        }
    }
    if (!held.held())
        return false;
    const QStringList lines = {QStringLiteral("変更した内容を保存できませんでした。"), held.text(), QString(), question,
                               QStringLiteral("（「いいえ」を選ぶと、変更した内容はそのまま画面に残ります。）")};
    return MsgBox(lines.join(QStringLiteral("\r\n")), vbYesNo | vbExclamation | vbDefaultButton2) == vbYes;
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
    unloadSteps();
    event->accept();
}

void CaseScreen::unloadSteps() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    if (m_db)
        saveReporting();
    CloseDatabase(m_db);
    returnToCaller(m_obFrm);
    m_obFrm = nullptr;
}

}  // namespace pel
