#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

namespace pel {

class ClsKomokuData;

// The content and rank cells of one item row of the factor grid, decided from the
// comparison-table item catalogue (ClsKomokuData) and a built-in table of overrides, for the
// calculation modes 1 to 3 (mode 4 gives its content cells no type). The decision needs no grid:
// ClsYouinAll lays it onto the standard row's cells, and the layout copies them to every
// comparable.
//
//     YouinCellKey key{1, 1, 1, "標準住宅地域", "環境条件", "日照・温度・湿度・通風等"};
//     const YouinCellPlan plan = youinCellPlan(key, catalogue);
//     plan.rankList       " \t優る\t普通\t劣る"   (a blank choice first)
//     plan.differentials  Open: the decided cell takes the rated differential
//     plan.content        a text of 90 characters, the catalogue's word criteria
//
// The rank cell is a list of the catalogue's ranks after one blank entry, in which nothing can
// be typed; an item without ranks, or whose only rank is "補正" (a correction typed straight into
// the decided differential), gets an empty, grey, locked edit cell instead.
//
// Differentials: a rank list opens the decided cell; without one the decided and table cells are
// blanked when the item does not take part for the region kind (its Enable flag) and stay as the
// layout left them (decided open, table locked) when it does. The table cell takes no typing in
// any case: it shows what the comparison table gives for the two ranks. In region kind 5 the
// individual item 道路の位置・規模・系統等-接面のとき (under 画地条件; in mode 1 under 街路条件
// too) is never rated: its rank and differential cells are blanked whatever the catalogue and the
// flag say.
//
// A content the user does not type (title column 1 "0") is locked and tinted: light blue in
// modes 1 and 2, light grey in mode 3.
//
// The content cell starts as a text of 20 characters, takes the type of the catalogue's first
// criteria column, and then the override of its condition and item for the mode, where the
// table has one (the first entry whose qualifiers hold wins). Keys match exactly.

// The type of a content cell, in the catalogue's terms.
struct YouinContentType {
    // "Integer", "Long", "Single", "Double" or "Currency": a number cell; "String": a text cell;
    // "Combo": a drop-down list; any other text: the cell keeps the type it has.
    QString typeName = QStringLiteral("String");
    QString max = QStringLiteral("99999");
    QString min = QStringLiteral("-99999");
    qint16 decimals = 0;
    // Characters of a text cell.
    qint32 length = 20;
    // Entries of a list, joined by Tab; a leading Tab is dropped when the cell is set up.
    QString choices;
    // Whether a text outside the list may be typed.
    bool typed = true;

    bool isNumber() const;
};

// What decides an item row's cells.
struct YouinCellKey {
    qint32 santeiKbn = 0;  // calculation mode 1 .. 3 (4 for the rank list alone)
    qint32 youinKbn = 0;   // 1 individual, 2 regional factors
    qint32 chiikiKbn = 0;  // region kind 1 .. 8
    QString youtoName;     // the standard row's use name
    QString jyoken;        // the grid row's condition key (column 3)
    QString komoku;        // and item key (column 4)
    bool contentTyped = true;  // column 1 is not "0": the user types the content
    bool enabled = true;       // the item's Enable flag of the region kind
};

struct YouinCellPlan {
    // The rank cell's entries (Tab-joined, a blank " " first); empty: the rank cell is blanked.
    QString rankList;
    enum class Differentials {
        Keep,   // the decided cell stays open, the table cell locked
        Open,   // the decided cell unlocked, the table cell locked as the layout left it
        Blank,  // both grey, emptied and locked
    };
    Differentials differentials = Differentials::Keep;
    // The background of a content cell locked because the user does not type it.
    std::optional<quint32> contentTint;
    YouinContentType content;
};

// The cells of one item row in calculation mode 1, 2 or 3 (mode 4 takes only the rank list).
// The catalogue's selection is moved.
YouinCellPlan youinCellPlan(const YouinCellKey& key, ClsKomokuData& catalogue);

// Applies the built-in override of the key's condition and item to `type`; False (and `type`
// unchanged) when no entry of the mode holds for the key.
bool applyYouinContentOverride(const YouinCellKey& key, YouinContentType& type);

// ---- What the layout's tables are written with ----

// Masks of region kinds, calculation modes or row kinds: bit k stands for k.
constexpr unsigned youinBit(int k) {
    return 1u << k;
}
template <typename... K>
constexpr unsigned youinBits(K... k) {
    return (youinBit(k) | ...);
}
// Whether k is in the mask; an empty mask holds every k.
bool youinInMask(unsigned mask, qint32 k);
// Whether the name is one of the '|'-separated names (exact texts).
bool youinListed(const char* names, const QString& name);

// A named list of the override table ("YN", "ZONE", "PARK" …), its entries joined by Tab; empty
// for a name not known.
QString youinNamedList(const QString& tag);

}  // namespace pel
