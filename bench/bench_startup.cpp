// Creating the databases of a new case folder while the user waits: Osmira.MDB with all its
// tables and its T_VER row.

#include "core/shell/MduStartUp.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

void BM_CreateOsmiraDatabase(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Osmira.MDB"));
        state.ResumeTiming();
        if (!CreateOsmiraDatabase(path))
            throw std::runtime_error("Osmira.MDB not created");
    }
}
BENCHMARK(BM_CreateOsmiraDatabase)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
