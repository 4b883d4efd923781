/*
 * Lays out factor grids from small case folders and checks the cells that result: columns, cell
 * types, texts, locks and tints. The fixture's laidOut loads a ClsYouinAll from a standard row and
 * writes it to the fixture's one `grid`. The tests then find rows by condition and item name with
 * rowOf, and columns by asking the loaded object for those of a tree row. Since each laidOut call
 * empties the shared grid first, whatever is needed from one layout must be read before the next.
 * The later tests change the loaded values or insert rows and then call SetSpdFromLoadData again,
 * which must refill the cells and reapply locks without a new layout.
 */
#include "YouinLayoutFixture.h"

#include "core/factor/ClsHijunSettei.h"
#include "core/platform/grid/GridColor.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"

#include <QMap>
#include <string>

namespace pel {
namespace {

// The tint tells two kinds of locked cell apart: grey for greyed or blanked cells, blue for fixed
// ones. A lock alone does not say which rule set it.
constexpr quint32 kGrey = RGB(234, 234, 234);
constexpr quint32 kBlue = RGB(216, 235, 254);

// These texts are compared as they stand with grid column 3 and also used as keys of the loaded
// data, so the spelling, including the middle dot, has to match exactly.
const QString kGairo = QStringLiteral("街路条件");
const QString kKakuchi = QStringLiteral("画地条件");
const QString kKankyo = QStringLiteral("環境条件");
const QString kKotsu = QStringLiteral("交通・接近条件");
const QString kStandardUse = QStringLiteral("標準住宅地域");

using test::YouinLayoutTest;

// The row's six columns of tree row n.
struct Cols {
    // colsOf fills this by position, so the order of the fields must stay in step with its return
    // statement.
    int hojyo, data, unit, rank, decided, table;
};
// Tree row 1 is the standard row and the comparables start at 2. Seven fixed columns come first,
// then six for each tree row: row 1 has 8 to 13, row 2 has 14 to 19.
Cols colsOf(const ClsYouinAll& youin, qint32 n) {
    return {youin.HojyoColFromIndex(n),        youin.DataColFromIndex(n), youin.UnitColFromIndex(n),
            youin.RankColFromIndex(n),         youin.ShuseiKakusaColFromIndex(n),
            youin.CalcKakusaColFromIndex(n)};
}

GridCellKind kindOf(const GridModel& grid, int col, int row) {
    return grid.cellType(col, row).kind;
}

TEST_F(YouinLayoutTest, EachTreeRowGetsItsSixColumnsWithTheStandardRowsDifferentialsHidden) {
    auto youin = laidOut(1, 1, kStandardUse);
    // In mode 1 the fixture adds one parcel to the area, which gives the standard row and one
    // comparable.
    ASSERT_EQ(youin->TreeCnt(), 2);
    // 7 fixed columns + 2 tree rows × 6 = 19.
    EXPECT_EQ(grid.MaxCols(), 19);
    const Cols top = colsOf(*youin, 1);
    const Cols parcel = colsOf(*youin, 2);
    // The titles are read from grid row 0. The two differentials are looked up on the parcel
    // because the standard row's own are hidden.
    const std::pair<int, const char*> headers[] = {{top.data, "内容"},        {top.rank, "ランク"},
                                                   {parcel.decided, "決定格差"}, {parcel.table, "比準格差"},
                                                   {parcel.unit, " "},         {parcel.hojyo, " "}};
    for (const auto& [col, header] : headers)
        EXPECT_EQ(grid.cellText(col, 0), QString::fromUtf8(header)) << col;
    // The standard row is what the others are measured against, so it shows no differentials. The
    // auxiliary column is hidden on both tree rows; its text is shown through column 7 instead.
    for (int col : {top.hojyo, top.decided, top.table, parcel.hojyo})
        EXPECT_TRUE(grid.colHidden(col)) << col;
    for (int col : {top.data, top.unit, top.rank, parcel.data, parcel.rank, parcel.decided, parcel.table})
        EXPECT_FALSE(grid.colHidden(col)) << col;
    EXPECT_EQ(grid.colWidth(top.data), 20);
    EXPECT_EQ(grid.colWidth(parcel.decided), 8);
    // Right borders close column 7, the standard row's rank column and every table column.
    for (int col : {7, top.rank, top.table, parcel.table})
        EXPECT_EQ(grid.cellBorder(col, 1).style(GridEdgeRight), GridLineSolid) << col;
    // The border closes a block only after its last visible column. On the parcel that is the
    // table column, so its rank column has none.
    EXPECT_EQ(grid.cellBorder(parcel.rank, 1).style(GridEdgeRight), GridLineNone);

    // The caption and unit of the standard row's item, in column 7 and beside every content.
    const int haba = rowOf(kGairo, QStringLiteral("幅員"));
    ASSERT_GT(haba, 0);
    EXPECT_EQ(grid.cellText(parcel.unit, haba), grid.cellText(top.unit, haba));
    // Without this, the equality above would also hold for two empty cells.
    EXPECT_FALSE(grid.cellText(top.unit, haba).isEmpty());
    EXPECT_EQ(grid.cellText(7, haba), grid.cellText(top.hojyo, haba));
    // Auxiliary and unit cells stay read-only under the sheet's lock.
    EXPECT_TRUE(grid.cellLock(top.unit, haba));
    EXPECT_TRUE(grid.cellLock(parcel.hojyo, haba));
}

TEST_F(YouinLayoutTest, WithOneTreeRowNothingIsCopiedAndWithoutTheTreeNoRankOrDifferentialColumnExists) {
    // The area is stored without adopting any comparables, so mode 4 finds none and the tree holds
    // the standard row alone.
    const auto area = read<ClsTOMJyokyo>(addArea(1, kStandardUse));
    for (const bool tree : {true, false}) {
        auto youin = laidOut(4, *area, tree);
        ASSERT_EQ(youin->TreeCnt(), 1);
        // With the tree, 7 + 6 = 13 columns. Without it the rank, decided and table columns fall
        // away, leaving 7 + 3 = 10.
        EXPECT_EQ(grid.MaxCols(), tree ? 13 : 10) << tree;
        if (tree) {
            // Columns 12 and 13 are the standard row's decided and table differentials; column 11
            // is its rank, which stays visible.
            EXPECT_TRUE(grid.colHidden(12));
            EXPECT_TRUE(grid.colHidden(13));
            EXPECT_FALSE(grid.colHidden(11));
        }
    }
}

// Mode 4 leaves its contents to the screen; modes 1 to 3 open and type them.
TEST_F(YouinLayoutTest, ContentCellsAreOpenedAndTypedInModesOneToThreeOnly) {
    struct Case {
        qint32 santei;
        GridCellKind kind;
        bool locked;
    };
    // The same item, 間口, is a number cell open to typing in modes 1 and 2. In mode 4 it stays a
    // locked edit cell, because the layout neither types nor opens it.
    for (const Case& c : {Case{1, GridCellKind::Float, false}, Case{2, GridCellKind::Float, false},
                          Case{4, GridCellKind::Edit, true}}) {
        auto youin = laidOut(c.santei, 1, kStandardUse);
        const int row = rowOf(kKakuchi, QStringLiteral("間口"));
        ASSERT_GT(row, 0);
        const int data = youin->DataColFromIndex(1);
        EXPECT_EQ(kindOf(grid, data, row), c.kind) << c.santei;
        EXPECT_EQ(grid.cellLock(data, row), c.locked) << c.santei;
        // A total row's content is locked in every mode.
        const int total = rowOf(kKakuchi, QStringLiteral("合計"));
        EXPECT_TRUE(grid.cellLock(data, total)) << c.santei;
    }
}

TEST_F(YouinLayoutTest, NumberFormatsOfDifferentialsByRowConditionRegionKindAndMode) {
    struct Case {
        qint32 santei;
        qint32 chiiki;
        const char* youto;
        const char* jyoken;
        const char* decided;  // max/min/decimals of the decided cell of the condition's first item
    };
    // 画地条件 and 宅地造成条件 take whole numbers wherever they are listed. 行政的条件 does so only in mode 1 of
    // region kind 5 and keeps one decimal in modes 2, 3 and 4. 街路条件 depends on the region kind:
    // one decimal in kind 1, none in kind 5.
    const Case cases[] = {
        {1, 1, "標準住宅地域", "画地条件", "999/-999/0"},
        {1, 1, "標準住宅地域", "街路条件", "999.9/-999.9/1"},
        {1, 5, "小規模開発地域（標準住宅地域）", "街路条件", "999/-999/0"},
        {1, 5, "小規模開発地域（標準住宅地域）", "画地条件", "999/-999/0"},
        {1, 5, "小規模開発地域（標準住宅地域）", "宅地造成条件", "999/-999/0"},
        {1, 5, "小規模開発地域（標準住宅地域）", "行政的条件", "999/-999/0"},
        {1, 5, "小規模開発地域（標準住宅地域）", "その他条件", "999/-999/0"},
        {1, 5, "小規模開発地域（標準住宅地域）", "環境条件", "999.9/-999.9/1"},
        {4, 5, "小規模開発地域（標準住宅地域）", "画地条件", "999/-999/0"},
        {4, 5, "小規模開発地域（標準住宅地域）", "行政的条件", "999.9/-999.9/1"},
        {2, 5, "小規模開発地域（標準住宅地域）", "行政的条件", "999.9/-999.9/1"},
        {3, 5, "大中規模開発地域", "宅地造成条件", "999/-999/0"},
        {3, 5, "大中規模開発地域", "行政的条件", "999.9/-999.9/1"},
        {3, 5, "大中規模開発地域", "交通・接近条件", "999.9/-999.9/1"},
    };
    for (const Case& c : cases) {
        auto youin = laidOut(c.santei, c.chiiki, QString::fromUtf8(c.youto));
        // Tree row 2 is the first comparable, whose differential columns are the visible ones.
        const Cols cols = colsOf(*youin, 2);
        int row = 0;
        // The loop stops at the first row of the condition, so an item row is measured and not the
        // condition's total, which has its own number format.
        for (int r = 1; r <= grid.MaxRows() && !row; ++r)
            if (grid.cellText(3, r) == QString::fromUtf8(c.jyoken))
                row = r;
        ASSERT_GT(row, 0) << c.santei << " " << c.chiiki << " " << c.jyoken;
        const GridCellType& decided = grid.cellType(cols.decided, row);
        EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(decided.maxText, decided.minText).arg(decided.decimals),
                  QString::fromUtf8(c.decided))
            << c.santei << " " << c.chiiki << " " << c.jyoken;
        // The table differential keeps one decimal in each of these cases, even where the decided
        // cell beside it takes whole numbers.
        const GridCellType& table = grid.cellType(cols.table, row);
        EXPECT_EQ(QStringLiteral("%1/%2/%3").arg(table.maxText, table.minText).arg(table.decimals),
                  QStringLiteral("999.9/-999.9/1"));
    }
}

TEST_F(YouinLayoutTest, TotalCellsTakeTheDigitsOfTheStandardRowsTotals) {
    // The built-in settings round totals at TotalKeta 3: two decimals.
    auto youin = laidOut(1, 1, kStandardUse);
    const Cols cols = colsOf(*youin, 2);
    const int total = rowOf(kKakuchi, QStringLiteral("合計"));
    ASSERT_GT(total, 0);
    // The setting is read from tree row 1 while the cells below belong to tree row 2: a
    // comparable's totals follow the standard row's digits. Asserting the 3 first makes a changed
    // setting fail here and not as a puzzling format mismatch.
    ASSERT_EQ(youin->TotalKetaFromTreeIndex(1), 3);
    for (int col : {cols.decided, cols.table}) {
        const GridCellType& type = grid.cellType(col, total);
        EXPECT_EQ(type.maxText, QStringLiteral("999.99"));
        EXPECT_EQ(type.minText, QStringLiteral("-999.99"));
        EXPECT_EQ(type.decimals, 2);
    }
    // The condition's figures are computed from its items: neither takes typing.
    for (int col : {cols.rank, cols.decided, cols.table})
        EXPECT_TRUE(grid.cellLock(col, total)) << col;
}

TEST_F(YouinLayoutTest, TheFillShowsContentsRanksAndNonZeroDifferentials) {
    const qint32 area = addArea(1, kStandardUse);
    // The factor rows hang on the codes of the parcel and the area, and they must be stored before
    // laidOut loads them.
    const qint32 parcel = folder.addParcel(area, QStringLiteral("1"));
    // A rank the list does not hold, a decided differential, a number content left empty.
    folder.addFactorRow<ClsTOMTaishoHyojun>(parcel, kGairo, QStringLiteral("幅員"), QString(), QStringLiteral("なし"), -3);
    folder.addFactorRow<ClsTOMJyokyoHyojun>(area, kKankyo, QStringLiteral("日照・温度・湿度・通風等"), QString(),
                                            QStringLiteral("劣る"));
    auto youin = laidOut(1, *read<ClsTOMJyokyo>(area));
    const Cols top = colsOf(*youin, 1);
    const Cols cols = colsOf(*youin, 2);

    const int haba = rowOf(kGairo, QStringLiteral("幅員"));
    // displayText gives what the number cell shows: an empty content in a cell with one decimal
    // appears as 0.0.
    EXPECT_EQ(grid.displayText(cols.data, haba), QStringLiteral("0.0"));  // empty content, number cell
    EXPECT_EQ(kindOf(grid, cols.rank, haba), GridCellKind::Combo);
    EXPECT_EQ(grid.cellText(cols.rank, haba), QString());  // "なし" is no entry
    // The grid cannot select the unlisted rank, but the loaded value keeps it. Filling the grid
    // must not overwrite stored data with what the list is able to show.
    EXPECT_EQ(youin->RankValue(2, kGairo, QStringLiteral("幅員")), QStringLiteral("なし"));
    // The stored -3 gets one decimal because 街路条件 in region kind 1 is formatted 999.9.
    EXPECT_EQ(grid.cellText(cols.decided, haba), QStringLiteral("-3.0"));
    EXPECT_EQ(grid.cellText(cols.table, haba), QString());  // 0 shows nothing
    // The parcel's stored 地積 in its number cell.
    EXPECT_EQ(grid.cellText(cols.data, rowOf(kKakuchi, QStringLiteral("地積"))), QStringLiteral("150.00"));
    // An edit content left empty shows nothing.
    const int shape = rowOf(kKakuchi, QStringLiteral("方位"));
    EXPECT_EQ(kindOf(grid, top.data, shape), GridCellKind::Edit);
    EXPECT_EQ(grid.cellText(top.data, shape), QString());

    // The standard row's ranks: the stored one selected, an empty one defaulted and kept.
    EXPECT_EQ(grid.cellText(top.rank, rowOf(kKankyo, QStringLiteral("日照・温度・湿度・通風等"))),
              QStringLiteral("劣る"));
    // The default reaches the loaded data as well as the cell, so readers of either see the same
    // rank.
    EXPECT_EQ(youin->RankValue(1, kGairo, QStringLiteral("幅員")), QStringLiteral("普通"));
    EXPECT_EQ(grid.cellText(top.rank, haba), QStringLiteral("普通"));
    // The default depends on the item: 普通 for 幅員 above, 無 for this one, which asks whether
    // something is present.
    EXPECT_EQ(youin->RankValue(1, kKankyo, QStringLiteral("危険施設・処理施設等の有無")), QStringLiteral("無"));
    // Comparables keep their empty ranks.
    EXPECT_EQ(youin->RankValue(2, kKankyo, QStringLiteral("日照・温度・湿度・通風等")), QString());
}

TEST_F(YouinLayoutTest, ASecondCallRefillsAndRelocksWithoutLayingOutAgain) {
    auto youin = laidOut(4, 1, kStandardUse);
    const Cols cols = colsOf(*youin, 2);
    const int haba = rowOf(kGairo, QStringLiteral("幅員"));
    const int width = rowOf(kKakuchi, QStringLiteral("地積"));
    // The setters change the loaded data only; the grid shows the new figures after the refill
    // below.
    youin->setShuseiKakusa(2, kGairo, QStringLiteral("幅員"), -4);
    youin->setCalcKakusa(2, kGairo, QStringLiteral("幅員"), 2.5);
    youin->SetSpdFromLoadData();
    EXPECT_EQ(grid.cellText(cols.decided, haba), QStringLiteral("-4.0"));
    EXPECT_EQ(grid.cellText(cols.table, haba), QStringLiteral("2.5"));

    // What the user or the screen set on the grid stays: the layout is not run again.
    grid.setCellBackColor(cols.rank, haba, vbRed);
    // The cell is opened by hand so that the lock found after the refill can only come from the
    // refill itself.
    grid.setCellLock(cols.data, width, false);
    // A differential back to 0 no longer shows its old value.
    youin->setShuseiKakusa(2, kGairo, QStringLiteral("幅員"), 0);
    // Both figures go back to 0, which is shown as an empty cell. The refill therefore has to
    // clear the old -4.0 and 2.5 and cannot simply skip zeros.
    youin->setCalcKakusa(2, kGairo, QStringLiteral("幅員"), 0);
    youin->SetSpdFromLoadData();
    // The last table column is still the grid's last column, so the second call appended no
    // further block of columns.
    EXPECT_EQ(grid.MaxCols(), youin->CalcKakusaColFromIndex(youin->TreeCnt()));
    EXPECT_EQ(grid.cellBackColor(cols.rank, haba), vbRed);
    EXPECT_EQ(grid.cellText(cols.decided, haba), QString());
    EXPECT_EQ(grid.cellText(cols.table, haba), QString());
    // ... while the row-kind locks are applied again (地積 of a point is fixed).
    EXPECT_TRUE(grid.cellLock(cols.data, width));
    EXPECT_EQ(grid.cellBackColor(cols.data, width), kBlue);
}

TEST_F(YouinLayoutTest, TheLandlockedRankOfAComparableIsTheWorksheetButtonOutsideModeTwo) {
    // Each mode is laid out with at least one comparable, so tree row 2 exists in all three.
    for (const qint32 santei : {1, 2, 4}) {
        auto youin = laidOut(santei, 1, kStandardUse);
        const int row = rowOf(kKakuchi, QStringLiteral("袋地"));
        ASSERT_GT(row, 0);
        const int rank2 = youin->RankColFromIndex(2);
        const GridCellType& type = grid.cellType(rank2, row);
        if (santei == 2) {
            EXPECT_NE(type.kind, GridCellKind::Button);
        } else {
            EXPECT_EQ(type.kind, GridCellKind::Button) << santei;
            EXPECT_EQ(type.caption, QStringLiteral("計算表"));
            EXPECT_TRUE(type.centered);
            EXPECT_FALSE(grid.cellLock(rank2, row));
        }
        // The standard row has no worksheet button in any of the three modes, including the two
        // where the comparable has one.
        EXPECT_NE(grid.cellType(youin->RankColFromIndex(1), row).kind, GridCellKind::Button) << santei;
    }
}

// Locks of the standard row and of each comparable's row kind, cell by cell: "F" fixed (blue,
// locked), "G" greyed or blanked (grey, locked), "B" blanked with its text emptied, "O" open.
TEST_F(YouinLayoutTest, RowKindLocksOfIndividualFactors) {
    struct Case {
        qint32 santei;
        qint32 chiiki;
        const char* youto;
        // Row kinds as the fixture loads them: 3 benchmark point, 4 transaction case, 5 published
        // point, 6 parcel, 7 income case.
        qint32 tree;  // tree row: 1 the standard row, else the first comparable of that row kind
        const char* jyoken;
        const char* komoku;
        // Besides the four letters above, 'L' stands for a locked cell with neither the blue nor
        // the grey tint, as the sheet's own lock leaves it.
        char content;
    };
    // The same item changes with its tree row, mode or region kind. 間口狭小 is blanked on the
    // standard row but only greyed on a parcel. 地積 is fixed on the standard row and open on the
    // parcel. 二方路 on a benchmark point is blanked in region kind 3 and open in kind 1.
    const Case cases[] = {
        {1, 1, "標準住宅地域", 1, "画地条件", "間口狭小", 'B'},
        {1, 1, "標準住宅地域", 1, "街路条件", "幅員", 'F'},
        {1, 1, "標準住宅地域", 1, "画地条件", "地積", 'F'},
        {4, 1, "標準住宅地域", 1, "街路条件", "幅員", 'L'},  // mode 4: the sheet's lock, no tint
        {1, 1, "標準住宅地域", 6, "画地条件", "間口狭小", 'G'},
        {1, 1, "標準住宅地域", 6, "画地条件", "地積", 'O'},
        {1, 1, "標準住宅地域", 6, "画地条件", "間口", 'O'},
        {4, 1, "標準住宅地域", 3, "画地条件", "間口狭小", 'B'},
        {4, 1, "標準住宅地域", 4, "画地条件", "方位", 'F'},
        {4, 1, "標準住宅地域", 5, "街路条件", "幅員", 'F'},
        {4, 1, "標準住宅地域", 5, "画地条件", "不整形地", 'B'},
        {4, 1, "標準住宅地域", 7, "画地条件", "不整形地", 'L'},  // income cases get no row-kind lock
        {2, 3, "普通商業地域", 3, "画地条件", "二方路", 'B'},
        {2, 1, "標準住宅地域", 3, "画地条件", "二方路", 'O'},
    };
    for (const Case& c : cases) {
        auto youin = laidOut(c.santei, c.chiiki, QString::fromUtf8(c.youto));
        qint32 tree = 1;
        // The search ends as soon as `tree` leaves 1. The value 1 thus doubles as "not found", and
        // the assertion below keeps a missing row kind from being tested against the standard row.
        if (c.tree != 1)
            for (qint32 t = 2; t <= youin->TreeCnt() && tree == 1; ++t)
                if (youin->DataKbn(t) == c.tree)
                    tree = t;
        ASSERT_TRUE(c.tree == 1 || tree != 1) << c.tree;
        const int row = rowOf(QString::fromUtf8(c.jyoken), QString::fromUtf8(c.komoku));
        ASSERT_GT(row, 0) << c.komoku;
        const int data = youin->DataColFromIndex(tree);
        const bool locked = grid.cellLock(data, row);
        const quint32 back = grid.cellBackColor(data, row);
        // Starts from the lock alone and lets the tint refine it. The text is consulted only for
        // grey cells, where an empty one means blanked and a filled one merely greyed.
        char got = locked ? 'L' : 'O';
        if (locked && back == kBlue)
            got = 'F';
        else if (locked && back == kGrey)
            got = grid.cellText(data, row).isEmpty() ? 'B' : 'G';
        EXPECT_EQ(got, c.content) << c.santei << " " << c.tree << " " << c.komoku;
    }
}

TEST_F(YouinLayoutTest, BlankingOnAPointEmptiesTheUnitBesideTheContent) {
    auto youin = laidOut(4, 1, kStandardUse);
    // Tree rows count from 1, so 0 can mean that no row of kind 3, the benchmark point, was found.
    qint32 point = 0;
    for (qint32 t = 2; t <= youin->TreeCnt(); ++t)
        if (youin->DataKbn(t) == 3)
            point = t;
    ASSERT_GT(point, 0);
    const int row = rowOf(kKankyo, QStringLiteral("日照・温度・湿度・通風等"));
    ASSERT_GT(row, 0);
    EXPECT_EQ(grid.cellText(youin->UnitColFromIndex(point), row), QString());
    EXPECT_EQ(grid.cellBackColor(youin->DataColFromIndex(point), row), kGrey);
}

TEST_F(YouinLayoutTest, TheRemainingLandModeGreysTheStandardRowAndFixesTheParcelsArea) {
    // The mode is read from the application context, so it has to be set before the data is loaded
    // and laid out.
    app.context().setZanchiMode(true);
    const qint32 area = addArea(1, kStandardUse);
    const qint32 acquired = folder.addParcel(area, QStringLiteral("1"));
    folder.addParcel(area, QStringLiteral("1-2"), 2, acquired);
    auto youin = laidOut(1, *read<ClsTOMJyokyo>(area));
    // Two parcels are stored, the second naming the first one's code, yet the tree holds only one
    // comparable beside the standard row.
    ASSERT_EQ(youin->TreeCnt(), 2);
    const Cols top = colsOf(*youin, 1);
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        // Totals are left out of the check; they have lock rules of their own.
        if (grid.cellText(4, r) == QStringLiteral("合計"))
            continue;
        EXPECT_TRUE(grid.cellLock(top.data, r)) << r;
        EXPECT_TRUE(grid.cellLock(top.rank, r)) << r;
        EXPECT_EQ(grid.cellBackColor(top.rank, r), kGrey) << r;
    }
    const int chiseki = rowOf(kKakuchi, QStringLiteral("地積"));
    // In plain mode 1 a parcel's 地積 is open, as the row-kind cases show. Here it is fixed.
    EXPECT_EQ(grid.cellBackColor(youin->DataColFromIndex(2), chiseki), kBlue);
    EXPECT_TRUE(grid.cellLock(youin->DataColFromIndex(2), chiseki));
}

