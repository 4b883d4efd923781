/*
 * Builds and drives the hub: a folder tree or a search list on the left, and on the right a guide
 * text, a create-data pane or the menu of screens. Choosing, creating, pasting or deleting a
 * folder leads to ShowFolder, which classifies the folder and picks the pane. m_currentKey and the
 * two path labels carry that folder on to the menu, the tools and the saved history. Opening a
 * screen from the menu hides the hub, and showing it again restores its sub-window and focus. Disp
 * must run after construction, since InitHub loads settings and tree.
 */
#include "gui/shell/FrmFileSelect.h"

#include "core/common/AppContext.h"
#include "core/common/MduCode.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/shell/HubMenu.h"
#include "core/shell/MduHijunVP.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmBackupRestore.h"
#include "gui/shell/FrmOption.h"
#include "gui/shell/FrmVer.h"
#include "gui/shell/MDIFormMain.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace pel {

namespace {

// The narrowest the menu pane goes, and the strip of the tree a restored width always leaves.
constexpr int kMenuFloor = 240;
constexpr int kTreeStrip = 120;

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kKeyRole = Qt::UserRole;        // a node's or item's key: the folder's full path
constexpr int kTextRole = Qt::UserRole + 1;   // a node's name as the folder has it (the rename's old text)
constexpr int kCardRole = Qt::UserRole + 2;   // the card folder's node: its selected picture differs

// &HC26D10 of the menu frames, the tool panels' highlight &H8080FF.
const QString kMenuBlue = QStringLiteral("#106dc2");

// The tables below hold Japanese ids and captions as char literals, so they are read as UTF-8. Ids
// are converted the same way when tools are added and when they are looked up, which is what makes
// them compare equal.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The toolbar of the hub. A row without a menu is a menu heading; the id "-" is a separator.
struct ToolRow {
    const char* menu;
    const char* id;
    const char* caption;
    // Only the duplicate-start check sets this. It is a first value: the constructor replaces the
    // tick with the one saved in QjSystem.ini.
    bool ticked = false;
};
// The constructor reads the rows from top to bottom, and each heading stands before its entries.
// The ids are also the keys by which SetupToolBar, the bands and toolClick find a tool, so an id
// changed here has to be changed there too.
const ToolRow kToolRows[] = {
    {nullptr, "ID_FILE", "ﾌｧｲﾙ(&F)"},
    {"ID_FILE", "ID_重複起動チェックを行う", "重複起動チェックを行う", true},
    {"ID_FILE", "-", ""},
    {"ID_FILE", "ID_FILE_HOME", "ﾒﾆｭｰへ戻る(&H)..."},
    {"ID_FILE", "-", ""},
    {"ID_FILE", "ID_FILE_SAVE", "保存(&S)"},
    {"ID_FILE", "-", ""},
    {"ID_FILE", "ID_FILE_COMPACT", "修復と最適化(&R)..."},
    {"ID_FILE", "-", ""},
    {"ID_FILE", "ID_FILE_EXIT", "終了(&X)"},
    {nullptr, "ID_EDIT", "編集(&E)"},
    {"ID_EDIT", "ID_EDIT_COPY", "ｺﾋﾟｰ(&C)"},
    {"ID_EDIT", "ID_EDIT_PASTE", "貼り付け(&V)"},
    {"ID_EDIT", "ID_EDIT_CUT", "削除(&D)"},
    {"ID_EDIT", "-", ""},
    {"ID_EDIT", "ID_EDIT_RENAME", "名前の変更(&M)"},
    {"ID_EDIT", "-", ""},
    {"ID_EDIT", "ID_EDIT_SELECT", "すべて選択(&A)"},
    {"ID_EDIT", "ID_EDIT_SELECTAS", "選択の切り替え(&I)"},
    {"ID_EDIT", "ID_EDIT_SELECTCLA", "選択の解除(&E)"},
    {nullptr, "ID_VIEW", "表示(&V)"},
    {nullptr, "ID_DATA", "ﾃﾞｰﾀ(&D)"},
    {"ID_DATA", "ID_DATA_IO", "ﾃﾞｰﾀ授受(&D)"},
    {nullptr, "ID_TOOL", "ﾂｰﾙ(&T)"},
    {"ID_TOOL", "ID_TOOL_BACKUP", "ﾊﾞｯｸｱｯﾌﾟ(&B)..."},
    {"ID_TOOL", "ID_TOOL_RESTOR", "復元(&R)..."},
    {"ID_TOOL", "-", ""},
    {"ID_TOOL", "ID_TOOL_ROOTCHANGE", "ﾙｰﾄﾌｫﾙﾀﾞの変更(&C)..."},
    {"ID_TOOL", "-", ""},
    {"ID_TOOL", "ID_TOOL_HIJYUN03", "比準表３刷修正"},
    {"ID_TOOL", "-", ""},
    {"ID_TOOL", "ID_TOOL_OPTION", "ｵﾌﾟｼｮﾝ(&O)..."},
    {nullptr, "ID_WINDOW", "ｳｨﾝﾄﾞｳ(&W)"},
    {nullptr, "ID_ｶｰﾄﾞ", "ｶｰﾄﾞ(&C)"},
    {"ID_ｶｰﾄﾞ", "ID_マスタ", "マスタ"},
    {"ID_ｶｰﾄﾞ", "-", ""},
    // The base tables of the card folder have no panel a user can see; their tool sits beside
    // the comparison tables'.
    {"ID_ｶｰﾄﾞ", "ID_基準表", "基準表"},
    {"ID_ｶｰﾄﾞ", "ID_比準表", "比準表"},
    {"ID_ｶｰﾄﾞ", "-", ""},
    {"ID_ｶｰﾄﾞ", "ID_残地売却損率表", "残地売却損率表"},
    {"ID_ｶｰﾄﾞ", "-", ""},
    {"ID_ｶｰﾄﾞ", "ID_ｶｰﾄﾞﾊﾞｯｸｱｯﾌﾟ", "ｶｰﾄﾞﾊﾞｯｸｱｯﾌﾟ"},
    {"ID_ｶｰﾄﾞ", "-", ""},
    {"ID_ｶｰﾄﾞ", "ID_ｶｰﾄﾞﾚｽﾄｱ", "ｶｰﾄﾞﾚｽﾄｱ"},
    {"ID_ｶｰﾄﾞ", "-", ""},
    {"ID_ｶｰﾄﾞ", "ID_ｶｰﾄﾞ比準表複写", "ｶｰﾄﾞ比準表複写"},
    {nullptr, "ID_HELP", "ﾍﾙﾌﾟ(&H)"},
    {"ID_HELP", "ID_HELP_VERSION", "ﾊﾞｰｼﾞｮﾝ情報(&V)..."},
    {nullptr, "ID_OPTION", "ｵﾌﾟｼｮﾝ書式"},
    {"ID_OPTION", "ID_OPTION_01", "買収地価格調書(地目分類明細)"},
    {"ID_OPTION", "ID_OPTION_02", "土地価格調整内訳表(地目分類明細)"},
};
// The bands repeat tools of kToolRows by id. Only the loop over kBandEdit turns "-" into a
// separator; the one over kBandStandard hands each entry to addToBand as it is.
const char* const kBandStandard[] = {"ID_FILE_HOME"};
const char* const kBandEdit[] = {"ID_FILE_SAVE", "ID_EDIT_COPY", "ID_EDIT_PASTE", "ID_EDIT_CUT", "-",
                                 "ID_TOOL_OPTION", "-", "ID_マスタ"};

// Tools that open a screen by name: without the form they stay disabled, as the menu panels do.
struct ToolForm {
    const char* id;
    const char* form;
};
// SetupToolBar enables each of these tools exactly when isFormRegistered knows its form. Two ids
// may share a form, as the two tools for FrmHijun do; toolClick tells them apart by the kind it
// passes.
const ToolForm kToolForms[] = {
    {"ID_マスタ", "FrmMst"},          {"ID_基準表", "FrmHijun"},       {"ID_比準表", "FrmHijun"},
    {"ID_残地売却損率表", "FrmZanchiRitu"}, {"ID_OPTION_02", "FrmChosei"},
};
// The acquisition-price sheet has no variant by land category: its entry of the option menu could
// only fail to start, so it stays greyed.
const char* const kUnbuiltOption = "ID_OPTION_01";

// The menu panels as laid out: the left column (captions numbered １ to ６), the right column
// (７ to １０ and the option forms), and the row below.
const int kLeftColumn[] = {0, 3, 4, 16, 15, 17};
// Panel 27 stands last because ShowTitle shows and hides it case by case, and at the end of the
// column its absence leaves no gap among the panels above. An index in these three lists must
// belong to an item with hasPanel set, since buildMenuPanel dereferences its button and its label.
const int kRightColumn[] = {21, 23, 13, 30, 2, 27};
const int kBottomRow[] = {26, 7};

QStringList ids(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* id : list)
        out << u(id);
    return out;
}

// The text ends in two line breaks, that is one blank line, so ChangeRoot can append
// firstUseLines() directly as a paragraph of its own.
const QString& rootCaption() {
    static const QString text = QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞにはﾃﾞｰﾀを作成することはできません。") + kCrLf +
                                QStringLiteral("『ﾌｫﾙﾀﾞ』を作成してから作業を開始してください。") + kCrLf + kCrLf;
    return text;
}

// Neither starts nor ends with a line break: the gap before it is the caller's affair, two breaks
// from rootCaption() in ChangeRoot and three in showRootGuide.
const QString& firstUseLines() {
    static const QString text = QStringLiteral("初めてご使用される方は『カード保管フォルダ』をクリックして") + kCrLf +
                                QStringLiteral("マスタの整備を行ってください。") +
                                QStringLiteral("特に都道府県・市区町村の登録を忘れないようにしてください。");
    return text;
}

// n breaks after a line of text show as n - 1 blank lines, so repeatCrLf(3) leaves two.
QString repeatCrLf(int n) {
    return kCrLf.repeated(n);
}

// The title band, added to the layout and styled there: a widget styled before it has its parent
// is styled again when it gets one.
QLabel* titlePanel(QBoxLayout* layout, const QString& text, const QString& name) {
    auto* label = new QLabel(text);
    label->setObjectName(name);
    layout->addWidget(label);
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; padding: 3px; font-weight: bold; }")
                             .arg(kMenuBlue));
    return label;
}

