/*
 * Checks how a table of differentials is loaded from a database and then answers by rank titles or
 * by column and row numbers. A test writes rows through the fixture's database helper or the add
 * functions, calls load, which turns an item into a key, and then queries the table object. A
 * successful load replaces the contents and a failed one keeps them, so several tests load more
 * than once. The last test checks that loads sharing rows already read answer like loads that read
 * their own.
 */
#include <gtest/gtest.h>

#include "core/factor/ClsHijun.h"
#include "core/platform/VbError.h"
#include "core/platform/db/Recordset.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "support/HijunFixture.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

using namespace pel;
using test::HijunItem;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// GoogleTest builds a new fixture object for each test, so a table object loaded in one test is
// not carried into the next.
class ClsHijunTest : public test::AppTest {
protected:
    // The body runs after both members are built, so the address handed to table is that of a
    // finished database object.
    ClsHijunTest() : hijun(app.path(QStringLiteral("Hijun.MDB"))) { table.DBObj(&hijun.db()); }

    // fillKey adds this fixture's table name to the item's fields; a key for another table name
    // has to be built by hand, as the test with the apostrophe does.
    bool load(const HijunItem& item) {
        ClsTHijunMain key;
        hijun.fillKey(key, item);
        return table.LoadData(key);
    }

    // Rows written as they are, F_CODE included, for orders and keys the skeleton does not make.
    void addMain(qint32 code, const HijunItem& item, const QString& ruijiFugou = QString()) {
        // fillKey runs first, and the code and the two area columns are then set over what it
        // left. F_JR_KBN follows ruijiFugou, 2 with a sign and 0 without, so the two columns
        // agree.
        ClsTHijunMain row;
        hijun.fillKey(row, item);
        row.setCOLDATA(QStringLiteral("F_CODE"), code);
        row.setCOLDATA(QStringLiteral("F_JR_KBN"), ruijiFugou.isEmpty() ? 0 : 2);
        row.setCOLDATA(QStringLiteral("F_RUIJI_FUGOU"), ruijiFugou);
        test::addRow(hijun.db(), row);
    }
    // When an insert fails, ASSERT_TRUE leaves only this helper. The test is marked as failed but
    // runs on, so later mismatches may merely follow from the missing row.
    void addMidashi(qint32 parent, qint32 row, const QString& title, double kakusa) {
        ClsTHijunMidashi rec;
        rec.Clear();
        setAll(rec, {{"F_PARENT_CODE", parent}, {"F_ROW", row}, {"F_ROW_TITLE", title}, {"F_KAKUSA", kakusa}});
        ASSERT_TRUE(rec.InsertRec(hijun.db()));
    }
    // The titles are stored in the cell beside its numbers, and nothing here ties them to the
    // headings, so a test can give the same titles to cells at different places.
    void addKakusa(qint32 parent, qint32 row, qint32 col, const QString& rowTitle, const QString& colTitle,
                   double kakusa) {
        ClsTHijunKakusa rec;
        rec.Clear();
        setAll(rec, {{"F_PARENT_CODE", parent},
                     {"F_ROW", row},
                     {"F_COL", col},
                     {"F_ROW_TITLE", rowTitle},
                     {"F_COL_TITLE", colTitle},
                     {"F_KAKUSA", kakusa}});
        ASSERT_TRUE(rec.InsertRec(hijun.db()));
    }
    // The row comes before the column here, while JyokenTitle takes the column first: a value
    // added at row 0, column 1 is read as JyokenTitle(1, 0).
    void addJyoken(qint32 parent, qint32 row, qint32 col, const QString& value) {
        ClsTHijunJyoken rec;
        rec.Clear();
        setAll(rec, {{"F_PARENT_CODE", parent}, {"F_ROW", row}, {"F_COL", col}, {"F_VALUE", value}});
        ASSERT_TRUE(rec.InsertRec(hijun.db()));
    }
    // Only the listed columns are set, which is why callers clear the record first.
    static void setAll(TableRecord& rec, std::initializer_list<std::pair<const char*, QVariant>> values) {
        for (const auto& [column, value] : values)
            rec.setCOLDATA(QLatin1String(column), value);
    }

