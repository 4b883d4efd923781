/*
 * Builds the cell layouts of the parcel criteria grids from tables written in a small text
 * notation. A panel number picks a grid definition, the seven strings of each row are parsed into
 * label and value cells, and the column widths are then fitted to the captions found. The finished
 * layout is searched again for the generated rows, by caption and cell kind, and for the two-line
 * 地積 block, whose mirrored cells have fixed positions. The order of the table rows matters, since
 * grid row numbers also identify the stored rows. Text the parser cannot read raises an error that
 * names the grid and the row.
 */
#include "core/differential/KijunKakuchiLayouts.h"

#include "core/platform/VbError.h"
#include "core/platform/text/Cp932.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>

namespace pel {

namespace {

// ---- The thirteen grids in the notation of their design -------------------------------------------
//
// A row gives column 1, column 2 and the five ranks. A row whose column 1 is "比較項目" is a
// rank-header row and gives the rank names. In an item row column 2 is empty (a locked cell in the
// criteria colour the editor fills) or "text60"; a rank is "lower … upper", where each side is a
// cell kind (num, text, gen1, gen3, float1, mirror) or the label "－", optionally followed by its
// unit caption, or the unit caption alone; a rank without "…" has only its lower side, one that
// begins with "…" only its upper side. Lower side: columns 4k−1 and 4k; upper: 4k+1 and 4k+2.

struct Row {
    // Index 0 is the caption and alone decides whether the row is read as a header or as an item.
    // Index 1 is column 2, and rank k is at index 1 + k. A rank given as "" yields no cells at
    // all, as ranks 4 and 5 of the second 地積 line show.
    const char* cells[7];
};

// Spd_Takumi_Sho: panel 1, 4 rows.
const Row kTakumiSho[] = {
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 1
    {{"道路の位置・規模・系統等", "", "num m以上 … m未満", "num m以上 … num m未満", "num m以上 … num 未満", "num m以上 … num 未満", "m以上 … num 未満"}},  // 2
    {{"比較項目", "標準地", "普通", "劣る", "相当に劣る", "－", "－"}},  // 3
    {{"画地の形状・間口・奥行等", "", "text", "text", "text", "－ … %", "－ … %"}},  // 4
};

// Spd_Jyutaku_Noka: panel 2, 14 rows.
const Row kJyutakuNoka[] = {
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "－", "－"}},  // 1
    {{"地積", "", "num ㎡以上 … num ㎡未満", "mirror ㎡以上 … num ㎡未満", "mirror ㎡以上", "－", "－"}},  // 2
    {{"地積", "", "－", "num ㎡以上 … mirror ㎡未満", "… mirror ㎡未満", "", ""}},  // 3
    {{"間口狭小", "", "gen1 m以上", "gen1 m以上 … gen1 m未満", "… gen1 m未満", "－", "－ －"}},  // 4
    {{"奥行逓減", "", "… gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上", "－", "－"}},  // 5
    {{"奥行短小", "", "gen1 m以上", "gen1 m以上 … gen1 m未満", "… gen1 m未満", "－", "－"}},  // 6
    {{"奥行長大", "", "… gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上", "－", "－"}},  // 7
    {{"不整形地", "", "text", "text", "text", "－", "－"}},  // 8
    {{"三角地", "", "text", "text", "text", "－", "－"}},  // 9
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 10
    {{"高低", "", "text", "text", "text", "text", "text"}},  // 11
    {{"比較項目", "標準地", "普通", "やや優る", "優る", "－", "－"}},  // 12
    {{"角地", "", "text", "text", "text", "－", "－"}},  // 13
    {{"準角地", "", "text", "text", "text", "－", "－"}},  // 14
};