// A tool button, added to the layout and styled there like a title band.
QPushButton* toolPanel(QBoxLayout* layout, const QString& text, const QString& name, const QString& tip) {
    auto* button = new QPushButton(text);
    button->setObjectName(name);
    layout->addWidget(button);
    button->setToolTip(tip);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 3px; border: 1px solid palette(mid); }"
                                         "QPushButton:hover { color: #ff8080; }"));
    return button;
}

}  // namespace

// Only builds the window: the toolbar, then the splitter with its two panes, then the saved tick
// and the event filters. Folder settings, tree contents and the enabled state of the tools come
// with InitHub, so a hub that was constructed but not displayed shows no folder yet.
FrmFileSelect::FrmFileSelect(QWidget* parent) : QWidget(parent), m_tools(std::make_unique<ToolBarSet>()) {
    setObjectName(QStringLiteral("FrmFileSelect"));
    setWindowTitle(QStringLiteral("ﾌｧｲﾙ選択"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Three kinds of row are told apart in this order: no menu makes a heading, the id "-" a
    // separator in its menu, the rest a tool. For example {"ID_FILE", "-", ""} adds a separator to
    // the file menu.
    for (const ToolRow& row : kToolRows) {
        if (!row.menu)
            m_tools->addMenu(u(row.id), u(row.caption));
        else if (qstrcmp(row.id, "-") == 0)
            m_tools->addSeparator(u(row.menu));
        else
            m_tools->addTool(u(row.menu), u(row.id), u(row.caption), row.ticked);
    }
    m_tools->addBand(QStringLiteral("標準"));
    for (const char* id : kBandStandard)
        m_tools->addToBand(QStringLiteral("標準"), u(id));
    m_tools->addBand(QStringLiteral("編集"));
    for (const char* id : kBandEdit) {
        if (qstrcmp(id, "-") == 0)
            m_tools->addBandSeparator(QStringLiteral("編集"));
        else
            m_tools->addToBand(QStringLiteral("編集"), u(id));
    }
    layout->addWidget(m_tools->widget());
    connect(m_tools.get(), &ToolBarSet::ToolClick, this, &FrmFileSelect::toolClick);

    m_spt = new QSplitter(Qt::Horizontal);
    m_spt->setObjectName(QStringLiteral("Spt"));
    auto* left = new QWidget;
    left->setObjectName(QStringLiteral("PanLeftUp"));
    auto* right = new QFrame;
    right->setObjectName(QStringLiteral("PanRight"));
    m_spt->addWidget(left);
    m_spt->addWidget(right);
    // With stretch 0 for the tree and 1 for the menu, width gained by the window goes to the menu
    // pane and the tree keeps its own.
    m_spt->setStretchFactor(0, 0);
    m_spt->setStretchFactor(1, 1);
    // The menu pane never folds away; the user may drag it narrower than its panels (it then
    // scrolls), but a restored width never leaves it so (restorePaneWidth).
    m_spt->setCollapsible(1, false);
    right->setMinimumWidth(kMenuFloor);
    // Starting proportions only; the first showEvent puts the saved width in their place.
    m_spt->setSizes({300, 700});
    // The panes are filled once the splitter holds them and has its sizes, so that nothing is
    // measured before the hub is first laid out, and then only what it shows.
    buildLeft(left);
    buildRight(right);
    // eventFilter needs the splitter's resizes, to apply the saved width again while the window
    // grows and to keep room for the menu afterwards.
    m_spt->installEventFilter(this);
    // Once the user moves the handle, his width stands.
    connect(m_spt, &QSplitter::splitterMoved, this, [this] { m_paneRestorePending = false; });
    layout->addWidget(m_spt, 1);

    // Form load: the tick of the single-instance test (the test itself runs at start-up).
    const QString startCheck =
        ReadIni(QStringLiteral("FrmFileSelect"), QStringLiteral("STARTCHECK"),
                AppContext::current().writablePath(QStringLiteral("QjSystem.ini")));
    // Anything but "0" counts as ticked, an empty answer included, so the check is on until the
    // user has switched it off.
    m_tools->setTicked(u("ID_重複起動チェックを行う"), startCheck != QLatin1String("0"));
    DisableImNumSpin(this);
    m_ime.SetContext(this);
    // The hub watches itself: its ShowToParent event is how eventFilter learns that a closing
    // screen has shown it again.
    installEventFilter(this);
}

FrmFileSelect::~FrmFileSelect() = default;

// ---- Building -----------------------------------------------------------------------------------

void FrmFileSelect::buildLeft(QWidget* left) {
    // Both left panes, the tree and the search, go into one layout, and setViewMode decides which
    // of them is visible. The signals are connected last, when the widgets of both panes exist.
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);

    m_panTvw = new QWidget;
    m_panTvw->setObjectName(QStringLiteral("PanTvw"));
    auto* tvwLayout = new QVBoxLayout(m_panTvw);
    tvwLayout->setContentsMargins(2, 2, 2, 2);
    titlePanel(tvwLayout, QStringLiteral(" ﾌｫﾙﾀﾞ処理"), QStringLiteral("PanTvwTitle_0"));
    m_sspTool[0] = toolPanel(tvwLayout, QStringLiteral(" ﾌｫﾙﾀﾞの作成"), QStringLiteral("sspTool_0"),
                             QStringLiteral("選択フォルダの下に新しいフォルダを作成します。"));
    m_sspTool[1] = toolPanel(tvwLayout, QStringLiteral(" ﾌｫﾙﾀﾞの検索"), QStringLiteral("sspTool_1"),
                             QStringLiteral("検索処理へ切り替えます。"));
    titlePanel(tvwLayout, QStringLiteral(" ﾌｫﾙﾀﾞ選択(ﾂﾘｰ)"), QStringLiteral("PanTvwTitle_1"));
    m_tvw = new QTreeWidget;
    m_tvw->setObjectName(QStringLiteral("Tvw"));
    m_tvw->setHeaderHidden(true);
    // A name wider than the pane scrolls sideways rather than losing its end to "…".
    m_tvw->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    m_tvw->header()->setStretchLastSection(false);
    // No gesture in the tree opens the label editor. It is started by editItem, from RenameCommand
    // after its check and from NewFolder for the folder just made, so a double click cannot begin
    // a rename.
    m_tvw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tvw->setContextMenuPolicy(Qt::CustomContextMenu);
    // Watched for FocusIn: eventFilter puts up the root guide when the tree gets the focus with
    // its top node selected.
    m_tvw->installEventFilter(this);
    tvwLayout->addWidget(m_tvw, 1);
    auto* note = new QLabel(QStringLiteral("※１つのﾌｫﾙﾀﾞに、　　　１案件を作成します。"));
    note->setWordWrap(true);
    tvwLayout->addWidget(note);

    m_panSearch = new QWidget;
    m_panSearch->setObjectName(QStringLiteral("PanSearch"));
    auto* searchLayout = new QVBoxLayout(m_panSearch);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    m_sspTool[2] = toolPanel(searchLayout, QStringLiteral("ﾂﾘｰ表示"), QStringLiteral("sspTool_2"),
                             QStringLiteral("ﾂﾘｰ表示へ切り替えます。"));
    searchLayout->addWidget(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞや発行番号等で検索を行います。")));
    auto* criteria = new QGridLayout;
    m_txtSearchFolder = new QLineEdit;
    m_txtSearchFolder->setObjectName(QStringLiteral("ImTxtSearchFolder"));
    m_txtSearchValue = new QLineEdit;
    m_txtSearchValue->setObjectName(QStringLiteral("ImTxtSearchValue"));
    m_txtSearchPlace = new QLineEdit;
    m_txtSearchPlace->setObjectName(QStringLiteral("ImTxtSearchPlace"));
    auto* cmdGetFolder = new QPushButton(QStringLiteral("参照(&R)..."));
    cmdGetFolder->setObjectName(QStringLiteral("CmdGetFolder"));
    criteria->addWidget(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞ名")), 0, 0, 1, 2);
    criteria->addWidget(m_txtSearchFolder, 1, 0, 1, 2);
    criteria->addWidget(new QLabel(QStringLiteral("事務所名、路線(河川)名等")), 2, 0, 1, 2);
    criteria->addWidget(m_txtSearchValue, 3, 0, 1, 2);
    criteria->addWidget(new QLabel(QStringLiteral("探す場所")), 4, 0, 1, 2);
    criteria->addWidget(m_txtSearchPlace, 5, 0);
    criteria->addWidget(cmdGetFolder, 5, 1);
    searchLayout->addLayout(criteria);
    auto* cmdSearch = new QPushButton(QStringLiteral("検索開始(&S)"));
    cmdSearch->setObjectName(QStringLiteral("CmdSearch"));
    searchLayout->addWidget(cmdSearch, 0, Qt::AlignRight);
    titlePanel(searchLayout, QStringLiteral(" ﾌｫﾙﾀﾞ選択"), QStringLiteral("PanLvwTitle_0"));
    auto* openRow = new QHBoxLayout;
    auto* openText = new QLabel(QStringLiteral("ﾌｫﾙﾀﾞを選択して『開く』ﾎﾞﾀﾝを押してください"));
    openText->setWordWrap(true);
    openRow->addWidget(openText, 1);
    m_csCmdOpen = new QPushButton(QStringLiteral("開く(&O)"));
    m_csCmdOpen->setObjectName(QStringLiteral("CsCmdOpen"));
    openRow->addWidget(m_csCmdOpen);
    searchLayout->addLayout(openRow);
    m_lvw = new QTreeWidget;
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    m_lvw->setRootIsDecorated(false);
    m_lvw->setUniformRowHeights(true);
    m_lvw->setSelectionMode(QAbstractItemView::SingleSelection);
    searchLayout->addWidget(m_lvw, 1);

    leftLayout->addWidget(m_panTvw);
    leftLayout->addWidget(m_panSearch);

    connect(m_sspTool[0], &QPushButton::clicked, this, [this] { sspToolClick(0); });
    connect(m_sspTool[1], &QPushButton::clicked, this, [this] { sspToolClick(1); });
    connect(m_sspTool[2], &QPushButton::clicked, this, [this] { sspToolClick(2); });
    // The icons follow the current node in every case, but the folder is shown only for a change
    // made by the user. SelectTreeNode and InitHub set pelSelecting while they move the selection,
    // because ShowFolder is then called explicitly; without the flag the folder would be readied
    // twice.
    connect(m_tvw, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        setSelectedImage(before, false);
        setSelectedImage(now, true);
        if (now && !property("pelSelecting").toBool())
            nodeClick(now);
    });
    // A click on the node already selected shows its folder again (a new selection is shown above).
    m_tvw->viewport()->installEventFilter(this);
    // m_currentAtPress is the node that was current before the tree handled the press. A press on
    // another node has changed the current item by now, so the two differ and the folder, already
    // shown by currentItemChanged, is not shown a second time.
    connect(m_tvw, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item == m_currentAtPress)
            nodeClick(item);
    });
    // itemChanged also reports changes of icon or stored data, not just edited labels. That is why
    // code that alters nodes in the tree blocks the tree's signals, and why afterLabelEdit
    // compares the texts first.
    connect(m_tvw, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int) { afterLabelEdit(item); });
    connect(m_tvw, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // No edit menu on the card folder's node.
        if (const QString key = selectedKey(); !key.isEmpty() && isSameFolder(key, cardFolder()))
            return;
        m_tools->popup(QStringLiteral("ID_EDIT"), m_tvw->viewport()->mapToGlobal(pos));
    });
    connect(cmdSearch, &QPushButton::clicked, this, &FrmFileSelect::cmdSearchClick);
    connect(cmdGetFolder, &QPushButton::clicked, this, [this] {
        // An empty answer means no folder was chosen, and the place typed before stays.
        const QString folder = BrowseFolder(m_txtSearchPlace->text(), QString());
        if (!folder.isEmpty())
            m_txtSearchPlace->setText(folder);
    });
    connect(m_csCmdOpen, &QPushButton::clicked, this, &FrmFileSelect::csCmdOpenClick);
    ConnectLvwOpen(m_lvw, m_csCmdOpen, [this] { csCmdOpenClick(); });
    connect(m_lvw->header(), &QHeaderView::sectionClicked, this, [this](int column) { SortLvwByColumn(m_lvw, column); });
}

