#include "gui/screens/methods/FrmSekisan.h"

#include "core/common/CoRpt.h"
#include "core/methods/SekisanSheet.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/FormFields.h"
#include "gui/common/ReportErrors.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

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
    buildBody();
}

FrmSekisan::~FrmSekisan() = default;

SekisanSheet& FrmSekisan::sekisanSheet() const {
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
    auto* panel = new QGroupBox(QStringLiteral("積算価格及び採用理由"));
    panel->setObjectName(QStringLiteral("PanKettei"));
    panel->setStyleSheet(QStringLiteral("QGroupBox#PanKettei { color: rgb(192, 0, 0); }"));
    auto* layout = new QGridLayout(panel);

    auto* saiyo = new QGroupBox(QStringLiteral("採用する価格"));
    saiyo->setStyleSheet(QStringLiteral("QGroupBox { color: blue; }"));
    auto* saiyoLayout = new QVBoxLayout(saiyo);
    auto* group = new QButtonGroup(this);
    const QStringList captions = cardTitles();
    for (int i = 0; i < captions.size(); ++i) {
        auto* option = new QRadioButton(captions[i]);
        option->setObjectName(QStringLiteral("OptSaiyo_%1").arg(i));
        option->setStyleSheet(QStringLiteral("color: black;"));
        group->addButton(option, i);
        saiyoLayout->addWidget(option);
        m_options << option;
        connect(option, &QRadioButton::clicked, this, [this, i] {
            if (!showing())
                reportErrors([&] { ApplySaiyo(i); });
        });
    }
    layout->addWidget(saiyo, 0, 0, 2, 1);

    // Four places kept, none shown: the box holds the price as the record has it.
    m_price = new NumberBox(formatted(QStringLiteral("###,###,###,##0")), 4, 9999999999.0);
    m_price->setObjectName(QStringLiteral("ImNum_0"));
    m_price->setMinimum(-9999999999.0);
    m_price->setFieldName(QStringLiteral("積算価格"));
    connect(m_price, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!showing())
            reportErrors([&] { sheet().record().setCOLDATA(kSekisan, value); });
    });
    auto* price = new QHBoxLayout;
    price->addWidget(new QLabel(QStringLiteral("積算価格")));
    price->addWidget(m_price);
    price->addWidget(new QLabel(QStringLiteral("円/㎡")));
    price->addStretch();
    layout->addLayout(price, 0, 1);

    auto* reason = new QHBoxLayout;
    reason->addWidget(new QLabel(QStringLiteral("採用理由")), 0, Qt::AlignTop);
    QPlainTextEdit* box = makeReasonBox();
    box->setMinimumSize(292, 86);
    reason->addWidget(box, 1);
    reason->addWidget(makeSentenceButtons());
    layout->addLayout(reason, 1, 1);
    layout->setColumnStretch(1, 1);
    return panel;
}

void FrmSekisan::ApplySaiyo(int i) {
    if (i < 0 || i >= m_options.size())
        return;
    {
        const Quiet quiet(*this);
        m_options[i]->setChecked(true);
    }
    m_price->setReadOnly(true);
    m_price->setStyleSheet(QStringLiteral("background: rgb(255, 255, 192); color: rgb(0, 0, 255);"));
    sheet().record().setCOLDATA(kSaiyo, i);
}

void FrmSekisan::showColumn(const QString& szColumn) {
    WorksheetScreen::showColumn(szColumn);
    const QVariant value = sheet().record().COLDATA(szColumn);
    if (szColumn == kSaiyo) {
        const qint32 i = IsEmpty(value) ? 0 : CLng(value);
        {
            const Quiet quiet(*this);
            // A value outside the options selects none.
            for (QRadioButton* option : std::as_const(m_options)) {
                option->setAutoExclusive(false);
                option->setChecked(option == m_options.value(i));
                option->setAutoExclusive(true);
            }
        }
        // The stored adoption is the one shown, whatever the area before had adopted.
        if (loading())
            ApplySaiyo(i);
    } else if (szColumn == kSekisan) {
        const Quiet quiet(*this);
        m_price->setValue(IsEmpty(value) ? 0.0 : CDbl(value));
    } else if (szColumn == QStringLiteral("F_RIYU")) {
        setReasonQuietly(CStr(value));
    } else if (!loading() && (szColumn == QStringLiteral("F_TAKU1_SEKISAN") ||
                              szColumn == QStringLiteral("F_DAN_SEKISAN") ||
                              szColumn == QStringLiteral("F_MIKOM_SEKISAN"))) {
        const int checked = [this] {
            for (int k = 0; k < m_options.size(); ++k)
                if (m_options[k]->isChecked())
                    return k;
            return -1;
        }();
        if (checked >= 0)
            ApplySaiyo(checked);
    }
}

QVariant FrmSekisan::decidedPrice() const {
    return m_price->value();
}

void FrmSekisan::printArea(CoRpt& obRpt, ClsTOMJyokyo& obArea, qint32 ePrintMode) {
    obRpt.Print13(obArea, ePrintMode);
}

qint32 FrmSekisan::sentenceKind() const {
    return SekisanSheet::kBunshoKbn;
}

}  // namespace pel
