#include "gui/screens/timeadjust/FrmHendo.h"

#include "core/areas/AreaList.h"
#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/StockSentences.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "core/timeadjust/HendoSheet.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/StockSentencePicker.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QScopeGuard>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace pel {

namespace {

// Print modes of form 4-2: to the printer, to the preview, as a workbook in the case folder.
constexpr qint32 kPrintPrinter = 0;
constexpr qint32 kPrintPreview = 1;
constexpr qint32 kPrintExcel = 3;
constexpr int kKeyRole = Qt::UserRole;
constexpr int kDetailRows = 7;
// Twips of the left pane until the user's own width is restored.
constexpr double kLeftPaneTwips = 5300;

// The colours of the period grid's shown columns and of the recognised rate's cell.
constexpr quint32 kPeriodBack = RGB(219, 231, 242);
constexpr quint32 kNinteiBack = RGB(255, 215, 215);

const QString kWriteFailed = QStringLiteral("ﾃﾞｰﾀの書き込みに失敗しました。") + QStringLiteral("\r\n");

QLabel* note(const QString& text, const char* name) {
    auto* label = new QLabel(text);
    label->setObjectName(QLatin1String(name));
    return label;
}

// The area list's error box: "エラー番号：" number " " description (critical).
void showListError(const std::exception& e) {
    const auto* vb = dynamic_cast<const VbError*>(&e);
    MsgBox(QStringLiteral("エラー番号：%1 ").arg(vb ? vb->number() : 0) +
               (vb ? vb->description() : QString::fromLocal8Bit(e.what())),
           vbCritical);
}

// The least height of a grid: its header row and one row of the height given, with the sideways
// bar below them.
void keepOneRowInSight(GridView* view, double headerHeight, double rowHeight) {
    view->setMinimumHeight(view->rowPixels(headerHeight) + view->rowPixels(rowHeight) +
                           view->horizontalBar()->sizeHint().height() + 2 * view->frameWidth());
}

void showNotFound() {
    MsgBox(QStringLiteral("読み込もうとした番号は") + QStringLiteral("\r\n") +
               QStringLiteral("移動または削除されているため存在しません。"),
           vbExclamation);
}

}  // namespace

