// Opening a large case file beside the journal a killed write left: SQLite's own play-back of the
// journal followed by its full integrity check of the file (the limit: the same work the sqlite3
// shell does for the pair, played back and checked), beside the program's opening, which plays the
// journal into an overlay of the file first (reads fall through to the file, what the play-back
// writes goes to a side file), judges that with the same check, and plays the journal into the
// file only when the trial proves it the file's own. The opening is to decide within 1.3 times the
// limit, at every size alike (its time grows as the file does), the journal that ends a play-back
// cut short included. SQLite's play-back alone, and the opening of the file without a journal, are
// measured beside them; the memory an opening takes with the journal and without it is read from
// the process (the journal is read a piece at a time, so the two are to stay close, and flat as the
// file grows), which is why the case and its journal wait on disk rather than in memory: run one
// size at a time (--benchmark_filter=/39500/) to read its peak. Each reports what it wrote (`written_MB`, the bytes the process passed to the
// file system in writes, its temporary files included): SQLite's play-back writes the file once; an
// opening writes the trial's pages into its private folder and the journal that ends a play-back cut
// short beside the case (synced before SQLite plays a page), then the file.
//
// The cases: an Osmira.MDB of about 54 MB (39,500 rows of about 1.4 KB) and one of about 200 MB
// (146,000 rows), and beside each the journal of a write of every page cut off before the file was
// written (about as large as the file): each page's image as the file holds it, page 1 included, so
// that the play-back rewrites the whole file.
//
// Measured (Release build, 5 iterations a run, the cases in /tmp on ext4, the machine otherwise
// idle), the opening against the limit: with the journal that ends a play-back cut short written
// and synced after the trial (79 ms of a 54 MB opening), 332 ms against 219 at 54 MB (1.52x, three
// runs), 1,118-1,237 ms against 763-825 at 200 MB (1.47-1.50x); with it written and synced while
// the trial's check runs, and named only once the trial passed, 265-276 ms against 217-220 (1.23x)
// and 958-1,198 ms against 745-932 (1.29x). What the opening writes is the same (162 MB at 54 MB).
// Of what follows SQLite's play-back, the unlink of the trial's side file takes about 10 ms.

#include "core/platform/db/Database.h"
#include "support/CraftedJournal.h"
#include "support/DbFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <sqlite3.h>

using namespace pel;

namespace {

constexpr int kPageSize = 4096;
// The rows of the two cases: about 54 MB and about 200 MB.
constexpr int kRows54MB = 39500;
constexpr int kRows200MB = 146000;

struct LargeCase {
    QTemporaryDir dir;
    QString file;
    QString keptFile;     // the file as the kill left it
    QString keptJournal;  // and its journal
    qint64 fileSize = 0;
    qint64 journalSize = 0;
    explicit LargeCase(int rows) {
        file = dir.filePath(QStringLiteral("Osmira.MDB"));
        keptFile = dir.filePath(QStringLiteral("kept.MDB"));
        keptJournal = dir.filePath(QStringLiteral("kept-journal"));
        test::makeRuijiRows(keptFile, rows, QStringLiteral("取引事例"), 60)->close();
        // The journal written record by record, so that no more than a page is ever in memory.
        QFile source(keptFile);
        QFile journal(keptJournal);
        if (!source.open(QIODevice::ReadOnly) || !journal.open(QIODevice::WriteOnly))
            return;
        fileSize = source.size();
        const quint32 pages = quint32(fileSize / kPageSize);
        // The page holding the locking byte is never journaled.
        const quint32 pendingPage = 0x40000000 / kPageSize + 1;
        const quint32 records = pages >= pendingPage ? pages - 1 : pages;
        journal.write(test::journalSegment({}, pages, records));
        for (quint32 p = 1; p <= pages; ++p) {
            const QByteArray page = source.read(kPageSize);
            if (p != pendingPage)
                journal.write(test::journalSegment({{p, page}}, pages, 1).mid(test::JournalShape{}.sectorSize));
        }
        journalSize = journal.size();
    }
    // The file as the kill left it, with its journal or without.
    void restore(bool withJournal) const {
        QFile::remove(file);
        QFile::remove(file + QStringLiteral("-journal"));
        QFile::copy(keptFile, file);
        if (withJournal)
            QFile::copy(keptJournal, file + QStringLiteral("-journal"));
    }
};

// The case of the benchmark's rows, made at its first use.
const LargeCase& largeCase(const benchmark::State& state) {
    static std::map<int, std::unique_ptr<LargeCase>> cases;
    std::unique_ptr<LargeCase>& c = cases[int(state.range(0))];
    if (!c)
        c = std::make_unique<LargeCase>(int(state.range(0)));
    return *c;
}

// The bytes the process has passed to the file system in writes so far (the kernel's count).
qint64 bytesWritten() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return 0;
    QTextStream lines(&io);
    for (QString line = lines.readLine(); !line.isNull(); line = lines.readLine()) {
        if (line.startsWith(QStringLiteral("wchar:")))
            return line.mid(6).trimmed().toLongLong();
    }
    return 0;
}

