#pragma once

#include "core/areas/AreaList.h"

#include <QString>

#include <optional>

namespace pel {

class Database;

// The similar-area outline (類似地域概要説明書) without its widgets: the list of the case's similar
// areas, and the two texts of one similar area (its T_RUIJI row) with the guide line above them.

// The list: one column "類似地域符号" (2000 twips), one item per T_RUIJI row of the whole case in
// the order of F_FUGOU (not grouped by neighbourhood area), text F_FUGOU, key "K" + F_CODE.
// Raises a failed read; itemsRead then holds what was read so far.
const QStringList& RuijiGaiyoListHeaders();
const QList<qint32>& RuijiGaiyoListWidths();
QList<AreaListItem> LoadRuijiGaiyoList(Database& obDB, QList<AreaListItem>* itemsRead = nullptr);

// The longest 摘要 its column (F_TEKIYO) stores.
constexpr int kRuijiTekiyoMaxLength = 255;

// What the outline shows of one similar area.
struct RuijiGaiyoEntry {
    QString tokucho;  // 当該地域の用途的特徴, F_TOKUCHO
    QString tekiyo;   // 摘要, F_TEKIYO
    QString guide;    // RuijiGaiyoGuide of the row and its neighbourhood area
};

// "類似地域：" + the similar area's symbol + "(近隣地域符号" + the area's number + ")『" + the region
// kind's name + "：" + the use name + "』":  類似地域：ａ(近隣地域符号3)『住宅地域：標準住宅地域』.
QString RuijiGaiyoGuide(const QString& szRuijiFugou, qint32 lnJyokyoFugou, qint32 lnChiikiKbn,
                        const QString& szYoutoName);

// Reads the similar area F_CODE lnCode with its neighbourhood area (F_JYOKYO_CODE; an area that has
// gone shows 0 and empty names in the guide). None when the row does not exist; raises a failed
// read.
std::optional<RuijiGaiyoEntry> ReadRuijiGaiyo(Database& obDB, qint32 lnCode);

// Stores the two texts in the similar area's row, its other columns as they are; texts the row
// holds already (a Null as "", letters compared with their case) write nothing. A row deleted
// meanwhile takes nothing and is no failure. Raises when the write fails (a 摘要 longer than its
// column included), nothing then written.
void SaveRuijiGaiyo(Database& obDB, qint32 lnCode, const QString& szTokucho, const QString& szTekiyo);

}  // namespace pel
