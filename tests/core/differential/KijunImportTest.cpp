/*
 * Checks the import that fills the comparables grid from the criteria tables in a case folder. The
 * fixture writes items and rank values into the folder's database, lays out a grid with a marker
 * in each value column, runs ImportKijunFutsu and then looks at which markers were replaced.
 * KijunImportItems links the two sides: it gives condition, item name and rank row in the table,
 * and the grid row that receives the values. An import that shows a message box needs its answer
 * queued beforehand through the prompter.
 */
#include "core/differential/KijunImport.h"

#include "core/differential/KijunHikakuLayouts.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "support/CaseFolder.h"
#include "support/HijunFixture.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The members depend on their order of declaration: hijun is constructed from the database of
// folder, so folder has to come first.
class KijunImportTest : public test::AppTest {
protected:
    // The grid of the region kind with every value cell marked, so that what the import leaves
    // alone shows.
    void layOut(qint32 chiikiKbn, const QString& youto) {
        BuildKijunGrid(grid, KijunHikakuLayout(chiikiKbn, youto));
        // The grid of kind 2 has only four columns, so the MaxCols test keeps the loop from
        // running there and that grid stays unmarked. Elsewhere captions and covered cells in
        // columns 4 and 6 are marked too, for example column 6 of a row merged over columns 4 to
        // 7.
        for (int r = 1; r <= grid.MaxRows() && grid.MaxCols() >= 6; ++r) {
            grid.setCellText(4, r, QStringLiteral("old4-%1").arg(r));
            grid.setCellText(6, r, QStringLiteral("old6-%1").arg(r));
        }
    }
    // Asks the database whether the tables created for this use contain the listed item at all.
    // F_KBN = 1 limits the search to the comparison table, so an item of the same name in the
    // regional table does not count.
    bool hasItem(qint32 chiikiKbn, const QString& youto, const KijunImportItem& item) {
        return folder.hijun()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM T_MAIN WHERE F_KBN = 1 AND F_CHIIKI_KBN = ? AND "
                                          "F_YOUTO_NAME = ? AND F_JYOKEN_NAME = ? AND F_KOMOKU_NAME = ?"),
                           {chiikiKbn, youto, item.szJyokenName, item.szKomokuName})
                   .toInt() > 0;
    }

    test::CaseFolder folder{app.path(QStringLiteral("Case"))};
    test::HijunFixture hijun{folder.hijun()};
    GridModel grid;
};

// For every region kind with an import and every item the comparison table has: columns 1 and 2
// of the listed rank row land in grid columns 4 and 6; other rank rows, other criteria columns,
// the regional table's item of the same name and the rows the list does not name stay out.
TEST_F(KijunImportTest, EachRegionKindCopiesTheAverageRankOfItsItemsIntoTheirGridRows) {
    struct Kind {
        qint32 chiikiKbn;
        const char* youto;
        QList<int> lacking;  // rows whose item the program's own comparison table of the use lacks
    };
    // A row listed as lacking is named by the import list but has no item in the table of this
    // use, so its markers have to survive the import.
    const Kind kinds[] = {
        {1, "標準住宅地域", {}},   {3, "普通商業地域", {7}},    {4, "中小工場地域", {6}}, {5, "大中規模開発地域", {}},
        {6, "農村林地地域", {3, 7}}, {7, "田地地域", {11}}, {8, "畑地地域", {10}},
    };
    for (const Kind& k : kinds) {
        const QString youto = u(k.youto);
        // All rows for one kind are written in a single transaction. It is committed before the
        // import, which receives only the folder path and has to find the data stored there.
        Transaction setUp(folder.hijun());
        hijun.addTables(k.chiikiKbn, youto);
        layOut(k.chiikiKbn, youto);
        QList<int> copied, lacking;
        for (const KijunImportItem& item : KijunImportItems(k.chiikiKbn)) {
            if (!hasItem(k.chiikiKbn, youto, item)) {
                lacking << item.lnGridRow;
                continue;
            }
            // Values carry their grid row, so a value landing in the wrong row is recognised: the
            // item for row 2 gets S2 in column 1 and E2 in column 2, expected in grid columns 4
            // and 6.
            const test::HijunItem it{1, k.chiikiKbn, youto, item.szJyokenName, item.szKomokuName};
            hijun.setJyoken(it, item.lnHijunRow, 1, QStringLiteral("S%1").arg(item.lnGridRow));
            hijun.setJyoken(it, item.lnHijunRow, 2, QStringLiteral("E%1").arg(item.lnGridRow));
            hijun.setJyoken(it, item.lnHijunRow, 3, QStringLiteral("third"));
            // Picks a rank row that is certain to differ from the listed one: 2 when the list says
            // 1, otherwise 1. Reading the wrong rank would then bring in this text.
            hijun.setJyoken(it, item.lnHijunRow == 1 ? 2 : 1, 1, QStringLiteral("other rank"));
            copied << item.lnGridRow;
        }
        setUp.commit();
        EXPECT_EQ(lacking, k.lacking) << k.chiikiKbn;

        app.prompter().answer(vbOK);
        ASSERT_TRUE(ImportKijunFutsu(folder.path(), k.chiikiKbn, youto, grid));
        EXPECT_EQ(app.prompter().boxes().last().text, u("基準表より取得しました。"));
        // Every row is checked, not only the copied ones. For kind 3, row 7 must still read old4-7
        // and old6-7, because its item is lacking.
        for (int r = 1; r <= grid.MaxRows(); ++r) {
            const bool in = copied.contains(r);
            EXPECT_EQ(grid.cellText(4, r), in ? QStringLiteral("S%1").arg(r) : QStringLiteral("old4-%1").arg(r))
                << k.chiikiKbn << " row " << r;
            EXPECT_EQ(grid.cellText(6, r), in ? QStringLiteral("E%1").arg(r) : QStringLiteral("old6-%1").arg(r))
                << k.chiikiKbn << " row " << r;
        }
    }
}

