/*
 * Drives the loaders and exporters of the two format generations against an in-memory grid. The
 * path runs in a fixed order: a layout comes in through InitClass or BuildLayout, the start column
 * is set if the test needs its own, InitSpread shapes the grid, a load turns lines into rows, and
 * an export writes the rows back to a file. Layout column k sits in grid column k + 2, behind a
 * hidden row number and a hidden delete mark. The fixture lends each test a new grid, the
 * ClaSpread attached to it and a folder of its own.
 */
#include "core/common/ClaSpread.h"
#include "core/exchange/clsUniFmt.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/text/Cp932.h"

#include "ExchangeTestSupport.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;
using pel::test::goldenFile;
using pel::test::TestLayout;

namespace {

// The red part is in the lowest byte: 225 + 226 * 256 + 253 * 65536 = 16638689.
constexpr quint32 kCodeListColor = 16638689;  // RGB(225, 226, 253)
constexpr quint32 kWhite = 16777215;

// GoogleTest builds a new fixture for each test, so no rows, column types or files carry over from
// one test to the next.
class UniFmtGridTest : public ::testing::Test {
protected:
    void SetUp() override { spd.StartObject(grid); }
    // Writes the lines (UTF-8, each ended by CR LF) as a file of the test's own.
    QString file(const QString& name, const QStringList& lines) {
        const QString path = dir.filePath(name);
        // With no lines the bytes stay empty and the file has length zero. A list holding one
        // empty string gives a lone CR LF instead, which is a line with nothing in it.
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += cp932::encode(line) + "\r\n";
        test::writeFile(path, bytes);
        return path;
    }
    // Reads one column from row 1 down, leaving out the header in row 0. The list is as long as
    // the grid has rows, so comparing it checks the row count as well as the texts.
    QStringList column(int col) const {
        QStringList texts;
        for (int r = 1; r <= grid.MaxRows(); ++r)
            texts << grid.cellText(col, r);
        return texts;
    }