TEST_F(YouinLayoutTest, RegionalFactorsFixTheStandardRowsOwnDataAndRateThreeItemsAsTheSame) {
    auto youin = laidOut(3, 1, kStandardUse);
    const Cols top = colsOf(*youin, 1);
    const int haba = rowOf(kGairo, QStringLiteral("幅員"));
    EXPECT_EQ(grid.cellBackColor(top.data, haba), kBlue);
    EXPECT_TRUE(grid.cellLock(top.data, haba));
    const int noise = rowOf(kKankyo, QStringLiteral("騒音・大気汚染等"));
    ASSERT_GT(noise, 0);
    // The fixed rating is written to the cell, which is locked and blue, and also to the loaded
    // data, as the RankValue check below confirms.
    EXPECT_EQ(grid.cellText(top.rank, noise), QStringLiteral("ほぼ同じ"));
    EXPECT_TRUE(grid.cellLock(top.rank, noise));
    EXPECT_EQ(grid.cellBackColor(top.rank, noise), kBlue);
    EXPECT_EQ(youin->RankValue(1, kKankyo, QStringLiteral("騒音・大気汚染等")), QStringLiteral("ほぼ同じ"));
    // Items of the kind not rated that way keep their own rank cells.
    const int size = rowOf(kKankyo, QStringLiteral("画地の標準的面積"));
    ASSERT_GT(size, 0);
    EXPECT_EQ(grid.cellBackColor(top.data, size), kBlue);
    // Fixing the content does not fix the rank: on this item the content is blue while the rank
    // can still be chosen.
    EXPECT_FALSE(grid.cellLock(top.rank, size));
}

