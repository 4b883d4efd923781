#pragma once

#include <QColor>
#include <QStyledItemDelegate>

namespace pel {

class GridView;
class GridModel;

// The colour a grid colour value stands for: 0x00BBGGRR, or a system colour as the desktop the
// program's screens were designed on shows it (window white, button face light grey, grey text
// dark grey …), so that the designed colour pairs stay readable.
QColor gridQColor(quint32 color);

// Draws the cells of a GridView by their type (text, number, static text, check box, combo box,
// button, date) with their colours, alignment and borders, and makes the editors of the cells
// that take typing: a line (or several-line) editor with the cell's length and character set, a
// number editor (which reads full-width digits, signs and point as half-width ones), a combo box
// with the cell's entries.
//
// A line editor works in one of two ways, as in spreadsheets. An entry, begun by typing over the
// cell, replaces its text; the arrow keys end it and move on. An edit (F2, a double click) keeps
// the text with the caret at its end, and the arrow keys move the caret. Enter and Tab end
// either. A text the grid refuses keeps the editor open whatever tries to end it (keys, a click
// elsewhere, the focus leaving the grid): the grid beeps and says why beside the cell; Escape
// gives the cell back its old value.
//
// A number, or any right-aligned text, that does not fit its cell is drawn whole over the
// cell's margins when it fits there, else as a row of "#": never a part of a number. A text that
// does not show whole gives it in the cell's tool tip.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    enum class EditorMode { Entry, Edit };

    explicit GridDelegate(GridView* owner);

    // Whether the next combo box editor opens its list at once (a click on the cell, F4, Alt+Down).
    void openPopupOnce(bool on = true) { m_openPopup = on; }
    // How the next editor works (it goes back to an entry once one is made).
    void setNextMode(EditorMode mode) { m_nextMode = mode; }
    static EditorMode editorMode(const QWidget* editor);

    // The text the cell shows in a cell rectangle of that size, and where it is drawn: the text
    // itself, or the row of "#" standing for a number that does not fit. *whole tells whether
    // the whole text shows.
    QString drawnText(const QModelIndex& index, const QRect& cellRect, const QFontMetrics& metrics,
                      QRect* where = nullptr, bool* whole = nullptr) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // Hands the editor's text to the grid and closes the editor; a text the grid refuses keeps
    // the editor open, beeps and says why (False).
    bool commitAndClose(QWidget* editor);

    // The text an editor holds, as the grid would store it.
    static QString editorText(QWidget* editor);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    // Why the grid refuses the editor's text; empty when the text is unchanged or taken.
    QString refusal(QWidget* editor) const;
    void refuse(QWidget* editor, const QString& why);

    GridView* m_owner;
    mutable bool m_openPopup = false;
    mutable EditorMode m_nextMode = EditorMode::Entry;
};

}  // namespace pel
