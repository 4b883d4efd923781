/*
 * Checks the worksheet that turns reduction rates and areas into one rate: first its arithmetic
 * and rounding, then its life in the T_FUKUROCHI table. A FukuroKakusaCalc is loaded, takes inputs
 * by index, recomputes its rates and is written back with SaveData. A second object then loads the
 * same row, so what it holds comes from the database.
 */
#include "core/differential/FukuroKakusaCalc.h"

#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include "core/records/case/ClsTOMFukurochi.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

TEST(FukuroKakusaRateTest, TheRateIsCutTowardsZeroInDoubleArithmetic) {
    struct Case {
        double a, b, c, d, e;
        double rate;
    };
    // The rows agree with 1 − (a × b + c × d) ÷ e cut to two decimals: the first is 1 − (20 + 2) ÷
    // 100 = 0.78. A result of -0.2345 becomes -0.23, not -0.24, and an e of 0 gives 0 instead of a
    // division.
    const Case cases[] = {
        {0.5, 40, 0.2, 10, 100, 0.78},   {0.34, 100, 0, 0, 100, 0.65},  // (1 − 0.34) × 100 is just below 66
        {1.2345, 100, 0, 0, 100, -0.23}, {0.12345, 100, 0, 0, 100, 0.87}, {0.5, 40, 0.2, 10, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FukuroKakusaRate(c.a, c.b, c.c, c.d, c.e), c.rate) << c.a;
}

// An input is taken at its box's decimals: four for the reduction rates A and C, two for the
// areas; the rates keep their two.
TEST(FukuroKakusaRoundedTest, AnInputIsTakenAtItsDecimals) {
    for (const int i : {0, 2, 6, 8})
        EXPECT_EQ(FukuroKakusaDecimals(i), 4) << i;
    for (const int i : {1, 3, 4, 5, 7, 9, 10, 11})
        EXPECT_EQ(FukuroKakusaDecimals(i), 2) << i;
    EXPECT_EQ(FukuroKakusaRounded(0, 0.12345), 0.1235);
    EXPECT_EQ(FukuroKakusaRounded(1, 40.126), 40.13);
    EXPECT_EQ(FukuroKakusaRounded(8, -123456789.12344), -123456789.1234);
    // A half is rounded away from zero, below zero as well.
    EXPECT_EQ(FukuroKakusaRounded(10, -0.005), -0.01);
}

class FukuroKakusaCalcTest : public test::AppTest {
protected:
    test::KakusaCase kase{app.path(QStringLiteral("Case"))};
    qint64 rows() {
        return kase.folder.count(QStringLiteral("T_FUKUROCHI"), QStringLiteral("F_TAISHO_CODE = ? AND F_DATA_KBN = 1"),
                                 {kase.acquired1});
    }
};

TEST_F(FukuroKakusaCalcTest, TheWorksheetIsRewrittenDeletedAndWrittenAgain) {
    FukuroKakusaCalc calc(kase.folder.osmira(), kase.area, kase.acquired1, ClsTOMFukurochi::kTaisho);
    calc.LoadData();
    ASSERT_NE(calc.RecCode(), 0) << "the fixture's worksheet";
    for (const auto& [i, v] : {std::pair{0, 0.5}, {1, 40.0}, {2, 0.2}, {3, 10.0}, {4, 100.0}})
        calc.setInput(i, v);
    EXPECT_EQ(calc.values()[5], 0.78);
    EXPECT_EQ(calc.FukuroKakusa(), 0.78) << "without an adjusted rate the table's counts";
    // These inputs feed the adjusted rate, which then takes over from values()[5]: 1 − 0.1 × 100 ÷
    // 100 = 0.9.
    calc.setInput(6, 0.1);
    calc.setInput(7, 100);
    calc.setInput(10, 100);
    EXPECT_EQ(calc.FukuroKakusa(), 0.9);
    calc.setInput(6, 0.12345);
    EXPECT_EQ(calc.values()[6], 0.1235) << "taken at its four decimals";
    EXPECT_EQ(calc.FukuroKakusa(), 0.87) << "1 − 0.1235, cut";
    calc.setInput(6, 0.1);
    ASSERT_TRUE(calc.SaveData());
    EXPECT_EQ(rows(), 1);

    FukuroKakusaCalc again(kase.folder.osmira(), kase.area, kase.acquired1, ClsTOMFukurochi::kTaisho);
    again.LoadData();
    EXPECT_EQ(again.values(), calc.values());

    again.DeleteData();
    EXPECT_EQ(rows(), 0);
    EXPECT_EQ(again.RecCode(), 0);
    again.setInput(4, 50);
    ASSERT_TRUE(again.SaveData()) << "after a delete the save writes a new row";
    EXPECT_EQ(rows(), 1);

    // The row is deleted behind the object's back, so SaveData finds nothing to rewrite and must
    // say so.
    kase.folder.osmira().execute(QStringLiteral("DELETE FROM T_FUKUROCHI"));
    EXPECT_FALSE(again.SaveData()) << "a row that has gone is not reported as saved";
}

}  // namespace
}  // namespace pel