void FrmFileSelect::buildRight(QWidget* right) {
    // Three panes share this layout with equal stretch: the caption, the create-data pane and the
    // scrolling menu. They are alternatives, and setRightCaption and ShowFolder hide the others
    // when they show one.
    auto* layout = new QVBoxLayout(right);
    layout->setContentsMargins(0, 0, 0, 0);
    m_panRightCaption = new QLabel;
    m_panRightCaption->setObjectName(QStringLiteral("PanRightCaption"));
    m_panRightCaption->setAlignment(Qt::AlignCenter);
    m_panRightCaption->setWordWrap(true);
    layout->addWidget(m_panRightCaption, 1);

    m_panNew = new QWidget;
    m_panNew->setObjectName(QStringLiteral("PanNew"));
    auto* newLayout = new QVBoxLayout(m_panNew);
    newLayout->setContentsMargins(24, 16, 24, 16);
    auto* heading = titlePanel(newLayout, QStringLiteral("新規作成"), QStringLiteral("PanNewTitle"));
    QFont big = heading->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    heading->setFont(big);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞ：")));
    // This label is more than display: cmdNewDataClick creates the data in the folder it reads
    // back from here, and the card table copy takes its folder from it as well. It must hold the
    // full path, which is why a rename updates it too.
    m_lblNewPath = new QLabel;
    m_lblNewPath->setObjectName(QStringLiteral("LblNewPath"));
    m_lblNewPath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    pathRow->addWidget(m_lblNewPath, 1);
    newLayout->addLayout(pathRow);
    for (const char* line : {"このﾌｫﾙﾀﾞにはﾃﾞｰﾀが作成されていません。", "１つのﾌｫﾙﾀﾞに、１案件を作成します。",
                             "ここにﾃﾞｰﾀを作成する場合は『新規作成』のﾎﾞﾀﾝを押してください。",
                             "ﾌｫﾙﾀﾞは管理用に作ってもﾃﾞｰﾀ作成用に作っても構いません。",
                             "ﾃﾞｰﾀﾌｫﾙﾀﾞとする場合のみﾃﾞｰﾀ作成を行ってください。"}) {
        auto* label = new QLabel(u(line));
        label->setWordWrap(true);
        newLayout->addWidget(label);
    }
    auto* cmdNewData = new QPushButton(QStringLiteral("新規作成(&N)"));
    cmdNewData->setObjectName(QStringLiteral("CmdNewData"));
    cmdNewData->setMinimumHeight(36);
    newLayout->addWidget(cmdNewData, 0, Qt::AlignLeft);
    m_panNewMsg = new QLabel(QStringLiteral("作成中です・・・"));
    m_panNewMsg->setObjectName(QStringLiteral("PanNewMsg"));
    m_panNewMsg->setFrameShape(QFrame::Box);
    m_panNewMsg->hide();
    newLayout->addWidget(m_panNewMsg, 0, Qt::AlignLeft);
    newLayout->addStretch(1);
    connect(cmdNewData, &QPushButton::clicked, this, &FrmFileSelect::cmdNewDataClick);
    layout->addWidget(m_panNew, 1);

    m_vsVP = new QScrollArea;
    m_vsVP->setObjectName(QStringLiteral("VsVP"));
    m_vsVP->setWidgetResizable(true);
    auto* menu = new QWidget;
    menu->setObjectName(QStringLiteral("PanMenu"));
    // The scroll area measures its widget when it is given one: given while still empty.
    m_vsVP->setWidget(menu);
    buildMenuPanel(menu);
    layout->addWidget(m_vsVP, 1);
}

// Fills the menu grid. Row 0 is the title, 1 the folder information, 2 the guide, 3 to 8 the six
// panels of each column, 9 the bottom row, 10 the hidden panels, and row 11 takes the spare
// height.
void FrmFileSelect::buildMenuPanel(QWidget* menu) {
    // One arg() call fills both %1 markers. The pseudo-state rules are equally specific, so the
    // later one wins where two apply: a focused panel under the mouse shows the hover colours, and
    // a disabled one stays grey.
    const QString style = QStringLiteral(
        "QPushButton { background: %1; color: white; border: 2px solid %1; border-radius: 10px; padding: 8px 12px;"
        " text-align: left; font-weight: bold; }"
        // The panel the keys are on shows it: Return, Enter or Space opens it.
        "QPushButton:focus { border-color: #ffd000; }"
        "QPushButton:hover { background: yellow; color: black; border-color: black; }"
        "QPushButton:disabled { background: palette(button); border-color: palette(button); color: palette(mid); }")
                              .arg(kMenuBlue);
    // The panels are the menu's only buttons: one sheet for all of them, read once, and set
    // before the menu is filled so that each widget is styled once, as it comes in.
    menu->setStyleSheet(style);
    auto* grid = new QGridLayout(menu);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(10);

    auto* mainTitle = new QFrame;
    mainTitle->setObjectName(QStringLiteral("PanMainTitle"));
    auto* titleLayout = new QHBoxLayout(mainTitle);
    auto* appTitle = new QLabel(AppContext::appTitle());
    QFont big = appTitle->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.6);
    appTitle->setFont(big);
    auto* mainMenu = new QLabel(QStringLiteral("ﾒｲﾝﾒﾆｭｰ"));
    QFont medium = mainMenu->font();
    medium.setBold(true);
    medium.setPointSizeF(medium.pointSizeF() * 1.2);
    mainMenu->setFont(medium);
    titleLayout->addWidget(appTitle);
    titleLayout->addStretch(1);
    titleLayout->addWidget(mainMenu);
    grid->addWidget(mainTitle, 0, 0, 1, 2);
    // Styled in place, as the title bands are.
    mainTitle->setStyleSheet(QStringLiteral("QFrame#PanMainTitle { background: %1; } QLabel { color: white; }").arg(kMenuBlue));

    m_panInfo = new QFrame;
    m_panInfo->setObjectName(QStringLiteral("PanInfo"));
    static_cast<QFrame*>(m_panInfo)->setFrameShape(QFrame::StyledPanel);
    auto* info = new QGridLayout(m_panInfo);
    // sspMenuClick and openByChimoku read the folder of the screen to open from this label, so it
    // must hold the unshortened path.
    m_lblMenuPath = new QLabel;
    m_lblMenuPath->setObjectName(QStringLiteral("LblMenuPath"));
    m_lblJimushoName = new QLabel;
    m_lblJimushoName->setObjectName(QStringLiteral("LblJimushoName"));
    info->addWidget(new QLabel(QStringLiteral("ﾌｫﾙﾀﾞ：")), 0, 0);
    info->addWidget(m_lblMenuPath, 0, 1);
    info->addWidget(new QLabel(QStringLiteral("事務所名：")), 1, 0);
    info->addWidget(m_lblJimushoName, 1, 1);
    info->setColumnStretch(1, 1);
    // ShowTitle fills these four although the panel does not show them. They are children of
    // m_panInfo outside its layout, so without the hide() below they would appear on top of one
    // another in its corner.
    m_lblRosenName = new QLabel(m_panInfo);
    m_lblKoujiKasho = new QLabel(m_panInfo);
    m_lblKoujiBango = new QLabel(m_panInfo);
    m_lblJitenDate = new QLabel(m_panInfo);
    const std::pair<QLabel*, const char*> hidden[] = {{m_lblRosenName, "LblRosenName"},
                                                      {m_lblKoujiKasho, "LblKoujiKasho"},
                                                      {m_lblKoujiBango, "LblKoujiBango"},
                                                      {m_lblJitenDate, "LblJitenDate"}};
    for (const auto& [label, name] : hidden) {
        label->setObjectName(u(name));
        label->hide();
    }
    grid->addWidget(m_panInfo, 1, 0, 1, 2);

    m_panGuide = new QLabel;
    m_panGuide->setObjectName(QStringLiteral("PanGuide"));
    m_panGuide->setWordWrap(true);
    m_panGuide->setFrameShape(QFrame::StyledPanel);
    m_panGuide->setMargin(8);
    m_panGuide->hide();
    grid->addWidget(m_panGuide, 2, 0, 1, 2);

    // Items whose shown is unset still get a button and a label, owned by this hidden widget.
    // Their entries in m_sspMenu and m_menuLabel are thus valid, and setMenuEnabled can treat them
    // like the visible ones.
    auto* hiddenPanels = new QWidget;
    hiddenPanels->hide();
    auto* hiddenLayout = new QVBoxLayout(hiddenPanels);
    for (const HubMenuItem& item : hubMenuItems()) {
        // An item without a panel gets no button, which is why setMenuEnabled tests the pointer
        // before it uses it.
        if (!item.hasPanel)
            continue;
        auto* panel = new QPushButton(item.caption);
        panel->setObjectName(QStringLiteral("sspMenu_%1").arg(item.index));
        panel->setCursor(Qt::PointingHandCursor);
        // Return and the keypad's Enter open a panel that has the focus, as Space does.
        panel->setAutoDefault(true);
        const int index = item.index;
        connect(panel, &QPushButton::clicked, this, [this, index] { sspMenuClick(index); });
        m_sspMenu[index] = panel;
        auto* label = new QLabel(item.label);
        label->setObjectName(QStringLiteral("Label12_%1").arg(item.index));
        m_menuLabel[index] = label;
        // A shown item has no parent yet at this point. It must stand in kLeftColumn, kRightColumn
        // or kBottomRow, because place() is what puts its button and label into the grid.
        if (!item.shown) {
            hiddenLayout->addWidget(panel);
            hiddenLayout->addWidget(label);
        }
    }
    // The panels of a column line up: its labels take the width of the column's longest, and the
    // panels as much as the widest caption needs; the menu asks no more room, so the tree beside
    // it keeps enough for its names on a small screen.
    int labelWidth[2] = {0, 0};
    const auto measure = [&](int index, int column) {
        labelWidth[column] = std::max(labelWidth[column], m_menuLabel[index]->sizeHint().width());
    };
    // Measuring is finished before the first place(), since a label's minimum width is the widest
    // of its whole column, the bottom row included: panel 26 counts for column 0 and panel 7 for
    // column 1. Label widths of 80, 120 and 100 would give each label of that column 120.
    for (const int index : kLeftColumn)
        measure(index, 0);
    for (const int index : kRightColumn)
        measure(index, 1);
    for (int i = 0; i < int(std::size(kBottomRow)); ++i)
        measure(kBottomRow[i], i);
    const auto place = [&](int index, int row, int column) {
        auto* cell = new QWidget;
        auto* cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 0, 0);
        cellLayout->addWidget(m_sspMenu[index], 1);
        cellLayout->addWidget(m_menuLabel[index]);
        m_menuLabel[index]->setMinimumWidth(labelWidth[column]);
        grid->addWidget(cell, row, column);
    };
    constexpr int kFirstRow = 3;
    for (int i = 0; i < int(std::size(kLeftColumn)); ++i)
        place(kLeftColumn[i], kFirstRow + i, 0);
    for (int i = 0; i < int(std::size(kRightColumn)); ++i)
        place(kRightColumn[i], kFirstRow + i, 1);
    // The longer column decides, so the bottom row stays below both should their lengths ever
    // differ. With six entries each this is 3 + 6 = 9.
    const int bottom = kFirstRow + int(std::max(std::size(kLeftColumn), std::size(kRightColumn)));
    for (int i = 0; i < int(std::size(kBottomRow)); ++i)
        place(kBottomRow[i], bottom, i);
    // Panel 27 stays hidden until ShowTitle finds a case whose option column asks for it. Having
    // been hidden explicitly, it does not come up by itself when the menu is shown.
    m_sspMenu[27]->hide();
    m_menuLabel[27]->hide();
    grid->addWidget(hiddenPanels, bottom + 1, 0, 1, 2);
    grid->setRowStretch(bottom + 2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
}

