// Form 9-1 (標準地価格から各画地への比準の内訳書): how the standard land's price carries over to
// each acquired parcel of an area.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/text/StrConv.h"
#include "core/platform/vb/VbFormat.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/reports/forms/FormUchiwake.h"

namespace pel {

using namespace uchiwake;

// Runs one step whose failure must not stop the form. What the step did before throwing stays, and
// the rest of it is skipped, so the size of the lambda decides how much one error costs. Only
// exceptions derived from std::exception are caught.
void ClsRpt_CoRpt::skipFailure(const std::function<void()>& statement) {
    try {
        statement();
    } catch (const std::exception&) {
        // The cell, shape or name stays as it was; the page goes on.
    }
}

void ClsRpt_CoRpt::putValue(const QString& szRange, const QVariant& vValue) {
    skipFailure([&] { SetRangeValue(m_job.obOutSheet, szRange, vValue); });
}

void ClsRpt_CoRpt::renamePage(const QString& szName) {
    skipFailure([&] { m_job.obOutBook->renameSheet(m_job.obOutSheet.index(), szName); });
}

bool ClsRpt_CoRpt::addBarePage() {
    if (!addPage())
        return false;
    // The row lines start hidden; PrintHijunUchiwake shows the line again for each row it fills.
    SetShapeVisible(m_job.obOutSheet, QString(), false);
    return true;
}

// The ending for sheet names: symbol 1 gives (標１). The heading printed in F_CHIIKI has its own
// form, with a dash after 標.
QString ClsRpt_CoRpt::areaSuffix(const ClsTOMJyokyo& obTFmt) {
    return QStringLiteral("(標") + toWide(CStr(NzStr(obTFmt.COLDATA(QStringLiteral("F_HYOJUN_FUGOU"))))) +
           QLatin1Char(')');
}

QString ClsRpt_CoRpt::yenPerSquareMetre(double dPrice) {
    return Format(dPrice, QStringLiteral("###,##0")) + QStringLiteral(" 円／㎡");
}

// Lists the area's acquired parcels, one per row. Each parcel's total differential comes from
// obYouin, found by the parcel's F_CODE, and turns the standard price into the parcel's price.
void ClsRpt_CoRpt::PrintHijunUchiwake(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32) {
    if (!m_dbOsmira)
        return;
    // The parcels' totals as they were decided on the differential sheet.
    ClsYouinAll obYouin;
    obYouin.setTree(true);
    obYouin.DBPath(szPath);
    obYouin.setYouinKbn(1);
    obYouin.setHyojunHikakuKbn(1);
    obYouin.setDBObj(*m_dbOsmira);
    obYouin.setSanteiKbn(1);
    obYouin.setLoadHijunCalc(false);
    // A failed load does not end the form; the parcels are read and listed all the same.
    skipFailure([&] { obYouin.LoadData(obTFmt); });

    RecordsetPtr parcels;
    skipFailure([&] {
        // The NULL test is needed because in SQL a comparison with NULL is not true, so parcels
        // without a F_ZAN_KBN would drop out. Remaining parcels are left to form 10-1.
        parcels = m_dbOsmira->openSnapshot(
            QStringLiteral("SELECT * FROM %1 WHERE F_JYOKYO_CODE = ? AND (F_ZAN_KBN <> ? OR F_ZAN_KBN IS NULL) "
                           "ORDER BY F_GYO")
                .arg(ClsTOMTaisho::definition().name()),
            {obTFmt.COLDATA(QStringLiteral("F_CODE")), ClsTOMTaisho::kZanKbnZanchi});
    });
    // The pointer is null when the query failed inside skipFailure. That case and an area without
    // parcels both end before a page is made.
    if (!parcels || parcels->eof()) {
        CloseRecordset(parcels);
        return;
    }

    const FormSheet form = hijunUchiwake();
    const QString chiiki = QStringLiteral("(標－") +
                           toWide(CStr(NzStr(obTFmt.COLDATA(QStringLiteral("F_HYOJUN_FUGOU"))))) + QLatin1Char(')');
    const QString suffix = areaSuffix(obTFmt);
    const double hyoka = NzVal(obTFmt.COLDATA(QStringLiteral("F_HYOKA_KAKAKU")));
    qint32 p = 1;
    const auto startPage = [&]() {
        if (!addBarePage())
            return false;
        putValue(QStringLiteral("F_CHIIKI"), chiiki);
        // A single print keeps the sheet's own name; otherwise page 2 gets (2) in front of the
        // area suffix.
        if (!m_singlePrint) {
            const QString name = m_job.obOutSheet.sheet().name();
            renamePage(p == 1 ? name + suffix : name + QStringLiteral("(%1)").arg(p) + suffix);
        }
        return true;
    };

    if (openTemplate(form.stem + reportFileExtension(), form.sheet) && startPage()) {
        ClsTOMTaisho parcel;
        qint32 r = 1;
        for (; !parcels->eof(); parcels->moveNext()) {
            // Tested only when another parcel is waiting, so a count that exactly fills a page
            // leaves no empty one behind.
            if (r > kUchiwakeRows) {
                ++p;
                if (!startPage())
                    break;
                r = 1;
            }
            parcel.RsToObj(*parcels);
            const qint32 t = obYouin.TreeIndex(CLng(NzVal(parcel.COLDATA(QStringLiteral("F_CODE")))));
            // The standard price is the same for all rows and is shown once, in the first row of
            // each page.
            if (r == 1)
                putValue(rowName(QStringLiteral("F_HYOJUN_K"), 1), yenPerSquareMetre(hyoka));
            putValue(rowName(QStringLiteral("F_BAISHU_NO"), r), parcel.COLDATA(QStringLiteral("F_FUGOU")));
            const qint32 keta = t == 0 ? 0 : qint32(obYouin.TotalKetaFromTreeIndex(t));
            // An index of 0 means no differential for the parcel, which then prints as 100 over
            // 100.
            const double kakusa = t == 0 ? 0 : obYouin.TotalShuseiKakusaFromTreeIndex(t);
            putValue(rowName(QStringLiteral("F_KOBETU_BUNSHI"), r), Format(100 + kakusa, GetKetaFormat(keta)));
            skipFailure([&] { SetShapeVisible(m_job.obOutSheet, rowName(uchiwakeLineStem(), r), true); });
            putValue(rowName(QStringLiteral("F_KOBETU_BUNBO"), r), QStringLiteral("100"));
            // With a price of 12345 and a differential of -3, 12345 × 97 / 100 = 11974.65 becomes
            // 11974. A result of 0 leaves both price cells unwritten.
            skipFailure([&] {
                // Truncated to the yen as a currency amount; the sign stays.
                const double shisan =
                    RoundCurrency(Currency::fromDouble(hyoka * (100 + kakusa) / 100), 1, 2).toDouble();
                if (shisan == 0)
                    return;
                putValue(rowName(QStringLiteral("F_SHISAN_K"), r), yenPerSquareMetre(shisan));
                putValue(rowName(QStringLiteral("F_BAISHU_K"), r), yenPerSquareMetre(MarumeKakaku(shisan)));
            });
            putValue(rowName(QStringLiteral("F_TEKIYOU"), r), CStr(NzStr(parcel.COLDATA(QStringLiteral("F_BIKOU")))));
            // Advances even if a cell of the row failed, so no parcel writes over another.
            ++r;
        }
    }
    closeTemplate();
    CloseRecordset(parcels);
}

// Setting m_singlePrint first is what keeps the sheet name unchanged. The result is true when the
// call added a page.
bool ClsRpt_CoRpt::Print14(ClsTOMJyokyo& obTFmt, const QString& szPath, qint32 ePrintMode) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    PrintHijunUchiwake(obTFmt, szPath, ePrintMode);
    return reportPageCount() > before;
}

}  // namespace pel
