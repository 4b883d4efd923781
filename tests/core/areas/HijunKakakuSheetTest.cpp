/*
 * Drives the price sheet of an area from the stored rows to the grid, the saved decision and the
 * printed pages. The fixture fills a case folder with one area, its similar areas and the
 * comparables they adopt; the tests read the area back, append the comparable rows and compare
 * whole rows as single lines of text. Prices are recomputed from the stored inputs on the way, so
 * stale values are planted to show which of the two is used. Saving and printing are checked for
 * what they do when a row is missing, and saving also when the database refuses.
 */
#include "core/areas/HijunKakakuSheet.h"

#include "core/common/ClaSpread.h"
#include "core/platform/grid/GridColor.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>
#include <memory>

using namespace pel;
using pel::test::CaseFolder;

namespace {

// Point dates are stored as eight digits, year, month and day; this one is shown on the sheet as
// 令和06年01月01日.
const QString kKoujiJiten = QStringLiteral("20240101");

// An invalid QVariant stands for a cell that was never filled. It differs from an empty text:
// line() writes it as "-", while an empty text leaves nothing between the bars.
QVariant none() {
    return QVariant();
}

// One neighbourhood area (標準地番号 7) whose three similar areas, stored out of F_GYO order, adopt
// (ア) a transaction case, (イ) a published point on 建付地, (ウ) a benchmark point numbered with
// 番号2 5. The similar-area rows hold stale prices (1) that the sheet must not show or write.
class HijunKakakuSheetTest : public test::AppTest {
protected:
    // Runs before each test, so a test may delete or change rows without harm to the next. The
    // order matters: the area's code must be known before similar areas can be hung on it, and
    // each UPDATE without a WHERE relies on its table holding a single row at that moment.
    HijunKakakuSheetTest() {
        // The eras the points' price dates are written in.
        test::loadMstCaches(app.path(QStringLiteral("Card")));
        area = folder.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", 1},
                                                {"F_HYOJUN_FUGOU", 7},
                                                {"F_CHIIKI_KBN", 1},
                                                {"F_YOUTO_NAME", QStringLiteral("標準住宅地域")},
                                                {"F_HYOJUN_SHOZAI", QStringLiteral("港区芝１－１")},
                                                {"F_TOCHI_SYURUI", QStringLiteral("宅地")},
                                                {"F_KOUBO_CHIMOKU", QStringLiteral("宅地")},
                                                {"F_GENKYOU_CHIMOKU", QStringLiteral("宅地")},
                                                {"F_KEIJYOU", QStringLiteral("長方形")},
                                                {"F_CHISEKI", 150.5},
                                                {"F_SETUMEN_DOURO", QStringLiteral("南6m市道")},
                                                {"F_BIKO", QStringLiteral("備考欄")},
                                                {"F_HIJUN_KAKAKU", 180000},
                                                {"F_HIJUN_RIYU", QStringLiteral("公示地を重視")}});
        // The arguments 0 and 7 are the two parts that follow the number: 0 is left out, giving
        // T1-7, while 5 and 3 of the benchmark point below give 基1-5-3. The transaction case gets
        // no date here, as its date is kept in the era, year, month and day columns set next.
        tori = folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T1"), 0, 7, QString(), 100000);
        // The 事情補正 of 0 means not entered, and the sheet must count it as 100. District code 3
        // differs from the area's own 1, so the sheet's 商業地域 can come only from the comparable.
        folder.hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI SET F_JIREI_JIJYO_HOSEI = 0, F_JIREI_TATE_KBN = 1, "
                                               "F_JIREI_JITEN_ERA = '令和', F_JIREI_JITEN_YY = 5, F_JIREI_JITEN_MM = 4, "
                                               "F_JIREI_JITEN_DD = 1, F_SHOZAI = '取引所在', F_CHIIKI_KBN = 3, "
                                               "F_CHISEKI = 99.5, F_BIKO = '取引備考'"));
        folder.addComparable(CaseFolder::kKouji, QStringLiteral("公1"), 0, 3, kKoujiJiten, 200000);
        // Of the three comparables just this one is 建付地, the 類型 that puts a number in column 8;
        // the other rows show " － " there.
        folder.hikaku().execute(QStringLiteral("UPDATE T_KOUJI SET F_KOUKI_RUIKEI = '建付地', F_SHOZAI = '公示所在'"));
        folder.addComparable(CaseFolder::kKijun, QStringLiteral("基1"), 5, 3, QStringLiteral("20240701"), 300000);
        folder.hikaku().execute(QStringLiteral("UPDATE T_KIJUN SET F_KOUKI_RUIKEI = '更地'"));

        // The slots are filled in the order 3, 1, 2, so rows coming back as T1, 公1, 基1 prove the
        // sorting by F_GYO.
        kijunRow = folder.addSimilarArea(area, 3, CaseFolder::kKijun, QStringLiteral("基1"), 5, 3, QStringLiteral("20240701"));
        toriRow = folder.addSimilarArea(area, 1, CaseFolder::kToriJirei, QStringLiteral("T1"), 0, 7, QString());
        koujiRow = folder.addSimilarArea(area, 2, CaseFolder::kKouji, QStringLiteral("公1"), 0, 3, kKoujiJiten);
        // Part of the similar-area rows: the inputs of the standardised prices.
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_TJ01_JITENRITSU = 103.5, F_TJ01_SHUSEI_KAKUSA = -5, "
                                               "F_CHIIKI_SHUSEI_KAKUSA = 10, F_TJ01_KAKAKU = 1 WHERE F_CODE = ?"),
                                {toriRow});
        // The rate of 0 is planted to be counted as 100; multiplied in as it stands, it would make
        // the price 0. The two differentials have the transaction case's signs reversed, so mixing
        // up the individual and the regional one changes the result.
        folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_SHUSEI_KAKUSA = 10, F_CHIIKI_SHUSEI_KAKUSA = -5, "
                                               "F_KOUJI_JITENRITSU = 0, F_KOUJI_KAKAKU = 1 WHERE F_CODE = ?"),
                                {koujiRow});
    }

    // Reads the area from the database at each call, so a check after a save sees what was stored
    // and not an object kept in memory. The result of the read is checked with EXPECT, because the
    // ASSERT macros of GoogleTest cannot be used in a function that returns a value.
    std::unique_ptr<ClsTOMJyokyo> areaRecord() {
        auto rec = std::make_unique<ClsTOMJyokyo>();
        EXPECT_TRUE(ReadHijunKakakuArea(folder.osmira(), area, *rec));
        return rec;
    }
    // AppendHijunKakakuComparables adds to the list it is given and returns the average; the list
    // starts empty here, so it holds the comparables alone. The average is handed on only when the
    // caller passes a pointer.
    QList<HijunKakakuRow> comparables(double* average = nullptr) {
        QList<HijunKakakuRow> rows;
        const double avg = AppendHijunKakakuComparables(folder.osmira(), folder.hikaku(), *areaRecord(), rows);
        if (average)
            *average = avg;
        return rows;
    }
    // The cells as one line: texts as they are, numbers after "#", empty cells as "-".
    static std::string cells(const HijunKakakuRow& row, std::initializer_list<int> cols) {
        // Both overloads build the same form of line, one from a sheet row and chosen columns, the
        // other from the expected values. A failed comparison then shows all the cells of the row
        // at once.
        QStringList v;
        for (int col : cols)
            v << line(row.cell(col));
        return v.join(QLatin1Char('|')).toStdString();
    }
    static std::string cells(const QList<QVariant>& values) {
        QStringList v;
        for (const QVariant& value : values)
            v << line(value);
        return v.join(QLatin1Char('|')).toStdString();
    }
    static QString line(const QVariant& value) {
        // The "#" keeps the number 100 apart from the text "100", so a cell of the wrong type
        // fails the comparison. Numbers are written with Qt's default of six significant digits:
        // 119842 appears in full, but a fraction behind it would be dropped from the comparison.
        if (!value.isValid())
            return QStringLiteral("-");
        if (value.typeId() == QMetaType::QString)
            return value.toString();
        return QLatin1Char('#') + QString::number(value.toDouble());
    }

    // The initialiser may use app because the base class is constructed before the members, and
    // the folder is open by the time the constructor's body adds rows to it.
    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 area = 0, tori = 0, toriRow = 0, koujiRow = 0, kijunRow = 0;
};

