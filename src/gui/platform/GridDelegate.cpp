/*
 * Draws the cells of a grid and runs the editors opened over them. Painting takes kind, colours
 * and borders from GridModel, and drawnText settles what fits for both the painted cell and its
 * tool tip. createEditor tags an editor with its cell and mode; refusal and eventFilter find the
 * cell again through that tag. A changed entry passes refusal before it is committed, and a
 * refused one stays open with its text. Qt counts rows and columns from 0 and the grid from 1,
 * hence the + 1 at each crossing.
 */
#include "gui/platform/GridDelegate.h"

#include "core/platform/grid/GridModel.h"
#include "gui/platform/GridView.h"
#include "gui/platform/NumberFit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>
#include <algorithm>

namespace pel {

namespace {

// Dynamic properties that createEditor sets on an editor, so that functions given just the widget
// can tell its cell and its mode.
const char* const kIndexProperty = "gridIndex";
const char* const kEditProperty = "gridEdit";

// Pixels between a cell's edge and its text, and the room a combo box's arrow takes.
constexpr int kTextMargin = 3;
// paint draws the arrow from 12 to 3 pixels left of the cell's right edge; text ending 14 pixels
// left of that edge stays clear of it.
constexpr int kComboArrowRoom = 14;

// A number as it is typed: a sign, digits and commas, one point. Full-width forms, which an
// input method left on types, turn into half-width ones as they come in.
class TypedNumberValidator : public QValidator {
public:
    explicit TypedNumberValidator(QObject* parent) : QValidator(parent) {}
    // Unfinished entries such as "-", "." or an empty text are already Acceptable, because each
    // part of the pattern is optional. A complete number is therefore not guaranteed here. The
    // length check also keeps the cursor position right, since the replaced text has as many
    // characters as the typed one.
    State validate(QString& input, int& /*pos*/) const override {
        const QString narrow = GridModel::typedNumberText(input);
        if (narrow.size() != input.size())
            return Invalid;  // a character with no one-character half-width form: no number
        // Compiled once and reused for later keystrokes. "1,234.5" and "-.5" match; "1.2.3", "1e5"
        // and a comma after the point do not.
        static const QRegularExpression pattern(
            QRegularExpression::anchoredPattern(QStringLiteral("[-+]?[0-9,]*\\.?[0-9]*")));
        if (!pattern.match(narrow).hasMatch())
            return Invalid;
        input = narrow;
        return Acceptable;
    }
};

// Gives null for an invalid index or a model of another class, which callers test before using the
// grid. The cast is needed because QModelIndex hands out its model as const.
GridModel* gridOf(const QModelIndex& index) {
    return qobject_cast<GridModel*>(const_cast<QAbstractItemModel*>(index.model()));
}

// The persistent index follows its cell when rows are inserted or removed. It comes back invalid
// when the cell is gone or the editor carries no tag.
QModelIndex indexOf(const QObject* editor) {
    return editor->property(kIndexProperty).value<QPersistentModelIndex>();
}

Qt::PenStyle penStyle(int lineStyle) {
    switch (lineStyle) {
    case GridLineDash: return Qt::DashLine;
    case GridLineDot: return Qt::DotLine;
    case GridLineDashDot: return Qt::DashDotLine;
    case GridLineDashDotDot: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

void drawBorders(QPainter* painter, const QRect& r, const GridBorder& border) {
    if (border.edges == 0)
        return;
    const QColor color = gridQColor(border.color);
    auto line = [&](GridBorderEdge edge, QPoint a, QPoint b) {
        const int style = border.style(edge);
        if (style == GridLineNone || style == 6)  // 6: blank line
            return;
        painter->setPen(QPen(color, 1, penStyle(style)));
        painter->drawLine(a, b);
    };
    // Inside the cell: the view draws its grid lines over whatever lies outside it.
    line(GridEdgeLeft, r.topLeft(), r.bottomLeft());
    line(GridEdgeTop, r.topLeft(), r.topRight());
    line(GridEdgeRight, r.topRight(), r.bottomRight());
    line(GridEdgeBottom, r.bottomLeft(), r.bottomRight());
}

}  // namespace

// An ordinary colour has red in its lowest byte: 0x00D77800 gives red 0x00, green 0x78 and blue
// 0xD7. For a system colour the low byte is an index into the fixed table below, so the result
// does not follow the desktop's theme.
QColor gridQColor(quint32 color) {
    if (!isSystemColor(color))
        return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
    switch (color & 0xFF) {
    case 0: return QColor(0xC8, 0xC8, 0xC8);   // scroll bars
    case 5: return QColor(0xFF, 0xFF, 0xFF);   // window background
    case 8: return QColor(0x00, 0x00, 0x00);   // window text
    case 13: return QColor(0x00, 0x78, 0xD7);  // highlight
    case 14: return QColor(0xFF, 0xFF, 0xFF);  // highlight text
    case 15: return QColor(0xF0, 0xF0, 0xF0);  // button face
    case 16: return QColor(0xA0, 0xA0, 0xA0);  // button shadow
    case 17: return QColor(0x6D, 0x6D, 0x6D);  // grey text
    case 18: return QColor(0x00, 0x00, 0x00);  // button text
    case 24: return QColor(0xFF, 0xFF, 0xE1);  // tool-tip background
    default: return QColor(0xF0, 0xF0, 0xF0);
    }
}

GridDelegate::GridDelegate(GridView* owner) : QStyledItemDelegate(owner), m_owner(owner) {}

// Paints in layers, and the order matters: background, selection tint, content, borders, then the
// frame of the active cell. A later layer would be hidden if it were drawn before the background
// fill.
void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const GridModel* grid = gridOf(index);
    if (!grid) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const GridCellType& type = grid->cellType(col, row);
    const QRect r = option.rect;
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QColor fore = gridQColor(grid->cellForeColor(col, row));

    painter->save();
    painter->setClipRect(r);
    painter->fillRect(r, gridQColor(grid->cellBackColor(col, row)));
    // Qt's selected state alone is not enough; the grid must have a selection or select whole
    // rows. The tint has an alpha of 60 out of 255, so the cell's own colour still shows through.
    if ((option.state & QStyle::State_Selected) && (grid->hasSelection() || grid->selectWholeRows()))
        painter->fillRect(r, QColor(0x00, 0x78, 0xD7, 60));

    const Qt::Alignment align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    switch (type.kind) {
    case GridCellKind::Check: {
        QStyleOptionButton box;
        const int size = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, widget);
        // Centred in a cell 40 pixels wide, a box of 13 starts 13 pixels from the left edge, the
        // odd pixel going to the right.
        const int x = type.centered ? r.left() + (r.width() - size) / 2 : r.left() + 3;
        box.rect = QRect(x, r.top() + (r.height() - size) / 2, size, size);
        // Just the exact text "1" is drawn as checked; an empty cell or "0" is drawn unchecked.
        box.state = QStyle::State_Enabled |
                    (grid->cellText(col, row) == QLatin1String("1") ? QStyle::State_On : QStyle::State_Off);
        style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
        break;
    }
    case GridCellKind::Button: {
        QStyleOptionButton button;
        button.rect = r.adjusted(1, 1, -1, -1);
        button.text = type.caption;
        button.state = QStyle::State_Enabled | QStyle::State_Raised;
        // The view tracks the pressed button; the delegate merely swaps the raised look for the
        // sunken one while that cell is held.
        if (m_owner->pressedButton() == index)
            button.state = QStyle::State_Enabled | QStyle::State_Sunken;
        button.palette = option.palette;
        button.palette.setColor(QPalette::ButtonText, fore);
        button.fontMetrics = option.fontMetrics;
        style->drawControl(QStyle::CE_PushButton, &button, painter, widget);
        break;
    }
    default: {
        // A locked combo cell gets no arrow. drawnText makes the same test before it reserves the
        // arrow's room, so the two conditions must change together.
        if (type.kind == GridCellKind::Combo && !grid->cellLock(col, row)) {
            QStyleOption arrow;
            arrow.rect = QRect(r.right() - 12, r.top() + (r.height() - 10) / 2, 10, 10);
            arrow.state = QStyle::State_Enabled;
            arrow.palette = option.palette;
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, widget);
        }
        int flags = int(align);
        // Wrapping is limited to static cells. drawnText exempts the same cells from its width
        // check, because their text may run over several lines.
        if (type.kind == GridCellKind::Static && type.wordWrap)
            flags |= Qt::TextWordWrap;
        painter->setPen(fore);
        painter->setFont(option.font);
        QRect where;
        // Measured with the font just given to the painter; another font would make the fit wrong.
        // The text that comes back may be marks in place of a number, and the rectangle may be
        // wider than the usual one.
        const QString text = drawnText(index, r, QFontMetrics(option.font), &where);
        painter->drawText(where, flags, text);
        break;
    }
    }
    drawBorders(painter, r, grid->cellBorder(col, row));
    // Comes last so that borders do not cover it. The inset of one pixel keeps the two-pixel frame
    // within the clip.
    if (col == grid->activeCol() && row == grid->activeRow()) {
        painter->setPen(QPen(QColor(0x20, 0x20, 0x20), 2));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(r.adjusted(1, 1, -1, -1));
    }
    painter->restore();
}

