/*
 * Runs the editor of the standard-parcel grid against a case database: opening, generating bounds,
 * hand entry, saving, failing saves and named patterns. The fixture stores one area with its
 * parcel data, and editor() builds an editor on a grid of its own, reading the flags before Setup.
 * Tests then change cells, save, and read T_KIJUN_NINTEI_KAKUCHI back through stored() and rows().
 * Editors opened within one test share the fixture's database, so a later one sees what an earlier
 * one saved. The hand-entry flags travel separately, through the area's T_JYOKYO record, by
 * ReadKijunFlags and WriteKijunFlags.
 */
#include "core/differential/KijunKakuchiEditor.h"

#include "core/common/MduMain.h"
#include "core/differential/KijunGrid.h"
#include "core/differential/KijunPattern.h"
#include "core/platform/db/Recordset.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "support/CaseFolder.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

using test::CaseFolder;

// Takes a plain UTF-8 literal, so case tables can hold const char* and decode it at the point of
// use.
QString u(const char* text) {
    return QString::fromUtf8(text);
}

// Holds 標準住宅地域; tests that need a second use spell out 混在住宅地域 themselves.
const QString kKonzai = u("標準住宅地域");

// A case with one area of region kind 1 whose standard parcel is 12 m wide and 18 m deep.
class KijunKakuchiEditorTest : public test::AppTest {
protected:
    // app belongs to the base class, so it already exists when folder asks it for a path.
    KijunKakuchiEditorTest() : folder(app.path(QStringLiteral("Case1"))) {
        SetCardMDBPath(app.programFolder() + QStringLiteral("Card/"));
        // The area must be added before the standard() calls, which file their rows under its
        // code.
        area = folder.addArea(1, 1, kKonzai);
        standard("間口", "12");
        standard("奥行", "18");
        standard("地積", "216");
    }

    // Owner 0 means the fixture's own area. Values are stored as text, numbers included.
    void standard(const char* komoku, const QString& data, qint32 owner = 0) {
        folder.addFactorRow<ClsTOMJyokyoHyojun>(owner ? owner : area, u("画地条件"), u(komoku), data);
    }

    // An editor opened as the window opens it, on a grid of its own.
    struct Opened {
        // Declared before the editor so that it is destroyed after it, since the editor is built
        // on *grid. Holding it by pointer also keeps the grid at the same address when an Opened
        // is moved.
        std::unique_ptr<GridModel> grid = std::make_unique<GridModel>();
        std::unique_ptr<KijunKakuchiEditor> ed;
        KijunKakuchiEditor* operator->() const { return ed.get(); }
    };
    // m and d go to the editor directly and are independent of the stored 間口 and 奥行, so a test can
    // give another parcel size without touching the records.
    Opened editor(qint32 kbn = 1, const QString& youto = kKonzai, double m = 12, double d = 18, qint32 owner = 0) {
        Opened o;
        o.ed = std::make_unique<KijunKakuchiEditor>(folder.osmira(), *o.grid, kbn, owner ? owner : area, youto, m, d);
        // Flags come first, then the grid. After both calls a row flagged 1 stands open for typing
        // and the other generated rows are locked.
        o->ReadKijunFlags();
        o->Setup();
        return o;
    }

    // Counts by area alone, across uses: an area saved under two uses with 16 rows each gives 32.
    qint64 rows(qint32 owner = 0) {
        return folder.count(QStringLiteral("T_KIJUN_NINTEI_KAKUCHI"), QStringLiteral("F_PARENT_CODE = ?"),
                            {owner ? owner : area});
    }

    // One stored column of the area's row F_ROW.
    QVariant stored(int row, const char* column, qint32 owner = 0) {
        // The column name is spliced into the text because SQL cannot bind an identifier; area and
        // row are bound. The query does not filter by use, so it suits areas saved under a single
        // use.
        RecordsetPtr rs = folder.osmira().openSnapshot(
            QStringLiteral("SELECT %1 FROM T_KIJUN_NINTEI_KAKUCHI WHERE F_PARENT_CODE = ? AND F_ROW = ?")
                .arg(QLatin1String(column)),
            {owner ? owner : area, row});
        // A missing row gives an invalid QVariant, which reads as empty text and as 0 just like an
        // empty column. rows() is what tells the two apart.
        return rs->eof() ? QVariant() : rs->value(0);
    }

