#pragma once

#include <QDialog>
#include <QList>

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace pel {

// "一括入力設定": the survey date, person in charge and extension number that the per-page survey
// settings put on every marked page at once. Fields left empty (or 0) change nothing there.
// Its position is kept in WindowPos.ini: restored when it is made, stored when it goes.
//
//     FrmKobetsuSetteiDlg dlg(this);
//     if (dlg.Disp() == 1)
//         use dlg.ChousaEra(), dlg.ChousaYY() …;
class FrmKobetsuSetteiDlg : public QDialog {
    Q_OBJECT
public:
    explicit FrmKobetsuSetteiDlg(QWidget* owner = nullptr);
    ~FrmKobetsuSetteiDlg() override;

    // Empties the fields (the era list from the master cache, no era chosen), shows the dialog
    // modally and answers 1 after OK, 2 after Cancel or the close box. The dialog is only hidden.
    int Disp();

    // The chosen era, right-trimmed; "" when none.
    QString ChousaEra() const;
    qint32 ChousaYY() const;
    qint32 ChousaMM() const;
    qint32 ChousaDD() const;
    QString Tantou() const;
    QString Naisen() const;

private:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QComboBox* m_era;
    QSpinBox* m_year;
    QSpinBox* m_month;
    QSpinBox* m_day;
    QLineEdit* m_tantou;
    QLineEdit* m_naisen;
    QList<QWidget*> m_order;  // Enter moves along this order
    int m_result = 2;
};

}  // namespace pel
