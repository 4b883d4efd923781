/*
 * Checks the pages that show, for up to 14 parcels a sheet, how a parcel differs from the standard
 * land: a cell per item, a ratio per condition and a total. Most tests feed fillKakusaPages() from
 * an Area, whose parcel list and fake model must agree on codes and tree rows; treeOf() links the
 * two. print() returns the values and the marks shown, and redNames() the cells in red. Later
 * tests hold the page table against the templates and the factor catalogue, and the last goes from
 * a stored case through Print15Single().
 */
#include <gtest/gtest.h>

#include "core/common/MduMain.h"
#include "core/factor/ClsKomokuData.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/forms/Form9Kakusa.h"
#include "core/reports/ProgramTemplates.h"
#include "support/Form6Fixtures.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <QSet>

#include <map>

using namespace pel;
using namespace pel::form9;
using namespace pel::test;

namespace {

const QString kGyosei = QStringLiteral("行政的条件");
const QString kSonota = QStringLiteral("その他条件");

// The standard land is tree row 1; parcel p (from 1) has F_CODE 1000 + p on tree row p + 1.
qint32 treeOf(qint32 code) {
    // Code 1001 gives 1001 - 1000 + 1 = 2. The formula fits just the codes that Area hands out,
    // and is passed to the printing so that it can find a parcel's row in the model.
    return code - 1000 + 1;
}

// An area of `count` parcels "B1", "B2" … on a model of the use name.
struct Area {
    // The order of the addRow calls fixes the tree rows: the standard land first, then the parcels
    // in list order, which treeOf() counts on. A count of 0 leaves the standard land alone in the
    // model and the parcel list empty.
    explicit Area(const QString& youto, int count = 1) : youto(youto), model(1, youto) {
        model.addRow(2, QStringLiteral("標準地"));
        for (int p = 1; p <= count; ++p) {
            model.addRow(3, QStringLiteral("B%1").arg(p), 1000 + p);
            parcels.append(KakusaParcel{1000 + p, QStringLiteral("B%1").arg(p)});
        }
    }
    QString youto;
    FakeForm6Model model;
    QList<KakusaParcel> parcels;
};

// The names of the page whose cell has the red font.
QStringList redNames(const Workbook& book, const PageRecord& page) {
    QStringList red;
    for (int s = 0; s < book.sheetCount(); ++s) {
        const Sheet& sheet = book.sheet(s);
        if (sheet.name() != page.sheet)
            continue;
        for (const DefinedName& name : book.names()) {
            // Names are matched by the sheet they are scoped to, because sheets made from one
            // template repeat the same names. The colour is read from the first cell of the named
            // area.
            if (name.scopeSheetId == sheet.id() &&
                book.style(sheet.cell(name.area.row1, name.area.col1).style).fontColor == QStringLiteral("FF0000"))
                red << name.name;
        }
    }
    // Sorted as text, so F_DATA14_1 comes before F_DATA2_1; the expected lists have to be written
    // in that order.
    red.sort();
    return red;
}

// Sorting makes the text of a failed comparison the same on each run, one name to a line. An empty
// set gives an empty string, which is what the tests ask for.
QString listed(const QSet<QString>& names) {
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    return sorted.join(QLatin1Char('\n'));
}

class Form9KakusaTest : public AppTest {
protected:
    // Written anew for each test, before a job asks for the template of its page.
    void SetUp() override {
        QString message;
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
    }
    // The pages of the area on the page, with the names of red cells of the first.
    QList<PageRecord> print(const QString& page, Area& area, bool bZeroOutput, QStringList* red = nullptr,
                            const QString& hyojun = QStringLiteral("3")) {
        // hyojun is the number of the standard land as plain text; the default 3 appears on the
        // sheet as (標－３). When no page comes out, the caller's red list is left as it was.
        ClsRpt_CoRpt job;
        fillKakusaPages(job, kakusaPage(page), area.youto, hyojun, area.parcels, area.model, treeOf, bZeroOutput);
        const QList<PageRecord> pages = recordPages(*job.excelJob().obOutBook);
        if (red && !pages.isEmpty())
            *red = redNames(*job.excelJob().obOutBook, pages.first());
        return pages;
    }
    // The slot's values of the page: its symbol, items and ratios.
    static Values slot(const PageRecord& page, int i) {
        Values values;
        // The underscore is part of the suffix, so slot 1 takes F_DATA2_1 but not F_DATA2_11.
        const QString suffix = QStringLiteral("_%1").arg(i);
        for (auto it = page.values.cbegin(); it != page.values.cend(); ++it) {
            if (it.key().endsWith(suffix) && it.key() != QStringLiteral("F_CHIIKI"))
                values.insert(it.key(), it.value());
        }
        return values;
    }
};

}  // namespace

