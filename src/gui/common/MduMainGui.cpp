#include "gui/common/MduMainGui.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/platform/TypedEntry.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHash>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>

#include <new>

namespace pel {

namespace {

QHash<QString, FormFactory>& formFactories() {
    static QHash<QString, FormFactory> factories;
    return factories;
}

ModalRunner& modalRunner() {
    static ModalRunner runner;
    return runner;
}

// Set on a form once it is unloaded, for the time until it is deleted.
constexpr char kUnloadedProperty[] = "pelUnloaded";
// Set on a form created by name that deletes itself when closed.
constexpr char kDeletesOnCloseProperty[] = "pelDeletesOnClose";

bool isMemoryError(long number) {
    return number == 7 || number == 50003;
}

void showOutOfMemory() {
    MsgBox(QStringLiteral("ﾒﾓﾘが不足しています。\r\n"
                          "他のｱﾌﾟﾘｹｰｼｮﾝを終了するか\r\n"
                          "これ以上『ﾒｯｾｰｼﾞ登録ﾌｫｰﾑ』を開かないで下さい。\r\n"),
           vbOKOnly | vbExclamation);
}

QMdiSubWindow* subWindowOf(const QWidget* w) {
    return qobject_cast<QMdiSubWindow*>(w->parentWidget());
}

bool isForm(const QWidget* w) {
    return w->isWindow() || subWindowOf(w);
}

// A form closed by its close box or by close() is unloaded, while one that is only hidden stays
// loaded. Forms created by name delete themselves when a close is accepted; Qt takes the
// attribute back at that moment, so a form that had it and lost it is closed and only waiting to
// be deleted. An ignored close leaves the attribute, and hiding never touches it.
bool wasClosed(const QWidget* w) {
    return w->property(kDeletesOnCloseProperty).toBool() && !w->testAttribute(Qt::WA_DeleteOnClose);
}

// The open form at that address; compares addresses before touching anything, so that the address
// of a deleted form is safe to pass.
QWidget* findOpenForm(const QWidget* candidate) {
    if (!candidate)
        return nullptr;
    const QWidgetList all = QApplication::allWidgets();
    for (QWidget* w : all) {
        if (w == candidate)
            return isForm(w) && !w->property(kUnloadedProperty).toBool() && !wasClosed(w) ? w : nullptr;
    }
    return nullptr;
}

// The row to select: the first whose text or number matches, -1 when none does.
template <typename Match>
int firstRow(int count, Match matches) {
    for (int i = 0; i < count; ++i)
        if (matches(i))
            return i;
    return -1;
}

bool sameNumber(const QVariant& itemData, double value) {
    return double(itemData.toLongLong()) == value;
}

}  // namespace

// ---- Forms created by name ----------------------------------------------------------------------

void registerForm(const QString& szFormName, FormFactory factory) {
    formFactories().insert(szFormName, std::move(factory));
}

void unregisterForm(const QString& szFormName) {
    formFactories().remove(szFormName);
}

bool isFormRegistered(const QString& szFormName) {
    const auto it = formFactories().constFind(szFormName);
    return it != formFactories().constEnd() && *it;
}

QWidget* CreateFormByName(const QString& szFormName) {
    try {
        const auto it = formFactories().constFind(szFormName);
        if (it == formFactories().constEnd() || !*it)
            throw VbError(vberr::InvalidProcedureCall,
                          QStringLiteral("フォーム「%1」は登録されていません。").arg(szFormName));
        QWidget* form = (*it)();
        if (!form)
            throw VbError(vberr::ObjectNotSet,
                          QStringLiteral("フォーム「%1」を作成できませんでした。").arg(szFormName));
        if (form->objectName().isEmpty())
            form->setObjectName(szFormName);
        // A dialog is hidden by its buttons and by its close box before its caller reads the
        // result, so it stays loaded until the caller unloads it.
        if (!qobject_cast<QDialog*>(form)) {
            form->setAttribute(Qt::WA_DeleteOnClose);
            form->setProperty(kDeletesOnCloseProperty, true);
        }
        return form;
    } catch (const std::bad_alloc&) {
        showOutOfMemory();
    } catch (const std::exception& e) {
        const ErrorReport report = errorReport(e);
        if (isMemoryError(report.number))
            showOutOfMemory();
        else
            ShowFatalError(report.number, report.description, kContactText);
    }
    return nullptr;
}

QVariant callDisp(QWidget* form, QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) {
    if (!form)
        throw VbError(vberr::ObjectNotSet,
                      QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。"));
    auto* named = dynamic_cast<NamedForm*>(form);
    if (!named)
        throw VbError(438, QStringLiteral("オブジェクトは、このプロパティまたはメソッドをサポートしていません。"));
    return named->Disp(obFrm, szPath, vArgs);
}

// ---- Open forms ---------------------------------------------------------------------------------

void UnloadFormEx(QWidget* obFrm) {
    try {
        QWidget* form = findOpenForm(obFrm);
        if (!form)
            return;
        // A form in the MDI area closes with its sub-window, which asks the form itself.
        QWidget* window = subWindowOf(form);
        if (!window)
            window = form;
        if (!window->close())
            return;
        form->setProperty(kUnloadedProperty, true);
        // Deleted later: the form may be unloading itself from one of its own handlers.
        window->deleteLater();
    } catch (...) {
    }
}

bool IsOwnWindow(const QWidget* hWnd) {
    return findOpenForm(hWnd) != nullptr;
}

void SetFocusEx(QWidget* obFrm, QWidget* obCtl) {
    if (obFrm) {
        // A form in the MDI area is activated through its sub-window, as clicking it would.
        if (QMdiSubWindow* sub = subWindowOf(obFrm); sub && sub->mdiArea())
            sub->mdiArea()->setActiveSubWindow(sub);
        obFrm->window()->activateWindow();
    }
    if (obCtl)
        obCtl->setFocus();
}

// ---- Lists and combos ---------------------------------------------------------------------------

qint32 GetListItemData(const QComboBox* obList) {
    if (!obList || obList->currentIndex() < 0)
        return 0;
    return obList->itemData(obList->currentIndex(), Qt::UserRole).toInt();
}

qint32 GetListItemData(const QListWidget* obList) {
    if (!obList || obList->currentRow() < 0)
        return 0;
    return obList->item(obList->currentRow())->data(Qt::UserRole).toInt();
}

QString GetListText(const QComboBox* obList) {
    if (!obList || obList->currentIndex() < 0)
        return QString();
    return obList->itemText(obList->currentIndex());
}

QString GetListText(const QListWidget* obList) {
    if (!obList || obList->currentRow() < 0)
        return QString();
    return obList->item(obList->currentRow())->text();
}

void SetListIndexByText(QComboBox* obList, const QString& szText) {
    if (!obList)
        return;
    obList->setCurrentIndex(-1);
    obList->setCurrentIndex(firstRow(obList->count(), [&](int i) { return obList->itemText(i) == szText; }));
}

void SetListIndexByText(QListWidget* obList, const QString& szText) {
    if (!obList)
        return;
    obList->setCurrentRow(-1);
    obList->setCurrentRow(firstRow(obList->count(), [&](int i) { return obList->item(i)->text() == szText; }));
}

void SetListIndexByData(QComboBox* obList, const QString& szCode) {
    if (!obList)
        return;
    obList->setCurrentIndex(-1);
    if (szCode.isEmpty())
        return;
    const double code = Val(szCode);
    obList->setCurrentIndex(
        firstRow(obList->count(), [&](int i) { return sameNumber(obList->itemData(i, Qt::UserRole), code); }));
}

void SetListIndexByData(QListWidget* obList, const QString& szCode) {
    if (!obList)
        return;
    obList->setCurrentRow(-1);
    if (szCode.isEmpty())
        return;
    const double code = Val(szCode);
    obList->setCurrentRow(
        firstRow(obList->count(), [&](int i) { return sameNumber(obList->item(i)->data(Qt::UserRole), code); }));
}

QPoint GetCtlPosition(const QWidget* obCtl) {
    QPoint pos;
    for (const QWidget* w = obCtl; w && !isForm(w); w = w->parentWidget()) {
        const QWidget* parent = w->parentWidget();
        const auto* scroll = parent ? qobject_cast<const QScrollArea*>(parent->parentWidget()) : nullptr;
        if (scroll && scroll->viewport() == parent) {
            // The scrolled contents: where the control lies within them, whatever is scrolled.
            pos += w->pos() + QPoint(scroll->horizontalScrollBar()->value(), scroll->verticalScrollBar()->value());
            break;
        }
        pos += w->pos();
    }
    return pos;
}

// ---- Modal forms --------------------------------------------------------------------------------

int runModal(QDialog& dialog) {
    // However the dialog goes without its act (Esc, its close box), a figure left typed in it is
    // dropped as its ｷｬﾝｾﾙ drops it, never said over the window beneath.
    discardTypedOnHide(&dialog);
    // A copy: the runner may install another one while it runs.
    if (const ModalRunner runner = modalRunner())
        return runner(dialog);
    return dialog.exec();
}

ModalRunner setModalRunner(ModalRunner runner) {
    ModalRunner previous = std::move(modalRunner());
    modalRunner() = std::move(runner);
    return previous;
}

}  // namespace pel
