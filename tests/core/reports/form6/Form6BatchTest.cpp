/*
 * Runs the form 6 report job end to end on a case folder with database rows and checks the pages
 * it leaves in the output workbook. One test runs the four batch prints on a single job, the other
 * prints four single forms from a model or record loaded beforehand. SetUp() writes the templates,
 * adds a second area and the survey rows, and lends the folder's databases to the job, so it has
 * to finish before a print starts. The tests read the result through pages(), which turns the
 * workbook into one record per page.
 */
#include <gtest/gtest.h>

#include "core/factor/ClsYouinAll.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Report.h"
#include "support/Form6Fixtures.h"
#include "support/HikakuCardCase.h"
#include "support/KijunFixture.h"
#include "support/TestApp.h"

using namespace pel;
using namespace pel::test;

namespace {

class Form6BatchTest : public AppTest {
protected:
    void SetUp() override {
        writeForm6Templates(app.programFolder());
        // A second area of the same kind without any similar area.
        lone = kase.folder.addArea(2, 1, QStringLiteral("標準住宅地域"));
        Database& hikaku = kase.folder.hikaku();
        // These rows surface on form 6-2, one column per point: the 4 and 6 of this point in
        // column 1, the 防塵 of the second as a circle in column 2, and the 200 of the third in
        // column 3.
        addKijunNinteiRow(hikaku, 1, kase.kouji, 1, QStringLiteral("街路条件"), QStringLiteral("幅員"),
                          QStringLiteral("4"), QStringLiteral("6"));
        addKijunNinteiRow(hikaku, 2, kase.kijun, 1, QStringLiteral("街路条件"), QStringLiteral("舗装"),
                          QStringLiteral("防塵"));
        addKijunNinteiRow(hikaku, 3, kase.tori, 1, QStringLiteral("画地条件"), QStringLiteral("地積"),
                          QStringLiteral("150"), QStringLiteral("200"));
        // Ten content slots, which fit two to a column on form 6-4: the 6 in slot 1 prints in
        // column 1, and for the lone area below the c in slot 5 prints in column 3.
        addKijunChiikiRow(kase.folder.osmira(), 1, kase.area, QStringLiteral("街路条件"), QStringLiteral("幅員"),
                          {"6", "", "", "", "4", "6", "", "", "", "4"});
        addKijunChiikiRow(kase.folder.osmira(), 1, lone, QStringLiteral("その他"), QStringLiteral("その他"),
                          {"a", "", "b", "", "c", "", "d", "", "e", ""});
        // The empty deleter leaves ownership with the case folder: the job wants a shared_ptr, but
        // releasing it must not delete a database that the folder still holds.
        job.setDBOsmira(std::shared_ptr<Database>(&kase.folder.osmira(), [](Database*) {}));
        job.setDBHikaku(std::shared_ptr<Database>(&kase.folder.hikaku(), [](Database*) {}));
    }
    QList<PageRecord> pages() { return recordPages(*job.excelJob().obOutBook); }
    // An individual-factor model of the first similar area, as the differential sheet loads it.
    void loadSimilar(ClsYouinAll& youin) {
        youin.setTree(true);
        youin.DBPath(kase.folder.path());
        youin.setYouinKbn(1);
        youin.setHyojunHikakuKbn(1);
        youin.setDBObj(kase.folder.osmira());
        youin.setSanteiKbn(2);
        youin.setLoadHijunCalc(false);
        // A failed assertion leaves only this helper, with the model still unloaded; it is the
        // caller's check of TreeCnt() that then ends the test.
        ClsTOMRuiji ruiji;
        ruiji.setCOLDATA(QStringLiteral("F_CODE"), kase.ruijiKouji);
        ASSERT_TRUE(ruiji.ReadPrimary(kase.folder.osmira()));
        youin.LoadDataRuijiPrt(ruiji);
    }

    // Declared before job because members are destroyed in reverse order: the job points into this
    // folder's databases and must go first.
    HikakuCardCase kase{app.path(QStringLiteral("Case"))};
    qint32 lone = 0;
    ClsRpt_CoRpt job{form6PagesFactory()};
};

}  // namespace