// A similar area keeps the contents listed for its region kind and has every other one fixed;
// region kind 2 the other way round.
TEST_F(YouinLayoutTest, SimilarAreasFixTheContentsTheirRegionKindDoesNotList) {
    struct Case {
        qint32 chiiki;
        const char* youto;
        const char* jyoken;
        const char* komoku;
        bool fixed;
    };
    // Region kind 1 fixes 幅員 because it is not listed and leaves the listed 舗装率 alone. In kind 2
    // the list names what is fixed, so the parent item is fixed and its sub-item is not. In kind 3
    // the same item goes either way depending on the use.
    const Case cases[] = {
        {1, "標準住宅地域", "街路条件", "舗装率", false},
        {1, "標準住宅地域", "街路条件", "幅員", true},
        {2, "別荘地域", "交通・接近条件", "交通施設との関係位置", true},
        {2, "別荘地域", "交通・接近条件", "交通施設との関係位置-交通施設", false},
        {3, "郊外路線商業地域", "交通・接近条件", "最寄駅への接近性", false},
        {3, "普通商業地域", "交通・接近条件", "最寄駅への接近性", true},
    };
    for (const Case& c : cases) {
        auto youin = laidOut(3, c.chiiki, QString::fromUtf8(c.youto));
        // Row kind 2 is a similar area, the one comparable the fixture adds in mode 3.
        ASSERT_EQ(youin->DataKbn(2), 2);
        const int row = rowOf(QString::fromUtf8(c.jyoken), QString::fromUtf8(c.komoku));
        ASSERT_GT(row, 0) << c.komoku;
        const int data = youin->DataColFromIndex(2);
        // Fixed means blue and locked together.
        EXPECT_EQ(grid.cellBackColor(data, row) == kBlue && grid.cellLock(data, row), c.fixed)
            << c.chiiki << " " << c.komoku;
    }
}