// Spd_Jyutaku_Konzai: panel 3, 16 rows. Spd_Jyutaku_Yuryo (panel 4) is its first 14 rows.
const Row kJyutakuKonzai[] = {
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "相当に劣る", "極端に劣る"}},  // 1
    {{"地積", "", "num ㎡以上 … num ㎡未満", "mirror ㎡以上 … num ㎡未満", "mirror ㎡以上", "－", "－"}},  // 2
    {{"地積", "", "－", "num ㎡以上 … mirror ㎡未満", "… mirror ㎡未満", "", ""}},  // 3
    {{"間口狭小", "", "gen1 m以上", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "… gen1 m未満"}},  // 4
    {{"奥行逓減", "", "… gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … m未満"}},  // 5
    {{"奥行短小", "", "gen1 m以上", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "… gen1 m未満"}},  // 6
    {{"奥行長大", "", "… gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上"}},  // 7
    {{"不整形地", "", "text", "text", "text", "text", "text"}},  // 8
    {{"三角地", "", "text", "text", "text", "text", "text"}},  // 9
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 10
    {{"高低", "", "text", "text", "text", "text", "text"}},  // 11
    {{"比較項目", "標準地", "普通", "やや優る", "優る", "相当に優る", "特に優る"}},  // 12
    {{"角地", "", "text", "text", "text", "text", "text"}},  // 13
    {{"準角地", "", "text", "text", "text", "text", "text"}},  // 14
    {{"比較項目", "標準地", "普通", "やや優る", "優る", "特に優る", "－"}},  // 15
    {{"二方路", "", "text", "text", "text", "text", "－"}},  // 16
};

// Spd_Den: panel 5, 8 rows.
const Row kDen[] = {
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 1
    {{"地積", "", "num アール以上 … m未満", "num アール以上 … num アール未満", "num アール以上 … num アール未満", "num アール以上 … num アール未満", "m以上 … num アール未満"}},  // 2
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "相当に劣る", "極端に劣る"}},  // 3
    {{"形状", "", "text", "text", "text", "text … %", "text … %"}},  // 4
    {{"比較項目", "標準地", "優る", "普通", "劣る", "－", "－"}},  // 5
    {{"障害物による障害度", "text60", "text", "text", "text", "－", "－"}},  // 6
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "相当に劣る", "極端に劣る"}},  // 7
    {{"管理の程度", "text60", "text", "text", "text", "text … %", "text … %"}},  // 8
};

// Spd_Hatake: panel 6, 8 rows.
const Row kHatake[] = {
    {{"比較項目", "標準地", "優る", "普通", "劣る", "－", "－"}},  // 1
    {{"地積", "", "num アール以上 … m未満", "num アール以上 … num アール未満", "アール以上 … num アール未満", "－ アール以上 … アール未満", "－ m以上 … アール未満"}},  // 2
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 3
    {{"傾斜の角度", "", "… num 未満", "num 以上 … num 未満", "num 以上 … num 未満", "num 以上 … num 未満", "num 以上 … %"}},  // 4
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "相当に劣る", "極端に劣る"}},  // 5
    {{"形状不整及び障害物による障害の程度", "", "text", "text", "text", "text", "text"}},  // 6
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "－", "－"}},  // 7
    {{"管理の程度", "", "text", "text", "text", "アール以上 … アール未満", "m以上 … アール未満"}},  // 8
};

// Spd_Shogyo_Kougai: panel 7, 16 rows.
const Row kShogyoKougai[] = {
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "相当に劣る", "極端に劣る"}},  // 1
    {{"地積", "", "num ㎡以上 … num ㎡未満", "mirror ㎡以上 … num ㎡未満", "mirror ㎡以上", "－", "－"}},  // 2
    {{"地積", "", "－", "num ㎡以上 … mirror ㎡未満", "… mirror ㎡未満", "", ""}},  // 3
    {{"間口狭小", "", "float1 m以上", "float1 m以上 … float1 m未満", "float1 m以上 … float1 m未満", "float1 m以上 … float1 m未満", "… float1 m未満"}},  // 4
    {{"奥行逓減", "", "… gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … m未満"}},  // 5
    {{"奥行短小", "", "gen1 m以上", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "… gen1 m未満"}},  // 6
    {{"奥行長大", "", "… gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上"}},  // 7
    {{"不整形地", "", "text", "text", "text", "text", "text"}},  // 8
    {{"三角地", "", "text", "text", "text", "text", "text"}},  // 9
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 10
    {{"高低", "", "text", "text", "text", "text", "text"}},  // 11
    {{"比較項目", "標準地", "普通", "やや優る", "優る", "相当に優る", "特に優る"}},  // 12
    {{"角地", "", "text", "text", "text", "text", "text"}},  // 13
    {{"二方路", "", "text", "text", "text", "text", "text"}},  // 14
    {{"三方路", "", "text", "text", "text", "text", "text"}},  // 15
    {{"四方路", "", "text", "text", "text", "text", "text"}},  // 16
};

