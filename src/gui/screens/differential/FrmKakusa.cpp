/*
 * Runs the screen on which the differential sheet of an area or parcel is edited, with a list of
 * records on the left and the sheet on the right. KakusaSheet holds the grid, the database access
 * and the calculation; the widget passes grid events, buttons and tools to it and shows the texts
 * it answers. Disp opens the case, SetupMode fits captions and tools to the mode and fills the
 * list, and openSelected loads a record. An open record is saved before another is loaded, before
 * the area kind changes and before printing. Closing goes through unloadSteps, which may refuse;
 * m_opened and m_unloaded tell it and the destructor what is left to do.
 */
#include "gui/screens/differential/FrmKakusa.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/FrmSpreadCursor.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/differential/FrmFukuroKakusa.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pel {

namespace {

// Serves both as the object name of the screen and as the name under which SetCursorOption asks
// for the cursor setting.
const QString kFormName = QStringLiteral("FrmKakusa");
// Column 0 of each list item carries the sheet's key under this role. KakusaKeyCode turns it into
// the record code, so a row is identified by its key and not by its position or its text, and
// sorting the list does no harm.
constexpr int kKeyRole = Qt::UserRole;
// Twips of the list pane until the user's own width is restored.
constexpr double kLeftPaneTwips = 5300;
// Print modes: to the printer, to the preview, as a workbook in the case folder.
constexpr qint32 kPrintPrinter = 0;
constexpr qint32 kPrintPreview = 1;
constexpr qint32 kPrintExcel = 3;
// The criteria editors, opened by name.
const QString kKijunChiiki = QStringLiteral("FrmKijun_Nintei_Chiiki");
const QString kKijunKakuchi = QStringLiteral("FrmKijun_Nintei_Kakuchi");

// The captions and some tool ids hold Japanese text, so the bytes must be read as UTF-8; a Latin-1
// conversion would garble them.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The caller must keep the result in a named variable: the pointer is put back when that variable
// goes out of scope, also on an early return or an exception. Qt stacks override cursors, so each
// guard undoes just its own.
auto busyPointer() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    return qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
}

// The symbol word of the list guide follows the current mode (mode 4 lists neighbourhood areas).
QString guideSymbol(qint32 eSanteiKbn) {
    // Mode 2 alone gives the similar-area word; any other value falls to the neighbourhood word.
    return eSanteiKbn == 2 ? u("類似地域符号") : u("近隣地域符号");
}

}  // namespace

