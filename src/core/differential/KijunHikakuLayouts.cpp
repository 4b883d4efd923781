#include "core/differential/KijunHikakuLayouts.h"

#include "core/platform/VbError.h"

#include <QStringList>

#include <vector>

namespace pel {

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// One row of a grid as the criteria table is designed: the condition shown (empty under a merged
// condition), the condition saved, item group, item, and the value cells in words:
//   D1, D2     entry of any text in column 4 (F_DATA1) or 6 (F_DATA2)
//   D1#, D2#   entry of digits only
//   a word     a caption in the next column; one followed by a gap joins the gap
//   "locked"   no entry cell
// "D1" alone is a single text value across columns 4 to 7.
struct RowDesign {
    const char* shown;
    const char* saved;
    const char* group;
    const char* item;
    const char* data;
};

// A cell that holds a value before anything is entered.
struct Preset {
    int col;
    int row;
    const char* text;
};

struct GridDesign {
    const char* name;
    std::vector<RowDesign> rows;
    std::vector<Preset> presets = {};
};

// The item "高低 　等高～": a half-width space, then an ideographic space (U+3000).
#define KOUTEI "高低 \u3000等高～"

const GridDesign kJyutaku{
    "Spd_Jyutaku",
    {
        {"街路条件", "街路条件", "接面街路の系統・構造等の状態", "系統及び連続性", "D1"},
        {"", "街路条件", "", "幅員", "D1# m以上 D2# m未満"},
        {"", "街路条件", "", "舗装", "D1"},
        {"交通・接近条件", "交通・接近条件", "交通施設との距離", "最寄駅への接近性", "D1# m以上 D2# m未満"},
        {"", "交通・接近条件", "商業施設との接近の程度", "最寄商業施設への接近性", "D1# m以上 D2# m未満"},
        {"", "交通・接近条件", "公共施設等との接近の程度", "幼稚園、小学校、公園、病院、官公署等へ接近性",
         "D1# m以上 D2# m未満"},
        {"", "交通・接近条件", "", "", "locked"},
        {"画地条件", "画地条件", "各画地の面積・高低", "地積", "D1# ㎡以上 D2# ㎡未満"},
        {"", "画地条件", "", KOUTEI, "D1# m D2"},
        {"その他", "その他", "", "", "locked"},
        {"", "その他", "", "", "locked"},
    },
};

// Row 6 takes no values for 郊外路線商業地域 (see KijunHikakuLayout).
const GridDesign kShogyo{
    "Spd_Shogyo",
    {
        {"街路条件", "街路条件", "接面街路の系統・構造等の状態", "系統及び連続性", "D1"},
        {"", "", "", "幅員", "D1# m以上 D2# m未満"},
        {"", "", "", "舗装", "D1"},
        {"", "", "", "歩道", "D1# m"},
        {"交通・接近条件", "交通・接近条件", "商業地域の中心への接近性等", "商業地域の中心への接近性",
         "D1# m以上 D2# m未満"},
        {"", "", "", "最寄駅への接近性", "D1# m以上 D2# m未満"},
        {"画地条件", "画地条件", "各画地の面積・高低", "地積", "D1# ㎡以上 D2# ㎡未満"},
        {"", "", "", KOUTEI, "D1# m D2"},
        {"その他", "その他", "", "", "locked"},
        {"", "その他", "", "", "locked"},
        {"", "", "", "", "locked"},
    },
};

const GridDesign kKogyo{
    "Spd_Kogyo",
    {
        {"街路条件", "街路条件", "接面街路の系統・構造等の状態", "系統及び連続性", "D1"},
        {"", "", "", "幅員", "D1# m以上 D2# m未満"},
        {"", "", "", "舗装", "D1 舗装率 D2 ％"},
        {"交通・接近条件", "交通・接近条件", "主要交通機関との距離等", "最寄交通機関との接近性", "D1# m以上 D2# m未満"},
        {"画地条件", "画地条件", "地積及び形状の良否", "地積", "D1# ㎡以上 D2# ㎡未満"},
        {"行政的条件", "行政的条件", "行政上の規制の程度", "行政上の規制の程度", "D1"},
        {"その他", "その他", "", "", "locked"},
        {"", "その他", "", "", "locked"},
        {"", "", "", "", "locked"},
    },
};

const GridDesign kTakumi{
    "Spd_Takumi",
    {
        {"画地条件", "画地条件", "道路との関係位置", "道路の位置、規模、系統等", "D1"},
        {"", "", "画地の形状等", "画地の形状、間口、奥行等", "D1"},
        {"", "", "その他", "高圧線下地", "D1"},
        {"行政的条件", "行政的条件", "公法上の規制の程度", "用途地域", "D1"},
        {"", "", "", "建ぺい率", "D1# %"},
        {"", "行政的条件", "", "容積率", "D1# %"},
        {"その他", "その他", "地盤・地質・地勢等の状態", "地盤の高低、地質、地勢等", "D1"},
        {"", "", "", "", "locked"},
    },
};

const GridDesign kRinchi{
    "Spd_Rinchi",
    {
        {"交通・接近条件", "交通・接近条件", "交通の便否及び林産物搬出の便否", "最寄駅への接近性", "D1# m以上 D2# m未満"},
        {"", "", "", "最寄集落への接近性", "D1# m以上 D2# m未満"},
        {"", "", "", "搬出施設の構造", "D1# m以上 D2# m未満"},
        {"", "", "", "搬出地点までの距離", "D1# km以上 D2# km未満"},
        {"", "", "", "搬出地点から最寄市場までの距離", "D1# km以上 D2# km未満"},
        {"自然的条件", "自然的条件", "標高・傾斜等の地勢の状態", "標高", "D1# m以上 D2# m未満"},
        {"", "", "", "方位", "D1 D2"},
        {"", "", "", "傾斜", "D1# 度以上 D2# 度未満"},
        {"その他", "その他", "その他", "その他", "D1"},
    },
    {{4, 7, " "}, {6, 7, " "}},
};

const GridDesign kDen{
    "Spd_Den",
    {
        {"交通・接近条件", "交通・接近条件", "集落との接近の程度及び農道の状態", "集落との接近性", "D1# m以上 D2# m未満"},
        {"", "", "", "農道の状態", "D1# m以上 D2# m未満"},
        {"自然的条件", "自然的条件", "日照の状態", "日照の良否", "D1"},
        {"", "", "土壌の状態", "土壌の良否", "D1"},
        {"", "", "", "礫の多少", "D1"},
        {"", "", "かんがい排水の状態", "かんがいの良否", "D1"},
        {"", "", "", "排水の良否", "D1"},
        {"", "", "災害の危険性", "水害の危険性", "D1 D2"},
        {"", "", "", "その他の災害の危険性", "D1 D2"},
        {"画地条件", "画地条件", "耕うんの難易", "障害物による障害度", "D1"},
        {"", "", "管理の程度", "管理の程度", "D1 D2"},
        {"その他", "その他", "その他", "その他", "D1"},
    },
    {{4, 10, " "}},
};

const GridDesign kHatake{
    "Spd_Hatake",
    {
        {"交通・接近条件", "交通・接近条件", "集落との接近の程度及び農道の状態", "集落との接近性", "D1# m以上 D2# m未満"},
        {"", "", "", "農道の状態", "D1# m以上 D2# m未満"},
        {"自然的条件", "自然的条件", "日照の状態", "日照の良否", "D1"},
        {"", "", "土壌の状態", "土壌の良否", "D1"},
        {"", "", "", "礫の多少", "D1"},
        {"", "", "", "作土の深さ", "基層まで D2# cm"},
        {"", "", "", "排水の良否", "D1"},
        {"", "", "災害の危険性", "災害の危険性", "D1 D2"},
        {"画地条件", "画地条件", "耕うんの難易", "障害物による障害の程度", "D1"},
        {"", "", "管理の程度", "管理の程度", "D1 D2"},
        {"その他", "その他", "その他", "その他", "D1"},
    },
};

#undef KOUTEI

[[noreturn]] void badDesign() {
    throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

// The value cells of one row from their words (RowDesign).
void addValueCells(KijunGridLayout& l, int row, const QString& words) {
    if (words == QLatin1String("locked"))
        return;
    const QStringList tokens = words.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens == QStringList{QStringLiteral("D1")}) {
        l.cells.push_back({kKijunHikakuData1Col, row, KijunCell::Text, {}, kKijunHikakuCols - kKijunHikakuData1Col + 1});
        return;
    }
    int col = kKijunHikakuData1Col;
    qsizetype lastCaption = -1;
    for (const QString& token : tokens) {
        const bool d1 = token.startsWith(QLatin1String("D1"));
        if (d1 || token.startsWith(QLatin1String("D2"))) {
            const int at = d1 ? kKijunHikakuData1Col : kKijunHikakuData2Col;
            if (at < col)
                badDesign();
            if (at > col && lastCaption >= 0)
                l.cells[lastCaption].cols += at - col;
            l.cells.push_back({at, row, token.endsWith(QLatin1Char('#')) ? KijunCell::Num : KijunCell::Text});
            col = at + 1;
            lastCaption = -1;
        } else {
            l.cells.push_back({col, row, KijunCell::Label, token});
            lastCaption = l.cells.size() - 1;
            ++col;
        }
    }
    if (col > kKijunHikakuCols + 1)
        badDesign();
}

KijunGridLayout layoutOf(const GridDesign& design) {
    KijunGridLayout l;
    l.name = QLatin1String(design.name);
    l.cols = kKijunHikakuCols;
    l.rows = int(design.rows.size());
    // The data header stands over columns 4 to 7; a blank keeps the others from showing letters.
    l.headers = {u("条件"), u("項目"), u("細項目"), u("ﾃﾞｰﾀ"), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" ")};
    l.colWidths = {12, 24, 30, 16, 6, 16, 6};
    const std::vector<RowDesign>& rows = design.rows;
    // The end (exclusive, 0-based) of the merged condition that starts at row i.
    auto jyokenEnd = [&](size_t i) {
        size_t e = i + 1;
        while (e < rows.size() && !*rows[e].shown)
            ++e;
        return e;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const RowDesign& d = rows[i];
        const int r = int(i) + 1;
        if (*d.shown) {
            if (QString::fromUtf8(d.shown) != QString::fromUtf8(d.saved))
                badDesign();
            l.cells.push_back({1, r, KijunCell::Label, u(d.shown), 1, int(jyokenEnd(i) - i)});
            // An item group joins the empty item groups below it within its condition.
            const size_t end = jyokenEnd(i);
            for (size_t g = i; g < end;) {
                size_t h = g + 1;
                if (*rows[g].group)
                    while (h < end && !*rows[h].group)
                        ++h;
                l.cells.push_back({2, int(g) + 1, KijunCell::Label, u(rows[g].group), 1, int(h - g)});
                g = h;
            }
        } else {
            // Under the merged condition: the row's own condition, saved but not shown.
            l.cells.push_back({1, r, KijunCell::Label, u(d.saved)});
        }
        l.cells.push_back({3, r, KijunCell::Label, u(d.item)});
        addValueCells(l, r, u(d.data));
    }
    for (const Preset& p : design.presets) {
        bool found = false;
        for (KijunGridCell& c : l.cells) {
            if (c.col == p.col && c.row == p.row && c.kind != KijunCell::Label) {
                c.text = u(p.text);
                found = true;
            }
        }
        if (!found)
            badDesign();
    }
    return l;
}

