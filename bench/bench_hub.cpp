// The hub's left pane: the folder tree over 5,000 folders (goal 0.5 s, the walk alone and the
// hub's tree filled from it) and a search that reads the title of each of 300 cases (goal 3 s).
// The check of a case folder's databases each time the hub opens it, on a case of 100 areas of 20
// parcels each (goal 50 ms: under a user's notice beside the rest of the opening).

#include "OffscreenBenchMain.h"
#include "core/common/AppContext.h"
#include "core/shell/HubFolders.h"
#include "gui/shell/FrmFileSelect.h"
#include "support/CaseFolder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

// 50 year folders of 100 case folders each.
void BM_HubTreeOf5000Folders(benchmark::State& state) {
    QTemporaryDir root;
    for (int year = 0; year < 50; ++year) {
        for (int n = 0; n < 100; ++n)
            QDir().mkpath(root.filePath(QStringLiteral("%1/案件%2").arg(year).arg(n)));
    }
    std::size_t count = 0;
    for (auto _ : state)
        count = walkHubFolders(root.path()).size();
    state.counters["folders"] = double(count);
}
BENCHMARK(BM_HubTreeOf5000Folders)->Unit(benchmark::kMillisecond);

// The same folders as the hub's tree shows them: the walk and a node for each folder.
void BM_HubFillTreeOf5000Folders(benchmark::State& state) {
    QTemporaryDir program;
    AppContext context(program.path());
    context.install();
    QTemporaryDir root;
    for (int year = 0; year < 50; ++year) {
        for (int n = 0; n < 100; ++n)
            QDir().mkpath(root.filePath(QStringLiteral("%1/案件%2").arg(year).arg(n)));
    }
    FrmFileSelect hub;
    for (auto _ : state)
        hub.FillTree(root.path());
}
BENCHMARK(BM_HubFillTreeOf5000Folders)->Unit(benchmark::kMillisecond);

// 30 year folders of 10 cases each, every case with its title row; the value text matches none.
void BM_HubSearchOver300Cases(benchmark::State& state) {
    QTemporaryDir program;
    AppContext context(program.path());
    context.install();
    QTemporaryDir root;
    const QString model = root.filePath(QStringLiteral("model"));
    {
        test::CaseFolder folder(model);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    }
    const QString place = root.filePath(QStringLiteral("Dat"));
    for (int year = 0; year < 30; ++year) {
        for (int n = 0; n < 10; ++n) {
            const QString folder = place + QStringLiteral("/%1/案件%2").arg(year).arg(n);
            QDir().mkpath(folder);
            QFile::copy(model + QStringLiteral("/Osmira.MDB"), folder + QStringLiteral("/Osmira.MDB"));
        }
    }
    std::size_t hits = 0;
    for (auto _ : state)
        hits = searchHubFolders(place, QString(), QStringLiteral("該当なし")).size();
    state.counters["hits"] = double(hits);
    state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_HubSearchOver300Cases)->Unit(benchmark::kMillisecond);

void BM_HubCheckOfA100AreaCase(benchmark::State& state) {
    QTemporaryDir program;
    AppContext context(program.path());
    context.install();
    QTemporaryDir root;
    const QString model = root.filePath(QStringLiteral("案件"));
    {
        test::CaseFolder folder(model);
        folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
        Transaction rows(folder.osmira());
        for (int a = 1; a <= 100; ++a) {
            const qint32 area = folder.addArea(a);
            for (int p = 1; p <= 20; ++p)
                folder.addParcel(area, QStringLiteral("A%1-%2").arg(a).arg(p));
        }
        rows.commit();
    }
    const QStringList files = QDir(model).entryList(QDir::Files);
    qsizetype problems = 0;
    int copies = 0;
    for (auto _ : state) {
        // A folder the check has not seen: the check remembers its answer for a file unchanged
        // since, and that answer is not what is timed here.
        state.PauseTiming();
        const QString path = root.filePath(QStringLiteral("写し%1").arg(++copies));
        QDir().mkpath(path);
        for (const QString& file : files)
            if (!QFile::copy(model + QLatin1Char('/') + file, path + QLatin1Char('/') + file))
                throw std::runtime_error("the case could not be copied");
        state.ResumeTiming();
        problems = CheckFolderDatabases(path).size();
    }
    if (problems != 0)
        throw std::runtime_error("the case was found damaged");
    state.counters["Osmira_KB"] = double(QFileInfo(model + QStringLiteral("/Osmira.MDB")).size() / 1024);
}
BENCHMARK(BM_HubCheckOfA100AreaCase)->Unit(benchmark::kMillisecond);

}  // namespace

// The hub's tree needs the widgets' application; no display is needed.
int main(int argc, char** argv) {
    return pel::bench::offscreenBenchMain<QApplication>(argc, argv);
}
