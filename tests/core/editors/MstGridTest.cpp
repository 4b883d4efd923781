/*
 * Tests the master grids from typed cell to stored record: a grid is loaded on one table, cells
 * are set through its GridModel, and then row headings, cell texts and database records are
 * compared. Load inserts a record for the new-entry row, the one headed "*", before anything is
 * typed, and SaveAll removes it again if it stayed blank, so a count taken between the two is one
 * higher. Setting a cell does not add a row by itself; UserEdited or SetBunsho must follow.
 * Message boxes take their replies from the prompter, where they are queued beforehand.
 */
#include "core/common/MduDBCom.h"
#include "core/editors/MstGrid.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <gtest/gtest.h>

using namespace pel;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The expected counts rest on the rows this database starts with: three eras, three prefectures
// and four municipalities, two of them under the prefecture with F_CODE 1. Adding a fixture row
// means changing totals in these tests.
class MstGridTest : public test::AppTest {
protected:
    void SetUp() override { db = test::makeMstDatabase(app.programFolder()); }

    qint64 count(const QString& sql, const QVariantList& params = {}) { return db->scalar(sql, params).toLongLong(); }
    // Returns one column from top to bottom, the new-entry row included, which is why expected
    // lists end in QString() or "*". Column 0 holds the row headings, and rows count from 1. The
    // const_cast only serves to reach the grid; nothing is changed.
    QStringList column(const MstGrid& g, int col) {
        QStringList out;
        auto& grid = const_cast<MstGrid&>(g).grid();
        for (int row = 1; row <= grid.MaxRows(); ++row)
            out << grid.cellText(col, row);
        return out;
    }

    DatabasePtr db;
};

TEST_F(MstGridTest, EraListTypedIntoTheNewEntryRowKeepsTheEraAndDropsTheFreshRow) {
    MstGrid era(QStringLiteral("T_ERA"));
    era.Load(db.get());
    GridModel& g = era.grid();
    ASSERT_EQ(g.MaxRows(), 4);
    EXPECT_EQ(column(era, MstGrid::ColName), (QStringList{u("昭和"), u("平成"), u("令和"), QString()}));
    EXPECT_EQ(column(era, 0), (QStringList{"1", "2", "3", "*"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ERA"), 4);  // the new-entry row's record exists at once

    g.setCellText(MstGrid::ColDisp, 4, "9");
    g.setCellText(MstGrid::ColName, 4, u("新元号"));
    era.UserEdited(4);
    EXPECT_EQ(column(era, 0), (QStringList{"1", "2", "3", "4", "*"}));
    era.UserEdited(4);  // a second change in the same row appends nothing
    EXPECT_EQ(g.MaxRows(), 5);

    // The typed era adds one to the three stored at the start, and the blank row 5 leaves nothing
    // behind: 3 + 1 = 4.
    era.SaveAll();
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ERA"), 4);
    EXPECT_EQ(db->scalar("SELECT F_NAME FROM T_ERA WHERE F_DISPCODE = 9").toString(), u("新元号"));
    EXPECT_EQ(g.cellText(MstGrid::ColFlag, 4), "0");
}

TEST_F(MstGridTest, OpeningAndClosingWithoutTypingLeavesEveryTableAsItWas) {
    for (const char* key : {"T_ERA", "T_YOUTOCHIIKI", "T_TOCHIYOUTO", "T_KEN", "T_SHI", "土地評価調書：摘要"}) {
        SCOPED_TRACE(key);
        MstGrid grid{u(key)};
        // The last key is a Japanese title and not a table name, so the SQL asks the grid for its
        // table. The 1 passed to Load is the parent prefecture for T_SHI.
        const QString table = grid.tableName();
        const qint64 before = count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        grid.Load(db.get(), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before + 1);
        grid.SaveAll();
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)), before);
    }
}

