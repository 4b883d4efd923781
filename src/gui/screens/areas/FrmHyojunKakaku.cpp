/*
 * Shows one case's appraisal sheet as a working screen: a tool bar, a guide line, a grid and a
 * remarks box. The sheet object owns the grid's data, and the widgets pass edits on to it as they
 * happen, so saving reads nothing back from the screen. Disp must run first: it opens the
 * databases, loads the sheet and notes the starting state. Closing then saves, releases the sheet
 * and shows the calling screen again.
 */
#include "gui/screens/areas/FrmHyojunKakaku.h"

#include "core/areas/HyojunKakakuSheet.h"
#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"
#include "core/records/StockSentences.h"
#include "gui/common/MduWnd.h"
#include "gui/common/MemoText.h"
#include "gui/common/ReportErrors.h"
#include "gui/common/StockSentencePicker.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pel {

namespace {

const QString kFormName = QStringLiteral("FrmHyojunKakaku");
// Registering and picking sentences both pass this category, so what is registered here is offered
// under the same one.
constexpr qint32 kBunKbnTekiyo = 11;  // 土地評価調書：摘要
constexpr qint32 kPrintExcel = 3;     // the only output of this sheet: a workbook in the case folder
const QString kExcelTool = QStringLiteral("ID_FILE_EXCEL");

}  // namespace

// The grid view is built from the sheet's grid, so m_sheet has to be initialised before m_spdView.
// C++ takes that order from the member declarations in the class, not from this list.
FrmHyojunKakaku::FrmHyojunKakaku(QWidget* parent)
    : QWidget(parent),
      m_sheet(std::make_unique<HyojunKakakuSheet>()),
      m_tools(new ToolBarSet(this)),
      m_guide(new QLabel),
      m_spdView(new GridView(m_sheet->grid())),
      m_remarks(new QPlainTextEdit),
      m_pick(new QPushButton(QStringLiteral("文章呼出"))) {
    setObjectName(kFormName);
    m_ime.SetContext(this);

    ToolBarSet& t = *m_tools;
    readyWorkingScreenTools(t, {{kExcelTool, QStringLiteral("[第２号] 標準地評価調書")}});
    applyCaseScreenState(t);
    t.setShown(QStringLiteral("ID_FILE_COMPACT"), true);
    t.setEnabled(QStringLiteral("ID_FILE_COMPACT"), false);
    // Form 2 has a band of its own beside the editing tools.
    t.removeFromBand(QStringLiteral("編集"), kExcelTool);
    t.addBand(QStringLiteral("様式"));
    t.addToBand(QStringLiteral("様式"), kExcelTool);
    // Read once, while the screen is built; a later change in the context does not reach the tool
    // from here.
    t.setEnabled(kExcelTool, AppContext::current().hasReport());
    // Tools that exist without a menu or band of this sheet.
    t.defineTool(QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&R)..."));
    t.defineTool(QStringLiteral("ID_FILE_PRINT"), QStringLiteral("印刷(&P)..."));
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmHyojunKakaku::onToolClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools->widget());

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("PanBody"));
    auto* column = new QVBoxLayout(body);
    column->addWidget(makeTitlePanel(QStringLiteral(" [標準地評価調書（様式第2号の作成）] "), QStringLiteral("PanMainTitle")));
    m_guide->setObjectName(QStringLiteral("PanGuide"));
    m_guide->setFrameShape(QFrame::Panel);
    m_guide->setFrameShadow(QFrame::Sunken);
    m_guide->setMargin(3);
    column->addWidget(m_guide);
    m_spdView->setObjectName(QStringLiteral("Spd"));
    column->addWidget(m_spdView, 1);

    auto* remarksHead = new QHBoxLayout;
    remarksHead->addWidget(new QLabel(QStringLiteral("その他特記事項")));
    auto* reg = new QPushButton(QStringLiteral("文章登録"));
    reg->setObjectName(QStringLiteral("CsCmdBunshoToroku"));
    m_pick->setObjectName(QStringLiteral("CsCmdBunshoYobidashi"));
    m_pick->setEnabled(isStockSentencePickerAvailable());
    remarksHead->addWidget(reg);
    remarksHead->addWidget(m_pick);
    remarksHead->addStretch();
    column->addLayout(remarksHead);
    m_remarks->setObjectName(QStringLiteral("ImTxt"));
    // Tab moves on, as from every memo box; the remarks hold no tab characters.
    m_remarks->setTabChangesFocus(true);
    // Room for five text lines plus 12 pixels: a line spacing of 16 gives 5 * 16 + 12 = 92.
    m_remarks->setFixedHeight(m_remarks->fontMetrics().lineSpacing() * 5 + 12);
    column->addWidget(m_remarks);
    layout->addWidget(body, 1);

    connect(reg, &QPushButton::clicked, this,
            [this] { reportErrors([&] { RegisterStockSentence(memoText(m_remarks), kBunKbnTekiyo); }); });
    connect(m_pick, &QPushButton::clicked, this, &FrmHyojunKakaku::callSentence);
    // Text set by the program, on loading or from the sentence picker, also arrives here, so the
    // sheet follows the box without a separate call.
    connect(m_remarks, &QPlainTextEdit::textChanged, this, [this] { m_sheet->setRemarks(memoText(m_remarks)); });

    // The grid's events go to the sheet.
    GridModel& grid = m_sheet->grid();
    connect(&grid, &GridModel::Change, this, [this](int col, int row) {
        const BusyPointer busy;
        reportErrors([&] { m_sheet->Spd_Change(col, row); });
    });
    // Japanese input for the institutions only.
    connect(&grid, &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });
    // The row being entered decides, not the one being left: moving from KanteiA to KanteiB keeps
    // Japanese input on, and moving to another row turns it off.
    connect(&grid, &GridModel::LeaveCell, this, [this](int, int, int, int newRow, bool&) {
        m_ime.SetIMEMode(newRow == hyojunrow::KanteiA || newRow == hyojunrow::KanteiB);
    });
}

