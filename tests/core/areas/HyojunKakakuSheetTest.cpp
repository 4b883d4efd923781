/*
 * Exercises the sheet that shows a case's areas as grid columns and their prices, points and
 * institutions as rows. A test opens the sheet on a case folder, loads it, edits cells as a user
 * would, reports an edit through Spd_Change where its follow-up work is wanted, and saves with
 * SaveSheet; results are then read back from the grid and straight from the database. The first
 * fixture builds areas and comparables by hand, while the second uses a ready-made case whose
 * parcels can be priced through the factor engine. Message boxes go to the test prompter, which
 * must be given its answer before the call that raises the box.
 */
#include "core/areas/HyojunKakakuSheet.h"

#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/ClsTOMTitle.h"
#include "support/CaseFolder.h"
#include "support/DbFixtures.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;
namespace row = pel::hyojunrow;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

TEST(HyojunPointTextTest, TheMiddleNumberIsLeftOutWhenItIsZeroThirteenOrTwenty) {
    struct Case {
        const char* no1;
        qint32 no2;
        qint32 no3;
        const char* shown;
    };
    // Number 2 values of 13, 20 and 0 vanish but the hyphen stays, giving 千代田-3. The neighbouring
    // value 12 is kept, and a zero in number 3 is still printed, as in 新宿12-0.
    for (const Case& c : {Case{"千代田", 5, 3, "千代田5-3"}, Case{"千代田", 13, 3, "千代田-3"},
                          Case{"港(都)", 20, 1, "港(都)-1"}, Case{"港", 0, 7, "港-7"}, Case{"新宿", 12, 0, "新宿12-0"}}) {
        EXPECT_EQ(HyojunPointText(u(c.no1), c.no2, c.no3), u(c.shown)) << c.shown;
    }
}

// Three areas stored out of their number order:
//   A (F_FUGOU 1): similar areas ア adopting a transaction case, イ a published point (priced
//       123,456), ウ another published point; イ also a benchmark point numbered with 13;
//       two acquired parcels (51,000 and 48,000) and a remaining parcel (90,000);
//   B (F_FUGOU 2): no similar area, no parcel;
//   C (F_FUGOU 3): a similar area whose published point is not in the comparables database.
class HyojunKakakuSheetTest : public AppTest {
protected:
    HyojunKakakuSheetTest() {
        const QString jiten = QStringLiteral("20240101");
        // The rows go in as C, A, B, so the order of insertion differs from that of F_FUGOU and a
        // sheet that skipped the sort would show its columns wrongly. Only A gets seed 1, which
        // makes its prices differ by one from the other two.
        c = area(3, 0);
        a = area(1, 1);
        b = area(2, 0);
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_KANTEI_A = ?, F_KANTEI_B = ? WHERE F_CODE = ?"),
                                {u("第一鑑定"), u("第二鑑定"), a});
        // The other areas get a different institution A, so a sheet that read each area's own
        // value would show 他社 in columns 2 and 3.
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_KANTEI_A = ? WHERE F_CODE <> ?"), {u("他社"), a});
        folder.addComparable(CaseFolder::kToriJirei, u("取－１"), 0, 1, QString());
        folder.addComparable(CaseFolder::kKouji, u("千代田"), 5, 3, jiten, 123456);
        folder.addComparable(CaseFolder::kKouji, u("港"), 1, 1, jiten, 99999);
        folder.addComparable(CaseFolder::kKijun, u("千代田(都)"), 13, 2, jiten, 87654);
        folder.addSimilarArea(a, 1, CaseFolder::kToriJirei, u("取－１"), 0, 1, QString());
        const qint32 i = folder.addSimilarArea(a, 2, CaseFolder::kKouji, u("千代田"), 5, 3, jiten);
        folder.addSimilarArea(a, 3, CaseFolder::kKouji, u("港"), 1, 1, jiten);
        // The stored point prices are set to 1, a value that cannot be mistaken for the looked-up
        // ones. If the sheet showed what T_RUIJI holds instead of pricing the points again, the 1
        // would appear.
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KIJUN_NO1 = ?, F_KIJUN_NO2 = 13, F_KIJUN_NO3 = 2, "
                                               "F_KIJUN_JITEN = ?, F_KOUJI_KAKAKU = 1, F_KIJUN_KAKAKU = 1 WHERE F_CODE = ?"),
                                {u("千代田(都)"), jiten, i});
        folder.addSimilarArea(c, 1, CaseFolder::kKouji, u("渋谷"), 2, 2, jiten);
        parcel(a, 51000, 0);
        parcel(a, 48000, 0);
        parcel(a, 90000, 2);
    }

    // Every price is a base of its own plus the seed, so a value that lands in the wrong row or
    // column is noticed: area(1, 1) has 60001 in F_HIJUN_KAKAKU and 61001 in F_SHUEKI_KAKAKU.
    // F_HYOJUN_FUGOU comes out as 12, 22 and 32.
    qint32 area(qint32 fugou, qint32 seed) {
        return folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", fugou},
                                                {"F_HYOJUN_FUGOU", fugou * 10 + 2},
                                                {"F_JYOKYO_KBN", u("A-%1").arg(fugou)},
                                                {"F_TOCHI_SYURUI", u("住宅地")},
                                                {"F_HIJUN_KAKAKU", 60000 + seed},
                                                {"F_SHUEKI_KAKAKU", 61000 + seed},
                                                {"F_SEKISAN_KAKAKU", 62000 + seed},
                                                {"F_KANTEI_KAKAKU_A", 63000 + seed},
                                                {"F_KANTEI_KAKAKU_B", 64000 + seed},
                                                {"F_SUITEI_KAKAKU", 65000 + seed},
                                                {"F_ZEN_JITEN_KAKAKU", 66000 + seed},
                                                {"F_HYOKA_KAKAKU", 67000 + seed}});
    }
    // A zanKbn of 0 makes an acquired parcel and 2 a remaining one.
    void parcel(qint32 owner, qint32 price, qint32 zanKbn) {
        folder.addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", owner}, {"F_BAISHU_KAKAKU", price}, {"F_ZAN_KBN", zanKbn}});
    }
    QString cell(qint32 col, qint32 r) { return sheet.grid().cellText(col, r); }
    QStringList rowTexts(qint32 r) {
        QStringList texts;
        for (qint32 col = 1; col <= sheet.grid().MaxCols(); ++col)
            texts << cell(col, r);
        return texts;
    }
    // The column name is spliced into the statement because SQL cannot bind an identifier; pass
    // literal column names only. The row code is bound.
    QVariant stored(qint32 code, const char* column) {
        return folder.osmira().scalar(QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(column)),
                                      {code});
    }
    // A failed ASSERT leaves this helper but not the test that called it, so after a failed Open
    // the test body would carry on with a sheet that was not loaded.
    void open() {
        ASSERT_TRUE(sheet.Open(folder.path()));
        sheet.Load();
    }

    // The folder is declared before the sheet, so the sheet is destroyed first, while the
    // databases it opened still exist.
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    HyojunKakakuSheet sheet;
    qint32 a = 0, b = 0, c = 0;
};

