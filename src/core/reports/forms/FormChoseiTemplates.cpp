// The two forms of the printed price reconciliation, laid out from the names their filler writes.

#include "core/reports/forms/FormChosei.h"

#include "core/reports/form6/Form6Templates.h"

namespace pel {

using namespace chosei;

namespace chosei {

// Entry c - 1 heads sheet column kFirstCol + c - 1, so the order must match the c of rowField, the
// texts of each printed row and kWidths after its margin.
const QStringList& columnTitles() {
    static const QStringList titles{
        QStringLiteral("番号"),
        QStringLiteral("買収地の所在"),
        QStringLiteral("買収地積 (㎡)"),
        QStringLiteral("買収地価格 (円/㎡)"),
        QStringLiteral("調整前の買収価格 (円)"),
        QStringLiteral("調整後の買収価格 (円)"),
    };
    return titles;
}

// r starts again from 1 on each page. The form defines these names and the filler writes to them,
// so both must build them here.
QString rowField(int c, int r) {
    return QStringLiteral("F_ROW%1_%2").arg(c).arg(r);
}

// caseLabels() and Printed::caseTexts are matched to this list by index, so an entry added or
// moved here needs the same change in both.
const QStringList& caseColumns() {
    static const QStringList columns{QStringLiteral("F_JIMUSHO_NAME"), QStringLiteral("F_ROSEN_NAME"),
                                     QStringLiteral("F_KOUJI_KASHO")};
    return columns;
}

const QStringList& caseLabels() {
    static const QStringList labels{QStringLiteral("事務所名"), QStringLiteral("路線(河川)名"),
                                    QStringLiteral("工事箇所")};
    return labels;
}

// The order sets the rows from top to bottom and also the index into Printed::figureTexts: (Ｂ／Ａ)
// is the sixth entry and takes figureTexts[5]. Reordering one list alone puts texts beside the
// wrong labels.
const QList<Figure>& figures() {
    // The screen's labels and units.
    static const QList<Figure> list{
        {kTanka, QStringLiteral("統一単価"), QStringLiteral("円/㎡")},
        {kTotalChiseki, QStringLiteral("買収地積合計"), QStringLiteral("㎡")},
        {kTotalMae, QStringLiteral("調整前総額(Ａ)"), QStringLiteral("円")},
        {kTotalAto, QStringLiteral("調整後総額(Ｂ)"), QStringLiteral("円")},
        {kAveTanka, QStringLiteral("平均"), QStringLiteral("円")},
        {kWariai, QStringLiteral("(Ｂ／Ａ)"), QStringLiteral("％")},
    };
    return list;
}

}  // namespace chosei

namespace {

// Sheet columns: a narrow margin, then the six columns of a row.
constexpr int kFirstCol = 2;
constexpr int kLastCol = kFirstCol + kColumns - 1;
// Sheet column c takes entry c - 1. The filler reads these widths back to count lines: the 30 of
// 買収地の所在 gives floor(30 × 1.3) - 2 = 37 bytes a line.
const QList<double> kWidths{2, 10, 30, 12, 13, 16, 16};
// Rows 1 to 7 hold the title, the page number, three case rows, a gap and the guide. A fourth case
// row would land on the gap at row 6.
constexpr int kHeadRow = 8;  // the column titles; the rows follow
constexpr double kRowHeight = 28;  // two lines of a place
constexpr double kLine = 13;       // one line of 9-point text
constexpr int kRiyuLines = 8;
constexpr int kBikouLines = 3;

struct Styles {
    // Members are initialised in this order, and memo is made from text, so text must stay ahead
    // of it.
    int title, head, label, text, centre, number, memo, plain, right;
    explicit Styles(TemplateBuilder& b)
        : title(form6::addStyle(b, true, 14, HAlign::Center, false)),
          head(form6::addStyle(b, false, 9, HAlign::Center, true)),
          label(form6::addStyle(b, false, 9, HAlign::Left, true)),
          text(form6::addStyle(b, false, 9, HAlign::Left, true)),
          centre(form6::addStyle(b, false, 9, HAlign::Center, true)),
          number(form6::addStyle(b, false, 9, HAlign::Right, true)),
          memo(topAligned(b, text)),
          plain(form6::addStyle(b, false, 10, HAlign::Left, false)),
          right(form6::addStyle(b, false, 9, HAlign::Right, false)) {}

