#pragma once

#include "core/differential/KijunGrid.h"

#include <QString>

namespace pel {

// The grids of a comparable's criteria table (個別格差認定基準表), one per region kind: the data
// that describe the average parcel of the comparable's area, item by item.
//
// Region kinds 1 and 3 to 8 have seven columns: condition (条件), item group (項目), item
// (細項目), the first value (→ F_DATA1) with its caption, the second value (→ F_DATA2) with its
// caption. Each row keeps in its own column-1 cell the condition it is saved under, which is not
// always what the grid shows: equal conditions are shown once, merged over their rows, and some
// rows under a merged condition are saved with an empty condition. An empty 項目 cell is merged
// with the filled one above it within its condition. A row with a single text value has that
// value across columns 4 to 7 (column 6 lies under it); captions stand in columns 5 and 7.
//
// Region kind 2 (別荘) has four columns: 条件, 項目, 細項目, ﾃﾞｰﾀ. Column 1 is fixed in four
// groups of seven rows (街路条件, 交通・接近条件, 画地条件, その他), each row holding its
// group's condition; columns 2 to 4 of rows 1 to 28 take any text; rows 29 to 33 take nothing.
//
//     GridModel grid;
//     BuildKijunGrid(grid, KijunHikakuLayout(3, "郊外路線商業地域"));
//     grid.cellText(1, 2);  // "" : 商業 row 2 is saved without a condition

// The value columns of region kinds 1 and 3 to 8 (F_DATA1, F_DATA2) and the columns of 別荘.
constexpr int kKijunHikakuData1Col = 4;
constexpr int kKijunHikakuData2Col = 6;
constexpr int kKijunHikakuCols = 7;
constexpr qint32 kKijunHikakuBessou = 2;
constexpr int kKijunBessouCols = 4;
constexpr int kKijunBessouRows = 33;
// The lines each 別荘 condition takes, and the rows that take entries (4 × 7).
constexpr int kKijunBessouGroupRows = 7;
constexpr int kKijunBessouEntryRows = 28;

// The use of 商業 whose row 6 (最寄駅への接近性) takes no values.
QString KijunKogaiRosenShogyo();

// The four conditions of the 別荘 grid in their order.
const QStringList& KijunBessouJyoken();

// The grid of the region kind (1 to 8) for the comparable's use. Raises VbError 9 for another
// region kind.
KijunGridLayout KijunHikakuLayout(qint32 lnChiikiKbn, const QString& szYoutoName);

}  // namespace pel
