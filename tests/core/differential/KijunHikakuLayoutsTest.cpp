/*
 * Pins down the grids that KijunHikakuLayout describes and BuildKijunGrid fills for region kinds 1
 * to 8. For the snapshot tests a kind and, where it matters, a use go in, a new GridModel is
 * built, and KijunGridSnapshot turns it into text that is compared with a literal. The snapshot
 * shows merged cells, cell types, captions and preset values, but not the text hidden below a
 * merged condition, so a separate test reads column 1 row by row. The remaining tests check the
 * exact spelling of item names and the refusal of kinds outside the range. No database is needed,
 * and no grid is shared between tests.
 */
#include "core/differential/KijunHikakuLayouts.h"

#include "core/platform/VbError.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

// Decodes the Japanese literals as UTF-8 explicitly, so that the expected strings do not depend on
// the locale of the machine running the test.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Builds into a new grid on each call, so nothing from an earlier layout can show up in the text.
// Without a use the layout gets a null QString, which is how the tests below ask for kinds 2 and 4
// to 8.
QString snapshot(qint32 chiikiKbn, const QString& youto = QString()) {
    GridModel grid;
    BuildKijunGrid(grid, KijunHikakuLayout(chiikiKbn, youto));
    return KijunGridSnapshot(grid);
}

// Each grid as designed, reviewed row by row against the criteria table of comparables: merged
// conditions and item groups, entry cells of digits (num) or any text (text), the captions beside
// them, and the values some cells hold before any entry.
TEST(KijunHikakuLayoutsTest, Jyutaku) {
    // A size in brackets is columns by rows: c4=text[4x1] on row 1 is one entry cell over columns
    // 4 to 7, and c1=label[1x4] on row 4 covers rows 4 to 7. Covered cells are not listed, so a
    // row may start at c3. Row 7 is listed although it has no cell of its own, which keeps the row
    // numbers of the 画地条件 rows at 8 and 9. Row 9 mixes the types: digits in column 4 and any text
    // in column 6.
    EXPECT_EQ(snapshot(1, u("標準住宅地域")).toStdString(),
              "head:条件|項目|細項目|ﾃﾞｰﾀ| | | \n"
              "r1: c1=label[1x3] '街路条件' c2=label[1x3] '接面街路の系統・構造等の状態' c3=label '系統及び連続性' c4=text[4x1]\n"
              "r2: c3=label '幅員' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r3: c3=label '舗装' c4=text[4x1]\n"
              "r4: c1=label[1x4] '交通・接近条件' c2=label '交通施設との距離' c3=label '最寄駅への接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r5: c2=label '商業施設との接近の程度' c3=label '最寄商業施設への接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r6: c2=label[1x2] '公共施設等との接近の程度' c3=label '幼稚園、小学校、公園、病院、官公署等へ接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r7:\n"
              "r8: c1=label[1x2] '画地条件' c2=label[1x2] '各画地の面積・高低' c3=label '地積' c4=num c5=label '㎡以上' c6=num c7=label '㎡未満'\n"
              "r9: c3=label '高低 \u3000等高～' c4=num c5=label 'm' c6=text\n"
              "r10: c1=label[1x2] 'その他'\n"
              "r11:\n");
}

TEST(KijunHikakuLayoutsTest, Bessou) {
    // This grid has four columns instead of seven and fixes nothing but the conditions; item,
    // detail and value are all free text. Four conditions of seven lines each start at rows 1, 8,
    // 15 and 22 and end at row 28. Rows 29 to 33 exist without any cell to fill, and the snapshot
    // must still list them, so a change in the row count fails here too.
    EXPECT_EQ(snapshot(2).toStdString(),
              "head:条件|項目|細項目|ﾃﾞｰﾀ\n"
              "r1: c1=label[1x7] '街路条件' c2=text c3=text c4=text\n"
              "r2: c2=text c3=text c4=text\n"
              "r3: c2=text c3=text c4=text\n"
              "r4: c2=text c3=text c4=text\n"
              "r5: c2=text c3=text c4=text\n"
              "r6: c2=text c3=text c4=text\n"
              "r7: c2=text c3=text c4=text\n"
              "r8: c1=label[1x7] '交通・接近条件' c2=text c3=text c4=text\n"
              "r9: c2=text c3=text c4=text\n"
              "r10: c2=text c3=text c4=text\n"
              "r11: c2=text c3=text c4=text\n"
              "r12: c2=text c3=text c4=text\n"
              "r13: c2=text c3=text c4=text\n"
              "r14: c2=text c3=text c4=text\n"
              "r15: c1=label[1x7] '画地条件' c2=text c3=text c4=text\n"
              "r16: c2=text c3=text c4=text\n"
              "r17: c2=text c3=text c4=text\n"
              "r18: c2=text c3=text c4=text\n"
              "r19: c2=text c3=text c4=text\n"
              "r20: c2=text c3=text c4=text\n"
              "r21: c2=text c3=text c4=text\n"
              "r22: c1=label[1x7] 'その他' c2=text c3=text c4=text\n"
              "r23: c2=text c3=text c4=text\n"
              "r24: c2=text c3=text c4=text\n"
              "r25: c2=text c3=text c4=text\n"
              "r26: c2=text c3=text c4=text\n"
              "r27: c2=text c3=text c4=text\n"
              "r28: c2=text c3=text c4=text\n"
              "r29:\n"
              "r30:\n"
              "r31:\n"
              "r32:\n"
              "r33:\n");
}