// Child widgets are otherwise deleted by the QWidget destructor, which runs after the members,
// m_sheet among them, are gone. Deleting the view here also takes it out of its parent, so it is
// not deleted twice.
FrmHyojunKakaku::~FrmHyojunKakaku() {
    // The view goes before the sheet that holds its grid.
    delete m_spdView;
}

QVariant FrmHyojunKakaku::Disp(QWidget* obFrm, const QString& szPath, const QVariantList&) {
    setWindowTitle(QStringLiteral("標準地評価調書作成:【") + szPath + QStringLiteral("】"));
    // Set before the open, because closing after a failed open needs it to show the caller again.
    // m_opened is still false then, which makes closeEvent skip the save.
    m_obFrm = obFrm;
    // Databases that do not open (or are another program's) leave nothing to show: the sheet
    // closes again, writing nothing, and gives the caller back.
    if (!m_sheet->Open(szPath)) {
        UnloadFormEx(this);
        return QVariant();
    }
    m_opened = true;
    statusBarClear();
    m_guide->clear();
    m_sheet->Load();
    setMemoText(m_remarks, m_sheet->remarks());
    // Taken only after the grid and remarks are filled; any earlier, the loaded values themselves
    // would count as changes.
    m_asLoaded.take(this);
    statusBarClear();
    showInFrame(this);
    return QVariant();
}

bool FrmHyojunKakaku::SaveSheet() {
    const BusyPointer busy;
    return m_sheet->SaveSheet();
}

void FrmHyojunKakaku::PrintYoshiki2() {
    PrintJob job;
    job.obScreen = this;
    // Only handed over here; RunPrintJob decides when the sheet is saved.
    job.save = [this] { return SaveSheet(); };
    job.obDB = m_sheet->dbPtr();
    job.szPath = m_sheet->path();
    job.szStem = QStringLiteral("様式第２号");
    job.ePrintMode = kPrintExcel;
    job.addPages = [](CoRpt& obRpt) { obRpt.Print02(kPrintExcel); };
    RunPrintJob(job);
}

void FrmHyojunKakaku::callSentence() {
    reportErrors([&] {
        QString text;
        // The remarks change only when the picker returns true.
        if (PickStockSentence(this, m_sheet->path(), kBunKbnTekiyo, text))
            setMemoText(m_remarks, text);
    });
}

void FrmHyojunKakaku::onToolClick(const QString& id) {
    reportErrors([&] {
        // The common file tools get the first chance; an id is compared with this sheet's own tool
        // only if they did not handle it.
        if (runFileTool(this, id, [this] { SaveSheet(); }))
            return;
        if (id == kExcelTool)
            PrintYoshiki2();
        else
            m_tools->reportUnknownTool(id);
    });
}

void FrmHyojunKakaku::closeEvent(QCloseEvent* event) {
    if (m_unloaded) {
        event->accept();
        return;
    }
    // Whether anything changed is worked out before the save starts, as it is an argument of the
    // call. A false result keeps the screen open with the sheet and caller untouched, so closing
    // can be tried again.
    if (m_opened && !saveOrLeaveUnsaved([this] { return SaveSheet(); }, closeUnsavedQuestion(),
                                        m_asLoaded.changedWhenAsked(this))) {
        event->ignore();
        return;
    }
    // Set before the clean-up, so a further close event is accepted at once and nothing is saved
    // or released twice.
    m_unloaded = true;
    m_ime.ReleaseContext();
    m_sheet->Close();
    QWidget* obFrm = m_obFrm;
    m_obFrm = nullptr;
    showCaller(obFrm);
    event->accept();
}

}  // namespace pel
