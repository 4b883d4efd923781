/*
 * Drives the price and rate sheet of one area against a test database. Opening an area fills three
 * grids and the boxes; an edited price or rate then flows into the formula texts, the totals and
 * the adopted rate; a save writes the area record, the grid rows and after them the comparables'
 * indexes. Grid 0 holds the published points, grid 1 the benchmark points and grid 2 the
 * appraisers' periods, and the stored rows carry the same numbers in F_KBN. The mapping between
 * boxes and record and the table of cards are checked without a sheet.
 */
#include "core/timeadjust/JitenShuseiSheet.h"

#include "core/common/MduMain.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/timeadjust/ClsJitenShusei.h"
#include "support/PriceSeriesFolder.h"
#include "support/TestApp.h"

#include <memory>

using namespace pel;
using test::PriceSeriesFolder;

namespace {

// The literals hold Japanese text, so they are read as UTF-8 whatever the locale of the machine.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The sheet over the fixture's calculator, loaded as the screen loads it.
class JitenShuseiSheetTest : public test::AppTest {
protected:
    // The order counts: app belongs to the base class and so exists before folder asks it for
    // paths, the calculator gets its folder before it loads, and the sheet is built last, over a
    // loaded calculator.
    JitenShuseiSheetTest()
        : folder(app.path(QStringLiteral("Case")), app.path(QStringLiteral("Card"))) {
        calc.DBPath(folder.path());
        calc.LoadData();
        sheet = std::make_unique<JitenShuseiSheet>(folder.osmira(), calc);
        sheet->SetupGrids();
    }
    // Cells are addressed column first, then row, as in userSetCellText.
    QString text(int g, int col, int row) { return sheet->spread(g).CellText(col, row).toString(); }
    double number(int g, int col, int row) { return NzVal(sheet->spread(g).CellText(col, row)); }
    // A grid column as "a b c".
    QString column(int g, int col) {
        QStringList out;
        // Rows count from 1 up to and including MaxRows. A blank cell still adds its separator,
        // and a grid without rows gives an empty string.
        for (int r = 1; r <= sheet->grid(g).MaxRows(); ++r)
            out << text(g, col, r);
        return out.join(QLatin1Char(' '));
    }
    // A column name cannot be a bound parameter, so it goes into the SQL text itself, while the
    // code is bound.
    QVariant stored(const char* column, qint32 code) {
        return folder.osmira().scalar(
            QStringLiteral("SELECT %1 FROM T_JYOKYO WHERE F_CODE = ?").arg(QLatin1String(column)), {code});
    }
    // The area's grid rows as one string that a test can compare whole; the sort by F_KBN and
    // F_ROW keeps that comparison stable. For example, 0/0/2/20180101//100000 is row 2 of grid 0,
    // with F_TO empty and a price of 100000.
    QString storedRows() {
        QStringList out;
        RecordsetPtr rs = folder.osmira().openSnapshot(
            QStringLiteral("SELECT * FROM T_JITENSHUSEICALC WHERE F_JYOKYO_CODE = ? ORDER BY F_KBN, F_ROW"),
            {folder.area1()});
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1/%2/%3/%4/%5/%6")
                       .arg(rs->value(QStringLiteral("F_KBN")).toInt())
                       .arg(rs->value(QStringLiteral("F_JITEN_KBN")).toInt())
                       .arg(rs->value(QStringLiteral("F_ROW")).toInt())
                       .arg(rs->value(QStringLiteral("F_FROM")).toString(), rs->value(QStringLiteral("F_TO")).toString())
                       .arg(rs->value(QStringLiteral("F_HENDO")).toDouble());
        return out.join(QLatin1Char(' '));
    }

