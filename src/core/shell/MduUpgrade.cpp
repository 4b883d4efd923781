#include "core/shell/MduUpgrade.h"

#include <QFileInfo>

#include "core/common/AppContext.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/platform/db/Database.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/prompt/Prompter.h"
#include "core/platform/vb/VbValue.h"
#include "core/records/FactorRowRecord.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTKobetsuSettei.h"
#include "core/records/case/ClsTOMJyokyo.h"
#include "core/records/case/ClsTOMJyokyoChiiki.h"
#include "core/records/case/ClsTOMJyokyoHyojun.h"
#include "core/records/case/ClsTOMOpt02.h"
#include "core/records/case/ClsTOMRuiji.h"
#include "core/records/case/ClsTOMRuijiChiiki.h"
#include "core/records/case/ClsTOMRuijiHyojun.h"
#include "core/records/case/ClsTOMTaisho.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/case/ClsTOMTitle.h"
#include "core/records/case/clsTOMHendo.h"
#include "core/records/reference/ClsTBunsho.h"
#include "core/records/reference/ClsTEra.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "core/records/reference/ClsTVer.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "core/shell/MduHijunVP.h"
#include "core/shell/MduStartUp.h"

#include <QFile>
#include <functional>
#include <memory>
#include <vector>

namespace pel {

namespace {

const QString kCaseFile = QStringLiteral("Osmira.MDB");
const QString kComparablesFile = QStringLiteral("Hikaku.MDB");

// ---- Actions ------------------------------------------------------------------------------------
// What a step does to the open database; stamp is the file's stamp before the first step. An
// action raises when it fails, which undoes the whole conversion.

using Action = std::function<void(Database& db, const QString& stamp)>;

template <class Record>
void synchroniseTable(Database& db) {
    Record record;
    requireSuccess(record.SynchroTable(db));
}

// Adds to each table, in order, the columns of its record class it lacks.
template <class... Records>
Action synchronise() {
    return [](Database& db, const QString&) { (synchroniseTable<Records>(db), ...); };
}

// Creates the table from its record class; a table that exists already stays as it is.
template <class Record>
Action create() {
    return [](Database& db, const QString&) { CreateRecordTable(db, Record()); };
}

// Creates T_FUKUROCHI, or gives an existing one the columns it lacks.
Action createFukurochi() {
    return [](Database& db, const QString&) { CreateFukurochiTable(db); };
}

// One statement on the record class's table: "%1" in sql stands for the table's name.
template <class Record>
Action update(const char* sql) {
    return [sql](Database& db, const QString&) { db.execute(QString::fromUtf8(sql).arg(Record::definition().name())); };
}

// Replaces a stored name in a column of each table, in order.
template <class... Records>
Action rename(const char* column, const char* from, const char* to) {
    return [column, from, to](Database& db, const QString&) {
        const QVariantList params{QString::fromUtf8(to), QString::fromUtf8(from)};
        const QString sql = QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?");
        (static_cast<void>(db.execute(sql.arg(Records::definition().name(), QString::fromLatin1(column)), params)),
         ...);
    };
}

// ---- Item splits --------------------------------------------------------------------------------

// An old item X split into X and X-区分, with its yes-item Y: X-区分 takes X's data with the rank
// cleared, then X takes Y's data keeping its rank.
struct ItemSplit {
    char group;
    qint32 chiikiKbn;
    const char* condition;
    const char* item;
    const char* yesItem;
    bool regionalToo;  // split for regional factors as well as individual ones
};

const ItemSplit kItemSplits[] = {
    {'A', 8, "自然的条件", "災害の危険性", "災害の危険性-有", true},
    {'A', 8, "行政的条件", "行政上の規制の程度", "行政上の規制の程度-有", true},
    {'A', 8, "行政的条件", "補助金・融資金等の助成の程度", "補助金・融資金等の助成の程度-有", true},
    {'A', 7, "行政的条件", "行政上の規制の程度", "行政上の規制の程度-有", true},
    {'A', 7, "行政的条件", "補助金・融資金等の助成の程度", "補助金・融資金等の助成の程度-有", true},
    {'B', 1, "環境条件", "危険施設・処理施設等の有無", "危険施設・処理施設等の有無-有文言", true},
    {'B', 7, "自然的条件", "水害の危険性", "水害の危険性-有", true},
    {'B', 7, "自然的条件", "その他の災害の危険性", "その他の災害の危険性-有", true},
    {'B', 7, "行政的条件", "障害物による障害度", "障害物による障害度-有", false},
};

// Every split of the group for individual factors, then those that list regional factors.
Action splitItems(char group, const QString& dbName) {
    return [group, dbName](Database& db, const QString&) {
        for (const qint32 kind : {1, 2}) {
            for (const ItemSplit& split : kItemSplits) {
                if (split.group != group || (kind == 2 && !split.regionalToo))
                    continue;
                const QString condition = QString::fromUtf8(split.condition);
                const QString item = QString::fromUtf8(split.item);
                CopyKomokuRows(db, dbName, kind, split.chiikiKbn, condition, item, item + QStringLiteral("-区分"),
                               true);
                CopyKomokuRows(db, dbName, kind, split.chiikiKbn, condition, QString::fromUtf8(split.yesItem), item,
                               false);
            }
        }
    };
}

// ---- The tables of steps ------------------------------------------------------------------------

enum class Test { AtOrBelow, Below };

struct Step {
    const char* threshold;
    Test test;
    std::vector<Action> actions;

