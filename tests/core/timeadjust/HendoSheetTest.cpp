/*
 * Checks the sheet on which the rates of an area's periods are entered, from the plain rules for
 * its seven rows to the database. Opening an area lists its periods, newest first, and loads the
 * stored row of the first one; choosing another period writes the active one before showing the
 * next. SaveHendo writes the active period and then lets the shared calculator store the
 * comparables' indexes, so a period that cannot be written stops the rest. The sheet and the
 * calculator work on the same case folder, which the fixture prepares and loads beforehand.
 */
#include "core/timeadjust/HendoSheet.h"

#include "core/common/CoRpt.h"
#include "core/platform/db/Recordset.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "support/CaseFolder.h"
#include "support/HendoCase.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <memory>

using namespace pel;
using test::CaseFolder;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// Only positions 1 to 3 can be adopted, and their position is the code. If several are ticked the
// highest wins: 1 and 3 give 3, 1 and 2 give 2.
TEST(HendoSheetRows, TheTicksGiveTheAdoptionCodeAppraisersFirst) {
    // Ticks of rows 1 to 7 (0-based positions) and the code written.
    const struct {
        std::vector<int> ticked;
        qint32 saiyo;
    } cases[] = {
        {{}, 0},     {{1}, 1},    {{2}, 2},          {{3}, 3},
        {{1, 3}, 3}, {{1, 2}, 2}, {{0, 4, 5, 6}, 0},  // rows that cannot be adopted
    };
    for (const auto& c : cases) {
        HendoEntries entries;
        for (int row : c.ticked)
            entries[std::size_t(row)].adopted = true;
        EXPECT_EQ(HendoSaiyo(entries), c.saiyo) << "ticks " << c.ticked.size();
    }
}

// The reverse of the code above: one tick at most, and a code outside 1 to 3, such as 5, ticks
// nothing.
TEST(HendoSheetRows, AStoredRowTicksTheRowOfItsAdoptionCode) {
    const struct {
        qint32 saiyo;
        const char* ticks;  // rows 1 to 7
    } cases[] = {{1, "0100000"}, {2, "0010000"}, {3, "0001000"}, {0, "0000000"}, {5, "0000000"}};
    for (const auto& c : cases) {
        clsTOMHendo record;
        record.Clear();
        record.setCOLDATA(QStringLiteral("F_SAIYO"), c.saiyo);
        QString ticks;
        for (const HendoEntry& entry : HendoEntriesFromRecord(record))
            ticks += entry.adopted ? QLatin1Char('1') : QLatin1Char('0');
        EXPECT_EQ(ticks, QLatin1String(c.ticks)) << "F_SAIYO " << c.saiyo;
    }
}

// Six lines still fit and seven do not. Length is checked apart from the line count, so the long
// text on a single line raises only the character warning.
TEST(HendoSheetRows, TheWarningsNameEachRowWhoseTextDoesNotFit) {
    const QString sevenLines = QStringLiteral("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ng");
    // Counted at two bytes for each kana, not the three it takes in UTF-8.
    const QString tooLong = QString(163, QChar(0x3042));  // 326 bytes
    const struct {
        int row;
        QString memo;
        const char* warnings;
    } cases[] = {
        {0, QStringLiteral("1\r\n2\r\n3\r\n4\r\n5\r\n6"), ""},
        {1, sevenLines, "[公示標準地]行数がオーバーしています。 "},
        {6, tooLong, "[認定変動率]文字数がオーバーしています。 "},
    };
    for (const auto& c : cases) {
        HendoEntries entries;
        entries[std::size_t(c.row)].memo = c.memo;
        EXPECT_EQ(HendoTextWarnings(entries), s(c.warnings)) << "row " << c.row;
    }
    // Set in reverse to show that the warnings follow the order of the rows, not the order of
    // entry.
    HendoEntries both;
    both[3].memo = sevenLines;
    both[0].memo = tooLong;
    EXPECT_EQ(HendoTextWarnings(both),
              s("[取引事例群]文字数がオーバーしています。 [不動産鑑定士等]行数がオーバーしています。 "));
}

