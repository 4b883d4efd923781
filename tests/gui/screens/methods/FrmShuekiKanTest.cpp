/*
 * Drives the FrmShuekiKan worksheet screen through its widgets and checks what it shows and what
 * it leaves in T_SHUEKIKAN. A test opens the screen, opens an area, types into the grids, then
 * reads the price box, the sheet's record or the case file. The adopted option decides who fills
 * the price: under option 2 the box is read-only and follows the computed forest price, under
 * options 0 and 1 it takes a typed figure.
 */
#include "gui/screens/methods/FrmShuekiKan.h"

#include "core/methods/ShuekiKanSheet.h"
#include "core/platform/vb/VbValue.h"
#include "gui/common/FormFields.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/AreaScreenHub.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "gui/screens/methods/WorksheetScreenTest.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// B has a worksheet adopting the forest block at 867 per m².
class FrmShuekiKanTest : public WorksheetScreenTest<FrmShuekiKan> {
protected:
    // The row is inserted before a test opens the screen. Its figures agree with each other: 2300
    // / 2.26 = 1017.69, less 150 gives 867.69, held as 867. F_SAIYO 2 is what brings up option 2
    // for this area.
    FrmShuekiKanTest() : WorksheetScreenTest("FrmShuekiKan") {
        folder.osmira().execute(
            QStringLiteral("INSERT INTO T_SHUEKIKAN (F_CODE, F_JYOKYO_CODE, F_RIN_SASHIHIKI, F_RIN_KANGEN, F_RIN_SHIHON, "
                           "F_RIN_SHUEKI, F_SAIYO, F_SHUEKI, F_RIYU) VALUES (40, ?, 2300, 2.26, 150, 867, 2, 867, ?)"),
            {areaB, u("林地として")});
    }
};

TEST_F(FrmShuekiKanTest, AnAreaWithoutARowOpensWithRentalCasesAdoptedAndAnEditablePrice) {
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), u("収益価格算出表(間接):【") + folder.path() + u("】"));
    ASSERT_EQ(screen->pane().list()->columnCount(), 1);
    EXPECT_EQ(screen->pane().list()->headerItem()->text(0), u("近隣地域符号"));
    auto* jump = screen->findChild<QPushButton*>(QStringLiteral("PanJump_2"));
    ASSERT_TRUE(jump);
    EXPECT_EQ(jump->text(), u("林地地域内の土地"));
    EXPECT_EQ(jump->toolTip(), u("『林地地域内の土地』へｼﾞｬﾝﾌﾟします"));
    openArea(areaA);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(shown(0, 10, row), 100);
    EXPECT_TRUE(screen->option(0)->isChecked());
    EXPECT_FALSE(screen->priceBox()->isReadOnly());
    EXPECT_EQ(screen->priceBox()->value(), 0);
}

TEST_F(FrmShuekiKanTest, EditsRefreshTheRowAndTheForestPriceFollowsOnlyWhileAdopted) {
    ASSERT_TRUE(open());
    openArea(areaA);
    type(0, 3, 2, "1000000");
    type(0, 8, 2, "200");
    type(0, 9, 2, "5");
    type(0, 10, 2, "95");
    type(0, 11, 2, "102.5");
    type(0, 13, 2, "110");
    EXPECT_EQ(shown(0, 5, 2), 1000000);
    EXPECT_EQ(shown(0, 7, 2), 1000000);
    // The figure agrees with 1,000,000 / 200 = 5,000, at 5 % = 100,000, times 0.95, 1.025 and 1.10
    // = 107,112.5, shown without the half.
    EXPECT_EQ(shown(0, 14, 2), 107112);
    EXPECT_EQ(shown(0, 14, 1), 0) << "only row 2";
    EXPECT_EQ(screen->priceBox()->value(), 0) << "a computed price never enters the box by itself";

    type(2, 2, 1, "2300");
    type(2, 9, 1, "150");
    screen->option(2)->click();
    EXPECT_TRUE(screen->priceBox()->isReadOnly());
    type(2, 6, 1, "0.05");
    type(2, 7, 1, "2");
    EXPECT_EQ(shown(2, 8, 1), 0.1);  // (1.05)^2 - 1 = 0.1025, cut to two places
    // 2300 / 0.1 = 23,000, less the 150 in column 9, is 22,850. Option 2 was chosen before the
    // rates were typed, so the box has to follow later edits too.
    EXPECT_EQ(screen->priceBox()->value(), 22850);
    EXPECT_EQ(CDbl(screen->shuekiKanSheet().record().COLDATA(QStringLiteral("F_SHUEKI"))), 22850);

    screen->option(1)->click();
    EXPECT_FALSE(screen->priceBox()->isReadOnly());
    EXPECT_EQ(screen->priceBox()->value(), 22850) << "kept until another is typed";
    // With 100 in place of 150 the forest price would become 22,900; the box must not take it,
    // because option 1 is now adopted.
    type(2, 9, 1, "100");
    EXPECT_EQ(screen->priceBox()->value(), 22850);
    screen->priceBox()->setValue(5000);
    EXPECT_EQ(CDbl(screen->shuekiKanSheet().record().COLDATA(QStringLiteral("F_SHUEKI"))), 5000);
}

