#pragma once

#include "core/common/ReportOutput.h"

namespace pel {

// The report layer's output on this desktop: the default printer without a dialog (a PDF file the
// user names on a machine without one, printReportPages), the preview window KP_PREV, PDF files.
// main() registers one in the AppContext.
class QtReportOutput : public ReportOutput {
public:
    void print(const QList<ReportSheet>& sheets, int nCopies) override;
    void preview(const QList<ReportSheet>& sheets, int nCopies) override;
    bool writePdf(const QList<ReportSheet>& sheets, const QString& path, QString& message) override;
};

}  // namespace pel
