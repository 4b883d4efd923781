/*
 * Turns a standard parcel's frontage or depth into the rank bounds of four criteria rows, using
 * one table of factors. A use name is mapped to a use group, group and item pick a rule, and each
 * factor of the rule is multiplied by its base. Two outlets share that path: one stores the ten
 * bounds as text in a database row, the other puts the same numbers into the cells of the editor's
 * grid, so a changed factor reaches both. When item and group have no rule, neither writes
 * anything.
 */
#include "core/differential/KijunKakuchiGen.h"

#include "core/common/MduMain.h"
#include "core/differential/KijunGrid.h"
#include "core/platform/db/Database.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"

namespace pel {

namespace {

using Group = KakuchiUseGroup;

// A bound that is open or whose rank position the row does not use.
constexpr double o = -1;

// The factors of the ten bounds (position 1 from, position 1 to, … position 5 to) of one item for
// one use group.
struct GenRule {
    // Also the index into KakuchiGenItems, kFlagColumns and the bases array of SetKakuchiGenRow,
    // so all of them must keep one order.
    int item;  // 0 間口狭小 (× M), 1 奥行逓減 (× D), 2 奥行短小 (× D), 3 奥行長大 (× R)
    Group group;
    // Neighbouring positions repeat the factor at their common edge, so the ranks leave no gap:
    // Residential item 0 has 0.7 both as the from of position 1 and as the to of position 2.
    // Change such an edge in both places. The value o is a marker and is tested for before any
    // multiplication.
    std::array<double, 10> factor;
};

// clang-format off
constexpr GenRule kRules[] = {
    //                       1 from/to   2 from/to   3 from/to   4 from/to   5 from/to
    {0, Group::Residential, {0.7, o,    0.6, 0.7,   0.4, 0.6,   0.2, 0.4,   o,   0.2}},
    {0, Group::Commercial,  {0.9, o,    0.6, 0.9,   0.4, 0.6,   0.2, 0.4,   o,   0.2}},
    {0, Group::FarmVillage, {0.6, o,    0.3, 0.6,   o,   0.3,   o,   o,     o,   o  }},

    {1, Group::Residential, {o,   1.5,  1.5, 2,     2,   2.5,   2.5, 3,     3,   o  }},
    {1, Group::Commercial,  {o,   1.3,  1.3, 1.5,   1.5, 2,     2,   3,     3,   o  }},
    {1, Group::Suburban,    {o,   1.5,  1.5, 2,     2,   3,     3,   4,     4,   o  }},
    {1, Group::FarmVillage, {o,   1.5,  1.5, 3,     3,   o,     o,   o,     o,   o  }},

    {2, Group::Residential, {0.7, o,    0.6, 0.7,   0.4, 0.6,   0.2, 0.4,   o,   0.2}},
    {2, Group::Commercial,  {0.8, o,    0.6, 0.8,   0.4, 0.6,   0.2, 0.4,   o,   0.2}},
    {2, Group::Suburban,    {0.8, o,    0.6, 0.8,   0.4, 0.6,   0.2, 0.4,   o,   0.2}},
    {2, Group::FarmVillage, {0.6, o,    0.3, 0.6,   o,   0.3,   o,   o,     o,   o  }},

    {3, Group::Residential, {o,   1.5,  1.5, 2,     2,   2.5,   2.5, 3,     3,   o  }},
    {3, Group::Commercial,  {o,   1.5,  1.5, 2,     2,   3,     3,   4,     4,   o  }},
    {3, Group::Suburban,    {o,   1.5,  1.5, 2,     2,   3,     3,   4,     4,   o  }},
    {3, Group::FarmVillage, {o,   2,    2,   4,     4,   o,     o,   o,     o,   o  }},
};
// clang-format on

constexpr int kChoudai = 3;

const char* const kFlagColumns[4] = {"F_KIJUN_FLG_MAGUCHI", "F_KIJUN_FLG_TEIGEN", "F_KIJUN_FLG_TANSHOU",
                                     "F_KIJUN_FLG_CHOUDAI"};

// Null covers an unknown item, for which indexOf gives -1, as well as a group without a rule, such
// as Suburban with 間口狭小.
const GenRule* ruleOf(const QString& szKomokuName, Group group) {
    const int item = int(KakuchiGenItems().indexOf(szKomokuName));
    for (const GenRule& rule : kRules)
        if (rule.item == item && rule.group == group)
            return &rule;
    return nullptr;
}

// A bound's number: the factor times the base, cut toward zero to one decimal except for the
// ratio's products.
double boundValue(const GenRule& rule, int i, double base) {
    // Callers skip open bounds first; the marker -1 would otherwise come out as a negative bound.
    const double product = rule.factor[std::size_t(i)] * base;
    return rule.item == kChoudai ? product : RoundValue(product, 2, -1);
}

// The grid column of bound i (0 … 9): position k = i / 2 + 1 has its from bound in column 4k − 1
// and its to bound in column 4k + 1.
int boundColumn(int i) {
    return 3 + 2 * i;
}

}  // namespace

KakuchiUseGroup KakuchiUseGroupOf(const QString& szYoutoName) {
    static const QList<std::pair<QString, Group>> kGroups = {
        {QStringLiteral("優良住宅地域"), Group::Residential},
        {QStringLiteral("標準住宅地域"), Group::Residential},
        {QStringLiteral("混在住宅地域"), Group::Residential},
        {QStringLiteral("小規模開発地域（標準住宅地域）"), Group::Residential},
        {QStringLiteral("小規模開発地域（混在住宅地域）"), Group::Residential},
        {QStringLiteral("高度商業地域"), Group::Commercial},
        {QStringLiteral("準高度商業地域"), Group::Commercial},
        {QStringLiteral("普通商業地域"), Group::Commercial},
        {QStringLiteral("近隣商業地域"), Group::Commercial},
        {QStringLiteral("郊外路線商業地域"), Group::Suburban},
        {QStringLiteral("小規模開発地域（郊外路線商業地域）"), Group::Suburban},
        {QStringLiteral("農家集落地域"), Group::FarmVillage},
        {QStringLiteral("小規模開発地域（農家集落地域）"), Group::FarmVillage},
    };
    // The whole string is compared, so a name with half-width parentheses or an extra space falls
    // through to None, which has no rules.
    for (const auto& [name, group] : kGroups)
        if (name == szYoutoName)
            return group;
    return Group::None;
}

const QStringList& KakuchiGenItems() {
    static const QStringList kItems = {QStringLiteral("間口狭小"), QStringLiteral("奥行逓減"),
                                       QStringLiteral("奥行短小"), QStringLiteral("奥行長大")};
    return kItems;
}

double KakuchiGenRatio(double dMaguchi, double dOkuyuki) {
    // Without a frontage the ratio is 0, which makes the 奥行長大 bounds 0 instead of dividing by
    // zero.
    if (dMaguchi == 0)
        return 0;
    // M 7.5 and D 10 give 1.3333, then 1.33. The factors are applied to this rounded ratio, so a
    // factor of 2 yields 2.66.
    return RoundCurrency(Currency::fromDouble(dOkuyuki / dMaguchi), 3, 1).toDouble();
}

qint32 KakuchiGenRow(const QString& szKomokuName, KakuchiUseGroup group) {
    const qint32 item = qint32(KakuchiGenItems().indexOf(szKomokuName));
    if (group == Group::None || item < 0)
        return 0;
    // Must agree with the row order of the layouts: the commercial grids begin with 間口狭小 in row 2,
    // the others have two 地積 rows before it. 奥行短小 has index 2 and so sits in row 4 or row 6.
    return (group == Group::Commercial ? 2 : 4) + item;
}

std::optional<std::array<QString, 10>> KakuchiGenBounds(const QString& szKomokuName, KakuchiUseGroup group,
                                                        double v) {
    const GenRule* rule = ruleOf(szKomokuName, group);
    if (!rule)
        return std::nullopt;
    std::array<QString, 10> bounds;
    // Open bounds stay empty rather than "0", which would read as a real limit. 奥行逓減 for
    // Residential with D 18 gives "", 27, 27, 36, 36, 45, 45, 54, 54, "".
    for (int i = 0; i < 10; ++i)
        if (rule->factor[std::size_t(i)] != o)
            bounds[std::size_t(i)] = CStr(boundValue(*rule, i, v));
    return bounds;
}

bool SetKijunKakuchiRow(Database& db, const TableRecord& obJyokyo, qint32 lnChiikiKbn, qint32 lnParentCode,
                        const QString& szYoutoName, const QString& szKomokuName, double dValue) {
    const qint32 item = qint32(KakuchiGenItems().indexOf(szKomokuName));
    // The item test has to come first, because -1 would index in front of kFlagColumns.
    if (item < 0 || NzVal(obJyokyo.COLDATA(QLatin1String(kFlagColumns[item]))) == 1)
        return false;
    const KakuchiUseGroup group = KakuchiUseGroupOf(szYoutoName);
    const std::optional<std::array<QString, 10>> bounds = KakuchiGenBounds(szKomokuName, group, dValue);
    if (!bounds)
        return false;

    static const char* const kBoundColumns[10] = {"F_DATA1_S", "F_DATA1_E", "F_DATA2_S", "F_DATA2_E", "F_DATA3_S",
                                                  "F_DATA3_E", "F_DATA4_S", "F_DATA4_E", "F_DATA5_S", "F_DATA5_E"};
    Transaction transaction(db);
    ClsTKijunNintei_Kakuchi row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), lnChiikiKbn);
    row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), lnParentCode);
    row.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), szYoutoName);
    row.setCOLDATA(QStringLiteral("F_ROW"), KakuchiGenRow(szKomokuName, group));
    // The four columns set above form the lookup key. Item and bounds are set after the read so
    // that they go over the loaded values, while columns not set here keep theirs.
    const bool found = row.ReadOtherKey(db);
    row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szKomokuName);
    row.setCOLDATA(QStringLiteral("F_ROW_CNT"), 1);
    for (int i = 0; i < 10; ++i)
        row.setCOLDATA(QLatin1String(kBoundColumns[i]), (*bounds)[std::size_t(i)]);
    // A refused write raises here, before the commit, so no half-finished change is kept.
    requireSuccess(found ? row.UpdateRec(db) : row.InsertRec(db));
    transaction.commit();
    return true;
}

void SetKakuchiGenRow(GridModel& grid, const QString& szKomokuName, KakuchiUseGroup group, double dMaguchi,
                      double dOkuyuki, bool bLock, bool bNoCalc) {
    const GenRule* rule = ruleOf(szKomokuName, group);
    if (!rule)
        return;
    const double bases[4] = {dMaguchi, dOkuyuki, dOkuyuki, KakuchiGenRatio(dMaguchi, dOkuyuki)};
    const int row = KakuchiGenRow(szKomokuName, group);
    for (int i = 0; i < 10; ++i) {
        if (rule->factor[std::size_t(i)] == o)
            continue;
        const int col = boundColumn(i);
        grid.setCellLock(col, row, bLock);
        grid.setCellBackColor(col, row, bLock ? kKijunColor : vbWhite);
        // Unlocking writes no number, so hand entry starts from the values already shown. With D
        // 18 and Residential, 奥行逓減 gets 27 in columns 5 and 7 and 36 in columns 9 and 11.
        if (bLock && !bNoCalc)
            grid.setCellNumber(col, row, boundValue(*rule, i, bases[rule->item]));
    }
}

}  // namespace pel
