/*
 * Gets the program ready before its window opens: one running instance, a card folder with its
 * database files, and an INI file of default code lists. Each database file is described by a
 * static DatabaseKind; the public creators hand it to createDatabase, which decides what happens
 * to an existing file and then lets buildDatabase make the new one under a temporary name.
 * startUpBeforeFrame sets the order: instance lock, card path, then EnsureCardFolder, which copies
 * base files from the Kihon folder and creates what remains. The card path must be set first,
 * because creators compare targets with it and HasCardDatabases looks for Mst.MDB there.
 */
#include "core/shell/MduStartUp.h"

#include "core/common/AppContext.h"
#include "core/common/MduCode.h"
#include "core/common/MduDBCom.h"
#include "core/common/MduMain.h"
#include "core/factor/MakeHijunFromKomokuData.h"
#include "core/platform/VbError.h"
#include "core/platform/db/DbError.h"
#include "core/platform/db/journal/Journal.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/profile/UserSettings.h"
#include "core/platform/prompt/Prompter.h"
#include "core/records/MduPelvaro.h"
#include "core/records/TableRecord.h"
#include "core/records/case/ClsTKijunNintei_Chiiki.h"
#include "core/records/case/ClsTKijunNintei_Kakuchi.h"
#include "core/records/case/ClsTKobetsuSettei.h"
#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMJitenShuseiCalc.h"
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
#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMain.h"
#include "core/records/reference/ClsTHijunMidashi.h"
#include "core/records/reference/ClsTHijunSettei.h"
#include "core/records/reference/ClsTKen.h"
#include "core/records/reference/ClsTKijun.h"
#include "core/records/reference/ClsTKijunHyojun.h"
#include "core/records/reference/ClsTKijunNintei.h"
#include "core/records/reference/ClsTKouji.h"
#include "core/records/reference/ClsTKoujiHyojun.h"
#include "core/records/reference/ClsTShi.h"
#include "core/records/reference/ClsTShueki.h"
#include "core/records/reference/ClsTShuekiHyojun.h"
#include "core/records/reference/ClsTTochiYouto.h"
#include "core/records/reference/ClsTToriJirei.h"
#include "core/records/reference/ClsTToriJireiHyojun.h"
#include "core/records/reference/ClsTVer.h"
#include "core/records/reference/ClsTYoutoChiiki.h"
#include "core/records/reference/ClsTZanchiRitu.h"
#include "core/records/reference/ClsTZanchiRituKakusa.h"
#include "core/records/worksheets/ClsTOMSekisan.h"
#include "core/records/worksheets/ClsTOMShuekiChoku.h"
#include "core/records/worksheets/ClsTOMShuekiKan.h"
#include "core/records/worksheets/ClsTOMZanchi.h"
#include "core/shell/MduBackup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>

#include <functional>
#include <span>
#include <vector>

