/*
 * Edits the scale and the horizontal and vertical shift applied to printed pages, all kept in the
 * print ini file. Disp loads the three values, runs the window modally and then saves whatever the
 * inputs hold, so there is no way to leave without writing. The inputs are the only copy in
 * between, which is why SaveSettings should follow a LoadSettings.
 */
#include "gui/reports/KP_PRNSET.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/reports/MduPrint.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"

#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pel {

namespace {

// Loading and saving share these keys, so a renamed key would lose the values already stored.
const QString kScale = QStringLiteral("倍率");
const QString kX = QStringLiteral("X座標");
const QString kY = QStringLiteral("Y座標");

QDoubleSpinBox* shiftInput(const char* name) {
    auto* input = new QDoubleSpinBox;
    input->setObjectName(QLatin1String(name));
    // Values beyond the range are clamped and, with one decimal, rounded: a stored 12.34 shows as
    // 12.3 and is written back that way.
    input->setRange(-999.9, 999.9);
    input->setDecimals(1);
    input->setAlignment(Qt::AlignRight);
    input->setMinimumWidth(70);
    return input;
}

QLabel* note(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("color: #800000;"));
    return label;
}

}  // namespace

KP_PRNSET::KP_PRNSET(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("KP_PRNSET"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setModal(true);

    auto* scale = new WholeNumberBox;
    scale->setFieldName(QStringLiteral("印刷物の倍率"));
    m_scale = scale;
    m_scale->setObjectName(QStringLiteral("imNumber1_0"));
    m_scale->setRange(50, 400);
    m_scale->setAlignment(Qt::AlignRight);
    m_scale->setMinimumWidth(70);
    m_x = shiftInput("imNumber1_1");
    m_y = shiftInput("imNumber1_2");

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("印刷物の倍率")), 0, 0);
    grid->addWidget(m_scale, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("％")), 0, 2);
    grid->addWidget(note(QStringLiteral("(50%～400%)")), 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("X座標")), 1, 0);
    grid->addWidget(m_x, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("㎜移動")), 1, 2);
    grid->addWidget(note(QStringLiteral("(ﾏｲﾅｽの場合は左へ移動、ﾌﾟﾗｽは右へ移動)")), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Ｙ座標")), 2, 0);
    grid->addWidget(m_y, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("㎜移動")), 2, 2);
    grid->addWidget(note(QStringLiteral("(ﾏｲﾅｽの場合は上へ移動、ﾌﾟﾗｽは下へ移動)")), 2, 3);

    auto* close = new QPushButton(QStringLiteral("閉じる"));
    close->setObjectName(QStringLiteral("Command1"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(close, 0, Qt::AlignRight);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DisableImNumSpin(this);
}

void KP_PRNSET::Disp() {
    LoadSettings();
    runModal(*this);
    SaveSettings();
}

void KP_PRNSET::LoadSettings() {
    const double scale = Val(ReadPrintIni(printIniSection(), kScale));
    // The test comes before setValue, which would clamp 30 to 50 instead of giving 100. A missing
    // entry reads as 0 and so also gives 100. Testing the unrounded number means 400.4 becomes
    // 100, and CLng only meets values from 50 to 400.
    m_scale->setValue(scale < m_scale->minimum() || scale > m_scale->maximum() ? 100 : CLng(scale));
    m_x->setValue(Val(ReadPrintIni(printIniSection(), kX)));
    m_y->setValue(Val(ReadPrintIni(printIniSection(), kY)));
}

void KP_PRNSET::SaveSettings() {
    // The dialog closed by Esc or its title bar leaves the figure typed in the box untaken.
    m_scale->interpretText();
    WritePrintIni(printIniSection(), kScale, QString::number(m_scale->value()));
    // QString::number writes a decimal point whatever the locale, which Val can read back, and its
    // six significant digits hold -999.9 in full.
    WritePrintIni(printIniSection(), kX, QString::number(m_x->value()));
    WritePrintIni(printIniSection(), kY, QString::number(m_y->value()));
}

}  // namespace pel
