/*
 * Lets the user pick comparables from another data folder or from an import file and writes the
 * ticked ones into the target folder. Disp checks the target, opens the databases and runs the
 * dialog; the Next button then leads from the source to the list of its rows and on to the start.
 * The choice between folder and file, made on the first step, decides which of two parallel paths
 * is taken: a tree list read and imported by FolderImport, or a grid filled by ListImportFile and
 * imported by ImportTickedRows. The kind set in Disp picks the texts, the reader and the
 * remembered source path, so it must be set before initWizard runs. Closing goes through unload,
 * which does its work once.
 */
#include "gui/screens/import/FrmWizHikakuImport.h"

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/imports/FileImport.h"
#include "core/imports/FolderImport.h"
#include "core/imports/ImportFiles.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/StepProgress.h"
#include "gui/platform/GridView.h"
#include "gui/screens/import/ImportWizardParts.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace pel {

namespace {

// The texts of each kind (1 to 4).
struct KindTexts {
    const char* caption;
    // Label of the second source option; the first option reads the same for all kinds.
    const char* fileSource;
    // Shown above the path box while the file source is chosen. Kinds 1 and 2 ask for a CSV file,
    // kinds 3 and 4 for the folder that holds the named TXT file, and referClicked opens the
    // matching dialog.
    const char* fileHint;
    // Shown on the last step; it names the key by which the import matches records.
    const char* endMsg;
};
// Indexed by m_kind - 1, so the order of the entries must follow the kind numbers: kind 3 reads
// entry 2, the transaction cases.
constexpr KindTexts kKindTexts[] = {
    {"公示地ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "公示地CSVﾃﾞｰﾀからの取込", "公示地のﾃﾞｰﾀが入っているCSVﾌｧｲﾙを指定してください。",
     "当処理では価格時点+標準地番号をｷｰとして取り込みを行います。"},
    {"基準地ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "基準地CSVﾃﾞｰﾀからの取込", "基準地のﾃﾞｰﾀが入っているCSVﾌｧｲﾙを指定してください。",
     "当処理では価格時点+基準地番号をｷｰとして取り込みを行います。"},
    {"取引事例ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "国土交通省統一ﾌｫｰﾏｯﾄ(取引事例)からの取込",
     "取引事例のﾃﾞｰﾀ(Jirei10.TXT)が入っているﾌｫﾙﾀﾞを指定してください。",
     "当処理では取引事例番号をｷｰとして取り込みを行います。"},
    {"収益事例(間接)ﾃﾞｰﾀ取込ｳｨｻﾞｰﾄﾞ", "国土交通省統一ﾌｫｰﾏｯﾄ(収益事例（間接）)からの取込",
     "収益事例のﾃﾞｰﾀ(Jirei31.TXT)が入っているﾌｫﾙﾀﾞを指定してください。",
     "当処理では収益事例番号をｷｰとして取り込みを行います。"},
};

const QString kFolderHint = QStringLiteral("取込元ﾌｫﾙﾀﾞを指定して下さい。");
// Data role on column 0 of a list row that carries its record code from listFolderData to
// importFromFolder.
constexpr int kCodeRole = Qt::UserRole;

// The step number goes into the object name, so step 1 gives "PanLvwTitle_1".
QLabel* titleBar(int step, const QString& text) {
    QLabel* title = makeTitlePanel(text, QStringLiteral("PanLvwTitle_%1").arg(step));
    return title;
}

}  // namespace

