/*
 * Drives the differential sheet against real case folders, from opening and typing to totals,
 * buttons, saving, closing and rank derivation. A test opens a sheet in a mode, loads a record,
 * then types into a cell or calls a command, and compares the grid, the factor model behind it and
 * the stored rows. Tree row 1 is the standard site, the rows after it the compared sites. Answers
 * to message boxes are queued before the call that shows them. The remaining-land flag lives in
 * the application context, so it is set before a sheet opens and reset afterwards.
 */
#include "core/differential/KakusaSheet.h"

#include "support/FactorGridCells.h"
#include "support/KakusaCase.h"
#include "support/KijunFixture.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"
#include "support/YouinSetteiAccess.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/differential/KijunGrid.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/db/TransactionAcross.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/reference/ClsTHijunMain.h"

#include <QFile>
#include <functional>
#include <map>
#include <sqlite3.h>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace pel {
namespace {

using test::CaseFolder;
using test::KakusaCase;

// Rows are looked up by condition and item name together, so these two conditions accompany the
// item names below.
const QString kGairo = QStringLiteral("街路条件");
const QString kKakuchi = QStringLiteral("画地条件");

class KakusaSheetTest : public test::AppTest {
protected:
    KakusaCase kase{app.path(QStringLiteral("Case"))};

    // A sheet on the case in the mode, the area opened.
    std::unique_ptr<KakusaSheet> opened(qint32 mode, qint32 code = 0, qint32 zanchiCode = 0) {
        auto sheet = std::make_unique<KakusaSheet>();
        EXPECT_TRUE(sheet->Open(kase.folder.path(), mode, 0, zanchiCode));
        // Code 0 stands for the case's own area. The checks are non-fatal, so after a failed open
        // or load the sheet is still returned and the test goes on.
        EXPECT_TRUE(sheet->LoadKakusa(code ? code : kase.area));
        return sheet;
    }
    static QString cell(KakusaSheet& s, qint32 col, qint32 row) { return s.grid().cellText(col, row); }
    // The first three rows are titles, so callers take a result above 3 as proof that the item was
    // found.
    static qint32 row(KakusaSheet& s, const QString& jyoken, const char* komoku) {
        return s.FindItemRow(jyoken, QString::fromUtf8(komoku));
    }
    // Types a text into a cell as the user does and hands it to the sheet.
    static void type(KakusaSheet& s, qint32 col, qint32 r, const QString& text) {
        // The text must be in the grid first: Spd_CellChanged() receives only the position and has
        // to read the cell itself. Tests that write with setCellText() alone do so to keep the
        // handler from running.
        s.grid().setCellText(col, r, text);
        s.Spd_CellChanged(col, r);
    }
    // A similar area of the case's area adopting a published point, for mode 3.
    qint32 addSimilarArea() {
        // The key K, 0, 1, 20240101 appears in both calls, since it is what ties the similar area
        // to its published point. In the title rows the point then reads K-1.
        kase.folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
        return kase.folder.addSimilarArea(kase.area, 1, CaseFolder::kKouji, QStringLiteral("K"), 0, 1,
                                          QStringLiteral("20240101"));
    }
};

// ---- Title rows ------------------------------------------------------------------------------------

TEST_F(KakusaSheetTest, TitleRowsNameEverySiteAndCarryTheButtonsOfTheMode) {
    struct Case {
        const char* name;
        qint32 mode;
        bool zanchi;
        qint32 site;  // tree row
        int which;    // 0 aux, 1 content, 3 rank, 4 decided
        qint32 row;   // 0 header
        const char* text;
        qint16 type;  // ClaSpread's cell-type code, 0 = not checked
    };
    // The same cell changes its meaning with the mode. Row 3 of the second site's content column
    // holds 標準地を複写 in mode 2 and 買収地より取得 for a remaining parcel, and row 2 of its auxiliary column
    // names the price in mode 3.
    const Case cases[] = {
        {"mode 1 standard header", 1, false, 1, 1, 0, "標準地の内容", 0},
        {"mode 1 parcel header", 1, false, 3, 1, 0, "買収地の内容 2", 0},
        {"mode 1 parcel kind", 1, false, 2, 0, 1, "買収地", 0},
        {"mode 1 parcel number", 1, false, 3, 1, 1, "A2", 0},
        {"mode 1 clear", 1, false, 1, 3, 2, "クリア", 7},
        {"mode 1 all normal", 1, false, 2, 3, 3, "全普通", 7},
        {"mode 1 copy", 1, false, 2, 4, 2, "複写", 7},
        {"mode 1 total", 1, false, 2, 4, 3, "100.00", 2},
        {"mode 1 price", 1, false, 2, 1, 2, "50000", 2},
        {"remaining header", 1, true, 2, 1, 0, "残地の内容", 0},
        {"remaining takes over", 1, true, 2, 1, 3, "買収地より取得", 7},
        {"mode 3 area header", 3, false, 1, 1, 0, "標準地", 0},
        {"mode 3 similar header", 3, false, 2, 1, 0, "類似地域(a)", 0},
        {"mode 3 similar number", 3, false, 2, 1, 1, "K-1", 0},
        {"mode 3 price word", 3, false, 2, 0, 2, "算定価格", 0},
        {"mode 3 area price word", 3, false, 1, 0, 2, "比準価格", 0},
        {"mode 2 kind not shown", 2, false, 2, 0, 1, "", 0},
        {"mode 2 number", 2, false, 2, 1, 1, "公示:K-1", 0},
        {"mode 2 copies the standard", 2, false, 2, 1, 3, "標準地を複写", 7},
        {"mode 2 copy", 2, false, 2, 4, 2, "複写", 7},
    };
    const qint32 similar = addSimilarArea();
    for (const Case& c : cases) {
        // Set before opened() runs, because the flag decides whether the sheet loads the acquired
        // or the remaining parcels.
        AppContext::current().setZanchiMode(c.zanchi);
        // Mode 2 loads a similar area, so it needs that area's code; the other modes pass 0 and
        // get the case's own area.
        auto sheet = opened(c.mode, c.mode == 2 ? similar : 0);
        ClsYouinAll& y = sheet->youin();
        // The columns of a site lie side by side starting at its auxiliary column, so which is a
        // plain offset: 1 reaches the content, 3 the rank and 4 the decided differential.
        const qint32 col = y.HojyoColFromIndex(c.site) + c.which;
        EXPECT_EQ(sheet->spd().CellValue(col, c.row).toString(), QString::fromUtf8(c.text)) << c.name;
        if (c.type) {
            EXPECT_EQ(sheet->spd().CellType(col, c.row), c.type) << c.name;
        }
        // Type 7 is a button. It must be unlocked to take a click, while the cells around it in
        // the title rows are closed to typing.
        if (c.type == 7) {
            EXPECT_FALSE(sheet->spd().CellLock(col, c.row)) << c.name;
        }
    }
    // The context outlives this loop, so the flag is put back for whatever opens a sheet next.
    AppContext::current().setZanchiMode(false);
}

TEST_F(KakusaSheetTest, TitleRowsAreColouredFrozenAndBoundedByTheTotalDigits) {
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    ClaSpread& spd = sheet->spd();
    EXPECT_EQ(spd.CellBackColor(y.DataColFromIndex(1), 1), RGB(239, 235, 143));
    EXPECT_EQ(spd.CellBackColor(y.DataColFromIndex(2), 2), RGB(202, 244, 145));
    EXPECT_EQ(spd.CellForeColor(y.HojyoColFromIndex(2), 1), RGB(0, 0, 255));
    EXPECT_EQ(spd.CellBackColor(5, 3), vbGrayText);
    EXPECT_EQ(sheet->grid().rowsFrozen(), 3);
    // The frozen part ends one column before the second site's auxiliary column, which keeps the
    // standard site in view while the compared sites scroll.
    EXPECT_EQ(sheet->grid().colsFrozen(), y.HojyoColFromIndex(2) - 1);
    // The engine totals at two decimals (digit setting 3).
    const GridCellType& total = sheet->grid().cellType(y.ShuseiKakusaColFromIndex(2), 3);
    EXPECT_EQ(total.maxText, QStringLiteral("999.99"));
    EXPECT_EQ(total.minText, QStringLiteral("-999.99"));
    EXPECT_EQ(total.decimals, 2);
    EXPECT_FALSE(total.money);
    EXPECT_EQ(spd.CellBackColor(y.ShuseiKakusaColFromIndex(2), 3), RGB(255, 0, 0));
    // The price cell takes whole amounts of up to twelve digits and is marked as money, unlike the
    // total below it.
    const GridCellType& price = sheet->grid().cellType(y.DataColFromIndex(2), 2);
    EXPECT_EQ(price.maxText, QStringLiteral("999999999999"));
    EXPECT_TRUE(price.money);
}

TEST_F(KakusaSheetTest, TheTotalCellsTakeTheBoundsOfTheirRowsDigitSetting) {
    struct Case {
        qint32 keta;
        const char* max;
        qint32 decimals;
    };
    // The setting counts one more than the decimals: 1 gives 999 with none, 2 gives 999.9 and 5
    // gives 999.9999. The lower bound is the same figure with a minus sign.
    const Case cases[] = {{1, "999", 0}, {2, "999.9", 1}, {3, "999.99", 2}, {4, "999.999", 3}, {5, "999.9999", 4}};
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    for (const Case& c : cases) {
        // The setting is changed in the model of tree row 2 alone. SetSpd() must follow, since it
        // carries the setting into the cell types of both total columns.
        YouinSetteiAccess::settei(y, 2).setTotalKeta(c.keta);
        sheet->SetSpd();
        for (const qint32 col : {y.ShuseiKakusaColFromIndex(2), y.CalcKakusaColFromIndex(2)}) {
            const GridCellType& total = sheet->grid().cellType(col, 3);
            EXPECT_EQ(total.maxText, QString::fromUtf8(c.max)) << c.keta;
            EXPECT_EQ(total.minText, QStringLiteral("-") + QString::fromUtf8(c.max)) << c.keta;
            EXPECT_EQ(total.decimals, c.decimals) << c.keta;
        }
        // The next parcel keeps the default two decimals.
        EXPECT_EQ(sheet->grid().cellType(y.ShuseiKakusaColFromIndex(3), 3).decimals, 2) << c.keta;
    }
}

TEST_F(KakusaSheetTest, OpenedWithARemainingParcelOnlyThatParcelsGroupShows) {
    AppContext::current().setZanchiMode(true);
    auto sheet = opened(1, kase.area, kase.remaining2);
    ClsYouinAll& y = sheet->youin();
    ASSERT_EQ(y.TreeCnt(), 3);
    const qint32 other = y.TreeIndex(kase.remaining1);
    const qint32 chosen = y.TreeIndex(kase.remaining2);
    // The hidden group runs from the content column to the table differential column. The
    // auxiliary column lies before it and is therefore compared separately, with the one of the
    // standard site.
    for (qint32 c = y.DataColFromIndex(other); c <= y.CalcKakusaColFromIndex(other); ++c)
        EXPECT_TRUE(sheet->grid().colHidden(c)) << c;
    EXPECT_EQ(sheet->grid().colHidden(y.HojyoColFromIndex(other)), sheet->grid().colHidden(y.HojyoColFromIndex(1)))
        << "the auxiliary column keeps the layout's own state";
    EXPECT_FALSE(sheet->grid().colHidden(y.DataColFromIndex(chosen)));
    EXPECT_FALSE(sheet->grid().colHidden(y.RankColFromIndex(chosen)));
    AppContext::current().setZanchiMode(false);
}

// ---- Totals and sinks ------------------------------------------------------------------------------

TEST_F(KakusaSheetTest, TotalsShowHundredBasedAndATableDifferentialOfZeroAnEmptyCell) {
    // The table entry is stored before the sheet opens: a standard site rated 普通 against a
    // compared site rated 優る gives 2.5.
    const test::HijunItem haba{1, 1, KakusaCase::youto(), kGairo, QStringLiteral("幅員")};
    kase.hijun.setKakusa(haba, QStringLiteral("普通"), QStringLiteral("優る"), 2.5);
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    const qint32 r = row(*sheet, kGairo, "幅員");
    ASSERT_GT(r, 3);

    // The total is 100 plus the decided differentials, so -5 gives 95 and the price becomes 50000
    // × 95 / 100 = 47500. The table differential total has its own column and stays at 100.
    type(*sheet, y.ShuseiKakusaColFromIndex(2), r, QStringLiteral("-5"));
    EXPECT_EQ(Val(cell(*sheet, y.ShuseiKakusaColFromIndex(2), 3)), 95);
    EXPECT_EQ(Val(cell(*sheet, y.CalcKakusaColFromIndex(2), 3)), 100);
    EXPECT_EQ(Val(cell(*sheet, y.DataColFromIndex(2), 2)), 47500) << "the parcel's price follows its total";
    // Walks down from the item to the first row marked 合計 in column 4, which is the subtotal of
    // the item's condition. A result of 0 would mean that none was found.
    const qint32 subtotal = [&] {
        for (qint32 i = r; i <= sheet->grid().MaxRows(); ++i)
            if (cell(*sheet, 4, i) == QStringLiteral("合計"))
                return i;
        return 0;
    }();
    EXPECT_EQ(Val(cell(*sheet, y.ShuseiKakusaColFromIndex(2), subtotal)), 95);

    type(*sheet, y.RankColFromIndex(2), r, QStringLiteral("優る"));
    EXPECT_EQ(Val(cell(*sheet, y.CalcKakusaColFromIndex(2), r)), 2.5);
    // Equal ranks have a differential of 0, and the cell then stays empty. The text itself is
    // compared here, because Val() would read an empty cell and a typed 0 alike.
    type(*sheet, y.RankColFromIndex(2), r, QStringLiteral("普通"));
    EXPECT_EQ(cell(*sheet, y.CalcKakusaColFromIndex(2), r), QString());

    // A differential typed as text that is no number counts 0.
    type(*sheet, y.ShuseiKakusaColFromIndex(2), r, QString());
    EXPECT_EQ(Val(cell(*sheet, y.ShuseiKakusaColFromIndex(2), 3)), 100);
}

TEST_F(KakusaSheetTest, TheModelsEventsRewriteTheirCells) {
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    const qint32 data = y.DataColFromIndex(1);
    // Frontage 10 and depth 25 make the model derive 25 / 10 = 2.5 for 奥行/間口, and its change event
    // brings the figure into a cell nobody typed in.
    type(*sheet, data, row(*sheet, kKakuchi, "間口"), QStringLiteral("10"));
    type(*sheet, data, row(*sheet, kKakuchi, "奥行"), QStringLiteral("25"));
    EXPECT_EQ(Val(cell(*sheet, data, row(*sheet, kKakuchi, "奥行/間口"))), 2.5) << "a derived content is shown";

    const qint32 r = row(*sheet, kGairo, "幅員");
    // The value goes into the model first and the handler is then called by hand, so the data
    // flows from model to grid, the reverse of type(). The handler gets only the tree row and the
    // names and must fetch the rank itself.
    y.setRankValue(2, kGairo, QStringLiteral("幅員"), QStringLiteral("劣る"));
    sheet->pr_obYouin_ChangeRank(2, kGairo, QStringLiteral("幅員"));
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(2), r), QStringLiteral("劣る"));
    // Names that find no row and a row index of 0 change nothing.
    sheet->pr_obYouin_ChangeRank(0, kGairo, QStringLiteral("幅員"));
    sheet->pr_obYouin_ChangeData(2, kGairo, QStringLiteral("存在しない項目"));
}

