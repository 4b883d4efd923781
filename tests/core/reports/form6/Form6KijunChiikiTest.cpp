/*
 * Checks how the regional criteria rows stored for an area reach the named cells of a printed Form
 * 6 page. Most tests add an area and its criteria rows to a case database, print through a report
 * job, and compare the cells read back from the last page of the output book. Others fill cells by
 * hand before an item is written, or compare the names written with those on the template. The
 * last needs no database and matches the printed items against the rows of the criteria editor's
 * grid. Rows must be stored before printing, since the print looks them up by area.
 */
#include <gtest/gtest.h>

#include "core/differential/KijunChiikiLayouts.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Report.h"
#include "core/reports/ProgramTemplates.h"
#include "support/CaseFolder.h"
#include "support/Form6Fixtures.h"
#include "support/KijunFixture.h"
#include "support/TestApp.h"

#include <QSet>

using namespace pel;
using namespace pel::form6;
using namespace pel::test;

namespace {

// Shares one case folder, one report job and one counter among the helpers of a test. Pages pile
// up in the job's output book, so a test may print several areas and look at the latest each time.
class Form6KijunChiikiTest : public AppTest {
protected:
    // Writes the templates to the program folder first, because the job opens them by file name. A
    // failed ASSERT here makes GoogleTest skip the test body, so no test runs without its
    // templates.
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
        // The deleter does nothing because the folder owns the database and the job merely borrows
        // it. A normal shared_ptr would delete an object it doesn't own.
        job.setDBOsmira(std::shared_ptr<Database>(&folder.osmira(), [](Database*) {}));
    }
    // Counts up before use, so the first area of a test gets 1, the next 2, and no two areas in a
    // test share a number.
    qint32 addArea(qint32 kind, const QString& youto) { return folder.addArea(++fugou, kind, youto); }
    // Stores one criteria row; the row must carry the same kind and area as the area printed, or
    // the lookup has nothing to find.
    void row(qint32 area, qint32 kind, const QString& jyoken, const QString& komoku, const QStringList& bounds) {
        addKijunChiikiRow(folder.osmira(), kind, area, jyoken, komoku, bounds);
    }
    // The 6-4 page of the area, through the entry the differential sheet calls.
    PageRecord print(qint32 area) {
        // Reads the area back by its code, so the print works from a stored record. The checks are
        // EXPECT, not ASSERT, because ASSERT can't be used in a function that returns a value.
        ClsTOMJyokyo record;
        record.setCOLDATA(QStringLiteral("F_CODE"), area);
        EXPECT_TRUE(record.ReadPrimary(folder.osmira()));
        const qint32 before = job.reportPageCount();
        job.Print11Single(record, 0);
        // Exactly one more page proves that the last page taken below belongs to this area and not
        // to an earlier print.
        EXPECT_EQ(job.reportPageCount(), before + 1);
        const QList<PageRecord> pages = recordPages(*job.excelJob().obOutBook);
        return pages.isEmpty() ? PageRecord{} : pages.last();
    }
    // The values of the names beginning with the base ("F_DATA1" takes F_DATA1_1, F_DATA1_2_3 …).
    static QMap<QString, QString> item(const PageRecord& page, const QString& base) {
        QMap<QString, QString> values;
        for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
            // The underscore is part of the prefix so that F_DATA1 takes F_DATA1_5 but not
            // F_DATA10_1 or F_DATA11_1.
            if (it.key().startsWith(base + QLatin1Char('_')))
                values.insert(it.key(), it.value());
        }
        return values;
    }

    // Declared before the job, so it is built first and destroyed last; the job's borrowed
    // database pointer stays valid for the job's whole life.
    CaseFolder folder{app.path(QStringLiteral("Case1"))};
    ClsRpt_CoRpt job{form6PagesFactory()};
    qint32 fugou = 0;
};

}  // namespace

