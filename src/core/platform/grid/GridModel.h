#pragma once

#include "core/platform/grid/GridCellType.h"
#include "core/platform/grid/GridColor.h"
#include "core/platform/grid/GridDisplay.h"

#include <QAbstractTableModel>
#include <algorithm>
#include <QHash>
#include <QString>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

namespace pel {

// A rectangle of cells, both corners included.
struct GridBlock {
    int col1 = 0;
    int row1 = 0;
    int col2 = 0;
    int row2 = 0;
    bool operator==(const GridBlock&) const = default;
};

// Cells joined into one: the top-left cell and how many columns and rows it covers.
struct GridSpan {
    int col = 0;
    int row = 0;
    int cols = 1;
    int rows = 1;
    bool operator==(const GridSpan&) const = default;
};

// The spreadsheet grid of a screen, without its window: what the screens, the layouts and the
// reports fill and read. Columns and rows count from 1; row 0 holds the column headers and
// column 0 the row headers. Every cell has a text and a type (GridCellType), a lock, colours, an
// alignment and borders; every row and column a size and a hidden flag.
//
// Index -1 stands for every column or every row where a member says so. An index outside the
// grid (or a -1 where none is taken) raises VbError 9.
//
// Attributes (type, lock, colours, alignment, borders) are kept for the cell, for its row, for
// its column and for the whole sheet; a cell shows the most specific one. Setting a whole column
// (row -1) gives every cell of the column the value, and rows added later take it too; likewise
// a whole row, and the whole sheet (-1, -1).
//
// Two paths change cells. Code sets texts and attributes with the plain setters: they raise no
// event. What the user does comes in through the user* members, which the view calls: they check
// the input (lock, range, list, length) and raise the events below. Handlers may change the
// grid again from inside an event.
//
// While redraw is off the grid holds back its change notices to the view and sends one per kind
// of change when redraw comes back on.
//
// The model side (rows and columns of the Qt model) shows grid rows 1..MaxRows as model rows
// 0..MaxRows-1, likewise columns; the header texts come through headerData.
class GridModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Data roles beside Qt's: the stored text (Qt::EditRole gives it too).
    enum Role { StoredTextRole = Qt::UserRole + 1 };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    // ---- Size ----------------------------------------------------------------------------------
    int MaxRows() const { return m_rows; }
    int MaxCols() const { return m_cols; }
    // Growing adds empty rows (or columns) at the end, which take the sheet's, the columns'
    // (rows') attributes; shrinking drops the last ones with everything they held. 0 leaves
    // only the header row (column). Negative counts raise VbError 380.
    void setMaxRows(int rows);
    void setMaxCols(int cols);
    // Inserts empty rows before `row` (1..MaxRows+1); the row count grows.
    void insertRowsAt(int row, int count = 1);
    // Makes room for `rows` rows in all, so that a grid filled row by row up to that many does not
    // move its cells again and again as it grows; the row count does not change.
    void reserveRows(int rows);
    // Removes rows row..row+count-1 (within 1..MaxRows); the row count shrinks.
    void removeRowsAt(int row, int count = 1);
    void insertColsAt(int col, int count = 1);
    void removeColsAt(int col, int count = 1);

    // ---- Texts ---------------------------------------------------------------------------------
    // The text the cell holds: a number cell's value in plain digits with its decimals ("1234.50"),
    // a check box's "1" or "0" (empty until set), anything else as it was set.
    QString cellText(int col, int row) const;
    // The text as the grid shows it (thousands separators and currency sign of number cells,
    // header letters and numbers for header cells left empty).
    QString displayText(int col, int row) const;
    // Sets the text from code; -1 for every column or row (header row and column left out).
    // A number cell takes a number (commas allowed) within its range, rounded to its decimals,
    // or "" ; a combo box that does not take other texts takes one of its entries or "".
    // A text a cell does not take empties it (a grid filled record after record never keeps the
    // previous record's value); the answer is then False.
    bool setCellText(int col, int row, const QString& text);
    // Sets a number from code: a number cell takes it as setCellText would take its text (or is
    // emptied), without reading it back from text; other cells take its text.
    bool setCellNumber(int col, int row, double value);

    // Sets a value from code as the spreadsheet control's Value takes it: in a data cell a button
    // takes the value's text as its caption, a number cell a number as setCellNumber takes it, a
    // check box a flag (True "1", False "0"); everything else goes in as setCellText takes the
    // value's text (valueText).
    void setCellValue(int col, int row, const QVariant& value);
    // A value as a cell's text: Null as "", anything else as CStr gives it.
    static QString valueText(const QVariant& value);

