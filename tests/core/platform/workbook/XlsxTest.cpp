#include <gtest/gtest.h>

#include "core/platform/workbook/Xlsx.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace pel;

namespace {

// A page as a form template holds it: styled and merged cells, texts that look like numbers,
// hidden rows and columns, names of both scopes, page setup, print area, breaks.
Workbook samplePage() {
    Workbook book;
    book.renameSheet(0, QStringLiteral("9-1"));
    Sheet& s = book.sheet(0);
    CellStyle title;
    title.fontName = QStringLiteral("ＭＳ ゴシック");
    title.fontSize = 14;
    title.bold = true;
    title.hAlign = HAlign::Center;
    title.vAlign = VAlign::Center;
    title.left = title.right = title.top = BorderLine::Medium;
    title.bottom = BorderLine::Double;
    title.fillColor = QStringLiteral("D8EBFE");
    CellStyle amount;
    amount.numberFormat = QStringLiteral("#,##0.0");
    amount.hAlign = HAlign::Right;
    amount.fontColor = QStringLiteral("FF0000");
    CellStyle side;
    side.vertical = true;
    side.wrap = true;
    side.shrinkToFit = true;
    side.italic = true;
    side.underline = true;
    side.numberFormat = QStringLiteral("@");

    s.setText(1, 1, QStringLiteral("土地価格比準表"));
    s.setStyle(1, 1, book.addStyle(title));
    s.merges.append({-1, 1, 1, 1, 6});
    s.setText(2, 1, QStringLiteral("001"));
    s.setText(2, 2, QStringLiteral(" 1.5e3 "));
    s.setText(2, 3, QStringLiteral("ｶﾅ & <tag> \"q\""));
    s.setNumber(3, 2, 1234567.25);
    s.setStyle(3, 2, book.addStyle(amount));
    s.setNumber(3, 3, -0.1);
    s.setNumber(3, 4, 1e-12);
    s.setStyle(4, 1, book.addStyle(side));  // a styled empty cell
    s.setText(70, 257, QStringLiteral("IW"));
    s.columnWidths = {{1, 4.5}, {2, 12.25}};
    s.hiddenColumns = {5};
    s.rowHeights = {{1, 30}, {9, 0.75}};
    s.hiddenRows = {8, 9};
    s.rowBreaks = {35, 70};
    s.printArea = CellArea{-1, 1, 1, 105, 8};
    PageSetup& p = s.pageSetup;
    p.paperSize = 8;
    p.orientation = PageSetup::Orientation::Landscape;
    p.scale = 77;
    p.fitToPage = true;
    p.fitWidth = 1;
    p.fitHeight = 0;
    p.leftMargin = 0.4;
    p.rightMargin = 0.3;
    p.topMargin = 0.5;
    p.bottomMargin = 0.25;
    p.headerMargin = 0.1;
    p.footerMargin = 0.2;
    p.centerHorizontally = true;

    // Marks as forms print them: a hidden ellipse, a line, a text box, a picture.
    Shape oval;
    oval.kind = Shape::Kind::Ellipse;
    oval.name = QStringLiteral("MARK_1");
    oval.anchor = {3, 2, 1.5, 2.25, 4, 3, 10, 20};
    oval.hidden = true;
    oval.lineWidth = 1.5;
    oval.lineColor = QStringLiteral("FF0000");
    Shape rule;
    rule.kind = Shape::Kind::Line;
    rule.name = QStringLiteral("LINE_1");
    rule.anchor = {10, 1, 0, 0, 10, 8, 0, 0};
    Shape box;
    box.kind = Shape::Kind::TextBox;
    box.name = QStringLiteral("TEXT_1");
    box.anchor = {12, 1, 0, 0, 15, 4, 0, 0};
    box.text = QStringLiteral("備考\n\n２行目");
    box.fillVisible = true;
    box.fillColor = QStringLiteral("FFFFCC");
    box.lineVisible = false;
    Shape frame;
    frame.kind = Shape::Kind::Rectangle;
    frame.name = QStringLiteral("枠");
    frame.anchor = {20, 1, 0, 0, 30, 8, 0, 0};
    Shape picture;
    picture.kind = Shape::Kind::Picture;
    picture.name = QStringLiteral("PIC_1");
    picture.anchor = {31, 1, 0, 0, 34, 3, 0, 0};
    picture.lineVisible = false;
    picture.media = book.addMedia({QByteArray("\x89PNG\r\n\x1a\n not really", 20), QStringLiteral("png")});
    s.shapes = {oval, rule, box, frame, picture};

    Sheet& s2 = book.addSheet(QStringLiteral("O'Brien 表"));
    s2.setNumber(1, 1, 42);
    book.addName(QStringLiteral("F_TITLE"), {s.id(), 1, 1, 1, 6});
    book.addName(QStringLiteral("F_DATA1_1"), {s.id(), 3, 2, 3, 2}, s.id());
    book.addName(QStringLiteral("F_DATA1_1"), {s2.id(), 1, 1, 1, 1}, s2.id());
    return book;
}

void expectSameSheets(const Workbook& a, const Workbook& b) {
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    for (int i = 0; i < a.sheetCount(); ++i) {
        const Sheet& x = a.sheet(i);
        const Sheet& y = b.sheet(i);
        SCOPED_TRACE(x.name().toStdString());
        EXPECT_EQ(x.name(), y.name());
        ASSERT_EQ(x.cells().size(), y.cells().size());
        for (const auto& [key, c] : x.cells()) {
            const Cell d = y.cell(Sheet::keyRow(key), Sheet::keyColumn(key));
            EXPECT_EQ(c.value, d.value) << Sheet::keyRow(key) << "," << Sheet::keyColumn(key);
            EXPECT_EQ(c.value.typeId(), d.value.typeId());
            EXPECT_EQ(a.style(c.style), b.style(d.style));
        }
        EXPECT_EQ(x.columnWidths, y.columnWidths);
        EXPECT_EQ(x.hiddenColumns, y.hiddenColumns);
        EXPECT_EQ(x.rowHeights, y.rowHeights);
        EXPECT_EQ(x.hiddenRows, y.hiddenRows);
        EXPECT_EQ(x.merges, y.merges);
        EXPECT_EQ(x.rowBreaks, y.rowBreaks);
        EXPECT_EQ(x.printArea, y.printArea);
        EXPECT_EQ(x.pageSetup, y.pageSetup);
        EXPECT_EQ(x.defaultColumnWidth, y.defaultColumnWidth);
        EXPECT_EQ(x.defaultRowHeight, y.defaultRowHeight);
        ASSERT_EQ(x.shapes.size(), y.shapes.size());
        for (int k = 0; k < x.shapes.size(); ++k) {
            Shape u = x.shapes[k], v = y.shapes[k];
            EXPECT_EQ(u.media < 0 ? QByteArray() : a.media(u.media).data, v.media < 0 ? QByteArray() : b.media(v.media).data);
            u.media = v.media = 0;
            EXPECT_EQ(u, v) << k;
        }
    }
    for (int i = -1; i < a.sheetCount(); ++i)
        for (const DefinedName& n : a.names()) {
            const auto x = a.resolveName(n.name, i);
            const auto y = b.resolveName(n.name, i);
            ASSERT_EQ(x.has_value(), y.has_value()) << n.name.toStdString() << " from " << i;
            if (!x)
                continue;
            EXPECT_EQ(a.sheetIndexOfId(x->sheetId), b.sheetIndexOfId(y->sheetId));
            EXPECT_EQ(areaAddress(*x), areaAddress(*y));
        }
    EXPECT_EQ(a.names().size(), b.names().size());
}

}  // namespace

