// The tables of forms 1 and 2 and their templates, laid out from the same tables.

#include "core/reports/forms/CoverForms.h"

#include "core/reports/form6/Form6Templates.h"

namespace pel {
namespace cover {

// Names the places of the cover sheet and the standard-land sheet, ties them to record columns,
// and draws both template sheets from those same tables. The builders walk the tables and define
// the workbook names from the stems held there, and the add functions register each builder with a
// TemplateSet under its file stem and sheet name. kijunStem() and kijunUnitStem() supply the one
// group of stems that changes from column to column. passOver() stands apart from the layout: it
// runs a step and swallows whatever derives from std::exception, while anything else thrown still
// reaches the caller and work done before the throw remains.
void passOver(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Place and record column share a name here. The order is also the order of the title rows, and
// buildHyoshi() pairs each entry with its head by index.
const QList<Field>& hyoshiTitle() {
    static const QList<Field> fields{
        {QStringLiteral("F_JIMUSHO_NAME"), QStringLiteral("F_JIMUSHO_NAME")},
        {QStringLiteral("F_ROSEN_NAME"), QStringLiteral("F_ROSEN_NAME")},
        {QStringLiteral("F_KOUJI_KASHO"), QStringLiteral("F_KOUJI_KASHO")},
    };
    return fields;
}

// Place and column names differ here: F_JYOUKYOU takes F_TOKUCHO, while F_JYOKYO_KBN goes to
// F_KUBUN, so the two must not be matched by likeness. The names are stems, so area 2 of the first
// entry is F_KUBUN_2. The order sets the blocks from left to right.
const QList<Field>& hyoshiAreas() {
    static const QList<Field> fields{
        {QStringLiteral("F_KUBUN"), QStringLiteral("F_JYOKYO_KBN")},
        {QStringLiteral("F_JYOUKYOU"), QStringLiteral("F_TOKUCHO")},
        {QStringLiteral("F_HANTEI"), QStringLiteral("F_SAIYOUKO_HANTEI")},
        {QStringLiteral("F_HANI"), QStringLiteral("F_KINRIN_HANI")},
    };
    return fields;
}

// The order is the sheet order: buildChosho() puts the first entry on row 4 and the sixteenth on
// row 19. Outside the Kijun row, an empty unit makes the builder merge the land's whole block. The
// two 鑑定評価額 rows share a label, so their stems are what tells them apart.
const QList<ChoshoRow>& choshoRows() {
    using V = ChoshoValue;
    // The place name is no guide to the column: F_FUGOU takes F_JYOKYO_KBN, and F_ZENNEN_KAKAKU
    // further down takes F_ZEN_JITEN_KAKAKU.
    static const QList<ChoshoRow> rows{
        {QStringLiteral("近隣地域の区分"), QStringLiteral("F_FUGOU"), QString(), V::AsStored, QStringLiteral("F_JYOKYO_KBN")},
        {QStringLiteral("用途的特徴"), QStringLiteral("F_TOKUCHO"), QString(), V::Fixed, QStringLiteral("様式第１号のとおり")},
        {QStringLiteral("土地の種類"), QStringLiteral("F_YOUTO_NAME"), QString(), V::AsStored, QStringLiteral("F_TOCHI_SYURUI")},
        {QStringLiteral("標準地の符号"), QStringLiteral("F_HYOJUN_FUGOU"), QString(), V::Wide, QStringLiteral("F_HYOJUN_FUGOU")},
        {QStringLiteral("比準価格"), QStringLiteral("F_HIJUN_KAKAKU"), QStringLiteral("F_HIJUN_KAKAKU_TANI"), V::Price,
         QStringLiteral("F_HIJUN_KAKAKU")},
        {QStringLiteral("収益価格"), QStringLiteral("F_SHUEKI_KAKAKU"), QStringLiteral("F_SHUEKI_KAKAKU_TANI"), V::Price,
         QStringLiteral("F_SHUEKI_KAKAKU")},
        {QStringLiteral("積算価格"), QStringLiteral("F_SEKISAN_KAKAKU"), QStringLiteral("F_SEKISAN_KAKAKU_TANI"), V::Price,
         QStringLiteral("F_SEKISAN_KAKAKU")},
        {QStringLiteral("規準価格"), QString(), QString(), V::Kijun, QString()},
        {QStringLiteral("規準とした地点"), QStringLiteral("F_KIJUN_NAME"), QString(), V::KijunName, QString()},
        {QStringLiteral("鑑定評価額"), QStringLiteral("F_KANTEI_KAKAKU_A"), QStringLiteral("F_KANTEI_KAKAKU_TANI_A"),
         V::Price, QStringLiteral("F_KANTEI_KAKAKU_A")},
        {QStringLiteral("鑑定評価額"), QStringLiteral("F_KANTEI_KAKAKU_B"), QStringLiteral("F_KANTEI_KAKAKU_TANI_B"),
         V::Price, QStringLiteral("F_KANTEI_KAKAKU_B")},
        {QStringLiteral("過去の買収価格からの推定価格"), QStringLiteral("F_SUITEI_KAKAKU"),
         QStringLiteral("F_SUITEI_KAKAKU_TANI"), V::Price, QStringLiteral("F_SUITEI_KAKAKU")},
        {QStringLiteral("前年価格×時点修正率"), QStringLiteral("F_ZENNEN_KAKAKU"), QStringLiteral("F_ZENNEN_KAKAKU_TANI"),
         V::Price, QStringLiteral("F_ZEN_JITEN_KAKAKU")},
        {QStringLiteral("評価格"), QStringLiteral("F_HYOKA_KAKAKU"), QStringLiteral("F_HYOKA_KAKAKU_TANI"), V::Price,
         QStringLiteral("F_HYOKA_KAKAKU")},
        {QStringLiteral("当該近隣地域内画地の最高価格"), QStringLiteral("F_HYOKA_KAKAKUTOP"), QString(), V::Price,
         QStringLiteral("F_TOUGAI_SAIKOU_KAKAKU")},
        {QStringLiteral("当該近隣地域内画地の最低価格"), QStringLiteral("F_HYOKA_KAKAKULOW"), QString(), V::Price,
         QStringLiteral("F_TOUGAI_SAITEI_KAKAKU")},
    };
    return rows;
}

namespace {
// One suffix per land column, from the left. The list has to keep up with kChoshoAreas, since a
// column past its end would get a stem without a suffix.
const QStringList& kijunParts() {
    static const QStringList parts{QStringLiteral("A"), QStringLiteral("A2"), QStringLiteral("B"), QStringLiteral("B2")};
    return parts;
}
}  // namespace

// Column 3 gives F_KIJUN_KAKAKU_B, to which the builder still adds "_3". value() returns an empty
// string for an index outside the list, so a column outside 1 to 4 yields the bare prefix instead
// of failing.
QString kijunStem(int i) {
    return QStringLiteral("F_KIJUN_KAKAKU_") + kijunParts().value(i - 1);
}

// Takes the same suffix as kijunStem(), which keeps price and unit paired: column 2 gives
// F_KIJUN_KAKAKU_A2 and F_KIJUN_KAKAKU_TANI_A2.
QString kijunUnitStem(int i) {
    return QStringLiteral("F_KIJUN_KAKAKU_TANI_") + kijunParts().value(i - 1);
}

QString pointNumber(const QString& no1, qint32 no2, qint32 no3) {
    // With no1 "A" and no3 3, a second part of 5 gives "A5-3" and one of 13 gives "A-3". The
    // hyphen and the third part are written in either case, even when no3 is 0.
    const bool withSecond = no2 != 0 && no2 != 13 && no2 != 20;
    return no1 + (withSecond ? QString::number(no2) : QString()) + QLatin1Char('-') + QString::number(no3);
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

    // Paired with hyoshiTitle() by index, so a field added there needs its head at the same
    // position here, or titleHeads[i] runs out of range.
    const QStringList titleHeads{QStringLiteral("事務所名"), QStringLiteral("路線(河川)名"), QStringLiteral("工事箇所")};
    int row = 4;
    for (int i = 0; i < cover::hyoshiTitle().size(); ++i, ++row) {
        box(b, row, kFirstCol, kFirstCol + 1, head, titleHeads[i]);
        box(b, row, kFirstCol + 2, kLastCol, text);
        // The name covers the value box in columns 4 to 9 and leaves out the head in columns 2 and
        // 3.
        b.defineName(cover::hyoshiTitle()[i].name, cells(row, kFirstCol + 2, kLastCol));
        b.sheet().rowHeights.insert(row, 24);
    }

    // The loop leaves row at 7. Skipping one more row puts the sketch heading on row 8 and the map
    // area on rows 9 to 30.
    ++row;
    box(b, row, kFirstCol, kLastCol, head, QStringLiteral("略　　　図"));
    const int sketchTop = row + 1;
    const int sketchBottom = sketchTop + 21;
    // The cells are styled one by one and stay unmerged; the name defined below spans the whole
    // block of 22 rows and 8 columns.
    for (int r = sketchTop; r <= sketchBottom; ++r) {
        for (int c = kFirstCol; c <= kLastCol; ++c)
            b.sheet().setStyle(r, c, text);
    }
    b.defineName(cover::kRyakuzu, cellAddress(sketchTop, kFirstCol) + QLatin1Char(':') + cellAddress(sketchBottom, kLastCol),
                 true);

    // One blank row after the sketch puts the heads on row 32 and the areas on rows 33 to 36.
    row = sketchBottom + 2;
    const QStringList areaHeads{QStringLiteral("同一状況地域の区分"), QStringLiteral("用途的特徴"),
                                QStringLiteral("最有効使用の判定"), QStringLiteral("近隣地域の範囲")};
    // Field f takes columns 2 + 2f and 3 + 2f, so the fourth (f = 3) ends at column 9, which is
    // kLastCol. A fifth field would need wider bounds and another entry in areaHeads.
    for (int f = 0; f < cover::hyoshiAreas().size(); ++f)
        box(b, row, kFirstCol + 2 * f, kFirstCol + 2 * f + 1, head, areaHeads[f]);
    b.sheet().rowHeights.insert(row, 24);
    const int firstArea = row + 1;
    for (int i = 0; i < cover::kHyoshiAreas; ++i) {
        b.sheet().rowHeights.insert(firstArea + i, 60);
        for (int f = 0; f < cover::hyoshiAreas().size(); ++f)
            box(b, firstArea + i, kFirstCol + 2 * f, kFirstCol + 2 * f + 1, text);
    }
    // Each slot lies one row below the last with no shift in column: F_KUBUN_1 is B33:C33 and
    // F_KUBUN_4 is B36:C36.
    for (int f = 0; f < cover::hyoshiAreas().size(); ++f) {
        b.defineSlots(cover::hyoshiAreas()[f].name + QStringLiteral("_%1"),
                      cells(firstArea, kFirstCol + 2 * f, kFirstCol + 2 * f + 1), cover::kHyoshiAreas, 1, 0);
    }
    const int lastRow = firstArea + cover::kHyoshiAreas - 1;
    pageSetup(b, lastRow, kLastCol);
    // Set after pageSetup(), so that portrait is the orientation left on the sheet.
    b.sheet().pageSetup.orientation = PageSetup::Orientation::Portrait;
}

// ---- Form 2 -----------------------------------------------------------------------------------------

// Sheet "2", A4 landscape: the rows of choshoRows() down, the four standard lands across, each
// in a block of a value cell of two columns and a unit cell; a row without a unit merges the
// block. The appraisal rows carry the firm's name beside their head.
void buildChosho(TemplateBuilder& b) {
    const int title = addStyle(b, true, 16, HAlign::Center, false);
    const int note = addStyle(b, false, 10, HAlign::Left, false);
    const int head = addStyle(b, true, 9, HAlign::Center, true);
    const int text = addStyle(b, false, 9, HAlign::Center, true);
    const int price = addStyle(b, false, 10, HAlign::Right, true);
    const int unit = addStyle(b, false, 8, HAlign::Left, true);
    const int remark = addStyle(b, false, 9, HAlign::Left, true);
    constexpr int kHead = 2;       // head columns B:C
    constexpr int kFirstBlock = 4; // the first land's block
    constexpr int kBlock = 3;
    // 4 + 3 * 4 - 1 = 15, the unit column of the fourth land.
    const int lastCol = kFirstBlock + kBlock * cover::kChoshoAreas - 1;
    b.sheet().columnWidths.insert(1, 2);
    b.sheet().columnWidths.insert(kHead, 16);
    b.sheet().columnWidths.insert(kHead + 1, 14);
    for (int l = 0; l < cover::kChoshoAreas; ++l) {
        const int first = kFirstBlock + kBlock * l;
        b.sheet().columnWidths.insert(first, 9);
        b.sheet().columnWidths.insert(first + 1, 9);
        b.sheet().columnWidths.insert(first + 2, 6);
    }

    b.sheet().setText(1, kHead, QStringLiteral("様式第２号"));
    b.sheet().setStyle(1, kHead, note);
    box(b, 2, kHead, lastCol, title, QStringLiteral("標　準　地　評　価　調　書"));
    b.sheet().rowHeights.insert(2, 30);
    // Counted back from the right edge: the caption is in column 10 and its value in columns 11 to
    // 15, so both move along if the number of lands changes.
    b.sheet().setText(3, lastCol - 5, QStringLiteral("価格時点"));
    b.sheet().setStyle(3, lastCol - 5, note);
    b.defineName(cover::kJiten, cells(3, lastCol - 4, lastCol), true);
    for (int c = lastCol - 4; c <= lastCol; ++c)
        b.sheet().setStyle(3, c, note);

    int row = 4;
    for (const cover::ChoshoRow& r : cover::choshoRows()) {
        b.sheet().rowHeights.insert(row, 22);
        // These rows are recognised by stem, because they share their label and ChoshoValue::Price
        // also covers other rows. Their two head columns are split, the label keeping the first
        // and the firm's name taking the second.
        const bool firm = r.stem == QLatin1String("F_KANTEI_KAKAKU_A") || r.stem == QLatin1String("F_KANTEI_KAKAKU_B");
        if (firm) {
            box(b, row, kHead, kHead, head, r.label);
            box(b, row, kHead + 1, kHead + 1, text);
            b.defineName(r.stem.endsWith(QLatin1Char('A')) ? cover::kKanteiA : cover::kKanteiB, cellAddress(row, kHead + 1));
        } else {
            box(b, row, kHead, kHead + 1, head, r.label);
        }
        for (int l = 0; l < cover::kChoshoAreas; ++l) {
            const int first = kFirstBlock + kBlock * l;
            // The Kijun row has an empty unit in the table because its unit names vary by column,
            // so the kind of value has to be tested as well.
            const bool withUnit = !r.unit.isEmpty() || r.value == cover::ChoshoValue::Kijun;
            if (withUnit) {
                box(b, row, first, first + 1, price);
                box(b, row, first + 2, first + 2, unit);
            } else {
                // The rows for the highest and lowest price come here: they have no unit place but
                // keep the price style over the merged block.
                box(b, row, first, first + 2, r.value == cover::ChoshoValue::Price ? price : text);
            }
            // The stem changes with the column, so one slot pattern cannot cover this row and each
            // name is defined singly. Land 3 gets F_KIJUN_KAKAKU_B_3 and F_KIJUN_KAKAKU_TANI_B_3.
            if (r.value == cover::ChoshoValue::Kijun) {
                b.defineName(cover::kijunStem(l + 1) + QStringLiteral("_%1").arg(l + 1), cells(row, first, first + 1));
                b.defineName(cover::kijunUnitStem(l + 1) + QStringLiteral("_%1").arg(l + 1),
                             cellAddress(row, first + 2));
            }
        }
        // The Kijun row got its names in the loop above and has an empty stem; letting it through
        // would define slots called just "_1" to "_4".
        if (r.value != cover::ChoshoValue::Kijun) {
            // The named range has to match the box drawn above: three columns when merged,
            // otherwise two and a separate unit cell. Slots move three columns per land, so
            // F_HIJUN_KAKAKU_2 starts at column 7.
            if (r.unit.isEmpty()) {
                b.defineSlots(r.stem + QStringLiteral("_%1"), cells(row, kFirstBlock, kFirstBlock + 2),
                              cover::kChoshoAreas, 0, kBlock);
            } else {
                b.defineSlots(r.stem + QStringLiteral("_%1"), cells(row, kFirstBlock, kFirstBlock + 1),
                              cover::kChoshoAreas, 0, kBlock);
                b.defineSlots(r.unit + QStringLiteral("_%1"), cellAddress(row, kFirstBlock + 2), cover::kChoshoAreas,
                              0, kBlock);
            }
        }
        ++row;
    }
    // With sixteen table rows, row is now 20, and the remarks take rows 20 to 22.
    b.sheet().setText(row, kHead, QStringLiteral("摘　　要"));
    // The box() calls here each cover a single row, so this three-row head is styled cell by cell
    // and merged afterwards. The remark cells to its right stay unmerged under one name.
    for (int r = row; r <= row + 2; ++r) {
        for (int c = kHead; c <= kHead + 1; ++c)
            b.sheet().setStyle(r, c, head);
        for (int c = kFirstBlock; c <= lastCol; ++c)
            b.sheet().setStyle(r, c, remark);
        b.sheet().rowHeights.insert(r, 22);
    }
    b.merge(row, kHead, row + 2, kHead + 1);
    b.defineName(cover::kTekiyo, cellAddress(row, kFirstBlock) + QLatin1Char(':') + cellAddress(row + 2, lastCol), true);
    pageSetup(b, row + 2, lastCol);
}

}  // namespace

namespace cover {

// The builder is passed as a function along with the folder, file stem and sheet name, so the
// layout comes from buildChosho() alone.
void addChoshoTemplate(TemplateSet& set) {
    set.add(templateWorkbookFolder(), kChoshoStem, buildChosho, kChoshoSheet);
}

void addHyoshiTemplate(TemplateSet& set) {
    set.add(templateWorkbookFolder(), kHyoshiStem, buildHyoshi, kHyoshiSheet);
}

}  // namespace cover
}  // namespace pel