// Prints seven items on a single page and compares each item's complete set of cells, so a cell
// too many fails as surely as a missing one.
TEST_F(Form6KijunChiikiTest, LayoutKindsWriteTheirBoundsAndRangesWithoutANumberPrintEmpty) {
    struct Case {
        QString jyoken;
        const char* komoku;
        const char* base;
        // Ten strings, the start and end of ranks 1 to 5 in turn. In the 幅員 case "4" and "6" stand
        // fifth and sixth, so they are rank 3 and land in F_DATA1_1_3 and F_DATA1_2_3.
        QStringList bounds;
        // Lists just the cells with text; an empty map means that the item shows nothing.
        Values expected;
    };
    const QString sonota = QStringLiteral("その他");
    // Residential items of kinds 12, 13, 2, 7 and 1.
    const Case cases[] = {
        // 幅員 (12): 優る from 6, 普通 4 to 6, 劣る below 4; ranks 2 and 4 have no cells
        {kGairo,
         "幅員",
         "F_DATA1",
         {"6", "", "", "", "4", "6", "", "", "", "4"},
         {{"F_DATA1_1", "6"}, {"F_DATA1_1_3", "4"}, {"F_DATA1_2_3", "6"}, {"F_DATA1_5", "4"}}},
        // 舗装 (13): pairs of ranks 1, 3, 5
        {kGairo,
         "舗装",
         "F_DATA2",
         {"1", "2", "9", "9", "3", "4", "9", "9", "5", "6"},
         {{"F_DATA2_1_1", "1"},
          {"F_DATA2_2_1", "2"},
          {"F_DATA2_1_3", "3"},
          {"F_DATA2_2_3", "4"},
          {"F_DATA2_1_5", "5"},
          {"F_DATA2_2_5", "6"}}},
        // 配置 (2): the starts of ranks 1, 3, 5, words and "0" kept
        {kGairo,
         "配置",
         "F_DATA3",
         {"良い", "", "", "", "0", "", "", "", "悪い", ""},
         {{"F_DATA3_1", "良い"}, {"F_DATA3_3", "0"}, {"F_DATA3_5", "悪い"}}},
        // 最寄駅への接近性 (7): blanks, "0" and words alone clear all eight cells
        {kKotsu, "最寄駅への接近性", "F_DATA5", {"0", "", "約", "", "", "", "", "", "徒歩", "0"}, {}},
        // … a number with a thousands comma keeps them
        {kKotsu,
         "最寄駅から都心への接近性",
         "F_DATA6",
         {"", "", "1,200", "", "", "", "", "", "", ""},
         {{"F_DATA6_1_2", "1,200"}}},
        // … 優る by its end, 劣る by its start, each falling back on the other bound
        {kKotsu,
         "最寄商業施設への接近性",
         "F_DATA7",
         {"100", " ", "100", "300", "300", "500", "500", "800", " ", "800"},
         {{"F_DATA7_1", "100"},
          {"F_DATA7_1_2", "100"},
          {"F_DATA7_2_2", "300"},
          {"F_DATA7_1_3", "300"},
          {"F_DATA7_2_3", "500"},
          {"F_DATA7_1_4", "500"},
          {"F_DATA7_2_4", "800"},
          {"F_DATA7_5", "800"}}},
        // その他 (1): "0" printed as it is
        {sonota,
         "その他",
         "F_DATA11",
         {"0", "", "0", "", "0", "", "0", "", "0", ""},
         {{"F_DATA11_1", "0"}, {"F_DATA11_2", "0"}, {"F_DATA11_3", "0"}, {"F_DATA11_4", "0"}, {"F_DATA11_5", "0"}}},
    };
    const qint32 area = addArea(1, QStringLiteral("標準住宅地域"));
    // All rows go in before the one print, so items that wrote into each other's cells would show
    // up here.
    for (const Case& c : cases)
        row(area, 1, c.jyoken, QString::fromUtf8(c.komoku), c.bounds);
    const PageRecord page = print(area);
    EXPECT_EQ(page.sheet, QStringLiteral("6-4"));
    EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME")), QStringLiteral("標準住宅地域"));
    for (const Case& c : cases)
        EXPECT_EQ(item(page, QString::fromUtf8(c.base)), c.expected) << c.komoku;
    EXPECT_TRUE(page.shown.isEmpty());
}

