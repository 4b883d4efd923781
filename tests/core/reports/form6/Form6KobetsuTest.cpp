/*
 * Prints the comparison pages of form 6 from fake models and checks, row by row, the contents,
 * circles and differentials. A test sets items on a model, prints it into a job, turns the output
 * workbook into page records and compares the names of a sheet row with those it expects. Some
 * tests also read what the model was asked while printing: the ranks and the dash flags. Two tests
 * cover the row tables themselves: one walks through their branches and compares the names written
 * with the templates, the other looks their items up in the factor data.
 */
#include <gtest/gtest.h>

#include "core/factor/ClsKomokuData.h"
#include "core/factor/YouinTitleRows.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Report.h"
#include "core/reports/ProgramTemplates.h"
#include "support/Form6Fixtures.h"
#include "support/TestApp.h"

#include <QSet>

using namespace pel;
using namespace pel::form6;
using namespace pel::test;

namespace {

// The fixture has no case folder or database: the contents come from the model's records and
// items. job collects the pages of a whole test, which is why print() returns the last one.
class Form6KobetsuTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    // A residential model of the use with one compared land (a published point, F_CHISEKI_CHECK
    // as given) whose items are set by the test.
    std::unique_ptr<FakeForm6Model> model(const QString& youto = QStringLiteral("標準住宅地域")) {
        // Tree row 1 is the similar area, tree row 2 the one compared land, printed as column 1.
        // Its location has a line break inside and two blanks at the end, which the header test
        // relies on to tell the two headers apart.
        auto m = std::make_unique<FakeForm6Model>(1, youto);
        m->addRow(2, QStringLiteral("類似1"));
        m->addRow(3, QStringLiteral("公－１"), 11, QStringLiteral("中央市本町1-2\r\n地先  "));
        return m;
    }
    PageRecord print(FakeForm6Model& m, QStringList* written = nullptr) {
        Form6Report pages(job);
        pages.recordNames(written);
        pages.printKobetsu(m, 2, 0);
        const QList<PageRecord> made = recordPages(*job.excelJob().obOutBook);
        // A fatal ASSERT can be used only in a function returning void, so this is an EXPECT, and
        // the blank record below keeps last() off an empty list.
        EXPECT_FALSE(made.isEmpty());
        return made.isEmpty() ? PageRecord{} : made.last();
    }
    // The page's values of the names of row n of column 1 (F_DATAn…, F_KAKUSAn_1) and its circles.
    static Values row(const PageRecord& page, int n) {
        // The underscore after the row number keeps row 1 from taking F_DATA14_1. Data names are
        // matched by their beginning and so come from each column, while the differential is taken
        // for column 1 alone; with several compared lands the others have to be read from
        // page.values.
        Values values;
        for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
            if (it.key().startsWith(QStringLiteral("F_DATA%1_").arg(n)) ||
                it.key() == QStringLiteral("F_KAKUSA%1_1").arg(n))
                values.insert(it.key(), it.value());
        }
        // Shapes go into the same map with the value "shown", so one comparison covers cells and
        // circles. A choice is a shape with a data name: 可能 in row 10 shows F_DATA10_2_1, while
        // the rank 普通 shows F_CIR10_2_1.
        for (const QString& shape : page.shown) {
            if (shape.startsWith(QStringLiteral("F_CIR%1_").arg(n)) ||
                shape.startsWith(QStringLiteral("F_DATA%1_").arg(n)))
                values.insert(shape, QStringLiteral("shown"));
        }
        return values;
    }

    ClsRpt_CoRpt job;
};

// A QSet has no fixed order, so the names are sorted to give the same message in each run; an
// empty set gives an empty string, which the tests compare with.
std::string joined(const QSet<QString>& names) {
    QStringList list(names.cbegin(), names.cend());
    list.sort();
    return list.join(u' ').toStdString();
}

// Every word that shows a circle of the row, each circle's words in turn.
QStringList rankWords(const SurveyRow& row) {
    // Words of scale come before those of altScale, and empty entries are passed over so that a
    // rank picked from the list is not blank. The list is empty for a row without ranks, so its
    // size has to be checked before it is used as a divisor.
    QStringList words;
    for (const QStringList* list : {&row.scale, &row.altScale}) {
        for (const QString& word : *list) {
            if (!word.isEmpty())
                words << word;
        }
    }
    return words;
}

// Fills column c (tree row c + 1) of the model with items that take every row of the table down
// the branch of variant idx: the idx-th rank word, choice, division word and price level.
void fillBranch(FakeForm6Model& m, const QList<SurveyRow>& rows, const QString& youto, qint32 tree, int idx) {
    // A number above 0, so that cells which print nothing for 0 are written too; it serves as a
    // text as well.
    const QString five = QStringLiteral("5");
    for (const SurveyRow& r : rows) {
        // A row without uses applies to all of them. Otherwise the comparison skips a use that is
        // not listed when exceptUses is false, and one that is listed when it is true.
        if (!r.uses.isEmpty() && r.uses.contains(youto) == r.exceptUses)
            continue;
        const QStringList words = rankWords(r);
        const QString rank = words.isEmpty() ? QString() : words[idx % words.size()];
        // The row's own item is passed over: it gets its content, rank and differential
        // separately, and a bare 5 must not replace them. An empty name means the part has no item
        // to fill.
        const auto other = [&](const QString& item) {
            if (!item.isEmpty() && item != r.komoku)
                m.setItem(tree, r.jyoken, item, five);
        };
        // The choices are here the items that share the row. Each is filled, with the rank words
        // shifted by j, so neighbouring items do not take the same word unless the scale has a
        // single one. The row needs at least one rank word, since the remainder is taken by the
        // size of that list.
        if (r.content == SurveyContent::SharedRoads) {
            for (int j = 0; j < r.choices.size(); ++j)
                m.setItem(tree, r.jyoken, r.choices[j], five, words[(idx + j) % words.size()], five);
            continue;
        }
        // Just the item at idx % parts.size() gets a content; a filled low item would otherwise
        // win over a higher one, and the higher one's branch would not be reached. With three
        // parts, idx 4 fills the second.
        if (r.content == SurveyContent::PriceLevel) {
            for (int j = 0; j < r.parts.size(); ++j) {
                const bool filled = j == idx % r.parts.size();
                m.setItem(tree, r.jyoken, r.parts[j].item, filled ? (j == 0 ? r.choices[idx % 3] : five) : QString(),
                          rank, five);
            }
            continue;
        }
        QString data = r.choices.isEmpty() ? five : r.choices[idx % r.choices.size()];
        if (r.content == SurveyContent::Corner)
            data = QStringLiteral("角地");
        // Such a row stays unwritten unless tree row 1, the standard land, has a rank for the item
        // as well.
        if (r.content == SurveyContent::StandardRanked)
            m.setItem(1, r.jyoken, r.komoku, QString(), QStringLiteral("北"));
        // A mark is chosen by the row's own content when kubun is empty, otherwise by a separate
        // item named komoku + kubun, such as 危険施設・処理施設等の有無-区分. A mark that accepts any text gets
        // ある.
        if (!r.marks.isEmpty()) {
            const SurveyMark& mark = r.marks[idx % r.marks.size()];
            const QString word = mark.anyText ? QStringLiteral("ある") : mark.word;
            if (r.kubun.isEmpty())
                data = word;
            else
                m.setItem(tree, r.jyoken, r.komoku + r.kubun, word);
            // The parts of each mark are filled, chosen or not, so leaving out those of the other
            // marks is up to the page.
            for (const SurveyMark& each : r.marks) {
                for (const SurveyPart& part : each.parts)
                    other(part.item);
            }
        }
        // Set after the marks, because a mark without a kubun replaces data with its own word.
        m.setItem(tree, r.jyoken, r.komoku, data, rank, five);
        for (const SurveyPart& part : r.parts)
            other(part.item);
    }
}

}  // namespace

