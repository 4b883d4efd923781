/*
 * Keeps a grid of texts whose row 0 and column 0 are headers and whose data cells count from 1,
 * and offers the data part to Qt views with indexes one lower. An attribute not set on a cell
 * comes from its row, then its column, then the sheet; cell types live once in a table and
 * attributes name them by index. Writes by code leave a cell empty when its type refuses the
 * value, while the user's writes respect locks, keep the old text on refusal and emit signals.
 * While redraw is off, notices of changed cells, sizes and spans gather in m_dirty, and
 * setRedraw(true) sends them in a fixed order.
 */
#include "core/platform/grid/GridModel.h"

#include "core/platform/text/StrConv.h"
#include "core/platform/vb/DecimalNumber.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/platform/VbError.h"

#include <QDate>
#include <algorithm>
#include <iterator>
#include <cmath>
#include <numeric>

namespace pel {

namespace {

constexpr double kDefaultColWidth = 8.0;
constexpr double kDefaultHeaderColWidth = 4.0;
constexpr double kDefaultRowHeight = 13.0;
constexpr long kInvalidPropertyValue = 380;

[[noreturn]] void raiseBadIndex() {
    throw VbError(vberr::SubscriptOutOfRange, QStringLiteral("Subscript out of range"));
}

[[noreturn]] void raiseBadValue() {
    throw VbError(kInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

// A number read the way the grid takes it from code: any text the language reads wholly as a
// number ("1,234", " 12 ", "1e3").
bool readCodeNumber(const QString& text, double* value) {
    // IsNumeric screens the text first. A VbError that CDbl still raises becomes a plain refusal,
    // and *value then keeps what it held, because the assignment never happens.
    const QVariant v(text);
    if (!IsNumeric(v))
        return false;
    try {
        *value = CDbl(v);
    } catch (const VbError&) {
        return false;
    }
    return true;
}

// Takes the half-width yen sign (U+00A5) and the full-width one (U+FFE5).
bool isCurrencySign(QChar c) {
    return c == QChar(0x00A5) || c == QChar(0xFFE5);
}

// A number as a user may type it: an optional sign, digits with thousands commas, one point;
// a money cell also takes its currency sign after the sign, as it shows it ("-¥1,234").
bool readTypedNumber(const QString& text, bool money, double* value) {
    QString digits;
    digits.reserve(text.size());
    bool point = false;
    bool anyDigit = false;
    bool currency = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            anyDigit = true;
            digits += c;
        } else if (c == QLatin1Char(',') && !point) {
            // A comma is dropped wherever it stands before the point, without counting groups:
            // "1,23" reads as 123. After the point it falls through to the refusal at the end.
            continue;
        } else if (c == QLatin1Char('.') && !point) {
            point = true;
            digits += c;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i == 0) {
            digits += c;
        } else if (money && isCurrencySign(c) && !currency && digits.size() == i) {
            currency = true;
        } else {
            return false;
        }
    }
    // Texts such as "-", "." or "¥" pass the loop without a digit and are refused here.
    if (!anyDigit)
        return false;
    bool ok = false;
    *value = digits.toDouble(&ok);
    return ok;
}

// The value with exactly `decimals` places, halves rounded away from zero on the decimal value.
QString fixedText(double value, int decimals) {
    // The rounding works on decimal digits rather than on a scaled double. acceptNumber falls back
    // on this for values too close to a half or too large for its quick way, and refusalText uses
    // it to write out bounds.
    const DecimalNumber rounded = DecimalNumber::fromDouble(value).roundedHalfAway(decimals);
    QString text = rounded.toPlainString();
    if (decimals > 0) {
        // Pads the fraction to its full length: "2.5" with two places has one digit after the
        // point and gets one zero, giving "2.50"; "3" has no point, so it gets the point and two
        // zeros, giving "3.00".
        const qsizetype point = text.indexOf(QLatin1Char('.'));
        const int have = point < 0 ? 0 : int(text.size() - point - 1);
        if (point < 0)
            text += QLatin1Char('.');
        text += QString(decimals - have, QLatin1Char('0'));
    }
    return text;
}

// "-1234.50" shown with separators and currency sign: "-¥1,234.50".
QString numberDisplay(const QString& stored, const GridCellType& type) {
    if (stored.isEmpty() || (!type.separator && !type.money))
        return stored;
    QString body = stored;
    QString sign;
    // The sign is taken off first so that the grouping below counts digits only and the currency
    // sign can go between the sign and the number.
    if (body.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("-");
        body.remove(0, 1);
    }
    qsizetype point = body.indexOf(QLatin1Char('.'));
    if (point < 0)
        point = body.size();
    if (type.separator) {
        // Runs from the point leftwards, so an insertion never shifts a position still to come.
        // For "1234567.5" the point is at 7: commas go in at 4 and then at 1, giving
        // "1,234,567.5". Stopping at i > 0 keeps a comma from leading a number such as "123".
        for (qsizetype i = point - 3; i > 0; i -= 3)
            body.insert(i, QLatin1Char(','));
    }
    return sign + (type.money ? QStringLiteral("¥") : QString()) + body;
}

bool readDate(const QString& text, const GridCellType& type, QDate* date) {
    // The separator must be the cell's own and must give exactly three parts. Leading zeros are
    // not needed, so "2024/3/5" reads as well as "2024/03/05".
    const QStringList parts = text.trimmed().split(type.dateSeparator);
    if (parts.size() != 3)
        return false;
    int y = 0, m = 0, d = 0;
    bool ok1 = false, ok2 = false, ok3 = false;
    switch (type.dateFormat) {
    case 1:
        d = parts[0].toInt(&ok1);
        m = parts[1].toInt(&ok2);
        y = parts[2].toInt(&ok3);
        break;
    case 2:
        m = parts[0].toInt(&ok1);
        d = parts[1].toInt(&ok2);
        y = parts[2].toInt(&ok3);
        break;
    default:
        y = parts[0].toInt(&ok1);
        m = parts[1].toInt(&ok2);
        d = parts[2].toInt(&ok3);
        break;
    }
    if (!ok1 || !ok2 || !ok3)
        return false;
    // Two-digit years turn at 50: 49 becomes 2049 and 50 becomes 1950. With four-digit years set,
    // a short year is taken literally, so 24 means the year 24.
    if (!type.century && y < 100)
        y += y < 50 ? 2000 : 1900;
    *date = QDate(y, m, d);
    // QDate is what refuses impossible days such as 30 February. *date has been overwritten by
    // then, so callers may use it only after a true answer.
    return date->isValid();
}

// Writes the form readDate reads back with the same type. 5 March 2024 in order 1 with "/" and
// two-digit years gives "05/03/24"; the padding keeps all dates of one type equally long.
QString dateText(const QDate& date, const GridCellType& type) {
    const QString y = type.century ? QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'))
                                   : QStringLiteral("%1").arg(date.year() % 100, 2, 10, QLatin1Char('0'));
    const QString m = QStringLiteral("%1").arg(date.month(), 2, 10, QLatin1Char('0'));
    const QString d = QStringLiteral("%1").arg(date.day(), 2, 10, QLatin1Char('0'));
    const QString s = type.dateSeparator;
    switch (type.dateFormat) {
    case 1: return d + s + m + s + y;
    case 2: return m + s + d + s + y;
    default: return y + s + m + s + d;
    }
}

// An empty or malformed text gives an invalid QDate, which the callers take to mean that this side
// of the range is open.
QDate compactDate(const QString& yyyymmdd) {
    return QDate::fromString(yyyymmdd, QStringLiteral("yyyyMMdd"));
}

// The pattern of a date cell for the user: "yyyy/mm/dd", "dd/mm/yy" …
QString datePattern(const GridCellType& type) {
    const QString y = type.century ? QStringLiteral("yyyy") : QStringLiteral("yy");
    const QString s = type.dateSeparator;
    switch (type.dateFormat) {
    case 1: return QStringLiteral("dd") + s + QStringLiteral("mm") + s + y;
    case 2: return QStringLiteral("mm") + s + QStringLiteral("dd") + s + y;
    default: return y + s + QStringLiteral("mm") + s + QStringLiteral("dd");
    }
}

// A field of a block text, quoted when a spreadsheet would misread it bare.
QString blockField(const QString& text) {
    // A quote inside a field is harmless as long as it does not come first, because splitBlockText
    // looks for an opening quote only at the start of a field.
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')) &&
        !text.startsWith(QLatin1Char('"')))
        return text;
    // Inner quotes are doubled before the outer pair goes on, so that the outer ones stay single.
    // A field of a, tab, b is written as "a, tab, b" within quotes and splitBlockText takes them
    // off again.
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace

// ---- Construction -------------------------------------------------------------------------------

GridModel::GridModel(QObject* parent)
    : QAbstractTableModel(parent), m_defaultColWidth(kDefaultColWidth), m_defaultRowHeight(kDefaultRowHeight) {
    // Entry 0 of the type table is the default type, and it is entered in the index too, so that
    // setting a default type finds it instead of adding an equal one.
    m_types.push_back(std::make_unique<TypeEntry>());
    m_typeIndex.insert(GridCellType{}, 0);
    m_sheet.back = vbWindowBackground;
    m_sheet.fore = vbWindowText;
    m_sheet.align = GridAlignLeft;
    // The sheet holds every attribute. It is the last level source() falls back on, and source()
    // returns it without testing the bit.
    m_sheet.set = AttrAll;
    // A new grid has only the header corner: one cell, one row and one column of settings. Each of
    // these vectors must stay one longer than the count of data rows or columns, since index 0
    // belongs to the header.
    m_cells.resize(1);
    m_colAttrs.resize(1);
    m_rowAttrs.resize(1);
    m_colWidth.assign(1, kDefaultHeaderColWidth);
    m_rowHeight.assign(1, kDefaultRowHeight);
    m_colHidden.assign(1, 0);
    m_rowHidden.assign(1, 0);
}

GridModel::~GridModel() = default;

// ---- Indexes ------------------------------------------------------------------------------------

inline GridModel::Cell& GridModel::cellAt(int col, int row) {
    // Cells lie row after row, header column included. The factors are widened to size_t before
    // multiplying so that a large grid does not overflow int. Nothing is checked here: both
    // numbers must have passed checkCell or an equal test, and -1 is not allowed.
    return m_cells[size_t(row) * size_t(stride()) + size_t(col)];
}

inline const GridModel::Cell& GridModel::cellAt(int col, int row) const {
    return m_cells[size_t(row) * size_t(stride()) + size_t(col)];
}

// The header, 0, is a valid index throughout. With allowAll, -1 is valid as well and stands for
// the whole column range; without it, -1 raises like any number past the end.
inline void GridModel::checkCol(int col, bool allowAll) const {
    if (col > m_cols || col < (allowAll ? -1 : 0))
        raiseBadIndex();
}

inline void GridModel::checkRow(int row, bool allowAll) const {
    if (row > m_rows || row < (allowAll ? -1 : 0))
        raiseBadIndex();
}

inline void GridModel::checkCell(int col, int row) const {
    checkCol(col, false);
    checkRow(row, false);
}

// ---- Attribute levels ---------------------------------------------------------------------------

Q_ALWAYS_INLINE const GridModel::Attrs& GridModel::source(int col, int row, quint8 bit) const {
    // The order cell, row, column, sheet is the precedence of the whole grid, and applyAttr and
    // copyRange depend on it. A -1 skips the levels that need that number: column -1 with row 5
    // asks row 5 and then the sheet.
    if (col >= 0 && row >= 0) {
        const Attrs& a = cellAt(col, row).attrs;
        if (a.set & bit)
            return a;
    }
    if (row >= 0 && (m_rowAttrs[size_t(row)].set & bit))
        return m_rowAttrs[size_t(row)];
    if (col >= 0 && (m_colAttrs[size_t(col)].set & bit))
        return m_colAttrs[size_t(col)];
    return m_sheet;
}

void GridModel::copyBit(Attrs& to, const Attrs& from, quint8 bit) {
    switch (bit) {
    case AttrType: to.type = from.type; break;
    case AttrBack: to.back = from.back; break;
    case AttrFore: to.fore = from.fore; break;
    case AttrAlign: to.align = from.align; break;
    case AttrLock: to.lock = from.lock; break;
    // Edges and colour share one bit, so they must travel together; copying one alone would mark
    // the other as set with a stale value.
    case AttrBorder:
        to.borderEdges = from.borderEdges;
        to.borderColor = from.borderColor;
        break;
    default: break;
    }
    to.set |= bit;
}

// Applies `apply` to the attribute of one cell, a column, a row or the sheet, so that every cell
// of the range shows the result, whatever level it took the attribute from before.
template <typename F>
void GridModel::applyAttr(int col, int row, quint8 bit, F apply) {
    checkCol(col, true);
    checkRow(row, true);
    // A level that does not hold the attribute first takes the value it showed until now, then the
    // change is applied to it. This matters for changes that alter only a part, such as one border
    // edge or one field of a type.
    auto derive = [&](Attrs& to, const Attrs& from) {
        copyBit(to, from, bit);
        apply(to);
    };
    // A single cell is the top level, so nothing can hide the result. m_cellBits records that some
    // cell may hold this attribute; the column and sheet branches rely on it to skip walking the
    // cells, so every write of a cell attribute has to set it.
    if (col >= 0 && row >= 0) {
        Attrs& a = cellAt(col, row).attrs;
        if (a.set & bit)
            apply(a);
        else
            derive(a, source(col, row, bit));
        m_cellBits |= bit;
        cellsChanged(col, row, col, row);
        return;
    }
    if (col >= 0) {
        Attrs& level = m_colAttrs[size_t(col)];
        // The column level itself is written even when no cell is touched, because rows inserted
        // later and cells without their own attribute read it.
        if (level.set & bit)
            apply(level);
        else
            derive(level, m_sheet);
        // A column's cells need a look only where some cell or row holds the attribute itself;
        // a screen setting its columns' types on a fresh grid has none, and going down a column
        // of a large grid touches a new stretch of memory for every row.
        const bool rowsHold = std::any_of(m_rowAttrs.begin(), m_rowAttrs.end(),
                                          [bit](const Attrs& a) { return (a.set & bit) != 0; });
        if (rowsHold || (m_cellBits & bit)) {
            for (int r = 0; r <= m_rows; ++r) {
                Attrs& a = cellAt(col, r).attrs;
                if (a.set & bit) {
                    // A row outranks a column, so a cell whose row holds the attribute would not
                    // show the column's change. Such a cell gets its own copy of the row's value
                    // with the change applied, while the rest of the row stays as it is.
                    apply(a);
                } else if (m_rowAttrs[size_t(r)].set & bit) {
                    derive(a, m_rowAttrs[size_t(r)]);
                    m_cellBits |= bit;
                }
            }
        }
        cellsChanged(col, 0, col, m_rows);
        return;
    }
    if (row >= 0) {
        Attrs& level = m_rowAttrs[size_t(row)];
        // Whether the row held the attribute must be read before the row is written, since derive
        // sets the bit and the loop below needs the earlier state.
        const bool rowHad = level.set & bit;
        if (rowHad)
            apply(level);
        else
            derive(level, m_sheet);
        // Once the row holds the attribute it hides the columns. Where a column showed its own
        // value until now, the cell gets a copy of that value with the change. If column 2 has a
        // left edge and the row gains a top edge, cell (2, row) ends with both. A row that already
        // held the attribute was hiding the column, so no copy is needed.
        for (int c = 0; c <= m_cols; ++c) {
            Attrs& a = cellAt(c, row).attrs;
            if (a.set & bit)
                apply(a);
            else if (!rowHad && (m_colAttrs[size_t(c)].set & bit)) {
                derive(a, m_colAttrs[size_t(c)]);
                m_cellBits |= bit;
            }
        }
        cellsChanged(0, row, m_cols, row);
        return;
    }
    // Every level that holds the attribute is changed in place, since any of them would hide the
    // sheet's new value. The cells are walked only when m_cellBits says that some cell may hold
    // it.
    apply(m_sheet);
    for (Attrs& a : m_colAttrs) {
        if (a.set & bit)
            apply(a);
    }
    for (Attrs& a : m_rowAttrs) {
        if (a.set & bit)
            apply(a);
    }
    for (size_t i = 0; (m_cellBits & bit) && i < m_cells.size(); ++i) {
        if (m_cells[i].attrs.set & bit)
            apply(m_cells[i].attrs);
    }
    cellsChanged(0, 0, m_cols, m_rows);
}

quint32 GridModel::internType(const GridCellType& type) {
    // Equal types hash alike, so the table holds one entry at most that equals it.
    if (m_types[m_lastType]->type == type)
        return m_lastType;
    // The cached last index answers runs of equal types without hashing. Past it, the hash index
    // finds an equal entry, so a new one is added only for a description not met before.
    const auto it = m_typeIndex.constFind(type);
    if (it != m_typeIndex.cend())
        return m_lastType = *it;
    TypeEntry entry;
    entry.type = type;
    if (type.kind == GridCellKind::Float) {
        // Range texts are read once here, so that accepting a number compares doubles only. A text
        // that is empty or does not read as a number leaves its has... flag false, which means
        // that side is open.
        entry.hasMin = !type.minText.trimmed().isEmpty() && readCodeNumber(type.minText, &entry.min);
        entry.hasMax = !type.maxText.trimmed().isEmpty() && readCodeNumber(type.maxText, &entry.max);
        entry.hasTypedMin =
            !type.typedMinText.trimmed().isEmpty() && readCodeNumber(type.typedMinText, &entry.typedMin);
        entry.hasTypedMax =
            !type.typedMaxText.trimmed().isEmpty() && readCodeNumber(type.typedMaxText, &entry.typedMax);
    }
    // Entries are appended, because attributes store their index and it must go on meaning the
    // same type. Each entry sits in its own allocation, so a TypeEntry reference stays valid while
    // the table grows.
    const quint32 index = quint32(m_types.size());
    m_types.push_back(std::make_unique<TypeEntry>(std::move(entry)));
    m_typeIndex.insert(type, index);
    return m_lastType = index;
}

// Every value set goes through it: always inline, the compiler's guess left it a call.
Q_ALWAYS_INLINE const GridModel::TypeEntry& GridModel::typeEntry(int col, int row) const {
    return *m_types[source(col, row, AttrType).type];
}

// ---- Size ---------------------------------------------------------------------------------------

void GridModel::setMaxRows(int rows) {
    // The count leaves out the header row, so 0 is allowed. Growth and shrinkage happen at the
    // end: going from 5 rows to 3 removes 2 rows from row 4.
    if (rows < 0)
        raiseBadValue();
    if (rows == m_rows)
        return;
    if (rows > m_rows)
        insertRowsAt(m_rows + 1, rows - m_rows);
    else
        removeRowsAt(rows + 1, m_rows - rows);
}

void GridModel::setMaxCols(int cols) {
    if (cols < 0)
        raiseBadValue();
    if (cols == m_cols)
        return;
    if (cols > m_cols)
        insertColsAt(m_cols + 1, cols - m_cols);
    else
        removeColsAt(cols + 1, m_cols - cols);
}

void GridModel::insertRowsAt(int row, int count) {
    // The header row cannot be pushed down, so 1 is the first place; m_rows + 1 appends.
    if (row < 1 || row > m_rows + 1 || count < 0)
        raiseBadIndex();
    if (count == 0)
        return;
    // Qt wants the range announced before the data changes, in its own numbering: two rows put in
    // before grid row 3 are Qt rows 2 to 3. This notice goes out at once, even while redraw is
    // off.
    beginInsertRows(QModelIndex(), row - 1, row - 1 + count - 1);
    ++m_contentChanges;
    // The cells are inserted while stride() and the old row count still hold. All four row vectors
    // have to grow by the same count, or the settings of the rows below would slip against their
    // cells.
    const auto at = m_cells.begin() + std::ptrdiff_t(row) * stride();
    m_cells.insert(at, size_t(count) * size_t(stride()), Cell{});
    m_rowAttrs.insert(m_rowAttrs.begin() + row, size_t(count), Attrs{});
    m_rowHeight.insert(m_rowHeight.begin() + row, size_t(count), m_defaultRowHeight);
    m_rowHidden.insert(m_rowHidden.begin() + row, size_t(count), 0);
    m_rows += count;
    // A span at or below the place moves down; a span that starts above and reaches over it grows
    // around the new rows. A span on rows 2 to 4 becomes 2 to 6 when two rows go in at 3.
    for (GridSpan& s : m_spans) {
        if (s.row >= row)
            s.row += count;
        else if (s.row + s.rows > row)
            s.rows += count;
    }
    endInsertRows();
    if (!m_spans.empty())
        notifySpans();
}

// Only makes room, so a fill that adds rows one at a time does not move all cells again and again.
// The cell count uses the present number of columns, and changing the columns afterwards builds a
// new cell vector without this room.
void GridModel::reserveRows(int rows) {
    if (rows <= m_rows)
        return;
    const size_t lines = size_t(rows) + 1;  // with the header row
    m_cells.reserve(lines * size_t(stride()));
    m_rowAttrs.reserve(lines);
    m_rowHeight.reserve(lines);
    m_rowHidden.reserve(lines);
}

void GridModel::removeRowsAt(int row, int count) {
    // A negative count is refused first. The header row can never be removed, and the last removed
    // row must exist.
    if (count < 0 || row < 1 || row + count - 1 > m_rows)
        raiseBadIndex();
    if (count == 0)
        return;
    const int last = row + count - 1;
    beginRemoveRows(QModelIndex(), row - 1, last - 1);
    ++m_contentChanges;
    const auto at = m_cells.begin() + std::ptrdiff_t(row) * stride();
    m_cells.erase(at, at + std::ptrdiff_t(count) * stride());
    m_rowAttrs.erase(m_rowAttrs.begin() + row, m_rowAttrs.begin() + row + count);
    m_rowHeight.erase(m_rowHeight.begin() + row, m_rowHeight.begin() + row + count);
    m_rowHidden.erase(m_rowHidden.begin() + row, m_rowHidden.begin() + row + count);
    m_rows -= count;
    const bool hadSpans = !m_spans.empty();
    std::vector<GridSpan> kept;
    for (GridSpan s : m_spans) {
        // A span wholly above the removed rows stays, one wholly below moves up by the count, and
        // only a span that shares rows with them goes on to the cutting below.
        const int end = s.row + s.rows - 1;
        if (end < row) {
            kept.push_back(s);
            continue;
        }
        if (s.row > last) {
            s.row -= count;
            kept.push_back(s);
            continue;
        }
        // The span loses the removed rows; its top moves to the first row left below them.
        const int keepAbove = std::max(0, row - s.row);
        // For a span on rows 3 to 6, removing 5 to 7 keeps two rows above and none below: row 3,
        // two rows. Removing 2 to 4 keeps none above and two below, and the span starts at row 2.
        const int keepBelow = std::max(0, end - last);
        s.row = std::min(s.row, row);
        s.rows = keepAbove + keepBelow;
        // A span cut down to nothing or to a single cell is dropped, since spanAt already answers
        // one cell where it finds no span.
        if (s.rows > 0 && (s.rows > 1 || s.cols > 1))
            kept.push_back(s);
    }
    m_spans.swap(kept);
    clampActive();
    // A selection that began past the new end has no cell left and goes; one that reaches over the
    // end is cut to the last row. It keeps its row numbers, so it may now cover other records.
    if (m_hasSelection && m_selection.row1 > m_rows)
        m_hasSelection = false;
    else if (m_hasSelection)
        m_selection.row2 = std::min(m_selection.row2, m_rows);
    endRemoveRows();
    if (hadSpans)
        notifySpans();
}

// Columns are interleaved in the row-wise storage, so a change of column count copies every row
// into a new vector. It must run before m_cols changes, because stride() has to describe the old
// layout.
void GridModel::rebuildCols(int newCols, int at, int delta) {
    const int oldStride = stride();
    const int newStride = newCols + 1;
    std::vector<Cell> cells(size_t(m_rows + 1) * size_t(newStride));
    for (int r = 0; r <= m_rows; ++r) {
        for (int c = 0; c < newStride; ++c) {
            int old = c;
            // Finds the old column for new column c. Two columns inserted at 3: new 3 and 4 give
            // -1 and stay blank, new 5 takes old 3. Two removed at 3 (delta -2): new 3 takes old
            // 5. Columns before the place keep their number.
            if (c >= at)
                old = delta > 0 ? (c < at + delta ? -1 : c - delta) : c - delta;
            if (old >= 0 && old < oldStride)
                cells[size_t(r) * size_t(newStride) + size_t(c)] =
                    std::move(m_cells[size_t(r) * size_t(oldStride) + size_t(old)]);
        }
    }
    m_cells.swap(cells);
}

void GridModel::insertColsAt(int col, int count) {
    if (col < 1 || col > m_cols + 1 || count < 0)
        raiseBadIndex();
    if (count == 0)
        return;
    beginInsertColumns(QModelIndex(), col - 1, col - 1 + count - 1);
    ++m_contentChanges;
    // The cells are moved before m_cols is raised; the column vectors then follow with the same
    // place and count, new columns taking the present default width and being visible.
    rebuildCols(m_cols + count, col, count);
    m_colAttrs.insert(m_colAttrs.begin() + col, size_t(count), Attrs{});
    m_colWidth.insert(m_colWidth.begin() + col, size_t(count), m_defaultColWidth);
    m_colHidden.insert(m_colHidden.begin() + col, size_t(count), 0);
    m_cols += count;
    // Spans follow the same rule as for rows: shift when they begin at or after the place, widen
    // when it falls inside them.
    for (GridSpan& s : m_spans) {
        if (s.col >= col)
            s.col += count;
        else if (s.col + s.cols > col)
            s.cols += count;
    }
    endInsertColumns();
    if (!m_spans.empty())
        notifySpans();
}

void GridModel::removeColsAt(int col, int count) {
    if (count < 0 || col < 1 || col + count - 1 > m_cols)
        raiseBadIndex();
    if (count == 0)
        return;
    const int last = col + count - 1;
    beginRemoveColumns(QModelIndex(), col - 1, last - 1);
    ++m_contentChanges;
    // The negative count tells rebuildCols to skip the removed columns; m_cols is lowered only
    // after this.
    rebuildCols(m_cols - count, col, -count);
    m_colAttrs.erase(m_colAttrs.begin() + col, m_colAttrs.begin() + col + count);
    m_colWidth.erase(m_colWidth.begin() + col, m_colWidth.begin() + col + count);
    m_colHidden.erase(m_colHidden.begin() + col, m_colHidden.begin() + col + count);
    m_cols -= count;
    const bool hadSpans = !m_spans.empty();
    std::vector<GridSpan> kept;
    for (GridSpan s : m_spans) {
        const int end = s.col + s.cols - 1;
        if (end < col) {
            kept.push_back(s);
            continue;
        }
        if (s.col > last) {
            s.col -= count;
            kept.push_back(s);
            continue;
        }
        // Cuts a span as removeRowsAt does. A span on columns 2 to 5 that loses 3 and 4 keeps one
        // column on the left and one on the right, so it ends as column 2, two wide.
        const int keepLeft = std::max(0, col - s.col);
        const int keepRight = std::max(0, end - last);
        s.col = std::min(s.col, col);
        s.cols = keepLeft + keepRight;
        if (s.cols > 0 && (s.cols > 1 || s.rows > 1))
            kept.push_back(s);
    }
    m_spans.swap(kept);
    clampActive();
    if (m_hasSelection && m_selection.col1 > m_cols)
        m_hasSelection = false;
    else if (m_hasSelection)
        m_selection.col2 = std::min(m_selection.col2, m_cols);
    endRemoveColumns();
    if (hadSpans)
        notifySpans();
}

void GridModel::clampActive() {
    // The upper limit is at least 1, so emptying a grid leaves the active cell on 1 instead of
    // pulling it into the header. The active cell can therefore lie outside the grid while it has
    // no rows or columns.
    const int col = std::clamp(m_activeCol, 0, std::max(1, m_cols));
    const int row = std::clamp(m_activeRow, 0, std::max(1, m_rows));
    if (col != m_activeCol || row != m_activeRow) {
        m_activeCol = col;
        m_activeRow = row;
        // Counted as a move, so that userMoveActiveCell notices when a handler removed the active
        // row or column in the middle of a move.
        ++m_activeMoves;
        notifyActive();
    }
}

// ---- Texts --------------------------------------------------------------------------------------

QString GridModel::cellText(int col, int row) const {
    checkCell(col, row);
    return cellAt(col, row).text;
}

QString GridModel::displayText(int col, int row) const {
    checkCell(col, row);
    const QString& text = cellAt(col, row).text;
    if (row == 0 || col == 0) {
        // A header cell made a button shows its caption, as a data cell does; a type given to the
        // whole column or row stays with its data cells.
        const Attrs& own = cellAt(col, row).attrs;
        if ((own.set & AttrType) && m_types[own.type]->type.kind == GridCellKind::Button)
            return m_types[own.type]->type.caption;
        // A header without a text shows its letters or its number: column 3 gives "C", row 12
        // gives "12". The corner cell stays blank.
        if (text.isEmpty() && (row != 0 || col != 0))
            return row == 0 ? columnLetters(col) : QString::number(row);
    } else {
        const GridCellType& type = typeEntry(col, row).type;
        switch (type.kind) {
        case GridCellKind::Float: return numberDisplay(text, type);
        // A check box shows no text; its state is given by data() under CheckStateRole, and
        // blockText reads the stored text directly.
        case GridCellKind::Check: return QString();
        case GridCellKind::Button: return type.caption;
        default: break;
        }
    }
    // Lines end as the screen draws them.
    if (text.contains(QLatin1Char('\r'))) {
        QString shown = text;
        // The pairs are replaced first; the other way round, each CR LF would turn into two line
        // ends.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        return shown;
    }
    return text;
}

namespace {

// A combo cell takes an empty text, any text where it is editable, else only a text of its list.
bool comboTakes(const GridCellType& type, const QString& text) {
    return type.editable || text.isEmpty() || type.items.contains(text);
}

}  // namespace

// Turns a text into the form the cell stores, or refuses it. With byUser the strict rules of
// typing apply; without it, code may store nearly anything in edit, date, static and button cells.
// *out is written only when the answer is true. The cell's lock is not looked at here.
bool GridModel::acceptText(const TypeEntry& entry, const QString& text, bool byUser, QString* out) const {
    const GridCellType& type = entry.type;
    switch (type.kind) {
    case GridCellKind::Edit: {
        if (!byUser) {
            *out = text;
            return true;
        }
        // The case is changed before the tests because it can change the length: "ß" in upper case
        // is "SS" and no longer fits a limit of one. The length counts UTF-16 units, so a
        // character outside the basic plane counts as two.
        QString typed = text;
        if (type.charCase == GridCaseLower)
            typed = typed.toLower();
        else if (type.charCase == GridCaseUpper)
            typed = typed.toUpper();
        if (type.charSet == kGridCharSetDigits) {
            for (QChar c : typed) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return false;
            }
        }
        if (!type.multiLine && (typed.contains(QLatin1Char('\n')) || typed.contains(QLatin1Char('\r'))))
            return false;
        if (type.maxLength > 0 && typed.size() > type.maxLength)
            return false;
        *out = typed;
        return true;
    }
    case GridCellKind::Float: {
        const QString trimmed = text.trimmed();
        // A blank text empties a number cell even when a range is set, for code and user alike, so
        // an empty cell never has to lie within the range.
        if (trimmed.isEmpty()) {
            out->clear();
            return true;
        }
        double value = 0;
        if (!(byUser ? readTypedNumber(typedNumberText(trimmed), type.money, &value) : readCodeNumber(trimmed, &value)))
            return false;
        return acceptNumber(entry, value, out, byUser);
    }
    case GridCellKind::Combo:
        if (!comboTakes(type, text))
            return false;
        *out = text;
        return true;
    case GridCellKind::Check: {
        const QString trimmed = text.trimmed();
        if (trimmed.isEmpty()) {
            out->clear();
            return true;
        }
        // Check cells store "1", "0" or nothing. CStr's words are matched first, in any case;
        // after that any number counts, and every number except zero ticks the box, so -1 gives
        // "1".
        if (trimmed.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) {
            *out = QStringLiteral("1");
            return true;
        }
        if (trimmed.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) {
            *out = QStringLiteral("0");
            return true;
        }
        double value = 0;
        if (!readCodeNumber(trimmed, &value))
            return false;
        *out = value != 0 ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    case GridCellKind::Date: {
        // Code may store any text in a date cell, unread and as it stands. A blank text from the
        // user clears the cell.
        if (!byUser || text.trimmed().isEmpty()) {
            *out = byUser ? QString() : text;
            return true;
        }
        QDate date;
        if (!readDate(text, type, &date))
            return false;
        const QDate lo = compactDate(type.dateMin);
        const QDate hi = compactDate(type.dateMax);
        // Both ends belong to the range. An accepted date is written anew in the cell's own form,
        // so typing "2024/3/5" stores "2024/03/05".
        if ((lo.isValid() && date < lo) || (hi.isValid() && date > hi))
            return false;
        *out = dateText(date, type);
        return true;
    }
    case GridCellKind::Static:
    case GridCellKind::Button:
        if (byUser)
            return false;
        *out = text;
        return true;
    }
    // Reached only for a kind number outside the listed ones; such a cell takes nothing.
    return false;
}

// Gives the lower limit the user really meets: the typed one where it is tighter, otherwise the
// cell's own. With a minimum of 0, a typed minimum of 10 gives 10 and one of -5 gives 0. False
// means there is no lower limit, and *least is then not written.
bool GridModel::typedLeast(const TypeEntry& entry, double* least) {
    if (entry.hasTypedMin && (!entry.hasMin || entry.typedMin > entry.min)) {
        *least = entry.typedMin;
        return true;
    }
    if (entry.hasMin)
        *least = entry.min;
    return entry.hasMin;
}

// The same for the upper limit, where the smaller of the two counts. refusalText uses both to name
// the range.
bool GridModel::typedMost(const TypeEntry& entry, double* most) {
    if (entry.hasTypedMax && (!entry.hasMax || entry.typedMax < entry.max)) {
        *most = entry.typedMax;
        return true;
    }
    if (entry.hasMax)
        *most = entry.max;
    return entry.hasMax;
}

bool GridModel::acceptNumber(const TypeEntry& entry, double value, QString* out, bool byUser) {
    // Infinity and NaN have no digits to store, and NaN would slip past the range tests below, as
    // every comparison with it is false.
    if (!std::isfinite(value))
        return false;
    // The clamp keeps the index within the sixteen powers below.
    const int decimals = std::clamp(entry.type.decimals, 0, 15);
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Works in whole units of the last place: 12.345 with one place gives 123.45 and rounds to 123
    // units, which stand for 12.3.
    const double scaled = value * kPowers[decimals];
    const double whole = std::round(scaled);
    QString fixed;
    double rounded = 0;
    // Far enough from a half, the binary product rounds as the decimal value does; near one,
    // the decimal digits decide.
    if (std::fabs(scaled) < 1e15 && std::fabs(std::fabs(scaled - std::trunc(scaled)) - 0.5) > 1e-6) {
        // The test above limits the units to 1e15, so they fit qint64 exactly and can be negated
        // without overflow. An integer also has no negative zero: -0.3 with no places is stored as
        // "0", not "-0".
        const qint64 units = qint64(whole);
        rounded = double(units) / kPowers[decimals];
        // The digits of the units written from the right straight into a text made to their
        // length, the point among them and at least one digit before it, then the sign.
        static constexpr quint64 kTens[] = {1ull,
                                            10ull,
                                            100ull,
                                            1000ull,
                                            10000ull,
                                            100000ull,
                                            1000000ull,
                                            10000000ull,
                                            100000000ull,
                                            1000000000ull,
                                            10000000000ull,
                                            100000000000ull,
                                            1000000000000ull,
                                            10000000000000ull,
                                            100000000000000ull,
                                            1000000000000000ull};
        quint64 rest = quint64(units < 0 ? -units : units);
        int digits = 1;
        while (digits < int(std::size(kTens)) && rest >= kTens[digits])
            ++digits;
        // Makes room for leading zeros, so that a digit always stands before the point. With two
        // places, 5 units have one digit; raised to three they are written as "0.05".
        digits = std::max(digits, decimals + 1);
        fixed = QString(digits + (decimals > 0 ? 1 : 0) + (units < 0 ? 1 : 0), Qt::Uninitialized);
        QChar* at = fixed.data() + fixed.size();
        // For 123 units with one place, the loop writes 3, then the point, then 2 and 1 in front
        // of it: "12.3". The length reserved above must match exactly, since the writing starts at
        // the end and has to stop at the first character.
        for (int written = 0; written < digits; ++written) {
            if (decimals > 0 && written == decimals)
                *--at = QLatin1Char('.');
            *--at = QChar(char16_t(u'0' + rest % 10));
            rest /= 10;
        }
        if (units < 0)
            *--at = QLatin1Char('-');
    } else {
        // Takes the values the quick way cannot be sure of. 1.005 with two places scales to about
        // 100.49999999999999, which plain rounding would take down although the written number
        // ends in a half.
        fixed = fixedText(value, decimals);
        rounded = fixed.toDouble();
    }
    // The range is tested on the rounded value, the one that will be shown. With a maximum of 10
    // and no places, 10.4 is stored as "10" while 10.6 becomes 11 and is refused.
    if ((entry.hasMin && rounded < entry.min) || (entry.hasMax && rounded > entry.max))
        return false;
    // Only the user is held to the typed range, so code can store a figure that lies outside it
    // but within the cell's range.
    if (byUser && ((entry.hasTypedMin && rounded < entry.typedMin) || (entry.hasTypedMax && rounded > entry.typedMax)))
        return false;
    *out = std::move(fixed);
    return true;
}

// Code's way in for a number. A number cell takes it without going through text; header cells and
// other kinds get its CStr text through setCellText. Unlike setCellText it takes no -1 for a whole
// row or column.
bool GridModel::setCellNumber(int col, int row, double value) {
    checkCell(col, row);
    if (col > 0 && row > 0) {
        const TypeEntry& entry = typeEntry(col, row);
        if (entry.type.kind == GridCellKind::Float) {
            QString accepted;
            // A refused number leaves `accepted` empty and it is stored all the same, so the cell
            // is cleared and the answer tells the caller.
            const bool ok = acceptNumber(entry, value, &accepted);
            storeText(col, row, std::move(accepted));
            return ok;
        }
    }
    return setCellText(col, row, CStr(value));
}

QString GridModel::valueText(const QVariant& value) {
    // A text, the value screens set most, is its own text (taken as it is held, without the
    // conversion machinery).
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    // Null becomes an empty text here, before CStr is asked.
    return IsNull(value) ? QString() : CStr(value);
}

// The shortcuts below must give the same stored text as acceptText with byUser false, and a change
// to the rules there has to be repeated here. Headers and whole ranges are left to setCellText,
// which knows -1. Refusals are not reported; the cell simply ends up empty.
void GridModel::setCellValue(int col, int row, const QVariant& value) {
    if (col <= 0 || row <= 0) {
        setCellText(col, row, valueText(value));
        return;
    }
    checkCol(col, true);
    checkRow(row, true);
    // One look at the cell's type decides the way in.
    const TypeEntry& entry = typeEntry(col, row);
    const int typeId = value.typeId();
    switch (entry.type.kind) {
    // A button shows its caption and not its text, so a value set by code goes into the cell's
    // type. This happens for single data cells only; a range write has already gone to
    // setCellText, which stores texts.
    case GridCellKind::Button: setButtonCaption(col, row, valueText(value)); return;
    case GridCellKind::Float:
        // Numbers skip the text stage. Every other value, a text such as "1,234" included, leaves
        // the switch and is read by acceptText.
        if (typeId == QMetaType::Double || isIntegerTypeId(typeId)) {
            QString accepted;
            // A double as it is held, without the conversion machinery.
            acceptNumber(entry,
                         typeId == QMetaType::Double ? *static_cast<const double*>(value.constData()) : value.toDouble(),
                         &accepted);
            storeText(col, row, std::move(accepted));
            return;
        }
        break;
    case GridCellKind::Edit:
        // Code's texts go into a text cell as they are (acceptText's answer without its copies).
        storeText(col, row,
                  typeId == QMetaType::QString ? *static_cast<const QString*>(value.constData()) : valueText(value));
        return;
    case GridCellKind::Combo:
        // A text from code goes in when the list holds it (acceptText's answer without its copies).
        if (typeId == QMetaType::QString) {
            const QString& text = *static_cast<const QString*>(value.constData());
            // An entry missing from a list that cannot be edited stores an empty text, as any
            // refused value does.
            storeText(col, row, comboTakes(entry.type, text) ? text : QString());
            return;
        }
        break;
    case GridCellKind::Check:
        // CStr's "True" or "False", as a check box takes them.
        if (typeId == QMetaType::Bool) {
            storeText(col, row, *static_cast<const bool*>(value.constData()) ? QStringLiteral("1") : QStringLiteral("0"));
            return;
        }
        break;
    default: break;
    }
    QString accepted;
    const bool ok = typeId == QMetaType::QString
                        ? acceptText(entry, *static_cast<const QString*>(value.constData()), false, &accepted)
                        : acceptText(entry, valueText(value), false, &accepted);
    if (!ok)
        accepted.clear();
    storeText(col, row, std::move(accepted));
}

// Single cells are stored through this pair, which decides what counts as a change: an equal text
// raises no count and sends no notice, so refilling a grid with the same values costs no repaint.
// Neither the lock nor the type is looked at.
inline void GridModel::storeText(int col, int row, const QString& text) {
    Cell& cell = cellAt(col, row);
    if (cell.text == text)
        return;
    cell.text = text;
    countContentChange(col, row);
    cellsChanged(col, row, col, row);
}

Q_ALWAYS_INLINE void GridModel::storeText(int col, int row, QString&& text) {
    Cell& cell = cellAt(col, row);
    if (cell.text == text)
        return;
    // The new text is swapped in without a copy. The caller's string then holds the old text and
    // must not be used as if it were still the new one.
    cell.text.swap(text);
    countContentChange(col, row);
    cellsChanged(col, row, col, row);
}

bool GridModel::setCellText(int col, int row, const QString& text) {
    checkCol(col, true);
    checkRow(row, true);
    if (col >= 0 && row >= 0) {
        // Header cells take any text as it stands; the type of their row or column is not asked.
        if (col == 0 || row == 0) {
            storeText(col, row, text);
            return true;
        }
        // A value the cell cannot take leaves it empty: a grid filled record after record must
        // never go on showing the previous record's value.
        QString accepted;
        const bool ok = acceptText(typeEntry(col, row), text, false, &accepted);
        if (!ok)
            accepted.clear();
        storeText(col, row, std::move(accepted));
        return ok;
    }
    // A -1 covers the data cells only. The header row or column is written solely when it is named
    // by 0, as with column 0 and row -1.
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? m_cols : col;
    const int r1 = row < 0 ? 1 : row, r2 = row < 0 ? m_rows : row;
    bool all = true;
    for (int r = r1; r <= r2; ++r) {
        for (int c = c1; c <= c2; ++c) {
            QString accepted;
            if (c == 0 || r == 0)
                accepted = text;
            else if (!acceptText(typeEntry(c, r), text, false, &accepted)) {
                all = false;
                accepted.clear();
            }
            // Cells are changed one by one without a notice; one notice for the whole block
            // follows the loop. The answer is false as soon as one cell refused, though the others
            // have taken the text.
            if (QString& held = cellAt(c, r).text; held != accepted) {
                held = accepted;
                countContentChange(c, r);
            }
        }
    }
    if (r1 <= r2 && c1 <= c2)
        cellsChanged(c1, r1, c2, r2);
    return all;
}

// ---- Types --------------------------------------------------------------------------------------

const GridCellType& GridModel::cellType(int col, int row) const {
    checkCol(col, true);
    checkRow(row, true);
    return typeEntry(col, row).type;
}

void GridModel::setCellType(int col, int row, const GridCellType& type) {
    // The type is entered in the table once, so all levels applyAttr touches share one index.
    const quint32 index = internType(type);
    applyAttr(col, row, AttrType, [index](Attrs& a) { a.type = index; });
}

void GridModel::modifyCellType(int col, int row, const std::function<void(GridCellType&)>& change) {
    // `change` runs once for each level or cell that holds a type of its own, each time on a copy
    // of that type. It therefore has to depend on its argument alone. Working on a copy also
    // leaves untouched the table entry that other cells share.
    applyAttr(col, row, AttrType, [this, &change](Attrs& a) {
        GridCellType t = m_types[a.type]->type;
        change(t);
        a.type = internType(t);
    });
}

void GridModel::setComboItems(int col, int row, const QStringList& items) {
    // The list is set before the texts are looked at, because the loop below reads each cell's
    // type anew and must find the new entries.
    modifyCellType(col, row, [&items](GridCellType& t) { t.items = items; });
    // A list that no longer holds the shown entry leaves nothing selected.
    const int c1 = col < 0 ? 1 : col, c2 = col < 0 ? m_cols : col;
    const int r1 = row < 0 ? 1 : row, r2 = row < 0 ? m_rows : row;
    for (int r = std::max(r1, 1); r <= r2; ++r) {
        for (int c = std::max(c1, 1); c <= c2; ++c) {
            // An empty cell stays empty either way.
            const QString& text = cellAt(c, r).text;
            if (text.isEmpty())
                continue;
            const GridCellType& t = typeEntry(c, r).type;
            // The range may hold other kinds, and editable combo cells may keep a text outside the
            // list, so the decision is made by each cell's own type. Headers are left out by the
            // limits of the loops.
            if (t.kind == GridCellKind::Combo && !t.editable && !t.items.contains(text))
                storeText(c, r, QString());
        }
    }
}

void GridModel::appendComboItem(int col, int row, const QString& item) {
    // Each call makes a new type with a list one longer, so filling a list of 50 entries this way
    // adds up to 50 types to the table; setComboItems adds one for a column of equal cells.
    modifyCellType(col, row, [&item](GridCellType& t) { t.items.append(item); });
}

int GridModel::comboIndex(int col, int row) const {
    checkCell(col, row);
    const QString& text = cellAt(col, row).text;
    if (text.isEmpty())
        return -1;
    // Gives the position from 0. The first match counts when an entry occurs twice, and a typed
    // text outside the list gives -1, as an empty cell does.
    return int(typeEntry(col, row).type.items.indexOf(text));
}

void GridModel::setButtonCaption(int col, int row, const QString& caption) {
    modifyCellType(col, row, [&caption](GridCellType& t) { t.caption = caption; });
}

// ---- Attributes ---------------------------------------------------------------------------------

bool GridModel::cellLock(int col, int row) const {
    checkCol(col, true);
    checkRow(row, true);
    // Reading works with -1 as well: the answer is then the level's own value, which single cells
    // may override.
    return source(col, row, AttrLock).lock != 0;
}

void GridModel::setCellLock(int col, int row, bool locked) {
    applyAttr(col, row, AttrLock, [locked](Attrs& a) { a.lock = locked ? 1 : 0; });
}

quint32 GridModel::cellBackColor(int col, int row) const {
    checkCol(col, true);
    checkRow(row, true);
    return source(col, row, AttrBack).back;
}

void GridModel::setRangeColor(int col, int row, quint8 bit, quint32 Attrs::*member, quint32 color) {
    // Serves the background and the text colour. The bit and the member must belong together;
    // otherwise the colour would be written to a field that is not marked as set.
    applyAttr(col, row, bit, [member, color](Attrs& a) { a.*member = color; });
}

quint32 GridModel::cellForeColor(int col, int row) const {
    checkCol(col, true);
    checkRow(row, true);
    return source(col, row, AttrFore).fore;
}

int GridModel::cellAlign(int col, int row) const {
    checkCol(col, true);
    checkRow(row, true);
    return source(col, row, AttrAlign).align;
}

void GridModel::setCellAlign(int col, int row, int align) {
    applyAttr(col, row, AttrAlign, [align](Attrs& a) { a.align = quint8(align); });
}

GridBorder GridModel::cellBorder(int col, int row) const {
    checkCol(col, true);
    checkRow(row, true);
    const Attrs& a = source(col, row, AttrBorder);
    return GridBorder{a.borderEdges, a.borderColor};
}

namespace {

// The edges named by the type bits, as a mask over GridBorderEdge.
int edgeMask(int borderType) {
    // Left and bottom (1 + 8) give bits 0 and 3. The outline bit adds nothing here, because which
    // cells have outer edges depends on the range and is worked out by the callers.
    int mask = 0;
    if (borderType & GridBorderLeft)
        mask |= 1 << GridEdgeLeft;
    if (borderType & GridBorderRight)
        mask |= 1 << GridEdgeRight;
    if (borderType & GridBorderTop)
        mask |= 1 << GridEdgeTop;
    if (borderType & GridBorderBottom)
        mask |= 1 << GridEdgeBottom;
    return mask;
}

}  // namespace

void GridModel::applyBorder(int col, int row, int borderType, int lineStyle, quint32 color) {
    checkCol(col, true);
    checkRow(row, true);
    // Builds the change for a given set of edges. Edges outside the mask keep their line style,
    // but a cell has only one border colour, so the new colour applies to its older edges too.
    auto edges = [lineStyle, color](int mask) {
        return [mask, lineStyle, color](Attrs& a) {
            GridBorder b{a.borderEdges, a.borderColor};
            for (int e = 0; e < 4; ++e) {
                if (mask & (1 << e))
                    b.setStyle(GridBorderEdge(e), lineStyle);
            }
            a.borderEdges = b.edges;
            a.borderColor = color;
        };
    };
    const int mask = edgeMask(borderType);
    // With no edge named the call is skipped, since it would still overwrite the border colour.
    if (mask)
        applyAttr(col, row, AttrBorder, edges(mask));
    if (!(borderType & GridBorderOutline))
        return;
    // The outline: the outer edges of the column, row or sheet.
    const int firstCol = col < 0 ? 1 : col, lastCol = col < 0 ? m_cols : col;
    const int firstRow = row < 0 ? 1 : row, lastRow = row < 0 ? m_rows : row;
    // A grid without data rows or columns has no outer edge, and the calls below would name a row
    // or column that is not there.
    if (firstCol > lastCol || firstRow > lastRow)
        return;
    // Each side is applied to the line of cells it runs along, with -1 passed on. For column 3 and
    // row -1, the left and right edges go to all of column 3, the top edge to cell (3, 1) and the
    // bottom edge to cell (3, m_rows). A single cell gets all four.
    applyAttr(firstCol, row, AttrBorder, edges(1 << GridEdgeLeft));
    applyAttr(lastCol, row, AttrBorder, edges(1 << GridEdgeRight));
    applyAttr(col, firstRow, AttrBorder, edges(1 << GridEdgeTop));
    applyAttr(col, lastRow, AttrBorder, edges(1 << GridEdgeBottom));
}

void GridModel::applyBorder(const GridBlock& block, int borderType, int lineStyle, quint32 color) {
    for (int r = block.row1; r <= block.row2; ++r) {
        for (int c = block.col1; c <= block.col2; ++c) {
            // The outline bit is taken off and replaced by the sides that this cell shares with
            // the rim of the block; passed on, it would frame every cell. In a block of two by
            // two, the upper left cell gets left and top. The border is stored on each cell, never
            // on a row or column.
            int type = borderType & ~GridBorderOutline;
            if (borderType & GridBorderOutline) {
                if (c == block.col1)
                    type |= GridBorderLeft;
                if (c == block.col2)
                    type |= GridBorderRight;
                if (r == block.row1)
                    type |= GridBorderTop;
                if (r == block.row2)
                    type |= GridBorderBottom;
            }
            if (type)
                applyBorder(c, r, type, lineStyle, color);
        }
    }
}

// ---- Rows and columns ---------------------------------------------------------------------------

double GridModel::colWidth(int col) const {
    checkCol(col, false);
    return m_colWidth[size_t(col)];
}

void GridModel::setColWidth(int col, double width) {
    checkCol(col, true);
    if (width < 0)
        raiseBadValue();
    // -1 sets all data columns and also the width that columns added later start with. The header
    // column keeps its width.
    if (col < 0) {
        m_defaultColWidth = width;
        std::fill(m_colWidth.begin() + 1, m_colWidth.end(), width);
        if (m_cols > 0)
            colsChanged(1, m_cols);
        return;
    }
    // An equal width sends no notice, which also keeps a view that reports its own resize back
    // from starting another round.
    if (m_colWidth[size_t(col)] == width)
        return;
    m_colWidth[size_t(col)] = width;
    colsChanged(col, col);
}

double GridModel::rowHeight(int row) const {
    checkRow(row, false);
    return m_rowHeight[size_t(row)];
}

void GridModel::setRowHeight(int row, double height) {
    checkRow(row, true);
    if (height < 0)
        raiseBadValue();
    if (row < 0) {
        m_defaultRowHeight = height;
        // As with columns, row 0 keeps its height, and rows inserted later take the new default.
        std::fill(m_rowHeight.begin() + 1, m_rowHeight.end(), height);
        if (m_rows > 0)
            rowsChanged(1, m_rows);
        return;
    }
    if (m_rowHeight[size_t(row)] == height)
        return;
    m_rowHeight[size_t(row)] = height;
    rowsChanged(row, row);
}

bool GridModel::colHidden(int col) const {
    checkCol(col, false);
    return m_colHidden[size_t(col)] != 0;
}

void GridModel::setColHidden(int col, bool hidden) {
    checkCol(col, true);
    if (col < 0) {
        // Hiding every column is no default: a column inserted afterwards is visible. The header
        // column is not touched.
        std::fill(m_colHidden.begin() + 1, m_colHidden.end(), char(hidden));
        if (m_cols > 0)
            colsChanged(1, m_cols);
        return;
    }
    if ((m_colHidden[size_t(col)] != 0) == hidden)
        return;
    m_colHidden[size_t(col)] = char(hidden);
    colsChanged(col, col);
}

bool GridModel::rowHidden(int row) const {
    checkRow(row, false);
    return m_rowHidden[size_t(row)] != 0;
}

void GridModel::setRowHidden(int row, bool hidden) {
    checkRow(row, true);
    if (row < 0) {
        // The same holds for rows. Hidden rows keep their texts and their numbers, so the
        // numbering of the others does not change.
        std::fill(m_rowHidden.begin() + 1, m_rowHidden.end(), char(hidden));
        if (m_rows > 0)
            rowsChanged(1, m_rows);
        return;
    }
    if ((m_rowHidden[size_t(row)] != 0) == hidden)
        return;
    m_rowHidden[size_t(row)] = char(hidden);
    rowsChanged(row, row);
}

// ---- Spans and frozen parts ---------------------------------------------------------------------

void GridModel::addCellSpan(int col, int row, int cols, int rows) {
    // Spans stay within the data cells; a header cell cannot be part of one.
    if (col < 1 || row < 1 || cols < 1 || rows < 1 || col + cols - 1 > m_cols || row + rows - 1 > m_rows)
        raiseBadIndex();
    const GridBlock block{col, row, col + cols - 1, row + rows - 1};
    auto overlaps = [&block](const GridSpan& s) {
        return s.col <= block.col2 && s.col + s.cols - 1 >= block.col1 && s.row <= block.row2 &&
               s.row + s.rows - 1 >= block.row1;
    };
    // Every span that shares a cell with the new one is removed first. This keeps spans from
    // overlapping, so the first match in spanAt is the only one. A span of one cell is not stored,
    // so asking for it simply undoes the spans over that cell.
    m_spans.erase(std::remove_if(m_spans.begin(), m_spans.end(), overlaps), m_spans.end());
    if (cols > 1 || rows > 1)
        m_spans.push_back(GridSpan{col, row, cols, rows});
    notifySpans();
}

void GridModel::removeCellSpan(int col, int row) {
    // A span is known by its upper left cell. Naming another cell that it covers does nothing.
    const auto it = std::find_if(m_spans.begin(), m_spans.end(),
                                 [col, row](const GridSpan& s) { return s.col == col && s.row == row; });
    if (it == m_spans.end())
        return;
    m_spans.erase(it);
    notifySpans();
}

void GridModel::clearSpans() {
    if (m_spans.empty())
        return;
    m_spans.clear();
    notifySpans();
}

GridSpan GridModel::spanAt(int col, int row) const {
    for (const GridSpan& s : m_spans) {
        if (col >= s.col && col < s.col + s.cols && row >= s.row && row < s.row + s.rows)
            return s;
    }
    // A cell outside all spans answers as a span of its own size. Callers can thus test whether a
    // cell is covered by comparing the answer's col and row with their own, as blockText does.
    return GridSpan{col, row, 1, 1};
}

void GridModel::setRowsFrozen(int rows) {
    if (rows < 0)
        raiseBadValue();
    // The number is not held to the rows present, so it can be set before the grid is filled.
    if (rows == m_rowsFrozen)
        return;
    m_rowsFrozen = rows;
    if (m_redraw)
        emit frozenChanged();
    else
        m_dirty.frozen = true;
}

void GridModel::setColsFrozen(int cols) {
    if (cols < 0)
        raiseBadValue();
    if (cols == m_colsFrozen)
        return;
    m_colsFrozen = cols;
    if (m_redraw)
        emit frozenChanged();
    else
        m_dirty.frozen = true;
}

// ---- Active cell, selection, options ------------------------------------------------------------

void GridModel::setActiveCell(int col, int row) {
    checkCell(col, row);
    // Counted even when the cell is already the active one. userMoveActiveCell compares this
    // counter to learn that a LeaveCell handler placed the active cell, including the case where
    // it chose to stay where it was.
    ++m_activeMoves;
    if (col == m_activeCol && row == m_activeRow)
        return;
    m_activeCol = col;
    m_activeRow = row;
    notifyActive();
}

void GridModel::setSelection(int col1, int row1, int col2, int row2) {
    // -1 as the first number selects all data columns or rows, and the second number is then
    // ignored. Corners may come in any order; they are sorted before being checked and stored, so
    // readers can rely on col1 <= col2 and row1 <= row2.
    if (col1 == -1) {
        col1 = 1;
        col2 = m_cols;
    }
    if (row1 == -1) {
        row1 = 1;
        row2 = m_rows;
    }
    if (col1 > col2)
        std::swap(col1, col2);
    if (row1 > row2)
        std::swap(row1, row2);
    checkCell(col1, row1);
    checkCell(col2, row2);
    m_selection = GridBlock{col1, row1, col2, row2};
    m_hasSelection = true;
    notifySelection();
}

void GridModel::clearSelection() {
    if (!m_hasSelection)
        return;
    m_hasSelection = false;
    notifySelection();
}

// Empties texts for code: locks are ignored, types and other attributes stay, and no Change signal
// is emitted. userClearRange is the counterpart for the user.
void GridModel::clearRange(const GridBlock& block) {
    checkCell(block.col1, block.row1);
    checkCell(block.col2, block.row2);
    for (int r = block.row1; r <= block.row2; ++r) {
        for (int c = block.col1; c <= block.col2; ++c) {
            if (QString& held = cellAt(c, r).text; !held.isEmpty()) {
                held.clear();
                countContentChange(c, r);
            }
        }
    }
    cellsChanged(block.col1, block.row1, block.col2, block.row2);
}

QString GridModel::blockText(const GridBlock& block) const {
    checkCell(block.col1, block.row1);
    checkCell(block.col2, block.row2);
    QString text;
    for (int r = block.row1; r <= block.row2; ++r) {
        if (r > block.row1)
            text += QStringLiteral("\r\n");
        for (int c = block.col1; c <= block.col2; ++c) {
            if (c > block.col1)
                text += QLatin1Char('\t');
            const GridSpan span = spanAt(c, r);
            // A covered cell still gives an empty field, since its tab has already been written.
            // Every line keeps the same number of fields, so the block lands in the right columns
            // when pasted.
            if (span.col != c || span.row != r)
                continue;  // covered by the span's first cell
            // displayText is empty for a check box, so the stored "1" or "0" is written instead;
            // userPasteText reads it back.
            const bool check = c > 0 && r > 0 && typeEntry(c, r).type.kind == GridCellKind::Check;
            text += blockField(check ? cellAt(c, r).text : displayText(c, r));
        }
    }
    return text;
}

// Reverses blockText and also reads what spreadsheets put on the clipboard. Rows may come out with
// different lengths. A line end closes a row, so one at the very end adds no empty row, while an
// empty line in the middle gives a row of one empty field.
QList<QStringList> GridModel::splitBlockText(const QString& text) {
    QList<QStringList> rows;
    QStringList cells;
    QString field;
    bool quoted = false;  // the field was read between quotes (it may be empty)
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto endField = [&] {
        cells << field;
        field.clear();
        quoted = false;
    };
    auto endRow = [&] {
        endField();
        rows << cells;
        cells.clear();
    };
    while (i < n) {
        // A quoted field runs to the quote that is followed by a tab, a line end or the end;
        // one that never closes so was no quoted field and is read as it stands.
        if (field.isEmpty() && !quoted && text.at(i) == QLatin1Char('"')) {
            QString inner;
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text.at(j) == QLatin1Char('"')) {
                    // A doubled quote inside a quoted field stands for one quote. It is tested
                    // before the closing quote, so "a""b" reads as a"b.
                    if (j + 1 < n && text.at(j + 1) == QLatin1Char('"')) {
                        inner += QLatin1Char('"');
                        j += 2;
                        continue;
                    }
                    const QChar next = j + 1 < n ? text.at(j + 1) : QChar();
                    // The closing quote counts only when the field ends right there. In "5" pipe a
                    // blank follows, so the text is read as it stands, quotes included.
                    closed = j + 1 == n || next == QLatin1Char('\t') || next == QLatin1Char('\r') ||
                             next == QLatin1Char('\n');
                    break;
                }
                inner += text.at(j);
                ++j;
            }
            if (closed) {
                field = inner;
                quoted = true;
                i = j + 1;
                // At the end of the text nothing may be read below, so the loop condition is asked
                // again. At a tab or a line end, the code below closes the field.
                if (i == n || text.at(i) != QLatin1Char('\t'))
                    continue;
            }
        }
        const QChar c = text.at(i);
        if (c == QLatin1Char('\t')) {
            endField();
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRow();
        } else {
            field += c;
        }
        ++i;
    }
    // The last row may lack a line end. `quoted` matters for a text of just two quotes: the field
    // is empty, yet it is one cell and gives one row.
    if (!field.isEmpty() || quoted || !cells.isEmpty())
        endRow();
    return rows;
}