// Runs the steps of a print by hand, because the cells must be filled between adding the page and
// writing the item. A normal print leaves no room for that.
TEST_F(Form6KijunChiikiTest, AClearedRangeEmptiesCellsTheTemplateFilled) {
    const qint32 area = addArea(4, QStringLiteral("工業地域"));
    // The bounds are words alone, with no number, which is what makes the range count as empty.
    row(area, 4, kGairo, QStringLiteral("舗装"), {"舗装", "", "未舗装", "", "", "", "", "", "", ""});
    ClsTOMJyokyo record;
    record.setCOLDATA(QStringLiteral("F_CODE"), area);
    ASSERT_TRUE(record.ReadPrimary(folder.osmira()));
    // A page whose cells of the item hold text before the item is written.
    Form6Report pages(job);
    ASSERT_TRUE(job.openTemplate(QStringLiteral("Rpt_06-18_KijunChiikiKogyo_09") + reportFileExtension(),
                                 QStringLiteral("6-18")));
    ASSERT_TRUE(job.addPage());
    // Puts a dash in every cell of the item, so a cell that was merely skipped would keep its dash
    // and fail the comparison.
    for (const CriteriaCell& cell : criteriaCells(8, QStringLiteral("F_DATA2")))
        SetRangeValue(job.excelJob().obOutSheet, cell.name, QStringLiteral("－"));
    ClsTKijunNintei_Chiiki criteria;
    // Only the key fields are set: parent area, kind, condition and item. The bounds have to come
    // from the database during the call below.
    criteria.Clear();
    criteria.setCOLDATA(QStringLiteral("F_PARENT_CODE"), area);
    criteria.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 4);
    criteria.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), kGairo);
    criteria.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("舗装"));
    pages.SetKijunChiikiCells(8, QStringLiteral("F_DATA2"), criteria);
    job.closeTemplate();
    const PageRecord page = recordPages(*job.excelJob().obOutBook).last();
    // Blank cells don't count as values here, so an empty map means that no dash is left.
    EXPECT_EQ(item(page, QStringLiteral("F_DATA2")), Values{}) << "all ten cells are written empty";
    // 未舗装 is the third bound, the start of rank 2. Finding it shows that the row was found and its
    // words cleared on purpose, not that the lookup failed.
    EXPECT_EQ(criteria.COLDATA(QStringLiteral("F_DATA2_S")).toString(), QStringLiteral("未舗装"))
        << "the record holds the row read";
}

// The same row is stored for both uses, so a difference between the two pages can only come from
// the use.
TEST_F(Form6KijunChiikiTest, UsesDecideWhichItemsPrint) {
    // 優良住宅地域 prints no 土地の利用度; 標準住宅地域 does.
    for (const char* youto : {"優良住宅地域", "標準住宅地域"}) {
        const qint32 area = addArea(1, QString::fromUtf8(youto));
        row(area, 1, QStringLiteral("環境条件"), QStringLiteral("土地の利用度"), {"80", "", "", "", "50", "80"});
        const bool printed = QString::fromUtf8(youto) == QStringLiteral("標準住宅地域");
        EXPECT_EQ(print(area).values.contains(QStringLiteral("F_DATA10_1")), printed) << youto;
    }
    // A prospective residential area of a small-development use prints the short name; an area
    // without criteria still gets its sheet.
    const qint32 mikom = addArea(5, QStringLiteral("小規模開発地域（標準住宅地域）"));
    const PageRecord page = print(mikom);
    EXPECT_EQ(page.sheet, QStringLiteral("6-22"));
    // Compares the whole page, so any criteria cell with text would fail, not just a wrong name.
    EXPECT_EQ(page.values, (Values{{"F_YOUTO_NAME", "小規模開発地域"}}));
}

