#pragma once

#include "gui/screens/methods/WorksheetScreen.h"

namespace pel {

class SekisanSheet;

// "積算価格算出表" (form 8-1): the cost approach of each neighbourhood area of a case, on the
// worksheet frame. Three cards: the building-land cases (a row a case), the recently developed
// estate and the prospective building land; under them the decision panel: the adopted block
// (options 0 to 2, F_SAIYO), the cost price F_SEKISAN and the reason F_RIYU. Once a block is
// adopted the price box is read-only and shows that block's price. Saving copies the price box
// into the area's F_SEKISAN_KAKAKU with the worksheet row. The hub opens it by name; Disp(obFrm,
// szPath).
class FrmSekisan : public WorksheetScreen {
    Q_OBJECT
public:
    explicit FrmSekisan(QWidget* parent = nullptr);
    ~FrmSekisan() override;

    SekisanSheet& sekisanSheet() const;

    // The option i adopted: the price box read-only, F_SAIYO := i (the record puts the block's
    // price into F_SEKISAN and so into the box).
    void ApplySaiyo(int i);

protected:
    QWidget* buildDecisionPanel() override;
    void optionClicked(int i) override { ApplySaiyo(i); }
    void showColumn(const QString& szColumn) override;
    QVariant decidedPrice() const override;
    qint32 sentenceKind() const override;
    void printArea(CoRpt& obRpt, ClsTOMJyokyo& obArea, qint32 ePrintMode) override;
    QString printedForm() const override { return QStringLiteral("様式第８号－１"); }
    QStringList cardTitles() const override;
    QWidget* cardNotes(int g) override;
};

}  // namespace pel
