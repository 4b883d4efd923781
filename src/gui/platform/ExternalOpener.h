#pragma once

#include <QUrl>

#include <functional>

namespace pel {

// Files and web addresses are opened with the desktop's handler (QDesktopServices), never through a
// command interpreter. Every such opening of the program goes through openExternal, so tests can
// put a function of their own in its place and see what would have been opened. The seat is the
// core library's (openWithDesktop), so what core code opens goes the same way.

// Opens the address (a file: QUrl::fromLocalFile; a web page: an http(s) address). False when
// nothing could be opened.
bool openExternal(const QUrl& url);

// Opens a file the program has just saved (a workbook of a print job) with the desktop's program
// for it; where nothing opens it, tells the user in a box where the file is.
void openSavedFile(const QString& path);

// Puts the desktop's handler into the core library's seat; the program does this once at start-up.
void installDesktopOpener();

// Installs a function answering in place of the desktop (empty: the desktop again); returns the
// one installed before.
using ExternalOpenFunction = std::function<bool(const QUrl&)>;
ExternalOpenFunction setExternalOpener(ExternalOpenFunction opener);

// Keeps an opener installed for a scope and puts the previous one back.
class ExternalOpenerScope {
public:
    explicit ExternalOpenerScope(ExternalOpenFunction opener) : m_previous(setExternalOpener(std::move(opener))) {}
    ~ExternalOpenerScope() { setExternalOpener(std::move(m_previous)); }
    ExternalOpenerScope(const ExternalOpenerScope&) = delete;
    ExternalOpenerScope& operator=(const ExternalOpenerScope&) = delete;

private:
    ExternalOpenFunction m_previous;
};

}  // namespace pel
