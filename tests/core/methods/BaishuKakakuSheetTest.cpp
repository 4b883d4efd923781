/*
 * Drives BaishuKakakuSheet, the grid of an area's acquired parcels and their prices, and compares
 * what the grid shows with what T_TAISHO holds. A test fills the sheet from the stored area, edits
 * cells or appends rows, and then saves, deletes or moves. Typed texts wait for Save, while
 * deleting and moving rows write at once. The link between a grid row and its parcel is the key
 * given by rowCode, which is 0 until a save has stored the row. Triggers that abort play a
 * database refusing a write, and the last test checks the printed forms through a list of recorded
 * report calls.
 */
#include "core/methods/BaishuKakakuSheet.h"

#include "core/areas/HijunKakakuSheet.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/grid/GridColor.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "support/KakusaCase.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;
using test::KakusaCase;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// KakusaCase's residential area with its two acquired parcels A1, A2 and the remaining parcels
// R1, R2 of A1; the sheet is filled from the area as stored.
class BaishuKakakuSheetTest : public test::AppTest {
protected:
    // The database belongs to the case folder inside kase, so the reference holds as long as the
    // fixture does.
    Database& db() { return kase.folder.osmira(); }
    // Reads the area's record, loads the model from it and fills the grid. A change made straight
    // in the database does not show until this is called again. A failed ASSERT in here leaves
    // this helper but not the test that called it.
    void fill(qint32 area) {
        ClsTOMJyokyo record;
        ASSERT_TRUE(ReadHijunKakakuArea(db(), area, record));
        auto model = BaishuKakakuSheet::LoadModel(kase.folder.path(), db(), record);
        sheet.Fill(db(), *model, record);
    }
    GridModel& grid() { return sheet.grid(); }
    QVariant stored(qint32 code, const char* column) {
        // The column name cannot be bound and is put in by arg; the key is bound. This reads the
        // database and not the grid, so it tells what was really written.
        return db().scalar(QStringLiteral("SELECT %1 FROM T_TAISHO WHERE F_CODE = ?").arg(QLatin1String(column)), {code});
    }
    qint64 count(const char* sql, const QVariantList& params = {}) {
        return db().scalar(QString::fromUtf8(sql), params).toLongLong();
    }
    qint32 code(int row) { return sheet.rowCode(row); }
    // A parcel whose total decided differential the differential sheet stores as given.
    qint32 areaWithDifferential(double hyoka, double decided) {
        // The differential is entered through KakusaSheet and saved there, so the price sheet
        // meets the total as the program itself stores it. The area has the single parcel P, which
        // therefore stands in row 1.
        const qint32 area = kase.addArea(1, KakusaCase::youto(), hyoka);
        kase.folder.addParcel(area, QStringLiteral("P"));
        KakusaSheet kakusa;
        EXPECT_TRUE(kakusa.Open(kase.folder.path(), 1));
        EXPECT_TRUE(kakusa.LoadKakusa(area));
        // One factor carries the whole differential, so the total equals the value given: −12.5
        // leads to a comparison of 100 − 12.5 = 87.5.
        kakusa.youin().setShuseiKakusa(2, u("街路条件"), u("幅員"), decided);
        EXPECT_TRUE(kakusa.SaveKakusa());
        return area;
    }

    // Declared before the sheet, so it is built first and destroyed last, and the case folder
    // outlives the sheet.
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    BaishuKakakuSheet sheet;
};