// The pages are added in step order because the index in the stack is the step number used by
// currentStep and ShowStep. Texts that depend on the kind stay empty here, since the kind is known
// only once Disp is called.
FrmWizHikakuImport::FrmWizHikakuImport(QWidget* owner) : QDialog(owner, kFixedDialogFlags) {
    setObjectName(QStringLiteral("FrmWizHikakuImport"));
    setModal(true);

    m_panWiz = new QStackedWidget;
    m_panWiz->setObjectName(QStringLiteral("PanWiz"));
    m_panWiz->addWidget(buildSourceStep());
    m_panWiz->addWidget(buildListStep());
    m_panWiz->addWidget(buildStartStep());

    const WizardBar parts = makeWizardBar(this, QStringLiteral("閉じる(&Q)"));
    m_pBar = parts.bar;
    auto* cancel = parts.cancel;
    m_cmdBack = parts.back;
    m_cmdNext = parts.next;
    m_cmdOK = parts.ok;
    connect(m_cmdBack, &QPushButton::clicked, this, [this] { backClicked(); });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { nextClicked(); });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] {
        // The whole window is disabled during the import, so that no second start, step change or
        // tick can come in while the progress is being shown.
        setEnabled(false);
        startImport();
        setEnabled(true);
    });
    auto* panCtl = new QFrame;
    panCtl->setObjectName(QStringLiteral("PanCtl"));
    auto* ctl = new QHBoxLayout(panCtl);
    ctl->setContentsMargins(0, 0, 0, 0);
    ctl->addWidget(m_pBar, 1);
    ctl->addWidget(cancel);
    ctl->addWidget(m_cmdBack);
    ctl->addWidget(m_cmdNext);
    ctl->addWidget(m_cmdOK);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_panWiz, 1);
    layout->addWidget(panCtl);
    m_panWiz->setMinimumSize(TwipsToPixels(8985, Qt::Horizontal) - 24, TwipsToPixels(6200, Qt::Vertical));
    // The window takes its size from the layout and cannot be resized by hand, so the minimum size
    // given to the step panel above is what makes it large enough.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Needs the grid made by buildListStep, so it must come after the pages are built.
    m_claSpd.StartObject(m_spd->grid());
    DisableImNumSpin(this);
    RestoreFormPos(this);
}

// Covers a wizard destroyed without a close from the program. The child widgets still exist at
// this point, so unload can read the path box.
FrmWizHikakuImport::~FrmWizHikakuImport() {
    unload();
}

// Reached from both closeEvent and the destructor; m_unloaded turns the second call into a no-op,
// so the position and the source are not written twice.
void FrmWizHikakuImport::unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    SaveFormPos(this);
    CloseDatabase(m_hijun);
    CloseDatabase(m_hikaku);
    // A refused opening leaves the remembered source as it was.
    if (m_opened)
        WriteImportIni(m_kind, m_imTxtMotoPath->text());
}

