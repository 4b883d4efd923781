// The tables of forms 1 and 2 and their templates, laid out from the same tables.

#include "core/reports/CoverForms.h"

#include "core/reports/Form6Templates.h"

namespace pel {
namespace cover {

// Catches only what derives from std::exception; anything else thrown still reaches the caller.
// What the step had done before it failed stays done, so a step should hold no more than may be
// lost together.
void passOver(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// The order counts: buildHyoshi pairs entry i with heading i of its own list and puts it on row 4
// + i. A new entry needs a heading at the same position, and it moves everything below down by a
// row.
const QList<Field>& hyoshiTitle() {
    static const QList<Field> fields{
        {QStringLiteral("F_JIMUSHO_NAME"), QStringLiteral("F_JIMUSHO_NAME")},
        {QStringLiteral("F_ROSEN_NAME"), QStringLiteral("F_ROSEN_NAME")},
        {QStringLiteral("F_KOUJI_KASHO"), QStringLiteral("F_KOUJI_KASHO")},
    };
    return fields;
}

// Entry f takes the columns 2 + 2f and 3 + 2f, so F_KUBUN lies in columns 2 and 3 and F_HANI in 8
// and 9. These four fill the sheet up to its last column; the order must also match the area
// headings in buildHyoshi.
const QList<Field>& hyoshiAreas() {
    static const QList<Field> fields{
        {QStringLiteral("F_KUBUN"), QStringLiteral("F_JYOKYO_KBN")},
        {QStringLiteral("F_JYOUKYOU"), QStringLiteral("F_TOKUCHO")},
        {QStringLiteral("F_HANTEI"), QStringLiteral("F_SAIYOUKO_HANTEI")},
        {QStringLiteral("F_HANI"), QStringLiteral("F_KINRIN_HANI")},
    };
    return fields;
}

}  // namespace cover

namespace {

using namespace form6;

// ---- Form 1 -----------------------------------------------------------------------------------------

// Sheet "1", A4 portrait: the title block, the sketch map, then one row per area under the four
// heads, the columns in the order of hyoshiAreas().
void buildHyoshi(TemplateBuilder& b) {
    const int title = addStyle(b, true, 16, HAlign::Center, false);
    const int note = addStyle(b, false, 10, HAlign::Left, false);
    const int head = addStyle(b, true, 10, HAlign::Center, true);
    const int text = addStyle(b, false, 10, HAlign::Left, true);
    constexpr int kFirstCol = 2;
    constexpr int kLastCol = 9;  // four blocks of two columns
    for (int c = kFirstCol; c <= kLastCol; ++c)
        b.sheet().columnWidths.insert(c, 11.5);
    b.sheet().columnWidths.insert(1, 2);

    b.sheet().setText(1, kFirstCol, QStringLiteral("様式第１号"));
    b.sheet().setStyle(1, kFirstCol, note);
    box(b, 2, kFirstCol, kLastCol, title, QStringLiteral("土　地　評　価　調　書"));
    b.sheet().rowHeights.insert(2, 30);

    const QStringList titleHeads{QStringLiteral("事務所名"), QStringLiteral("路線(河川)名"), QStringLiteral("工事箇所")};
    int row = 4;
    for (int i = 0; i < cover::hyoshiTitle().size(); ++i, ++row) {
        box(b, row, kFirstCol, kFirstCol + 1, head, titleHeads[i]);
        box(b, row, kFirstCol + 2, kLastCol, text);
        b.defineName(cover::hyoshiTitle()[i].name, cells(row, kFirstCol + 2, kLastCol), true);
        b.sheet().rowHeights.insert(row, 24);
    }

    // The title loop leaves row at 7. This step keeps row 7 blank and puts the sketch heading on
    // row 8, so that the sketch covers rows 9 to 30.
    ++row;
    box(b, row, kFirstCol, kLastCol, head, QStringLiteral("略　　　図"));
    const int sketchTop = row + 1;
    const int sketchBottom = sketchTop + 21;
    // Each cell of the sketch area gets the framed style on its own, because the area spans many
    // rows while the box calls here each take a single row.
    for (int r = sketchTop; r <= sketchBottom; ++r) {
        for (int c = kFirstCol; c <= kLastCol; ++c)
            b.sheet().setStyle(r, c, text);
    }
    b.defineName(cover::kRyakuzu, cellAddress(sketchTop, kFirstCol) + QLatin1Char(':') + cellAddress(sketchBottom, kLastCol),
                 true);

    // One blank row follows the sketch: the headings come on row 32 and the areas on rows 33 to
    // 36.
    row = sketchBottom + 2;
    const QStringList areaHeads{QStringLiteral("同一状況地域の区分"), QStringLiteral("用途的特徴"),
                                QStringLiteral("最有効使用の判定"), QStringLiteral("近隣地域の範囲")};
    for (int f = 0; f < cover::hyoshiAreas().size(); ++f)
        box(b, row, kFirstCol + 2 * f, kFirstCol + 2 * f + 1, head, areaHeads[f]);
    b.sheet().rowHeights.insert(row, 24);
    const int firstArea = row + 1;
    for (int i = 0; i < cover::kHyoshiAreas; ++i) {
        b.sheet().rowHeights.insert(firstArea + i, 60);
        for (int f = 0; f < cover::hyoshiAreas().size(); ++f)
            box(b, firstArea + i, kFirstCol + 2 * f, kFirstCol + 2 * f + 1, text);
    }
    // Names each column's places for all areas at once: F_KUBUN_1 on row 33, F_KUBUN_2 on row 34,
    // up to F_KUBUN_4 on row 36. The step of one row has to agree with the loop above, which gives
    // an area one row.
    for (int f = 0; f < cover::hyoshiAreas().size(); ++f) {
        b.defineSlots(cover::hyoshiAreas()[f].name + QStringLiteral("_%1"),
                      cells(firstArea, kFirstCol + 2 * f, kFirstCol + 2 * f + 1), cover::kHyoshiAreas, 1, 0, true);
    }
    const int lastRow = firstArea + cover::kHyoshiAreas - 1;
    pageSetup(b, lastRow, kLastCol);
    // Set after the shared page setup, so that portrait is what stands for this sheet.
    b.sheet().pageSetup.orientation = PageSetup::Orientation::Portrait;
}

}  // namespace

namespace cover {

void addHyoshiTemplate(TemplateSet& set) {
    set.add(templateWorkbookFolder(), kHyoshiStem, buildHyoshi, kHyoshiSheet);
}

}  // namespace cover
}  // namespace pel