    // Reads from 1 until Midashi raises, so the loop depends on a number past the last heading
    // being an error and not an empty text.
    QStringList midashi() {
        QStringList titles;
        for (qint32 i = 1;; ++i) {
            if (test::errorNumberOf([&] { titles << table.Midashi(i); }) != 0)
                return titles;
        }
    }

    // Declared before table, and so destroyed after it, because table is given a pointer to this
    // database.
    test::HijunFixture hijun;
    ClsHijun table;
    // These two items differ only in factor kind, 1 against 2, which shows whether the kind takes
    // part in the lookup.
    const HijunItem haba{1, 1, u("標準住宅地域"), u("街路条件"), u("幅員")};
    const HijunItem habaChiiki{2, 1, u("標準住宅地域"), u("街路条件"), u("幅員")};
};

}  // namespace

TEST_F(ClsHijunTest, LoadsAnItemOfTheFixturesSkeleton) {
    hijun.addTables(1, u("標準住宅地域"));
    // The two cells mirror each other but are not exact opposites, 2.5 and −2.4, so swapped titles
    // or a mere change of sign would show.
    hijun.setKakusa(haba, u("普通"), u("優る"), 2.5);
    hijun.setKakusa(haba, u("優る"), u("普通"), -2.4);
    hijun.setJyoken(haba, 1, 1, u("6.0"));
    // An empty criteria text at row 1, column 2 must read like a cell that was never written.
    hijun.setJyoken(haba, 1, 2, QString());

    ASSERT_TRUE(load(haba));
    EXPECT_EQ(table.Kbn(), 1);
    EXPECT_EQ(table.ChiikiKbn(), 1);
    EXPECT_EQ(table.JRKbn(), 0);
    EXPECT_EQ(table.JyokyoFugou(), 0);
    EXPECT_EQ(table.RuijiFugou(), QString());
    EXPECT_EQ(table.HijunName(), u("七次改訂"));
    EXPECT_EQ(table.YoutoName(), u("標準住宅地域"));
    EXPECT_EQ(table.JyokenName(), u("街路条件"));
    EXPECT_EQ(table.KomokuName(), u("幅員"));
    // The order of the ranks fixes their numbers: 優る is 1 and 普通 is 3, which the lookup by numbers
    // below relies on.
    EXPECT_EQ(midashi().join(u','), u("優る,やや優る,普通,やや劣る,劣る"));
    EXPECT_EQ(table.Kakusa(1), 0);

    // Row title the base's rank, column title the compared property's.
    EXPECT_EQ(table.GetKakusa(u("普通"), u("優る")), 2.5);
    EXPECT_EQ(table.GetKakusa(u("優る"), u("普通")), -2.4);
    EXPECT_EQ(table.GetKakusa(u("普通"), u("劣る")), 0) << "no cell for the pair";
    EXPECT_EQ(table.GetKakusa(QString(), u("優る")), 0) << "an unrated side";
    EXPECT_EQ(table.GetKakusa(u("普通"), u("特に優る")), 0) << "a rank the table lacks";
    EXPECT_EQ(table.HijunKakusa(1, 3), 2.5) << "column 優る, row 普通";
    EXPECT_EQ(table.JyokenTitle(1, 1), u("6.0"));
    EXPECT_EQ(table.JyokenTitle(2, 1), QString());
    EXPECT_EQ(table.JyokenTitle(1, 9), QString());

    // The same item of the other factor kind is another table.
    ASSERT_TRUE(load(habaChiiki));
    EXPECT_EQ(table.Kbn(), 2);
    // The 2.5 and the 6.0 belong to the table loaded before; either one appearing here would be a
    // leftover from that load.
    EXPECT_EQ(table.GetKakusa(u("普通"), u("優る")), 0);
    EXPECT_EQ(table.JyokenTitle(1, 1), QString());
}