QWidget* FrmWizHikakuImport::buildSourceStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_0"));

    auto* dataKbn = new QButtonGroup(page);
    auto* fraData = new QGroupBox(QStringLiteral("取込ﾃﾞｰﾀ選択"));
    auto* dataBox = new QVBoxLayout(fraData);
    m_optDataKbn[0] = wizardOption("OptDataKbn", 0, QStringLiteral("当ｼｽﾃﾑのﾃﾞｰﾀを任意のﾌｫﾙﾀﾞより取込"), dataKbn);
    // The caption is filled in by initWizard from the texts of the kind.
    m_optDataKbn[1] = wizardOption("OptDataKbn", 1, QString(), dataKbn);
    m_optDataKbn[0]->setChecked(true);
    dataBox->addWidget(m_optDataKbn[0]);
    dataBox->addWidget(m_optDataKbn[1]);
    // idClicked comes only from a click, not from setChecked. The starting state of the widgets
    // must therefore agree with the preset options without help from the handlers.
    connect(dataKbn, &QButtonGroup::idClicked, this, [this](int id) { dataKindClicked(id); });

    auto* nendo = new QButtonGroup(page);
    m_frameNendo = new QGroupBox;
    m_frameNendo->setObjectName(QStringLiteral("FrameNemdo"));
    auto* nendoBox = new QHBoxLayout(m_frameNendo);
    m_optDataNendo[0] = wizardOption("OptDataNendo", 0, QStringLiteral("平成23年形式"), nendo);
    m_optDataNendo[1] = wizardOption("OptDataNendo", 1, QStringLiteral("平成18年形式"), nendo);
    m_optDataNendo[0]->setChecked(true);
    nendoBox->addWidget(m_optDataNendo[0]);
    nendoBox->addWidget(m_optDataNendo[1]);
    nendoBox->addStretch();
    // initWizard shows the format choice for kind 3 only.
    m_frameNendo->setVisible(false);
    dataBox->addWidget(m_frameNendo);

    auto* path = new QButtonGroup(page);
    m_fraMotoSelect = new QGroupBox(QStringLiteral("取込元選択"));
    m_fraMotoSelect->setObjectName(QStringLiteral("FraMotoSelect"));
    auto* pathBox = new QHBoxLayout(m_fraMotoSelect);
    m_optPath[0] = wizardOption("OptPath", 0, QStringLiteral("ｶｰﾄﾞ保管ﾌｫﾙﾀﾞより取込"), path);
    m_optPath[1] = wizardOption("OptPath", 1, QStringLiteral("他のﾃﾞｰﾀﾌｫﾙﾀﾞより取込"), path);
    // Matches the path box and the browse button, which start out enabled; pathClicked disables
    // both for the card folder.
    m_optPath[1]->setChecked(true);
    pathBox->addWidget(m_optPath[0]);
    pathBox->addWidget(m_optPath[1]);
    pathBox->addStretch();
    connect(path, &QButtonGroup::idClicked, this, [this](int id) { pathClicked(id); });

    m_lblMotoData = new QLabel(kFolderHint);
    m_lblMotoData->setObjectName(QStringLiteral("LblMotoData"));
    m_imTxtMotoPath = new QLineEdit;
    m_imTxtMotoPath->setObjectName(QStringLiteral("ImTxtMotoPath"));
    m_cmdRefer = wizardButton(QStringLiteral("CsCmdRefer"), QStringLiteral("参照(&R)..."));
    connect(m_cmdRefer, &QPushButton::clicked, this, [this] { referClicked(); });
    auto* motoRow = new QHBoxLayout;
    motoRow->addWidget(m_imTxtMotoPath, 1);
    motoRow->addWidget(m_cmdRefer);

    auto* sakiLabel = new QLabel(QStringLiteral("取込先ﾌｫﾙﾀﾞ"));
    sakiLabel->setObjectName(QStringLiteral("Label1_5"));
    m_imTxtSakiPath = new QLineEdit;
    m_imTxtSakiPath->setObjectName(QStringLiteral("ImTxtSakiPath"));
    m_imTxtSakiPath->setReadOnly(true);

    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(titleBar(0, QStringLiteral(" 取込ﾃﾞｰﾀとﾌｫﾙﾀﾞ選択")));
    box->addWidget(fraData);
    box->addWidget(m_fraMotoSelect);
    box->addWidget(m_lblMotoData);
    box->addLayout(motoRow);
    box->addSpacing(8);
    box->addWidget(sakiLabel);
    box->addWidget(m_imTxtSakiPath);
    box->addStretch();
    return page;
}

