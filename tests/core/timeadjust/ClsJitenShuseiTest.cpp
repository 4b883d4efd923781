/*
 * Checks the calculator that turns an area's stored yearly prices and period rates into a change
 * in per cent and an index for each comparable. The fixture builds a case folder on disk, writes
 * the area, its similar areas and stored series rows, and only then loads a calculator over it,
 * because the calculator reads them while loading. Tests then query or change the series through
 * an area record that mirrors the stored row, and SaveData carries the indexes into the similar
 * areas and the area's own slots. The later tests cover that save, its rollback and a refused
 * load.
 */
#include "core/timeadjust/ClsJitenShusei.h"

#include "core/common/KnownErrors.h"
#include "core/platform/VbError.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/reference/ComparableRecord.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <memory>

using namespace pel;
using test::CaseFolder;

namespace {

// Japanese literals have to be decoded as UTF-8; a Latin-1 conversion would split each character
// into several.
QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Case folders with a valuation date in 令和 whose areas adopt published points (their case date
// is their price date), the stored series values, and the calculator over them.
class ClsJitenShuseiTest : public test::AppTest {
protected:
    // The masters come first, since the titles and the transaction case give their dates as an era
    // and a year of that era.
    void SetUp() override { test::loadMstCaches(app.path(QStringLiteral("Card"))); }

    // A new case folder with the valuation date "yyyymmdd" ("" gives a title without era) and one
    // area with its settings.
    void newFolder(const QString& kakakuJiten, qint32 saiyo = 3, qint32 jitenKbn = 0, qint32 firstRow = 1,
                   qint32 lastRow = 1) {
        m_folder = std::make_unique<CaseFolder>(app.path(QStringLiteral("Case%1").arg(++m_folders)));
        // The title takes a year of the era, so "20200401" becomes year 2020 - 2018 = 2, month 4,
        // day 1. The empty case passes the same numbers without an era, which leaves the era as
        // the only thing missing.
        if (kakakuJiten.isEmpty())
            m_folder->addTitle(QString(), 2, 4, 1);
        else
            m_folder->addTitle(s("令和"), kakakuJiten.left(4).toInt() - 2018, kakakuJiten.mid(4, 2).toInt(),
                               kakakuJiten.mid(6, 2).toInt());
        // Everything else keys on this code, so newFolder has to run before similarPoint,
        // storedRow or load.
        a = m_folder->addArea(1);
        m_folder->osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_SAIYO = ?, F_JITEN_KBN = ?, "
                                                  "F_FIRSTROW_KBN = ?, F_LASTROW_KBN = ? WHERE F_CODE = ?"),
                                   {saiyo, jitenKbn, firstRow, lastRow, a});
        // The calculator loads the row from the database, but its queries take an area record, so
        // the settings are written to both and have to agree. All five columns are set on every
        // call, so nothing of an earlier folder remains in them when a test loops over cases.
        record.setCOLDATA(QStringLiteral("F_CODE"), a);
        record.setCOLDATA(QStringLiteral("F_SAIYO"), saiyo);
        record.setCOLDATA(QStringLiteral("F_JITEN_KBN"), jitenKbn);
        record.setCOLDATA(QStringLiteral("F_FIRSTROW_KBN"), firstRow);
        record.setCOLDATA(QStringLiteral("F_LASTROW_KBN"), lastRow);
    }
    CaseFolder& folder() { return *m_folder; }
    // A similar area of the area adopting a new published point priced on "yyyymmdd".
    qint32 similarPoint(const QString& jiten) {
        // The number is part of the key that ties the similar area to its comparable, so both
        // calls must use the same one. It keeps rising across folders and gives each point of a
        // test its own key.
        const qint32 number = ++m_serial;
        folder().addComparable(CaseFolder::kKouji, s("千代田"), number, 1, jiten);
        return folder().addSimilarArea(a, number, CaseFolder::kKouji, s("千代田"), number, 1, jiten);
    }
    // A stored series value of the area.
    void storedRow(qint32 kbn, const QString& from, double hendo, const QString& to = QString(), qint32 jitenKbn = 0) {
        // F_HENDO means different things by kind: the tests store a price such as 100000 for
        // kKouji and a rate such as 12 for kKanteishi. Only the kKanteishi rows are given an end
        // date.
        folder().addCaseRow<ClsTOMJitenShuseiCalc>({{"F_JYOKYO_CODE", a},
                                                    {"F_KBN", kbn},
                                                    {"F_JITEN_KBN", jitenKbn},
                                                    {"F_FROM", from},
                                                    {"F_TO", to},
                                                    {"F_HENDO", hendo}});
    }
    // DBPath must be set before LoadData, and rows have to be stored before this call to be seen.
    // A new calculator each time means that no rate set in an earlier one carries over.
    std::unique_ptr<ClsJitenShusei> load() {
        auto calculator = std::make_unique<ClsJitenShusei>();
        calculator->DBPath(folder().path());
        calculator->LoadData();
        return calculator;
    }
    // The entries of a series as "start-end …".
    template <class Start, class End>
    QString entries(qint32 count, Start start, End end) {
        QStringList out;
        // Series entries are numbered from 1 and the count itself is a valid number.
        for (qint32 k = 1; k <= count; ++k)
            out << start(k) + QLatin1Char('-') + end(k);
        return out.join(QLatin1Char(' '));
    }
    QString periods(const ClsJitenShusei& calc) {
        return entries(
            calc.KanteishiCnt(record), [&](qint32 k) { return calc.StartYYMMKanteishi(record, k); },
            [&](qint32 k) { return calc.EndYYMMKanteishi(record, k); });
    }
    QVariant stored(const char* table, const char* column, qint32 code) {
        // Placeholders cannot stand for table or column names, so those are put into the text and
        // only the code is bound.
        return folder().osmira().scalar(
            QStringLiteral("SELECT %1 FROM %2 WHERE F_CODE = ?").arg(QLatin1String(column), QLatin1String(table)), {code});
    }

