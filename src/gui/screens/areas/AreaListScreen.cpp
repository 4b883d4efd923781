/*
 * Runs a screen with a tool bar, a list of areas on the left and the open area's body on the
 * right. Disp opens the databases and fills the list; openSelected offers to save the open area,
 * then loads the chosen one; closeEvent asks the same way before it lets the databases go. The
 * open area's code is a property of the right panel, and the m_asLoaded snapshot is what later
 * changes are compared with. Saving, printing, opening and closing first take an entry still being
 * typed, and a refused entry stops them.
 */
#include "gui/screens/areas/AreaListScreen.h"

#include "core/areas/HijunKakakuSheet.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/TypedEntry.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QVBoxLayout>

namespace pel {

namespace {

// Property of the right panel holding the open area's code as text; empty while no area is open.
const char* const kTag = "Tag";

// Runs a closing step; its failure does not stop the others.
template <class Step>
void quietly(Step step) {
    try {
        step();
    } catch (...) {
    }
}

}  // namespace

AreaListScreen::AreaListScreen(const QString& formName, const QString& captionTitle, const QString& noAreaText,
                               const QList<ToolBarSet::ToolDef>& printTools, QWidget* parent)
    : QWidget(parent), m_captionTitle(captionTitle) {
    setObjectName(formName);
    setWindowTitle(captionTitle);

    m_tools = new ToolBarSet(this);
    readyWorkingScreenTools(*m_tools, printTools);
    m_tools->setShown(QStringList{QStringLiteral("ID_VIEW"), QStringLiteral("ID_DATA"), QStringLiteral("ID_TOOL"),
                                  QStringLiteral("ID_WINDOW"), QStringLiteral("ID_HELP"), QStringLiteral("ID_FILE_EXIT"),
                                  QStringLiteral("ID_EDIT_COPY"), QStringLiteral("ID_EDIT_PASTE")},
                      false);
    m_tools->setEnabled(QStringLiteral("ID_FILE_COMPACT"), false);
    connect(m_tools, &ToolBarSet::ToolClick, this, &AreaListScreen::onToolClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_tools->widget());

    m_spt = new QSplitter(Qt::Horizontal);
    m_spt->setObjectName(QStringLiteral("Spt"));
    m_spt->setChildrenCollapsible(false);
    layout->addWidget(m_spt, 1);

    m_pane = new AreaListPane;
    m_spt->addWidget(m_pane);
    connect(m_pane, &AreaListPane::openRequested, this, &AreaListScreen::openSelected);
    connect(m_pane, &AreaListPane::menuRequested, this, [this](const QPoint& at) {
        // An exception must not travel out of a slot into Qt's event loop, so it ends in a message
        // here.
        try {
            m_tools->popup(QStringLiteral("ID_EDIT"), at);
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
        }
    });

    m_panRight = new QWidget;
    m_panRight->setObjectName(QStringLiteral("PanRight"));
    m_panRight->setProperty(kTag, QString());
    auto* right = new QVBoxLayout(m_panRight);
    right->setContentsMargins(0, 0, 0, 0);
    m_noArea = new QLabel(noAreaText);
    m_noArea->setObjectName(QStringLiteral("LblNoArea"));
    m_noArea->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    m_noArea->setWordWrap(true);
    m_noArea->setMargin(12);
    right->addWidget(m_noArea, 1);
    m_spt->addWidget(m_panRight);
    // Extra width goes to the right panel when the window grows.
    m_spt->setStretchFactor(1, 1);
}

AreaListScreen::~AreaListScreen() {
    // A screen that goes without being closed (the program ending) must not hold its database.
    CloseDatabase(m_db);
}

// The body stays hidden until setOpenCode gets a code. The cast below rests on the constructor
// having given the panel a QVBoxLayout.
void AreaListScreen::setRightBody(QWidget* body) {
    m_body = body;
    m_panRight->layout()->addWidget(body);
    static_cast<QVBoxLayout*>(m_panRight->layout())->setStretchFactor(body, 1);
    body->hide();
}

QLabel* AreaListScreen::makeTitlePanel(const QString& text) {
    auto* title = new QLabel(text);
    title->setObjectName(QStringLiteral("PanTitle"));
    title->setFrameShape(QFrame::StyledPanel);
    QFont big = title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    title->setFont(big);
    title->setMargin(4);
    return title;
}

QLabel* AreaListScreen::makeGuidePanel() {
    auto* guide = new QLabel;
    guide->setObjectName(QStringLiteral("PanGuide"));
    guide->setFrameShape(QFrame::Panel);
    guide->setFrameShadow(QFrame::Sunken);
    guide->setMargin(3);
    return guide;
}

QString AreaListScreen::openKey() const {
    return m_panRight->property(kTag).toString();
}

qint32 AreaListScreen::openCode() const {
    return CLng(Val(openKey()));
}

// Only records the code and switches the view; the area must be loaded already, as openSelected
// does through openArea. Code 0 leads back to the no-area text.
void AreaListScreen::setOpenCode(qint32 code) {
    m_panRight->setProperty(kTag, code == 0 ? QString() : QString::number(code));
    if (code == 0) {
        showNoArea();
        return;
    }
    m_noArea->hide();
    if (m_body)
        m_body->show();
}

// Clears the key itself, because Disp and openSelected call it directly. The open button goes off
// as well, even if rows are still selected.
void AreaListScreen::showNoArea() {
    m_panRight->setProperty(kTag, QString());
    if (m_body)
        m_body->hide();
    m_noArea->show();
    m_pane->openButton()->setEnabled(false);
}

QVariant AreaListScreen::Disp(QWidget* obFrm, const QString& szPath, const QVariantList&) {
    setWindowTitle(m_captionTitle + QStringLiteral(":【") + szPath + QStringLiteral("】"));
    m_szPath = szPath;
    m_obFrm = obFrm;
    // Without its databases the screen has nothing to show: it closes again, writing nothing, and
    // gives the caller back.
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("Osmira.MDB"), false, false, true) ||
        !openDatabases()) {
        // openDatabases runs only once m_db is open, so after its failure m_db has to be closed
        // here.
        CloseDatabase(m_db);
        UnloadFormEx(this);
        return QVariant();
    }
    statusBarClear();
    showNoArea();
    m_pane->load(*m_db);
    showInFrame(this);
    return QVariant();
}

