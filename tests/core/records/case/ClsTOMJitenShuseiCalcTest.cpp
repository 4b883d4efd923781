#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <vector>

using namespace pel;

namespace {

class ClsTOMJitenShuseiCalcTest : public pel::test::AppTest {
protected:
    void SetUp() override {
        db = test::makeRecordDatabase(app.path(QStringLiteral("Osmira.MDB")), {&ClsTOMJitenShuseiCalc::definition()});
    }
    struct Row {
        qint32 kbn;
        const char* from;
        QVariant hendo;
    };
    // Saves the rows of the area as the screen does: kinds in order, F_ROW from 1 within a kind.
    bool save(qint32 area, const std::vector<Row>& rows) {
        ClsTOMJitenShuseiCalc record;
        record.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
        return record.replaceAreaRows(*db, qint32(rows.size()), [&](qint32 i, ClsTOMJitenShuseiCalc& row) {
            qint32 inKind = 1;
            for (qint32 k = 0; k < i; ++k)
                inKind += rows[size_t(k)].kbn == rows[size_t(i)].kbn ? 1 : 0;
            row.setCOLDATA(QStringLiteral("F_KBN"), rows[size_t(i)].kbn);
            row.setCOLDATA(QStringLiteral("F_ROW"), inKind);
            row.setCOLDATA(QStringLiteral("F_FROM"), QString::fromLatin1(rows[size_t(i)].from));
            row.setCOLDATA(QStringLiteral("F_HENDO"), rows[size_t(i)].hendo);
        });
    }
    // The rows in their reading order: "area:kind/row=value".
    QString rows() {
        return db
            ->scalar(QStringLiteral("SELECT GROUP_CONCAT(F_JYOKYO_CODE || ':' || F_KBN || '/' || F_ROW || '=' || "
                                    "F_HENDO, ' ') FROM (SELECT * FROM T_JITENSHUSEICALC "
                                    "ORDER BY F_JYOKYO_CODE, F_KBN, F_FROM)"))
            .toString();
    }
    DatabasePtr db;
};

TEST_F(ClsTOMJitenShuseiCalcTest, SavingAnAreaReplacesAllItsRowsInOneGo) {
    ASSERT_TRUE(save(2, {{0, "20200101", 50000.0}}));
    ASSERT_TRUE(save(1, {{0, "20200101", 100000.0},
                         {0, "20210101", 102000.0},
                         {2, "20200101", 1.5},
                         {2, "20210101", 2.0},
                         {2, "20220101", -0.5}}));
    EXPECT_EQ(rows(), QStringLiteral("1:0/1=100000.0 1:0/2=102000.0 1:2/1=1.5 1:2/2=2.0 1:2/3=-0.5 2:0/1=50000.0"));

    ASSERT_TRUE(save(1, {{1, "20200701", 80000.0}}));
    EXPECT_EQ(rows(), QStringLiteral("1:1/1=80000.0 2:0/1=50000.0"));

    // A row the database refuses ends the save with every row of the area as it was.
    EXPECT_FALSE(save(1, {{0, "20200101", 100000.0}, {2, "20200101", QStringLiteral("1.5%")}}));
    EXPECT_EQ(rows(), QStringLiteral("1:1/1=80000.0 2:0/1=50000.0"));

    ASSERT_TRUE(save(1, {}));
    EXPECT_EQ(rows(), QStringLiteral("2:0/1=50000.0"));
}

// Saving the rows the area already holds writes nothing (a case that cannot be written can still
// be left unchanged); one value changed replaces the area's rows.
TEST_F(ClsTOMJitenShuseiCalcTest, SavingWhatIsStoredWritesNothing) {
    const std::vector<Row> stored = {{0, "20200101", 100000.0}, {2, "20200101", 1.5}, {2, "20210101", QVariant()}};
    ASSERT_TRUE(save(2, {{0, "20200101", 50000.0}}));
    ASSERT_TRUE(save(1, stored));
    const auto changes = [&] { return db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong(); };
    const qint64 before = changes();
    ASSERT_TRUE(save(1, stored));
    EXPECT_EQ(changes(), before);

    std::vector<Row> changed = stored;
    changed[1].hendo = 1.25;
    ASSERT_TRUE(save(1, changed));
    EXPECT_GT(changes(), before);
    EXPECT_EQ(rows(), QStringLiteral("1:0/1=100000.0 1:2/1=1.25 1:2/2=0.0 2:0/1=50000.0"));
}

}  // namespace
