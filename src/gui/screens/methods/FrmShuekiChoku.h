#pragma once

#include "core/methods/ShuekiChokuSheet.h"
#include "gui/screens/methods/WorksheetScreen.h"

#include <QHash>

class QComboBox;

namespace pel {

class EnterOrder;
class GuidePicture;

// "収益価格算出表(直接)" (form 7-1): the direct income approach of each neighbourhood area of a
// case, on the worksheet frame. Ten cards in a scrolling panel (the best use, the rent table's
// floors grid, the gross income, the rental-cases grid with the averages of their trial rents, the
// rates, the building's net income, the expenses, the land's net income, its income price and the
// remark), jump buttons above them and, always in view beside the area guide line, the land's
// income price. Under the cards the formula guide of the field that has the focus, in words and
// with the current values (GuideJP, GuideNum), drawn on a picture.
//
// Every box writes its column on a change by the user (ShuekiChokuSheet::fields); what the record
// recomputes comes back into every box and cell that shows it. Enter walks the 110 fields of the
// sheet's order. Saving ("保存中です・・・") copies the land's price per m² into the area's
// F_SHUEKI_KAKAKU with the worksheet row. The remark's stock sentences are of kind 15.
class FrmShuekiChoku : public WorksheetScreen {
    Q_OBJECT
public:
    explicit FrmShuekiChoku(QWidget* parent = nullptr);
    ~FrmShuekiChoku() override;

    ShuekiChokuSheet& chokuSheet() const;

    // The controls by kind and index: ImNum(i), ImTxt(i) (a line edit or a memo), Cbo(i), Spd(i).
    QWidget* control(const ChokuControl& c) const;
    NumberBox* ImNum(int i) const { return m_nums.value(i); }
    QWidget* ImTxt(int i) const { return m_txts.value(i); }
    QComboBox* Cbo(int i) const { return m_cbos.value(i); }
    EnterOrder* enterOrder() const { return m_order; }
    // The formula guide: the picture and the texts it shows.
    QWidget* guidePicture() const;
    QString guideJP() const;
    QString guideNum() const;

    // The title of the form this screen prints, as its print tools and the hub name it ("[第７号-１]",
    // "(7-1)印刷(&P)...", "(7号-1)"); the simplified income screen prints the same form.
    static QString FormTitle() { return QStringLiteral("様式第７号－１"); }

    // The formula of a column drawn on the guide (cleared, scrolled back to the top; nothing more
    // for "").
    void ShowGuide(const QString& szColumn);

protected:
    QWidget* buildDecisionPanel() override;
    bool decisionShownWhole() const override { return false; }
    void showColumn(const QString& szColumn) override;
    QVariant decidedPrice() const override;
    qint32 sentenceKind() const override { return ShuekiChokuSheet::kBunshoKbn; }
    void printArea(CoRpt& obRpt, ClsTOMJyokyo& obArea, qint32 ePrintMode) override;
    QString printedForm() const override { return FormTitle(); }
    void optionClicked(int) override {}
    QStringList cardTitles() const override;
    QWidget* cardContent(int i) override;
    QString jumpCaption(int i) const override;
    QString jumpToolTip(int i) const override;
    int jumpsPerRow() const override { return 5; }
    QWidget* besideGuide() override;
    QString savingStatus() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildBoxes();
    QWidget* lines(int card);
    void boxEdited(const ChokuField& f, const QVariant& value);
    void setBoxQuietly(const ChokuField& f, const QVariant& value);
    void showAverages();
    void gridFocused(int g, qint32 col, qint32 row);

    QHash<int, NumberBox*> m_nums;
    QHash<int, QWidget*> m_txts;
    QHash<int, QComboBox*> m_cbos;
    GuidePicture* m_picture = nullptr;
    EnterOrder* m_order = nullptr;
};

}  // namespace pel
