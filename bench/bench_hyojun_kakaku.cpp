// The standard-land sheet (form 2) of a case of 50 neighbourhood areas, built from the tests'
// fixture: each area has three similar areas (a transaction case, a published point, a benchmark
// point, each priced afresh against the comparables database) and three parcels, one of them a
// remaining parcel. Opening the sheet reads the remarks and builds its 50 columns (goal 200 ms).

#include "core/areas/HyojunKakakuSheet.h"
#include "core/common/AppContext.h"
#include "core/platform/db/Database.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "support/CaseFolder.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

constexpr int kAreas = 50;

struct Bench {
    QTemporaryDir program;
    AppContext context{program.path()};
    QTemporaryDir root;
    std::unique_ptr<test::CaseFolder> folder;

    Bench() {
        context.install();
        folder = std::make_unique<test::CaseFolder>(root.filePath(QStringLiteral("Case")));
        test::CaseFolder& f = *folder;
        const QString jiten = QStringLiteral("20240101");
        Transaction osmira(f.osmira());
        Transaction hikaku(f.hikaku());
        for (int n = 1; n <= kAreas; ++n) {
            const qint32 area = f.addCaseRow<ClsTOMJyokyo>({{"F_FUGOU", n},
                                                            {"F_HYOJUN_FUGOU", n},
                                                            {"F_JYOKYO_KBN", QStringLiteral("A-%1").arg(n)},
                                                            {"F_HYOKA_KAKAKU", 50000 + n}});
            f.addComparable(test::CaseFolder::kToriJirei, QStringLiteral("T"), 0, n, QString(), 90000 + n);
            f.addComparable(test::CaseFolder::kKouji, QStringLiteral("K"), 5, n, jiten, 120000 + n);
            f.addComparable(test::CaseFolder::kKijun, QStringLiteral("B"), 13, n, jiten, 110000 + n);
            f.addSimilarArea(area, 1, test::CaseFolder::kToriJirei, QStringLiteral("T"), 0, n, QString());
            f.addSimilarArea(area, 2, test::CaseFolder::kKouji, QStringLiteral("K"), 5, n, jiten);
            f.addSimilarArea(area, 3, test::CaseFolder::kKijun, QStringLiteral("B"), 13, n, jiten);
            for (int p = 0; p < 3; ++p)
                f.addCaseRow<ClsTOMTaisho>(
                    {{"F_JYOKYO_CODE", area}, {"F_BAISHU_KAKAKU", 50000 + p * 100}, {"F_ZAN_KBN", p == 2 ? 2 : 0}});
        }
        osmira.commit();
        hikaku.commit();
    }
};

void BM_HyojunKakakuSheetOfFiftyAreas(benchmark::State& state) {
    Bench b;
    HyojunKakakuSheet sheet;
    if (!sheet.Open(b.folder->path()))
        throw std::runtime_error("open");
    for (auto _ : state)
        sheet.Load();
    if (sheet.grid().MaxCols() != kAreas || sheet.grid().cellText(1, hyojunrow::KoujiKakaku).isEmpty())
        throw std::runtime_error("sheet");
    state.counters["areas"] = sheet.grid().MaxCols();
}
BENCHMARK(BM_HyojunKakakuSheetOfFiftyAreas)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
