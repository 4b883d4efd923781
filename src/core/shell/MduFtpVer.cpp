/*
 * Tells whether the running program is older than the version published on a host.
 * CheckVersionFile drives the check: it downloads the version file, reads the newest version text
 * back from the stored copy, builds the program's own text from its build constants and compares
 * the two. Data passes from download to reading through the file on disk, so ReadVersionKey also
 * works later, on whatever the last successful download left. The failure flag is shared state
 * that CheckVersionFile alone writes, so VersionDownloadFailed has meaning only after it.
 */
#include "core/shell/MduFtpVer.h"

#include "core/common/AppContext.h"
#include "core/common/MduMain.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/records/MduPelvaro.h"

#include <QFileInfo>
#include <QSaveFile>

namespace pel {

namespace {

bool g_downloadFailed = false;

QString versionFilePath() {
    return AppContext::current().writablePath(kVersionFileName);
}

}  // namespace

QString FileVersionText(quint32 lnFileVersionMS, quint32 lnFileVersionLS) {
    const quint32 major = lnFileVersionMS >> 16;
    const quint32 minor = lnFileVersionMS & 0xFFFFu;
    // Padding keeps text order equal to number order: unpadded, "2026.9" would sort after
    // "2026.10", as "9" follows "1".
    return QString::number(major) + QLatin1Char('.') + Format(QVariant(qlonglong(minor)), QStringLiteral("00")) +
           QLatin1Char('.') + Format(QVariant(qlonglong(lnFileVersionLS)), QStringLiteral("00"));
}

QString ExeFileVersion(const QString& szExePath) {
    try {
        QString name = GetFileName(szExePath);
        if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
            name.chop(4);
        if (name.isEmpty() || QString::compare(name, AppContext::exeName(), Qt::CaseInsensitive) != 0)
            return QString();
        // Packs the numbers as FileVersionText unpacks them: 2026 and 1 give 0x07EA0001, which
        // comes apart again as "2026" and "01".
        const quint32 ms = (quint32(AppContext::versionMajor) << 16) | (quint32(AppContext::versionMinor) & 0xFFFFu);
        return FileVersionText(ms, quint32(AppContext::versionRevision));
    } catch (...) {
        return QString();
    }
}

QUrl VersionFileUrl(const QString& szHost) {
    const QString host = szHost.trimmed();
    if (host.isEmpty())
        return QUrl();
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    // The host may carry a port ("example.jp:8443").
    url.setAuthority(host, QUrl::StrictMode);
    url.setPath(QStringLiteral("/VerCheck/") + kVersionFolderName + QLatin1Char('/') + kVersionFileName);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return QUrl();
    return url;
}

bool DownloadVersionFile() {
    const QUrl url = VersionFileUrl(GetVerCheckHost());
    return url.isValid() && DownloadVersionFile(url);
}

bool DownloadVersionFile(const QUrl& url, const http::HttpOptions& options) {
    try {
        const http::HttpResult result = http::get(url, options);
        if (!result.ok())
            return false;
        // Replaced whole: a shorter file leaves nothing of the older one, a failed write leaves it.
        QSaveFile file(versionFilePath());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        if (file.write(result.body) != result.body.size()) {
            file.cancelWriting();
            return false;
        }
        return file.commit();
    } catch (...) {
        return false;
    }
}

QString ReadVersionKey(const QString& szSection, const QString& szKey) {
    try {
        return ReadIni(szSection, szKey, versionFilePath());
    } catch (...) {
        return QString();
    }
}

bool CheckVersionFile(const QString& szProductCode, const QString& szExePath, bool bManual) {
    g_downloadFailed = false;
    try {
        // A failed download ends the check here, so an older stored file is not compared.
        if (!DownloadVersionFile()) {
            g_downloadFailed = true;
            return false;
        }
        const QString newest = Trim(ReadVersionKey(szProductCode, bManual ? QStringLiteral("2") : QStringLiteral("1")));
        const QString current = Trim(ExeFileVersion(szExePath));
        // An empty current text would sort before every version and so report an update.
        if (newest.isEmpty() || current.isEmpty())
            return false;
        // "2026.01.00" against "2026.02.00" gives True; equal texts give 0 and so False.
        return QString::compare(current, newest, Qt::CaseSensitive) < 0;
    } catch (...) {
        return false;
    }
}

bool VersionDownloadFailed() {
    return g_downloadFailed;
}

QString VersionMessageText(const QString& szMessage) {
    QString text = szMessage;
    return text.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

}  // namespace pel