    bool due(const QString& stamp) const {
        const QString t = QString::fromLatin1(threshold);
        return test == Test::Below ? stamp < t : stamp <= t;
    }
};

constexpr Test LE = Test::AtOrBelow;
constexpr Test LT = Test::Below;

const char* const kOldItem = "道路の位置・規模・系統等-接面距離";
const char* const kNewItem = "道路の位置・規模・系統等-接面のとき";
const char* const kOldUse = "小規模開発地域（農家住宅地域）";
const char* const kNewUse = "小規模開発地域（農家集落地域）";

const std::vector<Step>& caseSteps() {
    static const std::vector<Step> steps = {
        {"000100000003", LE, {synchronise<ClsTOMTaisho>()}},
        {"000100010008", LE, {synchronise<ClsTOMJyokyo, ClsTOMTaisho, ClsTOMRuiji>()}},
        {"000100010014", LE, {synchronise<ClsTOMJyokyo, ClsTOMRuiji>()}},
        {"000100010018",
         LE,
         {synchronise<ClsTOMJyokyo>(),
          update<ClsTOMJyokyo>("UPDATE %1 SET F_JITENSHUSEI_PRINT01 = 1, F_JITENSHUSEI_PRINT02 = 1, "
                               "F_JITENSHUSEI_PRINT03 = 1, F_JITENSHUSEI_PRINT04 = 1, F_JITENSHUSEI_PRINT05 = 1, "
                               "F_JITENSHUSEI_PRINT06 = 1, F_JITENSHUSEI_PRINT07 = 1, F_JITENSHUSEI_PRINT08 = 1")}},
        {"000100010020", LE, {synchronise<ClsTOMJyokyo>()}},
        {"000100010022", LE, {synchronise<ClsTOMTitle, ClsTOMTaisho>(), create<ClsTOMOpt02>()}},
        {"000100010023", LE, {create<ClsTKobetsuSettei>()}},
        {"000100010026", LE, {synchronise<ClsTOMJyokyo>()}},
        {"000100010034",
         LE,
         {rename<ClsTOMJyokyoHyojun, ClsTOMTaishoHyojun, ClsTOMRuijiHyojun>("F_KOMOKU_NAME", kOldItem, kNewItem)}},
        {"000100010041", LE, {synchronise<ClsTOMJyokyo>(), update<ClsTOMJyokyo>("UPDATE %1 SET F_FIRSTROW_KBN = 1")}},
        {"000100010042", LE, {splitItems('A', kCaseFile)}},
        {"000100010044", LE, {splitItems('B', kCaseFile)}},
        {"000100020004", LT, {synchronise<ClsTOMTitle>()}},
        {"201500060026", LT, {synchronise<ClsTOMTitle>()}},
        {"201500070023", LT, {synchronise<ClsTOMJyokyo, ClsTOMTitle>()}},
        {"201500080003", LT, {synchronise<ClsTOMJyokyo>()}},
        {"201500080007", LE, {synchronise<ClsTOMJyokyo>()}},
        {"201500080010", LE, {synchronise<ClsTOMJyokyo>()}},
        {"201500080017", LE, {create<clsTOMHendo>()}},
        // The fiscal year is the first four characters of the period's start.
        {"201500090002",
         LE,
         {synchronise<clsTOMHendo>(), update<clsTOMHendo>("UPDATE %1 SET F_NENDO = substr(F_FROM, 1, 4)")}},
        {"201700060006", LE, {createFukurochi()}},
        {"201700070014", LE, {synchronise<ClsTOMJyokyo>()}},
        {"201700070018", LE, {synchronise<ClsTOMJyokyo>(), create<ClsTKijunNintei_Chiiki>()}},
        {"201700080007", LE, {synchronise<ClsTOMJyokyo>(), create<ClsTKijunNintei_Kakuchi>()}},
        {"201700080016", LE, {synchronise<ClsTKijunNintei_Kakuchi>()}},
        {"201700110009", LE, {synchronise<ClsTOMJyokyo>()}},
        {"201700110014", LE, {synchronise<ClsTOMTaisho>()}},
        {"201700110016", LE, {create<ClsTOMZanchi>()}},
        {"201700110017", LT, {synchronise<ClsTOMZanchi>()}},
        {"201700110020", LE, {synchronise<ClsTOMTaisho>()}},
        {"201700120012", LE, {synchronise<ClsTOMZanchi>()}},
        {"201700120019", LE, {synchronise<ClsTOMJyokyo>()}},
        {"201700120020",
         LE,
         {rename<ClsTOMJyokyo, ClsTKijunNintei_Kakuchi, ClsTOMZanchi>("F_YOUTO_NAME", kOldUse, kNewUse)}},
        {"201800060012", LE, {synchronise<ClsTKijunNintei_Kakuchi>()}},
        {"202300090027", LE, {synchronise<ClsTOMJyokyo>()}},
    };
    return steps;
}

const std::vector<Step>& mstSteps() {
    static const std::vector<Step> steps = {
        {"000100000004", LE, {create<ClsTBunsho>()}},
        // AddReiwaEra tests the stamp itself as well.
        {"201900040001", LE, {[](Database& db, const QString& stamp) { AddReiwaEra(db, stamp); }}},
    };
    return steps;
}

const std::vector<Step>& hijunSteps() {
    static const std::vector<Step> steps = {
        {"000100000002", LE, {synchronise<ClsTHijunMain>()}},
        {"000100010031",
         LE,
         {synchronise<ClsTHijunSettei>(), update<ClsTHijunSettei>("UPDATE %1 SET F_CALC_KIJUN = 0")}},
        {"201700120020", LE, {rename<ClsTHijunMain>("F_YOUTO_NAME", kOldUse, kNewUse)}},
    };
    return steps;
}

const std::vector<Step>& zanchiRituSteps() {
    static const std::vector<Step> steps;
    return steps;
}

const std::vector<Step>& hikakuSteps() {
    static const std::vector<Step> steps = {
        {"000100000004", LE, {synchronise<ClsTKouji, ClsTKijun, ClsTToriJirei>()}},
        {"000100010010", LE, {synchronise<ClsTKouji, ClsTKijun, ClsTToriJirei>()}},
        {"000100010014", LE, {create<ClsTShueki>(), create<ClsTShuekiHyojun>()}},
        {"000100010034",
         LE,
         {rename<ClsTKoujiHyojun, ClsTKijunHyojun, ClsTShuekiHyojun, ClsTToriJireiHyojun>("F_KOMOKU_NAME", kOldItem,
                                                                                          kNewItem)}},
        {"000100010042", LE, {splitItems('A', kComparablesFile)}},
        {"000100010044", LE, {splitItems('B', kComparablesFile)}},
        {"000100010046",
         LE,
         {synchronise<ClsTToriJirei>(), rename<ClsTToriJirei>("F_JIREI_JIJYO_NAIYO", "売り進み", "売急ぎ")}},
        {"201500080004", LE, {synchronise<ClsTKouji, ClsTKijun, ClsTToriJirei, ClsTShueki>()}},
        {"201500080007", LE, {synchronise<ClsTKouji, ClsTKijun, ClsTToriJirei, ClsTShueki>()}},
        {"201700060012", LE, {synchronise<ClsTKijunNintei>()}},
        {"201700070018", LE, {synchronise<ClsTKouji, ClsTKijun, ClsTToriJirei>()}},
        {"201700080031", LE, {synchronise<ClsTKouji, ClsTKijun, ClsTToriJirei>()}},
    };
    return steps;
}

// The "Kihon" comparison tables get the errata of "六次改訂", in the same transaction as their stamp.
const std::vector<Step>& kihonHijunSteps() {
    static const std::vector<Step> steps = {
        {"000100010083", LE, {[](Database& db, const QString&) { ApplyHijun6Corrections(db); }}},
    };
    return steps;
}

struct Conversion {
    const char* fileName;
    const std::vector<Step>& (*steps)();
};

Conversion conversionOf(UpgradeTarget target) {
    switch (target) {
    case UpgradeTarget::Case: return {"Osmira.MDB", caseSteps};
    case UpgradeTarget::Mst: return {"Mst.MDB", mstSteps};
    case UpgradeTarget::Hijun: return {"Hijun.MDB", hijunSteps};
    case UpgradeTarget::ZanchiRitu: return {"ZanchiRitu.MDB", zanchiRituSteps};
    case UpgradeTarget::Hikaku: return {"Hikaku.MDB", hikakuSteps};
    case UpgradeTarget::KihonHijun: return {"Hijun.MDB", kihonHijunSteps};
    }
    return {"", zanchiRituSteps};
}

// ---- The frame every conversion shares ----------------------------------------------------------

// Runs the due steps and writes the running stamp, all in one transaction; raises when a step or
// the stamp fails. Files that are not this program's or are current are left alone.
void convertOpenDatabase(Database& db, const std::vector<Step>& steps) {
    ClsTVer version;
    version.setCOLDATA(QStringLiteral("F_CODE"), 1);
    if (!version.ReadPrimary(db))
        return;
    if (NzStr(version.COLDATA(QStringLiteral("F_APPNAME"))).toString().toUpper() != AppContext::exeName().toUpper())
        return;
    const QString stamp =
        VersionStamp(CLng(version.COLDATA(QStringLiteral("F_MAJOR"))), CLng(version.COLDATA(QStringLiteral("F_MINOR"))),
                     CLng(version.COLDATA(QStringLiteral("F_REVISION"))));
    if (stamp == ProgramVersionStamp())
        return;
    // A file on a place that cannot be written (a CD, a write-protected stick) takes no step.
    const QFileInfo file(db.name());
    if (!PlaceIsWritable(file.absolutePath()) || !file.isWritable())
        throwDbError(dberr::ReadOnly, db.name());

    Transaction transaction(db);
    for (const Step& step : steps) {
        if (!step.due(stamp))
            continue;
        for (const Action& action : step.actions)
            action(db, stamp);
    }
    version.setCOLDATA(QStringLiteral("F_MAJOR"), AppContext::versionMajor);
    version.setCOLDATA(QStringLiteral("F_MINOR"), AppContext::versionMinor);
    version.setCOLDATA(QStringLiteral("F_REVISION"), AppContext::versionRevision);
    // Steps kept without their stamp would run again on the same rows next time.
    requireSuccess(version.UpdateRec(db));
    transaction.commit();
}

// A read-only file cannot take its conversion; the program's own "Kihon" file is made writable.
void makeWritable(const QString& file) {
    const QFileDevice::Permissions permissions = QFile::permissions(file);
    if (!permissions.testFlag(QFileDevice::WriteOwner))
        QFile::setPermissions(file, permissions | QFileDevice::WriteOwner);
}

// How a conversion of one file ended.
enum class Converted { Done, Failed, PlaceReadOnly };

// Converts the file of the target in the folder; a failure other than a place that cannot be
// written shows the conversion's message.
Converted convert(const QString& szFolder, UpgradeTarget target) {
    const Conversion conversion = conversionOf(target);
    const QString file = AddBackslash(szFolder) + QString::fromLatin1(conversion.fileName);
    if (!FileExists(file))
        return Converted::Done;
    if (target == UpgradeTarget::KihonHijun)
        makeWritable(file);

    DatabasePtr db;
    Converted outcome = Converted::Done;
    try {
        if (OpenCheckedDatabase(db, file, false, false, false))
            convertOpenDatabase(*db, conversion.steps());
    } catch (const VbError& e) {
        outcome = e.number() == dberr::ReadOnly ? Converted::PlaceReadOnly : Converted::Failed;
    } catch (const std::exception&) {
        outcome = Converted::Failed;
    }
    CloseDatabase(db);
    if (outcome == Converted::Failed)
        MsgBox(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽ変換中にｴﾗｰが発生しました。\r\n何度実行しても同様の場合は\r\n"
                              "ブレンビクソフトウェアまで御連絡ください。"),
               vbCritical);
    return outcome;
}

// A folder of an older version on a place that cannot be written (a CD, a write-protected
// stick) cannot take its conversion: said once for the folder, whatever number of its files
// needed one. Nothing of it was changed.
void sayPlaceReadOnly(const QString& szFolder) {
    MsgBox(QStringLiteral("ﾌｫﾙﾀﾞ") + QStringLiteral("\r\n") + szFolder + QStringLiteral("\r\n") +
               QStringLiteral("は書き込みできない場所にあるため、ﾃﾞｰﾀﾍﾞｰｽを現在のﾊﾞｰｼﾞｮﾝに変換できません。") +
               QStringLiteral("\r\n") + QStringLiteral("書き込みできる場所にｺﾋﾟｰしてから開いてください。"),
           vbExclamation);
}

void convertAlone(const QString& szFolder, UpgradeTarget target) {
    if (convert(szFolder, target) == Converted::PlaceReadOnly)
        sayPlaceReadOnly(szFolder);
}

// ---- Factor sheets the item splits visit --------------------------------------------------------

using OwnerFactory = std::unique_ptr<TableRecord> (*)();
using RowsFactory = std::unique_ptr<FactorRowRecord> (*)();

template <class Record>
std::unique_ptr<TableRecord> makeOwner() {
    return std::make_unique<Record>();
}

template <class Record>
std::unique_ptr<FactorRowRecord> makeRows() {
    return std::make_unique<Record>();
}

// An owner table and the factor table of its sheets.
struct FactorSheets {
    OwnerFactory owner;
    RowsFactory rows;
};

// The owners of a region kind, and the owners found under each of them by F_JYOKYO_CODE.
struct SheetPlan {
    std::vector<FactorSheets> owners;
    std::vector<FactorSheets> underArea;
};

SheetPlan sheetPlan(const QString& dbName, qint32 youinKbn) {
    if (dbName.compare(kComparablesFile, Qt::CaseInsensitive) == 0) {
        if (youinKbn == 1)
            return {{{makeOwner<ClsTKouji>, makeRows<ClsTKoujiHyojun>},
                     {makeOwner<ClsTKijun>, makeRows<ClsTKijunHyojun>},
                     {makeOwner<ClsTToriJirei>, makeRows<ClsTToriJireiHyojun>},
                     {makeOwner<ClsTShueki>, makeRows<ClsTShuekiHyojun>}},
                    {}};
    } else if (dbName.compare(kCaseFile, Qt::CaseInsensitive) == 0) {
        if (youinKbn == 1)
            return {{{makeOwner<ClsTOMJyokyo>, makeRows<ClsTOMJyokyoHyojun>}},
                    {{makeOwner<ClsTOMRuiji>, makeRows<ClsTOMRuijiHyojun>},
                     {makeOwner<ClsTOMTaisho>, makeRows<ClsTOMTaishoHyojun>}}};
        if (youinKbn == 2)
            return {{{makeOwner<ClsTOMJyokyo>, makeRows<ClsTOMJyokyoChiiki>}},
                    {{makeOwner<ClsTOMRuiji>, makeRows<ClsTOMRuijiChiiki>}}};
    }
    return {};
}

struct ItemCopy {
    QString condition;
    QString item;
    QString newItem;
    bool clearRank;
};

// The records that visit one owner table: the owner and its source and target factor rows,
// made once for all owners.
struct SheetRecords {
    explicit SheetRecords(const FactorSheets& sheets)
        : owner(sheets.owner()), source(sheets.rows()), target(sheets.rows()) {}
    std::unique_ptr<TableRecord> owner;
    std::unique_ptr<FactorRowRecord> source;
    std::unique_ptr<FactorRowRecord> target;
};

// Copies the item for each owner of the table whose column holds the value, and for the owners
// under each of them. An owner takes part by its key alone, so only F_CODE is read of its row.
void copyForOwners(Database& db, SheetRecords& sheet, const char* column, const QVariant& value, const ItemCopy& copy,
                   std::vector<SheetRecords>& under) {
    TableRecord& owner = *sheet.owner;
    RecordsetPtr rs = db.openSnapshot(QStringLiteral("SELECT F_CODE FROM %1 WHERE %2 = ? ORDER BY F_CODE")
                                          .arg(owner.TableName(), QString::fromLatin1(column)),
                                      {value});
    std::vector<SheetRecords> none;
    for (; !rs->eof(); rs->moveNext()) {
        owner.RsToObj(*rs);
        CopyKomokuRow(db, copy.condition, copy.item, copy.newItem, copy.clearRank, owner, *sheet.source, *sheet.target);
        for (SheetRecords& child : under)
            copyForOwners(db, child, "F_JYOKYO_CODE", owner.COLDATA(QStringLiteral("F_CODE")), copy, none);
    }
    CloseRecordset(rs);
}

}  // namespace

