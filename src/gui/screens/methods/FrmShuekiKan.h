#pragma once

#include "gui/screens/methods/WorksheetScreen.h"

namespace pel {

class ShuekiKanSheet;

// "収益価格算出表(間接)": the simplified income approach of each neighbourhood area of a case, on
// the worksheet frame. Three cards: the rental cases (a row a case), farmland and forest; under
// them the decision panel: the adopted block (options 0 to 2, F_SAIYO), the income price
// F_SHUEKI and the reason F_RIYU. With the forest block adopted the price box is read-only and
// follows the forest price; with the others the user types the price. The price stays in the
// worksheet; the area record is not written. The area list shows the symbols alone. The hub opens
// it by name; Disp(obFrm, szPath). Printing prints the direct income form of each area.
class FrmShuekiKan : public WorksheetScreen {
    Q_OBJECT
public:
    explicit FrmShuekiKan(QWidget* parent = nullptr);
    ~FrmShuekiKan() override;

    ShuekiKanSheet& shuekiKanSheet() const;

    // The selected option adopted: F_SAIYO := its index (0 when none); with the forest block the
    // price box read-only and F_SHUEKI := F_RIN_SHUEKI, else the box editable.
    void ApplySaiyo();

protected:
    QWidget* buildDecisionPanel() override;
    void optionClicked(int) override { ApplySaiyo(); }
    void showColumn(const QString& szColumn) override;
    void afterLoad() override;
    QVariant decidedPrice() const override { return {}; }
    qint32 sentenceKind() const override;
    void printArea(CoRpt& obRpt, ClsTOMJyokyo& obArea, qint32 ePrintMode) override;
    // Its pages are the direct income form's, so they are named as that screen names them.
    QString printedForm() const override;
    QStringList cardTitles() const override;
    QWidget* cardNotes(int g) override;
};

}  // namespace pel
