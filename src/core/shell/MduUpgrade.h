#pragma once

#include <QString>

namespace pel {

// Brings the database files of a folder to the running version: Osmira.MDB, then Mst.MDB,
// Hijun.MDB, ZanchiRitu.MDB and Hikaku.MDB, each only when it lies there and is this program's.
void UpgradeFolder(const QString& szFolder);
// The folder's Mst.MDB alone (start-up converts the card folder's).
void UpgradeMstDatabase(const QString& szFolder);
// The Hijun.MDB of the program folder's "Kihon" (start-up, after the card folder's masters).
void UpgradeKihonHijunDatabase(const QString& szFolder);

}  // namespace pel
