/*
 * Builds the start-up question dialog and hands its answer to the frame. Each button calls
 * answer(), which stores 1 or 0 in the frame's intSelect and closes the dialog, while reject()
 * swallows Esc so that only a button ends the modal loop started in Disp.
 */
#include "gui/shell/FrmConnect.h"

#include "gui/common/MduMainGui.h"
#include "gui/shell/MDIFormMain.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace pel {

// Asking for CustomizeWindowHint with no more than the title hint leaves out the system menu and
// the close box, so the window frame offers no way round the two buttons.
FrmConnect::FrmConnect(MDIFormMain* frame)
    : QDialog(frame, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint),
      m_frame(frame) {
    setObjectName(QStringLiteral("FrmConnect"));
    setWindowTitle(QStringLiteral("接続確認"));
    setModal(true);

    auto* lblTitle = new QLabel(QStringLiteral("インターネットとの接続確認を行いますか？"));
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setAlignment(Qt::AlignCenter);
    QFont big = lblTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    lblTitle->setFont(big);
    lblTitle->setStyleSheet(QStringLiteral("color: #800000;"));

    auto* lblMessage = new QLabel(QStringLiteral("※このフォームは、前回の接続確認で「いいえ」を選択したか、"
                                                 "インターネットとの接続が出来なかった場合に表示されます。"));
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);

    auto* yes = new QPushButton(QStringLiteral("はい"));
    yes->setObjectName(QStringLiteral("SSCommand_0"));
    auto* no = new QPushButton(QStringLiteral("いいえ"));
    no->setObjectName(QStringLiteral("SSCommand_1"));
    connect(yes, &QPushButton::clicked, this, [this] { answer(1); });
    connect(no, &QPushButton::clicked, this, [this] { answer(0); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(yes);
    buttons->addWidget(no);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTitle);
    layout->addWidget(lblMessage);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

void FrmConnect::Disp() {
    try {
        // rect() already has its final size here because the constructor ends with adjustSize().
        // Centring before the show therefore needs no correction afterwards.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        runModal(*this);
    } catch (...) {
        // Without the dialog the frame keeps its default: the check runs.
    }
}

void FrmConnect::reject() {
    // Esc is no answer: the dialog waits for one of its buttons.
}

// The answer is stored before accept() ends the modal loop, so whoever called Disp finds it in the
// frame on return.
void FrmConnect::answer(int intSelect) {
    if (m_frame)
        m_frame->intSelect = intSelect;
    accept();
}

}  // namespace pel
