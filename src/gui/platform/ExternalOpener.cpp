#include "gui/platform/ExternalOpener.h"

#include <QDesktopServices>

namespace pel {

namespace {

ExternalOpenFunction& installed() {
    static ExternalOpenFunction opener;
    return opener;
}

}  // namespace

bool openExternal(const QUrl& url) {
    if (!url.isValid())
        return false;
    const ExternalOpenFunction& opener = installed();
    return opener ? opener(url) : QDesktopServices::openUrl(url);
}

ExternalOpenFunction setExternalOpener(ExternalOpenFunction opener) {
    ExternalOpenFunction previous = std::move(installed());
    installed() = std::move(opener);
    return previous;
}

}  // namespace pel
