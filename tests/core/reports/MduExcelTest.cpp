/*
 * Exercises the routines that open, fill, format, print and save report workbooks, reading the
 * results back from the workbook model or from the saved file. OutputBook prepares the usual
 * start: a new book, template pages copied to its end, and the last one fetched as the page to
 * fill. Tests on the MduExcelTest fixture have an application whose prompter is scripted: an
 * answer is queued before a call that shows a box, and the boxes shown are examined afterwards.
 * Raised errors are turned into numbers by errorNumberOf, where 0 means that nothing was raised.
 */
#include <cerrno>
#include <gtest/gtest.h>

#include "core/platform/VbError.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/workbook/Xlsx.h"
#include "core/reports/MduExcel.h"
#include "support/RecordingReportOutput.h"
#include "support/ReportTemplates.h"
#include "support/TestApp.h"
#include "support/VbErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <functional>

using namespace pel;
using namespace pel::test;

namespace {

// The whole text of the box PrintExcelBook shows when the workbook has no report page.
const QString kNoData = QStringLiteral("印刷データが存在しませんでした。");

// An output workbook ("Sheet1") with `pages` copies of the sample template's sheet appended, and
// the last copy as the sheet being filled.
struct OutputBook {
    // With pages = 0 nothing is copied, and the page being filled is "Sheet1" itself.
    explicit OutputBook(int pages = 1) {
        EXPECT_TRUE(OpenExcelBook(excel, book, QString(), QString()));
        const auto tpl = std::make_shared<Workbook>(sampleTemplate());
        for (int i = 0; i < pages; ++i)
            EXPECT_TRUE(CopySheetToEnd(ExcelSheet(tpl, tpl->sheet(0).id()), book));
        // The position is passed as text and counts from 1, so the sheet count names the last
        // sheet.
        EXPECT_TRUE(GetExcelSheet(book, page, QString::number(book->sheetCount()), true));
    }
    QStringList sheetNames() const {
        QStringList names;
        for (int i = 0; i < book->sheetCount(); ++i)
            names << book->sheet(i).name();
        return names;
    }
    // Rows and columns count from 1: B2 is cell(2, 2). The cell comes back as a copy, so changing
    // it would not change the sheet.
    Cell cell(int row, int column) const { return page.sheet().cell(row, column); }
    // A cell carries just the number of its style; the style itself is kept by the book.
    const CellStyle& look(int row, int column) const { return book->style(cell(row, column).style); }

    ExcelAppPtr excel;
    WorkbookPtr book;
    ExcelSheet page;
};

// Adds nothing to AppTest; it gives these tests a suite name of their own.
class MduExcelTest : public AppTest {};

}  // namespace

// The letters count in 26s without a zero: 52 is 1 × 26 + 26, so "AZ", and 256 is 9 × 26 + 22, so
// "IV", the last column accepted.
TEST(MduExcel, ColumnLettersUpToIV) {
    const std::pair<qint32, const char*> cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {256, "IV"}};
    for (const auto& [column, letters] : cases) {
        EXPECT_EQ(ColumnLetter(column), QLatin1String(letters)) << column;
        EXPECT_EQ(ColumnNumber(QLatin1String(letters)), column) << letters;
    }
    // Blanks around the letters and their case do not matter.
    EXPECT_EQ(ColumnNumber(QStringLiteral(" aa ")), 27);
    for (qint32 column : {0, -1, 257})
        EXPECT_EQ(errorNumberOf([&] { ColumnLetter(column); }), vberr::SubscriptOutOfRange) << column;
    // "IW" would be 9 × 26 + 23 = 257, the first column past the limit. Text that is empty or
    // holds a digit raises the same error as a column too far right.
    for (const char* letters : {"IW", "ZZ", "", "ABC", "A1", "1"})
        EXPECT_EQ(errorNumberOf([&] { ColumnNumber(QLatin1String(letters)); }), vberr::SubscriptOutOfRange) << letters;
}