TEST_F(BaishuKakakuSheetTest, TheGridShowsTheAcquiredParcelsAndTheirComparisonFromTheStandardLand) {
    fill(kase.area);
    ASSERT_EQ(grid().MaxRows(), 2) << "the remaining parcels are not listed";
    EXPECT_EQ(code(1), kase.acquired1);
    EXPECT_EQ(code(2), kase.acquired2);
    EXPECT_EQ(grid().cellText(BaishuKakakuSheet::ColFugou, 1), QStringLiteral("A1"));
    EXPECT_EQ(grid().displayText(BaishuKakakuSheet::ColHyoka, 1), QStringLiteral("50,000"));
    EXPECT_TRUE(grid().colHidden(BaishuKakakuSheet::ColCode));
    EXPECT_TRUE(grid().colHidden(BaishuKakakuSheet::ColShozai));
    EXPECT_EQ(grid().colsFrozen(), 3);

    // Ordered by F_GYO, not by key.
    db().execute(QStringLiteral("UPDATE T_TAISHO SET F_GYO = 10 WHERE F_CODE = ?"), {kase.acquired1});
    // A1 now has the order number 10 and falls behind A2, although its key has not changed.
    fill(kase.area);
    EXPECT_EQ(code(1), kase.acquired2);
    EXPECT_EQ(code(2), kase.acquired1);

    // −12.5 on a standard land of 100,000: 87.5 and 87,500.
    const qint32 area = areaWithDifferential(100000, -12.5);
    // The stored price differs from the worked-out 87,500 on purpose: ColBaishu must show what is
    // stored and ColShisan what is calculated.
    db().execute(QStringLiteral("UPDATE T_TAISHO SET F_BAISHU_KAKAKU = 87400 WHERE F_JYOKYO_CODE = ?"), {area});
    fill(area);
    ASSERT_EQ(grid().MaxRows(), 1);
    // cellText gives the value, 87.5, and displayText the same value in the column's format,
    // 87.50.
    EXPECT_EQ(grid().cellText(BaishuKakakuSheet::ColHikaku, 1).toDouble(), 87.5);
    EXPECT_EQ(grid().displayText(BaishuKakakuSheet::ColHikaku, 1), QStringLiteral("87.50"));
    EXPECT_EQ(grid().displayText(BaishuKakakuSheet::ColShisan, 1), QStringLiteral("87,500"));
    EXPECT_EQ(grid().displayText(BaishuKakakuSheet::ColBaishu, 1), QStringLiteral("87,400")) << "as stored";
    EXPECT_EQ(grid().displayText(BaishuKakakuSheet::ColHyoka, 1), QStringLiteral("100,000"));
}

TEST_F(BaishuKakakuSheetTest, TheWorkedOutPriceIsCutDownToTheWholeYen) {
    // The price is hyoka × hikaku / 100 without its fraction: 99,999 × 33.33 / 100 = 33,329.6667
    // gives 33,329. In the last case 112.345 has no exact binary form, and the cut must still give
    // 112,345 and not slip to 112,344.
    const struct {
        double hyoka, hikaku, shisan;
    } cases[] = {
        {100000, 87.5, 87500},
        {100000, 87.49999, 87499},  // 87,499.99
        {123456, 100, 123456},
        {99999, 33.33, 33329},  // 33,329.6667
        {50000, 0, 0},
        {100000, 112.345, 112345},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BaishuKakakuSheet::ShisanKakaku(c.hyoka, c.hikaku), c.shisan) << c.hyoka << " × " << c.hikaku;
}

