/*
 * Shows a grid model through four table panes set two by two, so that frozen rows and columns stay
 * in place while the rest scrolls. The panes and headers pass mouse and keys to the view, which
 * first closes an open editor, then asks the model to move, select or change cells; the model's
 * signals come back to slots that bring the panes into line. The panes share one selection model,
 * and the left and top panes copy the main pane's scroll position. The grid counts rows and
 * columns from 1, with 0 for the headers, while Qt counts cells from 0.
 */
#include "gui/platform/GridView.h"

#include "gui/platform/GridDelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QToolTip>
#include <QWheelEvent>
#include <algorithm>

namespace pel {

// One of the four panes. It leaves moving the active cell, selecting and starting edits to its
// grid view, so that every move the user makes goes through the grid's LeaveCell event and every
// block is the grid's own, and it never scrolls by itself: the view scrolls the main pane and the
// others follow it.
class GridPane : public QTableView {
public:
    // The pane number fixes which rows and columns this table hides, which headers it shows and
    // whether it may scroll on request.
    GridPane(GridView* owner, GridView::Pane which) : QTableView(owner), m_owner(owner), m_which(which) {}
    GridView::Pane which() const { return m_which; }
    // state() is protected in Qt's view class, so the pane has to answer for itself whether an
    // editor is open in it.
    bool editing() const { return state() == EditingState; }
    // Qt calls this when the current cell changes or an editor opens. A side pane that obeyed
    // would drift away from the main pane, whose position it has to copy.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        if (m_which == GridView::Pane::Main)
            QTableView::scrollTo(index, hint);
    }
    // Qt's own search would jump to a cell whose text starts with the typed letters, moving the
    // current cell without asking the grid.
    void keyboardSearch(const QString&) override {}

protected:
    // Answering the current cell makes the base class's cursor moves come to nothing, including
    // those asked for when an editor closes towards a next cell.
    QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override { return currentIndex(); }
    // The base class is left out on purpose: it would set the current cell and the selection
    // itself before the grid could refuse the move.
    void mousePressEvent(QMouseEvent* event) override {
        m_owner->cellPressed(this, indexAt(event->position().toPoint()), event->button(), event->modifiers(),
                             event->globalPosition().toPoint());
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // A move with the left button held extends the block; without it the base class still gets
        // the event.
        if (event->buttons() & Qt::LeftButton)
            m_owner->cellDragged(this, event->position().toPoint());
        else
            QTableView::mouseMoveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_owner->cellReleased(indexAt(event->position().toPoint()));
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton)
            m_owner->cellDoubleClicked(this, indexAt(event->position().toPoint()), event->modifiers(),
                                       event->globalPosition().toPoint());
    }
    // A key the grid view does not handle goes on to the table, whose AnyKeyPressed trigger opens
    // an entry editor with the typed character.
    void keyPressEvent(QKeyEvent* event) override {
        bool handled = false;
        m_owner->cellKey(event, &handled);
        if (!handled)
            QTableView::keyPressEvent(event);
    }

private:
    GridView* m_owner;
    GridView::Pane m_which;
};

// A header of a pane that lights the sections of the active cell and of the block.
class GridHeader : public QHeaderView {
public:
    // The header keeps its owner because the lit sections depend on the grid's active cell and
    // block, which Qt's header does not know.
    GridHeader(Qt::Orientation orientation, GridView* owner, QWidget* parent)
        : QHeaderView(orientation, parent), m_owner(owner) {}

    // A shown header has the breadth applyGeometry fixes, which is all its table view takes from
    // the hint. Measured, the hint is the texts of up to two hundred sections laid out again
    // after every change to the sections, at each layout of the pane.
    QSize sizeHint() const override {
        // Equal minimum and maximum mean that setFixedHeight has been called, so the height is
        // settled and no text needs measuring. Until then the base class works out the hint.
        if (orientation() == Qt::Horizontal && minimumHeight() == maximumHeight())
            return QSize(defaultSectionSize(), maximumHeight());
        if (orientation() == Qt::Vertical && minimumWidth() == maximumWidth())
            return QSize(maximumWidth(), defaultSectionSize());
        return QHeaderView::sizeHint();
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        // The style leaves the painter in a state of its own after drawing the section.
        painter->save();
        QHeaderView::paintSection(painter, rect, logicalIndex);
        painter->restore();
        // Qt's section 0 is the grid's row or column 1, hence the added one.
        if (!m_owner->headerLit(orientation(), logicalIndex + 1))
            return;
        const QColor light = gridQColor(vbHighlight);
        painter->save();
        // An alpha of 48 out of 255 tints the section by about a fifth, so the text already drawn
        // under it stays readable.
        painter->fillRect(rect, QColor(light.red(), light.green(), light.blue(), 48));
        // A bar on the side that faces the cells.
        const QRect bar = orientation() == Qt::Horizontal ? QRect(rect.left(), rect.bottom() - 1, rect.width(), 2)
                                                          : QRect(rect.right() - 1, rect.top(), 2, rect.height());
        painter->fillRect(bar, light);
        painter->restore();
    }

private:
    GridView* m_owner;
};

namespace {

// Added to the width of a shown column and taken off again when a dragged width is read back, so
// colPixels and colUnits have to use the same value.
constexpr int kPaddingPixels = 5;

// Gives the button number handed to the grid with a mouse press: left 1, right 2, middle 4, and 0
// for other buttons.
int mouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

// Packs the modifier keys into one number by adding Shift 1, Ctrl 2 and Alt 4, so Ctrl+Shift gives
// 3.
int shiftCode(Qt::KeyboardModifiers mods) {
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) | (mods & Qt::AltModifier ? 4 : 0);
}

// Whether a press on the header grips the edge of a column to resize it (rows keep their height).
bool onResizeHandle(const QHeaderView* header, const QPoint& at) {
    // Tells a resize from a click on the section, because headerPressed must not swallow a press
    // that Qt's header needs for dragging an edge. With a section from 100 to 179 and a grip of 4,
    // positions 177 to 179 grip its own right edge and 100 to 103 grip the column before it.
    if (header->orientation() != Qt::Horizontal)
        return false;
    const int pos = at.x();
    const int logical = header->logicalIndexAt(pos);
    if (logical < 0)
        return false;
    const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
    const int start = header->sectionViewportPosition(logical);
    if (pos > start + header->sectionSize(logical) - grip)
        return true;
    if (pos >= start + grip)
        return false;
    // The left edge grips the shown column before it, when there is one.
    for (int visual = header->visualIndex(logical) - 1; visual >= 0; --visual) {
        if (!header->isSectionHidden(header->logicalIndex(visual)))
            return true;
    }
    // The left edge of the first shown column has nothing before it to resize, so a press there
    // counts as a click on the column.
    return false;
}

// A header that sizes or hides a section while it may repaint finds where the section starts
// on screen, a walk over every section before it: a grid laid out column after column would cost
// the square of its columns. While its updates are off a header only takes the sizes; it is drawn
// once, whole, when they come back on.
class QuietHeaders {
public:
    // Only headers whose updates are on are switched off and remembered. One that was already
    // quiet stays out of the array, so an inner guard does not wake it while an outer one still
    // needs it quiet.
    QuietHeaders(const std::array<GridPane*, 4>& panes, Qt::Orientation orientation) {
        for (size_t i = 0; i < panes.size(); ++i) {
            QHeaderView* h = orientation == Qt::Horizontal ? panes[i]->horizontalHeader() : panes[i]->verticalHeader();
            if (h->updatesEnabled()) {
                h->setUpdatesEnabled(false);
                m_headers[i] = h;
            }
        }
    }
    ~QuietHeaders() {
        for (QHeaderView* h : m_headers)
            if (h)
                h->setUpdatesEnabled(true);
    }
    // A copy would switch the updates back on when it went, before the first guard had finished
    // its work.
    QuietHeaders(const QuietHeaders&) = delete;
    QuietHeaders& operator=(const QuietHeaders&) = delete;

private:
    std::array<QHeaderView*, 4> m_headers{};
};

}  // namespace

// Makes a grid of its own. The other constructor has finished by the time this body runs, so
// m_grid is set, and parenting the grid to the view ties its lifetime to the view's.
GridView::GridView(QWidget* parent) : GridView(*new GridModel, parent) {
    m_grid->setParent(this);
}

