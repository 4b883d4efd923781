#pragma once

#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/shell/FrmFileSelect.h"
#include "gui/shell/HubScreens.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/HubRoot.h"
#include "support/TestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace pel::test {

// The hub's entry, clicked on a case of one area, shows the area screen inside the frame in place of
// the hub; its "back to the menu" tool unloads it and shows the hub again, with no message on the way.
// The program's forms registered, a hub root holding the case "道路改良" of one area; answers the
// case folder.
inline QString makeHubCaseOfOneArea(TestApp& app) {
    RegisterProgramForms();
    const QString root = app.path(QStringLiteral("Dat"));
    makeHubRoot(root);
    const QString path = root + QStringLiteral("/道路改良");
    CaseFolder folder(path);
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    folder.addArea(1);
    return path;
}

template <class Form>
void expectHubEntryOpensAndReturns(int entry) {
    TestApp app;
    const QString path = makeHubCaseOfOneArea(app);
    MDIFormMain frame;
    frame.show();
    auto* hub = new FrmFileSelect;
    showHubCase(*hub, path);
    QPointer<Form> screen = clickHubEntry<Form>(*hub, entry);
    ASSERT_FALSE(screen.isNull());
    EXPECT_TRUE(frame.isAncestorOf(screen));
    EXPECT_TRUE(screen->isVisible());
    EXPECT_FALSE(hub->isVisible());
    EXPECT_EQ(screen->pane().count(), 1);
    screen->tools().action(QStringLiteral("ID_FILE_HOME"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(screen.isNull());
    EXPECT_TRUE(hub->isVisible());
    EXPECT_TRUE(app.prompter().boxes().isEmpty());
}

}  // namespace pel::test
