/*
 * Turns compact tables of criteria rows, one per region kind plus a second one for roadside 商業,
 * into the cells, headers, widths and spans of a grid. The kind picks the table and the use can
 * replace it; then each row gives its condition, group and item captions, and each of its five
 * rank notations is split into value and caption cells. The condition and item texts also serve as
 * database keys, so they matter beyond display. The keyboard wrap comes from the same list of
 * kinds, with a wrap row that is kept by hand beside each table.
 */
#include "core/differential/KijunChiikiLayouts.h"

#include "core/platform/VbError.h"

#include <QStringList>

#include <array>
#include <vector>

namespace pel {

namespace {

// One row of a grid as the table of ranks reads: each rank in a small notation.
//   "S#" "E#"  the from / to value, digits only       "S" "E"  the same, any text
//   "S-" "E-"  the from / to value without an entry   other words: the caption after the value
//   "－"       no entry: "－" across the rank
struct RowDef {
    // Saved as part of the record's key and compared with the neighbouring rows to find which
    // cells join, so rows of one condition must stand together and be spelled alike.
    const char* jyoken;
    const char* group;  // "" joins the group above (same condition)
    // Also part of the key. KijunChiikiLookup finds a record by this exact text, so renaming an
    // item here cuts it off from its stored ranges and from the lookup.
    const char* komoku;
    // From 優る to 劣る. The ranks that hold entries must agree with the rule KijunChiikiLookup
    // applies to the item: a three-step rule reads ranks 1, 3 and 5, so ranks 2 and 4 are dashes.
    std::array<const char*, 5> ranks;
};

constexpr const char* kNone = "－";

// 画地の標準的面積 is bounded by 超 and 以下 where the other ranges use 以上 and 未満; the lookup has a rule of
// its own for it, so caption and rule have to change together. The last row has no item and no
// entries.
const std::vector<RowDef> kJyutaku = {
    {"街路条件", "街路の幅員・構造等の状態", "幅員", {"S# m以上", kNone, "S# m以上～ E# m未満", kNone, "E# m未満"}},
    {"街路条件", "", "舗装", {"S 舗装 E# %", kNone, "S 舗装 E# %", kNone, "S 舗装 E# %"}},
    {"街路条件", "", "配置", {"S", kNone, "S", kNone, "S"}},
    {"街路条件", "", "系統及び連続性", {"S", kNone, "S", kNone, "S"}},
    {"交通・接近条件", "都心との距離及び交通施設の状態", "最寄駅への接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "最寄駅から都心への接近性",
     {"E# 時間未満", "S# 時間以上 E# 時間未満", "S# 時間以上 E# 時間未満", "S# 時間以上 E# 時間未満", "S# 時間以上"}},
    {"交通・接近条件", "商業施設の配置の状態", "最寄商業施設への接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "学校・公園・病院等の配置の状態", "幼稚園、小学校、公園、病院、官公署等への接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"環境条件", "各画地の面積・配置及び利用の状態", "画地の標準的面積",
     {"S# ㎡超", kNone, "S# ㎡超 E# ㎡以下", kNone, "E# ㎡以下"}},
    {"環境条件", "", "土地の利用度", {"S# %以上", kNone, "S# %以上 E# %未満", kNone, "E# %未満"}},
    {"その他", "その他", "その他", {"S", kNone, "S", kNone, "S"}},
    {"その他", "", "", {kNone, kNone, kNone, kNone, kNone}},
};

// Nearness, slope and area are better when smaller, so rank 1 has only a to value and rank 5 only
// a from value. 幅員 runs the other way.
const std::vector<RowDef> kBessou = {
    {"街路条件", "街路の幅員・構造等の状態", "幅員", {"S# m以上", kNone, "S# m以上 E# m未満", kNone, "E# m未満"}},
    {"街路条件", "", "構造", {"S 舗装", kNone, "S 舗装", kNone, "S 舗装"}},
    {"交通・接近条件", "都心との距離及び交通施設の状態", "交通施設との関係位置",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "都心への接近性", {"E# km未満", kNone, "S# km以上 E# km未満", kNone, "S# km以上"}},
    {"環境条件", "傾斜等の地勢の状態", "傾斜等の地勢の状態",
     {"E# 度未満", "S# 度以上 E# 度未満", "S# 度以上 E# 度未満", "S# 度以上 E# 度未満", "S# 度以上"}},
    {"環境条件", "各画地の面積配置の利用状態", "各画地の面積配置の状態",
     {"E# ㎡未満", kNone, "S# ㎡以上 E# ㎡未満", kNone, "S# ㎡以上"}},
};

// 商業 for every use but the roadside one; kShogyoKougai replaces four of its rows.
const std::vector<RowDef> kShogyo = {
    {"街路条件", "街路の状態", "幅員", {"S# m以上", "S- m以上 E- m未満", "S# m以上 E# m未満", "S- m以上 E- m未満", "E# m未満"}},
    {"街路条件", "", "舗装", {"S 舗装 E# %", kNone, "S 舗装 E# %", kNone, "S 舗装 E# %"}},
    {"街路条件", "", "歩道", {"S# m以上", kNone, "S# m以上 E# m未満", kNone, "E# m未満"}},
    {"交通・接近条件", "顧客の交通手段の状態等", "最寄駅への接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "官公署との接近性", {"E# m未満", "S# m以上 E# m未満", "S# m以上", kNone, kNone}},
    {"交通・接近条件", "", "主要幹線道路等との接近性",
     {"E- m未満", "S- m以上 E- m未満", "S- m以上 E- m未満", "S- m以上 E- m未満", "S- m以上"}},
    {"その他", "", "", {kNone, kNone, kNone, kNone, kNone}},
};

// Must keep as many rows as kShogyo, because both share one wrap row. The paving row still shows
// its captions, but its "-" markers leave no cell to type in.
const std::vector<RowDef> kShogyoKougai = {
    {"街路条件", "街路の状態", "幅員", {"S# m以上", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "E# m未満"}},
    {"街路条件", "", "舗装", {"S- 舗装 E- %", kNone, "S- 舗装 E- %", kNone, "S- 舗装 E- %"}},
    {"街路条件", "", "歩道", {"S# m以上", kNone, "S# m以上 E# m未満", kNone, "E# m未満"}},
    {"交通・接近条件", "顧客の交通手段の状態等", "最寄駅への接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "官公署との接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "主要幹線道路等との接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"その他", "", "", {kNone, kNone, kNone, kNone, kNone}},
};

// 舗装 pairs a free text with a number in all five ranks, and the lookup matches both for equality.
// 規制 is a plain description in each rank.
const std::vector<RowDef> kKogyo = {
    {"街路条件", "街路の幅員・構造等の状態", "幅員",
     {"S# m以上", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "E# m未満"}},
    {"街路条件", "", "舗装", {"S 舗装 E# %", "S 舗装 E# %", "S 舗装 E# %", "S 舗装 E# %", "S 舗装 E# %"}},
    {"交通・接近条件", "輸送施設の整備状況", "都心への接近性",
     {"E# km未満", "S# km以上 E# km未満", "S# km以上 E# km未満", "S# km以上 E# km未満", "S# km以上"}},
    {"交通・接近条件", "", "高速I.C.への接近性",
     {"E# km未満", "S# km以上 E# km未満", "S# km以上 E# km未満", "S# km以上 E# km未満", "S# km以上"}},
    {"交通・接近条件", "労働力確保の難易", "主要交通機関との接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"行政的条件", "行政上の助成及び規制の程度", "規制", {"S", "S", "S", "S", "S"}},
    {"その他", "", "", {kNone, kNone, kNone, kNone, kNone}},
};

const std::vector<RowDef> kTakumi = {
    {"交通・接近条件", "都心との距離及び交通施設の状態", "最寄駅への接近性",
     {"E# km未満", "S# km以上 E# km未満", "S# km以上 E# km未満", "S# km以上 E# km未満", "S# km以上"}},
    {"交通・接近条件", "", "最寄駅から都心への接近性", {"E# km未満", kNone, "S# km以上 E# km未満", kNone, "S# km以上"}},
    {"交通・接近条件", "商業施設の配置の状態", "最寄商業施設への接近性",
     {"E# km未満", kNone, "S# km以上 E# km未満", kNone, "S# km以上"}},
    {"交通・接近条件", "学校・公園・病院等の配置の状態", "幼稚園、小学校、公園、病院、官公署等",
     {"E# km未満", kNone, "S# km以上 E# km未満", kNone, "S# km以上"}},
    {"その他", "その他", "その他", {"S", kNone, "S", kNone, "S"}},
};

// 林道等の配置、構造等の状態 is ranked by equal text and not by range, so the description typed into a rank has
// to be exactly what the sheet's content will read.
const std::vector<RowDef> kRinchi = {
    {"交通・接近条件", "交通の便否及び林産物搬出の便否", "最寄駅への接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "最寄集落への接近性", {"E# m未満", kNone, "S# m以上 E# m未満", kNone, "S# m以上"}},
    {"交通・接近条件", "", "林道等の配置、構造等の状態", {"S", "S", "S", "S", "S"}},
    {"交通・接近条件", "", "最寄市場までの接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"自然的条件", "標高・傾斜等の地勢の状態", "標高",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"自然的条件", "", "傾斜", {"E# 度未満", kNone, "S# 度以上 E# 度未満", kNone, "S# 度以上"}},
    {"自然的条件", "", "斜面の型", {"S", kNone, "S", kNone, "S"}},
    {"その他", "その他", "その他", {"S", kNone, "S", kNone, "S"}},
};

const std::vector<RowDef> kDen = {
    {"交通・接近条件", "交通の便否", "集落との接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "出荷的集荷地との接近性", {"E# m未満", kNone, "S# m以上 E# m未満", kNone, "S# m以上"}},
    {"交通・接近条件", "", "農道の状態",
     {"S# m以上", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "E# m未満"}},
    {"自然的条件", "地勢", "傾斜の方向", {"S 向又は3度未満の平坦地", kNone, "S 向以外の方向", kNone, "S 向"}},
    {"自然的条件", "", "傾斜の角度", {"E# 度未満", kNone, "S# 度以上 E# 度未満", kNone, "S# 度以上"}},
    {"その他", "その他", "その他", {"S", kNone, "S", kNone, "S"}},
};

// Unlike 田, 出荷的集荷地との接近性 and 傾斜の角度 take all five ranks here, and the lookup uses its five-step rule
// for them. The two tables cannot be merged.
const std::vector<RowDef> kHatake = {
    {"交通・接近条件", "交通の便否", "集落との接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "出荷的集荷地との接近性",
     {"E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上"}},
    {"交通・接近条件", "", "農道の状態",
     {"S# m以上", "S# m以上 E# m未満", "S# m以上 E# m未満", "S# m以上 E# m未満", "E# m未満"}},
    {"自然的条件", "地勢", "傾斜の方向", {"S 向又は3度未満の平坦地", "S 向", "S 向", "S 向", "S 向"}},
    {"自然的条件", "", "傾斜の角度",
     {"E# 度未満", "S# 度以上 E# 度未満", "S# 度以上 E# 度未満", "S# 度以上 E# 度未満", "S# 度以上"}},
    {"その他", "その他", "その他", {"S", kNone, "S", kNone, "S"}},
};

struct KindDef {
    const char* gridName;
    const std::vector<RowDef>* rows;
    // One past the last row with an item name: 12 for 住宅, whose row 12 is only dashes, and 6 for
    // 宅地見込地, which has five rows. Adding a row to a table means raising this number too.
    int wrapRow;
};

// Ordered by region kind, kind 1 first, since kindDef indexes it by position.
const KindDef kKinds[8] = {
    {"Spd_Jyutaku", &kJyutaku, 12}, {"Spd_Bessou", &kBessou, 7}, {"Spd_Shogyo", &kShogyo, 7},
    {"Spd_Kogyo", &kKogyo, 7},      {"Spd_Takumi", &kTakumi, 6}, {"Spd_Rinchi", &kRinchi, 9},
    {"Spd_Den", &kDen, 7},          {"Spd_Hatake", &kHatake, 7},
};

// The array access itself is unchecked, so the range test must come first. Layout and wrap both go
// through here and therefore refuse the same kinds.
const KindDef& kindDef(qint32 lnChiikiKbn) {
    if (lnChiikiKbn < 1 || lnChiikiKbn > 8)
        throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    return kKinds[lnChiikiKbn - 1];
}

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The value cell a marker stands for.
KijunCell valueKind(const QString& marker) {
    if (marker.endsWith(QLatin1Char('#')))
        return KijunCell::Num;
    if (marker.endsWith(QLatin1Char('-')))
        return KijunCell::Label;
    return KijunCell::Text;
}

// A word of one or two characters starting with S or E counts as a marker, so no caption word may
// have that shape.
bool isMarker(const QString& word) {
    return !word.isEmpty() && (word[0] == QLatin1Char('S') || word[0] == QLatin1Char('E')) && word.size() <= 2;
}

// The four cells of one rank from column b.
void addRank(KijunGridLayout& l, int b, int row, const QString& notation) {
    if (notation == u(kNone)) {
        l.cells.push_back({b, row, KijunCell::Label, notation, 4});
        return;
    }
    // Each marker redirects the caption words after it to its own side. For "S# m以上 E# m未満" this
    // gives from "S#" with "m以上" and to "E#" with "m未満"; at b = 4 they fill columns 4 to 7. A word
    // before the first marker would be dropped.
    QString from, to, afterFrom, afterTo;
    QString* caption = nullptr;
    for (const QString& word : notation.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (isMarker(word) && word[0] == QLatin1Char('S')) {
            from = word;
            caption = &afterFrom;
        } else if (isMarker(word)) {
            to = word;
            caption = &afterTo;
        } else if (caption) {
            *caption += (caption->isEmpty() ? QString() : QStringLiteral(" ")) + word;
        }
    }
    // Whichever branch runs, the cells cover exactly four columns, the from value stands at b and
    // the to value at b + 2. KijunChiikiValueCol counts on these places. The last branch takes it
    // that the notation has at least an E marker.
    if (!from.isEmpty() && !to.isEmpty()) {
        l.cells.push_back({b, row, valueKind(from)});
        l.cells.push_back({b + 1, row, KijunCell::Label, afterFrom});
        l.cells.push_back({b + 2, row, valueKind(to)});
        l.cells.push_back({b + 3, row, KijunCell::Label, afterTo});
    } else if (!from.isEmpty() && afterFrom.isEmpty()) {
        // A description alone takes the rank's whole width.
        l.cells.push_back({b, row, valueKind(from), QString(), 4});
    } else if (!from.isEmpty()) {
        // The to value lies inside the joined caption.
        l.cells.push_back({b, row, valueKind(from)});
        // Example: "S# m以上" at b = 4 puts the number in column 4 and the caption across columns 5
        // to 7.
        l.cells.push_back({b + 1, row, KijunCell::Label, afterFrom, 3});
    } else {
        // The from value lies inside a joined empty caption.
        l.cells.push_back({b, row, KijunCell::Label, QString(), 2});
        l.cells.push_back({b + 2, row, valueKind(to)});
        l.cells.push_back({b + 3, row, KijunCell::Label, afterTo});
    }
}

}  // namespace

bool IsKougaiRosenShogyo(const QString& szYoutoName) {
    return szYoutoName == QStringLiteral("郊外路線商業地域");
}

KijunGridLayout KijunChiikiLayout(qint32 lnChiikiKbn, const QString& szYoutoName) {
    // Raises for an unknown kind before anything is built. The use matters to kind 3 alone, and
    // the roadside table keeps the grid name Spd_Shogyo.
    const KindDef& kind = kindDef(lnChiikiKbn);
    const std::vector<RowDef>& rows =
        lnChiikiKbn == 3 && IsKougaiRosenShogyo(szYoutoName) ? kShogyoKougai : *kind.rows;
    KijunGridLayout l;
    l.name = QLatin1String(kind.gridName);
    l.cols = kKijunChiikiCols;
    l.rows = int(rows.size());
    // A header names its rank over the caption after the from value, the widest of its four
    // columns; the others stay blank rather than showing column letters.
    const QString blank = QStringLiteral(" ");
    // Three headers plus four per rank make 23, as do the widths below; both must match
    // kKijunChiikiCols. The rank names land on columns 5, 9, 13, 17 and 21.
    l.headers = QStringList{u("条件"), u("項目"), u("細項目")};
    for (const char* rank : {"優る", "やや優る", "普通", "やや劣る", "劣る"})
        l.headers << blank << u(rank) << blank << blank;
    l.colWidths = {7, 14, 20};
    for (int k = 0; k < 5; ++k)
        l.colWidths << 5 << 8 << 5 << 6;

    const int n = int(rows.size());
    for (int i = 0; i < n; ++i) {
        const RowDef& def = rows[std::size_t(i)];
        const int row = i + 1;
        // Equal conditions join in display; every row keeps its own text underneath.
        const bool condJoined = i > 0 && u(rows[std::size_t(i - 1)].jyoken) == u(def.jyoken);
        // Only the first row of a run gets the spanning cell. In the 住宅 table 街路条件 starts at row 1
        // and spans 4, and 交通・接近条件 starts at row 5 and spans 4.
        if (!condJoined) {
            int span = 1;
            while (i + span < n && u(rows[std::size_t(i + span)].jyoken) == u(def.jyoken))
                ++span;
            l.cells.push_back({1, row, KijunCell::Label, u(def.jyoken), 1, span});
        }
        // An empty group joins the one above it under the same condition.
        const bool groupJoined = condJoined && *def.group == '\0';
        // The span counts following rows with an empty group, but stops where the condition
        // changes. In 商業 the group of row 4 spans rows 4 to 6; row 7 also has an empty group, yet
        // its condition is その他, so it gets a blank cell of its own.
        if (!groupJoined) {
            int span = 1;
            while (i + span < n && *rows[std::size_t(i + span)].group == '\0' &&
                   u(rows[std::size_t(i + span)].jyoken) == u(def.jyoken))
                ++span;
            l.cells.push_back({2, row, KijunCell::Label, u(def.group), 1, span});
        }
        // Written even when empty, because SaveKijun reads this column in every row as part of the
        // key.
        l.cells.push_back({3, row, KijunCell::Label, u(def.komoku)});
        for (int k = 0; k < 5; ++k)
            addRank(l, kKijunChiikiFirstValueCol + 4 * k, row, u(def.ranks[std::size_t(k)]));
    }
    // The condition texts of joined rows, after the spans that cover them.
    for (int i = 1; i < n; ++i)
        if (u(rows[std::size_t(i - 1)].jyoken) == u(rows[std::size_t(i)].jyoken))
            l.cells.push_back({1, i + 1, KijunCell::Label, u(rows[std::size_t(i)].jyoken)});
    return l;
}

// The use is not needed, since both 商業 tables have seven rows. The end column 23 holds a caption;
// the last value stands in column 22.
KijunWrap KijunChiikiWrap(qint32 lnChiikiKbn) {
    return KijunWrap{kKijunChiikiFirstValueCol, kKijunChiikiCols, kindDef(lnChiikiKbn).wrapRow};
}

}  // namespace pel
