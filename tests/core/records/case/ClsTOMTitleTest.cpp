/*
 * Checks what Clear() puts into a title record and how its valuation date is judged and written
 * out. SetUp loads the eras into the cache and sets the company, both of which Clear() draws on.
 * The first test also fixes the day through setTodayFunction and stores the record, to show that
 * the date reads the same as texts and as numbers. The last one sets the date columns by hand to
 * cover incomplete dates.
 */
#include "core/common/MduMain.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTOMTitle.h"
#include "support/MstFixtures.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <QDate>

using namespace pel;

namespace {

// The eras of the master database loaded, the company set, and a day to be today.
class ClsTOMTitleTest : public pel::test::AppTest {
protected:
    // LoadMstCache has to run while the master database is open. The tests themselves run with it
    // closed, so era lookups are answered from the cache.
    void SetUp() override {
        const QString card = app.path(QStringLiteral("Card"));
        test::makeMstDatabase(card)->close();
        OpenMstDB(card);
        LoadMstCache();
        CloseMstDB();
        SetCompanyName(QStringLiteral("ブレン鑑定"));
        SetCompanyAddress(QStringLiteral("港区1-2"));
    }
    // The replaced clock is taken out again, or a later test in the same process would still get
    // the day of this one.
    void TearDown() override {
        setTodayFunction(nullptr);
        AppTest::TearDown();
    }
    // Static because the lambda handed to setTodayFunction captures nothing and so cannot reach a
    // member of the test object.
    static QDate s_today;
};
QDate ClsTOMTitleTest::s_today;

TEST_F(ClsTOMTitleTest, ClearMakesTodayTheValuationDateInTheErasOfTheMasterDatabase) {
    struct Case {
        QDate today;
        const char* era;
        const char* yy;
        const char* mm;
        const char* dd;
        qint32 year;  // as the row stores it
    };
    // The days sit on the edges of the eras: 1989-01-08 is the first day of 平成 and 2019-04-30 its
    // last, in year 31. 2019-05-08 falls in the first year of 令和, which began on 1 May, and 2024
    // gives 2024 - 2018 = 6.
    const Case cases[] = {
        {QDate(2019, 5, 8), "令和", "01", "05", "08", 1},
        {QDate(2019, 4, 30), "平成", "31", "04", "30", 31},
        {QDate(2024, 12, 31), "令和", "06", "12", "31", 6},
        {QDate(1989, 1, 8), "平成", "01", "01", "08", 1},
    };
    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")), {&ClsTOMTitle::definition()});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        s_today = c.today;
        setTodayFunction([] { return s_today; });
        ClsTOMTitle title;
        // Sample values go in first, so a column that Clear() forgets would show up with its old
        // content.
        test::fillSample(title, 4);
        title.Clear();
        EXPECT_EQ(title.COLDATA(QStringLiteral("F_CODE")), QVariant(0)) << "callers set 1";
        EXPECT_EQ(title.COLDATA(QStringLiteral("F_JITEN_ERA")), QVariant(QString::fromUtf8(c.era)));
        EXPECT_EQ(title.COLDATA(QStringLiteral("F_JITEN_YEAR")), QVariant(QString::fromLatin1(c.yy)));
        EXPECT_EQ(title.COLDATA(QStringLiteral("F_JITEN_MONTH")), QVariant(QString::fromLatin1(c.mm)));
        EXPECT_EQ(title.COLDATA(QStringLiteral("F_JITEN_DAY")), QVariant(QString::fromLatin1(c.dd)));
        EXPECT_TRUE(title.hasKakakuJiten());

        // Written, the texts become numbers.
        db->execute(QStringLiteral("DELETE FROM T_TITLE"));
        // Clear() leaves F_CODE at 0, so the key is set before the row is written. The table is
        // emptied above because each case stores its title under the same code 1.
        title.setCOLDATA(QStringLiteral("F_CODE"), 1);
        test::addRow(*db, title);
        ClsTOMTitle stored;
        stored.setCOLDATA(QStringLiteral("F_CODE"), 1);
        ASSERT_TRUE(stored.ReadPrimary(*db));
        EXPECT_EQ(stored.COLDATA(QStringLiteral("F_JITEN_YEAR")).toInt(), c.year);
        // One record holds the texts "01", "05", "08" and the other the numbers read back; both
        // have to give the same date text.
        EXPECT_EQ(GetKakakuJitenString(stored), GetKakakuJitenString(title));
    }
}

