/*
 * Exercises the table of stored sentences, T_BUNSHO, where each sentence has its own code and a
 * sequence number within a category. Each test builds a small database of four known rows, sets
 * the columns of a record, runs one operation and then looks at both the table and the record. The
 * expected codes and sequence numbers all follow from those four rows, so changing them means
 * recalculating the cases.
 */
#include "core/records/reference/ClsTBunsho.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

using namespace pel;

namespace {

class ClsTBunshoTest : public pel::test::AppTest {
protected:
    // A master database whose category 1 holds sentences at F_SEQ 1, 5 and 2 and category 2 one
    // at F_SEQ 3.
    DatabasePtr makeDatabase(const QString& name) {
        DatabasePtr db = test::makeRecordDatabase(app.path(name), {&ClsTBunsho::definition()});
        // Category 1 has its largest F_SEQ in the middle and leaves 3 and 4 free, so neither the
        // last row nor a row count gives the right next number.
        const struct {
            int code, kbn, seq;
            const char16_t* text;
        } rows[] = {
            {1, 1, 1, u"既存の文章"}, {2, 1, 5, u"二つ目"}, {3, 1, 2, u"Road side"}, {4, 2, 3, u"別区分"}};
        Transaction t(*db);
        for (const auto& r : rows)
            db->execute(QStringLiteral("INSERT INTO T_BUNSHO VALUES (?, ?, ?, ?)"),
                        {r.code, r.kbn, r.seq, QString::fromUtf16(r.text)});
        // Makes the four rows permanent; without it they would be rolled back when t goes out of
        // scope.
        t.commit();
        return db;
    }
};

TEST_F(ClsTBunshoTest, InsertRecExRegistersANewSentenceAfterTheLastOfItsCategory) {
    const QVariant unset;
    // answer and seq are separate because a sentence that is blank or already known adds nothing
    // and still answers true. Only a category that cannot be used answers false.
    struct Case {
        const char* name;
        QVariant kbn;
        QString sentence;
        bool answer;
        int seq;  // of the row added; 0: nothing is added
    };
    // A new sentence gets the largest F_SEQ of its category plus one: 5 + 1 = 6 in category 1, 3 +
    // 1 = 4 in category 2, and 0 + 1 = 1 in the empty category 9. Letter case and trailing blanks
    // are ignored when looking for a duplicate, but trailing blanks are kept when storing.
    const Case cases[] = {
        {"blanks only", 1, QStringLiteral("   "), true, 0},
        {"nothing", 1, QString(), true, 0},
        {"already in the category", 1, QStringLiteral("既存の文章"), true, 0},
        {"already there but for trailing blanks", 1, QStringLiteral("既存の文章  "), true, 0},
        {"already there in other letter case", 1, QStringLiteral("ROAD SIDE"), true, 0},
        {"new: after the largest, though lower numbers are free", 1, QStringLiteral("三つ目"), true, 6},
        {"known in another category only", 2, QStringLiteral("既存の文章"), true, 4},
        {"the first of a category", 9, QStringLiteral("最初"), true, 1},
        {"an apostrophe is text like any other", 1, QStringLiteral("Owner's note"), true, 6},
        {"stored with its trailing blanks", 1, QStringLiteral("後ろに空白  "), true, 6},
        {"a category that is no number", QStringLiteral("一"), QStringLiteral("何か"), false, 0},
        {"no category", unset, QStringLiteral("何か"), false, 0},
    };
    DatabasePtr db = makeDatabase(QStringLiteral("Mst.MDB"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes away the row of the case before, so that each case starts from the same four rows
        // and a new one gets F_CODE 5 again.
        db->execute(QStringLiteral("DELETE FROM T_BUNSHO WHERE F_CODE > 4"));
        ClsTBunsho sentence;
        sentence.setCOLDATA(QStringLiteral("F_DATA_KBN"), c.kbn);
        sentence.setCOLDATA(QStringLiteral("F_BUNSHO"), c.sentence);
        EXPECT_EQ(sentence.InsertRecEx(*db), c.answer);
        const int added = db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_BUNSHO")).toInt() - 4;
        EXPECT_EQ(added, c.seq > 0 ? 1 : 0);
        if (c.seq > 0) {
            RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_BUNSHO WHERE F_CODE = 5"));
            ASSERT_FALSE(rs->eof());
            EXPECT_EQ(rs->value(QStringLiteral("F_DATA_KBN")), c.kbn);
            EXPECT_EQ(rs->value(QStringLiteral("F_SEQ")), QVariant(c.seq));
            EXPECT_EQ(rs->value(QStringLiteral("F_BUNSHO")), QVariant(c.sentence));
            // The record receives the code it was stored under.
            EXPECT_EQ(sentence.COLDATA(QStringLiteral("F_CODE")), QVariant(5));
        }
    }
}

TEST_F(ClsTBunshoTest, GetMaxSEQIsTheLargestOfTheCategoryAndRaisesItsErrors) {
    DatabasePtr db = makeDatabase(QStringLiteral("Mst.MDB"));
    ClsTBunsho sentence;
    const struct {
        int kbn;
        qint32 max;
    } cases[] = {{1, 5}, {2, 3}, {22, 0}};
    // One record serves all cases, so the result must follow the category set last. Category 22
    // has no sentence and gives 0.
    for (const auto& c : cases) {
        sentence.setCOLDATA(QStringLiteral("F_DATA_KBN"), c.kbn);
        EXPECT_EQ(sentence.GetMaxSEQ(*db), c.max) << c.kbn;
    }
    db->execute(QStringLiteral("DROP TABLE T_BUNSHO"));
    // A failed query must not pass for an empty category, which would also give 0.
    EXPECT_NE(test::errorNumberOf([&] { sentence.GetMaxSEQ(*db); }), 0);
}

TEST_F(ClsTBunshoTest, DeletePrimaryTakesItsRowOnlyAndAnswersFalseOnAnError) {
    DatabasePtr db = makeDatabase(QStringLiteral("Mst.MDB"));
    ClsTBunsho sentence;
    sentence.setCOLDATA(QStringLiteral("F_CODE"), 2);
    EXPECT_TRUE(sentence.DeletePrimary(*db));
    EXPECT_EQ(sentence.COLDATA(QStringLiteral("F_BUNSHO")), QVariant(QStringLiteral("二つ目"))) << "loaded before it went";
    // Joins the remaining codes into one text, so a single comparison shows that 2 went and
    // nothing else did.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT GROUP_CONCAT(F_CODE) FROM T_BUNSHO")), QVariant(QStringLiteral("1,3,4")));

    sentence.setCOLDATA(QStringLiteral("F_CODE"), 99);
    EXPECT_TRUE(sentence.DeletePrimary(*db)) << "no row with the key is no error";
    // A key that is unset is an error, unlike 99, which is a usable key that matches no row.
    sentence.setCOLDATA(QStringLiteral("F_CODE"), QVariant());
    EXPECT_FALSE(sentence.DeletePrimary(*db));
    db->execute(QStringLiteral("DROP TABLE T_BUNSHO"));
    sentence.setCOLDATA(QStringLiteral("F_CODE"), 1);
    EXPECT_FALSE(sentence.DeletePrimary(*db));
}

}  // namespace
