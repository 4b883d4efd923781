/*
 * Ties FactorRowRecord to the standard land's factor table; every record shares the one static
 * definition.
 */
#include "core/records/case/ClsTOMJyokyoHyojun.h"

namespace pel {

const TableDef& ClsTOMJyokyoHyojun::definition() {
    static const TableDef def = FactorRowRecord::caseTable("T_JYOKYO_HYOJUN");
    return def;
}

ClsTOMJyokyoHyojun::ClsTOMJyokyoHyojun() : FactorRowRecord(definition(), 1) {}

}  // namespace pel
