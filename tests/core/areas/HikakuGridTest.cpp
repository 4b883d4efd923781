/*
 * Checks the grid that sets a similar area beside its comparables, and the criteria by which a
 * comparable is rated ordinary. The fixture creates a case with one transaction case, ties a
 * similar area to it and loads the grid; type() then plays the user by filling a cell and
 * reporting the change, after which the tests read both the cell and the ClsYouinAll model behind
 * the grid, which have to agree. Index 1 in that model is the similar area and 2 onward are the
 * comparables; rows 1 to 3 are headers and the items follow. Criteria rows must be in the database
 * before the grid is opened, because their column is filled on loading. The criteria text and its
 * comparison are also tested without a grid.
 */
#include "core/areas/HikakuGrid.h"

#include "core/areas/HikakuCriteria.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "support/FactorGridCells.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

using test::CaseFolder;
using test::KakusaCase;

// Items are found by condition and item name together, so these strings have to equal the names in
// the grid exactly.
const QString kGairo = QStringLiteral("街路条件");
const QString kKakuchi = QStringLiteral("画地条件");
const QString kKankyo = QStringLiteral("環境条件");
const QString kFutsu = QStringLiteral("普通");

// A case whose residential area has a similar area adopting one transaction case (T-7), with
// the criteria table of that case filled as each test needs.
class HikakuGridTest : public test::AppTest {
protected:
    // Declared before jirei because that member's initialiser already uses the case's folder;
    // members are initialised in the order they are declared.
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    // The numbers T, 0 and 7 with an empty date are repeated in similarOf(). That match is what
    // ties the similar area's slot to this comparable, so the two places have to change together.
    qint32 jirei = kase.folder.addComparable(CaseFolder::kToriJirei, QStringLiteral("T"), 0, 7, QString());

    qint32 similarOf(qint32 area) {
        return kase.folder.addSimilarArea(area, 1, CaseFolder::kToriJirei, QStringLiteral("T"), 0, 7, QString());
    }
    // The card's grid of the similar area, read.
    std::unique_ptr<HikakuGrid> opened(qint32 ruiji) {
        auto pane = std::make_unique<HikakuGrid>();
        // The order matters: the databases are set first, then the comparable whose criteria
        // apply, and the similar area is loaded last, when the criteria column needs both.
        pane->setUp(kase.folder.path(), kase.folder.osmira(), &kase.folder.hikaku(), CaseFolder::kToriJirei,
                    kase.hijun.hijunName());
        pane->setComparableCode(jirei);
        EXPECT_TRUE(pane->LoadRuiji(ruiji));
        return pane;
    }
    // A criteria row of the transaction case under the region kind.
    void addKijun(qint32 chiikiKbn, const QString& komoku, const QString& data1, const QString& data2 = QString(),
                  qint32 parent = 0) {
        // A parent of 0 means the fixture's own transaction case. The function returns nothing
        // because the ASSERT at its end needs a void function.
        ClsTKijunNintei row;
        row.Clear();
        // Every row gets the next free code, so several rows for the same item can stand side by
        // side, which the test of the latest row depends on.
        row.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(kase.folder.hikaku(), row.TableName()));
        row.setCOLDATA(QStringLiteral("F_HIKAKU_KBN"), CaseFolder::kToriJirei);
        row.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiikiKbn);
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), parent ? parent : jirei);
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), komoku);
        row.setCOLDATA(QStringLiteral("F_DATA1"), data1);
        row.setCOLDATA(QStringLiteral("F_DATA2"), data2);
        ASSERT_TRUE(row.InsertRec(kase.folder.hikaku()));
    }
    // The column comes first and the row second, as in the grid's own calls.
    static QString cell(HikakuGrid& g, qint32 col, qint32 row) { return g.grid().cellText(col, row); }
    static qint32 row(HikakuGrid& g, const QString& jyoken, const char* komoku) {
        return g.FindItemRow(jyoken, QString::fromUtf8(komoku));
    }
    // Types a text into a cell as the user does and hands it to the grid.
    static void type(HikakuGrid& g, qint32 col, qint32 r, const QString& text) {
        // Setting the text changes the grid alone; it is the call after it that lets the grid
        // update the model, the ratings and the totals. Tests that want a cell the model has not
        // heard of call setCellText() directly.
        g.grid().setCellText(col, r, text);
        g.Spd_CellChanged(col, r);
    }
};

// ---- Layout ----------------------------------------------------------------------------------------

// What the card computes is locked: the cells that take typing are the contents, ranks and
// decided differentials of the item rows, nothing else (no table differential or total).
TEST_F(HikakuGridTest, OnlyTheContentsRanksAndDecidedDifferentialsOfItemRowsTakeTyping) {
    auto pane = opened(similarOf(kase.area));
    // The helper returns the cells that accept typing without being entitled to it, so the list
    // has to be empty, and a failure prints its entries.
    const QStringList typed = test::typedCellsBeyondTheItems(pane->grid(), pane->youin());
    EXPECT_TRUE(typed.isEmpty()) << typed.join(u'|').toStdString();
}