// Copies texts and types only; colours, locks, alignment and borders of the destination stay. Both
// blocks must lie wholly within the grid, header cells allowed. Texts are not tested against a
// type, since each brings its own along.
void GridModel::copyRange(const GridBlock& from, int dstCol, int dstRow) {
    const int cols = from.col2 - from.col1 + 1;
    const int rows = from.row2 - from.row1 + 1;
    checkCell(from.col1, from.row1);
    checkCell(from.col2, from.row2);
    checkCell(dstCol, dstRow);
    checkCell(dstCol + cols - 1, dstRow + rows - 1);
    // Blocks without a cell in common: each cell is copied as it is read (a cell written is
    // never read, and the row, column and sheet levels a type may come from stay as they are).
    if (dstCol > from.col2 || dstCol + cols - 1 < from.col1 || dstRow > from.row2 || dstRow + rows - 1 < from.row1) {
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < cols; ++c) {
                const int sc = from.col1 + c, sr = from.row1 + r;
                Cell& cell = cellAt(dstCol + c, dstRow + r);
                if (const QString& text = cellAt(sc, sr).text; cell.text != text) {
                    cell.text = text;
                    countContentChange(dstCol + c, dstRow + r);
                }
                // The type is looked up through the levels but written on the cell itself. Only
                // there does it outrank a type set on the destination's row or column.
                cell.attrs.type = source(sc, sr, AttrType).type;
                cell.attrs.set |= AttrType;
            }
        }
        m_cellBits |= AttrType;
        cellsChanged(dstCol, dstRow, dstCol + cols - 1, dstRow + rows - 1);
        return;
    }
    // Read the whole block first: source and destination overlap.
    std::vector<std::pair<QString, quint32>> block;
    block.reserve(size_t(cols) * size_t(rows));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int sc = from.col1 + c, sr = from.row1 + r;
            // Moving columns 1 and 2 onto 2 and 3 cell by cell would overwrite column 2 before it
            // was read. Holding the type's index is enough, as the table keeps its entries.
            block.emplace_back(cellAt(sc, sr).text, source(sc, sr, AttrType).type);
        }
    }
    size_t i = 0;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c, ++i) {
            Cell& cell = cellAt(dstCol + c, dstRow + r);
            if (cell.text != block[i].first) {
                cell.text = block[i].first;
                countContentChange(dstCol + c, dstRow + r);
            }
            cell.attrs.type = block[i].second;
            cell.attrs.set |= AttrType;
            m_cellBits |= AttrType;
        }
    }
    cellsChanged(dstCol, dstRow, dstCol + cols - 1, dstRow + rows - 1);
}

