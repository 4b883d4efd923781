// A comparables database at the size of a busy card folder: 20,000 published points with a
// factor sheet of 20 rows each, loaded through the record classes (InsertRec and the factor
// sheet's save by replacement) and read back as the area records and the factor engine do: each
// point by its number and date (ReadNo), then its sheet by owner. Beside the load, the same rows
// by prepared inserts through the SQLite C API (the limit). Goal: the load within 1.5 times the
// prepared inserts in CPU time.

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

// Writes the same generated points and factor rows by two routes, timing each, and times reading
// them back. loadAll goes through the record classes and also fills the database for the read
// benchmark. PreparedRows takes its columns, types and starting values from a cleared record, so
// its INSERT names every column of the table even where the loop sets only some. Each load
// iteration starts from a new database, while the read iterations share one. A value changed in
// loadAll or setNumber has to be changed in the prepared load too, or the two times no longer
// compare.
constexpr int kComparables = 20000;
// One load therefore writes 20,000 × 20 = 400,000 factor rows beside the points.
constexpr int kRowsPerSheet = 20;

DatabasePtr makeDatabase(const QTemporaryDir& dir) {
    DatabasePtr db = Database::create(dir.filePath(QStringLiteral("Hikaku.MDB")));
    for (const TableDef* def : {&ClsTKouji::definition(), &ClsTKoujiHyojun::definition(), &ClsTKijunNintei::definition()})
        def->createTable(*db);
    return db;
}

