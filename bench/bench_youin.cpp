// The factor engine on a full case: a residential neighbourhood area whose standard land and every
// one of its 100 parcels and 12 adopted comparables carry a rated factor sheet of every individual
// item, against a full Hijun.MDB (the comparison tables of every region kind and use, every item
// of the catalogue with a differential for every pair of its ranks).
//   - mode 1, the standard land against the 100 parcels: load (goal 500 ms);
//   - mode 4, the standard land against the 12 comparables: load (goal 200 ms);
//   - a rank change of the standard row in mode 4, recomputing every comparable (goal 5 ms).

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/factor/ClsYouinAll.h"
#include "core/factor/MakeHijunFromKomokuData.h"
#include "core/factor/YouinTemplate.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/MduPelvaro.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "core/records/reference/ClsTVer.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <stdexcept>

using namespace pel;

namespace {

// BM_LoadParcels expects one tree row more than this, for the standard land itself.
constexpr int kParcels = 100;
// Used in the area record together with region kind 1, so the two must stay a valid pair for the
// area to have a comparison table from fillHijun.
const QString kYouto = QStringLiteral("標準住宅地域");
// The same name goes into every comparison table and into the area's F_HYOJUN_HIJUN_NAME, which
// ties the case to the tables built here.
const QString kHijunName = QStringLiteral("七次改訂");
// From best to worst. Sheets and the rank-change benchmark index this list modulo its size.
const QStringList kRanks = {QStringLiteral("優る"), QStringLiteral("やや優る"), QStringLiteral("普通"),
                            QStringLiteral("やや劣る"), QStringLiteral("劣る")};

// Turns a refused step into an exception, so a half-built case stops the run instead of being
// timed.
void require(bool done, const char* what) {
    if (!done)
        throw std::runtime_error(what);
}

// Creates the file with its T_VER stamp first, then the tables asked for, and returns it still
// open; closing it is left to the caller.
DatabasePtr makeDatabase(const QString& path, std::initializer_list<const TableDef*> tables) {
    DatabasePtr db = Database::create(path);
    ClsTVer::definition().createTable(*db);
    db->execute(
        QStringLiteral("INSERT INTO T_VER (F_CODE, F_MAJOR, F_MINOR, F_REVISION, F_APPNAME) VALUES (1, 2026, 1, 0, ?)"),
        {AppContext::exeName()});
    for (const TableDef* def : tables)
        def->createTable(*db);
    return db;
}

// A rated sheet of every individual item for the owner; seed varies the ranks between owners.
template <class FactorRows>
void addSheet(Database& db, qint32 owner, int seed) {
    FactorRows sheet;
    // The owner is set on the sheet before the rows are replaced, because the row callback fills
    // only the four fields of an item and never the parent code.
    sheet.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
    const auto entries = kobetsuTemplate();
    require(sheet.replaceParentRows(
                db, qint32(entries.size()),
                [&](qint32 i, FactorRowRecord& r) {
                    r.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), QString::fromUtf8(entries[size_t(i)].jyoken));
                    r.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), QString::fromUtf8(entries[size_t(i)].komoku));
                    // Values run from 10 to 16 and ranks through all five. Item 5 of seed 3 gets
                    // 10 + 8 % 7 = 11 and rank index 8 % 5 = 3. Seeds a multiple of 5 apart give
                    // equal ranks, and a multiple of 35 apart equal sheets. The seed must not be
                    // negative, or the rank index could be too.
                    r.setCOLDATA(QStringLiteral("F_DATA"), QString::number(10 + (i + seed) % 7));
                    r.setCOLDATA(QStringLiteral("F_RANK"), kRanks.at((i + seed) % kRanks.size()));
                }),
            "sheet refused");
}

