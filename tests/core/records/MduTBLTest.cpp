/*
 * Tests the in-memory caches filled from the master database Mst.MDB, and the era conversions and
 * name lookups that read them. A test writes a fixture database into the card folder, reload()
 * opens it, runs the three loaders and closes it, and the lookups then answer from memory. The
 * caches are shared by the whole program, so changes to the tables or to the prefecture setting
 * are followed by another reload. EmptyCachesGiveEmptyAnswers calls no loader and needs the caches
 * to be empty when it starts.
 */
#include "core/common/MduDBCom.h"
#include "core/platform/VbError.h"
#include "core/records/MduPelvaro.h"
#include "core/records/MduTBL.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

using namespace pel;

namespace {

// Supplies the card folder and the two ways of filling the caches: reload() for a database the
// test has prepared itself, loadFixture() for the unchanged fixture.
class MduTBLTest : public pel::test::AppTest {
protected:
    QString card() const { return app.path(QStringLiteral("Card")); }

    // The hub's reload: every step in its own error handling, the next one run whatever happened.
    void reload() {
        OpenMstDB(card());
        // Plain function pointers, run in this order. An exception is swallowed per step, so a
        // failing loader neither skips the others nor the close at the end; tests that need to see
        // the error call the loaders directly.
        for (void (*step)() : {LoadMstCache, LoadKenCache, LoadShiCache}) {
            try {
                step();
            } catch (const std::exception&) {
            }
        }
        CloseMstDB();
    }

