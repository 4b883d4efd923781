/*
 * Prints the comparison sheet of a case's standard lands, four columns to a sheet, and checks the
 * named cells that come out. A test builds a case folder with addTitle, addArea and, where a
 * reference point matters, addPoint; print() then runs the report job and returns its pages as
 * maps from cell name to text. The helpers read a stored row back by its code and update it, so a
 * land must exist before its points are added. The last test compares the names written with those
 * the template defines.
 */
#include <gtest/gtest.h>

#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/forms/CoverForms.h"
#include "core/reports/ProgramTemplates.h"
#include "support/CaseFolder.h"
#include "support/CaseReportJob.h"
#include "support/Form6Fixtures.h"
#include "support/TestApp.h"

#include <QSet>

using namespace pel;
using namespace pel::test;

namespace {

// The prices of an area, by area column.
using Prices = QList<std::pair<const char*, qint32>>;

// The real prices differ from one another, so a price printed in another's cell shows up. The
// order matters too: the zero-price test changes entries 1 and 5 by position. The last two columns
// hold 1, which must not reach the page; the parcel's 120,500 is expected there instead.
const Prices kAllPrices{
    {"F_HIJUN_KAKAKU", 1234567},       {"F_SHUEKI_KAKAKU", 102000},      {"F_SEKISAN_KAKAKU", 103000},
    {"F_KANTEI_KAKAKU_A", 104000},    {"F_KANTEI_KAKAKU_B", 105000},    {"F_SUITEI_KAKAKU", 106000},
    {"F_ZEN_JITEN_KAKAKU", 107000},   {"F_HYOKA_KAKAKU", 120500},
    // Stale: printing recomputes them from the parcels.
    {"F_TOUGAI_SAIKOU_KAKAKU", 1},    {"F_TOUGAI_SAITEI_KAKAKU", 1},
};

class HyojunChoshoTest : public AppTest {
protected:
    // The report opens its form from the program folder, so the templates are written there before
    // a test starts. A fatal failure here keeps the test body from running.
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    // Adds the remark, which CaseFolder::addTitle has no parameter for, by reading the new row
    // back under code 1 and updating it. A failed ASSERT leaves just this helper; the calling test
    // goes on.
    static void addTitle(CaseFolder& folder, qint32 year = 6) {
        folder.addTitle(QStringLiteral("令和"), year, 4, 1);
        ClsTOMTitle title;
        title.Clear();
        title.setCOLDATA(QStringLiteral("F_CODE"), 1);
        ASSERT_TRUE(title.ReadPrimary(folder.osmira()));
        title.setCOLDATA(QStringLiteral("F_CHOSHO_SONOTA"), QStringLiteral("価格は更地としての価格"));
        ASSERT_TRUE(title.UpdateRec(folder.osmira()));
    }
    // Standard land n of a residential area: symbol n, texts that tell it apart, its appraisal
    // firms and prices, and one acquired parcel, whose price is the valuation price.
    static qint32 addArea(CaseFolder& folder, int n, const Prices& prices = kAllPrices) {
        // F_FUGOU gives the land its place in the order, while the symbol printed is the text of
        // F_JYOKYO_KBN, A-n. F_HYOJUN_FUGOU is 10 + n so that it can't be confused with either:
        // land 1 prints it as １１.
        const qint32 code = folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", n},
                                                             {"F_CHIIKI_KBN", 1},
                                                             {"F_YOUTO_NAME", QStringLiteral("標準住宅地域")},
                                                             {"F_HYOJUN_HIJUN_NAME", QStringLiteral("七次改訂")},
                                                             {"F_CHIIKI_HIJUN_NAME", QStringLiteral("七次改訂")},
                                                             {"F_JYOKYO_KBN", QStringLiteral("A-%1").arg(n)},
                                                             {"F_TOCHI_SYURUI", QStringLiteral("宅地")},
                                                             {"F_HYOJUN_FUGOU", 10 + n},
                                                             {"F_KANTEI_A", QStringLiteral("甲鑑定%1").arg(n)},
                                                             {"F_KANTEI_B", QStringLiteral("乙鑑定%1").arg(n)}});
        ClsTOMJyokyo area;
        area.setCOLDATA(QStringLiteral("F_CODE"), code);
        // EXPECT and not ASSERT, because this function returns the code and gtest's ASSERT macros
        // need a function that returns void.
        EXPECT_TRUE(area.ReadPrimary(folder.osmira()));
        for (const auto& [column, price] : prices)
            area.setCOLDATA(QLatin1String(column), price);
        EXPECT_TRUE(area.UpdateRec(folder.osmira()));
        folder.addParcel(code, QStringLiteral("1"));
        return code;
    }
    // A similar area of the area with a published (kouji) or benchmark point and its price.
    static void addPoint(CaseFolder& folder, qint32 area, qint32 gyo, qint32 kind, const QString& no1, qint32 no2,
                         qint32 no3, double price) {
        const qint32 code = folder.addSimilarArea(area, gyo, kind, no1, no2, no3, QStringLiteral("20240101"));
        ClsTOMRuiji row;
        row.setCOLDATA(QStringLiteral("F_CODE"), code);
        ASSERT_TRUE(row.ReadPrimary(folder.osmira()));
        // The kind selects the price column: kKouji fills F_KOUJI_KAKAKU, another kind
        // F_KIJUN_KAKAKU. The point under test therefore has its price where the printing looks
        // for that kind.
        row.setCOLDATA(kind == CaseFolder::kKouji ? QStringLiteral("F_KOUJI_KAKAKU") : QStringLiteral("F_KIJUN_KAKAKU"),
                       price);
        ASSERT_TRUE(row.UpdateRec(folder.osmira()));
    }
    // Attaches the case, builds the pages with Print02 and finishes with singlePrint, in that
    // order. The job is local, so its output workbook is turned into records before the function
    // returns.
    QList<PageRecord> print(CaseFolder& folder) {
        ClsRpt_CoRpt job;
        attachCase(job, folder);
        job.Print02(0);
        EXPECT_TRUE(job.singlePrint());
        return recordPages(*job.excelJob().obOutBook);
    }
};

