/*
 * Checks the built-in catalogue of factor items: which items each table of region kind, use name
 * and factor kind holds, and what ranks, criteria titles, cell types, bounds and choice lists an
 * item carries. SeekJyokenKomoku selects a table, SeekYouinData a table and one item of it, and
 * the getters then answer for that selection, so a test has to seek before it reads. Items, ranks
 * and columns count from 1, and a position outside the range answers empty, 0 or false. The last
 * test feeds rows straight into expandKomokuLists, which turns the row notation into tables.
 */
#include "core/factor/ClsKomokuData.h"
#include "core/factor/KomokuCatalogue.h"
#include "core/records/MduPelvaro.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace pel;

namespace {

// Decodes the literal as UTF-8 whatever the locale, since use, condition and item names are
// Japanese and the catalogue compares them exactly.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// An item of the catalogue, as callers name it.
struct ItemRef {
    // Region kind, 1 to 8 in the catalogue. With youto and youin it names a table; jyoken and
    // komoku together name the item in that table.
    qint32 chiiki;
    const char* youto;
    qint32 youin;
    const char* jyoken;
    const char* komoku;
};

// Text for failure messages, for example "1 標準住宅地域 1 街路条件/幅員", so that a failing row of a long
// case table can be told from its neighbours.
std::string describe(const ItemRef& i) {
    return std::to_string(i.chiiki) + " " + i.youto + " " + std::to_string(i.youin) + " " + i.jyoken + "/" + i.komoku;
}

// Selects the item for the calls that follow. ASSERT_TRUE needs a function returning void and
// leaves only this helper: when the seek fails, the failure is recorded and the calling test runs
// on with whatever the seek left selected.
void seek(ClsKomokuData& catalogue, const ItemRef& i) {
    ASSERT_TRUE(catalogue.SeekYouinData(i.chiiki, u(i.youto), i.youin, u(i.jyoken), u(i.komoku))) << describe(i);
}

// The enabled criteria cells of the selected item, one group of columns per rank row:
// "1100,1111,1100" (1 enabled, 0 disabled).
QString enableMatrix(const ClsKomokuData& catalogue) {
    // RankCnt gives the number of groups and JyokenTitleCnt the digits in each. An item without
    // ranks yields an empty text, and one with five ranks but no columns yields ",,,,", four
    // commas between five empty groups.
    QStringList rows;
    for (qint32 row = 1; row <= catalogue.RankCnt(); ++row) {
        QString cells;
        // Enable takes the column first and the rank row second, although the cells are written
        // out row by row here.
        for (qint32 column = 1; column <= catalogue.JyokenTitleCnt(); ++column)
            cells += catalogue.Enable(column, row) ? QLatin1Char('1') : QLatin1Char('0');
        rows << cells;
    }
    return rows.join(QLatin1Char(','));
}

}  // namespace

// Every table of every use of every region kind holds the number of items the catalogue states,
// and the catalogue holds nothing else.
TEST(ClsKomokuData, ItemCountOfEveryTable) {
    struct Case {
        qint32 chiiki;
        const char* youto;
        // Expected item count of the table for factor kind 1; regional is the count for factor
        // kind 2.
        qint32 individual;
        qint32 regional;
    };
    // Twenty-four uses with two factor kinds give the 48 tables counted below. The counts add up
    // to 576 individual and 572 regional items, together the 1148 of the total check, so a changed
    // count here has to change that total too.
    const Case cases[] = {
        {1, "優良住宅地域", 35, 25},
        {1, "標準住宅地域", 35, 26},
        {1, "混在住宅地域", 35, 26},
        {1, "農家集落地域", 33, 26},
        {2, "別荘地域", 20, 24},
        {3, "高度商業地域", 28, 32},
        {3, "準高度商業地域", 28, 32},
        {3, "普通商業地域", 29, 35},
        {3, "近隣商業地域", 28, 35},
        {3, "郊外路線商業地域", 23, 22},
        {4, "大工場地域", 16, 21},
        {4, "中小工場地域", 16, 20},
        {5, "大中規模開発地域", 9, 25},
        {5, "小規模開発地域", 9, 25},
        {5, "小規模開発地域（標準住宅地域）", 28, 25},
        {5, "小規模開発地域（混在住宅地域）", 28, 25},
        {5, "小規模開発地域（農家集落地域）", 28, 25},
        {5, "小規模開発地域（郊外路線商業地域）", 28, 25},
        {6, "都市近郊林地地域", 20, 18},
        {6, "農村林地地域", 20, 18},
        {6, "林業本場林地地域", 20, 18},
        {6, "山村奥地林地地域", 20, 18},
        {7, "田地地域", 21, 14},
        {8, "畑地地域", 19, 12},
    };
    ClsKomokuData catalogue;
    qint32 tables = 0;
    qint32 items = 0;
    // The only check in this test on the length of the rank lists: a rank gained or dropped in an
    // item shows up as a total other than 4370.
    qint32 ranks = 0;
    for (const Case& c : cases) {
        for (qint32 youin = 1; youin <= 2; ++youin) {
            SCOPED_TRACE(std::to_string(c.chiiki) + " " + c.youto + " " + std::to_string(youin));
            // Stops at the first table that is not found, because the item loop below would then
            // run over no items and the totals would say nothing.
            ASSERT_TRUE(catalogue.SeekJyokenKomoku(c.chiiki, u(c.youto), youin));
            EXPECT_EQ(catalogue.KomokuCnt(), youin == 1 ? c.individual : c.regional);
            ++tables;
            // Taken before the loop, because SeekYouinData selects the table anew on each pass.
            const qint32 count = catalogue.KomokuCnt();
            items += count;
            for (qint32 i = 1; i <= count; ++i) {
                // Feeds the table's own names back as a key, which proves that each listed item
                // can be found again, and selects it so that RankCnt answers for it. Both names
                // are read from the selected table before the call changes the selection.
                ASSERT_TRUE(catalogue.SeekYouinData(c.chiiki, u(c.youto), youin, catalogue.JyokenName(i),
                                                    catalogue.KomokuName(i)));
                ranks += catalogue.RankCnt();
            }
        }
    }
    EXPECT_EQ(tables, 48);
    EXPECT_EQ(items, 1148);
    EXPECT_EQ(ranks, 4370);
    // The other direction: the cases above reach 48 tables, so with exactly 48 in the catalogue
    // none can lie outside them.
    EXPECT_EQ(komokuCatalogueTables().size(), 48u);

    // In the order of the use-name lists: each region kind's uses, individual before regional.
    size_t next = 0;
    // Walks the use-name lists, whose end index is included, and advances next once per factor
    // kind. Indexes 0 and 1 are thus the individual and regional tables of the first use of region
    // kind 1, 2 and 3 those of its second use.
    for (qint16 kind = 1; kind <= 8; ++kind)
        for (qint16 i = GetYoutoStartIndex(kind); i <= GetYoutoEndIndex(kind); ++i)
            for (qint32 youin = 1; youin <= 2; ++youin, ++next) {
                const KomokuTable& table = komokuCatalogueTables()[next];
                EXPECT_EQ(table.ChiikiKbn, kind);
                EXPECT_EQ(table.YoutoName, GetYoutoName(kind, i));
                EXPECT_EQ(table.YouinKbn, youin);
            }
}

