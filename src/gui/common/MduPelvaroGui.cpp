#include "gui/common/MduPelvaroGui.h"

#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "gui/common/ListFill.h"

#include <QAbstractButton>
#include <QDoubleSpinBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeView>
#include <QTreeWidget>

#include <exception>
#include <utility>

namespace pel {

namespace {

// Element i of the names is code i + 1; with a blank, an empty entry of code 0 comes first.
QList<ListEntry> codeEntries(const QStringList& names, bool withBlank) {
    QList<ListEntry> entries;
    if (withBlank)
        entries.append({QString(), 0});
    for (int i = 0; i < names.size(); ++i)
        entries.append({names.at(i), i + 1});
    return entries;
}

QList<ListEntry> chiikiKbnEntries() {
    QList<ListEntry> entries;
    for (qint16 kbn = 1; kbn <= 8; ++kbn)
        entries.append({GetChiikiKbnName(kbn, false), kbn});
    return entries;
}

QList<ListEntry> youtoEntries(int nChiikiKbn) {
    QList<ListEntry> entries;
    if (nChiikiKbn < 1 || nChiikiKbn > 8)
        return entries;
    const auto kbn = qint16(nChiikiKbn);
    for (qint16 i = GetYoutoStartIndex(kbn); i <= GetYoutoEndIndex(kbn); ++i)
        entries.append({GetYoutoName(kbn, i), i});
    return entries;
}

}  // namespace

// ---- List fillers -------------------------------------------------------------------------------

void FillChiikiKbnCombo(QComboBox* obList) {
    fillList(obList, chiikiKbnEntries(), false);
}

void FillChiikiKbnCombo(QListWidget* obList) {
    fillList(obList, chiikiKbnEntries(), false);
}

void FillYoutoCombo(QComboBox* obList, int nChiikiKbn) {
    fillList(obList, youtoEntries(nChiikiKbn), false);
}

void FillYoutoCombo(QListWidget* obList, int nChiikiKbn) {
    fillList(obList, youtoEntries(nChiikiKbn), false);
}

void FillChimokuCombo(QComboBox* obCombo) {
    fillList(obCombo, codeEntries(ChimokuNames(), true), false);
}

void FillTochiSyuruiCombo(QComboBox* obCombo) {
    fillList(obCombo, codeEntries(TochiSyuruiNames(), true), false);
}

void FillKeijyouCombo(QComboBox* obCombo) {
    fillList(obCombo, codeEntries(KeijyouNames(), true), false);
}

void FillRuikeiCombo(QComboBox* obCombo) {
    fillList(obCombo, codeEntries(RuikeiNames(), true), true);
}

void FillJijyoNaiyoCombo(QComboBox* obCombo) {
    fillList(obCombo, codeEntries(JijyoNaiyoNames(), false), true);
}

void FillJireiHouhouCombo(QComboBox* obCombo) {
    fillList(obCombo, codeEntries(JireiHouhouNames(), true), true);
}

void FillZanchiRituTitleCombo(QComboBox* obCombo, Database& obDB) {
    if (!obCombo)
        return;
    const QSignalBlocker quiet(obCombo);
    obCombo->clear();
    try {
        obCombo->addItems(ClsTZanchiRitu().GetColTitleList(obDB, 1));
    } catch (const std::exception&) {
        // A list that cannot be filled stays empty; the user types the category.
    }
}

// ---- Form helpers -------------------------------------------------------------------------------

void DisableImNumSpin(QWidget* obForm) {
    if (!obForm)
        return;
    // Number boxes only: date and time boxes keep their arrows.
    for (QSpinBox* spin : obForm->findChildren<QSpinBox*>())
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
    for (QDoubleSpinBox* spin : obForm->findChildren<QDoubleSpinBox*>())
        spin->setButtonSymbols(QAbstractSpinBox::NoButtons);
}

namespace {

// The column and order the routine sorted by last, kept on the view: once sorting is on, the
// header flips its own indicator on a click before the click reaches the routine, so the
// indicator cannot tell what the routine did last.
const char* const kSortColumnProperty = "pelSortColumn";
const char* const kSortOrderProperty = "pelSortOrder";

}  // namespace

void SortLvwByColumn(QTreeView* obLvw, int nColumn) {
    try {
        if (!obLvw)
            return;
        const QVariant lastColumn = obLvw->property(kSortColumnProperty);
        Qt::SortOrder order = Qt::AscendingOrder;
        if (lastColumn.isValid() && lastColumn.toInt() == nColumn &&
            obLvw->property(kSortOrderProperty).toInt() == int(Qt::AscendingOrder))
            order = Qt::DescendingOrder;
        obLvw->setProperty(kSortColumnProperty, nColumn);
        obLvw->setProperty(kSortOrderProperty, int(order));
        QHeaderView* header = obLvw->header();
        header->setSortIndicatorShown(true);
        header->setSortIndicator(nColumn, order);
        obLvw->setSortingEnabled(true);
        obLvw->sortByColumn(nColumn, order);
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
    }
}

void ConnectLvwSort(QTreeView* obLvw, const std::function<bool()>& sortable) {
    QObject::connect(obLvw->header(), &QHeaderView::sectionClicked, obLvw, [obLvw, sortable](int column) {
        if (!sortable || sortable())
            SortLvwByColumn(obLvw, column);
    });
}

void SetUpWorkLvw(QTreeView* obLvw) {
    obLvw->setRootIsDecorated(false);
    obLvw->setUniformRowHeights(true);
    obLvw->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

namespace {

// The keys of a list pane's list: a row the keys make current is taken as clicked, and Return (or
// the keypad's Enter) opens what is selected as the open button does.
class LvwOpenKeys final : public QObject {
public:
    LvwOpenKeys(QTreeWidget* lvw, QAbstractButton* open, std::function<void()> run)
        : QObject(lvw), m_lvw(lvw), m_open(open), m_run(std::move(run)) {
        lvw->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_lvw || event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
            return openByKey();
        // The list moves and selects first; what it made of the key is looked at after.
        static_cast<QObject*>(m_lvw)->event(event);
        takeCurrentAsClicked(key);
        return true;
    }

private:
    static bool moves(int key) {
        switch (key) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Space:
        case Qt::Key_Select:
            return true;
        default:
            return false;
        }
    }

    // A key that moves on the row already current at an end of the list (Home on the first, the row
    // the focus made current) leaves it unselected in the list; a click on it would select it alone.
    void takeCurrentAsClicked(const QKeyEvent* key) {
        const QModelIndex current = m_lvw->currentIndex();
        if (!current.isValid())
            return;
        QItemSelectionModel* selection = m_lvw->selectionModel();
        if (!selection->isSelected(current) && moves(key->key()) && !(key->modifiers() & Qt::ControlModifier)) {
            const auto how = key->modifiers() & Qt::ShiftModifier ? QItemSelectionModel::Select
                                                                  : QItemSelectionModel::ClearAndSelect;
            selection->select(current, how | QItemSelectionModel::Rows);
        }
        if (selection->isSelected(current))
            m_open->setEnabled(true);
    }

    // Nothing selected, the current row is taken as clicked; nothing current either, the key goes on.
    bool openByKey() {
        if (m_lvw->selectedItems().isEmpty()) {
            QTreeWidgetItem* row = m_lvw->currentItem();
            if (!row)
                return false;
            row->setSelected(true);
        }
        m_open->setEnabled(true);
        m_run();
        return true;
    }

    QTreeWidget* m_lvw;
    QAbstractButton* m_open;
    std::function<void()> m_run;
};

}  // namespace

void ConnectLvwOpen(QTreeWidget* obLvw, QAbstractButton* obOpen, const std::function<void()>& open) {
    QObject::connect(obLvw, &QTreeWidget::itemClicked, obOpen, [obOpen] { obOpen->setEnabled(true); });
    new LvwOpenKeys(obLvw, obOpen, open);
    QObject::connect(obLvw, &QTreeWidget::itemDoubleClicked, obOpen, [obLvw, obOpen, open] {
        if (obLvw->selectedItems().isEmpty())
            return;
        obOpen->setEnabled(true);
        open();
    });
}

void SelectLvwItems(QTreeWidget* obLvw, int nMode) {
    for (int i = 0; i < obLvw->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = obLvw->topLevelItem(i);
        item->setSelected(nMode == 0 || (nMode == 1 && !item->isSelected()));
    }
}

}  // namespace pel
