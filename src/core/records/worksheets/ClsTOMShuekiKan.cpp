/*
 * Declares the columns of T_SHUEKIKAN and recomputes the derived ones: a computed price for each
 * of four rental cases, a farmland price and a forest price. When a column is assigned,
 * columnAssigned passes its name to a shared rule table, where each group lists the columns that
 * trigger it and the one target it computes from the row's current values. Targets serve as
 * triggers of later groups, so net income leads to the land's share and that to the price.
 * Formulas calculate in Currency and hand back a double, which the group's rounding then finishes.
 * No rule computes F_SAIYO, F_SHUEKI or F_RIYU.
 */
#include "core/records/worksheets/ClsTOMShuekiKan.h"

#include "core/platform/vb/VbValue.h"

namespace pel {

// Built once, on the first call, and alive until the program ends, so the returned reference stays
// valid. The columns of the four rental cases must keep the form F_TAKUn_PART, because setDefaults
// and the rules assemble these names from the number and the part; a renamed column would no
// longer be found by them.
const TableDef& ClsTOMShuekiKan::definition() {
    static const TableDef def("T_SHUEKIKAN",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_JYOKYO_CODE", "同一状況ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_TAKU1_JIREI_NO", "事例番号(宅地1)", "String", 250, 255},
                                  {"F_TAKU1_SHOZAI", "所在及び地番(宅地1)", "String", 250, 255},
                                  {"F_TAKU1_SOUSHUEKI", "総収益(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SOUHIYOU", "総費用(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JUNSHUEKI", "純収益(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_TATEMONO", "建物に帰属する純収益(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_TOCHI", "土地に帰属する純収益(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SHIKICHI", "敷地面積(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_RIMAWARI", "土地の還元利回り(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JIJYO", "事情補正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_JITEN", "時点修正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_HYOJUN", "標準化補正(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_CHIIKI", "地域格差(宅地1)", "Double", 0, 0},
                                  {"F_TAKU1_SANTEI", "算定価格(宅地1)", "Double", 0, 0},
                                  {"F_TAKU2_JIREI_NO", "事例番号(宅地2)", "String", 250, 255},
                                  {"F_TAKU2_SHOZAI", "所在及び地番(宅地2)", "String", 250, 255},
                                  {"F_TAKU2_SOUSHUEKI", "総収益(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SOUHIYOU", "総費用(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JUNSHUEKI", "純収益(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_TATEMONO", "建物に帰属する純収益(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_TOCHI", "土地に帰属する純収益(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SHIKICHI", "敷地面積(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_RIMAWARI", "土地の還元利回り(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JIJYO", "事情補正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_JITEN", "時点修正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_HYOJUN", "標準化補正(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_CHIIKI", "地域格差(宅地2)", "Double", 0, 0},
                                  {"F_TAKU2_SANTEI", "算定価格(宅地2)", "Double", 0, 0},
                                  {"F_TAKU3_JIREI_NO", "事例番号(宅地3)", "String", 250, 255},
                                  {"F_TAKU3_SHOZAI", "所在及び地番(宅地3)", "String", 250, 255},
                                  {"F_TAKU3_SOUSHUEKI", "総収益(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SOUHIYOU", "総費用(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JUNSHUEKI", "純収益(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_TATEMONO", "建物に帰属する純収益(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_TOCHI", "土地に帰属する純収益(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SHIKICHI", "敷地面積(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_RIMAWARI", "土地の還元利回り(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JIJYO", "事情補正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_JITEN", "時点修正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_HYOJUN", "標準化補正(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_CHIIKI", "地域格差(宅地3)", "Double", 0, 0},
                                  {"F_TAKU3_SANTEI", "算定価格(宅地3)", "Double", 0, 0},
                                  {"F_TAKU4_JIREI_NO", "事例番号(宅地4)", "String", 250, 255},
                                  {"F_TAKU4_SHOZAI", "所在及び地番(宅地4)", "String", 250, 255},
                                  {"F_TAKU4_SOUSHUEKI", "総収益(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_SOUHIYOU", "総費用(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_JUNSHUEKI", "純収益(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_TATEMONO", "建物に帰属する純収益(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_TOCHI", "土地に帰属する純収益(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_SHIKICHI", "敷地面積(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_RIMAWARI", "土地の還元利回り(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_JIJYO", "事情補正(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_JITEN", "時点修正(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_HYOJUN", "標準化補正(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_CHIIKI", "地域格差(宅地4)", "Double", 0, 0},
                                  {"F_TAKU4_SANTEI", "算定価格(宅地4)", "Double", 0, 0},
                                  {"F_NOU_SOSHUNYU", "粗収入", "Double", 0, 0},
                                  {"F_NOU_KEIEIHI", "農業経営費", "Double", 0, 0},
                                  {"F_NOU_JUNSHUNYU", "純収益", "Double", 0, 0},
                                  {"F_NOU_RIMAWARI", "還元利回り", "Double", 0, 0},
                                  {"F_NOU_SHUEKI", "収益価格", "Double", 0, 0},
                                  {"F_RIN_BATSUSHUNYU", "伐期収入", "Double", 0, 0},
                                  {"F_RIN_KANBATSU", "間伐収入の後価合計", "Double", 0, 0},
                                  {"F_RIN_ZORIN", "造林費の後価合計", "Double", 0, 0},
                                  {"F_RIN_SASHIHIKI", "差引額", "Double", 0, 0},
                                  {"F_RIN_KANGEN_R", "収益還元率r", "Double", 0, 0},
                                  {"F_RIN_KANGEN_U", "収益還元率u", "Double", 0, 0},
                                  {"F_RIN_KANGEN", "収益還元率", "Double", 0, 0},
                                  {"F_RIN_SHIHON", "管理資本費", "Double", 0, 0},
                                  {"F_RIN_SHUEKI", "収益価格", "Double", 0, 0},
                                  {"F_SAIYO", "採用区分", "Integer", 0, 0},
                                  {"F_SHUEKI", "収益価格", "Double", 0, 0},
                                  {"F_RIYU", "採用の理由", "Memo", 0, 0},
                              },
                              {{"F_JYOKYO_CODE"}});
    return def;
}