TEST_F(KijunImportTest, TheListNamesTheComparisonTablesItemsNotTheGrids) {
    struct Case {
        qint32 chiikiKbn;
        int gridRow;
        const char* jyoken;
        const char* komoku;
        qint32 hijunRow;
    };
    // The rank row belongs to the item and not to the kind: within kind 1 it is 3 for grid row 6
    // and 1 for grid row 8.
    const Case cases[] = {
        {1, 6, "交通・接近条件", "公共施設等の接近性", 3},  // grid: 幼稚園、小学校、公園、病院、官公署等へ接近性
        {1, 8, "画地条件", "地積", 1},
        {3, 1, "街路条件", "系統及び連続性", 2},
        {5, 7, "その他条件", "地盤の高低等", 2},
        {7, 2, "交通・接近条件", "幅員", 3},  // grid: 農道の状態
        {8, 9, "画地条件", "形状不整及び障害物による障害の程度", 1},
    };
    for (const Case& c : cases) {
        const QList<KijunImportItem> items = KijunImportItems(c.chiikiKbn);
        // Looks the item up by its grid row, since a position in the list is not a row number:
        // kind 1 has 8 items for a grid of 11 rows.
        const auto it = std::find_if(items.begin(), items.end(), [&](const KijunImportItem& i) { return i.lnGridRow == c.gridRow; });
        ASSERT_NE(it, items.end()) << c.chiikiKbn << " " << c.gridRow;
        EXPECT_EQ(it->szJyokenName, u(c.jyoken));
        EXPECT_EQ(it->szKomokuName, u(c.komoku));
        EXPECT_EQ(it->lnHijunRow, c.hijunRow);
    }
    // Indexed by kind minus one. Kind 2 has 0 because 別荘 has no import.
    const int sizes[] = {8, 0, 8, 6, 5, 9, 12, 11};
    for (qint32 kind = 1; kind <= 8; ++kind)
        EXPECT_EQ(KijunImportItems(kind).size(), sizes[kind - 1]) << kind;
    // An unknown kind gives an empty list here, whereas KijunHikakuLayout throws for it.
    EXPECT_TRUE(KijunImportItems(9).isEmpty());
}

TEST_F(KijunImportTest, ASecondRunGivesTheSameGridAndAMissingColumnClearsNothing) {
    const QString youto = u("標準住宅地域");
    hijun.addTables(1, youto);
    const test::HijunItem haba{1, 1, youto, u("街路条件"), u("幅員")};
    hijun.setJyoken(haba, 3, 1, QStringLiteral("4"));  // no column 2
    hijun.setJyoken({1, 1, youto, u("街路条件"), u("系統及び連続性")}, 3, 2, u("隠れる"));
    layOut(1, youto);
    // Each run shows its own message box, so an answer is queued inside the loop.
    for (int run = 0; run < 2; ++run) {
        app.prompter().answer(vbOK);
        ASSERT_TRUE(ImportKijunFutsu(folder.path(), 1, youto, grid));
        EXPECT_EQ(grid.cellText(4, 2), QStringLiteral("4"));
        EXPECT_EQ(grid.cellText(6, 2), QStringLiteral("old6-2"));
        EXPECT_EQ(grid.cellText(6, 1), u("隠れる")) << "a covered cell takes the value, for the next save";
    }
}

TEST_F(KijunImportTest, NothingIsCopiedForBessouAnotherUseOrAFolderWithoutItsOwnTable) {
    hijun.addTables(1, u("標準住宅地域"));
    hijun.setJyoken({1, 1, u("標準住宅地域"), u("街路条件"), u("幅員")}, 3, 1, QStringLiteral("4"));

    // No answer is queued here, because kind 2 must return false without opening a box.
    layOut(2, QString());
    EXPECT_FALSE(ImportKijunFutsu(folder.path(), 2, QString(), grid));
    EXPECT_TRUE(app.prompter().boxes().isEmpty()) << "別荘 has no import and says nothing";

    layOut(1, u("優良住宅地域"));
    app.prompter().answer(vbOK);
    // The result is true and the usual message appears although nothing was copied, so a true
    // result does not mean that cells have changed.
    EXPECT_TRUE(ImportKijunFutsu(folder.path(), 1, u("優良住宅地域"), grid));
    EXPECT_EQ(grid.cellText(4, 2), QStringLiteral("old4-2")) << "the use's table has no such cell";
    EXPECT_EQ(app.prompter().boxTexts(), QStringList{u("基準表より取得しました。")});

    // Forgets the boxes of the previous import, so that the count below covers only the failing
    // one.
    app.prompter().clear();
    // With no row left in T_VER the import returns false, leaves the grid alone and shows a single
    // box with a different text.
    folder.hijun().execute(QStringLiteral("DELETE FROM T_VER"));
    layOut(1, u("標準住宅地域"));
    app.prompter().answer(vbOK);
    EXPECT_FALSE(ImportKijunFutsu(folder.path(), 1, u("標準住宅地域"), grid));
    EXPECT_EQ(grid.cellText(4, 2), QStringLiteral("old4-2"));
    ASSERT_EQ(app.prompter().boxes().size(), 1);
    EXPECT_NE(app.prompter().boxes().first().text, u("基準表より取得しました。"));
}

}  // namespace
}  // namespace pel