    // Members are destroyed in reverse order, so the sheet goes before the calculator and the
    // folder it was built over. Keep this order.
    PriceSeriesFolder folder;
    ClsJitenShusei calc;
    std::unique_ptr<JitenShuseiSheet> sheet;
};

using JitenShuseiFieldsTest = test::AppTest;

// F_SAIYO counts from 1 and the option from 0: a stored 2 shows option 1 and puts the 2.5 of
// F_HENDO_KIJUN into both adopted-rate boxes. F_FIRSTROW_KBN is carried over without such a shift.
TEST_F(JitenShuseiFieldsTest, TheRecordFillsTheBoxesAndTheBoxesTheRecord) {
    struct Case {
        qint32 saiyo;      // F_SAIYO stored
        qint32 firstRow;   // F_FIRSTROW_KBN stored
        int option;        // adoption option shown
        double adopted;    // both adopted-rate boxes
        int firstOption;   // 開始行変動率 option shown
    };
    const Case cases[] = {
        {1, 0, 0, 1.5, 0},
        {2, 1, 1, 2.5, 1},
        {3, 1, 2, 3.5, 1},
        {0, 7, -1, 8.8, 1},  // neither: no option, the boxes and the option as they were
    };
    // 8.8 differs from the three rates stored below, so it can only show up in a box that was left
    // as it was.
    JitenShuseiFields before;
    before.numbers[kSaiyoRateBox] = 8.8;
    before.numbers[kNinteiRateBox] = 8.8;
    before.firstRowKbn = 1;
    for (const Case& t : cases) {
        ClsTOMJyokyo area;
        area.Clear();
        area.setCOLDATA(QStringLiteral("F_HENDO_KOUJI"), 1.5);
        area.setCOLDATA(QStringLiteral("F_HENDO_KIJUN"), 2.5);
        area.setCOLDATA(QStringLiteral("F_HENDO_KANTEISHI"), 3.5);
        area.setCOLDATA(QStringLiteral("F_SAIYO"), t.saiyo);
        area.setCOLDATA(QStringLiteral("F_FIRSTROW_KBN"), t.firstRow);
        // The print flags count from 0 and their columns from 01, so PRINT03 is element 2. The
        // seven columns not set here come out as true.
        area.setCOLDATA(QStringLiteral("F_JITENSHUSEI_PRINT03"), 0);
        const JitenShuseiFields f = JitenShuseiFieldsFromRecord(area, before);
        EXPECT_EQ(f.saiyo, t.option) << t.saiyo;
        EXPECT_EQ(f.numbers.value(kSaiyoRateBox), t.adopted) << t.saiyo;
        EXPECT_EQ(f.numbers.value(kNinteiRateBox), t.adopted) << t.saiyo;
        EXPECT_EQ(f.firstRowKbn, t.firstOption) << t.saiyo;
        EXPECT_EQ(f.numbers.value(14), 3.5);
        EXPECT_EQ(f.print, (std::array<bool, 8>{true, true, false, true, true, true, true, true}));
    }

    // Back into a record: the adopted source's rate as written, the options chosen, a set without a
    // choice keeping its column.
    JitenShuseiFields f;
    f.texts[5] = s("事例の動向");
    f.texts[16] = s("千代田5-3");
    f.texts[21] = s("計算式");
    // Box 9 is the benchmark total, the source that option 1 adopts, so -1.9 and not the 77 below
    // has to reach F_HENDO_NINTEI.
    f.numbers[9] = -1.9;
    f.numbers[kNinteiRateBox] = 77;  // shown only, never stored from the box
    f.saiyo = 1;
    f.lastRowKbn = 0;
    f.print.fill(true);
    f.print[6] = false;
    ClsTOMJyokyo area;
    area.Clear();
    // firstRowKbn keeps its default in f, which counts as no choice, so this 1 has to survive the
    // write. A lastRowKbn of 0 is a real choice and is stored.
    area.setCOLDATA(QStringLiteral("F_FIRSTROW_KBN"), 1);
    JitenShuseiFieldsToRecord(f, area);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_MEMO_RUIJI")).toString(), s("事例の動向"));
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_KOUJI_NO")).toString(), s("千代田5-3"));
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_MEMOCALC_KANTEISHI")).toString(), s("計算式"));
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_HENDO_NINTEI")).toDouble(), -1.9);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_SAIYO")).toInt(), 2);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_LASTROW_KBN")).toInt(), 0);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_FIRSTROW_KBN")).toInt(), 1);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_JITENSHUSEI_PRINT07")).toInt(), 0);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_JITENSHUSEI_PRINT08")).toInt(), 1);

    f.saiyo = -1;  // no adoption option: both columns keep their values
    // 4.4 matches neither box 9 nor the adopted-rate box, so a write from either would be noticed.
    area.setCOLDATA(QStringLiteral("F_HENDO_NINTEI"), 4.4);
    JitenShuseiFieldsToRecord(f, area);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_HENDO_NINTEI")).toDouble(), 4.4);
    EXPECT_EQ(area.COLDATA(QStringLiteral("F_SAIYO")).toInt(), 2);
}

