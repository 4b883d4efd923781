/*
 * Checks how HijunSetteiEditor lists the groups of a comparison-table database, opens one in its
 * grid and stores its settings in T_HIJUNSETTEI. Edits go into a grid cell and reach the settings
 * object through CellChanged, or are set on that object directly; Save then replaces the rows of
 * the group. Open first saves the group that is open and afterwards loads defaults, not the stored
 * rows, so the order of Open and Save calls decides what is in the table. The tests compare the
 * rows read with SQL, the grid cells and the settings object.
 */
#include "core/editors/HijunSetteiEditor.h"

#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The region comes first here and the factor second, the reverse of the ReadGroups arguments:
// ReadGroups(db, 2, 3) returns {3, 2, ...}. Both are 1 in this group, so it does not show the
// difference.
const HijunSetteiGroup kHyojun{1, 1, u("標準住宅地域")};

// A folder's Hijun.MDB with the residential skeletons 混在住宅地域 and 標準住宅地域 under the default
// name, 標準住宅地域 again under a second name, and the commercial 高度商業地域.
class HijunSetteiEditorTest : public test::AppTest {
protected:
    HijunSetteiEditorTest() : hijun(app.path("Hijun.MDB")) {
        hijun.addTables(1, u("混在住宅地域"));
        hijun.addTables(1, u("標準住宅地域"));
        hijun.addTables(3, u("高度商業地域"));
        // Works on the same database under another table name, so 標準住宅地域 is in it twice and a list
        // that does not merge groups would show it twice.
        test::HijunFixture second(hijun.db(), u("別の比準表"));
        second.addTables(1, u("標準住宅地域"));
    }

    Database& db() { return hijun.db(); }
    // The group's stored rows as "condition:F_KETA/F_WASEKI_KBN/F_HASU/F_CALC_KIJUN" in F_CODE order.
    QStringList stored(const HijunSetteiGroup& g) {
        QStringList out;
        // Sorted by F_CODE, the totals row comes first with an empty condition name, for example
        // ":1/2/6/1", and the conditions follow.
        auto rs = db().openSnapshot(
            "SELECT F_JYOKEN_NAME, F_KETA, F_WASEKI_KBN, F_HASU, F_CALC_KIJUN FROM T_HIJUNSETTEI "
            "WHERE F_KBN = ? AND F_CHIIKI_KBN = ? AND F_YOUTO_NAME = ? ORDER BY F_CODE",
            {g.kbn, g.chiikiKbn, g.youtoName});
        for (; !rs->eof(); rs->moveNext())
            out << QStringLiteral("%1:%2/%3/%4/%5")
                       .arg(rs->value(0).toString())
                       .arg(rs->value(1).toInt())
                       .arg(rs->value(2).toInt())
                       .arg(rs->value(3).toInt())
                       .arg(rs->value(4).toInt());
        return out;
    }
    static QStringList column(HijunSetteiEditor& ed, int col) {
        QStringList out;
        // Data rows start at 1; row 0 holds the headings.
        for (int row = 1; row <= ed.grid().MaxRows(); ++row)
            out << ed.grid().cellText(col, row);
        return out;
    }

    test::HijunFixture hijun;
};