FrmHendo::FrmHendo(QWidget* parent)
    : QWidget(parent),
      m_tools(new ToolBarSet(this)),
      m_spt(new QSplitter(Qt::Horizontal)),
      m_sptRight(new QSplitter(Qt::Vertical)),
      m_lvw(new QTreeWidget),
      m_cmdOpen(new QPushButton(QStringLiteral("開く(&O)"))),
      m_panRightCaption(new QLabel),
      m_panRightBody(new QWidget),
      m_panRightBottom(new QWidget),
      m_panGuide(new QLabel),
      m_lblPrintNote(note(QStringLiteral("※年間変動率０は、検討内容が空欄の場合は印字されません。"), "Label1_1")),
      m_lblNoEntries(note(QStringLiteral("※この期間は、該当事例がないので入力は不要です。"), "Label1_0")),
      m_panMsg(new QLabel),
      m_spdPeriod(new GridView),
      m_spdDetail(new GridView) {
    setObjectName(QStringLiteral("FrmHendo"));
    setWindowTitle(QStringLiteral("変動率の認定及び諸変動率の比較表"));
    m_ime.SetContext(this);

    readyWorkingScreenTools(*m_tools, {{QStringLiteral("ID_FILE_EXCEL"),
                                        QStringLiteral("[４-２号] 変動率の認定及び諸変動率の比較表")}});
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmHendo::onToolClick);

    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(m_tools->widget());
    m_spt->setObjectName(QStringLiteral("Spt"));
    body->addWidget(m_spt, 1);

    // Pane A: the areas.
    auto* panLeft = new QWidget;
    panLeft->setObjectName(QStringLiteral("PanLeft"));
    auto* left = new QVBoxLayout(panLeft);
    left->setContentsMargins(3, 3, 3, 3);
    left->addWidget(makeTitlePanel(QStringLiteral(" 近隣地域符号編集"), QStringLiteral("PanLvwTitle_1")));
    auto* openRow = new QHBoxLayout;
    m_cmdOpen->setObjectName(QStringLiteral("CsCmdOpen"));
    openRow->addWidget(m_cmdOpen);
    auto* guide = note(QStringLiteral("編集したい符号をｸﾘｯｸした後押してください"), "PanLayerListGuide_0");
    guide->setWordWrap(true);
    openRow->addWidget(guide, 1);
    left->addLayout(openRow);
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    SetUpWorkLvw(m_lvw);
    left->addWidget(m_lvw, 1);
    m_spt->addWidget(panLeft);
    connect(m_cmdOpen, &QPushButton::clicked, this, &FrmHendo::openSelected);
    ConnectLvwOpen(m_lvw, m_cmdOpen, [this] { openSelected(); });
    ConnectLvwSort(m_lvw);

    // Pane B: the title, the guide line and the periods; the idle caption while no area is open.
    auto* panRight = new QWidget;
    panRight->setObjectName(QStringLiteral("PanRight"));
    auto* right = new QVBoxLayout(panRight);
    right->setContentsMargins(0, 0, 0, 0);
    m_panRightCaption->setObjectName(QStringLiteral("PanRightCaption"));
    m_panRightCaption->setAlignment(Qt::AlignCenter);
    m_panRightCaption->setWordWrap(true);
    right->addWidget(m_panRightCaption, 1);
    m_panRightBody->setObjectName(QStringLiteral("PanRightBody"));
    auto* rightBody = new QVBoxLayout(m_panRightBody);
    rightBody->setContentsMargins(0, 0, 0, 0);
    QLabel* mainTitle = makeTitlePanel(QStringLiteral(" [認定変動率登録]"), QStringLiteral("PanMainTitle"));
    QFont big = mainTitle->font();
    big.setBold(true);
    mainTitle->setFont(big);
    rightBody->addWidget(mainTitle);
    auto* guideRow = new QHBoxLayout;
    QLabel* form = makeTitlePanel(QStringLiteral("４号-２"), QStringLiteral("SSPanel2_0"));
    form->setFrameShadow(QFrame::Sunken);
    guideRow->addWidget(form);
    guideRow->addWidget(note(QStringLiteral("※各期間毎に変動率の入力をしてください。"), "Label1_5"));
    guideRow->addSpacing(24);
    m_panGuide->setObjectName(QStringLiteral("PanGuide"));
    guideRow->addWidget(m_panGuide, 1);
    rightBody->addLayout(guideRow);
    m_spdPeriod->setObjectName(QStringLiteral("Spd_0"));
    rightBody->addWidget(m_spdPeriod, 1);
    right->addWidget(m_panRightBody, 1);
    m_sptRight->setObjectName(QStringLiteral("SptRight"));
    m_sptRight->addWidget(panRight);

    // Pane C: the seven rows of the active period, the note that shows in their place for a
    // period that needs no rates, and the review-text warnings.
    m_panRightBottom->setObjectName(QStringLiteral("PanRightBottom"));
    auto* bottom = new QVBoxLayout(m_panRightBottom);
    bottom->setContentsMargins(0, 3, 0, 0);
    auto* notes = new QHBoxLayout;
    notes->addWidget(m_lblPrintNote);
    notes->addWidget(m_lblNoEntries);
    notes->addStretch();
    notes->addWidget(note(QStringLiteral("※改行[Ctrl]＋[Enter]"), "Label1_2"));
    bottom->addLayout(notes);
    m_spdDetail->setObjectName(QStringLiteral("Spd_1"));
    bottom->addWidget(m_spdDetail, 1);
    bottom->addStretch();
    m_panMsg->setObjectName(QStringLiteral("panMsg"));
    m_panMsg->setFrameShape(QFrame::Panel);
    m_panMsg->setFrameShadow(QFrame::Sunken);
    m_panMsg->setStyleSheet(QStringLiteral("color: red;"));
    m_panMsg->setMinimumHeight(m_panMsg->fontMetrics().height() + 8);
    bottom->addWidget(m_panMsg);
    m_sptRight->addWidget(m_panRightBottom);
    m_sptRight->setStretchFactor(1, 1);
    // Neither the periods nor the rows typed into can be dragged out of sight; each keeps the
    // least height its grid is given below.
    m_sptRight->setChildrenCollapsible(false);
    m_spt->addWidget(m_sptRight);
    m_spt->setStretchFactor(1, 1);

    m_spd[0].StartObject(m_spdPeriod->grid());
    m_spd[1].StartObject(m_spdDetail->grid());
    connect(&m_spdPeriod->grid(), &GridModel::LeaveCell, this,
            [this](int, int row, int, int newRow, bool& cancel) { onPeriodLeave(row, newRow, cancel); });
    connect(&m_spdDetail->grid(), &GridModel::Change, this, &FrmHendo::onDetailChange);
    connect(&m_spdDetail->grid(), &GridModel::ButtonClicked, this, &FrmHendo::onDetailButton);
    // Rates take plain keystrokes; only the review texts take Japanese input.
    for (GridView* view : {m_spdPeriod, m_spdDetail})
        connect(&view->grid(), &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });
    connect(&m_spdDetail->grid(), &GridModel::LeaveCell, this,
            [this](int, int, int newCol, int, bool&) { m_ime.SetIMEMode(newCol == ColMemo); });

    DisableImNumSpin(this);
}