namespace pel {

namespace {

// SeedMasterDatabase searches its argument for this name, ignoring case, to tell a file path from
// a folder path, so a folder passed to it must not contain the name.
const QString kMstFile = QStringLiteral("Mst.MDB");
const QString kHijunFile = QStringLiteral("Hijun.MDB");
const QString kZanchiRituFile = QStringLiteral("ZanchiRitu.MDB");
const QString kHikakuFile = QStringLiteral("Hikaku.MDB");
const QString kOsmiraFile = QStringLiteral("Osmira.MDB");
const QString kMissingText = QStringLiteral("が存在しません！再インストールしてください！");
// Breaks the lines of messages and also separates the entries that WriteDefaultCodeIni puts into
// an INI section.
const QString kCrLf = QStringLiteral("\r\n");

// ---- Database files -----------------------------------------------------------------------------

// What the program creates of one database file.
struct DatabaseKind {
    // The bare name without a folder; isCardFile joins it to the card path, and buildKihonFolder
    // to its own folder.
    QString fileName;
    // The pointers must be the addresses of the definition() objects themselves, because
    // createTable recognises its special tables by address. A pointer to a copy would get the
    // plain treatment, and T_VER would then stay without its row.
    std::vector<const TableDef*> tables;  // in the order of creation
    QString dataLine;                     // names the data in the overwrite question; "" for none
    bool cardOwnKept = false;             // the card folder's own file is never recreated
    bool existingKept = false;            // any existing file is kept without a question
};

// The static is filled on the first call, not while the program loads, so the definition()
// functions of other units do not run during static initialisation. The closing true is
// cardOwnKept.
const DatabaseKind& mstKind() {
    static const DatabaseKind kind{kMstFile,
                                   {&ClsTEra::definition(), &ClsTKen::definition(), &ClsTShi::definition(),
                                    &ClsTYoutoChiiki::definition(), &ClsTTochiYouto::definition(),
                                    &ClsTBunsho::definition(), &ClsTVer::definition()},
                                   QStringLiteral("（マスタデータです。）"),
                                   true};
    return kind;
}

const DatabaseKind& hijunKind() {
    static const DatabaseKind kind{kHijunFile,
                                   {&ClsTHijunMain::definition(), &ClsTHijunMidashi::definition(),
                                    &ClsTHijunKakusa::definition(), &ClsTHijunJyoken::definition(),
                                    &ClsTHijunSettei::definition(), &ClsTVer::definition()},
                                   QStringLiteral("（比準表に関するﾃﾞｰﾀです。）"),
                                   true};
    return kind;
}

const DatabaseKind& zanchiRituKind() {
    static const DatabaseKind kind{
        kZanchiRituFile,
        {&ClsTZanchiRitu::definition(), &ClsTZanchiRituKakusa::definition(), &ClsTVer::definition()},
        QStringLiteral("（残地補正率表に関するﾃﾞｰﾀです。）"),
        true};
    return kind;
}

const DatabaseKind& hikakuKind() {
    // existingKept is set here, so settleExisting returns before it asks anything, and the data
    // line can stay empty. A file of comparables that is already in place is never replaced
    // through this kind, in whichever folder it lies.
    static const DatabaseKind kind{kHikakuFile,
                                   {&ClsTKouji::definition(), &ClsTKijun::definition(), &ClsTToriJirei::definition(),
                                    &ClsTShueki::definition(), &ClsTKoujiHyojun::definition(),
                                    &ClsTKijunHyojun::definition(), &ClsTToriJireiHyojun::definition(),
                                    &ClsTShuekiHyojun::definition(), &ClsTKijunNintei::definition(),
                                    &ClsTVer::definition()},
                                   QString(),
                                   false,
                                   true};
    return kind;
}

const DatabaseKind& osmiraKind() {
    // Neither keep flag is set, so an existing file leads to the overwrite question in every
    // folder, the card folder included.
    static const DatabaseKind kind{
        kOsmiraFile,
        {&ClsTOMTitle::definition(),       &ClsTOMTaisho::definition(),          &ClsTOMTaishoHyojun::definition(),
         &ClsTOMJyokyo::definition(),      &ClsTOMJyokyoHyojun::definition(),    &ClsTOMJyokyoChiiki::definition(),
         &ClsTOMRuiji::definition(),       &ClsTOMRuijiHyojun::definition(),     &ClsTOMRuijiChiiki::definition(),
         &ClsTOMShuekiChoku::definition(), &ClsTOMShuekiKan::definition(),       &ClsTOMSekisan::definition(),
         &ClsTOMJitenShuseiCalc::definition(), &ClsTOMOpt02::definition(),      &ClsTKobetsuSettei::definition(),
         &ClsTVer::definition(),           &ClsTOMZanchi::definition(),          &clsTOMHendo::definition(),
         &ClsTOMFukurochi::definition(),   &ClsTKijunNintei_Chiiki::definition(), &ClsTKijunNintei_Kakuchi::definition()},
        QStringLiteral("（同一状況地域・標準地・類似地域を始め,算定に関するﾃﾞｰﾀです。）")};
    return kind;
}

const DatabaseKind& hakkouKind() {
    // With no data line the overwrite question ends after its first two lines. Both keep flags
    // stay false, so the question is asked for each existing file.
    static const DatabaseKind kind{QStringLiteral("Hakkou.MDB"), {&ClsTOMTitle::definition(), &ClsTVer::definition()},
                                   QString()};
    return kind;
}

// One table of a new database. T_VER also receives its row, T_FUKUROCHI is completed when it
// exists, and the creator of T_KOUJI_HYOJUN has always reported its own failure.
bool createTable(Database& obDB, const TableDef& def) {
    // The special cases must come before the general call at the end, which would create the table
    // without a version row and without reporting anything.
    if (&def == &ClsTVer::definition())
        return CreateVersionTable(obDB);
    if (&def == &ClsTOMFukurochi::definition())
        return CreateFukurochiTable(obDB);
    // CreateRecordTable swallows exceptions and gives only false. This branch calls the definition
    // directly so that the exception is still at hand to be shown; the false then makes
    // buildDatabase give up the whole file.
    if (&def == &ClsTKoujiHyojun::definition()) {
        try {
            def.createTable(obDB);
            return true;
        } catch (const std::exception& e) {
            ShowUnknownError(e, kContactText);
            return false;
        }
    }
    return CreateRecordTable(obDB, def);
}

// A file name beside the target that no reader of the folder takes for a database.
QString buildingPath(const QString& szFile) {
    // The suffix is fixed, so two builds of the same target share one temporary file; each build
    // deletes what it finds there first. WriteDefaultCodeIni uses the same scheme for its INI
    // file.
    return szFile + QStringLiteral(".tmp");
}

void discardFile(const QString& path) {
    // The journal goes together with its database, since one left behind would be played back into
    // the next file created under this name.
    QFile::remove(path);
    removeStaleJournal(path);
}

// Builds the database under a temporary name: its tables (in one transaction, which keeps the
// many schema writes quick), then whatever finish adds, then closes it and renames it into place.
// Nothing is left behind on failure.
bool buildDatabase(const QString& szFile, const std::vector<const TableDef*>& tables,
                   const std::function<bool(Database&)>& finish = {}) {
    const QString temp = buildingPath(szFile);
    // A run that was cut off may have left its temporary file here, and creating a database over
    // an existing file fails with DatabaseExists.
    discardFile(temp);
    DatabasePtr db;
    // CreateDatabaseFile has already told the user the reason for the database errors it catches,
    // so nothing is added here.
    if (!CreateDatabaseFile(db, temp))
        return false;
    bool done = inOneTransaction(*db, [&] {
        // The lambda returns nothing, so an exception is its only way to report failure.
        // requireSuccess turns a false from createTable into one, which ends the loop and makes
        // inOneTransaction answer false.
        for (const TableDef* def : tables)
            requireSuccess(createTable(*db, *def));
    });
    try {
        // finish runs outside the table transaction, because the seeding functions passed in open
        // transactions of their own. It is skipped when the tables failed, and an empty function
        // counts as success.
        done = done && (!finish || finish(*db));
    } catch (const std::exception&) {
        done = false;
    }
    // The database has to be closed on success and failure alike before the file is renamed or
    // deleted, as an open file may still have changes to write and can block both operations.
    CloseDatabase(db);
    // A journal left by an earlier file of the name would be played back into the new one.
    done = done && removeStaleJournal(szFile) && QFile::rename(temp, szFile);
    // This also covers a failed rename. QFile::rename does not overwrite, so a target that
    // appeared in the meantime stays as it is and the new file is dropped.
    if (!done)
        discardFile(temp);
    return done;
}

bool isCardFile(const QString& szFile, const QString& fileName) {
    // Compares full paths, not just names: a Hijun.MDB in a case folder is not the card folder's
    // own and may be overwritten after a question. The answer depends on the card path set at the
    // time of the call.
    return IsSamePath(szFile, AddBackslash(GetCardMDBPath()) + fileName);
}

// Kept counts as success for createDatabase although nothing is built, Failed means the old file
// could not be removed, and only Absent leads to a build.
enum class Existing { Absent, Kept, Failed };

// What becomes of a file that is there already: kept, or deleted after the user agreed.
Existing settleExisting(const QString& szFile, const DatabaseKind& kind) {
    // The name on disk may differ in case from the one asked for, as in hijun.mdb for Hijun.MDB.
    // The path found is the one that must be deleted; otherwise the old file would remain beside
    // the new one on a file system that tells case apart.
    const QString existing = findPathIgnoringCase(szFile);
    if (!FileExists(existing))
        return Existing::Absent;
    // The keep flags are tested before the question, so the user is never offered the chance to
    // overwrite these files.
    if (kind.existingKept || (kind.cardOwnKept && isCardFile(szFile, kind.fileName)))
        return Existing::Kept;
    QString text = QStringLiteral("『") + szFile + QStringLiteral("』") + kCrLf +
                   QStringLiteral("には同名のﾌｧｲﾙが存在します。上書きしますか？");
    if (!kind.dataLine.isEmpty())
        text += kCrLf + kind.dataLine;
    // The second button, No, is the default, so pressing Enter keeps the file. Any answer other
    // than Yes does the same.
    if (MsgBox(text, vbYesNo | vbQuestion | vbDefaultButton2) != vbYes)
        return Existing::Kept;
    // The deletion is judged by looking for the file again, not by a result of KillFile. A file
    // that is still there gives Failed, and createDatabase stops before building.
    KillFile(existing);
    return FileExists(existing) ? Existing::Failed : Existing::Absent;
}

bool createDatabase(const QString& szFile, const DatabaseKind& kind,
                    const std::function<bool(Database&)>& finish = {}) {
    // A true result therefore means that a usable place in the folder is filled, not that a new
    // file was made. A caller that needs the difference has to notice whether finish was called,
    // as CreateMstDatabase does.
    switch (settleExisting(szFile, kind)) {
    case Existing::Kept: return true;
    case Existing::Failed: return false;
    case Existing::Absent: break;
    }
    return buildDatabase(szFile, kind.tables, finish);
}

bool fileInFolder(const QString& szFolder, const QString& fileName) {
    // Looks the name up without regard to case, so files copied in from a system with other
    // spelling habits are still found.
    return FileExists(findPathIgnoringCase(AddBackslash(szFolder) + fileName));
}

// ---- Master seeds -------------------------------------------------------------------------------

struct SeedRow {
    // Goes to F_CODE, while the next member goes to F_DISPCODE. The two may differ: 商業地 has code 3
    // and display code 5.
    qint32 code;
    qint32 dispCode;
    const char16_t* name;
};

const SeedRow kEras[] = {
    {1, 19261224, u"昭和"},
    {2, 19890107, u"平成"},
    {3, 20190430, u"令和"},
};

// JIS X 0401: the code is the prefecture's number.
const SeedRow kKens[] = {
    {1, 1, u"北海道"},    {2, 2, u"青森県"},    {3, 3, u"岩手県"},    {4, 4, u"宮城県"},    {5, 5, u"秋田県"},
    {6, 6, u"山形県"},    {7, 7, u"福島県"},    {8, 8, u"茨城県"},    {9, 9, u"栃木県"},    {10, 10, u"群馬県"},
    {11, 11, u"埼玉県"},  {12, 12, u"千葉県"},  {13, 13, u"東京都"},  {14, 14, u"神奈川県"}, {15, 15, u"新潟県"},
    {16, 16, u"富山県"},  {17, 17, u"石川県"},  {18, 18, u"福井県"},  {19, 19, u"山梨県"},  {20, 20, u"長野県"},
    {21, 21, u"岐阜県"},  {22, 22, u"静岡県"},  {23, 23, u"愛知県"},  {24, 24, u"三重県"},  {25, 25, u"滋賀県"},
    {26, 26, u"京都府"},  {27, 27, u"大阪府"},  {28, 28, u"兵庫県"},  {29, 29, u"奈良県"},  {30, 30, u"和歌山県"},
    {31, 31, u"鳥取県"},  {32, 32, u"島根県"},  {33, 33, u"岡山県"},  {34, 34, u"広島県"},  {35, 35, u"山口県"},
    {36, 36, u"徳島県"},  {37, 37, u"香川県"},  {38, 38, u"愛媛県"},  {39, 39, u"高知県"},  {40, 40, u"福岡県"},
    {41, 41, u"佐賀県"},  {42, 42, u"長崎県"},  {43, 43, u"熊本県"},  {44, 44, u"大分県"},  {45, 45, u"宮崎県"},
    {46, 46, u"鹿児島県"}, {47, 47, u"沖縄県"},
};

// These codes are not those of code list 17: 第１種低層住居専用地域 is 1 here and 11 there. A value taken
// from one must not be looked up in the other.
const SeedRow kYoutoChiikis[] = {
    {1, 1, u"第１種低層住居専用地域"},   {2, 2, u"第２種低層住居専用地域"}, {3, 3, u"第１種中高層住居専用地域"},
    {4, 4, u"第２種中高層住居専用地域"}, {5, 5, u"第１種住居地域"},         {6, 6, u"第２種住居地域"},
    {7, 7, u"準住居地域"},               {8, 8, u"近隣商業地域"},           {9, 9, u"商業地域"},
    {10, 10, u"準工業地域"},             {11, 11, u"工業地域"},             {12, 12, u"工業専用地域"},
    {13, 13, u"用途地域の指定はない"},
};

// The display codes are those of the code list "土地用途区分", with 13 for 現況林地.
const SeedRow kTochiYoutos[] = {
    {1, 0, u"住宅地"},   {2, 3, u"宅地見込地"}, {3, 5, u"商業地"},   {4, 7, u"準工業地"},
    {5, 9, u"工業地"},   {6, 10, u"調整区域内宅地"}, {7, 13, u"現況林地"}, {8, 20, u"林地"},
};

// Appends the rows through a table recordset, all of them or, on any error, none.
bool seedTable(Database& obDB, TableRecord& record, std::span<const SeedRow> rows) {
    // The rows are added without a search for existing ones, so the table is expected to be empty.
    // An exception from any row makes inOneTransaction undo the rows before it, which is why the
    // caller may take false to mean an unchanged table.
    return inOneTransaction(obDB, [&] {
        RecordsetPtr rs = obDB.openTable(record.TableName());
        for (const SeedRow& row : rows) {
            rs->addNew();
            // One record object serves for all rows, so it is emptied each time; a column that is
            // not set below would otherwise carry over the value of the previous row.
            record.Clear();
            record.setCOLDATA(QStringLiteral("F_CODE"), row.code);
            record.setCOLDATA(QStringLiteral("F_DISPCODE"), row.dispCode);
            record.setCOLDATA(QStringLiteral("F_NAME"), QString::fromUtf16(row.name));
            record.ObjToRs(*rs);
            rs->update();
        }
        // The recordset is closed inside the lambda, so it no longer holds the table when the
        // transaction is committed.
        CloseRecordset(rs);
    });
}

bool seedMasterTables(Database& obDB) {
    // Each table is committed on its own, and the first failure stops the chain. Within
    // buildDatabase a failure in the third table still costs the first two, because the whole
    // temporary file is then deleted.
    return SeedEraTable(obDB) && SeedKenTable(obDB) && SeedYoutoChiikiTable(obDB) && SeedTochiYoutoTable(obDB);
}

// ---- Code lists ---------------------------------------------------------------------------------

// The default lists in list-number order (the sections are MduCode's), each as its lines
// separated by "; ": a code, a comma and a name, or in lists 26 to 31 a code, an item group and an
// item name.
const char16_t* const kDefaultCodeLists[kCodeListCount] = {
    u"1,不動産鑑定士; 2,不動産鑑定士補",  // 1 資格
    u"1,代表幹事; 2,分科会幹事; 3,一般評価員",  // 2 役職
    u"00,住宅地; 03,宅地見込地; 05,商業地; 07,準工業地; 09,工業地; 10,調整区域内宅地; 20,林地",  // 3 土地用途区分
    u"1,正方形; 2,ほぼ正方形; 3,長方形; 4,ほぼ長方形; 5,台形; 6,ほぼ台形; 7,不整形; 8,ほぼ整形; 0,記載無し",  // 4 形状
    u"1,平坦; 0,その他",  // 5 平坦
    u"1,鉄骨鉄筋コンクリート造; 2,鉄筋コンクリート造; 3,鉄骨造; 4,木造; 5,ブロック造; 8,その他",  // 6 構造
    u"1,東; 2,南; 3,西; 4,北; 5,南東; 6,南西; 7,北西; 8,北東; 0,接面道路無",  // 7 方位
    u"1,舗装; 2,未舗装; 0,記載無",  // 8 舗装状況
    u"1,駅前広場; 0,その他",  // 9 駅前区分
    u"10,国道; 21,都道; 22,道道; 23,府道; 24,県道; 31,市道; 32,区道; 33,町道; 34,村道; 40,私道; 51,農道; 52,林道; 60,区画街路; 00,道路",  // 10 道路の種類
    u"1,側道; 2,三方路; 3,四方路; 5,背面道; 0,記載無し",  // 11 側道等接面状況
    u"1,有; 0,無",  // 12 水道
    u"1,有; 0,無",  // 13 ガス
    u"1,有; 0,無",  // 14 下水道
    u"1,近接; 2,接面; 3,駅前広場接面; 0,その他",  // 15 近接区分
    u"1,市街化区域; 2,未線引都市計画区域; 3,市街化調整区域; 4,都市計画区域外",  // 16 区域区分
    u"01,第１種住居専用地域; 02,第２種住居専用地域; 03,住居地域; 04,近隣商業地域; 05,商業地域; 06,工業専用地域; 07,工業地域; 08,準工業地域; 11,第１種低層住居専用地域; 12,第２種低層住居専用地域; 13,第１種中高層住居専用地域; 14,第２種中高層住居専用地域; 15,第１種住居地域; 16,第２種住居地域; 17,準住居地域; 00,記載無し",  // 17 用途地域
    u"1,防火地域; 2,準防火地域; 0,無指定",  // 18 防火
    u"01,特別用途地区; 02,高度地区; 03,高度利用地区; 04,特定街区; 05,風致地区; 06,臨港地区; 07,歴史的風土保存区域; 08,歴史的風土特別保存地区; 09,緑地保全地区; 10,流通業務地区; 11,生産緑地地区; 12,地区計画等; 13,農業振興地域; 14,農用地区域; 15,保安林; 16,河川保全区域; 17,住宅付置に関する指導要綱; 18,駐車場付置義務; 19,開発指導要綱; 20,建築協定; 00,その他",  // 19 その他の地域・地区等
    u"1,最高; 2,最低; 0,無",  // 20 高度区分
    u"1,Ａ地域; 2,Ｂ地域; 3,Ｃ地域; 0,その他",  // 21 林地地域
    u"1,上; 2,下; 0,等高",  // 22 高低位置
    u"1,保安林; 2,地域森林計画対象民有林; 3,地域森林計画対象民有林・保安林; 0,記載無",  // 23 森林法
    u"10,国立公園; 11,国立公園第１種特別地域; 12,国立公園第２種特別地域; 13,国立公園第３種特別地域; 14,国立公園（普通地域）; 20,国定公園; 21,国定公園第１種特別地域; 22,国定公園第２種特別地域; 23,国定公園第３種特別地域; 24,国定公園（普通地域）; 30,都立自然公園; 31,都立自然公園第１種; 32,都立自然公園第２種; 33,都立自然公園第３種; 34,都立自然公園（普通）; 40,道立自然公園; 41,道立自然公園第１種; 42,道立自然公園第２種; 43,道立自然公園第３種; 44,道立自然公園（普通）; 50,府立自然公園; 51,府立自然公園第１種; 52,府立自然公園第２種; 53,府立自然公園第３種; 54,府立自然公園（普通）; 60,県立自然公園; 61,県立自然公園第１種; 62,県立自然公園第２種; 63,県立自然公園第３種; 64,県立自然公園（普通）",  // 24 公園法
    u"10,自然環境保全地域特別地区; 11,自然環境保全地域普通地区; 12,都自然環境保全地域特別地区; 13,都自然環境保全地域普通地区; 14,道自然環境保全地域特別地区; 15,道自然環境保全地域普通地区; 16,府自然環境保全地域特別地区; 17,府自然環境保全地域普通地区; 18,県自然環境保全地域特別地区; 19,県自然環境保全地域普通地区; 30,歴史的風土保存区域; 31,歴史的風土特別保存地区; 40,近郊緑地保全区域; 41,近郊緑地特別保全地区; 50,緑地保全地区; 60,風致地区; 70,宅地造成等規制区域; 80,砂防指定地; 90,農業振興地域; 91,農用地区域; 00,その他",  // 25 自然環境等
    u"1111,街路,道路の系統・連続性; 1112,街路,道路の幅員; 1113,街路,道路の舗装の状態; 1114,街路,道路の歩道の状態; 1115,街路,その他; 1121,交通・接近,最寄り駅への接近性; 1122,交通・接近,最寄りバス停への接近性; 1123,交通・接近,最寄り駅の性格; 1124,交通・接近,商業施設への接近性; 1125,交通・接近,公共施設への接近性; 1126,交通・接近,その他; 1131,環境,日照・通風等; 1132,環境,地質・地盤・地勢等; 1133,環境,隣接不動産等周囲の状態; 1134,環境,居住環境; 1135,環境,用途の多様性; 1136,環境,繁華性の程度; 1137,環境,供給処理施設の状態; 1138,環境,危険・嫌悪施設への接近性; 1139,環境,その他; 1141,画地,規模; 1142,画地,間口・奥行の関係; 1143,画地,形状; 1144,画地,方位; 1145,画地,高低差; 1146,画地,角地; 1147,画地,準角地; 1148,画地,二方路; 1149,画地,三方路; 1150,画地,四方路; 1151,画地,中間画地; 1152,画地,その他; 1161,行政,用途地域; 1162,行政,その他の地域・地区等; 1163,行政,建ぺい率; 1164,行政,容積率; 1171,その他,将来性; 1172,その他,市場性; 1173,その他,その他",  // 26 宅地－個別要因
    u"1211,街路,道路の系統・連続性; 1212,街路,道路の幅員; 1213,街路,道路の舗装状態; 1214,街路,道路の歩道状態; 1215,街路,街路の整然性; 1216,街路,街路の方位; 1217,街路,その他; 1221,交通・接近,最寄り駅への接近性; 1222,交通・接近,最寄りバス停への接近性; 1223,交通・接近,最寄り駅の性格; 1224,交通・接近,商業施設への接近性; 1225,交通・接近,公共施設への接近性; 1226,交通・接近,都心との距離; 1227,交通・接近,その他; 1231,環境,日照・通風等; 1232,環境,地質・地盤・地勢等; 1233,環境,居住環境; 1234,環境,用途の多様性; 1235,環境,繁華性の程度; 1236,環境,背後地の状態; 1237,環境,顧客の状態; 1238,環境,商業施設の配置; 1239,環境,画地の規模; 1240,環境,画地の配置の状態; 1241,環境,土地の利用度; 1242,環境,供給処理施設の状態; 1243,環境,危険・嫌悪施設への接近性; 1244,環境,その他; 1251,行政,用途地域等; 1252,行政,その他の地域・地区等; 1253,行政,建ぺい率; 1254,行政,容積率; 1261,その他,将来性; 1262,その他,市場性; 1263,その他,同一需給圏内の地位; 1264,その他,その他",  // 27 宅地－地域要因
    u"2111,画地,道路との関係位置; 2112,画地,土地の形状等; 2113,画地,その他; 2121,行政,用途地域; 2122,行政,その他の地域・地区等; 2131,その他,地質・地盤・地勢等; 2132,その他,供給処理施設の状態; 2133,その他,その他",  // 28 宅地見込－個別要因
    u"2211,交通・接近,最寄り駅への接近性; 2212,交通・接近,最寄りバス停への接近性; 2213,交通・接近,最寄り駅の性格; 2214,交通・接近,商業施設への接近性; 2215,交通・接近,公共施設への接近性; 2216,交通・接近,都心との距離; 2217,交通・接近,周辺街路への接近性; 2218,交通・接近,その他; 2221,環境,地質・地盤・地勢等; 2222,環境,眺望・景観等; 2223,環境,供給処理施設の状態; 2224,環境,周辺地域の状態; 2225,環境,市街化進行の程度; 2226,環境,危険・嫌悪施設への接近性; 2227,環境,その他; 2231,宅地造成,造成の難易・必要の程度; 2232,宅地造成,有効宅地化率; 2233,宅地造成,その他; 2241,行政,用途地域等; 2242,行政,その他の地域・地区等; 2251,その他,その他",  // 29 宅地見込－地域要因
    u"3111,交通・接近,最寄り駅への接近性; 3112,交通・接近,最寄りバス停への接近性; 3113,交通・接近,最寄り集落への接近性; 3114,交通・接近,林道等の配置の状態; 3115,交通・接近,その他; 3121,自然,日照等の状態; 3122,自然,地盤・地勢等の状態; 3123,自然,土壌の状態; 3124,自然,その他; 3131,宅地,宅地化の影響の程度; 3132,宅地,その他; 3141,行政,保安林; 3142,行政,地森計; 3143,行政,その他の地域・地区等; 3151,その他,その他",  // 30 林地－個別要因
    u"3211,交通・接近,最寄り駅への接近性; 3212,交通・接近,最寄りバス停への接近性; 3213,交通・接近,最寄り集落への接近性; 3214,交通・接近,林道等の配置の状態; 3215,交通・接近,その他; 3221,自然,日照等の状態; 3222,自然,地盤・地勢等の状態; 3223,自然,土壌の状態; 3224,自然,その他; 3231,宅地,宅地化の影響の程度; 3232,宅地,その他; 3241,行政,区域区分; 3242,行政,保安林; 3243,行政,地森計; 3244,行政,その他の地域・地区等; 3251,その他,その他",  // 31 林地－地域要因
    u"1,人力; 2,集材機; 3,鉄索; 4,林道隣接; 5,公道隣接; 0,その他",  // 32 搬出方法
    u"1,都市近郊林地; 2,農村林地; 3,林業本場林地; 4,山村奥地林地",  // 33 地域特性
    u"11,住宅地（優良）; 12,住宅地（準優良）; 13,住宅地（標準）; 14,住宅地（混在）; 15,住宅地（農家）; 16,住宅地（その他）; 21,商業地（一般高度）; 22,商業地（業務高度）; 23,商業地（複合高度）; 24,商業地（準高度）; 25,商業地（普通）; 26,商業地（近隣）; 27,商業地（路線）; 31,工業地（工業）; 32,工業地（大工業）; 33,工業地（中工業）; 34,工業地（小工業）; 35,工業地（流通業務）; 41,宅地見込地; 42,宅地見込地（森林）; 51,林地; 52,現況林地; 00,その他",  // 34 土地の種別
    u"1,更地; 2,底地; 3,借地権; 4,建付地; 5,貸家建付地; 6,区分地上権; 7,敷地利用権; 0,その他",  // 35 宅地類型
    u"1,契約日; 2,登記原因日",  // 36 取引時点
    u"1,買進み; 2,売急ぎ; 3,限定価格; 0,その他",  // 37 事情内容
    u"1,売主; 2,買主; 3,仲介者; 4,立会人; 5,仲介業者; 6,造成業者; 7,公共団体; 8,借主; 9,貸主; 0,その他",  // 38 契約当事者
    u"1,自己物件; 2,仲介物件",  // 39 自己取扱
    u"1,個人; 2,法人; 3,不動産業者; 4,公共団体等",  // 40 取引当事者
    u"1,アスファルト; 2,コンクリート; 0,未舗装",  // 41 舗装の状態
    u"1,良; 2,否; 3,行き止まり; 4,普通; 5,階段",  // 42 系統・連続性
    u"1,水道; 2,専用水道; 3,引込可; 0,無",  // 43 水道詳細
    u"1,都市ガス; 2,簡易ガス; 3,引込可; 0,無",  // 44 ガス詳細
    u"1,処理区域内; 2,処理区域外; 0,無",  // 45 下水道詳細
    u"1,高; 2,低; 0,等高",  // 46 画地高低差
    u"1,有; 0,無",  // 47 有無
    u"1,良; 2,否; 0,普通",  // 48 良否
    u"1,弱い; 2,強い; 0,普通",  // 49 強弱
    u"1,高い; 2,低い; 0,普通",  // 50 高低
    u"1,多い; 2,少ない; 0,普通",  // 51 多少
    u"1,森林; 2,森林の土地所有権; 3,賃借権等設定地; 4,分収造林地; 0,その他",  // 52 林地類型
    u"01,水源かん養保安林; 02,土砂流出防備保安林; 03,土砂崩壊防備保安林; 04,飛砂防備保安林; 05,防風保安林; 06,水害防備保安林; 07,潮害防備保安林; 08,干害防備保安林; 09,防雪保安林; 10,防霧保安林; 11,なだれ防止保安林; 12,落石防止保安林; 13,防火保安林; 14,魚つき保安林; 15,航行目標保安林; 16,保険保安林; 17,風致保安林",  // 53 保安林の種類
    u"1,凹型; 2,凸型; 3,直型; 4,複合",  // 54 斜面型
    u"1,山麓; 2,山腹; 3,尾根",  // 55 斜面の位置
    u"1,肥沃; 2,普通; 3,痩地",  // 56 土壌の良否
    u"1,岩石地; 2,砂礫地; 3,花崗岩地; 0,その他",  // 57 地質
    u"1,少ない; 2,多い; 0,無い",  // 58 崩壊状態
    u"1,契約書; 2,聴取; 3,決算書; 0,その他",  // 59 資料の確認
    u"1,角地; 2,準角地; 3,二方路; 4,三方路; 5,四方路; 6,中間画地",  // 60 接面状況
    u"1,縄延び; 2,縄縮み; 0,不明",  // 61 縄状態
    u"1,住宅; 2,事務所; 3,店舗; 4,倉庫; 5,工場; 0,その他",  // 62 用途
    u"1,地上; 2,地下",  // 63 地上地下
    u"1,各階の部分; 2,フロア貸し; 3,一棟貸し; 0,その他",  // 64 賃貸
    u"1,標準的仕様; 2,スケルトン; 0,その他",  // 65 内装
    u"1,上位; 2,中位; 3,下位",  // 66 品等
    u"1,新築; 2,中古",  // 67 新築中古
};

// ---- Start-up -----------------------------------------------------------------------------------

QString systemIni() {
    // Lies in the program's writable place. EnsureCardFolder uses a file of the same name but
    // builds its path from the card folder.
    return AppContext::current().writablePath(QStringLiteral("QjSystem.ini"));
}

QString kihonFolder() {
    // Ends with a slash, so callers append the file name directly.
    return AppContext::current().programFolder() + QStringLiteral("Kihon/");
}

// The headings of the built-in comparison table for every use of every region kind, under the key
// of the card folder's own tables: no area (F_JR_KBN 0, F_JYOKYO_FUGOU 0, F_RUIJI_FUGOU "").
bool writeKihonHijunTables(Database& obDB) {
    // Only the name is set after Clear, so the area columns keep their cleared values, which form
    // the key described above.
    ClsTHijunMain key;
    key.Clear();
    key.setCOLDATA(QStringLiteral("F_HIJUN_NAME"), kBuiltInHijunName);
    // One transaction for all 24 uses: the file is new, and one commit is much quicker than 24.
    return inOneTransaction(obDB, [&] { MakeHijunTables(key, obDB, {1, 2, 3, 4, 5, 6, 7, 8}, QString()); });
}

bool failCardFolder(const QString& text) {
    // Returns false so that a caller can show the message and leave in one return statement.
    MsgBox(text, vbCritical);
    return false;
}

}  // namespace

// ---- Version stamps -----------------------------------------------------------------------------

QString VersionStamp(qint32 lnMajor, qint32 lnMinor, qint32 lnRevision) {
    // Each part is padded to four digits, so stamps can be compared as text: 2, 1 and 15 give
    // "000200010015", which sorts before "000200100001" for 2, 10 and 1. This holds only while
    // every part lies between 0 and 9999, since a longer part is not cut and would shift the ones
    // after it.
    const auto part = [](qint32 n) { return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0')); };
    return part(lnMajor) + part(lnMinor) + part(lnRevision);
}

QString ProgramVersionStamp() {
    return VersionStamp(AppContext::versionMajor, AppContext::versionMinor, AppContext::versionRevision);
}

// ---- Tables -------------------------------------------------------------------------------------

bool CreateRecordTable(Database& obDB, const TableRecord& obTFmt) {
    return CreateRecordTable(obDB, obTFmt.tableDef());
}

bool CreateRecordTable(Database& obDB, const TableDef& def) {
    try {
        // An existing table gives false, the same answer as a failed creation, and neither shows a
        // message. Callers cannot tell the two apart, so true means strictly that the table was
        // created by this call.
        if (obDB.tableExists(def.name()))
            return false;
        def.createTable(obDB);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CreateFukurochiTable(Database& obDB) {
    const TableDef& def = ClsTOMFukurochi::definition();
    try {
        // For an existing table the columns on disk are compared by name with the definition, and
        // only the missing ones are added. Existing columns are not altered, even if their type
        // differs, and columns unknown to the definition stay.
        if (obDB.tableExists(def.name())) {
            QSet<QString> present;
            for (const FieldDef& field : obDB.fields(def.name()))
                present.insert(field.name);
            // Column numbers of a definition start at 1, so the loop includes columnCount().
            for (qint32 i = 1; i <= def.columnCount(); ++i) {
                const FieldDef field = def.fieldDef(i);
                if (!present.contains(field.name))
                    obDB.addField(def.name(), field);
            }
            // False here means that no table was created, even when columns have just been added.
            // It follows the rule of CreateRecordTable for a table that is already there.
            return false;
        }
    } catch (const std::exception&) {
        return false;
    }
    return CreateRecordTable(obDB, def);
}

bool CreateVersionTable(Database& obDB) {
    // The row is written only after a successful creation. When T_VER already exists this returns
    // false and leaves its row alone; WriteVersionRow can be called directly to bring it up to
    // date.
    return CreateRecordTable(obDB, ClsTVer::definition()) && WriteVersionRow(obDB);
}

bool WriteVersionRow(Database& obDB) {
    ClsTVer row;
    // The key has to be set before ReadPrimary, which looks the row up by it. With the fixed value
    // 1 the version always goes to the same row, so a repeated call does not add another.
    row.setCOLDATA(QStringLiteral("F_CODE"), 1);
    const bool found = row.ReadPrimary(obDB);
    row.setCOLDATA(QStringLiteral("F_MAJOR"), AppContext::versionMajor);
    row.setCOLDATA(QStringLiteral("F_MINOR"), AppContext::versionMinor);
    row.setCOLDATA(QStringLiteral("F_REVISION"), AppContext::versionRevision);
    row.setCOLDATA(QStringLiteral("F_APPNAME"), AppContext::exeName());
    // An insert with an existing key would be refused and an update without a row would have
    // nothing to change, so the result of the read decides between them.
    return found ? row.UpdateRec(obDB) : row.InsertRec(obDB);
}

// ---- Database files -----------------------------------------------------------------------------

bool CreateDatabaseFile(DatabasePtr& obDB, const QString& szPath) {
    try {
        obDB = Database::create(szPath);
        return true;
    } catch (const VbError& e) {
        // Only the folder is examined, to tell two causes apart below. buildDatabase passes a
        // temporary path, but it lies in the target's folder, so the test holds for the target as
        // well.
        const QFileInfo folder(QFileInfo(szPath).absolutePath());
        switch (e.number()) {
        case dberr::DiskFull: MsgBox(QStringLiteral("ディスクの容量が不足しています。")); break;
        case dberr::DatabaseExists: MsgBox(QStringLiteral("指定ファイルは既に存在します。")); break;
        case dberr::CannotOpen:
        case dberr::FileNotFound:
        case dberr::ReadOnly:
            // The engine tells no more than that it could not open the file: a folder that is
            // not there makes the name wrong, one that is there cannot be written.
            if (folder.isDir()) {
                MsgBox(QStringLiteral("指定した場所は書き込みが行えない場所です。") + kCrLf +
                           QStringLiteral("指定し直してください。"),
                       vbExclamation);
            } else {
                MsgBox(QStringLiteral("ファイル名が不正です。"));
            }
            break;
        default:
            // Any other engine error is shown with its number and text. An exception that is not a
            // VbError is not caught here and passes to the caller.
            MsgBox(QStringLiteral("ﾃﾞｰﾀﾍﾞｰｽの作成に失敗しました。原因は以下の通りです。") + kCrLf +
                       QStringLiteral("ｴﾗｰ番号：") + QString::number(e.number()) + kCrLf +
                       QStringLiteral("ｴﾗｰ原因：") + e.description() + kCrLf,
                   vbCritical);
            break;
        }
        return false;
    }
}

bool CreateMstDatabase(const QString& szFile) {
    // The card folder's own new file receives the seed rows before it is put in place; any other
    // becomes a copy of the card folder's once it is there.
    const bool cardOwn = isCardFile(szFile, kMstFile);
    // Set by the finish callback, which runs only after the tables of a new file were made.
    // createDatabase also answers true for a file the user chose to keep, and without this flag
    // the copy at the end would overwrite that file.
    bool created = false;
    const bool done = createDatabase(szFile, mstKind(), [&](Database& db) {
        // For a target outside the card folder no rows are written here, as the whole file is
        // replaced by a copy afterwards.
        created = true;
        return !cardOwn || seedMasterTables(db);
    });
    if (!done || !created || cardOwn)
        return done;
    // This replaces the file just built, so it needs the card folder's Mst.MDB to exist and fails
    // with a message when it does not.
    return SeedMasterDatabase(szFile);
}

bool CreateHijunDatabase(const QString& szFile) {
    return createDatabase(szFile, hijunKind());
}

bool CreateZanchiRituDatabase(const QString& szFile) {
    return createDatabase(szFile, zanchiRituKind());
}

bool CreateHikakuDatabase(const QString& szFile) {
    return createDatabase(szFile, hikakuKind());
}

bool CreateOsmiraDatabase(const QString& szFile) {
    return createDatabase(szFile, osmiraKind());
}

bool CreateHakkouDatabase(const QString& szFile) {
    return createDatabase(szFile, hakkouKind());
}

bool CreateCardDatabases(const QString& szFolder) {
    const QString folder = AddBackslash(szFolder);
    // The files are made in this order, and the first failure stops the rest; files already
    // finished stay. Mst.MDB is not among them, so it has to be copied or created separately.
    return CreateHijunDatabase(folder + kHijunFile) && CreateZanchiRituDatabase(folder + kZanchiRituFile) &&
           CreateHikakuDatabase(folder + kHikakuFile);
}

bool CreateCaseDatabase(const QString& szFolder) {
    // A case database the user chose to keep also counts as success, so the card files are copied
    // in that case too.
    if (!CreateOsmiraDatabase(AddBackslash(szFolder) + kOsmiraFile))
        return false;
    // The case database was just made: the comparables file it lacks is no loss to tell of.
    CopyCardFiles(szFolder, false);
    return true;
}

bool CopyCardFiles(const QString& szFolder, bool bSayCaseComparables) {
    return copyFromCardFolder(szFolder, {kHijunFile, kZanchiRituFile, kHikakuFile}, false, kCrLf, bSayCaseComparables);
}

bool HasCardDatabases(const QString& szFolder) {
    try {
        // Mst.MDB is looked for in the card folder of AppContext, the other three in the folder
        // given. For a case folder the masters are therefore not expected beside the case data,
        // and setCardFolder must have been called before this check.
        return fileInFolder(AppContext::current().cardFolder(), kMstFile) && fileInFolder(szFolder, kHijunFile) &&
               fileInFolder(szFolder, kZanchiRituFile) && fileInFolder(szFolder, kHikakuFile);
    } catch (const std::exception&) {
        return false;
    }
}

bool HasCaseData(const QString& szFolder) {
    return HasCardDatabases(szFolder) && fileInFolder(szFolder, kOsmiraFile);
}

// ---- Master seeds -------------------------------------------------------------------------------

bool SeedMasterDatabase(const QString& szFileOrFolder) {
    try {
        // A path that contains the file name in any case is taken as the file itself; anything
        // else is a folder to which the name is added. "C:/data" thus becomes "C:/data/Mst.MDB".
        const QString target = szFileOrFolder.contains(kMstFile, Qt::CaseInsensitive)
                                   ? szFileOrFolder
                                   : AddBackslash(szFileOrFolder) + kMstFile;
        const QString source = AddBackslash(GetCardMDBPath()) + kMstFile;
        // Two different jobs follow: a target elsewhere becomes a copy of the card folder's file,
        // while the card folder's own file is opened and given the built-in rows.
        if (!IsSamePath(target, source)) {
            if (!FileExists(source))
                throw VbError(vberr::FileNotFound, QStringLiteral("ファイルが見つかりません。"));
            // A file open elsewhere cannot be replaced: its users would go on in the old pages.
            const QString canonical = QFileInfo(target).canonicalFilePath();
            // canonicalFilePath is empty for a file that does not exist, and such a target cannot
            // be open, so the comparison is skipped. Canonical paths are used because one file can
            // be reached through links or different spellings.
            for (const DatabasePtr& open : Database::openDatabases())
                if (!canonical.isEmpty() && open->canonicalPath() == canonical)
                    throw VbError(70, QStringLiteral("書き込みできません。"));
            // After the copy, a journal belonging to the replaced file must go, or its pages would
            // be played back into the new contents. Failing to remove it is therefore treated like
            // a failed write.
            if (!SafeFileCopy(source, target) || !removeStaleJournal(target))
                throw VbError(70, QStringLiteral("書き込みできません。"));
            return true;
        }
        DatabasePtr db;
        const bool opened = OpenCheckedDatabase(db, target, false, false, true);
        // The pointer is used only when opening succeeded; the order of the && keeps a failed open
        // from being dereferenced.
        const bool seeded = opened && seedMasterTables(*db);
        // Closed before returning in both outcomes, so the file is free for whoever copies or
        // opens it next.
        CloseDatabase(db);
        return seeded;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

// The local record serves seedTable in two ways: it names the table to open, and it is the buffer
// through which each row is written. Its type must therefore match the row table passed with it.
bool SeedEraTable(Database& obDB) {
    ClsTEra record;
    return seedTable(obDB, record, kEras);
}

bool SeedKenTable(Database& obDB) {
    ClsTKen record;
    return seedTable(obDB, record, kKens);
}

// Built from the same constant rows as the table, so the list is available without opening a
// database. It carries the code, not the display code.
QList<ListEntry> SeedKenList() {
    QList<ListEntry> entries;
    for (const SeedRow& row : kKens)
        entries << ListEntry{QString::fromUtf16(row.name), row.code};
    return entries;
}

bool SeedYoutoChiikiTable(Database& obDB) {
    ClsTYoutoChiiki record;
    return seedTable(obDB, record, kYoutoChiikis);
}

bool SeedTochiYoutoTable(Database& obDB) {
    ClsTTochiYouto record;
    return seedTable(obDB, record, kTochiYoutos);
}

// ---- Code lists ---------------------------------------------------------------------------------

bool WriteDefaultCodeIni(const QString& szFile) {
    // The new file is written in full under a temporary name, so a failure in one of the sections
    // leaves the existing file untouched.
    const QString temp = buildingPath(szFile);
    QFile::remove(temp);
    bool written = true;
    // written is part of the loop condition, so the first section that fails ends the loop and
    // leads to the clean-up below.
    for (int no = 1; written && no <= kCodeListCount; ++no) {
        // List numbers start at 1 and the array at 0, hence no - 1. List 5, "1,平坦; 0,その他", becomes
        // the two lines "1,平坦" and "0,その他". A semicolon followed by a space must not occur inside
        // a name, or the entry would be split there.
        const QString lines = QString::fromUtf16(kDefaultCodeLists[no - 1]).replace(QStringLiteral("; "), kCrLf);
        written = WriteIniSection(codeListSection(no), temp, lines) != 0;
    }
    // QFile::rename refuses to overwrite, so the old file has to be out of the way first.
    if (written && QFile::exists(szFile))
        written = QFile::remove(szFile);
    written = written && QFile::rename(temp, szFile);
    if (!written)
        QFile::remove(temp);
    return written;
}

// ---- Start-up -----------------------------------------------------------------------------------

bool EnsureCardFolder(const QString& szPath) {
    // An empty path is refused without a message, unlike the failures below, which tell the user.
    if (szPath.isEmpty())
        return false;
    if (!FolderExists(szPath) && !MakeFolder(szPath)) {
        MsgBox(QStringLiteral("指定したﾌｫﾙﾀﾞを作成することができませんでした。指定し直してください。"), vbExclamation);
        return false;
    }
    // A restore into the card folder cut off half way is undone before its files are examined;
    // should a file not go back, it stays aside with the journal for the next start.
    RecoverInterruptedSwap(szPath);
    const QString folder = AddBackslash(szPath);
    const QString ini = findPathIgnoringCase(folder + QStringLiteral("QjSystem.ini"));
    // A folder without the INI file gives an empty stamp, which the next test treats as older than
    // every version.
    const QString stamp = FileExists(ini) ? ReadIni(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), QStringLiteral("Card"), ini) : QString();
    // The remaining-land rate tables of older versions are replaced by the ones of "Kihon".
    if (stamp.isEmpty() || stamp < QLatin1String("202300110017"))
        KillFile(findPathIgnoringCase(folder + kZanchiRituFile));
    // If the rate table was just deleted this check fails, so the way below runs, copies a new
    // table and writes the stamp. A complete and current folder ends here untouched.
    if (HasCardDatabases(szPath))
        return true;

    // name refers to the file-scope constants, which outlive this array; a temporary string must
    // not be bound to it.
    const struct {
        const QString& name;
        QString copyFailed;
    } bases[] = {
        {kHijunFile, QStringLiteral("比準表ﾌｧｲﾙのｺﾋﾟｰに失敗しました。")},
        {kZanchiRituFile, QStringLiteral("残地補正率表ﾌｧｲﾙのｺﾋﾟｰに失敗しました。")},
        {kMstFile, QStringLiteral("ﾏｽﾀﾌｧｲﾙのｺﾋﾟｰに失敗しました。")},
    };
    for (const auto& base : bases) {
        const QString source = findPathIgnoringCase(kihonFolder() + base.name);
        // The base file is required even when the card folder already has its own copy, because
        // this test comes before the one that skips the copy.
        if (!FileExists(source))
            return failCardFolder(kihonFolder() + base.name + kMissingText + kCrLf);
        // An existing file is left as it is, so the user's own tables survive when only another
        // file was missing.
        if (fileInFolder(folder, base.name))
            continue;
        const QString target = folder + base.name;
        // The journal is removed before the copy, since one left by an earlier file of this name
        // would be applied to the new contents.
        if (!removeStaleJournal(target) || !SafeFileCopy(source, target))
            return failCardFolder(base.copyFailed + kCrLf);
    }
    // The two files just copied are kept by their cardOwnKept flag, so this step normally adds
    // only the comparables file. The flag works only if szPath is the path GetCardMDBPath returns;
    // for another folder the user would be asked about overwriting them.
    if (!CreateCardDatabases(szPath)) {
        return failCardFolder(QStringLiteral("指定したﾌｫﾙﾀﾞ") + kCrLf + QStringLiteral("『") + szPath +
                              QStringLiteral("』") + kCrLf + QStringLiteral("にﾃﾞｰﾀﾍﾞｰｽの作成を実行しましたが") + kCrLf +
                              QStringLiteral("作成に失敗しました。") + kCrLf);
    }
    // Written last, when every file is in place. If an earlier step fails the old stamp remains,
    // and the next start goes through the replacement again.
    WriteIni(QStringLiteral("ﾊﾞｰｼﾞｮﾝ"), QStringLiteral("Card"), ini, ProgramVersionStamp());
    return true;
}

namespace {

// The single-instance lock, held until the process ends; the path tells whose it is.
struct InstanceLock {
    // Owns the lock: destroying the QLockFile unlocks it and removes the lock file, so this
    // pointer must live as long as the claim does.
    std::unique_ptr<QLockFile> lock;
    QString path;
};

InstanceLock& instanceLock() {
    // A function-level static, so the lock outlives CheckSingleInstance and is released at a
    // normal end of the process even if nobody calls releaseSingleInstance.
    static InstanceLock held;
    return held;
}

}  // namespace

void releaseSingleInstance() {
    // Resetting the pointer releases the lock, and the path is cleared with it so that the two
    // never disagree. Without a held lock this does nothing.
    instanceLock().lock.reset();
    instanceLock().path.clear();
}

bool CheckSingleInstance() {
    std::unique_ptr<QLockFile>& held = instanceLock().lock;
    QString& heldPath = instanceLock().path;
    try {
        const QString path = AppContext::current().writablePath(AppContext::frameCaption() + QStringLiteral(".lock"));
        // A repeated call in the same process must succeed without trying again, as the lock file
        // already exists and a second attempt would take this process for another instance. A
        // different path needs a new lock, which then replaces the old one.
        if (held && heldPath == path)
            return true;
        auto lock = std::make_unique<QLockFile>(path);
        // A lock is stale only when the process that took it has gone, however long it ran.
        lock->setStaleLockTime(0);
        // The timeout of 0 makes one attempt without waiting. The lock is moved into the static
        // only on success, so a failed attempt leaves a lock already held as it was.
        if (lock->tryLock(0)) {
            held = std::move(lock);
            heldPath = path;
            return true;
        }
        // LockFailedError means that someone else holds the lock. Anything else, such as missing
        // write permission, says nothing about another instance and is reported as an error of its
        // own; both cases return false.
        if (lock->error() != QLockFile::LockFailedError)
            throw VbError(75, QStringLiteral("パス/ファイル アクセス エラーです。(%1)").arg(path));
        MsgBox(AppContext::appTitle() + QStringLiteral("は既に起動されています。"), vbExclamation);
        return false;
    } catch (const std::exception& e) {
        ShowUnknownError(e, kContactText);
        return false;
    }
}

bool startUpBeforeFrame() {
    try {
        AppContext& context = AppContext::current();
        // Only the exact value "0" turns the check off; a missing or different value leaves it on.
        // The && keeps the lock from being taken at all when the check is off.
        if (ReadIni(QStringLiteral("FrmFileSelect"), QStringLiteral("STARTCHECK"), systemIni()) !=
                QLatin1String("0") &&
            !CheckSingleInstance())
            return false;
        RemoveWhatDeadRunsLeft();
        // Stored at every start that gets this far, so the setting follows the program when its
        // folder is moved.
        saveUserSettingOf(QStringLiteral("Brenvik"), AppContext::exeName(), QStringLiteral("AppPath"),
                          context.programFolder());
        QString card = GetCardMDBPath();
        // On the first start no path is set, and a Card folder below the data folder is chosen and
        // remembered. Creating it is left to EnsureCardFolder.
        if (card.isEmpty()) {
            card = AddBackslash(context.dataFolder()) + QStringLiteral("Card");
            SetCardMDBPath(card);
        }
        // Must precede EnsureCardFolder, whose check through HasCardDatabases looks for Mst.MDB in
        // the folder set here.
        context.setCardFolder(card);
        if (!EnsureCardFolder(card))
            return false;
        // Fills in a default only when nothing is stored, so a user's own choice is kept.
        if (GetIniKenCode().isEmpty())
            SetIniKenCode(kDefaultKenCode);
        // The default lists are written only if no Code.Ini is found, so edited lists are not
        // replaced. The result is not examined: a failure here does not stop the start.
        if (!FileExists(findProgramFile(QStringLiteral("Code.Ini"))))
            WriteDefaultCodeIni(context.writablePath(QStringLiteral("Code.Ini")));
        return true;
    } catch (const std::exception& e) {
        reportStartUpError(e);
        return false;
    }
}

void reportStartUpError(const std::exception& e) {
    // Brings any exception, whether a VbError or not, to one number and one text, so the cancel
    // test and the message below work the same for all.
    const ErrorReport report = errorReport(e);
    // A dialog the user cancelled is no error.
    if (report.number == 32755)
        return;
    MsgBox(QStringLiteral("ｴﾗｰ番号：") + QString::number(report.number) + QLatin1Char(' ') + report.description);
}

bool buildKihonFolder(const QString& szFolder) {
    // mkpath also creates missing parent folders and succeeds for a folder that already exists.
    if (!FolderExists(szFolder) && !QDir().mkpath(szFolder))
        return false;
    const QString folder = AddBackslash(szFolder);
    // Calls buildDatabase directly instead of createDatabase, so no overwrite question can appear
    // and the card folder plays no part.
    const auto make = [&](const DatabaseKind& kind, const std::function<bool(Database&)>& finish) {
        const QString file = folder + kind.fileName;
        // An existing file counts as done and is neither checked nor rebuilt. A run that stopped
        // half way can therefore be repeated and makes only the missing files; to renew one, it
        // has to be deleted first.
        return FileExists(file) || buildDatabase(file, kind.tables, finish);
    };
    // These are the three base files that EnsureCardFolder copies. The masters get their rows and
    // the comparison tables their headings through finish, while the rate tables are left with
    // only the row that T_VER receives.
    return make(mstKind(), seedMasterTables) && make(hijunKind(), writeKihonHijunTables) &&
           make(zanchiRituKind(), {});
}

}  // namespace pel
