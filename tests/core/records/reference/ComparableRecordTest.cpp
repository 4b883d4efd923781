/*
 * Runs one set of tests over four kinds of comparable, each a record class with a factor-row class
 * and a number that marks its criteria rows in T_KIJUN_NINTEI. The fixture creates the three
 * tables and offers helpers that add and count rows, so each test body is written once and
 * compiled for every kind listed for its suite. The tests cover defaults, reading by number and
 * date, and deletes that must take the children along or change nothing. Two narrower suites reuse
 * the fixture for members tested on only some of the kinds.
 */
#include "core/platform/db/DbError.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

using namespace pel;
using pel::test::errorNumberOf;

namespace {

// A kind of comparable: its record class, its factor-row class and its kind among the criteria rows.
template <class ComparableClass, class FactorRowClass, qint32 hikakuKbn>
struct Kind {
    using Comparable = ComparableClass;
    using FactorRows = FactorRowClass;
    // Has to equal the F_HIKAKU_KBN under which the record class deletes its criteria rows; with
    // another number the delete tests would find their criteria rows still there.
    static constexpr qint32 kind = hikakuKbn;
};
using Kouji = Kind<ClsTKouji, ClsTKoujiHyojun, 1>;
using Kijun = Kind<ClsTKijun, ClsTKijunHyojun, 2>;
using ToriJirei = Kind<ClsTToriJirei, ClsTToriJireiHyojun, 3>;
using Shueki = Kind<ClsTShueki, ClsTShuekiHyojun, 4>;

// A comparables database with the comparable's table, its factor rows and the criteria rows.
template <class K>
class ComparableTest : public pel::test::AppTest {
protected:
    using Comparable = typename K::Comparable;
    using FactorRows = typename K::FactorRows;
    // The fixture is a template, so test bodies reach this as TestFixture::kKind and the other
    // members through this->; unqualified names are not looked up in a dependent base class.
    static constexpr qint32 kKind = K::kind;

    // All three tables are needed even by a test with no children to delete: DeletePrimary fails
    // when T_KIJUN_NINTEI is missing.
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hikaku.MDB")),
                                      {&Comparable::definition(), &FactorRows::definition(),
                                       &ClsTKijunNintei::definition()});
    }

    // Taken from the definition, so that SQL written once fits every kind.
    QString table() const { return Comparable::definition().name(); }
    QString factorTable() const { return FactorRows::definition().name(); }

    // A comparable with the number and date, its region kind and a price; answers its key.
    qint32 addComparable(const QString& number1, qint32 number2, qint32 number3, const QString& jiten,
                         qint32 chiikiKbn = 1, double price = 0) {
        Comparable c;
        c.Clear();
        c.setCOLDATA(QStringLiteral("F_NUMBER1"), number1);
        c.setCOLDATA(QStringLiteral("F_NUMBER2"), number2);
        c.setCOLDATA(QStringLiteral("F_NUMBER3"), number3);
        c.setCOLDATA(QStringLiteral("F_JITEN"), jiten);
        c.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
        c.setCOLDATA(QStringLiteral("F_KOUKI_KAKAKU"), price);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
        // only in void functions.
        EXPECT_TRUE(c.InsertRec(*db));
        // InsertRec leaves the key it gave the new row in the record.
        return c.COLDATA(QStringLiteral("F_CODE")).toInt();
    }
    // The record only carries the owner; the lambda fills in each of the count rows, with i
    // keeping the item names apart.
    void addFactorRows(qint32 owner, int count) {
        FactorRows rows;
        rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        ASSERT_TRUE(rows.replaceParentRows(*db, count, [](qint32 i, FactorRowRecord& row) {
            row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("画地条件"));
            row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("項目%1").arg(i));
        }));
    }
    // The kind is a parameter and not kKind, so that a test can also add a row of another kind
    // under the same owner key.
    void addCriterion(qint32 kind, qint32 owner, qint32 chiikiKbn) {
        ClsTKijunNintei row;
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_HIKAKU_KBN"), kind);
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        row.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("幅員"));
        ASSERT_TRUE(row.InsertRec(*db));
    }
    int count(const QString& sql, const QVariantList& params = {}) { return db->scalar(sql, params).toInt(); }
    // A table name cannot be bound as a parameter, so it is joined into the text; the owner and
    // kind values below are bound through the question marks.
    int rows(const QString& table) { return count(QStringLiteral("SELECT COUNT(*) FROM ") + table); }
    int factorRowsOf(qint32 owner) {
        return count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE F_PARENT_CODE = ?").arg(factorTable()), {owner});
    }
    // Counts across all region kinds, so a row left behind under any of them shows up.
    int criteriaOf(qint32 kind, qint32 owner) {
        return count(QStringLiteral("SELECT COUNT(*) FROM T_KIJUN_NINTEI WHERE F_HIKAKU_KBN = ? AND F_PARENT_CODE = ?"),
                     {kind, owner});
    }

    DatabasePtr db;
};

