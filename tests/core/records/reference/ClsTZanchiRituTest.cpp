/*
 * Checks the lookup of a remaining-land rate: kind picks the table, a row title the category, and
 * a percentage the column whose range holds it. The fixture stores two tables, each a head row in
 * T_ZANCHIRITU with its cells in T_ZANCHIRITUKAKUSA. Every cell's value spells out its own row and
 * column, so a result shows directly which cell answered. The other tests cover unreadable bounds,
 * the list of categories, and reading and deleting by key.
 */
#include "core/platform/db/DbError.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <utility>
#include <vector>

using namespace pel;

namespace {

using Titles = std::vector<std::pair<QString, QString>>;

// A remaining-land rate database holding rate tables as the rate-table editor saves them: a head
// row per kind and one cell per grid position from row 3, column 3, each repeating its titles.
class ClsTZanchiRituTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("ZanchiRitu.MDB")),
                                      {&ClsTZanchiRitu::definition(), &ClsTZanchiRituKakusa::definition()});
        Transaction writing(*db);
        // Kind 1: cell (column c, row r) holds r × 10 + c.
        addTable(1,
                 {{QStringLiteral("急を要する"), QStringLiteral("A")},
                  {QStringLiteral("普通"), QStringLiteral("急を要する")},
                  {QString(), QString()},
                  {QStringLiteral("急を要する"), QStringLiteral("B")}},
                 {{QStringLiteral("0"), QStringLiteral("10")},
                  {QStringLiteral("10"), QStringLiteral("20")},
                  {QStringLiteral("20"), QStringLiteral("30")}});
        // Kind 2: decimal bounds and a gap from 40 to 45.
        addTable(2, {{QStringLiteral("売却'損"), QString()}},
                 {{QStringLiteral("0"), QStringLiteral("29.3")},
                  {QStringLiteral("29.3"), QStringLiteral("40")},
                  {QStringLiteral("45"), QStringLiteral("50")}});
        writing.commit();
    }

    // Titles come as pairs: for a row its two titles, for a column its lower and upper bound. Grid
    // positions start at 3, so F_MAXROWS and F_MAXCOLS are the list sizes plus 2; kind 1 with four
    // rows and three columns gets 6 and 5.
    void addTable(int kind, const Titles& rows, const Titles& columns) {
        ClsTZanchiRitu head;
        head.Clear();
        head.setCOLDATA(QStringLiteral("F_KBN"), kind);
        head.setCOLDATA(QStringLiteral("F_MAXCOLS"), int(columns.size()) + 2);
        head.setCOLDATA(QStringLiteral("F_MAXROWS"), int(rows.size()) + 2);
        // The head has to be inserted before the cells, which take the F_CODE it then holds as
        // their F_PARENT_CODE.
        ASSERT_TRUE(head.InsertRec(*db));
        for (int r = 3; r < int(rows.size()) + 3; ++r) {
            for (int c = 3; c < int(columns.size()) + 3; ++c) {
                ClsTZanchiRituKakusa cell;
                cell.Clear();
                cell.setCOLDATA(QStringLiteral("F_PARENT_CODE"), head.COLDATA(QStringLiteral("F_CODE")));
                cell.setCOLDATA(QStringLiteral("F_ROW"), r);
                cell.setCOLDATA(QStringLiteral("F_COL"), c);
                cell.setCOLDATA(QStringLiteral("F_ROW_TITLE"), rows[size_t(r - 3)].first);
                cell.setCOLDATA(QStringLiteral("F_ROW_TITLE2"), rows[size_t(r - 3)].second);
                cell.setCOLDATA(QStringLiteral("F_COL_TITLE"), columns[size_t(c - 3)].first);
                cell.setCOLDATA(QStringLiteral("F_COL_TITLE2"), columns[size_t(c - 3)].second);
                // Row 4, column 5 holds 45, for example.
                cell.setCOLDATA(QStringLiteral("F_KAKUSA"), r * 10 + c);
                ASSERT_TRUE(cell.InsertRec(*db));
            }
        }
    }

    DatabasePtr db;
};

TEST_F(ClsTZanchiRituTest, GetKakusaFindsTheCellOfTheCategoryWhoseRangeHoldsTheRate) {
    struct Case {
        int kind;
        const char* title;
        double rate;
        double expected;
    };
    // A rate of 10 for 急を要する falls into [10, 20), which is column 4, and row 3 is the first with
    // that title, hence 34. An expected 0 stands for no answer, be it a rate outside the columns,
    // an unknown title or a kind without a table; no cell holds 0 itself.
    const Case cases[] = {
        // [0, 10), [10, 20), [20, 30): the lower bound belongs to the column, the upper to the next.
        {1, "急を要する", 10, 34},
        {1, "急を要する", 9.99, 33},
        {1, "急を要する", 0, 33},
        {1, "急を要する", 29.99, 35},
        {1, "急を要する", 30, 0},
        {1, "急を要する", -1, 0},
        // Row 6 repeats row 3's title: the first row in grid order answers.
        {1, "急を要する", 15, 34},
        // Only the first row title counts: row 4's second title is "急を要する".
        {1, "普通", 15, 44},
        {1, "", 25, 55},
        {1, "やや急を要する", 15, 0},
        // The rate as its decimal text: 100 − 70.7 is just below 29.3 in binary.
        {2, "売却'損", 100 - 70.7, 34},
        {2, "売却'損", 29.29, 33},
        {2, "売却'損", 42, 0},
        {2, "売却'損", 45, 35},
        {3, "急を要する", 15, 0},
    };
    // Guards the premise of the 100 − 70.7 case. Compared in binary the rate would stay in column
    // 3 and give 33; taken as the text 29.3 it reaches the lower bound of column 4 and gives 34.
    ASSERT_LT(100 - 70.7, 29.3);
    ClsTZanchiRitu rates;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << " " << c.title << " " << c.rate);
        EXPECT_EQ(rates.GetKakusa(db.get(), QString::fromUtf8(c.title), c.rate, c.kind), c.expected);
    }
    // Without a database the lookup answers 0 and does not raise, the same answer as for a rate
    // not found.
    EXPECT_EQ(rates.GetKakusa(nullptr, QStringLiteral("急を要する"), 15, 1), 0.0);
}