// Era texts need the card folder's masters.
class HendoTextsTest : public test::AppTest {
protected:
    void SetUp() override { test::loadMstCaches(app.path(QStringLiteral("Card"))); }
};

// The era year and the month and day are padded to two digits: 2024 - 2018 = 6 is written 06. The
// book name takes a fixed time, so its stamp can be compared exactly.
TEST_F(HendoTextsTest, TheGuideLineAndTheBookName) {
    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_FUGOU"), 12);
    area.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 8);
    area.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), s("普通畑"));
    EXPECT_EQ(HendoGuideLine(area, QStringLiteral("20240701")),
              s("近隣地域：12『畑地地域：普通畑』   価格時点：令和06年07月01日"))
        << "farmland kinds keep their own names";

    EXPECT_EQ(HendoBookName(QDateTime(QDate(2024, 7, 1), QTime(15, 4, 5))),
              s("様式第４号－２_20240701_150405") + reportFileExtension());
}

// The case of HendoCase, its calculator loaded.
class HendoSheetTest : public test::AppTest {
protected:
    void SetUp() override {
        // The masters must be there before the case is built and the calculator loads it, as the
        // period lines carry era texts.
        test::loadMstCaches(app.path(QStringLiteral("Card")));
        hendo = std::make_unique<test::HendoCase>(app.path(QStringLiteral("Case")));
        folder = &hendo->folder;
        a = hendo->a;
        b = hendo->b;
        calc.DBPath(folder->path());
        calc.LoadData();
    }
    QString stored() { return hendo->stored(); }
    QVariant jitenritsu() { return hendo->jitenritsu(a); }

    std::unique_ptr<test::HendoCase> hendo;
    // Points into hendo and is valid only as long as that lives.
    CaseFolder* folder = nullptr;
    qint32 a = 0;
    qint32 b = 0;
    // Declared last, so it is destroyed before the case folder it was loaded from.
    ClsJitenShuseiT calc;
};

// The list runs back from the valuation date of 1 July 2024: a whole year first, then the 4 months
// that remain from 1 March 2023. Both lines have the same nendo, so only the start tells their
// rows apart.
TEST_F(HendoSheetTest, OpeningAnAreaShowsItsPeriodsAndTheFirstPeriodsStoredRow) {
    HendoSheet sheet(folder->osmira(), calc);
    ASSERT_TRUE(sheet.OpenJyokyo(a));
    ASSERT_EQ(sheet.periods().size(), 2u);
    const struct {
        const char *nendo, *start, *startText, *end, *endText;
        qint32 months;
    } lines[] = {
        {"2023", "20230701", "令和05年07月01日", "20240701", "令和06年07月01日", 12},
        {"2023", "20230301", "令和05年03月01日", "20230701", "令和05年07月01日", 4},
    };
    for (std::size_t k = 0; k < 2; ++k) {
        const HendoPeriodLine& line = sheet.periods()[k];
        EXPECT_EQ(line.nendo, QLatin1String(lines[k].nendo));
        EXPECT_EQ(line.start, QLatin1String(lines[k].start));
        EXPECT_EQ(line.startText, s(lines[k].startText));
        EXPECT_EQ(line.end, QLatin1String(lines[k].end));
        EXPECT_EQ(line.endText, s(lines[k].endText));
        EXPECT_EQ(line.months, lines[k].months) << "period " << k + 1;
    }
    EXPECT_EQ(sheet.activeRow(), 0);
    // Stands for a period that has months and so takes entries; a period of 0 months does not need
    // them.
    EXPECT_TRUE(sheet.needsEntries());
    EXPECT_EQ(sheet.entries()[1].rate, 1.5);
    EXPECT_TRUE(sheet.entries()[1].adopted);
    EXPECT_EQ(sheet.entries()[4].strike, 1);
    EXPECT_EQ(sheet.entries()[6].memo, s("上昇傾向"));

    // The older period of the same year has no row of its own: it starts empty, appraisers adopted.
    EXPECT_TRUE(sheet.selectPeriod(1));
    EXPECT_EQ(sheet.entries()[6].rate, 0.0);
    EXPECT_TRUE(sheet.entries()[3].adopted);

    // An unknown code must not disturb the area already open.
    EXPECT_FALSE(sheet.OpenJyokyo(999));
    EXPECT_EQ(sheet.openCode(), a) << "the open area stays";
}

