/*
 * Checks that deleting parcels takes their own child rows along, that a delete failing half-way is
 * undone, and that null columns read as plain empty values. The fixture fills four tables with a
 * small set of parcels and worksheets, and left() condenses them into a snapshot of four texts.
 * The tests run a delete and compare the snapshot with an expected one or with one taken before. A
 * trigger and raw SQL bring in the failing delete and the nulls.
 */
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <QFile>

using namespace pel;

namespace {

// Area 1 with the acquired parcels 1 and 2 and the remaining parcel 3 of parcel 1; area 2 with
// parcel 4. Every parcel has two factor rows, a compensation worksheet and a landlocked-land
// worksheet; the similar area 1 (another table, the same code as parcel 1) has a landlocked-land
// worksheet too.
class ClsTOMTaishoTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")),
                                      {&ClsTOMTaisho::definition(), &ClsTOMTaishoHyojun::definition(),
                                       &ClsTOMZanchi::definition(), &ClsTOMFukurochi::definition()});
        // The order counts: left() lists the children by their own keys, which follow the order of
        // insertion. The worksheet of the similar area goes in last, so "1:2" closes the expected
        // worksheet lists.
        addParcel(1, 1, 0, 0);
        addParcel(2, 1, 0, 0);
        addParcel(3, 1, ClsTOMTaisho::kZanKbnZanchi, 1);
        addParcel(4, 2, 0, 0);
        addFukurochi(1, 1, ClsTOMFukurochi::kRuiji);
    }
    // The fixture afresh, for the next case of a table.
    void rebuild() {
        // The connection is closed and released before the file is removed, because Windows
        // refuses to delete a file that is still open. SetUp then begins without the rows of the
        // case before.
        db->close();
        db.reset();
        QFile::remove(app.path(QStringLiteral("Osmira.MDB")));
        SetUp();
    }
    // Adds a parcel together with the children a delete has to find. An acquired parcel has 0 for
    // both zanKbn and parent; a remaining one has kZanKbnZanchi and the code of its parent. The
    // ASSERT lines need a void function and end just this one, so SetUp would go on after a
    // failure here.
    void addParcel(qint32 code, qint32 area, qint32 zanKbn, qint32 parent) {
        ClsTOMTaisho parcel;
        parcel.Clear();
        parcel.setCOLDATA(QStringLiteral("F_CODE"), code);
        parcel.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
        parcel.setCOLDATA(QStringLiteral("F_FUGOU"), QStringLiteral("No.%1").arg(code));
        parcel.setCOLDATA(QStringLiteral("F_ZAN_KBN"), zanKbn);
        parcel.setCOLDATA(QStringLiteral("F_ZAN_OYA_CODE"), parent);
        test::addRow(*db, parcel);

        ClsTOMTaishoHyojun rows;
        rows.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
        // The callback leaves out the parent code: the one set on the record above reaches both
        // rows, and left() shows "1 1" for parcel 1.
        ASSERT_TRUE(rows.replaceParentRows(*db, 2, [](qint32 i, FactorRowRecord& row) {
            row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("画地条件"));
            row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), i == 0 ? QStringLiteral("地積") : QStringLiteral("形状"));
        }));
        ClsTOMZanchi zanchi;
        zanchi.Clear();
        zanchi.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), code);
        ASSERT_TRUE(zanchi.InsertRec(*db));
        addFukurochi(area, code, ClsTOMFukurochi::kTaisho);
    }
    // The owner is the code of a parcel or of a similar area, and F_DATA_KBN alone tells which.
    // Both kinds can therefore hold the same number, as they do for 1.
    void addFukurochi(qint32 area, qint32 owner, qint32 kind) {
        ClsTOMFukurochi sheet;
        sheet.Clear();
        sheet.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
        sheet.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), owner);
        sheet.setCOLDATA(QStringLiteral("F_DATA_KBN"), kind);
        ASSERT_TRUE(sheet.InsertRec(*db));
    }
    // What is left, one text per table: the parcels by code, and the owners of the children in
    // the order of their keys ("1:2" for the landlocked-land worksheet of similar area 1).
    struct Left {
        QString parcels, factorRows, zanchi, fukurochi;
        bool operator==(const Left&) const = default;
    };
    Left left() {
        // The inner SELECT of each query fixes the order of the rows, since GROUP_CONCAT is given
        // no order of its own.
        auto list = [&](const QString& sql) { return db->scalar(sql).toString(); };
        return {
            list(QStringLiteral("SELECT GROUP_CONCAT(F_CODE, ' ') FROM (SELECT F_CODE FROM T_TAISHO ORDER BY F_CODE)")),
            list(QStringLiteral("SELECT GROUP_CONCAT(F_PARENT_CODE, ' ') FROM "
                                "(SELECT F_PARENT_CODE FROM T_TAISHO_HYOJUN ORDER BY F_CODE)")),
            list(QStringLiteral("SELECT GROUP_CONCAT(F_TAISHO_CODE, ' ') FROM "
                                "(SELECT F_TAISHO_CODE FROM T_ZANCHIHOSHO ORDER BY F_CODE)")),
            list(QStringLiteral("SELECT GROUP_CONCAT(F_TAISHO_CODE || ':' || F_DATA_KBN, ' ') FROM "
                                "(SELECT F_TAISHO_CODE, F_DATA_KBN FROM T_FUKUROCHI ORDER BY F_CODE)"))};
    }
    DatabasePtr db;
};

