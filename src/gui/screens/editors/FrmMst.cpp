/*
 * Edits one master table at a time: the tree supplies a key, and the right pane shows either a
 * single grid or a prefecture grid beside the municipalities of its active row. Disp opens the
 * database and fills the tree, then openMaster saves the open master, builds new grids for the
 * chosen key and loads them. The handlers set in connectGrid write rows as the user moves, and
 * m_openKey tells saveAll which grids are in use. Closing runs unloadSteps once, which saves
 * before it closes the database and reloads the shared caches.
 */
#include "gui/screens/editors/FrmMst.h"

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/editors/KenShiFd.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/MDIFormMain.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pel {

namespace {

// The one key that gets the two-grid panel; openMaster and saveAll both branch on it.
const QString kKen = QStringLiteral("T_KEN");

// The master nodes, then the stock-sentence kinds in the order the tree lists them.
struct MasterNode {
    const char* key;
    const char* text;
    const char* guide;
};
constexpr MasterNode kMasterNodes[] = {
    {"T_ERA", "和暦登録", "『昭和』、『平成』などの元号を登録します。"},
    {"T_KEN", "県・市区町村登録", "都道府県名およびその市区町村を登録します。"},
    {"T_YOUTOCHIIKI", "用途地域登録", ""},
    {"T_TOCHIYOUTO", "土地用途区分登録", "『住宅地』、『宅地見込地』等を登録します。"},
};
struct BunshoNode {
    // GetBunshoKbnName turns this into the name that serves as the node's key and as part of its
    // caption.
    qint32 kind;
    const char* guide;
};
constexpr BunshoNode kBunshoNodes[] = {
    {10, "標準地評価調書：『当該地域の用途的特徴』で使用する文章を登録します。"},
    {19, "標準地の登録：『最有効使用の判定』で使用する文章を登録します。"},
    {20, "標準地の登録：『近隣地域の範囲』で使用する文章を登録します。"},
    {11, "標準地評価調書：『摘要』で使用する文章を登録します。"},
    {6, "時点修正：『類似不動産の取引価格』で使用する文章を登録します。"},
    {1, "時点修正：『近隣地域又は類似地域内の公示価格』で使用する文章を登録します。"},
    {2, "時点修正：『近隣地域又は類似地域内の基準地の標準価格』で使用する文章を登録します。"},
    {4, "時点修正：『(財)日本不動産研究所　調査の市街地価格指数並びに田畑及び山林素地の価格』で使用する文章を登録します。"},
    {7, "時点修正：『不動産鑑定業者の意見等』で使用する文章を登録します。"},
    {8, "時点修正：『認定変動率』で使用する文章を登録します。"},
    {3, "時点修正：『県又は市町村別の用途別の公示価格又は基準地の標準価格』で使用する文章を登録します。"},
    {9, "比準価格算出表：『採用理由』で使用する文章を登録します。"},
    {22, "残地登録：『対象土地の表示の摘要』で使用する文章を登録します。"},
};

// Data roles on column 0: the key is what openNode matches and openMaster passes to MstGrid, the
// guide is the text shown under the title.
constexpr int kKeyRole = Qt::UserRole;
constexpr int kGuideRole = Qt::UserRole + 1;

QTreeWidgetItem* addNode(QTreeWidget* tree, const QString& key, const QString& text, const QString& guide) {
    // Constructed on the tree, which owns the item; fillTree's clear() deletes it, so node
    // pointers must not be kept across a refill.
    auto* node = new QTreeWidgetItem(tree, {text});
    node->setData(0, kKeyRole, key);
    node->setData(0, kGuideRole, guide);
    return node;
}

QPushButton* button(QLayout* layout, const char* name, const char* caption, bool shown = true) {
    auto* b = new QPushButton(QString::fromUtf8(caption));
    b->setObjectName(QLatin1String(name));
    b->setVisible(shown);
    layout->addWidget(b);
    return b;
}

// An empty holder without margins. Its layout receives the GridView made by showGrid, which
// replaces the view whenever a master is opened in that panel.
QWidget* gridSlot() {
    auto* slot = new QWidget;
    auto* box = new QVBoxLayout(slot);
    box->setContentsMargins(0, 0, 0, 0);
    return slot;
}

// The prefecture list is short and narrow: its view takes the width of its shown columns, so
// that the municipalities have the rest of the panel.
void fitWidth(GridView* view) {
    const GridModel& grid = view->grid();
    // The part that does not depend on the columns: a fixed allowance, the vertical scroll bar and
    // both frame edges. Without it the bar would cover the last column.
    int pixels = view->colPixels(5) + view->verticalBar()->sizeHint().width() + 2 * view->frameWidth();
    for (int col = 1; col <= grid.MaxCols(); ++col) {
        if (grid.colShown(col))
            pixels += view->colPixels(grid.colWidth(col));
    }
    // The width is fixed from the column widths of this moment, so a later change of a column
    // needs another call.
    view->setFixedWidth(pixels);
}

// Runs an action of the screen; a failure ends it without a message.
template <class Action>
void quietly(Action action) {
    // The action stops at the throw and what it did before that stays done; steps that must run
    // regardless of each other need separate calls.
    try {
        action();
    } catch (const std::exception&) {
    }
}

}  // namespace

FrmMst::FrmMst(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FrmMst"));
    setWindowTitle(QStringLiteral("ﾏｽﾀ編集"));
    m_ime.SetContext(this);
    auto* body = new QVBoxLayout(this);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);

    m_tools = new ToolBarSet(this);
    readyWorkingScreenTools(*m_tools);
    applyCaseScreenState(*m_tools);
    // There is no save command here: rows are written through UserEdited, LeaveCell and saveAll.
    m_tools->setShown(QStringLiteral("ID_FILE_SAVE"), false);
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmMst::onToolClick);
    body->addWidget(m_tools->widget());

    m_spt = new QSplitter(Qt::Horizontal);
    m_spt->setObjectName(QStringLiteral("Spt"));
    body->addWidget(m_spt, 1);

    auto* left = new QWidget;
    auto* leftBox = new QVBoxLayout(left);
    leftBox->addWidget(makeTitlePanel(QStringLiteral(" ﾏｽﾀ編集ｶﾃｺﾞﾘ"), QStringLiteral("PanLeftTitle")));
    m_tvw = new QTreeWidget;
    m_tvw->setObjectName(QStringLiteral("Tvw"));
    m_tvw->setHeaderHidden(true);
    m_tvw->setRootIsDecorated(false);
    leftBox->addWidget(m_tvw, 1);
    QPushButton* open = button(leftBox, "CsCmdOpen", "開く(&O)");
    auto* hint = new QLabel(QStringLiteral("編集したいﾏｽﾀをｸﾘｯｸした後このﾎﾞﾀﾝを押してください。"));
    hint->setWordWrap(true);
    leftBox->addWidget(hint);
    m_spt->addWidget(left);
    connect(open, &QPushButton::clicked, this, &FrmMst::openSelected);
    // A double click, Return and the keypad's Enter open the master chosen, as every list does.
    ConnectLvwOpen(m_tvw, open, [this] { openSelected(); });

    auto* right = new QWidget;
    right->setObjectName(QStringLiteral("PanRight"));
    auto* rightBox = new QVBoxLayout(right);
    m_mainTitle = makeTitlePanel(QString(), QStringLiteral("PanMainTitle"));
    m_guide = new QLabel;
    m_guide->setObjectName(QStringLiteral("PanGuide"));
    m_guide->setWordWrap(true);
    rightBox->addWidget(m_mainTitle);
    rightBox->addWidget(m_guide);

    m_panSpd = new QWidget;
    m_panSpd->setObjectName(QStringLiteral("PanSpd"));
    auto* spdBox = new QVBoxLayout(m_panSpd);
    spdBox->setContentsMargins(0, 0, 0, 0);
    m_spdSlot = gridSlot();
    spdBox->addWidget(m_spdSlot, 1);
    auto* spdButtons = new QHBoxLayout;
    spdBox->addLayout(spdButtons);
    auto* allSel = button(spdButtons, "CsCmdAllSel", "全てON(&A)");
    auto* invertSel = button(spdButtons, "CsCmdInvertSel", "選択切替(&I)");
    auto* del = button(spdButtons, "CsCmdDel", "削除(&D)");
    m_up = button(spdButtons, "CsCmdUp", "上へ(&U)");
    m_down = button(spdButtons, "CsCmdDown", "下へ(&B)");
    button(spdButtons, "CsCmdImport", "ﾃﾞｰﾀ取込(&R)", false);
    spdButtons->addStretch();
    rightBox->addWidget(m_panSpd, 1);

    m_panOyaKo = new QWidget;
    m_panOyaKo->setObjectName(QStringLiteral("PanOyaKo"));
    auto* oyaKoBox = new QHBoxLayout(m_panOyaKo);
    oyaKoBox->setContentsMargins(0, 0, 0, 0);
    auto* oya = new QVBoxLayout;
    m_oyaSlot = gridSlot();
    oya->addWidget(m_oyaSlot, 1);
    auto* oyaButtons = new QHBoxLayout;
    oya->addLayout(oyaButtons);
    auto* oyaAll = button(oyaButtons, "CsCmdOyaAllSel", "県全てON");
    auto* oyaInvert = button(oyaButtons, "CsCmdOyaInvertSel", "県選択切替");
    auto* oyaDel = button(oyaButtons, "CsCmdOyaDel", "県削除");
    oyaButtons->addStretch();
    auto* ko = new QVBoxLayout;
    m_koCaption = makeTitlePanel(QStringLiteral("県　別　内　容"), QStringLiteral("LblKo"));
    ko->addWidget(m_koCaption);
    m_koSlot = gridSlot();
    ko->addWidget(m_koSlot, 1);
    auto* koButtons = new QHBoxLayout;
    ko->addLayout(koButtons);
    auto* koAll = button(koButtons, "CsCmdKoAllSel", "市全てON");
    auto* koInvert = button(koButtons, "CsCmdKoInvertSel", "市選択切替");
    auto* koDel = button(koButtons, "CsCmdKoDel", "市削除");
    button(koButtons, "CsCmdKoImport", "市ﾃﾞｰﾀ取込", false);
    auto* koCDImport = button(koButtons, "CsCmdKoCDImport", "FD･CDから取込", false);
    koButtons->addStretch();
    oyaKoBox->addLayout(oya);
    oyaKoBox->addLayout(ko, 1);
    rightBox->addWidget(m_panOyaKo, 1);
    m_spt->addWidget(right);
    m_spt->setStretchFactor(1, 1);
    // Both panels stay hidden until openMaster shows the one that fits the key.
    m_panSpd->hide();
    m_panOyaKo->hide();

    // Each button acts on the grid its panel shows at the time it is pressed.
    auto onGrid = [this](QPushButton* b, std::unique_ptr<MstGrid> FrmMst::*grid, auto action) {
        // The member pointer is resolved at the click, not here, because showGrid replaces the
        // MstGrid object each time a master is opened. Before the first opening it is null and the
        // button does nothing.
        connect(b, &QPushButton::clicked, this, [this, grid, action] {
            if (MstGrid* mst = (this->*grid).get())
                quietly([&] { action(*mst); });
        });
    };
    onGrid(allSel, &FrmMst::m_list, [](MstGrid& g) { g.MarkAll(); });
    onGrid(invertSel, &FrmMst::m_list, [](MstGrid& g) { g.InvertMarks(); });
    onGrid(del, &FrmMst::m_list, [](MstGrid& g) { g.DeleteMarked(); });
    onGrid(m_up, &FrmMst::m_list, [](MstGrid& g) { g.MoveUp(g.grid().activeRow()); });
    onGrid(m_down, &FrmMst::m_list, [](MstGrid& g) { g.MoveDown(g.grid().activeRow()); });
    onGrid(oyaAll, &FrmMst::m_ken, [](MstGrid& g) { g.MarkAll(); });
    onGrid(oyaInvert, &FrmMst::m_ken, [](MstGrid& g) { g.InvertMarks(); });
    onGrid(oyaDel, &FrmMst::m_ken, [this](MstGrid& g) {
        // Deleting rows can put another prefecture under the active row, so the municipality grid
        // is loaded again for whatever is there now.
        if (g.DeleteMarked())
            loadMunicipalities(g.grid().activeRow());
    });
    onGrid(koAll, &FrmMst::m_shi, [](MstGrid& g) { g.MarkAll(); });
    onGrid(koInvert, &FrmMst::m_shi, [](MstGrid& g) { g.InvertMarks(); });
    onGrid(koDel, &FrmMst::m_shi, [](MstGrid& g) { g.DeleteMarked(); });
    connect(koCDImport, &QPushButton::clicked, this, [this] { quietly([this] { importMunicipalityList(); }); });
}

