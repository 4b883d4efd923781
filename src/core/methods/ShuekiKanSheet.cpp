/*
 * Lays out the simplified income worksheet: three card grids whose columns are tied by name to the
 * columns of one ClsTOMShuekiKan record. The definitions built here go to the WorksheetSheet
 * constructor, and loading, clearing, cell mapping and saving then run in that base class. An
 * edited cell goes into the record through the base, and a record column comes back to its cell
 * the same way, so a column name changed here must exist in the record too.
 */
#include "core/methods/ShuekiKanSheet.h"

namespace pel {

namespace {

using Kind = WorksheetColumn::Kind;
// Three lines of header: the narrow columns' headers wrap.
constexpr double kHeaderHeight = 62;

// The position in the returned vector is the grid index, so the order must stay that of kTakuchi,
// kNouchi, kRinchi (0, 1, 2).
std::vector<WorksheetGridDef> grids() {
    const WorksheetColumn clear = clearButtonColumn();
    const char* const k10 = "9999999999";
    const char* const k100 = "999.99";
    WorksheetGridDef takuchi{4, kHeaderHeight, {clear,
        {QStringLiteral("事例地番号"), Kind::Text, 10, {}, false, 9, QStringLiteral("F_TAKU%1_JIREI_NO")},
        numberColumn("(a) 総収益(円)", 0, k10, false, 11, "F_TAKU%1_SOUSHUEKI"),
        numberColumn("(b) 総費用(円)", 0, k10, false, 11, "F_TAKU%1_SOUHIYOU"),
        numberColumn("(c) 純収益(円) (a)-(b)", 0, k10, true, 11, "F_TAKU%1_JUNSHUEKI"),
        numberColumn("(d) 建物に帰属する純収益(円)", 0, k10, false, 11, "F_TAKU%1_TATEMONO"),
        numberColumn("(e) 土地に帰属する純収益 (c)-(d)", 0, k10, true, 11, "F_TAKU%1_TOCHI"),
        numberColumn("(f) 敷地面積(㎡)", 2, "9999999.99", false, 8, "F_TAKU%1_SHIKICHI"),
        numberColumn("(g) 土地の還元利回り (％)", 2, "99999999.99", false, 10, "F_TAKU%1_RIMAWARI"),
        numberColumn("(h) 事情補正 (％)", 2, k100, false, 8, "F_TAKU%1_JIJYO"),
        numberColumn("(i) 時点修正 (％)", 2, k100, false, 8, "F_TAKU%1_JITEN"),
        numberColumn("(j) 標準化補正 (％)", 2, k100, false, 8, "F_TAKU%1_HYOJUN"),
        numberColumn("(k) 地域格差 (％)", 2, k100, false, 8, "F_TAKU%1_CHIIKI"),
        numberColumn("算定価格(e)÷(f)÷(g)×(h)×(i)×(j)×(k) (円/㎡)", 0, k10, true, 12, "F_TAKU%1_SANTEI")}};
    // With one row the names need no "%1". A second row would give two cells the same name, and
    // the cell map would keep just the later one.
    WorksheetGridDef nouchi{1, kHeaderHeight, {clear,
        numberColumn("(a) 粗収入(円/ａ)", 0, k10, false, 11, "F_NOU_SOSHUNYU"),
        numberColumn("(b) 農業経営費(円/ａ)", 0, k10, false, 11, "F_NOU_KEIEIHI"),
        numberColumn("(c) 純収益(円/ａ) (a)-(b)", 0, k10, true, 11, "F_NOU_JUNSHUNYU"),
        numberColumn("(d) 還元利回り (％)", 2, "9999999999.99", false, 11, "F_NOU_RIMAWARI"),
        numberColumn("収益価格(円/ａ) (c)÷(d)", 0, k10, true, 12, "F_NOU_SHUEKI")}};
    WorksheetGridDef rinchi{1, kHeaderHeight, {clear,
        numberColumn("(a) 伐期収入(円/㎡)", 0, k10, false, 11, "F_RIN_BATSUSHUNYU"),
        numberColumn("(b) 間伐収入の後価合計(円/㎡)", 0, k10, false, 11, "F_RIN_KANBATSU"),
        numberColumn("(c) 造林費の後価合計(円/㎡)", 0, k10, false, 11, "F_RIN_ZORIN"),
        numberColumn("(d) 差引額 (a)+(b)-(c)", 0, k10, true, 11, "F_RIN_SASHIHIKI"),
        // r is a fraction: four places, so that 0.05 is kept as entered.
        numberColumn("収益還元率：ｒ", 4, "9999.9999", false, 7, "F_RIN_KANGEN_R"),
        numberColumn("収益還元率：ｕ", 1, "9999.9", false, 7, "F_RIN_KANGEN_U"),
        numberColumn("(e) 収益還元率 (1+r)^u-1", 2, "9999999999.99", true, 11, "F_RIN_KANGEN"),
        numberColumn("(f) 管理資本費(円/㎡)", 0, k10, false, 10, "F_RIN_SHIHON"),
        numberColumn("収益価格(円/㎡) (d)÷(e)-(f)", 0, k10, true, 12, "F_RIN_SHUEKI")}};
    return {takuchi, nouchi, rinchi};
}

}  // namespace

// The triples are {grid, column, row} with the column unused; together they name the six rows of
// the three grids, which are blanked before an area is loaded.
ShuekiKanSheet::ShuekiKanSheet()
    : WorksheetSheet(std::make_unique<ClsTOMShuekiKan>(), grids(),
                     {{kTakuchi, 0, 1}, {kTakuchi, 0, 2}, {kTakuchi, 0, 3}, {kTakuchi, 0, 4}, {kNouchi, 0, 1},
                      {kRinchi, 0, 1}},
                     QString()) {}

std::unique_ptr<WorksheetRecord> ShuekiKanSheet::blankRecord() const {
    return std::make_unique<ClsTOMShuekiKan>();
}

}  // namespace pel