// Keys match exactly: no trimming, no other region or factor kind, full-width parentheses only.
TEST(ClsKomokuData, SeekJyokenKomokuMatchesTheKeyExactly) {
    struct Case {
        qint32 chiiki;
        const char* youto;
        qint32 youin;
        bool found;
        // Items of the selected table, or 0 when the key finds none and nothing may stay selected.
        qint32 count;
    };
    // The near misses differ from a valid key in details such as a blank before or after the name,
    // factor kind 0 or 3 instead of 1 or 2, a use looked up under region kind 2 or 9, or
    // half-width instead of full-width parentheses.
    const Case cases[] = {
        {1, "標準住宅地域", 1, true, 35},
        {1, "農家集落地域", 1, true, 33},
        {1, "標準住宅地域 ", 1, false, 0},
        {1, " 標準住宅地域", 1, false, 0},
        {1, "(全ての用途)", 1, false, 0},
        {1, "標準住宅地域", 3, false, 0},
        {1, "標準住宅地域", 0, false, 0},
        {2, "標準住宅地域", 1, false, 0},
        {9, "標準住宅地域", 1, false, 0},
        {1, "", 1, false, 0},
        {5, "小規模開発地域（標準住宅地域）", 1, true, 28},
        {5, "小規模開発地域(標準住宅地域)", 1, false, 0},
        {5, "小規模開発地域（郊外路線商業地域）", 2, true, 25},
        {2, "別荘地域", 2, true, 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chiiki) + " [" + c.youto + "] " + std::to_string(c.youin));
        ClsKomokuData catalogue;
        // Selecting the 21 items of 田地地域 first makes a failed seek visible: it has to drop that
        // table, giving a count of 0, instead of leaving it readable.
        ASSERT_TRUE(catalogue.SeekJyokenKomoku(7, u("田地地域"), 1));  // a table selected before
        EXPECT_EQ(catalogue.SeekJyokenKomoku(c.chiiki, u(c.youto), c.youin), c.found);
        EXPECT_EQ(catalogue.KomokuCnt(), c.count);
        // Position 1 exists in the table selected before, so an empty answer shows that the names
        // no longer come from it.
        if (!c.found) {
            EXPECT_EQ(catalogue.JyokenName(1), QString());
            EXPECT_EQ(catalogue.KomokuName(1), QString());
            EXPECT_EQ(catalogue.RankString(1), QString());
        }
    }
}

