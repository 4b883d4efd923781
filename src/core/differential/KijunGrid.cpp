/*
 * Turns a KijunGridLayout into the cells of a GridModel, pictures a built grid as text, and works
 * out where the cursor goes next. lookOf ties the first two together: BuildKijunGrid writes a
 * kind's type, lock, alignment and colour from it, and KijunGridSnapshot recognises the kind again
 * by comparing the cell with the same table. The grid itself stores no kind, so a cell whose lock
 * changes after building can read back as another kind. Keyboard movement looks at the grid's
 * locks and shown rows, not at the layout.
 */
#include "core/differential/KijunGrid.h"

#include "core/platform/VbError.h"

namespace pel {

namespace {

constexpr int kCharSetText = 6;

GridCellType labelType() {
    GridCellType t;
    t.kind = GridCellKind::Static;
    t.wordWrap = true;
    return t;
}

GridCellType editType(int charSet, int maxLength = 0) {
    GridCellType t;
    t.kind = GridCellKind::Edit;
    t.charSet = charSet;
    t.maxLength = maxLength;
    return t;
}

// Only decimals == 1 selects the one-decimal limits; any other value gets the limits with three
// decimals, so a new precision needs its own pair of texts here.
GridCellType floatType(int decimals) {
    GridCellType t;
    t.kind = GridCellKind::Float;
    t.decimals = decimals;
    t.maxText = decimals == 1 ? QStringLiteral("9999.9") : QStringLiteral("9999.999");
    t.minText = decimals == 1 ? QStringLiteral("-9999.9") : QStringLiteral("-9999.999");
    return t;
}

struct KindLook {
    GridCellType type;
    quint32 back;
    bool locked;
    int align;
};

// Some kinds share a cell type and differ only in lock and look: Num and Mirror are both digit
// edits, Gen1 and Float1 both one-decimal floats. Two kinds with equal type and lock could not be
// told apart by kindOfCell.
KindLook lookOf(KijunCell kind) {
    switch (kind) {
    case KijunCell::Label:
        return {labelType(), kKijunCaptionColor, true, GridAlignCenter};
    case KijunCell::Num:
        return {editType(kGridCharSetDigits), vbWhite, false, GridAlignLeft};
    case KijunCell::Text:
        return {editType(kCharSetText), vbWhite, false, GridAlignLeft};
    case KijunCell::Gen1:
        return {floatType(1), kKijunColor, true, GridAlignCenter};
    case KijunCell::Gen3:
        return {floatType(3), kKijunColor, true, GridAlignCenter};
    case KijunCell::Float1:
        return {floatType(1), vbWhite, false, GridAlignCenter};
    case KijunCell::Mirror:
        return {editType(kGridCharSetDigits), kKijunColor, true, GridAlignLeft};
    case KijunCell::Text60:
        return {editType(kCharSetText, 60), vbWhite, false, GridAlignCenter};
    }
    return {labelType(), kKijunCaptionColor, true, GridAlignCenter};
}

const char* kindName(KijunCell kind) {
    switch (kind) {
    case KijunCell::Label: return "label";
    case KijunCell::Num: return "num";
    case KijunCell::Text: return "text";
    case KijunCell::Gen1: return "gen1";
    case KijunCell::Gen3: return "gen3";
    case KijunCell::Float1: return "float1";
    case KijunCell::Mirror: return "mirror";
    case KijunCell::Text60: return "text60";
    }
    return "label";
}

// The kind a built cell shows; none for an empty locked cell that was never given one.
std::optional<KijunCell> kindOfCell(const GridModel& grid, int col, int row) {
    const GridCellType& t = grid.cellType(col, row);
    const bool locked = grid.cellLock(col, row);
    // Type and lock together identify the kind. A Gen1 cell unlocked for hand entry therefore
    // reads as Float1, and an unlocked Mirror as Num; their remaining kKijunColor background then
    // shows in the snapshot as a colour of its own.
    for (KijunCell k : {KijunCell::Num, KijunCell::Text, KijunCell::Gen1, KijunCell::Gen3, KijunCell::Float1,
                        KijunCell::Mirror, KijunCell::Text60}) {
        const KindLook look = lookOf(k);
        if (t == look.type && locked == look.locked)
            return k;
    }
    // Labels are matched by the Static kind alone, whatever their lock.
    if (t.kind == GridCellKind::Static)
        return KijunCell::Label;
    // Reached, for example, by an unlocked Gen3 cell, since no kind is an unlocked float with
    // three decimals.
    return std::nullopt;
}

}  // namespace

// The first match wins here, while BuildKijunGrid applies the cells in list order, so a position
// should be listed once. The pointer refers into cells and holds only until that list changes.
const KijunGridCell* KijunGridLayout::cellAt(int col, int row) const {
    for (const KijunGridCell& c : cells)
        if (c.col == col && c.row == row)
            return &c;
    return nullptr;
}

void BuildKijunGrid(GridModel& grid, const KijunGridLayout& layout) {
    // The caller's redraw state is kept and put back at the end, so a caller that had already
    // switched drawing off does not find it switched on.
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    grid.setMaxRows(0);
    grid.setMaxCols(layout.cols);
    grid.setMaxRows(layout.rows);
    grid.clearSpans();
    for (int c = 1; c <= layout.cols; ++c) {
        // The lists count from 0 and the columns from 1. A missing header is written as empty
        // text, which clears an old caption, whereas a missing width leaves the column as it is.
        grid.setCellText(c, 0, c <= layout.headers.size() ? layout.headers[c - 1] : QString());
        if (c <= layout.colWidths.size())
            grid.setColWidth(c, layout.colWidths[c - 1]);
    }
    const GridCellType empty = labelType();
    // Every cell first gets the empty locked look, so the layout needs to list only the
    // exceptions, and whatever it omits cannot be typed into.
    for (int r = 1; r <= layout.rows; ++r) {
        const bool header = layout.headerRows.contains(r);
        for (int c = 1; c <= layout.cols; ++c) {
            grid.setCellType(c, r, empty);
            grid.setCellText(c, r, QString());
            grid.setCellLock(c, r, true);
            grid.setCellBackColor(c, r, header ? kKijunHeaderColor : kKijunGridBack);
        }
        grid.setRowHidden(r, layout.hiddenRows.contains(r));
    }
    // Later cells overwrite earlier ones at the same position, except that an empty text leaves
    // the earlier text standing.
    for (const KijunGridCell& cell : layout.cells) {
        if (cell.col < 1 || cell.col > layout.cols || cell.row < 1 || cell.row > layout.rows)
            throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
        const KindLook look = lookOf(cell.kind);
        grid.setCellType(cell.col, cell.row, look.type);
        grid.setCellAlign(cell.col, cell.row, look.align);
        grid.setCellLock(cell.col, cell.row, look.locked);
        // The cell's own colour comes first, then the kind's. A label without its own colour in a
        // header row takes kKijunHeaderColor instead of the caption grey, while a Num cell in that
        // row stays white.
        quint32 back = cell.back.value_or(look.back);
        if (cell.kind == KijunCell::Label && !cell.back && layout.headerRows.contains(cell.row))
            back = kKijunHeaderColor;
        grid.setCellBackColor(cell.col, cell.row, back);
        if (!cell.text.isEmpty())
            grid.setCellText(cell.col, cell.row, cell.text);
        if (cell.cols > 1 || cell.rows > 1)
            grid.addCellSpan(cell.col, cell.row, cell.cols, cell.rows);
    }
    grid.setRedraw(redraw);
}

bool KijunEntryCell(const GridModel& grid, int col, int row) {
    return !grid.cellLock(col, row) && grid.colShown(col) && grid.rowShown(row);
}

QString KijunGridSnapshot(const GridModel& grid) {
    QString out;
    QStringList heads;
    for (int c = 1; c <= grid.MaxCols(); ++c)
        heads << grid.cellText(c, 0);
    // Trailing empty headers are dropped, but empty ones between filled ones stay, so the position
    // between the bars still gives the column.
    while (!heads.isEmpty() && heads.last().isEmpty())
        heads.removeLast();
    out += QStringLiteral("head:") + heads.join(QLatin1Char('|')) + QLatin1Char('\n');
    for (int r = 1; r <= grid.MaxRows(); ++r) {
        QString line = QStringLiteral("r%1").arg(r);
        if (grid.rowHidden(r))
            line += QStringLiteral(" hidden");
        // A header row is recognised by the colour of its first cell, so a first cell with a
        // different colour makes the row print without the header mark.
        const bool header = grid.cellBackColor(1, r) == kKijunHeaderColor;
        if (header)
            line += QStringLiteral(" header");
        line += QLatin1Char(':');
        for (int c = 1; c <= grid.MaxCols(); ++c) {
            const GridSpan span = grid.spanAt(c, r);
            if (span.col != c || span.row != r)
                continue;  // covered by the span of another cell
            const std::optional<KijunCell> kind = kindOfCell(grid, c, r);
            const QString text = grid.cellText(c, r);
            const bool locked = grid.cellLock(c, r);
            // Plain empty captions are left out before colours are compared, so an empty
            // single-cell label is not listed even when it has its own colour.
            if (kind == KijunCell::Label && text.isEmpty() && span.cols == 1 && span.rows == 1)
                continue;
            QString cell = QStringLiteral(" c%1=").arg(c);
            if (kind)
                cell += QLatin1String(kindName(*kind));
            else
                cell += locked ? QStringLiteral("locked") : QStringLiteral("entry");
            if (span.cols > 1 || span.rows > 1)
                cell += QStringLiteral("[%1x%2]").arg(span.cols).arg(span.rows);
            if (!text.isEmpty())
                cell += QStringLiteral(" '%1'").arg(text);
            const quint32 back = grid.cellBackColor(c, r);
            // The expected colour follows the same rule as BuildKijunGrid, with header labels
            // expected in the header colour; both places must change together.
            const quint32 own = kind ? (header && *kind == KijunCell::Label ? kKijunHeaderColor : lookOf(*kind).back)
                                     : kKijunGridBack;
            if (back != own)
                cell += QStringLiteral(" #%1").arg(back, 6, 16, QLatin1Char('0'));
            line += cell;
        }
        out += line + QLatin1Char('\n');
    }
    return out;
}

// The arrival cell itself is tested first, so an unlocked cell in a shown row is returned
// unchanged. With wrap {4, 8, 11} on a grid of ten rows, arriving at (8, 10) gives row 11, column
// 4, which wraps to (4, 1), and the search goes right from there.
GridSpan KijunNextEntry(const GridModel& grid, int col, int row, const KijunWrap& wrap) {
    int c = col, r = row;
    // The limit is larger than the number of cells, for example 8 × 12 = 96 steps for 7 columns
    // and 10 rows, so the search can pass every cell once and still ends when all are locked.
    const int limit = (grid.MaxCols() + 1) * (grid.MaxRows() + 2);
    for (int step = 0; step < limit; ++step) {
        if (c >= wrap.endCol) {
            ++r;
            c = wrap.firstCol;
        }
        // This test must follow the column step, which may just have moved r past the last row.
        // Comparing with MaxRows as well keeps a wrapRow that is too large from leading below the
        // grid.
        if (r >= wrap.wrapRow || r > grid.MaxRows()) {
            r = 1;
            c = wrap.firstCol;
        }
        if (!grid.cellLock(c, r) && grid.rowShown(r))
            return GridSpan{c, r, 1, 1};
        ++c;
    }
    return GridSpan{col, row, 1, 1};
}

}  // namespace pel