// Works on a grid handed in by the caller, which keeps its owner. The digit width and the panes
// have to exist before syncAll, since that turns grid widths into pixels and writes them to the
// panes.
GridView::GridView(GridModel& grid, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    m_grid = &grid;
    // The advance of the digit 0 is the unit of column width: a width of 10 means room for ten
    // digits.
    m_charWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
    buildPanes();

    GridModel* g = m_grid;
    // Sizes go to the panes first and the geometry follows, because a changed frozen column also
    // changes the fixed width of the corner and left panes.
    connect(g, &GridModel::colsLayoutChanged, this, [this](int a, int b) {
        applyCols(a, b);
        applyGeometry();
    });
    connect(g, &GridModel::rowsLayoutChanged, this, [this](int a, int b) {
        applyRows(a, b);
        applyGeometry();
    });
    connect(g, &GridModel::spansChanged, this, &GridView::applySpans);
    connect(g, &GridModel::frozenChanged, this, &GridView::syncAll);
    connect(g, &GridModel::optionsChanged, this, &GridView::applyOptions);
    // A change of the active cell scrolls to it, while syncs after inserting, removing or a reset
    // leave the view where it is.
    connect(g, &GridModel::activeCellChanged, this, [this] { syncCurrent(true); });
    connect(g, &GridModel::selectionChanged, this, &GridView::syncSelection);
    connect(g, &GridModel::redrawChanged, this, &GridView::onRedrawChanged);
    // Qt reports first and last counted from 0; the slots take the grid's numbers, so both go up
    // by one.
    connect(g, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first + 1, last + 1); });
    connect(g, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { onRowsRemoved(first + 1, last + 1); });
    connect(g, &QAbstractItemModel::columnsInserted, this,
            [this](const QModelIndex&, int first, int last) { onColsInserted(first + 1, last + 1); });
    connect(g, &QAbstractItemModel::columnsRemoved, this,
            [this](const QModelIndex&, int first, int last) { onColsRemoved(first + 1, last + 1); });
    connect(g, &QAbstractItemModel::modelReset, this, &GridView::syncAll);
    connect(qApp, &QApplication::focusChanged, this, &GridView::onFocusChanged);
    g->setDisplay(this);
    syncAll();
}

// Cuts the ties in both directions. A grid handed in from outside can outlive the view, so it must
// not keep the view as its display, and its signals must not reach a half-destroyed object.
GridView::~GridView() {
    if (m_grid) {
        m_grid->setDisplay(nullptr);
        disconnect(m_grid, nullptr, this, nullptr);
    }
    // The children lose the focus while they are destroyed, which the application would otherwise
    // still report to this view.
    disconnect(qApp, &QApplication::focusChanged, this, &GridView::onFocusChanged);
    // The panes, bars and the grid go after this object has stopped being a GridView: nothing
    // they signal on the way may reach it.
    const QList<QObject*> parts = findChildren<QObject*>();
    for (QObject* part : parts)
        disconnect(part, nullptr, this, nullptr);
}

// Builds the panes, their headers and delegates, and wires the scroll bars. Called once from the
// constructor, with m_grid already set, because the panes take their model here.
void GridView::buildPanes() {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QItemSelectionModel* shared = nullptr;
    for (int i = 0; i < 4; ++i) {
        const Pane which = Pane(i);
        auto* pane = new GridPane(this, which);
        m_panes[size_t(i)] = pane;
        pane->setHorizontalHeader(new GridHeader(Qt::Horizontal, this, pane));
        pane->setVerticalHeader(new GridHeader(Qt::Vertical, this, pane));
        pane->setModel(m_grid);
        // setModel gives a pane a selection model of its own. The first pane's is kept and put
        // into the other three, so the current cell and the block are the same in all four. Qt
        // does not delete a replaced selection model, so that is done here.
        if (!shared) {
            shared = pane->selectionModel();
        } else {
            QItemSelectionModel* own = pane->selectionModel();
            pane->setSelectionModel(shared);
            delete own;
        }
        // A delegate sits at the same position in its array as its pane, which beginEdit and
        // commitOpenEditor rely on to pair the two.
        m_delegates[size_t(i)] = new GridDelegate(this);
        pane->setItemDelegate(m_delegates[size_t(i)]);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // In pixel mode a scroll bar's value is an offset in pixels, directly comparable with a
        // section's start position. wholeScroll and scrollToCell depend on that.
        pane->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        pane->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        pane->setAutoScroll(false);
        // With this on, Qt turns a Tab into a key press for the pane instead of moving the focus,
        // so cellKey gets to decide where it goes.
        pane->setTabKeyNavigation(true);
        pane->setWordWrap(false);
        pane->setCornerButtonEnabled(false);
        // The view selects blocks and opens edits (F2, double clicks) itself; typing opens an entry.
        pane->setSelectionMode(QAbstractItemView::NoSelection);
        pane->setEditTriggers(QAbstractItemView::AnyKeyPressed);
        pane->setGridStyle(Qt::SolidLine);
        QHeaderView* h = pane->horizontalHeader();
        QHeaderView* v = pane->verticalHeader();
        h->setSectionsClickable(false);
        v->setSectionsClickable(false);
        h->setHighlightSections(false);
        v->setHighlightSections(false);
        // Qt's default minimum would widen narrow columns and rows beyond the size the grid asks
        // for.
        h->setMinimumSectionSize(1);
        v->setMinimumSectionSize(1);
        // Column edges can be dragged by the user, row heights cannot; onResizeHandle follows the
        // same split.
        h->setSectionResizeMode(QHeaderView::Interactive);
        v->setSectionResizeMode(QHeaderView::Fixed);
        h->setDefaultAlignment(Qt::AlignCenter);
        h->setVisible(which == Pane::Corner || which == Pane::Top);
        v->setVisible(which == Pane::Corner || which == Pane::Left);
        connect(h, &QHeaderView::sectionResized, this, &GridView::onHeaderResized);
        // Presses on a header arrive at its viewport, so that is where eventFilter has to listen.
        h->viewport()->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        // The main pane's viewport is left out because the filter passes wheel events on to it; it
        // scrolls by itself.
        if (which != Pane::Main)
            pane->viewport()->installEventFilter(this);
        // The filter on the pane itself catches the focus coming in by Tab.
        pane->installEventFilter(this);
    }

    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    layout->addWidget(m_panes[size_t(Pane::Corner)], 0, 0);
    layout->addWidget(m_panes[size_t(Pane::Top)], 0, 1);
    layout->addWidget(m_panes[size_t(Pane::Left)], 1, 0);
    layout->addWidget(m_panes[size_t(Pane::Main)], 1, 1);
    // The vertical bar spans both pane rows and the horizontal bar both pane columns, though what
    // they move is the main pane.
    layout->addWidget(m_vbar, 0, 2, 2, 1);
    layout->addWidget(m_hbar, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);

    // The main pane's own scroll bars are hidden; these stand for them, and the panes beside and
    // above it follow its position.
    QTableView* main = pane(Pane::Main);
    // The main pane's own bars hold the true position even though they are hidden. The visible
    // bars and the side panes are copies of it.
    QScrollBar* iv = main->verticalScrollBar();
    QScrollBar* ih = main->horizontalScrollBar();
    // Each range reaches to a position where a row (column) starts, so that the last rows can be
    // scrolled up with the first one shown whole.
    connect(iv, &QScrollBar::rangeChanged, this, [this, iv] {
        fitScrollRange(iv, Qt::Vertical);
        updateBars();
    });
    connect(ih, &QScrollBar::rangeChanged, this, [this, ih] {
        fitScrollRange(ih, Qt::Horizontal);
        updateBars();
    });
    connect(iv, &QScrollBar::valueChanged, this, [this](int value) { snapScroll(Qt::Vertical, value); });
    connect(ih, &QScrollBar::valueChanged, this, [this](int value) { snapScroll(Qt::Horizontal, value); });
    // The way back, from the hidden bar to the visible one, goes through snapScroll. The circle
    // ends by itself, since a scroll bar set to the value it already has emits nothing.
    connect(m_vbar, &QScrollBar::valueChanged, iv, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, ih, &QScrollBar::setValue);
    // The followers' ranges settle after the main pane's: keep them aligned.
    QScrollBar* leftBar = pane(Pane::Left)->verticalScrollBar();
    QScrollBar* topBar = pane(Pane::Top)->horizontalScrollBar();
    // A follower whose range was too short has clamped its value, so once the range changes it
    // takes the main pane's position again.
    connect(leftBar, &QScrollBar::rangeChanged, this, [this, leftBar] {
        fitScrollRange(leftBar, Qt::Vertical);
        leftBar->setValue(pane(Pane::Main)->verticalScrollBar()->value());
    });
    connect(topBar, &QScrollBar::rangeChanged, this, [this, topBar] {
        fitScrollRange(topBar, Qt::Horizontal);
        topBar->setValue(pane(Pane::Main)->horizontalScrollBar()->value());
    });
    updateBars();
}

QTableView* GridView::pane(Pane which) const {
    return m_panes[size_t(which)];
}

// Picks the pane that shows a cell. With two frozen columns and one frozen row, column 2 row 1 is
// in the corner, column 3 row 1 in the top pane, column 2 row 2 in the left and column 3 row 2 in
// the main pane. A header number 0 counts as not frozen.
GridView::Pane GridView::paneOf(int col, int row) const {
    const bool frozenCol = col >= 1 && col <= m_grid->colsFrozen();
    const bool frozenRow = row >= 1 && row <= m_grid->rowsFrozen();
    if (frozenRow)
        return frozenCol ? Pane::Corner : Pane::Top;
    return frozenCol ? Pane::Left : Pane::Main;
}