void GridModel::copyCellLooks(int srcCol, int dstCol) {
    checkCol(srcCol, true);
    checkCol(dstCol, true);
    if (m_rows < 1)
        return;
    // Borders, types and texts are not part of the looks.
    constexpr quint8 looks = AttrLock | AttrAlign | AttrFore | AttrBack;
    // The values are looked up for each row, because a row or a cell may override the column. They
    // are then written on the destination's cells, so a later change of the source column does not
    // reach them. The header cell is left alone.
    for (int r = 1; r <= m_rows; ++r) {
        const quint8 lock = source(srcCol, r, AttrLock).lock != 0 ? 1 : 0;
        const quint8 align = source(srcCol, r, AttrAlign).align;
        const quint32 fore = source(srcCol, r, AttrFore).fore;
        const quint32 back = source(srcCol, r, AttrBack).back;
        Attrs& a = cellAt(dstCol, r).attrs;
        a.lock = lock;
        a.align = align;
        a.fore = fore;
        a.back = back;
        a.set |= looks;
    }
    m_cellBits |= looks;
    cellsChanged(dstCol, 1, dstCol, m_rows);
}

// Reorders the data rows by the stored texts of one column. Cells and row attributes travel with
// their row; row heights, hidden marks, spans, the active cell and the selection stay at their
// positions.
void GridModel::sortRows(int keyCol, bool ascending) {
    checkCol(keyCol, false);
    if (m_rows < 2)
        return;
    struct Key {
        int kind;  // 0 number, 1 text, 2 empty
        double number;
        QString text;
    };
    std::vector<Key> keys(size_t(m_rows) + 1);
    for (int r = 1; r <= m_rows; ++r) {
        // Each key is read once, so comparing does not parse the texts over and over. Keys are
        // numbered like the rows, with entry 0 unused.
        Key& k = keys[size_t(r)];
        k.text = cellAt(keyCol, r).text;
        k.kind = k.text.trimmed().isEmpty() ? 2 : (readCodeNumber(k.text, &k.number) ? 0 : 1);
    }
    std::vector<int> order(static_cast<size_t>(m_rows));
    std::iota(order.begin(), order.end(), 1);
    std::stable_sort(order.begin(), order.end(), [&keys, ascending](int a, int b) {
        const Key& x = keys[size_t(a)];
        const Key& y = keys[size_t(b)];
        if (x.kind != y.kind) {
            // Empty keys go last in both directions. The values 10, empty, 9, abc give 9, 10, abc,
            // empty ascending and abc, 10, 9, empty descending.
            if (x.kind == 2 || y.kind == 2)
                return y.kind == 2;
            return ascending ? x.kind < y.kind : x.kind > y.kind;
        }
        if (x.kind == 2)
            return false;
        const int cmp =
            x.kind == 0 ? (x.number < y.number ? -1 : (x.number > y.number ? 1 : 0)) : x.text.compare(y.text);
        // Equal keys answer false both ways and the sort is stable, so rows with the same key keep
        // their order, in descending sorts too. Sorting by a second column first and then by the
        // main one therefore works.
        return ascending ? cmp < 0 : cmp > 0;
    });
    // Rows already in order hold what they held.
    if (!std::is_sorted(order.begin(), order.end()))
        ++m_contentChanges;
    std::vector<Cell> cells(m_cells.size());
    std::vector<Attrs> rowAttrs(m_rowAttrs.size());
    // The header row is carried over unsorted, since the new vectors replace the old ones as a
    // whole.
    std::move(m_cells.begin(), m_cells.begin() + stride(), cells.begin());
    rowAttrs[0] = m_rowAttrs[0];
    for (int r = 1; r <= m_rows; ++r) {
        // `order` holds row numbers from 1 but is itself counted from 0, so the row that goes to
        // place r stands at r - 1.
        const int from = order[size_t(r - 1)];
        std::move(m_cells.begin() + std::ptrdiff_t(from) * stride(),
                  m_cells.begin() + std::ptrdiff_t(from + 1) * stride(), cells.begin() + std::ptrdiff_t(r) * stride());
        rowAttrs[size_t(r)] = m_rowAttrs[size_t(from)];
    }
    m_cells.swap(cells);
    m_rowAttrs.swap(rowAttrs);
    cellsChanged(0, 1, m_cols, m_rows);
}

