#pragma once

#include <QUrl>

#include <functional>

namespace pel {

// Files and web addresses are opened for the user with the desktop's handler, never through a
// command interpreter. The core library cannot reach the desktop itself: the program installs
// the handler at start-up, the window library's openExternal opens through the same seat, and
// tests install a function of their own to see what would have been opened.
//
//     if (!openWithDesktop(QUrl::fromLocalFile(szPath))) ...

using DesktopOpenFunction = std::function<bool(const QUrl&)>;

// Opens the address through the installed function. False when the address is not valid, when
// nothing is installed, or when the handler could not open it.
bool openWithDesktop(const QUrl& url);
// True while a function is installed.
bool hasDesktopOpener();
// Installs the function (empty: none); returns the one installed before.
DesktopOpenFunction setDesktopOpener(DesktopOpenFunction opener);

}  // namespace pel
