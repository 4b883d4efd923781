// The template of form 5: one row of fifteen framed fields per card, nineteen cards to a sheet,
// laid out from the same stems the cards are filled by.

#include "core/reports/forms/Form5Cards.h"

#include "core/reports/form6/Form6Templates.h"

namespace pel::form5 {

namespace {

// Draws the sheet of survey cards and turns stored codes and texts into the words printed on a
// card. build() takes the fields from cardStems() and the head and width of each from kColumns at
// the same index, so the two lists must keep the same length and order. The title is on row 1, the
// heads on row 3 and the cards on rows 4 to 22, with the card number in column 1 and the fifteen
// fields in columns 2 to 16.
struct Column {
    const char* head;
    double width;
};

// The heads over the card fields, in the order of cardStems().
const Column kColumns[] = {
    {"区分", 9},      {"番号", 8},         {"所在及び地番", 22}, {"価格時点", 9},   {"経過月数", 7},
    {"価格（円/㎡）", 11}, {"地域", 10},     {"種別", 9},         {"存する地域", 9}, {"地目（公簿）", 8},
    {"地目（現況）", 8}, {"形状", 8},       {"地積（㎡）", 11},   {"接面道路", 18}, {"備考", 20},
};

void build(TemplateBuilder& b) {
    using namespace form6;
    const int title = addStyle(b, true, 14, HAlign::Center, false);
    const int head = addStyle(b, true, 9, HAlign::Center, true);
    const int text = addStyle(b, false, 9, HAlign::Left, true);
    const int number = addStyle(b, false, 9, HAlign::Right, true);
    const QStringList& stems = cardStems();
    const int lastCol = 1 + int(stems.size());
    box(b, 1, 1, lastCol, title, QStringLiteral("標準地、取引事例地等調査カード"));
    b.sheet().rowHeights[3] = 30;
    box(b, 3, 1, 1, head, QStringLiteral("No."));
    b.sheet().columnWidths[1] = 4;
    for (int i = 0; i < stems.size(); ++i) {
        box(b, 3, 2 + i, 2 + i, head, QString::fromUtf8(kColumns[i].head));
        b.sheet().columnWidths[2 + i] = kColumns[i].width;
    }
    const int firstRow = 4;
    for (int card = 1; card <= kCardsPerSheet; ++card) {
        const int row = firstRow + card - 1;
        b.sheet().rowHeights[row] = 30;
        box(b, row, 1, 1, head, QString::number(card));
        for (int i = 0; i < stems.size(); ++i) {
            // Whole names are compared, so F_KAKAKU_JITEN, which only begins like F_KAKAKU, stays
            // left-aligned.
            const bool figure = stems[i] == QLatin1String("F_KAKAKU") || stems[i] == QLatin1String("F_CHISEKI") ||
                                stems[i] == QLatin1String("F_KAKAKU_MONTH");
            box(b, row, 2 + i, 2 + i, figure ? number : text);
        }
    }
    // Yields the names cardName() builds, one row down per card: F_KUBUN_1 is B4 and F_KUBUN_19 is
    // B22.
    for (int i = 0; i < stems.size(); ++i)
        b.defineSlots(stems[i] + QStringLiteral("_%1"), cellAddress(firstRow, 2 + i), kCardsPerSheet, 1, 0);
    pageSetup(b, firstRow + kCardsPerSheet - 1, lastCol);
    // Set after pageSetup(), so that this is the paper size left on the sheet.
    b.sheet().pageSetup.paperSize = 8;  // A3
}

}  // namespace

const QStringList& cardStems() {
    static const QStringList stems{
        "F_KUBUN",        "F_BANGOU",        "F_SHOZAI",         "F_KAKAKU_JITEN", "F_KAKAKU_MONTH",
        "F_KAKAKU",       "F_CHIIKI",        "F_SHURUI",         "F_JIREI_CHIIKI", "F_CHIMEI_KOUBO",
        "F_CHIMEI_GENKYOU", "F_KEIJYOU",     "F_CHISEKI",        "F_SETUMEN",      "F_BIKO",
    };
    return stems;
}

// Codes 1 and 2 merge into one word, as do 7 and 8, so a word cannot be turned back into its code.
QString regionWord(qint32 chiikiKbn) {
    switch (chiikiKbn) {
    case 1:
    case 2: return QStringLiteral("宅地地域");
    case 3: return QStringLiteral("商業地域");
    case 4: return QStringLiteral("工業地域");
    case 5: return QStringLiteral("宅地見込地地域");
    case 6: return QStringLiteral("林地地域");
    case 7:
    case 8: return QStringLiteral("農地地域");
    default: return QString();
    }
}

// The order of kWords decides, not the order within the text: a text naming 商業地 and then 住宅地 gives
// 住宅地. The first hit replaces the whole text, and it stands because no replacement word contains a
// different key further down; an added pair has to keep that true.
QString landKindWord(const QString& tochiSyurui) {
    // Each test reads what the ones before left; a word the text holds replaces the whole text.
    static const std::pair<const char*, const char*> kWords[] = {
        {"住宅地", "住宅地"}, {"別荘地", "住宅地"},         {"商業地", "商業地"}, {"工業地", "工業地"},
        {"宅地見込地", "宅地見込地"}, {"林地", "林地"}, {"農地", "農地"},
    };
    QString word = tochiSyurui;
    for (const auto& [contains, gives] : kWords)
        if (word.contains(QString::fromUtf8(contains)))
            word = QString::fromUtf8(gives);
    return word;
}

void addTemplates(TemplateSet& set) {
    set.add(templateWorkbookFolder(), templateStem(), build, sheetName());
}

}  // namespace pel::form5