void GridModel::setSelectWholeRows(bool on) {
    if (m_selectWholeRows == on)
        return;
    m_selectWholeRows = on;
    if (m_redraw)
        emit optionsChanged();
    else
        m_dirty.options = true;
}

// Switching off lets code fill the grid without a notice per cell. It is a plain switch and does
// not count: one call with true ends it, however many calls with false came before.
void GridModel::setRedraw(bool on) {
    if (m_redraw == on)
        return;
    m_redraw = on;
    if (!on) {
        emit redrawChanged(false);
        return;
    }
    // The gathered state is taken and cleared before anything is emitted, because handlers run
    // with redraw on again and may switch it off anew, gathering fresh changes.
    const Dirty dirty = m_dirty;
    m_dirty = Dirty{};
    if (dirty.options)
        emit optionsChanged();
    if (dirty.frozen)
        emit frozenChanged();
    // Sizes and spans are announced before the cells, so a view has its layout in place when it
    // hears about contents. The last numbers are cut to the present size, as rows or columns may
    // have been removed since they were noted.
    if (dirty.colFirst >= 0)
        emit colsLayoutChanged(dirty.colFirst, std::min(dirty.colLast, m_cols));
    if (dirty.rowFirst >= 0)
        emit rowsLayoutChanged(dirty.rowFirst, std::min(dirty.rowLast, m_rows));
    if (dirty.spans)
        emit spansChanged();
    if (dirty.cells) {
        const GridBlock& b = dirty.cellBlock;
        cellsChanged(b.col1, b.row1, std::min(b.col2, m_cols), std::min(b.row2, m_rows));
    }
    if (dirty.selection)
        emit selectionChanged();
    if (dirty.active)
        emit activeCellChanged(m_activeCol, m_activeRow);
    // Sent last, when everything gathered has been announced.
    emit redrawChanged(true);
}