// The position of a card gives neither its box nor its kind: card 3 uses note box 6 and card 4
// note box 3.
TEST(JitenShuseiCards, EachNoteButtonRegistersTheKindOfItsSource) {
    // Kind = note box + 1: 不動産鑑定士等 (card 3) is kind 7, 日本不動産研究所 (card 4) kind 4.
    const auto& cards = JitenShuseiCards();
    for (const JitenShuseiCard& card : cards)
        EXPECT_EQ(card.bunshoKbn, card.memoBox + 1) << card.title.toStdString();
    EXPECT_EQ(cards[3].bunshoKbn, 7);
    EXPECT_EQ(cards[4].bunshoKbn, 4);
    EXPECT_EQ(JitenShuseiPrintColumn(7), QStringLiteral("F_JITENSHUSEI_PRINT08"));
}

TEST_F(JitenShuseiSheetTest, LoadingTheCalculatorTouchesNothingAndOpeningShowsTheSeries) {
    EXPECT_EQ(sheet->grid(0).MaxRows(), 0) << "the calculator's loading events are let pass";
    // A code that is not found opens nothing, and openCode stays 0.
    EXPECT_FALSE(sheet->OpenJyokyo(999));
    EXPECT_EQ(sheet->openCode(), 0);

    ASSERT_TRUE(sheet->OpenJyokyo(folder.area1()));
    EXPECT_EQ(sheet->openCode(), folder.area1());
    // Column 1 holds the plain start date. Column 2 shows it in the Japanese era in grid 0 (2017
    // is Heisei 29, 2020 is Reiwa 2), but holds the end of the period in grid 2.
    EXPECT_EQ(column(0, 1), QStringLiteral("20170101 20180101 20190101 20200101"));
    EXPECT_EQ(column(0, 2), s("平成29年01月01日 平成30年01月01日 平成31年01月01日 令和02年01月01日"));
    EXPECT_EQ(column(1, 1), QStringLiteral("20160701 20170701 20180701 20190701"));
    EXPECT_EQ(column(2, 1), QStringLiteral("20170401 20180401 20190401"));
    EXPECT_EQ(column(2, 2), QStringLiteral("20180401 20190401 20200401"));
    // The stored prices, the rates the calculator derives (never on the first row, none past a
    // price of 0) …
    EXPECT_EQ(number(0, 3, 2), 100000);
    EXPECT_EQ(number(0, 3, 3), 103000);
    EXPECT_EQ(number(0, 4, 3), 3.0);
    EXPECT_EQ(text(0, 4, 1), QString());
    EXPECT_EQ(text(0, 4, 4), QString()) << "a year without a price";
    // … while the boxes keep what the area record holds.
    EXPECT_EQ(sheet->fields().texts.value(19), s("保存済み"));
    EXPECT_EQ(sheet->fields().numbers.value(8), 9.9);
    EXPECT_EQ(sheet->fields().saiyo, 0);

    // An area without comparables: no rows at all.
    ASSERT_TRUE(sheet->OpenJyokyo(folder.area2()));
    EXPECT_EQ(sheet->grid(0).MaxRows() + sheet->grid(1).MaxRows() + sheet->grid(2).MaxRows(), 0);
}

