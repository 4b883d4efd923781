/*
 * Compares the income case record with the transaction case record, whose columns it shares except
 * for six. The first test checks the column lists and what happens when a lacking column is used
 * by name; the second checks that copying between the two goes by name and not by position.
 */
#include "core/platform/VbError.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

using namespace pel;
using pel::test::errorNumberOf;

namespace {

using ClsTShuekiTest = pel::test::AppTest;

// These six make up the difference between the 47 transaction columns and the 41 income columns.
const char* const kColumnsIncomeCasesLack[] = {"F_SETUMEN_HOUI", "F_SETUMEN_FUKUIN",      "F_SETUMEN_SYURUI",
                                               "F_SETUMEN_ETC",  "F_SETUMEN_FUKUIN_YAKU", "F_CHISEKI_CHECK"};

TEST_F(ClsTShuekiTest, HasTheTransactionCaseColumnsButTheFrontageParticularsAndTheAreaFlag) {
    ClsTShueki income;
    ClsTToriJirei transaction;
    ASSERT_EQ(income.ItemCount(), 41);
    ASSERT_EQ(transaction.ItemCount(), 47);
    for (qint32 i = 1; i <= 39; ++i) {
        EXPECT_EQ(income.ColName(i), transaction.ColName(i));
        EXPECT_EQ(income.ColTitle(i), transaction.ColTitle(i));
        EXPECT_EQ(income.ColType(i), transaction.ColType(i));
    }
    EXPECT_EQ(income.ColName(40), QStringLiteral("F_BIKO"));
    EXPECT_EQ(income.ColName(41), QStringLiteral("F_CHISEKI"));
    EXPECT_EQ(income.ColType(41), QStringLiteral("Double"));

    income.Clear();
    for (const char* lacking : kColumnsIncomeCasesLack) {
        const QString name = QString::fromLatin1(lacking);
        SCOPED_TRACE(lacking);
        EXPECT_TRUE(transaction.CheckIndex(name));
        EXPECT_FALSE(income.CheckIndex(name));
        // An unknown name gets the index one past the last column, 41 + 1 = 42. Writing there is
        // dropped silently, while reading raises.
        EXPECT_EQ(income.ColIndex(name), 42);
        income.setCOLDATA(name, 1);  // ignored
        EXPECT_EQ(errorNumberOf([&] { income.COLDATA(name); }), vberr::SubscriptOutOfRange);
    }
    // Column 41 is the neighbour a write to index 42 would most easily have hit; it still holds
    // the 0 from Clear.
    EXPECT_EQ(income.COLDATA(41), QVariant(0)) << "no write landed elsewhere";
}

// A card that writes every comparable column into an income case stores only the ones it has.
TEST_F(ClsTShuekiTest, CopyDataETCFromATransactionCaseTakesTheCommonColumnsByName) {
    ClsTToriJirei transaction;
    // Every column holds its own position as text, so a copied value tells where it came from.
    for (qint32 i = 1; i <= transaction.ItemCount(); ++i)
        transaction.setCOLDATA(i, QStringLiteral("t%1").arg(i));
    ClsTShueki income;
    income.Clear();
    income.CopyDataETC(transaction);
    for (qint32 i = 1; i <= 39; ++i)
        EXPECT_EQ(income.COLDATA(i), QVariant(QStringLiteral("t%1").arg(i)));
    // F_BIKO is column 40 here but 45 in the transaction case; a copy by position would have
    // brought t40.
    EXPECT_EQ(income.COLDATA(QStringLiteral("F_BIKO")), QVariant(QStringLiteral("t45")));
    EXPECT_EQ(income.COLDATA(QStringLiteral("F_CHISEKI")), QVariant(QStringLiteral("t46")));
}

}  // namespace
