// Unpacking a deep folder tree. Goal: each level costs the same system calls however deep it
// lies, so one file 2,000 levels down unpacks in time linear in the depth (a few milliseconds),
// and an archive with an entry for every level (whose names alone hold depth² / 2 characters,
// each read once) unpacks and is put in place, new or over itself, in well under a second. Run
// with TMPDIR on a memory file system to see the program's time rather than the disk's.

#include "core/platform/archive/Archive.h"
#include "core/shell/MduBackup.h"
#include "support/ArchiveFiles.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace pel;

namespace {

// An archive of one chain of folders "d/d/…/", each level its own entry when withFolders, and a
// file at the bottom.
QString deepArchive(const QTemporaryDir& dir, int depth, bool withFolders) {
    QList<test::ArchiveItem> items;
    QByteArray name;
    for (int level = 0; level < depth; ++level) {
        name += "d/";
        if (withFolders)
            items.append(test::ArchiveItem{name, {}, test::ArchiveItem::Folder});
    }
    items.append(test::ArchiveItem{name + "f.txt", "bottom"});
    const QString path = dir.filePath(QStringLiteral("deep%1-%2.zip").arg(depth).arg(withFolders));
    test::writeRawZip(path, items);
    return path;
}

void BM_ExtractDeepTree(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString archive = deepArchive(dir, int(state.range(0)), state.range(1) != 0);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString into = dir.filePath(QStringLiteral("into%1").arg(++n));
        QDir().mkdir(into);
        state.ResumeTiming();
        QString why;
        if (!archive::extractAll(archive, into, why))
            state.SkipWithError(why.toStdString().c_str());
        state.PauseTiming();
        QDir(into).removeRecursively();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExtractDeepTree)
    ->ArgsProduct({{250, 500, 1000, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

// The whole unpacking of a packed list: into a folder beside, then put in place, where the tree
// is new (empty) or already there (every level merged).
void BM_ExtractLzhDeepTree(benchmark::State& state) {
    const QTemporaryDir dir;
    const QString archive = deepArchive(dir, int(state.range(0)), true);
    const bool merge = state.range(1) != 0;
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString dest = dir.filePath(QStringLiteral("dest%1").arg(++n));
        QDir().mkdir(dest);
        if (merge) {
            QString why;
            archive::extractAll(archive, dest, why);
        }
        state.ResumeTiming();
        if (!ExtractLzh(archive, dest))
            state.SkipWithError("not unpacked");
        state.PauseTiming();
        QDir(dest).removeRecursively();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ExtractLzhDeepTree)
    ->ArgsProduct({{250, 500, 1000, 2000}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Complexity();

}  // namespace

BENCHMARK_MAIN();
