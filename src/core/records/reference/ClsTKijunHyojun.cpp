/*
 * Gives the common factor-sheet columns of FactorRowRecord the table name T_KIJUN_HYOJUN and
 * builds records on them.
 */
#include "core/records/reference/ClsTKijunHyojun.h"

namespace pel {

const TableDef& ClsTKijunHyojun::definition() {
    static const TableDef def = FactorRowRecord::table("T_KIJUN_HYOJUN");
    return def;
}

ClsTKijunHyojun::ClsTKijunHyojun() : FactorRowRecord(definition()) {}

}  // namespace pel