// ---- Public entries -----------------------------------------------------------------------------

void UpgradeFolder(const QString& szFolder) {
    bool placeReadOnly = false;
    for (const UpgradeTarget target : {UpgradeTarget::Case, UpgradeTarget::Mst, UpgradeTarget::Hijun,
                                       UpgradeTarget::ZanchiRitu, UpgradeTarget::Hikaku})
        placeReadOnly = convert(szFolder, target) == Converted::PlaceReadOnly || placeReadOnly;
    if (placeReadOnly)
        sayPlaceReadOnly(szFolder);
}

void UpgradeCaseDatabase(const QString& szFolder) {
    convertAlone(szFolder, UpgradeTarget::Case);
}

void UpgradeMstDatabase(const QString& szFolder) {
    convertAlone(szFolder, UpgradeTarget::Mst);
}

void UpgradeHijunDatabase(const QString& szFolder) {
    convertAlone(szFolder, UpgradeTarget::Hijun);
}

void UpgradeZanchiRituDatabase(const QString& szFolder) {
    convertAlone(szFolder, UpgradeTarget::ZanchiRitu);
}

void UpgradeHikakuDatabase(const QString& szFolder) {
    convertAlone(szFolder, UpgradeTarget::Hikaku);
}

void UpgradeKihonHijunDatabase(const QString& szFolder) {
    convertAlone(szFolder, UpgradeTarget::KihonHijun);
}