TEST_F(HijunKakakuSheetTest, EachSimilarAreaGivesItsRowInSlotRowOrderWithThePricesRecomputedAndNotSaved) {
    double average = 0;
    // Both the rows and the average come from one call, so they are checked against the same
    // computation.
    const QList<HijunKakakuRow> rows = comparables(&average);
    ASSERT_EQ(rows.size(), 3);

    // Columns 1, 2, 3, 4 (standardised price), 5 (price), 6 (事情補正), 7 (rate), 8 (建付減価),
    // 9 (individual), 10 (regional), 14.
    const std::initializer_list<int> shown{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14};
    const QString sim = QStringLiteral("類似地域");
    // (ア) transaction case: 100,000 × 103.5 % ÷ 95 % × 110 % → 119,842, the regional
    // differential applied in a similar area; its 事情補正 not entered (0) shows as the 100 it
    // counts as.
    EXPECT_EQ(cells(rows[0], shown),
              cells(QList<QVariant>{QStringLiteral("標-7"), QStringLiteral("T1-7"), QStringLiteral("令和05年04月01日"), 119842.0,
                               100000.0, QStringLiteral("100.00"), 103.5, QStringLiteral(" － "), 95.0,
                               QStringLiteral("110.00"), sim}));
    // (イ) published point: 200,000 ÷ 110 % × 95 %, a rate of 0 counting as 100 → 172,727, and
    // shown as the 100 it counts as; its 番号2 0 is left out of the number; 建付地 carries 100 in
    // the hidden column.
    EXPECT_EQ(cells(rows[1], shown),
              cells(QList<QVariant>{QStringLiteral("標-7"), QStringLiteral("公1-3"), QStringLiteral("令和06年01月01日"), 172727.0,
                               200000.0, QStringLiteral("100.00"), 100.0, 100.0, 110.0, QStringLiteral("95.00"), sim}));
    // (ウ) benchmark point with 番号2 5; another 類型 carries " － ".
    EXPECT_EQ(cells(rows[2], shown),
              cells(QList<QVariant>{QStringLiteral("標-7"), QStringLiteral("基1-5-3"), QStringLiteral("令和06年07月01日"), 300000.0,
                               300000.0, QStringLiteral("100.00"), 100.0, QStringLiteral(" － "), 100.0,
                               QStringLiteral("100.00"), sim}));
    // Address, district, land area and remarks come from the comparable's own record. The land
    // area is expected as the text 99.5 and not as a number, unlike the price columns.
    EXPECT_EQ(cells(rows[0], {11, 12, 18, 20}),
              cells(QList<QVariant>{QStringLiteral("取引所在"), QStringLiteral("商業地域"), QStringLiteral("99.5"),
                               QStringLiteral("取引備考")}));

    // (119,842 + 172,727 + 300,000) ÷ 3 = 197,523.
    EXPECT_EQ(average, 197523);
    // The planted price of 1 must still be stored after the sheet has shown 119,842: building the
    // rows recomputes prices but writes nothing back.
    EXPECT_EQ(folder.osmira().scalar(QStringLiteral("SELECT F_TJ01_KAKAKU FROM T_RUIJI WHERE F_CODE = ?"), {toriRow}).toDouble(), 1);
    EXPECT_EQ(folder.osmira().scalar(QStringLiteral("SELECT F_KOUJI_KAKAKU FROM T_RUIJI WHERE F_CODE = ?"), {koujiRow}).toDouble(), 1);
}

