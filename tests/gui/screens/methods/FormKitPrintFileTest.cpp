#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "gui/common/MduMainGui.h"
#include "gui/platform/ToolBarSet.h"
#include "gui/reports/QtReportOutput.h"
#include "gui/reports/ReportPrinter.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/methods/WorksheetScreen.h"
#include "gui/shell/ProgramForms.h"
#include "support/CaseFolder.h"
#include "support/ProgramReports.h"
#include "support/TestApp.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace pel;
using namespace pel::test;

namespace {

// The form-kit forms printed from their own screens with the program's report layer, on a machine
// without a printer: the pages go to a PDF file the user names, and the file proposed must be the
// form's own, so that one Enter on the second form's dialog never replaces the first form's file.
class FormKitPrintFileTest : public AppTest {
protected:
    void SetUp() override {
        QString message;
        ASSERT_TRUE(installProgramReports(app.context(), std::make_shared<QtReportOutput>(), message))
            << message.toStdString();
        area = folder.addArea(1, 1, QStringLiteral("標準住宅地域"));
        // Each form prints a page for an area with its worksheet.
        folder.addCaseRow<ClsTOMShuekiChoku>({{"F_JYOKYO_CODE", area}});
        folder.addCaseRow<ClsTOMSekisan>({{"F_JYOKYO_CODE", area}});
    }

    // The file the print of the screen of this name proposes (the dialog is cancelled).
    FileDialogRequest proposalOf(const char* formName) {
        QWidget caller;
        caller.show();
        QWidget* form = CreateFormByName(QString::fromLatin1(formName));
        auto* screen = qobject_cast<WorksheetScreen*>(form);
        EXPECT_TRUE(screen) << formName;
        if (!screen)
            return {};
        caller.hide();
        callDisp(form, &caller, folder.path());
        screen->pane().selectOnly(area);
        const qsizetype before = app.prompter().fileDialogs().size();
        app.prompter().answerSave(QString());
        screen->tools().action(QStringLiteral("ID_FILE_PRINT"))->trigger();
        UnloadFormEx(screen);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(app.prompter().fileDialogs().size(), before + 1) << formName << " asked for no file";
        EXPECT_TRUE(app.prompter().boxTexts().isEmpty()) << app.prompter().boxTexts().join(u'\n').toStdString();
        return app.prompter().fileDialogs().value(before);
    }

    CaseFolder folder{app.path(QStringLiteral("Case"))};
    qint32 area = 0;
};

TEST_F(FormKitPrintFileTest, EachFormProposesItsOwnNameAndTheTimeInTheCaseFolder) {
    const DefaultPrinterCheckScope noPrinter([] { return false; });
    const struct {
        const char* form;
        const char* stem;
    } cases[] = {
        // The form its print tools name: "[第７号-１]収益価格算出表", "(7-1)印刷(&P)...".
        {"FrmShuekiChoku", "様式第７号－１"},
        // Its pages are the direct income form's, named as that screen names them.
        {"FrmShuekiKan", "様式第７号－１"},
        // "[第８号-１] 積算価格算出表".
        {"FrmSekisan", "様式第８号－１"},
    };
    QStringList proposed;
    for (const auto& c : cases) {
        const FileDialogRequest asked = proposalOf(c.form);
        EXPECT_EQ(QDir(asked.initialFolder), QDir(folder.path())) << c.form;
        const QRegularExpression name(QStringLiteral("^") + QString::fromUtf8(c.stem) +
                                      QStringLiteral("_\\d{8}_\\d{6}\\.pdf$"));
        EXPECT_TRUE(name.match(asked.fileName).hasMatch()) << c.form << ": " << asked.fileName.toStdString();
        proposed << asked.fileName;
    }
    EXPECT_NE(proposed.value(0), proposed.value(2)) << "form 8-1 proposes the file of form 7-2";
}

}  // namespace
