// The exchange engine's two hot paths. Goals, in Release:
//  - a second-generation JIREI10.TXT of 5,000 transaction cases loaded into the grid as the
//    comparables import lists it: under 2 s, the cost of a row not growing with the grid;
//  - 100,000 look-ups by long name on the 210-column layout: under 100 ms.

#include "core/common/ClaSpread.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/text/Cp932.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pel;

namespace {

// One transaction case of 210 fields, as a second-generation file spells it.
QByteArray transactionCase(const clsUniFmt2011& layout, int n) {
    QStringList fields;
    for (qint32 k = 1; k <= layout.DataCnt(); ++k) {
        const ColDef& col = layout.columnDef(k);
        if (!col.isText())
            fields << QString::number((n * 7 + k) % 999);
        else if (col.ZeroPadCode)
            fields << QStringLiteral("\"%1\"").arg(QString::number(k % 10).repeated(col.Length));
        else
            fields << QStringLiteral("\"%1\"").arg(QStringLiteral("東京都千代田区霞が関%1").arg(n).left(col.Length));
    }
    return cp932::encode(fields.join(QLatin1Char(','))) + "\r\n";
}

QString writeCases(const QTemporaryDir& dir, int count) {
    const QString path = dir.filePath(QStringLiteral("JIREI10_%1.TXT").arg(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    clsUniFmt2011 layout;
    layout.InitClass(2, QStringLiteral("JIREI10.TXT"));
    for (int n = 1; n <= count; ++n)
        file.write(transactionCase(layout, n));
    return path;
}

// A grid laid out for the second generation's transaction cases, as the import's listing has it.
struct Listing {
    Listing() {
        spd.StartObject(grid);
        obj.InitClass(2, QStringLiteral("JIREI10.TXT"));
        obj.InitSpread(spd);
    }
    void load(benchmark::State& state, const QString& path, int cases) {
        if (!obj.File2SpreadJIREI(spd, path) || grid.MaxRows() != cases)
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(grid.cellText(212, cases));
    }
    GridModel grid;
    ClaSpread spd;
    clsUniFmt2011 obj;
};

// A first listing into a new grid: the grid's memory is taken from the system as it grows, which
// on a machine slow to hand out fresh pages costs more than the reading.
void BM_ExchangeLoadJirei10IntoGrid(benchmark::State& state) {
    const int cases = int(state.range(0));
    QTemporaryDir dir;
    const QString path = writeCases(dir, cases);
    for (auto _ : state) {
        Listing listing;
        listing.load(state, path, cases);
    }
    state.SetItemsProcessed(state.iterations() * cases);  // rows per second
}
BENCHMARK(BM_ExchangeLoadJirei10IntoGrid)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same file listed again into the same grid, whose memory is already there: what a row costs
// the reader and the grid themselves. Flat once the grid outgrows the processor's caches.
void BM_ExchangeReloadJirei10IntoGrid(benchmark::State& state) {
    const int cases = int(state.range(0));
    QTemporaryDir dir;
    const QString path = writeCases(dir, cases);
    Listing listing;
    listing.load(state, path, cases);
    for (auto _ : state)
        listing.load(state, path, cases);
    state.SetItemsProcessed(state.iterations() * cases);
}
BENCHMARK(BM_ExchangeReloadJirei10IntoGrid)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Keys as the imports write them, and keys spelt otherwise than the layout (here the last bracket
// full-width), which are widened before they compare.
void lookUps(benchmark::State& state, bool spelledOtherwise) {
    clsUniFmt2011 obj;
    obj.InitClass(2, QStringLiteral("JIREI10.TXT"));
    QStringList keys;
    for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
        QString key = obj.LongName(k);
        if (spelledOtherwise)
            key.replace(key.size() - 1, 1, QStringLiteral("］"));
        keys << key;
    }
    constexpr int kLookUps = 100000;
    for (auto _ : state) {
        qint64 found = 0;
        for (int i = 0; i < kLookUps; ++i)
            found += obj.LongName(keys.at(i % keys.size())).size();
        if (found == 0)
            state.SkipWithError("no key found its column");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kLookUps);
}

void BM_ExchangeLongNameLookUps(benchmark::State& state) {
    lookUps(state, false);
}
BENCHMARK(BM_ExchangeLongNameLookUps)->Unit(benchmark::kMillisecond);

void BM_ExchangeWidenedLongNameLookUps(benchmark::State& state) {
    lookUps(state, true);
}
BENCHMARK(BM_ExchangeWidenedLongNameLookUps)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
