#pragma once

#include <QList>
#include <QString>

namespace pel {

class Database;
class FactorRowRecord;
class TableRecord;

// Bringing older database files to the running version.
//
// Every database file carries in T_VER the version of the program that created or last converted
// it. A newer program adds columns and tables, renames stored item and use names and fills new
// columns, once per file: the first time it meets a file stamped with another version than its
// own. Each kind of file has its table of steps; a step has a threshold stamp and runs when the
// file's stamp D, read before the first step and compared as text (VersionStamp), is at or below
// it (or below it, for five steps of the case database). Steps run in the order of their table,
// then the file is stamped with the running version. A file stamped above every threshold (by a
// newer program) runs no step and only gets the running stamp.
//
// Every conversion:
// - leaves alone a file that is missing, cannot be opened, has no T_VER row of key 1 or belongs to
//   another program (F_APPNAME, letter case ignored), and a file already at the running stamp;
// - runs its steps and the new stamp in one transaction: a step that fails (a table that cannot be
//   completed, a statement the database refuses) leaves the file as it was, shows "ﾃﾞｰﾀﾍﾞｰｽ変換中に
//   ｴﾗｰが発生しました。" (critical), and the next run starts again from the same stamp, so no
//   step ever runs twice on the same rows;
// - raises nothing: a folder's other files are converted after one has failed;
// - in a place that cannot be written (a CD, a write-protected stick) shows, in place of that
//   message, one message naming the folder: "ﾌｫﾙﾀﾞ", the folder, "は書き込みできない場所にあるため、
//   ﾃﾞｰﾀﾍﾞｰｽを現在のﾊﾞｰｼﾞｮﾝに変換できません。" and "書き込みできる場所にｺﾋﾟｰしてから開いてください。"
//   (exclamation); UpgradeFolder shows it once for the folder, however many of its files needed
//   converting.

// The folder's files in their order: Osmira.MDB, Mst.MDB, Hijun.MDB, ZanchiRitu.MDB, Hikaku.MDB.
// szFolder may end with a separator or not.
void UpgradeFolder(const QString& szFolder);
// The folder's Osmira.MDB (the case database).
void UpgradeCaseDatabase(const QString& szFolder);
// The folder's Mst.MDB alone (start-up converts the card folder's).
void UpgradeMstDatabase(const QString& szFolder);
void UpgradeHijunDatabase(const QString& szFolder);
// ZanchiRitu.MDB has no step: a file with another stamp only gets the running one.
void UpgradeZanchiRituDatabase(const QString& szFolder);
void UpgradeHikakuDatabase(const QString& szFolder);
// The Hijun.MDB of the program folder's "Kihon" (start-up, after the card folder's masters), from
// which new card folders are filled. A read-only file is made writable first, each time, also
// when it is current. Its only step applies the corrections of the built-in comparison table
// "六次改訂" (MduHijunVP) to a file stamped at or before 000100010083.
void UpgradeKihonHijunDatabase(const QString& szFolder);

// The kinds of file the conversions know, each with its own table of steps.
enum class UpgradeTarget { Case, Mst, Hijun, ZanchiRitu, Hikaku, KihonHijun };
// The steps, numbered from 1 in the order of the kind's table, that a file of that kind stamped
// szStamp runs, in their order.
QList<int> UpgradeStepsDue(UpgradeTarget eTarget, const QString& szStamp);

// The master step that adds the era 令和 (F_CODE 3, F_DISPCODE 20190430, F_NAME "令和") to T_ERA
// of an open Mst.MDB stamped szStamp. Only for a stamp at or before 201900040001, else False and
// nothing touched; a row of key 3 is kept whatever its name. True when it ran, False when it
// skipped or failed (then nothing is added).
bool AddReiwaEra(Database& obDB, const QString& szStamp);

// Splitting an old factor item into the item and a new "-区分" item. For every owner of factor
// rows that szDBName's database holds for the factor kind and region kind (eYouinKbn 1
// individual, 2 regional factors):
//   "Hikaku.MDB", kind 1: the comparables T_KOUJI, T_KIJUN, T_TORIJIREI, T_SHUEKI whose
//     F_CHIIKI_KBN is eChiikiKbn, with their factor tables; kind 2: none.
//   "Osmira.MDB": the neighbourhood areas T_JYOKYO of the region kind (T_JYOKYO_HYOJUN or
//     T_JYOKYO_CHIIKI), each followed by its similar areas T_RUIJI (T_RUIJI_HYOJUN or
//     T_RUIJI_CHIIKI) and, for kind 1, its parcels T_TAISHO (T_TAISHO_HYOJUN); similar areas and
//     parcels go by their area's region kind, whatever their own.
// Any other name does nothing. The owner's row of szKomokuName under szJyokenName is copied into
// its row of szNewKomokuName (CopyKomokuRow). Raises any error of the database.
void CopyKomokuRows(Database& obDB, const QString& szDBName, qint32 eYouinKbn, qint32 eChiikiKbn,
                    const QString& szJyokenName, const QString& szKomokuName, const QString& szNewKomokuName,
                    bool bClearRank);
// The copy for one owner (its F_CODE is read), with two record objects of the owner's factor-row
// class for the source and the target row. An owner without the source item gets nothing.
// Otherwise the target row (found by owner, condition and item, or else made as a copy of the
// source row under the target item) takes the source's F_DATA; with bClearRank its rank is emptied
// and both differentials set to 0, without it they are kept (a new row has the source's). Raises
// any error of the database, a row it cannot write included.
//
// A split of X with its yes-item Y is two copies, always in this order: X into X-区分 clearing the
// rank, then Y into X keeping it. Each owner that had X then holds its old data in X-区分, and Y's
// data in X when it has Y; an owner with Y but not X gets X as a whole copy of Y.
void CopyKomokuRow(Database& obDB, const QString& szJyokenName, const QString& szKomokuName,
                   const QString& szNewKomokuName, bool bClearRank, const TableRecord& obOwner,
                   FactorRowRecord& obSource, FactorRowRecord& obTarget);

}  // namespace pel