TEST_F(Form9KakusaTest, FourteenParcelsFillOneSheetAndTheFifteenthStartsTheNext) {
    for (const int count : {14, 15}) {
        Area area(QStringLiteral("標準住宅地域"), count);
        const QList<PageRecord> pages = print(QStringLiteral("9-2"), area, false);
        // B14 still fits on the first sheet; B15 opens the second, in slot 1 again. The size is
        // asserted because the lines below index the pages.
        ASSERT_EQ(pages.size(), count == 14 ? 1 : 2) << count;
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_BAISHU_NO_14")), QStringLiteral("B14"));
        for (const PageRecord& page : pages) {
            EXPECT_EQ(page.values.value(QStringLiteral("F_CHIIKI")), QStringLiteral("(標－３)"));
            EXPECT_EQ(page.shown, QStringList{QStringLiteral("F_CIR_2")}) << "every sheet shows the area's mark";
        }
        if (count == 15) {
            EXPECT_EQ(pages[1].values.value(QStringLiteral("F_BAISHU_NO_1")), QStringLiteral("B15"));
            // No item or total was set in the model, so the total on the new sheet is the neutral
            // 100.00.
            EXPECT_EQ(pages[1].values.value(QStringLiteral("F_T7_BUNSHI_1")), QStringLiteral("100.00"));
            EXPECT_EQ(slot(pages[1], 2), Values{}) << "slots 2 to 14 stay as the template has them";
        }
    }
}

// Even when everything is to print, no parcels means no sheet, not a blank form.
TEST_F(Form9KakusaTest, AnAreaWithoutParcelsOpensNothing) {
    Area area(QStringLiteral("標準住宅地域"), 0);
    EXPECT_TRUE(print(QStringLiteral("9-2"), area, true).isEmpty());
}

TEST_F(Form9KakusaTest, ItemsPrintOnlyWithADifferentialUnlessEverythingPrintsAndThenOnlyDifferencesAreRed) {
    struct Case {
        const char* what;
        bool zero;
        Values expected;        // of slot 1 but the ratios
        QStringList red;
    };
    // 幅員 (2) plain +2.0, 舗装 (3) plain 0.0, 地積 (14) factor -5.0, 間口狭小 (15) factor 0.0; the
    // other items of the page have no factor row.
    const Case cases[] = {
        {"only differentials, none red", false,
         {{"F_BAISHU_NO_1", "B1"}, {"F_DATA2_1", "2.0"}, {"F_DATA14_1", "0.95"}}, {}},
        {"everything: zero plain 0.0 and factor 1.00 in the template's colour, empty plain cells", true,
         [] {
             // A plain cell shows the differential itself, a factor cell 1 + differential / 100,
             // so -5.0 becomes 0.95. With everything printed, 舗装 has a row and shows 0.0, but a
             // plain item without a row is not written. Factor items read 1.00 with a zero row,
             // like 15, or with none, like 16 to 31.
             Values v{{"F_BAISHU_NO_1", "B1"}, {"F_DATA2_1", "2.0"}, {"F_DATA3_1", "0.0"}, {"F_DATA14_1", "0.95"}};
             for (int n = 15; n <= 31; ++n)
                 v.insert(QStringLiteral("F_DATA%1_1").arg(n), QStringLiteral("1.00"));
             return v;
         }(),
         {"F_DATA14_1", "F_DATA2_1"}},
    };
    for (const Case& c : cases) {
        Area area(QStringLiteral("標準住宅地域"));
        // Tree row 2 is the first parcel, B1; the last argument is its differential against the
        // standard land.
        area.model.setItem(2, kGairo, QStringLiteral("幅員"), QString(), QString(), QStringLiteral("2.0"));
        area.model.setItem(2, kGairo, QStringLiteral("舗装"), QString(), QString(), QStringLiteral("0.0"));
        area.model.setItem(2, kKakuchi, QStringLiteral("地積"), QString(), QString(), QStringLiteral("-5.0"));
        area.model.setItem(2, kKakuchi, QStringLiteral("間口狭小"), QString(), QString(), QStringLiteral("0.0"));
        QStringList red;
        const QList<PageRecord> pages = print(QStringLiteral("9-2"), area, c.zero, &red);
        ASSERT_EQ(pages.size(), 1);
        Values items = slot(pages[0], 1);
        // Drops the ratio names, which start with F_T, so that the symbol and the items remain.
        // erase() already returns the next position, so the iterator steps on only when nothing
        // was erased.
        for (auto it = items.begin(); it != items.end();)
            it = it.key().startsWith(QStringLiteral("F_T")) ? items.erase(it) : std::next(it);
        EXPECT_EQ(items, c.expected) << c.what;
        EXPECT_EQ(red, c.red) << c.what;
        // Ratios are written either way: a neutral condition as 100.00 over 100.
        for (int k = 1; k <= 7; ++k) {
            // The items above carry differentials and yet the ratios stay neutral: a ratio is
            // taken from the model's condition totals, which this test leaves unset, and is not
            // worked out from the printed cells.
            EXPECT_EQ(pages[0].values.value(QStringLiteral("F_T%1_BUNSHI_1").arg(k)), QStringLiteral("100.00")) << k;
            EXPECT_EQ(pages[0].values.value(QStringLiteral("F_T%1_BUNBO_1").arg(k)), QStringLiteral("100")) << k;
        }
    }
}

