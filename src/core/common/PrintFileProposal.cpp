#include "core/common/PrintFileProposal.h"

#include "core/common/AppContext.h"
#include "core/common/CoRpt.h"
#include "core/common/MduMain.h"

namespace pel {

namespace {

QString& proposed() {
    static QString path;
    return path;
}

const QString kPdfExtension = QStringLiteral(".pdf");
const QString kDefaultName = QStringLiteral("Book") + kPdfExtension;

}  // namespace

PrintFileProposal::PrintFileProposal(const QString& szFolder, const QString& szStem, const QDateTime& at)
    : m_previous(proposed()) {
    const QString name =
        szStem.isEmpty() ? kDefaultName
                         : reportOutputFileName(szStem, at).chopped(reportFileExtension().size()) + kPdfExtension;
    proposed() = (szFolder.trimmed().isEmpty() ? AppContext::current().programFolder() : AddBackslash(szFolder)) + name;
}

PrintFileProposal::~PrintFileProposal() {
    proposed() = m_previous;
}

QString PrintFileProposal::current() {
    if (proposed().isEmpty())
        return AppContext::current().programFolder() + kDefaultName;
    return proposed();
}

}  // namespace pel