// Rows go in out of order and with duplicates, so the answers reveal which order and which
// duplicate count.
TEST_F(ClsHijunTest, CellsInListOrder) {
    addMain(1, haba);
    // Headings and cells numbered 0 are left out, except criteria cells.
    addMidashi(1, 2, u("B"), -3);
    addMidashi(1, 0, u("Z"), 0);
    addMidashi(1, 1, u("A"), 5);
    // Three cells carry the titles A and B, at columns 2, 2 and 3 with the values 1, 2 and 3. The
    // differing values tell which one a lookup took.
    addKakusa(1, 1, 2, u("A"), u("B"), 1);
    addKakusa(1, 1, 2, u("A"), u("B"), 2);  // a second cell at the same place
    addKakusa(1, 1, 3, u("A"), u("B"), 3);  // the same titles further on in F_COL order
    addKakusa(1, 1, 1, u("A"), u("A"), 9);  // a diagonal cell that is not 0
    addKakusa(1, 0, 4, u("X"), u("Y"), 4);
    // If empty titles were compared like others, an unrated side would receive this 6.
    addKakusa(1, 2, 4, QString(), u("C"), 6);
    addJyoken(1, 0, 1, u("title row"));
    addJyoken(1, 1, 1, u("first"));
    addJyoken(1, 1, 1, u("second"));

    ASSERT_TRUE(load(haba));
    // Headings follow F_ROW, not the order of insertion, and with the one in row 0 dropped A has
    // number 1.
    EXPECT_EQ(midashi().join(u','), u("A,B"));
    EXPECT_EQ(table.Kakusa(1), 5);
    EXPECT_EQ(table.Kakusa(2), -3);

    EXPECT_EQ(table.GetKakusa(u("A"), u("B")), 3) << "by titles the last cell wins";
    EXPECT_EQ(table.HijunKakusa(2, 1), 1) << "by numbers the first";
    EXPECT_EQ(table.HijunKakusa(3, 1), 3);
    EXPECT_EQ(table.GetKakusa(u("A"), u("A")), 0) << "a rank against itself";
    EXPECT_EQ(table.GetKakusa(u("a"), u("B")), 0) << "titles compare with letter case";
    EXPECT_EQ(table.GetKakusa(u("X"), u("Y")), 0) << "a cell in row 0 is not loaded";
    // The cell written at column 4, row 0 holds 4, so a 0 here means it was left out for lookups
    // by number too.
    EXPECT_EQ(table.HijunKakusa(4, 0), 0);
    EXPECT_EQ(table.GetKakusa(QString(), u("C")), 0) << "a cell without a row title never matches";
    // Criteria keep their row 0, and of two texts at the same place the first one answers.
    EXPECT_EQ(table.JyokenTitle(1, 0), u("title row"));
    EXPECT_EQ(table.JyokenTitle(1, 1), u("first"));
}

TEST_F(ClsHijunTest, TheKeyFindsOneMainRow) {
    // An area's table saved under the general table's name shares the key: the lowest F_CODE is
    // taken, whatever the order the rows were written in.
    addMain(20, haba);
    // The lower code is written second and has its own sign and a cell of 7 against 2, so the
    // chosen row shows in RuijiFugou, JRKbn and the differential alike.
    addMain(10, haba, u("ア"));
    addKakusa(20, 3, 1, u("普通"), u("優る"), 2);
    addKakusa(10, 3, 1, u("普通"), u("優る"), 7);
    ASSERT_TRUE(load(haba));
    EXPECT_EQ(table.RuijiFugou(), u("ア"));
    EXPECT_EQ(table.JRKbn(), 2);
    EXPECT_EQ(table.GetKakusa(u("普通"), u("優る")), 7);

    // Names are bound as parameters: an apostrophe is a character like any other.
    test::HijunFixture quoted(hijun.db(), u("七次'改訂"));
    quoted.addTables(1, u("標準住宅地域"));
    quoted.setKakusa(haba, u("普通"), u("優る"), 1.5);
    ClsTHijunMain key;
    // The key is filled by quoted, since load would put in the table name of hijun.
    quoted.fillKey(key, haba);
    ASSERT_TRUE(table.LoadData(key));
    EXPECT_EQ(table.HijunName(), u("七次'改訂"));
    EXPECT_EQ(table.GetKakusa(u("普通"), u("優る")), 1.5);
}

