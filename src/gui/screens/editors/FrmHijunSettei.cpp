/*
 * Edits the calculation settings of one comparison-table group at a time. Disp opens the folder's
 * database, builds a HijunSetteiEditor on it and puts a view of the editor's grid into the right
 * pane. Search lists the groups that match the filters, OpenSelected loads the chosen one into the
 * editor, and showGroup copies its totals into four combo boxes. From then on totalChosen and the
 * grid's Change signal carry edits back to the editor, which writes them on Save. Closing runs
 * unloadSteps, which deals with unsaved changes before the database is closed.
 */
#include "gui/screens/editors/FrmHijunSettei.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pel {

namespace {

// Keys of a list row, all kept on column 0. The row shows names made from the region and factor
// codes, so OpenSelected needs the codes themselves to rebuild the group.
constexpr int kChiikiRole = Qt::UserRole;
constexpr int kKbnRole = Qt::UserRole + 1;
constexpr int kYoutoRole = Qt::UserRole + 2;

QLabel* note(const char* text) {
    auto* label = new QLabel(QString::fromUtf8(text));
    label->setWordWrap(true);
    return label;
}

// Each item carries its code as data, and the box starts with nothing chosen. The codes need not
// follow the positions, so a reader must take the item data and not the index.
QComboBox* codeBox(const char* name, const QList<std::pair<const char*, qint32>>& items) {
    auto* box = new QComboBox;
    box->setObjectName(QLatin1String(name));
    for (const auto& [text, code] : items)
        box->addItem(QString::fromUtf8(text), code);
    box->setCurrentIndex(-1);
    return box;
}

}  // namespace

