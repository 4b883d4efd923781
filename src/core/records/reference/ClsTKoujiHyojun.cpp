/*
 * Gives the common factor-sheet columns of FactorRowRecord the table name T_KOUJI_HYOJUN and
 * builds records on them.
 */
#include "core/records/reference/ClsTKoujiHyojun.h"

namespace pel {

const TableDef& ClsTKoujiHyojun::definition() {
    static const TableDef def = FactorRowRecord::table("T_KOUJI_HYOJUN");
    return def;
}

ClsTKoujiHyojun::ClsTKoujiHyojun() : FactorRowRecord(definition()) {}

}  // namespace pel
