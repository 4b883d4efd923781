/*
 * Checks the regional-factor form, which sets a standard area beside up to three compared areas,
 * by printing fake models and reading the finished workbook back. model() builds the areas,
 * setItem() gives them contents, ranks and differentials, and print() sends them through a report
 * of its own; first() and row() cut the outcome down to one page and one row. Tree row 1 is the
 * standard area and prints in column 4, while the first page puts tree rows 2 to 4 in columns 1 to
 * 3. The last tests compare the layout tables with the templates and the factor tables.
 */
#include <gtest/gtest.h>

#include "core/factor/ClsKomokuData.h"
#include "core/factor/YouinTitleRows.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/MduPelvaro.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Chiiki.h"
#include "core/reports/form6/Form6Report.h"
#include "core/reports/ProgramTemplates.h"
#include "core/shell/CasePrintOptions.h"
#include "support/CaseFolder.h"
#include "support/Form6Fixtures.h"
#include "support/TestApp.h"

#include <QSet>

using namespace pel;
using namespace pel::form6;
using namespace pel::test;

namespace {

const QString kGyosei = QStringLiteral("行政的条件");
const QString kSonotaJyoken = QStringLiteral("その他条件");
const QString kZosei = QStringLiteral("宅地造成条件");
const QString kTakuchika = QStringLiteral("宅地化条件");

// An item of a tree row: condition, item, content, rank, differential.
struct Item {
    QString jyoken;
    QString komoku;
    QString data;
    // Rank and differential may be left out of a case; they are then empty, as for an item that
    // has neither.
    QString rank = {};
    QString kakusa = {};
};

class Form6ChiikiTest : public AppTest {
protected:
    // The report lays its pages on the program's templates, so these must be in the program folder
    // before a test prints. A fatal failure here makes gtest skip the test body.
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    // A regional model of the region kind and use: the neighbourhood area (symbol "A1") and
    // `compared` similar areas labelled by their published point ("公－2" …).
    static std::unique_ptr<FakeForm6Model> model(qint32 kind, const QString& youto, qint32 compared = 3) {
        // The standard area has to be added first, because the report takes tree row 1 for it.
        auto m = std::make_unique<FakeForm6Model>(kind, youto);
        m->addRow(1, QStringLiteral("標準"), 1);
        m->record(1)->setCOLDATA(QStringLiteral("F_HYOJUN_FUGOU"), QStringLiteral("A1"));
        for (qint32 c = 1; c <= compared; ++c) {
            // The tree row is one ahead of the column: the first compared area is tree row 2, gets
            // the label 公－2 and prints in column 1. The labels thus show which area landed in
            // which column.
            const qint32 tree = m->addRow(2, QStringLiteral("類似"), 10 + c);
            m->record(tree)->setCOLDATA(QStringLiteral("F_KOUJI_FUGOU"), QStringLiteral("公－%1").arg(tree));
        }
        return m;
    }
    // Each call has its own job, so the result holds no pages of an earlier print. The job is
    // given no case database, which is why the user's own title is missing from these pages. A
    // non-null `written` collects the names of the cells the report writes, also those written
    // empty, which the page records cannot show.
    QList<PageRecord> print(FakeForm6Model& m, QStringList* written = nullptr) {
        ClsRpt_CoRpt one;
        Form6Report pages(one);
        pages.recordNames(written);
        pages.printChiiki(m, 0);
        return recordPages(*one.excelJob().obOutBook);
    }
    // Returns an empty record when nothing was printed, after noting the failure. A fatal ASSERT_
    // cannot be used in a function that returns a value, and taking the first element of an empty
    // list is not allowed.
    PageRecord first(FakeForm6Model& m) {
        const QList<PageRecord> made = print(m);
        EXPECT_FALSE(made.isEmpty());
        return made.isEmpty() ? PageRecord{} : made.first();
    }
    // The page's values and shown shapes of row n of column c (F_DATAn…_c, F_CIRn_…_c,
    // F_KAKUSAn_c).
    static Values row(const PageRecord& page, int n, int c = 1) {
        Values values;
        const QString suffix = QStringLiteral("_%1").arg(c);
        // The underscore after n keeps rows apart: for n = 1 the prefix is F_DATA1_, which
        // F_DATA14_1 does not match. The suffix picks the column, so F_DATA2_1_1 and F_DATA2_2_1
        // both belong to column 1 of row 2. A differential has no middle part in its name and is
        // compared whole.
        for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
            if ((it.key().startsWith(QStringLiteral("F_DATA%1_").arg(n)) && it.key().endsWith(suffix)) ||
                it.key() == QStringLiteral("F_KAKUSA%1_%2").arg(n).arg(c))
                values.insert(it.key(), it.value());
        }
        // Besides circles a row can show F_DATA shapes, which mark a choice. Both join the texts
        // under the value "shown", so a single comparison covers the row and a surplus circle
        // fails it just as a missing one does.
        for (const QString& shape : page.shown) {
            if ((shape.startsWith(QStringLiteral("F_CIR%1_").arg(n)) || shape.startsWith(QStringLiteral("F_DATA%1_").arg(n))) &&
                shape.endsWith(suffix))
                values.insert(shape, QStringLiteral("shown"));
        }
        return values;
    }
};

// One row of one sheet: the items given to the compared area and the complete outcome in column 1.
// Since the whole map is compared, an empty `expected` asserts that the row shows neither text nor
// shape.
struct RowCase {
    const char* what;
    qint32 kind;
    const char* youto;
    int n;
    QList<Item> items;  // of tree row 2 (column 1)
    Values expected;    // of row n, column 1
};

// The names in order, one a line.
QString listed(const QSet<QString>& names) {
    // A QSet has no fixed order, so sorting keeps failure messages comparable between runs. An
    // empty set gives an empty string; comparing with QString() therefore asserts that no name is
    // left over, and prints the names if some are.
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted.join(QLatin1Char('\n'));
}

void setItems(FakeForm6Model& m, qint32 tree, const QList<Item>& items) {
    for (const Item& i : items)
        m.setItem(tree, i.jyoken, i.komoku, i.data, i.rank, i.kakusa);
}

}  // namespace

