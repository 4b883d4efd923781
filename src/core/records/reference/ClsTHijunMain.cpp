/*
 * Describes the columns of T_MAIN and implements the reads and deletes that work on comparison
 * tables and their items. The caller sets the key columns in the record first; each method then
 * passes a list of column names, and the record's own values under those names select the rows.
 * The deleters hand deleteWithChildren such a list with a callback to deleteItemChildren, which
 * takes F_CODE from the record and clears the three child tables under it.
 */
#include "core/records/reference/ClsTHijunMain.h"

#include "core/records/reference/ClsTHijunJyoken.h"
#include "core/records/reference/ClsTHijunKakusa.h"
#include "core/records/reference/ClsTHijunMidashi.h"

namespace pel {

const TableDef& ClsTHijunMain::definition() {
    static const TableDef def("T_MAIN", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_KBN", "要因区分", "Long", 0, 0},
        {"F_JR_KBN", "同一状況地域・類似地域区分", "Long", 0, 0},
        {"F_JYOKYO_FUGOU", "同一状況地域符号", "Long", 0, 0},
        {"F_RUIJI_FUGOU", "類似地域符号", "String", 250, 255},
        {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
        {"F_YOUTO_NAME", "用途名", "String", 250, 255},
        {"F_HIJUN_NAME", "比準表名", "String", 250, 255},
        {"F_JYOKEN_NAME", "条件名", "String", 250, 255},
        {"F_KOMOKU_NAME", "項目名", "String", 250, 255},
        {"F_SEQ", "表示順序", "Long", 0, 0},
        {"F_KETA", "桁区分", "Long", 0, 0},
        {"F_HASU", "端数区分", "Long", 0, 0},
    });
    return def;
}

ClsTHijunMain::ClsTHijunMain() : TableRecord(definition()) {}

void ClsTHijunMain::GetHijunFromName(Database& obDB) {
    readFirstOrRaise(obDB, {QStringLiteral("F_YOUTO_NAME"), QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_JYOKEN_NAME"),
                     QStringLiteral("F_KOMOKU_NAME")});
}

bool ClsTHijunMain::ReadOtherKey(Database& obDB) {
    return readFirst(obDB, {QStringLiteral("F_KBN"), QStringLiteral("F_CHIIKI_KBN"), QStringLiteral("F_HIJUN_NAME"),
                            QStringLiteral("F_YOUTO_NAME"), QStringLiteral("F_JYOKEN_NAME"),
                            QStringLiteral("F_KOMOKU_NAME")});
}

bool ClsTHijunMain::ReadTableArea(Database& obDB) {
    // The search runs on a copy because a successful read fills the whole record: done on this
    // one, it would replace F_CODE and the item columns with those of the row found.
    ClsTHijunMain owner;
    owner.CopyData(*this);
    if (!owner.readFirstOrRaise(obDB, {QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_CHIIKI_KBN"),
                                       QStringLiteral("F_YOUTO_NAME")}))
        return false;
    for (const QString& column :
         {QStringLiteral("F_JR_KBN"), QStringLiteral("F_JYOKYO_FUGOU"), QStringLiteral("F_RUIJI_FUGOU")})
        setCOLDATA(column, owner.COLDATA(column));
    return true;
}

// F_CODE is taken from the record at the time of the call, so the item to clear must already be
// loaded.
void ClsTHijunMain::deleteItemChildren(Database& obDB) const {
    const QVariant item = COLDATA(QStringLiteral("F_CODE"));
    ClsTHijunMidashi midashi;
    midashi.setCOLDATA(QStringLiteral("F_PARENT_CODE"), item);
    // DeleteParentCode reports an error as False; requireSuccess turns that into an exception,
    // without which the delete would go on and leave orphaned ranks.
    requireSuccess(midashi.DeleteParentCode(obDB));
    ClsTHijunKakusa kakusa;
    kakusa.setCOLDATA(QStringLiteral("F_PARENT_CODE"), item);
    requireSuccess(kakusa.DeleteParentCode(obDB));
    ClsTHijunJyoken jyoken;
    jyoken.setCOLDATA(QStringLiteral("F_PARENT_CODE"), item);
    requireSuccess(jyoken.DeleteParentCode(obDB));
}

bool ClsTHijunMain::DeleteHijunName(Database& obDB) {
    return deleteWithChildren(obDB, {QStringLiteral("F_HIJUN_NAME")},
                              [this](Database& db) { deleteItemChildren(db); });
}

bool ClsTHijunMain::DeleteHijun_ChiikiKbn_Youto(Database& obDB) {
    // The area columns belong to the key because tables may share a name: with F_JR_KBN 2 in the
    // record, the rows of a general table (0) of the same name stay.
    return deleteWithChildren(obDB,
                              {QStringLiteral("F_HIJUN_NAME"), QStringLiteral("F_CHIIKI_KBN"),
                               QStringLiteral("F_YOUTO_NAME"), QStringLiteral("F_JR_KBN"),
                               QStringLiteral("F_JYOKYO_FUGOU"), QStringLiteral("F_RUIJI_FUGOU")},
                              [this](Database& db) { deleteItemChildren(db); });
}

bool ClsTHijunMain::DeleteHijun_Single(Database& obDB) {
    // This read supplies the F_CODE used below. If items 5 and 9 share the six key values, it
    // loads 5, and only 5 is deleted.
    if (!ReadOtherKey(obDB))
        return false;
    return deleteWithChildren(obDB, {QStringLiteral("F_CODE")}, [this](Database& db) { deleteItemChildren(db); });
}

}  // namespace pel
