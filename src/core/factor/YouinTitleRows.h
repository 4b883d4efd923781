#pragma once

#include "core/platform/grid/GridColor.h"

#include <QString>
#include <span>
#include <vector>

namespace pel {

// The title rows of the factor grid (ClsYouinAll::SetSpdYouinTitle): for each region kind and
// factor kind one table of rows, in grid order, each row one factor item key with the texts the
// title columns show for it. Seventeen tables: one per region kind and factor kind, and for the
// individual factors of 宅地見込地地域 a second one serving its four 小規模開発地域（…） uses.
//
// A row is written in the notation of the tables the layout was designed from:
//   jyoken   the condition key (column 3); empty: the condition of the row above
//   komoku   the item key (column 4), the exact name the item is stored under
//   item     True when the key is an item of the comparison-table catalogue for the table's region
//            kind and factor kind; False for a row that only carries data for its item group
//   caption  column 6; "=" stands for the item key itself, empty for an empty caption (a further
//            row of the item group above)
//   label    column 5, a piece of the condition's name spread over the block's first rows
//   entry    the content-entry flag of column 1: 1 the user types the content, 0 it is locked
//   use      when the row is present for the use name of the tree's standard row: always, or only
//            for / not for the uses listed (exact names, separated by ", ")
//
// Use names compare as exact texts: an empty use name, or one no table lists, keeps every "not
// for" row and drops every "only for" row.

// The factor grid's colours: light grey for cells that take no input or do not apply, light blue
// for cells locked because their value is fixed or taken from elsewhere, yellow for total rows.
constexpr quint32 kYouinGrey = RGB(234, 234, 234);
constexpr quint32 kYouinBlue = RGB(216, 235, 254);
constexpr quint32 kYouinYellow = RGB(255, 255, 0);

enum class TitleUse : unsigned char { Always, OnlyFor, NotFor };

struct YouinTitleRow {
    const char* jyoken;
    const char* komoku;
    bool item;
    const char* caption;
    const char* label;
    int entry;
    TitleUse use = TitleUse::Always;
    const char* uses = "";
};

// One row as the grid gets it: condition carried down, caption written out.
struct YouinTitleLine {
    QString jyoken;
    QString komoku;
    QString caption;
    QString label;
    bool entry = true;
    bool item = true;
};

// The table of the region kind (1 to 8) and factor kind (1 or 2) that serves the use name: for
// region kind 5 and the individual factors the four 小規模開発地域（…） uses get their own table.
// Empty for any other region kind or factor kind.
std::span<const YouinTitleRow> youinTitleTable(int chiikiKbn, int youinKbn, const QString& youtoName);

// The rows of that table present for the use name, in order.
std::vector<YouinTitleLine> youinTitleLines(int chiikiKbn, int youinKbn, const QString& youtoName);

// Whether a row of a table is present for the use name.
bool youinTitleRowPresent(const YouinTitleRow& row, const QString& youtoName);

}  // namespace pel
