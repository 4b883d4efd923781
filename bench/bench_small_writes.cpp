// Small writes: transactions of one single-row UPDATE, each committed, through SQLite's own
// statements (the limit), through Transaction and execute, and through a dynaset edit as the
// record classes save a row they read. Each loop runs in a function of its own, so that an
// instruction count can be taken of the loop alone (callgrind's --toggle-collect=*WritesThrough*).
//
// Measured (Release, callgrind, 1,000 transactions, the file in /dev/shm): SQLite's own statements
// 15.4 M instructions, with the page-1 step 21.5 M (its pragma is prepared anew at every run, as
// SQLite does with a pragma that sets a value: 4.8 M); Transaction and execute 25.6 M (1.20×), the
// dynaset edit 32.1 M (1.50×; 33.5 M while the look at the file's path before each transaction
// encoded the path anew, the dynaset decoded its texts anew and each write asked SQLite whether the
// file is read-only). Of what the layer adds to SQLite's statements, the file-system layer's calls
// around the journal's opening, locks and writes take about 1.5 M, the weighing of the row's change
// by its values before it is made (SQLite unpacking the row's old and new records) about 1 M, and
// the dynaset's query and row about 5 M.

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace pel;

namespace {

constexpr int kTransactions = 1000;
constexpr int kRows = 100;

QString benchFile(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("bench.MDB"));
}

// A table of kRows rows, as the record classes keep them.
void makeBenchFile(const QTemporaryDir& dir) {
    DatabasePtr db = Database::create(benchFile(dir));
    db->createTable(QStringLiteral("T_CASE"), {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                               FieldDef::make(QStringLiteral("F_PARENT_CODE"), FieldType::Long),
                                               FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 50),
                                               FieldDef::make(QStringLiteral("F_PRICE"), FieldType::Double)});
    Transaction t(*db);
    for (int key = 1; key <= kRows; ++key)
        db->execute(QStringLiteral("INSERT INTO T_CASE (F_CODE, F_PARENT_CODE, F_NAME, F_PRICE) VALUES (?, ?, ?, ?)"),
                    {key, key % 7, QStringLiteral("取引事例"), 1000.5});
    t.commit();
    db->close();
}

// Each transaction gives a row a price it does not hold, so that every one commits.
double priceAt(int round, int i) {
    return 2000.0 + round * kTransactions + i + 0.25;
}

// Steps a statement once and resets it: whether it ran to its end.
bool stepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

// SQLite's own statements, one transaction of one row each; `page1`, when given, runs first in every
// transaction. False when any statement failed. (Named apart from the loops below so that
// callgrind's toggle counts it once, inside.)
bool sqliteLoop(sqlite3* h, int round, const char* page1Sql) {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* page1 = nullptr;
    sqlite3_stmt* update = nullptr;
    sqlite3_stmt* commit = nullptr;
    bool ran = sqlite3_prepare_v2(h, "BEGIN IMMEDIATE", -1, &begin, nullptr) == SQLITE_OK &&
               (!page1Sql || sqlite3_prepare_v2(h, page1Sql, -1, &page1, nullptr) == SQLITE_OK) &&
               sqlite3_prepare_v2(h, "UPDATE T_CASE SET F_PRICE = ? WHERE F_CODE = ?", -1, &update, nullptr) ==
                   SQLITE_OK &&
               sqlite3_prepare_v2(h, "COMMIT", -1, &commit, nullptr) == SQLITE_OK;
    for (int i = 0; ran && i < kTransactions; ++i) {
        ran = stepOnce(begin) && (!page1 || stepOnce(page1));
        sqlite3_bind_double(update, 1, priceAt(round, i));
        sqlite3_bind_int(update, 2, i % kRows + 1);
        ran = ran && stepOnce(update) && sqlite3_changes(h) == 1 && stepOnce(commit);
    }
    for (sqlite3_stmt* statement : {begin, page1, update, commit})
        sqlite3_finalize(statement);
    return ran;
}