// Cells of the items the catalogue rates differently, on the grid.
TEST_F(YouinLayoutTest, RankAndDifferentialCellsOfTheCataloguesCases) {
    auto youin = laidOut(1, 1, kStandardUse);
    const Cols top = colsOf(*youin, 1);
    const Cols parcel = colsOf(*youin, 2);
    const int sun = rowOf(kKankyo, QStringLiteral("日照・温度・湿度・通風等"));
    // The first entry is a single space, which lets a rank be taken back although the list accepts
    // no typed text.
    EXPECT_EQ(grid.cellType(top.rank, sun).items, (QStringList{" ", "優る", "普通", "劣る"}));
    EXPECT_FALSE(grid.cellType(top.rank, sun).editable);
    EXPECT_FALSE(grid.cellLock(parcel.decided, sun));
    EXPECT_TRUE(grid.cellLock(parcel.table, sun)) << "the comparison table's differential takes no typing";
    EXPECT_EQ(grid.cellBackColor(parcel.table, sun), kGrey);
    // 袋地 has no ranks in the catalogue: blank rank cell on the standard row.
    const int fukuro = rowOf(kKakuchi, QStringLiteral("袋地"));
    // An item without ranks gets a plain edit cell in place of a list, and it is locked and greyed
    // so that nothing can be entered.
    EXPECT_EQ(kindOf(grid, top.rank, fukuro), GridCellKind::Edit);
    EXPECT_TRUE(grid.cellLock(top.rank, fukuro));
    EXPECT_EQ(grid.cellBackColor(top.rank, fukuro), kGrey);
}

