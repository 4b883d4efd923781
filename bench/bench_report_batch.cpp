// The by-form batch as the batch print screen runs it: every form a by-form run makes (switches 1
// to 6, 8 to 15 and 17), for 10 residential neighbourhood areas of 14 acquired parcels each, each
// area with its direct income and cost worksheets, into one workbook that is then saved (goal 5 s).
// The same batch over 2 and 40 areas shows how its time grows with the areas (it should grow as
// they do): BM_ReportBatchByForm/areas:10 is the case of the goal.

#include "core/reports/ClsRpt_CoRpt.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/reports/form6/Form6Report.h"
#include "core/reports/ProgramTemplates.h"
#include "support/CaseReportJob.h"
#include "support/KakusaCase.h"
#include "support/TestApp.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;
using namespace pel::test;

namespace {

constexpr int kParcels = 14;

void require(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(what);
}

struct BatchCase {
    TestApp app;
    KakusaCase kase{app.path(QStringLiteral("Case"))};
    explicit BatchCase(int areaCount) {
        QString message;
        require(programTemplates().writeAll(app.programFolder(), message), "templates");
        QList<qint32> areas{kase.area};
        for (int a = 2; a <= areaCount; ++a)
            areas << kase.addArea(1, KakusaCase::youto());
        for (int i = 0; i < areas.size(); ++i) {
            const qint32 area = areas[i];
            kase.folder.osmira().execute(
                QStringLiteral("UPDATE T_JYOKYO SET F_HYOJUN_FUGOU = ?, F_FUGOU = ? WHERE F_CODE = ?"),
                {i + 1, i + 1, area});
            // The first area has two acquired parcels of its own.
            for (int p = area == kase.area ? 3 : 1; p <= kParcels; ++p)
                kase.folder.addParcel(area, QStringLiteral("A%1").arg(p));
            kase.folder.addCaseRow<ClsTOMShuekiChoku>({{"F_JYOKYO_CODE", area}});
            kase.folder.addCaseRow<ClsTOMSekisan>({{"F_JYOKYO_CODE", area}});
        }
    }
};

void BM_ReportBatchByForm(benchmark::State& state) {
    BatchCase c(int(state.range(0)));
    const QString out = c.app.path(QStringLiteral("様式一括.xlsx"));
    qint32 pages = 0;
    for (auto _ : state) {
        ClsRpt_CoRpt job(form6PagesFactory());
        attachCase(job, c.kase.folder);
        job.setDBZanchiRitu(c.kase.zanchiRitu);
        for (qint32 i = 1; i <= 19; ++i)
            job.setPrintEnable(i, i != 7 && i != 16 && i != 18 && i != 19);
        require(job.CreateRptObj(3), "pages");
        pages = job.reportPageCount();
        job.Print_exec(3, out);
        require(QFile::exists(out), "saved workbook");
        QFile::remove(out);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ReportBatchByForm)->ArgName("areas")->Arg(10)->Arg(2)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
