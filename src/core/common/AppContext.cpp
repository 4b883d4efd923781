#include "core/common/AppContext.h"

#include "core/common/MduCode.h"
#include "core/platform/VbError.h"
#include "core/platform/profile/UserSettings.h"
#include "core/platform/prompt/Prompter.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

namespace pel {

namespace {
AppContext* g_current = nullptr;
}

QString withTrailingSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

AppContext::AppContext(QString programFolder, QString dataFolder)
    : m_programFolder(withTrailingSlash(QDir::cleanPath(programFolder))),
      m_dataFolder(dataFolder.isEmpty() ? m_programFolder : withTrailingSlash(QDir::cleanPath(dataFolder))) {}

AppContext::~AppContext() {
    if (m_installed && g_current == this)
        g_current = m_previous;
}

AppContext& AppContext::current() {
    if (!g_current)
        throw VbError(vberr::ObjectNotSet, QStringLiteral("No application context is installed"));
    return *g_current;
}

bool AppContext::hasCurrent() {
    return g_current != nullptr;
}

void AppContext::install() {
    if (g_current == this)
        return;
    m_previous = g_current;
    g_current = this;
    m_installed = true;
    // The platform layer knows nothing of the program: it is told its title and name.
    setDefaultMessageTitle(appTitle());
    setUserSettingsApplication(exeName());
}

QString AppContext::readablePath(const QString& fileName) const {
    const QString own = m_dataFolder + fileName;
    if (m_dataFolder != m_programFolder && !QFileInfo::exists(own))
        return m_programFolder + fileName;
    return own;
}

CodeListCache& AppContext::codeLists() {
    if (!m_codeLists)
        m_codeLists = std::make_unique<CodeListCache>();
    return *m_codeLists;
}

std::unique_ptr<CoRpt> AppContext::createReport() const {
    return m_reportFactory ? m_reportFactory() : nullptr;
}

QString AppContext::tempFolder() const {
    QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // One folder per user, named by the numeric user id so that no outside text shapes the path.
    QString folder =
        withTrailingSlash(base) + exeName() + QLatin1Char('-') + QString::number(::getuid()) + QLatin1Char('/');
    QDir().mkpath(folder);
    return folder;
}

}  // namespace pel