TEST_F(Form9KakusaTest, NumeratorsKeepTheEnginesFormatButOtherConditionsOnTheResidentialAndVillaPages) {
    struct Case {
        const char* page;
        const char* youto;
        int sonotaK;
        const char* sonota;
    };
    // sonotaK is the number of the ratio for the other conditions, and the page's total follows
    // it: 6 and 7 on 9-2, 3 and 4 on 9-7. The model gives 95 without decimals for each condition;
    // on 9-2 and 9-3 this one ratio turns into 95.00, on 9-4 and 9-7 it stays 95.
    const Case cases[] = {
        {"9-2", "標準住宅地域", 6, "95.00"},
        {"9-3", "別荘地域", 6, "95.00"},
        {"9-4", "普通商業地域", 6, "95"},
        {"9-7", "大中規模開発地域", 3, "95"},
    };
    for (const Case& c : cases) {
        Area area(QString::fromUtf8(c.youto));
        // The total is expected as 90, the second text, so that it can't be mistaken for a
        // condition's 95.
        area.model.setTotals(2, QStringLiteral("95"), QStringLiteral("90"));
        // The fake's condition text is the row's text followed by the condition's name.
        for (const KakusaJyoken& j : kakusaPage(QString::fromUtf8(c.page)).jyoken)
            area.model.setJyokenTotal(2, j.name, QStringLiteral("95"));
        const QList<PageRecord> pages = print(QString::fromUtf8(c.page), area, false);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_T1_BUNSHI_1")), QStringLiteral("95")) << c.page;
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_T%1_BUNSHI_1").arg(c.sonotaK)), QString::fromUtf8(c.sonota))
            << c.page;
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_T%1_BUNSHI_1").arg(c.sonotaK + 1)), QStringLiteral("90"))
            << c.page << " the total";
    }
}

