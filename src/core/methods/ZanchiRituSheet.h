#pragma once

#include "core/platform/grid/GridModel.h"

#include <QString>

namespace pel {

class Database;

// The remaining-land rate table of one kind (1 "残地売却損率", the sale-loss rate) of a
// ZanchiRitu.MDB as the editor's grid, without its window. Grid rows 1 and 2 of each column from 3
// on hold the bounds of the column's range of remaining-land differentials (numbers only), grid
// columns 1 and 2 of each row from 3 on the degree of urgency and its second title, and the cell
// (c, r), c and r from 3, the rate in %. The grid is designed with 20 ranges and 20 urgencies and
// grows to the largest stored row and column.
//
// Load reads the table's head (the lowest F_CODE of the kind) and all its cells in one query; a
// stored value a cell cannot take as it is (a title that is no number, a rate out of range or
// with more decimals) turns that cell into a text cell holding it, so that nothing is lost or
// changed on the way back.
//
// Save writes the grid's extent of data (the last row and column holding anything): the head row
// (F_MAXCOLS, F_MAXROWS), one cell row per grid cell of the extent (updated in place when the
// cell had a row, else inserted), and deletes the table's cell rows outside the extent, so that
// no cleared cell keeps taking part in the rate lookup. All in one transaction: on any error the
// table stays as it was and the error reaches the caller.
class ZanchiRituSheet {
public:
    static constexpr int kTitleRows = 2;
    static constexpr int kTitleCols = 2;
    static constexpr int kDesignedRanges = 20;
    static constexpr int kDesignedUrgencies = 20;

    explicit ZanchiRituSheet(qint32 nHoseiKubun = 1);

    // The kind's name: 1 "残地売却損率", any other "".
    static QString KindName(qint32 nHoseiKubun);

    qint32 kind() const { return m_kind; }
    GridModel& grid() { return m_grid; }
    const GridModel& grid() const { return m_grid; }
    // The F_CODE of the table's head row; 0 until one is read or written.
    qint32 tableCode() const { return m_code; }

    // The last grid column and row that hold data, titles included (0 for an empty grid).
    int DataColCnt() const;
    int DataRowCnt() const;

    // Reads the table of the kind into the designed grid (grown to the stored extent); a
    // database without one leaves the grid empty. Raises a failing query.
    void Load(Database& obDB);
    // Writes the grid as described above; raises any error, having written nothing.
    void Save(Database& obDB);

private:
    void layOut(int cols, int rows);
    // A stored value into its cell, as a text cell when the cell cannot take it as it is.
    void putStored(int col, int row, const QString& text);
    // What a cell stores in its title column: a number cell its number as CStr writes it, any
    // other its text.
    QString titleText(int col, int row) const;

    qint32 m_kind;
    qint32 m_code = 0;
    GridModel m_grid;
};

}  // namespace pel
