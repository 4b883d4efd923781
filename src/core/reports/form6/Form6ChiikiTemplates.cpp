// The templates of form 6-3, laid out from the rows the pages are filled from, so that every name
// a page writes is on its template and every name on it is written by some page.

#include "core/reports/form6/Form6Chiiki.h"
#include "core/reports/form6/Form6Templates.h"

#include "core/records/MduPelvaro.h"

#include <algorithm>
#include <map>

namespace pel {

using namespace form6;

namespace {

// Per area column: six content cells, six scale cells and, for a compared area, the differential.
constexpr int kContent = 6;
constexpr int kScale = 6;
constexpr int kFirst = 3;  // the first column of the blocks
constexpr int kStandardBlock = kContent + kScale;
constexpr int kBlock = kStandardBlock + 1;

// Four areas side by side would print too small to read, so a sheet is laid out in two parts, each
// with the rows' captions and two areas: the standard area beside compared area 1, then compared
// areas 2 and 3; each part prints on a paper of its own, or both on one when the sheet is short
// (twoPaperSetup). The areas of a part, left to right.
constexpr int kPartAreas[2][2] = {{4, 1}, {2, 3}};

// The first sheet column of area column c: the left block (the standard area, compared area 2) or
// the right one (compared areas 1 and 3). The standard area leaves the last cell of its block, a
// compared area's differential, unused.
int blockOf(int c) {
    return c == 1 || c == 3 ? kFirst + kBlock : kFirst;
}
int blockWidth(int c) {
    return c == 4 ? kStandardBlock : kBlock;
}
int lastColumn() {
    return kFirst + 2 * kBlock - 1;
}

// The word printed for a scale or choice entry: the longest of its words ("小|小さい" prints 小さい).
QString printed(const QString& entry) {
    const QStringList words = entry.split(QLatin1Char('|'));
    return *std::max_element(words.cbegin(), words.cend(),
                             [](const QString& a, const QString& b) { return a.size() < b.size(); });
}

struct Styles {
    int title, head, text, value, grey, plain;
};

// What a row puts into the content cells of one column: names by content cell (1 to 6; 0 the
// whole area) and shapes on words by content cell.
struct ContentSlots {
    std::map<int, QString> names;  // cell → name stem (without the column)
    std::map<int, std::pair<QString, QString>> shapes;  // cell → (shape stem, word)
};

int slotOf(const QString& part) {
    return part.isEmpty() ? 0 : part.toInt();
}

ContentSlots contentSlots(const ChiikiRow& row) {
    ContentSlots found;
    const QString n = QString::number(row.n);
    const auto name = [&](const QString& part) {
        return part.isEmpty() ? QStringLiteral("F_DATA%1_").arg(n) : QStringLiteral("F_DATA%1_%2_").arg(n, part);
    };
    for (const SurveyPart& part : row.parts)
        found.names[slotOf(part.cell)] = name(part.cell);
    if (row.content == ChiikiContent::Grading) {
        found.names[2] = name(QStringLiteral("2"));
        found.names[3] = name(QStringLiteral("3"));
    }
    for (const ChiikiMarks& m : row.marks) {
        if (m.detailOn > 0)
            found.names[slotOf(m.detailCell)] = name(m.detailCell);
        // Circles of grades go on the scale (別荘's two circles of the content).
        if (!m.shapes || m.stem != QStringLiteral("F_DATA"))
            continue;
        for (int k = 1; k <= m.words.size(); ++k) {
            if (!m.words[k - 1].isEmpty())
                found.shapes[k] = {QStringLiteral("F_DATA%1_%2_").arg(n).arg(k), printed(m.words[k - 1])};
        }
    }
    return found;
}

// The words of the scale area of a row, by grade: the grade circles and the content's circles
// named F_CIR.
std::map<int, QString> scaleWords(const ChiikiRow& row) {
    std::map<int, QString> words;
    for (int g = 1; g <= row.scale.size(); ++g) {
        if (!row.scale[g - 1].isEmpty())
            words[g] = printed(row.scale[g - 1]);
    }
    for (const ChiikiMarks& m : row.marks) {
        if (m.shapes && m.stem == QStringLiteral("F_CIR")) {
            for (int k = 1; k <= m.words.size(); ++k)
                words[k] = m.words[k - 1];
        }
    }
    return words;
}

void rowCells(TemplateBuilder& b, const Styles& st, int r, const ChiikiRow& row, int part) {
    const QString n = QString::number(row.n);
    const ContentSlots found = contentSlots(row);
    const std::map<int, QString> words = scaleWords(row);
    for (int c : kPartAreas[part]) {
        const int at = blockOf(c);
        const bool contents = !row.comparedOnly || c != 4;
        for (int k = 0; k < kBlock; ++k)
            b.sheet().setStyle(r, at + k, k < blockWidth(c) && (contents || k >= kContent) ? st.value : st.grey);
        const QString col = QString::number(c);
        if (contents) {
            // In the order of their numbers, a shape takes one cell and the names share the others
            // (a name of the whole area takes them all).
            const int shapes = int(found.shapes.size());
            const int names = int(found.names.size());
            const int share = names > 0 ? (kContent - shapes) / names : 0;
            int extra = names > 0 ? (kContent - shapes) % names : 0;
            int next = at;
            if (shapes + names == 0)
                b.merge(r, at, r, at + kContent - 1);
            for (int k = 0; k <= kContent; ++k) {
                if (const auto shape = found.shapes.find(k); shape != found.shapes.end()) {
                    b.sheet().setText(r, next, shape->second.second);
                    b.defineShape(shape->second.first + col, cellAddress(r, next));
                    ++next;
                }
                if (const auto name = found.names.find(k); name != found.names.end()) {
                    const int width = share + (extra > 0 ? 1 : 0);
                    extra = std::max(0, extra - 1);
                    b.defineName(name->second + col, cells(r, next, next + width - 1), true);
                    next += width;
                }
            }
        }
        const bool circles = row.shared == 0 || c != 4;
        for (const auto& [g, word] : words) {
            const int cell = at + kContent + g - 1;
            if (!circles) {
                b.sheet().setStyle(r, cell, st.grey);
                continue;
            }
            b.sheet().setText(r, cell, word);
            const QString name = row.shared == 0 ? QStringLiteral("F_CIR%1_%2_%3").arg(n).arg(g).arg(c)
                                                 : QStringLiteral("F_CIR%1_%2_4").arg(n).arg(row.shared * (c - 1) + g);
            b.defineShape(name, cellAddress(r, cell));
        }
        if (c != 4)
            b.defineName(QStringLiteral("F_KAKUSA%1_%2").arg(n, col), cellAddress(r, at + kStandardBlock));
    }
}

// A row of one cell per compared area at its differential, headed by the caption.
void totalRow(TemplateBuilder& b, const Styles& st, int r, const QString& caption, const QString& stem, int part) {
    box(b, r, 1, 2, st.head, caption);
    for (int c : kPartAreas[part]) {
        const int at = blockOf(c);
        if (c == 4) {
            box(b, r, at, at + kBlock - 1, st.grey);
            continue;
        }
        box(b, r, at, at + kStandardBlock - 1, st.value);
        box(b, r, at + kStandardBlock, at + kStandardBlock, st.value);
        b.defineName(stem + QString::number(c), cellAddress(r, at + kStandardBlock));
    }
}

// The head of a filler's half: the areas' labels, the standard area's use and the captions.
int halfHead(TemplateBuilder& b, const Styles& st, int r, int filler, const QString& youtoCell, int part) {
    box(b, r, 1, 2, st.head, QStringLiteral("地域"));
    for (int c : kPartAreas[part]) {
        const int at = blockOf(c);
        box(b, r, at, at + blockWidth(c) - 1, st.value);
        b.defineName(QStringLiteral("F_DATA0_%1_%2").arg(filler).arg(c), cells(r, at, at + blockWidth(c) - 1));
        if (c == 4)
            box(b, r, at + kStandardBlock, at + kStandardBlock, st.grey);
    }
    if (!youtoCell.isEmpty() && part == 0) {
        ++r;
        box(b, r, 1, 2, st.head, QStringLiteral("用途"));
        box(b, r, blockOf(4), blockOf(4) + kStandardBlock - 1, st.value);
        box(b, r, blockOf(4) + kStandardBlock, blockOf(4) + kStandardBlock, st.grey);
        b.defineName(youtoCell, cells(r, blockOf(4), blockOf(4) + kStandardBlock - 1));
    }
    ++r;
    box(b, r, 1, 1, st.head, QStringLiteral("条件"));
    box(b, r, 2, 2, st.head, QStringLiteral("項目"));
    for (int c : kPartAreas[part]) {
        const int at = blockOf(c);
        box(b, r, at, at + kContent - 1, st.head, QStringLiteral("内容"));
        box(b, r, at + kContent, at + kStandardBlock - 1, st.head,
            c == 4 ? QStringLiteral("標準的画地の程度") : QStringLiteral("格差の程度"));
        if (c != 4)
            box(b, r, at + kStandardBlock, at + kStandardBlock, st.head, QStringLiteral("格差"));
        else
            box(b, r, at + kStandardBlock, at + kStandardBlock, st.grey);
    }
    return r;
}

// One part of the sheet from row r: the title, the areas' headings and the rows of both fillers
// with their totals. Answers its last row.
int buildPart(TemplateBuilder& b, const Styles& st, const ChiikiSheet& sheet, const QString& region, int part, int r) {
    // The title over all but the last cells, which hold the user's use title in the first part:
    // a text without a frame, so that nothing shows while it is empty.
    const int titleEnd = lastColumn() - kBlock;
    box(b, r, 1, titleEnd, st.title, QStringLiteral("地域要因調査票及び算定表（%1）").arg(region));
    b.sheet().rowHeights[r] = 30;
    if (sheet.userTitle && part == 0) {
        for (int c = titleEnd + 1; c <= lastColumn(); ++c)
            b.sheet().setStyle(r, c, st.plain);
        b.defineName(QStringLiteral("F_YOUTO_NAME"), cells(r, titleEnd + 1, lastColumn()), true);
    }
    ++r;
    for (int c : kPartAreas[part]) {
        const QString heading = c == 4 ? QStringLiteral("標準地の属する近隣地域") : QStringLiteral("類似地域 %1").arg(c);
        box(b, r, blockOf(c), blockOf(c) + kBlock - 1, st.head, heading);
    }
    r = halfHead(b, st, r + 1, 1, sheet.youto1, part);
    for (int i = 0; i < sheet.rows.size(); ++i) {
        const ChiikiRow& row = sheet.rows[i];
        if (sheet.second > 0 && i == sheet.second)
            r = halfHead(b, st, r + 1, 2, sheet.youto2, part);
        ++r;
        box(b, r, 1, 1, st.text, row.jyoken);
        box(b, r, 2, 2, st.text, row.variants.isEmpty() ? row.komoku : row.komoku + QStringLiteral("（価格水準）"));
        rowCells(b, st, r, row, part);
        if (row.total > 0)
            totalRow(b, st, ++r, row.jyoken + QStringLiteral("計"), QStringLiteral("F_TOTALKAKUSA%1_").arg(row.total), part);
    }
    totalRow(b, st, ++r, QStringLiteral("総合格差"), QStringLiteral("F_TOTALKAKUSA_"), part);
    return r;
}

void buildChiiki(TemplateBuilder& b, qint32 eChiikiKbn, bool bSuburban) {
    const ChiikiSheet& sheet = chiikiSheet(eChiikiKbn, bSuburban);
    Styles st{};
    st.title = addStyle(b, true, 16, HAlign::Center, false);
    st.head = addStyle(b, true, 8, HAlign::Center, true);
    st.text = addStyle(b, false, 8, HAlign::Left, true);
    st.value = addStyle(b, false, 8, HAlign::Center, true);
    st.plain = addStyle(b, false, 10, HAlign::Right, false);
    {
        CellStyle grey = b.book().style(st.value);
        grey.fillColor = QStringLiteral("D9D9D9");
        st.grey = b.book().addStyle(grey);
    }
    // As narrow as their texts allow in 8 points: the conditions and the longest item on one line,
    // five-character rank words ("相当に優る"), a differential ("-12.5").
    b.sheet().columnWidths[1] = 10;
    b.sheet().columnWidths[2] = 26;
    for (int k = 0; k < 2 * kBlock; ++k) {
        const int inBlock = k % kBlock;
        b.sheet().columnWidths[kFirst + k] = inBlock < kContent ? 6 : (inBlock < kStandardBlock ? 7.5 : 5.5);
    }
    const QString region = bSuburban ? suburbanYouto() : GetChiikiKbnName(qint16(eChiikiKbn));
    b.sheet().defaultRowHeight = 16;
    const int firstEnd = buildPart(b, st, sheet, region, 0, 1);
    const int lastRow = buildPart(b, st, sheet, region, 1, firstEnd + 1);
    twoPaperSetup(b, firstEnd, lastRow, lastColumn(), {1, firstEnd + 1});
}

}  // namespace

void addForm6ChiikiTemplates(TemplateSet& set) {
    for (qint32 kind = 1; kind <= 8; ++kind) {
        for (bool suburban : {false, true}) {
            if (suburban && kind != 3)
                continue;
            const std::optional<form6::Sheet> sheet = templateOf(kChiiki, kind, suburban);
            set.add(
                templateWorkbookFolder(), sheet->stem,
                [kind, suburban](TemplateBuilder& b) { buildChiiki(b, kind, suburban); }, sheet->sheet);
        }
    }
}

}  // namespace pel
