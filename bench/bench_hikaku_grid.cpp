// The comparison card's factor grid on a residential case (標準住宅地域) of the tests' fixture:
// reading a similar area that adopts a transaction case whose criteria table rates every item,
// that is the factor model loaded in mode 2, the grid laid out with the card's header rows and
// the criteria column filled and rated (goal 100 ms).

#include "core/areas/HikakuGrid.h"
#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Database.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "support/KakusaCase.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

struct Bench {
    QTemporaryDir program;
    AppContext context{program.path()};
    QTemporaryDir root;
    std::unique_ptr<test::KakusaCase> kase;
    qint32 jirei = 0;
    qint32 similar = 0;
    Bench() {
        context.install();
        kase = std::make_unique<test::KakusaCase>(root.filePath(QStringLiteral("Case")));
        test::CaseFolder& f = kase->folder;
        jirei = f.addComparable(test::CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
        similar = f.addSimilarArea(kase->area, 1, test::CaseFolder::kToriJirei, QStringLiteral("T"), 0, 1, QString());
    }
};

// A criteria row for every captioned item of the laid-out grid.
void fillCriteria(Bench& b, const GridModel& grid) {
    Database& hikaku = b.kase->folder.hikaku();
    Transaction rows(hikaku);
    ClsTKijunNintei row;
    for (int r = 4; r <= grid.MaxRows(); ++r) {
        const QString caption = grid.cellText(6, r).trimmed();
        if (caption.isEmpty())
            continue;
        row.Clear();
        row.setCOLDATA(QStringLiteral("F_CODE"), NextFreeCode(hikaku, row.TableName()));
        row.setCOLDATA(QStringLiteral("F_HIKAKU_KBN"), test::CaseFolder::kToriJirei);
        row.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
        row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), b.jirei);
        row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), caption);
        row.setCOLDATA(QStringLiteral("F_DATA1"), QStringLiteral("10"));
        row.setCOLDATA(QStringLiteral("F_DATA2"), QStringLiteral("20"));
        if (!row.InsertRec(hikaku))
            throw std::runtime_error("criteria row");
    }
    rows.commit();
}

void BM_HikakuCardGridOpenResidential(benchmark::State& state) {
    Bench b;
    HikakuGrid pane;
    pane.setUp(b.kase->folder.path(), b.kase->folder.osmira(), &b.kase->folder.hikaku(),
               test::CaseFolder::kToriJirei, b.kase->hijun.hijunName());
    pane.setComparableCode(b.jirei);
    if (!pane.LoadRuiji(b.similar))
        throw std::runtime_error("load");
    fillCriteria(b, pane.grid());
    for (auto _ : state)
        if (!pane.LoadRuiji(b.similar))
            throw std::runtime_error("load");
    state.counters["rows"] = pane.grid().MaxRows();
}
BENCHMARK(BM_HikakuCardGridOpenResidential)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
