#pragma once

#include "core/common/ListEntry.h"
#include "core/platform/db/Database.h"

#include <QList>
#include <QString>

#include <exception>

namespace pel {

class TableDef;
class TableRecord;

// The start-up of the program without its windows, and the creation of every database file.
//
// Every database is made by the program itself from the record classes of its tables: the class's
// columns become the table's fields, F_CODE its key, and T_VER receives the row that ties the file
// to this program and version. A new file is built under a temporary name beside its place and
// renamed into place only when its last table and its T_VER row are written, so a failure never
// leaves a half-made file that a later run would take for a complete one.

// ---- Version stamps -----------------------------------------------------------------------------

// The twelve-digit stamp of a version: major, minor and revision, each with at least four digits
// ("0000"), joined ("202600010000"). Stamps are compared as texts; a part of 10000 or more gives
// five digits for that part.
QString VersionStamp(qint32 lnMajor, qint32 lnMinor, qint32 lnRevision);
// The running program's stamp.
QString ProgramVersionStamp();

// ---- Tables -------------------------------------------------------------------------------------

// The table of the record object in the database: every column of its class as a field, the
// index "PrimaryKey" on column 1 and the class's secondary indexes. False, adding nothing, when
// the table exists already or the database refuses it.
bool CreateRecordTable(Database& obDB, const TableRecord& obTFmt);
bool CreateRecordTable(Database& obDB, const TableDef& def);
// T_FUKUROCHI: as CreateRecordTable, but an existing table first receives the columns of
// ClsTOMFukurochi it lacks (so it answers False for an existing table, having completed it).
bool CreateFukurochiTable(Database& obDB);
// T_VER, then the running program's row in it; True only when both succeed.
bool CreateVersionTable(Database& obDB);
// The running program's row in T_VER: the row with F_CODE 1 is rewritten, or, when there is none,
// a row is added under the next free code (1 in an empty table), with the running version and the
// executable's name. False on any error, the table left as it was.
bool WriteVersionRow(Database& obDB);

// ---- Database files -----------------------------------------------------------------------------
// Results are True when done. paths are full paths.

// An empty database file at the path, open in obDB. On failure shows why (a full disk, a bad file
// name, a place that cannot be written, an existing file, or the error itself) and answers False.
bool CreateDatabaseFile(DatabasePtr& obDB, const QString& szPath);

// One database file with its tables, in the order the program has always created them:
//   Mst.MDB         T_ERA, T_KEN, T_SHI, T_YOUTOCHIIKI, T_TOCHIYOUTO, T_BUNSHO, T_VER, then seeded
//                   (SeedMasterDatabase: the card folder's own file gets the seed rows, any other
//                   becomes a copy of the card folder's);
//   Hijun.MDB       T_MAIN, T_MIDASHI, T_KAKUSA, T_JYOKEN, T_HIJUNSETTEI, T_VER;
//   ZanchiRitu.MDB  T_ZANCHIRITU, T_ZANCHIRITUKAKUSA, T_VER;
//   Hikaku.MDB      the four comparable tables, their four factor tables, T_KIJUN_NINTEI, T_VER;
//   Osmira.MDB      the 21 tables of a case, T_FUKUROCHI through CreateFukurochiTable;
//   Hakkou.MDB      T_TITLE, T_VER.
// An existing file: the card folder's own Mst.MDB, Hijun.MDB or ZanchiRitu.MDB is kept without a
// question, as is any Hikaku.MDB; otherwise the user is asked whether to overwrite it ("『", the
// path, "』", "には同名のﾌｧｲﾙが存在します。上書きしますか？" and the line naming the data), No
// being the default: any answer but Yes keeps the file and counts as success. On failure nothing
// is left at the path (an overwritten file is gone) and the answer is False.
bool CreateMstDatabase(const QString& szFile);
bool CreateHijunDatabase(const QString& szFile);
bool CreateZanchiRituDatabase(const QString& szFile);
bool CreateHikakuDatabase(const QString& szFile);
bool CreateOsmiraDatabase(const QString& szFile);
bool CreateHakkouDatabase(const QString& szFile);

// Hijun.MDB, ZanchiRitu.MDB and Hikaku.MDB of the folder, in this order, stopping at the first
// failure.
bool CreateCardDatabases(const QString& szFolder);
// The folder's Osmira.MDB (False when that fails), then the card folder's other databases copied
// into it (CopyCardFiles, whose result is not examined): True.
bool CreateCaseDatabase(const QString& szFolder);
// Gives a case folder its own copies of the card folder's Hijun.MDB, ZanchiRitu.MDB and
// Hikaku.MDB, each only when the case folder lacks it; every failure is shown in a box. False
// when the card folder is missing or the case folder cannot be made; True otherwise, also when a
// file was missing in the card folder or a copy failed. A failed copy names the file and why; a
// folder that already holds a case and receives Hikaku.MDB is told that the case's comparables file
// was missing and the card folder's put in its place (not when bSayCaseComparables is False: the
// case database was just made).
bool CopyCardFiles(const QString& szFolder, bool bSayCaseComparables = true);
// Mst.MDB lies in the card folder, and Hijun.MDB, ZanchiRitu.MDB and Hikaku.MDB in the folder
// (names compared ignoring letter case).
bool HasCardDatabases(const QString& szFolder);
// HasCardDatabases, and Osmira.MDB lies in the folder: the folder holds a case.
bool HasCaseData(const QString& szFolder);

// ---- Master seeds -------------------------------------------------------------------------------

// A master database made by the program: the argument is the file itself when it contains
// "Mst.MDB" (letter case ignored), otherwise a folder whose Mst.MDB is meant. A file other than
// the card folder's own becomes a copy of the card folder's Mst.MDB; the card folder's own is
// opened (with the ownership check and its messages) and receives the seed rows of its four
// tables. On failure the general error box (when an error is known) and False.
bool SeedMasterDatabase(const QString& szFileOrFolder);
// The seed rows, appended to the table of the open master database, all or none:
//   T_ERA           昭和 19261224, 平成 19890107, 令和 20190430 (F_DISPCODE the last day of the
//                   preceding era), F_CODE 1 to 3;
//   T_KEN           the 47 prefectures, F_CODE = F_DISPCODE = their JIS X 0401 code, F_NAME as
//                   that standard writes it;
//   T_YOUTOCHIIKI   the 13 zoning districts, F_CODE = F_DISPCODE = 1 to 13;
//   T_TOCHIYOUTO    the 8 land-use kinds, F_CODE 1 to 8, F_DISPCODE 0, 3, 5, 7, 9, 10, 13, 20.
// False when a row cannot be written (a key the table holds already).
bool SeedEraTable(Database& obDB);
bool SeedKenTable(Database& obDB);
// The prefectures SeedKenTable writes, in code order: F_NAME with the code as entry data.
QList<ListEntry> SeedKenList();
bool SeedYoutoChiikiTable(Database& obDB);
bool SeedTochiYoutoTable(Database& obDB);

// ---- Code lists ---------------------------------------------------------------------------------

// Writes the 67 default code lists into the file, one section per list in list-number order, in
// CP932. The file is written whole beside its place and then put there, so an interrupted write
// never leaves a file that lacks lists (an existing Code.Ini is never written again). False when
// it cannot be written.
bool WriteDefaultCodeIni(const QString& szFile);

// ---- Start-up -----------------------------------------------------------------------------------

// Makes a folder ready to serve as the card folder; the caller has stored it as the card folder
// first. Creates the folder (one level), undoes a restore into it that was cut off half way
// (RecoverInterruptedSwap), deletes its ZanchiRitu.MDB when its stamp (its own
// QjSystem.ini, "ﾊﾞｰｼﾞｮﾝ"/"Card") is empty or below "202300110017"; a folder that then holds all
// its databases is ready as it is. Otherwise the missing Hijun.MDB, ZanchiRitu.MDB and Mst.MDB are
// copied from the program folder's "Kihon" (each of which must be there), Hikaku.MDB is created
// when missing, and the running version's stamp is written. Each failure is shown (a folder that
// cannot be made with the exclamation icon, the others critical) and answers False; a copy is
// either whole or absent.
bool EnsureCardFolder(const QString& szPath);

// True when no other instance of the program runs on this program folder: the lock named after
// the frame caption, beside the program's settings, is taken and held until the process ends
// (asking again within the process answers True). Otherwise shows the application title followed
// by "は既に起動されています。" (exclamation) and answers False; any error shows the general error
// box and answers False.
bool CheckSingleInstance();
// Gives that lock back before the process ends (a test's program folder goes away with it).
void releaseSingleInstance();

// The start-up before any window: unless QjSystem.ini "FrmFileSelect"/"STARTCHECK" is "0", the
// single-instance test, first, so that two processes never prepare or convert the same files; what
// runs that died left in the user's private folders removed (RemoveWhatDeadRunsLeft); the program
// folder published in the per-user settings (application "Brenvik", section the
// executable's name, key "AppPath"); the card folder settled (empty: the sub-folder "Card" of the
// program's data folder, written back) and made ready (EnsureCardFolder); the prefecture setting
// given its default when empty; Code.Ini written when missing. False when the program must end
// (every reason has been shown to the user).
bool startUpBeforeFrame();
// The start-up's own error box: a dialog the user cancelled (error 32755) shows nothing; any other
// error shows "ｴﾗｰ番号：", its number, a blank and its description.
void reportStartUpError(const std::exception& e);

// The prefecture code (T_KEN numbering) QjSystem.ini "KenName"/"Code" receives when it is empty.
constexpr qint32 kDefaultKenCode = 13;

// The name of the built-in comparison table, the revision the program's tables follow.
inline const QString kBuiltInHijunName = QStringLiteral("六次改訂");

// The base copies a new card folder is filled from, as the program folder's "Kihon" ships them:
// Mst.MDB created and seeded, Hijun.MDB holding the headings of the built-in comparison table
// "六次改訂" for every use of every region kind (its items and rank words; the differentials are
// not part of it), ZanchiRitu.MDB with its tables. A file that exists is left as it is, so a second
// run changes nothing. False, after nothing is left half-made, when one cannot be made.
bool buildKihonFolder(const QString& szFolder);

}  // namespace pel
