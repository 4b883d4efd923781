/*
 * Shows the pages of a finished report in a modal window, where the user can page, zoom and print.
 * The document is shared by the dialog, which prints it, and the embedded view, which draws it and
 * holds the current page and zoom; the labels and buttons are set from the view's state. The
 * caller hands over the pages first, then refreshes the buttons, then calls Disp. Page numbers
 * count from 1 here, while the document's own page index counts from 0.
 */
#include "gui/reports/KP_PREV.h"

#include "core/areas/AreaList.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/common/MduWnd.h"
#include "gui/platform/TypedEntry.h"
#include "gui/reports/ReportPainter.h"
#include "gui/reports/ReportPrinter.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace pel {

namespace {

// These limits bound both setZoom and the percentage list, so each listed value is accepted
// unchanged.
constexpr int kSmallestZoom = 25;
constexpr int kLargestZoom = 400;

QPushButton* command(const QString& caption, const char* name) {
    auto* button = new QPushButton(caption);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    return button;
}

// JisB4 is the Japanese B4, a different size from the ISO one; a paper outside these three gives
// an empty name.
QString paperName(const QPageSize& paper) {
    switch (paper.id()) {
    case QPageSize::JisB4: return QStringLiteral("B4");
    case QPageSize::A3: return QStringLiteral("A3");
    case QPageSize::A4: return QStringLiteral("A4");
    default: return QString();
    }
}

}  // namespace

// The page shown at a zoom: a percentage of its size on paper, or the whole page in the window.
class PreviewView : public QScrollArea {
public:
    // The scroll area owns the label but does not resize it, since widgetResizable is off by
    // default; render therefore sizes it after each change.
    PreviewView() {
        setObjectName(QStringLiteral("VsP"));
        setAlignment(Qt::AlignCenter);
        setBackgroundRole(QPalette::Dark);
        m_sheet = new QLabel;
        m_sheet->setObjectName(QStringLiteral("VsPPage"));
        m_sheet->setStyleSheet(QStringLiteral("background: white; border: 1px solid #606060;"));
        setWidget(m_sheet);
    }

    // A new document starts at page 1 and keeps the current zoom and mode. The view shares
    // ownership, so the pages live as long as it needs them.
    void setPages(std::shared_ptr<const ReportPages> pages) {
        m_pages = std::move(pages);
        m_page = 1;
        render();
    }
    int pageCount() const { return m_pages ? m_pages->pageCount() : 0; }
    int page() const { return m_page; }
    // The number is not checked here: render blanks the sheet for one outside the document, so
    // callers keep it in range.
    void setPage(int page) {
        m_page = page;
        render();
    }
    int zoom() const { return m_zoom; }
    // Choosing a percentage also leaves whole-page mode, so a caller that wants the whole page
    // must set that mode afterwards.
    void setZoom(int percent) {
        m_zoom = std::clamp(percent, kSmallestZoom, kLargestZoom);
        m_wholePage = false;
        render();
    }
    // 0 by percentage, 1 the whole page.
    int zoomMode() const { return m_wholePage ? 1 : 0; }
    void setZoomMode(int mode) {
        m_wholePage = mode == 1;
        render();
    }

private:
    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        // Only the whole-page scale depends on the window's size; at a percentage the scroll bars
        // adapt and the image stays valid.
        if (m_wholePage)
            render();
    }

    void render() {
        // Covers a view without a document, as during construction, and an empty document, where
        // even page 1 is out of range.
        if (!m_pages || m_page < 1 || m_page > m_pages->pageCount()) {
            m_sheet->clear();
            m_sheet->resize(0, 0);
            return;
        }
        const QSizeF paper = m_pages->page(m_page - 1).paperSize;
        // A zoom of 100 draws at 96 dots per inch, 50 at 48 and 400 at 384.
        double dpi = 96.0 * m_zoom / 100;
        if (m_wholePage) {
            const QSize room = viewport()->size() - QSize(16, 16);
            // Paper sizes are in points, 72 to the inch, and the smaller ratio makes both sides
            // fit. For A4 of about 595 by 842 points in 800 by 1000 pixels, the height decides: 72
            // × 1000 / 842 is about 85.5 dpi.
            dpi = 72 * std::min(room.width() / paper.width(), room.height() / paper.height());
        }
        // A window smaller than the 16-pixel margin would give zero or negative dots per inch. The
        // floor matters only to the whole-page mode, as the smallest percentage already gives 24.
        dpi = std::max(dpi, 8.0);
        m_sheet->setPixmap(QPixmap::fromImage(reportPageImage(*m_pages, m_page - 1, dpi)));
        m_sheet->resize(m_sheet->sizeHint());
    }

    QLabel* m_sheet;
    std::shared_ptr<const ReportPages> m_pages;
    int m_page = 1;
    int m_zoom = 100;
    bool m_wholePage = true;
};

