#include "support/DesktopBoxes.h"

#include <QApplication>
#include <QByteArray>
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

namespace {

// The offscreen screen the tests run on, as the platform's configuration file.
constexpr char kScreens[] = R"({"screens": [{"name": "1024x768", "x": 0, "y": 0, "width": 1024, "height": 768,
                                  "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

// The configuration as a file without a name in any folder, reached through its descriptor: its
// path is plain ASCII whatever the temporary folder is called (Qt reads the platform's setting as
// Latin-1 and splits it at every ":"), and nothing of it stays on disk however the run ends.
// Empty when the system makes no such file.
QByteArray screensFile() {
    const int fd = ::memfd_create("pelvaro-screens", MFD_CLOEXEC);
    if (fd < 0)
        return {};
    const ssize_t size = ssize_t(sizeof kScreens - 1);
    if (::write(fd, kScreens, size_t(size)) != size) {
        ::close(fd);
        return {};
    }
    // Left open for the life of the run (the platform reads it when the application starts), and to
    // this process alone: closed in what the tests start.
    return "/proc/self/fd/" + QByteArray::number(fd);
}

}  // namespace

// GUI tests need one application object for the whole run. They run offscreen, on a screen of
// 1024×768, the smallest the program is used on; or, started with QT_QPA_PLATFORM=xcb on an X11
// desktop of that size (tests/scripts/on-x11-desktop.sh), on the desktop, where windows are
// activated by the window manager, and every message box the tests answer is shown as a window of
// its own that takes the activation while it stands, as the program's do.
int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM") == "xcb") {
        pel::test::BoxesAsOnTheDesktop::always();
    } else {
        const QByteArray screens = screensFile();
        qputenv("QT_QPA_PLATFORM", screens.isEmpty() ? "offscreen" : "offscreen:configfile=" + screens);
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