// Stores the same five rows for two uses of kind 3. The use alone decides the template, which
// ranks have cells, and which base an item writes to.
TEST_F(Form6KijunChiikiTest, CommercialAreasPrintOnTheTemplateOfTheirUse) {
    // Every rank has a bound: the suburban page shows all five, while the other shows ranks 1, 3
    // and 5 and drops 8 to 12 and 4 to 6.
    const QStringList width{"12", "", "8", "12", "6", "8", "4", "6", "", "4"};
    const QStringList paving{"1", "2", "", "", "3", "4", "", "", "5", "6"};
    // Rank 1 has no end, so its cell falls back on the start, 100; rank 5 has no start and falls
    // back on 800. The 近隣商業地域 page stops at rank 3 and prints its start, 300, as a single cell.
    const QStringList office{"100", "", "100", "300", "300", "500", "500", "", "", "800"};
    // Mirrors the row above: rank 1 has only an end and rank 5 only a start, so the preferred
    // bound is present at both ends.
    const QStringList trunk{"", "50", "50", "100", "100", "200", "200", "400", "400", ""};
    const QStringList other{"a", "", "b", "", "c", "", "d", "", "e", ""};
    struct Case {
        const char* youto;
        QString templateStem;
        QMap<QString, Values> expected;  // by base
    };
    const Case cases[] = {
        {"郊外路線商業地域",
         "Rpt_06-14_KijunChiikiShogyoKougai_09",
         {{"F_DATA1",
           {{"F_DATA1_1", "12"},
            {"F_DATA1_1_2", "8"},
            {"F_DATA1_2_2", "12"},
            {"F_DATA1_1_3", "6"},
            {"F_DATA1_2_3", "8"},
            {"F_DATA1_1_4", "4"},
            {"F_DATA1_2_4", "6"},
            {"F_DATA1_5", "4"}}},
          {"F_DATA2", {}},
          {"F_DATA5",
           {{"F_DATA5_1", "100"},
            {"F_DATA5_1_2", "100"},
            {"F_DATA5_2_2", "300"},
            {"F_DATA5_1_3", "300"},
            {"F_DATA5_2_3", "500"},
            {"F_DATA5_1_4", "500"},
            {"F_DATA5_5", "800"}}},
          // 主要幹線道路等との接近性 keeps its cells: その他 has a base of its own here
          {"F_DATA6",
           {{"F_DATA6_1", "50"},
            {"F_DATA6_1_2", "50"},
            {"F_DATA6_2_2", "100"},
            {"F_DATA6_1_3", "100"},
            {"F_DATA6_2_3", "200"},
            {"F_DATA6_1_4", "200"},
            {"F_DATA6_2_4", "400"},
            {"F_DATA6_5", "400"}}},
          {"F_DATA7",
           {{"F_DATA7_1", "a"}, {"F_DATA7_2", "b"}, {"F_DATA7_3", "c"}, {"F_DATA7_4", "d"}, {"F_DATA7_5", "e"}}}}},
        {"近隣商業地域",
         "Rpt_06-14_KijunChiikiShogyo_09",
         {{"F_DATA1", {{"F_DATA1_1", "12"}, {"F_DATA1_1_3", "6"}, {"F_DATA1_2_3", "8"}, {"F_DATA1_5", "4"}}},
          {"F_DATA2",
           {{"F_DATA2_1_1", "1"},
            {"F_DATA2_2_1", "2"},
            {"F_DATA2_1_3", "3"},
            {"F_DATA2_2_3", "4"},
            {"F_DATA2_1_5", "5"},
            {"F_DATA2_2_5", "6"}}},
          {"F_DATA5", {{"F_DATA5_1", "100"}, {"F_DATA5_1_2", "100"}, {"F_DATA5_2_2", "300"}, {"F_DATA5_3", "300"}}},
          {"F_DATA6",
           {{"F_DATA6_1", "a"}, {"F_DATA6_2", "b"}, {"F_DATA6_3", "c"}, {"F_DATA6_4", "d"}, {"F_DATA6_5", "e"}}},
          {"F_DATA7", {}}}},
    };
    for (const Case& c : cases) {
        const qint32 area = addArea(3, QString::fromUtf8(c.youto));
        row(area, 3, kGairo, QStringLiteral("幅員"), width);
        row(area, 3, kGairo, QStringLiteral("舗装"), paving);
        row(area, 3, kKotsu, QStringLiteral("官公署との接近性"), office);
        row(area, 3, kKotsu, QStringLiteral("主要幹線道路等との接近性"), trunk);
        row(area, 3, QStringLiteral("その他"), QStringLiteral("その他"), other);
        const PageRecord page = print(area);
        // Both uses print on a sheet beginning with 6-14, so the sheet name can't tell the
        // templates apart; the check of names below does.
        EXPECT_TRUE(page.sheet.startsWith(QStringLiteral("6-14"))) << page.sheet.toStdString();
        EXPECT_EQ(page.values.value(QStringLiteral("F_YOUTO_NAME")), QString::fromUtf8(c.youto));
        for (auto it = c.expected.cbegin(); it != c.expected.cend(); ++it)
            EXPECT_EQ(item(page, it.key()), it.value()) << c.youto << " " << it.key().toStdString();
        // The page is a copy of the template of the use.
        QString why;
        const std::optional<Workbook> tpl =
            xlsx::load(ClsRpt_CoRpt::templatePath(c.templateStem + reportFileExtension()), why);
        ASSERT_TRUE(tpl) << why.toStdString();
        const Workbook& out = *job.excelJob().obOutBook;
        // The page just printed is the last sheet, and names are resolved against that sheet so
        // that an earlier page can't satisfy them.
        const int index = out.sheetCount() - 1;
        for (const QString& name : templateNames(*tpl))
            EXPECT_TRUE(out.resolveName(name, index)) << name.toStdString();
    }
}

