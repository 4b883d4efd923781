// The templates of form 9-1, the landlocked-land sheet and forms 10-1, 10-2-1 and 10-3, laid out
// from the tables their fillers write by.

#include "core/reports/forms/FormUchiwake.h"

#include "core/reports/form6/Form6Templates.h"

#include <QMap>

namespace pel {

using namespace uchiwake;

namespace uchiwake {

// The columns here must match the headings and widths that buildHijunUchiwake lays out for columns
// 2 to 7. Numerator and denominator share column 4, one in each sheet row. Column 3, the standard
// land's price, has no entry because buildHijunUchiwake names it itself, for row 1 alone.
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

// The numbers are indexes of styles registered in the book of the builder passed in, so each build
// function makes its own Styles and must not use one made for another builder.
struct Styles {
    int title, head, text, number, centre, plain, right;
    explicit Styles(TemplateBuilder& b)
        : title(form6::addStyle(b, true, 14, HAlign::Center, false)),
          head(form6::addStyle(b, false, 10, HAlign::Center, true)),
          text(form6::addStyle(b, false, 10, HAlign::Left, true)),
          number(form6::addStyle(b, false, 10, HAlign::Right, true)),
          centre(form6::addStyle(b, false, 10, HAlign::Center, true)),
          plain(form6::addStyle(b, false, 10, HAlign::Left, false)),
          right(form6::addStyle(b, false, 10, HAlign::Right, false)) {}
};

// Frames the area of rows r1 to r2 and columns c1 to c2 and merges it when it is more than a cell.
void block(TemplateBuilder& b, int r1, int r2, int c1, int c2, int style, const QString& text = QString()) {
    // The style goes on each cell of the area, not just the top left one, so that the frame also
    // runs along the cells the merge covers. The text goes to the top left cell, which is the one
    // a merged area shows.
    for (int r = r1; r <= r2; ++r)
        for (int c = c1; c <= c2; ++c)
            b.sheet().setStyle(r, c, style);
    if (!text.isEmpty())
        b.sheet().setText(r1, c1, text);
    b.merge(r1, c1, r2, c2);
}

QString areaOf(int r1, int c1, int r2, int c2) {
    return cellAddress(r1, c1) + QLatin1Char(':') + cellAddress(r2, c2);
}

// The head of a page: the column widths from column 1, the title over columns 2 to the last, the
// form's number at the right of row 2 (none when empty) and, with withChiiki, the area's
// F_CHIIKI in row 3.
void pageHead(TemplateBuilder& b, const Styles& st, const QList<double>& widths, const QString& title,
              const QString& formNumber, bool withChiiki) {
    // The list counts from 0 and sheet columns from 1. Its length also fixes the page's last
    // column: the seven widths of form 9-1 put the title over columns 2 to 7 and the form number
    // in columns 6 and 7.
    for (int c = 1; c <= widths.size(); ++c)
        b.sheet().columnWidths[c] = widths[c - 1];
    const int last = int(widths.size());
    block(b, 1, 1, 2, last, st.title, title);
    if (!formNumber.isEmpty())
        block(b, 2, 2, last - 1, last, st.right, formNumber);
    // Pages that pass false use row 3 for cells of their own, so the area's place would collide
    // with them.
    if (withChiiki) {
        b.defineName(QStringLiteral("F_CHIIKI"), areaOf(3, 2, 3, 3), true);
        b.sheet().setStyle(3, 2, st.plain);
    }
}

// ---- Form 9-1 ---------------------------------------------------------------------------------------

void buildHijunUchiwake(TemplateBuilder& b) {
    const Styles st(b);
    constexpr int kFirst = 6;  // the first parcel row; each parcel takes two sheet rows
    // A copy of the centred style, changed twice to get the two halves of the fraction cell. The
    // denominator's half loses its top edge and the numerator's its bottom edge, so no cell border
    // runs between them.
    CellStyle half = b.book().style(st.centre);
    half.top = BorderLine::None;
    const int fractionBottom = b.book().addStyle(half);
    // The top edge has to be put back before the second style is added, since the same copy had it
    // removed for the denominator.
    half.top = BorderLine::Thin;
    half.bottom = BorderLine::None;
    const int fractionTop = b.book().addStyle(half);
    pageHead(b, st, {2, 14, 18, 16, 18, 18, 34}, QStringLiteral("標準地価格から各画地への比準の内訳書"),
             QStringLiteral("様式第９号－１"), true);
    const QStringList heads{QStringLiteral("買収画地番号"), QStringLiteral("標準地の価格"),
                            QStringLiteral("個別的要因の格差率"), QStringLiteral("試算価格"),
                            QStringLiteral("買収価格"), QStringLiteral("摘要")};
    for (int i = 0; i < heads.size(); ++i)
        block(b, 4, 5, 2 + i, 2 + i, st.head, heads[i]);
    for (int r = 1; r <= kUchiwakeRows; ++r) {
        // Parcel 1 takes sheet rows 6 and 7, parcel 2 rows 8 and 9, and parcel 14 rows 32 and 33.
        const int top = kFirst + 2 * (r - 1);
        // Column 4 is left out because its two sheet rows must stay separate cells for numerator
        // and denominator; block would merge them.
        for (int c : {2, 3, 5, 6, 7})
            block(b, top, top + 1, c, c, c == 2 || c == 7 ? st.text : st.number);
        // The fraction: numerator above, denominator below, and between them only the bar, which
        // a row without a parcel keeps hidden.
        b.sheet().setStyle(top, 4, fractionTop);
        b.sheet().setStyle(top + 1, 4, fractionBottom);
        b.sheet().rowHeights[top] = 15;
        b.sheet().rowHeights[top + 1] = 15;
    }
    // Only the first parcel row gets a place for the standard land's price; the cells below it in
    // column 3 are framed but have no name.
    b.defineName(rowName(QStringLiteral("F_HYOJUN_K"), 1), areaOf(kFirst, 3, kFirst + 1, 3));
    for (const UchiwakeCell& cell : uchiwakeRowCells()) {
        // Part 0 gives rows 6 to 7, part 1 row 6 alone and part 2 row 7 alone. These are the
        // places of parcel 1; the slots repeat them 14 times, two sheet rows apart, so
        // F_BAISHU_NO_3 lies on rows 10 and 11.
        const int top = kFirst + (cell.part == 2 ? 1 : 0);
        const int bottom = kFirst + (cell.part == 1 ? 0 : 1);
        b.defineSlots(cell.stem + QStringLiteral("_%1"), areaOf(top, cell.column, bottom, cell.column), kUchiwakeRows,
                      2, 0);
    }
    const QStringList bars = b.defineShapeSlots(uchiwakeLineStem() + QStringLiteral("_%1"), cellAddress(kFirst + 1, 4),
                                                kUchiwakeRows, 2, 0, Shape::Kind::Line);
    // A bar lies along the top edge of the denominator's cell, inside its sides.
    for (Shape& shape : b.sheet().shapes) {
        // Only the lines just defined are moved; another shape on the sheet keeps its anchor.
        if (!bars.contains(shape.name))
            continue;
        // Start and end in the same row with zero offsets make the line horizontal, exactly on the
        // border between numerator and denominator. The same column with offsets 20 and 66 keeps
        // it short of the cell's sides.
        shape.anchor.toRow = shape.anchor.fromRow;
        shape.anchor.fromRowOffset = shape.anchor.toRowOffset = 0;
        shape.anchor.toCol = shape.anchor.fromCol;
        shape.anchor.fromColOffset = 20;
        shape.anchor.toColOffset = 66;
    }
    form6::pageSetup(b, kFirst + 2 * kUchiwakeRows, 7);
}

// ---- The landlocked-land sheet --------------------------------------------------------------------

// Where a place of a block lies: its row within the block and its column.
struct Spot {
    int row, column;
};

// The row counts from the block's title row: "_ROJI" is row 3, column 7, so in the second block,
// which starts at row 13, it lands on row 16. An unknown suffix gives -1, -1, and buildFukurochi
// does not test for that, so a suffix added to fukurochiCells needs an entry here too.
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
    pageHead(b, st, {2, 12, 12, 4, 12, 4, 14}, QStringLiteral("袋地格差率計算表"), QString(), false);
    block(b, 3, 3, 2, 2, st.head, QStringLiteral("標準地番号"));
    block(b, 3, 3, 3, 3, st.centre);
    b.defineName(QStringLiteral("F_HYOJUN_NO"), cellAddress(3, 3));
    block(b, 3, 3, 5, 6, st.head, QStringLiteral("買収画地番号"));
    block(b, 3, 3, 7, 7, st.centre);
    b.defineName(QStringLiteral("F_BAISHU_NO"), cellAddress(3, 7));
    // Paired by index with fukurochiBlocks, so both lists must keep the same order and length.
    const QStringList titles{QStringLiteral("比準"), QStringLiteral("調整")};
    const QStringList blocks = fukurochiBlocks();
    for (int i = 0; i < blocks.size(); ++i) {
        // The blocks start at rows 5 and 13. Each uses six rows, which leaves two empty rows
        // between them.
        const int top = 5 + 8 * i;
        // The title stops at column 6 because column 7 of this row holds the block's "_KAKUSA"
        // place.
        block(b, top, top, 2, 6, st.head, QStringLiteral("（%1）格差率").arg(titles[i]));
        block(b, top + 1, top + 1, 2, 7, st.head, QStringLiteral("減価率　×　地積（㎡）　＝　積"));
        block(b, top + 2, top + 2, 2, 2, st.head, QStringLiteral("宅"));
        block(b, top + 3, top + 3, 2, 2, st.head, QStringLiteral("路地"));
        block(b, top + 4, top + 4, 2, 4, st.head, QStringLiteral("地積計"));
        // With the places "_CHISEKI1" in column 5 and "_KAKUSA1" in column 7, the row reads as a
        // formula: 1 less the sum of the two products over the total area equals the rate.
        block(b, top + 5, top + 5, 2, 4, st.head, QStringLiteral("1－(宅＋路地)÷"));
        for (int r = top + 2; r <= top + 3; ++r) {
            b.sheet().setText(r, 4, QStringLiteral("×"));
            b.sheet().setText(r, 6, QStringLiteral("＝"));
        }
        b.sheet().setText(top + 5, 6, QStringLiteral("＝"));
        for (const FukurochiCell& cell : fukurochiCells()) {
            const Spot spot = fukurochiSpot(cell.suffix);
            block(b, top + spot.row, top + spot.row, spot.column, spot.column, st.number);
            b.defineName(blocks[i] + cell.suffix, cellAddress(top + spot.row, spot.column));
        }
    }
    // Row 18 is the last row of the second block, 13 + 5; it has to follow when a block grows or
    // moves.
    form6::pageSetup(b, 18, 7);
    // Set after form6::pageSetup so that this orientation is the one that stays.
    b.sheet().pageSetup.orientation = PageSetup::Orientation::Portrait;
}

// ---- Form 10-1 --------------------------------------------------------------------------------------

void buildZanchiIchiran(TemplateBuilder& b) {
    const Styles st(b);
    constexpr int kFirst = 5;
    const QList<IchiranCell>& cells = zanchiIchiranCells();
    // The first three widths are the left margin, the standard land's price and the remarks. The
    // table's cells follow from column 4, so a cell added to zanchiIchiranCells widens the page
    // and the title by itself.
    QList<double> widths{2, 16, 14};
    for (const IchiranCell& cell : cells)
        widths << cell.width;
    const int last = int(widths.size());
    pageHead(b, st, widths, QStringLiteral("標準地から残地補償額算定一覧表"), QStringLiteral("様式第１０号－１"), true);
    const QMap<QString, QString> heads{
        {QStringLiteral("F_CHIBAN"), QStringLiteral("地番")},
        {QStringLiteral("F_KAKUCHI_KAKAKU"), QStringLiteral("画地の価格")},
        {QStringLiteral("F_ZANCHI_BAIKYAKU_KAKAKU"), QStringLiteral("残地の売却価格")},
        {QStringLiteral("F_HOSHOGAKU_TANKA"), QStringLiteral("補償単価")},
        {QStringLiteral("F_ZANCHI_MENSEKI"), QStringLiteral("残地面積")},
        {QStringLiteral("F_HOSHOGAKU"), QStringLiteral("補償額")},
    };
    block(b, 4, 4, 2, 2, st.head, QStringLiteral("標準地の価格"));
    block(b, 4, 4, 3, 3, st.head, QStringLiteral("備考"));
    // The heading is looked up by stem, and a stem missing from the map leaves its heading cell
    // blank.
    for (int i = 0; i < cells.size(); ++i)
        block(b, 4, 4, 4 + i, 4 + i, st.head, heads.value(cells[i].stem));
    for (int r = kFirst; r < kFirst + kIchiranRows; ++r) {
        b.sheet().rowHeights[r] = 24;
        block(b, r, r, 2, 2, st.number);
        block(b, r, r, 3, 3, st.text);
        // The first cell of the table is set as text and the others as numbers, so the table's
        // order matters here.
        for (int i = 0; i < cells.size(); ++i)
            block(b, r, r, 4 + i, 4 + i, i == 0 ? st.text : st.number);
    }
    b.defineName(rowName(QStringLiteral("F_HYOJUNCHI_KAKAKU"), 1), cellAddress(kFirst, 2));
    b.defineSlots(QStringLiteral("F_BIKOU_%1"), cellAddress(kFirst, 3), kIchiranRows, 1, 0);
    for (int i = 0; i < cells.size(); ++i)
        b.defineSlots(cells[i].stem + QStringLiteral("_%1"), cellAddress(kFirst, 4 + i), kIchiranRows, 1, 0);
    form6::pageSetup(b, kFirst + kIchiranRows - 1, last);
}

// ---- Form 10-2-1 ------------------------------------------------------------------------------------

void buildZanchiSantei(TemplateBuilder& b) {
    const Styles st(b);
    pageHead(b, st, {2, 14, 14, 16, 16, 16, 16}, QStringLiteral("残地補償額算定表"),
             QStringLiteral("様式第１０号－２－１"), false);
    int r = 3;
    for (const SanteiCell& cell : zanchiSanteiCells()) {
        block(b, r, r, 2, 3, st.head, cell.caption);
        // The four columns 4 to 7 are shared equally among the row's places: one name takes all
        // four, two names take 4 to 5 and 6 to 7. A row needs one to four names, since none would
        // divide by zero and more than four would give a width of 0.
        const int width = 4 / int(cell.names.size());
        for (int i = 0; i < cell.names.size(); ++i) {
            const int c1 = 4 + i * width;
            block(b, r, r, c1, c1 + width - 1, cell.value == SanteiValue::Pattern || cell.value == SanteiValue::BaikyakuRate ? st.number : st.text);
            b.defineName(cell.names[i], areaOf(r, c1, r, c1 + width - 1));
        }
        ++r;
    }
    // The counter already stands on the row after the last one, hence r - 1.
    form6::pageSetup(b, r - 1, 7);
    b.sheet().pageSetup.orientation = PageSetup::Orientation::Portrait;
}

// ---- Form 10-3 --------------------------------------------------------------------------------------

void buildKakuchiKijun(TemplateBuilder& b) {
    const Styles st(b);
    constexpr int kFirst = 6;
    // Column 8, which must equal the number of widths passed to pageHead below; a change of
    // kKijunColumns needs a change in that list.
    const int last = 3 + kKijunColumns;
    pageHead(b, st, {2, 20, 14, 18, 18, 18, 18, 18}, QStringLiteral("画地の格差認定基準表"),
             QStringLiteral("様式第１０号－３"), true);
    block(b, 4, 5, 2, 2, st.head, QStringLiteral("比較項目"));
    block(b, 4, 5, 3, 3, st.head, QStringLiteral("標準地"));
    block(b, 4, 4, 4, last, st.head, QStringLiteral("区分"));
    for (int u = 1; u <= kKijunColumns; ++u) {
        block(b, 5, 5, 3 + u, 3 + u, st.head);
        // The same name as kijunData(0, u): the title row counts as table row 0.
        b.defineName(QStringLiteral("F_DATA0_%1").arg(u), cellAddress(5, 3 + u));
    }
    // Table row 1 is sheet row 6 and row 19 is sheet row 24; F_DATA3_2, for example, lies on row
    // 8, column 5.
    for (int m = 1; m <= kKijunRows; ++m) {
        const int r = kFirst + m - 1;
        b.sheet().rowHeights[r] = 27;
        block(b, r, r, 2, 2, st.text);
        block(b, r, r, 3, 3, st.centre);
        b.defineName(kijunKomoku(m), cellAddress(r, 2));
        b.defineName(kijunHyojun(m), cellAddress(r, 3));
        for (int u = 1; u <= kKijunColumns; ++u) {
            block(b, r, r, 3 + u, 3 + u, st.centre);
            b.defineName(kijunData(m, u), cellAddress(r, 3 + u));
        }
    }
    form6::pageSetup(b, kFirst + kKijunRows - 1, last);
}

}  // namespace

// Each form is registered by its file stem, its sheet name and the function that lays it out. Stem
// and sheet come from the form's FormSheet function, so they are changed there and not here.
void addUchiwakeTemplates(TemplateSet& set) {
    const FormSheet uchiwake = hijunUchiwake();
    set.add(templateWorkbookFolder(), uchiwake.stem, buildHijunUchiwake, uchiwake.sheet);
    const FormSheet fukuro = fukurochi();
    set.add(templateWorkbookFolder(), fukuro.stem, buildFukurochi, fukuro.sheet);
    const FormSheet ichiran = zanchiIchiran();
    set.add(templateWorkbookFolder(), ichiran.stem, buildZanchiIchiran, ichiran.sheet);
    const FormSheet santei = zanchiSantei();
    set.add(templateWorkbookFolder(), santei.stem, buildZanchiSantei, santei.sheet);
    const FormSheet kijun = kakuchiKijun();
    set.add(templateWorkbookFolder(), kijun.stem, buildKakuchiKijun, kijun.sheet);
}

}  // namespace pel
