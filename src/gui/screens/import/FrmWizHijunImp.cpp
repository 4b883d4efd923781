/*
 * Lets the user bring 比準表 tables into the current folder, either importing from another folder or
 * copying inside the same one, through a three-page modal wizard. Opening it stores the caller's
 * folder and optional preselection and resets the pages; Next on the first page classifies both
 * folders into m_folders, which decides the later labels, lists and panels. Importing passes
 * through the item list, copying goes straight to the target page. Filling a table box leads,
 * through selection events, to its region box and then its use box. The start button hands the
 * collected choices to HijunImport or HijunCopy.
 */
#include "gui/screens/import/FrmWizHijunImp.h"

#include "core/common/MduMain.h"
#include "core/imports/HijunImport.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbString.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/ReportErrors.h"
#include "gui/common/StepProgress.h"
#include "gui/screens/import/ImportWizardParts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pel {

namespace {

// Role on column 0 under which a row keeps its numeric key. tickedCodes reads the key from here
// and not from the displayed text, so every filler of a tickable list has to set it.
constexpr int kCodeRole = Qt::UserRole;
const QString kFolderHint = QStringLiteral("取込元ﾌｫﾙﾀﾞを指定して下さい。");
// These two names are more than captions: they are entries of the region boxes whose text is
// passed to the area lookups, and startImport writes them into its targets. Rewording them changes
// what is looked up.
const QString kKinrin = QStringLiteral("近隣地域");
const QString kRuiji = QStringLiteral("類似地域");

QComboBox* combo(const QString& name, bool editable = false) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setEditable(editable);
    c->setMinimumWidth(180);
    return c;
}

QLabel* label(const QString& name, const QString& text = QString()) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    return l;
}

// An area grid: the tick, the area's key (hidden), its symbol and its use.
QTreeWidget* areaGrid(const QString& name) {
    auto* grid = new QTreeWidget;
    grid->setObjectName(name);
    grid->setRootIsDecorated(false);
    grid->setHeaderLabels({QStringLiteral("印"), QStringLiteral("F_CODE"), QStringLiteral("符号"), QStringLiteral("用途名")});
    // The hidden column shows the key as text only; the key that is read back sits in kCodeRole on
    // column 0.
    grid->setColumnHidden(1, true);
    grid->setColumnWidth(0, 40);
    grid->setColumnWidth(2, 110);
    grid->setMinimumHeight(110);
    return grid;
}

// Replaces the whole grid with unticked rows, so ticks set before a refill are gone.
void fillAreaGrid(QTreeWidget* grid, const QList<HijunAreaRow>& rows) {
    grid->clear();
    for (const HijunAreaRow& row : rows) {
        auto* item = new QTreeWidgetItem({QString(), QString::number(row.code), row.symbol, row.use});
        item->setData(0, kCodeRole, row.code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        grid->addTopLevelItem(item);
    }
}

// Keys of the ticked rows in their present display order, which sorting may have changed; an empty
// list when nothing is ticked. Only top-level rows are looked at, as these lists have no children.
QList<qint32> tickedCodes(const QTreeWidget* list) {
    QList<qint32> codes;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            codes << item->data(0, kCodeRole).toInt();
    }
    return codes;
}

// Entries into a box without raising its event; nothing selected afterwards.
void fillQuietly(QComboBox* box, const QList<ListEntry>& entries) {
    // The blocker has to cover the whole function: clear() changes the current index, and the
    // first item added to an empty, non-editable box becomes current by itself. Without it the
    // dependent boxes would be refilled for a selection that is dropped again on the last line.
    const QSignalBlocker quiet(box);
    box->clear();
    for (const ListEntry& e : entries)
        box->addItem(e.text, e.code);
    box->setCurrentIndex(-1);
}

// Selects the entry as a click would, so that the boxes depending on it are filled.
void selectEntry(QComboBox* box, int index) {
    // Setting the index a box already has raises no event. With the box at 0 and index 0 asked
    // for, it is first moved silently to -1, and the step back to 0 then raises the event that
    // fills the dependent boxes.
    if (index == box->currentIndex()) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(-1);
    }
    box->setCurrentIndex(index);
}

// Position, code and text of the selection; an unselected box gives -1, 0 and an empty text. A
// name typed into an editable box need not have a position, which is why startCopy reads the
// target table name with currentText() instead.
HijunCopy::Entry entryOf(const QComboBox* box) {
    return {box->currentIndex(), box->currentIndex() >= 0 ? box->currentData().toInt() : 0,
            box->currentIndex() >= 0 ? box->currentText() : QString()};
}

void warn(const QString& text) {
    MsgBox(text, vbOKOnly | vbExclamation);
}

}  // namespace

// Builds the three pages first and the button bar afterwards, then connects the step buttons. No
// page is chosen here and no list is filled: that is left to initWizard, which runs at each Disp.
FrmWizHijunImp::FrmWizHijunImp(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmWizHijunImp"));
    setWindowTitle(QStringLiteral("比準表ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ"));
    setModal(true);

    m_panWiz = new QStackedWidget;
    m_panWiz->setObjectName(QStringLiteral("PanWiz"));
    // The order of the three calls fixes the page numbers used with ShowStep: 0 folder, 1 item
    // list, 2 target.
    m_panWiz->addWidget(buildFolderStep());
    m_panWiz->addWidget(buildListStep());
    m_panWiz->addWidget(buildTargetStep());

    m_lblMsg = label(QStringLiteral("LblMsg"));
    const WizardBar parts = makeWizardBar(this, QStringLiteral("閉じる(&Q)"));
    m_pBar = parts.bar;
    auto* cancel = parts.cancel;
    m_cmdBack = parts.back;
    m_cmdNext = parts.next;
    auto* ok = parts.ok;
    // An unexpected error ends a step button's click where it is, without a word.
    connect(m_cmdBack, &QPushButton::clicked, this, [this] {
        try {
            backClicked();
        } catch (const std::exception&) {
        }
    });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] {
        try {
            nextClicked();
        } catch (const std::exception&) {
        }
    });
    // Needs no try block like the two buttons above, since startClicked catches and reports the
    // errors of the run itself.
    connect(ok, &QPushButton::clicked, this, [this] { startClicked(); });
    auto* panCtl = new QFrame;
    panCtl->setObjectName(QStringLiteral("PanCtl"));
    auto* ctl = new QGridLayout(panCtl);
    ctl->setContentsMargins(0, 0, 0, 0);
    ctl->addWidget(m_lblMsg, 0, 0, 1, 5);
    ctl->addWidget(m_pBar, 1, 0);
    ctl->addWidget(cancel, 1, 1);
    ctl->addWidget(m_cmdBack, 1, 2);
    ctl->addWidget(m_cmdNext, 1, 3);
    ctl->addWidget(ok, 1, 4);
    ctl->setColumnStretch(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panWiz, 1);
    layout->addWidget(panCtl);
    // Ties the dialog's size to its size hint, so it adapts when pathClicked and nextClicked show
    // or hide panels.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DisableImNumSpin(this);
    RestoreFormPos(this);
}

