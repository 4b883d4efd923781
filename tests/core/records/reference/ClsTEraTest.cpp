/*
 * Uses the three-column era table to check what a table record does in general: looking up columns
 * by number or name, reading a row by its key, and filling itself from lines of a text file. The
 * record keeps its values between calls, so each step is judged by what it changed and by what it
 * left alone.
 */
#include "core/platform/VbError.h"
#include "core/platform/text/Cp932.h"
#include "core/records/reference/ClsTEra.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/TestFiles.h"
#include "support/VbErrors.h"

using namespace pel;

namespace {

using ClsTEraTest = pel::test::AppTest;

// Out of range, the names, titles and types are empty texts while the other readers raise 9;
// the same through a reference to any record.
TEST_F(ClsTEraTest, ColumnsOutOfRangeHaveNoNameTitleOrType) {
    ClsTEra era;
    // Calls through the base class, so that the overrides are reached the way code handling any
    // record reaches them.
    const TableRecord& record = era;
    EXPECT_EQ(era.ColIndex(QStringLiteral("F_DISPCODE")), 2);
    // An unknown name gives 4, one past the three columns, which is why it then behaves like any
    // number out of range.
    EXPECT_EQ(era.ColIndex(QStringLiteral("f_dispcode")), 4) << "names are case-sensitive";
    // One below the first column, one above the last, and two names that resolve to no column.
    const QVariant outside[] = {0, 4, QStringLiteral("f_dispcode"), QStringLiteral("F_NONE")};
    for (const QVariant& v : outside) {
        SCOPED_TRACE(v.toString().toStdString());
        EXPECT_FALSE(era.CheckIndex(v));
        EXPECT_EQ(record.ColTitle(v), QString());
        EXPECT_EQ(record.ColType(v), QString());
        EXPECT_EQ(record.ColTypeDB(v), 0);
        EXPECT_EQ(test::errorNumberOf([&] { record.FieldLength(v); }), vberr::SubscriptOutOfRange);
        EXPECT_EQ(test::errorNumberOf([&] { record.FieldDBLength(v); }), vberr::SubscriptOutOfRange);
        EXPECT_EQ(test::errorNumberOf([&] { record.COLDATA(v); }), vberr::SubscriptOutOfRange);
    }
    EXPECT_EQ(record.ColName(0), QString());
    EXPECT_EQ(record.ColName(4), QString());
    EXPECT_EQ(record.ColName(3), QStringLiteral("F_NAME"));
    EXPECT_EQ(record.ColTitle(2), QStringLiteral("ｺｰﾄﾞ"));
    EXPECT_EQ(record.ColType(QStringLiteral("F_NAME")), QStringLiteral("String"));
}

TEST_F(ClsTEraTest, ReadPrimaryReadsByKeyAndLeavesTheRecordOnAMiss) {
    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("Mst.MDB")), {&ClsTEra::definition()});
    db->execute(QStringLiteral("INSERT INTO T_ERA VALUES (3, 20190430, '令和'), (4, 20990101, NULL)"));
    ClsTEra era;
    era.setCOLDATA(QStringLiteral("F_CODE"), 3);
    ASSERT_TRUE(era.ReadPrimary(*db));
    EXPECT_EQ(era.COLDATA(QStringLiteral("F_DISPCODE")), QVariant(20190430));
    EXPECT_EQ(era.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("令和")));

    // No era has code 9. The name from the earlier read and the new key both stay, so only the
    // answer false tells a miss from a hit.
    era.setCOLDATA(QStringLiteral("F_CODE"), 9);
    EXPECT_FALSE(era.ReadPrimary(*db));
    EXPECT_EQ(era.COLDATA(QStringLiteral("F_NAME")), QVariant(QStringLiteral("令和")));
    EXPECT_EQ(era.COLDATA(QStringLiteral("F_CODE")), QVariant(9));

    era.setCOLDATA(QStringLiteral("F_CODE"), 4);
    ASSERT_TRUE(era.ReadPrimary(*db));
    EXPECT_EQ(era.COLDATA(QStringLiteral("F_NAME")), QVariant(QString())) << "a Null name reads as the empty text";
}

// A line of the table's three fields fills all three columns, the era name in the last one
// included.
TEST_F(ClsTEraTest, FileReadExFillsEveryColumnOfALine) {
    const QString path = app.path(QStringLiteral("era.txt"));
    // The first line has bare fields and the second quoted ones; both must give the same typed
    // values. The bytes are CP932, as the reader expects.
    test::writeFile(path, cp932::encode(QStringLiteral("3,20190430,令和\r\n2,\"19890107\",\"平成\"\r\n")));
    ClsTEra era;
    // Opening comes first; after that each FileReadEx takes one line, answering 0 for a line read
    // and -2 at the end of the file.
    ASSERT_TRUE(era.ReadOpenText(path));
    ASSERT_EQ(era.FileReadEx(false), 0);
    EXPECT_EQ(era.COLDATA(1), QVariant(3));
    EXPECT_EQ(era.COLDATA(2), QVariant(20190430));
    EXPECT_EQ(era.COLDATA(3), QVariant(QStringLiteral("令和")));
    ASSERT_EQ(era.FileReadEx(false), 0);
    EXPECT_EQ(era.COLDATA(2), QVariant(19890107));
    EXPECT_EQ(era.COLDATA(3), QVariant(QStringLiteral("平成")));
    EXPECT_EQ(era.FileReadEx(false), -2);
    era.CloseText();
}

}  // namespace