FrmMst::~FrmMst() {
    // The views go before the grids they show.
    delete m_spdView;
    // Left to Qt's parent ownership, the views would be deleted in ~QWidget, after the unique_ptr
    // members had already freed their grids.
    delete m_oyaView;
    delete m_koView;
    CloseDatabase(m_db);
}

QVariant FrmMst::Disp(QWidget* obFrm, const QString&, const QVariantList& vArgs) {
    // Held in a QPointer, which turns null if the caller is destroyed while this screen is open.
    m_obFrm = obFrm;
    const QString szBunKbn = vArgs.value(0).toString();
    m_db = MstGrid::OpenMstDatabase(AppContext::current().cardFolder());
    try {
        fillTree();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    m_panSpd->hide();
    m_panOyaKo->hide();
    // With no key open, the next openMaster skips the save and cannot take its node for the one
    // already shown.
    m_openKey.clear();

    if (MDIFormMain* frame = MDIFormMain::current()) {
        // A screen already placed in the frame has its sub-window as parent; otherwise it is
        // wrapped in a new one.
        QMdiSubWindow* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (!sub)
            sub = frame->mdiArea()->addSubWindow(this);
        sub->showMaximized();
        frame->mdiArea()->setActiveSubWindow(sub);
    } else {
        showMaximized();
    }
    // The category pane as wide as its longest node until the user's own width is restored.
    int treeWidth = 0;
    for (int i = 0; i < m_tvw->topLevelItemCount(); ++i)
        treeWidth = std::max(treeWidth, m_tvw->fontMetrics().horizontalAdvance(m_tvw->topLevelItem(i)->text(0)));
    treeWidth += 2 * m_tvw->frameWidth() + 32;
    // The right pane gets the rest, but never less than the tree: at width 1000 and tree 200 it is
    // given 800, at width 300 it is given 200 instead of 100. The lower bound also keeps the size
    // from going negative.
    m_spt->setSizes({treeWidth, std::max(width() - treeWidth, treeWidth)});
    // Has to follow setSizes, which would otherwise overwrite the user's width.
    RestorePaneWidth(this, m_spt, kPaneSplitter, 0);
    // Opened last, because the steps above hide both panels and clear the open key.
    if (!szBunKbn.isEmpty())
        openNode(szBunKbn);
    return QVariant();
}

void FrmMst::fillTree() {
    m_tvw->clear();
    for (const MasterNode& node : kMasterNodes)
        addNode(m_tvw, QLatin1String(node.key), QString::fromUtf8(node.text), QString::fromUtf8(node.guide));
    if (!IsSamePath(GetCardMDBPath(), AppContext::current().cardFolder()))
        return;
    for (const BunshoNode& node : kBunshoNodes) {
        // The kind's name is the node key, so openNode finds a stock-sentence master by this name
        // and MstGrid is built from it.
        const QString name = GetBunshoKbnName(node.kind);
        addNode(m_tvw, name, QStringLiteral("『") + name + QStringLiteral("』文章登録"), QString::fromUtf8(node.guide));
    }
}

// The comparison is exact. A key that no node has leaves the selection and the open master as they
// are.
void FrmMst::openNode(const QString& szKey) {
    for (int i = 0; i < m_tvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* node = m_tvw->topLevelItem(i);
        if (node->data(0, kKeyRole).toString() == szKey) {
            m_tvw->setCurrentItem(node);
            openSelected();
            return;
        }
    }
}

void FrmMst::openSelected() {
    quietly([this] { openMaster(m_tvw->currentItem()); });
}

void FrmMst::openMaster(QTreeWidgetItem* node) {
    if (!node)
        return;
    const QString key = node->data(0, kKeyRole).toString();
    // Choosing the open master again returns without a reload, so its grid and active cell stay
    // put.
    if (key == m_openKey)
        return;
    // Must come before showGrid, which destroys the grids being saved. If the save throws, nothing
    // has been switched yet: the panels and m_openKey still belong to the old master, and
    // openSelected swallows the exception.
    if (!m_openKey.isEmpty())
        saveAll();
    if (key == kKen) {
        m_panSpd->hide();
        m_panOyaKo->show();
        m_openKey = key;
        showGrid(m_ken, kKen, m_oyaSlot, m_oyaView);
        // Prefecture names are short; the municipalities get the room.
        m_ken->grid().setColWidth(MstGrid::ColName, 14);
        // Measured after the name column has its new width.
        fitWidth(m_oyaView);
        // The prefecture grid's LeaveCell handler dereferences m_shi without a check, so this grid
        // must exist before a prefecture cell is left.
        showGrid(m_shi, QStringLiteral("T_SHI"), m_koSlot, m_koView);
        m_ken->Load(m_db.get());
        m_ken->grid().setActiveCell(MstGrid::ColDisp, 1);
        // Called directly because the LeaveCell handler does nothing while the screen is hidden,
        // and otherwise reloads only on a row change or an empty municipality grid.
        loadMunicipalities(1);
        m_oyaView->focusGrid();
    } else {
        m_panOyaKo->hide();
        m_panSpd->show();
        m_openKey = key;
        showGrid(m_list, key, m_spdSlot, m_spdView);
        // Only the stock-sentence grids have a nonzero kind, and only they offer the buttons that
        // reorder rows.
        const bool bunsho = m_list->bunshoKbn() != 0;
        m_up->setVisible(bunsho);
        m_down->setVisible(bunsho);
        m_list->Load(m_db.get());
    }
    m_mainTitle->setText(node->text(0));
    m_guide->setText(node->data(0, kGuideRole).toString());
}

void FrmMst::showGrid(std::unique_ptr<MstGrid>& mst, const QString& szKey, QWidget* slot, GridView*& view) {
    // The view goes before the grid it shows.
    delete view;
    // Cleared before the steps that may throw, so that neither the next call nor the destructor
    // deletes the same view twice.
    view = nullptr;
    mst = std::make_unique<MstGrid>(szKey);
    view = new GridView(mst->grid());
    slot->layout()->addWidget(view);
    connectGrid(*mst);
}

void FrmMst::connectGrid(MstGrid& mst) {
    GridModel* grid = &mst.grid();
    // The handlers below capture this raw pointer, so they are meant for this grid alone. Call
    // connectGrid once per new grid; a second call would run each handler twice.
    MstGrid* target = &mst;
    connect(grid, &GridModel::Change, this, [target](int, int row) { quietly([&] { target->UserEdited(row); }); });
    connect(grid, &GridModel::ButtonClicked, this, [this, target](int col, int row, int) {
        // All the grids share this handler, so the test lets through only the current single list,
        // when it holds stock sentences and the click is in its button column.
        if (target == m_list.get() && target->bunshoKbn() != 0 && col == MstGrid::ColBunshoButton)
            quietly([&] { onBunshoButton(row); });
    });
    // Codes and marks take plain keystrokes; only a list cell would take Japanese input.
    connect(grid, &GridModel::GotFocus, this, [this] { m_ime.SetIMEMode(false); });
    connect(grid, &GridModel::LeaveCell, this, [this, target, grid](int, int row, int newCol, int newRow, bool&) {
        // Cell moves made while the screen is hidden write nothing and load nothing.
        if (!isVisible())
            return;
        // Decided by the cell being entered, not the one being left.
        m_ime.SetIMEMode(grid->cellType(newCol, newRow).kind == GridCellKind::Combo);
        quietly([&] {
            // Moving along a row does not write it: from column 2 to 4 in row 3 nothing happens,
            // from row 3 to 4 row 3 is written. The write precedes the reload below, so the old
            // prefecture row is stored before the other grid changes.
            if (newRow != row)
                target->WriteRow(row);
            if (target != m_ken.get())
                return;
            // An empty municipality grid is loaded even when the move stays within the row.
            if (newRow != row || m_shi->grid().MaxRows() == 0)
                loadMunicipalities(newRow);
        });
    });
}

void FrmMst::loadMunicipalities(int kenRow) {
    if (!m_ken || !m_shi)
        return;
    m_shi->LoadMunicipalities(m_db.get(), *m_ken, kenRow);
    // Rows count from 1. With 47 prefectures, row 47 yields its name, while 0 or 48 yields an
    // empty name for the caption.
    const QString name = kenRow >= 1 && kenRow <= m_ken->grid().MaxRows()
                             ? m_ken->grid().cellText(MstGrid::ColName, kenRow)
                             : QString();
    m_koCaption->setText(MstGrid::shiCaption(name));
}

void FrmMst::onBunshoButton(int row) {
    // The entry dialog is reached by its name; without it the button does nothing.
    if (!isFormRegistered(QStringLiteral("FrmBunshoToroku")))
        return;
    QWidget* form = CreateFormByName(QStringLiteral("FrmBunshoToroku"));
    if (!form)
        return;
    const QString current = m_list->grid().cellText(MstGrid::ColName, row);
    const bool ok = callDisp(form, this, QString(), {current, m_list->bunshoKbn()}).toInt() == 1;
    // The text has to be read while the form exists, so before UnloadFormEx. It is fetched as a
    // property because the form is known here only by its registered name.
    const QString text = form->property("Bunsho").toString();
    UnloadFormEx(form);
    if (ok)
        m_list->SetBunsho(row, text);
}

void FrmMst::importMunicipalityList() {
    if (!m_ken || !m_shi || !isFormRegistered(QStringLiteral("FrmKenShiFd")))
        return;
    // Row, name and code are taken before the modal dialog opens, so the import goes to the
    // prefecture named in the dialog's title.
    const int row = m_ken->grid().activeRow();
    const QString name = m_ken->grid().cellText(MstGrid::ColName, row);
    const qint32 code = m_ken->rowCode(row);
    QWidget* form = CreateFormByName(QStringLiteral("FrmKenShiFd"));
    if (!form)
        return;
    const bool ok = callDisp(form, this, QString(), {name}).toInt() == 1;
    const QString folder = form->property("FDCDPath").toString();
    UnloadFormEx(form);
    if (ok)
        KenShiFd::ImportList(m_db.get(), code, name, folder, *m_shi);
}

void FrmMst::saveAll() {
    // Chosen by key and not by which grids exist, since the grids of a master opened earlier stay
    // allocated behind the hidden panel. After eras and then prefectures, m_list is still set but
    // is not saved again.
    if (m_openKey == kKen) {
        if (m_shi)
            m_shi->SaveAll();
        if (m_ken)
            m_ken->SaveAll();
    } else if (m_list) {
        m_list->SaveAll();
    }
}

void FrmMst::onToolClick(const QString& id) {
    try {
        if (id == QStringLiteral("ID_FILE_HOME"))
            UnloadFormEx(this);
        else
            m_tools->reportUnknownTool(id);
    } catch (const VbError& e) {
        MsgBox(QStringLiteral("エラー番号：%1 %2").arg(e.number()).arg(e.description()), vbCritical);
    } catch (const std::exception& e) {
        MsgBox(QStringLiteral("エラー番号：0 ") + QString::fromLocal8Bit(e.what()), vbCritical);
    }
}

void FrmMst::closeEvent(QCloseEvent* event) {
    // The close is accepted whatever happens in these steps; a failed save does not keep the
    // screen open.
    unloadSteps();
    event->accept();
}

void FrmMst::unloadSteps() {
    if (m_unloaded)
        return;
    // Set before the work, so a second close event neither saves through the closed database nor
    // shows the caller again.
    m_unloaded = true;
    // Each step has its own quietly, so a failed save still lets the database close, the caches
    // reload and the caller return. The save itself needs m_db and must stay ahead of
    // CloseDatabase.
    quietly([this] { saveAll(); });
    m_ime.ReleaseContext();
    CloseDatabase(m_db);
    quietly([this] { SavePaneWidth(this, m_spt, kPaneSplitter, 0); });
    // The shared caches are read again only after the save, so that they pick up the edited
    // masters.
    quietly([] { OpenMstDB(AppContext::current().cardFolder()); });
    quietly([] { LoadMstCache(); });
    quietly([] { LoadKenCache(); });
    quietly([] { LoadShiCache(); });
    CloseMstDB();
    QWidget* caller = m_obFrm;
    m_obFrm = nullptr;
    quietly([caller] {
        if (!caller || !IsOwnWindow(caller))
            return;
        // In the frame the caller sits inside a sub-window; showing the caller alone would leave
        // it invisible within a hidden parent.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(caller->parentWidget()))
            sub->show();
        caller->show();
    });
}

}  // namespace pel
