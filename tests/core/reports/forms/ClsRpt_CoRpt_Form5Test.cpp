/*
 * Prints the card sheet for areas of a temporary case and checks the values recorded under each
 * card's names. The fixture fills an area's own land, lends the case's databases to the report
 * object and offers helpers that add published points, either in the area's own slot or in similar
 * areas. A test stores its rows, loads the area record, prints, and only then reads the recorded
 * pages back through the card names. The cases cover card order, wording, the move to a second
 * sheet after card 19, two areas sharing a sheet, and agreement between the names written and
 * those on the template.
 */
#include <gtest/gtest.h>

#include "core/platform/workbook/Xlsx.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/forms/Form5Cards.h"
#include "core/reports/ProgramTemplates.h"
#include "support/Form6Fixtures.h"
#include "support/HendoCase.h"
#include "support/MstFixtures.h"
#include "support/RowColumns.h"
#include "support/TestApp.h"

#include <QSet>

namespace pel {

// Runs the card filler as a batch does: several areas on one sheet.
class Form5Access {
public:
    // The caller must already have opened the template, added a page and set lnPageLine, because
    // the cards are placed from that line on.
    static void cards(ClsRpt_CoRpt& job, ClsTOMJyokyo& area, ClsTOMTitle& title) { job.PrintChosaCard(area, title); }
};

}  // namespace pel

using namespace pel;
using namespace pel::test;

namespace {

QString s(const char* text) {
    return QString::fromUtf8(text);
}

// The fields of a card as a comparable fills them all.
void describe(Database& hikaku, const QString& table, qint32 code, const char* shozai, const char* kind,
              double chiseki, qint32 check) {
    // Region code 3 is the one that prints as 商業地域, which is why comparables and the area's own
    // land (code 1, 宅地地域) can be told apart on the cards.
    setColumns(hikaku, table, code,
               {{"F_SHOZAI", s(shozai)},
                {"F_CHIIKI_KBN", 3},
                {"F_TOCHI_SYURUI", s(kind)},
                {"F_KOUBO_CHIMOKU", s("宅地")},
                {"F_GENKYOU_CHIMOKU", s("宅地")},
                {"F_KEIJYOU", s("長方形")},
                {"F_CHISEKI", chiseki},
                {"F_CHISEKI_CHECK", check},
                {"F_SETUMEN_DOURO", s("南6m市道")},
                {"F_BIKO", s("備考")}});
}

class Form5Test : public AppTest {
protected:
    void SetUp() override {
        loadMstCaches(app.path(QStringLiteral("Card")));
        QString message;
        // A fatal failure in SetUp keeps the test body from running, so no test prints without its
        // templates.
        ASSERT_TRUE(programTemplates().writeAll(app.programFolder(), message)) << message.toStdString();
        // These values feed the standard card: symbol 12 prints as 標－１２ in full-width digits, 別荘地
        // is grouped under 住宅地, and the check value 1 goes with an area printed with its decimals,
        // 1,234.25.
        setColumns(kase.folder.osmira(), QStringLiteral("T_JYOKYO"), kase.a,
                   {{"F_HYOJUN_FUGOU", 12},
                    {"F_HYOJUN_SHOZAI", s("東町1-2")},
                    {"F_CHIIKI_KBN", 1},
                    {"F_TOCHI_SYURUI", s("別荘地")},
                    {"F_KOUBO_CHIMOKU", s("宅地")},
                    {"F_GENKYOU_CHIMOKU", s("宅地")},
                    {"F_KEIJYOU", s("ほぼ整形")},
                    {"F_CHISEKI", 1234.25},
                    {"F_CHISEKI_CHECK", 1},
                    {"F_SETUMEN_DOURO", s("北4m市道")},
                    {"F_BIKO", s("標準的")}});
        hold(job);
    }
    // The job reads the folder's databases; DBPath then only keeps the folder.
    void hold(ClsRpt_CoRpt& one) {
        // The deleter does nothing because the case folder owns the databases; an ordinary
        // shared_ptr would delete objects it did not allocate.
        const auto borrowed = [](Database& db) { return std::shared_ptr<Database>(&db, [](Database*) {}); };
        one.setDBOsmira(borrowed(kase.folder.osmira()));
        one.setDBHikaku(borrowed(kase.folder.hikaku()));
        one.setDBHijun(borrowed(kase.folder.hijun()));
        // One database serves as three here: the job gets the hijun database for its Mst and
        // ZanchiRitu roles as well.
        one.setDBMst(borrowed(kase.folder.hijun()));
        one.setDBZanchiRitu(borrowed(kase.folder.hijun()));
        one.setDBPath(kase.folder.path());
    }
    // The key has to be set first, since ReadPrimary takes the row to read from the record's own
    // F_CODE.
    void load(ClsTOMJyokyo& rec, qint32 code) {
        rec.setCOLDATA(QStringLiteral("F_CODE"), code);
        EXPECT_TRUE(rec.ReadPrimary(kase.folder.osmira()));
    }
    // A published point adopted in the area's own slot.
    qint32 ownPoint(qint32 code, const char* number1, qint32 number2, qint32 number3, const char* fugou) {
        const qint32 point = kase.folder.addComparable(CaseFolder::kKouji, s(number1), number2, number3,
                                                       QStringLiteral("20240101"), 1234);
        // Check value 0 goes with an area printed in whole units, so 1234.25 appears as 1,234 on
        // this point's card, against 1,234.25 where the check is 1.
        describe(kase.folder.hikaku(), QStringLiteral("T_KOUJI"), point, "西町3", "宅地見込地（田）", 1234.25, 0);
        // The slot repeats the number parts and the date under which the comparable was added; if
        // they differed, the card would have only the slot's own label to show, as with the
        // benchmark slot in the card order test.
        setColumns(kase.folder.osmira(), QStringLiteral("T_JYOKYO"), code,
                   {{"F_KOUJI_NO1", s(number1)},
                    {"F_KOUJI_NO2", number2},
                    {"F_KOUJI_NO3", number3},
                    {"F_KOUJI_JITEN", QStringLiteral("20240101")},
                    {"F_KOUJI_FUGOU", s(fugou)}});
        return point;
    }
    // Similar areas of the area from row gyo on, each adopting a published point of its own.
    void similarPoints(qint32 code, qint32 gyo, int count) {
        // Each point is named after its row and carries that name as its label too, so F_BANGOU
        // tells which row landed on a card: gyo 2 and count 18 give P2 to P19.
        for (int i = 0; i < count; ++i) {
            const QString number = QStringLiteral("P%1").arg(gyo + i);
            const qint32 point =
                kase.folder.addComparable(CaseFolder::kKouji, number, 5, 1, QStringLiteral("20240101"), 98765);
            describe(kase.folder.hikaku(), QStringLiteral("T_KOUJI"), point, "北町", "農地（畑）", 50, 0);
            const qint32 ruiji =
                kase.folder.addSimilarArea(code, gyo + i, CaseFolder::kKouji, number, 5, 1, QStringLiteral("20240101"));
            setColumns(kase.folder.osmira(), QStringLiteral("T_RUIJI"), ruiji, {{"F_KOUJI_FUGOU", number}});
        }
    }
    // Usable only after a print or a manual opening of the template, because it dereferences the
    // job's output book.
    QList<PageRecord> pages() { return recordPages(*job.excelJob().obOutBook); }