TEST_F(HikakuGridTest, HeaderRowsNameBothRowsAndCarryTheButtons) {
    auto pane = opened(similarOf(kase.area));
    ClsYouinAll& y = pane->youin();
    // Two entries are the similar area and its single comparable, which the indexes 1 and 2 in the
    // table below rely on.
    ASSERT_EQ(y.TreeCnt(), 2);
    // Without this check an empty symbol would let the case for the comparable's number pass by
    // comparing nothing with nothing.
    ASSERT_FALSE(y.FugouStringFromIndex(2).isEmpty());
    struct Case {
        const char* name;
        qint32 col;
        qint32 row;
        QString text;
        qint16 type;  // 7 button (unlocked), 0 not checked
    };
    // Columns that belong to the similar area or a comparable are asked from the model, while 7
    // and 9 are fixed positions to the left. Each total starts at 100.00, since no differential
    // has been entered yet.
    const Case cases[] = {
        {"similar area's kind", y.HojyoColFromIndex(1), 1, QStringLiteral("類似地域"), 0},
        {"criteria column has no number", 9, 1, QString(), 0},
        {"comparable's kind", y.HojyoColFromIndex(2), 1, QStringLiteral("取引事例"), 0},
        {"comparable's number", y.DataColFromIndex(2), 1, y.FugouStringFromIndex(2), 0},
        {"similar area's clear", y.RankColFromIndex(1), 2, QStringLiteral("クリア"), 7},
        {"similar area's all normal", y.RankColFromIndex(1), 3, QStringLiteral("全普通"), 7},
        {"comparable's clear", y.RankColFromIndex(2), 2, QStringLiteral("クリア"), 7},
        {"comparable's all normal", y.RankColFromIndex(2), 3, QStringLiteral("全普通"), 7},
        {"comparable's copy", y.ShuseiKakusaColFromIndex(2), 2, QStringLiteral("複写"), 7},
        {"decided total", y.ShuseiKakusaColFromIndex(2), 3, QStringLiteral("100.00"), 0},
        {"table total", y.CalcKakusaColFromIndex(2), 3, QStringLiteral("100.00"), 0},
        {"standardisation", 7, 3, QStringLiteral("標準化補正"), 0},
        {"criteria header", 9, 0, QStringLiteral("認定基準表"), 0},
        {"comparable's content header", y.DataColFromIndex(2), 0, QStringLiteral("事例地の内容"), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pane->spd().CellValue(c.col, c.row).toString(), c.text) << c.name;
        // A button has to be unlocked as well as present, because a locked cell would not respond
        // to a click.
        if (c.type == 7) {
            EXPECT_EQ(pane->spd().CellType(c.col, c.row), 7) << c.name;
            EXPECT_FALSE(pane->spd().CellLock(c.col, c.row)) << c.name;
        }
    }

    GridModel& grid = pane->grid();
    EXPECT_TRUE(grid.colHidden(10)) << "the similar area's unit";
    EXPECT_EQ(pane->spd().ColWidth(9), 22);
    // The three header rows and the first seven columns stay in view while the rest scrolls, so
    // the item captions and the totals remain visible.
    EXPECT_EQ(grid.rowsFrozen(), 3);
    EXPECT_EQ(grid.colsFrozen(), 7);
    ClaSpread& spd = pane->spd();
    EXPECT_EQ(spd.CellBackColor(y.DataColFromIndex(2), 2), RGB(202, 244, 145));
    EXPECT_EQ(spd.CellForeColor(y.HojyoColFromIndex(1), 1), RGB(0, 0, 255));
    EXPECT_EQ(spd.CellBackColor(5, 3), vbGrayText);
    EXPECT_EQ(spd.CellForeColor(7, 3), vbWhite);
    EXPECT_EQ(spd.CellBackColor(y.ShuseiKakusaColFromIndex(2), 3), RGB(255, 0, 0));
    const qint32 width = row(*pane, kGairo, "幅員");
    qint32 total = width;
    // Walks down from the width row to the first row marked 合計 in column 4, the total of the same
    // condition. The loop has no other end, so it relies on that row being there.
    while (cell(*pane, 4, total) != QStringLiteral("合計"))
        ++total;
    EXPECT_TRUE(spd.CellLock(9, width));
    EXPECT_EQ(spd.CellBackColor(9, width), RGB(234, 234, 234));
    EXPECT_EQ(spd.CellForeColor(9, width), RGB(0, 0, 255));
    // The grey background belongs to item rows. A total row in the same column keeps its own
    // colour, so the colouring must not run down the whole column.
    EXPECT_NE(spd.CellBackColor(9, total), RGB(234, 234, 234)) << "total rows keep their colour";
    // The criteria cell is locked but still an edit cell with room for 255 characters, the kind
    // that suits joined texts such as 10 ～ 20.
    EXPECT_EQ(grid.cellType(9, width).kind, GridCellKind::Edit);
    EXPECT_EQ(grid.cellType(9, width).maxLength, 255);
}

