#pragma once

#include <QDialog>

class QPlainTextEdit;

namespace pel {

class Database;

// "上書き確認": asked by an import when a row it is about to write is already stored. Shows which
// row (read from the caller's open database) and answers the button pressed: 1 上書き, 2 すべて
// 上書き, 3 無視, 4 すべて無視, 5 ｷｬﾝｾﾙ (also when the row is no longer there). The buttons are
// the only way out: no close box, and Esc does nothing.
//
//     FrmCopyDlg dlg(targetDb, this);
//     const int answer = dlg.Disp(QString::number(code), CopyDlgModeFor(kind));
class FrmCopyDlg : public QDialog {
    Q_OBJECT
public:
    explicit FrmCopyDlg(Database& obDB, QWidget* owner = nullptr);

    // Asks about the row with the key szCode in the table of the mode (1 T_MAIN, 3 T_KOUJI,
    // 4 T_KIJUN, 5 T_TORIJIREI, 6 T_SHUEKI); the answer 1 to 5.
    int Disp(const QString& szCode, qint32 eImportMode);

    QString questionText() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Database& m_db;
    QPlainTextEdit* m_imTxt;
    int m_result = 5;
};

}  // namespace pel