    // Numbers the folder paths: the new CaseFolder is built before the assignment destroys the old
    // one, so the two exist side by side for a moment and need different paths.
    int m_folders = 0;
    int m_serial = 0;
    std::unique_ptr<CaseFolder> m_folder;
    qint32 a = 0;
    ClsTOMJyokyo record;
};

// Covers how the three series choose their first and last entries. The earliest usable case is 10
// September 2017, although it is added second, so the order of the similar areas does not matter.
TEST_F(ClsJitenShuseiTest, TheSeriesRunFromTheAreasEarliestCaseToTheValuationDate) {
    newFolder(QStringLiteral("20200401"), 3, 0, 0);
    similarPoint(QStringLiteral("20181120"));
    similarPoint(QStringLiteral("20170910"));
    similarPoint(QStringLiteral("20170231"));  // no calendar date: no earliest case
    auto calc = load();
    const ClsJitenShusei& c = *calc;
    // Calendar years: the case of September 2017 opens the whole of 2017, and the last entry is
    // cut at the valuation date.
    EXPECT_EQ(entries(
                  c.KoujiCnt(record), [&](qint32 k) { return c.StartYYMMKouji(record, k); },
                  [&](qint32 k) { return c.EndYYMMKouji(record, k); }),
              QStringLiteral("20170101-20171231 20180101-20181231 20190101-20191231 20200101-20200401"));
    // Years from 1 July, beginning in the year before the case's own: a case in 2017 gives
    // 20160701, although 20170701 would already precede it.
    EXPECT_EQ(entries(
                  c.KijunCnt(record), [&](qint32 k) { return c.StartYYMMKijun(record, k); },
                  [&](qint32 k) { return c.EndYYMMKijun(record, k); }),
              QStringLiteral("20160701-20170630 20170701-20180630 20180701-20190630 20190701-20200401"));
    // These periods are counted back in years from the valuation date and share their boundary
    // days. With F_FIRSTROW_KBN 0 the oldest one starts at the case itself, here 10 September
    // 2017, and so is shorter than a year.
    EXPECT_EQ(periods(c), QStringLiteral("20170910-20180401 20180401-20190401 20190401-20200401"));
    // Numbers outside 1 to 3 are treated differently by the two ends: the start comes back empty,
    // while the end throws.
    EXPECT_EQ(c.StartYYMMKanteishi(record, 0), QString());
    EXPECT_EQ(c.StartYYMMKanteishi(record, 4), QString());
    EXPECT_THROW(c.EndYYMMKanteishi(record, 4), VbError);
    EXPECT_EQ(c.KoujiTotalHendo(record), 0.0);
    EXPECT_EQ(c.KoujiBun(record), QString()) << "nothing set yet";

    // A full first year rebuilds the periods, their rates back to 0.
    calc->setKanteishiHendoRitsu(record, QStringLiteral("20190401"), 2.0);
    int rebuilt = 0, recomputed = 0;
    // Connected only after the rate was set, so that the signals of that call are not counted.
    QObject::connect(calc.get(), &ClsJitenShusei::ChangeJitenKbn, [&] { ++rebuilt; });
    // Adds the rebuild count seen at that moment: a total raised before the rebuild adds 0 and one
    // raised after it adds 1. The sum of 1 therefore proves the order as well as the number.
    QObject::connect(calc.get(), &ClsJitenShusei::ChangeKanteishiHendo, [&] { recomputed += rebuilt; });
    record.setCOLDATA(QStringLiteral("F_FIRSTROW_KBN"), 1);
    calc->setFirstRowKbn(record);
    EXPECT_EQ(periods(c), QStringLiteral("20170401-20180401 20180401-20190401 20190401-20200401"));
    EXPECT_EQ(c.KanteishiHendoRitsu(record, QStringLiteral("20190401")), 0.0);
    EXPECT_EQ(rebuilt, 1);
    EXPECT_EQ(recomputed, 1) << "the total follows the rebuilt periods";
}

