/*
 * Tests the sheet that derives parcel prices from an area's standard land, through the cells,
 * buttons and tools a user has. Typed texts live in the grid until a save writes them to T_TAISHO;
 * the save tool, a switch of area, a close and a print all lead to that save, while deleting and
 * moving rows write at once. The tests therefore compare the grid with values read straight from
 * the case database. Failed writes are provoked with a trigger on that table, and answers to boxes
 * are queued before the action that asks. The hub tests at the end start from the hub's own
 * entries instead.
 */
#include "gui/screens/methods/FrmBaishuKakaku.h"

#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/VbError.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/GridView.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/areas/AreaScreenHub.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/ProgramForms.h"
#include "support/KakusaCase.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/ScreenByNameTest.h"
#include "support/TestApp.h"
#include "support/UserClose.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

using Col = BaishuKakakuSheet::Column;

// KakusaCase: a residential area (standard land 50,000) with the acquired parcels A1 and A2 and the
// remaining parcels R1 and R2 of A1; a second area is added where a test needs one.
class FrmBaishuKakakuTest : public ScreenByNameTest<FrmBaishuKakaku> {
protected:
    FrmBaishuKakakuTest() { RegisterProgramForms(); }
    FrmBaishuKakaku* open() { return openByName(QStringLiteral("FrmBaishuKakaku"), kase.folder.path()); }
    // Goes the user's way in two steps: openSelected() takes its area from the pane's selection,
    // so the selection has to be set first. A save of the area left behind is part of this call.
    void openArea(qint32 code) {
        screen->pane().selectOnly(code);
        screen->openSelected();
    }
    // Rows count from 1 here, so MaxRows() is also the number of the last row.
    GridModel& grid() { return screen->sheet().grid(); }
    Database& db() { return kase.folder.osmira(); }
    // A column name cannot be bound as an SQL parameter, so it is pasted into the statement; the
    // row's key is bound. The value comes from the table, whatever the grid shows.
    QVariant stored(qint32 code, const char* column) {
        return db().scalar(QStringLiteral("SELECT %1 FROM T_TAISHO WHERE F_CODE = ?").arg(QLatin1String(column)), {code});
    }
    qint64 parcels() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM T_TAISHO")).toLongLong(); }
    // The ASSERT ends this helper only. A refused edit is recorded as a failure, but the calling
    // test goes on.
    void type(int col, int row, const QString& text) { ASSERT_TRUE(grid().userSetCellText(col, row, text)); }
    // Makes writes of one kind ("INSERT" or "UPDATE") to T_TAISHO fail, while reads and other
    // tables keep working. The trigger has a fixed name, so allow() must drop it before a second
    // one can be created. ABORT takes back only the statement that met the trigger; earlier
    // statements of a transaction stay until the caller rolls back.
    void refuse(const char* when) {
        db().execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE %1 ON T_TAISHO BEGIN SELECT RAISE(ABORT, 'x'); END")
                         .arg(QLatin1String(when)));
    }
    void allow() { db().execute(QStringLiteral("DROP TRIGGER Refuse")); }

    KakusaCase kase{app.path(QStringLiteral("Case"))};
};