TEST_F(HijunKakakuSheetTest, AComparableThatHasGoneKeepsItsRowWithOnlyTheSimilarAreasCells) {
    // Only the transaction and the published point go. The benchmark point stays, so rows with and
    // without a comparable are built in the same run.
    folder.hikaku().execute(QStringLiteral("DELETE FROM T_TORIJIREI"));
    folder.hikaku().execute(QStringLiteral("DELETE FROM T_KOUJI"));
    const QList<HijunKakakuRow> rows = comparables();
    ASSERT_EQ(rows.size(), 3);
    const std::initializer_list<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    // The number, rate and differentials are still known from the similar-area row. The price in
    // column 5 is gone with the comparable, so the standardised price comes out as 0, neither
    // empty nor the stale 1. The date is empty too, since a transaction case keeps it only in its
    // own record.
    EXPECT_EQ(cells(rows[0], all),
              cells(QList<QVariant>{QStringLiteral("標-7"), QStringLiteral("T1-7"), none(), 0.0, none(), none(), 103.5, none(),
                               95.0, QStringLiteral("110.00"), none(), none(), none(), QStringLiteral("類似地域"), none(),
                               none(), none(), none(), none(), none()}));
    // A point's date and 事情補正 come from the similar-area row.
    EXPECT_EQ(cells(rows[1], all),
              cells(QList<QVariant>{QStringLiteral("標-7"), QStringLiteral("公1-3"), QStringLiteral("令和06年01月01日"), 0.0, none(),
                               QStringLiteral("100.00"), 100.0, none(), 110.0, QStringLiteral("95.00"), none(), none(), none(),
                               QStringLiteral("類似地域"), none(), none(), none(), none(), none(), none()}));
}

