/*
 * Keeps one rate table as an editable grid and moves it between that grid and two database tables,
 * a head record and one record per cell. The constructor lays out an empty grid of the designed
 * size. Load finds the head, buffers the cell records, grows the grid to fit them and only then
 * fills it, because the cell types must be in place before a value can be tested against them.
 * Save measures the filled extent, writes head and cells inside one transaction and removes what
 * lies outside. The head's key, held in m_code, links the two: 0 makes Save insert a new head,
 * another value makes it look for the existing one first.
 */
#include "core/methods/ZanchiRituSheet.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"

#include <QHash>
#include <QPair>

#include <algorithm>
#include <vector>

namespace pel {

namespace {

// Must stay one above both kTitleCols and kTitleRows: layOut divides the grid by those two, while
// Load and Save start at this number.
constexpr int kFirst = 3;  // the first data row and column
constexpr quint32 kTitleBack = RGB(255, 255, 192);
constexpr int kTitleLength = 250;  // the title columns' length

GridCellType numberType(const char* minimum, const char* maximum) {
    GridCellType t;
    t.kind = GridCellKind::Float;
    t.minText = QString::fromLatin1(minimum);
    t.maxText = QString::fromLatin1(maximum);
    t.decimals = 2;
    return t;
}

// A rate in %; a range's bound, a remaining-land differential (100 minus a rate that may pass 100).
GridCellType rateType() {
    return numberType("0", "100");
}
// The lower bound has to be negative: a rate of 120 gives the differential 100 - 120 = -20, which
// the range of a rate cell would refuse.
GridCellType boundType() {
    return numberType("-999.99", "999.99");
}

// Serves the urgency titles and also any number cell that putStored turns into text, so the length
// limit holds for both.
GridCellType textType() {
    GridCellType t;
    t.kind = GridCellKind::Edit;
    t.maxLength = kTitleLength;
    return t;
}

GridCellType cornerType() {
    GridCellType t;
    t.kind = GridCellKind::Static;
    return t;
}

// One cell record, with row and col being the grid position itself. The rate stays a QVariant so
// that Null can still be told from 0 when the grid is filled.
struct StoredCell {
    int row = 0;
    int col = 0;
    QString rowTitle, rowTitle2, colTitle, colTitle2;
    QVariant kakusa;
};

}  // namespace

ZanchiRituSheet::ZanchiRituSheet(qint32 nHoseiKubun) : m_kind(nHoseiKubun) {
    layOut(kTitleCols + kDesignedRanges, kTitleRows + kDesignedUrgencies);
}

QString ZanchiRituSheet::KindName(qint32 nHoseiKubun) {
    return nHoseiKubun == 1 ? QStringLiteral("残地売却損率") : QString();
}

// Sets the grid's size and gives type, colour, alignment and lock to the new cells only. The old
// size has to be read before the new one is set, since it decides which cells count as new.
void ZanchiRituSheet::layOut(int cols, int rows) {
    const int oldCols = m_grid.MaxCols();
    const int oldRows = m_grid.MaxRows();
    m_grid.setMaxCols(cols);
    m_grid.setMaxRows(rows);
    for (int r = 1; r <= rows; ++r) {
        for (int c = 1; c <= cols; ++c) {
            // Cells that were already there keep their type and text. Growing from 22 to 25
            // columns styles columns 23 to 25 and leaves the rest alone.
            if (c <= oldCols && r <= oldRows)
                continue;
            if (c <= kTitleCols && r <= kTitleRows) {
                m_grid.setCellType(c, r, cornerType());
                m_grid.setCellLock(c, r, true);
            } else if (c <= kTitleCols) {
                m_grid.setCellType(c, r, textType());
                m_grid.setCellBackColor(c, r, kTitleBack);
            } else if (r <= kTitleRows) {
                m_grid.setCellType(c, r, boundType());
                m_grid.setCellBackColor(c, r, kTitleBack);
                m_grid.setCellAlign(c, r, GridAlignRight);
            } else {
                m_grid.setCellType(c, r, rateType());
                m_grid.setCellAlign(c, r, GridAlignRight);
            }
        }
    }
    for (int c = oldCols + 1; c <= cols; ++c)
        m_grid.setColWidth(c, c == 1 ? 22 : c == 2 ? 12 : 8);
}

// Scans each row from the right, but only down to the furthest column found so far. If row 1 ends
// at column 5, row 2 is searched only beyond column 5.
int ZanchiRituSheet::DataColCnt() const {
    int last = 0;
    for (int r = 1; r <= m_grid.MaxRows(); ++r)
        for (int c = m_grid.MaxCols(); c > last; --c)
            if (!m_grid.cellText(c, r).isEmpty()) {
                last = c;
                break;
            }
    return last;
}

int ZanchiRituSheet::DataRowCnt() const {
    for (int r = m_grid.MaxRows(); r >= 1; --r)
        for (int c = 1; c <= m_grid.MaxCols(); ++c)
            if (!m_grid.cellText(c, r).isEmpty())
                return r;
    return 0;
}

// Empty text clears the cell and keeps its type. For a number cell the value is written and read
// back: 12.345 does not survive two decimals, so the comparison fails and the cell becomes text
// holding 12.345.
void ZanchiRituSheet::putStored(int col, int row, const QString& text) {
    if (text.isEmpty()) {
        m_grid.setCellText(col, row, text);
        return;
    }
    if (m_grid.cellType(col, row).kind == GridCellKind::Float) {
        // A number cell rounds to its places and refuses what lies beyond its range: such a value
        // stays as it was stored, in a text cell.
        if (IsNumeric(text) && m_grid.setCellText(col, row, text) && CDbl(m_grid.cellText(col, row)) == CDbl(text))
            return;
        m_grid.setCellType(col, row, textType());
    }
    m_grid.setCellText(col, row, text);
}

void ZanchiRituSheet::Load(Database& obDB) {
    ClsTZanchiRitu head;
    head.Clear();
    head.setCOLDATA(QStringLiteral("F_KBN"), m_kind);
    // Without a head m_code is not touched and the grid stays as laid out, so a first Save inserts
    // a new table.
    if (!head.ReadOtherKey(obDB))
        return;
    m_code = CLng(head.COLDATA(QStringLiteral("F_CODE")));

    // The order matters twice: records for the same cell come out next to each other, which lets
    // the loop compare with the last one only, and the lowest F_CODE among them comes first.
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT F_ROW, F_COL, F_ROW_TITLE, F_ROW_TITLE2, F_COL_TITLE, F_COL_TITLE2, F_KAKUSA "
                       "FROM T_ZANCHIRITUKAKUSA WHERE F_PARENT_CODE = ? AND F_ROW >= ? AND F_COL >= ? "
                       "ORDER BY F_ROW, F_COL, F_CODE"),
        {m_code, kFirst, kFirst});
    std::vector<StoredCell> cells;
    // Starting from the present size means the grid can grow here but never shrink.
    int cols = m_grid.MaxCols();
    int rows = m_grid.MaxRows();
    for (; !rs->eof(); rs->moveNext()) {
        StoredCell cell;
        cell.row = CLng(rs->value(0));
        cell.col = CLng(rs->value(1));
        // Of two rows for one cell the first written counts, as the rate lookup takes it.
        if (!cells.empty() && cells.back().row == cell.row && cells.back().col == cell.col)
            continue;
        cell.rowTitle = CStr(Nz(rs->value(2), QString()));
        cell.rowTitle2 = CStr(Nz(rs->value(3), QString()));
        cell.colTitle = CStr(Nz(rs->value(4), QString()));
        cell.colTitle2 = CStr(Nz(rs->value(5), QString()));
        cell.kakusa = rs->value(6);
        cols = std::max(cols, cell.col);
        rows = std::max(rows, cell.row);
        cells.push_back(cell);
    }
    layOut(cols, rows);
    // A title is repeated in every cell record of its row or column, so it is written several
    // times and the last record wins. Should the copies differ, a column shows the title from its
    // highest F_ROW, and an empty copy there clears the earlier one.
    for (const StoredCell& cell : cells) {
        putStored(1, cell.row, cell.rowTitle);
        putStored(2, cell.row, cell.rowTitle2);
        putStored(cell.col, 1, cell.colTitle);
        putStored(cell.col, 2, cell.colTitle2);
        putStored(cell.col, cell.row, IsNull(cell.kakusa) ? QString() : CStr(cell.kakusa));
    }
}

