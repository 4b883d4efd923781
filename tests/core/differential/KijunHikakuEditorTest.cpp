#include "core/differential/KijunHikakuEditor.h"

#include "core/differential/KijunHikakuLayouts.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "support/RecordFixtures.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

constexpr qint32 kComparable = 5;

// A comparables database with only the criteria table, and an editor of one published point.
class KijunHikakuEditorTest : public test::AppTest {
protected:
    KijunHikakuEditor& open(qint32 chiikiKbn, const QString& youto = QString()) {
        editor = std::make_unique<KijunHikakuEditor>(grid,
                                                     KijunHikakuKey{ClsTKijunNintei::kKouji, chiikiKbn, kComparable, youto});
        editor->LayOut();
        editor->LoadKijun(*db);
        return *editor;
    }
    // A stored row, as an earlier save or another program left it.
    void store(qint32 chiikiKbn, const QString& jyoken, const QString& big, const QString& komoku,
               const QString& data1, const QString& data2 = {}, qint32 parent = kComparable) {
        ClsTKijunNintei rec;
        rec.Clear();
        rec.setCOLDATA(QStringLiteral("F_HIKAKU_KBN"), ClsTKijunNintei::kKouji);
        rec.setCOLDATA(QStringLiteral("F_PARENT_CODE"), parent);
        rec.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
        rec.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), jyoken);
        rec.setCOLDATA(QStringLiteral("F_BIG_KOMOKU_NAME"), big);
        rec.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
        rec.setCOLDATA(QStringLiteral("F_DATA1"), data1);
        rec.setCOLDATA(QStringLiteral("F_DATA2"), data2);
        ASSERT_TRUE(rec.InsertRec(*db));
    }
    // The comparable's rows as "condition|big|item|data1|data2", by F_CODE.
    QStringList rows(qint32 parent = kComparable) {
        QStringList out;
        RecordsetPtr rs = db->openSnapshot(
            QStringLiteral("SELECT * FROM T_KIJUN_NINTEI WHERE F_PARENT_CODE = ? ORDER BY F_CODE"), {parent});
        for (; !rs->eof(); rs->moveNext()) {
            QStringList f;
            for (const char* c : {"F_JYOKEN_NAME", "F_BIG_KOMOKU_NAME", "F_KOMOKU_NAME", "F_DATA1", "F_DATA2"})
                f << rs->value(QLatin1String(c)).toString();
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }

    DatabasePtr db = test::makeRecordDatabase(app.path(QStringLiteral("Hikaku.MDB")), {&ClsTKijunNintei::definition()});
    GridModel grid;
    std::unique_ptr<KijunHikakuEditor> editor;
};

TEST_F(KijunHikakuEditorTest, EveryRowIsSavedUnderItsOwnConditionAndASecondSaveAddsNoRow) {
    open(3, u("普通商業地域"));
    grid.setCellText(4, 2, QStringLiteral("6"));
    grid.setCellText(6, 2, QStringLiteral("8"));
    grid.setCellText(4, 8, QStringLiteral("1"));
    grid.setCellText(6, 8, u("南下がり"));
    ASSERT_TRUE(editor->SaveKijun(*db));
    const QStringList expected{
        u("街路条件||系統及び連続性||"),
        u("||幅員|6|8"),  // under the merged 街路条件, saved without a condition
        u("||舗装||"),
        u("||歩道||"),
        u("交通・接近条件||商業地域の中心への接近性||"),
        u("||最寄駅への接近性||"),
        u("画地条件||地積||"),
        u("||高低 \u3000等高～|1|南下がり"),
        u("その他||||"),  // rows 9 and 10 share condition and item: one row, written twice
        u("||||"),
    };
    EXPECT_EQ(rows(), expected);

    // Found again by item, condition or none, and written back over the same rows.
    open(3, u("普通商業地域"));
    EXPECT_EQ(grid.cellText(4, 2), QStringLiteral("6"));
    EXPECT_EQ(grid.cellText(6, 8), u("南下がり"));
    ASSERT_TRUE(editor->SaveKijun(*db));
    EXPECT_EQ(rows().size(), 10);
}

