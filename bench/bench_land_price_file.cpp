// Listing a public land-price file of 3,000 points on a grid (ClsSPDKouki): the size of a large
// prefecture's published points. Goal: well under a second in Release, so that picking a file
// in the import feels immediate.

#include "core/common/ClaSpread.h"
#include "core/platform/text/Cp932.h"
#include "core/records/reference/ClsSPDKouki.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pel;

namespace {

constexpr int kPoints = 3000;

QString writeFile(const QTemporaryDir& dir) {
    QString text = QStringLiteral("地価公示,東京都,R6,公示\r\n県コード,県名\r\n");
    for (int i = 1; i <= kPoints; ++i) {
        text += QStringLiteral(
                    "13,東京都,13101,千代田区,千代田,%1,0,\"三番町,6番25\",,三番町6-25,671.5,0,1:1.5,1.0,1.5,住宅,"
                    "RC,4,1,中層の共同住宅,が多い住宅地域,南,,8.0,,区道,,,水道,下水,ガス,九段下,600,,市街化,１住居,"
                    "60,400,320,準防,,2024/01/01,\"2,280,000\",,,,,,\r\n")
                    .arg(i);
    }
    const QString path = dir.filePath(QStringLiteral("kouji.csv"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(cp932::encode(text));
    return path;
}

void BM_LandPriceFileToGrid(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = writeFile(dir);
    GridModel grid;
    ClaSpread sheet;
    sheet.StartObject(grid);
    ClsSPDKouki list;
    list.StartObject(sheet);
    list.InitSpread();
    for (auto _ : state) {
        if (!list.File2SpreadEx(path, 1) || grid.MaxRows() != kPoints)
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(grid.cellText(2, kPoints));
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_LandPriceFileToGrid)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
