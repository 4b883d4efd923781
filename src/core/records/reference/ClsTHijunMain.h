#pragma once

#include "core/records/TableRecord.h"

namespace pel {

// T_MAIN of a comparison-table database (Hijun.MDB): one row per item of a comparison table, the
// head of the item. A table is named by its factor kind (F_KBN: 1 individual, 2 regional
// factors), region kind (F_CHIIKI_KBN), use (F_YOUTO_NAME) and name (F_HIJUN_NAME, such as
// "七次改訂"); an item within it by condition and item name (F_JYOKEN_NAME, F_KOMOKU_NAME). A table
// made for one neighbourhood or similar area carries the area in F_JR_KBN (0 general, 1
// neighbourhood area F_JYOKYO_FUGOU, 2 similar area F_RUIJI_FUGOU). F_SEQ orders the items of a
// table, F_KETA and F_HASU are the digit setting and rounding kind of the item's differentials.
//
// The item's F_CODE is the parent of its rank headings (T_MIDASHI, ClsTHijunMidashi), its
// rank-by-rank differentials (T_KAKUSA, ClsTHijunKakusa) and its criteria cells (T_JYOKEN,
// ClsTHijunJyoken). The three deleters below remove items with those children, each in one
// transaction: on any failure every row stays as it was and the answer is False.
class ClsTHijunMain : public TableRecord {
public:
    ClsTHijunMain();
    static const TableDef& definition();

    // The row with this record's F_CODE into the record; raises any error. Without a row the
    // record stays as it was.
    void GetRecFromCode(Database& obDB) { readFirstOrRaise(obDB, {QStringLiteral("F_CODE")}); }
    // The first row with this record's use, table, condition and item name (whatever its factor
    // kind, region kind or area) into the record; raises any error.
    void GetHijunFromName(Database& obDB);

    using TableRecord::ReadPrimary;
    // The item with this record's six key values: F_KBN, F_CHIIKI_KBN, F_HIJUN_NAME,
    // F_YOUTO_NAME, F_JYOKEN_NAME, F_KOMOKU_NAME. The area columns take no part, so an area's
    // table saved under a general table's name shares the key: of such rows the one with the
    // lowest F_CODE is read. False when none (the record unchanged) or on any error.
    bool ReadOtherKey(Database& obDB);
    // The area that owns this record's table (F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME, any factor
    // kind): F_JR_KBN, F_JYOKYO_FUGOU and F_RUIJI_FUGOU of its row with the lowest F_CODE into
    // this record, and True. A row added to a table takes them, so that the table keeps one
    // owner. Without such a row the record keeps its own and the answer is False. Raises any
    // error.
    bool ReadTableArea(Database& obDB);
    using TableRecord::InsertRec;
    using TableRecord::UpdateRec;
    // Deletes every item of every table named F_HIJUN_NAME (any factor kind, region kind, use or
    // area) with its children. True also when no item has the name. The record holds the last
    // item deleted.
    bool DeleteHijunName(Database& obDB);
    // Deletes one comparison table of one region kind, use and area: the items of both factor
    // kinds whose F_HIJUN_NAME, F_CHIIKI_KBN, F_YOUTO_NAME, F_JR_KBN, F_JYOKYO_FUGOU and
    // F_RUIJI_FUGOU equal this record's, with their children. F_KBN takes no part. True also
    // when none matches.
    bool DeleteHijun_ChiikiKbn_Youto(Database& obDB);
    // Deletes the one item ReadOtherKey finds, with its children; the record then holds it.
    // False, with nothing deleted, when ReadOtherKey finds none.
    bool DeleteHijun_Single(Database& obDB);

private:
    // Deletes the rank headings, differentials and criteria cells of the item in the record;
    // raises when one of them fails, so that the whole delete is undone.
    void deleteItemChildren(Database& obDB) const;
};

}  // namespace pel