// Point i: one of 60 municipalities, sub-number 1 to 5, serial i, one of two price dates.
void setNumber(ClsTKouji& point, int i) {
    // Point 61, for example, gets 市町村1, sub-number 2, serial 61 and, being odd, 20240101. The
    // serial alone keeps the points distinct; the other parts repeat.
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
        // The one record object serves every point, so it is cleared before the next is filled in.
        point.Clear();
        setNumber(point, i);
        point.setCOLDATA(QStringLiteral("F_KEN"), QStringLiteral("ミルダ県"));
        point.setCOLDATA(QStringLiteral("F_SHOZAI"), QStringLiteral("中央町%1番地").arg(i));
        point.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
        point.setCOLDATA(QStringLiteral("F_KOUKI_KAKAKU"), 85000 + i);
        point.setCOLDATA(QStringLiteral("F_CHISEKI"), 165.25);
        if (!point.InsertRec(db))
            throw std::runtime_error("comparable refused");
        // The key is never set here, so it can only be read once InsertRec has run; it ties the
        // sheet's rows to their point.
        sheet.setCOLDATA(QStringLiteral("F_PARENT_CODE"), point.COLDATA(QStringLiteral("F_CODE")));
        const bool saved = sheet.replaceParentRows(db, kRowsPerSheet, [](qint32 row, FactorRowRecord& r) {
            // The prepared load splits its rows at the same number: 0 to 7 get the first
            // condition, 8 to 19 the second.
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
// one transaction, each value bound as the type it is without a copy, keys counted by the caller.
class PreparedRows {
public:
    // Builds one INSERT with a parameter for each column, in the order of the table definition,
    // and fills m_values in that same order. The table must already exist in h, and the record
    // must have been cleared, since its values are written for each column that is not set later.
    PreparedRows(sqlite3* h, const TableRecord& cleared) : m_def(cleared.tableDef()) {
        QStringList columns, marks;
        for (qint32 i = 1; i <= m_def.columnCount(); ++i) {
            columns << m_def.column(i).name;
            marks << QStringLiteral("?");
            // What the record layer writes for a column nobody set.
            const QVariant v = cleared.COLDATA(i);
            Value value;
            // The column's type fixes the kind for the life of the object. Types not listed are
            // bound as int, where a null value becomes 0 through toInt.
            switch (m_def.column(i).fieldType) {
            case FieldType::Text:
            case FieldType::Memo: value.text = v.toString().toUtf8(); break;
            case FieldType::Single:
            case FieldType::Double: value = {Kind::Double, 0, v.toDouble(), {}}; break;
            default: value = {Kind::Int, v.toInt(), 0, {}}; break;
            }
            m_values.push_back(value);
        }
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(m_def.name(), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
        // SQLite does not need the text after this call, so the temporary UTF-8 buffer may go.
        sqlite3_prepare_v2(h, sql.toUtf8().constData(), -1, &m_stmt, nullptr);
    }
    ~PreparedRows() { sqlite3_finalize(m_stmt); }
    // A copy would finalize the same statement a second time.
    PreparedRows(const PreparedRows&) = delete;
    PreparedRows& operator=(const PreparedRows&) = delete;

    // Definition positions count from 1 and m_values from 0, so position 1 becomes index 0. The
    // name must be a column of the table, as the setters do not check the index.
    int column(const char* name) const { return m_def.position(QString::fromLatin1(name)) - 1; }
    // Fills both number fields, so an int may be given to a floating-point column as well: 85001
    // is then bound as 85001.0.
    void set(int column, int value) {
        Value& v = m_values[size_t(column)];
        v.integer = value;
        v.real = value;
    }
    // For Single and Double columns only: insert binds the integer field for the Int kind, and
    // that is left unchanged here.
    void set(int column, double value) { m_values[size_t(column)].real = value; }
    void set(int column, const QString& value) { m_values[size_t(column)].text = value.toUtf8(); }
    // A text already in UTF-8, shared without a copy.
    void set(int column, const QByteArray& utf8) { m_values[size_t(column)].text = utf8; }
    // Binds every column again on each call, so a value set once goes into all later rows until it
    // is replaced.
    bool insert() {
        for (size_t i = 0; i < m_values.size(); ++i) {
            const Value& v = m_values[i];
            // SQLite numbers its parameters from 1.
            const int at = int(i) + 1;
            switch (v.kind) {
            case Kind::Int: sqlite3_bind_int(m_stmt, at, v.integer); break;
            case Kind::Double: sqlite3_bind_double(m_stmt, at, v.real); break;
            case Kind::Text:
                // SQLITE_STATIC makes SQLite use the bytes in place, so they must stay unchanged
                // until the step is over. m_values holds them, and nothing sets a value between
                // the binding and the step.
                sqlite3_bind_text(m_stmt, at, v.text.constData(), int(v.text.size()), SQLITE_STATIC);
                break;
            }
        }
        // The result is taken before the reset, which makes the statement ready for the next row.
        const bool done = sqlite3_step(m_stmt) == SQLITE_DONE;
        sqlite3_reset(m_stmt);
        return done;
    }

private:
    enum class Kind { Text, Int, Double };
    // Only the field that matches kind is ever bound; the others may hold anything.
    struct Value {
        Kind kind = Kind::Text;
        int integer = 0;
        double real = 0;
        QByteArray text;
    };
    // A reference, so the table definition must outlive this object; column() still reads it after
    // construction.
    const TableDef& m_def;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<Value> m_values;
};

void BM_LoadComparablesByPreparedInserts(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // The database layer makes the tables and is closed again before the C API opens the file,
        // so the load has a connection of its own.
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
            // Both objects end with this block, before sqlite3_close below, which refuses to close
            // a connection that still has unfinalized statements.
            PreparedRows points(h, point);
            PreparedRows rows(h, sheet);
            // Looked up once, before the loop, so that no search by name is counted for each row.
            const int code = points.column("F_CODE"), number1 = points.column("F_NUMBER1"),
                      number2 = points.column("F_NUMBER2"), number3 = points.column("F_NUMBER3"),
                      jiten = points.column("F_JITEN"), ken = points.column("F_KEN"),
                      shozai = points.column("F_SHOZAI"), chiiki = points.column("F_CHIIKI_KBN"),
                      kakaku = points.column("F_KOUKI_KAKAKU"), chiseki = points.column("F_CHISEKI");
            const int rowCode = rows.column("F_CODE"), parent = rows.column("F_PARENT_CODE"),
                      jyoken = rows.column("F_JYOKEN_NAME"), komoku = rows.column("F_KOMOKU_NAME"),
                      data = rows.column("F_DATA"), rank = rows.column("F_RANK"),
                      kakusa = rows.column("F_SHUSEI_KAKUSA");
            // The texts that are the same on every row are bound once, as a program writing
            // them would; those built per row are converted per row.
            const QByteArray jiten2024 = QStringLiteral("20240101").toUtf8(),
                             jiten2025 = QStringLiteral("20250101").toUtf8(),
                             street = QStringLiteral("街路条件").toUtf8(), lot = QStringLiteral("画地条件").toUtf8();
            // These six values stay in place for every insert; the loop sets only what changes.
            points.set(ken, QStringLiteral("ミルダ県"));
            points.set(chiiki, 1);
            points.set(chiseki, 165.25);
            rows.set(data, QStringLiteral("12.5"));
            rows.set(rank, QStringLiteral("普通"));
            rows.set(kakusa, -2.5);
            // Runs on across the sheets: point 1 takes keys 1 to 20, point 2 starts at 21.
            qint32 rowKey = 0;
            for (int i = 1; i <= kComparables; ++i) {
                // The loop number is the point's key, so its factor rows can use i as their parent
                // without reading anything back.
                points.set(code, i);
                points.set(number1, QStringLiteral("市町村%1").arg(i % 60));
                points.set(number2, 1 + i % 5);
                points.set(number3, i);
                points.set(jiten, i % 2 ? jiten2024 : jiten2025);
                points.set(shozai, QStringLiteral("中央町%1番地").arg(i));
                points.set(kakaku, 85000 + i);
                if (!points.insert())
                    state.SkipWithError("comparable refused");
                for (qint32 row = 0; row < kRowsPerSheet; ++row) {
                    rows.set(rowCode, ++rowKey);
                    rows.set(parent, i);
                    rows.set(jyoken, row < 8 ? street : lot);
                    rows.set(komoku, QStringLiteral("項目%1").arg(row));
                    if (!rows.insert())
                        state.SkipWithError("factor row refused");
                }
            }
        }
        // Inside the timing, as the commit in loadAll is.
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
    // Loaded once, before the timed loop, so only the reading is measured.
    loadAll(*db);
    ClsTKouji point;
    ClsTKoujiHyojun row;
    for (auto _ : state) {
        for (int i = 1; i <= kComparables; ++i) {
            // The point is not cleared between reads, but all four parts of its number and date
            // are overwritten.
            setNumber(point, i);
            if (!point.ReadNo(*db))
                throw std::runtime_error("comparable not found");
            // F_CODE comes from the row ReadNo has just found, as setNumber does not set it, so
            // the lookup has to come first.
            RecordsetPtr rs = db->openSnapshot(QStringLiteral("SELECT * FROM T_KOUJI_HYOJUN WHERE F_PARENT_CODE = ?"),
                                               {point.COLDATA(QStringLiteral("F_CODE"))});
            int rows = 0;
            // Copying each row into the record is part of what is measured; the count serves the
            // check below.
            for (; !rs->eof(); rs->moveNext(), ++rows)
                row.RsToObj(*rs);
            CloseRecordset(rs);
            // Catches rows too many as well as too few, such as a sheet stored twice.
            if (rows != kRowsPerSheet)
                throw std::runtime_error("factor sheet incomplete");
        }
    }
    // Items are points, so each one stands for a lookup, a query and 20 factor rows.
    state.SetItemsProcessed(state.iterations() * kComparables);
}
BENCHMARK(BM_ReadNoWithFactorSheets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
