/*
 * Checks how the factor ratings of a parcel become a summary made of a factor list, a breakdown in
 * hundredths, a rate and a price. The tests put signed ratings into the sheet's ClsYouinAll, then
 * either pass it straight to BuildZanchiBun or save the sheet and read the stored columns back. A
 * sheet has to be opened and its area loaded before it can be rated, and the records are checked
 * after SaveKakusa. An acquired parcel's summary lands in the records of its remaining parcels; in
 * the remaining-land mode a remaining parcel's summary lands in its own record.
 */
#include "core/differential/KakusaZanchiBun.h"

#include "support/KakusaCase.h"
#include "support/TestApp.h"
#include "support/YouinSetteiAccess.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

using test::KakusaCase;

const QString kGairo = QStringLiteral("街路条件");
const QString kKakuchi = QStringLiteral("画地条件");

// The base class supplies app and is constructed first, so kase can take its folder path from it
// in a member initializer.
class KakusaZanchiBunTest : public test::AppTest {
protected:
    KakusaCase kase{app.path(QStringLiteral("Case"))};

    // The checks here are EXPECT and not ASSERT because a fatal gtest assertion needs a function
    // returning void. The caller owns the sheet and has to keep it alive while it uses the
    // reference from youin(), since SaveKakusa stores what was rated through that reference.
    std::unique_ptr<KakusaSheet> opened(qint32 area) {
        auto sheet = std::make_unique<KakusaSheet>();
        EXPECT_TRUE(sheet->Open(kase.folder.path(), 1));
        EXPECT_TRUE(sheet->LoadKakusa(area));
        return sheet;
    }
    // The residential example: 街路条件 at 102, 間口狭小 −5 and 方位 +3.
    static void rateExample(ClsYouinAll& y, qint32 n) {
        // Ratings are signed deviations from 100: 2 gives the street condition 102, while −5 and 3
        // give the parcel terms 95 and 103. The index n comes from TreeIndex, not from the parcel
        // code itself.
        y.setShuseiKakusa(n, kGairo, QStringLiteral("幅員"), 2);
        y.setShuseiKakusa(n, kKakuchi, QStringLiteral("間口狭小"), -5);
        y.setShuseiKakusa(n, kKakuchi, QStringLiteral("方位"), 3);
    }
    QVariant zanchi(qint32 parcel, const char* column) { return kase.zanchi(parcel, QLatin1String(column)); }
};

// The street condition is listed once under its group name, whichever of its items was rated,
// while parcel conditions are listed item by item.
const QString kList = QStringLiteral("街路条件、\r\n間口狭小、\r\n方位");
const QString kBreakdown = QStringLiteral("（街路条件）102.00/100×（間口狭小）95/100×（方位）103/100");
// The parcel-only text is the same breakdown without the street term; its product is 95 × 103 /
// 100 = 97.85.
const QString kKakuchiBreakdown = QStringLiteral("（間口狭小）95/100×（方位）103/100");

TEST_F(KakusaZanchiBunTest, AnAcquiredParcelsSummaryGoesToEachOfItsRemainingParcels) {
    auto sheet = opened(kase.area);
    ClsYouinAll& y = sheet->youin();
    rateExample(y, y.TreeIndex(kase.acquired1));
    ASSERT_TRUE(sheet->SaveKakusa());
    // Both remaining parcels belong to acquired1, so one rated parcel has to fill two records with
    // identical values.
    for (const qint32 parcel : {kase.remaining1, kase.remaining2}) {
        EXPECT_EQ(zanchi(parcel, "F_TEKIYO3").toString(), kList);
        EXPECT_EQ(zanchi(parcel, "F_KAKUCHI_KAKUSA_BUN").toString(), kBreakdown);
        // 102 × 97.85 / 100, cut at two decimals; 50,000 at 99.80 is 49,900.
        EXPECT_EQ(zanchi(parcel, "F_KAKUCHI_KAKUSA").toDouble(), 99.8);
        EXPECT_EQ(zanchi(parcel, "F_KAKUCHI_KAKAKU").toInt(), 49900);
        EXPECT_EQ(zanchi(parcel, "F_TEKIYO4").toString(), QString()) << "the after side is not touched";
    }
    EXPECT_EQ(zanchi(kase.acquired1, "F_TEKIYO3").toString(), QString()) << "no record of its own";
    EXPECT_EQ(zanchi(kase.acquired2, "F_KAKUCHI_KAKUSA").toDouble(), 100) << "no remaining parcel: nothing";
}

