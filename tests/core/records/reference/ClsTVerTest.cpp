/*
 * Checks the T_VER record, whose row with key 1 stamps a database with its version and owner name.
 * The stamp is read, written back and then put to use by reopening the database through
 * OpenCheckedDatabase.
 */
#include "core/common/MduDBCom.h"
#include "core/records/reference/ClsTVer.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

using ClsTVerTest = pel::test::AppTest;

TEST_F(ClsTVerTest, ColumnsAsTheOwnershipTableHasThem) {
    ClsTVer ver;
    EXPECT_EQ(ver.ItemCount(), 5);
    EXPECT_EQ(ver.ColTitle(QStringLiteral("F_CODE")), QStringLiteral("ｺｰﾄﾞ")) << "not the other tables' 内部ｺｰﾄﾞ";
    EXPECT_EQ(ver.FieldLength(QStringLiteral("F_APPNAME")), 40);
    EXPECT_EQ(ver.FieldDBLength(QStringLiteral("F_APPNAME")), 40);
}

TEST_F(ClsTVerTest, TheStampIsReadAndWrittenByKey) {
    const QString path = app.path(QStringLiteral("Osmira.MDB"));
    // No definitions are passed, yet the fixture's database already holds T_VER with a stamp under
    // key 1.
    DatabasePtr db = test::makeRecordDatabase(path, {});
    ClsTVer ver;
    ver.setCOLDATA(QStringLiteral("F_CODE"), 1);
    ASSERT_TRUE(ver.ReadPrimary(*db));
    EXPECT_EQ(ver.COLDATA(QStringLiteral("F_APPNAME")), QVariant(QStringLiteral("Pelvaro_09")));

    // A version upgrade writes the new numbers back; an owner name beyond 40 characters is
    // refused with the rest of the row.
    ver.setCOLDATA(QStringLiteral("F_MAJOR"), 2027);
    // One character over the limit of 40. F_MAJOR in the same record is valid, but the stored 2026
    // shows that it was not written either.
    ver.setCOLDATA(QStringLiteral("F_APPNAME"), QString(41, QLatin1Char('x')));
    EXPECT_FALSE(ver.UpdateRec(*db));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_MAJOR FROM T_VER")), QVariant(2026));
    ver.setCOLDATA(QStringLiteral("F_APPNAME"), QStringLiteral("PELVARO_09"));
    ASSERT_TRUE(ver.UpdateRec(*db));
    // Closed first, so the reopened connection reads what was really stored in the file.
    db->close();
    DatabasePtr reopened;
    EXPECT_TRUE(OpenCheckedDatabase(reopened, path, false, false, true)) << "the owner's name in other letter case";
    EXPECT_EQ(reopened->scalar(QStringLiteral("SELECT F_MAJOR FROM T_VER")), QVariant(2027));
    CloseDatabase(reopened);

    // Only key 1 is the stamp.
    DatabasePtr other = test::makeRecordDatabase(app.path(QStringLiteral("Other.MDB")), {});
    // The table still has its one row, so a read that ignored the key would succeed here.
    other->execute(QStringLiteral("UPDATE T_VER SET F_CODE = 2"));
    ClsTVer one;
    one.setCOLDATA(QStringLiteral("F_CODE"), 1);
    EXPECT_FALSE(one.ReadPrimary(*other));
}

}  // namespace