// The selected item index outlives the table it was found in, as callers rely on.
TEST(ClsKomokuData, SelectionPersistsBetweenCalls) {
    ClsKomokuData catalogue;
    // Selecting a table alone does not select an item: the rank getters stay at 0 and false until
    // SeekYouinData has found one.
    ASSERT_TRUE(catalogue.SeekJyokenKomoku(1, u("標準住宅地域"), 1));
    EXPECT_EQ(catalogue.RankCnt(), 0) << "a fresh instance has no item selected";
    EXPECT_FALSE(catalogue.GetRankEnable());

    // Leaves item index 2 behind, the value the following steps rely on; 幅員 has five ranks in this
    // table.
    seek(catalogue, {1, "標準住宅地域", 1, "街路条件", "幅員"});
    EXPECT_EQ(catalogue.RankCnt(), 5);

    // Item 2 of another table: 幅員 of 農家集落地域, three ranks.
    ASSERT_TRUE(catalogue.SeekJyokenKomoku(1, u("農家集落地域"), 1));
    // The count falls from 5 to 3 although only the table was changed, since the getters read item
    // 2 of whatever table is selected.
    EXPECT_EQ(catalogue.RankCnt(), 3);
    EXPECT_EQ(catalogue.JyokenTitleCnt(), 4);

    // No table: nothing answers, but the item index stays for the next table.
    EXPECT_FALSE(catalogue.SeekYouinData(1, u("(全ての用途)"), 1, u("街路条件"), u("幅員")));
    EXPECT_EQ(catalogue.KomokuCnt(), 0);
    EXPECT_EQ(catalogue.RankCnt(), 0);
    ASSERT_TRUE(catalogue.SeekJyokenKomoku(1, u("優良住宅地域"), 1));
    EXPECT_EQ(catalogue.Rank(1), u("優る"));
    EXPECT_EQ(catalogue.JyokenTitle(1), u("m以上"));

    // The table but not the item: the table stays selected, no item is.
    for (const char* komoku : {"幅員 ", "存在しない項目", ""}) {
        seek(catalogue, {1, "標準住宅地域", 1, "街路条件", "幅員"});
        EXPECT_FALSE(catalogue.SeekYouinData(1, u("標準住宅地域"), 1, u("街路条件"), u(komoku)));
        EXPECT_EQ(catalogue.KomokuCnt(), 35);
        EXPECT_EQ(catalogue.RankCnt(), 0);
        EXPECT_EQ(catalogue.Rank(1), QString());
        EXPECT_EQ(catalogue.JyokenTitleString(), QString());
        EXPECT_FALSE(catalogue.Enable(1, 2));
    }
    // The item under another condition is another item.
    EXPECT_FALSE(catalogue.SeekYouinData(1, u("標準住宅地域"), 2, u("交通・接近条件"), u("幅員")));
}

// Items missing for a use shift the items after them up; the others keep their places.
TEST(ClsKomokuData, ItemPositionsByUse) {
    struct Case {
        qint32 chiiki;
        const char* youto;
        qint32 youin;
        // Position in the table, counting from 1, as JyokenName and KomokuName take it.
        qint32 index;
        const char* jyoken;
        const char* komoku;
    };
    // Pairs of uses show the shift: position 11 of the individual factors is 下水道 in 標準住宅地域 but
    // 都市ガス等 in 農家集落地域, and 工業用水 stands at 8 for 大工場地域 and at 6 for 中小工場地域. Inserting or removing a
    // catalogue row moves the positions after it, and with them the expectations here.
    const Case cases[] = {
        {1, "標準住宅地域", 1, 11, "環境条件", "下水道"},
        {1, "農家集落地域", 1, 11, "環境条件", "都市ガス等"},
        {1, "農家集落地域", 1, 20, "画地条件", "高低"},
        {1, "農家集落地域", 1, 33, "その他条件", "その他"},
        {1, "農家集落地域", 2, 12, "環境条件", "居住者の増減・家族の構成等"},
        {1, "混在住宅地域", 2, 12, "環境条件", "社会的環境の良否"},
        {1, "優良住宅地域", 2, 15, "環境条件", "周辺の利用の状態"},
        {2, "別荘地域", 1, 3, "交通・接近条件", "利便施設・ﾚｸﾘｪｰｼｮﾝ施設への接近性"},
        {2, "別荘地域", 2, 16, "環境条件", "温泉Ａ"},
        {2, "別荘地域", 2, 17, "環境条件", "温泉Ｂ"},
        {3, "郊外路線商業地域", 1, 3, "街路条件", "歩道"},
        {3, "郊外路線商業地域", 1, 11, "画地条件", "間口狭小"},
        {3, "普通商業地域", 1, 3, "街路条件", "舗装"},
        {3, "普通商業地域", 1, 11, "画地条件", "面大増価"},
        {3, "近隣商業地域", 1, 11, "画地条件", "地積過小"},
        {3, "郊外路線商業地域", 2, 22, "その他条件", "その他"},
        {3, "近隣商業地域", 2, 28, "環境条件", "洪水、地すべり、高潮、崖くずれ等"},
        {4, "大工場地域", 1, 8, "環境条件", "工業用水"},
        {4, "中小工場地域", 1, 6, "環境条件", "工業用水"},
        {4, "大工場地域", 2, 7, "交通・接近条件", "空港との接近性"},
        {4, "中小工場地域", 2, 6, "交通・接近条件", "空港との接近性"},
        {4, "中小工場地域", 2, 7, "交通・接近条件", "高速道路Ｉ．Ｃ．への接近性"},
        {5, "小規模開発地域", 1, 1, "画地条件", "道路の位置・規模・系統等"},
        {5, "小規模開発地域（農家集落地域）", 1, 1, "街路条件", "道路の位置・規模・系統等"},
        {5, "小規模開発地域（混在住宅地域）", 1, 20, "宅地造成条件", "難易及び必要の程度（価格水準低）"},
        {6, "山村奥地林地地域", 1, 18, "行政的条件", "国立・国定・県立公園、保安林・砂防・指定地等"},
        {7, "田地地域", 1, 17, "画地条件", "高圧線下地減価"},
        {8, "畑地地域", 2, 9, "宅地化条件", "宅地化等の影響"},
    };
    ClsKomokuData catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chiiki) + " " + c.youto + " " + std::to_string(c.index));
        ASSERT_TRUE(catalogue.SeekJyokenKomoku(c.chiiki, u(c.youto), c.youin));
        EXPECT_EQ(catalogue.JyokenName(c.index), u(c.jyoken));
        EXPECT_EQ(catalogue.KomokuName(c.index), u(c.komoku));
    }
    // This table has 33 items, so 0 and 34 are the nearest positions outside it and have to answer
    // empty.
    ASSERT_TRUE(catalogue.SeekJyokenKomoku(1, u("農家集落地域"), 1));
    EXPECT_EQ(catalogue.KomokuName(0), QString());
    EXPECT_EQ(catalogue.KomokuName(34), QString());
}