FrmWizHijunImp::~FrmWizHijunImp() {
    // Runs while the window and its children still exist; the base destructors tear them down
    // afterwards.
    SaveFormPos(this);
}

// Page 0: where the tables come from. The button ids 0, 1 and 2 are the indexes pathClicked works
// with, and 2 is the one that turns the wizard from importing to copying.
QWidget* FrmWizHijunImp::buildFolderStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_0"));
    auto* group = new QButtonGroup(page);
    auto* fraPath = new QGroupBox(QStringLiteral("取込元選択"));
    auto* pathBox = new QVBoxLayout(fraPath);
    m_optPath[0] = wizardOption("OptPath", 0, QStringLiteral("カード保管フォルダより取込(通常『七次改訂』の比準表が入っています）"), group);
    m_optPath[1] = wizardOption("OptPath", 1, QStringLiteral("他のデータフォルダより取込"), group);
    m_optPath[2] = wizardOption("OptPath", 2, QStringLiteral("現在のフォルダにある比準表をコピーする"), group);
    for (QRadioButton* b : m_optPath)
        pathBox->addWidget(b);
    // idClicked answers to clicks and not to setChecked(), so code that selects an option itself
    // must call pathClicked as well, as initWizard does.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) { pathClicked(id); });

    m_panPath = new QWidget;
    m_panPath->setObjectName(QStringLiteral("PanPath"));
    m_lblMotoPath = label(QStringLiteral("LblMotoPath"), kFolderHint);
    m_imTxtMotoPath = new QLineEdit;
    m_imTxtMotoPath->setObjectName(QStringLiteral("ImTxtMotoPath"));
    m_cmdRefer = wizardButton(QStringLiteral("CsCmdRefer"), QStringLiteral("参照(&R)..."));
    connect(m_cmdRefer, &QPushButton::clicked, this, [this] {
        // The browser opens at the entered source folder, or at the caller's folder when none is
        // entered; if that folder does not exist, it opens at the root path.
        QString start = m_imTxtMotoPath->text().trimmed().isEmpty() ? m_szPath : m_imTxtMotoPath->text();
        if (!FolderExists(start))
            start = GetRootPath();
        const QString chosen = BrowseFolder(start, QString());
        // An empty answer leaves the path that was entered before.
        if (!chosen.isEmpty())
            m_imTxtMotoPath->setText(chosen);
    });
    m_imTxtSakiPath = new QLineEdit;
    m_imTxtSakiPath->setObjectName(QStringLiteral("ImTxtSakiPath"));
    // The target is the folder given to Disp and cannot be edited here; initWizard fills it in.
    m_imTxtSakiPath->setReadOnly(true);
    auto* pathPanel = new QGridLayout(m_panPath);
    pathPanel->setContentsMargins(0, 0, 0, 0);
    pathPanel->addWidget(m_lblMotoPath, 0, 0, 1, 2);
    pathPanel->addWidget(m_imTxtMotoPath, 1, 0);
    pathPanel->addWidget(m_cmdRefer, 1, 1);
    pathPanel->addWidget(label(QStringLiteral("LblSakiPath"), QStringLiteral("取込先フォルダ")), 2, 0, 1, 2);
    pathPanel->addWidget(m_imTxtSakiPath, 3, 0, 1, 2);

    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(makeTitlePanel(QStringLiteral(" ﾌｫﾙﾀﾞ選択"), QStringLiteral("PanLvwTitle_0")));
    box->addWidget(fraPath);
    box->addWidget(m_panPath);
    box->addStretch();
    return page;
}

// Page 1: the filter boxes and the tickable item list. The boxes form a chain from table to region
// to use, and the list itself is read only on the display button or when nextClicked opens the
// page with a preselection.
QWidget* FrmWizHijunImp::buildListStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_1"));
    auto* filter = new QGroupBox(QStringLiteral("絞込み"));
    auto* grid = new QGridLayout(filter);
    auto* kinds = new QButtonGroup(page);
    auto* kindRow = new QHBoxLayout;
    const char* kindCaptions[] = {"個別的要因のみ", "地域要因のみ", "全て"};
    for (int i = 0; i < 3; ++i) {
        // Positions 0 to 2 of m_optKbn belong to this page and 3 to 5 to the copy panel, each trio
        // in its own button group. kbnOf relies on this split and on the order of the captions.
        m_optKbn[std::size_t(i)] = wizardOption("OptKbn", i, QString::fromUtf8(kindCaptions[i]), kinds);
        kindRow->addWidget(m_optKbn[std::size_t(i)]);
    }
    kindRow->addStretch();
    m_cboHijun = combo(QStringLiteral("CboHijun"));
    m_cboChiiki = combo(QStringLiteral("CboChiiki"));
    m_cboYouto = combo(QStringLiteral("CboYouto"));
    m_lblChiiki[0] = label(QStringLiteral("LblChiiki_0"), QStringLiteral("地域名"));
    m_lblYouto[0] = label(QStringLiteral("LblYouto_0"), QStringLiteral("用途名"));
    auto* disp = wizardButton(QStringLiteral("CsCmdDisp"), QStringLiteral("表示開始(&G)"));
    grid->addLayout(kindRow, 0, 0, 1, 3);
    grid->addWidget(label(QStringLiteral("LblHijun"), QStringLiteral("比準表名")), 1, 0);
    grid->addWidget(m_cboHijun, 2, 0);
    grid->addWidget(m_lblChiiki[0], 1, 1);
    grid->addWidget(m_cboChiiki, 2, 1);
    grid->addWidget(m_lblYouto[0], 1, 2);
    grid->addWidget(m_cboYouto, 2, 2);
    grid->addWidget(disp, 2, 3);
    // The handler skips -1, the state of a box that has been emptied or not yet chosen. A real
    // choice refills the regions, whose own selection event then refills the uses.
    connect(m_cboHijun, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            reportErrors([this] { fillChiikiList(1); });
    });
    connect(m_cboChiiki, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            reportErrors([this] { fillYoutoList(1); });
    });
    connect(disp, &QPushButton::clicked, this, [this] { reportErrors([this] { listHijunItems(); }); });

    auto* checks = new QHBoxLayout;
    const char* checkCaptions[] = {"全て選択(&A)", "選択の切替(&S)", "選択の解除(&X)"};
    // The button's position is the mode given to tickRows: 0 ticks all, 1 switches, 2 clears. The
    // area grids on the target page use modes 0 and 2 in the same sense.
    for (int mode = 0; mode < 3; ++mode) {
        auto* b = wizardButton(QStringLiteral("CmdCheck_%1").arg(mode), QString::fromUtf8(checkCaptions[mode]));
        connect(b, &QPushButton::clicked, this, [this, mode] { tickRows(m_lvwList, mode); });
        checks->addWidget(b);
    }
    checks->addStretch();
    m_lvwList = new QTreeWidget;
    m_lvwList->setObjectName(QStringLiteral("LvwList"));
    m_lvwList->setRootIsDecorated(false);
    m_lvwList->setUniformRowHeights(true);
    // Keeps the last column from being stretched over the width that listHijunItems sets for it.
    m_lvwList->header()->setStretchLastSection(false);
    m_lvwList->setMinimumHeight(240);
    ConnectLvwSort(m_lvwList);

    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(makeTitlePanel(QStringLiteral(" ﾃﾞｰﾀ選択"), QStringLiteral("PanLvwTitle_1")));
    box->addWidget(filter);
    box->addLayout(checks);
    box->addWidget(m_lvwList, 1);
    return page;
}