TEST_F(ClsTOMTaishoTest, DeletesTakeTheParcelsWithTheirOwnWorksheetsAndFactorRowsOnly) {
    struct Case {
        const char* name;
        const char* key;  // the column set before the delete
        qint32 value;
        // True deletes by area with DeleteParentCode, false deletes one parcel with DeletePrimary.
        bool byArea;
        Left expected;
    };
    // In the first case parcel 3 stays although its F_ZAN_OYA_CODE is 1, and so does "1:2", whose
    // owner is also 1 but of the other kind. By area, parcel 3 goes along with 1 and 2 because it
    // lies in area 1 itself, which leaves the children of parcel 4 and "1:2".
    const Case cases[] = {
        {"an acquired parcel leaves its remaining parcel",
         "F_CODE",
         1,
         false,
         {"2 3 4", "2 2 3 3 4 4", "2 3 4", "2:1 3:1 4:1 1:2"}},
        {"a remaining parcel", "F_CODE", 3, false, {"1 2 4", "1 1 2 2 4 4", "1 2 4", "1:1 2:1 4:1 1:2"}},
        {"a code without a parcel touches nothing",
         "F_CODE",
         9,
         false,
         {"1 2 3 4", "1 1 2 2 3 3 4 4", "1 2 3 4", "1:1 2:1 3:1 4:1 1:2"}},
        {"every parcel of an area", "F_JYOKYO_CODE", 1, true, {"4", "4 4", "4", "4:1 1:2"}},
        {"an area without parcels",
         "F_JYOKYO_CODE",
         5,
         true,
         {"1 2 3 4", "1 1 2 2 3 3 4 4", "1 2 3 4", "1:1 2:1 3:1 4:1 1:2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case expects the full set of rows at its start, which the delete of the case before
        // has reduced.
        rebuild();
        ClsTOMTaisho parcel;
        parcel.setCOLDATA(QString::fromLatin1(c.key), c.value);
        // Success is expected even where nothing matches: code 9 and area 5 return true and leave
        // the rows alone.
        EXPECT_TRUE(c.byArea ? parcel.DeleteParentCode(*db) : parcel.DeletePrimary(*db));
        const Left now = left();
        // Compared text by text so that a failure names the table; the == of Left would tell just
        // that something differs.
        EXPECT_EQ(now.parcels, c.expected.parcels);
        EXPECT_EQ(now.factorRows, c.expected.factorRows);
        EXPECT_EQ(now.zanchi, c.expected.zanchi);
        EXPECT_EQ(now.fukurochi, c.expected.fukurochi);
    }
}

TEST_F(ClsTOMTaishoTest, AFailureHalfWayLeavesEveryParcelAndChildAsItWas) {
    const Left before = left();
    // The landlocked-land worksheet of parcel 2 refuses to go, after parcel 1 and its children went.
    db->execute(
        QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON T_FUKUROCHI WHEN OLD.F_TAISHO_CODE = 2 "
                       "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    // Area 1 holds parcels 1 to 3, so the delete meets the trigger with part of its work done. An
    // equal snapshot means that this part was taken back.
    ClsTOMTaisho area;
    area.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), 1);
    EXPECT_FALSE(area.DeleteParentCode(*db));
    EXPECT_TRUE(left() == before);

    // No key column is set on this record. That is refused, unlike a key that is set but matches
    // no parcel, which counts as success.
    ClsTOMTaisho unset;
    EXPECT_FALSE(unset.DeletePrimary(*db)) << "no parcel named";
    EXPECT_FALSE(unset.DeleteParentCode(*db)) << "no area named";
    EXPECT_TRUE(left() == before);
}

TEST_F(ClsTOMTaishoTest, AParcelWithoutAKindReadsAsAnAcquiredParcel) {
    // Raw SQL puts true NULLs into the row, where addParcel would write a number and a text.
    db->execute(
        QStringLiteral("INSERT INTO T_TAISHO (F_CODE, F_JYOKYO_CODE, F_ZAN_KBN, F_FUGOU) VALUES (8, 1, NULL, NULL)"));
    ClsTOMTaisho parcel;
    parcel.setCOLDATA(QStringLiteral("F_CODE"), 8);
    ASSERT_TRUE(parcel.ReadPrimary(*db));
    // The null kind reads as 0, the same value addParcel gives an acquired parcel, so callers need
    // no separate check for null.
    EXPECT_EQ(parcel.COLDATA(QStringLiteral("F_ZAN_KBN")), QVariant(0));
    EXPECT_EQ(parcel.COLDATA(QStringLiteral("F_FUGOU")), QVariant(QStringLiteral("")));
}

}  // namespace
