/*
 * Pins how the reconciliation form is printed: how rows are split over pages, how many lines a
 * text needs, which named places the two form files carry, and what printPages leaves on its
 * pages. The two plain tests call pageRows and linesIn directly. The fixture tests read the form
 * files from the program folder, or print with printPages and read the result back from the pages
 * of crfJobState(). That list grows with each print and starts empty in a test, so page indexes
 * follow the order of printing.
 */
#include "core/reports/forms/FormChosei.h"

#include "core/platform/workbook/Xlsx.h"
#include "core/reports/MduPrint.h"
#include "core/reports/ProgramTemplates.h"
#include "support/FormKitTest.h"
#include "support/TestApp.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The forms of the reconciliation, written into the test's program folder with the others.
class FormChoseiTest : public FormKitTest {
protected:
    static QSet<QString> namesOf(const QString& stem) {
        QString why;
        // A form that fails to load gives an empty set. The recorded failure matters then, because
        // a check that a name is absent would pass on an empty set.
        const std::optional<Workbook> book = xlsx::load(crfFormPath(stem), why);
        EXPECT_TRUE(book) << stem.toStdString() << ": " << why.toStdString();
        QSet<QString> names;
        if (book)
            for (const DefinedName& name : book->names())
                names.insert(name.name);
        return names;
    }
    // The text of a place on a page of the job; "?" when the page has no such place.
    static QString text(int page, const QString& field) {
        // Reads the top left cell of the named area, where a merged place keeps its value. A blank
        // place gives an empty string, so a test can tell it from a missing one.
        const ReportSheet& sheet = crfJobState().pages.at(page);
        const std::optional<CellArea> area = sheet.book->resolveName(field, 0);
        if (!area)
            return QStringLiteral("?");
        return sheet.book->sheet(0).cell(area->row1, area->col1).value.toString();
    }
    static chosei::Printed printedOf(int rowCount) {
        // Column 1 holds the running row number, which shows where a row landed after paging. The
        // first and last figure texts are the ones read back through kTanka and kWariai.
        chosei::Printed printed;
        printed.title = u("土地価格調整内訳表");
        printed.caseTexts = QStringList{u("事務所"), u("路線"), u("箇所")};
        printed.guide = u("近隣地域：1『住宅地域：標準住宅地域』");
        for (int r = 1; r <= rowCount; ++r)
            printed.rows << QStringList{QStringLiteral("%1").arg(r), u("所在"), "1.00", "2", "3", "4"};
        printed.figureTexts = QStringList{"10,000", "256.90", "2,473,876", "2,569,000", "9,629", "103.8"};
        printed.riyu = u("理由");
        printed.bikou = u("備考");
        return printed;
    }
};

}  // namespace

