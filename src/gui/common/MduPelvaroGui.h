#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QListWidget;
class QTreeView;
class QTreeWidget;
class QWidget;

namespace pel {

class Database;

// The routines of the land-valuation module that work on widgets: the list fillers, the spin
// buttons of number controls and the column-click sort of list views.

// ---- List fillers -------------------------------------------------------------------------------
// Each entry carries its code in Qt::UserRole. Filling never changes which entry is selected
// (nothing is, after a filler that clears the list) and raises no selection signal.

// Appends the eight region-kind names, codes 1 to 8, without the farmland name.
void FillChiikiKbnCombo(QComboBox* obList);
void FillChiikiKbnCombo(QListWidget* obList);
// Appends the use names of the region kind, each with its index; nothing for a kind outside 1 to 8.
void FillYoutoCombo(QComboBox* obList, int nChiikiKbn);
void FillYoutoCombo(QListWidget* obList, int nChiikiKbn);

// Code-name tables; "blank" is an empty first entry with code 0.
// Appends a blank and the land categories 1 to 23.
void FillChimokuCombo(QComboBox* obCombo);
// Appends a blank and the land kinds 1 to 12.
void FillTochiSyuruiCombo(QComboBox* obCombo);
// Appends a blank and the parcel shapes 1 to 12.
void FillKeijyouCombo(QComboBox* obCombo);
// Replaces the entries by a blank and the land types 1 to 4.
void FillRuikeiCombo(QComboBox* obCombo);
// Replaces the entries by the circumstances 1 to 4, without a blank.
void FillJijyoNaiyoCombo(QComboBox* obCombo);
// Replaces the entries by a blank and the survey methods 1 to 8.
void FillJireiHouhouCombo(QComboBox* obCombo);

// Replaces the entries by the categories (row titles) of the remaining-land rate table of kind 1
// in the open rate database (ClsTZanchiRitu::GetColTitleList); every error is ignored, and the
// list is then left empty.
void FillZanchiRituTitleCombo(QComboBox* obCombo, Database& obDB);

// ---- Form helpers -------------------------------------------------------------------------------

// Takes the spin buttons off every number box on the form (QSpinBox, QDoubleSpinBox); date and
// time boxes keep theirs, and the program's own number controls have none.
void DisableImNumSpin(QWidget* obForm);

// Sorts a list view in report view by the clicked column: ascending on the first click of a column,
// then toggling between descending and ascending on further clicks of the same column. The header's
// sort indicator shows the order; the column sorted before loses it.
void SortLvwByColumn(QTreeView* obLvw, int nColumn);
// Sorts the list view by SortLvwByColumn on every header click; with a condition, only while it
// holds.
void ConnectLvwSort(QTreeView* obLvw, const std::function<bool()>& sortable = {});

// The list view of a working screen's list pane: flat rows of one height, several selectable.
void SetUpWorkLvw(QTreeView* obLvw);
// The open button of a list pane: a click on an item enables it; a double click, when items are
// selected, enables it and opens them. The keys do what the mouse does: a row the keys make current
// (Up, Down, Home, End, the page keys, Space, a row's first letter) is selected as a click selects it
// and enables the button, and Return or the keypad's Enter opens the selection as the button does
// (with nothing selected, the current row, selected first; with no row current the key goes on).
void ConnectLvwOpen(QTreeWidget* obLvw, QAbstractButton* obOpen, const std::function<void()>& open);

// The list selection tools of the working screens: nMode 0 selects every item, 1 inverts the
// selection, 2 clears it.
void SelectLvwItems(QTreeWidget* obLvw, int nMode);

}  // namespace pel
