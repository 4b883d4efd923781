// The differential sheet on a residential case (標準住宅地域) of the tests' fixture:
//   - opening a neighbourhood area against its 12 adopted comparables in mode 4: the record read,
//     the factor model loaded and the grid laid out with the sheet's title rows (goal 50 ms);
//   - a rank typed into the standard land's column, rewriting every comparable's differential,
//     subtotal and total (goal 5 ms);
//   - saving mode 1 with 100 acquired parcels, each with a remaining parcel whose compensation
//     record takes the summary, a differential of every parcel changed before each save so that
//     every save writes (goal 300 ms);
//   - deriving every rank from the area's criteria tables (ﾗﾝｸ取得【全て】) in mode 1 with 100
//     acquired parcels: 地積, 間口 and 奥行 of every site, the standard's frontage and depth
//     rewriting the generated rows and re-rating every parcel (goal 300 ms);
//   - the same in mode 3 with 10 similar areas: the locked regional items of every site (goal
//     100 ms);
//   - opening the sheet in mode 1 on 100 acquired parcels saved before: the databases opened, the
//     record read, the model loaded and the grid laid out (goal 60 ms);
//   - closing that sheet with nothing changed: the check of the differentials, the save that
//     finds nothing to write, the column widths (goal 20 ms);
//   - the screen itself as the user meets it, on 25, 100 and 400 acquired parcels saved before:
//     opening it on the area (the screen built, the databases opened, the list read, the sheet
//     loaded into the grid view and the screen shown and drawn; goal 60 ms at 100 parcels), and
//     closing it with nothing changed (the check, the save that writes nothing, the pane width,
//     the screen and its sheet destroyed; goal 20 ms at 100 parcels); both should grow no faster
//     than the parcels;
//   - what the screen remembers of the record as loaded and the comparison a leave makes where
//     the case cannot be written, on the screen opened on 25, 100 and 400 parcels: the same on
//     every count of parcels, a small part of a millisecond (reading every cell of the grid cost
//     a fifth of the screen's open at 100 parcels, and as much again at its close).
//
// Every opening is a first one: a closed database keeps no connection, so each open reads its
// files' schemas again, as the user meets the screen after starting the program. The heap is set
// as the program sets it (settleHeapForScreens); without that, page faults on freshly mapped
// blocks more than double the screen's open.
//
// Measured (Release, one core pinned, medians of 5, on a machine busy with other builds, so an
// idle one does better): the screen's open 28.6 / 43.7 / 116 ms at 25 / 100 / 400 parcels
// (126 ms at 100 with the library's default heap), its close 9.4 / 19.5 / 46.5 ms; the sheet
// alone opens in 30.2 ms and closes in 9.8 ms. At 100 parcels the open runs 245 M instructions:
// the parcels' factor rows 98 M (303 queries, 42,000 rows), the twelve openings of the case's
// databases 30 M, drawing the screen 29 M.

#include "OffscreenBenchMain.h"
#include "ScreenBench.h"
#include "core/common/AppContext.h"
#include "core/differential/KakusaSheet.h"
#include "core/factor/ClsYouinAll.h"
#include "core/platform/db/Database.h"
#include "gui/common/AsLoaded.h"
#include "gui/common/MduMainGui.h"
#include "gui/screens/differential/FrmKakusa.h"
#include "support/KakusaCase.h"
#include "support/KijunFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QtEndian>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

void require(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(what);
}

// A program folder, an installed context and the fixture's case in a temporary folder; every box
// goes to a scripted prompter.
struct Bench {
    bench::ScreenPrompts prompts;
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

// Acquired parcels more, each with a remaining parcel, up to `parcels` acquired parcels in all
// (the fixture has two).
void addParcels(test::KakusaCase& kase, int parcels) {
    Transaction rows(kase.folder.osmira());
    for (int i = 1; i <= parcels - 2; ++i) {
        const qint32 acquired = kase.folder.addParcel(kase.area, QStringLiteral("A%1").arg(i + 2));
        kase.folder.addParcel(kase.area, QStringLiteral("R%1").arg(i + 2), 2, acquired);
    }
    rows.commit();
}

void addHundredParcels(test::KakusaCase& kase) {
    addParcels(kase, 100);
}

// SQLite's count of the commits that changed the file (its header's change counter), read from the
// file as it stands on disk.
quint32 commitsOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray header = file.read(28);
    return header.size() < 28 ? 0 : qFromBigEndian<quint32>(header.constData() + 24);
}

