/*
 * Runs a modal three-page wizard that lists the rows of a master database in a source folder and
 * imports the ticked ones into the folder given to Disp. Disp fills the combo boxes and starts on
 * the first page; Next from there lists the folder entered, and Start hands the ticked codes to
 * ImportMasterRows. The path boxes, combo boxes and tree hold the choices, and listing and
 * importing read them directly. m_motoPath remembers the listed folder, so going back and on again
 * with the same folder keeps the ticks.
 */
#include "gui/screens/import/FrmWizMst.h"

#include "core/common/MduMain.h"
#include "core/imports/MstImport.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/shell/MduStartUp.h"
#include "gui/common/ListFill.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/StepProgress.h"
#include "gui/screens/import/ImportWizardParts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pel {

namespace {

// Each row's code is kept as data on column 0 under this role: loadSourceList writes it and
// startImport reads it back, so it needs no column of its own.
constexpr int kCodeRole = Qt::UserRole;

}  // namespace

FrmWizMst::FrmWizMst(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmWizMst"));
    setWindowTitle(QStringLiteral("ﾏｽﾀ取込ｳｨｻﾞｰﾄﾞ"));
    setModal(true);

    m_panWiz = new QStackedWidget;
    m_panWiz->setObjectName(QStringLiteral("PanWiz"));
    m_panWiz->addWidget(buildFolderStep());
    m_panWiz->addWidget(buildListStep());
    m_panWiz->addWidget(buildStartStep());

    const WizardBar parts = makeWizardBar(this, QStringLiteral("ｷｬﾝｾﾙ"));
    m_pBar = parts.bar;
    m_pBar->setMaximumHeight(8);
    auto* cancel = parts.cancel;
    m_cmdBack = parts.back;
    m_cmdNext = parts.next;
    auto* ok = parts.ok;
    connect(m_cmdBack, &QPushButton::clicked, this, [this] { backClicked(); });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        setEnabled(false);
        startImport();
        setEnabled(true);
    });
    auto* panCtl = new QFrame;
    panCtl->setObjectName(QStringLiteral("PanCtl"));
    auto* ctl = new QVBoxLayout(panCtl);
    ctl->setContentsMargins(0, 0, 0, 0);
    ctl->addWidget(m_pBar);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel);
    buttons->addWidget(m_cmdBack);
    buttons->addWidget(m_cmdNext);
    buttons->addWidget(ok);
    ctl->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panWiz, 1);
    layout->addWidget(panCtl);
    // The window is fixed to its layout's size hint, so this minimum decides how large the wizard
    // is. At 96 dots per inch a pixel is 15 twips, which makes about 560 by 373 pixels.
    m_panWiz->setMinimumSize(TwipsToPixels(8400, Qt::Horizontal), TwipsToPixels(5600, Qt::Vertical));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    DisableImNumSpin(this);
    RestoreFormPos(this);
}

FrmWizMst::~FrmWizMst() {
    SaveFormPos(this);
}

QWidget* FrmWizMst::buildFolderStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_0"));
    auto* group = new QButtonGroup(page);
    auto* fraPath = new QGroupBox(QStringLiteral("取込元選択"));
    auto* pathBox = new QHBoxLayout(fraPath);
    m_optPath[0] = wizardOption("OptPath", 0, QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞより取込"), group);
    m_optPath[1] = wizardOption("OptPath", 1, QStringLiteral("他のﾃﾞｰﾀﾌｫﾙﾀﾞより取込"), group);
    m_optPath[1]->setChecked(true);
    pathBox->addWidget(m_optPath[0]);
    pathBox->addWidget(m_optPath[1]);
    pathBox->addStretch();
    // Either option replaces the path: the card folder is filled in and locked, while the other
    // empties the box for typing or browsing. Checking an option from code does not emit
    // idClicked.
    connect(group, &QButtonGroup::idClicked, this, [this](int id) {
        const bool card = id == 0;
        m_imTxtMotoPath->setText(card ? GetCardMDBPath() : QString());
        m_imTxtMotoPath->setEnabled(!card);
        m_cmdRefer->setEnabled(!card);
    });
    m_imTxtMotoPath = new QLineEdit;
    m_imTxtMotoPath->setObjectName(QStringLiteral("ImTxtMotoPath"));
    m_cmdRefer = wizardButton(QStringLiteral("CsCmdRefer"), QStringLiteral("参照(&R)..."));
    connect(m_cmdRefer, &QPushButton::clicked, this, [this] {
        const QString current = m_imTxtMotoPath->text();
        const QString chosen = BrowseFolder(current.isEmpty() ? m_szPath : current, QString());
        if (!chosen.isEmpty())
            m_imTxtMotoPath->setText(chosen);
    });
    auto* motoRow = new QHBoxLayout;
    motoRow->addWidget(m_imTxtMotoPath, 1);
    motoRow->addWidget(m_cmdRefer);
    m_imTxtSakiPath = new QLineEdit;
    m_imTxtSakiPath->setObjectName(QStringLiteral("ImTxtSakiPath"));
    m_imTxtSakiPath->setReadOnly(true);

    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(makeTitlePanel(QStringLiteral(" ﾌｫﾙﾀﾞ選択"), QStringLiteral("PanLvwTitle_0")));
    box->addWidget(fraPath);
    box->addWidget(new QLabel(QStringLiteral("取込元ﾌｫﾙﾀﾞを指定して下さい。")));
    box->addLayout(motoRow);
    box->addSpacing(8);
    box->addWidget(new QLabel(QStringLiteral("取込先ﾌｫﾙﾀﾞ")));
    box->addWidget(m_imTxtSakiPath);
    box->addStretch();
    return page;
}

