// ClsYouinAll: the column groups of the factor grid (one group of six columns per tree row), their
// formats, locks and colours, the content and rank cell types, and the fill from the loaded tree.
// The title columns and rows they are laid onto are in ClsYouinAllTitle.cpp.

#include "core/factor/ClsYouinAll.h"

#include "core/common/AppContext.h"
#include "core/common/ClaSpread.h"
#include "core/factor/ClsHijunSettei.h"
#include "core/factor/ClsKomokuData.h"
#include "core/factor/YouinCellTypes.h"
#include "core/factor/YouinTitleRows.h"
#include "core/platform/vb/VbValue.h"

#include <QStringView>
#include <span>
#include <unordered_map>
#include <vector>

namespace pel {

namespace {


constexpr unsigned kAllKinds = 0;

const QString kTotalKey = QStringLiteral("合計");
// Column 2 of an item row; total rows hold "0", and the rows a screen inserts above the title
// rows nothing, so neither is ever taken for an item.
const QString kItemRowFlag = QStringLiteral("1");

// ---- Number formats of the differential cells ----

struct FloatFormat {
    const char* max;
    const char* min;
    qint16 decimals;
};

// Total rows, by the digit setting of the standard row's totals.
FloatFormat totalCellFormat(qint32 totalKeta) {
    switch (totalKeta) {
    case 1: return {"999", "-999", 0};
    case 2: return {"999.9", "-999.9", 1};
    case 3: return {"999.99", "-999.99", 2};
    case 4: return {"999.999", "-999.999", 3};
    case 5: return {"999.9999", "-999.9999", 4};
    default: return {"", "", 0};
    }
}

constexpr FloatFormat kItemFormat{"999.9", "-999.9", 1};
constexpr FloatFormat kWholeFormat{"999", "-999", 0};

// The conditions whose decided differentials are whole numbers, by region kind and mode: region
// kind 5 by its mode, every other kind 画地条件 only.
struct WholeNumberConditions {
    unsigned kinds;
    unsigned modes;
    const char* conditions;  // '|'-separated
};
const WholeNumberConditions kWholeNumberConditions[] = {
    {youinBit(5), youinBit(1), "街路条件|画地条件|宅地造成条件|行政的条件|その他条件"},
    {youinBit(5), youinBit(3), "宅地造成条件"},
    {youinBit(5), youinBits(2, 4), "画地条件"},
    {youinBits(1, 2, 3, 4, 6, 7, 8), 0, "画地条件"},
};

bool wholeNumberDecided(qint32 chiikiKbn, qint32 santeiKbn, const QString& jyoken) {
    for (const WholeNumberConditions& w : kWholeNumberConditions)
        if (youinInMask(w.kinds, chiikiKbn) && youinInMask(w.modes, santeiKbn))
            return youinListed(w.conditions, jyoken);
    return false;
}

// ---- Locks of the row kinds ----

enum class Treat : quint8 {
    Fixed,          // light blue, locked; the text stays
    Greyed,         // light grey, locked; the text stays
    Blanked,        // light grey, emptied, locked
    BlankedAndUnit  // the same, and the unit cell to its right emptied
};
enum class Cells : quint8 { Content, ContentAndRank };

// A treatment of the cells of one tree row on the grid rows of a condition and any of its items
// ('|'-separated; a null condition: every item row), where the region kind, the calculation mode
// (0: any) and the remaining-land flag allow.
struct LockRule {
    Treat treat;
    const char* jyoken;
    const char* keys;
    unsigned kinds = kAllKinds;
    unsigned modes = 0;
    bool zanchiOnly = false;
    Cells cells = Cells::Content;
};

constexpr const char* kNarrowDeep = "間口狭小|奥行逓減|奥行短小|奥行長大";
constexpr const char* kTownCharacter = "住宅地域等の性格規模等|市街化進行の程度";

// Individual factors, the standard row.
const LockRule kKobetsuStandard[] = {
    {Treat::Blanked, "画地条件", kNarrowDeep, youinBits(1, 3)},
    {Treat::Blanked, "画地条件", kNarrowDeep, youinBit(5)},
    {Treat::Blanked, "環境条件", kTownCharacter, youinBit(5)},
    {Treat::Fixed, "街路条件", "幅員|系統及び連続性", kAllKinds, youinBit(1)},
    {Treat::Fixed, "画地条件", "地積", kAllKinds, youinBit(1)},
    {Treat::Greyed, nullptr, nullptr, kAllKinds, youinBit(1), true, Cells::ContentAndRank},
};

// Individual factors of published points, benchmark points and transaction cases: what their
// own surveys do not record, or what the case's own data fixes.
const LockRule kKobetsuPoints[] = {
    {Treat::BlankedAndUnit, "画地条件", "間口狭小|奥行逓減|奥行短小|奥行長大|不整形地|三角地|角地|準角地", youinBits(1, 3)},
    {Treat::Fixed, "画地条件", "方位"},
    {Treat::Fixed, "街路条件", "接面道路の系統構造等の状態", youinBit(2)},
    {Treat::Fixed, "交通・接近条件", "幅員", youinBits(7, 8)},
    {Treat::Fixed, "街路条件", "幅員", youinBits(1, 3, 4, 5, 6)},
    {Treat::Fixed, "街路条件", "系統及び連続性"},
    {Treat::Fixed, "画地条件", "地積"},
    {Treat::BlankedAndUnit, "交通・接近条件", "利便施設・ﾚｸﾘｪｰｼｮﾝ施設への接近性|地域内における位置関係|鉄道専用引込線|専用岸壁"},
    {Treat::BlankedAndUnit, "環境条件",
     "日照・温度・湿度・通風等|地勢・地質・地盤等|隣接地の利用状況|眺望の良否|日照・通風等の良否|地質・地盤等の良否|"
     "植木等自然環境の良否|客足の流動性|隣接不動産等周囲の状態|地盤|工業用水|工業排水|電力等の動力資源|上下水道ガス等|"
     "造成の程度"},
    {Treat::BlankedAndUnit, "画地条件", "形状"},
    {Treat::BlankedAndUnit, "画地条件", "二方路|三方路|四方路", youinBit(3)},
    {Treat::BlankedAndUnit, "画地条件", "接面道路との関係-方路", youinBit(4)},
    {Treat::BlankedAndUnit, "画地条件", "価格水準が低い地域|価格水準が中位の地域|価格水準が高い地域"},
    {Treat::Fixed, "画地条件", "画地の形状・間口・奥行等"},
    {Treat::BlankedAndUnit, "自然的条件", "かんがいの良否|排水の良否", youinBits(7, 8)},
    {Treat::BlankedAndUnit, "自然的条件", "日照の良否", youinBit(8)},
    {Treat::BlankedAndUnit, "自然的条件", "斜面の位置|土壌の良否"},
};

// Individual factors of acquired parcels.
const LockRule kKobetsuAcquired[] = {
    {Treat::Greyed, "画地条件", kNarrowDeep, youinBits(1, 3)},
    {Treat::Greyed, "画地条件", kNarrowDeep, youinBit(5)},
    {Treat::Greyed, "環境条件", kTownCharacter, youinBit(5)},
    {Treat::Fixed, "宅地造成条件", "難易及び必要の程度（価格水準低）", youinBit(5)},
    {Treat::Greyed, "画地条件", "価格水準が低い地域", youinBits(7, 8)},
    {Treat::Fixed, "画地条件", "地積", kAllKinds, 0, true},
};

// Individual factors of every comparable in mode 1: the species is the standard row's.
const LockRule kKobetsuEveryComparable[] = {
    {Treat::Fixed, "自然的条件", "方位-スギ", kAllKinds, youinBit(1)},
};

// The rule sets of the comparable rows, by row kind (bit k: DataKbn k).
struct LockGroup {
    unsigned rowKinds;
    std::span<const LockRule> rules;
};
const LockGroup kKobetsuComparables[] = {
    {youinBits(3, 4, 5), kKobetsuPoints},
    {youinBit(6), kKobetsuAcquired},
    {0, kKobetsuEveryComparable},
};

// Regional factors, the standard row: contents fixed by the area's own data.
const LockRule kChiikiStandard[] = {
    {Treat::Fixed, "街路条件", "幅員|系統及び連続性"},
    {Treat::Fixed, "交通・接近条件", "幅員"},
    {Treat::Fixed, "環境条件", "画地の標準的面積"},
};

// Regional items whose rank against a similar area is fixed at "ほぼ同じ".
struct ItemKey {
    const char* jyoken;
    const char* komoku;
};
const ItemKey kChiikiSameRank[] = {
    {"環境条件", "人口・財政・教育施設等"},
    {"環境条件", "騒音・大気汚染等"},
    {"交通・接近条件", "最寄駅の乗降客の数"},
};
const QString kSameRank = QStringLiteral("ほぼ同じ");

// Regional factors of the similar areas: the items, by region kind, whose content the similar
// area keeps as its own; every other content is fixed. In region kind 2 it is the other way
// round: only the listed items are fixed. Region kind 3 lists more for one use.
struct ChiikiOwnItems {
    qint32 chiikiKbn;
    const char* uses;  // nullptr: every use
    const char* keys;
};
const ChiikiOwnItems kChiikiOwnItems[] = {
    {1, nullptr,
     "舗装率|都心への接近性-場所|都心への接近性-区分|都心への接近性|洪水・地すべり等|洪水・地すべり等-その他|"
     "騒音・大気汚染等-騒音|騒音・大気汚染等|その他の規制|土地の利用度|配置|画地の標準的面積"},
    {2, nullptr,
     "幅員|交通施設との関係位置|景観の良否|傾斜等の地勢の状態|傾斜等の地勢の状態-傾斜度|各画地の面積・配置の状態|地積|"
     "危険処理施設への接近の程度|洪水・地すべり等の災害発生の危険性|騒音・振動等の公害発生の程度|舗装|"
     "危険処理施設への接近の程度-有|洪水・地すべり等の災害発生の危険性-有|騒音・振動等の公害発生の程度-有|その他"},
    {3, nullptr,
     "幅員-街路の種類|幅員-名称|官公署との接近性-官公署名|官公署との接近性|洪水、地すべり、高潮、崖くずれ等|"
     "洪水・地すべり等-その他|舗装率|最寄駅の乗降客の数"},
    {3, "郊外路線商業地域",
     "最寄駅への接近性-場所|最寄駅への接近性|公共公益施設への接近性|公共公益施設への接近性-場所|"
     "主要幹線道路等との接近性-場所|主要幹線道路等との接近性|都市中心部への接近性"},
    {4, nullptr,
     "種類|舗装率|都心への接近性-場所|都心への接近性|公共岸壁|空港との接近性|高速道路Ｉ．Ｃ．への接近性|"
     "洪水、地すべり、高潮、崖くずれ等|洪水・地すべり等-その他|助成|規制-その他の地域地区|規制-建ぺい率|規制-容積率"},
    {5, nullptr,
     "最寄駅への接近性-場所|最寄駅への接近性-距離|最寄駅への接近性-時間|バス停距離|最寄駅から都心への接近性-駅名|"
     "最寄駅から都心への接近性|最寄商業施設への接近性-場所|最寄商業施設への接近性|幼稚園・学校・病院等-幼稚園|"
     "幼稚園・学校・病院等-小学校|幼稚園・学校・病院等-公園|幼稚園・学校・病院等-病院|幼稚園・学校・病院等-官公署|"
     "幼稚園・学校・病院等|眺望・景観・地勢・地盤等-状態|眺望・景観・地勢・地盤等-方角|上水道・電気等|"
     "上水道・電気等-上水道|人口・財政・教育施設等|変電所・ガスタンク等|変電所・ガスタンク等-距離１|"
     "変電所・ガスタンク等-場所２|変電所・ガスタンク等-距離２|洪水・地すべり|洪水・地すべり-その他|騒音・大気汚染等|"
     "騒音・大気汚染等-その他|難易及び必要の程度-造成費|難易及び必要の程度-区分|難易及び必要の程度-土高|"
     "宅地としての有効利用度|用途地域等の地域・地区等-その他|その他の規制"},
    {6, nullptr, "行政上の助成|行政上の助成-有|舗装|斜面の型"},
    {7, nullptr, "出荷的集荷地との接近性|傾斜の方向|傾斜"},
    {8, nullptr, "出荷的集荷地との接近性|傾斜の方向|傾斜"},
};

bool chiikiOwnItem(qint32 chiikiKbn, const QString& youtoName, const QString& komoku) {
    for (const ChiikiOwnItems& own : kChiikiOwnItems)
        if (own.chiikiKbn == chiikiKbn && (!own.uses || youinListed(own.uses, youtoName)) && youinListed(own.keys, komoku))
            return true;
    return false;
}

bool zanchiMode() {
    return AppContext::hasCurrent() && AppContext::current().zanchiMode();
}

// The grid rows each rule reached, kept while only cells right of the item names change.
using RuleRows = std::unordered_map<const LockRule*, std::vector<qint32>>;

// Calls apply(grid row, rule) for every item row a rule reaches, rule by rule in table order.
// With `known`, a rule's rows found once are taken again from there.
template <typename Apply>
void forEachRuleRow(std::span<const LockRule> rules, const ClaSpread& spd, qint32 chiikiKbn, qint32 santeiKbn,
                    Apply apply, RuleRows* known = nullptr) {
    const qint32 rows = spd.Spd().MaxRows();
    const bool zanchi = zanchiMode();
    for (const LockRule& rule : rules) {
        if (!youinInMask(rule.kinds, chiikiKbn) || !youinInMask(rule.modes, santeiKbn) ||
            (rule.zanchiOnly && !zanchi))
            continue;
        if (known) {
            if (const auto it = known->find(&rule); it != known->end()) {
                for (const qint32 r : it->second)
                    apply(r, rule);
                continue;
            }
        }
        std::vector<qint32> reached;
        const QString jyoken = rule.jyoken ? QString::fromUtf8(rule.jyoken) : QString();
        for (qint32 r = 1; r <= rows; ++r) {
            if (rule.jyoken ? spd.CellText(3, r).toString() != jyoken ||
                                  !youinListed(rule.keys, spd.CellText(4, r).toString())
                            : spd.CellText(2, r).toString() != kItemRowFlag)
                continue;
            if (known)
                reached.push_back(r);
            apply(r, rule);
        }
        if (known)
            known->emplace(&rule, std::move(reached));
    }
}

}  // namespace

// ---- Grid helpers ------------------------------------------------------------------------------

bool ClsYouinAll::spdHasCol(qint32 lnCol) const {
    return lnCol >= 1 && lnCol <= m_spd->Spd().MaxCols();
}

void ClsYouinAll::treatCell(qint32 lnCol, qint32 lnRow, int treat) {
    if (!spdHasCol(lnCol))
        return;
    switch (Treat(treat)) {
    case Treat::Fixed: m_spd->setCellBackColor(lnCol, lnRow, kYouinBlue); break;
    case Treat::Greyed: m_spd->setCellBackColor(lnCol, lnRow, kYouinGrey); break;
    case Treat::Blanked:
    case Treat::BlankedAndUnit:
        m_spd->setCellBackColor(lnCol, lnRow, kYouinGrey);
        m_spd->setCellValue(lnCol, lnRow, QString());
        if (Treat(treat) == Treat::BlankedAndUnit && spdHasCol(lnCol + 1))
            m_spd->setCellValue(lnCol + 1, lnRow, QString());
        break;
    }
    m_spd->setCellLock(lnCol, lnRow, true);
}

void ClsYouinAll::setupDifferentialFormat(qint32 lnCol, qint32 lnRow, const char* szMax, const char* szMin,
                                          qint16 nPlaces) {
    m_spd->SetupCellTypeFloat(lnCol, lnRow, 1, QString::fromLatin1(szMax), QString::fromLatin1(szMin), nPlaces, false,
                              true);
}

// ---- SetSpdFromLoadData ------------------------------------------------------------------------

void ClsYouinAll::SetSpdFromLoadData() {
    SetSpdYouinCol();
    if (m_chiikiKbn == 0)
        return;
    if (m_youinKbn == 1)
        lockKobetsu();
    else if (m_youinKbn == 2)
        lockChiiki();
}

void ClsYouinAll::SetSpdYouinCol() {
    if (m_chiikiKbn == 0)
        return;
    if (!m_spd)
        raiseVbError(91);
    GridModel& grid = m_spd->Spd();
    YouinRow& top = rowAt(1);
    YouinRow& last = rowAt(TreeCnt());
    const qint32 lastCol = m_tree ? last.CalcKakusaCol : last.UnitCol;

    if (grid.MaxCols() != lastCol) {
        grid.setMaxCols(lastCol);
        const qint32 rows = grid.MaxRows();
        const auto rightBorder = [this](qint32 lnCol) {
            m_spd->setCellBorderType(lnCol, -1, GridBorderRight);
            m_spd->setCellBorderStyle(lnCol, -1, GridLineSolid);
        };

        rightBorder(7);

        // Auxiliary column: the item's caption, kept beside the content but not shown.
        m_spd->setCellValue(top.HojyoCol, 0, QStringLiteral(" "));
        m_spd->setCellBackColor(top.HojyoCol, -1, kYouinBlue);
        m_spd->SetupCellTypeEdit(top.HojyoCol, -1, 1, 255, 6, 1, false);
        m_spd->setCellHidden(top.HojyoCol, -4, true);

        m_spd->setCellValue(top.UnitCol, 0, QStringLiteral(" "));
        m_spd->setCellBackColor(top.UnitCol, -1, kYouinGrey);
        m_spd->SetupCellTypeEdit(top.UnitCol, -1, 0, 255, 6, 1, false);
        m_spd->setColWidth(top.UnitCol, 4);

        if (m_tree) {
            m_spd->setCellValue(top.RankCol, 0, QStringLiteral("ランク"));
            m_spd->setColWidth(top.RankCol, 10);
            m_spd->setCellValue(top.ShuseiKakusaCol, 0, QStringLiteral("決定格差"));
            m_spd->setColWidth(top.ShuseiKakusaCol, 8);
            m_spd->setCellValue(top.CalcKakusaCol, 0, QStringLiteral("比準格差"));
            m_spd->setCellBackColor(top.CalcKakusaCol, -1, kYouinGrey);
            m_spd->setColWidth(top.CalcKakusaCol, 8);

            ClsHijunSettei* standard = settei(top, m_youinKbn);
            const FloatFormat total = totalCellFormat(standard ? standard->TotalKeta() : 0);
            for (qint32 r = 1; r <= rows; ++r) {
                if (spdText(4, r) == kTotalKey) {
                    setupDifferentialFormat(top.ShuseiKakusaCol, r, total.max, total.min, total.decimals);
                    setupDifferentialFormat(top.CalcKakusaCol, r, total.max, total.min, total.decimals);
                } else {
                    const FloatFormat decided =
                        wholeNumberDecided(m_chiikiKbn, m_santeiKbn, spdText(3, r)) ? kWholeFormat : kItemFormat;
                    setupDifferentialFormat(top.ShuseiKakusaCol, r, decided.max, decided.min, decided.decimals);
                    setupDifferentialFormat(top.CalcKakusaCol, r, kItemFormat.max, kItemFormat.min,
                                            kItemFormat.decimals);
                }
                // A total row stays as read-only as the title cells: its figures are the
                // condition's, recomputed from the items, so a figure typed there would be lost.
                m_spd->setCellLock(top.ShuseiKakusaCol, r, spdText(4, r) == kTotalKey);
                m_spd->setCellLock(top.CalcKakusaCol, r, true);
            }
            for (qint32 r = 1; r <= rows; ++r)
                m_spd->setCellLock(top.RankCol, r, spdText(4, r) == kTotalKey);
        }

        rightBorder(m_tree ? top.CalcKakusaCol : top.UnitCol);  // the group's last column

        for (qint32 r = 1; r <= rows; ++r) {
            if (spdText(2, r) != kItemRowFlag) {
                m_spd->setCellLock(top.DataCol, r, true);
                continue;
            }
            // Mode 4 types no content (the screen decides whether its contents take input), yet
            // its ranks are picked from the same list: a mistyped rank would match nothing.
            if (m_santeiKbn == 4)
                setSpdRankList(top.DataCol, r);
            if (m_santeiKbn < 1 || m_santeiKbn > 3)
                continue;
            m_spd->setCellLock(top.DataCol, r, false);
            switch (m_santeiKbn) {
            case 1: SetSpdDataTypeTaisho(top.DataCol, r); break;
            case 2: SetSpdDataTypeRuiji(top.DataCol, r); break;
            default: SetSpdDataTypeChiiki(top.DataCol, r); break;
            }
        }

        m_spd->setCellValue(top.DataCol, 0, QStringLiteral("内容"));
        m_spd->setColWidth(top.DataCol, 20);

        for (qint32 r = 1; r <= rows; ++r) {
            const qint32 position = SeekKomokuIndex(1, m_youinKbn, spdText(3, r), spdText(4, r));
            if (position == 0)
                continue;
            const YouinItem& item = (*itemList(top, m_youinKbn))[size_t(position - 1)];
            m_spd->setCellValue(top.HojyoCol, r, item.Hojyo);
            m_spd->setCellValue(7, r, item.Hojyo);
            m_spd->setCellValue(top.UnitCol, r, item.Unit);
        }

        for (qint32 r = 0; r <= rows; ++r) {
            m_spd->SetupCellMaxWidth(top.HojyoCol, r, -1);
            m_spd->SetupCellMaxWidth(7, r, -1);
            m_spd->SetupCellMaxWidth(top.UnitCol, r, -1);
            if (m_tree)
                m_spd->SetupCellMaxWidth(top.RankCol, r, -1);
        }

        if (m_tree) {
            const qint32 standardCols[] = {top.HojyoCol, top.DataCol,         top.UnitCol,
                                           top.RankCol,  top.ShuseiKakusaCol, top.CalcKakusaCol};
            for (qint32 t = 2; t <= TreeCnt(); ++t) {
                const YouinRow& row = rowAt(t);
                for (qint32 i = 0; i < 6; ++i)
                    m_spd->CopyColData(row.HojyoCol + i, standardCols[i]);
                rightBorder(row.CalcKakusaCol);
                // The copy carries the width, not the hiding: the caption stays out of sight here too.
                m_spd->setCellHidden(row.HojyoCol, -4, true);
            }
            // A standard row has no differential against itself.
            m_spd->setCellHidden(top.ShuseiKakusaCol, -4, true);
            m_spd->setCellHidden(top.CalcKakusaCol, -4, true);
            rightBorder(top.RankCol);
        }
    }

    fillSpdFromTree();
}

void ClsYouinAll::fillSpdFromTree() {
    const qint32 rows = m_spd->Spd().MaxRows();
    for (qint32 r = 1; r <= rows; ++r) {
        const QString jyoken = spdText(3, r);
        const QString komoku = spdText(4, r);
        for (qint32 t = 1; t <= TreeCnt(); ++t) {
            const qint32 position = SeekKomokuIndex(t, m_youinKbn, jyoken, komoku);
            if (position == 0)
                continue;
            YouinRow& row = rowAt(t);
            YouinItem& item = (*itemList(row, m_youinKbn))[size_t(position - 1)];
            if (m_youinKbn == 1 && t == 1 && item.Rank.isEmpty())
                item.Rank = DefaultHyojunRank(item.KomokuName);

            switch (GridCellKind(m_spd->CellType(row.DataCol, r))) {
            case GridCellKind::Combo:
            case GridCellKind::Edit: m_spd->setCellValue(row.DataCol, r, item.Data); break;
            default: m_spd->Spd().setCellNumber(row.DataCol, r, Val(item.Data)); break;
            }

            if (!m_tree || !spdHasCol(row.CalcKakusaCol))
                continue;
            if (m_youinKbn == 1 && m_santeiKbn != 2 && t >= 2 && item.KomokuName == QStringLiteral("袋地")) {
                // The landlocked-land worksheet opens from here.
                m_spd->SetupCellTypeButton(row.RankCol, r, true, QStringLiteral("計算表"));
                m_spd->setCellLock(row.RankCol, r, false);
            }
            if (GridCellKind(m_spd->CellType(row.RankCol, r)) == GridCellKind::Combo)
                m_spd->setCellCboSelValue(row.RankCol, r, 0, item.Rank);
            // A differential of 0 shows as an empty cell, also where an earlier fill showed one.
            writeDifferentialCell(row.ShuseiKakusaCol, r, item.ShuseiKakusa);
            writeDifferentialCell(row.CalcKakusaCol, r, item.CalcKakusa);
        }
    }
}

void ClsYouinAll::writeDifferentialCell(qint32 lnCol, qint32 lnRow, double dValue) {
    if (dValue != 0)
        m_spd->Spd().setCellNumber(lnCol, lnRow, dValue);
    else
        m_spd->setCellValue(lnCol, lnRow, QString());
}

// ---- Content and rank cells --------------------------------------------------------------------

void ClsYouinAll::SetSpdDataTypeTaisho(qint32 lnCol, qint32 lnRow) {
    setSpdDataType(1, lnCol, lnRow);
}

void ClsYouinAll::SetSpdDataTypeRuiji(qint32 lnCol, qint32 lnRow) {
    setSpdDataType(2, lnCol, lnRow);
}

void ClsYouinAll::SetSpdDataTypeChiiki(qint32 lnCol, qint32 lnRow) {
    setSpdDataType(3, lnCol, lnRow);
}

YouinCellPlan ClsYouinAll::cellPlan(qint32 eSanteiKbn, qint32 lnCol, qint32 lnRow) {
    const qint32 index = TBLIndexFromCol(lnCol);
    YouinRow& row = rowAt(index);
    YouinCellKey key;
    key.santeiKbn = eSanteiKbn;
    key.youinKbn = m_youinKbn;
    key.chiikiKbn = m_chiikiKbn;
    key.youtoName = rowAt(1).YoutoName;
    key.jyoken = spdText(3, lnRow);
    key.komoku = spdText(4, lnRow);
    key.contentTyped = spdText(1, lnRow) != QStringLiteral("0");
    const qint32 position = SeekKomokuIndex(index, m_youinKbn, key.jyoken, key.komoku);
    key.enabled = position != 0 && enabled((*itemList(row, m_youinKbn))[size_t(position - 1)]);

    if (!m_komoku)
        m_komoku = std::make_unique<ClsKomokuData>();
    return youinCellPlan(key, *m_komoku);
}

void ClsYouinAll::setRankList(qint32 lnCol, qint32 lnRow, const QString& szRanks) {
    m_spd->SetupCellTypeComboBox(lnCol, lnRow, false);
    m_spd->setCellCboData(lnCol, lnRow, szRanks);
    m_spd->setCellLock(lnCol, lnRow, false);
}

void ClsYouinAll::setSpdRankList(qint32 lnCol, qint32 lnRow) {
    const YouinRow& row = rowAt(TBLIndexFromCol(lnCol));
    if (!m_tree || !spdHasCol(row.CalcKakusaCol))
        return;
    const YouinCellPlan plan = cellPlan(4, lnCol, lnRow);
    if (!plan.rankList.isEmpty())
        setRankList(row.RankCol, lnRow, plan.rankList);
}

void ClsYouinAll::setSpdDataType(qint32 eSanteiKbn, qint32 lnCol, qint32 lnRow) {
    const YouinRow& row = rowAt(TBLIndexFromCol(lnCol));
    const YouinCellPlan plan = cellPlan(eSanteiKbn, lnCol, lnRow);

    if (m_tree && spdHasCol(row.CalcKakusaCol)) {
        if (!plan.rankList.isEmpty()) {
            setRankList(row.RankCol, lnRow, plan.rankList);
        } else {
            m_spd->SetupCellTypeEdit(row.RankCol, lnRow, 0, 255, 6, 1, false);
            treatCell(row.RankCol, lnRow, int(Treat::Blanked));
        }
        switch (plan.differentials) {
        case YouinCellPlan::Differentials::Keep: break;
        case YouinCellPlan::Differentials::Open:
            // The table differential stays locked: it is the comparison table's for the two
            // ranks, computed anew whenever the case is opened or printed, so a figure typed
            // there would be shown and stored, then silently undone.
            m_spd->setCellLock(row.ShuseiKakusaCol, lnRow, false);
            break;
        case YouinCellPlan::Differentials::Blank:
            treatCell(row.ShuseiKakusaCol, lnRow, int(Treat::Blanked));
            treatCell(row.CalcKakusaCol, lnRow, int(Treat::Blanked));
            break;
        }
    }

    if (plan.contentTint) {
        m_spd->setCellBackColor(row.DataCol, lnRow, *plan.contentTint);
        m_spd->setCellLock(row.DataCol, lnRow, true);
    }

    const YouinContentType& content = plan.content;
    if (content.isNumber()) {
        m_spd->SetupCellTypeFloat(row.DataCol, lnRow, 1, content.max, content.min, content.decimals, false, true);
    } else if (content.typeName == QStringLiteral("String")) {
        m_spd->SetupCellTypeEdit(row.DataCol, lnRow, 0, content.length, 6, 1, false);
    } else if (content.typeName == QStringLiteral("Combo")) {
        QString choices = content.choices;
        if (choices.startsWith(QLatin1Char('\t')))
            choices.remove(0, 1);
        m_spd->SetupCellTypeComboBox(row.DataCol, lnRow, content.typed);
        m_spd->setCellCboData(row.DataCol, lnRow, choices);
    }
}

// ---- Locks of the factor kinds -----------------------------------------------------------------

void ClsYouinAll::lockKobetsu() {
    // Treating a cell changes only the tree rows' columns, never the item names the rules match:
    // each rule's rows are found once for all tree rows.
    RuleRows known;
    const auto apply = [&](qint32 lnTBLIndex, std::span<const LockRule> rules) {
        const YouinRow& row = rowAt(lnTBLIndex);
        forEachRuleRow(
            rules, *m_spd, m_chiikiKbn, m_santeiKbn,
            [&](qint32 r, const LockRule& rule) {
                treatCell(row.DataCol, r, int(rule.treat));
                if (rule.cells == Cells::ContentAndRank)
                    treatCell(row.RankCol, r, int(rule.treat));
            },
            &known);
    };
    apply(1, kKobetsuStandard);
    for (qint32 t = 2; t <= TreeCnt(); ++t) {
        const qint32 dataKbn = rowAt(t).DataKbn;
        for (const LockGroup& group : kKobetsuComparables)
            if (youinInMask(group.rowKinds, dataKbn))
                apply(t, group.rules);
    }
}

void ClsYouinAll::lockChiiki() {
    const YouinRow& top = rowAt(1);
    forEachRuleRow(kChiikiStandard, *m_spd, m_chiikiKbn, m_santeiKbn,
                   [&](qint32 r, const LockRule& rule) { treatCell(top.DataCol, r, int(rule.treat)); });
    const qint32 rows = m_spd->Spd().MaxRows();
    for (qint32 r = 1; r <= rows; ++r) {
        const QString jyoken = spdText(3, r);
        const QString komoku = spdText(4, r);
        for (const ItemKey& same : kChiikiSameRank) {
            if (jyoken != QString::fromUtf8(same.jyoken) || komoku != QString::fromUtf8(same.komoku))
                continue;
            treatCell(top.RankCol, r, int(Treat::Fixed));
            if (spdHasCol(top.RankCol))
                m_spd->setCellValue(top.RankCol, r, kSameRank);
            setRankValueRow(top.RankCol, r, kSameRank);
        }
    }

    const QString youto = top.YoutoName;
    for (qint32 t = 2; t <= TreeCnt(); ++t) {
        const qint32 dataCol = rowAt(t).DataCol;
        for (qint32 r = 1; r <= rows; ++r) {
            if (spdText(2, r) != kItemRowFlag)
                continue;
            const bool own = chiikiOwnItem(m_chiikiKbn, youto, spdText(4, r));
            if (m_chiikiKbn == 2 ? own : !own)
                treatCell(dataCol, r, int(Treat::Fixed));
        }
    }
}

}  // namespace pel