TEST_F(HijunSetteiEditorTest, ListsOneEntryPerGroupInRegionFactorAndUseOrder) {
    EXPECT_EQ(HijunSetteiEditor::ChiikiKbns(db()), (QList<qint32>{1, 3}));
    const HijunSetteiGroup mixed{1, 1, u("混在住宅地域")};
    const HijunSetteiGroup commercial{3, 1, u("高度商業地域")};
    // A use outside the region's list comes first; a "\" in it names nothing else.
    db().execute("UPDATE T_MAIN SET F_YOUTO_NAME = ? WHERE F_CHIIKI_KBN = 1 AND F_YOUTO_NAME = ? AND F_KBN = 2",
                 {u("住宅\\1\\1"), u("混在住宅地域")});
    // A 0 for factor or region means no restriction. Uses follow the region's own list and not the
    // order of insertion: the fixture adds 混在住宅地域 first, yet 標準住宅地域 is listed before it. The
    // update above leaves 混在住宅地域 under factor 1 only.
    const struct {
        qint32 kbn;
        qint32 chiikiKbn;
        QList<HijunSetteiGroup> groups;
    } cases[] = {
        {0, 0,
         {kHyojun, mixed, {1, 2, u("住宅\\1\\1")}, {1, 2, u("標準住宅地域")}, commercial, {3, 2, u("高度商業地域")}}},
        {1, 0, {kHyojun, mixed, commercial}},
        {2, 3, {{3, 2, u("高度商業地域")}}},
        {1, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.kbn).arg(c.chiikiKbn).toStdString());
        EXPECT_EQ(HijunSetteiEditor::ReadGroups(db(), c.kbn, c.chiikiKbn), c.groups);
    }
    EXPECT_EQ(kHyojun.title(), u("個別的要因－住宅地域－標準住宅地域"));

    // A database with no tables added gives empty lists, not an error.
    test::HijunFixture empty(app.path("Empty.MDB"));
    EXPECT_TRUE(HijunSetteiEditor::ChiikiKbns(empty.db()).isEmpty());
    EXPECT_TRUE(HijunSetteiEditor::ReadGroups(empty.db(), 0, 0).isEmpty());
}

TEST_F(HijunSetteiEditorTest, OpensTheDefaultsWithTheBaseLockedWhereAConditionAdds) {
    HijunSetteiEditor ed(&db());
    ASSERT_TRUE(ed.Open(kHyojun));
    // A separate settings object supplies the expected values. Region and factor are set before
    // SetData, which fills in the conditions for them.
    ClsHijunSettei defaults;
    defaults.setChiikiKbn(1);
    defaults.setYouinKbn(1);
    defaults.SetData();
    ASSERT_EQ(ed.grid().MaxRows(), defaults.JyokenCnt());
    GridModel& grid = ed.grid();
    EXPECT_EQ(grid.cellText(HijunSetteiEditor::ColCalcKijun, 0), u("格差計算方法(格差計算の基準を選択)"));
    for (int row = 1; row <= grid.MaxRows(); ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(grid.cellText(HijunSetteiEditor::ColJyoken, row), defaults.JyokenNameFromIndex(row));
        EXPECT_TRUE(grid.cellLock(HijunSetteiEditor::ColJyoken, row));
        // Code 1 is 和 (the condition adds) and 2 is 積 (it multiplies). An adding condition has no
        // use for a calculation base, so that cell is locked and grey.
        const bool adds = defaults.WaSekiKbnFromIndex(row) == 1;
        EXPECT_EQ(grid.cellText(HijunSetteiEditor::ColWaSeki, row), adds ? u("和") : u("積"));
        EXPECT_EQ(grid.cellLock(HijunSetteiEditor::ColCalcKijun, row), adds);
        EXPECT_EQ(grid.cellBackColor(HijunSetteiEditor::ColCalcKijun, row), adds ? vbGrayText : vbWhite);
    }
    // The user makes the first condition multiply: its base opens, and the setting reaches the object.
    grid.setCellText(HijunSetteiEditor::ColWaSeki, 1, u("積"));
    // CellChanged gets only the position and takes the new text from the grid, so the text must be
    // set first.
    ed.CellChanged(HijunSetteiEditor::ColWaSeki, 1);
    EXPECT_FALSE(grid.cellLock(HijunSetteiEditor::ColCalcKijun, 1));
    EXPECT_EQ(ed.settings().WaSekiKbnFromIndex(1), 2);
    grid.setCellText(HijunSetteiEditor::ColCalcType, 1, u("四捨五入"));
    ed.CellChanged(HijunSetteiEditor::ColCalcType, 1);
    EXPECT_EQ(ed.settings().CalcTypeFromIndex(1), 1);
    // The example cuts 93.1125 at the third decimal place, giving 93.11; an index of -1 gives an
    // empty text.
    EXPECT_EQ(HijunSetteiEditor::kijunExample(1), u("例：93.1125→小数点第3位切り捨て→93.11"));
    EXPECT_EQ(HijunSetteiEditor::kijunExample(-1), QString());
}