// Connected before the area is opened, so the signals of opening are seen: one for each of the
// three source rates and none for the recognised rate. That one is raised only when row 7 is
// edited.
TEST_F(HendoSheetTest, OpeningHandsOverTheSourceRatesButNotTheRecognisedOne) {
    QStringList raised;
    QObject::connect(&calc, &ClsJitenShuseiT::ChangeKoujiHendo, [&] { raised << QStringLiteral("kouji"); });
    QObject::connect(&calc, &ClsJitenShuseiT::ChangeKijunHendo, [&] { raised << QStringLiteral("kijun"); });
    QObject::connect(&calc, &ClsJitenShuseiT::ChangeKanteishiHendo, [&] { raised << QStringLiteral("kanteishi"); });
    QObject::connect(&calc, &ClsJitenShuseiT::ChangeNinteiHendo, [&] { raised << QStringLiteral("nintei"); });
    HendoSheet sheet(folder->osmira(), calc);
    ASSERT_TRUE(sheet.OpenJyokyo(a));
    EXPECT_EQ(raised.join(QLatin1Char(' ')), QStringLiteral("kouji kijun kanteishi"));
    // Drops the signals of opening, so that the next check sees only the edits.
    raised.clear();
    sheet.setRate(0, 9.9);
    sheet.setRate(4, 9.9);
    sheet.setRate(6, 3.0);
    EXPECT_EQ(raised.join(QLatin1Char(' ')), QStringLiteral("nintei")) << "rows 1, 5 and 6 wait for saving";
}

// Each stored row reads as start, the rate of row 2, the recognised rate of row 7 and the adoption
// code. The edits go to the older period, and returning to the first one is what writes them.
TEST_F(HendoSheetTest, LeavingAPeriodWritesItsRowAndTheOtherPeriodOfTheYearKeepsItsOwn) {
    HendoSheet sheet(folder->osmira(), calc);
    ASSERT_TRUE(sheet.OpenJyokyo(a));
    ASSERT_TRUE(sheet.selectPeriod(1));
    sheet.setRate(6, -1.0);
    sheet.setRate(0, 0.5);
    sheet.setMemo(0, s("取引事例より"));
    sheet.setStrike(5, 1);
    sheet.setAdopted(1, true);
    sheet.setAdopted(2, true);
    // A period without a row starts with the appraisers ticked, and they would win over the other
    // ticks. Without this line the code stored would be 3 and not 2.
    sheet.setAdopted(3, false);
    EXPECT_TRUE(sheet.selectPeriod(0));
    EXPECT_EQ(stored(), QStringLiteral("20230301:0.0/-1.0/2 20230701:1.5/2.3/1"));
    // Checks the columns that the short text leaves out: the period's end, the rate and memo of
    // row 1 and the strike of row 6.
    RecordsetPtr older =
        folder->osmira().openSnapshot(QStringLiteral("SELECT * FROM T_HENDO WHERE F_FROM = '20230301'"));
    ASSERT_FALSE(older->eof());
    QVariantList values;
    for (const char* column : {"F_TO", "F_HENDO_RUIJI", "F_MEMO_RUIJI", "F_JITENSHUSEI_PRINT03"})
        values << older->value(QLatin1String(column));
    EXPECT_EQ(values, (QVariantList{QStringLiteral("20230701"), 0.5, s("取引事例より"), 1}));

    EXPECT_EQ(sheet.entries()[6].rate, 2.3) << "the newer period shows its own row again";
    ASSERT_TRUE(sheet.selectPeriod(1));
    EXPECT_EQ(sheet.entries()[6].rate, -1.0);
}