FrmHijunSettei::FrmHijunSettei(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmHijunSettei"));
    setWindowTitle(QStringLiteral("比準計算設定"));
    m_ime.SetContext(this);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    m_tools = new ToolBarSet(this);
    readyWorkingScreenTools(*m_tools);
    m_tools->setShown(QStringList{QStringLiteral("ID_DATA"), QStringLiteral("ID_HELP"), QStringLiteral("ID_TOOL"),
                                  QStringLiteral("ID_VIEW"), QStringLiteral("ID_WINDOW"), QStringLiteral("ID_FILE_EXIT"),
                                  QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("ID_FILE_PRINT"),
                                  QStringLiteral("ID_EDIT_CUT"), QStringLiteral("ID_EDIT_COPY"),
                                  QStringLiteral("ID_EDIT_PASTE"), QStringLiteral("ID_EDIT_RENAME")},
                      false);
    m_tools->setEnabled(QStringLiteral("ID_FILE_COMPACT"), false);
    // The only button is "保存(&S)".
    if (QToolBar* standard = m_tools->band(QStringLiteral("標準")))
        standard->hide();
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmHijunSettei::onToolClick);
    body->addWidget(m_tools->widget());

    m_spt = new QSplitter(Qt::Horizontal);
    m_spt->setObjectName(QStringLiteral("Spt"));
    body->addWidget(m_spt, 1);

    // Left pane: the filters and the groups.
    auto* left = new QWidget;
    auto* leftBox = new QVBoxLayout(left);
    leftBox->addWidget(makeTitlePanel(QStringLiteral(" [比準表設定]"), QStringLiteral("PanMainTitle")));
    auto* filter = new QGroupBox(QStringLiteral("絞込み"));
    auto* filterBox = new QVBoxLayout(filter);
    auto* kbnFrame = new QGroupBox(QStringLiteral("区分選択"));
    auto* kbnBox = new QHBoxLayout(kbnFrame);
    m_optAll = new QRadioButton(QStringLiteral("全て"));
    m_optAll->setObjectName(QStringLiteral("OptKbn2"));
    m_optKobetsu = new QRadioButton(QStringLiteral("個別的要因"));
    m_optKobetsu->setObjectName(QStringLiteral("OptKbn0"));
    m_optChiiki = new QRadioButton(QStringLiteral("地域要因"));
    m_optChiiki->setObjectName(QStringLiteral("OptKbn1"));
    kbnBox->addWidget(m_optAll);
    kbnBox->addWidget(m_optKobetsu);
    kbnBox->addWidget(m_optChiiki);
    kbnBox->addStretch();
    filterBox->addWidget(kbnFrame);
    auto* chiikiRow = new QHBoxLayout;
    chiikiRow->addWidget(new QLabel(QStringLiteral("地域名")));
    m_cboChiiki = new QComboBox;
    m_cboChiiki->setObjectName(QStringLiteral("CboChiiki"));
    chiikiRow->addWidget(m_cboChiiki, 1);
    auto* search = new QPushButton(QStringLiteral("表示開始(&G)"));
    search->setObjectName(QStringLiteral("CsCmdSearch"));
    chiikiRow->addWidget(search);
    filterBox->addLayout(chiikiRow);
    leftBox->addWidget(filter);
    leftBox->addWidget(makeTitlePanel(QStringLiteral(" 用途編集"), QStringLiteral("PanLvwTitle1")));
    auto* openRow = new QHBoxLayout;
    openRow->addWidget(note("編集したい用途をｸﾘｯｸした後押してください"), 1);
    m_cmdOpen = new QPushButton(QStringLiteral("開く(&O)"));
    m_cmdOpen->setObjectName(QStringLiteral("CsCmdOpen"));
    openRow->addWidget(m_cmdOpen);
    leftBox->addLayout(openRow);
    m_lvw = new QTreeWidget;
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    m_lvw->setRootIsDecorated(false);
    m_lvw->setUniformRowHeights(true);
    m_lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lvw->setHeaderLabels({QStringLiteral("用途名"), QStringLiteral("地域名"), QStringLiteral("要因区分名")});
    m_lvw->setColumnWidth(0, TwipsToPixels(2500, Qt::Horizontal));
    m_lvw->setColumnWidth(1, TwipsToPixels(1400, Qt::Horizontal));
    m_lvw->setColumnWidth(2, TwipsToPixels(1400, Qt::Horizontal));
    // The tree's own sorting is not switched on. A header click sorts through SortLvwByColumn,
    // connected below, and the indicator set here only marks the first column at the start.
    m_lvw->header()->setSectionsClickable(true);
    m_lvw->header()->setSortIndicatorShown(true);
    m_lvw->header()->setSortIndicator(0, Qt::AscendingOrder);
    leftBox->addWidget(m_lvw, 1);
    auto* importRow = new QHBoxLayout;
    auto* importGuide = note("他のﾌｫﾙﾀﾞより比準表設定ﾃﾞｰﾀを取り込む時に押してください");
    importGuide->hide();
    importRow->addWidget(importGuide, 1);
    auto* import = new QPushButton(QStringLiteral("ﾃﾞｰﾀ取込(&R)"));
    import->setObjectName(QStringLiteral("CsCmdImport"));
    import->hide();
    importRow->addWidget(import);
    leftBox->addLayout(importRow);
    m_spt->addWidget(left);

    // Right pane: the guide while no group is open, the settings of the open one.
    auto* right = new QWidget;
    auto* rightBox = new QVBoxLayout(right);
    m_panGuide = makeTitlePanel(QString(), QStringLiteral("PanGuide"));
    rightBox->addWidget(m_panGuide);
    m_panRight = new QLabel;
    m_panRight->setObjectName(QStringLiteral("PanRight"));
    m_panRight->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_panRight->setWordWrap(true);
    m_panRight->setMargin(12);
    rightBox->addWidget(m_panRight, 1);
    m_panRightBody = new QWidget;
    m_panRightBody->setObjectName(QStringLiteral("PanRightBody"));
    auto* settingsBox = new QVBoxLayout(m_panRightBody);
    settingsBox->setContentsMargins(0, 0, 0, 0);
    auto* ketaFrame = new QGroupBox(QStringLiteral("格差小数点設定"));
    auto* ketaBox = new QHBoxLayout(ketaFrame);
    m_cboKeta = codeBox("CboKeta", {{"小数点なし", 1}, {"小数点１桁", 2}, {"小数点２桁", 3}});
    ketaBox->addWidget(m_cboKeta);
    ketaBox->addWidget(note("※比準計算した際の格差設定です"), 1);
    settingsBox->addWidget(ketaFrame);
    auto* calcFrame = new QGroupBox(QStringLiteral("格差計算設定"));
    auto* calcBox = new QGridLayout(calcFrame);
    m_cboWaSeki = codeBox("CboWaSekiKbn", {{"和", 1}, {"積", 2}});
    // The codes have gaps: the third item is at index 2 but stands for 6, and the fourth at index
    // 3 for 7.
    m_cboCalcType = codeBox("CboCalcType", {{"四捨五入", 1}, {"切り捨て", 2}, {"切り上げ", 6}, {"丸め計算", 7}});
    // Here 0 is a real code, unlike in the other three boxes, so it cannot also mean that nothing
    // is chosen; totalChosen tells the two cases apart for the message label.
    m_cboCalcKijun = codeBox("CboCalcKijun", {{"格差(+,-)に対しての丸め計算を実行", 0},
                                              {"格差(100基準)に対しての丸め計算を実行", 1}});
    calcBox->addWidget(m_cboWaSeki, 0, 0);
    calcBox->addWidget(note("※合計格差を求める際に条件格差を足して求めるか掛けて求めるかの設定です"), 0, 1);
    calcBox->addWidget(m_cboCalcType, 1, 0);
    calcBox->addWidget(note("※合計格差を乗算で求めた結果の端数計算処理方法の設定です"), 1, 1);
    calcBox->addWidget(m_cboCalcKijun, 2, 0);
    calcBox->addWidget(note("※最終的に求めた合計格差の計算方法設定です。『積』のみ。"), 2, 1);
    m_lblKijunMsg = new QLabel;
    m_lblKijunMsg->setObjectName(QStringLiteral("LblKijunMsg"));
    calcBox->addWidget(m_lblKijunMsg, 3, 0, 1, 2);
    calcBox->setColumnStretch(1, 1);
    settingsBox->addWidget(calcFrame);
    // Holds the place of the grid view. The grid belongs to the editor, which needs the open
    // database, so Disp adds the view later.
    m_spdSlot = new QWidget;
    auto* slotBox = new QVBoxLayout(m_spdSlot);
    slotBox->setContentsMargins(0, 0, 0, 0);
    settingsBox->addWidget(m_spdSlot, 1);
    rightBox->addWidget(m_panRightBody, 1);
    m_spt->addWidget(right);
    m_spt->setStretchFactor(1, 1);

    connect(search, &QPushButton::clicked, this, &FrmHijunSettei::Search);
    connect(m_cmdOpen, &QPushButton::clicked, this, &FrmHijunSettei::OpenSelected);
    connect(import, &QPushButton::clicked, this, [] { MsgBox(QStringLiteral("開発中")); });
    ConnectLvwOpen(m_lvw, m_cmdOpen, [this] { OpenSelected(); });
    connect(m_lvw->header(), &QHeaderView::sectionClicked, this, [this](int col) { SortLvwByColumn(m_lvw, col); });
    // One handler serves the four boxes and is told which one changed. It is connected after the
    // boxes were filled, and it ignores changes until the editor exists.
    for (QComboBox* box : {m_cboKeta, m_cboWaSeki, m_cboCalcType, m_cboCalcKijun})
        connect(box, &QComboBox::currentIndexChanged, this, [this, box] { totalChosen(box); });

    m_optKobetsu->setChecked(true);
    showNoGroup();
    DisableImNumSpin(this);
}

