// The form-6 batches over a case of 10 neighbourhood areas, each with three similar areas adopting
// a published point, a benchmark point and a transaction case: the 6-1 batch (PrintKobetsuAll,
// through Print08) and the 6-3 batch (PrintChiikiAll), each area's factor model loaded from the
// case, and the output workbook saved (goal 2 s). The pages are the residential forms: 6-1 of 635
// names and 6-3 with the standard area beside its three similar areas.

#include "core/reports/ClsRpt_CoRpt.h"
#include "core/reports/form6/Form6Report.h"
#include "support/Form6Fixtures.h"
#include "support/HikakuCardCase.h"
#include "support/TestApp.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;
using namespace pel::test;

namespace {

constexpr int kAreas = 10;

void require(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(what);
}

struct Form6Case {
    TestApp app;
    HikakuCardCase kase{app.path(QStringLiteral("Case"))};
    Form6Case() {
        writeForm6Templates(app.programFolder());
        for (int a = 2; a <= kAreas; ++a) {
            const qint32 area = kase.folder.addArea(a, 1, kase.youto);
            kase.folder.addSimilarArea(area, 1, CaseFolder::kKouji, QStringLiteral("千代田"), 5, 3,
                                       HikakuCardCase::kJiten);
            kase.folder.addSimilarArea(area, 2, CaseFolder::kKijun, QStringLiteral("港(都)"), 1, 2,
                                       HikakuCardCase::kJiten);
            kase.folder.addSimilarArea(area, 3, CaseFolder::kToriJirei, QStringLiteral("取－１"), 0, 1, QString());
        }
    }
};

void BM_Form6KobetsuAndChiikiBatches(benchmark::State& state) {
    Form6Case c;
    const QString out = c.app.path(QStringLiteral("様式第６号.xlsx"));
    for (auto _ : state) {
        ClsRpt_CoRpt job(form6PagesFactory());
        job.setDBOsmira(std::shared_ptr<Database>(&c.kase.folder.osmira(), [](Database*) {}));
        job.setDBHikaku(std::shared_ptr<Database>(&c.kase.folder.hikaku(), [](Database*) {}));
        require(job.Print08(c.kase.folder.path(), 3), "6-1 batch");
        Form6Report(job).PrintChiikiAll(3);
        require(job.reportPageCount() == 2 * kAreas, "one 6-1 and one 6-3 page per area");
        job.Print_exec(3, out);
        require(QFile::exists(out), "saved workbook");
        QFile::remove(out);
    }
}
BENCHMARK(BM_Form6KobetsuAndChiikiBatches)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