// The second period of this area has a length of 0 months. It can be chosen and left like any
// other, but the 4.0 entered there is dropped, and that does not count as a failed save.
TEST_F(HendoSheetTest, APeriodWithoutMonthsReadsAndWritesNothing) {
    HendoSheet sheet(folder->osmira(), calc);
    ASSERT_TRUE(sheet.OpenJyokyo(b));
    ASSERT_EQ(sheet.periods().size(), 2u);
    EXPECT_EQ(sheet.periods()[1].months, 0);
    ASSERT_TRUE(sheet.selectPeriod(1));
    EXPECT_FALSE(sheet.needsEntries());
    sheet.setRate(6, 4.0);
    EXPECT_TRUE(sheet.selectPeriod(0));
    EXPECT_TRUE(sheet.SaveHendo());
    EXPECT_EQ(
        folder->count(QStringLiteral("T_HENDO"), QStringLiteral("F_JYOKYO_CODE = ? AND F_FROM = '20230301'"), {b}), 0);
}

TEST_F(HendoSheetTest, SavingWritesTheActivePeriodThenEveryComparablesRate) {
    HendoSheet sheet(folder->osmira(), calc);
    // With nothing open the save succeeds and does nothing; the one row counted is the one the
    // case starts with.
    EXPECT_TRUE(sheet.SaveHendo()) << "no area open";
    EXPECT_EQ(folder->count(QStringLiteral("T_HENDO")), 1);

    ASSERT_TRUE(sheet.OpenJyokyo(a));
    sheet.setRate(6, 3.0);
    EXPECT_TRUE(sheet.SaveHendo());
    EXPECT_EQ(stored(), QStringLiteral("20230701:1.5/3.0/1"));
    // 1 March 2023: four months of period 2 (rate 0) and a year of 3.0.
    EXPECT_EQ(jitenritsu().toDouble(), 103.0);
}

// The period already has a row, yet refusing an INSERT is enough to make the save fail, so saving
// puts in a new row in place of the old. The old one has to come back, and the indexes must not be
// stored from a rate that was not.
TEST_F(HendoSheetTest, ARowThatCannotBeWrittenKeepsTheStoredRowAndStopsTheSave) {
    HendoSheet sheet(folder->osmira(), calc);
    ASSERT_TRUE(sheet.OpenJyokyo(a));
    const QVariant before = jitenritsu();
    folder->osmira().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_HENDO BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    sheet.setRate(6, 3.0);
    EXPECT_FALSE(sheet.SaveHendo());
    EXPECT_EQ(stored(), QStringLiteral("20230701:1.5/2.3/1"));
    EXPECT_EQ(jitenritsu(), before) << "no rates stored";
}

// Changing the period fails if the active one cannot be written. The sheet then stays on that
// period and keeps the entries, so the user loses nothing and can try again.
TEST_F(HendoSheetTest, APeriodThatCannotBeWrittenStaysWithWhatWasEntered) {
    HendoSheet sheet(folder->osmira(), calc);
    ASSERT_TRUE(sheet.OpenJyokyo(a));
    folder->osmira().execute(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_HENDO BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    sheet.setRate(6, 3.0);
    sheet.setMemo(6, s("下落から横ばいへ"));
    EXPECT_FALSE(sheet.selectPeriod(1));
    EXPECT_EQ(sheet.activeRow(), 0);
    EXPECT_EQ(sheet.entries()[6].rate, 3.0);
    EXPECT_EQ(sheet.entries()[6].memo, s("下落から横ばいへ"));
    EXPECT_EQ(stored(), QStringLiteral("20230701:1.5/2.3/1"));

    // Once the table accepts rows again, the same change of period writes the 3.0 without its
    // being entered anew.
    folder->osmira().execute(QStringLiteral("DROP TRIGGER refuse"));
    EXPECT_TRUE(sheet.selectPeriod(1));
    EXPECT_EQ(stored(), QStringLiteral("20230701:1.5/3.0/1"));
}

// An area that has disappeared is not an error: the save reports true, but it must not write a
// rate row for a code that no longer exists.
TEST_F(HendoSheetTest, AnAreaDeletedMeanwhileSavesNothing) {
    HendoSheet sheet(folder->osmira(), calc);
    ASSERT_TRUE(sheet.OpenJyokyo(a));
    sheet.setRate(6, 3.0);
    folder->osmira().execute(QStringLiteral("DELETE FROM T_JYOKYO WHERE F_CODE = ?"), {a});
    EXPECT_TRUE(sheet.SaveHendo());
    EXPECT_EQ(stored(), QStringLiteral("20230701:1.5/2.3/1"));
}

}  // namespace
