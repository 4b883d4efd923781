// Creating the databases of a new case folder while the user waits: Osmira.MDB with all its
// tables and its T_VER row. Looking, as the program starts, for what dead runs left in the user's
// private folders where nothing is left, beside as many other entries of the temporary folder as
// the argument says.

#include "core/common/MduDBCom.h"
#include "core/platform/db/journal/Journal.h"
#include "core/shell/MduStartUp.h"

#include <QFile>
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

void BM_RemoveWhatDeadRunsLeftWhereNothingIs(benchmark::State& state) {
    QTemporaryDir temporary;
    for (int n = 0; n < state.range(0); ++n) {
        QFile other(temporary.filePath(QStringLiteral("other-%1").arg(n)));
        if (!other.open(QIODevice::WriteOnly))
            throw std::runtime_error("temporary folder not filled");
    }
    const QByteArray before = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    if (privateRunFolder().isEmpty())
        throw std::runtime_error("no private folder");
    for (auto _ : state)
        RemoveWhatDeadRunsLeft();
    qputenv("TMPDIR", before);
}
BENCHMARK(BM_RemoveWhatDeadRunsLeftWhereNothingIs)->Arg(0)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