    // Declared before the job so that it is destroyed after it; the job holds plain borrowed
    // pointers into this folder.
    HendoCase kase{app.path(QStringLiteral("Case1"))};
    ClsRpt_CoRpt job;
};

// A name that was not written gives a null string, which compares equal to an empty one, so an
// expected "" covers both an empty and an unwritten field.
QString field(const PageRecord& page, const char* stem, int card) {
    return page.values.value(form5::cardName(QLatin1String(stem), card));
}

}  // namespace

TEST(Form5Words, LandKindAndRegionWords) {
    const struct {
        const char* kind;
        const char* word;
    } kinds[] = {
        {"住宅地", "住宅地"},         {"別荘地", "住宅地"},     {"高度商業地", "商業地"}, {"中小工業地", "工業地"},
        {"宅地見込地（田）", "宅地見込地"}, {"林地", "林地"}, {"農地（畑）", "農地"},     {"雑種地", "雑種地"},
        {"", ""},
    };
    for (const auto& k : kinds)
        EXPECT_EQ(form5::landKindWord(s(k.kind)), s(k.word)) << k.kind;
    // The index is the region code. Codes 1 and 2 share a word, as do 7 and 8, while 0 and 9 lie
    // outside the range and give an empty word.
    const char* regions[] = {"", "宅地地域", "宅地地域", "商業地域", "工業地域", "宅地見込地地域",
                             "林地地域", "農地地域", "農地地域", ""};
    for (qint32 kbn = 0; kbn <= 9; ++kbn)
        EXPECT_EQ(form5::regionWord(kbn), s(regions[kbn])) << kbn;
}