// Rank lists, criteria titles and GetRankEnable, with the values that differ by use.
TEST(ClsKomokuData, RanksTitlesAndRankEnableByUse) {
    struct Case {
        ItemRef item;
        // Expected rank names from first to last, joined by commas; empty for an item without
        // ranks.
        const char* ranks;
        const char* titles;
        // Stated for each case because it does not follow from the ranks: 二方路 of 標準住宅地域 has four
        // ranks and answers false, 準角地 of 小規模開発地域（郊外路線商業地域） has none and answers true.
        bool rankEnable;
    };
    const char* three = "優る,普通,劣る";
    const char* five = "優る,やや優る,普通,やや劣る,劣る";
    // Some items are listed under several uses because their values differ: 幅員 has five ranks in
    // 標準住宅地域 and three in 農家集落地域, and その他の規制 runs from 弱い to 強い in 農家集落地域 but from 強い to 弱い in
    // 優良住宅地域.
    const Case cases[] = {
        {{1, "標準住宅地域", 1, "街路条件", "幅員"}, five, "m以上,m未満,m以上,m未満", true},
        {{1, "農家集落地域", 1, "街路条件", "幅員"}, three, "m以上,m未満,m以上,m未満", true},
        {{1, "農家集落地域", 1, "画地条件", "間口狭小"}, "普通,やや劣る,劣る", "倍以上,倍未満", true},
        {{1, "優良住宅地域", 1, "画地条件", "二方路"}, "", "文言", false},
        {{1, "標準住宅地域", 1, "画地条件", "二方路"}, "普通,やや優る,優る,特に優る", "文言", false},
        {{1, "混在住宅地域", 1, "画地条件", "二方路"}, "普通,やや優る,優る,特に優る", "文言", false},
        {{1, "農家集落地域", 1, "画地条件", "二方路"}, "", "文言", false},
        {{1, "標準住宅地域", 1, "画地条件", "三方路"}, "", "", false},
        {{1, "標準住宅地域", 1, "画地条件", "方位"}, "北,西,東,南", "文言", false},
        {{1, "標準住宅地域", 1, "画地条件", "その他２"}, "普通,やや劣る,劣る,相当に劣る,特に劣る", "文言", true},
        {{1, "優良住宅地域", 2, "環境条件", "社会的環境の良否"}, "特に優る,相当に優る,優る,やや優る,普通", "文言", true},
        {{1, "標準住宅地域", 2, "環境条件", "社会的環境の良否"}, three, "文言", true},
        {{1, "優良住宅地域", 2, "環境条件", "画地の標準的面積"}, "特に優る,相当に優る,優る,普通", "㎡以上,㎡未満", true},
        {{1, "農家集落地域", 2, "行政的条件", "その他の規制"}, "弱い,普通,強い", "文言", true},
        {{1, "優良住宅地域", 2, "行政的条件", "その他の規制"}, "強い,普通,弱い", "文言", true},
        {{1, "標準住宅地域", 2, "環境条件", "土地の利用度"}, three, "疎密度()%以上,疎密度()%未満", true},
        {{1, "標準住宅地域", 2, "環境条件", "洪水・地すべり等"}, "無,小さい,やや小さい,やや大きい,大きい", "文言", false},
        {{2, "別荘地域", 1, "環境条件", "眺望の良否"}, "特に優る,優る,普通,劣る,特に劣る", "", false},
        {{2, "別荘地域", 2, "環境条件", "温泉Ｂ"}, "有,無", "", false},
        {{3, "高度商業地域", 1, "環境条件", "地盤"}, five, "文言", true},
        {{3, "普通商業地域", 1, "環境条件", "地盤"}, three, "文言", true},
        {{3, "近隣商業地域", 1, "環境条件", "客足の流動性"}, five, "文言", true},
        {{3, "郊外路線商業地域", 1, "環境条件", "客足の流動性"}, three, "文言", true},
        {{3, "郊外路線商業地域", 1, "画地条件", "地積"}, "普通,やや劣る,劣る", "㎡以上,㎡未満,㎡以上,㎡未満", true},
        {{3, "高度商業地域", 1, "画地条件", "無道路地"}, "", "", false},
        {{3, "近隣商業地域", 2, "街路条件", "幅員"}, three, "m以上,m未満,m以上,m未満", true},
        {{3, "郊外路線商業地域", 2, "街路条件", "幅員"}, five, "m以上,m未満,m以上,m未満", true},
        {{3, "郊外路線商業地域", 2, "環境条件", "顧客の購買力等"}, three, "文言", true},
        {{3, "高度商業地域", 2, "環境条件", "洪水、地すべり、高潮、崖くずれ等"}, "無,小さい,やや小さい,やや大きい,大きい", "文言", false},
        {{3, "高度商業地域", 2, "行政的条件", "容積率"}, five, "％以上,％未満", true},
        {{4, "大工場地域", 1, "環境条件", "工業用水"}, "有,無", "", false},
        {{4, "中小工場地域", 1, "環境条件", "工業用水"}, three, "文言", false},
        {{4, "大工場地域", 1, "交通・接近条件", "専用岸壁"}, "優る,普通,劣る,無", "文言", true},
        {{4, "中小工場地域", 1, "画地条件", "接面道路との関係-方路"}, "四方路,三方路,二方路,一方路", "文言", true},
        {{5, "大中規模開発地域", 1, "画地条件", "道路の位置・規模・系統等"}, three, "m以上,m未満", true},
        {{5, "小規模開発地域", 1, "画地条件", "道路の位置・規模・系統等-接面のとき"}, five, "m以上,m未満", true},
        {{5, "小規模開発地域", 1, "画地条件", "高圧線下地"}, "補正", "補正率(%),補正率の内訳", true},
        {{5, "小規模開発地域（標準住宅地域）", 1, "画地条件", "高圧線下地"}, "", "", false},
        {{5, "小規模開発地域（郊外路線商業地域）", 1, "画地条件", "準角地"}, "", "文言", true},
        {{5, "小規模開発地域（農家集落地域）", 1, "画地条件", "準角地"}, "普通,やや優る,優る", "文言", true},
        {{5, "小規模開発地域（農家集落地域）", 1, "画地条件", "二方路"}, "", "文言", false},
        {{5, "小規模開発地域（混在住宅地域）", 1, "画地条件", "二方路"}, "普通,やや優る,優る,特に優る", "文言", false},
        {{5, "小規模開発地域（郊外路線商業地域）", 1, "画地条件", "二方路"}, "普通,やや優る,優る,相当に優る,特に優る", "文言", false},
        {{5, "小規模開発地域（標準住宅地域）", 1, "画地条件", "三方路"}, "", "文言", false},
        {{5, "小規模開発地域（郊外路線商業地域）", 1, "画地条件", "三方路"}, "普通,やや優る,優る,相当に優る,特に優る", "文言", false},
        {{5, "大中規模開発地域", 2, "環境条件", "騒音・大気汚染等"}, "やや小さい,ほぼ同じ,やや大きい", "文言", false},
        {{6, "農村林地地域", 1, "自然的条件", "方位-広葉樹"}, "北,西,東,南", "文言", true},
        {{6, "農村林地地域", 1, "自然的条件", "斜面の位置"}, "山麓,山腹,山頂", "文言", true},
        {{7, "田地地域", 1, "画地条件", "高圧線下地減価"}, "補正", "補正率(%),補正率の内訳", false},
        {{7, "田地地域", 1, "画地条件", "無道路地減価"}, "補正", "補正率(%),補正率の内訳", false},
        {{8, "畑地地域", 1, "画地条件", "高圧線下地減価"}, "補正", "補正率(%),補正率の内訳", true},
        {{7, "田地地域", 2, "宅地化条件", "宅地化等の影響"}, "有る,やや有る,無し", "文言", true},
        {{7, "田地地域", 2, "自然的条件", "傾斜"}, three, "度以上,度未満", true},
        {{8, "畑地地域", 2, "自然的条件", "傾斜"}, five, "度以上,度未満", true},
        {{8, "畑地地域", 1, "画地条件", "傾斜の角度"}, five, "傾斜角度(以上),傾斜角度(未満),向き", true},
    };
    ClsKomokuData catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.item));
        seek(catalogue, c.item);
        // Splitting an empty text would give a list with one empty entry, so the empty case is
        // handled first to make the expected count 0.
        const QStringList ranks = u(c.ranks).isEmpty() ? QStringList() : u(c.ranks).split(QLatin1Char(','));
        const QStringList titles = u(c.titles).isEmpty() ? QStringList() : u(c.titles).split(QLatin1Char(','));
        EXPECT_EQ(catalogue.RankCnt(), ranks.size());
        // Bounded by both counts, so that a difference is reported by the check above without
        // reading past the end of the expected names.
        for (qint32 r = 1; r <= catalogue.RankCnt() && r <= ranks.size(); ++r)
            EXPECT_EQ(catalogue.Rank(r), ranks[r - 1]);
        // One past the last rank and position 0 both have to answer empty; for an item without
        // ranks the first of these is position 1.
        EXPECT_EQ(catalogue.Rank(qint32(ranks.size()) + 1), QString());
        EXPECT_EQ(catalogue.Rank(0), QString());
        EXPECT_EQ(catalogue.JyokenTitleString(), u(c.titles));
        EXPECT_EQ(catalogue.JyokenTitleCnt(), titles.size());
        for (qint32 t = 1; t <= catalogue.JyokenTitleCnt() && t <= titles.size(); ++t)
            EXPECT_EQ(catalogue.JyokenTitle(t), titles[t - 1]);
        EXPECT_EQ(catalogue.GetRankEnable(), c.rankEnable);
    }
}