using ComparableKinds = ::testing::Types<Kouji, Kijun, ToriJirei, Shueki>;
// Lets googletest label each typed test with the table's name in place of the type's position in
// the list.
struct KindNames {
    template <class K>
    static std::string GetName(int) {
        return K::Comparable::definition().name().toStdString();
    }
};
TYPED_TEST_SUITE(ComparableTest, ComparableKinds, KindNames);

TYPED_TEST(ComparableTest, ClearSetsTheCorrectionDefaultsThatInsertRecStores) {
    typename TypeParam::Comparable fresh;
    EXPECT_FALSE(fresh.COLDATA(QStringLiteral("F_JIREI_JIJYO_HOSEI")).isValid()) << "creation does not clear";

    // Puts a row with key 41 in the table first. The record then asks for key 3 and is stored
    // under 42: InsertRec replaces the key it finds with the next one after the highest.
    this->db->execute(QStringLiteral("INSERT INTO %1 (F_CODE) VALUES (41)").arg(this->table()));
    typename TypeParam::Comparable c;
    c.Clear();
    c.setCOLDATA(QStringLiteral("F_CODE"), 3);
    ASSERT_TRUE(c.InsertRec(*this->db));
    EXPECT_EQ(c.COLDATA(QStringLiteral("F_CODE")), QVariant(42));

    // Read back through a second record, so the values compared come from the database and not
    // from what Clear left in c.
    typename TypeParam::Comparable stored;
    stored.setCOLDATA(QStringLiteral("F_CODE"), 42);
    ASSERT_TRUE(stored.ReadPrimary(*this->db));
    // Starts at 2 because column 1 is the key, which holds 42 and no default.
    for (qint32 i = 2; i <= stored.ItemCount(); ++i) {
        const QString name = stored.ColName(i);
        QVariant expected = stored.ColType(i) == QLatin1String("String") ? QVariant(QStringLiteral("")) : QVariant(0);
        // The two named columns are tested before the column type, so that their defaults 1 and
        // 100 win over the plain 0 of a Double.
        if (name == QLatin1String("F_JIREI_TATE_KBN"))
            expected = 1.0;
        else if (name == QLatin1String("F_JIREI_JIJYO_HOSEI"))
            expected = 100.0;
        else if (stored.ColType(i) == QLatin1String("Double"))
            expected = 0.0;
        EXPECT_EQ(stored.COLDATA(i), expected) << name.toStdString();
    }
}

