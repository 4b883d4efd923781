/*
 * Works out the compensation for one remaining parcel on three alternative calculation sheets, all
 * computed together. A store that changes a column reaches columnAssigned, which runs the whole
 * rule table once; the rules write their results without starting another pass, so their order
 * alone decides what each of them reads. LoadData collects the inputs from the parcel, its parent
 * and its area with that trigger switched off, then runs a single pass. Compensation and
 * CompensationPerSquareMetre only pick the stored results of the sheet that F_SHAKUTI_KBN names,
 * so they are as current as the last pass.
 */
#include "core/records/worksheets/ClsTOMZanchi.h"

#include "core/common/ErrorNumberText.h"
#include "core/common/MduMain.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/reference/ClsTZanchiRitu.h"

#include <array>
#include <cstring>

namespace pel {

// The rule table resolves its target names to positions in this table when it is built, and
// runPass compares the address of the record's table with this one before using those positions.
// The definition therefore has to stay one static object, and a column renamed here has to be
// renamed in rules() too.
const TableDef& ClsTOMZanchi::definition() {
    static const TableDef def(
        "T_ZANCHIHOSHO",
        {
            {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
            {"F_JYOKYO_CODE", "同一状況符号ｺｰﾄﾞ", "Long", 0, 0},
            {"F_TAISHO_CODE", "同一対象地ｺｰﾄﾞ", "Long", 0, 0},
            {"F_SHOZAI", "所在地", "String", 250, 255},
            {"F_CHIBAN", "地番", "String", 250, 255},
            {"F_CHIMOKU", "地目", "String", 250, 255},
            {"F_SHUTOKUMAE_CHISEKI", "取得前の地積", "Double", 0, 0},
            {"F_SHUTOKU_MENSEKI", "取得面積", "Double", 0, 0},
            {"F_ZANCHI_MENSEKI", "残地面積", "Double", 0, 0},
            {"F_TEKIYO1", "摘要1", "String", 250, 255},
            {"F_SHOYU_SHOZAI", "所有者所在", "String", 250, 255},
            {"F_SHOYU_NAME", "所有者", "String", 250, 255},
            {"F_TEKIYO2", "摘要2", "String", 250, 255},
            {"F_SHAKUTI_KBN", "借地権区分", "Integer", 0, 0},
            {"F_HYOJUN_KAKUSA", "標準地の格差率", "Double", 0, 0},
            {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
            {"F_YOUTO_NAME", "用途名", "String", 250, 255},
            {"F_KAKUCHI_KAKUSA", "画地の格差率", "Double", 0, 0},
            {"F_KAKUCHI_KAKUSA_BUN", "画地の格差率内訳", "String", 250, 255},
            {"F_ZANCHI_HOSEI", "残地の補正率", "Double", 0, 0},
            {"F_ZANCHI_HOSEI_BUN", "残地の補正率内訳", "String", 250, 255},
            {"F_BAIKYAKU_HOSEI", "残地の売却損率", "Double", 0, 0},
            {"F_ZANCHI_BAIKYAKU_BUN", "残地の売却損率内訳", "String", 250, 255},
            {"F_ZANCHI_HOSEI_KAKUTI", "残地の画地条件補正率", "Double", 0, 0},
            {"F_ZANCHI_HOSEI_T", "残地の格差率計", "Double", 0, 0},
            {"F_SOKYU_BUN", "早急性の程度", "String", 250, 255},
            {"F_SOKYU_BUN2", "早急性の程度2", "String", 250, 255},
            {"F_KAKUCHI_KAKAKU", "取得に係る画地の評価格", "Long", 0, 0},
            {"F_HYOJUNCHI_KAKAKU", "標準地価格", "Long", 0, 0},
            {"F_KAKUCHI_SKAKAKU", "取得に係る画地の試算価格", "Long", 0, 0},
            {"F_TEKIYO3", "摘要3", "String", 250, 255},
            {"F_ZANCHI_KAKAKU", "残地の評価格", "Long", 0, 0},
            {"F_ZANCHI_SKAKAKU", "残地の試算価格", "Long", 0, 0},
            {"F_TEKIYO4", "摘要4", "String", 250, 255},
            {"F_ZANCHI_BAIKYAKU_KAKAKU", "残地の売却価格", "Long", 0, 0},
            {"F_HOSHOGAKU", "補償額", "Long", 0, 0},
            {"F_HOSHOGAKU_TANKA", "補償額単価", "Long", 0, 0},
            {"F_TEKIYO6", "摘要6", "String", 250, 255},
            {"F_KENRI_SHURUI", "権利の種類", "String", 250, 255},
            {"F_TAIHO_MENSEKI", "対象面積", "Double", 0, 0},
            {"F_KENRI_WARI", "権利割合", "Double", 0, 0},
            {"F_KENRI_SHOZAI", "権利所在", "String", 250, 255},
            {"F_KENRI_NAME", "権利者", "String", 250, 255},
            {"F_TEKIYO5", "摘要5", "String", 250, 255},
            {"F_S2_1_SKAKAKU", "S2取得に係る画地の試算価格", "Long", 0, 0},
            {"F_S2_1_KAKAKU", "S2取得に係る画地の評価格", "Long", 0, 0},
            {"F_S2_2_SKAKAKU", "S2残地の試算価格", "Long", 0, 0},
            {"F_S2_2_KAKAKU", "S2残地の評価格", "Long", 0, 0},
            {"F_S2_3_SKAKAKU", "S2消滅させる借地権等に係る画地の借地権等の試算価格", "Long", 0, 0},
            {"F_S2_3_KAKAKU", "S2消滅させる借地権等に係る画地の借地権等の評価格", "Long", 0, 0},
            {"F_S2_4_SKAKAKU", "S2残借地権等の試算価格", "Long", 0, 0},
            {"F_S2_4_KAKAKU", "S2残借地権等の評価格", "Long", 0, 0},
            {"F_S2_5_SKAKAKU", "S2残借地権補償試算価格", "Long", 0, 0},
            {"F_S2_5_KAKAKU", "S2残借地権補償価格", "Long", 0, 0},
            {"F_S2_6_SKAKAKU", "S2残借地権等補償試算価格", "Long", 0, 0},
            {"F_S2_6_KAKAKU", "S2残借地権等補償額", "Long", 0, 0},
            {"F_S2_7_SKAKAKU", "S2残地の価値減試算価格", "Long", 0, 0},
            {"F_S2_7_KAKAKU", "S2残地の価値減価格", "Long", 0, 0},
            {"F_S2_8_SKAKAKU", "S2残地補償試算価価格", "Long", 0, 0},
            {"F_S2_8_KAKAKU", "S2残地補償価額", "Long", 0, 0},
            {"F_S2_9_SKAKAKU", "S2残地補償試算額", "Long", 0, 0},
            {"F_S2_9_KAKAKU", "S2残地補償価額", "Long", 0, 0},
            {"F_S3_1_SKAKAKU", "S3取得に係る画地の試算価格", "Long", 0, 0},
            {"F_S3_1_KAKAKU", "S3取得に係る画地の評価格", "Long", 0, 0},
            {"F_S3_2_SKAKAKU", "S3残地の試算価格", "Long", 0, 0},
            {"F_S3_2_KAKAKU", "S3残地の評価格", "Long", 0, 0},
            {"F_S3_3_SKAKAKU", "S3残借地の価値減試算価格", "Long", 0, 0},
            {"F_S3_3_KAKAKU", "S3残借地の価値減価格", "Long", 0, 0},
            {"F_S3_4_SKAKAKU", "S3残借地権等の価値減試算価格", "Long", 0, 0},
            {"F_S3_4_KAKAKU", "S3残借地権等の価値減価格", "Long", 0, 0},
            {"F_S3_5_KENRI", "S3残借地権等の権利割合", "Long", 0, 0},
            {"F_S3_5_SIJO", "S3残借地の市場性", "Long", 0, 0},
            {"F_S3_5_SKAKAKU", "S3残借地の市場性の減退による減試算価格", "Long", 0, 0},
            {"F_S3_5_KAKAKU", "S3残借地の市場性の減退による減価格", "Long", 0, 0},
            {"F_S3_6_SKAKAKU", "S3残借地権補償試算価格", "Long", 0, 0},
            {"F_S3_6_KAKAKU", "S3残借地権補償価格", "Long", 0, 0},
            {"F_S3_62_SKAKAKU", "S3残借地権等補償試算価格", "Long", 0, 0},
            {"F_S3_62_KAKAKU", "S3残借地権等補償額", "Long", 0, 0},
            {"F_S3_7_SKAKAKU", "S3残地補償試算価格", "Long", 0, 0},
            {"F_S3_7_KAKAKU", "S3残地補償価格", "Long", 0, 0},
            {"F_S3_8_SKAKAKU", "S3残地所有権補償試算額", "Long", 0, 0},
            {"F_S3_8_KAKAKU", "S3残地所有権補償額", "Long", 0, 0},
            {"F_BAIHU_KAKAKU", "買収地価格", "Long", 0, 0},
            {"F_ZANCHI_HOSHO_KAKAKU", "残地補償価格", "Long", 0, 0},
            {"F_ZANCHI_HOSHO_SOGAKU", "残地補償総額", "Long", 0, 0},
            {"F_BIKO1", "備考1", "String", 250, 255},
        },
        {{"F_TAISHO_CODE"}});
    return def;
}

ClsTOMZanchi::ClsTOMZanchi() : RecalculatingWorksheet(definition(), QStringLiteral("F_TAISHO_CODE")) {}

void ClsTOMZanchi::setDefaults() {
    // The sheet in use is form 10-2-1 and every rate starts neutral.
    setCOLDATA(QStringLiteral("F_SHAKUTI_KBN"), 0);
    setCOLDATA(QStringLiteral("F_HYOJUN_KAKUSA"), 100);
    setCOLDATA(QStringLiteral("F_KAKUCHI_KAKUSA"), 100);
    setCOLDATA(QStringLiteral("F_ZANCHI_HOSEI"), 100);
    // The next pass turns this 100 into F_ZANCHI_HOSEI_T = 100 − 100 = 0, the rate at which the
    // sale loss is looked up.
    setCOLDATA(QStringLiteral("F_ZANCHI_HOSEI_KAKUTI"), 100);
}

// ---- Recalculation ------------------------------------------------------------------------------

namespace {

using Zanchi = ClsTOMZanchi;
using Rule = WorksheetRule<Zanchi>;

constexpr Rounding kAsComputed = Rounding::none();
// Cut, not rounded: 191,347.5 becomes 191,347.
constexpr Rounding kYen = Rounding::currency(1, 2);
constexpr Rounding kPrice = Rounding::price();
// Cuts to hundreds: 9,282 becomes 9,200.
constexpr Rounding kHundreds = Rounding::value(2, 2);
constexpr Rounding kHundredths = Rounding::currency(3, 1);
// Fixed point: what a difference of fixed-point prices keeps.
constexpr Rounding kFourDecimals = Rounding::currency(5, 1);

// The rate table the sale-loss rate comes from.
constexpr qint32 kBaikyakuSonRitu = 1;

// Builds a rule with neither triggers nor an action, since a full pass runs every rule whatever
// column was assigned.
Rule result(const QString& target, std::function<double(const Zanchi&)> formula, Rounding rounding) {
    return {{}, target, std::move(formula), rounding, {}};
}

// A trial value and its value, both from one formula.
void pair(std::vector<Rule>& rules, const QString& trial, Rounding trialRounding, const QString& value,
          Rounding valueRounding, const std::function<double(const Zanchi&)>& formula) {
    // The formula runs once for each of the two rules, the second time after the trial value has
    // been stored and announced. It must therefore read neither of its own two targets, or the two
    // columns would no longer differ by their rounding alone.
    rules.push_back(result(trial, formula, trialRounding));
    rules.push_back(result(value, formula, valueRounding));
}

}  // namespace

double ClsTOMZanchi::saleLossRate(const QString& szRowTitle, double dRitu) const {
    Database* db = m_dbZanchiRitu.get();
    // Without an open database there is no content mark to take, so the lookup is asked directly
    // and nothing is kept.
    if (!db || !db->isOpen())
        return ClsTZanchiRitu().GetKakusa(db, szRowTitle, dRitu, kBaikyakuSonRitu);
    // The same rate to the bit: the lookup compares it as its decimal text.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // All four conditions have to hold: the same database object, row title and rate, and no write
    // since the mark. Dropping the last one would go on answering the old rate after the rate
    // table is edited.
    if (m_keptRate && m_keptRate->db == db && m_keptRate->rowTitle == szRowTitle && same(m_keptRate->rate, dRitu) &&
        db->unchangedSince(m_keptRate->mark))
        return m_keptRate->kakusa;
    // Emptied before the lookup, so that an error in it leaves no entry behind.
    m_keptRate.reset();
    // The mark is taken before the reading. A write that falls between the two then makes the kept
    // rate outdated at the next call; a mark taken afterwards would hide that write.
    ContentMark mark = db->contentMark();
    const double kakusa = ClsTZanchiRitu().GetKakusa(db, szRowTitle, dRitu, kBaikyakuSonRitu);
    m_keptRate = KeptRate{db, szRowTitle, dRitu, kakusa, std::move(mark)};
    return kakusa;
}

ClsTOMZanchi::CalcSheet ClsTOMZanchi::SheetOf(const QVariant& vShakutiKbn) {
    // The numeric test comes first because CLng raises an error on a text that is no number; such
    // a text chooses form 10-2-1 instead.
    const qint32 kbn = IsNumeric(vShakutiKbn) ? CLng(vShakutiKbn) : 0;
    return kbn == 1 ? CalcSheet::Leasehold : kbn == 2 ? CalcSheet::LeaseholdNoRelocation : CalcSheet::NoLeasehold;
}

// NoLeasehold leaves the switch and shares the final return, which also gives a value outside the
// enumeration a title.
QString ClsTOMZanchi::SheetTitle(CalcSheet eSheet) {
    switch (eSheet) {
    case CalcSheet::Leasehold: return QStringLiteral("様式第10号－２－２");
    case CalcSheet::LeaseholdNoRelocation: return QStringLiteral("様式第10号－２－３");
    case CalcSheet::NoLeasehold: break;
    }
    return QStringLiteral("様式第10号－２－１");
}

namespace {

// The sum of the columns the sheet adds, by sheet in the order of CalcSheet; Null reads as 0.
double sumOf(const ClsTOMZanchi& z, const std::array<QStringList, 3>& columnsBySheet) {
    // The enumerator itself is the array index, so the order of CalcSheet and the order of the
    // three lists must change together.
    double sum = 0;
    for (const QString& column : columnsBySheet[size_t(z.SheetInUse())])
        sum += NzVal(z.COLDATA(column));
    return sum;
}

}  // namespace

// On form 10-2-3 two amounts are added: a leasehold compensation of 114,808 and an ownership
// compensation of 55,552 give 170,360. The other two sheets have a single column each.
double ClsTOMZanchi::Compensation() const {
    return sumOf(*this, {QStringList{QStringLiteral("F_HOSHOGAKU")}, QStringList{QStringLiteral("F_S2_8_KAKAKU")},
                         QStringList{QStringLiteral("F_S3_62_KAKAKU"), QStringLiteral("F_S3_8_KAKAKU")}});
}

// These are the figures before the multiplication by F_ZANCHI_MENSEKI. Multiplying the answer by
// the area need not give Compensation() exactly, because the amounts are cut after their own
// multiplication.
double ClsTOMZanchi::CompensationPerSquareMetre() const {
    return sumOf(*this, {QStringList{QStringLiteral("F_HOSHOGAKU_TANKA")}, QStringList{QStringLiteral("F_S2_7_KAKAKU")},
                         QStringList{QStringLiteral("F_S3_6_KAKAKU"), QStringLiteral("F_S3_7_KAKAKU")}});
}

// An Empty column also reads as 0 and so gives 100, which leaves a price unchanged; Null or a text
// that is no number still raises an error in num.
double ClsTOMZanchi::rateOrHundred(const QString& szColumn) const {
    const double rate = num(szColumn);
    return rate == 0 ? 100 : rate;
}

// One pass, in the order of the calculation sheets: each step reads only the results before it.
const RuleTable<ClsTOMZanchi>& ClsTOMZanchi::rules() {
    // Built once, on first use, and shared by all records of the class. The formulas outlive the
    // building function, so they capture the helper lambdas by value; a capture by reference would
    // dangle.
    static const RuleTable<Zanchi> table([] {
        std::vector<Rule> r;
        // The share of the price left after the sale loss: a loss of 20 gives 0.8, a loss of 100
        // gives 0.
        const auto keep = [](const Zanchi& z) { return 1 - z.num(QStringLiteral("F_BAIKYAKU_HOSEI")) / 100; };
        // The acquired parcel's price per m²: a standard price of 50,000 at a rate of 95 gives
        // 47,500, and at a rate of 0 the full 50,000.
        const auto kakuchi = [](const Zanchi& z) {
            return z.num(QStringLiteral("F_HYOJUNCHI_KAKAKU")) * z.rateOrHundred(QStringLiteral("F_KAKUCHI_KAKUSA")) /
                   100;
        };
        // The remaining land's price in the same way, from its own rate: 50,000 at 80 gives
        // 40,000.
        const auto zanchi = [](const Zanchi& z) {
            return z.num(QStringLiteral("F_HYOJUNCHI_KAKAKU")) * z.rateOrHundred(QStringLiteral("F_ZANCHI_HOSEI")) /
                   100;
        };

        // Form 10-2-1.
        r.push_back(result(
            QStringLiteral("F_ZANCHI_HOSEI_T"),
            [](const Zanchi& z) { return 100 - z.num(QStringLiteral("F_ZANCHI_HOSEI_KAKUTI")); }, kAsComputed));
        // Has to follow F_ZANCHI_HOSEI_T, which is its lookup key beside the urgency text, and
        // precede every rule that uses keep. As a target it is overwritten by each pass, so a rate
        // entered by hand lasts only until the next one.
        r.push_back(result(
            QStringLiteral("F_BAIKYAKU_HOSEI"),
            [](const Zanchi& z) {
                return z.saleLossRate(CStr(z.COLDATA(QStringLiteral("F_SOKYU_BUN"))),
                                      z.num(QStringLiteral("F_ZANCHI_HOSEI_T")));
            },
            kAsComputed));
        r.push_back(result(QStringLiteral("F_KAKUCHI_SKAKAKU"), kakuchi, kYen));
        // The steps below read this price, not the trial value, so the price cut carries through
        // to the compensation.
        r.push_back(result(QStringLiteral("F_KAKUCHI_KAKAKU"), kakuchi, kPrice));
        r.push_back(result(QStringLiteral("F_ZANCHI_SKAKAKU"), zanchi, kYen));
        r.push_back(result(QStringLiteral("F_ZANCHI_KAKAKU"), zanchi, kPrice));
        // With a price of 40,000 and a loss of 20 this is 40,000 × 0.8 = 32,000. No later rule
        // reads it.
        r.push_back(result(
            QStringLiteral("F_ZANCHI_BAIKYAKU_KAKAKU"),
            [keep](const Zanchi& z) { return z.num(QStringLiteral("F_ZANCHI_KAKAKU")) * keep(z); }, kHundredths));
        // A remaining land without a price (none worked out yet) has nothing to compensate; one
        // whose sale loses all of it (a loss of 100 %) is compensated with the whole price of the
        // acquired parcel.
        r.push_back(result(
            QStringLiteral("F_HOSHOGAKU_TANKA"),
            [keep](const Zanchi& z) {
                const double zanchi = z.num(QStringLiteral("F_ZANCHI_KAKAKU"));
                // Works out the sale price again instead of reading F_ZANCHI_BAIKYAKU_KAKAKU, so
                // that column's rounding to 0.01 does not enter here. Example: 47,500 − 40,000 ×
                // 0.8 = 15,500; with a loss of 100 it is 47,500 − 0.
                return zanchi != 0 ? z.num(QStringLiteral("F_KAKUCHI_KAKAKU")) - zanchi * keep(z) : 0.0;
            },
            kFourDecimals));
        r.push_back(result(
            QStringLiteral("F_HOSHOGAKU"),
            [](const Zanchi& z) {
                // 15,500 per m² over 12.345 m² is 191,347.5, stored as 191,347.
                return z.num(QStringLiteral("F_HOSHOGAKU_TANKA")) * z.num(QStringLiteral("F_ZANCHI_MENSEKI"));
            },
            kYen));

        // Form 10-2-2: the leasehold is extinguished on the acquired part, kept on the rest.
        pair(r, QStringLiteral("F_S2_1_SKAKAKU"), kYen, QStringLiteral("F_S2_1_KAKAKU"), kYen, kakuchi);
        // This form cuts both columns to the yen, without the price cut of form 10-2-1. Trial and
        // value are therefore equal here, and the prices can differ from F_KAKUCHI_KAKAKU and
        // F_ZANCHI_KAKAKU.
        pair(r, QStringLiteral("F_S2_2_SKAKAKU"), kYen, QStringLiteral("F_S2_2_KAKAKU"), kYen, zanchi);
        // The leasehold's share of the acquired parcel's price: 47,500 at a share of 60 gives
        // 28,500. A share of 0 is taken as 100.
        pair(r, QStringLiteral("F_S2_3_SKAKAKU"), kYen, QStringLiteral("F_S2_3_KAKAKU"), kYen, [](const Zanchi& z) {
            return z.num(QStringLiteral("F_S2_1_KAKAKU")) * z.rateOrHundred(QStringLiteral("F_KENRI_WARI")) / 100;
        });
        // The share of the remaining land's price, less the sale loss: 40,000 × 0.6 × 0.8 =
        // 19,200. The share is read as it stands, so 0 gives 0 here.
        pair(r, QStringLiteral("F_S2_4_SKAKAKU"), kYen, QStringLiteral("F_S2_4_KAKAKU"), kYen, [keep](const Zanchi& z) {
            return z.num(QStringLiteral("F_S2_2_KAKAKU")) * (z.num(QStringLiteral("F_KENRI_WARI")) / 100) * keep(z);
        });
        // 28,500 − 19,200 = 9,300. The two columns part when the difference is no full hundred:
        // 9,282 stays in the trial column and becomes 9,200 in the value column.
        pair(r, QStringLiteral("F_S2_5_SKAKAKU"), kYen, QStringLiteral("F_S2_5_KAKAKU"), kHundreds,
             [](const Zanchi& z) {
                 return z.num(QStringLiteral("F_S2_3_KAKAKU")) - z.num(QStringLiteral("F_S2_4_KAKAKU"));
             });
        // Multiplies the figure already cut to hundreds: 9,300 × 12.345 m² = 114,808.5, stored as
        // 114,808.
        pair(r, QStringLiteral("F_S2_6_SKAKAKU"), kYen, QStringLiteral("F_S2_6_KAKAKU"), kYen, [](const Zanchi& z) {
            return z.num(QStringLiteral("F_S2_5_KAKAKU")) * z.num(QStringLiteral("F_ZANCHI_MENSEKI"));
        });
        // The fall in price of the whole land, without the leasehold share: 47,500 − 40,000 × 0.8
        // = 15,500.
        pair(r, QStringLiteral("F_S2_7_SKAKAKU"), kYen, QStringLiteral("F_S2_7_KAKAKU"), kYen, [keep](const Zanchi& z) {
            return z.num(QStringLiteral("F_S2_1_KAKAKU")) - z.num(QStringLiteral("F_S2_2_KAKAKU")) * keep(z);
        });
        // 15,500 × 12.345 = 191,347.5 gives a trial value of 191,347 and a value of 191,300.
        // Compensation() returns the latter for this sheet.
        pair(r, QStringLiteral("F_S2_8_SKAKAKU"), kYen, QStringLiteral("F_S2_8_KAKAKU"), kHundreds,
             [](const Zanchi& z) {
                 return z.num(QStringLiteral("F_S2_7_KAKAKU")) * z.num(QStringLiteral("F_ZANCHI_MENSEKI"));
             });
        // What is left of the total after the leasehold's part: 191,300 − 114,808 = 76,492. Both
        // operands are already cut, so no rounding is needed; the rule has to come after both.
        pair(r, QStringLiteral("F_S2_9_SKAKAKU"), kAsComputed, QStringLiteral("F_S2_9_KAKAKU"), kAsComputed,
             [](const Zanchi& z) {
                 return z.num(QStringLiteral("F_S2_8_KAKAKU")) - z.num(QStringLiteral("F_S2_6_KAKAKU"));
             });

        // Form 10-2-3: the remaining leasehold is no reasonable relocation site.
        pair(r, QStringLiteral("F_S3_1_SKAKAKU"), kYen, QStringLiteral("F_S3_1_KAKAKU"), kYen, kakuchi);
        // None of this form's rules uses keep, so the sale-loss rate has no influence on its
        // prices.
        pair(r, QStringLiteral("F_S3_2_SKAKAKU"), kYen, QStringLiteral("F_S3_2_KAKAKU"), kYen, zanchi);
        // A difference of two prices already cut to the yen, such as 47,500 − 40,000 = 7,500,
        // needs no rounding.
        pair(r, QStringLiteral("F_S3_3_SKAKAKU"), kAsComputed, QStringLiteral("F_S3_3_KAKAKU"), kAsComputed,
             [](const Zanchi& z) {
                 return z.num(QStringLiteral("F_S3_1_KAKAKU")) - z.num(QStringLiteral("F_S3_2_KAKAKU"));
             });
        // The leasehold's share of that difference: 7,500 at a share of 60 gives 4,500, and at a
        // share of 0 the full 7,500.
        pair(r, QStringLiteral("F_S3_4_SKAKAKU"), kYen, QStringLiteral("F_S3_4_KAKAKU"), kYen, [](const Zanchi& z) {
            return z.num(QStringLiteral("F_S3_3_KAKAKU")) * z.rateOrHundred(QStringLiteral("F_KENRI_WARI")) / 100;
        });
        // F_S3_5_KENRI and F_S3_5_SIJO are percentages that no rule writes; they are inputs of
        // this form alone. With 60 and 20 the result is 40,000 × 0.6 × 0.2 = 4,800, and a 0 in
        // either makes it 0.
        pair(r, QStringLiteral("F_S3_5_SKAKAKU"), kYen, QStringLiteral("F_S3_5_KAKAKU"), kYen, [](const Zanchi& z) {
            return z.num(QStringLiteral("F_S3_2_KAKAKU")) * (z.num(QStringLiteral("F_S3_5_KENRI")) / 100) *
                   (z.num(QStringLiteral("F_S3_5_SIJO")) / 100);
        });
        // 4,500 + 4,800 = 9,300; only the value column is cut to hundreds, and the amount below is
        // worked out from that one.
        pair(r, QStringLiteral("F_S3_6_SKAKAKU"), kAsComputed, QStringLiteral("F_S3_6_KAKAKU"), kHundreds,
             [](const Zanchi& z) {
                 return z.num(QStringLiteral("F_S3_4_KAKAKU")) + z.num(QStringLiteral("F_S3_5_KAKAKU"));
             });
        pair(r, QStringLiteral("F_S3_62_SKAKAKU"), kYen, QStringLiteral("F_S3_62_KAKAKU"), kYen, [](const Zanchi& z) {
            return z.num(QStringLiteral("F_S3_6_KAKAKU")) * z.num(QStringLiteral("F_ZANCHI_MENSEKI"));
        });
        pair(r, QStringLiteral("F_S3_7_SKAKAKU"), kYen, QStringLiteral("F_S3_7_KAKAKU"), kHundreds,
             [](const Zanchi& z) {
                 return z.num(QStringLiteral("F_S3_3_KAKAKU")) * (z.num(QStringLiteral("F_KENRI_WARI")) / 100);
             });
        // The second of the two amounts that Compensation() adds for this sheet: 4,500 × 12.345 =
        // 55,552.5, stored as 55,552.
        pair(r, QStringLiteral("F_S3_8_SKAKAKU"), kYen, QStringLiteral("F_S3_8_KAKAKU"), kYen, [](const Zanchi& z) {
            return z.num(QStringLiteral("F_S3_7_KAKAKU")) * z.num(QStringLiteral("F_ZANCHI_MENSEKI"));
        });

        std::vector<RuleGroup<Zanchi>> groups;
        // The group lists no column names, so RuleTable::run would find nothing in it; this table
        // works through runPass only.
        groups.push_back({{}, std::move(r)});
        return groups;
    }());
    return table;
}

// Tests DirtyEvent but not m_calcEnable, which is why LoadData, ReCalc and CalcKingaku can ask for
// a pass while automatic recalculation is off.
void ClsTOMZanchi::recalculate() {
    if (DirtyEvent())
        rules().runPass(*this);
}

// Any column that changes starts the full pass, even a remark that no rule reads. The pass stores
// its results quietly and so does not come back here, but a ChangeData listener that stores a
// different value does, and starts a nested pass.
void ClsTOMZanchi::columnAssigned(qint32 lnIndex, const QVariant& vPrevious) {
    if (!m_calcEnable)
        return;
    // Reads the column back, so the comparison is with what the record now holds. After a change
    // from or to Null the results stay as they were until something else starts a pass.
    const QVariant stored = COLDATA(lnIndex);
    // A comparison with Null has no answer: no change.
    if (IsNull(vPrevious) || IsNull(stored) || VarEqual(vPrevious, stored))
        return;
    recalculate();
}

bool ClsTOMZanchi::LoadData(Database& obDB, DatabasePtr obDBZanchiRitu, qint32 lnTaishoCode) {
    setDBZanchiRituObj(std::move(obDBZanchiRitu));
    // Without this, each changing store below would run a pass over a record that is only partly
    // filled.
    m_calcEnable = false;
    bool loaded = false;
    try {
        Clear();
        // The key has to be set after Clear, which would wipe it, and before ReadOtherKey, which
        // searches by it.
        setCOLDATA(QStringLiteral("F_TAISHO_CODE"), lnTaishoCode);
        ReadOtherKey(obDB);

        ClsTOMTaisho parcel;
        parcel.Clear();
        parcel.setCOLDATA(QStringLiteral("F_CODE"), lnTaishoCode);
        parcel.ReadPrimary(obDB);
        // A Null parent code reads as 0, so a parcel without a parent skips the block and keeps
        // the rate of its stored row, or the neutral 100.
        const double parentCode = NzVal(parcel.COLDATA(QStringLiteral("F_ZAN_OYA_CODE")));
        if (parentCode > 0) {
            // The acquired parcel this one remains from gives its rate.
            ClsTOMTaisho parent;
            parent.Clear();
            parent.setCOLDATA(QStringLiteral("F_CODE"), parentCode);
            parent.ReadPrimary(obDB);
            // The parent's column holds a difference from 100, not a rate: −5 gives 95.
            setCOLDATA(QStringLiteral("F_KAKUCHI_KAKUSA"),
                       100 + CDbl(parent.COLDATA(QStringLiteral("F_HYOJUN_SHUSEI_KAKUSA"))));
        }
        setCOLDATA(QStringLiteral("F_HYOJUN_KAKUSA"), 100);

        ClsTOMJyokyo area;
        area.Clear();
        // The area is found through the parcel's code, because the worksheet's own F_JYOKYO_CODE
        // stays 0.
        area.setCOLDATA(QStringLiteral("F_CODE"), parcel.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
        area.ReadPrimary(obDB);
        setCOLDATA(QStringLiteral("F_HYOJUNCHI_KAKAKU"), area.COLDATA(QStringLiteral("F_HYOKA_KAKAKU")));
        setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), area.COLDATA(QStringLiteral("F_CHIIKI_KBN")));
        setCOLDATA(QStringLiteral("F_YOUTO_NAME"), area.COLDATA(QStringLiteral("F_YOUTO_NAME")));

        // The one pass over the complete inputs; it replaces the results read from the stored row.
        // It stands inside the try so that a failing step is reported like a failed read.
        recalculate();
        loaded = true;
    } catch (const std::exception& e) {
        // Nothing is rolled back: the record keeps whatever was stored before the error, and the
        // False answer tells the caller so.
        MsgBox(ErrorNumberText(e), vbCritical);
    }
    // Reached after success and after a reported error alike. It switches recalculation on even if
    // the caller had it off before the call.
    m_calcEnable = true;
    return loaded;
}

}  // namespace pel