// Spd_Takumi_Dai: panel 8, 4 rows.
const Row kTakumiDai[] = {
    {{"比較項目", "標準地", "優る", "普通", "劣る", "－", "－"}},  // 1
    {{"道路の位置・規模・系統等", "", "num m以上 … m未満", "num m以上 … num m未満", "m以上 … num 未満", "－ m以上 … 未満", "－ m以上 … 未満"}},  // 2
    {{"比較項目", "標準地", "普通", "劣る", "相当に劣る", "－", "－"}},  // 3
    {{"画地の形状・間口・奥行等", "", "text", "text", "text", "－ … %", "－ … %"}},  // 4
};

// Spd_Shogyo_Koudo: panel 10, 17 rows. Spd_Shogyo_Kinrin (panel 9) is its first 16 rows.
const Row kShogyoKoudo[] = {
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "相当に劣る", "極端に劣る"}},  // 1
    {{"間口狭小", "", "gen1 m以上", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "… gen1 m未満"}},  // 2
    {{"奥行逓減", "", "… gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … m未満"}},  // 3
    {{"奥行短小", "", "gen1 m以上", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "gen1 m以上 … gen1 m未満", "… gen1 m未満"}},  // 4
    {{"奥行長大", "", "… gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上 … gen3 未満", "gen3 以上"}},  // 5
    {{"不整形地", "", "text", "text", "text", "text", "text"}},  // 6
    {{"三角地", "", "text", "text", "text", "text", "text"}},  // 7
    {{"地積過大", "", "… num ㎡未満", "num ㎡以上 … num ㎡未満", "num ㎡以上 … num ㎡未満", "num ㎡以上 … num ㎡未満", "num ㎡以上"}},  // 8
    {{"地積過小", "", "num ㎡以上", "num ㎡以上 … num ㎡未満", "num ㎡以上 … num ㎡未満", "num ㎡以上 … num ㎡未満", "… num ㎡未満"}},  // 9
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 10
    {{"高低", "", "text", "text", "text", "text", "text"}},  // 11
    {{"比較項目", "標準地", "普通", "やや優る", "優る", "相当に優る", "特に優る"}},  // 12
    {{"角地", "", "text", "text", "text", "text", "text"}},  // 13
    {{"二方路", "", "text", "text", "text", "text", "text"}},  // 14
    {{"三方路", "", "text", "text", "text", "text", "text"}},  // 15
    {{"四方路", "", "text", "text", "text", "text", "text"}},  // 16
    {{"面大増価", "", "… num ㎡未満", "num ㎡以上 … num ㎡未満", "num ㎡以上 … num ㎡未満", "num ㎡以上 … num ㎡未満", "num ㎡以上"}},  // 17
};

// Spd_Kogyo_Daiko: panel 11, 5 rows.
const Row kKogyoDaiko[] = {
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "－", "－"}},  // 1
    {{"地積", "", "num ㎡以上 … num ㎡未満", "mirror ㎡以上 … num ㎡未満", "mirror ㎡以上 … アール未満", "－ アール以上 … アール未満", "－ m以上 … アール未満"}},  // 2
    {{"地積", "", "－", "num ㎡以上 … mirror ㎡未満", "… mirror ㎡未満", "", ""}},  // 3
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 4
    {{"形状", "", "text", "text", "text", "text … %", "text … %"}},  // 5
};

// Spd_Kogyo_Chusho: panel 12, 7 rows.
const Row kKogyoChusho[] = {
    {{"比較項目", "標準地", "普通", "やや劣る", "劣る", "－", "－"}},  // 1
    {{"地積", "", "num ㎡以上 … num ㎡未満", "mirror ㎡以上 … num ㎡未満", "mirror ㎡以上 … アール未満", "－ アール以上 … アール未満", "－ m以上 … アール未満"}},  // 2
    {{"地積", "", "－", "num ㎡以上 … mirror ㎡未満", "… mirror ㎡未満", "", ""}},  // 3
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 4
    {{"形状", "", "text", "text", "text", "text … %", "text … %"}},  // 5
    {{"比較項目", "標準地", "四方路", "三方路", "二方路", "一方路", "－"}},  // 6
    {{"接面街路との関係", "", "text", "text", "text", "text", "－"}},  // 7
};