TEST_F(FrmBaishuKakakuTest, AnOpenedAreaShowsItsParcelsAndTheComparisonFromTheStandardLand) {
    // A second area whose one parcel has a total decided differential of −12.5 on 100,000.
    const qint32 area = kase.addArea(1, KakusaCase::youto(), 100000);
    db().execute(QStringLiteral("UPDATE T_JYOKYO SET F_FUGOU = 2 WHERE F_CODE = ?"), {area});
    kase.folder.addParcel(area, QStringLiteral("P1"));
    {
        // The block ends the life of this sheet before the screen opens, so the screen can only
        // get the differential from what SaveKakusa() stored. LoadKakusa() comes before the change
        // because the change applies to the loaded area.
        KakusaSheet kakusa;
        ASSERT_TRUE(kakusa.Open(kase.folder.path(), 1));
        ASSERT_TRUE(kakusa.LoadKakusa(area));
        kakusa.youin().setShuseiKakusa(2, u("街路条件"), u("幅員"), -12.5);
        ASSERT_TRUE(kakusa.SaveKakusa());
    }
    ASSERT_TRUE(open());
    EXPECT_EQ(screen->windowTitle(), u("標準地価格から各画地への比準の内訳書作成:【") + kase.folder.path() + u("】"));
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("PanRightBody"))->isVisible());
    EXPECT_FALSE(screen->pane().openButton()->isEnabled());

    openArea(kase.area);
    EXPECT_EQ(screen->openCode(), kase.area);
    EXPECT_EQ(screen->guide()->text(), u("近隣地域：1『住宅地域：標準住宅地域』"));
    ASSERT_EQ(grid().MaxRows(), 2);
    EXPECT_EQ(grid().cellText(Col::ColFugou, 1), QStringLiteral("A1"));
    EXPECT_EQ(grid().cellText(Col::ColFugou, 2), QStringLiteral("A2"));

    openArea(area);
    EXPECT_EQ(screen->openCode(), area);
    ASSERT_EQ(grid().MaxRows(), 1);
    // cellText() gives the cell's value and displayText() its formatted form, so 87.5 is compared
    // as a number here and as "87.50" with its two decimals below.
    EXPECT_EQ(grid().cellText(Col::ColHikaku, 1).toDouble(), 87.5);
    EXPECT_EQ(grid().displayText(Col::ColHikaku, 1), QStringLiteral("87.50"));
    EXPECT_EQ(grid().displayText(Col::ColShisan, 1), QStringLiteral("87,500"));
    EXPECT_EQ(grid().displayText(Col::ColHyoka, 1), QStringLiteral("100,000"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// An area gone from the database since the list was filled leaves the open area open with its
// rows.
TEST_F(FrmBaishuKakakuTest, AnAreaGoneSinceTheListWasFilledLeavesThePreviousOneOpen) {
    const qint32 other = kase.addArea(1, KakusaCase::youto());
    db().execute(QStringLiteral("UPDATE T_JYOKYO SET F_FUGOU = 2 WHERE F_CODE = ?"), {other});
    ASSERT_TRUE(open());
    openArea(kase.area);
    type(Col::ColFugou, 1, QStringLiteral("A1-1"));

    // The new key makes the code held by the already filled list point at nothing, which to the
    // screen is the same as a moved or deleted area.
    db().execute(QStringLiteral("UPDATE T_JYOKYO SET F_CODE = 999 WHERE F_CODE = ?"), {other});
    app.prompter().answer(vbOK);
    openArea(other);
    EXPECT_EQ(app.prompter().boxTexts(),
              QStringList{u("読み込もうとした近隣地域は\r\n移動または削除されているため存在しません。")});
    EXPECT_EQ(screen->openCode(), kase.area);
    EXPECT_EQ(grid().cellText(Col::ColFugou, 1), QStringLiteral("A1-1"));
    // The open area is saved before the new one is looked up, so the edit is stored although the
    // switch itself comes to nothing.
    EXPECT_EQ(stored(kase.acquired1, "F_FUGOU").toString(), QStringLiteral("A1-1")) << "saved before the switch";
}

// Two rows are added to the two existing ones, but only row 4 gets a number. The save must skip
// row 3, whose code stays 0, and insert exactly one parcel. The second save must find the key that
// row 4 received, or it would insert the same parcel again.
TEST_F(FrmBaishuKakakuTest, AnAddedRowIsSavedUnderANewKeyWhichItKeeps) {
    ASSERT_TRUE(open());
    openArea(kase.area);
    const qint64 before = parcels();
    screen->command(0)->click();
    screen->command(0)->click();
    ASSERT_EQ(grid().MaxRows(), 4);
    type(Col::ColFugou, 4, QStringLiteral("N1"));
    ASSERT_TRUE(grid().userClickButton(Col::ColBunsho, 4));
    EXPECT_EQ(grid().cellText(Col::ColBikou, 4), u("　補正内容は別紙のとおり"));

    click("ID_FILE_SAVE");
    const qint32 added = screen->sheet().rowCode(4);
    ASSERT_NE(added, 0);
    EXPECT_EQ(screen->sheet().rowCode(3), 0) << "a row without a number is not saved";
    EXPECT_EQ(parcels(), before + 1);
    EXPECT_EQ(stored(added, "F_FUGOU").toString(), QStringLiteral("N1"));
    EXPECT_EQ(stored(added, "F_BIKOU").toString(), u("　補正内容は別紙のとおり"));
    EXPECT_EQ(stored(added, "F_JYOKYO_CODE").toInt(), kase.area);
    // The stored order is the row's place in the grid: row 4 keeps 4 even though row 3 above it
    // was not saved.
    EXPECT_EQ(stored(added, "F_GYO").toInt(), 4);
    // The row shows at once what opening the area shows for its new parcel.
    EXPECT_EQ(grid().displayText(Col::ColHyoka, 4), QStringLiteral("50,000"));
    EXPECT_EQ(grid().displayText(Col::ColBaishu, 4), QStringLiteral("0"));
    EXPECT_EQ(grid().cellText(Col::ColHikaku, 4).toDouble(), 100);
    EXPECT_EQ(grid().displayText(Col::ColShisan, 4), QStringLiteral("50,000"));
    EXPECT_TRUE(grid().displayText(Col::ColHyoka, 3).isEmpty()) << "a row without a parcel shows none";

    click("ID_FILE_SAVE");
    EXPECT_EQ(screen->sheet().rowCode(4), added);
    EXPECT_EQ(parcels(), before + 1);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

// With four parcels and rows 1 to 3 ticked, only A4 is left and moves up to row 1. The count
// covers the whole table, so it is compared with its earlier value and not with a fixed number.
TEST_F(FrmBaishuKakakuTest, ThreeTickedRowsGoFromTheDatabaseAtOnceAfterTheQuestion) {
    kase.folder.addParcel(kase.area, QStringLiteral("A3"));
    const qint32 a4 = kase.folder.addParcel(kase.area, QStringLiteral("A4"));
    ASSERT_TRUE(open());
    openArea(kase.area);
    ASSERT_EQ(grid().MaxRows(), 4);
    for (int row : {1, 2, 3})
        ASSERT_TRUE(grid().userToggleCheck(Col::ColMark, row));
    const qint64 before = parcels();
    app.prompter().answer(vbYes);
    screen->command(1)->click();
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("3件のﾃﾞｰﾀを削除します。よろしいですか？")});
    ASSERT_EQ(grid().MaxRows(), 1);
    EXPECT_EQ(screen->sheet().rowCode(1), a4);
    EXPECT_EQ(parcels(), before - 3);

    // Gone even when the screen closes without a save that could fail.
    refuse("UPDATE");
    // The update trigger makes the save on closing fail, and No keeps the screen open. The deleted
    // parcels are still missing afterwards, so their removal did not depend on that save.
    app.prompter().answer(vbNo);
    EXPECT_FALSE(closeAsTheUser(*screen));
    allow();
    EXPECT_EQ(parcels(), before - 3);
}

// A move swaps F_GYO in the database at once, 1 and 2 changing places, but the typed remark only
// travels with its row in the grid. The stored remark is therefore still empty after the move and
// filled after the save.
TEST_F(FrmBaishuKakakuTest, MovingRow2UpWritesTheOrderOfEveryRowAndTheEditedTextsFollow) {
    ASSERT_TRUE(open());
    openArea(kase.area);
    type(Col::ColBikou, 2, u("二番目"));
    grid().setActiveCell(Col::ColBikou, 2);
    screen->upButton()->click();
    EXPECT_EQ(stored(kase.acquired2, "F_GYO").toInt(), 1);
    EXPECT_EQ(stored(kase.acquired1, "F_GYO").toInt(), 2);
    EXPECT_EQ(grid().cellText(Col::ColBikou, 1), u("二番目"));
    EXPECT_EQ(grid().activeRow(), 1);
    EXPECT_EQ(stored(kase.acquired2, "F_BIKOU").toString(), QString());
    click("ID_FILE_SAVE");
    EXPECT_EQ(stored(kase.acquired2, "F_BIKOU").toString(), u("二番目"));

    // Down from the last row: nothing.
    grid().setActiveCell(Col::ColBikou, 2);
    screen->downButton()->click();
    EXPECT_EQ(screen->sheet().rowCode(2), kase.acquired1);

    // A refused write: said, the rows back in place.
    refuse("UPDATE");
    app.prompter().answer(vbOK);
    // click() does nothing on a disabled button, so it is enabled by hand to make sure that the
    // press reaches the write that the trigger refuses.
    screen->downButton()->setEnabled(true);
    grid().setActiveCell(Col::ColBikou, 1);
    screen->downButton()->click();
    allow();
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("ﾃﾞｰﾀの書き込みに失敗しました。\r\n")});
    EXPECT_EQ(screen->sheet().rowCode(1), kase.acquired2);
    EXPECT_EQ(stored(kase.acquired2, "F_GYO").toInt(), 1);
}

