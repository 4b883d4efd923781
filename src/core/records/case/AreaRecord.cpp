/*
 * Keeps the standardised price of each comparable slot of an area record in step with the columns
 * it is computed from. A static slot table names the columns, and the constructor turns those
 * names into column indexes plus a map from column index to slot. An assignment reaches
 * columnAssigned, which looks up the slot and calls priceSlot; that takes the comparable from
 * comparableOf, cached or freshly read, and stores the result in the record. Nothing is priced
 * until DBPath or DBHikakuObj has attached a database. The free functions read slots through the
 * same table and share the "0 means 100" rule with the pricing.
 */
#include "core/records/case/AreaRecord.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"

namespace pel {

namespace {

using Kind = CaseSlot::Kind;

// Builds a slot with two number columns. The nullptr it puts in number3 is what slotHasNoNumber
// and the constructor test before they use that name.
constexpr CaseSlot caseSlot(Kind kind, const char* no1, const char* no2, const char* jiten, const char* fugou,
                            const char* shusei, const char* ritsu, const char* kakaku) {
    return CaseSlot{kind, no1, no2, nullptr, jiten, fugou, shusei, ritsu, kakaku};
}

// The position in this array is the slot number k shared by m_columns, m_cache, m_cacheHolds and
// m_triggers, so a reordering also changes kPublished, kBenchmark, transactionSlot and the
// recalculation order. The fields are filled by position, which lets two swapped names of the same
// type compile unnoticed.
const std::array<CaseSlot, 12> kSlots = {
    caseSlot(Kind::Transaction, "F_TJIREI_01_NO1", "F_TJIREI_01_NO2", "F_TJIREI_01_JITEN", "F_TJIREI_01_FUGOU",
             "F_TJ01_SHUSEI_KAKUSA", "F_TJ01_JITENRITSU", "F_TJ01_KAKAKU"),
    caseSlot(Kind::Transaction, "F_TJIREI_02_NO1", "F_TJIREI_02_NO2", "F_TJIREI_02_JITEN", "F_TJIREI_02_FUGOU",
             "F_TJ02_SHUSEI_KAKUSA", "F_TJ02_JITENRITSU", "F_TJ02_KAKAKU"),
    caseSlot(Kind::Transaction, "F_TJIREI_03_NO1", "F_TJIREI_03_NO2", "F_TJIREI_03_JITEN", "F_TJIREI_03_FUGOU",
             "F_TJ03_SHUSEI_KAKUSA", "F_TJ03_JITENRITSU", "F_TJ03_KAKAKU"),
    caseSlot(Kind::Transaction, "F_TJIREI_04_NO1", "F_TJIREI_04_NO2", "F_TJIREI_04_JITEN", "F_TJIREI_04_FUGOU",
             "F_TJ04_SHUSEI_KAKUSA", "F_TJ04_JITENRITSU", "F_TJ04_KAKAKU"),
    caseSlot(Kind::Transaction, "F_TJIREI_05_NO1", "F_TJIREI_05_NO2", "F_TJIREI_05_JITEN", "F_TJIREI_05_FUGOU",
             "F_TJ05_SHUSEI_KAKUSA", "F_TJ05_JITENRITSU", "F_TJ05_KAKAKU"),
    CaseSlot{Kind::PublishedPoint, "F_KOUJI_NO1", "F_KOUJI_NO2", "F_KOUJI_NO3", "F_KOUJI_JITEN", "F_KOUJI_FUGOU",
             "F_KOUJI_SHUSEI_KAKUSA", "F_KOUJI_JITENRITSU", "F_KOUJI_KAKAKU"},
    CaseSlot{Kind::BenchmarkPoint, "F_KIJUN_NO1", "F_KIJUN_NO2", "F_KIJUN_NO3", "F_KIJUN_JITEN", "F_KIJUN_FUGOU",
             "F_KIJUN_SHUSEI_KAKUSA", "F_KIJUN_JITENRITSU", "F_KIJUN_KAKAKU"},
    caseSlot(Kind::Income, "F_SJIREI_01_NO1", "F_SJIREI_01_NO2", "F_SJIREI_01_JITEN", "F_SJIREI_01_FUGOU",
             "F_SJ01_SHUSEI_KAKUSA", "F_SJ01_JITENRITSU", "F_SJ01_KAKAKU"),
    caseSlot(Kind::Income, "F_SJIREI_02_NO1", "F_SJIREI_02_NO2", "F_SJIREI_02_JITEN", "F_SJIREI_02_FUGOU",
             "F_SJ02_SHUSEI_KAKUSA", "F_SJ02_JITENRITSU", "F_SJ02_KAKAKU"),
    caseSlot(Kind::Income, "F_SJIREI_03_NO1", "F_SJIREI_03_NO2", "F_SJIREI_03_JITEN", "F_SJIREI_03_FUGOU",
             "F_SJ03_SHUSEI_KAKUSA", "F_SJ03_JITENRITSU", "F_SJ03_KAKAKU"),
    caseSlot(Kind::Income, "F_SJIREI_04_NO1", "F_SJIREI_04_NO2", "F_SJIREI_04_JITEN", "F_SJIREI_04_FUGOU",
             "F_SJ04_SHUSEI_KAKUSA", "F_SJ04_JITENRITSU", "F_SJ04_KAKAKU"),
    caseSlot(Kind::Income, "F_SJIREI_05_NO1", "F_SJIREI_05_NO2", "F_SJIREI_05_JITEN", "F_SJIREI_05_FUGOU",
             "F_SJ05_SHUSEI_KAKUSA", "F_SJ05_JITENRITSU", "F_SJ05_KAKAKU"),
};
// Holds the identity and symbol names used in kSlots, but with the income slots ahead of the two
// points, so a position here is not a slot number. The constructor finds the columns by name; a
// renamed column has to change in both tables.
const ColumnDef kSlotColumns[] = {
    {"F_TJIREI_01_NO1", "取引事例番号01_1", "String", 250, 255},
    {"F_TJIREI_01_NO2", "取引事例番号01_2", "Long", 0, 0},
    {"F_TJIREI_01_JITEN", "取引事例番号01_時点", "String", 250, 255},
    {"F_TJIREI_01_FUGOU", "取引事例番号01_符号", "String", 250, 255},
    {"F_TJIREI_02_NO1", "取引事例番号02_1", "String", 250, 255},
    {"F_TJIREI_02_NO2", "取引事例番号02_2", "Long", 0, 0},
    {"F_TJIREI_02_JITEN", "取引事例番号02_時点", "String", 250, 255},
    {"F_TJIREI_02_FUGOU", "取引事例番号02_符号", "String", 250, 255},
    {"F_TJIREI_03_NO1", "取引事例番号03_1", "String", 250, 255},
    {"F_TJIREI_03_NO2", "取引事例番号03_2", "Long", 0, 0},
    {"F_TJIREI_03_JITEN", "取引事例番号03_時点", "String", 250, 255},
    {"F_TJIREI_03_FUGOU", "取引事例番号03_符号", "String", 250, 255},
    {"F_TJIREI_04_NO1", "取引事例番号04_1", "String", 250, 255},
    {"F_TJIREI_04_NO2", "取引事例番号04_2", "Long", 0, 0},
    {"F_TJIREI_04_JITEN", "取引事例番号04_時点", "String", 250, 255},
    {"F_TJIREI_04_FUGOU", "取引事例番号04_符号", "String", 250, 255},
    {"F_TJIREI_05_NO1", "取引事例番号05_1", "String", 250, 255},
    {"F_TJIREI_05_NO2", "取引事例番号05_2", "Long", 0, 0},
    {"F_TJIREI_05_JITEN", "取引事例番号05_時点", "String", 250, 255},
    {"F_TJIREI_05_FUGOU", "取引事例番号05_符号", "String", 250, 255},
    {"F_SJIREI_01_NO1", "収益還元地番号01_1", "String", 250, 255},
    {"F_SJIREI_01_NO2", "収益還元地番号01_2", "Long", 0, 0},
    {"F_SJIREI_01_JITEN", "収益還元地番号01_時点", "String", 250, 255},
    {"F_SJIREI_01_FUGOU", "収益還元地番号01_符号", "String", 250, 255},
    {"F_SJIREI_02_NO1", "収益還元地番号02_1", "String", 250, 255},
    {"F_SJIREI_02_NO2", "収益還元地番号02_2", "Long", 0, 0},
    {"F_SJIREI_02_JITEN", "収益還元地番号02_時点", "String", 250, 255},
    {"F_SJIREI_02_FUGOU", "収益還元地番号02_符号", "String", 250, 255},
    {"F_SJIREI_03_NO1", "収益還元地番号03_1", "String", 250, 255},
    {"F_SJIREI_03_NO2", "収益還元地番号03_2", "Long", 0, 0},
    {"F_SJIREI_03_JITEN", "収益還元地番号03_時点", "String", 250, 255},
    {"F_SJIREI_03_FUGOU", "収益還元地番号03_符号", "String", 250, 255},
    {"F_SJIREI_04_NO1", "収益還元地番号04_1", "String", 250, 255},
    {"F_SJIREI_04_NO2", "収益還元地番号04_2", "Long", 0, 0},
    {"F_SJIREI_04_JITEN", "収益還元地番号04_時点", "String", 250, 255},
    {"F_SJIREI_04_FUGOU", "収益還元地番号04_符号", "String", 250, 255},
    {"F_SJIREI_05_NO1", "収益還元地番号05_1", "String", 250, 255},
    {"F_SJIREI_05_NO2", "収益還元地番号05_2", "Long", 0, 0},
    {"F_SJIREI_05_JITEN", "収益還元地番号05_時点", "String", 250, 255},
    {"F_SJIREI_05_FUGOU", "収益還元地番号05_符号", "String", 250, 255},
    {"F_KOUJI_NO1", "公示地番号_1", "String", 250, 255},
    {"F_KOUJI_NO2", "公示地番号_2", "Long", 0, 0},
    {"F_KOUJI_NO3", "公示地番号_3", "Long", 0, 0},
    {"F_KOUJI_JITEN", "公示地番号_時点", "String", 250, 255},
    {"F_KOUJI_FUGOU", "公示地番号_符号", "String", 250, 255},
    {"F_KIJUN_NO1", "基準地番号_1", "String", 250, 255},
    {"F_KIJUN_NO2", "基準地番号_2", "Long", 0, 0},
    {"F_KIJUN_NO3", "基準地番号_3", "Long", 0, 0},
    {"F_KIJUN_JITEN", "基準地番号_時点", "String", 250, 255},
    {"F_KIJUN_FUGOU", "基準地番号_符号", "String", 250, 255},
};

// No slot names these columns, so they get no entry in m_triggers and setting a flag leaves the
// prices alone.
const ColumnDef kAdoptionFlagColumns[] = {
    {"F_TSAIYO01", "採用ﾌﾗｸﾞ01", "Integer", 0, 0},
    {"F_TSAIYO02", "採用ﾌﾗｸﾞ02", "Integer", 0, 0},
    {"F_TSAIYO03", "採用ﾌﾗｸﾞ03", "Integer", 0, 0},
    {"F_TSAIYO04", "採用ﾌﾗｸﾞ04", "Integer", 0, 0},
    {"F_TSAIYO05", "採用ﾌﾗｸﾞ05", "Integer", 0, 0},
    {"F_SSAIYO01", "採用ﾌﾗｸﾞ01", "Integer", 0, 0},
    {"F_SSAIYO02", "採用ﾌﾗｸﾞ02", "Integer", 0, 0},
    {"F_SSAIYO03", "採用ﾌﾗｸﾞ03", "Integer", 0, 0},
    {"F_SSAIYO04", "採用ﾌﾗｸﾞ04", "Integer", 0, 0},
    {"F_SSAIYO05", "採用ﾌﾗｸﾞ05", "Integer", 0, 0},
};

// Mixes inputs and outputs of the pricing: the SHUSEI_KAKUSA and JITENRITSU columns are triggers,
// the CALC_KAKUSA columns are not read by it, and the KAKAKU columns receive its result. The
// prices stand last, behind the inputs they depend on.
const ColumnDef kResultColumns[] = {
    {"F_TJ01_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例01", "Double", 0, 0},
    {"F_TJ01_CALC_KAKUSA", "個別-計算格差-事例01", "Double", 0, 0},
    {"F_TJ02_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例02", "Double", 0, 0},
    {"F_TJ02_CALC_KAKUSA", "個別-計算格差-事例02", "Double", 0, 0},
    {"F_TJ03_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例03", "Double", 0, 0},
    {"F_TJ03_CALC_KAKUSA", "個別-計算格差-事例03", "Double", 0, 0},
    {"F_TJ04_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例04", "Double", 0, 0},
    {"F_TJ04_CALC_KAKUSA", "個別-計算格差-事例04", "Double", 0, 0},
    {"F_TJ05_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-事例05", "Double", 0, 0},
    {"F_TJ05_CALC_KAKUSA", "個別-計算格差-事例05", "Double", 0, 0},
    {"F_SJ01_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益01", "Double", 0, 0},
    {"F_SJ01_CALC_KAKUSA", "個別-計算格差-収益01", "Double", 0, 0},
    {"F_SJ02_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益02", "Double", 0, 0},
    {"F_SJ02_CALC_KAKUSA", "個別-計算格差-収益02", "Double", 0, 0},
    {"F_SJ03_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益03", "Double", 0, 0},
    {"F_SJ03_CALC_KAKUSA", "個別-計算格差-収益03", "Double", 0, 0},
    {"F_SJ04_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益04", "Double", 0, 0},
    {"F_SJ04_CALC_KAKUSA", "個別-計算格差-収益04", "Double", 0, 0},
    {"F_SJ05_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-収益05", "Double", 0, 0},
    {"F_SJ05_CALC_KAKUSA", "個別-計算格差-収益05", "Double", 0, 0},
    {"F_KOUJI_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-公示", "Double", 0, 0},
    {"F_KOUJI_CALC_KAKUSA", "個別-計算格差-公示", "Double", 0, 0},
    {"F_KIJUN_SHUSEI_KAKUSA", "個別-修正格差(決定格差)-基準", "Double", 0, 0},
    {"F_KIJUN_CALC_KAKUSA", "個別-計算格差-基準", "Double", 0, 0},
    {"F_CHIIKI_SHUSEI_KAKUSA", "地域-修正格差(決定格差)", "Double", 0, 0},
    {"F_CHIIKI_CALC_KAKUSA", "地域-計算格差", "Double", 0, 0},
    {"F_TJ01_JITENRITSU", "時点修正率-事例01", "Double", 0, 0},
    {"F_TJ02_JITENRITSU", "時点修正率-事例02", "Double", 0, 0},
    {"F_TJ03_JITENRITSU", "時点修正率-事例03", "Double", 0, 0},
    {"F_TJ04_JITENRITSU", "時点修正率-事例04", "Double", 0, 0},
    {"F_TJ05_JITENRITSU", "時点修正率-事例05", "Double", 0, 0},
    {"F_SJ01_JITENRITSU", "時点修正率-収益01", "Double", 0, 0},
    {"F_SJ02_JITENRITSU", "時点修正率-収益02", "Double", 0, 0},
    {"F_SJ03_JITENRITSU", "時点修正率-収益03", "Double", 0, 0},
    {"F_SJ04_JITENRITSU", "時点修正率-収益04", "Double", 0, 0},
    {"F_SJ05_JITENRITSU", "時点修正率-収益05", "Double", 0, 0},
    {"F_KOUJI_JITENRITSU", "時点修正率-公示", "Double", 0, 0},
    {"F_KIJUN_JITENRITSU", "時点修正率-基準", "Double", 0, 0},
    {"F_TJ01_KAKAKU", "計算価格-事例01", "Double", 0, 0},
    {"F_TJ02_KAKAKU", "計算価格-事例02", "Double", 0, 0},
    {"F_TJ03_KAKAKU", "計算価格-事例03", "Double", 0, 0},
    {"F_TJ04_KAKAKU", "計算価格-事例04", "Double", 0, 0},
    {"F_TJ05_KAKAKU", "計算価格-事例05", "Double", 0, 0},
    {"F_SJ01_KAKAKU", "計算価格-収益01", "Double", 0, 0},
    {"F_SJ02_KAKAKU", "計算価格-収益02", "Double", 0, 0},
    {"F_SJ03_KAKAKU", "計算価格-収益03", "Double", 0, 0},
    {"F_SJ04_KAKAKU", "計算価格-収益04", "Double", 0, 0},
    {"F_SJ05_KAKAKU", "計算価格-収益05", "Double", 0, 0},
    {"F_KOUJI_KAKAKU", "計算価格-公示", "Double", 0, 0},
    {"F_KIJUN_KAKAKU", "計算価格-基準", "Double", 0, 0},
};

// Zero-based positions in kSlots: transactions take 0 to 4, the points 5 and 6, income cases 7 to
// 11.
constexpr int kPublished = 5;
constexpr int kBenchmark = 6;

// Null, Empty and "" all come out as text for which isEmpty() is true, so a column never filled
// and one filled with "" give the same identity.
QString text(const QVariant& v) {
    return IsNull(v) || IsEmpty(v) ? QString() : v.toString();
}

// Reads through NzVal, where a value that is no number counts as 0; the pricing uses CDbl instead,
// where such a text is an error.
double number(const TableRecord& record, const char* column) {
    return NzVal(record.COLDATA(QLatin1String(column)));
}

// The identity comparison of the cache: exact for texts, numeric for numbers; a comparison with
// Null is not "different", so it counts as equal.
bool sameText(const QVariant& a, const QVariant& b) {
    // The Null tests must come before text(), which would turn Null into an empty text: Null
    // against "A" is the same, while Empty against "A" differs.
    return IsNull(a) || IsNull(b) || text(a) == text(b);
}
bool sameNumber(const QVariant& a, const QVariant& b) {
    // The Null tests short-circuit, so CDbl is not reached with a Null operand.
    return IsNull(a) || IsNull(b) || CDbl(a) == CDbl(b);
}

// Time-adjustment rate, circumstances correction and built-on reduction: 0 stands for "none".
double hundredWhenZero(double v) {
    // Also keeps zero out of the divisors: 0 gives 100, which leaves a price unchanged, while 95
    // stays 95.
    return v == 0.0 ? 100.0 : v;
}

// Makes the record that serves as one slot's cache. Its class decides which table ReadNo searches,
// so it has to match the slot's kind.
std::unique_ptr<ComparableRecord> newComparable(Kind kind) {
    switch (kind) {
    case Kind::PublishedPoint:
        return std::make_unique<ClsTKouji>();
    case Kind::BenchmarkPoint:
        return std::make_unique<ClsTKijun>();
    case Kind::Transaction:
        return std::make_unique<ClsTToriJirei>();
    case Kind::Income:
        // Leaves the switch for the return below, so the function ends in a return on each path.
        // With no default label, a compiler can warn when a new Kind is not handled.
        break;
    }
    return std::make_unique<ClsTShueki>();
}

}  // namespace

std::span<const ColumnDef> AreaRecord::slotColumns() {
    return kSlotColumns;
}

std::span<const ColumnDef> AreaRecord::adoptionFlagColumns() {
    return kAdoptionFlagColumns;
}

std::span<const ColumnDef> AreaRecord::resultColumns() {
    return kResultColumns;
}

// Copies the definitions in the order the parts are given, with no check for duplicates: a column
// present in two parts appears twice.
std::vector<ColumnDef> AreaRecord::joinColumns(std::initializer_list<std::span<const ColumnDef>> parts) {
    std::vector<ColumnDef> columns;
    for (std::span<const ColumnDef> part : parts)
        columns.insert(columns.end(), part.begin(), part.end());
    return columns;
}

const std::array<CaseSlot, 12>& caseSlots() {
    return kSlots;
}

const CaseSlot& publishedPointSlot() {
    return kSlots[kPublished];
}

const CaseSlot& benchmarkPointSlot() {
    return kSlots[kBenchmark];
}

const CaseSlot& transactionSlot(int n) {
    // Converts the 1-based case number to a position, 1 to 0 and 5 to 4. at() throws for 0 or for
    // numbers above 12, but 6 to 12 reach the point and income slots, so keeping n within 1 to 5
    // is up to the caller.
    return kSlots.at(size_t(n - 1));
}

bool slotHasNoNumber(const TableRecord& record, const CaseSlot& slot) {
    // All parts must be blank: an empty number 1 with a number 2 of 7 still names a comparable.
    // The number3 pointer is tested first because case slots have none.
    return text(record.COLDATA(QLatin1String(slot.number1))).isEmpty() && number(record, slot.number2) == 0.0 &&
           (!slot.number3 || number(record, slot.number3) == 0.0);
}

std::optional<AdoptedComparable> adoptedBy(const TableRecord& record, const CaseSlot& slot) {
    if (slotHasNoNumber(record, slot))
        return std::nullopt;
    const QString number1 = text(record.COLDATA(QLatin1String(slot.number1)));
    const QString date = text(record.COLDATA(QLatin1String(slot.date)));
    // Points pass their numbers straight through. In a case slot "A" and 12 become number1 "A",
    // number2 0, number3 12, the same shift comparableOf makes when it searches; the two must stay
    // alike.
    if (slot.isPoint())
        return AdoptedComparable{slot.kind, number1, number(record, slot.number2), number(record, slot.number3), date};
    return AdoptedComparable{slot.kind, number1, 0, number(record, slot.number2), date};
}

double caseCircumstancesFactor(const TableRecord& comparable) {
    // Cannot yield 0, which is why priceSlot divides by it without a test.
    return hundredWhenZero(CDbl(comparable.COLDATA(QStringLiteral("F_JIREI_JIJYO_HOSEI"))));
}

double caseBuiltOnFactor(const TableRecord& comparable) {
    // The flag is tested before the reduction is read, so a struck-out reduction has no effect
    // whatever it contains: flag 1 with 80 gives 100, flag 0 with 80 gives 80, flag 0 with 0 gives
    // 100.
    if (CDbl(comparable.COLDATA(QStringLiteral("F_JIREI_TATE_KBN"))) == 1.0)
        return 100.0;
    return hundredWhenZero(CDbl(comparable.COLDATA(QStringLiteral("F_JIREI_TATE_HOSEI"))));
}

double slotTimeRate(const TableRecord& record, const CaseSlot& slot) {
    // Must follow the same rule as the rate in priceSlot, or callers would see another rate than
    // the one priced with.
    return hundredWhenZero(CDbl(record.COLDATA(QLatin1String(slot.rate))));
}

bool slotIsEmpty(const TableRecord& record, const CaseSlot& slot) {
    // Stricter than slotHasNoNumber: a slot holding just a date adopts nothing, yet is not empty.
    return slotHasNoNumber(record, slot) && text(record.COLDATA(QLatin1String(slot.date))).isEmpty();
}

AreaRecord::AreaRecord(const TableDef& def, bool bRegionalOnCases)
    : TableRecord(def), m_regionalOnCases(bRegionalOnCases) {
    // The base class has been built from def by now, so columns can be looked up by name. Doing it
    // once here lets later pricing work with indexes.
    m_regionalColumn = ColIndex(QStringLiteral("F_CHIIKI_SHUSEI_KAKUSA"));
    // kAllSlots is -1 and so cannot be mistaken for a slot number, which runs from 0 to 11.
    m_triggers.insert(m_regionalColumn, kAllSlots);
    for (int k = 0; k < int(kSlots.size()); ++k) {
        const CaseSlot& s = kSlots[size_t(k)];
        // Gives 0 for the missing number 3 of a case slot. That 0 is a filler, and comparableOf
        // reads number3 for point slots alone.
        const auto at = [&](const char* name) { return name ? ColIndex(QLatin1String(name)) : 0; };
        // Filled by position in the order of Resolved's fields; the symbol is left out because
        // pricing does not need it.
        m_columns[size_t(k)] = {at(s.number1), at(s.number2), at(s.number3), at(s.date),
                                at(s.differential), at(s.rate), at(s.price)};
        // The price is not among the triggers, so assigning one starts no calculation. Each column
        // name belongs to a single slot, which matters because the hash keeps one slot per column.
        for (const char* trigger : {s.number1, s.number2, s.number3, s.date, s.differential, s.rate})
            if (trigger)
                m_triggers.insert(ColIndex(QLatin1String(trigger)), k);
        m_cache[size_t(k)] = newComparable(s.kind);
    }
}

AreaRecord::~AreaRecord() {
    // Closes what DBPath opened; a database passed to DBHikakuObj stays open for its owner.
    CloseDatabase(m_ownedDb);
}

void AreaRecord::DBPath(const QString& szPath) {
    // Stored ahead of the early return, so caseFolder() gives the new folder even when an attached
    // database stays in use.
    m_dbPath = szPath;
    if (szPath.isEmpty() || m_hikaku)
        return;
    DatabasePtr opened;
    // The answer is not examined: a file the ownership check refuses is used after its warning.
    OpenCheckedDatabase(opened, AddBackslash(szPath) + QStringLiteral("Hikaku.MDB"), false, false, true);
    // Ownership moves to the member first, then the plain pointer is taken from there. When
    // nothing was opened, m_hikaku stays nullptr and pricing stays off.
    if (opened) {
        m_ownedDb = std::move(opened);
        m_hikaku = m_ownedDb.get();
    }
}

void AreaRecord::DBHikakuObj(Database* obDB) {
    // The comparison lets a caller hand the record's own database back without having it closed.
    // With nullptr the owned one is closed.
    if (m_ownedDb && m_ownedDb.get() != obDB)
        CloseDatabase(m_ownedDb);
    m_hikaku = obDB;
}

void AreaRecord::ReCalcKakaku() {
    // Leaves before any price is touched: without a database the stored prices stay as they are
    // instead of falling to 0.
    if (!m_hikaku || !DirtyEvent())
        return;
    for (int k = 0; k < int(kSlots.size()); ++k)
        priceSlot(k);
}

void AreaRecord::columnAssigned(qint32 lnIndex, const QVariant&) {
    if (!m_hikaku)
        return;
    // Searches with constFind because value() would return 0 for an unknown column, and 0 is the
    // first transaction slot. The pricing reads the columns back through COLDATA, so the new value
    // must already be in the record when this runs.
    const auto found = m_triggers.constFind(lnIndex);
    if (found == m_triggers.constEnd())
        return;
    if (*found == kAllSlots)
        ReCalcKakaku();
    else
        priceSlot(*found);
}

const ComparableRecord* AreaRecord::comparableOf(int k) {
    const CaseSlot& slot = kSlots[size_t(k)];
    const Resolved& c = m_columns[size_t(k)];
    ComparableRecord& cached = *m_cache[size_t(k)];
    const QVariant no1 = COLDATA(c.number1);
    const QVariant no2 = COLDATA(c.number2);
    // Stays an empty QVariant for a case slot, whose number3 index is just the filler.
    const QVariant no3 = slot.isPoint() ? COLDATA(c.number3) : QVariant();
    const QVariant date = COLDATA(c.date);

    const QString n1 = QStringLiteral("F_NUMBER1"), n2 = QStringLiteral("F_NUMBER2"), n3 = QStringLiteral("F_NUMBER3"),
                  jiten = QStringLiteral("F_JITEN");
    // Compares the slot with the key columns of the cached record, using the same mapping as the
    // assignments below: for a case the cached F_NUMBER2 must be 0 and F_NUMBER3 must equal the
    // slot's number 2.
    bool same = sameText(no1, cached.COLDATA(n1)) && sameText(date, cached.COLDATA(jiten));
    if (slot.isPoint())
        same = same && sameNumber(no2, cached.COLDATA(n2)) && sameNumber(no3, cached.COLDATA(n3));
    else
        same = same && sameNumber(0, cached.COLDATA(n2)) && sameNumber(no2, cached.COLDATA(n3));
    // Matching keys are not enough. After a failed read the cached record still carries the keys
    // just searched for, and the flag is what tells that no row stands behind them.
    if (same && m_cacheHolds[size_t(k)])
        return &cached;

    // Cleared before the keys change, so an error in the steps below cannot leave a half-changed
    // record counted as a valid row.
    m_cacheHolds[size_t(k)] = false;
    cached.setCOLDATA(n1, no1);
    cached.setCOLDATA(n2, slot.isPoint() ? no2 : QVariant(0));
    cached.setCOLDATA(n3, slot.isPoint() ? no3 : no2);
    cached.setCOLDATA(jiten, date);
    // ReadNo is given just the database and takes the key from the record itself, so the four key
    // columns have to be set first.
    m_cacheHolds[size_t(k)] = cached.ReadNo(*m_hikaku);
    return m_cacheHolds[size_t(k)] ? &cached : nullptr;
}

void AreaRecord::priceSlot(int k) {
    const CaseSlot& slot = kSlots[size_t(k)];
    const Resolved& c = m_columns[size_t(k)];
    // Written before anything can fail, so a missing comparable or a conversion error leaves 0 and
    // not the price of the former inputs.
    storeValue(c.price, 0.0);
    const ComparableRecord* comparable = comparableOf(k);
    if (!comparable)
        return;

    // Turns the signed differential into a 100-based divisor: +5 gives 105, and -100 gives 0,
    // which the branches below test before dividing.
    const double d = 100.0 + CDbl(COLDATA(c.differential));
    const double t = hundredWhenZero(CDbl(COLDATA(c.rate)));
    double v;
    if (slot.isPoint()) {
        // Example: price 200000, differential +5, regional -3, rate 101.5. 200000 ÷ 105 × 100 =
        // 190476.19, × 97 ÷ 100 = 184761.90, × 101.5 ÷ 100 = 187533.33, stored as 187533.
        const double r = 100.0 + CDbl(COLDATA(m_regionalColumn));
        v = d == 0.0 ? 0.0 : CDbl(comparable->COLDATA(QStringLiteral("F_KOUKI_KAKAKU"))) / d * 100.0;
        v = v * r / 100.0;
        v = v * t / 100.0;
    } else {
        const double j = caseCircumstancesFactor(*comparable);
        const double b = caseBuiltOnFactor(*comparable);
        // When cases take no regional differential the column is not even read, so a text there
        // that is no number cannot stop their pricing.
        const double r = m_regionalOnCases ? 100.0 + CDbl(COLDATA(m_regionalColumn)) : 100.0;
        v = CDbl(comparable->COLDATA(QStringLiteral("F_JIREI_KAKAKU")));
        // Example: price 150000, circumstances 90, rate 98, built-on 80, differential +10,
        // regional +5. The steps give 166666.67, 163333.33, 204166.67, 185606.06 and 194886.36,
        // stored as 194886; without the regional step it would be 185606.
        v = v / j * 100.0;
        v = v * t / 100.0;
        v = v / b * 100.0;
        v = d == 0.0 ? 0.0 : v / d * 100.0;
        v = v * r / 100.0;
    }
    // Because the fraction is cut off, a tiny floating-point difference just below a whole number
    // changes the stored price by 1. Merging or reordering the steps above can therefore alter
    // results.
    storeValue(c.price, RoundValue(v, 2, 0));
}

}  // namespace pel