// With a digit 7 pixels wide, a width of 10 gives 10 * 7 + 5 = 75 pixels. A width of 0 or less
// gives 0 without the padding, so such a column takes no room.
int GridView::colPixels(double width) const {
    return width <= 0 ? 0 : qRound(width * m_charWidth) + kPaddingPixels;
}

// The reverse of colPixels: 75 pixels at 7 per digit give 10 again. Anything up to the padding
// counts as 0, so no negative width reaches the grid.
double GridView::colUnits(int pixels) const {
    return pixels <= kPaddingPixels ? 0.0 : (pixels - kPaddingPixels) / m_charWidth;
}

// Heights are in points, 72 to the inch: a height of 15 on a 96 dpi screen gives 20 pixels.
int GridView::rowPixels(double height) const {
    return height <= 0 ? 0 : qRound(height * logicalDpiY() / 72.0);
}

// Turns the grid's numbers into a Qt index. A header or an unset position gives an invalid index,
// which callers test for instead of checking the numbers again.
QModelIndex GridView::modelIndex(int col, int row) const {
    if (col < 1 || row < 1)
        return QModelIndex();
    return m_grid->index(row - 1, col - 1);
}

// The top and main panes start after the frozen columns, so they hide them. The corner and left
// panes hide nothing in return: the fixed width set in applyGeometry cuts off the columns beyond
// the frozen ones.
bool GridView::paneHidesCol(Pane which, int col) const {
    return (which == Pane::Top || which == Pane::Main) && col <= m_grid->colsFrozen();
}

bool GridView::paneHidesRow(Pane which, int row) const {
    return (which == Pane::Left || which == Pane::Main) && row <= m_grid->rowsFrozen();
}

// ---- Layout from the grid -----------------------------------------------------------------------

void GridView::syncAll() {
    const bool wasApplying = m_applying;
    // While this flag is set, onHeaderResized ignores size changes, which would otherwise be sent
    // back to the grid as if the user had dragged a column. The old value is restored rather than
    // cleared, because applyCols and applyRows set the flag again inside this call.
    m_applying = true;
    applyOptions();
    applyCols(0, m_grid->MaxCols());
    applyRows(0, m_grid->MaxRows());
    m_applying = wasApplying;
    applySpans();
    applyGeometry();
    syncSelection();
    syncCurrent(false);
}

// Sets shown state and width of columns first to last in the four panes. The range is clamped to
// the grid, so callers may pass a last column beyond its end, and an empty range does nothing.
void GridView::applyCols(int first, int last) {
    const bool wasApplying = m_applying;
    m_applying = true;
    first = std::max(first, 0);
    last = std::min(last, m_grid->MaxCols());
    const QuietHeaders quiet(m_panes, Qt::Horizontal);
    for (int c = first; c <= last; ++c) {
        if (c == 0)
            continue;  // the row headers: applyGeometry
        const bool shown = m_grid->colShown(c);
        const int pixels = colPixels(m_grid->colWidth(c));
        for (GridPane* pane : m_panes) {
            const bool hide = !shown || paneHidesCol(pane->which(), c);
            // The hidden state comes before the width, because a hidden column reports a width of
            // 0. Unchanged values are skipped to spare the header the work.
            if (pane->isColumnHidden(c - 1) != hide)
                pane->setColumnHidden(c - 1, hide);
            if (!hide && pane->columnWidth(c - 1) != pixels)
                pane->setColumnWidth(c - 1, pixels);
        }
    }
    m_applying = wasApplying;
}

// Does for rows what applyCols does for columns, with the frozen rows hidden in the left and main
// panes.
void GridView::applyRows(int first, int last) {
    const bool wasApplying = m_applying;
    m_applying = true;
    first = std::max(first, 0);
    last = std::min(last, m_grid->MaxRows());
    const QuietHeaders quiet(m_panes, Qt::Vertical);
    for (int r = first; r <= last; ++r) {
        if (r == 0)
            continue;  // the column headers: applyGeometry
        const bool shown = m_grid->rowShown(r);
        const int pixels = rowPixels(m_grid->rowHeight(r));
        for (GridPane* pane : m_panes) {
            const bool hide = !shown || paneHidesRow(pane->which(), r);
            if (pane->isRowHidden(r - 1) != hide)
                pane->setRowHidden(r - 1, hide);
            if (!hide && pane->rowHeight(r - 1) != pixels)
                pane->setRowHeight(r - 1, pixels);
        }
    }
    m_applying = wasApplying;
}

// Qt has no way to change spans in bulk, so they are cleared and set afresh. Positions go down by
// one for Qt, the row and column counts stay as they are.
void GridView::applySpans() {
    for (GridPane* pane : m_panes) {
        pane->clearSpans();
        for (const GridSpan& s : m_grid->cellSpans())
            pane->setSpan(s.row - 1, s.col - 1, s.rows, s.cols);
    }
}

void GridView::applyOptions() {
    if (m_grid->selectWholeRows())
        selectWholeActiveRow();
}

// Sizes the headers and the frozen panes. With row headers of 40 pixels and frozen columns of 60
// and 80, the corner and left panes are fixed at 180 pixels wide and the rest of the width is left
// to the top and main panes.
void GridView::applyGeometry() {
    const GridModel& g = *m_grid;
    // The grid may have more frozen columns set than it has columns; the sum below must not ask
    // for widths past the end.
    const int frozenCols = std::min(g.colsFrozen(), g.MaxCols());
    const int frozenRows = std::min(g.rowsFrozen(), g.MaxRows());
    const int headerWidth = g.colShown(0) ? colPixels(g.colWidth(0)) : 0;
    const int headerHeight = g.rowShown(0) ? rowPixels(g.rowHeight(0)) : 0;
    int frozenWidth = 0;
    for (int c = 1; c <= frozenCols; ++c) {
        if (g.colShown(c))
            frozenWidth += colPixels(g.colWidth(c));
    }
    int frozenHeight = 0;
    for (int r = 1; r <= frozenRows; ++r) {
        if (g.rowShown(r))
            frozenHeight += rowPixels(g.rowHeight(r));
    }
    for (GridPane* pane : m_panes) {
        QHeaderView* h = pane->horizontalHeader();
        QHeaderView* v = pane->verticalHeader();
        const bool hasColHeader = pane->which() == Pane::Corner || pane->which() == Pane::Top;
        const bool hasRowHeader = pane->which() == Pane::Corner || pane->which() == Pane::Left;
        // A header that the grid hides, or that has no size, is taken away rather than fixed at
        // zero breadth.
        h->setVisible(hasColHeader && headerHeight > 0);
        v->setVisible(hasRowHeader && headerWidth > 0);
        if (headerHeight > 0)
            h->setFixedHeight(headerHeight);
        if (headerWidth > 0)
            v->setFixedWidth(headerWidth);
    }
    const int width = headerWidth + frozenWidth;
    const int height = headerHeight + frozenHeight;
    QTableView* corner = pane(Pane::Corner);
    QTableView* top = pane(Pane::Top);
    QTableView* left = pane(Pane::Left);
    corner->setFixedSize(width, height);
    top->setFixedHeight(height);
    left->setFixedWidth(width);
    // A side pane without breadth is hidden. With no headers and nothing frozen, the main pane
    // alone remains.
    corner->setVisible(width > 0 && height > 0);
    top->setVisible(height > 0);
    left->setVisible(width > 0);
}

// Copies range, steps and position of the main pane's hidden bars to the visible ones, and hides a
// visible bar that has nothing to scroll.
void GridView::updateBars() {
    QTableView* main = pane(Pane::Main);
    const struct {
        QScrollBar* own;
        QScrollBar* inner;
    } bars[] = {{m_vbar, main->verticalScrollBar()}, {m_hbar, main->horizontalScrollBar()}};
    for (const auto& b : bars) {
        // setRange may clamp the old value and signal it, which would move the main pane before
        // the right value is copied below.
        const QSignalBlocker blocker(b.own);
        b.own->setRange(b.inner->minimum(), b.inner->maximum());
        b.own->setPageStep(b.inner->pageStep());
        b.own->setSingleStep(b.inner->singleStep());
        b.own->setValue(b.inner->value());
        b.own->setVisible(b.inner->maximum() > b.inner->minimum());
    }
}

void GridView::onRowsInserted(int first, int last) {
    // Rows pushed out of (or into) the frozen part change panes as well as the new ones.
    const int count = last - first + 1;
    // With two frozen rows and three rows inserted at row 1, the old rows 1 and 2 become 4 and 5
    // and have to appear in the main pane, so rows 1 to 5 are applied, not just the new 1 to 3. An
    // insertion further down covers only its own rows.
    applyRows(first, std::max(last, m_grid->rowsFrozen() + count));
    applyGeometry();
    syncCurrent(false);
}

