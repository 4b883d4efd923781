/*
 * Checks the title part of the factor table: which item rows a region kind, use and factor kind
 * produce, and how they look in the grid. Most tests load an engine from an area record in a
 * temporary case folder, let SetSpdYouinTitle fill a GridModel, and compare the cells with
 * expected keys, labels, locks, colours and borders. Others ask youinTitleLines for the rows
 * directly and hold them against the item catalogue and the templates. The engine must be loaded
 * before a layout, but its region kind, factor kind and tree flag may change between layouts, so
 * one loaded engine often serves several.
 */
#include "core/factor/ClsYouinAll.h"

#include "support/CaseFolder.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include "core/factor/ClsKomokuData.h"
#include "core/factor/KomokuCatalogue.h"
#include "core/factor/YouinTemplate.h"
#include "core/factor/YouinTitleRows.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"

#include <QSet>
#include <functional>
#include <map>
#include <gtest/gtest.h>

namespace pel {
namespace {

using test::CaseFolder;

// Total rows are recognised by this text in key column 4, where an item row has its item name.
const QString kTotal = QStringLiteral("合計");

// The engine with the default rank of the standard row reachable.
class Youin : public ClsYouinAll {
public:
    using ClsYouinAll::DefaultHyojunRank;
};

// Every use of every region kind, in the order of the use lists.
struct Config {
    qint32 chiikiKbn;
    QString youto;
};
// The index range of each region kind is inclusive at both ends. The row-count test matches its
// expected numbers by position, so the order produced here matters as much as the contents.
std::vector<Config> everyUse() {
    std::vector<Config> configs;
    for (qint16 kbn = 1; kbn <= 8; ++kbn)
        for (qint16 i = GetYoutoStartIndex(kbn); i <= GetYoutoEndIndex(kbn); ++i)
            configs.push_back({kbn, GetYoutoName(kbn, i)});
    return configs;
}

// Tests of this fixture share one grid, so a second layout overwrites the first. Texts needed from
// an earlier layout have to be copied out with lines() beforehand.
class YouinTitleTest : public test::AppTest {
protected:
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    GridModel grid;
    // The calculation mode the engines load in.
    qint32 santeiKbn = 1;