// What the sheet computes is locked: on every sheet the cells that take typing are the contents,
// ranks and decided differentials of the item rows, nothing else (no table differential, total,
// price or title cell, whose figure the next recomputation would replace).
TEST_F(KakusaSheetTest, OnlyTheContentsRanksAndDecidedDifferentialsOfItemRowsTakeTyping) {
    // The regional sheet shows similar areas as its compared sites, so one is added to give mode 3
    // a second tree row; mode 1 has the parcels of the case.
    addSimilarArea();
    for (const qint32 mode : {1, 3}) {
        auto sheet = opened(mode);
        // The helper returns the cells that accept typing without being item cells. An empty list
        // is the pass, and a failure prints the list with the mode.
        const QStringList typed = test::typedCellsBeyondTheItems(sheet->grid(), sheet->youin());
        EXPECT_TRUE(typed.isEmpty()) << "mode " << mode << ": " << typed.join(u'|').toStdString();
    }
}

// Every decided differential the sheet takes is what a save stores and the next opening shows.
TEST_F(KakusaSheetTest, EveryDecidedDifferentialTypedIsShownAgainAfterASave) {
    // Keyed by column and row and kept outside the block, so that the figures outlive the first
    // sheet and can be compared with a second one read from the stored data.
    std::map<std::pair<int, int>, double> typed;
    {
        auto sheet = opened(1);
        ClsYouinAll& y = sheet->youin();
        GridModel& grid = sheet->grid();
        // userSetCellText() acts as the user's typing. Passing the grid's Change signal on to the
        // sheet lets each figure reach the model, from which SaveKakusa() stores it.
        QObject::connect(&grid, &GridModel::Change, [&](int col, int row) { sheet->Spd_CellChanged(col, row); });
        double figure = 0;
        for (qint32 n = 2; n <= y.TreeCnt(); ++n) {
            const qint32 decided = y.ShuseiKakusaColFromIndex(n);
            for (int r = 4; r <= grid.MaxRows(); ++r) {
                // Locked cells and cells in hidden rows or columns are out of the user's reach, so
                // they are not typed into.
                if (grid.cellLock(decided, r) || !grid.colShown(decided) || !grid.rowShown(r))
                    continue;
                // The figures run 1, 2 up to 9, then jump to -9 and climb again. Neighbouring rows
                // thus hold different values, and a figure stored under the wrong item would show
                // up.
                figure = figure >= 9 ? -9 : figure + 1;
                if (grid.userSetCellText(decided, r, QString::number(figure)))
                    typed[{decided, r}] = figure;
            }
        }
        // Guards against a vacuous pass: with few or no cells typed, the comparison after
        // reopening would prove little.
        ASSERT_GT(typed.size(), 20u);
        ASSERT_TRUE(sheet->SaveKakusa());
    }
    auto sheet = opened(1);
    QStringList differ;
    for (const auto& [at, figure] : typed)
        if (Val(cell(*sheet, at.first, at.second)) != figure)
            differ << QStringLiteral("(%1, %2) %3: %4").arg(at.first).arg(at.second).arg(figure).arg(cell(*sheet, at.first, at.second));
    EXPECT_TRUE(differ.isEmpty()) << differ.join(u'|').toStdString();
}

// ---- Commands --------------------------------------------------------------------------------------

TEST_F(KakusaSheetTest, CopyingTableDifferentialsSparesRowsWithoutARankList) {
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    const qint32 calc = y.CalcKakusaColFromIndex(2);
    const qint32 decided = y.ShuseiKakusaColFromIndex(2);
    // Two kinds of rank cell are compared: 幅員 offers its ranks in a list, cell type 8, while 袋地
    // has a cell of another type. The copy goes by this difference.
    const qint32 combo = row(*sheet, kGairo, "幅員");
    const qint32 button = row(*sheet, kKakuchi, "袋地");
    ASSERT_EQ(sheet->spd().CellType(y.RankColFromIndex(2), combo), 8);
    ASSERT_NE(sheet->spd().CellType(y.RankColFromIndex(2), button), 8);
    // Both table differentials are put into the grid alone, without the change handler, so the
    // copy has known figures to start from: 3 for the list row and -4 for the other.
    sheet->grid().setCellText(calc, combo, QStringLiteral("3"));
    sheet->grid().setCellText(calc, button, QStringLiteral("-4"));
    type(*sheet, decided, button, QStringLiteral("-7"));

    app.prompter().answer(vbNo);
    // Row 2 of the decided column holds the 複写 button. The click asks first, hence the two rounds
    // with No and Yes.
    sheet->Spd_ButtonClicked(decided, 2);
    EXPECT_EQ(Val(cell(*sheet, decided, combo)), 0) << "No changes nothing";
    app.prompter().answer(vbYes);
    sheet->Spd_ButtonClicked(decided, 2);
    EXPECT_EQ(Val(cell(*sheet, decided, combo)), 3);
    // The typed -7 survives although the table column shows -4, because this row has no rank list.
    // The 3 of 幅員 is copied to the cell and, as checked next, to the model.
    EXPECT_EQ(Val(cell(*sheet, decided, button)), -7);
    EXPECT_EQ(y.ShuseiKakusa(2, kGairo, QStringLiteral("幅員")), 3);
    EXPECT_FALSE(sheet->grid().hasSelection()) << "the block shown for the question goes";
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("計算格差を決定格差へコピーします。よろしいですか？"));
}

TEST_F(KakusaSheetTest, AllNormalWritesAlmostTheSameWhereTheListHasNoNormal) {
    addSimilarArea();
    auto sheet = opened(3);
    ClsYouinAll& y = sheet->youin();
    const qint32 rank = y.RankColFromIndex(2);
    qint32 almost = 0;
    // Finds the first unlocked list that offers ほぼ同じ but not 普通. The loop ends at the first hit,
    // and almost stays 0 if the layout has no such row, which the assertion below catches.
    for (qint32 r = 4; r <= sheet->grid().MaxRows() && !almost; ++r) {
        const GridCellType& t = sheet->grid().cellType(rank, r);
        if (t.kind == GridCellKind::Combo && !sheet->spd().CellLock(rank, r) &&
            t.items.contains(QStringLiteral("ほぼ同じ")) && !t.items.contains(QStringLiteral("普通")))
            almost = r;
    }
    ASSERT_GT(almost, 0);
    app.prompter().answer(vbYes);
    // Row 3 of the rank column is the 全普通 button. Its question speaks of 普通 even though this row
    // receives ほぼ同じ, and the substitute must reach the model as well as the cell.
    sheet->Spd_ButtonClicked(rank, 3);
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("ランクを「普通」へセットします。よろしいですか？"));
    EXPECT_EQ(cell(*sheet, rank, almost), QStringLiteral("ほぼ同じ"));
    EXPECT_EQ(y.RankValue(2, y.JyokenName(almost), y.KomokuName(almost)), QStringLiteral("ほぼ同じ"));
}

TEST_F(KakusaSheetTest, ClearInTheRegionalSheetSparesFourEnvironmentItems) {
    addSimilarArea();
    auto sheet = opened(3);
    ClsYouinAll& y = sheet->youin();
    const qint32 rank = y.RankColFromIndex(2);
    const QString kankyo = QStringLiteral("環境条件");
    // Gives each unlocked rank list its first entry, so that clearing has something to remove.
    // With empty cells the spared row and the cleared row would look the same.
    for (qint32 r = 4; r <= sheet->grid().MaxRows(); ++r)
        if (sheet->spd().CellType(rank, r) == 8 && !sheet->spd().CellLock(rank, r))
            sheet->grid().setCellText(rank, r, sheet->grid().cellType(rank, r).items.value(0));
    // 上水道 stands for the spared environment items and 幅員 for the rows that are cleared by the クリア
    // button in row 2.
    const qint32 water = row(*sheet, kankyo, "上水道");
    const qint32 other = row(*sheet, kGairo, "幅員");
    ASSERT_GT(water, 0);
    const QString waterRank = cell(*sheet, rank, water);
    ASSERT_FALSE(waterRank.isEmpty());
    app.prompter().answer(vbYes);
    sheet->Spd_ButtonClicked(rank, 2);
    EXPECT_EQ(cell(*sheet, rank, water), waterRank);
    EXPECT_EQ(cell(*sheet, rank, other), QString());
}

