// Recomputing the time-adjustment rates of a whole case (goal 300 ms): 20 areas with 5 similar
// areas each, every similar area adopting 12 comparables (5 transaction cases, a published point,
// a benchmark point, 5 income cases), three yearly periods with their stored rates.

#include "core/common/AppContext.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "core/timeadjust/HendoPeriodRows.h"
#include "support/CaseFolder.h"
#include "support/MstFixtures.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pel;
using test::CaseFolder;

namespace {

// Each area gets a series of its own, "A1" to "A20", so no comparable is shared between areas.
constexpr int kAreas = 20;
constexpr int kSimilarAreas = 5;

// Fills both databases of the folder through one open transaction each. The comparables are stored
// before the similar areas, whose rows name them by series and number.
void makeCase(CaseFolder& folder) {
    folder.addTitle(QStringLiteral("令和"), 6, 4, 1);
    Transaction writing(folder.osmira());
    Transaction writingComparables(folder.hikaku());
    const QStringList starts = {QStringLiteral("20230401"), QStringLiteral("20220401"), QStringLiteral("20210401")};
    for (int a = 1; a <= kAreas; ++a) {
        const qint32 area = folder.addArea(a);
        const QString series = QStringLiteral("A%1").arg(a);
        // The area's twelve comparables, dated one a month back from March 2024.
        const QString kinds[] = {QStringLiteral("T_TORIJIREI"), QStringLiteral("T_KOUJI"), QStringLiteral("T_KIJUN"),
                                 QStringLiteral("T_SHUEKI")};
        // The number n picks the kind: 1 to 5 are transaction cases, 6 the published point, 7 the
        // benchmark point, 8 to 12 income cases. The UPDATE of T_RUIJI below relies on this
        // numbering.
        for (int n = 1; n <= 12; ++n) {
            const qint32 kind = n <= 5 ? CaseFolder::kToriJirei
                                : n == 6 ? CaseFolder::kKouji
                                : n == 7 ? CaseFolder::kKijun
                                         : CaseFolder::kShueki;
            // The same date is written to F_KOUJI_JITEN and F_KIJUN_JITEN below, so the three must
            // change together.
            const QString jiten = kind == CaseFolder::kKouji || kind == CaseFolder::kKijun ? QStringLiteral("20230101")
                                                                                           : QString();
            const qint32 code = folder.addComparable(kind, series, kind <= CaseFolder::kKijun ? 1 : 0, n, jiten);
            // Neighbouring numbers lie three months apart, wrapping at 30, so 1 and 11 share a
            // month.
            const int monthsBack = (a + n * 3) % 30;
            // The 9 shifts the count so that 0 months back gives year 6, month 3. With 4 back, 13
            // / 12 = 1 gives year 5 and 13 % 12 = 1 gives month 11. The table lookup needs the
            // kind constants to run from 1 in the order of the array.
            folder.hikaku().execute(QStringLiteral("UPDATE %1 SET F_JIREI_JITEN_ERA = '令和', F_JIREI_JITEN_YY = ?, "
                                                   "F_JIREI_JITEN_MM = ?, F_JIREI_JITEN_DD = 10 WHERE F_CODE = ?")
                                        .arg(kinds[kind - 1]),
                                    {6 - (monthsBack + 9) / 12, 12 - (monthsBack + 9) % 12, code});
        }
        for (int g = 1; g <= kSimilarAreas; ++g) {
            const qint32 similar = folder.addSimilarArea(area, g, CaseFolder::kToriJirei, series, 0, 1, QString());
            QString sql = QStringLiteral("UPDATE T_RUIJI SET ");
            QVariantList params;
            for (int n = 1; n <= 5; ++n) {
                // For n = 3 this adopts transaction case 3 and income case 10.
                sql += QStringLiteral("F_TJIREI_0%1_NO1 = ?, F_TJIREI_0%1_NO2 = %1, "
                                      "F_SJIREI_0%1_NO1 = ?, F_SJIREI_0%1_NO2 = %2, ")
                           .arg(n)
                           .arg(n + 7);
                params << series << series;
            }
            sql += QStringLiteral("F_KOUJI_NO1 = ?, F_KOUJI_NO2 = 1, F_KOUJI_NO3 = 6, F_KOUJI_JITEN = '20230101', "
                                  "F_KIJUN_NO1 = ?, F_KIJUN_NO2 = 1, F_KIJUN_NO3 = 7, F_KIJUN_JITEN = '20230101' "
                                  "WHERE F_CODE = ?");
            // The values must follow the placeholders: ten series from the loop, two for the
            // points, then the row's code.
            params << series << series << similar;
            folder.osmira().execute(sql, params);
        }
        for (int k = 0; k < starts.size(); ++k) {
            clsTOMHendo period;
            period.Clear();
            period.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
            period.setCOLDATA(QStringLiteral("F_NENDO"), starts[k].left(4));
            period.setCOLDATA(QStringLiteral("F_FROM"), starts[k]);
            // Gives 1.5, 0.5 and -0.5, so rising and falling rates both occur.
            period.setCOLDATA(QStringLiteral("F_HENDO_NINTEI"), 1.5 - k);
            SaveHendoPeriod(folder.osmira(), period, starts);
        }
    }
    writingComparables.commit();
    writing.commit();
}

void BM_ReCalcJitenShusei(benchmark::State& state) {
    QTemporaryDir program;
    AppContext context(program.path());
    context.install();
    test::loadMstCaches(program.filePath(QStringLiteral("Card")));
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("Case"));
    {
        // The inner block destroys the folder object before timing starts; the recalculation gets
        // only the path.
        CaseFolder folder(path);
        makeCase(folder);
    }
    setJitenShuseiCalculatorFactory([] { return std::make_unique<ClsJitenShuseiT>(); });
    // The case is not rebuilt between iterations, so later ones run on what the previous one left.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReCalcJitenShusei(path));
    setJitenShuseiCalculatorFactory(nullptr);
    // Counts adoptions, 20 * 5 * 12 = 1200; only 240 different comparables are stored.
    state.counters["comparables"] = double(kAreas * kSimilarAreas * 12);
}
BENCHMARK(BM_ReCalcJitenShusei)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