TEST_F(KakusaZanchiBunTest, ARemainingParcelsSummaryGoesToItsOwnRecordWithItsParcelConditions) {
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_SOKYU_BUN = ? WHERE F_TAISHO_CODE = ?"),
                                 {KakusaCase::urgent(), kase.remaining1});
    // The mode is switched on before the sheet is opened and stays on through the save. It picks
    // the other set of columns: F_TEKIYO4 and the F_ZANCHI_ fields instead of F_TEKIYO3 and the
    // F_KAKUCHI_ fields.
    AppContext::current().setZanchiMode(true);
    auto sheet = opened(kase.area);
    ClsYouinAll& y = sheet->youin();
    rateExample(y, y.TreeIndex(kase.remaining1));
    ASSERT_TRUE(sheet->SaveKakusa());
    AppContext::current().setZanchiMode(false);
    EXPECT_EQ(zanchi(kase.remaining1, "F_TEKIYO4").toString(), kList);
    EXPECT_EQ(zanchi(kase.remaining1, "F_ZANCHI_HOSEI_BUN").toString(), kBreakdown);
    EXPECT_EQ(zanchi(kase.remaining1, "F_ZANCHI_HOSEI").toDouble(), 99.8);
    EXPECT_EQ(zanchi(kase.remaining1, "F_ZANCHI_KAKAKU").toInt(), 49900);
    // The parcel conditions alone, without the street's 102: 0.95 × 1.03 gives 97.85, where the
    // full rate above is 99.8.
    EXPECT_EQ(zanchi(kase.remaining1, "F_ZANCHI_HOSEI_KAKUTI").toDouble(), 97.85);
    EXPECT_EQ(zanchi(kase.remaining1, "F_ZANCHI_BAIKYAKU_BUN").toString(), kKakuchiBreakdown);
    // The record recalculates with the folder's rate table: 100 − 97.85 lies in the urgency's first
    // range, 11 %; the remaining land sells at 49,900 × 0.89, the acquired parcel is worth 50,000.
    EXPECT_EQ(zanchi(kase.remaining1, "F_BAIKYAKU_HOSEI").toDouble(), 11);
    EXPECT_EQ(zanchi(kase.remaining1, "F_ZANCHI_BAIKYAKU_KAKAKU").toDouble(), 44411);
    // The difference between the two prices: 50,000 − 44,411 = 5,589.
    EXPECT_EQ(zanchi(kase.remaining1, "F_HOSHOGAKU_TANKA").toDouble(), 5589);
    // A parcel with nothing rated: empty texts, neutral rates.
    EXPECT_EQ(zanchi(kase.remaining2, "F_TEKIYO4").toString(), QString());
    // Neutral means 100, not 0, because the rates are percentages that multiply a price.
    EXPECT_EQ(zanchi(kase.remaining2, "F_ZANCHI_HOSEI").toDouble(), 100);
    EXPECT_EQ(zanchi(kase.remaining2, "F_ZANCHI_HOSEI_KAKUTI").toDouble(), 100);
}

