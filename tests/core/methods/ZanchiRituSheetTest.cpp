/*
 * Drives the grid editor of a rate table and reads the result back from the database. A test loads
 * a sheet, types cells, saves, and checks the head row in T_ZANCHIRITU, the cell rows in
 * T_ZANCHIRITUKAKUSA, or the rates ClsTZanchiRitu finds in them. Each test gets its own database
 * file, so one that needs stored data calls saveTable() or inserts rows first. Columns 1 and 2 of
 * the grid hold the urgency titles and rows 1 and 2 the bounds of the ranges, so rates start at
 * column 3, row 3. Two tests have SQLite refuse a write, to see that a save takes effect whole or
 * not at all.
 */
#include "core/methods/ZanchiRituSheet.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/shell/MduStartUp.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

// Japanese literals have to come through here: fromLatin1, used for the SQL text, would turn each
// UTF-8 byte into a character of its own.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// One cell of the grid: column, row, text.
struct Typed {
    int col;
    int row;
    const char* text;
};

// A fresh ZanchiRitu.MDB, as a new card or case folder gets it.
class ZanchiRituSheetTest : public pel::test::AppTest {
protected:
    // A fatal failure here makes googletest skip the test body, so no test goes on without its
    // database file.
    void SetUp() override {
        const QString file = app.path(QStringLiteral("ZanchiRitu.MDB"));
        ASSERT_TRUE(CreateZanchiRituDatabase(file));
        db = Database::open(file);
    }

    // A failed ASSERT_TRUE leaves only this helper; the calling test goes on with the cells typed
    // so far.
    static void type(ZanchiRituSheet& sheet, const std::vector<Typed>& cells) {
        for (const Typed& c : cells)
            ASSERT_TRUE(sheet.grid().setCellText(c.col, c.row, u(c.text))) << c.col << "," << c.row;
    }
    // Two urgencies by three ranges [0, 10), [10, 20), [20, 100): cell (c, r) holds r × 10 + c.
    static std::vector<Typed> table() {
        // Row 1 holds a range's lower bound and row 2 its upper one. Only the first urgency has a
        // second title, "A". Column 4 is the range [10, 20), and its rate for the urgency in row 4
        // is 4 × 10 + 4 = 44.
        return {{1, 3, "急を要する"}, {2, 3, "A"},  {1, 4, "普通"},   {3, 1, "0"},    {3, 2, "10"},   {4, 1, "10"},
                {4, 2, "20"},         {5, 1, "20"}, {5, 2, "100"},    {3, 3, "33"},   {4, 3, "34"},   {5, 3, "35"},
                {3, 4, "43"},         {4, 4, "44"}, {5, 4, "45"}};
    }
    // The condition goes through fromLatin1 and so must be ASCII; Japanese values belong in
    // params, bound to the ? marks in order.
    qint64 count(const char* where = "1 = 1", const QVariantList& params = {}) {
        return db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIRITUKAKUSA WHERE ") + QString::fromLatin1(where),
                          params)
            .toLongLong();
    }
    // One line per cell with the rate as the last field, then a line with the head's extent, such
    // as "5,4". The order by F_CODE lets two dumps be compared line by line.
    QStringList dump() {
        QStringList rows;
        RecordsetPtr rs = db->openSnapshot(QStringLiteral(
            "SELECT F_CODE, F_PARENT_CODE, F_COL, F_ROW, F_ROW_TITLE, F_ROW_TITLE2, F_COL_TITLE, F_COL_TITLE2, "
            "F_KAKUSA FROM T_ZANCHIRITUKAKUSA ORDER BY F_CODE"));
        for (; !rs->eof(); rs->moveNext()) {
            QStringList row;
            // The 9 must match the number of columns selected above. Nz makes a null read as an
            // empty string.
            for (int i = 0; i < 9; ++i)
                row << CStr(Nz(rs->value(i), QString()));
            rows << row.join(QLatin1Char('|'));
        }
        rows << db->scalar(QStringLiteral("SELECT F_MAXCOLS || ',' || F_MAXROWS FROM T_ZANCHIRITU")).toString();
        return rows;
    }
    // Asks a new record object, so the answer comes from the saved rows and not from a sheet's
    // grid. An urgency or differential the table does not cover gives 0.
    double rate(const char* urgency, double differential) {
        return ClsTZanchiRitu().GetKakusa(db.get(), u(urgency), differential, 1);
    }
    // The table saved once through the editor.
    void saveTable() {
        // This sheet is gone on return, so a test's own sheet can get the table only by loading
        // it.
        ZanchiRituSheet sheet;
        sheet.Load(*db);
        type(sheet, table());
        sheet.Save(*db);
    }

    DatabasePtr db;
};

