#pragma once

#include "core/differential/KijunGrid.h"

#include <QString>

namespace pel {

class Database;
class GridModel;

// The regional criteria table of one neighbourhood area on its grid, without a window: the grid of
// the area's region kind and use (KijunChiikiLayouts), filled from and written back into
// T_KIJUN_NINTEI_CHIIKI of the case database.
//
//     KijunChiikiEditor editor(grid, 1, area, QStringLiteral("標準住宅地域"));   // lays the grid out
//     editor.LoadKijun(db);
//     … the user types into the entry cells …
//     if (!editor.SaveKijun(db)) report();
//
// Loading reads the area's rows of its region kind in F_CODE order and puts each into every grid
// row whose item (column 3) equals its F_KOMOKU_NAME, into the entry cells only; of two rows with
// one item the higher F_CODE wins. Saving writes every grid row under (area, region kind,
// condition, item), the row with that key updated or, when there is none, a new one inserted; its
// ten ranges are the entry cells' texts and "" for every value cell without an entry (a value
// stored before the use locked its cell is cleared). Rows of other items are left as they are.
class KijunChiikiEditor {
public:
    // Lays the grid out for the region kind (1 to 8) and use; raises VbError 9 for another kind.
    KijunChiikiEditor(GridModel& grid, qint32 lnChiikiKbn, qint32 lnParentCode, const QString& szYoutoName);

    GridModel& grid() const { return m_grid; }
    qint32 chiikiKbn() const { return m_chiikiKbn; }
    qint32 parentCode() const { return m_parentCode; }
    const QString& youtoName() const { return m_youtoName; }
    KijunWrap wrap() const;

    // Fills the entry cells from the table; raises the database's errors.
    void LoadKijun(Database& db);
    // Writes every grid row in one transaction. True when all went in; on any error (a row the
    // database refuses included) the table stays as it was and the answer is False.
    bool SaveKijun(Database& db) const;

private:
    GridModel& m_grid;
    qint32 m_chiikiKbn;
    qint32 m_parentCode;
    QString m_youtoName;
};

// The title of the editor's PanMainTitle for the region kind and use: "住宅地（" + use +
// "）地域格差認定基準表" …, "別荘地　地域格差認定基準表", "田地　地域格差認定基準表",
// "畑地　地域格差認定基準表"; "" for another kind.
QString KijunChiikiTitle(qint32 lnChiikiKbn, const QString& szYoutoName);

}  // namespace pel