void GridView::onRowsRemoved(int first, int /*last*/) {
    // Rows below the removed ones move up and may enter the frozen part: with three frozen rows
    // and row 2 gone, rows 2 and 3 are applied again. When the removal began below the frozen rows
    // the range is empty.
    applyRows(first, m_grid->rowsFrozen());
    applyGeometry();
    syncCurrent(false);
}

void GridView::onColsInserted(int first, int last) {
    const int count = last - first + 1;
    // The same reach as for inserted rows: columns pushed out of the frozen part change panes too.
    applyCols(first, std::max(last, m_grid->colsFrozen() + count));
    applyGeometry();
    syncCurrent(false);
}

void GridView::onColsRemoved(int first, int /*last*/) {
    // As with rows, only columns that may have moved into the frozen part need applying.
    applyCols(first, m_grid->colsFrozen());
    applyGeometry();
    syncCurrent(false);
}

// A new font changes the width of a digit and with it the pixel width of the columns, so the whole
// layout is done again.
void GridView::changeEvent(QEvent* event) {
    QFrame::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        m_charWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
        syncAll();
    }
}

// ---- Active cell and selection ------------------------------------------------------------------

void GridView::syncCurrent(bool scroll) {
    if (!m_grid->redraw())
        return;  // the grid tells again when redraw comes back
    const int col = m_grid->activeCol();
    const int row = m_grid->activeRow();
    // An active cell in a header or outside the grid gives an invalid index, which leaves the
    // panes without a current cell.
    const QModelIndex index =
        (col <= m_grid->MaxCols() && row <= m_grid->MaxRows()) ? modelIndex(col, row) : QModelIndex();
    QItemSelectionModel* selection = pane(Pane::Main)->selectionModel();
    if (selection->currentIndex() != index) {
        m_syncingCurrent = true;
        // NoUpdate keeps the selected block as it is; syncSelection alone sets that.
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_syncingCurrent = false;
    }
    if (scroll && index.isValid())
        scrollToCell(col, row);
    // Crossing a frozen edge changes the pane, and keys go to the pane with the focus. It moves
    // only if the grid already has it, so that a move made by the program does not steal it, and a
    // focus within the right pane, such as an open editor's, stays.
    if (index.isValid() && gridHasFocus()) {
        QTableView* target = pane(paneOf(col, row));
        QWidget* focus = QApplication::focusWidget();
        if (focus && !target->isAncestorOf(focus) && focus != target)
            target->setFocus(Qt::OtherFocusReason);
    }
    if (m_grid->selectWholeRows())
        selectWholeActiveRow();
    // The frame of the active cell and the lit headers move: repaint what shows them.
    repaintPanes();
}

// Puts the grid's block into the shared selection model. A block that lies wholly in a header has
// no valid last cell and clears the selection instead.
void GridView::syncSelection() {
    QItemSelectionModel* selection = pane(Pane::Main)->selectionModel();
    const GridBlock b = m_grid->selection();
    // A block may take in the header row or column, which no pane shows as cells.
    const QModelIndex first = modelIndex(std::max(b.col1, 1), std::max(b.row1, 1));
    const QModelIndex last = modelIndex(b.col2, b.row2);
    if (m_grid->hasSelection() && first.isValid() && last.isValid())
        selection->select(QItemSelection(first, last), QItemSelectionModel::ClearAndSelect);
    else
        selection->clearSelection();
    repaintPanes();
}

// update() only asks for a repaint, and Qt merges several requests into one, so calling this more
// than once per action costs little.
void GridView::repaintPanes() {
    for (GridPane* pane : m_panes) {
        pane->viewport()->update();
        pane->horizontalHeader()->viewport()->update();
        pane->verticalHeader()->viewport()->update();
    }
}

// In whole-row mode the block follows the active cell: column 1 to the last column of its row.
// Comparing first avoids setting the same block again, as this is called on each sync of the
// current cell.
void GridView::selectWholeActiveRow() {
    const int row = m_grid->activeRow();
    if (row < 1 || row > m_grid->MaxRows() || m_grid->MaxCols() < 1)
        return;
    const GridBlock wholeRow{1, row, m_grid->MaxCols(), row};
    if (!m_grid->hasSelection() || m_grid->selection() != wholeRow)
        m_grid->setSelection(wholeRow.col1, wholeRow.row1, wholeRow.col2, wholeRow.row2);
}

// The active cell's row and column are lit even without a block; with one, those between its
// corners are lit too.
bool GridView::headerLit(Qt::Orientation orientation, int n) const {
    const bool horizontal = orientation == Qt::Horizontal;
    if (n == (horizontal ? m_grid->activeCol() : m_grid->activeRow()))
        return true;
    if (!m_grid->hasSelection())
        return false;
    const GridBlock b = m_grid->selection();
    return horizontal ? (n >= b.col1 && n <= b.col2) : (n >= b.row1 && n <= b.row2);
}

// ---- What the user does -------------------------------------------------------------------------

bool GridView::nextShown(int* col, int* row, int dx, int dy, bool wrap) const {
    const GridModel& g = *m_grid;
    const GridSpan from = g.spanAt(*col, *row);
    // Out of the span the move starts in, along the column (row) the move came in by.
    int c = dx > 0 ? from.col + from.cols - 1 : (dx < 0 ? from.col : *col);
    // Starting at the span's edge in the direction of the move takes the first step out of it:
    // from a span over columns 2 to 4, a move right tries column 5 first.
    int r = dy > 0 ? from.row + from.rows - 1 : (dy < 0 ? from.row : *row);
    // The limit, a little more than the number of cells, ends the search when no shown cell can be
    // reached.
    for (int guard = 0; guard < (g.MaxCols() + 2) * (g.MaxRows() + 2); ++guard) {
        c += dx;
        r += dy;
        if (dx != 0 && (c < 1 || c > g.MaxCols())) {
            if (!wrap)
                return false;
            // Wrapping goes to the next row (or the one before) and places the column just outside
            // the grid, so that the next turn of the loop steps onto its first or last column.
            r += dx > 0 ? 1 : -1;
            c = dx > 0 ? 0 : g.MaxCols() + 1;
            if (r < 1 || r > g.MaxRows())
                return false;
            continue;
        }
        if (r < 1 || r > g.MaxRows() || c < 1 || c > g.MaxCols())
            return false;
        if (!g.colShown(c) || !g.rowShown(r))
            continue;
        const GridSpan s = g.spanAt(c, r);
        // A step can still land in the span it started from, for instance after wrapping into
        // another of its rows; that would not be a move.
        if (s.col == from.col && s.row == from.row)
            continue;
        *col = c;
        *row = r;
        return true;
    }
    return false;
}

// The cell of a span through which the user came in. With rows 2 and 3 merged in column 1, a move
// left from column 2 row 3 makes row 2 active, yet the next move right goes back to row 3. The
// remembered spot counts only while the active cell is the same and its span still holds the spot.
GridView::Spot GridView::activeSpot() const {
    const int col = m_grid->activeCol();
    const int row = m_grid->activeRow();
    if (m_spotCell.col == col && m_spotCell.row == row && col >= 1 && row >= 1) {
        const GridSpan s = m_grid->spanAt(col, row);
        if (s.col == col && s.row == row && m_spot.col >= s.col && m_spot.col < s.col + s.cols && m_spot.row >= s.row &&
            m_spot.row < s.row + s.rows)
            return m_spot;
    }
    return Spot{col, row};
}

// The corner of the block that moves when it is extended. It holds only while the grid's block and
// active cell are those recorded with it; after a change from elsewhere, extending starts again at
// the active cell.
GridView::Spot GridView::extentSpot() const {
    if (m_grid->hasSelection() && m_grid->selection() == m_extentBlock && m_extentAnchor.col == m_grid->activeCol() &&
        m_extentAnchor.row == m_grid->activeRow())
        return m_extent;
    return activeSpot();
}

// Moves by up to the given number of shown cells and goes as far as it can: ten steps down with
// four rows left move four. False means that not even one step was possible, which the Tab key
// uses to leave the grid.
bool GridView::step(int dx, int dy, bool extend, bool wrap) {
    Spot at = extend ? extentSpot() : activeSpot();
    // Without an active cell the position is raised to 0 along the move, so that the first step
    // lands on 1, and to 1 across it, so that it lies on a real row or column.
    at.col = std::max(at.col, dx != 0 ? 0 : 1);
    at.row = std::max(at.row, dy != 0 ? 0 : 1);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    bool moved = false;
    for (int i = 0; i < steps; ++i) {
        if (!nextShown(&at.col, &at.row, sx, sy, wrap))
            break;
        moved = true;
    }
    if (!moved)
        return false;
    moveOrExtend(at, extend);
    return true;
}

bool GridView::navigate(int dx, int dy, bool wrap) {
    return step(dx, dy, false, wrap);
}

