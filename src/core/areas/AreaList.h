#pragma once

#include "core/common/ErrorNumberText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <exception>

namespace pel {

class Database;

// One item of the area list both area screens show on their left: one neighbourhood area.
struct AreaListItem {
    qint32 code = 0;      // F_CODE
    QString key;          // AreaListKey(code)
    // The five columns: "近隣地域符号" F_FUGOU (the item text), "番号" F_HYOJUN_FUGOU, "区分"
    // F_JYOKYO_KBN, "地域名" the region kind's name (7 and 8 under their own names), "用途名"
    // F_YOUTO_NAME.
    QStringList columns;
};

// The column headers and widths (twips; the first column is the hidden item text).
const QStringList& AreaListHeaders();
const QList<qint32>& AreaListWidths();

// An item's key, F_CODE followed by "K", and the code back from a key (0 for a key that holds none).
QString AreaListKey(qint32 code);
qint32 AreaCodeFromKey(const QString& key);

// Every area of the case in the order of F_FUGOU. Raises a failed read; itemsRead then holds what
// was read so far.
QList<AreaListItem> LoadAreaList(Database& obDB, QList<AreaListItem>* itemsRead = nullptr);

}  // namespace pel
