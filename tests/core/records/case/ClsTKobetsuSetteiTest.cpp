/*
 * Checks that saving the pages of T_KOBETSUSETTEI swaps the whole set of rows or, when one row is
 * refused, changes nothing. save() turns a list of names into rows through replaceAll, and pages()
 * reads the table back as one text to compare. The saves of the test build on each other, so their
 * order matters.
 */
#include "core/records/case/ClsTKobetsuSettei.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

class ClsTKobetsuSetteiTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")), {&ClsTKobetsuSettei::definition()});
    }
    // Saves one setting per person in charge, page after page.
    bool save(const QVariantList& tantou) {
        ClsTKobetsuSettei record;
        // The callback sets no F_PAGE, yet pages() finds 1, 2 and so on in list order: the number
        // comes from replaceAll.
        return record.replaceAll(*db, qint32(tantou.size()), [&](qint32 i, ClsTKobetsuSettei& row) {
            row.setCOLDATA(QStringLiteral("F_CHOUSA_ERA"), QStringLiteral("令和"));
            row.setCOLDATA(QStringLiteral("F_CHOUSA_YY"), 6);
            row.setCOLDATA(QStringLiteral("F_CHOUSA_MM"), 4);
            row.setCOLDATA(QStringLiteral("F_CHOUSA_DD"), 1);
            row.setCOLDATA(QStringLiteral("F_TANTOU"), tantou.at(i));
        });
    }
    // The pages in page order: "page=person".
    QString pages() {
        return db
            ->scalar(QStringLiteral("SELECT GROUP_CONCAT(F_PAGE || '=' || F_TANTOU, ' ') "
                                    "FROM (SELECT * FROM T_KOBETSUSETTEI ORDER BY F_PAGE)"))
            .toString();
    }
    DatabasePtr db;
};

TEST_F(ClsTKobetsuSetteiTest, SavingThePagesReplacesEveryRow) {
    ASSERT_TRUE(save({QStringLiteral("佐藤"), QStringLiteral("鈴木"), QStringLiteral("高橋"), QStringLiteral("田中")}));
    EXPECT_EQ(pages(), QStringLiteral("1=佐藤 2=鈴木 3=高橋 4=田中"));
    // Two names after four: pages 3 and 4 have to go too, not just 1 and 2 change.
    ASSERT_TRUE(save({QStringLiteral("伊藤"), QStringLiteral("渡辺")}));
    EXPECT_EQ(pages(), QStringLiteral("1=伊藤 2=渡辺"));

    // A name longer than its field is refused: the pages stay as they were.
    EXPECT_FALSE(save({QStringLiteral("山本"), QString(256, QLatin1Char('x'))}));
    // 山本 alone would fit page 1, so finding 伊藤 there shows that no part of the refused save stays.
    EXPECT_EQ(pages(), QStringLiteral("1=伊藤 2=渡辺"));
}

}  // namespace