TEST_F(HijunKakakuSheetTest, TheStandardLandRowDescribesTheArea) {
    // Column 2 carries the 標-7 that the comparables show in column 1, which ties them to this row.
    // The date is passed in by the caller, and columns 4 to 10 stay empty because the standard
    // land has no comparable to be priced from.
    const HijunKakakuRow row = HijunKakakuStandardRow(*areaRecord(), QStringLiteral("令和06年04月01日"));
    EXPECT_EQ(cells(row, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}),
              cells(QList<QVariant>{QStringLiteral("7"), QStringLiteral("標-7"), QStringLiteral("令和06年04月01日"), none(), none(),
                               none(), none(), none(), none(), none(), QStringLiteral("港区芝１－１"), QStringLiteral("住宅地域"),
                               QStringLiteral("宅地"), QStringLiteral("近隣地域"), QStringLiteral("宅地"), QStringLiteral("宅地"),
                               QStringLiteral("長方形"), QStringLiteral("150.5"), QStringLiteral("南6m市道"),
                               QStringLiteral("備考欄")}));
    // The guide line is put together from the area's number 1, the name of district code 1 and the
    // stored name of the use.
    EXPECT_EQ(HijunKakakuGuide(*areaRecord()), QStringLiteral("近隣地域：1『住宅地域：標準住宅地域』"));
}

// The standard land's 価格時点 is the case's valuation date when it has one; a date not set (no
// era, or a year, month or day of 0) shows nothing, never a date such as "令和1235年00月00日".
TEST_F(HijunKakakuSheetTest, AValuationDateNotSetShowsNothing) {
    struct Case {
        const char* name;
        const char* era;
        int year, month, day;
        const char* shown;
    };
    // Apart from the whole date, each case lacks one part, or two in the 1235 case, so a check
    // that looks at the era or the year alone would let one of them through.
    const Case cases[] = {
        {"a whole date", "令和", 6, 4, 1, "令和06年04月01日"},
        {"month and day 0", "令和", 1235, 0, 0, ""},
        {"day 0", "令和", 6, 4, 0, ""},
        {"month 0", "令和", 6, 0, 1, ""},
        {"year 0", "令和", 0, 4, 1, ""},
        {"no era", "", 6, 4, 1, ""},
    };
    for (const Case& c : cases) {
        // Names the case in the message of a failure, since all of them fail at the same line.
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so that no date part is carried over from the one before.
        ClsTOMTitle title;
        title.setCOLDATA(QStringLiteral("F_JITEN_ERA"), QString::fromUtf8(c.era));
        title.setCOLDATA(QStringLiteral("F_JITEN_YEAR"), c.year);
        title.setCOLDATA(QStringLiteral("F_JITEN_MONTH"), c.month);
        title.setCOLDATA(QStringLiteral("F_JITEN_DAY"), c.day);
        // The expected text is held as UTF-8 bytes and must be decoded as such; an empty literal
        // becomes an empty text, equal to what an unset date gives.
        EXPECT_EQ(HijunKakakuJiten(title), QString::fromUtf8(c.shown));
    }
}