TEST_F(HyojunKakakuSheetTest, EachAreaIsAColumnInNumberOrderWithItsPricesAndPoints) {
    open();
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    ASSERT_EQ(sheet.grid().MaxCols(), 3);
    EXPECT_EQ(rowTexts(row::Code), (QStringList{QString::number(a), QString::number(b), QString::number(c)}));
    EXPECT_EQ(rowTexts(3), (QStringList{u("A-1"), u("A-2"), u("A-3")}));
    // The standard-land number is shown in full-width digits: the stored 12 appears as １２.
    EXPECT_EQ(rowTexts(row::HyojunFugou), (QStringList{u("１２"), u("２２"), u("３２")}));
    const QList<std::pair<qint32, QStringList>> prices{
        {6, {u("60001"), u("60000"), u("60000")}},  {7, {u("61001"), u("61000"), u("61000")}},
        {8, {u("62001"), u("62000"), u("62000")}},  {14, {u("63001"), u("63000"), u("63000")}},
        {16, {u("64001"), u("64000"), u("64000")}}, {17, {u("65001"), u("65000"), u("65000")}},
        {18, {u("66001"), u("66000"), u("66000")}}, {19, {u("67001"), u("67000"), u("67000")}}};
    for (const auto& [r, texts] : prices)
        EXPECT_EQ(rowTexts(r), texts) << "row " << r;

    // The first similar area by F_GYO with a point, priced afresh, cut by magnitude; a point the
    // comparables database has lost prices at 0.
    EXPECT_EQ(rowTexts(row::Kouji), (QStringList{u("千代田5-3"), QString(), u("渋谷2-2")}));
    // 123456 is cut to 123400 and 87654 to 87600: at these sizes the last two digits are dropped,
    // not rounded.
    EXPECT_EQ(rowTexts(row::KoujiKakaku), (QStringList{u("123400"), QString(), u("0")}));
    EXPECT_EQ(rowTexts(row::Kijun), (QStringList{u("千代田(都)-2"), QString(), QString()}));
    EXPECT_EQ(rowTexts(row::KijunKakaku), (QStringList{u("87600"), QString(), QString()}));

    // One pair of institutions for the case: the first area's.
    EXPECT_EQ(rowTexts(row::KanteiA), (QStringList{u("第一鑑定"), u("第一鑑定"), u("第一鑑定")}));
    EXPECT_EQ(rowTexts(row::KanteiB), (QStringList{u("第二鑑定"), u("第二鑑定"), u("第二鑑定")}));

    // Remaining parcels take no part in the range; an area without parcels shows 0.
    EXPECT_EQ(rowTexts(row::Saikou), (QStringList{u("51000"), u("0"), u("0")}));
    EXPECT_EQ(rowTexts(row::Saitei), (QStringList{u("48000"), u("0"), u("0")}));
}

