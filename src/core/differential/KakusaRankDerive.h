#pragma once

#include <QString>
#include <optional>

namespace pel {

// Which items of the differential sheet take their rank from the area's criteria tables, and how:
// the sheet (KakusaSheet) walks these tables when a content cell changes, when it derives every
// rank again and when it locks the criteria-driven rank cells. The criteria rows themselves are
// read by the lookups (KijunChiikiLookup, KijunKakuchiLookup); what is here are only the item
// names, the rows a rule reads and writes relative to the changed row, and the use names.
//
// Item and use names are compared exactly (no trimming, full-width and half-width distinct).

// ---- Items copied to every comparable --------------------------------------------------------------

// True when a content typed into the item of a site goes into every comparable's content cell:
// mode 1 林地地域 "方位-スギ", mode 1 田地地域/畑地地域 "価格水準が低い地域", modes 1 and 3
// 宅地見込地地域 "難易及び必要の程度（価格水準低）".
bool KakusaCopiesToComparables(qint32 eSanteiKbn, qint32 lnChiikiKbn, const QString& szKomokuName);

// ---- Regional factors (mode 3) ---------------------------------------------------------------------

// How an item that passes its region kind's gate (IsKijunKomoku) is derived: the rank goes into
// the rank cell rankRowOffset rows from the changed row (宅地見込地地域 "最寄駅への接近性-距離" one
// below, 林地地域 "舗装" one above, every other item its own row); for the pavement of 商業地域 and
// 工業地域 the lookup also gets the content of the row below (the paving rate).
struct KakusaChiikiStep {
    qint32 rankRowOffset = 0;
    bool rateBelow = false;
};
KakusaChiikiStep KakusaChiikiStepOf(qint32 lnChiikiKbn, const QString& szKomokuName);

// The lock lists of the regional sheet: when the item is in its region kind's list, the offset
// of the grid row whose rank cells the criteria table locks (0 the item's own row, 1 the row
// below for 宅地見込地地域 "最寄駅への接近性-距離", −1 the row above for 林地地域 "舗装", where its
// rank is written); none for any other item, whose cells keep the lock and colour they have.
// 工業地域 "規制" and the "その他" of 田地地域 and 畑地地域 are not listed: nothing derives their
// rank, so their cells stay with the user.
std::optional<qint32> KakusaLockRowOffset(qint32 lnChiikiKbn, const QString& szKomokuName);

// ---- Individual factors (mode 1) -------------------------------------------------------------------

// What a change of an item's content derives for the area's use.
enum class KakusaKakuchiRule {
    None,     // nothing (the item is not the use's, or the use has no parcel lookup)
    Own,      // the item's own rank from its own content (地積, 地積過大, 地積過小, 傾斜…)
    Maguchi,  // 間口: 間口狭小 from the frontage, 奥行長大 from its own content
    Okuyuki,  // 奥行: 奥行逓減 and 奥行短小 from the depth, 奥行長大 from its own content
    RoadKbn,  // 道路の位置・規模・系統等-区分: the road row's rank by "接面"/"非接面"
    RoadFront,  // 道路の位置・規模・系統等-接面のとき: the road row's rank when the row above is "接面"
    Road,       // 道路の位置・規模・系統等: its rank when the row two above is "非接面"
};
KakusaKakuchiRule KakusaKakuchiRuleOf(const QString& szYoutoName, const QString& szKomokuName);

// The generated rows of the parcel criteria table that a change of the standard land's frontage
// rewrites: 間口狭小 (not for the suburban roadside uses, which have none) and 奥行長大.
bool KakusaMaguchiRewritesKyosho(const QString& szYoutoName);

// The frontage and depth rows as the individual layout places them, counted from the 間口 row.
namespace KakusaFrontRows {
constexpr qint32 kMaguchi = 0;
constexpr qint32 kOkuyuki = 1;
constexpr qint32 kRatio = 2;    // 奥行/間口
constexpr qint32 kKyosho = 3;   // 間口狭小
constexpr qint32 kTeigen = 4;   // 奥行逓減
constexpr qint32 kTanshou = 5;  // 奥行短小
constexpr qint32 kChoudai = 6;  // 奥行長大
}  // namespace KakusaFrontRows

// The road rows of the prospective-building-land uses, counted from the -区分 row.
namespace KakusaRoadRows {
constexpr qint32 kKbn = 0;
constexpr qint32 kFront = 1;
constexpr qint32 kRoad = 2;  // the row whose rank is derived
}  // namespace KakusaRoadRows

// The contents of the -区分 row the road rules test; every road rule looks its rank up under the
// changed row's own item name.
QString KakusaRoadFront();    // "接面"
QString KakusaRoadNoFront();  // "非接面"

}  // namespace pel