// Tab at the end of a row (Shift+Tab at its start) goes on to the widget after the grid (before
// it), so that the keys reach what lies beyond a grid as they reach what lies beyond a box.
void GridView::leaveByTab(bool next) {
    // Takes a widget only if Tab could stop there: in the same window, enabled, visible, and
    // neither part of this grid nor handing its focus to another widget.
    const auto takes = [this](QWidget* w) {
        return w != this && !isAncestorOf(w) && w->window() == window() && (w->focusPolicy() & Qt::TabFocus) &&
               w->isEnabled() && w->isVisible() && !w->focusProxy();
    };
    QWidget* w = this;
    // The focus chain is a ring, so the walk ends at the grid itself at the latest, in which case
    // the focus stays.
    do {
        w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    } while (w != this && !takes(w));
    if (w != this)
        w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

// Picks a cell when Tab brings the focus in. An active cell that is shown is kept; otherwise the
// first unlocked cell that can be typed into is taken, row by row, and failing that the first
// shown cell.
void GridView::enteredByTab() {
    const int col = m_grid->activeCol();
    const int row = m_grid->activeRow();
    if (col >= 1 && row >= 1 && col <= m_grid->MaxCols() && row <= m_grid->MaxRows() && m_grid->colShown(col) &&
        m_grid->rowShown(row))
        return;
    const auto typedInto = [this](int c, int r) {
        const GridCellKind kind = m_grid->cellType(c, r).kind;
        return !m_grid->cellLock(c, r) && kind != GridCellKind::Static && kind != GridCellKind::Button &&
               kind != GridCellKind::Check;
    };
    Spot first{firstShownCol(1), firstShownRow(1)};
    // firstShownRow and firstShownCol answer 0 when nothing is left, which ends these loops.
    for (int r = first.row; r >= 1; r = firstShownRow(r + 1)) {
        for (int c = first.col; c >= 1; c = firstShownCol(c + 1)) {
            if (typedInto(c, r)) {
                moveToCell(c, r);
                return;
            }
        }
    }
    if (first.col >= 1 && first.row >= 1)
        moveToCell(first.col, first.row);
}

void GridView::moveOrExtend(Spot to, bool extend) {
    if (extend)
        extendTo(to);
    else
        moveToSpot(to);
}

// Makes the first cell of a span active and remembers the cell aimed at within it.
void GridView::moveToSpot(Spot to) {
    const GridSpan s = m_grid->spanAt(to.col, to.row);
    moveToCell(s.col, s.row);
    // The grid may refuse the move or a handler may send it elsewhere, so the spot is kept only if
    // the active cell is where it was meant to go.
    if (m_grid->activeCol() == s.col && m_grid->activeRow() == s.row) {
        m_spot = to;
        m_spotCell = Spot{s.col, s.row};
    }
}

// Stretches the block from the active cell to the given spot, in either direction: with column 3
// row 4 active, going to column 1 row 6 gives columns 1 to 3, rows 4 to 6. The active cell does
// not move, and an editor whose text is refused stops it.
void GridView::extendTo(Spot to) {
    const int col = m_grid->activeCol();
    const int row = m_grid->activeRow();
    if (col < 1 || row < 1 || col > m_grid->MaxCols() || row > m_grid->MaxRows() || !commitOpenEditor())
        return;
    // From the whole of the active cell's span to the spot.
    const GridSpan a = m_grid->spanAt(col, row);
    const GridBlock b{std::min(a.col, to.col), std::min(a.row, to.row), std::max(a.col + a.cols - 1, to.col),
                      std::max(a.row + a.rows - 1, to.row)};
    m_extent = to;
    m_extentAnchor = Spot{col, row};
    // A block of one cell is just the active cell, so the selection is cleared.
    if (b.col1 == b.col2 && b.row1 == b.row2) {
        m_grid->clearSelection();
        m_extentBlock = GridBlock{};
    } else {
        m_grid->setSelection(b.col1, b.row1, b.col2, b.row2);
        // The block is read back from the grid rather than taken from b, because extentSpot
        // compares it with what the grid holds.
        m_extentBlock = m_grid->selection();
    }
    scrollToCell(to.col, to.row);
}

// The grid's setting decides where Enter goes: 1 up, 2 down, 3 left, 5 right and on to the next
// row at the end. Other values leave the active cell in place.
void GridView::enterMove() {
    switch (m_grid->editEnterAction()) {
    case 1: navigate(0, -1); break;
    case 2: navigate(0, 1); break;
    case 3: navigate(-1, 0); break;
    case 5: navigate(1, 0, true); break;
    default: break;
    }
}

// True while an editor is open in one of the panes, whether or not its text has changed.
bool GridView::holdsTyped() const {
    for (const GridPane* pane : m_panes)
        if (pane->editing())
            return true;
    return false;
}

// Stands before the user's moves and new blocks. It answers true when no editor is open or the
// text was taken; on a refusal it puts the focus back into the editor and answers false, and the
// caller has to give up its move.
bool GridView::commitOpenEditor() {
    for (size_t i = 0; i < m_panes.size(); ++i) {
        GridPane* pane = m_panes[i];
        if (!pane->editing())
            continue;
        QWidget* editor = pane->indexWidget(pane->currentIndex());
        if (editor && !m_delegates[i]->commitAndClose(editor)) {
            editor->setFocus(Qt::OtherFocusReason);
            return false;
        }
    }
    return true;
}

// A move on the user's behalf. The editor is closed first, since its text belongs to the cell
// being left and a refusal must stop the move before the block is touched.
void GridView::moveToCell(int col, int row) {
    if (!commitOpenEditor())
        return;
    // A plain move ends the block.
    if (!m_grid->selectWholeRows())
        m_grid->clearSelection();
    m_grid->userMoveActiveCell(col, row);
    // A handler may have put the active cell where it already was: show it all the same.
    syncCurrent(true);
}

// The page is measured before the view turns. With row 11 on top and ten rows to a page, row 21
// comes to the top and the active cell goes down ten shown rows.
void GridView::pageMove(int direction, bool extend) {
    const int page = pageRows();
    // The view turns a page …
    int top = topRow();
    int turned = 0;
    // Hidden rows are passed over without counting. The walk stops at the frozen rows or the last
    // row, so the turn may be shorter than a page.
    for (int r = top + direction; r > m_grid->rowsFrozen() && r <= m_grid->MaxRows() && turned < page; r += direction) {
        if (m_grid->rowShown(r)) {
            top = r;
            ++turned;
        }
    }
    setTopRow(top);
    // … and the active cell (or the block's far corner) goes a page with it.
    step(0, direction * page, extend);
}

// Counts the shown rows that fit whole: five rows of 20 pixels in a height of 105. At least 1 is
// answered, so that paging still moves when a single row is taller than the view.
int GridView::pageRows() const {
    const QTableView* main = pane(Pane::Main);
    const int height = main->viewport()->height();
    int used = 0;
    int rows = 0;
    for (int r = topRow(); r <= m_grid->MaxRows(); ++r) {
        if (main->isRowHidden(r - 1))
            continue;
        used += main->rowHeight(r - 1);
        if (used > height)
            break;
        ++rows;
    }
    return std::max(1, rows);
}

// Starts at the given column itself and answers 0, the header's number, when no shown column
// follows; callers test for that.
int GridView::firstShownCol(int from) const {
    for (int c = std::max(from, 1); c <= m_grid->MaxCols(); ++c) {
        if (m_grid->colShown(c))
            return c;
    }
    return 0;
}

int GridView::firstShownRow(int from) const {
    for (int r = std::max(from, 1); r <= m_grid->MaxRows(); ++r) {
        if (m_grid->rowShown(r))
            return r;
    }
    return 0;
}

int GridView::lastShownCol() const {
    for (int c = m_grid->MaxCols(); c >= 1; --c) {
        if (m_grid->colShown(c))
            return c;
    }
    return 0;
}

int GridView::lastShownRow() const {
    for (int r = m_grid->MaxRows(); r >= 1; --r) {
        if (m_grid->rowShown(r))
            return r;
    }
    return 0;
}

// Opens an editor that keeps the cell's text, and answers whether there is one. Cells the model
// does not mark as editable are turned away at once.
bool GridView::beginEdit(int col, int row, bool openList) {
    const QModelIndex index = modelIndex(col, row);
    if (!index.isValid() || !(m_grid->flags(index) & Qt::ItemIsEditable))
        return false;
    const Pane which = paneOf(col, row);
    GridPane* target = m_panes[size_t(which)];
    GridDelegate* delegate = m_delegates[size_t(which)];
    // The delegate reads the mode and the list flag while edit() makes the editor, so they are set
    // before it. Both are put back afterwards, in case no editor was made, or the next typed entry
    // would start as an edit.
    delegate->setNextMode(GridDelegate::EditorMode::Edit);
    delegate->openPopupOnce(openList);
    target->edit(index);
    delegate->setNextMode(GridDelegate::EditorMode::Entry);
    delegate->openPopupOnce(false);
    QWidget* editor = target->indexWidget(index);
    // The text stays; the caret goes to its end.
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        // Qt selects the text when it opens a line editor; left so, the first key typed would
        // replace it.
        line->deselect();
        line->end(false);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        plain->moveCursor(QTextCursor::End);
    }
    return editor != nullptr;
}