TEST_F(HyojunKakakuSheetTest, OnlyTheEditableRowsTakeTypingAndTheInstitutionsOnlyInTheFirstColumn) {
    open();
    GridModel& grid = sheet.grid();
    EXPECT_TRUE(grid.rowHidden(row::Code));
    EXPECT_TRUE(grid.rowHidden(row::Mark));
    // Column 2 stands for the columns after the first. Walking the row table itself means that a
    // row added there is tested for its lock and colour without a change here.
    for (const HyojunKakakuRow& r : HyojunKakakuRows()) {
        SCOPED_TRACE(r.header);
        const bool typed = r.edit == HyojunKakakuRow::Edit::Editable || r.edit == HyojunKakakuRow::Edit::Valuation;
        EXPECT_EQ(!grid.cellLock(2, r.row), typed);
        EXPECT_EQ(!grid.cellLock(1, r.row), typed || r.edit == HyojunKakakuRow::Edit::FirstColumn);
        // The valuation row has a colour of its own, other typed rows are white, and the rest have
        // the locked shade. Rows open in the first column alone count as locked here, since column
        // 2 is being looked at.
        EXPECT_EQ(grid.cellBackColor(2, r.row),
                  r.edit == HyojunKakakuRow::Edit::Valuation ? 0xCECEFFu : typed ? 0xFFFFFFu : 0xFFF3E8u);
    }
    EXPECT_EQ(grid.cellBackColor(1, row::KanteiA), 0xFFFFFFu);
    EXPECT_FALSE(grid.userSetCellText(2, 6, u("1"))) << "the comparison price is shown only";
    // Nine digits are refused while -99999999 is taken, so the income price accepts negative
    // amounts down to eight digits.
    EXPECT_FALSE(grid.userSetCellText(1, 7, u("100000000"))) << "beyond the range";
    EXPECT_TRUE(grid.userSetCellText(1, 7, u("-99999999")));
}

TEST_F(HyojunKakakuSheetTest, ASaveWritesEveryColumnTheInstitutionsOfColumnOneAndTheRemarksButNeverRowSix) {
    folder.addTitle(u("令和"), 6, 4, 1);
    open();
    GridModel& grid = sheet.grid();
    // The trailing spaces stay in the grid but must be gone from the stored name, which shows that
    // trimming happens on saving.
    ASSERT_TRUE(grid.userSetCellText(1, row::KanteiA, u("新鑑定  ")));
    // Setting the cell does not by itself stand for the change event, so the test raises it; the
    // handler then copies the institution to every column.
    sheet.Spd_Change(1, row::KanteiA);
    EXPECT_EQ(rowTexts(row::KanteiA), (QStringList{u("新鑑定  "), u("新鑑定  "), u("新鑑定  ")}));
    // No change event is raised for these two cells, so their new values can reach the database
    // only because the save reads the grid.
    ASSERT_TRUE(grid.userSetCellText(2, 7, u("71000")));
    ASSERT_TRUE(grid.userSetCellText(3, 18, u("72000")));
    // C has no parcels, so the 73000 found later in F_TOUGAI_SAIKOU_KAKAKU must have come from
    // this cell: saving stores the shown range and does not work it out again.
    grid.setCellText(3, row::Saikou, u("73000"));
    // What the comparison-price sheet decided meanwhile stays.
    folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_HIJUN_KAKAKU = 5"));
    sheet.setRemarks(u("特記\r\n二行目"));

    EXPECT_TRUE(sheet.SaveSheet());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    for (qint32 code : {a, b, c}) {
        EXPECT_EQ(stored(code, "F_KANTEI_A").toString(), u("新鑑定"));
        EXPECT_EQ(stored(code, "F_KANTEI_B").toString(), u("第二鑑定"));
        EXPECT_EQ(stored(code, "F_HIJUN_KAKAKU").toInt(), 5);
    }
    EXPECT_EQ(stored(b, "F_SHUEKI_KAKAKU").toInt(), 71000);
    EXPECT_EQ(stored(c, "F_ZEN_JITEN_KAKAKU").toInt(), 72000);
    EXPECT_EQ(stored(c, "F_TOUGAI_SAIKOU_KAKAKU").toInt(), 73000);
    EXPECT_EQ(stored(a, "F_HYOKA_KAKAKU").toInt(), 67001);
    EXPECT_EQ(folder.osmira().scalar(QStringLiteral("SELECT F_CHOSHO_SONOTA FROM T_TITLE WHERE F_CODE = 1")).toString(),
              u("特記\r\n二行目"));

    // An area deleted meanwhile is passed over.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {b});
    // The grid still has a column for B, whose row is gone. The save must succeed all the same,
    // and the count of 2 shows that B is not inserted again.
    EXPECT_TRUE(sheet.SaveSheet());
    EXPECT_EQ(folder.count(QStringLiteral("T_JYOKYO")), 2);
}

