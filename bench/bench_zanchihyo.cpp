// The remaining-land compensation sheet on a residential case (標準住宅地域) of the tests' fixture:
// opening an area of 100 acquired parcels, 50 of which have a remaining parcel cut from them: each
// remaining parcel's worksheet read and recalculated with the rate table, the acquired parcel's
// breakdown from the area's factor model (loaded once), the grid filled (goal 1 s).

#include "OffscreenBenchMain.h"
#include "ScreenBench.h"
#include "core/common/AppContext.h"
#include "core/platform/db/Database.h"
#include "gui/common/MduMainGui.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/methods/FrmZanchiHyo.h"
#include "support/KakusaCase.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pel;

namespace {

void BM_ZanchiHyoOpenAreaFiftyRemainingParcels(benchmark::State& state) {
    bench::ScreenPrompts prompts;
    QTemporaryDir program;
    AppContext context(program.path());
    context.install();
    QTemporaryDir root;
    test::KakusaCase kase(root.filePath(QStringLiteral("Case")));
    {
        // 100 acquired parcels; the fixture's two remaining parcels of A1 and one each of A3 to A50.
        Transaction rows(kase.folder.osmira());
        for (int i = 3; i <= 100; ++i) {
            const qint32 acquired = kase.folder.addParcel(kase.area, QStringLiteral("A%1").arg(i));
            if (i <= 50)
                kase.folder.addParcel(kase.area, QStringLiteral("R%1").arg(i), 2, acquired);
        }
        kase.folder.osmira().execute(QStringLiteral("UPDATE T_ZANCHIHOSHO SET F_SOKYU_BUN = ?, "
                                                    "F_ZANCHI_HOSEI_KAKUTI = 85, F_ZANCHI_MENSEKI = 40"),
                                     {test::KakusaCase::urgent()});
        rows.commit();
    }
    qint32 rowsShown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto* screen = new FrmZanchiHyo;
        screen->Disp(nullptr, kase.folder.path(), {});
        screen->pane().selectOnly(kase.area);
        state.ResumeTiming();
        screen->openSelected();
        state.PauseTiming();
        rowsShown = screen->sheet().grid().MaxRows();
        if (!prompts.noneShown(state))
            break;
        if (rowsShown != 50) {
            state.SkipWithError("not fifty rows");
            break;
        }
        if (!bench::closedAsTheUserCloses(screen)) {
            if (prompts.noneShown(state))
                state.SkipWithError("the screen stayed open");
            break;
        }
        state.ResumeTiming();
    }
    state.counters["rows"] = rowsShown;
}
BENCHMARK(BM_ZanchiHyoOpenAreaFiftyRemainingParcels)->Unit(benchmark::kMillisecond);

}  // namespace

// The sheet is a screen: the widgets' application, no display.
int main(int argc, char** argv) {
    return pel::bench::offscreenBenchMain<QApplication>(argc, argv);
}