FrmHijunSettei::~FrmHijunSettei() {
    // The view goes before the grid it shows.
    delete m_spdView;
    // unloadSteps closes the database on a normal close; the call here serves a screen that is
    // destroyed without one.
    CloseDatabase(m_db);
}

// Opens the database, then makes the editor on it, then the view on the editor's grid; each step
// needs the one before. The screen is shown last, with no group open.
QVariant FrmHijunSettei::Disp(QWidget* obFrm, const QString& szPath, const QVariantList&) {
    setWindowTitle(QStringLiteral("比準計算設定:【") + szPath + QStringLiteral("】"));
    m_obFrm = obFrm;
    // A Hijun.MDB that is missing or not the program's is never written: the screen closes after
    // the open's message.
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Hijun.MDB"), false, false, true)) {
        CloseDatabase(m_db);
        // Set before UnloadFormEx, so a close event it brings about passes unloadSteps at once.
        // That skips the return to the caller too, which is why it is done by hand on the next
        // line.
        m_unloaded = true;
        returnToCaller(m_obFrm);
        UnloadFormEx(this);
        return QVariant();
    }
    statusBarClear();
    m_editor = std::make_unique<HijunSetteiEditor>(m_db.get());
    m_spdView = new GridView(m_editor->grid());
    m_spdView->setObjectName(QStringLiteral("Spd"));
    m_spdSlot->layout()->addWidget(m_spdView);
    GridModel* grid = &m_editor->grid();
    // Errors are caught inside the handler because Qt does not support exceptions that leave a
    // slot.
    connect(grid, &GridModel::Change, this, [this](int col, int row) {
        try {
            m_editor->CellChanged(col, row);
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    });
    // Cells are typed without Japanese input, so the input mode is switched off when the grid gets
    // the focus.
    connect(grid, &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });
    try {
        // A failure here is reported and the screen still opens, with the region filter holding
        // the entries added so far.
        fillChiikiBox();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    showNoGroup();
    showInFrame(this);
    return QVariant();
}

