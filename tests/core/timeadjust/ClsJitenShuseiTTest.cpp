#include "core/timeadjust/ClsJitenShuseiT.h"

#include "core/common/KnownErrors.h"
#include "core/platform/VbError.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/shell/TitlePage.h"
#include "core/timeadjust/HendoPeriodRows.h"
#include "support/CaseFolder.h"
#include "support/HendoCase.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <map>
#include <memory>
#include <vector>

using namespace pel;
using test::CaseFolder;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Case folders with a valuation date in 令和, areas, similar areas and comparables with their case
// dates, and the calculator over them.
class ClsJitenShuseiTTest : public test::AppTest {
protected:
    void SetUp() override { test::loadMstCaches(app.path(QStringLiteral("Card"))); }
    void TearDown() override {
        setJitenShuseiCalculatorFactory(nullptr);
        AppTest::TearDown();
    }

    // A new case folder with the valuation date "yyyymmdd" (令和; "" gives a title without era).
    CaseFolder& newFolder(const QString& kakakuJiten) {
        m_folder = std::make_unique<CaseFolder>(app.path(QStringLiteral("Case%1").arg(++m_folders)));
        if (kakakuJiten.isEmpty())
            m_folder->addTitle(QString(), 6, 4, 1);
        else
            m_folder->addTitle(s("令和"), kakakuJiten.left(4).toInt() - 2018, kakakuJiten.mid(4, 2).toInt(),
                               kakakuJiten.mid(6, 2).toInt());
        return *m_folder;
    }
    CaseFolder& folder() { return *m_folder; }

