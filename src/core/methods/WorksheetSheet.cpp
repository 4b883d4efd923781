/*
 * Keeps the grids of a worksheet screen and one self-recalculating record in step, and moves that
 * record to and from an area's database row. The grid definitions drive the layout, the kind of
 * each cell and a name-to-cell map; edits go from cell to record through columnOf, and values come
 * back from record to cell through the map. Loading blanks the listed rows, then reads by the
 * area's code; saving looks the area's row up again to choose between update and insert. A loaded
 * value reaches a cell when the caller asks for its column through RecordToCell.
 */
#include "core/methods/WorksheetSheet.h"

#include "core/platform/VbError.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"

#include <cmath>
#include <limits>

namespace pel {

namespace {

constexpr quint32 kLockedFore = RGB(0, 0, 255);
constexpr quint32 kLockedBack = RGB(255, 255, 192);
constexpr int kEnterMovesRight = 5;

// F_TAKU%1_TOCHI in row 3 gives F_TAKU3_TOCHI. A name without the marker is returned as it is,
// since arg() would find nothing to replace and log a warning.
QString nameIn(const WorksheetColumn& def, qint32 row) {
    return def.column.contains(QStringLiteral("%1")) ? def.column.arg(row) : def.column;
}

}  // namespace

WorksheetSheet::WorksheetSheet(std::unique_ptr<RecalculatingWorksheet> record,
                               std::vector<WorksheetGridDef> defs, std::vector<WorksheetCell> rowsCleared,
                               QString szAreaPriceColumn)
    : m_record(std::move(record)),
      m_defs(std::move(defs)),
      m_rowsCleared(std::move(rowsCleared)),
      m_areaPriceColumn(std::move(szAreaPriceColumn)) {
    for (size_t g = 0; g < m_defs.size(); ++g)
        m_grids.push_back(std::make_unique<GridModel>());
    // During construction the virtual columnOf resolves to this class's version. A sheet that
    // overrides columnOf has to call mapCells again from its own constructor.
    mapCells();
}

// Builds the map from nothing, so a repeated call leaves no stale names behind. If two cells give
// the same name, the later one in grid, row, column order wins.
void WorksheetSheet::mapCells(const QSet<QString>& notMapped) {
    m_cellOf.clear();
    for (int g = 0; g < gridCount(); ++g) {
        const WorksheetGridDef& def = gridDef(g);
        for (qint32 row = 1; row <= def.rows; ++row) {
            for (qint32 col = 1; col <= qint32(def.columns.size()); ++col) {
                const QString name = columnOf({g, col, row});
                if (!name.isEmpty() && !notMapped.contains(name))
                    m_cellOf.insert(name, {g, col, row});
            }
        }
    }
}

WorksheetSheet::~WorksheetSheet() = default;

void WorksheetSheet::SetupGrids() {
    for (int g = 0; g < gridCount(); ++g)
        setupGrid(g);
}

void WorksheetSheet::setupGrid(int g) {
    const WorksheetGridDef& def = gridDef(g);
    ClaSpread sp;
    sp.StartObject(grid(g));
    grid(g).setMaxCols(int(def.columns.size()));
    grid(g).setMaxRows(def.rows);
    for (qint32 col = 1; col <= qint32(def.columns.size()); ++col) {
        const WorksheetColumn& c = def.columns[size_t(col - 1)];
        switch (c.kind) {
        case WorksheetColumn::Kind::ClearButton:
            sp.SetupCellTypeButton(col, -1, true, QStringLiteral("ｸﾘｱ"));
            break;
        case WorksheetColumn::Kind::Text:
            sp.SetupCellTypeEdit(col, -1, 0, c.placesOrLength, 6, 1, false);
            break;
        case WorksheetColumn::Kind::Number: {
            // The lower limit is made by putting "-" before this text, so a maximum must be
            // written without a sign: "999.99" gives -999.99 to 999.99.
            const QString max = c.maximum.isEmpty() ? QStringLiteral("9999999999") : c.maximum;
            sp.SetupCellTypeFloat(col, -1, 1, max, QStringLiteral("-") + max, qint16(c.placesOrLength), false, true);
            break;
        }
        case WorksheetColumn::Kind::Check:
            sp.SetupCellTypeCheck(col, -1, true);
            break;
        case WorksheetColumn::Kind::Combo:
            sp.SetupCellTypeComboBox(col, -1, false);
            break;
        case WorksheetColumn::Kind::Static:
            sp.SetupCellTypeLabel(col, -1, QString(), true, GridAlignCenter, GridVAlignCenter);
            break;
        }
        sp.setCellText(col, 0, c.header);
        sp.setColWidth(col, c.width);
        sp.setCellLock(col, -1, c.locked);
        sp.setCellForeColor(col, -1, c.locked ? kLockedFore : vbBlack);
        if (c.locked)
            sp.setCellBackColor(col, -1, kLockedBack);
    }
    sp.setRowHeight(0, def.headerHeight);
    grid(g).setEditEnterAction(kEnterMovesRight);
    sp.EndObject();
}

// The range checks come before the column list is indexed, so callers may ask about header cells
// (row 0) or cells beyond the grid and get an empty name.
QString WorksheetSheet::columnOf(const WorksheetCell& cell) const {
    if (cell.grid < 0 || cell.grid >= gridCount())
        return {};
    const WorksheetGridDef& def = gridDef(cell.grid);
    if (cell.row < 1 || cell.row > def.rows || cell.col < 1 || cell.col > qint32(def.columns.size()))
        return {};
    return nameIn(def.columns[size_t(cell.col - 1)], cell.row);
}

std::optional<WorksheetCell> WorksheetSheet::cellOf(const QString& szColumn) const {
    const auto found = m_cellOf.constFind(szColumn);
    if (found == m_cellOf.constEnd())
        return std::nullopt;
    return *found;
}

// The cell must lie inside its grid: the column index is not checked here, unlike in columnOf.
WorksheetColumn::Kind WorksheetSheet::kindOf(const WorksheetCell& cell) const {
    return gridDef(cell.grid).columns[size_t(cell.col - 1)].kind;
}

// Number cells give a double and check boxes a qint16, so the record receives typed values. Any
// check text other than "1" counts as unticked.
QVariant WorksheetSheet::cellValue(const WorksheetCell& cell) const {
    const QString text = grid(cell.grid).cellText(cell.col, cell.row);
    switch (kindOf(cell)) {
    case WorksheetColumn::Kind::Number:
        return text.trimmed().isEmpty() ? 0.0 : CDbl(text);
    case WorksheetColumn::Kind::Check:
        return qint16(text == QLatin1String("1") ? 1 : 0);
    default:
        return text;
    }
}

void WorksheetSheet::CellToRecord(const WorksheetCell& cell) {
    const QString name = columnOf(cell);
    if (!name.isEmpty())
        m_record->setCOLDATA(name, cellValue(cell));
}

bool WorksheetSheet::RecordToCell(const QString& szColumn) {
    const std::optional<WorksheetCell> cell = cellOf(szColumn);
    if (!cell)
        return false;
    const QVariant value = m_record->COLDATA(szColumn);
    switch (kindOf(*cell)) {
    case WorksheetColumn::Kind::Number:
        // Full value: the cell's format shows its places, the record keeps what was computed.
        grid(cell->grid).setCellNumber(cell->col, cell->row, IsEmpty(value) ? 0.0 : CDbl(value));
        break;
    case WorksheetColumn::Kind::Check: {
        const double tick = IsEmpty(value) ? 0.0 : CDbl(value);
        if (tick == 0 || tick == 1)
            grid(cell->grid).setCellText(cell->col, cell->row, tick == 1 ? QStringLiteral("1") : QStringLiteral("0"));
        break;
    }
    default:
        grid(cell->grid).setCellText(cell->col, cell->row, CStr(value));
        break;
    }
    return true;
}

void WorksheetSheet::emptyRowCells(int g, qint32 row) {
    const WorksheetGridDef& def = gridDef(g);
    for (qint32 col = 1; col <= qint32(def.columns.size()); ++col) {
        switch (kindOf({g, col, row})) {
        case WorksheetColumn::Kind::Text:
        case WorksheetColumn::Kind::Combo:
            grid(g).setCellText(col, row, QString());
            break;
        case WorksheetColumn::Kind::Number:
            grid(g).setCellNumber(col, row, 0);
            break;
        case WorksheetColumn::Kind::Check:
            grid(g).setCellText(col, row, QStringLiteral("0"));
            break;
        case WorksheetColumn::Kind::ClearButton:
        case WorksheetColumn::Kind::Static:
            break;
        }
    }
}

// The row is blank on the grid before the first write into the record. Computed columns are
// written as 0 too, while cells without a column name fall through CellToRecord unchanged.
void WorksheetSheet::ClearGridRow(int g, qint32 row) {
    if (g < 0 || g >= gridCount() || row < 1 || row > gridDef(g).rows)
        return;
    emptyRowCells(g, row);
    for (qint32 col = 1; col <= qint32(gridDef(g).columns.size()); ++col)
        CellToRecord({g, col, row});
}

void WorksheetSheet::LoadWorksheet(Database& obDB, qint32 lnAreaCode) {
    for (const WorksheetCell& cleared : m_rowsCleared)
        ClearGridRow(cleared.grid, cleared.row);
    // Set after the clearing above, which still writes into the previous area's values; the read
    // that follows finds the row by this code.
    m_record->setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), lnAreaCode);
    // A row that does not read raises: taken for a missing one, a save would add a second row.
    if (!m_record->ReadOtherKeyOrRaise(obDB)) {
        m_record->Clear();
        // Clear has also reset the key, so the area's code is put back for the record to belong to
        // the open area.
        m_record->setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), lnAreaCode);
    }
}