// The marked rows lie 14 apart: 1, 1 + 14 = 15 and 15 + 14 = 29. Twenty-eight rows are added to
// the two of the area to reach the third one.
TEST_F(FrmBaishuKakakuTest, WithThirtyRowsTheRemarksOfRows1_15And29AreYellow) {
    ASSERT_TRUE(open());
    openArea(kase.area);
    while (grid().MaxRows() < 30)
        screen->command(0)->click();
    for (int row = 1; row <= 30; ++row) {
        const bool yellow = row == 1 || row == 15 || row == 29;
        // The colour is in blue-green-red order, so yellow is 0x00FFFF; read as red-green-blue the
        // same number would be cyan.
        EXPECT_EQ(grid().cellBackColor(Col::ColBikou, row), yellow ? 0x00FFFFu : 0xFFFFFFu) << row;
    }
}

TEST_F(FrmBaishuKakakuTest, Forms9_2To9_11NameTheWorkbookAfterTheLastSelectedArea) {
    QStringList calls;
    // The reports made here write into one list, which shows the order of calls across a whole
    // print. A report factory is also what the print tools need to be enabled.
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    const qint32 commercial = kase.addArea(3, u("普通商業地域"));
    db().execute(QStringLiteral("UPDATE T_JYOKYO SET F_FUGOU = 2 WHERE F_CODE = ?"), {commercial});
    ASSERT_TRUE(open());
    // A fixed clock makes the file name predictable: 9:30:05 ends up as 093005 after the date.
    screen->setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 30, 5)); });
    for (const BaishuKakakuPrintTool& tool : BaishuKakakuPrintTools())
        EXPECT_TRUE(screen->tools().isEnabled(tool.id)) << tool.id.toStdString();
    openArea(kase.area);
    type(Col::ColFugou, 1, QStringLiteral("A1-1"));
    screen->pane().selectAll();

    click("ID_FILE_EXCEL_9_2");
    const QString path = kase.folder.path();
    // Two opening calls, one sheet call for each of the two selected areas and one Print_exec make
    // five. The ASSERT also guards calls[4] below, which would be out of range in a shorter list.
    ASSERT_EQ(calls.size(), 5) << calls.join(u(" | ")).toStdString();
    EXPECT_EQ(calls.mid(0, 4), (QStringList{u("DBOsmira open"), u("DBPath ") + path,
                                            QStringLiteral("Print15Single %1 1 3").arg(path),
                                            QStringLiteral("Print15Single %1 3 3").arg(path)}));
    EXPECT_TRUE(calls[4].startsWith(u("Print_exec 3 "))) << calls[4].toStdString();
    EXPECT_TRUE(calls[4].endsWith(u("様式第９号－４_20261214_093005.xlsx"))) << calls[4].toStdString();
    // The report works from the case folder and not from the grid, so the typed number has to be
    // in the database before the print.
    EXPECT_EQ(stored(kase.acquired1, "F_FUGOU").toString(), QStringLiteral("A1-1")) << "saved first";
    EXPECT_TRUE(screen->isEnabled());

    calls.clear();
    // The preview goes through the same five steps, but its sheet calls carry the area's code, and
    // Print_exec gets 1 where the Excel tool passed 3.
    click("ID_FILE_PREVIEW");
    ASSERT_EQ(calls.size(), 5);
    EXPECT_EQ(calls[2], QStringLiteral("Print14 %1 1 %2").arg(kase.area).arg(path));
    EXPECT_EQ(calls[3], QStringLiteral("Print14 %1 1 %2").arg(commercial).arg(path));
    EXPECT_TRUE(calls[4].startsWith(u("Print_exec 1 "))) << calls[4].toStdString();
    EXPECT_TRUE(calls[4].endsWith(u("様式第９号－１_20261214_093005.xlsx"))) << calls[4].toStdString();
}