TEST_F(KijunHikakuEditorTest, LoadingFillsOnlyValueCellsThatTakeEntries) {
    store(1, u("街路条件"), QString(), u("幅員"), QStringLiteral("4"), QStringLiteral("6"));
    store(1, u("街路条件"), QString(), u("幅員"), QStringLiteral("5"), QStringLiteral("7"));  // the later row wins
    store(1, u("交通・接近条件"), QString(), QString(), u("空き行"), u("空き行"));  // a row without entries
    store(1, u("街路条件"), QString(), u("系統及び連続性"), u("整然"), u("隠れた値"));  // column 6 lies under the text
    store(1, u("街路条件"), QString(), u("存在しない項目"), u("x"), u("y"));
    open(1, u("標準住宅地域"));
    EXPECT_EQ(grid.cellText(4, 2), QStringLiteral("5"));
    EXPECT_EQ(grid.cellText(6, 2), QStringLiteral("7"));
    EXPECT_EQ(grid.cellText(4, 1), u("整然"));
    EXPECT_EQ(grid.cellText(6, 1), QString()) << "a covered cell is never loaded";
    for (int r : {7, 10, 11})
        EXPECT_EQ(grid.cellText(4, r) + grid.cellText(6, r), QString()) << r;

    ASSERT_TRUE(editor->SaveKijun(*db));
    const QStringList stored = rows();
    EXPECT_TRUE(stored.contains(u("街路条件||存在しない項目|x|y"))) << "rows of other items stay";
    EXPECT_TRUE(stored.contains(u("交通・接近条件||||"))) << "the row without entries is written as the grid has it";
    EXPECT_TRUE(stored.contains(u("街路条件||系統及び連続性|整然|"))) << "the covered cell is saved as it is";
}

TEST_F(KijunHikakuEditorTest, CellsThatHoldAValueBeforeAnyEntryAreSavedAsTheyStand) {
    store(8, QString(), QString(), u("作土の深さ"), u("上書き"), QStringLiteral("30"));
    open(8);
    EXPECT_EQ(grid.cellText(4, 6), u("基層まで")) << "a caption is not loaded";
    EXPECT_EQ(grid.cellText(6, 6), QStringLiteral("30"));
    ASSERT_TRUE(editor->SaveKijun(*db));
    EXPECT_TRUE(rows().contains(u("||作土の深さ|基層まで|30")));

    open(6);
    EXPECT_EQ(grid.cellText(4, 7), QStringLiteral(" "));
    EXPECT_EQ(grid.cellText(6, 7), QStringLiteral(" "));
    ASSERT_TRUE(editor->SaveKijun(*db));
    EXPECT_TRUE(rows().contains(u("||方位| | ")));
}

TEST_F(KijunHikakuEditorTest, TheSuburbanRoadsideUseNeitherShowsNorKeepsAStationDistance) {
    store(3, QString(), QString(), u("最寄駅への接近性"), QStringLiteral("100"), QStringLiteral("500"));
    open(3, KijunKogaiRosenShogyo());
    EXPECT_EQ(grid.cellText(4, 6) + grid.cellText(6, 6), QString());
    ASSERT_TRUE(editor->SaveKijun(*db));
    EXPECT_TRUE(rows().contains(u("||最寄駅への接近性||"))) << "the save writes what the locked cells hold";

    open(3, u("近隣商業地域"));
    grid.setCellText(4, 6, QStringLiteral("200"));
    ASSERT_TRUE(editor->SaveKijun(*db));
    open(3, u("近隣商業地域"));
    EXPECT_EQ(grid.cellText(4, 6), QStringLiteral("200"));
}

// The 別荘 save rewrites every line of the comparable: with nothing changed since the load (or
// the last save) it writes nothing, so a table that takes no write (a case on a CD) still saves.
TEST_F(KijunHikakuEditorTest, BessouWritesNothingWhileItsLinesAreAsStored) {
    store(2, u("街路条件"), u("項目"), u("細1"), QStringLiteral("d1"));
    store(2, u("外れ"), u("x"), u("x"), QStringLiteral("x"));  // not shown, and kept while nothing changes
    open(2);
    const QStringList before = rows();
    db->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON T_KIJUN_NINTEI "
                               "BEGIN SELECT RAISE(ABORT, 'attempt to write a readonly database'); END"));
    EXPECT_TRUE(editor->SaveKijun(*db));
    EXPECT_EQ(rows(), before);

    grid.setCellText(4, 1, QStringLiteral("d2"));
    EXPECT_FALSE(editor->SaveKijun(*db)) << "a change is written, or refused";
    EXPECT_EQ(rows(), before);
    db->execute(QStringLiteral("DROP TRIGGER refuse"));
    ASSERT_TRUE(editor->SaveKijun(*db));
    EXPECT_EQ(rows(), QStringList{u("街路条件|項目|細1|d2|")});

    // Saved, the lines are as stored again: a second save writes nothing.
    store(2, u("外れ"), u("y"), u("y"), QStringLiteral("y"));
    ASSERT_TRUE(editor->SaveKijun(*db));
    EXPECT_EQ(rows().size(), 2);
}

