#include "gui/shell/PrintJob.h"

#include "core/common/CoRpt.h"
#include "gui/platform/ExternalOpener.h"
#include "support/ReadOnlyPlace.h"
#include "support/RecordedWorkbookJob.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"
#include "support/TrashInTestFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace pel;
using namespace pel::test;

namespace {

QString u(const char* text) {
    return QString::fromUtf8(text);
}

// The workbook of a print job (form 2's, as [第２号] makes it) goes to the case folder; a case
// folder that cannot be written (a CD, a write-protected stick) takes none, so the save dialog asks
// for the file, proposing it under its own name where a PDF of the case is proposed (the user's
// documents folder). The workbook goes where the user says and is opened; cancelled, nothing is
// written, opened or said.
TEST(PrintJob, TheWorkbookOfACaseThatCannotBeWrittenIsProposedWhereItCanBe) {
    const struct {
        const char* what;
        bool readOnly;
        std::optional<const char*> answer;  // none: no dialog is expected
    } cases[] = {
        {"a case that can be written", false, std::nullopt},
        {"a read-only case, the proposed file taken", true, "様式第２号_20250403_090507.xlsx"},
        {"a read-only case, another name chosen", true, "控え.xlsx"},
        {"a read-only case, the dialog cancelled", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        const QString home = app.path(QStringLiteral("home"));
        const TrashInTestFolder homeScope(home);
        const QString documents = home + QStringLiteral("/Documents");
        ASSERT_TRUE(QDir().mkpath(documents));
        const QString kase = app.path(QStringLiteral("Case"));
        ASSERT_TRUE(QDir().mkpath(kase));
        RecordedWorkbookJob workbook(app);
        QStringList& calls = workbook.calls;
        QList<QUrl>& opened = workbook.opened;
        ReadOnlyPlace place(kase);
        if (!c.readOnly)
            place.release();
        else if (!place.holds())
            GTEST_SKIP() << place.why().toStdString();
        const QString chosen = c.answer && **c.answer ? QDir(documents).filePath(u(*c.answer)) : QString();
        if (c.answer)
            app.prompter().answerSave(chosen);

        PrintJob job;
        job.szPath = kase;
        job.szStem = u("様式第２号");
        job.ePrintMode = 3;
        job.addPages = [](CoRpt& obRpt) { obRpt.Print02(3); };
        job.now = [] { return QDateTime(QDate(2025, 4, 3), QTime(9, 5, 7)); };
        const bool ended = RunPrintJob(job);

        EXPECT_TRUE(app.prompter().boxes().isEmpty()) << app.prompter().boxTexts().join(u'|').toStdString();
        const QString written = c.readOnly ? chosen : QDir(kase).filePath(u("様式第２号_20250403_090507.xlsx"));
        if (!c.answer) {
            EXPECT_TRUE(app.prompter().fileDialogs().isEmpty());
        } else {
            ASSERT_EQ(app.prompter().fileDialogs().size(), 1);
            const FileDialogRequest& asked = app.prompter().fileDialogs().first();
            EXPECT_EQ(QDir(asked.initialFolder).absolutePath(), QDir(documents).absolutePath());
            EXPECT_EQ(asked.fileName, u("様式第２号_20250403_090507.xlsx"));
            EXPECT_EQ(asked.title, u("データフォルダに書き込めないため、ほかのフォルダに保存します"));
        }
        if (written.isEmpty()) {
            EXPECT_FALSE(ended);
            EXPECT_EQ(calls, (QStringList{u("DBOsmira none"), u("DBPath ") + kase, u("Print02 3")}));
            EXPECT_TRUE(opened.isEmpty());
        } else {
            EXPECT_TRUE(ended);
            EXPECT_EQ(calls.value(3), u("Print_exec 3 ") + written);
            EXPECT_TRUE(QFileInfo::exists(written));
            EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(written)});
        }
        if (c.readOnly) {
            EXPECT_TRUE(QDir(kase).entryList({u("*.xlsx")}).isEmpty());
        }
    }
}

}  // namespace
