/*
 * Checks the T_KEN record through the shared fixtures: its table as created, a row written and
 * read back, and SynchroTable on an existing database.
 */
#include "core/records/reference/ClsTKen.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

using ClsTKenTest = pel::test::AppTest;

TEST_F(ClsTKenTest, ItsTableIsCreatedFromTheRecord) {
    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("Mst.MDB")), {&ClsTKen::definition()});
    test::expectTableAsDefined(*db, ClsTKen::definition());
    // The table was built from the same definition it is compared with, so these literals are what
    // ties down the name, column count and title.
    ClsTKen r;
    EXPECT_EQ(r.TableName(), QStringLiteral("T_KEN"));
    EXPECT_EQ(r.ItemCount(), 3);
    EXPECT_EQ(r.ColTitle(QStringLiteral("F_NAME")), QStringLiteral("県名"));
    EXPECT_EQ(r.FieldLength(QStringLiteral("F_NAME")), 250);
}

TEST_F(ClsTKenTest, ARowRoundTrips) {
    test::expectRowRoundTrips<ClsTKen>(app.path(QStringLiteral("Mst.MDB")));
}

TEST_F(ClsTKenTest, SynchroTableAddsOnlyWhatIsMissing) {
    ClsTKen r;
    test::expectSynchroTableAddsOnlyWhatIsMissing(r, app.path(QStringLiteral("Old.MDB")));
}

}  // namespace