// ---- Notices ------------------------------------------------------------------------------------

void GridModel::firstCellsChanged(int col1, int row1, int col2, int row2) {
    // With redraw off, the gathered block is set to exactly these cells, replacing whatever it
    // held.
    if (!m_redraw) {
        m_dirty.cellBlock = GridBlock{col1, row1, col2, row2};
        m_dirty.cells = true;
        return;
    }
    // Qt keeps headers apart from data, so one block can need three signals. Cells (0, 0) to (3,
    // 2) give data rows 0 to 1 and columns 0 to 2, horizontal sections 0 to 2 and vertical
    // sections 0 to 1. The corner alone gives none.
    const int c1 = std::max(col1, 1), r1 = std::max(row1, 1);
    if (c1 <= col2 && r1 <= row2)
        emit dataChanged(index(r1 - 1, c1 - 1), index(row2 - 1, col2 - 1));
    if (row1 == 0 && c1 <= col2)
        emit headerDataChanged(Qt::Horizontal, c1 - 1, col2 - 1);
    if (col1 == 0 && r1 <= row2)
        emit headerDataChanged(Qt::Vertical, r1 - 1, row2 - 1);
}

void GridModel::colsChanged(int first, int last) {
    if (m_redraw) {
        emit colsLayoutChanged(first, last);
        return;
    }
    // Changes are merged into one range, with -1 meaning none so far. Columns 2 and 9 are later
    // announced as 2 to 9, so a listener may hear of columns that did not change.
    m_dirty.colFirst = m_dirty.colFirst < 0 ? first : std::min(m_dirty.colFirst, first);
    m_dirty.colLast = std::max(m_dirty.colLast, last);
}