TEST_F(Form9KakusaTest, UseNamesChooseThePageItsCircleAndTheCommercialStreetItems) {
    struct Case {
        qint32 kind;
        const char* youto;
        const char* page;
        QStringList shown;
        bool items3and4;  // 9-4's 舗装 and 歩道 written
    };
    // The kind narrows the choice and the use name decides within it: kind 3 leads to 9-4 or 9-5,
    // kind 5 to 9-7 or 9-8. An empty name still finds a page of its kind but shows no circle, and
    // on 9-4 it keeps 舗装 and 歩道 unwritten.
    const Case cases[] = {
        {3, "郊外路線商業地域", "9-5", {}, true},
        {3, "近隣商業地域", "9-4", {"F_CIR_4"}, true},
        {3, "", "9-4", {}, false},
        {5, "小規模開発地域（農家集落地域）", "9-8", {}, true},
        {5, "小規模開発地域", "9-7", {"F_CIR_2"}, true},
        {1, "", "9-2", {}, true},
        {6, "農村林地地域", "9-9", {"F_CIR_2"}, true},
        {4, "中小工場地域", "9-6", {"F_CIR_2"}, true},
    };
    for (const Case& c : cases) {
        const QString youto = QString::fromUtf8(c.youto);
        const KakusaPage* page = kakusaPageFor(c.kind, youto);
        ASSERT_TRUE(page) << c.youto;
        EXPECT_EQ(page->page, QString::fromUtf8(c.page)) << c.youto;
        Area area(youto);
        // Each item of the page gets a differential of 1.0, so a cell left unwritten can't be put
        // down to a lack of difference.
        for (const KakusaJyoken& j : page->jyoken) {
            for (const KakusaItem& item : j.items)
                area.model.setItem(2, j.name, item.komoku, QString(), QString(), QStringLiteral("1.0"));
        }
        const QList<PageRecord> pages = print(page->page, area, false);
        ASSERT_EQ(pages.size(), 1) << c.youto;
        // Just the start of the sheet's name is compared, which leaves room for an addition after
        // the page code.
        EXPECT_EQ(pages[0].sheet.left(page->page.size()), page->page);
        EXPECT_EQ(pages[0].shown, c.shown) << c.youto;
        // items3and4 counts for this page alone; in the rows of other pages its value is not
        // looked at. F_DATA2_1 serves as the control and must be there whatever the use.
        if (page->page == QStringLiteral("9-4")) {
            EXPECT_EQ(pages[0].values.contains(QStringLiteral("F_DATA3_1")), c.items3and4) << c.youto;
            EXPECT_EQ(pages[0].values.contains(QStringLiteral("F_DATA4_1")), c.items3and4) << c.youto;
            EXPECT_TRUE(pages[0].values.contains(QStringLiteral("F_DATA2_1")));
        }
    }
    // 0 and 9 lie just outside the kinds that have pages, 1 to 8. The result is a null pointer,
    // which a caller has to check.
    EXPECT_EQ(kakusaPageFor(0, QString()), nullptr);
    EXPECT_EQ(kakusaPageFor(9, QString()), nullptr);
}

TEST_F(Form9KakusaTest, TheForestBearingCellTakesTheSpeciesTheStandardLandIsRatedOn) {
    const QString shizen = QStringLiteral("自然的条件");
    const QString hoi = QStringLiteral("方位");
    struct Case {
        const char* what;
        const char* ratedSpecies;  // rated on the standard land; "" none
        const char* hoiKakusa;
        const char* speciesKakusa;  // of the rated species (or 広葉樹 when none)
        bool zero;
        const char* cell;  // "" not written
        bool red;
    };
    // The species' value replaces that of 方位 and is not added to it: 2.0 and -3.0 give -3.0, not
    // -1.0. When just differentials print, a species at 0.0 writes nothing and 2.0 stays. When
    // everything prints it writes 0.0 over the 2.0, but the red already set for the 2.0 remains.
    const Case cases[] = {
        {"the species' differential replaces 方位's", "方位-マツ", "2.0", "-3.0", false, "-3.0", false},
        {"red when everything prints", "方位-マツ", "0.0", "-3.0", true, "-3.0", true},
        {"a zero species keeps 方位's when only differentials print", "方位-マツ", "2.0", "0.0", false, "2.0", false},
        {"with everything printed the species always writes; 方位's red stays", "方位-マツ", "2.0", "0.0", true, "0.0",
         true},
        {"no species rated: 広葉樹", "", "0.0", "1.5", false, "1.5", false},
        {"neither differs", "方位-スギ", "0.0", "0.0", false, "", false},
    };
    for (const Case& c : cases) {
        Area area(QStringLiteral("農村林地地域"));
        const QString rated = QString::fromUtf8(c.ratedSpecies);
        const QString species = rated.isEmpty() ? QStringLiteral("方位-広葉樹") : rated;
        // Row 1 is the standard land, and the species rated there is the one that counts for its
        // parcels. Where none is rated the parcel's 広葉樹 row is read, so the differential is stored
        // under that name.
        if (!rated.isEmpty())
            area.model.setItem(1, shizen, rated, QString(), QStringLiteral("普通"));
        area.model.setItem(2, shizen, hoi, QString(), QString(), QString::fromUtf8(c.hoiKakusa));
        area.model.setItem(2, shizen, species, QString(), QString(), QString::fromUtf8(c.speciesKakusa));
        // Another species' differential never reaches the cell.
        area.model.setItem(2, shizen, QStringLiteral("方位-ヒノキ"), QString(), QString(), QStringLiteral("9.0"));
        QStringList red;
        const QList<PageRecord> pages = print(QStringLiteral("9-9"), area, c.zero, &red);
        ASSERT_EQ(pages.size(), 1);
        // A cell that was not written gives an empty string, which matches the empty text of the
        // last case.
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_DATA9_1")), QString::fromUtf8(c.cell)) << c.what;
        EXPECT_EQ(red.contains(QStringLiteral("F_DATA9_1")), c.red) << c.what;
    }
}

