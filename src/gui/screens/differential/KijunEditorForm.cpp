/*
 * Carries one editing session of a criteria table from opening the case database to saving and
 * closing it. runEditor is the spine: it opens m_db, lets the derived loadKijun fill the grid,
 * runs the window modally and then calls unloadSteps, so the closing save happens after the modal
 * loop and not in the click handlers that end it. Panels and grid views sit in two lists under the
 * same index. Tool clicks meet in onToolClick, which offers ids of its own no further and hands
 * the rest to dispatchTool; grid events meet in watchGrid, which steers the cursor.
 */
#include "gui/screens/differential/KijunEditorForm.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/common/ReportErrors.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/PrintJob.h"

#include <QFrame>
#include <QLabel>
#include <QMetaObject>
#include <QEvent>
#include <QVBoxLayout>

namespace pel {

namespace {

const QString kBand = QStringLiteral("標準");
const QString kFileHome = QStringLiteral("ID_FILE_HOME");
const QString kFileExit = QStringLiteral("ID_FILE_EXIT");
const QString kFileSave = QStringLiteral("ID_FILE_SAVE");
const QString kFilePreview = QStringLiteral("ID_FILE_PREVIEW");
const QString kFilePrint = QStringLiteral("ID_FILE_PRINT");
const QString kImport = QStringLiteral("ID_認定基準表取込");

// Margins of the shown panel within the window, and of its grid within the panel (twips).
constexpr double kPanelMargin = 200;
constexpr double kGridMargin = 50;

}  // namespace

KijunEditorForm::KijunEditorForm(const QString& formName, QWidget* parent)
    : QDialog(parent), m_tools(new ToolBarSet(this)) {
    setObjectName(formName);
    setWindowTitle(QStringLiteral("認定基準表"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);

    ToolBarSet& t = *m_tools;
    t.addMenu(QStringLiteral("ID_FILE"), QStringLiteral("ﾌｧｲﾙ(&F)"));
    t.addTool(QStringLiteral("ID_FILE"), kFileHome, QStringLiteral("戻る(&H)..."));
    t.addSeparator(QStringLiteral("ID_FILE"));
    t.addTool(QStringLiteral("ID_FILE"), kFileExit, QStringLiteral("終了(&X)"));
    t.addMenu(QStringLiteral("ID_WINDOW"), QStringLiteral("ｳｨﾝﾄﾞｳ(&W)"));
    // Home and exit are defined by their menu entries above; these three have no menu entry and
    // are defined on their own before the band takes them.
    t.defineTool(kFileSave, QStringLiteral("保存(&S)"));
    t.defineTool(kFilePreview, QStringLiteral("印刷ﾌﾟﾚﾋﾞｭｰ(&R)..."));
    t.defineTool(kFilePrint, QStringLiteral("印刷(&P)..."));
    t.addBand(kBand);
    t.addToBand(kBand, kFileHome);
    t.addBandSeparator(kBand);
    t.addToBand(kBand, kFileSave);
    t.addBandSeparator(kBand);
    t.addToBand(kBand, kFilePreview);
    t.addToBand(kBand, kFilePrint);
    connect(m_tools, &ToolBarSet::ToolClick, this, &KijunEditorForm::onToolClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(t.widget());
    m_panMainTitle = new QLabel(QStringLiteral("認定基準表"));
    m_panMainTitle->setObjectName(QStringLiteral("PanMainTitle"));
    m_panMainTitle->setFrameShape(QFrame::Panel);
    m_panMainTitle->setFrameShadow(QFrame::Raised);
    m_panMainTitle->setAlignment(Qt::AlignCenter);
    m_panMainTitle->setMargin(6);
    QFont titleFont = m_panMainTitle->font();
    // Scales the font the label already has: 10 points become 14.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    titleFont.setBold(true);
    m_panMainTitle->setFont(titleFont);
    layout->addWidget(m_panMainTitle);
    m_body = new QWidget;
    m_body->setObjectName(QStringLiteral("PanBody"));
    layout->addWidget(m_body, 1);
    // The panels are in no layout, so the body's resize has to be caught to place them again.
    m_body->installEventFilter(this);
    resize(1440, 680);
}

KijunEditorForm::~KijunEditorForm() {
    // A window that goes without having been closed (the program ending) must not hold its database.
    CloseDatabase(m_db);
}

QWidget* KijunEditorForm::panel(int n) const {
    // Panel numbers start at 1, list indexes at 0: with 13 panels, n = 13 reads m_panels[12],
    // while 0 and 14 give null.
    return n >= 1 && n <= m_panels.size() ? m_panels[n - 1] : nullptr;
}

void KijunEditorForm::offerImport() {
    // onToolClick has no branch for this id, so an editor that calls this must handle it in
    // dispatchTool; otherwise the click is reported as an unknown tool.
    m_tools->defineTool(kImport, QStringLiteral("基準表の普通を取込"));
    m_tools->addBandSeparator(kBand);
    m_tools->addToBand(kBand, kImport);
}

void KijunEditorForm::addBandTool(const QString& id, const QString& caption, bool bTicked) {
    m_tools->defineTool(id, caption, bTicked);
    // The separator is remembered under the tool's id, so that setBandToolShown can hide both and
    // leave no stray line on the band.
    m_bandToolSeparators.insert(id, m_tools->addBandSeparator(kBand));
    m_tools->addToBand(kBand, id);
}

void KijunEditorForm::setBandToolShown(const QString& id, bool bShown) {
    m_tools->setShown(id, bShown);
    // An id that did not come through addBandTool has no entry; value() then gives null and just
    // the tool changes.
    if (QAction* separator = m_bandToolSeparators.value(id))
        separator->setVisible(bShown);
}

QWidget* KijunEditorForm::addPanel(GridView* view) {
    auto* panel = new QFrame(m_body);
    // Named before it joins the list: at size 0 the first panel becomes SSPanel_1, matching
    // panel(1).
    panel->setObjectName(QStringLiteral("SSPanel_%1").arg(m_panels.size() + 1));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    view->setParent(panel);
    panel->hide();
    // Both lists grow together, which keeps panel(n) and spd(n) a pair.
    m_panels.push_back(panel);
    m_views.push_back(view);
    return panel;
}

GridView* KijunEditorForm::addGridPanel(const QString& gridName) {
    auto* view = new GridView;
    view->setObjectName(gridName);
    addPanel(view);
    watchGrid(view->grid());
    return view;
}

const QStringList& KijunEditorForm::regionGridNames() {
    // The order is the numbering: entry n - 1 belongs to region-kind panel n, so the names must
    // not be rearranged.
    static const QStringList names{QStringLiteral("Spd_Jyutaku"), QStringLiteral("Spd_Bessou"),
                                   QStringLiteral("Spd_Shogyo"),  QStringLiteral("Spd_Kogyo"),
                                   QStringLiteral("Spd_Takumi"),  QStringLiteral("Spd_Rinchi"),
                                   QStringLiteral("Spd_Den"),     QStringLiteral("Spd_Hatake")};
    return names;
}

GridView* KijunEditorForm::spd(int n) const {
    return n >= 1 && n <= m_views.size() ? m_views[n - 1] : nullptr;
}

void KijunEditorForm::showPanel(int n) {
    // A number without a panel matches no i + 1, so everything is hidden and m_shownPanel becomes
    // 0.
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setVisible(i + 1 == n);
    m_shownPanel = panel(n) ? n : 0;
    ArrangePanels();
}

void KijunEditorForm::watchGrid(GridModel& grid) {
    // The press has to come before the leave-cell event it causes, so that the flag is up in time.
    // There is one flag for the window, not one for each grid.
    connect(&grid, &GridModel::MouseDown, this, [this, g = &grid](int, int, int, int) {
        if (mousePressSetsFlag(*g))
            m_skipSuppressed = true;
    });
    connect(&grid, &GridModel::LeaveCell, this, [this, g = &grid](int, int, int newCol, int newRow, bool&) {
        try {
            // A click goes where the user clicked; the flag serves that one move.
            if (m_skipSuppressed) {
                m_skipSuppressed = false;
                return;
            }
            const std::optional<KijunWrap> wrap = kijunWrap(*g);
            // Without a wrap, or with a target column or row below 1, the move stays as the grid
            // made it.
            if (!wrap || newCol < 1 || newRow < 1)
                return;
            // After a click on column 5 of row 3 the flag absorbs the event and the cursor stays
            // there. A following key move to column 6 finds the flag down and goes to
            // KijunNextEntry(6, 3), which lies further on if that cell is locked.
            const GridSpan to = KijunNextEntry(*g, newCol, newRow, *wrap);
            g->setActiveCell(to.col, to.row);
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    });
}

bool KijunEditorForm::runEditor(const QString& szPath, const QString& szCaption, const QString& szDbFile) {
    m_szPath = szPath;
    // Both flags may be left over from an earlier run of the same window; a stale m_exitProgram
    // would close the program after this one.
    m_exitProgram = false;
    m_skipSuppressed = false;
    // Without the program's own database there is nothing to show, and nothing may be written.
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + szDbFile, false, false, true)) {
        CloseDatabase(m_db);
        return false;
    }
    // An error in this block returns before unloadSteps, so SaveOnUnload does not run and the
    // database is closed unwritten by it.
    try {
        m_tools->setEnabled({kFilePreview, kFilePrint}, AppContext::current().hasReport());
        if (const std::optional<QString> title = mainTitleText())
            m_panMainTitle->setText(*title);
        // A grid that did not load is not shown, so that what was never seen is not saved over.
        loadKijun();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        CloseDatabase(m_db);
        return false;
    }
    RestoreFormPos(this);
    setWindowTitle(szCaption);
    ArrangePanels();
    runModal(*this);
    // Reached however the modal loop ended, so the click handlers need not save before they close.
    unloadSteps();
    if (m_exitProgram) {
        // The caller finishes its own handling first; then the program closes.
        if (MDIFormMain* frame = MDIFormMain::current())
            QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    }
    return true;
}

void KijunEditorForm::unloadSteps() {
    // Saving comes first because it writes through m_db, which the next step closes. The result is
    // dropped: a failed save does not hold back the remaining steps.
    SaveOnUnload();
    CloseDatabase(m_db);
    SaveFormPos(this);
    hide();
}

bool KijunEditorForm::SaveOnUnload() {
    return saveReporting();
}

bool KijunEditorForm::saveReporting() {
    // With a null m_db the test gives false before saveKijun is called, so this counts as a failed
    // save, and a derived saveKijun reached from here can rely on database().
    return saveReportingFailure([this] { return m_db && saveKijun(); });
}

bool KijunEditorForm::printKijun(qint32 ePrintMode) {
    PrintJob job;
    job.obScreen = this;
    // The job gets its steps as callbacks into this window. Saving goes through saveReporting, so
    // a failure is reported as on the toolbar; the virtual addPrintPages and printDatabase let a
    // derived editor supply other pages or another database.
    job.save = [this] { return saveReporting(); };
    job.szPath = m_szPath;
    job.szStem = QStringLiteral("個別的要因調査票");
    job.ePrintMode = ePrintMode;
    job.setFolder = false;
    job.addPages = [this, ePrintMode](CoRpt& obRpt) { addPrintPages(obRpt, ePrintMode); };
    job.obDB = printDatabase();
    return RunPrintJob(job);
}

void KijunEditorForm::addPrintPages(CoRpt& obRpt, qint32 ePrintMode) {
    obRpt.Print08(m_szPath, ePrintMode);
}

DatabasePtr KijunEditorForm::printDatabase() {
    return m_db;
}

bool KijunEditorForm::mousePressSetsFlag(const GridModel&) const {
    // By default a click on any watched grid lands where the user clicked; an editor overrides
    // this to limit it to certain grids or states.
    return true;
}

bool KijunEditorForm::dispatchTool(const QString&) {
    // False sends the click on to reportUnknownTool.
    return false;
}

void KijunEditorForm::onToolClick(const QString& id) {
    try {
        if (id == kFileHome) {
            // Merely ends the modal loop; saving follows in unloadSteps.
            reject();
        } else if (id == kFileExit) {
            // Set before reject, because runEditor reads it once the modal loop is over.
            m_exitProgram = true;
            reject();
        } else if (id == kFileSave) {
            saveReporting();
        } else if (id == kFilePreview) {
            printKijun(1);
        } else if (id == kFilePrint) {
            printKijun(0);
        } else if (!dispatchTool(id)) {
            m_tools->reportUnknownTool(id);
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void KijunEditorForm::ArrangePanels() {
    // A twip is 1/1440 inch, so at 96 dots per inch the margins are about 13 and 3 pixels: a body
    // 1440 wide gives a panel of about 1427 and a grid of about 1421.
    const int margin = TwipsToPixels(kPanelMargin, Qt::Horizontal);
    const int gridMargin = TwipsToPixels(kGridMargin, Qt::Horizontal);
    const QSize area = m_body->size();
    // Hidden panels are placed too, so their geometry is ready when they are shown. They start at
    // the top left corner, which leaves the margin at the right and bottom; max keeps a very small
    // window from giving negative sizes.
    for (QWidget* p : m_panels) {
        p->setGeometry(0, 0, std::max(0, area.width() - margin), std::max(0, area.height() - margin));
        if (auto* view = p->findChild<GridView*>(QString(), Qt::FindDirectChildrenOnly))
            view->setGeometry(gridMargin, gridMargin, std::max(0, p->width() - 2 * gridMargin),
                              std::max(0, p->height() - 2 * gridMargin));
    }
    // Comes last, so that an editor placing something over a grid finds the new geometry.
    panelsArranged();
}

bool KijunEditorForm::eventFilter(QObject* watched, QEvent* event) {
    // The panels follow the room the window leaves them below the title.
    if (watched == m_body && event->type() == QEvent::Resize)
        ArrangePanels();
    // The resize is watched, not consumed: the base decides, and the body still gets its event.
    return QDialog::eventFilter(watched, event);
}

}  // namespace pel
