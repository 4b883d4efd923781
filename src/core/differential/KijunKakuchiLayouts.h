#pragma once

#include "core/differential/KijunGrid.h"
#include "core/records/case/KijunKakuchiPanels.h"

#include <QList>
#include <QString>
#include <array>

namespace pel {

// The thirteen grids of an area's parcel criteria table (画地の格差認定基準表), one per group of
// region kind and use, as data on the criteria-grid description: the editor lays out the one its
// area chooses with BuildKijunGrid and reads everything else it needs per grid from here.
//
//     const int panel = KijunKakuchiPanel(lnChiikiKbn, szYoutoName);
//     if (panel != 0) {
//         const KijunKakuchiGrid g = KijunKakuchiLayout(panel, szYoutoName);
//         BuildKijunGrid(grid, g.layout);
//         ...
//     }
//
// Every grid has 22 columns: 1 the item caption (the row's F_KOMOKU_NAME), 2 the standard parcel's
// data, and for rank k (1 to 5) the columns 4k−1 (lower bound or the rank's description), 4k (its
// unit caption), 4k+1 (upper bound) and 4k+2 (its unit caption). A row with "比較項目" in column 1
// is a rank-header row naming the ranks of the item rows below it in columns 3, 7, 11, 15 and 19
// ("－" for a rank not used). Column 2 of an item row is locked in the criteria colour (the editor
// fills it), except where the user types the standard parcel's data (text60). For legibility a
// rank name, and a description or "－" without a unit caption beside it, spans the rank's free
// columns; the text stays in column 4k−1 and the covered cells are locked and empty, so the value
// columns read and write as without the span. Grid row = F_ROW of the saved row.

// The value columns 3, 5, …, 21 in the order of F_DATA1_S, F_DATA1_E, …, F_DATA5_S, F_DATA5_E.
constexpr std::array<int, 10> kKijunKakuchiValueCols{3, 5, 7, 9, 11, 13, 15, 17, 19, 21};

// Where a grid holds a generated item: its row (0 where the grid has no generated row of the item,
// such as the hand-typed 間口狭小 of the suburban roadside grid) and the value columns that the
// generator fills, locks and colours, or opens in white for hand entry (its gen1/gen3 cells).
struct KijunKakuchiGenRow {
    QString item;
    int row = 0;
    QList<int> cols;
};

// One boundary of the two-line 地積 block: a change the user makes to (fromCol, fromRow) is
// copied into the locked mirror cell (toCol, toRow).
struct KijunMirrorPair {
    int fromCol = 0;
    int fromRow = 0;
    int toCol = 0;
    int toRow = 0;
};

// A chosen grid with what the editor needs to run it.
struct KijunKakuchiGrid {
    int panel = 0;                 // 1 … 13
    KijunGridLayout layout;        // layout.name is the grid's name; hidden rows as the use asks
    KijunWrap wrap;                // the keyboard: from column 3, past column 22, back from the last row
    bool mousePressSkipsLeave = false;  // a mouse press makes the next leave-cell do nothing
    // The four items whose bounds follow from the standard parcel's frontage and depth, in the
    // order of the hand-typed flags: 間口狭小, 奥行逓減, 奥行短小, 奥行長大 (F_KIJUN_FLG_MAGUCHI,
    // _TEIGEN, _TANSHOU, _CHOUDAI). The manual-entry tools the editor shows are those of the items
    // with a row here.
    std::array<KijunKakuchiGenRow, 4> genRows;
    QList<KijunMirrorPair> mirrors;  // empty for the grids without a two-line 地積 block

    // The pair whose source is (col, row), or null.
    const KijunMirrorPair* mirrorFrom(int col, int row) const;
};

// KijunKakuchiPanel (the panel a region kind and use choose) and the rows a panel hides for a use
// are in core/records/case/KijunKakuchiPanels.h, which form 10-3 reads too.

// The name of a panel's grid ("Spd_Takumi_Sho" … "Spd_Bessou"); empty outside 1 … 13.
QString KijunKakuchiGridName(int panel);

// A panel's grid laid out for a use (the use decides the hidden rows). Raises VbError 9 outside
// 1 … 13.
KijunKakuchiGrid KijunKakuchiLayout(int panel, const QString& szYoutoName);

}  // namespace pel