// Compares the text and the rates for the same ratings, because the two can differ: grouping and
// rounding shape the listed terms, while the rate is worked out from the separate ratings.
TEST_F(KakusaZanchiBunTest, TheWritersListTheFactorsOfTheirRegionKind) {
    struct Write {
        const char* jyoken;
        const char* komoku;
        double decided;
    };
    // Texts are UTF-8 literals converted at the point of use; name only labels a failure.
    struct Case {
        const char* name;
        qint32 chiikiKbn;
        const char* youto;
        QList<Write> writes;
        const char* breakdown;
        const char* kakuchiBreakdown;
        double kakuchiRate;
    };
    // In the first case −5 and −3 are added into one listed term of 92, yet the rate multiplies
    // them separately: 98 × 95 × 97 gives 90.307, cut to 90.3, where 98 × 92 would give 90.16. In
    // the second, −5 and +5 add up to 0 and leave no term, but 95 × 105 still gives 99.75.
    // Likewise 0.04 is too small to list and still makes the rate 100.04.
    const Case cases[] = {
        {"price levels and the road deduction make one term",
         7,
         "田地地域",
         {{"画地条件", "地積", -2}, {"画地条件", "価格水準が低い地域", -5}, {"画地条件", "無道路地減価", -3}},
         "（地積）98/100×（管理の程度）92/100",
         "（地積）98/100×（管理の程度）92/100",
         90.3},
        {"opposite values make no term",
         7,
         "田地地域",
         {{"画地条件", "価格水準が低い地域", -5}, {"画地条件", "無道路地減価", 5}},
         "",
         "",
         99.75},
        {"suburban roadside lists its area",
         3,
         "郊外路線商業地域",
         {{"画地条件", "地積", -2.5}, {"画地条件", "地積過大", -3}},
         "（地積）97.5/100",
         "（地積）97.5/100",
         97.5},
        {"other commercial uses never list the area",
         3,
         "普通商業地域",
         {{"画地条件", "地積", -2.5}, {"画地条件", "地積過大", -3}},
         "（地積過大）97/100",
         "（地積過大）97/100",
         97},
        {"an item rounding to 0.0 is not listed", 1, "標準住宅地域", {{"画地条件", "方位", 0.04}}, "", "", 100.04},
        {"large-scale development starts with its first item",
         5,
         "大中規模開発地域",
         {{"画地条件", "道路の位置・規模・系統等", -4}, {"行政的条件", "用途地域等の地域・地区等", 1}},
         "（道路の位置・規模・系統等）96/100×（行政的条件）101.00/100",
         "（道路の位置・規模・系統等）96/100",
         96},
        {"forest land has no parcel conditions",
         6,
         "農村林地地域",
         {{"自然的条件", "方位-スギ", 2}},
         "（自然的条件）102.00/100",
         "",
         100},
    };
    for (const Case& c : cases) {
        // A fresh area per case keeps the ratings of one case out of the next and lets the region
        // kind and use differ.
        const qint32 area = kase.addArea(c.chiikiKbn, QString::fromUtf8(c.youto));
        kase.folder.addParcel(area, QStringLiteral("P"));
        auto sheet = opened(area);
        ClsYouinAll& y = sheet->youin();
        for (const Write& w : c.writes)
            y.setShuseiKakusa(2, QString::fromUtf8(w.jyoken), QString::fromUtf8(w.komoku), w.decided);
        // Kind and use are passed in again here because they choose which factors are listed; the
        // ratings come from the model at the same index they were set at.
        const ZanchiBun bun = BuildZanchiBun(y, 2, c.chiikiKbn, QString::fromUtf8(c.youto));
        EXPECT_EQ(bun.breakdown, QString::fromUtf8(c.breakdown)) << c.name;
        EXPECT_EQ(bun.kakuchiBreakdown, QString::fromUtf8(c.kakuchiBreakdown)) << c.name;
        // Doubles are compared exactly, so a rate that is not cut to its decimals, such as 90.307,
        // fails here.
        EXPECT_EQ(bun.kakuchiRate, c.kakuchiRate) << c.name;
        // Rate and price have to agree with the model's own total and price, so the summary cannot
        // drift from what the model computes.
        EXPECT_EQ(bun.rate, NzVal(y.TotalShuseiKakusaString(2))) << c.name;
        EXPECT_EQ(bun.price, y.BaishuKakaku(2)) << c.name;
    }
}