void GridModel::rowsChanged(int first, int last) {
    if (m_redraw) {
        emit rowsLayoutChanged(first, last);
        return;
    }
    m_dirty.rowFirst = m_dirty.rowFirst < 0 ? first : std::min(m_dirty.rowFirst, first);
    m_dirty.rowLast = std::max(m_dirty.rowLast, last);
}

void GridModel::notifySpans() {
    if (m_redraw)
        emit spansChanged();
    else
        m_dirty.spans = true;
}

// While redraw is off only the fact is kept. setRedraw then sends the position of that moment, so
// moves in between are not reported one by one.
void GridModel::notifyActive() {
    if (m_redraw)
        emit activeCellChanged(m_activeCol, m_activeRow);
    else
        m_dirty.active = true;
}

void GridModel::notifySelection() {
    if (m_redraw)
        emit selectionChanged();
    else
        m_dirty.selection = true;
}

// ---- The screen ---------------------------------------------------------------------------------

void GridModel::scrollToCell(int col, int row) {
    if (m_display)
        m_display->scrollToCell(col, row);
}

void GridModel::setGridFocus() {
    if (m_display)
        m_display->focusGrid();
}

bool GridModel::gridHasFocus() const {
    return m_display && m_display->gridHasFocus();
}

QRect GridModel::cellRect(int col, int row) const {
    return m_display ? m_display->cellRect(col, row) : QRect();
}