// Zero and blank are not treated alike, and the cases pin this down row by row. A blank width
// prints 0.0 and a shop distance of 0 prints 0, while facilities at 0 and a building ratio of 0
// print empty. A station at 0 leaves the template's own cell untouched. The record shows no entry
// for either of the last two outcomes, so only the case's name tells them apart.
TEST_F(Form6ChiikiTest, RowsWriteContentsCirclesAndDifferentials) {
    // The middle number of a circle is the place of the rank on that row's scale. やや劣る is
    // F_CIR4_2_1 for the commercial slope but F_CIR3_4_1 on the five grades of the suburban one; a
    // rank off the scale shows no circle yet keeps its differential. Numbers are formatted per
    // row: a width of 6 prints as 6.0, an area of 1234.5 as 1,234.50, a 土高 of 1.26 as 1.3, and a
    // commercial 容積率 of 400 as 40.
    const RowCase cases[] = {
        // 住宅地域
        {"a width, three grades",
         1,
         "標準住宅地域",
         1,
         {{kGairo, "幅員", "6", "優る", "2.0"}},
         {{"F_DATA1_1", "6.0"}, {"F_CIR1_1_1", "shown"}, {"F_KAKUSA1_1", "2.0"}}},
        {"a blank width prints 0.0 and an item without rank or differential prints its dash",
         1,
         "標準住宅地域",
         1,
         {{kGairo, "幅員", "", "", "－  "}},
         {{"F_DATA1_1", "0.0"}, {"F_KAKUSA1_1", "－  "}}},
        {"paving appended",
         1,
         "標準住宅地域",
         2,
         {{kGairo, "舗装", "アスファルト", "普通", "0.0"}, {kGairo, "舗装率", "0"}},
         {{"F_DATA2_1_1", "アスファルト舗装"}, {"F_CIR2_2_1", "shown"}, {"F_KAKUSA2_1", "0.0"}}},
        {"paving that says so is unchanged",
         1,
         "標準住宅地域",
         2,
         {{kGairo, "舗装", "簡易舗装"}, {kGairo, "舗装率", "80%"}},
         {{"F_DATA2_1_1", "簡易舗装"}, {"F_DATA2_2_1", "80%"}}},
        {"a rank off the scale shows no circle", 1, "標準住宅地域", 3, {{kGairo, "配置", "", "やや優る", "1.0"}}, {{"F_KAKUSA3_1", "1.0"}}},
        {"a station at 0 keeps the template's cell",
         1,
         "標準住宅地域",
         5,
         {{kKotsu, "最寄駅への接近性-場所", "中央駅"}, {kKotsu, "最寄駅への接近性", "0", "普通", "0.0"}},
         {{"F_DATA5_1_1", "中央駅"}, {"F_CIR5_3_1", "shown"}, {"F_KAKUSA5_1", "0.0"}}},
        {"the city centre by its kind of train",
         1,
         "標準住宅地域",
         6,
         {{kKotsu, "都心への接近性-区分", "急"}, {kKotsu, "都心への接近性", "0.75", "やや劣る", "-1.0"}},
         {{"F_DATA6_3_1", "shown"}, {"F_DATA6_5_1", "0.75"}, {"F_CIR6_4_1", "shown"}, {"F_KAKUSA6_1", "-1.0"}}},
        {"a shop at 0 prints 0",
         1,
         "標準住宅地域",
         7,
         {{kKotsu, "最寄商業施設への接近性-距離", "0"}},
         {{"F_DATA7_2_1", "0"}}},
        {"facilities at 0 print empty",
         1,
         "標準住宅地域",
         9,
         {{kKotsu, "小学校・公園・病院・官公署等-施設まで", "0", "劣る", "-5.0"}},
         {{"F_CIR9_5_1", "shown"}, {"F_KAKUSA9_1", "-5.0"}}},
        {"an area of two decimals",
         1,
         "標準住宅地域",
         14,
         {{kKankyo, "画地の標準的面積", "1234.5", "相当に優る", "3.0"}},
         {{"F_DATA14_1", "1,234.50"}, {"F_CIR14_2_1", "shown"}, {"F_KAKUSA14_1", "3.0"}}},
        {"a hazard present", 1, "標準住宅地域", 21,
         {{kKankyo, "危険施設・処理施設等の有無-区分", "有"}, {kKankyo, "危険施設・処理施設等の有無", "変電所", "小さい", "-1.0"}},
         {{"F_DATA21_1", "変電所"}, {"F_CIR21_2_1", "shown"}, {"F_KAKUSA21_1", "-1.0"}}},
        {"no hazard writes the cell empty", 1, "標準住宅地域", 21,
         {{kKankyo, "危険施設・処理施設等の有無-区分", "無"}, {kKankyo, "危険施設・処理施設等の有無", "変電所", "無"}},
         {{"F_CIR21_6_1", "shown"}}},
        {"flood of another kind",
         1,
         "標準住宅地域",
         22,
         {{kKankyo, "洪水・地すべり等", "その他", "やや小"}, {kKankyo, "洪水・地すべり等-その他", "高潮"}},
         {{"F_DATA22_3_1", "shown"}, {"F_DATA22_4_1", "高潮"}, {"F_CIR22_3_1", "shown"}}},
        {"zoning of 0 prints empty",
         1,
         "標準住宅地域",
         24,
         {{kGyosei, "用途地域等の地域・地区等", "一低専", "やや強い"},
          {kGyosei, "用途地域等の地域・地区等-建ぺい率", "0"},
          {kGyosei, "用途地域等の地域・地区等-容積率", "1000"}},
         {{"F_DATA24_1_1", "一低専"}, {"F_DATA24_3_1", "1,000"}, {"F_CIR24_4_1", "shown"}}},
        // 別荘地域
        {"villa paving as it is",
         2,
         "別荘地域",
         1,
         {{kGairo, "幅員", "4"}, {kGairo, "舗装", "アスファルト"}},
         {{"F_DATA1_1_1", "4.0"}, {"F_DATA1_2_1", "アスファルト"}}},
        {"villa hazard: two circles in one column",
         2,
         "別荘地域",
         18,
         {{kKankyo, "危険処理施設への接近の程度", "有", "劣る", "-2.0"}, {kKankyo, "危険処理施設への接近の程度-有", "ごみ処理場"}},
         {{"F_CIR18_1_1", "shown"}, {"F_DATA18_1", "ごみ処理場"}, {"F_CIR18_5_1", "shown"}, {"F_KAKUSA18_1", "-2.0"}}},
        {"villa hazard absent",
         2,
         "別荘地域",
         19,
         {{kKankyo, "洪水・地すべり等の災害発生の危険性", "無", "普通"}},
         {{"F_CIR19_2_1", "shown"}, {"F_CIR19_4_1", "shown"}}},
        // 商業地域
        {"commercial slope", 3, "普通商業地域", 4, {{kGairo, "勾配", "", "やや劣る"}}, {{"F_CIR4_2_1", "shown"}}},
        {"commercial slope upward", 3, "普通商業地域", 4, {{kGairo, "勾配", "", "優る"}}, {{"F_CIR4_1_1", "shown"}}},
        {"floor ratio 400 → 40", 3, "普通商業地域", 29, {{kGyosei, "容積率", "400"}}, {{"F_DATA29_1", "40"}}},
        {"floor ratio 0 blank", 3, "普通商業地域", 29, {{kGyosei, "容積率", "0"}}, {}},
        {"a blank flood is その他 on the commercial sheet",
         3,
         "普通商業地域",
         28,
         {{kKankyo, "洪水、地すべり、高潮、崖くずれ等", "", "無", "0.0"}},
         {{"F_DATA28_3_1", "shown"}, {"F_CIR28_5_1", "shown"}, {"F_KAKUSA28_1", "0.0"}}},
        {"suburban sidewalk on row 2",
         3,
         "郊外路線商業地域",
         2,
         {{kGairo, "歩道", "2.5", "劣る", "-1.0"}},
         {{"F_DATA2_1", "2.5"}, {"F_CIR2_3_1", "shown"}, {"F_KAKUSA2_1", "-1.0"}}},
        {"suburban slope on five grades", 3, "郊外路線商業地域", 3, {{kGairo, "勾配", "", "やや劣る"}}, {{"F_CIR3_4_1", "shown"}}},
        {"a blank flood shows nothing on the suburban sheet",
         3,
         "郊外路線商業地域",
         18,
         {{kKankyo, "洪水、地すべり、高潮、崖くずれ等", ""}},
         {}},
        // 工業地域
        {"industrial paving appended",
         4,
         "大工場地域",
         2,
         {{kGairo, "舗装", "コンクリート"}, {kGairo, "舗装率", "100"}},
         {{"F_DATA2_1_1", "コンクリート舗装"}, {"F_DATA2_2_1", "100"}}},
        {"industrial centre at 0 keeps its cell", 4, "大工場地域", 5, {{kKotsu, "都心への接近性", "0"}}, {}},
        {"industrial rules",
         4,
         "大工場地域",
         18,
         {{kGyosei, "規制", "工専", "強い"},
          {kGyosei, "規制-その他の地域地区", "防火"},
          {kGyosei, "規制-建ぺい率", "60"},
          {kGyosei, "規制-容積率", "0"}},
         {{"F_DATA18_1_1", "工専"}, {"F_DATA18_2_1", "防火"}, {"F_DATA18_3_1", "60"}, {"F_CIR18_5_1", "shown"}}},
        // 宅地見込地地域
        {"prospective station: distances blank or untouched at 0",
         5,
         "大中規模開発地域",
         1,
         {{kKotsu, "最寄駅への接近性-場所", "北駅"},
          {kKotsu, "最寄駅への接近性-距離", "0"},
          {kKotsu, "最寄駅への接近性-時間", "0.5", "普通"},
          {kKotsu, "バス停距離", "0"}},
         {{"F_DATA1_1_1", "北駅"}, {"F_DATA1_3_1", "0.50"}, {"F_CIR1_3_1", "shown"}}},
        {"prospective substation",
         5,
         "大中規模開発地域",
         14,
         {{kKankyo, "変電所・ガスタンク等", "変電所", "小さい"}, {kKankyo, "変電所・ガスタンク等-距離１", "350"}},
         {{"F_DATA14_1_1", "変電所"}, {"F_DATA14_2_1", "350"}, {"F_CIR14_3_1", "shown"}}},
        {"prospective hills facing south",
         5,
         "大中規模開発地域",
         9,
         {{kKankyo, "眺望・景観・地勢・地盤等-状態", "丘陵地"}, {kKankyo, "眺望・景観・地勢・地盤等-方角", "南面"}},
         {{"F_DATA9_2_1", "shown"}, {"F_DATA9_3_1", "shown"}}},
        {"prospective flat land has no direction",
         5,
         "大中規模開発地域",
         9,
         {{kKankyo, "眺望・景観・地勢・地盤等-状態", "平坦地"}, {kKankyo, "眺望・景観・地勢・地盤等-方角", "南面"}},
         {{"F_DATA9_1_1", "shown"}}},
        {"cut land",
         5,
         "大中規模開発地域",
         17,
         {{kZosei, "難易及び必要の程度-造成費", "12000"},
          {kZosei, "難易及び必要の程度-区分", "切土"},
          {kZosei, "難易及び必要の程度-土高", "1.26"}},
         {{"F_DATA17_1_1", "12,000"}, {"F_DATA17_3_1", "1.3"}}},
        {"filled land (both characters count as 盛)",
         5,
         "大中規模開発地域",
         17,
         {{kZosei, "難易及び必要の程度-区分", "切盛土"}, {kZosei, "難易及び必要の程度-土高", "2"}},
         {{"F_DATA17_2_1", "2.0"}}},
        {"neither cut nor fill", 5, "大中規模開発地域", 17, {{kZosei, "難易及び必要の程度-区分", "平坦"}, {kZosei, "難易及び必要の程度-土高", "2"}}, {}},
        {"a ratio differential",
         5,
         "大中規模開発地域",
         18,
         {{kZosei, "宅地としての有効利用度", "85", "やや低い", "0.95"}},
         {{"F_DATA18_1", "85"}, {"F_CIR18_4_1", "shown"}, {"F_KAKUSA18_1", "0.95"}}},
        // 林地地域
        {"forest station at 0 untouched, village blank at 0",
         6,
         "農村林地地域",
         1,
         {{kKotsu, "最寄駅への接近性", ""}},
         {}},
        {"forest village blank prints 0", 6, "農村林地地域", 2, {{kKotsu, "最寄集落への接近性", ""}}, {{"F_DATA2_2_1", "0"}}},
        {"forest width blank prints 0.0", 6, "農村林地地域", 3, {{kKotsu, "幅員", ""}}, {{"F_DATA3_1_1", "0.0"}}},
        {"forest convex slope", 6, "農村林地地域", 11, {{kShizen, "斜面の型", "凸型", "劣る"}}, {{"F_DATA11_3_1", "shown"}, {"F_CIR11_3_1", "shown"}}},
        {"forest aid present",
         6,
         "農村林地地域",
         15,
         {{kGyosei, "行政上の助成", "有", "優る"}, {kGyosei, "行政上の助成-有", "補助金"}},
         {{"F_DATA15_1_1", "shown"}, {"F_DATA15_3_1", "補助金"}, {"F_CIR15_1_1", "shown"}}},
        {"forest aid absent", 6, "農村林地地域", 15, {{kGyosei, "行政上の助成", "無"}, {kGyosei, "行政上の助成-有", "補助金"}}, {{"F_DATA15_2_1", "shown"}}},
        // 田地地域, 畑地地域
        {"paddy flood present",
         7,
         "田地地域",
         9,
         {{kShizen, "水害の危険性-区分", "有"}, {kShizen, "水害の危険性", "浸水"}},
         {{"F_DATA9_1_1", "shown"}, {"F_DATA9_3_1", "浸水"}}},
        {"paddy flood without 区分 writes nothing", 7, "田地地域", 9, {{kShizen, "水害の危険性", "浸水"}}, {}},
        {"paddy housing influence", 7, "田地地域", 11, {{kTakuchika, "宅地化等の影響", "", "やや有る"}}, {{"F_CIR11_2_1", "shown"}}},
        {"upland housing influence", 8, "畑地地域", 9, {{kTakuchika, "宅地化等の影響", "", "やや有る"}}, {{"F_CIR9_2_1", "shown"}}},
        {"upland slope direction on five grades", 8, "畑地地域", 4, {{kShizen, "傾斜の方向", "南", "やや優る"}}, {{"F_DATA4_1", "南"}, {"F_CIR4_2_1", "shown"}}},
    };
    for (const RowCase& c : cases) {
        // A new model for each case, so that items of the case before cannot carry over.
        auto m = model(c.kind, QString::fromUtf8(c.youto), 1);
        // The prospective sheets print their grading row on the standard area's price level.
        if (c.kind == 5)
            m->setItem(1, kZosei, QStringLiteral("難易及び必要の程度（価格水準低）"), QString(), QStringLiteral("普通"));
        // Tree row 2 is the only compared area, so the outcome is read from column 1. In region 5
        // the price level set just above is needed first: without it row 17 stays blank whatever
        // items the case gives.
        setItems(*m, 2, c.items);
        const PageRecord page = first(*m);
        EXPECT_EQ(row(page, c.n), c.expected) << c.what;
    }
}

