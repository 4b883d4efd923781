/*
 * Prints the criteria page of form 6 for fake models and checks its cells and shapes. The printing
 * tests store criteria rows in the case folder's comparison database, print a page into the
 * fixture's job, read the output workbook back as page records and compare the names of one
 * column. Rows must be stored before the page is printed, because the page looks them up as it
 * prints. Printed column c stands for tree row c + 1 of the model, and its criteria are found
 * through that row's code. The last test prints nothing and compares the row tables with the
 * criteria editor's grid.
 */
#include <gtest/gtest.h>

#include "core/differential/KijunHikakuLayouts.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Report.h"
#include "core/reports/ProgramTemplates.h"
#include "support/CaseFolder.h"
#include "support/Form6Fixtures.h"
#include "support/TestApp.h"

#include <QSet>

using namespace pel;
using namespace pel::form6;
using namespace pel::test;

namespace {

// The item name holds a half-width space followed by a full-width one. Both are part of the name
// the criterion is stored and looked up under, so retyping it with other spaces would leave the
// brackets of the height text blank.
const QString kHeight = QStringLiteral("高低 　等高～");

// job keeps a pointer to the database of folder without owning it. Members are destroyed in
// reverse order of declaration, so folder has to stay declared before job: the job then goes first
// and the database outlives it.
class Form6KijunKobetsuTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
        // The deleter does nothing because folder owns the database; an ordinary shared_ptr would
        // delete an object it did not create.
        job.setDBHikaku(std::shared_ptr<Database>(&folder.hikaku(), [](Database*) {}));
    }
    // A model of the region kind: the similar area, then compared lands of the kinds (F_CODE 11, 12 …).
    std::unique_ptr<FakeForm6Model> model(qint32 kind, const QString& youto, const QList<qint32>& dataKbns) {
        // The similar area takes tree row 1, so entry i of dataKbns becomes tree row i + 2, column
        // i + 1 and code 11 + i: {3, 7, 5} gives the codes 11, 12 and 13 in columns 1 to 3.
        auto m = std::make_unique<FakeForm6Model>(kind, youto);
        m->addRow(2, QStringLiteral("類似1"));
        for (qint32 i = 0; i < dataKbns.size(); ++i)
            m->addRow(dataKbns[i], QStringLiteral("比較%1").arg(i + 1), 11 + i);
        return m;
    }
    // hikakuKbn is not the kind given to the model's row: a row of kind 3 is looked up under 1,
    // one of kind 4 under 2 and one of kind 7 under 4. The order of calls matters too, since the
    // first of two rows with the same item is the one printed.
    void criterion(qint32 hikakuKbn, qint32 code, qint32 kind, const QString& jyoken, const QString& komoku,
                   const QString& data1, const QString& data2 = QString(), const QString& big = QString()) {
        addKijunNinteiRow(folder.hikaku(), hikakuKbn, code, kind, jyoken, komoku, data1, data2, big);
    }
    PageRecord print(FakeForm6Model& m, const QString& youto, QStringList* written = nullptr) {
        Form6Report pages(job);
        pages.recordNames(written);
        const qint32 before = job.reportPageCount();
        pages.printKijunKobetsu(m, m.ChiikiKbn(), QStringLiteral("比準表"), youto, 2, 0);
        // One call has to add exactly one page, and the job keeps the pages of earlier calls, so
        // the last record is the page just printed. An empty list gives a blank record instead of
        // a call of last() on nothing.
        EXPECT_EQ(job.reportPageCount(), before + 1);
        const QList<PageRecord> made = recordPages(*job.excelJob().obOutBook);
        return made.isEmpty() ? PageRecord{} : made.last();
    }
    // The values of the names of column c.
    static Values column(const PageRecord& page, int c) {
        // The last number of a name is the column: F_DATA2_1_1 is row 2, part 1 of column 1. Title
        // names such as F_KOMOKU1_2 end in a number too, but there it tells the two title cells of
        // a row apart, so they are left out.
        Values values;
        const QString end = QStringLiteral("_%1").arg(c);
        for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
            if (it.key().endsWith(end) && !it.key().startsWith(QStringLiteral("F_KOMOKU")))
                values.insert(it.key(), it.value());
        }
        return values;
    }

    CaseFolder folder{app.path(QStringLiteral("Case1"))};
    ClsRpt_CoRpt job;
};

}  // namespace