// Mode 4 (an area against the comparables of its slots) rates by rank as mode 2 does: every rank
// cell of mode 2's list is the same list in mode 4, nothing else typed, on the standard row and
// on each comparable.
TEST_F(YouinLayoutTest, ModeFourOffersTheRankListsOfModeTwo) {
    const std::pair<qint32, QString> kinds[] = {{1, kStandardUse}, {3, QStringLiteral("近隣商業地域")},
                                                {5, QStringLiteral("大中規模開発地域")}};
    for (const auto& [chiiki, youto] : kinds) {
        SCOPED_TRACE(chiiki);
        QMap<QString, QStringList> lists;  // "condition/item" → mode 2's ranks
        {
            // Mode 2's lists are copied out inside this block, because the mode 4 layout below
            // empties and reuses the same grid.
            auto youin = laidOut(2, chiiki, youto);
            const int rank = colsOf(*youin, 1).rank;
            for (int r = 1; r <= grid.MaxRows(); ++r)
                if (kindOf(grid, rank, r) == GridCellKind::Combo)
                    lists.insert(grid.cellText(3, r) + QLatin1Char('/') + grid.cellText(4, r), grid.cellType(rank, r).items);
        }
        // Guards against an almost empty map, with which the comparison below would prove little.
        ASSERT_GE(lists.size(), 5);
        auto youin = laidOut(4, chiiki, youto);
        int listed = 0;
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            const QString keys = grid.cellText(3, r) + QLatin1Char('/') + grid.cellText(4, r);
            const auto found = lists.constFind(keys);
            if (found == lists.constEnd())
                continue;
            // Counts the mode 4 rows whose key mode 2 knows. Rows that exist only in mode 4 are
            // skipped, while a key missing from mode 4 leaves the count short of the map's size at
            // the end.
            ++listed;
            for (qint32 n = 1; n <= youin->TreeCnt(); ++n) {
                const int rank = colsOf(*youin, n).rank;
                if (kindOf(grid, rank, r) == GridCellKind::Button)
                    continue;  // a comparable's 袋地 worksheet
                SCOPED_TRACE(keys.toStdString() + " tree row " + std::to_string(n));
                EXPECT_EQ(kindOf(grid, rank, r), GridCellKind::Combo);
                EXPECT_EQ(grid.cellType(rank, r).items, *found);
                EXPECT_FALSE(grid.cellType(rank, r).editable);
            }
        }
        EXPECT_EQ(listed, lists.size()) << "mode 4 lays out the items of mode 2";
    }
}

