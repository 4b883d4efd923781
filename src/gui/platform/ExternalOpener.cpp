/*
 * Sends files and addresses through one replaceable function held by the core library, falling
 * back to QDesktopServices while none is installed.
 */
#include "gui/platform/ExternalOpener.h"

#include "core/platform/desktop/DesktopOpener.h"
#include "core/platform/prompt/Prompter.h"

#include <QDesktopServices>

namespace pel {

bool openExternal(const QUrl& url) {
    // An empty QUrl is invalid too, so an empty path ends here.
    if (!url.isValid())
        return false;
    // The core library's seat: what the program or a test installed there answers for both.
    return hasDesktopOpener() ? openWithDesktop(url) : QDesktopServices::openUrl(url);
}

void openSavedFile(const QString& path) {
    if (openExternal(QUrl::fromLocalFile(path)))
        return;
    const QString crlf = QStringLiteral("\r\n");
    MsgBox(QStringLiteral("次のファイルを保存しました。") + crlf + crlf + path + crlf + crlf +
               QStringLiteral("このファイルを開くプログラムが見つからないため、ファイルを開けませんでした。"),
           vbInformation);
}

void installDesktopOpener() {
    // Calls QDesktopServices directly; openExternal would lead straight back to this function.
    setDesktopOpener([](const QUrl& url) { return QDesktopServices::openUrl(url); });
}

ExternalOpenFunction setExternalOpener(ExternalOpenFunction opener) { return setDesktopOpener(std::move(opener)); }

}  // namespace pel
