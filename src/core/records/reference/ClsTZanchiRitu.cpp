/*
 * Describes the columns of T_ZANCHIRITU and looks up its cells in T_ZANCHIRITUKAKUSA. Both lookups
 * join the two tables by F_PARENT_CODE and select by the kind passed in, not by the values of the
 * record they are called on.
 */
#include "core/records/reference/ClsTZanchiRitu.h"

#include "core/platform/db/Database.h"
#include "core/platform/db/Recordset.h"
#include "core/platform/vb/VbValue.h"

#include <optional>

namespace pel {

const TableDef& ClsTZanchiRitu::definition() {
    static const TableDef def("T_ZANCHIRITU", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_KBN", "補正率表区分", "Long", 0, 0},
        {"F_NAME", "名称", "String", 250, 255},
        {"F_SEQ", "表示順序", "Long", 0, 0},
        {"F_KETA", "桁区分", "Long", 0, 0},
        {"F_HASU", "端数区分", "Long", 0, 0},
        {"F_MAXCOLS", "最大列数", "Long", 0, 0},
        {"F_MAXROWS", "最大行数", "Long", 0, 0},
    });
    return def;
}

ClsTZanchiRitu::ClsTZanchiRitu() : TableRecord(definition()) {}

// Returns 0 for a null database and when no cell matches, so a caller cannot tell these from a
// stored 0.
double ClsTZanchiRitu::GetKakusa(Database* obDB, const QString& szRowTitle, double dRitu, qint32 nHoseiKubun) const {
    if (!obDB)
        return 0;
    // The lookup has always compared the rate as its decimal text, not as the binary value a
    // subtraction leaves behind.
    const double rate = CDbl(CStr(dRitu));
    // The order decides which cell wins when several match: the table with the lowest F_CODE comes
    // first.
    RecordsetPtr rs = obDB->openSnapshot(
        QStringLiteral("SELECT K.F_COL_TITLE, K.F_COL_TITLE2, K.F_KAKUSA FROM T_ZANCHIRITUKAKUSA K, T_ZANCHIRITU Z "
                       "WHERE K.F_PARENT_CODE = Z.F_CODE AND Z.F_KBN = ? AND K.F_ROW_TITLE = ? "
                       "ORDER BY Z.F_CODE, K.F_ROW, K.F_COL, K.F_CODE"),
        {nHoseiKubun, szRowTitle});
    std::optional<double> found;
    for (; !rs->eof(); rs->moveNext()) {
        const double lower = CDbl(rs->value(0));
        const double upper = CDbl(rs->value(1));
        // The upper bound is excluded so that adjoining columns do not overlap: with 10 to 20 and
        // 20 to 30, a rate of 20 takes the second.
        if (!found && lower <= rate && rate < upper)
            found = CDbl(rs->value(2));
    }
    return found.value_or(0.0);
}

// Returns row titles; restricting F_COL to one value keeps a row from repeating its title for
// every column.
QStringList ClsTZanchiRitu::GetColTitleList(Database& obDB, qint32 nHoseiKubun) const {
    RecordsetPtr rs = obDB.openSnapshot(
        QStringLiteral("SELECT K.F_ROW_TITLE FROM T_ZANCHIRITUKAKUSA K, T_ZANCHIRITU Z "
                       "WHERE K.F_PARENT_CODE = Z.F_CODE AND Z.F_KBN = ? AND K.F_COL = 3 "
                       "ORDER BY K.F_ROW, Z.F_CODE, K.F_CODE"),
        {nHoseiKubun});
    QStringList titles;
    for (; !rs->eof(); rs->moveNext())
        titles << Nz(rs->value(0), QString()).toString();
    return titles;
}

}  // namespace pel