// The yearly series need only a dated case, but the periods are counted back from the valuation
// date and need both. Missing dates must give empty series and not make the load fail.
TEST_F(ClsJitenShuseiTest, WithoutAValuationDateOrADatedCaseThereAreNoPeriods) {
    struct Case {
        const char* kakakuJiten;
        const char* jiten;
        qint32 kouji, kijun, kanteishi;
    };
    const Case cases[] = {
        {"", "20190410", 1, 1, 0},          // loads; no periods without a valuation date
        {"20200401", "", 0, 0, 0},          // an undated case
        {"20200401", "20190230", 0, 0, 0},  // a date that is none of the calendar is skipped
    };
    for (const Case& t : cases) {
        newFolder(QLatin1String(t.kakakuJiten));
        similarPoint(QLatin1String(t.jiten));
        // Declared inside the loop so that the calculator is gone before the next pass replaces
        // the folder it was loaded from.
        std::unique_ptr<ClsJitenShusei> calc;
        ASSERT_NO_THROW(calc = load()) << t.kakakuJiten << " " << t.jiten;
        EXPECT_EQ(calc->KoujiCnt(record), t.kouji) << t.kakakuJiten << " " << t.jiten;
        EXPECT_EQ(calc->KijunCnt(record), t.kijun) << t.kakakuJiten << " " << t.jiten;
        EXPECT_EQ(calc->KanteishiCnt(record), t.kanteishi) << t.kakakuJiten << " " << t.jiten;
    }
}

