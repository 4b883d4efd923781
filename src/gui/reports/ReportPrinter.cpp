#include "gui/reports/ReportPrinter.h"

#include "core/platform/VbError.h"
#include "gui/reports/ReportPainter.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace pel {

namespace {

ReportPagePrinter& installed() {
    static ReportPagePrinter printer;
    return printer;
}

const QString kPrinterError = QStringLiteral("プリンタ エラーです。");

void printOnDefaultPrinter(const ReportPages& pages, int firstPage, int lastPage) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw VbError(482, kPrinterError);
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Pelvaro"));
    if (!printer.isValid() || !paintReportPages(printer, pages, firstPage - 1, lastPage - 1))
        throw VbError(482, kPrinterError);
}

}  // namespace

void printReportPages(const ReportPages& pages, int firstPage, int lastPage) {
    firstPage = std::max(firstPage, 1);
    lastPage = std::min(lastPage, pages.pageCount());
    if (firstPage > lastPage)
        return;
    if (installed())
        installed()(pages, firstPage, lastPage);
    else
        printOnDefaultPrinter(pages, firstPage, lastPage);
}

ReportPagePrinter setReportPagePrinter(ReportPagePrinter printer) {
    ReportPagePrinter previous = std::move(installed());
    installed() = std::move(printer);
    return previous;
}

}  // namespace pel