FrmHendo::~FrmHendo() {
    m_spd[0].EndObject();
    m_spd[1].EndObject();
    m_sheet.reset();
    m_calc.reset();
    CloseDatabase(m_db);
}

QVariant FrmHendo::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& /*vArgs*/) {
    setWindowTitle(QStringLiteral("変動率の認定及び諸変動率の比較表:【") + szPath + QStringLiteral("】"));
    m_obFrm = obFrm;
    m_szPath = szPath;

    // Without its own case database, or with a case the calculator cannot load, the screen has
    // nothing to show: it closes again, and its close writes nothing.
    const auto giveUp = [this] {
        m_sheet.reset();
        m_calc.reset();
        CloseDatabase(m_db);
        UnloadFormEx(this);
        return QVariant();
    };
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Osmira.MDB"), false, false, true))
        return giveUp();

    try {
        SetupToolBar();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    statusBarClear();
    try {
        m_calc = std::make_unique<ClsJitenShuseiT>();
        m_calc->DBPath(szPath);
        m_calc->LoadData();
        m_kakakuJiten = m_calc->KakakuJiten();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return giveUp();
    }
    m_sheet = std::make_unique<HendoSheet>(*m_db, *m_calc);
    showIdle();
    SetupGrids();
    LoadAreaList();

    showInFrame(this);
    if (!m_activated) {
        m_activated = true;
        // The user's pane sizes, else the left pane at its design width and the periods above
        // a detail pane that takes the rest.
        const int leftPixels = int(kLeftPaneTwips * logicalDpiX() / 1440.0);
        m_spt->setSizes({leftPixels, std::max(width() - leftPixels, leftPixels)});
        m_sptRight->setSizes({height() / 4, height() * 3 / 4});
        RestorePaneWidth(this, m_spt, kPaneSplitter, 0, kLeftPaneTwips);
        RestorePaneHeight(this, m_sptRight, kPaneSplitter, 0);
    }
    return QVariant();
}

void FrmHendo::SetupToolBar() {
    ToolBarSet& t = *m_tools;
    t.setShown({QStringLiteral("ID_FILE"), QStringLiteral("ID_EDIT")}, true);
    t.setShown({QStringLiteral("ID_DATA"), QStringLiteral("ID_HELP"), QStringLiteral("ID_TOOL"),
                QStringLiteral("ID_VIEW"), QStringLiteral("ID_WINDOW")},
               false);
    t.setEnabled({QStringLiteral("ID_FILE_HOME"), QStringLiteral("ID_FILE_SAVE")}, true);
    // Form 4-2 needs the report layer.
    t.setEnabled(QStringLiteral("ID_FILE_EXCEL"), AppContext::current().hasReport());
    t.setEnabled({QStringLiteral("ID_EDIT_COPY"), QStringLiteral("ID_EDIT_CUT"), QStringLiteral("ID_EDIT_PASTE"),
                  QStringLiteral("ID_FILE_COMPACT")},
                 false);
    t.setShown({QStringLiteral("ID_FILE_EXIT"), QStringLiteral("ID_EDIT_RENAME")}, false);
}

void FrmHendo::showIdle() {
    m_panRightCaption->setText(
        QStringLiteral("左の近隣地域一覧より編集したい符号を選んで『開く』のﾎﾞﾀﾝを押して下さい。") + QStringLiteral("\r\n"));
    m_panRightCaption->show();
    m_panRightBody->hide();
    m_panRightBottom->hide();
    m_spdDetail->hide();
    m_lblPrintNote->hide();
    m_cmdOpen->setEnabled(false);
}

void FrmHendo::SetupGrids() {
    // Periods: year, start and end as era text (shown, locked, blue on light blue), start and
    // end "yyyymmdd" (hidden), months (hidden).
    ClaSpread& p = m_spd[0];
    GridModel& pg = p.Spd();
    pg.setMaxCols(6);
    pg.setMaxRows(0);
    for (int col = ColNendo; col <= ColEnd; ++col)
        p.SetupCellTypeEdit(col, -1, GridAlignLeft, 20, 0, GridCaseAsTyped, false);
    p.SetupCellTypeFloat(ColMonths, -1, GridAlignRight, QStringLiteral("9999"), QStringLiteral("-9999"), 0, false,
                         false);
    const struct {
        int col;
        const char* header;
        double width;
    } shown[] = {{ColNendo, "年度", 8}, {ColStartText, "開始", 16}, {ColEndText, "終了", 16}, {ColMonths, "月数", 8}};
    for (const auto& c : shown) {
        p.setCellText(c.col, 0, QString::fromUtf8(c.header));
        p.setCellLock(c.col, -1, true);
        p.setCellForeColor(c.col, -1, vbBlue);
        p.setCellBackColor(c.col, -1, kPeriodBack);
        p.setColWidth(c.col, c.width);
    }
    for (int col : {ColStart, ColEnd, ColMonths})
        p.setCellHidden(col, -4, true);
    pg.setSelectWholeRows(true);

    // The seven source rows.
    ClaSpread& d = m_spd[1];
    GridModel& dg = d.Spd();
    dg.setMaxCols(6);
    dg.setMaxRows(kDetailRows);
    const auto& defs = HendoRowDefs();
    // The button columns have no header (a blank, not the column letter).
    const struct {
        int col;
        const char* header;
        double width;
    } cols[] = {{ColSaiyo, "採用ﾁｪｯｸ", 9.5}, {ColRate, " 年間\n変動率 (%)", 10}, {ColMemo, "検討内容", 56},
                {ColToroku, " ", 6},        {ColYobidashi, " ", 6},                 {ColStrike, "斜線ﾁｪｯｸ", 9.5}};
    for (const auto& c : cols) {
        d.setCellText(c.col, 0, QString::fromUtf8(c.header));
        d.setColWidth(c.col, c.width);
    }
    int headerWidth = 0;
    for (int row = 1; row <= kDetailRows; ++row) {
        const QString& header = defs[std::size_t(row - 1)].header;
        d.setCellText(0, row, header);
        headerWidth = std::max(headerWidth, int(header.size()) * 2);
        // Only the rows that can be adopted carry an adoption tick: a tick elsewhere would be
        // dropped by the next save.
        if (defs[std::size_t(row - 1)].saiyo != 0)
            d.SetupCellTypeCheck(ColSaiyo, row, true);
        else
            d.SetupCellTypeLabel(ColSaiyo, row, QString(), false, GridAlignCenter, GridVAlignCenter);
    }
    d.setColWidth(0, headerWidth + 1);
    d.SetupCellTypeFloat(ColRate, -1, GridAlignRight, QStringLiteral("999.9"), QStringLiteral("-999.9"), 1, false,
                         false);
    // A fall of 100 % a year or more leaves nothing to adjust: such a rate is refused as typed, one
    // stored before still shows as it stands.
    dg.modifyCellType(ColRate, -1, [](GridCellType& type) { type.typedMinText = HendoLeastRate(); });
    d.SetupCellTypeEdit(ColMemo, -1, GridAlignLeft, 324, 0, GridCaseAsTyped, true);
    d.SetupCellTypeButton(ColToroku, -1, true, QStringLiteral("登録"));
    d.SetupCellTypeButton(ColYobidashi, -1, true, QStringLiteral("呼出"));
    d.SetupCellTypeCheck(ColStrike, -1, true);
    // The picker is reached by its name; while the program has none, "呼出" is locked and grey.
    const bool picker = isStockSentencePickerAvailable();
    d.setCellLock(ColYobidashi, -1, !picker);
    d.setCellForeColor(ColYobidashi, -1, picker ? vbButtonText : vbGrayText);
    d.setCellBackColor(ColRate, kDetailRows, kNinteiBack);
    d.setRowHeight(0, 37.5);
    for (int row = 1; row <= kDetailRows; ++row)
        d.setRowHeight(row, 75);

    // However small the window, each grid shows its header and one whole row to work in (the
    // detail grid's rows are tall: on a low screen it scrolls them); the detail grid keeps its
    // room while a period that needs no rates hides it.
    keepOneRowInSight(m_spdPeriod, pg.rowHeight(0), pg.rowHeight(0));
    keepOneRowInSight(m_spdDetail, dg.rowHeight(0), dg.rowHeight(1));
    QSizePolicy detailPolicy = m_spdDetail->sizePolicy();
    detailPolicy.setRetainSizeWhenHidden(true);
    m_spdDetail->setSizePolicy(detailPolicy);
}

void FrmHendo::LoadAreaList() {
    statusBarMessage(QStringLiteral("一覧を読み込んでいます。"));
    BusyPointer pointer;
    m_lvw->clear();
    m_lvw->setHeaderLabels(AreaListHeaders());
    for (int i = 0; i < AreaListWidths().size(); ++i)
        m_lvw->setColumnWidth(i, AreaListWidths()[i] / 15);
    m_lvw->setColumnHidden(0, true);
    QList<AreaListItem> items;
    try {
        items = pel::LoadAreaList(*m_db);
    } catch (const std::exception& e) {
        showListError(e);
    }
    for (const AreaListItem& entry : items) {
        auto* item = new QTreeWidgetItem(m_lvw, entry.columns);
        item->setData(0, kKeyRole, entry.key);
    }
    statusBarClear();
}

void FrmHendo::ShowGuide() {
    try {
        ClsTOMJyokyo area;
        area.setCOLDATA(QStringLiteral("F_CODE"), m_sheet->openCode());
        if (area.ReadPrimary(*m_db))
            m_panGuide->setText(HendoGuideLine(area, m_kakakuJiten));
    } catch (const std::exception& e) {
        showListError(e);
    }
}

void FrmHendo::openSelected() {
    // The last selected item in list order.
    QTreeWidgetItem* chosen = nullptr;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        if (m_lvw->topLevelItem(i)->isSelected())
            chosen = m_lvw->topLevelItem(i);
    }
    if (!chosen)
        return;
    BusyPointer pointer;
    m_panRightCaption->clear();
    m_panRightCaption->hide();
    m_panRightBody->show();
    m_panRightBottom->show();
    if (saveBeforeOpening([this] { return SaveHendo(); }, m_asLoaded.changed(this)))
        OpenJyokyo(AreaCodeFromKey(chosen->data(0, kKeyRole).toString()));
}