TEST_F(HikakuGridTest, RowThreeShowsTheHundredBasedTotalsWithinTheTotalDigits) {
    auto pane = opened(similarOf(kase.area));
    ClsYouinAll& y = pane->youin();
    const qint32 decided = y.ShuseiKakusaColFromIndex(2);
    // The engine totals at two decimals (digit setting 3).
    ASSERT_EQ(y.TotalKetaFromTreeIndex(2), 3);
    const GridCellType& total = pane->grid().cellType(decided, 3);
    EXPECT_EQ(total.maxText, QStringLiteral("999.99"));
    EXPECT_EQ(total.minText, QStringLiteral("-999.99"));
    EXPECT_EQ(total.decimals, 2);

    const qint32 r = row(*pane, kGairo, "幅員");
    // A decided differential of -12.5 gives 100 - 12.5 = 87.50 in row 3. The table total stays at
    // 100.00, since only the decided column was typed into.
    type(*pane, decided, r, QStringLiteral("-12.5"));
    EXPECT_EQ(cell(*pane, decided, 3), QStringLiteral("87.50"));
    EXPECT_EQ(cell(*pane, y.CalcKakusaColFromIndex(2), 3), QStringLiteral("100.00"));
    qint32 subtotal = r;
    while (cell(*pane, 4, subtotal) != QStringLiteral("合計"))
        ++subtotal;
    EXPECT_EQ(Val(cell(*pane, decided, subtotal)), 87.5) << "the condition's total row";
    // The model keeps the plain sum of -12.5. The hundred is added only for display, in row 3 and
    // in the condition's total row, so code that reads the model must not expect 87.5.
    EXPECT_EQ(y.TotalShuseiKakusa(decided), -12.5);
}

TEST_F(HikakuGridTest, ARankOfTheSimilarAreaRewritesEveryComparablesTableDifferential) {
    const test::HijunItem haba{1, 1, KakusaCase::youto(), kGairo, QStringLiteral("幅員")};
    // The table holds -3 for a similar area rated 優る against a comparable rated 普通, the pair of
    // ranks typed further down.
    kase.hijun.setKakusa(haba, QStringLiteral("優る"), kFutsu, -3);
    kase.folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    const qint32 similar = similarOf(kase.area);
    // similarOf() adopts only the transaction case, so the second comparable is entered in its
    // slot by hand. Its numbers and date repeat those given to addComparable() above, otherwise
    // the model would not count three entries.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_KOUJI_NO1 = 'K', F_KOUJI_NO2 = 0, "
                                                "F_KOUJI_NO3 = 1, F_KOUJI_JITEN = '20240101' WHERE F_CODE = ?"),
                                 {similar});
    auto pane = opened(similar);
    ClsYouinAll& y = pane->youin();
    ASSERT_EQ(y.TreeCnt(), 3);
    const qint32 r = row(*pane, kGairo, "幅員");
    // The comparables are rated first, so that the similar area's rank is the last change. Both
    // differentials must then follow from a cell in another column: -3 each, and 100 - 3 = 97.00
    // in row 3.
    for (qint32 n = 2; n <= 3; ++n)
        type(*pane, y.RankColFromIndex(n), r, kFutsu);
    type(*pane, y.RankColFromIndex(1), r, QStringLiteral("優る"));
    for (qint32 n = 2; n <= 3; ++n) {
        EXPECT_EQ(Val(cell(*pane, y.CalcKakusaColFromIndex(n), r)), -3) << n;
        EXPECT_EQ(cell(*pane, y.CalcKakusaColFromIndex(n), 3), QStringLiteral("97.00")) << n;
    }
    // With both sides at 普通 there is nothing between them, and the cell becomes empty instead of
    // showing 0.
    type(*pane, y.RankColFromIndex(1), r, kFutsu);
    EXPECT_EQ(cell(*pane, y.CalcKakusaColFromIndex(3), r), QString()) << "no differential, an empty cell";
}

TEST_F(HikakuGridTest, ReadingAgainRebuildsTheGridWithoutDuplicatingIt) {
    const qint32 similar = similarOf(kase.area);
    auto pane = opened(similar);
    const int rows = pane->grid().MaxRows();
    const int cols = pane->grid().MaxCols();
    // Loading the same area into the same grid again must replace the rows and columns. If they
    // were appended, both counts would grow.
    ASSERT_TRUE(pane->LoadRuiji(similar));
    EXPECT_EQ(pane->grid().MaxRows(), rows);
    EXPECT_EQ(pane->grid().MaxCols(), cols);
    EXPECT_EQ(pane->tag(), QString::number(similar));
}

TEST_F(HikakuGridTest, AMissingSimilarAreaOrAreaIsReportedAndLeavesNoTag) {
    // The first code names a similar area whose own area does not exist; adding 1000 gives a code
    // for which there is no similar area at all. Both end in the same message.
    const qint32 orphan = similarOf(kase.area + 1000);
    for (const qint32 code : {orphan, orphan + 1000}) {
        HikakuGrid pane;
        pane.setUp(kase.folder.path(), kase.folder.osmira(), &kase.folder.hikaku(), 3, QString());
        app.prompter().answer(vbOK);
        EXPECT_FALSE(pane.LoadRuiji(code));
        EXPECT_EQ(app.prompter().boxes().last().text,
                  QStringLiteral("読み込もうとした類似地域符号は\r\n移動または削除されているため存在しません。"));
        // After a failed load the grid counts as empty: no tag, no guide text, and a card field
        // sent to it is ignored, although no item rows exist to receive it.
        EXPECT_TRUE(pane.tag().isEmpty());
        EXPECT_TRUE(pane.guideSuffix(QStringLiteral("x")).isEmpty());
        pane.CardToGrid(HikakuCardField::Fukuin, 6);  // nothing to write into
    }
}