TEST_F(KakusaSheetTest, TakingOverFromTheAcquiredParcelSparesTheParcelConditions) {
    AppContext::current().setZanchiMode(true);
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    const qint32 n = y.TreeIndex(kase.remaining1);
    // Row 3 of the content column is the 買収地より取得 button. It brings contents and ranks of the
    // acquired parcel into this remaining parcel, in the grid and in the model.
    sheet->Spd_ButtonClicked(y.DataColFromIndex(n), 3);
    const qint32 data = y.DataColFromIndex(n);
    EXPECT_EQ(cell(*sheet, data, row(*sheet, QStringLiteral("環境条件"), "上水道")), QStringLiteral("有"));
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(n), row(*sheet, kGairo, "幅員")), QStringLiteral("やや劣る"));
    EXPECT_EQ(y.DataValue(n, kGairo, QStringLiteral("幅員")), QStringLiteral("4.0"));
    // Items of 画地条件 describe the plot itself, so the acquired parcel's 間口狭小 must not arrive and
    // the remaining parcel's own 地積 must stay.
    EXPECT_NE(cell(*sheet, data, row(*sheet, kKakuchi, "間口狭小")), QStringLiteral("1.5"));
    EXPECT_EQ(cell(*sheet, data, row(*sheet, kKakuchi, "地積")), QStringLiteral("150.00")) << "its own stays";
    AppContext::current().setZanchiMode(false);
}

TEST_F(KakusaSheetTest, TheLandlockedCalculatorsRateBecomesTheDecidedDifferential) {
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    const qint32 r = row(*sheet, kKakuchi, "袋地");
    const qint32 rank = y.RankColFromIndex(2);
    QList<qint32> asked;
    // A rate of 0.85 becomes a decided differential of (0.85 - 1) × 100 = -15, and the total drops
    // from 100 to 85.
    std::optional<double> rate = 0.85;
    sheet->setFukuroCalculator([&](const QString&, qint32 area, qint32 parcel) {
        asked << area << parcel;
        return rate;
    });
    sheet->Spd_ButtonClicked(rank, r);
    // The calculator receives the area's code and the code of the parcel in whose column the
    // button was clicked, not its tree row.
    EXPECT_EQ(asked, (QList<qint32>{kase.area, kase.acquired1}));
    EXPECT_EQ(Val(cell(*sheet, rank + 1, r)), -15);
    EXPECT_EQ(Val(cell(*sheet, rank + 1, 3)), 85);
    // An empty optional is how the calculator reports a cancel. The differential of the earlier
    // run must then remain.
    rate.reset();
    sheet->Spd_ButtonClicked(rank, r);
    EXPECT_EQ(Val(cell(*sheet, rank + 1, r)), -15) << "a cancelled calculator changes nothing";
}

// ---- The comparison-table view -------------------------------------------------------------------

TEST_F(KakusaSheetTest, TheTableRowOfAnItemIsLookedUpUnderItsReplacementName) {
    // Some items share one grid row although the tables file them under several names. The key
    // must carry the name that fits the content of the standard site.
    struct Case {
        qint32 chiikiKbn;
        const char* youto;
        qint32 view;
        const char* jyoken;
        const char* komoku;
        const char* content;  // site 1's content of the row
        const char* expected;
    };
    // View 2 swaps the name by content: やや高い turns 価格水準低 into 価格水準やや高, while 不明 fits no level and
    // leaves the name alone. View 1 keeps that name whatever the content, but it does replace the
    // bare 道路の位置・規模・系統等 by its 接面のとき row.
    const Case cases[] = {
        {5, "小規模開発地域（標準住宅地域）", 2, "宅地造成条件", "難易及び必要の程度（価格水準低）", "やや高い",
         "難易及び必要の程度（価格水準やや高）"},
        {5, "小規模開発地域（標準住宅地域）", 2, "宅地造成条件", "難易及び必要の程度（価格水準低）", "不明",
         "難易及び必要の程度（価格水準低）"},
        {5, "小規模開発地域（標準住宅地域）", 1, "宅地造成条件", "難易及び必要の程度（価格水準低）", "やや高い",
         "難易及び必要の程度（価格水準低）"},
        {5, "大中規模開発地域", 1, "画地条件", "道路の位置・規模・系統等", "", "道路の位置・規模・系統等-接面のとき"},
        {6, "農村林地地域", 2, "自然的条件", "方位-スギ", "ヒノキ", "方位-ヒノキ"},
        {7, "田地地域", 2, "画地条件", "価格水準が低い地域", "高い地域", "価格水準が高い地域"},
    };
    for (const Case& c : cases) {
        const qint32 area = kase.addArea(c.chiikiKbn, QString::fromUtf8(c.youto));
        kase.folder.addParcel(area, QStringLiteral("P"));
        auto sheet = opened(1, area);
        const qint32 r = row(*sheet, QString::fromUtf8(c.jyoken), c.komoku);
        ASSERT_GT(r, 0) << c.komoku;
        // Written without the change handler. The swapped name shows that FillHijunKey() takes the
        // content from the grid cell, not from the model.
        sheet->grid().setCellText(sheet->youin().DataColFromIndex(1), r, QString::fromUtf8(c.content));
        ClsTHijunMain key;
        // The column passed belongs to the compared site, yet the name follows the content of site
        // 1 set above.
        sheet->FillHijunKey(key, c.view, sheet->youin().DataColFromIndex(2), r);
        EXPECT_EQ(key.COLDATA(QStringLiteral("F_KOMOKU_NAME")).toString(), QString::fromUtf8(c.expected)) << c.komoku;
        EXPECT_EQ(key.COLDATA(QStringLiteral("F_CHIIKI_KBN")).toInt(), c.chiikiKbn);
    }
}

TEST_F(KakusaSheetTest, AMissingTableRowIsListedByTheKeySearched) {
    auto sheet = opened(1);
    ClsTHijunMain key;
    sheet->FillHijunKey(key, 2, sheet->youin().DataColFromIndex(2), row(*sheet, kGairo, "幅員"));
    // The text repeats the key line by line, so a user can see which entry to register. In mode 1
    // the line for the neighbourhood or similar area stays blank.
    EXPECT_EQ(sheet->HijunMissingText(key, 2),
              test::crlf({QStringLiteral("区分：個別的要因"), QStringLiteral("近隣・類似区分："),
                          QStringLiteral("符号0"), QStringLiteral("地域名：住宅地域"),
                          QStringLiteral("用途名：標準住宅地域"), QStringLiteral("比準表名：") + kase.hijun.hijunName(),
                          QStringLiteral("条件名：街路条件"), QStringLiteral("項目名：幅員"), QString(),
                          QStringLiteral("この比準表は登録されていません。"), QString()}));
    // The same key is described in both views; view 1 speaks of the 基準表 and view 2 of the 比準表.
    EXPECT_TRUE(sheet->HijunMissingText(key, 1).contains(QStringLiteral("\r\nこの基準表は登録されていません。")));
}

// ---- Closing ---------------------------------------------------------------------------------------

TEST_F(KakusaSheetTest, ClosingAsksAboutTheComparablesWhoseDifferentialsDiffer) {
    const qint32 third = kase.folder.addParcel(kase.area, QStringLiteral("A3"));
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    EXPECT_TRUE(sheet->CheckKakusaAll()) << "nothing differs: no question";
    // A1 and A3 get a decided differential of -5 while their table differential stays 0. A2 is
    // left alone, so the message must name 1 and 3 and skip 2.
    for (const qint32 code : {kase.acquired1, third})
        y.setShuseiKakusa(y.TreeIndex(code), kGairo, QStringLiteral("幅員"), -5);
    app.prompter().answer(vbCancel);
    EXPECT_FALSE(sheet->CheckKakusaAll());
    const auto& box = app.prompter().boxes().last();
    EXPECT_EQ(box.text, QStringLiteral("買収地の内容1,3の決定格差と比準格差とが異なってます。\r\n"
                                       "このまま終了してもよろしいですか？"));
    EXPECT_EQ(box.buttons, MsgButtons::OkCancel);
    EXPECT_EQ(box.icon, MsgIcon::Question);
    // The second button of the pair is Cancel, so a hasty Enter keeps the sheet open.
    EXPECT_EQ(box.defaultButton, 2);
    app.prompter().answer(vbOK);
    EXPECT_TRUE(sheet->CheckKakusaAll());

    AppContext::current().setZanchiMode(true);
    auto remaining = opened(1);
    // Numbers in the message count the compared sites, so tree row 2 is named 残地の内容1.
    remaining->youin().setShuseiKakusa(2, kGairo, QStringLiteral("幅員"), 1);
    app.prompter().answer(vbCancel);
    EXPECT_FALSE(remaining->CheckKakusaAll());
    EXPECT_TRUE(app.prompter().boxes().last().text.startsWith(QStringLiteral("残地の内容1の")));
    AppContext::current().setZanchiMode(false);
}

TEST_F(KakusaSheetTest, ARegionalSheetLabelsASimilarAreaWithoutAdoptedCaseByItsLocation) {
    const qint32 similar = addSimilarArea();
    // Setting F_TSAIYO01 to 0 takes the adopted case away, leaving no number to show. The title
    // row and the closing question then both name the area by its F_SHOZAI.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET F_TSAIYO01 = 0, F_SHOZAI = ? WHERE F_CODE = ?"),
                                 {QStringLiteral("東町一丁目"), similar});
    auto sheet = opened(3);
    EXPECT_EQ(sheet->spd().CellValue(sheet->youin().DataColFromIndex(2), 1).toString(), QStringLiteral("東町一丁目"));
    sheet->youin().setShuseiKakusa(2, kGairo, QStringLiteral("幅員"), 0);
    qint32 r = 0;
    // Looks for the first decided cell that is numeric, type 2, unlocked and not in a 合計 row.
    // Typing 3 there makes it differ from the table differential, which triggers the question.
    for (qint32 i = 4; i <= sheet->grid().MaxRows() && !r; ++i)
        if (sheet->spd().CellType(sheet->youin().ShuseiKakusaColFromIndex(2), i) == 2 &&
            !sheet->spd().CellLock(sheet->youin().ShuseiKakusaColFromIndex(2), i) &&
            sheet->grid().cellText(4, i) != QStringLiteral("合計"))
            r = i;
    ASSERT_GT(r, 0);
    type(*sheet, sheet->youin().ShuseiKakusaColFromIndex(2), r, QStringLiteral("3"));
    app.prompter().answer(vbCancel);
    EXPECT_FALSE(sheet->CheckKakusaAll());
    EXPECT_TRUE(app.prompter().boxes().last().text.startsWith(QStringLiteral("東町一丁目の決定格差")));
}

// ---- Loading, widths -------------------------------------------------------------------------------

