#include "core/common/AppContext.h"
#include "core/platform/desktop/HeapSettings.h"
#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/GridWorkbook.h"
#include "core/reports/form6/Form6Report.h"
#include "gui/platform/ExternalOpener.h"
#include "gui/platform/QtPrompter.h"
#include "gui/platform/QtTranslation.h"
#include "gui/reports/QtReportOutput.h"
#include "gui/shell/MDIFormMain.h"
#include "gui/shell/MduStartUpGui.h"
#include "gui/shell/ProgramForms.h"

#include <QApplication>
#include <QDateTime>

int main(int argc, char* argv[]) {
    pel::settleHeapForScreens();
    QApplication application(argc, argv);
    // Qt's own buttons and dialogs speak the program's language, and write dates and sizes as it
    // does, whatever the system's language and locale.
    pel::installQtJapanese();
    QApplication::setOrganizationName(QStringLiteral("Brenvik"));
    QApplication::setApplicationName(pel::AppContext::exeName());

    pel::AppContext context(QApplication::applicationDirPath());
    context.install();
    // The run's temporary folder is made at the start: making it removes what killed runs left.
    context.tempFolder();
    // Workbooks exported for other programs outlive their run, for a time.
    pel::removeOldExports(QDateTime::currentDateTime());
    context.setReportOutput(std::make_shared<pel::QtReportOutput>());
    context.setReportFactory([] { return std::make_unique<pel::ClsRpt_CoRpt>(pel::form6PagesFactory()); });
    pel::QtPrompter prompter;
    pel::PrompterScope prompterScope(&prompter);
    pel::installDesktopOpener();

    pel::RegisterProgramForms();
    const std::unique_ptr<pel::MDIFormMain> frame = pel::Main();
    if (!frame)
        return 0;
    return QApplication::exec();
}
