#pragma once

#include <QString>

namespace pel {

class Database;

// The regional criteria lookup: in the regional mode of the differential sheet the rank of some
// regional factor items follows from the item's content and the area's regional criteria table
// (T_KIJUN_NINTEI_CHIIKI, kept per area and region kind by the regional criteria editor).
//
// Each region kind (1 住宅地域 … 8 畑地地域) lists the sheet items it ranks, the criteria item each
// is kept under in the table, and the rule that compares the content with the row's five ranges
// (優る, やや優る, 普通, やや劣る, 劣る):
//   L5 / L3 / L3U  smaller is better, over five ranges / 優る, 普通, 劣る / 優る, やや優る, open 普通;
//   H5 / H3        larger is better, over five ranges / 優る, 普通, 劣る;
//   H3X            larger is better over 優る, 普通, 劣る with exclusive starts, inclusive ends
//                  (the standard parcel area: "㎡超" … "㎡以下");
//   T5             the content's text equals a rank's text;
//   P3 / P5        the paving text equals a rank's start and the paving rate its end, over
//                  優る, 普通, 劣る / all five.
// Starts are inclusive, ends exclusive unless said; an open last range needs a first bound
// other than 0, and an empty bound reads 0.
//
//     if (IsKijunKomoku(kind, komoku))
//         rank = GetKijunRank(db, kind, area, jyoken, komoku, content, nextRowContent);

// Whether the sheet item is ranked from the criteria table in the region kind (exact text); false
// for a kind outside 1 … 8. Also true for 工業地域 "公共公益施設への接近性" and 宅地見込地地域
// "標高", for which the lookup holds no rule.
bool IsKijunKomoku(qint32 lnChiikiKbn, const QString& szKomokuName);

// The rank word of the content by the newest criteria row of the area (lnParentCode), region kind,
// condition and item, or "" when there is no row, the item has no rule or no range takes the
// content. A condition "その他条件" is looked up as "その他"; the item under its criteria item.
// szData2 is the paving rate, read by the paving rules only. Database errors raise.
QString GetKijunRank(Database& db, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szJyokenName,
                     const QString& szKomokuName, const QString& szData, const QString& szData2 = {});

// Whether the area's table holds criteria for the item: the row GetKijunRank would read exists and
// one of its ten bounds is not empty. Any item is looked up, under its criteria item where it has
// one, else under its own name. Database errors raise.
bool ExistKijunNinteiChiiki(Database& db, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szJyokenName,
                            const QString& szKomokuName);

}  // namespace pel