    // An area with its period settings.
    qint32 area(qint32 firstRow = 1, qint32 lastRow = 1) {
        const qint32 code = folder().addArea(qint32(folder().count(QStringLiteral("T_JYOKYO"))) + 1);
        folder().osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_FIRSTROW_KBN = ?, F_LASTROW_KBN = ? WHERE F_CODE = ?"),
                                  {firstRow, lastRow, code});
        return code;
    }
    // A comparable of the kind dated "yyyymmdd" in 令和 ("" leaves it undated; a day past the
    // month's end is kept as given).
    void comparable(qint32 kind, const QString& number1, qint32 number2, qint32 number3, const QString& jiten,
                    const QString& caseDate) {
        const qint32 code = folder().addComparable(kind, number1, number2, number3, jiten);
        if (!caseDate.isEmpty())
            setCaseDate(kind, code, caseDate);
    }
    void setCaseDate(qint32 kind, qint32 code, const QString& caseDate) {
        static const char* const tables[] = {"", "T_KOUJI", "T_KIJUN", "T_TORIJIREI", "T_SHUEKI"};
        folder().hikaku().execute(QStringLiteral("UPDATE %1 SET F_JIREI_JITEN_ERA = ?, F_JIREI_JITEN_YY = ?, "
                                                 "F_JIREI_JITEN_MM = ?, F_JIREI_JITEN_DD = ? WHERE F_CODE = ?")
                                      .arg(QLatin1String(tables[kind])),
                                  {caseDate.isEmpty() ? QString() : s("令和"), caseDate.left(4).toInt() - 2018,
                                   caseDate.mid(4, 2).toInt(), caseDate.mid(6, 2).toInt(), code});
    }
    // The valuation date "yyyymmdd" in 令和; "" leaves the era empty.
    void setKakakuJiten(const QString& kakakuJiten) {
        folder().osmira().execute(QStringLiteral("UPDATE T_TITLE SET F_JITEN_ERA = ?, F_JITEN_YEAR = ?, "
                                                 "F_JITEN_MONTH = ?, F_JITEN_DAY = ?"),
                                  {kakakuJiten.isEmpty() ? QString() : s("令和"), kakakuJiten.left(4).toInt() - 2018,
                                   kakakuJiten.mid(4, 2).toInt(), kakakuJiten.mid(6, 2).toInt()});
    }
    // A similar area of the area adopting, in transaction slot 1, a new transaction case of that date.
    qint32 similarCase(qint32 areaCode, const QString& number1, const QString& caseDate) {
        const qint32 serial = ++m_serial;
        comparable(CaseFolder::kToriJirei, number1, 0, serial, QString(), caseDate);
        return folder().addSimilarArea(areaCode, qint32(folder().count(QStringLiteral("T_RUIJI"))) + 1,
                                       CaseFolder::kToriJirei, number1, 0, serial, QString());
    }
    void savePeriod(qint32 areaCode, const QString& from, double nintei, const QStringList& starts) {
        ASSERT_TRUE(test::saveHendoPeriod(folder().osmira(), areaCode, from, nintei, starts));
    }

    std::unique_ptr<ClsJitenShuseiT> load() {
        auto calculator = std::make_unique<ClsJitenShuseiT>();
        calculator->DBPath(folder().path());
        calculator->LoadData();
        return calculator;
    }
    // An area record naming the area, as callers hand it to the calculator.
    const ClsTOMJyokyo& areaRecord(qint32 code) {
        std::unique_ptr<ClsTOMJyokyo>& record = m_records[code];
        if (!record) {
            record = std::make_unique<ClsTOMJyokyo>();
            record->setCOLDATA(QStringLiteral("F_CODE"), code);
        }
        return *record;
    }
    // The periods of the area as "start-end …".
    static QString periods(const ClsJitenShuseiT& calc, const ClsTOMJyokyo& record) {
        QStringList out;
        for (qint32 k = 1; k <= calc.KanteishiCnt(record); ++k)
            out << calc.StartYYMMKanteishi(record, k) + QLatin1Char('-') + calc.EndYYMMKanteishi(record, k);
        return out.join(QLatin1Char(' '));
    }
    // The period table of the last computation as "months×factor …".
    static QString table(const ClsJitenShuseiT& calc) {
        QStringList out;
        for (qint32 k = 1; k <= calc.GetJitenShuseiHendoArrayCnt(ClsTOMJyokyo()); ++k)
            out << QStringLiteral("%1x%2").arg(calc.GetHendoTBLJitenMonthCnt(k)).arg(calc.GetHendoTBLdJitenRitu(k));
        return out.join(QLatin1Char(' '));
    }
    QVariant stored(const QString& table, const QString& column, qint32 code) {
        return folder().osmira().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE F_CODE = ?").arg(column, table), {code});
    }

    int m_folders = 0;
    int m_serial = 0;
    std::unique_ptr<CaseFolder> m_folder;
    std::map<qint32, std::unique_ptr<ClsTOMJyokyo>> m_records;
};

TEST_F(ClsJitenShuseiTTest, PeriodsRunBackAYearAtATimeToTheEarliestCaseOfTheFolder) {
    struct Case {
        const char* name;
        const char* kakakuJiten;
        const char* earliest;
        qint32 firstRow;
        const char* periods;
    };
    const Case cases[] = {
        {"full first year", "20240401", "20210915", 1, "20230401-20240401 20220401-20230401 20210401-20220401"},
        {"from the earliest case", "20240401", "20210915", 0, "20230401-20240401 20220401-20230401 20210915-20220401"},
        {"exactly one year", "20240401", "20230401", 1, "20230401-20240401"},
        {"exactly one year, from the case", "20240401", "20230401", 0, "20230401-20240401"},
        {"29 February", "20240229", "20220601", 1, "20230228-20240229 20220228-20230228"},
        {"29 February, from the case", "20240229", "20220601", 0, "20230228-20240229 20220601-20230228"},
    };
    // One folder: the settings of each case are written over the last one's.
    newFolder(QStringLiteral("20240401"));
    const qint32 withCase = area();
    similarCase(withCase, s("東"), QStringLiteral("20230401"));
    const qint32 without = area();  // the earliest case is the folder's, not the area's
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setKakakuJiten(QString::fromLatin1(c.kakakuJiten));
        setCaseDate(CaseFolder::kToriJirei, 1, QString::fromLatin1(c.earliest));
        folder().osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_FIRSTROW_KBN = ?"), {c.firstRow});
        auto calc = load();
        EXPECT_EQ(calc->KakakuJiten(), QString::fromLatin1(c.kakakuJiten));
        EXPECT_EQ(periods(*calc, areaRecord(withCase)), QString::fromLatin1(c.periods));
        EXPECT_EQ(periods(*calc, areaRecord(without)), QString::fromLatin1(c.periods));
        EXPECT_EQ(calc->StartNendoKanteishi(areaRecord(withCase), 1), QString::fromLatin1(c.periods).left(4));
    }
}