KijunGridLayout bessouLayout() {
    KijunGridLayout l;
    l.name = QStringLiteral("Spd_Bessou");
    l.cols = kKijunBessouCols;
    l.rows = kKijunBessouRows;
    l.headers = {u("条件"), u("項目"), u("細項目"), u("ﾃﾞｰﾀ")};
    l.colWidths = {12, 26, 26, 40};
    const QStringList& jyoken = KijunBessouJyoken();
    for (int g = 0; g < jyoken.size(); ++g) {
        const int top = g * kKijunBessouGroupRows + 1;
        l.cells.push_back({1, top, KijunCell::Label, jyoken[g], 1, kKijunBessouGroupRows});
        // Every line of the group keeps its condition, under which it is saved.
        for (int r = top + 1; r < top + kKijunBessouGroupRows; ++r)
            l.cells.push_back({1, r, KijunCell::Label, jyoken[g]});
    }
    for (int r = 1; r <= kKijunBessouEntryRows; ++r)
        for (int c = 2; c <= kKijunBessouCols; ++c)
            l.cells.push_back({c, r, KijunCell::Text});
    return l;
}

}  // namespace

QString KijunKogaiRosenShogyo() {
    return u("郊外路線商業地域");
}

const QStringList& KijunBessouJyoken() {
    static const QStringList jyoken{u("街路条件"), u("交通・接近条件"), u("画地条件"), u("その他")};
    return jyoken;
}

KijunGridLayout KijunHikakuLayout(qint32 lnChiikiKbn, const QString& szYoutoName) {
    switch (lnChiikiKbn) {
    case 1: return layoutOf(kJyutaku);
    case 2: return bessouLayout();
    case 3: {
        KijunGridLayout l = layoutOf(kShogyo);
        // 郊外路線商業地域 has no nearest station to rate: row 6 keeps its captions, not its entries.
        if (szYoutoName == KijunKogaiRosenShogyo())
            l.cells.removeIf([](const KijunGridCell& c) { return c.row == 6 && c.kind == KijunCell::Num; });
        return l;
    }
    case 4: return layoutOf(kKogyo);
    case 5: return layoutOf(kTakumi);
    case 6: return layoutOf(kRinchi);
    case 7: return layoutOf(kDen);
    case 8: return layoutOf(kHatake);
    default: badDesign();
    }
}

}  // namespace pel