TEST_F(ZanchiRituSheetTest, AnEmptyTableOpensEmptyAndIsFilledWithItsHeadAndOneRowPerCell) {
    ZanchiRituSheet sheet;
    sheet.Load(*db);
    // Code 0 means the table has no head row yet; the first save inserts one and takes over its
    // key.
    EXPECT_EQ(sheet.tableCode(), 0);
    EXPECT_EQ(sheet.grid().MaxCols(), 22) << "two title columns and 20 ranges";
    EXPECT_EQ(sheet.grid().MaxRows(), 22) << "two title rows and 20 urgencies";
    // MaxCols and MaxRows are the size of the grid, DataColCnt and DataRowCnt the part in use; it
    // is the part in use that a save stores in the head.
    EXPECT_EQ(sheet.DataColCnt(), 0);
    EXPECT_EQ(sheet.DataRowCnt(), 0);

    type(sheet, table());
    type(sheet, {{4, 3, "12.5"}});
    sheet.Save(*db);
    EXPECT_NE(sheet.tableCode(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_KBN || ' ' || F_NAME || ' ' || F_MAXCOLS || ' ' || F_MAXROWS "
                                        "FROM T_ZANCHIRITU WHERE F_CODE = ?"),
                         {sheet.tableCode()})
                  .toString(),
              u("1 残地売却損率 5 4"));
    EXPECT_EQ(count(), 6) << "columns 3 to 5 of rows 3 and 4";
    // The test on F_ROW_TITLE2 needs a stored empty string, since a NULL never equals '' in SQL.
    EXPECT_EQ(count("F_PARENT_CODE = ? AND F_COL = 4 AND F_ROW = 4 AND F_ROW_TITLE = ? AND F_ROW_TITLE2 = '' AND "
                    "F_COL_TITLE = '10' AND F_COL_TITLE2 = '20' AND F_KAKUSA = 44",
                    {sheet.tableCode(), u("普通")}),
              1)
        << "every cell repeats its titles, the bounds written as numbers";
    // What the compensation record looks up.
    EXPECT_EQ(rate("急を要する", 10), 12.5);
    // A lower bound belongs to its range and an upper one does not: 20 finds column 5 with 45, not
    // column 4 with 44, and 100 lies past [20, 100).
    EXPECT_EQ(rate("普通", 20), 45);
    EXPECT_EQ(rate("普通", 100), 0);
}

TEST_F(ZanchiRituSheetTest, ASecondSaveUpdatesTheHeadAndTheCellsInPlace) {
    saveTable();
    const QStringList before = dump();
    const QVariant head = db->scalar(QStringLiteral("SELECT F_CODE FROM T_ZANCHIRITU"));

    ZanchiRituSheet sheet;
    sheet.Load(*db);
    EXPECT_EQ(sheet.tableCode(), head.toInt());
    // A number cell shows two decimals, "10.00" for a typed "10", so such cells are compared by
    // value and the others by text.
    for (const Typed& c : table())
        EXPECT_EQ(sheet.grid().cellType(c.col, c.row).kind == GridCellKind::Float ? CStr(CDbl(sheet.grid().cellText(c.col, c.row)))
                                                                                   : sheet.grid().cellText(c.col, c.row),
                  u(c.text))
            << c.col << "," << c.row;
    EXPECT_EQ(sheet.grid().cellText(1, 4), u("普通"));
    EXPECT_EQ(CDbl(sheet.grid().cellText(5, 2)), 100);
    EXPECT_EQ(CDbl(sheet.grid().cellText(4, 4)), 44);
    type(sheet, {{4, 4, "4.25"}});
    sheet.Save(*db);

    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIRITU")).toInt(), 1);
    EXPECT_EQ(sheet.tableCode(), head.toInt());
    QStringList after = dump();
    ASSERT_EQ(after.size(), before.size());
    // The extent line has no '|', so section() returns it whole and a changed extent would fail
    // here too.
    for (int i = 0; i < before.size(); ++i) {
        // Same keys, same rows; only the edited rate differs.
        EXPECT_EQ(after[i].section(QLatin1Char('|'), 0, 7), before[i].section(QLatin1Char('|'), 0, 7));
    }
    EXPECT_EQ(rate("普通", 15), 4.25);
}