// The entry for all regions comes first and carries 0, the value Search also passes on when no
// single region is chosen.
void FrmHijunSettei::fillChiikiBox() {
    const BusyPointer busy;
    m_cboChiiki->clear();
    m_cboChiiki->addItem(QStringLiteral("(全ての地域)"), 0);
    for (const qint32 kind : HijunSetteiEditor::ChiikiKbns(*m_db))
        m_cboChiiki->addItem(GetChiikiKbnName(qint16(kind)), kind);
    m_cboChiiki->setCurrentIndex(0);
}

// The state without an open group: guide text on the right, settings hidden and the open button
// disabled. The constructor and Disp both set it.
void FrmHijunSettei::showNoGroup() {
    m_panRightBody->hide();
    m_panRight->show();
    m_panGuide->clear();
    m_cmdOpen->setEnabled(false);
    const QString table = QStringLiteral("比準表");
    m_panRight->setText(QStringLiteral("左の") + table + QStringLiteral("の一覧より編集したい") + table +
                        QStringLiteral("を選んで『開く』のﾎﾞﾀﾝを押して下さい。\n") +
                        QStringLiteral("他のﾌｫﾙﾀﾞよりﾃﾞｰﾀを取り込む場合は『ﾃﾞｰﾀ取込』のﾎﾞﾀﾝを押して下さい。\n") + table +
                        QStringLiteral("の選択は『絞込み』を使うとより一層見つけやすくなります。\n"));
}

// Only the list is rebuilt. The editor is not asked to change anything, so a group already open on
// the right stays open.
void FrmHijunSettei::Search() {
    if (!m_editor)
        return;
    setEnabled(false);
    statusBarMessage(QStringLiteral("一覧を読み込んでいます。"));
    {
        // The inner block ends the busy pointer before the status bar is cleared and the screen
        // enabled again.
        const BusyPointer busy;
        m_lvw->clear();
        // The factor filter is 0 for all, 1 for individual and 2 for regional factors. These are
        // not the numbers in the buttons' object names: OptKbn1 gives 2 and OptKbn2 gives 0.
        const qint32 kbn = m_optAll->isChecked() ? 0 : m_optChiiki->isChecked() ? 2 : 1;
        const qint32 chiiki = m_cboChiiki->currentIndex() > 0 ? GetListItemData(m_cboChiiki) : 0;
        try {
            // The groups are read before the loop starts and the list is already cleared, so a
            // failed read leaves it empty.
            for (const HijunSetteiGroup& g : HijunSetteiEditor::ReadGroups(*m_db, kbn, chiiki)) {
                auto* item = new QTreeWidgetItem(m_lvw, {g.youtoName, GetChiikiKbnName(qint16(g.chiikiKbn)),
                                                         GetYouinKbnName(qint16(g.kbn))});
                // The unconverted codes are stored beside the names shown.
                item->setData(0, kChiikiRole, g.chiikiKbn);
                item->setData(0, kKbnRole, g.kbn);
                item->setData(0, kYoutoRole, g.youtoName);
            }
        } catch (const std::exception& e) {
            const ErrorReport r = errorReport(e);
            MsgBox(QStringLiteral("エラー番号：") + QString::number(r.number) + QStringLiteral(" ") + r.description,
                   vbCritical);
        }
    }
    statusBarClear();
    setEnabled(true);
}

void FrmHijunSettei::OpenSelected() {
    QTreeWidgetItem* item = m_lvw->currentItem();
    // Qt can keep a current item that is not selected, so both are tested; a row that is not
    // highlighted is not opened.
    if (!m_editor || !item || !item->isSelected())
        return;
    const HijunSetteiGroup group{item->data(0, kChiikiRole).toInt(), item->data(0, kKbnRole).toInt(),
                                 item->data(0, kYoutoRole).toString()};
    const BusyPointer busy;
    statusBarMessage(QStringLiteral("読み込み中です・・・"));
    // When Open answers false the right pane is left as it was, whether that is the guide or an
    // earlier group.
    const bool opened = m_editor->Open(group);
    statusBarClear();
    if (opened)
        showGroup();
}

