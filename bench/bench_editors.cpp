// The comparison-table editor on a card folder whose Hijun.MDB holds the skeleton of every region
// kind and use under two table names (2 × 1,148 items):
//   - reading the editor's whole list of individual-factor tables, every filter on "all" (goal 500 ms);
//   - saving the open table of the item with the most ranks in one transaction (goal 100 ms).

#include "core/common/AppContext.h"
#include "core/editors/HijunGrid.h"
#include "core/editors/HijunList.h"
#include "core/factor/ClsKomokuData.h"
#include "core/factor/MakeHijunFromKomokuData.h"
#include "core/platform/db/Database.h"
#include "core/records/MduPelvaro.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/shell/MduStartUp.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

// The card folder, built once for the whole run.
struct CardFolder {
    QTemporaryDir dir;
    AppContext context{dir.filePath(QStringLiteral("Program"))};
    DatabasePtr hijun;

    CardFolder() {
        context.install();
        const QString path = QDir(dir.path()).filePath(QStringLiteral("Hijun.MDB"));
        if (!CreateHijunDatabase(path))
            throw std::runtime_error("no Hijun.MDB");
        hijun = Database::open(path);
        ClsTHijunMain key;
        for (const QString& name : {QStringLiteral("七次改訂"), QStringLiteral("八次改訂")}) {
            key.Clear();
            key.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), name);
            Transaction t(*hijun);
            MakeHijunTables(key, *hijun, {1, 2, 3, 4, 5, 6, 7, 8}, QString());
            t.commit();
        }
    }
};

CardFolder& cardFolder() {
    static CardFolder folder;
    return folder;
}

// The individual-factor item of the residential use with the most ranks.
HijunKey largestItem() {
    const QString youto = GetYoutoName(1, 1);
    ClsKomokuData catalogue;
    ClsKomokuData item;
    catalogue.SeekJyokenKomoku(1, youto, 1);
    HijunKey key;
    key.kbn = 1;
    key.chiikiKbn = 1;
    key.youtoName = youto;
    key.hijunName = QStringLiteral("七次改訂");
    qint32 most = 0;
    for (qint32 i = 1; i <= catalogue.KomokuCnt(); ++i) {
        item.SeekYouinData(1, youto, 1, catalogue.JyokenName(i), catalogue.KomokuName(i));
        if (item.RankCnt() > most) {
            most = item.RankCnt();
            key.jyokenName = catalogue.JyokenName(i);
            key.komokuName = catalogue.KomokuName(i);
        }
    }
    return key;
}

void BM_ReadWholeList(benchmark::State& state) {
    Database& db = *cardFolder().hijun;
    qsizetype items = 0;
    for (auto _ : state) {
        const QList<HijunListItem> list = HijunList::ReadHijunList(db, 2, 1, QString(), 0, QString(), QString());
        items = list.size();
        benchmark::DoNotOptimize(items);
    }
    state.counters["items"] = double(items);
}
BENCHMARK(BM_ReadWholeList)->Unit(benchmark::kMillisecond);

void BM_SaveLargestTable(benchmark::State& state) {
    Database& db = *cardFolder().hijun;
    HijunGrid table(2);
    if (!table.LoadHijun(db, largestItem()))
        throw std::runtime_error("item not opened");
    for (qint32 row = 1; row <= table.rankCount(); ++row)
        table.grid().setCellNumber(2, row, 10.0 - 4 * row);
    table.RecalcKakusa();
    for (auto _ : state)
        if (!table.SaveHijun(db))
            state.SkipWithError("save failed");
    state.counters["ranks"] = double(table.rankCount());
}
BENCHMARK(BM_SaveLargestTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
