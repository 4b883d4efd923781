/*
 * Describes the era table and makes its three column lookups tolerant: each checks the index first
 * and gives an empty text where the base method would raise.
 */
#include "core/records/reference/ClsTEra.h"

namespace pel {

const TableDef& ClsTEra::definition() {
    static const TableDef def("T_ERA", {
        {"F_CODE", "内部ｺｰﾄﾞ", "Long", 0, 0},
        {"F_DISPCODE", "ｺｰﾄﾞ", "Long", 0, 0},
        {"F_NAME", "名称", "String", 250, 255},
    });
    return def;
}

ClsTEra::ClsTEra() : TableRecord(definition()) {}

QString ClsTEra::ColTitle(const QVariant& vIndexOrString) const {
    return CheckIndex(vIndexOrString) ? TableRecord::ColTitle(vIndexOrString) : QString();
}

QString ClsTEra::ColType(const QVariant& vIndexOrString) const {
    return CheckIndex(vIndexOrString) ? TableRecord::ColType(vIndexOrString) : QString();
}

// Takes a number only, while the two lookups above also accept a column name.
QString ClsTEra::ColName(qint32 lnIndex) const {
    return CheckIndex(lnIndex) ? TableRecord::ColName(lnIndex) : QString();
}

}  // namespace pel
