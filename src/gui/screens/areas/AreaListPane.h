#pragma once

#include "core/areas/AreaList.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

namespace pel {

class Database;

// What the list holds: the neighbourhood areas (AreaListKind()) unless a screen lists other rows
// of the case (the similar areas of the outline screen).
struct AreaListKindDef {
    QString title;           // the title panel above the list
    QStringList headers;     // the columns, the first being the item text
    QList<qint32> widths;    // twips; 0 hides the column
    bool sortable = true;    // a click on a column header sorts by it
    // The items in list order; raises a failed read, itemsRead then holding what was read so far.
    std::function<QList<AreaListItem>(Database&, QList<AreaListItem>*)> load;
};
// The list of neighbourhood areas.
AreaListKindDef AreaListKind();

// The left pane of the area screens: the case's neighbourhood areas under a title, with the
// button "開く(&O)" (CsCmdOpen) and its guide below, and room for a screen's own buttons.
//
// The list (Lvw) is a report view of the five columns of AreaListHeaders (the first, the item
// text F_FUGOU, hidden), several items selectable at once, each item keyed F_CODE + "K". A click
// on an item enables "開く(&O)"; a double click on a selected item enables it and asks to open; a
// click on a column header sorts by that column (ascending, then toggling). The right button asks
// for the screen's edit menu. A screen may list other rows of the case instead (setListKind).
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
    // Makes the list one of another kind of rows (before it is loaded).
    void setListKind(const AreaListKindDef& kind);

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
    void fitColumns();

    AreaListKindDef m_kind;
    QVBoxLayout* m_box;
    QLabel* m_title;
    QTreeWidget* m_lvw;
    QPushButton* m_open;
};

}  // namespace pel