TEST_F(HijunKakakuSheetTest, TheAverageCountsEachSimilarAreaWithARowOnceAndCutsToTheYen) {
    // A second area: two published points at 100,000 and 110,001 and a similar area whose slot
    // was cleared.
    const qint32 other = folder.addArea(2);
    folder.addComparable(CaseFolder::kKouji, QStringLiteral("公2"), 0, 1, kKoujiJiten, 100000);
    folder.addComparable(CaseFolder::kKouji, QStringLiteral("公3"), 0, 1, kKoujiJiten, 110001);
    folder.addSimilarArea(other, 1, CaseFolder::kKouji, QStringLiteral("公2"), 0, 1, kKoujiJiten);
    folder.addSimilarArea(other, 2, CaseFolder::kKouji, QStringLiteral("公3"), 0, 1, kKoujiJiten);
    // This row names an area and a slot but adopts no comparable. It must give no sheet row and
    // must not be counted: (100,000 + 110,001) ÷ 2 = 105,000.5, cut to 105,000, whereas a divisor
    // of 3 would give 70,000.
    folder.addCaseRow<ClsTOMRuiji>({{"F_JYOKYO_CODE", other}, {"F_GYO", 3}});
    ClsTOMJyokyo rec;
    ASSERT_TRUE(ReadHijunKakakuArea(folder.osmira(), other, rec));
    QList<HijunKakakuRow> rows;
    EXPECT_EQ(AppendHijunKakakuComparables(folder.osmira(), folder.hikaku(), rec, rows), 105000);
    // The list has two rows for three similar areas, so the cleared slot leaves no blank row
    // behind.
    EXPECT_EQ(rows.size(), 2);

    // The same rule on bare lists of prices. An empty list gives 0 without a division, and 299,999
    // ÷ 3 = 99,999.67 shows that a fraction above one half is cut as well.
    const struct {
        QList<double> prices;
        double average;
    } cases[] = {
        {{}, 0},
        {{100000, 110001}, 105000},
        {{100000, 100001}, 100000},  // 100,000.5 is cut, not rounded
        {{99999, 100000, 100000}, 99999},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HijunKakakuAverage(c.prices), c.average) << c.prices.size();
}

TEST_F(HijunKakakuSheetTest, AnAreaWithoutSimilarAreasHasNoComparablesAndAverageNought) {
    // The fixture's own area has three similar areas in the same tables, so an empty result also
    // shows that the rows are picked by area.
    const qint32 lone = folder.addArea(3);
    ClsTOMJyokyo rec;
    ASSERT_TRUE(ReadHijunKakakuArea(folder.osmira(), lone, rec));
    QList<HijunKakakuRow> rows;
    EXPECT_EQ(AppendHijunKakakuComparables(folder.osmira(), folder.hikaku(), rec, rows), 0);
    EXPECT_TRUE(rows.isEmpty());
}

