#include "core/common/PrintFileProposal.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"

#include <QStandardPaths>

namespace pel {

namespace {

PrintFileProposal::Proposal& proposed() {
    static PrintFileProposal::Proposal proposal;
    return proposal;
}

const QString kPdfExtension = QStringLiteral(".pdf");
const QString kDefaultName = QStringLiteral("Book") + kPdfExtension;

// Where a PDF of a case that cannot be written to goes: the user's documents folder, where a
// user looks for what a program saved for them, or, without one that can be written, the
// program's own writable folder.
QString writableFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (PlaceIsWritable(documents))
        return AddBackslash(documents);
    return AppContext::current().dataFolder();
}

}  // namespace

QString printFileFolder(const QString& szFolder) {
    if (szFolder.trimmed().isEmpty())
        return AppContext::current().programFolder();
    if (!PlaceIsWritable(szFolder))
        return writableFolder();
    return AddBackslash(szFolder);
}

PrintFileProposal::PrintFileProposal(const QString& szFolder, const QString& szStem, const QDateTime& at)
    : m_previous(proposed()) {
    const QString name =
        szStem.isEmpty() ? kDefaultName
                         : reportOutputFileName(szStem, at).chopped(reportFileExtension().size()) + kPdfExtension;
    proposed() = {szFolder, name};
}

PrintFileProposal::~PrintFileProposal() {
    proposed() = m_previous;
}

QString PrintFileProposal::current() {
    if (proposed().name.isEmpty())
        return AppContext::current().programFolder() + kDefaultName;
    // The folder is looked at when the file is asked for, not for every job: only a print to a
    // PDF file needs it.
    return printFileFolder(proposed().folder) + proposed().name;
}

}  // namespace pel