// Page 2 holds two alternative panels, one for importing and one for copying, of which pathClicked
// shows one. The data kind group below them serves both.
QWidget* FrmWizHijunImp::buildTargetStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_2"));

    // The import panel: the name and the target.
    m_panNormalMsg = new QWidget;
    m_panNormalMsg->setObjectName(QStringLiteral("PanNormalMsg"));
    auto* names = new QButtonGroup(page);
    auto* fraSaki = new QGroupBox(QStringLiteral("取込先設定"));
    auto* sakiBox = new QGridLayout(fraSaki);
    m_optHijunName[0] = wizardOption("OptHijunName", 0, QStringLiteral("比準表名を変更せず取り込む"), names);
    m_optHijunName[1] = wizardOption("OptHijunName", 1, QStringLiteral("比準表名を変更して取り込む"), names);
    m_imTxtHijunName = new QLineEdit;
    m_imTxtHijunName->setObjectName(QStringLiteral("ImTxtHijunName"));
    // Typing a new name selects the rename option. textChanged also fires when code alters the
    // text, so a reset has to clear the name before it selects option 0.
    connect(m_imTxtHijunName, &QLineEdit::textChanged, this, [this] { m_optHijunName[1]->setChecked(true); });
    sakiBox->addWidget(m_optHijunName[0], 0, 0, 1, 2);
    sakiBox->addWidget(m_optHijunName[1], 1, 0);
    sakiBox->addWidget(m_imTxtHijunName, 1, 1);

    // Target choice for a card folder: one region and one use. Frame9 below is its counterpart for
    // other folders, with areas to tick; nextClicked shows one of the two according to
    // m_folders.sakiCard.
    m_frame6 = new QGroupBox(QStringLiteral("取込先地域"));
    m_frame6->setObjectName(QStringLiteral("Frame6"));
    auto* f6 = new QGridLayout(m_frame6);
    m_cboChiikiSaki1 = combo(QStringLiteral("CboChiikiSaki_1"));
    m_cboYoutoSaki1 = combo(QStringLiteral("CboYoutoSaki_1"));
    m_lblChiiki[1] = label(QStringLiteral("LblChiiki_1"), QStringLiteral("地域名"));
    m_lblYouto[1] = label(QStringLiteral("LblYouto_1"), QStringLiteral("用途名"));
    f6->addWidget(m_lblChiiki[1], 0, 0);
    f6->addWidget(m_cboChiikiSaki1, 0, 1);
    f6->addWidget(m_lblYouto[1], 1, 0);
    f6->addWidget(m_cboYoutoSaki1, 1, 1);
    connect(m_cboChiikiSaki1, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            reportErrors([this] { fillYoutoList(4); });
    });

    m_frame9 = new QGroupBox(QStringLiteral("取込先地域"));
    m_frame9->setObjectName(QStringLiteral("Frame9"));
    auto* f9 = new QGridLayout(m_frame9);
    m_spdKinrin = areaGrid(QStringLiteral("Spd_Kinrin"));
    m_spdRuiji = areaGrid(QStringLiteral("Spd_Ruiji"));
    const std::array<QTreeWidget*, 2> areaGrids{m_spdKinrin, m_spdRuiji};
    // Each area kind takes two grid columns, i*2 and i*2+1. For i = 1 the caption is in column 2,
    // the buttons in column 3, and the grid spans both below them.
    for (int i = 0; i < 2; ++i) {
        f9->addWidget(label(QStringLiteral("LblArea_%1").arg(i), i == 0 ? kKinrin : kRuiji), 0, i * 2);
        auto* on = wizardButton(QStringLiteral("CsCmdAllOn_%1").arg(i), QStringLiteral("全てON"));
        auto* off = wizardButton(QStringLiteral("CsCmdAllOff_%1").arg(i), QStringLiteral("全てOFF"));
        QTreeWidget* grid = areaGrids[std::size_t(i)];
        connect(on, &QPushButton::clicked, this, [grid] { tickRows(grid, 0); });
        connect(off, &QPushButton::clicked, this, [grid] { tickRows(grid, 2); });
        auto* buttons = new QHBoxLayout;
        buttons->addWidget(on);
        buttons->addWidget(off);
        f9->addLayout(buttons, 0, i * 2 + 1);
        f9->addWidget(grid, 1, i * 2, 1, 2);
    }

    auto* normal = new QVBoxLayout(m_panNormalMsg);
    normal->setContentsMargins(0, 0, 0, 0);
    normal->addWidget(fraSaki);
    normal->addWidget(m_frame6);
    normal->addWidget(m_frame9);

    // The copy panel: the factor kind, the source and the target.
    m_panCopyMsg = new QWidget;
    m_panCopyMsg->setObjectName(QStringLiteral("PanCopyMsg"));
    auto* fraKbn = new QGroupBox(QStringLiteral("区分選択"));
    auto* kbnRow = new QHBoxLayout(fraKbn);
    auto* copyKinds = new QButtonGroup(page);
    const char* kindCaptions[] = {"個別的要因のみ", "地域要因のみ", "全て"};
    // Continues the numbering of m_optKbn at 3, so the caption index is i - 3: option 3 shows the
    // first caption, option 5 the last.
    for (int i = 3; i < 6; ++i) {
        m_optKbn[std::size_t(i)] = wizardOption("OptKbn", i, QString::fromUtf8(kindCaptions[i - 3]), copyKinds);
        kbnRow->addWidget(m_optKbn[std::size_t(i)]);
    }
    kbnRow->addStretch();
    auto* fraMoto = new QGroupBox(QStringLiteral("コピー元選択"));
    auto* moto = new QGridLayout(fraMoto);
    m_cboHijunMoto = combo(QStringLiteral("CboHijunMoto_0"));
    m_cboChiikiMoto = combo(QStringLiteral("CboChiikiMoto_0"));
    m_cboYoutoMoto = combo(QStringLiteral("CboYoutoMoto_0"));
    m_lblChiiki[2] = label(QStringLiteral("LblChiiki_2"), QStringLiteral("地域名"));
    m_lblYouto[2] = label(QStringLiteral("LblYouto_2"), QStringLiteral("用途名"));
    m_lblYoutoName = label(QStringLiteral("LblYoutoName"));
    moto->addWidget(label(QStringLiteral("LblHijunMoto"), QStringLiteral("比準表名")), 0, 0);
    moto->addWidget(m_cboHijunMoto, 0, 1);
    moto->addWidget(m_lblChiiki[2], 1, 0);
    moto->addWidget(m_cboChiikiMoto, 1, 1);
    moto->addWidget(m_lblYouto[2], 2, 0);
    moto->addWidget(m_cboYoutoMoto, 2, 1);
    moto->addWidget(m_lblYoutoName, 3, 1);
    moto->setRowStretch(4, 1);
    auto* fraCopySaki = new QGroupBox(QStringLiteral("コピー先設定"));
    auto* copySaki = new QGridLayout(fraCopySaki);
    // Editable, so a copy can go to a table name that is not in the list yet. No box is refilled
    // when this name changes.
    m_cboHijunSaki = combo(QStringLiteral("CboHijunSaki_0"), true);
    m_cboChiikiSaki0 = combo(QStringLiteral("CboChiikiSaki_0"));
    m_cboYoutoSaki0 = combo(QStringLiteral("CboYoutoSaki_0"));
    m_lblChiiki[3] = label(QStringLiteral("LblChiiki_3"), QStringLiteral("地域名"));
    m_lblYouto[3] = label(QStringLiteral("LblYouto_3"), QStringLiteral("用途名"));
    m_spd = areaGrid(QStringLiteral("Spd"));
    copySaki->addWidget(label(QStringLiteral("LblHijunSaki"), QStringLiteral("比準表名")), 0, 0);
    copySaki->addWidget(m_cboHijunSaki, 0, 1);
    copySaki->addWidget(label(QStringLiteral("SSPanel4"), QStringLiteral("比準表名は入力も可能です。")), 1, 1);
    copySaki->addWidget(m_lblChiiki[3], 2, 0);
    copySaki->addWidget(m_cboChiikiSaki0, 2, 1);
    copySaki->addWidget(m_lblYouto[3], 3, 0);
    copySaki->addWidget(m_cboYoutoSaki0, 3, 1);
    copySaki->addWidget(m_spd, 4, 0, 1, 2);
    connect(m_cboHijunMoto, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            reportErrors([this] { fillChiikiList(2); });
    });
    // A new source region refills the source uses and also settles the target region. With a card
    // folder the user may choose the target region freely. Otherwise the target is tied to the
    // source region and locked.
    connect(m_cboChiikiMoto, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0)
            return;
        reportErrors([this, i] {
            fillYoutoList(2);
            if (m_folders.sakiCard) {
                m_cboChiikiSaki0->setEnabled(true);
            } else {
                // Both sides then list the same two regions in the same order, so the source's
                // index fits the target: 類似地域 at 1 on the source selects 1 here. selectEntry
                // raises the event that loads the target areas for that region.
                fillChiikiList(3);
                selectEntry(m_cboChiikiSaki0, i);
                m_cboChiikiSaki0->setEnabled(false);
            }
        });
    });
    // Outside a card folder the chosen source area decides which target areas are offered, so its
    // use is shown and m_spd is loaded again. A card source needs neither, as its target use has a
    // box of its own.
    connect(m_cboYoutoMoto, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i < 0 || m_folders.motoCard)
            return;
        reportErrors([this] {
            m_lblYoutoName->setText(
                HijunAreaUse(m_imTxtMotoPath->text(), m_cboChiikiMoto->currentText(), m_cboYoutoMoto->currentData().toInt()));
            fillYoutoList(3);
        });
    });
    connect(m_cboChiikiSaki0, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            reportErrors([this] { fillYoutoList(3); });
    });
    auto* copy = new QVBoxLayout(m_panCopyMsg);
    copy->setContentsMargins(0, 0, 0, 0);
    copy->addWidget(fraKbn);
    auto* sides = new QHBoxLayout;
    sides->addWidget(fraMoto);
    sides->addWidget(fraCopySaki);
    copy->addLayout(sides);

    auto* frame8 = new QGroupBox(QStringLiteral("取り込みデータ区分選択"));
    frame8->setObjectName(QStringLiteral("Frame8"));
    auto* dataRow = new QHBoxLayout(frame8);
    auto* dataKinds = new QButtonGroup(page);
    const char* dataCaptions[] = {"全て", "比準表(格差データ)のみ", "基準表(範囲や文言等)のみ"};
    // The option index is cast straight to HijunDataKbn when a run starts, so the captions must
    // stay in the order of that enumeration.
    for (int i = 0; i < 3; ++i) {
        m_optDataKbn[std::size_t(i)] = wizardOption("OptDataKbn", i, QString::fromUtf8(dataCaptions[i]), dataKinds);
        dataRow->addWidget(m_optDataKbn[std::size_t(i)]);
    }
    dataRow->addStretch();

    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(m_panNormalMsg);
    box->addWidget(m_panCopyMsg);
    box->addWidget(frame8);
    box->addStretch();
    return page;
}

