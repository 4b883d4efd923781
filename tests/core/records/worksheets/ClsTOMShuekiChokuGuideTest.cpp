/*
 * Checks the explanatory texts that ClsTOMShuekiChoku gives for its computed columns. GuideJP
 * writes a column's formula with the column titles, and GuideNum writes the same formula with the
 * values the record holds at that moment. Both choose among several wordings when a formula
 * depends on the inputs, so the tests first store values and then compare the two texts side by
 * side. Inputs and unknown names yield empty texts.
 */
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "support/WorksheetTesting.h"

#include <vector>

using namespace pel;
using pel::test::Store;
using pel::test::storeAll;

namespace {

// Decodes the literal as UTF-8, which the Japanese titles and full-width signs need to compare
// equal.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

class ShuekiChokuGuideTest : public ::testing::Test {
protected:
    // Clearing first matters for the texts: a cleared number is written as 0, an uncleared one is
    // left out.
    void SetUp() override { r.Clear(); }
    void store(const std::vector<Store>& stores) { storeAll(r, stores); }
    ClsTOMShuekiChoku r;
};

}  // namespace

// The stores give results that can be checked by hand: 100 − 70 = 30, 100000 × 12 = 1200000, and
// 123456789 ÷ 500 = 246913.578, which to three figures is 247000. A floor row's rerun of the
// totals would replace F_SHIHARAI_8, hence its place at the end.
TEST_F(ShuekiChokuGuideTest, SingleLineTextsInWordsAndInNumbers) {
    // The annual rent last: a floor row reruns the totals row.
    store({{"F_A", 70},
           {"F_CHISEKI", 500},
           {"F_TOCHI_SHUEKI", 123456789},
           {"F_YUKAM2_1", 100},
           {"F_YUKOU1", 85.1},
           {"F_SHIHARAI_8", 100000}});
    struct Case {
        const char* column;
        const char* words;
        const char* numbers;
    };
    // A rounding remark stands behind the title in words and behind the value in numbers. The
    // texts are written out even where the formula has no result: F_KUSHITSU shows 1 ÷ 0 and a
    // value of 0. F_HOSHO8 names just the first and last of the rows it adds up.
    const Case cases[] = {
        {"F_B", "b:設備割合(％) = 100 － a:躯体割合(％)", "30 = 100 － 70"},
        {"F_NEN_SHIHARAI", "年額支払賃料 = 総収益：月額支払賃料8 × 12", "1200000 = 100000 × 12"},
        {"F_TOCHI_SHUEKIM2", "土地の収益価格(円/㎡)(上3桁丸め) = 土地の収益価格 ÷ 地積(㎡)",
         "247000(上3桁丸め) = 123456789 ÷ 500"},
        {"F_YUKOUM2_1", "総収益：有効面積(㎡)1(小数点第2位四捨五入) = 総収益：床面積1 × 総収益：有効率(％)1 ÷ 100",
         "85.1(小数点第2位四捨五入) = 100 × 85.1 ÷ 100"},
        {"F_KUSHITSU", "空室等による損失相当額(小数点第1位四捨五入) = 総収益 × ( 1 ÷ 空室等による損失相当額_率 )",
         "0(小数点第1位四捨五入) = 1200000 × ( 1 ÷ 0 )"},
        {"F_SONGAI", "損害保険料(小数点第1位四捨五入) = 建物等の初期投資額 × ( 損害保険料_率 ÷ 100 )",
         "0(小数点第1位四捨五入) = 0 × ( 0 ÷ 100 )"},
        {"F_SHOKAN",
         "元利逓増償還率(小数点第5位四捨五入) = (a:躯体割合(％) × 躯体(率) ÷ 100) ＋ (b:設備割合(％) × 設備(率) ÷ 100)",
         "0(小数点第5位四捨五入) = (70 × 0 ÷ 100) ＋ (30 × 0 ÷ 100)"},
        {"F_KENRI7",
         "総収益：権利金等7(小数点第1位四捨五入) = 総収益：月額支払賃料7 × "
         "総収益：権利金等7(月数)(手入力の場合は関係なし)",
         "0(小数点第1位四捨五入) = 0 × 0(手入力の場合は関係なし)"},
        {"F_HOSHO8", "総収益：保証金等8 = 総収益：保証金等1 ～ 総収益：保証金等7の合計(『駐車』の場合は集計しない)",
         "0 = 0 ～ 0の合計(『駐車』の場合は集計しない)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(r.GuideJP(u(c.column)), u(c.words)) << c.column;
        EXPECT_EQ(r.GuideNum(u(c.column)), u(c.numbers)) << c.column;
    }
}

// F_YUKAM2_1 is a typed-in floor area and so has no formula. F_SHIHARAI_0 and F_YUKOUM2_9 lie
// outside the rows 1 to 8, and f_b shows that names are matched by case, since F_B does have a
// text.
TEST_F(ShuekiChokuGuideTest, NoTextForInputsKeysAndUnknownNames) {
    for (const char* column :
         {"F_CHISEKI", "F_CODE", "F_NOPE", "F_YUKAM2_1", "F_SHIHARAI_0", "F_YUKOUM2_9", "f_b", ""}) {
        EXPECT_TRUE(r.GuideJP(u(column)).isEmpty()) << column;
        EXPECT_TRUE(r.GuideNum(u(column)).isEmpty()) << column;
        EXPECT_EQ(r.GuideResult(u(column)), 0);
    }
    // GuideResult gives 0 even for F_B, which has both texts, so its result does not tell whether
    // a column is explained.
    EXPECT_EQ(r.GuideResult(u("F_B")), 0);
}

// The frame rate with r 6, g 1 and 50 years is 0.05 ÷ (1 − (1.01 ÷ 1.06)^50) = 0.0549. With g at 0
// the shorter formula applies: 0.06 ÷ (1 − (1 ÷ 1.06)^15) = 0.1030, written as 0.103 without the
// closing zero. A rate or a lifetime of 0 replaces the formula by the statement that nothing can
// be computed.
TEST_F(ShuekiChokuGuideTest, TheCurrentValuesChooseTheWording) {
    struct Case {
        const char* what;
        std::vector<Store> stores;
        const char* column;
        const char* words;
        const char* numbers;
    };
    const std::vector<Case> cases = {
        {"a frame rate that cannot be computed",
         {{"F_R", 0}, {"F_NA", 50}},
         "F_KUTAI",
         "r:基本利率(％)=0またはna:躯体の経済的耐用年数=0の時算定不能",
         "0=0または50=0の時算定不能"},
        {"a frame rate with changing rents",
         {{"F_R", 6}, {"F_G", 1}, {"F_NA", 50}},
         "F_KUTAI",
         "Ａ = (( r:基本利率(％) ÷ 100 ) － (g:賃料の変動率(％) ÷ 100 ))\r\n"
         "Ｂ = (1 - ((1 ＋g:賃料の変動率(％)÷ 100) ÷ (1 ＋r:基本利率(％)÷ 100)) ^ na:躯体の経済的耐用年数 )\r\n"
         "躯体(率)(小数点第5位四捨五入) = Ａ ÷ Ｂ",
         "Ａ = (( 6 ÷ 100 ) － (1 ÷ 100 ))\r\n"
         "Ｂ = (1 - ((1 ＋1÷ 100) ÷ (1 ＋6÷ 100)) ^ 50 )\r\n"
         "0.0549(小数点第5位四捨五入) = Ａ ÷ Ｂ"},
        {"an equipment rate with steady rents",
         {{"F_R", 6}, {"F_NB", 15}},
         "F_SETSUBI",
         "Ａ = r:基本利率(％) ÷ 100\r\n"
         "Ｂ = ( 1 - ( 1 ÷ (1 ＋r:基本利率(％)÷ 100)) ^ nb:設備の経済的耐用年数 )\r\n"
         "設備(率)(小数点第5位四捨五入) = Ａ ÷ Ｂ",
         "Ａ = 6 ÷ 100\r\n"
         "Ｂ = ( 1 - ( 1 ÷ (1 ＋6÷ 100)) ^ 15 )\r\n"
         "0.103(小数点第5位四捨五入) = Ａ ÷ Ｂ"},
        {"an equipment rate that cannot be computed",
         {{"F_R", 6}, {"F_NB", 0}},
         "F_SETSUBI",
         "r:基本利率(％)=0またはnb:設備の経済的耐用年数=0の時算定不能",
         "6=0または0=0の時算定不能"},
        {"a key-money rate over no years",
         {{"F_UNYO_RIMAWARI", 5}, {"F_SHOKYAKUNEN", 0}},
         "F_KENRI_RITSU",
         "権利率(小数点第5位四捨五入) = 運用利回り ÷ 100",
         "0.05(小数点第5位四捨五入) = 5 ÷ 100"},
        {"a key-money rate over ten years",
         {{"F_UNYO_RIMAWARI", 5}, {"F_SHOKYAKUNEN", 10}},
         "F_KENRI_RITSU",
         "権利率(小数点第5位四捨五入) =  ( 運用利回り ÷ 100 ) ＋ (( 運用利回り ÷ 100 ) ÷ ((1 +  ( 運用利回り ÷ 100 )) "
         "^ "
         "償却年数 － 1 )",
         "0.1295(小数点第5位四捨五入) =  ( 5 ÷ 100 ) ＋ (( 5 ÷ 100 ) ÷ ((1 +  ( 5 ÷ 100 )) ^ 10 － 1 )"},
        {"an effective ratio of empty totals",
         {},
         "F_YUKOU8",
         "総収益：有効率(％)8が0または 総収益：有効面積(㎡)8の時は0",
         "0が0または 0の時は0"},
        {"an effective ratio of the totals",
         {{"F_YUKAM2_1", 100}, {"F_YUKOU1", 85}},
         "F_YUKOU8",
         "総収益：有効率(％)8(小数点第2位四捨五入) = 総収益：有効面積(㎡)8 ÷ 総収益：床面積8 × "
         "100の合計(『駐車』の場合は集計しない)",
         "85(小数点第2位四捨五入) = 85 ÷ 100 × 100の合計(『駐車』の場合は集計しない)"},
    };
    for (const Case& c : cases) {
        // A sheet of its own per case: an F_G or F_R left over from an earlier one would select
        // another wording.
        ClsTOMShuekiChoku sheet;
        sheet.Clear();
        storeAll(sheet, c.stores);
        EXPECT_EQ(sheet.GuideJP(u(c.column)), u(c.words)) << c.what;
        EXPECT_EQ(sheet.GuideNum(u(c.column)), u(c.numbers)) << c.what;
    }
}

TEST_F(ShuekiChokuGuideTest, MultiLineTexts) {
    // F_TOUSHI comes to 250000 × 1000 × 105 ÷ 100 = 262500000, which to three figures is
    // 263000000.
    store({{"F_NOBEM2_YUKO", 1000}, {"F_KANRI", 5}, {"F_TOUSHI_M2", 250000}, {"F_JUNBI", 1000}});
    EXPECT_EQ(r.GuideJP(u("F_TOUSHI")),
              u("Ａ = 延床面積(㎡)：最有効使用 ＋ 総収益算出内訳の『駐車』の床面積集計値\r\n"
                "Ｂ = 100 ＋ 設計監理料率\r\n"
                "建物等の初期投資額(上３桁丸め) = 建物等の初期投資額(円/㎡) × Ａ × Ｂ ÷ 100"));
    // The parking area stays in words even in the numeric text; it is a sum over rows, not a
    // column with a value to insert.
    EXPECT_EQ(r.GuideNum(u("F_TOUSHI")), u("Ａ = 1000 ＋ 総収益算出内訳の『駐車』の床面積集計値\r\nＢ = 100 ＋ "
                                           "5\r\n263000000(上３桁丸め) = 250000 × Ａ × Ｂ ÷ 100"));
    // Nine cost items in three lines; the 1000 in sixth place is F_JUNBI, the one item that is not
    // 0.
    EXPECT_EQ(r.GuideNum(u("F_SOU_HIYOU")), u("1000 = 0 ＋ 0 ＋ 0\r\n ＋ 0 ＋ 0 ＋ 1000\r\n ＋ 0 ＋ 0 ＋ 0"));
    // Three line breaks mean at least four lines. These longer texts are checked by shape and
    // title, not word for word.
    for (const char* column : {"F_ALPHA", "F_SHISANJISSHITSU1", "F_SHISANSHIHARAI3"})
        EXPECT_GE(r.GuideJP(u(column)).count(u("\r\n")), 3) << column << " is worked out over several lines";
    for (const char* column : {"F_SOU_SHUEKI", "F_SHUZEN", "F_KOUSO_TATE", "F_KEIHI_RITSU", "F_MISHUTOCHI_JUNSHUEKI",
                               "F_TOCHI_SHUEKI", "F_SHISANJISSHITSU2"})
        EXPECT_TRUE(r.GuideJP(u(column)).contains(r.ColTitle(u(column)))) << column << " names itself";
}

TEST_F(ShuekiChokuGuideTest, EmptyInputsWriteNothingAndUnreadableOnesNoText) {
    // A record never cleared holds no values: the numbers are left out.
    ClsTOMShuekiChoku fresh;
    // Empty is written as nothing, but the fixed parts of the formula, such as the 100 and the 12,
    // remain.
    EXPECT_EQ(fresh.GuideNum(u("F_B")), u(" = 100 － "));
    EXPECT_EQ(fresh.GuideNum(u("F_NEN_SHIHARAI")), u(" =  × 12"));
    // The two characters suffice to tell the wordings apart, as the computable formulas begin with
    // Ａ.
    EXPECT_EQ(fresh.GuideJP(u("F_KUTAI")).left(2), u("r:")) << "Empty reads as 0: the rate cannot be computed";

    // A value that chooses the wording and is no number: no text at all.
    r.setCOLDATA(u("F_R"), u("abc"));
    EXPECT_TRUE(r.GuideJP(u("F_KUTAI")).isEmpty());
    EXPECT_TRUE(r.GuideNum(u("F_KUTAI")).isEmpty());
    EXPECT_EQ(r.GuideNum(u("F_RIMAWARI")), u("0 = abc － 0")) << "a text shown in numbers is shown as it is";
}
