/*
 * Shows the about dialog and starts the newest-version check from it on request. The constructor
 * reads title, version and folder once, and Disp frames the modal run with restoring and saving
 * the window position.
 */
#include "gui/shell/FrmVer.h"

#include "core/common/AppContext.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduWnd.h"
#include "gui/shell/MduStartUpGui.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

FrmVer::FrmVer(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmVer"));
    setWindowTitle(QStringLiteral("このｼｽﾃﾑについて"));
    setModal(true);

    auto* icon = new QLabel;
    icon->setObjectName(QStringLiteral("Image1"));
    // Without an application icon the label stays empty and the title simply moves to the left.
    const QIcon appIcon = QApplication::windowIcon();
    if (!appIcon.isNull())
        icon->setPixmap(appIcon.pixmap(32, 32));

    auto* title = new QLabel(AppContext::appTitle());
    title->setObjectName(QStringLiteral("LblTitle"));
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    title->setFont(big);

    auto* version = new QLabel(QStringLiteral("ﾊﾞｰｼﾞｮﾝ：%1.%2.%3")
                                   .arg(AppContext::versionMajor)
                                   .arg(AppContext::versionMinor)
                                   .arg(AppContext::versionRevision));
    version->setObjectName(QStringLiteral("LblVersion"));
    QString folder = AppContext::current().programFolder();
    // Drops the closing slash for display, so "C:/App/" is shown as "C:/App" with the separators
    // of the platform. The size test keeps a lone "/" from becoming an empty text.
    if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    auto* path = new QLabel(QStringLiteral("実行環境：") + QDir::toNativeSeparators(folder));
    path->setObjectName(QStringLiteral("LblPath"));
    // Lets the user select and copy the path with the mouse.
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* check = new QPushButton(QStringLiteral("最新バージョンチェック"));
    check->setObjectName(QStringLiteral("Command2"));
    auto* close = new QPushButton(QStringLiteral("閉じる(&Q)"));
    close->setObjectName(QStringLiteral("CmdClose"));
    connect(check, &QPushButton::clicked, this, [] { CheckNewVersion(0); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto* head = new QHBoxLayout;
    head->addWidget(icon);
    head->addWidget(title);
    head->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(check);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addWidget(version);
    layout->addWidget(path);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The layout holds the dialog at its size hint, so a long folder path widens the window and
    // the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

// runModal comes back after the dialog has closed, so the position saved is where the user last
// left it. Restoring has to come before the run to have an effect on the dialog shown.
void FrmVer::Disp() {
    RestoreFormPos(this);
    runModal(*this);
    SaveFormPos(this);
}

}  // namespace pel
