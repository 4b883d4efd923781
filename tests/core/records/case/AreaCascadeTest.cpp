/*
 * Checks what deleting an area, or its similar areas, does to the two SQLite databases of a case:
 * osmira, with the areas and the rows that hang off them, and hikaku, with the comparables they
 * adopt. The fixture fills both through CaseFolder, and the tests then run DeletePrimary or
 * DeleteParentCode and compare row counts or whole dumps with the state before. A test first gives
 * the record object its way to the second file (DBPath or DBHikakuObj) where comparables are meant
 * to go, then sets the key column with setCOLDATA, and passes osmira to the delete. Failures are
 * provoked with refusing triggers or a renamed table, to show that a delete either completes or
 * changes nothing.
 */
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMOpt02.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "support/CaseFolder.h"
#include "support/DbFixtures.h"
#include "support/TestApp.h"

#include <QDir>
#include <functional>
#include <QRegularExpression>

using namespace pel;
using pel::test::CaseFolder;
using pel::test::databaseRows;

namespace {

// Two areas of one case. Area 1 has three similar-area rows: one adopting a transaction case of
// its own, one a published point that a similar-area row of area 2 adopts too, one a benchmark
// point that area 2 adopts in its own slot. Area 2 has one similar-area row. Each area has one
// row in every other table that hangs off it (the similar-area rows and the parcel with their
// own rows too).
class AreaCascadeTest : public test::AppTest {
protected:
    void SetUp() override {
        // The Case directory has to exist before CaseFolder is built inside it.
        QDir().mkpath(app.path(QStringLiteral("Case")));
        folder = std::make_unique<test::CaseFolder>(app.path(QStringLiteral("Case")));
        area1 = folder->addArea(1);
        area2 = folder->addArea(2);
        // A comparable is adopted by value, not by row code: kind, name, two numbers and date here
        // must equal those given to addSimilarArea below. Change one side only and the slot no
        // longer points at the comparable, so the counts expected after a delete stop holding.
        folder->addComparable(CaseFolder::kToriJirei, QStringLiteral("A"), 0, 7, QString());
        folder->addComparable(CaseFolder::kKouji, QStringLiteral("東京中央"), 5, 2, QStringLiteral("20240101"));
        folder->addComparable(CaseFolder::kKijun, QStringLiteral("東京(県)"), 3, 1, QStringLiteral("20230701"));
        folder->addSimilarArea(area1, 1, CaseFolder::kToriJirei, QStringLiteral("A"), 0, 7, QString());
        folder->addSimilarArea(area1, 2, CaseFolder::kKouji, QStringLiteral("東京中央"), 5, 2, QStringLiteral("20240101"));
        folder->addSimilarArea(area1, 3, CaseFolder::kKijun, QStringLiteral("東京(県)"), 3, 1, QStringLiteral("20230701"));
        folder->addSimilarArea(area2, 1, CaseFolder::kKouji, QStringLiteral("東京中央"), 5, 2, QStringLiteral("20240101"));
        // Area 2 adopts the benchmark point in its own T_JYOKYO row, with the same name, numbers 3
        // and 1 and date as the similar-area row of area 1. This is what keeps the point alive
        // when area 1 is deleted.
        folder->osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_KIJUN_NO1 = ?, F_KIJUN_NO2 = 3, F_KIJUN_NO3 = 1, "
                                                "F_KIJUN_JITEN = '20230701' WHERE F_CODE = ?"),
                                 {QStringLiteral("東京(県)"), area2});
        for (qint32 area : {area1, area2})
            addRowsHangingOff(area);
    }

    void addRowsHangingOff(qint32 area) {
        // The parcel comes first because its code is the key of its factor row and of the two
        // worksheets below.
        const qint32 parcel = folder->addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", area}});
        folder->addCaseRow<ClsTOMTaishoHyojun>({{"F_PARENT_CODE", parcel}});
        folder->addCaseRow<ClsTOMZanchi>({{"F_JYOKYO_CODE", area}, {"F_TAISHO_CODE", parcel}});
        folder->addCaseRow<ClsTOMFukurochi>(
            {{"F_JYOKYO_CODE", area}, {"F_TAISHO_CODE", parcel}, {"F_DATA_KBN", ClsTOMFukurochi::kTaisho}});
        // One similar area per area gets factor rows, the one with the lowest code. Area 1 has
        // three similar areas but still adds a single row to each factor table, so the child
        // tables start at 2 rows each, one per area.
        const QVariant similarArea =
            folder->osmira().scalar(QStringLiteral("SELECT MIN(F_CODE) FROM T_RUIJI WHERE F_JYOKYO_CODE = ?"), {area});
        folder->addCaseRow<ClsTOMRuijiHyojun>({{"F_PARENT_CODE", similarArea}});
        folder->addCaseRow<ClsTOMRuijiChiiki>({{"F_PARENT_CODE", similarArea}});
        folder->addCaseRow<ClsTOMShuekiChoku>({{"F_JYOKYO_CODE", area}});
        folder->addCaseRow<ClsTOMShuekiKan>({{"F_JYOKYO_CODE", area}});
        folder->addCaseRow<ClsTOMSekisan>({{"F_JYOKYO_CODE", area}});
        // These four tables point to the area through F_PARENT_CODE, while the other direct
        // children use F_JYOKYO_CODE. A cascade that followed just one of the two columns would
        // leave rows behind, and childRows() would show it.
        folder->addCaseRow<ClsTOMJyokyoHyojun>({{"F_PARENT_CODE", area}});
        folder->addCaseRow<ClsTOMJyokyoChiiki>({{"F_PARENT_CODE", area}});
        folder->addCaseRow<ClsTKijunNintei_Chiiki>({{"F_PARENT_CODE", area}});
        folder->addCaseRow<ClsTKijunNintei_Kakuchi>({{"F_PARENT_CODE", area}});
        folder->addCaseRow<clsTOMHendo>({{"F_JYOKYO_CODE", area}});
        folder->addCaseRow<ClsTOMJitenShuseiCalc>({{"F_JYOKYO_CODE", area}});
        folder->addCaseRow<ClsTOMOpt02>({{"F_JYOKYO_CODE", area}});
    }

    // The tables that hang off an area, each with the rows it holds: "T_TAISHO 2 T_SHUEKIKAN 2 …".
    QString childRows() {
        QString out;
        // T_RUIJI is left out because the areas hold different numbers of similar areas (3 and 1),
        // so childRowsEach() could not describe it; counts() covers it instead. A new table that
        // hangs off an area needs an entry here and a row in addRowsHangingOff().
        for (const TableDef* def :
             {&ClsTOMTaisho::definition(), &ClsTOMTaishoHyojun::definition(), &ClsTOMZanchi::definition(),
              &ClsTOMFukurochi::definition(), &ClsTOMRuijiHyojun::definition(), &ClsTOMRuijiChiiki::definition(),
              &ClsTOMShuekiChoku::definition(), &ClsTOMShuekiKan::definition(), &ClsTOMSekisan::definition(),
              &ClsTOMJyokyoHyojun::definition(), &ClsTOMJyokyoChiiki::definition(),
              &ClsTKijunNintei_Chiiki::definition(), &ClsTKijunNintei_Kakuchi::definition(),
              &clsTOMHendo::definition(), &ClsTOMJitenShuseiCalc::definition(), &ClsTOMOpt02::definition()})
            out += QStringLiteral("%1 %2 ").arg(def->name()).arg(folder->count(def->name()));
        return out.trimmed();
    }
    QString childRowsEach(int n) {
        QString out = childRows();
        // The space in the pattern limits the replacement to the counts: in "T_OPTION02 2" it
        // matches " 2" and leaves the digits of the table name alone. The names come from
        // childRows() itself, so a comparison can differ in the numbers alone.
        out.replace(QRegularExpression(QStringLiteral(" \\d+")), QStringLiteral(" %1").arg(n));
        return out;
    }

    // Rows left: areas, similar areas, then transaction cases, published points, benchmark points
    // and the factor rows of all three kinds.
    QString counts() {
        // Example: "2 4 / 1 1 1 / 3" is the state after SetUp, with two areas, four similar areas,
        // one comparable of each kind and one factor row for each comparable.
        return QStringLiteral("%1 %2 / %3 %4 %5 / %6")
            .arg(folder->count(QStringLiteral("T_JYOKYO")))
            .arg(folder->count(QStringLiteral("T_RUIJI")))
            .arg(folder->count(QStringLiteral("T_TORIJIREI")))
            .arg(folder->count(QStringLiteral("T_KOUJI")))
            .arg(folder->count(QStringLiteral("T_KIJUN")))
            .arg(folder->count(QStringLiteral("T_TORIJIREI_HYOJUN")) + folder->count(QStringLiteral("T_KOUJI_HYOJUN")) +
                 folder->count(QStringLiteral("T_KIJUN_HYOJUN")));
    }

    std::unique_ptr<test::CaseFolder> folder;
    qint32 area1 = 0, area2 = 0;
};