// For kind 5 the use name decides as well: the small-scale use with the roadside addition in
// brackets gets TakumiSho, the same name without it gets Takumi. Kinds 0 and 9 have no writer and
// answer an empty name.
TEST_F(KakusaZanchiBunTest, TheWriterFollowsTheRegionKindAndTheWholeUseName) {
    struct Case {
        qint32 chiikiKbn;
        const char* youto;
        const char* writer;
    };
    const Case cases[] = {
        {1, "", "Jyutaku"},
        {5, "小規模開発地域（郊外路線商業地域）", "TakumiSho"},
        {5, "小規模開発地域", "Takumi"},
        {5, "大中規模開発地域", "Takumi"},
        {8, "", "Hatake"},
        {0, "", ""},
        {9, "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZanchiBunWriterName(c.chiikiKbn, QString::fromUtf8(c.youto)), QString::fromUtf8(c.writer))
            << c.chiikiKbn << c.youto;
}

TEST_F(KakusaZanchiBunTest, WholeNumberTotalsGiveAWholeRateAndTheModelsPrice) {
    auto sheet = opened(kase.area);
    ClsYouinAll& y = sheet->youin();
    const qint32 n = y.TreeIndex(kase.acquired1);
    YouinSetteiAccess::settei(y, n).setTotalKeta(1);
    // With the digit setting above, 2.4 counts as 2, so the street condition becomes 102 and not
    // 102.4.
    y.setShuseiKakusa(n, kGairo, QStringLiteral("幅員"), 2.4);
    const ZanchiBun bun = BuildZanchiBun(y, n, 1, KakusaCase::youto());
    EXPECT_EQ(bun.breakdown, QStringLiteral("（街路条件）102.00/100"));
    EXPECT_EQ(bun.rate, 102);
    // The model truncates the condition at the row's digit setting before it prices the parcel:
    // 50,000 at 102.
    EXPECT_EQ(bun.price, y.BaishuKakaku(n));
    // The fixed figure, 50,000 × 1.02, keeps the comparison above from passing when both sides are
    // wrong in the same way.
    EXPECT_EQ(bun.price, 51000);
    ASSERT_TRUE(sheet->SaveKakusa());
    EXPECT_EQ(zanchi(kase.remaining1, "F_KAKUCHI_KAKUSA").toDouble(), 102);
    EXPECT_EQ(zanchi(kase.remaining1, "F_KAKUCHI_KAKAKU").toDouble(), y.BaishuKakaku(n));
}

TEST_F(KakusaZanchiBunTest, ATextLongerThanItsColumnIsCutToIt) {
    auto sheet = opened(kase.area);
    ClsYouinAll& y = sheet->youin();
    const qint32 n = y.TreeIndex(kase.acquired1);
    // Every rated parcel item adds a term of its own, while the street items share one, so it is
    // mainly this long list that pushes the breakdown past the column width.
    for (const char* komoku :
         {"地積", "間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "方位", "高低", "角地",
          "準角地", "二方路", "三方路", "袋地", "無道路地", "崖地等", "私道減価", "高圧線下地"})
        y.setShuseiKakusa(n, kKakuchi, QString::fromUtf8(komoku), -1.5);
    for (const char* komoku : {"幅員", "舗装", "系統及び連続性"})
        y.setShuseiKakusa(n, kGairo, QString::fromUtf8(komoku), -1.5);
    const QString full = BuildZanchiBun(y, n, 1, KakusaCase::youto()).breakdown;
    // Without this the test would prove nothing: a text of 255 characters or fewer equals its own
    // left(255).
    ASSERT_GT(full.size(), 255);
    ASSERT_TRUE(sheet->SaveKakusa());
    EXPECT_EQ(zanchi(kase.remaining1, "F_KAKUCHI_KAKUSA_BUN").toString(), full.left(255));
}

TEST_F(KakusaZanchiBunTest, AFailingSummaryLeavesEverythingAsItWas) {
    auto sheet = opened(kase.area);
    ClsYouinAll& y = sheet->youin();
    rateExample(y, y.TreeIndex(kase.acquired1));
    // Counts the stored factor rows under acquired1; taken before and after the failing save, it
    // shows whether they were replaced.
    const auto factorRows = [&] {
        return kase.folder.count(QStringLiteral("T_TAISHO_HYOJUN"), QStringLiteral("F_PARENT_CODE = ?"),
                                 {kase.acquired1});
    };
    const qint64 before = factorRows();
    // The trigger refuses the update of remaining2 alone, so the save fails after other writes may
    // have succeeded. RAISE(ABORT) backs out just the refused statement, so undoing the earlier
    // ones takes a rollback of the whole save. The code is put in with arg because SQLite allows
    // no bound parameters inside a trigger.
    kase.folder.osmira().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON T_ZANCHIHOSHO WHEN NEW.F_TAISHO_CODE = %1 "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END")
            .arg(kase.remaining2));
    // The answer has to be queued before the save, which shows the error box while it runs.
    app.prompter().answer(vbOK);
    EXPECT_FALSE(sheet->SaveKakusa());
    EXPECT_EQ(app.prompter().boxes().last().title, QStringLiteral("原因不明ｴﾗｰ"));
    EXPECT_EQ(factorRows(), before) << "the factor rows were not replaced";
    EXPECT_EQ(zanchi(kase.remaining1, "F_TEKIYO3").toString(), QString()) << "the first record was undone";
    // The parcel's own total is part of the same unit: it stays 0 although the model already holds
    // ratings.
    EXPECT_EQ(
        kase.folder.osmira()
            .scalar(QStringLiteral("SELECT F_HYOJUN_SHUSEI_KAKUSA FROM T_TAISHO WHERE F_CODE = ?"), {kase.acquired1})
            .toDouble(),
        0);

    // The same sheet saves once the obstacle is gone, so a failed save must leave its ratings in
    // memory.
    kase.folder.osmira().execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_TRUE(sheet->SaveKakusa());
    EXPECT_EQ(zanchi(kase.remaining2, "F_TEKIYO3").toString(), kList);
}

}  // namespace
}  // namespace pel
