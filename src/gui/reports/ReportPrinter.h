#pragma once

#include <functional>

namespace pel {

class ReportPages;

// Every page the program prints goes through printReportPages, so that tests can put a function of
// their own in place of the printer and see what would have been printed.
//
//     printReportPages(pages, 1, pages.pageCount());   // one copy of every page

// Prints pages firstPage to lastPage (1-based) once, as one document on the default printer,
// without a dialog. Throws VbError 482 when there is no printer or it cannot be used.
void printReportPages(const ReportPages& pages, int firstPage, int lastPage);

// Installs a function printing in place of the printer (empty: the printer again); returns the one
// installed before.
using ReportPagePrinter = std::function<void(const ReportPages& pages, int firstPage, int lastPage)>;
ReportPagePrinter setReportPagePrinter(ReportPagePrinter printer);

// Keeps a printer function installed for a scope and puts the previous one back.
class ReportPagePrinterScope {
public:
    explicit ReportPagePrinterScope(ReportPagePrinter printer) : m_previous(setReportPagePrinter(std::move(printer))) {}
    ~ReportPagePrinterScope() { setReportPagePrinter(std::move(m_previous)); }
    ReportPagePrinterScope(const ReportPagePrinterScope&) = delete;
    ReportPagePrinterScope& operator=(const ReportPagePrinterScope&) = delete;

private:
    ReportPagePrinter m_previous;
};

}  // namespace pel
