/*
 * Pins the free functions that decide, from mode, region kind, use name and item name, what a
 * changed content affects: whether it is copied to the comparables, which row its rank goes to,
 * which row its criteria lock, and which parcel rule applies. They take plain numbers and strings,
 * so no case folder, grid or database is involved. Each table row is checked with EXPECT, so one
 * mismatch does not hide the later ones, and the streamed inputs tell which row failed.
 */
#include "core/differential/KakusaRankDerive.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The answer needs all three inputs. 方位-スギ is copied in mode 1 with kind 6, but not in mode 3 or
// with kind 5. The name must match fully: the 価格水準低 item is copied for kind 5 in mode 1, its
// 価格水準中位 sibling is not.
TEST(KakusaRankDeriveTest, ItemsCopiedToEveryComparableDependOnModeAndRegionKind) {
    struct Case {
        qint32 mode;
        qint32 kind;
        const char* komoku;
        bool copied;
    };
    const Case cases[] = {
        {1, 6, "方位-スギ", true},
        {3, 6, "方位-スギ", false},
        {1, 5, "方位-スギ", false},
        {1, 7, "価格水準が低い地域", true},
        {1, 8, "価格水準が低い地域", true},
        {3, 7, "価格水準が低い地域", false},
        {1, 5, "難易及び必要の程度（価格水準低）", true},
        {3, 5, "難易及び必要の程度（価格水準低）", true},
        {2, 5, "難易及び必要の程度（価格水準低）", false},
        {4, 5, "難易及び必要の程度（価格水準低）", false},
        {1, 5, "難易及び必要の程度（価格水準中位）", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KakusaCopiesToComparables(c.mode, c.kind, s(c.komoku)), c.copied)
            << c.mode << " " << c.kind << " " << c.komoku;
}

// The offset counts grid rows from the item's own row: 1 puts the rank one row below, -1 one row
// above. rateBelow is set for 舗装 in kinds 3 and 4, where the row beneath is rated along with it.
TEST(KakusaRankDeriveTest, RegionalStepsWriteAboveOrBelowAndPassThePavingRate) {
    struct Case {
        qint32 kind;
        const char* komoku;
        qint32 offset;
        bool rateBelow;
    };
    const Case cases[] = {
        {3, "舗装", 0, true},
        {4, "舗装", 0, true},
        {1, "舗装", 0, false},
        {3, "幅員", 0, false},
        {5, "最寄駅への接近性-距離", 1, false},
        {1, "最寄駅への接近性-距離", 0, false},
        {6, "舗装", -1, false},
        {6, "最寄駅への接近性", 0, false},
    };
    for (const Case& c : cases) {
        const KakusaChiikiStep step = KakusaChiikiStepOf(c.kind, s(c.komoku));
        EXPECT_EQ(step.rankRowOffset, c.offset) << c.kind << " " << c.komoku;
        EXPECT_EQ(step.rateBelow, c.rateBelow) << c.kind << " " << c.komoku;
    }
}

TEST(KakusaRankDeriveTest, LockListsLeaveWhatNothingDerivesToTheUser) {
    struct Case {
        qint32 kind;
        const char* komoku;
        // No value means that nothing is locked, which differs from 0, the item's own row.
        std::optional<qint32> offset;
    };
    const Case cases[] = {
        {1, "幅員", 0},
        {1, "小学校・公園・病院・官公署等-施設まで", 0},
        {1, "舗装", std::nullopt},
        {2, "各画地の面積・配置の状態", 0},
        {3, "舗装", 0},
        {3, "舗装率", std::nullopt},
        {4, "高速道路Ｉ．Ｃ．への接近性", 0},
        {4, "高速道路I.C.への接近性", std::nullopt},
        // Nothing derives these; the user rates them.
        {4, "規制", std::nullopt},
        {7, "その他", std::nullopt},
        {8, "その他", std::nullopt},
        {5, "最寄駅への接近性-距離", 1},
        {5, "標高", std::nullopt},
        // Its rank is written into the row above, so that is the row its criteria lock.
        {6, "舗装", -1},
        {6, "標高", 0},
        {7, "幅員", 0},
        {8, "傾斜", 0},
        {0, "幅員", std::nullopt},
        {9, "幅員", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KakusaLockRowOffset(c.kind, s(c.komoku)), c.offset) << c.kind << " " << c.komoku;
}

// A bracketed use such as 小規模開発地域（混在住宅地域） has a rule for 奥行, so callers must pass the name with
// its brackets. Items match whole names too: 間口 has a rule for 標準住宅地域, 間口狭小 has none.
TEST(KakusaRankDeriveTest, ParcelRulesFollowTheUseAndTheItem) {
    using R = KakusaKakuchiRule;
    struct Case {
        const char* youto;
        const char* komoku;
        R rule;
    };
    const Case cases[] = {
        {"標準住宅地域", "地積", R::Own},
        {"標準住宅地域", "間口", R::Maguchi},
        {"小規模開発地域（混在住宅地域）", "奥行", R::Okuyuki},
        {"標準住宅地域", "地積過大", R::None},
        {"標準住宅地域", "間口狭小", R::None},
        {"農家集落地域", "間口", R::Maguchi},
        {"郊外路線商業地域", "奥行", R::Okuyuki},
        {"普通商業地域", "地積", R::None},
        {"普通商業地域", "地積過小", R::Own},
        {"近隣商業地域", "間口", R::Maguchi},
        {"大工場地域", "地積", R::Own},
        {"大工場地域", "間口", R::None},
        {"別荘地域", "傾斜の程度", R::Own},
        {"田地地域", "地積", R::Own},
        {"田地地域", "傾斜の角度", R::None},
        {"畑地地域", "傾斜の角度", R::Own},
        {"大中規模開発地域", "道路の位置・規模・系統等-区分", R::RoadKbn},
        {"小規模開発地域", "道路の位置・規模・系統等-接面のとき", R::RoadFront},
        {"小規模開発地域", "道路の位置・規模・系統等", R::Road},
        {"小規模開発地域", "地積", R::None},
        {"林地地域", "地積", R::None},
        {"", "地積", R::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KakusaKakuchiRuleOf(s(c.youto), s(c.komoku)), c.rule) << c.youto << " " << c.komoku;
}

// False covers two situations: 郊外路線商業地域, plain or in brackets, and 大工場地域, whose 間口 has R::None in
// the rule table above.
TEST(KakusaRankDeriveTest, OnlyTheSuburbanUsesKeepTheirFrontageRowOnAFrontageChange) {
    EXPECT_TRUE(KakusaMaguchiRewritesKyosho(s("標準住宅地域")));
    EXPECT_TRUE(KakusaMaguchiRewritesKyosho(s("小規模開発地域（農家集落地域）")));
    EXPECT_TRUE(KakusaMaguchiRewritesKyosho(s("高度商業地域")));
    EXPECT_FALSE(KakusaMaguchiRewritesKyosho(s("郊外路線商業地域")));
    EXPECT_FALSE(KakusaMaguchiRewritesKyosho(s("小規模開発地域（郊外路線商業地域）")));
    EXPECT_FALSE(KakusaMaguchiRewritesKyosho(s("大工場地域")));
}

}  // namespace
}  // namespace pel
