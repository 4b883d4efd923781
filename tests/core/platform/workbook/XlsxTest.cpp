/*
 * Tests the writing and reading of xlsx workbooks through real files in temporary folders. The
 * tests of the writer save a workbook, often the rich one that samplePage builds, and look at the
 * result by loading it again, by unpacking the parts or by having a Python library read it. The
 * tests of the reader go the other way: writePackage zips XML parts given as text, and the loaded
 * workbook or the error message is compared with what is expected. The calls under test report a
 * failure through their result and put the reason into a string the caller passes in, which the
 * assertions print. Helpers that hold an ASSERT return void, and a failure there ends the helper
 * and not the test that called it.
 */
#include <gtest/gtest.h>

#include "core/platform/archive/Archive.h"
#include "core/platform/workbook/Xlsx.h"
#include "support/TempDirScope.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pel;

namespace {

// A page as a form template holds it: styled and merged cells, texts that look like numbers,
// hidden rows and columns, names of both scopes, page setup, print area, breaks.
Workbook samplePage() {
    // The openpyxl test repeats many of these values in its list of expected lines, and other
    // tests rely on the names and on the page being valid, so a change here has to be carried over
    // there.
    Workbook book;
    book.renameSheet(0, QStringLiteral("9-1"));
    Sheet& s = book.sheet(0);
    CellStyle title;
    title.fontName = QStringLiteral("ＭＳ ゴシック");
    title.fontSize = 14;
    title.bold = true;
    title.hAlign = HAlign::Center;
    title.vAlign = VAlign::Center;
    // The bottom edge differs from the other three, so a bottom border swapped with another edge
    // shows up in the comparison.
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
    // An area begins with a sheet id, and -1 stands there for areas the sheet holds itself. Then
    // come first row, first column, last row and last column: 1, 1, 1, 6 is A1:F1.
    s.merges.append({-1, 1, 1, 1, 6});
    // These three texts are easy to spoil: 001 loses its zeros if taken for a number, the second
    // also loses the blanks at its ends if trimmed, and the third holds characters XML must
    // escape.
    s.setText(2, 1, QStringLiteral("001"));
    s.setText(2, 2, QStringLiteral(" 1.5e3 "));
    s.setText(2, 3, QStringLiteral("ｶﾅ & <tag> \"q\""));
    // 1234567.25 has an exact binary form, while -0.1 and 1e-12 below have none, so those two test
    // that enough digits are written to get the same number back.
    s.setNumber(3, 2, 1234567.25);
    s.setStyle(3, 2, book.addStyle(amount));
    s.setNumber(3, 3, -0.1);
    s.setNumber(3, 4, 1e-12);
    s.setStyle(4, 1, book.addStyle(side));  // a styled empty cell
    // Column 257 is IW, the first past 256 columns. The Python script reads this cell by the
    // address IW70.
    s.setText(70, 257, QStringLiteral("IW"));
    s.columnWidths = {{1, 4.5}, {2, 12.25}};
    // Column 5 is hidden without having a width of its own, so the hidden flag has to be written
    // for a column that columnWidths does not mention.
    s.hiddenColumns = {5};
    s.rowHeights = {{1, 30}, {9, 0.75}};
    // Row 8 is hidden without a height, and row 9 has both a height and the flag, so the two
    // settings are tested apart and together.
    s.hiddenRows = {8, 9};
    s.rowBreaks = {35, 70};
    s.printArea = CellArea{-1, 1, 1, 105, 8};
    PageSetup& p = s.pageSetup;
    p.paperSize = 8;
    p.orientation = PageSetup::Orientation::Landscape;
    p.scale = 77;
    p.fitToPage = true;
    p.fitWidth = 1;
    // The file format takes a missing fit value as 1, so this 0 has to be written out; a writer
    // that skipped zeros would change the setup.
    p.fitHeight = 0;
    // The six margins all differ, so two of them swapped in writing or reading cannot go unseen.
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
    // The order is first row, first column, offset down, offset right, then the same four for the
    // far corner, with offsets in points. This oval starts 1.5 points down and 2.25 points right
    // within B3 and ends 10 down and 20 right within C4.
    oval.anchor = {3, 2, 1.5, 2.25, 4, 3, 10, 20};
    oval.hidden = true;
    oval.lineWidth = 1.5;
    oval.lineColor = QStringLiteral("FF0000");
    Shape rule;
    rule.kind = Shape::Kind::Line;
    rule.name = QStringLiteral("LINE_1");
    // Both ends lie at the top of row 10, so the shape has no height: a horizontal line from the
    // left edge of column 1 to the left edge of column 8.
    rule.anchor = {10, 1, 0, 0, 10, 8, 0, 0};
    Shape box;
    box.kind = Shape::Kind::TextBox;
    box.name = QStringLiteral("TEXT_1");
    box.anchor = {12, 1, 0, 0, 15, 4, 0, 0};
    // The two line ends in a row make an empty paragraph, which has to come back as an empty line
    // and not be dropped.
    box.text = QStringLiteral("備考\n\n２行目");
    box.fillVisible = true;
    box.fillColor = QStringLiteral("FFFFCC");
    box.lineVisible = false;
    box.fontName = QStringLiteral("ＭＳ ゴシック");
    box.fontSize = 12;
    box.bold = true;
    box.fontColor = QStringLiteral("0000FF");
    box.textHAlign = HAlign::Center;
    box.textVAlign = VAlign::Center;
    Shape frame;
    frame.kind = Shape::Kind::Rectangle;
    frame.name = QStringLiteral("枠");
    frame.anchor = {20, 1, 0, 0, 30, 8, 0, 0};
    frame.text = QStringLiteral("枠の中");
    frame.italic = true;
    frame.textHAlign = HAlign::Distributed;
    frame.textVAlign = VAlign::Bottom;
    Shape picture;
    picture.kind = Shape::Kind::Picture;
    picture.name = QStringLiteral("PIC_1");
    picture.anchor = {31, 1, 0, 0, 34, 3, 0, 0};
    picture.lineVisible = false;
    // The length of 20 takes in the 8 signature bytes, the 11 characters after them and the zero
    // that ends the literal. With a zero byte and line-end bytes inside, the data comes back equal
    // only if it is carried as plain bytes.
    picture.media = book.addMedia({QByteArray("\x89PNG\r\n\x1a\n not really", 20), QStringLiteral("png")});
    s.shapes = {oval, rule, box, frame, picture};

    // The apostrophe and the blank make this name need quotes in a reference, with the apostrophe
    // doubled: 'O''Brien 表'!$A$1 is what the Python test expects.
    Sheet& s2 = book.addSheet(QStringLiteral("O'Brien 表"));
    s2.setNumber(1, 1, 42);
    book.addName(QStringLiteral("F_TITLE"), {s.id(), 1, 1, 1, 6});
    // The last argument is the id of the sheet the name belongs to; F_TITLE above has none and
    // belongs to the workbook. The same name is given to both sheets, so writing has to keep the
    // scopes apart.
    book.addName(QStringLiteral("F_DATA1_1"), {s.id(), 3, 2, 3, 2}, s.id());
    book.addName(QStringLiteral("F_DATA1_1"), {s2.id(), 1, 1, 1, 1}, s2.id());
    return book;
}

// Compares what two workbooks hold and not how they number it: style indexes, picture indexes and
// sheet ids belong to one workbook, so they are followed to the style, the bytes or the sheet
// position before comparing. Call it with the workbook that was written first, as the loops run
// over the sheets, cells and names of a.
void expectSameSheets(const Workbook& a, const Workbook& b) {
    ASSERT_EQ(a.sheetCount(), b.sheetCount());
    for (int i = 0; i < a.sheetCount(); ++i) {
        const Sheet& x = a.sheet(i);
        const Sheet& y = b.sheet(i);
        SCOPED_TRACE(x.name().toStdString());
        EXPECT_EQ(x.name(), y.name());
        // With the counts equal, finding each cell of x again in y is enough; an extra cell in y
        // would already have failed here.
        ASSERT_EQ(x.cells().size(), y.cells().size());
        for (const auto& [key, c] : x.cells()) {
            const Cell d = y.cell(Sheet::keyRow(key), Sheet::keyColumn(key));
            EXPECT_EQ(c.value, d.value) << Sheet::keyRow(key) << "," << Sheet::keyColumn(key);
            // QVariant can call an int and a double of the same value equal, so the type is
            // compared as well.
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
            // Taken as copies, because the picture index is overwritten below before the shapes
            // are compared whole.
            Shape u = x.shapes[k], v = y.shapes[k];
            // A negative index means the shape has no picture and counts as empty bytes, so a
            // picture lost on one side still shows as a difference.
            EXPECT_EQ(u.media < 0 ? QByteArray() : a.media(u.media).data, v.media < 0 ? QByteArray() : b.media(v.media).data);
            // The bytes have been compared, and the two indexes may rightly differ, so both are
            // set to the same number to leave them out of the comparison of the other fields.
            u.media = v.media = 0;
            EXPECT_EQ(u, v) << k;
        }
    }
    // Starts at -1, which looks a name up from no sheet and so finds workbook names alone. Going
    // through the sheets as well shows that a sheet's own name still hides or adds to those of the
    // workbook.
    for (int i = -1; i < a.sheetCount(); ++i)
        for (const DefinedName& n : a.names()) {
            const auto x = a.resolveName(n.name, i);
            const auto y = b.resolveName(n.name, i);
            ASSERT_EQ(x.has_value(), y.has_value()) << n.name.toStdString() << " from " << i;
            if (!x)
                continue;
            // The ids are turned into positions, since the two workbooks may have given the same
            // sheet different ids. The address below carries no sheet, so both checks are needed.
            EXPECT_EQ(a.sheetIndexOfId(x->sheetId), b.sheetIndexOfId(y->sheetId));
            EXPECT_EQ(areaAddress(*x), areaAddress(*y));
        }
    // The loop above looks up the names of a alone; the count catches a name that b has in
    // addition.
    EXPECT_EQ(a.names().size(), b.names().size());
}

}  // namespace