// A full comparison-table database: the catalogue's skeleton of every region kind and use, then
// a differential for every ordered pair of different ranks of every item.
void fillHijun(Database& db) {
    RecordsetPtr main = db.openTable(QStringLiteral("T_MAIN"));
    RecordsetPtr midashi = db.openTable(QStringLiteral("T_MIDASHI"));
    RecordsetPtr kakusa = db.openTable(QStringLiteral("T_KAKUSA"));
    // The range of use indexes depends on the region kind, so the inner bounds are asked for again
    // for each kind.
    for (qint16 chiiki = 1; chiiki <= 8; ++chiiki)
        for (qint16 youto = GetYoutoStartIndex(chiiki); youto <= GetYoutoEndIndex(chiiki); ++youto) {
            ClsTHijunMain key;
            key.Clear();
            key.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), chiiki);
            key.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), GetYoutoName(chiiki, youto));
            key.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), kHijunName);
            require(MakeHijunFromKomokuData(key, db, *main, *midashi, *kakusa, false), "skeleton refused");
        }
    // The skeleton is complete here; the recordsets are closed before the queries below read
    // T_MAIN and T_MIDASHI back.
    CloseRecordset(main);
    CloseRecordset(midashi);
    CloseRecordset(kakusa);

    // One transaction holds all the differentials, so they are committed together and not insert
    // by insert.
    Transaction t(db);
    RecordsetPtr items = db.openSnapshot(QStringLiteral("SELECT F_CODE FROM T_MAIN"));
    // Runs on across all parents, starting at 1, so that F_CODE stays unique in the whole of
    // T_KAKUSA.
    qint32 code = 0;
    for (; !items->eof(); items->moveNext()) {
        const qint32 parent = items->value(0).toInt();
        RecordsetPtr ranks = db.openSnapshot(
            QStringLiteral("SELECT F_ROW, F_ROW_TITLE FROM T_MIDASHI WHERE F_PARENT_CODE = ? ORDER BY F_ROW"),
            {parent});
        // The ranks are gathered first because each one is paired with all the others, which a
        // single forward pass over the recordset cannot do.
        QList<std::pair<int, QString>> rows;
        for (; !ranks->eof(); ranks->moveNext())
            rows.append({ranks->value(0).toInt(), ranks->value(1).toString()});
        // An item of five ranks gets 5 * 4 = 20 rows; a rank against itself gets none. The sign
        // follows the direction: row 1 against column 3 is -3.0, row 3 against column 1 is 3.0.
        for (const auto& [row, rowTitle] : rows)
            for (const auto& [col, colTitle] : rows)
                if (row != col)
                    db.execute(QStringLiteral("INSERT INTO T_KAKUSA (F_CODE, F_PARENT_CODE, F_ROW, F_COL, F_ROW_TITLE, "
                                              "F_COL_TITLE, F_KAKUSA) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                               {++code, parent, row, col, rowTitle, colTitle, (row - col) * 1.5});
    }
    t.commit();
}

// The case folder, built once for the whole run.
struct Case {
    // Declared first because the context's path lies inside it. Members are destroyed in reverse
    // order, so the database handle is let go before the folder is removed.
    QTemporaryDir dir;
    AppContext context{dir.filePath(QStringLiteral("Program"))};
    // Stays open for the life of the case, since load() hands this very database to each engine.
    DatabasePtr osmira;
    qint32 area = 0;

    Case() {
        context.install();
        const QString folder = dir.path();
        osmira = makeDatabase(QDir(folder).filePath(QStringLiteral("Osmira.MDB")),
                              {&ClsTOMJyokyo::definition(), &ClsTOMRuiji::definition(), &ClsTOMTaisho::definition(),
                               &ClsTOMJyokyoHyojun::definition(), &ClsTOMTaishoHyojun::definition()});
        DatabasePtr hikaku =
            makeDatabase(QDir(folder).filePath(QStringLiteral("Hikaku.MDB")),
                         {&ClsTKouji::definition(), &ClsTKijun::definition(), &ClsTToriJirei::definition(),
                          &ClsTShueki::definition(), &ClsTKoujiHyojun::definition(), &ClsTKijunHyojun::definition(),
                          &ClsTToriJireiHyojun::definition(), &ClsTShuekiHyojun::definition()});
        DatabasePtr hijun = makeDatabase(QDir(folder).filePath(QStringLiteral("Hijun.MDB")),
                                         {&ClsTHijunMain::definition(), &ClsTHijunMidashi::definition(),
                                          &ClsTHijunKakusa::definition(), &ClsTHijunJyoken::definition()});
        fillHijun(*hijun);

        // Each file is filled under its own transaction, and both are committed only once every
        // row and sheet is in.
        Transaction t(*osmira);
        Transaction th(*hikaku);
        ClsTOMJyokyo record;
        record.Clear();
        // Chosen by hand, not by the database: the parcels' F_JYOKYO_CODE, the standard sheet's
        // owner and load() all rely on it.
        area = 1;
        record.setCOLDATA(QStringLiteral("F_CODE"), area);
        record.setCOLDATA(QStringLiteral("F_CHIIKI_KBN"), 1);
        record.setCOLDATA(QStringLiteral("F_YOUTO_NAME"), kYouto);
        record.setCOLDATA(QStringLiteral("F_HYOJUN_HIJUN_NAME"), kHijunName);
        record.setCOLDATA(QStringLiteral("F_HYOKA_KAKAKU"), 85000);
        // The twelve slots: five transaction cases, a published and a benchmark point, five income cases.
        for (int k = 1; k <= 5; ++k) {
            // The slot number is padded to two digits, so k = 3 fills F_TJIREI_03_NO1 and
            // F_TJIREI_03_NO2. Letter and number must equal the F_NUMBER1 and F_NUMBER3 given to
            // addComparable below.
            record.setCOLDATA(QStringLiteral("F_TJIREI_%1_NO1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("T"));
            record.setCOLDATA(QStringLiteral("F_TJIREI_%1_NO2").arg(k, 2, 10, QLatin1Char('0')), k);
            record.setCOLDATA(QStringLiteral("F_SJIREI_%1_NO1").arg(k, 2, 10, QLatin1Char('0')), QStringLiteral("S"));
            record.setCOLDATA(QStringLiteral("F_SJIREI_%1_NO2").arg(k, 2, 10, QLatin1Char('0')), k);
        }
        // The two points are identified by letter, number and date, and all three must match the
        // rows added for them below.
        for (const QString& point : {QStringLiteral("F_KOUJI"), QStringLiteral("F_KIJUN")}) {
            record.setCOLDATA(point + QStringLiteral("_NO1"), QStringLiteral("P"));
            record.setCOLDATA(point + QStringLiteral("_NO3"), 1);
            record.setCOLDATA(point + QStringLiteral("_JITEN"), QStringLiteral("20240101"));
        }
        RecordsetPtr rs = osmira->openTable(QStringLiteral("T_JYOKYO"));
        rs->addNew();
        record.ObjToRs(*rs);
        rs->update();
        CloseRecordset(rs);
        // Seed 0 makes the standard land the reference: any owner whose seed is a multiple of 5
        // has its ranks.
        addSheet<ClsTOMJyokyoHyojun>(*osmira, area, 0);

        // The parcel number serves as code, row number, sheet owner and seed, so neighbouring
        // parcels differ by one rank in each item.
        for (int p = 1; p <= kParcels; ++p) {
            ClsTOMTaisho parcel;
            parcel.Clear();
            parcel.setCOLDATA(QStringLiteral("F_CODE"), p);
            parcel.setCOLDATA(QStringLiteral("F_JYOKYO_CODE"), area);
            parcel.setCOLDATA(QStringLiteral("F_GYO"), p);
            RecordsetPtr parcels = osmira->openTable(QStringLiteral("T_TAISHO"));
            parcels->addNew();
            parcel.ObjToRs(*parcels);
            parcels->update();
            addSheet<ClsTOMTaishoHyojun>(*osmira, p, p);
        }

        // The second argument is passed only for its type, which selects the sheet's table; the
        // record itself is a copy used up by the call.
        auto addComparable = [&](auto comparable, auto sheetOf, const QString& number1, int number3,
                                 const QString& jiten, int seed) {
            comparable.Clear();
            comparable.setCOLDATA(QStringLiteral("F_NUMBER1"), number1);
            comparable.setCOLDATA(QStringLiteral("F_NUMBER3"), number3);
            comparable.setCOLDATA(QStringLiteral("F_JITEN"), jiten);
            require(comparable.InsertRec(*hikaku), "comparable refused");
            // F_CODE is not set here, so it is read from the record after the insert to give the
            // sheet its owner.
            addSheet<decltype(sheetOf)>(*hikaku, CLng(comparable.COLDATA(QStringLiteral("F_CODE"))), seed);
        };
        // Seeds k and 10 + k give equal ranks but different values: for k = 1 the first item holds
        // 11 in the transaction case and 14 in the income case.
        for (int k = 1; k <= 5; ++k) {
            addComparable(ClsTToriJirei(), ClsTToriJireiHyojun(), QStringLiteral("T"), k, QString(), k);
            addComparable(ClsTShueki(), ClsTShuekiHyojun(), QStringLiteral("S"), k, QString(), 10 + k);
        }
        addComparable(ClsTKouji(), ClsTKoujiHyojun(), QStringLiteral("P"), 1, QStringLiteral("20240101"), 20);
        addComparable(ClsTKijun(), ClsTKijunHyojun(), QStringLiteral("P"), 1, QStringLiteral("20240101"), 21);
        // Both commits come before the closing, while the databases behind the transactions are
        // still open.
        th.commit();
        t.commit();
        // The engine gets the folder's path for these two files, not their handles; only osmira is
        // passed to it open.
        hikaku->close();
        hijun->close();
    }

    // Builds a fresh engine on each call, so nothing loaded earlier shortens a timed load. The
    // paths, database and modes are set before LoadData, which works from them. Mode 1 sets the
    // standard land against the parcels, mode 4 against the comparables.
    std::unique_ptr<ClsYouinAll> load(qint32 santeiKbn) {
        auto youin = std::make_unique<ClsYouinAll>();
        youin->DBPath(dir.path());
        youin->setDBObj(*osmira);
        youin->setTree(true);
        youin->setYouinKbn(1);
        youin->setHyojunHikakuKbn(1);
        youin->setSanteiKbn(santeiKbn);
        // Only the key is filled in; ReadPrimary fetches the rest of the area's row by it.
        ClsTOMJyokyo record;
        record.setCOLDATA(QStringLiteral("F_CODE"), area);
        require(record.ReadPrimary(*osmira), "no area");
        youin->LoadData(record);
        return youin;
    }
};

// Built on the first call and shared by the three benchmarks. They call it ahead of their loops,
// which keeps the building out of the timings.
Case& theCase() {
    static Case c;
    return c;
}

void BM_LoadParcels(benchmark::State& state) {
    Case& c = theCase();
    for (auto _ : state) {
        // The engine is made and destroyed inside the loop, so both count in the time.
        auto youin = c.load(1);
        if (youin->TreeCnt() != kParcels + 1)
            state.SkipWithError("parcels missing");
    }
}
BENCHMARK(BM_LoadParcels)->Unit(benchmark::kMillisecond);

void BM_LoadComparables(benchmark::State& state) {
    Case& c = theCase();
    for (auto _ : state) {
        auto youin = c.load(4);
        // The standard land, five transaction cases, five income cases and the two points make 13;
        // fewer would mean that a slot found no comparable.
        if (youin->TreeCnt() != 13)
            state.SkipWithError("comparables missing");
    }
}
BENCHMARK(BM_LoadComparables)->Unit(benchmark::kMillisecond);

void BM_RankChangeOfTheStandardRow(benchmark::State& state) {
    Case& c = theCase();
    // Loaded once outside the loop, so only the recalculation is timed.
    auto youin = c.load(4);
    const QString jyoken = QStringLiteral("街路条件");
    const QString komoku = QStringLiteral("幅員");
    int i = 0;
    // Stepping through the ranks makes each call after the first a real change from the one
    // before.
    for (auto _ : state)
        youin->setRankValue(1, jyoken, komoku, kRanks.at(i++ % kRanks.size()));
    // One zero is legitimate, when that comparable shares the standard row's final rank, so a
    // single zero does not fail the run.
    if (youin->CalcKakusa(2, jyoken, komoku) == 0 && youin->CalcKakusa(3, jyoken, komoku) == 0)
        state.SkipWithError("no differential computed");
}
BENCHMARK(BM_RankChangeOfTheStandardRow)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