// Every parcel's differential of 幅員 given another figure before each save, so that every save
// writes every parcel's rows as the user's first save does (a save that finds its rows stored
// writes nothing, and times another path).
void BM_KakusaSaveModeOneHundredParcels(benchmark::State& state) {
    Bench b;
    addHundredParcels(*b.kase);
    KakusaSheet sheet;
    require(sheet.Open(b.kase->folder.path(), 1), "open");
    require(sheet.LoadKakusa(b.kase->area), "load");
    const QString osmira = b.kase->folder.file(QStringLiteral("Osmira.MDB"));
    const quint32 commitsBefore = commitsOf(osmira);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (qint32 n = 2; n <= sheet.youin().TreeCnt(); ++n)
            sheet.youin().setShuseiKakusa(n, QStringLiteral("街路条件"), QStringLiteral("幅員"), -(n + round) % 7);
        state.ResumeTiming();
        require(sheet.SaveKakusa(), "save");
    }
    // Each save committed its change.
    if (commitsOf(osmira) - commitsBefore != quint32(round))
        state.SkipWithError("a save wrote nothing");
    state.counters["parcels"] = sheet.youin().TreeCnt() - 1;
}
BENCHMARK(BM_KakusaSaveModeOneHundredParcels)->Unit(benchmark::kMillisecond);

// The mode-1 sheet of the parcels, saved once as the sheet saves it, so that opening and closing
// it meet what the program stores.
void saveParcelsOnce(test::KakusaCase& kase, int parcels) {
    addParcels(kase, parcels);
    KakusaSheet sheet;
    require(sheet.Open(kase.folder.path(), 1), "open");
    require(sheet.LoadKakusa(kase.area), "load");
    require(sheet.QueryUnload(), "first close");
    sheet.Close();
}

void saveHundredParcelsOnce(test::KakusaCase& kase) {
    saveParcelsOnce(kase, 100);
}

void BM_KakusaOpenModeOneHundredParcels(benchmark::State& state) {
    Bench b;
    saveHundredParcelsOnce(*b.kase);
    qint32 parcels = 0;
    for (auto _ : state) {
        auto sheet = std::make_unique<KakusaSheet>();
        require(sheet->Open(b.kase->folder.path(), 1), "open");
        require(sheet->LoadKakusa(b.kase->area), "load");
        state.PauseTiming();
        parcels = sheet->youin().TreeCnt() - 1;
        sheet->Close();
        sheet.reset();
        state.ResumeTiming();
    }
    state.counters["parcels"] = parcels;
}
BENCHMARK(BM_KakusaOpenModeOneHundredParcels)->Unit(benchmark::kMillisecond);