TEST_F(AreaCascadeTest, DeletingAnAreaTakesItsRowsAndOnlyTheComparablesNoOtherSlotAdopts) {
    // ASSERT rather than EXPECT: if the fixture does not start from these numbers, the counts
    // after the deletes mean nothing and the test stops here.
    ASSERT_EQ(counts(), QStringLiteral("2 4 / 1 1 1 / 3"));
    ASSERT_EQ(childRows(), childRowsEach(2));
    ClsTOMJyokyo area;
    area.DBPath(folder->path());
    area.setCOLDATA(QStringLiteral("F_CODE"), area1);
    EXPECT_TRUE(area.DeletePrimary(folder->osmira()));
    EXPECT_EQ(childRows(), childRowsEach(1)) << "area 2 keeps its own";
    // childRows() gives totals only, so one row left could still be the wrong one. These two
    // counts check that the row left belongs to area 2.
    EXPECT_EQ(folder->count(QStringLiteral("T_TAISHO"), QStringLiteral("F_JYOKYO_CODE = ?"), {area2}), 1);
    EXPECT_EQ(folder->count(QStringLiteral("T_OPTION02"), QStringLiteral("F_JYOKYO_CODE = ?"), {area2}), 1);
    // Three of the four similar areas belonged to area 1, which leaves 1. One comparable goes and
    // takes its factor row along, so the last number falls from 3 to 2.
    EXPECT_EQ(counts(), QStringLiteral("1 1 / 0 1 1 / 2"))
        << "the transaction case goes; the published point (area 2's similar area) and the benchmark point (area 2 "
           "itself) stay";
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI"), QStringLiteral("F_JYOKYO_CODE = ?"), {area2}), 1);

    ClsTOMJyokyo other;
    other.DBPath(folder->path());
    other.setCOLDATA(QStringLiteral("F_CODE"), area2);
    EXPECT_TRUE(other.DeletePrimary(folder->osmira()));
    EXPECT_EQ(counts(), QStringLiteral("0 0 / 0 0 1 / 1"))
        << "the last similar area adopting the published point took it; an area's own slots delete nothing";
}