TEST(KijunHikakuLayoutsTest, ShogyoAndTheSuburbanRoadsideUse) {
    // Both uses are checked against this one text, so a change to the common rows is made in a
    // single place and only the row that differs is spelt out again below. Row 4 has one number
    // with its unit and nothing in columns 6 and 7, unlike the ranges around it.
    const QString shogyo = u(
              "head:条件|項目|細項目|ﾃﾞｰﾀ| | | \n"
              "r1: c1=label[1x4] '街路条件' c2=label[1x4] '接面街路の系統・構造等の状態' c3=label '系統及び連続性' c4=text[4x1]\n"
              "r2: c3=label '幅員' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r3: c3=label '舗装' c4=text[4x1]\n"
              "r4: c3=label '歩道' c4=num c5=label 'm'\n"
              "r5: c1=label[1x2] '交通・接近条件' c2=label[1x2] '商業地域の中心への接近性等' c3=label '商業地域の中心への接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r6: c3=label '最寄駅への接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r7: c1=label[1x2] '画地条件' c2=label[1x2] '各画地の面積・高低' c3=label '地積' c4=num c5=label '㎡以上' c6=num c7=label '㎡未満'\n"
              "r8: c3=label '高低 \u3000等高～' c4=num c5=label 'm' c6=text\n"
              "r9: c1=label[1x3] 'その他'\n"
              "r10:\n"
              "r11:\n");
    EXPECT_EQ(snapshot(3, u("普通商業地域")).toStdString(), shogyo.toStdString());
    // 郊外路線商業地域: row 6 keeps its captions and takes no values.
    QString kogai = shogyo;
    // Only the two num cells disappear from the row; the item name and both captions stay in the
    // same columns.
    kogai.replace(u("r6: c3=label '最寄駅への接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'"),
                  u("r6: c3=label '最寄駅への接近性' c5=label 'm以上' c7=label 'm未満'"));
    // QString::replace changes nothing and reports nothing when the searched text is not found.
    // This check makes such a miss visible at once, for instance after row 6 was edited in the
    // text above but not in the replace call.
    EXPECT_NE(kogai, shogyo);
    EXPECT_EQ(snapshot(3, KijunKogaiRosenShogyo()).toStdString(), kogai.toStdString());
}

TEST(KijunHikakuLayoutsTest, Kogyo) {
    // Row 3 is the exception among the value rows: both cells take any text, and the captions 舗装率
    // and ％ stand beside them where other rows have the limits of a range. The ％ here is the
    // full-width character, while the grid of kind 5 uses the half-width one, and the comparison
    // tells them apart.
    EXPECT_EQ(snapshot(4).toStdString(),
              "head:条件|項目|細項目|ﾃﾞｰﾀ| | | \n"
              "r1: c1=label[1x3] '街路条件' c2=label[1x3] '接面街路の系統・構造等の状態' c3=label '系統及び連続性' c4=text[4x1]\n"
              "r2: c3=label '幅員' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r3: c3=label '舗装' c4=text c5=label '舗装率' c6=text c7=label '％'\n"
              "r4: c1=label '交通・接近条件' c2=label '主要交通機関との距離等' c3=label '最寄交通機関との接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r5: c1=label '画地条件' c2=label '地積及び形状の良否' c3=label '地積' c4=num c5=label '㎡以上' c6=num c7=label '㎡未満'\n"
              "r6: c1=label '行政的条件' c2=label '行政上の規制の程度' c3=label '行政上の規制の程度' c4=text[4x1]\n"
              "r7: c1=label[1x3] 'その他'\n"
              "r8:\n"
              "r9:\n");
}