// 幅員 and 構造 share the base F_DATA1: width takes the cells numbered 1 and 2 for start and end,
// structure those numbered 3. Structure prints words as they are, and its rank 5 shows the end,
// 未舗装, rather than the start, 土.
TEST_F(Form6KijunChiikiTest, VillaStreetRowsWriteTheirOwnCellsUncleared) {
    const qint32 area = addArea(2, QStringLiteral("別荘地域"));
    row(area, 2, kGairo, QStringLiteral("幅員"), {"6", "", "", "", "4", "6", "", "", "", "4"});
    row(area, 2, kGairo, QStringLiteral("構造"), {"舗装", "", "", "", "砂利", "", "", "", "土", "未舗装"});
    row(area, 2, QStringLiteral("環境条件"), QStringLiteral("各画地の面積配置の状態"),
        {"無", "", "", "", "", "", "", "", "", ""});
    const PageRecord page = print(area);
    EXPECT_EQ(item(page, QStringLiteral("F_DATA1")), (Values{{"F_DATA1_1_1", "6"},
                                                             {"F_DATA1_1_3", "4"},
                                                             {"F_DATA1_2_3", "6"},
                                                             {"F_DATA1_1_5", "4"},
                                                             {"F_DATA1_3_1", "舗装"},
                                                             {"F_DATA1_3_3", "砂利"},
                                                             {"F_DATA1_3_5", "未舗装"}}));
    EXPECT_EQ(item(page, QStringLiteral("F_DATA5")), Values{}) << "a kind-12 item of words alone is cleared";
}