// Column 1 shows that blanks around a value are dropped, also before it is compared with a mark
// word: アスファルト between blanks still shows F_CIR3_1_1. The height text has its own い, so 高い prints
// as 高 inside the brackets. Where no criterion is found, as in columns 2 and 3, that text is still
// written with empty brackets.
TEST_F(Form6KijunKobetsuTest, ResidentialColumnsPrintTheirCriteria) {
    auto m = model(1, QStringLiteral("標準住宅地域"), {3, 7, 5});
    // Column 1, a published point: every row.
    criterion(1, 11, 1, kGairo, QStringLiteral("系統及び連続性"), QStringLiteral(" 普通 "));
    criterion(1, 11, 1, kGairo, QStringLiteral("幅員"), QStringLiteral("4.0"), QStringLiteral("6.0"));
    criterion(1, 11, 1, kGairo, QStringLiteral("舗装"), QStringLiteral(" アスファルト "));
    criterion(1, 11, 1, kKotsu, QStringLiteral("幼稚園、小学校、公園、病院、官公署等へ接近性"), QStringLiteral("500"),
              QStringLiteral("800"));
    criterion(1, 11, 1, kKakuchi, QStringLiteral("地積"), QStringLiteral("150"), QStringLiteral("200"));
    criterion(1, 11, 1, kKakuchi, kHeight, QStringLiteral("0.5"), QStringLiteral("高い"));
    criterion(1, 11, 1, QStringLiteral("その他条件"), QStringLiteral("その他"), QStringLiteral("特になし"));
    // Column 2, an income case, read as kind 4; two rows of one item print the first, whatever its
    // condition; a pavement with a further character shows no circle.
    criterion(4, 12, 1, QStringLiteral("その他"), QStringLiteral("幅員"), QStringLiteral("8.0"), QStringLiteral("9.0"));
    criterion(4, 12, 1, kGairo, QStringLiteral("幅員"), QStringLiteral("1.0"), QStringLiteral("2.0"));
    criterion(4, 12, 1, kGairo, QStringLiteral("舗装"), QStringLiteral("アスファルト舗装"));
    // This row and the next have the code of column 2, but one is stored under comparison kind 1
    // and the other under region kind 2. Neither may appear, so column 2 expects no F_DATA1_2.
    criterion(1, 12, 1, kGairo, QStringLiteral("系統及び連続性"), QStringLiteral("公示地の行"));
    criterion(4, 12, 2, kGairo, QStringLiteral("系統及び連続性"), QStringLiteral("別荘地域の行"));
    // Column 3, a transaction case without criteria.
    const PageRecord page = print(*m, QStringLiteral("標準住宅地域"));
    EXPECT_EQ(page.sheet, QStringLiteral("6-2"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("標準住宅地域"));
    EXPECT_EQ(column(page, 1), (Values{{"F_FUGOU_1", "比較1"},
                                       {"F_DATA1_1", "普通"},
                                       {"F_DATA2_1_1", "4.0"},
                                       {"F_DATA2_2_1", "6.0"},
                                       {"F_DATA6_1_1", "500"},
                                       {"F_DATA6_2_1", "800"},
                                       {"F_DATA8_1_1", "150"},
                                       {"F_DATA8_2_1", "200"},
                                       {"F_DATA9_1", "等高 ～ ( 0.5 )ｍ ( 高 )い"},
                                       {"F_DATA10_1", "特になし"}}));
    EXPECT_EQ(column(page, 2), (Values{{"F_FUGOU_2", "比較2"},
                                       {"F_DATA2_1_2", "8.0"},
                                       {"F_DATA2_2_2", "9.0"},
                                       {"F_DATA9_2", "等高 ～ (  )ｍ (    )い"}}));
    EXPECT_EQ(column(page, 3), (Values{{"F_FUGOU_3", "比較3"}, {"F_DATA9_3", "等高 ～ (  )ｍ (    )い"}}));
    EXPECT_EQ(page.shown, QStringList{"F_CIR3_1_1"});
}

TEST_F(Form6KijunKobetsuTest, WordsAndMarksOfTheCommercialAndFarmlandRows) {
    struct Case {
        qint32 kind;
        const char* youto;
        QList<std::tuple<QString, QString, QString, QString>> rows;  // condition, item, value 1, value 2
        Values values;
        // Names of shapes made visible, not of cells written. Some have F_DATA names: F_DATA8_1_1
        // is the mark of 有 in the upland's hazard row, while F_DATA8_2_1 beside it is a cell with
        // text.
        QStringList shown;
    };
    // The two cases with transport items store no 歩道 row and still expect F_CIR4_2_1, so a missing
    // value counts as 無. From the same three items the suburban use prints 1 and 2 in row 5, the
    // other use 3 and 4 there and 5 and 6 in row 6.
    const Case cases[] = {
        // 歩道 of 0 (or a word) shows 無, a width shows 有 and the width
        {3, "近隣商業地域", {{kGairo, "歩道", "なし", ""}}, {}, {"F_CIR4_2_1"}},
        {3, "近隣商業地域", {{kGairo, "歩道", "2.5m", ""}}, {{"F_DATA4_1", "2.5m"}}, {"F_CIR4_1_1"}},
        // the suburban use looks row 5 up under its own item and prints no row 6
        {3,
         "郊外路線商業地域",
         {{kKotsu, "中心商業施設への接近性", "1", "2"},
          {kKotsu, "商業地域の中心への接近性", "3", "4"},
          {kKotsu, "最寄駅への接近性", "5", "6"}},
         {{"F_DATA5_1_1", "1"}, {"F_DATA5_2_1", "2"}},
         {"F_CIR4_2_1"}},
        {3,
         "近隣商業地域",
         {{kKotsu, "中心商業施設への接近性", "1", "2"},
          {kKotsu, "商業地域の中心への接近性", "3", "4"},
          {kKotsu, "最寄駅への接近性", "5", "6"}},
         {{"F_DATA5_1_1", "3"}, {"F_DATA5_2_1", "4"}, {"F_DATA6_1_1", "5"}, {"F_DATA6_2_1", "6"}},
         {"F_CIR4_2_1"}},
        // the paddy's obstacles by word
        {7, "田地地域", {{kKakuchi, "障害物による障害度", " ややある", ""}}, {}, {"F_CIR10_2_1"}},
        // the upland's hazards: 有 with its text, anything else 無
        {8, "畑地地域", {{kShizen, "災害の危険性", "有 ", "浸水"}}, {{"F_DATA8_2_1", "浸水"}}, {"F_DATA8_1_1"}},
        {8, "畑地地域", {{kShizen, "災害の危険性", "無", "浸水"}}, {}, {"F_DATA8_3_1"}},
        // the prospective residential zoning row in three parts
        {5,
         "小規模開発地域（標準住宅地域）",
         {{"行政的条件", "用途地域", "一住", ""},
          {"行政的条件", "建ぺい率", "60", ""},
          {"行政的条件", "容積率", "200", ""}},
         {{"F_DATA4_1_1", "一住"}, {"F_DATA4_2_1", "60"}, {"F_DATA4_3_1", "200"}},
         {}},
    };
    qint32 code = 100;
    for (const Case& c : cases) {
        // Criteria of earlier cases stay in the database for the whole test, so each case takes a
        // new code, 101 for the first, and finds its own rows only.
        ++code;
        FakeForm6Model m(c.kind, QString::fromUtf8(c.youto));
        m.addRow(2, QStringLiteral("類似1"));
        m.addRow(3, QStringLiteral("比較1"), code);
        for (const auto& [jyoken, komoku, v1, v2] : c.rows)
            criterion(1, code, c.kind, jyoken, komoku, v1, v2);
        const PageRecord page = print(m, QString::fromUtf8(c.youto));
        Values values = column(page, 1);
        values.remove(QStringLiteral("F_FUGOU_1"));
        // The commercial height row always prints its text.
        if (c.kind == 3) {
            // take() removes the height text as it returns it, so the comparison below sees just
            // the names the case is about. Without this the kind 3 cases would carry an extra
            // F_DATA8_1.
            EXPECT_EQ(values.take(QStringLiteral("F_DATA8_1")), QStringLiteral("等高 ～ (  )ｍ (    )い"));
        }
        EXPECT_EQ(values, c.values) << c.youto;
        EXPECT_EQ(page.shown, c.shown) << c.youto;
    }
}

// Tells a cell written with an empty text from one left as the template has it: kind 1 writes the
// empty use, kind 3 does not. Kind 5 prints the use up to its full-width bracket.
TEST_F(Form6KijunKobetsuTest, TheUseNameCellFollowsTheRegionKind) {
    struct Case {
        qint32 kind;
        const char* youto;
        const char* expected;  // nullptr: not written
    };
    const Case cases[] = {
        {1, "", ""},
        {1, "標準住宅地域", "標準住宅地域"},
        {2, "別荘地域", nullptr},
        {3, "", nullptr},
        {3, "郊外路線商業地域", "郊外路線商業地域"},
        {4, "工業地域", "工業地域"},
        {5, "小規模開発地域（農家集落地域）", "小規模開発地域"},
        {6, " ", nullptr},
        {7, "田地地域", nullptr},
        {8, "畑地地域", nullptr},
    };
    for (const Case& c : cases) {
        auto m = model(c.kind, QString::fromUtf8(c.youto), {3});
        QStringList written;
        const PageRecord page = print(*m, QString::fromUtf8(c.youto), &written);
        // value() returns an empty string for a name that is absent, so the page alone cannot
        // separate the two cases; the list of written names can.
        EXPECT_EQ(written.contains(QStringLiteral("F_YOUTO_NAME")), c.expected != nullptr) << c.kind << c.youto;
        if (c.expected) {
            EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME")), QString::fromUtf8(c.expected));
        }
    }
}

// A block of this sheet has no fixed items: it takes the criteria of its condition in stored order
// until its rows are full. Street items fill rows 1 to 7, so items 8 and 9 are dropped, and
// transport starts at row 8.
TEST_F(Form6KijunKobetsuTest, VillaBlocksListEachComparedLandsItemsInTheirOwnOrder) {
    auto m = model(2, QStringLiteral("別荘地域"), {3, 4});
    // Column 1: nine street items, of which seven print; two transport items.
    for (int i = 1; i <= 9; ++i)
        criterion(1, 11, 2, kGairo, QStringLiteral("項目%1").arg(i), QStringLiteral(" 値%1 ").arg(i), QString(),
                  QStringLiteral("大%1").arg(i));
    criterion(1, 11, 2, kKotsu, QStringLiteral("駅"), QStringLiteral("1km"), QString(), QStringLiteral("交通"));
    criterion(1, 11, 2, kKotsu, QStringLiteral("バス"), QStringLiteral("100m"), QString(), QStringLiteral("交通"));
    // Column 2, a benchmark point: three transport items, the third under no title of column 1.
    for (int i = 1; i <= 3; ++i)
        criterion(2, 12, 2, kKotsu, QStringLiteral("別%1").arg(i), QStringLiteral("b%1").arg(i));
    const PageRecord page = print(*m, QStringLiteral("別荘地域"));
    EXPECT_EQ(page.sheet, QStringLiteral("6-6"));
    Values expected1{{"F_FUGOU_1", "比較1"}, {"F_DATA8_1", "1km"}, {"F_DATA9_1", "100m"}};
    for (int i = 1; i <= 7; ++i)
        expected1.insert(QStringLiteral("F_DATA%1_1").arg(i), QStringLiteral("値%1").arg(i));
    EXPECT_EQ(column(page, 1), expected1);
    // Titles come from column 1 only, rows 1 to 7 and 8, 9.
    for (int i = 1; i <= 7; ++i) {
        EXPECT_EQ(page.values.value(QStringLiteral("F_KOMOKU%1_1").arg(i)), QStringLiteral("大%1").arg(i));
        EXPECT_EQ(page.values.value(QStringLiteral("F_KOMOKU%1_2").arg(i)), QStringLiteral("項目%1").arg(i));
    }
    EXPECT_EQ(page.values.value(QStringLiteral("F_KOMOKU9_2")), QStringLiteral("バス"));
    EXPECT_FALSE(page.values.contains(QStringLiteral("F_KOMOKU10_2")));
    EXPECT_EQ(column(page, 2),
              (Values{{"F_FUGOU_2", "比較2"}, {"F_DATA8_2", "b1"}, {"F_DATA9_2", "b2"}, {"F_DATA10_2", "b3"}}));
}

TEST_F(Form6KijunKobetsuTest, NamesAndConditionsWithQuotesAreLookedUpAsTheyAre) {
    FakeForm6Model m(1, QString());
    m.addRow(2, QStringLiteral("類似1"));
    m.addRow(3, QStringLiteral("比較1"), 11);
    criterion(1, 11, 1, kGairo, QStringLiteral("O'幅員"), QStringLiteral("4'0"), QStringLiteral("6"));
    Form6Report pages(job);
    const std::unique_ptr<TableRecord> column = Form6Report::ColumnRecord(m, 2);
    EXPECT_EQ(pages.GetKijunNinteiData(m, column.get(), 2, QStringLiteral("O'幅員"), 1), QStringLiteral("4'0"));
    EXPECT_EQ(pages.GetKijunNinteiData(m, column.get(), 2, QStringLiteral("O'幅員"), 2), QStringLiteral("6"));
    // Pasted into the text of a query, this name would close the string and match further rows.
    // Compared as plain text it equals no stored item, so the result is empty.
    EXPECT_EQ(pages.GetKijunNinteiData(m, column.get(), 2, QStringLiteral("幅員' OR ''='"), 1), QString());
    EXPECT_EQ(pages.GetKijunNinteiData(m, nullptr, 2, QStringLiteral("O'幅員"), 1), QString())
        << "no record, no criterion";
    // The villa's conditions are bound too.
    FakeForm6Model villa(2, QString());
    villa.addRow(2, QStringLiteral("類似1"));
    villa.addRow(3, QStringLiteral("比較1"), 12);
    criterion(1, 12, 2, QStringLiteral("その他"), QStringLiteral("眺望"), QStringLiteral("海'山"));
    const PageRecord page = print(villa, QString());
    EXPECT_EQ(page.values.value(QStringLiteral("F_DATA22_1")), QStringLiteral("海'山"));
}

TEST_F(Form6KijunKobetsuTest, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    const int names[8] = {55, 143, 58, 37, 28, 52, 51, 48};
    for (qint32 kind = 1; kind <= 8; ++kind) {
        QStringList written;
        // Runs that reach every word and mark: column c of run v takes word (v + c) of its row.
        for (int v = 0; v < 4; ++v) {
            const QString youto = kind == 3 && v == 0 ? suburbanYouto() : QStringLiteral("標準住宅地域");
            FakeForm6Model m(kind, youto);
            m.addRow(2, QStringLiteral("類似1"));
            for (int c = 1; c <= 3; ++c) {
                // Kind, run and column each have a place in the code, so no two columns share
                // criteria: kind 3, run 2, column 1 gives 3021.
                const qint32 code = 1000 * kind + 10 * v + c;
                m.addRow(3, QStringLiteral("比較%1").arg(c), code);
                if (kind == 2) {
                    for (const VillaBlock& block : villaBlocks()) {
                        for (int i = 0; i < kVillaBlockRows; ++i)
                            criterion(1, code, 2, block.jyoken, QStringLiteral("項目%1").arg(i), QStringLiteral("x"));
                    }
                }
                for (const KobetsuRow& row : kobetsuRows(kind)) {
                    QString value = QStringLiteral("1");
                    // v + c runs over four consecutive numbers in a column, so a list of up to
                    // four words is used up in each column: with three words, column 1 takes the
                    // words 1, 2, 0 and 1.
                    if (!row.words.isEmpty())
                        value = row.words[(v + c) % row.words.size()];
                    else if (row.content == KobetsuContent::Sidewalk)
                        value = (v + c) % 2 ? QStringLiteral("2.0") : QStringLiteral("0");
                    else if (row.content == KobetsuContent::Hazard)
                        value = (v + c) % 2 ? QStringLiteral("有") : QStringLiteral("無");
                    criterion(1, code, kind, row.jyoken, row.komoku, value, QStringLiteral("2"));
                }
            }
            print(m, youto, &written);
        }
        const std::optional<form6::Sheet> sheet = templateOf(kKijunKobetsu, kind, false);
        QString why;
        const std::optional<Workbook> tpl =
            xlsx::load(ClsRpt_CoRpt::templatePath(sheet->stem + reportFileExtension()), why);
        ASSERT_TRUE(tpl) << why.toStdString();
        const QStringList onTemplate = templateNames(*tpl);
        EXPECT_EQ(onTemplate.size(), names[kind - 1]) << sheet->stem.toStdString();
        const QSet<QString> wrote(written.cbegin(), written.cend());
        const QSet<QString> tplSet(onTemplate.cbegin(), onTemplate.cend());
        // Both differences must be empty: the first holds written names that the template does not
        // have, the second names of the template that none of the four runs wrote. written
        // collects the names of the runs together, and the sets drop the repeats.
        EXPECT_EQ(wrote - tplSet, QSet<QString>{}) << sheet->stem.toStdString();
        EXPECT_EQ(tplSet - wrote, QSet<QString>{}) << sheet->stem.toStdString();
    }
}

TEST(Form6KijunKobetsu, EveryItemLookedUpIsARowTheCriteriaEditorSaves) {
    // Items of the sheet that the editor's grids do not save under that name; their cells print
    // empty. The residential, commercial, industrial and prospective residential grids lock their
    // その他 rows, and the commercial grid names row 5 商業地域の中心への接近性 whatever the use.
    const QSet<QString> exceptions{QStringLiteral("1 その他"), QStringLiteral("3 その他"),
                                   QStringLiteral("3 中心商業施設への接近性"), QStringLiteral("4 その他"),
                                   QStringLiteral("5 その他")};
    for (qint32 kind = 1; kind <= 8; ++kind) {
        if (kind == 2)
            continue;
        for (const QString& youto : {QStringLiteral("標準住宅地域"), suburbanYouto()}) {
            GridModel grid;
            BuildKijunGrid(grid, KijunHikakuLayout(kind, youto));
            QSet<QString> saved;
            for (int r = 1; r <= grid.MaxRows(); ++r)
                saved.insert(grid.cellText(3, r));
            for (const KobetsuRow& row : kobetsuRows(kind)) {
                if (!usePrints(row.use, youto))
                    continue;
                const QString key = QStringLiteral("%1 ").arg(kind) + row.komoku;
                // Exactly one of the two may be true. A missing item must be listed as an
                // exception, and a listed one that the grid has begun to save fails as well, so
                // the list cannot go stale.
                EXPECT_NE(saved.contains(row.komoku), exceptions.contains(key)) << key.toStdString();
            }
        }
    }
}
