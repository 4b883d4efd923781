// The differential sheet on a residential case (標準住宅地域) of the tests' fixture:
//   - opening a neighbourhood area against its 12 adopted comparables in mode 4: the record read,
//     the factor model loaded and the grid laid out with the sheet's title rows (goal 50 ms);
//   - a rank typed into the standard land's column, rewriting every comparable's differential,
//     subtotal and total (goal 5 ms);
//   - saving mode 1 with 100 acquired parcels, each with a remaining parcel whose compensation
//     record takes the summary (goal 300 ms).

#include "core/common/AppContext.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Database.h"
#include "support/KakusaCase.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

void require(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(what);
}

// A program folder, an installed context and the fixture's case in a temporary folder.
struct Bench {
    QTemporaryDir program;
    AppContext context{program.path()};
    QTemporaryDir root;
    std::unique_ptr<test::KakusaCase> kase;
    Bench() {
        context.install();
        kase = std::make_unique<test::KakusaCase>(root.filePath(QStringLiteral("Case")));
    }
};

// The case's area adopts five transaction cases, a published point, a benchmark point and five
// income cases.
void adoptTwelve(test::KakusaCase& kase) {
    Transaction rows(kase.folder.osmira());
    test::CaseFolder& f = kase.folder;
    f.addComparable(test::CaseFolder::kKouji, QStringLiteral("K"), 0, 1, QStringLiteral("20240101"));
    f.addComparable(test::CaseFolder::kKijun, QStringLiteral("B"), 0, 1, QStringLiteral("20240101"));
    QString sql = QStringLiteral(
        "UPDATE T_JYOKYO SET F_KOUJI_NO1 = 'K', F_KOUJI_NO2 = 0, F_KOUJI_NO3 = 1, "
        "F_KOUJI_JITEN = '20240101', F_KIJUN_NO1 = 'B', F_KIJUN_NO2 = 0, F_KIJUN_NO3 = 1, "
        "F_KIJUN_JITEN = '20240101'");
    for (int i = 1; i <= 5; ++i) {
        f.addComparable(test::CaseFolder::kToriJirei, QStringLiteral("T"), 0, i, QString());
        f.addComparable(test::CaseFolder::kShueki, QStringLiteral("S"), 0, i, QString());
        sql += QStringLiteral(
                   ", F_TJIREI_0%1_NO1 = 'T', F_TJIREI_0%1_NO2 = %1, F_SJIREI_0%1_NO1 = 'S', "
                   "F_SJIREI_0%1_NO2 = %1")
                   .arg(i);
    }
    f.osmira().execute(sql + QStringLiteral(" WHERE F_CODE = ?"), {kase.area});
    rows.commit();
}

std::unique_ptr<KakusaSheet> modeFour(test::KakusaCase& kase) {
    auto sheet = std::make_unique<KakusaSheet>();
    require(sheet->Open(kase.folder.path(), 2), "open");
    sheet->setComboText(QStringLiteral("近隣地域"));
    return sheet;
}

void BM_KakusaOpenModeFourTwelveComparables(benchmark::State& state) {
    Bench b;
    adoptTwelve(*b.kase);
    auto sheet = modeFour(*b.kase);
    for (auto _ : state)
        require(sheet->LoadKakusa(b.kase->area), "load");
    state.counters["comparables"] = sheet->youin().TreeCnt() - 1;
}
BENCHMARK(BM_KakusaOpenModeFourTwelveComparables)->Unit(benchmark::kMillisecond);

void BM_KakusaStandardRankChange(benchmark::State& state) {
    Bench b;
    adoptTwelve(*b.kase);
    auto sheet = modeFour(*b.kase);
    require(sheet->LoadKakusa(b.kase->area), "load");
    const qint32 col = sheet->youin().RankColFromIndex(1);
    const qint32 row = sheet->FindItemRow(QStringLiteral("街路条件"), QStringLiteral("幅員"));
    const QString ranks[] = {QStringLiteral("優る"), QStringLiteral("劣る")};
    int i = 0;
    for (auto _ : state) {
        sheet->grid().setCellText(col, row, ranks[i++ % 2]);
        sheet->Spd_CellChanged(col, row);
    }
}
BENCHMARK(BM_KakusaStandardRankChange)->Unit(benchmark::kMillisecond);

void BM_KakusaSaveModeOneHundredParcels(benchmark::State& state) {
    Bench b;
    {
        Transaction rows(b.kase->folder.osmira());
        for (int i = 1; i <= 98; ++i) {
            const qint32 acquired = b.kase->folder.addParcel(b.kase->area, QStringLiteral("A%1").arg(i + 2));
            b.kase->folder.addParcel(b.kase->area, QStringLiteral("R%1").arg(i + 2), 2, acquired);
        }
        rows.commit();
    }
    KakusaSheet sheet;
    require(sheet.Open(b.kase->folder.path(), 1), "open");
    require(sheet.LoadKakusa(b.kase->area), "load");
    for (qint32 n = 2; n <= sheet.youin().TreeCnt(); ++n)
        sheet.youin().setShuseiKakusa(n, QStringLiteral("街路条件"), QStringLiteral("幅員"), -n % 7);
    for (auto _ : state)
        require(sheet.SaveKakusa(), "save");
    state.counters["parcels"] = sheet.youin().TreeCnt() - 1;
}
BENCHMARK(BM_KakusaSaveModeOneHundredParcels)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