    QTemporaryDir dir;
    GridModel grid;
    // Declared after grid, so it is destroyed before the grid it was started on.
    ClaSpread spd;
};

TEST_F(UniFmtGridTest, InitSpreadLaysTheColumnsOutBehindTheHiddenOnes) {
    // Stops the test here when no layout is registered under this name, before InitClass is tried.
    const std::optional<LayoutTable> rows = layoutBuilder(QStringLiteral("LayoutH18_JIREI31_Hyojun"));
    ASSERT_TRUE(rows);
    clsUniFmt obj;
    ASSERT_TRUE(obj.InitClass(2, QStringLiteral("JIREI31.TXT")));
    // The four rows are there to be dropped: InitSpread has to leave the grid with none.
    grid.setMaxRows(4);
    ASSERT_TRUE(obj.InitSpread(spd));
    EXPECT_EQ(grid.MaxRows(), 0);
    // Two hidden columns and 124 layout columns.
    EXPECT_EQ(grid.MaxCols(), 126);
    EXPECT_DOUBLE_EQ(grid.rowHeight(0), 30);

    // Row -1 stands for the settings of a whole column and row 0 for its header cell.
    const GridCellType& number = grid.cellType(1, -1);
    EXPECT_EQ(number.kind, GridCellKind::Float);
    EXPECT_EQ(number.maxText, QStringLiteral("9999"));
    EXPECT_EQ(number.minText, QStringLiteral("0"));
    EXPECT_TRUE(grid.colHidden(1));
    EXPECT_EQ(grid.cellType(2, -1).kind, GridCellKind::Check);
    EXPECT_TRUE(grid.colHidden(2));
    EXPECT_EQ(grid.cellType(1, 0).caption, QStringLiteral("初期行番号"));
    EXPECT_EQ(grid.cellType(2, 0).caption, QStringLiteral("削除"));

    // Column 1, a text of 20; column 2, a number up to 999999; 113, captioned apart from its name.
    const GridCellType& textCell = grid.cellType(3, -1);
    EXPECT_EQ(textCell.kind, GridCellKind::Edit);
    EXPECT_EQ(textCell.maxLength, 20);
    EXPECT_FALSE(textCell.multiLine);
    EXPECT_EQ(grid.cellAlign(3, -1), GridAlignLeft);
    // Grid column 4 is layout column 2, two places on because of the hidden pair.
    const GridCellType& amount = grid.cellType(4, -1);
    EXPECT_EQ(amount.kind, GridCellKind::Float);
    EXPECT_EQ(amount.maxText, QStringLiteral("999999"));
    EXPECT_EQ(amount.minText, QStringLiteral("0"));
    EXPECT_EQ(amount.decimals, 0);
    EXPECT_FALSE(amount.separator);
    EXPECT_EQ(grid.cellAlign(4, -1), GridAlignRight);
    EXPECT_EQ(grid.cellType(3, 0).kind, GridCellKind::Button);
    EXPECT_EQ(grid.cellType(3, 0).caption, QStringLiteral("収益事例番号1"));
    // 113 + 2 = 115. The header button shows the caption, not the column's name.
    EXPECT_EQ(grid.cellType(115, 0).caption, QStringLiteral("高度"));
    EXPECT_FALSE(grid.colHidden(3));
    // Headed by the caption and widened to it, never narrowed.
    EXPECT_EQ(grid.headerData(114, Qt::Horizontal).toString(), QStringLiteral("高度"));
    // Widths count CP932 bytes: six kanji of two bytes and one digit make 13.
    EXPECT_EQ(grid.colWidth(3), cp932::byteLength(QStringLiteral("収益事例番号1")));
    // The caption needs just 4 bytes, so it does not set the width here; the column stays as wide
    // as hidden column 1.
    EXPECT_EQ(grid.colWidth(115), grid.colWidth(1));

    // Rows added later take the column's set-up and show.
    grid.setMaxRows(2);
    EXPECT_EQ(grid.cellType(4, 2).kind, GridCellKind::Float);
    EXPECT_FALSE(grid.rowHidden(2));
    // The first generation paints nothing.
    EXPECT_EQ(grid.cellBackColor(3, 1), grid.cellBackColor(1, 1));
}

TEST_F(UniFmtGridTest, TheSecondGenerationPaintsCodeListColumns) {
    clsUniFmt2011 obj;
    ASSERT_TRUE(obj.InitClass(2, QStringLiteral("JIREI10.TXT")));
    ASSERT_TRUE(obj.InitSpread(spd));
    // The row is added after InitSpread, which empties the grid; it takes its colours from the
    // column settings.
    grid.setMaxRows(1);
    // The numbers are layout columns, so 19, 30 and 207 are looked up in grid columns 21, 32 and
    // 209.
    for (qint32 k : {19, 30, 207})
        EXPECT_EQ(grid.cellBackColor(k + 2, 1), kCodeListColor) << k;
    for (qint32 k : {1, 208, 209})
        EXPECT_EQ(grid.cellBackColor(k + 2, 1), kWhite) << k;
    EXPECT_EQ(grid.cellType(199, 0).caption, QStringLiteral("項目2"));

    // Without the hidden columns nothing is painted, and columns before the start keep theirs.
    GridModel other;
    other.setMaxCols(2);
    other.setMaxRows(1);
    GridCellType label;
    label.kind = GridCellKind::Static;
    // Marks column 1 with a type that InitSpread does not give it, so that a change to the column
    // would show below.
    other.setCellType(1, -1, label);
    const quint32 defaultBack = other.cellBackColor(1, 1);
    ClaSpread otherSpd;
    otherSpd.StartObject(other);
    ASSERT_TRUE(obj.InitSpread(otherSpd, false));
    other.setMaxRows(1);
    // The start column is still 3, so the layout's 210 columns end at 212 even though the first
    // two are not set up.
    EXPECT_EQ(other.MaxCols(), 212);
    EXPECT_EQ(other.cellType(1, 1).kind, GridCellKind::Static);
    EXPECT_FALSE(other.colHidden(1));
    // Grid column 21 is layout column 19, which was painted in the other grid above.
    EXPECT_EQ(other.cellBackColor(21, 1), defaultBack);
}

TEST_F(UniFmtGridTest, LoadingMakesOneRowPerLineAndReplacesEarlierRows) {
    TestLayout layout;
    layout.text(10).number("Long").number("Currency", 1, 2);
    clsUniFmt obj;
    obj.BuildLayout(layout.rows());
    // Has to come before InitSpread, which places the columns from this number on: here 3, 4 and
    // 5.
    obj.setStartColNo(3);
    ASSERT_TRUE(obj.InitSpread(spd));

    // The second line ends in an empty number and the third has one field too many. Neither ends
    // the load: the empty number is shown as 0.00 and the extra field is dropped.
    const QString three = file(QStringLiteral("three.txt"), {QStringLiteral("\"a\",1,-1.5"), QStringLiteral("\"b\",2,"),
                                                             QStringLiteral("\"c\",3,0.25,\"extra\"")});
    ASSERT_TRUE(obj.File2Spread(spd, three));
    EXPECT_EQ(grid.MaxRows(), 3);
    EXPECT_EQ(column(1), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(2), (QStringList{"", "", ""}));
    EXPECT_EQ(column(3), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(column(4), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(5), (QStringList{"-1.50", "0.00", "0.25"}));
    // Drawing is switched off during a load, so it has to be on again afterwards.
    EXPECT_TRUE(grid.redraw());
    EXPECT_EQ(obj.TextFileNo(), 0);
    EXPECT_EQ(obj.COLDATA(1), QVariant(QStringLiteral("c")));  // the last line read

    // The empty QString becomes a line with nothing but its CR LF, which still makes a row.
    const QString two = file(QStringLiteral("two.txt"), {QStringLiteral("\"x\",9,9"), QString()});
    ASSERT_TRUE(obj.File2Spread(spd, two));
    EXPECT_EQ(column(3), (QStringList{"x", "x"}));  // an empty line keeps the values before it
    EXPECT_EQ(column(1), (QStringList{"1", "2"}));

    // A file that cannot be opened leaves the grid as it was.
    EXPECT_FALSE(obj.File2Spread(spd, dir.filePath(QStringLiteral("missing.txt"))));
    EXPECT_EQ(grid.MaxRows(), 2);

    // A file of no lines is a successful load of no rows, unlike a file that cannot be opened: the
    // earlier rows go.
    const QString empty = file(QStringLiteral("empty.txt"), {});
    ASSERT_TRUE(obj.File2Spread(spd, empty));
    EXPECT_EQ(grid.MaxRows(), 0);

    // Without the hidden columns no row numbers are written.
    ASSERT_TRUE(obj.InitSpread(spd, false));
    // Puts column 1 back to the default cell type, in place of the number type the first
    // InitSpread gave it.
    grid.setCellType(1, -1, GridCellType{});
    ASSERT_TRUE(obj.File2Spread(spd, three, false));
    EXPECT_EQ(column(1), (QStringList{"", "", ""}));
    EXPECT_EQ(column(3), (QStringList{"a", "b", "c"}));
}

// A double ends near 1.8e308, so 1e400 cannot be stored. The cell stays empty instead of showing 0
// or the 1 of the row above, and the load goes on and reports success.
TEST_F(UniFmtGridTest, ALineWithANumberBeyondAnyDoubleStillMakesItsRowWithThatCellEmpty) {
    TestLayout layout;
    layout.text(10).number("Long");
    clsUniFmt obj;
    obj.BuildLayout(layout.rows());
    obj.setStartColNo(3);
    ASSERT_TRUE(obj.InitSpread(spd));
    ASSERT_TRUE(obj.File2Spread(
        spd, file(QStringLiteral("big.txt"),
                  {QStringLiteral("\"a\",1"), QStringLiteral("\"b\",1e400"), QStringLiteral("\"c\",3")})));
    EXPECT_EQ(column(3), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(column(4), (QStringList{"1", "", "3"}));
}

TEST_F(UniFmtGridTest, AFailedLoadClosesTheFileAndDrawsAgain) {
    TestLayout layout;
    layout.texts(3);
    clsUniFmt obj;
    obj.BuildLayout(layout.rows());
    obj.setStartColNo(3);
    ASSERT_TRUE(obj.InitSpread(spd));
    // The grid was laid out for columns 3 to 5, while the load now writes to 4, 5 and 6.
    obj.setStartColNo(4);  // the last column now falls outside the grid
    const QString path = file(QStringLiteral("a.txt"), {QStringLiteral("a,b,c"), QStringLiteral("d,e,f")});
    EXPECT_FALSE(obj.File2Spread(spd, path));
    EXPECT_TRUE(grid.redraw());
    EXPECT_EQ(obj.TextFileNo(), 0);
    // The row is added before its cells are filled, so the failure in the first line leaves one
    // row, and the second line adds none.
    EXPECT_EQ(grid.MaxRows(), 1);  // what was loaded stays
}

// A reader that fails without taking a line from the file.
class StuckReader : public clsUniFmt {
public:
    // Hands loadGrid a reader that returns -1 and leaves the file where it is. An unreadable line
    // gives the same -1 but moves on, so the code alone cannot tell the loader whether to
    // continue; without a check for progress the loop would not end.
    bool loadStuck(ClaSpread& obSpd, const QString& path) {
        return loadGrid(
            obSpd, path, true, [] { return qint16(-1); }, false);
    }
};

TEST_F(UniFmtGridTest, AReadFailureThatCannotAdvanceEndsTheLoad) {
    TestLayout layout;
    layout.texts(2);
    StuckReader obj;
    obj.BuildLayout(layout.rows());
    obj.setStartColNo(3);
    ASSERT_TRUE(obj.InitSpread(spd));
    std::vector<bool> drawing;
    // Connected after InitSpread, so the list holds just the switches made by the load: off once,
    // then on once.
    QObject::connect(&grid, &GridModel::redrawChanged, [&](bool on) { drawing.push_back(on); });
    EXPECT_FALSE(obj.loadStuck(spd, file(QStringLiteral("a.txt"), {QStringLiteral("a,b")})));
    EXPECT_EQ(grid.MaxRows(), 0);
    EXPECT_EQ(drawing, (std::vector<bool>{false, true}));
    EXPECT_EQ(obj.TextFileNo(), 0);
}

TEST_F(UniFmtGridTest, TheSecondGenerationLoadersTreatZeroInTextLikeIntegersApart) {
    TestLayout layout;
    // The three columns differ in type name and first argument, and each gets the same 0. The bar
    // loader empties the cell for the first combination alone; the comma loader keeps the zero
    // there too.
    layout.number("Integer", 2).number("Long", 2).number("Integer", 0);
    clsUniFmt2011 obj;
    obj.BuildLayout(layout.rows());
    obj.setStartColNo(3);
    ASSERT_TRUE(obj.InitSpread(spd));
    ASSERT_TRUE(obj.File2Spread(spd, file(QStringLiteral("bar.txt"), {QStringLiteral("0|0|0")})));
    EXPECT_EQ(grid.cellText(3, 1), QString());
    EXPECT_EQ(grid.cellText(4, 1), QStringLiteral("0"));
    EXPECT_EQ(grid.cellText(5, 1), QStringLiteral("0"));
    ASSERT_TRUE(obj.File2SpreadJIREI(spd, file(QStringLiteral("comma.txt"), {QStringLiteral("0,0,0")})));
    EXPECT_EQ(grid.cellText(3, 1), QStringLiteral("0"));

    // Exported again, the empty cell is the empty field it came from.
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // Loaded again because the comma load has put a 0 into the first cell.
    ASSERT_TRUE(obj.File2Spread(spd, file(QStringLiteral("bar.txt"), {QStringLiteral("0|0|0")})));
    ASSERT_TRUE(obj.Spread2File(spd, out));
    // The second field is empty too, although its cell shows 0: the export leaves that zero out,
    // and writes the one in the third column.
    EXPECT_EQ(test::readFile(out), QByteArray("||0\r\n"));
}

// A hand-written file of two transaction cases, loaded into the grid and exported, comes back
// byte for byte, in both generations.
TEST_F(UniFmtGridTest, TransactionCasesRoundTripThroughTheGrid) {
    const QString out = dir.filePath(QStringLiteral("JIREI10.TXT"));

    clsUniFmt first;
    ASSERT_TRUE(first.InitClass(2, QStringLiteral("JIREI10.TXT")));
    // The layout's own start column is used here, and InitSpread has to run again for the second
    // object because the two generations lay out different columns on the same grid.
    ASSERT_TRUE(first.InitSpread(spd));
    ASSERT_TRUE(first.File2Spread(spd, goldenFile(QStringLiteral("h18_jirei10.txt"))));
    EXPECT_EQ(grid.MaxRows(), 2);
    ASSERT_TRUE(first.Spread2File(spd, out));
    EXPECT_EQ(test::readFile(out), test::readFile(goldenFile(QStringLiteral("h18_jirei10.txt"))));

    clsUniFmt2011 second;
    ASSERT_TRUE(second.InitClass(2, QStringLiteral("JIREI10.TXT")));
    ASSERT_TRUE(second.InitSpread(spd));
    // The transaction cases of this generation are split at commas, so they need the JIREI loader
    // and exporter; File2Spread splits at bars.
    ASSERT_TRUE(second.File2SpreadJIREI(spd, goldenFile(QStringLiteral("h23_jirei10.txt"))));
    EXPECT_EQ(grid.MaxRows(), 2);
    EXPECT_EQ(grid.cellText(3, 2), QStringLiteral("9"));  // the case division, a padded code
    ASSERT_TRUE(second.Spread2File_Jirei(spd, out));
    EXPECT_EQ(test::readFile(out), test::readFile(goldenFile(QStringLiteral("h23_jirei10.txt"))));
}

TEST_F(UniFmtGridTest, AnEmptyNumberCellExportsAsZeroAndAFailingRowEndsTheExport) {
    TestLayout layout;
    layout.text(5).number("Long").text(5);
    clsUniFmt obj;
    obj.BuildLayout(layout.rows());
    obj.setStartColNo(3);
    ASSERT_TRUE(obj.InitSpread(spd));
    ASSERT_TRUE(obj.File2Spread(
        spd, file(QStringLiteral("in.txt"), {QStringLiteral("\"a\",1,\"b\""), QStringLiteral("\"c\",2,\"d\""),
                                             QStringLiteral("\"e\",3,\"f\"")})));
    grid.setCellText(4, 1, QString());
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_TRUE(obj.Spread2File(spd, out));
    // Texts are written in quotes and numbers bare, so the emptied number cell becomes a plain 0.
    EXPECT_EQ(test::readFile(out), QByteArray("\"a\",0,\"b\"\r\n\"c\",2,\"d\"\r\n\"e\",3,\"f\"\r\n"));

    // A number column whose cell holds no number: the rows before it stay, the file is closed.
    grid.setCellType(4, 2, GridCellType{});
    // The cell is no longer a number cell, but the layout still calls for a number in this column,
    // and x is none.
    grid.setCellText(4, 2, QStringLiteral("x"));
    EXPECT_FALSE(obj.Spread2File(spd, out));
    EXPECT_EQ(obj.TextFileNo(), 0);
    // Fields go out one by one, so the file ends in the middle of row 2, after the text and
    // separator that came before the refused cell.
    EXPECT_EQ(test::readFile(out), QByteArray("\"a\",0,\"b\"\r\n\"c\","));

    EXPECT_FALSE(obj.Spread2File(spd, dir.filePath(QStringLiteral("no/folder/out.txt"))));
    EXPECT_EQ(obj.WriteRefusal(), QString());  // the file failed, not a value
}

TEST_F(UniFmtGridTest, AnExportThatRefusesAValueNamesTheRowAndTheColumn) {
    TestLayout layout;
    layout.text(5).number("Long").range("0", "99").text(5);
    for (const bool firstGeneration : {true, false}) {
        SCOPED_TRACE(firstGeneration);
        clsUniFmt first;
        clsUniFmt2011 second;
        // The cast gives the two branches a common type; the two classes do not convert to one
        // another.
        UniFmtBase& obj = firstGeneration ? static_cast<UniFmtBase&>(first) : second;
        obj.BuildLayout(layout.rows());
        obj.setStartColNo(3);
        ASSERT_TRUE(obj.InitSpread(spd));
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        // Saves through the concrete object, so that each generation writes with its own
        // separator.
        auto save = [&] { return firstGeneration ? first.Spread2File(spd, out) : second.Spread2File(spd, out); };
        grid.setMaxRows(3);
        for (int r = 1; r <= 3; ++r) {
            grid.setCellText(3, r, QStringLiteral("r%1").arg(r));
            grid.setCellText(4, r, QString::number(r));
        }
        // A double quote before the separator of the generation's files.
        const QString ending = firstGeneration ? QStringLiteral("x\",y") : QStringLiteral("x\"|y");
        grid.setCellText(5, 3, ending);
        // Swaps the number cell for a default one before it is given 100, which lies outside the
        // range of 0 to 99.
        grid.setCellType(4, 2, GridCellType{});
        grid.setCellText(4, 2, QStringLiteral("100"));
        EXPECT_FALSE(save());
        // The message counts layout columns, so grid column 4 is called column 2. Row 3 also holds
        // a value that cannot be written, but the export ends at the first refusal.
        EXPECT_EQ(obj.WriteRefusal(),
                  QString::fromUtf8("2行目の2列目「列2」は書き出せません。100 は範囲（0～99）の外です。"));
        // With row 2 in order again, the export gets as far as the text in row 3.
        grid.setCellText(4, 2, QStringLiteral("2"));
        EXPECT_FALSE(save());
        EXPECT_EQ(obj.WriteRefusal(), QString::fromUtf8("3行目の3列目「列3」は書き出せません。「") + ending +
                                          QString::fromUtf8("」は引用符などのため読み返すと別の値になります。"));
        // A quote with no separator after it is read back as text, so this value can be written,
        // and the success clears the earlier message.
        grid.setCellText(5, 3, QStringLiteral("x\"y"));
        EXPECT_TRUE(save());
        EXPECT_EQ(obj.WriteRefusal(), QString());
    }
}

}  // namespace
