/*
 * Describes the three card grids of the cost-approach worksheet and ties their columns to the
 * fields of a ClsTOMSekisan record. grids() gives each grid its row count, headers, limits and
 * column names, and the constructor hands the result to WorksheetSheet with a new record, the card
 * rows and the name of the price column. Nothing is calculated here: formulas such as (a)+(b) are
 * header text only.
 */
#include "core/methods/SekisanSheet.h"

namespace pel {

namespace {

using Kind = WorksheetColumn::Kind;
// Three lines of header: the narrow columns' headers wrap.
constexpr double kHeaderHeight = 62;

std::vector<WorksheetGridDef> grids() {
    const char* const k100 = "999.99";
    // The three case rows share this one set of definitions, with %1 standing for the row:
    // F_TAKU%1_KAKAKU is F_TAKU2_KAKAKU for case 2. The other two grids have a single row and
    // plain names.
    WorksheetGridDef takuchi{3, kHeaderHeight, {clearButtonColumn(),
        {QStringLiteral("事例地番号"), Kind::Text, 10, {}, false, 9, QStringLiteral("F_TAKU%1_JIREI_NO")},
        {QStringLiteral("所在及び地番"), Kind::Text, 60, {}, false, 11, QStringLiteral("F_TAKU%1_SHOZAI")},
        numberColumn("事例価格", 0, "9999999999", false, 11, "F_TAKU%1_KAKAKU"),
        numberColumn("事情補正 (％)", 2, k100, false, 8, "F_TAKU%1_JIJYO"),
        numberColumn("時点修正 (％)", 2, k100, false, 8, "F_TAKU%1_JITEN"),
        numberColumn("標準化補正 (％)", 2, k100, false, 8, "F_TAKU%1_HYOJUN"),
        numberColumn("地域格差 (％)", 2, k100, false, 8, "F_TAKU%1_CHIIKI"),
        numberColumn("(a) 標準地の素地価格 (円/㎡)", 0, "", true, 12, "F_TAKU%1_SOCHI"),
        numberColumn("(b) 造成工事費等 (円/㎡)", 0, "", false, 12, "F_TAKU%1_ZOSEI"),
        numberColumn("(a)+(b) 算定価格 (円/㎡)", 0, "", true, 12, "F_TAKU%1_SANTEI"),
        numberColumn("積算価格 (円/㎡)", 0, "", false, 12, "F_TAKU%1_SEKISAN")}};
    WorksheetGridDef danchi{1, kHeaderHeight, {clearButtonColumn(),
        numberColumn("(a) 素地取得価格(円)", 0, "9999999999", false, 11, "F_DAN_SOCHI"),
        numberColumn("(b) 造成工事費及び付帯費用(円)", 0, "", false, 11, "F_DAN_ZOSEI"),
        numberColumn("(c) 合計額(円) (a)+(b)", 0, "", true, 12, "F_DAN_TOTAL"),
        numberColumn("(d) 有効宅地面積 (㎡)", 2, "9999999999.99", false, 11, "F_DAN_YUKOUM2"),
        numberColumn("積算価格(円/㎡) (c)÷(d)", 0, "", true, 12, "F_DAN_SEKISAN")}};
    WorksheetGridDef mikomi{1, kHeaderHeight, {clearButtonColumn(),
        numberColumn("(a) 転換後の更地価格(円/㎡)", 0, "9999999999", false, 11, "F_MIKOM_SARACHI"),
        numberColumn("(b) 有効宅地化率(％)", 0, "", false, 11, "F_MIKOM_SOCHI"),
        numberColumn("(d) 算定価格(円/㎡) (a)×(b)", 0, "", true, 11, "F_MIKOM_TENKANSANTEI"),
        numberColumn("(e) 造成工事費等(円/㎡)", 0, "", false, 11, "F_MIKOM_ZOSEI"),
        numberColumn("投下資本収益率：n", 1, "9999.9", false, 7, "F_MIKOM_TOUKA_N"),
        numberColumn("投下資本収益率：c", 3, "999.999", false, 7, "F_MIKOM_TOUKA_C"),
        numberColumn("(f) 投下資本収益率 1+nc", 3, "9999999999.999", true, 7, "F_MIKOM_TOUKA"),
        numberColumn("(g) 算定価格 (e)×(f)", 0, "", true, 10, "F_MIKOM_ZOSEISANTEI"),
        numberColumn("(h) 付帯費用割合 (％)", 0, "", false, 12, "F_MIKOM_FUTAI"),
        numberColumn("(i) 算定価格 (a)×(b)×(h)", 0, "", true, 12, "F_MIKOM_FUTAISANTEI"),
        numberColumn("(j) 造成原価(円/㎡) (d)-(g)-(i)", 0, "", true, 12, "F_MIKOM_ZOSEIGENKA"),
        numberColumn("前価係数：n'", 1, "9999.9", false, 7, "F_MIKOM_ZENKA_ND"),
        numberColumn("(k) 前価係数 1+n'c", 2, "9999999999.99", true, 7, "F_MIKOM_ZENKA"),
        numberColumn("熟成度修正：r", 2, "9999.99", false, 7, "F_MIKOM_JUKU_R"),
        numberColumn("熟成度修正：m", 1, "9999.9", false, 7, "F_MIKOM_JUKU_M"),
        numberColumn("(p) 熟成度修正 (1+r)^m", 4, "9999999999.9999", true, 7, "F_MIKOM_JUKU"),
        numberColumn("積算価格 (j)÷(k)÷(p)", 0, "", true, 12, "F_MIKOM_SEKISAN")}};
    // The position in this list is the grid number, so the order has to agree with kTakuchi,
    // kDanchi and kMikomi.
    return {takuchi, danchi, mikomi};
}

}  // namespace

// The card rows listed here go with the row counts in grids(): three for the building-land cases,
// one for each other grid. Change both together.
SekisanSheet::SekisanSheet()
    : WorksheetSheet(std::make_unique<ClsTOMSekisan>(), grids(),
                     {{kTakuchi, 0, 1}, {kTakuchi, 0, 2}, {kTakuchi, 0, 3}, {kDanchi, 0, 1}, {kMikomi, 0, 1}},
                     QStringLiteral("F_SEKISAN_KAKAKU")) {}

// sekisan() casts the record with no check at run time, so the type made here and in the
// constructor must stay ClsTOMSekisan.
std::unique_ptr<WorksheetRecord> SekisanSheet::blankRecord() const {
    return std::make_unique<ClsTOMSekisan>();
}

}  // namespace pel