TEST_F(MduExcelTest, OpeningAWorkbookLeavesTheApplicationAsItWasWhenItFails) {
    const QString tplPath = writeSampleTemplate(app.programFolder(), QStringLiteral("Rpt_Test") + xlsx::kExtension);
    const QString missing = app.programFolder() + QStringLiteral("Xls/Missing") + xlsx::kExtension;
    // This file exists and has the right extension, so opening it fails on its content, where the
    // missing one fails on being found.
    QFile junk(app.programFolder() + QStringLiteral("Xls/Junk") + xlsx::kExtension);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    junk.close();

    ExcelAppPtr excel;
    WorkbookPtr output;
    // A blank path makes a new workbook instead of opening one, and the empty application handle
    // is filled on the way.
    ASSERT_TRUE(OpenExcelBook(excel, output, QStringLiteral("  "), QStringLiteral("pw")));
    ASSERT_TRUE(excel);
    EXPECT_EQ(output->sheetCount(), 1);
    EXPECT_EQ(output->sheet(0).name(), QStringLiteral("Sheet1"));

    WorkbookPtr tpl;
    ASSERT_TRUE(OpenExcelBook(excel, tpl, tplPath, QString()));
    // The second open joins the application already there; its workbooks stand in the order they
    // were opened.
    EXPECT_EQ(excel->workbooks(), (QList<WorkbookPtr>{output, tpl}));
    EXPECT_TRUE(tpl->resolveName(QStringLiteral("F_FUGOU_1"), 0));

    for (const QString& bad : {missing, junk.fileName()}) {
        const ExcelAppPtr before = excel;
        // Starts out holding a workbook, so finding it empty afterwards proves that a failed open
        // clears the handle.
        WorkbookPtr failed = std::make_shared<Workbook>();
        EXPECT_FALSE(OpenExcelBook(excel, failed, bad, QString())) << bad.toStdString();
        EXPECT_FALSE(failed);
        EXPECT_EQ(excel, before) << "the job keeps its application";
        EXPECT_EQ(excel->workbooks(), (QList<WorkbookPtr>{output, tpl}));

        // The same failure without an application to start from: the handle must stay empty.
        ExcelAppPtr none;
        EXPECT_FALSE(OpenExcelBook(none, failed, bad, QString()));
        EXPECT_FALSE(none) << "no application is made for a workbook that fails";
    }
    // The raising variant tells the two causes apart by number, where OpenExcelBook just returns
    // false. The template handle must outlive both raises, since the sheet is fetched from it
    // next.
    EXPECT_EQ(errorNumberOf([&] { OpenExcelBookRaising(excel, tpl, missing, QString()); }), vberr::FileNotFound);
    EXPECT_EQ(errorNumberOf([&] { OpenExcelBookRaising(excel, tpl, junk.fileName(), QString()); }), 1004);

    ExcelSheet sheet;
    ASSERT_TRUE(GetExcelSheet(tpl, sheet, QStringLiteral("3"), false));
    // Closing empties all three handles passed in, so none of them can be used by mistake
    // afterwards.
    CloseExcelBook(excel, tpl, sheet);
    EXPECT_FALSE(excel);
    EXPECT_FALSE(tpl);
    EXPECT_FALSE(sheet);
    // Failed opens are told by the return value or the raised error, not by a box.
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(MduExcelTest, CopiedPagesAreFetchedByPositionOrNameAndKeepTheirOwnNames) {
    // The first copy keeps the template sheet's name "3"; later copies get a number in brackets,
    // since sheet names in a workbook are unique.
    OutputBook out(3);
    EXPECT_EQ(out.sheetNames(), (QStringList{"Sheet1", "3", "3 (2)", "3 (3)"}));

    struct Case {
        const char* text;
        bool byIndex;
        const char* found;  // nullptr: none
    };
    // clang-format off
    const Case cases[] = {
        {"3", true, "3 (2)"}, {"1", true, "Sheet1"}, {"4", true, "3 (3)"}, {"0", true, nullptr},
        {"5", true, nullptr}, {"x", true, nullptr},  {"3", false, "3"},    {"3 (2)", false, "3 (2)"},
        {"sheet1", false, "Sheet1"}, {"9-1", false, nullptr},
    };
    // clang-format on
    for (const Case& c : cases) {
        // Starts as a valid page, so a lookup that finds nothing has to empty it, not just return
        // false.
        ExcelSheet sheet = out.page;
        // The same text can mean two sheets: "3" as a position is the third sheet, "3 (2)", while
        // as a name it is the second one. Names are matched without regard to letter case, and a
        // position that is 0, past the end or not a number finds nothing.
        const bool found = GetExcelSheet(out.book, sheet, QString::fromUtf8(c.text), c.byIndex);
        EXPECT_EQ(found, c.found != nullptr) << c.text << " " << c.byIndex;
        if (c.found)
            EXPECT_EQ(sheet.sheet().name(), QString::fromUtf8(c.found)) << c.text;
        else
            EXPECT_FALSE(sheet) << c.text;
    }

    // Each page fills its own F_FUGOU_1.
    for (int i = 2; i <= 4; ++i) {
        ExcelSheet page;
        ASSERT_TRUE(GetExcelSheet(out.book, page, QString::number(i), true));
        SetRangeValue(page, QStringLiteral("F_FUGOU_1"), QStringLiteral("A-%1").arg(i));
    }
    // Read back only after all pages are filled: if the copies shared one name, a later value
    // would have landed on an earlier page. Positions count from 1 but sheet() from 0, hence i -
    // 1.
    for (int i = 2; i <= 4; ++i)
        EXPECT_EQ(out.book->sheet(i - 1).cell(2, 2).value, QVariant(QStringLiteral("A-%1").arg(i)));

    // One answer for each of the two failing copies below, as each shows a box.
    app.prompter().answer(vbOK);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(CopySheetToEnd(ExcelSheet(), out.book));
    EXPECT_FALSE(CopySheetToEnd(out.page, nullptr));
    EXPECT_EQ(app.prompter().boxes().size(), 2) << "a failed copy is reported";
    EXPECT_EQ(out.book->sheetCount(), 4);
}

TEST_F(MduExcelTest, ReportPagesAreTheSheetsWithoutSheetInTheirName) {
    struct Case {
        QStringList names;
        qint32 pages;
        bool deleted;
        QStringList after;
    };
    // In the second case "Sheet1" and "Sheet2" contain the word, which leaves "3" and "4-1": 2
    // pages, and the same two names after the deletion. The deleted flag tells whether a sheet was
    // removed, not whether all default sheets are gone: with two of them and no page, one is
    // removed and the other stays.
    const Case cases[] = {
        {{"Sheet1", "3"}, 1, true, {"3"}},
        {{"Sheet1", "3", "Sheet2", "4-1"}, 2, true, {"3", "4-1"}},
        // "Sheet" anywhere in the name, with its letter case.
        {{"MySheet2", "3"}, 1, true, {"3"}},
        {{"sheet", "3"}, 2, true, {"sheet", "3"}},
        {{"3"}, 1, false, {"3"}},
        {{"Sheet1"}, 0, false, {"Sheet1"}},
        // The last sheet of a workbook stays.
        {{"Sheet1", "Sheet2"}, 0, true, {"Sheet2"}},
    };
    for (const Case& c : cases) {
        auto book = std::make_shared<Workbook>();
        // A new workbook already has one sheet, so the first name goes to that one and only the
        // rest are added.
        book->renameSheet(0, c.names.first());
        for (qsizetype i = 1; i < c.names.size(); ++i)
            book->addSheet(c.names[i]);
        const auto excel = std::make_shared<ExcelApp>();
        // Counted before the deletion, so the count itself has to pass over the default sheets.
        EXPECT_EQ(CountReportSheets(excel, book), c.pages) << c.names.join(',').toStdString();
        EXPECT_EQ(CountReportSheets(nullptr, book), 0);
        EXPECT_EQ(CountReportSheets(excel, nullptr), 0);
        EXPECT_EQ(SheetExists(book, c.names.first()), true);
        // The added "x" makes a name that no case contains; a name that merely begins like a
        // sheet's must not be found.
        EXPECT_EQ(SheetExists(book, c.names.first().toLower() + QStringLiteral("x")), false);
        EXPECT_EQ(DeleteDefaultSheets(book), c.deleted) << c.names.join(',').toStdString();
        QStringList after;
        for (int i = 0; i < book->sheetCount(); ++i)
            after << book->sheet(i).name();
        EXPECT_EQ(after, c.after) << c.names.join(',').toStdString();
    }
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

TEST_F(MduExcelTest, RangeValuesGoWhereTheNameOrAddressPoints) {
    OutputBook out;
    Sheet& other = out.book->addSheet(QStringLiteral("Other"));
    // A name the book knows, but which points to another sheet than the page being filled.
    out.book->addName(QStringLiteral("F_ELSEWHERE"), CellArea{other.id(), 1, 1, 1, 1});
    // Text in C5, the second cell of the merged area F_BIKO_1, to show that writing to the area
    // leaves its other cells alone.
    out.page.sheet().setText(5, 3, QStringLiteral("残り"));

    struct Case {
        const char* range;
        QVariant value;
        int row, column;  // where to look
        QVariant expected;
    };
    // The cases run in order on one book. The Null in the third empties B2 again, and the later
    // ones that must change nothing rely on finding it empty. Names match in either letter case,
    // and an area such as E8:F8 takes the value in its last cell too.
    const Case cases[] = {
        {"F_FUGOU_1", QStringLiteral("001"), 2, 2, QStringLiteral("001")},  // a text stays a text
        {"f_kakaku_1", 12345.5, 3, 3, 12345.5},
        {"F_FUGOU_1", Null(), 2, 2, QVariant()},
        {"E7", QStringLiteral("住所"), 7, 5, QStringLiteral("住所")},
        {"E8:F8", 1, 8, 6, 1.0},
        // A merged area keeps the value in its first cell only.
        {"F_BIKO_1", QStringLiteral("備考"), 5, 2, QStringLiteral("備考")},
        {"F_BIKO_1", QStringLiteral("備考"), 5, 3, QStringLiteral("残り")},
        // Blank, unknown and other sheets' names change nothing.
        {"  ", QStringLiteral("x"), 2, 2, QVariant()},
        {"F_NONE", QStringLiteral("x"), 2, 2, QVariant()},
        {"F_ELSEWHERE", QStringLiteral("x"), 1, 1, QVariant()},
    };
    for (const Case& c : cases) {
        SetRangeValue(out.page, QString::fromUtf8(c.range), c.value);
        EXPECT_EQ(out.cell(c.row, c.column).value, c.expected) << c.range;
        // RangeExists has to agree with the writes: true for each range that took a value, false
        // for the blank one, the unknown name and the name on the other sheet.
        EXPECT_EQ(RangeExists(out.page, QString::fromUtf8(c.range)), QByteArray(c.range).trimmed() != "" &&
                                                                         QByteArray(c.range) != "F_NONE" &&
                                                                         QByteArray(c.range) != "F_ELSEWHERE")
            << c.range;
    }
    EXPECT_EQ(other.cell(1, 1).value, QVariant());
    // Without a sheet the write returns quietly; a raised error would fail the test here.
    SetRangeValue(ExcelSheet(), QStringLiteral("F_FUGOU_1"), 1);
    EXPECT_FALSE(RangeExists(ExcelSheet(), QStringLiteral("A1")));
}

TEST_F(MduExcelTest, ShapesAreShownOrHiddenByNameOrAllTogether) {
    OutputBook out;
    // Reads the flags afresh at each call. They say hidden, the opposite of the visible argument
    // passed to the routine.
    const auto hidden = [&] {
        QList<bool> flags;
        for (const Shape& s : out.page.sheet().shapes)
            flags << s.hidden;
        return flags;
    };
    SetShapeVisible(out.page, QStringLiteral("maru_2"), true);
    EXPECT_EQ(hidden(), (QList<bool>{false, false}));
    SetShapeVisible(out.page, QStringLiteral("Maru_1"), false);
    EXPECT_EQ(hidden(), (QList<bool>{true, false}));
    // An unknown shape name changes nothing and raises nothing.
    SetShapeVisible(out.page, QStringLiteral("Maru_9"), false);
    EXPECT_EQ(hidden(), (QList<bool>{true, false}));
    // A blank name, whether spaces or empty, addresses all shapes of the sheet.
    SetShapeVisible(out.page, QStringLiteral(" "), false);
    EXPECT_EQ(hidden(), (QList<bool>{true, true}));
    SetShapeVisible(out.page, QString(), true);
    EXPECT_EQ(hidden(), (QList<bool>{false, false}));
    SetShapeVisible(ExcelSheet(), QString(), true);
}

TEST_F(MduExcelTest, FormattingRoutinesRaiseForARangeThatIsNotThere) {
    OutputBook out;
    // Colours are passed with red in the lowest byte but stored as text with red first: 0x0000FF
    // becomes "FF0000", and 0xFEEBD8 further down becomes "D8EBFE".
    SetRangeFontColor(out.page, QStringLiteral("F_FUGOU_1"), 0x0000FF);  // red
    SetRangeFontSize(out.page, QStringLiteral("F_FUGOU_1"), 9);
    SetRangeNumberFormat(out.page, QStringLiteral("F_KAKAKU_1"), QStringLiteral("#,##0"));
    SetRangeHAlign(out.page, QStringLiteral("F_BIKO_1"), xl::kHAlignCenter);
    SetRangeVAlign(out.page, QStringLiteral("F_BIKO_1"), xl::kVAlignTop);
    // Two cell names mark opposite corners, so B2 to C3 fills a block of four cells.
    SetRangeInterior(out.page, QStringLiteral("B2"), QStringLiteral("C3"), 0xFEEBD8);
    EXPECT_EQ(out.look(2, 2).fontColor, QStringLiteral("FF0000"));
    EXPECT_EQ(out.look(2, 2).fontSize, 9);
    EXPECT_EQ(out.look(2, 2).fillColor, QStringLiteral("D8EBFE"));
    EXPECT_EQ(out.look(3, 2).fillColor, QStringLiteral("D8EBFE"));
    EXPECT_EQ(out.look(3, 3).numberFormat, QStringLiteral("#,##0"));
    // C3 was given a number format and a fill; its font size must not follow the 9 set on B2.
    EXPECT_EQ(out.look(3, 3).fontSize, 11);
    // D5 is the last cell of the merged area F_BIKO_1: alignment reaches the whole area, while a
    // value goes into its first cell only.
    EXPECT_EQ(out.look(5, 4).hAlign, HAlign::Center);
    EXPECT_EQ(out.look(5, 4).vAlign, VAlign::Top);

    // Each call is wrapped so that it runs inside errorNumberOf and not while the table is built.
    // A number that is no known alignment raises the same 1004 as a range that is not there.
    const std::pair<const char*, std::function<void()>> raising[] = {
        {"font colour", [&] { SetRangeFontColor(out.page, QStringLiteral("F_NONE"), 0); }},
        {"font size", [&] { SetRangeFontSize(out.page, QStringLiteral("F_NONE"), 9); }},
        {"number format", [&] { SetRangeNumberFormat(out.page, QStringLiteral("F_NONE"), QStringLiteral("0")); }},
        {"alignment", [&] { SetRangeHAlign(out.page, QStringLiteral("F_NONE"), xl::kHAlignCenter); }},
        {"alignment value", [&] { SetRangeHAlign(out.page, QStringLiteral("B2"), 12345); }},
        {"vertical alignment", [&] { SetRangeVAlign(out.page, QStringLiteral("B2"), 12345); }},
        {"interior", [&] { SetRangeInterior(out.page, QStringLiteral("B2"), QStringLiteral("F_NONE"), 0); }},
    };
    for (const auto& [what, call] : raising)
        EXPECT_EQ(errorNumberOf(call), 1004) << what;

    // An empty sheet or a blank name does nothing.
    const std::pair<const char*, std::function<void()>> quiet[] = {
        {"font colour", [&] { SetRangeFontColor(ExcelSheet(), QStringLiteral("B2"), 0); }},
        {"font size", [&] { SetRangeFontSize(out.page, QStringLiteral(" "), 9); }},
        {"number format", [&] { SetRangeNumberFormat(out.page, QStringLiteral("F_NONE"), QStringLiteral(" ")); }},
        {"alignment", [&] { SetRangeHAlign(out.page, QString(), 12345); }},
        {"interior", [&] { SetRangeInterior(out.page, QStringLiteral("B2"), QString(), 0); }},
    };
    // The blank is looked at before the other arguments: a blank format with the unknown name
    // F_NONE, or a blank range with the alignment 12345, still raises nothing.
    for (const auto& [what, call] : quiet)
        EXPECT_EQ(errorNumberOf(call), 0) << what;
}

TEST_F(MduExcelTest, RangeBordersFollowTheirFlags) {
    // The target B2:D4; every cell of it and around it starts with a hairline all round.
    struct Case {
        const char* what;
        const char* area;  // "" for first B2 to last D4
        // The four sides to draw; clear also removes the outer sides not asked for, and all draws
        // the inside lines as well.
        bool top, bottom, left, right, clear, all;
        qint32 style, weight;
        // Expected sides (top, bottom, left, right) of the corner cells B2 and D4, of the inside
        // cell C3, and the bottom of B1 (the cell above).
        BorderLine b2[4], d4[4], c3[4], aboveBottom;
    };
    using B = BorderLine;
    // Hair is the state before the call, so in the table H means a side left untouched and N one
    // that was removed.
    const B H = B::Hair, T = B::Thin, N = B::None, M = B::Medium;
    // clang-format off
    const Case cases[] = {
        {"top only", "", true, false, false, false, false, false, xl::kContinuous, xl::kThin,
         {T, H, H, H}, {H, H, H, H}, {H, H, H, H}, H},
        {"bottom, clearing the rest", "", false, true, false, false, true, false, xl::kContinuous, xl::kMedium,
         {N, H, N, H}, {H, M, H, N}, {H, H, H, H}, N},
        {"left and right", "", false, false, true, true, false, false, xl::kContinuous, xl::kThin,
         {H, H, T, H}, {H, H, H, T}, {H, H, H, H}, H},
        {"all borders", "", false, false, false, false, false, true, xl::kContinuous, xl::kThin,
         {T, T, T, T}, {T, T, T, T}, {T, T, T, T}, H},
        {"no line", "", true, true, true, true, false, false, xl::kLineStyleNone, xl::kThin,
         {N, H, N, H}, {H, N, H, N}, {H, H, H, H}, N},
        // With an area name: the merged area B2:D4 holding C3.
        {"merged area", "C3", true, false, false, false, false, false, xl::kContinuous, xl::kThin,
         {T, H, H, H}, {H, H, H, H}, {H, H, H, H}, H},
    };
    // clang-format on
    for (const Case& c : cases) {
        // A new book for each case, so that no border carries over from the one before.
        OutputBook out;
        CellStyle hair;
        hair.left = hair.right = hair.top = hair.bottom = B::Hair;
        const int hairStyle = out.book->addStyle(hair);
        // Covers A1:E5, the target and a ring of one cell around it, so that changes to the
        // neighbours show too.
        for (int row = 1; row <= 5; ++row)
            for (int column = 1; column <= 5; ++column)
                out.page.sheet().setStyle(row, column, hairStyle);
        // Merged directly in the model. C3 lies inside B2:D4, and the case expects the same sides
        // as "top only": the lines go round the merged area, not round C3.
        if (QByteArray(c.area) == "C3")
            out.page.sheet().merges.append(CellArea{-1, 2, 2, 4, 4});
        // With bottom and clear set, B2 loses its top and left sides, D4 gets a medium bottom and
        // loses its right side, and C3, which has no outer side, keeps its hairlines.
        SetRangeBorders(out.page, QStringLiteral("B2"), QStringLiteral("D4"), QString::fromUtf8(c.area), c.top,
                        c.bottom, c.left, c.right, c.style, c.weight, c.clear, c.all);
        const auto sides = [&](int row, int column) {
            const CellStyle& s = out.look(row, column);
            return std::vector<B>{s.top, s.bottom, s.left, s.right};
        };
        // B2 and D4 together touch all four outer edges, so two corners and one inside cell are
        // enough to check the outline.
        EXPECT_EQ(sides(2, 2), std::vector<B>(c.b2, c.b2 + 4)) << c.what;
        EXPECT_EQ(sides(4, 4), std::vector<B>(c.d4, c.d4 + 4)) << c.what;
        EXPECT_EQ(sides(3, 3), std::vector<B>(c.c3, c.c3 + 4)) << c.what;
        // The bottom of B1 is the same edge as the top of B2. Drawing a line leaves the
        // neighbour's side as it was, but removing one must clear it too, or the old line would
        // still show.
        EXPECT_EQ(out.look(1, 2).bottom, c.aboveBottom) << c.what;
    }

    // An empty last name, an unknown name, an unknown line style and an empty sheet are each
    // passed over, unlike in the formatting routines above, which raise 1004 for an unknown range
    // or alignment.
    OutputBook out;
    SetRangeBorders(out.page, QStringLiteral("B2"), QString(), QString(), true, true, true, true, 1, 2, false, false);
    SetRangeBorders(out.page, QStringLiteral("F_NONE"), QStringLiteral("D4"), QString(), true, true, true, true, 1, 2,
                    false, false);
    SetRangeBorders(out.page, QStringLiteral("B2"), QStringLiteral("D4"), QString(), true, true, true, true, 99, 2,
                    false, false);
    SetRangeBorders(ExcelSheet(), QStringLiteral("B2"), QStringLiteral("D4"), QString(), true, true, true, true, 1, 2,
                    false, false);
    EXPECT_EQ(out.look(2, 2).top, B::None) << "nothing drawn, nothing raised";
}

TEST_F(MduExcelTest, InsideBordersAndMerges) {
    OutputBook out;
    // B2:D3 is three columns by two rows. The first flag draws the vertical lines between its
    // columns, the second the horizontal one between its rows.
    SetInsideBorders(out.page, QStringLiteral("B2"), QStringLiteral("D3"), true, false, xl::kContinuous, xl::kThin,
                     false);
    EXPECT_EQ(out.look(2, 2).right, BorderLine::Thin);
    // An inside line is set on both cells that share it, here the right of B2 and the left of C2.
    EXPECT_EQ(out.look(2, 3).left, BorderLine::Thin);
    EXPECT_EQ(out.look(2, 4).right, BorderLine::None) << "the outer edge is no inside border";
    EXPECT_EQ(out.look(2, 2).bottom, BorderLine::None);
    // With the last argument true, the inside lines not asked for are removed, so the vertical
    // ones drawn above disappear.
    SetInsideBorders(out.page, QStringLiteral("B2"), QStringLiteral("D3"), false, true, xl::kContinuous, xl::kThin,
                     true);
    EXPECT_EQ(out.look(2, 2).right, BorderLine::None) << "cleared";
    EXPECT_EQ(out.look(2, 2).bottom, BorderLine::Thin);
    // A single cell has no inside, so the thick line must not appear anywhere.
    SetInsideBorders(out.page, QStringLiteral("B2"), QStringLiteral("B2"), true, true, xl::kContinuous, xl::kThick,
                     false);
    EXPECT_EQ(out.look(2, 2).right, BorderLine::None) << "equal names do nothing";

    // Put into C7, which is not the first cell of the area merged next, so its text is dropped.
    out.page.sheet().setText(7, 3, QStringLiteral("消える"));
    MergeRange(out.page, QStringLiteral("B7"), QStringLiteral("D8"));
    EXPECT_EQ(out.page.sheet().merges.last(), (CellArea{-1, 7, 2, 8, 4}));
    EXPECT_EQ(out.cell(7, 3).value, QVariant()) << "only the first cell keeps its value";
    // Touching an existing merge takes it in.
    MergeRange(out.page, QStringLiteral("D5"), QStringLiteral("E5"));
    // D5:E5 shares D5 with the existing merge B5:D5. The two become one, B5:E5, and the old entry
    // has to go, because merged areas on a sheet may not overlap.
    EXPECT_TRUE(out.page.sheet().merges.contains(CellArea{-1, 5, 2, 5, 5}));
    EXPECT_FALSE(out.page.sheet().merges.contains(CellArea{-1, 5, 2, 5, 4}));
    // Counted here so that the two calls below, each with an end that cannot be resolved, are seen
    // to leave the list as it is.
    const qsizetype merges = out.page.sheet().merges.size();
    MergeRange(out.page, QStringLiteral("B10"), QStringLiteral("F_NONE"));
    MergeRange(out.page, QStringLiteral(" "), QStringLiteral("B10"));
    EXPECT_EQ(out.page.sheet().merges.size(), merges);
}

TEST_F(MduExcelTest, PrintingSendsTheReportPagesOnly) {
    // Takes the printer's place and records each call as a line with the kind of output, the
    // number of copies and the sheet names.
    auto output = std::make_shared<RecordingReportOutput>();
    app.context().setReportOutput(output);

    OutputBook twoPages(2);
    // Mode 1 shows a preview and 0 prints; 5 prints just as 0 does.
    EXPECT_TRUE(PrintExcelBook(twoPages.excel, twoPages.book, 1));
    EXPECT_TRUE(PrintExcelBook(twoPages.excel, twoPages.book, 0));
    EXPECT_TRUE(PrintExcelBook(twoPages.excel, twoPages.book, 5));
    EXPECT_EQ(output->lines(), (QStringList{"preview 1: 3, 3 (2)", "print 1: 3, 3 (2)", "print 1: 3, 3 (2)"}));
    // Printing removes the default sheet from the open workbook itself, not from a copy. The
    // second and third calls therefore start without it and must still send both pages.
    EXPECT_EQ(twoPages.sheetNames(), (QStringList{"3", "3 (2)"})) << "the default sheet is gone";

    // No page was copied, so "Sheet1" is the only sheet and there is nothing to report.
    OutputBook none(0);
    for (qint32 mode : {0, 1}) {
        app.prompter().answer(vbOK);
        EXPECT_FALSE(PrintExcelBook(none.excel, none.book, mode));
    }
    EXPECT_EQ(app.prompter().boxTexts(), (QStringList{kNoData, kNoData}));
    EXPECT_EQ(app.prompter().boxes().first().icon, MsgIcon::Information);
    // Still the three calls from above: the empty workbook was turned away before it reached the
    // output.
    EXPECT_EQ(output->calls.size(), 3);
    EXPECT_FALSE(PrintExcelBook(nullptr, twoPages.book, 0));
    EXPECT_FALSE(PrintExcelBook(twoPages.excel, nullptr, 0));

    // A printer that fails, and no output at all, are unexpected errors.
    app.prompter().clear();
    // The printer failure is reported as error 482, the missing output as 91. Both end in the
    // general box for unexpected errors, and PrintExcelBook returns false instead of raising.
    output->failPrint = true;
    app.prompter().answer(vbOK);
    EXPECT_FALSE(PrintExcelBook(twoPages.excel, twoPages.book, 0));
    app.context().setReportOutput(nullptr);
    app.prompter().answer(vbOK);
    EXPECT_FALSE(PrintExcelBook(twoPages.excel, twoPages.book, 1));
    ASSERT_EQ(app.prompter().boxes().size(), 2);
    EXPECT_EQ(app.prompter().boxes()[0].title, QStringLiteral("原因不明ｴﾗｰ"));
    EXPECT_TRUE(app.prompter().boxes()[0].text.contains(QStringLiteral("ｴﾗｰ番号：482")));
    EXPECT_TRUE(app.prompter().boxes()[1].text.contains(QStringLiteral("ｴﾗｰ番号：91")));
}

TEST_F(MduExcelTest, SavingWritesTheReportPagesOnly) {
    OutputBook out(2);
    // The page being filled is the last one, so this value has to turn up on the second sheet of
    // the saved file.
    SetRangeValue(out.page, QStringLiteral("F_FUGOU_1"), QStringLiteral("002"));
    const QString path = app.path(QStringLiteral("様式第３号_20260401_101500") + xlsx::kExtension);

    // A blank path counts as success but writes no file, which the empty folder listing confirms.
    EXPECT_TRUE(SaveExcelBook(out.excel, out.book, QStringLiteral(" "), QString()));
    EXPECT_EQ(QDir(app.path(QString())).entryList(QStringList{QStringLiteral("*") + xlsx::kExtension}), QStringList());
    EXPECT_TRUE(SaveExcelBook(out.excel, out.book, path, QStringLiteral("secret")));
    QString why;
    const std::optional<Workbook> saved = xlsx::load(path, why);
    ASSERT_TRUE(saved) << why.toStdString();
    // Three sheets in memory, two in the file: "Sheet1" is left out.
    ASSERT_EQ(saved->sheetCount(), 2);
    EXPECT_EQ(saved->sheet(0).name(), QStringLiteral("3"));
    EXPECT_EQ(saved->sheet(1).name(), QStringLiteral("3 (2)"));
    EXPECT_EQ(saved->sheet(1).cell(2, 2).value, QVariant(QStringLiteral("002")));
}

// A save whose cause the user can mend says that cause in a box of its own; only a cause nobody
// foresaw is an unexpected error.
// The system's own folder /sys takes no file from anyone, the system's administrator included.
TEST_F(MduExcelTest, AFailedSaveNamesTheCauseTheUserCanMend) {
    if (!QFileInfo(QStringLiteral("/sys")).isDir())
        GTEST_SKIP() << "no /sys: no folder that cannot be written, whoever runs the test";
    struct Case {
        QString path;
        // Damages the workbook just before it is saved; left empty where the path alone makes the
        // save fail.
        std::function<void(Workbook&)> spoil;
        QString title;
        MsgIcon icon;
        QString text;  // the box's text; the end of the unexpected-error box's
    };
    // The first path fails because its folder does not exist, the second because its folder takes
    // no files. The third could be written, so there the cause has to lie in the workbook.
    const QString nowhere = app.path(QStringLiteral("no/such/folder/a") + xlsx::kExtension);
    const QString shut = QStringLiteral("/sys/様式一括製本順_20260401_101500") + xlsx::kExtension;
    const QString here = app.path(QStringLiteral("a") + xlsx::kExtension);
    const Case cases[] = {
        {nowhere, {}, AppContext::appTitle(), MsgIcon::Exclamation,
         QStringLiteral("保存先のフォルダが見つからないため、'%1' を保存できません。").arg(nowhere)},
        {shut, {}, AppContext::appTitle(), MsgIcon::Exclamation,
         QStringLiteral("保存先のフォルダ '/sys' には書き込みができないため、'様式一括製本順_20260401_101500%1' を保存できません。")
             .arg(xlsx::kExtension)},
        {here,
         [](Workbook& book) {
             // The last sheet is a report page, so the damage is still there once the default
             // sheet is removed. A1:B2 and B2:C3 share the cell B2, and the writer refuses merges
             // that overlap.
             Sheet& sheet = book.sheet(book.sheetCount() - 1);
             sheet.merges.append(CellArea{0, 1, 1, 2, 2});
             sheet.merges.append(CellArea{0, 2, 2, 3, 3});
         },
         QStringLiteral("原因不明ｴﾗｰ"), MsgIcon::Exclamation, QStringLiteral("overlap (%1)").arg(here)},
    };
    for (const Case& c : cases) {
        OutputBook out;
        // An empty std::function tests as false; calling it would throw.
        if (c.spoil)
            c.spoil(*out.book);
        // The cases share one prompter, so earlier boxes are cleared before the count of 1 is
        // checked.
        app.prompter().clear();
        app.prompter().answer(vbOK);
        EXPECT_FALSE(SaveExcelBook(out.excel, out.book, c.path, QString()));
        ASSERT_EQ(app.prompter().boxes().size(), 1) << c.path.toStdString();
        const ScriptedPrompter::Box& box = app.prompter().boxes().first();
        EXPECT_EQ(box.title, c.title) << c.path.toStdString();
        EXPECT_EQ(box.icon, c.icon) << c.path.toStdString();
        // A foreseen cause is the whole text of its box. The unexpected-error box puts text of its
        // own in front, so only the ending is compared there.
        EXPECT_TRUE(c.title == AppContext::appTitle() ? box.text == c.text : box.text.endsWith(c.text))
            << box.text.toStdString();
        // A failed save leaves no file behind at the chosen path.
        EXPECT_FALSE(QFile::exists(c.path)) << c.path.toStdString();
    }
}

// The writer reports what the system said, in the system's words; the box says it in ours.
TEST_F(MduExcelTest, AFailedSaveIsToldInOurWordsWithTheFile) {
    const QString path = app.path(QStringLiteral("a") + xlsx::kExtension);
    // The writer puts a file name before the system's words, and it can be a part inside the
    // workbook instead of the file being saved. The message must still name the path the user
    // chose.
    const QString part = app.path(QStringLiteral("xl/worksheets/sheet1.xml: "));
    struct Case {
        QString why;
        QString told;
    };
    // The reasons are built with qt_error_string, so they carry the wording of the system the test
    // runs on and match whatever its language is.
    const Case cases[] = {
        {part + qt_error_string(ENOSPC), QStringLiteral("ディスクの空き容量が不足しているため、'%1' を保存できません。")},
        {path + QStringLiteral(": ") + qt_error_string(EDQUOT),
         QStringLiteral("ディスクの空き容量が不足しているため、'%1' を保存できません。")},
        {path + QStringLiteral(": ") + qt_error_string(EROFS),
         QStringLiteral("保存先のフォルダ '%1' には書き込みができないため、'a.xlsx' を保存できません。")},
        {path + QStringLiteral(": ") + qt_error_string(EPERM),
         QStringLiteral("保存先のフォルダ '%1' には書き込みができないため、'a.xlsx' を保存できません。")},
        {path + QStringLiteral(": ") + qt_error_string(EACCES),
         QStringLiteral("保存先のフォルダ '%1' には書き込みができないため、'a.xlsx' を保存できません。")},
        {QStringLiteral("Write error"), QStringLiteral("Write error (%1)")},
    };
    const QString folder = QFileInfo(path).absolutePath();
    for (const Case& c : cases) {
        // Messages about a folder that takes no files name the folder in place of %1; the others
        // name the whole path.
        const QString told = c.told.arg(c.told.contains(QStringLiteral("フォルダ '")) ? folder : path);
        EXPECT_EQ(WorkbookSaveFailure(c.why, path), told) << c.why.toStdString();
        // For an unknown reason the cause is empty, which tells it apart from one the user can
        // mend, while WorkbookSaveFailure still returns the raw words with the path in brackets.
        EXPECT_EQ(WorkbookSaveCause(c.why, path), c.why == QStringLiteral("Write error") ? QString() : told)
            << c.why.toStdString();
    }
    // A missing folder comes first: although the reason given says the disk is full, the message
    // is about the folder.
    EXPECT_EQ(WorkbookSaveFailure(part + qt_error_string(ENOSPC), app.path(QStringLiteral("gone/a.xlsx"))),
              QStringLiteral("保存先のフォルダが見つからないため、'%1' を保存できません。")
                  .arg(app.path(QStringLiteral("gone/a.xlsx"))));
}

TEST_F(MduExcelTest, APictureSitsAtTheRangeOnePointLowerThanIt) {
    // A PNG header is all the routine reads of the picture: 40 × 20 pixels.
    QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    png.append(8, '\0');
    // The signature, the chunk length and the chunk type take 8 + 4 + 4 = 16 bytes, so the width
    // starts at byte 16 and the height at byte 20, both with the highest byte first.
    qToBigEndian<quint32>(40, reinterpret_cast<uchar*>(png.data()) + 16);
    qToBigEndian<quint32>(20, reinterpret_cast<uchar*>(png.data()) + 20);
    const QString file = app.path(QStringLiteral("ryakuzu.png"));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();

    OutputBook out;
    Sheet& sheet = out.page.sheet();
    sheet.rowHeights[3] = 20;
    sheet.rowHeights[4] = 21;    // B3:B4 is 41 points high: the picture 40 high and 80 wide
    sheet.columnWidths[2] = 10;  // 70 pixels = 52.5 points
    // The template brings shapes of its own, so the picture is checked as one more than before.
    const qsizetype before = sheet.shapes.size();
    InsertPicture(out.excel, out.page, QStringLiteral("B3:B4"), file);
    ASSERT_EQ(sheet.shapes.size(), before + 1);
    const Shape& picture = sheet.shapes.last();
    EXPECT_EQ(picture.kind, Shape::Kind::Picture);
    // The shape holds only a reference to its image; the book keeps the bytes of the file
    // unchanged, together with the extension.
    EXPECT_EQ(out.book->media(picture.media).extension, QStringLiteral("png"));
    EXPECT_EQ(out.book->media(picture.media).data, png);
    EXPECT_EQ(picture.anchor.fromRow, 3);
    EXPECT_EQ(picture.anchor.fromCol, 2);
    EXPECT_EQ(picture.anchor.toRow, 4);
    // The picture starts at the top of row 3 and is 40 points high. Row 3 takes 20 of them, which
    // leaves 20 in row 4, one point short of that row's 21.
    EXPECT_DOUBLE_EQ(picture.anchor.toRowOffset, 20);
    EXPECT_EQ(picture.anchor.toCol, 3);
    // Twice as wide as high, like its 40 × 20 pixels, the picture is 80 points wide. Column B
    // takes 52.5 of them, so it ends 27.5 points into column C.
    EXPECT_DOUBLE_EQ(picture.anchor.toColOffset, 80 - 52.5);

    // A file that is not there, an empty path and an unknown range each leave the sheet without a
    // new shape and raise nothing.
    for (const QString& bad : {app.path(QStringLiteral("none.png")), QString()}) {
        InsertPicture(out.excel, out.page, QStringLiteral("B3"), bad);
        InsertPicture(out.excel, out.page, QStringLiteral("F_NONE"), file);
    }
    EXPECT_EQ(sheet.shapes.size(), before + 1);
}