void FrmHendo::OpenJyokyo(qint32 lnCode) {
    statusBarMessage(QStringLiteral("読み込み中です・・・"));
    bool opened = false;
    {
        BusyPointer pointer;
        m_panMsg->clear();
        try {
            // Any failure while loading reads as an area that is gone.
            opened = m_sheet->OpenJyokyo(lnCode);
        } catch (const std::exception&) {
        }
        if (opened) {
            ShowGuide();
            fillPeriods();
            showDetail();
            m_asLoaded.take(this);
        }
        statusBarClear();
    }
    if (!opened)
        showNotFound();
}

void FrmHendo::fillPeriods() {
    GridModel& pg = m_spdPeriod->grid();
    pg.setRedraw(false);
    pg.setMaxRows(0);
    const auto& periods = m_sheet->periods();
    pg.setMaxRows(int(periods.size()));
    for (int row = 1; row <= int(periods.size()); ++row) {
        const HendoPeriodLine& line = periods[std::size_t(row - 1)];
        pg.setCellText(ColNendo, row, line.nendo);
        pg.setCellText(ColStartText, row, line.startText);
        pg.setCellText(ColStart, row, line.start);
        pg.setCellText(ColEndText, row, line.endText);
        pg.setCellText(ColEnd, row, line.end);
        pg.setCellNumber(ColMonths, row, line.months);
    }
    pg.setRedraw(true);
    if (!periods.empty())
        pg.setActiveCell(ColStartText, m_sheet->activeRow() + 1);
}