// The values of column c of a page (names ending "_c", the remark F_TEKIYO_1 aside).
Values column(const PageRecord& page, int c) {
    Values values;
    const QString suffix = QStringLiteral("_%1").arg(c);
    for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
        // The remark is a text of the whole page whose name happens to end in _1; without the
        // exception it would turn up among the values of column 1.
        if (it.key().endsWith(suffix) && it.key() != cover::kTekiyo)
            values.insert(it.key(), it.value());
    }
    return values;
}

}  // namespace

// Five lands on a form of four columns make one sheet of four and one sheet of a single land.
TEST_F(HyojunChoshoTest, FiveStandardLandsFillTwoSheetsEachDatedAndWithTheFirstLandsFirms) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addTitle(folder);
    // Land 5 is stored first and yet must come out last: the columns follow the symbols, not the
    // order of entry.
    for (int n : {5, 1, 2, 3, 4})
        addArea(folder, n);
    const QList<PageRecord> pages = print(folder);
    ASSERT_EQ(pages.size(), 2);
    const QString date = QStringLiteral("令和6年4月1日");
    for (int p = 0; p < 2; ++p) {
        EXPECT_EQ(pages[p].values.value(cover::kJiten), date) << "sheet " << p + 1;
        // Sheet 2 holds just land 5, whose own firms are 甲鑑定5 and 乙鑑定5. The names expected are
        // still those of land 1, the first land of the case and not of the sheet.
        EXPECT_EQ(pages[p].values.value(cover::kKanteiA), QStringLiteral("甲鑑定1")) << "sheet " << p + 1;
        EXPECT_EQ(pages[p].values.value(cover::kKanteiB), QStringLiteral("乙鑑定1")) << "sheet " << p + 1;
    }
    EXPECT_EQ(pages[0].values.value(cover::kTekiyo), QStringLiteral("価格は更地としての価格"));
    // On the second sheet the remark's name must be absent, not merely hold an empty text.
    EXPECT_FALSE(pages[1].values.contains(cover::kTekiyo));
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_FUGOU_%1").arg(c)), QStringLiteral("A-%1").arg(c));
    EXPECT_EQ(pages[1].values.value(QStringLiteral("F_FUGOU_1")), QStringLiteral("A-5"));
    // Comparing with an empty map shows that an unused column gets nothing at all, not even a
    // unit.
    for (int c = 2; c <= 4; ++c)
        EXPECT_EQ(column(pages[1], c), Values()) << "column " << c;

    // The map is compared whole, so a missing name and an unexpected one both fail. F_YOUTO_NAME_1
    // takes the land type 宅地, not the use name 標準住宅地域; F_ZENNEN_KAKAKU_1 comes from
    // F_ZEN_JITEN_KAKAKU; the top and low prices read 120,500 and not the stored 1. No F_KIJUN
    // name is listed, as this land has no point.
    const Values first{
        {"F_FUGOU_1", "A-1"},
        {"F_TOKUCHO_1", "様式第１号のとおり"},
        {"F_YOUTO_NAME_1", "宅地"},
        {"F_HYOJUN_FUGOU_1", "１１"},
        {"F_HIJUN_KAKAKU_1", "1,234,567"},
        {"F_HIJUN_KAKAKU_TANI_1", "円／㎡"},
        {"F_SHUEKI_KAKAKU_1", "102,000"},
        {"F_SHUEKI_KAKAKU_TANI_1", "円／㎡"},
        {"F_SEKISAN_KAKAKU_1", "103,000"},
        {"F_SEKISAN_KAKAKU_TANI_1", "円／㎡"},
        {"F_KANTEI_KAKAKU_A_1", "104,000"},
        {"F_KANTEI_KAKAKU_TANI_A_1", "円／㎡"},
        {"F_KANTEI_KAKAKU_B_1", "105,000"},
        {"F_KANTEI_KAKAKU_TANI_B_1", "円／㎡"},
        {"F_SUITEI_KAKAKU_1", "106,000"},
        {"F_SUITEI_KAKAKU_TANI_1", "円／㎡"},
        {"F_ZENNEN_KAKAKU_1", "107,000"},
        {"F_ZENNEN_KAKAKU_TANI_1", "円／㎡"},
        {"F_HYOKA_KAKAKU_1", "120,500"},
        {"F_HYOKA_KAKAKU_TANI_1", "円／㎡"},
        {"F_HYOKA_KAKAKUTOP_1", "120,500"},
        {"F_HYOKA_KAKAKULOW_1", "120,500"},
    };
    EXPECT_EQ(column(pages[0], 1), first);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// Zero stands for no price: neither a 0 nor the unit 円／㎡ may be written, while the other prices of
