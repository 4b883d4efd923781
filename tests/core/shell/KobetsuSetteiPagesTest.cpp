/*
 * Checks how a case's areas, parcels and comparables become pages of at most two entries, and how
 * the values typed for each page are shown, edited and stored. Tests fill a CaseFolder, call
 * SetupGrid and then ShowPages, change cells through the grid, and save with SavePages to
 * T_KOBETSUSETTEI. The page number joins a stored row to a page, so values stay with the number
 * even when the page's text changes. KobetsuSetteiPages works on the fixture's GridModel, so what
 * a test types through one is seen through the other.
 */
#include "core/common/MduMain.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/MduTBL.h"
#include "core/records/case/ClsTKobetsuSettei.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/shell/KobetsuSetteiPages.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <functional>

using namespace pel;
using pel::test::CaseFolder;

namespace {

using Col = KobetsuSetteiPages;

// Gives each test its own grid and helpers that turn page rows into strings, so a whole row can be
// compared at once.
class KobetsuSetteiPagesTest : public pel::test::AppTest {
protected:
    // A similar area of the area with the given slot columns set; answers its F_CODE.
    static qint32 similarArea(CaseFolder& folder, qint32 area, qint32 gyo, const QString& fugou,
                              std::initializer_list<std::pair<const char*, QVariant>> columns) {
        const qint32 code = folder.addCaseRow<ClsTOMRuiji>({{"F_JYOKYO_CODE", area}, {"F_GYO", gyo}, {"F_FUGOU", fugou}});
        // A column name cannot be a bound parameter, so it is put into the SQL text and only the
        // value is bound. The names are literals from the tests. One UPDATE per column lets a test
        // fill just the slots it is about and leave the others as the new row has them.
        for (const auto& [column, value] : columns)
            folder.osmira().execute(QStringLiteral("UPDATE T_RUIJI SET %1 = ? WHERE F_CODE = ?").arg(QLatin1String(column)),
                                    {value, code});
        return code;
    }
    // The page rows as the grid holds them: page number, then page text.
    static QStringList rows(KobetsuSetteiPages& pages) {
        QStringList out;
        // Grid rows count from 1; row 0 holds the headings.
        for (qint32 row = 1; row <= pages.pageCount(); ++row)
            out << pages.spread().CellValue(Col::kColPage, row).toString() + QStringLiteral(" ") +
                       pages.spread().CellValue(Col::kColPageInfo, row).toString();
        return out;
    }
    // The values of a page row in the grid, era to extension, joined by "|".
    static QString values(KobetsuSetteiPages& pages, qint32 row) {
        QStringList cells;
        // Relies on era, year, month, day, person and extension being neighbouring columns in that
        // order; setValues below does too. A row without values gives five bars and nothing else.
        for (int col = Col::kColEra; col <= Col::kColNaisen; ++col)
            cells << pages.spread().CellValue(col, row).toString();
        return cells.join(QLatin1Char('|'));
    }
    void setValues(KobetsuSetteiPages& pages, qint32 row, const QStringList& cells) {
        // A list shorter than six leaves the later cells as they are, while an empty string in the
        // list blanks its cell: {"令和", "6"} touches only era and year.
        for (int i = 0; i < cells.size(); ++i)
            pages.spread().setCellValue(Col::kColEra + i, row, cells[i]);
    }
    // The grid of a case with one parcel, the era list from the masters.
    void showOnePageWithTheEras(CaseFolder& folder, KobetsuSetteiPages& pages) {
        // The masters must be loaded into the cache before the grid is set up, since the era
        // column takes its choices from them. The master database is closed again before
        // SetupGrid, so from there on the choices have to come from the cache.
        test::makeMstDatabase(app.path(QStringLiteral("Mst")));
        OpenMstDB(app.path(QStringLiteral("Mst")));
        LoadMstCache();
        CloseMstDB();
        folder.addParcel(folder.addArea(1), QStringLiteral("1"));
        pages.SetupGrid();
        pages.ShowPages(folder.osmira());
    }
    // gtest builds a new fixture for each test, so no marks or values carry over from one test to
    // another.
    GridModel grid;
};

TEST_F(KobetsuSetteiPagesTest, PagesOfTheCaseTwoEntriesAPage) {
    struct Case {
        const char* name;
        std::function<void(CaseFolder&)> fill;
        QStringList pages;
    };
    // Each entry fills a fresh case and lists the page texts it must give, in order. An empty list
    // means the case has no pages at all.
    const QList<Case> cases = {
        {"areas without parcels or filled slots", [](CaseFolder& f) {
             const qint32 a = f.addArea(1);
             similarArea(f, a, 1, QStringLiteral("イ"), {});
         }, {}},
        {"three parcels of one area", [](CaseFolder& f) {
             // The third parcel does not fit on the first page of two, and its page repeats the
             // area's heading.
             const qint32 a = f.addArea(1);
             for (const char* p : {"1", "2", "3"})
                 f.addParcel(a, QString::fromLatin1(p));
         }, {QStringLiteral("近隣地域(1)に属する対象地：1,2"), QStringLiteral("近隣地域(1)に属する対象地：3")}},
        {"transaction case 01 and the published point", [](CaseFolder& f) {
             // The published point is set first here but listed second: order comes from the kind
             // of slot, not from the order of writing. A transaction case shows two parts (12－7),
             // a published point three (千代田－5－3).
             const qint32 a = f.addArea(1);
             similarArea(f, a, 1, QStringLiteral("イ"),
                         {{"F_KOUJI_NO1", QStringLiteral("千代田")}, {"F_KOUJI_NO2", 5}, {"F_KOUJI_NO3", 3},
                          {"F_KOUJI_JITEN", QStringLiteral("20240101")},
                          {"F_TJIREI_01_NO1", QStringLiteral("12")}, {"F_TJIREI_01_NO2", 7}});
         }, {QStringLiteral("類似地域(イ)に属する：12－7,千代田－5－3")}},
        {"every kind of slot in slot order, paired across kinds", [](CaseFolder& f) {
             // The columns are again given out of order. The four filled slots come out as T2, T5,
             // 中央, S2 and are cut into twos, so the second page holds slots of two kinds. A number
             // that is 0 is still written, as in 中央－0－1.
             const qint32 a = f.addArea(1);
             similarArea(f, a, 1, QStringLiteral("ロ"),
                         {{"F_SJIREI_02_NO1", QStringLiteral("S2")}, {"F_SJIREI_02_NO2", 4},
                          {"F_KIJUN_NO1", QStringLiteral("中央")}, {"F_KIJUN_NO2", 0}, {"F_KIJUN_NO3", 1},
                          {"F_TJIREI_05_NO1", QStringLiteral("T5")}, {"F_TJIREI_05_NO2", 2},
                          {"F_TJIREI_02_NO1", QStringLiteral("T2")}, {"F_TJIREI_02_NO2", 9}});
         }, {QStringLiteral("類似地域(ロ)に属する：T2－9,T5－2"), QStringLiteral("類似地域(ロ)に属する：中央－0－1,S2－4")}},
        {"a slot with numbers but no number 1 is empty", [](CaseFolder& f) {
             // Number 1 alone decides whether a slot is filled; the number 2 and the date set here
             // do not make it count.
             const qint32 a = f.addArea(1);
             similarArea(f, a, 1, QStringLiteral("イ"),
                         {{"F_TJIREI_01_NO2", 7}, {"F_TJIREI_01_JITEN", QStringLiteral("20240101")}});
         }, {}},
        {"areas by symbol, parcels by row, every parcel page before the comparables", [](CaseFolder& f) {
             // Rows are added in the wrong order on purpose. Area 2 is created before area 1, and
             // A2 at row 9 before A1 at row 1, so creation order would give other pages. ホ at row
             // 1 likewise precedes ニ at row 2. Entries of different areas never share a page here,
             // though each page has room for one more. Numbers not set show as 0.
             const qint32 second = f.addArea(2);
             const qint32 first = f.addArea(1);
             similarArea(f, second, 1, QStringLiteral("ハ"), {{"F_TJIREI_01_NO1", QStringLiteral("8")}});
             f.addParcel(second, QStringLiteral("B1"));
             f.addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", first}, {"F_GYO", 9}, {"F_FUGOU", QStringLiteral("A2")}});
             f.addCaseRow<ClsTOMTaisho>({{"F_JYOKYO_CODE", first}, {"F_GYO", 1}, {"F_FUGOU", QStringLiteral("A1")}});
             similarArea(f, first, 2, QStringLiteral("ニ"), {{"F_SJIREI_01_NO1", QStringLiteral("5")}});
             similarArea(f, first, 1, QStringLiteral("ホ"), {{"F_KIJUN_NO1", QStringLiteral("9")}});
         }, {QStringLiteral("近隣地域(1)に属する対象地：A1,A2"), QStringLiteral("近隣地域(2)に属する対象地：B1"),
             QStringLiteral("類似地域(ホ)に属する：9－0－0"), QStringLiteral("類似地域(ニ)に属する：5－0"),
             QStringLiteral("類似地域(ハ)に属する：8－0")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CaseFolder folder(app.path(QString::fromLatin1(c.name)));
        c.fill(folder);
        // The texts are computed from the database alone; no grid or page object is needed.
        EXPECT_EQ(KobetsuSetteiPages::PageTexts(folder.osmira()), c.pages);
    }
}

TEST_F(KobetsuSetteiPagesTest, StoredValuesFollowThePageNumberNotTheText) {
    CaseFolder folder(app.path(QStringLiteral("Case")));
    const qint32 first = folder.addArea(1);
    const qint32 second = folder.addArea(2);
    folder.addParcel(first, QStringLiteral("1"));
    folder.addParcel(first, QStringLiteral("2"));
    folder.addParcel(second, QStringLiteral("3"));

    // Three parcels in two areas give two pages: area 1 fills one, area 2 starts its own.
    KobetsuSetteiPages pages(grid);
    pages.SetupGrid();
    pages.ShowPages(folder.osmira());
    EXPECT_EQ(rows(pages), (QStringList{QStringLiteral("1 近隣地域(1)に属する対象地：1,2"),
                                        QStringLiteral("2 近隣地域(2)に属する対象地：3")}));
    setValues(pages, 1, {QStringLiteral("令和"), QStringLiteral("6"), QStringLiteral("4"), QStringLiteral("1"),
                         QStringLiteral("鈴木"), QStringLiteral("123")});
    // Month, day and person are left blank to see how blanks are stored.
    setValues(pages, 2, {QStringLiteral("平成"), QStringLiteral("31"), QString(), QString(), QString(),
                         QStringLiteral("456")});
    ASSERT_TRUE(pages.SavePages(folder.osmira()));
    EXPECT_EQ(folder.count(QStringLiteral("T_KOBETSUSETTEI")), 2);
    // Joining with || gives NULL as soon as one part is NULL, so this result also shows that the
    // blank person was stored as empty text.
    EXPECT_EQ(folder.osmira().scalar(QStringLiteral("SELECT F_PAGE_INFO || '/' || F_CHOUSA_MM || '/' || F_TANTOU "
                                                    "FROM T_KOBETSUSETTEI WHERE F_PAGE = 2")),
              QStringLiteral("近隣地域(2)に属する対象地：3/0/"))
        << "empty numbers are stored as 0";

    // A third parcel of the first area makes a page of its own, and page 2 now lists it.
    folder.addParcel(first, QStringLiteral("4"));
    pages.ShowPages(folder.osmira());
    EXPECT_EQ(rows(pages), (QStringList{QStringLiteral("1 近隣地域(1)に属する対象地：1,2"),
                                        QStringLiteral("2 近隣地域(1)に属する対象地：4"),
                                        QStringLiteral("3 近隣地域(2)に属する対象地：3")}));
    EXPECT_EQ(values(pages, 1), QStringLiteral("令和|6|4|1|鈴木|123"));
    // These values were typed for area 2's parcel, but they were stored under page 2, which now
    // lists parcel 4 of area 1. The blank month and day come back as 0, as they were stored.
    EXPECT_EQ(values(pages, 2), QStringLiteral("平成|31|0|0||456"));
    // No row was stored for a page 3, so it starts blank even though its text is the one page 2
    // had before.
    EXPECT_EQ(values(pages, 3), QStringLiteral("|||||"));

    // Rows of pages that went are gone.
    folder.osmira().execute(QStringLiteral("DELETE FROM T_TAISHO"));
    pages.ShowPages(folder.osmira());
    EXPECT_EQ(pages.pageCount(), 0);
    // Saving with no pages must still succeed and remove the two rows stored earlier.
    ASSERT_TRUE(pages.SavePages(folder.osmira()));
    EXPECT_EQ(folder.count(QStringLiteral("T_KOBETSUSETTEI")), 0);
}

TEST_F(KobetsuSetteiPagesTest, AFailedSaveLeavesTheStoredPagesAsTheyWere) {
    CaseFolder folder(app.path(QStringLiteral("Case")));
    const qint32 area = folder.addArea(1);
    for (const char* p : {"1", "2", "3"})
        folder.addParcel(area, QString::fromLatin1(p));
    KobetsuSetteiPages pages(grid);
    pages.SetupGrid();
    pages.ShowPages(folder.osmira());
    // Only era and year are given; the first save has to succeed so that there are stored rows to
    // compare with afterwards.
    setValues(pages, 1, {QStringLiteral("令和"), QStringLiteral("6")});
    setValues(pages, 2, {QStringLiteral("令和"), QStringLiteral("7")});
    ASSERT_TRUE(pages.SavePages(folder.osmira()));

    // The era column takes any text; one longer than the field is refused by the database when
    // the second page goes in.
    setValues(pages, 1, {QStringLiteral("平成")});
    setValues(pages, 2, {QString(300, QLatin1Char('x'))});
    EXPECT_FALSE(pages.SavePages(folder.osmira()));
    // Both rows still hold 令和. Page 1's new era was valid and came before the refused page, so the
    // save must be undone as a whole; writing page by page without that would leave 平成 in the
    // first row.
    EXPECT_EQ(folder.count(QStringLiteral("T_KOBETSUSETTEI")), 2);
    EXPECT_EQ(folder.count(QStringLiteral("T_KOBETSUSETTEI"), QStringLiteral("F_CHOUSA_ERA = ?"), {QStringLiteral("令和")}), 2);
}

TEST_F(KobetsuSetteiPagesTest, GridLayoutAndEraList) {
    CaseFolder folder(app.path(QStringLiteral("Case")));
    KobetsuSetteiPages pages(grid);
    showOnePageWithTheEras(folder, pages);

    ClaSpread& s = pages.spread();
    // The mark, page number, page text and code columns plus the six value columns.
    EXPECT_EQ(grid.MaxCols(), 10);
    EXPECT_TRUE(s.CellHidden(Col::kColCode, -4));
    EXPECT_EQ(s.CellText(Col::kColPageInfo, 0).toString(), QStringLiteral("ﾍﾟｰｼﾞ情報"));
    EXPECT_EQ(s.CellType(Col::kColMark, 1), 10);
    EXPECT_EQ(s.CellType(Col::kColEra, 1), 8);
    // The choices are the master's era list as it stands, and the next check makes sure that list
    // was not empty.
    EXPECT_EQ(s.CellCboData(Col::kColEra, 1), MstSpdCboString(kMstEra));
    EXPECT_TRUE(s.CellCboData(Col::kColEra, 1).contains(QStringLiteral("令和")));
    EXPECT_TRUE(s.CellLock(Col::kColPage, 1));
    EXPECT_TRUE(s.CellLock(Col::kColPageInfo, 1));
    EXPECT_FALSE(s.CellLock(Col::kColTantou, 1));
    EXPECT_EQ(s.CellBackColor(Col::kColPageInfo, 1), RGB(255, 255, 192));
    EXPECT_EQ(s.CellForeColor(Col::kColPage, 1), vbBlue);
    EXPECT_EQ(grid.editEnterAction(), 5);
    // The user's input is held to the columns' ranges.
    EXPECT_FALSE(grid.userSetCellText(Col::kColMonth, 1, QStringLiteral("13")));
    EXPECT_FALSE(grid.userSetCellText(Col::kColPageInfo, 1, QStringLiteral("x")));
    EXPECT_TRUE(grid.userSetCellText(Col::kColEra, 1, QStringLiteral("西暦")));
}

TEST_F(KobetsuSetteiPagesTest, BulkSettingWritesOnlyTheGivenValuesOnMarkedPages) {
    CaseFolder folder(app.path(QStringLiteral("Case")));
    const qint32 area = folder.addArea(1);
    for (const char* p : {"1", "2", "3", "4", "5"})
        folder.addParcel(area, QString::fromLatin1(p));
    KobetsuSetteiPages pages(grid);
    pages.SetupGrid();
    pages.ShowPages(folder.osmira());
    // Five parcels at two a page: 2 + 2 + 1. The last page being half full makes no difference to
    // the marks or the bulk values.
    ASSERT_EQ(pages.pageCount(), 3);
    for (qint32 row = 1; row <= 3; ++row)
        setValues(pages, row, {QStringLiteral("平成"), QStringLiteral("30"), QStringLiteral("1"), QStringLiteral("2"),
                               QStringLiteral("田中"), QStringLiteral("10")});
    EXPECT_FALSE(pages.hasMarkedPages());

    // Everything is marked and then page 2 unmarked, so one call is tested on marked and unmarked
    // pages alike.
    pages.setAllMarks(true);
    pages.spread().setCellValue(Col::kColMark, 2, false);
    // Year, day and person stay unset, which means "leave the cell", not "blank it". Page 1 thus
    // goes from 平成|30|1|2|田中|10 to 令和|30|5|2|田中|77.
    KobetsuBulkValues bulk;
    bulk.era = QStringLiteral("令和");
    bulk.month = 5;
    bulk.naisen = QStringLiteral("77");
    pages.applyBulk(bulk);
    EXPECT_EQ(values(pages, 1), QStringLiteral("令和|30|5|2|田中|77"));
    EXPECT_EQ(values(pages, 2), QStringLiteral("平成|30|1|2|田中|10"));
    EXPECT_EQ(values(pages, 3), QStringLiteral("令和|30|5|2|田中|77"));
    EXPECT_TRUE(pages.isMarked(1) && !pages.isMarked(2) && pages.isMarked(3)) << "marks stay";

    // Each mark is flipped on its own: pages 1 and 3 lose theirs and page 2 gains one.
    pages.invertMarks();
    EXPECT_TRUE(!pages.isMarked(1) && pages.isMarked(2) && !pages.isMarked(3));
    pages.setAllMarks(false);
    EXPECT_FALSE(pages.hasMarkedPages());
}

// The survey date is refused as the user types it when its day is one its month does not have:
// the cell edited takes back what it held, the other cells keep the user's values.
TEST_F(KobetsuSetteiPagesTest, ADayItsMonthLacksIsRefusedAndTheCellEditedKeepsItsValue) {
    CaseFolder folder(app.path(QStringLiteral("Case")));
    KobetsuSetteiPages pages(grid);
    showOnePageWithTheEras(folder, pages);
    // applyBulk writes to marked pages only, so the page has to be marked first. The starting date
    // is 令和8年1月31日.
    pages.setAllMarks(true);
    pages.applyBulk({QStringLiteral("令和"), 8, 1, 31, QStringLiteral("田中"), QString()});

    const QString feb28 = QStringLiteral("調査年月日の日が正しくありません。\r\n2月は28日までです。");
    // The edits run on the same row, each starting from what the one before left, so their order
    // matters. Whichever of year and month is typed last is the one refused: month 2 fails against
    // day 29 in 令和8年, passes in 令和6年, and then year 7 (2025) fails because February 29 is already
    // there.
    const struct {
        int col;
        const char* typed;
        bool taken;
        const char* message;  // empty: none
        const char* after;    // era|year|month|day
    } edits[] = {
        {Col::kColMonth, "2", false, "feb28", "令和|8|1|31"},   // 令和8年 is 2026
        {Col::kColDay, "29", true, "", "令和|8|1|29"},
        {Col::kColMonth, "2", false, "feb28", "令和|8|1|29"},
        {Col::kColYear, "6", true, "", "令和|6|1|29"},          // 2024, a leap year
        {Col::kColMonth, "2", true, "", "令和|6|2|29"},
        {Col::kColYear, "7", false, "feb28", "令和|6|2|29"},
        {Col::kColDay, "28", true, "", "令和|6|2|28"},
        {Col::kColTantou, "佐藤", true, "", "令和|6|2|28"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(std::string("col ") + std::to_string(e.col) + " typed " + e.typed);
        // The typed text is within its column's range, so the grid takes it first. acceptDateEdit
        // then judges the whole date and, when it refuses, has to put the cell's earlier value
        // back.
        ASSERT_TRUE(grid.userSetCellText(e.col, 1, QString::fromUtf8(e.typed)));
        QString refusal;
        EXPECT_EQ(pages.acceptDateEdit(e.col, 1, refusal), e.taken);
        // "feb28" in the table only marks that a message is expected; all the refusals concern a
        // February of 28 days, so they share one text.
        EXPECT_EQ(refusal, QByteArray(e.message).isEmpty() ? QString() : feb28);
        // Only the first four parts are compared; the person typed in the last edit lies outside
        // them and must leave the date alone.
        EXPECT_EQ(values(pages, 1).section(QLatin1Char('|'), 0, 3), QString::fromUtf8(e.after));
    }
    // What is stored is the date after the last accepted edits, with nothing left of the refused
    // ones.
    ASSERT_TRUE(pages.SavePages(folder.osmira()));
    EXPECT_EQ(folder.osmira()
                  .scalar(QStringLiteral("SELECT F_CHOUSA_YY || '/' || F_CHOUSA_MM || '/' || F_CHOUSA_DD "
                                         "FROM T_KOBETSUSETTEI WHERE F_PAGE = 1"))
                  .toString(),
              QStringLiteral("6/2/28"));
}

}  // namespace