TEST_F(YouinLayoutTest, GridCellMembersFindTheirItemsAfterThreeRowsAreInsertedAbove) {
    auto youin = laidOut(1, 1, kStandardUse);
    const int haba = rowOf(kGairo, QStringLiteral("幅員"));
    grid.insertRowsAt(1, 3);
    // The item's texts in columns 3 and 4 move down with its row, so what was at `haba` is now
    // three rows lower. Members taking a grid row must go by those texts and not by a row number
    // remembered from the layout.
    const int moved = haba + 3;
    ASSERT_EQ(grid.cellText(4, moved), QStringLiteral("幅員"));
    const Cols parcel = colsOf(*youin, 2);
    EXPECT_EQ(youin->JyokenName(moved), kGairo);
    EXPECT_EQ(youin->KomokuName(moved), QStringLiteral("幅員"));
    youin->setDataValueRow(parcel.data, moved, QStringLiteral("6.5"));
    EXPECT_EQ(youin->DataValue(2, kGairo, QStringLiteral("幅員")), QStringLiteral("6.5"));
    // The column only selects the tree row: any of the parcel's columns serves, so the content is
    // read here through the rank column.
    EXPECT_EQ(youin->DataValueRow(parcel.rank, moved), QStringLiteral("6.5"));
    youin->setRankValueRow(parcel.rank, moved, QStringLiteral("劣る"));
    EXPECT_EQ(youin->RankValueRow(parcel.data, moved), QStringLiteral("劣る"));
    youin->setShuseiKakusaRow(parcel.decided, moved, -2);
    EXPECT_EQ(youin->ShuseiKakusaRow(parcel.data, moved), -2);
    // A condition's figure is based on 100: with -2 on this item and no other differential set,
    // 100 - 2 = 98.
    EXPECT_EQ(youin->JyokenShuseiKakusa(parcel.data, kGairo), 98);
    youin->setCalcKakusaRow(parcel.table, moved, -1);
    EXPECT_EQ(youin->CalcKakusaRow(parcel.table, moved), -1);
    // The inserted rows name no item.
    EXPECT_EQ(youin->DataValueRow(parcel.data, 2), QString());
    // A refill after the insertion reaches the moved rows.
    youin->SetSpdFromLoadData();
    EXPECT_EQ(grid.cellText(parcel.data, moved), QStringLiteral("6.5"));
    EXPECT_EQ(grid.cellText(parcel.decided, moved), QStringLiteral("-2.0"));
}