// Cell types with their lengths, decimals and bounds (the texts exactly as given).
TEST(ClsKomokuData, CellTypesAndBounds) {
    struct Case {
        ItemRef item;
        qint32 column;
        const char* type;
        // Length of a String or Combo column; 0 for Double, whose range is given by max and min
        // instead.
        qint16 length;
        qint16 places;
        const char* max;
        const char* min;
    };
    // String and Combo columns carry a length and no bounds, Double columns decimals and bounds.
    // The bounds need not mirror each other: 画地の標準的面積 runs from -9999999.99 to 8899999.99. The
    // last four cases ask for columns 4 and 0 of a three-column item and for column 1 of items
    // without columns, which answer empty and 0.
    const Case cases[] = {
        {{1, "標準住宅地域", 1, "街路条件", "系統及び連続性"}, 1, "String", 90, 0, "", ""},
        {{1, "標準住宅地域", 1, "街路条件", "幅員"}, 4, "Double", 0, 1, "9999.9", "-9999.9"},
        {{1, "標準住宅地域", 1, "交通・接近条件", "最寄駅への接近性"}, 2, "Double", 0, 0, "99999", "-99999"},
        {{1, "標準住宅地域", 1, "街路条件", "舗装"}, 1, "Combo", 20, 0, "", ""},
        {{1, "標準住宅地域", 1, "環境条件", "上水道"}, 1, "Combo", 4, 0, "", ""},
        {{1, "標準住宅地域", 1, "行政的条件", "用途地域等の地域・地区等"}, 1, "Combo", 40, 0, "", ""},
        {{1, "標準住宅地域", 1, "画地条件", "地積"}, 3, "Double", 0, 2, "9999999.99", "-9999999.99"},
        {{1, "標準住宅地域", 1, "画地条件", "間口狭小"}, 2, "Double", 0, 2, "99999.99", "-99999.99"},
        {{1, "標準住宅地域", 2, "環境条件", "画地の標準的面積"}, 1, "Double", 0, 2, "8899999.99", "-9999999.99"},
        {{1, "標準住宅地域", 2, "環境条件", "画地の標準的面積"}, 2, "Double", 0, 2, "8899999.99", "-9999999.99"},
        {{1, "標準住宅地域", 2, "街路条件", "舗装"}, 1, "Combo", 20, 0, "", ""},
        {{1, "標準住宅地域", 2, "街路条件", "舗装"}, 2, "Double", 0, 2, "999.99", "-999.99"},
        {{2, "別荘地域", 2, "交通・接近条件", "都心への接近性"}, 1, "Double", 0, 1, "99999.9", "-99999.9"},
        {{3, "高度商業地域", 1, "画地条件", "三方路"}, 1, "String", 120, 0, "", ""},
        {{3, "高度商業地域", 1, "画地条件", "四方路"}, 1, "String", 120, 0, "", ""},
        {{3, "高度商業地域", 1, "画地条件", "二方路"}, 1, "String", 90, 0, "", ""},
        {{5, "大中規模開発地域", 1, "画地条件", "高圧線下地"}, 1, "Double", 0, 0, "99999", "-99999"},
        {{5, "大中規模開発地域", 1, "画地条件", "高圧線下地"}, 2, "String", 200, 0, "", ""},
        {{5, "大中規模開発地域", 2, "交通・接近条件", "最寄駅への接近性-時間"}, 1, "Double", 0, 2, "99999.99", "-99999.99"},
        {{6, "都市近郊林地地域", 1, "自然的条件", "斜面の型"}, 1, "Combo", 20, 0, "", ""},
        {{6, "都市近郊林地地域", 2, "自然的条件", "斜面の型"}, 1, "String", 90, 0, "", ""},
        {{8, "畑地地域", 1, "画地条件", "傾斜の角度"}, 2, "Double", 0, 0, "99999", "-99999"},
        {{8, "畑地地域", 1, "画地条件", "傾斜の角度"}, 3, "String", 10, 0, "", ""},
        {{8, "畑地地域", 1, "画地条件", "無道路地減価"}, 2, "String", 200, 0, "", ""},
        // Columns an item does not have, and items without columns.
        {{8, "畑地地域", 1, "画地条件", "傾斜の角度"}, 4, "", 0, 0, "", ""},
        {{8, "畑地地域", 1, "画地条件", "傾斜の角度"}, 0, "", 0, 0, "", ""},
        {{1, "標準住宅地域", 1, "画地条件", "三方路"}, 1, "", 0, 0, "", ""},
        {{2, "別荘地域", 1, "環境条件", "眺望の良否"}, 1, "", 0, 0, "", ""},
    };
    ClsKomokuData catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.item) + " column " + std::to_string(c.column));
        seek(catalogue, c.item);
        EXPECT_EQ(catalogue.DataType(c.column), u(c.type));
        EXPECT_EQ(catalogue.DataLength(c.column), c.length);
        EXPECT_EQ(catalogue.Places(c.column), c.places);
        EXPECT_EQ(catalogue.Max(c.column), u(c.max));
        EXPECT_EQ(catalogue.Min(c.column), u(c.min));
        // Only a Combo column has a choice list; the other types must answer an empty text, as
        // must the columns that do not exist.
        if (u(c.type) != QLatin1String("Combo")) {
            EXPECT_EQ(catalogue.Combo(c.column), QString());
        }
    }
}

