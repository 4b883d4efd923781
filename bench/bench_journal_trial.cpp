// Opening a large case file beside the journal a killed write left: SQLite's own play-back of the
// journal (the limit) beside the program's opening, which tries the journal on a copy of the file
// first and plays it into the file only when the copy proves it the file's own. The opening is to
// decide within three times SQLite's own play-back.
//
// The case: an Osmira.MDB of about 54 MB (39,500 rows of about 1.4 KB), and beside it the journal of
// a write of every page cut off before the file was written (about 53 MB): each page's image as
// the file holds it, page 1 included, so that the play-back rewrites the whole file.

#include "core/platform/db/Database.h"
#include "support/CraftedJournal.h"
#include "support/DbFixtures.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace pel;

namespace {

constexpr int kRows = 39500;

struct LargeCase {
    QTemporaryDir dir;
    QString file;
    QByteArray fileBytes;
    QByteArray journal;
    LargeCase() {
        file = dir.filePath(QStringLiteral("Osmira.MDB"));
        test::makeRuijiRows(file, kRows, QStringLiteral("取引事例"), 60)->close();
        fileBytes = test::readFile(file);
        std::vector<test::JournalRecord> records;
        const quint32 pages = quint32(fileBytes.size() / 4096);
        // The page holding the locking byte is never journaled.
        const quint32 pendingPage = 0x40000000 / 4096 + 1;
        for (quint32 p = 1; p <= pages; ++p) {
            if (p != pendingPage)
                records.push_back({p, fileBytes.mid(qsizetype(p - 1) * 4096, 4096)});
        }
        journal = test::craftedJournal(records, pages);
    }
    // The file and its journal as the kill left them.
    void restore() const {
        test::writeFile(file, fileBytes);
        test::writeFile(file + QStringLiteral("-journal"), journal);
    }
};

const LargeCase& largeCase() {
    static const LargeCase c;
    return c;
}

void report(benchmark::State& state) {
    state.counters["file_MB"] = double(largeCase().fileBytes.size()) / 1e6;
    state.counters["journal_MB"] = double(largeCase().journal.size()) / 1e6;
}

// SQLite on its own: the first read plays the journal back, unjudged.
void BM_SqlitePlaysTheJournalBack(benchmark::State& state) {
    const LargeCase& c = largeCase();
    const QByteArray path = QFile::encodeName(c.file);
    for (auto _ : state) {
        state.PauseTiming();
        c.restore();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        if (QFile::exists(c.file + QStringLiteral("-journal")))
            state.SkipWithError("the journal was not played back");
    }
    report(state);
}
BENCHMARK(BM_SqlitePlaysTheJournalBack)->Unit(benchmark::kMillisecond)->Iterations(5);

// The program's opening: the journal tried on a copy, judged, then played into the file.
void BM_OpeningJudgesThenPlaysTheJournalBack(benchmark::State& state) {
    const LargeCase& c = largeCase();
    for (auto _ : state) {
        state.PauseTiming();
        c.restore();
        state.ResumeTiming();
        Database::open(c.file)->close();
        if (QFile::exists(c.file + QStringLiteral("-journal")))
            state.SkipWithError("the journal was not played back");
    }
    report(state);
}
BENCHMARK(BM_OpeningJudgesThenPlaysTheJournalBack)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
