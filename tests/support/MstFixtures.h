#pragma once

#include "core/platform/db/Database.h"

#include <QString>

namespace pel::test {

// A small master database Mst.MDB in the folder, owned by the program, holding:
// - T_ERA: the program's three eras, 昭和 19261224, 平成 19890107, 令和 20190430 (F_CODE 1 to 3);
// - T_YOUTOCHIIKI: the thirteen zoning districts, F_CODE = F_DISPCODE = 1 .. 13;
// - T_TOCHIYOUTO: the eight land uses, display codes 0, 3, 5, 7, 9, 10, 13, 20;
// - T_KEN, F_CODE / F_DISPCODE / F_NAME: 1 / 13 東京都, 2 / 14 神奈川県, 13 / 27 大阪府 (a key
//   that is another prefecture's display code);
// - T_SHI, F_CODE / F_PARENT_CODE / F_DISPCODE / F_NAME / F_HYOJUN_NAME / F_KIJUN_NAME:
//   1 / 1 / 101 千代田区 / 千代田 / 千代田; 2 / 1 / 102 中央区 / 中央 / "";
//   3 / 2 / 101 横浜市鶴見区 / "" / 横浜鶴見; 4 / 13 / 102 大阪市都島区 / 都島 / 都島;
// - T_BUNSHO, empty.
// Rows are written out of display-code order, so that a reader has to sort them.
DatabasePtr makeMstDatabase(const QString& folder);

// Makes that master database in the folder and loads the program's master caches from it, as the
// start-up does from the card folder (the eras that today's era date is read in, among them).
void loadMstCaches(const QString& folder);

// The same, and the prefecture and municipality caches too (every municipality, as when the
// program keeps no prefecture of its own), by which codes are named.
void loadMstAndPlaceCaches(const QString& folder);

}  // namespace pel::test
