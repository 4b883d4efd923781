// The templates of form 9-1, the landlocked-land sheet and forms 10-1, 10-2-1 and 10-3, laid out
// from the tables their fillers write by.

#include "core/reports/FormUchiwake.h"

#include "core/reports/Form6Templates.h"

#include <QMap>

namespace pel {

using namespace uchiwake;

namespace uchiwake {

// The numerator and the denominator share column 4, as the upper and lower part of the row. Column
// 3 has no entry because buildHijunUchiwake names the standard price for the first row only.
const QList<UchiwakeCell>& uchiwakeRowCells() {
    static const QList<UchiwakeCell> cells{
        {QStringLiteral("F_BAISHU_NO"), 2, 0},    {QStringLiteral("F_KOBETU_BUNSHI"), 4, 1},
        {QStringLiteral("F_KOBETU_BUNBO"), 4, 2}, {QStringLiteral("F_SHISAN_K"), 5, 0},
        {QStringLiteral("F_BAISHU_K"), 6, 0},     {QStringLiteral("F_TEKIYOU"), 7, 0},
    };
    return cells;
}

}  // namespace uchiwake

namespace {

// Adds its six styles to the builder when constructed and keeps their indexes. The indexes belong
// to that builder, so each build function makes one Styles at its start and hands the members to
// block and setStyle.
struct Styles {
    int title, head, text, number, centre, plain;
    explicit Styles(TemplateBuilder& b)
        : title(form6::addStyle(b, true, 14, HAlign::Center, false)),
          head(form6::addStyle(b, false, 10, HAlign::Center, true)),
          text(form6::addStyle(b, false, 10, HAlign::Left, true)),
          number(form6::addStyle(b, false, 10, HAlign::Right, true)),
          centre(form6::addStyle(b, false, 10, HAlign::Center, true)),
          plain(form6::addStyle(b, false, 10, HAlign::Left, false)) {}
};

// Frames the area of rows r1 to r2 and columns c1 to c2 and merges it when it is more than a cell.
void block(TemplateBuilder& b, int r1, int r2, int c1, int c2, int style, const QString& text = QString()) {
    // Every cell is styled, not only the first, so that the frame also holds along the far edges
    // once the area is merged. The text goes into the top left cell, the one a merged area shows.
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            b.sheet().setStyle(r, c, style);
    if (!text.isEmpty())
        b.sheet().setText(r1, c1, text);
    if (r2 > r1 || c2 > c1)
        b.sheet().merges.append(CellArea{-1, r1, c1, r2, c2});
}

QString areaOf(int r1, int c1, int r2, int c2) {
    return cellAddress(r1, c1) + QLatin1Char(':') + cellAddress(r2, c2);
}

// ---- Form 9-1 ---------------------------------------------------------------------------------------

void buildHijunUchiwake(TemplateBuilder& b) {
    const Styles st(b);
    constexpr int kFirst = 6;  // the first parcel row; each parcel takes two sheet rows
    // Widths of columns 1 to 7; the list counts from 0, hence c - 1. The first column is a narrow
    // margin.
    const QList<double> widths{2, 14, 18, 12, 18, 18, 34};
    for (int c = 1; c <= widths.size(); ++c)
        b.sheet().columnWidths[c] = widths[c - 1];
    block(b, 1, 1, 2, 7, st.title, QStringLiteral("標準地価格から各画地への比準の内訳書"));
    b.sheet().setText(2, 7, QStringLiteral("様式第９号－１"));
    b.sheet().setStyle(2, 7, st.plain);
    b.defineName(QStringLiteral("F_CHIIKI"), areaOf(3, 2, 3, 3), true);
    b.sheet().setStyle(3, 2, st.plain);
    const QStringList heads{QStringLiteral("買収画地番号"), QStringLiteral("標準地の価格"),
                            QStringLiteral("個別的要因の格差率"), QStringLiteral("試算価格"),
                            QStringLiteral("買収価格"), QStringLiteral("摘要")};
    for (int i = 0; i < heads.size(); ++i)
        block(b, 4, 5, 2 + i, 2 + i, st.head, heads[i]);
    for (int r = 1; r <= kUchiwakeRows; ++r) {
        // Parcel 1 starts on sheet row 6, parcel 3 on row 10, and parcel 14 takes rows 32 and 33.
        const int top = kFirst + 2 * (r - 1);
        // Column 4 is left out because its two cells must stay apart for the fraction; the other
        // columns merge the two rows into one cell.
        for (int c : {2, 3, 5, 6, 7})
            block(b, top, top + 1, c, c, c == 2 || c == 7 ? st.text : st.number);
        // The fraction: numerator above, denominator below, the bar between them.
        b.sheet().setStyle(top, 4, st.centre);
        b.sheet().setStyle(top + 1, 4, st.centre);
        b.sheet().rowHeights[top] = 15;
        b.sheet().rowHeights[top + 1] = 15;
    }
    // Only the name for row 1 is defined, so a filler has no F_HYOJUN_K_2 or later to write to,
    // although the cells of column 3 are framed on each row.
    b.defineName(rowName(QStringLiteral("F_HYOJUN_K"), 1), areaOf(kFirst, 3, kFirst + 1, 3), true);
    for (const UchiwakeCell& cell : uchiwakeRowCells()) {
        // Gives the sheet rows of the cell in the first parcel row: part 0 yields rows 6 to 7,
        // part 1 row 6 alone, part 2 row 7 alone. The slots then repeat every two rows, which puts
        // F_KOBETU_BUNBO_3 on row 11.
        const int top = kFirst + (cell.part == 2 ? 1 : 0);
        const int bottom = kFirst + (cell.part == 1 ? 0 : 1);
        b.defineSlots(cell.stem + QStringLiteral("_%1"), areaOf(top, cell.column, bottom, cell.column), kUchiwakeRows,
                      2, 0, top != bottom);
    }
    // The bars are anchored to the denominator's cell, first on row 7 and then every two rows, in
    // step with the slots above. The returned names tell them from other shapes below.
    const QStringList bars = b.defineShapeSlots(uchiwakeLineStem() + QStringLiteral("_%1"), cellAddress(kFirst + 1, 4),
                                                kUchiwakeRows, 2, 0, Shape::Kind::Line);
    // A bar lies along the top edge of the denominator's cell, inside its sides.
    for (Shape& shape : b.sheet().shapes) {
        if (!bars.contains(shape.name))
            continue;
        // Both ends are brought to the same row with no offset, which makes the line level on the
        // cell's top edge. Both ends also stay in one column, and the two column offsets keep the
        // bar clear of the cell's sides.
        shape.anchor.toRow = shape.anchor.fromRow;
        shape.anchor.fromRowOffset = shape.anchor.toRowOffset = 0;
        shape.anchor.toCol = shape.anchor.fromCol;
        shape.anchor.fromColOffset = 12;
        shape.anchor.toColOffset = 56;
    }
    form6::pageSetup(b, kFirst + 2 * kUchiwakeRows, 7);
}

// ---- The landlocked-land sheet --------------------------------------------------------------------

// Where a place of a block lies: its row within the block and its column.
struct Spot {
    int row, column;
};

// Rows count from the top of the block, so one table serves both blocks. A suffix without an entry
// yields -1 for row and column, and buildFukurochi uses the spot unchecked: every suffix it lays
// out needs an entry here.
Spot fukurochiSpot(const QString& suffix) {
    static const QMap<QString, Spot> spots{
        {QStringLiteral("_KAKUSA"), {0, 7}},       {QStringLiteral("_TAKU_GENKA"), {2, 3}},
        {QStringLiteral("_TAKU_CHISEKI"), {2, 5}}, {QStringLiteral("_TAKU"), {2, 7}},
        {QStringLiteral("_ROJI_GENKA"), {3, 3}},   {QStringLiteral("_ROJI_CHISEKI"), {3, 5}},
        {QStringLiteral("_ROJI"), {3, 7}},         {QStringLiteral("_CHISEKI"), {4, 5}},
        {QStringLiteral("_CHISEKI1"), {5, 5}},     {QStringLiteral("_KAKUSA1"), {5, 7}},
    };
    return spots.value(suffix, Spot{-1, -1});
}

void buildFukurochi(TemplateBuilder& b) {
    const Styles st(b);
    const QList<double> widths{2, 12, 12, 4, 12, 4, 14};
    for (int c = 1; c <= widths.size(); ++c)
        b.sheet().columnWidths[c] = widths[c - 1];
    block(b, 1, 1, 2, 7, st.title, QStringLiteral("袋地格差率計算表"));
    block(b, 3, 3, 2, 2, st.head, QStringLiteral("標準地番号"));
    block(b, 3, 3, 3, 3, st.centre);
    b.defineName(QStringLiteral("F_HYOJUN_NO"), cellAddress(3, 3));
    block(b, 3, 3, 5, 6, st.head, QStringLiteral("買収画地番号"));
    block(b, 3, 3, 7, 7, st.centre);
    b.defineName(QStringLiteral("F_BAISHU_NO"), cellAddress(3, 7));
    const QStringList titles{QStringLiteral("比準"), QStringLiteral("調整")};
    const QStringList blocks = fukurochiBlocks();
    for (int i = 0; i < blocks.size(); ++i) {
        // The blocks start on rows 5 and 13. Each uses the offsets 0 to 5, which leaves two blank
        // rows between them.
        const int top = 5 + 8 * i;
        // Stops at column 6 because the block's resulting rate, _KAKUSA, stands beside it in
        // column 7.
        block(b, top, top, 2, 6, st.head, QStringLiteral("（%1）格差率").arg(titles[i]));
        block(b, top + 1, top + 1, 2, 7, st.head, QStringLiteral("減価率　×　地積（㎡）　＝　積"));
        block(b, top + 2, top + 2, 2, 2, st.head, QStringLiteral("宅"));
        block(b, top + 3, top + 3, 2, 2, st.head, QStringLiteral("路地"));
        block(b, top + 4, top + 4, 2, 4, st.head, QStringLiteral("地積計"));
        block(b, top + 5, top + 5, 2, 4, st.head, QStringLiteral("1－(宅＋路地)÷"));
        // The signs go into the narrow columns 4 and 6, between the values in columns 3, 5 and 7,
        // so that each of the two rows reads as rate × area ＝ product.
        for (int r = top + 2; r <= top + 3; ++r) {
            b.sheet().setText(r, 4, QStringLiteral("×"));
            b.sheet().setText(r, 6, QStringLiteral("＝"));
        }
        // This row has no × sign: its heading reaches over column 4 and ends in ÷, column 5 holds
        // the divisor _CHISEKI1 and column 7 the result _KAKUSA1.
        b.sheet().setText(top + 5, 6, QStringLiteral("＝"));
        // A name is the block stem and the suffix joined, such as F_HIJUN_TAKU in row 7 and
        // F_CHOSEI_TAKU in row 15, both in column 7.
        for (const FukurochiCell& cell : fukurochiCells()) {
            const Spot spot = fukurochiSpot(cell.suffix);
            block(b, top + spot.row, top + spot.row, spot.column, spot.column, st.number);
            b.defineName(blocks[i] + cell.suffix, cellAddress(top + spot.row, spot.column));
        }
    }
    // Row 18 is the last row of the second block, 13 + 5. Another block or a longer one has to
    // raise this number.
    form6::pageSetup(b, 18, 7);
    b.sheet().pageSetup.orientation = PageSetup::Orientation::Portrait;
}

}  // namespace

void addUchiwakeTemplates(TemplateSet& set) {
    const FormSheet uchiwake = hijunUchiwake();
    set.add(templateWorkbookFolder(), uchiwake.stem, buildHijunUchiwake, uchiwake.sheet);
    const FormSheet fukuro = fukurochi();
    set.add(templateWorkbookFolder(), fukuro.stem, buildFukurochi, fukuro.sheet);
}

}  // namespace pel