TEST(KijunHikakuLayoutsTest, Takumi) {
    // Rows 5 and 6 take a single percentage in column 4, so there is no cell in column 6 to type
    // into. Row 8 has nothing of its own and is reached only by the merged cells of row 7.
    EXPECT_EQ(snapshot(5).toStdString(),
              "head:条件|項目|細項目|ﾃﾞｰﾀ| | | \n"
              "r1: c1=label[1x3] '画地条件' c2=label '道路との関係位置' c3=label '道路の位置、規模、系統等' c4=text[4x1]\n"
              "r2: c2=label '画地の形状等' c3=label '画地の形状、間口、奥行等' c4=text[4x1]\n"
              "r3: c2=label 'その他' c3=label '高圧線下地' c4=text[4x1]\n"
              "r4: c1=label[1x3] '行政的条件' c2=label[1x3] '公法上の規制の程度' c3=label '用途地域' c4=text[4x1]\n"
              "r5: c3=label '建ぺい率' c4=num c5=label '%'\n"
              "r6: c3=label '容積率' c4=num c5=label '%'\n"
              "r7: c1=label[1x2] 'その他' c2=label[1x2] '地盤・地質・地勢等の状態' c3=label '地盤の高低、地質、地勢等' c4=text[4x1]\n"
              "r8:\n");
}

TEST(KijunHikakuLayoutsTest, Rinchi) {
    // Row 7 holds one space in both value cells before anything is typed. The snapshot prints a
    // preset value in quotes after the type, so ' ' is different from an empty cell, which prints
    // no quotes. Rows 4 and 5 count in km, the other distances in m.
    EXPECT_EQ(snapshot(6).toStdString(),
              "head:条件|項目|細項目|ﾃﾞｰﾀ| | | \n"
              "r1: c1=label[1x5] '交通・接近条件' c2=label[1x5] '交通の便否及び林産物搬出の便否' c3=label '最寄駅への接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r2: c3=label '最寄集落への接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r3: c3=label '搬出施設の構造' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r4: c3=label '搬出地点までの距離' c4=num c5=label 'km以上' c6=num c7=label 'km未満'\n"
              "r5: c3=label '搬出地点から最寄市場までの距離' c4=num c5=label 'km以上' c6=num c7=label 'km未満'\n"
              "r6: c1=label[1x3] '自然的条件' c2=label[1x3] '標高・傾斜等の地勢の状態' c3=label '標高' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r7: c3=label '方位' c4=text ' ' c6=text ' '\n"
              "r8: c3=label '傾斜' c4=num c5=label '度以上' c6=num c7=label '度未満'\n"
              "r9: c1=label 'その他' c2=label 'その他' c3=label 'その他' c4=text[4x1]\n");
}

TEST(KijunHikakuLayoutsTest, Den) {
    // Rows 8, 9 and 11 have two text cells without captions in columns 5 and 7, so they are not
    // merged like the other text rows. Row 10 is merged over columns 4 to 7 and still starts with
    // a single space.
    EXPECT_EQ(snapshot(7).toStdString(),
              "head:条件|項目|細項目|ﾃﾞｰﾀ| | | \n"
              "r1: c1=label[1x2] '交通・接近条件' c2=label[1x2] '集落との接近の程度及び農道の状態' c3=label '集落との接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r2: c3=label '農道の状態' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r3: c1=label[1x7] '自然的条件' c2=label '日照の状態' c3=label '日照の良否' c4=text[4x1]\n"
              "r4: c2=label[1x2] '土壌の状態' c3=label '土壌の良否' c4=text[4x1]\n"
              "r5: c3=label '礫の多少' c4=text[4x1]\n"
              "r6: c2=label[1x2] 'かんがい排水の状態' c3=label 'かんがいの良否' c4=text[4x1]\n"
              "r7: c3=label '排水の良否' c4=text[4x1]\n"
              "r8: c2=label[1x2] '災害の危険性' c3=label '水害の危険性' c4=text c6=text\n"
              "r9: c3=label 'その他の災害の危険性' c4=text c6=text\n"
              "r10: c1=label[1x2] '画地条件' c2=label '耕うんの難易' c3=label '障害物による障害度' c4=text[4x1] ' '\n"
              "r11: c2=label '管理の程度' c3=label '管理の程度' c4=text c6=text\n"
              "r12: c1=label 'その他' c2=label 'その他' c3=label 'その他' c4=text[4x1]\n");
}

TEST(KijunHikakuLayoutsTest, Hatake) {
    // In row 6 column 4 is a caption that reaches over column 5, so the only entry of that row is
    // the number in column 6. Code that treats column 4 as a value cell in every row would
    // overwrite 基層まで.
    EXPECT_EQ(snapshot(8).toStdString(),
              "head:条件|項目|細項目|ﾃﾞｰﾀ| | | \n"
              "r1: c1=label[1x2] '交通・接近条件' c2=label[1x2] '集落との接近の程度及び農道の状態' c3=label '集落との接近性' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r2: c3=label '農道の状態' c4=num c5=label 'm以上' c6=num c7=label 'm未満'\n"
              "r3: c1=label[1x6] '自然的条件' c2=label '日照の状態' c3=label '日照の良否' c4=text[4x1]\n"
              "r4: c2=label[1x4] '土壌の状態' c3=label '土壌の良否' c4=text[4x1]\n"
              "r5: c3=label '礫の多少' c4=text[4x1]\n"
              "r6: c3=label '作土の深さ' c4=label[2x1] '基層まで' c6=num c7=label 'cm'\n"
              "r7: c3=label '排水の良否' c4=text[4x1]\n"
              "r8: c2=label '災害の危険性' c3=label '災害の危険性' c4=text c6=text\n"
              "r9: c1=label[1x2] '画地条件' c2=label '耕うんの難易' c3=label '障害物による障害の程度' c4=text[4x1]\n"
              "r10: c2=label '管理の程度' c3=label '管理の程度' c4=text c6=text\n"
              "r11: c1=label 'その他' c2=label 'その他' c3=label 'その他' c4=text[4x1]\n");
}