// Spd_Bessou: panel 13, 7 rows.
const Row kBessou[] = {
    {{"比較項目", "標準地", "優る", "普通", "劣る", "－", "－"}},  // 1
    {{"地積", "", "num ㎡以上 … num ㎡未満", "mirror ㎡以上 … num ㎡未満", "mirror ㎡以上 … アール未満", "－ アール以上 … アール未満", "－ m以上 … アール未満"}},  // 2
    {{"地積", "", "－", "num ㎡以上 … mirror ㎡未満", "… mirror ㎡未満", "", ""}},  // 3
    {{"比較項目", "標準地", "優る", "やや優る", "普通", "やや劣る", "劣る"}},  // 4
    {{"傾斜の程度", "", "num 度以上 … num 度未満", "num 度以上 … num 度未満", "num 度以上 … num 度未満", "num 度以上 … num 度未満", "num 度以上"}},  // 5
    {{"形状", "", "text", "text", "text", "text … %", "text … %"}},  // 6
    {{"接面道路との関係", "", "text", "text", "text", "text", "text"}},  // 7
};

// The span only refers to one of the static tables above, so a definition owns no rows and may
// cover just the beginning of a longer table.
struct GridDef {
    int panel;
    const char* name;
    std::span<const Row> rows;
    bool mousePressSkipsLeave;
};

// Panels 3 and 4 read one table, and so do panels 10 and 9; the shorter grid stops before the
// closing rows (二方路 with its header row, or 面大増価). A row inserted among the first 14 or 16
// therefore shifts both grids, and with them the F_ROW under which their values are stored. A row
// added at the end reaches the longer grid alone.
const GridDef kGrids[] = {
    {1, "Spd_Takumi_Sho", kTakumiSho, true},
    {2, "Spd_Jyutaku_Noka", kJyutakuNoka, false},
    {3, "Spd_Jyutaku_Konzai", kJyutakuKonzai, false},
    {4, "Spd_Jyutaku_Yuryo", std::span(kJyutakuKonzai).first(14), false},
    {5, "Spd_Den", kDen, true},
    {6, "Spd_Hatake", kHatake, true},
    {7, "Spd_Shogyo_Kougai", kShogyoKougai, false},
    {8, "Spd_Takumi_Dai", kTakumiDai, true},
    {9, "Spd_Shogyo_Kinrin", std::span(kShogyoKoudo).first(16), false},
    {10, "Spd_Shogyo_Koudo", kShogyoKoudo, false},
    {11, "Spd_Kogyo_Daiko", kKogyoDaiko, false},
    {12, "Spd_Kogyo_Chusho", kKogyoChusho, false},
    {13, "Spd_Bessou", kBessou, false},
};

// Kept in the order of KakuchiGenItems and of the editor's GenItem, because the index here becomes
// the position in genRows. Each caption must equal column 1 of the tables character for character,
// or its row is not found.
const char* const kGenItems[] = {"間口狭小", "奥行逓減", "奥行短小", "奥行長大"};

// The 地積 block's boundaries, each typed once and bounding both neighbouring ranks: the first
// line holds rank 1 and the larger-area side of ranks 2 and 3, the second line the smaller side.
const KijunMirrorPair kChisekiMirrors[] = {
    {3, 2, 9, 3},
    {5, 2, 7, 2},
    {9, 2, 11, 2},
    {7, 3, 13, 3},
};

// Compared with column 1 as a whole: this caption is what turns a table row into a rank-header
// row, so no item can bear it.
const QString kHeaderCaption = QStringLiteral("比較項目");
const QString kChiseki = QStringLiteral("地積");
const QString kDash = QStringLiteral("－");

// Two leading columns and five ranks of four columns each: 2 + 5 × 4 = 22. The last rank occupies
// columns 19 to 22.
constexpr int kCols = 22;
constexpr int kStandardColWidth = 14;
constexpr int kValueColWidth = 8;

