/*
 * Checks that savePeriod replaces the row of one period, told apart by area and start date, and
 * that a failed save changes nothing. save() builds a period of one year and stores it; periods()
 * lists the table by key, which also shows when a row was written anew. The steps within a test
 * build on the rows saved before.
 */
#include "core/records/case/clsTOMHendo.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

class clsTOMHendoTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")), {&clsTOMHendo::definition()});
    }
    // Saves the period of the area from the start (its year the first four characters) to one
    // year later with the appraisers' rate.
    bool save(qint32 area, const QString& from, const QVariant& rate) {
        clsTOMHendo period;
        period.Clear();
        period.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
        period.setCOLDATA(QStringLiteral("F_NENDO"), from.left(4));
        period.setCOLDATA(QStringLiteral("F_FROM"), from);
        // Adding 10000 to a yyyymmdd number raises the year by one: 20220401 becomes 20230401.
        period.setCOLDATA(QStringLiteral("F_TO"), QString::number(from.toInt() + 10000));
        period.setCOLDATA(QStringLiteral("F_HENDO_KANTEISHI"), rate);
        return period.savePeriod(*db);
    }
    // The periods left, in the order of their keys: "area:start=rate".
    QString periods() {
        return db
            ->scalar(
                QStringLiteral("SELECT GROUP_CONCAT(F_JYOKYO_CODE || ':' || F_FROM || '=' || F_HENDO_KANTEISHI, ' ') "
                               "FROM (SELECT * FROM T_HENDO ORDER BY F_CODE)"))
            .toString();
    }
    DatabasePtr db;
};

TEST_F(clsTOMHendoTest, SavingAPeriodReplacesItsRowAndNoOtherPeriodsRow) {
    ASSERT_TRUE(save(1, QStringLiteral("20220401"), 1.5));
    ASSERT_TRUE(save(1, QStringLiteral("20230401"), 2.0));
    ASSERT_TRUE(save(2, QStringLiteral("20220401"), 3.0));
    // The oldest period may start later in the year of the next one: two periods of 2022.
    ASSERT_TRUE(save(1, QStringLiteral("20220115"), 0.5));
    // The last save shares area 1 and F_NENDO 2022 with the first but has another start, so it
    // gets a row of its own.
    EXPECT_EQ(periods(), QStringLiteral("1:20220401=1.5 1:20230401=2.0 2:20220401=3.0 1:20220115=0.5"));

    // The replaced period moves from the front of the list to its end: the old row is deleted and
    // a new one is written under a new key.
    ASSERT_TRUE(save(1, QStringLiteral("20220401"), -1.0));
    EXPECT_EQ(periods(), QStringLiteral("1:20230401=2.0 2:20220401=3.0 1:20220115=0.5 1:20220401=-1.0"));

    // Each period of 2022 reads its own row.
    for (const auto& [from, rate] : {std::pair{"20220401", -1.0}, std::pair{"20220115", 0.5}}) {
        clsTOMHendo period;
        period.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), 1);
        period.setCOLDATA(QStringLiteral("F_NENDO"), QStringLiteral("2022"));
        // The start date has to be set along with area and year, since two rows match 1 and 2022.
        period.setCOLDATA(QStringLiteral("F_FROM"), QString::fromLatin1(from));
        ASSERT_TRUE(period.ReadOtherKey(*db)) << from;
        EXPECT_EQ(period.COLDATA(QStringLiteral("F_HENDO_KANTEISHI")), QVariant(rate)) << from;
        // save() never sets F_SAIYO, so the 3 is supplied by the record class.
        EXPECT_EQ(period.COLDATA(QStringLiteral("F_SAIYO")), QVariant(3)) << "the appraisers' rate adopted";
    }
}

TEST_F(clsTOMHendoTest, ASaveThatFailsLeavesThePeriodAsItWas) {
    ASSERT_TRUE(save(1, QStringLiteral("20220401"), 1.5));
    // The same area and start as the row above, so the save is a replacement; the old rate must
    // still be there after the new one is refused.
    EXPECT_FALSE(save(1, QStringLiteral("20220401"), QStringLiteral("1,5%"))) << "a rate that is no number";
    EXPECT_EQ(periods(), QStringLiteral("1:20220401=1.5"));

    clsTOMHendo noArea;
    noArea.Clear();
    noArea.setCOLDATA(QStringLiteral("F_NENDO"), QStringLiteral("2022"));
    noArea.setCOLDATA(QStringLiteral("F_FROM"), QStringLiteral("20220401"));
    // Set after Clear() so that the empty text stands. Year and start are those of the stored
    // period, which leaves the missing area as the reason for the refusal.
    noArea.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), QStringLiteral(""));
    EXPECT_FALSE(noArea.savePeriod(*db));
    EXPECT_EQ(periods(), QStringLiteral("1:20220401=1.5"));
}

}  // namespace
