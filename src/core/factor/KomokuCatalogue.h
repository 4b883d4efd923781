#pragma once

#include <QString>
#include <QStringList>
#include <span>
#include <vector>

namespace pel {

// The content of the comparison-table item catalogue (ClsKomokuData) and the tables expanded
// from it.
//
// The content is kept as rows in the catalogue's own notation, one list of rows per region kind
// and factor kind (region kind 5 has two lists of individual factors, each serving some of its
// uses). Each text field is written exactly as the catalogue gives it:
//
//   ranks        3 for "優る,普通,劣る", 5 for "優る,やや優る,普通,やや劣る,劣る", a quoted list, or — for
//                none. Where uses differ, the value of most uses comes first, then each other value
//                with the uses that have it: 5; 3 for 農家集落地域
//   titles       the quoted criteria titles, or —; per-use values as for the ranks
//   cells        one tag per criteria column: T90 (text of 90 characters), N0, N1,
//                N(max, min, places), L20 (choice list of 20 characters); or —; per-use values
//   openBounds   — , or the disabled criteria cells of the best and the worst rank row
//                (best 3, 4; worst 3, 4), or "see Notes" with the enabled cells spelled out there
//   notes        ;-separated: not for <uses>; GetRankEnable False; list: <choices>;
//                list <column>: <choices>; enabled cells: row 1 column 1, row 2 columns 1 and 2 …
//                where <choices> is "paving list", "supply list", "zoning list" or the entries
//                themselves, "(empty) / 良 / 普通 / 悪"
//
// The texts are the keys comparison tables and factor rows are stored under: one character
// changed and an item silently finds no table.
struct KomokuRow {
    int no;  // the row's position in its list, from 1
    const char* jyoken;
    const char* komoku;
    const char* ranks;
    const char* titles;
    const char* cells;
    const char* openBounds;
    const char* notes;
};

struct KomokuList {
    int chiikiKbn;
    int youinKbn;
    // The uses the list serves, ", "-separated; nullptr: every use of the region kind.
    const char* uses;
    std::span<const KomokuRow> rows;
};

// Every list of the catalogue, region kind by region kind.
std::span<const KomokuList> komokuCatalogueLists();

// One item of a catalogue table, as ClsKomokuData answers it. Lists are 0-based here.
struct KomokuItem {
    QString JyokenName;
    QString KomokuName;
    QString RankString;
    QStringList Rank;
    QString JyokenTitleString;
    QStringList JyokenTitle;
    // Per criteria column; empty when the item has none.
    QStringList DataType;
    std::vector<qint16> DataLength;
    std::vector<qint16> Places;
    QStringList Max;
    QStringList Min;
    QStringList Combo;
    // Rank rows × criteria columns, row by row; empty when the item has no ranks or no columns.
    std::vector<bool> Enable;
    bool GetRankEnable = true;

    qint32 RankCnt() const { return qint32(Rank.size()); }
    qint32 JyokenTitleCnt() const { return qint32(JyokenTitle.size()); }
};

// One table: the items of one region kind, use and factor kind.
struct KomokuTable {
    qint32 ChiikiKbn = 0;
    qint32 YouinKbn = 0;
    QString YoutoName;
    std::vector<KomokuItem> Komoku;
};

// The 48 tables: for each region kind 1 to 8, for each of its use names in list order, the
// individual-factor table, then the regional-factor table. Expanded from the rows on first use,
// once per process, and shared read-only by every ClsKomokuData.
const std::vector<KomokuTable>& komokuCatalogueTables();

// Expands lists of rows into tables by the rules of the notation above (exposed so that the
// rules can be checked on rows of their own). Raises std::logic_error on a text the notation
// does not allow.
std::vector<KomokuTable> expandKomokuLists(std::span<const KomokuList> lists);

}  // namespace pel
