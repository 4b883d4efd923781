#pragma once

#include <QDateTime>
#include <QString>

namespace pel {

// The PDF file that a print job's pages are proposed to go to on a machine without a printer, as
// they would go through a PDF printer: the save dialog opens on this file. A print job holds a
// proposal for the time it prints, naming the file in its case folder as its output workbook is
// named:
//
//     const PrintFileProposal proposal(szPath, QStringLiteral("様式一括"), now);
//     obRpt->Print_exec(0, szSavePath);   // no printer: "<szPath>/様式一括_yyyymmdd_hhmmss.pdf" proposed
//
// Every job names itself, form-kit jobs included (the form's title), so that printing one form
// never proposes, and one Enter never replaces, another form's file. A job without a stem would
// propose "Book.pdf" in its folder, a job without a folder the program folder; outside every
// proposal the dialog proposes "Book.pdf" in the program folder, as the save of a workbook
// without a path proposes "Book" there.
//
// A case folder that cannot be written (a CD, a write-protected stick) would take no file: the
// same name is then proposed in the user's documents folder, or where that cannot be written
// either, in the program's writable data folder (AppContext::dataFolder).
// The folder (with its separator) a print job's file goes to: the job's own folder; where that
// cannot be written, the user's documents folder, or without one that can be written, the
// program's writable data folder; a job without a folder, the program folder. The PDF proposal and
// the workbook of a read-only case both go by it:
//
//     printFileFolder(szPath) + reportOutputFileName(QStringLiteral("様式第２号"), now)
QString printFileFolder(const QString& szFolder);

class PrintFileProposal {
public:
    PrintFileProposal(const QString& szFolder, const QString& szStem, const QDateTime& at);
    ~PrintFileProposal();
    PrintFileProposal(const PrintFileProposal&) = delete;
    PrintFileProposal& operator=(const PrintFileProposal&) = delete;

    // The file proposed now (a full path).
    static QString current();

    struct Proposal {
        QString folder;  // as the job gave it
        QString name;    // "" outside every job
    };

private:
    Proposal m_previous;
};

}  // namespace pel
