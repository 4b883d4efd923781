// An ordinary opening: a case file with no journal beside it opened and closed, by the program and
// by SQLite alone (its open, the first read of the schema, its close), with the case's folder and
// the temporary folder empty and with 1,000 unrelated files in each. Looking for what dead runs
// left costs such an opening nothing: its cost is to stay flat in the files beside the case and in
// the temporary folder. Each opening runs in a function of its own, so that an instruction count
// can be taken of the openings alone (callgrind's --toggle-collect=*OpensOnce*).
//
// Measured (Release, callgrind, 200 openings each, the folders in /dev/shm), instructions an
// opening: the program 240 k with the folders empty and 242 k with 1,000 files in each (1.035x and
// 1.04x the 232 k it took before the ending journal, flat as it was then; 574 k and 11.6 M while
// every opening read the case's folder and the temporary folder for what dead runs left), SQLite
// alone 198 k. System calls an opening (strace): 50, against 49 then and 89 while the folders
// were read.
//
// An opening of a case with a write-ahead log of 50 MB beside it (30 MB of rows in the file, every
// row rewritten and 70,000 added in the log), against SQLite's own recovery and checkpoint of it
// (Debug build, /dev/shm, 10 openings each): the program 296 ms, SQLite 108 ms. What the program
// adds is keeping the file and the log as they stood before anything is played (checking the log's
// frames and writing both copies, synced: the state the user is told is kept) and SQLite's check
// of what it played before it is written into the file. The log is read a frame, and copied a MiB,
// at a time, and SQLite's reads of it are served from its kept copy: the opening's peak resident
// size rises 2.6 MB above what it was (48.9 MB, and 724 ms, while the log was held whole in memory
// and every read SQLite made of it compared against that).
// An opening with no log beside it looks at the log's name once, as before (258 us against
// SQLite's 131 us, Debug).

#include "core/platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>

using namespace pel;

