#pragma once

#include "core/differential/KijunGrid.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace pel {

class Database;
class Recordset;

// Which comparable's criteria table an editor keeps: the comparable kind (F_HIKAKU_KBN, 1 to 4),
// its region kind (1 to 8), its code in the table of its kind, and its use name.
struct KijunHikakuKey {
    qint32 lnHikakuKbn = 0;
    qint32 lnChiikiKbn = 0;
    qint32 lnParentCode = 0;
    QString szYoutoName;
};

// The criteria table of one comparable (T_KIJUN_NINTEI of the case folder's Hikaku.MDB) on its
// grid (KijunHikakuLayout): what the editor window shows, without the window.
//
//     KijunHikakuEditor editor(grid, {ClsTKijunNintei::kKouji, 1, koujiCode, "標準住宅地域"});
//     editor.LayOut();
//     editor.LoadKijun(hikaku);
//     ... the user types into grid ...
//     if (!editor.SaveKijun(hikaku))
//         report it;                                  // the table is as it was
//
// Rows of region kinds 1 and 3 to 8 are keyed by comparable, kind, region kind, condition and
// item: loading fills the unlocked value cells (columns 4 and 6) of every grid row whose item
// (column 3) is a stored row's, later rows winning; saving writes every grid row, locked cells
// and covered cells included, as its own condition (column 1) and item, updating the row it
// finds or adding one. Nothing is deleted, so stored rows of items the grid lacks stay, and grid
// rows that share condition and item (such as 住宅's two その他 rows) share one stored row.
//
// The 別荘 grid (region kind 2) is rewritten: loading reads the rows in order of condition and
// F_CODE into the seven lines of their condition (a condition's eighth and later rows are not
// shown); saving deletes the comparable's rows and stores each line with something in it, a
// line of the same condition and item as an earlier one updating that row (the first line's
// 項目, the last line's ﾃﾞｰﾀ).
class KijunHikakuEditor {
public:
    KijunHikakuEditor(GridModel& grid, KijunHikakuKey key);

    const KijunHikakuKey& key() const { return m_key; }
    GridModel& grid() { return m_grid; }

    // Lays the grid of the region kind and use out afresh (KijunHikakuLayout).
    void LayOut();
    // Fills the grid from the stored rows of the comparables database. Raises any error of the
    // database.
    void LoadKijun(Database& db);
    // Writes the grid into the table in one transaction. False when the database refused any of
    // it; the table is then as it was before. The 別荘 grid, whose save rewrites all its lines,
    // writes nothing while its lines are as they were loaded or last saved (a case on a place that
    // cannot be written still saves, and prints, what it has not changed).
    bool SaveKijun(Database& db);

    // Where keyboard movement goes in this grid (KijunNextEntry): from column 4 to past column 7
    // and back to row 1 below the last row; in the 別荘 grid from column 2 to past column 4 and
    // back to row 1 below the last line that takes entries.
    KijunWrap wrap() const;

    // The title over the grid for the card's comparable ａ, ｂ or ｃ (lnRow 0, 1, 2); none for
    // another lnRow, which leaves the title as it was.
    static std::optional<QString> MainTitle(qint32 lnRow);

private:
    void loadBessou(Recordset& rs);
    void loadItems(Recordset& rs);
    bool saveBessou(Database& db);
    bool saveItems(Database& db);
    // The 別荘 grid's lines as their texts, row by row.
    QList<QStringList> bessouLines() const;

    GridModel& m_grid;
    KijunHikakuKey m_key;
    // The 別荘 lines as the table holds them (as loaded or last saved); none before a load.
    std::optional<QList<QStringList>> m_bessouStored;
};

}  // namespace pel