// Which criteria cells take a value, rank row by rank row ("1" enabled).
TEST(ClsKomokuData, OpenBounds) {
    struct Case {
        ItemRef item;
        const char* enabled;
    };
    // In "01,11,11,11,10" the five ranks have two columns, the first closed for the best rank and
    // the second for the worst, whose ranges are open at that end. In "1100,1111,1100" the outer
    // ranks take just the first pair of columns. For 最寄駅の乗降客の数 the enabled cells move to the right
    // from rank to rank.
    const Case cases[] = {
        {{1, "標準住宅地域", 1, "街路条件", "幅員"}, "1100,1111,1111,1111,1100"},
        {{1, "農家集落地域", 1, "街路条件", "幅員"}, "1100,1111,1100"},
        {{1, "優良住宅地域", 2, "街路条件", "幅員"}, "1100,1111,1100"},
        {{1, "標準住宅地域", 1, "画地条件", "地積"}, "1100,1111,1100"},
        {{1, "標準住宅地域", 1, "交通・接近条件", "最寄駅への接近性"}, "01,11,11,11,10"},
        {{1, "標準住宅地域", 1, "画地条件", "間口狭小"}, "10,11,11,11,01"},
        {{1, "標準住宅地域", 2, "環境条件", "画地の標準的面積"}, "10,11,01"},
        {{1, "標準住宅地域", 2, "街路条件", "舗装"}, "11,11,11"},
        {{1, "標準住宅地域", 1, "街路条件", "系統及び連続性"}, "1,1,1,1,1"},
        {{2, "別荘地域", 1, "画地条件", "傾斜の程度"}, "11,11,11,11,10"},
        {{2, "別荘地域", 2, "環境条件", "傾斜等の地勢の状態"}, "11,11,11,11,10"},
        {{2, "別荘地域", 1, "画地条件", "地積"}, "11,11,11"},
        {{2, "別荘地域", 1, "街路条件", "接面道路の系統構造等の状態"}, "10,11,01"},
        {{2, "別荘地域", 1, "交通・接近条件", "交通施設への接近性"}, "01,11,10"},
        {{3, "郊外路線商業地域", 1, "画地条件", "地積"}, "1100,1111,1111"},
        {{3, "高度商業地域", 1, "画地条件", "面大増価"}, "1100,1111,1111,1111,1100"},
        {{3, "高度商業地域", 2, "交通・接近条件", "最寄駅の乗降客の数"}, "1000,1100,0110,0011,0001"},
        {{3, "近隣商業地域", 2, "交通・接近条件", "最寄駅の乗降客の数"}, "1000,1100,0110,0011,0001"},
        {{3, "高度商業地域", 2, "交通・接近条件", "官公署との接近性"}, "01,11,10"},
        {{6, "林業本場林地地域", 1, "交通・接近条件", "幅員"}, "10,11,01"},
        {{6, "林業本場林地地域", 2, "自然的条件", "傾斜"}, "1100,1111,1100"},
        {{7, "田地地域", 1, "交通・接近条件", "幅員"}, "1100,1111,1111,1111,1100"},
        {{7, "田地地域", 1, "自然的条件", "日照の良否"}, "10,11,11,11,01"},
        {{7, "田地地域", 1, "自然的条件", "礫の多少"}, "01,11,10"},
        {{8, "畑地地域", 1, "画地条件", "傾斜の角度"}, "011,111,111,111,101"},
        {{8, "畑地地域", 1, "画地条件", "高圧線下地減価"}, "11"},
        // Without ranks or without criteria columns no cell takes a value.
        {{1, "優良住宅地域", 1, "画地条件", "二方路"}, ""},
        {{2, "別荘地域", 1, "環境条件", "眺望の良否"}, ",,,,"},
    };
    ClsKomokuData catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.item));
        seek(catalogue, c.item);
        EXPECT_EQ(enableMatrix(catalogue), u(c.enabled));
        // The positions next to the grid on its four sides: row 0, column 0, and one past the last
        // column and the last row.
        EXPECT_FALSE(catalogue.Enable(1, 0));
        EXPECT_FALSE(catalogue.Enable(0, 1));
        EXPECT_FALSE(catalogue.Enable(catalogue.JyokenTitleCnt() + 1, 1));
        EXPECT_FALSE(catalogue.Enable(1, catalogue.RankCnt() + 1));
    }
    // Neither item has a cell (1, 1): 二方路 has a column but no rank row, 眺望の良否 has five rank rows
    // but no column.
    seek(catalogue, {1, "優良住宅地域", 1, "画地条件", "二方路"});
    EXPECT_FALSE(catalogue.Enable(1, 1));
    seek(catalogue, {2, "別荘地域", 1, "環境条件", "眺望の良否"});
    EXPECT_FALSE(catalogue.Enable(1, 1));
}