TEST_F(JitenShuseiSheetTest, PricesGiveRatesFormulaTotalAndTheAdoptedRate) {
    ASSERT_TRUE(sheet->OpenJyokyo(folder.area1()));
    int changes = 0;
    QObject::connect(sheet.get(), &JitenShuseiSheet::FieldsChanged, [&] { ++changes; });
    // Column 3 takes the price and column 4 shows the rate: 105000 ÷ 103000 is 1.0194, cut to 1.9.
    ASSERT_TRUE(sheet->grid(0).userSetCellText(3, 4, QStringLiteral("105000")));
    EXPECT_EQ(number(0, 4, 4), 1.9);
    // The year without a price counts as no change.
    EXPECT_EQ(sheet->fields().texts.value(19),
              QStringLiteral("( 1 + 0.000 ) = 1.000\r\n( 1 + 0.030 ) = 1.030\r\n( 1 + 0.019 ) = 1.019\r\n"
                             "( 1 + 0.019X3/12 ) = 1.004\r\n(1+0.000)X(1+0.030)X(1+0.019)X(1+0.004)-1 = 0.053"));
    // 1.000 × 1.030 × 1.019 × 1.004 is 1.0537, so the change is cut to 0.053 and shown as 5.3. The
    // newest rate is used a second time, for the 3 months up to the valuation date.
    EXPECT_EQ(sheet->fields().numbers.value(8), 5.3);
    EXPECT_EQ(sheet->fields().numbers.value(kSaiyoRateBox), 5.3) << "公示標準地 is adopted";
    EXPECT_EQ(sheet->fields().numbers.value(kNinteiRateBox), 5.3);
    // The edit rewrites the formula, the total and both adopted-rate boxes, yet the signal comes
    // once.
    EXPECT_EQ(changes, 1);

    // A price emptied: its own rate cell and the next one's go.
    ASSERT_TRUE(sheet->grid(0).userSetCellText(3, 3, QString()));
    // The rate in row 4 was measured against the price in row 3, so it cannot stand once that
    // price is gone.
    EXPECT_EQ(text(0, 4, 3), QString());
    EXPECT_EQ(number(0, 4, 4), 0.0);

    // Benchmark prices and appraiser rates reach their own boxes; the adopted rate stays.
    ASSERT_TRUE(sheet->grid(1).userSetCellText(3, 3, QStringLiteral("100000")));
    ASSERT_TRUE(sheet->grid(1).userSetCellText(3, 4, QStringLiteral("98100")));
    EXPECT_EQ(number(1, 4, 4), -1.9);
    ASSERT_TRUE(sheet->grid(2).userSetCellText(5, 3, QStringLiteral("2")));
    EXPECT_EQ(sheet->fields().numbers.value(14), 2.0);
    EXPECT_FALSE(sheet->fields().texts.value(21).isEmpty());
    // Option 0 adopts box 8, so the new totals of the other two sources must not reach the adopted
    // rate.
    EXPECT_EQ(sheet->fields().numbers.value(kSaiyoRateBox), sheet->fields().numbers.value(8))
        << "the adopted total follows";
}

TEST_F(JitenShuseiSheetTest, TheOptionsRebuildThePeriodsAndTheAdoptionHandsTheRatesOver) {
    ASSERT_TRUE(sheet->OpenJyokyo(folder.area1()));
    ASSERT_TRUE(sheet->grid(2).userSetCellText(5, 2, QStringLiteral("1.5")));
    ASSERT_TRUE(sheet->grid(2).userSetCellText(5, 3, QStringLiteral("2")));

    // 最終行変動率 keeps the rates and recomputes the total.
    sheet->clickLastRowKbn(0);
    EXPECT_EQ(number(2, 5, 3), 2.0);
    // 1.015 × 1.020 is 1.0353, cut to 3.5.
    EXPECT_EQ(sheet->fields().numbers.value(14), 3.5);

    // 不動産鑑定士等 adopted: the calculator holds the grid's rates again and the total is adopted.
    sheet->clickSaiyo(2);
    // The calculator is asked directly, by the start date of the period, because the grid alone
    // would not show whether the rates were handed over.
    EXPECT_EQ(calc.KanteishiHendoRitsu(sheet->area(), QStringLiteral("20190401")), 2.0);
    EXPECT_EQ(sheet->fields().numbers.value(kSaiyoRateBox), 3.5);
    EXPECT_EQ(sheet->fields().numbers.value(kNinteiRateBox), 3.5);

    // 開始行変動率 from the earliest case: the oldest period moves and every rate goes back to 0.
    sheet->clickFirstRowKbn(0);
    // The oldest period now starts at the earliest case, 10 September 2017, instead of 1 April.
    // The rebuilt periods start without rates, which also brings the total back to 0.
    EXPECT_EQ(column(2, 1), QStringLiteral("20170910 20180401 20190401"));
    EXPECT_EQ(column(2, 5), QStringLiteral("0.0 0.0 0.0"));
    EXPECT_EQ(sheet->fields().numbers.value(14), 0.0);
}

