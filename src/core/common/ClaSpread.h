#pragma once

#include "core/platform/grid/GridModel.h"

#include <QPointer>
#include <QString>
#include <QVariant>

namespace pel {

// The small vocabulary of cell operations that screens, layouts and reports use on a grid,
// addressed by (column, row). Columns and rows count from 1, 0 being the header row or column;
// besides them the members take, where their comment says so:
//   -1  every column (or row): the whole row, the whole column or the whole sheet;
//   -2  the active column (or row);
//   -3  the last column (or row);
//   -4  leave this axis alone (CellHidden only).
// A special value a member does not translate goes to the grid unchanged, which refuses what it
// cannot take. Invalid indexes raise VbError 9 and a wrapper with no grid VbError 91, to the
// caller.
//
// Setters of lock, colours, alignment, borders and cell types, and the getters of lock, colours
// and alignment, switch the grid's redraw off while they work and put it back as it was.
class ClaSpread {
public:
    ClaSpread() = default;
    // Releases the grid (EndObject).
    ~ClaSpread();
    ClaSpread(const ClaSpread&) = delete;
    ClaSpread& operator=(const ClaSpread&) = delete;

    // Attaches the grid: it becomes Spd; HiddenActive False, CheckSpd True.
    void StartObject(GridModel& obSheet);
    // Lets the grid go; HiddenActive False; CheckSpd stays as it was. Never fails.
    void EndObject();
    // False until StartObject.
    bool CheckSpd() const { return m_checkSpd; }
    // The attached grid itself: its counts, active cell, selection, options and events, and,
    // through it, the view when the grid has one.
    GridModel& Spd() const;

    // When True, hiding a column or row also moves the active cell off it (see CellHidden).
    bool HiddenActive() const { return m_hiddenActive; }
    void setHiddenActive(bool value) { m_hiddenActive = value; }

    // ---- Rows and columns (-2, -3) -------------------------------------------------------------
    // Nothing on a grid without columns; else removes the column, the columns right of it moving
    // left and an empty column coming in at the end; mode 1 then lowers the count by one.
    void DeleteCol(qint32 lnCol, qint16 nMode);
    void DeleteRow(qint32 lnRow, qint16 nMode);
    // Mode 1 first raises the count by one (so -3 names the new last column); then an empty
    // column comes in before the given one and the columns from it move right, the last one
    // dropping off the end.
    void InsertCol(qint32 lnCol, qint16 nMode);
    void InsertRow(qint32 lnRow, qint16 nMode);
    void MoveActiveCell(qint32 lnCol, qint32 lnRow);
    void MoveActiveCol(qint32 lnCol);
    void MoveActiveRow(qint32 lnRow);
    // Copies the source column onto the destination: texts and cell types of rows 0..MaxRows,
    // the width, and the lock, alignment and colours of rows 1..MaxRows. Column numbers only;
    // nothing on a grid without columns.
    void CopyColData(qint32 lnDstCol, qint32 lnSrcCol);

    // ---- Cell attributes -----------------------------------------------------------------------
    // -1, -2, -3 both ways.
    bool CellLock(qint32 lnCol, qint32 lnRow);
    void setCellLock(qint32 lnCol, qint32 lnRow, bool bLock);
    // Colours 0x00BBGGRR or system colours (GridColor.h). Get -2, -3; set -1, -2, -3. A button
    // cell's text colour is its caption's.
    quint32 CellForeColor(qint32 lnCol, qint32 lnRow);
    void setCellForeColor(qint32 lnCol, qint32 lnRow, quint32 lnColor);
    quint32 CellBackColor(qint32 lnCol, qint32 lnRow);
    void setCellBackColor(qint32 lnCol, qint32 lnRow, quint32 lnColor);
    // Horizontal alignment: 0 left, 1 right, 2 centre. Get -2, -3; set -1, -2, -3.
    qint16 CellAlign(qint32 lnCol, qint32 lnRow);
    void setCellAlign(qint32 lnCol, qint32 lnRow, qint16 nAlign);
    // Borders: the grid applies the last type, style and colour given, each setter naming one
    // of them (type bits 1 left, 2 right, 4 top, 8 bottom, 16 outline; style 1 solid …).
    // -1, -2, -3.
    void setCellBorderColor(qint32 lnCol, qint32 lnRow, quint32 lnColor);
    void setCellBorderType(qint32 lnCol, qint32 lnRow, qint16 nType);
    void setCellBorderStyle(qint32 lnCol, qint32 lnRow, qint16 nStyle);

    // ---- Cell contents (-2, -3) ----------------------------------------------------------------
    // The cell's text, as a variant holding text.
    QVariant CellText(qint32 lnCol, qint32 lnRow) const;
    void setCellText(qint32 lnCol, qint32 lnRow, const QVariant& vValue);
    // A check box: "1" ticked or "0" (written: True, a number other than 0, "1" tick). A button:
    // its caption. Any other cell: its text (written: the value as text, Null as "").
    QVariant CellValue(qint32 lnCol, qint32 lnRow) const;
    void setCellValue(qint32 lnCol, qint32 lnRow, const QVariant& vValue);
    // A combo box cell's entries joined by Tab characters.
    QString CellCboData(qint32 lnCol, qint32 lnRow) const;
    void setCellCboData(qint32 lnCol, qint32 lnRow, const QString& szValue);
    // Get: the entry at lnIndex (0-based); -2 the selected entry; -1 (or no such entry) "".
    // Set: selects the first entry equal to the text, or none; lnIndex is not used.
    QString CellCboSelValue(qint32 lnCol, qint32 lnRow, qint32 lnIndex) const;
    void setCellCboSelValue(qint32 lnCol, qint32 lnRow, qint32 lnIndex, const QString& szValue);
    // The selected entry (0-based), -1 none. Setting an index outside the list raises 380.
    qint32 CellCboSelIndex(qint32 lnCol, qint32 lnRow) const;
    void setCellCboSelIndex(qint32 lnCol, qint32 lnRow, qint32 lnIndex);
    // The cell-type code: 0 date, 1 edit, 2 number, 5 static text, 7 button, 8 combo, 10 check.
    // No special indexes.
    qint16 CellType(qint32 lnCol, qint32 lnRow) const;

