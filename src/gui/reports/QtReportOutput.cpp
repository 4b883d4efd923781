/*
 * Cuts the sheets into ReportPages and hands them to the printer, the preview window or the PDF
 * writer.
 */
#include "gui/reports/QtReportOutput.h"

#include "gui/reports/KP_PREV.h"
#include "gui/reports/ReportPainter.h"
#include "gui/reports/ReportPrinter.h"

#include <memory>

namespace pel {

void QtReportOutput::print(const QList<ReportSheet>& sheets, int nCopies) {
    const ReportPages pages(sheets);
    // The page range starts at 1 here, whereas ReportPages::page() counts from 0.
    printReportPages(pages, 1, pages.pageCount(), nCopies);
}

void QtReportOutput::preview(const QList<ReportSheet>& sheets, int nCopies) {
    KP_PREV window;
    // The window gets its pages and copies before Disp() is called.
    window.setPages(std::make_shared<ReportPages>(sheets));
    window.Refresh_Botton();
    window.setCopies(nCopies);
    window.Disp();
}

bool QtReportOutput::writePdf(const QList<ReportSheet>& sheets, const QString& path, QString& message) {
    return writeReportPdf(ReportPages(sheets), path, message);
}

}  // namespace pel
