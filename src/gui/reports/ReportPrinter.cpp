/*
 * Sends a range of report pages to the default printer or, where there is none, to a PDF file the
 * user picks. Page numbers are 1-based here and become 0-based on the way to the painter. A
 * failing printer raises VbError 482, while a failing PDF is told in a message box and the call
 * returns normally. The page printer and the printer check can both be replaced, and the
 * replacements hold for the whole process.
 */
#include "gui/reports/ReportPrinter.h"

#include "core/common/PrintFileProposal.h"
#include "core/platform/VbError.h"
#include "core/platform/prompt/Prompter.h"
#include "core/reports/MduPrint.h"
#include "gui/reports/ReportPainter.h"

#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

namespace pel {

namespace {

ReportPagePrinter& installed() {
    static ReportPagePrinter printer;
    return printer;
}

DefaultPrinterCheck& installedCheck() {
    static DefaultPrinterCheck check;
    return check;
}

const QString kPrinterError = QStringLiteral("プリンタ エラーです。");

void printOnDefaultPrinter(const ReportPages& pages, int firstPage, int lastPage) {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw VbError(482, kPrinterError);
    QPrinter printer(info, QPrinter::HighResolution);
    // Page coordinates count from the paper's corner, so the origin must not move in to the
    // printable area.
    printer.setFullPage(true);
    printer.setDocName(QStringLiteral("Pelvaro"));
    if (!printer.isValid() || !paintReportPages(printer, pages, firstPage - 1, lastPage - 1))
        throw VbError(482, kPrinterError);
}

// The pages into a PDF file the user names: the stand-in for the PDF printer every Windows
// machine has. One file however many copies were asked for.
void printToPdfFile(const ReportPages& pages, int firstPage, int lastPage) {
    const QFileInfo proposal(PrintFileProposal::current());
    FileDialogRequest request;
    request.title = QStringLiteral("既定のプリンタがないため、PDFファイルに印刷します");
    request.initialFolder = proposal.absolutePath();
    request.fileName = proposal.fileName();
    request.filter = QStringLiteral("PDFファイル|*.pdf");
    request.defaultExtension = QStringLiteral("pdf");
    const QString path = prompter().saveFile(request);
    // Without a path the job ends silently: nothing is written and no error is raised.
    if (path.trimmed().isEmpty())
        return;
    QString message;
    if (!writeReportPdf(pages, firstPage - 1, lastPage - 1, path, message)) {
        MsgBox(message, vbExclamation);
        return;
    }
    // The user asked for paper: where the pages went instead is said once, naming the file.
    MsgBox(PdfCreatedText(path), vbInformation);
}

}  // namespace

void printReportPages(const ReportPages& pages, int firstPage, int lastPage, int copies) {
    // Pages 0 to 99 of a 3-page report become 1 to 3; an empty report gives 1 to 0 and prints
    // nothing.
    firstPage = std::max(firstPage, 1);
    lastPage = std::min(lastPage, pages.pageCount());
    if (firstPage > lastPage)
        return;
    if (!hasDefaultPrinter()) {
        printToPdfFile(pages, firstPage, lastPage);
        return;
    }
    // Each copy is a full run through the range, so copies come out collated; 0 or less still
    // prints one.
    for (int copy = 0; copy < std::max(copies, 1); ++copy) {
        if (installed())
            installed()(pages, firstPage, lastPage);
        else
            printOnDefaultPrinter(pages, firstPage, lastPage);
    }
}

ReportPagePrinter setReportPagePrinter(ReportPagePrinter printer) {
    ReportPagePrinter previous = std::move(installed());
    installed() = std::move(printer);
    return previous;
}

// An installed check decides alone; otherwise an installed page printer counts as a printer, which
// keeps jobs from turning into PDF files.
bool hasDefaultPrinter() {
    if (installedCheck())
        return installedCheck()();
    return installed() || !QPrinterInfo::defaultPrinter().isNull();
}

// Hands back the replaced check so that the caller can restore it later.
DefaultPrinterCheck setDefaultPrinterCheck(DefaultPrinterCheck check) {
    DefaultPrinterCheck previous = std::move(installedCheck());
    installedCheck() = std::move(check);
    return previous;
}

}  // namespace pel
