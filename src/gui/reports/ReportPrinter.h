#pragma once

#include <functional>

namespace pel {

class ReportPages;

// Every page the program prints goes through printReportPages, so that tests can put a function of
// their own in place of the printer and see what would have been printed, and answer whether the
// machine has a printer at all.
//
//     printReportPages(pages, 1, pages.pageCount());      // one copy of every page
//     printReportPages(pages, 2, 2, 3);                   // three copies of page 2

// Prints pages firstPage to lastPage (1-based) `copies` times (once when less), each copy as one
// document on the default printer, without a dialog. Throws VbError 482 when the printer cannot
// be used.
// A machine without a default printer puts the pages into a PDF file instead, as a PDF printer
// does: the save dialog asks for the file, proposing PrintFileProposal::current(), and the pages
// are written there once, and a box names the file written (PdfCreatedText): one box for the
// pages of a job, however many copies. Cancelling the dialog writes nothing and says nothing; a
// file that cannot be written is told in a box.
void printReportPages(const ReportPages& pages, int firstPage, int lastPage, int copies = 1);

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

// Whether the machine has a default printer. While no test answers it, a printer function
// installed in the printer's place counts as one, and otherwise the system is asked.
bool hasDefaultPrinter();

// Installs a function answering hasDefaultPrinter (empty: the question goes on as above); returns
// the one installed before.
using DefaultPrinterCheck = std::function<bool()>;
DefaultPrinterCheck setDefaultPrinterCheck(DefaultPrinterCheck check);

// Keeps an answer installed for a scope and puts the previous one back.
class DefaultPrinterCheckScope {
public:
    explicit DefaultPrinterCheckScope(DefaultPrinterCheck check) : m_previous(setDefaultPrinterCheck(std::move(check))) {}
    ~DefaultPrinterCheckScope() { setDefaultPrinterCheck(std::move(m_previous)); }
    DefaultPrinterCheckScope(const DefaultPrinterCheckScope&) = delete;
    DefaultPrinterCheckScope& operator=(const DefaultPrinterCheckScope&) = delete;

private:
    DefaultPrinterCheck m_previous;
};

}  // namespace pel
