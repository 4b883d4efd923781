// The comparison-table editor's creation of a table for every region kind and every use: the
// skeletons of all 24 uses written into an empty Hijun.MDB while the user waits (goal: under 2 s).
// Also the catalogue's own creation, which every user of it pays once.

#include "core/factor/ClsKomokuData.h"
#include "core/factor/MakeHijunFromKomokuData.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

// Times one full pass over kinds 1 to 8 and their uses, with the three recordsets opened once and
// shared by every MakeHijunFromKomokuData call. Creating the database and its tables, and counting
// the rows, happen while the clock is paused.
void BM_SkeletonsOfAllUses(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // A new file for each iteration: the count below expects the rows of one pass, and a
        // second pass into the same file would add to them.
        DatabasePtr db = Database::create(dir.filePath(QStringLiteral("Hijun.MDB")));
        ClsTHijunMain::definition().createTable(*db);
        ClsTHijunMidashi::definition().createTable(*db);
        ClsTHijunKakusa::definition().createTable(*db);
        state.ResumeTiming();

        RecordsetPtr rsMain = db->openTable(QStringLiteral("T_MAIN"));
        RecordsetPtr rsMidashi = db->openTable(QStringLiteral("T_MIDASHI"));
        RecordsetPtr rsKakusa = db->openTable(QStringLiteral("T_KAKUSA"));
        ClsTHijunMain key;
        for (qint16 kind = 1; kind <= 8; ++kind) {
            // Both ends of the index range belong to the kind, hence <=.
            for (qint16 i = GetYoutoStartIndex(kind); i <= GetYoutoEndIndex(kind); ++i) {
                // One key serves all uses; clearing it leaves nothing of the previous use beside
                // the three columns set here.
                key.Clear();
                key.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), QStringLiteral("六次改訂"));
                key.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), kind);
                key.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), GetYoutoName(kind, i));
                if (!MakeHijunFromKomokuData(key, *db, *rsMain, *rsMidashi, *rsKakusa, false))
                    throw std::runtime_error("skeleton not written");
            }
        }

        state.PauseTiming();
        // Checked after the clock stops, so that a pass that wrote too few or too many rows ends
        // the run instead of giving a time.
        if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM T_MIDASHI")).toInt() != 4370)
            throw std::runtime_error("skeleton incomplete");
        // The recordsets are let go before the database they were opened from is closed.
        rsMain.reset();
        rsMidashi.reset();
        rsKakusa.reset();
        db->close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SkeletonsOfAllUses)->Unit(benchmark::kMillisecond);

void BM_CatalogueSelectsEveryItem(benchmark::State& state) {
    for (auto _ : state) {
        // Constructed inside the loop, so each iteration pays for the catalogue's creation as well
        // as the selections.
        ClsKomokuData catalogue;
        qint32 ranks = 0;
        for (qint16 kind = 1; kind <= 8; ++kind)
            for (qint16 i = GetYoutoStartIndex(kind); i <= GetYoutoEndIndex(kind); ++i)
                for (qint32 youin = 1; youin <= 2; ++youin) {
                    const QString use = GetYoutoName(kind, i);
                    catalogue.SeekJyokenKomoku(kind, use, youin);
                    // Items count from 1, and n is taken once, before SeekYouinData makes its own
                    // selection on the same catalogue.
                    for (qint32 k = 1, n = catalogue.KomokuCnt(); k <= n; ++k) {
                        catalogue.SeekYouinData(kind, use, youin, catalogue.JyokenName(k), catalogue.KomokuName(k));
                        ranks += catalogue.RankCnt();
                    }
                    catalogue.SeekJyokenKomoku(kind, use, youin);
                }
        // The sum is used nowhere else; handing it over keeps the compiler from dropping the reads
        // of RankCnt.
        benchmark::DoNotOptimize(ranks);
    }
}
BENCHMARK(BM_CatalogueSelectsEveryItem)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