    // ---- Sizes and hiding ----------------------------------------------------------------------
    // Width in the grid's width units (characters); the getter rounds to a whole number.
    // -1 (set: every column), -2, -3.
    qint32 ColWidth(qint32 lnCol) const;
    void setColWidth(qint32 lnCol, double width);
    qint32 RowHeight(qint32 lnRow) const;
    void setRowHeight(qint32 lnRow, double height);
    // Get: the column's hidden flag when lnRow is -4 (or -1, the whole column); otherwise the
    // row's (so with both given the row decides); column -4 (or -1) reads the row only.
    // Set: hides or shows the column unless lnCol is -4, then the row unless lnRow is -4; -1
    // beside a real index on the other axis stands for the whole line and leaves its own axis
    // alone. -2 is the active column or row. With HiddenActive, hiding moves the active cell
    // to the first shown column (row) from the hidden one onwards, else the last shown one
    // from the end backwards.
    bool CellHidden(qint32 lnCol, qint32 lnRow) const;
    void setCellHidden(qint32 lnCol, qint32 lnRow, bool bHidden);

    // ---- Cell types (-1, -3), all vertically centred unless said ------------------------------
    // nSet 3 takes digits only, other codes any text; nCase 0 lower, 1 as typed, 2 upper.
    void SetupCellTypeEdit(qint32 lnCol, qint32 lnRow, qint16 nAlign, qint32 nLength, qint16 nSet, qint16 nCase,
                           bool bMultiLine);
    // Thousands separator ",", point ".", currency sign "¥"; the range as texts (a value outside
    // it is refused).
    void SetupCellTypeFloat(qint32 lnCol, qint32 lnRow, qint16 nAlign, const QString& szMax, const QString& szMin,
                            qint16 nPlaces, bool bMoney, bool bSeparator);
    void SetupCellTypeCheck(qint32 lnCol, qint32 lnRow, bool bCenter);
    // nFormat 1 day-month-year, 2 month-day-year, other year-month-day; nSeparator a character
    // code; dates from 1912-07-29 to 2087-12-31.
    void SetupCellTypeDate(qint32 lnCol, qint32 lnRow, qint16 nAlign, bool bCentury, qint16 nFormat, qint16 nSeparator);
    void SetupCellTypeButton(qint32 lnCol, qint32 lnRow, bool bCenter, const QString& szText);
    // Keeps the cells' entry lists.
    void SetupCellTypeComboBox(qint32 lnCol, qint32 lnRow, bool bEdit);
    void SetupCellTypeLabel(qint32 lnCol, qint32 lnRow, const QString& szText, bool bWordWrap, qint16 nHAlign,
                            qint16 nVAlign);
    // Sets the column's width; width -1 widens the column to what the cell's shown text needs
    // (its longest line, one unit per byte in the system code page), never narrowing it.
    // Column numbers only.
    void SetupCellMaxWidth(qint32 lnCol, qint32 lnRow, double dWidth);

private:
    // Inline (defined below, with the setters a screen calls for every cell it fills): every
    // cell goes through them.
    inline GridModel& grid() const;
    [[noreturn]] static void raiseNoGrid();
    // -2 to the active column (row), -3 to the last one; other values unchanged.
    inline qint32 col23(qint32 col) const;
    inline qint32 row23(qint32 row) const;
    inline qint32 col3(qint32 col) const;
    inline qint32 row3(qint32 row) const;
    void applyBorder(qint32 col, qint32 row);

    QPointer<GridModel> m_spd;
    QPointer<GridModel> m_sheet;
    bool m_hiddenActive = false;
    bool m_checkSpd = false;
    // The grid's current border settings, applied by the border setters.
    qint16 m_borderType = 0;
    qint16 m_borderStyle = GridLineSolid;
    quint32 m_borderColor = vbBlack;
};

inline GridModel& ClaSpread::grid() const {
    GridModel* sheet = m_sheet.data();
    if (!sheet)
        raiseNoGrid();
    return *sheet;
}

inline qint32 ClaSpread::col3(qint32 col) const {
    return col == -3 ? grid().MaxCols() : col;
}

inline qint32 ClaSpread::row3(qint32 row) const {
    return row == -3 ? grid().MaxRows() : row;
}

inline qint32 ClaSpread::col23(qint32 col) const {
    if (col == -2)
        return grid().activeCol();
    return col3(col);
}

inline qint32 ClaSpread::row23(qint32 row) const {
    if (row == -2)
        return grid().activeRow();
    return row3(row);
}

// Colours need no redraw switched off around them: the grid holds back or sends the change of the
// one cell itself, and the screens colour whole rows and sheets cell by cell.
inline void ClaSpread::setCellForeColor(qint32 lnCol, qint32 lnRow, quint32 lnColor) {
    grid().setCellForeColor(col23(lnCol), row23(lnRow), lnColor);
}

inline void ClaSpread::setCellBackColor(qint32 lnCol, qint32 lnRow, quint32 lnColor) {
    grid().setCellBackColor(col23(lnCol), row23(lnRow), lnColor);
}

inline void ClaSpread::setCellValue(qint32 lnCol, qint32 lnRow, const QVariant& vValue) {
    grid().setCellValue(col23(lnCol), row23(lnRow), vValue);
}

}  // namespace pel