TEST_F(KakusaSheetTest, AFailedLoadKeepsTheRecordShown) {
    auto sheet = opened(1);
    const QString guide = sheet->guideText();
    app.prompter().answer(vbOK);
    // Code 999 belongs to no area. After the message the sheet must still show the old record, so
    // the code, kind, use, table name and guide text are each checked against the area loaded
    // before.
    EXPECT_FALSE(sheet->LoadKakusa(999));
    EXPECT_EQ(app.prompter().boxes().last().text,
              QStringLiteral("読み込もうとした近隣地域符号は\r\n移動または削除されているため存在しません。"));
    EXPECT_EQ(sheet->openCode(), kase.area);
    EXPECT_EQ(sheet->chiikiKbn(), 1);
    EXPECT_EQ(sheet->youtoName(), KakusaCase::youto());
    EXPECT_EQ(sheet->hijunNameText(), kase.hijun.hijunName());
    EXPECT_EQ(sheet->guideText(), guide);
}

TEST_F(KakusaSheetTest, ACaseDatabaseOfAnotherProgramClosesTheSheet) {
    // F_APPNAME in T_VER tells which program a case database belongs to. With another name there
    // Open() shows a message, returns false and leaves db() null.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'"));
    KakusaSheet sheet;
    app.prompter().answer(vbOK);
    EXPECT_FALSE(sheet.Open(kase.folder.path(), 1));
    EXPECT_EQ(sheet.db(), nullptr);
}

// The comparison-table file is read for its name and then used by the factor model: whatever
// state it is in, the boxes shown and the name are those of reading the name on its own and then
// letting the model open the folder's files.
TEST_F(KakusaSheetTest, AComparisonTableFileInAnyStateShowsTheSameBoxesAsOpeningItTwice) {
    const struct {
        const char* state;
        std::function<void(KakusaCase&)> make;
        bool boxes;
    } cases[] = {
        {"in place", [](KakusaCase&) {}, false},
        {"of another program",
         [](KakusaCase& k) { k.folder.hijun().execute(QStringLiteral("UPDATE T_VER SET F_APPNAME = 'Other'")); }, true},
        {"missing", [](KakusaCase& k) { ASSERT_TRUE(QFile::remove(k.folder.file(QStringLiteral("Hijun.MDB")))); },
         true},
        {"not a database",
         [](KakusaCase& k) {
             // Truncating and writing 4096 bytes of x leaves a file that exists but has no
             // database header, which is a different failure from a missing file.
             QFile file(k.folder.file(QStringLiteral("Hijun.MDB")));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(4096, 'x'));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        // Each state gets a folder of its own, because make() changes or removes the table file
        // for good.
        KakusaCase k(app.path(QStringLiteral("Hijun ") + QString::fromUtf8(c.state)));
        c.make(k);
        // The fixture's connections are closed after the change, so that the opens below start
        // from the file on disk.
        k.folder.close();
        // Runs one way of opening and returns the boxes it showed as title|text. The prompter is
        // cleared before and after, so neither boxes nor unused answers pass from one run to the
        // other.
        auto run = [&](const std::function<void()>& open) {
            app.prompter().clear();
            // How many boxes appear depends on the state of the file, so a few answers are queued
            // in advance and the surplus is dropped by the second clear().
            for (int i = 0; i < 4; ++i)
                app.prompter().answer(vbOK);
            open();
            QStringList shown;
            for (const auto& box : app.prompter().boxes())
                shown << box.title + QLatin1Char('|') + box.text;
            app.prompter().clear();
            return shown;
        };
        QString separateName;
        const QStringList separate = run([&] {
            // The reference run does the two steps one after the other: it reads the table name,
            // then lets a model open the folder. The sheet must show the same boxes in the same
            // order and arrive at the same name.
            separateName = GetFolderHijunName(k.folder.path());
            ClsYouinAll model;
            model.DBPath(k.folder.path());
        });
        KakusaSheet sheet;
        const QStringList once = run([&] { EXPECT_TRUE(sheet.Open(k.folder.path(), 1)); });
        EXPECT_EQ(once, separate);
        EXPECT_EQ(!once.isEmpty(), c.boxes);
        EXPECT_EQ(sheet.defaultHijunName(), separateName);
    }
    // An undamaged folder must give a real name, so the equality above cannot rest on two empty
    // strings alone.
    const QString name = kase.hijun.hijunName();
    KakusaSheet sheet;
    ASSERT_TRUE(sheet.Open(kase.folder.path(), 1));
    EXPECT_EQ(sheet.defaultHijunName(), name);
    EXPECT_FALSE(name.isEmpty());
}

TEST_F(KakusaSheetTest, ColumnWidthsAreKeptPerModeAndUseInTheCaseFolder) {
    const QString ini = AddBackslash(kase.folder.path()) + QStringLiteral("QjSystem.ini");
    {
        // With no area loaded the use name is empty, so the key reads 1__Col6 with nothing between
        // the underscores.
        KakusaSheet unloaded;
        ASSERT_TRUE(unloaded.Open(kase.folder.path(), 1));
        unloaded.SaveColWidth();
        EXPECT_EQ(ReadIni(QStringLiteral("FrmKakusa"), QStringLiteral("1__Col6"), ini), QStringLiteral("0"));
    }
    // Keys join the mode, the use name and the column. The stored 17.6 is taken as the whole
    // number 17.
    WriteIni(QStringLiteral("FrmKakusa"), QStringLiteral("1_標準住宅地域_Col9"), ini, QStringLiteral("17.6"));
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    EXPECT_EQ(sheet->spd().ColWidth(9), 17);
    // Column 9's width also goes to the content columns of the other sites, so one stored entry
    // serves them together.
    EXPECT_EQ(sheet->spd().ColWidth(y.DataColFromIndex(3)), 17);
    sheet->grid().setColWidth(9, 22);
    // Setting the width on the grid is not enough. This call spreads the 22 to the matching
    // columns of the other sites and writes it to the ini file at once.
    sheet->ColWidthChanged(9);
    EXPECT_EQ(sheet->spd().ColWidth(y.DataColFromIndex(2)), 22);
    EXPECT_EQ(ReadIni(QStringLiteral("FrmKakusa"), QStringLiteral("1_標準住宅地域_Col9"), ini), QStringLiteral("22"));
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// ---- Whole-sheet commands, the cursor and the table view --------------------------------------------

TEST_F(KakusaSheetTest, WholeSheetCommandsAskFirstAndReportTheirEnd) {
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    QStringList status;
    // The status bar is given as a getter and a setter. QStringList::value() returns an empty
    // string for index -1, so reading the bar before anything was written is valid, and that empty
    // text is what the command restores at its end.
    sheet->setStatusBar({[&] { return status.value(status.size() - 1); }, [&](const QString& t) { status << t; }});
    const qint32 r = row(*sheet, kGairo, "幅員");
    sheet->grid().setCellText(y.CalcKakusaColFromIndex(2), r, QStringLiteral("3"));

    app.prompter().answer(vbNo);
    sheet->CopyKakusaAll();
    EXPECT_EQ(Val(cell(*sheet, y.ShuseiKakusaColFromIndex(2), r)), 0);
    EXPECT_TRUE(status.isEmpty()) << "No leaves the status bar alone";
    // Two answers are needed: Yes for the question and OK for the completion box that follows the
    // work.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    sheet->CopyKakusaAll();
    EXPECT_EQ(Val(cell(*sheet, y.ShuseiKakusaColFromIndex(2), r)), 3);
    EXPECT_EQ(status, (QStringList{QStringLiteral("格差複写中です・・・"), QString()}));
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("格差複写完了いたしました。"));

    // The ranks of the standard land go to the model again; a rank typed over without the model
    // seeing it is taken now.
    sheet->grid().setCellText(y.RankColFromIndex(1), r, QStringLiteral("劣る"));
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    sheet->ReCalcAll();
    EXPECT_EQ(y.RankValue(1, kGairo, QStringLiteral("幅員")), QStringLiteral("劣る"));
    // The completion box comes last, so the question is the one before it. Its default is the
    // second button.
    EXPECT_EQ(app.prompter().boxes().at(app.prompter().boxes().size() - 2).defaultButton, 2);

    // Outside mode 4 the rank commands derive nothing, but ask and report.
    sheet->grid().setActiveCell(y.RankColFromIndex(2), r);
    // The item is taken from the active cell, and the question repeats its condition and name.
    // Mode 1 derives nothing here, but the dialogue is the same.
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    sheet->GetRankKomoku();
    EXPECT_EQ(app.prompter().boxes().at(app.prompter().boxes().size() - 2).text,
              test::crlf({QStringLiteral("現在ｶｰｿﾙのある"), QString(), QStringLiteral("【街路条件】"),
                          QStringLiteral("【幅員】"), QString(), QStringLiteral("に対してﾗﾝｸを"),
                          QStringLiteral("ﾃﾞｰﾀと基準表を元に取得いたします。"), QStringLiteral("よろしいですか？")}));
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("ﾗﾝｸを全て取得しました。【街路条件】【幅員】"));
}

TEST_F(KakusaSheetTest, TheContentsOnlyViewNarrowsTheShownColumnsOnly) {
    // The flag is needed only while the sheet opens. Which parcel's group shows is settled then,
    // so it can be reset before the view changes.
    AppContext::current().setZanchiMode(true);
    auto sheet = opened(1, kase.area, kase.remaining2);
    AppContext::current().setZanchiMode(false);
    ClsYouinAll& y = sheet->youin();
    const qint32 hidden = y.ShuseiKakusaColFromIndex(y.TreeIndex(kase.remaining1));
    // The group of the other remaining parcel is hidden already. Its width is noted so that the
    // view command can be seen to pass over it.
    const qint32 widthBefore = sheet->spd().ColWidth(hidden);
    app.prompter().answer(vbOK);
    sheet->SetViewCol(1);
    // The narrow view keeps the contents at width 10 and shrinks the decided differentials of the
    // shown parcel to 0, while the hidden group keeps its width.
    EXPECT_EQ(sheet->spd().ColWidth(y.DataColFromIndex(1)), 10);
    EXPECT_EQ(sheet->spd().ColWidth(y.ShuseiKakusaColFromIndex(y.TreeIndex(kase.remaining2))), 0);
    EXPECT_EQ(sheet->spd().ColWidth(hidden), widthBefore);
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Information);
    // View 0 gives the columns fixed widths again, here 10 for ranks and 8 for table
    // differentials.
    sheet->SetViewCol(0);
    EXPECT_EQ(sheet->spd().ColWidth(y.RankColFromIndex(1)), 10);
    EXPECT_EQ(sheet->spd().ColWidth(y.CalcKakusaColFromIndex(y.TreeIndex(kase.remaining2))), 8);
}

TEST_F(KakusaSheetTest, LeavingACellNamesTheNewCellAndMarksItsItem) {
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_TAISHO SET F_SHOZAI = ? WHERE F_CODE = ?"),
                                 {QStringLiteral("西町3番"), kase.acquired1});
    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    QString status;
    sheet->setStatusBar({[&] { return status; }, [&](const QString& t) { status = t; }});
    const qint32 haba = row(*sheet, kGairo, "幅員");
    const qint32 hosou = row(*sheet, kGairo, "舗装");

    // The arguments are the row being left, then the new column and row. Leaving row 0 means there
    // is no earlier mark to take back.
    EXPECT_FALSE(sheet->Spd_LeaveCell(0, y.RankColFromIndex(2), haba));
    EXPECT_EQ(status, QStringLiteral("街路条件：幅員 (買収地：A1)"));
    EXPECT_EQ(sheet->spd().CellForeColor(7, haba), vbRed);
    // In a title row the status shows the site with its location instead of an item, and the item
    // left behind turns black again.
    sheet->Spd_LeaveCell(haba, y.DataColFromIndex(2), 2);
    EXPECT_EQ(status, QStringLiteral("買収地：A1：西町3番"));
    EXPECT_EQ(sheet->spd().CellForeColor(7, haba), vbBlack);
    // Column 5 belongs to no site, so the status names only the condition and item. The mark goes
    // to the top row of the item, which GetKomokuTopRow() finds for items spread over several
    // rows.
    sheet->Spd_LeaveCell(2, 5, hosou);
    EXPECT_EQ(status, QStringLiteral("街路条件：舗装"));
    EXPECT_EQ(sheet->spd().CellForeColor(6, sheet->GetKomokuTopRow(hosou)), vbRed);
}

