#include "core/common/AppContext.h"

#include "core/common/MduCode.h"
#include "core/platform/VbError.h"
#include "core/platform/profile/UserSettings.h"
#include "core/platform/prompt/Prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSet>
#include <QStandardPaths>

#include <map>
#include <memory>
#include <unistd.h>

namespace pel {

namespace {
AppContext* g_current = nullptr;
}

// A run's temporary folder, "<pid>-<random>" in the user's folder, beside its lock
// "<pid>-<random>.lock", which the run holds while it lives (QLockFile: the process id and a lock
// the system drops when the process ends, however it ends).
class RunTempFolder {
public:
    explicit RunTempFolder(const QString& base) {
        removeEndedRuns(base);
        for (int attempt = 0; attempt < 8 && !m_lock; ++attempt) {
            const QString name = QStringLiteral("%1-%2")
                                     .arg(QCoreApplication::applicationPid())
                                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            auto lock = std::make_unique<QLockFile>(base + name + QStringLiteral(".lock"));
            lock->setStaleLockTime(0);
            if (lock->tryLock(0)) {
                m_lock = std::move(lock);
                m_path = base + name + QLatin1Char('/');
            }
        }
        // Without a lock (a temporary folder that cannot be written) the run still has a path.
        if (m_path.isEmpty())
            m_path = base + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('/');
    }
    ~RunTempFolder() {
        // The folder before its lock: while the lock stands, no other run touches the folder.
        QDir(m_path).removeRecursively();
    }
    RunTempFolder(const RunTempFolder&) = delete;
    RunTempFolder& operator=(const RunTempFolder&) = delete;

    const QString& path() const { return m_path; }

private:
    // Removes the folders (and lone locks) of runs whose lock no living run holds.
    static void removeEndedRuns(const QString& base) {
        QSet<QString> runs;
        const QString lockSuffix = QStringLiteral(".lock");
        for (const QFileInfo& entry : QDir(base).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
            if (entry.isDir() && !entry.isSymLink())
                runs.insert(entry.fileName());
            else if (entry.fileName().endsWith(lockSuffix))
                runs.insert(entry.fileName().chopped(lockSuffix.size()));
        }
        for (const QString& run : runs) {
            QLockFile lock(base + run + lockSuffix);
            lock.setStaleLockTime(0);
            if (!lock.tryLock(0))
                continue;
            QDir(base + run).removeRecursively();
            lock.unlock();
        }
    }

    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};

namespace {

// The temporary folders of each living context, by the system's temporary folder they were made
// in; a context's go when it ends.
std::map<const AppContext*, std::map<QString, std::unique_ptr<RunTempFolder>>>& runTempFolders() {
    static std::map<const AppContext*, std::map<QString, std::unique_ptr<RunTempFolder>>> folders;
    return folders;
}

}  // namespace

QString withTrailingSlash(const QString& folder) {
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder;
    return folder + QLatin1Char('/');
}

AppContext::AppContext(QString programFolder, QString dataFolder)
    : m_programFolder(withTrailingSlash(QDir::cleanPath(programFolder))),
      m_dataFolder(dataFolder.isEmpty() ? m_programFolder : withTrailingSlash(QDir::cleanPath(dataFolder))) {}

AppContext::~AppContext() {
    runTempFolders().erase(this);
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
    const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    // The user's folder, named by the numeric user id so that no outside text shapes the path.
    const QString user =
        withTrailingSlash(base) + exeName() + QLatin1Char('-') + QString::number(::getuid()) + QLatin1Char('/');
    QDir().mkpath(user);
    std::unique_ptr<RunTempFolder>& run = runTempFolders()[this][user];
    if (!run)
        run = std::make_unique<RunTempFolder>(user);
    QDir().mkpath(run->path());
    return run->path();
}

}  // namespace pel
