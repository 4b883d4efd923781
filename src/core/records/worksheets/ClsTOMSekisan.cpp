/*
 * Defines the cost-approach worksheet and the rules that keep its computed columns in step with
 * the entered ones. Each store reaches columnAssigned, which runs the group of rules listing that
 * column as a trigger. A rule stores its result in the record, and that store triggers the next
 * group, so one entry works its way through its block to F_SEKISAN. Each trigger column belongs to
 * one group, and no chain leads back to its own start; a rule that closed such a loop would set
 * itself off without end, because unchanged values trigger too.
 */
#include "core/records/worksheets/ClsTOMSekisan.h"

#include "core/platform/vb/VbValue.h"

namespace pel {

// The last argument indexes F_JYOKYO_CODE, the column by which a worksheet is found from its area
// and which the constructor also names to the base class.
const TableDef& ClsTOMSekisan::definition() {
    static const TableDef def("T_SEKISAN",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_TAKU1_JIREI_NO", "事例番号(宅地1)", "String", 250, 255},
                                  {"F_TAKU1_SHOZAI", "所在及び地番(宅地1)", "String", 250, 255},
                                  {"F_TAKU1_KAKAKU", "事例価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JIJYO", "事情補正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JITEN", "時点修正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_HYOJUN", "標準化補正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_CHIIKI", "地域格差(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SOCHI", "標準地の素地価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_ZOSEI", "造成工事費等(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SANTEI", "算定価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SEKISAN", "積算価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU2_JIREI_NO", "事例番号(宅地2)", "String", 250, 255},
                                  {"F_TAKU2_SHOZAI", "所在及び地番(宅地2)", "String", 250, 255},
                                  {"F_TAKU2_KAKAKU", "事例価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JIJYO", "事情補正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JITEN", "時点修正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_HYOJUN", "標準化補正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_CHIIKI", "地域格差(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SOCHI", "標準地の素地価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_ZOSEI", "造成工事費等(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SANTEI", "算定価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SEKISAN", "積算価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU3_JIREI_NO", "事例番号(宅地3)", "String", 250, 255},
                                  {"F_TAKU3_SHOZAI", "所在及び地番(宅地3)", "String", 250, 255},
                                  {"F_TAKU3_KAKAKU", "事例価格(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JIJYO", "事情補正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JITEN", "時点修正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_HYOJUN", "標準化補正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_CHIIKI", "地域格差(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SOCHI", "標準地の素地価格(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_ZOSEI", "造成工事費等(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SANTEI", "算定価格(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SEKISAN", "積算価格(宅地3)", "Double", 0, 0},
                                  {"F_DAN_SOCHI", "素地取得価格(一団地の宅地)", "Double", 0, 0},
                                  {"F_DAN_ZOSEI", "造成工事費及び付帯費用(一団地の宅地)", "Double", 0, 0},
                                  {"F_DAN_TOTAL", "合計額(一団地の宅地)", "Double", 0, 0},
                                  {"F_DAN_YUKOUM2", "有効宅地面積(一団地の宅地)", "Double", 0, 0},
                                  {"F_DAN_SEKISAN", "積算価格(一団地の宅地)", "Double", 0, 0},
                                  {"F_MIKOM_SARACHI", "転換後の更地価格(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_SOCHI", "有効宅地化率(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_TENKANSANTEI", "転換後の更地算定価格(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZOSEI", "造成工事費等(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_TOUKA_N", "投下資本収益率-n(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_TOUKA_C", "投下資本収益率-c(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_TOUKA", "投下資本収益率(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZOSEISANTEI", "造成工事費等算定価格(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_FUTAI", "付帯費用割合(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_FUTAISANTEI", "付帯費用算定価格(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZOSEIGENKA", "造成原価(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZENKA_ND", "前価係数-n'(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_ZENKA", "前価係数(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_JUKU_R", "熟成度修正-r(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_JUKU_M", "熟成度修正-m(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_JUKU", "熟成度修正(見込地)", "Double", 0, 0},
                                  {"F_MIKOM_SEKISAN", "積算価格(見込地)", "Double", 0, 0},
                                  {"F_SAIYO", "採用区分", "Integer", 0, 0},
                                  {"F_SEKISAN", "積算価格", "Double", 0, 0},
                                  {"F_RIYU", "採用の理由", "Memo", 0, 0},
                              },
                              {{"F_JYOKYO_CODE"}});
    return def;
}

