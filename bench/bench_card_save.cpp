// The comparison card's save, the program's write across a case's two files: the similar area's
// factor sheets (Osmira.MDB), the comparable's row (Hikaku.MDB) and the time adjustment that
// follows from them, in one commit of both files (HikakuCard::Save). A published point's card on
// the tests' comparison-card case, saved with its address changed at every save. The saves run in
// a function of their own, so that an instruction count can be taken of them alone (callgrind's
// --toggle-collect=*savesOfTheCard* or *savesOfTheSheets*, --benchmark_min_time=0 for one
// iteration).
//
// Measured (Release build, callgrind, 20 saves, the case in /dev/shm), instructions a save:
//                                      journaled before     a trigger on every    triggers only on
//                                      each statement       table of both files   the tables written
//   the card (HikakuCard::Save)        72.1 M               95.7 M (1.33x)        76.9 M (1.07x)
//   the factor sheets (SaveData)       11.5 M               34.9 M (3.03x)        12.1 M (1.05x)
// Of the 4.8 M the triggers add to the card's save, 4.0 M is SQLite preparing statements again:
// making or dropping a temporary trigger expires every prepared statement of the connection.

#include "core/areas/HikakuCard.h"
#include "core/factor/ClsYouinAll.h"
#include "core/records/MduPelvaro.h"
#include "core/timeadjust/ClsJitenShuseiT.h"
#include "support/HikakuCardCase.h"
#include "support/MstFixtures.h"
#include "support/TestApp.h"

#include <benchmark/benchmark.h>

using namespace pel;

namespace {

constexpr int kSaves = 20;

[[gnu::noinline]] bool savesOfTheCard(HikakuCard& card, HikakuCardValues& values, int round) {
    for (int i = 0; i < kSaves; ++i) {
        values.insert(QStringLiteral("F_SHOZAI"), QStringLiteral("千代田区一番町%1").arg(round * kSaves + i));
        if (!card.Save(values))
            return false;
    }
    return true;
}

// The factor sheets alone, as the comparison grid saves them (ClsYouinAll::SaveData): the similar
// area's sheets in Osmira.MDB and the comparable's in Hikaku.MDB, in one commit of both.
[[gnu::noinline]] bool savesOfTheSheets(ClsYouinAll& youin) {
    for (int i = 0; i < kSaves; ++i)
        youin.SaveData();
    return true;
}

void saves(benchmark::State& state, bool sheetsOnly) {
    test::TestApp app;
    test::loadMstCaches(app.path(QStringLiteral("Card")));
    test::HikakuCardCase kase(app.path(QStringLiteral("Case")));
    setJitenShuseiCalculatorFactory([] { return std::make_unique<ClsJitenShuseiT>(); });
    {
        HikakuCard card({kase.folder.path(), 1, 0, QStringLiteral("千代田"), 5, 3, test::HikakuCardCase::kJiten,
                         kase.ruijiKouji, 0, kase.youto});
        std::optional<HikakuCardValues> values;
        if (!card.Open() || !(values = card.ReadComparable()) || !card.ReadRuiji()) {
            state.SkipWithError("the card did not open");
        } else {
            int round = 0;
            for (auto _ : state) {
                if (!(sheetsOnly ? savesOfTheSheets(card.youin()) : savesOfTheCard(card, *values, ++round))) {
                    state.SkipWithError("a save failed");
                    break;
                }
            }
        }
    }
    setJitenShuseiCalculatorFactory(nullptr);
    state.SetItemsProcessed(state.iterations() * kSaves);
}

void BM_SaveOfTheComparisonCard(benchmark::State& state) {
    saves(state, false);
}
BENCHMARK(BM_SaveOfTheComparisonCard)->Unit(benchmark::kMillisecond);

void BM_SaveOfTheFactorSheets(benchmark::State& state) {
    saves(state, true);
}
BENCHMARK(BM_SaveOfTheFactorSheets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
