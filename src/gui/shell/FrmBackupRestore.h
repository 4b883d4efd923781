#pragma once

#include "core/shell/MduBackup.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pel {

// The dialog the hub opens to back a folder up (mode 1, "バックアップ") or to restore one (mode 2,
// "復元"): the source and destination folders, each with a 『参照』 button, and for a backup the
// options to include sub-folders and to empty the destination first. The start button checks the
// boxes, asks, runs the backup or restore and closes the dialog once it completed; otherwise the
// dialog stays open as it was. Its window position is kept in WindowPos.ini.
//
//     FrmBackupRestore dlg(hub);
//     if (dlg.Disp(folder, kBackupKbn) == 1)
//         ... // the hub shows the folders again
class FrmBackupRestore : public QDialog {
    Q_OBJECT
public:
    explicit FrmBackupRestore(QWidget* parent = nullptr);
    ~FrmBackupRestore() override;

    // Shows the dialog modally in the mode for the hub's folder szBrPath. 1 when a backup or
    // restore completed (its settings are then written), 2 when the user closed the dialog without
    // one; any other mode answers 0 without showing anything.
    int Disp(const QString& szBrPath, int nBackupRestoreKbn);

public slots:
    // Cancel, Esc and the close box hide the dialog without a completed run.
    void reject() override;

private:
    void cmdGetFolderClick(int index);
    void cmdOKClick();
    BackupRestoreChoice choice() const;

    QLabel* m_title;
    QLabel* m_lblTitle[2];
    QLineEdit* m_text1[2];
    QFrame* m_panBackupOpt;
    QCheckBox* m_chkOpt[2];
    qint16 m_mode = kBackupKbn;
    bool m_completed = false;
};

}  // namespace pel
