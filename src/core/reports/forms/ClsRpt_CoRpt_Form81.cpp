// Form 8-1 (積算価格算出表): the drawn page of an area's cost worksheet.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/reports/forms/FormKitPages.h"

namespace pel {

// Nothing is started until the worksheet has been read, so an area without one leaves no empty
// page behind. The form must be opened before its fields are set and flushed after them.
void ClsRpt_CoRpt::PrintSekisan(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    ClsTOMSekisan obSekisan;
    if (!formkit::readWorksheet(obSekisan, obTFmt, m_dbOsmira.get()))
        return;
    CrfFormPtr obCrForm;
    PrintCrfPage(obCrForm, crfFormPath(form81::stem()), ePrintMode, 0, 0, 0, true, QString());
    PrintSekisanFields(obCrForm, obSekisan, obTFmt);
    FlushCrfPage(obCrForm, ePrintMode);
}

// The cases and two of the groups are printed only when a column of theirs says they are in use;
// the last group is printed for every worksheet.
void ClsRpt_CoRpt::PrintSekisanFields(const CrfFormPtr& obCrForm, const TableRecord& obSekisan,
                                      const ClsTOMJyokyo& obTFmt) {
    using namespace form81;
    SetCrfField(obCrForm, QStringLiteral("F_CHIIKI"), formkit::areaSymbol(obTFmt));
    for (int n = 1; n <= kBuildingLandCases; ++n) {
        // A case without its number keeps the form's own texts, whatever its prices.
        if (CStr(NzStr(obSekisan.COLDATA(QStringLiteral("F_TAKU%1_JIREI_NO").arg(n)))).isEmpty())
            continue;
        formkit::setFields(obCrForm, obSekisan, formkit::numbered(buildingLandCase(), n));
    }
    // The group's resulting price stands for the whole group: at 0 none of its fields are set. The
    // same holds for the next group, and the two tests are independent, so both, one or neither
    // may print.
    if (NzVal(obSekisan.COLDATA(QStringLiteral("F_DAN_SEKISAN"))) != 0)
        formkit::setFields(obCrForm, obSekisan, wholeEstate());
    if (NzVal(obSekisan.COLDATA(QStringLiteral("F_MIKOM_SEKISAN"))) != 0)
        formkit::setFields(obCrForm, obSekisan, prospectiveLand());
    formkit::setFields(obCrForm, obSekisan, always());
}

// Success is judged by the growth of the page list, not by which fields were set.
bool ClsRpt_CoRpt::Print13(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    m_singlePrint = true;
    const qsizetype before = crfJobState().pages.size();
    PrintSekisan(obTFmt, ePrintMode);
    return crfJobState().pages.size() > before;
}

}  // namespace pel
