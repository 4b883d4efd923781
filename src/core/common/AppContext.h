#pragma once

#include "core/common/CoRpt.h"
#include "core/common/ReportOutput.h"

#include <QString>

#include <memory>

namespace pel {

struct CodeListCache;
struct MasterCache;

// What the program keeps for the whole run: where it lives, its name and version, the card
// folder and the flags and caches shared between screens. main() fills one; each test makes its
// own in a temporary folder and installs it. No code finds files through the current directory.
class AppContext {
public:
    // The executable name the databases are stamped with (T_VER.F_APPNAME), independent of argv[0].
    static QString exeName() { return QStringLiteral("Pelvaro_09"); }
    // The title every message box carries unless it names another.
    static QString appTitle() { return QStringLiteral("ペルバロ"); }
    // The frame caption, also the name of the single-instance lock.
    static QString frameCaption() { return QStringLiteral("ペルバロ(ミルダ県)"); }
    static constexpr int versionMajor = PEL_VERSION_MAJOR;
    static constexpr int versionMinor = PEL_VERSION_MINOR;
    static constexpr int versionRevision = PEL_VERSION_REVISION;

    // programFolder: the folder of the executable (Kihon/, Xls/ and the INI files beside it).
    // dataFolder: where the program writes its own files; the program folder when it is
    // writable, otherwise the user's data folder. Empty means the program folder.
    explicit AppContext(QString programFolder, QString dataFolder = QString());
    ~AppContext();
    AppContext(const AppContext&) = delete;
    AppContext& operator=(const AppContext&) = delete;

    // The installed context; throws when none is installed.
    static AppContext& current();
    static bool hasCurrent();
    // Makes this context the current one; the previous one comes back when it is destroyed.
    void install();

    // Folder paths end with the native separator "/".
    const QString& programFolder() const { return m_programFolder; }
    const QString& dataFolder() const { return m_dataFolder; }
    // A file of the program folder that the program writes (QjSystem.ini, WindowPos.ini ...).
    QString writablePath(const QString& fileName) const { return m_dataFolder + fileName; }
    // A file that ships with the program: taken from the data folder when present there,
    // otherwise from beside the program.
    QString readablePath(const QString& fileName) const;

    const QString& cardFolder() const { return m_cardFolder; }
    void setCardFolder(const QString& folder) { m_cardFolder = folder; }

    // Set by the remaining-land screens before they open the differential sheet.
    bool zanchiMode() const { return m_zanchiMode; }
    void setZanchiMode(bool on) { m_zanchiMode = on; }

    // The report layer: a new report object for one print job, or none while no report layer is
    // registered (screens then keep their print tools disabled).
    void setReportFactory(CoRptFactory factory) { m_reportFactory = std::move(factory); }
    bool hasReport() const { return bool(m_reportFactory); }
    std::unique_ptr<CoRpt> createReport() const;

    // Where report jobs print, preview and write PDF files; none while no drawing layer is
    // registered (headless runs), and a job then ends as if its output had failed.
    void setReportOutput(std::shared_ptr<ReportOutput> output) { m_reportOutput = std::move(output); }
    ReportOutput* reportOutput() const { return m_reportOutput.get(); }

    // This run's temporary folder, standing for the program folder's "Temp": a folder of its own
    // inside the user's folder of the system's temporary folder, so that two running copies of
    // the program never see each other's files, removed when the context ends (at the end of the
    // run). A run holds a lock beside its folder for its life; making the folder first removes
    // those of runs that ended without removing theirs (a killed process), and never one whose
    // run still holds it. Made on first use, and again when the system's temporary folder moves.
    QString tempFolder() const;

    // The code lists of Code.Ini as loaded during this run.
    CodeListCache& codeLists();
    // The masters of Mst.MDB as last reloaded during this run. MasterCache is a record module's
    // type, so this member is defined beside it (MduTBL.cpp); the context only holds the cache.
    MasterCache& masterCaches();

private:
    QString m_programFolder;
    QString m_dataFolder;
    QString m_cardFolder;
    bool m_zanchiMode = false;
    CoRptFactory m_reportFactory;
    std::shared_ptr<ReportOutput> m_reportOutput;
    std::unique_ptr<CodeListCache> m_codeLists;
    // Shared so that the context can be destroyed without knowing the type: the deleter is bound
    // where the cache is made.
    std::shared_ptr<MasterCache> m_masterCaches;
    AppContext* m_previous = nullptr;
    bool m_installed = false;
};

// The folder of a path with a trailing "/", the empty text staying empty.
QString withTrailingSlash(const QString& folder);

}  // namespace pel
