/*
 * Builds a screen where the user ticks report forms, may pick one area, and then prints, previews
 * or exports to Excel. The tick boxes and the area list are the only state. Each run reads them
 * afresh, lets the rule functions turn them into a HyokaPrintRun, and passes that through run() to
 * a PrintJob. By-form runs look at the ticks alone, while binding-order runs also use which boxes
 * are enabled and the chosen area's code. The constructor creates the widgets, and loadCase() then
 * fills the area list and sets the starting ticks.
 */
#include "gui/reports/FrmHyokaPrint.h"

#include "core/areas/AreaList.h"
#include "core/common/CoRpt.h"
#include "core/platform/prompt/Prompter.h"
#include "core/reports/HyokaPrintChoice.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/shell/PrintJob.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace pel {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Each id must match a comparison in dispatchTool() exactly, or choosing the tool runs nothing
// there.
QList<ToolBarSet::ToolDef> printTools() {
    return {{u("ID_FILE_PRINT"), u("様式順で印刷(&P)...")},
            {u("ID_FILE_PREVIEW"), u("様式順でﾌﾟﾚﾋﾞｭｰ(&V)...")},
            {u("ID_製本順で印刷"), u("製本順で印刷...")},
            {u("ID_製本順でプレビュー"), u("製本順でﾌﾟﾚﾋﾞｭｰ...")},
            {u("ID_FILE_EXCEL_SORT"), u("製本順でｴｸｾﾙ出力(&E)...")}};
}

