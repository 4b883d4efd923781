// Creating the databases of a new case folder while the user waits: Osmira.MDB with all its
// tables and its T_VER row. Looking, as the program starts, for what dead runs left in the user's
// private folders where nothing is left, and a run's start in a process of its own, beside as many
// other entries of the temporary folder as the argument says.

#include "core/common/MduDBCom.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/db/journal/RunFolders.h"
#include "core/shell/MduStartUp.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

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

// The temporary folder filled with as many unrelated entries as the argument says, and the user's
// private folder made in it; TMPDIR names it while it lives.
class FilledTemporaryFolder {
public:
    explicit FilledTemporaryFolder(qint64 entries) : m_before(qgetenv("TMPDIR")) {
        for (qint64 n = 0; n < entries; ++n) {
            QFile other(m_temporary.filePath(QStringLiteral("other-%1").arg(n)));
            if (!other.open(QIODevice::WriteOnly))
                throw std::runtime_error("temporary folder not filled");
        }
        qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
        if (privateRunFolder().isEmpty())
            throw std::runtime_error("no private folder");
    }
    ~FilledTemporaryFolder() { qputenv("TMPDIR", m_before); }

private:
    QTemporaryDir m_temporary;
    QByteArray m_before;
};

void BM_RemoveWhatDeadRunsLeftWhereNothingIs(benchmark::State& state) {
    const FilledTemporaryFolder temporary(state.range(0));
    for (auto _ : state)
        RemoveWhatDeadRunsLeft();
}
BENCHMARK(BM_RemoveWhatDeadRunsLeftWhereNothingIs)->Arg(0)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// What a run's start does with the temporary folder, in a process of its own as every start is
// (nothing found earlier kept): dead runs' leftovers looked for where nothing is left, and the
// user's private folder found for the run's first use. Timed as the CPU the process spends (user
// and system), beside as many unrelated entries of the temporary folder as the argument says.
// Measured (Debug build, CPU, medians of five; the process's own start and end are most of the row
// with no entries): 7.1 ms, 7.2 ms and 10.6 ms beside 0, 1,000 and 10,000 entries, where the
// temporary folder listed three times, every name decoded, took 7.1 ms, 10.0 ms and 37.3 ms. The
// look for leftovers alone (above): 0.10 ms, 0.26 ms and 3.1 ms, against 0.16 ms, 1.7 ms and 25 ms.
void BM_RunStartBesideUnrelatedEntries(benchmark::State& state) {
    const FilledTemporaryFolder temporary(state.range(0));
    for (auto _ : state) {
        const pid_t child = ::fork();
        if (child < 0)
            throw std::runtime_error("no process");
        if (child == 0) {
            RemoveWhatDeadRunsLeft();
            _exit(privateRunFolder().isEmpty() ? 1 : 0);
        }
        int status = 0;
        struct rusage used {};
        if (::wait4(child, &status, 0, &used) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("the start failed");
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        state.SetIterationTime(seconds(used.ru_utime) + seconds(used.ru_stime));
    }
}
BENCHMARK(BM_RunStartBesideUnrelatedEntries)
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
