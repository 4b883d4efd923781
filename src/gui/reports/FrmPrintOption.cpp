/*
 * Shows one print option of a case and stores it in an ini file of the case folder, with a second
 * file holding the program-wide default. Disp has to run first: it records the folder and the
 * kind, which the two write paths read later, then loads the tick and shows the dialog. OK writes
 * the case's file and closes; the register button writes the default and stays open.
 */
#include "gui/reports/FrmPrintOption.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

const QString kSection = QStringLiteral("印刷設定");
const QString kRuijiKey = QStringLiteral("類似地域概要説明書を近隣地域毎に印刷");
const QString kOptionIni = QStringLiteral("Option.ini");

QString programIni() {
    return AppContext::current().writablePath(kOptionIni);
}

}  // namespace

FrmPrintOption::FrmPrintOption(QWidget* owner)
    : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmPrintOption"));
    setWindowTitle(QStringLiteral("印刷設定"));
    setModal(true);

    m_pan = new QGroupBox(QStringLiteral("類似地域概要説明書 印刷設定"));
    m_pan->setObjectName(QStringLiteral("Pan_0"));
    m_chkRuiji = new QCheckBox(QStringLiteral("印刷の際、近隣地域毎に改頁を行う。"));
    m_chkRuiji->setObjectName(QStringLiteral("ChkRuiji_0"));
    auto* panLayout = new QVBoxLayout(m_pan);
    panLayout->addWidget(m_chkRuiji);

    auto* registerButton = new QPushButton(QStringLiteral("規定値登録(&D)"));
    registerButton->setObjectName(QStringLiteral("CsCmdOK_1"));
    registerButton->setAutoDefault(false);
    const auto [ok, cancel] = makeOkCancelButtons();
    ok->setObjectName(QStringLiteral("CsCmdOK_0"));
    connect(registerButton, &QPushButton::clicked, this, &FrmPrintOption::registerDefault);
    connect(ok, &QPushButton::clicked, this, &FrmPrintOption::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(registerButton);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pan);
    layout->addLayout(buttons);
    // The dialog follows its layout's size hint, so it shrinks when Disp hides the group box.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DisableImNumSpin(this);
    RestoreFormPos(this);
}

// Accept and reject only hide the dialog, so the position is saved once, when the caller destroys
// it.
FrmPrintOption::~FrmPrintOption() {
    SaveFormPos(this);
}

void FrmPrintOption::Disp(const QString& szPath, qint32 eShoriKbn) {
    m_path = szPath;
    m_kind = eShoriKbn;
    m_pan->hide();
    if (eShoriKbn == 1) {
        m_pan->show();
        // Only an empty case value falls back to the default: a stored "0" is an answer and wins
        // over a default of "1".
        QString value = ReadIni(kSection, kRuijiKey, caseIni());
        if (value.isEmpty())
            value = ReadIni(kSection, kRuijiKey, programIni());
        // Only a number that converts to 1 ticks the box; "0", "2" and an empty value leave it
        // clear.
        m_chkRuiji->setChecked(!value.isEmpty() && CLng(Val(value)) == 1);
    }
    runModal(*this);
}

// The owner argument is ignored, an empty argument list means kind 1, and the result is an empty
// QVariant.
QVariant FrmPrintOption::Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) {
    Disp(szPath, vArgs.isEmpty() ? 1 : vArgs.at(0).toInt());
    return QVariant();
}

QString FrmPrintOption::caseIni() const {
    return AddBackslash(m_path) + kOptionIni;
}

QString FrmPrintOption::writeValue() const {
    return m_chkRuiji->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

void FrmPrintOption::confirm() {
    try {
        // The write comes before accept, so one that throws shows the error and leaves the dialog
        // open with its tick.
        if (m_kind == 1)
            WriteIni(kSection, kRuijiKey, caseIni(), writeValue());
        accept();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmPrintOption::registerDefault() {
    try {
        if (m_kind == 1)
            WriteIni(kSection, kRuijiKey, programIni(), writeValue());
        MsgBox(QStringLiteral("規定値として登録されました。"), vbInformation);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmPrintOption::closeEvent(QCloseEvent* event) {
    // The close box hides the dialog as cancel does.
    event->ignore();
    reject();
}

}  // namespace pel