// Follows one set of prices from the yearly rates through the printed formula to the stored index.
// F_SAIYO 1 makes the index follow this series.
TEST_F(ClsJitenShuseiTest, StoredPricesGiveRatesTotalAndTheIndexOfAPublishedPoint) {
    newFolder(QStringLiteral("20200401"), 1);
    const qint32 ruiji = similarPoint(QStringLiteral("20180101"));
    storedRow(ClsTOMJitenShuseiCalc::kKouji, QStringLiteral("20180101"), 100000);
    storedRow(ClsTOMJitenShuseiCalc::kKouji, QStringLiteral("20190101"), 103000);
    storedRow(ClsTOMJitenShuseiCalc::kKouji, QStringLiteral("20200101"), 105000);
    storedRow(ClsTOMJitenShuseiCalc::kKouji, QStringLiteral("20150101"), 90000);  // no such year
    auto calc = load();
    // The first year has no earlier price to compare with, so its rate is 0. The others are 103000
    // / 100000 = 3.0 per cent and 105000 / 103000 = 1.94, kept as 1.9.
    EXPECT_EQ(calc->KoujiHendo(record, QStringLiteral("20180101")), 0.0);
    EXPECT_EQ(calc->KoujiHendo(record, QStringLiteral("20190101")), 3.0);
    EXPECT_EQ(calc->KoujiHendo(record, QStringLiteral("20200101")), 1.9);
    EXPECT_EQ(calc->KoujiKakaku(record, QStringLiteral("20150101")), 0.0);
    // The valuation year has no following price, so the last rate is used again for its 3 months:
    // 1 + 0.019 x 3 / 12 = 1.00475, cut to 1.004. The product 1.030 x 1.019 x 1.004 - 1 = 0.0537
    // is likewise cut to 0.053, not rounded up.
    EXPECT_EQ(calc->KoujiBun(record), QStringLiteral("( 1 + 0.030 ) = 1.030\r\n( 1 + 0.019 ) = 1.019\r\n"
                                                     "( 1 + 0.019X3/12 ) = 1.004\r\n"
                                                     "(1+0.030)X(1+0.019)X(1+0.004)-1 = 0.053"));
    EXPECT_EQ(calc->KoujiTotalHendo(record), 5.3);
    // The index is not simply 100 plus the total: it is 105.4 where the total is 5.3.
    EXPECT_EQ(calc->Index(QStringLiteral("20180101"), record), 105.4);
    // The period table: each year with the change to the next, the valuation year's 3 months.
    ASSERT_EQ(calc->GetJitenShuseiHendoArrayCnt(record), 3);
    EXPECT_EQ(calc->GetJitenShuseiHendoStartDate(3), 20200101);
    EXPECT_EQ(calc->GetJitenShuseiHendoEndDate(3), 20200401);
    // Shifted by one against KoujiHendo: row 1 is the year 2018 and holds the 3.0 that KoujiHendo
    // gives for 2019.
    EXPECT_EQ(calc->GetJitenShuseiHendoRitsu(1), 3.0);
    EXPECT_EQ(calc->GetHendoTBLJitenMonthCnt(3), 3);
    // Two whole years and the 3 months of 2020: 12 + 12 + 3.
    EXPECT_EQ(calc->GetHendoTBLlnTotalMonth(), 27);

    calc->SaveData(true);
    EXPECT_EQ(stored("T_RUIJI", "F_KOUJI_JITENRITSU", ruiji).toDouble(), 105.4);
}

// The years of this series run from July to June, so the part of the last one that falls after
// December gets its own line in the formula. Prices are set through the calculator here, not
// stored beforehand, which also exercises the change signal.
TEST_F(ClsJitenShuseiTest, TheBenchmarkYearPastDecemberHasALineOfItsOwn) {
    newFolder(QStringLiteral("20200401"), 2);
    similarPoint(QStringLiteral("20180101"));
    auto calc = load();
    int changes = 0;
    QObject::connect(calc.get(), &ClsJitenShusei::ChangeKijunHendo, [&](const ClsTOMJyokyo& r) {
        // Counts a signal only if it passes on the very record the caller gave, not a copy.
        changes += &r == &record;
    });
    calc->setKijunKakaku(record, QStringLiteral("20170701"), 100000);
    calc->setKijunKakaku(record, QStringLiteral("20180701"), 103000);
    calc->setKijunKakaku(record, QStringLiteral("20190701"), 101000);
    calc->setKijunKakaku(record, QStringLiteral("20190702"), 1);  // starts nothing: still raised
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(calc->KijunHendo(record, QStringLiteral("20180701")), 3.0);
    // 101000 / 103000 is a fall of 1.94 per cent. Negative values are cut towards zero: -0.019 x 3
    // / 12 = -0.00475 appears as -0.004 in the formula below.
    EXPECT_EQ(calc->KijunHendo(record, QStringLiteral("20190701")), -1.9);
    // From 1 July 2019 to 1 April 2020 are 9 months: a whole second half of 2019, then 3 months.
    EXPECT_TRUE(calc->KijunBun(record).contains(QStringLiteral("\r\n(1+-0.019X3/12)-1 = -0.004")))
        << calc->KijunBun(record).toStdString();
}