TEST(FormChoseiRows, EachContinuedPageTakesItsFillAndLeavesTheLastPageAtLeastOneRow) {
    using chosei::kContinuedRows;
    using chosei::kLastRows;
    // No rows still make one page. With kLastRows + 1 rows the closing page is one row short, so a
    // continued page takes kLastRows of them and one row is held back to close the run.
    const struct {
        int rows;
        QList<int> pages;
    } cases[] = {
        {0, {0}},
        {1, {1}},
        {kLastRows, {kLastRows}},
        {kLastRows + 1, {kLastRows, 1}},
        {kContinuedRows + 1, {kContinuedRows, 1}},
        {kContinuedRows + kLastRows, {kContinuedRows, kLastRows}},
        {kContinuedRows + kLastRows + 1, {kContinuedRows, kLastRows, 1}},
        {2 * kContinuedRows + kLastRows, {kContinuedRows, kContinuedRows, kLastRows}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chosei::pageRows(c.rows), c.pages) << c.rows;
}

TEST(FormChoseiRows, ATextTakesALineForEachBreakAndEachWidthItFills) {
    // A place ten units wide holds 11 bytes a line.
    const struct {
        const char* text;
        int lines;
    } cases[] = {
        {"", 1},
        {"12345678901", 1},
        {"123456789012", 2},
        {"あいうえお", 1},
        {"あいうえおか", 2},
        {"a\r\nb\nc\rd", 4},
        {"a\r\n\r\nb", 3},
    };
    // A kana counts two bytes: five make 10 and fit in 11, six make 12 and wrap. CR LF is one
    // break, a lone CR or LF is one as well, and an empty line between two breaks still takes a
    // line.
    for (const auto& c : cases)
        EXPECT_EQ(chosei::linesIn(u(c.text), 10), c.lines) << c.text;
}

TEST_F(FormChoseiTest, EveryPlaceThePagesWriteIsOnItsFormAndTheFiguresOnlyOnTheLast) {
    const QSet<QString> last = namesOf(chosei::lastStem());
    const QSet<QString> continued = namesOf(chosei::continuedStem());
    QStringList head{chosei::kTitle, chosei::kPage, chosei::kGuide, chosei::kChimoku};
    head << chosei::caseColumns();
    for (const QString& name : head) {
        EXPECT_TRUE(last.contains(name)) << name.toStdString();
        EXPECT_TRUE(continued.contains(name)) << name.toStdString();
    }
    // The row after the last must be absent, which ties kLastRows and kContinuedRows to the form
    // files: changing a constant or a form alone fails here.
    for (int c = 1; c <= chosei::kColumns; ++c) {
        EXPECT_TRUE(last.contains(chosei::rowField(c, chosei::kLastRows))) << c;
        EXPECT_FALSE(last.contains(chosei::rowField(c, chosei::kLastRows + 1))) << c;
        EXPECT_TRUE(continued.contains(chosei::rowField(c, chosei::kContinuedRows))) << c;
        EXPECT_FALSE(continued.contains(chosei::rowField(c, chosei::kContinuedRows + 1))) << c;
    }
    QStringList closing{chosei::kRiyu, chosei::kBikou};
    for (const chosei::Figure& figure : chosei::figures())
        closing << figure.field;
    for (const QString& name : closing) {
        EXPECT_TRUE(last.contains(name)) << name.toStdString();
        EXPECT_FALSE(continued.contains(name)) << name.toStdString();
    }
}

TEST_F(FormChoseiTest, RowsRunOnOverPagesOfRowsAndTheLastPageClosesWithTheReconciliation) {
    // Three rows more than a continued page holds give two pages, of kContinuedRows and 3 rows.
    const int rowCount = chosei::kContinuedRows + 3;
    chosei::printPages(printedOf(rowCount), 1);
    ASSERT_EQ(crfJobState().pages.size(), 2);
    EXPECT_EQ(text(0, chosei::kPage), u("1／2"));
    EXPECT_EQ(text(1, chosei::kPage), u("2／2"));
    for (int page : {0, 1}) {
        EXPECT_EQ(text(page, chosei::kTitle), u("土地価格調整内訳表")) << page;
        EXPECT_EQ(text(page, QStringLiteral("F_ROSEN_NAME")), u("路線")) << page;
        EXPECT_EQ(text(page, chosei::kGuide), u("近隣地域：1『住宅地域：標準住宅地域』")) << page;
    }
    EXPECT_EQ(text(0, chosei::rowField(1, 1)), u("1"));
    EXPECT_EQ(text(0, chosei::rowField(1, chosei::kContinuedRows)), QString::number(chosei::kContinuedRows));
    EXPECT_EQ(text(1, chosei::rowField(1, 1)), QString::number(chosei::kContinuedRows + 1));
    EXPECT_EQ(text(1, chosei::rowField(6, 3)), u("4"));
    EXPECT_EQ(text(1, chosei::rowField(1, 4)), QString()) << "no row past the last";
    EXPECT_EQ(text(0, chosei::kTanka), u("?")) << "the figures close the run";
    EXPECT_EQ(text(1, chosei::kTanka), u("10,000"));
    EXPECT_EQ(text(1, chosei::kWariai), u("103.8"));
    EXPECT_EQ(text(1, chosei::kRiyu), u("理由"));
    EXPECT_EQ(text(1, chosei::kBikou), u("備考"));
}

TEST_F(FormChoseiTest, ALongTextGetsTheHeightOfItsLinesOnItsOwnPageOnly) {
    chosei::Printed printed = printedOf(1);
    chosei::printPages(printed, 1);
    // 600 kana of two bytes each, then a break and one more letter.
    printed.riyu = QString(30, QChar(0x3042)).repeated(20).append(u("\n終"));
    chosei::printPages(printed, 1);
    ASSERT_EQ(crfJobState().pages.size(), 2);
    // The place is on the closing form alone, so the page asked for must be the last of its run.
    const auto riyuHeight = [](int page) {
        const ReportSheet& sheet = crfJobState().pages.at(page);
        const CellArea area = *sheet.book->resolveName(chosei::kRiyu, 0);
        return sheet.book->sheet(0).rowHeights.value(area.row1);
    };
    const double shortHeight = riyuHeight(0);
    // 1,200 bytes on lines of 124 bytes: ten lines, and the last line's.
    EXPECT_GE(riyuHeight(1), 11 * 13) << "every line has its room";
    EXPECT_GT(riyuHeight(1), shortHeight);
    // Loaded after both prints, so the equal height also shows that the one-line text kept the
    // height the form came with.
    CrfFormPtr fresh = LoadCrfForm(crfFormPath(chosei::lastStem()));
    const CellArea area = *fresh->book->resolveName(chosei::kRiyu, 0);
    EXPECT_EQ(fresh->book->sheet(0).rowHeights.value(area.row1), shortHeight) << "the form file stays as it was";
}