// Returns the text to draw, the rectangle for it and whether it is shown whole; both pointers may
// be null. A text that fits keeps the normal margins. A number that does not may use the margins
// as well, and failing that is replaced by marks. In a plain cell 60 pixels wide, room is 54 wide
// and wide is 58; with a combo arrow they are 43 and 45.
QString GridDelegate::drawnText(const QModelIndex& index, const QRect& cellRect, const QFontMetrics& metrics,
                                QRect* where, bool* whole) const {
    QRect dummyWhere;
    bool dummyWhole = true;
    where = where ? where : &dummyWhere;
    whole = whole ? whole : &dummyWhole;
    const QString text = index.data(Qt::DisplayRole).toString();
    *whole = true;
    const GridModel* grid = gridOf(index);
    QRect room = cellRect.adjusted(kTextMargin, 1, -kTextMargin, -1);
    if (!grid) {
        *where = room;
        return text;
    }
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const GridCellType& type = grid->cellType(col, row);
    QRect wide = cellRect.adjusted(1, 1, -1, -1);
    if (type.kind == GridCellKind::Combo && !grid->cellLock(col, row)) {
        room.setRight(cellRect.right() - kComboArrowRoom);
        wide.setRight(room.right());
    }
    *where = room;
    // Empty and wrapped texts count as whole, so they get neither marks nor the tool tip for cut
    // text.
    if (text.isEmpty() || (type.kind == GridCellKind::Static && type.wordWrap))
        return text;
    const Qt::Alignment align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    // The huge rectangle keeps the measurement from being limited by the cell; a text with line
    // breaks is measured by its widest line.
    const int width =
        metrics.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), int(align & Qt::AlignHorizontal_Mask), text).width();
    const NumberFit fit = numberFit(width, room.width(), wide.width());
    if (fit == NumberFit::Room)
        return text;
    // A right-aligned cell counts as a number whatever its kind. A number cut at the edge could
    // pass for another one, 1234567 for 234567, so marks take its place, while other text is
    // simply cut.
    const bool number = type.kind == GridCellKind::Float || (align & Qt::AlignRight);
    if (!number) {
        *whole = false;  // cut at the cell's edge, as any text
        return text;
    }
    if (fit == NumberFit::Inside) {
        *where = wide;
        return text;
    }
    *whole = false;
    return numberMarks(room.width(), metrics.horizontalAdvance(QLatin1Char('#')));
}

