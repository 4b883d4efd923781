/*
 * Checks the rank, such as 普通 or 劣る, that GetKakuchiRank gives a content by the bound rows stored
 * for a region kind, an area and an item. Tests store rows through addRow and ask through rank,
 * against a database that SetUp makes new for each test. A large table covers the column shapes;
 * shorter tests cover which items a use ranks, which row decides and what a database failure does.
 * Rows stay for the whole test, so cases that must not see each other's rows need an area of their
 * own, and the row order test depends on the sequence of its inserts.
 */
#include "core/differential/KijunKakuchiLookup.h"
#include "core/platform/VbError.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "support/KijunFixture.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <vector>

using namespace pel;

namespace {

const QString kHyojun = QStringLiteral("標準住宅地域");

class KijunKakuchiLookupTest : public test::AppTest {
protected:
    // Creates only the Kakuchi table, so a lookup that queried some other table would raise an
    // error in these tests.
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")),
                                      {&ClsTKijunNintei_Kakuchi::definition()});
    }
    // The bounds fill the columns from the first on, start and end in turn; a short list such as
    // {"1"} names just the first start.
    qint32 addRow(qint32 kind, qint32 area, const QString& youto, qint32 row, const QString& komoku,
                  const QStringList& bounds) {
        return test::addKijunKakuchiRow(*db, kind, area, youto, row, komoku, bounds);
    }
    // The use given here chooses the rule. It need not be the use the row was stored with, and
    // some tests rely on that.
    QString rank(qint32 kind, qint32 area, const QString& youto, const QString& komoku, const QString& data) {
        return GetKakuchiRank(*db, kind, area, youto, komoku, data);
    }
    DatabasePtr db;
};

// The rows of one item in one area, and the ranks of some contents by them.
struct LookupCase {
    // Goes into the failure message, since several cases share the same use and item.
    const char* what;
    qint32 kind;
    const char* youto;
    const char* item;  // the item the rows are kept under
    // Each row lists S1, E1, S2, E2 and so on, so S3 is the fifth value. An empty string leaves
    // that side of the band open or the band unused.
    std::vector<QStringList> rows;  // in F_ROW order, written last row first
    const char* askedItem;          // the item the sheet asks for; null: item
    struct Probe {
        // Passed as text, not as a number: "1,250" must count as 1250, while "" and "約5m" fall
        // into the band below 2 of the frontage row.
        const char* data;
        // An empty string means that no rank is given, which is a regular answer and not an error.
        const char* expected;
    };
    // Contents on both sides of a bound show which band owns it: 7 is 普通 and 6.9 is やや劣る.
    std::vector<Probe> probes;
};

// A residential 間口狭小 row generated for a standard frontage of 10 m.
const QStringList kFrontage10{"7", "", "6", "7", "4", "6", "2", "4", "", "2"};