QWidget* FrmWizMst::buildListStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_1"));
    auto* checks = new QHBoxLayout;
    // The position of each caption is the mode its button passes to tickRows, so reordering the
    // captions would change what the buttons do.
    const char* captions[] = {"全て選択(&A)", "選択の切替(&S)", "選択の解除(&X)"};
    for (int mode = 0; mode < 3; ++mode) {
        auto* b = wizardButton(QStringLiteral("CmdCheck_%1").arg(mode), QString::fromUtf8(captions[mode]));
        connect(b, &QPushButton::clicked, this, [this, mode] { tickRows(m_lvwList, mode); });
        checks->addWidget(b);
    }
    checks->addStretch();
    m_cboMst = new QComboBox;
    m_cboMst->setObjectName(QStringLiteral("CboMst"));
    m_cboKen = new QComboBox;
    m_cboKen->setObjectName(QStringLiteral("CboKen"));
    m_cboKen->setMinimumWidth(140);
    connect(m_cboMst, &QComboBox::currentIndexChanged, this, [this](int i) { masterChosen(i); });
    connect(m_cboKen, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            loadSourceList();
    });
    auto* choose = new QHBoxLayout;
    choose->addWidget(new QLabel(QStringLiteral("対象データの選択:")));
    choose->addWidget(m_cboMst, 1);
    choose->addWidget(m_cboKen);
    m_lvwList = new QTreeWidget;
    m_lvwList->setObjectName(QStringLiteral("LvwList"));
    m_lvwList->setRootIsDecorated(false);
    m_lvwList->setUniformRowHeights(true);
    m_lvwList->header()->setStretchLastSection(false);

    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(makeTitlePanel(QStringLiteral(" ﾃﾞｰﾀ選択"), QStringLiteral("PanLvwTitle_1")));
    box->addLayout(checks);
    box->addLayout(choose);
    box->addWidget(m_lvwList, 1);
    return page;
}

QWidget* FrmWizMst::buildStartStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_2"));
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(wizardPanel("SSPanel3", QStringLiteral("情報の収集が完了しました。『開始』ﾎﾞﾀﾝを押すと処理を開始します。")));
    box->addWidget(wizardPanel("PanSetteiEndMsg", QStringLiteral("当処理ではｺｰﾄﾞを主として取り込みを行います。")));
    box->addStretch();
    return page;
}

void FrmWizMst::Disp(const QString& szPath, const QString& szMstName, const QString& szKenName) {
    m_szPath = szPath;
    initWizard();
    {
        // The master asked for, chosen as by a click; then the prefecture asked for.
        m_cboMst->setCurrentIndex(MasterIndexOf(szMstName));
        // Filling the box could otherwise fire its change handler and list rows too early. The
        // blocker ends with this block, so the choice made just after it does reach loadSourceList
        // when it changes the index.
        const QSignalBlocker quiet(m_cboKen);
        fillList(m_cboKen, SeedKenList(), true);
    }
    SetListIndexByText(m_cboKen, szKenName);
    m_mstIndex = m_cboMst->currentIndex();
    m_motoPath.clear();
    runModal(*this);
}

QVariant FrmWizMst::Disp(QWidget* /*obFrm*/, const QString& szPath, const QVariantList& vArgs) {
    Disp(szPath, vArgs.value(0).toString(), vArgs.value(1).toString());
    return QVariant();
}

void FrmWizMst::initWizard() {
    ShowStep(0);
    m_imTxtSakiPath->setText(m_szPath);
    // Adding items to an empty combo box selects the first by itself. The blocker hides that from
    // masterChosen, and the reset to -1 makes Disp's later choice count as a change even when it
    // is index 0.
    const QSignalBlocker quiet(m_cboMst);
    m_cboMst->clear();
    m_cboMst->addItems(MasterListEntries());
    m_cboMst->setCurrentIndex(-1);
}

int FrmWizMst::currentStep() const {
    return m_panWiz->currentIndex();
}

void FrmWizMst::ShowStep(int n) {
    showWizardStep(m_panWiz, m_cmdNext, m_cmdBack, n);
}