TEST_F(HijunKakakuSheetTest, TheGridShowsRowHeadersTextsInNumberColumnsAndStartsEmptyWhenLaidOutAgain) {
    GridModel grid;
    ClaSpread spd;
    // Ties the spread to the grid model: what the layout and the rows do through spd is then read
    // from grid.
    spd.StartObject(grid);
    LayOutHijunKakakuGrid(spd);
    EXPECT_EQ(grid.MaxCols(), 20);
    EXPECT_EQ(grid.MaxRows(), 0);
    EXPECT_TRUE(grid.colHidden(8));
    EXPECT_EQ(grid.colsFrozen(), 2);
    // Cells are addressed column first, then row. Row 0 holds the column headers and column 0 the
    // row headers.
    EXPECT_EQ(grid.cellText(4, 0), QStringLiteral("試算価格 (円/㎡)"));

    // The comparables are added twice to get beyond the three slots an area has here: 1 + 3 + 3 =
    // 7 rows. The standard row comes first, as the headers below expect.
    QList<HijunKakakuRow> rows{HijunKakakuStandardRow(*areaRecord(), QString())};
    rows << comparables() << comparables();  // seven rows
    AppendHijunKakakuRows(spd, rows);
    ASSERT_EQ(grid.MaxRows(), 7);
    // Row 1 is headed 標 and the next three イ, ロ and ハ. The fifth row, the first of the repeated
    // comparables, has no letter left and stays blank.
    EXPECT_EQ((QStringList{grid.cellText(0, 1), grid.cellText(0, 2), grid.cellText(0, 3), grid.cellText(0, 4),
                           grid.cellText(0, 5)}),
              (QStringList{QStringLiteral("標"), QStringLiteral("イ"), QStringLiteral("ロ"), QStringLiteral("ハ"), QString()}));
    // displayText gives the cell as it is drawn, with the separator of thousands. Row 2 is the
    // transaction case, since the standard land takes row 1.
    EXPECT_EQ(grid.displayText(4, 2), QStringLiteral("119,842"));
    EXPECT_EQ(grid.cellText(6, 3), QStringLiteral("100.00"));
    // Column 8 holds a text in one row and a number in the next. Both must survive, the number 100
    // of the 建付地 point in row 3 being written as 100.00.
    EXPECT_EQ(grid.cellText(8, 2), QStringLiteral(" － "));
    EXPECT_EQ(grid.cellText(8, 3), QStringLiteral("100.00"));
    EXPECT_TRUE(grid.cellLock(5, 6));
    // Checked at the last column of the last row, so a colour set on part of the grid only would
    // be noticed.
    EXPECT_EQ(grid.cellForeColor(20, 7), vbBlue);

    // Laying out again must drop the seven rows; otherwise those of the next area would be
    // appended below the old ones.
    LayOutHijunKakakuGrid(spd);
    EXPECT_EQ(grid.MaxRows(), 0);
}

TEST_F(HijunKakakuSheetTest, TheSaveWritesTheDecisionAloneAndFailsOnAFailedReadOrWrite) {
    EXPECT_TRUE(SaveHijunKakaku(folder.osmira(), area, {123456, QStringLiteral("取引事例を重視した。")}));
    // Read anew after the save, so the checks below see the stored row.
    const auto rec = areaRecord();
    EXPECT_EQ(HijunKakakuDecisionOf(*rec).price, 123456);
    EXPECT_EQ(HijunKakakuDecisionOf(*rec).reason, QStringLiteral("取引事例を重視した。"));
    // A column outside the decision must keep its value; a save that wrote a nearly empty record
    // over the row would lose it.
    EXPECT_EQ(rec->COLDATA(QStringLiteral("F_HYOJUN_SHOZAI")).toString(), QStringLiteral("港区芝１－１"));

    // A row gone has nothing to save onto: nothing written, and no failure.
    EXPECT_TRUE(SaveHijunKakaku(folder.osmira(), area + 100, {1, QStringLiteral("x")}));
    // Still one area: saving to a code that has no row must not insert one.
    EXPECT_EQ(folder.count(QStringLiteral("T_JYOKYO")), 1);

    // A write the database refuses is a failure, the row as it was.
    folder.osmira().execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE UPDATE ON T_JYOKYO BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger raises an error before any UPDATE of the table, and the statement is undone. The
    // error has to reach the caller as an exception, because a plain true would look the same as
    // the row gone above.
    EXPECT_ANY_THROW(SaveHijunKakaku(folder.osmira(), area, {1, QStringLiteral("x")}));
    // Neither the price of 1 nor part of the record has been written; the first decision stands.
    EXPECT_EQ(HijunKakakuDecisionOf(*areaRecord()).price, 123456);

    // A read that fails is never taken for a row that has gone.
    folder.osmira().execute(QStringLiteral("ALTER TABLE T_JYOKYO RENAME TO T_GONE"));
    // With the table renamed, reading the area itself fails. This must throw, as returning true
    // here would tell the user that the decision was saved.
    EXPECT_ANY_THROW(SaveHijunKakaku(folder.osmira(), area, {1, QStringLiteral("x")}));
}

