#pragma once

#include <QtGlobal>

class QComboBox;
class QListWidget;

namespace pel {

// The list fillers of the master caches (MduTBL): each clears the control, then adds the cached
// entries in cache order with their code in Qt::UserRole (its item data). Nothing is selected
// afterwards and no selection signal is raised.

// Every row of master kind nMst (kMstEra, kMstYoutoChiiki, kMstTochiYouto): F_NAME, with its
// F_DISPCODE. Any other kind leaves the control empty.
void FillMstCombo(int nMst, QComboBox* obCombo);
void FillMstList(int nMst, QListWidget* obList);
// Every prefecture, with its F_CODE.
void FillKenCombo(QComboBox* obCombo);
// The municipalities of the prefecture whose F_CODE is lnKenKey (not its display code), with
// their F_CODE; empty when no cached prefecture has that F_CODE.
void FillShiCombo(QComboBox* obCombo, qint32 lnKenKey);
// The benchmark-survey names (F_KIJUN_NAME), or published-price names (F_HYOJUN_NAME), of the
// municipalities that have one, with their F_DISPCODE: all cached municipalities for prefecture
// code 0, else those of the prefecture with that display code.
void FillKijunShiList(QListWidget* obList, qint32 lnKenCode);
void FillHyojunShiList(QListWidget* obList, qint32 lnKenCode);

}  // namespace pel
