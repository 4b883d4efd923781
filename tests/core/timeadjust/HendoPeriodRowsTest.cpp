/*
 * Checks how the rate rows of an area's periods are read and saved when several periods begin in
 * the same year. A row belongs first to the period with its exact start; a row whose start matches
 * no current period serves every period of its year until one of them is saved and replaces it.
 * Both the read and the save therefore need the list of current starts beside the row's own start.
 * The tests save through the fixture, then compare single reads and the whole table.
 */
#include "core/timeadjust/HendoPeriodRows.h"

#include "core/records/case/clsTOMHendo.h"
#include "support/HendoCase.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

// An area whose two current periods both start in 2023 (the oldest runs from the earliest case).
class HendoPeriodRowsTest : public test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")), {&clsTOMHendo::definition()});
    }
    bool save(const QString& from, double rate) { return save(from, rate, starts); }
    // The list of starts can be replaced to write rows as they were under an earlier valuation
    // date.
    bool save(const QString& from, double rate, const QStringList& currentStarts) {
        return test::saveHendoPeriod(*db, kArea, from, rate, currentStarts);
    }
    // The rate the period of that start reads; NaN when it reads no row.
    double read(const QString& from) {
        // NaN equals nothing, not even itself, so a missing row cannot pass for a stored rate of 0
        // in a comparison.
        clsTOMHendo row;
        row.Clear();
        if (!ReadHendoPeriod(*db, row, kArea, from, starts))
            return std::nan("");
        return row.COLDATA(QStringLiteral("F_HENDO_NINTEI")).toDouble();
    }
    // The inner query sorts by start, so the text does not depend on the order in which the rows
    // were written.
    QString rows() {
        return db
            ->scalar(QStringLiteral("SELECT GROUP_CONCAT(F_FROM || '=' || F_HENDO_NINTEI, ' ') "
                                    "FROM (SELECT * FROM T_HENDO ORDER BY F_FROM)"))
            .toString();
    }
    static constexpr qint32 kArea = 4;
    // Newest first, as the periods are listed.
    const QStringList starts = {QStringLiteral("20230701"), QStringLiteral("20230301"), QStringLiteral("20220701")};
    DatabasePtr db;
};

TEST_F(HendoPeriodRowsTest, TwoPeriodsOfOneYearKeepTheirOwnRows) {
    ASSERT_TRUE(save(QStringLiteral("20230701"), 2.0));
    ASSERT_TRUE(save(QStringLiteral("20230301"), -1.0));
    EXPECT_EQ(rows(), QStringLiteral("20230301=-1.0 20230701=2.0"));
    EXPECT_EQ(read(QStringLiteral("20230701")), 2.0);
    EXPECT_EQ(read(QStringLiteral("20230301")), -1.0);

    ASSERT_TRUE(save(QStringLiteral("20230701"), 2.5));
    EXPECT_EQ(rows(), QStringLiteral("20230301=-1.0 20230701=2.5")) << "the other period's row stays";
}

// The row of 20230401 starts no current period, so both periods of 2023 read its 1.5. Saving
// 20230701 takes its place, and from then on the only row of 2023 belongs to a current period and
// is no longer lent to 20230301.
TEST_F(HendoPeriodRowsTest, ARowOfAMovedPeriodServesItsYearUntilThePeriodIsSaved) {
    // Rows written when the valuation date was 1 April: the periods started on 1 April then.
    const QStringList april = {QStringLiteral("20230401"), QStringLiteral("20220401")};
    ASSERT_TRUE(save(QStringLiteral("20230401"), 1.5, april));
    ASSERT_TRUE(save(QStringLiteral("20220401"), 0.5, april));
    EXPECT_EQ(read(QStringLiteral("20230701")), 1.5) << "a row no current period starts";
    EXPECT_EQ(read(QStringLiteral("20230301")), 1.5);
    EXPECT_EQ(read(QStringLiteral("20220701")), 0.5);

    ASSERT_TRUE(save(QStringLiteral("20230701"), 2.0));
    EXPECT_EQ(rows(), QStringLiteral("20220401=0.5 20230701=2.0")) << "the moved row replaced";
    EXPECT_TRUE(std::isnan(read(QStringLiteral("20230301")))) << "the year's row is the other period's";
    ASSERT_TRUE(save(QStringLiteral("20230301"), -1.0));
    EXPECT_EQ(rows(), QStringLiteral("20220401=0.5 20230301=-1.0 20230701=2.0"));
    EXPECT_EQ(read(QStringLiteral("20230701")), 2.0) << "its own row first";
}

// The rate is a text that is no number, for a period that already has a row. The save has to
// report false and leave the old row, not remove it before failing.
TEST_F(HendoPeriodRowsTest, ASaveThatFailsLeavesTheRowsAsTheyWere) {
    ASSERT_TRUE(save(QStringLiteral("20230301"), -1.0));
    clsTOMHendo row;
    row.Clear();
    row.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), kArea);
    row.setCOLDATA(QStringLiteral("F_NENDO"), QStringLiteral("2023"));
    row.setCOLDATA(QStringLiteral("F_FROM"), QStringLiteral("20230301"));
    row.setCOLDATA(QStringLiteral("F_HENDO_NINTEI"), QStringLiteral("no number"));
    EXPECT_FALSE(SaveHendoPeriod(*db, row, starts));
    EXPECT_EQ(rows(), QStringLiteral("20230301=-1.0"));
}

}  // namespace