// Opens the wizard modally for the folder szPath. A region of 0 together with a blank use name
// means no preselection; otherwise nextClicked lists the first table's items at once. The state is
// reset on every call, so one object can be shown repeatedly.
void FrmWizHijunImp::Disp(const QString& szPath, qint32 lnChiikiKbn, const QString& szYoutoName) {
    m_szPath = szPath;
    m_lnChiikiKbn = lnChiikiKbn;
    m_szYoutoName = szYoutoName;
    initWizard();
    runModal(*this);
}

// Form of the call with a generic argument list: the region code comes first, the use name second.
// Missing entries read as 0 and an empty text, which amounts to no preselection. The result is
// always an invalid QVariant.
QVariant FrmWizHijunImp::Disp(QWidget* /*obFrm*/, const QString& szPath, const QVariantList& vArgs) {
    Disp(szPath, vArgs.value(0).toInt(), vArgs.value(1).toString());
    return QVariant();
}

// Puts the pages back to their starting choices. The target path is set before any option can be
// clicked, because the copy option takes its source from that field.
void FrmWizHijunImp::initWizard() {
    ShowStep(0);
    m_imTxtMotoPath->setText(GetCardMDBPath());
    m_imTxtSakiPath->setText(m_szPath);
    // Has to come before the name options are set: clearing a filled field fires textChanged,
    // which selects the rename option, and the setChecked on option 0 further down undoes that.
    m_imTxtHijunName->clear();
    m_optPath[0]->setChecked(true);
    // Called directly because setChecked() does not raise idClicked; without it the panels and the
    // enabled state would still be those of the previous choice.
    pathClicked(0);
    m_optKbn[2]->setChecked(true);
    m_optKbn[5]->setChecked(true);
    m_optHijunName[0]->setChecked(true);
    m_lblMsg->clear();
    m_folders = HijunFolders();
    m_optDataKbn[0]->setChecked(true);
}