TEST_F(HikakuGridTest, TheSymbolAndRegionOfTheSimilarAreaAreRead) {
    const qint32 similar = similarOf(kase.area);
    // Two kinds get a symbol in the same row, which shows that the kind selects the column: 3
    // reads the transaction slot and 1 the published point.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_TJIREI_01_FUGOU = ?, F_KOUJI_FUGOU = ? "
                                                "WHERE F_CODE = ?"),
                                 {QStringLiteral("取－１－イ"), QStringLiteral("公－１"), similar});
    EXPECT_EQ(HikakuGrid::ReadComparableSymbol(kase.folder.osmira(), similar, 3), QStringLiteral("取－１－イ"));
    EXPECT_EQ(HikakuGrid::ReadComparableSymbol(kase.folder.osmira(), similar, 1), QStringLiteral("公－１"));
    // No symbol and no such similar area both come back as an empty string without a message, so a
    // caller cannot tell the two apart.
    EXPECT_EQ(HikakuGrid::ReadComparableSymbol(kase.folder.osmira(), similar, 4), QString());
    EXPECT_EQ(HikakuGrid::ReadComparableSymbol(kase.folder.osmira(), similar + 99, 3), QString());
    auto pane = opened(similar);
    EXPECT_EQ(pane->comparableSymbol(), QStringLiteral("取－１－イ"));
    EXPECT_EQ(pane->chiikiKbn(), 1);
    EXPECT_EQ(pane->guideSuffix(KakusaCase::youto()), QStringLiteral("『住宅地域：標準住宅地域』"));
}

// ---- Header buttons ------------------------------------------------------------------------------------

TEST_F(HikakuGridTest, CopyTakesTheTableDifferentialOnlyWhereTheRankIsAList) {
    auto pane = opened(similarOf(kase.area));
    ClsYouinAll& y = pane->youin();
    const qint32 rank = y.RankColFromIndex(2);
    const qint32 calc = y.CalcKakusaColFromIndex(2);
    const qint32 decided = y.ShuseiKakusaColFromIndex(2);
    const qint32 list = row(*pane, kGairo, "幅員");
    qint32 plain = 0;
    // Looks for the first item row whose rank cell is not a list, which is cell type 8. Total rows
    // and rows without a caption in column 6 are passed over, and the search stops once a row is
    // found.
    for (qint32 r = 4; r <= pane->grid().MaxRows() && !plain; ++r)
        if (pane->spd().CellType(rank, r) != 8 && cell(*pane, 4, r) != QStringLiteral("合計") &&
            !cell(*pane, 6, r).isEmpty())
            plain = r;
    ASSERT_GT(plain, 0);
    // These go straight into the cells, and the model is not told. The 3 that arrives in the
    // decided column after Yes is therefore taken from the grid.
    pane->grid().setCellText(calc, list, QStringLiteral("3"));
    pane->grid().setCellText(calc, plain, QStringLiteral("-4"));
    pane->grid().setCellText(decided, plain, QStringLiteral("-7"));

    app.prompter().answer(vbNo);
    pane->Spd_ButtonClicked(decided, 2);
    EXPECT_EQ(Val(cell(*pane, decided, list)), 0) << "No changes nothing";
    app.prompter().answer(vbYes);
    pane->Spd_ButtonClicked(decided, 2);
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("計算格差を決定格差へコピーします。よろしいですか？"));
    // The list row takes over the 3, while the other row keeps its -7 in spite of the -4 beside
    // it. The copy also reaches the model, as the next check on 幅員 shows.
    EXPECT_EQ(Val(cell(*pane, decided, list)), 3);
    EXPECT_EQ(Val(cell(*pane, decided, plain)), -7);
    EXPECT_EQ(y.ShuseiKakusa(2, kGairo, QStringLiteral("幅員")), 3);
    // The copy leaves no cells selected.
    EXPECT_FALSE(pane->grid().hasSelection());
}

