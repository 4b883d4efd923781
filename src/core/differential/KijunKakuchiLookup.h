#pragma once

#include <QString>

namespace pel {

class Database;

// The parcel criteria lookup: in the individual-factor mode of the differential sheet the ranks of
// the numeric parcel conditions follow from the content and the area's parcel criteria table
// (T_KIJUN_NINTEI_KAKUCHI, the rows of the parcel criteria editor's grid).
//
// The area's use name picks one lookup of a family of uses; each knows the items it ranks, the
// order it reads the item's rows in, and per item a shape, the rank word of each column and the
// guard the first bound of an open column must pass:
//   family       uses                                          order         items
//   residential  優良住宅地域, 標準住宅地域, 混在住宅地域,        F_ROW         地積, 間口狭小, 奥行短小,
//                小規模開発地域（標準住宅地域）, （混在住宅地域）                奥行逓減, 奥行長大
//   farm village 農家集落地域, 小規模開発地域（農家集落地域）     F_ROW         the same
//   commercial   高度商業地域, 準高度商業地域, 普通商業地域,      F_ROW         間口狭小, 奥行短小, 地積過小,
//                近隣商業地域                                                  奥行逓減, 奥行長大, 地積過大
//   suburban     郊外路線商業地域, 小規模開発地域（郊外…）        F_ROW         as residential
//   industrial   大工場地域, 中小工場地域                         F_ROW         地積
//   development  大中規模開発地域 / 小規模開発地域                F_CODE desc   道路の位置・規模・系統等
//   villa        別荘地域                                         F_ROW         地積, 傾斜の程度
//   paddy        田地地域                                         F_CODE desc   地積
//   upland       畑地地域                                         F_CODE desc   地積, 傾斜の角度
// Shapes: higher five/three (larger is better), lower five/three, banded five, the row scan of 地積
// (the first row bounds the too-large side, later rows the too-small side) and the blank-aware
// five/three of 田 and 畑 (a blank bound skips its column). Bounds are read as numbers in the unit
// the editor shows, starts inclusive, ends exclusive; the content is expected in the same unit.
//
//     rank = GetKakuchiRank(db, area.chiikiKbn, area.code, area.youtoName, "間口狭小", frontage);

// The rank word of the content for the item by the area's (lnParentCode) parcel criteria rows of
// the region kind; the use name only picks the lookup, rows kept under another use are read as
// well. "" when the use has no lookup (the forest uses), the lookup does not rank the item, there
// is no row, or no rank applies. The development lookups read "道路の位置・規模・系統等-区分" and
// "道路の位置・規模・系統等-接面のとき" as "道路の位置・規模・系統等". Database errors raise.
QString GetKakuchiRank(Database& db, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szYoutoName,
                       const QString& szKomokuName, const QString& szData);

}  // namespace pel
