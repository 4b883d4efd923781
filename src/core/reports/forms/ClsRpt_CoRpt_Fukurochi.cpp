// The landlocked-land sheet (袋地格差率計算表) of one parcel.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/MduMain.h"
#include "core/platform/VbError.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/reports/forms/FormUchiwake.h"

#include <cmath>

namespace pel {

using namespace uchiwake;

namespace {

// Fills one sheet from the landlocked-land record tied to a parcel by area code, parcel code and
// source table. The blocks worth printing and the area record are settled before the template is
// opened, so a parcel with nothing to show costs no page. Each chosen block is then run through
// the cell table, which pairs a name suffix with the way its text is made, and block plus suffix
// gives the range to write. An error in this work is shown to the user, after which the template
// is closed.
double columnValue(const ClsTOMFukurochi& rec, const QString& column) {
    return NzVal(rec.COLDATA(column));
}

// The text of one place of a block.
QString fukurochiText(const ClsTOMFukurochi& rec, const QString& block, const FukurochiCell& cell) {
    // The block prefix is joined to the suffix here, so one set of formulas serves every block.
    const auto value = [&](const char* suffix) { return columnValue(rec, block + QString::fromLatin1(suffix)); };
    const double taku = value("_TAKU_GENKA") * value("_TAKU_CHISEKI");
    const double roji = value("_ROJI_GENKA") * value("_ROJI_CHISEKI");
    switch (cell.value) {
    case FukurochiValue::Column: return Format(value(qPrintable(cell.suffix)), QStringLiteral("#,##0.00"));
    case FukurochiValue::TotalArea: return Format(value("_CHISEKI"), QStringLiteral("#,##0.00"));
    case FukurochiValue::TakuProduct: return CStr(taku);
    case FukurochiValue::RojiProduct: return CStr(roji);
    // With 0.9 over an area of 100, 0.5 over an area of 20 and a total of 120, the products are 90
    // and 10, and 1 - 100 / 120 = 0.16666… prints as 0.1666.
    case FukurochiValue::Rate: {
        const double total = value("_CHISEKI");
        // A rate over no area is no rate: the error is reported, never a printed infinity.
        if (total == 0)
            throw VbError(vberr::DivisionByZero, QStringLiteral("0 で除算しました。"));
        // Truncated to four decimals, as the landlocked-land screen shows it.
        return CStr(std::trunc((1 - (taku + roji) / total) * 10000) / 10000);
    }
    }
    return QString();
}

}  // namespace

namespace uchiwake {

// For a Column entry the suffix names both the record's column and the sheet's range. For the
// other kinds it names only the range: _CHISEKI1 is filled from _CHISEKI, and _KAKUSA1 is worked
// out anew.
const QList<FukurochiCell>& fukurochiCells() {
    static const QList<FukurochiCell> cells{
        {QStringLiteral("_KAKUSA"), FukurochiValue::Column},
        {QStringLiteral("_TAKU_GENKA"), FukurochiValue::Column},
        {QStringLiteral("_TAKU_CHISEKI"), FukurochiValue::Column},
        {QStringLiteral("_ROJI_GENKA"), FukurochiValue::Column},
        {QStringLiteral("_ROJI_CHISEKI"), FukurochiValue::Column},
        {QStringLiteral("_CHISEKI"), FukurochiValue::TotalArea},
        {QStringLiteral("_CHISEKI1"), FukurochiValue::TotalArea},
        {QStringLiteral("_TAKU"), FukurochiValue::TakuProduct},
        {QStringLiteral("_ROJI"), FukurochiValue::RojiProduct},
        {QStringLiteral("_KAKUSA1"), FukurochiValue::Rate},
    };
    return cells;
}

}  // namespace uchiwake

void ClsRpt_CoRpt::PrintFukurochi(TableRecord& obTFmt, qint32) {
    if (!m_dbOsmira)
        return;
    try {
        ClsTOMFukurochi rec;
        rec.Clear();
        rec.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), obTFmt.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
        rec.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), obTFmt.COLDATA(QStringLiteral("F_CODE")));
        const QString table = obTFmt.TableName();
        // A parcel code does not tell which table it belongs to, so the kind is part of the key; a
        // record of some other table is looked up with kind 0.
        rec.setCOLDATA(QStringLiteral("F_DATA_KBN"), table == ClsTOMTaisho::definition().name() ? ClsTOMFukurochi::kTaisho
                                                     : table == ClsTOMRuiji::definition().name() ? ClsTOMFukurochi::kRuiji
                                                                                                   : 0);
        // Leaving here skips closeTemplate, which is fine only while no template has been opened.
        if (!rec.ReadOtherKey(*m_dbOsmira))
            return;
        QList<QString> printed;
        for (const QString& block : fukurochiBlocks()) {
            // The stored differential decides whether a block prints, not the rate recomputed for
            // _KAKUSA1.
            if (columnValue(rec, block + QStringLiteral("_KAKUSA")) != 0)
                printed << block;
        }
        ClsTOMJyokyo area;
        area.Clear();
        area.setCOLDATA(QStringLiteral("F_CODE"), rec.COLDATA(QStringLiteral("F_JYOKYO_CODE")));
        // A record without a block to print, or without its area, makes no page at all: a batch
        // would otherwise carry a blank, unnamed sheet for every such parcel.
        if (printed.isEmpty() || !area.ReadPrimary(*m_dbOsmira))
            return;
        const FormSheet form = fukurochi();
        // The page is added only once the template is open, and the ranges below need that page's
        // sheet.
        if (openTemplate(form.stem + reportFileExtension(), form.sheet) && addBarePage()) {
            SetRangeValue(m_job.obOutSheet, QStringLiteral("F_HYOJUN_NO"), area.COLDATA(QStringLiteral("F_FUGOU")));
            SetRangeValue(m_job.obOutSheet, QStringLiteral("F_BAISHU_NO"), obTFmt.COLDATA(QStringLiteral("F_FUGOU")));
            for (const QString& block : printed) {
                for (const FukurochiCell& cell : fukurochiCells())
                    SetRangeValue(m_job.obOutSheet, block + cell.suffix, fukurochiText(rec, block, cell));
            }
        }
    } catch (const std::exception& e) {
        // A rate over a zero area also ends here, so the blocks after it stay unwritten.
        ShowUnknownError(e, kContactText);
    }
    closeTemplate();
}

// PrintFukurochi returns nothing and handles its own errors, so the growth of the page count is
// what tells whether a sheet was made.
bool ClsRpt_CoRpt::Print17(TableRecord& obTFmt, qint32 ePrintMode) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    PrintFukurochi(obTFmt, ePrintMode);
    return reportPageCount() > before;
}

}  // namespace pel