    // The writing connection is closed before the reload, so the test keeps no handle on the file
    // and later answers come from the caches.
    void loadFixture() {
        test::makeMstDatabase(card())->close();
        reload();
    }
};

// Renders each entry as "name=code" in list order, so a single comparison covers texts, codes and
// sorting.
QStringList texts(const QList<ListEntry>& entries) {
    QStringList t;
    for (const ListEntry& e : entries)
        t << QStringLiteral("%1=%2").arg(e.text).arg(e.code);
    return t;
}

// An era row holds the day before the era's first day, and a date must be later than it: 19890107
// is still 昭和 64, 19890108 is 平成 01. The era year is the date's year minus the row's year plus 1,
// so 19900401 gives 1990 - 1989 + 1 = 02.
TEST_F(MduTBLTest, SeirekiToWarekiFindsTheEraThatBeganBeforeTheDate) {
    loadFixture();
    struct Case {
        const char* seireki;
        const char16_t* era;
        const char* wareki;
        qint32 startCode;  // -1: left as it was
    };
    // Without an era the year becomes 00 and whatever follows the first four digits is kept:
    // 199004 turns into 0004, and an empty date into just 00.
    const Case cases[] = {
        {"19261224", u"", "001224", -1},  // the day 昭和's row holds: before every era of the table
        {"19261225", u"昭和", "011225", 19261224},
        {"19890107", u"昭和", "640107", 19261224},
        {"19890108", u"平成", "010108", 19890107},
        {"19900401", u"平成", "020401", 19890107},
        {"20190430", u"平成", "310430", 19890107},
        {"20190501", u"令和", "010501", 20190430},
        {"20201231", u"令和", "021231", 20190430},
        {"18680908", u"", "000908", -1},
        {"199004", u"", "0004", -1},  // year and month only: no era
        {"", u"", "00", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seireki);
        EraDate date;
        // The seeds show which fields a miss overwrites: EraName is cleared, StartCode keeps its
        // -1.
        date.StartCode = -1;
        date.EraName = QStringLiteral("前の値");
        date.SeirekiYMD = QString::fromLatin1(c.seireki);
        SeirekiToWareki(date);
        EXPECT_EQ(date.EraName, QString::fromUtf16(c.era));
        EXPECT_EQ(date.WarekiYMD, QString::fromLatin1(c.wareki));
        EXPECT_EQ(date.StartCode, c.startCode);
        EXPECT_EQ(date.SeirekiYMD, QString::fromLatin1(c.seireki)) << "left as it was";
    }
}

// The year is the era's first year plus the era year minus 1: 平成 31 is 1989 + 31 - 1 = 2019. An
// era year beyond the era's last day is still converted, so 平成 310501 gives the day on which 令和
// began.
TEST_F(MduTBLTest, WarekiToSeirekiCountsFromTheEraYearWithoutCheckingItsEnd) {
    loadFixture();
    struct Case {
        const char16_t* era;
        const char* wareki;
        const char* seireki;
    };
    // A missing or unknown era, an era name with a space inside, and a date shorter than six
    // digits all give an empty result.
    const Case cases[] = {
        {u"令和", "020401", "20200401"},
        {u"令和", "010501", "20190501"},
        {u"平成", "010108", "19890108"},
        {u"平成", "310430", "20190430"},
        {u"平成", "310501", "20190501"},  // past 平成's end
        {u"昭和", "640107", "19890107"},
        {u"昭和", "011225", "19261225"},
        {u"", "020401", ""},
        {u"令和", "0204", ""},
        {u"令和", "", ""},
        {u"明治", "010101", ""},  // not in the table
        {u"令 和", "020401", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wareki);
        EraDate date;
        // Seeded so that a refused conversion is seen to clear the field instead of leaving the
        // old date in it.
        date.SeirekiYMD = QStringLiteral("前の値");
        date.EraName = QString::fromUtf16(c.era);
        date.WarekiYMD = QString::fromLatin1(c.wareki);
        WarekiToSeireki(date);
        EXPECT_EQ(date.SeirekiYMD, QString::fromLatin1(c.seireki));
    }
}

// The era year is turned into a calendar year to decide on 29 February: 令和 8 is 2019 + 8 - 1 =
// 2026, so 28 days. An empty answer means that the day is accepted.
TEST_F(MduTBLTest, ADayTheMonthDoesNotHaveIsRefusedNamingTheField) {
    loadFixture();
    struct Case {
        const char16_t* era;
        int year, month, day;
        const char16_t* refusal;  // after "価格時点の日が正しくありません。\r\n"; nullptr: taken
    };
    // An unknown era still gets the month's longest length, so 30 February is refused, whereas an
    // empty era, a zero part or month 13 skips the check altogether.
    const Case cases[] = {
        {u"令和", 8, 2, 30, u"2月は28日までです。"},
        {u"令和", 8, 2, 28, nullptr},
        {u"令和", 6, 2, 29, nullptr},  // 2024, a leap year
        {u"令和", 7, 2, 29, u"2月は28日までです。"},
        {u"平成", 12, 2, 29, nullptr},  // 2000
        {u"令和", 7, 4, 31, u"4月は30日までです。"},
        {u"令和", 7, 12, 31, nullptr},
        {u"明治", 7, 2, 29, nullptr},  // an era the table lacks: any year may be a leap one
        {u"明治", 7, 2, 30, u"2月は29日までです。"},
        {u"令和", 7, 2, 0, nullptr},   // incomplete dates are checked elsewhere
        {u"", 7, 2, 30, nullptr},
        {u"令和", 0, 2, 30, nullptr},
        {u"令和", 7, 13, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "/" << c.month << "/" << c.day);
        const QString refusal = DayOfMonthRefusal(QStringLiteral("価格時点"), QString::fromUtf16(c.era), c.year,
                                                  c.month, c.day);
        EXPECT_EQ(refusal, c.refusal ? QStringLiteral("価格時点の日が正しくありません。\r\n") + QString::fromUtf16(c.refusal)
                                     : QString());
    }
}

// Era year 01 is written 元年; other years keep two digits, as in 02年. An empty date gives an empty
// text, although SeirekiToWareki itself would return 00 for it.
TEST_F(MduTBLTest, SeirekiToWarekiTextWritesTheFirstYearAsGannen) {
    loadFixture();
    const struct {
        const char* seireki;
        const char16_t* text;
    } cases[] = {
        {"19900401", u"平成02年04月01日"},
        {"19890108", u"平成元年01月08日"},
        {"20190501", u"令和元年05月01日"},
        {"20190430", u"平成31年04月30日"},
        {"19261224", u"00年12月24日"},  // no era: the date with era year 00
        {"", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SeirekiToWarekiText(QString::fromLatin1(c.seireki)), QString::fromUtf16(c.text)) << c.seireki;
}

TEST_F(MduTBLTest, MasterCachesAnswerNamesAndCodesInDisplayOrder) {
    loadFixture();
    // A miss is answered with the text "0", not an empty string, and this also goes for kinds that
    // do not exist (0 and 4). An era is found by its exact start code, so 19890108 misses.
    const struct {
        int kind;
        qint32 code;
        const char16_t* name;
    } names[] = {
        {kMstYoutoChiiki, 1, u"第１種低層住居専用地域"},
        {kMstYoutoChiiki, 13, u"用途地域の指定はない"},
        {kMstTochiYouto, 1, u"0"},  // no land use has 1
        {kMstTochiYouto, 0, u"住宅地"},
        {kMstTochiYouto, 20, u"林地"},
        {kMstEra, 19890107, u"平成"},
        {kMstEra, 19890108, u"0"},
        {4, 1, u"0"},
        {0, 1, u"0"},
    };
    for (const auto& n : names)
        EXPECT_EQ(GetMstName(n.kind, n.code), QString::fromUtf16(n.name)) << n.kind << " " << n.code;

    // The index is the 1-based place in display order, not the code: land use 2 has code 3. A miss
    // gives 0, which is also the real code of land use 1, so the result alone cannot tell the two
    // apart.
    const struct {
        int kind;
        qint32 index;
        qint32 code;
    } codes[] = {
        {kMstTochiYouto, 1, 0}, {kMstTochiYouto, 2, 3}, {kMstTochiYouto, 8, 20}, {kMstTochiYouto, 9, 0},
        {kMstTochiYouto, 0, 0}, {kMstEra, 1, 20190430}, {kMstEra, 3, 19261224}, {4, 1, 0},
    };
    for (const auto& c : codes)
        EXPECT_EQ(GetMstDispCode(c.kind, c.index), c.code) << c.kind << " " << c.index;

    EXPECT_EQ(MstSpdCboString(kMstEra), QStringLiteral("令和\t平成\t昭和"));
    EXPECT_EQ(MstSpdCboString(4), QString());
    const QStringList uses = texts(mstListEntries(kMstTochiYouto));
    EXPECT_EQ(uses.size(), 8);
    EXPECT_EQ(uses.first(), QStringLiteral("住宅地=0"));
    EXPECT_EQ(uses.last(), QStringLiteral("林地=20"));
    EXPECT_EQ(texts(mstListEntries(kMstYoutoChiiki)).at(9), QStringLiteral("準工業地域=10")) << "10 after 9, not after 1";
}

// Prefectures carry two numbers, F_CODE and a display code, and the fixture makes them collide: 13
// is the display code of 東京都 and the F_CODE of 大阪府. A function that took the wrong one would
// return the other prefecture's data.
TEST_F(MduTBLTest, PrefecturesAreFoundByDisplayCodeAndMunicipalitiesUnderTheirKey) {
    loadFixture();
    EXPECT_EQ(GetKenName(13), QStringLiteral("東京都"));
    EXPECT_EQ(GetKenName(1), QString()) << "an F_CODE is no display code";
    const struct {
        // Municipality codes repeat between prefectures (101 exists under 13 and 14), so both
        // numbers are needed.
        qint32 ken, shi;
        const char16_t* name;
    } shi[] = {
        {13, 101, u"千代田区"}, {13, 102, u"中央区"}, {14, 101, u"横浜市鶴見区"},
        {27, 102, u"大阪市都島区"}, {13, 103, u""},  {1, 101, u""}, {99, 101, u""},
    };
    for (const auto& s : shi)
        EXPECT_EQ(GetShiName(s.ken, s.shi), QString::fromUtf16(s.name)) << s.ken << " " << s.shi;

    EXPECT_EQ(texts(kenListEntries()), (QStringList{"東京都=1", "神奈川県=2", "大阪府=13"}));

    // shiListEntries takes an F_CODE and returns municipality keys such as 1 and 2. The benchmark
    // and published lists take a display code and return display codes such as 101; for the
    // benchmark list 0 means all prefectures.
    const struct {
        const char* name;
        QList<ListEntry> entries;
        QStringList expected;
    } lists[] = {
        {"municipalities of F_CODE 1", shiListEntries(1), {"千代田区=1", "中央区=2"}},
        {"municipalities of F_CODE 13", shiListEntries(13), {"大阪市都島区=4"}},
        {"a display code is no key", shiListEntries(14), {}},
        {"benchmark names of every prefecture", kijunShiListEntries(0), {"千代田=101", "横浜鶴見=101", "都島=102"}},
        {"benchmark names of 東京都", kijunShiListEntries(13), {"千代田=101"}},
        {"published names of 東京都", hyojunShiListEntries(13), {"千代田=101", "中央=102"}},
        {"published names of 神奈川県", hyojunShiListEntries(14), {}},
        {"an unknown prefecture", hyojunShiListEntries(99), {}},
    };
    for (const auto& l : lists)
        EXPECT_EQ(texts(l.entries), l.expected) << l.name;
}

TEST_F(MduTBLTest, ThePrefectureSettingLimitsTheMunicipalities) {
    test::makeMstDatabase(card())->close();
    // The setting is an F_CODE: 2 is 神奈川県, whose display code in the lookups below is 14.
    SetIniKenCode(2);
    reload();
    EXPECT_EQ(GetShiName(14, 101), QStringLiteral("横浜市鶴見区"));
    EXPECT_EQ(GetShiName(13, 101), QString());
    EXPECT_EQ(texts(kijunShiListEntries(0)), QStringList{"横浜鶴見=101"});
    EXPECT_EQ(GetKenName(13), QStringLiteral("東京都")) << "the prefectures are all kept";

    // 0 lifts the limit, and 東京都's municipalities are back after the reload.
    SetIniKenCode(0);
    reload();
    EXPECT_EQ(GetShiName(13, 101), QStringLiteral("千代田区"));
}

TEST_F(MduTBLTest, EmptyCachesGiveEmptyAnswers) {
    EraDate date;
    date.SeirekiYMD = QStringLiteral("20200401");
    SeirekiToWareki(date);
    EXPECT_EQ(date.EraName, QString());
    EXPECT_EQ(date.WarekiYMD, QStringLiteral("000401"));
    // With no era rows even 令和 is an unknown name, so the conversion back yields an empty date.
    date.EraName = QStringLiteral("令和");
    date.WarekiYMD = QStringLiteral("020401");
    WarekiToSeireki(date);
    EXPECT_EQ(date.SeirekiYMD, QString());
    EXPECT_EQ(GetMstName(kMstTochiYouto, 0), QStringLiteral("0"));
    EXPECT_EQ(GetMstDispCode(kMstEra, 1), 0);
    EXPECT_EQ(MstSpdCboString(kMstEra), QString());
    EXPECT_EQ(GetKenName(13), QString());
    EXPECT_EQ(GetShiName(13, 101), QString());
    EXPECT_TRUE(kenListEntries().isEmpty());
    EXPECT_TRUE(kijunShiListEntries(0).isEmpty());
}

// The edits are made after a first load, so a stale or merged cache would still show the removed
// rows.
TEST_F(MduTBLTest, ReloadsReplaceTheCachesWholeAndOutliveTheDatabase) {
    DatabasePtr db = test::makeMstDatabase(card());
    reload();
    // With 令和 gone, 平成 is the latest era that began before 20200401, which makes that date year
    // 2020 - 1989 + 1 = 32.
    db->execute(QStringLiteral("DELETE FROM T_ERA WHERE F_NAME = '令和'"));
    db->execute(QStringLiteral("UPDATE T_TOCHIYOUTO SET F_NAME = '宅地' WHERE F_DISPCODE = 0"));
    db->execute(QStringLiteral("DELETE FROM T_SHI WHERE F_CODE = 1"));
    // Has to be closed before the exclusive open at the end, or the test's own connection would be
    // in its way.
    db->close();
    EXPECT_EQ(GetMstName(kMstTochiYouto, 0), QStringLiteral("住宅地")) << "not before the next reload";
    reload();
    EXPECT_EQ(MstSpdCboString(kMstEra), QStringLiteral("平成\t昭和"));
    EXPECT_EQ(SeirekiToWarekiText(QStringLiteral("20200401")), QStringLiteral("平成32年04月01日"));
    EXPECT_EQ(GetMstName(kMstTochiYouto, 0), QStringLiteral("宅地"));
    EXPECT_EQ(GetShiName(13, 101), QString());

    // Closed again after the reload: the file can be taken exclusively.
    DatabasePtr exclusive = Database::open(card() + QStringLiteral("/Mst.MDB"), Database::Access::Exclusive);
    EXPECT_TRUE(exclusive->isOpen());
}

TEST_F(MduTBLTest, LoadersRaiseTheirErrorsAndLeaveAFailedCacheEmpty) {
    EXPECT_EQ(test::errorNumberOf(LoadMstCache), vberr::ObjectNotSet) << "no master database open";
    EXPECT_EQ(test::errorNumberOf(LoadKenCache), vberr::ObjectNotSet);

    test::makeMstDatabase(card())->close();
    // Fills all caches first, so that an empty answer after the failure proves the old content was
    // dropped.
    reload();
    DatabasePtr db = Database::open(card() + QStringLiteral("/Mst.MDB"));
    db->execute(QStringLiteral("DROP TABLE T_TOCHIYOUTO"));
    db->execute(QStringLiteral("DROP TABLE T_KEN"));
    db->close();
    // The loaders are called directly here because reload() would swallow the errors being
    // checked.
    OpenMstDB(card());
    EXPECT_NE(test::errorNumberOf(LoadMstCache), 0);
    EXPECT_NE(test::errorNumberOf(LoadKenCache), 0);
    // The municipalities load without T_KEN, so losing the prefectures does not take them along.
    EXPECT_NO_THROW(LoadShiCache());
    CloseMstDB();
    EXPECT_EQ(GetMstName(kMstEra, 20190430), QStringLiteral("令和")) << "loaded before the failure";
    EXPECT_EQ(GetMstName(kMstYoutoChiiki, 1), QStringLiteral("第１種低層住居専用地域"));
    EXPECT_EQ(GetMstDispCode(kMstTochiYouto, 1), 0) << "the failed cache is empty, not the old one";
    EXPECT_EQ(GetKenName(13), QString());
}

// The file's owner is checked with a message, but its masters are read whatever the answer.
TEST_F(MduTBLTest, AMasterDatabaseOfAnotherProgramIsReadAfterTheWarning) {
    DatabasePtr db = test::makeMstDatabase(card());
    db->execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'OtherApp'"));
    db->close();
    // The answer has to be queued before reload(), since the message box comes up while that runs.
    app.prompter().answer(vbOK);
    reload();
    EXPECT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(GetMstName(kMstEra, 19890107), QStringLiteral("平成"));
}

}  // namespace
