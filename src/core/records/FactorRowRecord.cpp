/*
 * Gives the factor-row tables their common shape and reads or replaces the rows of one owner. Both
 * table builders use the same nine columns and index, and differ in one title. Both row members
 * work through this single record: the caller sets F_PARENT_CODE first, and its callback sees the
 * record refilled for the next row, so it must copy what it wants to keep.
 */
#include "core/records/FactorRowRecord.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace pel {

namespace {

const ColumnDef kFactorRowColumns[] = {
    {"F_CODE", "ｺｰﾄﾞ", "Long", 0, 0},
    {"F_PARENT_CODE", "親ｺｰﾄﾞ", "Long", 0, 0},
    {"F_JYOKEN_NAME", "条件名", "String", 250, 255},
    {"F_KOMOKU_NAME", "項目名", "String", 250, 255},
    {"F_PRINT_KBN", "印刷区分", "Long", 0, 0},
    {"F_DATA", "要因ﾃﾞｰﾀ", "String", 250, 255},
    {"F_RANK", "ﾗﾝｸ", "String", 250, 255},
    {"F_SHUSEI_KAKUSA", "修正格差(決定格差)", "Double", 0, 0},
    {"F_CALC_KAKUSA", "計算格差", "Double", 0, 0},
};

// The case database's tables differ only in the title of the owner's column.
std::span<const ColumnDef> caseFactorRowColumns() {
    // Built once on the first call and kept for good, because the returned span only points into
    // the array.
    static const auto columns = [] {
        std::array<ColumnDef, std::size(kFactorRowColumns)> list;
        std::copy(std::begin(kFactorRowColumns), std::end(kFactorRowColumns), list.begin());
        // Entry 1 is F_PARENT_CODE, counted from 0; moving the columns would retitle another one.
        list[1].title = "ﾒｼﾞｬｰ";
        return list;
    }();
    return columns;
}

}  // namespace

TableDef FactorRowRecord::table(const char* tableName) {
    return TableDef(tableName, kFactorRowColumns, {{"F_PARENT_CODE"}});
}

TableDef FactorRowRecord::caseTable(const char* tableName) {
    return TableDef(tableName, caseFactorRowColumns(), {{"F_PARENT_CODE"}});
}

void FactorRowRecord::setDefaults() {
    setCOLDATA(QStringLiteral("F_PRINT_KBN"), m_printKbn);
}

void FactorRowRecord::readParentRows(Database& obDB,
                                     const std::function<void(const QVariant&, const QVariant&)>& eachRow) {
    // Taken before the loop, since Clear wipes the owner that is put back for each row.
    const QVariant owner = COLDATA(QStringLiteral("F_PARENT_CODE"));
    const Condition where = conditionOn({QStringLiteral("F_PARENT_CODE")});
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY F_CODE").arg(TableName(), where.sql), where.params);
    const int condition = rs->fieldIndex(QStringLiteral("F_JYOKEN_NAME"));
    const int item = rs->fieldIndex(QStringLiteral("F_KOMOKU_NAME"));
    for (; !rs->eof(); rs->moveNext()) {
        Clear();
        setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
        RsToObj(*rs);
        eachRow(rs->valueRef(condition), rs->valueRef(item));
    }
}

bool FactorRowRecord::replaceParentRows(Database& obDB, qint32 lnCount,
                                        const std::function<void(qint32, FactorRowRecord&)>& fillRow) {
    return replaceRows(
        obDB, {QStringLiteral("F_PARENT_CODE")}, lnCount,
        [&](qint32 i) { fillRow(i, *this); });
}

}  // namespace pel