TEST_F(AreaCascadeTest, AFailureHalfWayLeavesEveryRowAndEveryComparable) {
    // A child deleted late (everything before it is undone) and the area row itself, last.
    for (const char* refused : {"T_JITENSHUSEICALC", "T_JYOKYO"}) {
        SCOPED_TRACE(refused);
        // RAISE(ABORT) undoes only the statement that fired the trigger; SQLite keeps what earlier
        // statements of the transaction did. The rows already deleted come back only if
        // DeletePrimary rolls back its whole work, which is what the counts below check. The table
        // name goes in as text because SQL cannot bind an identifier.
        folder->osmira().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON %1 "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                     .arg(QLatin1String(refused)));
        ClsTOMJyokyo area;
        area.DBPath(folder->path());
        area.setCOLDATA(QStringLiteral("F_CODE"), area1);
        EXPECT_FALSE(area.DeletePrimary(folder->osmira()));
        EXPECT_EQ(counts(), QStringLiteral("2 4 / 1 1 1 / 3"));
        EXPECT_EQ(childRows(), childRowsEach(2));
        // The next pass creates a trigger with the same name, which would fail if this one were
        // still there.
        folder->osmira().execute(QStringLiteral("DROP TRIGGER refuse"));
    }
}

// The comparables go from the second file after the area's rows went from the first: a failure
// there (a refusing trigger, a factor table gone) leaves both files as they were, the area and
// everything hanging off it included; the same delete later succeeds.
TEST_F(AreaCascadeTest, AComparableThatCannotGoKeepsTheAreaInBothFiles) {
    // Full dumps rather than counts, so that a row changed or replaced by another is noticed as
    // well as one missing.
    const QString os = databaseRows(folder->osmira());
    const QString hk = databaseRows(folder->hikaku());
    // Both statements run on hikaku. The mend has to reverse its inject exactly, because the
    // following passes reuse the same files.
    struct Case {
        const char* name;
        const char* inject;
        const char* mend;
    };
    const Case cases[] = {
        {"the comparable refuses its delete",
         "CREATE TRIGGER refuse BEFORE DELETE ON T_TORIJIREI BEGIN SELECT RAISE(ABORT, 'refused'); END",
         "DROP TRIGGER refuse"},
        {"its factor sheet's table is gone", "ALTER TABLE T_TORIJIREI_HYOJUN RENAME TO T_AWAY",
         "ALTER TABLE T_AWAY RENAME TO T_TORIJIREI_HYOJUN"},
    };
    // Two ways to the same comparables: the area delete reaches the second file through DBPath,
    // the similar-area delete through the open connection given to DBHikakuObj. Each call builds a
    // new record object, so nothing carries over from a failed attempt. With two failures this
    // makes four passes.
    const std::function<bool()> deletes[] = {
        [&] {
            ClsTOMJyokyo area;
            area.DBPath(folder->path());
            area.setCOLDATA(QStringLiteral("F_CODE"), area1);
            return area.DeletePrimary(folder->osmira());
        },
        [&] {
            ClsTOMRuiji rows;
            rows.DBHikakuObj(&folder->hikaku());
            rows.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area1);
            return rows.DeleteParentCode(folder->osmira());
        },
    };
    for (const Case& c : cases) {
        for (const auto& remove : deletes) {
            SCOPED_TRACE(c.name);
            folder->hikaku().execute(QLatin1String(c.inject));
            // Taken after the injection, since renaming a table alters the file by itself.
            // Comparing with hk here would mix that change with one made by the delete.
            const QString hkInjected = databaseRows(folder->hikaku());
            EXPECT_FALSE(remove());
            EXPECT_EQ(databaseRows(folder->osmira()), os);
            EXPECT_EQ(databaseRows(folder->hikaku()), hkInjected);
            folder->hikaku().execute(QLatin1String(c.mend));
            // Confirms that the mend restored the file before the next pass relies on it.
            EXPECT_EQ(databaseRows(folder->hikaku()), hk);
        }
    }
    // With the obstacle gone the area delete goes through and leaves the same counts as in the
    // first test, so the four failures left nothing that blocks it.
    EXPECT_TRUE(deletes[0]());
    EXPECT_EQ(counts(), QStringLiteral("1 1 / 0 1 1 / 2"));
}

