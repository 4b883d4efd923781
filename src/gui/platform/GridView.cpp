#include "gui/platform/GridView.h"

#include "gui/platform/GridDelegate.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTableView>
#include <QWheelEvent>
#include <algorithm>
#include <climits>

namespace pel {

// One of the four panes. It leaves moving the active cell to its grid view, so that every move
// the user makes goes through the grid's LeaveCell event, and it never scrolls by itself: the
// view scrolls the main pane and the others follow it.
class GridPane : public QTableView {
public:
    GridPane(GridView* owner, GridView::Pane which) : QTableView(owner), m_owner(owner), m_which(which) {}
    GridView::Pane which() const { return m_which; }
    bool editing() const { return state() == EditingState; }
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        if (m_which == GridView::Pane::Main)
            QTableView::scrollTo(index, hint);
    }
    void keyboardSearch(const QString&) override {}

protected:
    QModelIndex moveCursor(CursorAction, Qt::KeyboardModifiers) override { return currentIndex(); }
    void mousePressEvent(QMouseEvent* event) override {
        bool proceed = false;
        m_owner->cellPressed(this, indexAt(event->position().toPoint()), event->button(), event->modifiers(),
                             event->globalPosition().toPoint(), &proceed);
        if (proceed)
            QTableView::mousePressEvent(event);
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Dragging selects a block; the active cell stays where the press put it.
        const QModelIndex current = currentIndex();
        QTableView::mouseMoveEvent(event);
        if (currentIndex() != current)
            selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        QTableView::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton)
            m_owner->cellReleased(indexAt(event->position().toPoint()));
    }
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

namespace {

constexpr int kPaddingPixels = 5;

int mouseButtonCode(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

int shiftCode(Qt::KeyboardModifiers mods) {
    return (mods & Qt::ShiftModifier ? 1 : 0) | (mods & Qt::ControlModifier ? 2 : 0) | (mods & Qt::AltModifier ? 4 : 0);
}

}  // namespace

GridView::GridView(QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::StyledPanel);
    m_grid = new GridModel(this);
    m_charWidth = QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0'));
    buildPanes();

    GridModel* g = m_grid;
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
    connect(g, &GridModel::activeCellChanged, this, [this] { syncCurrent(true); });
    connect(g, &GridModel::selectionChanged, this, &GridView::syncSelection);
    connect(g, &GridModel::redrawChanged, this, &GridView::onRedrawChanged);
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

GridView::~GridView() {
    if (m_grid)
        m_grid->setDisplay(nullptr);
    disconnect(qApp, &QApplication::focusChanged, this, &GridView::onFocusChanged);
    // The panes, bars and the grid go after this object has stopped being a GridView: nothing
    // they signal on the way may reach it.
    const QList<QObject*> parts = findChildren<QObject*>();
    for (QObject* part : parts)
        disconnect(part, nullptr, this, nullptr);
}

void GridView::buildPanes() {
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    QItemSelectionModel* shared = nullptr;
    for (int i = 0; i < 4; ++i) {
        const Pane which = Pane(i);
        auto* pane = new GridPane(this, which);
        m_panes[size_t(i)] = pane;
        pane->setModel(m_grid);
        if (!shared) {
            shared = pane->selectionModel();
        } else {
            QItemSelectionModel* own = pane->selectionModel();
            pane->setSelectionModel(shared);
            delete own;
        }
        m_delegates[size_t(i)] = new GridDelegate(this);
        pane->setItemDelegate(m_delegates[size_t(i)]);
        pane->setFrameShape(QFrame::NoFrame);
        pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        pane->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        pane->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        pane->setAutoScroll(false);
        pane->setTabKeyNavigation(true);
        pane->setWordWrap(false);
        pane->setCornerButtonEnabled(false);
        pane->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                              QAbstractItemView::AnyKeyPressed);
        pane->setGridStyle(Qt::SolidLine);
        QHeaderView* h = pane->horizontalHeader();
        QHeaderView* v = pane->verticalHeader();
        h->setSectionsClickable(false);
        v->setSectionsClickable(false);
        h->setHighlightSections(false);
        v->setHighlightSections(false);
        h->setMinimumSectionSize(1);
        v->setMinimumSectionSize(1);
        h->setSectionResizeMode(QHeaderView::Interactive);
        v->setSectionResizeMode(QHeaderView::Fixed);
        h->setDefaultAlignment(Qt::AlignCenter);
        h->setVisible(which == Pane::Corner || which == Pane::Top);
        v->setVisible(which == Pane::Corner || which == Pane::Left);
        connect(h, &QHeaderView::sectionResized, this, &GridView::onHeaderResized);
        h->viewport()->installEventFilter(this);
        v->viewport()->installEventFilter(this);
        if (which != Pane::Main)
            pane->viewport()->installEventFilter(this);
    }
    connect(shared, &QItemSelectionModel::selectionChanged, this, &GridView::onUserSelection);