// True means that the caller may go on, which includes the case that no area is open. What
// saveArea throws passes through, so the callers must deal with it.
bool AreaListScreen::saveAreaRaising() {
    // Taken by the act that saves, before it asks anything; a figure refused here is not saved.
    if (!takeTypedEntry(this))
        return false;
    return openKey().isEmpty() || saveArea();
}

// For callers that only want the outcome: a failure is shown in a box and counts as not saved.
bool AreaListScreen::saveOpenArea() {
    try {
        return saveAreaRaising();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

void AreaListScreen::openSelected() {
    try {
        // The code is read before any question is asked, so the area opened is the one selected at
        // that moment, even if saving alters the list.
        const qint32 code = m_pane->codeToOpen();
        if (code == 0 || !takeTypedEntry(this))
            return;
        // Going on is refused when this gives false; the present area then stays open with its
        // entries.
        if (!saveOrLeaveUnsaved([this] { return saveAreaRaising(); },
                                QStringLiteral("変更を保存せずに、選んだ地域を開きますか？"), userChanged()))
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard belongs to the try block, so after a throw the normal cursor is back before
        // the error box appears.
        const auto restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // The key changes only after a successful load. If the load fails while another area is
        // open, key and body stay as they are.
        if (openArea(code))
            setOpenCode(code);
        else if (openKey().isEmpty())
            // Nothing was open before: no empty body is left to be typed into.
            showNoArea();
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

bool AreaListScreen::openArea(qint32 code) {
    if (!loadArea(code))
        return false;
    // Taken after loadArea has filled the entries; taken earlier, the loading itself would look
    // like a change by the user.
    m_asLoaded.take(this, keptState());
    return true;
}

// Hands out a question instead of an answer, so that the state can be compared when the question
// is put and not when it is made.
std::function<bool()> AreaListScreen::userChanged() const {
    return m_asLoaded.changedWhenAsked(this, [this] { return keptState(); });
}

// Completes the caller's job with this screen, its database and path, and a save step; any values
// the caller set for these are replaced.
bool AreaListScreen::runPrint(PrintJob job) {
    if (!takeTypedEntry(this))
        return false;
    job.obScreen = this;
    job.save = [this] { return saveAreaRaising(); };
    job.obDB = m_db;
    job.szPath = m_szPath;
    return RunPrintJob(job);
}

// The selected codes are copied now, so later changes of the selection do not alter the job. An
// area that cannot be read is left out: with three codes and one unreadable, page is called twice.
bool AreaListScreen::runAreaPrint(PrintJob job, const std::function<void(CoRpt&, ClsTOMJyokyo&)>& page) {
    const QList<qint32> codes = m_pane->selectedCodes();
    job.addPages = [this, codes, page](CoRpt& obRpt) {
        for (qint32 code : codes) {
            ClsTOMJyokyo area;
            if (ReadHijunKakakuArea(*m_db, code, area))
                page(obRpt, area);
        }
    };
    return runPrint(job);
}

// Preview passes 1 and printing 0. Any other id gives false, so that the caller can go on looking
// for its tool.
bool AreaListScreen::runPrintTool(const QString& id, const std::function<void(qint32)>& print) {
    if (id == QStringLiteral("ID_FILE_PREVIEW"))
        print(1);
    else if (id == QStringLiteral("ID_FILE_PRINT"))
        print(0);
    else
        return false;
    return true;
}

// Takes no tool; the false makes onToolClick report the id as unknown.
bool AreaListScreen::dispatchTool(const QString&) {
    return false;
}

// File tools come first, then the selection commands, then dispatchTool; an id that none of them
// takes is reported.
void AreaListScreen::onToolClick(const QString& id) {
    try {
        if (runFileTool(this, id, [this] { saveOpenArea(); }))
            return;
        if (id == QStringLiteral("ID_EDIT_SELECT")) {
            m_pane->selectAll();
        } else if (id == QStringLiteral("ID_EDIT_SELECTAS")) {
            m_pane->invertSelection();
        } else if (id == QStringLiteral("ID_EDIT_SELECTCLA")) {
            m_pane->clearSelection();
        } else if (!dispatchTool(id)) {
            m_tools->reportUnknownTool(id);
        }
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void AreaListScreen::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A show event comes each time a hidden screen appears again, but the pane sizes are restored
    // and onShown is called only the first time.
    if (m_shownOnce)
        return;
    // Set before the work below, so that a show event arriving during it does not start it again.
    m_shownOnce = true;
    quietly([this] {
        // Laid out first, so that the width is taken from the screen's real extent.
        layout()->activate();
        RestorePaneWidth(this, m_spt, kPaneSplitter, 0, m_defaultListWidth);
        RestorePaneHeight(this, m_spt, kPaneSplitter, 0);
    });
    onShown();
}

void AreaListScreen::closeEvent(QCloseEvent* event) {
    // A close event after the cleanup is simply accepted, so that the databases and the caller are
    // not handled twice.
    if (m_unloaded) {
        event->accept();
        return;
    }
    // A figure refused keeps the screen, the user in the box to correct it.
    if (!takeTypedEntry(this)) {
        event->ignore();
        return;
    }
    if (!saveOrLeaveUnsaved([this] { return saveAreaRaising(); }, closeUnsavedQuestion(), userChanged())) {
        event->ignore();
        return;
    }
    // All that can keep the screen open lies above this line; from here on the close goes through.
    m_unloaded = true;
    // Closed in the reverse of the order in Disp. A failure here is swallowed, so m_db is still
    // closed after it.
    quietly([this] { closeDatabases(); });
    CloseDatabase(m_db);
    // Disp can close the screen before it was ever shown; there is then no laid-out width worth
    // keeping.
    if (m_shownOnce)
        quietly([this] { SavePaneWidth(this, m_spt, kPaneSplitter, 0); });
    QWidget* obFrm = m_obFrm;
    // Emptied before the caller is shown, so that nothing started by showCaller finds it still
    // set.
    m_obFrm = nullptr;
    showCaller(obFrm);
    event->accept();
}

}  // namespace pel
