/*
 * Checks which columns pick out rows of T_KIJUN_NINTEI when they are read, deleted for one region
 * kind, or deleted for a whole comparable. SetUp stores five rows that differ in kind, owner,
 * region or condition and marks each with a letter in F_DATA1. A read is checked by the letter it
 * brings back, a delete by the letters remaining() still lists.
 */
#include "core/records/reference/ClsTKijunNintei.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

using namespace pel;
using pel::test::errorNumberOf;

namespace {

// Criteria rows of several comparables: published point 1 under region kinds 1 and 3, benchmark
// point 1 (the same key in another table) and published point 2, each row with its own F_DATA1.
class ClsTKijunNinteiTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Hikaku.MDB")), {&ClsTKijunNintei::definition()});
        add(1, 1, 1, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("a"));
        add(1, 1, 1, QStringLiteral("画地条件"), QStringLiteral("地積"), QStringLiteral("b"));
        add(1, 1, 3, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("c"));
        add(2, 1, 1, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("d"));
        add(1, 2, 1, QStringLiteral("街路条件"), QStringLiteral("幅員"), QStringLiteral("e"));
    }
    void add(qint32 kind, qint32 owner, qint32 region, const QString& jyoken, const QString& komoku,
             const QString& data1) {
        ClsTKijunNintei row;
        row.Clear();
        setKey(row, kind, owner, region);
        row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
        row.setCOLDATA(QStringLiteral("F_DATA1"), data1);
        ASSERT_TRUE(row.InsertRec(*db));
    }
    // Shared by the inserts, reads and deletes. It sets only the three columns that name a
    // comparable and region kind; condition and item are left to the caller.
    static void setKey(ClsTKijunNintei& row, qint32 kind, qint32 owner, qint32 region) {
        row.setCOLDATA(QStringLiteral("F_HIKAKU_KBN"), kind);
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        row.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), region);
    }
    QString remaining() {
        // One letter per row left, in F_CODE order: abcde straight after SetUp.
        return db->scalar(QStringLiteral("SELECT GROUP_CONCAT(F_DATA1, '') FROM "
                                         "(SELECT F_DATA1 FROM T_KIJUN_NINTEI ORDER BY F_CODE)"))
            .toString();
    }
    DatabasePtr db;
};

TEST_F(ClsTKijunNinteiTest, ReadOtherKeyNeedsTheComparableRegionConditionAndItem) {
    struct Case {
        const char* name;
        qint32 kind, owner, region;
        const char* jyoken;
        const char* komoku;
        const char* data1;  // nullptr: not found
    };
    // Each case but the first changes one part of the first case's key. 幅員 and 画地条件 both occur in
    // the table, but in no common row, so that pair has to miss.
    const Case cases[] = {
        {"the row", 1, 1, 1, "街路条件", "幅員", "a"},
        {"another region kind", 1, 1, 3, "街路条件", "幅員", "c"},
        {"another kind of comparable", 2, 1, 1, "街路条件", "幅員", "d"},
        {"another comparable", 1, 2, 1, "街路条件", "幅員", "e"},
        {"the item under another condition", 1, 1, 1, "画地条件", "幅員", nullptr},
        {"a region kind without rows", 1, 1, 2, "街路条件", "幅員", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new record for each case, so a letter in F_DATA1 can only come from the row just read.
        ClsTKijunNintei row;
        setKey(row, c.kind, c.owner, c.region);
        row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QString::fromUtf8(c.jyoken));
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QString::fromUtf8(c.komoku));
        EXPECT_EQ(row.ReadOtherKey(*db), c.data1 != nullptr);
        if (c.data1) {
            EXPECT_EQ(row.COLDATA(QStringLiteral("F_DATA1")), QVariant(QString::fromUtf8(c.data1)));
        }
    }
}

TEST_F(ClsTKijunNinteiTest, DeletesTakeOneRegionKindOrTheWholeComparable) {
    ClsTKijunNintei rows;
    setKey(rows, 1, 1, 1);
    // Takes a and b although their conditions differ; c has another region kind, d another kind of
    // comparable and e another owner.
    EXPECT_TRUE(rows.DeleteOtherKey(*db));
    EXPECT_EQ(remaining(), QStringLiteral("cde")) << "one comparable's criteria table of one region kind";

    // No row has region kind 9, so c can only go if deleteComparableRows looks at kind and owner
    // alone.
    setKey(rows, 1, 1, 9);
    rows.deleteComparableRows(*db);
    EXPECT_EQ(remaining(), QStringLiteral("de")) << "every region kind of the comparable, and no other kind's";

    // An invalid QVariant makes the column count as unset. Region kind 9 above was a proper value
    // that merely matched no row.
    rows.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), QVariant());
    EXPECT_NE(errorNumberOf([&] { rows.DeleteOtherKey(*db); }), 0) << "a key never set raises";
    EXPECT_EQ(remaining(), QStringLiteral("de"));
}

}  // namespace