TEST_F(MstGridTest, CodeColumnsTakeIntegersUpTo999999999AndTextsUpTo250Characters) {
    MstGrid shi(QStringLiteral("T_SHI"));
    shi.Load(db.get(), 1);
    const GridModel& g = shi.grid();
    // Each limit is tried on both sides: 999999999 passes and 1000000000 does not, 250 characters
    // pass and 251 do not. Here u before the quote is the UTF-16 prefix and not the helper, so [0]
    // yields one character, and 250 of them pass although they take 750 bytes in UTF-8.
    const struct {
        int col;
        QString text;
        bool taken;
    } cases[] = {
        {MstGrid::ColDisp, "999999999", true},   {MstGrid::ColDisp, "1000000000", false},
        {MstGrid::ColDisp, "-1", false},         {MstGrid::ColDisp, "0", true},
        {MstGrid::ColName, QString(250, u"区"[0]), true}, {MstGrid::ColName, QString(251, u"区"[0]), false},
        {MstGrid::ColKijun, QString(251, 'a'), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(g.validateUserText(c.col, 1, c.text), c.taken) << c.col << " " << c.text.size();
    QString accepted;
    ASSERT_TRUE(g.validateUserText(MstGrid::ColDisp, 1, "12.7", &accepted));
    EXPECT_EQ(accepted.toDouble(), 13);  // no decimals
}

TEST_F(MstGridTest, StockSentencesAreRenumberedInOrderAndKind22IsAShortOneLineText) {
    const qint32 kind = 11;
    // The last sentence is inserted first and F_SEQ has gaps (2, 5, 9), so loading must both sort
    // and renumber to reach 1, 2, 3.
    for (auto [code, seq, text] : {std::tuple{7, 9, "三"}, {5, 2, "一"}, {6, 5, "二"}})
        db->execute("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (?, ?, ?, ?)",
                    {code, kind, seq, u(text)});
    // Takes code 8 in another kind: renumbering must stop at F_DATA_KBN, and the new-entry record
    // below gets code 9, past this one.
    db->execute("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (8, 9, 4, 'x')");

    MstGrid bunsho(GetBunshoKbnName(kind));
    bunsho.Load(db.get());
    EXPECT_EQ(column(bunsho, MstGrid::ColName), (QStringList{u("一"), u("二"), u("三"), QString()}));
    // Read straight after Load, so the new numbers have to be stored without waiting for SaveAll.
    auto rs = db->openSnapshot("SELECT F_CODE, F_SEQ FROM T_BUNSHO WHERE F_DATA_KBN = ? ORDER BY F_SEQ", {kind});
    QList<QPair<qint32, qint32>> stored;
    for (; !rs->eof(); rs->moveNext())
        stored.append({rs->value(0).toInt(), rs->value(1).toInt()});
    EXPECT_EQ(stored, (QList<QPair<qint32, qint32>>{{5, 1}, {6, 2}, {7, 3}, {9, 4}}));  // 9: the new-entry row
    EXPECT_EQ(db->scalar("SELECT F_SEQ FROM T_BUNSHO WHERE F_CODE = 8").toInt(), 4);  // another kind untouched
    const GridModel& g = bunsho.grid();
    EXPECT_TRUE(g.cellType(MstGrid::ColName, 1).multiLine);
    EXPECT_EQ(g.rowHeight(1), 40);
    EXPECT_TRUE(g.cellLock(MstGrid::ColName, 1));
    EXPECT_TRUE(g.colShown(MstGrid::ColBunshoButton));
    EXPECT_FALSE(g.colShown(MstGrid::ColDisp));

    bunsho.SetBunsho(4, u("四"));  // the entry dialog's text in the new-entry row
    EXPECT_EQ(column(bunsho, 0), (QStringList{"1", "2", "3", "4", "*"}));
    bunsho.SaveAll();
    EXPECT_EQ(db->scalar("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_CODE = 9").toString(), u("四"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_BUNSHO WHERE F_DATA_KBN = ?", {kind}), 4);

    MstGrid zanchi(u("残地登録：摘要1"));
    zanchi.Load(db.get());
    const GridModel& z = zanchi.grid();
    EXPECT_EQ(z.cellType(MstGrid::ColName, 1).maxLength, 10);
    EXPECT_FALSE(z.cellType(MstGrid::ColName, 1).multiLine);
    EXPECT_EQ(z.colWidth(MstGrid::ColName), 11);
    EXPECT_NE(z.rowHeight(1), 40);
}

TEST_F(MstGridTest, APrefectureWhoseCodeIsSetTo0GoesWithItsMunicipalitiesAtTheFullSave) {
    MstGrid ken(QStringLiteral("T_KEN"));
    ken.Load(db.get());
    ASSERT_EQ(column(ken, MstGrid::ColName), (QStringList{u("東京都"), u("神奈川県"), u("大阪府"), QString()}));
    // A display code of 0 marks the row for deletion at the save. Row 1 is 東京都, so its two
    // municipalities go with it: 3 - 1 = 2 prefectures and 4 - 2 = 2 municipalities remain.
    ken.grid().setCellText(MstGrid::ColDisp, 1, "0");
    ken.UserEdited(1);
    ken.grid().setCellText(MstGrid::ColName, 2, u("神奈川"));
    ken.UserEdited(2);
    ken.SaveAll();

    // The new-entry row has left the grid along with the deleted one: no blank name ends the list.
    EXPECT_EQ(column(ken, MstGrid::ColName), (QStringList{u("神奈川"), u("大阪府")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_KEN"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI WHERE F_PARENT_CODE = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI"), 2);
    EXPECT_EQ(db->scalar("SELECT F_NAME FROM T_KEN WHERE F_CODE = 2").toString(), u("神奈川"));
}

TEST_F(MstGridTest, APrefectureThatCannotBeDeletedKeepsItsMunicipalities) {
    // The trigger makes SQLite refuse a delete on T_KEN while inserts still work, so Load succeeds
    // and DeleteRow fails at the prefecture.
    db->execute("CREATE TRIGGER keep BEFORE DELETE ON T_KEN BEGIN SELECT RAISE(ABORT, 'kept'); END");
    MstGrid ken(QStringLiteral("T_KEN"));
    ken.Load(db.get());
    EXPECT_ANY_THROW(ken.DeleteRow(1));
    // Both municipalities are still there and no transaction is left open, so a failed delete
    // undoes its whole work and the connection stays usable.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI WHERE F_PARENT_CODE = 1"), 2);
    EXPECT_EQ(db->transactionLevel(), 0);
}

TEST_F(MstGridTest, MunicipalitiesOfOnePrefectureAreWrittenWithAllTheirTexts) {
    MstGrid shi(QStringLiteral("T_SHI"));
    shi.Load(db.get(), 1);
    EXPECT_EQ(column(shi, MstGrid::ColName), (QStringList{u("千代田区"), u("中央区"), QString()}));
    EXPECT_EQ(column(shi, MstGrid::ColKijun), (QStringList{u("千代田"), QString(), QString()}));
    GridModel& g = shi.grid();
    // Row 3 is the new-entry row. F_PARENT_CODE is typed nowhere: it comes from the 1 given to
    // Load.
    g.setCellText(MstGrid::ColDisp, 3, "103");
    g.setCellText(MstGrid::ColName, 3, u("港区"));
    g.setCellText(MstGrid::ColPrint, 3, u("東京都港区"));
    g.setCellText(MstGrid::ColHyojun, 3, u("港"));
    g.setCellText(MstGrid::ColKijun, 3, u("港K"));
    shi.UserEdited(3);
    shi.SaveAll();
    auto rs = db->openSnapshot("SELECT F_PARENT_CODE, F_NAME, F_PRINT_NAME, F_HYOJUN_NAME, F_KIJUN_NAME FROM T_SHI "
                               "WHERE F_DISPCODE = 103");
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->value(0).toInt(), 1);
    EXPECT_EQ((QStringList{rs->value(1).toString(), rs->value(2).toString(), rs->value(3).toString(),
                           rs->value(4).toString()}),
              (QStringList{u("港区"), u("東京都港区"), u("港"), u("港K")}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI"), 5);
}

TEST_F(MstGridTest, DeletingMarkedRowsAsksFirstAndTakesAPrefecturesMunicipalities) {
    MstGrid ken(QStringLiteral("T_KEN"));
    ken.Load(db.get());
    // A reply has to be queued before the call that opens its box. With no row marked the box is
    // only a notice, and DeleteMarked returns false.
    app.prompter().answer(vbOK);
    EXPECT_FALSE(ken.DeleteMarked());
    EXPECT_EQ(app.prompter().boxes().last().text, u("削除する行に印を入れてください。"));
    EXPECT_EQ(app.prompter().boxes().last().icon, MsgIcon::Exclamation);

    ken.grid().setCellText(MstGrid::ColMark, 1, "1");
    ken.grid().setCellText(MstGrid::ColMark, 3, "1");
    app.prompter().answer(vbNo);
    EXPECT_FALSE(ken.DeleteMarked());
    EXPECT_EQ(app.prompter().boxes().last().text, u("印を入れた2件のﾃﾞｰﾀを削除してもよろしいですか？"));
    EXPECT_EQ(app.prompter().boxes().last().defaultButton, 2);
    // Three prefectures plus the new-entry record. Refusing deletes nothing and leaves the marks
    // set, so the next call acts on rows 1 and 3 again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_KEN"), 4);

    app.prompter().answer(vbYes);
    EXPECT_TRUE(ken.DeleteMarked());
    EXPECT_EQ(column(ken, MstGrid::ColName), (QStringList{u("神奈川県"), QString()}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI"), 1);  // 東京都 and 大阪府 took theirs with them

    ken.MarkAll();
    app.prompter().answer(vbYes);
    EXPECT_TRUE(ken.DeleteMarked());
    EXPECT_EQ(ken.grid().MaxRows(), 1);  // every row gone: one new-entry row
    EXPECT_TRUE(ken.isNewEntryRow(1));
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_KEN"), 1);
    ken.InvertMarks();
    EXPECT_EQ(ken.grid().cellText(MstGrid::ColMark, 1), "1");
    ken.InvertMarks();
    EXPECT_EQ(ken.grid().cellText(MstGrid::ColMark, 1), "0");
}

TEST_F(MstGridTest, MovingAStockSentenceSwapsItWithItsNeighbourAndRenumbers) {
    for (auto [code, seq, text] : {std::tuple{1, 1, "一"}, {2, 2, "二"}, {3, 3, "三"}})
        db->execute("INSERT INTO T_BUNSHO (F_CODE, F_DATA_KBN, F_SEQ, F_BUNSHO) VALUES (?, 9, ?, ?)",
                    {code, seq, u(text)});
    MstGrid bunsho(GetBunshoKbnName(9));
    bunsho.Load(db.get());  // rows 1-3 and the new-entry row 4
    // The cases share one grid and build on each other, so their order matters: moving row 1 down
    // turns 一二三 into 二一三, and moving row 3 up then gives 二三一.
    const struct {
        const char* name;
        bool up;
        int row;
        bool moved;
        const char* order;
    } cases[] = {
        {"up on row 1", true, 1, false, "一二三"},         {"up on the new-entry row", true, 4, false, "一二三"},
        {"down on the last sentence", false, 3, false, "一二三"}, {"down on the new-entry row", false, 4, false, "一二三"},
        {"down on row 1", false, 1, true, "二一三"},        {"up on row 3", true, 3, true, "二三一"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.up ? bunsho.MoveUp(c.row) : bunsho.MoveDown(c.row), c.moved);
        if (c.moved) {
            EXPECT_EQ(bunsho.grid().activeRow(), c.row + (c.up ? -1 : 1));
        }
        QString stored;
        // Read from the table with no SaveAll in between, so a move must store the new sequence at
        // once. The new-entry record is in this query too and adds no text.
        auto rs = db->openSnapshot("SELECT F_BUNSHO FROM T_BUNSHO WHERE F_DATA_KBN = 9 ORDER BY F_SEQ");
        for (; !rs->eof(); rs->moveNext())
            stored += rs->value(0).toString();
        EXPECT_EQ(stored, u(c.order));
        EXPECT_EQ(column(bunsho, 0), (QStringList{"1", "2", "3", "*"}));
    }
    MstGrid era(QStringLiteral("T_ERA"));
    era.Load(db.get());
    EXPECT_FALSE(era.MoveDown(1));  // the other masters keep their code order
}

TEST_F(MstGridTest, APrefectureRowWithoutACodeShowsNoMunicipalitiesAndNoNewEntryRow) {
    MstGrid ken(QStringLiteral("T_KEN"));
    ken.Load(db.get());
    MstGrid shi(QStringLiteral("T_SHI"));
    // An empty list differs from a list holding one blank: rows 4 and 5 give no rows at all, so
    // nothing can be typed under a prefecture that has no code.
    const struct {
        int kenRow;
        QStringList names;
    } cases[] = {
        {1, {u("千代田区"), u("中央区"), QString()}},
        {3, {u("大阪市都島区"), QString()}},  // by F_CODE 13, not by the display code 13 of 東京都
        {4, {}},                                // the new-entry row: code 0
        {5, {}},                                // outside the grid
    };
    for (const auto& c : cases) {
        shi.LoadMunicipalities(db.get(), ken, c.kenRow);
        EXPECT_EQ(column(shi, MstGrid::ColName), c.names) << c.kenRow;
    }
    EXPECT_EQ(MstGrid::shiCaption(u("東京都")), u("県別内容（東京都）"));
    // Each change of prefecture saved the municipalities shown: no empty record stays behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_SHI"), 4);
}

TEST_F(MstGridTest, AForeignMasterFileShowsNoRowsAndWritesNothing) {
    db->execute("UPDATE T_VER SET F_APPNAME = 'Other'");
    app.prompter().answer(vbOK);  // the ownership warning
    DatabasePtr checked = MstGrid::OpenMstDatabase(app.programFolder());
    EXPECT_EQ(checked, nullptr);
    EXPECT_EQ(app.prompter().boxes().size(), 1);
    MstGrid era(QStringLiteral("T_ERA"));
    // Load accepts the null database and leaves the grid without even a new-entry row. The edit
    // and the save that follow then write nothing, and T_ERA keeps its three records.
    era.Load(checked.get());
    EXPECT_EQ(era.grid().MaxRows(), 0);
    era.UserEdited(1);
    era.SaveAll();
    EXPECT_EQ(count("SELECT COUNT(*) FROM T_ERA"), 3);
}

}  // namespace