TEST_F(JitenShuseiSheetTest, ASaveWritesTheRecordAndEveryGridRowThenTheIndexes) {
    EXPECT_TRUE(sheet->SaveJitenShusei()) << "nothing open: nothing to write";
    ASSERT_TRUE(sheet->OpenJyokyo(folder.area1()));
    ASSERT_TRUE(sheet->grid(0).userSetCellText(3, 4, QStringLiteral("105000")));
    ASSERT_TRUE(sheet->grid(2).userSetCellText(5, 3, QStringLiteral("2")));
    // The rebuild drops the 2 entered in grid 2 but not the price in grid 0, so the rows saved
    // below must show 0 for the last period and 105000 for 2020.
    sheet->clickJitenKbn(0);  // rebuilt: the rates entered go
    ASSERT_TRUE(sheet->grid(2).userSetCellText(5, 1, QStringLiteral("-1.2")));
    sheet->setText(5, s("取引事例は横ばい"));
    sheet->setPrint(2, false);
    ASSERT_TRUE(sheet->SaveJitenShusei());

    // F_HENDO holds a price in the rows of grid 0 but a rate in those of grid 2. The
    // published-point rates are not among these rows, so the 1.9 seen after reopening is derived
    // again from the prices.
    EXPECT_EQ(storedRows(), QStringLiteral("0/0/1/20170101//0 0/0/2/20180101//100000 0/0/3/20190101//103000 "
                                           "0/0/4/20200101//105000 1/0/1/20160701//0 1/0/2/20170701//0 "
                                           "1/0/3/20180701//0 1/0/4/20190701//0 2/0/1/20170401/20180401/-1.2 "
                                           "2/0/2/20180401/20190401/0 2/0/3/20190401/20200401/0"));
    EXPECT_EQ(stored("F_MEMO_RUIJI", folder.area1()).toString(), s("取引事例は横ばい"));
    EXPECT_EQ(stored("F_HENDO_KOUJI", folder.area1()).toDouble(), 5.3);
    EXPECT_EQ(stored("F_HENDO_NINTEI", folder.area1()).toDouble(), 5.3);
    EXPECT_EQ(stored("F_JITENSHUSEI_PRINT03", folder.area1()).toInt(), 0);
    // The comparable priced on 1 January 2018 carries the published-point index.
    EXPECT_EQ(folder.osmira()
                  .scalar(QStringLiteral("SELECT F_KOUJI_JITENRITSU FROM T_RUIJI WHERE F_CODE = ?"), {folder.ruiji2018()})
                  .toDouble(),
              105.4);

    // Reopened from what is stored, the sheet shows the same.
    ClsJitenShusei again;
    again.DBPath(folder.path());
    again.LoadData();
    JitenShuseiSheet reopened(folder.osmira(), again);
    reopened.SetupGrids();
    ASSERT_TRUE(reopened.OpenJyokyo(folder.area1()));
    EXPECT_EQ(NzVal(reopened.spread(0).CellText(4, 4)), 1.9);
    EXPECT_EQ(NzVal(reopened.spread(2).CellText(5, 1)), -1.2);
    EXPECT_EQ(reopened.fields().texts.value(5), s("取引事例は横ばい"));
}

TEST_F(JitenShuseiSheetTest, AFailedWriteLeavesEveryRowAsItWasAndStoresNoIndex) {
    ASSERT_TRUE(sheet->OpenJyokyo(folder.area1()));
    const QString rowsBefore = storedRows();
    // A valid price edit comes first, so that there is a change which the failed save could have
    // left half written.
    ASSERT_TRUE(sheet->grid(0).userSetCellText(3, 4, QStringLiteral("105000")));
    sheet->setText(16, QString(300, QLatin1Char('x')));  // longer than F_KOUJI_NO holds
    EXPECT_FALSE(sheet->SaveJitenShusei());
    EXPECT_EQ(storedRows(), rowsBefore);
    EXPECT_EQ(stored("F_HENDO_KOUJI", folder.area1()).toDouble(), 9.9);
    // The index still at 0.0 shows that the indexes are stored only once the record and the rows
    // have been written.
    EXPECT_EQ(folder.osmira()
                  .scalar(QStringLiteral("SELECT F_KOUJI_JITENRITSU FROM T_RUIJI WHERE F_CODE = ?"), {folder.ruiji2018()})
                  .toDouble(),
              0.0);

    // The open area deleted meanwhile: nothing is written, and no index either.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {folder.area1()});
    // The overlong text is still in its box, yet the save succeeds, because there is no record
    // left to write it to. The row check still works, as storedRows reads T_JITENSHUSEICALC alone.
    EXPECT_TRUE(sheet->SaveJitenShusei());
    EXPECT_EQ(storedRows(), rowsBefore);
}

}  // namespace
