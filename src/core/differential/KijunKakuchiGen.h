#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace pel {

class Database;
class GridModel;
class TableRecord;

// The four rows of an area's parcel criteria table that follow from the standard parcel's own
// frontage M and depth D: 間口狭小 (bounds from M), 奥行逓減 and 奥行短小 (from D) and 奥行長大
// (from the ratio R = D ÷ M). Each bound is a factor of a table kept once here, times its base:
// the differential sheet writes the rows into T_KIJUN_NINTEI_KAKUCHI when the standard's frontage
// or depth changes, the parcel criteria editor writes the same numbers into its grid.
//
// Rank positions 1 (普通, the best) to 5 (極端に劣る) each have a from and a to bound; a row where
// smaller is worse (間口狭小, 奥行短小) gives each position a lower bound and the last one only an
// upper bound, a row where larger is worse (奥行逓減, 奥行長大) the first position only an upper
// bound and the last only a lower bound. The farm-village rows use three positions.
//
// Bounds from M and D are cut toward zero to one decimal (0.7 × 7.77 = 5.439 gives 5.4); the
// bounds of 奥行長大 are the plain products of R (1.5 × 1.33 = 1.995).

// The use groups whose areas have generated rows; None for every other use name. Names compare
// exactly:
//   Residential  優良住宅地域, 標準住宅地域, 混在住宅地域, 小規模開発地域（標準住宅地域）,
//                小規模開発地域（混在住宅地域）
//   Commercial   高度商業地域, 準高度商業地域, 普通商業地域, 近隣商業地域
//   Suburban     郊外路線商業地域, 小規模開発地域（郊外路線商業地域） (no generated 間口狭小)
//   FarmVillage  農家集落地域, 小規模開発地域（農家集落地域）
enum class KakuchiUseGroup { None, Residential, Commercial, Suburban, FarmVillage };
KakuchiUseGroup KakuchiUseGroupOf(const QString& szYoutoName);

// The four items in the order of their hand-typed flags: 間口狭小, 奥行逓減, 奥行短小, 奥行長大.
const QStringList& KakuchiGenItems();

// R = D ÷ M rounded half up to two decimals (RoundCurrency digit 3, type 1); 0 when M is 0.
double KakuchiGenRatio(double dMaguchi, double dOkuyuki);

// The row of the item in the parcel criteria grid, which is also its F_ROW: 2 to 5 for the
// commercial uses, 4 to 7 for the other groups (the suburban 間口狭小 row too, though it is typed by
// hand). 0 for group None and for an item that is not one of the four.
qint32 KakuchiGenRow(const QString& szKomokuName, KakuchiUseGroup group);

// The ten bounds F_DATA1_S, F_DATA1_E … F_DATA5_E of a generated row as the sheet writes them, v
// being M (間口狭小), D (奥行逓減, 奥行短小) or R (奥行長大): numbers as text ("22.1", "1.995", "0"),
// "" where a bound is open or its position unused. None when the group generates no such row.
std::optional<std::array<QString, 10>> KakuchiGenBounds(const QString& szKomokuName, KakuchiUseGroup group, double v);

// The sheet's SetKijunMaguchi / SetKijunOkuyuki for one item. False, writing nothing, when the
// item's hand-typed flag (F_KIJUN_FLG_MAGUCHI, _TEIGEN, _TANSHOU or _CHOUDAI of obJyokyo, the
// area's T_JYOKYO record) is 1, or when the use generates no such row. Otherwise writes the row of
// the area, region kind, use and F_ROW: the item, F_ROW_CNT 1 and the ten bounds of
// KakuchiGenBounds over an existing row (its F_CODE and F_HYOUJUN_DATA kept) or as a new row under
// a fresh key, in one transaction, and answers True. A write the database refuses raises, and the
// table stays as it was.
bool SetKijunKakuchiRow(Database& db, const TableRecord& obJyokyo, qint32 lnChiikiKbn, qint32 lnParentCode,
                        const QString& szYoutoName, const QString& szKomokuName, double dValue);

// The parcel criteria editor's generator of one row (SetMaguchiRow, SetTeigenRow, SetTanshouRow,
// SetChoudaiRow) on its grid, from the standard frontage M and depth D. The row's cells that carry
// a bound of the item's table (columns 3, 5, 7 … 21 for positions 1 to 5, from before to) are
// locked and painted kKijunColor when bLock is True, unlocked and white otherwise; with bLock True
// and bNoCalc False each gets its number. The other cells of the row are left as they are. Does
// nothing for a use whose group generates no such row (the suburban 間口狭小 included).
void SetKakuchiGenRow(GridModel& grid, const QString& szKomokuName, KakuchiUseGroup group, double dMaguchi,
                      double dOkuyuki, bool bLock, bool bNoCalc);

}  // namespace pel