TYPED_TEST(ComparableTest, ReadNoFindsTheNumberAndDate) {
    // Each row has its own price, which serves as its mark: the price read back tells which row
    // was found, even between the two that agree in number and date.
    this->addComparable(QStringLiteral("千代田"), 5, 3, QStringLiteral("20230101"), 1, 1000);
    this->addComparable(QStringLiteral("千代田"), 5, 3, QStringLiteral("20240101"), 1, 2000);
    this->addComparable(QStringLiteral("千代田"), 5, 3, QStringLiteral("20240101"), 1, 3000);  // a second row
    this->addComparable(QStringLiteral("O'Hara(県)"), 0, 7, QStringLiteral(""), 1, 4000);
    // Written in SQL so that F_JITEN is certain to be Null and not an empty text.
    this->db->execute(QStringLiteral("INSERT INTO %1 (F_CODE, F_NUMBER1, F_NUMBER2, F_NUMBER3, F_JITEN, F_KOUKI_KAKAKU) "
                                     "VALUES (90, 'null date', 0, 1, NULL, 5000)")
                          .arg(this->table()));

    // The key parts are QVariants so that a case can pass a number, a text or nothing at all.
    // Price 0 can mean a miss because no stored row has that price.
    struct Case {
        const char* name;
        QVariant number1, number2, number3, jiten;
        double price;  // 0: not found
    };
    // The last two cases give a key part that is no number; ReadNo answers False for them and does
    // not raise.
    const Case cases[] = {
        {"the number and date", QStringLiteral("千代田"), 5, 3, QStringLiteral("20230101"), 1000},
        {"two rows alike: the lower key", QStringLiteral("千代田"), 5, 3, QStringLiteral("20240101"), 2000},
        {"number parts given as texts", QStringLiteral("千代田"), QStringLiteral("5"), QStringLiteral("3"),
         QStringLiteral("20230101"), 1000},
        {"another date", QStringLiteral("千代田"), 5, 3, QStringLiteral("20220101"), 0},
        {"another sub-number", QStringLiteral("千代田"), 4, 3, QStringLiteral("20230101"), 0},
        {"an apostrophe in the designation", QStringLiteral("O'Hara(県)"), 0, 7, QStringLiteral(""), 4000},
        {"letter case is ignored", QStringLiteral("o'hara(県)"), 0, 7, QStringLiteral(""), 4000},
        {"an empty date does not find a Null one", QStringLiteral("null date"), 0, 1, QStringLiteral(""), 0},
        {"a sub-number never set", QStringLiteral("千代田"), QVariant(), 3, QStringLiteral("20230101"), 0},
        {"a serial given as an empty text", QStringLiteral("千代田"), 5, QStringLiteral(""), QStringLiteral("20230101"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        typename TypeParam::Comparable r;
        // No stored row has the price −1, so a hit must have replaced it.
        r.setCOLDATA(QStringLiteral("F_KOUKI_KAKAKU"), -1.0);
        r.setCOLDATA(QStringLiteral("F_NUMBER1"), c.number1);
        r.setCOLDATA(QStringLiteral("F_NUMBER2"), c.number2);
        r.setCOLDATA(QStringLiteral("F_NUMBER3"), c.number3);
        r.setCOLDATA(QStringLiteral("F_JITEN"), c.jiten);
        EXPECT_EQ(r.ReadNo(*this->db), c.price != 0);
        EXPECT_EQ(r.COLDATA(QStringLiteral("F_KOUKI_KAKAKU")), QVariant(c.price != 0 ? c.price : -1.0))
            << "a miss leaves the record as it was";
    }
}

TYPED_TEST(ComparableTest, DeletingAComparableDeletesItsFactorSheetAndEveryCriteriaRowOfItsKind) {
    // Both comparables have region kind 3, while one criteria row is added under 1: a delete that
    // went by the comparable's current region kind would miss that row.
    const qint32 deleted = this->addComparable(QStringLiteral("A"), 0, 1, QStringLiteral(""), 3);
    const qint32 kept = this->addComparable(QStringLiteral("A"), 0, 2, QStringLiteral(""), 3);
    this->addFactorRows(deleted, 3);
    this->addFactorRows(kept, 2);
    this->addCriterion(TestFixture::kKind, deleted, 3);
    this->addCriterion(TestFixture::kKind, deleted, 1);  // saved under an earlier region kind
    this->addCriterion(TestFixture::kKind, kept, 3);
    // Gives another valid kind in every case: 1 becomes 2, 2 becomes 3, 3 becomes 4 and 4 becomes
    // 1.
    const qint32 otherKind = TestFixture::kKind % 4 + 1;
    this->addCriterion(otherKind, deleted, 3);  // another kind's comparable with the same key

    typename TypeParam::Comparable c;
    // Only the key is set, so the F_NUMBER3 found in the record afterwards must have been read
    // from the row before it was deleted.
    c.setCOLDATA(QStringLiteral("F_CODE"), deleted);
    EXPECT_TRUE(c.DeletePrimary(*this->db));
    EXPECT_EQ(c.COLDATA(QStringLiteral("F_NUMBER3")), QVariant(1)) << "the record holds the row deleted";
    EXPECT_EQ(this->rows(this->table()), 1);
    EXPECT_EQ(this->factorRowsOf(deleted), 0);
    EXPECT_EQ(this->criteriaOf(TestFixture::kKind, deleted), 0);
    EXPECT_EQ(this->factorRowsOf(kept), 2);
    EXPECT_EQ(this->criteriaOf(TestFixture::kKind, kept), 1);
    EXPECT_EQ(this->criteriaOf(otherKind, deleted), 1);
    // The transaction opened for the delete is closed again; one left open would swallow the
    // caller's next commit.
    EXPECT_EQ(this->db->transactionLevel(), 0);

    typename TypeParam::Comparable gone;
    gone.setCOLDATA(QStringLiteral("F_CODE"), deleted);
    gone.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("unchanged"));
    EXPECT_TRUE(gone.DeletePrimary(*this->db)) << "a key no row has: nothing to delete";
    EXPECT_EQ(gone.COLDATA(QStringLiteral("F_NUMBER1")), QVariant(QStringLiteral("unchanged")));
    // Left are the criteria row of the kept comparable and the one of the other kind.
    EXPECT_EQ(this->rows(QStringLiteral("T_KIJUN_NINTEI")), 2);

    // An unset key answers False, whereas a key that matches no row answers True: only the first
    // counts as a failure.
    typename TypeParam::Comparable unset;
    EXPECT_FALSE(unset.DeletePrimary(*this->db)) << "a key never set";
    EXPECT_EQ(this->rows(this->table()), 1);
}

TYPED_TEST(ComparableTest, ADeleteFailingHalfWayLeavesEveryRowAsItWas) {
    const qint32 code = this->addComparable(QStringLiteral("A"), 0, 1, QStringLiteral(""));
    this->addFactorRows(code, 3);
    this->addCriterion(TestFixture::kKind, code, 1);
    // Comparables, factor rows and criteria rows in one text, so "1 3 1" says that nothing is
    // missing.
    const auto counts = [&] {
        return QStringLiteral("%1 %2 %3")
            .arg(this->rows(this->table()))
            .arg(this->factorRowsOf(code))
            .arg(this->criteriaOf(TestFixture::kKind, code));
    };
    // The factor sheet is gone when the criteria rows are refused; then, the criteria table missing.
    this->db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON T_KIJUN_NINTEI "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    typename TypeParam::Comparable c;
    c.setCOLDATA(QStringLiteral("F_CODE"), code);
    // ABORT in SQLite undoes only the statement that failed and leaves the transaction open. The
    // three factor rows deleted before it come back only if DeletePrimary rolls the whole
    // transaction back.
    EXPECT_FALSE(c.DeletePrimary(*this->db));
    EXPECT_EQ(counts(), QStringLiteral("1 3 1"));
    // Dropping the table takes its trigger along, so this second failure is a different one.
    // counts() would itself fail now, hence the separate checks below.
    this->db->execute(QStringLiteral("DROP TABLE T_KIJUN_NINTEI"));
    EXPECT_FALSE(c.DeletePrimary(*this->db));
    EXPECT_EQ(this->rows(this->table()), 1);
    EXPECT_EQ(this->factorRowsOf(code), 3);
    // Both failed deletes must have ended their transactions.
    EXPECT_EQ(this->db->transactionLevel(), 0);
}

// Transaction and income cases only: the reads that raise.
template <class K>
using CaseTest = ComparableTest<K>;
using CaseKinds = ::testing::Types<ToriJirei, Shueki>;
// A typed test is compiled for every type in its list, so a kind may be listed here only if its
// record class has the GetRec members called below.
TYPED_TEST_SUITE(CaseTest, CaseKinds, KindNames);

TYPED_TEST(CaseTest, GetRecMembersReadAsTheReadsButRaise) {
    const qint32 code = this->addComparable(QStringLiteral("B"), 0, 9, QStringLiteral(""), 1, 700);
    typename TypeParam::Comparable r;
    r.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("B"));
    r.setCOLDATA(QStringLiteral("F_NUMBER2"), 0);
    r.setCOLDATA(QStringLiteral("F_NUMBER3"), 9);
    r.setCOLDATA(QStringLiteral("F_JITEN"), QStringLiteral(""));
    // The answer is checked through the record alone: F_CODE was not set before, so it shows that
    // the row was found.
    r.GetRecFromNo(*this->db);
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_CODE")), QVariant(code));

    typename TypeParam::Comparable byCode;
    // The table has a single row, so the next key is certain to belong to none.
    byCode.setCOLDATA(QStringLiteral("F_CODE"), code + 1);
    byCode.GetRecFromCode(*this->db);
    EXPECT_FALSE(byCode.COLDATA(QStringLiteral("F_KOUKI_KAKAKU")).isValid()) << "no row: unchanged";
    byCode.setCOLDATA(QStringLiteral("F_CODE"), code);
    byCode.GetRecFromCode(*this->db);
    EXPECT_EQ(byCode.COLDATA(QStringLiteral("F_KOUKI_KAKAKU")), QVariant(700.0));

    typename TypeParam::Comparable unset;
    // Without a key the read raises a syntax error, while DeletePrimary answers False to the same
    // omission.
    EXPECT_EQ(errorNumberOf([&] { unset.GetRecFromCode(*this->db); }), dberr::SyntaxError);
    this->db->execute(QStringLiteral("DROP TABLE %1").arg(this->table()));
    // r still holds a complete number and date, so only the missing table can be the cause.
    EXPECT_EQ(errorNumberOf([&] { r.GetRecFromNo(*this->db); }), dberr::NoSuchTable);
    EXPECT_FALSE(r.ReadNo(*this->db)) << "where ReadNo answers False";
}