KP_PREV::KP_PREV(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint) {
    setObjectName(QStringLiteral("KP_PREV"));
    setWindowTitle(QStringLiteral("印刷イメージ"));
    setModal(true);

    m_zoomMode = new QComboBox;
    m_zoomMode->setObjectName(QStringLiteral("cmbZoomMode"));
    m_zoomMode->setMinimumWidth(110);
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("cmbZoom"));
    m_zoom->setMinimumWidth(80);
    auto* close = command(QStringLiteral("閉じる(&C)"), "CSCmdBtn1_0");
    auto* printAll = command(QStringLiteral("全ページ印刷(&A)"), "CsCmdPrintAll");
    auto* printSingle = command(QStringLiteral("表示ページ印刷(&P)"), "CsCmdPrintSingle");
    auto* copies = new WholeNumberBox;
    copies->setFieldName(QStringLiteral("部数"));
    m_copies = copies;
    m_copies->setObjectName(QStringLiteral("ImNumber1_1"));
    m_copies->setRange(0, 999);
    m_copies->setValue(1);
    m_copies->setAlignment(Qt::AlignRight);
    m_copies->setMinimumWidth(50);

    auto* top = new QHBoxLayout;
    top->addWidget(m_zoomMode);
    top->addWidget(m_zoom);
    top->addSpacing(16);
    top->addWidget(printAll);
    top->addWidget(printSingle);
    top->addWidget(m_copies);
    top->addWidget(new QLabel(QStringLiteral("部数")));
    top->addStretch();
    top->addWidget(close);

    m_view = new PreviewView;

    m_first = command(QStringLiteral("|◀"), "Command4");
    m_previous = command(QStringLiteral("◀"), "Command3");
    m_next = command(QStringLiteral("▶"), "Command2");
    m_last = command(QStringLiteral("▶|"), "Command1");
    m_page = new QLabel(QStringLiteral("1"));
    m_page->setObjectName(QStringLiteral("lblPage"));
    m_page->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_page->setMinimumWidth(30);
    m_maxPage = new QLabel;
    m_maxPage->setObjectName(QStringLiteral("lblMaxPage"));
    m_maxPage->setMinimumWidth(30);
    m_paperInfo = new QLabel;
    m_paperInfo->setObjectName(QStringLiteral("LblPaperInfo"));
    m_paperInfo->hide();
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(m_first);
    bottom->addWidget(m_previous);
    bottom->addWidget(m_page);
    bottom->addWidget(new QLabel(QStringLiteral("／")));
    bottom->addWidget(m_maxPage);
    bottom->addWidget(m_next);
    bottom->addWidget(m_last);
    bottom->addStretch();
    bottom->addWidget(m_paperInfo);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_view, 1);
    layout->addLayout(bottom);

    connect(m_first, &QPushButton::clicked, this, &KP_PREV::firstPage);
    connect(m_previous, &QPushButton::clicked, this, &KP_PREV::previousPage);
    connect(m_next, &QPushButton::clicked, this, &KP_PREV::nextPage);
    connect(m_last, &QPushButton::clicked, this, &KP_PREV::lastPage);
    // The activated signal comes only from the user's choice, so indexes set in code, as in
    // fillZoomLists and zoomChosen, do not run these handlers.
    connect(m_zoom, &QComboBox::activated, this, &KP_PREV::zoomChosen);
    connect(m_zoomMode, &QComboBox::activated, this, &KP_PREV::zoomModeChosen);
    connectTakingTyped(printAll, [this] { printPages(true); });
    connectTakingTyped(printSingle, [this] { printPages(false); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    leaveTypedFor(close);

    resize(900, 760);
    DisableImNumSpin(this);
    RestoreFormPos(this);
    fillZoomLists();
}

KP_PREV::~KP_PREV() = default;

// The dialog keeps its own reference for printing and the paper label. Both references must change
// together, or the window would print something other than it shows.
void KP_PREV::setPages(std::shared_ptr<const ReportPages> pages) {
    m_pages = std::move(pages);
    m_view->setPages(m_pages);
}

int KP_PREV::pageCount() const {
    return m_view->pageCount();
}

int KP_PREV::shownPage() const {
    return m_view->page();
}

void KP_PREV::setCopies(int nCopies) {
    m_copies->setValue(nCopies);
}

// Call it after setPages: the count is read from the view, and the fixed "1" is right because
// setPages has gone back to the first page.
void KP_PREV::Refresh_Botton() {
    m_page->setText(QStringLiteral("1"));
    m_maxPage->setText(QString::number(pageCount()));
    const bool paging = pageCount() >= 2;
    for (QPushButton* b : {m_first, m_previous, m_next, m_last})
        b->setEnabled(paging);
}

void KP_PREV::Disp() {
    fillZoomLists();
    showPaperInfo();
    // The zoom the percentage list starts from; the page itself opens whole.
    m_view->setZoom(100);
    m_view->setZoomMode(1);
    runModal(*this);
    SaveFormPos(this);
}

void KP_PREV::fillZoomLists() {
    m_zoomMode->clear();
    // The order is the mode number itself: index 0 is by percentage and 1 the whole page, as
    // zoomModeChosen passes the index straight on.
    m_zoomMode->addItems({QStringLiteral("表示倍率"), QStringLiteral("ページ全体")});
    m_zoomMode->setCurrentIndex(1);
    m_view->setZoomMode(1);
    m_zoom->clear();
    for (int percent = kSmallestZoom; percent <= kLargestZoom; percent += 25)
        m_zoom->addItem(QString::number(percent));
    // No percentage is selected while the whole page is shown.
    m_zoom->setCurrentIndex(-1);
}

void KP_PREV::showPaperInfo() {
    if (!m_pages || m_pages->pageCount() == 0) {
        m_paperInfo->clear();
        return;
    }
    // The first page speaks for the document, even if later pages differ in paper or orientation.
    const PrintedPage& page = m_pages->page(0);
    m_paperInfo->setText((page.orientation == QPageLayout::Landscape ? QStringLiteral("横") : QStringLiteral("縦")) +
                         QLatin1Char(' ') + paperName(page.paper));
}

void KP_PREV::firstPage() {
    try {
        m_view->setPage(1);
        m_page->setText(QString::number(shownPage()));
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
}

void KP_PREV::previousPage() {
    try {
        // The test is needed although stepStates disables the button on page 1: firstPage and
        // Refresh_Botton can leave it enabled there.
        if (shownPage() > 1)
            m_view->setPage(shownPage() - 1);
        stepStates();
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
}

void KP_PREV::nextPage() {
    try {
        // On the last page nothing moves, for example 5 >= 6 fails on page 5 of 5, and stepStates
        // then disables the button.
        if (pageCount() >= shownPage() + 1)
            m_view->setPage(shownPage() + 1);
        stepStates();
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
}

void KP_PREV::lastPage() {
    try {
        m_view->setPage(pageCount());
        m_page->setText(QString::number(shownPage()));
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
}

// Recomputes both buttons from the page reached, so stepping back from the last page enables
// "next" again.
void KP_PREV::stepStates() {
    m_page->setText(QString::number(shownPage()));
    m_next->setEnabled(shownPage() != pageCount());
    m_previous->setEnabled(shownPage() != 1);
}

void KP_PREV::zoomChosen() {
    try {
        const QString text = m_zoom->currentText();
        if (!text.isEmpty()) {
            // setZoom has already left whole-page mode; the next line only brings the mode list
            // into step.
            m_view->setZoom(text.toInt());
            m_zoomMode->setCurrentIndex(0);
        }
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
}

void KP_PREV::zoomModeChosen() {
    try {
        // Going back to the percentage mode uses the last zoom set, which is 100 if none has been
        // chosen since Disp.
        m_view->setZoomMode(m_zoomMode->currentIndex());
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
}

void KP_PREV::printPages(bool all) {
    try {
        // The copies typed are taken by the button's click (connectTakingTyped): one refused asks
        // nothing and prints nothing, the user left in the box.
        const int copies = std::max(m_copies->value(), 1);
        const QString question = (all ? QStringLiteral("全ページを［") : QStringLiteral("表示しているページを［")) +
                                 QString::number(copies) + QStringLiteral("部］印刷します。\u3000よろしいですか？");
        if (MsgBox(question, vbQuestion | vbYesNo) != vbYes || !m_pages)
            return;
        // The range is inclusive and counts from 1: all of a 5-page document is 1 to 5, page 3
        // alone is 3 to 3.
        const int first = all ? 1 : shownPage();
        const int last = all ? pageCount() : shownPage();
        // Declared outside the if so that the pointer object lasts through the printing; an
        // exception destroys it before the error message appears.
        std::unique_ptr<BusyPointer> busy;
        if (all)
            busy = std::make_unique<BusyPointer>();
        printReportPages(*m_pages, first, last, copies);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void KP_PREV::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The count is read again at each showing, so the label matches the document held at that
    // moment.
    m_maxPage->setText(QString::number(pageCount()));
}

}  // namespace pel