TEST_F(KakusaSheetTest, TheTableViewFindsTheRowUnderTheCursorOrSaysWhyNot) {
    // The sheet is opened but no record is loaded; this is refused before the cursor position
    // matters.
    KakusaSheet empty;
    ASSERT_TRUE(empty.Open(kase.folder.path(), 1));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(empty.ShowHijun(2));
    EXPECT_EQ(app.prompter().boxes().last().text,
              QStringLiteral("ﾃﾞｰﾀが開かれていません。ﾃﾞｰﾀを展開しないと比準表を表示することはできません。"));

    auto sheet = opened(1);
    ClsYouinAll& y = sheet->youin();
    // Row 2 is a title row and names no item, so no table row can be looked up from there.
    sheet->grid().setActiveCell(y.RankColFromIndex(2), 2);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(sheet->ShowHijun(2));
    EXPECT_EQ(app.prompter().boxes().last().text,
              QStringLiteral("このカーソルの位置では比準表を表示することはできません。"));

    const qint32 r = row(*sheet, kGairo, "幅員");
    y.setRankValue(2, kGairo, QStringLiteral("幅員"), QStringLiteral("劣る"));
    sheet->grid().setActiveCell(y.RankColFromIndex(2), r);
    const auto view = sheet->ShowHijun(2);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->row->COLDATA(QStringLiteral("F_KOMOKU_NAME")).toString(), QStringLiteral("幅員"));
    // The first value is the rank of the standard site and the second that of the site under the
    // cursor, so together they point at the table cell for 普通 against 劣る.
    EXPECT_EQ(view->vDat1, QStringLiteral("普通"));
    EXPECT_EQ(view->vDat2, QStringLiteral("劣る"));

    // With a table name that is not registered, the same cursor position finds no row, and the
    // message must list the name that was searched.
    sheet->setHijunName(QStringLiteral("無い比準表"));
    EXPECT_EQ(sheet->hijunNameText(), QStringLiteral("無い比準表"));
    sheet->grid().setActiveCell(y.RankColFromIndex(2), r);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(sheet->ShowHijun(1));
    EXPECT_TRUE(app.prompter().boxes().last().text.contains(QStringLiteral("比準表名：無い比準表\r\n")));
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// ---- The list and the modes reached through it --------------------------------------------------------

TEST_F(KakusaSheetTest, TheListShowsTheRecordsOfTheModeAndTheComboSwitchesToAdoptingAreas) {
    const qint32 similar = addSimilarArea();
    {
        KakusaSheet areas;
        ASSERT_TRUE(areas.Open(kase.folder.path(), 1));
        const QList<KakusaListItem> items = areas.LoadList();
        ASSERT_EQ(items.size(), 1);
        // A list key is the record's code followed by K, and KakusaKeyCode() turns it back into
        // the number.
        EXPECT_EQ(items[0].key, QStringLiteral("%1K").arg(kase.area));
        EXPECT_EQ(KakusaKeyCode(items[0].key), kase.area);
        EXPECT_EQ(items[0].subItems,
                  (QStringList{QStringLiteral("1"), QString(), QStringLiteral("住宅地域"), KakusaCase::youto()}));
    }
    KakusaSheet sheet;
    ASSERT_TRUE(sheet.Open(kase.folder.path(), 2));
    EXPECT_FALSE(sheet.ComboFlag()) << "no area adopts a comparable";
    const QList<KakusaListItem> similars = sheet.LoadList();
    ASSERT_EQ(similars.size(), 1);
    EXPECT_EQ(KakusaKeyCode(similars[0].key), similar);
    EXPECT_EQ(similars[0].subItems.value(2), QStringLiteral("住宅地域"));

    // Lets the area itself adopt the comparable K. ComboFlag() was false on the earlier sheet, so
    // a new one is opened to see the changed record.
    kase.folder.osmira().execute(
        QStringLiteral("UPDATE T_JYOKYO SET F_KOUJI_NO1 = 'K', F_KOUJI_NO2 = 0, F_KOUJI_NO3 = 1, "
                       "F_KOUJI_JITEN = '20240101' WHERE F_CODE = ?"),
        {kase.area});
    const qint32 plain = kase.addArea(1, KakusaCase::youto());
    KakusaSheet combo;
    ASSERT_TRUE(combo.Open(kase.folder.path(), 2));
    EXPECT_TRUE(combo.ComboFlag());
    // The combo text switches the mode: 近隣地域 turns mode 2 into 4, and 類似地域 turns it back into 2 at
    // the end.
    combo.setComboText(QStringLiteral("近隣地域"));
    EXPECT_EQ(combo.SanteiKbn(), 4);
    const QList<KakusaListItem> adopting = combo.LoadList();
    ASSERT_EQ(adopting.size(), 1) << "the area without comparables is left out";
    EXPECT_NE(KakusaKeyCode(adopting[0].key), plain);
    ASSERT_TRUE(combo.LoadKakusa(kase.area));
    ClsYouinAll& y = combo.youin();
    // In mode 4 the tree holds the area and the comparable it adopts, with no similar area between
    // them.
    ASSERT_EQ(y.TreeCnt(), 2);
    EXPECT_TRUE(combo.spd().CellValue(y.DataColFromIndex(2), 1).toString().startsWith(QStringLiteral("公示:K")));
    EXPECT_EQ(combo.hijunNameText(), kase.hijun.hijunName()) << "mode 4 shows the table it loaded";

    // Buttons without an action here: 標準地を複写, and 計算表 on a comparable.
    bool asked = false;
    combo.setFukuroCalculator([&](const QString&, qint32, qint32) {
        asked = true;
        return std::optional<double>(0.9);
    });
    combo.Spd_ButtonClicked(y.DataColFromIndex(2), 3);
    const qint32 fukuro = combo.FindItemRow(kKakuchi, QStringLiteral("袋地"));
    // The layout may lack the 袋地 row, so it is clicked only if it was found. Either way the
    // calculator must not be asked.
    if (fukuro > 0)
        combo.Spd_ButtonClicked(y.RankColFromIndex(2), fukuro);
    EXPECT_FALSE(asked);

    combo.setComboText(QStringLiteral("類似地域"));
    EXPECT_EQ(combo.SanteiKbn(), 2);
}

TEST_F(KakusaSheetTest, ASaveBeforeAnyLoadWritesNothingAndSucceeds) {
    KakusaSheet sheet;
    ASSERT_TRUE(sheet.Open(kase.folder.path(), 1));
    EXPECT_TRUE(sheet.SaveKakusa());
    EXPECT_TRUE(sheet.CheckKakusaAll());
    EXPECT_EQ(kase.zanchi(kase.remaining1, QStringLiteral("F_TEKIYO3")).toString(), QString());
    // The flag is set by hand while no remaining parcel is open, which shows that Close() resets
    // it whatever the sheet was used for.
    AppContext::current().setZanchiMode(true);
    sheet.Close();
    EXPECT_FALSE(AppContext::current().zanchiMode()) << "closing resets the remaining-land flag";
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

// Every row of the case's two databases as text, sorted, keys of rows left out (a factor sheet a
// close leaves alone keeps its keys where a save gives new ones).
QStringList storedRows(CaseFolder& folder) {
    QStringList rows;
    // Covers both files of the case, so a row written into the wrong one is noticed. The table
    // name starts each line and keeps equal rows of different tables apart.
    for (Database* db : {&folder.osmira(), &folder.hikaku()}) {
        for (const QString& table : db->tableNames()) {
            RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM %1").arg(table));
            for (; !rs->eof(); rs->moveNext()) {
                QString row = table;
                for (int f = 0; f < rs->fieldCount(); ++f) {
                    const QVariant v = rs->value(f);
                    if (rs->field(f).name == QStringLiteral("F_CODE"))
                        continue;
                    // The type name is part of the text, so a null, an empty string and a number
                    // that print alike still differ. Doubles are written with 17 significant
                    // digits, enough to tell any two of them apart.
                    row += QLatin1Char('|') + QString::fromLatin1(v.typeName() ? v.typeName() : "-") + QLatin1Char(':') +
                           (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'g', 17) : v.toString());
                }
                rows << row;
            }
        }
    }
    // A save may store the rows in another order, which does not count as a difference here.
    rows.sort();
    return rows;
}

// Returns an empty array when the file cannot be opened; callers compare the bytes before and
// after a close.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Closing writes only what differs from what is stored: the first close of a case never saved
// stores what a save stores, a close with nothing changed leaves the database file as it was, and
// a change made after opening is stored as a save stores it.
TEST_F(KakusaSheetTest, ClosingStoresWhatASaveStoresAndNothingWhenNothingChanged) {
    for (const qint32 mode : {1, 3}) {
        SCOPED_TRACE(mode);
        // Two identical folders are needed: one is left through QueryUnload(), the other through
        // SaveKakusa(), and their rows are then compared.
        KakusaCase closed(app.path(QStringLiteral("Closed%1").arg(mode)));
        KakusaCase saved(app.path(QStringLiteral("Saved%1").arg(mode)));
        if (mode == 3) {
            for (KakusaCase* c : {&closed, &saved}) {
                c->folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
                c->folder.addSimilarArea(c->area, 1, CaseFolder::kKouji, QStringLiteral("K"), 0, 1,
                                         QStringLiteral("20240101"));
            }
        }
        auto open = [&](KakusaCase& c) {
            auto sheet = std::make_unique<KakusaSheet>();
            EXPECT_TRUE(sheet->Open(c.folder.path(), mode));
            EXPECT_TRUE(sheet->LoadKakusa(c.area));
            return sheet;
        };
        auto change = [&](KakusaSheet& sheet) {
            ClsYouinAll& y = sheet.youin();
            y.setShuseiKakusa(2, kGairo, QStringLiteral("幅員"), -5);
            y.setShuseiKakusa(1, kGairo, QStringLiteral("幅員"), 3);
        };
        {
            auto sheet = open(closed);
            ASSERT_TRUE(sheet->QueryUnload());
            sheet->Close();
            sheet = open(saved);
            ASSERT_TRUE(sheet->SaveKakusa());
            sheet->Close();
        }
        EXPECT_EQ(storedRows(closed.folder), storedRows(saved.folder)) << "a first close";

        const QString osmira = closed.folder.file(QStringLiteral("Osmira.MDB"));
        const QString hikaku = closed.folder.file(QStringLiteral("Hikaku.MDB"));
        {
            auto sheet = open(closed);
            // Taken after the load, so the comparison covers what the close writes and nothing
            // that opening might have touched.
            const QByteArray before = fileBytes(osmira) + fileBytes(hikaku);
            ASSERT_TRUE(sheet->QueryUnload());
            sheet->Close();
            EXPECT_EQ(fileBytes(osmira) + fileBytes(hikaku), before) << "an unchanged close";
        }
        {
            auto sheet = open(closed);
            change(*sheet);
            // The -5 has no matching table differential, so QueryUnload() asks. Without a queued
            // OK the close would have no answer to go on with.
            app.prompter().answer(vbOK);  // decided and table differentials now differ
            ASSERT_TRUE(sheet->QueryUnload());
            sheet->Close();
            sheet = open(saved);
            change(*sheet);
            ASSERT_TRUE(sheet->SaveKakusa());
            sheet->Close();
        }
        EXPECT_EQ(storedRows(closed.folder), storedRows(saved.folder)) << "a close after a change";
        // In mode 1 tree row 2 is a parcel, so the total of -5 lands in T_TAISHO. In mode 3 it is
        // a similar area, stored elsewhere, and the count stays 0.
        EXPECT_EQ(closed.folder.osmira()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM T_TAISHO WHERE F_HYOJUN_SHUSEI_KAKUSA = -5"))
                      .toInt(),
                  mode == 1 ? 1 : 0);
    }
}

