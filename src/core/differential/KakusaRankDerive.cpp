#include "core/differential/KakusaRankDerive.h"

#include <QStringView>

namespace pel {

namespace {

// True when szName is one of the '|'-separated names.
bool named(const QString& szName, const char* names) {
    const QString all = QString::fromUtf8(names);
    for (QStringView name : QStringView(all).split(QLatin1Char('|')))
        if (name == szName)
            return true;
    return false;
}

// ---- Items copied to every comparable ----

struct CopiedItem {
    bool mode1;
    bool mode3;
    qint32 chiikiKbn;
    const char* komoku;
};
const CopiedItem kCopiedItems[] = {
    {true, false, 6, "方位-スギ"},
    {true, false, 7, "価格水準が低い地域"},
    {true, false, 8, "価格水準が低い地域"},
    {true, true, 5, "難易及び必要の程度（価格水準低）"},
};

// ---- Regional factors ----

struct ChiikiStep {
    qint32 chiikiKbn;
    const char* komoku;
    KakusaChiikiStep step;
};
const ChiikiStep kChiikiSteps[] = {
    {3, "舗装", {0, true}},
    {4, "舗装", {0, true}},
    {5, "最寄駅への接近性-距離", {1, false}},
    {6, "舗装", {-1, false}},
};

// The items of each region kind whose rank cells the criteria table locks: those the regional
// lookup derives. 工業地域 "規制" and the "その他" of 田地地域 and 畑地地域 have criteria in the
// editor but no rule, so a locked cell would keep a stale rank; they stay with the user. 林地地域
// "舗装" writes its rank into the row above (see kChiikiSteps), so its criteria lock that row.
struct LockList {
    qint32 chiikiKbn;
    const char* items;  // '|'-separated
};
const LockList kLockLists[] = {
    {1,
     "幅員|最寄駅への接近性|画地の標準的面積|土地の利用度|都心への接近性|最寄駅から都心への接近性|"
     "最寄商業施設への接近性|最寄商業施設への接近性-距離|幼稚園、小学校、公園、病院、官公署等への接近性|"
     "小学校・公園・病院・官公署等-施設まで"},
    {2, "交通施設との関係位置|都心への接近性|傾斜等の地勢の状態|各画地の面積・配置の状態"},
    {3, "幅員|舗装|歩道|最寄駅への接近性|官公署との接近性|公共公益施設への接近性|主要幹線道路等との接近性"},
    {4, "幅員|舗装|都心への接近性|高速道路Ｉ．Ｃ．への接近性|主要交通機関との接近性等"},
    {5,
     "最寄駅への接近性-距離|最寄駅から都心への接近性|最寄商業施設への接近性|幼稚園、小学校、公園、病院、官公署等|"
     "幼稚園・学校・病院等"},
    {6, "最寄駅への接近性|最寄集落への接近性|最寄市場への接近性|最寄市場までの接近性|標高|傾斜|舗装"},
    {7, "最寄集落への接近性|出荷的集荷地との接近性|幅員|傾斜"},
    {8, "最寄集落への接近性|出荷的集荷地との接近性|幅員|傾斜"},
};

// ---- Individual factors ----

struct KakuchiUses {
    const char* uses;   // '|'-separated
    const char* items;  // '|'-separated
    bool kyosho;        // a change of the frontage rewrites the generated 間口狭小 row
};
const KakuchiUses kKakuchiUses[] = {
    {"優良住宅地域|標準住宅地域|混在住宅地域|小規模開発地域（標準住宅地域）|小規模開発地域（混在住宅地域）",
     "地積|間口|奥行", true},
    {"農家集落地域|小規模開発地域（農家集落地域）", "地積|間口|奥行", true},
    {"郊外路線商業地域|小規模開発地域（郊外路線商業地域）", "地積|間口|奥行", false},
    {"高度商業地域|準高度商業地域|普通商業地域|近隣商業地域", "地積過大|地積過小|間口|奥行", true},
    {"大工場地域|中小工場地域", "地積", false},
    {"別荘地域", "傾斜の程度|地積", false},
    {"田地地域", "地積", false},
    {"畑地地域", "地積|傾斜の角度", false},
    {"大中規模開発地域|小規模開発地域",
     "道路の位置・規模・系統等|道路の位置・規模・系統等-区分|道路の位置・規模・系統等-接面のとき", false},
};

const KakuchiUses* usesOf(const QString& szYoutoName) {
    for (const KakuchiUses& row : kKakuchiUses)
        if (named(szYoutoName, row.uses))
            return &row;
    return nullptr;
}

}  // namespace

bool KakusaCopiesToComparables(qint32 eSanteiKbn, qint32 lnChiikiKbn, const QString& szKomokuName) {
    for (const CopiedItem& item : kCopiedItems)
        if (item.chiikiKbn == lnChiikiKbn && ((eSanteiKbn == 1 && item.mode1) || (eSanteiKbn == 3 && item.mode3)) &&
            szKomokuName == QString::fromUtf8(item.komoku))
            return true;
    return false;
}

KakusaChiikiStep KakusaChiikiStepOf(qint32 lnChiikiKbn, const QString& szKomokuName) {
    for (const ChiikiStep& row : kChiikiSteps)
        if (row.chiikiKbn == lnChiikiKbn && szKomokuName == QString::fromUtf8(row.komoku))
            return row.step;
    return {};
}

std::optional<qint32> KakusaLockRowOffset(qint32 lnChiikiKbn, const QString& szKomokuName) {
    for (const LockList& list : kLockLists)
        if (list.chiikiKbn == lnChiikiKbn && named(szKomokuName, list.items))
            return KakusaChiikiStepOf(lnChiikiKbn, szKomokuName).rankRowOffset;
    return std::nullopt;
}

KakusaKakuchiRule KakusaKakuchiRuleOf(const QString& szYoutoName, const QString& szKomokuName) {
    const KakuchiUses* row = usesOf(szYoutoName);
    if (!row || !named(szKomokuName, row->items))
        return KakusaKakuchiRule::None;
    if (szKomokuName == QStringLiteral("間口"))
        return KakusaKakuchiRule::Maguchi;
    if (szKomokuName == QStringLiteral("奥行"))
        return KakusaKakuchiRule::Okuyuki;
    if (szKomokuName == QStringLiteral("道路の位置・規模・系統等-区分"))
        return KakusaKakuchiRule::RoadKbn;
    if (szKomokuName == QStringLiteral("道路の位置・規模・系統等-接面のとき"))
        return KakusaKakuchiRule::RoadFront;
    if (szKomokuName == QStringLiteral("道路の位置・規模・系統等"))
        return KakusaKakuchiRule::Road;
    return KakusaKakuchiRule::Own;
}

bool KakusaMaguchiRewritesKyosho(const QString& szYoutoName) {
    const KakuchiUses* row = usesOf(szYoutoName);
    return row && row->kyosho;
}

QString KakusaRoadFront() {
    return QStringLiteral("接面");
}

QString KakusaRoadNoFront() {
    return QStringLiteral("非接面");
}

}  // namespace pel