TEST_F(HijunKakakuSheetTest, PrintPagesWalkTheAreasInOrderAndAMissingAreaStopsOnlyFormsOtherThan4_2) {
    const qint32 second = folder.addArea(2);
    const qint32 third = folder.addArea(3);
    // A code ten above the newest one, which none of the three areas has.
    const qint32 gone = third + 10;
    ClsJitenShuseiT calc;
    // A missing area ends the run for the other forms: areas before it are printed, those after it
    // are not, and the result is false. Form 4-2 passes over it and goes on, giving two pages for
    // three codes. The number after Print03 goes 1, 2, 1 over three areas, and an empty list
    // counts as complete.
    const struct {
        HijunKakakuForm form;
        QList<qint32> codes;
        bool complete;
        QStringList calls;
    } cases[] = {
        {HijunKakakuForm::Form3, {area, second, third}, true, {"Print03 1", "Print03 2", "Print03 1"}},
        {HijunKakakuForm::Form3, {area, gone, third}, false, {"Print03 1"}},
        {HijunKakakuForm::Form4_1, {third, area}, true, {"Print04", "Print04"}},
        {HijunKakakuForm::Form4_1, {gone, area}, false, {}},
        {HijunKakakuForm::Form5, {second}, true, {"Print06"}},
        {HijunKakakuForm::Form5, {}, true, {}},
        {HijunKakakuForm::Form4_2, {area, gone, third}, true, {"Print05 1", "Print05 1"}},
    };
    for (const auto& c : cases) {
        // The report notes its calls in this list instead of printing. Each case has its own, so
        // the pages of one case are not counted in the next.
        QStringList calls;
        test::RecordingReport report(calls);
        // Stays true for form 4-2, whose function is called without a result to take over.
        bool complete = true;
        if (c.form == HijunKakakuForm::Form4_2)
            AddHijunKakakuJitenPages(report, folder.osmira(), calc, c.codes, 1);
        else
            complete = AddHijunKakakuPages(report, folder.osmira(), c.form, c.codes);
        // The form's stem is added to the message to tell which case failed.
        EXPECT_EQ(complete, c.complete) << HijunKakakuStem(c.form).toStdString();
        EXPECT_EQ(calls, c.calls) << HijunKakakuStem(c.form).toStdString();
    }
}

TEST(HijunKakakuTools, ElevenToolsFourWorkbooksAndTheFormStems) {
    QStringList workbooks;
    // Indexed by the form's enumerator, so the values must run from 0 to 3; a fifth form would
    // need a longer array. The counts expected below, 3 + 3 + 2 + 3, make the eleven tools of the
    // test's name.
    int byForm[4] = {0, 0, 0, 0};
    for (const HijunKakakuPrintTool& tool : HijunKakakuPrintTools()) {
        ++byForm[int(tool.form)];
        // Print mode 3 marks the tools that make a workbook. Their ids are gathered in the order
        // of the tool list, so that order is checked too.
        if (tool.ePrintMode == 3)
            workbooks << tool.id;
        EXPECT_FALSE(tool.form == HijunKakakuForm::Form4_2 && tool.ePrintMode == 0) << "form 4-2 is not printed";
    }
    EXPECT_EQ(workbooks, (QStringList{"ID_FILE_EXCEL", "ID_FILE_EXCEL_JI", "ID_FILE_EXCEL_H", "ID_FILE_EXCEL_CARD"}));
    EXPECT_EQ((QList<int>{byForm[0], byForm[1], byForm[2], byForm[3]}), (QList<int>{3, 3, 2, 3}));
    // The stems are compared literally, including the full-width digits and the full-width dash of
    // 4-1 and 4-2, which are easily mistyped as their narrow forms.
    EXPECT_EQ((QStringList{HijunKakakuStem(HijunKakakuForm::Form3), HijunKakakuStem(HijunKakakuForm::Form4_1),
                           HijunKakakuStem(HijunKakakuForm::Form4_2), HijunKakakuStem(HijunKakakuForm::Form5)}),
              (QStringList{QStringLiteral("様式第３号"), QStringLiteral("様式第４号－１"), QStringLiteral("様式第４号－２"),
                           QStringLiteral("様式第５号")}));
}

}  // namespace
