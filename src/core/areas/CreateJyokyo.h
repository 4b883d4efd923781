#pragma once

#include <QList>
#include <QString>

namespace pel {

class ClsTOMJyokyo;
class Database;

// One neutral factor row a new area's standard land starts with, under the condition "画地条件".
struct DefaultHyojunRow {
    QString komoku;  // F_KOMOKU_NAME
    QString data;    // F_DATA
};

// The number proposed for a new area: the largest F_FUGOU of the case + 1, or 1 in an empty case.
qint32 ProposeJyokyoFugou(Database& obDB);

// The neutral individual-factor rows of a use, in order: regular shape, level, an inside lot on
// every corner and through-road item the use's comparison table rates. A use without such items
// (大中規模開発地域, 小規模開発地域, forests, upland fields, any other text) has none.
QList<DefaultHyojunRow> DefaultHyojunRows(const QString& youtoName);

// Stores a new area from the record as the number dialog left it (F_FUGOU, F_CHIIKI_KBN,
// F_YOUTO_NAME set): under the next free F_CODE, which the record receives, with F_HYOJUN_FUGOU
// := F_FUGOU, and with the default rows of its use in T_JYOKYO_HYOJUN (a row of the same owner,
// condition and item is left as it is). In one transaction: False, with nothing stored, on any
// failure.
bool CreateJyokyo(Database& obDB, ClsTOMJyokyo& obRec);

}  // namespace pel