    // ---- Types ---------------------------------------------------------------------------------
    const GridCellType& cellType(int col, int row) const;
    // -1 for every column or row (the column, row or sheet attribute).
    void setCellType(int col, int row, const GridCellType& type);
    // Changes the type each cell of the range has now (-1 for every column or row).
    void modifyCellType(int col, int row, const std::function<void(GridCellType&)>& change);
    // A combo box cell's entries; setting them clears a selection they no longer hold.
    void setComboItems(int col, int row, const QStringList& items);
    // Appends an entry to the list of a combo box cell.
    void appendComboItem(int col, int row, const QString& item);
    // The first entry equal to the cell's text, -1 when none.
    int comboIndex(int col, int row) const;
    // A button cell's caption.
    void setButtonCaption(int col, int row, const QString& caption);

    // ---- Attributes ----------------------------------------------------------------------------
    // Getters take -1 for the column's, row's or sheet's own attribute.
    bool cellLock(int col, int row) const;
    void setCellLock(int col, int row, bool locked);
    quint32 cellBackColor(int col, int row) const;
    void setCellBackColor(int col, int row, quint32 color);
    quint32 cellForeColor(int col, int row) const;
    void setCellForeColor(int col, int row, quint32 color);
    int cellAlign(int col, int row) const;
    void setCellAlign(int col, int row, int align);
    GridBorder cellBorder(int col, int row) const;
    // Applies a line style and colour to the edges named by borderType (GridBorderType bits) of
    // every cell of the range; with GridBorderOutline the outer edges of the range. Edges not
    // named keep their lines.
    void applyBorder(int col, int row, int borderType, int lineStyle, quint32 color);
    void applyBorder(const GridBlock& block, int borderType, int lineStyle, quint32 color);

    // ---- Rows and columns ----------------------------------------------------------------------
    // Widths in characters of the grid's font, heights in points; 0 shows nothing of it.
    double colWidth(int col) const;
    // -1 sets every column and the width of columns added later.
    void setColWidth(int col, double width);
    double rowHeight(int row) const;
    void setRowHeight(int row, double height);
    bool colHidden(int col) const;
    // -1 hides or shows every column (the header column left out).
    void setColHidden(int col, bool hidden);
    bool rowHidden(int row) const;
    void setRowHidden(int row, bool hidden);
    // A column or row that shows: not hidden and not of size 0.
    bool colShown(int col) const { return !colHidden(col) && colWidth(col) > 0; }
    bool rowShown(int row) const { return !rowHidden(row) && rowHeight(row) > 0; }

    // ---- Spans and frozen parts ----------------------------------------------------------------
    // Joins cols x rows cells from (col, row), within the data cells; a span overlapping an
    // earlier one replaces it.
    void addCellSpan(int col, int row, int cols, int rows);
    // Removes the span whose top-left cell this is.
    void removeCellSpan(int col, int row);
    void clearSpans();
    const std::vector<GridSpan>& cellSpans() const { return m_spans; }
    // The span covering the cell; a 1 x 1 span of the cell itself when none does.
    GridSpan spanAt(int col, int row) const;
    // Rows 1..n and columns 1..n stay in place while the rest scrolls.
    int rowsFrozen() const { return m_rowsFrozen; }
    void setRowsFrozen(int rows);
    int colsFrozen() const { return m_colsFrozen; }
    void setColsFrozen(int cols);