QWidget* FrmWizHikakuImport::buildListStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_1"));

    auto* checks = new QHBoxLayout;
    const struct {
        int mode;
        const char* caption;
    } checkButtons[] = {{0, "全て選択(&A)"}, {1, "選択の切替(&S)"}, {2, "選択の解除(&X)"}};
    for (const auto& c : checkButtons) {
        auto* b = wizardButton(QStringLiteral("CmdCheck_%1").arg(c.mode), QString::fromUtf8(c.caption));
        // Copied for the lambda, which runs long after the loop variable is gone.
        const int mode = c.mode;
        connect(b, &QPushButton::clicked, this, [this, mode] { checkClicked(mode); });
        checks->addWidget(b);
    }
    checks->addStretch();

    m_lvwList = new QTreeWidget;
    m_lvwList->setObjectName(QStringLiteral("LvwList"));
    m_lvwList->setRootIsDecorated(false);
    m_lvwList->setUniformRowHeights(true);
    m_lvwList->setAllColumnsShowFocus(true);
    m_lvwList->header()->setSectionsClickable(true);
    m_lvwList->header()->setStretchLastSection(false);
    // The columns depend on the kind and are set by listFolderData.
    m_lvwList->setColumnCount(0);
    ConnectLvwSort(m_lvwList);

    m_spd = new GridView;
    m_spd->setObjectName(QStringLiteral("Spd"));
    m_spd->setVisible(false);

    m_panMsg = new QLabel(QStringLiteral("只今読み込み中です・・・"));
    m_panMsg->setObjectName(QStringLiteral("PanMsg"));
    m_panMsg->setAlignment(Qt::AlignCenter);
    m_panMsg->setFrameShape(QFrame::Panel);
    m_panMsg->setFrameShadow(QFrame::Raised);
    m_panMsg->setAutoFillBackground(true);
    m_panMsg->setVisible(false);

    // The list, the grid and the message share one place.
    auto* place = new QWidget;
    auto* stack = new QStackedLayout(place);
    // With StackAll the layout hides none of its widgets, so list, grid and message are shown and
    // hidden by their own setVisible calls.
    stack->setStackingMode(QStackedLayout::StackAll);
    auto* msgHolder = new QWidget;
    // The holder lies over the list and the grid even when the message in it is hidden; without
    // this attribute it would swallow their clicks.
    msgHolder->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* msgBox = new QHBoxLayout(msgHolder);
    msgBox->addStretch();
    msgBox->addWidget(m_panMsg);
    msgBox->addStretch();
    // Added first, which makes it the current widget and keeps it on top of the two added after
    // it.
    stack->addWidget(msgHolder);
    stack->addWidget(m_lvwList);
    stack->addWidget(m_spd);
    m_panMsg->setMinimumSize(TwipsToPixels(4000, Qt::Horizontal), TwipsToPixels(600, Qt::Vertical));

    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(titleBar(1, QStringLiteral(" ﾃﾞｰﾀ選択")));
    box->addLayout(checks);
    box->addWidget(place, 1);
    return page;
}

QWidget* FrmWizHikakuImport::buildStartStep() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PanWiz_2"));
    m_panSetteiEndMsg = wizardPanel("PanSetteiEndMsg", QString());
    auto* box = new QVBoxLayout(page);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(titleBar(2, QStringLiteral(" 取込設定完了")));
    box->addWidget(wizardPanel("SSPanel3",
                         QStringLiteral("情報の収集が完了しました。『開始』ﾎﾞﾀﾝを押すと処理を開始します。")));
    box->addWidget(m_panSetteiEndMsg);
    box->addStretch();
    return page;
}

void FrmWizHikakuImport::Disp(const QString& szPath, qint32 eHikakuKbn) {
    m_szPath = szPath;
    // A kind outside 1 to 4 becomes 1, which keeps the index into kKindTexts in range: 0 and 5
    // both open the wizard for kind 1.
    m_kind = (eHikakuKbn >= 1 && eHikakuKbn <= 4) ? eHikakuKbn : 1;
    if (!CheckImportTarget(szPath))
        return;
    const QString folder = AddBackslash(szPath);
    OpenCheckedDatabase(m_hijun, folder + QStringLiteral("Hijun.MDB"), false, false, true);
    // The comparables database is written into: one that is not this program's gets nothing.
    if (!OpenCheckedDatabase(m_hikaku, folder + QStringLiteral("Hikaku.MDB"), false, false, true)) {
        CloseDatabase(m_hikaku);
        CloseDatabase(m_hijun);
        return;
    }
    // From here on unload writes the source path back; the returns above leave the flag false.
    m_opened = true;
    initWizard();
    runModal(*this);
}

QVariant FrmWizHikakuImport::Disp(QWidget* /*obFrm*/, const QString& szPath, const QVariantList& vArgs) {
    // An empty argument list gives 0 here, which the other Disp turns into kind 1.
    Disp(szPath, vArgs.value(0).toInt());
    return QVariant();
}

// Fills in what depends on the kind and the folder, so Disp calls it after both are set and before
// the dialog runs.
void FrmWizHikakuImport::initWizard() {
    const KindTexts& texts = kKindTexts[m_kind - 1];
    setWindowTitle(QString::fromUtf8(texts.caption));
    ShowStep(0);
    m_imTxtSakiPath->setText(m_szPath);
    m_optDataKbn[1]->setText(QString::fromUtf8(texts.fileSource));
    m_panSetteiEndMsg->setText(QString::fromUtf8(texts.endMsg));
    m_frameNendo->setVisible(m_kind == 3);
    // Read under the same kind that unload writes, so each kind remembers its own source.
    m_imTxtMotoPath->setText(ReadImportIni(m_kind));
}

