#include "support/DesktopBoxes.h"

#include <QApplication>
#include <QTemporaryFile>
#include <gtest/gtest.h>

// GUI tests need one application object for the whole run. They run offscreen, on a screen of
// 1024×768, the smallest the program is used on; or, started with QT_QPA_PLATFORM=xcb on an X11
// desktop of that size (tests/scripts/on-x11-desktop.sh), on the desktop, where windows are
// activated by the window manager, and every message box the tests answer is shown as a window of
// its own that takes the activation while it stands, as the program's do.
int main(int argc, char** argv) {
    QTemporaryFile screens;
    const bool desktop = qgetenv("QT_QPA_PLATFORM") == "xcb";
    if (desktop) {
        pel::test::BoxesAsOnTheDesktop::always();
    } else if (screens.open()) {
        screens.write(R"({"screens": [{"name": "1024x768", "x": 0, "y": 0, "width": 1024, "height": 768,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screens.fileName()));
    } else {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