TEST_F(HikakuGridTest, AllNormalAndClearSpareLockedCellsAndTreatAspectAndHazardsByTheirRule) {
    auto pane = opened(similarOf(kase.area));
    ClsYouinAll& y = pane->youin();
    const qint32 rank = y.RankColFromIndex(2);
    const qint32 width = row(*pane, kGairo, "幅員");
    const qint32 locked = row(*pane, kGairo, "舗装");
    const qint32 aspect = row(*pane, kKakuchi, "方位");
    const qint32 hazard = row(*pane, kKankyo, "危険施設・処理施設等の有無");
    ASSERT_GT(locked, 0);
    ASSERT_GT(aspect, 0);
    ASSERT_GT(hazard, 0);
    // The rank is entered while the cell is still open and locked afterwards, so the buttons meet
    // a locked cell with a value worth keeping.
    type(*pane, rank, locked, QStringLiteral("劣る"));
    pane->spd().setCellLock(rank, locked, true);
    type(*pane, rank, aspect, QStringLiteral("南"));

    app.prompter().answer(vbYes);
    pane->Spd_ButtonClicked(rank, 3);
    EXPECT_EQ(app.prompter().boxes().last().text,
              QStringLiteral("ランクを「普通」へセットします。よろしいですか？"));
    struct Expect {
        const char* name;
        qint32 row;
        QString rank;
    };
    // All normal does not write 普通 everywhere: the aspect keeps its 南, because a direction has no
    // ordinary value, and the hazards get 無. The locked cell stays at 劣る.
    const Expect afterNormal[] = {
        {"a list cell", width, kFutsu},
        {"a locked cell", locked, QStringLiteral("劣る")},
        {"the aspect", aspect, QStringLiteral("南")},
        {"the hazards", hazard, QStringLiteral("無")},
    };
    for (const Expect& e : afterNormal) {
        EXPECT_EQ(cell(*pane, rank, e.row), e.rank) << e.name;
        EXPECT_EQ(y.RankValue(2, y.JyokenName(e.row), y.KomokuName(e.row)), e.rank) << e.name << " in the model";
    }

    app.prompter().answer(vbYes);
    pane->Spd_ButtonClicked(rank, 2);
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("ランクをクリアします。よろしいですか？"));
    // Clear has fewer exceptions. The aspect and the hazards are emptied like the list cell, and
    // only the locked cell keeps its rank.
    const Expect afterClear[] = {
        {"a list cell", width, QString()},
        {"a locked cell", locked, QStringLiteral("劣る")},
        {"the aspect", aspect, QString()},
        {"the hazards", hazard, QString()},
    };
    for (const Expect& e : afterClear) {
        EXPECT_EQ(cell(*pane, rank, e.row), e.rank) << e.name;
        EXPECT_EQ(y.RankValue(2, y.JyokenName(e.row), y.KomokuName(e.row)), e.rank) << e.name << " in the model";
    }

    app.prompter().answer(vbNo);
    pane->Spd_ButtonClicked(rank, 3);
    EXPECT_EQ(cell(*pane, rank, width), QString()) << "No changes nothing";
}

// ---- Card fields and cell entry -------------------------------------------------------------------

