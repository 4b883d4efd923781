/*
 * Puts a spreadsheet control's style of calls, where negative column and row numbers stand for
 * special positions, in front of a GridModel. StartObject attaches the grid and has to come before
 * the other calls; EndObject or the destructor lets it go. Most members first turn their indexes
 * into real ones, then read or change the grid directly, so cell contents and types live there.
 * The object itself remembers the last border settings and whether hiding a line moves the active
 * cell.
 */
#include "core/common/ClaSpread.h"

#include "core/platform/vb/VbValue.h"
#include "core/platform/VbError.h"
#include "core/platform/text/Cp932.h"

#include <algorithm>

namespace pel {

namespace {

// Redraw off for the time of one member, then back as it was.
class RedrawOff {
public:
    // The old state is read before redraw goes off. When one guarded member calls another, the
    // inner guard finds redraw already off and leaves it off, so it comes back with the outermost
    // guard, also when an exception leaves the member.
    explicit RedrawOff(GridModel& grid) : m_grid(grid), m_was(grid.redraw()) { grid.setRedraw(false); }
    ~RedrawOff() { m_grid.setRedraw(m_was); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    GridModel& m_grid;
    bool m_was;
};

// A value as the grid stores it: Null becomes "", anything else its text.
QString textOf(const QVariant& value) {
    return GridModel::valueText(value);
}

// Column 0 and row 0 do not count as data, nor does a negative index that was left unresolved.
bool isDataCell(int col, int row) {
    return col > 0 && row > 0;
}

void requireIndex(bool valid) {
    if (!valid)
        throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

}  // namespace

ClaSpread::~ClaSpread() {
    EndObject();
}

// Attaching a second grid simply replaces the first. The hidden-active switch falls back to off,
// while the border type, style and colour set earlier carry over to the new grid.
void ClaSpread::StartObject(GridModel& obSheet) {
    m_spd = &obSheet;
    m_sheet = &obSheet;
    m_hiddenActive = false;
    m_checkSpd = true;
}

void ClaSpread::EndObject() {
    m_spd.clear();
    m_sheet.clear();
    m_hiddenActive = false;
}

GridModel& ClaSpread::Spd() const {
    if (!m_spd)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
    return *m_spd;
}

void ClaSpread::raiseNoGrid() {
    throw VbError(vberr::ObjectNotSet, QStringLiteral("Object variable or With block variable not set"));
}

// ---- Rows and columns ---------------------------------------------------------------------------

void ClaSpread::DeleteCol(qint32 lnCol, qint16 nMode) {
    GridModel& g = grid();
    if (g.MaxCols() == 0)
        return;
    const qint32 col = col23(lnCol);
    requireIndex(col >= 1 && col <= g.MaxCols());
    g.removeColsAt(col, 1);
    // Outside mode 1 the column count stays the same: deleting column 2 of 5 leaves 4, and the
    // insert, which reads MaxCols again, adds an empty column 5.
    if (nMode != 1)
        g.insertColsAt(g.MaxCols() + 1, 1);
}

void ClaSpread::DeleteRow(qint32 lnRow, qint16 nMode) {
    GridModel& g = grid();
    if (g.MaxRows() == 0)
        return;
    const qint32 row = row23(lnRow);
    g.removeRowsAt(row, 1);
    if (nMode != 1)
        g.insertRowsAt(g.MaxRows() + 1, 1);
}

void ClaSpread::InsertCol(qint32 lnCol, qint16 nMode) {
    GridModel& g = grid();
    if (nMode == 1) {
        // The count grows first, so the last column is then the new, empty one.
        const qint32 col = lnCol == -3 ? g.MaxCols() + 1 : col23(lnCol);
        g.insertColsAt(col, 1);
        return;
    }
    const qint32 col = col23(lnCol);
    // Checked before anything changes, since this branch also removes a column and a bad index
    // must not cost the last one.
    requireIndex(col >= 1 && col <= g.MaxCols());
    g.insertColsAt(col, 1);
    // MaxCols is read after the insert: with 5 columns the grid now has 6, and the sixth, the
    // former fifth, goes with its contents. Removing first would drop the same column but leave no
    // place to insert behind it.
    g.removeColsAt(g.MaxCols(), 1);
}

void ClaSpread::InsertRow(qint32 lnRow, qint16 nMode) {
    GridModel& g = grid();
    if (nMode == 1) {
        // In mode 1, -3 counts the row being added: with 10 rows it names row 11, so the new row
        // goes to the end.
        const qint32 row = lnRow == -3 ? g.MaxRows() + 1 : row23(lnRow);
        g.insertRowsAt(row, 1);
        return;
    }
    const qint32 row = row23(lnRow);
    requireIndex(row >= 1 && row <= g.MaxRows());
    // As with columns, the row count is kept by giving up the last row, so whatever stood there is
    // lost.
    g.insertRowsAt(row, 1);
    g.removeRowsAt(g.MaxRows(), 1);
}

void ClaSpread::MoveActiveCell(qint32 lnCol, qint32 lnRow) {
    grid().setActiveCell(col23(lnCol), row23(lnRow));
}

void ClaSpread::MoveActiveCol(qint32 lnCol) {
    GridModel& g = grid();
    g.setActiveCell(col23(lnCol), g.activeRow());
}

void ClaSpread::MoveActiveRow(qint32 lnRow) {
    GridModel& g = grid();
    g.setActiveCell(g.activeCol(), row23(lnRow));
}

void ClaSpread::CopyColData(qint32 lnDstCol, qint32 lnSrcCol) {
    GridModel& g = grid();
    if (g.MaxCols() == 0)
        return;
    RedrawOff off(g);
    // The block starts at row 0, so the heading is copied with the data. Both column numbers are
    // used as given here, without the special negative values; width and looks follow in calls of
    // their own.
    g.copyRange(GridBlock{lnSrcCol, 0, lnSrcCol, g.MaxRows()}, lnDstCol, 0);
    g.setColWidth(lnDstCol, g.colWidth(lnSrcCol));
    g.copyCellLooks(lnSrcCol, lnDstCol);
}

// ---- Cell attributes ----------------------------------------------------------------------------

bool ClaSpread::CellLock(qint32 lnCol, qint32 lnRow) {
    GridModel& g = grid();
    RedrawOff off(g);
    return g.cellLock(col23(lnCol), row23(lnRow));
}

void ClaSpread::setCellLock(qint32 lnCol, qint32 lnRow, bool bLock) {
    GridModel& g = grid();
    RedrawOff off(g);
    g.setCellLock(col23(lnCol), row23(lnRow), bLock);
}

quint32 ClaSpread::CellForeColor(qint32 lnCol, qint32 lnRow) {
    return grid().cellForeColor(col23(lnCol), row23(lnRow));
}

quint32 ClaSpread::CellBackColor(qint32 lnCol, qint32 lnRow) {
    return grid().cellBackColor(col23(lnCol), row23(lnRow));
}

qint16 ClaSpread::CellAlign(qint32 lnCol, qint32 lnRow) {
    GridModel& g = grid();
    RedrawOff off(g);
    return qint16(g.cellAlign(col23(lnCol), row23(lnRow)));
}

void ClaSpread::setCellAlign(qint32 lnCol, qint32 lnRow, qint16 nAlign) {
    GridModel& g = grid();
    RedrawOff off(g);
    g.setCellAlign(col23(lnCol), row23(lnRow), nAlign);
}

// Applies all three remembered settings at once, whichever setter was called. They belong to the
// object and not to a cell, so a colour set for one cell is used again when only the type is set
// for the next.
void ClaSpread::applyBorder(qint32 col, qint32 row) {
    GridModel& g = grid();
    RedrawOff off(g);
    g.applyBorder(col23(col), row23(row), m_borderType, m_borderStyle, m_borderColor);
}

// Each of the three border setters applies the border straight away. Setting colour, type and
// style in turn therefore applies it three times, and only the last call has all the new values.
void ClaSpread::setCellBorderColor(qint32 lnCol, qint32 lnRow, quint32 lnColor) {
    m_borderColor = lnColor;
    applyBorder(lnCol, lnRow);
}

void ClaSpread::setCellBorderType(qint32 lnCol, qint32 lnRow, qint16 nType) {
    m_borderType = nType;
    applyBorder(lnCol, lnRow);
}

void ClaSpread::setCellBorderStyle(qint32 lnCol, qint32 lnRow, qint16 nStyle) {
    m_borderStyle = nStyle;
    applyBorder(lnCol, lnRow);
}

// ---- Cell contents ------------------------------------------------------------------------------

QVariant ClaSpread::CellText(qint32 lnCol, qint32 lnRow) const {
    return QVariant(grid().cellText(col23(lnCol), row23(lnRow)));
}

void ClaSpread::setCellText(qint32 lnCol, qint32 lnRow, const QVariant& vValue) {
    grid().setCellText(col23(lnCol), row23(lnRow), textOf(vValue));
}

QVariant ClaSpread::CellValue(qint32 lnCol, qint32 lnRow) const {
    GridModel& g = grid();
    const qint32 col = col23(lnCol);
    const qint32 row = row23(lnRow);
    const QString text = g.cellText(col, row);
    // Headings skip the type test, so the heading above a check column still returns its own text.
    // In a data cell, a check gives "1" for exactly that text and "0" for anything else, an empty
    // cell included; a button gives its caption instead of the cell text.
    if (isDataCell(col, row)) {
        const GridCellType& type = g.cellType(col, row);
        if (type.kind == GridCellKind::Check)
            return QVariant(text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0"));
        if (type.kind == GridCellKind::Button)
            return QVariant(type.caption);
    }
    return QVariant(text);
}

QString ClaSpread::CellCboData(qint32 lnCol, qint32 lnRow) const {
    return grid().cellType(col23(lnCol), row23(lnRow)).items.join(QLatin1Char('\t'));
}

void ClaSpread::setCellCboData(qint32 lnCol, qint32 lnRow, const QString& szValue) {
    // Splitting an empty text would give a list with one empty item, so it is turned into an empty
    // list. Otherwise tabs part the items: "A", a tab and "B" make two, and an item cannot contain
    // a tab itself.
    const QStringList items = szValue.isEmpty() ? QStringList() : szValue.split(QLatin1Char('\t'));
    grid().setComboItems(col23(lnCol), row23(lnRow), items);
}

QString ClaSpread::CellCboSelValue(qint32 lnCol, qint32 lnRow, qint32 lnIndex) const {
    GridModel& g = grid();
    const qint32 col = col23(lnCol);
    const qint32 row = row23(lnRow);
    const QStringList& items = g.cellType(col, row).items;
    // -2 asks for the current choice. An index outside the list gives "" here, whereas
    // setCellCboSelIndex raises.
    const qint32 index = lnIndex == -2 ? g.comboIndex(col, row) : lnIndex;
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

// The choice is made by text alone and the index is ignored. The comparison is exact, including
// case, and a text that is not in the list empties the cell.
void ClaSpread::setCellCboSelValue(qint32 lnCol, qint32 lnRow, qint32 /*lnIndex*/, const QString& szValue) {
    GridModel& g = grid();
    const qint32 col = col23(lnCol);
    const qint32 row = row23(lnRow);
    const bool listed = g.cellType(col, row).items.contains(szValue);
    g.setCellText(col, row, listed ? szValue : QString());
}

qint32 ClaSpread::CellCboSelIndex(qint32 lnCol, qint32 lnRow) const {
    return grid().comboIndex(col23(lnCol), row23(lnRow));
}

void ClaSpread::setCellCboSelIndex(qint32 lnCol, qint32 lnRow, qint32 lnIndex) {
    GridModel& g = grid();
    const qint32 col = col23(lnCol);
    const qint32 row = row23(lnRow);
    const QStringList& items = g.cellType(col, row).items;
    // -1 is allowed and clears the choice, so a list of 3 items takes -1 to 2. The test comes
    // before the write, and a refused index leaves the cell as it was.
    if (lnIndex < -1 || lnIndex >= items.size())
        throw VbError(380, QStringLiteral("Invalid property value"));
    // The choice is kept as the item's text: of two equal items, choosing the second stores the
    // same as choosing the first.
    g.setCellText(col, row, lnIndex < 0 ? QString() : items.at(lnIndex));
}

qint16 ClaSpread::CellType(qint32 lnCol, qint32 lnRow) const {
    GridModel& g = grid();
    // Indexes are plain here: 0 is accepted for headings, but negative values raise instead of
    // naming a special position.
    requireIndex(lnCol >= 0 && lnCol <= g.MaxCols() && lnRow >= 0 && lnRow <= g.MaxRows());
    // Callers get the number behind GridCellKind, so renumbering its values would change what they
    // see.
    return qint16(g.cellType(lnCol, lnRow).kind);
}

// ---- Sizes and hiding ---------------------------------------------------------------------------

qint32 ClaSpread::ColWidth(qint32 lnCol) const {
    // The result is a whole number though the setter takes fractions: a grid width of 8.3 reads as
    // 8, so writing back a width read here can change it.
    return CLng(grid().colWidth(col23(lnCol)));
}

void ClaSpread::setColWidth(qint32 lnCol, double width) {
    grid().setColWidth(col23(lnCol), width);
}

qint32 ClaSpread::RowHeight(qint32 lnRow) const {
    return CLng(grid().rowHeight(row23(lnRow)));
}

void ClaSpread::setRowHeight(qint32 lnRow, double height) {
    grid().setRowHeight(row23(lnRow), height);
}

bool ClaSpread::CellHidden(qint32 lnCol, qint32 lnRow) const {
    GridModel& g = grid();
    bool hidden = false;
    // -4 leaves an axis out. When the row is a real index, the row's state is the answer and the
    // column's is dropped.
    if (lnCol != -4 && lnCol != -1)
        hidden = g.colHidden(lnCol == -2 ? g.activeCol() : lnCol);
    // Every row (-1) of a column is hidden exactly when the column is.
    if (lnRow == -4 || lnRow == -1)
        return hidden;
    return g.rowHidden(lnRow == -2 ? g.activeRow() : lnRow);
}

void ClaSpread::setCellHidden(qint32 lnCol, qint32 lnRow, bool bHidden) {
    GridModel& g = grid();
    // -2 counts as real because it names the active line. So (3, -1) hides column 3 alone, (-1, 3)
    // row 3 alone, and (3, 3) both column 3 and row 3.
    const bool realCol = lnCol >= 0 || lnCol == -2;
    const bool realRow = lnRow >= 0 || lnRow == -2;
    // -1 beside a real index names the whole line of that index, not every line of its own axis.
    if (lnCol != -4 && !(lnCol == -1 && realRow)) {
        const qint32 col = lnCol == -2 ? g.activeCol() : lnCol;
        g.setColHidden(col, bHidden);
        // With the switch on, hiding a column moves the active cell even if it stood in another
        // column. The search goes right from the hidden column, then left from the last: of 5
        // visible columns, hiding 3 leads to 4, and hiding 5 also to 4.
        if (bHidden && m_hiddenActive && col >= 0 && g.activeRow() <= g.MaxRows()) {
            int target = -1;
            for (int c = col; c <= g.MaxCols() && target < 0; ++c) {
                if (!g.colHidden(c))
                    target = c;
            }
            for (int c = g.MaxCols(); c >= 0 && target < 0; --c) {
                if (!g.colHidden(c))
                    target = c;
            }
            // When every column is hidden no target is found, and the active cell stays where it
            // is.
            if (target >= 0)
                g.setActiveCell(target, g.activeRow());
        }
    }
    if (lnRow != -4 && !(lnRow == -1 && realCol)) {
        const qint32 row = lnRow == -2 ? g.activeRow() : lnRow;
        g.setRowHidden(row, bHidden);
        // Same search for rows, downwards first. It runs after the column part, so activeCol()
        // already gives the column chosen there when both are hidden in one call.
        if (bHidden && m_hiddenActive && row >= 0 && g.activeCol() <= g.MaxCols()) {
            int target = -1;
            for (int r = row; r <= g.MaxRows() && target < 0; ++r) {
                if (!g.rowHidden(r))
                    target = r;
            }
            for (int r = g.MaxRows(); r >= 0 && target < 0; --r) {
                if (!g.rowHidden(r))
                    target = r;
            }
            if (target >= 0)
                g.setActiveCell(g.activeCol(), target);
        }
    }
}

// ---- Cell types ---------------------------------------------------------------------------------

void ClaSpread::SetupCellTypeEdit(qint32 lnCol, qint32 lnRow, qint16 nAlign, qint32 nLength, qint16 nSet, qint16 nCase,
                                  bool bMultiLine) {
    GridModel& g = grid();
    RedrawOff off(g);
    // The type starts from an empty GridCellType, as in most of the setups below, so settings of
    // the cell's former type, a combo list among them, do not survive.
    GridCellType type;
    type.kind = GridCellKind::Edit;
    type.maxLength = nLength;
    type.charSet = nSet;
    type.charCase = nCase;
    type.multiLine = bMultiLine;
    // Resolved once, so that the type and the alignment land on the same cells.
    const qint32 col = col3(lnCol), row = row3(lnRow);
    g.setCellType(col, row, type);
    g.setCellAlign(col, row, nAlign);
}

void ClaSpread::SetupCellTypeFloat(qint32 lnCol, qint32 lnRow, qint16 nAlign, const QString& szMax,
                                   const QString& szMin, qint16 nPlaces, bool bMoney, bool bSeparator) {
    GridModel& g = grid();
    RedrawOff off(g);
    GridCellType type;
    type.kind = GridCellKind::Float;
    // The limits go in as text, exactly as the caller wrote them; no number is parsed or checked
    // here.
    type.maxText = szMax;
    type.minText = szMin;
    type.decimals = nPlaces;
    type.money = bMoney;
    type.separator = bSeparator;
    const qint32 col = col3(lnCol), row = row3(lnRow);
    g.setCellType(col, row, type);
    g.setCellAlign(col, row, nAlign);
}

void ClaSpread::SetupCellTypeCheck(qint32 lnCol, qint32 lnRow, bool bCenter) {
    GridModel& g = grid();
    RedrawOff off(g);
    GridCellType type;
    type.kind = GridCellKind::Check;
    type.centered = bCenter;
    g.setCellType(col3(lnCol), row3(lnRow), type);
}

void ClaSpread::SetupCellTypeDate(qint32 lnCol, qint32 lnRow, qint16 nAlign, bool bCentury, qint16 nFormat,
                                  qint16 nSeparator) {
    GridModel& g = grid();
    RedrawOff off(g);
    GridCellType type;
    type.kind = GridCellKind::Date;
    type.century = bCentury;
    type.dateFormat = nFormat;
    // The separator arrives as a character code: 47 becomes "/".
    type.dateSeparator = QChar(char16_t(nSeparator));
    // The date limits are fixed here, so a caller cannot set others through this method.
    type.dateMin = QStringLiteral("19120729");
    type.dateMax = QStringLiteral("20871231");
    const qint32 col = col3(lnCol), row = row3(lnRow);
    g.setCellType(col, row, type);
    g.setCellAlign(col, row, nAlign);
}

void ClaSpread::SetupCellTypeButton(qint32 lnCol, qint32 lnRow, bool bCenter, const QString& szText) {
    GridModel& g = grid();
    RedrawOff off(g);
    GridCellType type;
    type.kind = GridCellKind::Button;
    type.centered = bCenter;
    type.caption = szText;
    g.setCellType(col3(lnCol), row3(lnRow), type);
}

void ClaSpread::SetupCellTypeComboBox(qint32 lnCol, qint32 lnRow, bool bEdit) {
    GridModel& g = grid();
    RedrawOff off(g);
    // Unlike the other setups this one edits the existing type: the item list is copied out before
    // the reset and put back after it. setCellCboData may therefore be called before or after
    // this.
    g.modifyCellType(col3(lnCol), row3(lnRow), [bEdit](GridCellType& type) {
        QStringList items = type.items;
        type = GridCellType{};
        type.kind = GridCellKind::Combo;
        type.items = items;
        type.editable = bEdit;
    });
}

void ClaSpread::SetupCellTypeLabel(qint32 lnCol, qint32 lnRow, const QString& szText, bool bWordWrap, qint16 nHAlign,
                                   qint16 nVAlign) {
    GridModel& g = grid();
    RedrawOff off(g);
    GridCellType type;
    type.kind = GridCellKind::Static;
    type.wordWrap = bWordWrap;
    type.vAlign = nVAlign;
    const qint32 col = col3(lnCol), row = row3(lnRow);
    g.setCellType(col, row, type);
    g.setCellAlign(col, row, nHAlign);
    // The label's words become the cell's own text and overwrite what was there, while a button
    // keeps its caption in the type.
    g.setCellText(col, row, szText);
}

void ClaSpread::SetupCellMaxWidth(qint32 lnCol, qint32 lnRow, double dWidth) {
    GridModel& g = grid();
    // -1 asks for a fitted width; any other number is set as it is, even if it is narrower than
    // the text.
    if (dWidth != -1) {
        g.setColWidth(lnCol, dWidth);
        return;
    }
    int needed = 0;
    const QStringList lines = g.displayText(lnCol, lnRow).split(QLatin1Char('\n'));
    for (const QString& line : lines)
        needed = std::max(needed, cp932::byteLength(line));
    // Fitting widens but never narrows: a need of 6 turns a width of 5 into 6 and leaves 8 alone.
    // Calling this for several rows of a column thus ends at the widest need.
    if (needed > g.colWidth(lnCol))
        g.setColWidth(lnCol, needed);
}

}  // namespace pel
