/*
 * Four radio buttons offer the direction Enter moves the cursor in a grid, and the choice is kept
 * under a form name. ChooseSpreadDirect reads the stored code and passes it to Disp, which checks
 * the matching button and runs the dialog. The OK and cancel paths differ only in the m_ret they
 * leave for Disp to return. The buttons keep their state once the dialog is hidden, so
 * CursorDirect can be read afterwards.
 */
#include "gui/common/FrmSpreadCursor.h"

#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/TypedEntry.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pel {

FrmSpreadCursor::FrmSpreadCursor(QWidget* parent)
    : QDialog(parent),
      m_optUp(new QRadioButton(QStringLiteral("↑上"))),
      m_optDown(new QRadioButton(QStringLiteral("下↓"))),
      m_optLeft(new QRadioButton(QStringLiteral("←左"))),
      m_optRight(new QRadioButton(QStringLiteral("右→"))) {
    setObjectName(QStringLiteral("FrmSpreadCursor"));
    setWindowTitle(QStringLiteral("Enter押下後のｶｰｿﾙ方向設定"));
    setModal(true);

    m_optUp->setObjectName(QStringLiteral("OptUp"));
    m_optDown->setObjectName(QStringLiteral("OptDown"));
    m_optLeft->setObjectName(QStringLiteral("OptLeft"));
    m_optRight->setObjectName(QStringLiteral("OptRight"));

    // The four directions in a cross.
    auto* frame = new QGroupBox(QStringLiteral("ｶｰｿﾙの方向"));
    frame->setObjectName(QStringLiteral("FraCursor"));
    auto* cross = new QGridLayout(frame);
    cross->addWidget(m_optUp, 0, 1, Qt::AlignCenter);
    cross->addWidget(m_optLeft, 1, 0, Qt::AlignCenter);
    cross->addWidget(m_optRight, 1, 2, Qt::AlignCenter);
    cross->addWidget(m_optDown, 2, 1, Qt::AlignCenter);
    // The group is exclusive by default, so checking one button in Disp or by a click clears the
    // one checked before.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* opt : {m_optUp, m_optDown, m_optLeft, m_optRight})
        group->addButton(opt);

    auto* cmdOK = new QPushButton(QStringLiteral("OK(&O)"));
    cmdOK->setObjectName(QStringLiteral("CmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ(&C)"));
    cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    connect(cmdOK, &QPushButton::clicked, this, &FrmSpreadCursor::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmSpreadCursor::reject);
    leaveTypedFor(cmdCancel);

    auto* panel = new QFrame;
    panel->setObjectName(QStringLiteral("PanButtons"));
    auto* buttons = new QVBoxLayout(panel);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    buttons->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(panel);
    // The layout holds the dialog at its size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();

    DisableImNumSpin(this);
    RestoreFormPos(this);
}

FrmSpreadCursor::~FrmSpreadCursor() {
    SaveFormPos(this);
}

int FrmSpreadCursor::Disp(int nCode) {
    // Some button gets checked whatever the code: 0 or 4 lands on down as 2 does.
    switch (nCode) {
    case 1: m_optUp->setChecked(true); break;
    case 3: m_optLeft->setChecked(true); break;
    case 5: m_optRight->setChecked(true); break;
    default: m_optDown->setChecked(true); break;
    }
    // Cancel is assumed before each run: an OK from an earlier Disp must not be returned again if
    // the modal runner comes back without either button being used. The result of runModal itself
    // is not looked at.
    m_ret = 2;
    runModal(*this);
    return m_ret;
}

int FrmSpreadCursor::CursorDirect() const {
    if (m_optDown->isChecked())
        return 2;
    if (m_optRight->isChecked())
        return 5;
    if (m_optUp->isChecked())
        return 1;
    if (m_optLeft->isChecked())
        return 3;
    return 0;
}

void FrmSpreadCursor::cmdOKClick() {
    m_ret = 1;
    accept();
}

// Cancel, Esc and the close box all come here: the dialog is hidden and answers cancel.
void FrmSpreadCursor::reject() {
    m_ret = 2;
    QDialog::reject();
}

std::optional<int> ChooseSpreadDirect(QWidget* parent, const QString& formName) {
    FrmSpreadCursor dialog(parent);
    // The stored text goes through Val and CLng to become the code. Returning here skips the
    // store, so a cancel leaves the stored direction as it was.
    if (dialog.Disp(CLng(Val(GetSpreadDirect(formName)))) == 2)
        return std::nullopt;
    SetSpreadDirect(formName, qint16(dialog.CursorDirect()));
    return dialog.CursorDirect();
}

}  // namespace pel