TEST_F(Form9KakusaTest, ThePaddyAndFieldPagesSumFiveItemsIntoOneCell) {
    struct Case {
        const char* page;
        int n;
        QList<std::pair<const char*, const char*>> items;
        bool zero;
        const char* cell;
        bool red;
    };
    // The differentials are added before the factor is formed: -5 - 10 + 0 = -15 gives 0.85, where
    // multiplying 0.95 by 0.90 would give 0.855. If they come to nothing the cell is left alone,
    // or reads 1.00 without red when everything prints. Items that have no row count as 0.
    const Case cases[] = {
        {"9-10", 14, {{"高圧線下地減価", "-5.0"}, {"無道路地減価", "-10.0"}, {"価格水準が低い地域", "0.0"}}, false, "0.85",
         false},
        {"9-10", 14, {{"高圧線下地減価", "-5.0"}, {"無道路地減価", "-10.0"}}, true, "0.85", true},
        {"9-11", 12, {{"価格水準が中位の地域", "2.0"}, {"価格水準が高い地域", "3.0"}}, false, "1.05", false},
        {"9-10", 14, {{"高圧線下地減価", "0.0"}}, false, "", false},
        {"9-11", 12, {}, true, "1.00", false},
    };
    for (const Case& c : cases) {
        // The page and the use name have to fit together, and the summed cell has its own number
        // on each: 14 on 9-10 and 12 on 9-11.
        Area area(QString::fromUtf8(c.page) == QStringLiteral("9-10") ? QStringLiteral("田地地域")
                                                                      : QStringLiteral("畑地地域"));
        for (const auto& [komoku, kakusa] : c.items)
            area.model.setItem(2, kKakuchi, QString::fromUtf8(komoku), QString(), QString(), QString::fromUtf8(kakusa));
        QStringList red;
        const QList<PageRecord> pages = print(QString::fromUtf8(c.page), area, c.zero, &red);
        ASSERT_EQ(pages.size(), 1);
        const QString name = QStringLiteral("F_DATA%1_1").arg(c.n);
        EXPECT_EQ(pages[0].values.value(name), QString::fromUtf8(c.cell)) << c.page << c.cell;
        EXPECT_EQ(red.contains(name), c.red) << c.page << c.cell;
    }
}

TEST_F(Form9KakusaTest, TheUndevelopedLandPagePrintsEveryItemAsAFactor) {
    Area area(QStringLiteral("大中規模開発地域"));
    area.model.setItem(2, kGyosei, QStringLiteral("用途地域等の地域・地区等"), QString(), QString(), QStringLiteral("-2.5"));
    const QList<PageRecord> pages = print(QStringLiteral("9-7"), area, true);
    ASSERT_EQ(pages.size(), 1);
    // -2.5 makes 0.975, printed rounded up as 0.98. The other five items have no row in the model;
    // a plain cell would stay unwritten then, so their 1.00 shows that they are factors.
    for (int n = 1; n <= 6; ++n)
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_DATA%1_1").arg(n)),
                  n == 4 ? QStringLiteral("0.98") : QStringLiteral("1.00"))
            << n;
}

