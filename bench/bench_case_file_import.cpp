// The comparables import of a second-generation JIREI10.TXT: 1,000 ticked rows of the listing
// grid, half of them cases already stored (updated in place with their factor rows), the other
// half new (goal under 5 s).

#include "core/common/AppContext.h"
#include "core/common/ClaSpread.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/imports/CaseFileImport.h"
#include "core/imports/ImportFiles.h"
#include "core/platform/db/Database.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "support/ExchangeLines.h"
#include "support/RecordFixtures.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

// Builds one listing grid from a generated text file when Bench is constructed, then reuses it in
// each iteration against a newly made database. importRows goes over that grid twice per
// iteration: untimed over rows 1 to 500, then timed over rows 1 to 1000, so the timed pass meets
// the first 500 again and the other 500 for the first time. A failure throws, and nothing here
// catches it, so no time is reported for a partial import.
constexpr int kRows = 1000;

// The order of the members matters: the program folder exists before the context takes its path,
// and on destruction the context goes before that folder, as spd goes before the grid it was
// started on.
struct Bench {
    QTemporaryDir program;
    AppContext context{program.path()};
    QTemporaryDir work;
    GridModel grid;
    ClaSpread spd;
    Bench() {
        context.install();
        const QString path = work.filePath(QStringLiteral("JIREI10.TXT"));
        // Made before the file exists, because the same record lays out the lines written to it
        // and later reads them back.
        auto lister = MakeCaseFileRecord(CaseFileKind::ToriJirei2011, path);
        QStringList lines;
        for (int n = 1; n <= kRows; ++n) {
            lines << test::exchangeLine(*lister, {{"[取引事例番号][取引事例番号1]", "東京A"},
                                                  {"[取引事例番号][取引事例番号2]", QString::number(n)},
                                                  {"[市区町村コード][県コード]", "13"},
                                                  {"[所在地]", "丸の内"},
                                                  {"[地番]", QString::number(n)},
                                                  {"[取引時点][契約日]", "20200401"},
                                                  {"[画地条件][規模][公簿]", "120.5"},
                                                  {"[画地条件][間口・奥行][間口]", "10"},
                                                  {"[画地条件][間口・奥行][奥行]", "25"},
                                                  {"[行政的条件][主たる用途地域]", "15"},
                                                  {"[画地条件][傾斜度][有無]", "0"}});
        }
        test::writeExchangeFile(path, lines);
        spd.StartObject(grid);
        if (!lister->InitSpread(spd) || !static_cast<clsUniFmt2011&>(*lister).File2SpreadJIREI(spd, path))
            throw std::runtime_error("listing");
        spd.InsertCol(1, 1);
    }

    // Imports the rows of the listing into the database; answers the failures.
    int importRows(Database& db, int lastRow) {
        // The importer and the tally are new in each call, so the second pass finds the first
        // one's cases through the database, not through state kept here.
        CaseFileImport import(db, CaseFileKind::ToriJirei2011);
        ImportTally tally;
        runUnits(db, [&] {
            for (int row = 1; row <= lastRow; ++row) {
                const bool whole = import.setRecordFromGrid(spd, row);
                // A row that was not read whole is still handed on, with the flag set, so that it
                // reaches the tally.
                tally.add(import.importRecord(!whole));
            }
        });
        return tally.failed();
    }
};

void BM_ImportSecondGenerationJirei10(benchmark::State& state) {
    Bench b;
    int iteration = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = b.work.filePath(QStringLiteral("Hikaku%1.MDB").arg(++iteration));
        DatabasePtr db = test::makeRecordDatabase(path, {&ClsTToriJirei::definition(), &ClsTToriJireiHyojun::definition()});
        if (b.importRows(*db, kRows / 2) != 0)
            throw std::runtime_error("stored half");
        state.ResumeTiming();
        if (b.importRows(*db, kRows) != 0)
            throw std::runtime_error("import");
        state.PauseTiming();
        db->close();
        state.ResumeTiming();
    }
}
// With the count fixed, the library adds no iterations of its own, each of which would repeat the
// untimed half import.
BENCHMARK(BM_ImportSecondGenerationJirei10)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