TEST_F(BaishuKakakuSheetTest, ASaveWritesEveryNumberedRowAndGivesNewRowsTheirKeys) {
    fill(kase.area);
    // Of the two new rows, row 3 stays without a number and row 4 gets one, so the save has to
    // pass over a gap.
    sheet.AppendRow();
    sheet.AppendRow();
    ASSERT_EQ(grid().MaxRows(), 4);
    grid().setCellText(BaishuKakakuSheet::ColFugou, 1, QStringLiteral("A1-1  "));
    // The spaces at the end are cut by the save, but the full-width space in front is the remark's
    // indent and must stay.
    grid().setCellText(BaishuKakakuSheet::ColBikou, 1, u("　補正内容は別紙のとおり  "));
    grid().setCellText(BaishuKakakuSheet::ColFugou, 2, QString());  // emptied: skipped, left as stored
    grid().setCellText(BaishuKakakuSheet::ColFugou, 4, QStringLiteral("N1"));
    grid().setCellText(BaishuKakakuSheet::ColBikou, 4, u("新規"));
    const qint64 parcels = count("SELECT COUNT(*) FROM T_TAISHO");

    // Rows 2 and 3 are both passed over for want of a number, with different results: A2 stays
    // stored under its old number, and row 3 adds no parcel.
    ASSERT_TRUE(sheet.Save(db(), kase.area));
    EXPECT_EQ(stored(kase.acquired1, "F_FUGOU").toString(), QStringLiteral("A1-1"));
    EXPECT_EQ(stored(kase.acquired1, "F_BIKOU").toString(), u("　補正内容は別紙のとおり"));
    EXPECT_EQ(stored(kase.acquired1, "F_GYO").toInt(), 1);
    EXPECT_EQ(stored(kase.acquired2, "F_FUGOU").toString(), QStringLiteral("A2"));
    EXPECT_EQ(code(3), 0) << "a row without a number gets no key";
    // The save writes the new parcel's key back into the grid row. The next save then knows the
    // row as stored and updates it; without the key it would add N1 again.
    const qint32 added = code(4);
    ASSERT_NE(added, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_TAISHO"), parcels + 1);
    EXPECT_EQ(stored(added, "F_JYOKYO_CODE").toInt(), kase.area);
    // The order number is the row's place in the grid, with the skipped rows counted, so N1 gets 4
    // and not 3.
    EXPECT_EQ(stored(added, "F_GYO").toInt(), 4);
    EXPECT_EQ(stored(added, "F_FUGOU").toString(), QStringLiteral("N1"));
    EXPECT_EQ(stored(added, "F_BIKOU").toString(), u("新規"));
    EXPECT_EQ(stored(added, "F_ZAN_KBN").toInt(), 0);

    // A second save keeps the key and adds nothing.
    ASSERT_TRUE(sheet.Save(db(), kase.area));
    EXPECT_EQ(code(4), added);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_TAISHO"), parcels + 1);
}

// A row that a save gives its parcel shows its figures as soon as it has it, as opening the area
// again shows them; a row without a parcel shows none.
TEST_F(BaishuKakakuSheetTest, ARowThatGetsItsParcelShowsWhatOpeningTheAreaShows) {
    const qint32 area = areaWithDifferential(100000, -12.5);
    fill(area);
    sheet.AppendRow();
    sheet.AppendRow();
    // Parcel P is in row 1 and row 2 stays empty, so the sheet holds a stored row, a row without a
    // parcel and a row about to get one.
    grid().setCellText(BaishuKakakuSheet::ColFugou, 3, QStringLiteral("N1"));
    ASSERT_TRUE(sheet.Save(db(), area));
    // Comes after Save, because the rows it fills in are those that have just been given a key.
    sheet.ShowAddedParcels(kase.folder.path(), db(), area);
    // The four figure columns as they are displayed, gathered in one list so that two states of a
    // row can be compared at once.
    const auto figures = [this](int row) {
        QStringList shown;
        for (int col : {BaishuKakakuSheet::ColHyoka, BaishuKakakuSheet::ColBaishu, BaishuKakakuSheet::ColHikaku,
                        BaishuKakakuSheet::ColShisan})
            shown << grid().displayText(col, row);
        return shown;
    };
    const QStringList added = figures(3);
    // The new parcel has no differential yet: its comparison is 100, its worked-out price 100,000
    // × 100 / 100 = 100,000, and its purchase price 0.
    EXPECT_EQ(added.value(0), QStringLiteral("100,000"));
    EXPECT_EQ(added.value(1), QStringLiteral("0"));
    EXPECT_EQ(grid().cellText(BaishuKakakuSheet::ColHikaku, 3).toDouble(), 100);
    EXPECT_EQ(added.value(3), QStringLiteral("100,000"));
    EXPECT_EQ(figures(2), QStringList(4, QString())) << "no parcel, no figures";
    EXPECT_EQ(grid().displayText(BaishuKakakuSheet::ColShisan, 1), QStringLiteral("87,500"));

    // Shown once: a second call without another added parcel changes nothing.
    grid().setCellText(BaishuKakakuSheet::ColHyoka, 3, QString());
    // The emptied cell is a probe: if the call handled row 3 again, the price would come back.
    sheet.ShowAddedParcels(kase.folder.path(), db(), area);
    EXPECT_TRUE(grid().displayText(BaishuKakakuSheet::ColHyoka, 3).isEmpty());

    // The empty row 2 was not stored, so N1 moves up from row 3 to row 2 when the area is opened
    // again. The key shows that it is the same parcel.
    const qint32 code = sheet.rowCode(3);
    fill(area);
    ASSERT_EQ(sheet.rowCode(2), code);
    EXPECT_EQ(figures(2), added);
}

TEST_F(BaishuKakakuSheetTest, AFailedSaveLeavesTheDatabaseAndTheKeysAsTheyWere) {
    // The first trigger stops the insert of N1. The second lets A1 be written and refuses A2, so
    // finding the old number on A1 shows that the save is undone as a whole. It tests OLD.F_FUGOU,
    // the stored number, because the new one is already another.
    const struct {
        const char* what;
        const char* trigger;
    } cases[] = {
        {"the new parcel refused", "CREATE TRIGGER Refuse BEFORE INSERT ON T_TAISHO BEGIN SELECT RAISE(ABORT, 'x'); END"},
        {"the second parcel refused",
         "CREATE TRIGGER Refuse BEFORE UPDATE ON T_TAISHO WHEN OLD.F_FUGOU = 'A2' BEGIN SELECT RAISE(ABORT, 'x'); END"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filled anew for each case, which drops the rows and texts left by the case before.
        fill(kase.area);
        sheet.AppendRow();
        grid().setCellText(BaishuKakakuSheet::ColFugou, 1, QStringLiteral("changed"));
        grid().setCellText(BaishuKakakuSheet::ColFugou, 2, QStringLiteral("changed too"));
        grid().setCellText(BaishuKakakuSheet::ColFugou, 3, QStringLiteral("N1"));
        const qint64 parcels = count("SELECT COUNT(*) FROM T_TAISHO");
        db().execute(QString::fromUtf8(c.trigger));
        EXPECT_FALSE(sheet.Save(db(), kase.area));
        // Dropped before the second save, which would otherwise be refused too; the next case also
        // creates its trigger under this name.
        db().execute(QStringLiteral("DROP TRIGGER Refuse"));
        EXPECT_EQ(stored(kase.acquired1, "F_FUGOU").toString(), QStringLiteral("A1"));
        EXPECT_EQ(stored(kase.acquired2, "F_FUGOU").toString(), QStringLiteral("A2"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_TAISHO"), parcels);
        // The row must be back at 0. With a key left over from the failed save, the next one would
        // take the row as stored and N1 would not be added.
        EXPECT_EQ(code(3), 0);
        // Once the database takes it, the row adds its parcel once.
        ASSERT_TRUE(sheet.Save(db(), kase.area));
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_TAISHO"), parcels + 1);
        // Puts the parcels back as they were, since the next case's trigger looks for a parcel
        // stored as A2.
        db().execute(QStringLiteral("DELETE FROM T_TAISHO WHERE F_CODE = ?"), {code(3)});
        db().execute(QStringLiteral("UPDATE T_TAISHO SET F_FUGOU = 'A1' WHERE F_CODE = ?"), {kase.acquired1});
        db().execute(QStringLiteral("UPDATE T_TAISHO SET F_FUGOU = 'A2' WHERE F_CODE = ?"), {kase.acquired2});
    }
}

TEST_F(BaishuKakakuSheetTest, DeletingTheTickedRowsAsksFirstAndDeletesAtOnce) {
    const qint32 a3 = kase.folder.addParcel(kase.area, QStringLiteral("A3"));
    const qint32 a4 = kase.folder.addParcel(kase.area, QStringLiteral("A4"));
    fill(kase.area);
    ASSERT_EQ(grid().MaxRows(), 4);

    // None ticked.
    app.prompter().answer(vbOK);
    // With nothing ticked the user gets a notice in place of the question, and the answer false
    // says that nothing was deleted.
    EXPECT_FALSE(sheet.DeleteMarked(db()));
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("削除対象の行の印にﾁｪｯｸを入れてください。")});

    // The ticked rows are not all adjacent: removing row 1 moves the others up, and the unticked
    // row 2 must still be the one that remains.
    for (int row : {1, 3, 4})
        grid().setCellText(BaishuKakakuSheet::ColMark, row, QStringLiteral("1"));
    // Forgets the notice shown before, so that the single box counted below is the question.
    app.prompter().clear();
    app.prompter().answer(vbNo);
    EXPECT_FALSE(sheet.DeleteMarked(db()));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes()[0].text, u("3件のﾃﾞｰﾀを削除します。よろしいですか？"));
    EXPECT_EQ(app.prompter().boxes()[0].buttons, MsgButtons::YesNo);
    // Button 2 is No, so pressing Enter without reading deletes nothing.
    EXPECT_EQ(app.prompter().boxes()[0].defaultButton, 2);
    EXPECT_EQ(grid().MaxRows(), 4);

    // The ticks are still set after the No, so the second call asks about the same three rows.
    app.prompter().answer(vbYes);
    EXPECT_TRUE(sheet.DeleteMarked(db()));
    ASSERT_EQ(grid().MaxRows(), 1);
    EXPECT_EQ(code(1), kase.acquired2);
    // The differential rows and the compensation rows kept under a parcel's key have to go with
    // it, or they would stay behind without a parcel.
    for (qint32 gone : {kase.acquired1, a3, a4}) {
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_TAISHO WHERE F_CODE = ?", {gone}), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_TAISHO_HYOJUN WHERE F_PARENT_CODE = ?", {gone}), 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM T_ZANCHIHOSHO WHERE F_TAISHO_CODE = ?", {gone}), 0);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_TAISHO WHERE F_CODE = ?", {kase.acquired2}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_TAISHO WHERE F_CODE = ?", {kase.remaining1}), 1)
        << "a remaining parcel is a row of its own";
}

TEST_F(BaishuKakakuSheetTest, MovingARowWritesEveryRowsOrderAtOnceAndTheTextsFollowInTheGrid) {
    const qint32 a3 = kase.folder.addParcel(kase.area, QStringLiteral("A3"));
    fill(kase.area);
    // An unsaved text that has to travel with its row when the row is moved, without reaching the
    // database.
    grid().setCellText(BaishuKakakuSheet::ColBikou, 2, u("編集中"));

    // Nothing up from row 1 or down from the last.
    grid().setActiveCell(BaishuKakakuSheet::ColFugou, 1);
    // Having nowhere to move is no failure: the answer is true and the order stays. False is for a
    // write that fails.
    EXPECT_TRUE(sheet.MoveActiveRow(db(), -1));
    grid().setActiveCell(BaishuKakakuSheet::ColFugou, 3);
    EXPECT_TRUE(sheet.MoveActiveRow(db(), +1));
    EXPECT_EQ(code(1), kase.acquired1);
    EXPECT_EQ(code(3), a3);

    grid().setActiveCell(BaishuKakakuSheet::ColBikou, 2);
    // A1, A2, A3 become A2, A1, A3. The active cell goes along to row 1 in the same column, so a
    // repeated move would act on the same parcel.
    ASSERT_TRUE(sheet.MoveActiveRow(db(), -1));
    EXPECT_EQ(code(1), kase.acquired2);
    EXPECT_EQ(code(2), kase.acquired1);
    EXPECT_EQ(grid().cellText(BaishuKakakuSheet::ColBikou, 1), u("編集中"));
    EXPECT_EQ(grid().activeRow(), 1);
    EXPECT_EQ(grid().activeCol(), int(BaishuKakakuSheet::ColBikou));
    EXPECT_EQ(stored(kase.acquired2, "F_GYO").toInt(), 1);
    EXPECT_EQ(stored(kase.acquired1, "F_GYO").toInt(), 2);
    EXPECT_EQ(stored(a3, "F_GYO").toInt(), 3);
    EXPECT_EQ(stored(kase.acquired2, "F_BIKOU").toString(), QString()) << "the texts wait for the save";

    // A write that fails puts the rows back and leaves the order as stored.
    db().execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE UPDATE ON T_TAISHO WHEN NEW.F_CODE = %1 "
                                "BEGIN SELECT RAISE(ABORT, 'x'); END")
                     .arg(a3));
    // The trigger refuses A3, which this move leaves in place. The move still fails, because the
    // order is written for all rows, and the two exchanged rows go back both in the grid and in
    // the database.
    grid().setActiveCell(BaishuKakakuSheet::ColBikou, 1);
    EXPECT_FALSE(sheet.MoveActiveRow(db(), +1));
    EXPECT_EQ(code(1), kase.acquired2);
    EXPECT_EQ(code(2), kase.acquired1);
    EXPECT_EQ(stored(kase.acquired2, "F_GYO").toInt(), 1);
    EXPECT_EQ(stored(kase.acquired1, "F_GYO").toInt(), 2);
}