namespace {

constexpr int kUnrelated = 1000;
constexpr int kOpenings = 200;

// A case folder holding Osmira.MDB (one table of a few rows) and `unrelated` other files, and a
// temporary folder of its own holding as many, set as the process's; kept for the process's life.
struct Place {
    QTemporaryDir root;
    QString file;
    explicit Place(int unrelated) {
        const QString folder = root.filePath(QStringLiteral("case"));
        const QString temporary = root.filePath(QStringLiteral("tmp"));
        QDir().mkpath(folder);
        QDir().mkpath(temporary);
        for (int i = 0; i < unrelated; ++i) {
            for (const QString& in : {folder, temporary}) {
                QFile other(in + QStringLiteral("/memo-%1.txt").arg(i));
                if (other.open(QIODevice::WriteOnly))
                    other.write("東町の評価メモ\n");
            }
        }
        file = folder + QStringLiteral("/Osmira.MDB");
        qputenv("TMPDIR", QFile::encodeName(temporary));
        DatabasePtr db = Database::create(file);
        db->execute(QStringLiteral("CREATE TABLE T_RUIJI (F_CODE INTEGER PRIMARY KEY, F_NAME VARCHAR(50))"));
        for (int key = 1; key <= 10; ++key)
            db->execute(QStringLiteral("INSERT INTO T_RUIJI (F_CODE, F_NAME) VALUES (?, ?)"), {key, QStringLiteral("事例")});
        db->close();
    }
};

Place& placeWith(int unrelated) {
    static Place empty(0);
    static Place crowded(kUnrelated);
    Place& place = unrelated == 0 ? empty : crowded;
    qputenv("TMPDIR", QFile::encodeName(place.root.filePath(QStringLiteral("tmp"))));
    return place;
}

// The program's opening and closing of the file. (Named apart from the loops so that callgrind's
// toggle counts it once per opening.)
__attribute__((noinline)) void programOpensOnce(const QString& file) {
    Database::open(file)->close();
}

// SQLite's: the file opened for writing, its schema read, closed.
__attribute__((noinline)) bool sqliteOpensOnce(const QByteArray& file) {
    sqlite3* db = nullptr;
    bool read = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    read = read && sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return read;
}

void BM_ProgramOpensACase(benchmark::State& state) {
    const Place& place = placeWith(int(state.range(0)));
    Database::open(place.file)->close();  // the run's first opening, apart
    for (auto _ : state)
        programOpensOnce(place.file);
}
BENCHMARK(BM_ProgramOpensACase)->Arg(0)->Arg(kUnrelated)->Unit(benchmark::kMicrosecond)->Iterations(kOpenings);

void BM_SqliteOpensACase(benchmark::State& state) {
    const QByteArray file = QFile::encodeName(placeWith(int(state.range(0))).file);
    for (auto _ : state) {
        if (!sqliteOpensOnce(file))
            state.SkipWithError("SQLite could not open the case");
    }
}
BENCHMARK(BM_SqliteOpensACase)->Arg(0)->Arg(kUnrelated)->Unit(benchmark::kMicrosecond)->Iterations(kOpenings);

// A case another tool left with a 50 MB write-ahead log beside it (30 MB of rows in the file, the
// tool killed after its last commit, its automatic checkpoint off), laid anew before each opening.
struct LoggedCase {
    QTemporaryDir root;
    QString file;
    QByteArray fileBytes;
    QByteArray log;
    LoggedCase() {
        file = root.filePath(QStringLiteral("Osmira.MDB"));
        const QByteArray name = QFile::encodeName(file);
        sqlite3* db = nullptr;
        sqlite3_open(name.constData(), &db);
        sqlite3_exec(db,
                     "CREATE TABLE T (F_CODE INTEGER PRIMARY KEY, V TEXT); "
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                     "INSERT INTO T SELECT i, printf('%0280d', i) FROM n",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
        sqlite3_open(name.constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0", nullptr, nullptr, nullptr);
        fileBytes = readAll(file);
        sqlite3_exec(db,
                     "UPDATE T SET V = printf('%0280d', -F_CODE); "
                     "WITH RECURSIVE n(i) AS (SELECT 100001 UNION ALL SELECT i + 1 FROM n WHERE i < 170000) "
                     "INSERT INTO T SELECT i, printf('%0280d', i) FROM n",
                     nullptr, nullptr, nullptr);
        log = readAll(file + QStringLiteral("-wal"));
        sqlite3_close(db);
        QDir(root.path()).removeRecursively();
        QDir().mkpath(root.path());
    }
    static QByteArray readAll(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
    }
    // The file and its log as the tool left them; nothing else beside them.
    void lay() {
        for (const QString& name : QDir(root.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(root.filePath(name));
        write(file, fileBytes);
        write(file + QStringLiteral("-wal"), log);
    }
};

LoggedCase& loggedCase() {
    static LoggedCase logged;
    return logged;
}

// A figure of the process's from /proc/self/status, in kB (VmRSS: resident now; VmHWM: the most
// resident since the peak was last reset).
long long statusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// Resets the process's peak resident size to what is resident now.
void resetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// The program's opening of the case with the log: the file and the log kept, the log played (read
// from its kept copy, never held whole), checked, written back, the file back in its own mode. "peak
// MB" is the most the process's resident size rose above what it was before an opening (the
// bench's own copies of the file and the log resident already).
void BM_ProgramOpensACaseWithA50MbLog(benchmark::State& state) {
    LoggedCase& logged = loggedCase();
    state.counters["log MB"] = double(logged.log.size()) / 1e6;
    long long peakKb = 0;
    for (auto _ : state) {
        state.PauseTiming();
        logged.lay();
        resetPeak();
        const long long before = statusKb("VmRSS:");
        state.ResumeTiming();
        programOpensOnce(logged.file);
        state.PauseTiming();
        peakKb = std::max(peakKb, statusKb("VmHWM:") - before);
        state.ResumeTiming();
    }
    state.counters["peak MB"] = double(peakKb) / 1024;
}
BENCHMARK(BM_ProgramOpensACaseWithA50MbLog)->Unit(benchmark::kMillisecond)->Iterations(10);

// SQLite's own recovery and checkpoint, as its shell makes them: the file opened, its schema read
// (the log recovered), back to rollback mode (the log written into the file and removed), closed.
void BM_SqlitePlaysA50MbLog(benchmark::State& state) {
    LoggedCase& logged = loggedCase();
    const QByteArray file = QFile::encodeName(logged.file);
    for (auto _ : state) {
        state.PauseTiming();
        logged.lay();
        state.ResumeTiming();
        sqlite3* db = nullptr;
        const bool played = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
                            sqlite3_exec(db, "SELECT count(*) FROM sqlite_master; PRAGMA journal_mode = DELETE",
                                         nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        if (!played)
            state.SkipWithError("SQLite could not play the log");
    }
}
BENCHMARK(BM_SqlitePlaysA50MbLog)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
