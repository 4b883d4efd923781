// The printed price reconciliation: its pages filled from the texts the screen shows.

#include "core/reports/forms/FormChosei.h"

#include "core/platform/text/Cp932.h"
#include "core/reports/MduPrint.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace pel {

namespace chosei {

namespace {

// A place one column unit wide holds about 1.3 bytes of 9-point text on a line (13 in a column ten
// digits wide, less its padding); a line is 13 points high.
constexpr double kBytesPerUnit = 1.3;
constexpr int kPadding = 2;
constexpr double kLine = 13;

// Gives the row of the place the height of the lines its text takes, when its form's height is
// less. The page is fitted to its paper, so a taller row never pushes the page's foot off it.
void growToFit(const CrfFormPtr& form, const QString& field, const QString& text) {
    Workbook& book = *form->book;
    const std::optional<CellArea> area = book.resolveName(field, 0);
    if (!area || text.isEmpty())
        return;
    Sheet& sheet = book.sheet(0);
    double width = 0;
    for (int c = area->col1; c <= area->col2; ++c)
        width += sheet.columnWidths.value(c, 8.43);
    const double needed = linesIn(text, width) * kLine + 4;
    double height = 0;
    for (int r = area->row1; r <= area->row2; ++r)
        height += sheet.rowHeights.value(r, 15);
    if (needed > height)
        sheet.rowHeights[area->row2] = sheet.rowHeights.value(area->row2, 15) + needed - height;
}

void set(const CrfFormPtr& form, const QString& field, const QString& text, bool grow = false) {
    SetCrfField(form, field, text);
    if (grow)
        growToFit(form, field, text);
}

}  // namespace

QList<int> pageRows(int rowCount) {
    QList<int> pages;
    int left = std::max(0, rowCount);
    while (left > kLastRows) {
        // The last page keeps a row at least: its figures close the list they follow.
        const int taken = std::min(left - 1, kContinuedRows);
        pages << taken;
        left -= taken;
    }
    pages << left;
    return pages;
}

int linesIn(const QString& text, double width) {
    const int perLine = std::max(1, int(std::floor(width * kBytesPerUnit)) - kPadding);
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    int lines = 0;
    for (const QString& paragraph : text.split(breaks))
        lines += std::max(1, (cp932::byteLength(paragraph) + perLine - 1) / perLine);
    return lines;
}

void printPages(const Printed& printed, qint32 ePrintMode) {
    const QList<int> pages = pageRows(int(printed.rows.size()));
    qsizetype next = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        const bool last = p == pages.size() - 1;
        CrfFormPtr form;
        PrintCrfPage(form, crfFormPath(last ? lastStem() : continuedStem()), ePrintMode, 0, 0, 0, true, QString());
        set(form, kTitle, printed.title);
        set(form, kPage, QStringLiteral("%1／%2").arg(p + 1).arg(pages.size()));
        for (int i = 0; i < caseColumns().size(); ++i)
            set(form, caseColumns()[i], printed.caseTexts.value(i), true);
        set(form, kGuide, printed.guide);
        set(form, kChimoku, printed.chimoku);
        for (int r = 1; r <= pages[p]; ++r, ++next) {
            const QStringList& row = printed.rows[next];
            for (int c = 1; c <= kColumns; ++c)
                set(form, rowField(c, r), row.value(c - 1), c <= 2);
        }
        if (last) {
            for (int i = 0; i < figures().size(); ++i)
                set(form, figures()[i].field, printed.figureTexts.value(i));
            set(form, kRiyu, printed.riyu, true);
            set(form, kBikou, printed.bikou, true);
        }
        FlushCrfPage(form, ePrintMode);
    }
}

}  // namespace chosei

}  // namespace pel