// Each case is one sheet row with the items it reads. Content, rank and differential are
// independent: a rank outside the scale loses its circle but keeps the other two, and the
// differential prints as the model gives it, with the blanks after the dash.
TEST_F(Form6KobetsuTest, ResidentialRowsWriteContentsCirclesAndDifferentials) {
    struct Item {
        QString jyoken;
        const char* komoku;
        const char* data;
        const char* rank;
        const char* kakusa;
    };
    struct Case {
        const char* what;
        int n;
        QList<Item> items;
        Values expected;
    };
    // The figures show the rounding and the rules for 0: 6 prints as 6.0, 1234.5 as 1,235 and
    // 12.25 as 12.3. A shop at 0 prints 0, whereas a station and public facilities at 0 add no
    // figure to the page. Row 17 takes its content from 奥行 but its rank and differential from
    // 奥行短小.
    const Case cases[] = {
        {"a number pattern",
         2,
         {{kGairo, "幅員", "6", "優る", "2.0"}},
         {{"F_DATA2_1", "6.0"}, {"F_CIR2_1_1", "shown"}, {"F_KAKUSA2_1", "2.0"}}},
        {"a rank off the scale shows no circle",
         1,
         {{kGairo, "系統及び連続性", "普通", "特に優る", "－  "}},
         {{"F_DATA1_1", "普通"}, {"F_KAKUSA1_1", "－  "}}},
        {"a station at 0 keeps the template's cell",
         4,
         {{kKotsu, "最寄駅への接近性-場所", "中央駅", "", ""}, {kKotsu, "最寄駅への接近性", "0", "普通", "0.0"}},
         {{"F_DATA4_1_1", "中央駅"}, {"F_CIR4_3_1", "shown"}, {"F_KAKUSA4_1", "0.0"}}},
        {"a shop at 0 prints 0", 5, {{kKotsu, "最寄商業施設への接近性", "0", "", ""}}, {{"F_DATA5_2_1", "0"}}},
        {"public facilities at 0 print empty",
         6,
         {{kKotsu, "幼稚園、小学校-距離", "1200", "", ""}, {kKotsu, "公共施設等の接近性", "0", "", ""}},
         {{"F_DATA6_1_1", "1,200"}}},
        {"a supply choice",
         10,
         {{kKankyo, "上水道", "可能", "普通", "0.0"}},
         {{"F_DATA10_2_1", "shown"}, {"F_CIR10_2_1", "shown"}, {"F_KAKUSA10_1", "0.0"}}},
        {"a hazard present",
         13,
         {{kKankyo, "危険施設・処理施設等の有無-区分", "有", "", ""},
          {kKankyo, "危険施設・処理施設等の有無", "変電所", "やや大", "-3.0"}},
         {{"F_DATA13_1_1", "shown"}, {"F_DATA13_3_1", "変電所"}, {"F_CIR13_4_1", "shown"}, {"F_KAKUSA13_1", "-3.0"}}},
        {"no hazard",
         13,
         {{kKankyo, "危険施設・処理施設等の有無-区分", "無", "", ""},
          {kKankyo, "危険施設・処理施設等の有無", "x", "無", ""}},
         {{"F_DATA13_2_1", "shown"}, {"F_CIR13_6_1", "shown"}}},
        {"the area without the two-decimal flag",
         14,
         {{kKakuchi, "地積", "1234.5", "普通", "1.00"}},
         {{"F_DATA14_1", "1,235"}, {"F_CIR14_1_1", "shown"}, {"F_KAKUSA14_1", "1.00"}}},
        {"depth between its words",
         17,
         {{kKakuchi, "奥行", "12.25", "", ""}, {kKakuchi, "奥行短小", "", "やや劣る", "0.97"}},
         {{"F_DATA17_1", "奥行( 12.3 )ｍ"}, {"F_CIR17_2_1", "shown"}, {"F_KAKUSA17_1", "0.97"}}},
        {"方位 on its own scale",
         21,
         {{kKakuchi, "方位", "南", "南", "1.02"}},
         {{"F_DATA21_1", "南"}, {"F_CIR21_4_1", "shown"}, {"F_KAKUSA21_1", "1.02"}}},
        {"a corner by its frontage",
         23,
         {{kKakuchi, "角地", "接面道路", "やや優る", "1.03"}, {kKakuchi, "角地-接面", "北側", "", ""}},
         {{"F_DATA23_1", "接面  北側"}, {"F_CIR23_2_1", "shown"}, {"F_KAKUSA23_1", "1.03"}}},
        {"a corner without content", 24, {{kKakuchi, "準角地", "", "", "－  "}}, {{"F_KAKUSA24_1", "－  "}}},
        {"the area under high-voltage lines",
         31,
         {{kKakuchi, "高圧線下地", "35", "", "0.90"}},
         {{"F_DATA31_1", "高圧線下地積( 35.0 )㎡\n"}, {"F_KAKUSA31_1", "0.90"}}},
        {"only its share",
         31,
         {{kKakuchi, "高圧線下地-総面積に対し", "12", "", ""}},
         {{"F_DATA31_1", "総面積に対し( 12 )％"}}},
        {"zoning in three parts",
         32,
         {{"行政的条件", "用途地域等の地域・地区等", "一住", "普通", "0.0"},
          {"行政的条件", "用途地域等の地域・地区等-建ぺい率", "60", "", ""},
          {"行政的条件", "用途地域等の地域・地区等-容積率", "200", "", ""}},
         {{"F_DATA32_1_1", "一住"},
          {"F_DATA32_2_1", "60"},
          {"F_DATA32_3_1", "200"},
          {"F_CIR32_3_1", "shown"},
          {"F_KAKUSA32_1", "0.0"}}},
    };
    for (const Case& c : cases) {
        auto m = model();
        for (const Item& i : c.items)
            m->setItem(2, i.jyoken, QString::fromUtf8(i.komoku), QString::fromUtf8(i.data), QString::fromUtf8(i.rank),
                       QString::fromUtf8(i.kakusa));
        const PageRecord page = print(*m);
        EXPECT_EQ(row(page, c.n), c.expected) << c.what;
    }
}

// Both uses get the same two items, and the second use shows what the first leaves out. A farm
// village prints 0.98 in row 21 but neither 北 nor its circle.
TEST_F(Form6KobetsuTest, FarmVillagesPrintOnlyTheDifferentialsOfSewageAndDirection) {
    for (const QString& youto : {noukaShuraku(), QStringLiteral("標準住宅地域")}) {
        auto m = model(youto);
        m->setItem(2, kKankyo, QStringLiteral("下水道"), QStringLiteral("無"), QStringLiteral("劣る"),
                   QStringLiteral("－  "));
        m->setItem(2, kKakuchi, QStringLiteral("方位"), QStringLiteral("北"), QStringLiteral("北"),
                   QStringLiteral("0.98"));
        const PageRecord page = print(*m);
        if (youto == noukaShuraku()) {
            EXPECT_EQ(row(page, 11), (Values{{"F_KAKUSA11_1", "－  "}}));
            EXPECT_EQ(row(page, 21), (Values{{"F_KAKUSA21_1", "0.98"}}));
        } else {
            EXPECT_EQ(row(page, 11),
                      (Values{{"F_DATA11_3_1", "shown"}, {"F_CIR11_3_1", "shown"}, {"F_KAKUSA11_1", "－  "}}));
            EXPECT_EQ(row(page, 21),
                      (Values{{"F_DATA21_1", "北"}, {"F_CIR21_1_1", "shown"}, {"F_KAKUSA21_1", "0.98"}}));
        }
    }
}

