#pragma once

#include <QDialog>

class QDoubleSpinBox;
class QSpinBox;

namespace pel {

// "印刷設定": the scale and shifts of form-kit pages in KP_PRINT.Ini of the program folder, section
// "印刷設定" ("倍率" 50 to 400 %, "X座標" and "Y座標" in millimetres). The window shows what is
// stored (a scale outside 50 to 400 as 100) and writes the three values back however it is closed.
class KP_PRNSET : public QDialog {
    Q_OBJECT
public:
    explicit KP_PRNSET(QWidget* owner = nullptr);

    // Reads the settings, shows the window modally and writes them when it closes.
    void Disp();
    // The inputs from KP_PRINT.Ini, and back.
    void LoadSettings();
    void SaveSettings();

private:
    QSpinBox* m_scale;
    QDoubleSpinBox* m_x;
    QDoubleSpinBox* m_y;
};

}  // namespace pel
