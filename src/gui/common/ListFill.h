#pragma once

#include "core/common/ListEntry.h"

#include <QList>

class QComboBox;
class QListWidget;

namespace pel {

// How the list fillers put their entries into a control: each entry's code goes into
// Qt::UserRole (its item data). With clearFirst the entries replace what the control held and
// nothing is selected afterwards; otherwise they are appended and a combo box keeps its
// selection. Filling raises no selection signal: it is not the user choosing. A null control is
// left alone.
void fillList(QComboBox* obList, const QList<ListEntry>& entries, bool clearFirst);
void fillList(QListWidget* obList, const QList<ListEntry>& entries, bool clearFirst);

}  // namespace pel