    m_vbar = new QScrollBar(Qt::Vertical, this);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    layout->addWidget(m_panes[size_t(Pane::Corner)], 0, 0);
    layout->addWidget(m_panes[size_t(Pane::Top)], 0, 1);
    layout->addWidget(m_panes[size_t(Pane::Left)], 1, 0);
    layout->addWidget(m_panes[size_t(Pane::Main)], 1, 1);
    layout->addWidget(m_vbar, 0, 2, 2, 1);
    layout->addWidget(m_hbar, 2, 0, 1, 2);
    layout->setRowStretch(1, 1);
    layout->setColumnStretch(1, 1);

    // The main pane's own scroll bars are hidden; these stand for them, and the panes beside and
    // above it follow its position.
    QTableView* main = pane(Pane::Main);
    QScrollBar* iv = main->verticalScrollBar();
    QScrollBar* ih = main->horizontalScrollBar();
    connect(iv, &QScrollBar::rangeChanged, this, &GridView::updateBars);
    connect(ih, &QScrollBar::rangeChanged, this, &GridView::updateBars);
    connect(iv, &QScrollBar::valueChanged, this, [this](int value) {
        m_vbar->setValue(value);
        pane(Pane::Left)->verticalScrollBar()->setValue(value);
    });
    connect(ih, &QScrollBar::valueChanged, this, [this](int value) {
        m_hbar->setValue(value);
        pane(Pane::Top)->horizontalScrollBar()->setValue(value);
    });
    connect(m_vbar, &QScrollBar::valueChanged, iv, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, ih, &QScrollBar::setValue);
    // The followers' ranges settle after the main pane's: keep them aligned.
    connect(pane(Pane::Left)->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        pane(Pane::Left)->verticalScrollBar()->setValue(pane(Pane::Main)->verticalScrollBar()->value());
    });
    connect(pane(Pane::Top)->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
        pane(Pane::Top)->horizontalScrollBar()->setValue(pane(Pane::Main)->horizontalScrollBar()->value());
    });
    updateBars();
}

QTableView* GridView::pane(Pane which) const {
    return m_panes[size_t(which)];
}

GridView::Pane GridView::paneOf(int col, int row) const {
    const bool frozenCol = col >= 1 && col <= m_grid->colsFrozen();
    const bool frozenRow = row >= 1 && row <= m_grid->rowsFrozen();
    if (frozenRow)
        return frozenCol ? Pane::Corner : Pane::Top;
    return frozenCol ? Pane::Left : Pane::Main;
}

int GridView::colPixels(double width) const {
    return width <= 0 ? 0 : qRound(width * m_charWidth) + kPaddingPixels;
}

double GridView::colUnits(int pixels) const {
    return pixels <= kPaddingPixels ? 0.0 : (pixels - kPaddingPixels) / m_charWidth;
}

int GridView::rowPixels(double height) const {
    return height <= 0 ? 0 : qRound(height * logicalDpiY() / 72.0);
}

