#pragma once

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace pel {

// "印刷設定": the paper ("A4", "B4", "A3") and the print scale kept for one report form in
// QjSystem.ini (sections "PaperSize" and "PaperScale", key = the form name). "OK" stores both;
// "キャンセル" and the close box store nothing. The dialog hides; its caller deletes it.
class FrmPrinterOpt : public QDialog {
    Q_OBJECT
public:
    explicit FrmPrinterOpt(QWidget* owner = nullptr);

    // Shows the settings of the form modally; true after "OK".
    bool Disp(const QString& szFormName);

private:
    void okClicked();
    void closeEvent(QCloseEvent* event) override;

    QComboBox* m_paper;
    QSpinBox* m_scale;
    QString m_formName;
    bool m_result = false;
};

}  // namespace pel
