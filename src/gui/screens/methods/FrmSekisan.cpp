/*
 * Adds to the worksheet frame what is special to the cost approach: three cards, an adopted block
 * and the price that follows from it. A choice runs through ApplySaiyo into the record's F_SAIYO,
 * and the changes of the record come back through showColumn, which sets the option, price and
 * reason quietly so that they are not taken as input.
 */
#include "gui/screens/methods/FrmSekisan.h"

#include "core/common/CoRpt.h"
#include "core/methods/SekisanSheet.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/FormFields.h"

#include <QLabel>

namespace pel {

namespace {

const QString kSaiyo = QStringLiteral("F_SAIYO");
const QString kSekisan = QStringLiteral("F_SEKISAN");

}  // namespace

FrmSekisan::FrmSekisan(QWidget* parent)
    : WorksheetScreen(QStringLiteral("FrmSekisan"), QStringLiteral("積算価格算出表"),
                      {{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("[第８号-１] 積算価格算出表")},
                       {QStringLiteral("ID_FILE_PRINT"), QStringLiteral("(8-1)印刷(&P)...")}},
                      std::make_unique<SekisanSheet>(), parent) {
    // The body is built here because a virtual call made inside the base constructor would not
    // reach the overrides of this class.
    buildBody();
}

FrmSekisan::~FrmSekisan() = default;

SekisanSheet& FrmSekisan::sekisanSheet() const {
    // The cast holds because the constructor passes a SekisanSheet to the base class.
    return static_cast<SekisanSheet&>(sheet());
}

QStringList FrmSekisan::cardTitles() const {
    return {QStringLiteral("宅地地域内の土地"), QStringLiteral("最近造成された一団地の宅地"),
            QStringLiteral("宅地見込地地域内の土地")};
}

QWidget* FrmSekisan::cardNotes(int g) {
    if (g != SekisanSheet::kMikomi)
        return nullptr;
    auto* notes = new QLabel(QStringLiteral("※投下資本収益率は (1＋nc)で求められます。<br>"
                                            "※熟成度修正は (1＋r)<sup>m</sup>で求められます。<br>"
                                            "※前価係数は (1＋n'c)で求められます。"));
    notes->setTextFormat(Qt::RichText);
    return notes;
}

QWidget* FrmSekisan::buildDecisionPanel() {
    return makeDecisionPanel(QStringLiteral("積算価格及び採用理由"), QStringLiteral("積算価格"), kSekisan);
}

void FrmSekisan::ApplySaiyo(int i) {
    // Accepts 0 to 2, the positions of the three cards; an index of -1, meaning no option, changes
    // nothing.
    if (i < 0 || i >= cardTitles().size())
        return;
    selectOptionQuietly(i);
    lockPrice(true);
    sheet().record().setCOLDATA(kSaiyo, i);
}

void FrmSekisan::showColumn(const QString& szColumn) {
    WorksheetScreen::showColumn(szColumn);
    const QVariant value = sheet().record().COLDATA(szColumn);
    if (szColumn == kSaiyo) {
        // An area with no stored adoption counts as block 0.
        const qint32 i = IsEmpty(value) ? 0 : CLng(value);
        selectOptionQuietly(i);
        // The stored adoption is the one shown, whatever the area before had adopted.
        if (loading())
            ApplySaiyo(i);
    } else if (szColumn == kSekisan) {
        setPriceQuietly(IsEmpty(value) ? 0.0 : CDbl(value));
    } else if (szColumn == QStringLiteral("F_RIYU")) {
        setReasonQuietly(CStr(value));
    } else if (!loading() && (szColumn == QStringLiteral("F_TAKU1_SEKISAN") ||
                              szColumn == QStringLiteral("F_DAN_SEKISAN") ||
                              szColumn == QStringLiteral("F_MIKOM_SEKISAN"))) {
        // When a block's price changes after loading, the adoption is applied again so that the
        // decided price follows it. During loading this is left to F_SAIYO.
        if (selectedOption() >= 0)
            ApplySaiyo(selectedOption());
    }
}

QVariant FrmSekisan::decidedPrice() const {
    return priceBox()->value();
}

void FrmSekisan::printArea(CoRpt& obRpt, ClsTOMJyokyo& obArea, qint32 ePrintMode) {
    obRpt.Print13(obArea, ePrintMode);
}

qint32 FrmSekisan::sentenceKind() const {
    return SekisanSheet::kBunshoKbn;
}

}  // namespace pel