QModelIndex GridView::modelIndex(int col, int row) const {
    if (col < 1 || row < 1)
        return QModelIndex();
    return m_grid->index(row - 1, col - 1);
}

bool GridView::paneHidesCol(Pane which, int col) const {
    return (which == Pane::Top || which == Pane::Main) && col <= m_grid->colsFrozen();
}

bool GridView::paneHidesRow(Pane which, int row) const {
    return (which == Pane::Left || which == Pane::Main) && row <= m_grid->rowsFrozen();
}

// ---- Layout from the grid -----------------------------------------------------------------------

void GridView::syncAll() {
    const bool wasApplying = m_applying;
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

void GridView::applyCols(int first, int last) {
    const bool wasApplying = m_applying;
    m_applying = true;
    first = std::max(first, 0);
    last = std::min(last, m_grid->MaxCols());
    for (int c = first; c <= last; ++c) {
        if (c == 0)
            continue;  // the row headers: applyGeometry
        const bool shown = m_grid->colShown(c);
        const int pixels = colPixels(m_grid->colWidth(c));
        for (GridPane* pane : m_panes) {
            const bool hide = !shown || paneHidesCol(pane->which(), c);
            if (pane->isColumnHidden(c - 1) != hide)
                pane->setColumnHidden(c - 1, hide);
            if (!hide && pane->columnWidth(c - 1) != pixels)
                pane->setColumnWidth(c - 1, pixels);
        }
    }
    m_applying = wasApplying;
}

void GridView::applyRows(int first, int last) {
    const bool wasApplying = m_applying;
    m_applying = true;
    first = std::max(first, 0);
    last = std::min(last, m_grid->MaxRows());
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

void GridView::applySpans() {
    for (GridPane* pane : m_panes) {
        pane->clearSpans();
        for (const GridSpan& s : m_grid->cellSpans())
            pane->setSpan(s.row - 1, s.col - 1, s.rows, s.cols);
    }
}

void GridView::applyOptions() {
    const bool rows = m_grid->selectWholeRows();
    for (GridPane* pane : m_panes) {
        pane->setSelectionBehavior(rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        pane->setSelectionMode(rows ? QAbstractItemView::SingleSelection : QAbstractItemView::ContiguousSelection);
    }
}

void GridView::applyGeometry() {
    const GridModel& g = *m_grid;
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
    corner->setVisible(width > 0 && height > 0);
    top->setVisible(height > 0);
    left->setVisible(width > 0);
}

void GridView::updateBars() {
    QTableView* main = pane(Pane::Main);
    const struct {
        QScrollBar* own;
        QScrollBar* inner;
    } bars[] = {{m_vbar, main->verticalScrollBar()}, {m_hbar, main->horizontalScrollBar()}};
    for (const auto& b : bars) {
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
    applyRows(first, std::max(last, m_grid->rowsFrozen() + count));
    applyGeometry();
    syncCurrent(false);
}

void GridView::onRowsRemoved(int first, int /*last*/) {
    applyRows(first, m_grid->rowsFrozen());
    applyGeometry();
    syncCurrent(false);
}

void GridView::onColsInserted(int first, int last) {
    const int count = last - first + 1;
    applyCols(first, std::max(last, m_grid->colsFrozen() + count));
    applyGeometry();
    syncCurrent(false);
}

void GridView::onColsRemoved(int first, int /*last*/) {
    applyCols(first, m_grid->colsFrozen());
    applyGeometry();
    syncCurrent(false);
}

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
    const QModelIndex index =
        (col <= m_grid->MaxCols() && row <= m_grid->MaxRows()) ? modelIndex(col, row) : QModelIndex();
    QItemSelectionModel* selection = pane(Pane::Main)->selectionModel();
    if (selection->currentIndex() != index) {
        m_syncingCurrent = true;
        selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        m_syncingCurrent = false;
    }
    if (scroll && index.isValid())
        scrollToCell(col, row);
    if (index.isValid() && gridHasFocus()) {
        QTableView* target = pane(paneOf(col, row));
        QWidget* focus = QApplication::focusWidget();
        if (focus && !target->isAncestorOf(focus) && focus != target)
            target->setFocus(Qt::OtherFocusReason);
    }
    // The frame of the active cell moves: repaint what shows it.
    for (GridPane* pane : m_panes)
        pane->viewport()->update();
}

void GridView::syncSelection() {
    QItemSelectionModel* selection = pane(Pane::Main)->selectionModel();
    m_syncingSelection = true;
    if (m_grid->hasSelection()) {
        const GridBlock b = m_grid->selection();
        selection->select(QItemSelection(modelIndex(b.col1, b.row1), modelIndex(b.col2, b.row2)),
                          QItemSelectionModel::ClearAndSelect);
    } else {
        selection->clearSelection();
    }
    m_syncingSelection = false;
    for (GridPane* pane : m_panes)
        pane->viewport()->update();
}

void GridView::onUserSelection() {
    if (m_syncingSelection)
        return;
    const QItemSelection ranges = pane(Pane::Main)->selectionModel()->selection();
    if (ranges.isEmpty()) {
        m_grid->userSelect(GridBlock{}, false);
        return;
    }
    GridBlock b{INT_MAX, INT_MAX, 0, 0};
    for (const QItemSelectionRange& r : ranges) {
        b.col1 = std::min(b.col1, r.left() + 1);
        b.row1 = std::min(b.row1, r.top() + 1);
        b.col2 = std::max(b.col2, r.right() + 1);
        b.row2 = std::max(b.row2, r.bottom() + 1);
    }
    m_grid->userSelect(b, b.col1 != b.col2 || b.row1 != b.row2);
}

// ---- What the user does -------------------------------------------------------------------------

bool GridView::nextShown(int* col, int* row, int dx, int dy, bool wrap) const {
    const GridModel& g = *m_grid;
    const GridSpan from = g.spanAt(*col, *row);
    int c = dx > 0 ? from.col + from.cols - 1 : from.col;
    int r = dy > 0 ? from.row + from.rows - 1 : from.row;
    for (int guard = 0; guard < (g.MaxCols() + 2) * (g.MaxRows() + 2); ++guard) {
        c += dx;
        r += dy;
        if (dx != 0 && (c < 1 || c > g.MaxCols())) {
            if (!wrap)
                return false;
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
        if (s.col == from.col && s.row == from.row)
            continue;
        *col = s.col;
        *row = s.row;
        return true;
    }
    return false;
}

bool GridView::navigate(int dx, int dy, bool wrap) {
    int col = std::max(m_grid->activeCol(), dx != 0 ? 0 : 1);
    int row = std::max(m_grid->activeRow(), dy != 0 ? 0 : 1);
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const int sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0);
    const int sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
    bool moved = false;
    for (int i = 0; i < steps; ++i) {
        if (!nextShown(&col, &row, sx, sy, wrap))
            break;
        moved = true;
    }
    if (!moved)
        return false;
    moveToCell(col, row);
    return true;
}

void GridView::enterMove() {
    switch (m_grid->editEnterAction()) {
    case 1: navigate(0, -1); break;
    case 2: navigate(0, 1); break;
    case 3: navigate(-1, 0); break;
    case 5: navigate(1, 0, true); break;
    default: break;
    }
}

void GridView::commitOpenEditor() {
    for (size_t i = 0; i < m_panes.size(); ++i) {
        GridPane* pane = m_panes[i];
        if (!pane->editing())
            continue;
        if (QWidget* editor = pane->indexWidget(pane->currentIndex()))
            m_delegates[i]->commitAndClose(editor);
    }
}

void GridView::moveToCell(int col, int row) {
    commitOpenEditor();
    m_grid->userMoveActiveCell(col, row);
    // A handler may have put the active cell where it already was: show it all the same.
    syncCurrent(true);
}

void GridView::cellPressed(GridPane* pane, const QModelIndex& index, Qt::MouseButton button, Qt::KeyboardModifiers mods,
                           const QPoint& globalPos, bool* proceed) {
    *proceed = false;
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
    if (col != m_grid->activeCol() || row != m_grid->activeRow())
        commitOpenEditor();
    if (!m_grid->userMoveActiveCell(col, row)) {
        syncCurrent(true);
        return;
    }
    const bool locked = m_grid->cellLock(col, row);
    switch (m_grid->cellType(col, row).kind) {
    case GridCellKind::Check:
        if (!locked)
            m_grid->userToggleCheck(col, row);
        return;
    case GridCellKind::Button:
        if (!locked) {
            m_pressedButton = index;
            pane->viewport()->update();
        }
        return;
    case GridCellKind::Combo:
        if (!locked) {
            m_delegates[size_t(pane->which())]->openPopupOnce();
            pane->edit(index);
        }
        return;
    default: *proceed = true; return;
    }
}

void GridView::cellReleased(const QModelIndex& index) {
    if (!m_pressedButton.isValid())
        return;
    const QModelIndex pressed = m_pressedButton;
    m_pressedButton = QPersistentModelIndex();
    for (GridPane* pane : m_panes)
        pane->viewport()->update();
    if (index == pressed)
        m_grid->userClickButton(pressed.column() + 1, pressed.row() + 1);
}

void GridView::cellKey(QKeyEvent* event, bool* handled) {
    *handled = true;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const int page = std::max(1, pane(Pane::Main)->viewport()->height() / std::max(1, rowPixels(13)) - 1);
    switch (event->key()) {
    case Qt::Key_Left: navigate(-1, 0); return;
    case Qt::Key_Right: navigate(1, 0); return;
    case Qt::Key_Up: navigate(0, -1); return;
    case Qt::Key_Down: navigate(0, 1); return;
    case Qt::Key_Tab: navigate(1, 0); return;
    case Qt::Key_Backtab: navigate(-1, 0); return;
    case Qt::Key_PageUp: navigate(0, -page); return;
    case Qt::Key_PageDown: navigate(0, page); return;
    case Qt::Key_Home: navigate(-m_grid->MaxCols(), ctrl ? -m_grid->MaxRows() : 0); return;
    case Qt::Key_End: navigate(m_grid->MaxCols(), ctrl ? m_grid->MaxRows() : 0); return;
    case Qt::Key_Return:
    case Qt::Key_Enter: enterMove(); return;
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
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_redrawCheckPending = false;
            if (!m_grid->redraw())
                setUpdatesEnabled(false);
        },
        Qt::QueuedConnection);
}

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
                m_grid->notifyRightClick(1, horizontal ? section : 0, horizontal ? 0 : section, global.x(), global.y());
            }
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
        if (y < bar->value())
            bar->setValue(y);
        else if (y + h > bar->value() + height)
            bar->setValue(y + h - height);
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
            bar->setValue(x + w - width);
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

int GridView::topRow() const {
    const int row = pane(Pane::Main)->rowAt(0);
    return row < 0 ? std::min(m_grid->rowsFrozen(), m_grid->MaxRows()) + 1 : row + 1;
}

int GridView::leftCol() const {
    const int col = pane(Pane::Main)->columnAt(0);
    return col < 0 ? std::min(m_grid->colsFrozen(), m_grid->MaxCols()) + 1 : col + 1;
}

void GridView::setTopRow(int row) {
    QTableView* main = pane(Pane::Main);
    if (row <= m_grid->rowsFrozen() || row > m_grid->MaxRows())
        return;
    main->verticalScrollBar()->setValue(main->verticalHeader()->sectionPosition(row - 1));
}

void GridView::setLeftCol(int col) {
    QTableView* main = pane(Pane::Main);
    if (col <= m_grid->colsFrozen() || col > m_grid->MaxCols())
        return;
    main->horizontalScrollBar()->setValue(main->horizontalHeader()->sectionPosition(col - 1));
}

}  // namespace pel