// Runs the same fit test as painting, and shows the full text when the cell shows it cut or as
// marks. Otherwise the base class handles the tip as usual.
bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                             const QModelIndex& index) {
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        bool whole = true;
        drawnText(index, option.rect, option.fontMetrics, nullptr, &whole);
        if (!whole) {
            QToolTip::showText(event->globalPos(), index.data(Qt::DisplayRole).toString(), view->viewport(),
                               option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// A null widget or one without the tag counts as Entry.
GridDelegate::EditorMode GridDelegate::editorMode(const QWidget* editor) {
    return editor && editor->property(kEditProperty).toBool() ? EditorMode::Edit : EditorMode::Entry;
}

// Builds the widget for the cell's kind, or returns null for a kind that has no editor. m_nextMode
// and m_openPopup are requests for the coming editor, which are used up here.
QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                    const QModelIndex& index) const {
    GridModel* grid = gridOf(index);
    if (!grid)
        return nullptr;
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const GridCellType& type = grid->cellType(col, row);
    QWidget* editor = nullptr;
    switch (type.kind) {
    case GridCellKind::Edit:
        if (type.multiLine) {
            auto* text = new QPlainTextEdit(parent);
            text->setFrameShape(QFrame::NoFrame);
            text->setTabChangesFocus(true);
            editor = text;
        } else {
            auto* line = new QLineEdit(parent);
            line->setFrame(false);
            // Without a positive limit the line edit keeps Qt's own default maximum.
            if (type.maxLength > 0)
                line->setMaxLength(type.maxLength);
            if (type.charSet == kGridCharSetDigits)
                line->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), line));
            editor = line;
        }
        break;
    case GridCellKind::Float: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setValidator(new TypedNumberValidator(line));
        editor = line;
        break;
    }
    case GridCellKind::Date: {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setMaxLength(10);
        editor = line;
        break;
    }
    case GridCellKind::Combo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(type.editable);
        combo->addItems(type.items);
        // Choosing an entry from the list is a finished edit.
        auto* self = const_cast<GridDelegate*>(this);
        connect(combo, &QComboBox::activated, self, [self, combo] {
            // Looked up when the user chooses, since rows may have moved or gone while the list
            // was open.
            const QModelIndex at = indexOf(combo);
            GridModel* g = gridOf(at);
            if (!g || !at.isValid())
                return;
            // A refused choice leaves the editor open and commits nothing.
            if (g->validateUserText(at.column() + 1, at.row() + 1, combo->currentText())) {
                emit self->commitData(combo);
                emit self->closeEditor(combo, QAbstractItemDelegate::NoHint);
            }
        });
        if (m_openPopup) {
            m_openPopup = false;
            // Queued because the view gives the editor its place and shows it after this function
            // returns; opened now, the list would belong to a widget not yet in position.
            QMetaObject::invokeMethod(combo, &QComboBox::showPopup, Qt::QueuedConnection);
        }
        editor = combo;
        break;
    }
    // The requested mode is dropped here too, or it would carry over to the next editor opened.
    default: m_nextMode = EditorMode::Entry; return nullptr;
    }
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        const Qt::Alignment align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
        // Takes the cell's own horizontal alignment, so the text does not jump sideways when
        // editing starts.
        line->setAlignment((align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
    }
    editor->setProperty(kIndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    editor->setProperty(kEditProperty, m_nextMode == EditorMode::Edit);
    // Edit mode holds for one editor; the next starts in Entry mode unless asked otherwise.
    m_nextMode = EditorMode::Entry;
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QString text = index.data(Qt::EditRole).toString();
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        line->setText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        QString shown = text;
        // editorText reverses this step. "A", CR LF, "B" is shown with LF alone and read back with
        // CR LF, so an untouched entry still compares equal to its cell and is not taken for a
        // change.
        shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        plain->setPlainText(shown);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // Filling the editor is no choice of the user's.
        const QSignalBlocker blocker(combo);
        // A text missing from the list gives -1, no selection; an editable combo then still shows
        // it through the next step.
        combo->setCurrentIndex(combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive));
        if (combo->isEditable())
            combo->setEditText(text);
    }
}