TEST_F(HyojunKakakuSheetTest, ARefusedWriteFailsTheSaveAndWritesNothing) {
    folder.addTitle(u("令和"), 6, 4, 1);
    open();
    sheet.setRemarks(u("書かれない"));
    // This over-long name is what makes the write fail. The remarks set just before are valid, so
    // finding them unsaved shows that the whole save stands or falls together.
    sheet.grid().setCellText(1, row::KanteiB, QString(256, QLatin1Char('x')));
    // The answer is queued before the save because the error box is raised during it.
    app.prompter().answer(vbOK);
    EXPECT_FALSE(sheet.SaveSheet());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().title, u("原因不明ｴﾗｰ"));
    EXPECT_EQ(folder.osmira().scalar(QStringLiteral("SELECT F_CHOSHO_SONOTA FROM T_TITLE WHERE F_CODE = 1")).toString(),
              QString());
    EXPECT_EQ(stored(a, "F_KANTEI_B").toString(), u("第二鑑定"));
}

TEST_F(HyojunKakakuSheetTest, TheRemarksComeFromTheTitleRowAndAMissingRowIsNotCreated) {
    open();
    EXPECT_EQ(sheet.remarks(), QString());
    sheet.setRemarks(u("どこにも"));
    // The case has no title row here, so the remarks have nowhere to go: the save still reports
    // success and T_TITLE stays empty.
    EXPECT_TRUE(sheet.SaveSheet());
    EXPECT_EQ(folder.count(QStringLiteral("T_TITLE")), 0);

    folder.addTitle(u("令和"), 6, 4, 1);
    folder.osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_CHOSHO_SONOTA = ?"), {u("既存")});
    // A second sheet is used because the first one loaded its remarks before the title row
    // existed.
    HyojunKakakuSheet again;
    ASSERT_TRUE(again.Open(folder.path()));
    again.Load();
    EXPECT_EQ(again.remarks(), u("既存"));
}

TEST_F(HyojunKakakuSheetTest, AFolderThatIsNotTheProgramsOpensNothing) {
    // The application name in T_VER is what marks a folder as the program's own. On a mismatch
    // Open warns, returns false and leaves the sheet without a database.
    folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(sheet.Open(folder.path()));
    EXPECT_FALSE(sheet.dbPtr());
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_TRUE(app.prompter().boxes().first().text.contains(u("このﾌｧｲﾙは当ｼｽﾃﾑのﾌｧｲﾙではありません。")));
}

// The valuation re-prices the area's acquired parcels through the factor engine.
class HyojunKakakuRepriceTest : public AppTest {
protected:
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    HyojunKakakuSheet sheet;

    QVariant parcel(qint32 code) {
        return kase.folder.osmira().scalar(QStringLiteral("SELECT F_BAISHU_KAKAKU FROM T_TAISHO WHERE F_CODE = ?"), {code});
    }
};

