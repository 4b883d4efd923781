/*
 * Prints Form 6 pages through printKobetsu from a fake model and compares their cells, circles and
 * differentials with what is expected. The narrower tests set items on a model, print into a job,
 * read the finished book back as page records and look at one table row, the headers or the ranks
 * the model was asked for. Two wider tests start from surveyRows: one drives the rows through
 * their variants and compares the names written with those on the template, the other looks up
 * each item a row reads in the factor catalogue or grid. SetUp writes the templates to the program
 * folder before a test prints.
 */
#include <gtest/gtest.h>

#include "core/factor/ClsKomokuData.h"
#include "core/factor/YouinTitleRows.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/MduPelvaro.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/Form6Report.h"
#include "core/reports/ProgramTemplates.h"
#include "support/Form6Fixtures.h"
#include "support/TestApp.h"

#include <QSet>

using namespace pel;
using namespace pel::form6;
using namespace pel::test;

namespace {

// gtest builds a new fixture for each test, so job starts without pages; within a test the pages
// of successive prints collect in the one output book.
class Form6KobetsuTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        // A fatal failure in SetUp makes gtest skip the test body, so no page is printed when the
        // templates could not be written.
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    // A residential model of the use with one compared land (a published point, F_CHISEKI_CHECK
    // as given) whose items are set by the test.
    std::unique_ptr<FakeForm6Model> model(const QString& youto = QStringLiteral("標準住宅地域")) {
        auto m = std::make_unique<FakeForm6Model>(1, youto);
        m->addRow(2, QStringLiteral("類似1"));
        // The line break inside the location and the two blanks after it are there for the header
        // test, which expects the two headers to treat the break differently.
        m->addRow(3, QStringLiteral("公－１"), 11, QStringLiteral("中央市本町1-2\r\n地先  "));
        return m;
    }
    // Prints one more page into job and returns the last page of its book, which is the one just
    // made even when a loop calls this repeatedly. When written is given, the report also records
    // there the names it writes. An empty book counts as a failure but yields an empty record, so
    // last() is not called on an empty list.
    PageRecord print(FakeForm6Model& m, QStringList* written = nullptr) {
        Form6Report pages(job);
        pages.recordNames(written);
        pages.printKobetsu(m, 2, 0);
        const QList<PageRecord> made = recordPages(*job.excelJob().obOutBook);
        EXPECT_FALSE(made.isEmpty());
        return made.isEmpty() ? PageRecord{} : made.last();
    }
    // The page's values of the names of row n of column 1 (F_DATAn…, F_KAKUSAn_1) and its circles.
    static Values row(const PageRecord& page, int n) {
        // The underscore after the number keeps row 1 from also matching rows 10 to 19. Text cells
        // keep their text, while shapes that were made visible are entered with the word "shown",
        // so one map comparison covers both and an unexpected name fails it too.
        Values values;
        for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
            if (it.key().startsWith(QStringLiteral("F_DATA%1_").arg(n)) ||
                it.key() == QStringLiteral("F_KAKUSA%1_1").arg(n))
                values.insert(it.key(), it.value());
        }
        for (const QString& shape : page.shown) {
            if (shape.startsWith(QStringLiteral("F_CIR%1_").arg(n)) ||
                shape.startsWith(QStringLiteral("F_DATA%1_").arg(n)))
                values.insert(shape, QStringLiteral("shown"));
        }
        return values;
    }

    ClsRpt_CoRpt job;
};

std::string joined(const QSet<QString>& names) {
    // A QSet has no fixed order, so the names are sorted to give the same text on each run. An
    // empty set gives an empty string, which lets a test compare a difference of sets with "" and
    // get the offending names in the failure message.
    QStringList list(names.cbegin(), names.cend());
    list.sort();
    return list.join(u' ').toStdString();
}

// The uses of the region kind that print on the sheet (the suburban commercial sheet or the other).
QStringList sheetUses(qint32 kind, bool suburban) {
    QStringList uses;
    for (qint16 i = GetYoutoStartIndex(qint16(kind)); i <= GetYoutoEndIndex(qint16(kind)); ++i) {
        const QString youto = GetYoutoName(qint16(kind), i);
        // Only region kind 3 is split over two sheets: there a use is kept when its being the
        // suburban one agrees with the flag. For the other kinds the flag has no effect and every
        // use is returned.
        if (kind != 3 || (youto == suburbanYouto()) == suburban)
            uses << youto;
    }
    return uses;
}