ClsTOMSekisan::ClsTOMSekisan() : RecalculatingWorksheet(definition(), QStringLiteral("F_JYOKYO_CODE")) {}

void ClsTOMSekisan::setDefaults() {
    // Every correction of a building-land case starts neutral.
    for (int k = 1; k <= 3; ++k) {
        // 100 is a percentage, so it enters the product for the case as a factor of 1.
        for (const char* correction : {"JIJYO", "JITEN", "HYOJUN", "CHIIKI"})
            setCOLDATA(QStringLiteral("F_TAKU%1_%2").arg(k).arg(QLatin1String(correction)), 100);
    }
}

// ---- Recalculation ------------------------------------------------------------------------------

namespace {

using Sekisan = ClsTOMSekisan;
using Group = RuleGroup<Sekisan>;

constexpr Rounding kAsComputed = Rounding::none();
// The first argument is one more than the number of decimals kept; the second is 2 for a cut and 1
// for half-up. So 1.0759 becomes 1.07 under kTwoDecimalsCut and 1.075 under kThreeDecimalsCut.
constexpr Rounding kYenCut = Rounding::currency(1, 2);
constexpr Rounding kTwoDecimalsCut = Rounding::currency(3, 2);
constexpr Rounding kThreeDecimalsCut = Rounding::currency(4, 2);
constexpr Rounding kFourDecimalsCut = Rounding::currency(5, 2);
constexpr Rounding kYenHalfUp = Rounding::currency(1, 1);

// fromScaled counts ten-thousandths, the unit of the fixed-point type, so 10000 is exactly 1.
const Currency kOne = Currency::fromScaled(10000);

// Builds the column name of case k: taku(2, "SOCHI") gives F_TAKU2_SOCHI.
QString taku(int k, const char* part) {
    return QStringLiteral("F_TAKU%1_%2").arg(k).arg(QLatin1String(part));
}

}  // namespace

