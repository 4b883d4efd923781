/*
 * Checks the regional criteria editor from opening to the rows it leaves in T_KIJUN_NINTEI_CHIIKI.
 * The fixture creates the form by name and runs it modally with a callback that plays the user;
 * the callback closes the window itself, and closing is what saves. shown counts the modal runs,
 * so a refused opening can be told from one in which nothing was typed. Besides saving, the tests
 * cover the cursor's path over locked cells, entries that depend on the area's use, a rejected
 * write and printing.
 */
#include "gui/screens/differential/FrmKijun_Nintei_Chiiki.h"

#include "core/differential/KijunChiikiEditor.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridModel.h"
#include "core/platform/prompt/Prompter.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using namespace pel;
using namespace pel::test;

namespace {

class FrmKijun_Nintei_ChiikiTest : public AppTest {
protected:
    FrmKijun_Nintei_ChiikiTest() { RegisterProgramForms(); }
    ~FrmKijun_Nintei_ChiikiTest() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    const qint32 area = folder.addArea(1, 1, QStringLiteral("標準住宅地域"));
    int shown = 0;

    // Opens the editor by name as the differential sheet does; the runner acts as the user.
    void open(const QVariantList& args, const std::function<void(FrmKijun_Nintei_Chiiki&)>& user) {
        QWidget* form = CreateFormByName(QStringLiteral("FrmKijun_Nintei_Chiiki"));
        auto* editor = qobject_cast<FrmKijun_Nintei_Chiiki*>(form);
        ASSERT_NE(editor, nullptr);
        {
            // The runner must be in place before callDisp, because the dialog runs inside that
            // call; it ends with the block, ahead of the unload.
            ModalRunnerScope runner([&](QDialog&) {
                ++shown;
                user(*editor);
                return 0;
            });
            callDisp(form, nullptr, folder.path(), args);
        }
        UnloadFormEx(form);
    }
    int rows() {
        return folder.osmira().openSnapshot(QStringLiteral("SELECT COUNT(*) FROM T_KIJUN_NINTEI_CHIIKI"))->value(0).toInt();
    }
    QString stored(const char* komoku, const char* column) {
        RecordsetPtr rs = folder.osmira().openSnapshot(
            QStringLiteral("SELECT %1 FROM T_KIJUN_NINTEI_CHIIKI WHERE F_KOMOKU_NAME = ?").arg(QLatin1String(column)),
            {QString::fromUtf8(komoku)});
        return rs->eof() ? QStringLiteral("<none>") : rs->value(0).toString();
    }
};

TEST_F(FrmKijun_Nintei_ChiikiTest, OpensTheAreasGridModallyAndClosingSavesWhatWasTyped) {
    open({1, area, QStringLiteral("標準住宅地域")}, [&](FrmKijun_Nintei_Chiiki& e) {
        EXPECT_EQ(e.windowTitle(), QStringLiteral("地域要因格差認定基準表登録:【") + folder.path() + QStringLiteral("】"));
        EXPECT_EQ(e.mainTitle()->text(), QStringLiteral("住宅地（標準住宅地域）地域格差認定基準表"));
        EXPECT_EQ(e.shownPanel(), 1);
        EXPECT_TRUE(e.imText1()->isHidden()) << "the 商業 label belongs to its panel only";
        EXPECT_FALSE(e.tools().hasTool(QStringLiteral("ID_認定基準表取込"))) << "the regional editor offers no import";
        GridModel& g = e.spd(1)->grid();
        EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(4, 1)) << "the first entry cell";
        EXPECT_TRUE(g.userSetCellText(4, 1, QStringLiteral("6")));
        // The refused text leaves the cell as it was: the 6 entered before is what closing stores.
        EXPECT_FALSE(g.userSetCellText(4, 1, QStringLiteral("６ｍ"))) << "a bound takes digits only";
        e.close();
    });
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(rows(), 12);
    EXPECT_EQ(stored("幅員", "F_DATA1_S"), QStringLiteral("6"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "no question on closing";

    // The next opening finds the rows and adds none.
    open({1, area, QStringLiteral("標準住宅地域")}, [&](FrmKijun_Nintei_Chiiki& e) {
        EXPECT_EQ(e.spd(1)->grid().cellText(4, 1), QStringLiteral("6"));
        e.tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    });
    EXPECT_EQ(rows(), 12);
}

TEST_F(FrmKijun_Nintei_ChiikiTest, NoKindNoAreaOrAForeignDatabaseOpensNothingAndWritesNothing) {
    // Empty callbacks are enough here, since shown would count any window. The first two attempts
    // have no answer queued and must stay silent; the single box belongs to the third.
    open({0, area, QStringLiteral("標準住宅地域")}, [](FrmKijun_Nintei_Chiiki&) {});
    open({1, 0, QStringLiteral("標準住宅地域")}, [](FrmKijun_Nintei_Chiiki&) {});
    folder.osmira().execute(QStringLiteral("DELETE FROM T_VER"));
    app.prompter().answer(vbOK);
    open({1, area, QStringLiteral("標準住宅地域")}, [](FrmKijun_Nintei_Chiiki&) {});
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(app.prompter().boxes().size(), 1) << "the ownership check's message only";
}

TEST_F(FrmKijun_Nintei_ChiikiTest, TheKeyboardSkipsLockedCellsAndWrapsToRowOneAMouseClickGoesWhereItPoints) {
    open({1, area, QStringLiteral("標準住宅地域")}, [&](FrmKijun_Nintei_Chiiki& e) {
        GridModel& g = e.spd(1)->grid();
        // Each case gives the starting cell, the cell the key would go to and the cell where the
        // cursor has to end, all as column then row, counted from 1.
        const struct {
            int fromCol, fromRow, toCol, toRow, col, row;
        } moves[] = {
            {4, 1, 5, 1, 12, 1},    // 優る to 普通: やや優る has no entry
            {22, 10, 23, 10, 4, 11},  // past the last column: the next row
            {20, 11, 21, 11, 4, 1},   // the last entry of the last entry row: row 1
            {4, 11, 4, 12, 4, 1},     // down into the wrap row
        };
        for (const auto& m : moves) {
            g.setActiveCell(m.fromCol, m.fromRow);
            g.userMoveActiveCell(m.toCol, m.toRow);
            EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(m.col, m.row))
                << m.fromCol << "," << m.fromRow << " -> " << m.toCol << "," << m.toRow;
        }
        // A click on the shown grid goes to the clicked cell, locked or not.
        e.show();
        GridView* view = e.spd(1);
        QTableView* pane = view->pane(view->paneOf(9, 5));
        // paneOf takes column 9, row 5 counted from 1, while index takes row and column counted
        // from 0: row 5 - 1 = 4, column 9 - 1 = 8. The click goes to the middle of that cell's
        // rectangle in the pane that holds it.
        QTest::mouseClick(pane->viewport(), Qt::LeftButton, {}, pane->visualRect(g.index(4, 8)).center());
        EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(9, 5)) << "the clicked caption";
        // The click lifts the skipping for its own move only; by now it is back, so the move to 11
        // ends on 12.
        EXPECT_FALSE(e.skipSuppressed());
        g.userMoveActiveCell(11, 5);
        EXPECT_EQ(std::pair(g.activeCol(), g.activeRow()), std::pair(12, 5)) << "the keyboard skips again";
        e.close();
    });
}

