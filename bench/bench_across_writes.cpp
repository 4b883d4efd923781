// Writes across two files: one act of the user that saves a row of each of a case's two files
// (Osmira.MDB and Hikaku.MDB, each with the tables the program gives them) and runs a statement that
// finds no row, in one commit. Through the layer (TransactionAcross: the second file attached, each
// file's page 1 journaled before the first row of it changes), and through SQLite's own statements
// doing the same (the second file attached, each file's user version written back first, as the
// program's page-1 step does), which is what the write cannot go below. Each loop runs in a
// function of its own, so that an instruction count can be taken of the loop alone (callgrind's
// --toggle-collect=*writesAcrossThrough* or *soloWritesThroughLayer*).
//
// Measured (Debug build, callgrind, 100 writes, the files in /dev/shm), a write: SQLite's own
// statements 0.96 M instructions; the layer 2.44 M, where journaling each file before each of its
// statements took 1.67 M and a trigger made on every table of both files at every write 25.8 M. Of
// what the triggers add, a trigger on a table of the first file is made once and kept; one on a
// table of the second costs its making and dropping at each write (about 0.25 M, the statements
// that use it prepared again), so the cost grows with the second file's tables a write changes,
// not with the tables the files hold. The first file's triggers stay between writes across until
// a write of that file alone, which drops them before it begins, so that none runs for the rows it
// changes.
//
// Measured (Release build, callgrind, the files in /dev/shm), instructions, the first file alone
// without a write across before it / after one:
//                                              triggers kept          dropped by the write alone
//   DELETE of 20,000 rows                      143.8 M / 176.3 M      143.8 M / 143.9 M (1.001x)
//   UPDATE of 20,000 rows                       50.4 M / 114.0 M       50.4 M /  50.6 M (1.005x)
//   INSERT … SELECT of 20,000 rows             239.2 M / 307.1 M      239.5 M / 239.6 M (1.000x)
//   100 single-row writes, the first after it    2.60 M / 2.98 M        2.59 M / 2.78 M (1.073x)
// Of the single-row writes' 0.19 M, all is paid once, by the first: the triggers dropped and the
// statements SQLite prepares again after it; the writes after it cost what they cost without a
// write across. Asking the temporary schema whether each trigger stands, at each statement of a
// write across, costs the write across here 0.997x, the comparison card's save 1.004x and the
// factor sheets' 1.014x what remembering them did.

#include "core/platform/db/Database.h"
#include "core/platform/db/TransactionAcross.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace pel;

namespace {

constexpr int kWrites = 100;
// As many tables as the program's two files hold.
constexpr int kFirstTables = 20;
constexpr int kSecondTables = 11;

QString firstFile(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("Osmira.MDB"));
}
QString secondFile(const QTemporaryDir& dir) {
    return dir.filePath(QStringLiteral("Hikaku.MDB"));
}

void makeFile(const QString& path, int tables) {
    DatabasePtr db = Database::create(path);
    for (int t = 0; t < tables; ++t) {
        const QString table = QStringLiteral("T_%1").arg(t);
        db->createTable(table, {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 50),
                                FieldDef::make(QStringLiteral("F_PRICE"), FieldType::Double)});
        Transaction tr(*db);
        for (int key = 1; key <= 20; ++key)
            db->execute(QStringLiteral("INSERT INTO %1 (F_CODE, F_NAME, F_PRICE) VALUES (?, ?, ?)").arg(table),
                        {key, QStringLiteral("取引事例"), 1000.5});
        tr.commit();
    }
    db->close();
}

double priceAt(int round, int i) {
    return 2000.0 + round * kWrites + i + 0.25;
}

[[gnu::noinline]] bool writesAcrossThroughLayer(Database& first, Database& second, int round) {
    for (int i = 0; i < kWrites; ++i) {
        const bool done = inOneTransactionAcross(first, second, [&] {
            first.execute(QStringLiteral("UPDATE T_1 SET F_PRICE = ? WHERE F_CODE = ?"), {priceAt(round, i), i % 20 + 1});
            second.execute(QStringLiteral("UPDATE T_2 SET F_PRICE = ? WHERE F_CODE = ?"), {priceAt(round, i), i % 20 + 1});
            second.execute(QStringLiteral("DELETE FROM T_3 WHERE F_CODE = ?"), {99});
        });
        if (!done)
            return false;
    }
    return true;
}