TEST_F(FrmShuekiKanTest, SavingKeepsThePriceInTheWorksheetAndAnotherAreaKeepsItsAdoption) {
    ASSERT_TRUE(open());
    openArea(areaA);
    screen->option(1)->click();
    screen->priceBox()->setValue(12346);
    // No save command is given in this test: opening area B is what stores area A, as the two
    // queries below confirm.
    openArea(areaB);
    EXPECT_TRUE(screen->option(2)->isChecked());
    EXPECT_TRUE(screen->priceBox()->isReadOnly());
    EXPECT_EQ(screen->priceBox()->value(), 867);
    EXPECT_EQ(screen->reasonBox()->toPlainText(), u("林地として"));
    EXPECT_EQ(stored("SELECT F_SHUEKI FROM T_SHUEKIKAN WHERE F_JYOKYO_CODE = ?", areaA).toInt(), 12346);
    EXPECT_EQ(stored("SELECT F_SAIYO FROM T_SHUEKIKAN WHERE F_JYOKYO_CODE = ?", areaA).toInt(), 1);

    openArea(areaA);
    EXPECT_TRUE(screen->option(1)->isChecked());
    EXPECT_FALSE(screen->priceBox()->isReadOnly());
    EXPECT_EQ(screen->priceBox()->value(), 12346);
    EXPECT_TRUE(closeAsTheUser(*screen));
    // Area A has been stored when left and its screen closed after a second opening, so a count of
    // 1 shows that its row is updated and not inserted again. The area's own price in T_JYOKYO
    // stays 0.
    EXPECT_EQ(stored("SELECT COUNT(*) FROM T_SHUEKIKAN WHERE F_JYOKYO_CODE = ?", areaA).toInt(), 1);
    EXPECT_EQ(stored("SELECT F_SHUEKI_KAKAKU FROM T_JYOKYO WHERE F_CODE = ?", areaA).toInt(), 0);
    EXPECT_EQ(stored("SELECT F_SAIYO FROM T_SHUEKIKAN WHERE F_JYOKYO_CODE = ?", areaB).toInt(), 2);
    EXPECT_TRUE(caller.isVisible());
}

TEST_F(FrmShuekiKanTest, PrintingPrintsTheDirectFormOfEachSelectedArea) {
    QStringList calls;
    // The factory keeps a reference to the list, so the calls can be read here after the report
    // object itself is gone.
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    ASSERT_TRUE(open());
    screen->pane().selectAll();
    click("ID_FILE_PRINT");
    // Both areas go into one job: the database is opened once, Print12 runs per area, and the job
    // is ended once after the last.
    EXPECT_EQ(calls, (QStringList{u("DBOsmira open"), QStringLiteral("Print12 %1 0").arg(areaA),
                                  QStringLiteral("Print12 %1 0").arg(areaB), u("EndPrintJob 0 1")}));
}

TEST(FrmShuekiKanHub, HubEntry19OpensTheSheetAndIsShownAgainWhenItCloses) {
    expectHubEntryOpensAndReturns<FrmShuekiKan>(19);
}

}  // namespace