void GridView::openComboList() {
    const int col = m_grid->activeCol();
    const int row = m_grid->activeRow();
    if (col < 1 || row < 1 || col > m_grid->MaxCols() || row > m_grid->MaxRows())
        return;
    if (m_grid->cellType(col, row).kind == GridCellKind::Combo)
        beginEdit(col, row, true);
}

// Without a block this is the active cell, which may be unset or outside the grid, so users of the
// result check it.
GridBlock GridView::blockOrActive() const {
    if (m_grid->hasSelection())
        return m_grid->selection();
    const int col = m_grid->activeCol();
    const int row = m_grid->activeRow();
    return GridBlock{col, row, col, row};
}

namespace {

// Accepts number 0, since a copied block may take in the headers, but not reversed corners or
// positions past the end.
bool blockInGrid(const GridBlock& b, const GridModel& grid) {
    return b.col1 >= 0 && b.row1 >= 0 && b.col1 <= b.col2 && b.row1 <= b.row2 && b.col2 <= grid.MaxCols() &&
           b.row2 <= grid.MaxRows();
}

}  // namespace

void GridView::copyBlock() {
    const GridBlock b = blockOrActive();
    if (blockInGrid(b, *m_grid))
        QGuiApplication::clipboard()->setText(m_grid->blockText(b));
}

void GridView::pasteBlock() {
    const QString text = QGuiApplication::clipboard()->text();
    // Into the block from its first cell, else from the active cell.
    const GridBlock b =
        m_grid->selectWholeRows() ? GridBlock{m_grid->activeCol(), m_grid->activeRow(), 0, 0} : blockOrActive();
    if (text.isEmpty() || b.col1 < 1 || b.row1 < 1 || b.col1 > m_grid->MaxCols() || b.row1 > m_grid->MaxRows())
        return;
    // The beep is the user's sign that the grid did not take the text.
    if (!m_grid->userPasteText(b.col1, b.row1, text))
        QApplication::beep();
}

void GridView::clearBlock() {
    // Rows selected whole stand for the active cell's row, not for cells to empty.
    const int col = m_grid->activeCol();
    const int row = m_grid->activeRow();
    const GridBlock b = m_grid->selectWholeRows() ? GridBlock{col, row, col, row} : blockOrActive();
    if (blockInGrid(b, *m_grid))
        m_grid->userClearRange(b);
}

// The grid hears of the press first, in the view's coordinates and even when it hit no cell. A
// right click is then reported in screen coordinates and leaves the active cell where it is.
void GridView::cellPressed(GridPane* pane, const QModelIndex& index, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                           const QPoint& globalPos) {
    const QPoint local = mapFromGlobal(globalPos);
    m_grid->notifyMouseDown(mouseButtonCode(button), shiftCode(mods), local.x(), local.y());
    if (!index.isValid())
        return;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (button == Qt::RightButton) {
        m_grid->notifyRightClick(1, col, row, globalPos.x(), globalPos.y());
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // Shift extends the block from the active cell, and the drag that may follow goes on extending
    // it.
    if ((mods & Qt::ShiftModifier) && !m_grid->selectWholeRows()) {
        extendTo(Spot{col, row});
        m_dragging = true;
        return;
    }
    // A press on another cell has to close the open editor first. A refused text keeps both the
    // editor and the active cell.
    if ((col != m_grid->activeCol() || row != m_grid->activeRow()) && !commitOpenEditor())
        return;
    if (!m_grid->selectWholeRows())
        m_grid->clearSelection();
    // When the grid does not make the move, the press ends here: no drag starts and no check box,
    // button or list reacts, while the panes go back to the grid's active cell.
    if (!m_grid->userMoveActiveCell(col, row)) {
        syncCurrent(true);
        return;
    }
    // Whatever the cell, a drag from here selects from it.
    m_dragging = true;
    const bool locked = m_grid->cellLock(col, row);
    switch (m_grid->cellType(col, row).kind) {
    case GridCellKind::Check:
        if (!locked)
            m_grid->userToggleCheck(col, row);
        return;
    case GridCellKind::Button:
        if (!locked) {
            // A button only goes down here; its click comes on release. The remembered index is
            // persistent, so it follows its cell if rows are inserted or removed meanwhile.
            m_pressedButton = index;
            pane->viewport()->update();
        }
        return;
    case GridCellKind::Combo:
        if (!locked)
            beginEdit(col, row, true);
        return;
    default: return;
    }
}

// While a button is held, Qt sends the moves to the pane where the press began. Looking the point
// up in view coordinates lets a drag cross from a frozen pane into another.
bool GridView::cellAtPoint(const QPoint& viewPos, Spot* at) const {
    for (GridPane* p : m_panes) {
        if (!p->isVisible())
            continue;
        const QPoint local = p->viewport()->mapFrom(this, viewPos);
        if (!p->viewport()->rect().contains(local))
            continue;
        const QModelIndex index = p->indexAt(local);
        if (!index.isValid())
            return false;
        *at = Spot{index.column() + 1, index.row() + 1};
        return true;
    }
    return false;
}

// Extends only when the pointer has reached another cell than the block's far corner, so moves
// within one cell do not set the block again. Points outside the cells are ignored.
void GridView::cellDragged(GridPane* pane, const QPoint& viewportPos) {
    if (!m_dragging || m_grid->selectWholeRows())
        return;
    Spot at;
    if (!cellAtPoint(pane->viewport()->mapTo(this, viewportPos), &at))
        return;
    const Spot far = extentSpot();
    if (at.col != far.col || at.row != far.row)
        extendTo(at);
}

void GridView::cellReleased(const QModelIndex& index) {
    m_dragging = false;
    if (!m_pressedButton.isValid())
        return;
    const QModelIndex pressed = m_pressedButton;
    // Cleared before the click is passed on, so that the button is up and a handler that changes
    // the grid finds no press pending.
    m_pressedButton = QPersistentModelIndex();
    for (GridPane* pane : m_panes)
        pane->viewport()->update();
    // Letting go over another cell cancels the click.
    if (index == pressed)
        m_grid->userClickButton(pressed.column() + 1, pressed.row() + 1);
}

void GridView::cellDoubleClicked(GridPane* pane, const QModelIndex& index, Qt::KeyboardModifiers mods,
                                 const QPoint& globalPos) {
    if (!index.isValid())
        return;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const GridCellKind kind = m_grid->cellType(col, row).kind;
    if (kind == GridCellKind::Check || kind == GridCellKind::Button) {
        // The second click of a double click is a click of its own.
        cellPressed(pane, index, Qt::LeftButton, mods, globalPos);
        return;
    }
    // The first click may have been refused or redirected; an edit opens only if it did make this
    // cell active.
    if (col == m_grid->activeCol() && row == m_grid->activeRow())
        beginEdit(col, row, false);
}

// Selects a whole column or row from its header, or extends the block to it with Shift. With
// column 2 active, Shift and a press on column 5 select columns 2 to 5 down to the last row.
void GridView::headerPressed(QHeaderView* header, QMouseEvent* mouse) {
    const bool horizontal = header->orientation() == Qt::Horizontal;
    const QPoint at = mouse->position().toPoint();
    // A press beyond the last section gives -1 from Qt, which becomes 0 here and is dropped.
    const int n = header->logicalIndexAt(horizontal ? at.x() : at.y()) + 1;
    if (n < 1 || !commitOpenEditor())
        return;
    const bool wholeRows = m_grid->selectWholeRows();
    const bool extend = (mouse->modifiers() & Qt::ShiftModifier) && !wholeRows;
    // With rows selected whole, a column cannot be a block, so its header does nothing.
    if (horizontal && wholeRows)
        return;
    if (!extend) {
        // The active cell goes to the column's first shown cell (the row's first one, or the
        // active column's with rows selected whole) as a move of the user's.
        const int col = horizontal ? n : (wholeRows ? m_grid->activeCol() : firstShownCol(1));
        const int row = horizontal ? firstShownRow(1) : n;
        if (col < 1 || row < 1)
            return;
        moveToCell(col, row);
        if ((horizontal ? m_grid->activeCol() : m_grid->activeRow()) != n)
            return;  // a handler sent the user elsewhere
    }
    if (!wholeRows) {
        if (horizontal) {
            const int from = extend ? m_grid->activeCol() : n;
            m_grid->setSelection(std::min(from, n), 1, std::max(from, n), m_grid->MaxRows());
            // The far corner is the pressed column at the last row, so that Shift with the arrow
            // keys goes on from there.
            m_extent = Spot{n, m_grid->MaxRows()};
        } else {
            const int from = extend ? m_grid->activeRow() : n;
            m_grid->setSelection(1, std::min(from, n), m_grid->MaxCols(), std::max(from, n));
            m_extent = Spot{m_grid->MaxCols(), n};
        }
        m_extentBlock = m_grid->selection();
        m_extentAnchor = Spot{m_grid->activeCol(), m_grid->activeRow()};
    }
    focusGrid();
}

// Handles the keys of a pane without the keyboard in an editor. It reports a key as handled from
// the start, and only the paths that leave the switch take that back and let the table have the
// key.
void GridView::cellKey(QKeyEvent* event, bool* handled) {
    *handled = true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool extend = (mods & Qt::ShiftModifier) && !m_grid->selectWholeRows();
    if (event->matches(QKeySequence::Copy)) {
        copyBlock();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteBlock();
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left: step(-1, 0, extend); return;
    case Qt::Key_Right: step(1, 0, extend); return;
    case Qt::Key_Up: step(0, -1, extend); return;
    case Qt::Key_Down:
        if (mods & Qt::AltModifier)
            openComboList();
        else
            step(0, 1, extend);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: {
        const bool back = event->key() == Qt::Key_Backtab || (mods & Qt::ShiftModifier);
        // The move does not wrap: at the end of the row the focus leaves the grid instead.
        if (!navigate(back ? -1 : 1, 0))
            leaveByTab(!back);
        return;
    }
    case Qt::Key_PageUp: pageMove(-1, extend); return;
    case Qt::Key_PageDown: pageMove(1, extend); return;
    case Qt::Key_Home:
    case Qt::Key_End: {
        const bool home = event->key() == Qt::Key_Home;
        // Home and End alone keep the row, including the row of a span the user came in by.
        Spot to = extend ? extentSpot() : activeSpot();
        to.col = home ? firstShownCol(1) : lastShownCol();
        if (ctrl && home) {
            // The first cell below and beside the frozen rows and columns.
            const int col = firstShownCol(m_grid->colsFrozen() + 1);
            const int row = firstShownRow(m_grid->rowsFrozen() + 1);
            // When everything shown is frozen there is no cell beyond it, so the first shown
            // column or row of the whole grid is taken.
            to = Spot{col > 0 ? col : firstShownCol(1), row > 0 ? row : firstShownRow(1)};
        } else if (ctrl) {
            to.row = lastShownRow();
        }
        if (to.col >= 1 && to.row >= 1)
            moveOrExtend(to, extend);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter: enterMove(); return;
    case Qt::Key_F2: beginEdit(m_grid->activeCol(), m_grid->activeRow(), false); return;
    case Qt::Key_F4: openComboList(); return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace: clearBlock(); return;
    // Space works a check box or a button. On other cells it goes on to the table and begins an
    // entry with a space.
    case Qt::Key_Space: {
        const int col = m_grid->activeCol();
        const int row = m_grid->activeRow();
        if (col >= 1 && row >= 1 && col <= m_grid->MaxCols() && row <= m_grid->MaxRows()) {
            const GridCellKind kind = m_grid->cellType(col, row).kind;
            if (kind == GridCellKind::Check) {
                m_grid->userToggleCheck(col, row);
                return;
            }
            if (kind == GridCellKind::Button) {
                m_grid->userClickButton(col, row);
                return;
            }
        }
        break;
    }
    default: break;
    }
    *handled = false;
}

// Shows the reason beside the editor. The label is made on first use and then kept; as a child of
// the view it can lie across the panes.
void GridView::showRefusal(QWidget* editor, const QString& why) {
    if (!editor || why.isEmpty())
        return;
    if (!m_refusal) {
        m_refusal = new QLabel(this);
        m_refusal->setObjectName(QStringLiteral("gridRefusal"));
        m_refusal->setPalette(QToolTip::palette());
        m_refusal->setAutoFillBackground(true);
        m_refusal->setFrameShape(QFrame::Box);
        m_refusal->setMargin(2);
        m_refusal->setWordWrap(true);
    }
    m_refusal->setText(why);
    // One line when the grid has room for it, else wrapped.
    const int room = std::max(160, std::min(width() - 4, 480));
    const int natural =
        m_refusal->fontMetrics().horizontalAdvance(why) + 2 * (m_refusal->margin() + m_refusal->frameWidth()) + 2;
    const int wide = std::min(natural, room);
    m_refusal->resize(wide, m_refusal->heightForWidth(wide));
    // Below the cell, or above it when there is no room below; within the grid.
    const QRect cell(editor->mapTo(this, QPoint(0, 0)), editor->size());
    QPoint at(cell.left(), cell.bottom() + 2);
    if (at.y() + m_refusal->height() > height())
        at.setY(cell.top() - m_refusal->height() - 2);
    // Moved left if it would stick out on the right. The inner max keeps the clamp's limits in
    // order when the label is wider than the grid.
    at.setX(std::clamp(at.x(), 0, std::max(0, width() - m_refusal->width())));
    at.setY(std::max(0, at.y()));
    m_refusal->move(at);
    m_refusal->raise();
    m_refusal->show();
    editor->setToolTip(why);
    // What the user types next replaces the text refused rather than adding to it.
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
        plain->selectAll();
    // The signals are connected once per editor, or repeated refusals would pile up connections.
    // The message goes away when the user types or the editor is destroyed.
    if (m_refusedEditor != editor) {
        m_refusedEditor = editor;
        connect(editor, &QObject::destroyed, this, &GridView::hideRefusal);
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            connect(line, &QLineEdit::textEdited, this, &GridView::hideRefusal);
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor))
            connect(plain, &QPlainTextEdit::textChanged, this, &GridView::hideRefusal);
    }
}