    // Writes the record behind the editor's back, so it has to run before the editor that should
    // see the flags is opened.
    void setFlags(int maguchi, int teigen, int tanshou, int choudai) {
        folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_KIJUN_FLG_MAGUCHI = ?, F_KIJUN_FLG_TEIGEN = ?, "
                                               "F_KIJUN_FLG_TANSHOU = ?, F_KIJUN_FLG_CHOUDAI = ? WHERE F_CODE = ?"),
                                {maguchi, teigen, tanshou, choudai, area});
    }

    // The value texts of a row's columns 3, 5, … 21.
    static QStringList values(const GridModel& grid, int row) {
        // The ten value columns hold five pairs: F_DATAn_S sits in column 4n - 1 and F_DATAn_E in
        // column 4n + 1. For n = 2 that is columns 7 and 9.
        QStringList out;
        for (int c = 3; c <= 21; c += 2)
            out << grid.cellText(c, row);
        return out;
    }

    CaseFolder folder;
    qint32 area = 0;
};

TEST_F(KijunKakuchiEditorTest, SavesEveryRowOnceAndUpdatesThemTheSecondTime) {
    auto ed = editor();
    ASSERT_EQ(ed->gridName(), QStringLiteral("Spd_Jyutaku_Konzai"));
    GridModel& g = ed->grid();
    g.setCellText(3, 8, u("ほぼ整形"));
    ASSERT_TRUE(ed->SaveKijun(false));
    EXPECT_EQ(rows(), 16);
    // The key is kept to prove that the second save rewrites the same record instead of deleting
    // and inserting it.
    const QVariant firstCode = stored(8, "F_CODE");

    // Header rows: no item, count 0, the rank names of the layout in the start columns.
    EXPECT_EQ(stored(1, "F_KOMOKU_NAME").toString(), QString());
    EXPECT_EQ(stored(1, "F_ROW_CNT").toInt(), 0);
    EXPECT_EQ(stored(1, "F_DATA1_S").toString(), u("普通"));
    EXPECT_EQ(stored(1, "F_DATA5_S").toString(), u("極端に劣る"));
    EXPECT_EQ(stored(1, "F_DATA1_E").toString(), QString());
    // The two 地積 lines are numbered within their block, every other item row counts 1.
    EXPECT_EQ(stored(2, "F_ROW_CNT").toInt(), 1);
    EXPECT_EQ(stored(3, "F_ROW_CNT").toInt(), 2);
    EXPECT_EQ(stored(8, "F_ROW_CNT").toInt(), 1);
    EXPECT_EQ(stored(8, "F_KOMOKU_NAME").toString(), u("不整形地"));
    EXPECT_EQ(stored(8, "F_DATA1_S").toString(), u("ほぼ整形"));
    EXPECT_EQ(stored(8, "F_YOUTO_NAME").toString(), kKonzai);

    g.setCellText(3, 8, u("整形"));
    ASSERT_TRUE(ed->SaveKijun(false));
    EXPECT_EQ(rows(), 16);
    EXPECT_EQ(stored(8, "F_CODE"), firstCode);
    EXPECT_EQ(stored(8, "F_DATA1_S").toString(), u("整形"));
}

TEST_F(KijunKakuchiEditorTest, HeaderRowsAndLabelsComeFromTheLayoutNotTheTable) {
    // The temporary editor and its grid live until the end of this statement, long enough for the
    // save. The UPDATE below needs the rows it leaves behind.
    editor()->SaveKijun(false);
    // F_DATA1_S belongs to column 3 and F_DATA3_S to column 11. The same foreign text goes into a
    // header row, a row with a caption and an entry row, and must surface in the entry row alone.
    folder.osmira().execute(QStringLiteral("UPDATE T_KIJUN_NINTEI_KAKUCHI SET F_DATA1_S = 'X', F_DATA3_S = 'Y' "
                                           "WHERE F_PARENT_CODE = ? AND F_ROW IN (1, 3, 8)"),
                            {area});
    auto ed = editor();
    const GridModel& g = ed->grid();
    EXPECT_EQ(g.cellText(3, 1), u("普通"));   // header row
    EXPECT_EQ(g.cellText(3, 3), u("－"));     // the caption of the second 地積 line's rank 1
    EXPECT_EQ(g.cellText(3, 8), QStringLiteral("X"));  // an entry cell shows what is stored
    EXPECT_EQ(g.cellText(11, 8), QStringLiteral("Y"));
}