// `written`: the bytes written by the timed work of every iteration.
void report(benchmark::State& state, qint64 written) {
    state.counters["file_MB"] = double(largeCase(state).fileSize) / 1e6;
    state.counters["journal_MB"] = double(largeCase(state).journalSize) / 1e6;
    state.counters["written_MB"] = state.iterations() ? double(written) / 1e6 / double(state.iterations()) : 0;
}

// SQLite on its own: opens the pair, its first read plays the journal back unjudged, and then,
// when asked, checks the file as the shell's PRAGMA integrity_check does.
void sqliteOpens(benchmark::State& state, bool check) {
    const LargeCase& c = largeCase(state);
    const QByteArray path = QFile::encodeName(c.file);
    qint64 written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.restore(true);
        written -= bytesWritten();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
        bool whole = true;
        if (check) {
            sqlite3_stmt* stmt = nullptr;
            whole = sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK &&
                    sqlite3_step(stmt) == SQLITE_ROW &&
                    QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) == "ok";
            sqlite3_finalize(stmt);
        }
        sqlite3_close(db);
        written += bytesWritten();
        if (QFile::exists(c.file + QStringLiteral("-journal")))
            state.SkipWithError("the journal was not played back");
        if (!whole)
            state.SkipWithError("the file played back failed its check");
    }
    report(state, written);
}

void BM_SqlitePlaysTheJournalBack(benchmark::State& state) {
    sqliteOpens(state, false);
}
BENCHMARK(BM_SqlitePlaysTheJournalBack)->Arg(kRows54MB)->Arg(kRows200MB)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SqlitePlaysTheJournalBackAndChecksTheFile(benchmark::State& state) {
    sqliteOpens(state, true);
}
BENCHMARK(BM_SqlitePlaysTheJournalBackAndChecksTheFile)
    ->Arg(kRows54MB)
    ->Arg(kRows200MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The program's opening of the file as the kill left it, with its journal or without.
void programOpens(benchmark::State& state, bool withJournal) {
    const LargeCase& c = largeCase(state);
    qint64 written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.restore(withJournal);
        written -= bytesWritten();
        state.ResumeTiming();
        Database::open(c.file)->close();
        written += bytesWritten();
        if (QFile::exists(c.file + QStringLiteral("-journal")))
            state.SkipWithError("the journal was not played back");
    }
    report(state, written);
}

// The journal tried on an overlay of the file, judged, then played into the file.
void BM_OpeningJudgesThenPlaysTheJournalBack(benchmark::State& state) {
    programOpens(state, true);
}
BENCHMARK(BM_OpeningJudgesThenPlaysTheJournalBack)
    ->Arg(kRows54MB)
    ->Arg(kRows200MB)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Nothing to judge: what the opening costs, in time and memory, without a journal.
void BM_OpeningWithoutAJournal(benchmark::State& state) {
    programOpens(state, false);
}
BENCHMARK(BM_OpeningWithoutAJournal)->Arg(kRows54MB)->Arg(kRows200MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