int GridModel::topRow() const {
    // Without a display the number last set is held and given back, so code that saves and
    // restores the scroll position works without a screen. The number is not checked against the
    // grid.
    return m_display ? m_display->topRow() : m_headlessTopRow;
}

void GridModel::setTopRow(int row) {
    if (m_display)
        m_display->setTopRow(row);
    else
        m_headlessTopRow = row;
}

int GridModel::leftCol() const {
    return m_display ? m_display->leftCol() : m_headlessLeftCol;
}

void GridModel::setLeftCol(int col) {
    if (m_display)
        m_display->setLeftCol(col);
    else
        m_headlessLeftCol = col;
}

// ---- What the user does -------------------------------------------------------------------------

bool GridModel::validateUserText(int col, int row, const QString& text, QString* accepted) const {
    // The user's way in answers false where code's would raise. The bounds have to be tested
    // first, since cellLock raises for a cell that does not exist.
    if (col < 1 || col > m_cols || row < 1 || row > m_rows)
        return false;
    if (cellLock(col, row))
        return false;
    QString out;
    if (!acceptText(typeEntry(col, row), text, true, &out))
        return false;
    // `accepted` may be null when only the answer is wanted, as in refusalText.
    if (accepted)
        *accepted = out;
    return true;
}

bool GridModel::userSetCellText(int col, int row, const QString& text) {
    QString accepted;
    if (!validateUserText(col, row, text, &accepted))
        return false;
    // Compared in stored form: typing "1,234" into a number cell that holds "1234" succeeds but is
    // no change, so no Change signal goes out.
    if (cellAt(col, row).text == accepted)
        return true;
    storeText(col, row, accepted);
    // Emitted after the text is stored, so a handler reads the new value. It may change the grid
    // in turn, so nothing about the cell is relied on afterwards.
    emit Change(col, row);
    return true;
}

