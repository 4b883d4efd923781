#pragma once

#include "core/platform/db/Database.h"

#include <QString>
#include <QStringList>

namespace pel::test {

// Criteria rows written as the editors write them, for tests of what reads them. The bounds are
// given in column order F_DATA1_S, F_DATA1_E, F_DATA2_S … F_DATA5_E; missing ones are empty.
//
//     addKijunChiikiRow(db, 1, area, "街路条件", "幅員", {"6", "", "", "", "4", "6", "", "", "", "4"});
//     addKijunKakuchiRow(db, 1, area, "標準住宅地域", 5, "間口狭小", {"7", "", "6", "7", "4", "6"});

// A regional criteria row (T_KIJUN_NINTEI_CHIIKI) under the next free F_CODE; answers it.
qint32 addKijunChiikiRow(Database& db, qint32 chiikiKbn, qint32 parentCode, const QString& jyoken,
                         const QString& komoku, const QStringList& bounds);

// A parcel criteria row (T_KIJUN_NINTEI_KAKUCHI) of the grid line F_ROW under the next free F_CODE,
// F_ROW_CNT 1 (an item line); answers its F_CODE.
qint32 addKijunKakuchiRow(Database& db, qint32 chiikiKbn, qint32 parentCode, const QString& youto, qint32 row,
                          const QString& komoku, const QStringList& bounds);

}  // namespace pel::test