// The screens' own rows above the title rows name no item: a refill leaves them as they are, in
// the locks that reach every item row too.
TEST_F(YouinLayoutTest, ARefillLeavesTheScreensOwnRowsAlone) {
    // With this mode on, mode 1 locks the standard row's cells on every item row, which is the
    // kind of sweeping lock that could spill onto the inserted rows.
    app.context().setZanchiMode(true);
    for (const qint32 santei : {1, 3}) {
        // The layout empties the grid, so the rows inserted in the previous pass are gone before
        // three new ones are added.
        auto youin = laidOut(santei, 1, kStandardUse);
        grid.insertRowsAt(1, 3);
        // Column -1 addresses the whole row. Opening it first means that a lock found after the
        // refill was put there by the refill.
        for (int r = 1; r <= 3; ++r)
            grid.setCellLock(-1, r, false);
        youin->SetSpdFromLoadData();
        // The standard row's rank column and the content column of each tree row are the ones
        // checked for stray locks and tints.
        QList<int> cols{youin->RankColFromIndex(1)};
        for (qint32 t = 1; t <= youin->TreeCnt(); ++t)
            cols << youin->DataColFromIndex(t);
        for (int r = 1; r <= 3; ++r)
            for (int col : cols) {
                EXPECT_FALSE(grid.cellLock(col, r)) << santei << " " << r << " " << col;
                EXPECT_NE(grid.cellBackColor(col, r), kBlue) << santei << " " << r << " " << col;
            }
        // The item rows below got their locks again.
        const int haba = rowOf(kGairo, QStringLiteral("幅員"));
        // Shows that the refill did apply its locks; otherwise the checks above would also pass if
        // it had done nothing.
        EXPECT_TRUE(grid.cellLock(youin->DataColFromIndex(1), haba)) << santei;
    }
}

}  // namespace
}  // namespace pel
