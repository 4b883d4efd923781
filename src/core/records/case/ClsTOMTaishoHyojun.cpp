/*
 * Hands FactorRowRecord the parcels' factor table and keeps the default for the second constructor
 * argument.
 */
#include "core/records/case/ClsTOMTaishoHyojun.h"

namespace pel {

const TableDef& ClsTOMTaishoHyojun::definition() {
    static const TableDef def = FactorRowRecord::caseTable("T_TAISHO_HYOJUN");
    return def;
}

ClsTOMTaishoHyojun::ClsTOMTaishoHyojun() : FactorRowRecord(definition()) {}

}  // namespace pel