void GridView::hideRefusal() {
    if (m_refusal)
        m_refusal->hide();
}

// ---- Scrolling by whole rows and columns --------------------------------------------------------

int GridView::wholeScroll(Qt::Orientation orientation, int pos, bool forward) const {
    const QTableView* main = pane(Pane::Main);
    const QHeaderView* h = orientation == Qt::Vertical ? main->verticalHeader() : main->horizontalHeader();
    const int count = h->count();
    // Hidden sections start where the next shown one does, so the starts rise with the visual index.
    auto start = [h](int visual) { return h->sectionPosition(h->logicalIndex(visual)); };
    int lastShown = count - 1;
    while (lastShown >= 0 && h->isSectionHidden(h->logicalIndex(lastShown)))
        --lastShown;
    if (lastShown < 0)
        return pos;
    // No position beyond the start of the last shown section is given out, so at least that one
    // stays in view.
    const int furthest = start(lastShown);
    if (pos >= furthest)
        return furthest;
    int lo = 0, hi = lastShown;  // the first visual index starting at or after pos
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        if (start(mid) < pos)
            lo = mid + 1;
        else
            hi = mid;
    }
    const int after = start(lo);
    if (forward || after == pos || lo == 0)
        return after;
    return start(lo - 1);
}

// Runs when the main pane's position changes, and moves it on to the start of a row or column. The
// direction comes from the last settled value: with rows of 20, going from 40 to 45 leads to 60,
// and from 60 to 55 leads to 40.
void GridView::snapScroll(Qt::Orientation orientation, int value) {
    QTableView* main = pane(Pane::Main);
    const bool vertical = orientation == Qt::Vertical;
    QScrollBar* bar = vertical ? main->verticalScrollBar() : main->horizontalScrollBar();
    int& last = m_lastScroll[vertical ? 1 : 0];
    const int whole = wholeScroll(orientation, value, value >= last);
    // A start outside the bar's range could not be reached and would be tried over and over, so
    // the raw value is kept.
    if (whole != value && whole >= bar->minimum() && whole <= bar->maximum()) {
        bar->setValue(whole);  // which comes back here and goes on to the other panes
        return;
    }
    last = value;
    if (vertical) {
        m_vbar->setValue(value);
        pane(Pane::Left)->verticalScrollBar()->setValue(value);
    } else {
        m_hbar->setValue(value);
        pane(Pane::Top)->horizontalScrollBar()->setValue(value);
    }
}

// Raises the bar's maximum to the next row or column start. Ten rows of 20 pixels in a view of 90
// have a maximum of 110, which becomes 120, so row 7 can stand whole at the top.
void GridView::fitScrollRange(QScrollBar* bar, Qt::Orientation orientation) {
    if (m_fittingRange || bar->maximum() <= bar->minimum())
        return;
    const int whole = wholeScroll(orientation, bar->maximum(), true);
    if (whole <= bar->maximum())
        return;
    // setMaximum signals the range change again and leads back here; the flag stops that second
    // round.
    m_fittingRange = true;
    bar->setMaximum(whole);
    m_fittingRange = false;
}

