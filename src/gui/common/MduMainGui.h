#pragma once

#include <QPoint>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QComboBox;
class QDialog;
class QListWidget;
class QWidget;

namespace pel {

// The routines of the shared module that work on widgets: forms created by name, closing forms,
// focus, list and combo selection, and the one place where modal forms are run.

// ---- Forms created by name ----------------------------------------------------------------------

// What a form opened by name offers its caller. obFrm is the calling form (a screen hides it and
// shows it again on close), szPath the case folder, vArgs whatever else the form takes (a kind
// code). A modal form answers 1 (OK) or 2 (cancel); a screen that answers nothing gives Empty.
class NamedForm {
public:
    virtual ~NamedForm() = default;
    virtual QVariant Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) = 0;
};

// Makes a new, loaded instance of a form (not shown). Forms that are opened by name register a
// factory under their form name ("FrmFileSelect", "FrmMst" …) when the program starts.
using FormFactory = std::function<QWidget*()>;
void registerForm(const QString& szFormName, FormFactory factory);
void unregisterForm(const QString& szFormName);
// True when a factory is registered under the name, so that a caller can do without a form that
// is not part of the program yet.
bool isFormRegistered(const QString& szFormName);

// A new instance of the form registered under the name, not yet shown; its objectName is the form
// name unless the form gave itself one. A form that is not a dialog is unloaded when it is closed
// (its close box, close()): it no longer counts as open and is deleted once control returns to the
// event loop. A dialog stays loaded when its buttons or its close box hide it, until its caller has
// read its result and unloads it. On failure nothing, after a message: lack of memory (error 7 or
// 50003) gets the out-of-memory box, anything else (an unknown name included) the fatal-error box.
QWidget* CreateFormByName(const QString& szFormName);

// Calls Disp of a form created by name. Raises error 91 when there is no form (a failed
// CreateFormByName) and 438 when the form has no Disp, so that the caller's handler reports it.
QVariant callDisp(QWidget* form, QWidget* obFrm, const QString& szPath, const QVariantList& vArgs = {});

// ---- Open forms ---------------------------------------------------------------------------------
// The open forms are the live windows of the program and the forms shown in MDI sub-windows that
// have not been unloaded; a form created by name that was closed is unloaded, one that is only
// hidden is not. A form is compared by address only, so a pointer to a form that was unloaded and
// deleted may still be passed.

// Unloads the form when it is among the open forms: it is closed (its close handlers run and may
// refuse), then deleted once control returns to the event loop; from then on it no longer counts
// as open. Nothing for a null form or one that is no longer open. Never reports an error.
void UnloadFormEx(QWidget* obFrm);

// True when the window belongs to an open form.
bool IsOwnWindow(const QWidget* hWnd);

// Activates the form (its sub-window in the MDI area, and the window it lies in), then gives the
// focus to the control; either may be null.
void SetFocusEx(QWidget* obFrm, QWidget* obCtl);

// ---- Lists and combos ---------------------------------------------------------------------------
// Each item's number (its ItemData) is kept in Qt::UserRole.

// The number of the selected item; 0 when nothing is selected.
qint32 GetListItemData(const QComboBox* obList);
qint32 GetListItemData(const QListWidget* obList);
// The text of the selected item; "" when nothing is selected.
QString GetListText(const QComboBox* obList);
QString GetListText(const QListWidget* obList);
// Clears the selection, then selects the first item whose text equals szText exactly.
void SetListIndexByText(QComboBox* obList, const QString& szText);
void SetListIndexByText(QListWidget* obList, const QString& szText);
// "" clears the selection. Otherwise clears it and selects the first item whose number equals the
// leading number of szCode (commas not skipped; a text that does not begin with a number counts 0).
void SetListIndexByData(QComboBox* obList, const QString& szCode);
void SetListIndexByData(QListWidget* obList, const QString& szCode);

// The position of a control in pixels from the corner of its form, through its containers, the
// form's own position not counted. Inside a scroll area it is the position within the scrolled
// contents, so that a screen can scroll the control into view.
QPoint GetCtlPosition(const QWidget* obCtl);

// ---- Modal forms --------------------------------------------------------------------------------

// Every modal form of the program is shown through runModal, which answers what QDialog::exec
// answers. Tests put a runner of their own in its place to answer the form: it receives the loaded
// dialog, acts on it as the user would (clicks a button, closes it) and returns the dialog's result.
// However the dialog goes without its act having taken what is typed (Esc, its close box), a figure
// left typed in one of its boxes is dropped as its ｷｬﾝｾﾙ drops it, nothing said (discardTypedOnHide).
using ModalRunner = std::function<int(QDialog&)>;
int runModal(QDialog& dialog);
// Installs a runner (empty: QDialog::exec); returns the one installed before.
ModalRunner setModalRunner(ModalRunner runner);

// Keeps a runner installed for a scope and puts the previous one back.
class ModalRunnerScope {
public:
    explicit ModalRunnerScope(ModalRunner runner) : m_previous(setModalRunner(std::move(runner))) {}
    ~ModalRunnerScope() { setModalRunner(std::move(m_previous)); }
    ModalRunnerScope(const ModalRunnerScope&) = delete;
    ModalRunnerScope& operator=(const ModalRunnerScope&) = delete;

private:
    ModalRunner m_previous;
};

}  // namespace pel