// On every page each condition's printed cells give its printed ratio: factor cells multiply,
// plain cells add. Both parcels rate every item cell of the page (−1.0, −2.0, −3.0 by turns; the
// species and summed cells have their own tests), and the model's ratio of a condition is that of
// all the items rated, as the engine's. On the prospective residential pages B1 fronts the road
// and is rated on the fronting row 道路の位置・規模・系統等-接面のとき, B2 on the road row itself.
TEST_F(Form9KakusaTest, EachConditionsPrintedCellsGiveItsPrintedRatio) {
    const QString fronting = QStringLiteral("道路の位置・規模・系統等-接面のとき");
    for (const KakusaPage& page : kakusaPages()) {
        SCOPED_TRACE(page.page.toStdString());
        // The use name is the page's first circle, or its title where it has no circles. The two
        // parcels are on tree rows 2 and 3.
        Area area(page.circles.isEmpty() ? page.title : page.circles.first(), 2);
        for (const qint32 tree : {2, 3}) {
            int turn = 0;
            for (const KakusaJyoken& jyoken : page.jyoken) {
                double product = 1;
                double sum = 0;
                for (const KakusaItem& item : jyoken.items) {
                    // These cells stay unrated and so have no part in the totals set below.
                    if (item.cell == KakusaCell::Species || item.cell == KakusaCell::Combined)
                        continue;
                    // Runs -1, -2, -3, -1 and so on, starting again for each parcel but not for
                    // each condition. Whole percentages keep the factor cells exact at two
                    // decimals: -3 is 0.97.
                    const double d = -double(turn++ % 3 + 1);
                    const QString komoku = item.cell == KakusaCell::Road && tree == 2 ? fronting : item.komoku;
                    area.model.setItem(tree, jyoken.name, komoku, QString(), QStringLiteral("劣る"),
                                       QString::number(d, 'f', 1));
                    product *= 1 + d / 100;
                    sum += d;
                }
                // For items of -1, -2 and -3 a factor condition gets 0.99 × 0.98 × 0.97 × 100 =
                // 94.11 and a plain one 100 - 6 = 94.00.
                area.model.setJyokenTotal(tree, jyoken.name,
                                          QString::number(jyoken.factor ? product * 100 : 100 + sum, 'f', 2));
            }
        }
        // Everything has to print, so that a factor cell without a differential reads 1.00 and
        // leaves the product as it is.
        const QList<PageRecord> pages = print(page.page, area, true);
        ASSERT_EQ(pages.size(), 1);
        for (int i = 1; i <= 2; ++i) {
            // Both counters start once per parcel, not per condition: F_DATA numbers run through
            // the items of the whole page, unrated ones included, and F_T numbers through its
            // conditions.
            int n = 0;
            int k = 0;
            for (const KakusaJyoken& jyoken : page.jyoken) {
                double product = 1;
                double sum = 0;
                for (qsizetype m = 0; m < jyoken.items.size(); ++m) {
                    const double cell = NzVal(pages[0].values.value(QStringLiteral("F_DATA%1_%2").arg(++n).arg(i)));
                    product *= cell;
                    sum += cell;
                }
                const double ratio = pages[0].values.value(QStringLiteral("F_T%1_BUNSHI_%2").arg(++k).arg(i)).toDouble();
                // The ratio was rounded to two decimals and so lies up to 0.005 from the product
                // of the cells; 0.01 leaves room for that and no more than a small remainder.
                EXPECT_NEAR(jyoken.factor ? product * 100 : 100 + sum, ratio, 0.01)
                    << "parcel " << i << " " << jyoken.name.toStdString();
            }
        }
    }
}