// F_JITEN_KBN selects the way of counting months, and the index shows which was used: 100 + 12 x
// 11 / 12 = 111 for 0 and 100 + 12 x 12 / 12 = 112 for 1. F_LASTROW_KBN makes no difference in
// this single period.
TEST_F(ClsJitenShuseiTest, OneYearPeriodsCountMonthsAsTheyAreAndPairedPeriodsByTheirHalves) {
    // One period, 31 March 2019 to 31 March 2020, rate 12; the case of 10 April 2019 has 11 months
    // to its end counted as they are (Mo2) and 12 counted by halves (Mo1).
    struct Case {
        qint32 jitenKbn;
        qint32 lastRow;
        double index;
    };
    const Case cases[] = {{0, 1, 111.0}, {0, 0, 111.0}, {1, 1, 112.0}, {1, 0, 112.0}};
    for (const Case& t : cases) {
        newFolder(QStringLiteral("20200331"), 3, t.jitenKbn, 1, t.lastRow);
        const qint32 ruiji = similarPoint(QStringLiteral("20190410"));
        storedRow(ClsTOMJitenShuseiCalc::kKanteishi, QStringLiteral("20190331"), 12, QStringLiteral("20200331"),
                  t.jitenKbn);
        auto calc = load();
        ASSERT_EQ(periods(*calc), QStringLiteral("20190331-20200331"));
        EXPECT_EQ(calc->KanteishiHendoRitsu(record, QStringLiteral("20190331")), 12.0);
        // The indexes are filled in by SaveData, so it has to run before the similar area is read;
        // with false they reach only the loaded records.
        calc->SaveData(false);
        EXPECT_EQ(calc->RuijiObj(record, 1)->COLDATA(QStringLiteral("F_KOUJI_JITENRITSU")).toDouble(), t.index)
            << t.jitenKbn << " " << t.lastRow;
        // A case dated on the valuation date itself lies in no one-year period and gets 0, whereas
        // paired periods include their end and give 100, no change.
        EXPECT_EQ(calc->Index(QStringLiteral("20200331"), record), t.jitenKbn == 0 ? 0.0 : 100.0)
            << "one-year periods leave out their end";
        (void)ruiji;
    }
}

// A stored row is matched by its start, its end and its F_JITEN_KBN together. If the end is one
// day off or the interval differs, the period reads 0 and not the old rate, so rates do not
// survive a change of the periods they were entered for.
TEST_F(ClsJitenShuseiTest, AStoredRateAppliesOnlyToItsPeriodAndInterval) {
    struct Case {
        const char* to;
        qint32 rowJitenKbn;
        double rate;
    };
    const Case cases[] = {{"20200331", 0, 12.0}, {"20200401", 0, 0.0}, {"20200331", 1, 0.0}};
    for (const Case& t : cases) {
        newFolder(QStringLiteral("20200331"));
        similarPoint(QStringLiteral("20190410"));
        storedRow(ClsTOMJitenShuseiCalc::kKanteishi, QStringLiteral("20190331"), 12, QLatin1String(t.to),
                  t.rowJitenKbn);
        auto calc = load();
        EXPECT_EQ(calc->KanteishiHendoRitsu(record, QStringLiteral("20190331")), t.rate) << t.to << t.rowJitenKbn;
    }
}

// Adds an area that names comparables in its own slots besides the similar area, so that one save
// has rows of two tables to write. The period of 12 per cent from 31 March 2019 to 31 March 2020
// gives indexes that are easy to work out by hand.
class ClsJitenShuseiSavingTest : public ClsJitenShuseiTest {
protected:
    void SetUp() override {
        ClsJitenShuseiTest::SetUp();
        newFolder(QStringLiteral("20200331"));
        ruiji = similarPoint(QStringLiteral("20190410"));
        // The area adopts the point in its own slot and names a transaction case twice.
        folder().addComparable(CaseFolder::kToriJirei, s("東"), 0, 7, QString());
        folder().hikaku().execute(QStringLiteral("UPDATE T_TORIJIREI SET F_JIREI_JITEN_ERA = ?, F_JIREI_JITEN_YY = 1, "
                                                 "F_JIREI_JITEN_MM = 10, F_JIREI_JITEN_DD = 1"),
                                  {s("令和")});
        // Slots 01 and 04 hold the same key on purpose: a save that stopped at the first slot
        // found would leave 04 without its index.
        folder().osmira().execute(
            QStringLiteral("UPDATE T_JYOKYO SET F_KOUJI_NO1 = ?, F_KOUJI_NO2 = 1, F_KOUJI_NO3 = 1, "
                           "F_KOUJI_JITEN = '20190410', F_TJIREI_01_NO1 = ?, F_TJIREI_01_NO2 = 7, "
                           "F_TJIREI_04_NO1 = ?, F_TJIREI_04_NO2 = 7 WHERE F_CODE = ?"),
            {s("千代田"), s("東"), s("東"), a});
        storedRow(ClsTOMJitenShuseiCalc::kKanteishi, QStringLiteral("20190331"), 12, QStringLiteral("20200331"));
    }
    // The similar area's index first, then the area's slots: the published point, transaction 01
    // and transaction 04.
    QString rates() {
        QStringList out;
        out << stored("T_RUIJI", "F_KOUJI_JITENRITSU", ruiji).toString();
        for (const char* column : {"F_KOUJI_JITENRITSU", "F_TJ01_JITENRITSU", "F_TJ04_JITENRITSU"})
            out << stored("T_JYOKYO", column, a).toString();
        return out.join(QLatin1Char(' '));
    }
    qint32 ruiji = 0;
};

