/*
 * Checks how ObjToRs treats a T_SHI name too long for its column, once on a row being edited and
 * once on a new row.
 */
#include "core/records/reference/ClsTShi.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

using namespace pel;

namespace {

using ClsTShiTest = pel::test::AppTest;

// The master editor writes rows itself through ObjToRs, which leaves out a name the database refuses.
TEST_F(ClsTShiTest, ANameTooLongIsLeftOutOfTheRow) {
    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("Mst.MDB")), {&ClsTShi::definition()});
    ClsTShi r;
    r.Clear();
    r.setCOLDATA(QStringLiteral("F_CODE"), 1);
    r.setCOLDATA(QStringLiteral("F_NAME"), QStringLiteral("旧名"));
    test::addRow(*db, r);

    // The name of 256 characters is skipped while F_DISPCODE from the same call is stored, so one
    // refused column does not hold back the others.
    r.setCOLDATA(QStringLiteral("F_NAME"), QString(256, QChar(0x540D)));
    r.setCOLDATA(QStringLiteral("F_DISPCODE"), 101);
    RecordsetPtr rs = db->openDynaset(QStringLiteral("SELECT * FROM T_SHI WHERE F_CODE = 1"));
    rs->edit();
    r.ObjToRs(*rs);
    rs->update();
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_NAME FROM T_SHI")), QVariant(QStringLiteral("旧名")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_DISPCODE FROM T_SHI")), QVariant(101));

    r.setCOLDATA(QStringLiteral("F_CODE"), 2);
    test::addRow(*db, r);
    // A new row has no earlier name to keep, so the skipped column ends up Null.
    EXPECT_TRUE(db->scalar(QStringLiteral("SELECT F_NAME FROM T_SHI WHERE F_CODE = 2")).typeId() == QMetaType::Nullptr);
}

}  // namespace