TEST_F(Form9KakusaTest, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    const std::map<QString, int> counts{{"9-2", 677}, {"9-3", 491}, {"9-4", 621}, {"9-5", 533}, {"9-6", 465},
                                        {"9-7", 213}, {"9-8", 533}, {"9-9", 425}, {"9-10", 421}, {"9-11", 393}};
    for (const KakusaPage& page : kakusaPages()) {
        QStringList written;
        // One job takes the pages of all the uses, and written gathers the names over the calls. A
        // use shows its own circle, so no single call would reach the names of all circles.
        ClsRpt_CoRpt job;
        // Every circle use (with one use that has none), 14 parcels whose items all differ.
        QStringList uses = page.circles;
        uses << QStringLiteral("その他の用途");
        for (const QString& youto : uses) {
            Area area(youto, kKakusaSlots);
            // The slots belong to tree rows 2 and up, one row after the standard land. A full
            // sheet is needed because each slot has names of its own.
            for (int tree = 2; tree <= kKakusaSlots + 1; ++tree) {
                for (const KakusaJyoken& j : page.jyoken) {
                    for (const KakusaItem& item : j.items)
                        area.model.setItem(tree, j.name, item.komoku, QString(), QString(), QStringLiteral("1.0"));
                }
            }
            fillKakusaPages(job, page, youto, QStringLiteral("1"), area.parcels, area.model, treeOf, true, &written);
        }
        QString why;
        const std::optional<Workbook> tpl = xlsx::load(ClsRpt_CoRpt::templatePath(page.stem + reportFileExtension()), why);
        ASSERT_TRUE(tpl) << why.toStdString();
        ASSERT_EQ(tpl->sheet(0).name(), page.page);
        const QStringList names = templateNames(*tpl);
        const QSet<QString> onTemplate(names.cbegin(), names.cend());
        EXPECT_EQ(onTemplate.size(), names.size()) << "a name twice";
        // The calls repeat most names, so the list becomes a set before it is compared both ways
        // with the template.
        const QSet<QString> wrote(written.cbegin(), written.cend());
        EXPECT_EQ(listed(wrote - onTemplate), QString()) << page.page.toStdString();
        EXPECT_EQ(listed(onTemplate - wrote), QString()) << page.page.toStdString();
        // The two differences above would stay empty if a name vanished from the template and the
        // page table together; the fixed count per page would not.
        EXPECT_EQ(names.size(), counts.at(page.page)) << page.page.toStdString();
    }
}

// Guards the spelling of the keys. Items are looked up by name, so a key that matches nothing
// would not stop the printing but leave its cell without the differential.
TEST_F(Form9KakusaTest, EveryConditionAndItemOfThePagesIsACatalogueItemOfItsRegionKind) {
    // Keys the pages read that the individual-factor catalogue spells otherwise or keeps elsewhere.
    const QSet<QString> exceptions{
        // Enabled by the engine for region kind 5 without a catalogue row (its area share).
        "9-7 画地条件/高圧線下地-総面積に対し",
        // The forest catalogue rates the bearing by tree species only; the plain key finds nothing
        // and the cell shows the species' differential.
        "9-9 自然的条件/方位",
    };
    QSet<QString> missing;
    const std::map<QString, qint32> kinds{{"9-2", 1}, {"9-3", 2}, {"9-4", 3}, {"9-5", 3}, {"9-6", 4},
                                          {"9-7", 5}, {"9-8", 5}, {"9-9", 6}, {"9-10", 7}, {"9-11", 8}};
    ClsKomokuData catalogue;
    for (const KakusaPage& page : kakusaPages()) {
        const qint32 kind = kinds.at(page.page);
        // The uses that print on the page.
        QStringList uses;
        // An empty name marks the end of a kind's list. Pages are compared by address, which works
        // because kakusaPageFor() points into the same table that kakusaPages() gives; with a copy
        // of the page here no use would match.
        for (qint16 i = GetYoutoStartIndex(qint16(kind)); !GetYoutoName(qint16(kind), i).isEmpty(); ++i) {
            const QString youto = GetYoutoName(qint16(kind), i);
            if (kakusaPageFor(kind, youto) == &page)
                uses << youto;
        }
        // A page to which no listed use leads is still looked up, once, with an empty use name;
        // otherwise all its items would count as missing.
        if (uses.isEmpty())
            uses << QString();
        // It is enough that one of the page's uses has the item, as several uses share a page and
        // its items.
        const auto catalogued = [&](const QString& jyoken, const QString& komoku) {
            for (const QString& youto : uses) {
                if (catalogue.SeekYouinData(kind, youto, 1, jyoken, komoku))
                    return true;
            }
            return false;
        };
        for (const KakusaJyoken& j : page.jyoken) {
            for (const KakusaItem& item : j.items) {
                // A species cell needs its plain key and those of the species. For a summed cell
                // its own key is replaced by the items it adds up, since these are what is read.
                QStringList keys{item.komoku};
                if (item.cell == KakusaCell::Species)
                    keys << speciesItems();
                if (item.cell == KakusaCell::Combined)
                    keys = combinedItems();
                for (const QString& key : keys) {
                    if (!catalogued(j.name, key))
                        missing << page.page + QLatin1Char(' ') + j.name + QLatin1Char('/') + key;
                }
            }
        }
    }
    // Checked both ways, so the list of exceptions can neither hide a new gap nor keep an entry
    // that has become needless. An entry must match the text built above to the letter: page,
    // space, condition, slash, item.
    EXPECT_EQ(listed(missing - exceptions).toStdString(), "");
    EXPECT_EQ(listed(exceptions - missing).toStdString(), "") << "an exception no longer needed";
}

