/*
 * Fills combo boxes and list widgets from text and code pairs, with the control's signals blocked
 * until the function returns.
 */
#include "gui/common/ListFill.h"

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace pel {

void fillList(QComboBox* obList, const QList<ListEntry>& entries, bool clearFirst) {
    if (!obList)
        return;
    const QSignalBlocker quiet(obList);
    const int selected = clearFirst ? -1 : obList->currentIndex();
    if (clearFirst)
        obList->clear();
    for (const ListEntry& e : entries)
        obList->addItem(e.text, e.code);
    // Qt selects row 0 when items go into an empty combo, so the index is put back: -1 stays -1, 2
    // stays 2.
    obList->setCurrentIndex(selected);
}

void fillList(QListWidget* obList, const QList<ListEntry>& entries, bool clearFirst) {
    if (!obList)
        return;
    const QSignalBlocker quiet(obList);
    if (clearFirst)
        obList->clear();
    for (const ListEntry& e : entries) {
        auto* item = new QListWidgetItem(e.text);
        item->setData(Qt::UserRole, e.code);
        obList->addItem(item);
    }
}

}  // namespace pel
