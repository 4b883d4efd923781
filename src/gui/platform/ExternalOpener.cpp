#include "gui/platform/ExternalOpener.h"

#include "core/platform/desktop/DesktopOpener.h"

#include <QDesktopServices>

namespace pel {

bool openExternal(const QUrl& url) {
    if (!url.isValid())
        return false;
    // The core library's seat: what the program or a test installed there answers for both.
    return hasDesktopOpener() ? openWithDesktop(url) : QDesktopServices::openUrl(url);
}

void installDesktopOpener() {
    setDesktopOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

ExternalOpenFunction setExternalOpener(ExternalOpenFunction opener) { return setDesktopOpener(std::move(opener)); }

}  // namespace pel