TEST_F(ClsJitenShuseiTTest, WithoutAValuationDateOrADatedCaseAnAreaHasNoPeriodsAndIndex0) {
    struct Case {
        const char* name;
        const char* kakakuJiten;
        const char* caseDate;
    };
    const Case cases[] = {
        {"no dated case", "20240401", ""},
        {"a case date that is no calendar date", "20240401", "20230230"},
        {"no valuation date", "", "20230401"},
    };
    newFolder(QStringLiteral("20240401"));
    const qint32 code = area();
    const qint32 similar = similarCase(code, s("東"), QString());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setKakakuJiten(QString::fromLatin1(c.kakakuJiten));
        setCaseDate(CaseFolder::kToriJirei, 1, QString::fromLatin1(c.caseDate));
        folder().osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_TJ01_JITENRITSU = 55"));
        std::unique_ptr<ClsJitenShuseiT> calc;
        ASSERT_NO_THROW(calc = load());
        const ClsTOMJyokyo& record = areaRecord(code);
        EXPECT_EQ(calc->KanteishiCnt(record), 0);
        EXPECT_EQ(calc->StartYYMMKanteishi(record, 1), QString());
        EXPECT_EQ(calc->StartNendoKanteishi(record, 1), QString());
        EXPECT_EQ(calc->GetHendoTBL(QStringLiteral("20230401"), record), 0);
        EXPECT_EQ(calc->GetJitenShuseiHendoArrayCnt(record), 0);
        EXPECT_EQ(calc->GetHendoTBLdTotalJiten(), 0.0);
        calc->SaveData(true);
        EXPECT_EQ(stored(QStringLiteral("T_RUIJI"), QStringLiteral("F_TJ01_JITENRITSU"), similar).toDouble(), 0.0);
    }
}

