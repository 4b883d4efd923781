// The templates of forms 3, 4-1 and 4-2, laid out from the name tables the fillers write.

#include "core/reports/form6/Form6Templates.h"
#include "core/reports/forms/HijunForms.h"

namespace pel {

using namespace form6;

namespace {

// Frames the cells of one row with the style, without merging them.
void frame(TemplateBuilder& b, int row, int col1, int col2, int style) {
    // Both end columns are included.
    for (int c = col1; c <= col2; ++c)
        b.sheet().setStyle(row, c, style);
}

// A slot pattern for defineSlots: the name with its last number left to the slot.
QString slotPattern(const QString& prefix) {
    // The marker is joined with + after the prefix is complete, so an earlier arg() cannot fill
    // it: "F_NUMBER_1" becomes "F_NUMBER_1_%1".
    return prefix + QStringLiteral("_%1");
}

// ---- Form 3 --------------------------------------------------------------------------------------

// Each comparable takes three cells: numerator, "／", denominator; a single value spans all three.
constexpr int kForm3Label = 1;
constexpr int kForm3First = 2;
constexpr int kForm3Width = 3;
// The standard land's row, the rows of the lines and the reason's row.
const int kForm3PanelRows = int(form3::kLines.size()) + 2;

// The first column of comparable c, counted from 1: 2, 5, 8 and 11.
int form3Column(int c) {
    return kForm3First + kForm3Width * (c - 1);
}

void buildForm3(TemplateBuilder& b) {
    using namespace form3;
    const int title = addStyle(b, true, 14, HAlign::Center, false);
    const int head = addStyle(b, true, 10, HAlign::Center, true);
    const int value = addStyle(b, false, 10, HAlign::Center, true);
    const int amount = addStyle(b, false, 10, HAlign::Right, true);
    const int note = addStyle(b, false, 9, HAlign::Left, true);
    // The last comparable starts in column 11 and is three wide, so the form ends in column 13.
    const int lastCol = form3Column(kColumns) + kForm3Width - 1;
    box(b, 1, 1, lastCol, title, QStringLiteral("取引事例からの比準表"));
    b.sheet().setText(2, 1, QStringLiteral("(様式第３号)"));
    b.sheet().columnWidths[kForm3Label] = 18;
    // The middle cell of each group of three holds only the slash and is narrow: columns 3, 6, 9
    // and 12.
    for (int c = kForm3First; c <= lastCol; ++c)
        b.sheet().columnWidths[c] = (c - kForm3First) % kForm3Width == 1 ? 2 : 9;

    // Declared outside the loop because the page setup needs the last row reached.
    int row = 2;
    for (int p = 1; p <= kPanels; ++p) {
        // A panel takes 13 rows, 11 lines and two more, so the panels start at rows 3 and 16. A
        // line added to kLines moves the second panel down by itself.
        row = 3 + (p - 1) * kForm3PanelRows;
        box(b, row, kForm3Label, kForm3Label, head, QStringLiteral("標準地番号"));
        box(b, row, kForm3First, kForm3First + kForm3Width - 1, value);
        b.defineName(panelName(kHyojunFugou, p),
                     cells(row, kForm3First, kForm3First + kForm3Width - 1));
        for (const Line& line : kLines) {
            // Stepping first leaves the standard land's row alone; the lines of panel 1 fill rows
            // 4 to 14.
            ++row;
            // Two lines for the long captions.
            if (line.caption.size() > 10)
                b.sheet().rowHeights[row] = 28;
            box(b, row, kForm3Label, kForm3Label, head, line.caption);
            // Prices right, notes left, the rest centred.
            const int style = line.stem.contains(QStringLiteral("KAKAKU"))  ? amount
                              : line.stem == QStringLiteral("F_JIJYO_NAIYO") ? note
                                                                            : value;
            // The style is laid on the cells of all four comparables at once; prices are
            // recognised by KAKAKU anywhere in the stem.
            frame(b, row, kForm3First, lastCol, style);
            // Stem, panel, then the slot's number: the order must stay that of form3::columnName,
            // or the names would not match.
            const QString prefix = QStringLiteral("%1_%2").arg(line.stem).arg(p);
            if (line.denominator.isEmpty()) {
                // A line without a denominator gives each comparable all three cells; the slots
                // step three columns to the right and no row down.
                b.defineSlots(slotPattern(prefix), cells(row, form3Column(1), form3Column(1) + kForm3Width - 1),
                              kColumns, 0, kForm3Width, true);
                continue;
            }
            // The numerator takes the first cell of each group, and the denominator below the
            // third, with the same step, so the two stay paired around the slash.
            b.defineSlots(slotPattern(prefix), cellAddress(row, form3Column(1)), kColumns, 0, kForm3Width);
            for (int c = 1; c <= kColumns; ++c)
                b.sheet().setText(row, form3Column(c) + 1, QStringLiteral("／"));
            b.defineSlots(slotPattern(QStringLiteral("%1_%2").arg(line.denominator).arg(p)),
                          cellAddress(row, form3Column(1) + 2), kColumns, 0, kForm3Width);
        }
        // The reason follows the last line, in rows 15 and 28.
        ++row;
        b.sheet().rowHeights[row] = 45;
        box(b, row, kForm3Label, kForm3Label, head, QStringLiteral("決定理由の要旨"));
        box(b, row, kForm3First, lastCol, note);
        b.defineName(panelName(kHijunRiyu, p), cells(row, kForm3First, lastCol));
    }
    pageSetup(b, row, lastCol);
}

// ---- Form 4-1 ------------------------------------------------------------------------------------

// Each period column takes five cells: "(", the annual rate, ")", the formula, the factor.
constexpr int kForm41PeriodFirst = 3;
// This width must equal the number of entries in kPeriodCells, since each entry takes one column
// of the period.
constexpr int kForm41PeriodWidth = 5;
constexpr int kForm41FirstRow = 5;

// Periods 1 to 4 start in columns 3, 8, 13 and 18.
int form41Column(int c) {
    return kForm41PeriodFirst + kForm41PeriodWidth * (c - 1);
}

void buildForm41(TemplateBuilder& b) {
    using namespace form41;
    const int title = addStyle(b, true, 14, HAlign::Center, false);
    const int head = addStyle(b, true, 9, HAlign::Center, true);
    const int value = addStyle(b, false, 9, HAlign::Center, true);
    const int amount = addStyle(b, false, 9, HAlign::Right, true);
    // Asking for one period more than there are gives the first column after them, 23, so the
    // total stands in 23 and the adjustment rate in 24.
    const int afterPeriods = form41Column(kPeriods + 1);
    const int lastCol = afterPeriods + 1;
    box(b, 1, 1, lastCol, title, QStringLiteral("時点修正率算定表"));
    b.sheet().setText(2, 1, QStringLiteral("(様式第４号－１)"));
    box(b, 3, 1, 1, head, QStringLiteral("事例番号"));
    box(b, 3, 2, 2, head, QStringLiteral("修正月数"));
    box(b, 4, 1, 2, head);
    for (int c = 1; c <= kPeriods; ++c) {
        box(b, 3, form41Column(c), form41Column(c) + kForm41PeriodWidth - 1, value);
        // The rate's caption spans three columns because the rate stands between its two brackets.
        box(b, 4, form41Column(c), form41Column(c) + 2, head, QStringLiteral("年変動率(%)"));
        box(b, 4, form41Column(c) + 3, form41Column(c) + 3, head, QStringLiteral("算式"));
        box(b, 4, form41Column(c) + 4, form41Column(c) + 4, head, QStringLiteral("修正率"));
    }
    // The slots cover the same five columns as the boxes drawn in the loop above, one period
    // apart.
    b.defineSlots(slotPattern(kHeadStem), cells(3, form41Column(1), form41Column(1) + kForm41PeriodWidth - 1), kPeriods,
                  0, kForm41PeriodWidth);
    box(b, 3, afterPeriods, afterPeriods, head, QStringLiteral("合計"));
    box(b, 3, lastCol, lastCol, head, QStringLiteral("時点修正率"));
    box(b, 4, afterPeriods, lastCol, head);

    b.sheet().columnWidths[1] = 12;
    b.sheet().columnWidths[2] = 9;
    for (int c = 1; c <= kPeriods; ++c) {
        b.sheet().columnWidths[form41Column(c)] = 2;
        b.sheet().columnWidths[form41Column(c) + 1] = 6;
        b.sheet().columnWidths[form41Column(c) + 2] = 2;
        b.sheet().columnWidths[form41Column(c) + 3] = 16;
        b.sheet().columnWidths[form41Column(c) + 4] = 9;
    }
    b.sheet().columnWidths[afterPeriods] = 9;
    b.sheet().columnWidths[lastCol] = 10;

    // Fourteen rows from row 5 end in row 18.
    const int lastRow = kForm41FirstRow + kRows - 1;
    for (int row = kForm41FirstRow; row <= lastRow; ++row) {
        // Number and months are centred; the periods and the results are set to the right.
        frame(b, row, 1, 2, value);
        frame(b, row, kForm41PeriodFirst, lastCol, amount);
    }
    // A stem's place in the list is its column, so reordering the list moves the cells. The slots
    // step one row down and stay in their column.
    for (int i = 0; i < kRowStemsBefore.size(); ++i)
        b.defineSlots(slotPattern(kRowStemsBefore[i]), cellAddress(kForm41FirstRow, 1 + i), kRows, 1, 0);
    for (int c = 1; c <= kPeriods; ++c) {
        for (int i = 0; i < kPeriodCells.size(); ++i) {
            // lbl_1 → lbl_c_r_1; F_BUNSHI → F_BUNSHI_c_r.
            const QString& cell = kPeriodCells[i];
            // A bracket has its side after the row, so the marker goes in the middle: for period
            // 2, "lbl_1" gives "lbl_2_%1_1", as bracketName builds it. The other cells end in the
            // row: "F_BUNSHI" gives "F_BUNSHI_2_%1", as periodName does.
            const QString pattern = cell.startsWith(kBracket)
                                        ? QStringLiteral("%1_%2_").arg(kBracket).arg(c) + QStringLiteral("%1") +
                                              cell.mid(kBracket.size())
                                        : slotPattern(QStringLiteral("%1_%2").arg(cell).arg(c));
            b.defineSlots(pattern, cellAddress(kForm41FirstRow, form41Column(c) + i), kRows, 1, 0);
        }
    }
    for (int i = 0; i < kRowStemsAfter.size(); ++i)
        b.defineSlots(slotPattern(kRowStemsAfter[i]), cellAddress(kForm41FirstRow, afterPeriods + i), kRows, 1, 0);
    pageSetup(b, lastRow, lastCol);
}

// ---- Form 4-2 ------------------------------------------------------------------------------------

void buildForm42(TemplateBuilder& b) {
    using namespace form42;
    const int title = addStyle(b, true, 14, HAlign::Center, false);
    const int head = addStyle(b, true, 10, HAlign::Center, true);
    const int value = addStyle(b, false, 10, HAlign::Center, true);
    const int note = addStyle(b, false, 9, HAlign::Left, true);
    constexpr int lastCol = 6;
    box(b, 1, 1, lastCol, title, QStringLiteral("変動率の認定及び諸変動率の比較表"));
    b.sheet().setText(2, 1, QStringLiteral("(様式第４号－２)"));
    box(b, 3, 1, 1, head, QStringLiteral("期間"));
    // The row has two unlabelled values side by side: F_JITEN in columns 2 to 4 and F_CHIIKI in 5
    // and 6.
    box(b, 3, 2, 4, value);
    b.defineName(kJiten, cells(3, 2, 4));
    box(b, 3, 5, lastCol, value);
    b.defineName(kChiiki, cells(3, 5, lastCol));
    // Row 4 stays empty between the period and the table.
    box(b, 5, 1, 1, head, QStringLiteral("区分"));
    box(b, 5, 2, 2, head, QStringLiteral("変動率(%)"));
    box(b, 5, 3, lastCol, head, QStringLiteral("算定内訳"));
    b.sheet().columnWidths[1] = 18;
    b.sheet().columnWidths[2] = 12;
    for (int c = 3; c <= lastCol; ++c)
        b.sheet().columnWidths[c] = 22;
    // Starts on the heading row and is stepped before each source, so the seven sources fill rows
    // 6 to 12.
    int row = 5;
    for (const Source& source : kSources) {
        ++row;
        b.sheet().rowHeights[row] = 60;
        box(b, row, 1, 1, head, source.caption);
        box(b, row, 2, 2, value);
        // The names come from the source's key and the row from its place in kSources, so
        // reordering the table moves rows without renaming cells.
        b.defineName(QStringLiteral("F_HENDO_") + source.key, cells(row, 2, 2));
        box(b, row, 3, lastCol, note);
        b.defineName(QStringLiteral("F_MEMO_") + source.key, cells(row, 3, lastCol));
    }
    pageSetup(b, row, lastCol);
}

}  // namespace

// The three forms share one folder, so their file names must stay distinct.
void addHijunTemplates(TemplateSet& set) {
    set.add(templateWorkbookFolder(), form3::kFile, buildForm3, form3::kSheet);
    set.add(templateWorkbookFolder(), form41::kFile, buildForm41, form41::kSheet);
    set.add(templateWorkbookFolder(), form42::kFile, buildForm42, form42::kSheet);
}

}  // namespace pel