TEST(Xlsx, RoundTripKeepsTheSubset) {
    QTemporaryDir dir;
    const Workbook book = samplePage();
    const QString path = dir.filePath(QStringLiteral("Book") + QString::fromUtf16(xlsx::kExtension));
    QString why;
    ASSERT_TRUE(xlsx::save(book, path, why)) << why.toStdString();
    const auto read = xlsx::load(path, why);
    ASSERT_TRUE(read) << why.toStdString();
    expectSameSheets(book, *read);

    // Saving again replaces the file whole.
    Workbook small;
    ASSERT_TRUE(xlsx::save(small, path, why)) << why.toStdString();
    const auto again = xlsx::load(path, why);
    ASSERT_TRUE(again);
    expectSameSheets(small, *again);
}

TEST(Xlsx, FailuresAreReportedAndLeaveTheOldFile) {
    QTemporaryDir dir;
    QString why;
    EXPECT_FALSE(xlsx::load(dir.filePath(QStringLiteral("missing.xlsx")), why));
    EXPECT_FALSE(why.isEmpty());

    const QString notZip = dir.filePath(QStringLiteral("text.xlsx"));
    QFile f(notZip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    f.close();
    EXPECT_FALSE(xlsx::load(notZip, why));

    const QString old = dir.filePath(QStringLiteral("old.xlsx"));
    ASSERT_TRUE(xlsx::save(samplePage(), old, why));
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/x.xlsx"));
    EXPECT_FALSE(xlsx::save(samplePage(), unwritable, why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(xlsx::load(old, why));
}

// Another spreadsheet program reads what we write: cells of both kinds, merges, names, page setup.
TEST(Xlsx, OpenpyxlReadsWhatWeWrite) {
    // Debian's own Python, where the Debian package installs the module; another one first in the
    // path may not have it.
    QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    if (python.isEmpty())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Book.xlsx"));
    QString why;
    ASSERT_TRUE(xlsx::save(samplePage(), path, why)) << why.toStdString();
    const QString script = QStringLiteral(R"(
import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb['9-1']
out = [wb.sheetnames[1], ws['A1'].value, repr(ws['A2'].value), repr(ws['B2'].value), repr(ws['B3'].value),
       ws['B3'].number_format, str(ws.merged_cells.ranges[0]), ws.page_setup.orientation, str(ws.page_setup.paperSize),
       str(ws.print_area).replace("'9-1'!", "").strip("[]'"), str(ws.row_dimensions[8].hidden), str(ws.column_dimensions['E'].hidden),
       str(ws['A1'].font.b), str(ws['A1'].alignment.horizontal), str(ws['IW70'].value),
       str(len(ws.row_breaks.brk)), wb.defined_names.get('F_DATA1_1', 0).attr_text,
       wb.defined_names.get('F_DATA1_1', 1).attr_text, wb.defined_names.get('F_TITLE').attr_text]
sys.stdout.buffer.write('\n'.join(out).encode('utf-8'))
)");
    QProcess run;
    run.start(python, {QStringLiteral("-c"), script, path});
    ASSERT_TRUE(run.waitForFinished(60000));
    const QByteArray errors = run.readAllStandardError();
    if (errors.contains("No module named 'openpyxl'"))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    ASSERT_EQ(run.exitCode(), 0) << errors.toStdString();
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
    const QStringList expected = {
        QStringLiteral("O'Brien 表"),
        QStringLiteral("土地価格比準表"),
        QStringLiteral("'001'"),
        QStringLiteral("' 1.5e3 '"),
        QStringLiteral("1234567.25"),
        QStringLiteral("#,##0.0"),
        QStringLiteral("A1:F1"),
        QStringLiteral("landscape"),
        QStringLiteral("8"),
        QStringLiteral("$A$1:$H$105"),
        QStringLiteral("True"),
        QStringLiteral("True"),
        QStringLiteral("True"),
        QStringLiteral("center"),
        QStringLiteral("IW"),
        QStringLiteral("2"),
        QStringLiteral("'9-1'!$B$3"),
        QStringLiteral("'O''Brien 表'!$A$1"),
        QStringLiteral("'9-1'!$A$1:$F$1"),
    };
    ASSERT_GE(lines.size(), expected.size()) << lines.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
}
