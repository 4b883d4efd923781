#pragma once

#include "core/platform/db/Database.h"

#include <QString>

#include <functional>
#include <memory>

namespace pel {

// The extension of every workbook the report layer writes (form outputs, "Book", templates).
inline QString reportFileExtension() { return QStringLiteral(".xlsx"); }

// What the screens of the case folder ask of the report layer: one print job on a new object,
// ended by Print_exec and then released. The report layer provides the implementation and
// registers it in the AppContext (setReportFactory); until it does, screens find no factory and
// keep their print tools disabled.
//
//     auto obRpt = AppContext::current().createReport();   // empty without a report layer
//     obRpt->setDBOsmira(obDB);
//     obRpt->setDBPath(szPath);
//     obRpt->Print01(ePrintMode);
//     obRpt->Print_exec(ePrintMode, szSavePath);
//
// Print modes: 0 prints, 1 previews, 3 saves the output workbook under the given path.
class CoRpt {
public:
    virtual ~CoRpt() = default;

    // DBOsmira (let): the case database every report of the job reads; set before printing.
    virtual void setDBOsmira(const DatabasePtr& obDB) = 0;
    // DBPath (let): keeps the case folder and opens the case folder's databases and the card
    // folder's Mst.MDB, each unless already set.
    virtual void setDBPath(const QString& szPath) = 0;
    // Form 1 (様式第１号) from the title row and every neighbourhood area, into the output
    // workbook; the job stays open for Print_exec.
    virtual bool Print01(qint32 ePrintMode) = 0;
    // Form 6-1 (個別的要因調査票及び算定表) for every neighbourhood area of the case folder szPath
    // with its first similar area; the job stays open for Print_exec.
    virtual bool Print08(const QString& szPath, qint32 ePrintMode) = 0;
    // Ends the job: mode 3 saves the output workbook under szSavePath, mode 1 previews it, any
    // other mode prints it. Errors are reported to the user, not raised.
    virtual void Print_exec(qint32 ePrintMode, const QString& szSavePath) = 0;
};

using CoRptFactory = std::function<std::unique_ptr<CoRpt>()>;

}  // namespace pel
