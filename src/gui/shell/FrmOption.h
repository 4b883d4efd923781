#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;

namespace pel {

// "設定": the installation's settings in QjSystem.ini of the program folder: the card folder, the
// user's company (address, name, telephone, fax: the defaults of a new case title) and the
// prefecture (effective on the next start). Confirming a new card folder prepares it at once
// (EnsureCardFolder); when that fails the previous card folder is put back, in the settings and in
// the running program, and the dialog stays open for another folder. Cancel and the close box write
// nothing. Its position is kept in WindowPos.ini.
class FrmOption : public QDialog {
    Q_OBJECT
public:
    explicit FrmOption(QWidget* owner = nullptr);

    // Fills the dialog (LoadSettings) and shows it modally; returns when it is hidden. The caller
    // deletes it afterwards.
    void Disp();
    // The controls from the settings: the card folder (the program folder's "Card" when none is
    // stored), the company values, and the prefecture named in the settings ("ミルダ県" when none;
    // no item selected when the name is not among the prefectures).
    void LoadSettings();

private:
    void browse();
    // The OK button: checks and stores; hides the dialog when everything was stored.
    void confirm();
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* m_cardPath;
    QList<QLineEdit*> m_company;  // ImTxt(0) address, (1) name, (2) telephone, (3) fax
    QComboBox* m_ken;
    QProgressBar* m_progress;
    QLabel* m_msg;
    QList<QWidget*> m_order;  // Enter moves along this order
};

}  // namespace pel