TEST(Xlsx, RoundTripKeepsTheSubset) {
    QTemporaryDir dir;
    const Workbook book = samplePage();
    const QString path = dir.filePath(QStringLiteral("Book") + xlsx::kExtension);
    QString why;
    ASSERT_TRUE(xlsx::save(book, path, why)) << why.toStdString();
    const auto read = xlsx::load(path, why);
    ASSERT_TRUE(read) << why.toStdString();
    expectSameSheets(book, *read);

    // Saving again replaces the file whole.
    Workbook small;
    // A new workbook has one sheet and no names, so a sheet or name left over from the first save
    // would make the counts differ.
    ASSERT_TRUE(xlsx::save(small, path, why)) << why.toStdString();
    const auto again = xlsx::load(path, why);
    ASSERT_TRUE(again);
    expectSameSheets(small, *again);
}

TEST(Xlsx, FailuresAreReportedAndLeaveTheOldFile) {
    QTemporaryDir dir;
    QString why;
    // Three kinds of failure follow: a file that is not there, a file that is no zip archive, and
    // a target whose folder does not exist. The first and the last also have to give a reason.
    EXPECT_FALSE(xlsx::load(dir.filePath(QStringLiteral("missing.xlsx")), why));
    EXPECT_FALSE(why.isEmpty());

    const QString notZip = dir.filePath(QStringLiteral("text.xlsx"));
    QFile f(notZip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("plain text");
    // Closing flushes the text to disk, so load meets the wrong content and not an empty file.
    f.close();
    EXPECT_FALSE(xlsx::load(notZip, why));

    const QString old = dir.filePath(QStringLiteral("old.xlsx"));
    ASSERT_TRUE(xlsx::save(samplePage(), old, why));
    // The folders no/such/folder are not made beforehand, so the save succeeds only if it creates
    // them itself, and the test expects that it does not.
    const QString unwritable = dir.filePath(QStringLiteral("no/such/folder/x.xlsx"));
    EXPECT_FALSE(xlsx::save(samplePage(), unwritable, why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_TRUE(xlsx::load(old, why));
}

// A text is written into a cell's shared string and a shape's name with the bytes an XML stream
// writer gives it: the same escapes, UTF-8, the characters XML cannot hold left out.
TEST(Xlsx, TextsAreWrittenAsAStreamWriterWritesThem) {
    // Writes the text once as an attribute and once as content, because the escapes differ: line
    // ends and tabs are escaped in an attribute but stand as they are in content.
    const auto streamed = [](const QString& text) {
        QByteArray data;
        QXmlStreamWriter w(&data);
        w.writeStartElement(QStringLiteral("t"));
        w.writeAttribute(QStringLiteral("name"), text);
        w.writeCharacters(text);
        w.writeEndElement();
        return data;
    };
    struct Case {
        const char* what;
        QString text;
    };
    const Case cases[] = {
        {"markup characters", QStringLiteral("a<b>c&d\"e'f")},
        {"line ends and tabs", QStringLiteral("1\t2\n3\r\n4")},
        {"controls XML cannot hold", QStringLiteral("x") + QChar(1) + QChar(0x1F) + QChar(0x0B) + QStringLiteral("y")},
        {"delete and latin", QStringLiteral("\x7f\u00e9\u00ff")},
        {"Japanese and half-width kana", QStringLiteral("比準表〜① ｶﾅ")},
        {"a character beyond the basic plane", QStringLiteral("𠮷野家")},
        {"non-characters and private use", QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QChar(0xE000) + QStringLiteral("b")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book;
        // The x in front keeps the case's own characters away from the start of the text; the
        // shape's name gets the same one, so a single expected element serves for both checks.
        book.sheet(0).setText(1, 1, QStringLiteral("x") + c.text);
        Shape shape;
        shape.name = QStringLiteral("x") + c.text;
        book.sheet(0).shapes.append(shape);
        const QString path = dir.filePath(QStringLiteral("texts.xlsx"));
        const QString parts = dir.filePath(QStringLiteral("parts"));
        QString why;
        ASSERT_TRUE(xlsx::save(book, path, why)) << why.toStdString();
        // The folder is emptied for each case, so the parts read below come from this save and not
        // from the one before.
        QDir(parts).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(parts));
        ASSERT_TRUE(archive::extractAll(path, parts, why)) << why.toStdString();
        const QByteArray expected = streamed(QStringLiteral("x") + c.text);
        // Cuts the two spellings out of the expected element. The first > ends the start tag,
        // since the writer escapes that character inside the attribute. For the text a<b the
        // element is <t name="xa&lt;b">xa&lt;b</t>, which gives name="xa&lt;b" with the blank
        // before it, and xa&lt;b as content.
        const QByteArray attribute = expected.mid(expected.indexOf(" name="), expected.indexOf('>') - expected.indexOf(" name="));
        const QByteArray characters = expected.mid(expected.indexOf('>') + 1, expected.lastIndexOf("</t>") - expected.indexOf('>') - 1);
        // The search is for a t element without attributes, so these texts also have to be written
        // without one.
        EXPECT_TRUE(test::readFile(parts + QStringLiteral("/xl/sharedStrings.xml")).contains("<t>" + characters + "</t>"))
            << characters.toStdString();
        EXPECT_TRUE(test::readFile(parts + QStringLiteral("/xl/drawings/drawing1.xml")).contains(attribute))
            << attribute.toStdString();
    }
}

// A save killed at any point of its writing leaves nothing in the system's temporary folder and
// the older workbook as it was. A child process saves with the size of the files it may write
// capped, so that the system kills it at its first write past the cap.
TEST(Xlsx, ASaveKilledWhileWritingLeavesNoPartsBehind) {
    QTemporaryDir dir;
    const QString tmp = dir.filePath(QStringLiteral("tmp"));
    // Set up before the first save, so the folder listed after each killed child is the one the
    // saves were given for their temporary files.
    const test::TempDirScope scope(tmp);
    const QString path = dir.filePath(QStringLiteral("book.xlsx"));
    QString why;
    ASSERT_TRUE(xlsx::save(samplePage(), path, why)) << why.toStdString();
    const QByteArray older = test::readFile(path);
    // The caps stop the save at its first bytes, a little later, and about halfway, taking the
    // size of the older file as a measure, since the child saves the same page.
    for (const rlim_t cap : {rlim_t(1), rlim_t(1000), rlim_t(older.size() / 2)}) {
        SCOPED_TRACE(cap);
        // The limits set below hold for the process that sets them and cannot be raised again
        // without privilege, so a child takes them and the test itself can go on writing files.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The signal that ends the child would by default also dump core; a core size of 0
            // keeps such a file from being left behind.
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            const rlimit limit{cap, cap};
            // From here on a write past the cap raises SIGXFSZ, whose default action ends the
            // process at once, with no destructors run and no clean-up.
            setrlimit(RLIMIT_FSIZE, &limit);
            QString message;
            xlsx::save(samplePage(), path, message);
            // Reached only if the save came back without being killed. _exit skips destructors and
            // exit handlers, so the child does not delete the temporary folder its parent still
            // uses or go on running tests.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Asks for this very signal: a child that exits normally would mean the cap was never met,
        // and the two checks below would prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the save was not killed";
        // Hidden entries are listed too, so a temporary file whose name starts with a dot counts
        // as left behind.
        EXPECT_EQ(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(test::readFile(path), older);
    }
}

// Merged areas that share a cell make a file some spreadsheet programs refuse and others repair:
// such a workbook is not written, and an older file stays. Areas that only touch are written.
TEST(Xlsx, MergedAreasThatShareACellAreNotWritten) {
    struct Case {
        const char* what;
        CellArea first, second;
        bool written;
    };
    // Areas read as first row, first column, last row, last column after the -1. In the second
    // case rows 2 to 3 and columns 2 to 4 meet rows 3 to 5 and columns 4 to 6 in one cell, row 3
    // column 4. In the third no corner of the larger area lies in the smaller one, so testing
    // corners in one direction would miss it. The last two are neighbours: columns end at 4 and
    // start at 5, rows end at 3 and start at 4.
    const Case cases[] = {
        {"the same area twice", {-1, 2, 2, 2, 4}, {-1, 2, 2, 2, 4}, false},
        {"a corner shared", {-1, 2, 2, 3, 4}, {-1, 3, 4, 5, 6}, false},
        {"one inside the other", {-1, 2, 2, 6, 6}, {-1, 3, 3, 3, 4}, false},
        {"side by side", {-1, 2, 2, 2, 4}, {-1, 2, 5, 2, 6}, true},
        {"one above the other", {-1, 2, 2, 3, 4}, {-1, 4, 2, 5, 4}, true},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.xlsx"));
    for (const Case& c : cases) {
        QString why;
        // Puts a workbook with one sheet on disk first. The book saved over it has three, so the
        // sheet count read at the end tells whether the file was replaced.
        ASSERT_TRUE(xlsx::save(Workbook(), path, why)) << why.toStdString();
        Workbook book = samplePage();
        book.addSheet(QStringLiteral("two"));
        Sheet& two = book.sheet(book.sheetCount() - 1);
        // The areas go on the last sheet, after two that are in order, so the message has to name
        // the sheet at fault and not just the first.
        two.merges = {c.first, c.second};
        QString refused;
        EXPECT_EQ(xlsx::save(book, path, refused), c.written) << c.what;
        if (!c.written) {
            // The message has to name the sheet and both areas, which is what a user needs to find
            // them.
            EXPECT_TRUE(refused.contains(QStringLiteral("two")) && refused.contains(areaAddress(c.first)) &&
                        refused.contains(areaAddress(c.second)))
                << c.what << ": " << refused.toStdString();
        }
        const auto onDisk = xlsx::load(path, why);
        ASSERT_TRUE(onDisk) << c.what;
        EXPECT_EQ(onDisk->sheetCount(), c.written ? book.sheetCount() : 1) << c.what << ": the older file stays";
    }
}

// A workbook is unpacked within limits of its own, well above any template or report; past them
// it is refused with the reason (the limits here are shrunk to the sample's size).
TEST(Xlsx, AWorkbookThatUnpacksPastItsLimitsIsRefused) {
    // Keeps the limit for a single entry between two bounds: no looser than the archive code's own
    // default, and at least 64 << 20 bytes, which is 64 MiB.
    EXPECT_LE(xlsx::kLoadLimits.entryBytes, archive::Limits().entryBytes);
    EXPECT_GE(xlsx::kLoadLimits.entryBytes, qint64(64) << 20);
    QTemporaryDir dir;
    QString why;
    const QString path = dir.filePath(QStringLiteral("page.xlsx"));
    ASSERT_TRUE(xlsx::save(samplePage(), path, why));
    // Loads once under the normal limits, so the refusals that follow are due to the smaller
    // limits and not to a bad file.
    ASSERT_TRUE(xlsx::load(path, why)) << why.toStdString();
    // One limit is made small while the other stays at 1 << 20, which is 1048576 bytes, and the
    // next call swaps them. The number in the message then shows which of the two was met.
    EXPECT_FALSE(xlsx::load(path, why, archive::Limits{qint64(1) << 20, 1000}));
    EXPECT_TRUE(why.contains(QStringLiteral("上限 1000 バイト"))) << why.toStdString();
    EXPECT_FALSE(xlsx::load(path, why, archive::Limits{100, qint64(1) << 20}));
    EXPECT_TRUE(why.contains(QStringLiteral("上限 100 バイト"))) << why.toStdString();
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
    // The script prints one value to a line. It uses repr where text and number must be told
    // apart, since repr puts quotes around a text, and it writes UTF-8 bytes itself, so the output
    // does not depend on the locale Python runs in.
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
    // Also false if Python cannot be started or takes longer than 60000 ms, one minute.
    ASSERT_TRUE(run.waitForFinished(60000));
    const QByteArray errors = run.readAllStandardError();
    // Checked before the exit code, because a failed import ends Python with an error too, and a
    // missing module should skip the test and not fail it.
    if (errors.contains("No module named 'openpyxl'"))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    ASSERT_EQ(run.exitCode(), 0) << errors.toStdString();
    const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).split(QLatin1Char('\n'));
    // Follows the order of the script's out list. '001' and ' 1.5e3 ' carry the quotes of repr and
    // so are texts, while 1234567.25 has none and is a number. The three True are row 8 hidden,
    // column E hidden and the bold title; the 2 counts the breaks after rows 35 and 70.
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
    // The loop indexes lines by the length of expected, so a shorter output has to stop the test
    // here.
    ASSERT_GE(lines.size(), expected.size()) << lines.join(QLatin1Char('|')).toStdString();
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
}

namespace {

// The namespaces of a worksheet's or workbook's root element, and the start of a relationship's type.
const QByteArray kMainNamespaces = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                                   "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
// Ends in a slash, so that the tests only add the last word of a type, such as worksheet, styles
// or drawing.
const QByteArray kRelationshipType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// The package's relationships part, pointing at xl/workbook.xml.
std::pair<QString, QByteArray> packageRelationships() {
    // A reader of such a package starts from this part to find the workbook, so both tests that
    // spell a package by hand put it among their parts.
    return {QStringLiteral("_rels/.rels"),
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + kRelationshipType +
                "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"};
}

// Writes a workbook package from the parts given as text.
void writePackage(const QString& path, const QList<std::pair<QString, QByteArray>>& parts) {
    // The parts are first laid out as files, because writeZip packs from a folder. The folder is
    // deleted when the function returns, after the archive has been written.
    QTemporaryDir folder;
    QStringList entries;
    for (const auto& [name, data] : parts) {
        // Opening a file for writing does not create its folders, and names such as
        // xl/worksheets/sheet1.xml need two.
        QDir().mkpath(QFileInfo(folder.filePath(name)).absolutePath());
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file is closed and flushed when f goes out of scope at the end of each round, so the
        // contents are complete on disk before they are zipped.
        f.write(data);
        entries.append(name);
    }
    QString why;
    ASSERT_TRUE(archive::writeZip(path, folder.path(), entries, why)) << why.toStdString();
}

}  // namespace

// Parts spelled as other spreadsheet programs write them: "true" for flags, phonetic readings in
// shared strings, formulas with their last values, inline and error cells, a sheet order that is
// not the part order, an absolute part path, names the model does not keep, shapes in groups and
// one-cell anchors.
TEST(Xlsx, ReadsWhatOtherProgramsWriteAndDropsTheRest) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("in/other.xlsx"));
    QDir().mkpath(dir.filePath(QStringLiteral("in")));
    // A real file beside the package's folder, which the drawing names as its picture through
    // climbOut. Since it exists, a reader that followed the path would bring in a picture, and the
    // media count checked below would not be 0.
    QFile outside(dir.filePath(QStringLiteral("outside.png")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("secret");
    outside.close();
    // Enough ".." to reach the root from wherever the package is unpacked, then down to the file.
    const QByteArray climbOut = QByteArray("../").repeated(40) + QFile::encodeName(outside.fileName()).mid(1);
    const QByteArray& main = kMainNamespaces;
    const QByteArray& rel = kRelationshipType;
    // The workbook lists rId2 first, so xl/worksheets/sheet2.xml becomes the sheet at position 0
    // and sheet1.xml the one at position 1. The localSheetId of a name counts these positions from
    // 0, so 1 means the sheet 9-1.
    writePackage(path, {
        packageRelationships(),
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId2\" Type=\"" + rel + "worksheet\" Target=\"/xl/worksheets/sheet2.xml\"/>"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId3\" Type=\"" + rel + "sharedStrings\" Target=\"sharedStrings.xml\"/>"
         "<Relationship Id=\"rId4\" Type=\"" + rel + "styles\" Target=\"styles.xml\"/></Relationships>"},
        {QStringLiteral("xl/workbook.xml"),
         "<workbook " + main + "><sheets><sheet name=\"表紙\" sheetId=\"2\" r:id=\"rId2\"/>"
         "<sheet name=\"9-1\" sheetId=\"1\" r:id=\"rId1\"/></sheets><definedNames>"
         "<definedName name=\"F_DATA1_1\" localSheetId=\"1\">'9-1'!$B$2</definedName>"
         "<definedName name=\"F_NAME\">$'9-1'.A1</definedName>"
         "<definedName name=\"F_LOST\">#REF!</definedName>"
         "<definedName name=\"F_SUM\">SUM('9-1'!$A$1:$A$3)</definedName>"
         "<definedName name=\"_xlnm.Print_Titles\" localSheetId=\"1\">'9-1'!$1:$1</definedName>"
         "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"1\">'9-1'!$A$1:$C$9</definedName>"
         "<definedName name=\"F_COVER\">表紙!$A$1</definedName></definedNames></workbook>"},
        {QStringLiteral("xl/sharedStrings.xml"),
         "<sst " + main + "><si><t>地番</t><rPh sb=\"0\" eb=\"2\"><t>ﾁﾊﾞﾝ</t></rPh></si>"
         "<si><r><rPr><b val=\"true\"/></rPr><t xml:space=\"preserve\">0</t></r><r><t>12 </t></r></si></sst>"},
        {QStringLiteral("xl/styles.xml"),
         "<styleSheet " + main + "><numFmts count=\"1\"><numFmt numFmtId=\"165\" formatCode=\"#,##0.0&quot;㎡&quot;\"/></numFmts>"
         "<fonts count=\"2\"><font><sz val=\"11\"/><name val=\"Noto Sans CJK JP\"/></font>"
         "<font><b val=\"true\"/><sz val=\"9\"/><color rgb=\"FF0000FF\"/><name val=\"ＭＳ 明朝\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"2\"><border/><border><left style=\"thin\"/><right style=\"mediumDashDot\"/><top/><bottom style=\"hair\"/></border></borders>"
         "<cellXfs count=\"3\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
         "<xf numFmtId=\"165\" fontId=\"1\" fillId=\"0\" borderId=\"1\" applyAlignment=\"true\">"
         "<alignment horizontal=\"centerContinuous\" vertical=\"center\" wrapText=\"true\" textRotation=\"255\"/></xf>"
         "<xf numFmtId=\"49\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellXfs></styleSheet>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet " + main + "><sheetPr><pageSetUpPr fitToPage=\"false\"/></sheetPr>"
         "<cols><col min=\"1\" max=\"2\" width=\"3.5\" customWidth=\"true\" hidden=\"false\"/>"
         "<col min=\"3\" max=\"1025\" width=\"11.52\" customWidth=\"false\" hidden=\"false\"/></cols><sheetData>"
         "<row r=\"1\" ht=\"20.25\" customHeight=\"true\" hidden=\"true\"><c r=\"A1\" s=\"1\" t=\"s\"><v>0</v></c>"
         "<c r=\"B1\" t=\"s\"><v>1</v></c><c r=\"C1\" t=\"str\"><f>TEXT(1,\"000\")</f><v>001</v></c></row>"
         "<row r=\"2\"><c r=\"A2\"><f>1+1</f><v>2</v></c><c r=\"B2\" s=\"2\" t=\"inlineStr\"><is><t>1.5</t></is></c>"
         "<c r=\"C2\" t=\"e\"><v>#DIV/0!</v></c><c r=\"D2\" t=\"b\"><v>1</v></c><c t=\"n\"><v>-3.25</v></c></row>"
         "</sheetData><mergeCells count=\"1\"><mergeCell ref=\"A1:C1\"/></mergeCells>"
         "<conditionalFormatting sqref=\"A1\"><cfRule type=\"expression\" priority=\"1\"><formula>TRUE</formula></cfRule></conditionalFormatting>"
         "<printOptions horizontalCentered=\"true\" verticalCentered=\"false\"/>"
         "<pageMargins left=\"0.5\" right=\"0.5\" top=\"1\" bottom=\"1\" header=\"0.5\" footer=\"0.5\"/>"
         "<pageSetup paperSize=\"13\" scale=\"85\" orientation=\"portrait\" useFirstPageNumber=\"true\"/>"
         "<headerFooter><oddHeader>&amp;C&amp;A</oddHeader></headerFooter>"
         "<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"30\" max=\"16383\" man=\"true\"/></rowBreaks>"
         "<drawing r:id=\"rId1\"/></worksheet>"},
        {QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>"},
        {QStringLiteral("xl/drawings/drawing1.xml"),
         "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
         "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\">"
         "<xdr:twoCellAnchor editAs=\"oneCell\"><xdr:from><xdr:col>1</xdr:col><xdr:colOff>12700</xdr:colOff>"
         "<xdr:row>3</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff>"
         "<xdr:row>5</xdr:row><xdr:rowOff>25400</xdr:rowOff></xdr:to><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"1\" name=\"円 1\" hidden=\"true\"/>"
         "<xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/></a:xfrm><a:prstGeom prst=\"ellipse\"><a:avLst/></a:prstGeom>"
         "<a:noFill/><a:ln w=\"19050\"><a:solidFill><a:srgbClr val=\"ff0000\"/></a:solidFill></a:ln></xdr:spPr>"
         "<xdr:style><a:lnRef idx=\"2\"><a:srgbClr val=\"00FF00\"/></a:lnRef></xdr:style></xdr:sp><xdr:clientData/></xdr:twoCellAnchor>"
         "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
         "<xdr:to><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
         "<xdr:grpSp><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"3\" name=\"in group\"/><xdr:cNvSpPr/></xdr:nvSpPr></xdr:sp></xdr:grpSp>"
         "<xdr:clientData/></xdr:twoCellAnchor>"
         "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
         "<xdr:to><xdr:col>1</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>1</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
         "<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"5\" name=\"outside\"/><xdr:cNvPicPr/></xdr:nvPicPr>"
         "<xdr:blipFill><a:blip xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" r:embed=\"rId1\"/></xdr:blipFill>"
         "</xdr:pic><xdr:clientData/></xdr:twoCellAnchor>"
         "<xdr:oneCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
         "<xdr:ext cx=\"1\" cy=\"1\"/><xdr:sp><xdr:nvSpPr><xdr:cNvPr id=\"4\" name=\"one cell\"/><xdr:cNvSpPr/></xdr:nvSpPr></xdr:sp>"
         "<xdr:clientData/></xdr:oneCellAnchor>"
         // A text box written without its mark: a rectangle holding a text in its own look.
         "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>6</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from>"
         "<xdr:to><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>8</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to>"
         "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"6\" name=\"テキスト 5\"/><xdr:cNvSpPr/></xdr:nvSpPr>"
         "<xdr:spPr><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr>"
         "<xdr:txBody><a:bodyPr vertOverflow=\"clip\" wrap=\"square\" rtlCol=\"0\" anchor=\"ctr\"/><a:lstStyle/>"
         "<a:p><a:pPr algn=\"r\"/><a:r><a:rPr kumimoji=\"1\" lang=\"ja-JP\" altLang=\"en-US\" sz=\"1400\" b=\"1\">"
         "<a:solidFill><a:srgbClr val=\"0000ff\"/></a:solidFill><a:latin typeface=\"Arial\"/><a:ea typeface=\"ＭＳ Ｐゴシック\"/></a:rPr>"
         "<a:t>第</a:t></a:r><a:r><a:rPr lang=\"en-US\" sz=\"900\"/><a:t>10</a:t></a:r><a:br/><a:r><a:t>号</a:t></a:r></a:p>"
         "<a:p><a:pPr algn=\"l\"/><a:endParaRPr lang=\"ja-JP\" sz=\"800\"/></a:p></xdr:txBody></xdr:sp>"
         "<xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>"},
        // A picture whose bytes lie outside the package is never read.
        {QStringLiteral("xl/drawings/_rels/drawing1.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + rel + "image\" Target=\"" + climbOut + "\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet2.xml"),
         "<worksheet " + main + "><sheetData><row r=\"1\"><c r=\"A1\"><v>7</v></c></row></sheetData></worksheet>"},
    });

    QString why;
    const auto book = xlsx::load(path, why);
    ASSERT_TRUE(book) << why.toStdString();
    ASSERT_EQ(book->sheetCount(), 2);
    EXPECT_EQ(book->sheet(0).name(), QStringLiteral("表紙"));
    // A cell without a type attribute holds a number and is read as a double, hence 7.0.
    EXPECT_EQ(book->sheet(0).cell(1, 1).value, QVariant(7.0));
    const Sheet& s = book->sheet(1);
    EXPECT_EQ(s.name(), QStringLiteral("9-1"));

    struct Case {
        int row, column;
        QVariant value;
    };
    const Case cases[] = {
        {1, 1, QStringLiteral("地番")},         // the reading is not part of the text
        {1, 2, QStringLiteral("012 ")},         // runs joined, spaces kept, still a text
        {1, 3, QStringLiteral("001")},          // a formula's text result stays a text
        {2, 1, 2.0},                            // a formula's number result
        {2, 2, QStringLiteral("1.5")},          // an inline text that looks like a number
        {2, 3, QVariant()},                     // an error value is dropped
        {2, 4, 1.0},                            // a flag as a number
        {2, 5, -3.25},                          // a cell without its address follows the one before
    };
    for (const Case& c : cases) {
        const Cell cell = s.cell(c.row, c.column);
        EXPECT_EQ(cell.value, c.value) << c.row << "," << c.column;
        // Tells a double from an int of the same value, and a dropped value, which has no type,
        // from an empty text.
        EXPECT_EQ(cell.value.typeId(), c.value.typeId()) << c.row << "," << c.column;
    }

    // A1 carries s="1", the second xf of cellXfs, which points at number format 165, the second
    // font and the second border; the values below come from those.
    const CellStyle& styled = book->style(s.cell(1, 1).style);
    EXPECT_EQ(styled.fontName, QStringLiteral("ＭＳ 明朝"));
    EXPECT_EQ(styled.fontSize, 9);
    EXPECT_TRUE(styled.bold);
    // The file gives FF0000FF with the opacity in its first two digits; the model keeps the last
    // six.
    EXPECT_EQ(styled.fontColor, QStringLiteral("0000FF"));
    EXPECT_EQ(styled.numberFormat, QStringLiteral("#,##0.0\"㎡\""));
    EXPECT_EQ(styled.left, BorderLine::Thin);
    // The file says mediumDashDot, which is read as the model's Dashed.
    EXPECT_EQ(styled.right, BorderLine::Dashed);
    EXPECT_EQ(styled.bottom, BorderLine::Hair);
    // From here on the file's words are mapped to the model's: centerContinuous is CenterAcross,
    // and a textRotation of 255 stands for upright text set from top to bottom.
    EXPECT_EQ(styled.hAlign, HAlign::CenterAcross);
    EXPECT_EQ(styled.vAlign, VAlign::Center);
    EXPECT_TRUE(styled.wrap);
    EXPECT_TRUE(styled.vertical);
    // Format 49 is built into the file format and has no entry in numFmts, so the reader has to
    // know its code itself.
    EXPECT_EQ(book->style(s.cell(2, 2).style).numberFormat, QStringLiteral("@"));
    // B1 has no s attribute and so takes style 0, the first xf with the first font.
    EXPECT_EQ(book->style(s.cell(1, 2).style).fontName, QStringLiteral("Noto Sans CJK JP"));

    // One col element spans columns 1 to 2 and is spread to an entry for each. The one for 3 to
    // 1025 has customWidth false and leaves no entries, though it gives a width.
    EXPECT_EQ(s.columnWidths, (QMap<int, double>{{1, 3.5}, {2, 3.5}}));
    EXPECT_TRUE(s.hiddenColumns.isEmpty());
    EXPECT_EQ(s.rowHeights, (QMap<int, double>{{1, 20.25}}));
    EXPECT_EQ(s.hiddenRows, QSet<int>{1});
    EXPECT_EQ(s.merges, (QList<CellArea>{{-1, 1, 1, 1, 3}}));
    EXPECT_EQ(s.rowBreaks, QList<int>{30});
    // Comes from the defined name _xlnm.Print_Area with 'A1:C9', which is turned into the sheet's
    // field: rows 1 to 9, columns 1 to 3.
    EXPECT_EQ(s.printArea, (CellArea{-1, 1, 1, 9, 3}));
    EXPECT_EQ(s.pageSetup.paperSize, 13);
    EXPECT_EQ(s.pageSetup.scale, 85);
    EXPECT_FALSE(s.pageSetup.fitToPage);
    EXPECT_TRUE(s.pageSetup.centerHorizontally);
    EXPECT_EQ(s.pageSetup.topMargin, 1);

    // Names: the sheet's own, a workbook one into the first sheet; the rest dropped.
    EXPECT_EQ(book->resolveName(QStringLiteral("F_DATA1_1"), 1), (CellArea{s.id(), 2, 2, 2, 2}));
    // The name is bound to the sheet at position 1, so it is not seen from position 0.
    EXPECT_FALSE(book->resolveName(QStringLiteral("F_DATA1_1"), 0));
    EXPECT_EQ(book->resolveName(QStringLiteral("F_COVER")), (CellArea{book->sheet(0).id(), 1, 1, 1, 1}));
    // Seven names are in the file. The print area moved into its sheet, and the print titles, the
    // lost reference, the formula and the reference in another notation are left out, which leaves
    // F_DATA1_1 and F_COVER.
    EXPECT_EQ(book->names().size(), 2);

    // Five anchors are in the drawing; the group and the one-cell anchor are dropped, and the
    // other three keep their order.
    ASSERT_EQ(s.shapes.size(), 3);
    EXPECT_EQ(s.shapes[1].kind, Shape::Kind::Picture);
    // The picture stays as a shape with its place and name, but without data, since its bytes lie
    // outside the package.
    EXPECT_EQ(s.shapes[1].media, -1);
    EXPECT_EQ(book->mediaCount(), 0);
    const Shape& oval = s.shapes[0];
    EXPECT_EQ(oval.kind, Shape::Kind::Ellipse);
    EXPECT_EQ(oval.name, QStringLiteral("円 1"));
    EXPECT_TRUE(oval.hidden);
    // The file counts rows and columns from 0 and gives offsets in units of 12700 to the point.
    // Row 3, column 1 becomes 4, 2, and the column offset 12700 becomes 1 point; row 5, column 2
    // becomes 6, 3, and the row offset 25400 becomes 2 points.
    EXPECT_EQ(oval.anchor, (ShapeAnchor{4, 2, 0, 1, 6, 3, 2, 0}));
    EXPECT_FALSE(oval.fillVisible);
    EXPECT_TRUE(oval.lineVisible);
    // The line's own colour wins over the 00FF00 of the style element, and its letters come back
    // as capitals.
    EXPECT_EQ(oval.lineColor, QStringLiteral("FF0000"));
    // The width is in the same units as the offsets: 19050 / 12700 = 1.5 points.
    EXPECT_EQ(oval.lineWidth, 1.5);
    EXPECT_TRUE(oval.text.isEmpty());
    // The text, its look from its first run and its place from its first paragraph.
    const Shape& unmarked = s.shapes[2];
    EXPECT_EQ(unmarked.kind, Shape::Kind::Rectangle);
    // The runs 第 and 10 are joined, the break gives the first line end, and the start of the
    // second, empty paragraph gives the last one.
    EXPECT_EQ(unmarked.text, QStringLiteral("第10\n号\n"));
    // The first run names two typefaces, and the East Asian one is taken, not the Latin Arial.
    EXPECT_EQ(unmarked.fontName, QStringLiteral("ＭＳ Ｐゴシック"));
    // Sizes are in hundredths of a point, so 1400 is 14; the 900 of the second run and the 800 of
    // the last paragraph have no effect.
    EXPECT_EQ(unmarked.fontSize, 14);
    EXPECT_TRUE(unmarked.bold);
    EXPECT_FALSE(unmarked.italic);
    EXPECT_EQ(unmarked.fontColor, QStringLiteral("0000FF"));
    EXPECT_EQ(unmarked.textHAlign, HAlign::Right);
    EXPECT_EQ(unmarked.textVAlign, VAlign::Center);
}

namespace {

// Every XML part of the package, by name, with what an XML reader says of it ("" when well formed).
QMap<QString, QString> partErrors(const QString& path) {
    QTemporaryDir parts;
    QString why;
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value; after a
    // failed unpacking the map holds just what was unpacked.
    EXPECT_TRUE(archive::extractAll(path, parts.path(), why)) << why.toStdString();
    QMap<QString, QString> errors;
    QDirIterator it(parts.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Relationship parts are XML as well, under an ending of their own; other files, such as
        // pictures, are passed over.
        if (!file.endsWith(QLatin1String(".xml")) && !file.endsWith(QLatin1String(".rels")))
            continue;
        // The loop reads the part to its end or to the first error, since atEnd is true after an
        // error too, and so it cannot run on.
        QXmlStreamReader r(test::readFile(file));
        while (!r.atEnd())
            r.readNext();
        errors.insert(QDir(parts.path()).relativeFilePath(file), r.hasError() ? r.errorString() : QString());
    }
    return errors;
}

}  // namespace

// A text may hold half of a surrogate pair (a character cut in two by a count of UTF-16 units):
// no UTF-8 holds it, so it is written as U+FFFD and every part stays well-formed XML, the rest of
// the text and a whole 𠮷 beside it as they were.
TEST(Xlsx, HalfASurrogatePairIsWrittenAsTheReplacementCharacter) {
    const QString yoshi = QStringLiteral("𠮷");
    // The character lies beyond the basic plane and takes two UTF-16 units, so at(0) and at(1) are
    // its two halves.
    const QChar high = yoshi.at(0), low = yoshi.at(1);
    const QString fffd(QChar(0xFFFD));
    struct Case {
        const char* what;
        QString text;
        QString read;
    };
    // Each half without its partner becomes one replacement character. Low before high is no pair,
    // so that case gives two, while in the fourth case the first high half gives one and the pair
    // after it stays whole.
    const Case cases[] = {
        {"a high half alone", QString(high), fffd},
        {"a low half alone", QString(low), fffd},
        {"halves in the wrong order", QString(low) + high + QStringLiteral("x"), fffd + fffd + QStringLiteral("x")},
        {"a high half before a whole pair", QString(high) + yoshi, fffd + yoshi},
        {"a whole pair", yoshi + QStringLiteral("野家"), yoshi + QStringLiteral("野家")},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workbook book;
        Sheet& s = book.sheet(0);
        s.setText(1, 1, c.text);
        // A second row after the odd text shows that the damage does not reach what is written
        // behind it.
        s.setText(2, 1, QStringLiteral("後の行"));
        Shape box;
        box.kind = Shape::Kind::TextBox;
        box.name = c.text;
        box.text = c.text;
        s.shapes.append(box);
        // With the sheet's name the text stands in four places: a cell, a shape's name, a shape's
        // text and the workbook's list of sheets.
        book.addSheet(QStringLiteral("表") + c.text);
        const QString path = dir.filePath(QStringLiteral("halves.xlsx"));
        QString why;
        ASSERT_TRUE(xlsx::save(book, path, why)) << why.toStdString();
        const QMap<QString, QString> errors = partErrors(path);
        // Makes sure there are parts to check; over an empty map the loop below would pass without
        // testing anything.
        EXPECT_GE(errors.size(), 8);
        for (auto it = errors.cbegin(); it != errors.cend(); ++it)
            EXPECT_TRUE(it.value().isEmpty()) << it.key().toStdString() << ": " << it.value().toStdString();
        const auto read = xlsx::load(path, why);
        ASSERT_TRUE(read) << why.toStdString();
        EXPECT_EQ(read->sheet(0).cell(1, 1).value, QVariant(c.read));
        EXPECT_EQ(read->sheet(0).cell(2, 1).value, QVariant(QStringLiteral("後の行")));
        ASSERT_EQ(read->sheet(0).shapes.size(), 1);
        EXPECT_EQ(read->sheet(0).shapes[0].name, c.read);
        EXPECT_EQ(read->sheet(0).shapes[0].text, c.read);
        EXPECT_EQ(read->sheet(1).name(), QStringLiteral("表") + c.read);
    }
}

// A row or a cell beyond the sheet's limits is no spreadsheet's: the file is refused as damaged,
// with its name, the sheet's and the row, instead of counting past them. The last row and column
// themselves are read.
TEST(Xlsx, ARowBeyondTheSheetMakesTheFileDamaged) {
    const QByteArray& main = kMainNamespaces;
    const QByteArray& rel = kRelationshipType;
    // A drawing with one shape, in which %FROM% and %TO% are replaced for each case; the other two
    // places stay within the sheet.
    const QByteArray anchor = "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\">"
                              "<xdr:twoCellAnchor><xdr:from><xdr:col>0</xdr:col><xdr:colOff>0</xdr:colOff>"
                              "<xdr:row>%FROM%</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:from><xdr:to><xdr:col>%TO%</xdr:col>"
                              "<xdr:colOff>0</xdr:colOff><xdr:row>2</xdr:row><xdr:rowOff>0</xdr:rowOff></xdr:to><xdr:sp>"
                              "<xdr:nvSpPr><xdr:cNvPr id=\"2\" name=\"枠\"/><xdr:cNvSpPr/></xdr:nvSpPr></xdr:sp>"
                              "<xdr:clientData/></xdr:twoCellAnchor></xdr:wsDr>";
    struct Case {
        const char* what;
        QByteArray sheetData;
        QByteArray from = "0", to = "1";  // the shape's first row and last column, counted from 0
        const char* said = "";           // what the message says besides the names; "" when read
    };
    // Each refused case has one thing wrong: where the sheet data is at fault the shape lies at 0
    // and 1, and where the shape is at fault the row is a plain one. 2147483647 is the largest
    // 32-bit int, so adding 1 to it, for the next row or to count from 1, would overflow. XFD is
    // column 16384, so the cell after it is 16385, while a shape counts from 0 and is already
    // outside at 16384.
    const Case cases[] = {
        {"the largest number a row can be given", "<row r=\"2147483647\"/><row/>", "0", "1", "2147483647"},
        {"the row after the last", "<row r=\"1048577\"><c r=\"A1048577\"><v>1</v></c></row>", "0", "1", "1048577"},
        {"a row without its number after the last", "<row r=\"1048576\"/><row><c><v>1</v></c></row>", "0", "1",
         "1048576"},
        {"row 0", "<row r=\"0\"/>", "0", "1", "行番号 0"},
        {"a negative row", "<row r=\"-2\"/>", "0", "1", "行番号 -2"},
        {"a row number that is no number", "<row r=\"x\"/>", "0", "1", "行番号 x"},
        {"a cell after the last column", "<row r=\"3\"><c r=\"XFD3\"><v>1</v></c><c><v>2</v></c></row>", "0", "1",
         "列 16385"},
        {"a cell outside a row", "<c r=\"A1\"><v>1</v></c>", "0", "1", "行の外"},
        {"a shape below the last row", "<row r=\"1\"/>", "2147483647", "1", "2147483647"},
        {"a shape past the last column", "<row r=\"1\"/>", "0", "16384", "16384"},
        {"the last row, column and shape place", "<row r=\"1048576\"><c r=\"XFD1048576\"><v>5</v></c></row>",
         "1048575", "16383"},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath(QStringLiteral("範囲外.xlsx"));
        // Removes the package of the case before, so a load cannot read that one by mistake.
        QFile::remove(path);
        // The template is copied before the two marks are filled in, since replace changes the
        // array it is called on and the next case needs the marks again.
        writePackage(path, {
            packageRelationships(),
            {QStringLiteral("xl/_rels/workbook.xml.rels"),
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + rel + "worksheet\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
            {QStringLiteral("xl/workbook.xml"),
             "<workbook " + main + "><sheets><sheet name=\"9-1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {QStringLiteral("xl/worksheets/sheet1.xml"),
             "<worksheet " + main + "><sheetData>" + c.sheetData + "</sheetData><drawing r:id=\"rId1\"/></worksheet>"},
            {QStringLiteral("xl/worksheets/_rels/sheet1.xml.rels"),
             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
             "<Relationship Id=\"rId1\" Type=\"" + rel + "drawing\" Target=\"../drawings/drawing1.xml\"/></Relationships>"},
            {QStringLiteral("xl/drawings/drawing1.xml"), QByteArray(anchor).replace("%FROM%", c.from).replace("%TO%", c.to)},
        });
        QString why;
        const auto book = xlsx::load(path, why);
        // An empty text marks the one case that has to be read, in which cell and shape lie on the
        // very last row and column.
        if (*c.said == '\0') {
            ASSERT_TRUE(book) << why.toStdString();
            EXPECT_EQ(book->sheet(0).cell(kMaxRows, kMaxColumns).value, QVariant(5.0));
            ASSERT_EQ(book->sheet(0).shapes.size(), 1);
            // The file says 1048575 and 16383 counted from 0, which are the limits 1048576 and
            // 16384 counted from 1.
            EXPECT_EQ(book->sheet(0).shapes[0].anchor.fromRow, kMaxRows);
            EXPECT_EQ(book->sheet(0).shapes[0].anchor.toCol, kMaxColumns);
            continue;
        }
        EXPECT_FALSE(book);
        // 壊れています says that the file is damaged; the message also has to hold the file's name, the
        // sheet's name and the case's own detail.
        EXPECT_TRUE(why.contains(QStringLiteral("範囲外.xlsx")) && why.contains(QStringLiteral("壊れています")) &&
                    why.contains(QStringLiteral("9-1")) && why.contains(QString::fromUtf8(c.said)))
            << why.toStdString();
    }
}