// Going through a number drops the cell's formatting: a cell text of "10.50" is stored as "10.5".
// A title held in a text cell is passed on unchanged.
QString ZanchiRituSheet::titleText(int col, int row) const {
    const QString text = m_grid.cellText(col, row);
    if (text.isEmpty() || m_grid.cellType(col, row).kind != GridCellKind::Float)
        return text;
    return CStr(CDbl(text));
}

void ZanchiRituSheet::Save(Database& obDB) {
    const int cols = DataColCnt();
    const int rows = DataRowCnt();
    Transaction writing(obDB);

    ClsTZanchiRitu head;
    head.Clear();
    head.setCOLDATA(QStringLiteral("F_CODE"), m_code);
    // A head that has disappeared since it was loaded is inserted again instead of updated.
    const bool known = m_code != 0 && head.ReadPrimary(obDB);
    head.setCOLDATA(QStringLiteral("F_KBN"), m_kind);
    head.setCOLDATA(QStringLiteral("F_NAME"), KindName(m_kind));
    head.setCOLDATA(QStringLiteral("F_MAXCOLS"), cols);
    head.setCOLDATA(QStringLiteral("F_MAXROWS"), rows);
    requireSuccess(known ? head.UpdateRec(obDB) : head.InsertRec(obDB));
    // Read back after the write, because a new table has no key before its insert and the cell
    // records need it as F_PARENT_CODE.
    const qint32 code = CLng(head.COLDATA(QStringLiteral("F_CODE")));

    // Maps each position (column, row) to the key of its record. With the query ordered by F_CODE
    // and the first entry kept, duplicates resolve to the lowest key, the same record that Load
    // shows.
    QHash<QPair<int, int>, qint32> stored;
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT F_CODE, F_COL, F_ROW FROM T_ZANCHIRITUKAKUSA WHERE F_PARENT_CODE = ? ORDER BY F_CODE"),
        {code});
    for (; !rs->eof(); rs->moveNext()) {
        const QPair<int, int> at(CLng(rs->value(1)), CLng(rs->value(2)));
        if (!stored.contains(at))
            stored.insert(at, CLng(rs->value(0)));
    }
    rs.reset();

    // Empty cells inside the extent are written too, since the titles are stored nowhere but in
    // the cell records.
    for (int r = kFirst; r <= rows; ++r) {
        for (int c = kFirst; c <= cols; ++c) {
            ClsTZanchiRituKakusa cell;
            cell.Clear();
            const auto found = stored.constFind({c, r});
            if (found != stored.constEnd())
                cell.setCOLDATA(QStringLiteral("F_CODE"), *found);
            cell.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
            cell.setCOLDATA(QStringLiteral("F_COL"), c);
            cell.setCOLDATA(QStringLiteral("F_ROW"), r);
            cell.setCOLDATA(QStringLiteral("F_ROW_TITLE"), titleText(1, r));
            cell.setCOLDATA(QStringLiteral("F_ROW_TITLE2"), titleText(2, r));
            cell.setCOLDATA(QStringLiteral("F_COL_TITLE"), titleText(c, 1));
            cell.setCOLDATA(QStringLiteral("F_COL_TITLE2"), titleText(c, 2));
            // A rate that putStored kept as text also goes through CDbl, so a stored 12.345 is
            // written back unrounded.
            const QString rate = m_grid.cellText(c, r);
            // An empty cell is a rate of 0, as the table has always stored it.
            cell.setCOLDATA(QStringLiteral("F_KAKUSA"), rate.isEmpty() ? 0.0 : CDbl(rate));
            requireSuccess(found != stored.constEnd() ? cell.UpdateRec(obDB) : cell.InsertRec(obDB));
        }
    }
    // When the data shrinks from 12 columns to 10, the records of columns 11 and 12 go. For an
    // empty grid both limits are 0, the loops above write nothing and every cell record of the
    // table is deleted, while the head remains.
    obDB.execute(QStringLiteral("DELETE FROM T_ZANCHIRITUKAKUSA WHERE F_PARENT_CODE = ? AND "
                                "(F_COL < ? OR F_ROW < ? OR F_COL > ? OR F_ROW > ?)"),
                 {code, kFirst, kFirst, cols, rows});
    writing.commit();
    // Set only after the commit, so a failed first save leaves 0 here and the next attempt inserts
    // the head again.
    m_code = code;
}

}  // namespace pel
