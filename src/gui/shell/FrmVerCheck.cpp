/*
 * Tells the user whether a newer version exists and offers the home page and the download. Disp
 * lets LoadMessage choose the text, centres the dialog and runs it modally. LoadMessage also keeps
 * the mode in m_mode, from which openDownload later picks the address that belongs to the message
 * shown. The dialog is left through closeDialog, which stores the check box.
 */
#include "gui/shell/FrmVerCheck.h"

#include "core/common/MduMain.h"
#include "core/platform/http/HttpGet.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/MduFtpVer.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ExternalOpener.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

// Section and key are shared by LoadMessage, which reads the switch, and closeDialog, which writes
// it; the two have to agree.
const QString kSwitchSection = QStringLiteral("FrmVerCheck");
const QString kSwitchKey = QStringLiteral("ExeOpen");

// Only web addresses are opened: a value of the downloaded file naming a local file or another
// protocol opens nothing.
void openWebAddress(const QString& address) {
    const QUrl url = http::webAddress(address);
    if (url.isValid())
        openExternal(url);
}

}  // namespace

// CustomizeWindowHint with only the title hint gives a title bar without a close box, in keeping
// with reject().
FrmVerCheck::FrmVerCheck(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("FrmVerCheck"));
    setWindowTitle(QStringLiteral("最新バージョン情報"));
    setModal(true);

    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("imTxt"));
    m_text->setReadOnly(true);
    m_text->setMinimumSize(420, 160);

    m_chk = new QCheckBox(QStringLiteral("起動時に最新バージョン情報を表示しない"));
    m_chk->setObjectName(QStringLiteral("Chk"));

    auto* home = new QPushButton(QStringLiteral("ブレンビクホームページへ"));
    home->setObjectName(QStringLiteral("Cmd_0"));
    m_download = new QPushButton(QStringLiteral("今すぐダウンロード"));
    m_download->setObjectName(QStringLiteral("Cmd_2"));
    auto* close = new QPushButton(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("Cmd_1"));
    connect(home, &QPushButton::clicked, this, &FrmVerCheck::openHomePage);
    connect(m_download, &QPushButton::clicked, this, &FrmVerCheck::openDownload);
    connect(close, &QPushButton::clicked, this, &FrmVerCheck::closeDialog);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(home);
    buttons->addWidget(m_download);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_chk);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
}

// The text is loaded and the size settled before centring, which uses the dialog's own rect(). An
// owner of 800 by 600 at (100, 100) and a dialog of 440 by 240 give (499, 399) - (219, 119) =
// (280, 280). Without an owner the position is left to the system.
void FrmVerCheck::Disp(int nMode) {
    LoadMessage(nMode);
    adjustSize();
    if (const QWidget* owner = parentWidget())
        move(owner->frameGeometry().center() - rect().center());
    runModal(*this);
}

void FrmVerCheck::LoadMessage(int nMode) {
    m_mode = nMode;
    QString message;
    // Up to date means a fixed text and no download. Every other mode reads its message from the
    // version data, "Msg" for kStartUpNewer and "Msg2" for the rest.
    if (nMode == kUpToDate) {
        message = QStringLiteral("現在のバージョンは最新です。");
        m_download->setEnabled(false);
    } else {
        message = ReadVersionKey(GetVerCheckProductCode(),
                                 nMode == kStartUpNewer ? QStringLiteral("Msg") : QStringLiteral("Msg2"));
        m_download->setEnabled(true);
    }
    m_text->setPlainText(VersionMessageText(message));
    // Only a stored 1 ticks the box, the value closeDialog writes for a ticked one.
    m_chk->setChecked(NzVal(GetAppSetting(kSwitchSection, kSwitchKey)) == 1.0);
}

// QDialog sends both the Escape key and a window close here; since the base method is not called,
// the dialog stays open.
void FrmVerCheck::reject() {
    // No close box and no cancel: only "閉じる" closes the dialog.
}

void FrmVerCheck::openHomePage() {
    openWebAddress(GetVerCheckHomePage());
}

void FrmVerCheck::openDownload() {
    // Uses the same mode test as LoadMessage, so that the "Msg" text goes with "DownloadUrl" and
    // "Msg2" with "DownloadUrl2".
    openWebAddress(ReadVersionKey(GetVerCheckProductCode(), m_mode == kStartUpNewer ? QStringLiteral("DownloadUrl")
                                                                                     : QStringLiteral("DownloadUrl2")));
}

void FrmVerCheck::closeDialog() {
    // An unticked box is written as 0 as well, so that clearing it replaces an earlier 1.
    SaveAppSetting(kSwitchSection, kSwitchKey, m_chk->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    accept();
}

}  // namespace pel