// The values saved are those the record holds, not the cells, so an edit must have gone through
// CellToRecord first.
bool WorksheetSheet::SaveWorksheet(Database& obDB, qint32 lnAreaCode, const QVariant& vPrice) {
    ClsTOMJyokyo area;
    area.setCOLDATA(QStringLiteral("F_CODE"), lnAreaCode);
    if (!area.ReadPrimary(obDB))
        return true;
    return inOneTransaction(obDB, [&] {
        if (!m_areaPriceColumn.isEmpty()) {
            // The area keeps whole yen in a 32-bit column: a price that does not fit is refused,
            // never cut.
            const double price = IsEmpty(vPrice) ? 0.0 : CDbl(vPrice);
            // Checked before either write: 12345.5 fails because its whole part is 12345, and
            // 3000000000 fails because the limit is 2147483647. The limit applies to the absolute
            // value, so -2147483648 is refused as well.
            if (price != std::trunc(price) || std::abs(price) > double(std::numeric_limits<qint32>::max()))
                throw VbError(vberr::Overflow, m_areaPriceColumn);
            area.setCOLDATA(m_areaPriceColumn, qint32(price));
            requireSuccess(area.UpdateRec(obDB));
        }
        m_record->setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), lnAreaCode);
        // The lookup uses a separate record because reading into m_record would replace the values
        // about to be saved.
        std::unique_ptr<WorksheetRecord> probe = blankRecord();
        probe->setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), lnAreaCode);
        if (probe->ReadOtherKeyOrRaise(obDB)) {
            // The area's row, whatever key the record was read or cleared with: one row an area.
            m_record->setCOLDATA(QStringLiteral("F_CODE"), probe->COLDATA(QStringLiteral("F_CODE")));
            requireSuccess(m_record->UpdateRec(obDB));
        } else {
            requireSuccess(m_record->InsertRec(obDB));
        }
    });
}

}  // namespace pel
