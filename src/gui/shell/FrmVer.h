#pragma once

#include <QDialog>

namespace pel {

// "このｼｽﾃﾑについて": the product title, the running version ("ﾊﾞｰｼﾞｮﾝ：" major.minor.revision)
// and the program folder ("実行環境："), with a button that runs the newest-version check on
// demand. Its position is kept in WindowPos.ini.
class FrmVer : public QDialog {
    Q_OBJECT
public:
    explicit FrmVer(QWidget* owner = nullptr);

    // Restores the position, shows the dialog modally and saves the position when it closes.
    void Disp();
};

}  // namespace pel