// definition() is static, so it can be called here before the base class is constructed. The
// column named is the same one the table definition lists after its columns.
ClsTOMShuekiKan::ClsTOMShuekiKan() : RecalculatingWorksheet(definition(), QStringLiteral("F_JYOKYO_CODE")) {}

void ClsTOMShuekiKan::setDefaults() {
    // Every correction of a rental case starts neutral.
    for (int n = 1; n <= 4; ++n) {
        // Sets sixteen columns, such as F_TAKU2_JITEN for n = 2. 100 is neutral because the price
        // rule multiplies by the correction and divides by 100.
        for (const char* correction : {"JIJYO", "JITEN", "HYOJUN", "CHIIKI"})
            setCOLDATA(QStringLiteral("F_TAKU%1_%2").arg(n).arg(QLatin1String(correction)), 100);
    }
}

// ---- Recalculation ------------------------------------------------------------------------------

namespace {

using Kan = ClsTOMShuekiKan;
using Group = RuleGroup<Kan>;

// For plain differences and sums of Currency values, which have at most four decimals and need no
// further rounding.
constexpr Rounding kAsComputed = Rounding::none();
// Cuts to whole yen instead of rounding half up: 1234.9 becomes 1234. The first argument is one
// more than the number of decimals kept, hence 3 for two decimals below.
constexpr Rounding kYenCut = Rounding::currency(1, 2);
constexpr Rounding kTwoDecimalsCut = Rounding::currency(3, 2);

const Currency kZero;
// Currency counts in ten-thousandths, so 10000 scaled units make 1.
const Currency kOne = Currency::fromScaled(10000);

// taku(3, "SANTEI") gives "F_TAKU3_SANTEI". The part must be spelled as in definition(); a wrong
// one is not noticed at compile time.
QString taku(int n, const char* part) {
    return QStringLiteral("F_TAKU%1_%2").arg(n).arg(QLatin1String(part));
}

}  // namespace