TEST_F(ClsHijunTest, LoadingFailsWithoutADatabaseOrAFullKey) {
    hijun.addTables(1, u("標準住宅地域"));
    struct Case {
        const char* what;
        const char* column;
        QVariant value;
    };
    const Case cases[] = {
        {"factor kind 0", "F_KBN", 0},
        {"region kind 0", "F_CHIIKI_KBN", 0},
        {"no table name", "F_HIJUN_NAME", QString()},
        {"no use", "F_YOUTO_NAME", QString()},
        {"no condition", "F_JYOKEN_NAME", QString()},
        {"no item", "F_KOMOKU_NAME", QString()},
        {"a use without the table", "F_YOUTO_NAME", u("優良住宅地域")},
        {"another table name", "F_HIJUN_NAME", u("六次改訂")},
        {"an item name with a trailing blank", "F_KOMOKU_NAME", u("幅員 ")},
    };
    // Each case spoils one column of a key that loads otherwise, so the failure can be put down to
    // that column.
    for (const Case& c : cases) {
        // A failed load keeps earlier contents, so an object used before would still answer its
        // old names and spoil the checks for empty values.
        ClsHijun fresh;
        fresh.DBObj(&hijun.db());
        ClsTHijunMain key;
        hijun.fillKey(key, haba);
        key.setCOLDATA(QLatin1String(c.column), c.value);
        EXPECT_FALSE(fresh.LoadData(key)) << c.what;
        EXPECT_EQ(fresh.KomokuName(), QString()) << c.what;
        EXPECT_EQ(fresh.Kbn(), 0) << c.what;
    }

    // An object never given a database and one whose database was taken away both return false,
    // even for a full key, and do not raise.
    ClsHijun detached;
    ClsTHijunMain key;
    hijun.fillKey(key, haba);
    EXPECT_FALSE(detached.LoadData(key));
    table.DBObj(nullptr);
    EXPECT_FALSE(table.LoadData(key));
}

TEST_F(ClsHijunTest, ALoadReplacesTheTableAndAFailedOneKeepsIt) {
    hijun.addTables(1, u("標準住宅地域"));
    hijun.setKakusa(haba, u("普通"), u("優る"), 2.5);
    ASSERT_TRUE(load(haba));

    // The same key is loaded again after the write, so 3.5 shows that the second load read the
    // database anew.
    hijun.setKakusa(haba, u("普通"), u("優る"), 3.5);
    // Written at row 2, column 1, hence read back as JyokenTitle(1, 2).
    hijun.setJyoken(haba, 2, 1, u("4.0"));
    ASSERT_TRUE(load(haba));
    EXPECT_EQ(table.GetKakusa(u("普通"), u("優る")), 3.5);
    EXPECT_EQ(table.JyokenTitle(1, 2), u("4.0"));
    EXPECT_EQ(midashi().size(), 5) << "the headings are replaced, not added to";

    // A child table that cannot be read: the error reaches the caller, the table stays.
    hijun.db().execute(QStringLiteral("DROP TABLE T_KAKUSA"));
    // T_MAIN is still there, so the main row is found and the error comes while the child rows are
    // read. The old contents may therefore be given up only once everything has been read.
    EXPECT_NE(test::errorNumberOf([&] { load(haba); }), 0);
    EXPECT_EQ(table.GetKakusa(u("普通"), u("優る")), 3.5);
    EXPECT_EQ(table.KomokuName(), u("幅員"));

    // Without T_MAIN the lookup finds nothing: False, and the table stays.
    hijun.db().execute(QStringLiteral("DROP TABLE T_MAIN"));
    EXPECT_FALSE(load(haba));
    EXPECT_EQ(table.GetKakusa(u("普通"), u("優る")), 3.5);
    EXPECT_EQ(midashi().size(), 5);
}