// The object name is read as Latin-1, so keep it ASCII; the caption goes through u() and may be
// Japanese. With auto-default off, Enter in a dialog does not pick the button as its default.
QPushButton* button(const char* name, const char* caption) {
    auto* b = new QPushButton(u(caption));
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

FrmHyokaPrint::FrmHyokaPrint(QWidget* parent)
    : CaseScreen(QStringLiteral("FrmHyokaPrint"), u("評価書印刷"), printTools(), parent) {
    auto* title = new QLabel(u("評価書印刷"));
    title->setObjectName(QStringLiteral("PanMainTitle"));
    title->setStyleSheet(
        QStringLiteral("font-weight: bold; font-size: 14pt; padding: 6px;"
                       "background: #2f4f7f; color: white;"));
    auto* guide = new QLabel(u("印刷する様式にチェックを入れてください。"));
    guide->setObjectName(QStringLiteral("PanGuide"));
    guide->hide();

    auto* panBody = new QFrame;
    panBody->setObjectName(QStringLiteral("PanBody"));
    panBody->setFrameShape(QFrame::StyledPanel);
    auto* bodyLayout = new QVBoxLayout(panBody);

    auto* areaRow = new QHBoxLayout;
    auto* label1 = new QLabel(u("標準地指定："));
    label1->setObjectName(QStringLiteral("Label1"));
    m_cboHyojun = new QComboBox;
    m_cboHyojun->setObjectName(QStringLiteral("CboHyojun"));
    m_cboHyojun->setMinimumContentsLength(40);
    QFont bold = m_cboHyojun->font();
    bold.setBold(true);
    bold.setPointSize(12);
    m_cboHyojun->setFont(bold);
    auto* label2 = new QLabel(u("※６号以降の書式限定"));
    label2->setObjectName(QStringLiteral("Label2"));
    areaRow->addWidget(label1);
    areaRow->addWidget(m_cboHyojun, 1);
    areaRow->addWidget(label2);
    bodyLayout->addLayout(areaRow);

    auto* buttonRow = new QHBoxLayout;
    QPushButton* allOn = button("CsCmdAllOn", "全て選択");
    QPushButton* allOff = button("CsCmdAllOff", "全て解除");
    QPushButton* printXls = button("CsCmdPrintXls", "エクセル出力");
    QPushButton* printOption = button("CsCmdPrintOption", "印刷設定");
    printOption->hide();
    for (QPushButton* b : {allOn, allOff})
        buttonRow->addWidget(b);
    buttonRow->addStretch();
    buttonRow->addWidget(printOption);
    buttonRow->addWidget(printXls);
    bodyLayout->addLayout(buttonRow);

    auto* boxLayout = new QVBoxLayout;
    // The index i ties everything together: the position in m_boxes, the object name (box 3 is
    // Check09_3) and the argument of the rule functions. Hidden boxes are therefore created and
    // appended too; skipping one would shift all that follow.
    for (int i = 0; i < kHyokaPrintBoxCount; ++i) {
        const HyokaPrintBox& def = HyokaPrintBoxes().at(i);
        auto* check = new QCheckBox(u(def.caption));
        check->setObjectName(QStringLiteral("Check09_%1").arg(i));
        check->setVisible(def.visible);
        m_boxes << check;
        boxLayout->addWidget(check);
    }
    bodyLayout->addLayout(boxLayout);

    // The body keeps its own size and is centred while the screen is wider; the view scrolls
    // otherwise.
    auto* contents = new QWidget;
    auto* contentsLayout = new QVBoxLayout(contents);
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    contentsLayout->addWidget(title);
    contentsLayout->addWidget(guide);
    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addWidget(panBody);
    centre->addStretch();
    contentsLayout->addLayout(centre);
    contentsLayout->addStretch();
    auto* viewPort = new QScrollArea;
    viewPort->setObjectName(QStringLiteral("VsVP"));
    // Lets the contents widen with the view, which gives the stretches on both sides of the body
    // room to centre it.
    viewPort->setWidgetResizable(true);
    viewPort->setFrameShape(QFrame::NoFrame);
    viewPort->setWidget(contents);
    body()->addWidget(viewPort, 1);

    connect(allOn, &QPushButton::clicked, this, &FrmHyokaPrint::tickAll);
    connect(allOff, &QPushButton::clicked, this, &FrmHyokaPrint::clearAll);
    connect(printXls, &QPushButton::clicked, this, &FrmHyokaPrint::printXlsAsked);
    connect(printOption, &QPushButton::clicked, this, &FrmHyokaPrint::openPrintOption);
    connect(m_cboHyojun, &QComboBox::currentIndexChanged, this, &FrmHyokaPrint::areaChosen);
    DisableImNumSpin(this);
}

void FrmHyokaPrint::loadCase() {
    // Nothing on this screen is saved.
    tools().setShown(QStringLiteral("ID_FILE_SAVE"), false);
    loadAreas();
    // The flag is handed to HyokaTickAllTicks(), so ticking at load can follow another rule than
    // the 全て選択 button. It must be down again before the user can press that button.
    m_bInitialising = true;
    tickAll();
    m_bInitialising = false;
    // Done after tickAll(), which could otherwise tick these two again. The fixed indexes need at
    // least 13 boxes.
    for (int i : {11, 12})
        m_boxes.at(i)->setChecked(false);
}

void FrmHyokaPrint::loadAreas() {
    QList<AreaListItem> items;
    try {
        LoadAreaList(*database(), &items);
    } catch (...) {
        // A list that cannot be read offers what was read; every area is still printed through "全て".
    }
    // Clearing and refilling change the current index; unblocked, each change would run
    // areaChosen() on a half-filled list.
    m_cboHyojun->blockSignals(true);
    m_cboHyojun->clear();
    // The item data 0 stands for all areas, and areaChosen() tests for it.
    m_cboHyojun->addItem(u("全て"), 0);
    for (const AreaListItem& item : items)
        m_cboHyojun->addItem(HyokaAreaItemText(item.columns), item.code);
    m_cboHyojun->blockSignals(false);
    SetListIndexByText(m_cboHyojun, u("全て"));
    // Called directly because the first item added to an emptied combo box is already current, so
    // selecting it again raises no signal.
    areaChosen();
}

// Only sets ticks: a box the rule passes over keeps the state it had.
void FrmHyokaPrint::tickAll() {
    for (int i = 0; i < kHyokaPrintBoxCount; ++i)
        if (HyokaTickAllTicks(i, m_bInitialising))
            m_boxes.at(i)->setChecked(true);
}

void FrmHyokaPrint::clearAll() {
    for (QCheckBox* check : m_boxes)
        check->setChecked(false);
}

// With 全て chosen the data is 0 and the boxes that follow all areas are enabled; with an area of
// code 5 they are disabled. Their ticks stay as they were, so going back to 全て restores the
// earlier choice.
void FrmHyokaPrint::areaChosen() {
    const bool bAll = GetListItemData(m_cboHyojun) == 0;
    for (int i = 0; i < kHyokaPrintBoxCount; ++i)
        if (HyokaBoxFollowsAllAreas(i))
            m_boxes.at(i)->setEnabled(bAll);
}

bool FrmHyokaPrint::printByForm(qint32 ePrintMode) {
    QList<bool> ticked;
    for (QCheckBox* check : m_boxes)
        ticked << check->isChecked();
    return run(HyokaRunByForm(ticked), ePrintMode, false);
}

// Passes the enabled state beside the ticks, since a disabled box can still be ticked.
bool FrmHyokaPrint::printBinding(qint32 ePrintMode) {
    QList<bool> ticked;
    QList<bool> enabled;
    for (QCheckBox* check : m_boxes) {
        ticked << check->isChecked();
        enabled << check->isEnabled();
    }
    return run(HyokaRunBinding(ticked, enabled), ePrintMode, true);
}

// Answers False when nothing is chosen, after telling the user and before any job is set up;
// otherwise the answer is RunPrintJob's.
bool FrmHyokaPrint::run(const HyokaPrintRun& choice, qint32 ePrintMode, bool bBinding) {
    if (!choice.anyOn()) {
        MsgBox(u("印刷物が選択されていません。印刷対象にチェックを入れてください。"), vbExclamation);
        return false;
    }
    const double dHyojunCode = GetListItemData(m_cboHyojun);
    PrintJob job;
    // Only the by-form run keeps the screen disabled while it lasts.
    job.obScreen = bBinding ? nullptr : this;
    job.obDB = database();
    job.szPath = casePath();
    job.szStem = choice.szStem;
    job.ePrintMode = ePrintMode;
    // The choice is captured by reference and lives only until run() returns to its caller, so
    // addPages must not be kept and called later. The mode, the order flag and the area code are
    // copied.
    job.addPages = [&choice, ePrintMode, bBinding, dHyojunCode](CoRpt& obRpt) {
        // Switches count from 0 but the report's numbers from 1: switches.at(0) sets number 1.
        for (int i = 0; i < choice.switches.size(); ++i)
            obRpt.setPrintEnable(i + 1, choice.switches.at(i));
        if (bBinding) {
            // Captured values are const inside this lambda, so the call is given a local variable
            // instead.
            double dCode = dHyojunCode;
            obRpt.CreateRptObj_Jyunban(ePrintMode, dCode);
        } else {
            obRpt.CreateRptObj(ePrintMode);
        }
    };
    return RunPrintJob(job);
}

void FrmHyokaPrint::printXlsAsked() {
    // Anything but Yes leaves without output. The tool ID_FILE_EXCEL_SORT starts the same run
    // without this question.
    if (MsgBox(u("エクセル出力をしても良いですか？"), vbYesNo | vbQuestion) == vbYes)
        printBinding(3);
}

void FrmHyokaPrint::openPrintOption() {
    QWidget* dlg = CreateFormByName(QStringLiteral("FrmPrintOption"));
    callDisp(dlg, this, casePath(), {1});
    UnloadFormEx(dlg);
}

// True means the id was recognised, not that anything was printed: the results of the runs are
// dropped. The modes passed on are 0 to print, 1 to preview and 3 for Excel output.
bool FrmHyokaPrint::dispatchTool(const QString& id) {
    if (id == QStringLiteral("ID_FILE_PRINT"))
        printByForm(0);
    else if (id == QStringLiteral("ID_FILE_PREVIEW"))
        printByForm(1);
    else if (id == u("ID_製本順で印刷"))
        printBinding(0);
    else if (id == u("ID_製本順でプレビュー"))
        printBinding(1);
    else if (id == QStringLiteral("ID_FILE_EXCEL_SORT"))
        printBinding(3);
    else
        return false;
    return true;
}

}  // namespace pel