// Moves the editor's totals into the boxes, then swaps the guide for the settings pane.
void FrmHijunSettei::showGroup() {
    const ClsHijunSettei& s = m_editor->settings();
    // While the flag is set, totalChosen ignores the boxes' signals, so filling one box writes
    // nothing back to the settings.
    m_filling = true;
    SetListIndexByData(m_cboKeta, QString::number(s.TotalKeta()));
    SetListIndexByData(m_cboWaSeki, QString::number(s.TotalWaSekiKbn()));
    SetListIndexByData(m_cboCalcType, QString::number(s.TotalCalcType()));
    SetListIndexByData(m_cboCalcKijun, QString::number(s.TotalCalcKijun()));
    m_filling = false;
    // Called by hand because Qt sends no change signal when a box already stood on the right item,
    // and the example text must be refreshed even then. A stored calculation type of 6, for
    // instance, selects index 2, and its item data writes 6 back.
    for (QComboBox* box : {m_cboKeta, m_cboWaSeki, m_cboCalcType, m_cboCalcKijun})
        totalChosen(box);
    m_panGuide->setText(m_editor->openGroup()->title());
    m_panRight->hide();
    m_panRightBody->show();
    // Taken last, once the boxes hold the loaded values, so that filling them does not count as a
    // change by the user when unloadSteps asks.
    m_asLoaded.take(this);
}

// Writes the code of one box to the matching total in the settings in memory; the database is not
// touched until Save.
void FrmHijunSettei::totalChosen(QComboBox* box) {
    if (m_filling || !m_editor)
        return;
    // No item chosen sets 0.
    const qint32 code = box->currentIndex() >= 0 ? GetListItemData(box) : 0;
    ClsHijunSettei& s = m_editor->settings();
    if (box == m_cboKeta)
        s.setTotalKeta(code);
    else if (box == m_cboWaSeki)
        s.setTotalWaSekiKbn(code);
    else if (box == m_cboCalcType)
        s.setTotalCalcType(code);
    else {
        s.setTotalCalcKijun(code);
        // The setting takes 0 both for the first item and for no choice, so the example gets -1
        // for the latter.
        m_lblKijunMsg->setText(HijunSetteiEditor::kijunExample(box->currentIndex() >= 0 ? code : -1));
    }
}

// Home and Exit both unload the screen. Exceptions from saving are reported here and the screen
// stays open with its edits.
void FrmHijunSettei::onToolClick(const QString& id) {
    try {
        if (id == QStringLiteral("ID_FILE_HOME") || id == QStringLiteral("ID_FILE_EXIT")) {
            UnloadFormEx(this);
        } else if (id == QStringLiteral("ID_FILE_SAVE")) {
            const BusyPointer busy;
            statusBarMessage(QStringLiteral("保存中です・・・。"));
            // Cleared whether the save went through or raised.
            const auto cleared = qScopeGuard([] { statusBarClear(); });
            if (m_editor)
                m_editor->Save();
        } else {
            m_tools->reportUnknownTool(id);
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmHijunSettei::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_paneRestored)
        return;
    // Marked on the first show, so later shows do not undo a splitter position the user has
    // dragged.
    m_paneRestored = true;
    // The list's three columns in view until the user's own width is restored.
    int listWidth = 2 * m_lvw->frameWidth() + 24;
    for (int col = 0; col < m_lvw->columnCount(); ++col)
        listWidth += m_lvw->columnWidth(col);
    // The right pane is asked for at least the width of the list. With a list of 400, a screen of
    // 1000 gives 400 and 600; a screen of 600 gives 400 and 400, which QSplitter scales down to
    // about half each.
    m_spt->setSizes({listWidth, std::max(width() - listWidth, listWidth)});
    // Comes after setSizes, so that a stored width replaces the default.
    RestorePaneWidth(this, m_spt, kPaneSplitter, 0);
}

void FrmHijunSettei::closeEvent(QCloseEvent* event) {
    if (unloadSteps())
        event->accept();
    else
        event->ignore();
}

// Answers whether the screen may close. The steps run once; a refused close returns before the
// flag is set, so the next attempt asks about unsaved changes again.
bool FrmHijunSettei::unloadSteps() {
    if (m_unloaded)
        return true;
    // A group that could not be saved keeps the screen open.
    if (m_editor && !saveOrLeaveUnsaved([this] { return m_editor->Save(); }, closeUnsavedQuestion(),
                                        m_asLoaded.changedWhenAsked(this)))
        return false;
    m_unloaded = true;
    // Only after the save question, since Save writes through this connection.
    CloseDatabase(m_db);
    m_ime.ReleaseContext();
    // A pane width that cannot be stored is no reason to stop the close, so the error is dropped
    // and the caller still gets control back.
    try {
        SavePaneWidth(this, m_spt, kPaneSplitter, 0);
    } catch (const std::exception&) {
    }
    returnToCaller(m_obFrm);
    m_obFrm = nullptr;
    return true;
}

}  // namespace pel