// Before a load, cells and criteria answer 0 or an empty text for numbers that hold nothing, but
// the headings raise.
TEST_F(ClsHijunTest, HeadingsOutsideTheListRaise) {
    EXPECT_EQ(table.Kbn(), 0);
    EXPECT_EQ(table.HijunName(), QString());
    EXPECT_EQ(table.GetKakusa(u("普通"), u("優る")), 0);
    EXPECT_EQ(table.HijunKakusa(1, 1), 0);
    EXPECT_EQ(table.JyokenTitle(1, 1), QString());
    EXPECT_EQ(test::errorNumberOf([&] { table.Midashi(1); }), vberr::SubscriptOutOfRange);

    hijun.addTables(1, u("標準住宅地域"));
    ASSERT_TRUE(load(haba));
    // Five headings are loaded, so 0 and 6 test both edges, and Kakusa(5) below shows that the
    // last one is still valid.
    EXPECT_EQ(test::errorNumberOf([&] { table.Midashi(0); }), vberr::SubscriptOutOfRange);
    EXPECT_EQ(test::errorNumberOf([&] { table.Midashi(6); }), vberr::SubscriptOutOfRange);
    EXPECT_EQ(test::errorNumberOf([&] { table.Kakusa(6); }), vberr::SubscriptOutOfRange);
    EXPECT_EQ(test::errorNumberOf([&] { table.Kakusa(5); }), 0);
}

TEST_F(ClsHijunTest, EveryTableOfTheFullDatabaseLoads) {
    hijun.addAllTables();
    // This table has four compass directions as headings instead of the five ranks, so the titles
    // and their number have to come from the database.
    const HijunItem hinoki{1, 6, u("山村奥地林地地域"), u("自然的条件"), u("方位-ヒノキ")};
    hijun.setKakusa(hinoki, u("北"), u("南"), 4);
    ASSERT_TRUE(load(hinoki));
    EXPECT_EQ(midashi().join(u','), u("北,西,東,南"));
    EXPECT_EQ(table.GetKakusa(u("北"), u("南")), 4);

    // The use and item names contain full-width brackets, which must match as part of the name.
    const HijunItem zousei{2, 5, u("小規模開発地域（郊外路線商業地域）"), u("宅地造成条件"),
                           u("難易及び必要の程度（価格水準やや高）")};
    EXPECT_TRUE(load(zousei));
    EXPECT_EQ(table.ChiikiKbn(), 5);
}

TEST_F(ClsHijunTest, TheFullDatabaseIsTheSameMadeOrCopied) {
    // A database that already holds a table gets the full set made in place.
    hijun.addTables(1, u("標準住宅地域"));
    hijun.addAllTables();
    // A separate database under another table name, with no table made in it beforehand.
    test::HijunFixture copied(app.path(QStringLiteral("Copied.MDB")), u("別名"));
    copied.addAllTables();
    // Lists the headings together with the fields of their main rows. F_CODE and the table name
    // are not selected, because the name differs between the two databases and the codes may. The
    // sorting makes the two lists comparable entry by entry.
    const auto rows = [](Database& db, const QString& hijunName) {
        QStringList rows;
        RecordsetPtr rs = db.openSnapshot(
            QStringLiteral("SELECT M.F_KBN, M.F_CHIIKI_KBN, M.F_YOUTO_NAME, M.F_JYOKEN_NAME, M.F_KOMOKU_NAME, "
                           "D.F_ROW, D.F_ROW_TITLE FROM T_MAIN M, T_MIDASHI D "
                           "WHERE D.F_PARENT_CODE = M.F_CODE AND M.F_HIJUN_NAME = ? "
                           "ORDER BY M.F_KBN, M.F_CHIIKI_KBN, M.F_YOUTO_NAME, M.F_SEQ, D.F_ROW"),
            {hijunName});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList fields;
            for (int i = 0; i < rs->fieldCount(); ++i)
                fields << rs->value(i).toString();
            rows << fields.join(u'/');
        }
        return rows;
    };
    const QStringList made = rows(hijun.db(), hijun.hijunName());
    // Two empty lists would be equal, so the count first shows that a full set was read.
    EXPECT_GT(made.size(), 1000);
    EXPECT_EQ(rows(copied.db(), u("別名")), made);
}