TEST_F(ZanchiRituSheetTest, TheCellsOutsideTheSavedExtentAreDeletedAndNoLongerLookedUp) {
    saveTable();
    ZanchiRituSheet sheet;
    sheet.Load(*db);
    // The last range and the last urgency cleared.
    for (int r = 1; r <= 4; ++r)
        sheet.grid().setCellText(5, r, QString());
    for (int c = 1; c <= 5; ++c)
        sheet.grid().setCellText(c, 4, QString());
    // The titles had to be cleared along with the rates, since a title left behind still counts
    // towards the extent. Of the six cells, (3, 3) and (4, 3) remain.
    EXPECT_EQ(sheet.DataColCnt(), 4);
    EXPECT_EQ(sheet.DataRowCnt(), 3);
    sheet.Save(*db);

    EXPECT_EQ(count(), 2);
    EXPECT_EQ(count("F_COL > 4 OR F_ROW > 3"), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT F_MAXCOLS || ',' || F_MAXROWS FROM T_ZANCHIRITU")).toString(),
              QStringLiteral("4,3"));
    EXPECT_EQ(rate("急を要する", 50), 0) << "the cleared range";
    EXPECT_EQ(rate("普通", 5), 0) << "the cleared urgency";
    // The list holds the titles standing in grid column 1, which are the urgencies.
    EXPECT_EQ(ClsTZanchiRitu().GetColTitleList(*db, 1), QStringList{u("急を要する")});
    EXPECT_EQ(rate("急を要する", 15), 34);
}