// Valuation date 1 April 2024, earliest case 15 September 2021: periods from 2023, 2022 and 2021.
TEST_F(ClsJitenShuseiTTest, TheIndexCarriesTheCaseDateToTheValuationDate) {
    newFolder(QStringLiteral("20240401"));
    const qint32 code = area();
    similarCase(code, s("東"), QStringLiteral("20210915"));
    auto calc = load();
    const ClsTOMJyokyo& record = areaRecord(code);
    calc->setNinteiHendo(record, QStringLiteral("2023"), 2.3);
    calc->setNinteiHendo(record, QStringLiteral("2022"), -1.5);

    struct Case {
        const char* name;
        const char* date;
        double index;
        const char* table;  // months × factor of the periods up to the case's
        qint32 totalMonths;
    };
    const Case cases[] = {
        {"a case in the second period", "20220920", 101.53, "12x1.023 6x0.9925 0x0", 18},
        {"a period's start belongs to it", "20230401", 102.3, "12x1.023 0x0 0x0", 12},
        {"a full period from its start", "20220401", 100.76, "12x1.023 12x0.985 0x0", 24},
        {"the last half-month counts 0", "20230320", 102.3, "12x1.023 0x1 0x0", 12},
        {"15 February counts from March", "20230215", 102.16, "12x1.023 1x0.9987 0x0", 13},
        {"15 January from January", "20230115", 101.91, "12x1.023 3x0.9962 0x0", 15},
        {"16 January from February", "20230116", 102.04, "12x1.023 2x0.9975 0x0", 14},
        {"the oldest period, rate 0", "20211001", 100.76, "12x1.023 12x0.985 6x1", 30},
        {"on the valuation date", "20240401", 0, "0x0 0x0 0x0", 0},
        {"after it", "20240501", 0, "0x0 0x0 0x0", 0},
        {"before the oldest period", "20210331", 0, "0x0 0x0 0x0", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calc->GetHendoTBL(QString::fromLatin1(c.date), record), 3);
        EXPECT_DOUBLE_EQ(calc->GetHendoTBLdTotalJiten(), c.index);
        EXPECT_EQ(table(*calc), QString::fromLatin1(c.table));
        EXPECT_EQ(calc->GetHendoTBLlnTotalMonth(), c.totalMonths);
    }
    EXPECT_EQ(calc->GetJitenShuseiHendoStartDate(2), 20220401);
    EXPECT_EQ(calc->GetJitenShuseiHendoEndDate(2), 20230401);
    EXPECT_EQ(calc->GetJitenShuseiHendoRitsu(2), -1.5);
    EXPECT_THROW(calc->GetHendoTBLJitenMonthCnt(4), VbError);
    EXPECT_THROW(calc->GetHendoTBL(QStringLiteral("20230401"), areaRecord(code + 100)), VbError);
}

// The land-price import stores a point's price date in F_JITEN alone; the comparison card stores it
// there and as the era date. Valuation date 1 April 2024; a benchmark point of 15 September 2021
// left by the import is the folder's earliest comparable; areas B and C adopt a published point of
// 1 January 2023 priced 300,000, B's saved by the card, C's left by the import.
TEST_F(ClsJitenShuseiTTest, APointWithoutAnEraDateIsDatedByItsPriceDate) {
    newFolder(QStringLiteral("20240401"));
    const qint32 a = area();
    const qint32 b = area();
    const qint32 c = area();
    const auto adopt = [&](qint32 areaCode, const char* prefix, const QString& number1, const QString& jiten) {
        folder().osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET %1_NO1 = ?, %1_NO2 = 5, %1_NO3 = 3, "
                                                 "%1_JITEN = ? WHERE F_CODE = ?")
                                      .arg(QLatin1String(prefix)),
                                  {number1, jiten, areaCode});
    };
    folder().addComparable(CaseFolder::kKijun, s("西"), 5, 3, QStringLiteral("20210915"));
    adopt(a, "F_KIJUN", s("西"), QStringLiteral("20210915"));
    const qint32 card = folder().addComparable(CaseFolder::kKouji, s("東"), 5, 3, QStringLiteral("20230101"), 300000);
    folder().saveAsTheCard(CaseFolder::kKouji, card);
    ASSERT_EQ(folder().hikaku().scalar(QStringLiteral("SELECT F_JIREI_JITEN_ERA FROM T_KOUJI WHERE F_CODE = ?"), {card}),
              QVariant(s("令和")));
    adopt(b, "F_KOUJI", s("東"), QStringLiteral("20230101"));
    folder().addComparable(CaseFolder::kKouji, s("南"), 5, 3, QStringLiteral("20230101"), 300000);
    adopt(c, "F_KOUJI", s("南"), QStringLiteral("20230101"));

    auto calc = load();
    // The earliest comparable is the imported benchmark point: three periods, the oldest from 2021.
    EXPECT_EQ(periods(*calc, areaRecord(b)), QStringLiteral("20230401-20240401 20220401-20230401 20210401-20220401"));
    for (const qint32 code : {b, c}) {
        calc->setNinteiHendo(areaRecord(code), QStringLiteral("2023"), 2.3);
        calc->setNinteiHendo(areaRecord(code), QStringLiteral("2022"), -1.5);
    }
    calc->SaveData(true);
    // 1 January 2023: three months of 2022 at −1.5 and the year 2023 at 2.3.
    for (const qint32 code : {b, c}) {
        SCOPED_TRACE(code == b ? "saved by the card" : "imported");
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("T_JYOKYO"), QStringLiteral("F_KOUJI_JITENRITSU"), code).toDouble(), 101.91);
        EXPECT_DOUBLE_EQ(stored(QStringLiteral("T_JYOKYO"), QStringLiteral("F_KOUJI_KAKAKU"), code).toDouble(), 305730);
    }
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("T_JYOKYO"), QStringLiteral("F_KIJUN_JITENRITSU"), a).toDouble(), 100);
}