    // ---- Active cell, selection, options -------------------------------------------------------
    int activeCol() const { return m_activeCol; }
    int activeRow() const { return m_activeRow; }
    // Moves the active cell from code (0..MaxCols, 0..MaxRows); raises no event.
    void setActiveCell(int col, int row);
    // The selected block, when there is one (a single active cell is no block). The view ends it
    // when the user moves or clicks without Shift; code moving the active cell leaves it.
    bool hasSelection() const { return m_hasSelection; }
    GridBlock selection() const { return m_selection; }
    // -1 for col1 (row1) selects every column (row).
    void setSelection(int col1, int row1, int col2, int row2);
    void clearSelection();
    // Empties the texts of the block; attributes stay.
    void clearRange(const GridBlock& block);
    // The block's shown texts as spreadsheets exchange them: cells separated by tabs, CR LF
    // between rows. A cell shows what the grid draws in it (separators, currency sign, a button's
    // caption, nothing for the cells a span covers), a check box its value ("1", "0" or "");
    // a text holding a tab, a line end or a leading double quote goes between double quotes,
    // its quotes doubled. Rows and columns 0 (the headers) may be part of the block.
    QString blockText(const GridBlock& block) const;
    // Reads such a text back into rows of cells (quotes undone, one final line end ignored).
    static QList<QStringList> splitBlockText(const QString& text);
    // Copies texts and types of a block to the block of the same size at (dstCol, dstRow).
    void copyRange(const GridBlock& from, int dstCol, int dstRow);
    // Gives each cell of column dstCol, rows 1..MaxRows, the lock, alignment and colours the cell
    // of srcCol in its row shows, as the four cell setters would one by one.
    void copyCellLooks(int srcCol, int dstCol);
    // Sorts rows 1..MaxRows by the text of keyCol: numbers by value before texts, texts by their
    // characters; rows with equal keys keep their order. Whole rows move, attributes included.
    void sortRows(int keyCol, bool ascending = true);

    // Where the cursor goes after Enter: 0 stays, 1 up, 2 down, 3 left, 5 right.
    int editEnterAction() const { return m_editEnterAction; }
    void setEditEnterAction(int action) { m_editEnterAction = action; }
    // The user selects whole rows (and only one at a time).
    bool selectWholeRows() const { return m_selectWholeRows; }
    void setSelectWholeRows(bool on);

    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);

    // A count that moves whenever what the data cells hold may have changed: a text set that
    // differs from the one the cell held, rows or columns added or removed, rows sorted. Two equal
    // counts say the texts are those of the first time (a text changed and put back moves it all
    // the same); the headers' texts, colours, locks, sizes and the cursor leave it.
    quint64 contentChanges() const { return m_contentChanges; }

    // ---- The screen ----------------------------------------------------------------------------
    // The view registers itself here (nullptr when it goes). Without one the calls below do
    // nothing (topRow and leftCol answer what was last set).
    void setDisplay(GridDisplay* display) { m_display = display; }
    GridDisplay* display() const { return m_display; }
    void scrollToCell(int col, int row);
    void setGridFocus();
    bool gridHasFocus() const;
    QRect cellRect(int col, int row) const;
    int topRow() const;
    void setTopRow(int row);
    int leftCol() const;
    void setLeftCol(int col);

    // ---- What the user does (called by the view) -----------------------------------------------
    // Whether the user may type the text into the cell: not locked, a cell that takes typing,
    // and within the type's rules. The normalised text (case, rounding) comes back in *accepted.
    bool validateUserText(int col, int row, const QString& text, QString* accepted = nullptr) const;
    // Checks and stores a typed text; raises Change when the text differs. False when refused.
    bool userSetCellText(int col, int row, const QString& text);
    // Why the cell does not take the typed text, in words for the user (the allowed range, list,
    // length or characters); empty when it takes it.
    QString refusalText(int col, int row, const QString& text) const;
    // A typed number with the full-width digits, signs, point and comma an input method left on
    // types (and its long-vowel and minus marks for "-") in their half-width forms.
    static QString typedNumberText(const QString& text);
    // Pastes a block (splitBlockText) from (col, row) down and to the right, cell by cell as if
    // typed: Change for every cell whose text changes, ButtonClicked for a check box ticked or
    // unticked by a "1" or "0". Locked cells and cells that refuse their value stay as they
    // were; what lies beyond the grid's last row or column is dropped. *covered receives the
    // cells the block reached. True when every cell reached took its value.
    bool userPasteText(int col, int row, const QString& text, GridBlock* covered = nullptr);
    // Empties the unlocked cells of the block that take typing (check boxes, buttons and static
    // texts keep theirs), raising Change for every cell that held a text.
    void userClearRange(const GridBlock& block);
    // Ticks or unticks an unlocked check box and raises ButtonClicked (1 ticked, 0 not).
    bool userToggleCheck(int col, int row);
    // Raises ButtonClicked for an unlocked button cell.
    bool userClickButton(int col, int row);
    // Raises LeaveCell (old cell, new cell). Unless the handler cancels, the new cell becomes
    // active; a handler that moves the active cell itself has the last word either way.
    // True when the requested cell is active afterwards.
    bool userMoveActiveCell(int col, int row);
    // The user dragged a column edge: the width changes (no event), and once the drag ends
    // the view calls userColWidthChanged, which raises ColWidthChange.
    void userResizeCol(int col, double width);
    void userColWidthChanged(int col1, int col2);
    void notifyRightClick(int clickType, int col, int row, int mouseX, int mouseY);
    void notifyMouseDown(int button, int shift, int x, int y);
    void notifyFocus(bool gained);

    // ---- Qt model ------------------------------------------------------------------------------
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // The user's edit: goes through userSetCellText.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The letters of a column header left empty: A..Z, AA..
    static QString columnLetters(int col);

