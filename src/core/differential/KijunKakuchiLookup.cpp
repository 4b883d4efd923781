/*
 * Ranks one parcel condition against the criteria rows saved for an area. Constant tables lead
 * from the use name to a family of uses, from the family to its items, and from the item to a
 * shape, rank words and a guard. GetKakuchiRank follows them, reads the item's rows in the
 * family's order and passes each row with the shape's steps to KijunRankBySteps; the first row
 * that answers ends the search. A use or item missing from the tables gives an empty rank before
 * the database is asked.
 */
#include "core/differential/KijunKakuchiLookup.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/differential/KijunRankRule.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"

#include <QStringView>
#include <array>
#include <span>

namespace pel {

namespace {

// The shape picks an item's column tests, and RowScan also makes the query return several rows.
// stepsOf needs a case for each value, or the item is tested with no steps.
enum class Shape : quint8 {
    HigherFive,
    HigherThree,
    LowerFive,
    LowerThree,
    BandedFive,  // bands 1 to 4, then open from S5
    RowScan,     // 地積 over two or more rows
    BlankFive,   // 田: a blank bound skips its column
    BlankThree,  // 畑
};

// The number in a step is the rank column it tests. Column 5 needs only its start, so content from
// S5 upwards takes the fifth word.
constexpr std::array<KijunStep, 5> kBandedFive{{{KijunTest::Band, 1},
                                                {KijunTest::Band, 2},
                                                {KijunTest::Band, 3},
                                                {KijunTest::Band, 4},
                                                {KijunTest::From, 5}}};
// The first row of a scan bounds the too-large side; an unusable start of its last column hands
// the content on to the rows below, which bound the too-small side.
constexpr std::array<KijunStep, 3> kScanFirstRow{
    {{KijunTest::Band, 1}, {KijunTest::Band, 2}, {KijunTest::FromOrPass, 3}}};
// Column 1 is absent, so its word can only come from the first row; a later row gives the second
// or third word.
constexpr std::array<KijunStep, 2> kScanLaterRows{{{KijunTest::Band, 2}, {KijunTest::Below, 3}}};
// Column 1 is open upwards and column 5 downwards, so larger content gets the better word.
constexpr std::array<KijunStep, 5> kBlankFive{{{KijunTest::SetFrom, 1},
                                               {KijunTest::SetBand, 2},
                                               {KijunTest::SetBand, 3},
                                               {KijunTest::SetBand, 4},
                                               {KijunTest::SetBelow, 5}}};
constexpr std::array<KijunStep, 3> kBlankThree{
    {{KijunTest::SetFrom, 1}, {KijunTest::SetBand, 2}, {KijunTest::SetBelow, 3}}};

// RowScan yields the steps of the first row only; GetKakuchiRank itself switches to kScanLaterRows
// for the rows after it.
KijunSteps stepsOf(Shape shape) {
    switch (shape) {
    case Shape::HigherFive: return kKijunHigherFive;
    case Shape::HigherThree: return kKijunHigherThree;
    case Shape::LowerFive: return kKijunLowerFive;
    case Shape::LowerThree: return kKijunLowerThree;
    case Shape::BandedFive: return kBandedFive;
    case Shape::RowScan: return kScanFirstRow;
    case Shape::BlankFive: return kBlankFive;
    case Shape::BlankThree: return kBlankThree;
    }
    return {};
}

// The rank words of the columns, as the editor's rank-header rows caption them.
constexpr std::array<QStringView, 5> kWorse{u"普通", u"やや劣る", u"劣る", u"相当に劣る", u"極端に劣る"};
constexpr KijunWords kWorse5{kWorse};
// Takes the first three of the five words, so a hit in column 3 reads 劣る and the two lowest ranks
// cannot occur.
constexpr KijunWords kWorse3{kWorse.data(), 3};
constexpr KijunWords kBetter5{kKijunRankWords};
constexpr std::array<QStringView, 3> kBetterWorse{u"優る", u"普通", u"劣る"};
constexpr KijunWords kBetter3{kBetterWorse};

// One ranked item of a family. The column of the step that hits picks the word, so words needs as
// many entries as the highest column in the shape's steps: five for the five-column shapes, three
// for the others and for RowScan.
struct ItemRule {
    QStringView item;
    Shape shape;
    KijunWords words;
    KijunGuard guard;
};

constexpr KijunGuard kPositive = KijunGuard::Positive;
constexpr KijunGuard kNonZero = KijunGuard::NonZero;
// Goes with the two blank-aware shapes, whose steps deal with blank bounds themselves.
constexpr KijunGuard kNone = KijunGuard::None;

// For 間口狭小 and 奥行短小 more is better, hence Higher; for 奥行逓減 and 奥行長大 less is better, hence Lower.
// Item names must stay unique within a list, because ruleOf returns the first match.
constexpr ItemRule kJyutaku[] = {
    {u"地積", Shape::RowScan, kWorse3, kPositive},
    {u"間口狭小", Shape::HigherFive, kWorse5, kPositive},
    {u"奥行短小", Shape::HigherFive, kWorse5, kPositive},
    {u"奥行逓減", Shape::LowerFive, kWorse5, kPositive},
    {u"奥行長大", Shape::LowerFive, kWorse5, kPositive},
};
constexpr ItemRule kNoka[] = {
    {u"地積", Shape::RowScan, kWorse3, kPositive},
    {u"間口狭小", Shape::HigherThree, kWorse3, kPositive},
    {u"奥行短小", Shape::HigherThree, kWorse3, kPositive},
    {u"奥行逓減", Shape::LowerThree, kWorse3, kPositive},
    {u"奥行長大", Shape::LowerThree, kWorse3, kPositive},
};
// Area is ranked here as 地積過小 and 地積過大, one row each with opposite directions, so plain 地積 finds
// no rule for these uses.
constexpr ItemRule kShogyo[] = {
    {u"間口狭小", Shape::HigherFive, kWorse5, kNonZero},
    {u"奥行短小", Shape::HigherFive, kWorse5, kNonZero},
    {u"地積過小", Shape::HigherFive, kWorse5, kNonZero},
    {u"奥行逓減", Shape::LowerFive, kWorse5, kPositive},
    {u"奥行長大", Shape::LowerFive, kWorse5, kPositive},
    {u"地積過大", Shape::LowerFive, kWorse5, kPositive},
};
// Differs from kJyutaku only in the guard of 地積.
constexpr ItemRule kKougai[] = {
    {u"地積", Shape::RowScan, kWorse3, kNonZero},
    {u"間口狭小", Shape::HigherFive, kWorse5, kPositive},
    {u"奥行短小", Shape::HigherFive, kWorse5, kPositive},
    {u"奥行逓減", Shape::LowerFive, kWorse5, kPositive},
    {u"奥行長大", Shape::LowerFive, kWorse5, kPositive},
};
constexpr ItemRule kKogyo[] = {
    {u"地積", Shape::RowScan, kWorse3, kPositive},
};
constexpr ItemRule kTakumiDai[] = {
    {u"道路の位置・規模・系統等", Shape::HigherThree, kBetter3, kNonZero},
};
// The same road item as in kTakumiDai, but over five columns instead of three.
constexpr ItemRule kTakumiSho[] = {
    {u"道路の位置・規模・系統等", Shape::HigherFive, kBetter5, kPositive},
};
constexpr ItemRule kBessou[] = {
    {u"地積", Shape::RowScan, kBetter3, kPositive},
    {u"傾斜の程度", Shape::BandedFive, kBetter5, kNonZero},
};
constexpr ItemRule kDen[] = {
    {u"地積", Shape::BlankFive, kBetter5, kNone},
};
constexpr ItemRule kHatake[] = {
    {u"地積", Shape::BlankThree, kBetter3, kNone},
    {u"傾斜の角度", Shape::LowerFive, kBetter5, kNonZero},
};

// Use names are compared whole. 小規模開発地域 without the bracketed part is a use of its own in
// kTakumiShoUses, so a prefix comparison would mix up the families.
constexpr QStringView kJyutakuUses[] = {u"優良住宅地域", u"標準住宅地域", u"混在住宅地域",
                                        u"小規模開発地域（標準住宅地域）", u"小規模開発地域（混在住宅地域）"};
constexpr QStringView kNokaUses[] = {u"農家集落地域", u"小規模開発地域（農家集落地域）"};
constexpr QStringView kShogyoUses[] = {u"高度商業地域", u"準高度商業地域", u"普通商業地域", u"近隣商業地域"};
constexpr QStringView kKougaiUses[] = {u"郊外路線商業地域", u"小規模開発地域（郊外路線商業地域）"};
constexpr QStringView kKogyoUses[] = {u"大工場地域", u"中小工場地域"};
constexpr QStringView kTakumiDaiUses[] = {u"大中規模開発地域"};
constexpr QStringView kTakumiShoUses[] = {u"小規模開発地域"};
constexpr QStringView kBessouUses[] = {u"別荘地域"};
constexpr QStringView kDenUses[] = {u"田地地域"};
constexpr QStringView kHatakeUses[] = {u"畑地地域"};

// The road rows of the development uses: the sheet asks under the row's own item, the table keeps
// one row for all three.
constexpr QStringView kRoad = u"道路の位置・規模・系統等";
constexpr QStringView kRoadAliases[] = {u"道路の位置・規模・系統等-区分", u"道路の位置・規模・系統等-接面のとき"};

struct Lookup {
    std::span<const QStringView> uses;
    bool newestFirst;  // the rows by F_CODE descending, else by F_ROW
    std::span<const ItemRule> items;
    bool roadAliases;
};

// No use name stands in two families, so the order of the entries does not affect the result.
constexpr Lookup kLookups[] = {
    {kJyutakuUses, false, kJyutaku, false},     {kNokaUses, false, kNoka, false},
    {kShogyoUses, false, kShogyo, false},       {kKougaiUses, false, kKougai, false},
    {kKogyoUses, false, kKogyo, false},         {kTakumiDaiUses, true, kTakumiDai, true},
    {kTakumiShoUses, true, kTakumiSho, true},   {kBessouUses, false, kBessou, false},
    {kDenUses, true, kDen, false},              {kHatakeUses, true, kHatake, false},
};

const Lookup* lookupOf(const QString& szYoutoName) {
    for (const Lookup& lookup : kLookups) {
        for (const QStringView use : lookup.uses) {
            if (use == szYoutoName)
                return &lookup;
        }
    }
    return nullptr;
}

// Only the development lookups translate the aliases; under any other use they pass through
// unchanged and then find no rule.
QString itemOfLookup(const Lookup& lookup, const QString& szKomokuName) {
    if (lookup.roadAliases) {
        for (const QStringView alias : kRoadAliases) {
            if (alias == szKomokuName)
                return kRoad.toString();
        }
    }
    return szKomokuName;
}

const ItemRule* ruleOf(const Lookup& lookup, const QString& item) {
    for (const ItemRule& rule : lookup.items) {
        if (rule.item == item)
            return &rule;
    }
    return nullptr;
}

}  // namespace

QString GetKakuchiRank(Database& db, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szYoutoName,
                       const QString& szKomokuName, const QString& szData) {
    const Lookup* lookup = lookupOf(szYoutoName);
    if (!lookup)
        return {};
    const QString item = itemOfLookup(*lookup, szKomokuName);
    const ItemRule* rule = ruleOf(*lookup, item);
    if (!rule)
        return {};

    // Only the scan needs all rows of the item. For the other shapes the query stops after one, so
    // the sort order decides which row counts: with F_CODE 12 and 40 saved, a newestFirst lookup
    // reads 40, while the others take the lowest F_ROW first.
    const bool scan = rule->shape == Shape::RowScan;
    // Rows of one F_ROW (kept under two uses) are taken newest first.
    RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT * FROM %1 WHERE F_CHIIKI_KBN = ? AND F_PARENT_CODE = ? "
                                                     "AND F_KOMOKU_NAME = ? ORDER BY %2%3")
                                          .arg(ClsTKijunNintei_Kakuchi::definition().name(),
                                               lookup->newestFirst ? QStringLiteral("F_CODE DESC")
                                                                   : QStringLiteral("F_ROW, F_CODE DESC"),
                                               scan ? QString() : QStringLiteral(" LIMIT 1")),
                                      {lnChiikiKbn, lnParentCode, item});
    const double x = NzVal(szData);
    QString rank;
    for (bool first = true; !rs->eof(); rs->moveNext(), first = false) {
        const KijunBounds row = KijunBounds::read(*rs);
        // Say the first 地積 row holds 100 to 200 in column 1, 200 to 300 in column 2 and no usable
        // start in column 3, and the next row 50 to 100 in column 2. Content 80 fits neither band
        // of the first row and is passed on; in the next row it falls in column 2, which is やや劣る
        // for a residential use.
        const KijunSteps steps = scan && !first ? KijunSteps(kScanLaterRows) : stepsOf(rule->shape);
        // Any value present ends the search, even an empty text; only an absent one lets the scan
        // go on to the next row.
        if (const std::optional<QString> found = KijunRankBySteps(row, x, steps, rule->guard, rule->words)) {
            rank = *found;
            break;
        }
        if (!scan)
            break;
    }
    CloseRecordset(rs);
    return rank;
}

}  // namespace pel