    // An engine whose tree row 1 is a neighbourhood area of the region kind and use; `prepare`
    // may add to the area before it is loaded.
    std::unique_ptr<Youin> engine(qint32 chiikiKbn, const QString& youto, qint32 youinKbn, bool tree,
                                  const std::function<void(qint32 area)>& prepare = {}) {
        // The area is stored first and extended by `prepare` while only its code is known. It is
        // then read back as a record, because LoadData takes the record and not the code.
        const qint32 area =
            folder.addCaseRow<ClsTOMJyokyo>({{"F_CHIIKI_KBN", chiikiKbn}, {"F_YOUTO_NAME", youto}});
        if (prepare)
            prepare(area);
        ClsTOMJyokyo record;
        record.setCOLDATA(QStringLiteral("F_CODE"), area);
        // This has to be EXPECT and not ASSERT: a fatal assertion returns without a value, which a
        // function returning a pointer cannot do.
        EXPECT_TRUE(record.ReadPrimary(folder.osmira()));
        auto youin = std::make_unique<Youin>();
        youin->DBPath(folder.path());
        youin->setDBObj(folder.osmira());
        youin->setTree(tree);
        youin->setYouinKbn(youinKbn);
        youin->setHyojunHikakuKbn(1);
        // The calculation mode is taken from the fixture at this moment, so a test that needs
        // another mode must set santeiKbn before it calls engine().
        youin->setSanteiKbn(santeiKbn);
        youin->setLoadHijunCalc(false);
        youin->LoadData(record);
        return youin;
    }
    std::unique_ptr<Youin> laidOut(qint32 chiikiKbn, const QString& youto, qint32 youinKbn, bool tree) {
        auto youin = engine(chiikiKbn, youto, youinKbn, tree);
        youin->SetSpdYouinTitle(grid);
        return youin;
    }
    QString text(int col, int row) const { return grid.cellText(col, row); }
    bool isTotal(int row) const { return text(4, row) == kTotal; }
    // One grid row: flags, keys, label and caption, separated by "|".
    static QString line(const GridModel& g, int row) {
        // Column 7 is left out, so a comparison of lines says nothing about the detail column. A
        // total row of 街路条件 reads "0|0|街路条件|合計||街路条件合計": the empty field is the label in column 5.
        QStringList cells;
        for (int c = 1; c <= 6; ++c)
            cells << g.cellText(c, row);
        return cells.join(QLatin1Char('|'));
    }
    QString line(int row) const { return line(grid, row); }
    static QStringList lines(const GridModel& g) {
        QStringList all;
        for (int r = 1; r <= g.MaxRows(); ++r)
            all << line(g, r);
        return all;
    }
    QStringList lines() const { return lines(grid); }
    bool hasBottomBorder(int col, int row) const {
        return grid.cellBorder(col, row).style(GridEdgeBottom) == GridLineSolid;
    }
};

// ---- The rows of each table ---------------------------------------------------------------------

TEST_F(YouinTitleTest, EachRegionKindUseAndFactorKindGetsItsNumberOfRows) {
    // Per region kind, the uses in list order: individual factors, then regional factors.
    const std::vector<std::vector<int>> kobetsu = {
        {46, 46, 46, 44}, {28}, {35, 35, 36, 35, 29}, {21, 21}, {15, 15, 29, 29, 29, 29}, {25, 25, 25, 25}, {24}, {22}};
    // The outer index is the region kind minus one, the inner index the position of the use. For
    // the second use of kind 3 the expected counts are kobetsu[2][1] = 35 and chiiki[2][1] = 37.
    const std::vector<std::vector<int>> chiiki = {
        {35, 36, 36, 36}, {30}, {37, 37, 41, 41, 28}, {29, 28}, {45, 45, 45, 45, 45, 45}, {25, 25, 25, 25}, {19}, {16}};
    // Counts the uses met so far for each region kind. A missing key starts at zero, so the value
    // before the increment is the position of the use within its kind.
    std::map<qint32, int> index;
    for (const Config& c : everyUse()) {
        const int i = index[c.chiikiKbn]++;
        auto youin = engine(c.chiikiKbn, c.youto, 1, false);
        for (qint32 youinKbn : {1, 2}) {
            const auto& expected = youinKbn == 1 ? kobetsu : chiiki;
            // Stops the test before the lookup below would read past the end when a region kind
            // has more uses than expected numbers.
            ASSERT_LT(size_t(i), expected[size_t(c.chiikiKbn - 1)].size()) << c.chiikiKbn;
            youin->setYouinKbn(youinKbn);
            youin->SetSpdYouinTitle(grid);
            EXPECT_EQ(grid.MaxRows(), expected[size_t(c.chiikiKbn - 1)][size_t(i)])
                << c.chiikiKbn << " " << c.youto.toStdString() << " " << youinKbn;
            EXPECT_EQ(grid.MaxCols(), 7);
        }
    }
    // Covers the opposite case: if a region kind lost a use, the loop above would simply compare
    // fewer numbers and still pass.
    for (qint32 kbn = 1; kbn <= 8; ++kbn)
        EXPECT_EQ(size_t(index[kbn]), kobetsu[size_t(kbn - 1)].size()) << kbn;
}

TEST_F(YouinTitleTest, UseConditionsCompareExactNames) {
    struct Case {
        qint32 chiikiKbn;
        qint32 youinKbn;
        const char* youto;
        int rows;
        const char* firstJyoken;
    };
    // The counts show which table was chosen. For kind 5 the full-width brackets give 29 rows and
    // the half-width ones 15. For kind 3 a trailing space after 郊外路線商業地域 gives 34 rows, the same
    // as an empty name, so names are neither trimmed nor normalised.
    const Case cases[] = {
        // 宅地見込地地域 hands only the four suffixed small-development uses to their own table.
        {5, 1, "", 15, "画地条件"},
        {5, 1, "小規模開発地域", 15, "画地条件"},
        {5, 1, "大中規模開発地域", 15, "画地条件"},
        {5, 1, "小規模開発地域(郊外路線商業地域)", 15, "画地条件"},  // half-width brackets: no match
        {5, 1, "小規模開発地域（郊外路線商業地域）", 29, "街路条件"},
        {5, 1, "小規模開発地域（標準住宅地域）", 29, "街路条件"},
        // A use name no table lists keeps the "not for" rows and drops the "only for" rows.
        {3, 1, "", 34, "街路条件"},
        {3, 1, "郊外路線商業地域 ", 34, "街路条件"},
        {3, 2, "", 37, "街路条件"},
        {1, 1, "", 46, "街路条件"},
        {1, 2, "", 36, "街路条件"},
        {4, 1, "", 19, "街路条件"},
        {4, 2, "", 28, "街路条件"},
    };
    for (const Case& c : cases) {
        auto youin = laidOut(c.chiikiKbn, QString::fromUtf8(c.youto), c.youinKbn, false);
        EXPECT_EQ(grid.MaxRows(), c.rows) << c.chiikiKbn << " " << c.youinKbn << " '" << c.youto << "'";
        EXPECT_EQ(text(3, 1), QString::fromUtf8(c.firstJyoken)) << c.youto;
    }
}

// The rows the use decides, block by block, as the tables state them.
TEST_F(YouinTitleTest, BlocksHoldTheRowsOfTheirUse) {
    struct Case {
        qint32 chiikiKbn;
        qint32 youinKbn;
        const char* youto;
        const char* jyoken;
        const char* keys;  // the block's item keys in order, "|"-separated
    };
    const Case cases[] = {
        {1, 1, "農家集落地域", "環境条件",
         "日照・温度・湿度・通風等|地勢・地質・地盤等|隣接地の利用状況|上水道|都市ガス等|危険施設・処理施設等の有無-区分|"
         "危険施設・処理施設等の有無"},
        {3, 1, "郊外路線商業地域", "街路条件", "系統及び連続性|幅員|歩道|構造|勾配・カーブ"},
        {3, 1, "郊外路線商業地域", "交通・接近条件", "中心商業施設への接近性"},
        {3, 1, "高度商業地域", "交通・接近条件", "商業地域の中心への接近性|最寄駅への接近性-場所|最寄駅への接近性"},
        {3, 1, "近隣商業地域", "街路条件", "系統及び連続性|幅員|舗装|歩道"},
        {4, 1, "大工場地域", "交通・接近条件",
         "最寄交通機関との接近性-場所|最寄交通機関との接近性|地域内における位置関係|鉄道専用引込線|専用岸壁"},
        {4, 1, "中小工場地域", "交通・接近条件", "最寄交通機関との接近性-場所|最寄交通機関との接近性|地域内における位置関係"},
        {4, 1, "中小工場地域", "画地条件", "地積|形状|接面道路との関係-方路"},
        {4, 1, "大工場地域", "画地条件", "地積|形状"},
        {3, 2, "郊外路線商業地域", "行政的条件", "地域・地区の規制|その他"},
        {3, 2, "普通商業地域", "行政的条件",
         "容積率|高さ制限による規制|防火地域等の指定による規制|用途地域等の地域・地区等|その他の規制"},
        {3, 2, "郊外路線商業地域", "交通・接近条件",
         "最寄駅への接近性-場所|最寄駅への接近性|都市中心部への接近性|公共公益施設への接近性-場所|公共公益施設への接近性|"
         "主要幹線道路等との接近性-場所|主要幹線道路等との接近性"},
        {6, 2, "人工林地域", "宅地化条件", "宅地化等の影響"},
        {7, 2, "田地地域", "宅地化条件", "宅地化等の影響"},
        {8, 2, "畑地地域", "宅地化条件", "宅地化等の影響"},
    };
    for (const Case& c : cases) {
        // Laid out without the tree, because a total row carries the condition of its block in
        // column 3 and would add 合計 to the collected keys.
        auto youin = laidOut(c.chiikiKbn, QString::fromUtf8(c.youto), c.youinKbn, false);
        QStringList keys;
        for (int r = 1; r <= grid.MaxRows(); ++r)
            if (text(3, r) == QString::fromUtf8(c.jyoken))
                keys << text(4, r);
        EXPECT_EQ(keys.join(QLatin1Char('|')), QString::fromUtf8(c.keys)) << c.youto << " " << c.jyoken;
    }
}

// The rows a use adds or drops, by the exact use name.
TEST(YouinTitleRowsTest, TheUseDecidesWhichRowsArePresent) {
    struct Case {
        qint32 chiikiKbn;
        qint32 youinKbn;
        const char* youto;
        const char* komoku;
        bool present;
    };
    // Some rows replace each other instead of just coming and going: for individual factors of
    // kind 3, 郊外路線商業地域 has the single row 地積, while 近隣商業地域 has 地積過大 and 地積過小.
    const Case cases[] = {
        {1, 2, "優良住宅地域", "土地の利用度", false},
        {1, 2, "標準住宅地域", "土地の利用度", true},
        {1, 2, "農家集落地域", "居住者の増減・家族の構成等", true},
        {1, 2, "混在住宅地域", "居住者の増減・家族の構成等", false},
        {1, 2, "農家集落地域", "下水道", false},
        {1, 1, "農家集落地域", "方位", false},
        {1, 1, "優良住宅地域", "方位", true},
        {3, 1, "近隣商業地域", "面大増価", false},
        {3, 1, "近隣商業地域", "地積過大", true},
        {3, 1, "近隣商業地域", "地積過小", true},
        {3, 1, "普通商業地域", "舗装", true},
        {3, 1, "普通商業地域", "面大増価", true},
        {3, 1, "郊外路線商業地域", "地積", true},
        {3, 1, "郊外路線商業地域", "地積過大", false},
        {3, 2, "高度商業地域", "舗装", false},
        {3, 2, "高度商業地域", "犯罪発生等の状態", false},
        {3, 2, "高度商業地域", "その他の客等を誘引する施設の状態", false},
        {3, 2, "郊外路線商業地域", "その他の客等を誘引する施設の状態", true},
        {3, 2, "郊外路線商業地域", "犯罪発生等の状態", false},
        {4, 2, "中小工場地域", "公共岸壁", false},
        {4, 2, "大工場地域", "公共岸壁", true},
    };
    for (const Case& c : cases) {
        bool found = false;
        // Only the item name is compared, so an item of that name under another condition would
        // count as present too.
        for (const YouinTitleLine& l : youinTitleLines(c.chiikiKbn, c.youinKbn, QString::fromUtf8(c.youto)))
            found = found || l.komoku == QString::fromUtf8(c.komoku);
        EXPECT_EQ(found, c.present) << c.chiikiKbn << " " << c.youinKbn << " " << c.youto << " " << c.komoku;
    }
}

// Labels and captions of rows whose texts the use or the table makes special.
TEST_F(YouinTitleTest, RowsCarryTheirFlagsLabelsAndCaptions) {
    struct Case {
        qint32 chiikiKbn;
        qint32 youinKbn;
        const char* youto;
        const char* jyoken;
        const char* komoku;
        const char* line;  // columns 1 to 6
    };
    // The label in column 5 spells the condition down the rows of its block, so it depends on how
    // many rows the use leaves. With several rows 交通・接近条件 is split into 交通, 接近 and 条件, and 行政的条件
    // with two rows into 行政 and 条件. The lone row of 宅地化条件 holds the whole name. A use that adds or
    // drops a row therefore also moves the labels of its neighbours.
    const Case cases[] = {
        {3, 1, "郊外路線商業地域", "交通・接近条件", "中心商業施設への接近性",
         "1|1|交通・接近条件|中心商業施設への接近性|交通|中心商業施設への接近性"},
        {3, 2, "郊外路線商業地域", "交通・接近条件", "最寄駅への接近性-場所",
         "1|1|交通・接近条件|最寄駅への接近性-場所|交通|最寄駅への接近性"},
        {3, 2, "郊外路線商業地域", "交通・接近条件", "最寄駅への接近性", "1|1|交通・接近条件|最寄駅への接近性|接近|"},
        {3, 2, "郊外路線商業地域", "交通・接近条件", "都市中心部への接近性",
         "1|1|交通・接近条件|都市中心部への接近性|条件|都市中心部への接近性"},
        {3, 2, "高度商業地域", "交通・接近条件", "最寄駅への接近性", "1|1|交通・接近条件|最寄駅への接近性|条件|最寄駅への接近性"},
        {3, 2, "郊外路線商業地域", "行政的条件", "地域・地区の規制", "0|1|行政的条件|地域・地区の規制|行政|地域・地区の規制"},
        {3, 2, "郊外路線商業地域", "行政的条件", "その他", "0|1|行政的条件|その他|条件|その他"},
        {3, 2, "高度商業地域", "行政的条件", "用途地域等の地域・地区等",
         "1|1|行政的条件|用途地域等の地域・地区等||その他の地域･地区等による規制"},
        {3, 2, "高度商業地域", "その他条件", "将来の動向", "0|1|その他条件|将来の動向||将来の動向"},
        {3, 2, "高度商業地域", "その他条件", "その他", "0|1|その他条件|その他||その他"},
        {6, 2, "人工林地域", "その他条件", "その他", "1|1|その他条件|その他||その他"},
        {6, 2, "人工林地域", "宅地化条件", "宅地化等の影響", "0|1|宅地化条件|宅地化等の影響|宅地化条件|宅地化等の影響"},
        {2, 2, "別荘地域", "行政的条件", "公法上規制の程度", "1|1|行政的条件|公法上規制の程度||公法上規制の程度"},
        {5, 2, "大中規模開発地域", "環境条件", "人口・財政・教育施設等",
         "1|1|環境条件|人口・財政・教育施設等||人口・財政・教育施設等(近隣地域と比較)"},
        {1, 1, "標準住宅地域", "交通・接近条件", "商業施設", "1|1|交通・接近条件|商業施設|条件|最寄商業施設への接近性"},
        {1, 2, "標準住宅地域", "街路条件", "系統及び連続性", "0|1|街路条件|系統及び連続性||系統及び連続性"},
        {7, 1, "田地地域", "画地条件", "価格水準が低い地域", "1|1|画地条件|価格水準が低い地域||管理の程度"},
    };
    for (const Case& c : cases) {
        auto youin = laidOut(c.chiikiKbn, QString::fromUtf8(c.youto), c.youinKbn, false);
        // Grid rows start at 1, so 0 can stand for "not found". The assertion after the loop keeps
        // the header row from being compared in that case.
        int found = 0;
        for (int r = 1; r <= grid.MaxRows(); ++r)
            if (text(3, r) == QString::fromUtf8(c.jyoken) && text(4, r) == QString::fromUtf8(c.komoku))
                found = r;
        ASSERT_NE(found, 0) << c.komoku;
        EXPECT_EQ(line(found), QString::fromUtf8(c.line)) << c.youto;
    }
}

// ---- Total rows and borders ---------------------------------------------------------------------

// For every table and use: with comparables one total row right under each block and the grid
// ending in one; without, none; a line under every block but the grid's last row of items.
TEST_F(YouinTitleTest, TotalRowsFollowEachBlockOnlyWithComparables) {
    for (const Config& c : everyUse()) {
        auto youin = engine(c.chiikiKbn, c.youto, 1, true);
        for (qint32 youinKbn : {1, 2}) {
            const std::string where = std::to_string(c.chiikiKbn) + " " + c.youto.toStdString() + " " +
                                      std::to_string(youinKbn);
            youin->setYouinKbn(youinKbn);
            // The layout without totals serves as the baseline. The same engine is laid out again
            // with the tree on, so any difference between the two comes from that flag alone.
            youin->setTree(false);
            youin->SetSpdYouinTitle(grid);
            const QStringList itemRows = lines();
            QStringList blocks;
            for (int r = 1; r <= grid.MaxRows(); ++r) {
                ASSERT_FALSE(isTotal(r)) << where;
                // A block ends at the last grid row or where the next row names another condition.
                // Without totals the grid's last row gets no line, hence the extra condition in
                // the border check.
                const bool lastOfBlock = r == grid.MaxRows() || text(3, r + 1) != text(3, r);
                if (lastOfBlock)
                    blocks << text(3, r);
                for (int col : {1, 6})
                    ASSERT_EQ(hasBottomBorder(col, r), lastOfBlock && r < grid.MaxRows()) << where << " row " << r;
            }
            // Rows of one condition must form a single block. If a condition returned further
            // down, its name would be in the list twice and the set would be smaller.
            ASSERT_EQ(QSet<QString>(blocks.begin(), blocks.end()).size(), blocks.size()) << where;
            // Fields are counted from zero, so 2 to 3 picks the condition and item keys. Flags and
            // texts are left out because they differ between tables.
            EXPECT_EQ(line(grid.MaxRows()).section(QLatin1Char('|'), 2, 3), QStringLiteral("その他条件|その他")) << where;

            youin->setTree(true);
            youin->SetSpdYouinTitle(grid);
            // One total is added per block: 36 item rows in 5 blocks, for example, make 41 rows.
            ASSERT_EQ(grid.MaxRows(), itemRows.size() + blocks.size()) << where;
            QStringList withoutTotals;
            int block = 0;
            for (int r = 1; r <= grid.MaxRows(); ++r) {
                if (!isTotal(r)) {
                    withoutTotals << line(r);
                    // Under the last item row of a block: its total row. Item rows keep their lines.
                    const bool lastOfBlock = isTotal(r + 1);
                    // The last item row, right above the final total, still has no line, just as
                    // in the baseline. With 41 rows the last item is row 40, and 41 < 41 is false.
                    ASSERT_EQ(hasBottomBorder(1, r), lastOfBlock && r + 1 < grid.MaxRows()) << where << " row " << r;
                    continue;
                }
                // The checks below look at the row above, so a total in the first row must end the
                // test here.
                ASSERT_GT(r, 1);
                ASSERT_FALSE(isTotal(r - 1)) << where;
                // Totals are matched to the baseline blocks in order. A missing total shifts the
                // later names or leaves the counter short of the number of blocks, which is
                // checked after the loop.
                const QString jyoken = blocks[block++];
                ASSERT_EQ(text(3, r - 1), jyoken) << where;
                // Both %1 marks are filled by the one argument. The empty field between them is
                // the label, which a total row does not have.
                ASSERT_EQ(line(r), QStringLiteral("0|0|%1|合計||%1合計").arg(jyoken)) << where;
                for (int col : {1, 4, 5, 7}) {
                    ASSERT_EQ(grid.cellBackColor(col, r), kYouinYellow) << where;
                    ASSERT_TRUE(hasBottomBorder(col, r)) << where;
                    ASSERT_TRUE(grid.cellLock(col, r)) << where;
                }
            }
            EXPECT_EQ(block, blocks.size()) << where;
            EXPECT_TRUE(isTotal(grid.MaxRows())) << where;
            // With the totals taken out, the rows must equal the baseline cell for cell in columns
            // 1 to 6, so adding totals may not alter flags, keys, labels or captions of the items.
            EXPECT_EQ(withoutTotals, itemRows) << where;
        }
    }
}

// ---- The title columns --------------------------------------------------------------------------

TEST_F(YouinTitleTest, TitleColumnsAreHiddenKeysAndLockedGreyTexts) {
    auto youin = laidOut(1, QStringLiteral("標準住宅地域"), 1, true);
    EXPECT_EQ(grid.cellText(5, 0), QStringLiteral("条件"));
    EXPECT_EQ(grid.cellText(6, 0), QStringLiteral("要因項目名"));
    EXPECT_EQ(grid.cellText(7, 0), QStringLiteral("項目詳細"));
    // Columns 1 to 4 carry the flags and keys the code reads back and stay hidden; columns 5 to 7
    // are what the user sees.
    for (int col = 1; col <= 7; ++col)
        EXPECT_EQ(grid.colHidden(col), col <= 4) << col;
    EXPECT_EQ(grid.colWidth(5), 5);
    EXPECT_EQ(grid.colWidth(6), 22);
    EXPECT_EQ(grid.colWidth(7), 14);
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        for (int col = 1; col <= 7; ++col) {
            const GridCellType& type = grid.cellType(col, r);
            ASSERT_EQ(type.kind, GridCellKind::Edit);
            ASSERT_EQ(type.maxLength, 255);
            ASSERT_FALSE(type.multiLine);
            ASSERT_EQ(grid.cellAlign(col, r), col == 7 ? GridAlignRight : GridAlignLeft);
            ASSERT_TRUE(grid.cellLock(col, r)) << col << "," << r;
            // Total rows are skipped here because they are yellow instead of grey. Type, alignment
            // and lock hold for them as well.
            if (col >= 5 && !isTotal(r)) {
                ASSERT_EQ(grid.cellBackColor(col, r), kYouinGrey);
                ASSERT_EQ(grid.cellForeColor(col, r), vbBlack);
            }
        }
    }
    // The hidden keys read as any text, and the engine reads them.
    EXPECT_EQ(text(3, 2), QStringLiteral("街路条件"));
    EXPECT_EQ(youin->JyokenName(2), QStringLiteral("街路条件"));
    EXPECT_EQ(youin->KomokuName(2), QStringLiteral("幅員"));