// Choice lists: entries joined by Tab, the empty first entry making the text begin with a Tab.
TEST(ClsKomokuData, ChoiceLists) {
    struct Case {
        ItemRef item;
        qint32 column;
        const char* combo;
    };
    // The list of 上水道 splits at the Tabs into four entries, the first of them empty. Column 2 of
    // 舗装 and of 形状 has no list and answers empty. 斜面の型 has one for the individual factors of
    // 農村林地地域 but none for its regional factors.
    const Case cases[] = {
        {{1, "標準住宅地域", 1, "環境条件", "上水道"}, 1, "\t有\t可能\t無"},
        {{2, "別荘地域", 1, "環境条件", "温泉"}, 1, "\t有\t可能\t無"},
        {{1, "標準住宅地域", 1, "街路条件", "舗装"}, 1, "\tアスファルト\t防塵\tコンクリート\t未"},
        {{4, "中小工場地域", 2, "街路条件", "舗装"}, 1, "\tアスファルト\t防塵\tコンクリート\t未"},
        {{4, "中小工場地域", 2, "街路条件", "舗装"}, 2, ""},
        {{3, "郊外路線商業地域", 2, "行政的条件", "地域・地区の規制"}, 1,
         "\t近隣商業地域\t商業地域\t工業専用地域\t工業地域\t準工業地域\t第１種低層住居専用地域\t第２種低層住居専用地域\t"
         "第１種中高層住居専用地域\t第２種中高層住居専用地域\t第１種住居地域\t第２種住居地域\t準住居地域\t用途地域の指定はない"},
        {{6, "農村林地地域", 1, "自然的条件", "斜面の型"}, 1, "\t良\t普通\t悪"},
        {{6, "農村林地地域", 2, "自然的条件", "斜面の型"}, 1, ""},
        {{7, "田地地域", 1, "画地条件", "形状"}, 1, "\t長方形\t正方形\tやや不整形\t不整形\t相当に不整形\t極端に不整形"},
        {{7, "田地地域", 1, "画地条件", "形状"}, 2, ""},
    };
    ClsKomokuData catalogue;
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.item));
        seek(catalogue, c.item);
        EXPECT_EQ(catalogue.Combo(c.column), u(c.combo));
    }
}