TEST_F(KijunKakuchiEditorTest, ChisekiBoundsTypedOnceBoundBothNeighbouringRanks) {
    struct Case {
        int col, row, mirrorCol, mirrorRow;
        const char* column;  // where the mirrored cell is stored
    };
    // An upper bound of one rank is the lower bound of its neighbour. The second case types 102 in
    // column 5 of row 2, expects it in column 7 of that row, and finds it saved as F_DATA2_S.
    const Case cases[] = {
        {3, 2, 9, 3, "F_DATA2_E"},
        {5, 2, 7, 2, "F_DATA2_S"},
        {9, 2, 11, 2, "F_DATA3_S"},
        {7, 3, 13, 3, "F_DATA3_E"},
    };
    auto ed = editor();
    GridModel& g = ed->grid();
    // The cases type 101 to 104, all different, so a copy that lands in another case's cell is
    // noticed.
    int value = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        const QString text = QString::number(++value);
        ASSERT_TRUE(g.userSetCellText(c.col, c.row, text));
        ed->CellChanged(c.col, c.row);
        EXPECT_EQ(g.cellText(c.mirrorCol, c.mirrorRow), text);
        // The copy is locked so that the two cells cannot drift apart.
        EXPECT_TRUE(g.cellLock(c.mirrorCol, c.mirrorRow));
    }
    ASSERT_TRUE(ed->SaveKijun(false));
    // Starting again at 100 and walking the cases in the same order reproduces the number typed
    // for each.
    value = 100;
    for (const Case& c : cases)
        EXPECT_EQ(stored(c.mirrorRow, c.column).toString(), QString::number(++value)) << c.column;

    // A bound typed elsewhere is copied nowhere.
    g.userSetCellText(5, 3, QStringLiteral("7"));
    ed->CellChanged(3, 4);
    EXPECT_EQ(g.cellText(3, 4), QString());
}