// No report factory is set here, in contrast to the test above, and that alone turns the print
// tools off.
TEST_F(FrmBaishuKakakuTest, WithoutAReportLayerThePrintToolsAreDisabled) {
    ASSERT_TRUE(open());
    for (const BaishuKakakuPrintTool& tool : BaishuKakakuPrintTools())
        EXPECT_FALSE(screen->tools().isEnabled(tool.id)) << tool.id.toStdString();
}

// A save that fails leaves the database as it was, says so, and refuses what asked for it: the
// close, the switch to another area, the print.
TEST_F(FrmBaishuKakakuTest, AFailedSaveRefusesTheCloseTheSwitchAndThePrint) {
    // The list stays empty as long as no print gets as far as a report, which is how the refused
    // print is recognised.
    QStringList calls;
    app.context().setReportFactory([&] { return std::make_unique<RecordingReport>(calls); });
    const qint32 other = kase.addArea(2, u("普通商業地域"));
    db().execute(QStringLiteral("UPDATE T_JYOKYO SET F_FUGOU = 2 WHERE F_CODE = ?"), {other});
    ASSERT_TRUE(open());
    openArea(kase.area);
    screen->command(0)->click();
    type(Col::ColFugou, 1, QStringLiteral("A1-1"));
    type(Col::ColFugou, 3, QStringLiteral("N1"));
    const qint64 before = parcels();
    // Only inserts are refused. The changed row 1 needs an update, which the trigger lets through,
    // so its old value can survive only if the save takes back all its writes when the insert of
    // row 3 fails.
    refuse("INSERT");

    const std::pair<const char*, std::function<void()>> acts[] = {
        {"close", [&] { EXPECT_FALSE(closeAsTheUser(*screen)); }},
        {"switch", [&] { openArea(other); }},
        {"print", [&] { click("ID_FILE_EXCEL"); }},
        {"save", [&] { click("ID_FILE_SAVE"); }},
    };
    // The four acts run on the same screen one after another. Each must leave the edits, the open
    // area and the database as they were, or the next one would not meet the same failing save.
    for (const auto& [what, act] : acts) {
        SCOPED_TRACE(what);
        // Leaving the area says the failure in its one question, and No stays.
        const bool leaving = QByteArray(what) == "close" || QByteArray(what) == "switch";
        app.prompter().clear();
        app.prompter().answer(leaving ? vbNo : vbOK);
        act();
        ASSERT_EQ(app.prompter().boxTexts().size(), 1);
        if (leaving)
            EXPECT_TRUE(app.prompter().boxTexts()[0].startsWith(u("変更した内容を保存できませんでした。\r\nﾃﾞｰﾀの書き込みに失敗しました。\r\n\r\n")));
        else
            EXPECT_EQ(app.prompter().boxTexts()[0], u("ﾃﾞｰﾀの書き込みに失敗しました。\r\n"));
        ASSERT_TRUE(screen);
        EXPECT_EQ(screen->openCode(), kase.area);
        EXPECT_EQ(stored(kase.acquired1, "F_FUGOU").toString(), QStringLiteral("A1")) << "rolled back";
        EXPECT_EQ(parcels(), before);
        // The new row must not keep a key from the failed insert: with a code other than 0 it
        // would look like a parcel already stored.
        EXPECT_EQ(screen->sheet().rowCode(3), 0);
        EXPECT_TRUE(calls.isEmpty());
    }
    allow();
    app.prompter().clear();
    // The edits outlived the four failures in the grid, so this close stores them: A1 gets its new
    // number and N1 adds one parcel.
    EXPECT_TRUE(closeAsTheUser(*screen));
    EXPECT_EQ(stored(kase.acquired1, "F_FUGOU").toString(), QStringLiteral("A1-1"));
    EXPECT_EQ(parcels(), before + 1);
}