int FrmWizHijunImp::currentStep() const {
    return m_panWiz->currentIndex();
}

void FrmWizHijunImp::ShowStep(int n) {
    showWizardStep(m_panWiz, m_cmdNext, m_cmdBack, n);
}

// Applies a source option: 0 fills in the card folder, 1 leaves the path to the user, 2 makes the
// target folder the source as well. The folder fields are hidden for a copy but keep their text,
// since sideFolder and the later steps go on reading it.
void FrmWizHijunImp::pathClicked(int index) {
    const bool copy = index == 2;
    if (index == 0)
        m_imTxtMotoPath->setText(GetCardMDBPath());
    else if (index == 1)
        m_imTxtMotoPath->clear();
    else
        m_imTxtMotoPath->setText(m_imTxtSakiPath->text());
    m_imTxtMotoPath->setEnabled(index == 1);
    m_cmdRefer->setEnabled(index == 1);
    m_lblMotoPath->setText(copy ? QString() : kFolderHint);
    m_panPath->setVisible(!copy);
    // One panel is hidden whenever the other is shown, so page 2 offers the settings of a single
    // kind of run.
    m_panNormalMsg->setVisible(!copy);
    m_panCopyMsg->setVisible(copy);
}

// Defines the kind number used by the list functions: 1 the filter on the list page, 2 the copy
// source, 3 the copy target, 4 the import target. Other values also end at the import target, so a
// new kind needs its own case here and in youtoBox.
QComboBox* FrmWizHijunImp::chiikiBox(int kind) const {
    switch (kind) {
    case 1: return m_cboChiiki;
    case 2: return m_cboChiikiMoto;
    case 3: return m_cboChiikiSaki0;
    default: return m_cboChiikiSaki1;
    }
}

// Same numbering as chiikiBox. For kind 3 outside a card folder this box stays unused, because
// fillYoutoList loads the grid m_spd instead.
QComboBox* FrmWizHijunImp::youtoBox(int kind) const {
    switch (kind) {
    case 1: return m_cboYouto;
    case 2: return m_cboYoutoMoto;
    case 3: return m_cboYoutoSaki0;
    default: return m_cboYoutoSaki1;
    }
}

// Kinds 1 and 2 read from the source folder, 3 and 4 from the target. Trailing blanks are cut so
// that they do not end up inside the file paths built from the result.
QString FrmWizHijunImp::sideFolder(int kind) const {
    return RTrim(kind <= 2 ? m_imTxtMotoPath->text() : m_imTxtSakiPath->text());
}

// Turns the radio trio into the factor filter: 1 for 個別的要因のみ, 2 for 地域要因のみ, 0 for no restriction.
// Kind 2 looks at options 3 to 5, the others at 0 to 2; with option 4 checked, kind 2 gives 2.
qint32 FrmWizHijunImp::kbnOf(int kind) const {
    const std::size_t first = kind == 2 ? 3 : 0;
    if (m_optKbn[first]->isChecked())
        return 1;
    if (m_optKbn[first + 1]->isChecked())
        return 2;
    return 0;
}

// Name of the selected source table, empty while none is selected. Kind 2 asks the copy panel,
// other values the list page.
QString FrmWizHijunImp::hijunNameOf(int kind) const {
    const QComboBox* box = kind == 2 ? m_cboHijunMoto : m_cboHijun;
    return box->currentIndex() >= 0 ? box->currentText() : QString();
}

// Moves on only when the current page's checks and fills succeed; a failure returns early and
// leaves the page showing. Page 0 prepares both later pages in one go, page 1 merely loads the
// target areas, and on page 2 nothing happens.
void FrmWizHijunImp::nextClicked() {
    const int n = currentStep();
    const bool copy = m_optPath[2]->isChecked();
    if (n == 0) {
        if (m_imTxtMotoPath->text().trimmed().isEmpty()) {
            warn(QStringLiteral("取込元を選択してください。"));
            return;
        }
        // Fills m_folders, on which the captions, visible controls and list contents below depend,
        // so it has to precede them.
        if (!CheckHijunFolders(m_imTxtMotoPath->text(), m_imTxtSakiPath->text(), m_folders))
            return;
        // A card folder is addressed by region and use, another folder by 近隣/類似 and the area's
        // symbol. Captions 0 and 2 belong to the source boxes, 1 and 3 to the target boxes.
        m_lblChiiki[0]->setText(m_folders.motoCard ? QStringLiteral("地域名") : QStringLiteral("近・類区分"));
        m_lblChiiki[2]->setText(m_lblChiiki[0]->text());
        m_lblYouto[0]->setText(m_folders.motoCard ? QStringLiteral("用途名") : QStringLiteral("符号"));
        m_lblYouto[2]->setText(m_lblYouto[0]->text());
        m_lblChiiki[1]->setText(m_folders.sakiCard ? QStringLiteral("地域名") : QStringLiteral("近・類区分"));
        m_lblChiiki[3]->setText(m_lblChiiki[1]->text());
        m_lblYouto[1]->setText(m_folders.sakiCard ? QStringLiteral("用途名") : QStringLiteral("符号"));
        m_lblYouto[3]->setText(m_lblYouto[1]->text());
        // These controls matter for a copy only, where source and target paths are the same text,
        // so the source's kind can decide for the target side.
        m_cboYoutoSaki0->setVisible(m_folders.motoCard);
        m_lblYouto[3]->setVisible(m_folders.motoCard);
        m_spd->setVisible(!m_folders.motoCard);
        m_frame6->setVisible(m_folders.sakiCard);
        m_frame9->setVisible(!m_folders.sakiCard);

        // Table names come before the regions because fillHijunNameList empties the region and use
        // boxes belonging to them. A remembered source table is selected again here, which already
        // runs the chain of dependent fills.
        if (!fillHijunNameList(1) || !fillHijunNameList(2) || !fillHijunNameList(3))
            return;
        // Skipped when copying outside a card folder: there the target region follows the source
        // region, and a refill would put it back to the first entry although the source may stand
        // on the second.
        if ((!copy || m_folders.motoCard) && !fillChiikiList(3))
            return;
        if (!fillChiikiList(4))
            return;
        if (copy) {
            ShowStep(2);
            return;
        }
        // Opened for a region and use: the first table with them is shown at once.
        if (m_lnChiikiKbn != 0 || !m_szYoutoName.trimmed().isEmpty()) {
            // The selection event fills regions and uses, and those fills apply the caller's
            // region and use. Only then does the listing read the boxes.
            if (m_cboHijun->count() > 0)
                selectEntry(m_cboHijun, 0);
            listHijunItems();
        }
        ShowStep(1);
    } else if (n == 1) {
        // Loads the grids afresh on every pass, so ticks do not survive going back to the list and
        // forward again.
        if (!fillAreaGrids())
            return;
        ShowStep(2);
    }
}