// Hiding or sizing a column from the grid also raises this signal, with size 0 when hiding, so
// those changes are kept out. The columns touched by a drag are gathered as one range, reported
// when the button is released.
void GridView::onHeaderResized(int logical, int /*oldSize*/, int newSize) {
    if (m_applying)
        return;
    const int col = logical + 1;
    m_resizedFirst = m_resizedFirst < 0 ? col : std::min(m_resizedFirst, col);
    m_resizedLast = std::max(m_resizedLast, col);
    m_grid->userResizeCol(col, colUnits(newSize));
}

void GridView::onRedrawChanged(bool on) {
    // Members switch redraw off and on around every cell they touch; painting only needs to stop
    // when the program lets the screen repaint while redraw is still off.
    if (on) {
        if (!updatesEnabled())
            setUpdatesEnabled(true);
        return;
    }
    if (m_redrawCheckPending)
        return;
    m_redrawCheckPending = true;
    // Looks again once the program is back in its event loop. If redraw was switched on in the
    // meantime nothing happens, and the pending flag keeps many switches down to one check. With
    // this as the context, the call is dropped if the view is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_redrawCheckPending = false;
            if (!m_grid->redraw())
                setUpdatesEnabled(false);
        },
        Qt::QueuedConnection);
}

// Tells the grid when the focus enters or leaves it as a whole. Moves between panes, or from a
// pane to its editor, leave the state the same and are not reported.
void GridView::onFocusChanged(QWidget* old, QWidget* now) {
    // A combo box's list opens in a window of its own: the grid keeps the focus meanwhile.
    if (now && now->window() != window() && (now->window()->windowFlags() & Qt::Popup) == Qt::Popup)
        return;
    const bool has = now && (now == this || isAncestorOf(now));
    Q_UNUSED(old);
    if (has == m_hadFocus)
        return;
    m_hadFocus = has;
    m_grid->notifyFocus(has);
}

// Sees three kinds of events: the wheel over a frozen pane, the focus coming to a pane by Tab, and
// presses and releases on the headers. A true answer keeps the event from the widget it was meant
// for.
bool GridView::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::Wheel) {
        // The frozen panes do not scroll by themselves: the main pane scrolls them.
        for (GridPane* p : m_panes) {
            if (p->which() != Pane::Main && watched == p->viewport()) {
                QCoreApplication::sendEvent(pane(Pane::Main)->viewport(), event);
                return true;
            }
        }
        return false;
    }
    if (type == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) &&
            std::any_of(m_panes.begin(), m_panes.end(), [watched](const GridPane* p) { return p == watched; }))
            enteredByTab();
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease)
        return false;
    for (GridPane* p : m_panes) {
        QHeaderView* header = nullptr;
        if (watched == p->horizontalHeader()->viewport())
            header = p->horizontalHeader();
        else if (watched == p->verticalHeader()->viewport())
            header = p->verticalHeader();
        if (!header)
            continue;
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (type == QEvent::MouseButtonRelease) {
            // The end of a drag on a column edge. The range is reset before the grid is told, so
            // that what a handler does starts from a clean state, and the header still gets the
            // release to finish its own drag.
            if (header->orientation() == Qt::Horizontal && m_resizedFirst >= 0) {
                const int first = m_resizedFirst, last = m_resizedLast;
                m_resizedFirst = m_resizedLast = -1;
                m_grid->userColWidthChanged(first, last);
            }
            return false;
        }
        const QPoint global = mouse->globalPosition().toPoint();
        const QPoint local = mapFromGlobal(global);
        m_grid->notifyMouseDown(mouseButtonCode(mouse->button()), shiftCode(mouse->modifiers()), local.x(), local.y());
        if (mouse->button() == Qt::RightButton) {
            const int section = header->logicalIndexAt(mouse->position().toPoint()) + 1;
            if (section > 0) {
                const bool horizontal = header->orientation() == Qt::Horizontal;
                // The number of the other direction is 0, as the header cell itself is meant:
                // column 3's header is column 3, row 0.
                m_grid->notifyRightClick(1, horizontal ? section : 0, horizontal ? 0 : section, global.x(), global.y());
            }
        }
        // A press on a column edge goes on to Qt's header, which does the resizing. Elsewhere the
        // press is used up here.
        if (mouse->button() == Qt::LeftButton && !onResizeHandle(header, mouse->position().toPoint())) {
            headerPressed(header, mouse);
            return true;
        }
        return false;
    }
    return false;
}

// ---- GridDisplay --------------------------------------------------------------------------------

void GridView::scrollToCell(int col, int row) {
    QTableView* main = pane(Pane::Main);
    if (row > m_grid->rowsFrozen() && row <= m_grid->MaxRows() && !main->isRowHidden(row - 1)) {
        QHeaderView* v = main->verticalHeader();
        QScrollBar* bar = main->verticalScrollBar();
        const int y = v->sectionPosition(row - 1);
        const int h = v->sectionSize(row - 1);
        const int height = main->viewport()->height();
        // A row above the view goes to its top. One below is brought in at the bottom, rounded up
        // to a row start: row 10 of 20-pixel rows in a view of 90 needs 110 and gets 120. The min
        // keeps the top of a row taller than the view in sight.
        if (y < bar->value())
            bar->setValue(y);
        else if (y + h > bar->value() + height)
            bar->setValue(std::min(y, wholeScroll(Qt::Vertical, y + h - height, true)));
    }
    if (col > m_grid->colsFrozen() && col <= m_grid->MaxCols() && !main->isColumnHidden(col - 1)) {
        QHeaderView* h = main->horizontalHeader();
        QScrollBar* bar = main->horizontalScrollBar();
        const int x = h->sectionPosition(col - 1);
        const int w = h->sectionSize(col - 1);
        const int width = main->viewport()->width();
        if (x < bar->value())
            bar->setValue(x);
        else if (x + w > bar->value() + width)
            bar->setValue(std::min(x, wholeScroll(Qt::Horizontal, x + w - width, true)));
    }
}

void GridView::focusGrid() {
    const int col = m_grid->activeCol();
    const int row = m_grid->activeRow();
    pane(paneOf(col, row))->setFocus(Qt::OtherFocusReason);
}

bool GridView::gridHasFocus() const {
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

// The cell's rectangle in the view's own coordinates, whichever pane shows it. Number 0 stands for
// the headers; the corner where they meet, hidden cells and positions outside the grid give an
// empty rectangle.
QRect GridView::cellRect(int col, int row) const {
    if (col < 0 || row < 0 || col > m_grid->MaxCols() || row > m_grid->MaxRows())
        return QRect();
    if (col >= 1 && row >= 1) {
        QTableView* p = pane(paneOf(col, row));
        const QRect r = p->visualRect(modelIndex(col, row));
        if (r.isEmpty())
            return QRect();
        return r.translated(p->viewport()->mapTo(this, QPoint(0, 0)));
    }
    if (row == 0 && col >= 1) {
        // Column headers are shown by the corner pane for frozen columns and by the top pane for
        // the others.
        QTableView* p = pane(col <= m_grid->colsFrozen() ? Pane::Corner : Pane::Top);
        QHeaderView* h = p->horizontalHeader();
        const QRect r(h->sectionViewportPosition(col - 1), 0, h->sectionSize(col - 1), h->height());
        return r.translated(h->viewport()->mapTo(this, QPoint(0, 0)));
    }
    if (col == 0 && row >= 1) {
        QTableView* p = pane(row <= m_grid->rowsFrozen() ? Pane::Corner : Pane::Left);
        QHeaderView* v = p->verticalHeader();
        const QRect r(0, v->sectionViewportPosition(row - 1), v->width(), v->sectionSize(row - 1));
        return r.translated(v->viewport()->mapTo(this, QPoint(0, 0)));
    }
    return QRect();
}

// The row at the top edge of the main pane. With no row there, it is the one after the frozen
// rows: 3 when two are frozen.
int GridView::topRow() const {
    const int row = pane(Pane::Main)->rowAt(0);
    return row < 0 ? std::min(m_grid->rowsFrozen(), m_grid->MaxRows()) + 1 : row + 1;
}

int GridView::leftCol() const {
    const int col = pane(Pane::Main)->columnAt(0);
    return col < 0 ? std::min(m_grid->colsFrozen(), m_grid->MaxCols()) + 1 : col + 1;
}

// Frozen rows and rows outside the grid are ignored. Setting the hidden bar is enough, as
// snapScroll carries the position to the left pane and the visible bar.
void GridView::setTopRow(int row) {
    QTableView* main = pane(Pane::Main);
    if (row <= m_grid->rowsFrozen() || row > m_grid->MaxRows())
        return;
    main->verticalScrollBar()->setValue(main->verticalHeader()->sectionPosition(row - 1));
}

// Works as setTopRow does, with the top pane following.
void GridView::setLeftCol(int col) {
    QTableView* main = pane(Pane::Main);
    if (col <= m_grid->colsFrozen() || col > m_grid->MaxCols())
        return;
    main->horizontalScrollBar()->setValue(main->horizontalHeader()->sectionPosition(col - 1));
}

}  // namespace pel
