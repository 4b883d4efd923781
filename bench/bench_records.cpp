// Rows written and read through the record classes: InsertRec of an owner's factor rows in one
// transaction, loading an owner's rows with RsToObj, and ReadPrimary of single rows.

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/TableRecord.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace pel;

namespace {

constexpr int kOwners = 1000;
constexpr int kRowsPerOwner = 20;

// The layout every factor-row table has.
class FactorRow : public TableRecord {
public:
    FactorRow() : TableRecord(definition()) {}
    static const TableDef& definition() {
        static const TableDef def("T_BENCH_HYOJUN", {
            {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
            {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
            {"F_JYOKEN_NAME", "条件名", "String", 250, 255},
            {"F_KOMOKU_NAME", "項目名", "String", 250, 255},
            {"F_PRINT_KBN", "印刷区分", "Long", 0, 0},
            {"F_DATA", "ﾃﾞｰﾀ", "String", 250, 255},
            {"F_RANK", "ﾗﾝｸ", "String", 250, 255},
            {"F_SHUSEI_KAKUSA", "修正格差", "Double", 0, 0},
            {"F_CALC_KAKUSA", "計算格差", "Double", 0, 0},
        });
        return def;
    }
    using TableRecord::InsertRec;
    using TableRecord::ReadPrimary;
};

DatabasePtr makeDatabase(const QTemporaryDir& dir) {
    DatabasePtr db = Database::create(dir.filePath(QStringLiteral("Hikaku.MDB")));
    FactorRow::definition().createTable(*db);
    return db;
}

void insertAll(Database& db) {
    FactorRow row;
    Transaction t(db);
    for (int owner = 1; owner <= kOwners; ++owner) {
        for (int i = 0; i < kRowsPerOwner; ++i) {
            row.Clear();
            row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
            row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("画地条件"));
            row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("項目%1").arg(i));
            row.setCOLDATA(QStringLiteral("F_DATA"), QStringLiteral("12.5"));
            row.setCOLDATA(QStringLiteral("F_RANK"), QStringLiteral("普通"));
            row.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), -2.5);
            if (!row.InsertRec(db))
                throw std::runtime_error("insert failed");
        }
    }
    t.commit();
}

DatabasePtr filledDatabase(const QTemporaryDir& dir) {
    DatabasePtr db = makeDatabase(dir);
    insertAll(*db);
    return db;
}

void BM_InsertRecFactorRows(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        DatabasePtr db = makeDatabase(dir);
        state.ResumeTiming();
        insertAll(*db);
    }
    state.SetItemsProcessed(state.iterations() * kOwners * kRowsPerOwner);
}
BENCHMARK(BM_InsertRecFactorRows)->Unit(benchmark::kMillisecond);

// An owner's factor sheet as the factor engine loads it: its rows by parent, each into a record.
void BM_LoadOwnersRowsWithRsToObj(benchmark::State& state) {
    QTemporaryDir dir;
    DatabasePtr db = filledDatabase(dir);
    FactorRow row;
    for (auto _ : state) {
        for (int owner = 1; owner <= kOwners; ++owner) {
            RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_BENCH_HYOJUN WHERE F_PARENT_CODE = ?"), {owner});
            for (; !rs->eof(); rs->moveNext())
                row.RsToObj(*rs);
            CloseRecordset(rs);
        }
    }
    state.SetItemsProcessed(state.iterations() * kOwners * kRowsPerOwner);
}
BENCHMARK(BM_LoadOwnersRowsWithRsToObj)->Unit(benchmark::kMillisecond);

void BM_ReadPrimary(benchmark::State& state) {
    QTemporaryDir dir;
    DatabasePtr db = filledDatabase(dir);
    FactorRow row;
    for (auto _ : state) {
        for (int code = 1; code <= kOwners * kRowsPerOwner; ++code) {
            row.setCOLDATA(QStringLiteral("F_CODE"), code);
            if (!row.ReadPrimary(*db))
                throw std::runtime_error("read failed");
        }
    }
    state.SetItemsProcessed(state.iterations() * kOwners * kRowsPerOwner);
}
BENCHMARK(BM_ReadPrimary)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
