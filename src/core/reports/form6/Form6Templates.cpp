// The templates of the survey form 6-1 and the criteria forms 6-2 and 6-4, laid out from the same
// tables the pages are filled from, so that every name a page writes is on its template.

#include "core/reports/form6/Form6Templates.h"

#include "core/records/MduPelvaro.h"
#include "core/reports/form6/Form6Report.h"

#include <QSet>
#include <QSizeF>

#include <algorithm>
#include <cmath>

namespace pel {

using namespace form6;

namespace {

const QStringList kRanks{"優る", "やや優る", "普通", "やや劣る", "劣る"};

}  // namespace

namespace form6 {

int addStyle(TemplateBuilder& b, bool bold, double size, HAlign align, bool border) {
    CellStyle style;
    style.fontName = QStringLiteral("ＭＳ 明朝");
    style.bold = bold;
    style.fontSize = size;
    style.hAlign = align;
    style.vAlign = VAlign::Center;
    style.wrap = true;
    style.shrinkToFit = !bold;
    if (border)
        style.left = style.right = style.top = style.bottom = BorderLine::Thin;
    return b.book().addStyle(style);
}

// Frames every cell of the area with the style and merges it when it is wider than one cell.
void box(TemplateBuilder& b, int row, int col1, int col2, int style, const QString& text) {
    for (int c = col1; c <= col2; ++c)
        b.sheet().setStyle(row, c, style);
    if (!text.isEmpty())
        b.sheet().setText(row, col1, text);
    if (col2 > col1)
        b.merge(row, col1, row, col2);
}

QString cells(int row, int col1, int col2) {
    return col1 == col2 ? cellAddress(row, col1) : cellAddress(row, col1) + QLatin1Char(':') + cellAddress(row, col2);
}

void pageSetup(TemplateBuilder& b, int lastRow, int lastCol) {
    PageSetup& page = b.sheet().pageSetup;
    page.paperSize = 9;
    page.orientation = PageSetup::Orientation::Landscape;
    page.fitToPage = true;
    page.fitWidth = 1;
    page.fitHeight = 1;
    page.leftMargin = page.rightMargin = 0.4;
    page.topMargin = page.bottomMargin = 0.5;
    page.centerHorizontally = true;
    b.sheet().printArea = CellArea{-1, 1, 1, lastRow, lastCol};
}

namespace {

// The points a column of `width` characters may take at 100 %. A character is the digit of the
// workbook's default font (ＭＳ 明朝 11 pt) as each spreadsheet has it: the report draws it 8 pixels
// wide (6 points), a spreadsheet that puts a wider face in its place up to 7 points. The papers
// are laid out for the widest, so that every spreadsheet breaks the sheet where the report does.
double columnPoints(double width) {
    return width * 7;
}

}  // namespace

void twoPaperSetup(TemplateBuilder& b, int firstEnd, int lastRow, int lastCol, const QList<int>& titleRows) {
    pel::Sheet& sheet = b.sheet();
    PageSetup& page = sheet.pageSetup;
    page.paperSize = 8;
    page.orientation = PageSetup::Orientation::Landscape;
    page.fitToPage = false;
    page.leftMargin = page.rightMargin = 0.4;
    page.topMargin = page.bottomMargin = 0.5;
    page.centerHorizontally = true;
    const QSizeF a3(1190.55, 841.89);
    const double roomW = a3.width() - 72 * (page.leftMargin + page.rightMargin);
    const double roomH = a3.height() - 72 * (page.topMargin + page.bottomMargin);
    double width = 0;
    for (int c = 1; c <= lastCol; ++c)
        width += columnPoints(sheet.columnWidths.value(c, sheet.defaultColumnWidth));
    const auto rowHeight = [&](int r) { return sheet.rowHeights.value(r, sheet.defaultRowHeight); };
    // The height of the rows first to last with every row but the titles grown by the factor.
    const auto height = [&](int first, int last, double factor) {
        double sum = 0;
        for (int r = first; r <= last; ++r)
            sum += titleRows.contains(r) ? rowHeight(r) : rowHeight(r) * factor;
        return sum;
    };
    // A hair under the exact fit: spreadsheets round each column to whole pixels.
    constexpr double kSlack = 0.985;
    const double across = std::min(1.0, roomW / width) * kSlack;
    // A sheet short enough keeps both parts on one paper, the second title giving way to a gap.
    const bool onePaper = height(1, lastRow, 1) * across <= roomH * kSlack;
    if (onePaper) {
        sheet.rowHeights[firstEnd + 1] = 12;
        for (int c = 1; c <= lastCol; ++c)
            sheet.setValue(firstEnd + 1, c, QVariant());
    }
    // The rows one paper holds: both parts, or the taller.
    const auto tallest = [&](double factor) {
        return onePaper ? height(1, lastRow, factor)
                        : std::max(height(1, firstEnd, factor), height(firstEnd + 1, lastRow, factor));
    };
    page.scale = int(std::floor(std::min(across, roomH * kSlack / tallest(1)) * 100));
    const double room = roomH * kSlack / (page.scale / 100.0);
    double low = 1, high = 2;
    if (tallest(high) > room) {
        for (int i = 0; i < 30; ++i) {
            const double mid = (low + high) / 2;
            (tallest(mid) > room ? high : low) = mid;
        }
    } else {
        low = high;
    }
    for (int r = 1; r <= lastRow; ++r) {
        if (!titleRows.contains(r))
            sheet.rowHeights[r] = std::floor(rowHeight(r) * low * 4) / 4;
    }
    sheet.printArea = CellArea{-1, 1, 1, lastRow, lastCol};
    sheet.rowBreaks.clear();
    if (!onePaper)
        sheet.rowBreaks.append(firstEnd);
}

}  // namespace form6

namespace {

// ---- Form 6-4 --------------------------------------------------------------------------------------

// Whether the item has cells on the template (the ordinary or the suburban one).
bool onTemplate(UseRule rule, bool bSuburban) {
    switch (rule) {
    case UseRule::NotSuburban: return !bSuburban;
    case UseRule::OnlySuburban: return bSuburban;
    default: return true;
    }
}

// Condition and item in the first two columns, then two cells per rank: a single value spans
// both, a range puts its start in the first and its end in the second.
void buildKijunChiiki(TemplateBuilder& b, qint32 eChiikiKbn, bool bSuburban) {
    const int title = addStyle(b, true, 14, HAlign::Center, false);
    const int head = addStyle(b, true, 10, HAlign::Center, true);
    const int text = addStyle(b, false, 9, HAlign::Left, true);
    const int value = addStyle(b, false, 9, HAlign::Center, true);
    const int lastCol = 2 + 2 * kRanks.size();
    box(b, 1, 1, lastCol, title, QStringLiteral("地域格差認定基準表（%1）").arg(GetChiikiKbnName(qint16(eChiikiKbn))));
    box(b, 2, 1, 2, head, QStringLiteral("用途"));
    box(b, 2, 3, 8, value);
    b.defineName(QStringLiteral("F_YOUTO_NAME"), cells(2, 3, 8));
    box(b, 4, 1, 1, head, QStringLiteral("条件"));
    box(b, 4, 2, 2, head, QStringLiteral("項目"));
    for (int r = 0; r < kRanks.size(); ++r)
        box(b, 4, 3 + 2 * r, 4 + 2 * r, head, kRanks[r]);
    b.sheet().columnWidths[1] = 14;
    b.sheet().columnWidths[2] = 34;
    for (int c = 3; c <= lastCol; ++c)
        b.sheet().columnWidths[c] = 9;
    int row = 4;
    for (const ChiikiItem& item : chiikiItems(eChiikiKbn)) {
        if (!onTemplate(item.use, bSuburban))
            continue;
        ++row;
        b.sheet().rowHeights[row] = 30;
        box(b, row, 1, 1, text, item.jyoken);
        box(b, row, 2, 2, text, item.komoku);
        for (int c = 3; c <= lastCol; ++c)
            b.sheet().setStyle(row, c, value);
        for (const CriteriaCell& cell : criteriaCells(item.kind, item.base)) {
            const int first = 3 + 2 * (cell.rank - 1);
            const int col1 = cell.part == 2 ? first + 1 : first;
            const int col2 = cell.part == 0 ? first + 1 : col1;
            b.defineName(cell.name, cells(row, col1, col2), true);
        }
    }
    pageSetup(b, row, lastCol);
}

// ---- Form 6-2 --------------------------------------------------------------------------------------

constexpr int kBlock = 4;  // cells per compared land

// The first column of compared land c's block.
int blockColumn(int firstBlock, int c) {
    return firstBlock + kBlock * (c - 1);
}

void kobetsuHeader(TemplateBuilder& b, qint32 eChiikiKbn, int firstBlock, int head, int value, int title) {
    const int lastCol = blockColumn(firstBlock, 3) + kBlock - 1;
    box(b, 1, 1, lastCol, title, QStringLiteral("個別格差認定基準表（%1）").arg(GetChiikiKbnName(qint16(eChiikiKbn))));
    if (kobetsuYouto(eChiikiKbn) != KobetsuYouto::Never) {
        box(b, 2, 1, 1, head, QStringLiteral("用途"));
        box(b, 2, 2, firstBlock + 3, value);
        b.defineName(QStringLiteral("F_YOUTO_NAME"), cells(2, 2, firstBlock + 3));
    }
    box(b, 4, 1, firstBlock - 1, head, QStringLiteral("比較地"));
    for (int c = 1; c <= 3; ++c) {
        const int col = blockColumn(firstBlock, c);
        box(b, 4, col, col + kBlock - 1, value);
        b.defineName(QStringLiteral("F_FUGOU_%1").arg(c), cells(4, col, col + kBlock - 1));
    }
    for (int c = firstBlock; c <= lastCol; ++c)
        b.sheet().columnWidths[c] = 9;
}

void buildKijunKobetsu(TemplateBuilder& b, qint32 eChiikiKbn) {
    const int title = addStyle(b, true, 14, HAlign::Center, false);
    const int head = addStyle(b, true, 10, HAlign::Center, true);
    const int text = addStyle(b, false, 9, HAlign::Left, true);
    const int value = addStyle(b, false, 9, HAlign::Center, true);
    const int firstBlock = 3;
    kobetsuHeader(b, eChiikiKbn, firstBlock, head, value, title);
    b.sheet().columnWidths[1] = 14;
    b.sheet().columnWidths[2] = 34;
    int lastRow = 4;
    for (const KobetsuRow& row : kobetsuRows(eChiikiKbn)) {
        // Rows that share a number by use share their sheet row.
        const int r = 4 + row.n;
        lastRow = std::max(lastRow, r);
        b.sheet().rowHeights[r] = 30;
        if (b.sheet().cell(r, 2).value.isValid() && row.content != KobetsuContent::MikomPart2 &&
            row.content != KobetsuContent::MikomPart3)
            continue;
        const QString caption = b.sheet().cell(r, 2).value.isValid()
                                    ? b.sheet().cell(r, 2).value.toString() + QStringLiteral("・") + row.komoku
                                    : row.komoku;
        box(b, r, 1, 1, text, row.jyoken);
        box(b, r, 2, 2, text, caption);
        for (int c = 1; c <= 3; ++c) {
            const int col = blockColumn(firstBlock, c);
            const QString n = QString::number(row.n);
            for (int k = 0; k < kBlock; ++k)
                b.sheet().setStyle(r, col + k, value);
            const auto name = [&](const QString& stem, int col1, int col2) {
                b.defineName(stem + QString::number(c), cells(r, col1, col2), true);
            };
            switch (row.content) {
            case KobetsuContent::Value1:
            case KobetsuContent::Value2:
            case KobetsuContent::Height: name(QStringLiteral("F_DATA%1_").arg(n), col, col + 3); break;
            case KobetsuContent::Range:
                name(QStringLiteral("F_DATA%1_1_").arg(n), col, col + 1);
                name(QStringLiteral("F_DATA%1_2_").arg(n), col + 2, col + 3);
                break;
            case KobetsuContent::MikomPart1: name(QStringLiteral("F_DATA%1_1_").arg(n), col, col + 1); break;
            case KobetsuContent::MikomPart2: name(QStringLiteral("F_DATA%1_2_").arg(n), col + 2, col + 2); break;
            case KobetsuContent::MikomPart3: name(QStringLiteral("F_DATA%1_3_").arg(n), col + 3, col + 3); break;
            case KobetsuContent::Circles:
                for (int g = 1; g <= row.words.size(); ++g) {
                    b.sheet().setText(r, col + g - 1, row.words[g - 1]);
                    b.defineShape(QStringLiteral("F_CIR%1_%2_%3").arg(n).arg(g).arg(c), cellAddress(r, col + g - 1));
                }
                break;
            case KobetsuContent::Sidewalk:
            case KobetsuContent::Hazard: {
                // A mark on "有" with the value beside it, or a mark on "無".
                const QString mark = row.content == KobetsuContent::Sidewalk ? QStringLiteral("F_CIR%1_%2_%3")
                                                                             : QStringLiteral("F_DATA%1_%2_%3");
                const int second = row.content == KobetsuContent::Sidewalk ? 2 : 3;
                b.sheet().setText(r, col, QStringLiteral("有"));
                b.defineShape(mark.arg(n).arg(1).arg(c), cellAddress(r, col));
                name(row.content == KobetsuContent::Sidewalk ? QStringLiteral("F_DATA%1_").arg(n)
                                                             : QStringLiteral("F_DATA%1_2_").arg(n),
                     col + 1, col + 2);
                b.sheet().setText(r, col + 3, QStringLiteral("無"));
                b.defineShape(mark.arg(n).arg(second).arg(c), cellAddress(r, col + 3));
                break;
            }
            }
        }
    }
    pageSetup(b, lastRow, blockColumn(firstBlock, 3) + kBlock - 1);
}

// The villa's free items: the condition, the heading item and the item of the first compared
// land, then one value per compared land.
void buildKijunKobetsuBessou(TemplateBuilder& b) {
    const int title = addStyle(b, true, 14, HAlign::Center, false);
    const int head = addStyle(b, true, 10, HAlign::Center, true);
    const int text = addStyle(b, false, 9, HAlign::Left, true);
    const int value = addStyle(b, false, 9, HAlign::Center, true);
    const int firstBlock = 4;
    kobetsuHeader(b, 2, firstBlock, head, value, title);
    b.sheet().columnWidths[1] = 14;
    b.sheet().columnWidths[2] = 18;
    b.sheet().columnWidths[3] = 24;
    int lastRow = 4;
    for (const VillaBlock& block : villaBlocks()) {
        for (int i = block.first; i < block.first + kVillaBlockRows; ++i) {
            const int r = 4 + i;
            lastRow = r;
            b.sheet().rowHeights[r] = 22;
            box(b, r, 1, 1, text, i == block.first ? block.jyoken : QString());
            box(b, r, 2, 2, text);
            box(b, r, 3, 3, text);
            b.defineName(QStringLiteral("F_KOMOKU%1_1").arg(i), cellAddress(r, 2));
            b.defineName(QStringLiteral("F_KOMOKU%1_2").arg(i), cellAddress(r, 3));
            for (int c = 1; c <= 3; ++c) {
                const int col = blockColumn(firstBlock, c);
                box(b, r, col, col + kBlock - 1, value);
                b.defineName(QStringLiteral("F_DATA%1_%2").arg(i).arg(c), cells(r, col, col + kBlock - 1));
            }
        }
    }
    pageSetup(b, lastRow, blockColumn(firstBlock, 3) + kBlock - 1);
}

// ---- Form 6-1 --------------------------------------------------------------------------------------

// Per compared land: five content cells, six scale cells, the differential.
constexpr int kSurveyContent = 5;
constexpr int kSurveyScale = 6;
constexpr int kSurveyBlock = kSurveyContent + kSurveyScale + 1;

// A content place of a 6-1 row: a cell (a part the row writes) or a choice circle over a printed
// word. Names are stems; the column's number follows.
struct ContentSlot {
    QString stem;
    bool shape = false;
    QString word = {};
};

QString partStem(const SurveyRow& row, const SurveyPart& part) {
    return part.cell.isEmpty() ? QStringLiteral("F_DATA%1_").arg(row.n)
                               : QStringLiteral("F_DATA%1_%2_").arg(QString::number(row.n), part.cell);
}

QString circleStem(const SurveyRow& row, qint32 k) {
    return QStringLiteral("F_DATA%1_%2_").arg(row.n).arg(k);
}

// The row's content places from left to right, as its content kind writes them.
QList<ContentSlot> contentSlots(const SurveyRow& row) {
    QList<ContentSlot> places;
    const auto add = [&](const ContentSlot& slot) {
        for (const ContentSlot& known : places) {
            if (known.stem == slot.stem)
                return;
        }
        places << slot;
    };
    const auto parts = [&](const QList<SurveyPart>& list) {
        for (const SurveyPart& part : list)
            add({partStem(row, part)});
    };
    switch (row.content) {
    case SurveyContent::Parts:
    case SurveyContent::StandardRanked: parts(row.parts); break;
    case SurveyContent::Choice:
        for (qint32 k = 1; k <= row.choices.size(); ++k)
            add({circleStem(row, k), true, row.choices[k - 1]});
        break;
    case SurveyContent::Division:
        parts(row.parts);
        for (const SurveyMark& mark : row.marks) {
            if (mark.circle > 0) {
                const QString word = !mark.word.isEmpty() ? mark.word
                                     : mark.anyText      ? QStringLiteral("有")
                                                         : QStringLiteral("無");
                add({circleStem(row, mark.circle), true, word});
            }
            parts(mark.parts);
        }
        break;
    case SurveyContent::PriceLevel:
        for (const SurveyPart& part : row.parts) {
            const qint32 k = part.cell.toInt();
            add({circleStem(row, k), true, k >= 1 && k <= row.choices.size() ? row.choices[k - 1] : QString()});
        }
        break;
    case SurveyContent::Corner:
    case SurveyContent::HighVoltage:
    case SurveyContent::RoadCount:
    case SurveyContent::SharedRoads: add({QStringLiteral("F_DATA%1_").arg(row.n)}); break;
    }
    return places;
}

// Three compared lands side by side would print too small to read: a sheet is laid out in two
// parts, compared lands 1 and 2, then land 3, each with the rows' captions, and prints them on a
// paper each, or both on one when the sheet is short (twoPaperSetup).
constexpr int kKobetsuPartLands[2][2] = {{1, 2}, {3, 0}};

void buildKobetsu(TemplateBuilder& b, qint32 eChiikiKbn, bool bSuburban) {
    const int title = addStyle(b, true, 14, HAlign::Center, false);
    const int head = addStyle(b, true, 9, HAlign::Center, true);
    const int text = addStyle(b, false, 8, HAlign::Left, true);
    const int value = addStyle(b, false, 8, HAlign::Center, true);
    const int first = 3;
    const int lastCol = first + 2 * kSurveyBlock - 1;
    const auto block = [&](int c) { return first + (c == 2 ? kSurveyBlock : 0); };
    b.sheet().columnWidths[1] = 12;
    b.sheet().columnWidths[2] = 22;
    for (int c = first; c <= lastCol; ++c) {
        // The rank words ("相当に劣る") want wider cells than the contents.
        const int inBlock = (c - first) % kSurveyBlock;
        b.sheet().columnWidths[c] = inBlock >= kSurveyContent && inBlock < kSurveyContent + kSurveyScale ? 8.5 : 5.5;
    }
    // Rows that share a number (one per use) share their places; each place is named once.
    QSet<QString> named;
    const auto name = [&](const QString& full, int row, int col1, int col2) {
        if (!named.contains(full)) {
            named.insert(full);
            b.defineName(full, cells(row, col1, col2), true);
        }
    };
    const auto shape = [&](const QString& full, int row, int col) {
        if (!named.contains(full)) {
            named.insert(full);
            b.defineShape(full, cellAddress(row, col));
        }
    };
    const QList<SurveyRow>& rows = surveyRows(eChiikiKbn, bSuburban);
    QList<int> titleRows;
    int r = 0;
    int firstEnd = 0;
    for (int part = 0; part < 2; ++part) {
        QList<int> lands;
        for (int c : kKobetsuPartLands[part]) {
            if (c > 0)
                lands << c;
        }
        r += 1;
        titleRows << r;
        // The title over the lands of the part.
        box(b, r, 1, block(lands.last()) + kSurveyBlock - 1, title,
            QStringLiteral("個別的要因調査票及び算定表（%1）").arg(GetChiikiKbnName(qint16(eChiikiKbn))));
        b.sheet().rowHeights[r] = 30;
        // A header of the compared lands: the use name (in the first part), then symbol and location
        // per column.
        const auto header = [&](int band) {
            if (part == 0) {
                r += 1;
                box(b, r, 1, 2, head, QStringLiteral("用途"));
                box(b, r, first, first + kSurveyBlock - 1, value);
                b.defineName(band == 1 ? QStringLiteral("F_YOUTO_NAME") : QStringLiteral("F_YOUTO_NAME2"),
                             cells(r, first, first + kSurveyBlock - 1));
            }
            for (const char* caption : {"符号", "所在"}) {
                r += 1;
                box(b, r, 1, 2, head, QString::fromUtf8(caption));
                for (int c : lands) {
                    box(b, r, block(c), block(c) + kSurveyBlock - 1, value);
                    const QString stem = QString::fromUtf8(caption) == QStringLiteral("符号")
                                             ? QStringLiteral("F_FUGOU%1_%2")
                                             : QStringLiteral("F_SHOZAI%1_%2");
                    b.defineName(stem.arg(band).arg(c), cells(r, block(c), block(c) + kSurveyBlock - 1));
                }
            }
            r += 1;
        };
        header(1);
        qint32 lastN = 0;
        for (const SurveyRow& row : rows) {
            const QString n = QString::number(row.n);
            if (row.n != lastN) {
                if (row.n == surveySecondFrom(eChiikiKbn) && surveySecondHeader(eChiikiKbn))
                    header(2);
                r += 1;
                b.sheet().rowHeights[r] = row.content == SurveyContent::HighVoltage ? 28 : !row.altScale.isEmpty() ? 26 : 20;
                if (row.content == SurveyContent::SharedRoads) {
                    // The number of roads of the sheet, before the words it completes.
                    box(b, r, 1, 1, value);
                    if (part == 0)
                        name(QStringLiteral("F_DATA%1_0").arg(n), r, 1, 1);
                    box(b, r, 2, 2, text, QStringLiteral("方路"));
                } else {
                    box(b, r, 1, 1, text, row.jyoken);
                    box(b, r, 2, 2, text, row.komoku);
                }
            }
            lastN = row.n;
            const QList<ContentSlot> places = contentSlots(row);
            qint32 lastPart = -1;
            for (qint32 i = 0; i < places.size(); ++i) {
                if (!places[i].shape)
                    lastPart = i;
            }
            for (int c : lands) {
                const int col = block(c);
                for (int k = 0; k < kSurveyBlock; ++k)
                    b.sheet().setStyle(r, col + k, value);
                // Each place one cell; the last cell to write takes the cells left over.
                int at = col;
                for (qint32 i = 0; i < places.size(); ++i) {
                    const ContentSlot& slot = places[i];
                    const QString full = slot.stem + QString::number(c);
                    if (slot.shape) {
                        b.sheet().setText(r, at, slot.word);
                        shape(full, r, at);
                        at += 1;
                    } else {
                        const int width = i == lastPart ? 1 + kSurveyContent - int(places.size()) : 1;
                        name(full, r, at, at + width - 1);
                        at += width;
                    }
                }
                for (int g = 1; g <= row.scale.size(); ++g) {
                    if (row.scale[g - 1].isEmpty())
                        continue;
                    const int place = col + kSurveyContent + g - 1;
                    const QString alt = g <= row.altScale.size() ? row.altScale[g - 1] : QString();
                    b.sheet().setText(r, place, alt.isEmpty() ? row.scale[g - 1] : row.scale[g - 1] + u'\n' + alt);
                    shape(QStringLiteral("F_CIR%1_%2_%3").arg(n).arg(g).arg(c), r, place);
                }
                name(QStringLiteral("F_KAKUSA%1_%2").arg(n).arg(c), r, col + kSurveyBlock - 1, col + kSurveyBlock - 1);
            }
            if (row.total > 0) {
                r += 1;
                box(b, r, 1, 2, head, row.jyoken + QStringLiteral("計"));
                for (int c : lands) {
                    const int at = block(c) + kSurveyBlock - 1;
                    box(b, r, block(c), at - 1, value);
                    box(b, r, at, at, value);
                    b.defineName(QStringLiteral("F_TOTALKAKUSA%1_%2").arg(row.total).arg(c), cellAddress(r, at));
                }
            }
        }
        // A sheet of one header band carries its second use title at its foot.
        if (!surveySecondHeader(eChiikiKbn) && part == 0) {
            r += 1;
            box(b, r, 1, 2, head, QStringLiteral("用途"));
            box(b, r, first, first + kSurveyBlock - 1, value);
            b.defineName(QStringLiteral("F_YOUTO_NAME2"), cells(r, first, first + kSurveyBlock - 1));
        }
        for (const char* caption : {"総合格差", "格差修正率"}) {
            r += 1;
            box(b, r, 1, 2, head, QString::fromUtf8(caption));
            for (int c : lands) {
                const int at = block(c) + kSurveyBlock - 1;
                box(b, r, block(c), at - 1, value);
                box(b, r, at, at, value);
                const QString stem = QString::fromUtf8(caption) == QStringLiteral("総合格差")
                                         ? QStringLiteral("F_TOTALKAKUSA_%1")
                                         : QStringLiteral("F_KAKUSA_REV_%1");
                b.defineName(stem.arg(c), cellAddress(r, at));
            }
        }
        if (part == 0)
            firstEnd = r;
    }
    twoPaperSetup(b, firstEnd, r, lastCol, titleRows);
}

void addForm(TemplateSet& set, qint32 eForm, qint32 eChiikiKbn, bool bSuburban,
             std::function<void(TemplateBuilder&)> build) {
    const std::optional<form6::Sheet> sheet = templateOf(eForm, eChiikiKbn, bSuburban);
    set.add(templateWorkbookFolder(), sheet->stem, std::move(build), sheet->sheet);
}

}  // namespace

void addForm6Templates(TemplateSet& set) {
    for (qint32 kind = 1; kind <= 8; ++kind)
        addForm(set, kKobetsu, kind, false, [kind](TemplateBuilder& b) { buildKobetsu(b, kind, false); });
    addForm(set, kKobetsu, 3, true, [](TemplateBuilder& b) { buildKobetsu(b, 3, true); });
    for (qint32 kind = 1; kind <= 8; ++kind) {
        if (kind == 2)
            addForm(set, kKijunKobetsu, kind, false, [](TemplateBuilder& b) { buildKijunKobetsuBessou(b); });
        else
            addForm(set, kKijunKobetsu, kind, false, [kind](TemplateBuilder& b) { buildKijunKobetsu(b, kind); });
    }
    for (qint32 kind = 1; kind <= 8; ++kind)
        addForm(set, kKijunChiiki, kind, false, [kind](TemplateBuilder& b) { buildKijunChiiki(b, kind, false); });
    addForm(set, kKijunChiiki, 3, true, [](TemplateBuilder& b) { buildKijunChiiki(b, 3, true); });
}

}  // namespace pel