// The tables hold Japanese text in plain char literals, so it is decoded as UTF-8 before it is
// compared with the QString constants above. Read as Latin-1, the captions would match none of
// them.
QString utf8(const char* s) {
    return QString::fromUtf8(s);
}

// An empty result is no error: it tells readSide that the word is the dash or a caption. The match
// is case-sensitive and on the whole word.
std::optional<KijunCell> cellKind(const QString& word) {
    static const std::pair<const char*, KijunCell> kinds[] = {
        {"num", KijunCell::Num},       {"text", KijunCell::Text},     {"gen1", KijunCell::Gen1},
        {"gen3", KijunCell::Gen3},     {"float1", KijunCell::Float1}, {"mirror", KijunCell::Mirror},
        {"text60", KijunCell::Text60},
    };
    for (const auto& [name, kind] : kinds)
        if (word == QLatin1String(name))
            return kind;
    return std::nullopt;
}

// The notation is constant text, so this points to a mistake in a table and not to user input. It
// is raised while a layout is being built, which means it appears when the affected panel is
// requested and leaves the other panels usable.
[[noreturn]] void badNotation(const QString& grid, int row, const QString& text) {
    throw std::logic_error(QStringLiteral("%1 row %2: cannot read '%3'").arg(grid).arg(row).arg(text).toStdString());
}

// One side of a rank: a value cell (a kind, or the label "－") and its unit caption, either may
// be missing.
struct Side {
    // Empty means there is no value cell on this side. That differs from KijunCell::Label, which
    // is a real cell showing the dash.
    std::optional<KijunCell> kind;
    // Filled for the dash alone; cells of the typed, generated and mirrored kinds start without
    // text.
    QString label;
    QString caption;
    bool hasValue() const { return kind.has_value(); }
};

// Reads one side into at most one value cell and one caption. "num ㎡以上" gives Num with its
// caption, "m未満" a caption alone, and "－ －" a Label cell followed by a dash as caption. Blank text
// gives an empty side, which addRank accepts for the lower side but not after an ellipsis.
Side readSide(const QString& text, const QString& grid, int row) {
    // Skipping empty parts drops the blanks left around the ellipsis, so "num ㎡以上 " still counts
    // as two words.
    const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Side side;
    if (words.isEmpty())
        return side;
    if (const std::optional<KijunCell> kind = cellKind(words[0])) {
        side.kind = kind;
    } else if (words[0] == kDash) {
        side.kind = KijunCell::Label;
        side.label = kDash;
    } else {
        // A caption standing alone is a single word, so an unknown first word followed by another
        // is rejected. For the same reason a unit caption must not contain a space.
        if (words.size() > 1)
            badNotation(grid, row, text);
        side.caption = words[0];
        return side;
    }
    if (words.size() > 2)
        badNotation(grid, row, text);
    if (words.size() == 2)
        side.caption = words[1];
    return side;
}

// The cells of rank k (1 … 5) of an item row.
void addRank(QList<KijunGridCell>& cells, int k, const QString& text, const QString& grid, int row) {
    // Rank 1 starts in column 3 and rank 5 in column 19. The offsets 0 to 3 from here are lower
    // value, lower caption, upper value and upper caption.
    const int base = 4 * k - 1;
    const int ellipsis = text.indexOf(QChar(0x2026));
    // Without an ellipsis the whole text is the lower side. With one at the very start, as in "…
    // gen1 m未満", the left part is blank and just the upper side gets cells.
    const Side lower = readSide(ellipsis < 0 ? text : text.left(ellipsis), grid, row);
    const Side upper = ellipsis < 0 ? Side{} : readSide(text.mid(ellipsis + 1), grid, row);
    // An ellipsis announces an upper side, so nothing after it is a mistake in the table. A
    // missing lower side is allowed, as the first rank of 奥行逓減 shows.
    if (ellipsis >= 0 && !upper.hasValue() && upper.caption.isEmpty())
        badNotation(grid, row, text);

    // The entries follow the column offsets, because the search for the span below uses the offset
    // as index.
    const bool used[4] = {lower.hasValue(), !lower.caption.isEmpty(), upper.hasValue(), !upper.caption.isEmpty()};
    if (lower.hasValue()) {
        // Alone on its side, a description or "－" takes the rank's columns up to the next cell.
        int span = 1;
        // The limit is tested first, so used[4] is not read. "text" alone spans 4 columns, "text …
        // %" spans 3 because its caption takes the last one, and "－ アール以上 … アール未満" spans 1.
        while (base + span < base + 4 && !used[span])
            ++span;
        // Number, generated and mirrored cells keep to their own column even when the neighbouring
        // ones are free.
        if (*lower.kind != KijunCell::Text && *lower.kind != KijunCell::Label)
            span = 1;
        cells.push_back({base, row, *lower.kind, lower.label, span});
    }
    if (!lower.caption.isEmpty())
        cells.push_back({base + 1, row, KijunCell::Label, lower.caption});
    if (upper.hasValue())
        cells.push_back({base + 2, row, *upper.kind, upper.label});
    if (!upper.caption.isEmpty())
        cells.push_back({base + 3, row, KijunCell::Label, upper.caption});
}

