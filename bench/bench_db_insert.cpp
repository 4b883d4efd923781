// Inserting rows through the database layer's updatable recordset, each under a key from
// NextFreeCode, beside plain prepared SQLite inserts in one transaction (the limit).

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

using namespace pel;

namespace {

constexpr int kRows = 100000;

QList<FieldDef> caseFields() {
    return {FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long),
            FieldDef::make(QStringLiteral("F_PARENT_CODE"), FieldType::Long),
            FieldDef::make(QStringLiteral("F_NAME"), FieldType::Text, 50),
            FieldDef::make(QStringLiteral("F_PRICE"), FieldType::Double)};
}

DatabasePtr makeBenchDatabase(const QTemporaryDir& dir) {
    DatabasePtr db = Database::create(dir.filePath(QStringLiteral("bench.MDB")));
    db->createTable(QStringLiteral("T_CASE"), caseFields());
    return db;
}

// One row as the record classes write it: assign the fields, take a key, update.
void addRow(Recordset& rs, Database& db, int i) {
    rs.addNew();
    rs.setValue(QStringLiteral("F_PARENT_CODE"), i % 50);
    rs.setValue(QStringLiteral("F_NAME"), QStringLiteral("取引事例"));
    rs.setValue(QStringLiteral("F_PRICE"), 123456.5);
    qint32 start = 0;
    rs.setValue(QStringLiteral("F_CODE"), NextFreeCode(db, QStringLiteral("T_CASE"), start));
    rs.update();
}

// The record classes' insert: open the table, AddNew, assign, take a key, Update, close.
void BM_RecordsetInsertPerRow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        DatabasePtr db = makeBenchDatabase(dir);
        state.ResumeTiming();
        Transaction t(*db);
        for (int i = 0; i < kRows; ++i) {
            RecordsetPtr rs = db->openTable(QStringLiteral("T_CASE"));
            addRow(*rs, *db, i);
            CloseRecordset(rs);
        }
        t.commit();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetInsertPerRow)->Unit(benchmark::kMillisecond);

// A bulk writer keeps one recordset open and adds row after row.
void BM_RecordsetInsertOneRecordset(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        DatabasePtr db = makeBenchDatabase(dir);
        state.ResumeTiming();
        Transaction t(*db);
        RecordsetPtr rs = db->openTable(QStringLiteral("T_CASE"));
        for (int i = 0; i < kRows; ++i)
            addRow(*rs, *db, i);
        t.commit();
        state.PauseTiming();
        rs.reset();
        db->close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RecordsetInsertOneRecordset)->Unit(benchmark::kMillisecond);

// The limit: one prepared INSERT with bound values, keys counted by the caller.
void BM_PlainSqliteInsert(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        makeBenchDatabase(dir)->close();
        sqlite3* h = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("bench.MDB")).toUtf8().constData(), &h);
        state.ResumeTiming();
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(h, "INSERT INTO T_CASE (F_CODE, F_PARENT_CODE, F_NAME, F_PRICE) VALUES (?, ?, ?, ?)", -1,
                           &stmt, nullptr);
        const QByteArray name = QStringLiteral("取引事例").toUtf8();
        for (int i = 0; i < kRows; ++i) {
            sqlite3_bind_int(stmt, 1, i + 1);
            sqlite3_bind_int(stmt, 2, i % 50);
            sqlite3_bind_text(stmt, 3, name.constData(), int(name.size()), SQLITE_STATIC);
            sqlite3_bind_double(stmt, 4, 123456.5);
            sqlite3_step(stmt);
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(h);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_PlainSqliteInsert)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
