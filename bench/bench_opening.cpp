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

#include "core/platform/db/Database.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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

}  // namespace

BENCHMARK_MAIN();