TEST_F(FrmKijun_Nintei_ChiikiTest, TheShogyoPanelCarriesItsLabelAndTheRoadsideUseOpensMoreEntries) {
    const qint32 shop = folder.addArea(2, 3, QStringLiteral("郊外路線商業地域"));
    open({3, shop, QStringLiteral("郊外路線商業地域")}, [&](FrmKijun_Nintei_Chiiki& e) {
        EXPECT_EQ(e.shownPanel(), 3);
        EXPECT_EQ(e.imText1()->text(), QStringLiteral("官公署/公共公益\n施設への接近性"));
        EXPECT_FALSE(e.imText1()->isHidden());
        EXPECT_EQ(e.mainTitle()->text(), QStringLiteral("商業地（郊外路線商業地域）地域格差認定基準表"));
        GridModel& g = e.spd(3)->grid();
        EXPECT_TRUE(g.userSetCellText(6, 6, QStringLiteral("300")));
        e.close();
    });
    EXPECT_EQ(stored("主要幹線道路等との接近性", "F_DATA1_E"), QStringLiteral("300"));
    // The same area is opened under another use, in which this entry isn't offered. The 300 is not
    // loaded into the grid, and closing writes the row with the value empty rather than leaving
    // the old one.
    open({3, shop, QStringLiteral("普通商業地域")}, [&](FrmKijun_Nintei_Chiiki& e) {
        EXPECT_EQ(e.spd(3)->grid().cellText(6, 6), QString());
        e.close();
    });
    EXPECT_EQ(stored("主要幹線道路等との接近性", "F_DATA1_E"), QString());
}

TEST_F(FrmKijun_Nintei_ChiikiTest, AFailingSaveIsReportedTheWindowStillClosesAndTheTableKeepsItsRows) {
    // A first run without typing creates the 12 rows with empty values, which are the state the
    // failed save has to return to.
    open({1, area, QStringLiteral("標準住宅地域")}, [&](FrmKijun_Nintei_Chiiki& e) { e.close(); });
    ASSERT_EQ(rows(), 12);
    app.prompter().answer(vbOK);
    open({1, area, QStringLiteral("標準住宅地域")}, [&](FrmKijun_Nintei_Chiiki& e) {
        GridModel& g = e.spd(1)->grid();
        // Row 1 goes to the table before row 11, so this 6 is a write that succeeded and then has
        // to be undone; the empty 幅員 at the end proves it.
        g.userSetCellText(4, 1, QStringLiteral("6"));
        // The last row the save writes is refused: the rows before it go back.
        g.setCellText(4, 11, QString(300, QLatin1Char('x')));
        e.close();
    });
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{"ﾃﾞｰﾀの書き込みに失敗しました。"});
    EXPECT_EQ(rows(), 12);
    EXPECT_EQ(stored("幅員", "F_DATA1_S"), QString());
}

TEST_F(FrmKijun_Nintei_ChiikiTest, PrintingSavesAndEndsWithPrintExec) {
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    open({1, area, QStringLiteral("標準住宅地域")}, [&](FrmKijun_Nintei_Chiiki& e) {
        e.spd(1)->grid().userSetCellText(4, 1, QStringLiteral("6"));
        e.tools().action(QStringLiteral("ID_FILE_PREVIEW"))->trigger();
        EXPECT_EQ(stored("幅員", "F_DATA1_S"), QStringLiteral("6")) << "saved before the pages";
        e.close();
    });
    ASSERT_EQ(calls.size(), 3);
    EXPECT_EQ(calls[1], QStringLiteral("Print08 %1 1").arg(folder.path()));
    EXPECT_TRUE(calls[2].startsWith(QStringLiteral("Print_exec 1 ")));
}

}  // namespace
