/*
 * Points FactorRowRecord at the similar areas' individual-factor table, using one definition
 * shared by all records.
 */
#include "core/records/case/ClsTOMRuijiHyojun.h"

namespace pel {

const TableDef& ClsTOMRuijiHyojun::definition() {
    static const TableDef def = FactorRowRecord::caseTable("T_RUIJI_HYOJUN");
    return def;
}

ClsTOMRuijiHyojun::ClsTOMRuijiHyojun() : FactorRowRecord(definition(), 1) {}

}  // namespace pel