TEST_F(ClsJitenShuseiTTest, TheOwnPeriodsRateIsCurrencyRoundedAndProratedByItsDivisor) {
    // A rate of more decimals: its own period takes −0.0123, a newer full year the rate as it is.
    newFolder(QStringLiteral("20240401"));
    const qint32 code = area();
    similarCase(code, s("東"), QStringLiteral("20210915"));
    auto calc = load();
    const ClsTOMJyokyo& record = areaRecord(code);
    calc->setNinteiHendo(record, QStringLiteral("2023"), -1.234);
    calc->setNinteiHendo(record, QStringLiteral("2022"), -1.234);
    calc->GetHendoTBL(QStringLiteral("20221101"), record);
    EXPECT_EQ(table(*calc), QStringLiteral("12x0.98766 5x0.9948 0x0"));
    EXPECT_DOUBLE_EQ(calc->GetHendoTBLdTotalJiten(), 98.25);

    // An oldest period from 15 September 2023: 7 months of its own.
    newFolder(QStringLiteral("20240401"));
    const qint32 partial = area(0);
    similarCase(partial, s("東"), QStringLiteral("20230915"));
    for (const auto& [lastRow, index, factor] : {std::tuple{1, 101.2, "4x1.012"}, std::tuple{0, 100.7, "4x1.007"}}) {
        SCOPED_TRACE(lastRow);
        folder().osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_LASTROW_KBN = ?"), {lastRow});
        auto c = load();
        EXPECT_EQ(periods(*c, areaRecord(partial)), QStringLiteral("20230915-20240401"));
        c->setNinteiHendo(areaRecord(partial), QStringLiteral("2023"), 2.1);
        c->GetHendoTBL(QStringLiteral("20231201"), areaRecord(partial));
        EXPECT_EQ(table(*c), QString::fromLatin1(factor));
        EXPECT_DOUBLE_EQ(c->GetHendoTBLdTotalJiten(), index);
    }
}