// Shown: the file, edit, help and tool menus, backup, restore and the third-printing corrections;
// hidden: the data, view, window and option menus (the option menu pops up from panel 27) and the
// selection tools; the return and save tools have nothing to do on the hub.
void FrmFileSelect::SetupToolBar() {
    m_tools->setShown(ids({"ID_FILE", "ID_EDIT", "ID_HELP", "ID_TOOL", "ID_TOOL_BACKUP", "ID_TOOL_RESTOR",
                           "ID_TOOL_HIJYUN03"}),
                      true);
    m_tools->setShown(ids({"ID_DATA", "ID_VIEW", "ID_WINDOW", "ID_OPTION", "ID_EDIT_SELECT", "ID_EDIT_SELECTAS",
                           "ID_EDIT_SELECTCLA"}),
                      false);
    m_tools->setEnabled(ids({"ID_FILE_COMPACT", "ID_FILE_EXIT"}), true);
    m_tools->setEnabled(ids({"ID_FILE_HOME", "ID_FILE_SAVE"}), false);
    // Asked anew each time InitHub runs. A tool left enabled without its form would reach
    // CreateFormByName with a name that is not registered.
    for (const ToolForm& tool : kToolForms)
        m_tools->setEnabled(u(tool.id), isFormRegistered(u(tool.form)));
    m_tools->setEnabled(u(kUnbuiltOption), false);
}

// ---- Display ------------------------------------------------------------------------------------

