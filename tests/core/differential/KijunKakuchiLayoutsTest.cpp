/*
 * Pins the grid definitions that KijunKakuchiLayout returns for panels 1 to 13 and the way
 * BuildKijunGrid turns them into a GridModel. The first thirteen tests build a grid and compare
 * its full text snapshot with a literal. The later tests read the layout's own tables (generated
 * rows, mirror pairs, wrap bounds) or the built model's locks, colours and hidden rows. The path
 * is the same throughout: a region kind and use name give a panel number, panel and use give a
 * layout, and the layout is built into an empty grid before anything is asked of that grid. No
 * state is shared between tests.
 */
#include "core/differential/KijunKakuchiLayouts.h"

#include "core/platform/VbError.h"
#include "support/VbErrors.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

// Runs the whole chain for one panel and returns the result as text. The snapshot is read from the
// built GridModel and not from the layout, so a change in either the layout tables or the builder
// shows up as a text difference.
std::string snapshotOf(int panel, const QString& youto) {
    GridModel grid;
    BuildKijunGrid(grid, KijunKakuchiLayout(panel, youto).layout);
    // toStdString yields UTF-8, so the expected literals match only if the compiler also stores
    // this source's narrow strings as UTF-8.
    return KijunGridSnapshot(grid).toStdString();
}

// ---- The thirteen grids, each as designed: header rows, item captions, cell kinds, unit captions.
// A description or "－" alone in its rank spans the rank's free columns; rank names span all four.

