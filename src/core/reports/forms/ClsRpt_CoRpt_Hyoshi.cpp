// Form 1 (様式第１号 土地評価調書), the cover of the valuation record.

#include "core/reports/ClsRpt_CoRpt.h"

#include "core/common/CoRpt.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Recordset.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/reports/forms/CoverForms.h"
#include "core/shell/TitlePage.h"

namespace pel {

using cover::passOver;

bool ClsRpt_CoRpt::Print01(qint32 ePrintMode) {
    m_singlePrint = true;
    const qint32 before = reportPageCount();
    PrintHyoshi(ePrintMode, 0);
    return reportPageCount() > before;
}

void ClsRpt_CoRpt::PrintHyoshi(qint32, qint32) {
    // The template is closed however the filling ends.
    struct Closing {
        ClsRpt_CoRpt& job;
        ~Closing() { job.closeTemplate(); }
    } closing{*this};
    if (!openTemplate(cover::kHyoshiStem + reportFileExtension(), cover::kHyoshiSheet) || !addPage())
        return;

    ClsTOMTitle title;
    bool haveTitle = false;
    passOver([&] {
        title.Clear();
        title.setCOLDATA(QStringLiteral("F_CODE"), 1);
        haveTitle = m_dbOsmira && title.ReadPrimary(*m_dbOsmira);
    });
    // Without a title page the sheet stays as the template is.
    if (!haveTitle)
        return;
    const auto writeTitle = [&] {
        for (const cover::Field& field : cover::hyoshiTitle())
            passOver([&] { SetRangeValue(m_job.obOutSheet, field.name, title.COLDATA(field.column)); });
    };
    writeTitle();

    // The sketch map is a file of the case folder named by a bare file name: any other name,
    // which could reach outside the folder, places nothing. Only the first sheet shows it.
    passOver([&] {
        const QString file = TitlePage::sketchPath(m_path, NzStr(title.COLDATA(cover::kRyakuzu)).toString());
        if (!file.isEmpty() && GetImageType(file) != 0)
            InsertPicture(m_job.obExcel, m_job.obOutSheet, cover::kRyakuzu, file);
    });

    RecordsetPtr areas;
    passOver([&] {
        areas = m_dbOsmira->openSnapshot(
            QStringLiteral("SELECT * FROM %1 ORDER BY F_FUGOU").arg(ClsTOMJyokyo::definition().name()));
    });
    if (!areas)
        return;
    ClsTOMJyokyo area;
    qint32 i = 1;
    for (; !areas->eof(); areas->moveNext()) {
        if (i > cover::kHyoshiAreas) {
            if (!addPage())
                break;
            writeTitle();
            i = 1;
        }
        passOver([&] {
            area.RsToObj(*areas);
            for (const cover::Field& field : cover::hyoshiAreas()) {
                passOver([&] {
                    SetRangeValue(m_job.obOutSheet, field.name + QStringLiteral("_%1").arg(i), area.COLDATA(field.column));
                });
            }
        });
        ++i;
    }
    CloseRecordset(areas);
}

}  // namespace pel