// Tells the user in Japanese why a text was not taken; an empty answer means it would be. It
// repeats the tests of acceptText in order to name the reason, so a new rule there needs its
// message here.
QString GridModel::refusalText(int col, int row, const QString& text) const {
    if (validateUserText(col, row, text))
        return QString();
    if (col < 1 || col > m_cols || row < 1 || row > m_rows || cellLock(col, row))
        return QStringLiteral("このセルは変更できません。");
    const TypeEntry& entry = typeEntry(col, row);
    const GridCellType& type = entry.type;
    switch (type.kind) {
    case GridCellKind::Float: {
        const int decimals = std::clamp(type.decimals, 0, 15);
        // Limits are written the way the cell shows its numbers: 1000 with separators and no
        // places appears as "1,000".
        auto bound = [&](double value) { return numberDisplay(fixedText(value, decimals), type); };
        double least = 0, most = 0;
        // The limits named are the ones that hold for typing, so the message never offers a number
        // that the typed range would refuse.
        const bool hasLeast = typedLeast(entry, &least);
        const bool hasMost = typedMost(entry, &most);
        if (hasLeast && hasMost)
            return QStringLiteral("%1～%2の範囲で入力してください。").arg(bound(least), bound(most));
        if (hasLeast)
            return QStringLiteral("%1以上の数値を入力してください。").arg(bound(least));
        if (hasMost)
            return QStringLiteral("%1以下の数値を入力してください。").arg(bound(most));
        return QStringLiteral("数値を入力してください。");
    }
    case GridCellKind::Combo: {
        // A long list is named by its first entries.
        constexpr int kNamed = 12;
        QStringList named = type.items.mid(0, kNamed);
        if (type.items.size() > kNamed)
            named << QStringLiteral("…");
        return QStringLiteral("一覧の中から選んでください：%1").arg(named.join(QStringLiteral("、")));
    }
    case GridCellKind::Date: {
        const QDate lo = compactDate(type.dateMin);
        const QDate hi = compactDate(type.dateMax);
        // One message covers both a text that does not read as a date and a date outside the
        // range; the range is added only when both ends are set.
        QString why = QStringLiteral("日付を%1の形で入力してください。").arg(datePattern(type));
        if (lo.isValid() && hi.isValid())
            why += QStringLiteral("（%1～%2）").arg(dateText(lo, type), dateText(hi, type));
        return why;
    }
    case GridCellKind::Edit: {
        // Line ends are tested before digits, as a line end would also fail the digit test and get
        // the less fitting message.
        if (!type.multiLine && (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))))
            return QStringLiteral("改行は入力できません。");
        if (type.charSet == kGridCharSetDigits) {
            for (QChar c : text) {
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return QStringLiteral("半角数字のみ入力できます。");
            }
        }
        if (type.maxLength > 0)
            return QStringLiteral("%1文字以内で入力してください。").arg(type.maxLength);
        return QStringLiteral("このセルには入力できません。");
    }
    default: return QStringLiteral("このセルには入力できません。");
    }
}

QString GridModel::typedNumberText(const QString& text) {
    // Both marks are replaced before toNarrow runs, while they still have the codes looked for
    // here.
    QString dashed = text;
    dashed.replace(QChar(0x30FC), QLatin1Char('-'));  // ー, what the minus key types in kana mode
    dashed.replace(QChar(0x2212), QLatin1Char('-'));  // −
    return toNarrow(dashed);
}

bool GridModel::userPasteText(int col, int row, const QString& text, GridBlock* covered) {
    const QList<QStringList> rows = splitBlockText(text);
    // Starts one before the first cell, so that `covered` describes an empty block when nothing
    // could be placed.
    int lastCol = col - 1, lastRow = row - 1;
    bool all = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const int r = row + int(i);
        // A handler may have changed the grid's size: the bounds are read cell by cell.
        if (r < 1 || r > m_rows)
            break;
        lastRow = r;
        for (qsizetype j = 0; j < rows[i].size(); ++j) {
            const int c = col + int(j);
            if (c < 1 || r > m_rows || c > m_cols)
                break;
            lastCol = std::max(lastCol, c);
            QString value = rows[i][j];
            if (typeEntry(c, r).type.kind == GridCellKind::Check) {
                QString ticked;
                // Ticks are read by the rules for code, so "1", "0" and a spreadsheet's TRUE and
                // FALSE all work. An empty field gives an empty text and so asks for no tick.
                const bool reads = acceptText(typeEntry(c, r), value, false, &ticked);
                const bool want = ticked == QLatin1String("1");
                if (!reads || cellLock(c, r))
                    all = false;
                else if (want != (cellAt(c, r).text == QLatin1String("1")))
                    userToggleCheck(c, r);
                continue;
            }
            // Spreadsheets end the lines inside a cell with LF; the grid keeps CR LF.
            if (value.contains(QLatin1Char('\n'))) {
                // Pairs are brought down to LF first, since replacing LF directly would turn an
                // existing CR LF into CR CR LF.
                value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
                value.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
            }
            // One refused field does not stop the paste; the rest is still placed and the answer
            // is false.
            if (!userSetCellText(c, r, value))
                all = false;
        }
    }
    if (covered)
        *covered = GridBlock{col, row, lastCol, lastRow};
    return all;
}

void GridModel::userClearRange(const GridBlock& block) {
    // The present size is read again in each pass, because a Change handler may remove rows or
    // columns while the range is being cleared. The header cells are skipped.
    for (int r = std::max(block.row1, 1); r <= block.row2 && r <= m_rows; ++r) {
        for (int c = std::max(block.col1, 1); c <= block.col2 && c <= m_cols; ++c) {
            if (cellLock(c, r) || cellAt(c, r).text.isEmpty())
                continue;
            switch (typeEntry(c, r).type.kind) {
            case GridCellKind::Edit:
            case GridCellKind::Float:
            case GridCellKind::Combo:
            // Going through userSetCellText gives a Change signal for each cleared cell. An empty
            // text is accepted by all four kinds, whatever their range, list or character set.
            // Ticks, buttons and static texts stay.
            case GridCellKind::Date: userSetCellText(c, r, QString()); break;
            default: break;
            }
        }
    }
}

bool GridModel::userToggleCheck(int col, int row) {
    if (col < 1 || col > m_cols || row < 1 || row > m_rows)
        return false;
    if (typeEntry(col, row).type.kind != GridCellKind::Check || cellLock(col, row))
        return false;
    // Everything except "1" counts as not ticked, so the first click on an empty box ticks it.
    const bool ticked = cellAt(col, row).text != QLatin1String("1");
    storeText(col, row, ticked ? QStringLiteral("1") : QStringLiteral("0"));
    // Check boxes and buttons share this signal. The last value is the new state of the box,
    // already stored, and userClickButton passes 0.
    emit ButtonClicked(col, row, ticked ? 1 : 0);
    return true;
}

bool GridModel::userClickButton(int col, int row) {
    if (col < 1 || col > m_cols || row < 1 || row > m_rows)
        return false;
    if (typeEntry(col, row).type.kind != GridCellKind::Button || cellLock(col, row))
        return false;
    emit ButtonClicked(col, row, 0);
    return true;
}

bool GridModel::userMoveActiveCell(int col, int row) {
    if (col < 0 || col > m_cols || row < 0 || row > m_rows)
        return false;
    if (col == m_activeCol && row == m_activeRow)
        return true;
    // The counter is noted before the handlers run; a different value afterwards means that
    // somebody else placed the active cell.
    const quint64 moves = m_activeMoves;
    bool cancel = false;
    // The active cell can lie outside an empty grid (see clampActive); a cell that does not exist
    // is not announced as left.
    if (m_activeCol >= 0 && m_activeCol <= m_cols && m_activeRow >= 0 && m_activeRow <= m_rows)
        emit LeaveCell(m_activeCol, m_activeRow, col, row, cancel);
    // A handler that placed the active cell itself decides; so does one that cancelled.
    if (!cancel && moves == m_activeMoves && col <= m_cols && row <= m_rows)
        setActiveCell(col, row);
    // The answer tells where the active cell is now, so it is also true when a handler placed it
    // on the wanted cell itself.
    return m_activeCol == col && m_activeRow == row;
}

void GridModel::userResizeCol(int col, double width) {
    // Wrong numbers are ignored instead of raising. This also stops -1, which setColWidth would
    // take as all columns. ColWidthChange is not emitted here; userColWidthChanged does that.
    if (col < 0 || col > m_cols || width < 0)
        return;
    setColWidth(col, width);
}

void GridModel::userColWidthChanged(int col1, int col2) {
    emit ColWidthChange(col1, col2);
}

void GridModel::notifyRightClick(int clickType, int col, int row, int mouseX, int mouseY) {
    emit RightClick(clickType, col, row, mouseX, mouseY);
}

void GridModel::notifyMouseDown(int button, int shift, int x, int y) {
    emit MouseDown(button, shift, x, y);
}

void GridModel::notifyFocus(bool gained) {
    if (gained)
        emit GotFocus();
    else
        emit LostFocus();
}

// ---- Qt model -----------------------------------------------------------------------------------

int GridModel::rowCount(const QModelIndex& parent) const {
    // A table has no children, so a valid parent has no rows. The header row is not counted, which
    // makes Qt's row 0 the grid's row 1.
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_cols;
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_cols)
        return QVariant();
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    switch (role) {
    // The shown and the stored text differ: a number cell may show "1,234" and hand an editor
    // "1234".
    case Qt::DisplayRole: return displayText(col, row);
    case Qt::EditRole:
    case StoredTextRole: return cellAt(col, row).text;
    case Qt::CheckStateRole:
        if (typeEntry(col, row).type.kind != GridCellKind::Check)
            return QVariant();
        return cellAt(col, row).text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole: {
        const GridCellType& type = typeEntry(col, row).type;
        Qt::Alignment align;
        // Any alignment code other than right and centre is drawn at the left. The vertical
        // setting counts for static text only; all other kinds are centred.
        switch (cellAlign(col, row)) {
        case GridAlignRight: align = Qt::AlignRight; break;
        case GridAlignCenter: align = Qt::AlignHCenter; break;
        default: align = Qt::AlignLeft; break;
        }
        if (type.kind == GridCellKind::Static && type.vAlign == GridVAlignTop)
            align |= Qt::AlignTop;
        else if (type.kind == GridCellKind::Static && type.vAlign == GridVAlignBottom)
            align |= Qt::AlignBottom;
        else
            align |= Qt::AlignVCenter;
        return QVariant::fromValue(align);
    }
    default: return QVariant();
    }
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    if (role == Qt::CheckStateRole) {
        const bool want = value.toInt() == Qt::Checked;
        const bool have = cellAt(col, row).text == QLatin1String("1");
        // Qt passes the state it wants, while userToggleCheck only flips, so an equal state is
        // answered as done without a signal.
        return want == have || userToggleCheck(col, row);
    }
    if (role != Qt::EditRole)
        return false;
    return userSetCellText(col, row, value.toString());
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_cols)
        return Qt::NoItemFlags;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    // A locked cell can still be entered and selected; it only loses editing and ticking. Buttons
    // and static texts have no flag of their own.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (cellLock(col, row))
        return f;
    switch (typeEntry(col, row).type.kind) {
    case GridCellKind::Edit:
    case GridCellKind::Float:
    case GridCellKind::Combo:
    case GridCellKind::Date: f |= Qt::ItemIsEditable; break;
    case GridCellKind::Check: f |= Qt::ItemIsUserCheckable; break;
    default: break;
    }
    return f;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Section 0 across the top is cell (1, 0) and section 0 down the side is cell (0, 1), so
    // headers come from the same cells and the same displayText as the rest.
    const int col = orientation == Qt::Horizontal ? section + 1 : 0;
    const int row = orientation == Qt::Horizontal ? 0 : section + 1;
    if (col > m_cols || row > m_rows || section < 0)
        return QVariant();
    if (role == Qt::DisplayRole)
        return displayText(col, row);
    // A caption longer than its column runs on to the next line where the header row is tall
    // enough for it.
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment::fromInt(Qt::AlignCenter | Qt::TextWordWrap));
    return QVariant();
}

QString GridModel::columnLetters(int col) {
    QString letters;
    // Letters count from 1 and have no zero, hence the n - 1. Column 26 gives Z and ends; 27 gives
    // A, goes on with 1 and gives "AA"; 702 gives "ZZ". Column 0 gives an empty text.
    for (int n = col; n > 0; n = (n - 1) / 26)
        letters.prepend(QChar(u'A' + (n - 1) % 26));
    return letters;
}

}  // namespace pel