TEST(KijunKakuchiLayoutsTest, TakumiSho) {
    // How to read a snapshot: cN is the column and [4x1] a span of four columns by one row. Column
    // 1 holds the item, column 2 the standard parcel, and the five ranks start at columns 3, 7,
    // 11, 15 and 19. A numeric rank uses its four columns as lower value, unit, upper value, unit:
    // in row 2 the second rank is c7 'm以上' to c9 'm未満'. The raw literal is compared byte for byte,
    // including the blank that ends the head line and the line break before the closing
    // parenthesis.
    EXPECT_EQ(snapshotOf(1, QStringLiteral("小規模開発地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r2: c1=label '道路の位置・規模・系統等' c3=num c4=label 'm以上' c6=label 'm未満' c7=num c8=label 'm以上' c9=num c10=label 'm未満' c11=num c12=label 'm以上' c13=num c14=label '未満' c15=num c16=label 'm以上' c17=num c18=label '未満' c20=label 'm以上' c21=num c22=label '未満'
r3 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] '劣る' c11=label[4x1] '相当に劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r4: c1=label '画地の形状・間口・奥行等' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=label[3x1] '－' c18=label '%' c19=label[3x1] '－' c22=label '%'
)");
}

// Only three ranks carry values here, so the generated rows stop at column 14. Rows whose value
// falls with the rank (間口狭小, 奥行短小) open with a lower bound in c3 and close with an upper bound in
// c13. Rows whose value rises (奥行逓減, 奥行長大) open with an upper bound in c5 and close with a lower
// bound in c11.
TEST(KijunKakuchiLayoutsTest, JyutakuNoka) {
    EXPECT_EQ(snapshotOf(2, QStringLiteral("農家集落地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r2: c1=label '地積' c3=num c4=label '㎡以上' c5=num c6=label '㎡未満' c7=mirror c8=label '㎡以上' c9=num c10=label '㎡未満' c11=mirror c12=label '㎡以上' c15=label[4x1] '－' c19=label[4x1] '－'
r3: c1=label '地積' c3=label[4x1] '－' c7=num c8=label '㎡以上' c9=mirror c10=label '㎡未満' c13=mirror c14=label '㎡未満'
r4: c1=label '間口狭小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c13=gen1 c14=label 'm未満' c15=label[4x1] '－' c19=label '－' c20=label '－'
r5: c1=label '奥行逓減' c5=gen1 c6=label 'm未満' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c15=label[4x1] '－' c19=label[4x1] '－'
r6: c1=label '奥行短小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c13=gen1 c14=label 'm未満' c15=label[4x1] '－' c19=label[4x1] '－'
r7: c1=label '奥行長大' c5=gen3 c6=label '未満' c7=gen3 c8=label '以上' c9=gen3 c10=label '未満' c11=gen3 c12=label '以上' c15=label[4x1] '－' c19=label[4x1] '－'
r8: c1=label '不整形地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=label[4x1] '－' c19=label[4x1] '－'
r9: c1=label '三角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=label[4x1] '－' c19=label[4x1] '－'
r10 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r11: c1=label '高低' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r12 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや優る' c11=label[4x1] '優る' c15=label[4x1] '－' c19=label[4x1] '－'
r13: c1=label '角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=label[4x1] '－' c19=label[4x1] '－'
r14: c1=label '準角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=label[4x1] '－' c19=label[4x1] '－'
)");
}

// All five ranks are in use, so the generated rows reach c21 when falling and c19 when rising. The
// rank captions change four times on the way down (rows 1, 10, 12 and 15), and an item row takes
// its ranks from the nearest header row above it. Inserting a row here moves every row number that
// the later tests use for this grid.
TEST(KijunKakuchiLayoutsTest, JyutakuKonzai) {
    EXPECT_EQ(snapshotOf(3, QStringLiteral("標準住宅地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '相当に劣る' c19=label[4x1] '極端に劣る'
r2: c1=label '地積' c3=num c4=label '㎡以上' c5=num c6=label '㎡未満' c7=mirror c8=label '㎡以上' c9=num c10=label '㎡未満' c11=mirror c12=label '㎡以上' c15=label[4x1] '－' c19=label[4x1] '－'
r3: c1=label '地積' c3=label[4x1] '－' c7=num c8=label '㎡以上' c9=mirror c10=label '㎡未満' c13=mirror c14=label '㎡未満'
r4: c1=label '間口狭小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r5: c1=label '奥行逓減' c5=gen1 c6=label 'm未満' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c19=gen1 c20=label 'm以上' c22=label 'm未満'
r6: c1=label '奥行短小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r7: c1=label '奥行長大' c5=gen3 c6=label '未満' c7=gen3 c8=label '以上' c9=gen3 c10=label '未満' c11=gen3 c12=label '以上' c13=gen3 c14=label '未満' c15=gen3 c16=label '以上' c17=gen3 c18=label '未満' c19=gen3 c20=label '以上'
r8: c1=label '不整形地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r9: c1=label '三角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r10 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r11: c1=label '高低' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r12 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや優る' c11=label[4x1] '優る' c15=label[4x1] '相当に優る' c19=label[4x1] '特に優る'
r13: c1=label '角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r14: c1=label '準角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r15 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや優る' c11=label[4x1] '優る' c15=label[4x1] '特に優る' c19=label[4x1] '－'
r16: c1=label '二方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=label[4x1] '－'
)");
}

// Rows 1 to 14 read the same as in grid 3; the difference is that this grid ends there, without
// the 二方路 header and item. A change meant for both residential grids has to be made in both
// expected texts.
TEST(KijunKakuchiLayoutsTest, JyutakuYuryo) {
    EXPECT_EQ(snapshotOf(4, QStringLiteral("優良住宅地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '相当に劣る' c19=label[4x1] '極端に劣る'
r2: c1=label '地積' c3=num c4=label '㎡以上' c5=num c6=label '㎡未満' c7=mirror c8=label '㎡以上' c9=num c10=label '㎡未満' c11=mirror c12=label '㎡以上' c15=label[4x1] '－' c19=label[4x1] '－'
r3: c1=label '地積' c3=label[4x1] '－' c7=num c8=label '㎡以上' c9=mirror c10=label '㎡未満' c13=mirror c14=label '㎡未満'
r4: c1=label '間口狭小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r5: c1=label '奥行逓減' c5=gen1 c6=label 'm未満' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c19=gen1 c20=label 'm以上' c22=label 'm未満'
r6: c1=label '奥行短小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r7: c1=label '奥行長大' c5=gen3 c6=label '未満' c7=gen3 c8=label '以上' c9=gen3 c10=label '未満' c11=gen3 c12=label '以上' c13=gen3 c14=label '未満' c15=gen3 c16=label '以上' c17=gen3 c18=label '未満' c19=gen3 c20=label '以上'
r8: c1=label '不整形地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r9: c1=label '三角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r10 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r11: c1=label '高低' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r12 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや優る' c11=label[4x1] '優る' c15=label[4x1] '相当に優る' c19=label[4x1] '特に優る'
r13: c1=label '角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r14: c1=label '準角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
)");
}

// Rows 6 and 8 put a text60 cell in column 2, which no other grid does; these are the two cells
// that the standard-column test finds unlocked. In rows 4 and 8 the last two ranks are a
// three-column text followed by a '%' caption in c18 and c22, so their text spans are 3x1 and not
// 4x1.
TEST(KijunKakuchiLayoutsTest, Den) {
    EXPECT_EQ(snapshotOf(5, QStringLiteral("田地地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r2: c1=label '地積' c3=num c4=label 'アール以上' c6=label 'm未満' c7=num c8=label 'アール以上' c9=num c10=label 'アール未満' c11=num c12=label 'アール以上' c13=num c14=label 'アール未満' c15=num c16=label 'アール以上' c17=num c18=label 'アール未満' c20=label 'm以上' c21=num c22=label 'アール未満'
r3 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '相当に劣る' c19=label[4x1] '極端に劣る'
r4: c1=label '形状' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[3x1] c18=label '%' c19=text[3x1] c22=label '%'
r5 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] '普通' c11=label[4x1] '劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r6: c1=label '障害物による障害度' c2=text60 c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=label[4x1] '－' c19=label[4x1] '－'
r7 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '相当に劣る' c19=label[4x1] '極端に劣る'
r8: c1=label '管理の程度' c2=text60 c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[3x1] c18=label '%' c19=text[3x1] c22=label '%'
)");
}

// 管理の程度 in row 8 has no cell listed at c2, unlike the row of the same name in grid 5, so its
// standard column is locked. The slope row 4 follows the rising pattern: c5 is the upper bound of
// the best rank and c19 the lower bound of the worst, with both bounds typed for the three ranks
// between.
TEST(KijunKakuchiLayoutsTest, Hatake) {
    EXPECT_EQ(snapshotOf(6, QStringLiteral("畑地地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] '普通' c11=label[4x1] '劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r2: c1=label '地積' c3=num c4=label 'アール以上' c6=label 'm未満' c7=num c8=label 'アール以上' c9=num c10=label 'アール未満' c12=label 'アール以上' c13=num c14=label 'アール未満' c15=label '－' c16=label 'アール以上' c18=label 'アール未満' c19=label '－' c20=label 'm以上' c22=label 'アール未満'
r3 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r4: c1=label '傾斜の角度' c5=num c6=label '未満' c7=num c8=label '以上' c9=num c10=label '未満' c11=num c12=label '以上' c13=num c14=label '未満' c15=num c16=label '以上' c17=num c18=label '未満' c19=num c20=label '以上' c22=label '%'
r5 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '相当に劣る' c19=label[4x1] '極端に劣る'
r6: c1=label '形状不整及び障害物による障害の程度' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r7 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r8: c1=label '管理の程度' c3=text[4x1] c7=text[4x1] c11=text[4x1] c16=label 'アール以上' c18=label 'アール未満' c20=label 'm以上' c22=label 'アール未満'
)");
}

// Row 4 holds float1 cells where the other grids with a 間口狭小 row have gen1, in the same eight
// columns. That difference in kind is what makes the row typed instead of generated, and the
// generated-rows test expects row number 0 for it. Rows 13 to 16 share the header in row 12.
TEST(KijunKakuchiLayoutsTest, ShogyoKougai) {
    EXPECT_EQ(snapshotOf(7, QStringLiteral("郊外路線商業地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '相当に劣る' c19=label[4x1] '極端に劣る'
r2: c1=label '地積' c3=num c4=label '㎡以上' c5=num c6=label '㎡未満' c7=mirror c8=label '㎡以上' c9=num c10=label '㎡未満' c11=mirror c12=label '㎡以上' c15=label[4x1] '－' c19=label[4x1] '－'
r3: c1=label '地積' c3=label[4x1] '－' c7=num c8=label '㎡以上' c9=mirror c10=label '㎡未満' c13=mirror c14=label '㎡未満'
r4: c1=label '間口狭小' c3=float1 c4=label 'm以上' c7=float1 c8=label 'm以上' c9=float1 c10=label 'm未満' c11=float1 c12=label 'm以上' c13=float1 c14=label 'm未満' c15=float1 c16=label 'm以上' c17=float1 c18=label 'm未満' c21=float1 c22=label 'm未満'
r5: c1=label '奥行逓減' c5=gen1 c6=label 'm未満' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c19=gen1 c20=label 'm以上' c22=label 'm未満'
r6: c1=label '奥行短小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r7: c1=label '奥行長大' c5=gen3 c6=label '未満' c7=gen3 c8=label '以上' c9=gen3 c10=label '未満' c11=gen3 c12=label '以上' c13=gen3 c14=label '未満' c15=gen3 c16=label '以上' c17=gen3 c18=label '未満' c19=gen3 c20=label '以上'
r8: c1=label '不整形地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r9: c1=label '三角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r10 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r11: c1=label '高低' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r12 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや優る' c11=label[4x1] '優る' c15=label[4x1] '相当に優る' c19=label[4x1] '特に優る'
r13: c1=label '角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r14: c1=label '二方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r15: c1=label '三方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r16: c1=label '四方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
)");
}

// The two items are those of grid 1, and row 4 is identical to it. Row 1 offers only three named
// ranks, so row 2 has number cells for those alone: c3, then c7 and c9, then c13.
TEST(KijunKakuchiLayoutsTest, TakumiDai) {
    EXPECT_EQ(snapshotOf(8, QStringLiteral("大中規模開発地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] '普通' c11=label[4x1] '劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r2: c1=label '道路の位置・規模・系統等' c3=num c4=label 'm以上' c6=label 'm未満' c7=num c8=label 'm以上' c9=num c10=label 'm未満' c12=label 'm以上' c13=num c14=label '未満' c15=label '－' c16=label 'm以上' c18=label '未満' c19=label '－' c20=label 'm以上' c22=label '未満'
r3 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] '劣る' c11=label[4x1] '相当に劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r4: c1=label '画地の形状・間口・奥行等' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=label[3x1] '－' c18=label '%' c19=label[3x1] '－' c22=label '%'
)");
}

// Area is judged by two separate rows, 地積過大 and 地積過小, made of num cells alone. A boundary shared
// by two ranks is therefore typed twice: in row 8 the first rank's upper bound c5 and the second
// rank's lower bound c7 are independent cells. Without the two-row 地積 block on top, the generated
// rows start at row 2.
TEST(KijunKakuchiLayoutsTest, ShogyoKinrin) {
    EXPECT_EQ(snapshotOf(9, QStringLiteral("近隣商業地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '相当に劣る' c19=label[4x1] '極端に劣る'
r2: c1=label '間口狭小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r3: c1=label '奥行逓減' c5=gen1 c6=label 'm未満' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c19=gen1 c20=label 'm以上' c22=label 'm未満'
r4: c1=label '奥行短小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r5: c1=label '奥行長大' c5=gen3 c6=label '未満' c7=gen3 c8=label '以上' c9=gen3 c10=label '未満' c11=gen3 c12=label '以上' c13=gen3 c14=label '未満' c15=gen3 c16=label '以上' c17=gen3 c18=label '未満' c19=gen3 c20=label '以上'
r6: c1=label '不整形地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r7: c1=label '三角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r8: c1=label '地積過大' c5=num c6=label '㎡未満' c7=num c8=label '㎡以上' c9=num c10=label '㎡未満' c11=num c12=label '㎡以上' c13=num c14=label '㎡未満' c15=num c16=label '㎡以上' c17=num c18=label '㎡未満' c19=num c20=label '㎡以上'
r9: c1=label '地積過小' c3=num c4=label '㎡以上' c7=num c8=label '㎡以上' c9=num c10=label '㎡未満' c11=num c12=label '㎡以上' c13=num c14=label '㎡未満' c15=num c16=label '㎡以上' c17=num c18=label '㎡未満' c21=num c22=label '㎡未満'
r10 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r11: c1=label '高低' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r12 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや優る' c11=label[4x1] '優る' c15=label[4x1] '相当に優る' c19=label[4x1] '特に優る'
r13: c1=label '角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r14: c1=label '二方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r15: c1=label '三方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r16: c1=label '四方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
)");
}

// Rows 1 to 16 read the same as in grid 9, and 面大増価 is added as row 17. It uses the rising column
// pattern of row 8, but it stands under the header in row 12, so its ranks run from 普通 up to 特に優る.
TEST(KijunKakuchiLayoutsTest, ShogyoKoudo) {
    EXPECT_EQ(snapshotOf(10, QStringLiteral("高度商業地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '相当に劣る' c19=label[4x1] '極端に劣る'
r2: c1=label '間口狭小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r3: c1=label '奥行逓減' c5=gen1 c6=label 'm未満' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c19=gen1 c20=label 'm以上' c22=label 'm未満'
r4: c1=label '奥行短小' c3=gen1 c4=label 'm以上' c7=gen1 c8=label 'm以上' c9=gen1 c10=label 'm未満' c11=gen1 c12=label 'm以上' c13=gen1 c14=label 'm未満' c15=gen1 c16=label 'm以上' c17=gen1 c18=label 'm未満' c21=gen1 c22=label 'm未満'
r5: c1=label '奥行長大' c5=gen3 c6=label '未満' c7=gen3 c8=label '以上' c9=gen3 c10=label '未満' c11=gen3 c12=label '以上' c13=gen3 c14=label '未満' c15=gen3 c16=label '以上' c17=gen3 c18=label '未満' c19=gen3 c20=label '以上'
r6: c1=label '不整形地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r7: c1=label '三角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r8: c1=label '地積過大' c5=num c6=label '㎡未満' c7=num c8=label '㎡以上' c9=num c10=label '㎡未満' c11=num c12=label '㎡以上' c13=num c14=label '㎡未満' c15=num c16=label '㎡以上' c17=num c18=label '㎡未満' c19=num c20=label '㎡以上'
r9: c1=label '地積過小' c3=num c4=label '㎡以上' c7=num c8=label '㎡以上' c9=num c10=label '㎡未満' c11=num c12=label '㎡以上' c13=num c14=label '㎡未満' c15=num c16=label '㎡以上' c17=num c18=label '㎡未満' c21=num c22=label '㎡未満'
r10 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r11: c1=label '高低' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r12 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや優る' c11=label[4x1] '優る' c15=label[4x1] '相当に優る' c19=label[4x1] '特に優る'
r13: c1=label '角地' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r14: c1=label '二方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r15: c1=label '三方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r16: c1=label '四方路' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
r17: c1=label '面大増価' c5=num c6=label '㎡未満' c7=num c8=label '㎡以上' c9=num c10=label '㎡未満' c11=num c12=label '㎡以上' c13=num c14=label '㎡未満' c15=num c16=label '㎡以上' c17=num c18=label '㎡未満' c19=num c20=label '㎡以上'
)");
}

// The area block in rows 2 and 3 has its num and mirror cells in the same columns as in the
// residential grids, which lets one table of mirror pairs serve them all. Only the captions to the
// right of c13 differ.
TEST(KijunKakuchiLayoutsTest, KogyoDaiko) {
    EXPECT_EQ(snapshotOf(11, QStringLiteral("大工場地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r2: c1=label '地積' c3=num c4=label '㎡以上' c5=num c6=label '㎡未満' c7=mirror c8=label '㎡以上' c9=num c10=label '㎡未満' c11=mirror c12=label '㎡以上' c14=label 'アール未満' c15=label '－' c16=label 'アール以上' c18=label 'アール未満' c19=label '－' c20=label 'm以上' c22=label 'アール未満'
r3: c1=label '地積' c3=label[4x1] '－' c7=num c8=label '㎡以上' c9=mirror c10=label '㎡未満' c13=mirror c14=label '㎡未満'
r4 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r5: c1=label '形状' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[3x1] c18=label '%' c19=text[3x1] c22=label '%'
)");
}

// Rows 1 to 5 match grid 11. The header in row 6 names kinds of street frontage instead of degrees
// of quality, so code must not assume that a rank column has a fixed meaning across a grid.
TEST(KijunKakuchiLayoutsTest, KogyoChusho) {
    EXPECT_EQ(snapshotOf(12, QStringLiteral("中小工場地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '普通' c7=label[4x1] 'やや劣る' c11=label[4x1] '劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r2: c1=label '地積' c3=num c4=label '㎡以上' c5=num c6=label '㎡未満' c7=mirror c8=label '㎡以上' c9=num c10=label '㎡未満' c11=mirror c12=label '㎡以上' c14=label 'アール未満' c15=label '－' c16=label 'アール以上' c18=label 'アール未満' c19=label '－' c20=label 'm以上' c22=label 'アール未満'
r3: c1=label '地積' c3=label[4x1] '－' c7=num c8=label '㎡以上' c9=mirror c10=label '㎡未満' c13=mirror c14=label '㎡未満'
r4 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r5: c1=label '形状' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[3x1] c18=label '%' c19=text[3x1] c22=label '%'
r6 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '四方路' c7=label[4x1] '三方路' c11=label[4x1] '二方路' c15=label[4x1] '一方路' c19=label[4x1] '－'
r7: c1=label '接面街路との関係' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=label[4x1] '－'
)");
}

// The area block sits under 優る, 普通 and 劣る here, yet its cells and mirror pairs are those of the
// other area grids. The slope row 5 has both bounds for the first four ranks and a lower bound
// alone in c19. It has no mirrors, so c5 and c7 are typed separately.
TEST(KijunKakuchiLayoutsTest, Bessou) {
    EXPECT_EQ(snapshotOf(13, QStringLiteral("別荘地域")), R"(head: | |区分| | | | | | | | | | | | | | | | | | | 
r1 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] '普通' c11=label[4x1] '劣る' c15=label[4x1] '－' c19=label[4x1] '－'
r2: c1=label '地積' c3=num c4=label '㎡以上' c5=num c6=label '㎡未満' c7=mirror c8=label '㎡以上' c9=num c10=label '㎡未満' c11=mirror c12=label '㎡以上' c14=label 'アール未満' c15=label '－' c16=label 'アール以上' c18=label 'アール未満' c19=label '－' c20=label 'm以上' c22=label 'アール未満'
r3: c1=label '地積' c3=label[4x1] '－' c7=num c8=label '㎡以上' c9=mirror c10=label '㎡未満' c13=mirror c14=label '㎡未満'
r4 header: c1=label '比較項目' c2=label '標準地' c3=label[4x1] '優る' c7=label[4x1] 'やや優る' c11=label[4x1] '普通' c15=label[4x1] 'やや劣る' c19=label[4x1] '劣る'
r5: c1=label '傾斜の程度' c3=num c4=label '度以上' c5=num c6=label '度未満' c7=num c8=label '度以上' c9=num c10=label '度未満' c11=num c12=label '度以上' c13=num c14=label '度未満' c15=num c16=label '度以上' c17=num c18=label '度未満' c19=num c20=label '度以上'
r6: c1=label '形状' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[3x1] c18=label '%' c19=text[3x1] c22=label '%'
r7: c1=label '接面道路との関係' c3=text[4x1] c7=text[4x1] c11=text[4x1] c15=text[4x1] c19=text[4x1]
)");
}

// Column 2 carries the standard parcel's data: filled by the editor in the criteria colour and
// locked, except the two rows of the paddy grid whose standard data the user types.
TEST(KijunKakuchiLayoutsTest, StandardColumnIsFilledExceptThePaddyGridsTypedRows) {
    // Collects panel and row of each unlocked standard cell. Comparing the whole list at the end
    // catches both a row that should be locked and is not, and one of the two typed rows becoming
    // locked.
    QList<QPair<int, int>> typed;
    for (int panel = 1; panel <= 13; ++panel) {
        const KijunKakuchiGrid g = KijunKakuchiLayout(panel, QString());
        GridModel grid;
        BuildKijunGrid(grid, g.layout);
        // Grid rows count from 1, so MaxRows itself is included.
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            // Names the grid and row in a failure message; without it a failure inside the two
            // loops would not tell which grid it came from.
            SCOPED_TRACE(QStringLiteral("%1 r%2").arg(g.layout.name).arg(r).toStdString());
            // Header rows are tested first because their column 2 has the header colour, whatever
            // its lock state; only the remaining rows are sorted into locked and typed.
            if (g.layout.headerRows.contains(r)) {
                EXPECT_EQ(grid.cellBackColor(2, r), kKijunHeaderColor);
            } else if (grid.cellLock(2, r)) {
                EXPECT_EQ(grid.cellBackColor(2, r), kKijunColor);
            } else {
                // The colour of a typed cell is not checked; only its position is recorded.
                typed << qMakePair(panel, r);
            }
        }
    }
    // The extra parentheses keep the commas of the template arguments and the braces from being
    // taken as separate macro arguments.
    EXPECT_EQ(typed, (QList<QPair<int, int>>{{5, 6}, {5, 8}}));
}

// The grid depends on both inputs together. One grid can serve several uses, as grid 3 does for
// four rows of the table, and the same use name can give a grid under one kind and none under
// another.
TEST(KijunKakuchiLayoutsTest, GridChoiceByRegionKindAndExactUse) {
    struct Case {
        qint32 chiikiKbn;
        const char* youto;
        // 0 means that no grid applies; the name expected in grid is then empty.
        int panel;
        const char* grid;
    };
    // Under kind 5 a use in full-width parentheses selects the grid of the inner use:
    // 小規模開発地域（農家集落地域） gives 2, the same as 農家集落地域 under kind 1. An empty use is accepted under
    // kind 7, where it gives 5, but gives no grid under kinds 5 and 6.
    const Case cases[] = {
        {5, "小規模開発地域", 1, "Spd_Takumi_Sho"},
        {1, "農家集落地域", 2, "Spd_Jyutaku_Noka"},
        {5, "小規模開発地域（農家集落地域）", 2, "Spd_Jyutaku_Noka"},
        {1, "混在住宅地域", 3, "Spd_Jyutaku_Konzai"},
        {1, "標準住宅地域", 3, "Spd_Jyutaku_Konzai"},
        {5, "小規模開発地域（標準住宅地域）", 3, "Spd_Jyutaku_Konzai"},
        {5, "小規模開発地域（混在住宅地域）", 3, "Spd_Jyutaku_Konzai"},
        {1, "優良住宅地域", 4, "Spd_Jyutaku_Yuryo"},
        {7, "田地地域", 5, "Spd_Den"},
        {7, "", 5, "Spd_Den"},
        {8, "畑地地域", 6, "Spd_Hatake"},
        {3, "郊外路線商業地域", 7, "Spd_Shogyo_Kougai"},
        {5, "小規模開発地域（郊外路線商業地域）", 7, "Spd_Shogyo_Kougai"},
        {5, "大中規模開発地域", 8, "Spd_Takumi_Dai"},
        {3, "近隣商業地域", 9, "Spd_Shogyo_Kinrin"},
        {3, "高度商業地域", 10, "Spd_Shogyo_Koudo"},
        {3, "準高度商業地域", 10, "Spd_Shogyo_Koudo"},
        {3, "普通商業地域", 10, "Spd_Shogyo_Koudo"},
        {4, "大工場地域", 11, "Spd_Kogyo_Daiko"},
        {4, "中小工場地域", 12, "Spd_Kogyo_Chusho"},
        {2, "別荘地域", 13, "Spd_Bessou"},
        // None: the forest kind, a use under another kind, names that are not exactly the use's.
        {6, "林地地域", 0, ""},
        {6, "", 0, ""},
        {1, "普通商業地域", 0, ""},
        {3, "小規模開発地域（郊外路線商業地域）", 0, ""},
        {5, "小規模開発地域(農家集落地域)", 0, ""},
        {1, "標準住宅地域 ", 0, ""},
        {5, "", 0, ""},
        {0, "標準住宅地域", 0, ""},
        {9, "標準住宅地域", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.chiikiKbn) + " " + c.youto);
        // The table holds UTF-8 bytes, so the names are decoded with fromUtf8 before the lookup
        // compares them.
        const int panel = KijunKakuchiPanel(c.chiikiKbn, QString::fromUtf8(c.youto));
        EXPECT_EQ(panel, c.panel);
        // Checked for panel 0 as well, which must give an empty name and not an error.
        EXPECT_EQ(KijunKakuchiGridName(panel), QString::fromUtf8(c.grid));
        // KijunKakuchiLayout raises an error for panel 0, so the layout is requested only when a
        // grid was found. The check inside ties the name stored in the layout to the one that
        // KijunKakuchiGridName gives for the same number.
        if (panel != 0) {
            EXPECT_EQ(KijunKakuchiLayout(panel, QString::fromUtf8(c.youto)).layout.name, QString::fromUtf8(c.grid));
        }
    }
}

TEST(KijunKakuchiLayoutsTest, PanelOutsideTheThirteenIsASubscriptError) {
    // Tries the numbers just below and just above the valid range, and a negative one. 0 matters
    // most in practice: it is what KijunKakuchiPanel returns when no grid applies, so a caller has
    // to test for it before asking for a layout.
    for (int panel : {0, 14, -1})
        EXPECT_EQ(test::errorNumberOf([panel] { KijunKakuchiLayout(panel, QString()); }), vberr::SubscriptOutOfRange);
}

// The small-development uses hide the 高低 block; the row stays in the grid (and is saved) but
// takes no typing.
TEST(KijunKakuchiLayoutsTest, SmallDevelopmentUsesHideTheHeightBlock) {
    // hidden lists the row numbers expected to be hidden, in ascending order: 10 is the header
    // above 高低 and 11 the item itself. Both must go, or a header would be left with no item under
    // it.
    struct Case {
        qint32 chiikiKbn;
        const char* youto;
        QList<int> hidden;
    };
    // Each of the four hiding uses is paired with its plain counterpart, which shares the same
    // grid and must show the rows. The last case is the small-development use alone; it selects
    // grid 1, which has just four rows and nothing to hide.
    const Case cases[] = {
        {5, "小規模開発地域（標準住宅地域）", {10, 11}},
        {5, "小規模開発地域（混在住宅地域）", {10, 11}},
        {5, "小規模開発地域（農家集落地域）", {10, 11}},
        {5, "小規模開発地域（郊外路線商業地域）", {10, 11}},
        {1, "標準住宅地域", {}},
        {1, "混在住宅地域", {}},
        {1, "農家集落地域", {}},
        {3, "郊外路線商業地域", {}},
        {5, "小規模開発地域", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.youto);
        const QString youto = QString::fromUtf8(c.youto);
        // The use is needed twice, first to choose the panel and then to build it. The panel
        // number alone cannot decide the hiding: 標準住宅地域 and 小規模開発地域（標準住宅地域） both give panel 3, and
        // only the second hides rows 10 and 11.
        const KijunKakuchiGrid g = KijunKakuchiLayout(KijunKakuchiPanel(c.chiikiKbn, youto), youto);
        GridModel grid;
        BuildKijunGrid(grid, g.layout);
        QList<int> hidden;
        // Goes through all rows instead of probing 10 and 11, so a row hidden by mistake fails the
        // comparison too.
        for (int r = 1; r <= grid.MaxRows(); ++r)
            if (grid.rowHidden(r))
                hidden << r;
        EXPECT_EQ(hidden, c.hidden);
        if (!c.hidden.isEmpty()) {
            // Cell lookups take the column first and then the row: this is column 1 of row 11.
            EXPECT_EQ(grid.cellText(1, 11), QStringLiteral("高低"));
            // The cell is still unlocked, so the lock is not what keeps typing out. KijunEntryCell
            // must refuse it because its row is hidden, and code that tested the lock alone would
            // let the user into an invisible cell.
            EXPECT_FALSE(grid.cellLock(3, 11));
            EXPECT_FALSE(KijunEntryCell(grid, 3, 11));
        }
    }
}

// Where each grid holds the four generated rows and which value cells the generators fill:
// commercial grids rows 2 to 5, the others 4 to 7; the farm-village grid only its three ranks; the
// suburban roadside grid types its 間口狭小 by hand.
TEST(KijunKakuchiLayoutsTest, GeneratedRowsAndTheirCells) {
    // The first rank has only a lower bound (3) and the last only an upper bound (21); the three
    // ranks between have both, at 7 and 9, 11 and 13, 15 and 17. That makes eight values for five
    // ranks.
    const QList<int> five = {3, 7, 9, 11, 13, 15, 17, 21};    // 間口狭小, 奥行短小: 普通 … 極端に劣る
    // The same six middle columns, with the open ends swapped: the first rank has only its upper
    // bound (5) and the last only its lower bound (19).
    const QList<int> fiveUp = {5, 7, 9, 11, 13, 15, 17, 19};  // 奥行逓減, 奥行長大
    // With three ranks the falling pattern ends at the third rank's upper bound, column 13.
    const QList<int> three = {3, 7, 9, 13};
    // The rising pattern with three ranks ends at the third rank's lower bound, column 11.
    const QList<int> threeUp = {5, 7, 9, 11};
    struct Case {
        int panel;
        // One entry for each generated item, in the order of the items array below; 0 means that
        // the grid has no generated row for that item.
        int rows[4];
        QList<int> cols[4];
    };
    // Grid 7 has 0 in first place although it does contain a 間口狭小 row, because that row is typed.
    // For the grids without generated rows the empty braces leave all four column lists empty.
    const Case cases[] = {
        {2, {4, 5, 6, 7}, {three, threeUp, three, threeUp}},
        {3, {4, 5, 6, 7}, {five, fiveUp, five, fiveUp}},
        {4, {4, 5, 6, 7}, {five, fiveUp, five, fiveUp}},
        {7, {0, 5, 6, 7}, {{}, fiveUp, five, fiveUp}},
        {9, {2, 3, 4, 5}, {five, fiveUp, five, fiveUp}},
        {10, {2, 3, 4, 5}, {five, fiveUp, five, fiveUp}},
        {1, {0, 0, 0, 0}, {}},
        {5, {0, 0, 0, 0}, {}},
        {6, {0, 0, 0, 0}, {}},
        {8, {0, 0, 0, 0}, {}},
        {11, {0, 0, 0, 0}, {}},
        {12, {0, 0, 0, 0}, {}},
        {13, {0, 0, 0, 0}, {}},
    };
    // The order is part of what is tested: genRows[i] must describe items[i] in every grid.
    const QString items[] = {QStringLiteral("間口狭小"), QStringLiteral("奥行逓減"), QStringLiteral("奥行短小"),
                             QStringLiteral("奥行長大")};
    for (const Case& c : cases) {
        const KijunKakuchiGrid g = KijunKakuchiLayout(c.panel, QString());
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(g.layout.name, items[i]).toStdString());
            // The item name is expected even where the row is 0, so an entry of genRows can be
            // identified in grids that do not generate it.
            EXPECT_EQ(g.genRows[i].item, items[i]);
            EXPECT_EQ(g.genRows[i].row, c.rows[i]);
            EXPECT_EQ(g.genRows[i].cols, c.cols[i]);
            if (c.rows[i] != 0) {
                // Ties the row number to the layout itself: if a row is inserted above and genRows
                // is not moved with it, the caption in column 1 no longer matches. Row 0 is left
                // out because layout rows count from 1.
                EXPECT_EQ(g.layout.cellAt(1, c.rows[i])->text, items[i]);
            }
        }
    }
}

// The 地積 block of seven grids: each boundary typed in a num cell is mirrored into a locked
// mirror cell; the other six grids have no mirror.
TEST(KijunKakuchiLayoutsTest, ChisekiMirrorPairs) {
    // These are the grids whose snapshots show mirror cells in rows 2 and 3.
    const QList<int> withBlock = {2, 3, 4, 7, 11, 12, 13};
    for (int panel = 1; panel <= 13; ++panel) {
        const KijunKakuchiGrid g = KijunKakuchiLayout(panel, QString());
        SCOPED_TRACE(g.layout.name.toStdString());
        if (!withBlock.contains(panel)) {
            EXPECT_TRUE(g.mirrors.isEmpty());
            continue;
        }
        // A fatal check, because the loop below indexes four entries and must not run on a shorter
        // list.
        ASSERT_EQ(g.mirrors.size(), 4);
        // Each entry is source column, source row, target column, target row. Suppose the normal
        // rank is typed as 150 to 250: 150 goes from c3 of row 2 to c9 of row 3 as the upper bound
        // of the smaller rank, and 250 from c5 to c7 of row 2 as the lower bound of the larger
        // one. Then 400 in c9 of row 2 repeats in c11, and 100 in c7 of row 3 repeats in c13,
        // closing the gap to the outer rank on each side.
        const int expected[4][4] = {{3, 2, 9, 3}, {5, 2, 7, 2}, {9, 2, 11, 2}, {7, 3, 13, 3}};
        for (int i = 0; i < 4; ++i) {
            const KijunMirrorPair& m = g.mirrors[i];
            // Comparing the four numbers as one array shows the complete pair when it fails, not
            // just the coordinate that differs.
            EXPECT_EQ((std::array<int, 4>{m.fromCol, m.fromRow, m.toCol, m.toRow}),
                      (std::array<int, 4>{expected[i][0], expected[i][1], expected[i][2], expected[i][3]}));
            // The snapshots show only the kinds of the cells. This check ties them to the pairs: a
            // source must be typable and its target a mirror, so swapping the two ends of a pair
            // fails here.
            EXPECT_EQ(g.layout.cellAt(m.fromCol, m.fromRow)->kind, KijunCell::Num);
            EXPECT_EQ(g.layout.cellAt(m.toCol, m.toRow)->kind, KijunCell::Mirror);
        }
        // mirrorFrom looks a pair up by its source cell and gives null when there is none; the
        // fatal check protects the dereference on the next line.
        ASSERT_NE(g.mirrorFrom(7, 3), nullptr);
        EXPECT_EQ(g.mirrorFrom(7, 3)->toCol, 13);
        EXPECT_EQ(g.mirrorFrom(9, 3), nullptr);  // a mirror cell mirrors nothing
    }
}

// The keyboard runs from column 3, on past column 22 to the next row and from the last row back
// to the top, over locked, spanned and hidden cells alike.
TEST(KijunKakuchiLayoutsTest, KeyboardWrapsOverTheGrid) {
    // col and row are where the search starts, wantCol and wantRow the cell it must stop at. A
    // start column of 23 stands for having moved right out of column 22.
    struct Case {
        int panel;
        const char* youto;
        int col, row, wantCol, wantRow;
    };
    // The start cell is itself a candidate: the search from column 3 of row 4 stays put in grid 7
    // but falls through to row 8 in grid 4, where rows 4 to 7 are locked. From column 23 of row 9
    // the search moves to column 3 of row 10, and the header or the hidden rows then push it
    // further down.
    const Case cases[] = {
        {3, "標準住宅地域", 23, 16, 3, 2},                     // past the last row's column 22: row 1 is a header
        {3, "標準住宅地域", 23, 9, 3, 11},                     // over the header row 10 to 高低
        {3, "小規模開発地域（標準住宅地域）", 23, 9, 3, 13},  // 高低 hidden: on to 角地
        {3, "標準住宅地域", 4, 8, 7, 8},                       // a description's spanned columns
        {3, "標準住宅地域", 6, 2, 9, 2},                       // the mirror of rank 2
        {4, "優良住宅地域", 3, 4, 3, 8},                       // generated rows are locked
        {7, "郊外路線商業地域", 3, 4, 3, 4},                   // the suburban 間口狭小 is typed
        {5, "田地地域", 23, 4, 3, 6},                          // the next row starts at column 3, not the typed column 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.panel) + " " + std::to_string(c.col) + "," + std::to_string(c.row));
        const KijunKakuchiGrid g = KijunKakuchiLayout(c.panel, QString::fromUtf8(c.youto));
        GridModel grid;
        // The search is given the built grid and the wrap bounds, not the cell table, so locks,
        // spans and hidden rows must be in place before it runs.
        BuildKijunGrid(grid, g.layout);
        const GridSpan to = KijunNextEntry(grid, c.col, c.row, g.wrap);
        EXPECT_EQ(to.col, c.wantCol);
        EXPECT_EQ(to.row, c.wantRow);
    }
}

TEST(KijunKakuchiLayoutsTest, MousePressSkipsTheNextLeaveOnlyInFourGrids) {
    // Gathers grid names in panel order, so the final comparison fixes both which grids set the
    // flag and that the others do not. The flag alone is tested here, not the mouse handling that
    // uses it.
    QStringList skipping;
    for (int panel = 1; panel <= 13; ++panel) {
        const KijunKakuchiGrid g = KijunKakuchiLayout(panel, QString());
        EXPECT_EQ(g.wrap.firstCol, 3);
        // One past the last column, 22; the wrap bounds are exclusive ends.
        EXPECT_EQ(g.wrap.endCol, 23);
        // Likewise one past the last row: grid 3 has 16 rows, so reaching row 17 sends the search
        // back to the top. Deriving it from the row count keeps the bound right when a grid gains
        // or loses rows.
        EXPECT_EQ(g.wrap.wrapRow, g.layout.rows + 1);
        if (g.mousePressSkipsLeave)
            skipping << g.layout.name;
    }
    EXPECT_EQ(skipping, (QStringList{QStringLiteral("Spd_Takumi_Sho"), QStringLiteral("Spd_Den"),
                                     QStringLiteral("Spd_Hatake"), QStringLiteral("Spd_Takumi_Dai")}));
}

}  // namespace
}  // namespace pel