namespace {

// Everything a loaded table answers, in list order, for comparing two loads.
QStringList contentsOf(const ClsHijun& t) {
    QStringList out{QString::number(t.Kbn()), QString::number(t.ChiikiKbn()), t.HijunName(), t.YoutoName(),
                    t.JyokenName(), t.KomokuName()};
    // Starts with an empty title, so the pairs below also ask for an unrated side.
    QStringList titles{QString()};
    // Stops at the first number that raises, so the number of headings becomes part of the
    // comparison.
    for (qint32 i = 1;; ++i) {
        QString title;
        if (test::errorNumberOf([&] { title = t.Midashi(i); }) != 0)
            break;
        titles << title;
        out << title + u':' + QString::number(t.Kakusa(i));
    }
    // Numbers 0 to 6 take in row 0, where criteria are kept and cells are not, and go one past the
    // five ranks.
    for (qint32 c = 0; c <= 6; ++c)
        for (qint32 r = 0; r <= 6; ++r)
            out << QString::number(t.HijunKakusa(c, r)) + u'/' + t.JyokenTitle(c, r);
    // Adds the titles of the handwritten cells, which need not appear among the headings; a title
    // that is already there is only asked twice.
    titles << u("A") << u("B") << u("X") << u("Y");
    for (const QString& row : titles)
        for (const QString& col : titles)
            out << QString::number(t.GetKakusa(row, col));
    return out;
}

}  // namespace