TEST_F(Form6ChiikiTest, TheStandardColumnShowsContentsCirclesAndLabelsButNoDifferentials) {
    auto m = model(1, QStringLiteral("標準住宅地域"), 1);
    // Half-width characters are widened and a prefix is added: (ｱ)a-1 prints as 標－（ア）ａ－１. The
    // label of a compared area is taken as it stands, so 公－2 keeps its narrow 2.
    m->record(1)->setCOLDATA(QStringLiteral("F_HYOJUN_FUGOU"), QStringLiteral("(ｱ)a-1"));
    // Both areas get the same item and totals, so a difference between columns 4 and 1 can come
    // only from their roles on the page.
    for (qint32 tree : {1, 2}) {
        m->setItem(tree, kGairo, QStringLiteral("幅員"), QStringLiteral("6"), QStringLiteral("普通"), QStringLiteral("0.0"));
        // The first text is the total of a condition. It comes out with the condition's name
        // behind it, as in 100.0 街路条件, which shows what each total cell asked for. The second text
        // is the total of the whole area and prints in the cell without a row number.
        m->setTotals(tree, QStringLiteral("100.0 "), QStringLiteral("98.0"));
    }
    const PageRecord page = first(*m);
    EXPECT_EQ(row(page, 1, 4), (Values{{"F_DATA1_4", "6.0"}, {"F_CIR1_2_4", "shown"}}));
    EXPECT_EQ(row(page, 1, 1), (Values{{"F_DATA1_1", "6.0"}, {"F_CIR1_2_1", "shown"}, {"F_KAKUSA1_1", "0.0"}}));
    EXPECT_EQ(page.values.value(QStringLiteral("F_DATA0_1_4")), QStringLiteral("標－（ア）ａ－１"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_DATA0_2_4")), QStringLiteral("標－（ア）ａ－１"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_DATA0_1_1")), QStringLiteral("公－2"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME1")), QStringLiteral("標準住宅地域"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME2")), QStringLiteral("標準住宅地域"));
    EXPECT_FALSE(page.values.contains(QStringLiteral("F_YOUTO_NAME"))) << "no user title";
    // Totals of the compared area only, the condition's after its last row.
    for (int k = 1; k <= 5; ++k) {
        EXPECT_FALSE(page.values.contains(QStringLiteral("F_TOTALKAKUSA%1_4").arg(k)));
        EXPECT_TRUE(page.values.value(QStringLiteral("F_TOTALKAKUSA%1_1").arg(k)).startsWith(QStringLiteral("100.0 ")));
    }
    EXPECT_EQ(page.values.value(QStringLiteral("F_TOTALKAKUSA1_1")), QStringLiteral("100.0 街路条件"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_TOTALKAKUSA5_1")), QStringLiteral("100.0 その他条件"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_TOTALKAKUSA_1")), QStringLiteral("98.0"));
    EXPECT_FALSE(page.values.contains(QStringLiteral("F_TOTALKAKUSA_4")));
    // Looks at all names on the page, because a differential in column 4 could also turn up in a
    // row for which no item was set.
    for (auto it = page.values.cbegin(); it != page.values.cend(); ++it)
        EXPECT_FALSE(it.key().startsWith(QStringLiteral("F_KAKUSA")) && it.key().endsWith(QStringLiteral("_4")))
            << it.key().toStdString();
}

