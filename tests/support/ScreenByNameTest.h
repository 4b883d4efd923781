#pragma once

#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "support/TestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

namespace pel::test {

// A test of a working screen that is opened by name from a caller window, as the hub and the
// other screens open it: the caller hides itself before Disp, and the screen shows it again when
// it closes. The screen still open when the test ends is unloaded.
template <class Form>
class ScreenByNameTest : public AppTest {
protected:
    void TearDown() override {
        if (screen)
            UnloadFormEx(screen);
        deleteUnloaded();
        AppTest::TearDown();
    }

    // Creates the form of the name while the caller is on show, hides the caller and calls Disp;
    // answers the screen, null when Disp unloaded it again.
    Form* openByName(const QString& formName, const QString& szPath, const QVariantList& vArgs = {}) {
        caller.show();
        QWidget* form = CreateFormByName(formName);
        screen = qobject_cast<Form*>(form);
        caller.hide();
        callDisp(form, &caller, szPath, vArgs);
        deleteUnloaded();
        return screen;
    }
    // Forms that were unloaded are deleted once the event loop runs; this runs that part of it.
    static void deleteUnloaded() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Clicks the screen's tool of the id.
    void click(const QString& id) { screen->tools().action(id)->trigger(); }
    void click(const char* id) { click(QString::fromUtf8(id)); }

    QWidget caller;
    QPointer<Form> screen;
};

}  // namespace pel::test
