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
// number editor, a combo box with the cell's entries. Enter, Tab and the up and down keys commit
// the text when the grid takes it and move on; a text the grid refuses keeps the editor open.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit GridDelegate(GridView* owner);

    // The next combo box editor opens its list at once (a click on the cell).
    void openPopupOnce() { m_openPopup = true; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Hands the editor's text to the grid (which may refuse it) and closes the editor.
    void commitAndClose(QWidget* editor);

    // The text an editor holds, as the grid would store it.
    static QString editorText(QWidget* editor);

protected:
    bool eventFilter(QObject* editor, QEvent* event) override;

private:
    GridView* m_owner;
    mutable bool m_openPopup = false;
};

}  // namespace pel