// A copy never visited the item list, so it returns from page 2 directly to page 0. Other runs go
// back one page, and on page 0 nothing happens.
void FrmWizHijunImp::backClicked() {
    const int n = currentStep();
    if (n == 2 && m_optPath[2]->isChecked())
        ShowStep(0);
    else if (n >= 1)
        ShowStep(n - 1);
}

// Reads the table names of a side again and tries to keep the selection by position, not by name.
// Returns false when the names cannot be read or the old position no longer exists: with position
// 4 remembered and four names found (0 to 3), the box is left unselected.
bool FrmWizHijunImp::fillHijunNameList(int kind) {
    QComboBox* box = kind == 1 ? m_cboHijun : kind == 2 ? m_cboHijunMoto : m_cboHijunSaki;
    const int remembered = box->currentIndex();
    fillQuietly(box, {});
    // The target region outside a card folder has already been set by the copy source's events at
    // this point. Emptying it here would lose it, so kind 3 touches these boxes for card folders
    // alone.
    if (kind != 3 || m_folders.sakiCard) {
        const bool card = cardSide(kind);
        fillQuietly(chiikiBox(kind), card ? QList<ListEntry>{{AllRegionsText(), 0}} : QList<ListEntry>{});
        fillQuietly(youtoBox(kind), card ? QList<ListEntry>{{AllUsesText(), 0}} : QList<ListEntry>{});
    }
    QStringList names;
    if (!HijunNames(sideFolder(kind), names))
        return false;
    QList<ListEntry> entries;
    for (const QString& name : names)
        entries << ListEntry{name, 0};
    fillQuietly(box, entries);
    if (remembered >= box->count())
        return false;
    // Raises the event even though the names were filled silently, so a source table gets its
    // regions and uses back.
    if (remembered >= 0)
        selectEntry(box, remembered);
    return true;
}

// Fills a side's region box and selects its first entry, whose event goes on to fill the uses.
// Both boxes are emptied first, so a failure does not leave entries of an earlier folder behind.
// False means the folder or its database was not found.
bool FrmWizHijunImp::fillChiikiList(int kind) {
    QComboBox* box = chiikiBox(kind);
    const bool card = cardSide(kind);
    fillQuietly(youtoBox(kind), card ? QList<ListEntry>{{AllUsesText(), 0}} : QList<ListEntry>{});
    fillQuietly(box, card ? QList<ListEntry>{{AllRegionsText(), 0}} : QList<ListEntry>{});
    const QString folder = sideFolder(kind);
    if (folder.isEmpty()) {
        warn(QStringLiteral("ﾌｫﾙﾀﾞが指定されていません。指定してください。"));
        return false;
    }
    if (!FolderExists(folder))
        return false;
    QList<ListEntry> entries;
    // Three origins of the entries: a card source offers the regions found for the chosen table
    // and factor kind, a card target the fixed region kinds 1 to 8 after the "all" entry, and
    // other folders just the two area kinds with codes 1 and 2.
    if (card && kind <= 2) {
        const QString hijun = AddBackslash(folder) + QStringLiteral("Hijun.MDB");
        if (!FileExists(hijun)) {
            warn(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + hijun +
                 QStringLiteral("\r\nには当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。"));
            return false;
        }
        entries = HijunRegions(folder, hijunNameOf(kind), kbnOf(kind));
    } else if (card) {
        entries << ListEntry{AllRegionsText(), 0};
        for (qint16 k = 1; k <= 8; ++k)
            entries << ListEntry{GetChiikiKbnName(k), k};
    } else {
        entries << ListEntry{kKinrin, 1} << ListEntry{kRuiji, 2};
    }
    fillQuietly(box, entries);
    if (box->count() > 0)
        selectEntry(box, 0);
    // The caller's region is applied after the first entry has been selected, as the reverse order
    // would overwrite it. It concerns the list page alone.
    if (kind == 1 && card && m_lnChiikiKbn != 0)
        SetListIndexByData(box, QString::number(m_lnChiikiKbn));
    return true;
}

// Fills what depends on the chosen region: use names for a card folder, areas for another one. The
// result goes to the side's use box, except for a copy target outside a card folder, which gets
// rows in m_spd.
void FrmWizHijunImp::fillYoutoList(int kind) {
    QComboBox* box = youtoBox(kind);
    const bool card = cardSide(kind);
    if (kind == 2)
        m_lblYoutoName->clear();
    const QString folder = sideFolder(kind);
    const QComboBox* region = chiikiBox(kind);
    QList<ListEntry> entries;
    if (card) {
        // The first position counts as no particular region and gives 0, as does an unselected
        // box; from position 1 on, the entry's own code is used.
        const qint32 regionKind = region->currentIndex() > 0 ? region->currentData().toInt() : 0;
        if (kind <= 2) {
            const QString hijun = AddBackslash(folder) + QStringLiteral("Hijun.MDB");
            if (!FileExists(hijun)) {
                fillQuietly(box, {});
                warn(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + hijun +
                     QStringLiteral("\r\nには当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。"));
                return;
            }
            for (const QString& use : HijunUses(folder, hijunNameOf(kind), kbnOf(kind), regionKind))
                entries << ListEntry{use, 0};
        } else {
            // The "all" entry comes first whatever the region; the region's uses follow, with the
            // end index included. Without a region it remains the sole entry.
            entries << ListEntry{AllUsesText(), 0};
            if (regionKind != 0)
                for (qint16 i = GetYoutoStartIndex(qint16(regionKind)); i <= GetYoutoEndIndex(qint16(regionKind)); ++i)
                    entries << ListEntry{GetYoutoName(qint16(regionKind), i), 0};
        }
    } else {
        const QString osmira = AddBackslash(folder) + QStringLiteral("Osmira.MDB");
        if (!FileExists(osmira)) {
            fillQuietly(box, {});
            warn(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + osmira +
                 QStringLiteral("\r\nには当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。"));
            return;
        }
        // The copy target is narrowed by the use of the selected source area, empty when none is
        // selected. The function ends here because the grid replaces the use box, which is left as
        // it was.
        if (kind == 3) {
            const QString sourceUse = m_cboYoutoMoto->currentIndex() >= 0
                                          ? HijunAreaUse(m_imTxtMotoPath->text(), m_cboChiikiMoto->currentText(),
                                                         m_cboYoutoMoto->currentData().toInt())
                                          : QString();
            fillAreaGrid(m_spd, HijunCopyTargetAreas(folder, region->currentText(), sourceUse));
            return;
        }
        // Source areas are narrowed to the chosen table and factor kind; for the import target the
        // region alone decides.
        entries = kind <= 2 ? HijunAreas(folder, region->currentText(), hijunNameOf(kind), kbnOf(kind))
                            : HijunAreas(folder, region->currentText());
    }
    fillQuietly(box, entries);
    if (box->count() > 0)
        selectEntry(box, 0);
    // The caller's use is applied only while the caller's region is the selected one, so it does
    // not come back when the user turns to another region.
    if (kind == 1 && card && region->currentIndex() > 0 && region->currentData().toInt() == m_lnChiikiKbn &&
        !m_szYoutoName.trimmed().isEmpty())
        SetListIndexByText(box, m_szYoutoName);
}