// Case symbols go before those of published points: an F_SJIREI_ symbol wins over F_KOUJI_FUGOU,
// and an F_TJIREI_ one over F_KIJUN_FUGOU. A symbol made of blanks counts as absent, so with
// F_TJIREI_01_FUGOU blank the search goes on to F_TJIREI_05_FUGOU and ends at 取－5.
TEST_F(Form6ChiikiTest, ALabelIsTheFirstCaseSymbolTheSimilarAreaHas) {
    struct Case {
        QList<std::pair<const char*, const char*>> columns;
        const char* label;
    };
    const Case cases[] = {
        {{{"F_KOUJI_FUGOU", "公－1"}}, "公－1"},
        {{{"F_KOUJI_FUGOU", "公－1"}, {"F_SJIREI_02_FUGOU", "収－2"}}, "収－2"},
        {{{"F_KIJUN_FUGOU", "基－1"}, {"F_TJIREI_05_FUGOU", "取－5"}, {"F_TJIREI_01_FUGOU", "  "}}, "取－5"},
        {{}, ""},
        {{{"F_KIJUN_FUGOU", "  "}}, ""},
    };
    for (const Case& c : cases) {
        auto m = model(8, QStringLiteral("畑地地域"), 1);
        // model() has already given the area the symbol 公－2. Unless it is cleared, the two cases
        // that expect an empty label would find it.
        m->record(2)->setCOLDATA(QStringLiteral("F_KOUJI_FUGOU"), QString());
        for (const auto& [column, value] : c.columns)
            m->record(2)->setCOLDATA(QString::fromUtf8(column), QString::fromUtf8(value));
        QStringList written;
        const QList<PageRecord> made = print(*m, &written);
        ASSERT_EQ(made.size(), 1);
        EXPECT_EQ(made[0].values.value(QStringLiteral("F_DATA0_1_1")), QString::fromUtf8(c.label)) << c.label;
        // value() gives an empty string for a missing cell too, so only the list of names can
        // prove that the cell was written for an area without a symbol.
        EXPECT_TRUE(written.contains(QStringLiteral("F_DATA0_1_1"))) << "written also when empty";
    }
}