    // A long text reads from the top of its box.
    static int topAligned(TemplateBuilder& b, int style) {
        // The change is made on a copy, so the cells that use the original style keep their
        // alignment.
        CellStyle s = b.book().style(style);
        s.vAlign = VAlign::Top;
        return b.book().addStyle(s);
    }
};

// A framed place of one row from column c1 to c2, named when name is given.
void place(TemplateBuilder& b, int row, int c1, int c2, int style, const QString& name = QString(),
           const QString& text = QString()) {
    form6::box(b, row, c1, c2, style, text);
    if (!name.isEmpty())
        b.defineName(name, form6::cells(row, c1, c2));
}

void buildForm(TemplateBuilder& b, bool last) {
    const Styles st(b);
    Sheet& sheet = b.sheet();
    for (int c = 1; c <= kWidths.size(); ++c)
        sheet.columnWidths[c] = kWidths[c - 1];

    place(b, 1, kFirstCol, kLastCol, st.title, kTitle);
    sheet.rowHeights[1] = 26;
    place(b, 2, kLastCol - 1, kLastCol, st.right, kPage);
    for (int i = 0; i < caseColumns().size(); ++i) {
        const int row = 3 + i;
        place(b, row, kFirstCol, kFirstCol, st.head, QString(), caseLabels()[i]);
        place(b, row, kFirstCol + 1, kLastCol, st.text, caseColumns()[i]);
        sheet.rowHeights[row] = 18;
    }
    sheet.rowHeights[6] = 8;
    place(b, 7, kFirstCol, kLastCol - 2, st.plain, kGuide);
    place(b, 7, kLastCol - 1, kLastCol, st.plain, kChimoku);
    sheet.rowHeights[7] = 20;

    for (int c = 1; c <= kColumns; ++c)
        place(b, kHeadRow, kFirstCol + c - 1, kFirstCol + c - 1, st.head, QString(), columnTitles()[c - 1]);
    sheet.rowHeights[kHeadRow] = 30;
    // pageRows() splits a run by the same two constants, so no page gets more rows than its form
    // has names for.
    const int rows = last ? kLastRows : kContinuedRows;
    for (int r = 1; r <= rows; ++r) {
        const int row = kHeadRow + r;
        for (int c = 1; c <= kColumns; ++c)
            place(b, row, kFirstCol + c - 1, kFirstCol + c - 1, c == 1 ? st.centre : c == 2 ? st.text : st.number,
                  rowField(c, r));
        // This is the starting height. The filler raises it for a long 番号 or 所在: three lines need
        // 3 × 13 + 4 = 43 points.
        sheet.rowHeights[row] = kRowHeight;
    }
    // The first row below the list: 21 on the last page, 31 on the continued form.
    int row = kHeadRow + rows + 1;
    if (!last) {
        place(b, row, kLastCol - 1, kLastCol, st.right, QString(), QStringLiteral("次頁へ続く"));
        // Here row is itself the last row used, as nothing has advanced it.
        form6::pageSetup(b, row, kLastCol);
        sheet.pageSetup.orientation = PageSetup::Orientation::Portrait;
        return;
    }

    sheet.rowHeights[row++] = 8;
    for (const Figure& figure : figures()) {
        place(b, row, kFirstCol, kFirstCol + 1, st.label, QString(), figure.label);
        place(b, row, kFirstCol + 2, kFirstCol + 3, st.number, figure.field);
        place(b, row, kFirstCol + 4, kFirstCol + 4, st.plain, QString(), figure.unit);
        sheet.rowHeights[row++] = 20;
    }
    sheet.rowHeights[row++] = 8;
    const struct {
        const char* label;
        QString field;
        int lines;
    } texts[] = {{"調整理由", kRiyu, kRiyuLines}, {"備考", kBikou, kBikouLines}};
    for (const auto& t : texts) {
        place(b, row, kFirstCol, kLastCol, st.label, QString(), QString::fromUtf8(t.label));
        sheet.rowHeights[row++] = 18;
        place(b, row, kFirstCol, kLastCol, st.memo, t.field);
        // The 4 points match the filler's own sum, so eight lines of 調整理由 fill 8 × 13 + 4 = 108
        // exactly and only a ninth makes the row grow.
        sheet.rowHeights[row++] = kLine * t.lines + 4;
    }
    // row already points past the last box, so the page ends one row above it, at 32.
    form6::pageSetup(b, row - 1, kLastCol);
    sheet.pageSetup.orientation = PageSetup::Orientation::Portrait;
}

}  // namespace

void addChoseiTemplates(TemplateSet& set) {
    // The stem must be the one printPages() asks for, and the flag must agree with it: only the
    // form built with true has the places of the reconciliation.
    set.add(templateFormKitFolder(), lastStem(), [](TemplateBuilder& b) { buildForm(b, true); },
            QStringLiteral("調整内訳"));
    set.add(templateFormKitFolder(), continuedStem(), [](TemplateBuilder& b) { buildForm(b, false); },
            QStringLiteral("調整内訳続き"));
}

}  // namespace pel
