#include "core/shell/MduStartUp.h"

#include "core/platform/db/Database.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace pel {
namespace {
using namespace test;

TEST(VersionStamp, FormatsEachPartWithFourDigitsAndComparesAsText) {
    struct Case {
        qint32 major, minor, revision;
        const char* stamp;
    };
    const Case cases[] = {
        {2023, 11, 17, "202300110017"},
        {1, 1, 23, "000100010023"},
        {2026, 1, 0, "202600010000"},
        {1, 12345, 0, "0001123450000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VersionStamp(c.major, c.minor, c.revision), QString::fromLatin1(c.stamp));
    EXPECT_LT(VersionStamp(1, 1, 23), VersionStamp(2023, 11, 17));
    EXPECT_EQ(ProgramVersionStamp(), QStringLiteral("202600010000"));
}

TEST(CreateRecordTable, CreatesOnceAndCompletesAnOlderFukurochiTable) {
    TestApp app;
    DatabasePtr db = makeRecordDatabase(app.path("Osmira.MDB"), {});
    ClsTOMFukurochi record;
    EXPECT_TRUE(CreateRecordTable(*db, record));
    EXPECT_FALSE(CreateRecordTable(*db, record));

    db->execute(QStringLiteral("DROP TABLE T_FUKUROCHI"));
    db->createTable(QStringLiteral("T_FUKUROCHI"), {record.tableDef().fieldDef(1), record.tableDef().fieldDef(2)});
    EXPECT_FALSE(CreateFukurochiTable(*db));
    EXPECT_EQ(db->fields(QStringLiteral("T_FUKUROCHI")).size(), record.tableDef().columnCount());
    EXPECT_FALSE(CreateFukurochiTable(*db));
    EXPECT_EQ(db->fields(QStringLiteral("T_FUKUROCHI")).size(), record.tableDef().columnCount());
}

}  // namespace
}  // namespace pel