// treeCnt includes the standard area, so the remaining rows are cut into threes: 5 rows put 公－2 to
// 公－4 on one page and 公－5 alone on a second. A standard area by itself still gets a page, an empty
// model gets none.
TEST_F(Form6ChiikiTest, PagesRepeatTheStandardAreaBesideEachThreeComparedAreas) {
    struct Case {
        qint32 treeCnt;
        QList<QStringList> labels;  // per page, columns 1 to 3
    };
    const Case cases[] = {
        {0, {}},
        {1, {{"", "", ""}}},
        {2, {{"公－2", "", ""}}},
        {4, {{"公－2", "公－3", "公－4"}}},
        {5, {{"公－2", "公－3", "公－4"}, {"公－5", "", ""}}},
        {7, {{"公－2", "公－3", "公－4"}, {"公－5", "公－6", "公－7"}}},
        {8, {{"公－2", "公－3", "公－4"}, {"公－5", "公－6", "公－7"}, {"公－8", "", ""}}},
    };
    for (qint32 kind = 1; kind <= 8; ++kind) {
        for (const Case& c : cases) {
            // model() always adds tree row 1 and so cannot stand for an empty model; that case
            // needs the bare fake. In the others the subtraction takes out the standard area,
            // which model() does not count.
            std::unique_ptr<FakeForm6Model> m =
                c.treeCnt == 0 ? std::make_unique<FakeForm6Model>(kind, QString()) : model(kind, QString(), c.treeCnt - 1);
            const QList<PageRecord> made = print(*m);
            // This must be fatal: the loop reads c.labels[p] for each printed page, and a surplus
            // page would run past the end of the list.
            ASSERT_EQ(made.size(), c.labels.size()) << kind << " " << c.treeCnt;
            for (int p = 0; p < made.size(); ++p) {
                const QStringList labels{made[p].values.value("F_DATA0_1_1"), made[p].values.value("F_DATA0_1_2"),
                                         made[p].values.value("F_DATA0_1_3")};
                EXPECT_EQ(labels, c.labels[p]) << kind << " " << c.treeCnt << " page " << p + 1;
                // Checked on every page, since continuation pages have to repeat the standard
                // area.
                EXPECT_EQ(made[p].values.value("F_DATA0_1_4"), QStringLiteral("標－Ａ１"));
                EXPECT_EQ(made[p].sheet.section(QLatin1Char(' '), 0, 0), templateOf(kChiiki, kind, false)->sheet);
            }
        }
    }
    // This covers the empty model as well: having nothing to print must not raise a message box.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// The shape names end in _4 although the circles belong to columns 1 to 3. The middle number runs
// through the grades of one column after the other: in row 23, with five grades, ほぼ同じ in column 2
// fits 5 + 3 = 8 and 大きい in column 3 fits 10 + 5 = 15.
TEST_F(Form6ChiikiTest, OneSetOfCirclesServesTheThreeComparedColumns) {
    struct Case {
        qint32 kind;
        const char* youto;
        int n;
        QString jyoken;
        const char* komoku;
        const char* rank;
        int column;
        const char* shape;
    };
    const Case cases[] = {
        {1, "標準住宅地域", 23, kKankyo, "騒音・大気汚染等", "ほぼ同じ", 2, "F_CIR23_8_4"},
        {1, "標準住宅地域", 23, kKankyo, "騒音・大気汚染等", "小", 1, "F_CIR23_1_4"},
        {1, "標準住宅地域", 23, kKankyo, "騒音・大気汚染等", "大きい", 3, "F_CIR23_15_4"},
        {3, "普通商業地域", 8, kKotsu, "最寄駅の乗降客の数", "やや多い", 3, "F_CIR8_14_4"},
        {5, "大中規模開発地域", 13, kKankyo, "人口・財政・教育施設等", "優る", 2, "F_CIR13_10_4"},
        {5, "大中規模開発地域", 16, kKankyo, "騒音・大気汚染等", "やや小さい", 2, "F_CIR16_6_4"},
        {5, "大中規模開発地域", 16, kKankyo, "騒音・大気汚染等", "やや大きい", 3, "F_CIR16_7_4"},
    };
    for (const Case& c : cases) {
        // All three columns are filled, but among the compared areas only the one in c.column gets
        // a rank, so exactly one shape may appear.
        auto m = model(c.kind, QString::fromUtf8(c.youto));
        // The standard area holds the rank too, but shows no circle of the set.
        for (qint32 tree = 1; tree <= 4; ++tree)
            m->setItem(tree, c.jyoken, QString::fromUtf8(c.komoku), QString(),
                       tree == 1 || tree == c.column + 1 ? QString::fromUtf8(c.rank) : QString());
        const PageRecord page = first(*m);
        QStringList shown;
        // Gathers all circles of the row and not just the expected one, so that a circle caused by
        // the standard area's rank fails the case too.
        for (const QString& shape : page.shown) {
            if (shape.startsWith(QStringLiteral("F_CIR%1_").arg(c.n)))
                shown << shape;
        }
        EXPECT_EQ(shown, QStringList{QString::fromUtf8(c.shape)}) << c.shape;
    }
    // Row 23 of the standard area shows no content; 商業 row 8 does.
    auto residential = model(1, QStringLiteral("標準住宅地域"));
    // Both areas get a content, so a blank column 4 is the doing of the row's layout and not of
    // missing input.
    residential->setItem(1, kKankyo, QStringLiteral("騒音・大気汚染等-騒音"), QStringLiteral("道路"));
    residential->setItem(2, kKankyo, QStringLiteral("騒音・大気汚染等-騒音"), QStringLiteral("鉄道"));
    const PageRecord page = first(*residential);
    EXPECT_EQ(row(page, 23, 4), Values{});
    EXPECT_EQ(row(page, 23, 1), (Values{{"F_DATA23_1_1", "鉄道"}}));
    auto shops = model(3, QStringLiteral("普通商業地域"));
    shops->setItem(1, kKotsu, QStringLiteral("最寄駅への接近性-場所"), QStringLiteral("東駅"));
    // The standard area's rank must leave no trace: only the station's name is expected in column
    // 4.
    shops->setItem(1, kKotsu, QStringLiteral("最寄駅の乗降客の数"), QString(), QStringLiteral("多い"));
    EXPECT_EQ(row(first(*shops), 8, 4), (Values{{"F_DATA8_1_4", "東駅"}}));
}

// ranksAsked() maps the tree row and item, joined by a space, to the word the differential was
// looked up with. Tree row 2 has the content 増加 and the rank 優る and is asked with 増加; tree row 3
// has no content and falls back on its rank 劣る.
TEST_F(Form6ChiikiTest, ThePopulationRowAsksItsDifferentialWithTheContentWhenThereIsOne) {
    const QString item = QStringLiteral("人口・財政・教育施設等");
    auto m = model(5, QStringLiteral("大中規模開発地域"), 2);
    m->setItem(1, kKankyo, item, QStringLiteral("標準"), QStringLiteral("ほぼ同じ"));
    m->setItem(2, kKankyo, item, QStringLiteral("増加"), QStringLiteral("優る"), QStringLiteral("2.0"));
    m->setItem(3, kKankyo, item, QString(), QStringLiteral("劣る"), QStringLiteral("-2.0"));
    const PageRecord page = first(*m);
    EXPECT_EQ(m->ranksAsked().value(QStringLiteral("2 ") + item), QStringLiteral("増加"));
    EXPECT_EQ(m->ranksAsked().value(QStringLiteral("3 ") + item), QStringLiteral("劣る"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_DATA13_1")), QStringLiteral("増加"));
    // The standard area does have the content 標準, yet this row prints none in column 4.
    EXPECT_FALSE(page.values.contains(QStringLiteral("F_DATA13_4")));
    EXPECT_EQ(page.values.value(QStringLiteral("F_KAKUSA13_2")), QStringLiteral("-2.0"));
}

// The use name decides on circle and differential separately. 優良住宅地域 shows the circle of row 16
// without asking for a differential; 高度商業地域 shows no circle in row 2 but still asks, with an empty
// rank. A blank name in region 3 asks for row 17 and not for rows 2 and 26.
TEST_F(Form6ChiikiTest, UseNamesDecideWhichRowsShowCirclesAndDifferentials) {
    // Per use: the rows' circle shown (or not) and the rank the differential was asked with
    // ("-" not asked at all).
    struct Expect {
        int n;
        QString jyoken;
        const char* komoku;
        bool circle;
        // An empty string means that the differential was asked with an empty rank, which is a
        // different outcome from "-".
        const char* asked;
    };
    struct Case {
        qint32 kind;
        const char* youto;
        QList<Expect> rows;
    };
    const Case cases[] = {
        {1, "農家集落地域", {{12, kKankyo, "居住者の増減・家族の構成等", true, "普通"}, {19, kKankyo, "下水道", false, ""}, {16, kKankyo, "土地の利用度", true, "普通"}}},
        {1, "優良住宅地域", {{12, kKankyo, "居住者の増減・家族の構成等", false, ""}, {19, kKankyo, "下水道", true, "有"}, {16, kKankyo, "土地の利用度", true, "-"}}},
        {3, "普通商業地域", {{2, kGairo, "舗装", true, "普通"}, {17, kKankyo, "その他の客等を誘引する施設の状態", true, "普通"}, {26, kKankyo, "犯罪発生等の状態", true, "普通"}}},
        {3, "高度商業地域", {{2, kGairo, "舗装", false, ""}, {17, kKankyo, "その他の客等を誘引する施設の状態", false, ""}, {26, kKankyo, "犯罪発生等の状態", false, ""}}},
        {3, "", {{2, kGairo, "舗装", false, "-"}, {17, kKankyo, "その他の客等を誘引する施設の状態", false, ""}, {26, kKankyo, "犯罪発生等の状態", false, "-"}}},
        {4, "大工場地域", {{6, kKotsu, "公共岸壁", true, "普通"}}},
        {4, "中小工場地域", {{6, kKotsu, "公共岸壁", false, ""}}},
        {4, "", {{6, kKotsu, "公共岸壁", false, "-"}}},
    };
    for (const Case& c : cases) {
        auto m = model(c.kind, QString::fromUtf8(c.youto), 1);
        // A rank on each row's scale: 有 for the supply rows.
        for (const Expect& e : c.rows)
            m->setItem(2, e.jyoken, QString::fromUtf8(e.komoku), QStringLiteral("8"),
                       e.n == 19 ? QStringLiteral("有") : QStringLiteral("普通"));
        const PageRecord page = first(*m);
        for (const Expect& e : c.rows) {
            const QString what = QStringLiteral("%1 row %2").arg(QString::fromUtf8(c.youto)).arg(e.n);
            // Any circle of the row counts here; which grade it marks is not part of this check.
            bool circle = false;
            for (const QString& shape : page.shown)
                circle = circle || shape.startsWith(QStringLiteral("F_CIR%1_").arg(e.n));
            EXPECT_EQ(circle, e.circle) << what.toStdString();
            const QString key = QStringLiteral("2 ") + QString::fromUtf8(e.komoku);
            // contains() has to come first: value() returns an empty string for an absent key as
            // well, which would mix up an item asked with an empty rank and one not asked at all.
            EXPECT_EQ(m->ranksAsked().contains(key) ? m->ranksAsked().value(key) : QStringLiteral("-"),
                      QString::fromUtf8(e.asked))
                << what.toStdString();
        }
    }
    // The wharf's content waits for a 区分 other than 無.
    for (const char* kubun : {"無", "", "有"}) {
        // Only the content depends on 区分: 無 holds the 1200 back, while a blank or 有 lets it print
        // as 1,200. The circle for 劣る and the differential -3.0 appear in all three cases.
        auto m = model(4, QStringLiteral("大工場地域"), 1);
        m->setItem(2, kKotsu, QStringLiteral("公共岸壁"), QStringLiteral("1200"), QStringLiteral("劣る"), QStringLiteral("-3.0"));
        m->setItem(2, kKotsu, QStringLiteral("公共岸壁-区分"), QString::fromUtf8(kubun));
        const Values expected = QString::fromUtf8(kubun) == QStringLiteral("無")
                                    ? Values{{"F_CIR6_3_1", "shown"}, {"F_KAKUSA6_1", "-3.0"}}
                                    : Values{{"F_DATA6_1", "1,200"}, {"F_CIR6_3_1", "shown"}, {"F_KAKUSA6_1", "-3.0"}};
        EXPECT_EQ(row(first(*m), 6), expected) << kubun;
    }
}

// The grading item exists per price level, and the level at which the standard area has a rank
// decides which one is read for all columns. With 普通 at the middle level, tree row 2 prints its
// middle item, やや難しい with 0.95, although it also holds a high one with 0.90.
TEST_F(Form6ChiikiTest, TheStandardAreasPriceLevelChoosesTheGradingItemOfEveryColumn) {
    const QString base = QStringLiteral("難易及び必要の程度");
    const QString middle = base + QStringLiteral("（価格水準中位）");
    const QString high = base + QStringLiteral("（価格水準高）");
    for (bool ranked : {true, false}) {
        auto m = model(5, QStringLiteral("小規模開発地域"), 1);
        if (ranked)
            m->setItem(1, kZosei, middle, QString(), QStringLiteral("普通"));
        // A rank made of blanks must not count as one, or the high level would be chosen in the
        // run without a middle rank.
        m->setItem(1, kZosei, high, QString(), QStringLiteral("  "));
        m->setItem(2, kZosei, middle, QString(), QStringLiteral("やや難しい"), QStringLiteral("0.95"));
        m->setItem(2, kZosei, high, QString(), QStringLiteral("難しい"), QStringLiteral("0.90"));
        m->setItem(2, kZosei, base + QStringLiteral("-造成費"), QStringLiteral("8000"));
        m->setTotals(2, QStringLiteral("T "), QString());
        const PageRecord page = first(*m);
        if (ranked) {
            EXPECT_EQ(row(page, 17), (Values{{"F_DATA17_1_1", "8,000"}, {"F_CIR17_4_1", "shown"}, {"F_KAKUSA17_1", "0.95"}}));
            EXPECT_EQ(row(page, 17, 4), (Values{{"F_CIR17_3_4", "shown"}}));
        } else {
            // Without a level the entire row stays blank, the 造成費 of 8000 included, and the high
            // item's differential is not even asked for.
            EXPECT_EQ(row(page, 17), Values{});
            EXPECT_FALSE(m->ranksAsked().contains(QStringLiteral("2 ") + high));
        }
        // Checked in both runs: the condition's total prints whether or not the grading row did.
        EXPECT_EQ(page.values.value(QStringLiteral("F_TOTALKAKUSA3_1")), QStringLiteral("T 宅地造成条件"));
        EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME1")), QStringLiteral("小規模開発地域"));
    }
}

// The region decides which cells take the name. The villa sheet uses F_YOUTO_NAME in place of
// F_YOUTO_NAME1, the forest sheet has F_YOUTO_NAME1 alone, and the paddy and upland sheets have
// none. In region 5 the part in brackets is dropped, so 小規模開発地域（標準住宅地域） prints as 小規模開発地域.
TEST_F(Form6ChiikiTest, UseNameCellsByRegion) {
    struct Case {
        qint32 kind;
        const char* youto;
        Values expected;  // the page's use-name cells
    };
    const Case cases[] = {
        {1, "混在住宅地域", {{"F_YOUTO_NAME1", "混在住宅地域"}, {"F_YOUTO_NAME2", "混在住宅地域"}}},
        {2, "別荘地域", {{"F_YOUTO_NAME", "別荘地域"}, {"F_YOUTO_NAME2", "別荘地域"}}},
        {3, "近隣商業地域", {{"F_YOUTO_NAME1", "近隣商業地域"}, {"F_YOUTO_NAME2", "近隣商業地域"}}},
        {3, "郊外路線商業地域", {{"F_YOUTO_NAME1", "郊外路線商業地域"}, {"F_YOUTO_NAME2", "郊外路線商業地域"}}},
        {4, "中小工場地域", {{"F_YOUTO_NAME1", "中小工場地域"}, {"F_YOUTO_NAME2", "中小工場地域"}}},
        {5, "小規模開発地域（標準住宅地域）", {{"F_YOUTO_NAME1", "小規模開発地域"}, {"F_YOUTO_NAME2", "小規模開発地域"}}},
        {5, "大中規模開発地域", {{"F_YOUTO_NAME1", "大中規模開発地域"}, {"F_YOUTO_NAME2", "大中規模開発地域"}}},
        {6, "山村奥地林地地域", {{"F_YOUTO_NAME1", "山村奥地林地地域"}}},
        {7, "田地地域", {}},
        {8, "畑地地域", {}},
    };
    for (const Case& c : cases) {
        auto m = model(c.kind, QString::fromUtf8(c.youto), 1);
        const PageRecord page = first(*m);
        Values youto;
        // Collects all cells with this prefix, so that a name in a cell where none belongs fails
        // the case too.
        for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
            if (it.key().startsWith(QStringLiteral("F_YOUTO_NAME")))
                youto.insert(it.key(), it.value());
        }
        EXPECT_EQ(youto, c.expected) << c.youto;
        EXPECT_EQ(page.sheet.section(QLatin1Char(' '), 0, 0),
                  templateOf(kChiiki, c.kind, QString::fromUtf8(c.youto) == suburbanYouto())->sheet);
    }
}

// The title comes from options kept in the case database, so they must be saved before the job
// prints. On the residential pages it fills F_YOUTO_NAME; on the villa sheet that cell keeps the
// model's use name, though the same options are in force.
TEST_F(Form6ChiikiTest, TheUsersUseTitleHeadsTheResidentialSheetWhileTheStandardColumnKeepsTheModelsUseName) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    CasePrintOptions options = CasePrintOptions::LoadOptions(folder.osmira());
    options.nOption[1] = 1;
    options.szPrint02Title2 = QStringLiteral("戸建住宅地");
    options.SaveOptions(folder.osmira());
    ClsRpt_CoRpt job;
    // The deleter does nothing because `folder` owns the database; being declared before `job`,
    // the folder also outlives it.
    job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
    Form6Report pages(job);
    // Four compared areas make two pages and the villa's single one a third, hence the indexes
    // used below.
    auto residential = model(1, QStringLiteral("標準住宅地域"), 4);
    pages.printChiiki(*residential, 0);
    auto villa = model(2, QStringLiteral("別荘地域"), 1);
    pages.printChiiki(*villa, 0);
    const QList<PageRecord> made = recordPages(*job.excelJob().obOutBook);
    ASSERT_EQ(made.size(), 3);
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(made[p].values.value(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("戸建住宅地")) << p;
        EXPECT_EQ(made[p].values.value(QStringLiteral("F_YOUTO_NAME1")), QStringLiteral("標準住宅地域")) << p;
        EXPECT_EQ(made[p].values.value(QStringLiteral("F_YOUTO_NAME2")), QStringLiteral("標準住宅地域")) << p;
    }
    EXPECT_EQ(made[2].values.value(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("別荘地域"));
}

// Examines the templates themselves and prints nothing. A title row is recognised by its text;
// then each column up to the right edge of the print area is checked, since a border shows even on
// a cell without text.
TEST_F(Form6ChiikiTest, NothingIsFramedBesideTheTitles) {
    // The user's use title prints beside the title when there is one; while it is empty no empty
    // box stands there.
    for (qint32 kind = 1; kind <= 8; ++kind) {
        for (bool suburban : {false, true}) {
            if (suburban && kind != 3)
                continue;
            // Qualified here, as pel::Sheet is below, because both namespaces are opened above and
            // each has a Sheet.
            const std::optional<form6::Sheet> sheet = templateOf(kChiiki, kind, suburban);
            QString why;
            const std::optional<Workbook> tpl =
                xlsx::load(ClsRpt_CoRpt::templatePath(sheet->stem + reportFileExtension()), why);
            ASSERT_TRUE(tpl) << why.toStdString();
            const pel::Sheet& laid = tpl->sheet(0);
            int titles = 0;
            for (const auto& [key, cell] : laid.cells()) {
                if (!cell.value.toString().startsWith(QStringLiteral("地域要因調査票及び算定表")))
                    continue;
                ++titles;
                const int row = pel::Sheet::keyRow(key);
                for (int c = 1; c <= laid.printArea->col2; ++c) {
                    const CellStyle& style = tpl->style(laid.cell(row, c).style);
                    EXPECT_TRUE(style.left == BorderLine::None && style.right == BorderLine::None &&
                                style.top == BorderLine::None && style.bottom == BorderLine::None)
                        << sheet->sheet.toStdString() << " row " << row << " column " << c;
                }
            }
            // Without this check a changed title text would let the test pass with no row
            // examined.
            EXPECT_GE(titles, 1) << sheet->sheet.toStdString();
        }
    }
}

// Compares two sets for each sheet, the names on its template and the names the report wrote over
// many runs. Demanding equality both ways catches a name misspelt on either side, and also a row
// or branch that the runs failed to reach.
TEST_F(Form6ChiikiTest, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    // F_YOUTO_NAME on the residential sheet takes a text only when the user has set a title, so
    // the options provide one.
    CasePrintOptions options = CasePrintOptions::LoadOptions(folder.osmira());
    options.nOption[1] = 1;
    options.szPrint02Title2 = QStringLiteral("戸建住宅地");
    options.SaveOptions(folder.osmira());
    struct Sheet {
        qint32 kind;
        bool suburban;
        QStringList uses;  // every branch by use
        // A fixed count, so that a name removed from both the template and the tables is still
        // noticed.
        int names;         // names on the template, as the forms count them
    };
    const Sheet sheets[] = {
        {1, false, {"標準住宅地域", "農家集落地域"}, 627},
        {2, false, {"別荘地域"}, 504},
        {3, false, {"普通商業地域"}, 760},
        {3, true, {"郊外路線商業地域"}, 526},
        {4, false, {"大工場地域"}, 515},
        {5, false, {"大中規模開発地域"}, 562},
        {6, false, {"農村林地地域"}, 429},
        {7, false, {"田地地域"}, 344},
        {8, false, {"畑地地域"}, 310},
    };
    for (const Sheet& s : sheets) {
        const ChiikiSheet& table = chiikiSheet(s.kind, s.suburban);
        QStringList written;
        ClsRpt_CoRpt job;
        job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
        Form6Report pages(job);
        pages.recordNames(&written);
        // Runs that reach every word: tree row t of run v takes word w = v + t of each scale and
        // choice; a second set of shapes of a row word w / 2, so that it meets each word of the first.
        for (const QString& youto : s.uses) {
            // Each column sees twelve successive values of w: tree row 1 takes 1 to 12 and tree
            // row 4 takes 4 to 15. Modulo the length of a list, this reaches every entry of a list
            // of up to twelve words in every column.
            for (int v = 0; v < 12; ++v) {
                auto m = model(s.kind, youto);
                for (qint32 tree = 1; tree <= 4; ++tree) {
                    const int w = v + tree;
                    // The index wraps round the list, and only the text before the first "|" of an
                    // entry is used. The test for an empty list also prevents a remainder by zero.
                    const auto word = [&](const QStringList& words, int at) {
                        return words.isEmpty() ? QString() : words[at % words.size()].section(QLatin1Char('|'), 0, 0);
                    };
                    for (const ChiikiRow& r : table.rows) {
                        const QString rank = word(r.scale, w);
                        m->setItem(tree, r.jyoken, r.komoku, QStringLiteral("5"), rank, QStringLiteral("1.0"));
                        for (const QString& variant : r.variants)
                            m->setItem(tree, r.jyoken, variant, QString(), rank, QStringLiteral("1.0"));
                        // A part without an item name stands for the row's own item, so the rank
                        // is passed again for an item already set above.
                        for (const SurveyPart& part : r.parts)
                            m->setItem(tree, r.jyoken, part.item.isEmpty() ? r.komoku : part.item, QStringLiteral("5"),
                                       rank);
                        // Changes with the parity of w, so each column gets 盛土 in one run and 切土
                        // in the next.
                        m->setItem(tree, r.jyoken, r.komoku + QStringLiteral("-区分"),
                                   w % 2 ? QStringLiteral("盛土") : QStringLiteral("切土"));
                        // Take two lists of two words: for w = 1 to 4 the first picks entries 1,
                        // 0, 1, 0 and the second, with w / 2, picks 0, 1, 1, 0, which covers all
                        // four pairs. With w for both they would move in step and two pairs would
                        // not occur.
                        for (int i = 0; i < r.marks.size(); ++i) {
                            const ChiikiMarks& marks = r.marks[i];
                            m->setItem(tree, r.jyoken, marks.item.isEmpty() ? r.komoku : marks.item,
                                       word(marks.words, i == 0 ? w : w / 2), rank);
                            // The detail may be the row's item itself, which keeps its rank.
                            if (!marks.detailItem.isEmpty())
                                m->setItem(tree, r.jyoken, marks.detailItem, QStringLiteral("x"), rank);
                        }
                    }
                    m->setTotals(tree, QStringLiteral("100.0"), QStringLiteral("100.0"));
                }
                pages.printChiiki(*m, 0);
            }
        }
        const std::optional<form6::Sheet> sheet = templateOf(kChiiki, s.kind, s.suburban);
        QString why;
        const std::optional<Workbook> tpl = xlsx::load(ClsRpt_CoRpt::templatePath(sheet->stem + reportFileExtension()), why);
        ASSERT_TRUE(tpl) << why.toStdString();
        const QStringList names = templateNames(*tpl);
        const QSet<QString> onTemplate(names.cbegin(), names.cend());
        // The set drops repeated names, so equal sizes prove that each name stands on the template
        // once.
        EXPECT_EQ(onTemplate.size(), names.size()) << "a name twice";
        const QSet<QString> wrote(written.cbegin(), written.cend());
        EXPECT_EQ(listed(wrote - onTemplate), QString()) << s.kind << s.suburban;
        EXPECT_EQ(listed(onTemplate - wrote), QString()) << s.kind << s.suburban;
        EXPECT_EQ(names.size(), s.names) << s.kind << s.suburban;
    }
}

// Walks through the layout tables without printing and looks up each item's text in the factor
// tables, so that a misspelt item is found here and not as a blank cell on a page.
TEST_F(Form6ChiikiTest, EveryItemOfTheTablesIsAnItemOfTheRegionalFactors) {
    // Rank items against the item catalogue, content items against the factor grid's rows, for some
    // use of the sheet. Exceptions: texts the sheets read that the factor tables spell otherwise.
    const QSet<QString> exceptions{
        // The wharf's division, which the factor grid keeps without a row of its own.
        "4 row 6 交通・接近条件/公共岸壁-区分",
    };
    QSet<QString> missing;
    for (qint32 kind = 1; kind <= 8; ++kind) {
        for (bool suburban : {false, true}) {
            if (suburban && kind != 3)
                continue;
            QStringList uses;
            for (qint16 i = GetYoutoStartIndex(qint16(kind)); !GetYoutoName(qint16(kind), i).isEmpty(); ++i) {
                const QString youto = GetYoutoName(qint16(kind), i);
                // In region 3 the suburban use belongs to the suburban sheet and the other uses to
                // the normal one, so each sheet is checked against its own uses. The other regions
                // take all their names.
                if (kind != 3 || (youto == suburbanYouto()) == suburban)
                    uses << youto;
            }
            const auto catalogued = [&](const QString& jyoken, const QString& komoku) {
                ClsKomokuData catalogue;
                for (const QString& youto : uses) {
                    if (catalogue.SeekYouinData(kind, youto, 2, jyoken, komoku))
                        return true;
                }
                return false;
            };
            const auto gridded = [&](const QString& jyoken, const QString& komoku) {
                for (const QString& youto : uses) {
                    for (const YouinTitleLine& line : youinTitleLines(kind, 2, youto)) {
                        if (line.jyoken == jyoken && line.komoku == komoku)
                            return true;
                    }
                }
                return false;
            };
            for (const ChiikiRow& r : chiikiSheet(kind, suburban).rows) {
                const QString where = QStringLiteral("%1%2 row %3 ").arg(kind).arg(suburban ? "s" : "").arg(r.n);
                // Where a row has variants, their names take the place of the row's own item in
                // the rank look-up.
                for (const QString& item : r.variants.isEmpty() ? QStringList{r.komoku} : r.variants) {
                    if (!catalogued(r.jyoken, item))
                        missing << where + r.jyoken + QStringLiteral("/") + item;
                }
                QStringList content;
                for (const SurveyPart& part : r.parts)
                    content << (part.item.isEmpty() ? r.komoku : part.item);
                for (const ChiikiMarks& m : r.marks)
                    content << (m.item.isEmpty() ? r.komoku : m.item) << m.detailItem;
                // The 区分 and 土高 that such rows read are not listed among their parts, so they are
                // added by suffix; otherwise their spelling would go unchecked.
                if (r.content != ChiikiContent::Parts)
                    content << r.komoku + QStringLiteral("-区分");
                if (r.content == ChiikiContent::Grading)
                    content << r.komoku + QStringLiteral("-土高");
                for (const QString& item : content) {
                    if (!item.isEmpty() && !gridded(r.jyoken, item))
                        missing << where + r.jyoken + QStringLiteral("/") + item;
                }
            }
        }
    }
    // An exception is removed by its full text, so it excuses one item in one row of one sheet and
    // nothing more.
    EXPECT_EQ(listed(missing - exceptions), QString());
    EXPECT_EQ(listed(exceptions - missing), QString()) << "an exception no longer needed";
}
