/*
 * Shows a list of records under a title and tells its owner when the user wants one opened.
 * setListKind sets the columns and the function that reads the rows, load fills the tree through
 * addItem, and each row carries its code as item data, by which later changes and removals find
 * it. The selection lives in the tree widget alone, so questions about it walk the rows in their
 * present order. Opening and the edit menu are only signalled; the work is the owner's.
 */
#include "gui/screens/areas/AreaListPane.h"

#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduPelvaroGui.h"
#include "gui/shell/MDIFormMain.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace pel {

namespace {

// Column 0 holds the code under this role, apart from the text shown, so that setColumn can change
// any text without losing the row.
constexpr int kCodeRole = Qt::UserRole;
// A width of 1500 twips becomes 100 pixels.
constexpr int kTwipsPerPixel = 15;

QLabel* guideLabel(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

}  // namespace

AreaListKindDef AreaListKind() {
    return {QStringLiteral(" 近隣地域符号編集"), AreaListHeaders(), AreaListWidths(), true,
            [](Database& obDB, QList<AreaListItem>* itemsRead) { return LoadAreaList(obDB, itemsRead); }};
}

AreaListPane::AreaListPane(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PanLeft"));
    m_box = new QVBoxLayout(this);
    // The list keeps 45 twips to each side of its pane.
    m_box->setContentsMargins(3, 3, 3, 3);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("PanLeftTitle"));
    m_title->setFrameShape(QFrame::Panel);
    m_title->setFrameShadow(QFrame::Raised);
    m_title->setMargin(3);
    m_box->addWidget(m_title);

    m_lvw = new QTreeWidget;
    m_lvw->setObjectName(QStringLiteral("Lvw"));
    SetUpWorkLvw(m_lvw);
    m_lvw->setContextMenuPolicy(Qt::CustomContextMenu);
    m_box->addWidget(m_lvw, 1);
    // Must come after the title and the tree are made, as it writes to both.
    setListKind(AreaListKind());

    m_open = new QPushButton(QStringLiteral("開く(&O)"));
    m_open->setObjectName(QStringLiteral("CsCmdOpen"));
    m_open->setEnabled(false);
    m_box->addWidget(m_open);
    m_box->addWidget(guideLabel(QStringLiteral("編集したい符号をｸﾘｯｸした後押してください")));

    connect(m_open, &QPushButton::clicked, this, &AreaListPane::openRequested);
    ConnectLvwOpen(m_lvw, m_open, [this] { emit openRequested(); });
    // Passed as a function that reads m_kind, so the answer follows a later setListKind.
    ConnectLvwSort(m_lvw, [this] { return m_kind.sortable; });
    // The position arrives in the viewport's coordinates, while the signal promises a global one.
    connect(m_lvw, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { emit menuRequested(m_lvw->viewport()->mapToGlobal(pos)); });
}

void AreaListPane::setListKind(const AreaListKindDef& kind) {
    m_kind = kind;
    m_title->setText(kind.title);
    m_lvw->setColumnCount(int(kind.headers.size()));
    m_lvw->setHeaderLabels(kind.headers);
    // The hidden state is set either way, so that a column hidden by one kind appears again under
    // the next.
    for (int i = 0; i < kind.widths.size(); ++i) {
        m_lvw->setColumnWidth(i, kind.widths[i] / kTwipsPerPixel);
        m_lvw->setColumnHidden(i, kind.widths[i] == 0);
    }
}

QPushButton* AreaListPane::addButton(const QString& objectName, const QString& caption, const QString& guide) {
    auto* button = new QPushButton(caption);
    button->setObjectName(objectName);
    m_box->addWidget(button);
    m_box->addWidget(guideLabel(guide));
    return button;
}