// The parcels' sheet holds the standard land and its parcels, all in the case database: its save
// and its close write that file alone, so a write of the comparables file under way elsewhere
// does not hold them up.
TEST_F(KakusaSheetTest, TheParcelsSheetSavesAndClosesWhileTheComparablesFileIsBeingWritten) {
    const DatabasePtr other = Database::open(kase.folder.file(QStringLiteral("Hikaku.MDB")));
    ASSERT_TRUE(other);
    // Holds a write on a second connection to Hikaku.MDB for the rest of the test. It is not
    // committed, so nothing of it remains in the file.
    Transaction writing(*other);
    for (const bool closing : {false, true}) {
        SCOPED_TRACE(closing ? "close" : "save");
        auto sheet = opened(1);
        // The two passes use different figures, -5 and then -6, so the count at the end proves the
        // write of its own pass and not the one before.
        sheet->youin().setShuseiKakusa(2, kGairo, QStringLiteral("幅員"), closing ? -6 : -5);
        if (closing) {
            app.prompter().answer(vbOK);  // decided and table differentials now differ
            EXPECT_TRUE(sheet->QueryUnload());
        } else {
            EXPECT_TRUE(sheet->SaveKakusa());
        }
        sheet->Close();
        EXPECT_EQ(kase.folder.osmira()
                      .scalar(QStringLiteral("SELECT COUNT(*) FROM T_TAISHO WHERE F_HYOJUN_SHUSEI_KAKUSA = ?"),
                              {closing ? -6 : -5})
                      .toInt(),
                  1);
    }
}

// A close compares with what it read at opening only while the file provably is as it was then:
// whatever changed the stored factor rows behind the open sheet, the close stores what a save
// stores.
TEST_F(KakusaSheetTest, ClosingAfterAChangeBehindTheSheetStoresWhatASaveStores) {
    // Has no WHERE clause, so each stored factor row changes its content and table differential
    // behind the open sheet.
    const QString update = QStringLiteral("UPDATE T_TAISHO_HYOJUN SET F_DATA = 'behind', F_CALC_KAKUSA = 7");
    struct Case {
        const char* name;
        std::function<void(KakusaCase& c, KakusaSheet& sheet)> change;
    };
    const Case cases[] = {
        {"the sheet's own connection", [&](KakusaCase&, KakusaSheet& sheet) { sheet.db()->execute(update); }},
        {"another connection", [&](KakusaCase& c, KakusaSheet&) { c.folder.osmira().execute(update); }},
        {"another program",
         [&](KakusaCase& c, KakusaSheet&) {
             sqlite3* raw = nullptr;
             const QByteArray path = c.folder.file(QStringLiteral("Osmira.MDB")).toUtf8();
             // A raw sqlite3 handle goes past the program's own database layer, so nothing but the
             // file itself can tell the sheet about the change.
             ASSERT_EQ(sqlite3_open_v2(path.constData(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
             EXPECT_EQ(sqlite3_exec(raw, update.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
             sqlite3_close(raw);
         }},
        {"a write across both files",
         [&](KakusaCase& c, KakusaSheet&) {
             // One transaction spans both case files although only Osmira.MDB is changed, a commit
             // path of its own that the close must also notice.
             TransactionAcross both(c.folder.osmira(), c.folder.hikaku());
             c.folder.osmira().execute(update);
             both.commit();
         }},
        // A stored sheet with a row beyond its items is written again whole.
        {"a row added to a sheet",
         [&](KakusaCase& c, KakusaSheet&) {
             // MAX(F_CODE) + 1 gives an unused key, and MIN(F_PARENT_CODE) attaches the row to a
             // sheet that is already stored.
             c.folder.osmira().execute(QStringLiteral(
                 "INSERT INTO T_TAISHO_HYOJUN (F_CODE, F_PARENT_CODE, F_JYOKEN_NAME, F_KOMOKU_NAME) "
                 "SELECT MAX(F_CODE) + 1, MIN(F_PARENT_CODE), 'extra', 'extra' FROM T_TAISHO_HYOJUN"));
         }},
        {"a field added",
         [&](KakusaCase& c, KakusaSheet&) {
             c.folder.osmira().addField(QStringLiteral("T_TAISHO_HYOJUN"),
                                        FieldDef::make(QStringLiteral("F_MORE"), FieldType::Long));
         }},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++n;
        KakusaCase closed(app.path(QStringLiteral("Closed%1").arg(n)));
        KakusaCase saved(app.path(QStringLiteral("Saved%1").arg(n)));
        auto open = [&](KakusaCase& k) {
            auto sheet = std::make_unique<KakusaSheet>();
            EXPECT_TRUE(sheet->Open(k.folder.path(), 1));
            EXPECT_TRUE(sheet->LoadKakusa(k.area));
            return sheet;
        };
        // Both folders are saved once first, so that stored factor rows exist for the change to
        // hit and for the close to compare with.
        for (KakusaCase* k : {&closed, &saved}) {
            auto sheet = open(*k);
            ASSERT_TRUE(sheet->SaveKakusa());
            sheet->Close();
        }
        {
            auto sheet = open(closed);
            // The order is essential: the sheet has already read its rows when the change happens,
            // so what it remembers no longer matches the file.
            c.change(closed, *sheet);
            ASSERT_TRUE(sheet->QueryUnload());
            sheet->Close();
            sheet = open(saved);
            c.change(saved, *sheet);
            ASSERT_TRUE(sheet->SaveKakusa());
            sheet->Close();
        }
        EXPECT_EQ(storedRows(closed.folder), storedRows(saved.folder));
    }
}

TEST_F(KakusaSheetTest, ClosingStaysWhenTheQuestionIsCancelledAndKeepsTheWidthsOtherwise) {
    auto sheet = opened(1);
    sheet->youin().setShuseiKakusa(2, kGairo, QStringLiteral("幅員"), -5);
    app.prompter().answer(vbCancel);
    // A cancel must leave the sheet open and write nothing, neither the widths checked next nor
    // the differentials. The second QueryUnload() asks again, answered with OK, and stores both.
    EXPECT_FALSE(sheet->QueryUnload());
    const QString ini = AddBackslash(kase.folder.path()) + QStringLiteral("QjSystem.ini");
    EXPECT_EQ(ReadIni(QStringLiteral("FrmKakusa"), QStringLiteral("1_標準住宅地域_Col6"), ini), QString());
    app.prompter().answer(vbOK);
    EXPECT_TRUE(sheet->QueryUnload());
    EXPECT_FALSE(ReadIni(QStringLiteral("FrmKakusa"), QStringLiteral("1_標準住宅地域_Col6"), ini).isEmpty());
    EXPECT_EQ(
        kase.folder.osmira()
            .scalar(QStringLiteral("SELECT F_HYOJUN_SHUSEI_KAKUSA FROM T_TAISHO WHERE F_CODE = ?"), {kase.acquired1})
            .toDouble(),
        -5)
        << "saved on the way";
}

}  // namespace
}  // namespace pel

namespace pel {
namespace {

TEST_F(KakusaSheetTest, TakingRegionalContentsFromIndividualDataAsksAboutTheSiteUnderTheCursor) {
    addSimilarArea();
    auto sheet = opened(3);
    ClsYouinAll& y = sheet->youin();
    // The column of the active cell selects the site; the row, here 5, only has to lie somewhere
    // in its group.
    sheet->grid().setActiveCell(y.RankColFromIndex(2), 5);
    app.prompter().answer(vbNo);
    sheet->DataCopySingle();
    const auto& box = app.prompter().boxes().last();
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("類似地域－"))) << box.text.toStdString();
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("の事例データを取得します。\r\nよろしいですか？")));
    EXPECT_EQ(box.defaultButton, 2);
    // The block that marks the site during the question must be gone after a No as well.
    EXPECT_FALSE(sheet->grid().hasSelection());

    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    // Takes the contents for the sites without looking at the cursor, which is why the final
    // message says (全標準地).
    sheet->DataCopyAll();
    EXPECT_EQ(app.prompter().boxes().last().text, QStringLiteral("データを全て取得しました。(全標準地)"));
}

}  // namespace
}  // namespace pel

// ---- Ranks from the criteria tables -----------------------------------------------------------------

