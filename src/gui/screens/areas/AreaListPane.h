#pragma once

#include "core/areas/AreaList.h"

#include <QList>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace pel {

class Database;

// The left pane of the area screens: the case's neighbourhood areas under a title, with the
// button "開く(&O)" (CsCmdOpen) and its guide below, and room for a screen's own buttons.
//
// The list (Lvw) is a report view of the five columns of AreaListHeaders (the first, the item
// text F_FUGOU, hidden), several items selectable at once, each item keyed F_CODE + "K". A click
// on an item enables "開く(&O)"; a double click on a selected item enables it and asks to open; a
// click on a column header sorts by that column (ascending, then toggling). The right button asks
// for the screen's edit menu.
//
// "The area to open" is the last selected item in list order, "the first selected" the first;
// selected codes always come in list order (as the list is sorted at the time).
class AreaListPane : public QWidget {
    Q_OBJECT
public:
    explicit AreaListPane(QWidget* parent = nullptr);

    QTreeWidget* list() const { return m_lvw; }
    QPushButton* openButton() const { return m_open; }
    // A button of the screen's own below "開く(&O)", with its guide text under it.
    QPushButton* addButton(const QString& objectName, const QString& caption, const QString& guide);

    // Fills the list from the case database ("一覧を読み込んでいます。" in the status bar, busy
    // pointer). A failed read shows "エラー番号：" + number + " " + description (critical) and
    // keeps the items read so far.
    void load(Database& obDB);
    // Adds one item at the end of the list (selected: not changed).
    void addItem(const AreaListItem& item);
    // The item of the code; null when the list has none.
    QTreeWidgetItem* item(qint32 code) const;
    // Sets the item's shown columns (0 the item text); a code not listed changes nothing.
    void setColumn(qint32 code, int column, const QString& text);
    // Removes the items of the codes.
    void removeCodes(const QList<qint32>& codes);

    int count() const;
    // The codes of the selected items in list order.
    QList<qint32> selectedCodes() const;
    // The last selected item in list order (0 when none is selected).
    qint32 codeToOpen() const;
    // The first selected item in list order (0 when none is selected).
    qint32 firstSelectedCode() const;

    // "すべて選択", "選択の切り替え", "選択の解除" (the last also disables "開く(&O)").
    void selectAll();
    void invertSelection();
    void clearSelection();
    // Deselects every item, then selects the item of the code.
    void selectOnly(qint32 code);

signals:
    // "開く(&O)" pressed, or a double click on a selected item.
    void openRequested();
    // The right mouse button on the list, at a global position.
    void menuRequested(const QPoint& globalPos);

private:
    QList<QTreeWidgetItem*> itemsInOrder() const;

    QVBoxLayout* m_box;
    QTreeWidget* m_lvw;
    QPushButton* m_open;
};

}  // namespace pel