TEST_F(KijunHikakuEditorTest, BessouKeepsSevenLinesACondition) {
    for (int i = 1; i <= 8; ++i)
        store(2, u("街路条件"), u("項目"), u("細%1").arg(i), QStringLiteral("d%1").arg(i));
    store(2, u("その他"), u("眺望"), u("眺望"), u("良"));
    store(2, u("外れ"), u("x"), u("x"), QStringLiteral("x"));  // no condition of the grid
    store(2, u("画地条件"), u("形状"), u("形状"), u("整形"), QString(), kComparable + 1);
    open(2);
    EXPECT_EQ(grid.cellText(3, 1), u("細1"));
    EXPECT_EQ(grid.cellText(3, 7), u("細7"));
    EXPECT_EQ(grid.cellText(4, 7), QStringLiteral("d7"));
    EXPECT_EQ(grid.cellText(3, 8), QString()) << "the eighth line has no place";
    EXPECT_EQ(grid.cellText(2, 22), u("眺望"));
    EXPECT_EQ(grid.cellText(4, 22), u("良"));
    EXPECT_EQ(grid.cellText(2, 15), QString()) << "another comparable's line";

    // A line with nothing is not stored; two lines of one condition and item are one row.
    grid.setCellText(2, 9, u("最寄駅"));
    grid.setCellText(3, 9, u("距離"));
    grid.setCellText(4, 9, u("1km"));
    grid.setCellText(2, 11, u("バス停"));
    grid.setCellText(3, 11, u("距離"));
    grid.setCellText(4, 11, u("300m"));
    ASSERT_TRUE(editor->SaveKijun(*db));
    QStringList expected;
    for (int i = 1; i <= 7; ++i)
        expected << u("街路条件|項目|細%1|d%1|").arg(i);
    expected << u("交通・接近条件|最寄駅|距離|300m|") << u("その他|眺望|眺望|良|");
    EXPECT_EQ(rows(), expected) << "the eighth line and the foreign condition are gone";
    EXPECT_EQ(rows(kComparable + 1).size(), 1);

    ASSERT_TRUE(editor->SaveKijun(*db));
    EXPECT_EQ(rows(), expected);
}

// A value longer than its field is refused by the database halfway through the save.
TEST_F(KijunHikakuEditorTest, AFailingSaveLeavesTheTableAsItWas) {
    const QString tooLong(300, QLatin1Char('x'));
    store(2, u("街路条件"), u("幅員"), u("幅員"), QStringLiteral("6m"));
    store(2, u("画地条件"), u("地積"), u("地積"), QStringLiteral("300"));
    const QStringList bessou = rows();
    open(2);
    grid.setCellText(4, 1, QStringLiteral("8m"));
    grid.setCellText(4, 20, tooLong);
    EXPECT_FALSE(editor->SaveKijun(*db));
    EXPECT_EQ(rows(), bessou) << "the delete and the rows written before the refusal are undone";

    open(1, u("標準住宅地域"));
    ASSERT_TRUE(editor->SaveKijun(*db));
    const QStringList jyutaku = rows();
    grid.setCellText(4, 2, QStringLiteral("4"));
    grid.setCellText(4, 9, tooLong);
    EXPECT_FALSE(editor->SaveKijun(*db));
    EXPECT_EQ(rows(), jyutaku);
}

TEST_F(KijunHikakuEditorTest, KeyboardSkipsLockedCellsAndWrapsToTheFirstEntry) {
    struct Case {
        qint32 chiikiKbn;
        int col, row, wantCol, wantRow;
    };
    const Case cases[] = {
        {1, 5, 1, 4, 2},   // past the single text value of row 1 to row 2
        {1, 5, 2, 6, 2},   // from the first value over its caption to the second
        {1, 7, 6, 4, 8},   // the row without entries is skipped
        {1, 7, 9, 4, 1},   // from the last entry back to row 1
        {1, 3, 4, 4, 4},   // from the captions on to the first value
        {6, 5, 7, 6, 7},   // 林地 方位: two text values
        {2, 1, 5, 2, 5},   // 別荘: the condition moves to 項目
        {2, 1, 28, 2, 28},
        {2, 1, 29, 2, 1},  // below the last line back to row 1
        {2, 2, 33, 2, 1},
    };
    for (const Case& c : cases) {
        open(c.chiikiKbn);
        const GridSpan got = KijunNextEntry(grid, c.col, c.row, editor->wrap());
        EXPECT_EQ(std::pair(got.col, got.row), std::pair(c.wantCol, c.wantRow))
            << c.chiikiKbn << ": " << c.col << "," << c.row;
    }
}

TEST(KijunHikakuTitleTest, TheTitleNamesTheCardsComparable) {
    EXPECT_EQ(KijunHikakuEditor::MainTitle(0), u("(ア)ａの属する地域の平均的画地"));
    EXPECT_EQ(KijunHikakuEditor::MainTitle(1), u("(イ)ｂの属する地域の平均的画地"));
    EXPECT_EQ(KijunHikakuEditor::MainTitle(2), u("(ウ)ｃの属する地域の平均的画地"));
    EXPECT_EQ(KijunHikakuEditor::MainTitle(3), std::nullopt);
    EXPECT_EQ(KijunHikakuEditor::MainTitle(-1), std::nullopt);
}

}  // namespace
}  // namespace pel
