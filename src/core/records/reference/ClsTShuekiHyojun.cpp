/*
 * Gives the common factor-sheet columns of FactorRowRecord the table name T_SHUEKI_HYOJUN and
 * builds records on them.
 */
#include "core/records/reference/ClsTShuekiHyojun.h"

namespace pel {

const TableDef& ClsTShuekiHyojun::definition() {
    static const TableDef def = FactorRowRecord::table("T_SHUEKI_HYOJUN");
    return def;
}

ClsTShuekiHyojun::ClsTShuekiHyojun() : FactorRowRecord(definition()) {}

}  // namespace pel
