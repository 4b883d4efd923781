#pragma once

#include "gui/shell/CaseScreen.h"

class QButtonGroup;
class QLineEdit;

namespace pel {

// "ｵﾌﾟｼｮﾝ書式設定": the print options of one case (CasePrintOptions): prints by land category, the
// replacement titles of the region and use captions, and the replacement title of the
// nearest-station factor. A case screen (CaseScreen): closing saves the options, and the hub's
// LoadData then reads whether prints by land category are on.
class FrmSettei : public CaseScreen {
    Q_OBJECT
public:
    explicit FrmSettei(QWidget* parent = nullptr);

    // The controls from the title row; reading errors raise.
    void LoadOptions();
    // The controls into the title row; a failure raises.
    bool SaveOptions();

protected:
    void loadCase() override { LoadOptions(); }
    bool saveCase() override { return SaveOptions(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QButtonGroup* m_option[3];  // OptOptionPrint01 … 03, buttons 0 and 1
    QLineEdit* m_titles[3];     // OptTextPrint02(0), OptTextPrint02(1), OptTextPrint03(0)
};

}  // namespace pel
