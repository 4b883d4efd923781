// The factor grid laid out from an emptied grid, title rows and column groups, as the differential
// sheet does on every load (goal 100 ms each):
//   - individual factors of a 住宅地域 area (標準住宅地域) in mode 1 against 100 parcels;
//   - regional factors of a 普通商業地域 area in mode 3 against 12 similar areas.
// The trees are loaded once, without comparison tables; only the layout is timed.

#include "core/common/AppContext.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/grid/GridModel.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "support/CaseFolder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pel;

namespace {

void layOut(benchmark::State& state, qint32 chiikiKbn, const QString& youto, qint32 santeiKbn, int comparables) {
    QTemporaryDir program;
    AppContext context(program.path());
    context.install();
    QTemporaryDir root;
    test::CaseFolder folder(root.filePath(QStringLiteral("Case")));
    const qint32 area = folder.addCaseRow<ClsTOMJyokyo>({{"F_CHIIKI_KBN", chiikiKbn}, {"F_YOUTO_NAME", youto}});
    for (int i = 1; i <= comparables; ++i) {
        if (santeiKbn == 1)
            folder.addParcel(area, QString::number(i));
        else
            folder.addSimilarArea(area, i, test::CaseFolder::kKouji, QStringLiteral("K"), 0, 1,
                                  QStringLiteral("20240101"));
    }
    ClsTOMJyokyo record;
    record.setCOLDATA(QStringLiteral("F_CODE"), area);
    record.ReadPrimary(folder.osmira());

    ClsYouinAll youin;
    youin.DBPath(folder.path());
    youin.setDBObj(folder.osmira());
    youin.setTree(true);
    youin.setYouinKbn(santeiKbn == 3 ? 2 : 1);
    youin.setHyojunHikakuKbn(1);
    youin.setSanteiKbn(santeiKbn);
    youin.setLoadHijunCalc(false);
    youin.LoadData(record);

    GridModel grid;
    for (auto _ : state) {
        grid.setMaxRows(0);
        grid.setMaxCols(0);
        youin.SetSpdYouinTitle(grid);
        youin.SetSpdFromLoadData();
    }
    state.counters["rows"] = grid.MaxRows();
    state.counters["cols"] = grid.MaxCols();
}

void BM_YouinLayoutResidentialModeOne100Parcels(benchmark::State& state) {
    layOut(state, 1, QStringLiteral("標準住宅地域"), 1, 100);
}
BENCHMARK(BM_YouinLayoutResidentialModeOne100Parcels)->Unit(benchmark::kMillisecond);

void BM_YouinLayoutCommercialRegionalModeThree(benchmark::State& state) {
    layOut(state, 3, QStringLiteral("普通商業地域"), 3, 12);
}
BENCHMARK(BM_YouinLayoutCommercialRegionalModeThree)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