// The model notes the rank text it is asked with, under the tree row and the item. Without a rank,
// 袋地 asks with its content 有, and 高圧線下地 with the text built from its share, 総面積に対し( 12 )％.
TEST_F(Form6KobetsuTest, DifferentialsAreAskedWithTheRankOrTheTextThatStandsForIt) {
    for (const QString& youto : {noukaShuraku(), QStringLiteral("標準住宅地域")}) {
        auto m = model(youto);
        m->setItem(2, kKakuchi, QStringLiteral("袋地"), QStringLiteral("有"));
        m->setItem(2, kKakuchi, QStringLiteral("高圧線下地-総面積に対し"), QStringLiteral("12"));
        m->setItem(2, kKakuchi, QStringLiteral("方位"), QStringLiteral("北"), QStringLiteral("北"));
        m->setItem(2, kGairo, QStringLiteral("幅員"), QStringLiteral("6"), QStringLiteral("やや優る"));
        print(*m);
        const QMap<QString, QString>& asked = m->ranksAsked();
        EXPECT_EQ(asked.value(QStringLiteral("2 袋地")), QStringLiteral("有")) << "the content";
        EXPECT_EQ(asked.value(QStringLiteral("2 高圧線下地")), QStringLiteral("総面積に対し( 12 )％"))
            << "the text written";
        EXPECT_EQ(asked.value(QStringLiteral("2 幅員")), QStringLiteral("やや優る"));
        EXPECT_EQ(asked.value(QStringLiteral("2 方位")), youto == noukaShuraku() ? QString() : QStringLiteral("北"));
        // A farm village asks for 方位 with an empty rank although the item is ranked 北. value()
        // gives an empty string for a missing key too, so contains() is needed to show that the
        // differential was asked for at all.
        EXPECT_TRUE(asked.contains(QStringLiteral("2 方位")));
    }
}

