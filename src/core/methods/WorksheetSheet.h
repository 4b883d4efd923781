#pragma once

#include "core/common/ClaSpread.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/worksheets/RecalculatingWorksheet.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace pel {

class ClsTOMJyokyo;
class Database;

// One column of a worksheet grid: its header, the kind of cell, the record column it stands for
// and how it is laid out. In a grid whose rows are cases, "%1" in the column name stands for the
// row number (F_TAKU%1_KAKAKU is F_TAKU2_KAKAKU in row 2).
struct WorksheetColumn {
    // Check: a check box, ticked 1 and unticked 0; Combo: a list whose text is the value (its
    // entries set by the sheet); Static: a fixed text that stands for no column.
    enum class Kind { ClearButton, Text, Number, Check, Combo, Static };
    QString header;
    Kind kind = Kind::Number;
    qint32 placesOrLength = 0;  // decimals of a number, characters of a text
    QString maximum;            // a number's largest value as text (its negative the smallest)
    bool locked = false;        // computed: read-only, blue on light yellow
    double width = 10;
    QString column;
};

// The column of a row's "ｸﾘｱ" button, and a number column (maximum "" for ±9999999999).
inline WorksheetColumn clearButtonColumn() {
    return {QStringLiteral(" "), WorksheetColumn::Kind::ClearButton, 0, {}, false, 5, {}};
}
inline WorksheetColumn numberColumn(const char* header, qint32 places, const char* maximum, bool locked, double width,
                                    const char* column) {
    return {QString::fromUtf8(header), WorksheetColumn::Kind::Number, places, QString::fromLatin1(maximum), locked,
            width, QString::fromLatin1(column)};
}

struct WorksheetGridDef {
    qint32 rows = 1;
    double headerHeight = 52;
    std::vector<WorksheetColumn> columns;  // column 1 first
};

// A cell of a grid (grid index from 0, column and row from 1).
struct WorksheetCell {
    int grid = -1;
    qint32 col = 0;
    qint32 row = 0;
};

// The widget-free part of a worksheet screen: the self-recalculating record of
// the open area, the card grids with the map between their cells and the record's columns, and
// the loading and writing of an area's worksheet row. The screen runs the sink; a sheet per
// worksheet gives the grids, the rows cleared on loading and the column copied into the area.
class WorksheetSheet {
public:
    virtual ~WorksheetSheet();

    RecalculatingWorksheet& record() const { return *m_record; }
    int gridCount() const { return int(m_defs.size()); }
    GridModel& grid(int g) const { return *m_grids.at(size_t(g)); }
    const WorksheetGridDef& gridDef(int g) const { return m_defs.at(size_t(g)); }

    // Lays the grids out as their definitions say; Enter moves to the cell on the right.
    virtual void SetupGrids();

    // The record column a cell stands for; "" for the clear buttons, headers and cells beyond.
    virtual QString columnOf(const WorksheetCell& cell) const;
    // What a cell is (its column's kind unless a sheet says otherwise row by row).
    virtual WorksheetColumn::Kind kindOf(const WorksheetCell& cell) const;
    // The cell that shows a record column; none for a column no grid shows.
    std::optional<WorksheetCell> cellOf(const QString& szColumn) const;
    // A cell's value as it is written into the record: the text of a text cell, the number of a
    // number cell (an empty one 0), 1 or 0 for a check box.
    QVariant cellValue(const WorksheetCell& cell) const;

    // A user's edit of a cell: its value into the record column the cell stands for, which
    // recomputes what depends on it. Nothing for a cell without a column.
    virtual void CellToRecord(const WorksheetCell& cell);
    // The record column's value into its cell (a check box: 1 ticks, 0 unticks, any other value
    // leaves it). False when no grid shows the column.
    virtual bool RecordToCell(const QString& szColumn);
    // Empties every cell of a grid row (texts to "", numbers to 0, check boxes unticked, buttons
    // and fixed texts unchanged) and writes each into the record as an edit would. Asks nothing;
    // a row out of range does nothing.
    virtual void ClearGridRow(int g, qint32 row);
    // What the "ｸﾘｱ" button of the row clears: that row.
    virtual void ClearButtonRows(int g, qint32 row) { ClearGridRow(g, row); }

    // Loading an area's worksheet: the rows the sheet lists cleared (into the record still
    // holding the previous area), then the area's row read, or the record cleared to its
    // defaults when the area has none. Raises a failed read. The caller then shows every column.
    virtual void LoadWorksheet(Database& obDB, qint32 lnAreaCode);

    // Saving the open area: its price copied into the area record (when the sheet copies one) and
    // the worksheet row written (updated when the area has one, else inserted) in one transaction.
    // Answers whether both were written; on False nothing was. True, nothing written, when the
    // area no longer reads.
    bool SaveWorksheet(Database& obDB, qint32 lnAreaCode, const QVariant& vPrice);

protected:
    WorksheetSheet(std::unique_ptr<RecalculatingWorksheet> record, std::vector<WorksheetGridDef> defs,
                   std::vector<WorksheetCell> rowsCleared, QString szAreaPriceColumn);
    // A fresh record of the sheet's class (for the test whether the area has a row).
    virtual std::unique_ptr<WorksheetRecord> blankRecord() const = 0;
    // One grid laid out as its definition says.
    void setupGrid(int g);
    // The cells of a row emptied on the grid alone, nothing written into the record.
    void emptyRowCells(int g, qint32 row);
    // Maps every cell to its column again through columnOf, for a sheet whose cells do not follow
    // its column definitions; the columns listed are shown by the sheet itself.
    void mapCells(const QSet<QString>& notMapped = {});

private:
    std::unique_ptr<RecalculatingWorksheet> m_record;
    std::vector<WorksheetGridDef> m_defs;
    std::vector<std::unique_ptr<GridModel>> m_grids;
    std::vector<WorksheetCell> m_rowsCleared;  // grid and row; col unused
    QString m_areaPriceColumn;
    QHash<QString, WorksheetCell> m_cellOf;
};

}  // namespace pel