// Every word that shows a circle of the row, each circle's words in turn.
QStringList rankWords(const SurveyRow& row) {
    QStringList words;
    // The words of scale come before those of altScale, and blank places are left out. The result
    // may be empty for a row without a scale, which callers must allow for before taking a
    // remainder by its size.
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
    const QString five = QStringLiteral("5");
    for (const SurveyRow& r : rows) {
        // An empty list of uses means the row applies to every use. Otherwise exceptUses turns the
        // list round: with it false the listed uses keep the row, with it true the listed uses are
        // the ones skipped.
        if (!r.uses.isEmpty() && r.uses.contains(youto) == r.exceptUses)
            continue;
        const QStringList words = rankWords(r);
        // The index wraps, so a short scale repeats its words: with five words, idx 7 takes word
        // 2. A row without words gets an empty rank instead of a remainder by zero.
        const QString rank = words.isEmpty() ? QString() : words[idx % words.size()];
        // Fills a secondary item with a plain 5. Blank names are passed over, and so is the row's
        // own item, whose content and rank are set by the main setItem call below.
        const auto other = [&](const QString& item) {
            if (!item.isEmpty() && item != r.komoku)
                m.setItem(tree, r.jyoken, item, five);
        };
        if (r.content == SurveyContent::SharedRoads) {
            // Here each choice is an item of its own with its own rank. The ranks are shifted by
            // the position of the choice: with five words and idx 4, the first choice takes word 4
            // and the second word 0. Such a row needs at least one rank word.
            for (int j = 0; j < r.choices.size(); ++j)
                m.setItem(tree, r.jyoken, r.choices[j], five, words[(idx + j) % words.size()], five);
            continue;
        }
        if (r.content == SurveyContent::PriceLevel) {
            for (int j = 0; j < r.parts.size(); ++j) {
                // One part per variant has content and the others are set blank, though each of
                // them gets the rank and the differential. With two parts, idx 4 fills part 0 with
                // choice 1 and idx 5 fills part 1 with 5. The first part draws on the first three
                // choices, so the row must have that many.
                const bool filled = j == idx % r.parts.size();
                m.setItem(tree, r.jyoken, r.parts[j].item, filled ? (j == 0 ? r.choices[idx % 3] : five) : QString(),
                          rank, five);
            }
            continue;
        }
        QString data = r.choices.isEmpty() ? five : r.choices[idx % r.choices.size()];
        if (r.content == SurveyContent::Corner)
            data = QStringLiteral("角地");
        // This rank goes to tree row 1, not to the column's own row, so all columns of the page
        // share it; each call writes the same word and the order of columns does not matter.
        if (r.content == SurveyContent::StandardRanked)
            m.setItem(1, r.jyoken, r.komoku, QString(), QStringLiteral("北"));
        // The division word decides which mark is taken. A mark that accepts any text has no word
        // of its own and gets a sample. Without a kubun the word becomes the content of the row's
        // item, otherwise it is stored under the item name with kubun appended and the item keeps
        // its ordinary content.
        if (!r.marks.isEmpty()) {
            const SurveyMark& mark = r.marks[idx % r.marks.size()];
            const QString word = mark.anyText ? QStringLiteral("ある") : mark.word;
            if (r.kubun.isEmpty())
                data = word;
            else
                m.setItem(tree, r.jyoken, r.komoku + r.kubun, word);
            // The parts of all marks are filled, not just those of the mark chosen, so the page
            // has to select by the division word and not by which items happen to have content.
            for (const SurveyMark& each : r.marks) {
                for (const SurveyPart& part : each.parts)
                    other(part.item);
            }
        }
        // This comes after the marks because they may have replaced data with their own word.
        m.setItem(tree, r.jyoken, r.komoku, data, rank, five);
        for (const SurveyPart& part : r.parts)
            other(part.item);
    }
}

}  // namespace

