// A batch print copies each form's template page into one output workbook once an area or a
// parcel, and every copy is named as a spreadsheet names it: the first free of "9-1 (2)",
// "9-1 (3)" …. The time of a run of copies of one page should grow as the copies do, not with
// their square: BM_WorkbookCopiesOfOnePage over 250, 1,000 and 4,000 copies.

#include "core/platform/workbook/Workbook.h"

#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

void BM_WorkbookCopiesOfOnePage(benchmark::State& state) {
    Workbook templ;
    templ.renameSheet(0, QStringLiteral("9-1"));
    for (int r = 1; r <= 20; ++r)
        templ.sheet(0).setText(r, 1, QStringLiteral("地番%1").arg(r));
    const int copies = int(state.range(0));
    QString last;
    for (auto _ : state) {
        Workbook book;
        for (int i = 0; i < copies; ++i)
            last = book.copySheet(templ, 0).name();
        benchmark::DoNotOptimize(book.sheetCount());
    }
    if (last != QStringLiteral("9-1 (%1)").arg(copies))
        throw std::runtime_error("a copy was misnamed");
    state.SetItemsProcessed(state.iterations() * copies);
}
BENCHMARK(BM_WorkbookCopiesOfOnePage)->ArgName("copies")->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