TEST_F(Form5Test, CardsAreNumberedStandardSimilarAreasThenTheAreasOwn) {
    // The similar area's transaction case (1 March 2023) is HendoCase's; the area's own
    // published point, and a benchmark slot whose point is not in the comparables.
    const qint32 torijirei = CLng(kase.folder.hikaku().scalar(QStringLiteral("SELECT MIN(F_CODE) FROM T_TORIJIREI")));
    describe(kase.folder.hikaku(), QStringLiteral("T_TORIJIREI"), torijirei, "東町5", "住宅地", 1234.25, 1);
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_TJIREI_01_FUGOU = ? WHERE F_JYOKYO_CODE = ?"),
                                 {s("a"), kase.a});
    ownPoint(kase.a, "千代田", 13, 3, "公-1");
    // This point has no comparable row, so card 4 shows just its kind and label; even the date
    // stored in the slot stays off the card.
    setColumns(kase.folder.osmira(), QStringLiteral("T_JYOKYO"), kase.a,
               {{"F_KIJUN_NO1", s("港(県)")}, {"F_KIJUN_NO2", 5}, {"F_KIJUN_NO3", 2},
                {"F_KIJUN_JITEN", QStringLiteral("20230701")}, {"F_KIJUN_FUGOU", s("基-1")}});
    ClsTOMJyokyo a;
    load(a, kase.a);
    ASSERT_TRUE(job.Print06(a));
    const QList<PageRecord> made = pages();
    ASSERT_EQ(made.size(), 1);
    const PageRecord& page = made[0];
    const struct {
        int card;
        const char *kubun, *bangou, *jiten, *month, *kakaku, *chiiki, *shurui, *jireiChiiki, *chiseki, *biko;
    } cards[] = {
        {1, "標 準 地", "標－１２", "R6.7.1", "", "", "宅地地域", "住宅地", "近隣地域", "1,234.25", "標準的"},
        {2, "取引事例地", "a", "R5.3.1", "16ヶ月", "100,000", "商業地域", "住宅地", "類似地域", "1,234.25", "備考"},
        {3, "公示標準地", "公-1", "R6.1.1", "6ヶ月", "1,234", "商業地域", "宅地見込地", "近隣地域", "1,234",
         "千代田-3\r\n備考"},
        {4, "地価調査地", "基-1", "", "", "", "", "", "", "", ""},
    };
    // Months run from the comparable's date to the standard card's R6.7.1: 1 March 2023 to 1 July
    // 2024 is 16, and 1 January 2024 to the same day is 6.
    for (const auto& c : cards) {
        EXPECT_EQ(field(page, "F_KUBUN", c.card), s(c.kubun)) << c.card;
        EXPECT_EQ(field(page, "F_BANGOU", c.card), s(c.bangou)) << c.card;
        EXPECT_EQ(field(page, "F_KAKAKU_JITEN", c.card), s(c.jiten)) << c.card;
        EXPECT_EQ(field(page, "F_KAKAKU_MONTH", c.card), s(c.month)) << c.card;
        EXPECT_EQ(field(page, "F_KAKAKU", c.card), s(c.kakaku)) << c.card;
        EXPECT_EQ(field(page, "F_CHIIKI", c.card), s(c.chiiki)) << c.card;
        EXPECT_EQ(field(page, "F_SHURUI", c.card), s(c.shurui)) << c.card;
        EXPECT_EQ(field(page, "F_JIREI_CHIIKI", c.card), s(c.jireiChiiki)) << c.card;
        EXPECT_EQ(field(page, "F_CHISEKI", c.card), s(c.chiseki)) << c.card;
        EXPECT_EQ(field(page, "F_BIKO", c.card), s(c.biko)) << c.card;
    }
    EXPECT_EQ(field(page, "F_KUBUN", 5), QString()) << "no slot, no card";
    EXPECT_EQ(field(page, "F_SHOZAI", 1), s("東町1-2"));
    EXPECT_EQ(field(page, "F_SETUMEN", 3), s("南6m市道"));
}

TEST_F(Form5Test, APointsLabelLeavesOutTheSubNumbersZeroThirteenAndTwenty) {
    for (const qint32 number2 : {0, 13, 20, 7}) {
        // A fresh job for each number keeps the result on page 0. The new area has no similar
        // areas, so card 1 is its standard land and card 2 its own point.
        ClsRpt_CoRpt one;
        hold(one);
        const qint32 code = kase.folder.addArea(10 + number2);
        ownPoint(code, "千代田", number2, 3, "公");
        ClsTOMJyokyo a;
    load(a, code);
        ASSERT_TRUE(one.Print06(a));
        const PageRecord page = recordPages(*one.excelJob().obOutBook).value(0);
        EXPECT_EQ(field(page, "F_BIKO", 2),
                  (number2 == 7 ? s("千代田7-3") : s("千代田-3")) + QStringLiteral("\r\n") + s("備考"));
    }
}

