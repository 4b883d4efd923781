/*
 * Builds the table definitions shared by the four kinds of comparable and carries out their
 * deletion together with the rows they own. One column list feeds both definitions, the income
 * cases taking it with some names filtered out. Both delete methods hand deleteWithChildren the
 * key columns to match and the same callback, deleteChildren, which takes the owner's F_CODE from
 * the record itself. The kind and the factor-sheet function given to the constructor are all that
 * callback needs to tell one kind of comparable from another.
 */
#include "core/records/reference/ComparableRecord.h"

#include "core/records/reference/ClsTKijunNintei.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace pel {

namespace {

// A column added here enters all four tables, unless its name is also put in kNotInIncomeCases,
// which keeps it out of T_SHUEKI.
const ColumnDef kComparableColumns[] = {
    {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
    {"F_NUMBER1", "番号1", "String", 250, 255},
    {"F_NUMBER2", "番号2", "Long", 0, 0},
    {"F_NUMBER3", "番号3", "Long", 0, 0},
    {"F_JITEN", "価格時点", "String", 250, 255},
    {"F_KEN", "県", "String", 250, 255},
    {"F_SHI", "市区町村", "String", 250, 255},
    {"F_SHOZAI", "所在地", "String", 250, 255},
    {"F_JYUKYO_HYOJI", "住居表示", "String", 250, 255},
    {"F_CHOUSA_DATE", "調査年月日", "String", 250, 255},
    {"F_JIREI_SHOYU_MAE", "所有者-前", "String", 250, 255},
    {"F_JIREI_SHOYU_ATO", "所有者-後", "String", 250, 255},
    {"F_JIREI_HOUHOU", "調査方法", "String", 250, 255},
    {"F_JIREI_HOUHOU_ETC", "調査方法(その他の時)", "String", 250, 255},
    {"F_JIREI_RUIKEI", "類型", "String", 250, 255},
    {"F_JIREI_MOKUTEKI", "取引の目的", "String", 250, 255},
    {"F_JIREI_JITEN_ERA", "取引時点(元号)", "String", 250, 255},
    {"F_JIREI_JITEN_YY", "取引時点(年)", "Long", 0, 0},
    {"F_JIREI_JITEN_MM", "取引時点(月)", "Long", 0, 0},
    {"F_JIREI_JITEN_DD", "取引時点(日)", "Long", 0, 0},
    {"F_JIREI_KAKAKU", "土地価格", "Long", 0, 0},
    {"F_JIREI_KAKAKU_TATE", "建物価格", "Long", 0, 0},
    {"F_JIREI_JIJYO_NAIYO", "事情の内容", "String", 250, 255},
    {"F_JIREI_JIJYO_NAIYO_ETC", "事情の内容(その他の時)", "String", 250, 255},
    {"F_JIREI_JIJYO_HOSEI", "事情補正率", "Double", 0, 0},
    {"F_JIREI_TATE_KBN", "建付減価補正区分", "Double", 0, 0},
    {"F_JIREI_TATE_HOSEI", "建付減価補正", "Double", 0, 0},
    {"F_JIREI_KOTEI", "固定資産価格", "Double", 0, 0},
    {"F_JIREI_SOURO", "相続税路線価格", "Double", 0, 0},
    {"F_KOUKI_KAKAKU", "土地価格", "Double", 0, 0},
    {"F_KOUKI_KOTEI", "固定資産価格", "Double", 0, 0},
    {"F_KOUKI_SOURO", "相続税路線価格", "Double", 0, 0},
    {"F_CHIIKI_KBN", "地域区分", "Long", 0, 0},
    {"F_KOUKI_RUIKEI", "類型", "String", 250, 255},
    {"F_TOCHI_SYURUI", "土地の種類", "String", 250, 255},
    {"F_KOUBO_CHIMOKU", "公簿地目", "String", 250, 255},
    {"F_GENKYOU_CHIMOKU", "現況地目", "String", 250, 255},
    {"F_KEIJYOU", "形状", "String", 250, 255},
    {"F_SETUMEN_DOURO", "接面道路", "String", 250, 255},
    {"F_SETUMEN_HOUI", "接面方位", "String", 250, 255},
    {"F_SETUMEN_FUKUIN", "接面幅員", "Double", 0, 0},
    {"F_SETUMEN_SYURUI", "接面種類", "String", 250, 255},
    {"F_SETUMEN_ETC", "接面その他", "String", 250, 255},
    {"F_SETUMEN_FUKUIN_YAKU", "接面幅員-約", "Integer", 0, 0},
    {"F_BIKO", "備考", "String", 250, 255},
    {"F_CHISEKI", "地積", "Double", 0, 0},
    {"F_CHISEKI_CHECK", "少数点2位", "Integer", 0, 0},
};

// The columns T_SHUEKI does not have.
const char* const kNotInIncomeCases[] = {"F_SETUMEN_HOUI", "F_SETUMEN_FUKUIN",      "F_SETUMEN_SYURUI",
                                         "F_SETUMEN_ETC",  "F_SETUMEN_FUKUIN_YAKU", "F_CHISEKI_CHECK"};

}  // namespace

ComparableRecord::ComparableRecord(const TableDef& def, qint32 lnHikakuKbn, FactorSheetDelete deleteFactorSheet)
    : TableRecord(def), m_hikakuKbn(lnHikakuKbn), m_deleteFactorSheet(deleteFactorSheet) {}

// The last argument names the index columns. They are the four that numberAndDate lists for ReadNo
// and DeleteOtherKey, so the two lists should change together.
TableDef ComparableRecord::table(const char* tableName) {
    return TableDef(tableName, kComparableColumns, {{"F_NUMBER1", "F_NUMBER2", "F_NUMBER3", "F_JITEN"}});
}

// Filters the shared list instead of repeating it, and copy_if keeps the remaining columns in
// their order. A name in kNotInIncomeCases that matches no column removes nothing and gives no
// error.
TableDef ComparableRecord::incomeCaseTable() {
    std::vector<ColumnDef> columns;
    std::copy_if(std::begin(kComparableColumns), std::end(kComparableColumns), std::back_inserter(columns),
                 [](const ColumnDef& c) {
                     // Compares the characters with strcmp, since == on two const char pointers
                     // would compare addresses.
                     return std::none_of(std::begin(kNotInIncomeCases), std::end(kNotInIncomeCases),
                                         [&](const char* name) { return std::strcmp(c.name, name) == 0; });
                 });
    return TableDef("T_SHUEKI", columns, {{"F_NUMBER1", "F_NUMBER2", "F_NUMBER3", "F_JITEN"}});
}

QStringList ComparableRecord::numberAndDate() {
    return {QStringLiteral("F_NUMBER1"), QStringLiteral("F_NUMBER2"), QStringLiteral("F_NUMBER3"),
            QStringLiteral("F_JITEN")};
}

void ComparableRecord::setDefaults() {
    setCOLDATA(QStringLiteral("F_JIREI_TATE_KBN"), 1);
    setCOLDATA(QStringLiteral("F_JIREI_TATE_HOSEI"), 0);
    setCOLDATA(QStringLiteral("F_JIREI_JIJYO_HOSEI"), 100);
}

// Raises on any error instead of catching it, so that the surrounding transaction is undone as a
// whole and no comparable is left with half of its rows.
void ComparableRecord::deleteChildren(Database& obDB) {
    const QVariant code = COLDATA(QStringLiteral("F_CODE"));
    m_deleteFactorSheet(obDB, code);
    // A separate record carries the key, so the columns of the comparable loaded here stay
    // untouched. The kind must be set as well as the code: F_CODE numbers the rows of one table,
    // so a point and a case can both have code 5, and only the kind tells their criteria rows
    // apart.
    ClsTKijunNintei criteria;
    criteria.setCOLDATA(QStringLiteral("F_HIKAKU_KBN"), m_hikakuKbn);
    criteria.setCOLDATA(QStringLiteral("F_PARENT_CODE"), code);
    criteria.deleteComparableRows(obDB);
}

bool ComparableRecord::DeletePrimary(Database& obDB) {
    return deleteWithChildren(obDB, {QStringLiteral("F_CODE")}, [this](Database& db) { deleteChildren(db); });
}

// The number may match several rows. The callback then runs for each with that row loaded, so
// deleteChildren sees the F_CODE of the row being deleted and not the one the caller had set.
bool ComparableRecord::DeleteOtherKey(Database& obDB) {
    return deleteWithChildren(obDB, numberAndDate(), [this](Database& db) { deleteChildren(db); });
}

}  // namespace pel
