/*
 * Edits the paper size and scale stored for one report form. Disp keeps the form name, loads the
 * stored values with fallbacks and shows the dialog; okClicked writes them back under that same
 * name. The outcome travels through m_result, which Disp clears before showing, only OK sets, and
 * Disp returns once the modal run is over.
 */
#include "gui/reports/FrmPrinterOpt.h"

#include "core/records/MduPelvaro.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pel {

FrmPrinterOpt::FrmPrinterOpt(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmPrinterOpt"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setModal(true);

    m_paper = new QComboBox;
    m_paper->setObjectName(QStringLiteral("Combo1"));
    m_paper->setMinimumWidth(90);
    // The local pointer is needed because setFieldName belongs to WholeNumberBox, while the member
    // is a plain QSpinBox.
    auto* scale = new WholeNumberBox;
    scale->setFieldName(QStringLiteral("印刷倍率設定"));
    m_scale = scale;
    m_scale->setObjectName(QStringLiteral("ImNumber1_0"));
    // setValue clamps to this range, so a stored scale of 30 shows as 50 and one of 900 as 400.
    m_scale->setRange(50, 400);
    m_scale->setAlignment(Qt::AlignRight);
    m_scale->setMinimumWidth(70);

    auto* frame = new QGroupBox(QStringLiteral("印刷設定"));
    auto* grid = new QGridLayout(frame);
    grid->addWidget(new QLabel(QStringLiteral("用紙選択")), 0, 0);
    grid->addWidget(m_paper, 0, 1, Qt::AlignLeft);
    grid->addWidget(new QLabel(QStringLiteral("印刷倍率設定")), 1, 0);
    auto* scaleRow = new QHBoxLayout;
    scaleRow->addWidget(m_scale);
    scaleRow->addWidget(new QLabel(QStringLiteral("%")));
    scaleRow->addWidget(new QLabel(QStringLiteral("(50%～400%)")));
    scaleRow->addStretch();
    grid->addLayout(scaleRow, 1, 1);

    auto* ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("Command1_0"));
    ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"));
    cancel->setObjectName(QStringLiteral("Command1_1"));
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &FrmPrinterOpt::okClicked);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_result = false;
        reject();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    DisableImNumSpin(this);
}

bool FrmPrinterOpt::Disp(const QString& szFormName) {
    m_formName = szFormName;
    m_result = false;
    // The list is emptied before it is filled, so a second Disp on the same dialog does not double
    // its entries.
    m_paper->clear();
    m_paper->addItems({QStringLiteral("A4"), QStringLiteral("B4"), QStringLiteral("A3")});
    m_scale->setValue(100);
    QString paper = GetPaperSize(szFormName);
    if (paper.isEmpty())
        paper = QStringLiteral("A4");
    SetListIndexByText(m_paper, paper);
    const qint16 scale = GetPaperScale(szFormName);
    // A scale of 0 counts as not set and shows 100; without this test the range would turn it into
    // 50.
    m_scale->setValue(scale == 0 ? 100 : scale);
    runModal(*this);
    return m_result;
}

void FrmPrinterOpt::okClicked() {
    // With no paper selected the index is -1 and an empty size is stored, which Disp treats as A4
    // when it reads one.
    SetPaperSize(m_formName, m_paper->currentIndex() < 0 ? QString() : m_paper->currentText());
    // The cast loses nothing, as the box holds at most 400.
    SetPaperScale(m_formName, qint16(m_scale->value()));
    m_result = true;
    accept();
}

void FrmPrinterOpt::closeEvent(QCloseEvent* event) {
    // The close box counts as "キャンセル".
    event->ignore();
    m_result = false;
    reject();
}

}  // namespace pel
