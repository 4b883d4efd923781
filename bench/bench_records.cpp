// Rows written and read through the record classes: InsertRec of an owner's factor rows in one
// transaction, loading an owner's rows with RsToObj, ReadPrimary of single rows, and sheets saved
// by replacement as the factor engine saves them (every owner's sheet in one transaction): saved
// as they are stored (nothing is written), with one value changed in the first or in the last row
// of each sheet (the sheet is written whole), and saved over owners that have none.

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/TableRecord.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <functional>
#include <stdexcept>

using namespace pel;

namespace {

constexpr int kOwners = 1000;
constexpr int kRowsPerOwner = 20;

// The layout every factor-row table has, with its index on the owner.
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
        }, {{"F_PARENT_CODE"}});
        return def;
    }
    using TableRecord::InsertRec;
    using TableRecord::ReadPrimary;
    // The owner's sheet, row i filled by fill(i, row).
    bool saveSheet(Database& db, int owner, const std::function<void(qint32, FactorRow&)>& fill) {
        setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        return replaceRows(db, {QStringLiteral("F_PARENT_CODE")}, kRowsPerOwner, [&](qint32 i) { fill(i, *this); });
    }
};

DatabasePtr makeDatabase(const QTemporaryDir& dir) {
    DatabasePtr db = Database::create(dir.filePath(QStringLiteral("Hikaku.MDB")));
    FactorRow::definition().createTable(*db);
    return db;
}

// Row i of every owner's sheet, as it is first stored.
void fillRow(qint32 i, FactorRow& row) {
    row.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QStringLiteral("画地条件"));
    row.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("項目%1").arg(i));
    row.setCOLDATA(QStringLiteral("F_DATA"), QStringLiteral("12.5"));
    row.setCOLDATA(QStringLiteral("F_RANK"), QStringLiteral("普通"));
    row.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), -2.5);
}

void insertAll(Database& db) {
    FactorRow row;
    Transaction t(db);
    for (int owner = 1; owner <= kOwners; ++owner) {
        for (int i = 0; i < kRowsPerOwner; ++i) {
            row.Clear();
            row.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
            fillRow(i, row);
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

// Every owner's sheet saved in one transaction, row `changed` (-1: none) given a differential
// that differs from the last save's.
void saveAll(Database& db, FactorRow& sheet, qint32 changed, int round, int firstOwner = 1) {
    Transaction t(db);
    for (int owner = firstOwner; owner < firstOwner + kOwners; ++owner) {
        const bool saved = sheet.saveSheet(db, owner, [&](qint32 i, FactorRow& row) {
            fillRow(i, row);
            if (i == changed)
                row.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), round % 2 ? -3.0 : -2.5);
        });
        if (!saved)
            throw std::runtime_error("save failed");
    }
    t.commit();
}

void BM_SaveSheetsUnchanged(benchmark::State& state) {
    QTemporaryDir dir;
    DatabasePtr db = filledDatabase(dir);
    FactorRow sheet;
    for (auto _ : state)
        saveAll(*db, sheet, -1, 0);
    state.SetItemsProcessed(state.iterations() * kOwners);
}
BENCHMARK(BM_SaveSheetsUnchanged)->Unit(benchmark::kMillisecond);

// Arg: the row changed, 0 (the first) or kRowsPerOwner - 1 (the last).
void BM_SaveSheetsOneValueChanged(benchmark::State& state) {
    QTemporaryDir dir;
    DatabasePtr db = filledDatabase(dir);
    FactorRow sheet;
    int round = 0;
    for (auto _ : state)
        saveAll(*db, sheet, qint32(state.range(0)), ++round);
    state.SetItemsProcessed(state.iterations() * kOwners);
}
BENCHMARK(BM_SaveSheetsOneValueChanged)->Arg(0)->Arg(kRowsPerOwner - 1)->Unit(benchmark::kMillisecond);

void BM_SaveSheetsOfOwnersWithNone(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        DatabasePtr db = filledDatabase(dir);
        FactorRow sheet;
        state.ResumeTiming();
        saveAll(*db, sheet, -1, 0, kOwners + 1);
    }
    state.SetItemsProcessed(state.iterations() * kOwners);
}
BENCHMARK(BM_SaveSheetsOfOwnersWithNone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