// Both headers drop the two blanks at the end of the location; only the first also removes the
// carriage return and line feed, joining the parts without a blank between them.
TEST_F(Form6KobetsuTest, TheFirstHeaderPrintsTheLocationOnOneLineTheSecondAsItIs) {
    auto m = model();
    const PageRecord page = print(*m);
    EXPECT_EQ(page.sheet, QStringLiteral("6-1"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_FUGOU1_1")), QStringLiteral("公－１"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_FUGOU2_1")), QStringLiteral("公－１"));
    // The first header prints the location on one line, the second with its line break.
    EXPECT_EQ(page.values.value(QStringLiteral("F_SHOZAI1_1")), QStringLiteral("中央市本町1-2地先"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_SHOZAI2_1")), QStringLiteral("中央市本町1-2\r\n地先"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("標準住宅地域"));
}

// The division item decides what row 1 reads: 接面 takes the fronting item, 非接面 the road item, and
// without a division neither prints even though the road item has a text. The x sits in the item
// that must not appear. In row 3 an area of 0 leaves its cell blank, while in row 5 a height of 0
// prints as 0.0.
TEST_F(Form6KobetsuTest, ProspectiveResidentialRows) {
    const QString road = QStringLiteral("道路の位置・規模・系統等");
    const QString wire = QStringLiteral("高圧線下地-総面積に対し");
    struct Case {
        const char* what;
        int n;
        QList<std::tuple<QString, QString, QString>> items;  // condition, item, content
        Values expected;
    };
    const Case cases[] = {
        {"a site on the road",
         1,
         {{kKakuchi, road + "-区分", "接面"}, {kKakuchi, road + "-接面のとき", "市道4m"}, {kKakuchi, road, "x"}},
         {{"F_DATA1_3_1", "shown"}, {"F_DATA1_1_1", "市道4m"}}},
        {"a site off the road",
         1,
         {{kKakuchi, road + "-区分", "非接面"}, {kKakuchi, road + "-接面のとき", "x"}, {kKakuchi, road, "約50m"}},
         {{"F_DATA1_2_1", "約50m"}, {"F_DATA1_4_1", "shown"}}},
        {"no division", 1, {{kKakuchi, road, "約50m"}}, {}},
        {"high-voltage values blank at 0",
         3,
         {{kKakuchi, "高圧線下地-電圧", "66kV"}, {kKakuchi, "高圧線下地積", "0"}, {kKakuchi, wire, "12%"}},
         {{"F_DATA3_1_1", "66kV"}, {"F_DATA3_3_1", "12%"}}},
        {"ratios of 0 blank, a height of 0 printed",
         5,
         {{QStringLiteral("その他条件"), "地盤の高低等", "0"}},
         {{"F_DATA5_1_1", "0.0"}}},
    };
    for (const Case& c : cases) {
        FakeForm6Model m(5, QStringLiteral("小規模開発地域（標準住宅地域）"));
        m.addRow(2, QStringLiteral("類似1"));
        m.addRow(5, QStringLiteral("取－１"), 11);
        for (const auto& [jyoken, komoku, data] : c.items)
            m.setItem(2, jyoken, komoku, data);
        const PageRecord page = print(m);
        EXPECT_TRUE(page.sheet.startsWith(QStringLiteral("6-19"))) << page.sheet.toStdString();
        EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME2")), QStringLiteral("小規模開発地域"));
        EXPECT_EQ(row(page, c.n), c.expected) << c.what;
        // The share 12% has no rank of its own, so its text is what the differential is asked
        // with. The key is the item of the share, not 高圧線下地 as on the residential sheet.
        if (c.n == 3) {
            EXPECT_EQ(m.ranksAsked().value(QStringLiteral("2 ") + wire), QStringLiteral("12%"))
                << "the share written stands in for the rank";
        }
    }
}

// The road of prospective residential land is rated on its own row or, for a site on the road, on
// the fronting row: the sheet prints the rank and differential of the row rated, so that the
// condition's cells multiply to its total (0.95 × 0.90 × 1.00 = 85.50).
TEST_F(Form6KobetsuTest, TheProspectiveResidentialRoadPrintsTheRowItIsRatedOn) {
    const QString road = QStringLiteral("道路の位置・規模・系統等");
    struct Case {
        const char* what;
        const char* kubun;
        // The item that carries the rank and the differential. The second case fronts on the road
        // but is rated on the road row, so the division alone does not tell which row to print.
        QString ratedOn;
    };
    const Case cases[] = {
        {"on the road, rated on the fronting row", "接面", road + QStringLiteral("-接面のとき")},
        {"on the road, rated on the road row", "接面", road},
        {"off the road", "非接面", road},
    };
    for (const Case& c : cases) {
        FakeForm6Model m(5, QStringLiteral("大中規模開発地域"));
        m.addRow(2, QStringLiteral("類似1"));
        m.addRow(5, QStringLiteral("取－１"), 11);
        m.setItem(2, kKakuchi, road + QStringLiteral("-区分"), QString::fromUtf8(c.kubun));
        m.setItem(2, kKakuchi, c.ratedOn, QStringLiteral("5"), QStringLiteral("劣る"), QStringLiteral("0.95"));
        m.setItem(2, kKakuchi, QStringLiteral("画地の形状・間口・奥行等"), QString(), QStringLiteral("劣る"),
                  QStringLiteral("0.90"));
        m.setItem(2, kKakuchi, QStringLiteral("高圧線下地-総面積に対し"), QString(), QString(), QStringLiteral("1.00"));
        m.setJyokenTotal(2, kKakuchi, QStringLiteral("85.50"));
        const PageRecord page = print(m);
        EXPECT_EQ(page.values.value(QStringLiteral("F_KAKUSA1_1")), QStringLiteral("0.95")) << c.what;
        EXPECT_TRUE(page.shown.contains(QStringLiteral("F_CIR1_3_1"))) << c.what;
        double product = 100;
        // A cell that stayed blank reads as 0 and turns the product into 0, so the check also
        // fails when one of the three rows does not print. The tolerance is half of the last
        // decimal of the total.
        for (int n = 1; n <= 3; ++n)
            product *= page.values.value(QStringLiteral("F_KAKUSA%1_1").arg(n)).toDouble();
        EXPECT_NEAR(product, page.values.value(QStringLiteral("F_TOTALKAKUSA1_1")).toDouble(), 0.005) << c.what;
    }
}

TEST_F(Form6KobetsuTest, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    // Kind 3 has two sheets, and suburban tells them apart. names is the number of names on the
    // template and changes with it.
    struct Sheet6 {
        qint32 kind;
        bool suburban;
        int names;
    };
    const Sheet6 sheets[] = {{1, false, 635}, {2, false, 422}, {3, false, 560}, {3, true, 423}, {4, false, 359},
                             {5, false, 140}, {6, false, 362}, {7, false, 383}, {8, false, 344}};
    for (const Sheet6& sheet : sheets) {
        const QList<SurveyRow>& rows = surveyRows(sheet.kind, sheet.suburban);
        QStringList written;
        // Every use of the sheet; column c of variant v takes the (v + c)-th word of each list, so
        // that the nine pages of a use reach every word of a list of up to nine in every column.
        for (const QString& youto : sheetUses(sheet.kind, sheet.suburban)) {
            // With nine variants, column 1 takes the indexes 1 to 9 and column 3 the indexes 3 to
            // 11; fillBranch wraps them to the length of each list.
            for (int v = 0; v < 9; ++v) {
                FakeForm6Model m(sheet.kind, youto);
                m.addRow(2, QStringLiteral("類似1"));
                for (int c = 1; c <= 3; ++c) {
                    m.addRow(3, QStringLiteral("公－%1").arg(c), 10 + c);
                    fillBranch(m, rows, youto, c + 1, v + c);
                }
                // A page gets a job of its own, but the written list goes on across uses and
                // variants, because a single page takes one branch of a row in each column. The
                // names of the whole sheet are compared with the template together.
                ClsRpt_CoRpt one;
                Form6Report pages(one);
                pages.recordNames(&written);
                pages.printKobetsu(m, 2, 0);
            }
        }
        const std::optional<form6::Sheet> file = templateOf(kKobetsu, sheet.kind, sheet.suburban);
        QString why;
        const std::optional<Workbook> tpl =
            xlsx::load(ClsRpt_CoRpt::templatePath(file->stem + reportFileExtension()), why);
        ASSERT_TRUE(tpl) << why.toStdString();
        const QStringList names = templateNames(*tpl);
        const std::string what = file->sheet.toStdString();
        EXPECT_EQ(names.size(), sheet.names) << what;
        const QSet<QString> onTemplate(names.cbegin(), names.cend());
        const QSet<QString> wrote(written.cbegin(), written.cend());
        EXPECT_EQ(joined(wrote - onTemplate), "") << what;
        EXPECT_EQ(joined(onTemplate - wrote), "") << what;
        // The commercial sheet has no row 28.
        for (const QString& name : names)
            EXPECT_FALSE(name.contains(QStringLiteral("28_")) && sheet.kind == 3) << name.toStdString();
    }
}

TEST_F(Form6KobetsuTest, EveryItemOfTheTablesIsOneTheFactorDataHolds) {
    // Ranked items are comparison-table items of the catalogue; the other keys a row reads are rows
    // of the factor grid of the region kind. The exceptions: keys the tables read that neither holds,
    // whose cells therefore print blank.
    const QSet<QString> exceptions{
        // 6-19 row 3 takes its differential from the grid's share of the area under the lines,
        // which the catalogue does not rank (its item is 高圧線下地): the cell prints blank.
        QStringLiteral("5 画地条件 高圧線下地-総面積に対し"),
    };
    // Collects what is missing from all kinds instead of failing at the first item, so that it can
    // be compared with exceptions as a whole.
    QSet<QString> missing;
    ClsKomokuData catalogue;
    for (qint32 kind = 1; kind <= 8; ++kind) {
        for (bool suburban : {false, true}) {
            if (suburban && kind != 3)
                continue;
            const QStringList uses = sheetUses(kind, suburban);
            // An item counts as found if one use of the sheet has it, since a row of the table may
            // apply to some of the uses only.
            const auto isItem = [&](const QString& jyoken, const QString& komoku) {
                for (const QString& youto : uses) {
                    if (catalogue.SeekYouinData(kind, youto, 1, jyoken, komoku))
                        return true;
                }
                return false;
            };
            const auto isKey = [&](const QString& jyoken, const QString& komoku) {
                for (const QString& youto : uses) {
                    for (const YouinTitleLine& line : youinTitleLines(kind, 1, youto)) {
                        if (line.jyoken == jyoken && line.komoku == komoku)
                            return true;
                    }
                }
                return false;
            };
            const auto check = [&](bool found, const QString& jyoken, const QString& komoku) {
                // The text has the form of the entries in exceptions: kind, condition and item.
                // The two-argument arg() replaces both places in one pass, so a percent sign in a
                // condition is not taken for a place to fill.
                if (!found)
                    missing.insert(QStringLiteral("%1 %2 %3").arg(kind).arg(jyoken, komoku));
            };
            for (const SurveyRow& r : surveyRows(kind, suburban)) {
                QStringList items{r.komoku};
                QStringList keys;
                // For shared rows the ranked items are the choices, not the row's own name. The
                // parts of a price-level row are ranked items too; other parts are keys, which may
                // also be found in the factor grid.
                if (r.content == SurveyContent::SharedRoads)
                    items = r.choices;
                for (const SurveyPart& part : r.parts) {
                    if (r.content == SurveyContent::PriceLevel)
                        items << part.item;
                    else if (!part.item.isEmpty())
                        keys << part.item;
                }
                if (!r.marks.isEmpty() && !r.kubun.isEmpty())
                    keys << r.komoku + r.kubun;
                for (const SurveyMark& mark : r.marks) {
                    for (const SurveyPart& part : mark.parts) {
                        if (!part.item.isEmpty())
                            keys << part.item;
                    }
                }
                for (const QString& item : items)
                    check(isItem(r.jyoken, item), r.jyoken, item);
                for (const QString& key : keys)
                    check(isKey(r.jyoken, key) || isItem(r.jyoken, key), r.jyoken, key);
            }
        }
    }
    EXPECT_EQ(joined(missing - exceptions), "");
    EXPECT_EQ(joined(exceptions - missing), "") << "an exception no longer needed";
}

namespace {

struct RegionItem {
    QString jyoken;
    QString komoku;
    QString data;
    QString rank = {};
    QString kakusa = {};
    // 2 is the compared land. The forest row 方位-スギ also needs a rank for the standard land, which
    // its case sets with tree 1.
    qint32 tree = 2;
};

struct RegionCase {
    const char* what;
    qint32 kind;
    const char* youto;
    // Sheet row to compare; what other rows print is not checked.
    int n;
    QList<RegionItem> items;
    Values expected;
    int chiseki = -1;  // F_CHISEKI_CHECK of the compared land's record; -1 not set
};

// One compared land (a published point) of the region and use, with the items of the case.
std::unique_ptr<FakeForm6Model> regionModel(const RegionCase& c) {
    auto m = std::make_unique<FakeForm6Model>(c.kind, QString::fromUtf8(c.youto));
    m->addRow(2, QStringLiteral("類似1"));
    m->addRow(3, QStringLiteral("公－１"), 11);
    // A case that leaves chiseki at -1 prints from a record on which the test has not set the
    // field, which is different from setting it to 0.
    if (c.chiseki >= 0)
        m->record(2)->setCOLDATA(QStringLiteral("F_CHISEKI_CHECK"), c.chiseki);
    for (const RegionItem& i : c.items)
        m->setItem(i.tree, i.jyoken, i.komoku, i.data, i.rank, i.kakusa);
    return m;
}

// The pages of the model on a job of their own.
QList<PageRecord> printAlone(FakeForm6Model& m, QStringList* written = nullptr) {
    // The job lives for this call alone, so the list holds the pages of this model only, and the
    // workbook is read before the job goes. Callers expect a list of one.
    ClsRpt_CoRpt one;
    Form6Report pages(one);
    pages.recordNames(written);
    pages.printKobetsu(m, 2, 0);
    return recordPages(*one.excelJob().obOutBook);
}

const QString kGyoseiJ = QStringLiteral("行政的条件");

}  // namespace

// An expected row lists all the names that row n may have, so an empty one says that content,
// circle and differential are all missing. Circle numbers need not follow the words: 相当に優る and
// 相当に劣る both show circle 4 of row 17, and west shows the circle of south in the forest's row 9.
TEST_F(Form6KobetsuTest, RowsOfTheOtherRegionsWriteContentsCirclesAndDifferentials) {
    const QString kasai = QStringLiteral("危険施設・処理施設への接近の程度");
    // F_CHISEKI_CHECK decides the decimals of an area. In the villa, 1 prints 234.56 in full and
    // an area of 0 as 0.00, while 0 rounds 1234.56 to 1,235 and leaves an area of 0 blank. In the
    // paddy, 1234.5 prints as 1,234.50 with 1 and as 1,234.5 with 0. The same item can sit in
    // different rows: the sidewalk is row 4 on sheet 6-9 but row 3 on the suburban sheet.
    const RegionCase cases[] = {
        // 別荘地域
        {"villa: pavement beside the street's width",
         2, "別荘地域", 1,
         {{kGairo, "舗装", "簡易舗装"}, {kGairo, "接面道路の系統構造等の状態", "4", "優る", "1.0"}},
         {{"F_DATA1_1_1", "簡易舗装"}, {"F_DATA1_2_1", "4.0"}, {"F_CIR1_1_1", "shown"}, {"F_KAKUSA1_1", "1.0"}}},
        {"villa: a rank off the scale shows no circle",
         2, "別荘地域", 3,
         {{kKotsu, "利便施設・ﾚｸﾘｪｰｼｮﾝ施設への接近性", "駅前", "相当に劣る", "－  "}},
         {{"F_DATA3_1", "駅前"}, {"F_KAKUSA3_1", "－  "}}},
        {"villa: the view's own scale",
         2, "別荘地域", 4,
         {{kKankyo, "眺望の良否", "海", "特に優る", "5.0"}},
         {{"F_DATA4_1", "海"}, {"F_CIR4_1_1", "shown"}, {"F_KAKUSA4_1", "5.0"}}},
        {"villa: a supply choice",
         2, "別荘地域", 8,
         {{kKankyo, "上水道", "可能", "普通", "0.0"}},
         {{"F_DATA8_2_1", "shown"}, {"F_CIR8_2_1", "shown"}, {"F_KAKUSA8_1", "0.0"}}},
        {"villa: a hazard with its detail",
         2, "別荘地域", 11,
         {{kKankyo, kasai, "有", "劣る", "-2.0"}, {kKankyo, kasai + "-有", "変電所"}},
         {{"F_DATA11_1_1", "shown"}, {"F_DATA11_2_1", "変電所"}, {"F_CIR11_3_1", "shown"}, {"F_KAKUSA11_1", "-2.0"}}},
        {"villa: no hazard leaves the detail as it is",
         2, "別荘地域", 11,
         {{kKankyo, kasai, "無", "劣る", "-2.0"}, {kKankyo, kasai + "-有", "変電所"}},
         {{"F_DATA11_3_1", "shown"}, {"F_CIR11_3_1", "shown"}, {"F_KAKUSA11_1", "-2.0"}}},
        {"villa: sloping land prints its slope",
         2, "別荘地域", 14,
         {{kKakuchi, "傾斜の程度-平坦区分", "傾斜地"}, {kKakuchi, "傾斜の程度", "12.4", "やや優る", "1.02"}},
         {{"F_DATA14_1_1", "shown"}, {"F_DATA14_3_1", "12"}, {"F_CIR14_2_1", "shown"}, {"F_KAKUSA14_1", "1.02"}}},
        {"villa: flat land does not",
         2, "別荘地域", 14,
         {{kKakuchi, "傾斜の程度-平坦区分", "平坦地"}, {kKakuchi, "傾斜の程度", "12", "普通", "1.00"}},
         {{"F_DATA14_2_1", "shown"}, {"F_CIR14_3_1", "shown"}, {"F_KAKUSA14_1", "1.00"}}},
        {"villa: an area to two decimals",
         2, "別荘地域", 15,
         {{kKakuchi, "地積", "234.56", "普通", "1.00"}, {kKakuchi, "地積-過大・過小区分", "過大"}},
         {{"F_DATA15_1_1", "234.56"}, {"F_DATA15_2_1", "shown"}, {"F_CIR15_2_1", "shown"}, {"F_KAKUSA15_1", "1.00"}},
         1},
        {"villa: an area in whole square metres",
         2, "別荘地域", 15,
         {{kKakuchi, "地積", "1234.56"}, {kKakuchi, "地積-過大・過小区分", "過小"}},
         {{"F_DATA15_1_1", "1,235"}, {"F_DATA15_3_1", "shown"}},
         0},
        {"villa: an area of 0 to two decimals", 2, "別荘地域", 15, {{kKakuchi, "地積", "0"}}, {{"F_DATA15_1_1", "0.00"}}, 1},
        {"villa: an area of 0 without decimals is blank", 2, "別荘地域", 15, {{kKakuchi, "地積", "0"}}, {}, 0},
        // 商業地域: the 6-9 sheet, and the 6-10 sheet of the suburban use
        {"6-9: the sidewalk in row 4",
         3, "普通商業地域", 4,
         {{kGairo, "歩道", "3.5", "普通", "0.0"}},
         {{"F_DATA4_1", "3.5"}, {"F_CIR4_2_1", "shown"}, {"F_KAKUSA4_1", "0.0"}}},
        {"6-10: the sidewalk in row 3",
         3, "郊外路線商業地域", 3,
         {{kGairo, "歩道", "3.5", "普通", "0.0"}},
         {{"F_DATA3_1", "3.5"}, {"F_CIR3_2_1", "shown"}, {"F_KAKUSA3_1", "0.0"}}},
        {"6-9: pavement under a high use stays as the template has it",
         3, "高度商業地域", 3, {{kGairo, "舗装", "アスファルト", "普通", "0.0"}}, {}},
        {"6-9: pavement under 近隣商業地域",
         3, "近隣商業地域", 3,
         {{kGairo, "舗装", "アスファルト", "普通", "0.0"}},
         {{"F_DATA3_1", "アスファルト"}, {"F_CIR3_2_1", "shown"}, {"F_KAKUSA3_1", "0.0"}}},
        {"6-9: a station at 0 keeps the template's distance",
         3, "普通商業地域", 6,
         {{kKotsu, "最寄駅への接近性-場所", "中央駅"}, {kKotsu, "最寄駅への接近性", "0", "普通", "0.0"}},
         {{"F_DATA6_1_1", "中央駅"}, {"F_CIR6_3_1", "shown"}, {"F_KAKUSA6_1", "0.0"}}},
        {"6-9: 面大増価 相当に優る on circle 4",
         3, "高度商業地域", 17,
         {{kKakuchi, "面大増価", "1200", "相当に優る", "1.10"}},
         {{"F_DATA17_1", "1,200.00"}, {"F_CIR17_4_1", "shown"}, {"F_KAKUSA17_1", "1.10"}}},
        {"6-9: 面大増価 相当に劣る on the same circle",
         3, "普通商業地域", 17,
         {{kKakuchi, "面大増価", "1200", "相当に劣る", "0.90"}},
         {{"F_DATA17_1", "1,200.00"}, {"F_CIR17_4_1", "shown"}, {"F_KAKUSA17_1", "0.90"}}},
        {"6-9: 面大増価 under 近隣商業地域 prints its differential alone",
         3, "近隣商業地域", 17,
         {{kKakuchi, "面大増価", "1200", "相当に優る", "1.10"}},
         {{"F_KAKUSA17_1", "1.10"}}},
        // 工業地域
        {"industrial: a better rank of five",
         4, "大工場地域", 1,
         {{kGairo, "系統及び連続性", "良", "やや優る", "1.0"}},
         {{"F_DATA1_1", "良"}, {"F_CIR1_2_1", "shown"}, {"F_KAKUSA1_1", "1.0"}}},
        {"industrial: a siding of a large factory",
         4, "大工場地域", 6,
         {{kKotsu, "鉄道専用引込線", "なし", "無", "-3.0"}},
         {{"F_DATA6_1", "なし"}, {"F_CIR6_2_1", "shown"}, {"F_KAKUSA6_1", "-3.0"}}},
        {"industrial: a siding of small factories, its differential only",
         4, "中小工場地域", 6,
         {{kKotsu, "鉄道専用引込線", "なし", "無", "-3.0"}},
         {{"F_KAKUSA6_1", "-3.0"}}},
        {"industrial: a quay ranked 無 on circle 4",
         4, "大工場地域", 7,
         {{kKotsu, "専用岸壁", "なし", "無", "-1.0"}},
         {{"F_DATA7_1", "なし"}, {"F_CIR7_4_1", "shown"}, {"F_KAKUSA7_1", "-1.0"}}},
        {"industrial: industrial water circled for a large factory",
         4, "大工場地域", 8,
         {{kKankyo, "工業用水", "有", "有", "1.0"}},
         {{"F_DATA8_1", "有"}, {"F_CIR8_1_1", "shown"}, {"F_KAKUSA8_1", "1.0"}}},
        {"industrial: industrial water uncircled for small factories",
         4, "中小工場地域", 8,
         {{kKankyo, "工業用水", "有", "有", "1.0"}},
         {{"F_DATA8_1", "有"}, {"F_KAKUSA8_1", "1.0"}}},
        {"industrial: site works of small factories",
         4, "中小工場地域", 13,
         {{kKankyo, "造成の程度", "済", "優る", "1.0"}},
         {{"F_DATA13_1", "済"}, {"F_CIR13_1_1", "shown"}, {"F_KAKUSA13_1", "1.0"}}},
        {"industrial: site works of a large factory, its differential only",
         4, "大工場地域", 13,
         {{kKankyo, "造成の程度", "済", "優る", "1.0"}},
         {{"F_KAKUSA13_1", "1.0"}}},
        {"industrial: two roads as their numeral",
         4, "中小工場地域", 16,
         {{kKakuchi, "接面道路との関係-方路", "", "二方路", "1.03"}},
         {{"F_DATA16_1", "二"}, {"F_CIR16_3_1", "shown"}, {"F_KAKUSA16_1", "1.03"}}},
        {"industrial: no roads ranked",
         4, "中小工場地域", 16,
         {{kKakuchi, "接面道路との関係-方路", "", "", "－  "}},
         {{"F_KAKUSA16_1", "－  "}}},
        {"industrial: roads of a large factory, the differential only",
         4, "大工場地域", 16,
         {{kKakuchi, "接面道路との関係-方路", "", "二方路", "1.03"}},
         {{"F_KAKUSA16_1", "1.03"}}},
        {"industrial: zoning in five parts, a ratio of 0 blank",
         4, "大工場地域", 17,
         {{kGyoseiJ, "用途地域等の地域・地区等", "工専", "普通", "0.0"},
          {kGyoseiJ, "用途地域等の地域・地区等-その他の地域、地区", "臨港地区"},
          {kGyoseiJ, "用途地域等の地域・地区等-建ぺい率", "60"},
          {kGyoseiJ, "用途地域等の地域・地区等-容積率", "0"}},
         {{"F_DATA17_1_1", "工専"}, {"F_DATA17_4_1", "臨港地区"}, {"F_DATA17_2_1", "60"}, {"F_CIR17_2_1", "shown"},
          {"F_KAKUSA17_1", "0.0"}}},
        // 林地地域
        {"forest: a station at 0 keeps the template's distance",
         6, "林地地域", 1,
         {{kKotsu, "最寄駅への接近性-場所", "山駅"}, {kKotsu, "最寄駅への接近性", "0", "普通", "0.0"}},
         {{"F_DATA1_1_1", "山駅"}, {"F_CIR1_2_1", "shown"}, {"F_KAKUSA1_1", "0.0"}}},
        {"forest: a settlement at 0 prints 0", 6, "林地地域", 2, {{kKotsu, "最寄集落への接近性", "0"}},
         {{"F_DATA2_2_1", "0"}}},
        {"forest: a haul of 0 prints 0.00", 6, "林地地域", 4, {{kKotsu, "搬出地点までの距離", "0"}},
         {{"F_DATA4_2_1", "0.00"}}},
        {"forest: no snow", 6, "林地地域", 6, {{kShizen, "積雪", "無", "優る", "1.0"}},
         {{"F_DATA6_4_1", "shown"}, {"F_CIR6_1_1", "shown"}, {"F_KAKUSA6_1", "1.0"}}},
        {"forest: 方位-スギ without the standard land's rank stays as the template has it",
         6, "林地地域", 9,
         {{kShizen, "方位-スギ", "西", "西", "0.0"}},
         {}},
        {"forest: 方位-スギ west on the circle of south",
         6, "林地地域", 9,
         {{kShizen, "方位-スギ", "西", "西", "0.0"}, {kShizen, "方位-スギ", "", "南", "", 1}},
         {{"F_DATA9_1_1", "西"}, {"F_CIR9_3_1", "shown"}, {"F_KAKUSA9_1", "0.0"}}},
        {"forest: a blank slope with a rank prints 0",
         6, "林地地域", 10,
         {{kShizen, "傾斜", "", "普通", "0.0"}},
         {{"F_DATA10_1", "0"}, {"F_CIR10_2_1", "shown"}, {"F_KAKUSA10_1", "0.0"}}},
        {"forest: a blank slope without one prints blank", 6, "林地地域", 10, {{kShizen, "傾斜", "", "", "－  "}},
         {{"F_KAKUSA10_1", "－  "}}},
        {"forest: no influence of housing",
         6, "林地地域", 14,
         {{"宅地化条件", "宅地化等の影響", "", "やや優る", "1.0"}},
         {{"F_DATA14_3_1", "shown"}, {"F_CIR14_2_1", "shown"}, {"F_KAKUSA14_1", "1.0"}}},
        {"forest: an influence of housing",
         6, "林地地域", 14,
         {{"宅地化条件", "宅地化等の影響", "住宅地化", "やや優る", "1.0"}},
         {{"F_DATA14_1_1", "shown"}, {"F_DATA14_2_1", "住宅地化"}, {"F_CIR14_2_1", "shown"}, {"F_KAKUSA14_1", "1.0"}}},
        {"forest: a park with its detail",
         6, "林地地域", 15,
         {{kGyoseiJ, "国立・国定・県立公園、保安林・砂防・指定地等", "有", "劣る", "-5.0"},
          {kGyoseiJ, "国立・国定・県立公園、保安林・砂防・指定地等-有", "保安林"}},
         {{"F_DATA15_1_1", "shown"}, {"F_DATA15_2_1", "保安林"}, {"F_CIR15_3_1", "shown"}, {"F_KAKUSA15_1", "-5.0"}}},
        {"forest: no other rule writes no text",
         6, "林地地域", 16,
         {{kGyoseiJ, "その他の規制", "無", "普通", "0.0"}, {kGyoseiJ, "その他の規制-有", "条例"}},
         {{"F_CIR16_2_1", "shown"}, {"F_KAKUSA16_1", "0.0"}}},
        {"forest: another rule writes its text",
         6, "林地地域", 16,
         {{kGyoseiJ, "その他の規制", "有", "強い", "-3.0"}, {kGyoseiJ, "その他の規制-有", "条例"}},
         {{"F_DATA16_1", "条例"}, {"F_CIR16_3_1", "shown"}, {"F_KAKUSA16_1", "-3.0"}}},
        // 田地地域
        {"paddy: water holding of 0 stays as the template has it", 7, "田地地域", 5,
         {{kShizen, "保水の良否", "0", "普通", "0.0"}}, {{"F_CIR5_3_1", "shown"}, {"F_KAKUSA5_1", "0.0"}}},
        {"paddy: water holding that is no number likewise", 7, "田地地域", 5, {{kShizen, "保水の良否", "良"}}, {}},
        {"paddy: water holding below 0 likewise", 7, "田地地域", 5, {{kShizen, "保水の良否", "-1"}}, {}},
        {"paddy: water holding to one decimal", 7, "田地地域", 5, {{kShizen, "保水の良否", "12.34"}},
         {{"F_DATA5_1", "12.3"}}},
        {"paddy: an area to two decimals", 7, "田地地域", 11, {{kKakuchi, "地積", "1234.5"}},
         {{"F_DATA11_1", "1,234.50"}}, 1},
        {"paddy: an area as it has decimals", 7, "田地地域", 11, {{kKakuchi, "地積", "1234.5"}},
         {{"F_DATA11_1", "1,234.5"}}, 0},
        {"paddy: a whole area keeps its point", 7, "田地地域", 11, {{kKakuchi, "地積", "1234"}},
         {{"F_DATA11_1", "1,234."}}, 2},
        {"paddy: a flood risk with its detail",
         7, "田地地域", 9,
         {{kShizen, "水害の危険性-区分", "有"}, {kShizen, "水害の危険性", "河川沿い", "劣る", "-2.0"}},
         {{"F_DATA9_1_1", "shown"}, {"F_DATA9_2_1", "河川沿い"}, {"F_CIR9_3_1", "shown"}, {"F_KAKUSA9_1", "-2.0"}}},
        {"paddy: no flood risk",
         7, "田地地域", 9,
         {{kShizen, "水害の危険性-区分", "無"}, {kShizen, "水害の危険性", "河川沿い", "普通", "0.0"}},
         {{"F_DATA9_3_1", "shown"}, {"F_CIR9_2_1", "shown"}, {"F_KAKUSA9_1", "0.0"}}},
        {"paddy: an empty division circles no word",
         7, "田地地域", 9,
         {{kShizen, "水害の危険性", "河川沿い", "普通", "0.0"}},
         {{"F_CIR9_2_1", "shown"}, {"F_KAKUSA9_1", "0.0"}}},
        {"paddy: the middle price level",
         7, "田地地域", 14,
         {{kKakuchi, "価格水準が低い地域", "中位の地域", "やや劣る", "0.95"}},
         {{"F_DATA14_2_1", "shown"}, {"F_CIR14_2_1", "shown"}, {"F_KAKUSA14_1", "0.95"}}},
        // 畑地地域
        {"upland: only the high price level",
         8, "畑地地域", 12,
         {{kKakuchi, "価格水準が高い地域", "高い地域", "劣る", "0.90"}},
         {{"F_DATA12_3_1", "shown"}, {"F_CIR12_3_1", "shown"}, {"F_KAKUSA12_1", "0.90"}}},
        {"upland: the low item naming the middle level",
         8, "畑地地域", 12,
         {{kKakuchi, "価格水準が低い地域", "中位の地域", "やや劣る", "0.95"},
          {kKakuchi, "価格水準が高い地域", "高い地域", "劣る", "0.90"}},
         {{"F_DATA12_2_1", "shown"}, {"F_CIR12_2_1", "shown"}, {"F_KAKUSA12_1", "0.95"}}},
        {"upland: the low item with any other content",
         8, "畑地地域", 12,
         {{kKakuchi, "価格水準が低い地域", "低い", "普通", "1.00"}},
         {{"F_DATA12_1_1", "shown"}, {"F_CIR12_1_1", "shown"}, {"F_KAKUSA12_1", "1.00"}}},
        {"upland: only the middle level",
         8, "畑地地域", 12,
         {{kKakuchi, "価格水準が中位の地域", "中位", "劣る", "0.92"}},
         {{"F_DATA12_2_1", "shown"}, {"F_CIR12_3_1", "shown"}, {"F_KAKUSA12_1", "0.92"}}},
        {"upland: no price level",
         8, "畑地地域", 12,
         {{kKakuchi, "価格水準が高い地域", "", "劣る", "－  "}},
         {{"F_KAKUSA12_1", "－  "}}},
        {"upland: a blank slope with a rank and its direction",
         8, "畑地地域", 10,
         {{kKakuchi, "傾斜の角度", "", "やや劣る", "0.98"}, {kKakuchi, "傾斜の方向", "南"}},
         {{"F_DATA10_1_1", "0"}, {"F_DATA10_2_1", "南"}, {"F_CIR10_4_1", "shown"}, {"F_KAKUSA10_1", "0.98"}}},
        {"upland: a whole area keeps its point", 8, "畑地地域", 9, {{kKakuchi, "地積", "1234"}},
         {{"F_DATA9_1", "1,234."}}},
    };
    for (const RegionCase& c : cases) {
        auto m = regionModel(c);
        const QList<PageRecord> made = printAlone(*m);
        // A fatal check, since made[0] below would read from an empty list.
        ASSERT_EQ(made.size(), 1) << c.what;
        EXPECT_EQ(row(made[0], c.n), c.expected) << c.what;
    }
}

// The uses with three words take circles 1, 3 and 5, so やや劣る finds no circle there, and 劣る shows
// circle 5 and not circle 3. The high uses have a word for circle 4 too.
TEST_F(Form6KobetsuTest, GroundHasFiveCirclesInTheHighUsesAndThreeInTheOthers) {
    struct Case {
        const char* youto;
        const char* rank;
        int circle;  // 0 none
    };
    const Case cases[] = {
        {"近隣商業地域", "普通", 3},     {"高度商業地域", "普通", 3},       {"近隣商業地域", "劣る", 5},
        {"高度商業地域", "劣る", 5},     {"近隣商業地域", "やや劣る", 0},   {"準高度商業地域", "やや劣る", 4},
        {"普通商業地域", "優る", 1},     {"郊外路線商業地域", "やや劣る", 0}, {"郊外路線商業地域", "劣る", 5},
        {"高度商業地域", "", 0},         {"近隣商業地域", "", 0},
    };
    for (const Case& c : cases) {
        const RegionCase one{"", 3, c.youto, 9, {{kKankyo, "地盤", "良", c.rank, "1.0"}}, {}};
        auto m = regionModel(one);
        const QList<PageRecord> made = printAlone(*m);
        ASSERT_EQ(made.size(), 1);
        Values expected{{"F_DATA9_1", "良"}, {"F_KAKUSA9_1", "1.0"}};
        // Content and differential print in each case; the circle alone depends on use and rank.
        if (c.circle)
            expected.insert(QStringLiteral("F_CIR9_%1_1").arg(c.circle), QStringLiteral("shown"));
        EXPECT_EQ(row(made[0], 9), expected) << c.youto << " " << c.rank;
        EXPECT_EQ(made[0].sheet, QString::fromUtf8(c.youto) == suburbanYouto() ? QStringLiteral("6-10")
                                                                              : QStringLiteral("6-9"));
    }
}

// Three items share one row of the sheet, so a later one overwrites the text and differential of
// an earlier one. In column 1 四方路 therefore supplies 四方路地 and 1.02, but its rank has a blank in
// front and shows no circle, so circle 3 remains from the 優る of 三方路.
TEST_F(Form6KobetsuTest, TheSuburbanSheetSharesRowTwentyOneAmongItsMultiFrontageItems) {
    const QString two = QStringLiteral("二方路"), three = QStringLiteral("三方路"), four = QStringLiteral("四方路");
    FakeForm6Model m(3, suburbanYouto());
    m.addRow(2, QStringLiteral("類似1"));
    for (int c = 1; c <= 3; ++c)
        m.addRow(3, QStringLiteral("公－%1").arg(c), 10 + c);
    // Column 1: three and four roads, the later item writes; column 2: two roads; column 3: none.
    m.setItem(2, kKakuchi, three, QStringLiteral("三方路地"), QStringLiteral("優る"), QStringLiteral("1.05"));
    m.setItem(2, kKakuchi, four, QStringLiteral("四方路地"), QStringLiteral(" やや優る"), QStringLiteral("1.02"));
    m.setItem(3, kKakuchi, two, QStringLiteral("二方路地"), QStringLiteral("普通"), QStringLiteral("1.00"));
    // A rank of blanks counts as none: the item writes nothing in column 3, and the differential
    // stays at the dash, as checked below.
    m.setItem(4, kKakuchi, two, QStringLiteral("二方路地"), QStringLiteral("  "), QStringLiteral("1.00"));
    const QList<PageRecord> made = printAlone(m);
    ASSERT_EQ(made.size(), 1);
    const PageRecord& page = made[0];
    // A rank with a blank around it writes its item but shows no circle.
    EXPECT_EQ(row(page, 21), (Values{{"F_DATA21_0", "二"},
                                     {"F_DATA21_1", "四方路地"},
                                     {"F_CIR21_3_1", "shown"},
                                     {"F_KAKUSA21_1", "1.02"},
                                     {"F_DATA21_2", "二方路地"},
                                     {"F_CIR21_1_2", "shown"}}));
    // row() takes the differential of column 1 alone, so those of columns 2 and 3 are read here.
    EXPECT_EQ(page.values.value(QStringLiteral("F_KAKUSA21_2")), QStringLiteral("1.00"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_KAKUSA21_3")), QStringLiteral("－  "));
    // The rows the suburban sheet leaves out are not asked for.
    for (const char* skipped : {"面大増価", "地積過小", "袋地", "地積過大"})
        EXPECT_FALSE(m.ranksAsked().contains(QStringLiteral("2 ") + QString::fromUtf8(skipped))) << skipped;
}

TEST_F(Form6KobetsuTest, TotalsFollowTheirConditionsWhateverTheRowsBeforeThemPrinted) {
    // The industrial rows 7, 13 and 16 end their conditions and print nothing for a third use; the
    // paddy's second filler goes on without a header of its own; the commercial one has one.
    struct Case {
        qint32 kind;
        const char* youto;
        QStringList jyoken;  // the conditions in the order of their totals
        bool secondHeader;
    };
    // The position in a list gives the number of the total, so the same number means different
    // conditions: F_TOTALKAKUSA3_1 is the total of kKankyo in the villa, of kKakuchi in the paddy
    // and of 宅地化条件 in the forest.
    const Case cases[] = {
        {4, "その他の工業地域", {kGairo, kKotsu, kKankyo, kKakuchi, "行政的条件", "その他条件"}, false},
        {7, "田地地域", {kKotsu, kShizen, kKakuchi, "行政的条件", "その他条件"}, false},
        {3, "普通商業地域", {kGairo, kKotsu, kKankyo, kKakuchi, "行政的条件", "その他条件"}, true},
        {2, "別荘地域", {kGairo, kKotsu, kKankyo, kKakuchi, "行政的条件", "その他条件"}, false},
        {6, "林地地域", {kKotsu, kShizen, "宅地化条件", "行政的条件", "その他条件"}, false},
        {8, "畑地地域", {kKotsu, kShizen, kKakuchi, "行政的条件", "その他条件"}, false},
    };
    for (const Case& c : cases) {
        // The third argument is the last tree row, so 2 gives one compared land, whose mark is C2.
        auto m = FakeForm6Model::withComparables(c.kind, QString::fromUtf8(c.youto), 2);
        // The totals differ from one condition to the next, 100.0, 101.0 and so on, so a total
        // printed under the wrong condition is noticed.
        for (int j = 0; j < c.jyoken.size(); ++j)
            m->setJyokenTotal(2, c.jyoken[j], QStringLiteral("10%1.0").arg(j));
        const QList<PageRecord> made = printAlone(*m);
        ASSERT_EQ(made.size(), 1);
        for (int j = 0; j < c.jyoken.size(); ++j) {
            EXPECT_EQ(made[0].values.value(QStringLiteral("F_TOTALKAKUSA%1_1").arg(j + 1)),
                      QStringLiteral("10%1.0").arg(j))
                << c.kind << " " << j;
        }
        EXPECT_EQ(made[0].values.contains(QStringLiteral("F_FUGOU2_1")), c.secondHeader) << c.kind;
        EXPECT_EQ(made[0].values.value(QStringLiteral("F_FUGOU1_1")), QStringLiteral("C2"));
    }
}

// For 方位-スギ to be asked about, the standard land has to have a rank for it too. Without one the
// row writes no data and asks for no differential. With one, the model is asked with the dash flag
// 0, where 傾斜 on the same page asks with 1.
TEST_F(Form6KobetsuTest, TheForestDirectionAsksItsDifferentialWithoutTheDash) {
    for (bool standardRanked : {false, true}) {
        auto m = FakeForm6Model::withComparables(6, QStringLiteral("林地地域"), 4);
        if (standardRanked)
            m->setItem(1, kShizen, QStringLiteral("方位-スギ"), QString(), QStringLiteral("北"));
        for (int tree = 2; tree <= 4; ++tree)
            m->setItem(tree, kShizen, QStringLiteral("方位-スギ"), QStringLiteral("南"), QStringLiteral("南"),
                       QStringLiteral("0.0"));
        m->setItem(2, kShizen, QStringLiteral("傾斜"), QStringLiteral("20"), QStringLiteral("普通"),
                   QStringLiteral("0.0"));
        QStringList written;
        const QList<PageRecord> made = printAlone(*m, &written);
        ASSERT_EQ(made.size(), 1);
        for (int tree = 2; tree <= 4; ++tree) {
            const QString key = QStringLiteral("%1 方位-スギ").arg(tree);
            EXPECT_EQ(m->dashesAsked().contains(key), standardRanked) << tree;
            // value() of a missing key is 0 as well, so the flag means something only once
            // contains() has found the key.
            if (standardRanked) {
                EXPECT_EQ(m->dashesAsked().value(key), 0) << tree;
            }
            EXPECT_EQ(made[0].shown.contains(QStringLiteral("F_CIR9_3_%1").arg(tree - 1)), standardRanked);
        }
        EXPECT_EQ(m->dashesAsked().value(QStringLiteral("2 傾斜")), 1) << "the other rows keep the dash";
        EXPECT_EQ(made[0].values.value(QStringLiteral("F_DATA10_1")), QStringLiteral("20"));
        // filter() matches a part of the name, so this covers the row's data cells in all three
        // columns at once.
        EXPECT_EQ(written.filter(QStringLiteral("F_DATA9_")).isEmpty(), !standardRanked);
    }
}

// Row 21 is written twice: the dash goes in first and the differential over it, so the name is
// recorded two times and the last text, 1.05, is what the page keeps. Reversing the order would
// leave the dash.
TEST_F(Form6KobetsuTest, CommercialRowTwentyOneShowsTheDashBeforeItsDifferential) {
    auto m = FakeForm6Model::withComparables(3, QStringLiteral("普通商業地域"), 2);
    m->setItem(2, kKakuchi, QStringLiteral("二方路"), QStringLiteral("有"), QStringLiteral("優る"),
               QStringLiteral("1.05"));
    QStringList written;
    const QList<PageRecord> made = printAlone(*m, &written);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(written.filter(QStringLiteral("F_KAKUSA21_1")).size(), 2);
    EXPECT_EQ(made[0].values.value(QStringLiteral("F_KAKUSA21_1")), QStringLiteral("1.05"));
    EXPECT_TRUE(made[0].shown.contains(QStringLiteral("F_CIR21_3_1")));
    EXPECT_TRUE(written.filter(QStringLiteral("28_")).isEmpty()) << "no row 28 on the 6-9 sheet";
}
