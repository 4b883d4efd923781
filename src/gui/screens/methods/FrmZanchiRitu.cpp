/*
 * Runs a modal editor over one grid sheet that is read from and written back to ZanchiRitu.MDB.
 * The constructor builds the window once; Disp opens the database, loads the sheet, runs the
 * window and closes the database after it. The toolbar's way back, the Escape key and the close
 * box all meet in closeEvent, which saves through SaveData before the dialog may finish. m_db has
 * to stay open for as long as the window is shown, and m_saved keeps one showing from being saved
 * twice.
 */
#include "gui/screens/methods/FrmZanchiRitu.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/CaseScreen.h"
#include "gui/shell/MDIFormMain.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

namespace pel {

FrmZanchiRitu::FrmZanchiRitu(QWidget* owner) : QDialog(owner), m_tools(new ToolBarSet(this)) {
    setObjectName(QStringLiteral("FrmZanchiRitu"));
    setWindowTitle(QStringLiteral("残地補正率登録"));
    ToolBarSet& t = *m_tools;
    t.addMenu(QStringLiteral("ID_FILE"), QStringLiteral("ﾌｧｲﾙ(&F)"));
    t.addTool(QStringLiteral("ID_FILE"), QStringLiteral("ID_FILE_HOME"), QStringLiteral("戻る(&H)..."));
    t.addBand(QStringLiteral("標準"));
    t.addToBand(QStringLiteral("標準"), QStringLiteral("ID_FILE_HOME"));
    connect(m_tools, &ToolBarSet::ToolClick, this, &FrmZanchiRitu::onToolClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(t.widget());
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("PanTitle"));
    m_title->setFrameShape(QFrame::StyledPanel);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);
    m_title->setMargin(4);
    layout->addWidget(m_title);

    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("PanSpread_1"));
    auto* panelLayout = new QVBoxLayout(panel);
    panelLayout->setContentsMargins(0, 0, 7, 7);
    m_view = new GridView(m_sheet.grid());
    m_view->setObjectName(QStringLiteral("Spd_1"));
    panelLayout->addWidget(m_view);
    layout->addWidget(panel, 1);

    // Room for the titles and ten ranges of ten urgencies; the rest scrolls.
    int width = m_view->verticalBar()->sizeHint().width() + m_view->colPixels(4) + 16;
    // Column 0 was counted above with colPixels(4), so this loop starts at 1; the rows below start
    // at 0 because the heading row's height comes from the grid.
    for (int c = 1; c <= ZanchiRituSheet::kTitleCols + 10; ++c)
        width += m_view->colPixels(m_sheet.grid().colWidth(c));
    int height = m_view->horizontalBar()->sizeHint().height() + 16;
    for (int r = 0; r <= ZanchiRituSheet::kTitleRows + 10; ++r)
        height += m_view->rowPixels(m_sheet.grid().rowHeight(r));
    m_view->setMinimumSize(width, height);
    RestoreFormPos(this);
}

FrmZanchiRitu::~FrmZanchiRitu() {
    SaveFormPos(this);
    CloseDatabase(m_db);
}

// Without arguments the kind is 1. The empty result does not tell the caller whether the editor
// was shown.
QVariant FrmZanchiRitu::Disp(QWidget*, const QString& szPath, const QVariantList& vArgs) {
    Disp(szPath, vArgs.isEmpty() ? 1 : CLng(NzVal(vArgs.first())));
    return QVariant();
}

void FrmZanchiRitu::Disp(const QString& szPath, qint32 nHoseiKubun) {
    // The table has one kind only.
    (void)nHoseiKubun;
    // The form can be shown again after a close; a flag left True from the last showing would let
    // closeEvent skip the save.
    m_saved = false;
    // A table that was not read must not be written: the grid would replace it.
    if (!OpenCheckedDatabase(m_db, AddBackslash(szPath) + QStringLiteral("ZanchiRitu.MDB"), false, false, true)) {
        CloseDatabase(m_db);
        return;
    }
    try {
        m_sheet.Load(*m_db);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        CloseDatabase(m_db);
        return;
    }
    m_title->setText(QStringLiteral(" ") + ZanchiRituSheet::KindName(m_sheet.kind()));
    // The first urgency is where typing begins.
    m_sheet.grid().setActiveCell(1, ZanchiRituSheet::kTitleRows + 1);
    // ... with the range bounds above it in sight.
    m_sheet.grid().setTopRow(1);
    m_sheet.grid().setLeftCol(1);
    setWindowTitle(QStringLiteral("残地補正率登録:【") + szPath + QStringLiteral("】"));
    // Taken after the load and the cell settings, just before the user gets the window, so that
    // closeEvent compares with what was first shown.
    m_asLoaded.take(this);
    // Returns after the window has closed. closeEvent saves into m_db during this call, so the
    // database is closed after it and not before.
    runModal(*this);
    CloseDatabase(m_db);
}

bool FrmZanchiRitu::SaveData() {
    // Nothing open means nothing to write; answering True lets the window close.
    if (!m_db)
        return true;
    try {
        const BusyPointer busy;
        m_sheet.Save(*m_db);
        return true;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

void FrmZanchiRitu::onToolClick(const QString& id) {
    if (id == QStringLiteral("ID_FILE_HOME"))
        close();
    else
        m_tools->reportUnknownTool(id);
}

// QDialog turns Escape into reject, which by itself would end the dialog without the save; sent
// through close(), it takes the same path as the close box.
void FrmZanchiRitu::reject() {
    close();
}

void FrmZanchiRitu::closeEvent(QCloseEvent* event) {
    if (!m_saved &&
        !saveOrLeaveUnsaved([this] { return SaveData(); }, closeUnsavedQuestion(), m_asLoaded.changedWhenAsked(this))) {
        event->ignore();
        return;
    }
    // Set before done(), so that a further close event of this showing passes straight through
    // instead of saving or asking again.
    m_saved = true;
    event->accept();
    done(QDialog::Accepted);
}

}  // namespace pel
