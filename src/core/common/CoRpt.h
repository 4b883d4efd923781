#pragma once

#include "core/platform/db/Database.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

namespace pel {

class ClsJitenShuseiT;
class ClsTOMJyokyo;
class ClsTOMZanchi;
class ClsYouinAll;
class TableRecord;

// The extension of every workbook the report layer writes (form outputs, "Book", templates).
inline QString reportFileExtension() { return QStringLiteral(".xlsx"); }

// The name of a print job's output workbook in the case folder: the form's stem (as "様式第３号"),
// "_", the date "yyyymmdd", "_", the time "hhmmss" (24-hour) and the report layer's extension.
inline QString reportOutputFileName(const QString& szStem, const QDateTime& at) {
    return szStem + QLatin1Char('_') + at.toString(QStringLiteral("yyyyMMdd_HHmmss")) + reportFileExtension();
}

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
    // DBHikaku (let): the case folder's comparables database (Hikaku.MDB), when the screen holds
    // it open; set before DBPath so that DBPath does not open it again.
    virtual void setDBHikaku(const DatabasePtr& obDB) = 0;
    // DBZanchiRitu (let): the case folder's remaining-land rate database (ZanchiRitu.MDB), when the
    // screen holds it open; the remaining-land compensations are worked out with it.
    virtual void setDBZanchiRitu(const DatabasePtr& obDB) = 0;
    // Prepares the job's time-adjustment calculator from the case folder szPath (its LoadData,
    // then the appraiser's change rates of every area); called before Print03, Print04, Print06.
    virtual void CreateJitenShuseiObj(const QString& szPath) = 0;
    // Form 1 (様式第１号) from the title row and every neighbourhood area, into the output
    // workbook; the job stays open for Print_exec.
    virtual bool Print01(qint32 ePrintMode) = 0;
    // Form 6-1 (個別的要因調査票及び算定表) for every neighbourhood area of the case folder szPath
    // with its first similar area; the job stays open for Print_exec.
    virtual bool Print08(const QString& szPath, qint32 ePrintMode) = 0;

    // Every member below adds pages to the job's output workbook and leaves the job open for
    // Print_exec; the answer says whether pages were added.

    // Form 2 (標準地評価調書) of the case, with the title row read by the job.
    virtual bool Print02(qint32 ePrintMode) = 0;
    // Form 3 (取引事例からの比準表): panel lnIndex of the current page for one area; panel 1
    // starts a new page. The filler may move lnIndex on.
    virtual bool Print03(ClsTOMJyokyo& obTFmt, qint32& lnIndex) = 0;
    // One page of form 4-1 (時点修正率算定表) for one area.
    virtual bool Print04(ClsTOMJyokyo& obTFmt) = 0;
    // One page of form 5 (標準地、取引事例地等調査カード) for one area.
    virtual bool Print06(ClsTOMJyokyo& obTFmt) = 0;
    // Form 4-2 (時点修正率算定表) of one area: a page for every period of the loaded calculator
    // whose month count for the area is above 0.
    virtual bool Print05(ClsJitenShuseiT& obJitenShusei, ClsTOMJyokyo& obTFmtJyokyo, qint32 ePrintMode) = 0;
    // Form 6-1 (or its region-kind variant) from a loaded factor model; eKinrinRuiji 1 for a
    // neighbourhood area, 2 for a similar area.
    virtual bool Print08Single(ClsYouinAll& obYouin, qint32 eKinrinRuiji, qint32 ePrintMode) = 0;
    // Form 6-2 (the variant eChiikiKbn chooses) from the compared lands (tree rows 2 to 4) of a
    // loaded factor model; with fewer than two rows it adds nothing.
    virtual bool Print09Single(ClsYouinAll& obTFmt, qint32 eChiikiKbn, const QString& szHijunName,
                               const QString& szYoutoName, qint32 eKinrinRuiji, qint32 ePrintMode) = 0;
    // Form 6-3 (region-kind variant) from a loaded regional factor model.
    virtual bool Print10(ClsYouinAll& obYouin, qint32 ePrintMode) = 0;
    // Form 6-4 (the variant the record's F_CHIIKI_KBN chooses) of one neighbourhood area.
    virtual bool Print11Single(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) = 0;
    // Form 7-1 (収益価格算出表) of the area; nothing for an area without a worksheet.
    virtual bool Print12(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) = 0;
    // Form 8-1 (積算価格算出表) of the area; nothing for an area without a worksheet.
    virtual bool Print13(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) = 0;
    // Form 9-1 (標準地価格から各画地への比準の内訳書) of one neighbourhood area of the case folder
    // szPath; the mode is not used by the page.
    virtual bool Print14(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode) = 0;
    // The page of forms 9-2 to 9-11 that lnChiikiBunki (the region kind) chooses, for one
    // neighbourhood area of the case folder szPath.
    virtual bool Print15Single(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 lnChiikiBunki,
                               qint32 ePrintMode) = 0;
    // Form 10-1 (標準地から残地補償額算定一覧表) of one neighbourhood area: its remaining parcels
    // with their compensation, worked out with the job's DBZanchiRitu.
    virtual bool Print16Area(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) = 0;
    // The landlocked-land calculation sheet (袋地格差率計算表) of one parcel record (T_TAISHO or
    // T_RUIJI) from its T_FUKUROCHI row.
    virtual bool Print17(TableRecord& obTFmt, qint32 ePrintMode) = 0;
    // Form 10-3 (the parcel criteria table) of one neighbourhood area.
    virtual bool Print18(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) = 0;
    // Form 10-2-1 (残地補償額算定表) of one loaded remaining-land compensation record; the mode is
    // not used by the page.
    virtual bool Print19(ClsTOMZanchi& obTFmt, qint32 ePrintMode) = 0;
    // Print switch lnIndex (1 to 20) of a batch run; another index raises VbError 9.
    virtual void setPrintEnable(qint32 lnIndex, bool bEnabled) = 0;
    // Every switched-on form, form by form, for all areas; True when pages were added.
    virtual bool CreateRptObj(qint32 ePrintMode) = 0;
    // The same forms in binding order; dHyojunCode is the F_CODE of one area (0: all areas) and
    // limits the per-area forms only.
    virtual bool CreateRptObj_Jyunban(qint32 ePrintMode, double& dHyojunCode) = 0;
    // Ends the job: mode 3 saves the output workbook under szSavePath, mode 1 previews it, any
    // other mode prints it. Errors are reported to the user, not raised.
    virtual void Print_exec(qint32 ePrintMode, const QString& szSavePath) = 0;
    // Ends a job of the form kit (the drawn forms): mode 1 shows the preview with nCopies in its
    // copies box, mode 2 ends a PDF output, any other mode ends printing.
    virtual void EndPrintJob(qint32 nMode, qint32 nCopies) = 0;
};

using CoRptFactory = std::function<std::unique_ptr<CoRpt>()>;

}  // namespace pel
