/*
 * Hands entries built from the master caches to fillList, whose last argument, true, empties the
 * control first, so refilling never doubles entries.
 */
#include "gui/common/MduTBLGui.h"

#include "core/records/MduTBL.h"
#include "gui/common/ListFill.h"

namespace pel {

void FillMstCombo(int nMst, QComboBox* obCombo) {
    fillList(obCombo, mstListEntries(nMst), true);
}

void FillMstList(int nMst, QListWidget* obList) {
    fillList(obList, mstListEntries(nMst), true);
}

void FillKenCombo(QComboBox* obCombo) {
    fillList(obCombo, kenListEntries(), true);
}

// lnKenKey matches the item data FillKenCombo stores, so the selected prefecture's number can be
// passed straight in.
void FillShiCombo(QComboBox* obCombo, qint32 lnKenKey) {
    fillList(obCombo, shiListEntries(lnKenKey), true);
}

// Unlike FillShiCombo, this expects the prefecture's display code, so FillKenCombo's item data
// does not fit here.
void FillKijunShiList(QListWidget* obList, qint32 lnKenCode) {
    fillList(obList, kijunShiListEntries(lnKenCode), true);
}

void FillHyojunShiList(QListWidget* obList, qint32 lnKenCode) {
    fillList(obList, hyojunShiListEntries(lnKenCode), true);
}

}  // namespace pel
