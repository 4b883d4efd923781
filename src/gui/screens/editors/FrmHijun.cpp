/*
 * Lists, opens, edits, saves and deletes the comparison or criteria tables in a case folder's
 * Hijun.MDB. Disp opens the database and has setUpScreen create the table and filter objects.
 * Given a record, it loads that one table and hides the list; otherwise the filters decide what
 * readList shows, and OpenSelected loads the chosen line. The filters share the open database, so
 * they are detached before it is closed and attached again after it is reopened. unloadSteps
 * settles unsaved work, closes the database and brings the caller back.
 */
#include "gui/screens/editors/FrmHijun.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "gui/common/FrmSpreadCursor.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/ReportErrors.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pel {

namespace {

// Also the key under which the Enter direction of this screen's grid is asked for and chosen.
const QString kFormName = QStringLiteral("FrmHijun");
// These dialogs are created by name; a command whose dialog is not registered is disabled, and its
// run method returns without doing anything.
const QString kNewForm = QStringLiteral("FrmHijunNew");
const QString kDelForm = QStringLiteral("FrmHijunDel");
const QString kImportForm = QStringLiteral("FrmWizHijunImp");
const QString kCrLf = QStringLiteral("\r\n");

// The number each list line carries: its position in items().
constexpr int kItemRole = Qt::UserRole;

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// "比準表" for comparison tables, "基準表" for criteria tables.
QString kindWord(qint32 kind) {
    return kind == 1 ? u("基準表") : u("比準表");
}

QPushButton* button(const char* name, const char* caption) {
    auto* b = new QPushButton(u(caption));
    b->setObjectName(QLatin1String(name));
    return b;
}

// The width follows a fixed count of characters, not the longest entry, so a long table name
// cannot push the pane wider.
QComboBox* dropDown(const char* name) {
    auto* cbo = new QComboBox;
    cbo->setObjectName(QLatin1String(name));
    cbo->setMinimumContentsLength(14);
    cbo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return cbo;
}

QLabel* guideText(const char* text) {
    auto* label = new QLabel(u(text));
    label->setWordWrap(true);
    return label;
}

// The entries of a filter into its drop-down, without raising a choice.
void showFilter(QComboBox* cbo, const HijunFilters::Filter& filter) {
    const QSignalBlocker quiet(cbo);
    cbo->clear();
    for (const HijunFilters::Entry& entry : filter.entries)
        cbo->addItem(entry.text, entry.data);
    // Adding to an empty combo box selects its first entry, so the filter's own choice is set
    // after the entries are in.
    cbo->setCurrentIndex(filter.selected);
    cbo->setEnabled(filter.enabled);
}

// Selects the entry whose data is the code, else the entry of the fallback code.
void selectCode(QComboBox* cbo, qint32 code, qint32 fallback) {
    const QSignalBlocker quiet(cbo);
    int index = cbo->findData(code);
    if (index < 0)
        index = cbo->findData(fallback);
    // If the fallback is missing as well, the index is -1 and the box shows no choice.
    cbo->setCurrentIndex(index);
}

}  // namespace

// Builds the parts that do not depend on the kind of table. The table, the filters and the grid
// view come later in setUpScreen, so m_table and m_filters are still null when the handlers are
// connected.
FrmHijun::FrmHijun(QWidget* parent) : QWidget(parent) {
    setObjectName(kFormName);
    m_ime.SetContext(this);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    m_tools = new ToolBarSet(this);
    buildToolBar();
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmHijun::onToolClick);
    body->addWidget(m_tools->widget());

    m_spt = new QSplitter(Qt::Horizontal);
    m_spt->setObjectName(QStringLiteral("Spt"));
    m_spt->setChildrenCollapsible(true);
    body->addWidget(m_spt, 1);
    m_spt->addWidget(buildLeftPane());
    m_spt->addWidget(buildRightPane());
    // Extra width goes to the table, as the right pane alone has a stretch factor.
    m_spt->setStretchFactor(1, 1);
    DisableImNumSpin(this);
}

FrmHijun::~FrmHijun() {
    // The view goes before the grid it shows.
    delete m_spdView;
    // unloadSteps has already closed the database when the screen was closed in the usual way;
    // this covers a widget destroyed without it.
    CloseDatabase(m_db);
}

