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
#include <QLabel>
#include <QListWidget>
#include <QSpinBox>
#include <QTreeView>
#include <QTreeWidget>

#include <exception>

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

void ConnectLvwOpen(QTreeWidget* obLvw, QAbstractButton* obOpen, const std::function<void()>& open) {
    QObject::connect(obLvw, &QTreeWidget::itemClicked, obOpen, [obOpen] { obOpen->setEnabled(true); });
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
