/*
 * Keeps one process-wide open function; an open succeeds only for a valid address that the
 * installed function accepts.
 */
#include "core/platform/desktop/DesktopOpener.h"

namespace pel {

namespace {

// A function-local static is built on first use, whatever the start-up order.
DesktopOpenFunction& installed() {
    static DesktopOpenFunction opener;
    return opener;
}

}  // namespace

bool openWithDesktop(const QUrl& url) {
    const DesktopOpenFunction& opener = installed();
    return url.isValid() && opener && opener(url);
}

bool hasDesktopOpener() { return bool(installed()); }

DesktopOpenFunction setDesktopOpener(DesktopOpenFunction opener) {
    DesktopOpenFunction previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}

}  // namespace pel
