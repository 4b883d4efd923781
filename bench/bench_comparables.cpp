// A comparables database at the size of a busy card folder: 20,000 published points with a
// factor sheet of 20 rows each, loaded through the record classes (InsertRec and the factor
// sheet's save by replacement) and read back as the area records and the factor engine do: each
// point by its number and date (ReadNo), then its sheet by owner.

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

constexpr int kComparables = 20000;
constexpr int kRowsPerSheet = 20;

DatabasePtr makeDatabase(const QTemporaryDir& dir) {
    DatabasePtr db = Database::create(dir.filePath(QStringLiteral("Hikaku.MDB")));
    for (const TableDef* def : {&ClsTKouji::definition(), &ClsTKoujiHyojun::definition(), &ClsTKijunNintei::definition()})
        def->createTable(*db);
    return db;
}

// Point i: one of 60 municipalities, sub-number 1 to 5, serial i, one of two price dates.
void setNumber(ClsTKouji& point, int i) {
    point.setCOLDATA(QStringLiteral("F_NUMBER1"), QStringLiteral("市町村%1").arg(i % 60));
    point.setCOLDATA(QStringLiteral("F_NUMBER2"), 1 + i % 5);
    point.setCOLDATA(QStringLiteral("F_NUMBER3"), i);
    point.setCOLDATA(QStringLiteral("F_JITEN"), i % 2 ? QStringLiteral("20240101") : QStringLiteral("20250101"));
}

void loadAll(Database& db) {
    ClsTKouji point;
    ClsTKoujiHyojun sheet;
    // One import, one transaction; each sheet's save nests its own.
    Transaction t(db);
    for (int i = 1; i <= kComparables; ++i) {
        point.Clear();
        setNumber(point, i);
        point.setCOLDATA(QStringLiteral("F_KEN"), QStringLiteral("ミルダ県"));
        point.setCOLDATA(QStringLiteral("F_SHOZAI"), QStringLiteral("中央町%1番地").arg(i));
        point.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
        point.setCOLDATA(QStringLiteral("F_KOUKI_KAKAKU"), 85000 + i);
        point.setCOLDATA(QStringLiteral("F_CHISEKI"), 165.25);
        if (!point.InsertRec(db))
            throw std::runtime_error("comparable refused");
        sheet.setCOLDATA(QStringLiteral("F_PARENT_CODE"), point.COLDATA(QStringLiteral("F_CODE")));
        const bool saved = sheet.replaceParentRows(db, kRowsPerSheet, [](qint32 row, FactorRowRecord& r) {
            r.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), row < 8 ? QStringLiteral("街路条件") : QStringLiteral("画地条件"));
            r.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QStringLiteral("項目%1").arg(row));
            r.setCOLDATA(QStringLiteral("F_DATA"), QStringLiteral("12.5"));
            r.setCOLDATA(QStringLiteral("F_RANK"), QStringLiteral("普通"));
            r.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), -2.5);
        });
        if (!saved)
            throw std::runtime_error("factor sheet refused");
    }
    t.commit();
}

void BM_LoadComparablesWithFactorSheets(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        DatabasePtr db = makeDatabase(dir);
        state.ResumeTiming();
        loadAll(*db);
    }
    state.SetItemsProcessed(state.iterations() * kComparables);
}
BENCHMARK(BM_LoadComparablesWithFactorSheets)->Unit(benchmark::kMillisecond);

void BM_ReadNoWithFactorSheets(benchmark::State& state) {
    QTemporaryDir dir;
    DatabasePtr db = makeDatabase(dir);
    loadAll(*db);
    ClsTKouji point;
    ClsTKoujiHyojun row;
    for (auto _ : state) {
        for (int i = 1; i <= kComparables; ++i) {
            setNumber(point, i);
            if (!point.ReadNo(*db))
                throw std::runtime_error("comparable not found");
            RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_KOUJI_HYOJUN WHERE F_PARENT_CODE = ?"),
                                               {point.COLDATA(QStringLiteral("F_CODE"))});
            int rows = 0;
            for (; !rs->eof(); rs->moveNext(), ++rows)
                row.RsToObj(*rs);
            CloseRecordset(rs);
            if (rows != kRowsPerSheet)
                throw std::runtime_error("factor sheet incomplete");
        }
    }
    state.SetItemsProcessed(state.iterations() * kComparables);
}
BENCHMARK(BM_ReadNoWithFactorSheets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