void FrmHendo::showDetail() {
    GridModel& dg = m_spdDetail->grid();
    const bool needed = m_sheet->needsEntries();
    m_spdDetail->setVisible(needed);
    m_lblPrintNote->setVisible(needed);
    m_lblNoEntries->setVisible(!needed);
    const auto& defs = HendoRowDefs();
    const HendoEntries& entries = m_sheet->entries();
    for (int row = 1; row <= kDetailRows; ++row) {
        const HendoEntry& entry = entries[std::size_t(row - 1)];
        dg.setCellNumber(ColRate, row, entry.rate);
        dg.setCellText(ColMemo, row, entry.memo);
        dg.setCellText(ColStrike, row, entry.strike != 0 ? QStringLiteral("1") : QStringLiteral("0"));
        if (defs[std::size_t(row - 1)].saiyo != 0)
            dg.setCellText(ColSaiyo, row, entry.adopted ? QStringLiteral("1") : QStringLiteral("0"));
    }
    showWarnings();
}

void FrmHendo::showWarnings() {
    m_panMsg->setText(m_sheet ? HendoTextWarnings(m_sheet->entries()) : QString());
    m_panMsg->repaint();
}

// ---- Editing ------------------------------------------------------------------------------------

void FrmHendo::onPeriodLeave(int row, int newRow, bool& cancel) {
    if (row == newRow || !m_sheet || m_sheet->openCode() == 0 || newRow < 1)
        return;
    try {
        if (!m_sheet->selectPeriod(newRow - 1)) {
            // The period stays, with what was entered.
            cancel = true;
            MsgBox(kWriteFailed, vbExclamation);
            return;
        }
        showDetail();
    } catch (const std::exception& e) {
        cancel = true;
        ShowUnknownError(e, kContactText);
    }
}

