// The templates of forms 9-2 to 9-11, laid out from the page tables the fillers read: one row per
// item and two per ratio, one column per parcel slot.

#include "core/reports/form6/Form6Templates.h"
#include "core/reports/forms/Form9Kakusa.h"

#include "core/platform/text/StrConv.h"

namespace pel {

using namespace form6;
using namespace form9;

namespace {

constexpr int kFirstSlotCol = 3;
constexpr int kLastCol = kFirstSlotCol + kKakusaSlots - 1;
// Columns a use name with its circle mark takes in the heading row.
constexpr int kCircleWidth = 3;
// Characters of an item caption that fit on one line.
constexpr int kCaptionLine = 20;

struct Styles {
    int title, head, text, value;
};

// A row of the parcel slots: the name stem followed by the slot number.
void slotRow(TemplateBuilder& b, const Styles& st, int r, const QString& stem) {
    for (int c = kFirstSlotCol; c <= kLastCol; ++c)
        b.sheet().setStyle(r, c, st.value);
    b.defineSlots(stem + QStringLiteral("%1"), cellAddress(r, kFirstSlotCol), kKakusaSlots, 0, 1);
}

// The two rows of a ratio: numerator over denominator.
int ratioRows(TemplateBuilder& b, const Styles& st, int r, int k, const QString& caption) {
    box(b, r, 2, 2, st.text, caption);
    box(b, r + 1, 2, 2, st.text);
    b.merge(r, 2, r + 1, 2);
    slotRow(b, st, r, QStringLiteral("F_T%1_BUNSHI_").arg(k));
    slotRow(b, st, r + 1, QStringLiteral("F_T%1_BUNBO_").arg(k));
    return r + 1;
}

void buildKakusa(TemplateBuilder& b, const KakusaPage& page) {
    Styles st{};
    st.title = addStyle(b, true, 14, HAlign::Center, false);
    st.head = addStyle(b, true, 8, HAlign::Center, true);
    st.text = addStyle(b, false, 8, HAlign::Left, true);
    st.value = addStyle(b, false, 8, HAlign::Right, true);
    const int plainText = addStyle(b, false, 9, HAlign::Left, false);
    b.sheet().columnWidths[1] = 10;
    b.sheet().columnWidths[2] = 26;
    for (int c = kFirstSlotCol; c <= kLastCol; ++c)
        b.sheet().columnWidths[c] = 6.5;

    QString number = page.page;
    number.replace(QLatin1Char('-'), QStringLiteral("号－"));
    box(b, 1, 1, 2, plainText, QStringLiteral("様式第") + toWide(number));
    box(b, 2, 1, kLastCol, st.title, QStringLiteral("標準地価格から各画地への比準の内訳（%1）").arg(page.title));
    b.sheet().rowHeights[2] = 26;
    box(b, 3, 1, 2, plainText);
    b.defineName(QStringLiteral("F_CHIIKI"), cells(3, 1, 2));
    for (int m = 0; m < page.circles.size(); ++m) {
        const int at = kFirstSlotCol + m * kCircleWidth;
        box(b, 3, at, at + kCircleWidth - 1, addStyle(b, false, 8, HAlign::Center, false), page.circles[m]);
        b.defineShape(QStringLiteral("F_CIR_%1").arg(m + 1), cells(3, at, at + kCircleWidth - 1));
    }
    b.sheet().rowHeights[3] = 20;

    box(b, 4, 1, 1, st.head, QStringLiteral("条件"));
    box(b, 4, 2, 2, st.head, QStringLiteral("項目　　　　買収地番号"));
    slotRow(b, st, 4, QStringLiteral("F_BAISHU_NO_"));
    int r = 4;
    int n = 0;
    int k = 0;
    for (const KakusaJyoken& jyoken : page.jyoken) {
        const int top = r + 1;
        for (const KakusaItem& item : jyoken.items) {
            ++r;
            ++n;
            QString caption = item.komoku;
            if (item.cell == KakusaCell::Species)
                caption += QStringLiteral("（樹種別）");
            box(b, r, 2, 2, st.text, caption);
            // A long caption takes two lines.
            if (caption.size() > kCaptionLine)
                b.sheet().rowHeights[r] = 22;
            slotRow(b, st, r, QStringLiteral("F_DATA%1_").arg(n));
        }
        r = ratioRows(b, st, r + 1, ++k, QStringLiteral("格差率"));
        box(b, top, 1, 1, st.text, jyoken.name);
        for (int row = top + 1; row <= r; ++row)
            b.sheet().setStyle(row, 1, st.text);
        b.merge(top, 1, r, 1);
    }
    const int top = r + 1;
    r = ratioRows(b, st, top, ++k, QStringLiteral("格差率"));
    box(b, top, 1, 1, st.head, QStringLiteral("総合"));
    b.sheet().setStyle(r, 1, st.head);
    b.merge(top, 1, r, 1);
    pageSetup(b, r, kLastCol);
    b.sheet().pageSetup.orientation = PageSetup::Orientation::Portrait;
}

}  // namespace

void addForm9KakusaTemplates(TemplateSet& set) {
    for (const KakusaPage& page : kakusaPages())
        set.add(templateWorkbookFolder(), page.stem, [&page](TemplateBuilder& b) { buildKakusa(b, page); }, page.page);
}

}  // namespace pel