void AreaListPane::load(Database& obDB) {
    statusBarMessage(QStringLiteral("一覧を読み込んでいます。"));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Runs on every way out, an exception included, so that the wait cursor pushed above is popped
    // exactly once.
    const auto restore = qScopeGuard([] {
        QGuiApplication::restoreOverrideCursor();
        statusBarClear();
    });
    m_lvw->clear();
    QList<AreaListItem> items;
    try {
        // The returned list is left aside: items also holds the rows read before a failure, and
        // those are shown after the message.
        m_kind.load(obDB, &items);
    } catch (const std::exception& e) {
        MsgBox(ErrorNumberText(e), vbCritical);
    }
    for (const AreaListItem& item : items)
        addItem(item);
    fitColumns();
}

// The columns are set wider than a pane beside a screen's body has room for (the use names alone
// at 400 pixels): the last would run past the pane's edge behind a scroll bar. Each is as wide as
// what it shows, and the header stretches the last to the pane's edge.
void AreaListPane::fitColumns() {
    // Replaces the widths from setListKind, so it must run once the rows are there to be measured.
    for (int column = 0; column < m_lvw->columnCount(); ++column)
        if (!m_lvw->isColumnHidden(column))
            m_lvw->resizeColumnToContents(column);
}

void AreaListPane::addItem(const AreaListItem& item) {
    // Given the tree as its parent, the row appends itself and belongs to the tree.
    auto* row = new QTreeWidgetItem(m_lvw, item.columns);
    row->setData(0, kCodeRole, item.code);
}

// Searches from the top, so the first row wins if several carry the code.
QTreeWidgetItem* AreaListPane::item(qint32 code) const {
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i)
        if (m_lvw->topLevelItem(i)->data(0, kCodeRole).toInt() == code)
            return m_lvw->topLevelItem(i);
    return nullptr;
}

void AreaListPane::setColumn(qint32 code, int column, const QString& text) {
    if (QTreeWidgetItem* row = item(code))
        row->setText(column, text);
}

void AreaListPane::removeCodes(const QList<qint32>& codes) {
    // Deleting a row takes it out of the tree, and deleting the null of an unlisted code does
    // nothing.
    for (qint32 code : codes)
        delete item(code);
}

int AreaListPane::count() const {
    return m_lvw->topLevelItemCount();
}

QList<QTreeWidgetItem*> AreaListPane::itemsInOrder() const {
    QList<QTreeWidgetItem*> rows;
    for (int i = 0; i < m_lvw->topLevelItemCount(); ++i)
        rows << m_lvw->topLevelItem(i);
    return rows;
}

QList<qint32> AreaListPane::selectedCodes() const {
    QList<qint32> codes;
    for (QTreeWidgetItem* row : itemsInOrder())
        if (row->isSelected())
            codes << row->data(0, kCodeRole).toInt();
    return codes;
}

// With 7, 3 and 9 selected from top to bottom this gives 9, and firstSelectedCode gives 7. As 0
// stands for no selection, it cannot be the code of a row to open.
qint32 AreaListPane::codeToOpen() const {
    const QList<qint32> codes = selectedCodes();
    return codes.isEmpty() ? 0 : codes.last();
}

qint32 AreaListPane::firstSelectedCode() const {
    const QList<qint32> codes = selectedCodes();
    return codes.isEmpty() ? 0 : codes.first();
}

void AreaListPane::selectAll() {
    for (QTreeWidgetItem* row : itemsInOrder())
        row->setSelected(true);
}

void AreaListPane::invertSelection() {
    for (QTreeWidgetItem* row : itemsInOrder())
        row->setSelected(!row->isSelected());
}

void AreaListPane::clearSelection() {
    m_lvw->clearSelection();
    m_open->setEnabled(false);
}

// A code not listed leaves nothing selected.
void AreaListPane::selectOnly(qint32 code) {
    m_lvw->clearSelection();
    if (QTreeWidgetItem* row = item(code)) {
        row->setSelected(true);
        // NoUpdate moves the current row without touching the selection just made.
        m_lvw->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
    }
}

}  // namespace pel