// the column still print.
TEST_F(HyojunChoshoTest, APriceOfZeroLeavesItsPlaceAndItsUnitAsTheTemplateIs) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addTitle(folder);
    Prices prices = kAllPrices;
    prices[1].second = 0;  // F_SHUEKI_KAKAKU
    prices[5].second = 0;  // F_SUITEI_KAKAKU
    addArea(folder, 1, prices);
    const QList<PageRecord> pages = print(folder);
    ASSERT_EQ(pages.size(), 1);
    for (const char* name : {"F_SHUEKI_KAKAKU_1", "F_SHUEKI_KAKAKU_TANI_1", "F_SUITEI_KAKAKU_1", "F_SUITEI_KAKAKU_TANI_1"})
        EXPECT_FALSE(pages[0].values.contains(QLatin1String(name))) << name;
    EXPECT_EQ(pages[0].values.value(QStringLiteral("F_HIJUN_KAKAKU_1")), QStringLiteral("1,234,567"));
}

TEST_F(HyojunChoshoTest, ThePointsNumberAndPriceGoToTheColumnsOwnPlacesTheBenchmarkPointWinning) {
    struct Point {
        qint32 kind;
        const char* no1;
        qint32 no2, no3;
        double price;
    };
    struct Case {
        const char* what;
        QList<Point> points;  // of the land in column 3
        QString number;       // F_KIJUN_NAME_3
        QString price;        // F_KIJUN_KAKAKU_B_3
    };
    const qint32 kKouji = CaseFolder::kKouji;
    const qint32 kKijun = CaseFolder::kKijun;
    // The number is put together as first number, second number, hyphen, third number: T, 5 and 12
    // give T5-12. With 0, 13 or 20 as the second number it is dropped, giving T-12. Where both
    // kinds exist the benchmark point is taken although its row comes second; between two
    // published points the first row counts.
    const Case cases[] = {
        {"published point", {{kKouji, "T", 5, 12, 150000}}, "T5-12", "150,000"},
        {"second number 0", {{kKouji, "T", 0, 12, 150000}}, "T-12", "150,000"},
        {"second number 13", {{kKouji, "T", 13, 12, 150000}}, "T-12", "150,000"},
        {"second number 20", {{kKouji, "T", 20, 12, 150000}}, "T-12", "150,000"},
        {"benchmark point", {{kKijun, "八王子", 5, 3, 98000}}, "八王子5-3", "98,000"},
        {"both: the benchmark point wins",
         {{kKouji, "T", 5, 12, 150000}, {kKijun, "八王子", 5, 3, 98000}},
         "八王子5-3",
         "98,000"},
        {"the first similar area with a point",
         {{kKouji, "T", 5, 12, 150000}, {kKouji, "U", 1, 2, 99000}},
         "T5-12",
         "150,000"},
        {"no point", {}, "", ""},
    };
    int k = 0;
    for (const Case& c : cases) {
        // A folder of its own for each case, Case1 to Case8, keeps the points of one from reaching
        // the next.
        CaseFolder folder(app.path(QStringLiteral("Case%1").arg(++k)));
        addTitle(folder);
        qint32 area = 0;
        // After the loop area holds the code of land 3, so the points added below belong to column
        // 3.
        for (int n = 1; n <= 3; ++n)
            area = addArea(folder, n);
        qint32 gyo = 0;
        for (const Point& p : c.points)
            addPoint(folder, area, ++gyo, p.kind, QString::fromUtf8(p.no1), p.no2, p.no3, p.price);
        const QList<PageRecord> pages = print(folder);
        ASSERT_EQ(pages.size(), 1) << c.what;
        // A name that was not written gives a null string, which Qt compares as equal to the empty
        // text expected in the case without a point.
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_KIJUN_NAME_3")), c.number) << c.what;
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_KIJUN_KAKAKU_B_3")), c.price) << c.what;
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_KIJUN_KAKAKU_TANI_B_3")),
                  c.points.isEmpty() ? QString() : QStringLiteral("円／㎡"))
            << c.what;
        // Columns 1 and 2 have no similar area.
        EXPECT_FALSE(pages[0].values.contains(QStringLiteral("F_KIJUN_NAME_1"))) << c.what;
    }
}