TEST_F(BaishuKakakuSheetTest, TheFirstRowOfEachPrintedPageHasAYellowRemarksCell) {
    fill(kase.area);
    // Thirty rows reach two rows into the third page.
    while (grid().MaxRows() < 30)
        sheet.AppendRow();
    for (int row = 1; row <= 30; ++row) {
        // A page holds 14 rows, so pages begin at rows 1, 1 + 14 = 15 and 15 + 14 = 29.
        const bool yellow = row == 1 || row == 15 || row == 29;
        // Colours are in Visual Basic's order with red in the lowest byte, so 0x00FFFF is red and
        // green together, that is yellow.
        EXPECT_EQ(grid().cellBackColor(BaishuKakakuSheet::ColBikou, row), yellow ? 0x00FFFFu : vbWhite) << row;
    }
    // After a delete the marks follow the rows.
    grid().setCellText(BaishuKakakuSheet::ColMark, 1, QStringLiteral("1"));
    app.prompter().answer(vbYes);
    ASSERT_TRUE(sheet.DeleteMarked(db()));
    EXPECT_EQ(grid().cellBackColor(BaishuKakakuSheet::ColBikou, 1), 0x00FFFFu);
    // The yellow row 15 has moved up to 14 and must turn white again, while the former row 16 is
    // now 15 and becomes yellow.
    EXPECT_EQ(grid().cellBackColor(BaishuKakakuSheet::ColBikou, 14), vbWhite);
    EXPECT_EQ(grid().cellBackColor(BaishuKakakuSheet::ColBikou, 15), 0x00FFFFu);
}