// Starts are inclusive and ends exclusive. With kFrontage10, 6 meets 6 <= 6 < 7 and gives やや劣る, 4
// gives 劣る, and 1.9 is left for the last band, below 2. The word for a band depends on the use and
// item: the first band is 普通 for a residential frontage but 優る for a paddy or a large development.
TEST_F(KijunKakuchiLookupTest, EachShapeRanksTheContentByItsColumns) {
    // The guards on a start are where the shapes differ least visibly. An empty first start in a
    // higher-five row acts as 0: 5 passes it and never reaches the 4 to 6 band, yet the rank stays
    // empty. A start of -1 passes the commercial guard, so 50 is 普通 although it also lies in 40 to
    // 60. In the 地積 cases a third start of -1 separates ≠ 0 from > 0: suburban takes 90 as 劣る at
    // once, while industrial refuses it there and finds it in the second row's 80 to 100.
    const std::vector<LookupCase> cases = {
        {"higher five: frontage 10 m",
         1,
         "標準住宅地域",
         "間口狭小",
         {kFrontage10},
         nullptr,
         {{"10", "普通"},
          {"7", "普通"},
          {"6.9", "やや劣る"},
          {"6", "やや劣る"},
          {"4", "劣る"},
          {"3.9", "相当に劣る"},
          {"2", "相当に劣る"},
          {"1.9", "極端に劣る"},
          {"", "極端に劣る"},
          {"約5m", "極端に劣る"}}},
        {"higher five with an empty first start takes every content and gives nothing",
         1,
         "優良住宅地域",
         "奥行短小",
         {{"", "", "6", "7", "4", "6", "2", "4", "", "2"}},
         nullptr,
         {{"5", ""}, {"1", ""}, {"0", ""}}},
        {"higher five with a first start of 0",
         1,
         "混在住宅地域",
         "間口狭小",
         {{"0", "", "6", "7", "4", "6", "2", "4", "", "2"}},
         nullptr,
         {{"5", ""}}},
        {"lower five: depth",
         1,
         "小規模開発地域（標準住宅地域）",
         "奥行逓減",
         {{"", "20", "20", "25", "25", "30", "30", "35", "35", ""}},
         nullptr,
         {{"19.9", "普通"}, {"20", "やや劣る"}, {"34", "相当に劣る"}, {"35", "極端に劣る"}, {"1,250", "極端に劣る"}}},
        {"lower five with an empty last start",
         1,
         "標準住宅地域",
         "奥行長大",
         {{"", "2", "2", "3", "3", "4", "4", "5", "", ""}},
         nullptr,
         {{"6", ""}, {"4.5", "相当に劣る"}}},
        {"farm village: higher three",
         1,
         "農家集落地域",
         "間口狭小",
         {{"7", "", "4", "7", "", "4", "2", "3", "", "1"}},
         nullptr,
         {{"7", "普通"}, {"5", "やや劣る"}, {"2.5", "劣る"}, {"0.5", "劣る"}}},
        {"farm village: lower three, guard on S3",
         1,
         "小規模開発地域（農家集落地域）",
         "奥行逓減",
         {{"", "20", "20", "30", "", "", "", "", "40", ""}},
         nullptr,
         {{"25", "やや劣る"}, {"35", ""}}},
        {"commercial: higher five for 地積過小, guard ≠ 0",
         3,
         "普通商業地域",
         "地積過小",
         {{"-1", "", "60", "80", "40", "60", "20", "40", "", "20"}},
         nullptr,
         {{"100", "普通"}, {"50", "普通"}}},
        {"commercial: lower five for 地積過大",
         3,
         "高度商業地域",
         "地積過大",
         {{"", "1000", "1000", "2000", "2000", "3000", "3000", "4000", "4000", ""}},
         nullptr,
         {{"999", "普通"}, {"4000", "極端に劣る"}}},
        {"residential 地積: first row the large side, second the small side",
         1,
         "標準住宅地域",
         "地積",
         {{"100", "300", "300", "500", "500", ""}, {"", "", "80", "100", "", "80"}},
         nullptr,
         {{"250", "普通"},
          {"100", "普通"},
          {"300", "やや劣る"},
          {"400", "やや劣る"},
          {"600", "劣る"},
          {"1,250", "劣る"},
          {"99.9", "やや劣る"},
          {"90", "やや劣る"},
          {"50", "劣る"}}},
        {"地積: an empty third start hands the content on to the next row",
         1,
         "標準住宅地域",
         "地積",
         {{"100", "300", "300", "500", "", ""}, {"", "", "80", "100", "", "80"}},
         nullptr,
         {{"600", ""}, {"90", "やや劣る"}, {"50", "劣る"}}},
        {"地積: the first row's open 劣る decides before a later row",
         1,
         "標準住宅地域",
         "地積",
         {{"100", "300", "300", "500", "500", ""}, {"", "", "500", "700", "", "80"}},
         nullptr,
         {{"600", "劣る"}}},
        {"地積 over three rows",
         1,
         "標準住宅地域",
         "地積",
         {{"100", "300", "300", "500", "", ""}, {"", "", "90", "100", "", ""}, {"", "", "80", "90", "", "80"}},
         nullptr,
         {{"95", "やや劣る"}, {"85", "やや劣る"}, {"70", "劣る"}}},
        {"suburban 地積: guard ≠ 0",
         3,
         "郊外路線商業地域",
         "地積",
         {{"100", "300", "300", "500", "-1", ""}, {"", "", "80", "100", "", "80"}},
         nullptr,
         {{"90", "劣る"}}},
        {"industrial 地積: guard > 0",
         4,
         "大工場地域",
         "地積",
         {{"100", "300", "300", "500", "-1", ""}, {"", "", "80", "100", "", "80"}},
         nullptr,
         {{"90", "やや劣る"}, {"600", ""}}},
        {"villa 地積: 優る, 普通, 劣る",
         2,
         "別荘地域",
         "地積",
         {{"500", "1000", "300", "500", "1000", ""}, {"", "", "200", "300", "", "200"}},
         nullptr,
         {{"700", "優る"}, {"400", "普通"}, {"1000", "劣る"}, {"250", "普通"}, {"100", "劣る"}}},
        {"villa 傾斜の程度: banded five",
         2,
         "別荘地域",
         "傾斜の程度",
         {{"0", "5", "5", "10", "10", "20", "20", "30", "30", ""}},
         nullptr,
         {{"3", "優る"}, {"5", "やや優る"}, {"35", "劣る"}, {"-1", ""}}},
        {"villa 傾斜の程度 with S5 = 0",
         2,
         "別荘地域",
         "傾斜の程度",
         {{"0", "5", "5", "10", "10", "20", "20", "30", "0", ""}},
         nullptr,
         {{"3", "優る"}, {"35", ""}}},
        {"paddy 地積: blank-aware five",
         7,
         "田地地域",
         "地積",
         {{"10", "", "5", "", "3", "5", "1", "", "", "1"}},
         nullptr,
         {{"12", "優る"}, {"7", "やや優る"}, {"4", "普通"}, {"1.5", "やや劣る"}, {"0.5", "劣る"}}},
        {"paddy 地積: blank columns are skipped, never end the rule",
         7,
         "田地地域",
         "地積",
         {{" ", "", "5", "", "", "", "1", "3", "", " "}},
         nullptr,
         {{"12", "やや優る"}, {"2", "やや劣る"}, {"4", ""}, {"0.5", ""}}},
        {"upland 地積: blank-aware three",
         8,
         "畑地地域",
         "地積",
         {{"10", "", "5", "10", "", "5"}},
         nullptr,
         {{"12", "優る"}, {"7", "普通"}, {"3", "劣る"}}},
        {"upland 地積 without an upper end of 普通",
         8,
         "畑地地域",
         "地積",
         {{"10", "", "5", "", "", ""}},
         nullptr,
         {{"12", "優る"}, {"7", "普通"}, {"3", ""}}},
        {"upland 傾斜の角度: lower five",
         8,
         "畑地地域",
         "傾斜の角度",
         {{"", "3", "3", "5", "5", "10", "10", "15", "15", ""}},
         nullptr,
         {{"2", "優る"}, {"20", "劣る"}}},
        {"upland 傾斜の角度 with S5 = 0",
         8,
         "畑地地域",
         "傾斜の角度",
         {{"", "3", "3", "5", "5", "10", "10", "15", "0", ""}},
         nullptr,
         {{"20", ""}}},
        {"large development: higher three, 優る, 普通, 劣る",
         5,
         "大中規模開発地域",
         "道路の位置・規模・系統等",
         {{"6", "", "4", "6", "", "4"}},
         nullptr,
         {{"6", "優る"}, {"5", "普通"}, {"3", "劣る"}}},
        {"large development: the 区分 row asks for the road row",
         5,
         "大中規模開発地域",
         "道路の位置・規模・系統等",
         {{"6", "", "4", "6", "", "4"}},
         "道路の位置・規模・系統等-区分",
         {{"5", "普通"}}},
        {"small development: higher five, 優る … 劣る",
         5,
         "小規模開発地域",
         "道路の位置・規模・系統等",
         {{"8", "", "6", "8", "4", "6", "2", "4", "", "2"}},
         "道路の位置・規模・系統等-接面のとき",
         {{"8", "優る"}, {"7", "やや優る"}, {"1", "劣る"}}},
    };
    // Each case gets its own area, from 101 up, because several cases store rows of the same kind
    // and item and would otherwise find each other's.
    qint32 area = 100;
    for (const LookupCase& c : cases) {
        ++area;
        const QString item = QString::fromUtf8(c.item);
        // Inserting backwards makes F_ROW order differ from insertion order: with two rows, F_ROW
        // 12 is written before 11. If rows were taken as inserted, 600 in the case with a 500 to
        // 700 second row would come out as やや劣る instead of 劣る.
        for (qint32 i = qint32(c.rows.size()); i >= 1; --i)
            addRow(c.kind, area, QString::fromUtf8(c.youto), 10 + i, item, c.rows[size_t(i - 1)]);
        // No row is stored under the longer names, so a rank for -区分 or -接面のとき shows that the
        // lookup turned to the plain road row.
        const QString asked = c.askedItem ? QString::fromUtf8(c.askedItem) : item;
        // A 地積 content that one row leaves unplaced goes on to the next: over three rows, 85 is
        // under 100, outside 90 to 100, and is placed by the last row's 80 to 90.
        for (const LookupCase::Probe& p : c.probes) {
            EXPECT_EQ(rank(c.kind, area, QString::fromUtf8(c.youto), asked, QString::fromUtf8(p.data)).toStdString(),
                      p.expected)
                << c.what << ": " << p.data;
        }
    }
}