// Loads the two target grids of an import. For a card target they stay empty and the answer is
// still true, since Frame6 then takes the choice. False means Osmira.MDB was not found in the
// target folder, and the user has been told.
bool FrmWizHijunImp::fillAreaGrids() {
    m_spdKinrin->clear();
    m_spdRuiji->clear();
    if (m_folders.sakiCard)
        return true;
    const QString folder = sideFolder(4);
    const QString osmira = AddBackslash(folder) + QStringLiteral("Osmira.MDB");
    if (!FileExists(osmira)) {
        warn(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + osmira +
             QStringLiteral("\r\nには当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。"));
        return false;
    }
    // A case-folder source does not narrow the target areas: the import's own rule decides.
    qint32 region = 0;
    QString use;
    if (m_folders.motoCard) {
        // The first entry, like no selection, stands for "no restriction" and is passed as region
        // 0 or an empty use.
        region = m_cboChiiki->currentIndex() > 0 ? m_cboChiiki->currentData().toInt() : 0;
        use = m_cboYouto->currentIndex() > 0 ? m_cboYouto->currentText() : QString();
    }
    QList<HijunAreaRow> kinrin;
    QList<HijunAreaRow> ruiji;
    HijunTargetAreas(folder, region, use, kinrin, ruiji);
    fillAreaGrid(m_spdKinrin, kinrin);
    fillAreaGrid(m_spdRuiji, ruiji);
    return true;
}