TEST_F(Form9KakusaTest, TheSingleEntryAsksThenPrintsTheAreasAcquiredParcelsFromTheCase) {
    for (const MsgResult answer : {vbYes, vbNo}) {
        // A folder per answer, so that the second run does not start from the first one's data.
        KakusaCase kase(app.path(QStringLiteral("Case%1").arg(int(answer))));
        // The decided differentials the appraiser typed: 幅員 of A1 at -2.5, 地積 of A2 at -5.0.
        kase.folder.osmira().execute(
            QStringLiteral("UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = ? WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"),
            {-2.5, kase.acquired1, QStringLiteral("幅員")});
        kase.folder.osmira().execute(
            QStringLiteral("UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = ? WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"),
            {-5.0, kase.acquired2, QStringLiteral("地積")});
        ClsTOMJyokyo area;
        area.setCOLDATA(QStringLiteral("F_CODE"), kase.area);
        ASSERT_TRUE(area.ReadPrimary(kase.folder.osmira()));
        ClsRpt_CoRpt job;
        // The case folder owns the database, so the shared pointer gets a deleter that does
        // nothing. The folder is declared before the job and therefore outlives it.
        job.setDBOsmira(std::shared_ptr<Database>(&kase.folder.osmira(), [](Database*) {}));
        // The answer is queued first, because Print15Single() puts its question while it runs.
        app.prompter().answer(answer);
        EXPECT_TRUE(job.Print15Single(area, kase.folder.path(), 1, 3));
        EXPECT_TRUE(job.singlePrint());
        // If no box came up, value(0) gives an empty text and the check fails without an invalid
        // access.
        EXPECT_EQ(app.prompter().boxTexts().value(0), QStringLiteral("提出用として格差の無い項目も値を出力しますか？"));
        // Empties the record of boxes, so that the next run finds its own question at index 0.
        app.prompter().clear();
        const QList<PageRecord> pages = recordPages(*job.excelJob().obOutBook);
        ASSERT_EQ(pages.size(), 1);
        EXPECT_TRUE(pages[0].sheet.startsWith(QStringLiteral("9-2")));
        // The remaining parcels R1 and R2 print on no page.
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_BAISHU_NO_1")), QStringLiteral("A1"));
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_BAISHU_NO_2")), QStringLiteral("A2"));
        EXPECT_FALSE(pages[0].values.contains(QStringLiteral("F_BAISHU_NO_3")));
        EXPECT_EQ(pages[0].shown, QStringList{QStringLiteral("F_CIR_2")});
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_T7_BUNBO_2")), QStringLiteral("100"));
        // 幅員 is a plain item and shows -2.5 as typed; 地積 is a factor item and shows 1 - 5 / 100 =
        // 0.95.
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_DATA2_1")), QStringLiteral("-2.5"));
        EXPECT_EQ(pages[0].values.value(QStringLiteral("F_DATA14_2")), QStringLiteral("0.95"));
        // Every factor cell is written only when everything prints.
        EXPECT_EQ(pages[0].values.contains(QStringLiteral("F_DATA31_2")), answer == vbYes);
    }
    // A region kind without a page adds none.
    ClsRpt_CoRpt job;
    ClsTOMJyokyo area;
    app.prompter().answer(vbYes);
    // Kind 0 leads to no page, and the false result tells the caller that nothing was added.
    EXPECT_FALSE(job.Print15Single(area, app.path(QStringLiteral("None")), 0, 3));
}