TEST_F(ZanchiRituSheetTest, AFailedSaveLeavesTheTableAsItWas) {
    saveTable();
    const QStringList before = dump();
    const qint32 head = db->scalar(QStringLiteral("SELECT F_CODE FROM T_ZANCHIRITU")).toInt();
    // Each step of the save refused in turn: the head, a cell's update, a new cell, the delete.
    const char* const triggers[] = {
        "BEFORE UPDATE ON T_ZANCHIRITU",
        "BEFORE UPDATE ON T_ZANCHIRITUKAKUSA WHEN NEW.F_COL = 4",
        "BEFORE INSERT ON T_ZANCHIRITUKAKUSA",
        "BEFORE DELETE ON T_ZANCHIRITUKAKUSA",
    };
    // RAISE(ABORT) undoes only the refused statement and leaves earlier ones of the transaction in
    // place, so an unchanged dump means that Save rolled them back.
    for (const char* trigger : triggers) {
        SCOPED_TRACE(trigger);
        db->execute(QStringLiteral("CREATE TRIGGER Refuse ") + QString::fromLatin1(trigger) +
                    QStringLiteral(" BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        ZanchiRituSheet sheet;
        sheet.Load(*db);
        // One edit that needs all four steps: a wider extent for the head, updates, a new cell at
        // (6, 3), and three cells of the emptied row 4 to delete. The rate at (4, 3) is not
        // edited, so the F_COL = 4 trigger relies on Save rewriting unchanged cells.
        type(sheet, {{3, 3, "1"}, {6, 1, "100"}, {6, 2, "200"}, {6, 3, "9"}});
        for (int c = 1; c <= 6; ++c)
            sheet.grid().setCellText(c, 4, QString());
        EXPECT_ANY_THROW(sheet.Save(*db));
        EXPECT_EQ(dump(), before);
        EXPECT_EQ(sheet.tableCode(), head);
        // The next round creates a trigger of the same name, which SQLite refuses while this one
        // exists.
        db->execute(QStringLiteral("DROP TRIGGER Refuse"));
    }
}

TEST_F(ZanchiRituSheetTest, ANewTableWhoseSaveFailsKeepsNoKey) {
    db->execute(QStringLiteral("CREATE TRIGGER Refuse BEFORE INSERT ON T_ZANCHIRITUKAKUSA "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    ZanchiRituSheet sheet;
    sheet.Load(*db);
    type(sheet, table());
    EXPECT_ANY_THROW(sheet.Save(*db));
    // Had the sheet kept the key of the head that was rolled back, the retry would address a row
    // that is not there.
    EXPECT_EQ(sheet.tableCode(), 0);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIRITU")).toInt(), 0);
    db->execute(QStringLiteral("DROP TRIGGER Refuse"));
    // Retried, it writes one head.
    sheet.Save(*db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_ZANCHIRITU")).toInt(), 1);
    EXPECT_EQ(count(), 6);
}

// Stored values as the editor of old wrote them, with nothing checked.
struct StoredCase {
    const char* name;
    int col;
    int row;
    // Put into the SQL by name; its prefix also decides which rows the test updates.
    const char* column;
    const char* stored;
    const char* shown;  // the cell's text after loading
};

TEST_F(ZanchiRituSheetTest, StoredValuesComeBackUnchangedThroughLoadAndSave) {
    // A number that two decimals can express is shown with two. "ABC", "29.345" and the rate 150
    // appear just as they are stored.
    const StoredCase cases[] = {
        {"a whole bound", 4, 1, "F_COL_TITLE", "10", "10.00"},
        {"a decimal bound", 4, 2, "F_COL_TITLE2", "29.3", "29.30"},
        {"a bound that is no number", 5, 1, "F_COL_TITLE", "ABC", "ABC"},
        {"a bound with three places", 5, 2, "F_COL_TITLE2", "29.345", "29.345"},
        {"a rate", 3, 3, "F_KAKUSA", "7.5", "7.50"},
        {"a rate beyond 100", 4, 3, "F_KAKUSA", "150", "150"},
        {"an urgency with an apostrophe", 1, 4, "F_ROW_TITLE", "相当'急を要する", "相当'急を要する"},
    };
    saveTable();
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString column = QString::fromLatin1(c.column);
        const bool colTitle = column.startsWith(QLatin1String("F_COL"));
        const bool rowTitle = column.startsWith(QLatin1String("F_ROW"));
        // A title is repeated in every cell row of its column or row, so it is changed by F_COL or
        // F_ROW alone; a rate belongs to one cell and needs both.
        const QString where = colTitle ? QStringLiteral("F_COL = ?") : rowTitle ? QStringLiteral("F_ROW = ?")
                                                                                 : QStringLiteral("F_COL = ? AND F_ROW = ?");
        const QVariantList keys = colTitle ? QVariantList{c.col} : rowTitle ? QVariantList{c.row} : QVariantList{c.col, c.row};
        db->execute(QStringLiteral("UPDATE T_ZANCHIRITUKAKUSA SET %1 = ? WHERE ").arg(column) + where,
                    QVariantList{u(c.stored)} + keys);
        ZanchiRituSheet sheet;
        sheet.Load(*db);
        EXPECT_EQ(sheet.grid().cellText(c.col, c.row), u(c.shown));
        sheet.Save(*db);
        // What is saved must be the stored form and not the shown one: "10" again, not "10.00".
        EXPECT_EQ(CStr(db->scalar(QStringLiteral("SELECT %1 FROM T_ZANCHIRITUKAKUSA WHERE ").arg(column) + where +
                                      QStringLiteral(" ORDER BY F_CODE"),
                                  keys)),
                  u(c.stored));
    }
}

TEST_F(ZanchiRituSheetTest, ATableLargerThanTheDesignedGridOpensWhole) {
    ClsTZanchiRitu head;
    head.Clear();
    head.setCOLDATA(QStringLiteral("F_KBN"), 1);
    ASSERT_TRUE(head.InsertRec(*db));
    const qint32 code = CLng(head.COLDATA(QStringLiteral("F_CODE")));
    // The keys come out as 2503, 330 and 2530, and the rate is column plus row, 55 for (25, 30).
    // The test sets no extent in the head, so the grid has to grow to fit the cells.
    for (const auto& [col, row] : {std::pair{25, 3}, std::pair{3, 30}, std::pair{25, 30}})
        db->execute(QStringLiteral("INSERT INTO T_ZANCHIRITUKAKUSA (F_CODE, F_PARENT_CODE, F_COL, F_ROW, F_ROW_TITLE, "
                                   "F_COL_TITLE, F_COL_TITLE2, F_KAKUSA) VALUES (?, ?, ?, ?, ?, '1', '2', ?)"),
                    {col * 100 + row, code, col, row, QStringLiteral("R%1").arg(row), col + row});
    ZanchiRituSheet sheet;
    sheet.Load(*db);
    EXPECT_EQ(sheet.grid().MaxCols(), 25);
    EXPECT_EQ(sheet.grid().MaxRows(), 30);
    EXPECT_EQ(CDbl(sheet.grid().cellText(25, 30)), 55);
    EXPECT_EQ(sheet.grid().cellText(1, 30), QStringLiteral("R30"));
    EXPECT_EQ(sheet.grid().cellType(25, 30).kind, GridCellKind::Float) << "the grown cells are rate cells";
    EXPECT_EQ(sheet.DataColCnt(), 25);
    EXPECT_EQ(sheet.DataRowCnt(), 30);
}

struct ExtentCase {
    const char* name;
    std::vector<Typed> cells;
    int cols;
    int rows;
};

TEST_F(ZanchiRituSheetTest, TheExtentIsTheLastColumnAndRowHoldingAnything) {
    // Positions count from 1 and include the title columns and rows: a title at (1, 7) alone makes
    // 1 column and 7 rows.
    const ExtentCase cases[] = {
        {"empty", {}, 0, 0},
        {"a row title alone", {{1, 7, "x"}}, 1, 7},
        {"a range title alone", {{9, 2, "5"}}, 9, 2},
        {"a rate far out", {{3, 3, "1"}, {12, 15, "2"}}, 12, 15},
    };
    for (const ExtentCase& c : cases) {
        SCOPED_TRACE(c.name);
        ZanchiRituSheet sheet;
        // Nothing is loaded here; the extent is worked out from the grid's contents alone.
        type(sheet, c.cells);
        EXPECT_EQ(sheet.DataColCnt(), c.cols);
        EXPECT_EQ(sheet.DataRowCnt(), c.rows);
    }
}

}  // namespace
