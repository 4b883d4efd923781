/*
 * Describes the subject-parcel table and deletes parcels together with the worksheets they own.
 * Both deletions go through deleteWithChildren and differ only in the key column; for each parcel
 * loaded, its callback runs deleteChildren, which reads the parcel's F_CODE from this record and
 * clears the three child tables by it. An error raised there makes the whole deletion fail, so no
 * parcel is left with half of its sheets.
 */
#include "core/records/case/ClsTOMTaisho.h"

#include "core/records/case/ClsTOMFukurochi.h"
#include "core/records/case/ClsTOMTaishoHyojun.h"
#include "core/records/worksheets/ClsTOMZanchi.h"

namespace pel {

const TableDef& ClsTOMTaisho::definition() {
    static const TableDef def("T_TAISHO",
                              {
                                  {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_FUGOU", "符号", "String", 250, 255},
                                  {"F_JYOKYO_CODE", "同一状況地域ｺｰﾄﾞ", "Long", 0, 0},
                                  {"F_GYO", "行", "Long", 0, 0},
                                  {"F_SHOZAI", "所在", "String", 250, 255},
                                  {"F_SHOYU", "現所有者", "String", 250, 255},
                                  {"F_CHISEKI", "買収地積(㎡)", "Double", 0, 0},
                                  {"F_HYOJUN_SHUSEI_KAKUSA", "個別-修正格差(決定格差)", "Double", 0, 0},
                                  {"F_HYOJUN_CALC_KAKUSA", "個別-計算格差", "Double", 0, 0},
                                  {"F_SHISAN_KAKAKU", "試算価格(円/㎡)", "Long", 0, 0},
                                  {"F_BAISHU_KAKAKU", "買収地価格(円/㎡)", "Long", 0, 0},
                                  {"F_BIKOU", "備考", "String", 250, 255},
                                  {"F_RUIKEI", "類型", "String", 250, 255},
                                  {"F_TATE_KBN", "建付減価補正区分", "Double", 0, 0},
                                  {"F_TATE_HOSEI", "建付減価補正", "Double", 0, 0},
                                  {"F_KOTEI", "固定資産価格", "Double", 0, 0},
                                  {"F_SOURO", "相続税路線価格", "Double", 0, 0},
                                  {"F_CHIMOKU", "地目", "String", 250, 255},
                                  {"F_SYUTOKU_CHISEKI", "取得面積(㎡)", "Double", 0, 0},
                                  {"F_ZAN_KBN", "残地補償区分", "Integer", 0, 0},
                                  {"F_ZAN_OYA_CODE", "残地親ｺｰﾄﾞ", "Long", 0, 0},
                              },
                              {{"F_JYOKYO_CODE"}});
    return def;
}

ClsTOMTaisho::ClsTOMTaisho() : TableRecord(definition()) {}

bool ClsTOMTaisho::DeletePrimary(Database& obDB) {
    return deleteWithChildren(obDB, {QStringLiteral("F_CODE")}, [this](Database& db) { deleteChildren(db); });
}

// The key is the area alone, with no test of F_ZAN_KBN, so acquired and remaining parcels go
// alike. DeletePrimary, keyed by F_CODE, takes a single parcel.
bool ClsTOMTaisho::DeleteParentCode(Database& obDB) {
    return deleteWithChildren(obDB, {QStringLiteral("F_JYOKYO_CODE")}, [this](Database& db) { deleteChildren(db); });
}

// Depends on the parcel being loaded: a record holding only the area's key would have no parcel
// code to pass on.
void ClsTOMTaisho::deleteChildren(Database& obDB) {
    const QVariant parcel = COLDATA(QStringLiteral("F_CODE"));
    deleteFactorSheet<ClsTOMTaishoHyojun>(obDB, parcel);
    ClsTOMZanchi zanchi;
    zanchi.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), parcel);
    zanchi.DeleteParentCode(obDB);
    ClsTOMFukurochi fukurochi;
    fukurochi.setCOLDATA(QStringLiteral("F_TAISHO_CODE"), parcel);
    // T_FUKUROCHI also holds the worksheets of similar areas, whose codes are numbered separately.
    // Without the kind, deleting parcel 5 could take the worksheet of similar area 5 as well.
    fukurochi.setCOLDATA(QStringLiteral("F_DATA_KBN"), ClsTOMFukurochi::kTaisho);
    fukurochi.DeleteParentCode(obDB);
}

}  // namespace pel