// What each row is saved under: its own condition, which a merged condition cell hides.
TEST(KijunHikakuLayoutsTest, EveryRowKeepsTheConditionItIsSavedUnder) {
    // saved lists the text of column 1 from row 1 downwards, one element for each row of the grid.
    struct Case {
        qint32 chiikiKbn;
        QStringList saved;
    };
    const QString gairo = u("街路条件"), kotsu = u("交通・接近条件"), kakuchi = u("画地条件"),
                  gyosei = u("行政的条件"), shizen = u("自然的条件"), sonota = u("その他");
    // The kinds differ on purpose in the data: kind 1 repeats the condition on every row, while
    // the others mostly name it on the first row of a merged block and leave the rest empty.
    // Within one kind it can still vary: in kind 5, row 5 is empty but row 6 repeats 行政的条件, and in
    // kind 3 row 10 repeats その他 while row 11 is empty. Making these uniform would change the
    // condition that rows are saved under.
    const Case cases[] = {
        {1, {gairo, gairo, gairo, kotsu, kotsu, kotsu, kotsu, kakuchi, kakuchi, sonota, sonota}},
        {3, {gairo, "", "", "", kotsu, "", kakuchi, "", sonota, sonota, ""}},
        {4, {gairo, "", "", kotsu, kakuchi, gyosei, sonota, sonota, ""}},
        {5, {kakuchi, "", "", gyosei, "", gyosei, sonota, ""}},
        {6, {kotsu, "", "", "", "", shizen, "", "", sonota}},
        {7, {kotsu, "", shizen, "", "", "", "", "", "", kakuchi, "", sonota}},
        {8, {kotsu, "", shizen, "", "", "", "", "", kakuchi, "", sonota}},
    };
    // The lists are compared whole, so a grid with a row too many or too few fails as well as one
    // with a wrong condition.
    for (const Case& c : cases) {
        GridModel grid;
        BuildKijunGrid(grid, KijunHikakuLayout(c.chiikiKbn, QString()));
        QStringList saved;
        // cellText returns the text of the covered cell itself, not that of the merged cell lying
        // over it, which is what makes the hidden conditions readable here.
        for (int r = 1; r <= grid.MaxRows(); ++r)
            saved << grid.cellText(1, r);
        EXPECT_EQ(saved, c.saved) << c.chiikiKbn;
    }

    GridModel bessou;
    BuildKijunGrid(bessou, KijunHikakuLayout(2, QString()));
    // Integer division gives the block of seven: row 7 yields 6 / 7 = 0, row 8 yields 1 and row 28
    // yields 27 / 7 = 3. Row 29 would give index 4, past the four conditions, so the test for 28
    // must come before the lookup.
    for (int r = 1; r <= 33; ++r)
        EXPECT_EQ(bessou.cellText(1, r), r <= 28 ? KijunBessouJyoken().at((r - 1) / 7) : QString()) << r;
}

TEST(KijunHikakuLayoutsTest, ItemsAreSpeltExactly) {
    GridModel grid;
    BuildKijunGrid(grid, KijunHikakuLayout(1, QString()));
    // A half-width space and an ideographic space; "へ接近性" unlike the regional grid's "への接近性".
    EXPECT_EQ(grid.cellText(3, 9), QString::fromUtf16(u"高低 \u3000等高～"));
    EXPECT_EQ(grid.cellText(3, 6), u("幼稚園、小学校、公園、病院、官公署等へ接近性"));
    EXPECT_EQ(KijunKogaiRosenShogyo(), u("郊外路線商業地域"));
}

// 0 and 9 lie directly outside the valid range on either side. The exception has to be a VbError;
// one of an unrelated type fails the test as well.
TEST(KijunHikakuLayoutsTest, ARegionKindOutsideOneToEightHasNoGrid) {
    for (qint32 kind : {0, 9, -1})
        EXPECT_THROW(KijunHikakuLayout(kind, QString()), VbError) << kind;
}

}  // namespace
}  // namespace pel