void BM_KakusaCloseUnchangedModeOneHundredParcels(benchmark::State& state) {
    Bench b;
    saveHundredParcelsOnce(*b.kase);
    for (auto _ : state) {
        state.PauseTiming();
        auto sheet = std::make_unique<KakusaSheet>();
        require(sheet->Open(b.kase->folder.path(), 1), "open");
        require(sheet->LoadKakusa(b.kase->area), "load");
        state.ResumeTiming();
        require(sheet->QueryUnload(), "close");
        sheet->Close();
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_KakusaCloseUnchangedModeOneHundredParcels)->Unit(benchmark::kMillisecond);

// The screen on the area, as a caller opens it with the area's code (the list read, the area
// opened), shown and drawn. Opening and closing stay functions of their own, so that a profile of
// the benchmark can count them apart from the set-up.
[[gnu::noinline]] FrmKakusa* openScreen(test::KakusaCase& kase) {
    auto* screen = new FrmKakusa;
    screen->Disp(nullptr, kase.folder.path(), 1, kase.area);
    QCoreApplication::processEvents();
    return screen;
}

// Closing the screen as the user does, the screen and its sheet destroyed: false when it stayed
// open.
[[gnu::noinline]] bool closeScreen(FrmKakusa* screen) {
    return bench::closedAsTheUserCloses(screen);
}

// The screen opened on every parcel with nothing asked; otherwise the benchmark fails (the path
// measured did not run), the screen is closed and false is answered.
bool openedWhole(benchmark::State& state, Bench& b, FrmKakusa* screen, qint64 parcels) {
    if (!b.prompts.noneShown(state)) {
        closeScreen(screen);
        return false;
    }
    if (screen->sheet().youin().TreeCnt() != parcels + 1) {
        state.SkipWithError("not every parcel on the sheet");
        closeScreen(screen);
        return false;
    }
    return true;
}
bool closedQuietly(benchmark::State& state, Bench& b, FrmKakusa* screen) {
    if (!closeScreen(screen)) {
        if (b.prompts.noneShown(state))
            state.SkipWithError("the screen stayed open");
        return false;
    }
    return b.prompts.noneShown(state);
}

// The program has shown screens before the user opens this one (its fonts and styles are
// loaded): the sheet once, shown and closed.
bool warmUp(benchmark::State& state, Bench& b, qint64 parcels) {
    FrmKakusa* screen = openScreen(*b.kase);
    return openedWhole(state, b, screen, parcels) && closedQuietly(state, b, screen);
}

void BM_KakusaScreenOpenModeOne(benchmark::State& state) {
    Bench b;
    saveParcelsOnce(*b.kase, int(state.range(0)));
    if (!warmUp(state, b, state.range(0)))
        return;
    for (auto _ : state) {
        FrmKakusa* screen = openScreen(*b.kase);
        state.PauseTiming();
        if (!openedWhole(state, b, screen, state.range(0)) || !closedQuietly(state, b, screen))
            break;
        state.ResumeTiming();
    }
    state.counters["parcels"] = double(state.range(0));
}
BENCHMARK(BM_KakusaScreenOpenModeOne)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_KakusaScreenCloseUnchangedModeOne(benchmark::State& state) {
    Bench b;
    saveParcelsOnce(*b.kase, int(state.range(0)));
    if (!warmUp(state, b, state.range(0)))
        return;
    for (auto _ : state) {
        state.PauseTiming();
        FrmKakusa* screen = openScreen(*b.kase);
        if (!openedWhole(state, b, screen, state.range(0)))
            break;
        state.ResumeTiming();
        const bool closed = closeScreen(screen);
        state.PauseTiming();
        if (!closed) {
            if (b.prompts.noneShown(state))
                state.SkipWithError("the screen stayed open");
            break;
        }
        if (!b.prompts.noneShown(state))
            break;
        state.ResumeTiming();
    }
    state.counters["parcels"] = double(state.range(0));
}
BENCHMARK(BM_KakusaScreenCloseUnchangedModeOne)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// What the screen remembers of the record as it shows it loaded, and the comparison its leave
// makes where a save fails on a case that cannot be written, on the screen opened on 25, 100 and
// 400 parcels: the grid counts its own changes, so that neither grows with the parcels.
void BM_KakusaScreenAsLoadedModeOne(benchmark::State& state) {
    Bench b;
    saveParcelsOnce(*b.kase, int(state.range(0)));
    FrmKakusa* screen = openScreen(*b.kase);
    if (!openedWhole(state, b, screen, state.range(0)))
        return;
    AsLoaded loaded;
    for (auto _ : state) {
        loaded.take(screen);
        if (loaded.changedWhenAsked(screen)()) {
            state.SkipWithError("a screen loaded and left alone was said changed");
            break;
        }
    }
    closedQuietly(state, b, screen);
    state.counters["parcels"] = double(state.range(0));
}
BENCHMARK(BM_KakusaScreenAsLoadedModeOne)->Arg(25)->Arg(100)->Arg(400)->Unit(benchmark::kMicrosecond);

// Types a content of tree row n's item into the grid, as the user left it.
void content(KakusaSheet& sheet, qint32 n, const char* jyoken, const char* komoku, const QString& text) {
    const qint32 row = sheet.FindItemRow(QString::fromUtf8(jyoken), QString::fromUtf8(komoku));
    require(row > 3, komoku);
    sheet.grid().setCellText(sheet.youin().DataColFromIndex(n), row, text);
}

void BM_KakusaRankAllModeOneHundredParcels(benchmark::State& state) {
    Bench b;
    test::KakusaCase& kase = *b.kase;
    {
        Transaction rows(kase.folder.osmira());
        for (int i = 1; i <= 98; ++i)
            kase.folder.addParcel(kase.area, QStringLiteral("A%1").arg(i + 2));
        Database& db = kase.folder.osmira();
        const QString youto = test::KakusaCase::youto();
        // 地積: 普通 100 to 300, やや劣る 300 to 500, 劣る from 500; then やや劣る 80 to 100, 劣る below 80.
        test::addKijunKakuchiRow(db, 1, kase.area, youto, 2, QStringLiteral("地積"),
                                 {"100", "300", "300", "500", "500", ""});
        test::addKijunKakuchiRow(db, 1, kase.area, youto, 3, QStringLiteral("地積"), {"", "", "80", "100", "", "80"});
        rows.commit();
    }
    KakusaSheet sheet;
    require(sheet.Open(kase.folder.path(), 1), "open");
    require(sheet.LoadKakusa(kase.area), "load");
    const qint32 treeCnt = sheet.youin().TreeCnt();
    content(sheet, 1, "画地条件", "間口", QStringLiteral("10"));
    content(sheet, 1, "画地条件", "奥行", QStringLiteral("20"));
    for (qint32 n = 2; n <= treeCnt; ++n) {
        content(sheet, n, "画地条件", "間口", QString::number(2 + n % 9));
        content(sheet, n, "画地条件", "奥行", QString::number(10 + n % 40));
    }
    for (auto _ : state)
        sheet.GetRankAll(false);
    state.counters["parcels"] = treeCnt - 1;
}
BENCHMARK(BM_KakusaRankAllModeOneHundredParcels)->Unit(benchmark::kMillisecond);

void BM_KakusaRankAllModeThreeTenSimilarAreas(benchmark::State& state) {
    Bench b;
    test::KakusaCase& kase = *b.kase;
    {
        Transaction rows(kase.folder.osmira());
        for (qint32 gyo = 1; gyo <= 10; ++gyo) {
            kase.folder.addComparable(test::CaseFolder::kKouji, QStringLiteral("K"), 0, gyo,
                                      QStringLiteral("20240101"));
            kase.folder.addSimilarArea(kase.area, gyo, test::CaseFolder::kKouji, QStringLiteral("K"), 0, gyo,
                                       QStringLiteral("20240101"));
        }
        Database& db = kase.folder.osmira();
        const QString gairo = QStringLiteral("街路条件");
        const QString kotsu = QStringLiteral("交通・接近条件");
        const QString kankyo = QStringLiteral("環境条件");
        test::addKijunChiikiRow(db, 1, kase.area, gairo, QStringLiteral("幅員"),
                                {"6", "", "", "", "4", "6", "", "", "", "4"});
        test::addKijunChiikiRow(db, 1, kase.area, kotsu, QStringLiteral("最寄駅への接近性"),
                                {"", "500", "500", "1000", "1000", "1500", "1500", "2000", "2000", ""});
        test::addKijunChiikiRow(db, 1, kase.area, kankyo, QStringLiteral("画地の標準的面積"),
                                {"200", "", "", "", "150", "200", "", "", "", "150"});
        test::addKijunChiikiRow(db, 1, kase.area, kankyo, QStringLiteral("土地の利用度"),
                                {"80", "", "", "", "50", "80", "", "", "", "50"});
        rows.commit();
    }
    KakusaSheet sheet;
    require(sheet.Open(kase.folder.path(), 3), "open");
    require(sheet.LoadKakusa(kase.area), "load");
    const qint32 treeCnt = sheet.youin().TreeCnt();
    for (qint32 n = 1; n <= treeCnt; ++n) {
        content(sheet, n, "街路条件", "幅員", QString::number(3 + n % 5));
        content(sheet, n, "交通・接近条件", "最寄駅への接近性", QString::number(300 * n));
        content(sheet, n, "環境条件", "画地の標準的面積", QString::number(140 + 10 * n));
        content(sheet, n, "環境条件", "土地の利用度", QString::number(40 + 5 * n));
    }
    for (auto _ : state)
        sheet.GetRankAll(false);
    state.counters["similar areas"] = treeCnt - 1;
}
BENCHMARK(BM_KakusaRankAllModeThreeTenSimilarAreas)->Unit(benchmark::kMillisecond);

}  // namespace

// The screen benchmarks need the widgets' application; no display.
int main(int argc, char** argv) {
    return pel::bench::offscreenBenchMain<QApplication>(argc, argv);
}
