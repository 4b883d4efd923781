// The direct income-approach screen on a case of two areas whose worksheets are full (every column
// of T_SHUEKICHOKU holds a value): opening an area, which saves the area open before and shows the
// 229 columns of the other through the sink (goal 100 ms), and a floor area edited on a full
// worksheet, which recomputes the floor row, the totals row and what follows from them and shows
// each recomputed column (goal 10 ms). The screen is drawn later, by the event loop; the figures
// are the work done in the user's action.

#include "OffscreenBenchMain.h"
#include "core/common/AppContext.h"
#include "core/methods/ShuekiChokuSheet.h"
#include "gui/screens/areas/AreaListPane.h"
#include "gui/screens/methods/FrmShuekiChoku.h"
#include "support/CaseFolder.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

using namespace pel;

namespace {

// Every column of an area's worksheet: texts, a floor kind the list offers, the standard floor
// 3, the slash checks off, every other figure between 1 and 9.
void addFullWorksheet(test::CaseFolder& folder, qint32 area) {
    ClsTOMShuekiChoku rec;
    rec.setCalcEnable(false);
    for (qint32 i = 1; i <= rec.ItemCount(); ++i) {
        const QString name = rec.ColName(i);
        if (rec.ColType(i) == QLatin1String("String"))
            rec.setCOLDATA(name, name.startsWith(QLatin1String("F_KUBUN")) ? QStringLiteral("一括") : name);
        else
            rec.setCOLDATA(name, 1 + i % 9);
    }
    rec.setCOLDATA(QStringLiteral("F_KIJUN_KAI"), 3);
    for (int k = 1; k <= 3; ++k)
        rec.setCOLDATA(QStringLiteral("F_CHIIKISLASH%1").arg(k), 0);
    rec.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
    if (!rec.InsertRec(folder.osmira()))
        throw std::runtime_error("worksheet");
}

struct Bench {
    QTemporaryDir program;
    AppContext context{program.path()};
    QTemporaryDir root;
    std::unique_ptr<test::CaseFolder> folder;
    qint32 areas[2] = {0, 0};
    QWidget caller;
    std::unique_ptr<FrmShuekiChoku> screen;

    Bench() {
        context.install();
        folder = std::make_unique<test::CaseFolder>(root.filePath(QStringLiteral("Case")));
        for (int k = 0; k < 2; ++k) {
            areas[k] = folder->addArea(k + 1);
            addFullWorksheet(*folder, areas[k]);
        }
        screen = std::make_unique<FrmShuekiChoku>();
        screen->Disp(&caller, folder->path(), {});
        open(0);
    }
    void open(int k) {
        screen->pane().selectOnly(areas[k]);
        screen->openSelected();
        if (screen->openCode() != areas[k])
            throw std::runtime_error("open");
    }
};

void BM_ShuekiChokuOpenArea(benchmark::State& state) {
    Bench b;
    int k = 0;
    for (auto _ : state)
        b.open(k ^= 1);
    state.counters["columns"] = b.screen->chokuSheet().record().ItemCount();
}
BENCHMARK(BM_ShuekiChokuOpenArea)->Unit(benchmark::kMillisecond);

void BM_ShuekiChokuEditFloorArea(benchmark::State& state) {
    Bench b;
    GridModel& floors = b.screen->chokuSheet().grid(ShuekiChokuSheet::kFloors);
    bool other = false;
    for (auto _ : state) {
        other = !other;
        if (!floors.userSetCellText(6, 3, other ? QStringLiteral("1234.56") : QStringLiteral("987.65")))
            throw std::runtime_error("edit");
    }
    if (floors.cellText(6, 8).isEmpty())
        throw std::runtime_error("totals");
}
BENCHMARK(BM_ShuekiChokuEditFloorArea)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return pel::bench::offscreenBenchMain<QApplication>(argc, argv);
}