void FrmHendo::onDetailChange(int col, int row) {
    if (!m_sheet || row < 1 || row > kDetailRows)
        return;
    try {
        const GridModel& dg = m_spdDetail->grid();
        if (col == ColMemo) {
            m_sheet->setMemo(row - 1, dg.cellText(ColMemo, row));
            showWarnings();
        } else if (col == ColRate) {
            m_sheet->setRate(row - 1, CDbl(NzVal(dg.cellText(ColRate, row))));
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmHendo::onDetailButton(int col, int row, int buttonDown) {
    if (!m_sheet || row < 1 || row > kDetailRows)
        return;
    try {
        if (col == ColSaiyo)
            m_sheet->setAdopted(row - 1, buttonDown != 0);
        else if (col == ColStrike)
            m_sheet->setStrike(row - 1, buttonDown != 0 ? 1 : 0);
        else if (col == ColToroku)
            registerSentence(row);
        else if (col == ColYobidashi)
            pickSentence(row);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmHendo::registerSentence(int row) {
    const std::size_t k = std::size_t(row - 1);
    RegisterStockSentence(m_sheet->entries()[k].memo, HendoRowDefs()[k].bunshoKbn);
}

void FrmHendo::pickSentence(int row) {
    const std::size_t k = std::size_t(row - 1);
    QString text;
    if (!PickStockSentence(this, m_szPath, HendoRowDefs()[k].bunshoKbn, text))
        return;
    m_spdDetail->grid().setCellText(ColMemo, row, text);
    m_sheet->setMemo(row - 1, text);
    showWarnings();
}

// ---- Saving and output --------------------------------------------------------------------------

bool FrmHendo::SaveHendo() {
    if (!m_sheet)
        return true;
    try {
        bool saved = false;
        {
            BusyPointer pointer;
            saved = m_sheet->SaveHendo();
        }
        if (saved)
            return true;
        MsgBox(kWriteFailed, vbExclamation);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    return false;
}

void FrmHendo::PrintHendo(qint32 ePrintMode) {
    // The areas selected, in list order.
    QList<qint32> codes;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_lvw->topLevelItem(i);
        if (item->isSelected())
            codes << AreaCodeFromKey(item->data(0, kKeyRole).toString());
    }
    PrintJob job;
    job.obScreen = this;
    // The form shows what is stored: a period that could not be written has said so, and the
    // stored rows print.
    job.save = [this] {
        SaveHendo();
        return true;
    };
    job.obDB = m_db;
    job.szPath = m_szPath;
    job.szStem = QStringLiteral("様式第４号－２");
    job.ePrintMode = ePrintMode;
    job.addPages = [this, codes, ePrintMode](CoRpt& obRpt) {
        // A calculator of its own, loaded from what is stored.
        ClsJitenShuseiT calc;
        calc.DBPath(m_szPath);
        calc.LoadData();
        for (qint32 code : codes) {
            ClsTOMJyokyo area;
            area.setCOLDATA(QStringLiteral("F_CODE"), code);
            if (area.ReadPrimary(*m_db))
                obRpt.Print05(calc, area, ePrintMode);
        }
    };
    RunPrintJob(job);
}

// ---- Toolbar ------------------------------------------------------------------------------------

void FrmHendo::onToolClick(const QString& id) {
    try {
        if (runFileTool(this, id, [this] { SaveHendo(); }))
            return;
        if (id == QLatin1String("ID_FILE_EXCEL")) {
            PrintHendo(kPrintExcel);
        } else if (id == QLatin1String("ID_FILE_PREVIEW")) {
            PrintHendo(kPrintPreview);
        } else if (id == QLatin1String("ID_FILE_PRINT")) {
            PrintHendo(kPrintPrinter);
        } else if (id == QLatin1String("ID_EDIT_SELECT")) {
            selectAll(0);
        } else if (id == QLatin1String("ID_EDIT_SELECTAS")) {
            selectAll(1);
        } else if (id == QLatin1String("ID_EDIT_SELECTCLA")) {
            selectAll(2);
        } else {
            m_tools->reportUnknownTool(id);
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// 0 selects every area, 1 inverts the selection, 2 clears it (and the open button waits for a
// new click).
void FrmHendo::selectAll(int mode) {
    SelectLvwItems(m_lvw, mode);
    if (mode == 2)
        m_cmdOpen->setEnabled(false);
}

// ---- Closing ------------------------------------------------------------------------------------

void FrmHendo::closeEvent(QCloseEvent* event) {
    if (unloadSteps())
        event->accept();
    else
        event->ignore();
}

bool FrmHendo::unloadSteps() {
    if (m_unloaded)
        return true;
    if (!saveOrLeaveUnsaved([this] { return SaveHendo(); }, closeUnsavedQuestion(), m_asLoaded.changedWhenAsked(this)))
        return false;
    m_unloaded = true;
    m_sheet.reset();
    m_calc.reset();
    CloseDatabase(m_db);
    m_ime.ReleaseContext();
    m_spd[0].EndObject();
    m_spd[1].EndObject();
    try {
        SavePaneWidth(this, m_spt, kPaneSplitter, 0);
        // While no area is open the upper pane is all there is: its height then says nothing
        // of how the user shares the two, and the one kept stays.
        if (!m_panRightBottom->isHidden())
            SavePaneHeight(this, m_sptRight, kPaneSplitter, 0);
    } catch (...) {
    }
    QWidget* caller = m_obFrm;
    m_obFrm = nullptr;
    showCaller(caller);
    return true;
}

}  // namespace pel