namespace pel {
namespace {

using test::addKijunChiikiRow;
using test::addKijunKakuchiRow;

QString u8(const char* text) {
    return QString::fromUtf8(text);
}

// Adds helpers for rank derivation. Contents are typed through type(), because the change handler
// is what sets off the derivation, and ranks are read back from the grid.
class KakusaRankTest : public KakusaSheetTest {
protected:
    // The grid row of the item, failing the test when the layout lacks it.
    static qint32 itemRow(KakusaSheet& s, const QString& jyoken, const char* komoku) {
        const qint32 r = row(s, jyoken, komoku);
        EXPECT_GT(r, 3) << komoku;
        return r;
    }
    // Types the content of tree row n's item as the user does.
    static void typeData(KakusaSheet& s, qint32 n, const QString& jyoken, const char* komoku, const QString& text) {
        type(s, s.youin().DataColFromIndex(n), itemRow(s, jyoken, komoku), text);
    }
    // The rank cell of tree row n at the item's row (plus offset).
    static QString rankOf(KakusaSheet& s, qint32 n, const QString& jyoken, const char* komoku, qint32 offset = 0) {
        // The offset reaches ranks written into a neighbouring row: -1 for the row above the item
        // and 1 for the row below.
        return cell(s, s.youin().RankColFromIndex(n), itemRow(s, jyoken, komoku) + offset);
    }
    // A neighbourhood area of the kind and use with two parcels (mode 1) and two similar areas
    // (mode 3).
    qint32 areaWithSites(qint32 chiikiKbn, const QString& youto) {
        const qint32 code = kase.addArea(chiikiKbn, youto);
        kase.folder.addParcel(code, QStringLiteral("P1"));
        kase.folder.addParcel(code, QStringLiteral("P2"));
        // gyo numbers both the point and the similar area, so the two similar areas adopt
        // different points, K-1 and K-2. One folder then serves modes 1 and 3, each with three
        // tree rows.
        for (qint32 gyo = 1; gyo <= 2; ++gyo) {
            kase.folder.addComparable(CaseFolder::kKouji, QStringLiteral("K"), 0, gyo, QStringLiteral("20240101"));
            kase.folder.addSimilarArea(code, gyo, CaseFolder::kKouji, QStringLiteral("K"), 0, gyo,
                                       QStringLiteral("20240101"));
        }
        return code;
    }
    // The stored bound of the area's parcel criteria row of the item.
    QString kakuchiBound(qint32 area, const char* komoku, const char* column = "F_DATA1_S") {
        // Reads the database directly, so the test sees what was really stored. The column name is
        // put in with arg(), since SQL cannot bind a name as a parameter, while the values are
        // bound.
        return kase.folder.osmira()
            .scalar(QStringLiteral("SELECT %1 FROM T_KIJUN_NINTEI_KAKUCHI WHERE F_PARENT_CODE = ? AND "
                                   "F_KOMOKU_NAME = ?")
                        .arg(QLatin1String(column)),
                    {area, u8(komoku)})
            .toString();
    }
};

TEST_F(KakusaRankTest, TheStandardsFrontageRewritesTheRowsThenRatesEveryParcelAndItself) {
    auto sheet = opened(1);
    // The parcels are typed before the standard site. Without a criteria row there is nothing to
    // rate them against, so their ranks stay empty for now.
    typeData(*sheet, 2, kKakuchi, "間口", QStringLiteral("6.5"));
    typeData(*sheet, 3, kKakuchi, "間口", QStringLiteral("3"));
    EXPECT_EQ(rankOf(*sheet, 2, kKakuchi, "間口狭小"), QString()) << "no criteria row yet";

    typeData(*sheet, 1, kKakuchi, "間口", QStringLiteral("10"));
    // The standard's frontage of 10 stores 7 as the bound of 間口狭小. A parcel with 6.5 falls just
    // under it and becomes やや劣る, one with 3 falls further, and the standard itself is 普通.
    EXPECT_EQ(kakuchiBound(kase.area, "間口狭小"), QStringLiteral("7"));
    EXPECT_EQ(rankOf(*sheet, 2, kKakuchi, "間口狭小"), QStringLiteral("やや劣る"));
    EXPECT_EQ(rankOf(*sheet, 3, kKakuchi, "間口狭小"), QStringLiteral("相当に劣る"));
    EXPECT_EQ(rankOf(*sheet, 1, kKakuchi, "間口狭小"), QStringLiteral("普通"));
    EXPECT_EQ(sheet->youin().RankValue(2, kKakuchi, QStringLiteral("間口狭小")), QStringLiteral("やや劣る"))
        << "a derived rank reaches the model as a typed one";

    // The depth: 奥行逓減 from 1.5 × 20 = 30, 2 × 20 = 40.
    typeData(*sheet, 2, kKakuchi, "奥行", QStringLiteral("35"));
    // The parcel's 35 was typed first, so its rank can only come from this change, which writes
    // the bounds 30 and 40 and rates the parcels again. As 35 lies between them, the result is
    // やや劣る.
    typeData(*sheet, 1, kKakuchi, "奥行", QStringLiteral("20"));
    EXPECT_EQ(kakuchiBound(kase.area, "奥行逓減", "F_DATA1_E"), QStringLiteral("30"));
    EXPECT_EQ(rankOf(*sheet, 2, kKakuchi, "奥行逓減"), QStringLiteral("やや劣る"));
    EXPECT_EQ(rankOf(*sheet, 1, kKakuchi, "奥行逓減"), QStringLiteral("普通"));
}

TEST_F(KakusaRankTest, AParcelsFrontageRatesOnlyThatParcel) {
    auto sheet = opened(1);
    typeData(*sheet, 3, kKakuchi, "間口", QStringLiteral("3"));
    typeData(*sheet, 1, kKakuchi, "間口", QStringLiteral("10"));
    // Counted once the standard site has written its criteria, so the later comparison shows that
    // a parcel's frontage adds no rows.
    const qint64 rows = kase.folder.count(QStringLiteral("T_KIJUN_NINTEI_KAKUCHI"));

    // Only tree row 2 is rated, against the bounds already stored: 4.5 gives 劣る. Tree row 3 keeps
    // the rank it got from the standard's change.
    typeData(*sheet, 2, kKakuchi, "間口", QStringLiteral("4.5"));
    EXPECT_EQ(rankOf(*sheet, 2, kKakuchi, "間口狭小"), QStringLiteral("劣る"));
    EXPECT_EQ(rankOf(*sheet, 3, kKakuchi, "間口狭小"), QStringLiteral("相当に劣る"));
    EXPECT_EQ(kase.folder.count(QStringLiteral("T_KIJUN_NINTEI_KAKUCHI")), rows);
    EXPECT_EQ(kakuchiBound(kase.area, "間口狭小"), QStringLiteral("7")) << "the standard's rows stay";
}

TEST_F(KakusaRankTest, AHandTypedRowStaysAndTheParcelsAreRatedAgainstIt) {
    // The flag marks the 間口狭小 row as typed by hand, which keeps the standard's frontage from
    // overwriting it.
    kase.folder.osmira().execute(QStringLiteral("UPDATE T_JYOKYO SET F_KIJUN_FLG_MAGUCHI = 1 WHERE F_CODE = ?"),
                                 {kase.area});
    addKijunKakuchiRow(kase.folder.osmira(), 1, kase.area, KakusaCase::youto(), 4, u8("間口狭小"),
                       {"9", "", "6", "9", "4", "6", "2", "4", "", "2"});
    auto sheet = opened(1);
    // The 8 is chosen to tell the two rows apart: the hand-typed row starts at 9, so 8 is やや劣る,
    // whereas a generated row would start at 7 and 8 would reach it.
    typeData(*sheet, 2, kKakuchi, "間口", QStringLiteral("8"));
    typeData(*sheet, 1, kKakuchi, "間口", QStringLiteral("10"));
    EXPECT_EQ(kakuchiBound(kase.area, "間口狭小"), QStringLiteral("9"));
    EXPECT_EQ(rankOf(*sheet, 2, kKakuchi, "間口狭小"), QStringLiteral("やや劣る"));
    EXPECT_FALSE(kakuchiBound(kase.area, "奥行長大", "F_DATA1_E").isNull()) << "its other row is rewritten";
}

TEST_F(KakusaRankTest, ContentsOfSomeItemsGoToEveryComparableButNotTheStandard) {
    struct Case {
        qint32 mode;
        qint32 kind;
        const char* youto;
        const char* jyoken;
        const char* komoku;
        const char* content;
    };
    const Case cases[] = {
        {1, 6, "林地地域", "自然的条件", "方位-スギ", "ヒノキ"},
        {1, 7, "田地地域", "画地条件", "価格水準が低い地域", "中位の地域"},
        {3, 5, "大中規模開発地域", "宅地造成条件", "難易及び必要の程度（価格水準低）", "中位"},
    };
    for (const Case& c : cases) {
        const qint32 code = areaWithSites(c.kind, u8(c.youto));
        auto sheet = opened(c.mode, code);
        ClsYouinAll& y = sheet->youin();
        // Three tree rows are required: the standard site, the site typed into and a further one
        // to receive the copy.
        ASSERT_EQ(y.TreeCnt(), 3) << c.komoku;
        const QString jyoken = u8(c.jyoken);
        typeData(*sheet, 2, jyoken, c.komoku, u8(c.content));
        const qint32 r = itemRow(*sheet, jyoken, c.komoku);
        EXPECT_EQ(cell(*sheet, y.DataColFromIndex(3), r), u8(c.content)) << c.komoku;
        EXPECT_EQ(y.DataValue(3, jyoken, u8(c.komoku)), u8(c.content)) << c.komoku;
        // The standard site must stay empty in the model. The copy goes from one compared site to
        // the others only, in the cell as well as in the model.
        EXPECT_EQ(y.DataValue(1, jyoken, u8(c.komoku)), QString()) << c.komoku;
    }
}

TEST_F(KakusaRankTest, TheRoadRankFollowsTheContactRows) {
    const QString youto = u8("大中規模開発地域");
    const qint32 code = areaWithSites(5, youto);
    // 優る from 6, 普通 4 to 6, 劣る below 4.
    addKijunKakuchiRow(kase.folder.osmira(), 5, code, youto, 1, u8("道路の位置・規模・系統等"),
                       {"6", "", "4", "6", "", "4"});
    auto sheet = opened(1, code);
    // These road items are filed under 画地条件, so the variable holds that condition.
    const QString gairo = kKakuchi;
    struct Step {
        const char* komoku;
        const char* content;
        const char* rank;  // of 道路の位置・規模・系統等 afterwards
    };
    // The steps build on each other, since contents stay between them. With 区分 at 接面 the stored 7
    // is rated 優る; 非接面 switches to the item's own 3 and gives 劣る. The later 3 in 接面のとき counts only
    // once 区分 returns to 接面.
    const Step steps[] = {
        {"道路の位置・規模・系統等-接面のとき", "7", ""},  // the -区分 row is not "接面" yet
        {"道路の位置・規模・系統等", "3", ""},             // nor "非接面"
        {"道路の位置・規模・系統等-区分", "接面", "優る"},  // from the 接面のとき row
        {"道路の位置・規模・系統等-区分", "非接面", "劣る"},  // from its own row
        {"道路の位置・規模・系統等", "5", "普通"},
        {"道路の位置・規模・系統等-接面のとき", "3", "普通"},
        {"道路の位置・規模・系統等-区分", "", "普通"},  // neither: nothing changes
        {"道路の位置・規模・系統等-区分", "接面", "劣る"},
    };
    for (const Step& step : steps) {
        typeData(*sheet, 2, gairo, step.komoku, u8(step.content));
        EXPECT_EQ(rankOf(*sheet, 2, gairo, "道路の位置・規模・系統等"), u8(step.rank))
            << step.komoku << " " << step.content;
    }
}

TEST_F(KakusaRankTest, RegionalRanksLockedByTheirCriteriaFollowTheStandardRow) {
    const QString haba = QStringLiteral("幅員");
    // H3: 優る from 6, 普通 4 to 6, 劣る below 3; 3 to 4 gives no rank.
    addKijunChiikiRow(kase.folder.osmira(), 1, kase.area, kGairo, haba,
                      {"6", "", "", "", "4", "6", "", "", "", "3"});
    addKijunChiikiRow(kase.folder.osmira(), 1, kase.area, QStringLiteral("環境条件"), u8("画地の標準的面積"), {});
    addSimilarArea();
    addSimilarArea();
    auto sheet = opened(3);
    ClsYouinAll& y = sheet->youin();
    // The area and its two similar areas, the least that shows one site rated above the standard
    // and another below it.
    ASSERT_EQ(y.TreeCnt(), 3);
    const qint32 r = itemRow(*sheet, kGairo, "幅員");
    const qint32 emptyRow = itemRow(*sheet, QStringLiteral("環境条件"), "画地の標準的面積");
    const qint32 station = itemRow(*sheet, QStringLiteral("交通・接近条件"), "最寄駅への接近性");
    // The lock and its colour depend on the stored criteria: 幅員 has bounds, 画地の標準的面積 has a row
    // with ten empty bounds, and the station item has no row. Only the first takes the rank out of
    // the user's hands, for the standard site too.
    for (qint32 n = 1; n <= 3; ++n) {
        const qint32 rank = y.RankColFromIndex(n);
        EXPECT_TRUE(sheet->spd().CellLock(rank, r)) << n;
        EXPECT_EQ(sheet->spd().CellBackColor(rank, r), kKijunColor) << n;
        EXPECT_FALSE(sheet->spd().CellLock(rank, emptyRow)) << "all ten bounds empty";
        EXPECT_EQ(sheet->spd().CellBackColor(rank, emptyRow), vbWhite);
        EXPECT_FALSE(sheet->spd().CellLock(rank, station)) << "no criteria row";
    }

    // An unlocked rank belongs to the user.
    type(*sheet, y.RankColFromIndex(2), station, QStringLiteral("優る"));
    // The new content runs through the handler, but this rank is unlocked, so the 優る typed by the
    // user must survive.
    typeData(*sheet, 2, QStringLiteral("交通・接近条件"), "最寄駅への接近性", QStringLiteral("500"));
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(2), station), QStringLiteral("優る"));