TEST_F(ClsJitenShuseiTTest, TheMonthsAPeriodIsNeededStartAtTheAreasEarliestCase) {
    newFolder(QStringLiteral("20240401"));
    const qint32 code = area();
    similarCase(code, s("東"), QStringLiteral("20220920"));
    similarCase(area(), s("西"), QStringLiteral("20210915"));  // another area's case makes the periods
    const qint32 undated = area();
    auto calc = load();
    struct Case {
        qint32 area;
        const char* start;
        const char* end;
        qint32 months;
    };
    const Case cases[] = {
        {code, "20230401", "20240401", 12},
        {code, "20220401", "20230401", 6},  // from the area's case, 20 September 2022
        {code, "20210401", "20220401", 0},  // ends before the area's earliest case
        {code, "20220401", "20220920", 0},  // ends on it
        {code, "20230401", "20250401", 12}, // up to the valuation date at most
        {undated, "20220401", "20230401", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(calc->GetKikanMonthCntKinrin(areaRecord(c.area), QString::fromLatin1(c.start),
                                               QString::fromLatin1(c.end)),
                  c.months)
            << c.area << " " << c.start << "-" << c.end;
}

// Area A: a similar area adopting one transaction case in two slots and a slot whose case is
// missing, a second similar area with the folder's earliest case; A's own published point and an
// undated income case. Rates of 2023 and 2022 stored for A.
class SavingTest : public ClsJitenShuseiTTest {
protected:
    void SetUp() override {
        ClsJitenShuseiTTest::SetUp();
        newFolder(QStringLiteral("20240401"));
        a = area();
        s1 = similarCase(a, s("東"), QStringLiteral("20220920"));
        folder().osmira().execute(
            QStringLiteral("UPDATE T_RUIJI SET F_TJIREI_03_NO1 = F_TJIREI_01_NO1, F_TJIREI_03_NO2 = F_TJIREI_01_NO2, "
                           "F_TJIREI_02_NO1 = ?, F_TJIREI_02_NO2 = 99, F_TJ02_JITENRITSU = 77 WHERE F_CODE = ?"),
            {s("無"), s1});
        s2 = similarCase(a, s("西"), QStringLiteral("20210915"));
        comparable(CaseFolder::kKouji, s("千代田"), 5, 3, QStringLiteral("20230101"), QStringLiteral("20230101"));
        comparable(CaseFolder::kShueki, s("収"), 0, 2, QString(), QString());
        folder().osmira().execute(
            QStringLiteral("UPDATE T_JYOKYO SET F_KOUJI_NO1 = ?, F_KOUJI_NO2 = 5, F_KOUJI_NO3 = 3, "
                           "F_KOUJI_JITEN = '20230101', F_SJIREI_02_NO1 = ?, F_SJIREI_02_NO2 = 2, "
                           "F_SJ02_JITENRITSU = 55 WHERE F_CODE = ?"),
            {s("千代田"), s("収"), a});
        const QStringList starts = {QStringLiteral("20230401"), QStringLiteral("20220401"), QStringLiteral("20210401")};
        savePeriod(a, QStringLiteral("20230401"), 2.3, starts);
        savePeriod(a, QStringLiteral("20220401"), -1.5, starts);
    }
    // The rates as stored: similar area 1 slots 1 to 3, similar area 2 slot 1, the area's
    // published point and income slot 2.
    QString rates() {
        QStringList out;
        for (const char* column : {"F_TJ01_JITENRITSU", "F_TJ02_JITENRITSU", "F_TJ03_JITENRITSU"})
            out << stored(QStringLiteral("T_RUIJI"), QLatin1String(column), s1).toString();
        out << stored(QStringLiteral("T_RUIJI"), QStringLiteral("F_TJ01_JITENRITSU"), s2).toString();
        out << stored(QStringLiteral("T_JYOKYO"), QStringLiteral("F_KOUJI_JITENRITSU"), a).toString();
        out << stored(QStringLiteral("T_JYOKYO"), QStringLiteral("F_SJ02_JITENRITSU"), a).toString();
        return out.join(QLatin1Char(' '));
    }
    qint32 a = 0;
    qint32 s1 = 0;
    qint32 s2 = 0;
};

TEST_F(SavingTest, RecalculatingStoresTheIndexInEverySlotNamingTheCase) {
    setJitenShuseiCalculatorFactory([] { return std::make_unique<ClsJitenShuseiT>(); });
    EXPECT_TRUE(ReCalcJitenShusei(folder().path()));
    // 20 September 2022: 101.53 in both slots; the missing case's slot untouched; 15 September
    // 2021 through three periods; the point of 1 January 2023; the undated case 0.
    EXPECT_EQ(rates(), QStringLiteral("101.53 77 101.53 100.76 101.91 0"));
    EXPECT_NE(stored(QStringLiteral("T_RUIJI"), QStringLiteral("F_TJ01_KAKAKU"), s1).toDouble(), 0.0)
        << "the new rate reprices the comparable";
}

TEST_F(SavingTest, SavingTheTitlePageRewritesTheRatesForTheNewValuationDate) {
    setJitenShuseiCalculatorFactory([] { return std::make_unique<ClsJitenShuseiT>(); });
    TitleValues title = TitlePage::LoadTitle(folder().osmira());
    title.jitenMonth = 10;
    TitlePage::SaveTitle(folder().osmira(), title, folder().path());
    // From 1 October 2024 the periods start in October; the rows of April still give their years'
    // rates. 20 September 2022 now lies in the last half-month of the 2021 period (rate 0), then
    // a year of −1.5 and a year of 2.3.
    EXPECT_EQ(stored(QStringLiteral("T_RUIJI"), QStringLiteral("F_TJ01_JITENRITSU"), s1).toDouble(), 100.76);
}

TEST_F(SavingTest, WithoutTheUpdateFlagOnlyTheHeldRecordsChange) {
    const QString before = rates();
    auto calc = load();
    EXPECT_EQ(calc->HikakuCnt(areaRecord(a), 1), 2) << "one a slot; the missing case is left out";
    EXPECT_EQ(calc->DataKbn(areaRecord(a), 1, 1), ClsJitenShuseiT::kToriJirei);
    EXPECT_EQ(calc->KinrinHikakuCnt(areaRecord(a)), 2);
    EXPECT_EQ(calc->KinrinDataKbn(areaRecord(a), 1), ClsJitenShuseiT::kKouji);
    EXPECT_EQ(calc->KinrinDataKbn(areaRecord(a), 2), ClsJitenShuseiT::kShueki);
    const std::shared_ptr<ClsTOMRuiji> held = calc->RuijiObj(areaRecord(a), 1);
    calc->SaveData(false);
    EXPECT_EQ(rates(), before);
    EXPECT_EQ(held->COLDATA(QStringLiteral("F_TJ03_JITENRITSU")), QVariant(101.53));
    calc.reset();
    EXPECT_EQ(held->COLDATA(QStringLiteral("F_TJ01_JITENRITSU")), QVariant(101.53)) << "the record outlives it";
}

TEST_F(SavingTest, AFailureHalfWayLeavesTheDatabaseAsItWas) {
    const qint32 b = area();
    similarCase(b, s("南"), QStringLiteral("20230101"));
    folder().osmira().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON T_RUIJI WHEN OLD.F_JYOKYO_CODE = %1 "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                  .arg(b));
    const QString before = rates();
    auto calc = load();
    EXPECT_ANY_THROW(calc->SaveData(true));
    EXPECT_EQ(rates(), before) << "area A, written first, is rolled back";

    setJitenShuseiCalculatorFactory([] { return std::make_unique<ClsJitenShuseiT>(); });
    EXPECT_ANY_THROW(ReCalcJitenShusei(folder().path())) << "the error reaches the caller";
    EXPECT_EQ(rates(), before);
}

TEST_F(SavingTest, AreasDeletedSinceTheLoadArePassedOver) {
    // Another screen deletes a second area and one similar area of A while the calculator holds
    // them: the save still writes what is left.
    const qint32 b = area();
    similarCase(b, s("南"), QStringLiteral("20230101"));
    auto calc = load();
    folder().osmira().execute(QStringLiteral("DELETE FROM T_RUIJI WHERE F_JYOKYO_CODE = ?"), {b});
    folder().osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {b});
    folder().osmira().execute(QStringLiteral("DELETE FROM T_RUIJI WHERE F_CODE = ?"), {s2});
    EXPECT_NO_THROW(calc->SaveData(true));
    EXPECT_EQ(stored(QStringLiteral("T_RUIJI"), QStringLiteral("F_TJ01_JITENRITSU"), s1).toDouble(), 101.53);
    EXPECT_EQ(stored(QStringLiteral("T_JYOKYO"), QStringLiteral("F_KOUJI_JITENRITSU"), a).toDouble(), 101.91);
}

TEST_F(ClsJitenShuseiTTest, TwoPeriodsOfOneYearKeepTheirOwnRowsAndRates) {
    // Valuation date 1 July 2024, earliest case 1 March 2023, the oldest period from that case.
    newFolder(QStringLiteral("20240701"));
    const qint32 code = area(0, 1);
    const qint32 similar = similarCase(code, s("東"), QStringLiteral("20230301"));
    const QStringList starts = {QStringLiteral("20230701"), QStringLiteral("20230301")};
    savePeriod(code, QStringLiteral("20230301"), -1.0, starts);
    savePeriod(code, QStringLiteral("20230701"), 2.0, starts);

    auto calc = std::make_unique<ClsJitenShuseiT>();
    QList<qint32> nintei;  // the area of each ChangeNinteiHendo
    QObject::connect(calc.get(), &ClsJitenShuseiT::ChangeNinteiHendo, [&](const ClsTOMJyokyo& obTFmt) {
        nintei << CLng(obTFmt.COLDATA(QStringLiteral("F_CODE")));
    });
    calc->DBPath(folder().path());
    calc->LoadData();
    const ClsTOMJyokyo& record = areaRecord(code);
    EXPECT_EQ(periods(*calc, record), QStringLiteral("20230701-20240701 20230301-20230701"));
    EXPECT_EQ(nintei, QList<qint32>({code, code})) << "one event a period read";

    // 1 April 2023 in the older period: 3 of its 4 months at −1.0, then the year at 2.0.
    calc->GetHendoTBL(QStringLiteral("20230401"), record);
    EXPECT_EQ(calc->GetJitenShuseiHendoRitsu(1), 2.0);
    EXPECT_EQ(calc->GetJitenShuseiHendoRitsu(2), -1.0);
    EXPECT_DOUBLE_EQ(calc->GetHendoTBLdTotalJiten(), 101.23);

    // A setter reaches the older period only through its start.
    calc->setNinteiHendo(record, QStringLiteral("2023"), 5.0, QStringLiteral("20230301"));
    calc->setNinteiHendo(record, QStringLiteral("2023"), 3.0);
    calc->setNinteiHendo(record, QStringLiteral("2019"), 9.0);
    EXPECT_EQ(nintei.size(), 5) << "raised also when no period matched";
    calc->GetHendoTBL(QStringLiteral("20230401"), record);
    EXPECT_EQ(calc->GetJitenShuseiHendoRitsu(1), 3.0);
    EXPECT_EQ(calc->GetJitenShuseiHendoRitsu(2), 5.0);

    // The stored rates, not the edited ones, make the saved index.
    calc = load();
    calc->SaveData(true);
    EXPECT_DOUBLE_EQ(stored(QStringLiteral("T_RUIJI"), QStringLiteral("F_TJ01_JITENRITSU"), similar).toDouble(),
                     100.98)
        << "1 March 2023: all 4 months of −1.0, 0.99 × 1.02";
}

// The opening says nothing; the load raises the ownership warning, naming the file, for the
// handler of the user's act to say once.
TEST_F(ClsJitenShuseiTTest, ACaseDatabaseOfAnotherProgramIsClosedAndTheLoadRaisesItsWarning) {
    newFolder(QStringLiteral("20240401"));
    similarCase(area(), s("東"), QStringLiteral("20230401"));
    folder().osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    folder().close();
    ClsJitenShuseiT calc;
    calc.DBPath(folder().path());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
    try {
        calc.LoadData();
        ADD_FAILURE() << "the load went on";
    } catch (const VbError& e) {
        EXPECT_TRUE(isKnownCause(e));
        EXPECT_TRUE(knownCauseText(e).startsWith(folder().file(QStringLiteral("Osmira.MDB")))) << e.what();
        EXPECT_TRUE(knownCauseText(e).endsWith(QString::fromUtf8("指定し直してください。(ｱﾌﾟﾘｹｰｼｮﾝが違います)")))
            << e.what();
    }
}

}  // namespace