// Each case sets the items of one table row on a fresh model, so nothing carries over from the
// case before, and compares everything the page shows for that row. A cell or circle that should
// have stayed empty therefore fails as surely as a wrong value.
TEST_F(Form6KobetsuTest, ResidentialRowsWriteContentsCirclesAndDifferentials) {
    // The fields are condition, item, content, rank and differential, in the order in which
    // setItem takes them after the tree row. The texts are UTF-8 literals, hence the fromUtf8
    // conversions in the loop.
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
    // Circle names read F_CIR, row, place on the scale, column: 方位 with rank 南 shows F_CIR21_4_1,
    // the fourth place of row 21 in column 1. Number patterns round and group as well as add
    // decimals, so 6 prints as 6.0, 12.25 as 12.3 and 1234.5 as 1,235. The cases at 0 differ on
    // purpose, since a zero may print, stay blank or leave the cell as the template has it,
    // depending on the row.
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

TEST_F(Form6KobetsuTest, FarmVillagesPrintOnlyTheDifferentialsOfSewageAndDirection) {
    // The ordinary residential use gets the same items as a control: it prints content and circle
    // for both rows, which shows that the farm village leaves them out because of its use and not
    // for lack of data.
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

// The fake model keeps the rank passed with each request for a differential under the tree row and
// the item name, as in "2 幅員". The test reads that map and ignores the page itself.
TEST_F(Form6KobetsuTest, DifferentialsAreAskedWithTheRankOrTheTextThatStandsForIt) {
    for (const QString& youto : {noukaShuraku(), QStringLiteral("標準住宅地域")}) {
        auto m = model(youto);
        // This item is given content but no rank, so its content 有 is what the differential is
        // asked with. The share below has no rank either, and there the whole composed text stands
        // in for it.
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
        // value() gives an empty string both for a key that is absent and for one asked with a
        // blank rank. This line tells the two apart: the farm village does ask for the
        // differential of 方位, but with no rank.
        EXPECT_TRUE(asked.contains(QStringLiteral("2 方位")));
    }
}

TEST_F(Form6KobetsuTest, TheFirstHeaderPrintsTheLocationOnOneLineTheSecondAsItIs) {
    auto m = model();
    const PageRecord page = print(*m);
    EXPECT_EQ(page.sheet, QStringLiteral("6-1"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_FUGOU1_1")), QStringLiteral("公－１"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_FUGOU2_1")), QStringLiteral("公－１"));
    // The first header prints the location on one line, the second with its line break.
    EXPECT_EQ(page.values.value(QStringLiteral("F_SHOZAI1_1")), QStringLiteral("中央市本町1-2地先"));
    // The break in the middle survives here, but the two blanks at the end of the stored location
    // are gone, as they are in the first header.
    EXPECT_EQ(page.values.value(QStringLiteral("F_SHOZAI2_1")), QStringLiteral("中央市本町1-2\r\n地先"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("標準住宅地域"));
}

// Items with the content x are decoys: they hold text that the division word of the case should
// keep off the page. Without a division word the road row prints nothing, although its item has
// content.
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
        // Region kind 5 selects the sheet whose name starts with 6-19, so this test builds its own
        // model instead of using the fixture's, which is of kind 1.
        FakeForm6Model m(5, QStringLiteral("小規模開発地域（標準住宅地域）"));
        m.addRow(2, QStringLiteral("類似1"));
        m.addRow(5, QStringLiteral("取－１"), 11);
        for (const auto& [jyoken, komoku, data] : c.items)
            m.setItem(2, jyoken, komoku, data);
        const PageRecord page = print(m);
        // The cases print into the same job, so a later page is a further copy and its name may go
        // on after 6-19; the comparison is therefore by prefix.
        EXPECT_TRUE(page.sheet.startsWith(QStringLiteral("6-19"))) << page.sheet.toStdString();
        // The use set on the model has a second name in full-width brackets, and this header
        // prints just the part before them.
        EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME2")), QStringLiteral("小規模開発地域"));
        EXPECT_EQ(row(page, c.n), c.expected) << c.what;
        if (c.n == 3) {
            EXPECT_EQ(m.ranksAsked().value(QStringLiteral("2 ") + wire), QStringLiteral("12%"))
                << "the share written stands in for the rank";
        }
    }
}