TEST_F(HijunSetteiEditorTest, ASaveReplacesTheGroupsRowsAndIsNotReadBack) {
    HijunSetteiEditor ed(&db());
    ASSERT_TRUE(ed.Open(kHyojun));
    const QStringList names = column(ed, HijunSetteiEditor::ColJyoken);
    ed.settings().setTotalKeta(1);
    ed.settings().setTotalCalcType(6);
    // The first condition adds with the 100-based base showing: the base is not stored for it.
    ed.grid().setCellText(HijunSetteiEditor::ColWaSeki, 1, u("和"));
    ed.CellChanged(HijunSetteiEditor::ColWaSeki, 1);
    ed.grid().setCellText(HijunSetteiEditor::ColCalcKijun, 1, GetCalcKijunName(1));
    ed.CellChanged(HijunSetteiEditor::ColCalcKijun, 1);
    ASSERT_TRUE(ed.Save());
    // The second save must put its rows in place of the first ones; if it appended them, the row
    // count below would double.
    ASSERT_TRUE(ed.Save());

    const QStringList rows = stored(kHyojun);
    ASSERT_EQ(rows.size(), names.size() + 1) << "one totals row and one per condition";
    // Reads as no condition name, F_KETA 1, F_WASEKI_KBN 2, F_HASU 6 and F_CALC_KIJUN 1; the 1 and
    // the 6 are the totals set above.
    EXPECT_EQ(rows[0], u(":1/2/6/1"));
    // F_CALC_KIJUN is 0 although the grid shows base 1, because the condition adds.
    EXPECT_EQ(rows[1], names[0] + u(":1/1/2/0"));
    for (const QString& row : rows)
        EXPECT_TRUE(row.contains(u(":1/"))) << "every row carries the totals' F_KETA: " << row.toStdString();

    // Opening another group saves this one again; reopening shows the defaults, not the rows.
    const HijunSetteiGroup mixed{1, 1, u("混在住宅地域")};
    ASSERT_TRUE(ed.Open(mixed));
    EXPECT_EQ(stored(kHyojun).size(), rows.size());
    ASSERT_TRUE(ed.Open(kHyojun));
    // The rows saved above hold 1, so a 3 here can only come from the defaults.
    EXPECT_EQ(ed.settings().TotalKeta(), 3);
    // The second Open has saved the group it left, although nothing in it was edited.
    EXPECT_EQ(stored(mixed).size(), rows.size());
}

TEST_F(HijunSetteiEditorTest, AFailedSaveLeavesTheRowsAndKeepsTheGroupOpen) {
    HijunSetteiEditor ed(&db());
    ASSERT_TRUE(ed.Open(kHyojun));
    ASSERT_TRUE(ed.Save());
    const QStringList before = stored(kHyojun);
    // Refusing only the last condition lets the other rows of the save be written. If the old rows
    // stayed deleted or some new ones remained, the comparison with before would show it.
    const QString last = ed.grid().cellText(HijunSetteiEditor::ColJyoken, ed.grid().MaxRows());
    db().execute("CREATE TRIGGER refuse BEFORE INSERT ON T_HIJUNSETTEI WHEN NEW.F_JYOKEN_NAME = '" + last +
                 "' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Makes the new rows differ from the stored ones, so that a partly written save cannot look
    // like the old state.
    ed.settings().setTotalKeta(1);
    app.prompter().answer(vbOK);
    // Open must save the open group before it can change to another; as that save fails, it
    // returns false and stays where it was.
    EXPECT_FALSE(ed.Open({1, 1, u("混在住宅地域")}));
    EXPECT_EQ(app.prompter().boxes().last().title, u("原因不明ｴﾗｰ"));
    EXPECT_EQ(ed.openGroup(), kHyojun);
    EXPECT_EQ(stored(kHyojun), before);
}

}  // namespace
