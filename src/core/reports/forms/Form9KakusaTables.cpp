// The nine form-9 differential pages as data: their templates, circle marks, conditions and items
// in page order. The templates are laid out from these tables and the fillers read them, so a page
// and its template cannot drift.

#include "core/reports/forms/Form9Kakusa.h"

#include "core/platform/VbError.h"

namespace pel::form9 {

namespace {

// Holds the differential pages 9-2 to 9-11 as data and chooses the page for an area. makePages()
// builds each page from its conditions and their items, with plain(), factor() and with() as
// shorthand. kakusaPages() keeps the result for the life of the program, and both lookups return
// entries of that one list: kakusaPageFor() turns a region kind and use name into a page number
// and passes it to kakusaPage(). combinedItems() and speciesItems() list the engine items behind
// cells that draw on several of them.
const QString kGairo = QStringLiteral("街路条件");
const QString kKotsu = QStringLiteral("交通・接近条件");
const QString kKankyo = QStringLiteral("環境条件");
const QString kKakuchi = QStringLiteral("画地条件");
const QString kGyosei = QStringLiteral("行政的条件");
const QString kSonota = QStringLiteral("その他条件");
const QString kShizen = QStringLiteral("自然的条件");

// A condition of items of the plain item rule.
KakusaJyoken plain(const QString& name, const QStringList& items, bool factor = false) {
    // Inside this body the parameter factor hides the function of the same name. Items start with
    // the cell rule Item and keep the order of the list, because the numbering on the page follows
    // it.
    KakusaJyoken j{name, factor, {}};
    for (const QString& item : items)
        j.items.append(KakusaItem{item});
    return j;
}
// Items of such a condition show as 1 + d / 100, so a differential of -5 prints as 0.95.
KakusaJyoken factor(const QString& name, const QStringList& items) {
    return plain(name, items, true);
}
// Changes its own copy of the condition and returns it, which lets calls be nested. The name must
// equal an item's text exactly; if none matches, the condition comes back unchanged and no error
// is raised.
KakusaJyoken with(KakusaJyoken j, const QString& komoku, KakusaCell cell) {
    for (KakusaItem& item : j.items) {
        if (item.komoku == komoku)
            item.cell = cell;
    }
    return j;
}

// A caption for the cell, not an engine key; the amounts come from the keys in combinedItems().
const QString kCombined = QStringLiteral("管理の程度");
// The road of prospective residential land: its cell prints the fronting row when that is rated.
const QString kRoad = QStringLiteral("道路の位置・規模・系統等");

// Item numbers run on through the conditions of a page, so an inserted item shifts the place names
// of those after it. Apart from the Combined caption the item texts are engine keys, so spelling
// and character width count.
QList<KakusaPage> makePages() {
    QList<KakusaPage> pages;
    // The first three conditions take items 1 to 13, so 地積 is item 14 with the place F_DATA14_i,
    // and the last item is number 33. After six conditions the total is numbered 7.
    pages.append(KakusaPage{
        QStringLiteral("9-2"), QStringLiteral("Rpt_09-02_Jyutaku_09"), QStringLiteral("住宅地域"),
        {"優良住宅地域", "標準住宅地域", "混在住宅地域", "農家集落地域"}, true,
        {plain(kGairo, {"系統及び連続性", "幅員", "舗装"}),
         plain(kKotsu, {"最寄駅への接近性", "最寄商業施設への接近性", "公共施設等の接近性"}),
         plain(kKankyo, {"日照・温度・湿度・通風等", "地勢・地質・地盤等", "隣接地の利用状況", "上水道", "下水道",
                         "都市ガス等", "危険施設・処理施設等の有無"}),
         factor(kKakuchi, {"地積", "間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "方位",
                           "高低", "角地", "準角地", "二方路", "三方路", "袋地", "無道路地", "崖地等", "私道減価",
                           "高圧線下地"}),
         plain(kGyosei, {"用途地域等の地域・地区等"}), plain(kSonota, {"その他"})}});
    // The empty list means that this page has no use names to circle. ﾚｸﾘｪｰｼｮﾝ is half-width
    // within its key and has to stay so.
    pages.append(KakusaPage{
        QStringLiteral("9-3"), QStringLiteral("Rpt_09-03_Bessou_09"), QStringLiteral("別荘地域"), {}, true,
        {plain(kGairo, {"接面道路の系統構造等の状態"}),
         plain(kKotsu, {"交通施設への接近性", "利便施設・ﾚｸﾘｪｰｼｮﾝ施設への接近性"}),
         plain(kKankyo, {"眺望の良否", "日照・通風等の良否", "植木等自然環境の良否", "地質・地盤等の良否", "上水道",
                         "下水道", "温泉", "危険施設・処理施設への接近の程度", "洪水・地すべり等災害発生の危険性",
                         "騒音・振動等公害発生の程度"}),
         factor(kKakuchi, {"傾斜の程度", "地積", "形状", "接面道路との関係"}),
         plain(kGyosei, {"自然公園法等による規制の程度", "その他の規制"}), plain(kSonota, {"その他"})}});
    // The nested with() calls each change one item of 街路条件. その他 occurs twice, as item 27 under
    // 画地条件 and item 29 under その他条件, so an item text identifies an item only together with its
    // condition.
    pages.append(KakusaPage{
        QStringLiteral("9-4"), QStringLiteral("Rpt_09-04_Shogyo_09"), QStringLiteral("商業地域"),
        {"高度商業地域", "準高度商業地域", "普通商業地域", "近隣商業地域"}, false,
        {with(with(plain(kGairo, {"系統及び連続性", "幅員", "舗装", "歩道"}), QStringLiteral("舗装"),
                   KakusaCell::MarkedUses),
              QStringLiteral("歩道"), KakusaCell::MarkedUses),
         plain(kKotsu, {"商業地域の中心への接近性", "最寄駅への接近性"}),
         plain(kKankyo, {"客足の流動性", "隣接不動産等の周囲の状態", "地盤"}),
         factor(kKakuchi, {"間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "地積過大",
                           "面大増価", "地積過小", "高低", "角地", "二方路", "三方路", "四方路", "袋地", "無道路地",
                           "崖地等", "その他"}),
         plain(kGyosei, {"用途地域等の地域・地区等"}), plain(kSonota, {"その他"})}});
    // 歩道 follows the plain item rule here, unlike on 9-4, where it depends on the use name.
    pages.append(KakusaPage{
        QStringLiteral("9-5"), QStringLiteral("Rpt_09-05_Kougai_09"), QStringLiteral("郊外路線商業地域"), {}, false,
        {plain(kGairo, {"系統及び連続性", "幅員", "歩道", "構造", "勾配・カーブ"}),
         plain(kKotsu, {"中心商業施設への接近性"}),
         plain(kKankyo, {"客足の流動性", "隣接不動産等の周囲の状態", "地盤"}),
         factor(kKakuchi, {"間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "地積", "高低",
                           "角地", "二方路", "三方路", "四方路"}),
         plain(kGyosei, {"用途地域等の地域・地区等"}), plain(kSonota, {"その他"})}});
    pages.append(KakusaPage{
        QStringLiteral("9-6"), QStringLiteral("Rpt_09-06_Kougyokoujyo_09"), QStringLiteral("工業地域"),
        {"大工場地域", "中小工場地域"}, false,
        {plain(kGairo, {"系統及び連続性", "幅員", "舗装"}),
         plain(kKotsu, {"最寄交通機関との接近性", "地域内における位置関係", "鉄道専用引込線", "専用岸壁"}),
         plain(kKankyo, {"工業用水", "工業排水", "電力等の動力資源", "上下水道ガス等", "地勢・地質・地盤等",
                         "造成の程度"}),
         factor(kKakuchi, {"地積", "形状", "接面道路との関係-方路"}), plain(kGyosei, {"用途地域等の地域・地区等"}),
         plain(kSonota, {"その他"})}});
    // Conditions are numbered by position, not by kind: 画地条件 is condition 1 here but condition 4
    // on 9-2. All three conditions print as factors.
    pages.append(KakusaPage{
        QStringLiteral("9-7"), QStringLiteral("Rpt_09-07_Mikomi_09"), QStringLiteral("宅地見込地地域"),
        {"大中規模開発地域", "小規模開発地域"}, false,
        {with(factor(kKakuchi, {kRoad, "画地の形状・間口・奥行等", "高圧線下地-総面積に対し"}), kRoad, KakusaCell::Road),
         factor(kGyosei, {"用途地域等の地域・地区等"}), factor(kSonota, {"地盤の高低等", "その他"})}});
    // The road item sits under 街路条件 here, not under 画地条件 as on 9-7. 環境条件 is the one condition of
    // this page that is not a factor.
    pages.append(KakusaPage{
        QStringLiteral("9-8"), QStringLiteral("Rpt_09-08_MikomiShoukibo_09"), QStringLiteral("宅地見込地地域（小規模開発）"),
        {}, false,
        {with(factor(kGairo, {kRoad}), kRoad, KakusaCell::Road), plain(kKankyo, {"住宅地域等の性格規模等", "市街化進行の程度"}),
         factor(kKakuchi, {"地積", "間口狭小", "奥行逓減", "奥行短小", "奥行長大", "不整形地", "三角地", "角地",
                           "準角地", "二方路", "三方路", "袋地", "崖地等", "私道減価", "高圧線下地"}),
         factor(QStringLiteral("宅地造成条件"), {"難易及び必要の程度（価格水準低）", "宅地としての有効利用度"}),
         factor(kGyosei, {"用途地域等の地域・地区等"}), factor(kSonota, {"地盤の高低等", "その他"})}});
    // None of these conditions is a factor. 幅員 stands under 交通・接近条件 because the page has no 街路条件,
    // and 方位 is rated a second time through speciesItems().
    pages.append(KakusaPage{
        QStringLiteral("9-9"), QStringLiteral("Rpt_09-09_Rinchi_09"), QStringLiteral("林地地域"),
        {"都市近郊林地地域", "農村林地地域", "林業本場林地地域", "山村奥地林地地域"}, false,
        {plain(kKotsu, {"最寄駅への接近性", "最寄集落への接近性", "幅員", "搬出地点までの距離",
                        "搬出地点から最寄市場までの距離"}),
         with(plain(kShizen, {"積雪", "風", "標高", "方位", "傾斜", "斜面の位置", "斜面の型", "土壌の良否"}),
              QStringLiteral("方位"), KakusaCell::Species),
         plain(QStringLiteral("宅地化条件"), {"宅地化等の影響"}),
         plain(kGyosei, {"国立・国定・県立公園、保安林・砂防・指定地等", "その他の規制"}), plain(kSonota, {"その他"})}});
    // The caption is item 14, a single number and cell for the five engine items it sums.
    pages.append(KakusaPage{
        QStringLiteral("9-10"), QStringLiteral("Rpt_09-10_Tachi_09"), QStringLiteral("田地地域"), {}, false,
        {plain(kKotsu, {"最寄集落への接近性", "幅員"}),
         plain(kShizen, {"日照の良否", "土壌の良否", "保水の良否", "礫の多少", "かんがいの良否", "排水の良否",
                         "水害の危険性", "その他の災害の危険性"}),
         with(factor(kKakuchi, {"地積", "形状", "障害物による障害度", kCombined}), kCombined, KakusaCell::Combined),
         plain(kGyosei, {"行政上の規制の程度", "補助金・融資金等の助成の程度"}), plain(kSonota, {"その他"})}});
    // Two fewer 自然的条件 items than on 9-10 make the combined cell item 12 here, so its place name
    // differs between the two pages.
    pages.append(KakusaPage{
        QStringLiteral("9-11"), QStringLiteral("Rpt_09-11_Hatakechi_09"), QStringLiteral("畑地地域"), {}, false,
        {plain(kKotsu, {"最寄集落への接近性", "幅員"}),
         plain(kShizen, {"日照の良否", "土壌の良否", "礫の多少", "作土の深さ", "排水の良否", "災害の危険性"}),
         with(factor(kKakuchi, {"地積", "傾斜の角度", "形状不整及び障害物による障害の程度", kCombined}), kCombined,
              KakusaCell::Combined),
         plain(kGyosei, {"行政上の規制の程度", "補助金・融資金等の助成の程度"}), plain(kSonota, {"その他"})}});
    return pages;
}

}  // namespace

// Built on the first call from the constants above, which have to be initialised by then. The list
// does not change afterwards, so references and pointers to its pages stay valid.
const QList<KakusaPage>& kakusaPages() {
    static const QList<KakusaPage> pages = makePages();
    return pages;
}

// Compares the full text, so "9-5" is found and "5" is not; an unknown number throws instead of
// falling back to some page.
const KakusaPage& kakusaPage(const QString& page) {
    for (const KakusaPage& p : kakusaPages()) {
        if (p.page == page)
            return p;
    }
    throw VbError(vberr::InvalidProcedureCall, QStringLiteral("Invalid procedure call or argument"));
}

// Matched as whole strings, full-width brackets included. The bare 小規模開発地域, a circle name of 9-7,
// is not in the list and so prints on 9-7.
const QStringList& shoukiboYoutos() {
    static const QStringList uses{"小規模開発地域（標準住宅地域）", "小規模開発地域（混在住宅地域）",
                                  "小規模開発地域（農家集落地域）", "小規模開発地域（郊外路線商業地域）"};
    return uses;
}

QString kougaiYouto() {
    return QStringLiteral("郊外路線商業地域");
}

// Only kinds 3 and 5 look at the use name: kind 3 with 郊外路線商業地域 gives 9-5 and with other text,
// even empty, 9-4, while kind 5 falls back to 9-7. The numbers passed on are all in the table, so
// the lookup does not throw for them. Callers have to test for nullptr, which a kind outside 1 to
// 8 returns.
const KakusaPage* kakusaPageFor(qint32 eChiikiKbn, const QString& youto) {
    switch (eChiikiKbn) {
    case 1: return &kakusaPage(QStringLiteral("9-2"));
    case 2: return &kakusaPage(QStringLiteral("9-3"));
    case 3: return &kakusaPage(youto == kougaiYouto() ? QStringLiteral("9-5") : QStringLiteral("9-4"));
    case 4: return &kakusaPage(QStringLiteral("9-6"));
    case 5: return &kakusaPage(shoukiboYoutos().contains(youto) ? QStringLiteral("9-8") : QStringLiteral("9-7"));
    case 6: return &kakusaPage(QStringLiteral("9-9"));
    case 7: return &kakusaPage(QStringLiteral("9-10"));
    case 8: return &kakusaPage(QStringLiteral("9-11"));
    default: return nullptr;
    }
}

// Rewording an entry changes which engine items are summed on 9-10 and 9-11, not just a printed
// text.
const QStringList& combinedItems() {
    static const QStringList items{"価格水準が低い地域", "価格水準が中位の地域", "価格水準が高い地域", "高圧線下地減価",
                                   "無道路地減価"};
    return items;
}

// 方位-広葉樹 has to stay last because it doubles as the fallback; a species added after it would take
// over that role.
const QStringList& speciesItems() {
    static const QStringList items{"方位-スギ", "方位-ヒノキ", "方位-マツ", "方位-広葉樹"};
    return items;
}

}  // namespace pel::form9