int FrmWizHikakuImport::currentStep() const {
    return m_panWiz->currentIndex();
}

void FrmWizHikakuImport::ShowStep(int n) {
    showWizardStep(m_panWiz, m_cmdNext, m_cmdBack, n);
}

void FrmWizHikakuImport::nextClicked() {
    const int n = currentStep();
    if (n >= 2)
        return;
    if (n == 1 && m_imTxtMotoPath->text().isEmpty()) {
        MsgBox(QStringLiteral("取込元を選択してください。"), vbOKOnly | vbExclamation);
        return;
    }
    ShowStep(n + 1);
    // Only the move from the source to the list reads the source. Coming back from the last step
    // does not list again, so the ticks stay; going back to the source and forward again makes a
    // new listing.
    if (n + 1 == 1) {
        BusyPointer busy;
        m_panMsg->show();
        // Painted at once, because the listing below keeps the event loop from doing it.
        m_panMsg->repaint();
        listSourceData();
        // Also reached after a failed read, since listSourceData reports a std::exception itself.
        m_panMsg->hide();
    }
}

void FrmWizHikakuImport::backClicked() {
    const int n = currentStep();
    if (n < 1)
        return;
    ShowStep(n - 1);
}

void FrmWizHikakuImport::listSourceData() {
    try {
        const bool folder = m_optDataKbn[0]->isChecked();
        // Exactly one of list and grid is left visible; checkClicked relies on this to know which
        // rows to tick.
        m_lvwList->setVisible(folder);
        m_spd->setVisible(!folder);
        if (folder) {
            listFolderData();
        } else {
            // Draws the change from list to grid before the file is read.
            repaint();
            ListImportFile(m_claSpd, m_kind, m_optDataNendo[0]->isChecked(), m_imTxtMotoPath->text());
            if (m_claSpd.Spd().MaxRows() > 0)
                SetFocusEx(this, m_spd);
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void FrmWizHikakuImport::listFolderData() {
    FolderImport import(m_kind);
    QList<FolderImport::Row> rows;
    if (!import.ListFolderData(m_imTxtMotoPath->text(), rows, m_imTxtSakiPath->text()))
        return;
    m_lvwList->clear();
    const QStringList headers = import.headers();
    const QList<int> widths = import.widthsTwips();
    m_lvwList->setColumnCount(int(headers.size()));
    m_lvwList->setHeaderLabels(headers);
    for (qsizetype i = 0; i < widths.size(); ++i)
        m_lvwList->setColumnWidth(int(i), TwipsToPixels(widths.at(i), Qt::Horizontal));
    m_lvwList->header()->setSortIndicatorShown(true);
    m_lvwList->header()->setSortIndicator(0, Qt::AscendingOrder);
    QList<QTreeWidgetItem*> items;
    // Three headers mean a jiten column between number and area. The cells must follow the
    // headers: with three they are number, jiten, chiiki, otherwise number, chiiki.
    const bool point = headers.size() == 3;
    for (const FolderImport::Row& row : rows) {
        QStringList cells{row.number};
        if (point)
            cells << row.jiten;
        cells << row.chiiki;
        auto* item = new QTreeWidgetItem(cells);
        // Kept on the item itself, so the code stays with its row when the list is sorted.
        item->setData(0, kCodeRole, row.code);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // The check box is drawn only once a check state is set. Rows start unticked, so the user
        // chooses what is imported.
        item->setCheckState(0, Qt::Unchecked);
        items << item;
    }
    m_lvwList->addTopLevelItems(items);
}

// The choice between card folder and other folder has a meaning only for the folder source, so it
// is hidden for a file.
void FrmWizHikakuImport::dataKindClicked(int index) {
    if (index == 0) {
        m_lblMotoData->setText(kFolderHint);
        m_fraMotoSelect->setVisible(true);
    } else {
        m_lblMotoData->setText(QString::fromUtf8(kKindTexts[m_kind - 1].fileHint));
        m_fraMotoSelect->setVisible(false);
    }
}

// The card folder is a fixed path, so it is filled in and locked. The other option empties the box
// and opens it for typing or browsing.
void FrmWizHikakuImport::pathClicked(int index) {
    const bool card = index == 0;
    m_imTxtMotoPath->setText(card ? GetCardMDBPath() : QString());
    m_imTxtMotoPath->setEnabled(!card);
    m_cmdRefer->setEnabled(!card);
}

void FrmWizHikakuImport::referClicked() {
    QString chosen;
    // Only the file source of kinds 1 and 2 names a single file. For kinds 3 and 4, as for the
    // folder source, a folder is chosen.
    if (m_optDataKbn[1]->isChecked() && (m_kind == 1 || m_kind == 2)) {
        QString folder;
        QString title = QStringLiteral("CSVﾌｧｲﾙを指定してください。");
        // The null character separates the description of the filter from its patterns.
        chosen = ShowOpenFileDlg(QStringLiteral("ﾃｷｽﾄﾌｧｲﾙ(*.TXT;*.CSV)") + QChar(0) + QStringLiteral("*.TXT;*.CSV"),
                                 folder, title);
    } else {
        const QString current = m_imTxtMotoPath->text();
        chosen = BrowseFolder(FolderExists(current) ? current : QString(), QString());
    }
    // An empty answer keeps the path already entered.
    if (!chosen.isEmpty())
        m_imTxtMotoPath->setText(chosen);
}

void FrmWizHikakuImport::checkClicked(int mode) {
    if (m_lvwList->isVisibleTo(this))
        tickRows(m_lvwList, mode);
    if (m_spd->isVisibleTo(this)) {
        for (qint32 row = 1; row <= m_claSpd.Spd().MaxRows(); ++row) {
            // Mode 0 ticks, mode 1 turns the tick over, anything else clears it. A ticked row thus
            // ends ticked, unticked and unticked for modes 0, 1 and 2. Grid rows count from 1, and
            // column 1 holds the tick.
            const bool on = mode == 0 || (mode == 1 && !m_claSpd.CellValue(1, row).toBool());
            m_claSpd.setCellValue(1, row, on);
        }
    }
}

void FrmWizHikakuImport::startImport() {
    if (m_optDataKbn[0]->isChecked()) {
        importFromFolder();
        return;
    }
    StepProgress progress(m_pBar);
    // m_hikaku can be dereferenced because Disp runs the dialog only after that database was
    // opened.
    ImportTickedRows(m_claSpd, *m_hikaku, m_kind, m_optDataNendo[0]->isChecked(), progressOn(progress, m_pBar));
}

// Collects the codes of the ticked rows and leaves the checks of ticks and source to
// ImportFromFolder, whose answer decides the step to return to.
void FrmWizHikakuImport::importFromFolder() {
    QList<qint32> codes;
    for (int i = 0; i < m_lvwList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_lvwList->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            codes << item->data(0, kCodeRole).toInt();
    }
    StepProgress progress(m_pBar);
    FolderImport import(m_kind);
    const FolderImport::RunEnd end =
        import.ImportFromFolder(m_imTxtMotoPath->text(), m_imTxtSakiPath->text(), codes, m_copyAnswer,
                                askOverwrite(this, CopyDlgModeFor(m_kind)), progressOn(progress, m_pBar));
    // Each of these two ends leads back to the step where it can be put right: the list for
    // missing ticks, the source for a missing folder. ShowStep alone does not read the list again.
    // After another end the last step stays.
    if (end == FolderImport::RunEnd::NothingTicked)
        ShowStep(1);
    else if (end == FolderImport::RunEnd::SourceMissing)
        ShowStep(0);
}

// A spontaneous event comes from the window system, as from the close box; a close() made by the
// program is not spontaneous and really unloads.
void FrmWizHikakuImport::closeEvent(QCloseEvent* event) {
    // The close box only hides the wizard; its caller's unload goes through.
    if (!event->spontaneous()) {
        unload();
        return;
    }
    // Without this the window would go on to close; ignored and hidden, it keeps its databases and
    // its remembered answer until the unload.
    event->ignore();
    hide();
}

}  // namespace pel