// A column wide enough for its captions, in the grid's character units (a full-width character
// counts two).
double fitWidth(const KijunGridLayout& layout, int col, int least) {
    // Captions spread over several columns are left out, since they would make their first column
    // too wide on their own. "㎡以上" has 6 bytes in cp932 and asks for a width of 7.
    int width = least;
    for (const KijunGridCell& c : layout.cells)
        if (c.col == col && c.cols == 1 && c.kind == KijunCell::Label)
            width = std::max(width, cp932::byteLength(c.text) + 1);
    return width;
}

KijunGridLayout layoutOf(const GridDef& def) {
    KijunGridLayout l;
    l.name = utf8(def.name);
    l.cols = kCols;
    l.rows = static_cast<int>(def.rows.size());
    // Only column 3 has a heading; the others stay blank rather than showing column letters.
    const QString blank = QStringLiteral(" ");
    l.headers = {blank, blank, QStringLiteral("区分")};
    while (l.headers.size() < kCols)
        l.headers << blank;
    // Grid rows count from 1 and table entries from 0, hence the index r - 1.
    for (int r = 1; r <= l.rows; ++r) {
        const Row& rowDef = def.rows[r - 1];
        const QString caption = utf8(rowDef.cells[0]);
        l.cells.push_back({1, r, KijunCell::Label, caption});
        // Header rows bypass the rank parser, so a rank name is taken as it stands, and a "－"
        // there is an ordinary caption across its rank.
        if (caption == kHeaderCaption) {
            l.headerRows << r;
            l.cells.push_back({2, r, KijunCell::Label, utf8(rowDef.cells[1])});
            // Each rank name covers the four columns of its rank: rank 2 starts in column 7 and
            // reaches column 10.
            for (int k = 1; k <= 5; ++k)
                l.cells.push_back({4 * k - 1, r, KijunCell::Label, utf8(rowDef.cells[1 + k]), 4});
            continue;
        }
        // Column 2 of an item row has two forms: blank for a cell in the criteria colour, or
        // text60 for one the user types in. In these tables text60 occurs in Spd_Den, for
        // 障害物による障害度 and 管理の程度. Other text is rejected.
        const QString standard = utf8(rowDef.cells[1]);
        if (standard.isEmpty())
            l.cells.push_back({2, r, KijunCell::Label, QString(), 1, 1, kKijunColor});
        else if (standard == QLatin1String("text60"))
            l.cells.push_back({2, r, KijunCell::Text60});
        else
            badNotation(l.name, r, standard);
        for (int k = 1; k <= 5; ++k)
            addRank(l.cells, k, utf8(rowDef.cells[1 + k]), l.name, r);
    }
    // The widths come after the row loop because fitWidth measures the cells collected so far;
    // computed earlier, they would miss the captions. Column 1 has no minimum and simply follows
    // its longest caption.
    l.colWidths << fitWidth(l, 1, 0) << kStandardColWidth;
    // Columns 3, 5, 7 … 21 leave a remainder of 3 or 1 and hold values at a fixed width. The even
    // columns hold unit captions and fall back to 2 when the grid puts no caption there.
    for (int c = 3; c <= kCols; ++c)
        l.colWidths << ((c % 4 == 3 || c % 4 == 1) ? kValueColWidth : fitWidth(l, c, 2));
    return l;
}

