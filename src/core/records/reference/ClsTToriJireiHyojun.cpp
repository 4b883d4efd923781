/*
 * Gives the common factor-sheet columns of FactorRowRecord the table name T_TORIJIREI_HYOJUN and
 * builds the records on them.
 */
#include "core/records/reference/ClsTToriJireiHyojun.h"

namespace pel {

const TableDef& ClsTToriJireiHyojun::definition() {
    static const TableDef def = FactorRowRecord::table("T_TORIJIREI_HYOJUN");
    return def;
}

ClsTToriJireiHyojun::ClsTToriJireiHyojun() : FactorRowRecord(definition()) {}

}  // namespace pel