// False means that the editor is still open and the user has been told why. The commit goes before
// the close, because the view reads the text from the editor and closing discards it.
bool GridDelegate::commitAndClose(QWidget* editor) {
    const QString why = refusal(editor);
    if (!why.isEmpty()) {
        refuse(editor, why);
        return false;
    }
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

// An empty result means that nothing stands against leaving the editor. Unchanged text is not
// checked, so a cell that already holds a value the grid would refuse can be visited and left. An
// editor whose cell has gone is not held back either.
QString GridDelegate::refusal(QWidget* editor) const {
    const QModelIndex index = indexOf(editor);
    const GridModel* grid = gridOf(index);
    if (!grid || !index.isValid())
        return QString();
    const QString text = editorText(editor);
    if (text == index.data(Qt::EditRole).toString())
        return QString();
    return grid->refusalText(index.column() + 1, index.row() + 1, text);
}

void GridDelegate::refuse(QWidget* editor, const QString& why) {
    QApplication::beep();
    m_owner->showRefusal(editor, why);
}

QString GridDelegate::editorText(QWidget* editor) {
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        return line->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
        QString text = plain->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return text;
    }
    if (auto* combo = qobject_cast<QComboBox*>(editor))
        return combo->currentText();
    return QString();
}

// Unchanged text is not written, so merely opening and leaving a cell does not reach the model's
// setData.
void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    // A text the grid refuses leaves the cell as it was.
    if (editorText(editor) != index.data(Qt::EditRole).toString())
        model->setData(index, editorText(editor), Qt::EditRole);
}

void GridDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                        const QModelIndex& /*index*/) const {
    editor->setGeometry(option.rect);
}

bool GridDelegate::editorEvent(QEvent*, QAbstractItemModel*, const QStyleOptionViewItem&, const QModelIndex&) {
    // Clicks on check boxes and buttons are the view's: they raise the grid's events.
    return false;
}

// Sees an open editor's events before the editor does. True swallows the event; the base filter
// adds Qt's usual handling. Losing the focus and the keys that leave a cell both go through
// refusal first, so a refused text is not committed on either way.
bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::FocusOut) {
        // Another window taking the activation (a message, Alt+Tab away) leaves the entry as it
        // stands, as a number box leaves it: taken, or refused, as the cell is left or an act
        // takes it, and typed on in when the window is active again.
        if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        // Tested ahead of the base filter, which would commit and close without asking.
        const QString why = refusal(editor);
        if (why.isEmpty())
            return QStyledItemDelegate::eventFilter(object, event);  // commits and closes
        // The entry stays open with its text. Within the grid the press that took the focus
        // answers; to another field of the window the grid says why here.
        QWidget* now = QApplication::focusWidget();
        if (now && now->window() == editor->window() && !m_owner->isAncestorOf(now))
            refuse(editor, why);
        return true;
    }
    if (!editor || event->type() != QEvent::KeyPress)
        return QStyledItemDelegate::eventFilter(object, event);
    auto* key = static_cast<QKeyEvent*>(event);
    auto* line = qobject_cast<QLineEdit*>(editor);
    const bool several = qobject_cast<QPlainTextEdit*>(editor) != nullptr;
    const bool combo = qobject_cast<QComboBox*>(editor) != nullptr;
    // In Entry mode the arrow keys leave the cell; in Edit mode they move the caret within the
    // line. Multi-line and combo editors keep their arrow keys in both modes.
    const bool entry = line && editorMode(editor) == EditorMode::Entry;
    bool enter = false;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a multi-line entry a plain Enter finishes the cell, so a line break needs Ctrl, Shift
        // or Alt with it.
        if (several && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))) {
            static_cast<QPlainTextEdit*>(editor)->insertPlainText(QStringLiteral("\n"));
            return true;
        }
        enter = true;
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!entry)
            return QStyledItemDelegate::eventFilter(object, event);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (several || combo)
            return QStyledItemDelegate::eventFilter(object, event);
        if (line && !entry) {
            // One line: up and down take the caret to its start and end.
            const bool select = key->modifiers() & Qt::ShiftModifier;
            if (key->key() == Qt::Key_Up)
                line->home(select);
            else
                line->end(select);
            return true;
        }
        break;
    case Qt::Key_Escape:
        // Closes without a commit, so the cell keeps the text it had; the message goes too, as the
        // entry it speaks of is gone.
        m_owner->hideRefusal();
        emit closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        return true;
    default: return QStyledItemDelegate::eventFilter(object, event);
    }

    // Reached by the keys that leave the cell: Enter, Tab, Backtab, and the arrows of a
    // single-line editor in Entry mode.
    const QModelIndex index = indexOf(editor);
    if (!gridOf(index) || !index.isValid())
        return QStyledItemDelegate::eventFilter(object, event);
    const QString why = refusal(editor);
    if (!why.isEmpty()) {
        // Refused (out of range, not in the list, too long …): the user corrects it or leaves with Esc.
        refuse(editor, why);
        return true;
    }
    if (editorText(editor) != index.data(Qt::EditRole).toString())
        emit commitData(editor);
    // NoHint keeps the view from moving on its own; the move follows below, once the editor has
    // been closed.
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (enter) {
        m_owner->enterMove();
    } else {
        // The key goes on to the grid, which moves (or, with Shift, extends the block) as it would
        // without an editor.
        bool handled = false;
        m_owner->cellKey(key, &handled);
    }
    // Swallowed even when the grid made nothing of the key, since the editor it was typed into is
    // closing.
    return true;
}

}  // namespace pel