TEST_F(Form5Test, TheTwentiethCardStartsANewSheetAtCardOne) {
    // The standard card, HendoCase's similar area (row 1) and 18 more: cards 1-19 on the first
    // sheet, the 20th as card 1 of the second.
    similarPoints(kase.a, 2, 18);
    ClsTOMJyokyo a;
    load(a, kase.a);
    ASSERT_TRUE(job.Print06(a));
    const QList<PageRecord> made = pages();
    ASSERT_EQ(made.size(), 2);
    // Row n sits on card n + 1, since the standard card comes first: P18 takes card 19, and P19
    // would be card 20 and so opens the second sheet.
    EXPECT_EQ(field(made[0], "F_BANGOU", 19), QStringLiteral("P18"));
    EXPECT_EQ(field(made[1], "F_BANGOU", 1), QStringLiteral("P19"));
    EXPECT_EQ(field(made[1], "F_KAKAKU", 1), QStringLiteral("98,765"));
    EXPECT_EQ(field(made[1], "F_BANGOU", 2), QString());
    // The line is left on the last card filled, not on the next free one; a batch relies on this
    // to place the following area.
    EXPECT_EQ(job.excelJob().lnPageLine, 1);
}

TEST_F(Form5Test, ASecondAreaOnTheSheetStartsTwoAfterTheFirstAreasLastCard) {
    const qint32 second = kase.b;
    setColumns(kase.folder.osmira(), QStringLiteral("T_JYOKYO"), second, {{"F_HYOJUN_FUGOU", 7}});
    // Rows 3 to 18 hold P3 to P18. Cards 6 to 19 take the first fourteen, P3 to P16, which leaves
    // P17 and P18 for the second sheet.
    similarPoints(second, 3, 16);
    ClsTOMTitle title;
    job.readTitle(title);
    ASSERT_TRUE(job.openTemplate(form5::templateStem() + reportFileExtension(), form5::sheetName()));
    ASSERT_TRUE(job.addPage());
    // Set by hand because the cards are filled directly here; the first area then takes cards 1
    // and 2 and leaves the line at 2.
    job.excelJob().lnPageLine = 1;
    ClsTOMJyokyo a;
    load(a, kase.a);
    Form5Access::cards(job, a, title);
    EXPECT_EQ(job.excelJob().lnPageLine, 2);
    // Raising the line from 2 to 3 makes the second area begin at card 4, so card 3 stays blank as
    // a separator.
    job.excelJob().lnPageLine += 1;
    ClsTOMJyokyo b;
    load(b, second);
    Form5Access::cards(job, b, title);
    job.closeTemplate();
    const QList<PageRecord> made = pages();
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(field(made[0], "F_BANGOU", 4), s("標－７"));
    EXPECT_EQ(field(made[0], "F_KUBUN", 3), QString()) << "one card left blank between the areas";
    // Area B: its standard card 4, its case 5, its points 6 to 19, then 1 and 2 of a new sheet.
    EXPECT_EQ(field(made[0], "F_BANGOU", 19), QStringLiteral("P16"));
    EXPECT_EQ(field(made[1], "F_BANGOU", 1), QStringLiteral("P17"));
    EXPECT_EQ(field(made[1], "F_BANGOU", 2), QStringLiteral("P18"));
}

TEST_F(Form5Test, EveryTemplateNameIsWrittenAndEveryNameWrittenIsOnTheTemplate) {
    // With the standard card and the existing similar area this makes 21 cards, enough to fill all
    // 19 places of the first sheet.
    similarPoints(kase.a, 2, 19);
    ClsTOMJyokyo a;
    load(a, kase.a);
    ASSERT_TRUE(job.Print06(a));
    // Names are gathered over both sheets, because card 1 is a standard land without price or
    // months on the first, but a point with both on the second.
    QSet<QString> wrote;
    for (const PageRecord& page : pages())
        for (auto it = page.values.cbegin(); it != page.values.cend(); ++it)
            wrote.insert(it.key());
    QString why;
    const std::optional<Workbook> tpl =
        xlsx::load(ClsRpt_CoRpt::templatePath(form5::templateStem() + reportFileExtension()), why);
    ASSERT_TRUE(tpl) << why.toStdString();
    const QStringList names = templateNames(*tpl);
    const QSet<QString> onTemplate(names.cbegin(), names.cend());
    EXPECT_EQ(names.size(), 285);
    // Both differences are joined into text so that a failure lists the stray or forgotten names
    // instead of just a count.
    EXPECT_EQ(QStringList((wrote - onTemplate).values()).join(QLatin1Char(' ')), QString());
    EXPECT_EQ(QStringList((onTemplate - wrote).values()).join(QLatin1Char(' ')), QString());
}