// A row the notation does not allow stops the expansion instead of giving an item that quietly
// differs from what was written.
TEST(ClsKomokuData, MalformedRowsAreRefused) {
    struct Case {
        const char* what;
        // Fields in order: position, condition name, item name, ranks, quoted column titles, one
        // cell type per title, open bounds, and notes on uses.
        KomokuRow row;
    };
    // Each row breaks one rule, for instance two titles with a single cell type, or "best 3" where
    // there are just columns 1 and 2. The last row carries position 2 although it is the first of
    // its list.
    const Case cases[] = {
        {"fewer cell types than columns", {1, "街路条件", "幅員", "3", R"("m以上,m未満")", "N1", "—", ""}},
        {"an unknown cell type", {1, "街路条件", "幅員", "3", R"("文言")", "X90", "—", ""}},
        {"unquoted titles", {1, "街路条件", "幅員", "3", "文言", "T90", "—", ""}},
        {"a use of another region kind", {1, "街路条件", "幅員", "3", R"("文言")", "T90", "—", "not for 別荘地域"}},
        {"a per-use value for another kind's use", {1, "街路条件", "幅員", "3; 5 for 大工場地域", R"("文言")", "T90", "—", ""}},
        {"a choice column without its list", {1, "街路条件", "舗装", "3", R"("文言")", "L20", "—", ""}},
        {"a bound outside the columns", {1, "街路条件", "幅員", "3", R"("m以上,m未満")", "N0, N0", "best 3", ""}},
        {"an unknown note", {1, "街路条件", "幅員", "3", R"("文言")", "T90", "—", "GetRankEnable True"}},
        {"a row out of order", {2, "街路条件", "幅員", "3", R"("文言")", "T90", "—", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const KomokuRow rows[] = {c.row};
        // A list of one row for region kind 1 and factor kind 1. Building it checks nothing; the
        // exception has to come from the expansion.
        const KomokuList lists[] = {{1, 1, nullptr, rows}};
        EXPECT_THROW(expandKomokuLists(lists), std::logic_error);
    }

    // A well-formed row that combines a rank count for one use, open bounds at both ends and an
    // excluded use.
    const KomokuRow good[] = {{1, "街路条件", "幅員", "3; 5 for 農家集落地域", R"("m以上,m未満")", "N0, N0", "best 1; worst 2",
                               "not for 優良住宅地域"}};
    const KomokuList lists[] = {{1, 1, nullptr, good}};
    const std::vector<KomokuTable> tables = expandKomokuLists(lists);
    // Region kind 1 has four uses, so one list expands to four tables in their order. The excluded
    // use keeps its place with no items, 標準住宅地域 at index 1 gets the default three ranks and 農家集落地域
    // at index 3 its own five. The size is asserted first because the lines below index the
    // vector.
    ASSERT_EQ(tables.size(), 4u);
    EXPECT_TRUE(tables[0].Komoku.empty());
    EXPECT_EQ(tables[1].Komoku.at(0).RankString, u("優る,普通,劣る"));
    EXPECT_EQ(tables[3].Komoku.at(0).RankString, u("優る,やや優る,普通,やや劣る,劣る"));
}
