#pragma once

#include <QList>
#include <QString>

namespace pel {

class GridModel;

// "基準表の普通を取込": filling a comparable's criteria grid (KijunHikakuLayout) from the
// case's comparison table. For each grid row the import table names, the item of the
// individual-factor comparison table of the grid's region kind and use is looked up, and the
// criteria cells of its 普通 row are copied: criteria column 1 into grid column 4, column 2 into
// grid column 6, whatever those cells are (entry, locked or covered by a span), so that the next
// save stores them. The comparison table's names differ in places from the grid's items (住宅 row
// 6 "幼稚園、小学校、公園、病院、官公署等へ接近性" takes "公共施設等の接近性"); the grid row alone
// decides where a value goes. 別荘 has no import.

// One line of the import table: region kind, grid row, the comparison table's condition and
// item, and the rank row (F_ROW of T_JYOKEN) whose criteria are copied.
struct KijunImportItem {
    qint32 lnChiikiKbn;
    int lnGridRow;
    QString szJyokenName;
    QString szKomokuName;
    qint32 lnHijunRow;
};

// The lines of a region kind in grid-row order; none for 別荘 and outside 1 to 8.
QList<KijunImportItem> KijunImportItems(qint32 lnChiikiKbn);

// Runs the import of the region kind on the grid, from the case folder's Hijun.MDB under the
// folder's comparison-table name (GetFolderHijunName). An item the comparison table lacks leaves
// its row as it was, and so does a criteria column it lacks. Ends with the information box
// "基準表より取得しました。", found or not. False, with nothing done and no box, for a region
// kind without an import (別荘) and when Hijun.MDB does not open or is not the program's (after
// the ownership check's message). Raises any other error of the database, after which the rows
// copied until then stay in the grid.
bool ImportKijunFutsu(const QString& szPath, qint32 lnChiikiKbn, const QString& szYoutoName, GridModel& grid);

}  // namespace pel
