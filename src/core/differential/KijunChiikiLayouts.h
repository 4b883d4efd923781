#pragma once

#include "core/differential/KijunGrid.h"

#include <QString>

namespace pel {

// The eight grids of the regional criteria table (地域要因格差認定基準表), one per region kind:
// 1 住宅 Spd_Jyutaku, 2 別荘 Spd_Bessou, 3 商業 Spd_Shogyo, 4 工業 Spd_Kogyo, 5 宅地見込地
// Spd_Takumi, 6 林地 Spd_Rinchi, 7 田 Spd_Den, 8 畑 Spd_Hatake.
//
// Every grid has 23 columns: 1 the condition (条件, the row's F_JYOKEN_NAME), 2 the item group
// (項目, shown only), 3 the item (細項目, the row's F_KOMOKU_NAME), then four columns per rank
// 優る, やや優る, 普通, やや劣る, 劣る: from value, caption, to value, caption. The value columns
// 4, 6, 8, … 22 hold F_DATA1_S, F_DATA1_E, F_DATA2_S, … F_DATA5_E (KijunChiikiValueCol). An
// entry cell takes digits only (a bound) or any text (a description); every other cell is a locked
// caption: the unit after a value ("m以上", "㎡超" …), "－" across a rank without entries, or an
// empty cell joined with its caption. Equal conditions of consecutive rows are joined in display
// (each row keeps its own text, which is what is saved), and an empty item group is joined with
// the one above it under the same condition.
//
// The 商業 grid depends on the use: for "郊外路線商業地域" (compared exactly) its rows 1, 5 and 6
// take more entries and row 2 none; a cell that is locked for the use is never loaded and is
// stored as "".

constexpr int kKijunChiikiCols = 23;
constexpr int kKijunChiikiFirstValueCol = 4;

// The value column of range column n (0 F_DATA1_S, 1 F_DATA1_E, … 9 F_DATA5_E).
constexpr int KijunChiikiValueCol(int n) {
    return kKijunChiikiFirstValueCol + 2 * n;
}

// Whether the use is the one whose 商業 grid takes the roadside entries.
bool IsKougaiRosenShogyo(const QString& szYoutoName);

// The grid of the region kind (1 to 8) for the use; raises VbError 9 for any other kind.
KijunGridLayout KijunChiikiLayout(qint32 lnChiikiKbn, const QString& szYoutoName);

// How the keyboard wraps on the grid of the region kind: from column 4 to past column 22, and from
// the kind's wrap row (12, 7, 7, 7, 6, 9, 7, 7) back to row 1. Raises VbError 9 outside 1 to 8.
KijunWrap KijunChiikiWrap(qint32 lnChiikiKbn);

}  // namespace pel