// Compares names in both directions for each kind, with the two kind-3 templates tested
// separately.
TEST_F(Form6KijunChiikiTest, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    struct Case {
        qint32 kind;
        const char* youto;
        bool suburban;
        // The expected number of names on the template. It catches a name lost from the template
        // and the code together, which the two set comparisons would miss.
        int names;
    };
    const Case cases[] = {
        {1, "標準住宅地域", false, 62},    {2, "別荘地域", false, 32}, {3, "近隣商業地域", false, 32},
        {3, "郊外路線商業地域", true, 42}, {4, "工業地域", false, 53}, {5, "宅地見込地地域", false, 26},
        {6, "林地地域", false, 46},        {7, "田地地域", false, 33}, {8, "畑地地域", false, 43}};
    Form6Report pages(job);
    for (const Case& c : cases) {
        const qint32 area = addArea(c.kind, QString::fromUtf8(c.youto));
        // Every item with a number in every bound.
        for (const ChiikiItem& i : chiikiItems(c.kind))
            row(area, c.kind, i.jyoken, i.komoku, {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
        ClsTOMJyokyo record;
        record.setCOLDATA(QStringLiteral("F_CODE"), area);
        ASSERT_TRUE(record.ReadPrimary(folder.osmira()));
        QStringList written;
        // The recorder points at a list local to this pass of the loop, so it is taken off again
        // straight after the print, before the list goes out of scope.
        pages.recordNames(&written);
        // Called on this object directly, as the recorder is set on it and not on the job.
        pages.PrintKijunChiiki(record, 0);
        pages.recordNames(nullptr);

        const std::optional<form6::Sheet> sheet = templateOf(form6::kKijunChiiki, c.kind, c.suburban);
        QString why;
        const std::optional<Workbook> tpl =
            xlsx::load(ClsRpt_CoRpt::templatePath(sheet->stem + reportFileExtension()), why);
        ASSERT_TRUE(tpl) << why.toStdString();
        const QStringList names = templateNames(*tpl);
        EXPECT_EQ(names.size(), c.names) << sheet->stem.toStdString();
        const QSet<QString> onTemplate(names.cbegin(), names.cend());
        const QSet<QString> wrote(written.cbegin(), written.cend());
        // Names written that the template lacks; the next check finds template names that no item
        // writes.
        EXPECT_EQ(wrote - onTemplate, QSet<QString>{}) << sheet->stem.toStdString();
        EXPECT_EQ(onTemplate - wrote, QSet<QString>{}) << sheet->stem.toStdString();
    }
}

// Guards the spelling shared by two separate tables: a printed item whose condition and item names
// differ from the editor's would never find its saved row.
TEST(Form6KijunChiiki, EveryItemLookedUpIsARowTheCriteriaEditorSaves) {
    // Items the sheet prints that the editor's grids do not save under the same names: their
    // cells stay as the template has them.
    const QSet<QString> exceptions{
        // the commercial and industrial grids have no その他 row
        QStringLiteral("3 その他/その他"),
        QStringLiteral("4 その他/その他"),
        // the industrial grid spells it "高速I.C.への接近性", in half-width letters
        QStringLiteral("4 交通・接近条件/高速Ｉ．Ｃ．への接近性"),
    };
    for (qint32 kind = 1; kind <= 8; ++kind) {
        // Two uses are enough to reach both commercial layouts; for each, the grid and the item
        // filter get the same use.
        for (const QString& youto : {QStringLiteral("標準住宅地域"), form6::suburbanYouto()}) {
            GridModel grid;
            BuildKijunGrid(grid, KijunChiikiLayout(kind, youto));
            QSet<QString> saved;
            // Columns 1 and 3 of a row give the condition and item names, joined with a slash to
            // form the same key as below.
            for (int r = 1; r <= grid.MaxRows(); ++r)
                saved.insert(grid.cellText(1, r) + QLatin1Char('/') + grid.cellText(3, r));
            for (const ChiikiItem& item : chiikiItems(kind)) {
                // An item that this use doesn't print is never looked up, so it needs no row in
                // the grid.
                if (!usePrints(item.use, youto))
                    continue;
                const QString key = item.jyoken + QLatin1Char('/') + item.komoku;
                // Works as an exclusive or: an item must be either saved or listed as an
                // exception, never both. An exception that the grid has since gained a row for
                // fails too, which keeps the list current.
                EXPECT_NE(saved.contains(key), exceptions.contains(QStringLiteral("%1 ").arg(kind) + key))
                    << kind << " " << key.toStdString();
            }
        }
    }
}