// Finds the row and columns of an item's generated cells. The caption alone is not enough: in
// Spd_Shogyo_Kougai, 間口狭小 has Float1 cells, so its entry keeps row 0 and no columns, just like an
// item the grid lacks. This agrees with the rules in KijunKakuchiGen.cpp, which have none for the
// suburban frontage.
KijunKakuchiGenRow genRowOf(const KijunGridLayout& l, const QString& item) {
    KijunKakuchiGenRow g;
    g.item = item;
    // The search ends at the first row that has generated cells and passes over a matching caption
    // without them.
    for (int r = 1; r <= l.rows && g.row == 0; ++r) {
        const KijunGridCell* caption = l.cellAt(1, r);
        if (!caption || caption->text != item)
            continue;
        for (int c : kKijunKakuchiValueCols) {
            const KijunGridCell* cell = l.cellAt(c, r);
            // These cells must stand where the rule in KijunKakuchiGen.cpp has a factor: 奥行逓減 in
            // Spd_Jyutaku_Noka has them in columns 5, 7, 9 and 11, as the FarmVillage rule does.
            // If the two part, the generator writes into cells of another kind.
            if (cell && (cell->kind == KijunCell::Gen1 || cell->kind == KijunCell::Gen3))
                g.cols << c;
        }
        if (!g.cols.isEmpty())
            g.row = r;
    }
    return g;
}

// Both lines must carry the caption because the mirror pairs name fixed cells in rows 2 and 3.
// Spd_Den and Spd_Hatake have a 地積 row 2 but a header in row 3, so they get no mirrors.
bool chisekiBlock(const KijunGridLayout& l) {
    const KijunGridCell* first = l.cellAt(1, 2);
    const KijunGridCell* second = l.cellAt(1, 3);
    return first && second && first->text == kChiseki && second->text == kChiseki;
}

}  // namespace

// Null means the cell is not the typed side of a pair. Column 5 in row 2, the upper bound of rank
// 1, leads to column 7 in the same row, the lower bound of rank 2. The pointer refers into
// mirrors, so it must not be kept after that list changes or the grid object ends.
const KijunMirrorPair* KijunKakuchiGrid::mirrorFrom(int col, int row) const {
    for (const KijunMirrorPair& m : mirrors)
        if (m.fromCol == col && m.fromRow == row)
            return &m;
    return nullptr;
}

// An unknown panel, 0 included, gives an empty name here, whereas KijunKakuchiLayout raises for
// it.
QString KijunKakuchiGridName(int panel) {
    for (const GridDef& g : kGrids)
        if (g.panel == panel)
            return utf8(g.name);
    return {};
}

KijunKakuchiGrid KijunKakuchiLayout(int panel, const QString& szYoutoName) {
    const auto def = std::find_if(std::begin(kGrids), std::end(kGrids), [panel](const GridDef& g) {
        return g.panel == panel;
    });
    // The editor uses panel 0 for "no grid", so that case has to be sorted out before this call.
    if (def == std::end(kGrids))
        throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));

    KijunKakuchiGrid g;
    g.panel = panel;
    g.layout = layoutOf(*def);
    // Hidden rows are only listed and nothing is removed, so row numbers, genRows and the wrap
    // limits are the same for every use of a panel.
    g.layout.hiddenRows = KijunKakuchiHiddenRows(panel, szYoutoName);
    // The column and row limits lie one past the last: Spd_Den with its 8 rows gets 3, 23 and 9.
    g.wrap = KijunWrap{3, kCols + 1, g.layout.rows + 1};
    g.mousePressSkipsLeave = def->mousePressSkipsLeave;
    // Needs the finished layout, as it searches the cells. Each item gets its slot even where the
    // grid does not generate it; such a slot has row 0, which has to be checked before the row is
    // used.
    for (int i = 0; i < 4; ++i)
        g.genRows[i] = genRowOf(g.layout, utf8(kGenItems[i]));
    // Without the two-line block the list stays empty and mirrorFrom answers null for each cell.
    if (chisekiBlock(g.layout))
        g.mirrors = QList<KijunMirrorPair>(std::begin(kChisekiMirrors), std::end(kChisekiMirrors));
    return g;
}

}  // namespace pel