// Moves on one page and, on entering page 1 with a folder other than the one last listed, reads
// that folder. An empty source is let through from page 0 to page 1 and refused only on the way to
// page 2.
void FrmWizMst::nextClicked() {
    const int n = currentStep();
    if (n >= 2)
        return;
    const QString source = m_imTxtMotoPath->text();
    if (n == 1 && source.isEmpty()) {
        MsgBox(QStringLiteral("取込元を選択してください。"), vbOKOnly | vbExclamation);
        return;
    }
    ShowStep(n + 1);
    if (n + 1 != 1 || IsSamePath(source, m_motoPath))
        return;
    if (HoldsMstDatabase(source)) {
        // The prefecture is remembered by its text, because the refilled box may hold it at
        // another index or not at all. Signals are blocked during the refill, so the rows are
        // listed once, by the call to loadSourceList below.
        const QString chosen = m_cboKen->currentIndex() >= 0 ? m_cboKen->currentText() : QString();
        QList<ListEntry> kens;
        const bool read = ReadSourcePrefectures(source, kens, m_imTxtSakiPath->text());
        {
            const QSignalBlocker quiet(m_cboKen);
            fillList(m_cboKen, kens, true);
            if (!chosen.isEmpty())
                SetListIndexByText(m_cboKen, chosen);
        }
        // A source whose prefectures cannot be read is not listed.
        if (!read)
            return;
    }
    loadSourceList();
    // Set only when the prefecture step did not return early, so a folder whose prefectures could
    // not be read is tried again on the next step forward.
    m_motoPath = source;
}

void FrmWizMst::backClicked() {
    const int n = currentStep();
    if (n >= 1)
        ShowStep(n - 1);
}

void FrmWizMst::masterChosen(int index) {
    if (index <= 0) {
        m_lvwList->clear();
        return;
    }
    // The master listed last, chosen again, keeps its list.
    if (index == m_mstIndex)
        return;
    m_lvwList->clear();
    // The master is recorded only when it could be listed; after a failure m_mstIndex still
    // differs from it, so choosing it again makes another attempt.
    if (loadSourceList())
        m_mstIndex = index;
}

// Rebuilds the list from the current paths, master and prefecture. It is emptied first, so a
// failure leaves no rows of the previous master. True means the master could be listed, even when
// no rows are shown.
bool FrmWizMst::loadSourceList() {
    m_lvwList->clear();
    m_cboKen->setVisible(false);
    const QString table = MasterTableName(m_cboMst->currentIndex());
    QList<MstListRow> rows;
    const qint32 ken = m_cboKen->currentIndex() >= 0 ? m_cboKen->currentData().toInt() : 0;
    try {
        if (!ListMasterRows(m_imTxtMotoPath->text(), m_imTxtSakiPath->text(), table, ken, rows))
            return false;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
    const bool shi = table == QLatin1String("T_KEN");
    m_cboKen->setVisible(shi);
    const QList<MstListColumn> columns = MasterListColumns(table);
    // A master without a table shows no columns.
    m_lvwList->header()->setVisible(!columns.isEmpty());
    m_lvwList->setColumnCount(qMax(1, int(columns.size())));
    m_lvwList->headerItem()->setText(0, QString());
    QStringList headers;
    for (const MstListColumn& c : columns)
        headers << c.title;
    m_lvwList->setHeaderLabels(headers);
    // A width is either in pixels already or in twips to convert, as the column's flag says; at 96
    // dots per inch 1500 twips become 100 pixels.
    for (qsizetype i = 0; i < columns.size(); ++i)
        m_lvwList->setColumnWidth(int(i), columns.at(i).pixels ? columns.at(i).width
                                                               : TwipsToPixels(columns.at(i).width, Qt::Horizontal));
    // A T_KEN list waits for a prefecture: the columns are up, no rows are added, and the master
    // still counts as listed.
    if (shi && m_cboKen->currentIndex() < 0)
        return true;
    QList<QTreeWidgetItem*> items;
    for (const MstListRow& row : rows) {
        auto* item = new QTreeWidgetItem(row.cells);
        item->setData(0, kCodeRole, row.code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    m_lvwList->addTopLevelItems(items);
    return true;
}

// Imports the ticked rows, taken in list order. The outcome picks the page to fall back to: no
// ticks leads to page 1, a missing source to page 0, and with other outcomes the page stays.
void FrmWizMst::startImport() {
    QList<qint32> codes;
    for (int i = 0; i < m_lvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_lvwList->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            codes << item->data(0, kCodeRole).toInt();
    }
    // The callbacks from progressOn hold this object by reference, so it has to outlive the
    // ImportMasterRows call.
    StepProgress progress(m_pBar);
    const MstImportEnd end = ImportMasterRows(
        m_imTxtMotoPath->text(), m_imTxtSakiPath->text(), MasterTableName(m_cboMst->currentIndex()),
        m_cboKen->currentIndex() >= 0 ? m_cboKen->currentText() : QString(), codes, progressOn(progress, m_pBar));
    if (end == MstImportEnd::NothingTicked)
        ShowStep(1);
    else if (end == MstImportEnd::SourceMissing)
        ShowStep(0);
}

// Only a close from the window system is spontaneous. A close event starts out accepted, so
// returning without touching it lets close() called from code go through, whereas ignoring and
// hiding keeps the dialog and its contents.
void FrmWizMst::closeEvent(QCloseEvent* event) {
    // The close box only hides the wizard; its caller's unload goes through.
    if (!event->spontaneous())
        return;
    event->ignore();
    hide();
}

}  // namespace pel
