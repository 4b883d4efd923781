/*
 * Shows the worksheet of the indirect income price and keeps its decided price in step with the
 * adopted block. An option click, a change of F_RIN_SHUEKI after loading and the end of loading
 * lead to ApplySaiyo, which locks or frees the price box and, for the forest block, copies the
 * forest price into F_SHUEKI. The frame, the area list and the decision panel come from
 * WorksheetScreen.
 */
#include "gui/screens/methods/FrmShuekiKan.h"

#include "core/common/CoRpt.h"
#include "core/methods/ShuekiKanSheet.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/FormFields.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/methods/FrmShuekiChoku.h"

#include <QLabel>

namespace pel {

namespace {

const QString kSaiyo = QStringLiteral("F_SAIYO");
const QString kShueki = QStringLiteral("F_SHUEKI");
const QString kRinShueki = QStringLiteral("F_RIN_SHUEKI");
constexpr int kRinchi = 2;

double number(const QVariant& value) {
    // An empty column counts as 0, so that the price box can show it.
    return IsEmpty(value) ? 0.0 : CDbl(value);
}

}  // namespace

FrmShuekiKan::FrmShuekiKan(QWidget* parent)
    : WorksheetScreen(QStringLiteral("FrmShuekiKan"), QStringLiteral("収益価格算出表(間接)"),
                      {{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&R)...")},
                       {QStringLiteral("ID_FILE_PRINT"), QStringLiteral("印刷(&P)...")}},
                      std::make_unique<ShuekiKanSheet>(), parent) {
    AreaListKindDef kind = AreaListKind();
    kind.headers = QStringList{QStringLiteral("近隣地域符号")};
    kind.widths = QList<qint32>{2000};
    kind.sortable = false;
    pane().setListKind(kind);
    buildBody();
}

FrmShuekiKan::~FrmShuekiKan() = default;

ShuekiKanSheet& FrmShuekiKan::shuekiKanSheet() const {
    return static_cast<ShuekiKanSheet&>(sheet());
}

QStringList FrmShuekiKan::cardTitles() const {
    return {QStringLiteral("宅地地域内の土地"), QStringLiteral("農地地域内の土地"), QStringLiteral("林地地域内の土地")};
}

QWidget* FrmShuekiKan::cardNotes(int g) {
    if (g != ShuekiKanSheet::kRinchi)
        return nullptr;
    auto* note = new QLabel(QStringLiteral("※収益還元率は (1＋r)<sup>u</sup>－1で求められます。"));
    note->setTextFormat(Qt::RichText);
    return note;
}

QWidget* FrmShuekiKan::buildDecisionPanel() {
    return makeDecisionPanel(QStringLiteral("収益価格及び採用理由"), QStringLiteral("収益価格"), kShueki);
}

void FrmShuekiKan::ApplySaiyo() {
    // A negative index, as when no option is selected, is stored as 0.
    const int adopted = std::max(selectedOption(), 0);
    RecalculatingWorksheet& record = sheet().record();
    const bool forest = selectedOption() == kRinchi;
    lockPrice(forest);
    if (forest) {
        // The box does not echo: the decided price is stored here.
        setPriceQuietly(number(record.COLDATA(kRinShueki)));
        // Read back from the box, so the stored price is the number shown, after the box's own
        // rounding and limits.
        record.setCOLDATA(kShueki, priceBox()->value());
    }
    record.setCOLDATA(kSaiyo, adopted);
}

void FrmShuekiKan::showColumn(const QString& szColumn) {
    WorksheetScreen::showColumn(szColumn);
    // During loading this is left to afterLoad, which applies the stored option once.
    if (szColumn == kRinShueki && !loading())
        ApplySaiyo();
}

void FrmShuekiKan::afterLoad() {
    RecalculatingWorksheet& record = sheet().record();
    const QVariant saiyo = record.COLDATA(kSaiyo);
    const qint32 i = IsEmpty(saiyo) ? 0 : CLng(saiyo);
    selectOptionQuietly(i);
    // An index outside the cards, say 3, leaves F_SAIYO as stored. With 2 the call refreshes
    // F_SHUEKI before it is shown below.
    if (i >= 0 && i < cardTitles().size())
        ApplySaiyo();
    setPriceQuietly(number(record.COLDATA(kShueki)));
    setReasonQuietly(CStr(record.COLDATA(QStringLiteral("F_RIYU"))));
}

void FrmShuekiKan::printArea(CoRpt& obRpt, ClsTOMJyokyo& obArea, qint32 ePrintMode) {
    obRpt.Print12(obArea, ePrintMode);
}

QString FrmShuekiKan::printedForm() const {
    return FrmShuekiChoku::FormTitle();
}

qint32 FrmShuekiKan::sentenceKind() const {
    return ShuekiKanSheet::kBunshoKbn;
}

}  // namespace pel