TEST_F(Form6KobetsuTest, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    // The count of names is fixed for each sheet, so a template that gains or loses a cell is
    // noticed even when the report changes along with it. Kind 3 appears twice because it has two
    // sheets.
    struct Sheet6 {
        qint32 kind;
        bool suburban;
        int names;
    };
    const Sheet6 sheets[] = {{1, false, 635}, {2, false, 422}, {3, false, 560}, {3, true, 423}, {4, false, 359},
                             {5, false, 140}, {6, false, 362}, {7, false, 383}, {8, false, 344}};
    for (const Sheet6& sheet : sheets) {
        const QList<SurveyRow>& rows = surveyRows(sheet.kind, sheet.suburban);
        // Names are gathered over all uses and variants of one sheet and start afresh with the
        // next, because a single page takes just one branch of each row.
        QStringList written;
        // Every use of the sheet; column c of variant v takes the (v + c)-th word of each list, so
        // that the nine pages of a use reach every word of a list of up to nine in every column.
        for (const QString& youto : sheetUses(sheet.kind, sheet.suburban)) {
            // The index v + c runs from 1 to 9 in column 1 and from 3 to 11 in column 3. Taken
            // modulo nine, either range reaches each of the nine places once.
            for (int v = 0; v < 9; ++v) {
                FakeForm6Model m(sheet.kind, youto);
                m.addRow(2, QStringLiteral("類似1"));
                for (int c = 1; c <= 3; ++c) {
                    m.addRow(3, QStringLiteral("公－%1").arg(c), 10 + c);
                    fillBranch(m, rows, youto, c + 1, v + c);
                }
                // Each page gets its own job, so books do not grow with the number of variants;
                // the names are collected in written, which outlives the jobs.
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
        // The two differences catch opposite mistakes: a name the report writes that has no place
        // on the template, and a place on the template that no use or variant reaches.
        EXPECT_EQ(joined(wrote - onTemplate), "") << what;
        EXPECT_EQ(joined(onTemplate - wrote), "") << what;
        // The commercial sheet has no row 28.
        for (const QString& name : names)
            EXPECT_FALSE(name.contains(QStringLiteral("28_")) && sheet.kind == 3) << name.toStdString();
    }
}

// A key misspelt in the tables would simply give a blank cell, so the names are looked up in the
// factor data itself. Anything not found is collected over all sheets and compared with the
// exceptions once at the end, which reports every such key in one run.
TEST_F(Form6KobetsuTest, EveryItemOfTheTablesIsOneTheFactorDataHolds) {
    // Ranked items are comparison-table items of the catalogue; the other keys a row reads are rows
    // of the factor grid of the region kind. The exceptions: keys the tables read that neither holds,
    // whose cells therefore print blank.
    const QSet<QString> exceptions{
        // 6-19 row 3 takes its differential from the grid's share of the area under the lines,
        // which the catalogue does not rank (its item is 高圧線下地): the cell prints blank.
        QStringLiteral("5 画地条件 高圧線下地-総面積に対し"),
    };
    QSet<QString> missing;
    ClsKomokuData catalogue;
    for (qint32 kind = 1; kind <= 8; ++kind) {
        for (bool suburban : {false, true}) {
            if (suburban && kind != 3)
                continue;
            const QStringList uses = sheetUses(kind, suburban);
            // One use of the sheet is enough for an item to count as found, since a row may apply
            // to some of the uses only.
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
            // The text has the form of the exceptions above, kind, condition and item separated by
            // blanks, and must keep it for the set differences to work. A key met in several rows
            // is entered once.
            const auto check = [&](bool found, const QString& jyoken, const QString& komoku) {
                if (!found)
                    missing.insert(QStringLiteral("%1 %2 %3").arg(kind).arg(jyoken, komoku));
            };
            for (const SurveyRow& r : surveyRows(kind, suburban)) {
                // Items must be in the catalogue because they are ranked, whereas keys are merely
                // read and may be in the grid or the catalogue. A row is taken to rank its own
                // item, except that shared roads rank their choices instead.
                QStringList items{r.komoku};
                QStringList keys;
                if (r.content == SurveyContent::SharedRoads)
                    items = r.choices;
                for (const SurveyPart& part : r.parts) {
                    // The parts of a price-level row carry ranks of their own, just as fillBranch
                    // sets them, so they are held to the stricter test. Elsewhere a part is a
                    // plain key, and a part without an item has nothing to look up.
                    if (r.content == SurveyContent::PriceLevel)
                        items << part.item;
                    else if (!part.item.isEmpty())
                        keys << part.item;
                }
                // The division word is stored under the item name with kubun appended, the same
                // key that fillBranch writes. Without a kubun it is the item's own content and
                // needs no further key.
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
    // The comparison runs both ways, so the list of exceptions can neither hide a new unknown key
    // nor keep an entry that the factor data has come to hold.
    EXPECT_EQ(joined(missing - exceptions), "");
    EXPECT_EQ(joined(exceptions - missing), "") << "an exception no longer needed";
}