// Builds the widgets and wires them, without touching a case database; that waits for Disp. The
// grid view is created on the sheet's own grid, so m_sheet has to be constructed before m_spdView,
// and C++ takes that order from the member declarations, not from this list. Widgets made here
// without a parent join this widget's tree when they are put in a layout or the splitter.
FrmKakusa::FrmKakusa(QWidget* parent)
    : QWidget(parent),
      m_sheet(std::make_unique<KakusaSheet>()),
      m_tools(new ToolBarSet(this)),
      m_spt(new QSplitter(Qt::Horizontal)),
      m_panLvwTitle(makeTitlePanel(QString(), QStringLiteral("PanLvwTitle_1"))),
      m_cbo(new QComboBox),
      m_lvw(new QTreeWidget),
      m_panLayerListGuide(new QLabel),
      m_cmdOpen(new QPushButton(u("開く(&O)"))),
      m_panRightCaption(new QLabel),
      m_panRightBody(new QWidget),
      m_panMainTitle(makeTitlePanel(QString(), QStringLiteral("PanMainTitle"))),
      m_panGuide(new QLabel),
      m_fraHijunName(new QGroupBox(u("計算に採用する比準表を選択  ６号-３"))),
      m_imTxt(new QLineEdit),
      m_cmdHijunSel(new QPushButton(u("比準表選択(&S)..."))),
      m_cmdKakusaAll(new QPushButton(u("比準格差を全て決定格差へ"))),
      m_cmdKijun(new QPushButton(u("[6号]の認定基準表"))),
      m_panLabelGuide(new QLabel(u("標準地の要因項目のﾗﾝｸを空白にすればその要因項目は印刷対象外となります。"))),
      m_labelMsg(new QLabel),
      m_spdView(new GridView(m_sheet->grid())) {
    setObjectName(kFormName);
    // Paired with ReleaseContext in unloadSteps.
    m_ime.SetContext(this);

    InitToolBar();
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmKakusa::onToolClick);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_tools->widget());
    m_spt->setObjectName(QStringLiteral("Spt"));
    body->addWidget(m_spt, 1);

    // The list pane.
    auto* panLeft = new QWidget;
    panLeft->setObjectName(QStringLiteral("PanLeft"));
    auto* left = new QVBoxLayout(panLeft);
    left->setContentsMargins(3, 3, 3, 3);
    left->addWidget(m_panLvwTitle);
    m_cbo->setObjectName(QStringLiteral("Cbo_0"));
    left->addWidget(m_cbo);
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    SetUpWorkLvw(m_lvw);
    left->addWidget(m_lvw, 1);
    m_panLayerListGuide->setObjectName(QStringLiteral("PanLayerListGuide_0"));
    m_panLayerListGuide->setWordWrap(true);
    left->addWidget(m_panLayerListGuide);
    m_cmdOpen->setObjectName(QStringLiteral("CsCmdOpen"));
    left->addWidget(m_cmdOpen, 0, Qt::AlignLeft);
    m_spt->addWidget(panLeft);
    connect(m_cmdOpen, &QPushButton::clicked, this, &FrmKakusa::openSelected);
    ConnectLvwOpen(m_lvw, m_cmdOpen, [this] { openSelected(); });
    ConnectLvwSort(m_lvw);
    // Qt sends activated only when the user picks an entry, not when code sets the index.
    // SetupMode therefore calls onComboChosen itself after its setCurrentIndex(0).
    connect(m_cbo, &QComboBox::activated, this, &FrmKakusa::onComboChosen);

    // The sheet pane: the guide caption while no record is open, else the body.
    auto* panRight = new QWidget;
    panRight->setObjectName(QStringLiteral("PanRight"));
    auto* right = new QVBoxLayout(panRight);
    right->setContentsMargins(0, 0, 0, 0);
    m_panRightCaption->setObjectName(QStringLiteral("PanRightCaption"));
    m_panRightCaption->setAlignment(Qt::AlignCenter);
    m_panRightCaption->setWordWrap(true);
    right->addWidget(m_panRightCaption, 1);
    m_panRightBody->setObjectName(QStringLiteral("PanRightBody"));
    auto* rb = new QVBoxLayout(m_panRightBody);
    rb->setContentsMargins(0, 0, 0, 0);
    QFont big = m_panMainTitle->font();
    big.setBold(true);
    m_panMainTitle->setFont(big);
    rb->addWidget(m_panMainTitle);
    m_panGuide->setObjectName(QStringLiteral("PanGuide"));
    m_panGuide->setFont(big);
    rb->addWidget(m_panGuide);

    auto* commands = new QHBoxLayout;
    m_fraHijunName->setObjectName(QStringLiteral("FraHijunName"));
    auto* fra = new QHBoxLayout(m_fraHijunName);
    fra->addWidget(new QLabel(u("採用比準表名")));
    m_imTxt->setObjectName(QStringLiteral("ImTxt_0"));
    // The name is changed only by showRecord and chooseHijun, which take it from the sheet and
    // from the selection dialog; it is not typed here.
    m_imTxt->setReadOnly(true);
    m_imTxt->setMinimumWidth(m_imTxt->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 30);
    fra->addWidget(m_imTxt, 1);
    m_cmdHijunSel->setObjectName(QStringLiteral("CsCmdHijunSel"));
    fra->addWidget(m_cmdHijunSel);
    commands->addWidget(m_fraHijunName);
    m_cmdKakusaAll->setObjectName(QStringLiteral("CmdKakusaAll"));
    commands->addWidget(m_cmdKakusaAll, 0, Qt::AlignBottom);
    m_cmdKijun->setObjectName(QStringLiteral("CmdKijun"));
    commands->addWidget(m_cmdKijun, 0, Qt::AlignBottom);
    commands->addStretch();
    rb->addLayout(commands);
    m_panLabelGuide->setObjectName(QStringLiteral("PanLabelGuide"));
    rb->addWidget(m_panLabelGuide);
    m_labelMsg->setObjectName(QStringLiteral("LabelMsg"));
    m_labelMsg->setStyleSheet(QStringLiteral("color: red;"));
    rb->addWidget(m_labelMsg);
    m_spdView->setObjectName(QStringLiteral("Spd"));
    rb->addWidget(m_spdView, 1);
    right->addWidget(m_panRightBody, 1);
    m_spt->addWidget(panRight);
    // Extra width goes to the sheet pane when the window grows, while the list pane has no stretch
    // of its own.
    m_spt->setStretchFactor(1, 1);

    connect(m_cmdHijunSel, &QPushButton::clicked, this, &FrmKakusa::chooseHijun);
    // An exception must not pass out of a slot into Qt's event loop, so each command that can
    // raise one catches it here and shows it.
    connect(m_cmdKakusaAll, &QPushButton::clicked, this, [this] {
        try {
            m_sheet->CopyKakusaAll();
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    });
    // The sheet is stored before the editor opens on the same case, and pending events are handled
    // in between. Mode 3 leads to the area criteria and mode 1 to the parcel criteria; in any
    // other mode the button just saves.
    connect(m_cmdKijun, &QPushButton::clicked, this, [this] {
        try {
            m_sheet->SaveKakusa();
            QCoreApplication::processEvents();
            if (m_sheet->SanteiKbn() == 3)
                DispKijunNinteiChiiki();
            else if (m_sheet->SanteiKbn() == 1)
                DispKijunNinteiKakuchi();
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    });

    // The grid's events go to the sheet.
    GridModel& grid = m_sheet->grid();
    // Runs the action at once and shows what it raises. Because nothing is deferred, the handlers
    // below may capture their cell arguments by reference.
    const auto guarded = [](auto action) {
        try {
            action();
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    };
    connect(&grid, &GridModel::Change, this,
            [this, guarded](int col, int row) { guarded([&] { m_sheet->Spd_CellChanged(col, row); }); });
    connect(&grid, &GridModel::ButtonClicked, this, [this, guarded](int col, int row, int) {
        guarded([&] { m_sheet->Spd_ButtonClicked(col, row); });
    });
    // The sheet answers whether the cell being entered wants the input method, and that answer
    // switches it. If the sheet raises an error, the input mode stays as it was and no message
    // appears.
    connect(&grid, &GridModel::LeaveCell, this, [this](int, int row, int newCol, int newRow, bool&) {
        try {
            m_ime.SetIMEMode(m_sheet->Spd_LeaveCell(row, newCol, newRow));
        } catch (const std::exception&) {
        }
    });
    // Both ends of the range count: a change reported for columns 3 to 5 tells the sheet about 3,
    // 4 and 5.
    connect(&grid, &GridModel::ColWidthChange, this, [this](int col1, int col2) {
        try {
            for (int col = col1; col <= col2; ++col)
                m_sheet->ColWidthChanged(col);
        } catch (const std::exception&) {
        }
    });
    connect(&grid, &GridModel::RightClick, this,
            [this](int, int col, int row, int x, int y) { onRightClick(col, row, x, y); });
    // The input method starts switched off when the grid takes the focus; the next LeaveCell sets
    // it for the cell entered.
    connect(&grid, &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });
    connect(&grid, &GridModel::LostFocus, this, [] { statusBarClear(); });

    // Gives the sheet a way to read and write the status bar without knowing the main window. The
    // frame is looked up at each read, and without one the text reads as empty. Writing an empty
    // text clears the bar instead of showing a blank message.
    m_sheet->setStatusBar({[] {
                               MDIFormMain* frame = MDIFormMain::current();
                               return frame ? frame->SBarMsg() : QString();
                           },
                           [](const QString& text) {
                               if (text.isEmpty())
                                   statusBarClear();
                               else
                                   statusBarMessage(text);
                           }});
    // The sheet calls back through this when it needs the landlocked-land rate. Capturing this is
    // sound because the sheet belongs to this widget and does not outlive it.
    m_sheet->setFukuroCalculator([this](const QString& szPath, qint32 lnJyokyoCode, qint32 lnTaishoCode) {
        return runFukuroCalculator(szPath, lnJyokyoCode, lnTaishoCode);
    });

    DisableImNumSpin(this);
}

// Closes the sheet only when the widget is destroyed without having gone through unloadSteps.
// Nothing is asked or saved on this path, and a sheet that was never opened is left alone.
FrmKakusa::~FrmKakusa() {
    if (!m_unloaded && m_opened)
        m_sheet->Close();
}

// Entry for callers that know the screen by name only. vArgs holds the mode, the record code and
// the remaining-parcel code in that order; a missing entry reads as 0, which means no record
// opened in advance and no remaining parcel.
QVariant FrmKakusa::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) {
    Disp(obFrm, szPath, vArgs.value(0).toInt(), vArgs.value(1).toInt(), vArgs.value(2).toInt());
    return QVariant();
}

