#pragma once

#include "gui/platform/ExternalOpener.h"
#include "support/RecordingReport.h"
#include "support/TestApp.h"

#include <QList>
#include <QStringList>
#include <QUrl>

#include <memory>

namespace pel::test {

// A print job's workbook as a screen test sees it, while the scope lives: the report layer notes
// every call of the job and writes the workbook's file (WritingReport), and the desktop's opener
// notes each file it is asked to open and answers that it opened it.
//
//     RecordedWorkbookJob job(app);
//     click("ID_FILE_EXCEL");
//     EXPECT_EQ(job.calls.value(3), "Print_exec 3 " + path);
//     EXPECT_EQ(job.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
struct RecordedWorkbookJob {
    explicit RecordedWorkbookJob(TestApp& app) {
        app.context().setReportFactory([this] { return std::make_unique<WritingReport>(calls); });
    }

    QStringList calls;
    QList<QUrl> opened;
    ExternalOpenerScope opener{[this](const QUrl& url) {
        opened << url;
        return true;
    }};
};

}  // namespace pel::test