    // Without a rank of the standard row no similar area is rated.
    sheet->grid().setCellText(y.DataColFromIndex(1), r, QStringLiteral("3.5"));
    sheet->grid().setCellText(y.DataColFromIndex(2), r, QStringLiteral("7"));
    sheet->grid().setCellText(y.DataColFromIndex(3), r, QStringLiteral("2"));
    sheet->grid().setCellText(y.RankColFromIndex(2), r, QStringLiteral("劣る"));
    // The cells above were set without the handler, so nothing is rated until this call; false
    // skips the questions. The standard's 3.5 lies in the gap between 3 and 4 and gets no rank, so
    // the 劣る already in tree row 2 is left as it is.
    sheet->GetRankAll(false);
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(1), r), QString());
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(2), r), QStringLiteral("劣る"));

    sheet->grid().setCellText(y.DataColFromIndex(1), r, QStringLiteral("5"));
    // Now 5 rates the standard 普通, which allows the similar areas to follow: 7 is 6 or more and
    // gives 優る, 2 is below 3 and gives 劣る.
    sheet->GetRankAll(false);
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(1), r), QStringLiteral("普通"));
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(2), r), QStringLiteral("優る"));
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(3), r), QStringLiteral("劣る"));
    EXPECT_EQ(y.RankValue(3, kGairo, haba), QStringLiteral("劣る"));
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(KakusaRankTest, DerivingEveryRankAsksFirstAndReportsItsEnd) {
    addKijunChiikiRow(kase.folder.osmira(), 1, kase.area, kGairo, QStringLiteral("幅員"),
                      {"6", "", "", "", "4", "6", "", "", "", "3"});
    addSimilarArea();
    auto sheet = opened(3);
    ClsYouinAll& y = sheet->youin();
    const qint32 r = itemRow(*sheet, kGairo, "幅員");
    // Noted before the new content goes in, so the round answered with No can be compared with the
    // rank the sheet was loaded with.
    const QString loaded = cell(*sheet, y.RankColFromIndex(1), r);
    sheet->grid().setCellText(y.DataColFromIndex(1), r, QStringLiteral("7"));
    app.prompter().answer(vbNo);
    sheet->GetRankAll(true);
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(1), r), loaded);
    app.prompter().answer(vbYes);
    app.prompter().answer(vbOK);
    sheet->GetRankAll(true);
    EXPECT_EQ(cell(*sheet, y.RankColFromIndex(1), r), QStringLiteral("優る"));
    // The full sequence matters: the first question ends with No and has no completion box, the
    // second ends with Yes and is followed by one.
    EXPECT_EQ(app.prompter().boxTexts(),
              (QStringList{test::crlf({u8("全ての要因項目のﾗﾝｸを"), u8("ﾃﾞｰﾀと基準表を元に取得いたします。"),
                                       u8("よろしいですか？")}),
                           test::crlf({u8("全ての要因項目のﾗﾝｸを"), u8("ﾃﾞｰﾀと基準表を元に取得いたします。"),
                                       u8("よろしいですか？")}),
                           u8("ﾗﾝｸを全て取得しました。(全項目)")}));
    EXPECT_EQ(app.prompter().boxes().first().defaultButton, 2);
}

TEST_F(KakusaRankTest, RegionalRulesWriteTheirRankWhereTheItemSays) {
    struct Case {
        qint32 kind;
        const char* youto;
        const char* jyoken;
        const char* criteria;  // the criteria row's item
        QStringList bounds;
        const char* komoku;    // the item typed
        const char* content;
        qint32 offset;         // of the rank row
        const char* rank;
    };
    // In the second case the bounds form pairs by rank, and 2.5 falls into the third pair, 2 to 3,
    // which is 普通. In the first case 砂利 equals the fifth bound, also 普通. The criteria are stored
    // under another item name than the one typed.
    const Case cases[] = {
        {6, "林地地域", "交通・接近条件", "林道等の配置、構造等の状態", {"舗装", "", "", "", "砂利"}, "舗装", "砂利", -1,
         "普通"},
        {5, "大中規模開発地域", "交通・接近条件", "最寄駅への接近性", {"", "1", "1", "2", "2", "3", "3", "4", "4"},
         "最寄駅への接近性-距離", "2.5", 1, "普通"},
    };
    for (const Case& c : cases) {
        const qint32 code = areaWithSites(c.kind, u8(c.youto));
        const QString jyoken = u8(c.jyoken);
        addKijunChiikiRow(kase.folder.osmira(), c.kind, code, jyoken, u8(c.criteria), c.bounds);
        auto sheet = opened(3, code);
        // The typed item's own rank cell is noted, because the result belongs in the neighbouring
        // row and this cell must not change.
        const QString before = rankOf(*sheet, 2, jyoken, c.komoku);
        // The lock sits on the row that receives the rank, found with the same offset.
        EXPECT_TRUE(sheet->spd().CellLock(sheet->youin().RankColFromIndex(2), itemRow(*sheet, jyoken, c.komoku) + c.offset))
            << c.komoku;
        typeData(*sheet, 2, jyoken, c.komoku, u8(c.content));
        EXPECT_EQ(rankOf(*sheet, 2, jyoken, c.komoku, c.offset), u8(c.rank)) << c.komoku;
        EXPECT_EQ(rankOf(*sheet, 2, jyoken, c.komoku), before) << c.komoku << ": its own rank cell stays";
    }
}

TEST_F(KakusaRankTest, CommercialPavingIsRatedWithItsRateRow) {
    const QString youto = u8("普通商業地域");
    const qint32 code = areaWithSites(3, youto);
    // P3: 優る paved at 100 %, 普通 paved at 50 %, 劣る unpaved.
    addKijunChiikiRow(kase.folder.osmira(), 3, code, kGairo, u8("舗装"),
                      {"舗装", "100", "", "", "舗装", "50", "", "", "未舗装", "0"});
    auto sheet = opened(3, code);
    // The rate is typed first on purpose: it is an input to the rank of 舗装, but changing it starts
    // no derivation.
    typeData(*sheet, 1, kGairo, "舗装率", QStringLiteral("100"));
    EXPECT_EQ(rankOf(*sheet, 1, kGairo, "舗装"), QString()) << "the rate row derives nothing";
    typeData(*sheet, 1, kGairo, "舗装", u8("舗装"));
    EXPECT_EQ(rankOf(*sheet, 1, kGairo, "舗装"), u8("優る"));
    // A rate of 50 fits the 普通 bounds, yet the rank stays 優る until GetRankAll() reads both rows
    // again.
    typeData(*sheet, 1, kGairo, "舗装率", QStringLiteral("50"));
    EXPECT_EQ(rankOf(*sheet, 1, kGairo, "舗装"), u8("優る"));
    sheet->GetRankAll(false);
    EXPECT_EQ(rankOf(*sheet, 1, kGairo, "舗装"), u8("普通"));
}

TEST_F(KakusaRankTest, AFailingLookupIsReportedAndEndsTheHandling) {
    auto sheet = opened(1);
    // Dropped after the sheet has loaded, so the failure arises in the lookup during typing and
    // not while opening.
    kase.folder.osmira().execute(QStringLiteral("DROP TABLE T_KIJUN_NINTEI_KAKUCHI"));
    const QString loaded = rankOf(*sheet, 2, kKakuchi, "地積");
    app.prompter().answer(vbOK);
    typeData(*sheet, 2, kKakuchi, "地積", QStringLiteral("120"));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_EQ(app.prompter().boxes().first().title, u8("原因不明ｴﾗｰ"));
    // The order shows here: the content is handed to the model before the criteria are read, so it
    // is kept although the handling ends without a new rank.
    EXPECT_EQ(Val(sheet->youin().DataValue(2, kKakuchi, QStringLiteral("地積"))), 120)
        << "the content reached the model before";
    EXPECT_EQ(rankOf(*sheet, 2, kKakuchi, "地積"), loaded);

    app.prompter().answer(vbOK);
    sheet->GetRankAll(false);
    // The count includes the box from the typing above, so the whole run added exactly one and did
    // not repeat it for further items.
    EXPECT_EQ(app.prompter().boxes().size(), 2) << "one box for the whole run";
}

TEST_F(KakusaRankTest, TheParcelEditorsFlagsGoIntoTheAreaRecordForUsesWithGeneratedRows) {
    auto sheet = opened(1);
    // The thousands separator must not cut the number short: 1,012.5 reaches the parcel editor's
    // arguments as 1012.5.
    typeData(*sheet, 1, kKakuchi, "間口", QStringLiteral("1,012.5"));
    typeData(*sheet, 1, kKakuchi, "奥行", QStringLiteral("20"));
    EXPECT_EQ(sheet->KijunKakuchiArgs(), (QVariantList{1, kase.area, KakusaCase::youto(), 1012.5, 20.0}));
    // The flags go into the area record held in memory, tree row 1. They reach T_JYOKYO only with
    // SaveKakusa(), which the query further down confirms.
    sheet->SetKijunFlags({1, 0, 1, 0});
    const TableRecord* area = sheet->youin().DataObj(1);
    EXPECT_EQ(CLng(area->COLDATA(QStringLiteral("F_KIJUN_FLG_MAGUCHI"))), 1);
    EXPECT_EQ(CLng(area->COLDATA(QStringLiteral("F_KIJUN_FLG_TEIGEN"))), 0);
    EXPECT_EQ(CLng(area->COLDATA(QStringLiteral("F_KIJUN_FLG_TANSHOU"))), 1);
    ASSERT_TRUE(sheet->SaveKakusa());
    EXPECT_EQ(kase.folder.osmira()
                  .scalar(QStringLiteral("SELECT F_KIJUN_FLG_TANSHOU FROM T_JYOKYO WHERE F_CODE = ?"), {kase.area})
                  .toInt(),
              1);

    // 大工場地域 has no frontage or depth to pass on, so both arguments are 0.0. The flags handed over
    // next are all 1 and must still not arrive.
    const qint32 factory = areaWithSites(4, u8("大工場地域"));
    auto other = opened(1, factory);
    EXPECT_EQ(other->KijunKakuchiArgs(), (QVariantList{4, factory, u8("大工場地域"), 0.0, 0.0}));
    other->SetKijunFlags({1, 1, 1, 1});
    EXPECT_EQ(CLng(NzVal(other->youin().DataObj(1)->COLDATA(QStringLiteral("F_KIJUN_FLG_MAGUCHI")))), 0)
        << "a use without generated rows keeps its flags";
}

TEST_F(KakusaRankTest, OnlyTheRegionalSheetIsLockedByTheRegionalCriteria) {
    addKijunChiikiRow(kase.folder.osmira(), 1, kase.area, kGairo, QStringLiteral("幅員"),
                      {"6", "", "", "", "4", "6", "", "", "", "3"});
    const qint32 similar = addSimilarArea();
    for (const qint32 mode : {1, 2, 3}) {
        auto sheet = opened(mode, mode == 2 ? similar : kase.area);
        // Called directly in each mode, so that the missing lock in modes 1 and 2 is the method's
        // own decision and does not depend on whether loading calls it.
        sheet->LockKijunRank();
        const qint32 r = itemRow(*sheet, kGairo, "幅員");
        EXPECT_EQ(sheet->spd().CellLock(sheet->youin().RankColFromIndex(1), r), mode == 3) << mode;
        // The criteria are the neighbourhood area's, in mode 2 too.
        EXPECT_EQ(sheet->KijunChiikiArgs(), (QVariantList{1, kase.area, KakusaCase::youto()})) << mode;
    }
}

}  // namespace
}  // namespace pel