// The order matters: SetupMode fills the list, and OpenJyokyo then looks for the record in that
// list. The pane sizes come last, after the window has been shown and has its width.
void FrmKakusa::Disp(QWidget* obFrm, const QString& szPath, qint32 eSanteiKbn, qint32 lnJyokyoCode,
                     qint32 lnZanchiCode) {
    // Set before Open, so that the caller can be shown again even when the case does not open.
    // SetupMode also reads it to see where the screen was called from.
    m_obFrm = obFrm;
    // A case database that does not open, or is not the program's, leaves nothing to show: the
    // screen closes again, writing nothing.
    if (!m_sheet->Open(szPath, eSanteiKbn, lnJyokyoCode, lnZanchiCode)) {
        // m_opened is still false here, so unloadSteps skips its questions and the saving.
        UnloadFormEx(this);
        return;
    }
    m_opened = true;
    SetupMode();
    if (lnJyokyoCode > 0)
        OpenJyokyo(lnJyokyoCode);

    showInFrame(this);
    // A twip is 1/1440 inch. At 96 dpi the pane gets 5300 * 96 / 1440 = 353 pixels, the fraction
    // being cut off.
    const int leftPixels = int(kLeftPaneTwips * logicalDpiX() / 1440.0);
    if (lnZanchiCode > 0) {
        // Only the sheet of the one remaining parcel.
        m_spt->setSizes({0, std::max(width(), leftPixels)});
    } else {
        // The sheet pane asks for at least as much as the list pane. With a list of 353 pixels, a
        // width of 1000 gives 353 and 647; a width of 500 would leave 147, so 353 is asked for
        // both and the splitter shares out what there is.
        m_spt->setSizes({leftPixels, std::max(width() - leftPixels, leftPixels)});
        // The stored pane sizes are used only when the screen opens on its list. A failure in
        // restoring them is ignored, and the sizes set just above stay.
        if (lnJyokyoCode <= 0) {
            try {
                RestorePaneWidth(this, m_spt, kPaneSplitter, 0, kLeftPaneTwips);
                RestorePaneHeight(this, m_spt, kPaneSplitter, 0);
            } catch (...) {
            }
        }
    }
}

void FrmKakusa::LoadHijunData(const ClsTHijunMain& /*obTFmt*/) {}

// ---- Set-up -------------------------------------------------------------------------------------