// Year 1 is written 元年 instead of with a digit; the default year 6 prints as 6年.
TEST_F(HyojunChoshoTest, TheFirstYearOfAnEraIsWrittenAsGan) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addTitle(folder, 1);
    addArea(folder, 1);
    const QList<PageRecord> pages = print(folder);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(pages[0].values.value(cover::kJiten), QStringLiteral("令和元年4月1日"));
}

// The title alone does not bring up a sheet, since a sheet exists for the lands it lists.
TEST_F(HyojunChoshoTest, ACaseWithoutStandardLandsAddsNoSheet) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addTitle(folder);
    EXPECT_TRUE(print(folder).isEmpty());
}

TEST_F(HyojunChoshoTest, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    CaseFolder folder(app.path(QStringLiteral("Case1")));
    addTitle(folder);
    // Four lands fill the four columns. With non-zero prices and a benchmark point for each land,
    // no place stays unwritten for want of data.
    for (int n = 1; n <= 4; ++n) {
        const qint32 area = addArea(folder, n);
        addPoint(folder, area, 1, CaseFolder::kKijun, QStringLiteral("八王子"), 5, n, 98000);
    }
    const QList<PageRecord> pages = print(folder);
    ASSERT_EQ(pages.size(), 1);
    QSet<QString> written;
    for (auto it = pages[0].values.cbegin(); it != pages[0].values.cend(); ++it)
        written.insert(it.key());

    QString why;
    const std::optional<Workbook> tpl =
        xlsx::load(ClsRpt_CoRpt::templatePath(cover::kChoshoStem + reportFileExtension()), why);
    ASSERT_TRUE(tpl) << why.toStdString();
    ASSERT_TRUE(tpl->sheetIndex(cover::kChoshoSheet) >= 0);
    const QStringList names = templateNames(*tpl);
    const QSet<QString> onTemplate(names.cbegin(), names.cend());
    // The set drops repeats, so equal sizes mean that no name is defined twice.
    EXPECT_EQ(onTemplate.size(), names.size()) << "a name twice";
    QStringList extra(QSet<QString>(written - onTemplate).values());
    QStringList missing(QSet<QString>(onTemplate - written).values());
    extra.sort();
    missing.sort();
    EXPECT_EQ(extra.join(QLatin1Char(' ')), QString());
    EXPECT_EQ(missing.join(QLatin1Char(' ')), QString());
    // The count is 4 columns × 25 names plus the date, the two firms and the remark. The 25 are
    // the 22 names of a land without a point and the three F_KIJUN names. A fixed number also
    // catches a name removed from both the template and the code, which the two differences above
    // can't see.
    EXPECT_EQ(names.size(), 104);
}