// Loads handed the rows read once for every table of a kind, region kind, name and use answer
// as loads that read their own: cells of other tables and uses stay out, equal orders keep
// F_CODE's order, and a write to the file between two loads is seen by the second.
TEST_F(ClsHijunTest, LoadsSharingTheRowsOfTheirTablesAnswerAsLoadsAlone) {
    // The two uses belong to different groups of rows, so a cell leaking from one into the other
    // would show as a difference.
    hijun.addTables(1, u("標準住宅地域"));
    hijun.addTables(1, u("中小工場地域"));
    hijun.setKakusa(haba, u("普通"), u("優る"), 2.5);
    hijun.setKakusa(habaChiiki, u("普通"), u("優る"), 7);
    hijun.setJyoken(haba, 1, 1, u("6.0"));
    const HijunItem hoso{1, 1, u("標準住宅地域"), u("街路条件"), u("舗装")};
    // Rows of equal order under another table of the same group, and under a main of no group
    // read (an item of its own kind).
    addMain(90001, {1, 1, u("標準住宅地域"), u("街路条件"), u("私道")});
    // The headings go in reversed, and the cells and criteria below tie on row and column, so both
    // ways of loading must also agree on sorting and on the order of ties.
    addMidashi(90001, 2, u("B"), -3);
    addMidashi(90001, 1, u("A"), 5);
    addKakusa(90001, 1, 2, u("A"), u("B"), 1);
    addKakusa(90001, 1, 2, u("A"), u("B"), 2);
    addJyoken(90001, 1, 1, u("first"));
    addJyoken(90001, 1, 1, u("second"));
    addMain(90002, {1, 1, u("別の用途"), u("街路条件"), u("幅員")});
    addKakusa(90002, 1, 1, u("A"), u("B"), 8);
    // The same key again (the lowest F_CODE is the table), names a collation may compare without
    // their letter case or trailing blanks, and keys no row has.
    addMain(90003, {1, 1, u("標準住宅地域"), u("街路条件"), u("私道")});
    // Code 90003 has the same key as 90001, so a load that answers with the heading C has taken
    // the wrong main row.
    addMidashi(90003, 1, u("C"), 1);
    addMain(90004, {1, 1, u("標準住宅地域"), u("街路条件"), u("R-1幅員")});
    addMidashi(90004, 1, u("D"), 2);
    addMain(90005, {1, 1, u("別の用途"), u("街路条件"), u("角地 ")});
    addMidashi(90005, 1, u("E"), 3);
    // These keys vary letter case or a trailing blank, name nothing, or repeat a duplicated key.
    // No result is fixed here: the shared load only has to agree with the load on its own.
    const HijunItem extraKeys[] = {
        {1, 1, u("標準住宅地域"), u("街路条件"), u("r-1幅員")}, {1, 1, u("標準住宅地域"), u("街路条件"), u("R-1幅員")},
        {1, 1, u("別の用途"), u("街路条件"), u("角地")},        {1, 1, u("別の用途"), u("街路条件"), u("角地 ")},
        {1, 1, u("標準住宅地域"), u("街路条件"), u("無い項目")}, {1, 1, u("標準住宅地域"), u("無い条件"), u("幅員")},
        {1, 1, u("標準住宅地域"), u("街路条件"), u("私道")},
    };

    // One rows object serves the shared loads up to the end of the test, so rows read for an
    // earlier key may be on hand when a later key asks.
    ClsHijunRows rows;
    ClsHijun shared;
    shared.DBObj(&hijun.db());
    auto compareKey = [&](const ClsTHijunMain& key) {
        SCOPED_TRACE(key.COLDATA(QStringLiteral("F_KOMOKU_NAME")).toString().toStdString());
        // A key must succeed or fail both ways. Contents are compared only on success, because
        // after a failed load each object still holds its former table.
        const bool alone = table.LoadData(key);
        EXPECT_EQ(shared.LoadData(key, rows), alone);
        if (alone) {
            EXPECT_EQ(contentsOf(shared), contentsOf(table));
        }
        return alone;
    };
    auto compareAll = [&] {
        // Every main row in the file serves as a key, the handwritten and duplicated ones
        // included.
        RecordsetPtr rs = hijun.db().openSnapshot(QStringLiteral("SELECT * FROM T_MAIN ORDER BY F_CODE"));
        int compared = 0;
        for (; !rs->eof(); rs->moveNext()) {
            ClsTHijunMain key;
            key.RsToObj(*rs);
            // The bool adds 1 for each key that loaded, and the bound below keeps a run in which
            // little or nothing loads from passing.
            compared += compareKey(key);
        }
        EXPECT_GT(compared, 50);
        for (const HijunItem& item : extraKeys) {
            ClsTHijunMain key;
            hijun.fillKey(key, item);
            compareKey(key);
        }
    };
    compareAll();

    ASSERT_TRUE(load(haba));
    const QStringList before = contentsOf(table);
    // This write falls between two shared loads of the same key. Rows kept from the earlier load
    // are now out of date, yet the next load must answer 1.5 for this pair.
    hijun.setKakusa(haba, u("普通"), u("やや優る"), 1.5);
    ClsTHijunMain key;
    hijun.fillKey(key, haba);
    ASSERT_TRUE(shared.LoadData(key, rows));
    ASSERT_TRUE(load(haba));
    EXPECT_EQ(contentsOf(shared), contentsOf(table));
    // Agreement alone would also hold if the write had not reached either object; the difference
    // from before rules that out.
    EXPECT_NE(contentsOf(shared), before);
    EXPECT_EQ(shared.GetKakusa(u("普通"), u("やや優る")), 1.5);

    // This cell is inserted directly under the item's code instead of through setKakusa, and then
    // every key is compared again with the same rows object.
    addKakusa(hijun.itemCode(hoso), 1, 1, u("優る"), u("普通"), -4);
    compareAll();
}