bool run(sqlite3* h, const char* sql) {
    return sqlite3_exec(h, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool stepOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

[[gnu::noinline]] bool writesAcrossThroughSqlite(sqlite3* h, const QByteArray& second, int round) {
    bool ran = true;
    for (int i = 0; ran && i < kWrites; ++i) {
        sqlite3_stmt* attach = nullptr;
        ran = sqlite3_prepare_v2(h, "ATTACH DATABASE ? AS other", -1, &attach, nullptr) == SQLITE_OK;
        sqlite3_bind_text(attach, 1, second.constData(), -1, SQLITE_STATIC);
        ran = ran && stepOnce(attach);
        sqlite3_finalize(attach);
        sqlite3_stmt* updateFirst = nullptr;
        sqlite3_stmt* updateSecond = nullptr;
        sqlite3_stmt* deleteNone = nullptr;
        ran = ran && run(h, "PRAGMA other.synchronous = FULL") && run(h, "BEGIN IMMEDIATE") &&
              run(h, "PRAGMA main.user_version = 0") &&
              sqlite3_prepare_v2(h, "UPDATE main.T_1 SET F_PRICE = ? WHERE F_CODE = ?", -1, &updateFirst, nullptr) ==
                  SQLITE_OK &&
              sqlite3_prepare_v2(h, "UPDATE other.T_2 SET F_PRICE = ? WHERE F_CODE = ?", -1, &updateSecond, nullptr) ==
                  SQLITE_OK &&
              sqlite3_prepare_v2(h, "DELETE FROM other.T_3 WHERE F_CODE = 99", -1, &deleteNone, nullptr) == SQLITE_OK;
        for (sqlite3_stmt* update : {updateFirst, updateSecond}) {
            sqlite3_bind_double(update, 1, priceAt(round, i));
            sqlite3_bind_int(update, 2, i % 20 + 1);
        }
        ran = ran && stepOnce(updateFirst) && run(h, "PRAGMA other.user_version = 0") && stepOnce(updateSecond) &&
              stepOnce(deleteNone) && run(h, "COMMIT");
        for (sqlite3_stmt* statement : {updateFirst, updateSecond, deleteNone})
            sqlite3_finalize(statement);
        ran = run(h, "DETACH DATABASE other") && ran;
    }
    return ran;
}

void BM_WritesAcrossLayer(benchmark::State& state) {
    QTemporaryDir dir;
    makeFile(firstFile(dir), kFirstTables);
    makeFile(secondFile(dir), kSecondTables);
    DatabasePtr first = Database::open(firstFile(dir));
    DatabasePtr second = Database::open(secondFile(dir));
    int round = 0;
    for (auto _ : state) {
        if (!writesAcrossThroughLayer(*first, *second, ++round)) {
            state.SkipWithError("a write across the files failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_WritesAcrossLayer)->Unit(benchmark::kMillisecond);

// The limit.
void BM_WritesAcrossSqlite(benchmark::State& state) {
    QTemporaryDir dir;
    makeFile(firstFile(dir), kFirstTables);
    makeFile(secondFile(dir), kSecondTables);
    sqlite3* h = nullptr;
    if (sqlite3_open_v2(firstFile(dir).toUtf8().constData(), &h, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
        !run(h, "PRAGMA synchronous = FULL")) {
        sqlite3_close(h);
        state.SkipWithError("the file did not open");
        return;
    }
    const QByteArray second = secondFile(dir).toUtf8();
    int round = 0;
    for (auto _ : state) {
        if (!writesAcrossThroughSqlite(h, second, ++round)) {
            state.SkipWithError(sqlite3_errmsg(h));
            break;
        }
    }
    sqlite3_close(h);
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_WritesAcrossSqlite)->Unit(benchmark::kMillisecond);

// Writes of the first file alone, each its own transaction, after a write across the files made
// the first file's trigger (kept, disarmed) on the table they change, or without one before.
[[gnu::noinline]] void soloWritesThroughLayer(Database& first, int round) {
    for (int i = 0; i < kWrites; ++i) {
        Transaction t(first);
        first.execute(QStringLiteral("UPDATE T_1 SET F_PRICE = ? WHERE F_CODE = ?"), {priceAt(round, i), i % 20 + 1});
        t.commit();
    }
}

void soloWrites(benchmark::State& state, bool afterAWriteAcross) {
    QTemporaryDir dir;
    makeFile(firstFile(dir), kFirstTables);
    makeFile(secondFile(dir), kSecondTables);
    DatabasePtr first = Database::open(firstFile(dir));
    DatabasePtr second = Database::open(secondFile(dir));
    if (afterAWriteAcross && !writesAcrossThroughLayer(*first, *second, 0)) {
        state.SkipWithError("a write across the files failed");
        return;
    }
    int round = 0;
    for (auto _ : state)
        soloWritesThroughLayer(*first, ++round);
    state.SetItemsProcessed(state.iterations() * kWrites);
}

void BM_SoloWrites(benchmark::State& state) {
    soloWrites(state, false);
}
BENCHMARK(BM_SoloWrites)->Unit(benchmark::kMillisecond);

void BM_SoloWritesAfterAWriteAcross(benchmark::State& state) {
    soloWrites(state, true);
}
BENCHMARK(BM_SoloWritesAfterAWriteAcross)->Unit(benchmark::kMillisecond);

// Statements of the first file alone over many rows (a DELETE and an UPDATE of every row, an
// INSERT … SELECT of as many), each the first write of the file after a write across the files that
// deleted, updated and inserted rows of the same tables, or with no write across before it. The
// write across and the rows put back between the statements are outside the timing; an
// instruction count of the statements alone: --toggle-collect=*bulkStatementOfTheFirstFile*.
constexpr int kBulkRows = 20000;
enum class Bulk { Delete, Update, InsertSelect };

void makeBulkTables(Database& first) {
    const QList<FieldDef> fields{FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
                                 FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 50),
                                 FieldDef::make(QStringLiteral("F_PRICE"), FieldType::Double)};
    first.createTable(QStringLiteral("T_BULK"), fields);
    first.createTable(QStringLiteral("T_COPY"), fields);
    first.createIndex(QStringLiteral("T_BULK"), QStringLiteral("T_BULK_NAME"), {QStringLiteral("F_NAME")});
    first.createIndex(QStringLiteral("T_COPY"), QStringLiteral("T_COPY_NAME"), {QStringLiteral("F_NAME")});
}

void fillBulk(Database& first) {
    first.execute(QStringLiteral("WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < ?) "
                                 "INSERT INTO T_BULK (F_CODE, F_NAME, F_PRICE) SELECT n, '取引事例' || n, n * 0.5 FROM k"),
                  {kBulkRows});
}

[[gnu::noinline]] int bulkStatementOfTheFirstFile(Database& first, Bulk kind, int round) {
    switch (kind) {
    case Bulk::Delete: return first.execute(QStringLiteral("DELETE FROM T_BULK WHERE F_CODE > 0"));
    case Bulk::Update: return first.execute(QStringLiteral("UPDATE T_BULK SET F_PRICE = F_PRICE + ?"), {round});
    case Bulk::InsertSelect:
        return first.execute(QStringLiteral("INSERT INTO T_COPY (F_CODE, F_NAME, F_PRICE) SELECT F_CODE, F_NAME, F_PRICE "
                                            "FROM T_BULK"));
    }
    return 0;
}

void bulkOfTheFirstFile(benchmark::State& state, Bulk kind, bool afterAWriteAcross) {
    QTemporaryDir dir;
    makeFile(firstFile(dir), kFirstTables);
    makeFile(secondFile(dir), kSecondTables);
    DatabasePtr first = Database::open(firstFile(dir));
    DatabasePtr second = Database::open(secondFile(dir));
    makeBulkTables(*first);
    fillBulk(*first);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (kind == Bulk::Delete && first->scalar(QStringLiteral("SELECT COUNT(*) FROM T_BULK")).toInt() == 0)
            fillBulk(*first);
        if (kind == Bulk::InsertSelect)
            first->execute(QStringLiteral("DELETE FROM T_COPY"));
        // Its statements write each table as the statement timed does, and change a row of each file.
        if (afterAWriteAcross && !inOneTransactionAcross(*first, *second, [&] {
                first->execute(QStringLiteral("DELETE FROM T_BULK WHERE F_CODE = 0"));
                first->execute(QStringLiteral("UPDATE T_BULK SET F_PRICE = F_PRICE + 1 WHERE F_CODE = 1"));
                first->execute(QStringLiteral("INSERT INTO T_COPY (F_CODE, F_NAME, F_PRICE) SELECT F_CODE, F_NAME, "
                                              "F_PRICE FROM T_BULK WHERE F_CODE = 0"));
                second->execute(QStringLiteral("UPDATE T_2 SET F_PRICE = F_PRICE + 1 WHERE F_CODE = 1"));
            })) {
            state.SkipWithError("a write across the files failed");
            break;
        }
        state.ResumeTiming();
        if (bulkStatementOfTheFirstFile(*first, kind, ++round) != kBulkRows) {
            state.SkipWithError("the statement did not write every row");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kBulkRows);
}

void BM_BulkOfTheFirstFile(benchmark::State& state) {
    bulkOfTheFirstFile(state, Bulk(state.range(0)), state.range(1) != 0);
}
// Arguments: the statement (0 DELETE, 1 UPDATE, 2 INSERT … SELECT), and 1 after a write across.
BENCHMARK(BM_BulkOfTheFirstFile)
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->ArgNames({"statement", "afterAWriteAcross"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