// Reads the items for the filter boxes into the list. The checks come before the window is locked,
// so their early returns have nothing to restore. A missing table selection ends it without a
// message; a missing region or use is reported and gets the focus.
void FrmWizHijunImp::listHijunItems() {
    if (m_cboHijun->currentIndex() < 0)
        return;
    const bool card = m_folders.motoCard;
    if (m_cboChiiki->currentIndex() < 0) {
        warn(card ? QStringLiteral("地域名が選択されていません。選択を行ってください。")
                  : QStringLiteral("近・類区分が選択されていません。選択を行ってください。"));
        SetFocusEx(this, m_cboChiiki);
        return;
    }
    if (m_cboYouto->currentIndex() < 0) {
        warn(card ? QStringLiteral("用途名が選択されていません。選択を行ってください。")
                  : QStringLiteral("符号が選択されていません。選択を行ってください。"));
        SetFocusEx(this, m_cboYouto);
        return;
    }
    const QString folder = sideFolder(1);
    if (folder.isEmpty() || !FolderExists(folder))
        return;
    // A card source needs Hijun.MDB only; another folder must have Osmira.MDB too. The first one
    // missing is reported and ends the listing.
    for (const QString& file : card ? QStringList{QStringLiteral("Hijun.MDB")}
                                    : QStringList{QStringLiteral("Hijun.MDB"), QStringLiteral("Osmira.MDB")}) {
        const QString path = AddBackslash(folder) + file;
        if (!FileExists(path)) {
            warn(QStringLiteral("指定したﾌｫﾙﾀﾞ\r\n") + path +
                 (file == QLatin1String("Hijun.MDB")
                      ? QStringLiteral("\r\nには当ｼｽﾃﾑの比準ﾃﾞｰﾀが存在しません。指定し直してください。")
                      : QStringLiteral("\r\nには当ｼｽﾃﾑのﾃﾞｰﾀが存在しません。指定し直してください。")));
            return;
        }
    }
    setEnabled(false);
    m_lblMsg->setText(QStringLiteral("読み込み中です・・・しばらくお待ち下さい。"));
    BusyPointer busy;
    // However the display ends (a source refused or a read stopped among the ways), the wizard is
    // given back to the user.
    const auto restore = qScopeGuard([this] {
        m_lblMsg->clear();
        setEnabled(true);
    });
    m_lvwList->clear();
    const QStringList headers = HijunListHeaders(card);
    const QList<int> widths = HijunListWidths(card);
    // The columns depend on the kind of source, so they are set up again at each listing. The
    // column count has to be in place before the widths are assigned.
    m_lvwList->setColumnCount(int(headers.size()));
    m_lvwList->setHeaderLabels(headers);
    for (qsizetype i = 0; i < widths.size(); ++i)
        m_lvwList->setColumnWidth(int(i), TwipsToPixels(widths.at(i), Qt::Horizontal));
    // Region and use are restrictions for a card source alone; for other folders they stay 0 and
    // empty. The call below passes the region text and the code of the second box in both cases.
    const qint32 region = card && m_cboChiiki->currentIndex() > 0 ? m_cboChiiki->currentData().toInt() : 0;
    const QString use = card && m_cboYouto->currentIndex() > 0 ? m_cboYouto->currentText() : QString();
    // The rows are gathered first and added in one call, which spares the view an update per row.
    QList<QTreeWidgetItem*> items;
    for (const HijunListRow& row : HijunListItems(folder, card, m_cboHijun->currentText(), kbnOf(1), region, use,
                                                  m_cboChiiki->currentText(), m_cboYouto->currentData().toInt())) {
        auto* item = new QTreeWidgetItem(row.cells);
        item->setData(0, kCodeRole, row.code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    m_lvwList->addTopLevelItems(items);
    // An item name longer than its column widens it, so that it shows whole.
    const int kept = m_lvwList->columnWidth(0);
    // Fitting to the contents can also narrow the column, hence the larger of both widths: kept
    // 200 with contents of 150 gives 200, with contents of 260 it gives 260.
    m_lvwList->resizeColumnToContents(0);
    m_lvwList->setColumnWidth(0, qMax(kept, m_lvwList->columnWidth(0)));
}

// Checks the table names before a run and puts the focus on the box to complete. An import needs a
// name only when renaming. A copy needs a selected source table and a target name, which is tested
// as text because it may have been typed and so have no position.
bool FrmWizHijunImp::checkHijunName() {
    if (!m_optPath[2]->isChecked()) {
        if (m_optHijunName[1]->isChecked() && m_imTxtHijunName->text().trimmed().isEmpty()) {
            warn(QStringLiteral("比準表名が未入力です。入力してください。"));
            SetFocusEx(this, m_imTxtHijunName);
            return false;
        }
        return true;
    }
    if (m_cboHijunMoto->currentIndex() < 0) {
        warn(QStringLiteral("取り込み元となる比準表が選択されていません。"));
        SetFocusEx(this, m_cboHijunMoto);
        return false;
    }
    if (m_cboHijunSaki->currentText().isEmpty()) {
        warn(QStringLiteral("比準表名が未入力です。入力してください。"));
        SetFocusEx(this, m_cboHijunSaki);
        return false;
    }
    return true;
}

void FrmWizHijunImp::startClicked() {
    if (!checkHijunName())
        return;
    // Locks the whole wizard during the run, so that no button can start a second one or change
    // the choices midway.
    setEnabled(false);
    // The exception is dealt with here so that execution reaches the lines below the block, which
    // clear the message and unlock the wizard after success and failure alike.
    try {
        if (m_optPath[2]->isChecked())
            startCopy();
        else
            startImport();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
    m_lblMsg->clear();
    setEnabled(true);
}

// Collects the choices of the import panel, runs HijunImport over the ticked items and targets,
// and then returns to the page that needs attention if the run could not proceed.
void FrmWizHijunImp::startImport() {
    HijunImport::Options options;
    options.source = m_imTxtMotoPath->text();
    options.target = m_imTxtSakiPath->text();
    options.rename = m_optHijunName[1]->isChecked();
    options.newName = m_imTxtHijunName->text();
    for (int i = 0; i < 3; ++i)
        if (m_optDataKbn[std::size_t(i)]->isChecked())
            options.data = HijunDataKbn(i);
    QList<HijunImport::Target> targets;
    // Outside a card folder each ticked area becomes a target of its own, 近隣地域 first: two ticks
    // there and one under 類似地域 give three targets. With no ticks the list is passed on empty. A
    // card folder gives exactly one target, made of region and use.
    if (!m_folders.sakiCard) {
        for (const qint32 code : tickedCodes(m_spdKinrin))
            targets << HijunImport::Target{0, QString(), kKinrin, code};
        for (const qint32 code : tickedCodes(m_spdRuiji))
            targets << HijunImport::Target{0, QString(), kRuiji, code};
    } else {
        HijunImport::Target target;
        target.chiikiKbn = m_cboChiikiSaki1->currentIndex() >= 0 ? m_cboChiikiSaki1->currentData().toInt() : 0;
        // The first entry is the "all" choice and is passed as an empty name.
        target.youtoName = m_cboYoutoSaki1->currentIndex() > 0 ? m_cboYoutoSaki1->currentText() : QString();
        targets << target;
    }
    // Declared ahead of the import because the progress callback works on it; it has to live as
    // long as the run.
    StepProgress progress(m_pBar);
    m_lblMsg->setText(QStringLiteral("取り込み中です・・・"));
    HijunImport import(m_copyAnswer, askOverwrite(this, 1), progressOn(progress, m_pBar));
    const HijunImport::End end = import.ImportTables(options, tickedCodes(m_lvwList), targets);
    // Without ticked items the user is taken back to the list, without a source to the folder
    // page. After any other end the page stays.
    if (end == HijunImport::End::NothingTicked)
        ShowStep(1);
    else if (end == HijunImport::End::SourceMissing)
        ShowStep(0);
    // Reads the source table names again whatever the end was. This resets the region and use
    // boxes too, and fills them again if a table was selected.
    fillHijunNameList(1);
    fillHijunNameList(2);
}

// Collects both sides of the copy panel and runs HijunCopy. One folder and one card flag describe
// both sides, as a copy stays within a single folder.
void FrmWizHijunImp::startCopy() {
    HijunCopy::Options options;
    options.folder = m_imTxtMotoPath->text();
    options.card = m_folders.motoCard;
    options.kbn = kbnOf(2);
    for (int i = 0; i < 3; ++i)
        if (m_optDataKbn[std::size_t(i)]->isChecked())
            options.data = HijunDataKbn(i);
    const HijunCopy::Side source{entryOf(m_cboHijunMoto).text, entryOf(m_cboChiikiMoto), entryOf(m_cboYoutoMoto)};
    // The table name is taken as text so that a newly typed one counts; region and use go over
    // with position, code and text.
    const HijunCopy::Side target{m_cboHijunSaki->currentText(), entryOf(m_cboChiikiSaki0), entryOf(m_cboYoutoSaki0)};
    StepProgress progress(m_pBar);
    HijunCopy copy(m_copyAnswer, askOverwrite(this, 1), progressOn(progress, m_pBar));
    copy.setStatus([this](const QString& text) {
        m_lblMsg->setText(text);
        // Paints at once instead of waiting for the event loop, which the running copy may be
        // holding up.
        m_lblMsg->repaint();
    });
    const bool ran = copy.CopyTables(options, source, target, tickedCodes(m_spd));
    // Region and use are checked by the copy itself, not by checkHijunName; it reports the box
    // that lacks a choice, and that box gets the focus.
    switch (copy.missingBox()) {
    case HijunCopy::Box::ChiikiMoto: SetFocusEx(this, m_cboChiikiMoto); break;
    case HijunCopy::Box::YoutoMoto: SetFocusEx(this, m_cboYoutoMoto); break;
    case HijunCopy::Box::ChiikiSaki: SetFocusEx(this, m_cboChiikiSaki0); break;
    case HijunCopy::Box::YoutoSaki: SetFocusEx(this, m_cboYoutoSaki0); break;
    case HijunCopy::Box::None: break;
    }
    // The lists are read again only after a copy that ran. After a refused one a refill would
    // throw away the region and use choices the user is about to complete.
    if (ran) {
        fillHijunNameList(1);
        fillHijunNameList(2);
    }
}

void FrmWizHijunImp::closeEvent(QCloseEvent* event) {
    // The close box only hides the wizard; its caller's unload goes through.
    if (!event->spontaneous())
        return;
    // A close event is accepted by default, so it must be refused explicitly before the window is
    // hidden instead. A close() called by the program is not spontaneous and has already left
    // above, still accepted.
    event->ignore();
    hide();
}

}  // namespace pel
