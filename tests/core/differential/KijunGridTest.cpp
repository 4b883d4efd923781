#include "core/differential/KijunGrid.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

// Two rank-header rows around an item row of every kind, a span and a hidden row.
KijunGridLayout smallLayout() {
    KijunGridLayout l;
    l.name = QStringLiteral("Spd_Test");
    l.cols = 6;
    l.rows = 4;
    l.headers = {QStringLiteral("比較項目"), QStringLiteral("標準地"), QStringLiteral("区分")};
    l.headerRows = {1, 3};
    l.cells = {
        {1, 1, KijunCell::Label, QStringLiteral("比較項目")},
        {3, 1, KijunCell::Label, QStringLiteral("普通"), 4, 1},
        {1, 2, KijunCell::Label, QStringLiteral("地積")},
        {2, 2, KijunCell::Text60},
        {3, 2, KijunCell::Num},
        {4, 2, KijunCell::Label, QStringLiteral("㎡以上")},
        {5, 2, KijunCell::Mirror},
        {6, 2, KijunCell::Gen1},
        {3, 4, KijunCell::Text},
        {5, 4, KijunCell::Gen3},
        {6, 4, KijunCell::Float1, QString(), 1, 1, kKijunColor},
    };
    l.hiddenRows = {4};
    return l;
}

TEST(KijunGridTest, BuildsEveryKindAndSnapshotsIt) {
    GridModel grid;
    grid.setMaxCols(9);
    grid.setMaxRows(9);
    grid.setCellText(8, 8, QStringLiteral("old"));
    BuildKijunGrid(grid, smallLayout());

    EXPECT_EQ(KijunGridSnapshot(grid).toStdString(),
              "head:比較項目|標準地|区分\n"
              "r1 header: c1=label '比較項目' c3=label[4x1] '普通'\n"
              "r2: c1=label '地積' c2=text60 c3=num c4=label '㎡以上' c5=mirror c6=gen1\n"
              "r3 header:\n"
              "r4 hidden: c3=text c5=gen3 c6=float1 #feebd8\n");
    EXPECT_EQ(grid.MaxCols(), 6);
    EXPECT_TRUE(grid.cellLock(5, 2));
    EXPECT_FALSE(grid.cellLock(3, 2));
    EXPECT_EQ(grid.cellBackColor(2, 3), kKijunHeaderColor);
    EXPECT_EQ(grid.cellBackColor(2, 1), kKijunHeaderColor);
    EXPECT_TRUE(KijunEntryCell(grid, 3, 2));
    EXPECT_FALSE(KijunEntryCell(grid, 3, 4));  // hidden row
}

TEST(KijunGridTest, KeyboardSkipsLockedCellsAndWraps) {
    GridModel grid;
    KijunGridLayout l = smallLayout();
    l.hiddenRows.clear();
    BuildKijunGrid(grid, l);
    const KijunWrap wrap{3, 7, 5};
    struct Case {
        int col, row, wantCol, wantRow;
    };
    const Case cases[] = {
        {3, 2, 3, 2},  // an entry cell stays
        {4, 2, 3, 4},  // caption, mirror, gen1 locked: on to the next row with an entry
        {7, 2, 3, 4},  // past the last column
        {7, 4, 3, 2},  // past the last column of the wrap row's predecessor: back to row 1
        {1, 1, 3, 2},  // header row: nothing to type, on to row 2
    };
    for (const Case& c : cases) {
        const GridSpan got = KijunNextEntry(grid, c.col, c.row, wrap);
        EXPECT_EQ(got.col, c.wantCol) << c.col << "," << c.row;
        EXPECT_EQ(got.row, c.wantRow) << c.col << "," << c.row;
    }

    GridModel locked;
    KijunGridLayout none;
    none.cols = 3;
    none.rows = 2;
    BuildKijunGrid(locked, none);
    const GridSpan stay = KijunNextEntry(locked, 2, 1, {1, 4, 3});
    EXPECT_EQ(stay.col, 2);
    EXPECT_EQ(stay.row, 1);
}

TEST(KijunGridTest, CellOutsideTheGridIsRefused) {
    GridModel grid;
    KijunGridLayout l;
    l.cols = 2;
    l.rows = 2;
    l.cells = {{3, 1, KijunCell::Num}};
    EXPECT_ANY_THROW(BuildKijunGrid(grid, l));
}

}  // namespace
}  // namespace pel