TEST_F(HikakuGridTest, CardFieldsNameTheirItemByRegionKind) {
    struct Case {
        const char* name;
        HikakuCardField field;
        qint32 chiikiKbn;
        QVariant value;
        const char* jyoken;
        const char* komoku;
        const char* expected;
    };
    // For kinds 7 and 8 the area is divided by 100 and cut to two decimals: 1234.5 becomes 12.345
    // and then 12.34, and 1239.99 becomes 12.3999 and then 12.39, where rounding would give 12.40.
    // Other kinds keep the figure as entered. A width left empty is passed on as 0.
    const Case cases[] = {
        {"width", HikakuCardField::Fukuin, 1, 6.0, "街路条件", "幅員", "6"},
        {"width of a villa area", HikakuCardField::Fukuin, 2, QStringLiteral("4.5"), "街路条件",
         "接面道路の系統構造等の状態", "4.5"},
        {"width of paddy fields", HikakuCardField::Fukuin, 7, 3, "交通・接近条件", "幅員", "3"},
        {"width of upland fields", HikakuCardField::Fukuin, 8, 3, "交通・接近条件", "幅員", "3"},
        {"width left empty", HikakuCardField::Fukuin, 1, QString(), "街路条件", "幅員", "0"},
        {"area", HikakuCardField::Chiseki, 1, 1234.5, "画地条件", "地積", "1234.5"},
        {"area of paddy fields in ares", HikakuCardField::Chiseki, 7, 1234.5, "画地条件", "地積", "12.34"},
        {"area of upland fields cut", HikakuCardField::Chiseki, 8, 1239.99, "画地条件", "地積", "12.39"},
        {"shape", HikakuCardField::Keijyou, 1, QStringLiteral("長方形"), "画地条件", "画地の形状・間口・奥行等",
         "長方形"},
        {"aspect", HikakuCardField::Houi, 6, QStringLiteral("南"), "画地条件", "方位", "南"},
        {"road kind", HikakuCardField::DouroSyurui, 1, QStringLiteral("市道"), "街路条件", "系統及び連続性", "市道"},
    };
    for (const Case& c : cases) {
        const HikakuCardTarget t = HikakuCardTargetOf(c.field, c.chiikiKbn, c.value);
        EXPECT_EQ(t.jyoken, QString::fromUtf8(c.jyoken)) << c.name;
        EXPECT_EQ(t.komoku, QString::fromUtf8(c.komoku)) << c.name;
        EXPECT_EQ(t.value, QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST_F(HikakuGridTest, APaddyFieldCardsAreaReachesTheComparableInAres) {
    const qint32 paddy = kase.addArea(7, QStringLiteral("田地地域"));
    auto pane = opened(similarOf(paddy));
    ClsYouinAll& y = pane->youin();
    // The card describes the comparable, so its value goes to index 2, into the cell and the model
    // alike. The similar area's column next to it has to stay untouched.
    pane->CardToGrid(HikakuCardField::Chiseki, 1234.5);
    const qint32 r = row(*pane, kKakuchi, "地積");
    ASSERT_GT(r, 0);
    EXPECT_EQ(cell(*pane, y.DataColFromIndex(2), r), QStringLiteral("12.34"));
    EXPECT_EQ(y.DataValue(2, kKakuchi, QStringLiteral("地積")), QStringLiteral("12.34"));
    EXPECT_EQ(cell(*pane, y.DataColFromIndex(1), r), QString()) << "the similar area's column shows criteria";
}

TEST_F(HikakuGridTest, EnteringACellNamesItAndMarksItsItem) {
    // Declared before the grid because the callback holds a reference to it, and so it outlives
    // the grid that may call it.
    QString status;
    auto pane = opened(similarOf(kase.area));
    pane->setStatusBar([&](const QString& s) { status = s; });
    ClsYouinAll& y = pane->youin();
    const qint32 r = row(*pane, kGairo, "幅員");
    const qint32 rank = y.RankColFromIndex(2);
    // The arguments are the row being left, then the column and row being entered. False lets the
    // move go ahead. Entering marks the captions in columns 6 and 7 of the item in red.
    EXPECT_FALSE(pane->Spd_LeaveCell(1, rank, r));
    EXPECT_EQ(status, QStringLiteral("街路条件：幅員 (取引事例：") + y.FugouStringFromIndex(2) + QStringLiteral(")"));
    EXPECT_EQ(pane->spd().CellForeColor(6, r), vbRed);
    EXPECT_EQ(pane->spd().CellForeColor(7, r), vbRed);
    // The row being left has to be passed correctly, since it is the one set back to black.
    pane->Spd_LeaveCell(r, rank, r + 1);
    EXPECT_EQ(pane->spd().CellForeColor(7, r), vbBlack);
    // A header row has no item, so the status starts with the comparable's kind and symbol instead
    // of a condition name.
    pane->Spd_LeaveCell(r + 1, y.DataColFromIndex(2), 1);
    EXPECT_TRUE(status.startsWith(QStringLiteral("取引事例：") + y.FugouStringFromIndex(2) + QStringLiteral("：")))
        << status.toStdString();
    // The rank menu is offered only in the rank column of an item row. Row 2 of the same column is
    // the clear button, and the content column has no ranks.
    EXPECT_TRUE(pane->RankMenuAt(rank, r));
    EXPECT_FALSE(pane->RankMenuAt(rank, 2)) << "a button";
    EXPECT_FALSE(pane->RankMenuAt(y.DataColFromIndex(2), r));
}

// ---- Criteria ---------------------------------------------------------------------------------------

TEST_F(HikakuGridTest, TheCriteriaTextOfAnItemJoinsItsValuesByItsRule) {
    struct Case {
        const char* name;
        qint32 chiikiKbn;
        const char* caption;
        bool second;
        const char* stored;  // F_KOMOKU_NAME of the row
        const char* data1;
        const char* data2;
        const char* expected;
    };
    // Two values are joined by ～ unless the item has its own rule: forest aspect uses a wide
    // space, a level is written as number, m and word, and flood risk of kind 7 gives one value
    // per call, chosen by the flag. Some captions differ from the name stored in the table and are
    // translated before the search. A quote in a name must not upset the look-up.
    const Case cases[] = {
        {"range", 1, "幅員", false, "幅員", "10", "20", "10 ～ 20"},
        {"a word only", 1, "幅員", false, "幅員", "普通", "", "普通"},
        {"both blank", 1, "幅員", false, "幅員", " ", " ", ""},
        {"aspect of forest land", 6, "方位", false, "方位", "南", "東", "南\u3000東"},
        {"aspect elsewhere", 1, "方位", false, "方位", "南", "東", "南 ～ 東"},
        {"level", 1, "高低", false, "高低 \u3000等高～", "1.5", "等高", "1.5m等高"},
        {"level without its word", 1, "高低", false, "高低 \u3000等高～", "1.5", "", "1.5m"},
        {"paving of industrial areas", 4, "舗装", false, "舗装", "有", "良", "有"},
        {"flood risk, first", 7, "水害の危険性", false, "水害の危険性", "有", "小", "有"},
        {"flood risk, second", 7, "水害の危険性", true, "水害の危険性", "有", "小", "小"},
        {"hazard elsewhere", 1, "災害の危険性", true, "災害の危険性", "有", "小", "有 ～ 小"},
        {"renamed", 1, "公共施設との接近性", false, "幼稚園、小学校、公園、病院、官公署等へ接近性", "500", "", "500"},
        {"renamed road", 1, "道路の位置・規模・系統等", false, "道路の位置、規模、系統等", "良", "", "良"},
        {"renamed lot", 1, "画地の形状・間口・奥行等", false, "画地の形状、間口、奥行等", "整形", "", "整形"},
        {"renamed use", 5, "用途的地域等", false, "用途地域", "一住", "", "一住"},
        {"renamed ground", 1, "地盤の高低等", false, "地盤の高低、地質、地勢等", "良", "", "良"},
        {"a quote in the name", 1, "O'Neil", false, "O'Neil", "a", "", "a"},
        {"no row", 1, "間口", false, "奥行", "1", "2", ""},
    };
    for (const Case& c : cases) {
        // All cases share one comparable, so a row left from the round before could answer for the
        // next one.
        kase.folder.hikaku().execute(QStringLiteral("DELETE FROM T_KIJUN_NINTEI"));
        addKijun(c.chiikiKbn, QString::fromUtf8(c.stored), QString::fromUtf8(c.data1), QString::fromUtf8(c.data2));
        const HikakuCriteria criteria(kase.folder.hikaku(), CaseFolder::kToriJirei, c.chiikiKbn, jirei);
        EXPECT_EQ(criteria.KijunText(QString::fromUtf8(c.caption), c.second), QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST_F(HikakuGridTest, OnlyTheComparablesLatestRowOfItsRegionKindCounts) {
    // Both rows fit the item, but the later one counts as a whole: the text is 5 ～ 8, with no part
    // of 4 and 6. The other two rows differ in the region kind and in the parent and must not be
    // picked up.
    addKijun(1, QStringLiteral("幅員"), QStringLiteral("4"), QStringLiteral("6"));
    addKijun(1, QStringLiteral("幅員"), QStringLiteral("5"), QStringLiteral("8"));
    addKijun(2, QStringLiteral("幅員"), QStringLiteral("1"));
    addKijun(1, QStringLiteral("間口"), QStringLiteral("9"), QString(), jirei + 1);
    const HikakuCriteria criteria(kase.folder.hikaku(), CaseFolder::kToriJirei, 1, jirei);
    EXPECT_EQ(criteria.KijunText(QStringLiteral("幅員")), QStringLiteral("5 ～ 8"));
    EXPECT_EQ(criteria.KijunText(QStringLiteral("間口")), QString()) << "another comparable's row";
    // The comparable code is the same and only the kind differs, because codes of different kinds
    // come from different tables and may coincide.
    const HikakuCriteria points(kase.folder.hikaku(), CaseFolder::kKouji, 1, jirei);
    EXPECT_EQ(points.KijunText(QStringLiteral("幅員")), QString()) << "another comparable kind";
}

TEST_F(HikakuGridTest, ARangeIncludesItsLowerAndExcludesItsUpperBound) {
    struct Case {
        const char* kijun;
        const char* data;
        bool met;
    };
    // The lower bound counts and the upper does not, so 10 and 15 meet 10 ～ 20, but 20 does not. A
    // comma is dropped before the number is read, which makes 15 of 1,5. Text without two bounds
    // has to match exactly: a trailing space fails, and ～20 is met only by itself. Empty criteria
    // are not met even by empty content.
    const Case cases[] = {
        {"10 ～ 20", "10", true},  {"10 ～ 20", "15", true},     {"10 ～ 20", "20", false},
        {"10 ～ 20", "9.9", false}, {"10 ～ 20", "1,5", true},  {"普通", "普通", true},
        {"普通", "普通 ", false},   {"～20", "～20", true},       {"～20", "5", false},
        {"", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HikakuCriteriaMet(QString::fromUtf8(c.kijun), QString::fromUtf8(c.data)), c.met)
            << c.kijun << " / " << c.data;
    // Outer spaces and the unit go, leaving the number and the word as separate parts to compare.
    const KijunKouteiParts parts = SplitKijunKoutei(QStringLiteral(" 1.5 m 等高 "));
    EXPECT_EQ(parts.number, 1.5);
    EXPECT_EQ(parts.word, QStringLiteral("等高"));
}

TEST_F(HikakuGridTest, TheCriteriaColumnRatesTheComparableOrdinaryWithinItsRange) {
    // One item has a range and one a single word, so both ways of comparing are tried through the
    // grid. The frontage has no criteria and must stay unrated whatever is typed.
    addKijun(1, QStringLiteral("幅員"), QStringLiteral("10"), QStringLiteral("20"));
    addKijun(1, QStringLiteral("舗装"), QStringLiteral("有"));
    auto pane = opened(similarOf(kase.area));
    ClsYouinAll& y = pane->youin();
    const qint32 data = y.DataColFromIndex(2);
    const qint32 rank = y.RankColFromIndex(2);
    const qint32 width = row(*pane, kGairo, "幅員");
    const qint32 paving = row(*pane, kGairo, "舗装");
    const qint32 frontage = row(*pane, kKakuchi, "間口");
    EXPECT_EQ(cell(*pane, 9, width), QStringLiteral("10 ～ 20"));
    EXPECT_EQ(cell(*pane, 9, paving), QStringLiteral("有"));
    EXPECT_EQ(cell(*pane, 9, frontage), QString()) << "an item without criteria";

    struct Case {
        int row;
        const char* content;
        const char* rank;
    };
    const Case cases[] = {
        {width, "10", "普通"}, {width, "15", "普通"}, {width, "20", ""},
        {paving, "有", "普通"}, {paving, "無", ""},   {frontage, "10", ""},
    };
    for (const Case& c : cases) {
        // The rank is emptied and reported first, since a 普通 left by the case before would hide
        // whether the new content was rated at all.
        pane->grid().setCellText(rank, c.row, QString());
        pane->Spd_CellChanged(rank, c.row);
        type(*pane, data, c.row, QString::fromUtf8(c.content));
        EXPECT_EQ(cell(*pane, rank, c.row), QString::fromUtf8(c.rank)) << c.content;
        EXPECT_EQ(y.RankValue(2, y.JyokenName(c.row), y.KomokuName(c.row)), QString::fromUtf8(c.rank))
            << c.content << " in the model";
    }
}

TEST_F(HikakuGridTest, TheFacilitiesCriteriaStandOnTheirRankRowAndRateTheDerivedAverage) {
    // Stored under the long name of the table, which differs from the grid's caption 公共施設等の接近性 for
    // the same item.
    addKijun(1, QStringLiteral("幼稚園、小学校、公園、病院、官公署等へ接近性"), QStringLiteral("100"),
             QStringLiteral("500"));
    auto pane = opened(similarOf(kase.area));
    ClsYouinAll& y = pane->youin();
    const QString kousetsu = QStringLiteral("交通・接近条件");
    const qint32 first = row(*pane, kousetsu, "幼稚園、小学校-距離");
    const qint32 average = row(*pane, kousetsu, "公共施設等の接近性");
    ASSERT_GT(first, 0);
    ASSERT_GT(average, first);
    EXPECT_EQ(cell(*pane, 9, first), QString());
    EXPECT_EQ(cell(*pane, 9, average), QStringLiteral("100 ～ 500")) << "the row of the rank list";

    const qint32 data = y.DataColFromIndex(2);
    // Each distance gets the same 200, so the average is 200 however many rows there are. It lies
    // within 100 ～ 500, and the average row is rated although nobody typed into it.
    for (qint32 r = first; r < average; ++r)
        type(*pane, data, r, QStringLiteral("200"));
    ASSERT_EQ(NzVal(cell(*pane, data, average)), 200) << "the model derives the average";
    EXPECT_EQ(cell(*pane, y.RankColFromIndex(2), average), kFutsu);
}

TEST_F(HikakuGridTest, TheLevelIsRatedWithItsDistance) {
    addKijun(1, QStringLiteral("高低 \u3000等高～"), QStringLiteral("1.5"), QStringLiteral("等高"));
    auto pane = opened(similarOf(kase.area));
    ClsYouinAll& y = pane->youin();
    const qint32 data = y.DataColFromIndex(2);
    const qint32 rank = y.RankColFromIndex(2);
    const qint32 distance = row(*pane, kKakuchi, "高低-接面距離");
    const qint32 level = row(*pane, kKakuchi, "高低");
    // The distance sits directly above the level it belongs to, and rating either of them needs
    // the other row.
    ASSERT_EQ(level, distance + 1);
    EXPECT_EQ(cell(*pane, 9, level), QStringLiteral("1.5m等高")) << "on the row of the rank list";
    EXPECT_EQ(cell(*pane, 9, distance), QString());

    // Both parts have to fit 1.5m等高. With the distance right, 高い leaves the level unrated, and 等高
    // then makes it ordinary.
    type(*pane, data, distance, QStringLiteral("1.5"));
    type(*pane, data, level, QStringLiteral("高い"));
    EXPECT_EQ(cell(*pane, rank, level), QString());
    type(*pane, data, level, QStringLiteral("等高"));
    EXPECT_EQ(cell(*pane, rank, level), kFutsu);

    // Clears the rating just earned, so that the second half can show it coming back from a change
    // of the distance alone: 2 does not fit, 1.5 does.
    pane->grid().setCellText(rank, level, QString());
    pane->Spd_CellChanged(rank, level);
    type(*pane, data, distance, QStringLiteral("2"));
    EXPECT_EQ(cell(*pane, rank, level), QString());
    type(*pane, data, distance, QStringLiteral("1.5"));
    EXPECT_EQ(cell(*pane, rank, level), kFutsu) << "the distance rates the level below it";
}

TEST_F(HikakuGridTest, PaddyFieldManagementTakesTheLowerWordForBothSides) {
    const qint32 paddy = kase.addArea(7, QStringLiteral("田地地域"));
    // Two words are stored, but for this item only the first, 適正, is shown and used; the 普通 beside
    // it does not appear.
    addKijun(7, QStringLiteral("管理の程度"), QStringLiteral("適正"), QStringLiteral("普通"));
    addKijun(7, QStringLiteral("水害の危険性"), QStringLiteral("有"), QStringLiteral("小"));
    auto pane = opened(similarOf(paddy));
    ClsYouinAll& y = pane->youin();
    qint32 management = 0;
    // Searches column 6 for the trimmed caption, because only the item's name is known here. The
    // condition and exact item name are then taken from the model for the row found.
    for (qint32 r = 4; r <= pane->grid().MaxRows() && !management; ++r)
        if (Trim(cell(*pane, 6, r)) == QStringLiteral("管理の程度"))
            management = r;
    ASSERT_GT(management, 0);
    const QString jyoken = y.JyokenName(management);
    const QString komoku = y.KomokuName(management);
    EXPECT_EQ(cell(*pane, 9, management), QStringLiteral("適正"));
    // Loading the grid fills the word in as content on both sides, in the cell and in the model,
    // without anything being typed.
    EXPECT_EQ(y.DataValue(1, jyoken, komoku), QStringLiteral("適正")) << "the similar area's content";
    EXPECT_EQ(cell(*pane, y.DataColFromIndex(2), management), QStringLiteral("適正"));
    EXPECT_EQ(y.DataValue(2, jyoken, komoku), QStringLiteral("適正")) << "the comparable's content";

    // Flood risk takes up two rows, and each shows one of the two stored values on its own instead
    // of a joined 有 ～ 小.
    const qint32 flood = row(*pane, QStringLiteral("自然的条件"), "水害の危険性-区分");
    ASSERT_GT(flood, 0);
    EXPECT_EQ(cell(*pane, 9, flood), QStringLiteral("有"));
    EXPECT_EQ(cell(*pane, 9, flood + 1), QStringLiteral("小")) << "the second value under 有";
}

}  // namespace
}  // namespace pel
