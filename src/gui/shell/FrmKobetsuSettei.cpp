/*
 * Shows the survey date, person in charge and extension number of a case's pages in a grid and
 * carries the user's edits to the case database and the printed form. The screen owns the widgets,
 * while KobetsuSetteiPages, built on the grid's model, does the loading, checking, marking and
 * saving. loadCase fills the grid, buttons and cell edits then work on the pages, and SavePages
 * writes them back. Printing goes through SavePages first and stops if it fails. The bulk dialog
 * only collects values; the pages object applies them.
 */
#include "gui/shell/FrmKobetsuSettei.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/shell/KobetsuSetteiPages.h"
#include "gui/platform/GridView.h"
#include "gui/shell/FrmKobetsuSetteiDlg.h"
#include "gui/shell/MDIFormMain.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <stdexcept>

namespace pel {

namespace {

const QString kPreviewTool = QStringLiteral("ID_FILE_PREVIEW");
const QString kPrintTool = QStringLiteral("ID_FILE_PRINT");

QPushButton* button(const char* name, const QString& caption) {
    auto* b = new QPushButton(caption);
    b->setObjectName(QLatin1String(name));
    // Inside a QDialog, Qt lets Enter press a push button that has autoDefault set. Switching it
    // off keeps these buttons to a click, Space or their Alt key.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

FrmKobetsuSettei::FrmKobetsuSettei(QWidget* parent)
    : CaseScreen(QStringLiteral("FrmKobetsuSettei"), QStringLiteral("調査日等登録"),
                 {{kPreviewTool, QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&R)...")}, {kPrintTool, QStringLiteral("印刷(&P)...")}},
                 parent) {
    auto* title = new QLabel(QStringLiteral("調査日等登録"));
    title->setObjectName(QStringLiteral("PnlTitle"));
    title->setStyleSheet(QStringLiteral("QLabel { background: #10306d; color: white; font-size: 14pt; padding: 4px; }"));

    auto* guide = new QFrame;
    guide->setObjectName(QStringLiteral("PnlGuide"));
    guide->setFrameShape(QFrame::StyledPanel);
    auto* note = new QLabel(QStringLiteral(
        "調査年月日、担当者氏名、内線番号を入力してください。入力必須ではないので必要な場合だけ入力して頂ければ結構です。"
        "『印』は一括入力する場合に使用します。"));
    note->setWordWrap(true);
    note->setStyleSheet(QStringLiteral("color: #800000;"));
    auto* allOn = button("CsCmdAllSel", QStringLiteral("全てON(&A)"));
    auto* allOff = button("CsCmdAllDeSel", QStringLiteral("全てOFF(&N)"));
    auto* invert = button("CsCmdInvertSel", QStringLiteral("選択切替(&I)"));
    auto* bulk = button("CsCmdIkkatsu", QStringLiteral("一括入力"));
    auto* guideLayout = new QVBoxLayout(guide);
    guideLayout->addWidget(note);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {allOn, allOff, invert, bulk})
        buttons->addWidget(b);
    buttons->addStretch();
    guideLayout->addLayout(buttons);

    m_spd = new GridView;
    m_spd->setObjectName(QStringLiteral("Spd"));
    // Works directly on the grid's model, so the view has to exist first. As a member it is
    // destroyed before the QWidget base deletes the child widgets, so it does not outlive the
    // grid.
    m_pages = std::make_unique<KobetsuSetteiPages>(m_spd->grid());

    body()->addWidget(title);
    body()->addWidget(guide);
    body()->addWidget(m_spd, 1);

    connect(allOn, &QPushButton::clicked, this, [this] { m_pages->setAllMarks(true); });
    connect(allOff, &QPushButton::clicked, this, [this] { m_pages->setAllMarks(false); });
    connect(invert, &QPushButton::clicked, this, [this] { m_pages->invertMarks(); });
    connect(bulk, &QPushButton::clicked, this, &FrmKobetsuSettei::bulkSetting);
    // acceptDateEdit judges the edited cell and fills refusal with the text to show when it
    // answers false. The screen itself knows no date rules.
    connect(&m_spd->grid(), &GridModel::Change, this, [this](int col, int row) {
        QString refusal;
        if (!m_pages->acceptDateEdit(col, row, refusal))
            MsgBox(refusal, vbExclamation);
    });
}

// Defined here because the header only forward-declares KobetsuSetteiPages, and the unique_ptr
// needs the complete type to delete it.
FrmKobetsuSettei::~FrmKobetsuSettei() = default;

void FrmKobetsuSettei::loadCase() {
    // Printing needs the report layer; without one the print tools stay off.
    tools().setEnabled({kPreviewTool, kPrintTool}, AppContext::current().hasReport());
    // The grid is set up before ShowPages puts the rows in.
    m_pages->SetupGrid();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The guard takes the wait cursor off again even when ShowPages throws. Qt stacks override
    // cursors, so each set needs its own restore.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    m_pages->ShowPages(*database());
}

bool FrmKobetsuSettei::SavePages() {
    // Without a database the answer is false and the pages are not touched. PrintSurveyForms turns
    // that false into its error message.
    return database() && m_pages->SavePages(*database());
}

void FrmKobetsuSettei::PrintSurveyForms(qint32 ePrintMode) {
    // Disabled so that no button or cell of the screen can be used while the report is being made.
    // The catch below takes every exception type, so that control still reaches the line that
    // enables the screen again.
    setEnabled(false);
    try {
        // Printing pages whose settings did not reach the database would print other values
        // than the screen shows.
        if (!SavePages())
            throw std::runtime_error("the pages were not saved");
        statusBarMessage(QStringLiteral("只今印刷データを作成中です・・・"));
        std::unique_ptr<CoRpt> obRpt = AppContext::current().createReport();
        // Second check behind the disabled tools of loadCase: a missing report object ends in the
        // same error message as a failed save.
        if (!obRpt)
            throw std::runtime_error("no report layer");
        obRpt->setDBOsmira(database());
        obRpt->Print08(casePath(), ePrintMode);
        obRpt->Print_exec(ePrintMode, QString());
        // Released before the end of printing is announced. When something above throws, the
        // unique_ptr has already released the report by the time the handler runs.
        obRpt.reset();
        statusBarMessage(QStringLiteral("印刷処理が終了しました。"));
        statusBarClear();
    } catch (...) {
        statusBarClear();
        MsgBox(QStringLiteral("印刷中にエラーが発生しました。処理を中断します。"), vbExclamation);
    }
    setEnabled(true);
}

// Answers false for an id that is not one of the two print tools, so the caller can tell that
// nothing was done here.
bool FrmKobetsuSettei::dispatchTool(const QString& id) {
    if (id == kPreviewTool)
        PrintSurveyForms(1);
    else if (id == kPrintTool)
        PrintSurveyForms(0);
    else
        return false;
    return true;
}

void FrmKobetsuSettei::bulkSetting() {
    try {
        // Checked before the dialog opens, so that nobody types values that no row would receive.
        if (!m_pages->hasMarkedPages()) {
            MsgBox(QStringLiteral("『印』にﾁｪｯｸが入っている行がありません。\r\n"
                                  "一括でｾｯﾄする行の『印』にﾁｪｯｸを入れてください。"),
                   vbInformation);
            return;
        }
        if (!m_dlg)
            m_dlg = new FrmKobetsuSetteiDlg(this);
        if (m_dlg->Disp() == 2) {
            // Deleting the dialog runs its destructor, which stores its position, and the QPointer
            // becomes null, so the next call makes a new one. After OK the dialog is only hidden
            // and is used again; Disp empties its fields each time, so old values do not come
            // back.
            delete m_dlg;
            return;
        }
        KobetsuBulkValues values;
        values.era = m_dlg->ChousaEra();
        values.year = m_dlg->ChousaYY();
        values.month = m_dlg->ChousaMM();
        values.day = m_dlg->ChousaDD();
        values.tantou = m_dlg->Tantou();
        values.naisen = m_dlg->Naisen();
        m_pages->applyBulk(values);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

}  // namespace pel