TEST_F(AreaCascadeTest, DeletingAnAreaThatDoesNotExistDeletesNothing) {
    ClsTOMJyokyo area;
    area.DBPath(folder->path());
    area.setCOLDATA(QStringLiteral("F_CODE"), 99);
    // No area has code 99. Finding nothing to delete counts as success, not as an error.
    EXPECT_TRUE(area.DeletePrimary(folder->osmira()));
    EXPECT_EQ(counts(), QStringLiteral("2 4 / 1 1 1 / 3"));
}

TEST_F(AreaCascadeTest, DeletingOneSimilarAreaRowKeepsItsComparable) {
    ClsTOMRuiji row;
    // The second file is reachable here, so the comparable does not stay for lack of a connection:
    // DeletePrimary on a single similar area leaves it alone, unlike DeleteParentCode given the
    // second file.
    row.DBPath(folder->path());
    // The test relies on code 1 being a similar area that has factor rows: T_RUIJI falls from 4 to
    // 3 and each of its two factor tables from 2 to 1.
    row.setCOLDATA(QStringLiteral("F_CODE"), 1);
    EXPECT_TRUE(row.DeletePrimary(folder->osmira()));
    EXPECT_EQ(counts(), QStringLiteral("2 3 / 1 1 1 / 3"));
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI_HYOJUN")), 1) << "its factor rows went with it";
    EXPECT_EQ(folder->count(QStringLiteral("T_RUIJI_CHIIKI")), 1);
}

