// A comparables database at the size of a busy card folder: 20,000 published points with a
// factor sheet of 20 rows each, loaded through the record classes (InsertRec and the factor
// sheet's save by replacement) and read back as the area records and the factor engine do: each
// point by its number and date (ReadNo), then its sheet by owner. Beside the load, the same rows
// by prepared inserts through the SQLite C API.

#include "core/common/MduDBCom.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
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

// The limit for loading: the same rows, every column of them, added by two prepared INSERTs in
// one transaction, keys counted by the caller.
class PreparedRows {
public:
    PreparedRows(sqlite3* h, const TableRecord& cleared) {
        const TableDef& def = cleared.tableDef();
        QStringList columns, marks;
        for (qint32 i = 1; i <= def.columnCount(); ++i) {
            columns << def.column(i).name;
            marks << QStringLiteral("?");
            // What the record layer writes for a column nobody set: a Null text as "", a Null,
            // Empty or "" number as 0.
            const QVariant v = cleared.COLDATA(i);
            if (def.column(i).isText())
                m_values.push_back(v.isNull() ? QString() : v.toString());
            else
                m_values.push_back(v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()) ? QVariant(0) : v);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(def.name(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &m_stmt, nullptr);
        m_def = &def;
        m_template = m_values;
    }
    ~PreparedRows() { sqlite3_finalize(m_stmt); }
    void set(const char* column, const QVariant& value) {
        m_values[size_t(m_def->position(QString::fromLatin1(column)) - 1)] = value;
    }
    bool insert() {
        for (size_t i = 0; i < m_values.size(); ++i) {
            const QVariant& v = m_values[i];
            const int at = int(i) + 1;
            switch (v.typeId()) {
            case QMetaType::Int: sqlite3_bind_int(m_stmt, at, v.toInt()); break;
            case QMetaType::Bool: sqlite3_bind_int(m_stmt, at, v.toBool() ? 1 : 0); break;
            case QMetaType::Double: sqlite3_bind_double(m_stmt, at, v.toDouble()); break;
            default: {
                const QByteArray utf8 = v.toString().toUtf8();
                sqlite3_bind_text(m_stmt, at, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            }
            }
        }
        const bool done = sqlite3_step(m_stmt) == SQLITE_DONE;
        sqlite3_reset(m_stmt);
        m_values = m_template;
        return done;
    }

private:
    const TableDef* m_def = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<QVariant> m_values;
    std::vector<QVariant> m_template;
};

void BM_LoadComparablesByPreparedInserts(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        makeDatabase(dir)->close();
        sqlite3* h = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("Hikaku.MDB")).toUtf8().constData(), &h);
        ClsTKouji point;
        point.Clear();
        ClsTKoujiHyojun sheet;
        sheet.Clear();
        state.ResumeTiming();
        {
            sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
            PreparedRows points(h, point);
            PreparedRows rows(h, sheet);
            qint32 rowCode = 0;
            for (int i = 1; i <= kComparables; ++i) {
                points.set("F_CODE", i);
                points.set("F_NUMBER1", QStringLiteral("市町村%1").arg(i % 60));
                points.set("F_NUMBER2", 1 + i % 5);
                points.set("F_NUMBER3", i);
                points.set("F_JITEN", i % 2 ? QStringLiteral("20240101") : QStringLiteral("20250101"));
                points.set("F_KEN", QStringLiteral("ミルダ県"));
                points.set("F_SHOZAI", QStringLiteral("中央町%1番地").arg(i));
                points.set("F_CHIIKI_KBN", 1);
                points.set("F_KOUKI_KAKAKU", 85000 + i);
                points.set("F_CHISEKI", 165.25);
                if (!points.insert())
                    state.SkipWithError("comparable refused");
                for (qint32 row = 0; row < kRowsPerSheet; ++row) {
                    rows.set("F_CODE", ++rowCode);
                    rows.set("F_PARENT_CODE", i);
                    rows.set("F_JYOKEN_NAME", row < 8 ? QStringLiteral("街路条件") : QStringLiteral("画地条件"));
                    rows.set("F_KOMOKU_NAME", QStringLiteral("項目%1").arg(row));
                    rows.set("F_DATA", QStringLiteral("12.5"));
                    rows.set("F_RANK", QStringLiteral("普通"));
                    rows.set("F_SHUSEI_KAKUSA", -2.5);
                    if (!rows.insert())
                        state.SkipWithError("factor row refused");
                }
            }
        }
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(h);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kComparables);
}
BENCHMARK(BM_LoadComparablesByPreparedInserts)->Unit(benchmark::kMillisecond);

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