// The content and the rows stay the same while the use and item change, so a missing rank comes
// from the choice of rule. The rows are stored under 標準住宅地域 and asked for under other uses, which
// works because the use is no search key.
TEST_F(KijunKakuchiLookupTest, TheUsePicksTheLookupAndItsItems) {
    // One area holding a row for every item; which ones a use ranks.
    // 15 lies in the first band of every shape, open or not.
    const QStringList anything{"10", "20"};
    // 形状 gets a row as well, so its empty answer cannot be put down to a missing row. The same
    // holds for 地積過大 under a residential use.
    const char* items[] = {"地積", "間口狭小", "地積過大", "傾斜の程度", "道路の位置・規模・系統等", "形状"};
    // All rows share F_ROW 1, so only the item tells them apart.
    for (const char* item : items)
        addRow(1, 1, kHyojun, 1, QString::fromUtf8(item), anything);
    struct Case {
        const char* youto;
        const char* item;
        // Only the presence of a rank is checked here; the words themselves differ by use and are
        // covered by the table of shapes.
        bool ranked;
    };
    // The same item appears under uses that treat it differently: 地積 is ranked for 中小工場地域 but not
    // for 近隣商業地域 or 林地地域. An empty use name ranks nothing.
    const Case cases[] = {
        {"標準住宅地域", "間口狭小", true},
        {"標準住宅地域", "地積過大", false},
        {"標準住宅地域", "道路の位置・規模・系統等-区分", false},
        {"標準住宅地域", "形状", false},  // a rule the sheet never asks for
        {"近隣商業地域", "地積過大", true},
        {"近隣商業地域", "地積", false},
        {"中小工場地域", "地積", true},
        {"中小工場地域", "間口狭小", false},
        {"別荘地域", "傾斜の程度", true},
        {"小規模開発地域", "道路の位置・規模・系統等", true},
        {"林地地域", "地積", false},
        {"", "地積", false},
    };
    for (const Case& c : cases) {
        const QString got = rank(1, 1, QString::fromUtf8(c.youto), QString::fromUtf8(c.item), QStringLiteral("15"));
        EXPECT_EQ(!got.isEmpty(), c.ranked) << c.youto << " " << c.item << " -> " << got.toStdString();
    }
}