// Points and transaction cases only: ReadNoOnly and DeleteOtherKey.
template <class K>
using NumberedTest = ComparableTest<K>;
using NumberedKinds = ::testing::Types<Kouji, Kijun, ToriJirei>;
// As above, the list must name only kinds whose class has both ReadNoOnly and DeleteOtherKey.
TYPED_TEST_SUITE(NumberedTest, NumberedKinds, KindNames);

TYPED_TEST(NumberedTest, ReadNoOnlyTakesTheNumberWhateverItsDate) {
    // The later date is added first and so gets the lower key. Reading 2024 below therefore shows
    // that the key decides between the rows, not the earlier date.
    this->addComparable(QStringLiteral("港"), 1, 2, QStringLiteral("20240101"), 1, 2024);
    this->addComparable(QStringLiteral("港"), 1, 2, QStringLiteral("20230101"), 1, 2023);
    typename TypeParam::Comparable r;
    r.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("港"));
    r.setCOLDATA(QStringLiteral("F_NUMBER2"), 1);
    r.setCOLDATA(QStringLiteral("F_NUMBER3"), 2);
    // Neither row has this date, so ReadNo misses, and ReadNoOnly can succeed only by leaving the
    // date out.
    r.setCOLDATA(QStringLiteral("F_JITEN"), QStringLiteral("20220101"));
    EXPECT_FALSE(r.ReadNo(*this->db));
    ASSERT_TRUE(r.ReadNoOnly(*this->db));
    EXPECT_EQ(r.COLDATA(QStringLiteral("F_KOUKI_KAKAKU")), QVariant(2024.0)) << "the lower key";
    // The hit has filled the record from the row, so changing this one part is enough to name a
    // number that no row has.
    r.setCOLDATA(QStringLiteral("F_NUMBER3"), 3);
    EXPECT_FALSE(r.ReadNoOnly(*this->db));
}