TEST_F(ClsTZanchiRituTest, ABoundThatIsNoNumberFailsTheLookupOfItsCategory) {
    // Empties the upper bound of 普通's last column, [20, 30).
    db->execute(QStringLiteral("UPDATE T_ZANCHIRITUKAKUSA SET F_COL_TITLE2 = '' WHERE F_ROW = 4 AND F_COL = 5"));
    ClsTZanchiRitu rates;
    // Rate 5 belongs to the first column, [0, 10), whose bounds are intact; the bad bound two
    // columns further on still makes the lookup raise.
    EXPECT_EQ(test::errorNumberOf([&] { rates.GetKakusa(db.get(), QStringLiteral("普通"), 5, 1); }), 13)
        << "whichever column holds the rate";
    // The bounds are repeated in every cell, and only those in row 4 were changed, so the category
    // of row 3 still answers.
    EXPECT_EQ(rates.GetKakusa(db.get(), QStringLiteral("急を要する"), 5, 1), 33.0);

    // Now a lower bound is bad, in the first cell of row 3, and rate 15, which belongs to column
    // 4, fails as well.
    db->execute(QStringLiteral("UPDATE T_ZANCHIRITUKAKUSA SET F_COL_TITLE = 'abc' WHERE F_ROW = 3 AND F_COL = 3"));
    EXPECT_EQ(test::errorNumberOf([&] { rates.GetKakusa(db.get(), QStringLiteral("急を要する"), 15, 1); }), 13);

    // A missing head table raises, unlike a missing kind, which answers 0.
    db->execute(QStringLiteral("DROP TABLE T_ZANCHIRITU"));
    EXPECT_EQ(test::errorNumberOf([&] { rates.GetKakusa(db.get(), QStringLiteral("急を要する"), 15, 1); }),
              dberr::NoSuchTable);
}

TEST_F(ClsTZanchiRituTest, TheCategoriesAreTheRowTitlesTopToBottom) {
    ClsTZanchiRitu rates;
    // One entry per grid row although each row has three cells. The empty title and the repeated
    // one are both kept, so the list's length equals the number of rows.
    EXPECT_EQ(rates.GetColTitleList(*db, 1),
              (QStringList{QStringLiteral("急を要する"), QStringLiteral("普通"), QString(), QStringLiteral("急を要する")}));
    EXPECT_EQ(rates.GetColTitleList(*db, 2), QStringList{QStringLiteral("売却'損")});
    EXPECT_TRUE(rates.GetColTitleList(*db, 3).isEmpty());
}

TEST_F(ClsTZanchiRituTest, ATableIsFoundByItsKindAndACellByItsPosition) {
    test::expectReadOtherKeyOn<ClsTZanchiRitu>(app.path(QStringLiteral("Head.MDB")), {QStringLiteral("F_KBN")});
    test::expectReadOtherKeyOn<ClsTZanchiRituKakusa>(
        app.path(QStringLiteral("Cell.MDB")),
        {QStringLiteral("F_PARENT_CODE"), QStringLiteral("F_COL"), QStringLiteral("F_ROW")});

    ClsTZanchiRitu head;
    head.Clear();
    head.setCOLDATA(QStringLiteral("F_KBN"), 2);
    ASSERT_TRUE(head.ReadOtherKey(*db));
    ClsTZanchiRituKakusa first;
    first.Clear();
    first.setCOLDATA(QStringLiteral("F_PARENT_CODE"), head.COLDATA(QStringLiteral("F_CODE")));
    first.setCOLDATA(QStringLiteral("F_COL"), 3);
    first.setCOLDATA(QStringLiteral("F_ROW"), 3);
    ASSERT_TRUE(first.ReadOtherKey(*db));
    // The first cell of kind 1 holds 33 as well, so this value does not tell the tables apart; the
    // count after the delete below does.
    EXPECT_EQ(first.COLDATA(QStringLiteral("F_KAKUSA")), QVariant(33.0));

    // The cells of a table go only with their own delete, which answers False on an error.
    EXPECT_TRUE(first.DeleteParentCode(*db));
    // Kind 1 has 4 × 3 = 12 cells and kind 2 has 1 × 3, so 12 are left once the cells of kind 2
    // are gone. Both head rows stay.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIRITUKAKUSA")), QVariant(12));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIRITU")), QVariant(2));
    first.setCOLDATA(QStringLiteral("F_PARENT_CODE"), QVariant());
    EXPECT_FALSE(first.DeleteParentCode(*db));
}

}  // namespace