QList<int> UpgradeStepsDue(UpgradeTarget eTarget, const QString& szStamp) {
    QList<int> due;
    const std::vector<Step>& steps = conversionOf(eTarget).steps();
    for (size_t i = 0; i < steps.size(); ++i) {
        if (steps[i].due(szStamp))
            due << int(i + 1);
    }
    return due;
}

bool AddReiwaEra(Database& obDB, const QString& szStamp) {
    if (szStamp > QStringLiteral("201900040001"))
        return false;
    return inOneTransaction(obDB, [&] {
        RecordsetPtr rs = obDB.openTable(ClsTEra::definition().name());
        ClsTEra era;
        era.setCOLDATA(QStringLiteral("F_CODE"), 3);
        if (!era.ReadPrimary(obDB)) {
            rs->addNew();
            era.Clear();
            era.setCOLDATA(1, 3);
            era.setCOLDATA(2, 20190430);
            era.setCOLDATA(3, QStringLiteral("令和"));
            era.ObjToRs(*rs);
            rs->update();
        }
        CloseRecordset(rs);
    });
}

void CopyKomokuRows(Database& obDB, const QString& szDBName, qint32 eYouinKbn, qint32 eChiikiKbn,
                    const QString& szJyokenName, const QString& szKomokuName, const QString& szNewKomokuName,
                    bool bClearRank) {
    const SheetPlan plan = sheetPlan(szDBName, eYouinKbn);
    const ItemCopy copy{szJyokenName, szKomokuName, szNewKomokuName, bClearRank};
    std::vector<SheetRecords> underArea;
    for (const FactorSheets& sheets : plan.underArea)
        underArea.emplace_back(sheets);
    for (const FactorSheets& sheets : plan.owners) {
        SheetRecords owners(sheets);
        copyForOwners(obDB, owners, "F_CHIIKI_KBN", eChiikiKbn, copy, underArea);
    }
}