void FrmKakusa::InitToolBar() {
    // The standard tools must be set up first, because the loop after them takes two of them off
    // the 編集 band again. Every id added here needs an entry in the table of onToolClick, or its
    // click ends in reportUnknownTool; ids that only open a menu are the exception.
    ToolBarSet& t = *m_tools;
    readyWorkingScreenTools(t, {{QStringLiteral("ID_FILE_PRINT"), u("(6-1)印刷(&P)...")},
                                {QStringLiteral("ID_FILE_EXCEL"), u("[６号]の地域格差算定表")}});
    // The sheet's print tools stand on its own print band, not beside the editing tools.
    for (const char* id : {"ID_FILE_PRINT", "ID_FILE_EXCEL"})
        t.removeFromBand(u("編集"), QLatin1String(id));
    // Tools the sheet offers on no menu or band; their actions are reached by id.
    t.defineTool(QStringLiteral("ID_FILE_PREVIEW"), u("(6-1)ﾌﾟﾚﾋﾞｭｰ(&R)..."));
    t.defineTool(QStringLiteral("ID_FILE_PREVIEW2"), u("基準表"));
    t.defineTool(QStringLiteral("ID_FILE_PRINT2"), u("基準表"));
    t.defineTool(QStringLiteral("ID_FILE_PREVIEW9-2"), u("[第９号-２]比準の内訳"));
    t.defineTool(QStringLiteral("ID_FILE_PRINT9-2"), u("[第９号-２]比準の内訳"));
    t.defineTool(QStringLiteral("ID_FILE_EXCEL9-2"), u("[９-２号]比準の内訳"));
    t.defineTool(QStringLiteral("ID_FILE_EXCEL2"), u("[９-１号]各画地への内訳書"));
    t.defineTool(QStringLiteral("ID_FILE_EXCEL10"), u("[１０号]の画地の格差認定基準表"));
    t.defineTool(QStringLiteral("ID_VIEW_KIJUN"), u("基準表表示(&K)..."));
    t.defineTool(QStringLiteral("ID_RANK_JYOKEN"), u("ﾗﾝｸ取得【現在ｶｰｿﾙがある条件のみ】(&B)"));
    t.defineTool(QStringLiteral("ID_RANK_KOMOKU"), u("ﾗﾝｸ取得【現在ｶｰｿﾙがある項目のみ】(&C)"));
    t.defineTool(u("ID_認定基準表"), u("[６-４号]認定基準表"));
    t.defineTool(u("ID_全て表示列"), u("全て表示"));
    t.defineTool(u("ID_内容列のみ表示"), u("内容列のみ表示"));

    t.addTool(QStringLiteral("ID_VIEW"), QStringLiteral("ID_VIEW_HIJUN"), u("比準表表示(&H)..."));
    t.addSeparator(QStringLiteral("ID_VIEW"));
    t.addTool(QStringLiteral("ID_VIEW"), QStringLiteral("ID_列表示"), u("列表示"));
    t.addTool(QStringLiteral("ID_列表示"), u("ID_全て表示列"), u("全て表示"));
    t.addTool(QStringLiteral("ID_列表示"), u("ID_内容列のみ表示"), u("内容列のみ表示"));
    t.addMenu(QStringLiteral("ID_DATACOPY"), u("ﾃﾞｰﾀ複写(&C)"));
    t.addTool(QStringLiteral("ID_DATACOPY"), QStringLiteral("ID_DATACOPY_ALL"), u("個別要因内容複写(全て)..."));
    t.addTool(QStringLiteral("ID_DATACOPY"), QStringLiteral("ID_DATACOPY_SINGLE"), u("個別要因内容複写(個別)..."));
    t.addMenu(QStringLiteral("ID_RANK"), u("ﾗﾝｸ取得(&R)"));
    t.addTool(QStringLiteral("ID_RANK"), QStringLiteral("ID_RANK_ALL"), u("ﾗﾝｸ取得【全て】(&A)"));
    t.addMenu(QStringLiteral("ID_KAKUSA"), u("格差(&K)"));
    t.addTool(QStringLiteral("ID_KAKUSA"), QStringLiteral("ID_KAKUSA_RECALCALL"), u("格差全て再計算(&A)..."));
    t.addTool(QStringLiteral("ID_KAKUSA"), QStringLiteral("ID_KAKUSA_COPYALL"), u("比準格差を全て決定格差へ(&C)..."));
    t.addBand(u("格差"));
    t.addToBand(u("格差"), u("ID_認定基準表"));
    t.addBandSeparator(u("格差"));
    t.addToBand(u("格差"), QStringLiteral("ID_DATACOPY_ALL"));
    t.addBand(u("印刷"));
    // An empty string in this list stands for a separator. The ids go through u() since two of
    // them contain Japanese characters.
    for (const char* id : {"ID_FILE_PRINT", "", "ID_FILE_EXCEL", "", "ID_FILE_EXCEL9-2", "", "ID_FILE_EXCEL2", "",
                           "ID_FILE_EXCEL10", "ID_全て表示列", "", "ID_内容列のみ表示"}) {
        if (*id)
            t.addToBand(u("印刷"), u(id));
        else
            t.addBandSeparator(u("印刷"));
    }
}

