#pragma once

#include "core/platform/db/Database.h"
#include "core/records/TableDef.h"

#include <QString>
#include <QStringList>
#include <QList>

namespace pel::test {

// A table as an older version of the program made it: the record class's table without some of
// its columns (and without secondary indexes).
struct OldTable {
    const TableDef* def;
    QStringList without = {};
};

// A database file of the program's own as an older version left it: the given tables, and T_VER
// stamped with a twelve-digit stamp ("000100010044" for version 1.1.44).
DatabasePtr makeOldDatabase(const QString& path, const QString& stamp, const QList<OldTable>& tables);
// The same with every table complete.
DatabasePtr makeOldDatabase(const QString& path, const QString& stamp, const QList<const TableDef*>& tables);

// Rewrites the T_VER row (key 1) with the stamp and the owner.
void setStamp(Database& db, const QString& stamp, const QString& appName = QStringLiteral("Pelvaro_09"));
// The stamp of the file's T_VER row of key 1; "" without one.
QString stampOf(const QString& path);

// Everything the file holds, as lines: each table (by name) with its fields (name, type, size),
// then its rows in key order, Null told from the empty text. Two files hold the same when their
// lines are equal.
QStringList databaseContents(const QString& path);

// True when the table has a field of every column of the definition.
bool hasEveryColumn(Database& db, const TableDef& def);

// The five databases of a folder as version 1.0.1 left them (stamp "000100000001", at or below
// every threshold), with lnOwners owners of each kind, F_CODE 1 to lnOwners:
//   Osmira.MDB  T_JYOKYO lacks F_JITENSHUSEI_PRINT01..08, F_FIRSTROW_KBN and its last column;
//               T_TITLE, T_TAISHO, T_RUIJI their last column; T_OPTION02, T_KOBETSUSETTEI,
//               T_HENDO, T_FUKUROCHI, T_KIJUN_NINTEI_CHIIKI, T_KIJUN_NINTEI_KAKUCHI and
//               T_ZANCHIHOSHO are missing. Each area (region kind 7, use kOldUse) has one similar
//               area and one parcel; each of the three holds in its individual sheet the item
//               kOldItem ("街路条件") and the split pair kSplitItem ("規制X", "劣る", -5) and
//               kSplitYesItem ("規制Y", "優る", 3) under kSplitCondition; the area and the similar
//               area hold the pair in their regional sheets as well.
//   Mst.MDB     the masters without T_BUNSHO; T_ERA holds 昭和 and 平成 only.
//   Hijun.MDB   T_MAIN lacks its last column and holds one row per owner with use kOldUse;
//               T_HIJUNSETTEI lacks F_CALC_KIJUN.
//   ZanchiRitu.MDB complete and empty.
//   Hikaku.MDB  T_KOUJI, T_KIJUN, T_TORIJIREI and T_KIJUN_NINTEI lack their last column;
//               T_SHUEKI and T_SHUEKI_HYOJUN are missing. Each published point (region kind 8)
//               holds kOldItem and the pair kSplitItem / kSplitYesItem in its sheet; each
//               transaction case has "売り進み" as F_JIREI_JIJYO_NAIYO.
void makeOldestFolder(const QString& folder, int lnOwners = 1);
inline const QString kOldItem = QStringLiteral("道路の位置・規模・系統等-接面距離");
inline const QString kOldUse = QStringLiteral("小規模開発地域（農家住宅地域）");
inline const QString kSplitCondition = QStringLiteral("行政的条件");
inline const QString kSplitItem = QStringLiteral("行政上の規制の程度");
inline const QString kSplitYesItem = QStringLiteral("行政上の規制の程度-有");

}  // namespace pel::test