signals:
    // ---- Events, named as the screens know them --------------------------------------------------
    // The user changed the cell's content (committed edits only; never for texts set by code).
    void Change(int col, int row);
    // A button cell was clicked (buttonDown 0), or a check box ticked (1) or unticked (0).
    void ButtonClicked(int col, int row, int buttonDown);
    // The user leaves (col, row) for (newCol, newRow); set cancel to stay.
    void LeaveCell(int col, int row, int newCol, int newRow, bool& cancel);
    // The user changed the width of columns col1..col2.
    void ColWidthChange(int col1, int col2);
    // Right mouse button on a cell (clickType 1), with the pointer's screen position.
    void RightClick(int clickType, int col, int row, int mouseX, int mouseY);
    // A mouse button went down on the grid: button 1 left, 2 right, 4 middle; shift 1 Shift,
    // 2 Ctrl, 4 Alt; x and y in the grid's coordinates.
    void MouseDown(int button, int shift, int x, int y);
    void GotFocus();
    void LostFocus();

    // ---- Notices to the view -------------------------------------------------------------------
    void colsLayoutChanged(int first, int last);
    void rowsLayoutChanged(int first, int last);
    void spansChanged();
    void frozenChanged();
    void activeCellChanged(int col, int row);
    void selectionChanged();
    void optionsChanged();
    void redrawChanged(bool on);