// One group per assigned column set, each with its one target.
const RuleTable<ClsTOMShuekiKan>& ClsTOMShuekiKan::rules() {
    // One table serves all worksheets, so the formulas receive the row as their argument and must
    // not keep anything of a particular row. Each group reads: trigger columns, then the target,
    // its formula and its rounding. A column that a formula reads has to be among the triggers, or
    // the target would go stale when that column changes.
    static const RuleTable<Kan> table([] {
        std::vector<Group> groups;

        // Rental case n: net income, the land's share, and the computed price per m².
        for (int n = 1; n <= 4; ++n) {
            // The formulas capture n by value because they live in the static table long after
            // this loop has ended. Example: income 5,000,000 less expenses 1,500,000 gives a net
            // income of 3,500,000.
            groups.push_back(
                {{taku(n, "SOUSHUEKI"), taku(n, "SOUHIYOU")},
                 {{{},
                   taku(n, "JUNSHUEKI"),
                   [n](const Kan& r) { return (r.cur(taku(n, "SOUSHUEKI")) - r.cur(taku(n, "SOUHIYOU"))).toDouble(); },
                   kAsComputed,
                   {}}}});
            // Its first trigger is the target of the group above. Continuing the example,
            // 3,500,000 less 2,300,000 for the building leaves 1,200,000 for the land.
            groups.push_back(
                {{taku(n, "JUNSHUEKI"), taku(n, "TATEMONO")},
                 {{{},
                   taku(n, "TOCHI"),
                   [n](const Kan& r) { return (r.cur(taku(n, "JUNSHUEKI")) - r.cur(taku(n, "TATEMONO"))).toDouble(); },
                   kAsComputed,
                   {}}}});
            // The triggers are exactly the seven columns the formula reads.
            groups.push_back({{taku(n, "TOCHI"), taku(n, "SHIKICHI"), taku(n, "RIMAWARI"), taku(n, "JIJYO"),
                               taku(n, "JITEN"), taku(n, "HYOJUN"), taku(n, "CHIIKI")},
                              {{{},
                                taku(n, "SANTEI"),
                                [n](const Kan& r) {
                                    const Currency site = r.cur(taku(n, "SHIKICHI")), rate = r.cur(taku(n, "RIMAWARI"));
                                    // A site area of 0 gives 0, as does a rate of 0 below, and the
                                    // corrections then leave it at 0. Example: 1,200,000 over 200
                                    // m² is 6,000, and at a rate of 5 that becomes 6,000 ÷ 5 × 100
                                    // = 120,000. The capitalising step runs in double because
                                    // Currency holds four decimals: 1,000 ÷ 3 kept as 333.3333
                                    // would give 33,333.33 instead of 33,333.3333.
                                    Currency p = site == kZero ? kZero : quotient(r.cur(taku(n, "TOCHI")), site);
                                    // The rate is a percentage: quotient and product in one step, converted once.
                                    p = rate == kZero
                                            ? kZero
                                            : Currency::fromDouble(quotient(p.toDouble(), rate.toDouble()) * 100);
                                    // A correction of 0 leaves the price as 100 would.
                                    for (const char* correction : {"JIJYO", "JITEN", "HYOJUN", "CHIIKI"}) {
                                        // The running price is a Currency again after each
                                        // correction. With JITEN at 98 and the other three at 100,
                                        // 120,000 becomes 117,600.
                                        const Currency c = r.cur(taku(n, correction));
                                        if (c != kZero)
                                            p = hundredth(p * c);
                                    }
                                    return p.toDouble();
                                },
                                kYenCut,
                                {}}}});
        }

        // Farmland, per are.
        groups.push_back({{"F_NOU_SOSHUNYU", "F_NOU_KEIEIHI"},
                          {{{},
                            "F_NOU_JUNSHUNYU",
                            [](const Kan& r) { return (r.cur("F_NOU_SOSHUNYU") - r.cur("F_NOU_KEIEIHI")).toDouble(); },
                            kAsComputed,
                            {}}}});
        // F_NOU_JUNSHUNYU comes from the group above, so a change of gross income or of costs
        // reaches the price through it.
        groups.push_back({{"F_NOU_JUNSHUNYU", "F_NOU_RIMAWARI"},
                          {{{},
                            "F_NOU_SHUEKI",
                            [](const Kan& r) {
                                // The rate is a percentage: 60,000 at a rate of 4 gives 15,000,
                                // times 100 = 1,500,000. A rate of 0 gives 0 instead of a division
                                // by zero.
                                const Currency rate = r.cur("F_NOU_RIMAWARI");
                                return rate == kZero ? 0.0
                                                     : hundredfold(quotient(r.cur("F_NOU_JUNSHUNYU"), rate)).toDouble();
                            },
                            kYenCut,
                            {}}}});

        // Forest, per m².
        groups.push_back(
            {{"F_RIN_BATSUSHUNYU", "F_RIN_KANBATSU", "F_RIN_ZORIN"},
             {{{},
               "F_RIN_SASHIHIKI",
               [](const Kan& r) {
                   // The thinning income adds to the felling income and the planting costs are
                   // taken off: 900 + 150 - 400 = 650. The result may be negative; nothing limits
                   // it to 0.
                   return (r.cur("F_RIN_BATSUSHUNYU") + r.cur("F_RIN_KANBATSU") - r.cur("F_RIN_ZORIN")).toDouble();
               },
               kAsComputed,
               {}}}});
        groups.push_back(
            {{"F_RIN_KANGEN_R", "F_RIN_KANGEN_U"},
             {{{},
               "F_RIN_KANGEN",
               [](const Kan& r) {
                   // Computes (1 + r) ^ u - 1, with r as a fraction and not a percentage, unlike
                   // the other rates of this sheet. For r = 0.03 and u = 40 this is about 2.262,
                   // cut to 2.26. With r or u at 0 the factor is 0, and a positive factor below
                   // 0.01 is cut to 0 as well; the next group then gives no price.
                   return (power(kOne + r.cur("F_RIN_KANGEN_R"), r.cur("F_RIN_KANGEN_U")) - kOne).toDouble();
               },
               kTwoDecimalsCut,
               {}}}});
        // A factor of 0 gives no price, as every other zero divisor of the sheet does.
        groups.push_back({{"F_RIN_SASHIHIKI", "F_RIN_KANGEN", "F_RIN_SHIHON"},
                          {{{},
                            "F_RIN_SHUEKI",
                            [](const Kan& r) {
                                // Reads the factor as stored, that is, already cut to two
                                // decimals.
                                const Currency factor = r.cur("F_RIN_KANGEN");
                                if (factor == kZero)
                                    return 0.0;
                                // 650 ÷ 2.26 is about 287.61; less a capital cost of 50 it is
                                // 237.61, cut to 237. The cost is taken off after the division, so
                                // it is not capitalised itself. With a factor of 0 it is not
                                // subtracted at all, and the price is 0 rather than a negative
                                // cost.
                                return (quotient(r.cur("F_RIN_SASHIHIKI"), factor) - r.cur("F_RIN_SHIHON")).toDouble();
                            },
                            kYenCut,
                            {}}}});
        // No target leads back to a trigger of its own group, directly or through other groups, so
        // a chain of recalculations comes to an end. A new rule must keep it so.
        return groups;
    }());
    return table;
}

// Neither compares with the previous value nor consults a switch: each call runs the rules for the
// assigned column. The table is keyed by names, so the index is translated first.
void ClsTOMShuekiKan::columnAssigned(qint32 lnIndex, const QVariant&) {
    rules().run(*this, ColName(lnIndex));
}

}  // namespace pel
