/*
 * Asks for a source and a destination folder, runs a backup or a restore between them, and tells
 * the caller how it ended. One dialog serves both kinds: Disp sets the mode, fills the boxes from
 * the stored choice and blocks in the modal loop. Meanwhile the start button hands what the boxes
 * hold to runBackupRestore, and only a completed run closes the dialog as accepted. The completed
 * flag carries that result back to Disp, which then stores the choice for next time.
 */
#include "gui/shell/FrmBackupRestore.h"

#include "core/common/MduMain.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduWnd.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

FrmBackupRestore::FrmBackupRestore(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), m_title(new QLabel), m_panBackupOpt(new QFrame) {
    setObjectName(QStringLiteral("FrmBackupRestore"));
    setModal(true);

    auto* panMainTitle = new QFrame;
    panMainTitle->setObjectName(QStringLiteral("PanMainTitle"));
    panMainTitle->setFrameShape(QFrame::StyledPanel);
    m_title->setObjectName(QStringLiteral("LblMainTitle"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.5);
    m_title->setFont(big);
    (new QHBoxLayout(panMainTitle))->addWidget(m_title);

    auto* folders = new QGridLayout;
    // Index 0 is the source and 1 the destination. Each pair takes two grid rows: for i = 1 the
    // label spans row 2, with the box and its button in row 3.
    for (int i = 0; i < 2; ++i) {
        m_lblTitle[i] = new QLabel;
        m_lblTitle[i]->setObjectName(QStringLiteral("LblTitle_%1").arg(i));
        m_text1[i] = new QLineEdit;
        m_text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_text1[i]->setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('0')) * 60);
        auto* browse = new QPushButton(QStringLiteral("参照(&R)..."));
        browse->setObjectName(QStringLiteral("CmdGetFolder_%1").arg(i));
        // Buttons in a QDialog are auto-default, so without this Enter on a focused browse button
        // would open the folder choice instead of starting the run.
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this, i] { cmdGetFolderClick(i); });
        folders->addWidget(m_lblTitle[i], 2 * i, 0, 1, 2);
        folders->addWidget(m_text1[i], 2 * i + 1, 0);
        folders->addWidget(browse, 2 * i + 1, 1);
    }

    m_panBackupOpt->setObjectName(QStringLiteral("PanBackupOpt"));
    m_panBackupOpt->setFrameShape(QFrame::StyledPanel);
    auto* options = new QVBoxLayout(m_panBackupOpt);
    const QString captions[2] = {QStringLiteral("ｻﾌﾞﾌｫﾙﾀﾞもﾊﾞｯｸｱｯﾌﾟ対象とする"),
                                 QStringLiteral("ﾊﾞｯｸｱｯﾌﾟ保存先を削除してﾊﾞｯｸｱｯﾌﾟを行う。")};
    for (int i = 0; i < 2; ++i) {
        m_chkOpt[i] = new QCheckBox(captions[i]);
        m_chkOpt[i]->setObjectName(QStringLiteral("ChkOpt_%1").arg(i));
        options->addWidget(m_chkOpt[i]);
    }

    auto* cmdOK = new QPushButton(QStringLiteral("開始(&O)"));
    cmdOK->setObjectName(QStringLiteral("CmdOK"));
    cmdOK->setDefault(true);
    auto* cmdCancel = new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"));
    cmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, &FrmBackupRestore::cmdOKClick);
    connect(cmdCancel, &QPushButton::clicked, this, &FrmBackupRestore::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);

    // The widgets above were made without a parent; installing this layout makes the dialog their
    // owner, which deletes them with itself.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(panMainTitle);
    layout->addLayout(folders);
    layout->addWidget(m_panBackupOpt);
    layout->addLayout(buttons);
    // Holds the dialog at its size hint, so it shrinks when the options panel is hidden for a
    // restore.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    RestoreFormPos(this);
}

FrmBackupRestore::~FrmBackupRestore() {
    SaveFormPos(this);
}

// Answers 0 for an unknown kind, without showing anything, 1 after a completed run and 2 when the
// user left without one.
int FrmBackupRestore::Disp(const QString& szBrPath, int nBackupRestoreKbn) {
    if (nBackupRestoreKbn != kBackupKbn && nBackupRestoreKbn != kRestoreKbn)
        return 0;
    // Cleared on each call, so that an earlier completed run is not reported again.
    m_completed = false;
    m_mode = qint16(nBackupRestoreKbn);
    const BackupRestoreChoice loaded = loadBackupRestoreChoice(m_mode, szBrPath);
    const bool backup = m_mode == kBackupKbn;
    const QString title = backup ? QStringLiteral("バックアップ") : QStringLiteral("復元");
    setWindowTitle(title);
    m_title->setText(title);
    m_lblTitle[0]->setText(backup ? QStringLiteral("バックアップするフォルダ：") : QStringLiteral("復元ﾃﾞｰﾀの入っているフォルダ："));
    m_lblTitle[1]->setText(backup ? QStringLiteral("バックアップ保存先：") : QStringLiteral("復元先フォルダ："));
    m_text1[0]->setText(loaded.source);
    m_text1[1]->setText(loaded.dest);
    m_chkOpt[0]->setChecked(loaded.subDirs);
    m_chkOpt[1]->setChecked(loaded.clearDir);
    m_panBackupOpt->setVisible(backup);
    adjustSize();

    runModal(*this);
    if (!m_completed)
        return 2;
    saveBackupRestoreChoice(choice());
    return 1;
}

// Escape and the window's close button come here too, not just the cancel button.
void FrmBackupRestore::reject() {
    m_completed = false;
    QDialog::reject();
}

// A restore hides the option boxes but they keep their loaded ticks, so both options are forced to
// False outside a backup.
BackupRestoreChoice FrmBackupRestore::choice() const {
    const bool backup = m_mode == kBackupKbn;
    return {m_mode, m_text1[0]->text(), m_text1[1]->text(), backup && m_chkOpt[0]->isChecked(),
            backup && m_chkOpt[1]->isChecked()};
}

void FrmBackupRestore::cmdGetFolderClick(int index) {
    const QString folder = BrowseFolder(m_text1[index]->text(), QString());
    // An empty answer keeps the path already in the box.
    if (!folder.isEmpty())
        m_text1[index]->setText(folder);
}

void FrmBackupRestore::cmdOKClick() {
    try {
        switch (runBackupRestore(choice())) {
        case BackupRestoreOutcome::Completed:
            m_completed = true;
            accept();
            break;
        // The dialog stays open with the focus in the source box, so the folders can be corrected
        // and the run started again.
        case BackupRestoreOutcome::CheckFailed:
            m_text1[0]->setFocus();
            break;
        case BackupRestoreOutcome::NotCompleted:
            break;
        }
    } catch (const std::exception& e) {
        // The error stops here rather than passing through Qt's event loop; the dialog stays open
        // and the run does not count as completed.
        ShowUnknownError(e, kContactText);
    }
}

}  // namespace pel
