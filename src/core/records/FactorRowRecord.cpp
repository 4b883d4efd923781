#include "core/records/FactorRowRecord.h"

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

}  // namespace

TableDef FactorRowRecord::table(const char* tableName) {
    return TableDef(tableName, kFactorRowColumns, {{"F_PARENT_CODE"}});
}

bool FactorRowRecord::replaceParentRows(Database& obDB, qint32 lnCount,
                                        const std::function<void(qint32, FactorRowRecord&)>& fillRow) {
    const QVariant owner = COLDATA(QStringLiteral("F_PARENT_CODE"));
    return inOneTransaction(obDB, [&] {
        DeleteParentCode(obDB);
        for (qint32 i = 0; i < lnCount; ++i) {
            Clear();
            fillRow(i, *this);
            setCOLDATA(QStringLiteral("F_PARENT_CODE"), owner);
            requireSuccess(InsertRec(obDB));
        }
    });
}

}  // namespace pel