TEST_F(BaishuKakakuSheetTest, TheRemarkButtonsFillColumn5OfTheirRow) {
    fill(kase.area);
    sheet.ClickButton(BaishuKakakuSheet::ColBunsho, 1);
    sheet.ClickButton(BaishuKakakuSheet::ColOnaji, 2);
    // This column has no remark button, so the click must leave the ditto mark just set in row 2
    // as it is.
    sheet.ClickButton(BaishuKakakuSheet::ColHyoka, 2);
    EXPECT_EQ(grid().cellText(BaishuKakakuSheet::ColBikou, 1), u("　補正内容は別紙のとおり"));
    EXPECT_EQ(grid().cellText(BaishuKakakuSheet::ColBikou, 2), u("　　　　　　〃　　　　　"));
}

TEST_F(BaishuKakakuSheetTest, ThePagesOfEachFormAndTheWorkbookNamedAfterTheLastArea) {
    const qint32 commercial = kase.addArea(3, u("普通商業地域"));
    const qint32 roadside = kase.addArea(3, u("郊外路線商業地域"));
    // A key that no area has, as when an area was deleted after it was chosen.
    const qint32 gone = 9999;
    const QString path = kase.folder.path();
    // The form and the area keys go in; the recorded report calls and the name for the workbook
    // are expected back.
    struct Case {
        BaishuKakakuForm form;
        QList<qint32> codes;
        QStringList calls;
        const char* stem;
    };
    // An unknown area is skipped without a call, and the name follows the last area found: the
    // third case ends with the unknown key and is still named after the roadside area. On Form9_2
    // the residential area gives －２, the ordinary commercial one －４ and the roadside one －５. Both
    // commercial areas record the same call, so the name alone tells them apart.
    const Case cases[] = {
        {BaishuKakakuForm::Form9_1,
         {kase.area, gone, commercial},
         {QStringLiteral("Print14 %1 3 %2").arg(kase.area).arg(path),
          QStringLiteral("Print14 %1 3 %2").arg(commercial).arg(path)},
         "様式第９号－１"},
        {BaishuKakakuForm::Form9_2,
         {kase.area, commercial},
         {QStringLiteral("Print15Single %1 1 3").arg(path), QStringLiteral("Print15Single %1 3 3").arg(path)},
         "様式第９号－４"},
        {BaishuKakakuForm::Form9_2,
         {commercial, roadside, gone},
         {QStringLiteral("Print15Single %1 3 3").arg(path), QStringLiteral("Print15Single %1 3 3").arg(path)},
         "様式第９号－５"},
        {BaishuKakakuForm::Form9_2, {roadside, kase.area}, {QStringLiteral("Print15Single %1 3 3").arg(path),
                                                            QStringLiteral("Print15Single %1 1 3").arg(path)},
         "様式第９号－２"},
        {BaishuKakakuForm::Form9_2, {gone}, {}, ""},
    };
    for (const Case& c : cases) {
        // A new list for each case, so the comparison covers both the calls and their order. When
        // no area is found the list stays empty and so does the name.
        QStringList calls;
        test::RecordingReport report(calls);
        EXPECT_EQ(AddBaishuKakakuPages(report, db(), path, c.form, c.codes, 3), u(c.stem));
        EXPECT_EQ(calls, c.calls) << c.stem;
    }
}

}  // namespace
