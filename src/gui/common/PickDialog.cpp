/*
 * Builds and runs a modal chooser around one combo box, while a derived class supplies the entries
 * and reacts to the choice. The constructor creates the combo box without placing it; layOut must
 * then receive a layout holding it, after which runPick can show the dialog. The button handlers
 * set m_result before they hide the window, and runPick returns it.
 */
#include "gui/common/PickDialog.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/TypedEntry.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

PickDialog::PickDialog(const QString& szFormName, const QString& szCaption, const QString& szNoChoice,
                       QWidget* owner)
    : QDialog(owner, kFixedDialogFlags), m_noChoice(szNoChoice) {
    setObjectName(szFormName);
    setWindowTitle(szCaption);
    setModal(true);
    m_cbo = new QComboBox;
}

PickDialog::~PickDialog() {
    // The widget is still whole here, because the QDialog part is destroyed after this body.
    SaveFormPos(this);
}

void PickDialog::layOut(QLayout* top) {
    auto* ok = new QPushButton(QStringLiteral("OK(&G)"));
    ok->setObjectName(QStringLiteral("CmdOK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    cancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(ok, &QPushButton::clicked, this, &PickDialog::okClicked);
    leaveTypedFor(cancel);
    connect(cancel, &QPushButton::clicked, this, [this] {
        cleared();
        m_result = 2;
        hide();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    DisableImNumSpin(this);
    adjustSize();
    RestoreFormPos(this);
}

int PickDialog::runPick() {
    // Reset for each run: the close box sets no result, so a 1 left from an earlier run would
    // otherwise be returned.
    m_result = 2;
    runModal(*this);
    return m_result;
}

DatabasePtr PickDialog::openListDatabase(const QString& szPath, const QString& szFile, const QString& szWhat) {
    if (!FolderExists(szPath)) {
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞが存在しません"), vbExclamation);
        return nullptr;
    }
    const QString file = AddBackslash(szPath) + szFile;
    if (!FileExists(file)) {
        const QString crLf = QStringLiteral("\r\n");
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞ") + crLf + szPath + crLf + QStringLiteral("には") + szWhat +
                   QStringLiteral("が存在しません。指定し直してください。"),
               vbExclamation);
        return nullptr;
    }
    DatabasePtr db;
    if (OpenCheckedDatabase(db, file, false, false, true))
        return db;
    // The caller gets null on this path, so whatever the failed opening left in db has to be
    // released here.
    CloseDatabase(db);
    return nullptr;
}

void PickDialog::reselect(int position) {
    // With 5 entries, position 4 is selected again and position 5 gives -1, which is no selection.
    m_cbo->setCurrentIndex(position < m_cbo->count() ? position : -1);
}

void PickDialog::okClicked() {
    if (m_cbo->currentIndex() < 0) {
        MsgBox(m_noChoice, vbExclamation);
        SetFocusEx(this, m_cbo);
        return;
    }
    // Runs before the result changes, so an error raised in picked() leaves m_result at 2.
    picked();
    m_result = 1;
    hide();
}

void PickDialog::closeEvent(QCloseEvent* event) {
    event->ignore();
    hide();
}

}  // namespace pel