[[gnu::noinline]] bool smallWritesThroughSqlite(sqlite3* h, int round) {
    return sqliteLoop(h, round, nullptr);
}

// SQLite's own statements, each transaction writing the file's user version back before its row as
// the program's transactions do (page 1 journaled first): SQLite prepares a pragma that sets a
// value anew each time it runs, and no statement but a pragma writes that field. What the layer
// cannot go below.
[[gnu::noinline]] bool smallWritesThroughSqlitePage1First(sqlite3* h, int round) {
    return sqliteLoop(h, round, "PRAGMA user_version=0");
}

[[gnu::noinline]] void smallWritesThroughExecute(Database& db, int round) {
    for (int i = 0; i < kTransactions; ++i) {
        Transaction t(db);
        db.execute(QStringLiteral("UPDATE T_CASE SET F_PRICE = ? WHERE F_CODE = ?"),
                   {priceAt(round, i), i % kRows + 1});
        t.commit();
    }
}

[[gnu::noinline]] void smallWritesThroughDynasetEdit(Database& db, int round) {
    for (int i = 0; i < kTransactions; ++i) {
        Transaction t(db);
        RecordsetPtr rs = db.openDynaset(QStringLiteral("SELECT * FROM T_CASE WHERE F_CODE = ?"), {i % kRows + 1});
        rs->edit();
        rs->setValue(QStringLiteral("F_PRICE"), priceAt(round, i));
        rs->update();
        rs->close();
        t.commit();
    }
}

// SQLite's own prepared statements on the default file system, the file written as the program
// writes it (rollback journal, synchronous FULL).
void runThroughSqlite(benchmark::State& state, bool (*loop)(sqlite3*, int)) {
    QTemporaryDir dir;
    makeBenchFile(dir);
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(benchFile(dir).toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        sqlite3_exec(h, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr) != SQLITE_OK) {
        sqlite3_close(h);
        state.SkipWithError("the file did not open");
        return;
    }
    int round = 0;
    for (auto _ : state) {
        if (!loop(h, ++round)) {
            state.SkipWithError(sqlite3_errmsg(h));
            break;
        }
    }
    sqlite3_close(h);
    state.SetItemsProcessed(state.iterations() * kTransactions);
}

// The limit.
void BM_SmallWritesSqlite(benchmark::State& state) {
    runThroughSqlite(state, smallWritesThroughSqlite);
}
BENCHMARK(BM_SmallWritesSqlite)->Unit(benchmark::kMillisecond);

void BM_SmallWritesSqlitePage1First(benchmark::State& state) {
    runThroughSqlite(state, smallWritesThroughSqlitePage1First);
}
BENCHMARK(BM_SmallWritesSqlitePage1First)->Unit(benchmark::kMillisecond);

// The layer's loops, on a file opened as the program opens it.
void runThroughLayer(benchmark::State& state, void (*loop)(Database&, int)) {
    QTemporaryDir dir;
    makeBenchFile(dir);
    DatabasePtr db = Database::open(benchFile(dir));
    int round = 0;
    for (auto _ : state)
        loop(*db, ++round);
    // The loop's last write stands, committed.
    const int last = kTransactions - 1;
    if (db->transactionLevel() != 0 ||
        db->scalar(QStringLiteral("SELECT F_PRICE FROM T_CASE WHERE F_CODE = ?"), {last % kRows + 1}).toDouble() !=
            priceAt(round, last))
        state.SkipWithError("the rows were not written");
    state.SetItemsProcessed(state.iterations() * kTransactions);
}

void BM_SmallWritesTransactionExecute(benchmark::State& state) {
    runThroughLayer(state, smallWritesThroughExecute);
}
BENCHMARK(BM_SmallWritesTransactionExecute)->Unit(benchmark::kMillisecond);

void BM_SmallWritesDynasetEdit(benchmark::State& state) {
    runThroughLayer(state, smallWritesThroughDynasetEdit);
}
BENCHMARK(BM_SmallWritesDynasetEdit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