TYPED_TEST(NumberedTest, DeleteOtherKeyDeletesEveryRowOfTheNumberWithItsChildren) {
    // The first two rows agree in number and date and differ only in region kind; the third shares
    // just the number. F_JITEN is part of the key for DeleteOtherKey, so the third row must
    // survive.
    const qint32 first = this->addComparable(QStringLiteral("港"), 1, 2, QStringLiteral("20240101"), 1);
    const qint32 second = this->addComparable(QStringLiteral("港"), 1, 2, QStringLiteral("20240101"), 2);
    const qint32 otherDate = this->addComparable(QStringLiteral("港"), 1, 2, QStringLiteral("20230101"), 1);
    for (qint32 code : {first, second, otherDate}) {
        this->addFactorRows(code, 2);
        this->addCriterion(TestFixture::kKind, code, 1);
    }
    typename TypeParam::Comparable r;
    r.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("港"));
    r.setCOLDATA(QStringLiteral("F_NUMBER2"), 1);
    r.setCOLDATA(QStringLiteral("F_NUMBER3"), 2);
    r.setCOLDATA(QStringLiteral("F_JITEN"), QStringLiteral("20240101"));

    // The second row's sheet refused: the first row and its children must come back too.
    this->db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 WHEN OLD.F_PARENT_CODE = %2 "
                                     "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                          .arg(this->factorTable())
                          .arg(second));
    // The trigger refuses only the second owner's factor rows. Whatever was already deleted for
    // the first comparable must be restored, which needs one transaction around all matching rows
    // and not one for each.
    EXPECT_FALSE(r.DeleteOtherKey(*this->db));
    EXPECT_EQ(this->rows(this->table()), 3);
    EXPECT_EQ(this->factorRowsOf(first), 2);
    EXPECT_EQ(this->criteriaOf(TestFixture::kKind, first), 1);

    this->db->execute(QStringLiteral("DROP TRIGGER refuse"));
    // The same record is used again without setting its keys, so the refused attempt must have
    // left the number and date in it.
    EXPECT_TRUE(r.DeleteOtherKey(*this->db));
    EXPECT_EQ(this->rows(this->table()), 1);
    // Of six factor rows four go and of three criteria rows two; what remains belongs to the
    // comparable with the other date.
    EXPECT_EQ(this->rows(this->factorTable()), 2);
    EXPECT_EQ(this->rows(QStringLiteral("T_KIJUN_NINTEI")), 1);
    EXPECT_EQ(this->factorRowsOf(otherDate), 2);
}

}  // namespace
