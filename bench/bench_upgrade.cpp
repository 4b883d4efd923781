// Converting a folder of the five databases from the oldest stamp, every step of every kind
// running: the case database with its item splits over areas, similar areas and parcels, the
// masters, the comparison tables, the remaining-land rates and the comparables.

#include "core/common/AppContext.h"
#include "core/shell/MduUpgrade.h"
#include "support/UpgradeFixtures.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pel;

namespace {

void BM_UpgradeOldestFolder(benchmark::State& state) {
    const int owners = int(state.range(0));
    QTemporaryDir program;
    AppContext context(program.path());
    context.install();
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        test::makeOldestFolder(dir.path(), owners);
        state.ResumeTiming();
        UpgradeFolder(dir.path());
    }
    state.SetItemsProcessed(state.iterations() * owners);
}
BENCHMARK(BM_UpgradeOldestFolder)->Arg(10)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