TEST_F(HyojunKakakuRepriceTest, AChangedValuationIsSavedThenPricesTheAcquiredParcelsAndTheirRange) {
    // The second acquired parcel is rated 5 below the standard land; the remaining parcels carry
    // prices no re-pricing of acquired parcels may touch.
    kase.folder.osmira().execute(
        QStringLiteral("UPDATE T_TAISHO_HYOJUN SET F_SHUSEI_KAKUSA = -5 WHERE F_PARENT_CODE = ? AND F_KOMOKU_NAME = ?"),
        {kase.acquired2, u("地積")});
    // 99999 serves as a marker: finding it unchanged on a remaining parcel proves that the
    // re-pricing passed it by.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_TAISHO SET F_BAISHU_KAKAKU = 99999 WHERE F_ZAN_KBN = 2"));
    // This area has no acquired parcels and covers the empty range at the end of the test.
    const qint32 bare = kase.addArea(1, KakusaCase::youto(), 40000);
    ASSERT_TRUE(sheet.Open(kase.folder.path()));
    sheet.Load();
    ASSERT_EQ(sheet.grid().MaxCols(), 2);
    // The column is found by area code, so the test does not depend on how the two areas are
    // sorted. With two columns, 3 - col is the other one.
    const qint32 col = sheet.areaCode(1) == kase.area ? 1 : 2;

    // Row 7 is changed without raising its event. It is stored only because the valuation's change
    // saves the whole sheet before pricing.
    ASSERT_TRUE(sheet.grid().userSetCellText(col, 7, u("70000")));
    ASSERT_TRUE(sheet.grid().userSetCellText(col, row::Hyoka, u("60000")));
    sheet.Spd_Change(col, row::Hyoka);
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    const auto area = [&](const char* column) {
        return kase.folder.osmira().scalar(
            QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(column)), {kase.area});
    };
    EXPECT_EQ(area("F_SHUEKI_KAKAKU").toInt(), 70000) << "saved first";
    EXPECT_EQ(area("F_HYOKA_KAKAKU").toInt(), 60000);
    EXPECT_EQ(parcel(kase.acquired1).toInt(), 60000);
    // A rating of -5 takes five percent off the valuation: 60000 x 0.95 = 57000. The first parcel
    // has no such difference and gets the full 60000, so the two make up the new range.
    EXPECT_EQ(parcel(kase.acquired2).toInt(), 57000);
    EXPECT_EQ(parcel(kase.remaining1).toInt(), 99999);
    EXPECT_EQ(sheet.grid().cellText(col, row::Saikou), u("60000"));
    EXPECT_EQ(sheet.grid().cellText(col, row::Saitei), u("57000"));
    // The new highest price is written to the area's row as well as shown, with no separate call
    // to SaveSheet.
    EXPECT_EQ(area("F_TOUGAI_SAIKOU_KAKAKU").toInt(), 60000);

    // An area without acquired parcels shows 0 for both.
    const qint32 other = 3 - col;
    ASSERT_EQ(sheet.areaCode(other), bare);
    ASSERT_TRUE(sheet.grid().userSetCellText(other, row::Hyoka, u("41000")));
    sheet.Spd_Change(other, row::Hyoka);
    EXPECT_EQ(sheet.grid().cellText(other, row::Saikou), u("0"));
    EXPECT_EQ(sheet.grid().cellText(other, row::Saitei), u("0"));
}

// The valuation and the prices re-priced from it are one commit: a pricing that fails leaves
// the sheet's valuation unsaved as well.
TEST_F(HyojunKakakuRepriceTest, APricingThatFailsLeavesTheValuationUnsavedToo) {
    // The pricing inserts into T_TAISHO_HYOJUN, so this trigger makes it fail after the valuation
    // has been written. ABORT undoes just the failing statement and leaves the transaction open,
    // so the earlier valuation disappears only if the sheet rolls the transaction back.
    kase.folder.osmira().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON T_TAISHO_HYOJUN BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // Both databases are captured in full after the trigger is in place and before the sheet
    // opens, so the comparison also catches stray writes by Open or Load.
    const QString osmira = test::databaseRows(kase.folder.osmira());
    const QString hikaku = test::databaseRows(kase.folder.hikaku());
    ASSERT_TRUE(sheet.Open(kase.folder.path()));
    sheet.Load();
    const qint32 col = sheet.areaCode(1) == kase.area ? 1 : 2;
    ASSERT_TRUE(sheet.grid().userSetCellText(col, row::Hyoka, u("60000")));
    // The failure leaves Spd_Change as an exception, so a caller has to be ready for one.
    EXPECT_ANY_THROW(sheet.Spd_Change(col, row::Hyoka));
    EXPECT_EQ(test::databaseRows(kase.folder.osmira()), osmira);
    EXPECT_EQ(test::databaseRows(kase.folder.hikaku()), hikaku);
}

}  // namespace