void FrmHijun::buildToolBar() {
    ToolBarSet& t = *m_tools;
    t.addMenu(QStringLiteral("ID_FILE"), u("ﾌｧｲﾙ(&F)"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_CLOSE"), u("戻る(&C)..."));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_HOME"), u("ﾒﾆｭｰへ戻る(&H)..."));
    t.addSeparator(QStringLiteral("ID_FILE"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_SAVE"), u("保存(&S)"));
    t.addSeparator(QStringLiteral("ID_FILE"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_PREVIEW"), u("印刷ﾌﾟﾚﾋﾞｭｰ(&R)..."));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_PRINT"), u("印刷(&P)..."));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_COMPACT"), u("修復と最適化(&R)..."));
    t.addSeparator(QStringLiteral("ID_FILE"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_EXIT"), u("終了(&X)"));
    t.addMenu(QStringLiteral("ID_EDIT"), u("編集(&E)"));
    t.addTool(QStringLiteral("ID_EDIT"), QStringLiteral("ID_EDIT_SELECT"), u("すべて選択(&A)"));
    t.addTool(QStringLiteral("ID_EDIT"), QStringLiteral("ID_EDIT_SELECTAS"), u("選択の切り替え(&I)"));
    t.addTool(QStringLiteral("ID_EDIT"), QStringLiteral("ID_EDIT_SELECTCLA"), u("選択の解除(&E)"));
    t.addSeparator(QStringLiteral("ID_EDIT"));
    t.addTool(QStringLiteral("ID_EDIT"), QStringLiteral("ID_EDIT_CUT"), u("比準表削除(&D)..."));
    t.addTool(QStringLiteral("ID_EDIT"), u("ID_削除"), u("削除(&D)"));
    t.addMenu(QStringLiteral("ID_VIEW"), u("表示(&V)"));
    t.addMenu(QStringLiteral("ID_DATA"), u("ﾃﾞｰﾀ(&D)"));
    t.addTool(QStringLiteral("ID_DATA"), QStringLiteral("ID_DATA_IO"), u("ﾃﾞｰﾀ授受(&D)"));
    t.addMenu(QStringLiteral("ID_TOOL"), u("ﾂｰﾙ(&T)"));
    t.addTool(QStringLiteral("ID_TOOL"), QStringLiteral("ID_TOOL_BACKUP"), u("ﾊﾞｯｸｱｯﾌﾟ(&B)..."));
    t.addTool(QStringLiteral("ID_TOOL"), QStringLiteral("ID_TOOL_RESTOR"), u("ﾚｽﾄｱ(&R)..."));
    t.addSeparator(QStringLiteral("ID_TOOL"));
    t.addTool(QStringLiteral("ID_TOOL"), QStringLiteral("ID_TOOL_OPTION"), u("ｵﾌﾟｼｮﾝ(&O)..."));
    t.addMenu(QStringLiteral("ID_WINDOW"), u("ｳｨﾝﾄﾞｳ(&W)"));
    t.addMenu(QStringLiteral("ID_HELP"), u("ﾍﾙﾌﾟ"));
    t.addTool(QStringLiteral("ID_HELP"), QStringLiteral("ID_HELP_VERSION"), u("ﾊﾞｰｼﾞｮﾝ情報(&V)..."));
    t.addBand(u("標準"));
    t.addToBand(u("標準"), QStringLiteral("ID_FILE_CLOSE"));
    t.addToBand(u("標準"), QStringLiteral("ID_FILE_HOME"));
    t.addBand(u("編集"));
    t.addToBand(u("編集"), QStringLiteral("ID_FILE_SAVE"));

    // Of the tools hidden here by name, ID_FILE_EXIT alone has an action in onToolClick; the other
    // four are on its silent list. ID_FILE_HOME and ID_FILE_CLOSE are switched later in Disp,
    // depending on the mode.
    t.setShown(QStringList{QStringLiteral("ID_VIEW"), QStringLiteral("ID_DATA"), QStringLiteral("ID_WINDOW"),
                           QStringLiteral("ID_HELP"), QStringLiteral("ID_FILE_PREVIEW"),
                           QStringLiteral("ID_FILE_PRINT"), QStringLiteral("ID_FILE_EXIT"),
                           QStringLiteral("ID_TOOL_BACKUP"), QStringLiteral("ID_TOOL_RESTOR")},
               false);
    t.setEnabled(QStringLiteral("ID_FILE_COMPACT"), false);
    t.setEnabled(QStringLiteral("ID_EDIT_CUT"), isFormRegistered(kDelForm));
}

QWidget* FrmHijun::buildLeftPane() {
    m_panLeft = new QWidget;
    m_panLeft->setObjectName(QStringLiteral("PanLeft"));
    auto* left = new QVBoxLayout(m_panLeft);

    auto* filter = new QGroupBox(u("絞込み"));
    auto* filterBox = new QVBoxLayout(filter);
    auto* kbn = new QGroupBox(u("区分選択"));
    auto* kbnBox = new QHBoxLayout(kbn);
    m_optKbn[0] = new QRadioButton(u("個別的要因"));
    m_optKbn[0]->setObjectName(QStringLiteral("OptKbn0"));
    m_optKbn[1] = new QRadioButton(u("地域要因"));
    m_optKbn[1]->setObjectName(QStringLiteral("OptKbn1"));
    m_optKbn[0]->setChecked(true);
    kbnBox->addWidget(m_optKbn[0]);
    kbnBox->addWidget(m_optKbn[1]);
    kbnBox->addStretch();
    filterBox->addWidget(kbn);
    // clicked is not raised by setChecked, so presetting the first button, here and in
    // setUpScreen, does not start kbnChosen.
    for (QRadioButton* opt : m_optKbn)
        connect(opt, &QRadioButton::clicked, this, &FrmHijun::kbnChosen);

    auto* lists = new QGridLayout;
    m_cboHijun = dropDown("CboHijun");
    m_cboChiiki = dropDown("CboChiiki");
    m_cboYouto = dropDown("CboYouto");
    m_cboJyoken = dropDown("CboJyoken");
    // The order matters beyond the layout: the row index reaches filterChosen as its list number,
    // and readList uses the same order to find the drop-down that CheckSelection names. Moving a
    // row means changing both.
    const std::pair<const char*, QComboBox*> rows[] = {
        {"比準表名", m_cboHijun}, {"地域名", m_cboChiiki}, {"用途名", m_cboYouto}, {"条件名", m_cboJyoken}};
    for (int i = 0; i < 4; ++i) {
        lists->addWidget(new QLabel(u(rows[i].first)), i, 0);
        lists->addWidget(rows[i].second, i, 1);
        connect(rows[i].second, &QComboBox::activated, this, [this, i](int index) { filterChosen(i, index); });
    }
    lists->setColumnStretch(1, 1);
    filterBox->addLayout(lists);
    auto* search = new QHBoxLayout;
    auto* cmdSearch = button("CsCmdSearch", "表示開始(&G)");
    connect(cmdSearch, &QPushButton::clicked, this, &FrmHijun::ReadHijunList);
    search->addWidget(cmdSearch);
    search->addWidget(guideText("絞込む項目選択後に押してください。"), 1);
    filterBox->addLayout(search);
    left->addWidget(filter);

    m_lvwTitle = makeTitlePanel(QString(), QStringLiteral("PanLvwTitle"));
    left->addWidget(m_lvwTitle);
    auto* open = new QHBoxLayout;
    m_cmdOpen = button("CsCmdOpen", "開く(&O)");
    // Nothing is selected yet; ClearEditArea and the command that clears the selection disable the
    // button again.
    m_cmdOpen->setEnabled(false);
    connect(m_cmdOpen, &QPushButton::clicked, this, &FrmHijun::OpenSelected);
    open->addWidget(m_cmdOpen);
    open->addWidget(guideText("編集したい要因項目をｸﾘｯｸした後押してください"), 1);
    left->addLayout(open);

    m_lvw = new QTreeWidget;
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    SetUpWorkLvw(m_lvw);
    m_lvw->header()->setSectionsClickable(true);
    ConnectLvwSort(m_lvw);
    ConnectLvwOpen(m_lvw, m_cmdOpen, [this] { OpenSelected(); });
    left->addWidget(m_lvw, 1);

    // The creation dialog and the import wizard stay out of sight; they are reached through here.
    auto* hidden = new QHBoxLayout;
    m_cmdNew = button("CsCmdNew", "新規作成(&N)");
    m_newGuide = new QLabel;
    m_cmdImport = button("CsCmdImport", "ﾃﾞｰﾀ取込(&R)");
    m_importGuide = new QLabel;
    for (QWidget* w : {static_cast<QWidget*>(m_cmdNew), static_cast<QWidget*>(m_newGuide),
                       static_cast<QWidget*>(m_cmdImport), static_cast<QWidget*>(m_importGuide)}) {
        // Hidden by hand, because Qt shows children along with their parent unless they were
        // hidden explicitly.
        w->hide();
        hidden->addWidget(w);
    }
    m_cmdNew->setEnabled(isFormRegistered(kNewForm));
    m_cmdImport->setEnabled(isFormRegistered(kImportForm));
    connect(m_cmdNew, &QPushButton::clicked, this, [this] { reportErrors([this] { runNewDialog(); }); });
    connect(m_cmdImport, &QPushButton::clicked, this, [this] { reportErrors([this] { runImportWizard(); }); });
    left->addLayout(hidden);
    return m_panLeft;
}

// The pane holds a hint (m_panRight) and the table with its headings (m_panRightBody), shown in
// turn: LoadHijun brings up the body, ClearEditArea the hint. setUpScreen adds the grid view at
// the end of the body's layout.
QWidget* FrmHijun::buildRightPane() {
    auto* right = new QWidget;
    auto* rightBox = new QVBoxLayout(right);
    rightBox->setContentsMargins(0, 0, 0, 0);
    m_panRight = new QLabel;
    m_panRight->setObjectName(QStringLiteral("PanRight"));
    m_panRight->setAlignment(Qt::AlignCenter);
    m_panRight->setWordWrap(true);
    m_panRight->setFrameShape(QFrame::StyledPanel);
    rightBox->addWidget(m_panRight, 1);

    m_panRightBody = new QWidget;
    m_panRightBody->setObjectName(QStringLiteral("PanRightBody"));
    auto* bodyBox = new QVBoxLayout(m_panRightBody);
    m_mainTitle = makeTitlePanel(QString(), QStringLiteral("PanMainTitle"));
    bodyBox->addWidget(m_mainTitle);
    m_guide = new QLabel;
    m_guide->setObjectName(QStringLiteral("PanGuide"));
    m_guide->setFrameShape(QFrame::StyledPanel);
    m_guide->setMargin(3);
    bodyBox->addWidget(m_guide);

    auto* head = new QHBoxLayout;
    auto* names = new QGridLayout;
    m_txtJyoken = new QLineEdit;
    m_txtJyoken->setObjectName(QStringLiteral("ImTxt5"));
    m_txtKomoku = new QLineEdit;
    m_txtKomoku->setObjectName(QStringLiteral("ImTxt6"));
    for (QLineEdit* box : {m_txtJyoken, m_txtKomoku}) {
        box->setReadOnly(true);
        box->setFocusPolicy(Qt::NoFocus);
    }
    names->addWidget(new QLabel(u("条件")), 0, 0);
    names->addWidget(m_txtJyoken, 0, 1);
    names->addWidget(new QLabel(u("項目名")), 1, 0);
    names->addWidget(m_txtKomoku, 1, 1);
    names->setColumnStretch(1, 1);
    head->addLayout(names, 1);

    auto* recalc = new QGroupBox;
    recalc->setObjectName(QStringLiteral("FraReCalc"));
    auto* recalcBox = new QGridLayout(recalc);
    m_cboKeta = dropDown("CboKeta");
    m_cboKeta->setMinimumContentsLength(8);
    // The data of an entry is the code the table works with: 1 for no decimals, 2 for one, 3 for
    // two.
    const std::pair<const char*, qint32> ketas[] = {{"小数点なし", 1}, {"小数点１桁", 2}, {"小数点２桁", 3}};
    for (const auto& [text, code] : ketas)
        m_cboKeta->addItem(u(text), code);
    m_cboHasu = dropDown("CboHasu");
    m_cboHasu->setMinimumContentsLength(8);
    // These codes have gaps, so a position in the list cannot stand for one: the third entry is
    // code 6, not 3.
    const std::pair<const char*, qint32> hasus[] = {{"四捨五入", 1}, {"切り捨て", 2}, {"切り上げ", 6}, {"丸め計算", 7}};
    for (const auto& [text, code] : hasus)
        m_cboHasu->addItem(u(text), code);
    auto* cmdReCalc = button("CsCmdReCalc", "再計算(&R)");
    recalcBox->addWidget(new QLabel(u("小数点設定")), 0, 0);
    recalcBox->addWidget(m_cboKeta, 0, 1);
    recalcBox->addWidget(new QLabel(u("丸め計算方法")), 1, 0);
    recalcBox->addWidget(m_cboHasu, 1, 1);
    recalcBox->addWidget(cmdReCalc, 0, 2, 2, 1);
    m_fraReCalc = recalc;
    head->addWidget(recalc);
    bodyBox->addLayout(head);
    connect(m_cboKeta, &QComboBox::activated, this, [this] {
        reportErrors([this] {
            if (m_table)
                m_table->setKeta(m_cboKeta->currentData().toInt());
        });
    });
    connect(m_cboHasu, &QComboBox::activated, this, [this] {
        if (m_table)
            m_table->setHasu(m_cboHasu->currentData().toInt());
    });
    connect(cmdReCalc, &QPushButton::clicked, this, [this] {
        reportErrors([this] {
            if (m_table)
                m_table->RecalcKakusa();
        });
    });

    auto* notes = new QHBoxLayout;
    m_lblMsg = new QLabel(u("※[最寄駅への接近性-時間]は距離で比準します。"));
    m_lblMsg->setObjectName(QStringLiteral("lblMsg0"));
    m_lblMsg->hide();
    notes->addWidget(m_lblMsg);
    notes->addStretch();
    m_panelMsg = new QLabel(u("編集不可"));
    m_panelMsg->setObjectName(QStringLiteral("PanelMsg"));
    m_panelMsg->setFrameShape(QFrame::Panel);
    m_panelMsg->setFrameShadow(QFrame::Sunken);
    m_panelMsg->setMargin(3);
    m_panelMsg->setStyleSheet(QStringLiteral("color: red;"));
    m_panelMsg->hide();
    notes->addWidget(m_panelMsg);
    bodyBox->addLayout(notes);
    rightBox->addWidget(m_panRightBody, 1);
    m_panRightBody->hide();
    return right;
}

// vArgs holds the kind, the record, the lock flag and two values that name a cell. Without
// arguments the kind is 2, the record is null, which means the list screen, and the table can be
// edited.
QVariant FrmHijun::Disp(QWidget* obFrm, const QString& szPath, const QVariantList& vArgs) {
    Disp(obFrm, szPath, vArgs.isEmpty() ? 2 : CLng(vArgs.value(0)), vArgs.value(1).value<ClsTHijunMain*>(),
         vArgs.value(2).toBool(), vArgs.value(3).toString(), vArgs.value(4).toString());
    return QVariant();
}

// A record selects the single-table screen, null the list screen. The caller is noted before
// anything can be refused, so that unloadSteps can show it again after a refusal too.
void FrmHijun::Disp(QWidget* obFrm, const QString& szPath, qint32 eKijunHijunKbn, const ClsTHijunMain* obTFmt,
                    bool bCellLock, const QString& vDat1, const QString& vDat2) {
    m_obFrm = obFrm;
    m_cellLock = bCellLock;
    m_single = obTFmt != nullptr;
    // Whatever is not 1 counts as a comparison table: 0 and 3 both give 2.
    m_kind = eKijunHijunKbn == 1 ? 1 : 2;
    if (m_single) {
        if (m_kind == 2 && HijunList::IsRefusedItem(HijunKey::fromRecord(*obTFmt))) {
            MsgBox(u("比準表はありません。表示できません。"), vbExclamation);
            refuse();
            return;
        }
        // A copy of its own, because it is needed until the screen closes, when unloadSteps hands
        // it to the caller.
        m_record = std::make_unique<ClsTHijunMain>();
        m_record->CopyData(*obTFmt);
    }
    m_szPath = szPath;
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Hijun.MDB"), false, false, true)) {
        // A file of another system is never read or written.
        CloseDatabase(m_db);
        // With no record left, unloadSteps shows the caller again but passes it no data.
        m_record.reset();
        refuse();
        return;
    }
    try {
        setUpScreen();
        // The filters read through this connection, so they need it before the names are filled
        // in.
        m_filters->setDatabase(m_db.get());
        m_filters->FillHijunNames();
        showFilters();
        if (m_single) {
            m_panLeft->hide();
            m_spt->setSizes({0, 1});
            m_tools->setShown(QStringList{QStringLiteral("ID_FILE_HOME"), QStringLiteral("ID_EDIT_CUT")}, false);
            m_tools->setShown(QStringLiteral("ID_FILE_CLOSE"), true);
            LoadHijun(HijunKey::fromRecord(*m_record));
            // Both values are needed to name a cell. If one is empty or MarkCell finds no match,
            // the table is not scrolled.
            if (!vDat1.isEmpty() && !vDat2.isEmpty() && m_table->MarkCell(vDat1, vDat2))
                m_spdView->scrollToCell(m_table->grid().activeCol(), m_table->grid().activeRow());
        } else {
            m_tools->setShown(QStringLiteral("ID_FILE_HOME"), true);
            m_tools->setShown(QStringLiteral("ID_FILE_CLOSE"), false);
        }
        m_panelMsg->setVisible(m_cellLock);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }

    // Outside the try block, so a screen whose loading failed still appears after the error box.
    // It also has to come before width() is read below.
    showInFrame(this);
    if (!m_single) {
        // The list as wide as its columns allow, the table keeping at least half the screen,
        // until the user's own width is restored.
        const int left = std::max(m_panLeft->sizeHint().width(), std::min(width() / 2, 640));
        m_spt->setSizes({left, std::max(width() - left, 1)});
        RestorePaneWidth(this, m_spt, kPaneSplitter, 0);
    }
}

void FrmHijun::refuse() {
    UnloadFormEx(this);
}

// Creates what depends on m_kind. It has to run before the filters or the table are used, and it
// reads nothing from the database, which Disp attaches afterwards.
void FrmHijun::setUpScreen() {
    const QString word = kindWord(m_kind);
    setWindowTitle(word + u("作成:【") + m_szPath + u("】"));
    statusBarClear();
    m_table = std::make_unique<HijunGrid>(m_kind);
    m_table->setReadOnly(m_cellLock);
    m_filters = std::make_unique<HijunFilters>(m_kind);
    // The view refers to the grid inside m_table, so it is created after the table and deleted
    // before it.
    m_spdView = new GridView(m_table->grid());
    m_spdView->setObjectName(QStringLiteral("Spd"));
    m_panRightBody->layout()->addWidget(m_spdView);
    static_cast<QVBoxLayout*>(m_panRightBody->layout())->setStretchFactor(m_spdView, 1);
    // Turns the input method off whenever the grid takes the focus.
    connect(&m_table->grid(), &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });

    m_lvwTitle->setText(u(" [") + word + u("編集]"));
    m_mainTitle->setText(u(" [") + word + u("作成]"));
    m_newGuide->setText(word + u("を新規作成する際に押してください。"));
    m_importGuide->setText(u("他のﾌｫﾙﾀﾞより") + word + u("ﾃﾞｰﾀを取り込む時に押してください"));
    m_panRight->setText(u("左の") + word + u("の一覧より編集したい") + word + u("を選んで『開く』のﾎﾞﾀﾝを押して下さい。") +
                        QLatin1Char('\n'));
    // The decimals and rounding box is for comparison tables; criteria tables do without it.
    m_fraReCalc->setVisible(m_kind == 2);

    m_lvw->clear();
    m_lvw->setColumnCount(5);
    // These headings stand until the first search; readList sets its own, with the table name last
    // instead of third.
    m_lvw->setHeaderLabels({u("項目名"), u("条件名"), word + u("名"), u("用途名"), u("地域名")});
    // In twips, 1440 to the inch: at 96 dots per inch, 4000 * 96 / 1440 gives 266 pixels, the
    // fraction dropped.
    const int widths[] = {4000, 2000, 2000, 2000, 2000};
    for (int i = 0; i < 5; ++i)
        m_lvw->setColumnWidth(i, widths[i] * logicalDpiX() / 1440);
    m_optKbn[0]->setChecked(true);
    ClearEditArea();
    setEnterDirection();
}

// Reads the stored direction, with 2 in place of a setting that comes out as 0. It is called again
// after a new choice, so the grid follows at once.
void FrmHijun::setEnterDirection() {
    qint32 direction = CLng(Val(GetSpreadDirect(kFormName)));
    if (direction == 0)
        direction = 2;
    m_table->grid().setEditEnterAction(direction);
}

// m_filters owns the entries and choices, and the drop-downs mirror it. They are refilled
// together, so that an effect of one choice on another filter shows.
void FrmHijun::showFilters() {
    showFilter(m_cboHijun, m_filters->hijun());
    showFilter(m_cboChiiki, m_filters->chiiki());
    showFilter(m_cboYouto, m_filters->youto());
    showFilter(m_cboJyoken, m_filters->jyoken());
}

// list is the row number given in buildLeftPane: 0 for the table name, 1 for the area, 2 for the
// use and 3 for the condition. showFilters stands outside the reported block, so the drop-downs
// return to the filters' state after a failure too.
void FrmHijun::filterChosen(int list, int index) {
    if (!m_filters)
        return;
    reportErrors([&] {
        switch (list) {
        case 0: m_filters->selectHijun(index); break;
        case 1: m_filters->selectChiiki(index); break;
        case 2: m_filters->selectYouto(index); break;
        default: m_filters->selectJyoken(index); break;
        }
    });
    showFilters();
}

void FrmHijun::kbnChosen() {
    if (!m_filters)
        return;
    const qint32 k = m_optKbn[1]->isChecked() ? 2 : 1;
    // A click on the button already chosen raises clicked again; without this test the filters
    // would be reset and the list read anew.
    if (k == m_filters->kbn())
        return;
    reportErrors([&] {
        m_filters->setKbn(k);
        showFilters();
        selectOpenItem();
    });
}

// Handles the search button. The open table is saved first, and the old list stays if SaveHijun
// returns false. The screen is disabled while reading, so that no click reaches lines about to be
// replaced, and the read runs in reportErrors so that an error does not leave it disabled.
void FrmHijun::ReadHijunList() {
    if (!m_db || !SaveHijun())
        return;
    setEnabled(false);
    statusBarMessage(kindWord(m_kind) + u("の一覧を読み込んでいます。"));
    {
        BusyPointer busy;
        reportErrors([this] { readList(); });
    }
    statusBarClear();
    setEnabled(true);
}

// Refills the list from the filters' choices. m_items and the lines must be replaced together,
// because a line carries its position in m_items. Nothing is saved here; that is up to the caller.
void FrmHijun::readList() {
    const QString word = kindWord(m_kind);
    // With sorting off, the new lines keep the order in which HijunList returned them, and the
    // heading's arrow is set by hand.
    m_lvw->setSortingEnabled(false);
    m_lvw->clear();
    m_items.clear();
    m_lvw->setHeaderLabels({u("要因項目名"), u("条件名"), u("用途名"), u("地域名"), word + u("名")});
    const int widths[] = {2500, 1400, 2000, 2000, 1400};
    for (int i = 0; i < 5; ++i)
        m_lvw->setColumnWidth(i, widths[i] * logicalDpiX() / 1440);
    m_lvw->header()->setSortIndicatorShown(true);
    m_lvw->header()->setSortIndicator(0, Qt::AscendingOrder);

    QComboBox* lists[] = {m_cboHijun, m_cboChiiki, m_cboYouto, m_cboJyoken};
    // 0 means the selection is complete; any other number names the drop-down still to be chosen,
    // counted from 1. For 3 the focus goes to lists[2], the use name, and the list stays empty,
    // having been cleared above.
    if (const qint32 missing = m_filters->CheckSelection()) {
        SetFocusEx(this, lists[missing - 1]);
        return;
    }
    m_items = HijunList::ReadHijunList(*m_db, m_kind, m_filters->kbn(), m_filters->hijunName(),
                                       m_filters->chiikiKbn(), m_filters->youtoName(), m_filters->jyokenName());
    QList<QTreeWidgetItem*> lines;
    lines.reserve(m_items.size());
    for (int i = 0; i < m_items.size(); ++i) {
        const HijunListItem& item = m_items.at(i);
        // The texts must follow the order of the headings set above.
        auto* line = new QTreeWidgetItem(
            QStringList{item.komokuName, item.jyokenName, item.youtoName, item.chiikiName, item.hijunName});
        // Sorting by a heading moves the lines but not m_items, so the position travels with the
        // line in place of its row number.
        line->setData(0, kItemRole, i);
        lines << line;
    }
    m_lvw->addTopLevelItems(lines);
}

void FrmHijun::OpenSelected() {
    if (!m_db)
        return;
    reportErrors([this] {
        // The last selected line in the order the list shows.
        const QTreeWidgetItem* chosen = nullptr;
        // There is no break, so the last hit wins: with the lines at 2 and 5 selected, the one at
        // 5 is opened.
        for (int i = 0; i < m_lvw->topLevelItemCount(); ++i)
            if (m_lvw->topLevelItem(i)->isSelected())
                chosen = m_lvw->topLevelItem(i);
        if (!chosen)
            return;
        // Taken as a copy, so that saving and loading do not depend on m_items.
        const HijunKey key = m_items.at(chosen->data(0, kItemRole).toInt()).key;
        BusyPointer busy;
        m_panRight->hide();
        m_panRightBody->show();
        // Settles the changes in the table still open before LoadHijun replaces it; on false that
        // table stays loaded.
        if (!saveBeforeOpening([this] { return SaveHijun(); }, m_asLoaded.changed(this)))
            return;
        LoadHijun(key);
    });
}

// Returns true when there is nothing to save, be it before setUpScreen, with the database closed
// or with no table open, so callers can take false as a reason to stop.
bool FrmHijun::SaveHijun() {
    if (!m_table || !m_db || !m_table->isOpen())
        return true;
    BusyPointer busy;
    statusBarMessage(u("保存中です・・・。"));
    // Cleared whether the save went through or raised.
    const auto cleared = qScopeGuard([] { statusBarClear(); });
    return m_table->SaveHijun(*m_db);
}

// Drops the open table without saving it and returns to the hint; whoever wants to keep the
// changes calls SaveHijun first.
void FrmHijun::ClearEditArea() {
    if (m_table)
        m_table->ClearEditArea();
    m_panRightBody->hide();
    m_panRight->show();
    m_lblMsg->hide();
    m_cmdOpen->setEnabled(false);
}

// Loads one table and brings the right pane in line with it. When nothing could be loaded, the
// list screen goes back to the hint, while the single-table screen keeps its body, having no list
// to choose from.
void FrmHijun::LoadHijun(const HijunKey& key) {
    statusBarMessage(u("読み込み中です・・・"));
    m_lblMsg->hide();
    m_panRight->hide();
    m_panRightBody->show();
    const bool loaded = m_table->LoadHijun(*m_db, key);
    statusBarClear();
    ShowTableTitle(key);
    showKetaHasu();
    if (!loaded && !m_single)
        ClearEditArea();
    // Taken last, after the headings and drop-downs are filled, so that what was written into them
    // here does not count as a change by the user.
    m_asLoaded.take(this);
}

void FrmHijun::ShowTableTitle(const HijunKey& key) {
    m_guide->setText(GetYouinKbnName(qint16(key.kbn)) + u("－") + key.hijunName + u("－") +
                     GetChiikiKbnName(qint16(key.chiikiKbn)) + u("－") + key.youtoName);
    m_txtJyoken->setText(key.jyokenName);
    m_txtKomoku->setText(key.komokuName);
    // The note is for one item alone: a comparison table with area code 5 whose item name matches
    // this text exactly.
    m_lblMsg->setVisible(m_kind == 2 && key.chiikiKbn == 5 && key.komokuName == u("最寄駅への接近性-時間"));
}

// A code without an entry is shown as 2 (one decimal) or 1 (四捨五入): a keta of 0 appears as one
// decimal. That affects the display alone, as setting the index here does not change the table.
void FrmHijun::showKetaHasu() {
    selectCode(m_cboKeta, m_table->keta(), 2);
    selectCode(m_cboHasu, m_table->hasu(), 1);
}

// Called after tables were deleted, created or imported. selectOpenItem looks for the open table,
// so callers run ClearEditArea after this and not before.
void FrmHijun::RefreshFilters() {
    m_filters->RefreshFilters();
    showFilters();
    selectOpenItem();
}

// Reads the list again and marks the open table's line in it. It does nothing when no table is
// open or the list has no lines, so it never fills a list the user has not asked for.
void FrmHijun::selectOpenItem() {
    if (!m_table || !m_table->isOpen() || m_lvw->topLevelItemCount() == 0)
        return;
    statusBarMessage(kindWord(m_kind) + u("の一覧を読み込んでいます。"));
    readList();
    const HijunKey& open = m_table->key();
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = m_lvw->topLevelItem(i);
        // If the filters now leave the open table out, no line matches and none is marked.
        if (m_items.at(line->data(0, kItemRole).toInt()).key.sameItem(open)) {
            m_lvw->setCurrentItem(line);
            m_lvw->scrollToItem(line);
            break;
        }
    }
    statusBarClear();
}

// Needs an open database, which onToolClick checks. keys and lines grow in step, so a position
// returned for keys also finds the line.
void FrmHijun::DeleteSelected() {
    QList<HijunKey> keys;
    QList<QTreeWidgetItem*> lines;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* line = m_lvw->topLevelItem(i);
        if (line->isSelected()) {
            keys << m_items.at(line->data(0, kItemRole).toInt()).key;
            lines << line;
        }
    }
    if (keys.isEmpty())
        return;
    QList<qint32> deleted;
    {
        BusyPointer busy;
        deleted = HijunList::DeleteSelected(*m_db, keys);
    }
    // Cancelled, or nothing could be deleted: the list and the open table stay as they are.
    if (deleted.isEmpty())
        return;
    // Deleting a QTreeWidgetItem takes it out of the list. lines itself is not shortened, so
    // positions stay valid: for a result of 0 and 2 out of three keys, the first and third lines
    // go.
    for (qint32 position : deleted)
        delete lines.at(position);
    RefreshFilters();
    // The open table may be among the deleted ones, so it is closed unsaved; a later SaveHijun
    // could otherwise work on a table that is gone. readList then rebuilds m_items without the
    // deleted keys.
    ClearEditArea();
    readList();
}

