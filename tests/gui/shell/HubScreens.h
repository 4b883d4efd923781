#pragma once

#include "gui/screens/editors/FrmHijunSettei.h"
#include "gui/shell/FrmFileSelect.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace pel::test {

// Selects the folder's node in the hub's folder tree, as the user's click on it does.
inline void selectHubFolder(FrmFileSelect& hub, const QString& folder) {
    QTreeWidget* tree = hub.findChild<QTreeWidget*>(QStringLiteral("Tvw"));
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (QDir((*it)->data(0, Qt::UserRole).toString()) == QDir(folder))
            tree->setCurrentItem(*it);
}

// The shown top-level form of the class, as a hub entry opens it; null when there is none.
template <class Form>
Form* shownTopLevelForm() {
    Form* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<Form*>(w); f && f->isVisible())
            found = f;
    return found;
}

// Shows the hub with the case folder's entries, as opening the folder from the tree does.
inline void showHubCase(FrmFileSelect& hub, const QString& folder) {
    hub.Disp();
    hub.ShowFolder(folder, 1);
}

// Clicks the hub's entry and answers the shown form of the class, top-level or inside the frame;
// null when none is shown.
template <class Form>
Form* clickHubEntry(FrmFileSelect& hub, int entry) {
    hub.sspMenuClick(entry);
    Form* found = nullptr;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* f = qobject_cast<Form*>(w); f && f->isVisible())
            found = f;
    return found;
}

// Opens the calculation-settings screen's first setting found, as the user's search and choice do.
inline void openFirstSetting(QWidget& screen) {
    auto& settei = static_cast<FrmHijunSettei&>(screen);
    settei.Search();
    ASSERT_GT(settei.list()->topLevelItemCount(), 0);
    settei.list()->setCurrentItem(settei.list()->topLevelItem(0));
    settei.OpenSelected();
}

}  // namespace pel::test