    // Columns the value columns add later are locked until opened.
    grid.setMaxCols(13);
    EXPECT_TRUE(grid.cellLock(9, 1));
    EXPECT_TRUE(grid.cellLock(13, grid.MaxRows()));
    // A locked cell must also refuse typed text, so the lock is more than a display property.
    EXPECT_FALSE(grid.validateUserText(9, 1, QStringLiteral("x")));
}

TEST_F(YouinTitleTest, ASecondLayoutStartsFromAnEmptyGrid) {
    auto youin = laidOut(3, QStringLiteral("普通商業地域"), 2, true);
    // What a value layout and a screen add: columns, rows and texts of their own.
    grid.setMaxCols(19);
    grid.setCellLock(9, -1, false);
    grid.setCellBackColor(5, -1, vbRed);
    grid.insertRowsAt(1, 3);
    grid.setCellText(6, 1, QStringLiteral("画面の行"));

    // Only the region kind changes; the use stays 普通商業地域. The result is therefore the 36 regional
    // rows that kind 1 gives a use name it does not list, plus 5 totals.
    youin->setChiikiKbn(1);
    youin->SetSpdYouinTitle(grid);
    EXPECT_EQ(grid.MaxCols(), 7);
    EXPECT_EQ(grid.cellBackColor(5, 1), kYouinGrey);
    EXPECT_TRUE(grid.cellLock(3, 1));
    const QStringList again = lines();

    // An untouched grid gives the reference: whatever survived from the screen's changes in the
    // reused grid would make the two layouts differ.
    GridModel fresh;
    youin->SetSpdYouinTitle(fresh);
    EXPECT_EQ(again, lines(fresh));
    EXPECT_EQ(again.size(), 36 + 5);
}

// A region kind outside 1 to 8, or a factor kind other than 1 and 2, keeps the title columns and
// gets no row, with or without totals.
TEST_F(YouinTitleTest, AnUnknownRegionOrFactorKindLeavesNoRows) {
    const std::pair<qint32, qint32> kinds[] = {{0, 1}, {9, 1}, {9, 2}, {1, 0}, {1, 3}};
    for (bool tree : {false, true}) {
        // The engine is loaded with valid kinds and only then switched to the unknown ones, so the
        // test exercises the layout and not the loading. The grid is reused, so rows from an
        // earlier layout would show up too.
        auto youin = engine(1, QStringLiteral("標準住宅地域"), 1, tree);
        for (const auto& [chiikiKbn, youinKbn] : kinds) {
            youin->setChiikiKbn(chiikiKbn);
            youin->setYouinKbn(youinKbn);
            youin->SetSpdYouinTitle(grid);
            EXPECT_EQ(grid.MaxRows(), 0) << chiikiKbn << " " << youinKbn << " " << tree;
            EXPECT_EQ(grid.MaxCols(), 7);
            EXPECT_EQ(grid.cellText(6, 0), QStringLiteral("要因項目名"));
        }
    }
}

// Region and factor kind are valid here, but LoadData was never called, so there is no standard
// row to lay out from. The layout then raises error 9, the Visual Basic number for a subscript out
// of range, instead of leaving an empty table.
TEST(YouinTitleRowsTest, TheLayoutNeedsTheStandardRow) {
    Youin youin;
    youin.setChiikiKbn(1);
    youin.setYouinKbn(1);
    GridModel grid;
    EXPECT_EQ(test::errorNumberOf([&] { youin.SetSpdYouinTitle(grid); }), 9);
}

// The item name is compared in full: the same name with -区分 appended gets 普通, and so does an empty
// name.
TEST(YouinTitleRowsTest, TheStandardRowsDefaultRankIsNoneOnlyForDangerousFacilities) {
    const std::pair<const char*, const char*> cases[] = {
        {"危険施設・処理施設等の有無", "無"},
        {"危険施設・処理施設等の有無-区分", "普通"},
        {"危険施設・処理施設への接近の程度", "普通"},
        {"幅員", "普通"},
        {"", "普通"},
    };
    for (const auto& [komoku, rank] : cases)
        EXPECT_EQ(Youin::DefaultHyojunRank(QString::fromUtf8(komoku)), QString::fromUtf8(rank)) << komoku;
}

// ---- Rows above the title rows ------------------------------------------------------------------

TEST_F(YouinTitleTest, GridCellMembersFindTheirItemsBelowRowsAScreenInserts) {
    auto youin = laidOut(1, QStringLiteral("標準住宅地域"), 1, true);
    const QStringList before = lines();
    grid.insertRowsAt(1, 3);
    const qint32 dataCol = youin->DataColFromIndex(1);
    // The three inserted rows push the first title row to row 4, so grid row r was row r - 3
    // before, which is entry r - 4 of the zero-based list.
    for (int r = 4; r <= grid.MaxRows(); ++r) {
        const QStringList cells = before[r - 4].split(QLatin1Char('|'));
        ASSERT_EQ(youin->JyokenName(r), cells[2]);
        ASSERT_EQ(youin->KomokuName(r), cells[3]);
        if (isTotal(r))
            continue;
        // Each item row writes its own item, and only that one.
        const QString value = QStringLiteral("v%1").arg(r);
        // The value is written through the grid row but read back through the keys, which shows
        // that the row was resolved to the item named in its own key cells and not by its
        // position.
        youin->setDataValueRow(dataCol, r, value);
        ASSERT_EQ(youin->DataValue(1, cells[2], cells[3]), value) << r;
        ASSERT_EQ(youin->DataValueRow(dataCol, r), value);
    }
    // Rows of the screen name no item.
    EXPECT_EQ(youin->DataValueRow(dataCol, 1), QString());
}

// Copying individual contents into the regional items finds the content cell of each item by its
// keys, wherever the screen's rows have moved it.
TEST_F(YouinTitleTest, ACopiedContentReachesItsCellBelowRowsAScreenInserts) {
    // Must be set before engine() is called, since the mode is handed over before the data is
    // loaded.
    santeiKbn = 3;  // a neighbourhood area against its similar areas, as the regional factors are worked
    // The extra factor row gives the area's individual item 商業施設 the content 駅前 before loading.
    // The engine itself works on regional factors, so the grid holds the rows that the copy writes
    // to.
    auto youin = engine(1, QStringLiteral("標準住宅地域"), 2, true, [&](qint32 area) {
        folder.addFactorRow<ClsTOMJyokyoHyojun>(area, QStringLiteral("交通・接近条件"), QStringLiteral("商業施設"),
                                                QStringLiteral("駅前"));
    });
    youin->SetSpdYouinTitle(grid);
    grid.insertRowsAt(1, 3);
    // The title layout leaves only 7 columns, so the grid is widened up to the calculated column
    // of the first data set to give the copied content a cell.
    grid.setMaxCols(youin->CalcKakusaColFromIndex(1));
    youin->CopyKobetsuToChiiki(1);
    const qint32 dataCol = youin->DataColFromIndex(1);
    // Collects every row that received the text, so a copy that also reached a wrong row fails
    // like one that reached none.
    QStringList written;
    for (int r = 1; r <= grid.MaxRows(); ++r)
        if (text(dataCol, r) == QStringLiteral("駅前"))
            written << text(3, r) + QLatin1Char('/') + text(4, r);
    // The item has different names on the two sides: the individual 商業施設 becomes the regional
    // 最寄商業施設への接近性-場所 under the same condition.
    EXPECT_EQ(written, QStringList{QStringLiteral("交通・接近条件/最寄商業施設への接近性-場所")});
}

// ---- The tables against the catalogue and the item templates ------------------------------------

// Catalogue items that have no row of their own (a row of the table stands for a family of items,
// or the item is not shown), by region kind, factor kind and the use's table.
QSet<QString> itemsWithoutRow(qint32 chiikiKbn, qint32 youinKbn, const QString& youto) {
    const QStringList nanni = {"難易及び必要の程度（価格水準やや低）", "難易及び必要の程度（価格水準中位）",
                               "難易及び必要の程度（価格水準やや高）", "難易及び必要の程度（価格水準高）"};
    QStringList names;
    if (youinKbn == 1) {
        switch (chiikiKbn) {
        case 1: names = {"その他１", "その他２"}; break;
        case 5:
            // The prefix ends in the full-width bracket, so it takes the suffixed uses but not the
            // plain 小規模開発地域, which belongs to the other table.
            names = youto.startsWith(QStringLiteral("小規模開発地域（")) ? nanni
                                                                       : QStringList{"その他１", "その他２", "高圧線下地"};
            break;
        case 6: names = {"方位-ヒノキ", "方位-マツ", "方位-広葉樹"}; break;
        case 7:
        case 8: names = {"価格水準が中位の地域", "価格水準が高い地域", "無道路地減価", "高圧線下地減価"}; break;
        default: break;
        }
    } else if (chiikiKbn == 5) {
        names = nanni;
    }
    return QSet<QString>(names.begin(), names.end());
}

// Compares in both directions: a title row must be in the catalogue exactly when it is marked as
// an item, and a catalogue item without a row must be one of the listed exceptions.
TEST(YouinTitleRowsTest, ItemRowsAreTheCatalogueItemsOfTheirTable) {
    for (const Config& c : everyUse()) {
        for (qint32 youinKbn : {1, 2}) {
            const std::string where = std::to_string(c.chiikiKbn) + " " + c.youto.toStdString() + " " +
                                      std::to_string(youinKbn);
            ClsKomokuData catalogue;
            QSet<QString> withRow;
            for (const YouinTitleLine& l : youinTitleLines(c.chiikiKbn, youinKbn, c.youto)) {
                const bool found = catalogue.SeekYouinData(c.chiikiKbn, c.youto, youinKbn, l.jyoken, l.komoku);
                EXPECT_EQ(found, l.item) << where << " " << l.jyoken.toStdString() << " " << l.komoku.toStdString();
                if (found)
                    withRow.insert(l.jyoken + QLatin1Char('/') + l.komoku);
            }
            // Loads the item list for this region kind, use and factor kind; the count and names
            // read below belong to it and are numbered from 1.
            ASSERT_TRUE(catalogue.SeekJyokenKomoku(c.chiikiKbn, c.youto, youinKbn)) << where;
            QSet<QString> without;
            for (qint32 i = 1; i <= catalogue.KomokuCnt(); ++i)
                if (!withRow.contains(catalogue.JyokenName(i) + QLatin1Char('/') + catalogue.KomokuName(i)))
                    without.insert(catalogue.KomokuName(i));
            // Equality catches both changes: a new catalogue item without a row, and a listed
            // exception that has since been given one.
            EXPECT_EQ(without, itemsWithoutRow(c.chiikiKbn, youinKbn, c.youto)) << where;
        }
    }
}

// The check runs one way only. The templates are not split by region kind, so they may hold items
// that a given table does not show, but a title key missing from them is an error.
TEST(YouinTitleRowsTest, EveryTitleKeyIsATemplateItemOfItsFactorKind) {
    for (qint32 youinKbn : {1, 2}) {
        QSet<QString> keys;
        for (const YouinTemplateEntry& e : youinKbn == 1 ? kobetsuTemplate() : chiikiTemplate())
            keys.insert(QString::fromUtf8(e.jyoken) + QLatin1Char('/') + QString::fromUtf8(e.komoku));
        for (const Config& c : everyUse()) {
            for (const YouinTitleLine& l : youinTitleLines(c.chiikiKbn, youinKbn, c.youto))
                EXPECT_TRUE(keys.contains(l.jyoken + QLatin1Char('/') + l.komoku))
                    << c.chiikiKbn << " " << youinKbn << " " << l.jyoken.toStdString() << " " << l.komoku.toStdString();
        }
    }
}

}  // namespace
}  // namespace pel