// One group per assigned column set; a group's rules run in order.
const RuleTable<ClsTOMSekisan>& ClsTOMSekisan::rules() {
    // Built once and shared by all worksheets, which is why the rules receive the record as an
    // argument and capture only the case number. That is captured by value, since the loop
    // variable is gone when the rules run.
    static const RuleTable<Sekisan> table([] {
        std::vector<Group> groups;

        // Building-land case k: the raw-land price of the standard land, a correction of 0 left out
        // as if it were 100; then the case's price with the development costs.
        for (int k = 1; k <= 3; ++k) {
            // Any of the five inputs recomputes the raw-land price from all of them. With a price
            // of 50,000 and corrections of 100, 98, 0 and 105, the steps are 50,000, 49,000,
            // (skipped) and 51,450.
            groups.push_back(
                {{taku(k, "KAKAKU"), taku(k, "JIJYO"), taku(k, "JITEN"), taku(k, "HYOJUN"), taku(k, "CHIIKI")},
                 {{{},
                   taku(k, "SOCHI"),
                   [k](const Sekisan& r) {
                       Currency v = r.cur(taku(k, "KAKAKU"));
                       for (const char* correction : {"JIJYO", "JITEN", "HYOJUN", "CHIIKI"}) {
                           const Currency c = r.cur(taku(k, correction));
                           // Without this test a correction of 0 would turn the whole price into
                           // 0. hundredth yields four decimals, so a correction counts with two
                           // decimals at most.
                           if (c != Currency())
                               v = v * hundredth(c);
                       }
                       return v.toDouble();
                   },
                   kYenCut,
                   {}}}});
            // Runs when the group above stores SOCHI, and equally when SOCHI is stored directly;
            // such a direct value lasts until one of the five inputs of the case is stored again.
            // The chain of a case ends at SANTEI: no rule here writes F_TAKUk_SEKISAN.
            groups.push_back(
                {{taku(k, "SOCHI"), taku(k, "ZOSEI")},
                 {{{},
                   taku(k, "SANTEI"),
                   [k](const Sekisan& r) { return (r.cur(taku(k, "SOCHI")) + r.cur(taku(k, "ZOSEI"))).toDouble(); },
                   kAsComputed,
                   {}}}});
        }

        // The recently developed estate.
        groups.push_back({{"F_DAN_SOCHI", "F_DAN_ZOSEI"},
                          {{{},
                            "F_DAN_TOTAL",
                            [](const Sekisan& r) { return (r.cur("F_DAN_SOCHI") + r.cur("F_DAN_ZOSEI")).toDouble(); },
                            kAsComputed,
                            {}}}});
        // Spreads the estate's total over its usable area to get a price per m²: 500,000,000 over
        // 6,000 m² is 83,333.33, cut to 83,333.
        groups.push_back({{"F_DAN_TOTAL", "F_DAN_YUKOUM2"},
                          {{{},
                            "F_DAN_SEKISAN",
                            [](const Sekisan& r) {
                                const Currency area = r.cur("F_DAN_YUKOUM2");
                                // An area of 0 gives a price of 0, so no division by zero is
                                // attempted.
                                return area == Currency() ? 0.0 : quotient(r.cur("F_DAN_TOTAL"), area).toDouble();
                            },
                            kYenCut,
                            {}}}});

        // Prospective building land. (d) and (i) both follow the converted price and the ratio:
        // (d) first, so the first pass through (j) still sees the old (i) and the second settles it.
        const auto incidental = [](const Sekisan& r) {
            // Both the ratio and the incidental share are percentages, hence two scalings by 100
            // after the products: 100,000 × 60 × 10 becomes 6,000. It starts from the two entered
            // columns and not from F_MIKOM_TENKANSANTEI, whose cut to whole yen would otherwise
            // carry into the result.
            const Currency converted = r.cur("F_MIKOM_SARACHI") * r.cur("F_MIKOM_SOCHI") * r.cur("F_MIKOM_FUTAI");
            return hundredth(hundredth(converted)).toDouble();
        };
        // Shared by the two groups whose columns it reads, so that the factor is the same
        // whichever input was stored last. The rate enters as a fraction: a period of 2 at 0.05
        // gives 1.10.
        const auto preValueFactor = [](const Sekisan& r) {
            return (kOne + r.cur("F_MIKOM_ZENKA_ND") * r.cur("F_MIKOM_TOUKA_C")).toDouble();
        };
        // The converted price for 100,000 at a ratio of 60 is 60,000. Its store already runs the
        // development-cost balance and the block's price, with the old incidental costs; the
        // second rule's store then runs them again with the new ones.
        groups.push_back(
            {{"F_MIKOM_SARACHI", "F_MIKOM_SOCHI"},
             {{{},
               "F_MIKOM_TENKANSANTEI",
               [](const Sekisan& r) { return hundredth(r.cur("F_MIKOM_SARACHI") * r.cur("F_MIKOM_SOCHI")).toDouble(); },
               kYenCut,
               {}},
              {{}, "F_MIKOM_FUTAISANTEI", incidental, kYenCut, {}}}});
        // The incidental share does not enter the converted price, so this group recomputes the
        // incidental costs alone.
        groups.push_back({{"F_MIKOM_FUTAI"}, {{{}, "F_MIKOM_FUTAISANTEI", incidental, kYenCut, {}}}});
        // The rate F_MIKOM_TOUKA_C feeds two factors, so both are renewed here. Their cuts differ:
        // a period of 1.5 at 0.05 gives 1.075 for F_MIKOM_TOUKA, while the same figures in
        // F_MIKOM_ZENKA would be cut to 1.07. As above, the price is settled only after the second
        // store.
        groups.push_back(
            {{"F_MIKOM_TOUKA_N", "F_MIKOM_TOUKA_C"},
             {{{},
               "F_MIKOM_TOUKA",
               [](const Sekisan& r) { return (kOne + r.cur("F_MIKOM_TOUKA_N") * r.cur("F_MIKOM_TOUKA_C")).toDouble(); },
               kThreeDecimalsCut,
               {}},
              {{}, "F_MIKOM_ZENKA", preValueFactor, kTwoDecimalsCut, {}}}});
        // Raises the development costs by the return on the capital invested: 20,000 × 1.075 is
        // 21,500.
        groups.push_back(
            {{"F_MIKOM_ZOSEI", "F_MIKOM_TOUKA"},
             {{{},
               "F_MIKOM_ZOSEISANTEI",
               [](const Sekisan& r) { return (r.cur("F_MIKOM_ZOSEI") * r.cur("F_MIKOM_TOUKA")).toDouble(); },
               kYenCut,
               {}}}});
        // What remains of the converted price after both cost items, in the running example 60,000
        // − 21,500 − 6,000 = 32,500. Nothing holds the result at 0, so costs above the converted
        // price give a negative amount, which goes on into the block's price.
        groups.push_back({{"F_MIKOM_TENKANSANTEI", "F_MIKOM_ZOSEISANTEI", "F_MIKOM_FUTAISANTEI"},
                          {{{},
                            "F_MIKOM_ZOSEIGENKA",
                            [](const Sekisan& r) {
                                return (r.cur("F_MIKOM_TENKANSANTEI") - r.cur("F_MIKOM_ZOSEISANTEI") -
                                        r.cur("F_MIKOM_FUTAISANTEI"))
                                    .toDouble();
                            },
                            kAsComputed,
                            {}}}});
        // The period n' has a group of its own because F_MIKOM_TOUKA does not depend on it.
        groups.push_back({{"F_MIKOM_ZENKA_ND"}, {{{}, "F_MIKOM_ZENKA", preValueFactor, kTwoDecimalsCut, {}}}});
        // Compound growth over the maturing period, with the yearly rate as a fraction: r 0.05 and
        // m 2 give 1.05² = 1.1025.
        groups.push_back({{"F_MIKOM_JUKU_R", "F_MIKOM_JUKU_M"},
                          {{{},
                            "F_MIKOM_JUKU",
                            [](const Sekisan& r) {
                                return power(kOne + r.cur("F_MIKOM_JUKU_R"), r.cur("F_MIKOM_JUKU_M")).toDouble();
                            },
                            kFourDecimalsCut,
                            {}}}});
        // Discounts the remaining amount by both factors, one after the other: 32,500 / 1.10 =
        // 29,545.4545, and that / 1.1025 = 26,798.6, rounded to 26,799. The first quotient is
        // already brought to four decimals before the second division, so the order of the
        // divisors can matter in the last places.
        groups.push_back({{"F_MIKOM_ZOSEIGENKA", "F_MIKOM_ZENKA", "F_MIKOM_JUKU"},
                          {{{},
                            "F_MIKOM_SEKISAN",
                            [](const Sekisan& r) {
                                const Currency zenka = r.cur("F_MIKOM_ZENKA"), juku = r.cur("F_MIKOM_JUKU");
                                // A factor of 0 is no usable divisor; the price is 0 until both
                                // factors have a value.
                                if (zenka == Currency() || juku == Currency())
                                    return 0.0;
                                return quotient(quotient(r.cur("F_MIKOM_ZOSEIGENKA"), zenka), juku).toDouble();
                            },
                            kYenHalfUp,
                            {}}}});

        // The adopted block's price; only the first building-land case's price is adopted.
        groups.push_back({{"F_SAIYO", "F_TAKU1_SEKISAN", "F_DAN_SEKISAN", "F_MIKOM_SEKISAN"},
                          {{{},
                            "F_SEKISAN",
                            [](const Sekisan& r) {
                                // The block prices are triggers of this group as well as F_SAIYO,
                                // so the result follows both a change of choice and a new price in
                                // the adopted block. A store in a block not adopted recomputes the
                                // same value. Any number other than 0, 1 or 2 gives 0.
                                const double saiyo = r.num("F_SAIYO");
                                if (saiyo == 0)
                                    return r.cur("F_TAKU1_SEKISAN").toDouble();
                                if (saiyo == 1)
                                    return r.cur("F_DAN_SEKISAN").toDouble();
                                if (saiyo == 2)
                                    return r.cur("F_MIKOM_SEKISAN").toDouble();
                                return 0.0;
                            },
                            kAsComputed,
                            {}}}});
        return groups;
    }());
    return table;
}

// Stores made by the rules arrive here too, under the name of the column they wrote, which is how
// one group sets off the next. The previous value is ignored because a store recomputes even when
// nothing changed.
void ClsTOMSekisan::columnAssigned(qint32 lnIndex, const QVariant&) {
    rules().run(*this, ColName(lnIndex));
}

}  // namespace pel
