#pragma once

#include <QList>
#include <QString>
#include <functional>

namespace pel {

class ClsTHijunMain;
class Database;
class Recordset;

// Writes the skeleton of one comparison table into a comparison-table database (Hijun.MDB):
// for the region kind and use of obKey and both factor kinds, a T_MAIN row for every item of the
// item catalogue (ClsKomokuData) and a T_MIDASHI row for every rank of each item. The
// differentials (T_KAKUSA) are left to the comparison-table editor.
//
// obKey names the table by F_CHIIKI_KBN, F_YOUTO_NAME, F_HIJUN_NAME, F_JR_KBN, F_JYOKYO_FUGOU and
// F_RUIJI_FUGOU, which every new T_MAIN row copies; it is only read. A new T_MAIN row takes the
// next free F_CODE, F_KBN the factor kind, the item's condition and name, F_SEQ the item's
// position in its catalogue table, F_KETA 2 and F_HASU 1; a new T_MIDASHI row the next free
// F_CODE, F_PARENT_CODE its item's F_CODE, F_ROW the rank's position, F_ROW_TITLE the rank word
// and F_KAKUSA 0. Rows are added through rsMain and rsMidashi, table recordsets of T_MAIN and
// T_MIDASHI of obDB that the caller opens and closes; nothing is written through rsKakusa.
//
// Rows that exist are found by their other key (ClsTHijunMain and ClsTHijunMidashi ReadOtherKey,
// every key bound as a parameter, so a table name with an apostrophe is a name like any other)
// and never changed: running a key again adds only what is missing, and adds nothing to a
// complete table. A use the catalogue has no table for ("(全ての用途)") adds nothing.
//
// The run is one transaction, for speed; an error ends it, keeps the rows added before it and
// answers False. True when every item has been processed. b6Kaitei has no effect.
bool MakeHijunFromKomokuData(const ClsTHijunMain& obKey, Database& obDB, Recordset& rsMain, Recordset& rsMidashi,
                             Recordset& rsKakusa, bool b6Kaitei);

// The skeletons of one table name over a choice of region kinds and uses: for each region kind
// of chiikiKbns, the use szYoutoName or, when it is empty, every use of the kind in turn, the
// rows MakeHijunFromKomokuData adds under obKey's name and area. A table (name, region kind, use)
// that has rows already keeps its one owner: what is added to it takes the area of its row with
// the lowest F_CODE (ClsTHijunMain::ReadTableArea). step, when given, is called after each region
// kind. Raises any error; the caller runs it in one transaction.
void MakeHijunTables(const ClsTHijunMain& obKey, Database& obDB, const QList<qint32>& chiikiKbns,
                     const QString& szYoutoName, const std::function<void()>& step = {});

}  // namespace pel