TEST_F(FrmBaishuKakakuTest, ACaseDatabaseOfAnotherProgramClosesTheScreenAtOnceWritingNothing) {
    db().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    // Counted before the screen opens, because the fixture's own case database is already among
    // the open ones; only a file left open by the refused screen would raise the number.
    const qsizetype held = Database::openDatabases().size();
    app.prompter().answer(vbOK);
    // Called without an ASSERT on the result, since the expected outcome is that no screen is
    // left.
    open();
    EXPECT_FALSE(screen);
    EXPECT_EQ(Database::openDatabases().size(), held) << "the refused file is closed again";
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(u("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
    EXPECT_TRUE(caller.isVisible());
}

// The form is created by hand and not through open(), because the exception has to come out of
// callDisp() itself. The form must then still be hidden and no box shown.
TEST_F(FrmBaishuKakakuTest, AThirdArgumentToDispFailsTheCall) {
    caller.show();
    QWidget* form = CreateFormByName(QStringLiteral("FrmBaishuKakaku"));
    screen = qobject_cast<FrmBaishuKakaku*>(form);
    ASSERT_TRUE(screen);
    EXPECT_THROW(callDisp(form, &caller, kase.folder.path(), {1}), VbError);
    EXPECT_FALSE(screen->isVisible());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST(FrmBaishuKakakuHub, HubEntry23OpensTheSheetAndIsShownAgainWhenItCloses) {
    expectHubEntryOpensAndReturns<FrmBaishuKakaku>(23);
}

// The option menu's classified detail of the acquisition-price sheet cannot start (the sheet has
// no variant by land category): it is greyed in the menu that panel 27 pops up, while the
// reconciliation's classified detail beside it opens.
TEST(FrmBaishuKakakuHub, TheClassifiedDetailOfTheOptionMenuIsGreyed) {
    // Declared first so that the application exists before the frame and the hub are created, and
    // outlives the frame, which is destroyed earlier in reverse order.
    TestApp app;
    const QString path = makeHubCaseOfOneArea(app);
    MDIFormMain frame;
    frame.show();
    auto* hub = new FrmFileSelect;
    showHubCase(*hub, path);
    QAction* baishu = hub->tools().action(QStringLiteral("ID_OPTION_01"));
    ASSERT_NE(baishu, nullptr);
    EXPECT_FALSE(baishu->isEnabled());
    EXPECT_EQ(baishu->text(), u("買収地価格調書(地目分類明細)"));
    EXPECT_TRUE(hub->tools().isEnabled(QStringLiteral("ID_OPTION_02")));
    baishu->trigger();
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "a greyed entry does nothing";
    EXPECT_TRUE(hub->isVisible());
    // Looks through the frame's descendants, so a sheet created there but not shown would be found
    // too.
    EXPECT_EQ(frame.findChild<FrmBaishuKakaku*>(), nullptr);
}

}  // namespace