// 5 lies in the 4 to 6 band of kFrontage10 and gives 劣る, while a row with just a first start of 1
// gives 普通, so a wrongly chosen row shows in the answer. The rows build on each other and must be
// added in this sequence.
TEST_F(KijunKakuchiLookupTest, RowsAreFoundByKindAreaAndItemInTheLookupsOrder) {
    const QString maguchi = QStringLiteral("間口狭小");
    addRow(1, 1, kHyojun, 5, maguchi, kFrontage10);
    // This row and the next have F_ROW 1 and would sort ahead of F_ROW 5, so ignoring the kind or
    // the area would turn 劣る into 普通.
    addRow(2, 1, kHyojun, 1, maguchi, {"1"});                      // another region kind
    addRow(1, 2, kHyojun, 1, maguchi, {"1"});                      // another area
    addRow(1, 1, kHyojun, 6, QStringLiteral("奥行短小"), {"1"});  // another item
    EXPECT_EQ(rank(1, 1, kHyojun, maguchi, QStringLiteral("5")), QStringLiteral("劣る"));
    EXPECT_EQ(rank(1, 3, kHyojun, maguchi, QStringLiteral("5")), QString());  // no row

    // By F_ROW: a later row of a lower line decides; the use name is not part of the key.
    addRow(1, 1, QStringLiteral("優良住宅地域"), 4, maguchi, {"1"});
    // F_ROW 4 now comes before 5, and 5 >= 1 meets its open first band.
    EXPECT_EQ(rank(1, 1, kHyojun, maguchi, QStringLiteral("5")), QStringLiteral("普通"));

    // By F_CODE descending: the newest row decides, whatever its line.
    const QString den = QStringLiteral("田地地域");
    const QString chiseki = QStringLiteral("地積");
    // 5 is under 10, the only bound filled, so no band takes it and the first answer is empty. The
    // row added next has the higher F_ROW, 3 after 2, and still decides: 5 >= 4 gives 優る.
    addRow(7, 1, den, 2, chiseki, {"10"});
    EXPECT_EQ(rank(7, 1, den, chiseki, QStringLiteral("5")), QString());
    addRow(7, 1, den, 3, chiseki, {"4"});
    EXPECT_EQ(rank(7, 1, den, chiseki, QStringLiteral("5")), QStringLiteral("優る"));
}

// Replaces the database from SetUp with one that has no tables. The residential query then fails,
// and its VbError must come through; an empty rank would look like a content that no band takes.
// 林地地域 ranks no 地積, so that lookup returns before any query and the same database raises nothing.
TEST_F(KijunKakuchiLookupTest, DatabaseErrorsReachTheCaller) {
    db = test::makeRecordDatabase(app.path(QStringLiteral("Empty.MDB")), {});
    EXPECT_THROW(rank(1, 1, kHyojun, QStringLiteral("間口狭小"), QStringLiteral("5")), VbError);
    // Nothing to look up asks nothing of the database.
    EXPECT_EQ(rank(1, 1, QStringLiteral("林地地域"), QStringLiteral("地積"), QStringLiteral("5")), QString());
}

}  // namespace