void CopyKomokuRow(Database& obDB, const QString& szJyokenName, const QString& szKomokuName,
                   const QString& szNewKomokuName, bool bClearRank, const TableRecord& obOwner,
                   FactorRowRecord& obSource, FactorRowRecord& obTarget) {
    const QVariant owner = obOwner.COLDATA(QStringLiteral("F_CODE"));
    obSource.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
    obSource.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), szJyokenName);
    obSource.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szKomokuName);
    if (!obSource.ReadOtherKey(obDB))
        return;

    obTarget.setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
    obTarget.setCOLDATA(QStringLiteral("F_JYOKEN_NAME"), szJyokenName);
    obTarget.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szNewKomokuName);
    const bool found = obTarget.ReadOtherKey(obDB);
    if (!found) {
        obTarget.Clear();
        obTarget.CopyData(obSource);
        obTarget.setCOLDATA(QStringLiteral("F_KOMOKU_NAME"), szNewKomokuName);
    }
    obTarget.setCOLDATA(QStringLiteral("F_DATA"), obSource.COLDATA(QStringLiteral("F_DATA")));
    if (bClearRank) {
        obTarget.setCOLDATA(QStringLiteral("F_RANK"), QString());
        obTarget.setCOLDATA(QStringLiteral("F_SHUSEI_KAKUSA"), 0);
        obTarget.setCOLDATA(QStringLiteral("F_CALC_KAKUSA"), 0);
    }
    // A split that lost its new row would leave the old data nowhere.
    requireSuccess(found ? obTarget.UpdateRec(obDB) : obTarget.InsertRec(obDB));
}

}  // namespace pel
