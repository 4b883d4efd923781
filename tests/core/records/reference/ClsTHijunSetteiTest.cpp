/*
 * Checks that the rows of T_HIJUNSETTEI sharing F_KBN, F_CHIIKI_KBN and F_YOUTO_NAME behave as one
 * set, read and deleted by exactly those three keys. writeSet fills the fixture's database with
 * sets made of a total row and its condition rows. rows() then turns the whole table into one
 * string, so that a single comparison shows which rows are left and in what order their codes run.
 */
#include "core/common/MduDBCom.h"
#include "core/platform/db/DbError.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

using namespace pel;

namespace {

class ClsTHijunSetteiTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hijun.MDB")), {&ClsTHijunSettei::definition()});
    }

    // Writes a set as the settings editor does: its rows deleted by the three keys, then the
    // total row and one row per condition added through a table recordset under NextFreeCode.
    void writeSet(int kbn, int chiiki, const QString& youto, const QStringList& conditions) {
        // The keys are set once and stay in the record: the same object first names the rows to
        // delete and then supplies the keys of every row added. The delete has to come first, or
        // it would take the new rows too.
        ClsTHijunSettei row;
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_KBN"), kbn);
        row.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiiki);
        row.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), youto);
        ASSERT_TRUE(row.DeleteYouin_ChiikiKbn_Youto(*db));
        // The empty string in front yields the total row, so two conditions make three rows with
        // F_WASEKI_KBN 2, 1, 1. NextFreeCode is asked again for each row because the row before
        // has just used up the last answer.
        for (const QString& condition : QStringList{QString()} + conditions) {
            row.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(*db, row.TableName()));
            row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), condition);
            row.setCOLDATA(QStringLiteral("F_WASEKI_KBN"), condition.isEmpty() ? 2 : 1);
            test::addRow(*db, row);
        }
    }

    QString rows() {
        // The subquery sorts before GROUP_CONCAT joins. A total row shows as an entry ending in a
        // slash, such as 1/2/住宅地/.
        return db->scalar(QStringLiteral("SELECT GROUP_CONCAT(F_KBN || '/' || F_CHIIKI_KBN || '/' || F_YOUTO_NAME || '/' "
                                         "|| F_JYOKEN_NAME, ' ') FROM (SELECT * FROM T_HIJUNSETTEI ORDER BY F_CODE)"))
            .toString();
    }

    DatabasePtr db;
};

TEST_F(ClsTHijunSetteiTest, ASetIsReadByItsThreeKeys) {
    test::expectReadOtherKeyOn<ClsTHijunSettei>(
        app.path(QStringLiteral("Keys.MDB")),
        {QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_YOUTO_NAME")});

    // Of a set of several rows the total, written first, is the one read.
    writeSet(1, 1, QStringLiteral("住宅地"), {QStringLiteral("街路条件"), QStringLiteral("画地条件")});
    ClsTHijunSettei set;
    set.Clear();
    set.setCOLDATA(QStringLiteral("F_KBN"), 1);
    set.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
    set.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), QStringLiteral("住宅地"));
    // This condition has a row of its own, yet the total row is read: F_JYOKEN_NAME takes no part
    // in the key and is overwritten by the read.
    set.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("画地条件"));
    ASSERT_TRUE(set.ReadOtherKey(*db));
    EXPECT_EQ(set.COLDATA(QStringLiteral("F_JYOKEN_NAME")), QVariant(QString()));
    EXPECT_EQ(set.COLDATA(QStringLiteral("F_WASEKI_KBN")), QVariant(2));
}

TEST_F(ClsTHijunSetteiTest, DeletingASetTakesAllItsRowsAndNothingElse) {
    writeSet(1, 1, QStringLiteral("住宅地"), {QStringLiteral("街路条件"), QStringLiteral("画地条件")});
    writeSet(2, 1, QStringLiteral("住宅地"), {QStringLiteral("街路条件")});
    writeSet(1, 2, QStringLiteral("住宅地"), {});
    writeSet(1, 1, QStringLiteral("商業地"), {});
    const QString others = QStringLiteral("2/1/住宅地/ 2/1/住宅地/街路条件 1/2/住宅地/ 1/1/商業地/");

    // Written again with one condition fewer: the set is replaced whole.
    writeSet(1, 1, QStringLiteral("住宅地"), {QStringLiteral("街路条件")});
    // The rewritten set stands last because its new codes lie above those of the other sets.
    EXPECT_EQ(rows(), others + QStringLiteral(" 1/1/住宅地/ 1/1/住宅地/街路条件"));

    ClsTHijunSettei set;
    set.Clear();
    set.setCOLDATA(QStringLiteral("F_KBN"), 1);
    set.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
    set.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), QStringLiteral("住宅地"));
    EXPECT_TRUE(set.DeleteYouin_ChiikiKbn_Youto(*db));
    EXPECT_EQ(rows(), others);
    EXPECT_TRUE(set.DeleteYouin_ChiikiKbn_Youto(*db)) << "a set without rows";
    EXPECT_EQ(rows(), others);

    // Its errors reach the caller.
    set.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), QString());
    EXPECT_EQ(test::errorNumberOf([&] { set.DeleteYouin_ChiikiKbn_Youto(*db); }), dberr::SyntaxError);
    db->execute(QStringLiteral("DROP TABLE T_HIJUNSETTEI"));
    // A usable key is put back, so that the missing table is the only cause left for the error.
    set.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
    EXPECT_EQ(test::errorNumberOf([&] { set.DeleteYouin_ChiikiKbn_Youto(*db); }), dberr::NoSuchTable);
}

}  // namespace