// A similar area's landlocked-land worksheet (kind 2) goes with it, by every path that deletes
// similar areas; the worksheet of a parcel that shares its code (kind 1) stays. Left behind, it
// would pass to the next similar area to receive the freed code.
TEST_F(AreaCascadeTest, ASimilarAreaTakesItsLandlockedWorksheetAndNoParcelsOne) {
    struct Case {
        const char* what;
        std::function<bool(CaseFolder&, qint32 area)> remove;
    };
    // None of the three paths sets DBPath or DBHikakuObj, so only osmira is involved and the
    // published point that the new similar area adopts stays for the next pass.
    const Case cases[] = {
        {"one row",
         [](CaseFolder& f, qint32 area) {
             ClsTOMRuiji row;
             row.setCOLDATA(QStringLiteral("F_CODE"),
                            f.osmira().scalar(QStringLiteral("SELECT MIN(F_CODE) FROM T_RUIJI WHERE F_JYOKYO_CODE = ?"),
                                              {area}));
             return row.DeletePrimary(f.osmira());
         }},
        {"the rows of an area",
         [](CaseFolder& f, qint32 area) {
             ClsTOMRuiji rows;
             rows.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
             return rows.DeleteParentCode(f.osmira());
         }},
        {"the area",
         [](CaseFolder& f, qint32 area) {
             ClsTOMJyokyo owner;
             owner.setCOLDATA(QStringLiteral("F_CODE"), area);
             return owner.DeletePrimary(f.osmira());
         }},
    };
    // The same code can stand for a similar area or a parcel, so a worksheet is identified by its
    // kind together with the code. Values are bound in that order, kind first.
    const QString worksheets = QStringLiteral("F_DATA_KBN = ? AND F_TAISHO_CODE = ?");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint32 area = folder->addArea(10);
        const qint32 similar = folder->addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("東京中央"), 5, 2,
                                                      QStringLiteral("20240101"));
        folder->addCaseRow<ClsTOMFukurochi>(
            {{"F_JYOKYO_CODE", area}, {"F_TAISHO_CODE", similar}, {"F_DATA_KBN", ClsTOMFukurochi::kRuiji}});
        // A parcel of another area whose code is the similar area's.
        folder->addCaseRow<ClsTOMFukurochi>(
            {{"F_JYOKYO_CODE", area1}, {"F_TAISHO_CODE", similar}, {"F_DATA_KBN", ClsTOMFukurochi::kTaisho}});
        // Two worksheets from SetUp and the two just added make 4. The refused delete must leave
        // 4, and the successful one 3.
        const int before = folder->count(ClsTOMFukurochi::definition().name());

        // A refused deletion of the similar area keeps its worksheet too.
        folder->osmira().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON T_RUIJI "
                                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        EXPECT_FALSE(c.remove(*folder, area));
        EXPECT_EQ(folder->count(ClsTOMFukurochi::definition().name()), before);
        folder->osmira().execute(QStringLiteral("DROP TRIGGER refuse"));

        EXPECT_TRUE(c.remove(*folder, area));
        EXPECT_EQ(folder->count(ClsTOMFukurochi::definition().name(), worksheets, {ClsTOMFukurochi::kRuiji, similar}),
                  0);
        EXPECT_EQ(folder->count(ClsTOMFukurochi::definition().name(), worksheets, {ClsTOMFukurochi::kTaisho, similar}),
                  1);
        EXPECT_EQ(folder->count(ClsTOMFukurochi::definition().name()), before - 1);
        // Removes the parcel's worksheet that was rightly kept. The next similar area may receive
        // the same code again, and a leftover would then turn the expected 1 into 2.
        folder->osmira().execute(QStringLiteral("DELETE FROM T_FUKUROCHI WHERE F_TAISHO_CODE = ?"), {similar});
    }
}

TEST_F(AreaCascadeTest, TheSimilarAreasOfAnAreaTakeTheirComparablesOnlyWithADatabase) {
    {
        ClsTOMRuiji rows;
        rows.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area1);
        EXPECT_TRUE(rows.DeleteParentCode(folder->osmira()));
        EXPECT_EQ(counts(), QStringLiteral("2 1 / 1 1 1 / 3")) << "neither DBPath nor DBHikakuObj: no comparable goes";
    }
    // The first block removed the similar area that adopted the transaction case but left the case
    // itself. Adopting it again from area 2 gives the next delete two comparables to take, this
    // one and the published point.
    folder->addSimilarArea(area2, 2, CaseFolder::kToriJirei, QStringLiteral("A"), 0, 7, QString());
    ClsTOMRuiji rows;
    rows.DBHikakuObj(&folder->hikaku());
    rows.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area2);
    EXPECT_TRUE(rows.DeleteParentCode(folder->osmira()));
    // Both comparables go with their last adopting similar area, each with its factor row. The
    // area row remains because DeleteParentCode removes similar areas only, and the benchmark
    // point that this row adopts remains too.
    EXPECT_EQ(counts(), QStringLiteral("2 0 / 0 0 1 / 1"));
}

TEST_F(AreaCascadeTest, ASlotHoldingOnlyADateLooksNothingUp) {
    // The comparable and the slot below are given identical values, so a lookup by the date alone
    // would find this row and delete it.
    folder->addComparable(CaseFolder::kToriJirei, QString(), 0, 0, QStringLiteral("20240401"));
    const qint32 extra = folder->addArea(3);
    folder->addSimilarArea(extra, 1, CaseFolder::kToriJirei, QString(), 0, 0, QStringLiteral("20240401"));
    ClsTOMJyokyo area;
    area.DBPath(folder->path());
    area.setCOLDATA(QStringLiteral("F_CODE"), extra);
    EXPECT_TRUE(area.DeletePrimary(folder->osmira()));
    // Both transaction cases are left, the one from SetUp and the one added here. The area count
    // next falls from 3 to 2, so the delete itself did take place.
    EXPECT_EQ(folder->count(QStringLiteral("T_TORIJIREI")), 2);
    EXPECT_EQ(folder->count(QStringLiteral("T_JYOKYO")), 2);
}

}  // namespace