// The point of 10 April 2019 has 11 months to the end and gets 111 both in the similar area and in
// the area's slot.
TEST_F(ClsJitenShuseiSavingTest, SavingStoresTheIndexInEverySlotNamingTheCase) {
    auto calc = load();
    calc->SaveData(true);
    // 1 October 2019 (令和元年) to 31 March 2020: 5 months as they are, of 12, at 12 per cent.
    EXPECT_EQ(rates(), QStringLiteral("111 111 105 105"));
}

// With false the save still works on the loaded records, but neither table may change.
TEST_F(ClsJitenShuseiSavingTest, WithoutTheUpdateFlagNothingStoredChanges) {
    const QString before = rates();
    auto calc = load();
    calc->SaveData(false);
    EXPECT_EQ(rates(), before);
    // Slots 01 and 04 name the same case and still count as two records.
    EXPECT_EQ(calc->KinrinHikakuCnt(record), 3) << "one record a slot, transaction slots first";
    EXPECT_EQ(calc->KinrinDataKbn(record, 2), casekind::kToriJirei);
    EXPECT_EQ(calc->KinrinDataKbn(record, 3), casekind::kKouji);
    EXPECT_EQ(calc->KinrinHikakuDataObj(record, 3)->COLDATA(QStringLiteral("F_JITEN")).toString(),
              QStringLiteral("20190410"));
}

// SaveData(true) writes both tables in one transaction. The similar area would already hold 111
// when the area's update is refused, so finding the old values proves the rollback.
TEST_F(ClsJitenShuseiSavingTest, AFailureHalfWayLeavesTheDatabaseAsItWas) {
    // ABORT undoes only the refused statement, so SQLite does not take back the earlier writes by
    // itself. The trigger is created here because the fixture's SetUp updates T_JYOKYO too.
    folder().osmira().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON T_JYOKYO "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    const QString before = rates();
    auto calc = load();
    EXPECT_ANY_THROW(calc->SaveData(true));
    EXPECT_EQ(rates(), before) << "the similar area, written first, is rolled back";
}

// The opening says nothing; the load raises the ownership warning, naming the file, for the
// handler of the user's act to say once.
TEST_F(ClsJitenShuseiTest, ACaseDatabaseOfAnotherProgramIsClosedAndTheLoadRaisesItsWarning) {
    newFolder(QStringLiteral("20200401"));
    folder().osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    folder().close();
    ClsJitenShusei calc;
    calc.DBPath(folder().path());
    // Setting the path must not bring up a message box either.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    try {
        calc.LoadData();
        // Records a failure without throwing, so the handler below sees only what LoadData raised.
        ADD_FAILURE() << "the load went on";
    } catch (const VbError& e) {
        EXPECT_TRUE(isKnownCause(e));
        EXPECT_TRUE(knownCauseText(e).startsWith(folder().file(QStringLiteral("Osmira.MDB")))) << e.what();
        EXPECT_TRUE(knownCauseText(e).endsWith(QString::fromUtf8("指定し直してください。(ｱﾌﾟﾘｹｰｼｮﾝが違います)")))
            << e.what();
    }
}

}  // namespace