// Opens the file again after another dialog has had it and gives the filters the new connection.
// After false the screen is being unloaded, so callers must return without touching the filters or
// the list.
bool FrmHijun::reopenDatabase() {
    if (OpenCheckedDatabase(m_db, AddBackslash(m_szPath) + QStringLiteral("Hijun.MDB"), false, false, true)) {
        m_filters->setDatabase(m_db.get());
        return true;
    }
    // The file was changed for one of another system while the dialog had it: nothing more is
    // read from or written to it, and the screen goes.
    CloseDatabase(m_db);
    m_filters->setDatabase(nullptr);
    m_table->ClearEditArea();
    UnloadFormEx(this);
    return false;
}

// Lends the file to another dialog. The filters hold a plain pointer, so they let go first; then
// the database is closed, the dialog is run and unloaded, and the file is opened again. An
// exception from the dialog is reported and does not prevent the reopening.
bool FrmHijun::runWithDatabaseClosed(const QString& szFormName, const QString& szPath, const QVariantList& vArgs) {
    m_filters->setDatabase(nullptr);
    CloseDatabase(m_db);
    QWidget* form = CreateFormByName(szFormName);
    try {
        callDisp(form, this, szPath, vArgs);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    UnloadFormEx(form);
    return reopenDatabase();
}

// This dialog is given the path of the database file itself, the creation dialog and the import
// wizard the case folder. The open table is not saved before it, and is closed afterwards.
void FrmHijun::runDeletionDialog() {
    if (!isFormRegistered(kDelForm) ||
        !runWithDatabaseClosed(kDelForm, AddBackslash(m_szPath) + QStringLiteral("Hijun.MDB")))
        return;
    RefreshFilters();
    ClearEditArea();
    readList();
}

void FrmHijun::runNewDialog() {
    if (!isFormRegistered(kNewForm))
        return;
    // A failed save does not stop the creation: the table is closed after it all the same.
    SaveHijun();
    // The save has to come before this call, because SaveHijun writes nothing once m_db is closed.
    if (!runWithDatabaseClosed(kNewForm, m_szPath))
        return;
    RefreshFilters();
    ClearEditArea();
}

void FrmHijun::runImportWizard() {
    // The order of the tests counts: the save runs just when the wizard exists, and the database
    // is closed just when the save returned true. Here, unlike in runNewDialog, a failed save
    // stops the command.
    if (!isFormRegistered(kImportForm) || !SaveHijun() || !runWithDatabaseClosed(kImportForm, m_szPath, {0, QString()}))
        return;
    RefreshFilters();
    ClearEditArea();
}

void FrmHijun::chooseEnterDirection() {
    if (ChooseSpreadDirect(this, kFormName))
        setEnterDirection();
}

// Carries out a tool or menu command by its id. Ids in silent are known and do nothing, and an id
// found neither there nor in a branch is reported as unknown. The try block keeps exceptions from
// passing into Qt's event loop.
void FrmHijun::onToolClick(const QString& id) {
    static const QStringList silent{QStringLiteral("ID_FILE_PREVIEW"), QStringLiteral("ID_FILE_PRINT"),
                                    QStringLiteral("ID_TOOL_BACKUP"),   QStringLiteral("ID_TOOL_RESTOR"),
                                    QStringLiteral("ID_HELP_VERSION"),  QStringLiteral("ID_DATA_IO"),
                                    QStringLiteral("ID_FILE_COMPACT")};
    try {
        if (id == QStringLiteral("ID_FILE_CLOSE") || id == QStringLiteral("ID_FILE_HOME") ||
            id == QStringLiteral("ID_FILE_EXIT")) {
            UnloadFormEx(this);
        } else if (id == QStringLiteral("ID_FILE_SAVE")) {
            SaveHijun();
        } else if (id == QStringLiteral("ID_EDIT_SELECT")) {
            m_lvw->selectAll();
        } else if (id == QStringLiteral("ID_EDIT_SELECTAS")) {
            for (int i = 0; i < m_lvw->topLevelItemCount(); ++i)
                m_lvw->topLevelItem(i)->setSelected(!m_lvw->topLevelItem(i)->isSelected());
        } else if (id == QStringLiteral("ID_EDIT_SELECTCLA")) {
            m_lvw->clearSelection();
            // With nothing selected there is no line to open.
            m_cmdOpen->setEnabled(false);
        } else if (id == QStringLiteral("ID_TOOL_OPTION")) {
            chooseEnterDirection();
        } else if (id == QStringLiteral("ID_EDIT_CUT")) {
            runDeletionDialog();
        } else if (id == u("ID_削除")) {
            if (m_db)
                DeleteSelected();
        } else if (!silent.contains(id)) {
            m_tools->reportUnknownTool(id);
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// An ignored event keeps the screen open, with its table and database untouched by the clean-up.
void FrmHijun::closeEvent(QCloseEvent* event) {
    if (!unloadSteps()) {
        event->ignore();
        return;
    }
    event->accept();
}

// Returns false when the screen is to stay open. m_unloaded is set after the question but before
// the clean-up: a close the user calls off can be asked about again, while a second close event
// after a finished one neither asks nor hands over a second time.
bool FrmHijun::unloadSteps() {
    if (m_unloaded)
        return true;
    if (!saveOrLeaveUnsaved([this] { return SaveHijun(); }, closeUnsavedQuestion(), m_asLoaded.changedWhenAsked(this)))
        return false;
    m_unloaded = true;
    if (m_filters)
        m_filters->setDatabase(nullptr);
    CloseDatabase(m_db);
    m_ime.ReleaseContext();
    // In single-table mode the list pane is hidden, so its width must not replace the one the user
    // set. After a refusal there is no m_table and the panes were never arranged.
    if (m_table && !m_single)
        reportErrors([this] { SavePaneWidth(this, m_spt, kPaneSplitter, 0); });
    QWidget* caller = m_obFrm;
    m_obFrm = nullptr;
    // The caller may have gone while this screen was open, so it is checked before the pointer is
    // used.
    if (!caller || !IsOwnWindow(caller))
        return true;
    reportErrors([&] {
        // A caller in the MDI area sits inside a sub-window, and it cannot appear while that frame
        // is hidden.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(caller->parentWidget()))
            sub->show();
        caller->show();
        // Set just in single-table mode, once the database was opened. The caller gets back the
        // copy of the record it passed to Disp, provided it implements HijunDataReceiver.
        if (m_record)
            if (auto* receiver = dynamic_cast<HijunDataReceiver*>(caller))
                receiver->LoadHijunData(*m_record);
    });
    return true;
}

}  // namespace pel
