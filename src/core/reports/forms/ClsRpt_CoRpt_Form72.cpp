// Form 7-2 (収益価格算出表(直接)): the two drawn pages of an area's direct income worksheet.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/MduMain.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbString.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/reports/forms/FormKitPages.h"

namespace pel {

namespace {

double value(const TableRecord& rec, const QString& column) {
    return NzVal(rec.COLDATA(column));
}

}  // namespace

// Reads the worksheet once and makes both pages from that one record. For each page PrintCrfPage
// comes first, then the fields are set on the form, and FlushCrfPage ends it. An area whose
// worksheet cannot be read gets no pages.
void ClsRpt_CoRpt::PrintShuekiChoku(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    ClsTOMShuekiChoku obShueki;
    if (!formkit::readWorksheet(obShueki, obTFmt, m_dbOsmira.get()))
        return;
    for (qint32 page = 1; page <= 2; ++page) {
        // Declared inside the loop so that page 2 starts with an empty handle and not with page
        // 1's form.
        CrfFormPtr obCrForm;
        PrintCrfPage(obCrForm, crfFormPath(page == 1 ? form72::page1Stem() : form72::page2Stem()), ePrintMode, 0, 0, 0,
                     true, QString());
        PrintShuekiChokuPage(obCrForm, page, obShueki, obTFmt);
        FlushCrfPage(obCrForm, ePrintMode);
    }
}

// Sets the area symbol, which both pages carry, then hands over to the filler of the page; any
// number other than 1 is taken as page 2.
void ClsRpt_CoRpt::PrintShuekiChokuPage(const CrfFormPtr& obCrForm, qint32 lnPage, const TableRecord& obShueki,
                                        const ClsTOMJyokyo& obTFmt) {
    SetCrfField(obCrForm, QStringLiteral("F_CHIIKI"), formkit::areaSymbol(obTFmt));
    if (lnPage == 1)
        PrintShuekiChoku1(obCrForm, obShueki);
    else
        PrintShuekiChoku2(obCrForm, obShueki);
}

void ClsRpt_CoRpt::PrintShuekiChoku1(const CrfFormPtr& obCrForm, const TableRecord& obShueki) {
    using namespace form72;
    formkit::setFields(obCrForm, obShueki, building());
    formkit::setFields(obCrForm, obShueki, siteBeforeFrontage());
    const QString metres = QStringLiteral("#,##0.0");
    // One field shows two columns: 12.5 and 20 give "12.5m×20.0m". No plain field list can do
    // that, which is why the site's fields are split into a list before it and one after it.
    SetCrfField(obCrForm, QStringLiteral("F_MAGUCHI"),
                Format(value(obShueki, QStringLiteral("F_MAGUCHI")), metres) + QStringLiteral("m×") +
                    Format(value(obShueki, QStringLiteral("F_OKUYUKI")), metres) + QStringLiteral("m"));
    formkit::setFields(obCrForm, obShueki, siteAfterFrontage());
    for (int i = 1; i <= kRentalCases; ++i) {
        // A case whose number is blank keeps the form's own texts.
        if (RTrim(CStr(NzStr(obShueki.COLDATA(QStringLiteral("F_JIREI%1_NO1").arg(i))))).isEmpty())
            continue;
        formkit::setFields(obCrForm, obShueki, formkit::numbered(rentalCase(), i));
        const QString chiiki = QStringLiteral("F_CHIIKI%1").arg(i);
        // A flag of 1 prints a slash in place of the figure, whatever is stored there; otherwise
        // 1.5 prints as "1.50".
        SetCrfField(obCrForm, chiiki,
                    value(obShueki, QStringLiteral("F_CHIIKISLASH%1").arg(i)) == 1
                        ? QStringLiteral("/")
                        : Format(value(obShueki, chiiki), QStringLiteral("#,##0.00")));
    }
    formkit::setFields(obCrForm, obShueki, standardFloor());
    // The number picks which mark gets the circle: 3 fills F_KIJUN_KAI_3. With 0, a fraction or a
    // number above kStandardFloorMarks no circle is set.
    const double kai = value(obShueki, QStringLiteral("F_KIJUN_KAI"));
    for (int k = 1; k <= kStandardFloorMarks; ++k)
        if (kai == k)
            SetCrfField(obCrForm, QStringLiteral("F_KIJUN_KAI_%1").arg(k), QStringLiteral("○"));
    for (int i = 1; i <= kFloorRows; ++i) {
        // A row without its floors prints nothing, whatever its areas and rents.
        if (value(obShueki, QStringLiteral("F_SHITA%1").arg(i)) == 0 &&
            value(obShueki, QStringLiteral("F_UE%1").arg(i)) == 0)
            continue;
        formkit::setFields(obCrForm, obShueki, formkit::numbered(floorRow(), i));
    }
    // The totals come from the record and are not added up here, so skipping a floor row above
    // does not change them.
    formkit::setFields(obCrForm, obShueki, totals());
}

void ClsRpt_CoRpt::PrintShuekiChoku2(const CrfFormPtr& obCrForm, const TableRecord& obShueki) {
    formkit::setFields(obCrForm, obShueki, form72::page2());
}

// Answers whether the job's page list grew, so an area without a worksheet gives false.
bool ClsRpt_CoRpt::Print12(ClsTOMJyokyo& obTFmt, qint32 ePrintMode) {
    m_singlePrint = true;
    const qsizetype before = crfJobState().pages.size();
    PrintShuekiChoku(obTFmt, ePrintMode);
    return crfJobState().pages.size() > before;
}

}  // namespace pel