// Goes from the general to the particular: first the tools common to the working screens, then the
// captions and visibility of the mode, then the report layer. The later steps override the earlier
// ones, so they must stay in this order. The list is loaded at the very end, when the combo box
// and the guide are ready.
void FrmKakusa::SetupMode() {
    ToolBarSet& t = *m_tools;
    const qint32 mode = m_sheet->SanteiKbn();
    try {
        t.setShown({QStringLiteral("ID_FILE"), QStringLiteral("ID_EDIT"), QStringLiteral("ID_VIEW"),
                    QStringLiteral("ID_TOOL")},
                   true);
        t.setShown({QStringLiteral("ID_DATA"), QStringLiteral("ID_HELP"), QStringLiteral("ID_WINDOW")}, false);
        t.setShown({QStringLiteral("ID_FILE_EXIT"), QStringLiteral("ID_EDIT_COPY"), QStringLiteral("ID_EDIT_CUT"),
                    QStringLiteral("ID_EDIT_PASTE"), QStringLiteral("ID_EDIT_RENAME"), QStringLiteral("ID_TOOL_BACKUP"),
                    QStringLiteral("ID_TOOL_RESTOR"), QStringLiteral("ID_DATACOPY"), QStringLiteral("ID_DATACOPY_SINGLE"),
                    QStringLiteral("ID_DATACOPY_ALL")},
                   false);
        t.setShown(QStringLiteral("ID_TOOL_OPTION"), true);
        t.setEnabled(QStringLiteral("ID_FILE_COMPACT"), false);
        t.setEnabled({QStringLiteral("ID_FILE_HOME"), QStringLiteral("ID_FILE_SAVE")}, true);
        // These tools work on an open record, so they stay off until openSelected enables them.
        t.setEnabled(KakusaRecordTools(), false);
        const bool fromHub = m_obFrm && m_obFrm->objectName() == QStringLiteral("FrmFileSelect");
        for (const KakusaToolText& tool : KakusaToolTexts(mode, fromHub)) {
            // A tool without a caption of its own keeps the one InitToolBar gave it; its
            // visibility is set in either case.
            if (tool.caption)
                t.setCaption(tool.id, *tool.caption);
            t.setShown(tool.id, tool.visible);
        }
        // Printing needs the report layer.
        const bool report = AppContext::current().hasReport();
        for (const char* id : {"ID_FILE_PRINT", "ID_FILE_PREVIEW", "ID_FILE_EXCEL", "ID_FILE_PRINT2", "ID_FILE_PREVIEW2",
                               "ID_FILE_EXCEL2", "ID_FILE_PRINT9-2", "ID_FILE_PREVIEW9-2", "ID_FILE_EXCEL9-2",
                               "ID_FILE_EXCEL10"})
            t.setEnabled(QLatin1String(id), report);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    statusBarClear();
    m_cbo->clear();
    m_cbo->addItems({u("類似地域"), u("近隣地域")});
    // Filling an empty combo box makes Qt select its first entry, so the selection is taken back
    // until it is known whether the box is used at all.
    m_cbo->setCurrentIndex(-1);

    const KakusaModeTexts texts = KakusaModeTextsOf(mode, m_sheet->zanchiMode());
    m_panMainTitle->setText(texts.mainTitle);
    m_labelMsg->setText(texts.labelMsg);
    m_labelMsg->setVisible(!texts.labelMsg.isEmpty());
    // An empty text means the mode has no wording of its own, and the caption from the constructor
    // stays.
    if (!texts.cmdKijun.isEmpty())
        m_cmdKijun->setText(texts.cmdKijun);
    m_cbo->setVisible(m_sheet->ComboFlag());
    m_panLvwTitle->setText(texts.symbolWord + u("編集"));
    m_panLayerListGuide->setText(u("編集したい") + texts.symbolWord + u("をｸﾘｯｸした後押してください"));
    setWindowTitle(texts.mainTitle + u(":【") + m_sheet->path() + u("】"));
    ShowListGuide();
    // Both branches load the list once: onComboChosen ends in LoadList, and without the combo box
    // LoadList is called directly.
    if (m_sheet->ComboFlag()) {
        m_cbo->setCurrentIndex(0);
        onComboChosen();
    } else {
        LoadList();
    }
}

// Puts the right pane in its state without a record: body hidden, instruction shown, open button
// off until a row is clicked. openSelected is the way back to the sheet.
void FrmKakusa::ShowListGuide() {
    m_panRightBody->hide();
    const QString symbol = guideSymbol(m_sheet->SanteiKbn());
    m_panRightCaption->setText(u("左の") + symbol + u("の一覧より編集したい") + symbol +
                               u("を選んで『開く』のﾎﾞﾀﾝを押して下さい。") + QStringLiteral("\r\n"));
    m_panRightCaption->show();
    m_cmdOpen->setEnabled(false);
}

void FrmKakusa::LoadList() {
    statusBarMessage(u("一覧を読み込んでいます。"));
    auto pointer = busyPointer();
    // The sheet must know the chosen area kind before it is asked for the entries below.
    if (m_sheet->ComboFlag())
        m_sheet->setComboText(GetListText(m_cbo));
    m_lvw->clear();
    const QList<KakusaListColumn> columns = KakusaListColumns(m_sheet->SanteiKbn());
    QStringList headers;
    for (const KakusaListColumn& c : columns)
        headers << c.title;
    m_lvw->setHeaderLabels(headers);
    // A column of width 0 is hidden rather than left out, so the sub-items of each entry keep
    // their column numbers. The other widths are divided by 15 to give pixels: 1500 becomes 100.
    for (int i = 0; i < columns.size(); ++i) {
        m_lvw->setColumnHidden(i, columns[i].width == 0);
        if (columns[i].width > 0)
            m_lvw->setColumnWidth(i, columns[i].width / 15);
    }
    // The list was cleared before, so when the sheet raises an error while reading, the message is
    // shown over an empty list.
    try {
        for (const KakusaListItem& entry : m_sheet->LoadList()) {
            auto* item = new QTreeWidgetItem(m_lvw, QStringList{entry.text} + entry.subItems);
            item->setData(0, kKeyRole, entry.key);
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    statusBarClear();
}

// ---- The open record ----------------------------------------------------------------------------

void FrmKakusa::OpenJyokyo(qint32 lnJyokyoCode) {
    // Selects the row of the given code and then opens it the way the button does. If no row has
    // the code, the selection stays empty and openSelected returns without doing anything.
    m_lvw->clearSelection();
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lvw->topLevelItem(i);
        if (KakusaKeyCode(item->data(0, kKeyRole).toString()) == lnJyokyoCode) {
            item->setSelected(true);
            break;
        }
    }
    openSelected();
}

// Opens one record even when several rows are selected. The loop does not stop at the first hit,
// so the last one in list order wins: with rows 2 and 5 selected, row 5 is opened. Without a
// selection nothing changes.
void FrmKakusa::openSelected() {
    QTreeWidgetItem* chosen = nullptr;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        if (m_lvw->topLevelItem(i)->isSelected())
            chosen = m_lvw->topLevelItem(i);
    }
    if (!chosen)
        return;
    auto pointer = busyPointer();
    m_panRightCaption->clear();
    m_panRightCaption->hide();
    m_panRightBody->show();
    m_tools->setEnabled(KakusaRecordTools(), true);
    // The table views need the editor.
    const bool editor = isFormRegistered(QStringLiteral("FrmHijun"));
    m_tools->setEnabled({QStringLiteral("ID_VIEW_HIJUN"), QStringLiteral("ID_VIEW_KIJUN")}, editor);
    m_cmdHijunSel->setEnabled(isFormRegistered(QStringLiteral("FrmHijunSel")));
    // The criteria editors, as far as they are part of the program.
    m_tools->setEnabled(u("ID_認定基準表"), isFormRegistered(kKijunChiiki));
    const qint32 mode = m_sheet->SanteiKbn();
    // The button needs an editor only in modes 1 and 3, the parcel and the area criteria; in other
    // modes it is enabled regardless.
    m_cmdKijun->setEnabled((mode != 1 && mode != 3) || isFormRegistered(mode == 1 ? kKijunKakuchi : kKijunChiiki));
    // The sheet still holds the previous record here, so it has to be saved before LoadKakusa
    // replaces it. When this step answers false, the load is skipped and the previous record stays
    // in the sheet.
    if (!saveBeforeOpening([this] { return m_sheet->SaveKakusa(); }, m_asLoaded.changed(this)))
        return;
    if (m_sheet->ComboFlag() || m_sheet->SanteiKbn() == 4)
        m_sheet->setComboText(GetListText(m_cbo));
    m_sheet->LoadKakusa(KakusaKeyCode(chosen->data(0, kKeyRole).toString()));
    showRecord();
}

// The state is taken last, once the texts of the new record are in place. It is what openSelected
// and unloadSteps compare with to tell whether the user changed something.
void FrmKakusa::showRecord() {
    m_imTxt->setText(m_sheet->hijunNameText());
    m_panGuide->setText(m_sheet->guideText());
    m_cmdKijun->setVisible(m_sheet->cmdKijunVisible());
    m_asLoaded.take(this);
}

void FrmKakusa::onComboChosen() {
    // Qt sends activated also when the entry already shown is picked again. The remembered text
    // catches that, and the open record is not closed for nothing.
    const QString text = GetListText(m_cbo);
    if (text == m_comboTag)
        return;
    try {
        // Has to come before setComboText, because the open record belongs to the area kind being
        // left.
        m_sheet->SaveKakusa();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    m_comboTag = text;
    m_sheet->setComboText(text);
    ShowListGuide();
    LoadList();
}

// ---- Comparison table ---------------------------------------------------------------------------

void FrmKakusa::chooseHijun() {
    try {
        QWidget* dlg = CreateFormByName(QStringLiteral("FrmHijunSel"));
        if (!dlg)
            return;
        // The dialog answers 2 for cancel, and any other answer counts as a choice. The name is
        // read from the dialog's property before the dialog is unloaded.
        const bool chosen = callDisp(dlg, this, m_sheet->path()).toInt() != 2;
        const QString name = dlg->property("HijunName").toString();
        UnloadFormEx(dlg);
        if (!chosen)
            return;
        auto pointer = busyPointer();
        statusBarMessage(u("比準表を設定しています・・・。"));
        m_imTxt->setText(name);
        m_sheet->setHijunName(name);
        statusBarClear();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Called with 2 for the comparison table and 1 for the criteria table. When the sheet has no view
// to offer, or the editor is not there, the method returns before anything is hidden.
void FrmKakusa::viewHijun(qint32 eKijunHijunKbn) {
    std::optional<KakusaSheet::HijunView> view = m_sheet->ShowHijun(eKijunHijunKbn);
    if (!view)
        return;
    QWidget* form = CreateFormByName(QStringLiteral("FrmHijun"));
    if (!form)
        return;
    // Inside the main frame the widget sits in a sub-window of its own, which must be hidden too,
    // or an empty frame would remain.
    hide();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->hide();
    // The row is handed over as a bare pointer while view still holds it, so view has to live
    // until this call has returned.
    callDisp(form, this, m_sheet->path(),
             {eKijunHijunKbn, QVariant::fromValue(view->row.get()), true, view->vDat1, view->vDat2});
}

// ---- Toolbar ------------------------------------------------------------------------------------

void FrmKakusa::onToolClick(const QString& id) {
    KakusaSheet& s = *m_sheet;
    // The four print routines get the same shape, record codes and print mode in and a file path
    // out, so that printWith can run any of them.
    const auto santei = [&s](const QList<qint32>& c, qint32 m) { return s.PrintSanteiHyo(c, m); };
    const auto nintei = [&s](const QList<qint32>& c, qint32 m) { return s.PrintNinteiKijun(c, m); };
    const auto uchiwake = [&s](const QList<qint32>& c, qint32 m) { return s.PrintHijunUchiwake(c, m); };
    const auto kakuchi = [&s](const QList<qint32>& c, qint32 m) { return s.PrintKakuchiKijun(c, m); };
    // The table is built anew for each click and run before the method returns, so its entries may
    // refer to the local s. An entry needs no error handling of its own, since the try block below
    // shows whatever it raises.
    const QHash<QString, std::function<void()>> actions{
        {QStringLiteral("ID_FILE_HOME"), [this] { UnloadFormEx(this); }},
        {QStringLiteral("ID_FILE_EXIT"),
         [] {
             if (MDIFormMain* frame = MDIFormMain::current())
                 frame->close();
         }},
        {QStringLiteral("ID_FILE_SAVE"), [&s] { s.SaveKakusa(); }},
        {QStringLiteral("ID_FILE_PRINT"), [=, this] { printWith(santei, kPrintPrinter); }},
        {QStringLiteral("ID_FILE_PREVIEW"), [=, this] { printWith(santei, kPrintPreview); }},
        {QStringLiteral("ID_FILE_EXCEL"), [=, this] { printWith(santei, kPrintExcel); }},
        {QStringLiteral("ID_FILE_PRINT2"), [=, this] { printWith(nintei, kPrintPrinter); }},
        {QStringLiteral("ID_FILE_PREVIEW2"), [=, this] { printWith(nintei, kPrintPreview); }},
        {QStringLiteral("ID_FILE_EXCEL2"), [=, this] { printWith(nintei, kPrintExcel); }},
        {QStringLiteral("ID_FILE_PRINT9-2"), [=, this] { printWith(uchiwake, kPrintPrinter); }},
        {QStringLiteral("ID_FILE_PREVIEW9-2"), [=, this] { printWith(uchiwake, kPrintPreview); }},
        {QStringLiteral("ID_FILE_EXCEL9-2"), [=, this] { printWith(uchiwake, kPrintExcel); }},
        {QStringLiteral("ID_FILE_EXCEL10"), [=, this] { printWith(kakuchi, kPrintExcel); }},
        {QStringLiteral("ID_KAKUSA_RECALCALL"), [&s] { s.ReCalcAll(); }},
        {QStringLiteral("ID_KAKUSA_COPYALL"), [&s] { s.CopyKakusaAll(); }},
        {QStringLiteral("ID_VIEW_HIJUN"), [this] { viewHijun(2); }},
        {QStringLiteral("ID_VIEW_KIJUN"), [this] { viewHijun(1); }},
        {QStringLiteral("ID_RANK_ALL"), [&s] { s.GetRankAll(true); }},
        {QStringLiteral("ID_RANK_JYOKEN"), [&s] { s.GetRankJyoken(); }},
        {QStringLiteral("ID_RANK_KOMOKU"), [&s] { s.GetRankKomoku(); }},
        {QStringLiteral("ID_EDIT_SELECT"), [this] { selectAll(0); }},
        {QStringLiteral("ID_EDIT_SELECTAS"), [this] { selectAll(1); }},
        {QStringLiteral("ID_EDIT_SELECTCLA"), [this] { selectAll(2); }},
        {QStringLiteral("ID_DATACOPY_ALL"), [&s] { s.DataCopyAll(); }},
        {QStringLiteral("ID_DATACOPY_SINGLE"), [&s] { s.DataCopySingle(); }},
        {QStringLiteral("ID_TOOL_OPTION"), [this] { SetCursorOption(); }},
        {u("ID_認定基準表"), [this] { DispKijunNinteiChiiki(); }},
        {u("ID_全て表示列"), [&s] { s.SetViewCol(0); }},
        {u("ID_内容列のみ表示"), [&s] { s.SetViewCol(1); }},
    };
    try {
        if (const auto it = actions.find(id); it != actions.end())
            it.value()();
        else
            m_tools->reportUnknownTool(id);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Saves first, so that the report and the stored sheet agree; without the case folder it stops
// before saving. An error in the save or the routine goes up to onToolClick.
void FrmKakusa::printWith(const std::function<QString(const QList<qint32>&, qint32)>& routine, qint32 ePrintMode) {
    if (!CaseFolderPresent(m_sheet->path()))
        return;
    m_sheet->SaveKakusa();
    setEnabled(false);
    QString saved;
    {
        // The screen is disabled while the report is made, so that the sheet cannot be edited
        // meanwhile. The guard enables it again even when the routine raises an error, and the
        // block ends before the file is opened.
        auto enable = qScopeGuard([this] { setEnabled(true); });
        saved = routine(selectedCodes(), ePrintMode);
    }
    // An empty path means there is no file to open.
    if (!saved.isEmpty())
        openSavedFile(saved);
}

// Unlike openSelected, this takes every selected row, from top to bottom. Rows 2 and 5 give two
// codes in that order, and no selection gives an empty list.
QList<qint32> FrmKakusa::selectedCodes() const {
    QList<qint32> codes;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lvw->topLevelItem(i);
        if (item->isSelected())
            codes << KakusaKeyCode(item->data(0, kKeyRole).toString());
    }
    return codes;
}

// 0 selects every area, 1 inverts the selection, 2 clears it (and the open button waits for a
// new click).
void FrmKakusa::selectAll(int mode) {
    SelectLvwItems(m_lvw, mode);
    if (mode == 2)
        m_cmdOpen->setEnabled(false);
}

void FrmKakusa::SetCursorOption() {
    // Without an answer from the dialog the grid keeps its present action for the Enter key.
    if (const auto direct = ChooseSpreadDirect(this, kFormName))
        m_sheet->grid().setEditEnterAction(*direct);
}

void FrmKakusa::onRightClick(int col, int row, int x, int y) {
    try {
        // The menu appears only over a cell of type 8 in a rank column; a right click elsewhere
        // does nothing. The position arrives relative to the grid, while the popup needs screen
        // coordinates.
        if (m_sheet->youin().CheckRankCol(col) && m_sheet->spd().CellType(col, row) == 8)
            m_tools->popup(QStringLiteral("ID_VIEW"), m_spdView->mapToGlobal(QPoint(x, y)));
    } catch (const std::exception&) {
    }
}

// ---- The criteria editors -----------------------------------------------------------------------

void FrmKakusa::DispKijunNinteiChiiki() {
    if (!m_sheet->kijunAreaOpen())
        return;
    // The criteria may have been changed in the editor, so the ranks are fetched again afterwards.
    // LockKijunRank comes before that, and both run whatever the editor answered.
    runKijunEditor(kKijunChiiki, m_sheet->KijunChiikiArgs());
    m_sheet->LockKijunRank();
    m_sheet->GetRankAll(true);
}

void FrmKakusa::DispKijunNinteiKakuchi() {
    if (!m_sheet->kijunAreaOpen())
        return;
    // The editor's answer goes back to the sheet as a list of flags. When the editor is not there
    // or fails, the invalid QVariant converts to an empty list, and that is what the sheet
    // receives.
    m_sheet->SetKijunFlags(runKijunEditor(kKijunKakuchi, m_sheet->KijunKakuchiArgs()).toList());
    m_sheet->GetRankAll(true);
}

// Errors are shown here and not passed on, so the form is unloaded in either case. The caller gets
// an invalid QVariant when the form could not be created or its call failed.
QVariant FrmKakusa::runKijunEditor(const QString& szFormName, const QVariantList& vArgs) {
    QWidget* form = CreateFormByName(szFormName);
    if (!form)
        return QVariant();
    QVariant result;
    try {
        result = callDisp(form, this, m_sheet->path(), vArgs);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    UnloadFormEx(form);
    return result;
}

// ---- The landlocked-land calculator -------------------------------------------------------------

std::optional<double> FrmKakusa::runFukuroCalculator(const QString& szPath, qint32 lnJyokyoCode,
                                                     qint32 lnTaishoCode) {
    // No value means that no rate was chosen: the form is not there, it was left without OK, or it
    // failed. The sheet can thus tell this from a rate of 0.
    QWidget* form = CreateFormByName(QStringLiteral("FrmFukuroKakusa"));
    if (!form)
        return std::nullopt;
    std::optional<double> rate;
    try {
        // The final 1 selects a subject parcel rather than a similar area, and an answer of 1
        // means OK. The rate must be read before the form is unloaded. It is the 調整 rate unless
        // that is 0: with 調整 0 and 比準表 0.85 the result is 0.85.
        if (callDisp(form, this, szPath, {lnJyokyoCode, lnTaishoCode, 1}).toInt() == 1) {
            if (auto* calc = qobject_cast<FrmFukuroKakusa*>(form))
                rate = calc->FukuroKakusa();
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    UnloadFormEx(form);
    return rate;
}

// ---- Closing ------------------------------------------------------------------------------------

void FrmKakusa::closeEvent(QCloseEvent* event) {
    if (unloadSteps())
        event->accept();
    else
        event->ignore();
}

// Answers whether the screen may close; on false, closeEvent ignores the event and everything
// stays open. The sheet's own check comes first, and if it refuses, no save is tried. After a
// success, further calls return true at once, so the steps below run only once.
bool FrmKakusa::unloadSteps() {
    if (m_unloaded)
        return true;
    // Staying at the sheet's own question is the user's choice, not a save that failed.
    if (m_opened &&
        (!m_sheet->CheckKakusaAll() || !saveOrLeaveUnsaved([this] { return m_sheet->SaveOnUnload(); },
                                                           closeUnsavedQuestion(), m_asLoaded.changedWhenAsked(this))))
        return false;
    // Set before the sheet is closed, so that neither another close event nor the destructor
    // closes it a second time.
    m_unloaded = true;
    m_ime.ReleaseContext();
    // Closes the databases and puts the remaining-land flag back.
    m_sheet->Close();
    // With a remaining parcel, Disp gave the list pane a width of 0. Saving that would hide the
    // list the next time the screen opens on it, so the width is stored only for the normal
    // layout. A failure here must not stop the closing.
    if (m_opened && m_sheet->ZanchiCode() <= 0) {
        try {
            SavePaneWidth(this, m_spt, kPaneSplitter, 0);
        } catch (...) {
        }
    }
    // The member is cleared before the caller is shown, so this screen holds no pointer to it from
    // then on.
    QWidget* caller = m_obFrm;
    m_obFrm = nullptr;
    showCaller(caller);
    return true;
}

}  // namespace pel