TEST_F(Form6BatchTest, TheFourBatchesPrintEveryAreaAndSkipAreasWithoutASimilarAreaOnTheIndividualForms) {
    // Print08 runs the 6-1 batch; the other batches run on the same job, as the batch print does.
    EXPECT_TRUE(job.Print08(kase.folder.path(), 0));
    // Works on the job that Print08() has used, so the pages of all batches gather in one workbook
    // in call order.
    Form6Report batches(job);
    batches.PrintKijunKobetsuAll(0);
    batches.PrintChiikiAll(0);
    batches.PrintKijunChiikiAll(0);
    const QList<PageRecord> made = pages();
    QStringList sheets;
    for (const PageRecord& page : made)
        sheets << page.sheet.section(QLatin1Char(' '), 0, 0);
    // 6-1 and 6-2 of the area with similar areas only; 6-3 and 6-4 of both areas.
    ASSERT_EQ(sheets, (QStringList{"6-1", "6-2", "6-3", "6-3", "6-4", "6-4"}));
    // The indexes from here on rest on the list asserted above: 0 is 6-1, 1 is 6-2, 2 and 3 are
    // 6-3, 4 and 5 are 6-4.
    const QStringList symbols{made[0].values.value("F_FUGOU1_1"), made[0].values.value("F_FUGOU1_2"),
                              made[0].values.value("F_FUGOU1_3")};
    EXPECT_EQ(symbols, (QStringList{"公－１", "基－１", "取－１"}));
    EXPECT_EQ(made[1].values.value("F_FUGOU_1"), QStringLiteral("公－１"));
    EXPECT_EQ(made[1].values.value("F_DATA2_1_1"), QStringLiteral("4"));
    EXPECT_EQ(made[1].values.value("F_DATA2_2_1"), QStringLiteral("6"));
    EXPECT_EQ(made[1].shown, QStringList{"F_CIR3_2_2"}) << "the benchmark point's 防塵";
    EXPECT_EQ(made[1].values.value("F_DATA8_2_3"), QStringLiteral("200"));
    EXPECT_EQ(made[4].values.value("F_DATA1_1"), QStringLiteral("6"));
    EXPECT_EQ(made[5].values.value("F_DATA11_3"), QStringLiteral("c"));
    // 6-3 of the area with three similar areas, and of the one with none: the standard area alone.
    EXPECT_EQ(made[2].values.value("F_TOTALKAKUSA_3"), QStringLiteral("100.00"));
    EXPECT_EQ(made[3].values.value("F_DATA0_1_4"), QStringLiteral("標－２"));
    for (auto it = made[3].values.cbegin(); it != made[3].values.cend(); ++it)
        EXPECT_TRUE(it.key().endsWith(QStringLiteral("_4")) || it.key().startsWith(QStringLiteral("F_YOUTO")))
            << it.key().toStdString();
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(Form6BatchTest, TheSingleEntriesPrintTheModelTheScreenLoaded) {
    ClsYouinAll youin;
    loadSimilar(youin);
    ASSERT_EQ(youin.TreeCnt(), 4);
    EXPECT_TRUE(job.Print08Single(youin, 2, 0));
    EXPECT_TRUE(job.Print09Single(youin, 1, QString(), QStringLiteral("標準住宅地域"), 2, 0));
    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_CODE"), kase.area);
    ASSERT_TRUE(area.ReadPrimary(kase.folder.osmira()));
    EXPECT_TRUE(job.Print11Single(area, 0));
    ClsYouinAll regional;
    regional.setTree(true);
    regional.DBPath(kase.folder.path());
    regional.setYouinKbn(2);
    regional.setHyojunHikakuKbn(1);
    regional.setDBObj(kase.folder.osmira());
    regional.setSanteiKbn(3);
    regional.setLoadHijunCalc(false);
    regional.LoadData(area);
    EXPECT_TRUE(job.Print10(regional, 0));
    QStringList sheets;
    for (const PageRecord& page : pages())
        sheets << page.sheet;
    // Pages stand in the order of the calls, hence 6-4 before 6-3.
    EXPECT_EQ(sheets, (QStringList{"6-1", "6-2", "6-4", "6-3"}));
    EXPECT_TRUE(job.singlePrint());
    // The regional page: the standard area beside its similar areas, each labelled by the first
    // case symbol it holds; no item has a content or a decided differential in this case.
    const PageRecord chiiki = pages().last();
    EXPECT_EQ(chiiki.values.value("F_DATA0_1_4"), QStringLiteral("標－１"));
    EXPECT_EQ(chiiki.values.value("F_DATA0_2_4"), QStringLiteral("標－１"));
    EXPECT_EQ(chiiki.values.value("F_DATA0_1_1"), QStringLiteral("取－１"));
    EXPECT_EQ(chiiki.values.value("F_YOUTO_NAME1"), QStringLiteral("標準住宅地域"));
    EXPECT_EQ(chiiki.values.value("F_DATA1_4"), QStringLiteral("0.0"));
    EXPECT_EQ(chiiki.values.value("F_KAKUSA1_3"), QStringLiteral("－  "));
    // Column 4 is the standard area, the one the others are measured against, so it has contents
    // but no differential.
    EXPECT_FALSE(chiiki.values.contains("F_KAKUSA1_4"));
    EXPECT_EQ(chiiki.values.value("F_TOTALKAKUSA2_2"), QStringLiteral("100.00"));
    EXPECT_EQ(chiiki.values.value("F_TOTALKAKUSA_3"), QStringLiteral("100.00"));
    EXPECT_TRUE(chiiki.shown.isEmpty()) << "no rank, no circle";
}
