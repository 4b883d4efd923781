// The exchange engine's two hot paths. Goals, in Release:
//  - a second-generation JIREI10.TXT of 5,000 transaction cases loaded into the grid as the
//    comparables import lists it: under 2 s, the cost of a row not growing with the grid;
//  - 100,000 look-ups by long name on the 210-column layout: under 100 ms;
//  - 20,000 transaction cases imported into a table of F_CODE and the layout's 210 fields (the
//    reader, ObjToRs, a table recordset, one transaction): within twice the same rows imported
//    from a UTF-8 CSV file through the SQLite C API by one prepared statement, as a command-line
//    CSV import does it.

#include "core/common/ClaSpread.h"
#include "core/exchange/clsUniFmt2011.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/text/Cp932.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace pel;

namespace {

// One transaction case of 210 fields, as a second-generation file spells it.
QByteArray transactionCase(const clsUniFmt2011& layout, int n) {
    QStringList fields;
    for (qint32 k = 1; k <= layout.DataCnt(); ++k) {
        const ColDef& col = layout.columnDef(k);
        if (!col.isText())
            fields << QString::number((n * 7 + k) % 999);
        else if (col.ZeroPadCode)
            fields << QStringLiteral("\"%1\"").arg(QString::number(k % 10).repeated(col.Length));
        else
            fields << QStringLiteral("\"%1\"").arg(QStringLiteral("東京都千代田区霞が関%1").arg(n).left(col.Length));
    }
    return cp932::encode(fields.join(QLatin1Char(','))) + "\r\n";
}

QString writeCases(const QTemporaryDir& dir, int count) {
    const QString path = dir.filePath(QStringLiteral("JIREI10_%1.TXT").arg(count));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    clsUniFmt2011 layout;
    layout.InitClass(2, QStringLiteral("JIREI10.TXT"));
    for (int n = 1; n <= count; ++n)
        file.write(transactionCase(layout, n));
    return path;
}

// A grid laid out for the second generation's transaction cases, as the import's listing has it.
struct Listing {
    Listing() {
        spd.StartObject(grid);
        obj.InitClass(2, QStringLiteral("JIREI10.TXT"));
        obj.InitSpread(spd);
    }
    void load(benchmark::State& state, const QString& path, int cases) {
        if (!obj.File2SpreadJIREI(spd, path) || grid.MaxRows() != cases)
            state.SkipWithError("the file did not load");
        benchmark::DoNotOptimize(grid.cellText(212, cases));
    }
    GridModel grid;
    ClaSpread spd;
    clsUniFmt2011 obj;
};

// A first listing into a new grid: the grid's memory is taken from the system as it grows, which
// on a machine slow to hand out fresh pages costs more than the reading.
void BM_ExchangeLoadJirei10IntoGrid(benchmark::State& state) {
    const int cases = int(state.range(0));
    QTemporaryDir dir;
    const QString path = writeCases(dir, cases);
    for (auto _ : state) {
        Listing listing;
        listing.load(state, path, cases);
    }
    state.SetItemsProcessed(state.iterations() * cases);  // rows per second
}
BENCHMARK(BM_ExchangeLoadJirei10IntoGrid)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// The same file listed again into the same grid, whose memory is already there: what a row costs
// the reader and the grid themselves. Flat once the grid outgrows the processor's caches.
void BM_ExchangeReloadJirei10IntoGrid(benchmark::State& state) {
    const int cases = int(state.range(0));
    QTemporaryDir dir;
    const QString path = writeCases(dir, cases);
    Listing listing;
    listing.load(state, path, cases);
    for (auto _ : state)
        listing.load(state, path, cases);
    state.SetItemsProcessed(state.iterations() * cases);
}
BENCHMARK(BM_ExchangeReloadJirei10IntoGrid)->Arg(500)->Arg(2000)->Arg(5000)->Unit(benchmark::kMillisecond);

// Keys as the imports write them, and keys spelt otherwise than the layout (here the last bracket
// full-width), which are widened before they compare.
void lookUps(benchmark::State& state, bool spelledOtherwise) {
    clsUniFmt2011 obj;
    obj.InitClass(2, QStringLiteral("JIREI10.TXT"));
    QStringList keys;
    for (qint32 k = 1; k <= obj.DataCnt(); ++k) {
        QString key = obj.LongName(k);
        if (spelledOtherwise)
            key.replace(key.size() - 1, 1, QStringLiteral("］"));
        keys << key;
    }
    constexpr int kLookUps = 100000;
    for (auto _ : state) {
        qint64 found = 0;
        for (int i = 0; i < kLookUps; ++i)
            found += obj.LongName(keys.at(i % keys.size())).size();
        if (found == 0)
            state.SkipWithError("no key found its column");
        benchmark::DoNotOptimize(found);
    }
    state.SetItemsProcessed(state.iterations() * kLookUps);
}

void BM_ExchangeLongNameLookUps(benchmark::State& state) {
    lookUps(state, false);
}
BENCHMARK(BM_ExchangeLongNameLookUps)->Unit(benchmark::kMillisecond);

void BM_ExchangeWidenedLongNameLookUps(benchmark::State& state) {
    lookUps(state, true);
}
BENCHMARK(BM_ExchangeWidenedLongNameLookUps)->Unit(benchmark::kMillisecond);

// ---- Import into a table ------------------------------------------------------------------------

constexpr int kImportCases = 20000;
const QString kImportTable = QStringLiteral("T_JIREI");

// The object laid out for the second generation's transaction cases.
struct Jirei10 : clsUniFmt2011 {
    Jirei10() { InitClass(2, QStringLiteral("JIREI10.TXT")); }
};

struct ImportFiles {
    QString exchange;  // CP932, CR LF
    QString csv;       // the same lines in UTF-8 with LF, F_CODE first
};

ImportFiles writeImportFiles(const QTemporaryDir& dir) {
    ImportFiles files{writeCases(dir, kImportCases), dir.filePath(QStringLiteral("JIREI10.csv"))};
    QFile exchange(files.exchange);
    QFile csv(files.csv);
    if (!exchange.open(QIODevice::ReadOnly) || !csv.open(QIODevice::WriteOnly))
        return {};
    for (int n = 1; !exchange.atEnd(); ++n)
        csv.write(QByteArray::number(n) + ',' + cp932::decode(exchange.readLine().chopped(2)).toUtf8() + '\n');
    return files;
}

DatabasePtr makeImportDatabase(const QTemporaryDir& dir, const clsUniFmt2011& layout) {
    const QString path = dir.filePath(QStringLiteral("Import.MDB"));
    QFile::remove(path);
    DatabasePtr db = Database::create(path);
    QList<FieldDef> fields{FieldDef::make(QStringLiteral("F_CODE"), FieldType::Long)};
    for (qint32 k = 1; k <= layout.DataCnt(); ++k) {
        const ColDef& col = layout.columnDef(k);
        fields << (col.isText() ? FieldDef::make(col.FieldName, FieldType::Text, 255)
                                : FieldDef::make(col.FieldName, FieldType::Double));
    }
    db->createTable(kImportTable, fields);
    return db;
}

void BM_ImportJirei10ThroughRecordset(benchmark::State& state) {
    QTemporaryDir dir;
    const ImportFiles files = writeImportFiles(dir);
    for (auto _ : state) {
        state.PauseTiming();
        Jirei10 obj;
        DatabasePtr db = makeImportDatabase(dir, obj);
        state.ResumeTiming();
        Transaction t(*db);
        RecordsetPtr rs = db->openTable(kImportTable);
        if (!obj.FileReadOpenText(files.exchange))
            state.SkipWithError("the exchange file did not open");
        int rows = 0;
        for (qint16 read = obj.FileReadExJIREI(); read != -2; read = obj.FileReadExJIREI()) {
            if (read != 0) {
                state.SkipWithError("a line did not fit the layout");
                break;
            }
            rs->addNew();
            obj.ObjToRs(*rs);
            rs->setValue(QStringLiteral("F_CODE"), ++rows);
            rs->update();
        }
        obj.FileCloseText();
        t.commit();
        if (rows != kImportCases)
            state.SkipWithError("rows are missing");
        state.PauseTiming();
        db->close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kImportCases);
}
BENCHMARK(BM_ImportJirei10ThroughRecordset)->Unit(benchmark::kMillisecond);

// Splits one CSV record (quotes doubled inside quoted fields) into the fields' bytes.
void splitCsv(const char* p, const char* end, std::vector<std::string>& fields) {
    fields.clear();
    while (true) {
        std::string field;
        if (p < end && *p == '"') {
            for (++p; p < end; ++p) {
                if (*p != '"') {
                    field += *p;
                } else if (p + 1 < end && p[1] == '"') {
                    field += '"';
                    ++p;
                } else {
                    ++p;
                    break;
                }
            }
        }
        while (p < end && *p != ',')
            field += *p++;
        fields.push_back(std::move(field));
        if (p >= end)
            return;
        ++p;
    }
}

void BM_ImportCsvThroughSqliteApi(benchmark::State& state) {
    QTemporaryDir dir;
    const ImportFiles files = writeImportFiles(dir);
    const Jirei10 layout;
    const QByteArray sql = QStringLiteral("INSERT INTO %1 VALUES (?%2)")
                               .arg(kImportTable, QStringLiteral(",?").repeated(layout.DataCnt()))
                               .toUtf8();
    for (auto _ : state) {
        state.PauseTiming();
        makeImportDatabase(dir, layout)->close();
        sqlite3* h = nullptr;
        sqlite3_open(dir.filePath(QStringLiteral("Import.MDB")).toUtf8().constData(), &h);
        state.ResumeTiming();
        FILE* in = std::fopen(files.csv.toLocal8Bit().constData(), "rb");
        sqlite3_exec(h, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(h, sql.constData(), -1, &stmt, nullptr);
        std::vector<std::string> fields;
        std::vector<char> line(1 << 16);
        int rows = 0;
        while (in && std::fgets(line.data(), int(line.size()), in)) {
            const char* end = line.data() + std::strlen(line.data());
            while (end > line.data() && (end[-1] == '\n' || end[-1] == '\r'))
                --end;
            splitCsv(line.data(), end, fields);
            for (size_t i = 0; i < fields.size(); ++i)
                sqlite3_bind_text(stmt, int(i) + 1, fields[i].data(), int(fields[i].size()), SQLITE_STATIC);
            if (sqlite3_step(stmt) == SQLITE_DONE)
                ++rows;
            sqlite3_reset(stmt);
        }
        sqlite3_finalize(stmt);
        sqlite3_exec(h, "COMMIT", nullptr, nullptr, nullptr);
        if (in)
            std::fclose(in);
        if (rows != kImportCases)
            state.SkipWithError("rows are missing");
        state.PauseTiming();
        sqlite3_close(h);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kImportCases);
}
BENCHMARK(BM_ImportCsvThroughSqliteApi)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