private:
    // The attributes held at one level (cell, row, column, sheet); `set` names those present.
    enum AttrBit : quint8 {
        AttrType = 1,
        AttrBack = 2,
        AttrFore = 4,
        AttrAlign = 8,
        AttrLock = 16,
        AttrBorder = 32,
        AttrAll = 63
    };
    struct Attrs {
        quint32 type = 0;
        quint32 back = 0;
        quint32 fore = 0;
        quint32 borderColor = 0;
        quint16 borderEdges = 0;
        quint8 align = 0;
        quint8 lock = 0;
        quint8 set = 0;
    };
    struct Cell {
        QString text;
        Attrs attrs;
    };
    // A cell type with its range read once.
    struct TypeEntry {
        GridCellType type;
        double min = 0;
        double max = 0;
        bool hasMin = false;
        bool hasMax = false;
        double typedMin = 0;  // the range the user may type, where within min and max
        double typedMax = 0;
        bool hasTypedMin = false;
        bool hasTypedMax = false;
    };
    // What changed while redraw was off.
    struct Dirty {
        bool cells = false;
        GridBlock cellBlock;
        int colFirst = -1;
        int colLast = -1;
        int rowFirst = -1;
        int rowLast = -1;
        bool spans = false;
        bool frozen = false;
        bool active = false;
        bool selection = false;
        bool options = false;
    };

    int stride() const { return m_cols + 1; }
    // The helpers every cell goes through are inline (defined in the source file, the only one
    // using them).
    inline Cell& cellAt(int col, int row);
    inline const Cell& cellAt(int col, int row) const;
    inline void checkCell(int col, int row) const;
    inline void checkCol(int col, bool allowAll) const;
    inline void checkRow(int row, bool allowAll) const;
    // The level the cell (or the column with row -1, the row with column -1) takes the
    // attribute from.
    inline const Attrs& source(int col, int row, quint8 bit) const;
    static void copyBit(Attrs& to, const Attrs& from, quint8 bit);
    template <typename F>
    void applyAttr(int col, int row, quint8 bit, F apply);
    quint32 internType(const GridCellType& type);
    inline const TypeEntry& typeEntry(int col, int row) const;
    bool acceptText(const TypeEntry& entry, const QString& text, bool byUser, QString* out) const;
    // A number within the type's range, rounded to its decimals, into *out; typed by the user it
    // also keeps to the range the user may type.
    static bool acceptNumber(const TypeEntry& entry, double value, QString* out, bool byUser = false);
    // The ends of the range the user may type into a cell of the type, where it has them.
    static bool typedLeast(const TypeEntry& entry, double* least);
    static bool typedMost(const TypeEntry& entry, double* most);
    inline void storeText(int col, int row, const QString& text);
    // A data cell's text changed (a header's counts for nothing).
    void countContentChange(int col, int row) {
        if (col > 0 && row > 0)
            ++m_contentChanges;
    }
    // A text made for the cell moves into it.
    inline void storeText(int col, int row, QString&& text);

    // A colour for one cell inline, the way screens colour them cell after cell: it replaces
    // whatever level the cell showed before, so nothing need be looked up. Columns, rows and the
    // sheet go through applyAttr.
    void setColor(int col, int row, quint8 bit, quint32 Attrs::*member, quint32 color) {
        // One unsigned comparison per axis: a negative index is a huge one.
        if (unsigned(col) > unsigned(m_cols) || unsigned(row) > unsigned(m_rows))
            return setRangeColor(col, row, bit, member, color);
        Attrs& a = m_cells[size_t(row) * size_t(stride()) + size_t(col)].attrs;
        a.*member = color;
        a.set |= bit;
        m_cellBits |= bit;
        cellsChanged(col, row, col, row);
    }
    void setRangeColor(int col, int row, quint8 bit, quint32 Attrs::*member, quint32 color);
    // Cells changed: with redraw off the block joins what the grid holds back, else the view hears
    // of it at once. The common case inline, as it runs for every cell a screen fills.
    Q_ALWAYS_INLINE void cellsChanged(int col1, int row1, int col2, int row2) {
        if (col1 > col2 || row1 > row2)
            return;
        if (m_redraw || !m_dirty.cells)
            return firstCellsChanged(col1, row1, col2, row2);
        // Mostly the block already holds the cell: then nothing is written.
        GridBlock& b = m_dirty.cellBlock;
        if (col1 < b.col1)
            b.col1 = col1;
        if (row1 < b.row1)
            b.row1 = row1;
        if (col2 > b.col2)
            b.col2 = col2;
        if (row2 > b.row2)
            b.row2 = row2;
    }
    // The notice to the view, or the first block held back.
    void firstCellsChanged(int col1, int row1, int col2, int row2);
    void colsChanged(int first, int last);
    void rowsChanged(int first, int last);
    void notifySpans();
    void notifyActive();
    void notifySelection();
    void clampActive();
    void shiftSpansRows(int at, int delta);
    void shiftSpansCols(int at, int delta);
    void rebuildCols(int newCols, int at, int delta);

    int m_rows = 0;
    int m_cols = 0;
    std::vector<Cell> m_cells;
    std::vector<Attrs> m_colAttrs;
    std::vector<Attrs> m_rowAttrs;
    std::vector<double> m_colWidth;
    std::vector<double> m_rowHeight;
    std::vector<char> m_colHidden;
    std::vector<char> m_rowHidden;
    double m_defaultColWidth;
    double m_defaultRowHeight;
    Attrs m_sheet;
    // Every attribute some cell has held of its own (AttrBit); a bit never goes away again.
    quint8 m_cellBits = 0;
    // Each type held on its own keeps it where it is while new ones are added, and reaching it by
    // its number is one step (every value set looks its cell's type up).
    std::vector<std::unique_ptr<TypeEntry>> m_types;
    QHash<GridCellType, quint32> m_typeIndex;
    // The type last interned: cells are mostly given the type of the cell before.
    quint32 m_lastType = 0;
    std::vector<GridSpan> m_spans;
    int m_rowsFrozen = 0;
    int m_colsFrozen = 0;
    int m_activeCol = 1;
    int m_activeRow = 1;
    quint64 m_activeMoves = 0;
    quint64 m_contentChanges = 0;
    bool m_hasSelection = false;
    GridBlock m_selection;
    int m_editEnterAction = 0;
    bool m_selectWholeRows = false;
    bool m_redraw = true;
    Dirty m_dirty;
    GridDisplay* m_display = nullptr;
    int m_headlessTopRow = 1;
    int m_headlessLeftCol = 1;
};

inline void GridModel::setCellBackColor(int col, int row, quint32 color) {
    setColor(col, row, AttrBack, &Attrs::back, color);
}

inline void GridModel::setCellForeColor(int col, int row, quint32 color) {
    setColor(col, row, AttrFore, &Attrs::fore, color);
}

}  // namespace pel