TEST_F(ClsTOMTitleTest, ClearGivesTheCompanyTheUsualAttachmentsAndTopThreeDigitRounding) {
    ClsTOMTitle title;
    test::fillSample(title, 4);
    title.Clear();
    // Names just the columns that Clear() fills with something; the loop below expects the others
    // to be empty.
    const QHash<QString, QVariant> expected = {
        {QStringLiteral("F_SAKUSEI"), QStringLiteral("ブレン鑑定")},
        {QStringLiteral("F_ADDRESS"), QStringLiteral("港区1-2")},
        {QStringLiteral("F_TENPU01"), QStringLiteral("１　標準地評価調書（別記様式及び付表）")},
        {QStringLiteral("F_TENPU02"), QStringLiteral("２　同一状況地域区分図（縮尺１／２，５００程度）")},
        {QStringLiteral("F_TENPU03"), QStringLiteral("３　事例地等略図（縮尺１／５００程度）")},
        {QStringLiteral("F_TENPU04"), QStringLiteral("４　用地実測平面図（縮尺１／２５０～縮尺１／５００程度）")},
        {QStringLiteral("F_TENPU05"), QStringLiteral("５　都市計画図（縮尺１／５，０００～縮尺１／２０，０００程度）")},
        {QStringLiteral("F_KAMI3"), 1},
    };
    // Columns count from 1 and ItemCount() is the last index, hence the <=. The first column is
    // not checked here.
    for (qint32 i = 2; i <= title.ItemCount(); ++i) {
        const QString name = title.ColName(i);
        // The date columns depend on the day of the run, which this test does not fix; the test
        // above covers them.
        if (name.startsWith(QLatin1String("F_JITEN_")))
            continue;
        // A column missing from the table above must hold an empty text if it is of type String or
        // Memo, and 0 otherwise.
        const bool isText = title.ColType(i) == QLatin1String("String") || title.ColType(i) == QLatin1String("Memo");
        EXPECT_EQ(title.COLDATA(i), expected.value(name, isText ? QVariant(QStringLiteral("")) : QVariant(0)))
            << name.toStdString();
    }
}

TEST_F(ClsTOMTitleTest, AValuationDateIsPresentOnlyWithEraYearMonthAndDay) {
    struct Case {
        const char* name;
        QVariant era, year, month, day;
        // Tells whether the date counts as complete. The three texts below are built either way,
        // so a caller has to ask hasKakakuJiten() and not look for an empty text.
        bool present;
        const char* wareki;
        const char* seireki;  // through the eras of the master database
        const char* text;     // GetKakakuJitenString
    };
    // Year, month and day are padded to two digits: 5, 4, 1 gives "050401", and 令和 5 is 2018 + 5 =
    // 2023. Year 1 stays "01" in the digits but is written 元 in the text. A zero month or day
    // passes through unchanged, as in "20230001", while a missing era leaves no Western date at
    // all.
    const Case cases[] = {
        {"a whole date", QStringLiteral("令和"), 5, 4, 1, true, "050401", "20230401", "令和05年04月01日"},
        {"the first year", QStringLiteral("令和"), 1, 5, 8, true, "010508", "20190508", "令和元年05月08日"},
        {"the texts Clear leaves", QStringLiteral("令和"), QStringLiteral("01"), QStringLiteral("05"),
         QStringLiteral("08"), true, "010508", "20190508", "令和元年05月08日"},
        {"day 0", QStringLiteral("令和"), 5, 4, 0, false, "050400", "20230400", "令和05年04月00日"},
        {"month 0", QStringLiteral("令和"), 5, 0, 1, false, "050001", "20230001", "令和05年00月01日"},
        {"no era", QStringLiteral(""), 5, 4, 1, false, "050401", "", "05年04月01日"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClsTOMTitle title;
        title.setCOLDATA(QStringLiteral("F_JITEN_ERA"), c.era);
        title.setCOLDATA(QStringLiteral("F_JITEN_YEAR"), c.year);
        title.setCOLDATA(QStringLiteral("F_JITEN_MONTH"), c.month);
        title.setCOLDATA(QStringLiteral("F_JITEN_DAY"), c.day);
        EXPECT_EQ(title.hasKakakuJiten(), c.present);
        EXPECT_EQ(title.kakakuJitenWareki(), QString::fromLatin1(c.wareki));
        EraDate date;
        date.EraName = c.era.toString();
        date.WarekiYMD = title.kakakuJitenWareki();
        // Works in place: it reads EraName and WarekiYMD and fills SeirekiYMD, so both have to be
        // set before the call.
        WarekiToSeireki(date);
        EXPECT_EQ(date.SeirekiYMD, QString::fromLatin1(c.seireki));
        EXPECT_EQ(GetKakakuJitenString(title), QString::fromUtf8(c.text));
    }
}

}  // namespace