void FrmFileSelect::Disp() {
    // The contents are loaded before the hub is given a window, so it appears with its tree and
    // folder in place. A message box from InitHub, such as the one for a missing root, therefore
    // comes up first.
    LoadCodeLists();
    InitHub();
    MDIFormMain* frame = MDIFormMain::current();
    // The hub has no parent only before its first display in a frame. Called again, Disp finds it
    // inside its sub-window and just shows it, rather than wrapping it a second time.
    if (frame && !parentWidget()) {
        QMdiSubWindow* sub =
            frame->mdiArea()->addSubWindow(this, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        // Active again as the screen that took its place goes: the focus goes where the user left
        // the hub, before the window gives it to its first widget.
        connect(sub, &QMdiSubWindow::windowStateChanged, this, [this](Qt::WindowStates before, Qt::WindowStates now) {
            // Only the step from inactive to active counts. State changes while the window is
            // already active, such as maximising, must not move the focus.
            if ((now & Qt::WindowActive) && !(before & Qt::WindowActive))
                focusWhereLeft();
        });
        sub->showMaximized();
    } else if (!parentWidget()) {
        showMaximized();
    } else {
        show();
    }
}

// The signature that takes a folder and arguments. The hub ignores them, as its folder comes from
// the history setting in InitHub, and the answer is an invalid QVariant.
QVariant FrmFileSelect::Disp(QWidget*, const QString&, const QVariantList&) {
    Disp();
    return QVariant();
}

// Reads the title of the current folder again, which refreshes the labels, the enabled panels and
// panel 27 but does not switch the pane. It is meant for a case folder in view, because ShowTitle
// sets the menu up for a case.
void FrmFileSelect::LoadData() {
    try {
        ShowTitle(m_currentKey);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Runs at display and again after a completed backup or restore, so each part replaces what it
// filled before. The settings are loaded first, then the root is checked, the tree filled, the
// last folder selected and finally shown. If the root is missing, ChangeRoot takes over and the
// remaining steps are left out.
void FrmFileSelect::InitHub() {
    SetupToolBar();
    m_lvw->clear();
    QStringList headings;
    for (const HubSearchColumn& column : hubSearchColumns())
        headings << column.heading;
    m_lvw->setHeaderLabels(headings);
    // The widths are in twips, 15 to a pixel at 96 dpi: 1500 twips become 100 pixels.
    for (int i = 0; i < int(hubSearchColumns().size()); ++i)
        m_lvw->setColumnWidth(i, hubSearchColumns()[size_t(i)].widthTwips / 15);
    LoadHubSettings();

    const QString root = GetRootPath();
    if (!FolderExists(root)) {
        MsgBox(QStringLiteral("設定されていたﾙｰﾄﾌｫﾙﾀﾞが存在しません。設定しなおしてください。"), vbExclamation);
        ChangeRoot();
        return;
    }
    FillTree(root);
    // The folder last shown may have been deleted or moved since; the root stands in for it then,
    // and ShowFolder answers that with the guide text.
    QString last = GetHistoryPath();
    if (last.isEmpty() || !FolderExists(last))
        last = root;
    // The hits are not stored, so the search is run again with the restored criteria. If the last
    // folder is not among them no row is selected, yet the folder is still shown on the right.
    if (m_viewMode == 2) {
        RunSearch();
        for (int i = 0; i < m_lvw->topLevelItemCount(); ++i) {
            if (isSameFolder(m_lvw->topLevelItem(i)->data(0, kKeyRole).toString(), last)) {
                m_lvw->setCurrentItem(m_lvw->topLevelItem(i));
                break;
            }
        }
        m_lvw->setFocus();
    } else {
        // A last folder without a node under this root leaves the top node current. With
        // pelSelecting set, nodeClick does not run for that node and so does not put it in the
        // history in place of the last folder.
        if (!SelectTreeNode(last) && m_tvw->topLevelItemCount() > 0) {
            setProperty("pelSelecting", true);
            m_tvw->setCurrentItem(m_tvw->topLevelItem(0));
            setProperty("pelSelecting", false);
        }
        m_tvw->setFocus();
    }
    m_currentKey = last;
    ShowFolder(last, 1);
}

void FrmFileSelect::LoadHubSettings() {
    const QString root = LoadHubRoot();
    // An unset mode counts as 1, the tree. setViewMode turns any number other than 2 into 1 as
    // well, so a stored 7 also shows the tree.
    setViewMode(GetViewMode().isEmpty() ? 1 : int(Val(GetViewMode())));
    m_txtSearchFolder->setText(GetSearchFolder());
    m_txtSearchValue->setText(GetSearchValue());
    const QString place = GetSearchPlace();
    // Without a saved place the search starts from the root, so the box holds a usable folder the
    // first time.
    m_txtSearchPlace->setText(place.isEmpty() ? root : place);
}

void FrmFileSelect::SaveHubSettings() {
    // The root is taken from the tree's top node, the one the user sees. With an empty tree the
    // stored root is left alone instead of being overwritten by nothing.
    if (m_tvw->topLevelItemCount() > 0)
        SetRootPath(m_tvw->topLevelItem(0)->data(0, kKeyRole).toString());
    SetViewMode(qint16(m_viewMode));
    SetSearchFolder(m_txtSearchFolder->text());
    SetSearchValue(m_txtSearchValue->text());
    SetSearchPlace(m_txtSearchPlace->text());
}

void FrmFileSelect::setViewMode(int mode) {
    // The tests below use isHidden because it reports the pane's own state. isVisible would be
    // false for both panes as long as the hub itself is not shown, and a needed change could not
    // be told from a needless one.
    m_viewMode = mode == 2 ? 2 : 1;
    // Only a pane whose visibility changes is touched: showing a pane lays it out at once, and the
    // hub is laid out when it is shown anyway.
    if (m_panSearch->isHidden() == (m_viewMode == 2))
        m_panSearch->setVisible(m_viewMode == 2);
    // Traced for a switch to the search: the tree pane is showing, so isHidden() is false, and (2
    // != 2) is false too; the two agree and the pane is hidden. Called again with mode 2,
    // isHidden() is true and nothing is touched.
    if (m_panTvw->isHidden() == (m_viewMode != 2))
        m_panTvw->setVisible(m_viewMode != 2);
}

// ---- The tree -----------------------------------------------------------------------------------

QString FrmFileSelect::cardFolder() const {
    return GetCardMDBPath();
}

// The parent must not be null. The node gets its data before it joins the tree, so filling it
// raises no itemChanged and afterLabelEdit is not called for a node that is merely being built.
QTreeWidgetItem* FrmFileSelect::addNode(QTreeWidgetItem* parent, const QString& key, const QString& text, bool isCard) {
    auto* node = new QTreeWidgetItem;
    node->setText(0, text);
    node->setData(0, kKeyRole, key);
    node->setData(0, kTextRole, text);
    node->setData(0, kCardRole, isCard);
    node->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
    // editItem needs this flag. The top node is made in FillTree without it, so the root's label
    // cannot be edited.
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    parent->addChild(node);
    return node;
}

void FrmFileSelect::setSelectedImage(QTreeWidgetItem* item, bool selected) {
    // Null is normal here: there is no previous node on the first selection, and no new one when
    // the current item goes away.
    if (!item)
        return;
    // Setting an icon counts as a change of the item and would call afterLabelEdit. Only the
    // tree's own signals are blocked; its model still tells the view to repaint.
    const QSignalBlocker block(m_tvw);
    QStyle::StandardPixmap pixmap = QStyle::SP_DirClosedIcon;
    // The top node keeps the drive picture whether it is selected or not.
    if (!item->parent())
        pixmap = QStyle::SP_DriveHDIcon;
    else if (selected)
        pixmap = item->data(0, kCardRole).toBool() ? QStyle::SP_DirHomeIcon : QStyle::SP_DirOpenIcon;
    item->setIcon(0, style()->standardIcon(pixmap));
}

void FrmFileSelect::FillTree(const QString& root) {
    try {
        BusyPointer busy;
        // Clearing drops the current node. Blocked, this reaches neither setSelectedImage nor
        // nodeClick while the nodes are being deleted.
        const QSignalBlocker block(m_tvw);
        m_tvw->clear();
        auto* top = new QTreeWidgetItem;
        top->setText(0, root);
        top->setData(0, kKeyRole, root);
        top->setData(0, kTextRole, root);
        top->setIcon(0, style()->standardIcon(QStyle::SP_DriveHDIcon));
        m_tvw->addTopLevelItem(top);
        // The card folder's node is the one spelt exactly as the setting, whatever separator ends it.
        QHash<QString, QTreeWidgetItem*> nodes;
        // Maps each path to its node so that a folder finds its parent without a search through
        // the tree. The walk has to yield a parent before its children: root\A\B looks up root\A,
        // and a parent that is not in the map makes the node hang directly under the top.
        nodes.insert(root, top);
        for (const HubFolderNode& folder : walkHubFolders(root, QDir::cleanPath(cardFolder()))) {
            QTreeWidgetItem* parent = nodes.value(folder.parentPath, top);
            nodes.insert(folder.path, addNode(parent, folder.path, folder.name, folder.isCardFolder));
        }
        // Only the first level is opened; SelectTreeNode opens the way down to a deeper folder
        // when it is needed.
        top->setExpanded(true);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// Selects the node of path without showing the folder; the caller does that. When no node matches,
// nothing stays selected: the old node may still be the current one, but selectedNode() tests the
// selection too, so folder commands then find no folder.
bool FrmFileSelect::SelectTreeNode(const QString& path) {
    QTreeWidgetItem* found = nullptr;
    for (QTreeWidgetItemIterator it(m_tvw); *it && !found; ++it) {
        if (isSameFolder((*it)->data(0, kKeyRole).toString(), path))
            found = *it;
    }
    m_tvw->clearSelection();
    if (!found)
        return false;
    // Opens the ancestors but not the node itself, just enough to make it visible for
    // scrollToItem.
    for (QTreeWidgetItem* up = found->parent(); up; up = up->parent())
        up->setExpanded(true);
    setProperty("pelSelecting", true);
    m_tvw->setCurrentItem(found);
    setProperty("pelSelecting", false);
    m_tvw->scrollToItem(found);
    return true;
}

// The current item alone is not enough, as it survives clearSelection(). A node that is current
// but not selected counts as none.
QTreeWidgetItem* FrmFileSelect::selectedNode() const {
    QTreeWidgetItem* node = m_tvw->currentItem();
    return node && node->isSelected() ? node : nullptr;
}

QString FrmFileSelect::selectedKey() const {
    QTreeWidgetItem* node = selectedNode();
    return node ? node->data(0, kKeyRole).toString() : QString();
}

// Guards copy, paste, delete and rename: they touch a folder only when this holds. In search mode
// it is false, and also while a label is being edited, because the editor then has the focus and
// not the tree.
bool FrmFileSelect::treeHasFocus() const {
    return m_tvw->hasFocus() && m_viewMode != 2;
}

void FrmFileSelect::nodeClick(QTreeWidgetItem* item) {
    try {
        BusyPointer busy;
        m_currentKey = item->data(0, kKeyRole).toString();
        // The test for an empty path comes first so that an unset card folder matches no node.
        const bool isCard = !cardFolder().isEmpty() && isSameFolder(m_currentKey, cardFolder());
        // New folders are not made below the card folder, so their button is greyed while it is
        // selected.
        m_sspTool[0]->setEnabled(!isCard);
        // A box shown while the folder is readied (a damaged file) leaves no window active when it
        // closes: the tree the user clicked gets the focus back, so that its commands (削除,
        // コピー, 名前の変更) still act on the folder selected there.
        const bool treeFocused = m_tvw->hasFocus();
        ShowFolder(m_currentKey, isCard ? 2 : 1);
        if (treeFocused && !m_tvw->hasFocus()) {
            m_tvw->activateWindow();
            m_tvw->setFocus();
        }
        // Reached only if ShowFolder did not throw, so a folder that raised an error is not
        // recorded at this point.
        SetHistoryPath(m_currentKey);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// ---- The right pane -----------------------------------------------------------------------------

void FrmFileSelect::setRightCaption(const QString& text) {
    // Shows the caption as the only pane on the right. m_pane is not set here; each caller sets it
    // beside its call.
    m_panNew->hide();
    m_vsVP->hide();
    m_panRightCaption->setText(text);
    m_panRightCaption->show();
}

// Decides what the right pane shows for a folder, where kind 1 means an ordinary folder and 2 the
// card folder. The root is answered first with a guide text and is never readied. Other folders go
// through PrepareHubFolder and then into one of four outcomes: card menu, case menu, a note on an
// incomplete case, or the offer to create data.
void FrmFileSelect::ShowFolder(const QString& path, int kind) {
    statusBarMessage(QStringLiteral("評価書ﾃﾞｰﾀ読み込み中です・・・"));
    m_panRightCaption->clear();
    const QString card = cardFolder();
    // The top node is the root on display; the setting is asked only when the tree is empty.
    const QString root = m_tvw->topLevelItemCount() > 0 ? m_tvw->topLevelItem(0)->data(0, kKeyRole).toString()
                                                       : GetRootPath();
    const HubFolderKind folderKind = hubFolderKind(path, root, card);
    if (folderKind == HubFolderKind::Root) {
        m_pane = HubPane::RootGuide;
        setRightCaption(rootCaption());
        statusBarClear();
        return;
    }
    // Callers that do not look for the card folder themselves, such as InitHub, csCmdOpenClick and
    // DeleteFolder, pass 1. It is raised to 2 here, so the card folder gets its menu by whichever
    // way it was reached.
    if (kind == 1 && folderKind == HubFolderKind::Card)
        kind = 2;
    m_lblNewPath->setText(path);
    m_lblMenuPath->setText(path);
    // Cleared before anything is read, so the office, route or date of the previous case cannot
    // stay beside the path of a new one.
    for (QLabel* label : {m_lblJitenDate, m_lblJimushoName, m_lblRosenName, m_lblKoujiKasho, m_lblKoujiBango})
        label->clear();
    // A folder that cannot be readied leaves the pane as it was.
    if (!PrepareHubFolder(path, kind == 2, [](const QString& text) { statusBarMessage(text); })) {
        statusBarClear();
        return;
    }
    m_panRightCaption->hide();
    if (kind == 2) {
        m_pane = HubPane::Card;
        m_panNew->hide();
        m_vsVP->show();
        m_panGuide->setText(QStringLiteral("ここはｶｰﾄﾞ保管ﾌｫﾙﾀﾞです。") +
                            QStringLiteral("基本的なﾏｽﾀ、要因項目、比準表、公・基準地、事例等を登録しておきます。") +
                            QStringLiteral("初めてご使用される場合は市区町村等をきちんと整備してください。"));
        m_panGuide->show();
        m_panInfo->hide();
        setMenuEnabled(true);
    } else if (HasCaseData(path)) {
        // This test stands before the one for a bare Osmira.MDB. A folder that fails it but has
        // that file goes to the next branch, so the create button is not offered over an existing
        // case file.
        m_pane = HubPane::Case;
        m_panNew->hide();
        m_vsVP->show();
        m_panGuide->hide();
        m_panInfo->show();
        ShowTitle(path);
    } else if (FileExists(findPathIgnoringCase(AddBackslash(path) + QStringLiteral("Osmira.MDB")))) {
        // A case whose other files could not be given to it is no folder to create data in.
        m_pane = HubPane::RootGuide;
        setRightCaption(QStringLiteral("このﾌｫﾙﾀﾞには案件のﾃﾞｰﾀ(Osmira.MDB)がありますが、") + QStringLiteral("\r\n") +
                        QStringLiteral("比準表・残地率表・比較事例のﾌｧｲﾙが揃っていないため開けません。") +
                        QStringLiteral("\r\n\r\n") + path);
    } else {
        m_pane = HubPane::NewData;
        m_panNew->show();
        m_vsVP->hide();
    }
    statusBarClear();
}

// A panel's state depends on three things: its number, whether the card folder or a case is shown,
// and whether its form is registered. It has to be called again whenever the kind of folder
// changes.
void FrmFileSelect::setMenuEnabled(bool bCardFolder) {
    for (const HubMenuItem& item : hubMenuItems()) {
        if (QPushButton* panel = m_sspMenu[item.index])
            panel->setEnabled(isHubMenuEnabled(item.index, bCardFolder, isFormRegistered(item.formName)));
    }
}

// Reads the title record from the folder's Osmira.MDB, fills the labels and enables the panels as
// for a case. Panel 27 and its label are always switched together, by the value of
// F_OPTION_PRINT01.
void FrmFileSelect::ShowTitle(const QString& path) {
    ClsTOMTitle title;
    ReadTitle(AddBackslash(path) + QStringLiteral("Osmira.MDB"), title);
    const auto text = [&](const char* column) { return CStr(title.COLDATA(u(column))); };
    m_lblJitenDate->setText(GetKakakuJitenString(title));
    m_lblJimushoName->setText(text("F_JIMUSHO_NAME"));
    m_lblRosenName->setText(text("F_ROSEN_NAME"));
    m_lblKoujiKasho->setText(text("F_KOUJI_KASHO"));
    m_lblKoujiBango->setText(text("F_KOUJI_BANGO"));
    setMenuEnabled(false);
    const bool option = isOptionPanelShown(title.COLDATA(QStringLiteral("F_OPTION_PRINT01")));
    m_sspMenu[27]->setVisible(option);
    m_menuLabel[27]->setVisible(option);
}

// The longer guide, which also tells how to change the root. It appears when the tree gets the
// focus with the top node selected, whereas ShowFolder uses the shorter rootCaption().
void FrmFileSelect::showRootGuide() {
    setRightCaption(QStringLiteral("ルートフォルダにはデータを作成することはできません。") + repeatCrLf(2) +
                    QStringLiteral("案件毎に『フォルダ』を作成してから作業を開始してください。") + repeatCrLf(3) +
                    QStringLiteral("ルートフォルダの変更を行う場合は") + kCrLf +
                    QStringLiteral("『ツール』-『ルートフォルダの変更』") + kCrLf +
                    QStringLiteral("をクリックして変更してください。") + repeatCrLf(3) + firstUseLines());
    m_pane = HubPane::RootGuide;
}

void FrmFileSelect::ChangeRoot() {
    // Whether a usable root existed is settled before the folder dialog opens. A cancelled choice
    // is then harmless if there was one and changes nothing; without one the user is warned that a
    // root must be set.
    const QString current = GetRootPath();
    const bool hadRoot = !current.isEmpty() && FolderExists(current);
    const QString chosen = BrowseFolder(current, QString());
    if (!chosen.isEmpty()) {
        SetRootPath(chosen);
        FillTree(chosen);
        m_tvw->setFocus();
        setRightCaption(rootCaption() + firstUseLines());
        m_pane = HubPane::RootGuide;
    } else if (!hadRoot) {
        MsgBox(QStringLiteral("ﾙｰﾄﾌｫﾙﾀﾞが設定されていない状態で") + kCrLf +
                   QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝを実行しないで下さい。") + kCrLf +
                   QStringLiteral("必ずﾙｰﾄﾌｫﾙﾀﾞの設定を行ってください。") + kCrLf,
               vbExclamation);
    }
}

// ---- Search -------------------------------------------------------------------------------------

bool FrmFileSelect::RunSearch() {
    // False means the place does not exist or the search threw; no hits is still true, with an
    // empty list. A missing place gives no message here, since InitHub runs the search unasked and
    // cmdSearchClick words its own warnings.
    try {
        m_lvw->clear();
        const QString place = m_txtSearchPlace->text();
        if (!FolderExists(place))
            return false;
        BusyPointer busy;
        QList<QTreeWidgetItem*> items;
        for (const HubSearchHit& hit : searchHubFolders(place, m_txtSearchFolder->text(), m_txtSearchValue->text())) {
            // hit.columns has to follow the order of hubSearchColumns(), from which InitHub made
            // the headings. The path goes into column 0 as data and is what csCmdOpenClick reads
            // back.
            auto* item = new QTreeWidgetItem(hit.columns);
            item->setData(0, kKeyRole, hit.path);
            item->setIcon(0, style()->standardIcon(QStyle::SP_DirClosedIcon));
            items << item;
        }
        // The rows are added in one call once all of them are built, so a search that throws
        // halfway leaves the list empty rather than partly filled.
        m_lvw->addTopLevelItems(items);
        return true;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

// The place is checked here as well as in RunSearch, because only here can a wrong place be told
// apart from a failed search: RunSearch answers false to both.
void FrmFileSelect::cmdSearchClick() {
    if (!FolderExists(m_txtSearchPlace->text())) {
        MsgBox(QStringLiteral("探す場所に誤りがあります。") + kCrLf +
                   QStringLiteral("探す場所を変更してからもう一度検索してください。"),
               vbExclamation);
        return;
    }
    const QString again = QStringLiteral("条件や探す場所を見直してもう一度検索してみてください。");
    if (!RunSearch())
        MsgBox(QStringLiteral("検索に失敗しました。") + kCrLf + again, vbExclamation);
    else if (m_lvw->topLevelItemCount() == 0)
        MsgBox(QStringLiteral("検索結果は0件です。") + kCrLf + again, vbExclamation);
    else
        m_lvw->setFocus();
}

// Shows the folder of the selected hit and leaves the tree as it is. A row that is current but not
// selected is ignored, like a node in selectedNode().
void FrmFileSelect::csCmdOpenClick() {
    try {
        QTreeWidgetItem* item = m_lvw->currentItem();
        if (!item || !item->isSelected())
            return;
        BusyPointer busy;
        m_currentKey = item->data(0, kKeyRole).toString();
        ShowFolder(m_currentKey, 1);
        SetHistoryPath(m_currentKey);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// 0 makes a folder, 1 goes to the search and 2 back to the tree. Switching the view leaves the
// right pane and m_currentKey alone, so the folder shown stays in use.
void FrmFileSelect::sspToolClick(int index) {
    switch (index) {
    case 0:
        try {
            NewFolder();
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
        break;
    case 1:
        setViewMode(2);
        break;
    case 2:
        setViewMode(1);
        break;
    default:
        break;
    }
}

// ---- Case data ----------------------------------------------------------------------------------

void FrmFileSelect::cmdNewDataClick() {
    // The folder is taken before ShowFolder runs, which writes the same label again.
    const QString folder = m_lblNewPath->text();
    m_panNewMsg->show();
    // Creating the database keeps the event loop from running, so the notice is drawn at once;
    // with show() alone it would not appear until the work was over.
    m_panNewMsg->repaint();
    bool created = false;
    {
        // The braces end the busy pointer before a failure message is shown, so the user answers
        // the box with the normal cursor.
        BusyPointer busy;
        created = CreateCaseDatabase(folder);
        if (created)
            ShowFolder(folder, 1);
    }
    m_panNewMsg->hide();
    if (!created)
        MsgBox(QStringLiteral("ﾃﾞｰﾀの新規作成に失敗しました。もう一度行ってみてください。"), vbExclamation);
}

// ---- The menu of screens ------------------------------------------------------------------------

QWidget* FrmFileSelect::hubWindow() {
    // Inside the frame the window to hide or show is the sub-window; on its own the hub is that
    // window. hideHub and showHub can thus treat both cases alike.
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    return sub ? static_cast<QWidget*>(sub) : this;
}

void FrmFileSelect::hideHub() {
    // Where the user left from (the panel of the screen, its focus border on it), so that the hub
    // comes back with the keys there: hiding the hub takes the focus from it, and shown again it
    // would give the focus to the first widget Tab reaches (ﾌｫﾙﾀﾞの作成, where Space makes a folder).
    QWidget* focus = QApplication::focusWidget();
    // Only a focus inside the hub is remembered. Otherwise the memory is emptied, so a widget from
    // an earlier visit is not focused by mistake.
    m_leftFrom = focus && isAncestorOf(focus) ? focus : nullptr;
    // The hub is hidden itself and not just through its sub-window. A later show() on it then
    // sends ShowToParent, on which eventFilter relies to bring the sub-window back.
    hide();
    hubWindow()->hide();
}

void FrmFileSelect::focusWhereLeft() {
    // May be called before the hub is ready to take the focus, once on being shown and once on
    // activation. A call that finds the widget hidden or disabled returns without forgetting it,
    // so the later one can still succeed.
    QWidget* left = m_leftFrom;
    if (!left || !isVisible() || !left->isVisible() || !left->isEnabled())
        return;
    // Used up before the focus is set, so activating the hub again does not pull the focus away
    // from where the user has moved it since.
    m_leftFrom.clear();
    left->setFocus(Qt::OtherFocusReason);
}

void FrmFileSelect::showHub() {
    show();
    hubWindow()->show();
}

// Hides the hub, creates the screen and hands it the folder. With closeFolders the databases of
// the folder and of the card folder are closed before the screen starts. It returns true or
// throws, never false.
bool FrmFileSelect::openScreen(const QString& formName, const QString& path, const QVariantList& args,
                               bool closeFolders) {
    hideHub();
    QWidget* form = CreateFormByName(formName);
    try {
        if (closeFolders) {
            CloseFolderDatabases(path);
            CloseFolderDatabases(cardFolder());
        }
        callDisp(form, this, path, args);
        return true;
    } catch (const std::exception&) {
        // The screen's own box (if any) has been shown; the hub must not stay hidden without a
        // window left to bring it back.
        UnloadFormEx(form);
        showHub();
        // Passed on so that each caller chooses its own wording: sspMenuClick stays silent,
        // openByChimoku shows a message.
        throw;
    }
}

// index is the item number used in the column tables and not a position on screen; the master tool
// of the toolbar comes in here with 1. prepareHubMenuClick turns it into an action, and any action
// other than the two handled here does nothing.
void FrmFileSelect::sspMenuClick(int index) {
    try {
        const HubMenuClick click = prepareHubMenuClick(index, m_lblMenuPath->text());
        if (click.action == HubMenuAction::PopupOptionMenu)
            m_tools->popup(QStringLiteral("ID_OPTION"), QCursor::pos());
        else if (click.action == HubMenuAction::OpenScreen)
            openScreen(click.formName, click.path, click.args, true);
    } catch (const std::exception&) {
        // A screen that could not be opened has reported itself; the hub is back.
    }
    statusBarClear();
}

// kind is 1 for the base tables and 2 for the comparison tables, as toolClick passes it. The inner
// handler deals with a screen that exists but failed to start, so it unloads the form; the outer
// one covers a failure before that, when there is no form to unload.
void FrmFileSelect::OpenCardHijun(int kind) {
    try {
        const QString card = cardFolder();
        hideHub();
        QWidget* form = CreateFormByName(QStringLiteral("FrmHijun"));
        try {
            CloseFolderDatabases(card);
            callDisp(form, this, card, {kind});
        } catch (const std::exception&) {
            UnloadFormEx(form);
            showHub();
        }
    } catch (const std::exception&) {
        showHub();
    }
    statusBarClear();
}

// Unlike the other screens this one leaves the hub visible and is unloaded as soon as callDisp
// returns. That suits a screen whose Disp comes back only when the user has finished with it.
void FrmFileSelect::OpenCardZanchiRitu() {
    try {
        QWidget* form = CreateFormByName(QStringLiteral("FrmZanchiRitu"));
        callDisp(form, this, cardFolder(), {1});
        UnloadFormEx(form);
    } catch (const std::exception&) {
    }
    statusBarClear();
}

// Opens a sheet that needs at least one registered area. No value from readJyokyoCnt means the
// case could not be read, 0 asks the user to register an area, with areaMessage as the first line,
// and any other count opens the screen.
void FrmFileSelect::openByChimoku(const QString& formName, const QString& areaMessage) {
    try {
        const QString path = m_lblMenuPath->text();
        const std::optional<qint32> areas = readJyokyoCnt(path);
        // A case file that could not be read has said so as it was opened.
        if (!areas)
            return;
        if (*areas == 0) {
            MsgBox(areaMessage + kCrLf + QStringLiteral("『近隣地域登録』を行ってください。"), vbExclamation);
            return;
        }
        // closeFolders is false here, so openScreen leaves the databases of the case and the card
        // folder as they are.
        openScreen(formName, path, {1}, false);
    } catch (const std::exception&) {
        MsgBox(QStringLiteral("起動に失敗しました。もう一度やり直してみてください。"), vbExclamation);
    }
}

// ---- The toolbar --------------------------------------------------------------------------------

void FrmFileSelect::toolClick(const QString& id) {
    // Pairs each tool id with its action; the first match runs, and an id without an entry goes to
    // reportUnknownTool. A new tool needs a row in kToolRows and an entry here. Backup and Restore
    // get an empty folder to mean the selected node, while the card tools name the card folder.
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"ID_FILE_EXIT",
         [] {
             // The frame is closed only if CheckUnload agrees; otherwise the command ends without
             // effect.
             if (MDIFormMain* frame = MDIFormMain::current(); frame && frame->CheckUnload())
                 frame->close();
         }},
        {"ID_EDIT_COPY", [this] { CopyCommand(); }},
        {"ID_EDIT_PASTE", [this] { PasteCommand(); }},
        {"ID_EDIT_CUT", [this] { CutCommand(); }},
        {"ID_EDIT_RENAME", [this] { RenameCommand(); }},
        {"ID_FILE_COMPACT", [this] { CompactFolder(m_currentKey); }},
        {"ID_TOOL_BACKUP", [this] { Backup(QString()); }},
        {"ID_TOOL_RESTOR", [this] { Restore(QString()); }},
        {"ID_TOOL_ROOTCHANGE", [this] { ChangeRoot(); }},
        {"ID_TOOL_HIJYUN03",
         [this] {
             if (const QString folder = selectedKey(); !folder.isEmpty() && FolderExists(folder))
                 CorrectHijun6Kaitei(folder, true, 6.3);
         }},
        {"ID_重複起動チェックを行う",
         [this] {
             // Saved at each click as "1" or "0", the form in which the constructor reads it back.
             WriteIni(QStringLiteral("FrmFileSelect"), QStringLiteral("STARTCHECK"),
                      AppContext::current().writablePath(QStringLiteral("QjSystem.ini")),
                      m_tools->isTicked(u("ID_重複起動チェックを行う")) ? QStringLiteral("1") : QStringLiteral("0"));
         }},
        {"ID_TOOL_OPTION",
         [this] {
             FrmOption dialog(this);
             dialog.Disp();
         }},
        {"ID_OPTION_01",
         [this] {
             openByChimoku(QStringLiteral("FrmBaishuKakaku"),
                           QStringLiteral("買収地価格調書（分類明細）を行うには『近隣地域』が必要です。"));
         }},
        {"ID_OPTION_02",
         [this] {
             openByChimoku(QStringLiteral("FrmChosei"),
                           QStringLiteral("土地価格調整内訳表（分類明細）を行うには『近隣地域』が必要です。"));
         }},
        {"ID_マスタ", [this] { sspMenuClick(1); }},
        {"ID_基準表", [this] { OpenCardHijun(1); }},
        {"ID_比準表", [this] { OpenCardHijun(2); }},
        {"ID_残地売却損率表", [this] { OpenCardZanchiRitu(); }},
        {"ID_ｶｰﾄﾞﾊﾞｯｸｱｯﾌﾟ", [this] { Backup(cardFolder()); }},
        {"ID_ｶｰﾄﾞﾚｽﾄｱ", [this] { Restore(cardFolder()); }},
        {"ID_ｶｰﾄﾞ比準表複写", [this] { CopyCardTables(m_lblNewPath->text()); }},
        {"ID_HELP_CONTENTS", [] {}},
        {"ID_HELP_FIND", [] {}},
        {"ID_HELP_VERSION",
         [this] {
             FrmVer dialog(this);
             dialog.Disp();
         }},
    };
    try {
        for (const auto& [name, action] : actions) {
            if (id == u(name)) {
                action();
                return;
            }
        }
        m_tools->reportUnknownTool(id);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// ---- Folder commands ----------------------------------------------------------------------------

void FrmFileSelect::NewFolder() {
    // The pel:: prefix below is needed because the member of the same name hides the free
    // function. An empty result means no folder was made. addNode needs a node, so this counts on
    // an empty parent path giving an empty result.
    QTreeWidgetItem* node = selectedNode();
    const QString path = pel::NewFolder(node ? node->data(0, kKeyRole).toString() : QString(), GetRootPath(), cardFolder());
    if (path.isEmpty())
        return;
    QTreeWidgetItem* child = addNode(node, path, QDir(path).dirName(), false);
    SelectTreeNode(path);
    m_currentKey = path;
    ShowFolder(path, 1);
    // The folder already exists on disk under its first name when the editor opens. Leaving the
    // text unchanged keeps that name, and a new text goes through afterLabelEdit as an ordinary
    // rename.
    m_tvw->editItem(child);
}

// Only opens the label editor, after pel::RenameCommand has agreed. The folder itself is renamed
// in afterLabelEdit, when the edit ends.
void FrmFileSelect::RenameCommand() {
    if (!treeHasFocus())
        return;
    if (pel::RenameCommand(selectedKey(), cardFolder()))
        m_tvw->editItem(selectedNode());
}

// The end of a label edit: the node's text now differs from its folder's name.
void FrmFileSelect::afterLabelEdit(QTreeWidgetItem* item) {
    // The displayed text is already the new one, so the old name comes from kTextRole, where
    // addNode put it.
    const QString oldText = item->data(0, kTextRole).toString();
    const QString newText = item->text(0);
    // Ends the calls caused by something other than an edited name, and those where the editor was
    // closed without a change.
    if (newText == oldText)
        return;
    const QString oldPath = item->data(0, kKeyRole).toString();
    const auto cancel = [&] {
        // Blocked so that putting the old text back is not reported as another edit.
        const QSignalBlocker block(m_tvw);
        item->setText(0, oldText);
    };
    try {
        // The top node has no parent folder to rename it in. The error raised here is caught
        // below, which shows it and restores the label.
        if (!item->parent())
            raiseVbError(vberr::ObjectNotSet);
        const HubRename rename =
            RenameFolder(oldPath, item->parent()->data(0, kKeyRole).toString(), oldText, newText);
        // Nothing was renamed, so the label goes back to the folder's real name. Name, key and
        // text must keep agreeing, or later commands would act on a path that does not exist.
        if (rename.outcome != HubRename::Renamed) {
            cancel();
            return;
        }
        const QSignalBlocker block(m_tvw);
        item->setData(0, kTextRole, newText);
        item->setData(0, kKeyRole, rename.newPath);
        // The iterator visits a node's descendants directly after it, so the walk can stop at the
        // first node that does not have item among its ancestors. When root\A becomes root\B, the
        // node root\A\x gets the key root\B\x, while the sibling that follows ends the loop.
        QTreeWidgetItemIterator it(item);
        for (++it; *it; ++it) {
            QTreeWidgetItem* below = *it;
            bool inside = false;
            for (QTreeWidgetItem* up = below->parent(); up && !inside; up = up->parent())
                inside = up == item;
            if (!inside)
                break;
            below->setData(0, kKeyRole, rekeyPath(below->data(0, kKeyRole).toString(), oldPath, rename.newPath));
        }
        // The current folder may be the renamed one or lie below it, so its stored path is
        // rewritten like the keys.
        m_currentKey = rekeyPath(m_currentKey, oldPath, rename.newPath);
        m_lblNewPath->setText(rename.newPath);
        m_lblMenuPath->setText(rename.newPath);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        cancel();
    }
}

void FrmFileSelect::DeleteFolder() {
    try {
        QTreeWidgetItem* node = selectedNode();
        const QString root = m_tvw->topLevelItemCount() > 0 ? m_tvw->topLevelItem(0)->data(0, kKeyRole).toString()
                                                           : GetRootPath();
        // False covers a refused or failed delete, and the tree is left untouched then. The root
        // and card folder are passed along for that decision.
        if (!pel::DeleteFolder(node ? node->data(0, kKeyRole).toString() : QString(), root, cardFolder()))
            return;
        QTreeWidgetItem* parent = node->parent();
        QStringList siblings;
        for (int i = 0; i < parent->childCount(); ++i)
            siblings << parent->child(i)->data(0, kKeyRole).toString();
        // Worked out while the node is still in the tree, because its position among its siblings
        // is lost once it is deleted. The list includes the node itself, so that the index fits.
        const QString next =
            selectionAfterDelete(siblings, parent->indexOfChild(node), parent->data(0, kKeyRole).toString());
        {
            // Deleting the current node makes the tree choose another one. Blocked, that choice
            // does not run nodeClick, and the folder picked above is the only one shown.
            const QSignalBlocker block(m_tvw);
            delete node;
        }
        if (next.isEmpty())
            return;
        SelectTreeNode(next);
        m_currentKey = next;
        ShowFolder(next, 1);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

// A folder is deleted only while the tree has the focus. In any other place the command at most
// explains itself, so a delete key pressed elsewhere cannot cost the user a folder.
void FrmFileSelect::CutCommand() {
    if (treeHasFocus()) {
        DeleteFolder();
        return;
    }
    // A delete meant for the text being typed never takes a folder, nor says anything.
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()))
        return;
    if (m_viewMode == 2) {
        MsgBox(QStringLiteral("ﾌｫﾙﾀﾞの削除は、『ﾂﾘｰ表示』に切り替えて") + kCrLf +
                   QStringLiteral("削除するﾌｫﾙﾀﾞをﾂﾘｰで選択してから行ってください。"),
               vbExclamation);
        return;
    }
    MsgBox(QStringLiteral("ﾌｫﾙﾀﾞの削除は、ﾂﾘｰで選択したﾌｫﾙﾀﾞに行います。") + kCrLf +
               QStringLiteral("ﾂﾘｰの選択を確かめて、") + kCrLf + QStringLiteral("もう一度『削除』を行ってください。"),
           vbExclamation);
    // The next 削除 then acts on the folder the tree shows selected.
    m_tvw->setFocus();
}

void FrmFileSelect::CopyCommand() {
    if (treeHasFocus()) {
        const QString text = CopyFolder(selectedKey(), cardFolder());
        // An empty text means the folder may not be copied, and the clipboard then keeps what it
        // had.
        if (!text.isEmpty())
            QGuiApplication::clipboard()->setText(text);
        return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget()); edit && edit->hasSelectedText())
        QGuiApplication::clipboard()->setText(edit->selectedText());
}

void FrmFileSelect::PasteCommand() {
    try {
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        const bool hasText = data && data->hasText();
        if (!hasText) {
            // With nothing to paste PasteFolder is still called, told so by its first argument,
            // and its answer is not needed.
            PasteFolder(false, QString(), QString(), QString());
            return;
        }
        // Tested after the clipboard: text is present, but it becomes a folder paste only when the
        // tree has the focus.
        if (!treeHasFocus())
            return;
        const QString target = PasteFolder(true, data->text(), selectedKey(), cardFolder());
        if (target.isEmpty())
            return;
        // Without a stored root the place of the search serves to fill the tree again.
        QString root = GetRootPath();
        if (root.isEmpty())
            root = m_txtSearchPlace->text();
        if (!FolderExists(root)) {
            MsgBox(QStringLiteral("設定されていたﾙｰﾄﾌｫﾙﾀﾞが存在しません。設定しなおしてください。"), vbExclamation);
            ChangeRoot();
            return;
        }
        // The tree is read again from disk instead of adding one node, since a copied folder can
        // bring sub-folders with it. This makes the nodes held so far invalid, so the pasted
        // folder is looked up by its path.
        FillTree(root);
        if (!SelectTreeNode(target))
            SelectTreeNode(target);
        m_tvw->setFocus();
        m_currentKey = target;
        ShowFolder(target, 1);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmFileSelect::Backup(const QString& szFolder) {
    backupOrRestore(szFolder, kBackupKbn);
}

void FrmFileSelect::Restore(const QString& szFolder) {
    backupOrRestore(szFolder, kRestoreKbn);
}

void FrmFileSelect::backupOrRestore(const QString& szFolder, qint16 mode) {
    try {
        // An empty szFolder stands for the folder selected in the tree. A missing selection or a
        // folder that is gone ends the command without a message.
        const QString folder = szFolder.isEmpty() ? selectedKey() : szFolder;
        if (folder.isEmpty() || !FolderExists(folder))
            return;
        // Written before the restore because InitHub reads them back afterwards, so the view mode
        // and the search boxes return as the user had them.
        if (mode == kRestoreKbn)
            SaveHubSettings();
        int result = 0;
        {
            FrmBackupRestore dialog(this);
            result = dialog.Disp(folder, mode);
        }
        // 1 means the run was completed. The folders on disk may then have changed, so the hub is
        // loaded anew; after a cancelled dialog it stays as it is.
        if (result == 1)
            InitHub();
    } catch (const std::exception&) {
        MsgBox(mode == kBackupKbn ? QStringLiteral("ﾊﾞｯｸｱｯﾌﾟに失敗しました。もう一度やり直してみてください。")
                                  : QStringLiteral("復元に失敗しました。もう一度やり直してみてください。"),
               vbExclamation);
    }
}

// ---- Status bar, activation, unload -------------------------------------------------------------

void FrmFileSelect::restorePaneWidth() {
    // The saved width may come from a wider window, so it is corrected at once if the menu would
    // end up too narrow.
    RestorePaneWidth(this, m_spt, kPaneSplitter, 0);
    keepMenuRoom();
}

void FrmFileSelect::keepMenuRoom() {
    // The tree gives way where the menu would be narrower than its panels, down to a strip of
    // the tree: in a hub too narrow for both the menu takes what the strip leaves and scrolls.
    const int panels = m_vsVP->widget()->minimumSizeHint().width() + 2 * m_vsVP->frameWidth() +
                       m_vsVP->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int total = m_spt->width() - m_spt->handleWidth();
    // Traced with panels needing 600: a total of 995 gives min(600, 875) = 600 and the tree 395; a
    // total of 500 gives 380 and leaves the tree its strip of 120; a total of 300 would give 180,
    // so the floor of 240 applies.
    const int menu = std::max(kMenuFloor, std::min(panels, total - kTreeStrip));
    // Only widens a menu that is too narrow. One that already has more room keeps it, and so does
    // the user's choice of a narrow tree.
    const QList<int> sizes = m_spt->sizes();
    if (sizes.size() == 2 && total > 0 && sizes[1] < menu)
        m_spt->setSizes({total - menu, menu});
}

void FrmFileSelect::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show restores the saved width. When the hub returns from a screen it keeps
    // the widths it had.
    if (!m_activated) {
        m_activated = true;
        m_paneRestorePending = true;
        restorePaneWidth();
    }
}

// Watches four objects: the splitter for its size, the hub for being shown again, the tree's
// viewport for presses and the tree for focus. It only observes, and each event goes on to its
// target through the base class.
bool FrmFileSelect::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_spt && event->type() == QEvent::Resize) {
        // The first show comes before a maximised window has its size: the saved width is given
        // again as the window grows to it, until the user moves the handle himself.
        // A window that shrinks takes the room from the tree, not from the menu: once the
        // splitter has shared out its new width (it does so after this filter).
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_paneRestorePending && isVisible())
                    restorePaneWidth();
                else
                    keepMenuRoom();
            },
            Qt::QueuedConnection);
    } else if (watched == this && event->type() == QEvent::ShowToParent) {
        // A screen that closes shows the hub again: its sub-window comes with it. The focus goes
        // back where the user left once the sub-window is active, which it may be already (shown
        // before the hub) or become as the screen goes.
        auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sub && !sub->isVisible())
            sub->show();
        if (!sub || (sub->windowState() & Qt::WindowActive))
            focusWhereLeft();
    } else if (watched == m_tvw->viewport() && event->type() == QEvent::MouseButtonPress) {
        // The filter runs before the tree handles the press, so this is still the node that was
        // current until now; the itemClicked handler compares against it.
        m_currentAtPress = m_tvw->currentItem();
    } else if (watched == m_tvw && event->type() == QEvent::FocusIn) {
        // Root guidance while the top node is the one selected.
        if (QTreeWidgetItem* node = selectedNode(); node && !node->parent())
            showRootGuide();
    }
    return QWidget::eventFilter(watched, event);
}

void FrmFileSelect::closeEvent(QCloseEvent* event) {
    // Each step is caught by itself, so a setting that cannot be written neither stops the steps
    // after it nor keeps the hub from closing.
    const auto quietly = [](const std::function<void()>& step) {
        try {
            step();
        } catch (const std::exception&) {
        }
    };
    quietly([this] { m_ime.ReleaseContext(); });
    quietly([this] { SetHistoryPath(m_currentKey); });
    // Reads the root from the tree and the criteria from the search boxes, so it has to run while
    // those widgets still exist, here and not in the destructor.
    quietly([this] { SaveHubSettings(); });
    quietly([this] { SavePaneWidth(this, m_spt, kPaneSplitter, 0); });
    event->accept();
}

}  // namespace pel