TEST_F(KijunKakuchiEditorTest, GeneratedRowsFollowTheStandardFrontageAndDepth) {
    struct Case {
        const char* what;
        int item;
        double m, d;
        int row;
        QStringList expected;  // columns 3, 5, … 21
    };
    const QString e;
    // Frontage bounds are 0.7, 0.6, 0.4 and 0.2 of the frontage. For a parcel of 15 by 20 the
    // ratio is 20 ÷ 15, rounded to 1.33, and its multiples keep three decimals: 1.5 × 1.33 =
    // 1.995. Columns given as e are left empty by the generator.
    const Case cases[] = {
        {"frontage 100", KijunKakuchiEditor::Maguchi, 100, 18, 4,
         {"70", e, "60", "70", "40", "60", "20", "40", e, "20"}},
        {"products cut, not rounded", KijunKakuchiEditor::Maguchi, 7.77, 18, 4,
         {"5.4", e, "4.6", "5.4", "3.1", "4.6", "1.5", "3.1", e, "1.5"}},
        {"no frontage", KijunKakuchiEditor::Choudai, 0, 18, 7, {e, "0", "0", "0", "0", "0", "0", "0", "0", e}},
        {"ratio 1.33", KijunKakuchiEditor::Choudai, 15, 20, 7,
         {e, "1.995", "1.995", "2.66", "2.66", "3.325", "3.325", "3.99", "3.99", e}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto ed = editor(1, kKonzai, c.m, c.d);
        // Locking with a final false is the combination that calculates the bounds.
        ed->SetGenRow(c.item, true, false);
        QStringList got;
        // Going through Val and CStr drops the trailing zeros of the cell format. Empty cells are
        // passed on as empty, because Val would turn them into 0 and hide the difference from the
        // computed zeros of a missing frontage.
        for (int col = 3; col <= 21; col += 2)
            got << (ed->grid().cellText(col, c.row).isEmpty() ? QString()
                                                              : CStr(Val(ed->grid().cellText(col, c.row))));
        EXPECT_EQ(got, c.expected);
    }
}

TEST_F(KijunKakuchiEditorTest, HandEntryKeepsTheValuesAndBackToGeneratedSavesTheWholeGrid) {
    auto ed = editor();
    GridModel& g = ed->grid();
    ed->SetGenRow(KijunKakuchiEditor::Maguchi, true, false);
    const QStringList generated = values(g, 4);

    // Opening the row changes lock and colour but not content, so the user starts from the
    // generated numbers.
    ed->SwitchRow(KijunKakuchiEditor::Maguchi, true);
    EXPECT_EQ(ed->Maguchiflg(), 1);
    EXPECT_EQ(values(g, 4), generated);
    EXPECT_FALSE(g.cellLock(3, 4));
    EXPECT_EQ(g.cellBackColor(3, 4), vbWhite);
    EXPECT_TRUE(g.cellLock(5, 4));  // not one of the row's bounds
    EXPECT_EQ(rows(), 0);           // nothing saved yet
    // 9.9 differs from the generated 8.4, which later shows whether the row was calculated afresh.
    ASSERT_TRUE(g.userSetCellText(3, 4, QStringLiteral("9.9")));

    // Another row's locked cells go into the table with the switch back, not with a plain save.
    ed->SetGenRow(KijunKakuchiEditor::Teigen, true, false);
    // With false, the generated bounds of the locked row 5 stay out of the table, while the typed
    // bound of the open row 4 is stored.
    ASSERT_TRUE(ed->SaveKijun(false));
    EXPECT_EQ(stored(5, "F_DATA1_E").toString(), QString());
    EXPECT_EQ(stored(4, "F_DATA1_S").toString(), QStringLiteral("9.9"));

    ed->SwitchRow(KijunKakuchiEditor::Maguchi, false);
    EXPECT_EQ(ed->Maguchiflg(), 0);
    EXPECT_TRUE(g.cellLock(3, 4));
    EXPECT_EQ(g.cellBackColor(3, 4), kKijunColor);
    // With true the locked cells are written as well, so row 5, left empty by the plain save, now
    // receives its bound.
    ASSERT_TRUE(ed->SaveKijun(true));
    // Val parses the stored text, so it yields the same double as the literal 8.4. Comparing with
    // a computed 0.7 * 12 could fail in the last bit.
    EXPECT_EQ(Val(stored(4, "F_DATA1_S").toString()), 8.4);  // 0.7 × 12, regenerated
    EXPECT_EQ(Val(stored(5, "F_DATA1_E").toString()), 27);   // 1.5 × 18
    EXPECT_EQ(rows(), 16);
}

TEST_F(KijunKakuchiEditorTest, OpeningShowsStoredRowsAndOpensTheFlaggedOnes) {
    auto first = editor();
    first->SetGenRow(KijunKakuchiEditor::Teigen, true, false);
    first->SetGenRow(KijunKakuchiEditor::Tanshou, true, false);
    // Saving with true is needed here, otherwise the locked bounds would not reach the table and
    // the second editor would have nothing to show.
    ASSERT_TRUE(first->SaveKijun(true));
    setFlags(0, 1, 0, 0);

    // Another frontage and depth: nothing is generated when the editor opens.
    auto ed = editor(1, kKonzai, 50, 50);
    const GridModel& g = ed->grid();
    EXPECT_EQ(ed->Teigenflg(), 1);
    EXPECT_EQ(Val(g.cellText(5, 5)), 27);
    EXPECT_FALSE(g.cellLock(5, 5));
    EXPECT_EQ(g.cellBackColor(5, 5), vbWhite);
    EXPECT_EQ(Val(g.cellText(3, 6)), 12.6);
    EXPECT_TRUE(g.cellLock(3, 6));
    EXPECT_EQ(g.cellBackColor(3, 6), kKijunColor);

    // A plain save keeps what the table held in the locked generated cells.
    ASSERT_TRUE(ed->SaveKijun(false));
    EXPECT_EQ(Val(stored(6, "F_DATA1_S").toString()), 12.6);
}

TEST_F(KijunKakuchiEditorTest, FlagsComeFromAndGoBackToTheAreaRecord) {
    setFlags(1, 0, 1, 0);
    auto ed = editor();
    EXPECT_EQ(ed->Maguchiflg(), 1);
    EXPECT_EQ(ed->Teigenflg(), 0);
    EXPECT_EQ(ed->Tanshouflg(), 1);
    // Changes the flag in the editor; the record follows with WriteKijunFlags.
    ed->SwitchRow(KijunKakuchiEditor::Choudai, true);
    ASSERT_TRUE(ed->WriteKijunFlags());
    ClsTOMJyokyo rec;
    // ReadPrimary looks the record up by the key set here, so the check reads the database and not
    // the editor's memory.
    rec.setCOLDATA(QStringLiteral("F_CODE"), area);
    ASSERT_TRUE(rec.ReadPrimary(folder.osmira()));
    EXPECT_EQ(CLng(rec.COLDATA(QStringLiteral("F_KIJUN_FLG_CHOUDAI"))), 1);
    EXPECT_EQ(CLng(rec.COLDATA(QStringLiteral("F_KIJUN_FLG_MAGUCHI"))), 1);

    GridModel grid;
    // No area has this code; both flag calls report that by returning false.
    KijunKakuchiEditor missing(folder.osmira(), grid, 1, area + 99, kKonzai, 12, 18);
    EXPECT_FALSE(missing.ReadKijunFlags());
    EXPECT_FALSE(missing.WriteKijunFlags());
}

TEST_F(KijunKakuchiEditorTest, AFailingSaveLeavesTheTableAsItWas) {
    auto ed = editor();
    GridModel& g = ed->grid();
    g.setCellText(3, 8, u("整形"));
    // Refusing one row out of 16 makes the save fail partway. A count of 0 afterwards shows that
    // the save stands or falls as a whole.
    folder.osmira().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON T_KIJUN_NINTEI_KAKUCHI "
                                           "WHEN NEW.F_ROW = 12 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    EXPECT_FALSE(ed->SaveKijun(false));
    EXPECT_EQ(rows(), 0);
    // Dropped so that the next save can succeed and so that the trigger name is free again below.
    folder.osmira().execute(QStringLiteral("DROP TRIGGER refuse"));

    // The same editor saves after its failure, so the refused save must not have spoilt its state.
    ASSERT_TRUE(ed->SaveKijun(false));
    g.setCellText(3, 8, u("不整形"));
    folder.osmira().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON T_KIJUN_NINTEI_KAKUCHI "
                                           "WHEN NEW.F_ROW = 12 BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The same rule for updates: row 8 is not refused itself, yet it keeps its old text because
    // row 12 fails.
    EXPECT_FALSE(ed->SaveKijun(false));
    EXPECT_EQ(stored(8, "F_DATA1_S").toString(), u("整形"));
    EXPECT_EQ(rows(), 16);
}

TEST_F(KijunKakuchiEditorTest, RowsOfAnotherUseAreShownAndLeftInPlace) {
    auto old = editor(1, u("混在住宅地域"));
    old->grid().setCellText(3, 9, u("三角"));
    ASSERT_TRUE(old->SaveKijun(false));

    // The area has no rows under this use yet, so the grid falls back on those saved under the
    // other one.
    auto ed = editor();
    EXPECT_EQ(ed->grid().cellText(3, 9), u("三角"));
    ASSERT_TRUE(ed->SaveKijun(false));
    // The save adds 16 rows for its own use beside the 16 old ones instead of taking them over.
    EXPECT_EQ(rows(), 32);
    EXPECT_EQ(folder.count(QStringLiteral("T_KIJUN_NINTEI_KAKUCHI"), QStringLiteral("F_YOUTO_NAME = ?"),
                           {u("混在住宅地域")}),
              16);
}

TEST_F(KijunKakuchiEditorTest, WithoutAGridOnlyTheFlagsAreKept) {
    struct Case {
        qint32 kbn;
        const char* youto;
    };
    // Kind and use decide together: 標準住宅地域 has a grid under kind 1 but none under kind 3.
    for (const Case& c : {Case{6, "林地"}, Case{1, "近隣商業地域"}, Case{3, "標準住宅地域"}}) {
        SCOPED_TRACE(c.youto);
        auto ed = editor(c.kbn, u(c.youto));
        EXPECT_FALSE(ed->hasGrid());
        EXPECT_EQ(ed->grid().MaxRows(), 0);
        for (int i = 0; i < KijunKakuchiEditor::kGenItems; ++i)
            EXPECT_FALSE(ed->toolShown(i));
        // With no grid there is nothing to write, and that counts as success.
        EXPECT_TRUE(ed->SaveKijun(false));
        ed->SwitchRow(KijunKakuchiEditor::Teigen, true);
        EXPECT_EQ(ed->Teigenflg(), 1);
        EXPECT_TRUE(ed->WriteKijunFlags());
        EXPECT_EQ(rows(), 0);
    }
}

TEST_F(KijunKakuchiEditorTest, ColumnTwoShowsTheStandardParcelsData) {
    // These rows join the 間口, 奥行 and 地積 rows of the fixture.
    standard("地積過大", "300");
    standard("高低", u("高い"));
    standard("高低-接面距離", "1.5");
    standard("傾斜の角度", "0");
    standard("接面道路との関係-方路", u("二方路"));
    // Shown for the item 管理の程度 of kind 8, whose name differs from that of the record.
    standard("価格水準が低い地域", u("良い"));
    standard("形状", "0");
    // The farm area has zero frontage and depth and no 接面距離, which covers the branches where a
    // part of the text is missing.
    const qint32 farm = folder.addArea(2, 7, u("田地"));
    standard("地積", "12", farm);
    standard("間口", "0", farm);
    standard("奥行", "0", farm);
    standard("高低", u("等高"), farm);
    struct Case {
        qint32 kbn;
        qint32 owner;  // 0: the residential area
        const char* komoku;
        QString expected;
    };
    // Items need not share the name of their source: 間口狭小 shows 間口, 奥行短小 shows 奥行, and 奥行長大 shows
    // their ratio, 18 ÷ 12 = 1.5. 高低 puts the distance before the word when there is one.
    const Case cases[] = {
        {1, 0, "地積", u("216㎡")},
        {1, 0, "地積過大", u("300㎡")},
        {1, 0, "地積過小", QString()},  // no row
        {7, farm, "地積", u("12ｱｰﾙ")},
        {1, 0, "間口狭小", u("12.0ｍ")},
        {1, 0, "奥行短小", u("18.0ｍ")},
        {7, farm, "間口狭小", u("0.0ｍ")},  // formatted before the "0" test
        {1, 0, "奥行長大", QStringLiteral("1.5")},
        {7, farm, "奥行長大", QString()},  // no frontage
        {1, 0, "高低", u("1.5ｍ高い")},
        {7, farm, "高低", u("等高")},
        {1, 0, "傾斜の角度", u("0度")},
        {1, 0, "接面街路との関係", u("二方路")},
        {8, 0, "管理の程度", u("良い")},
        {1, 0, "形状", QString()},  // "0" shows nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.komoku);
        GridModel grid;
        // Frontage and depth are passed as 0 and Setup is not called, so the texts can come from
        // nothing but the stored records.
        KijunKakuchiEditor ed(folder.osmira(), grid, c.kbn, c.owner ? c.owner : area, kKonzai, 0, 0);
        EXPECT_EQ(ed.GetHyoujunText(u(c.komoku)), c.expected);
    }
}

TEST_F(KijunKakuchiEditorTest, TheStandardDataOfTwoFieldItemsIsTypedAndKept) {
    const qint32 farm = folder.addArea(2, 7, u("田地"));
    standard("地積", "12", farm);
    auto ed = editor(7, u("田地"), 0, 0, farm);
    ASSERT_EQ(ed->gridName(), QStringLiteral("Spd_Den"));
    GridModel& g = ed->grid();
    // In this grid column 2 of row 6 accepts typing, and its text is stored in F_HYOUJUN_DATA.
    ASSERT_TRUE(g.userSetCellText(2, 6, u("電柱1本")));
    ASSERT_TRUE(ed->SaveKijun(false));
    EXPECT_EQ(stored(6, "F_HYOUJUN_DATA", farm).toString(), u("電柱1本"));
    // Row 2 shows a text derived from the parcel's 地積. It is not stored but built again on
    // opening, as the last check shows.
    EXPECT_EQ(stored(2, "F_HYOUJUN_DATA", farm).toString(), QString());

    auto again = editor(7, u("田地"), 0, 0, farm);
    EXPECT_EQ(again->grid().cellText(2, 6), u("電柱1本"));
    EXPECT_EQ(again->grid().cellText(2, 2), u("12ｱｰﾙ"));
}

TEST_F(KijunKakuchiEditorTest, PatternsCarryTypedCellsAndFlagsToAnotherAreaOfTheUse) {
    auto a = editor();
    GridModel& ga = a->grid();
    ga.userSetCellText(3, 2, QStringLiteral("100"));
    // Copies 100 to column 9 of row 3; the second call copies 300 to column 7 of row 2. The
    // pattern is expected to bring both copies along.
    a->CellChanged(3, 2);
    ga.userSetCellText(5, 2, QStringLiteral("300"));
    a->CellChanged(5, 2);
    ga.userSetCellText(3, 8, u("整形"));
    a->SwitchRow(KijunKakuchiEditor::Maguchi, true);
    ga.userSetCellText(3, 4, QStringLiteral("6.5"));
    // The underscore inside the name is deliberate, since the same character joins use and name in
    // the pattern's section.
    const QString name = u("駅前_北側");
    // One answer for each message box of the test, queued beforehand: registered, loaded, not
    // found, deleted, not found.
    for (int i = 0; i < 5; ++i)
        app.prompter().answer(vbOK);
    a->SavePattern(name);

    // Another area of the use, 20 m by 30 m, whose 奥行逓減 was typed by hand.
    const qint32 b = folder.addArea(2, 1, kKonzai);
    auto ed = editor(1, kKonzai, 20, 30, b);
    // The pattern holds 0 for this row, so loading must take back the hand entry, lock the row and
    // calculate it for this area.
    ed->SwitchRow(KijunKakuchiEditor::Teigen, true);
    ed->grid().setCellText(3, 9, u("古い"));
    ASSERT_TRUE(ed->LoadPattern(name));
    const GridModel& g = ed->grid();
    EXPECT_EQ(g.cellText(3, 2), QStringLiteral("100"));
    EXPECT_EQ(g.cellText(9, 3), QStringLiteral("100"));  // mirrored cells come with it
    EXPECT_EQ(g.cellText(7, 2), QStringLiteral("300"));
    EXPECT_EQ(g.cellText(3, 8), u("整形"));
    EXPECT_EQ(g.cellText(3, 9), QString());  // not in the pattern: emptied
    EXPECT_EQ(ed->Maguchiflg(), 1);
    EXPECT_EQ(Val(g.cellText(3, 4)), 6.5);
    EXPECT_FALSE(g.cellLock(3, 4));
    EXPECT_EQ(ed->Teigenflg(), 0);
    EXPECT_TRUE(g.cellLock(5, 5));
    EXPECT_EQ(Val(g.cellText(5, 5)), 45);  // 1.5 × 30: this area's depth
    EXPECT_EQ(Val(g.cellText(5, 7)), 2.25);  // 1.5 × (30 ÷ 20)

    const QString ini = KijunPatternFile();
    EXPECT_EQ(ReadIni(kKonzai + u("_駅前_北側"), u("間口狭小_FLG"), ini), QStringLiteral("1"));
    EXPECT_EQ(ReadIni(kKonzai + u("_駅前_北側"), u("奥行逓減_FLG"), ini), QStringLiteral("0"));
    EXPECT_EQ(ReadIni(kKonzai + u("_駅前_北側"), u("地積_1"), ini), QStringLiteral("100"));

    // Another use does not find it.
    auto other = editor(1, u("混在住宅地域"), 20, 30, b);
    // The section begins with the use, so the same name under another use is a different pattern,
    // even for the same area.
    EXPECT_FALSE(other->LoadPattern(name));

    ed->DeletePattern(name);
    EXPECT_FALSE(ed->LoadPattern(name));
    const QString missing = u("パターン登録がされてませんでした！");
    EXPECT_EQ(app.prompter().boxTexts(),
              (QStringList{u("登録しました。"), u("取得しました。"), missing, u("削除しました。"), missing}));
}

}  // namespace
}  // namespace pel
