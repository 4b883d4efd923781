#include "gui/reports/ReportPages.h"

#include "core/platform/archive/Archive.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "core/reports/forms/FormKitPages.h"
#include "gui/reports/ReportPainter.h"
#include "gui/reports/ReportText.h"
#include "support/FormKitTest.h"
#include "support/TestApp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace pel;

namespace {

// A sheet of `rows` rows of one text each in column A, with a second column.
std::shared_ptr<Workbook> rowsBook(int rows) {
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    for (int r = 1; r <= rows; ++r) {
        s.setText(r, 1, QStringLiteral("行%1").arg(r));
        s.setNumber(r, 2, r * 1000.5);
    }
    return book;
}

QList<ReportSheet> only(std::shared_ptr<const Workbook> book) {
    return {ReportSheet{std::move(book), 0, std::nullopt}};
}

QList<QPair<int, int>> rowRuns(const ReportPages& pages) {
    QList<QPair<int, int>> runs;
    for (int i = 0; i < pages.pageCount(); ++i)
        runs.append({pages.page(i).row1, pages.page(i).row2});
    return runs;
}

TEST(ReportPagesTest, ColumnWidthsInCharactersBecomePointsThroughTheDigitWidth) {
    struct Case {
        double width;
        int digit;
        double points;
    } cases[] = {
        {9.140625, 7, 48},  // the spreadsheet's standard column: 64 pixels
        {1, 7, 5.25},       // 7 pixels
        {8.43, 8, 50.25},   // 67 pixels
        {0, 7, 0},          // a column of no width
        {-1, 7, 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(columnWidthPoints(c.width, c.digit), c.points) << c.width << " at " << c.digit;
    // The default font of a workbook measures as a whole, plausible number of pixels.
    const int digit = maxDigitWidth(QStringLiteral("ＭＳ 明朝"), 11);
    EXPECT_GE(digit, 6);
    EXPECT_LE(digit, 10);
}

TEST(ReportPagesTest, FontsOfTheFormsMapToNotoCjk) {
    EXPECT_EQ(reportFontFamily(QStringLiteral("ＭＳ 明朝")), QStringLiteral("Noto Serif CJK JP"));
    EXPECT_EQ(reportFontFamily(QStringLiteral("ＭＳ Ｐ明朝")), QStringLiteral("Noto Serif CJK JP"));
    EXPECT_EQ(reportFontFamily(QStringLiteral("MS Mincho")), QStringLiteral("Noto Serif CJK JP"));
    EXPECT_EQ(reportFontFamily(QStringLiteral("ＭＳ ゴシック")), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(reportFontFamily(QStringLiteral("ＭＳ Ｐゴシック")), QStringLiteral("Noto Sans CJK JP"));
    EXPECT_EQ(reportFontFamily(QStringLiteral("Calibri")), QStringLiteral("Noto Sans CJK JP"));
}

TEST(ReportPagesTest, RowsSplitAtBreaksAtThePaperAndNotWhenFittedToOnePage) {
    // 100 rows of 15 points on A4 portrait between margins of 0.75 inch: 48 rows fill a page.
    struct Case {
        const char* what;
        QList<int> breaks;
        bool fit;
        int scale;
        QList<QPair<int, int>> runs;
    } cases[] = {
        {"two breaks", {10, 20}, false, 100, {{1, 10}, {11, 20}, {21, 68}, {69, 100}}},
        {"no break", {}, false, 100, {{1, 48}, {49, 96}, {97, 100}}},
        {"half the size", {}, false, 50, {{1, 97}, {98, 100}}},
        {"a break after the last row", {100}, false, 100, {{1, 48}, {49, 96}, {97, 100}}},
        {"fit to one page ignores breaks", {10, 20}, true, 100, {{1, 100}}},
    };
    for (const Case& c : cases) {
        auto book = rowsBook(100);
        Sheet& s = book->sheet(0);
        s.rowBreaks = c.breaks;
        s.pageSetup.fitToPage = c.fit;
        s.pageSetup.scale = c.scale;
        const ReportPages pages(only(book));
        EXPECT_EQ(rowRuns(pages), c.runs) << c.what;
    }
}

TEST(ReportPagesTest, FitToPagesScalesByAWholePercentRoundedDown) {
    // A4 portrait between margins of 0.75 inch leaves 734 points of height.
    struct Case {
        const char* what;
        int rows;
        double height;
        double scale;
    } cases[] = {
        {"100 rows of 15 points: 48.9 %", 100, 15, 0.48},
        {"just twice the room: 50 %", 100, 14.68, 0.50},
        {"fits as it is: never enlarged", 10, 15, 1.0},
    };
    for (const Case& c : cases) {
        auto book = rowsBook(c.rows);
        Sheet& s = book->sheet(0);
        s.defaultRowHeight = c.height;
        s.pageSetup.fitToPage = true;
        const ReportPages pages(only(book));
        ASSERT_EQ(pages.pageCount(), 1) << c.what;
        const PrintedPage& p = pages.page(0);
        EXPECT_DOUBLE_EQ(p.scale, c.scale) << c.what;
        EXPECT_LE(pages.geometry(0).area(p.row1, p.col1, p.row2, p.col2).height() * p.scale, 734 + 1e-6) << c.what;
    }
}

TEST(ReportPagesTest, PrintAreaHiddenRowsAndWideSheetsGoDownThenAcross) {
    auto book = rowsBook(60);
    Sheet& s = book->sheet(0);
    // 14 columns of about 100 points: a few fit across an A4 portrait page.
    for (int c = 1; c <= 14; ++c)
        s.columnWidths.insert(c, 18.0);
    s.setText(1, 14, QStringLiteral("端"));
    s.printArea = CellArea{-1, 1, 1, 60, 14};
    for (int r = 2; r <= 20; ++r)
        s.hiddenRows.insert(r);  // 19 rows take no room
    const ReportPages pages(only(book));
    ASSERT_GT(pages.pageCount(), 2);
    const PrintedPage& first = pages.page(0);
    EXPECT_EQ(first.row1, 1);
    EXPECT_EQ(first.row2, 60);  // 41 shown rows fit one page
    EXPECT_EQ(first.col1, 1);
    EXPECT_EQ(pages.page(1).col1, first.col2 + 1);
    EXPECT_EQ(pages.page(pages.pageCount() - 1).col2, 14);
    const double width = pages.geometry(0).area(1, first.col1, 1, first.col2).width();
    EXPECT_LE(width, first.paperSize.width() - 2 * 0.7 * 72);
}

TEST(ReportPagesTest, FormPagesTakeThePlacementsPaperScaleAndOrigin) {
    auto book = rowsBook(200);
    book->sheet(0).pageSetup.leftMargin = 0.5;
    book->sheet(0).pageSetup.topMargin = 1;
    FormPlacement placement;
    placement.paperCode = 12;
    placement.orientation = PageSetup::Orientation::Landscape;
    placement.scalePercent = 122;
    placement.originX = -500;  // 5 mm to the left
    placement.originY = 250;
    const ReportPages pages({ReportSheet{book, 0, placement}});
    ASSERT_EQ(pages.pageCount(), 1);  // however long, a form is one page
    const PrintedPage& p = pages.page(0);
    EXPECT_EQ(p.paper.id(), QPageSize::JisB4);
    EXPECT_EQ(p.orientation, QPageLayout::Landscape);
    EXPECT_GT(p.paperSize.width(), p.paperSize.height());
    EXPECT_DOUBLE_EQ(p.scale, 1.22);
    EXPECT_NEAR(p.origin.x(), 36 - 5 * 72 / 25.4, 1e-9);
    EXPECT_NEAR(p.origin.y(), 72 + 2.5 * 72 / 25.4, 1e-9);
}

TEST(ReportPagesTest, FormPagesFitTheirSheetsPageSetupBeforeTheFormKitsScale) {
    // 30 columns fitted to one page across: far wider than A4 at 100 %.
    auto book = rowsBook(10);
    Sheet& s = book->sheet(0);
    s.setText(1, 30, QStringLiteral("端"));
    s.pageSetup.fitToPage = true;
    s.pageSetup.fitHeight = 0;
    s.pageSetup.centerHorizontally = true;
    struct Case {
        int scalePercent;
        int originX;
    } cases[] = {{100, 0}, {50, 0}, {100, 1000}};
    for (const Case& c : cases) {
        FormPlacement placement;
        placement.scalePercent = c.scalePercent;
        placement.originX = c.originX;
        const ReportPages pages({ReportSheet{book, 0, placement}});
        ASSERT_EQ(pages.pageCount(), 1);
        const PrintedPage& p = pages.page(0);
        const double width = pages.geometry(0).area(p.row1, p.col1, p.row2, p.col2).width();
        const double room = p.paperSize.width() - 2 * 0.7 * 72;
        // Fitted to the width between the margins, then taken at the form kit's percent.
        const double fitted = width * p.scale * 100 / c.scalePercent;
        EXPECT_LE(fitted, room + 1e-6) << c.scalePercent;
        EXPECT_GT(fitted, room * 0.95) << c.scalePercent;
        // Centred on the paper, then moved by the form's origin.
        EXPECT_NEAR(p.origin.x() + width * p.scale / 2, p.paperSize.width() / 2 + c.originX / 100.0 * 72 / 25.4, 1e-6);
    }
}

namespace {

// The form kit's pages of the program's own form files, each printed alone as the worksheet
// screens print them.
class FormKitPagesTest : public pel::test::FormKitTest {
protected:
    // The page of a form with every field holding a wide figure.
    ReportSheet page(const QString& stem) {
        crfJobState() = CrfJobState{};
        CrfFormPtr form;
        PrintCrfPage(form, crfFormPath(stem), 1, 0, 0, 0, true, QString());
        for (const DefinedName& name : form->book->names())
            SetCrfField(form, name.name, QStringLiteral("1,999,999,923"));
        FlushCrfPage(form, 1);
        return crfJobState().pages.value(0);
    }
};

}  // namespace

TEST_F(FormKitPagesTest, EveryUsedColumnOfAFormKitPageLiesInsideThePrintableWidth) {
    for (const QString& stem : {form72::page1Stem(), form72::page2Stem(), form81::stem()}) {
        const ReportSheet sheet = page(stem);
        ASSERT_TRUE(sheet.book) << stem.toStdString();
        const ReportPages pages({sheet});
        ASSERT_EQ(pages.pageCount(), 1) << stem.toStdString();
        const PrintedPage& p = pages.page(0);
        const Sheet& form = sheet.book->sheet(sheet.sheetIndex);
        const PageSetup& setup = form.pageSetup;
        const CellArea used = usedRange(form);
        EXPECT_LE(p.col1, used.col1) << stem.toStdString();
        EXPECT_GE(p.col2, used.col2) << stem.toStdString();
        EXPECT_GE(p.row2, used.row2) << stem.toStdString();
        const QRectF area = pages.geometry(0).area(p.row1, p.col1, p.row2, p.col2);
        const QRectF onPaper(p.origin, area.size() * p.scale);
        const QRectF printable = QRectF(QPointF(0, 0), p.paperSize)
                                     .adjusted(setup.leftMargin * 72, setup.topMargin * 72, -setup.rightMargin * 72,
                                               -setup.bottomMargin * 72);
        EXPECT_GE(onPaper.left(), printable.left() - 1e-6) << stem.toStdString();
        EXPECT_LE(onPaper.right(), printable.right() + 1e-6) << stem.toStdString();
        EXPECT_LE(onPaper.bottom(), printable.bottom() + 1e-6) << stem.toStdString();
        EXPECT_GT(onPaper.width(), printable.width() * 0.9) << stem.toStdString() << ": fills the width";
    }
}

TEST(ReportPagesTest, CentredPagesLieInTheMiddleOfTheirMargins) {
    auto book = rowsBook(3);
    book->sheet(0).pageSetup.centerHorizontally = true;
    book->sheet(0).pageSetup.centerVertically = true;
    const ReportPages pages(only(book));
    const PrintedPage& p = pages.page(0);
    const QRectF area = pages.geometry(0).area(p.row1, p.col1, p.row2, p.col2);
    EXPECT_NEAR(p.origin.x() + area.width() / 2, p.paperSize.width() / 2, 1e-6);
    EXPECT_NEAR(p.origin.y() + area.height() / 2, p.paperSize.height() / 2, 1e-6);
}

TEST(ReportPagesTest, CellsShowTextsAsTheyStandAndNumbersByTheirFormat) {
    Workbook book;
    struct Case {
        QVariant value;
        QString code;
        QString shown;
    } cases[] = {
        {QStringLiteral("001"), QStringLiteral("#,##0"), QStringLiteral("001")},
        {1234567.0, QStringLiteral("#,##0"), QStringLiteral("1,234,567")},
        {1234.5, QStringLiteral("General"), QStringLiteral("1234.5")},
        {0.0, QStringLiteral("#,###"), QString()},
        {-12.345, QStringLiteral("[Red]#,##0.00"), QStringLiteral("-12.35")},
        {3.0, QStringLiteral("#,##0\" 円\""), QStringLiteral("3 円")},
        {QVariant(), QStringLiteral("#,##0"), QString()},
    };
    for (const Case& c : cases) {
        Cell cell;
        cell.value = c.value;
        CellStyle style;
        style.numberFormat = c.code;
        EXPECT_EQ(reportCellText(cell, style), c.shown) << c.value.toString().toStdString() << " " << c.code.toStdString();
    }
}

// ---- Drawing ---------------------------------------------------------------------------------

constexpr double kDpi = 96;

// A form page: a merged, bordered box with a centred title, a shown ellipse and a hidden one.
struct SamplePage {
    std::shared_ptr<Workbook> book = std::make_shared<Workbook>();
    CellArea box{-1, 3, 2, 5, 5};        // B3:E5
    ShapeAnchor shown{10, 2, 0, 0, 14, 4, 0, 0};
    ShapeAnchor hidden{10, 6, 0, 0, 14, 8, 0, 0};

    SamplePage() {
        Sheet& s = book->sheet(0);
        for (int c = 1; c <= 9; ++c)
            s.columnWidths.insert(c, 8);
        s.rowHeights.insert(4, 30);
        CellStyle title;
        title.fontSize = 14;
        title.hAlign = HAlign::Center;
        title.vAlign = VAlign::Center;
        title.left = title.right = title.top = title.bottom = BorderLine::Medium;
        const int style = book->addStyle(title);
        for (int r = box.row1; r <= box.row2; ++r)
            for (int c = box.col1; c <= box.col2; ++c)
                s.setStyle(r, c, style);
        s.setText(box.row1, box.col1, QStringLiteral("評価格"));
        s.merges.append(box);
        Shape ellipse;
        ellipse.kind = Shape::Kind::Ellipse;
        ellipse.name = QStringLiteral("丸1");
        ellipse.anchor = shown;
        ellipse.lineWidth = 1.5;
        s.shapes.append(ellipse);
        ellipse.name = QStringLiteral("丸2");
        ellipse.anchor = hidden;
        ellipse.hidden = true;
        s.shapes.append(ellipse);
        s.printArea = CellArea{-1, 1, 1, 16, 9};
    }

    // A point of the sheet as a pixel of the page image.
    static QPoint pixel(const ReportPages& pages, QPointF sheetPoint) {
        const PrintedPage& p = pages.page(0);
        const QRectF area = pages.geometry(0).area(p.row1, p.col1, p.row2, p.col2);
        const QPointF onPaper = p.origin + (sheetPoint - area.topLeft()) * p.scale;
        return (onPaper * kDpi / 72).toPoint();
    }
    static QRect pixels(const ReportPages& pages, const QRectF& sheetRect) {
        return QRect(pixel(pages, sheetRect.topLeft()), pixel(pages, sheetRect.bottomRight()));
    }
    // The same on an image of `times` the resolution.
    static QRect pixels(const ReportPages& pages, const QRectF& sheetRect, int times) {
        const QRect r = pixels(pages, sheetRect);
        return QRect(r.topLeft() * times, r.bottomRight() * times);
    }
    static QRectF anchorRect(const ReportPages& pages, const ShapeAnchor& a) {
        const SheetGeometry& g = pages.geometry(0);
        return QRectF(QPointF(g.columnX(a.fromCol), g.rowY(a.fromRow)), QPointF(g.columnX(a.toCol), g.rowY(a.toRow)));
    }
};

bool dark(const QImage& image, QPoint at) {
    return qGray(image.pixel(at)) < 160;
}

// Whether anything darker than white lies in the rectangle.
int darkPixels(const QImage& image, const QRect& rect) {
    int count = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += qGray(image.pixel(x, y)) < 200 ? 1 : 0;
    return count;
}

// The bounding box of the ink in a rectangle of the image.
QRect inkIn(const QImage& image, const QRect& rect) {
    QRect ink;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(ReportPainterTest, SamplePageShowsTheVisibleEllipseTheCentredTitleAndTheBorders) {
    SamplePage sample;
    const ReportPages pages(only(sample.book));
    ASSERT_EQ(pages.pageCount(), 1);
    const QImage image = reportPageImage(pages, 0, kDpi);
    ASSERT_FALSE(image.isNull());

    // The ellipse is drawn through the middles of its box's sides, not in its corners.
    const QRect shown = SamplePage::pixels(pages, SamplePage::anchorRect(pages, sample.shown));
    EXPECT_GT(darkPixels(image, QRect(shown.left() - 1, shown.center().y() - 2, 3, 5)), 0);
    EXPECT_GT(darkPixels(image, QRect(shown.center().x() - 2, shown.top() - 1, 5, 3)), 0);
    EXPECT_EQ(darkPixels(image, QRect(shown.topLeft() + QPoint(2, 2), QSize(6, 6))), 0);
    // The hidden one leaves its box white.
    const QRect hidden = SamplePage::pixels(pages, SamplePage::anchorRect(pages, sample.hidden));
    EXPECT_EQ(darkPixels(image, hidden.adjusted(-2, -2, 2, 2)), 0);

    // The merged box: its outline drawn all round, no line inside, the title in its middle.
    const QRect box = SamplePage::pixels(pages, pages.geometry(0).area(3, 2, 5, 5));
    for (int x = box.left() + 4; x < box.right() - 4; x += 7) {
        EXPECT_TRUE(dark(image, {x, box.top()})) << "top at " << x;
        EXPECT_TRUE(dark(image, {x, box.bottom()})) << "bottom at " << x;
    }
    for (int y = box.top() + 4; y < box.bottom() - 4; y += 5) {
        EXPECT_TRUE(dark(image, {box.left(), y})) << "left at " << y;
        EXPECT_TRUE(dark(image, {box.right(), y})) << "right at " << y;
    }
    const int innerColumnEdge = SamplePage::pixel(pages, {pages.geometry(0).columnX(3), 0}).x();
    EXPECT_EQ(darkPixels(image, QRect(innerColumnEdge, box.top() + 4, 1, 3)), 0);
    const QRect ink = inkIn(image, box.adjusted(4, 4, -4, -4));
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.width(), 30);  // three characters of 14 points
    EXPECT_NEAR(ink.center().x(), box.center().x(), 3);
    EXPECT_NEAR(ink.center().y(), box.center().y(), 4);
}

TEST(ReportPainterTest, ALongTextRunsOnOverEmptyNeighboursButNotOverAFilledOne) {
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    const QString text = QStringLiteral("ミルダ県中央市霞が関一丁目二番三号地先");
    s.setText(1, 1, text);
    s.setText(2, 1, text);
    s.setText(2, 2, QStringLiteral("止"));
    s.setText(1, 5, QStringLiteral("端"));
    const ReportPages pages(only(book));
    const QImage image = reportPageImage(pages, 0, kDpi);
    const SheetGeometry& g = pages.geometry(0);
    // Column C of row 1 holds ink of the text that started in A; in row 2 it stays empty.
    EXPECT_GT(darkPixels(image, SamplePage::pixels(pages, g.area(1, 3, 1, 3))), 0);
    EXPECT_EQ(darkPixels(image, SamplePage::pixels(pages, g.area(2, 3, 2, 3)).adjusted(1, 1, -1, -1)), 0);
}

TEST(ReportPainterTest, CentredAcrossVerticalAndShrunkTextsLieAsTheirStylesSay) {
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    s.rowHeights.insert(3, 80);
    CellStyle across;
    across.hAlign = HAlign::CenterAcross;
    const int acrossStyle = book->addStyle(across);
    CellStyle vertical;
    vertical.vertical = true;
    vertical.vAlign = VAlign::Center;
    const int verticalStyle = book->addStyle(vertical);
    CellStyle shrink;
    shrink.shrinkToFit = true;
    const int shrinkStyle = book->addStyle(shrink);
    for (int c = 1; c <= 4; ++c)
        s.setStyle(1, c, acrossStyle);
    s.setText(1, 1, QStringLiteral("題"));
    s.setStyle(3, 1, verticalStyle);
    s.setText(3, 1, QStringLiteral("比準価格"));
    s.setStyle(5, 1, shrinkStyle);
    s.setText(5, 1, QStringLiteral("ミルダ県中央市本町一丁目"));
    s.setText(5, 6, QStringLiteral("端"));
    const ReportPages pages(only(book));
    const QImage image = reportPageImage(pages, 0, 2 * kDpi);
    const SheetGeometry& g = pages.geometry(0);
    auto px = [&](const QRectF& r) { return SamplePage::pixels(pages, r, 2).adjusted(2, 2, -2, -2); };

    const QRect run = px(g.area(1, 1, 1, 4));
    const QRect title = inkIn(image, run);
    ASSERT_FALSE(title.isNull());
    EXPECT_NEAR(title.center().x(), run.center().x(), 4) << "centred over A to D";

    const QRect cell = px(g.area(3, 1, 3, 1));
    const QRect stacked = inkIn(image, cell);
    ASSERT_FALSE(stacked.isNull());
    EXPECT_GT(stacked.height(), 3 * stacked.width()) << "four characters one under another";
    EXPECT_NEAR(stacked.center().y(), cell.center().y(), 6);

    const QRect shrunkCell = px(g.area(5, 1, 5, 1));
    const QRect shrunk = inkIn(image, shrunkCell.adjusted(-2, 0, 40, 0));
    ASSERT_FALSE(shrunk.isNull());
    EXPECT_LE(shrunk.right(), shrunkCell.right() + 2) << "kept inside its cell";
    EXPECT_GT(shrunk.width(), shrunkCell.width() / 2);
}

TEST(ReportPainterTest, LinesOnTheEdgeOfThePrintedRangeAreDrawnWhole) {
    auto book = std::make_shared<Workbook>();
    CellStyle framed;
    framed.left = framed.right = framed.top = framed.bottom = BorderLine::Medium;
    book->sheet(0).setStyle(2, 2, book->addStyle(framed));
    book->sheet(0).printArea = CellArea{-1, 1, 1, 2, 2};  // the frame's right and bottom on the edge
    const ReportPages pages(only(book));
    const QImage image = reportPageImage(pages, 0, 2 * kDpi);
    const QRect box = SamplePage::pixels(pages, pages.geometry(0).area(2, 2, 2, 2), 2);
    const int y = box.center().y(), x = box.center().x();
    const int left = darkPixels(image, QRect(box.left() - 6, y, 12, 1));
    const int right = darkPixels(image, QRect(box.right() - 6, y, 12, 1));
    const int top = darkPixels(image, QRect(x, box.top() - 6, 1, 12));
    const int bottom = darkPixels(image, QRect(x, box.bottom() - 6, 1, 12));
    EXPECT_GE(left, 3);
    EXPECT_EQ(right, left);
    EXPECT_EQ(bottom, top);
}

bool havePdfInfo() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty();
}

TEST(ReportPainterTest, TwoBreaksGiveThreePagesInAPdfToo) {
    auto book = rowsBook(30);
    book->sheet(0).rowBreaks = {10, 20};
    const ReportPages pages(only(book));
    ASSERT_EQ(pages.pageCount(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("三頁.pdf"));
    QString message;
    ASSERT_TRUE(writeReportPdf(pages, path, message)) << message.toStdString();
    if (!havePdfInfo())
        GTEST_SKIP() << "pdfinfo (poppler-utils) is not installed";
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished(10000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\b")))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]")))) << out.toStdString();
}

TEST(ReportPainterTest, APdfThatCannotBeWrittenOrHasNoPagesSaysWhy) {
    QString message;
    EXPECT_FALSE(writeReportPdf(ReportPages({}), QStringLiteral("/tmp/none.pdf"), message));
    EXPECT_EQ(message, QStringLiteral("印刷データが存在しませんでした。"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("無い/出力.pdf"));
    message.clear();
    EXPECT_FALSE(writeReportPdf(ReportPages(only(rowsBook(2))), path, message));
    EXPECT_TRUE(message.contains(path));
}

bool havePdfToText() {
    return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
}

// Whether every object of a PDF lies where its cross-reference table says: readers that do not
// repair a file rely on it.
bool crossReferencesHold(const QByteArray& pdf) {
    const qsizetype at = pdf.lastIndexOf("startxref");
    if (at < 0)
        return false;
    const QList<QByteArray> lines = pdf.mid(pdf.mid(at + 9, 24).trimmed().split('\n').value(0).toLongLong()).split('\n');
    if (lines.size() < 3 || lines[0].trimmed() != "xref")
        return false;
    const int count = lines[1].split(' ').value(1).toInt();
    for (int i = 1; i < count; ++i) {
        const QByteArray entry = lines.value(2 + i);
        if (entry.size() < 18)
            return false;
        const QByteArray opening = QByteArray::number(i) + " 0 obj";
        if (entry.at(17) == 'n' && pdf.mid(entry.left(10).toLongLong(), opening.size()) != opening)
            return false;
    }
    return count > 1;
}

// The text layer of a PDF of the pages, as a reader of the file finds it; empty when the PDF
// cannot be made or read. A file a reader would have to repair is a failure too.
QString pdfText(const ReportPages& pages, const QString& mode = QStringLiteral("-layout")) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("頁.pdf"));
    QString message;
    if (!writeReportPdf(pages, path, message))
        return QString();
    QFile written(path);
    EXPECT_TRUE(written.open(QIODevice::ReadOnly) && crossReferencesHold(written.readAll()));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {mode, QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    if (!text.waitForFinished(10000) || text.exitCode() != 0)
        return QString();
    const QString errors = QString::fromUtf8(text.readAllStandardError());
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    return QString::fromUtf8(text.readAllStandardOutput());
}

TEST(ReportPainterTest, ANumberTooWideForItsCellPrintsAsMarksFillingIt) {
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    struct Case {
        int row;
        double value;
        const char* code;
    } cases[] = {
        {1, 12000000, "#,##0"},
        {3, 123456789012, "0.00"},
        {5, 123456789012, "General"},
        {7, 1234, "#,##0"},  // fits, and prints whole
    };
    for (const Case& c : cases) {
        CellStyle style;
        style.numberFormat = QString::fromLatin1(c.code);
        s.setStyle(c.row, 2, book->addStyle(style));
        s.setNumber(c.row, 2, c.value);
    }
    // A wrapped number does not break into lines either.
    CellStyle wrapped;
    wrapped.wrap = true;
    wrapped.numberFormat = QStringLiteral("#,##0");
    s.setStyle(9, 2, book->addStyle(wrapped));
    s.setNumber(9, 2, 12000000);
    s.setText(1, 4, QStringLiteral("端"));
    const ReportPages pages(only(book));
    const QImage image = reportPageImage(pages, 0, 2 * kDpi);
    const SheetGeometry& g = pages.geometry(0);
    auto px = [&](int row, int col) { return SamplePage::pixels(pages, g.area(row, col, row, col), 2); };
    for (int row : {1, 3, 5, 9}) {
        const QRect cell = px(row, 2);
        const QRect ink = inkIn(image, cell.adjusted(-cell.width(), 1, cell.width(), -1));
        ASSERT_FALSE(ink.isNull()) << row;
        EXPECT_GE(ink.left(), cell.left()) << row << ": nothing runs into A";
        EXPECT_LE(ink.right(), cell.right()) << row << ": nothing runs into C";
        EXPECT_GT(ink.width(), cell.width() * 3 / 4) << row << ": the marks fill the cell";
        EXPECT_LT(ink.height(), cell.height()) << row << ": on one line";
    }
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = pdfText(pages);
    QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.simplified();
    lines.removeAll(QString());
    ASSERT_EQ(lines.size(), 5) << text.toStdString();
    EXPECT_TRUE(lines[0].contains(QRegularExpression(QStringLiteral("^#{5,} 端$")))) << lines[0].toStdString();
    for (int i : {1, 2, 4})
        EXPECT_TRUE(lines[i].contains(QRegularExpression(QStringLiteral("^#{5,}$")))) << lines[i].toStdString();
    EXPECT_EQ(lines[3], QStringLiteral("1,234"));
}

// A workbook saved by us, then its text box stripped of the mark as another program may write it.
std::optional<Workbook> withoutTextBoxMark(const Workbook& book, const QString& folder) {
    const QString path = folder + QStringLiteral("/marks.xlsx");
    QString why;
    if (!xlsx::save(book, path, why))
        return std::nullopt;
    const QString parts = folder + QStringLiteral("/parts");
    if (!QDir().mkpath(parts) || !archive::extractAll(path, parts, why))
        return std::nullopt;
    QFile drawing(parts + QStringLiteral("/xl/drawings/drawing1.xml"));
    if (!drawing.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray xml = drawing.readAll();
    drawing.close();
    if (!xml.contains(" txBox=\"1\""))
        return std::nullopt;
    xml.replace(" txBox=\"1\"", "");
    if (!drawing.open(QIODevice::WriteOnly | QIODevice::Truncate) || drawing.write(xml) != xml.size())
        return std::nullopt;
    drawing.close();
    QStringList entries;
    for (QDirIterator it(parts, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        entries.append(QDir(parts).relativeFilePath(it.next()));
    const QString unmarked = folder + QStringLiteral("/unmarked.xlsx");
    if (!archive::writeZip(unmarked, parts, entries, why))
        return std::nullopt;
    return xlsx::load(unmarked, why);
}

TEST(ReportPainterTest, ShapesHoldingATextPrintItInTheirOwnFontAndPlace) {
    Workbook made;
    Sheet& m = made.sheet(0);
    for (int c = 1; c <= 6; ++c)
        m.columnWidths.insert(c, 10);
    struct Case {
        Shape::Kind kind;
        ShapeAnchor anchor;
        QString text;
        HAlign h;
        VAlign v;
        double size;
    } cases[] = {
        {Shape::Kind::Rectangle, {2, 2, 0, 0, 6, 5, 0, 0}, QStringLiteral("矩形の文字"), HAlign::Center, VAlign::Center, 16},
        {Shape::Kind::Ellipse, {8, 2, 0, 0, 14, 5, 0, 0}, QStringLiteral("楕円の文字"), HAlign::Center, VAlign::Center, 0},
        {Shape::Kind::TextBox, {16, 2, 0, 0, 20, 5, 0, 0}, QStringLiteral("枠の文字"), HAlign::Left, VAlign::Top, 0},
    };
    for (const Case& c : cases) {
        Shape shape;
        shape.kind = c.kind;
        shape.name = c.text;
        shape.anchor = c.anchor;
        shape.text = c.text;
        shape.textHAlign = c.h;
        shape.textVAlign = c.v;
        shape.fontSize = c.size;
        shape.bold = c.size > 0;
        shape.fontName = QStringLiteral("ＭＳ ゴシック");
        m.shapes.append(shape);
    }
    QTemporaryDir dir;
    const auto read = withoutTextBoxMark(made, dir.path());
    ASSERT_TRUE(read);
    ASSERT_EQ(read->sheet(0).shapes.size(), 3);
    EXPECT_EQ(read->sheet(0).shapes[2].kind, Shape::Kind::Rectangle) << "read as a rectangle";
    EXPECT_EQ(read->sheet(0).shapes[2].text, QStringLiteral("枠の文字"));

    auto book = std::make_shared<Workbook>(*read);
    const ReportPages pages(only(book));
    const QImage image = reportPageImage(pages, 0, 2 * kDpi);
    QList<QRect> inks;
    for (const Case& c : cases) {
        const QRect box = SamplePage::pixels(pages, SamplePage::anchorRect(pages, c.anchor), 2);
        // Inside the frame (and inside the ellipse's inscribed rectangle).
        const QRect inside = c.kind == Shape::Kind::Ellipse ? box.adjusted(box.width() / 6, box.height() / 6, -box.width() / 6, -box.height() / 6)
                                                            : box.adjusted(4, 4, -4, -4);
        const QRect ink = inkIn(image, inside);
        ASSERT_FALSE(ink.isNull()) << c.text.toStdString();
        if (c.h == HAlign::Center) {
            EXPECT_NEAR(ink.center().x(), box.center().x(), 6) << c.text.toStdString();
            EXPECT_NEAR(ink.center().y(), box.center().y(), 6) << c.text.toStdString();
        } else {
            EXPECT_LT(ink.left() - box.left(), 24) << "left: " << c.text.toStdString();
            EXPECT_LT(ink.top() - box.top(), 24) << "top: " << c.text.toStdString();
        }
        inks.append(ink);
    }
    EXPECT_GT(inks[0].height(), inks[1].height() * 5 / 4) << "16 points against the default 11";

    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = pdfText(pages);
    for (const Case& c : cases)
        EXPECT_TRUE(text.contains(c.text)) << c.text.toStdString() << " in " << text.toStdString();
}

TEST(ReportPainterTest, APdfsTextIsTheTextPrinted) {
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    s.columnWidths.insert(1, 40);
    CellStyle gothic;
    gothic.fontName = QStringLiteral("ＭＳ Ｐゴシック");
    CellStyle boldMincho;
    boldMincho.bold = true;
    // Digits beside Latin letters and full-width signs take other glyphs than their own.
    const QStringList texts = {QStringLiteral("土地"), QStringLiteral("一 二 大 日 月 目 行"), QStringLiteral("評価・比準"),
                               QStringLiteral("R5.3.1～R5.7.1"), QStringLiteral("A1"), QStringLiteral("A-1"),
                               QStringLiteral("7ｍ以上"), QStringLiteral("やや劣る"), QStringLiteral("ややや小さい")};
    int row = 1;
    for (const int style : {0, book->addStyle(gothic), book->addStyle(boldMincho)})
        for (const QString& t : texts) {
            s.setStyle(row, 1, style);
            s.setText(row++, 1, t);
        }
    // A wrapped text whose lines reach past its short cell, drawn first.
    CellStyle wrapped;
    wrapped.wrap = true;
    s.columnWidths.insert(3, 5);
    s.setStyle(1, 3, book->addStyle(wrapped));
    s.setText(1, 3, QStringLiteral("北 B8 上 C9-3 南 以 東"));
    const QString text = pdfText(ReportPages(only(book)), QStringLiteral("-raw"));
    ASSERT_FALSE(text.isEmpty());
    for (const QString& t : texts)
        EXPECT_EQ(text.count(t), 3) << t.toStdString() << " in " << text.toStdString();
    // A glyph drawn twice in a row stands for its own character each time.
    EXPECT_FALSE(text.contains(QStringLiteral("やややや"))) << text.toStdString();
    // No stand-in of the radical blocks, and no hyphenation point for the middle dot.
    static const QRegularExpression standIns(QStringLiteral("[\\x{2E80}-\\x{2FDF}\\x{2027}\\t]"));
    EXPECT_FALSE(text.contains(standIns)) << text.toStdString();
}

TEST(ReportPainterTest, AFigureWrittenAsTextNeverBreaksAcrossLines) {
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    s.columnWidths.insert(2, 7);   // narrower than the figure
    s.columnWidths.insert(4, 30);  // wide enough for it
    for (int r = 1; r <= 9; r += 2)
        s.rowHeights.insert(r, 48);  // room for three lines
    const QString figure = QStringLiteral("1,999,999,923");
    struct Case {
        int row;
        bool wrap, shrink, number;
        bool marks;
    } cases[] = {
        {1, true, true, false, false},  // shrunk to fit
        {3, true, false, false, true},  // printed as marks, as a number would be
        {5, true, true, true, false},   // a number in the same cell shrinks too
        {7, false, true, false, false},
    };
    for (const Case& c : cases) {
        CellStyle style;
        style.wrap = c.wrap;
        style.shrinkToFit = c.shrink;
        style.hAlign = HAlign::Right;
        style.numberFormat = QStringLiteral("#,##0");
        s.setStyle(c.row, 2, book->addStyle(style));
        if (c.number)
            s.setNumber(c.row, 2, 1999999923);
        else
            s.setText(c.row, 2, figure);
    }
    s.setText(9, 4, figure);  // the figure on one line at its full size
    const ReportPages pages(only(book));
    const QImage image = reportPageImage(pages, 0, 2 * kDpi);
    const SheetGeometry& g = pages.geometry(0);
    auto px = [&](int row, int col) { return SamplePage::pixels(pages, g.area(row, col, row, col), 2); };
    const QRect whole = inkIn(image, px(9, 4).adjusted(2, 2, -2, -2));
    ASSERT_FALSE(whole.isNull());
    for (const Case& c : cases) {
        const QRect cell = px(c.row, 2);
        const QRect ink = inkIn(image, cell.adjusted(-cell.width(), 2, cell.width(), -2));
        ASSERT_FALSE(ink.isNull()) << c.row;
        EXPECT_LE(ink.height(), whole.height() + 2) << c.row << ": on one line";
        EXPECT_GE(ink.left(), cell.left()) << c.row << ": inside its cell";
        EXPECT_LE(ink.right(), cell.right()) << c.row << ": inside its cell";
    }
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QStringList lines = pdfText(pages, QStringLiteral("-raw")).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines)
        line = line.simplified();
    lines.removeAll(QString());
    ASSERT_EQ(lines.size(), 5) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(lines[0], figure);
    EXPECT_TRUE(lines[1].contains(QRegularExpression(QStringLiteral("^#{3,}$")))) << lines[1].toStdString();
    EXPECT_EQ(lines[2], figure);
    EXPECT_EQ(lines[3], figure);
    EXPECT_EQ(lines[4], figure);
}

TEST(ReportPainterTest, HairLinesAreSolidAndDistributedFiguresStayWhole) {
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    s.columnWidths.insert(2, 40);
    CellStyle hair;
    hair.bottom = BorderLine::Hair;
    s.setStyle(2, 2, book->addStyle(hair));
    CellStyle spread;
    spread.hAlign = HAlign::Distributed;
    s.setStyle(4, 2, book->addStyle(spread));
    s.setText(4, 2, QStringLiteral("第10号"));
    const ReportPages pages(only(book));
    const QImage image = reportPageImage(pages, 0, 4 * kDpi);
    const SheetGeometry& g = pages.geometry(0);
    auto px = [&](int row) { return SamplePage::pixels(pages, g.area(row, 2, row, 2), 4); };

    // Every dot along the hair line is inked: a solid line, not a dotted one.
    const QRect lined = px(2);
    int gaps = 0;
    for (int x = lined.left() + 8; x < lined.right() - 8; ++x) {
        int darkest = 255;
        for (int y = lined.bottom() - 3; y <= lined.bottom() + 3; ++y)
            darkest = std::min(darkest, qGray(image.pixel(x, y)));
        gaps += darkest > 200 ? 1 : 0;
    }
    EXPECT_EQ(gaps, 0);

    // Three inked runs across the cell: 第, 10 and 号.
    const QRect cell = px(4).adjusted(2, 2, -2, -2);
    int runs = 0;
    bool inRun = false;
    int blank = 0;
    for (int x = cell.left(); x <= cell.right(); ++x) {
        bool inked = false;
        for (int y = cell.top(); y <= cell.bottom() && !inked; ++y)
            inked = qGray(image.pixel(x, y)) < 128;
        if (inked) {
            if (!inRun)
                ++runs;
            inRun = true;
            blank = 0;
        } else if (++blank > 12) {
            inRun = false;
        }
    }
    EXPECT_EQ(runs, 3);
}

}  // namespace

namespace {

// Whether every figure of the text stands whole on one of the lines.
bool figuresWhole(const QString& text, const QStringList& lines) {
    for (const auto& [start, end] : figureSpans(text)) {
        const QString figure = text.mid(start, end - start);
        if (!std::any_of(lines.begin(), lines.end(), [&](const QString& line) { return line.contains(figure); }))
            return false;
    }
    return true;
}

}  // namespace

TEST(ReportTextTest, ALineBreaksBeforeOrAfterAFigureNeverInsideIt) {
    QImage device(10, 10, QImage::Format_RGB32);
    QFont font(reportFontFamily(QStringLiteral("ＭＳ 明朝")));
    font.setPointSizeF(9);
    const QStringList texts{QStringLiteral("Ａ－１２３４５６７８９０番地の一部"), QStringLiteral("-1,258.5m×123,456,789,037.0m"),
                            QStringLiteral("R5.3.1～R5.7.1 取引 1,234,567円"), QStringLiteral("丸の内一丁目１２３４番地の五")};
    for (const QString& text : texts) {
        const QString joined = QString(text).remove(QLatin1Char(' '));
        for (double width = 20; width <= 200; width += 7) {
            const PrintedText laid(text, font, &device, width);
            EXPECT_EQ(laid.lines().join(QString()).remove(QLatin1Char(' ')), joined) << width;
            EXPECT_TRUE(figuresWhole(text, laid.lines())) << text.toStdString() << " at " << width << ": "
                                                          << laid.lines().join(QLatin1Char('|')).toStdString();
            // A line is wider than the width only where it is one figure, or one character.
            for (const QString& line : laid.lines()) {
                if (QFontMetricsF(font, &device).horizontalAdvance(line) <= width + 0.5)
                    continue;
                EXPECT_TRUE(line.size() == 1 || figureSpans(line).value(0) == qMakePair(0, int(line.size())) ||
                                lineBreaks(line, true).isEmpty())
                    << line.toStdString() << " at " << width;
            }
        }
    }
    // Where the script gives no break, any place outside a figure does.
    EXPECT_EQ(lineBreaks(QStringLiteral("-1,258.5m×12.0m"), false), QList<int>{});
    EXPECT_EQ(lineBreaks(QStringLiteral("-1,258.5m×12.0m"), true), (QList<int>{8, 9, 10, 14}));
    EXPECT_EQ(figureSpans(QStringLiteral("Ａ－１２３，４５６番地")), (QList<QPair<int, int>>{{1, 9}}));
}

TEST(ReportPainterTest, AWrappedTextTooTallForItsCellShrinksDownToALegibleSize) {
    auto book = std::make_shared<Workbook>();
    Sheet& s = book->sheet(0);
    CellStyle wrapped;
    wrapped.wrap = true;
    wrapped.fontSize = 9;
    const int style = book->addStyle(wrapped);
    s.columnWidths.insert(2, 10);
    s.rowHeights.insert(2, 30);  // two lines of 9 points
    s.rowHeights.insert(4, 30);
    s.rowHeights.insert(6, 30);
    const QString address = QStringLiteral("東京都千代田区丸の内一丁目１２３４番地");   // four lines at 9 points
    s.setStyle(2, 2, style);
    s.setText(2, 2, address);
    s.setStyle(4, 2, style);
    s.setText(4, 2, address + address + address + address);  // too long at 6 points too
    CellStyle shrinking;
    shrinking.shrinkToFit = true;
    shrinking.fontSize = 9;
    s.setStyle(6, 2, book->addStyle(shrinking));
    s.setText(6, 2, address);  // too long for one line at 6 points: wraps
    const ReportPages pages(only(book));
    ASSERT_EQ(pages.page(0).scale, 1);
    EXPECT_EQ(reportPageCutTexts(pages, 0), QStringList{QStringLiteral("B4 ") + address + address + address + address});

    // The shrunk text keeps to its cell and is no smaller than 6 points.
    const QImage image = reportPageImage(pages, 0, 4 * kDpi);
    const SheetGeometry& g = pages.geometry(0);
    for (const int row : {2, 6}) {
        const QRect cell = SamplePage::pixels(pages, g.area(row, 2, row, 2), 4);
        const QRect ink = inkIn(image, cell.adjusted(2, 2, -2, -2));
        EXPECT_GE(ink.top(), cell.top() + 2) << row;
        EXPECT_LE(ink.bottom(), cell.bottom() - 2) << row;
        EXPECT_GE(ink.height(), cell.height() / 2) << row << ": on several lines";
    }
    if (!havePdfToText())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = pdfText(pages, QStringLiteral("-raw")).remove(QRegularExpression(QStringLiteral("\\s")));
    // B2 and B6 whole, B4 as far as its cell shows it.
    EXPECT_TRUE(text.startsWith(address) && text.endsWith(address)) << text.toStdString();
}
